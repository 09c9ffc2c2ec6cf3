#pragma once
// A mode on the stage as the shell would show it, without the shell: the art of menus, modes,
// puppets and the in-game interface loaded, players chosen as the slots would hand them over,
// games played by telling the mode what a game would tell it.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "GameMode/DuelIntro.hpp"
#include "GameMode/GameMode.hpp"
#include "Menu/Screen.hpp"
#include "MenuFixture.hpp"
#include "Tools/widgets/MsgBox.hpp"

namespace vyra::test {

/// A mode of class M that keeps its players to itself: the test hands them over.
template <class M>
class Bare : public M {
protected:
    void openUserSelection() override {}
};

inline UserPtr person(int id, const std::string& name)
{
    auto u = std::make_shared<VYRA_User>(id, name);
    u->setPuppetData(id % 8, 0, "", "", "");
    return u;
}

inline UserPtr computerAt(int level)
{
    auto u = std::make_shared<VYRA_User>(-level, "CPU" + std::to_string(level));
    u->setIA(level);
    return u;
}

template <class M>
class ModeFixture : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        for (const char* folder : {"/art/modes", "/art/puppets", "/art/interface"})
            runtime->library().addFolder(std::string(VYRA_SOURCE_DIR) + folder);
    }
    void TearDown() override
    {
        if (mode) {
            mode->destroy();
            mode->removeFromParent();
            mode.reset();
        }
        MenuFixture::TearDown();
    }

    /// Starts the mode with these players in slot order.
    void start(std::vector<UserPtr> players)
    {
        mode = GameMode::create<Bare<M>>();
        mode->initGameMode(static_cast<int>(players.size()), 1, GameMode::CHOICE_LOSER);
        host->addChild(mode);
        mode->onUserSelection(true, std::move(players));
    }
    /// Runs until the condition holds; false after `limit` seconds.
    bool runUntil(const std::function<bool()>& done, double limit = 20)
    {
        for (int i = 0; i < int(limit * 60) && !done(); ++i) ticks();
        return done();
    }
    /// Runs until the mode waits between games, its buttons popped in.
    bool untilWaiting()
    {
        const bool ok = runUntil([this] { return !mode->busy() && !mode->duelRunning(); });
        seconds(0.3);
        return ok;
    }
    /// Taps the middle of an object as a finger would.
    void tapOn(const std::shared_ptr<DisplayObject>& o)
    {
        ASSERT_TRUE(o);
        const Rect b = o->getBounds(&stage());
        tap({b.x + b.w / 2, b.y + b.h / 2});
    }
    /// Taps the next-game button and runs until the duel intro stands.
    void nextGame()
    {
        auto button = mode->vNextButton.lock();
        ASSERT_TRUE(button) << "no next-game button";
        tapOn(button);
        ASSERT_TRUE(runUntil([this] { return mode->vDuelIntro != nullptr; }, 5));
    }
    /// Ends the duel in play as a game would: the curtain has covered the intro, then the
    /// players leave the result (scores of side 0 and side 1).
    void gameOver(bool finished, double side0 = 0, double side1 = 0)
    {
        mode->removeDuelIntro();
        mode->onAfterGame(finished, side0, side1, 30000);
    }
    /// The message box on the mode, if one shows.
    std::shared_ptr<MsgBox> box() const
    {
        for (auto& c : mode->children())
            if (auto b = std::dynamic_pointer_cast<MsgBox>(c)) return b;
        return nullptr;
    }

    std::shared_ptr<Bare<M>> mode;
};

} // namespace vyra::test
