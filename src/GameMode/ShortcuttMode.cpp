#include "GameMode/ShortcuttMode.hpp"

#include "Global.hpp"
#include "Tools/Shell.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

namespace {
/// The duel starts this long after the mode is built.
constexpr double kDuelDelay = 0.2;
// The test players' ids and looks: two stored-player ids that a fresh database hands out
// first, so that their rows read like those of real players.
constexpr int kPlayer1Id = 1;
constexpr int kPlayer2Id = 2;
constexpr int kPlayer1Puppet = 0;
constexpr int kPlayer2Puppet = 1;
} // namespace

ShortcuttMode::ShortcuttMode()
{
    name = "ShortcuttMode";
    vGameModeTitle = "ShortCut";
    vNbPlayersMin = 2;
    vNbPlayersMax = 2;
    vEndGameRestart = true;
    vFixedAtOnce = true;
    hidePuppets();
}

void ShortcuttMode::openUserSelection()
{
    const ModeOptions none;
    const ModeOptions& o = Global::vMain ? Global::vMain->vModeOptions : none;
    vGameFixed = o.gameFixed;
    auto first = std::make_shared<VYRA_User>(kPlayer1Id, kPlayer1);
    first->setPuppetData(kPlayer1Puppet, 0, "", "", "");
    first->vLevel = o.skill0;
    auto second = std::make_shared<VYRA_User>(kPlayer2Id, kPlayer2);
    second->setPuppetData(kPlayer2Puppet, 0, "", "", "");
    second->vLevel = o.skill1;
    if (o.gameIA > 0) second->setIA(o.gameIA);
    onUserSelection(true, {first, second});
}

void ShortcuttMode::init()
{
    std::weak_ptr<GameMode> weak = std::static_pointer_cast<GameMode>(self());
    Runtime::get().tweens().delayedCall(vScope, kDuelDelay, [weak] {
        auto m = weak.lock();
        if (m && m->vUsers.size() >= 2) m->startDuel(m->vUsers[0], m->vUsers[1]);
    });
}

void ShortcuttMode::afterGame(bool, double, double)
{
    if (!Global::vMain) return;
    // The game is left for good: no curtain waits to cover its removal.
    Global::vMain->cleanAll();
    Global::vMain->removePreviousGameFinal();
    Global::vMain->goBackCategory();
}

} // namespace vyra
