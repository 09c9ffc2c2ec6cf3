/*
 * Runs an air duel in which holding a button turns a plane, while its gun fires by itself at an
 * opponent on a line ahead. The left and right edges of the field are treated as joined, so a
 * plane has a twin one field width aside that can also shoot and be hit. A frame moves the planes,
 * handles bumps, tests the guns, turns the planes and then places the twins. hit() scores and
 * shrinks the victim, restartPlane() brings it back, and vCanCollideTimer silences the guns of
 * both sides meanwhile. The computer steers side 1 through the same held-button state.
 */
#include "Games/Game220/Game220.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Common/ArtTable.hpp"
#include "Games/Common/Vectors.hpp"
#include "Games/Field.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Ticks.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(220, vyra::game220::Game220, {.variant = 1, .iaEval = 1, .statId = "Planes", .music = 202, .version = "1.3.0"});

namespace vyra::game220 {

namespace {
constexpr double kMid = field::kHeight / 2;
/// A plane's bounce reaches half its radius into a cloud.
constexpr double kBounceShare = 0.5;
/// The computer's turn tolerance: degrees at level 3, and degrees more a level below 3.
constexpr double kIAToleranceFrame = 10;
constexpr double kIAToleranceLevel = 10;
/// Chance of a contrary choice: 1 in kIAChoices x level.
constexpr int kIAChoices = 5;
/// Frame units between its decisions: a base plus up to as much again.
constexpr double kIAWaitEasy = 40;
constexpr double kIAWaitMedium = 20;
constexpr double kIAWaitHit = 10;
/// Particles of a hit burst, of a bump's spark.
constexpr int kHitParticles = 6;
constexpr int kSparkParticles = 1;
constexpr const char* kShootSound = "g220_sfx_shoot";
} // namespace

Vec2 Game220::startPoint(int side)
{
    return side == 0 ? Vec2{vStartX, field::kHeight - vStartY} : Vec2{field::kWidth - vStartX, vStartY};
}

Vec2 Game220::buttonPoint(int side)
{
    return side == 1 ? Vec2{vButtonX, vButtonY} : getSym(Vec2{vButtonX, vButtonY});
}


int64_t Game220::clockMs() { return kit::nowMs(); }

std::shared_ptr<kit::bitmapClip> Game220::button(int side) const
{
    return vBCBG ? vBCBG->part(side == 0 ? "mcButton1" : "mcButton2") : nullptr;
}

std::array<plane*, 4> Game220::allPlanes() const
{
    return {vPlane[0].get(), vPlane[1].get(), vTwin[0].get(), vTwin[1].get()};
}

// Set-up --------------------------------------------------------------------------------------

void Game220::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // Each side needs two more hits for every level of handicap of the other.
    vInterface->setScoreMax(kTarget + kHandicapStep * getHandicap(1), kTarget + kHandicapStep * getHandicap(0));
    iaSetSpeed(0);
    iaSetPrecision(0);
    vHits = {};
    vSFXChocWait = 0;
    const Rect whole{0, 0, field::kWidth, field::kHeight};
    convertArt({{"bg", "G220_BG", Transparent, {.frames = "1", .limitRect = whole, .puppet = true}},
                {"plane", "G220_plane", Transparent, {.scale = vPlaneScale, .margin = 20, .puppet = true}},
                {"plots", "G220_plots", Transparent, {.margin = 4, .puppet = true}},
                {"particle_win1", "G220_particle_win1", Transparent, {.margin = 8}},
                {"particle_win2", "G220_particle_win2", Transparent, {.margin = 8}},
                {"particle_col", "G220_particle_col", Transparent, {.margin = 8}},
                {"particle_smoke", "G220_particle_smoke", Transparent, {.margin = 8}}});
}

// Used for planes and twins alike. Frame side + 1 gives the look of the side; the smoke part stays
// hidden because it merely marks where onStartGame() lets the puffs start.
std::shared_ptr<plane> Game220::makePlane(int side, int handicap)
{
    auto p = kit::bitmapClip::make<plane>(image("plane"), std::string("stop"), true, nullptr, handicap);
    for (const char* look : {"mcPlane.mcPlanefg", "mcPlane.mcPlanebg"})
        if (auto part = p->part(look)) part->gotoAndStop(side + 1);
    if (auto smoke = p->part("mcSmoke")) smoke->setVisible(false);
    p->setScale(vPlaneScale);
    const Vec2 at = startPoint(side);
    p->init(at.x, at.y, startAngle(side), kPlaneRadius, kCruise, kDamp, field::kWidth, field::kHeight);
    return p;
}

