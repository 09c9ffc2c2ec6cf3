// Hurdle sprint: the release rhythm and the handicap's boost, the side of a release, the decay,
// the held-finger jump, knocks and clears of the shared hurdles (a hurdle felled by one runner
// never knocks the other, even while it is still falling), the hurdle positions and the finish
// line against the art, the runner and scene art the code reads, a draw at the line, the
// computer's rhythm and jumps per level, and the replay hash.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Games/Game210/Game210.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/PuppetGameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game210::Game210;

class Game210Test : public GameFixture<Handicaps, Game210> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->view(1)); });
        ASSERT_TRUE(game->view(0) && game->view(1)) << "the art was never converted";
        ASSERT_TRUE(game->wall(0) && game->wall(1));
    }
    void start() { startPlay(); }
    /// Frames of play at 60 per second.
    void frames(int n)
    {
        for (int i = 0; i < n && !game->isGameOver(); ++i) {
            ticks();
        }
    }
    int now() const { return ui->getTimerPlayed(); }
    void at(int millis) { ui->setTimeLeft(ui->vTimeMax - millis); }
    /// Puts side's runner at scene x `x` by scrolling its view.
    void runnerAt(int side, double x)
    {
        const double d = x - game->vPuppetX1;
        game->view(side)->setX(side == 0 ? -d : field::kWidth + d);
    }
    void release(int side, int id = 1) { hooks().onEventUp(MyTouch(300, side == 0 ? 800 : 150, id)); }
    void press(int side, int id = 1) { hooks().onEventDown(MyTouch(300, side == 0 ? 800 : 150, id)); }
    /// Holds a side's speeds still for one frame: no scroll, no decay.
    void still(int side, double target)
    {
        game->vRunner[size_t(side)].speedX = target;
        game->vRunner[size_t(side)].realSpeedX = 0;
        game->vRunner[size_t(side)].timer = now();
    }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game210Test, EachReleaseMovesTheTargetFivePercentTowardItsRhythmsSpeed)
{
    struct Case {
        int handicap;
        int interval;
        double f;
    };
    for (const Case c : {Case{0, 40, 1}, Case{0, 100, 1}, Case{0, 300, 0.5}, Case{0, 500, 0}, Case{0, 900, 0},
                         Case{1, 100, 1.2}, Case{2, 100, 1.4}, Case{2, 300, 0.7}}) {
        link->h0 = c.handicap;
        makeGame();
        start();
        // The first release is measured from the start of play.
        at(c.interval);
        release(0);
        EXPECT_NEAR(game->vRunner[0].speedX, (c.f * 9 + 1) * 0.05, 1e-9) << c.handicap << " " << c.interval;
        EXPECT_EQ(game->vRunner[1].speedX, 0);
        EXPECT_EQ(game->vRunner[0].timer, c.interval);
    }
    EXPECT_EQ(ui->getScoreMax(0), Game210::kFinish);
    EXPECT_EQ(ui->getScoreMax(1), Game210::kFinish);
}

TEST_F(Game210Test, AReleaseCountsForTheHalfItIsLiftedIn)
{
    makeGame();
    start();
    at(100);
    hooks().onEventDown(MyTouch(300, 800, 4));
    EXPECT_EQ(game->vRunner[0].touchID, 4);
    EXPECT_EQ(game->vRunner[0].timerTouch, 100);
    hooks().onEventUp(MyTouch(300, 300, 4)); // lifted in the top half
    EXPECT_GT(game->vRunner[1].speedX, 0);
    EXPECT_EQ(game->vRunner[0].speedX, 0);
    EXPECT_EQ(game->vRunner[1].touchID, -1);
    EXPECT_EQ(game->vRunner[0].touchID, 4) << "side 0's press stays pending until a release of its own";
}

TEST_F(Game210Test, TheTargetDecaysOnlyAfterTwoHundredMillisecondsWithoutARelease)
{
    makeGame();
    start();
    frames(3);
    still(0, 5);
    game->vRunner[0].realSpeedX = 5;
    frames(5);
    EXPECT_DOUBLE_EQ(game->vRunner[0].speedX, 5);
    game->vRunner[0].timer = now() - 200;
    frames(1);
    EXPECT_NEAR(game->vRunner[0].speedX, 4.5, 1e-9);
    frames(1);
    EXPECT_NEAR(game->vRunner[0].speedX, 4.05, 1e-9);
}

