#include "Games/ModeLink.hpp"

#include "Global.hpp"
#include "VYRA_Main.hpp"
#include "platform/display/DisplayObject.hpp"

#include "GameMode/GameMode.hpp"
#include "Tools/MyPuppet.hpp"

namespace vyra {

namespace {
std::shared_ptr<ModeLink>& installed()
{
    static std::shared_ptr<ModeLink> link;
    return link;
}
} // namespace

ModeLink& ModeLink::get()
{
    static ModeLink fallback;
    return installed() ? *installed() : fallback;
}

void ModeLink::install(std::shared_ptr<ModeLink> link) { installed() = std::move(link); }

bool ModeLink::running() const { return Global::vGameMode != nullptr; }

std::shared_ptr<DisplayObject> ModeLink::puppet(int side, int animation) const
{
    if (!Global::vGameMode) return nullptr;
    return Global::vGameMode->getPuppet(side, animation);
}

int ModeLink::handicap(int side) const { return Global::vGameMode ? Global::vGameMode->getHandicap(side) : 0; }

bool ModeLink::secondIsComputer() const
{
    auto& m = Global::vGameMode;
    return m && m->vUser2 && m->vUser2->isIA();
}

bool ModeLink::firstIsHuman() const
{
    auto& m = Global::vGameMode;
    return m && m->vUser1 && !m->vUser1->isIA();
}

int ModeLink::computerLevel() const
{
    auto& m = Global::vGameMode;
    return m && m->vUser2 ? m->vUser2->vIA : 0;
}

bool ModeLink::endGameRestart() const { return Global::vGameMode && Global::vGameMode->vEndGameRestart; }
bool ModeLink::cantQuitGameChoice() const { return Global::vGameMode && Global::vGameMode->vCantQuitGameChoice; }
std::string ModeLink::modeTitle() const { return Global::vGameMode ? Global::vGameMode->vGameModeTitle : ""; }

void ModeLink::setWinner(int side)
{
    if (Global::vGameMode) Global::vGameMode->setWinner(side);
}

void ModeLink::removeDuelIntro()
{
    if (Global::vGameMode) Global::vGameMode->removeDuelIntro();
}

void ModeLink::afterGame(bool finished, double fraction0, double fraction1, int64_t millis)
{
    // Held by a local: the mode may replace itself while it handles the end.
    if (auto mode = Global::vGameMode) mode->onAfterGame(finished, fraction0, fraction1, millis);
}

void ModeLink::replay()
{
    if (Global::vMain) Global::vMain->doReplay();
}

void ModeLink::removePreviousGameFinal()
{
    if (Global::vMain) Global::vMain->removePreviousGameFinal();
}

void ModeLink::playPuppet(DisplayObject& puppet, int animation) const
{
    if (auto* p = dynamic_cast<MyPuppet*>(&puppet)) p->playAnim(animation);
}

} // namespace vyra
