#pragma once
// A game under test whose players wear real puppets (looks 0 and 1, prepared before each
// test), for checks of what the puppets cover on the field.
#include <memory>

#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/store/VYRA_User.hpp"
#include "support/GameFixture.hpp"

namespace vyra::test {

/// A running mode of two players in real puppets, with the handicaps a test sets.
class Puppets : public Handicaps {
public:
    std::shared_ptr<MyPuppet> puppet(int side, int animation) const override
    {
        auto p = MyPuppet::create(side, 0);
        if (p) p->playAnim(animation);
        return p;
    }
};

template <class Game>
class PuppetGameFixture : public GameFixture<Puppets, Game> {
protected:
    void SetUp() override
    {
        GameFixture<Puppets, Game>::SetUp();
        MyPuppet::Users users;
        for (int p = 0; p < 2; ++p) {
            auto u = std::make_shared<VYRA_User>(p + 1, "P");
            u->setPuppetData(p, 0, "", "", "");
            users.push_back(u);
        }
        bool done = false;
        MyPuppet::prepareUsers(std::move(users), [&] { done = true; });
        for (int i = 0; i < 6000 && !done; ++i) this->ticks(1);
        ASSERT_TRUE(done);
    }
    void TearDown() override
    {
        GameFixture<Puppets, Game>::TearDown();
        MyPuppet::resetAll();
    }
};

} // namespace vyra::test
