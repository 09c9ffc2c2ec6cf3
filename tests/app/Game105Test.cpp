// Wolves and sheep: the field as set up, the push rule at its thresholds, which touch moves
// which shepherd, the wind burst, meals and relaunches, the limits that keep growing, the
// computer's choice of wolf; and the art that must agree with the lanes and the walk cycle.
// The game runs on the real runtime with its real art, under a bare interface and a mode link
// that answers the handicaps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Games/Game105/Game105.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game105::Game105;
using game105::Wolf;

class Game105Test : public GameFixture<Handicaps, Game105> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return !game->vWolf.empty(); });
        ASSERT_EQ(game->vWolf.size(), 5u) << "the art was never converted";
    }
    void start() { startPlay(); }
    Wolf& wolf(size_t lane) { return *game->vWolf[lane]; }
    /// Every wolf standing on the centre line.
    void standAll()
    {
        for (auto& w : game->vWolf) w->initPos();
    }
    void down(double x, double y, int id = 1) { hooks().onEventDown(MyTouch(x, y, id)); }
    void up(double x, double y, int id = 1) { hooks().onEventUp(MyTouch(x, y, id)); }
    int lane(int side) const { return game->vPlayers[size_t(side)]->vCol; }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game105Test, TheFieldStartsWithFiveStandingWolvesTwoFlocksAndBothShepherdsInTheMiddleLane)
{
    link->h0 = 2; // the handicap strengthens the push, never the targets
    makeGame();
    EXPECT_EQ(ui->getScoreMax(0), 5);
    EXPECT_EQ(ui->getScoreMax(1), 5);
    EXPECT_EQ(ui->vTimeMax, 45000);
    for (size_t i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(wolf(i).vPos.x, 61 + 122.0 * double(i)) << i;
        EXPECT_DOUBLE_EQ(wolf(i).vPos.y, 480) << i;
        EXPECT_EQ(wolf(i).vSpeed, 0) << i;
        EXPECT_DOUBLE_EQ(wolf(i).vRadius, 61);
    }
    EXPECT_EQ(lane(0), 2);
    EXPECT_EQ(lane(1), 2);
    EXPECT_DOUBLE_EQ(game->vPlayers[0]->vForceCoef, 1.2);
    EXPECT_DOUBLE_EQ(game->vPlayers[1]->vForceCoef, 1.0);
    // Two sheep per position, 11 to 17 positions, the first flock along the top edge.
    const size_t n = game->vSheep.size();
    EXPECT_TRUE(n % 2 == 0 && n >= 22 && n <= 34) << n;
    for (size_t i = 0; i < n; ++i) {
        const auto& s = game->vSheep[i];
        EXPECT_EQ(s.side, int(i % 2));
        if (s.side == 0) {
            EXPECT_LE(s.sheep->y(), 52.8);
        } else {
            EXPECT_GE(s.sheep->y(), 907.2);
        }
    }

    // The opening pushes: lane 1 walks up, lane 3 down, both at the least speed.
    start();
    EXPECT_DOUBLE_EQ(wolf(1).vSpeed, -50);
    EXPECT_DOUBLE_EQ(wolf(3).vSpeed, 50);
    for (size_t i : {0, 2, 4}) EXPECT_EQ(wolf(i).vSpeed, 0) << i;
}

TEST_F(Game105Test, TheArtAgreesWithTheLanesAndTheWalkCycle)
{
    makeGame();
    auto& lib = runtime->library();
    auto bg = lib.create("G105_BG");
    ASSERT_TRUE(bg);
    for (int i = 0; i < Game105::kNbCol; ++i) {
        auto path = bg->findByName("mcLane_" + std::to_string(i));
        ASSERT_TRUE(path) << i;
        const Rect r = path->getBounds(bg.get());
        EXPECT_NEAR((r.left() + r.right()) / 2, Game105::laneCentre(i), 0.5) << i;
        EXPECT_NEAR(Game105::laneCentre(i), 61 + 122 * i, 1e-9);
        EXPECT_LT(r.right() - r.left(), 122) << i;
    }
    auto art = lib.create("G105_Wolf");
    ASSERT_TRUE(art);
    EXPECT_EQ(art->totalFrames(), wolf(0).vFrameNb);
    EXPECT_EQ(art->totalFrames(), 21);
    // Facing +x: the head lies ahead of the origin, on the body's axis.
    auto head = art->findByName("mcHead");
    ASSERT_TRUE(head);
    const Rect h = head->getBounds(art.get());
    EXPECT_GT(h.left(), 0);
    EXPECT_NEAR((h.top() + h.bottom()) / 2, 0, 1);
}

