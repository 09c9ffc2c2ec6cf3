// The slot-car race's rules: the track as read and smoothed, and the road of the art drawn on
// it; the speeds, the start signal and held presses; leaving the road where the bend's radius
// says; the lanes; the scores; and the computer's speed limits.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <optional>
#include <regex>
#include <sstream>

#include "Games/Game118/Game118.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "platform/art/Library.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game118::Car;
using game118::Game118;
using game118::Track;

class Game118Test : public GameFixture<Handicaps, Game118> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vCars[0]); });
        ASSERT_TRUE(game->vCars[1]) << "the art was never converted";
    }
    /// Started, with the cars released as at the start signal.
    void release()
    {
        game->startGame();
        ticks();
        for (auto& car : game->vCars) car->carJoined();
    }
    void frames(int n, double dt = 1.0 / 60)
    {
        for (int i = 0; i < n; ++i) hooks().onFrame(dt);
    }
    Car& car(int side) { return *game->vCars[size_t(side)]; }
    std::shared_ptr<InterfaceXXX> ui;
};

double segmentDistance(Vec2 p, Vec2 a, Vec2 b)
{
    const Vec2 d = b - a;
    const double l = d.x * d.x + d.y * d.y;
    const double t = l == 0 ? 0 : std::clamp(((p.x - a.x) * d.x + (p.y - a.y) * d.y) / l, 0.0, 1.0);
    return (p - (a + d * t)).length();
}

TEST(Game118Track, TheTrackIsAuthoredAsTheRaceNeeds)
{
    const auto raw = Track::parse(Track::gameTrack());
    ASSERT_EQ(raw.size(), 278u);
    EXPECT_EQ(Track::gameTrack().substr(0, 31), "315;494_337;494_475;493_481;493");
    EXPECT_EQ(raw.back(), (Vec2{315, 494}));
    const Track track(Track::gameTrack());
    EXPECT_NEAR(track.vLength, 3081, 40);
    double l = 610, r = 0, t = 960, b = 0;
    for (Vec2 p : track.vPath) l = std::min(l, p.x), r = std::max(r, p.x), t = std::min(t, p.y), b = std::max(b, p.y);
    EXPECT_NEAR(l, 53.7, 0.5);
    EXPECT_NEAR(r, 556.3, 0.5);
    EXPECT_NEAR(t, 69.1, 0.5);
    EXPECT_NEAR(b, 890.9, 0.5);
    EXPECT_NEAR(track.vPath[0].x, 323, 1);
    EXPECT_NEAR(track.vPath[0].y, 494, 1);
    // No two segments cross, and both buttons stand clear of the road (60 wide, button 52).
    const int n = track.size();
    auto side = [](Vec2 p, Vec2 q, Vec2 s) { return (q.x - p.x) * (s.y - p.y) - (q.y - p.y) * (s.x - p.x); };
    for (int i = 0; i < n; ++i)
        for (int j = i + 2; j < n; ++j) {
            if (i == 0 && j == n - 1) continue;
            const Vec2 a = track.getSpot(i), b2 = track.nextSpot(i), c = track.getSpot(j), d = track.nextSpot(j);
            EXPECT_FALSE(side(a, b2, c) * side(a, b2, d) < 0 && side(c, d, a) * side(c, d, b2) < 0) << i << " " << j;
        }
    for (Vec2 button : Game118::kButtons)
        for (int i = 0; i < n; ++i) EXPECT_GT(segmentDistance(button, track.getSpot(i), track.nextSpot(i)), 30 + 52);
}

TEST(Game118Track, NeitherPuppetHidesTheRoadOrTheCarsOnIt)
{
    const Track track(Track::gameTrack());
    for (int side = 0; side < 2; ++side) {
        // The puppet's box on the field: side 1's is turned half a turn about its feet.
        const Vec2 size = Game118::kPuppetSize * Game118::kPuppetScales[size_t(side)];
        const Vec2 feet = Game118::kPuppetFeet[size_t(side)];
        const double top = side == 0 ? feet.y - size.y : feet.y, bottom = side == 0 ? feet.y : feet.y + size.y;
        const double left = feet.x - size.x / 2, right = feet.x + size.x / 2;
        EXPECT_GE(left, 0) << side;
        EXPECT_LE(right, Game118::kWidth) << side;
        EXPECT_GE(top, 0) << side;
        EXPECT_LE(bottom, Game118::kHeight) << side;
        // Every point of the road's middle line lies more than half the road (30) plus a car's
        // lane offset away from the box.
        for (Vec2 p : track.vPath) {
            const double dx = std::max({left - p.x, 0.0, p.x - right});
            const double dy = std::max({top - p.y, 0.0, p.y - bottom});
            EXPECT_GT(std::hypot(dx, dy), 30) << "side " << side << " road at " << p.x << "," << p.y;
        }
    }
}

