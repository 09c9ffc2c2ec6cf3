/*
 * Turns a drag into a rolling ball and brings the ball back to its row. Moves of the finger build
 * a mean direction and a bend; the release stores an order that sendOrder() turns into a force at
 * once, and updateStart(), updateEnd() and refresh() then shape the roll frame by frame.
 * checkMoveDone() ends the throw and resetRound() clears what belonged to it, then tells the
 * groups this side bowls at. The two players are linked by vPreviewPosDestX, which each reads from
 * the other to choose a new place on the row.
 */
#include "Games/Game134/Player.hpp"

#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Common/Vectors.hpp"
#include "Games/Game134/Game134.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/sound/SoundManager.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game134 {

namespace {
constexpr double kResetFrom = 0.17 * Game134::kWidth;
constexpr double kResetTo = 0.83 * Game134::kWidth;
constexpr double kFadeInSeconds = 0.3;
/// The puppet's jump in, its stay and its way out.
constexpr double kPuppetFrom = 0.25 * Game134::kWidth;
constexpr double kPuppetTo = 0.75 * Game134::kWidth;
constexpr double kPuppetInSeconds = 0.15;
constexpr double kPuppetStaySeconds = 1;
constexpr double kPuppetOutSeconds = 0.3;
constexpr int kRollLoops = 10;
/// A ball in a gutter slower than this along the lane will never leave it.
constexpr double kGutterStill = 1;
/// Draws of the reset x before the farthest end of the range is taken instead.
constexpr int kResetDraws = 10000;

Vec2 unit(double degrees) { return {std::cos(degrees / kDegrees), std::sin(degrees / kDegrees)}; }
} // namespace

Player::Player(Game134& game, int side) : vSide(side), vPos0(int(startRow(side))), vGameRef(game)
{
    vRadius = kRadius;
    vBounceCoef = kBounce;
    vDamp = kDamping;
    if (auto art = game.image(side == 0 ? "player_0" : "player_1")) {
        vGraf = kit::bitmapClip::create(art);
        if (game.layerBall) game.layerBall->addChild(vGraf);
    }
    auto puppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
    vPuppet = puppet;
    if (puppet) {
        puppet->setScale(kPuppetScale);
        puppet->setAlpha(0);
        puppet->setPosition(side == 0 ? 0 : Game134::kWidth, side == 0 ? Game134::kHeight + kOutBeyond : -kOutBeyond);
        if (side == 1) puppet->setRotation(180);
        if (game.layerPuppet) game.layerPuppet->addChild(puppet);
    }
    // The first place on the row: nothing has been thrown yet, so any x stands.
    vPos = {kResetFrom + GameXXX::chance() * (kResetTo - kResetFrom), double(vPos0)};
    vLastPos = vPos;
    if (vGraf) {
        vGraf->gotoAndStop(kFrame1);
        vGraf->setPosition(vPos.x, vPos.y);
    }
}

Player::~Player()
{
    stopRollSound();
    if (vGraf) vGraf->removeFromParent();
    if (vPuppet) vPuppet->removeFromParent();
}

// The throw gesture ---------------------------------------------------------------------------

void Player::onEventDown(const MyTouch& touch)
{
    if (vDragId != -1 || vRunning) return;
    // Only y counts, so the press need not be on the ball: side 0 accepts y 672 to 864 at any x.
    if (std::abs(touch.y - vPos0) > kBand) return;
    vDragId = touch.id;
    vDragStart = {touch.x, touch.y};
    vSpeed = {};
    vDragNb = 0;
    vOrderMain.reset();
}

void Player::onEventMove(const MyTouch& touch)
{
    if (touch.id != vDragId) return;
    const Vec2 d = Vec2{touch.x, touch.y} - vDragStart;
    vDragForce = int(d.length());
    const double a = std::atan2(d.y, d.x) * kDegrees;
    // A running mean of the directions: readings of -90, -80 and -70 give -90, -85 and -80, as
    // each new difference is divided by the number of moves so far.
    ++vDragNb;
    if (vDragNb == 1) vDragAngle = a;
    else vDragAngle = wrapDegrees(vDragAngle + kit::Toolz::diffAngle(vDragAngle, a) / vDragNb);
    vDragSpinDir = kit::Toolz::diffAngle(vDragAngle, a);
    // The bend is how far the finger lies from the point at the same distance in the mean
    // direction: with the mean at (0, -1) and the finger at (60, -80), 100 away, it is (60, 20).
    vDragSpin = d - unit(vDragAngle) * double(vDragForce);
}

void Player::onEventUp(const MyTouch& touch)
{
    if (touch.id != vDragId) return;
    // Side 0 has to let go at a y below 672, side 1 at one above 288; a release nearer the row
    // just drops the drag.
    const bool beyond = vSide == 0 ? touch.y < vPos0 - kBand : touch.y > vPos0 + kBand;
    // A release with no move since the press has no direction of its own: it throws nothing.
    if (beyond && vDragNb > 0) {
        vOrderMain = Order{vDragAngle, vDragForce};
        sendOrder();
    }
    vDragId = -1;
    vDragNb = 0;
}

