#pragma once
// A running mode whose puppets have no look cached (they draw nothing) and which notes every
// animation played on them through it, as the base's end reactions are, for tests of what a
// game does with its puppets.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <vector>

#include "Tools/puppets/MyPuppet.hpp"
#include "support/GameFixture.hpp"

namespace vyra::test {

class PuppetWatch : public Handicaps {
public:
    std::shared_ptr<MyPuppet> puppet(int, int) const override
    {
        auto p = MyPuppet::create(0, 0);
        made.push_back(p);
        return p;
    }
    void playPuppet(DisplayObject& puppet, int animation) const override
    {
        played.push_back(animation);
        Handicaps::playPuppet(puppet, animation);
    }
    /// The faces the puppets handed out wear now, in the order they were made.
    std::vector<int> faces() const
    {
        std::vector<int> f;
        for (const auto& p : made)
            if (auto puppet = p.lock()) f.push_back(puppet->vCurFace);
        return f;
    }

    /// Plays to the end twice, by a reached target and by the timer (`play` makes and starts a
    /// game, `end` ends it by a target when given true), and expects neither end to play an
    /// animation on the game's `count` puppets through the mode or to change their faces.
    void expectNoEndReaction(size_t count, const std::function<void()>& play, const std::function<void(bool)>& end)
    {
        for (const bool byTarget : {true, false}) {
            const char* what = byTarget ? "a reached target" : "the timer";
            made.clear();
            play();
            const auto before = faces();
            ASSERT_EQ(before.size(), count) << what;
            played.clear();
            end(byTarget);
            EXPECT_TRUE(played.empty()) << what << ": no win or lose poses";
            EXPECT_EQ(faces(), before) << what << ": no happy or sad faces";
        }
    }

    mutable std::vector<std::weak_ptr<MyPuppet>> made;
    mutable std::vector<int> played;
};

} // namespace vyra::test
