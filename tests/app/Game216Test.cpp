// Treadmill bike: the art's numbers against the rules (treadmill ends, belt period, cones,
// rider frames, topple ranges), the drift and the handicap, the cranks and their dead zone,
// scores and falls (one, both, at exactly the end), the belts' windows, the cones, the tilt
// schedule, the computer keeping its rider on, and a fall that stops only the game's own tilt.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Games/Game216/Game216.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/tween/Tween.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game216::Game216;

// Drives a two-rider treadmill game through its public state and its touch and frame hooks, and
// checks positions, scores, falls and art sizes by number. A test that needs a running game calls
// makeGame, then start, and often holdLevel, because the tilt would otherwise shift the riders
// between the setup and the check. A single hooks().onFrame runs one step of the rules by hand,
// while ticks and play let the tweens, timers and the end of the game follow. The tests work on
// the shared fixture's game pointer, so makeGame may be called again in a loop to begin a fresh
// round.
class Game216Test : public GameFixture<Handicaps, Game216> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vBCWheel[1]); });
        ASSERT_TRUE(game->vBCWheel[1]) << "the art was never converted";
    }
    void start() { startPlay(); }
    /// Milliseconds of play: the bare interface keeps no timer of its own.
    void play(int millis)
    {
        // One pass counts as 17 ms, so play(2100) makes 124 ticks. The loop leaves early once the
        // game is over, so a caller that needs the end must ask for it and not rely on the time
        // having passed.
        for (int t = 0; t < millis && !game->isGameOver(); t += 17) {
            ticks();
        }
    }
    /// Puts a rider at x at once, drawn and target alike.
    void place(int side, double x)
    {
        // The drawn place eases toward the target on each frame. Were only one of the two set, the
        // next step would pull the rider away from x and the expected scores would no longer hold.
        game->vPosX[size_t(side)] = x;
        game->vNextPosX[size_t(side)] = x;
    }
    /// Holds the treadmill level: no tilt tween, no drift.
    void holdLevel()
    {
        // The tween has to go first, since a running one would write its own angle over the zero.
        // With the angle at 0 the drift, which is a share of the angle, is 0 as well.
        game->stopPlay();
        game->setAngle(0);
    }
    Tweens& tweens() { return game->tweens(); }

    std::shared_ptr<InterfaceXXX> ui;
};

