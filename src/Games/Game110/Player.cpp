/*
 * Moves one robot through turning on the ground, jumping and waiting in the lava, states held in a
 * handful of flags. Touches come in through onStartTap and onEndTap, which start a jump or begin
 * its descent, while onFrame advances the motion and lands, drops or revives the robot. vJump
 * serves as both the phase of a jump and the scale of the pictures, 1 being ground level. The
 * off-arena test comes after the motion in a step and skips a robot in the air.
 */
#include "Games/Game110/Player.hpp"

#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Common/Vectors.hpp"
#include "Games/Game110/Game110.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game110 {

namespace {
/// Where a puppet's face sits above its feet, unless its head says otherwise.
constexpr double kNeckY = -222;
constexpr double kFaceAboveNeck = 88;
} // namespace

Player::Player(Game110& game, int side) : Body(kTuning), vGameRef(game), vSide(side)
{
    vPos = side == 0 ? Vec2{Game110::kWidth / 2, 0.7 * Game110::kHeight} : Vec2{Game110::kWidth / 2, 0.3 * Game110::kHeight};
    vRot = side == 0 ? 90 : -90;
    vHandicap = game.getHandicap(side);
    const std::string s = std::to_string(side);

    vArrow = kit::bitmapClip::create(game.image("arrow"));
    game.layerPlayer->addChildAt(vArrow, 0);
    vLegs = kit::bitmapClip::create(game.image("legs" + s));
    vLegs->gotoAndStop(1);
    game.layerPlayer->addChild(vLegs);
    vBody = kit::bitmapClip::create(game.image("body" + s));
    vBody->gotoAndStop(std::string("wait"));
    game.layerPlayer->addChild(vBody);

    // The puppet's face looks out of the dome, its top toward the facing, cut square by a
    // window whose corners the dome's ring hides.
    if (auto head = vBody->part("mcHead")) {
        head->removeChildren();
        auto window = Sprite::make();
        window->scrollRect = Rect{-kFaceWindow, -kFaceWindow, 2 * kFaceWindow, 2 * kFaceWindow};
        head->addChild(window);
        vPuppet = ModeLink::get().puppet(side, MyPuppet::ANIM_ICON);
        if (vPuppet) {
            double faceY = kNeckY - kFaceAboveNeck;
            vPuppet->hideShadow();
            if (vPuppet->vPuppet)
                if (auto face = vPuppet->vPuppet->part("mcHead")) faceY = face->y() - kFaceAboveNeck;
            vPuppet->setScale(kPuppetScale);
            vPuppet->setRotation(90);
            // Turned by 90 degrees, a face at y = -310 lies at x = 310, or 77.5 after the 0.25
            // scale. Placing the puppet at x = -77.5 brings the face to the middle of the window.
            vPuppet->setPosition(faceY * kPuppetScale, 0);
            window->addChild(vPuppet);
        }
    }

    vButton = kit::bitmapClip::create(game.image("button"));
    vButton->gotoAndStop(std::string("release"));
    const Vec2 at = side == 0 ? Game110::kButton0 : Game110::kButton1;
    vButton->setPosition(at.x, at.y);
    if (side == 1) vButton->setRotation(180);
    game.vGame->addChild(vButton);
    refresh();
}

bool Player::hitTestButton(double x, double y) const
{
    const Vec2 at = vSide == 0 ? Game110::kButton0 : Game110::kButton1;
    return std::hypot(x - at.x, y - at.y) < Game110::kButtonReach;
}

// Touches -------------------------------------------------------------------------------------

void Player::onStartTap(int id, bool byComputer)
{
    if (!vGameRef.accepts(vSide, byComputer)) return;
    // A touch in the air is kept for the landing, where endJump replays it if it is still fresh; a
    // later one replaces it and restarts its age.
    if (vIsJumping) {
        vAnticipatedTapId = id;
        vAnticipatedTapTimer = 0;
        return;
    }
    if (vIsPushed || vDead) return;
    // A replayed touch passes this test too, so one kept during a hop shorter than 300 ms starts
    // nothing.
    if (vGameRef.vInterface->getTimerPlayed() - vLastJump < kJumpGapMs) return;
    startJump(id);
}

void Player::startJump(int id)
{
    vLastJump = vGameRef.vInterface->getTimerPlayed();
    vCurTap = id;
    vIsJumping = true;
    vIsFalling = false;
    vJump = 1;
    vLegs->gotoAndStop(2);
    vBody->gotoAndStop(std::string("jump"));
    vGameRef.sfxRelease();
    vJumpDir = {std::cos(vRot / kDegrees), std::sin(vRot / kDegrees)};
    vGameRef.putOnTop(vLegs);
    vGameRef.putOnTop(vBody);
    refresh();
}

void Player::onEndTap(int id)
{
    // Anyone's release drops a pending early touch.
    vAnticipatedTapId = -1;
    if (vIsJumping && !vIsFalling && !vIsAirPushed && vCurTap == id) {
        vButton->gotoAndStop(std::string("release"));
        vIsFalling = true;
        vAnticipatedTapId = -1;
    }
}

// Frame step ----------------------------------------------------------------------------------