// The pilot becomes a child of the seat and so moves, turns and shrinks with the plane. It stays
// null when the mode gives no puppet, which later uses test for.
void Game220::seatPilot(plane& clip, int side, std::shared_ptr<MyPuppet>& pilot)
{
    pilot = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
    if (!pilot) return;
    pilot->setScale(kPuppetScale);
    if (auto seat = clip.part("mcPlane.mcPuppet")) seat->addChild(pilot);
}

void Game220::prepareGame()
{
    vBCBG = kit::bitmapClip::create(image("bg"), "stop", false);
    vGame->addChild(vBCBG);
    if (auto box = vBCBG->part("mcButton2.mcBox")) box->gotoAndStop(2);

    // The clouds of one layout, drawn at random.
    vBCPlots.clear();
    vPlotList.clear();
    if (auto levels = Runtime::get().library().create("G220_levels")) {
        const int frames = std::max(1, levels->totalFrames());
        vLevel = std::min(frames, int(chance() * frames) + 1);
        levels->gotoAndStop(vLevel);
        const bool halloween = Global::getPeriod() == "halloween";
        for (const auto& child : levels->children()) {
            // An invisible cloud still pushes planes away; checkCollisions() shows the bump on a
            // button as well.
            const bool invisible = child->className() == "G220_plots_invisible";
            auto cloud = kit::bitmapClip::create(image("plots"), "stop", false);
            cloud->setPosition(child->x(), child->y());
            cloud->setRotation(child->rotation());
            if (halloween)
                if (auto ball = cloud->part("mcBall")) ball->gotoAndStop(std::string("halloween"));
            cloud->setVisible(!invisible);
            vGame->addChild(cloud);
            // Both lists grow together: index i is the clip in one and the position for the
            // physics in the other, and checkCollisions() relies on that.
            vBCPlots.push_back(cloud);
            vPlotList.push_back({.vX = child->x(), .vY = child->y(), .vInvisible = invisible});
        }
    }

    for (int side = 0; side < 2; ++side) {
        vPlane[side] = makePlane(side, getHandicap(side));
        vGame->addChild(vPlane[side]);
        vAngle[side] = vPlaneAngle[side] = startAngle(side);
        vAngleElastic[side] = 0;
    }
    for (int side = 0; side < 2; ++side) {
        vTwin[side] = makePlane(side, getHandicap(side));
        vGame->addChild(vTwin[side]);
    }
    // The twins were made at the planes' own points and must be moved aside before the first
    // frame.
    placeTwins();
    for (int side = 0; side < 2; ++side) {
        seatPilot(*vPlane[side], side, vPuppet[side]);
        seatPilot(*vTwin[side], side, vPuppetTwin[side]);
    }
    vButtonDown = {};
    vDirection = {};
    vCanCollideTimer = {};
    vMoveFrames = 0;
    vPlaneTouched2 = false;
    vCurIADrag.reset();
}

void Game220::showHandHelp()
{
    for (int side = 0; side < 2; ++side)
        if (sideNeedHelp(side)) vInterface->handSlide(side, buttonPoint(side), buttonPoint(side), 1);
}

void Game220::onStartGame()
{
    startGame();
    auto smoke = image("particle_smoke");
    for (int side = 0; side < 2; ++side) {
        // Only the planes get an exhaust, not the twins. The puffs go into the background clip and
        // so lie under clouds and planes; the handle is kept for hit() to fade and onEndGame() to
        // stop.
        auto exhaust = vPlane[side] ? vPlane[side]->part("mcSmoke") : nullptr;
        if (!smoke || !exhaust || !vBCBG) continue;
        // The puffs take their speed from where they start in the exhaust, so they spread.
        vParticles[side] = kit::particleManager::getInstance().startParticles(
            *vBCBG, std::shared_ptr<DisplayObject>(exhaust), smoke,
            {.perFrame = 1, .waitFrames = 4, .total = -1, .lifeFrames = 40, .scaleTime = 0.5, .randomFrames = true,
             .scale = 1, .scaleRandom = 0, .gravity = 0, .speedXMax = 1, .speedXMin = -1, .speedYMax = 1,
             .speedYMin = -1, .damp = 0.98, .rotation = false, .randomSpeed = false});
    }
    for (plane* p : allPlanes()) {
        if (!p) continue;
        for (const char* part : {"mcPlane", "mcPlane.mcPlanefg.mcPropeller", "mcGun"})
            if (auto c = p->part(part)) c->gotoAndPlay(std::string("anim,anim_end,loop"));
    }
    const int64_t now = clockMs();
    // Protection that ends now: thrust is on at once and the guns may fire from the first frame.
    vCanCollideTimer = {now, now};
    if (iaLevel() > 0) iaPress();
    for (int side = 0; side < 2; ++side)
        if (auto b = button(side)) b->gotoAndPlay(std::string("pulse,pulse_end,stop"));
}

