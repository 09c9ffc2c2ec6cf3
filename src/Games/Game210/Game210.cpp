/*
 * Runs a hurdle race shown twice, once in each player's view, with the second view turned by 180
 * degrees. Quick taps raise speedX, a held finger jumps, and runSide eases the real speed toward
 * speedX and scrolls the view by it. Distance is not stored but read back from the view's x, and
 * it places the runners, gives the score and decides when scenery moves on. Each view has one
 * hurdle clip that is used again for every hurdle, while vWallList remembers by index which
 * hurdles are down, for both runners together. Each runner is drawn in both views, so its frames,
 * dust and face are set in pairs.
 */
#include "Games/Game210/Game210.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/ArtTable.hpp"
#include "Games/Field.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(210, vyra::game210::Game210, {.variant = 1, .iaEval = 4, .statId = "ZaruvUdorir", .version = "0.1.0"});

namespace vyra::game210 {

namespace {
constexpr double kPisteWidth = 610;
/// How far a hurdle or a part must lie behind the view's runner before it moves on.
constexpr double kBehind = 122;
/// The knock zone lies strictly between these distances before the hurdle's x.
constexpr double kKnockFar = 77, kKnockNear = 45;
/// The computer jumps inside a window before this distance from the hurdle.
constexpr double kIAJumpPoint = 61;
/// Lead, in whole units, from which the faces change.
constexpr int kLeadGap = 32;

// Halves go up for negative values too: 2.5 gives 3 and -2.5 gives -2, where std::round would give
// -3.
int roundHalfUp(double v) { return int(std::floor(v + 0.5)); }

kit::ParticleOptions dust(int waitFrames)
{
    // Both x speeds are negative, so the dust flies back from a runner who moves toward larger x.
    return {.perFrame = 1, .waitFrames = waitFrames, .total = -1, .lifeFrames = 45, .scaleTime = 0.5,
            .randomFrames = true, .scale = 1, .scaleRandom = 0.5, .gravity = 0.1, .speedXMax = -1,
            .speedXMin = -4, .speedYMax = -3, .speedYMin = -5, .damp = 0.98, .blend = "normal",
            .rotation = false, .randomSpeed = false};
}

kit::ParticleOptions burst(int count)
{
    // The count per frame equals the total, so the whole burst leaves at once, and the symmetric
    // speeds spread it to all sides.
    return {.perFrame = count, .waitFrames = 0, .total = count, .lifeFrames = 45, .scaleTime = 0.5,
            .randomFrames = true, .scale = 1, .scaleRandom = 0.5, .gravity = 0, .speedXMax = 4,
            .speedXMin = -4, .speedYMax = 2, .speedYMin = -2, .damp = 0.98, .blend = "normal",
            .rotation = false, .randomSpeed = false};
}
} // namespace

// Set-up --------------------------------------------------------------------------------------

void Game210::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // The score is the distance run in whole units, so reaching kFinish is the same as reaching
    // the target.
    vInterface->setScoreMax(kFinish, kFinish);
    vVariant = 1;

    vRunner = {};
    // Holds the entry for hurdle 0. The list must stay longer than either runner's hurdle index;
    // nextWall makes it grow.
    vWallList.assign(1, Wall{});
    vFirstPuppet = 0;
    vJumpInGame = false;
    vKnocks = vClears = 0;

    // Tap rhythm in milliseconds: a gap of up to 100 counts as perfect, and one of 100 + 400 = 500
    // or more as worth nothing. Half of vTimerMax, 200, is also the pause after which a runner
    // starts to slow down.
    vTimerMin = 100;
    vTimerMax = 400;
    // A finger held longer than this many milliseconds is a jump instead of a running tap.
    vTimerTouchMin = 150;
    vJumpSpeedMin = 1;
    vDamp = 0.9;
    // The distance from one hurdle to the next, by which the single hurdle clip is moved on.
    vScrollWidth = 976;

