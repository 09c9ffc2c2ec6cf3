#pragma once
// A game under test: the real runtime and art, a stand-in for the running mode (Link), and the
// game itself, destroyed and taken off the stage after each test.
#include <memory>

#include "Global.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceCurtain.hpp"
#include "support/RuntimeFixture.hpp"

namespace vyra::test {

template <class Link, class Game>
class GameFixture : public RuntimeFixture {
protected:
    void SetUp() override
    {
        RuntimeFixture::SetUp();
        Global::reset();
        runtime->library().addFolder(VYRA_SOURCE_DIR "/art");
        link = std::make_shared<Link>();
        ModeLink::install(link);
    }
    void TearDown() override
    {
        if (game) {
            game->destroy();
            game->removeFromParent();
        }
        game.reset();
        ModeLink::install(nullptr);
        InterfaceCurtain::isGameReplay = false;
        Global::reset();
        RuntimeFixture::TearDown();
    }

    std::shared_ptr<Link> link;
    std::shared_ptr<Game> game;
};

} // namespace vyra::test
