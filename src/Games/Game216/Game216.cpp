#include "Games/Game216/Game216.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Games/Common/ArtTable.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(216, vyra::game216::Game216, {.variant = 1, .iaEval = 4, .statId = "Ruvo ri Zavizoz", .music = 107});

namespace vyra::game216 {

namespace {
constexpr double kDeg = 180 / std::numbers::pi;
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

double platformRandom() { return Runtime::get().random().next(); }

MyPuppet* asPuppet(const std::shared_ptr<DisplayObject>& o) { return dynamic_cast<MyPuppet*>(o.get()); }

/// Shows only the puppet's head: its body, limbs and whatever they hold are hidden, so that
/// the hood sits on the rider's shoulders (cheaper than cutting it out with a clip window).
void wearAsHead(DisplayObject& puppet)
{
    auto* p = dynamic_cast<MyPuppet*>(&puppet);
    if (!p || !p->vPuppet) return;
    for (const auto& part : p->vPuppet->children()) part->setVisible(part->name == "mcHead");
}
} // namespace

Game216::Game216() { vVersion = "1.0.0"; }

// Rules -----------------------------------------------------------------------------------

double Game216::wrap(double a) { return std::fmod(a + 540, 360) - 180; }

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
    vID1 = vID2 = -1;
    vWheelAngle1 = vWheelAngle2 = 0;
    vTimerWait = 1 + platformRandom();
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
    vPosX1 = vPosX2 = vNextPosX1 = vNextPosX2 = 0;
    vAngleDif1 = vAngleDif2 = 0;
    vCurrentFrame1 = vCurrentFrame2 = 0;
    vHappyFace1 = vHappyFace2 = true;
    vAngleMin = 4;
    vAngleMax = 20;
    vGameOver = false;
    vTilting = false;
    vDT = 1;
    vIAAngle = vRealIAAngle = vElasticIAAngle = 0;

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
        vBeltWindow[size_t(lane)] = window ? window->getBounds(belts.get()) : Rect{-kEnd, 0, 2 * kEnd, 0};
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
    for (int n = 1; n <= 2; ++n) {
        auto clip = kit::bitmapClip::create(image("puppet"));
        clip->setScale(kRiderScale);
        clip->setPosition(0, n == 1 ? -riderY : riderY);
        if (n == 2) clip->setRotation(180);
        clip->gotoAndStop(kFrameStart);
        auto bike = clip->part("mcBike");
        if (bike) bike->gotoAndStop(kFrameStart);
        if (n == 2) {
            for (const char* part : {"mcBody", "mcArm"})
                if (auto p = clip->part(part)) p->gotoAndStop(2);
            if (bike)
                for (const char* part : {"mcBike", "mcPlot", "mcP1", "mcP2"})
                    if (auto p = bike->part(part)) p->gotoAndStop(2);
        }
        vMCTreadmill->addChild(clip);
        (n == 1 ? vBCPuppet1 : vBCPuppet2) = clip;

        auto puppet = ModeLink::get().puppet(n - 1, MyPuppet::ANIM_ICON);
        (n == 1 ? vPuppet1 : vPuppet2) = puppet;
        auto slot = clip->part("mcHead");
        if (!puppet || !slot) continue;
        if (auto* p = asPuppet(puppet)) p->hideShadow();
        wearAsHead(*puppet);
        double lift = 0;
        if (n == 2 && iaLevel() == 1) lift = 24;
        if (n == 2 && iaLevel() == 2) lift = 16;
        puppet->setScale(kHeadScale);
        puppet->setPosition(0, kPuppetNeck * kHeadScale + lift);
        slot->addChild(puppet);
    }