TEST_F(Game210Test, AHeldFingerJumpsOnlyAtSpeedAndItsReleaseStillCounts)
{
    makeGame();
    start();
    frames(2);
    // Too slow: no jump however long the finger stays.
    press(0);
    for (int i = 0; i < 15; ++i) {
        still(0, 0.8);
        frames(1);
    }
    EXPECT_FALSE(game->vRunner[0].jump);
    EXPECT_NE(game->vRunner[0].touchID, -1);
    // Fast enough: once the press is older than 150 ms the runner takes off.
    game->vRunner[0].timerTouch = now();
    for (int i = 0; i < 12 && !game->vRunner[0].jump; ++i) {
        still(0, 2);
        frames(1);
    }
    ASSERT_TRUE(game->vRunner[0].jump);
    EXPECT_GT(now() - game->vRunner[0].timerTouch, 150);
    EXPECT_EQ(game->vRunner[0].touchID, -1);
    EXPECT_TRUE(game->vJumpInGame);
    EXPECT_NEAR(game->vRunner[0].frameX, Game210::kJumpFirst + 1, 0.05);
    // The jump lasts 40 frames at 60 per second.
    int air = 1;
    while (game->vRunner[0].jump && air < 100) frames(1), ++air;
    EXPECT_NEAR(air, 40, 1);
    EXPECT_EQ(game->vRunner[0].frameX, Game210::kRunFirst);
    const int before = game->vRunner[0].timer;
    release(0);
    EXPECT_GT(game->vRunner[0].timer, before);
}

TEST_F(Game210Test, AKnockCutsTheSpeedAndTheFelledHurdleNeverKnocksTheOther)
{
    makeGame();
    start();
    frames(1);
    const double wx = game->wall(0)->x();
    runnerAt(0, wx - 61);
    still(0, 8);
    frames(1);
    EXPECT_NEAR(game->vRunner[0].speedX, 2, 1e-9);
    EXPECT_EQ(game->vKnocks, 1);
    EXPECT_TRUE(game->vWallList[0].vFall);
    EXPECT_EQ(game->wall(0)->currentFrame(), Game210::kFallenFrame);
    EXPECT_EQ(game->wall(1)->currentFrame(), Game210::kFallenFrame) << "the other view shows the same position";
    // The other runner runs through it with no loss.
    runnerAt(1, wx - 61);
    still(1, 8);
    frames(1);
    EXPECT_EQ(game->vKnocks, 1);
    EXPECT_DOUBLE_EQ(game->vRunner[1].speedX, 8);
}

TEST_F(Game210Test, AJumpOverTheHurdleClearsItAndAStillFallingHurdleIsNoObstacle)
{
    makeGame();
    start();
    frames(1);
    const double wx = game->wall(0)->x();
    // In the air over the knock zone: no knock.
    game->vRunner[0].jump = true;
    game->vRunner[0].frameX = 80;
    runnerAt(0, wx - 61);
    still(0, 8);
    frames(1);
    EXPECT_EQ(game->vKnocks, 0);
    EXPECT_EQ(game->wall(0)->currentFrame(), 1);
    // Past the hurdle's x - 45 while in the air: cleared, and it falls in both views.
    runnerAt(0, wx - 40);
    still(0, 8);
    frames(1);
    EXPECT_EQ(game->vClears, 1);
    EXPECT_TRUE(game->vWallList[0].vFall);
    frames(2);
    const int falling = game->wall(1)->currentFrame();
    EXPECT_GT(falling, 1);
    EXPECT_LT(falling, Game210::kKnockFrames);
    // The other runner on the ground in the zone while it still falls: no knock, no loss.
    runnerAt(1, wx - 61);
    still(1, 8);
    frames(1);
    EXPECT_EQ(game->vKnocks, 0);
    EXPECT_DOUBLE_EQ(game->vRunner[1].speedX, 8);
    for (int i = 0; i < 80; ++i) {
        still(0, 0);
        still(1, 0);
        frames(1);
    }
    EXPECT_EQ(game->wall(0)->currentFrame(), Game210::kFallenFrame);
    EXPECT_EQ(game->wall(1)->currentFrame(), Game210::kFallenFrame);
}