    for (int player = 0; player < 2; ++player)
        for (int copy = 0; copy < 2; ++copy) {
            // Two puppets per player, because a display object has one parent and each runner
            // stands in both views.
            auto icon = ModeLink::get().puppet(player, MyPuppet::ANIM_ICON);
            if (icon) {
                icon->setScale(kIconScale);
                // The runner has running legs of its own: the puppet's standing ones go.
                if (icon->vPuppet)
                    for (const char* leg : {"mcLegL", "mcLegR"})
                        if (auto part = icon->vPuppet->part(leg)) part->setVisible(false);
            }
            vIcons[player][size_t(copy)] = icon;
        }

    // The computer: a fixed rhythm per level, its first tap early in the race.
    vIAWaitTimer = roundHalfUp(200 + iaChance() * 200);
    const int level = iaLevel();
    // Milliseconds between two decisions, each of which ends in a tap. Without a handicap a steady
    // 190 gives a factor of 1 - 90 / 400 = 0.775 in onEventUp, and 160 gives 0.85, so higher
    // levels run faster.
    vIAWait = level <= 1 ? 190 : level == 2 ? 175 : 160;
    vIAWaitRandom = 0;
    iaSetPrecision(0.25);
    iaSetSpeed(0.5);

    // The track is cut 614 wide but laid in steps of 610, so neighbouring strips overlap and leave
    // no gap at the seam.
    convertArt({{"bg_piste", "G210_piste", Opaque, {.limitRect = Rect{-2, 0, 614, 480}}},
                {"bg", "G210_BG", Transparent, {.margin = 30, .puppet = true}},
                {"puppet1", "G210_puppet_1", Transparent, {.puppet = true}},
                {"puppet2", "g210_puppet_2", Transparent, {.puppet = true}},
                {"particle_run", "G210_particle_run", Transparent, {.margin = 8}}},
               [this] { initGameGrafDone(); });
}

void Game210::initGameGrafDone()
{
    for (int side = 0; side < 2; ++side) {
        auto v = kit::bitmapClip::create(image("bg"), "stop", false);
        vView[side] = v;
        // The view's origin is its lower left corner and its content lies at negative y. Turned by
        // 180 degrees at the opposite corner, the same layout faces the other player.
        if (side == 0) v->setPosition(0, field::kHeight);
        else {
            v->setPosition(field::kWidth, 0);
            v->setRotation(180);
        }
        auto piste = std::make_shared<Sprite>();
        for (int i = 0; i < 2; ++i) {
            auto strip = kit::bitmapClip::create(image("bg_piste"), "stop", false);
            strip->setPosition(i * kPisteWidth, -kHalf);
            piste->addChild(strip);
        }
        // Goes to the bottom so that the track lies behind the hurdle and the runners.
        v->addChildAt(piste, 0);
        vPiste[side] = piste;
        if (auto hurdle = v->part("mcWall")) hurdle->gotoAndStop(1);
        // These two parts are only markers: their positions are read below, so they are hidden,
        // not removed.
        for (const char* spot : {"mcPuppet1", "mcPuppet2"})
            if (auto p = v->part(spot)) p->setVisible(false);
        vGame->addChild(v);
    }
    // Both sides use the values from view 0, as the two views come from the same drawing.
    if (auto p = vView[0]->part("mcPuppet1")) vPuppetX1 = p->x();
    if (auto p = vView[0]->part("mcPuppet2")) vPuppetX2 = p->x();

    // Far lane first, the near lane above it.
    auto place = [this](int player, bool copy, int viewSide) {
        // A copy belongs in the opponent's view, on the second marker. The callers must pass a
        // viewSide that fits, because runner() and the particle code work out the view from the
        // copy flag alone.
        auto r = kit::bitmapClip::create(image(player == 0 ? "puppet1" : "puppet2"), "stop", false);
        const char* spot = copy ? "mcPuppet2" : "mcPuppet1";
        if (auto p = vView[viewSide]->part(spot)) r->setPosition(p->x(), p->y());
        r->gotoAndStop(1);
        // Drawn small enough that the far lane's runner shows its head and shoulders above
        // the near one's when the two run side by side.
        r->setScale(kRunnerScale);
        // Hidden but still needed: the dust emitters of onStartGame follow this part.
        if (auto shadow = r->part("mcShadow")) shadow->setVisible(false);
        if (auto& icon = vIcons[player][copy ? 1 : 0])
            if (auto holder = r->part("mcPuppet")) {
                holder->addChild(icon);
                if (player == 1 && iaLevel() > 0) icon->setY(iaLevel() == 1 ? 28 : iaLevel() == 2 ? 14 : 0);
            }
        vView[viewSide]->addChild(r);
        return r;
    };
    vRunner[1].puppetCopy = place(1, true, 0);
    vRunner[0].puppet = place(0, false, 0);
    vRunner[0].puppetCopy = place(0, true, 1);
    vRunner[1].puppet = place(1, false, 1);
    onGameReady();
}