void Player::cancelDrag()
{
    vDragId = -1;
    vDragNb = 0;
}

void Player::sendOrder()
{
    if (!vOrderMain) return;
    addForce(unit(vOrderMain->angle), kThrowFactor * vOrderMain->force);
    vOrderMain.reset();
    // The phase and the force have to be in place before getPreviewPos(), which starts its
    // simulation from both.
    vDragSpinPhase = 0;
    // Until this is set, updateStart() would wipe the force just added.
    vRunning = true;
    const Vec2 cross = getPreviewPos();
    vPreviewPosDestX = cross.x;
    stopRollSound();
    if (Global::vSound) vSoundRollObject = Global::vSound->playFX("g134_ballTurn", 1, kRollLoops);
}

Vec2 Player::getPreviewPos() const
{
    const double line = startRow(1 - vSide);
    // Copying into a Body leaves the player's own hooks out, so the loop repeats the minimum speed
    // and the bend of updateEnd() by hand; a change there belongs here too. Pins, the other ball
    // and the edge pushes are not simulated.
    Body sim = *this;
    double phase = vDragSpinPhase;
    for (int i = 0; i < kPreviewSteps; ++i) {
        sim.step(kPreviewStep);
        // kNoCrossing lies more than 200 from any reset x, so such a throw does not restrict the
        // other ball's place.
        if (sim.vPos.x >= Game134::kWidth || sim.vPos.x < 0) return {kNoCrossing, line};
        if (sim.vSpeed.length() < kMinSpeed) {
            if (sim.vSpeed.length() == 0) sim.vSpeed = {0, 50};
            while (sim.vSpeed.length() < kMinSpeed) sim.vSpeed = sim.vSpeed * kSpeedUp;
        }
        if (phase < kPi) {
            phase += kPi / 2 * kPreviewStep;
            sim.addForce(vDragSpin, kSpinForce * (kPreviewStep / kSpinStepRef) * std::sin(phase));
        }
        if (vSide == 0 ? sim.vPos.y < line : sim.vPos.y > line) return {sim.vPos.x, line};
    }
    return {kNoCrossing, line};
}

// Rolling -------------------------------------------------------------------------------------

void Player::updateStart(double)
{
    // A waiting ball keeps no speed or force from a contact.
    if (vRunning) return;
    vSpeed = {};
    vForce = {};
}

void Player::updateEnd(double dt)
{
    if (!vRunning) return;
    bool edge = false;
    if (vPos.x >= Game134::kWidth) vPos.x = Game134::kWidth, edge = true;
    else if (vPos.x < 0) vPos.x = 0, edge = true;
    if (edge) {
        if (!isGouttiere) {
            isGouttiere = true;
            vGameRef.sfxPlay("g134_hole");
            stopRollSound();
        }
        // In the gutter the speed along the lane gains a fifth each frame until it reaches 500:
        // 400, 480, 576. A speed of 0 stays 0, which isMoveDone() has to catch.
        if (std::abs(vSpeed.y) < kGutterSpeedMax) vSpeed.y *= kSpeedUp;
    }
    if (vSpeed.length() < kMinSpeed) {
        // Zero cannot be scaled up, so a dead ball first gets 50 along y; eight steps of 1.2 then
        // make it about 215.
        if (vSpeed.length() == 0) vSpeed = {0, 50};
        while (vSpeed.length() < kMinSpeed) vSpeed = vSpeed * kSpeedUp;
    }
    // The phase gains pi / 2 a second, so the push peaks after 1 s and ends after 2 s. Scaling it
    // by dt keeps its total nearly the same at any frame rate.
    if (vDragSpinPhase < kPi) {
        vDragSpinPhase += kPi / 2 * dt;
        addForce(vDragSpin, kSpinForce * (dt / kSpinStepRef) * std::sin(vDragSpinPhase));
    }
    if (vGraf) vGraf->setRotation(wrapDegrees(vGraf->rotation() + kSpinTurn * vDragSpinDir * dt));
    vDragSpinDir *= kSpinDecay;
}

void Player::refresh()
{
    if (!vGraf) return;
    const double moved = (vPos - vLastPos).length();
    vLastPos = vPos;
    vGraf->setPosition(vPos.x, vPos.y);
    const double period = kFrame2 - kFrame1;
    // From frame 100 a move of 10 units gives 103, which wraps to 23; side 1 runs the frames
    // backwards.
    if (vSide == 0) {
        vFrame += kFramesPerUnit * moved;
        while (vFrame > kFrame2) vFrame -= period;
    } else {
        vFrame -= kFramesPerUnit * moved;
        while (vFrame < kFrame1) vFrame += period;
    }
    vGraf->gotoAndStop(int(std::floor(vFrame + 0.5)));
    if (auto bg = vGraf->part("mcBG")) bg->setRotation(-vGraf->rotation());
}