    // The crank wheels near the edges; side 1's is turned for its player.
    for (int n = 1; n <= 2; ++n) {
        auto w = kit::bitmapClip::create(image("wheel"));
        const Vec2 c = wheelCentre(n);
        w->setPosition(c.x, c.y);
        if (n == 2) {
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
        (n == 1 ? vBCWheel1 : vBCWheel2) = w;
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
    if (iaLevel() > 0) startIADrag();
}

void Game216::startIADrag()
{
    const Vec2 c = wheelCentre(2);
    vCurIADrag = iaStartCustomDrag(c.x + kIARadius, c.y);
}

// The tilt ----------------------------------------------------------------------------------

void Game216::moveTreadmill()
{
    if (vGameOver || !vMCTreadmill) return;
    const double p = progress();
    vTimerMove = (1 - 0.5 * p) * (1 + platformRandom());
    const double magnitude = vAngleMin + platformRandom() * 4 * std::floor((vAngleMax - vAngleMin) / 4);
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
    if (vGameOver) return;
    const double wait = (2 - progress()) + 2 * platformRandom();
    tweens().delayedCall(vPlayScope, wait, [this] { moveTreadmill(); });
}

// Every frame -------------------------------------------------------------------------------

void Game216::onFrame(double dt)
{
    if (!isRunning() || vGameOver || !vMCTreadmill) return;
    vDT = dt * 60;
    const double p = progress();
    vAngleMax = 25 + 20 * p;
    vAngleMin = 4 + 20 * p;

    // The tilt carries each rider toward the end nearer its own player's edge.
    double theta = angle();
    const double d0 = theta * (0.15 - 0.05 * getHandicap(0)) * vDT;
    const double d1 = theta * (0.15 - 0.05 * getHandicap(1)) * vDT;
    vNextPosX1 += d0;
    vNextPosX2 -= d1;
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

    vPosX1 += (vNextPosX1 - vPosX1) * vPlayerElastic1 * vDT;
    vPosX2 += (vNextPosX2 - vPosX2) * vPlayerElastic2 * vDT;

    // Pedalling: the rider and its bike show the phase of the crank.
    for (int n = 1; n <= 2; ++n) {
        double& phase = n == 1 ? vCurrentFrame1 : vCurrentFrame2;
        const int rate = n == 1 ? vAngleDif1 : vAngleDif2;
        const int cycle = kFrameEnd - kFrameStart;
        phase = std::fmod(phase + rate * 0.25 * vDT, double(cycle));
        if (phase < 0) phase += cycle;
        const int frame = std::clamp(int(std::floor(kFrameStart + phase)), kFrameStart, kFrameEnd - 1);
        auto clip = rider(n);
        if (clip && clip->currentFrame() != frame) {
            clip->gotoAndStop(frame);
            if (auto bike = clip->part("mcBike")) bike->gotoAndStop(frame);
        }
    }

    // The riders' weight leans the treadmill between tilts (not scaled by the frame).
    theta = std::clamp(theta + 0.001 * (vPosX1 - vPosX2), -kMaxTilt, kMaxTilt);
    setAngle(theta);

    if (vBCPuppet1) vBCPuppet1->setX(vPosX1);
    if (vBCPuppet2) vBCPuppet2->setX(vPosX2);

    for (int n = 1; n <= 2; ++n) {
        bool& normal = n == 1 ? vHappyFace1 : vHappyFace2;
        const double x = std::abs(n == 1 ? vPosX1 : vPosX2);
        if (normal && x > kSadFrom) {
            normal = false;
            setFace(n, MyPuppet::FACE_SAD);
        } else if (!normal && x < kNormalWithin) {
            normal = true;
            setFace(n, MyPuppet::FACE_NORMAL);
        }
    }

    vInterface->setScoreSide(0, int(kEnd - std::abs(vPosX1)));
    vInterface->setScoreSide(1, int(kEnd - std::abs(vPosX2)));

    testCone(0, "left", vPosX1);
    testCone(1, "right", vPosX1);
    testCone(2, "right", vPosX2);
    testCone(3, "left", vPosX2);

    const bool fall1 = vPosX1 <= -kEnd || vPosX1 >= kEnd;
    const bool fall2 = vPosX2 <= -kEnd || vPosX2 >= kEnd;
    if (fall1) fall(1);
    if (fall2) fall(2);
    // The one who stayed on reaches the target; two falls in one frame reach both, a draw
    // (in one step: a reached target closes the scores).
    if (fall1 && fall2) vInterface->setScore(kTarget, kTarget);
    else if (fall1 || fall2) vInterface->addScoreSide(fall1 ? 1 : 0, kTarget);
}

void Game216::showBeltSlats()
{
    for (int lane = 0; lane < 2; ++lane) {
        const auto& belt = lane == 0 ? vRoad1 : vRoad2;
        if (!belt) continue;
        const Rect& window = vBeltWindow[size_t(lane)];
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

void Game216::fall(int n)
{
    vGameOver = true;
    // Only the game's own tilt and waits stop: the interface's curtain and hands, and the other
    // rider's fall, go on.
    stopPlay();
    auto clip = rider(n);
    const double x = n == 1 ? vPosX1 : vPosX2;
    const double theta = angle();
    if (clip) {
        const Vec2 onField = vGame->globalToLocal(vMCTreadmill->localToGlobal({clip->x(), clip->y()}));
        const Vec2 landing = n == 1 ? Vec2{std::min(onField.x, kFallMaxX), kWheelY1}
                                    : Vec2{std::max(onField.x, kFallMinX), kWheelY2};
        const Vec2 to = vMCTreadmill->globalToLocal(vGame->localToGlobal(landing));
        const double spin = n == 1 ? (x < 0 ? -theta - 360 : -theta + 360) : (x < 0 ? -theta + 540 : -theta - 180);
        tweens().to(scope(), clip, kFallSeconds, {{Prop::X, to.x}, {Prop::Y, to.y}, {Prop::Rotation, spin}},
                    {.ease = Ease::CubicIn});
    }
    for (int k = 1; k <= 2; ++k)
        if (auto r = rider(k)) {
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

void Game216::setFace(int n, int face)
{
    if (auto* p = asPuppet(n == 1 ? vPuppet1 : vPuppet2)) p->changeFace(face);
}

// The cranks --------------------------------------------------------------------------------

double Game216::touchAngle(int n, double x, double y) const
{
    const Vec2 c = wheelCentre(n);
    return std::atan2(y - c.y, x - c.x) * kDeg;
}

void Game216::updateWheel(int n, double x, double y, double g)
{
    auto w = wheel(n);
    if (!w) return;
    const Vec2 c = wheelCentre(n);
    const double dx = x - c.x;
    const double dy = y - c.y;
    double step = 0;
    if (std::hypot(dx, dy) > 20 * Global::vResolution) {
        const double now = wrap(std::atan2(dy, dx) * kDeg - g);
        step = wrap((now - w->rotation()) * vDT);
        w->setRotation(now);
        if (auto handle = w->part("mcPedale")) handle->setRotation(-now);
    }
    const int rate = int(step * kCrankShare);
    if (n == 1) {
        vAngleDif1 = rate;
        vNextPosX1 += step * kCrankShare;
    } else {
        vAngleDif2 = rate;
        vNextPosX2 -= step * kCrankShare;
    }
}

void Game216::takeWheel(int n, const MyTouch& touch)
{
    auto w = wheel(n);
    const double offset = wrap(touchAngle(n, touch.x, touch.y) - (w ? w->rotation() : 0));
    if (n == 1) {
        vID1 = touch.id;
        vWheelAngle1 = offset;
    } else {
        vID2 = touch.id;
        vWheelAngle2 = offset;
    }
}

void Game216::onEventDown(const MyTouch& touch)
{
    if (vGameOver) return;
    if (touch.y > kHeight / 2) {
        if (vID2 == touch.id) vID2 = -1;
        takeWheel(1, touch);
        return;
    }
    if (iaLevel() > 0) {
        // Only the computer presses here: its new drag replaces its old one.
        vID2 = -1;
        if (vCurIADrag) {
            auto old = vCurIADrag;
            vCurIADrag.reset();
            iaEndCustomDrag(old);
        }
    }
    if (vID1 == touch.id) vID1 = -1;
    takeWheel(2, touch);
}

void Game216::onEventMove(const MyTouch& touch)
{
    if (vGameOver) return;
    if (vID1 == touch.id) updateWheel(1, touch.x, touch.y, vWheelAngle1);
    else if (vID2 == touch.id) updateWheel(2, touch.x, touch.y, vWheelAngle2);
    // A finger that held no wheel takes the free wheel of the half it moves in.
    if (touch.y > kHeight / 2) {
        if (vID1 == -1 && vID2 != touch.id) {
            vID1 = touch.id;
            updateWheel(1, touch.x, touch.y, vWheelAngle1);
        }
    } else if (vID2 == -1 && vID1 != touch.id) {
        vID2 = touch.id;
        updateWheel(2, touch.x, touch.y, vWheelAngle2);
    }
}

void Game216::onEventUp(const MyTouch& touch)
{
    if (vID1 == touch.id) {
        vID1 = -1;
        vAngleDif1 = 0;
    } else if (vID2 == touch.id) {
        vID2 = -1;
        vAngleDif2 = 0;
    }
}

void Game216::onPauseGame()
{
    vID1 = vID2 = -1;
    if (iaLevel() > 0 && !vGameOver) {
        if (vCurIADrag) {
            auto old = vCurIADrag;
            vCurIADrag.reset();
            iaEndCustomDrag(old);
        }
        startIADrag();
    }
}

// The computer ------------------------------------------------------------------------------

void Game216::onFrameIA(double)
{
    if (!iaCanPlay() || vGameOver || !vCurIADrag) return;
    const double k = iaLevel() == 1 ? 0.15 : iaLevel() == 2 ? 0.25 : 0.5;
    vRealIAAngle = wrap(vPosX2 < 0 ? vRealIAAngle - 0.5 * std::abs(vPosX2) : vRealIAAngle + 0.5 * std::abs(vPosX2));
    vElasticIAAngle = wrap(vRealIAAngle - vIAAngle) * k;
    vIAAngle = wrap(vIAAngle + vElasticIAAngle);
    const Vec2 c = wheelCentre(2);
    iaMoveCustomDrag(vCurIADrag, c.x + kIARadius * std::cos(vIAAngle / kDeg), c.y + kIARadius * std::sin(vIAAngle / kDeg));
}

// The end -----------------------------------------------------------------------------------

void Game216::onTimeUp()
{
    vGameOver = true;
    stopPlay();
}

void Game216::onEndGame(int winner)
{
    vGameOver = true;
    stopPlay();
    if (winner == 0 && iaLevel() > 0 && coneStanding(0) && coneStanding(1)) submitAchieve();
    for (int n = 1; n <= 2; ++n) setFace(n, winner == n - 1 ? MyPuppet::FACE_HAPPY : MyPuppet::FACE_SAD);
}

void Game216::addHashState(StateHash& hash) const
{
    for (double v : {vPosX1, vPosX2, vNextPosX1, vNextPosX2, vWheelAngle1, vWheelAngle2, vCurrentFrame1,
                     vCurrentFrame2, vAngleMin, vAngleMax, vTimerWait, vTimerMove, vIAAngle, vRealIAAngle,
                     vElasticIAAngle, angle()})
        hash.add(v);
    for (int v : {vID1, vID2, vAngleDif1, vAngleDif2}) hash.add(v);
    for (bool v : {vHappyFace1, vHappyFace2, vGameOver, vTilting}) hash.add(v);
    for (int i = 0; i < 4; ++i) hash.add(coneStanding(i));
}

void Game216::onDestroy()
{
    stopPlay();
    vCurIADrag.reset();
    if (vGame) vGame->removeChildren();
    if (vMCTreadmill) vMCTreadmill->removeChildren();
    vConeList = {};
    vShadow.reset();
    vBCWheel1.reset();
    vBCWheel2.reset();
    vBCPuppet1.reset();
    vBCPuppet2.reset();
    vPuppet1.reset();
    vPuppet2.reset();
    vRoad1.reset();
    vRoad2.reset();
    vMCTreadmill.reset();
}

} // namespace vyra::game216