// Buttons -------------------------------------------------------------------------------------

void Game220::onEventDown(const MyTouch& touch)
{
    const int side = touch.y > kMid ? 0 : 1;
    auto b = button(side);
    if (!b || !b->getBounds(vGame.get()).contains(touch.x, touch.y)) return;
    if (!vButtonDown[side])
        if (auto face = b->part("mcButton")) face->gotoAndStop(2);
    vButtonDown[side] = true;
    vDirection[side] = !vDirection[side];
}

// There is no test of the button's bounds: a finger that slid off the button still ends the turn
// when lifted in its half.
void Game220::onEventUp(const MyTouch& touch)
{
    const int side = touch.y > kMid ? 0 : 1;
    // Shown up again even when the button no longer counts as held (released by a resume), so
    // that a lift during a pause does not leave it drawn pressed.
    if (auto b = button(side))
        if (auto face = b->part("mcButton")) face->gotoAndStop(1);
    // The computer's hold lasts until its own release, whatever ends up there.
    if (side == 1 && vCurIADrag && !touch.isIA) return;
    vButtonDown[side] = false;
}

// One hold at a time. vButtonDown is set directly, so the turn does not depend on where the drag's
// touch lands.
void Game220::iaPress()
{
    if (vCurIADrag) return;
    const Vec2 at = buttonPoint(1);
    vCurIADrag = iaStartCustomDrag(at.x, at.y);
    vButtonDown[1] = true;
}

void Game220::iaRelease()
{
    if (!vCurIADrag) return;
    auto drag = vCurIADrag;
    // Forgotten before it is ended, so that an up event raised by the ending does not find a hold
    // still on.
    vCurIADrag.reset();
    iaEndCustomDrag(drag);
    vButtonDown[1] = false;
}

// The frame -----------------------------------------------------------------------------------

void Game220::onFrame(double)
{
    if (!isRunning() || !vPlane[0] || !vPlane[1]) return;
    const int64_t now = clockMs();
    for (int side = 0; side < 2; ++side) {
        // A hit plane drifts without thrust for the first part of its protection.
        const bool grounded = now < vCanCollideTimer[side] - kGroundedMs;
        // The timer holds the end of the protection, so kGroundedMs is the length of its last
        // part, in which thrust is back on.
        vPlane[side]->move(grounded ? 0 : 1, true);
    }
    // One count serves both kinds of bump: after a sound, the next can come kChocFrames frames
    // later at the earliest.
    if (vSFXChocWait > 0) --vSFXChocWait;

    if (auto contact = vPlane[0]->checkCollision(*vPlane[1], vPlane[1]->vHandicap)) {
        if (vSFXChocWait == 0) {
            sfxChoc();
            vSFXChocWait = kChocFrames;
        }
        spark("particle_col", *contact, kSparkParticles);
    }
    checkCollisions();

    struct Gun {
        int shooter;
        bool twin;
    };
    // Side 0 is asked first and a hit ends the loop, so when both would hit in one frame side 0
    // gets the point.
    for (const Gun g : {Gun{0, false}, Gun{0, true}, Gun{1, false}, Gun{1, true}}) {
        if (now < vCanCollideTimer[0] || now < vCanCollideTimer[1]) break;
        const int v = 1 - g.shooter;
        // Getting here means the protection is over, so the half transparency set by hit() is
        // taken back.
        if (vPlane[v]->alpha() != 1)
            for (plane* p : {vPlane[v].get(), vTwin[v].get()}) p->setAlpha(1);
        if (testGun(g.shooter, g.twin)) break;
    }

    const double step = vRotationSpeed;
    for (int side = 0; side < 2; ++side) {
        auto& target = vAngle[side];
        auto& smooth = vPlaneAngle[side];
        // Both turn to the plane's own left: counter-clockwise on the screen.
        if (vButtonDown[side]) target = wrapDegrees(target - step);
        // Wrapping the difference makes the plane follow the short way round: from 175 to -175 the
        // raw -350 becomes 10 degrees, of which the share kSmoothing is turned this frame.
        vAngleElastic[side] = wrapDegrees(target - smooth) * kSmoothing;
        smooth = wrapDegrees(smooth + vAngleElastic[side]);
        vPlane[side]->updateAngle(smooth, 1);
    }
    // Last, because the twins copy the position and rotation the planes end the frame with.
    placeTwins();
}