// The clips come straight from the library with no game placed, so a failure here points at the
// art and not at the game's layout. The bounds are taken in the holder's or the belt's own space,
// where the constants can be compared directly.
TEST_F(Game216Test, TheArtHoldsTheRulesNumbers)
{
    Library& library = runtime->library();
    auto treadmill = library.create("G216_Treadmill");
    ASSERT_TRUE(treadmill);
    auto holder = treadmill->childClip("mcTreadmill");
    ASSERT_TRUE(holder);
    // The belts' windows, read by the game, end with the treadmill.
    for (const char* mask : {"mcMask1", "mcMask2"}) {
        auto shape = holder->childByName(mask);
        ASSERT_TRUE(shape) << mask;
        const Rect r = shape->getBounds(holder.get());
        EXPECT_NEAR(r.left(), -Game216::kEnd, 0.5) << mask;
        EXPECT_NEAR(r.right(), Game216::kEnd, 0.5) << mask;
    }
    // The frame ends where the masks do (its ink line straddles the edge).
    auto body = holder->childByName("mcFrame");
    ASSERT_TRUE(body);
    const Rect frame = body->getBounds(holder.get());
    EXPECT_NEAR(frame.left(), -Game216::kEnd, 4);
    EXPECT_NEAR(frame.right(), Game216::kEnd, 4);

    // Each belt is one 128-unit tile repeated: moved by up to a period either way it still
    // fills its mask, and what it shows repeats every 128 units.
    for (int lane = 1; lane <= 2; ++lane) {
        auto belt = treadmill->childClip("mcTreadmill.mcRoad" + std::to_string(lane));
        ASSERT_TRUE(belt);
        const Rect r = belt->getBounds(belt.get());
        EXPECT_LE(r.left(), -Game216::kEnd - Game216::kBeltPeriod);
        EXPECT_GE(r.right(), Game216::kEnd + Game216::kBeltPeriod);
        // Two extra rows leave an empty line above and below the belt. The matrix moves its top
        // left corner to (0, 1), and the sampling starts at row 2 and stops short of the last
        // rows, so that blended edge pixels are not compared.
        const int w = int(r.w), h = int(r.h) + 2;
        BitmapData pic(w, h, true, 0);
        pic.draw(*belt, Matrix{1, 0, 0, 1, -r.x, -r.y + 1});
        int same = 0, checked = 0;
        // Each sampled pixel is compared with the one a period to its right: column 0 with 128,
        // column 7 with 135. The loop ends a period before the picture does, so the second read
        // stays inside it.
        for (int x = 0; x + int(Game216::kBeltPeriod) < w; x += 7)
            for (int y = 2; y < h - 2; y += 5) {
                ++checked;
                same += pic.getPixel32(x, y) == pic.getPixel32(x + int(Game216::kBeltPeriod), y);
            }
        EXPECT_EQ(same, checked) << "lane " << lane;
    }

    // The rider: the pedalling frames, the cheer, and the parts the game dresses.
    auto rider = library.create("G216_Puppet");
    ASSERT_TRUE(rider);
    EXPECT_GE(rider->totalFrames(), Game216::kFrameEnd - 1);
    for (const char* part : {"mcBike", "mcBody", "mcArm", "mcHead"}) EXPECT_TRUE(rider->childClip(part)) << part;
    auto bike = rider->childClip("mcBike");
    EXPECT_GE(bike->totalFrames(), Game216::kFrameEnd - 1) << "the bike follows the rider's frames";
    for (const char* part : {"mcBike", "mcPlot", "mcP1", "mcP2"}) {
        auto p = bike->childClip(part);
        ASSERT_TRUE(p) << part;
        // Two frames are two looks, one for each side. The game puts side 1's parts on frame 2, so
        // a part with a single frame could not be told apart.
        EXPECT_EQ(p->totalFrames(), 2) << part;
    }
    rider->gotoAndStop(std::string("anim_win"));
    const int winFrom = rider->currentFrame();
    rider->gotoAndStop(std::string("anim_win_end"));
    EXPECT_GE(winFrom, Game216::kFrameEnd) << "the cheer lies after the pedalling cycle";
    EXPECT_GT(rider->currentFrame(), winFrom);

    // The cones topple from frame 2 on, never touching the standing frame 1.
    auto cone = library.create("G216_Cone");
    ASSERT_TRUE(cone);
    for (const std::string dir : {"left", "right"}) {
        cone->gotoAndStop("anim_" + dir);
        const int from = cone->currentFrame();
        cone->gotoAndStop("anim_" + dir + "_end");
        EXPECT_GE(from, 2) << dir;
        EXPECT_GT(cone->currentFrame(), from) << dir;
    }

    // The wheel's parts, side 1's look on frame 2.
    auto wheel = library.create("G216_Wheel");
    ASSERT_TRUE(wheel);
    for (const char* part : {"mcPedalier", "mcPedale"}) EXPECT_EQ(wheel->childClip(part)->totalFrames(), 2) << part;
}

TEST_F(Game216Test, TheFieldIsLaidOutWhereTheRulesPutIt)
{
    makeGame();
    EXPECT_EQ(ui->getScoreMax(0), 480);
    EXPECT_EQ(ui->getScoreMax(1), 480);
    EXPECT_EQ(ui->getScore(0), 240);
    EXPECT_EQ(ui->getScore(1), 240);
    EXPECT_EQ(ui->vTime, 30000);
    EXPECT_DOUBLE_EQ(game->vBCPuppet[0]->y(), -128);
    EXPECT_DOUBLE_EQ(game->vBCPuppet[1]->y(), 128);
    EXPECT_EQ(game->vBCPuppet[0]->currentFrame(), 10);
    EXPECT_EQ(game->vBCPuppet[1]->part("mcBody")->currentFrame(), 2);
    EXPECT_DOUBLE_EQ(game->vBCWheel[0]->y(), 864);
    EXPECT_DOUBLE_EQ(game->vBCWheel[1]->y(), 96);
    // The list holds side 0's pair first and then side 1's, each with the left cone before the
    // right. Rider 0 at 150 therefore meets cone 1, and rider 1 at -150 meets cone 2.
    const double coneX[4] = {-192, 192, -192, 192};
    const double coneY[4] = {-32, -32, 32, 32};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(game->vConeList[size_t(i)]->x(), coneX[i]);
        EXPECT_DOUBLE_EQ(game->vConeList[size_t(i)]->y(), coneY[i]);
    }
    EXPECT_GE(game->vTimerWait, 1);
    EXPECT_LT(game->vTimerWait, 2);
}

