/*
 * Repeats duels between the same two users: init starts the first, and afterGame schedules the
 * next through the mode's scope. The result is ignored; only a cancelled choice breaks the loop
 * and sets the mode up again.
 */
#include "GameMode/SimplePlay/SimplePlay.hpp"

#include "platform/app/Runtime.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

VYRA_REGISTER_MODE("SimplePlay", SimplePlay);

namespace {
/// The next step follows a game (or a cancelled choice) after this long.
constexpr double kNextDelay = 0.5;
} // namespace

SimplePlay::SimplePlay() : GameMode("SimplePlay", 2, 2, true)
{
    vSimplePlay = true;
    vMosaicPage = {0, 0};
}

void SimplePlay::init() { nextDuel(); }

void SimplePlay::nextDuel()
{
    if (vUsers.size() < 2) return;
    hidePuppets();
    startDuel(vUsers[0], vUsers[1]);
}

void SimplePlay::afterGame(bool, double, double)
{
    showBG();
    std::weak_ptr<GameMode> weak = std::static_pointer_cast<GameMode>(self());
    // Copied now, because the callback runs 0.5 s later and must judge the duel that has just
    // ended.
    const bool cancelled = vDuelCancelled;
    Runtime::get().tweens().delayedCall(vScope, kNextDelay, [weak, cancelled] {
        auto m = std::static_pointer_cast<SimplePlay>(weak.lock());
        if (!m) return;
        if (cancelled)
            m->initGameMode(m->vNbPlayers, m->vNbRounds, m->vGameChoice);
        else
            m->nextDuel();
    });
}

} // namespace vyra