TEST_F(Game210Test, HurdlesStandEvery976UnitsAndTheFifthPositionIsTheFinishLine)
{
    makeGame();
    start();
    frames(1);
    auto wall = game->wall(0);
    const double first = wall->x();
    EXPECT_DOUBLE_EQ(first + 4 * game->vScrollWidth - game->vPuppetX1, Game210::kFinish)
        << "the line must stand where the race ends";
    auto start2 = game->view(0)->part("mcWall2");
    ASSERT_TRUE(start2);
    EXPECT_TRUE(start2->visible());
    for (int index = 1; index <= 5; ++index) {
        // The view passes the hurdle by more than 122 units: it moves one position on.
        game->view(0)->setX(-(wall->x() + 123));
        game->vRunner[0].realSpeedX = game->vRunner[0].speedX = 0;
        game->vRunner[0].jump = true; // no knock on the way
        frames(1);
        EXPECT_EQ(game->vRunner[0].nextWallIndex, index);
        EXPECT_DOUBLE_EQ(wall->x(), first + index * game->vScrollWidth);
        EXPECT_EQ(wall->currentFrame(), index >= Game210::kHurdles ? Game210::kFallenFrame + 1 : 1) << index;
    }
    EXPECT_EQ(game->vWallList.size(), 6u);
    EXPECT_FALSE(start2->visible());
    EXPECT_EQ(game->vRunner[1].nextWallIndex, 0);
}

TEST_F(Game210Test, TheArtHoldsTheFramesAndPartsTheRaceReads)
{
    makeGame();
    // The hurdle: standing on 1, the fall from 2, the fallen hurdle and the line beyond the
    // knock frames; the computer reads the fallen frame.
    Library& library = runtime->library();
    auto scene = library.create("G210_BG");
    ASSERT_TRUE(scene);
    auto hurdle = scene->childClip("mcWall");
    ASSERT_TRUE(hurdle);
    EXPECT_EQ(hurdle->frameOfLabel("fall"), 2);
    EXPECT_EQ(hurdle->frameOfLabel("fall_end"), Game210::kFallenFrame);
    EXPECT_GE(hurdle->frameOfLabel("fall_end"), Game210::kKnockFrames);
    EXPECT_GE(hurdle->frameOfLabel("line"), Game210::kKnockFrames);
    EXPECT_EQ(hurdle->totalFrames(), Game210::kFallenFrame + 1);
    // Two lanes on the track: the near one lower on the screen.
    auto near = game->view(0)->part("mcPuppet1");
    auto far = game->view(0)->part("mcPuppet2");
    ASSERT_TRUE(near && far && game->view(0)->part("mcParticles"));
    EXPECT_GT(near->y(), far->y());
    EXPECT_LT(near->y(), 0);
    EXPECT_GT(far->y(), -Game210::kHalf / 2);
    EXPECT_DOUBLE_EQ(near->x(), far->x());
    // The runners: 110 frames, the face holder and the dust spot.
    for (const auto& runner : {game->runner(0, false), game->runner(0, true), game->runner(1, false), game->runner(1, true)}) {
        ASSERT_TRUE(runner);
        EXPECT_EQ(runner->frameCount(), Game210::kJumpLast);
        EXPECT_TRUE(runner->part("mcPuppet"));
        EXPECT_TRUE(runner->part("mcShadow"));
        EXPECT_EQ(runner->currentFrame(), 1);
    }
    // The strip: 614 x 480 at the resolution, laid twice per view.
    auto strip = game->image("bg_piste");
    ASSERT_TRUE(strip);
    EXPECT_EQ(game->vPiste[0]->numChildren(), 2u);
}

TEST_F(Game210Test, BothRunnersAtTheLineInOneFrameIsADraw)
{
    makeGame();
    start();
    frames(1);
    for (int side = 0; side < 2; ++side) {
        game->view(side)->setX(side == 0 ? -4570 : field::kWidth + 4570);
        still(side, 10);
        game->vRunner[size_t(side)].realSpeedX = 10;
        (side == 0 ? game->vRunner[0].nextWallIndex : game->vRunner[1].nextWallIndex) = 4;
    }
    game->vWallList.resize(5);
    frames(2);
    ASSERT_TRUE(game->isGameOver());
    ASSERT_TRUE(game->endResult());
    EXPECT_EQ(game->endResult()->winner, -1);
    EXPECT_EQ(ui->getScore(0), Game210::kFinish);
    EXPECT_EQ(ui->getScore(1), Game210::kFinish);
}

