// Tango: the choreography and floor art against the rules the game reads from them (steps,
// turn times and labels, the puppets' holders, the footprints' frames and size), the set-up
// of the markers, the judging of a tap (windows with and without handicap, sides, candidates
// judged once), whose touches count for whom against the computer, the floor's turns, the
// hand help, the end's achievement and the computer's play by level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "Games/Game206/Game206.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/Toolz.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"

namespace vyra::test {
namespace {

using game206::Game206;
using game206::Judgement;

/// An interface that records the hands it is asked to show.
class HandsUi : public InterfaceXXX {
public:
    void handShortTap(int side, Vec2 p) override { taps.push_back({side, p}); }
    std::vector<std::pair<int, Vec2>> taps;
};

class Game206Test : public GameFixture<Handicaps, Game206> {
protected:
    template <class Ui = InterfaceXXX>
    std::shared_ptr<Ui> makeGame(int level = 0)
    {
        auto made = placeGame<Ui>(level, [this] { return bool(game->vDancer[0].markers[0]); });
        ui = made;
        played = 0;
        EXPECT_TRUE(game->vDancer[0].markers[0]) << "the art was never converted";
        return made;
    }
    void setPlayed(double ms)
    {
        played = ms;
        ui->setTimeLeft(ui->vTimeMax - int(played));
    }
    /// Starts play with the played time already at `ms`: every step due by then is taken at
    /// once, and the next one lands on its own time.
    void startAt(double ms)
    {
        setPlayed(ms);
        hooks().onStartGame();
    }
    /// Plays on by whole frames of 1/60 s, the played time kept with the clock.
    void play(double ms)
    {
        for (double end = played + ms; played < end && !game->isGameOver();) {
            setPlayed(played + 1000.0 / 60);
            ticks();
        }
    }
    std::shared_ptr<InterfaceXXX> ui;
    double played = 0;
};

TEST_F(Game206Test, TheArtHoldsTheChoreographyTheTurnsAndTheFootprintsTheGameReads)
{
    makeGame();
    const auto& L = game->vStepLObject;
    const auto& R = game->vStepRObject;
    ASSERT_GE(L.size(), 2u);
    ASSERT_GE(R.size(), 2u);
    for (const auto* list : {&L, &R}) {
        EXPECT_EQ(list->front().vTimer, 0);
        for (size_t i = 1; i < list->size(); ++i) {
            EXPECT_GT((*list)[i].vTimer, (*list)[i - 1].vTimer);
            EXPECT_LT((*list)[i].vTimer, Game206::kGameSeconds);
            EXPECT_GT((*list)[i].rotation, -180) << "a display rotation, in (-180, 180]";
            EXPECT_LE((*list)[i].rotation, 180);
            // Side 0's feet stay in its own half, clear of side 1's turned copy.
            EXPECT_GT((*list)[i].y, 480 + Game206::kRadius);
            EXPECT_LT((*list)[i].y, 960 - 40);
        }
    }
    EXPECT_GE(L.size() + R.size(), 40u) << "a round of 35 s wants a real dance";
    // The chain ends at the first launch of a foot with no step left: the foot that dances
    // last may have one step after the other's last, or the rest of its steps go undanced.
    const auto& later = L.back().vTimer > R.back().vTimer ? L : R;
    const double otherLast = std::min(L.back().vTimer, R.back().vTimer);
    EXPECT_LE(std::count_if(later.begin(), later.end(), [&](const auto& s) { return s.vTimer > otherLast; }), 1);
    EXPECT_EQ(game->vBGTimerTurn, (std::vector<int>{11266, 15600, 25266, 30266}));
    EXPECT_EQ(game->vBGTurn, (std::vector<std::string>{"t1", "t2", "t3", "t4"}));
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_GT(game->vBGFrameStart[i], 1);
        EXPECT_GT(game->vBGFrameEnd[i], game->vBGFrameStart[i]);
        if (i) { EXPECT_GT(game->vBGFrameStart[i], game->vBGFrameEnd[i - 1]); }
    }
    // The floor's puppet holders, with the labels the game jumps to.
    for (const char* holder : {"mcPuppet1", "mcPuppet2"}) {
        auto h = game->vMCBG->childClip(holder);
        ASSERT_TRUE(h) << holder;
        EXPECT_TRUE(h->child("mcPuppet")) << holder;
        EXPECT_GT(h->frameOfLabel("hide"), 0);
        EXPECT_GT(h->frameOfLabel("show"), 0);
    }
    // Both footprint designs: the frames and ranges the markers play, each foot within the
    // tap radius of its origin.
    Library& library = runtime->library();
    for (const char* design : {"G206_steps", "G206_steps2"}) {
        auto clip = library.create(design);
        ASSERT_TRUE(clip) << design;
        EXPECT_EQ(clip->frameOfLabel("ok"), 5) << design;
        EXPECT_EQ(clip->frameOfLabel("ok2"), 17) << design;
        EXPECT_LT(clip->frameOfLabel("ok"), clip->frameOfLabel("ok_end"));
        EXPECT_LT(clip->frameOfLabel("ok2"), clip->frameOfLabel("ok2_end"));
        stage().addChild(clip);
        for (int frame : {1, 2}) {
            clip->gotoAndStop(frame);
            const Rect b = clip->getBounds(clip.get());
            EXPECT_GT(b.w, 20) << design << " frame " << frame;
            for (double x : {b.x, b.x + b.w})
                for (double y : {b.y, b.y + b.h})
                    EXPECT_LE(std::hypot(x, y), Game206::kRadius) << design << " frame " << frame;
        }
        for (int frame : {3, 4}) {
            clip->gotoAndStop(frame);
            EXPECT_EQ(clip->numChildren(), 0u) << design << ": the hit marks wait unseen on frame " << frame;
        }
        clip->removeFromParent();
    }
}

TEST_F(Game206Test, MarkersStartOnTheFirstPosesSideOneTurnedAboutTheCentre)
{
    makeGame();
    const auto& L = game->vStepLObject;
    const auto& R = game->vStepRObject;
    struct Want {
        int index;
        const game206::Step* step;
        int frame1, frame2;
        double alpha;
        bool mirrored;
    };
    const Want table[] = {{0, &L[0], 1, 1, 1, false}, {1, &R[0], 1, 1, 1, true}, {2, &L[1], 3, 4, 0, false},
                          {3, &R[1], 3, 4, 0, true},  {4, &L[1], 2, 2, 0, false}, {5, &R[1], 2, 2, 0, true}};
    for (const Want& w : table)
        for (int side = 1; side <= 2; ++side) {
            auto m = game->marker(side, w.index);
            ASSERT_TRUE(m);
            EXPECT_EQ(m->currentFrame(), side == 1 ? w.frame1 : w.frame2) << w.index;
            EXPECT_DOUBLE_EQ(m->alpha(), w.alpha) << w.index;
            EXPECT_DOUBLE_EQ(m->scaleX(), w.mirrored ? -1 : 1) << w.index;
            EXPECT_NEAR(std::remainder(m->rotation() - (w.step->rotation + (w.mirrored ? 180 : 0)), 360), 0, 1e-9);
            const Vec2 f = game->markerField(side, w.index);
            EXPECT_DOUBLE_EQ(f.x, side == 1 ? w.step->x : 610 - w.step->x);
            EXPECT_DOUBLE_EQ(f.y, side == 1 ? w.step->y : 960 - w.step->y);
        }
}

TEST_F(Game206Test, ATapOnTheLandingMarkScoresByItsTimingErrorWithinTheSidesWindows)
{
    struct Case {
        int handicap;
        int error;
        Judgement judged;
        int points;
    };
    const Case table[] = {
        {0, 0, Judgement::Perfect, 250}, {0, 74, Judgement::Perfect, 176}, {0, 75, Judgement::Good, 175},
        {0, -100, Judgement::Good, 150}, {0, 249, Judgement::Good, 75},    {0, 250, Judgement::Miss, 0},
        {2, 224, Judgement::Perfect, 75}, {2, 390, Judgement::Good, 75},   {2, 400, Judgement::Miss, 0},
    };
    for (const Case& c : table) {
        link->h0 = c.handicap;
        makeGame();
        startAt(3000); // the left foot's first step is long due: it lands at 3000 exactly
        ASSERT_EQ(game->vDancer[0].index[0], 1);
        ASSERT_DOUBLE_EQ(game->vDancer[0].nextTimer[0], 3000);
        const Vec2 mark = game->markerField(1, Game206::NextL);
        setPlayed(3000 + c.error);
        EXPECT_EQ(game->testStep(1, mark.x, mark.y), c.judged) << c.handicap << " / " << c.error;
        EXPECT_EQ(ui->getScore(0), c.points) << c.handicap << " / " << c.error;
        EXPECT_EQ(game->vAchievPerfect, c.judged == Judgement::Perfect);
        // Judged once: a second tap on the same step changes nothing.
        EXPECT_EQ(game->testStep(1, mark.x, mark.y), Judgement::None);
        EXPECT_EQ(ui->getScore(0), c.points);
        if (c.judged != Judgement::Miss) {
            auto hit = game->marker(1, Game206::HitL);
            EXPECT_DOUBLE_EQ(hit->alpha(), 1);
            EXPECT_DOUBLE_EQ(hit->x(), mark.x);
        }
    }
}

TEST_F(Game206Test, TheReachIsTheRadiusAndEachSideJudgesItsOwnCopyOfAStep)
{
    makeGame();
    startAt(3000);
    const Vec2 mark0 = game->markerField(1, Game206::NextL);
    const Vec2 mark1 = game->markerField(2, Game206::NextL);
    EXPECT_DOUBLE_EQ(mark1.x, 610 - mark0.x);
    // 75 units off reaches, 76 does not; nothing is judged by a miss of reach.
    EXPECT_EQ(game->testStep(1, mark0.x - 76, mark0.y), Judgement::None);
    EXPECT_TRUE(game->vAchievPerfect);
    EXPECT_EQ(game->testStep(1, mark0.x - 75, mark0.y), Judgement::Perfect);
    // The same step is still open for side 1, at its turned place only.
    EXPECT_EQ(game->testStep(2, mark0.x, mark0.y), Judgement::None);
    EXPECT_EQ(game->testStep(2, mark1.x, mark1.y), Judgement::Perfect);
    EXPECT_EQ(ui->getScore(0), 250);
    EXPECT_EQ(ui->getScore(1), 250);
    // The centre is the centre for both sides.
    EXPECT_DOUBLE_EQ(game->markerField(2, 0).x + game->marker(2, 0)->x(), 610);
}

TEST_F(Game206Test, TheFirstStepIsJudgedByItsMarkAndLaterOnesByTheFootOrTheMarkWhicheverIsNearerInTime)
{
    makeGame();
    startAt(0);
    // The first glide runs toward the left foot's first step; its foot marker is no candidate.
    const double land = game->vDancer[0].nextTimer[0];
    ASSERT_GT(land, 500);
    play(land + 20);
    ASSERT_GE(game->vDancer[0].index[0], 1);
    // Play until the left foot sets off toward its second step.
    while (game->vDancer[0].index[0] < 2 && !game->isGameOver()) play(17);
    const double from = game->vDancer[0].prevTimer[0], to = game->vDancer[0].nextTimer[0];
    ASSERT_GT(to, from);
    // A tap reaching the foot and the mark just after departure judges the step just left.
    auto foot = game->markerField(1, Game206::FootL);
    setPlayed(from + 10);
    const int before = ui->getScore(0);
    ASSERT_EQ(game->testStep(1, foot.x, foot.y), Judgement::Perfect);
    EXPECT_TRUE(game->vStepLObject[1].vTouched1);
    EXPECT_FALSE(game->vStepLObject[2].vTouched1);
    EXPECT_EQ(ui->getScore(0) - before, 240);
}

TEST_F(Game206Test, AgainstTheComputerAHumansTouchNeverScoresForItButItsOwnTapsAreJudgedForBoth)
{
    makeGame(3);
    startAt(3000);
    const Vec2 top = game->markerField(2, Game206::NextL);
    MyTouch human(top.x, top.y, 1);
    hooks().onEventDown(human);
    EXPECT_EQ(ui->getScore(1), 0);
    MyTouch computer(top.x, top.y, 0);
    computer.isIA = true;
    hooks().onEventDown(computer);
    EXPECT_EQ(ui->getScore(1), 250);
    EXPECT_EQ(ui->getScore(0), 0);
}

TEST_F(Game206Test, TheComputerTapsItsLandingFootAndLevelThreeOutdancesLevelOne)
{
    std::array<int, 4> score{};
    for (int level : {1, 3}) {
        kit::Toolz::setSeed(7);
        makeGame(level);
        startAt(0);
        play(36000);
        score[size_t(level)] = ui->getScore(1);
        // The chain danced every step of both feet before the time ran out.
        EXPECT_GE(size_t(game->vDancer[1].index[0]) + 1, game->vStepLObject.size());
        EXPECT_GE(size_t(game->vDancer[1].index[1]) + 1, game->vStepRObject.size());
        EXPECT_EQ(ui->getScore(0), 0);
        const auto& j = game->vJudged[1];
        if (level == 3) {
            EXPECT_GT(j[0], 35) << "level 3 lands nearly every step on the beat";
            EXPECT_EQ(j[2], 0) << "its taps come at the landing, never a whole window late";
        }
    }
    EXPECT_GT(score[3], 8000);
    EXPECT_LT(score[1], score[3]);
    EXPECT_GT(score[1], 0);
}

TEST_F(Game206Test, TheFloorTurnsAtItsTimesAFrameAStep)
{
    makeGame();
    startAt(11265);
    hooks().onFrame(1.0 / 60);
    EXPECT_FALSE(game->vBGPlay);
    setPlayed(11266);
    hooks().onFrame(1.0 / 60);
    ASSERT_TRUE(game->vBGPlay);
    const int start = game->vMCBG->frameOfLabel("t1");
    EXPECT_EQ(game->vMCBG->currentFrame(), start);
    for (int i = 0; i < 4; ++i) hooks().onFrame(1.0 / 60);
    EXPECT_EQ(game->vMCBG->currentFrame(), start + 4);
    for (int i = 0; i < 200; ++i) hooks().onFrame(1.0 / 60);
    EXPECT_FALSE(game->vBGPlay);
    EXPECT_EQ(game->vMCBG->currentFrame(), game->vMCBG->frameOfLabel("t1_end"));
    EXPECT_EQ(game->vBGTimerTurn.size(), 3u);
}

TEST_F(Game206Test, TheHandHelpAlternatesItsTwoSpotsForEachSide)
{
    auto hands = makeGame<HandsUi>();
    for (int i = 0; i < 3; ++i) hooks().showHandHelp();
    const std::vector<std::pair<int, Vec2>> want = {{0, {518.5, 864}}, {1, {91.5, 96}}, {0, {366, 864}},
                                                     {1, {244, 96}},   {0, {518.5, 864}}, {1, {91.5, 96}}};
    ASSERT_EQ(hands->taps.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(hands->taps[i].first, want[i].first);
        EXPECT_DOUBLE_EQ(hands->taps[i].second.x, want[i].second.x);
        EXPECT_DOUBLE_EQ(hands->taps[i].second.y, want[i].second.y);
    }
}

TEST_F(Game206Test, TheEndFreezesTheDanceAndOnlyAnAllPerfectWinEarnsTheAchievement)
{
    struct Case {
        int error;
        bool achieved;
    };
    for (const Case c : {Case{0, true}, Case{100, false}}) {
        makeGame();
        startAt(3000);
        const Vec2 mark = game->markerField(1, Game206::NextL);
        setPlayed(3000 + c.error);
        game->testStep(1, mark.x, mark.y);
        hooks().onTimeUp();
        game->onGameOver();
        ASSERT_TRUE(game->isGameOver());
        EXPECT_EQ(game->endResult()->winner, 0);
        EXPECT_EQ(game->vAchieveSubmitted, c.achieved) << c.error;
        // Nothing glides any more and no step is launched.
        const double x = game->marker(1, Game206::FootR)->x();
        const int index = game->vDancer[0].index[1];
        play(2000);
        EXPECT_DOUBLE_EQ(game->marker(1, Game206::FootR)->x(), x);
        EXPECT_EQ(game->vDancer[0].index[1], index);
        // The dancers come back onto the floor: no footprint stays over them.
        ticks(40);
        for (int side = 1; side <= 2; ++side)
            for (int i = 0; i < 6; ++i) EXPECT_EQ(game->marker(side, i)->alpha(), 0) << side << " " << i;
    }
    // A draw: no achievement.
    makeGame();
    startAt(0);
    hooks().onTimeUp();
    game->onGameOver();
    EXPECT_EQ(game->endResult()->winner, -1);
    EXPECT_FALSE(game->vAchieveSubmitted);
}

TEST_F(Game206Test, TheReplayHashFollowsTheJudgements)
{
    makeGame();
    startAt(3000);
    const std::string before = game->stateHash();
    const Vec2 mark = game->markerField(1, Game206::NextL);
    setPlayed(3300); // a miss: no points, but the step is judged
    EXPECT_EQ(game->testStep(1, mark.x, mark.y), Judgement::Miss);
    EXPECT_EQ(ui->getScore(0), 0);
    EXPECT_NE(game->stateHash(), before);
}

} // namespace
} // namespace vyra::test
