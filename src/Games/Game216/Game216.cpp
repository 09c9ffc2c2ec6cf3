#include "Games/Game216/Game216.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Common/ArtTable.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(216, vyra::game216::Game216, {.variant = 1, .iaEval = 4, .statId = "Ruvo ri Zavizoz", .music = 107, .version = "1.0.0"});

namespace vyra::game216 {

namespace {
// The puppet worn as a rider's head: its neck stands at the slot's origin, above the scarf.
constexpr double kHeadScale = 0.4;
constexpr double kPuppetNeck = 222;
// The handle of the crank wheel stands this far out on its arm.
constexpr double kHandleX = 58;
constexpr double kFallSeconds = 0.75;
constexpr double kFallMaxX = 450;
constexpr double kFallMinX = 160;
// The face turns sad beyond this distance from the middle and normal again within the other.
constexpr double kSadFrom = 120;
constexpr double kNormalWithin = 110;
// The crank step that moves a rider one unit, and the pedalling rate it gives.
constexpr double kCrankShare = 0.25;

/// Shows only the puppet's head: its body, limbs and whatever they hold are hidden, so that
/// the hood sits on the rider's shoulders (cheaper than cutting it out with a clip window).
void wearAsHead(MyPuppet& puppet)
{
    if (!puppet.vPuppet) return;
    for (const auto& part : puppet.vPuppet->children()) part->setVisible(part->name == "mcHead");
}
} // namespace

// Rules -----------------------------------------------------------------------------------

double Game216::angle() const { return vMCTreadmill ? vMCTreadmill->rotation() : 0; }

void Game216::setAngle(double degrees)
{
    if (vMCTreadmill) vMCTreadmill->setRotation(degrees);
}

double Game216::progress() const { return vInterface ? vInterface->getTimerPlayed() / double(kGameDuration) : 0; }

bool Game216::coneStanding(int i) const
{
    const auto& cone = vConeList[size_t(i)];
    return cone && cone->currentFrame() == 1;
}

// Set-up ----------------------------------------------------------------------------------

void Game216::initGame()
{
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(kTarget, kTarget);
    vInterface->setScore(kTarget / 2, kTarget / 2);
    vID = {-1, -1};
    vWheelAngle = {};
    vTimerWait = 1 + chance();
    iaSetPrecision(0.25);
    iaSetSpeed(iaLevel() == 3 ? 3 : 2);
    initGameGraf();
}

void Game216::initGameGraf()
{
    convertArt({{"bg", "G216_BG", Opaque, {.limitRect = Rect{0, 0, kWidth, kHeight}}},
                {"wheel", "G216_Wheel", Transparent, {.margin = 32, .puppet = true}},
                {"treadmill_shadow", "G216_Treadmill_Shadow", Transparent, {.margin = 32}},
                {"puppet", "G216_Puppet", Transparent, {.margin = 32, .puppet = true}},
                {"cone", "G216_Cone", Transparent, {.margin = 32, .puppet = true}}},
               [this] { initGameGrafDone(); });
}

void Game216::initGameGrafDone()
{
    vPosX = vNextPosX = {};
    vAngleDif = {};
    vCurrentFrame = {};
    vHappyFace = {true, true};
    vAngleMin = kAngleMinStart;
    vAngleMax = kAngleMaxStart;
    vTilting = false;
    vIA.reset(0);

    vGame->addChild(kit::bitmapClip::create(image("bg")));

    // The treadmill, live, turned about the field's centre.
    vMCTreadmill = Runtime::get().library().create("G216_Treadmill");
    if (!vMCTreadmill) {
        onGameReady();
        return;
    }
    vMCTreadmill->setPosition(kWidth / 2, kHeight / 2);
    vGame->addChild(vMCTreadmill);
    auto belts = vMCTreadmill->childClip("mcTreadmill");
    vRoad1 = vMCTreadmill->childClip("mcTreadmill.mcRoad1");
    vRoad2 = vMCTreadmill->childClip("mcTreadmill.mcRoad2");
    Container& inner = belts ? static_cast<Container&>(*belts) : static_cast<Container&>(*vMCTreadmill);
    // Each belt shows through its window: the window's shape is only read, never drawn.
    for (int lane = 0; lane < 2; ++lane) {
        auto window = belts ? belts->childByName(lane == 0 ? "mcMask1" : "mcMask2") : nullptr;
        vBeltWindow[lane] = window ? window->getBounds(belts.get()) : Rect{-kEnd, 0, 2 * kEnd, 0};
        if (window) window->setVisible(false);
    }
    showBeltSlats();
    vShadow = kit::bitmapClip::create(image("treadmill_shadow"));
    inner.addChild(vShadow);
    for (int i = 0; i < 4; ++i) {
        auto cone = kit::bitmapClip::create(image("cone"));
        cone->setPosition(i % 2 == 0 ? -kConeX : kConeX, i < 2 ? -kConeY : kConeY);
        if (i >= 2) cone->setRotation(180);
        cone->gotoAndStop(1);
        inner.addChild(cone);
        vConeList[size_t(i)] = cone;
    }

    // The riders, on their lanes, with the players' puppets as heads.
    const double riderY = kRiderFoot * kRiderScale + kLaneY;
    for (int side = 0; side < 2; ++side) {
        auto clip = kit::bitmapClip::create(image("puppet"));
        clip->setScale(kRiderScale);
        clip->setPosition(0, side == 0 ? -riderY : riderY);
        if (side == 1) clip->setRotation(180);
        clip->gotoAndStop(kFrameStart);
        auto bike = clip->part("mcBike");
        if (bike) bike->gotoAndStop(kFrameStart);
        if (side == 1) {
            for (const char* part : {"mcBody", "mcArm"})
                if (auto p = clip->part(part)) p->gotoAndStop(2);
            if (bike)
                for (const char* part : {"mcBike", "mcPlot", "mcP1", "mcP2"})
                    if (auto p = bike->part(part)) p->gotoAndStop(2);
        }
        vMCTreadmill->addChild(clip);
        vBCPuppet[side] = clip;

        auto puppet = ModeLink::get().puppet(side, MyPuppet::ANIM_ICON);
        vPuppet[side] = puppet;
        auto slot = clip->part("mcHead");
        if (!puppet || !slot) continue;
        puppet->hideShadow();
        wearAsHead(*puppet);
        double lift = 0;
        if (side == 1 && iaLevel() == 1) lift = 24;
        if (side == 1 && iaLevel() == 2) lift = 16;
        puppet->setScale(kHeadScale);
        puppet->setPosition(0, kPuppetNeck * kHeadScale + lift);
        slot->addChild(puppet);
    }

    // The crank wheels near the edges; side 1's is turned for its player.
    for (int side = 0; side < 2; ++side) {
        auto w = kit::bitmapClip::create(image("wheel"));
        const Vec2 c = wheelCentre(side);
        w->setPosition(c.x, c.y);
        if (side == 1) {
            if (auto crank = w->part("mcPedalier")) {
                crank->setRotation(180);
                crank->gotoAndStop(2);
            }
            if (auto handle = w->part("mcPedale")) {
                handle->setPosition(-handle->x(), -handle->y());
                handle->gotoAndStop(2);
            }
        }
        vGame->addChild(w);
        vBCWheel[side] = w;
    }
    onGameReady();
}

void Game216::showHandHelp()
{
    // One slide under the wheel's centre as its player sees it, toward the player's right.
    if (sideNeedHelp(0)) vInterface->handSlide(0, {230, 899}, {380, 899});
    if (sideNeedHelp(1)) vInterface->handSlide(1, {380, 61}, {230, 61});
}

void Game216::onStartGame()
{
    tweens().delayedCall(vPlayScope, vTimerWait, [this] { moveTreadmill(); });
    startGame();
    vIA.hold(*this, vIA.fingerAt(0));
}

// The tilt ----------------------------------------------------------------------------------

void Game216::moveTreadmill()
{
    if (isGameOver() || !vMCTreadmill) return;
    const double p = progress();
    vTimerMove = (1 - 0.5 * p) * (1 + chance());
    const double magnitude = vAngleMin + chance() * 4 * std::floor((vAngleMax - vAngleMin) / 4);
    const double to = angle() < 0 ? magnitude : -magnitude;
    vTilting = true;
    tweens().to(vPlayScope, vMCTreadmill, vTimerMove, {{Prop::Rotation, to}},
                {.ease = Ease::CubicInOut, .onComplete = [this] {
                     vTilting = false;
                     waitForNextRotation();
                 }});
}

void Game216::waitForNextRotation()
{
    if (isGameOver()) return;
    const double wait = (2 - progress()) + 2 * chance();
    tweens().delayedCall(vPlayScope, wait, [this] { moveTreadmill(); });
}

// Every frame -------------------------------------------------------------------------------

void Game216::onFrame(double)
{
    // A fall ends the game at the start of the next step, so no frame runs after it.
    if (!isRunning() || !vMCTreadmill) return;
    const double p = progress();
    vAngleMax = 25 + 20 * p;
    vAngleMin = 4 + 20 * p;

    // The tilt carries each rider toward the end nearer its own player's edge.
    double theta = angle();
    const double d0 = theta * (kCarry - kCarryHandicap * getHandicap(0));
    const double d1 = theta * (kCarry - kCarryHandicap * getHandicap(1));
    vNextPosX[0] += d0;
    vNextPosX[1] -= d1;
    auto scroll = [](const std::shared_ptr<MovieClip>& belt, double by) {
        if (!belt) return;
        double x = belt->x() + by;
        if (x < -kBeltPeriod) x += kBeltPeriod;
        else if (x > kBeltPeriod) x -= kBeltPeriod;
        belt->setX(x);
    };
    scroll(vRoad1, d0);
    scroll(vRoad2, -d1);
    showBeltSlats();

    for (int side = 0; side < 2; ++side)
        vPosX[side] += (vNextPosX[side] - vPosX[side]) * vPlayerElastic[side];

    // Pedalling: the rider and its bike show the phase of the crank.
    for (int side = 0; side < 2; ++side) {
        double& phase = vCurrentFrame[side];
        const int rate = vAngleDif[side];
        const int cycle = kFrameEnd - kFrameStart;
        phase = std::fmod(phase + rate * 0.25, double(cycle));
        if (phase < 0) phase += cycle;
        const int frame = std::clamp(int(std::floor(kFrameStart + phase)), kFrameStart, kFrameEnd - 1);
        const auto& clip = vBCPuppet[side];
        if (clip && clip->currentFrame() != frame) {
            clip->gotoAndStop(frame);
            if (auto bike = clip->part("mcBike")) bike->gotoAndStop(frame);
        }
    }

    // The riders' weight leans the treadmill between tilts (not scaled by the frame).
    theta = std::clamp(theta + kLean * (vPosX[0] - vPosX[1]), -kMaxTilt, kMaxTilt);
    setAngle(theta);

    for (int side = 0; side < 2; ++side) {
        const double x = vPosX[side];
        if (const auto& clip = vBCPuppet[side]) clip->setX(x);
        bool& normal = vHappyFace[side];
        if (normal && std::abs(x) > kSadFrom) {
            normal = false;
            setFace(side, MyPuppet::FACE_SAD);
        } else if (!normal && std::abs(x) < kNormalWithin) {
            normal = true;
            setFace(side, MyPuppet::FACE_NORMAL);
        }
        vInterface->setScoreSide(side, int(kEnd - std::abs(x)));
    }

    testCone(0, "left", vPosX[0]);
    testCone(1, "right", vPosX[0]);
    testCone(2, "right", vPosX[1]);
    testCone(3, "left", vPosX[1]);

    const bool fall1 = vPosX[0] <= -kEnd || vPosX[0] >= kEnd;
    const bool fall2 = vPosX[1] <= -kEnd || vPosX[1] >= kEnd;
    if (fall1) fall(0);
    if (fall2) fall(1);
    // The one who stayed on reaches the target; two falls in one frame reach both, a draw
    // (in one step: a reached target closes the scores).
    if (fall1 && fall2) vInterface->setScore(kTarget, kTarget);
    else if (fall1 || fall2) vInterface->addScoreSide(fall1 ? 1 : 0, kTarget);
}

void Game216::showBeltSlats()
{
    for (int lane = 0; lane < 2; ++lane) {
        const auto& belt = lane == 0 ? vRoad1 : vRoad2; // the belts are parts of the art
        if (!belt) continue;
        const Rect& window = vBeltWindow[lane];
        for (const auto& slat : belt->children()) {
            const double left = belt->x() + slat->x();
            slat->setVisible(left >= window.left() - 0.5 && left + kSlatWidth <= window.right() + 0.5);
        }
    }
}

void Game216::testCone(int i, const std::string& direction, double x)
{
    const auto& cone = vConeList[size_t(i)];
    if (!cone || cone->currentFrame() != 1) return;
    if (std::abs(cone->x() - x) >= kConeReach) return;
    sfxChoc();
    cone->gotoAndPlay("anim_" + direction + ",anim_" + direction + "_end");
}

void Game216::fall(int side)
{
    // Only the game's own tilt and waits stop: the interface's curtain and hands, and the other
    // rider's fall, go on.
    stopPlay();
    const auto& clip = vBCPuppet[side];
    const double x = vPosX[side];
    const double theta = angle();
    if (clip) {
        const Vec2 onField = vGame->globalToLocal(vMCTreadmill->localToGlobal({clip->x(), clip->y()}));
        const Vec2 landing = side == 0 ? Vec2{std::min(onField.x, kFallMaxX), kWheelY[0]}
                                       : Vec2{std::max(onField.x, kFallMinX), kWheelY[1]};
        const Vec2 to = vMCTreadmill->globalToLocal(vGame->localToGlobal(landing));
        const double spin =
            side == 0 ? (x < 0 ? -theta - 360 : -theta + 360) : (x < 0 ? -theta + 540 : -theta - 180);
        tweens().to(scope(), clip, kFallSeconds, {{Prop::X, to.x}, {Prop::Y, to.y}, {Prop::Rotation, spin}},
                    {.ease = Ease::CubicIn});
    }
    for (const auto& r : vBCPuppet)
        if (r) {
            if (auto bike = r->part("mcBike")) bike->gotoAndStop(1);
            r->gotoAndPlay(std::string("anim_win,anim_win_end,loop"));
        }
    sfxPlay("g216_sfx_fall");
}

void Game216::stopPlay()
{
    vPlayScope.cancel();
    vTilting = false;
    if (vMCTreadmill) tweens().killTweensOf(vMCTreadmill.get());
}

void Game216::setFace(int side, int face)
{
    if (const auto& p = vPuppet[side]) p->changeFace(face);
}

// The cranks --------------------------------------------------------------------------------

double Game216::touchAngle(int side, double x, double y) const
{
    const Vec2 c = wheelCentre(side);
    return std::atan2(y - c.y, x - c.x) * kDegrees;
}

void Game216::updateWheel(int side, double x, double y, double g)
{
    const auto& w = vBCWheel[side];
    if (!w) return;
    const Vec2 c = wheelCentre(side);
    const double dx = x - c.x;
    const double dy = y - c.y;
    double step = 0;
    if (std::hypot(dx, dy) > 20 * Global::vResolution) {
        const double now = wrapDegrees(std::atan2(dy, dx) * kDegrees - g);
        step = wrapDegrees(now - w->rotation());
        w->setRotation(now);
        if (auto handle = w->part("mcPedale")) handle->setRotation(-now);
    }
    // Clockwise is the player's right: +x on side 0's lane, -x on side 1's turned one.
    vAngleDif[side] = int(step * kCrankShare);
    vNextPosX[side] += (side == 0 ? 1 : -1) * step * kCrankShare;
}

void Game216::takeWheel(int side, const MyTouch& touch)
{
    const auto& w = vBCWheel[side];
    vID[side] = touch.id;
    vWheelAngle[side] = wrapDegrees(touchAngle(side, touch.x, touch.y) - (w ? w->rotation() : 0));
}

void Game216::onEventDown(const MyTouch& touch)
{
    // The half a finger lands in says whose wheel it takes.
    const int side = touch.y > kHeight / 2 ? 0 : 1;
    // Against the computer only its own finger lands in the top half: its new drag replaces
    // its old one.
    if (side == 1 && iaLevel() > 0) {
        vID[1] = -1;
        vIA.release(*this);
    }
    int& other = vID[1 - side];
    if (other == touch.id) other = -1;
    takeWheel(side, touch);
}

void Game216::onEventMove(const MyTouch& touch)
{
    if (vID[0] == touch.id) updateWheel(0, touch.x, touch.y, vWheelAngle[0]);
    else if (vID[1] == touch.id) updateWheel(1, touch.x, touch.y, vWheelAngle[1]);
    // A finger that held no wheel takes the free wheel of the half it moves in.
    const int side = touch.y > kHeight / 2 ? 0 : 1;
    if (vID[side] == -1 && vID[1 - side] != touch.id) {
        vID[side] = touch.id;
        updateWheel(side, touch.x, touch.y, vWheelAngle[side]);
    }
}

void Game216::onEventUp(const MyTouch& touch)
{
    for (int side = 0; side < 2; ++side)
        if (vID[side] == touch.id) {
            vID[side] = -1;
            vAngleDif[side] = 0;
            return;
        }
}

void Game216::onPauseGame()
{
    vID = {-1, -1};
    vIA.hold(*this, vIA.fingerAt(0));
}

// The computer ------------------------------------------------------------------------------

void Game216::onFrameIA(double)
{
    if (!iaCanPlay() || !vIA.drag()) return;
    // The aim turns with the rider's offset, the way that cranks it back to the middle.
    vIA.setAim(vIA.aim() + kIATurnPerUnit * vPosX[1]);
    vIA.step(*this);
}

// The end -----------------------------------------------------------------------------------

void Game216::onTimeUp() { stopPlay(); }

void Game216::onEndGame(int winner)
{
    stopPlay();
    if (winner == 0 && iaLevel() > 0 && coneStanding(0) && coneStanding(1)) submitAchieve();
    endFaces(vPuppet[0].get(), vPuppet[1].get(), winner);
}

void Game216::addHashState(StateHash& hash) const
{
    for (int side = 0; side < 2; ++side) {
        for (double v : {vPosX[side], vNextPosX[side], vWheelAngle[side],
                         vCurrentFrame[side]})
            hash.add(v);
        hash.add(vID[side], vAngleDif[side], vHappyFace[side]);
    }
    for (double v : {vAngleMin, vAngleMax, vTimerWait, vTimerMove, vIA.held(), vIA.aim(), vIA.lastTurn(), angle()})
        hash.add(v);
    hash.add(vTilting);
    for (int i = 0; i < 4; ++i) hash.add(coneStanding(i));
}

void Game216::onDestroy()
{
    // The treadmill's tilts are timed in the game's own scope.
    vPlayScope.cancel();
}

} // namespace vyra::game216