void Game220::placeTwins()
{
    for (int side = 0; side < 2; ++side) {
        const auto& p = vPlane[side];
        const auto& t = vTwin[side];
        if (!p || !t) continue;
        // With a width of 610, a plane at x = 100 has its twin at 710 and one at 500 has it at
        // -110, so the twin comes in opposite the edge the plane is nearer to.
        const double x = p->x() <= field::kWidth / 2 ? p->x() + field::kWidth : p->x() - field::kWidth;
        t->setPosition(x, p->y());
        t->setRotation(p->rotation());
    }
}

void Game220::checkCollisions()
{
    for (size_t i = 0; i < vPlotList.size(); ++i) {
        const plot& c = vPlotList[i];
        for (int side : {1, 0}) {
            plane& p = *vPlane[side];
            const Vec2 gap{p.vX - c.vX, p.vY - c.vY};
            const double d = gap.length();
            const double reach = p.vRadius * kBounceShare + vPlotRadius;
            if (d >= reach) continue;
            // A plane right on a cloud's centre has no way out to be pushed along.
            const Vec2 n = scaledTo(gap, 1);
            const double bounce = vCloudBounce - kBouncePerHandicap * p.vHandicap;
            // The push grows with the depth: with a reach of 60, a distance of 50 and a bounce of
            // 3, the plane gains a speed of 13 away from the centre. A handicap lowers the bounce.
            p.addVelocity(n * (reach - d + bounce));
            if (vSFXChocWait == 0) {
                sfxChoc();
                vSFXChocWait = kChocFrames;
            }
            vBCPlots[i]->gotoAndPlay(std::string("anim,anim_end,stop"));
            if (c.vInvisible)
                if (auto b = button(vBCPlots[i]->y() > kMid ? 0 : 1)) b->gotoAndPlay(std::string("anim,anim_end,stop"));
        }
    }
    for (const auto& p : vPlane) p->place();
}

// Guns ----------------------------------------------------------------------------------------

std::array<Vec2, Game220::kGunSamples> Game220::gunPoints(const plane& shooter) const
{
    // The line runs from kGunLength left of the gun, in the plane's own axes, up to just short of
    // the gun itself; without a gun part it ends at the plane's origin. The far end comes first,
    // so the point testGun() reports is the farthest one that hits.
    Vec2 g{};
    if (auto gun = shooter.part("mcGun")) g = {gun->x(), gun->y()};
    const Vec2 f{g.x - kGunLength, g.y};
    const double a = shooter.rotation() / kDegrees;
    const double s = shooter.scaleX();
    std::array<Vec2, kGunSamples> points{};
    for (int i = 0; i < kGunSamples; ++i) {
        const Vec2 local = f + (g - f) * (double(i) / kGunSamples);
        points[size_t(i)] = {shooter.x() + (std::cos(a) * local.x - std::sin(a) * local.y) * s,
                             shooter.y() + (std::sin(a) * local.x + std::cos(a) * local.y) * s};
    }
    return points;
}

bool Game220::hitsBody(const plane& target, Vec2 field) const
{
    // The test covers mcPlane alone, so gun and smoke, its siblings, take no hits. The box test
    // comes first and spares the costlier shape test for points far off.
    auto body = target.part("mcPlane");
    if (!body || !vGame) return false;
    const Vec2 stage = vGame->localToGlobal(field);
    return body->hitTestPoint(stage.x, stage.y, false) && body->hitTestPoint(stage.x, stage.y, true);
}

bool Game220::testGun(int s, bool twin)
{
    const plane& shooter = planeOf(s, twin);
    // A plane shrunk to nothing has no line of fire left.
    if (shooter.scaleX() == 0) return false;
    const int v = 1 - s;
    // A line crossing both the plane and its twin still counts as one hit, since the first point
    // found ends the test.
    for (const Vec2 p : gunPoints(shooter)) {
        if (hitsBody(planeOf(v, false), p) || hitsBody(planeOf(v, true), p)) {
            hit(v, s, p);
            return true;
        }
    }
    return false;
}