void Game210::showHandHelp()
{
    vHandRestart = 0.25;
    auto jitter = [] { return chance() * 20 - 10; };
    if (sideNeedHelp(0)) vInterface->handShortTap(0, {510 + jitter(), 860 + jitter()});
    if (sideNeedHelp(1)) vInterface->handShortTap(1, {100 + jitter(), 100 + jitter()});
}

void Game210::onStartGame()
{
    // Returns null when the runner, its layer or the art is missing; dustEmission and dropDust
    // skip such entries.
    auto emitter = [this](int side, bool copy) -> std::shared_ptr<kit::particles> {
        const auto& r = runner(side, copy);
        const auto& v = vView[copy ? 1 - side : side];
        auto layer = v ? v->part("mcParticles") : nullptr;
        auto art = image("particle_run");
        if (!r || !layer || !art) return nullptr;
        auto e = kit::particleManager::getInstance().startParticles(
            *layer, std::shared_ptr<DisplayObject>(r->part("mcShadow")), art, dust(copy ? 15 : 10));
        // No dust until the first tap sets an amount.
        if (e) e->vNBByFrames = 0;
        return e;
    };
    for (int side = 0; side < 2; ++side) {
        vRunner[side].particles = emitter(side, false);
        vRunner[side].particlesCopy = emitter(side, true);
    }
    startGame();
}

// Geometry --------------------------------------------------------------------------------------

double Game210::distance(int side) const
{
    const auto& v = vView[side];
    if (!v) return 0;
    // View 0 moves left from 0 and view 1 moves right from field::kWidth, and both give a distance
    // that grows from 0: x = -200 and x = field::kWidth + 200 both mean 200.
    return side == 0 ? -v->x() : v->x() - field::kWidth;
}

double Game210::runnerX(int side) const { return vPuppetX1 + distance(side); }

std::shared_ptr<kit::bitmapClip> Game210::wall(int side) const
{
    const auto& v = vView[side];
    return v ? v->part("mcWall") : nullptr;
}

std::shared_ptr<kit::bitmapClip> Game210::twinWall(int side) const
{
    // The other view's clip shows this hurdle just while both runners have the same index.
    // Otherwise the result is null, and nextWall draws the fallen state from vWallList when the
    // slower runner gets there.
    return wallIndex(1 - side) == wallIndex(side) ? wall(1 - side) : nullptr;
}

const std::shared_ptr<kit::bitmapClip>& Game210::runner(int side, bool copy) const
{
    const Runner& r = vRunner[side];
    return copy ? r.puppetCopy : r.puppet;
}

// Taps ------------------------------------------------------------------------------------------

void Game210::onEventDown(const MyTouch& touch)
{
    const int side = touch.y > kHalf ? 0 : 1;
    // The time and the finger together mark a hold, which runSide checks in every frame; -1 means
    // no finger.
    timerTouch(side) = vInterface->getTimerPlayed();
    touchID(side) = touch.id;
}

