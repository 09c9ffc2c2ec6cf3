/*
 * Runs a two-player dance in which footprints glide from step to step and players tap their prints
 * in time. The choreography is read from an art clip into a list of steps per foot and a queue of
 * floor turns, and the markers are then set up on its first steps. In play a chain of tweens keeps
 * the schedule: launch picks the foot that is due, glide moves it for both dancers, and the end of
 * player 1's glide launches the next step. testStep judges taps by the times glide stores in each
 * dancer, while onFrame turns the floor by the game timer. Sides count from 1 in the marker and
 * judging methods, but from 0 in vDancer, vJudged and the interface calls.
 */
#include "Games/Game206/Game206.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Common/ArtTable.hpp"
#include "Games/Field.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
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

VYRA_REGISTER_GAME(206, vyra::game206::Game206, {.variant = 1, .iaEval = 3, .statId = "Tango", .version = "0.0.1"});

namespace vyra::game206 {

namespace {
// Text passes through, a number loses its fraction (2.7 gives "2"), and any other kind of value
// gives an empty string, which scanChoreography takes as no turn named in that frame.
std::string textOf(const Value& v)
{
    if (const auto* s = std::get_if<std::string>(&v)) return *s;
    if (const auto* d = std::get_if<double>(&v)) return std::to_string(int(*d));
    return {};
}
} // namespace

// Set-up --------------------------------------------------------------------------------------

void Game206::initGame()
{
    vAchievPerfect = true;
    for (auto& d : vDancer) d.help = true;
    vJudged = {};
    vAchieveSubmitted = false;
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(kTarget, kTarget);
    if (iaLevel() > 0) enableFullScreenTap();
    for (int side = 0; side < 2; ++side) {
        // The first entry widens the perfect window and the second the hit window.
        vDancer[side].handicapTimer = {int(kTimerHandicap) * getHandicap(side), int(kTimerHandicap) * getHandicap(side)};
    }
    iaSetPrecision(iaLevel() <= 1 ? 1 : 1.2);
    convertArt({{"step", "G206_steps"},
                {"step2", "G206_steps2"},
                {"particle_win1", "G206_particle_win1", Transparent, {.margin = 8}},
                {"particle_lose", "G206_particle_lose", Transparent, {.margin = 8}}},
               [this] { initGameGrafDone(); });
}

// The order matters: the layer of player 2 must exist and the steps must be scanned before
// setUpMarkers places prints on them, and the game reports ready once all of it stands.
void Game206::initGameGrafDone()
{
    Library& library = Runtime::get().library();
    vMCBG = library.create("G206_BG");
    if (vMCBG) {
        // The floor clip is held still because onFrame picks its frame by hand.
        vMCBG->gotoAndStop(1);
        vGame->addChild(vMCBG);
        for (int side = 0; side < 2; ++side) {
            auto puppet = ModeLink::get().puppet(side, MyPuppet::ANIM_IDLE);
            vPuppet[side] = puppet;
            if (!puppet) continue;
            puppet->setScale(kPuppetScale);
            auto holder = std::dynamic_pointer_cast<Container>(
                vMCBG->child(side == 0 ? "mcPuppet1.mcPuppet" : "mcPuppet2.mcPuppet"));
            if (holder) holder->addChild(puppet);
        }
    }
    // Turned by 180 degrees about the far corner, this layer shows a point (x, y) at (kWidth - x,
    // kHeight - y). Both dancers can therefore use the same step coordinates, each seen from his
    // own end.
    vSpritePlayer2 = std::make_shared<Sprite>();
    vSpritePlayer2->setPosition(field::kWidth, field::kHeight);
    vSpritePlayer2->setRotation(180);
    vGame->addChild(vSpritePlayer2);
    scanChoreography();
    setUpMarkers();
    onGameReady();
}

// Steps through the move clip one frame at a time and keeps a foot's pose when it differs from the
// last one kept. Entry 0 of each list is the starting pose, not a step to tap, so the dance proper
// begins at index 1. Step times are in seconds, turn times in milliseconds. If the clip or a foot
// is missing at the outset, all the lists stay empty.
void Game206::scanChoreography()
{
    Library& library = Runtime::get().library();
    vStepLObject.clear();
    vStepRObject.clear();
    vBGTimerTurn.clear();
    vBGTurn.clear();
    vBGFrameStart.clear();
    vBGFrameEnd.clear();
    auto moves = library.create("G206_step_moves");
    if (!moves) return;
    auto left = moves->child("mcStepL");
    auto right = moves->child("mcStepR");
    if (!left || !right) return;
    vStepLObject.push_back({left->x(), left->y(), wrapDegrees(left->rotation()), 0});
    vStepRObject.push_back({right->x(), right->y(), wrapDegrees(right->rotation()), 0});
    // A second copy of the floor clip, used just to look up the frame numbers of labels.
    auto lookUp = library.create("G206_BG");
    std::string lastTurn;
    for (int k = 0; k < moves->totalFrames(); ++k) {
        moves->gotoAndStop(k + 1);
        const std::string turn = textOf(moves->var("vBGTurn"));
        // A turn is queued when the text changes, so a name held over many frames counts once. An
        // empty text does not reset lastTurn: "a", then nothing, then "a" again still gives one
        // turn.
        if (!turn.empty() && turn != lastTurn) {
            vBGTimerTurn.push_back(int(k * kFrameSeconds * 1000));
            vBGTurn.push_back(turn);
            lastTurn = turn;
            vBGFrameStart.push_back(lookUp ? lookUp->frameOfLabel(turn) : 1);
            vBGFrameEnd.push_back(lookUp ? lookUp->frameOfLabel(turn + "_end") : 1);
        }
        const double time = k * kFrameSeconds;
        for (auto* pair : {&left, &right}) {
            auto& list = pair == &left ? vStepLObject : vStepRObject;
            const auto& foot = *pair;
            // The timeline makes a new instance when a track comes back; read the live one.
            const double x = foot->x(), y = foot->y(), r = wrapDegrees(foot->rotation());
            const Step& last = list.back();
            if (x != last.x || y != last.y || r != last.rotation) list.push_back({x, y, r, time});
        }
        left = moves->child("mcStepL");
        right = moves->child("mcStepR");
        // A foot that is gone from the clip ends the scan; what was gathered up to here is kept.
        if (!left || !right) break;
    }
}

// Clears the markers and counters of an earlier set-up, then builds six prints per dancer. Even
// ones are left feet and odd ones right feet: 0 and 1 are the visible feet on the starting pose, 2
// and 3 the targets, 4 and 5 the hit effects, these four hidden on step 1. If it returns early the
// markers stay null, which glide and testStep check for.
void Game206::setUpMarkers()
{
    for (auto& d : vDancer) {
        for (auto& m : d.markers)
            if (m) {
                m->destroy();
                m->removeFromParent();
                m.reset();
            }
        d.index = {};
        d.nextTimer = {};
        d.prevTimer = {};
    }
    vBGFrame = 1;
    vBGPlay = false;
    // The markers stand on step 1 of each foot: a choreography without one leaves the floor bare.
    if (vStepLObject.size() < 2 || vStepRObject.size() < 2) return;
    for (int side = 0; side < 2; ++side)
        vDesign[side] = int(chance() * 2) == 0 ? "step2" : "step";
    for (int side = 1; side <= 2; ++side) {
        auto& set = dancer(side).markers;
        Container& layer = side == 1 ? static_cast<Container&>(*vGame) : *vSpritePlayer2;
        for (int i = 0; i < 6; ++i) {
            auto m = kit::bitmapClip::create(image(vDesign[side - 1]), "stop", true);
            set[size_t(i)] = m;
            layer.addChild(m);
            const bool rightFoot = i % 2 == 1;
            const Step& s = (rightFoot ? vStepRObject : vStepLObject)[i < 2 ? 0 : 1];
            const int frame = i < 2 ? 1 : i < 4 ? (side == 1 ? 3 : 4) : 2;
            m->gotoAndStop(frame);
            m->setPosition(s.x, s.y);
            // A right print is the left picture mirrored, with half a turn added. glide adds the
            // same 180 degrees, and the two must agree or the print would spin on its first move.
            m->setRotation(rightFoot ? wrapDegrees(s.rotation + 180) : s.rotation);
            if (rightFoot) m->setScaleX(-1);
            m->setAlpha(i < 2 ? 1 : 0);
        }
    }
}

// Each call shows one of two help points and flips the flag, so repeated calls alternate between
// them, separately for each player.
void Game206::showHandHelp()
{
    if (sideNeedHelp(0)) {
        bool& help = vDancer[0].help;
        vInterface->handShortTap(0, kHelp[help ? 0 : 1]);
        help = !help;
    }
    if (sideNeedHelp(1)) {
        bool& help = vDancer[1].help;
        const Vec2 p = kHelp[help ? 0 : 1];
        vInterface->handShortTap(1, getSym(p));
        help = !help;
    }
}

void Game206::onStartGame()
{
    startGame();
    if (vMCBG)
        for (const char* holder : {"mcPuppet1", "mcPuppet2"})
            if (auto h = vMCBG->childClip(holder)) h->gotoAndPlay("hide");
    launchTango();
}

// The schedule --------------------------------------------------------------------------------

void Game206::launchTango() { launchLeftStep(); }
void Game206::launchLeftStep() { launch(true); }
void Game206::launchRightStep() { launch(false); }

// Starts the next step of the given foot, or of the other foot if that one's next step is earlier.
// With the left due at 2.0 s and the right at 1.5 s, a call for the left hands over to the right.
// The comparison is strict, so the second call cannot hand back, and on a tie the foot asked for
// goes first. Dancer 0's indices decide; dancer 1 follows with the same foot and duration.
void Game206::launch(bool left)
{
    if (isGameOver() || !vInterface) return;
    const auto& mine = left ? vStepLObject : vStepRObject;
    const auto& other = left ? vStepRObject : vStepLObject;
    const size_t foot = left ? 0 : 1;
    int& index1 = vDancer[0].index[foot];
    const int otherIndex1 = vDancer[0].index[1 - foot];
    if (size_t(index1 + 1) < mine.size() && size_t(otherIndex1 + 1) < other.size() &&
        mine[size_t(index1 + 1)].vTimer > other[size_t(otherIndex1 + 1)].vTimer) {
        launch(!left);
        return;
    }
    const double t = vInterface->getTimerPlayed();
    if (size_t(++index1) >= mine.size()) return;
    const Step& step = mine[size_t(index1)];
    // The duration is measured against the timer, not the previous step, so small delays do not
    // add up. A step at 3.2 s launched at 2700 ms glides for 0.5 s; one already overdue gets zero.
    const double d = std::max(0.0, step.vTimer - t / 1000);
    glide(left, 1, step, d, t);
    int& index2 = vDancer[1].index[foot];
    if (size_t(++index2) >= mine.size()) return;
    glide(left, 2, mine[size_t(index2)], d, t);
}

// Shows the target print at the new step while the foot travels there, and fades out the other
// foot's target. Start and arrival times are stored in milliseconds for testStep. The two
// callbacks are split by side: player 1's foot carries the chain on, so it advances once per step,
// and player 2's fade-in gives the computer its chance to tap.
void Game206::glide(bool left, int side, const Step& step, double d, double t)
{
    Dancer& dancer = this->dancer(side);
    const auto& set = dancer.markers;
    auto foot = set[left ? FootL : FootR];
    auto next = set[left ? NextL : NextR];
    auto fading = set[left ? NextR : NextL];
    if (!foot || !next || !fading) return;
    const double rotation = left ? step.rotation : wrapDegrees(step.rotation + 180);
    next->setPosition(step.x, step.y);
    next->setRotation(rotation);
    next->setAlpha(0);
    // Wrapping the difference keeps the print from spinning the long way round: from 170 to -170
    // the difference of -340 wraps to 20, so the tween ends at 190.
    const double turn = foot->rotation() + wrapDegrees(rotation - foot->rotation());
    TweenOptions fadeIn{.ease = Ease::Linear};
    if (side == 2) fadeIn.onComplete = [this, left] { left ? testIAL() : testIAR(); };
    TweenOptions move{.ease = Ease::Linear};
    if (side == 1) move.onComplete = [this, left] { left ? launchRightStep() : launchLeftStep(); };
    dancer.nextTimer[left ? 0 : 1] = t + 1000 * d;
    dancer.prevTimer[left ? 0 : 1] = t;
    tweens().to(scope(), fading, d, {{Prop::Alpha, 0}}, {.ease = Ease::Linear});
    tweens().to(scope(), next, d, {{Prop::Alpha, 1}}, fadeIn);
    tweens().to(scope(), foot, d, {{Prop::X, step.x}, {Prop::Y, step.y}, {Prop::Rotation, turn}}, move);
}

// Judging -------------------------------------------------------------------------------------

double Game206::perfectWindow(int side) const
{
    return kPerfectTimer + dancer(side).handicapTimer[0];
}

double Game206::hitWindow(int side) const { return kGoodTimer + dancer(side).handicapTimer[1]; }

double Game206::radius(int side) { return kRadius + kRadiusHandicap * getHandicap(side - 1); }

std::shared_ptr<kit::bitmapClip> Game206::marker(int side, int index) const
{
    return dancer(side).markers[size_t(index)];
}

// Player 2's markers hold positions in his turned layer, so they are converted to field
// coordinates here. A missing marker gives (0, 0).
Vec2 Game206::markerField(int side, int index) const
{
    auto m = marker(side, index);
    if (!m) return {};
    return side == 1 ? Vec2{m->x(), m->y()} : getSym(Vec2{m->x(), m->y()});
}

// Each millisecond of error costs one point, down to kLeastPoints.
int Game206::pointsFor(double error) { return std::max(kLeastPoints, int(kPerfectPoints - error)); }

// Judges a tap, given in field coordinates, for one player. Among the untouched steps whose marker
// lies within reach it takes the one nearest in time and marks it touched, even on a miss, so a
// step is judged at most once per player. A tap that reaches no marker returns None and costs
// nothing. Checking marker 0 is enough because setUpMarkers makes all six or none.
Judgement Game206::testStep(int side, double x, double y)
{
    if (!vInterface || !marker(side, 0)) return Judgement::None;
    const double t = vInterface->getTimerPlayed();
    const double r = radius(side);
    const Vec2 p = side == 1 ? Vec2{x, y} : getSym(Vec2{x, y});
    struct Candidate {
        int index;
        Step* step;
        double error;
    };
    std::vector<Candidate> candidates;
    const Dancer& dancer = this->dancer(side);
    const int iL = dancer.index[0];
    const int iR = dancer.index[1];
    // While a foot glides to step i, its own print stands for step i - 1, timed from its
    // departure, and the target print for step i, timed from the arrival. Say the left foot left
    // step 2 at 4000 ms and reaches step 3 at 4600: a tap at 4100 within reach of both has errors
    // of 100 and 500, so step 2 is judged. The lower bounds on i keep the starting pose out.
    auto consider = [&](int index, std::vector<Step>& list, int i, bool footMarker, double from) {
        const int at = footMarker ? i - 1 : i;
        if (i < (footMarker ? 2 : 1) || size_t(i) >= list.size()) return;
        Step& s = list[size_t(at)];
        if (side == 1 ? s.vTouched1 : s.vTouched2) return;
        auto m = marker(side, index);
        if (std::hypot(p.x - m->x(), p.y - m->y()) > r) return;
        candidates.push_back({index, &s, std::abs(t - from)});
    };
    // Ties go to the first in this order: left foot, right foot, left mark, right mark.
    consider(FootL, vStepLObject, iL, true, dancer.prevTimer[0]);
    consider(FootR, vStepRObject, iR, true, dancer.prevTimer[1]);
    consider(NextL, vStepLObject, iL, false, dancer.nextTimer[0]);
    consider(NextR, vStepRObject, iR, false, dancer.nextTimer[1]);
    if (candidates.empty()) return Judgement::None;
    const Candidate best = *std::min_element(candidates.begin(), candidates.end(),
                                             [](const Candidate& a, const Candidate& b) { return a.error < b.error; });
    (side == 1 ? best.step->vTouched1 : best.step->vTouched2) = true;
    const Vec2 at{x, y};
    auto& particles = kit::particleManager::getInstance();
    auto& count = vJudged[side - 1];
    if (best.error < hitWindow(side)) {
        const bool perfect = best.error < perfectWindow(side);
        auto chosen = marker(side, best.index);
        // The effect plays on a separate print of the same foot, so it stays at the spot of the
        // tap's marker while the foot moves on.
        auto hit = marker(side, best.index % 2 == 0 ? HitL : HitR);
        if (hit && chosen) {
            hit->setPosition(chosen->x(), chosen->y());
            hit->setRotation(chosen->rotation());
            hit->setAlpha(1);
            hit->gotoAndPlay(perfect ? "ok,ok_end,stop" : "ok2,ok2_end,stop");
        }
        sfxGood(0.5);
        if (auto win = image("particle_win1"))
            particles.showParticles(*vGame, Point{at.x, at.y}, win,
                                    {.power = perfect ? 0.25 : 0.1, .fast = true, .sided = false, .spin = true, .endless = false});
        if (side == 1 && !perfect) vAchievPerfect = false;
        ++count[perfect ? 0 : 1];
        vInterface->addScoreSide(side - 1, pointsFor(best.error));
        return perfect ? Judgement::Perfect : Judgement::Good;
    }
    if (side == 1) vAchievPerfect = false;
    ++count[2];
    sfxBad(1);
    if (auto lose = image("particle_lose"))
        particles.showParticles(*vGame, Rect{at.x - 25, at.y - 25, 50, 50}, lose,
                                {.power = 0.1, .fast = false, .sided = false, .spin = true, .endless = false});
    return Judgement::Miss;
}

// A touch is not assigned by where it falls: it is tried for player 1 and, without a computer
// opponent, for player 2 as well, and the markers decide. Against the computer, side 2 accepts
// just the touches flagged isIA, so a person cannot tap for it.
void Game206::onEventDown(const MyTouch& touch)
{
    if (isGameOver()) return;
    testStep(1, touch.x, touch.y);
    if (iaLevel() == 0 || touch.isIA) testStep(2, touch.x, touch.y);
}

// The computer --------------------------------------------------------------------------------

void Game206::testIAL() { computerTap(FootL); }
void Game206::testIAR() { computerTap(FootR); }

void Game206::computerTap(int footMarker)
{
    const int level = iaLevel();
    if (level < 1 || !isRunning()) return;
    // The computer skips a step when chance() * level * 3 is below 1. With chance() even over 0 to
    // 1, that is one step in three at level 1 and one in six at level 2.
    if (int(chance() * level * 3) <= 0) return;
    const Vec2 at = markerField(2, footMarker);
    iaDoTap(at.x, at.y, 0.2);
}

// The floor's turns ---------------------------------------------------------------------------

void Game206::onFrame(double)
{
    if (!isRunning() || !vMCBG) return;
    // A turn advances one frame per call and stops exactly on its end frame: from 40 to 60 it
    // shows 41 to 59, then rests on 60. The end frame leaves its queue here, the start frame and
    // time when the turn began, so the fronts of the queues stay matched.
    if (vBGPlay) {
        vBGFrame += 1;
        if (!vBGFrameEnd.empty() && int(vBGFrame) >= vBGFrameEnd.front()) {
            vBGPlay = false;
            vBGFrame = vBGFrameEnd.front();
            vBGFrameEnd.erase(vBGFrameEnd.begin());
            if (!vBGTurn.empty()) vBGTurn.erase(vBGTurn.begin());
        }
        vMCBG->gotoAndStop(int(vBGFrame));
    }
    // Tested after the running turn has been advanced, so a turn that falls due during another
    // waits, and can begin in the very call that ends it.
    if (!vBGPlay && !vBGTimerTurn.empty() && !vBGFrameStart.empty() &&
        vInterface->getTimerPlayed() >= vBGTimerTurn.front()) {
        vBGFrame = vBGFrameStart.front();
        vMCBG->gotoAndStop(int(vBGFrame));
        vBGTimerTurn.erase(vBGTimerTurn.begin());
        vBGFrameStart.erase(vBGFrameStart.begin());
        vBGPlay = true;
    }
}

// The end -------------------------------------------------------------------------------------

void Game206::stopAll()
{
    // The footprints freeze where they stand: the chain of glides is made of their tweens.
    for (auto& d : vDancer)
        for (auto& m : d.markers)
            if (m) tweens().killTweensOf(m.get());
}

void Game206::onTimeUp() { stopAll(); }

void Game206::onEndGame(int winner)
{
    // The glides must be killed before the fades below are started, since killing the markers'
    // tweens afterwards would take the fades with them.
    stopAll();
    vAchieveSubmitted = winner == 0 && vAchievPerfect;
    if (vAchieveSubmitted) submitAchieve();
    if (vMCBG)
        for (const char* holder : {"mcPuppet1", "mcPuppet2"})
            if (auto h = vMCBG->childClip(holder)) h->gotoAndPlay("show");
    // The dancers come back onto the floor: the footprints, drawn above it, fade away so that
    // none lies over them.
    for (auto& d : vDancer)
        for (auto& m : d.markers)
            if (m) tweens().to(scope(), m, kFootprintsFade, {{Prop::Alpha, 0}}, {.ease = Ease::Linear});
    endPoses(vPuppet[0].get(), vPuppet[1].get(), winner);
}

void Game206::addHashState(StateHash& hash) const
{
    for (const auto& d : vDancer)
        for (int i : d.index) hash.add(i);
    for (const auto& d : vDancer)
        for (double t : d.nextTimer) hash.add(t);
    // Both players' touch flags go into one number: 0 for neither, 1 for player 1, 2 for player 2,
    // 3 for both.
    for (const auto* list : {&vStepLObject, &vStepRObject})
        for (const Step& s : *list) hash.add(int(s.vTouched1) + 2 * int(s.vTouched2));
    for (const auto& side : vJudged)
        for (int n : side) hash.add(n);
    hash.add(vDesign[0], vDesign[1], vBGFrame, vAchievPerfect);
}

} // namespace vyra::game206
