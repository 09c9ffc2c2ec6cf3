/*
 * Keeps two scores and a round timer for a running game, and asks that game to end once a target
 * is met or the time is up. The score setters store raw values and leave the clamping to
 * onRefreshScore, which also latches vScoreMaxReached; onFrame acts on that flag at the next step,
 * before it advances the timer. vGame may be null, so it is tested before each use.
 */
#include "Interface/InterfaceXXX.hpp"

#include <algorithm>
#include <cmath>

#include "Interface/GameView.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

namespace {
constexpr int kDefaultTimer = 60;
constexpr double kRise = 50;          // units of the feedback's first move
constexpr double kRiseMore = 65;      // where its second move ends
constexpr double kRiseTime = 0.4;
constexpr double kGrowTime = 0.2;
constexpr double kGrowScale = 1.2;
} // namespace

void InterfaceXXX::startBase()
{
    // These two calls already reach the virtual refreshScore and refreshTimer, so those hooks must
    // cope with running before initInterface.
    setScore(0, 0);
    setTimer(kDefaultTimer);
    initInterface();
}

void InterfaceXXX::onFrame(double dt)
{
    // Nothing here clears the flag, so the isGameOver test is what stops onTimeout from being
    // asked for again on later frames.
    if (vScoreMaxReached && vGame && !vGame->isGameOver()) vGame->onTimeout();
    updateTimer(dt);
}

bool InterfaceXXX::gameOver() const { return vGame && vGame->isGameOver(); }

void InterfaceXXX::setScoreMax(int max1, int max2)
{
    vScoreMax1 = max1;
    vScoreMax2 = max2 == -1 ? max1 : max2;
}

int InterfaceXXX::getScore(int side) const { return side == 0 ? vScore1 : vScore2; }

void InterfaceXXX::setScore(int score1, int score2)
{
    if (!scoresOpen()) return;
    vScore1 = score1;
    vScore2 = score2;
    onRefreshScore();
}

void InterfaceXXX::addScoreSide(int side, int delta)
{
    if (!scoresOpen()) return;
    if (side == 0) vScore1 += delta;
    else if (side == 1) vScore2 += delta;
    onRefreshScore();
}

void InterfaceXXX::setScoreSide(int side, int value)
{
    if (!scoresOpen()) return;
    if (side == 0) vScore1 = value;
    else if (side == 1) vScore2 = value;
    onRefreshScore();
}

void InterfaceXXX::onRefreshScore()
{
    vScore1 = std::max(vScore1, 0);
    vScore2 = std::max(vScore2, 0);
    bool reached = false;
    if (vScore1 >= vScoreMax1) {
        vScore1 = vScoreMax1;
        reached = true;
    }
    if (vScore2 >= vScoreMax2) {
        vScore2 = vScoreMax2;
        reached = true;
    }
    refreshScore();
    if (reached) vScoreMaxReached = true;
}

double InterfaceXXX::getFraction(int side) const
{
    const double score = side == 0 ? vScore1 : vScore2;
    const double max = side == 0 ? vScoreMax1 : vScoreMax2;
    // A target of 0 gives the fraction 0 instead of a division by zero.
    return max != 0 ? score / max : 0;
}

int InterfaceXXX::getWinner() const
{
    // Targets may differ, so fractions are compared: 3 of 5 (0.6) beats 5 of 10 (0.5).
    const double r0 = getFraction(0), r1 = getFraction(1);
    if (r0 > r1) return 0;
    if (r0 < r1) return 1;
    return -1;
}

void InterfaceXXX::setTimer(int seconds)
{
    if (seconds == 0) vTimerRunning = false;
    vTime = seconds * 1000;
    vTimeMax = seconds * 1000;
    vTimeUsed = 0;
    refreshTimer();
}

void InterfaceXXX::setTimeLeft(int millis)
{
    vTime = std::clamp(millis, 0, vTimeMax);
    // updateTimer derives vTime from vTimeUsed, so both must change together: with 15000 of 60000
    // ms left, 45000 are used.
    vTimeUsed = vTimeMax - vTime;
    refreshTimer();
}

void InterfaceXXX::updateTimer(double dt)
{
    if (!vTimerRunning) return;
    // The time used is summed exactly and the milliseconds left follow from it, so steps of
    // 1/60 s run the timer out after its full length, not a little early.
    vTimeUsed += dt * 1000;
    // Rounding up keeps a started millisecond on the clock; the 1e-6 absorbs the rounding error of
    // the sum, which could otherwise leave 1 ms and cost an extra frame.
    vTime = std::max(0, static_cast<int>(std::ceil(vTimeMax - vTimeUsed - 1e-6)));
    if (vTime <= 0) {
        vTime = 0;
        if (vGame && !vGame->isGameOver()) vGame->onTimeout();
    }
    refreshTimer();
}

void InterfaceXXX::addInfoVanish(const std::shared_ptr<DisplayObject>& sprite, double x, double y, double rotation)
{
    if (!sprite || !vGame || vGame->destroyed()) return;
    sprite->setRotation(rotation);
    sprite->setPosition(x, y);
    addChildAt(sprite, 0);
    // At 0 degrees the picture moves to y - 50, then y - 65; at 180 degrees it moves to y + 50,
    // then y + 65.
    const double r = rotation * kPi / 180;
    auto& tw = Runtime::get().tweens();
    Scope& scope = vGame->scope();
    tw.to(scope, sprite, kRiseTime, {{Prop::X, x + kRise * std::sin(r)}, {Prop::Y, y - kRise * std::cos(r)}});
    tw.to(scope, sprite, kGrowTime,
          {{Prop::X, x + kRiseMore * std::sin(r)}, {Prop::Y, y - kRiseMore * std::cos(r)}, {Prop::Scale, kGrowScale}},
          {.ease = Ease::Linear, .delay = kRiseTime, .onComplete = [this, s = std::weak_ptr(sprite)] {
               // The weak pointer does not keep the picture alive, and the parent test skips one
               // that has already been taken off or moved elsewhere.
               auto sp = s.lock();
               if (sp && sp->parent() == this) removeChild(sp.get());
           }});
}

void InterfaceXXX::goMenu()
{
    if (vLeft) return;
    vLeft = true;
    if (vGame) vGame->destroy();
    onGoMenu();
    if (vGame) vGame->playersLeave(false, 0, 0, 0);
}

std::shared_ptr<DisplayObject> InterfaceXXX::newIADrag(double, double) { return Sprite::make(); }
std::shared_ptr<DisplayObject> InterfaceXXX::getShadeWhole() { return Sprite::make(); }

} // namespace vyra