TEST_F(Game105Test, ThePushStopsTurnsAndLimitsTheWolfAtItsThresholds)
{
    makeGame();
    const double dt = 1.0 / 60;
    struct Case {
        int side;
        double y, speed, expectMin, expectMax;
        const char* what;
        double limit = 1000;
    };
    const Case cases[] = {
        // Walking at a shepherd from within 0.4 x 960 of his edge: stopped and sent back.
        {0, 600, 300, -60, -50, "side 0 turns a wolf at 600"},
        {1, 360, -300, 50, 60, "side 1 turns a wolf at 360"},
        // Farther away it is only slowed.
        {0, 500, 300, 299 - 2.0 * 50 * dt * 4, 300 - 1, "side 0 slows a wolf at 500"},
        // Out of reach: more than 576 units from the shepherd's edge.
        {0, 383, 30, 30, 30, "side 0 cannot reach 383"},
        {1, 577, -30, -30, -30, "side 1 cannot reach 577"},
        // A standing wolf pushed away walks off at the least speed.
        {0, 480, 0, -50, -50, "side 0 from standing"},
        {1, 480, 0, 50, 50, "side 1 from standing"},
        // The limit.
        {0, 700, -100, -100, -100, "side 0 at the limit", 100},
    };
    for (const Case& c : cases) {
        Wolf& w = wolf(0);
        w.vPos.y = c.y;
        w.vSpeed = c.speed;
        w.vSpeedMax = c.limit;
        w.addForce(c.side, dt);
        EXPECT_GE(w.vSpeed, c.expectMin) << c.what;
        EXPECT_LE(w.vSpeed, c.expectMax) << c.what;
    }

    // Both shepherds on one standing wolf: it stands while a frame's push is below 50 ...
    Wolf& w = wolf(2);
    for (double y : {384.5, 480.0, 575.5}) {
        w.vPos.y = y;
        w.vSpeed = 0;
        w.addForce(0, dt);
        w.addForce(1, dt);
        EXPECT_EQ(w.vSpeed, 0) << y;
    }
    // ... and once it reaches 50 side 1's push, larger by the tenth of a unit of the border on
    // each side, leaves a hair of speed that the least speed makes 50 toward the bottom edge.
    w.vPos.y = 480;
    w.vSpeed = 0;
    w.vSpeedMax = 1000;
    const double r = (480 - 0.1) / 960;
    w.vCoefForce = std::sqrt(50 / (50 * dt)) - r + 1e-6;
    w.addForce(0, dt);
    EXPECT_LT(w.vSpeed, -50);
    w.addForce(1, dt);
    EXPECT_DOUBLE_EQ(w.vSpeed, 50);
}

TEST_F(Game105Test, ATouchMovesItsSidesShepherdToTheTruncatedLane)
{
    makeGame();
    start();
    struct Case {
        double x, y;
        int side, lane;
    };
    // Lane = 5 x / 610 truncated toward zero: x down to -122 (excluded) is lane 0, x at or
    // past 610 none; the middle band between 384 and 576 belongs to no one.
    const Case cases[] = {{400, 900, 0, 3},  {-50, 900, 0, 0}, {-121.9, 900, 0, 0}, {-122, 900, 0, 0},
                          {615, 900, 0, 0},  {609.9, 900, 0, 4}, {610, 900, 0, 4},  {130, 577, 0, 1},
                          {300, 576, 0, 1},  {300, 384, 1, 2},  {500, 383, 1, 4},  {0, 10, 1, 0}};
    for (const Case& c : cases) {
        down(c.x, c.y);
        up(c.x, c.y);
        EXPECT_EQ(lane(c.side), c.lane) << c.x << "," << c.y;
    }
}

TEST_F(Game105Test, AWindBurstShowsOnlyForALaneChangeAfterARelease)
{
    makeGame();
    start();
    const size_t before = game->numChildren();
    down(100, 900, 1); // lane 0: a burst
    EXPECT_EQ(game->numChildren(), before + 1);
    down(300, 900, 2); // a second finger of the same side while the first is down: none
    EXPECT_EQ(lane(0), 2);
    EXPECT_EQ(game->numChildren(), before + 1);
    up(300, 900, 2);
    down(300, 900, 3); // the same lane: none
    EXPECT_EQ(game->numChildren(), before + 1);
    down(500, 100, 4); // the other side keeps its own flag
    EXPECT_EQ(lane(1), 4);
    EXPECT_EQ(game->numChildren(), before + 2);
}