void Player::onFrame(double dt)
{
    if (vAnticipatedTapId != -1) vAnticipatedTapTimer += dt;
    if (vRot > 180) vRot -= 360;
    if (vRot < -180) vRot += 360;

    if (vDead) {
        vDeadTimer += dt;
        if (vDeadTimer > kDeadTimerFull) respawn();
        return;
    }
    if (vIsAirPushed) {
        vJump *= kJumpDec;
        if (vJump < 1) {
            vJump = 1;
            endJump();
        }
        update(dt);
    } else if (vIsJumping) {
        // The factors apply once per call and are not scaled by dt. Held from 1, a jump reaches
        // the 2.1 cap on the 10th call and drops below 1 on the 19th falling call; a release right
        // after the start lands on the next call, at 0.96.
        if (!vIsFalling) {
            vJump *= kJumpInc;
            if (vJump >= kJumpMax) {
                vJump = kJumpMax;
                vIsFalling = true;
                // A touch made while rising cannot chain a jump.
                vAnticipatedTapId = -1;
            }
        } else {
            vJump *= kJumpDec;
        }
        const bool landing = vIsFalling && vJump < 1;
        // The landing step still travels, and endJump waits until after the move so that its gust
        // and cube check find the robot where it lands. One level of handicap gives 260 units a
        // second instead of 200.
        vPos = vPos + vJumpDir * (dt * kSpeedCoef * (1 + kHandicapShare * vHandicap));
        if (landing) {
            vJump = 1;
            endJump();
        }
    } else {
        vRot += vRotSpeed * dt;
        update(dt);
    }

    // A jump chained inside endJump has set vIsJumping again, so a robot that comes down off the
    // arena but leaps on at once does not fall.
    if (!vIsJumping && (vPos - Game110::kCenter).length() > Game110::kArenaRadius) fall();
    refresh();
}

// Ends the pushed state, during which onStartTap refuses jumps, once the slide has stopped. The
// exact comparison with zero depends on the stop speed in kTuning bringing a slow slide to rest.
void Player::update(double dt)
{
    step(dt);
    if (vSpeed.x == 0 && vSpeed.y == 0) vIsPushed = false;
}

void Player::addForce(Vec2 v, double k)
{
    vIsPushed = true;
    Vec2 push = v * (k * vTuning.forceInput);
    // The cap holds for one push, not for the sum: a v of length 50 with k = 1 gives 50000 and is
    // cut to 40000, and a second push in the same step adds on top.
    if (push.length() > kAddForceMax) push = scaledTo(push, kAddForceMax);
    vForce = vForce + push;
}

void Player::endJump()
{
    vIsJumping = false;
    vIsFalling = false;
    vIsAirPushed = false;
    vRotSpeed = -vRotSpeed;
    vGameRef.addWind(vSide, 0.4);
    vLegs->gotoAndStop(1);
    vBody->gotoAndStop(std::string("wait"));
    // The jumping flags must be cleared by now, or onStartTap would only store the touch again.
    // The cube check comes first because a chained jump leaves the ground at once. Only the id was
    // kept, so the computer flag is worked out afresh.
    if (vAnticipatedTapId != -1 && vAnticipatedTapTimer < kAnticipatedTapLimit) {
        const int id = vAnticipatedTapId;
        vAnticipatedTapId = -1;
        vGameRef.checkCube(vSide);
        onStartTap(id, vSide == 1 && vGameRef.iaLevel() > 0);
    }
}

void Player::fall()
{
    vDead = true;
    vDeadTimer = 0;
    vGameRef.sfxBad();
    vBody->setVisible(false);
    vLegs->gotoAndStop(2);
    vArrow->setVisible(false);
    vDeadBody = kit::bitmapClip::create(vGameRef.image("dead"));
    vDeadBody->setPosition(vPos.x, vPos.y);
    vDeadBody->setRotation(vRot);
    vDeadBody->gotoAndPlay(std::string("dead,dead_end"));
    vGameRef.layerPlayer->addChild(vDeadBody);
    if (auto art = vGameRef.image("particle_lava"))
        kit::particleManager::getInstance().showParticles(*vGameRef.vGame, Point{vPos.x, vPos.y}, art,
                                                          {.power = 0.35, .side = -1, .fast = false});
    if (vSide == 1) ++vGameRef.vNbIAFall;
}

void Player::respawn()
{
    vDead = false;
    if (vDeadBody) {
        vDeadBody->removeFromParent();
        vDeadBody.reset();
    }
    vBody->setVisible(true);
    // Side 1 comes back one unit above the centre, so two robots returning together do not share
    // one exact point.
    vPos = {Game110::kCenter.x, Game110::kCenter.y - vSide};
    // A push gathered in the lava does not follow the robot back.
    resetSpeed();
    vIsPushed = false;
    vBody->gotoAndStop(std::string("wait"));
    vLegs->gotoAndStop(1);
    refresh();
    for (auto& part : {vBody, vLegs}) {
        part->setScale(0);
        vGameRef.tweens().to(vGameRef.scope(), part, 0.2, {{Prop::Scale, 1}});
    }
    vGameRef.addWind(vSide, 1);
}

void Player::refresh()
{
    if (vDead) {
        vArrow->setVisible(false);
        return;
    }
    for (auto& part : {vBody, vLegs, vArrow}) part->setPosition(vPos.x, vPos.y);
    vBody->setRotation(vRot);
    vArrow->setRotation(vRot);
    // While the respawn tween grows the robot from 0, writing vJump here would snap it to full
    // size. The body stands for the legs too, as respawn starts both tweens together.
    if (!vGameRef.tweens().isTweening(vBody.get())) {
        vBody->setScale(vJump);
        vLegs->setScale(vJump);
    }
    vArrow->setVisible(!vIsJumping);
    vButton->gotoAndStop(std::string(vIsJumping || vIsPushed ? "press" : "release"));
}

} // namespace vyra::game110