TEST_F(Game216Test, AClockwiseQuarterTurnMovesEachRiderToItsPlayersRight)
{
    makeGame();
    start();
    holdLevel();
    const double r = 60;
    // Side 0: from the wheel's right to its bottom is 90 degrees clockwise (y points down).
    hooks().onEventDown(MyTouch(305 + r, 864, 1));
    EXPECT_EQ(game->vID[0], 1);
    // A degree on the wheel is a quarter unit of travel. Nine steps of 10 degrees give 2.5 units
    // each, 22.5 in all, which also shows that the first step is measured from the place of the
    // touch down. The pedalling rate keeps the whole part of the last step, 2.
    for (int a = 10; a <= 90; a += 10)
        hooks().onEventMove(MyTouch(305 + r * std::cos(a * M_PI / 180), 864 + r * std::sin(a * M_PI / 180), 1));
    EXPECT_NEAR(game->vNextPosX[0], 90 * 0.25, 1e-6);
    EXPECT_EQ(game->vAngleDif[0], int(10 * 0.25));
    // Side 1 turning its wheel clockwise on the screen goes toward -x: its own right.
    hooks().onEventDown(MyTouch(305 + r, 96, 2));
    EXPECT_EQ(game->vID[1], 2);
    for (int a = 10; a <= 90; a += 10)
        hooks().onEventMove(MyTouch(305 + r * std::cos(a * M_PI / 180), 96 + r * std::sin(a * M_PI / 180), 2));
    EXPECT_NEAR(game->vNextPosX[1], -90 * 0.25, 1e-6);

    // The centre zone turns nothing and stops the pedalling.
    const double before = game->vNextPosX[0];
    hooks().onEventMove(MyTouch(305 + 5, 864 + 5, 1));
    EXPECT_DOUBLE_EQ(game->vNextPosX[0], before);
    EXPECT_EQ(game->vAngleDif[0], 0);

    // A still finger keeps pedalling at its last rate; a lifted one stops.
    hooks().onEventMove(MyTouch(305, 864 + r, 1));
    // This is 10 degrees further on, from the wheel's bottom at 90 to 100, so the move leaves a
    // rate other than 0 for the still finger to keep.
    hooks().onEventMove(MyTouch(305 - r * std::sin(M_PI / 18), 864 + r * std::cos(M_PI / 18), 1));
    const int rate = game->vAngleDif[0];
    EXPECT_NE(rate, 0);
    ticks(5);
    EXPECT_EQ(game->vAngleDif[0], rate);
    // The release is matched by its touch id alone: its point (0, 0) is far from the wheel, yet
    // the wheel is freed.
    hooks().onEventUp(MyTouch(0, 0, 1));
    EXPECT_EQ(game->vID[0], -1);
    EXPECT_EQ(game->vAngleDif[0], 0);
}

TEST_F(Game216Test, ASecondFingerTakesTheWheelAndTheFirstTakesItBackOnlyWhenFree)
{
    makeGame();
    start();
    hooks().onEventDown(MyTouch(380, 864, 1));
    hooks().onEventDown(MyTouch(230, 864, 2));
    EXPECT_EQ(game->vID[0], 2);
    const double before = game->vNextPosX[0];
    hooks().onEventMove(MyTouch(305, 950, 1));
    EXPECT_EQ(game->vID[0], 2) << "the first finger's moves turn nothing";
    EXPECT_DOUBLE_EQ(game->vNextPosX[0], before);
    hooks().onEventUp(MyTouch(0, 0, 2));
    hooks().onEventMove(MyTouch(305, 950, 1));
    EXPECT_EQ(game->vID[0], 1) << "the free wheel is taken by the next move in its half";
}

TEST_F(Game216Test, TheTiltCarriesTheRidersLessWithAHandicap)
{
    struct Case {
        int h0, h1;
        double share0, share1;
    };
    // A handicap step takes 0.05 off the share of 0.15, so 1 leaves 0.10 and 2 leaves 0.05. At an
    // angle of 10 without a handicap the targets become 1.5 and -1.5, the two riders being carried
    // in opposite directions.
    for (const Case c : {Case{0, 0, 0.15, 0.15}, Case{1, 0, 0.10, 0.15}, Case{0, 2, 0.15, 0.05}}) {
        SCOPED_TRACE(std::to_string(c.h0) + ":" + std::to_string(c.h1));
        link->h0 = c.h0;
        link->h1 = c.h1;
        makeGame();
        start();
        holdLevel();
        game->setAngle(10);
        hooks().onFrame(1.0 / 60);
        EXPECT_NEAR(game->vNextPosX[0], 10 * c.share0, 1e-9);
        EXPECT_NEAR(game->vNextPosX[1], -10 * c.share1, 1e-9);
        // The target moves before the drawn place eases by a fortieth of the gap within the same
        // frame: 1.5 gives 0.0375. Easing first would leave the rider at 0 here.
        EXPECT_NEAR(game->vPosX[0], game->vNextPosX[0] * 0.025, 1e-9);
        EXPECT_NEAR(game->vRoad1->x(), 10 * c.share0, 1e-9) << "the belt scrolls with its rider";
    }
}

