// The sofa bounce's rules: the field as set up, the strength of a release by depth, speed and
// handicap, the Perfect, the slab's push, its limits and the win there, the head set back at the
// slab, which half a touch acts for, the computer's presses; and the art that must agree.
// The game runs on the real runtime with its real art, under a bare interface and a mode link
// that answers the handicaps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Games/Game116/Game116.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "VYRA_Games.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game116::Game116;
using game116::Jumper;

class Game116Test : public GameFixture<Handicaps, Game116> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vPlayers[0]); });
        ASSERT_TRUE(game->vPlayers[1]) << "the art was never converted";
    }
    void start() { startPlay(); }
    Jumper& jumper(int side) { return *game->vPlayers[size_t(side)]; }
    void down(double x, double y, int id = 1) { hooks().onEventDown(MyTouch(x, y, id)); }
    void up(double x, double y, int id = 1) { hooks().onEventUp(MyTouch(x, y, id)); }
    void frame(double dt = 1.0 / 60) { hooks().onFrame(dt); }
    /// The speed a release gives on its next integration step, with the jumper held still.
    double jumpSpeed(int side)
    {
        Jumper& j = jumper(side);
        j.vForce = {0, 0};
        if (j.vTrampolineDiff > 0) j.onUp();
        return -j.vForce.y / Jumper::kMass;
    }
    int frameOf(const std::shared_ptr<MovieClip>& room, const char* part) { return room->childClip(part)->currentFrame(); }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game116Test, TheFieldStartsWithTheSlabInTheMiddleAndBothPuppetsDeepInTheirSofas)
{
    link->h0 = 3; // the handicap never changes the targets
    makeGame();
    EXPECT_EQ(ui->getScoreMax(0), 470);
    EXPECT_EQ(ui->getScoreMax(1), 470);
    EXPECT_EQ(ui->vTimeMax, 30000);
    EXPECT_STREQ(VYRA_Games::registeredInfo(116)->version, "0.0.4");
    EXPECT_EQ(ui->getScore(0), 235);
    EXPECT_EQ(ui->getScore(1), 235);
    EXPECT_EQ(game->vRoof->y(), 480);
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(frameOf(game->vRoom[size_t(side)], "mcGraf"), 9);
        EXPECT_EQ(frameOf(game->vRoom[size_t(side)], "mcTV"), 1);
        EXPECT_EQ(game->vRoom[size_t(side)]->currentFrame(), side + 1);
        // Five steps at construction from the edge line: sinking, pushed back, still deep.
        EXPECT_GT(jumper(side).vTrampolineDiff, 40);
        EXPECT_GT(jumper(side).vPos.y, -55);
    }
    EXPECT_EQ(jumper(0).vPos, jumper(1).vPos);
    EXPECT_EQ(game->vRoom[1]->rotation(), 180);
    // Nobody touches: both come to rest about 25 deep and the slab stays.
    start();
    for (auto& room : game->vRoom) { // playing the show, short of the broken screen
        EXPECT_GE(frameOf(room, "mcTV"), 2);
        EXPECT_LT(frameOf(room, "mcTV"), 14);
    }
    for (int i = 0; i < 600; ++i) frame();
    EXPECT_NEAR(jumper(0).vTrampolineDiff, 25, 0.5);
    EXPECT_EQ(game->vRoofY, 480);
    EXPECT_EQ(ui->getWinner(), -1);
}

TEST_F(Game116Test, TheArtAgreesWithTheSofaTheRoomsAndTheSlab)
{
    auto& lib = runtime->library();
    auto sofa = lib.create("G116_Sofa");
    ASSERT_TRUE(sofa);
    EXPECT_EQ(sofa->totalFrames(), 20);
    for (int f : {1, 11, 20}) {
        sofa->gotoAndStop(f);
        auto seat = sofa->childClip("mcSeat");
        ASSERT_TRUE(seat);
        // The seat's top (its outline of 3 included) stands 2.75 lower a frame from -55.
        EXPECT_NEAR(seat->getBounds(sofa.get()).top(), -58 * (1 - 0.05 * (f - 1)), 0.6) << "frame " << f;
    }
    auto room = lib.create("G116_RoomBG");
    ASSERT_TRUE(room);
    EXPECT_EQ(room->totalFrames(), 2);
    auto graf = room->childClip("mcGraf");
    ASSERT_TRUE(graf);
    EXPECT_EQ(graf->totalFrames(), 17);
    auto tv = room->childClip("mcTV");
    ASSERT_TRUE(tv);
    tv->gotoAndStop(std::string("show"));
    EXPECT_EQ(tv->currentFrame(), 2);
    tv->gotoAndStop(std::string("lose"));
    EXPECT_GT(tv->currentFrame(), 2);
    auto roof = lib.create("G116_Roof");
    ASSERT_TRUE(roof);
    auto slab = roof->child("mcSlab");
    ASSERT_TRUE(slab);
    const Rect b = slab->getBounds(roof.get());
    EXPECT_NEAR(b.h, 37 + 4, 0.6); // 37 thick, outline included
    EXPECT_NEAR(b.top() + b.h / 2, 0, 0.6);
    EXPECT_GE(b.w, 610);
}

