/*
 * Carries a fall from the single pin to the score: a hit marks the pin, the last fall in a group
 * raises a flag, settle() clears the group and scores after the contacts, and afterMove() stands
 * six new pins when the bowler's throw ends. The group owns its pins while the game's vBalls
 * points to them, so a pin has to leave that list before it is destroyed.
 */
#include "Games/Game134/Pins.hpp"

#include <algorithm>

#include "Games/Game134/Game134.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game134 {

namespace {
constexpr double kFadeInSeconds = 0.3;
} // namespace

// A pin ---------------------------------------------------------------------------------------

Ball::Ball(Game134& game, GroupBall& group, int side, Vec2 at) : vSide(side), vGroup(group), vGameRef(game)
{
    vRadius = kRadius;
    vMass = kMass;
    vDamp = kDamp;
    vBounceCoef = 1;
    setPos(at.x, at.y);
    if (auto art = game.image("ball")) {
        vGraf = kit::bitmapClip::create(art);
        vGraf->gotoAndStop(1);
        if (side == 1) vGraf->setRotation(180);
        vGraf->setPosition(at.x, at.y);
        if (game.layerBall) game.layerBall->addChild(vGraf);
        game.tweens().from(game.scope(), vGraf, kFadeInSeconds, {{Prop::Alpha, 0}});
    }
}

Ball::~Ball()
{
    if (vGraf) vGraf->removeFromParent();
}

void Ball::isHit(Vec2 push)
{
    // A fallen pin stays in the contacts, so hitDone keeps it from being counted again. An overlap
    // of exactly 0.2 does not fell it.
    if (hitDone || push.length() <= kFallDepth) return;
    hitDone = true;
    // A draw of 0.9 gives 200 degrees a second, one of 0.1 gives -200.
    vRotSpeed = kSpinRange * (GameXXX::chance() - 0.5);
    vRotSpeedCoef = 1;
    if (vGraf) {
        vGraf->gotoAndStop(2);
        vGraf->setRotation(GameXXX::chance() * 360 - 180);
    }
    vGroup.checkGroupDone();
    vGameRef.sfxPlay("g134_ballVSpin");
    if (vGameRef.vPlayers.size() == 2) vGameRef.vPlayers[size_t(1 - vSide)]->onBallHit();
}

void Ball::updateEnd(double dt)
{
    if (!hitDone || !vGraf || vRotSpeedCoef <= 0) return;
    vGraf->setRotation(vGraf->rotation() + vRotSpeedCoef * vRotSpeed * dt);
    // Spin and opacity reach 0 together after one second; a pin that starts at 200 degrees a
    // second turns about 100 degrees in all.
    vRotSpeedCoef = std::max(0.0, vRotSpeedCoef - dt);
    vGraf->setAlpha(vRotSpeedCoef);
    if (vRotSpeedCoef <= 0) vGraf->setVisible(false);
}

void Ball::refresh()
{
    if (vGraf) vGraf->setPosition(vPos.x, vPos.y);
}

// A group -------------------------------------------------------------------------------------

GroupBall::GroupBall(Game134& game, int side, double x) : vSide(side), vPosInitX(x), vGameRef(game)
{
    const Vec2 front = pinPlace(x, 0);
    vCenter = side == 0 ? front : Vec2{Game134::kWidth - front.x, Game134::kHeight - front.y};
    regenGroup();
}

GroupBall::~GroupBall() = default;

Vec2 GroupBall::pinPlace(double x, int i)
{
    // Rows of one, two and three pins behind the front pin, the middle one of the back row last.
    static constexpr double kOffsets[kPins][2] = {{0, 0}, {-0.5, 1}, {0.5, 1}, {-1, 2}, {1, 2}, {0, 2}};
    const double front = 0.9 * Game134::kHeight;
    // With x at 300, pin 3 stands at (300 - 40, 864 + 64) = (260, 928).
    return {x + kOffsets[i][0] * kPinStep, front + kOffsets[i][1] * kRowStep};
}

void GroupBall::regenGroup()
{
    if (vGameRef.isGameDone()) return;
    for (int i = 0; i < kPins; ++i) {
        const Vec2 p = pinPlace(vPosInitX, i);
        const Vec2 at = vSide == 0 ? p : Vec2{Game134::kWidth - p.x, Game134::kHeight - p.y};
        auto pin = std::make_unique<Ball>(vGameRef, *this, vSide, at);
        vGameRef.vBalls.push_back(pin.get());
        vPins.push_back(std::move(pin));
    }
    vStrikeDone = true;
    vClearPending = false;
}

bool GroupBall::isAllDead() const
{
    return std::all_of(vPins.begin(), vPins.end(), [](const auto& pin) { return pin->hitDone; });
}

bool GroupBall::isPartiallyDone() const
{
    const auto down = std::count_if(vPins.begin(), vPins.end(), [](const auto& pin) { return pin->hitDone; });
    return down > 0 && down < std::ptrdiff_t(vPins.size());
}

// Only a flag is raised: this runs inside the contact pass, where vDyna still points to the pins.
void GroupBall::checkGroupDone()
{
    if (!vPins.empty() && isAllDead()) vClearPending = true;
}

void GroupBall::settle()
{
    if (!vClearPending) return;
    vClearPending = false;
    // The pins leave vBalls before clear() destroys them.
    for (const auto& pin : vPins) vGameRef.destroyBall(pin.get());
    vPins.clear();
    vGameRef.scorePoint(bowler(), vCenter);
}

void GroupBall::afterMove()
{
    // Six pins felled in one throw bring 1 from settle() and 1 here. Four, then two in the next
    // throw, bring only the first, as the partly fallen group has already cost vStrikeDone.
    if (isPartiallyDone()) vStrikeDone = false;
    if (!vPins.empty() || vClearPending) return;
    if (vStrikeDone) vGameRef.scorePoint(bowler(), vCenter);
    regenGroup();
}

} // namespace vyra::game134
