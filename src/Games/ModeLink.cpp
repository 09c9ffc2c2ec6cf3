/*
 * Holds the two shared link pointers and gives the neutral answers a game receives when no mode
 * overrides them. A call to get() takes the installed link first and otherwise the default one,
 * built on first use. The queries here report nothing running, while the replay and removal
 * requests go on to the shell only if Global::vMain is set.
 */
#include "Games/ModeLink.hpp"

#include "Global.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/Shell.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

namespace {
std::shared_ptr<ModeLink>& installed()
{
    static std::shared_ptr<ModeLink> link;
    return link;
}

std::shared_ptr<ModeLink>& fallback()
{
    // Being local to the function, the pointer is built on the first call, so setDefault() works
    // even while other static objects are still being initialised.
    static std::shared_ptr<ModeLink> link = std::make_shared<ModeLink>();
    return link;
}
} // namespace

ModeLink& ModeLink::get() { return installed() ? *installed() : *fallback(); }

void ModeLink::install(std::shared_ptr<ModeLink> link) { installed() = std::move(link); }

bool ModeLink::setDefault(std::shared_ptr<ModeLink> link)
{
    fallback() = std::move(link);
    return true;
}

bool ModeLink::running() const { return false; }
std::shared_ptr<MyPuppet> ModeLink::puppet(int, int) const { return nullptr; }
int ModeLink::handicap(int) const { return 0; }
bool ModeLink::secondIsComputer() const { return false; }
bool ModeLink::firstIsHuman() const { return false; }
int ModeLink::computerLevel() const { return 0; }
bool ModeLink::endGameRestart() const { return false; }
bool ModeLink::cantQuitGameChoice() const { return false; }
std::string ModeLink::modeTitle() const { return ""; }
void ModeLink::setWinner(int) {}
void ModeLink::removeDuelIntro() {}
void ModeLink::afterGame(bool, double, double, int64_t) {}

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
    // An object that is not a MyPuppet fails the cast and is left as it is.
    if (auto* p = dynamic_cast<MyPuppet*>(&puppet)) p->playAnim(animation);
}

} // namespace vyra