void Game210::onEventUp(const MyTouch& touch)
{
    sfxTap();
    const int side = touch.y > kHalf ? 0 : 1;
    const int now = vInterface->getTimerPlayed();
    // Speed comes from the gap between releases. A gap of 300 ms gives 300 - 100 = 200, thus a
    // factor of 1 - 200 / 400 = 0.5.
    const double interval = std::clamp(double(now - timer(side) - vTimerMin), 0.0, double(vTimerMax));
    // Each handicap level adds a fifth, so the factor can pass 1 and the speed aimed at can lie
    // above speedXMax.
    const double f = (1 - interval / vTimerMax) * (1 + 0.2 * getHandicap(side));
    const double lo = vRunner[side].speedXMin;
    const double hi = vRunner[side].speedXMax;
    // A tap closes 5% of the distance to the speed its rhythm deserves. This can also slow the
    // runner down, when the rhythm is worth less than the present speed.
    speedX(side) += (f * (hi - lo) + lo - speedX(side)) * 0.05;
    timer(side) = now;
    // Up to 2 particles without a handicap: a factor of 0.5 gives 1, and 0.775 gives 2. In the air
    // the feet raise none.
    if (!jumping(side)) dustEmission(side, roundHalfUp(f * 2));
    touchID(side) = -1;
    timerTouch(side) = 0;
}

void Game210::dustEmission(int side, int perEmission)
{
    const Runner& r = vRunner[side];
    for (const auto* e : {&r.particles, &r.particlesCopy})
        if (*e) (*e)->vNBByFrames = perEmission;
}

// The race ----------------------------------------------------------------------------------------

void Game210::onFrame(double)
{
    if (!isRunning() || !vView[0] || !vView[1]) return;
    runSide(0);
    runSide(1);

    const int d0 = int(distance(0));
    const int d1 = int(distance(1));
    vInterface->setScore(d0, d1);
    // A gap of 32 or less counts as level, so the faces do not flicker while the runners are
    // close: 33 ahead makes a leader, 32 does not.
    const int lead = d0 - d1 > kLeadGap ? 1 : d1 - d0 > kLeadGap ? 2 : 0;
    if (lead != vFirstPuppet) setFaces(lead);
    for (int side = 0; side < 2; ++side)
        if (speedX(side) <= 1) dustEmission(side, 0);
}

