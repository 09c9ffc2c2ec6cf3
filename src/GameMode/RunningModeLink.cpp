// The default link of the games: what they ask of the mode is answered by the running mode.

#include "GameMode/GameMode.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Tools/puppets/MyPuppet.hpp"

namespace vyra {

namespace {

// Looks up Global::vGameMode again on every call and keeps no mode of its own, so one link object
// serves whichever mode is running. Without a mode the questions get neutral answers (null, 0,
// false or an empty title) and the commands do nothing.
class RunningModeLink final : public ModeLink {
public:
    bool running() const override { return Global::vGameMode != nullptr; }

    std::shared_ptr<MyPuppet> puppet(int side, int animation) const override
    {
        if (!Global::vGameMode) return nullptr;
        return Global::vGameMode->getPuppet(side, animation);
    }

    int handicap(int side) const override { return Global::vGameMode ? Global::vGameMode->getHandicap(side) : 0; }

    bool secondIsComputer() const override
    {
        auto& m = Global::vGameMode;
        // False also while the mode has no second user; firstIsHuman likewise needs a user before
        // it says true.
        return m && m->vUser2 && m->vUser2->isIA();
    }

    bool firstIsHuman() const override
    {
        auto& m = Global::vGameMode;
        return m && m->vUser1 && !m->vUser1->isIA();
    }

    int computerLevel() const override
    {
        auto& m = Global::vGameMode;
        // The condition covers both the mode and its second user, so either one missing gives
        // level 0.
        return m && m->vUser2 ? m->vUser2->vIA : 0;
    }

    bool endGameRestart() const override { return Global::vGameMode && Global::vGameMode->vEndGameRestart; }
    bool cantQuitGameChoice() const override { return Global::vGameMode && Global::vGameMode->vCantQuitGameChoice; }
    std::string modeTitle() const override { return Global::vGameMode ? Global::vGameMode->vGameModeTitle : ""; }

    void setWinner(int side) override
    {
        if (Global::vGameMode) Global::vGameMode->setWinner(side);
    }

    void removeDuelIntro() override
    {
        if (Global::vGameMode) Global::vGameMode->removeDuelIntro();
    }

    void afterGame(bool finished, double fraction0, double fraction1, int64_t millis) override
    {
        // Held by a local: the mode may replace itself while it handles the end.
        if (auto mode = Global::vGameMode) mode->onAfterGame(finished, fraction0, fraction1, millis);
    }
};

// The constant exists for its initialiser: setting the default link runs during static
// initialisation, without any call from elsewhere. Its value is never read, hence maybe_unused.
const bool kRunningLinkSet [[maybe_unused]] = ModeLink::setDefault(std::make_shared<RunningModeLink>());

} // namespace

} // namespace vyra