void Game220::spark(const std::string& art, Vec2 at, int count)
{
    auto picture = image(art);
    if (!picture || !vGame) return;
    kit::particleManager::getInstance().startParticles(
        *vGame, Point{at.x, at.y}, picture,
        {.perFrame = count, .waitFrames = 0, .total = count, .lifeFrames = 30, .scaleTime = 0.75, .randomFrames = true,
         .scale = 1, .scaleRandom = 0.75, .gravity = 0, .speedXMax = 5, .speedXMin = -5, .speedYMax = 5,
         .speedYMin = -5, .damp = 0.98, .rotation = false, .randomSpeed = true});
}

// v is the side hit and s the shooter. Both copies of the victim fade and shrink together, but the
// restart hangs on the plane's tween alone, so it runs once.
void Game220::hit(int v, int s, Vec2 at)
{
    spark(v == 0 ? "particle_win1" : "particle_win2", at, kHitParticles);
    for (plane* p : {vPlane[v].get(), vTwin[v].get()}) p->setAlpha(0.5);
    if (v == 1) vPlaneTouched2 = true;
    vCanCollideTimer[v] = clockMs() + vAlphaTimer;
    ++vHits[v];
    sfxPlay(kShootSound);
    tweens().to(scope(), vPlane[v], kShrinkSeconds, {{Prop::Scale, 0}},
                {.ease = Ease::CubicIn, .onComplete = [this, v] { restartPlane(v); }});
    tweens().to(scope(), vTwin[v], kShrinkSeconds, {{Prop::Scale, 0}}, {.ease = Ease::CubicIn});
    if (const auto& smoke = vParticles[v])
        tweens().to(scope(), smoke, kShrinkSeconds, {{Prop::Alpha, 0}}, {.ease = Ease::CubicIn});
    vInterface->addScoreSide(s, 1);
    for (const auto* pilots : {&vPuppet, &vPuppetTwin}) {
        if (const auto& p = (*pilots)[size_t(v)]) p->animBad();
        if (const auto& p = (*pilots)[size_t(s)]) p->animGood();
    }
    checkFaces();
}

void Game220::restartPlane(int v)
{
    // The hit may have ended the game while the plane was shrinking; no restart takes place then.
    if (isGameOver()) return;
    vAngle[v] = vPlaneAngle[v] = startAngle(v);
    vAngleElastic[v] = 0;
    const Vec2 at = startPoint(v);
    // At scale 0 the jump to the start is unseen. Plane and twin get the same point first and
    // placeTwins() then parts them.
    for (plane* p : {vPlane[v].get(), vTwin[v].get()}) {
        p->init(at.x, at.y, startAngle(v), kPlaneRadius, kCruise, kDamp, field::kWidth, field::kHeight);
    }
    placeTwins();
    tweens().to(scope(), vPlane[v], kShrinkSeconds, {{Prop::Scale, vPlaneScale}}, {.ease = Ease::CubicIn});
    tweens().to(scope(), vTwin[v], kShrinkSeconds, {{Prop::Scale, vPlaneScale}}, {.ease = Ease::CubicIn});
    if (const auto& smoke = vParticles[v])
        tweens().to(scope(), smoke, kShrinkSeconds, {{Prop::Alpha, 1}}, {.ease = Ease::CubicIn});
}

void Game220::checkFaces()
{
    const int a = vInterface->getScore(0);
    const int b = vInterface->getScore(1);
    const int f0 = a == b ? MyPuppet::FACE_NORMAL : a > b ? MyPuppet::FACE_HAPPY : MyPuppet::FACE_SAD;
    const int f1 = a == b ? MyPuppet::FACE_NORMAL : a > b ? MyPuppet::FACE_SAD : MyPuppet::FACE_HAPPY;
    for (const auto* pilots : {&vPuppet, &vPuppetTwin}) {
        if (const auto& p = (*pilots)[0]) p->changeFace(f0);
        if (const auto& p = (*pilots)[1]) p->changeFace(f1);
    }
}

// The computer --------------------------------------------------------------------------------