// The end of a throw --------------------------------------------------------------------------

bool Player::isMoveDone() const
{
    if (vSpeed.length() < 10) return true;
    if (vPos.y > Game134::kHeight + kOutBeyond || vPos.y < -kOutBeyond) return true;
    // A ball lying in a gutter with no speed along the lane would lie there for ever.
    return isGouttiere && std::abs(vSpeed.y) < kGutterStill;
}

void Player::checkMoveDone()
{
    if (!vRunning || !isMoveDone()) return;
    ++vThrows;
    // The puppet comes first, as resetRound() sets vNbBallHit back to 0.
    showPuppet(vNbBallHit > 0);
    resetRound();
}

void Player::showPuppet(bool cheer)
{
    if (!vPuppet) return;
    const double outY = vSide == 0 ? Game134::kHeight + kOutBeyond : -kOutBeyond;
    const double inY = vSide == 0 ? Game134::kHeight : 0;
    vPuppet->setX(kPuppetFrom + GameXXX::chance() * (kPuppetTo - kPuppetFrom));
    vPuppet->setY(outY);
    vPuppet->setAlpha(0);
    if (cheer) vPuppet->animWin();
    else vPuppet->animLose();
    auto& tweens = vGameRef.tweens();
    tweens.to(vGameRef.scope(), vPuppet, kPuppetInSeconds, {{Prop::Y, inY}, {Prop::Alpha, 1}});
    tweens.to(vGameRef.scope(), vPuppet, kPuppetOutSeconds, {{Prop::Y, outY}, {Prop::Alpha, 0}},
              {.delay = kPuppetInSeconds + kPuppetStaySeconds});
}

void Player::resetRound()
{
    const double other = vGameRef.vPlayers.size() == 2 ? vGameRef.vPlayers[size_t(1 - vSide)]->vPreviewPosDestX
                                                       : kNoCrossing;
    double x = kResetFrom + GameXXX::chance() * (kResetTo - kResetFrom);
    // With the other ball bound for x 400, draws strictly between 200 and 600 are refused.
    for (int i = 0; std::abs(x - other) < kResetApart; ++i) {
        if (i == kResetDraws) {
            x = other - kResetFrom > kResetTo - other ? kResetFrom : kResetTo;
            break;
        }
        x = kResetFrom + GameXXX::chance() * (kResetTo - kResetFrom);
    }
    vPos = {x, double(vPos0)};
    // Otherwise the next refresh would roll the frames by the length of the jump back to the row.
    vLastPos = vPos;
    if (vGraf) {
        vGraf->setRotation(0);
        vGraf->gotoAndStop(kFrame1);
        if (auto bg = vGraf->part("mcBG")) bg->setRotation(0);
        vGraf->setPosition(x, vPos.y);
        vGraf->setAlpha(0);
        vGameRef.tweens().to(vGameRef.scope(), vGraf, kFadeInSeconds, {{Prop::Alpha, 1}});
    }
    vFrame = kFrame1;
    vDragSpinDir = 0;
    vSpeed = {};
    vForce = {};
    vOrderMain.reset();
    vRunning = false;
    stopRollSound();
    isGouttiere = false;
    vNbBallHit = 0;
    // A group left partly down ends onlyStrike for the rest of the game, whoever felled its pins;
    // a plain miss does not.
    for (auto& group : vGameRef.vGroups)
        if (group->bowler() == vSide && group->isPartiallyDone()) onlyStrike = false;
    for (auto& group : vGameRef.vGroups)
        if (group->bowler() == vSide) group->afterMove();
}

void Player::onBallHit()
{
    // Testing for equality plays the sound once a throw, at the fourth pin; the count runs across
    // the groups this side bowls at.
    if (++vNbBallHit == kStrikeCount) vGameRef.sfxPlay("g134_strike");
}

void Player::stopRollSound()
{
    if (vSoundRollObject && Global::vSound) Global::vSound->killSFX(vSoundRollObject);
    vSoundRollObject.reset();
}

void Player::addHashState(StateHash& hash) const
{
    // vPreviewPosDestX belongs in the hash because it steers where the other ball is reset.
    for (double v : {vPos.x, vPos.y, vSpeed.x, vSpeed.y, vForce.x, vForce.y, vFrame, vDragStart.x, vDragStart.y,
                     vDragAngle, vDragSpin.x, vDragSpin.y, vDragSpinDir, vDragSpinPhase, vPreviewPosDestX})
        hash.add(v);
    hash.add(vDragId, vDragNb, vDragForce, vNbBallHit, vThrows);
    hash.add(vRunning, isGouttiere, onlyStrike, vOrderMain.has_value());
}

} // namespace vyra::game134