TEST_F(Game210Test, TheComputerTapsToItsLevelsRhythmAndWinsAtLevelThree)
{
    struct Case {
        int level;
        int wait;
    };
    double previous = 0;
    for (const Case c : {Case{1, 190}, Case{2, 175}, Case{3, 160}}) {
        // The distance run in 10 s, summed over three seeds: a knock at a hurdle is chance.
        double run = 0;
        for (int seed : {7, 8, 9}) {
            kit::Toolz::setSeed(seed);
            makeGame(c.level);
            EXPECT_EQ(game->vIAWait, c.wait);
            EXPECT_GE(game->vIAWaitTimer, 200);
            EXPECT_LE(game->vIAWaitTimer, 400);
            start();
            // At 60 frames per second its next tap is due its wait after the frame of the last.
            frames(30);
            const int due = game->vIAWaitTimer;
            while (game->vIAWaitTimer == due) frames(1);
            EXPECT_NEAR(game->vIAWaitTimer - now(), c.wait, c.wait * 0.05);
            frames(60 * 10);
            EXPECT_EQ(ui->getScore(0), 0);
            run += game->distance(1);
        }
        EXPECT_GT(run, previous) << "a higher level runs faster";
        previous = run;
        if (c.level == 3) {
            frames(60 * 20);
            ASSERT_TRUE(game->isGameOver());
            EXPECT_EQ(game->endResult()->winner, 1);
            EXPECT_LT(game->endResult()->millisPlayed, 30000);
        }
    }
}

TEST_F(Game210Test, TheComputerJumpsInsideItsLevelsWindowBeforeAHurdle)
{
    // 70 units before the hurdle: inside the window at level 3 (61 to 152.5) and level 1 (61 to
    // 91.5); 120 units before: only at level 3.
    struct Case {
        int level;
        double before;
        bool jumps;
    };
    for (const Case c : {Case{3, 70, true}, Case{1, 70, true}, Case{3, 120, true}, Case{1, 120, false}, Case{3, 50, false}}) {
        makeGame(c.level);
        start();
        frames(1);
        runnerAt(1, game->wall(1)->x() - c.before);
        game->vIAWaitTimer = now();
        game->vRunner[1].speedX = game->vRunner[1].realSpeedX = 0;
        hooks().onFrameIA(1.0 / 60);
        EXPECT_EQ(game->vRunner[1].jump, c.jumps) << c.level << " " << c.before;
        EXPECT_FALSE(game->vJumpInGame);
    }
}

TEST_F(Game210Test, TheReplayHashFollowsTheRunnersState)
{
    makeGame();
    start();
    frames(2);
    expectEachFlipMovesTheHash(*game, {
        {"a runner's speed", [&] { game->vRunner[0].speedX += 0.5; }, [&] { game->vRunner[0].speedX -= 0.5; }},
        {"a hurdle down", [&] { game->vWallList[0].vFall = true; }},
    });
}

} // namespace
} // namespace vyra::test

namespace vyra::test {
namespace {

using Game210PuppetTest = PuppetGameFixture<Game210>;

TEST_F(Game210PuppetTest, EachRunnerShowsOnePairOfLegsAndTheFarOneShowsAboveTheNearOne)
{
    placeGame(0, [this] { return bool(game->view(1)); });
    for (const auto& player : game->vIcons)
        for (const auto& icon : player) {
            ASSERT_TRUE(icon && icon->vPuppet);
            for (const char* leg : {"mcLegL", "mcLegR"}) {
                auto part = icon->vPuppet->part(leg);
                ASSERT_TRUE(part) << leg;
                EXPECT_FALSE(part->visible()) << leg << ": the runner's own legs run under the puppet";
            }
        }
    // Side by side at the start: in each view the far lane's runner (the other player's copy)
    // keeps its head and shoulders, half its height, clear above the near one.
    for (int side = 0; side < 2; ++side) {
        const Rect near = game->runner(side, false)->getBounds(game->vGame.get());
        const Rect far = game->runner(1 - side, true)->getBounds(game->vGame.get());
        ASSERT_GT(far.h, 0);
        const double clear = side == 0 ? near.top() - far.top() : far.bottom() - near.bottom();
        EXPECT_GT(clear, far.h / 2) << "view " << side;
    }
}

} // namespace
} // namespace vyra::test