TEST_F(Game216Test, ABeltShowsOnlyTheSlatsInsideItsWindowWhereverItHasScrolled)
{
    makeGame();
    start();
    holdLevel();
    EXPECT_FALSE(game->vMCTreadmill->childClip("mcTreadmill")->childByName("mcMask1")->visible());
    // At a share of 0.15, 40 frames at 7 degrees scroll rider 0's belt by 42 units, at -13 back by
    // 78 and at 25 forward by 150, so slats cross both ends of the window in both directions.
    for (double tilt : {7.0, -13.0, 25.0}) {
        game->setAngle(tilt);
        for (int f = 0; f < 40; ++f) {
            hooks().onFrame(1.0 / 60);
            for (const auto& belt : {game->vRoad1, game->vRoad2}) {
                ASSERT_GE(belt->x(), -Game216::kBeltPeriod);
                ASSERT_LE(belt->x(), Game216::kBeltPeriod);
                // The starting values lie the wrong way round on purpose: a belt with no visible
                // slat keeps them and fails both checks below, instead of passing for want of
                // anything to test.
                double shownFrom = 1e9, shownTo = -1e9;
                for (const auto& slat : belt->children()) {
                    const double left = belt->x() + slat->x();
                    if (!slat->visible()) continue;
                    ASSERT_GE(left, -Game216::kEnd - 0.5);
                    ASSERT_LE(left + Game216::kSlatWidth, Game216::kEnd + 0.5);
                    shownFrom = std::min(shownFrom, left);
                    shownTo = std::max(shownTo, left + Game216::kSlatWidth);
                }
                // At most one slat's width is left out at either end.
                EXPECT_LE(shownFrom, -Game216::kEnd + Game216::kSlatWidth + 0.5);
                EXPECT_GE(shownTo, Game216::kEnd - Game216::kSlatWidth - 0.5);
            }
        }
    }
}

TEST_F(Game216Test, ScoresFollowTheDistanceAndAFallEndsTheGame)
{
    struct Case {
        double x0, x1;
        int score0, score1, winner;
    };
    // A score is 240 less the distance from the middle, rounded down: 10.4 and -10.9 leave 229.6
    // and 229.1, both 229, hence a draw. A rider at exactly 240 has fallen and gets 0 while the
    // other gets 480, but at 239.9 it is still on. If both fall together, both get 480 and nobody
    // wins.
    for (const Case c : {Case{10.4, -10.9, 229, 229, -1}, Case{100, 30, 140, 210, 1}, Case{-240, 0, 0, 480, 1},
                         Case{0, 240, 480, 0, 0}, Case{239.9, -240, 480, 0, 0}, Case{240, -240, 480, 480, -1}}) {
        SCOPED_TRACE(std::to_string(c.x0) + " " + std::to_string(c.x1));
        makeGame();
        start();
        holdLevel();
        place(0, c.x0);
        place(1, c.x1);
        hooks().onFrame(1.0 / 60);
        EXPECT_EQ(ui->getScore(0), c.score0);
        EXPECT_EQ(ui->getScore(1), c.score1);
        EXPECT_EQ(ui->getWinner(), c.winner);
        const bool fell = std::abs(c.x0) >= 240 || std::abs(c.x1) >= 240;
        EXPECT_FALSE(game->isGameOver()) << "the end is taken at the start of the next step";
        ticks();
        EXPECT_EQ(game->isGameOver(), fell) << "a reached target ends the game on the next frame";
        if (fell) {
            EXPECT_EQ(game->endResult()->winner, c.winner);
        }
    }
}

