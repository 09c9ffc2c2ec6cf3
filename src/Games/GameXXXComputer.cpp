// The computer player's machinery: waits, aim error, taps and drags.

#include <algorithm>
#include <cmath>

#include "Games/GameXXX.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

namespace {
/// The random part of a wait by level: base + spread x r.
struct WaitRule {
    double base;
    double spread;
};
constexpr WaitRule kWait[] = {{0, 0}, {0.5, 1.5}, {0.3, 0.5}, {0.1, 0.35}};
constexpr double kAimUnit = 30;       // error per level below 4, in units
constexpr double kWobbleSpeed = 10;   // radians of the hand's rocking per second
constexpr double kWobbleDegrees = 30;
} // namespace

// Restarts the wait and withdraws the permission to act until iaStep has counted it down. At level
// 2, d = 0.2 with a draw of 0.5 gives 0.2 + 0.3 + 0.25 = 0.75 s at speed factor 1; a factor of 2
// doubles the whole sum, d included.
void GameXXX::iaDoTempo(double d)
{
    vIACanPlay = false;
    // The clamp keeps the index inside the four rows of kWait.
    const int level = std::clamp(vIA, 0, 3);
    double p = 0;
    if (level > 0) p = kWait[level].base + kWait[level].spread * kit::Toolz::random();
    iaTimerPlayAgain = (d + p) * vIASpeedCoef;
}

// At precision 1 the error stays within 90 units at level 1, 60 at level 2 and 30 at level 3. A
// larger precision factor means worse aim, and 0 removes the error.
double GameXXX::iaAimError()
{
    return (2 * kit::Toolz::random() - 1) * kAimUnit * (4 - vIA) * vIAPrecision;
}

// Goes straight to the tap zones and the hook instead of through touchDown, whose side lock would
// drop a touch in the computer's half.
void GameXXX::iaDoTap(double x, double y, double d)
{
    if (!isStarted() || vDestroyed) return;
    x += iaAimError();
    y += iaAimError();
    if (vInterface) vInterface->showIATap(x, y, d);
    MyTouch touch(x, y, 0);
    touch.isIA = true;
    if (isRunning()) {
        checkTaps(touch);
        if (vDestroyed) return;
        onEventDown(touch);
    }
    // The release is skipped if the game is not running when the hold ends.
    delayedCall(d, [this, touch] {
        if (isRunning()) onEventUp(touch);
    });
    iaDoTempo(d);
}

Vec2 GameXXX::iaFullDrag(Vec2 from, Vec2 to, double duration)
{
    to.x += iaAimError();
    to.y += iaAimError();
    auto drag = std::make_shared<IADrag>();
    drag->type = 1;
    drag->start = from;
    drag->end = to;
    // Each drag takes a fresh id, the first being 10000001, so that a game can tell several drags
    // apart. The counter is also part of stateHash.
    drag->touch = MyTouch(from.x, from.y, ++vIADragId);
    drag->touch.isIA = true;
    drag->length = (to - from).length();
    drag->duration = duration;
    // From (100, 100) to an aimed (400, 500) in 0.5 s the speed is (600, 800). A zero duration
    // would divide by zero, so it gets no speed.
    drag->speed = duration > 0 ? (to - from) * (1 / duration) : Vec2{};
    if (vInterface) drag->graf = vInterface->newIADrag(from.x, from.y);
    vIADrags.push_back(drag);
    onEventDown(drag->touch);
    return to;
}

IADragPtr GameXXX::iaStartCustomDrag(double x, double y)
{
    auto drag = std::make_shared<IADrag>();
    drag->type = 2;
    drag->x = x;
    drag->y = y;
    const double ex = iaAimError();
    const double ey = iaAimError();
    // Only the start is shifted by the aim error; x and y keep the point that was asked for.
    drag->start = {x + ex, y + ey};
    drag->touch = MyTouch(drag->start.x, drag->start.y, ++vIADragId);
    drag->touch.isIA = true;
    if (vInterface) drag->graf = vInterface->newIADrag(drag->start.x, drag->start.y);
    vIADrags.push_back(drag);
    onEventDown(drag->touch);
    return drag;
}

void GameXXX::iaMoveCustomDrag(const IADragPtr& drag, double x, double y)
{
    if (!drag) return;
    drag->x = x;
    drag->y = y;
    drag->touch.x = x;
    drag->touch.y = y;
    if (drag->graf) drag->graf->setPosition(x, y);
    onEventMove(drag->touch);
}

void GameXXX::iaEndCustomDrag(const IADragPtr& drag)
{
    if (!drag) return;
    if (drag->graf && vInterface) vInterface->removeIADrag(drag->graf);
    // Taken off the list before the hook, so a new drag started from onEventUp finds this one
    // already gone. Call this once per drag, since each call sends a release.
    std::erase(vIADrags, drag);
    onEventUp(drag->touch);
}

void GameXXX::iaStep(double dt)
{
    // Iterates over a copy because the hooks may start or end drags; one started here first moves
    // in the next step.
    const auto drags = vIADrags;
    for (const auto& d : drags) {
        if (vDestroyed) return;
        if (d->type != 1) continue;
        // The last step goes only as far as the drag's end, so it lands on its aimed point.
        const double step = std::min(dt, std::max(0.0, d->duration));
        Vec2 at = d->touch.point() + d->speed * step;
        d->touch.x = at.x;
        d->touch.y = at.y;
        d->phase += kWobbleSpeed * dt;
        if (d->graf) {
            d->graf->setPosition(at.x, at.y);
            d->graf->setRotation(kWobbleDegrees * std::cos(d->phase));
        }
        onEventMove(d->touch);
        d->duration -= step;
        // The tolerance absorbs rounding: 0.1 s takes six steps of 1/60 s, and a tiny remainder
        // would otherwise cost a seventh.
        if (d->duration <= 1e-9) {
            std::erase(vIADrags, d);
            if (d->graf && vInterface) vInterface->removeIADrag(d->graf);
            onEventUp(d->touch);
        }
    }
    if (vDestroyed) return;
    if (!vIACanPlay) {
        iaTimerPlayAgain -= dt;
        // Set before onFrameIA, so the game can act in the very step in which the wait ends. It
        // stays set until the next iaDoTempo.
        if (iaTimerPlayAgain < 0) vIACanPlay = true;
    }
    // Once the game is over the computer plays no more; its drags under way still move.
    if (!isGameOver()) onFrameIA(dt);
}

} // namespace vyra
