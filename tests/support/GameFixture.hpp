#pragma once
// A game under test: the real runtime and art, a stand-in for the running mode (Link), and the
// game itself, destroyed and taken off the stage after each test.
#include <cmath>
#include <functional>
#include <memory>

#include "Global.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceCurtain.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "support/GameHooks.hpp"
#include "support/RuntimeFixture.hpp"

namespace vyra::test {

/// A running mode that gives each side the handicap a test sets, and no puppets.
class Handicaps : public ModeLink {
public:
    int h0 = 0;
    int h1 = 0;
    bool running() const override { return true; }
    int handicap(int side) const override { return side == 0 ? h0 : h1; }
    std::shared_ptr<MyPuppet> puppet(int, int) const override { return nullptr; }
};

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

    /// A new game on the stage under a bare interface of type Ui (the one before it goes),
    /// with its field built: runs ticks until `built` says the game's art is converted.
    /// Level 0 is two people.
    template <class Ui = InterfaceXXX>
    std::shared_ptr<Ui> placeGame(int level, const std::function<bool()>& built)
    {
        if (game) {
            game->destroy();
            game->removeFromParent();
        }
        game = std::make_shared<Game>();
        if (level > 0) game->startModeSolo(level);
        stage().addChild(game);
        auto ui = std::make_shared<Ui>();
        GameHooks::placeUnder(*game, ui);
        for (int i = 0; i < 600 && !built(); ++i) ticks();
        return ui;
    }

    /// The start of play, as the interface's countdown ends it, and one tick.
    void startPlay()
    {
        hooks().onStartGame();
        ticks();
    }
    /// The game's hooks, as the base calls them.
    GameHooks hooks() const { return GameHooks(*game); }
    /// Milliseconds of play: as many frame steps of game time, which move the interface's
    /// timer as in play.
    void playFor(InterfaceXXX& ui, int millis)
    {
        const int steps = int(std::lround(millis / (GameXXX::kStepSeconds * 1000)));
        for (int s = 0; s < steps; ++s) ticks();
    }

    /// Ends the game in play, by side 0 reaching its target or by the timer, and runs a
    /// second on.
    void endPlay(InterfaceXXX& ui, bool byTarget)
    {
        if (byTarget) {
            ui.setScore(ui.getScoreMax(0), 0);
            ticks(2);
        } else {
            game->onTimeout();
        }
        ASSERT_TRUE(game->isGameOver()) << (byTarget ? "by a reached target" : "by the timer");
        ticks(60);
    }

    std::shared_ptr<Link> link;
    std::shared_ptr<Game> game;
};

} // namespace vyra::test
