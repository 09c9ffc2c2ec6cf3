#include "Games/ModeLink.hpp"

#include "Global.hpp"
#include "VYRA_Main.hpp"
#include "platform/display/DisplayObject.hpp"

#if __has_include("GameMode/GameMode.hpp")
#include "GameMode/GameMode.hpp"
#define VYRA_HAVE_MODES 1
#endif
#if __has_include("Tools/MyPuppet.hpp")
#include "Tools/MyPuppet.hpp"
#define VYRA_HAVE_PUPPETS 1
#endif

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

#ifdef VYRA_HAVE_MODES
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
#else
bool ModeLink::running() const { return false; }
std::shared_ptr<DisplayObject> ModeLink::puppet(int, int) const { return nullptr; }
int ModeLink::handicap(int) const { return 0; }
bool ModeLink::secondIsComputer() const { return false; }
bool ModeLink::firstIsHuman() const { return true; }
int ModeLink::computerLevel() const { return 0; }
bool ModeLink::endGameRestart() const { return true; }
bool ModeLink::cantQuitGameChoice() const { return false; }
std::string ModeLink::modeTitle() const { return ""; }
void ModeLink::setWinner(int) {}
void ModeLink::removeDuelIntro() {}
void ModeLink::afterGame(bool, double, double, int64_t) {}
#endif

void ModeLink::replay()
{
#ifdef VYRA_HAVE_MODES
    if (Global::vMain) Global::vMain->doReplay();
#endif
}

void ModeLink::removePreviousGameFinal()
{
    if (Global::vMain) Global::vMain->removePreviousGameFinal();
}

void ModeLink::playPuppet(DisplayObject& puppet, int animation) const
{
#ifdef VYRA_HAVE_PUPPETS
    if (auto* p = dynamic_cast<MyPuppet*>(&puppet)) p->playAnim(animation);
#else
    (void)puppet;
    (void)animation;
#endif
}

} // namespace vyra