void Game210::runSide(int side)
{
    const int now = vInterface->getTimerPlayed();
    const auto& v = vView[side];
    auto hurdle = wall(side);

    // Covers a tenth of the difference per frame, so taps and knocks change the movement
    // gradually.
    realSpeedX(side) += (speedX(side) - realSpeedX(side)) * 0.1;
    // Slowing down is suspended in the air, where a player cannot be expected to tap.
    if (!jumping(side) && now - timer(side) >= vTimerMax / 2) speedX(side) *= vDamp;
    if (!jumping(side) && touchID(side) != -1 && speedX(side) >= vJumpSpeedMin &&
        now - timerTouch(side) > vTimerTouchMin) {
        jump(side);
        if (side == 0) vJumpInGame = true;
        dustEmission(side, 0);
        // Forgetting the finger makes one hold give one jump; otherwise the next would start on
        // landing.
        touchID(side) = -1;
        timerTouch(side) = 0;
    }

    // The view scrolls; the runner keeps its spot on the screen.
    v->setX(v->x() + (side == 0 ? -realSpeedX(side) : realSpeedX(side)));
    // Has to be read after the scroll, as everything below places things by the new distance.
    const double d = distance(side);
    const double x = vPuppetX1 + d;
    runner(side, false)->setX(x);
    // The copy stands in the opponent's view but moves by this runner's distance. At 300 against
    // 200 it appears 100 units ahead of its marker's place on the opponent's screen.
    runner(side, true)->setX(vPuppetX2 + d);

    // The clip jumps to the next hurdle's place once it is out of sight behind the runner. This
    // comes before the index is read below, so clip and index mean the same hurdle in the tests
    // that follow.
    if (hurdle && d > hurdle->x() + kBehind) {
        hurdle->setX(hurdle->x() + vScrollWidth);
        nextWall(side);
    }
    // This one stands at the start, is passed once and does not come back.
    if (auto start = v->part("mcWall2"); start && start->visible() && d > start->x() + kBehind) start->setVisible(false);
    // Both strips move together by one strip's width. As they look the same, the second takes the
    // first one's place unnoticed.
    if (auto& piste = vPiste[side]; piste && d > piste->x() + kPisteWidth) piste->setX(piste->x() + kPisteWidth);

    // A runner on the ground in front of a standing hurdle knocks it. A hurdle already flat
    // (still falling after the other runner cleared it) is no longer in the way.
    const size_t index = size_t(wallIndex(side));
    if (hurdle && !jumping(side) && x > hurdle->x() - kKnockFar && x < hurdle->x() - kKnockNear &&
        hurdle->currentFrame() < kKnockFrames && !vWallList[index].vFall) {
        sfxBad();
        ++vKnocks;
        // One flag serves both runners, so the hurdle can be neither knocked twice nor knocked by
        // the one who comes later.
        vWallList[index].vFall = true;
        hurdle->gotoAndStop("fall_end");
        if (auto twin = twinWall(side)) twin->gotoAndStop("fall_end");
        // Cuts the speed aimed at; the real speed follows over the next frames through the easing
        // above.
        speedX(side) *= 0.25;
    }

    // Animation.
    const bool wasInAir = jumping(side);
    double& pos = frameX(side);
    if (!jumping(side)) {
        pos += realSpeedX(side) * 0.5;
        // Carries the overshoot into the next cycle, so the stride stays even at speed.
        if (pos > kRunLast) pos = kRunFirst + (pos - kRunLast);
        runner(side, false)->gotoAndStop(roundHalfUp(pos));
        runner(side, true)->gotoAndStop(roundHalfUp(pos));
    } else {
        runner(side, false)->gotoAndStop(roundHalfUp(pos));
        runner(side, true)->gotoAndStop(roundHalfUp(pos));
        // A jump advances one frame per game frame whatever the speed, so its duration is fixed
        // and a faster runner flies further.
        pos += 1;
        if (pos >= kJumpLast) {
            jumping(side) = false;
            pos = kRunFirst;
        }
    }
    // wasInAir was taken before the landing above, so a jump that ends in this very frame still
    // counts. Frame 1 is the standing hurdle; playing the fall leaves it, which keeps the clear
    // from counting twice.
    if (wasInAir && hurdle && hurdle->currentFrame() == 1 && x > hurdle->x() - kKnockNear) {
        sfxGood();
        ++vClears;
        vWallList[index].vFall = true;
        hurdle->gotoAndPlay("fall,fall_end,stop");
        if (auto twin = twinWall(side)) twin->gotoAndPlay("fall,fall_end,stop");
    }
}

void Game210::nextWall(int side)
{
    int& index = wallIndex(side);
    // The list grows before the lookup below, so the index is valid there and in later frames,
    // whichever runner is ahead.
    ++index;
    while (vWallList.size() <= size_t(index)) vWallList.push_back(Wall{});
    auto hurdle = wall(side);
    if (!hurdle) return;
    // Hurdles have the indices 0 to kHurdles - 1; from kHurdles on the same clip shows the line
    // instead.
    if (index >= kHurdles) hurdle->gotoAndStop("line");
    else if (vWallList[size_t(index)].vFall) hurdle->gotoAndStop("fall_end");
    else hurdle->gotoAndStop(1);
}

void Game210::jump(int side)
{
    jumping(side) = true;
    sfxPlay("g210_sfr_jump");
    // runSide shows this frame and counts up from it; called from there, the jump is visible in
    // the same frame.
    frameX(side) = kJumpFirst;
    jumpBurst(side);
}

void Game210::jumpBurst(int side)
{
    auto art = image("particle_run");
    if (!art) return;
    for (int copy = 0; copy < 2; ++copy) {
        const auto& r = runner(side, copy != 0);
        const auto& v = vView[copy ? 1 - side : side];
        auto layer = v ? v->part("mcParticles") : nullptr;
        if (!r || !layer) continue;
        // The far lane's copy gets half the particles of the near runner.
        const int count = copy ? 8 : 16;
        kit::particleManager::getInstance().startParticles(*layer, Rect{r->x() - 32, r->y() - 4, 64, 8}, art,
                                                           burst(count));
    }
}