TEST(Game118Track, TheRoadOfTheArtIsDrawnOnTheSmoothedPath)
{
    std::ifstream in(VYRA_SOURCE_DIR "/art/games/118.svg");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string svg = ss.str();
    std::smatch m;
    ASSERT_TRUE(std::regex_search(svg, m, std::regex("data-name=\"mcRoad\" d=\"M([^\"Z]*)Z\"")));
    std::istringstream points(std::regex_replace(m[1].str(), std::regex("L"), " "));
    std::vector<Vec2> road;
    for (double x, y; points >> x >> y;) road.push_back({x, y});
    const Track track(Track::gameTrack());
    ASSERT_GT(road.size(), 270u);
    for (Vec2 p : road) {
        double best = 1e9;
        for (Vec2 q : track.vPath) best = std::min(best, (p - q).length());
        EXPECT_LT(best, 0.1);
    }
}

TEST_F(Game118Test, APressBeforeTheSignalStartsTheCarAtItAndAReleaseBeforeItDoesNothing)
{
    makeGame();
    game->startGame();
    ticks();
    hooks().onEventDown(MyTouch(500, 800, 1)); // side 0 holds
    hooks().onEventDown(MyTouch(100, 100, 2)); // side 1 presses and lets go
    hooks().onEventUp(MyTouch(100, 100, 2));
    frames(10);
    EXPECT_EQ(car(0).vSpeed, 0);
    for (auto& c : game->vCars) c->carJoined();
    EXPECT_TRUE(car(0).vAccel);
    EXPECT_FALSE(car(1).vAccel);
    hooks().onFrame(0);
    EXPECT_EQ(car(0).vSpeed, 100);
}

TEST_F(Game118Test, HeldFromStandstillTheCarReachesItsTopSpeedIn2point75Seconds)
{
    makeGame();
    release();
    car(0).onMDown();
    // On a straight of its own: drive the speed rule alone.
    // The first step gives 100 at once, then 2.75 s more of 400 a second.
    for (int i = 0; i < 276; ++i) {
        car(0).vDeltaRot = 0;
        car(0).onFrame(0.01);
        if (!car(0).vRunning) car(0).carJoined();
    }
    EXPECT_NEAR(car(0).vSpeed, 1200, 1e-6);
    car(0).onMUp();
    int steps = 0;
    while (car(0).vSpeed > 0 && steps < 200) car(0).onFrame(0.01), ++steps;
    EXPECT_NEAR(steps, 69, 1);
}

TEST_F(Game118Test, TheBendLimitGrowsWithTheHandicap)
{
    link->h0 = 1;
    link->h1 = 2;
    makeGame();
    EXPECT_DOUBLE_EQ(car(0).limitFall(), 93.5);
    EXPECT_DOUBLE_EQ(car(1).limitFall(), 102);
}

TEST_F(Game118Test, TooFastForTheFirstBendThePilotIsThrownOff)
{
    makeGame();
    release();
    // The first bend (radius about 77): about 112 x sqrt(77) = 980 units a second is too fast.
    for (double speed : {800.0, 1150.0}) {
        Car& c = car(0);
        c.vSpot = 0;
        c.vSpotDist = 0;
        c.vDeltaRot = 0;
        c.carJoined();
        c.onMDown();
        car(0).vSpeed = speed;
        bool out = false;
        for (int i = 0; i < 40 && !out; ++i) {
            car(0).vSpeed = speed;
            hooks().onFrame(1.0 / 60);
            out = !car(0).vRunning;
        }
        EXPECT_EQ(out, speed > 980) << speed;
    }
}