TEST_F(Game105Test, IdleShepherdsLetBothOpeningWolvesEatOnTheSameFrame)
{
    makeGame();
    start();
    int frames = 1;
    while (ui->getScore(0) == 0 && ui->getScore(1) == 0 && frames < 60 * 10) {
        ticks();
        ++frames;
    }
    EXPECT_EQ(ui->getScore(0), 1);
    EXPECT_EQ(ui->getScore(1), 1);
    EXPECT_NEAR(frames / 60.0, 323.0 / 50, 0.05);
    EXPECT_FALSE(wolf(1).vRunning);
    EXPECT_FALSE(wolf(3).vRunning);
    EXPECT_EQ(wolf(2).vSpeed, 0);
    int eaten[2] = {};
    for (const auto& s : game->vSheep) eaten[s.side] += s.done;
    EXPECT_EQ(eaten[0], 1);
    EXPECT_EQ(eaten[1], 1);
    // The eaten sheep is the nearest of its flock to the lane.
    const auto* nearest = game->getSheep(wolf(1).vPos.x, 0);
    ASSERT_TRUE(nearest);
    for (const auto& s : game->vSheep)
        if (s.done && s.side == 0) {
            EXPECT_GE(std::abs(nearest->sheep->x() - 183) + 1e-9, std::abs(s.sheep->x() - 183));
        }

    // Half a second after the meal the wolf is back on the centre line, standing; its limits
    // kept what they had grown to.
    const double coef = wolf(1).vCoefForce;
    seconds(0.55);
    EXPECT_TRUE(wolf(1).vRunning);
    EXPECT_GT(wolf(1).vCoefForce, 1.5 + 0.15 * 6);
    EXPECT_GE(wolf(1).vCoefForce, coef);
}

TEST_F(Game105Test, LateTicksAreOrdinaryStepsSoTheOpeningMealsComeAsWithoutThem)
{
    // A tick 0.2 to 1 s late runs six ordinary steps: 65 late ticks are the 390 steps of play
    // in which both opening wolves eat, and the game stands as it does after 390 plain ticks.
    auto play = [this](int lateMs) {
        runtime->setRandom(std::make_unique<SeededRandom>(3));
        kit::Toolz::setSeed(3);
        makeGame();
        start();
        lateTicks(65, lateMs);
        return game->stateHash();
    };
    const std::string plain = play(0);
    ASSERT_EQ(ui->getScore(0), 1);
    ASSERT_EQ(ui->getScore(1), 1);
    for (int ms : {200, 500, 1000}) {
        SCOPED_TRACE(std::to_string(ms) + " ms late");
        EXPECT_EQ(play(ms), plain);
        EXPECT_EQ(ui->getScore(0), 1);
        EXPECT_EQ(ui->getScore(1), 1);
    }
}

TEST_F(Game105Test, RunningLimitsGrowForTheWholeGameAndTheFifthPointEndsIt)
{
    makeGame();
    start();
    Wolf& w = wolf(0);
    w.vCoefForce = 1.5;
    w.vSpeedMax = 100;
    for (int i = 0; i < 45 * 60; ++i) w.onFrame(1.0 / 60);
    EXPECT_NEAR(w.vSpeedMax, 550, 1e-6);
    EXPECT_NEAR(w.vCoefForce, 8.25, 1e-6);
    w.initPos();
    EXPECT_NEAR(w.vSpeedMax, 550, 1e-6);

    // The walk cycle advances with the distance: 70 units make one round of the 21 frames.
    w.vFrame = 1;
    w.vSpeed = 60;
    w.vPos.y = 300;
    w.getGraf();
    w.onFrame(0.5); // 30 units: 9 frames on
    EXPECT_NEAR(w.vFrame, 10, 1e-9);
    EXPECT_EQ(w.vGraf->rotation(), 90);
    w.onFrame(1.0 / 3); // 20 more: frame 16
    w.vSpeed = -60;
    w.onFrame(0.5); // 30 up: 25 wraps to 4
    EXPECT_NEAR(w.vFrame, 4, 1e-9);
    EXPECT_EQ(w.vGraf->rotation(), -90);

    ui->addScoreSide(0, 4);
    w.vPos.y = 157.5; // half a unit from the end line: one step of 1/60 s at 60 crosses it
    w.vSpeed = -60;
    w.vRunning = true;
    ticks();
    EXPECT_EQ(ui->getScore(0), 5);
    ticks();
    ASSERT_TRUE(game->isGameOver());
    EXPECT_EQ(game->endResult()->winner, 0);
}

