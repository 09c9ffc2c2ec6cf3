/*
 * Runs a two-player fishing match in which each side's rod moves through string phases held in
 * vRodPhase. A press turns "rotate" into "launch", the release turns that into "stop", and a press
 * in "stop" reels in through take(). Touches change the phase at once, while onFrame moves the
 * fish, then lets each angler update its rod and return the phase for the next frame, then tops up
 * the pond. The computer plays side 1 through simulated drags and taps, reading the same phases.
 * Set-up ends in initGameGrafDone, so touches and frames do nothing until the anglers exist.
 */
#include "Games/Game213/Game213.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Games/Common/Angles.hpp"
#include "Games/Common/ArtTable.hpp"
#include "Games/Common/ScoreLabel.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(213, vyra::game213::Game213, {.variant = 1, .iaEval = 4, .statId = "Rure'v Ozevu", .version = "0.1.0"});

namespace vyra::game213 {

namespace {
// Touches with y above this value belong to side 0 at the bottom; a touch exactly on the line
// counts for side 1.
constexpr double kMid = field::kHeight / 2;
// The anglers' rod pivots stand on their banks, this far from the field's edges.
constexpr double kBankY = 48;
// The shadow of a fish lies this far below and right of it.
constexpr double kShadowOffset = 24;
// The labels of a take stand in a ring of this radius round the hook.
constexpr double kLabelRing = 32;
// The computer: its first look after kIAFirstWait to twice that, then waits by level.
constexpr double kIAFirstWait = 200;
// Milliseconds of played time. The wait drawn in onFrameIA is this plus a random share of it, so
// level 1 waits between 2000 and 4000.
constexpr double kIAWaitEasy = 2000;
constexpr double kIAWaitMedium = 1500;
constexpr double kIAWaitHard = 1000;
// Where its target must be, how far it leads the fish by level, and how close its cast ends.
constexpr double kIAMinX = 10;
// The x range holds for the fish when it is picked and again for the aim point ahead of it.
constexpr double kIAMaxX = 600;
constexpr double kIALeadEasy = 200;
constexpr double kIALeadMedium = 100;
constexpr double kIAAheadSmall = 100;
constexpr double kIAAheadLarge = 200;
// Degrees allowed on either side: for an aim at -90 the press may start anywhere from -94 to -86.
// The same slack widens the sweep's limits when a target is judged.
constexpr double kIAAngleSlack = 4;
constexpr double kIADistSlack = 10;
// Used twice: the aim point lies this much further down than the fish, and a target counts as
// missed once it has swum this far beyond the hook.
constexpr double kIAPast = 64;
// A catch of this many fish at once earns the achievement.
constexpr int kAchieveFish = 7;
} // namespace

// Played time in milliseconds, or 0 while there is no interface.
int64_t Game213::now() const { return vInterface ? vInterface->getTimerPlayed() : 0; }

// Set-up --------------------------------------------------------------------------------------

void Game213::initGame()
{
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(kTarget, kTarget);
    vNBFishAchiev = 0;
    for (int side = 0; side < 2; ++side) {
        auto& p = vPuppet[side];
        p = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
        if (p) p->setScale(kPuppetScale);
    }
    vIAWaitTimer = int64_t(kIAFirstWait) + std::lround(chance() * kIAFirstWait);
    iaSetPrecision(0.25);
    // The computer waits vIAWait plus up to as much again between its looks at a floating hook.
    switch (iaLevel()) {
    case 1: vIAWait = kIAWaitEasy; break;
    case 2: vIAWait = kIAWaitMedium; break;
    default: vIAWait = kIAWaitHard; break;
    }
    vTargetFish.reset();
    vCustomDrag.reset();
    vLastDist = -1;
    vHandHelp = {true, true};
    // The puppets and counters above must be set before this call, because its callback builds the
    // anglers from vPuppet and then reports the game ready.
    convertArt(
        {
            {"game_bg", "G213_BG", Opaque, {.limitRect = Rect{0, 0, field::kWidth, field::kHeight}}},
            {"ground", "G213_BG2"},
            {"puppet_fisher", "G213_puppet_fisher", Transparent, {.margin = 32, .puppet = true}},
            {"fishA", "G213_fishA", Transparent, {.margin = 32, .puppet = true}},
            {"fishB", "G213_fishB", Transparent, {.margin = 32, .puppet = true}},
            {"fishA_shadow", "G213_fishA_shadow", Transparent, {.scale = 0.5, .margin = 32}},
            {"fishB_shadow", "G213_fishB_shadow", Transparent, {.scale = 0.5, .margin = 32}},
            {"particle_win", "G213_particle_win", Transparent, {.margin = 32}},
            scoreLabelRow("infoscore1", "+1", 3),
            scoreLabelRow("infoscore2", "+2", 3),
        },
        [this] { initGameGrafDone(); });
}

void Game213::initGameGrafDone()
{
    // The order of adding is the drawing order: pond, water, banks, anglers. Fish and shadows
    // become children of vBCBG, so they stay beneath the water and the banks however late they are
    // added.
    vBCBG = kit::bitmapClip::create(image("game_bg"), "stop", false);
    vGame->addChild(vBCBG);
    vBCWater = Runtime::get().library().create("G213_water");
    if (vBCWater) vGame->addChild(vBCWater);
    for (int s = 0; s < 2; ++s) {
        auto bank = kit::bitmapClip::create(image("ground"), "stop", false);
        bank->setPosition(field::kWidth / 2, s == 0 ? field::kHeight : 0);
        bank->setRotation(s == 0 ? 0 : 180);
        vGame->addChild(bank);
    }
    for (size_t s = 0; s < 2; ++s) {
        auto clip = kit::bitmapClip::create(image("puppet_fisher"), "stop", false);
        if (vPuppet[s]) clip->addChildAt(vPuppet[s], 0);
        auto a = fisherPuppet::create(field::kWidth / 2, s == 0 ? field::kHeight - kBankY : kBankY, s == 0 ? 0 : 180,
                                      clip, getHandicap(int(s)));
        // Each side's float wears its own colours.
        if (auto h = a->hookClip())
            if (auto f = h->part("mcFloat")) f->gotoAndStop(int(s) + 1);
        vGame->addChild(a);
        vFisherArt[s] = clip;
        vAngler[s] = a;
    }
    vRodPhase = {"rotate", "rotate"};
    vFishList.clear();
    vShadowList.clear();
    // The first fish are added with their clips stopped; onStartGame sets them swimming.
    for (int i = 0; i < vNBFish; ++i) addFish(false);
    onGameReady();
}

void Game213::addFish(bool swimming)
{
    // Type 0 uses the fishB art and is worth 2 points, type 1 uses fishA and is worth 1; take()
    // picks its labels by the same rule.
    const int type = chance() < 0.5 ? 0 : 1;
    const std::string key = type == 0 ? "fishB" : "fishA";
    auto clip = kit::bitmapClip::create(image(key), "stop", false);
    auto shadow = kit::bitmapClip::create(image(key + "_shadow"), "stop", false);
    if (swimming) clip->gotoAndPlay(std::string("swim,swim_end,loop"));
    auto f = fish::create(clip, type);
    shadow->setPosition(f->vX + kShadowOffset, f->vY + kShadowOffset);
    shadow->setRotation(f->vAngle);
    // The shadow goes in before its fish so that it is drawn under it.
    vBCBG->addChild(shadow);
    vBCBG->addChild(f);
    // vFishList and vShadowList run in parallel: index i in one belongs to index i in the other.
    // onFrame and removeFishAt rely on this, so both must grow and shrink together.
    vFishList.push_back(f);
    vShadowList.push_back(shadow);
}

int Game213::freeFish() const
{
    return int(std::count_if(vFishList.begin(), vFishList.end(), [](const auto& f) { return f->isFree(); }));
}

// The minimum falls as the match goes on: 5 at 9999 ms, 4 from 10000 ms, 3 from 20000 ms. onFrame
// adds fish until it is met, which requires a newly added fish to count as free.
int Game213::minFreeFish(int64_t playedMs) { return playedMs < 10000 ? 5 : playedMs < 20000 ? 4 : 3; }

void Game213::showHandHelp()
{
    // Each call flips vHandHelp for the sides it shows, so a side sees the long tap for casting
    // first and the short tap for reeling in next.
    vHandRestart = 2;
    for (int s = 0; s < 2; ++s) {
        if (s == 1 && !sideNeedHelp(1)) continue;
        const Vec2 at = s == 0 ? Vec2{510, 860} : Vec2{100, 100};
        if (vHandHelp[s])
            vInterface->handLongTap(s, at, 1);
        else
            vInterface->handShortTap(s, at);
        vHandHelp[s] = !vHandHelp[s];
    }
}

void Game213::onStartGame()
{
    for (auto& p : vPuppet)
        if (p) p->animIdle();
    for (auto& f : vFishList)
        if (f->vBitmapClip) f->vBitmapClip->gotoAndPlay(std::string("swim,swim_end,loop"));
    startGame();
}

// Touches -------------------------------------------------------------------------------------

void Game213::onEventDown(const MyTouch& touch) { press(touch.y > kMid ? 0 : 1); }

void Game213::onEventUp(const MyTouch& touch) { release(touch.y > kMid ? 0 : 1); }

void Game213::press(int side)
{
    if (!isRunning() || !vAngler[0]) return;
    // A reference into vRodPhase, so assigning to it changes the side's phase directly. A press in
    // any phase other than the two tested here has no effect.
    std::string& phase = phaseOf(side);
    if (phase == "rotate") {
        phase = "launch";
        sfxSwipe();
    } else if (phase == "stop") {
        take(side);
    }
}

void Game213::release(int side)
{
    if (!isRunning() || !vAngler[0]) return;
    std::string& phase = phaseOf(side);
    // The release that follows a reeling-in press also arrives here; it finds a phase other than
    // "launch" and is ignored.
    if (phase != "launch") return;
    phase = "stop";
    if (auto h = angler(side).hookClip()) h->gotoAndPlay(std::string("launch"));
}

void Game213::take(int side)
{
    fisherPuppet& a = angler(side);
    std::string& phase = phaseOf(side);
    // takeFish() returns the next phase, and "rotate" means that nothing was caught: the rod
    // sweeps again at once and no score is given.
    phase = a.takeFish();
    if (phase == "rotate") {
        sfxBad(0.5);
        return;
    }
    const int p = a.vScore;
    const int n = int(a.vFishList.size());
    // The best single catch of side 0 is noted before the points are added, so it is already up to
    // date if those points finish the match and onEndGame reads it.
    if (side == 0) vNBFishAchiev = std::max(vNBFishAchiev, n);
    sfxGood();
    vInterface->addScoreSide(side, p);
    if (const auto& m = vPuppet[side]) m->animGood();
    const Vec2 tip = a.hookTipPos();
    if (auto picture = image("particle_win"))
        kit::particleManager::getInstance().showParticles(
            *vGame, Point{tip.x, tip.y}, picture,
            {.power = 0.1 + 0.05 * p, .side = side, .fast = true, .sided = true, .spin = true, .endless = false, .speed = 1});
    // The points are already copied to p. The angler's own fish list must stay until the loop
    // below has used it.
    a.vScore = 0;
    const Vec2 h = a.hookPos();
    for (int i = 0; i < n; ++i) {
        const auto& f = a.vFishList[size_t(i)];
        // Spreads the labels evenly round the hook: four fish give 0, 90, 180 and 270 degrees, and
        // a single fish puts its label 32 units to the right.
        const double t = 2 * std::numbers::pi * i / n;
        showScoreLabel(*this, f->vType == 1 ? "infoscore1" : "infoscore2",
                       {h.x + kLabelRing * std::cos(t), h.y + kLabelRing * std::sin(t)}, side == 0 ? 0 : 180);
        // Finds the same fish object in the pond's list and removes it with its shadow. The
        // angler's list still holds the fish meanwhile, so f stays valid.
        for (size_t k = 0; k < vFishList.size(); ++k)
            if (vFishList[k] == f) {
                removeFishAt(k);
                break;
            }
    }
    // Comes last because the hook position and the caught fish above are read from the angler.
    a.reset();
}

// Takes the fish and its shadow off the display and erases both at the same index. Later indices
// shift down by one, so a caller must stop or adjust its loop after the call, as take() does.
void Game213::removeFishAt(size_t index)
{
    vFishList[index]->removeFromParent();
    vShadowList[index]->removeFromParent();
    vShadowList[index]->destroy();
    vFishList.erase(vFishList.begin() + std::ptrdiff_t(index));
    vShadowList.erase(vShadowList.begin() + std::ptrdiff_t(index));
}

// The frame -----------------------------------------------------------------------------------

void Game213::onFrame(double)
{
    if (isGameOver() || !vAngler[0]) return;
    if (vBCWater) {
        vBCWater->setX(vBCWater->x() - 0.25);
        // Adding a full period instead of setting 0 keeps any overshoot. At 0.25 units a frame one
        // period of 256 lasts 1024 frames.
        if (vBCWater->x() <= -kWaterPeriod) vBCWater->setX(vBCWater->x() + kWaterPeriod);
    }
    for (int s = 0; s < 2; ++s)
        if (auto h = angler(s).hookClip(); h && h->currentFrame() == 24) sfxPlay("g213_sfx_plouf");
    const int64_t t = now();
    for (size_t i = 0; i < vFishList.size(); ++i) {
        auto& f = vFishList[i];
        f->update(vAngler[0].get(), vAngler[1].get());
        if (f->biteSound) {
            // Clearing the flag here makes one bite sound once.
            f->biteSound = false;
            sfxPlay("g213_sfx_plouf");
        }
        // The offset is applied in pond coordinates, not turned with the fish, so the shadow falls
        // to the same side whichever way the fish swims.
        vShadowList[i]->setPosition(f->vX + kShadowOffset, f->vY + kShadowOffset);
        vShadowList[i]->setRotation(f->vAngle);
    }
    for (size_t s = 0; s < 2; ++s) vRodPhase[s] = vAngler[s]->update(vRodPhase[s]);
    while (freeFish() < minFreeFish(t)) addFish(true);
}

// The computer --------------------------------------------------------------------------------

void Game213::endCustomDrag()
{
    if (!vCustomDrag) return;
    // The member is cleared before the drag is ended, so a nested call finds nothing left to end.
    auto drag = vCustomDrag;
    vCustomDrag.reset();
    iaEndCustomDrag(drag);
}

// Picks the free fish with the most water still ahead of it, then works out where to cast. It sets
// the target, length and angle together, or leaves all three untouched if no usable aim is found.
void Game213::chooseTarget()
{
    std::shared_ptr<fish> best;
    double bestWay = -1;
    for (const auto& f : vFishList) {
        if (!f->isFree() || f->vX <= kIAMinX || f->vX >= kIAMaxX) continue;
        // Distance left to the edge the fish is heading for: one at x 500 swimming left has 500 to
        // go and beats one at 300 with 300.
        const double way = f->vSpeedX > 0 ? field::kWidth - f->vX : f->vX;
        if (way > bestWay) {
            bestWay = way;
            best = f;
        }
    }
    if (!best) return;
    const int level = iaLevel();
    const double lead = level == 1 ? kIALeadEasy : level == 2 ? kIALeadMedium : 0;
    // A type 1 fish at x 200 swimming right is aimed at 400 on level 2 (100 + 100 ahead) and at
    // 500 on level 1. On levels above 2 the extra lead is 0.
    const double ahead = (best->vType == 1 ? kIAAheadSmall : kIAAheadLarge) + lead;
    const double ax = best->vX + (best->vSpeedX > 0 ? ahead : -ahead);
    const double ay = best->vY + kIAPast;
    // A lead can push the aim out of range: a type 0 fish at x 400 swimming left on level 1 gives
    // 400 - 400 = 0, which is dropped.
    if (ax < kIAMinX || ax > kIAMaxX) return;
    const Vec2 p = vAngler[1]->pivot();
    const double angle = std::atan2(p.y - ay, p.x - ax) * kDegrees;
    // An angle the sweep never comes near is dropped; the next step looks for another fish.
    if (angle < fisherPuppet::kAngleStart - kIAAngleSlack || angle > fisherPuppet::kAngleEnd + kIAAngleSlack) return;
    vTargetFish = best;
    // Aims beyond the longest cast are cut to that length.
    vLaunchDist = std::min(kMaxLaunchDist, std::hypot(ax - p.x, ay - p.y));
    vLaunchAngle = angle;
}

void Game213::onFrameIA(double)
{
    if (!vAngler[1]) return;
    const int64_t t = now();
    // A held press outlives its launch only when the launch ended some other way.
    if (vCustomDrag && vRodPhase[1] != "launch") endCustomDrag();
    if (vRodPhase[1] == "rotate") {
        if (t < vIAWaitTimer) return;
        // Zero also tells the "stop" branch that the hook has just landed, so it must be cleared
        // before the next cast.
        vIAWaitTimer = 0;
        if (vTargetFish && (vTargetFish->vKilled || vTargetFish->vHooked)) vTargetFish.reset();
        if (!vTargetFish) {
            chooseTarget();
            return;
        }
        if (std::abs(vAngler[1]->vAngle - vLaunchAngle) <= kIAAngleSlack && !vCustomDrag) {
            // Forgets the length from the previous cast, so the crossing test cannot compare
            // against it.
            vLastDist = -1;
            vCustomDrag = iaStartCustomDrag(100, 100);
        }
    } else if (vRodPhase[1] == "launch") {
        if (!vCustomDrag) return;
        const Vec2 p = vAngler[1]->pivot();
        const Vec2 h = vAngler[1]->hookPos();
        const double d = std::hypot(h.x - p.x, h.y - p.y);
        const bool near = std::abs(d - vLaunchDist) <= kIADistSlack;
        // Catches a hook that jumps over the narrow window between two steps. With a wanted length
        // of 400, going from 385 to 415 is never within 10, but -15 * 15 is negative, so the press
        // is released.
        const bool crossed = vLastDist >= 0 && (vLastDist - vLaunchDist) * (d - vLaunchDist) <= 0;
        // A negative speed means the length is swinging back in; letting go then ends the press
        // even if the wanted length was not reached.
        const bool turned = vAngler[1]->vFrameSpeed < 0;
        vLastDist = d;
        if (near || crossed || turned) endCustomDrag();
    } else if (vRodPhase[1] == "stop") {
        if (t < vIAWaitTimer) return;
        // The hook first gets a wait to float in: a tap the moment it lands would reel in an
        // empty hook every time.
        const bool landed = vIAWaitTimer == 0;
        // The new wait also carries over into "rotate" after the tap, delaying the search for the
        // next fish.
        vIAWaitTimer = t + int64_t(vIAWait) + std::lround(chance() * vIAWait);
        if (landed) return;
        iaDoTap(100, 100, 0.2);
        if (vTargetFish) {
            const double hx = vAngler[1]->hookPos().x;
            // Past is judged in the swimming direction: with the hook at x 300, a fish going right
            // is given up beyond 364 and one going left below 236.
            const bool past = vTargetFish->vSpeedX > 0 ? vTargetFish->vX > hx + kIAPast : vTargetFish->vX < hx - kIAPast;
            if (vTargetFish->vHooked || vTargetFish->vKilled || past) vTargetFish.reset();
        }
    }
}

// The end -------------------------------------------------------------------------------------

void Game213::onTimeUp() {}

void Game213::onEndGame(int winner)
{
    // A press the computer still holds is let go before the pictures are stopped.
    endCustomDrag();
    for (auto& f : vFishList)
        if (f->vBitmapClip) f->vBitmapClip->stop();
    if (vBCBG) vBCBG->stop();
    if (vBCWater) vBCWater->stop();
    // Only side 0 can earn the achievement, and only by winning; the catch may have come at any
    // time in the match.
    if (winner == 0 && vNBFishAchiev >= kAchieveFish) submitAchieve();
    endPoses(vPuppet[0].get(), vPuppet[1].get(), winner);
}

// Feeds the rods' phases, the catch record, the anglers and the fish into the hash in a fixed
// order. The computer's target and timers are left out.
void Game213::addHashState(StateHash& hash) const
{
    for (const auto& phase : vRodPhase) hash.add(phase);
    hash.add(vNBFishAchiev, int(vFishList.size()));
    for (const auto& a : vAngler)
        if (a) {
            hash.add(a->vAngle, a->vFrame, int(a->vFishList.size()));
        }
    for (const auto& f : vFishList) {
        hash.add(f->vType, f->vX, f->vY, f->vHooked);
    }
}

} // namespace vyra::game213