TEST_F(Game118Test, TheScoreIsTheShareOfThreeLapsAndLevelCarsKeepTheirLanes)
{
    makeGame();
    release();
    EXPECT_EQ(game->vFullLength, int(3 * game->vTrack.vLength));
    car(0).vDistDoneTotal = game->vFullLength / 2.0;
    game->setProgress(0, car(0).vDistDoneTotal);
    EXPECT_EQ(ui->getScore(0), 5000);
    car(0).vDistDoneTotal = game->vTrack.vLength;
    car(1).vDistDoneTotal = 0;
    game->checkDoublefile();
    EXPECT_DOUBLE_EQ(car(0).vDeltaLinePercent, 1);
    EXPECT_DOUBLE_EQ(car(1).vDeltaLinePercent, -1);
    car(1).vDistDoneTotal = game->vTrack.vLength - 150;
    game->checkDoublefile();
    EXPECT_DOUBLE_EQ(car(0).vDeltaLinePercent, 0);
}

TEST_F(Game118Test, AStalledTickNeverChangesWhereAHeldCarLeavesTheRoad)
{
    // Held from the signal, car 0 takes the first bends too fast. One tick comes late on the
    // way: game time runs in ordinary steps, so the pilot is thrown off at the same point of
    // the track whatever the stall's length.
    std::optional<double> exitAt;
    for (double stall : {0.0, 0.1, 0.2, 0.5, 1.0}) {
        SCOPED_TRACE(stall);
        makeGame();
        release();
        hooks().onEventDown(MyTouch(300, 900, 1));
        ticks(30);
        clock->advance(stall * 1000);
        runtime->tick();
        for (int i = 0; i < 600 && car(0).vRoadExits == 0; ++i) ticks();
        ASSERT_EQ(car(0).vRoadExits, 1);
        if (!exitAt) exitAt = car(0).vDistDoneTotal;
        EXPECT_DOUBLE_EQ(car(0).vDistDoneTotal, *exitAt);
    }
}

TEST_F(Game118Test, TwoCarsFinishingInTheSameFrameEndInADraw)
{
    // Both cars cross the line in one frame, by different margins: both score the full
    // target and no more, whichever side is ahead.
    for (int ahead = 0; ahead < 2; ++ahead) {
        makeGame();
        release();
        car(ahead).vDistDoneTotal = game->vFullLength - 2;
        car(1 - ahead).vDistDoneTotal = game->vFullLength - 6;
        for (int side = 0; side < 2; ++side) car(side).vSpeed = 600;
        ticks(2);
        EXPECT_EQ(ui->getScore(0), Game118::kScoreTarget) << ahead;
        EXPECT_EQ(ui->getScore(1), Game118::kScoreTarget) << ahead;
        EXPECT_TRUE(game->isGameOver()) << ahead;
        EXPECT_EQ(ui->getWinner(), -1) << ahead;
    }
}

TEST_F(Game118Test, TheReplayHashFollowsEachHiddenFieldOfTheRace)
{
    makeGame();
    release();
    auto& g = *game;
    expectEachFlipMovesTheHash(g, {
        {"spot", [&] { g.vCars[0]->vSpot += 1; }},
        {"way along the spot", [&] { g.vCars[1]->vSpotDist += 1; }},
        {"speed", [&] { g.vCars[0]->vSpeed += 1; }},
        {"distance", [&] { g.vCars[1]->vDistDoneTotal += 1; }},
        {"bend load", [&] { g.vCars[0]->vDeltaRot += 1; }},
        {"running", [&] { g.vCars[1]->vRunning = !g.vCars[1]->vRunning; }},
        {"held", [&] { g.vCars[0]->vAccel = !g.vCars[0]->vAccel; }},
        {"press before the signal", [&] { g.vCars[1]->vTapBefore = !g.vCars[1]->vTapBefore; }},
        {"road exits", [&] { g.vCars[0]->vRoadExits += 1; }},
        {"countdown", [&] { g.vCountdown += 1; }},
        {"side 0 left the road", [&] { g.vRoadExit = !g.vRoadExit; }},
        {"computer's limit", [&] { g.vIASpeedLimit += 1; }},
    });
}

void expectLimits(Game118& game, int level)
{
    for (int i = 0; i < 50; ++i) {
        game.iaRecalcSpeedLimit();
        EXPECT_GE(game.vIASpeedLimit, 400 + (3 - level) * 40);
        EXPECT_LT(game.vIASpeedLimit, 550 + (3 - level) * 100);
    }
}

TEST_F(Game118Test, TheComputerAtLevel3DrawsLimitsFrom400To549)
{
    makeGame(3);
    expectLimits(*game, 3);
}

TEST_F(Game118Test, TheComputerAtLevel1DrawsLimitsFrom480To749)
{
    makeGame(1);
    expectLimits(*game, 1);
}

} // namespace
} // namespace vyra::test