TEST_F(Game116Test, AReleaseJumpsByDepthSpeedAndHandicapAndThePerfectNeedsTheBottomOfABounce)
{
    // The strength curve: shallow presses give 10000, 80 deep 27000, 90 deep 42567.
    EXPECT_EQ(Jumper::jumpStrength(10, 0), 10000);
    EXPECT_EQ(Jumper::jumpStrength(80, 0), 27000);
    EXPECT_NEAR(Jumper::jumpStrength(90, 0), 42567, 0.5);
    // A handicap of 1 makes the depth 10 per cent longer before the curve: far more than 10 per cent.
    EXPECT_GT(Jumper::jumpStrength(90, 1) / Jumper::jumpStrength(90, 0), 1.3);
    // The speed's factor: 1.4 still, 0.9 at 75, 0.5 from 76 on, times 1.2 while rising, 1.96 perfect.
    const struct {
        double speed;
        bool perfect;
        double m;
    } cases[] = {{0, false, 1.4}, {75, false, 0.9}, {76, false, 0.5}, {-100, false, 0.6}, {5, true, 1.96}, {-75, false, 1.08}};
    for (const auto& c : cases) EXPECT_NEAR(Jumper::speedFactor(c.speed, c.perfect), c.m, 1e-9) << c.speed;

    makeGame();
    start();
    Jumper& j = jumper(0);
    // 90 deep at speed 0: a Perfect, 42567 x 1.96 / 25.
    j.vTrampolineDiff = 90;
    j.vSpeed = {0, 0};
    EXPECT_NEAR(jumpSpeed(0), 42567.3 * 1.96 / 25, 0.5);
    // Rising at 100 through a shallow press: 0.6 of 10000 is below the floor of 15000.
    j.vTrampolineDiff = 20;
    j.vSpeed = {0, -100};
    EXPECT_NEAR(jumpSpeed(0), 15000.0 / 25, 1e-9);
    // In the air: only the pose ends; a press alone never moves anything.
    j.vTrampolineDiff = -3;
    j.vForce = {0, 0};
    j.onUp();
    j.onDown();
    EXPECT_EQ(j.vForce, (Vec2{0, 0}));
    // At rest the depth is 25: never a Perfect; 10000 x 1.4 is raised to the floor of 15000.
    for (int i = 0; i < 600; ++i) frame();
    EXPECT_NEAR(j.vTrampolineDiff, 25, 0.5);
    j.vSpeed = {0, 0};
    EXPECT_NEAR(jumpSpeed(0), 15000.0 / 25, 1e-9);
}

TEST_F(Game116Test, TheHeadPushesTheSlabToItsLimitWhereTheGameIsWonAndIsSetBackAtTheSlab)
{
    makeGame();
    start();
    // Side 0 bounces, pressing at the bottom of each bounce, until the slab reaches 245.
    Jumper& j = jumper(0);
    int frames = 0;
    for (; frames < 60 * 30 && !ui->vScoreMaxReached; ++frames) {
        if (j.isOnTrampline() && std::abs(j.vSpeed.y) < 30) {
            down(305, 900);
            up(305, 900);
        }
        frame();
        EXPECT_GE(game->vRoofY, 245);
        // The head never passes the slab by more than 25 after the slab check.
        EXPECT_LE(j.overlap(), 25 + 1e-9);
    }
    EXPECT_TRUE(ui->vScoreMaxReached) << "the slab never reached the top limit";
    EXPECT_EQ(game->vRoofY, 245);
    EXPECT_EQ(ui->getScore(0), 470);
    EXPECT_EQ(ui->getScore(1), 0);
    EXPECT_EQ(ui->getWinner(), 0);
    EXPECT_EQ(frameOf(game->vRoom[0], "mcGraf"), 1);
    EXPECT_EQ(frameOf(game->vRoom[1], "mcGraf"), 17);
    EXPECT_GE(frameOf(game->vRoom[1], "mcTV"), 14); // the loser's television breaks
    EXPECT_LT(frameOf(game->vRoom[0], "mcTV"), 14);
    EXPECT_TRUE(game->vTargetDone);
}