void Game210::setFaces(int lead)
{
    vFirstPuppet = lead;
    // lead is 0 for no leader, 1 for side 0 and 2 for side 1, one more than the side number.
    const int f0 = lead == 0 ? MyPuppet::FACE_NORMAL : lead == 1 ? MyPuppet::FACE_HAPPY : MyPuppet::FACE_SAD;
    const int f1 = lead == 0 ? MyPuppet::FACE_NORMAL : lead == 1 ? MyPuppet::FACE_SAD : MyPuppet::FACE_HAPPY;
    for (int copy = 0; copy < 2; ++copy) {
        if (const auto& p = vIcons[0][size_t(copy)]) p->changeFace(f0);
        if (const auto& p = vIcons[1][size_t(copy)]) p->changeFace(f1);
    }
}

// The computer ----------------------------------------------------------------------------------

void Game210::onFrameIA(double)
{
    const int now = vInterface->getTimerPlayed();
    if (now < vIAWaitTimer) return;
    // The next decision is timed from now, not from the planned moment, so a late frame does not
    // cause a burst of taps.
    vIAWaitTimer = now + int(vIAWait);
    auto hurdle = wall(1);
    const size_t index = size_t(wallIndex(1));
    const double x = runnerX(1);
    // A hurdle that already lies flat needs no jump, so the computer just keeps running.
    if (hurdle && vWallList[index].vFall && hurdle->currentFrame() == kFallenFrame) {
        iaDoTap(100, 100, 0.1);
        return;
    }
    const double point = hurdle ? hurdle->x() - kIAJumpPoint : 0;
    // The window widens with the level, so a decision falls into it more easily. For a hurdle at x
    // = 1000 the jump starts below 939 and above 908.5 at level 1, or above 847.5 at level 3.
    const double window = kIAJumpPoint * (1 + 0.5 * iaLevel());
    if (hurdle && !jumping(1) && x < point && x > (hurdle->x() - window) && wallIndex(1) < kHurdles) {
        iaDoTap(100, 100, 0.5);
        // Starts the jump directly, without the hold time and minimum speed that runSide asks of a
        // finger.
        jump(1);
        return;
    }
    iaDoTap(100, 100, 0.1);
}

// Pause and end -----------------------------------------------------------------------------------

void Game210::onPauseGame() { kit::particleManager::getInstance().pause(); }

void Game210::onResumeGame() { kit::particleManager::getInstance().resume(); }

void Game210::dropDust()
{
    // Clearing the handles as well lets dustEmission and a second call pass over them.
    for (auto& r : vRunner)
        for (auto* e : {&r.particles, &r.particlesCopy}) {
            if (*e) {
                (*e)->stopParticles(true);
                (*e)->destroy();
                (*e)->removeFromParent();
            }
            e->reset();
        }
}

void Game210::onEndGame(int winner)
{
    tweens().killTweensOf(this);
    dropDust();
    // vJumpInGame is set by side 0's jumps alone, so the computer's or the opponent's do not spoil
    // this.
    if (winner == 0 && !vJumpInGame) submitAchieve();
}

void Game210::addHashState(StateHash& hash) const
{
    for (const Runner& r : vRunner) {
        hash.add(r.speedX, r.realSpeedX, r.frameX);
        hash.add(r.timer, r.timerTouch, r.touchID, r.nextWallIndex);
        hash.add(r.jump);
    }
    hash.add(vFirstPuppet, vIAWaitTimer);
    hash.add(vJumpInGame);
    // Adds one flag per hurdle reached so far, so the number of values grows with the runner in
    // front.
    for (const auto& w : vWallList) hash.add(w.vFall);
}

void Game210::onDestroy()
{
    // A pause holds every burst of the application still (onPauseGame): one left from its
    // curtain must not leave them so.
    kit::particleManager::getInstance().resume();
}

} // namespace vyra::game210
