/*
 * Builds and runs the race on the wheel, from art conversion to the final poses. A touch goes
 * through buttonAt to onClickButton, which moves the side's portion number in vPos at once, while
 * the hamster's clip turns after it and vMoving stays set until the turn is done. Each frame
 * onFrame looks for a catch first, then turns the wheel, and takes the score from the two portion
 * numbers once both hamsters stand. The computer only aims taps at side 1's buttons and never
 * moves its hamster directly. Runs and button locks are timed in vPlayScope, so a catch, the time
 * limit and the teardown can cancel them together.
 */
#include "Games/Game202/Game202.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/ArtTable.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(202, vyra::game202::Game202, {.variant = 3, .iaEval = 6, .statId = "Rivuzideda", .version = "0.2.0"});

namespace vyra::game202 {

namespace {
// The puppet rides the hamster at half size, turned to stand upright for its own player.
constexpr double kPuppetScale = 0.5;
constexpr double kPuppetTurn = -90;
constexpr double kBurstPower = 0.25;
// The hand help taps this far toward the middle from a button row.
constexpr double kHelpLift = 100;
// The computer aims this far toward the middle from its button's centre.
constexpr double kIALift = 50;
constexpr double kLockSeconds = 1;
constexpr double kLockHandicapStep = 0.25;

// Needs random below 1: 0 gives colour 1 and 0.99 gives int(3.97) = 3, while a 1 would give a
// fourth colour that has no button.
int drawColor(const std::function<double()>& random) { return int(1 + Game202::kColors * random()); }

} // namespace

// Rules -----------------------------------------------------------------------------------

int Game202::wrap(int portion) { return ((portion % kPortions) + kPortions) % kPortions; }

// Hamsters run toward lower numbers, so the step is subtracted and then wrapped: from portion 4
// with no handicap the target is 3, from portion 0 it is wrap(-1) = 15. A handicap helps its side,
// as 2 makes each right press worth three portions.
int Game202::target(int side) const
{
    const int pos = vPos[side];
    return wrap(pos - (1 + vHandicapList[side]));
}

// Each pass stores the colour drawn in the pass before and draws the next one, with run counting
// how many equal colours end at the present portion.
Game202::ColorList Game202::getColorList(const std::function<double()>& random)
{
    ColorList list{};
    int c = drawColor(random);
    int run = 1;
    for (int i = 0; i < kPortions; ++i) {
        list[size_t(i)] = c;
        // After two equal colours the draw is repeated until it differs, so the straight list
        // holds no run of three.
        if (run == 2) {
            do c = drawColor(random);
            while (c == list[size_t(i)]);
        } else {
            c = drawColor(random);
        }
        run = c == list[size_t(i)] ? run + 1 : 1;
    }
    // Around the wheel: portion 15 meets portion 0.
    const int last = list[kPortions - 1];
    // Counts the run through portion 15 in both directions, backward from 14 and forward from 0.
    // If 14, 15 and 0 share a colour, same becomes 3 and portion 15 is drawn again.
    int same = 1;
    for (int i = kPortions - 2; i >= 0 && list[size_t(i)] == last; --i) ++same;
    for (int i = 0; i < kPortions - 1 && list[size_t(i)] == last; ++i) ++same;
    if (same > 2) {
        int fresh;
        do fresh = drawColor(random);
        while (fresh == last);
        list[kPortions - 1] = fresh;
    }
    return list;
}

int Game202::buttonAt(double x, double y)
{
    // Both edges of the middle area belong to it, so a touch at y = 200 exactly presses nothing.
    // For side 1 a left touch gives 6 - 0 = 6 and a right one 6 - 2 = 4.
    if (y >= kBand && y <= kHeight - kBand) return 0;
    const int third = x < kThirdLow ? 0 : x <= kThirdHigh ? 1 : 2;
    // Side 1's row is turned: its colour 1 lies in the right third.
    return y < kBand ? 6 - third : 1 + third;
}

int Game202::colorOf(int portion) const
{
    // The portion clip's own frame number is its colour, 1 to 3. markPortion therefore changes
    // only the inner part and leaves this frame alone. Before the clips exist the drawn list
    // answers instead.
    const auto& clip = vPortionsTab[size_t(wrap(portion))];
    return clip ? clip->currentFrame() : vColorList1[size_t(wrap(portion))];
}

// Set-up ----------------------------------------------------------------------------------

void Game202::initGame()
{
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(kTarget, kTarget);
    // Half of 16 each agrees with the starting gap: wrap(12 - 4) = 8 for side 0 and the remaining
    // 8 for side 1.
    vInterface->setScore(kPortions / 2, kPortions / 2);
    vNBTurns = 0;
    iaSetSpeed(iaLevel() == 1 ? 0.5 : iaLevel() == 2 ? 0.75 : 1);
    iaSetPrecision(0.5);
    initGameGraf();
}

void Game202::initGameGraf()
{
    // The field is built in the callback, once the pictures exist, since every clip there is made
    // from a converted image.
    convertArt(
        {
            {"game_bg", "G202_GAME", Transparent, {.puppet = true}},
            {"portion", "G202_portion", Transparent, {.puppet = true}},
            {"plot", "G202_plot"},
            {"perso1", "G202_perso1", Transparent, {.puppet = true}},
            {"perso2", "G202_perso2", Transparent, {.puppet = true}},
            {"particle_win1", "G202_particle_win1", Transparent, {.margin = 8}},
            {"particle_win2", "G202_particle_win2", Transparent, {.margin = 8}},
            {"particle_win3", "G202_particle_win3", Transparent, {.margin = 8}},
            {"particle_lose", "G202_particle_lose", Transparent, {.margin = 64}},
        },
        [this] { initGameGrafDone(); });
}

void Game202::initGameGrafDone()
{
    vVariant = 3;
    // The handicaps must be read before the first call of target below, which adds them to the
    // step.
    for (int side = 0; side < 2; ++side) vHandicapList[side] = getHandicap(side);
    vColorList1 = getColorList(chance);
    vPos = {kStartPos0, kStartPos1};
    vAngle = {kStartAngle0, kStartAngle1};
    vLocked = {false, false};
    vMoving = {false, false};
    vIALastError = false;
    vWheelRotation = 0;
    vLastArrival = -1;

    vSBG = Runtime::get().library().create("G202_BG");
    if (vSBG) vGame->addChild(vSBG);

    vBCGame = kit::bitmapClip::create(image("game_bg"));
    vGame->addChild(vBCGame);

    // Portions, plot and hamsters are children of the wheel, so turning this one sprite carries
    // them all. The order in which they are added is their drawing order, with the hamsters on
    // top. The buttons belong to vBCGame and stay still.
    vSWheel = Sprite::make();
    vSWheel->setPosition(kCenterX, kCenterY);
    vGame->addChild(vSWheel);
    for (int i = 0; i < kPortions; ++i) {
        auto portion = kit::bitmapClip::create(image("portion"));
        portion->setRotation(i * kPortionAngle);
        portion->gotoAndStop(vColorList1[size_t(i)]);
        if (auto flash = portion->part("mcFlash")) flash->gotoAndStop(std::string("wait"));
        vSWheel->addChild(portion);
        vPortionsTab[size_t(i)] = portion;
        // Starts every portion unmarked; the two targets get their marks after the loop, when all
        // clips are in vPortionsTab.
        markPortion(i, false);
    }
    markPortion(target(0), true);
    markPortion(target(1), true);

    vBCPlot = kit::bitmapClip::create(image("plot"));
    vSWheel->addChild(vBCPlot);

    vHamsters[0] = kit::bitmapClip::create(image("perso1"));
    vHamsters[0]->setRotation(vAngle[0]);
    vSWheel->addChild(vHamsters[0]);
    vHamsters[1] = kit::bitmapClip::create(image("perso2"));
    vHamsters[1]->setRotation(vAngle[1]);
    vSWheel->addChild(vHamsters[1]);

    for (int side = 0; side < 2; ++side) {
        auto puppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
        vPuppets[side] = puppet;
        auto avatar = hamsterClip(side)->part("mcAvatar");
        if (!puppet || !avatar) continue;
        puppet->setScale(kPuppetScale);
        puppet->setRotation(kPuppetTurn);
        avatar->addChild(puppet);
    }
    onGameReady();
}

// The inner part has the plain colours in frames 1 to 3 and the marked ones three frames later, so
// colour 2 shows frame 2 plain and frame 5 marked. The frame is set outright, so marking twice
// does no harm.
void Game202::markPortion(int portion, bool marked)
{
    const auto& clip = vPortionsTab[size_t(wrap(portion))];
    if (!clip) return;
    if (auto part = clip->part("mcPortion")) part->gotoAndStop(clip->currentFrame() + (marked ? kColors : 0));
}

void Game202::showHandHelp()
{
    for (int side = 0; side < 2; ++side)
        if (sideNeedHelp(side)) vInterface->handShortTap(side, getPos(side));
}

Vec2 Game202::getPos(int side) const
{
    const int k = colorOf(target(side));
    auto row = vBCGame ? vBCGame->part(side == 0 ? "mcBoutons1" : "mcBoutons2") : nullptr;
    // The position below adds the button's offset to the row's without applying the row's turn.
    // Side 1 therefore looks up the mirrored button: for colour 1 it takes number 4 - 1 = 3.
    auto bt = button(side, side == 0 ? k : kColors + 1 - k);
    if (!row || !bt) return {kCenterX, side == 0 ? kHeight - kBand : kBand};
    return {row->x() + bt->x(), side == 0 ? row->y() - kHelpLift : row->y() + kHelpLift};
}

std::shared_ptr<kit::bitmapClip> Game202::button(int side, int color) const
{
    auto row = vBCGame ? vBCGame->part(side == 0 ? "mcBoutons1" : "mcBoutons2") : nullptr;
    return row ? row->part("mcBT" + std::to_string(color)) : nullptr;
}

void Game202::onStartGame()
{
    for (auto& h : vHamsters)
        if (h) h->gotoAndPlay(std::string("wait,wait_end,loop"));
    for (int side = 0; side < 2; ++side) {
        const auto& portion = vPortionsTab[size_t(target(side))];
        if (auto flash = portion ? portion->part("mcFlash") : nullptr)
            flash->gotoAndPlay(std::string("flash,flash_end,loop"));
    }
    startGame();
    vInterface->setScore(kPortions / 2, kPortions / 2);
}

// Play ------------------------------------------------------------------------------------

void Game202::onEventDown(const MyTouch& touch)
{
    if (!isRunning()) return;
    if (const int b = buttonAt(touch.x, touch.y)) onClickButton(b);
}

void Game202::onClickButton(int button)
{
    // caught is asked as well because the game can still be running between a catch and its end,
    // and a press then would move a hamster out of its final pose.
    if (!isRunning() || caught()) return;
    const int side = button > kColors ? 1 : 0;
    const int other = 1 - side;
    // Brings side 1's buttons 4 to 6 back to colours 1 to 3: button 5 gives 5 - 3 = 2.
    const int k = button - side * kColors;
    const int t = target(side);
    // Side 0 starts on portion 4, so with single steps that portion is its target once a lap.
    // onEndGame compares this count with kAchieveLaps.
    if (side == 0 && t == kStartPos0) ++vNBTurns;
    if (vLocked[side]) return;

    if (colorOf(t) != k) {
        sfxBad();
        for (int c = 1; c <= kColors; ++c)
            if (auto bt = this->button(side, c)) bt->gotoAndStop(std::string("inactive"));
        burst(side, k, "particle_lose");
        vLocked[side] = true;
        // A handicap also shortens the lock: 1 s without one, 1 - 0.25 * 2 = 0.5 s with a handicap
        // of 2. The unlock is timed in vPlayScope, so stopPlay cancels it.
        const double lock = kLockSeconds - kLockHandicapStep * vHandicapList[side];
        tweens().delayedCall(vPlayScope, lock, [this, side] { activeButtons(side); });
        return;
    }

    sfxGood(0.5);
    // Both hamsters may have the same portion as target. Its mark and flash must then stay for the
    // other side, which still has to reach it. This has to be asked before vPos changes, since
    // target reads it.
    const bool shared = t == target(other);
    if (!shared)
        if (auto flash = vPortionsTab[size_t(t)]->part("mcFlash")) flash->gotoAndPlay(std::string("anim"));
    if (auto bt = this->button(side, k)) bt->gotoAndPlay(std::string("press"));
    burst(side, k, "particle_win" + std::to_string(k));

    auto clip = hamsterClip(side);
    int& pos = vPos[side];
    double& angle = vAngle[side];
    bool& moving = vMoving[side];
    // A press during a run is allowed: the old turn is dropped and the new one starts from
    // wherever the clip is. The rules do not wait for the clip, as pos takes the new portion here.
    tweens().killTweensOf(clip.get());
    pos = t;
    vLastArrival = side;
    angle -= kPortionAngle * (1 + vHandicapList[side]);
    // The clip's rotation and the running angle can drift a full turn apart, and the tween would
    // then spin the hamster once around. With the clip at 170 and angle at -197.5 the difference
    // is 367.5, so angle becomes 162.5 and the turn is the short 7.5 degrees.
    if (clip->rotation() - angle > 360) angle += 360;
    tweens().to(vPlayScope, clip, kTurnSeconds, {{Prop::Rotation, angle}},
                {.onComplete = [this, side] { stopAnim(side); }});
    clip->gotoAndPlay(std::string("run,run_end"));
    moving = true;

    if (!shared) markPortion(t, false);
    // Must follow the change of vPos, so that target gives the next portion and not the one just
    // reached.
    markPortion(target(side), true);
}

void Game202::burst(int side, int color, const std::string& key)
{
    auto bt = button(side, color);
    auto picture = image(key);
    if (!bt || !picture) return;
    // The button sits inside a nested row, so its origin goes through global coordinates into
    // those of vGame, where the particles are shown.
    const Vec2 at = vGame->globalToLocal(bt->localToGlobal({0, 0}));
    const bool fast = key != "particle_lose";
    kit::particleManager::getInstance().showParticles(*vGame, Point{at.x, at.y}, picture,
                                                      {.power = kBurstPower, .side = side, .fast = fast});
}

void Game202::stopAnim(int side)
{
    vMoving[side] = false;
    if (auto clip = hamsterClip(side)) clip->gotoAndPlay(std::string("wait,wait_end,loop"));
}

void Game202::activeButtons(int side)
{
    // The lock's delay may run out after play has ended, and the buttons then keep their look.
    if (!isRunning()) return;
    for (int c = 1; c <= kColors; ++c)
        if (auto bt = button(side, c)) bt->gotoAndStop(std::string("normal"));
    vLocked[side] = false;
}

bool Game202::bites(int side) const
{
    auto biter = hamsterClip(side);
    auto prey = hamsterClip(1 - side);
    auto hit = biter ? biter->part("mcHit") : nullptr;
    auto body = prey ? prey->part("mcBody") : nullptr;
    if (!hit || !body) return false;
    // The two clips have different turns on a wheel that turns itself, so the bite point is
    // compared in global coordinates, which hold for both.
    const Vec2 p = hit->localToGlobal({0, 0});
    return body->hitTestPoint(p.x, p.y, true);
}

bool Game202::caught() const { return vInterface->vScoreMaxReached; }

void Game202::onFrame(double)
{
    if (!isRunning() || caught()) return;

    // 1. The catch: a bite, side 0 first; else two hamsters standing on one portion, where the
    //    one that arrived last has caught the other.
    int catcher = bites(0) ? 0 : bites(1) ? 1 : -1;
    // The portion numbers change at the press, before the clip arrives, so equal numbers count
    // only once neither hamster is running. Without the vMoving tests a catch would be declared in
    // mid-run.
    if (catcher < 0 && vPos[0] == vPos[1] && !vMoving[0] && !vMoving[1] && vLastArrival >= 0) catcher = vLastArrival;
    if (catcher >= 0) catchBy(catcher);

    // 2. After half the time the wheel turns, faster and faster; the buttons stay.
    const int played = vInterface->getTimerPlayed();
    if (played > kSpinFromMs) {
        // The step grows with the time since 30 s: at 45 s it is 4 * 15000 / 30000 = 2 degrees a
        // frame, at 60 s it is 4.
        vWheelRotation += kSpinStep * (played - kSpinFromMs) / double(kSpinFromMs);
        vSWheel->setRotation(vWheelRotation);
    }

    // 3. The gap, while both hamsters stand still; a catch has settled the score already.
    if (caught() || vMoving[0] || vMoving[1]) return;
    // Side 0 moving from portion 4 to 3 with side 1 on 12 changes the score from 8:8 to 9:7. Equal
    // portions have become a catch above, so d lies in 1 to 15 and an ordinary gap cannot reach
    // the target of 16.
    const int d = wrap(vPos[1] - vPos[0]);
    if (vInterface->getScore(0) != d || vInterface->getScore(1) != kPortions - d) vInterface->setScore(d, kPortions - d);
}

void Game202::catchBy(int side)
{
    // Comes first, so that no pending run can finish later and put its waiting animation over the
    // poses set here.
    stopPlay();
    auto winner = hamsterClip(side);
    auto loser = hamsterClip(1 - side);
    // Moves the winner to the top of the wheel's children, so it is drawn over the loser, which is
    // then turned to the same angle.
    vSWheel->setChildIndex(winner.get(), vSWheel->numChildren() - 1);
    vInterface->setScore(side == 0 ? kTarget : 0, side == 0 ? 0 : kTarget);
    sfxPlay("g202_sfx_bite");
    winner->gotoAndPlay(std::string("catch,catch_end,loop"), [this] { onGameOver(); });
    loser->setRotation(winner->rotation());
    loser->gotoAndPlay(std::string("lose,lose_end,loop"));
    endPoses(vPuppets[0].get(), vPuppets[1].get(), side);
}

void Game202::stopPlay()
{
    vPlayScope.cancel();
    for (auto& h : vHamsters)
        if (h) tweens().killTweensOf(h.get());
}

// The computer ------------------------------------------------------------------------------

void Game202::onFrameIA(double)
{
    if (!iaCanPlay() || vLocked[1] || caught()) return;
    int c = colorOf(vPos[1] - 1);
    // A drawn colour can still be the right one, one time in three, so level 1 errs in about 0.2 *
    // 2/3 = 13% of its draws. After such a draw the next call skips the chance and takes the
    // portion's own colour.
    const double errorChance = iaLevel() == 1 ? 0.2 : iaLevel() == 2 ? 0.1 : 0;
    if (vIALastError) {
        vIALastError = false;
    } else if (iaChance() < errorChance) {
        c = drawColor(iaChance);
        vIALastError = true;
    }
    auto row = vBCGame ? vBCGame->part("mcBoutons2") : nullptr;
    auto bt = button(1, c);
    if (!row || !bt) return;
    const Vec2 aim = vGame->globalToLocal(row->localToGlobal({bt->x(), bt->y() - kIALift}));
    // The last argument falls with the level: 0.3 at level 1, 0.2 at level 2, 0.1 at level 3.
    iaDoTap(aim.x, aim.y, 0.1 * (4 - iaLevel()));
}

// The end -----------------------------------------------------------------------------------

void Game202::onTimeUp() { stopPlay(); }

void Game202::onEndGame(int winner)
{
    if (winner == 0 && vNBTurns >= kAchieveLaps) submitAchieve();
    endPoses(vPuppets[0].get(), vPuppets[1].get(), winner);
}

void Game202::addHashState(StateHash& hash) const
{
    // Portion numbers and angles both go in, since the angle runs on past a full turn and is not
    // given by the portion alone.
    hash.add(vPos[0], vPos[1], vAngle[0], vAngle[1]);
    for (int c : vColorList1) hash.add(c);
    hash.add(vLocked[0], vLocked[1], vMoving[0], vMoving[1], vNBTurns, vIALastError, vWheelRotation,
             vLastArrival);
}

void Game202::onDestroy()
{
    // The buttons' unlocks and the hamsters' runs are timed in the game's own scope.
    vPlayScope.cancel();
}

} // namespace vyra::game202