TEST_F(Game116Test, WhenSide1ReachesTheLimitTheOtherScoreOfThatFrameCountsToo)
{
    // The slab pushed from 713 to side 0's limit in one frame: side 1's score reaches 470 and
    // in the same frame side 0's falls to 0. Both changes count, in the scores and in what the
    // statistics row takes at the end, whichever of the two the game set first.
    makeGame();
    start();
    game->vRoofY = 713;
    game->updateScore();
    ASSERT_EQ(ui->getScore(1), 468);
    ASSERT_EQ(ui->getScore(0), 2);
    game->moveRoof(1, 100);
    ticks(3);
    EXPECT_EQ(game->vRoofY, 715);
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(ui->getScore(1), 470);
    EXPECT_EQ(ui->getScore(0), 0);
    ASSERT_TRUE(game->endResult());
    EXPECT_EQ(game->endResult()->score0, 0);
    EXPECT_EQ(game->endResult()->score1, 470);
    EXPECT_EQ(game->endResult()->winner, 1);
}

TEST_F(Game116Test, AStalledFrameNeverCarriesAHeadThroughTheSlab)
{
    // Side 0 bounces at the bottom of each bounce while ticks come late now and then: the head
    // still never passes the slab by more than 25, and the slab stays within its limits.
    for (double stall : {0.1, 0.4, 1.0}) {
        SCOPED_TRACE(stall);
        makeGame();
        start();
        Jumper& j = jumper(0);
        for (int frames = 0; frames < 60 * 10 && !ui->vScoreMaxReached; ++frames) {
            if (j.isOnTrampline() && std::abs(j.vSpeed.y) < 30) {
                down(305, 900);
                up(305, 900);
            }
            if (frames % 45 == 0) {
                clock->advance(stall * 1000);
                runtime->tick();
            } else {
                ticks();
            }
            EXPECT_GE(game->vRoofY, Game116::kRoofLimit);
            EXPECT_LE(j.overlap(), 25 + 1e-9);
        }
    }
}

TEST_F(Game116Test, ATouchActsForTheHalfWhereItIsReleased)
{
    makeGame();
    start();
    for (int i = 0; i < 600; ++i) frame();
    // Started low, released high: side 1's jumper jumps, side 0's stays.
    jumper(0).vForce = jumper(1).vForce = {0, 0};
    down(305, 900);
    up(305, 100);
    EXPECT_LT(jumper(1).vForce.y, 0);
    EXPECT_EQ(jumper(0).vForce.y, 0);
    // Released exactly on the middle line: side 1's.
    jumper(1).vForce = {0, 0};
    up(305, 480);
    EXPECT_LT(jumper(1).vForce.y, 0);
}

TEST_F(Game116Test, TheComputerPressesAtTheBottomOfEachBounceAndWinsAtLevelThree)
{
    for (int level : {1, 3}) {
        makeGame(level);
        start();
        for (int i = 0; i < 30 * 60 && !game->isGameOver(); ++i) {
            ui->setTimeLeft(ui->vTimeMax - i * 1000 / 60);
            ticks();
        }
        EXPECT_GT(game->vRoofY, 480) << "level " << level; // pushed toward side 0
        if (level == 3) {
            EXPECT_EQ(ui->getWinner(), 1);
            EXPECT_EQ(ui->getScore(1), 470);
        }
    }
}

TEST_F(Game116Test, TheReplayHashCoversEveryHiddenFieldOfTheJump)
{
    makeGame();
    start();
    expectEachFlipMovesTheHash(*game, {
        {"slab", [&] { game->vRoofY += 1; }},
        {"position", [&] { jumper(1).vPos.y += 1; }},
        {"speed", [&] { jumper(1).vSpeed.y += 1; }},
    });
}

} // namespace
} // namespace vyra::test