TEST_F(Game216Test, AFallStopsTheTiltButNotTheRestOfTheGamesWork)
{
    makeGame(3);
    start();
    play(4000);
    ASSERT_TRUE(game->vIA.drag()) << "the computer holds its wheel";
    bool otherWorkRan = false;
    // The call hangs on the game's own scope and falls due within the 40 ticks below. Stopping
    // everything in that scope at a fall, instead of the tilt alone, would cancel it.
    tweens().delayedCall(game->scope(), 0.5, [&] { otherWorkRan = true; });
    place(0, 250);
    hooks().onFrame(1.0 / 60);
    // The tilt is read after the frame that notices the fall, so any later change would mean that
    // its tween is still running.
    const double tilt = game->angle();
    const double riderX = game->vBCPuppet[0]->x();
    ticks(40);
    EXPECT_DOUBLE_EQ(game->angle(), tilt) << "the tilt stops where it is";
    EXPECT_NE(game->vBCPuppet[0]->x(), riderX) << "the fall is tweened";
    EXPECT_TRUE(otherWorkRan) << "work of the interface and the base goes on";
    EXPECT_EQ(game->vBCPuppet[0]->part("mcBike")->currentFrame(), 1);
    EXPECT_EQ(game->vBCPuppet[1]->part("mcBike")->currentFrame(), 1);
}

TEST_F(Game216Test, AConeFallsOnceAwayFromTheMiddle)
{
    makeGame();
    start();
    holdLevel();
    place(0, 150);
    place(1, -150);
    hooks().onFrame(1.0 / 60);
    EXPECT_TRUE(game->coneStanding(0));
    EXPECT_FALSE(game->coneStanding(1));
    EXPECT_FALSE(game->coneStanding(2));
    EXPECT_TRUE(game->coneStanding(3));
    ticks(60);
    const int lying = game->vConeList[1]->currentFrame();
    game->vConeList[1]->gotoAndStop(std::string("anim_right_end"));
    EXPECT_EQ(lying, game->vConeList[1]->currentFrame()) << "it stops on its range's end";
    // Cone 2 is set by hand on the last frame of the other range. A second topple would move it
    // off that frame, which makes a repeat visible even though the cone was already lying.
    game->vConeList[2]->gotoAndStop(std::string("anim_right_end"));
    const int frame2 = game->vConeList[2]->currentFrame();
    place(1, -150);
    hooks().onFrame(1.0 / 60);
    EXPECT_EQ(game->vConeList[2]->currentFrame(), frame2) << "a toppled cone is never tested again";
}

TEST_F(Game216Test, TiltsGoAgainstTheAngleWithinTheRange)
{
    makeGame(); // not started: only the tilt moves the treadmill
    game->setAngle(0);
    // The range is pinned so that the bounds can be known: from level the tilt must end between -4
    // and -24, with half a degree of slack.
    game->vAngleMin = 4;
    game->vAngleMax = 25;
    game->moveTreadmill();
    play(2100);
    const double first = game->angle();
    EXPECT_LT(first, -4 + 0.5) << "the first tilt from level goes counter-clockwise";
    EXPECT_GT(first, -24 - 0.5);
    // The first tilt's work is cleared before the next is asked for, so that two tilts do not
    // drive the angle at once.
    game->stopPlay();
    game->moveTreadmill();
    play(2100);
    EXPECT_GT(game->angle(), 0) << "the next goes the other way";
}

TEST_F(Game216Test, TheComputerOutlastsAnIdleRiderAtEveryLevel)
{
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        // The seed is set before makeGame because placing the game already draws a random first
        // wait. Setting it again for each level also keeps a level's result free of the draws made
        // by the one before.
        kit::Toolz::setSeed(5);
        makeGame(level);
        start();
        play(30000);
        ASSERT_TRUE(game->isGameOver());
        // Running out of time would also end the game, so the fall is checked by the rider's place
        // and not by the end alone.
        EXPECT_GE(std::abs(game->vPosX[0]), 240) << "the idle rider falls";
        EXPECT_LT(std::abs(game->vPosX[1]), 240) << "the computer's stays on";
        if (level > 1) {
            EXPECT_LT(std::abs(game->vPosX[1]), 180) << "and nearer the middle from level 2 on";
        }
    }
}

TEST_F(Game216Test, TheHashMovesWithTheRidersHiddenState)
{
    makeGame();
    start();
    holdLevel();
    // The target is changed and not the drawn place: it shows on screen only through later easing,
    // so two games could look alike now and still part ways.
    expectEachFlipMovesTheHash(*game, {{"a rider's next place", [&] { game->vNextPosX[0] += 3; }}});
}

} // namespace
} // namespace vyra::test