Vec2 Game220::aimPoint() const
{
    const Vec2 p0 = vPlane[0]->position();
    const double x1 = vPlane[1]->vX;
    // Three copies of side 0's plane, one field width apart, are weighed by horizontal distance:
    // with it at x = 50 and the computer at 600, the copy at 660 is 60 away and wins over the one
    // 550 away, so the computer aims across the edge.
    Vec2 best{p0.x - field::kWidth, p0.y};
    for (const Vec2 c : {p0, Vec2{p0.x + field::kWidth, p0.y}})
        if (std::abs(c.x - x1) < std::abs(best.x - x1)) best = c;
    return best;
}

bool Game220::iaPointsAtAim() const
{
    const Vec2 aim = aimPoint();
    const plane& me = *vPlane[1];
    // The angle leads from the aim to the plane, so flying at the aim means a difference near 180
    // degrees. The tolerance is 10 degrees at level 3, 20 at level 2 and 30 at level 1, where more
    // than 150 will do.
    const double b = std::atan2(me.vY - aim.y, me.vX - aim.x) * kDegrees;
    const double diff = wrapDegrees(me.vAngle - b);
    const double tolerance = kIAToleranceFrame + kIAToleranceLevel * (3 - iaLevel());
    return std::abs(diff) > 180 - tolerance;
}

void Game220::onFrameIA(double)
{
    if (!vPlane[0] || !vPlane[1]) return;
    if (vMoveFrames > 0) vMoveFrames -= 1;
    if (vMoveFrames > 0) return;
    const bool holding = bool(vCurIADrag);
    if (vPlaneTouched2) {
        iaRelease();
    } else {
        // n is 0 once in 5, 10 or 15 draws on average at levels 1 to 3, and 0 makes the contrary
        // choice: turning away when on aim, letting go or not pressing when off it.
        const int n = int(iaChance() * kIAChoices * iaLevel());
        if (iaPointsAtAim()) {
            if (n == 0) iaPress();
            else iaRelease();
        } else if (!holding && n > 0) {
            iaPress();
        } else if (holding && n == 0) {
            iaRelease();
        }
    }
    const int level = iaLevel();
    // Level 1 waits 40 to 80 units, level 2 waits 20 to 40; level 3 decides at each call, except
    // for a wait of 10 to 20 units after a hit.
    if (level == 2)
        vMoveFrames = kIAWaitMedium + kIAWaitMedium * iaChance();
    else if (level == 3)
        vMoveFrames = vPlaneTouched2 ? kIAWaitHit + kIAWaitHit * iaChance() : 0;
    else
        vMoveFrames = kIAWaitEasy + kIAWaitEasy * iaChance();
    vPlaneTouched2 = false;
}

// Pause and end -------------------------------------------------------------------------------

void Game220::onPauseGame()
{
    // The hold would otherwise outlast the pause, with onResumeGame() clearing vButtonDown while
    // vCurIADrag still blocked a new press.
    if (vCurIADrag) iaRelease();
}

void Game220::onResumeGame()
{
    // Both fly straight on until their players press again.
    vButtonDown = {};
}

void Game220::stopPlanes()
{
    for (plane* p : allPlanes()) {
        if (!p) continue;
        // Also drops the restart waiting at the end of a shrink, so no plane comes back after the
        // end.
        tweens().killTweensOf(p);
        p->stopChildren();
    }
}

void Game220::onEndGame(int winner)
{
    iaRelease();
    for (const auto& smoke : vParticles)
        if (smoke) smoke->stopParticles(false);
    if (vBCBG) vBCBG->stopChildren();
    stopPlanes();
    if (winner == 0 && vInterface->getScore(1) == 0) submitAchieve();
    endPoses(vPuppet[0].get(), vPuppet[1].get(), winner);
    endPoses(vPuppetTwin[0].get(), vPuppetTwin[1].get(), winner);
}

void Game220::addHashState(StateHash& hash) const
{
    // Protection enters as time left, and as 0 once over, so the hash does not depend on the
    // clock's absolute value.
    const int64_t now = Runtime::exists() ? clockMs() : 0;
    hash.add(vLevel);
    for (size_t side = 0; side < 2; ++side) {
        hash.add(vAngle[side], vPlaneAngle[side], vButtonDown[side], vDirection[side],
                 std::max<int64_t>(0, vCanCollideTimer[side] - now), vHits[side]);
        if (const auto& p = vPlane[side]) {
            hash.add(p->vX, p->vY, p->vSpeed, p->vSpeedX, p->vSpeedY);
        }
    }
    hash.add(vSFXChocWait, vMoveFrames, vPlaneTouched2, bool(vCurIADrag));
}

} // namespace vyra::game220