TEST_F(Game105Test, TheComputerMovesToTheHighestWolfThatComesAtItsEdge)
{
    // Lane 0 walks down (never chosen), lane 1 walks up at 250, lane 4 stands at 200, lane 3
    // stands at 500 (beyond the watch line below level 3).
    auto setField = [this](bool onlyLane3) {
        standAll();
        wolf(0).vPos.y = 300;
        wolf(0).vSpeed = 60;
        if (onlyLane3) {
            wolf(3).vPos.y = 500;
            for (size_t i : {1, 2, 4}) wolf(i).vSpeed = 40;
        } else {
            wolf(1).vPos.y = 250;
            wolf(1).vSpeed = -50;
            wolf(4).vPos.y = 200;
        }
    };
    auto nextLane = [&](bool onlyLane3) {
        for (int t = 0; t < 300; ++t) {
            setField(onlyLane3);
            ticks();
            if (lane(1) != 2) return lane(1);
        }
        return lane(1);
    };
    for (int level = 1; level <= 3; ++level) {
        makeGame(level);
        start();
        if (level >= 2) {
            EXPECT_EQ(nextLane(false), 4) << level;
        }
        makeGame(level);
        start();
        EXPECT_EQ(nextLane(true), level == 3 ? 3 : 2) << level;
    }

    // Against an idle human, level 3 wins.
    makeGame(3);
    start();
    seconds(46);
    ASSERT_TRUE(game->isGameOver());
    EXPECT_EQ(game->endResult()->winner, 1);
}

/// An interface that records the hands it is asked to show.
class HandsUi : public InterfaceXXX {
public:
    void handShortTap(int side, Vec2 p) override { taps.push_back({side, p}); }
    std::vector<std::pair<int, Vec2>> taps;
};

TEST_F(Game105Test, TheHandHelpAlternatesItsTwoSpotsAcrossGamesMirroredForTheTopSide)
{
    Game105::vHandStep = 1;
    auto hands = placeGame<HandsUi>(0, [this] { return !game->vWolf.empty(); });
    hooks().showHandHelp();
    hooks().showHandHelp();
    EXPECT_DOUBLE_EQ(game->vHandRestart, 1.5);
    hooks().showHandHelp();
    // A new game carries on where the last one stopped.
    auto next = placeGame<HandsUi>(0, [this] { return !game->vWolf.empty(); });
    hooks().showHandHelp();
    const std::vector<std::pair<int, Vec2>> want = {{0, {427, 816}}, {1, {183, 144}}, {0, {183, 816}},
                                                     {1, {427, 144}}, {0, {427, 816}}, {1, {183, 144}}};
    ASSERT_EQ(hands->taps.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) {
        EXPECT_EQ(hands->taps[i].first, want[i].first) << i;
        EXPECT_NEAR(hands->taps[i].second.x, want[i].second.x, 1e-9) << i;
        EXPECT_NEAR(hands->taps[i].second.y, want[i].second.y, 1e-9) << i;
    }
    ASSERT_EQ(next->taps.size(), 2u);
    EXPECT_NEAR(next->taps[0].second.x, 183, 1e-9);
    EXPECT_NEAR(next->taps[1].second.x, 427, 1e-9);
}

TEST_F(Game105Test, TheGamesOwnStateChangesTheHash)
{
    makeGame();
    start();
    auto& wolf = *game->vWolf[2];
    auto& shepherd = *game->vPlayers[1];
    expectEachFlipMovesTheHash(*game, {
        {"a wolf's place", [&] { wolf.vPos.y += 1; }},
        {"a wolf's speed", [&] { wolf.vSpeed += 1; }},
        {"a wolf's push factor", [&] { wolf.vCoefForce += 0.5; }},
        {"a wolf's top speed", [&] { wolf.vSpeedMax += 1; }},
        {"a wolf at rest", [&] { wolf.vRunning = !wolf.vRunning; }},
        {"a shepherd's lane", [&] { shepherd.vCol = (shepherd.vCol + 1) % 5; }},
        {"a shepherd's burst allowed", [&] { shepherd.vCanParticle = !shepherd.vCanParticle; }},
        {"an eaten flock", [&] { game->vSheep.front().done = !game->vSheep.front().done; }},
    });
}

} // namespace
} // namespace vyra::test
