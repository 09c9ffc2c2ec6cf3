/*
 * Runs a two-sided rock-throwing match on hooks that the game fills in. setUpDuel clears the sides
 * and loads the computer's level; buildSides must follow once the art and the catapult layer
 * exist, and until then the press and frame handlers return at once. From then on touches set a
 * pull target in vSide, the frame step moves the rocks, and a landing goes to rockLanded. The
 * computer plays side 1 by handing iaFullDrag a pull from its catapult. Both sides take their rock
 * sizes from the shared vSizes, each at its own place.
 */
#include "Games/Common/CatapultDuel.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Common/ScoreLabel.hpp"
#include "Games/Field.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"

namespace vyra {

namespace {
/// The computer by level: its waits (base, and up to as much again), aim and pull errors
/// (uniform within plus or minus) and how long its pull takes.
struct IALevel {
    // Milliseconds of played time, as now() counts them. The aim error is in degrees, the pull
    // error in the units of the catapult's position.
    int wait;
    double aimError, pullError, dragSeconds;
};
constexpr IALevel kIALevels[] = {{4000, 15, 15, 1}, {3000, 10, 10, 0.5}, {2000, 5, 5, 1.0 / 3}};

const char* const kCatapultKeys[2] = {"puppet_anima", "puppet_animb"};
} // namespace

std::optional<int> CatapultDuel::sideOfPress(double y)
{
    if (y > kMid) return 0;
    if (y < kMid) return 1;
    return std::nullopt;
}

// The seasonal suffix changes only the clip's name, never the key, so image("rock") and the like
// work the same in both looks.
std::vector<ArtEntry> CatapultDuel::duelArt(const std::string& prefix)
{
    const std::string look = Global::getPeriod() == "halloween" ? "_halloween" : "";
    return {
        {"game_bg", prefix + "_BG", Opaque, {.limitRect = Rect{0, 0, field::kWidth, field::kHeight}}},
        {"puppet_anima", prefix + "_puppet_anima" + look, Transparent, {.margin = 32, .puppet = true}},
        {"puppet_animb", prefix + "_puppet_animb" + look, Transparent, {.margin = 32, .puppet = true}},
        {"rock", prefix + "_rock" + look, Transparent, {.scale = 2, .margin = 32}},
        {"rock_shadow", prefix + "_rock_shadow", Transparent, {.margin = 32}},
        {"particle_lose", prefix + "_particle_lose", Transparent, {.margin = 32}},
        {"particle_water", prefix + "_particle_water", Transparent, {.margin = 32}},
        scoreLabelRow("infoscore0", "+0", 3),
        scoreLabelRow("infoscore1", "+1", 3),
    };
}

int64_t CatapultDuel::now() const { return vInterface ? vInterface->getTimerPlayed() : 0; }

// Set-up --------------------------------------------------------------------------------------

void CatapultDuel::setUpDuel(int target)
{
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(target, target);
    vPerfect = true;
    for (int side = 0; side < 2; ++side) vPuppet[side] = ModeLink::get().puppet(side, MyPuppet::ANIM_IDLE);
    // The first moment is drawn before the level's waits are known: the same at every level.
    vIAWaitTimer = kIAFirstWait + std::lround(iaChance() * kIAFirstWait);
    iaSetPrecision(0);
    // A level outside 1 to 3 takes the nearest row: 0 plays as level 1, 7 as level 3.
    const IALevel& level = kIALevels[std::clamp(iaLevel(), 1, 3) - 1];
    vIAWait = level.wait;
    // The random part equals the base, so level 1 waits from 4000 to 8000 ms between decisions.
    vIAWaitRandom = level.wait;
    vIAAimError = level.aimError;
    vIAPullError = level.pullError;
    vIADragSeconds = level.dragSeconds;
    vHelp = {true, true};
    // Drops the catapults of an earlier round. The empty vSPuppet is what the handlers test to
    // know that the sides are not built yet.
    vSide = {};
}

void CatapultDuel::buildSides(const PerSide<Rest>& rest,
                              const std::function<void(int, const std::shared_ptr<kit::bitmapClip>&)>& holdIndicator)
{
    // Dereferenced without a test: the game's field must already hold the layer.
    Container& layer = *catapultLayer();
    vSide = {};
    for (int side = 0; side < 2; ++side) {
        CatapultSide& c = vSide[side];
        const Rest& r = rest[side];
        c.vSPuppet = spriteOBJ::create(r.at, r.angle, r.range);
        c.vBCPuppet = kit::bitmapClip::create(image(kCatapultKeys[side]), "stop", false);
        c.vSPuppet->addChild(c.vBCPuppet);
        layer.addChild(c.vSPuppet);
        catapultArt::setAimLine(*c.vBCPuppet, 0);
    }
    // Each kind of piece has a loop of its own because children added later are drawn on top: both
    // shadows lie over both catapults, and both flying rocks over everything added here.
    for (auto& c : vSide) {
        c.vBCRockShadow = kit::bitmapClip::create(image("rock_shadow"), "stop", false);
        c.vBCRockShadow->setScale(spriteOBJ::kGroundScale);
        c.vBCRockShadow->setVisible(false);
        layer.addChild(c.vBCRockShadow);
    }
    for (int side = 0; side < 2; ++side) {
        auto info = kit::bitmapClip::create(image("rock"), "stop", false);
        info->setRotation(side == 0 ? 0 : 180);
        // The indicator is not added to the layer here; giving it a parent and a place is up to
        // the callback, which runs before vBCRockInfo is set.
        holdIndicator(side, info);
        vSide[side].vBCRockInfo = info;
    }
    for (auto& c : vSide) {
        c.vSRock = spriteOBJ::create();
        c.vBCRock = kit::bitmapClip::create(image("rock"), "stop", false);
        c.vSRock->addChild(c.vBCRock);
        c.vSRock->setVisible(false);
        layer.addChild(c.vSRock);
    }
    vSizes.reset();
    for (int side = 0; side < 2; ++side) {
        vSide[side].showSize(rockSize(side));
        rockLoaded(side);
    }
}

// The handicap is added to the sequence's entry and the sum capped: an entry of 3 with a handicap
// of 2 gives 4, not 5.
int CatapultDuel::rockSize(int side)
{
    return std::min(kSizes, vSizes.entry(vSide[side].vRockSize) + getHandicap(side));
}

void CatapultDuel::reloadSide(int side)
{
    CatapultSide& c = vSide[side];
    // The place must advance before rockSize is read, or the catapult would load the size it has
    // just thrown again.
    vSizes.advance(c.vRockSize);
    c.reload(rockSize(side));
    rockLoaded(side);
}

Vec2 CatapultDuel::launchPoint(int side) const
{
    return catapultArt::launchPoint(*vSide[side].vBCPuppet, *catapultLayer());
}

void CatapultDuel::showHandHelp()
{
    for (int side = 0; side < 2; ++side) {
        if (!sideNeedHelp(side)) continue;
        const Vec2 from = side == 0 ? Vec2{305, 720} : Vec2{305, 240};
        const bool first = vHelp[side];
        // Side 0 slides right first (x 305 to 457.5) and side 1 left (to 152.5), then each the
        // other way. The two players face each other, so both see the hand go the same way from
        // their own edge.
        const double far = first == (side == 0) ? 457.5 : 152.5;
        vInterface->handSlide(side, from, {far, side == 0 ? 912.0 : 48.0});
        vHelp[side] = !first;
    }
}

void CatapultDuel::onResumeGame()
{
    // A finger held through the pause is let go of: an id that the platform gives again later
    // must not find a catapult still held for it.
    for (auto& c : vSide) c.letGoAfterPause();
}

// Touches -------------------------------------------------------------------------------------

void CatapultDuel::onEventDown(const MyTouch& touch)
{
    // Side 0's catapult stands for both, since buildSides makes the two together.
    if (!isRunning() || !vSide[0].vSPuppet) return;
    const auto side = sideOfPress(touch.y);
    if (!side) return;
    CatapultSide& c = vSide[*side];
    if (!c.canTake() || std::hypot(touch.x - c.vSPuppet->vX, touch.y - c.vSPuppet->vY) >= kReach) return;
    c.take(touch);
    sfxTap();
}

void CatapultDuel::onEventMove(const MyTouch& touch)
{
    // Matched by finger id and not by where the finger is, so a pull may cross the middle line and
    // two fingers can pull both catapults at once.
    for (int side = 0; side < 2; ++side) {
        CatapultSide& c = vSide[side];
        if (!c.heldBy(touch.id) || !c.vSPuppet->vActive) continue;
        if (pullsFrom(side, {touch.x, touch.y})) c.vTarget = {touch.x, touch.y};
    }
}

void CatapultDuel::onEventUp(const MyTouch& touch)
{
    const Container* layer = catapultLayer();
    if (layer && CatapultSide::releaseHeld(vSide, touch.id, *layer)) sfxSwipe();
}

// The frame -----------------------------------------------------------------------------------

void CatapultDuel::onFrame(double)
{
    // Once the game is over the rocks, the recoveries and the game's own stepField all stand
    // still.
    if (isGameOver() || !vSide[0].vSPuppet) return;
    const int64_t t = now();
    CatapultSide::step(vSide, {.layer = catapultLayer(),
                               .burstLayer = vGame.get(),
                               .dust = image("particle_lose"),
                               .landed = [this](int side, Vec2 at) { rockLanded(side, at); },
                               .met =
                                   [this] {
                                       reloadSide(0);
                                       reloadSide(1);
                                   }});
    CatapultSide::recover(vSide, t, kKnockOutMs,
                          [this](int side, spriteOBJ& cat, double share) { showRecovery(side, cat, share); });
    stepField();
}

void CatapultDuel::burst(int side, const std::shared_ptr<DisplayObject>& at, const char* picture, double power)
{
    // Without the picture in the art there is simply no burst.
    if (auto art = image(picture))
        kit::particleManager::getInstance().showParticles(
            *catapultLayer(), at, art,
            {.power = power, .side = side, .fast = true, .sided = false, .spin = true, .endless = false, .speed = 0.5});
}

void CatapultDuel::react(int happy)
{
    // The qualifier is needed: this class's own react(int) hides the base's two-argument one.
    GameXXX::react(vPuppet[happy], true);
    GameXXX::react(vPuppet[1 - happy], false);
}

// The computer --------------------------------------------------------------------------------

void CatapultDuel::onFrameIA(double)
{
    if (!vSide[1].vSPuppet) return;
    const int64_t t = now();
    // While the catapult cannot be taken the timer is left alone, so an overdue decision comes on
    // the first frame in which it can.
    if (t < vIAWaitTimer || !vSide[1].canTake()) return;
    // Set before the mark is asked for, so a decision that finds no mark still costs a full wait.
    // The draws of iaChance follow a fixed order (wait, mark, odds, aim, pull); moving one changes
    // the computer's play for the same draws.
    vIAWaitTimer = t + vIAWait + std::lround(iaChance() * vIAWaitRandom);
    const auto mark = iaMark();
    if (!mark) return;

    Vec2 target = *mark;
    const spriteOBJ& own = *vSide[0].vSPuppet;
    // The draw comes before the test of vActive, so it is used up even when side 0's catapult is
    // knocked out. A draw below 0.125 gives 0 and picks the catapult.
    if (int(iaChance() * kIACatapultOdds) == 0 && own.vActive) target = {own.vX, own.vY};
    const spriteOBJ& cat = *vSide[1].vSPuppet;
    const Vec2 from{cat.vX, cat.vY};
    // The angle points from the target to the catapult, because the pull goes away from what is
    // aimed at. From (305, 240) with a target at (305, 720) it is -90 degrees, and a pull of 100
    // ends at (305, 140).
    double a = std::atan2(from.y - target.y, from.x - target.x);
    const double d = std::hypot(target.x - from.x, target.y - from.y);
    double pull = CatapultSide::iaPull(d, vSizes.entry(vSide[1].vRockSize));
    // A draw of 0.75 gives half the error: 7.5 degrees at level 1, turned into radians for the
    // cosine and sine below.
    a += (iaChance() * 2 - 1) * vIAAimError / kDegrees;
    pull += (iaChance() * 2 - 1) * vIAPullError;
    iaFullDrag(from, {from.x + pull * std::cos(a), from.y + pull * std::sin(a)}, vIADragSeconds);
}

// The end -------------------------------------------------------------------------------------

void CatapultDuel::onEndGame(int winner)
{
    if (winner == 0 && vPerfect) submitAchieve();
}

// The values go in by a fixed order, with the game's own for a side right after that side's.
// Hashes can be compared only between runs that add the same values in the same order.
void CatapultDuel::addDuelState(StateHash& hash, const std::function<void(size_t)>& sideState) const
{
    for (int v : vSizes.vRockSizeList) hash.add(v);
    hash.add(vPerfect, vIAWaitTimer);
    for (size_t s = 0; s < 2; ++s) {
        vSide[s].addHashState(hash);
        hash.add(vHelp[s]);
        sideState(s);
    }
}

} // namespace vyra
