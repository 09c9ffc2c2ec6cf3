// Flap race: the art against the rules (the sky and band areas, the pipe frames reaching their
// band, the bird's parts and looks, the mask), the flight step, the pipes' placing and boxes,
// landing and warping on a pipe, the warp's phases and handicap, the catch-up speeds, the faces'
// leader, scoring and the recycled course, which side a tap is for, the computer, the end.
#include <gtest/gtest.h>


#include <cmath>
#include <memory>
#include <set>

#include "Games/Game212/Game212.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game212::flapuppet;
using game212::Game212;
using game212::pipe;

// Each test drives a real placed game and then writes straight into its birds, pipes and clock.
// Most call makeGame, then start, then set positions, because placing the game builds the birds
// and courses the tests poke. A handicap goes into the link before makeGame.
class Game212Test : public GameFixture<Handicaps, Game212> {
protected:
    void makeGame(int level = 0)
    {
        // The condition tells placeGame when set-up is done: the birds exist once the art is
        // ready, so the first bird's pointer serves as the signal.
        ui = placeGame(level, [this] { return bool(game->vBird[0]); });
        ASSERT_TRUE(game->vBird[0]) << "the art was never converted";
    }
    void start() { startPlay(); }
    /// Frames of play of 1/60 s, the bare interface's timer counted down with them.
    void frames(int n)
    {
        // Stops early at game over, so fewer than n frames may have run when this returns.
        for (int i = 0; i < n && !game->isGameOver(); ++i) {
            ticks();
        }
    }
    /// Side 0's bird put just above a pipe's mouth, falling at a speed.
    void dropOn(const pipe& p, double dx, double speedY)
    {
        // Leaves vMode and vPipe alone, so a caller reusing a bird that has warped must reset them
        // first. At 15 above the mouth the bird is one unit lower than the 16 at which it rests on
        // a pipe, so it already counts as touching.
        auto& b = *game->vBird[0];
        b.vX = p.vX + dx;
        b.vY = p.vY - 15;
        b.vSpeedX = 0;
        b.vSpeedY = speedY;
    }
    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game212Test, TheArtKeepsItsAreasFramesPartsAndMask)
{
    Library& library = runtime->library();
    auto bg = library.create("G212_BG");
    ASSERT_TRUE(bg);
    Rect b = bg->getBounds(bg.get());
    // The width is only a minimum, with spare picture past both edges, while the height is held to
    // one unit: the sky runs from 32 to 448.
    EXPECT_LE(b.x, -2);
    EXPECT_GE(b.right(), 612);
    EXPECT_NEAR(b.y, 32, 1);
    EXPECT_NEAR(b.y + b.h, 448, 1);
    auto ground = library.create("G212_ground");
    ASSERT_TRUE(ground);
    b = ground->getBounds(ground.get());
    EXPECT_LE(b.x, -2);
    EXPECT_GE(b.right(), 612);
    EXPECT_NEAR(b.y, -66, 2.5);
    EXPECT_LE(b.y + b.h, 1.5);

    // Frame n of a pipe reaches the band n x 32 units below its mouth, 64 wide.
    auto p = library.create("G212_pipe");
    ASSERT_TRUE(p);
    EXPECT_EQ(p->totalFrames(), 6);
    stage().addChild(p);
    for (int n = 1; n <= 6; ++n) {
        // The body may overshoot its reach by up to 16 units but never fall short. Frame 3 must
        // end between 96 and 112 below the mouth, otherwise a gap would show between pipe and
        // band.
        p->gotoAndStop(n);
        auto body = p->child("mcBody" + std::to_string(n));
        ASSERT_TRUE(body) << n;
        const Rect r = body->getBounds(p.get());
        EXPECT_NEAR(r.x, -30, 1) << n;
        EXPECT_NEAR(r.w, 60, 1) << n;
        EXPECT_GE(r.y + r.h, 32 * n) << n;
        EXPECT_LE(r.y + r.h, 32 * n + 16) << n;
        for (int k = 1; k <= 6; ++k)
            if (k != n) {
                EXPECT_FALSE(p->child("mcBody" + std::to_string(k))) << n << " shows " << k;
            }
    }
    auto mouth = p->childClip("mcEnter");
    ASSERT_TRUE(mouth);
    for (const char* label : {"touch", "touch_end", "anim", "anim_end"}) EXPECT_GT(mouth->frameOfLabel(label), 0) << label;
    // The lip is centred on the pipe's axis and straddles y = 0, the mouth line from which the
    // rules measure landing and warping.
    const Rect lip = mouth->getBounds(p.get());
    EXPECT_LE(std::abs(lip.x + lip.w / 2), 1);
    EXPECT_LE(lip.w, 80);
    EXPECT_LT(lip.y, 0);
    EXPECT_GT(lip.y + lip.h, 0);
    p->removeFromParent();

    // The bird: its beat, its pose in a pipe, and parts dressed for each side and Halloween.
    auto bird = library.create("G212_puppet_anim");
    ASSERT_TRUE(bird);
    for (const char* label : {"fly", "fly_end", "pipe"}) EXPECT_GT(bird->frameOfLabel(label), 0) << label;
    ASSERT_TRUE(bird->child("mcHead"));
    for (const char* name : {"mcBody", "mcWing"}) {
        auto part = bird->childClip(name);
        ASSERT_TRUE(part) << name;
        EXPECT_GE(part->totalFrames(), 2);
        // The Halloween labels must lie beyond frame 2, so that they never fall on the first two
        // frames, which hold the ordinary looks.
        EXPECT_GT(part->frameOfLabel("halloween"), 2) << name;
        EXPECT_GT(part->frameOfLabel("halloween2"), 2) << name;
    }
    const Rect body = bird->childClip("mcBody")->getBounds(bird.get());
    EXPECT_LT(body.x, -16);
    EXPECT_GT(body.right(), 16) << "the beak points along +x";
    EXPECT_LE(std::max(std::abs(body.y), std::abs(body.y + body.h)), 24);

    // The mask hides what lies below the lip, around the mouth and far off.
    auto mask = library.create("G212_pipe_mask");
    ASSERT_TRUE(mask);
    stage().addChild(mask);
    // hitTestPoint takes stage coordinates, so the mask is put on the stage and its local points
    // are converted first. A hit means the bird shows there, a miss means it is hidden.
    const Vec2 o = mask->localToGlobal({0, 0});
    EXPECT_TRUE(mask->hitTestPoint(o.x, o.y - 20, true));
    EXPECT_TRUE(mask->hitTestPoint(mask->localToGlobal({400, -600}).x, mask->localToGlobal({400, -600}).y, true));
    EXPECT_FALSE(mask->hitTestPoint(o.x, mask->localToGlobal({0, 5}).y, true));
    EXPECT_FALSE(mask->hitTestPoint(o.x, mask->localToGlobal({0, 60}).y, true));
    mask->removeFromParent();
    for (const char* clip : {"G212_particle_move1", "G212_particle_move2", "G212_particle_move1_halloween",
                             "G212_particle_move2_halloween", "G212_Icon"})
        EXPECT_TRUE(library.create(clip)) << clip;
}

TEST_F(Game212Test, AFlightStepFallsBouncesOffTheGroundAndStopsAtTheCeiling)
{
    struct Case {
        double y, speedX, speedY;
        double wantY, wantSpeedX, wantSpeedY, wantTurn;
    };
    // Each step adds 0.3 to the fall speed, moves by the new speed, and closes a fortieth of the
    // gap to the forward aim of 4: 0 becomes 0.1 and 2 becomes 2.05. The limits come after the
    // move: 410 + 8.3 is cut to 416 and 70 - 8.7 is cut to 64.
    const Case cases[] = {
        {200, 0, 0, 200.3, 0.1, 0.3, 1.2}, // from rest: a tenth of the way to 4, nose down
        {200, 4, -7, 193.3, 4, -6.7, 0},   // rising: level
        {410, 3, 8, 416, 0, -4, 0},        // into the ground: bounced up and stalled
        {70, 2, -9, 64, 2.05, 0, 0},       // at the ceiling: stops rising
    };
    for (const auto& c : cases) {
        flapuppet bird(100, c.y);
        bird.vSpeedX = c.speedX;
        bird.vSpeedY = c.speedY;
        // The copy starts away from the bird, so equal positions afterwards show that update
        // itself carried them over.
        flapuppet copy(0, 0);
        bird.update(4, &copy);
        EXPECT_NEAR(bird.vY, c.wantY, 1e-6) << c.y << " " << c.speedY;
        EXPECT_NEAR(bird.vSpeedX, c.wantSpeedX, 1e-6) << c.y << " " << c.speedY;
        EXPECT_NEAR(bird.vSpeedY, c.wantSpeedY, 1e-6) << c.y << " " << c.speedY;
        EXPECT_NEAR(bird.rotation(), c.wantTurn, 1e-6);
        EXPECT_EQ(copy.x(), bird.x());
        EXPECT_EQ(copy.y(), bird.y());
        EXPECT_EQ(copy.rotation(), bird.rotation());
    }
}

TEST_F(Game212Test, PipesTakeTheFrameOfTheirDistanceToTheBandAndTheirBox)
{
    // The two mouths of a pair are four rows, 128 units, apart. For row 7 the bottom mouth is at
    // 224 and frame 6 reaches 224 + 192 = 416, while the top mouth is at 96 and frame 1 reaches up
    // to 64. Row 12 mirrors this, with frames 1 and 6.
    for (int row = 7; row <= 12; ++row) {
        pipe bottom(nullptr, 915, 32.0 * row, 1);
        pipe top(nullptr, 915, 32.0 * (row - 4), -1);
        EXPECT_EQ(bottom.frame(), 13 - row);
        EXPECT_EQ(top.frame(), row - 6);
        // The box is 32 to either side of the pipe's x and runs 480 away from the mouth, far past
        // the drawn body, so a bird cannot slip round the far end.
        EXPECT_EQ(bottom.vRect, (Rect{883, 32.0 * row, 64, 480}));
        EXPECT_EQ(top.vRect, (Rect{883, 32.0 * (row - 4) - 480, 64, 480}));
        EXPECT_TRUE(bottom.vCanEnter);
        EXPECT_FALSE(bottom.vPassed || bottom.vTouched);
    }
}

TEST_F(Game212Test, AFastFallOnTheMouthWarpsASlowOneOrAnOffCentreOneLands)
{
    makeGame();
    start();
    // A course alternates bottom and top pipes: index 2k is the bottom pipe of pair k and 2k + 1
    // its top one.
    auto p = game->vCourse[0][0];
    struct Case {
        double dx, speedY;
        int score;
        bool canEnter, warps;
    };
    // The limits are pinned from both sides: an offset of 32 still warps and 33 lands, and a score
    // of 23 warps where 24 lands. Pairs after the 25th are hidden, so a bird on the 25th would
    // have no visible pipe to come out of.
    const Case cases[] = {
        {0, 6, 0, true, true},     {32, 6, 0, true, true},   {33, 6, 0, true, false}, {0, 4, 0, true, false},
        {0, 6, 24, true, false},   {0, 6, 23, true, true},   {0, 6, 0, false, false},
    };
    for (const auto& c : cases) {
        auto& b = *game->vBird[0];
        b.vMode = "fly";
        b.vPipe.reset();
        ui->setScore(c.score, 0);
        p->vCanEnter = c.canEnter;
        dropOn(*p, c.dx, c.speedY);
        // Set after dropOn, which clears it. A landing keeps nine tenths of the forward speed,
        // hence 1.8 below.
        b.vSpeedX = 2;
        game->checkPipeCollision(b, p);
        if (c.warps) {
            EXPECT_EQ(b.vMode, "pipe_in") << c.dx << " " << c.speedY << " " << c.score;
            EXPECT_EQ(b.vX, p->vX);
            EXPECT_EQ(b.vSpeedY, 0);
            EXPECT_EQ(b.vEnterPipe, "down");
            EXPECT_EQ(b.rotation(), -90);
        } else {
            EXPECT_EQ(b.vMode, "fly") << c.dx << " " << c.speedY << " " << c.score;
            EXPECT_EQ(b.vY, p->vY - 16);
            EXPECT_EQ(b.vSpeedY, 0);
            EXPECT_NEAR(b.vSpeedX, 1.8, 1e-9);
        }
    }
    EXPECT_TRUE(game->vPipeTouch) << "side 0 touched a pipe";
    EXPECT_TRUE(p->vTouched);

    // From the side: pushed back, forward speed lost.
    auto& b = *game->vBird[0];
    b.vMode = "fly";
    // The pipe's side is 32 from its centre and the bird reaches 16 ahead of its own, so contact
    // begins at 48. At 40 it is 8 units inside and must be put back to 48.
    b.vX = p->vX - 40;
    b.vY = p->vY + 100;
    b.vSpeedX = 3;
    game->checkPipeCollision(b, p);
    EXPECT_EQ(b.vX, p->vX - 48);
    EXPECT_EQ(b.vSpeedX, 0);
}

TEST_F(Game212Test, AWarpSinksRisesOutOfTheNextPairAndLastsByTheHandicap)
{
    for (int handicap = 0; handicap <= 2; ++handicap)
        for (bool down : {true, false}) {
            link->h0 = handicap;
            makeGame();
            start();
            auto& b = *game->vBird[0];
            auto& list = game->vCourse[0];
            auto P = list[down ? 0 : 1];
            // A warp leads to the pipe of the same kind in the next pair: bottom 0 to bottom 2,
            // top 1 to top 3.
            auto Q = list[down ? 2 : 3];
            b.vX = P->vX;
            b.vY = down ? P->vY - 15 : P->vY + 15;
            b.vSpeedY = down ? 6 : -6;
            game->checkPipeCollision(b, P);
            ASSERT_EQ(b.vMode, "pipe_in");
            // Each of the two phases lasts this long: 700, 600 or 500 ms. A whole warp therefore
            // takes 1400 ms without a handicap.
            const int D = 700 - 100 * handicap;
            EXPECT_EQ(game->warpMillis(0), D);
            const int t0 = ui->getTimerPlayed();
            // The clock is moved by hand and the phase check called directly, so no flight step
            // disturbs the position. Halfway through the first phase the bird is 32 units into the
            // pipe, counted from its resting height and not from where it touched.
            ui->setTimeLeft(ui->vTime - (D / 2));
            game->checkPuppetPipeMode(b);
            EXPECT_NEAR(b.vY, down ? P->vY - 16 + 32 : P->vY + 16 - 32, 0.5);
            ui->setTimeLeft(ui->vTimeMax - (t0 + D));
            game->checkPuppetPipeMode(b);
            ASSERT_EQ(b.vMode, "pipe_out");
            EXPECT_EQ(b.vPipe, Q);
            // The exit pipe is closed to entry, otherwise the bird could drop straight back into
            // the mouth it has just left.
            EXPECT_FALSE(Q->vCanEnter);
            ui->setTimeLeft(ui->vTime - (D - 1));
            game->checkPuppetPipeMode(b);
            EXPECT_EQ(b.vMode, "pipe_out") << "one millisecond early";
            EXPECT_EQ(b.vX, Q->vX);
            ui->setTimeLeft(ui->vTime - (1));
            game->checkPuppetPipeMode(b);
            EXPECT_EQ(b.vMode, "fly");
            EXPECT_EQ(b.vY, down ? Q->vY - 16 : Q->vY + 16);
            // Out of a bottom pipe the bird gets the same upward speed as a tap gives; out of a
            // top pipe it simply starts to fall.
            EXPECT_EQ(b.vSpeedY, down ? -7 : 0);
            EXPECT_FALSE(b.vPipe);
            EXPECT_EQ(b.rotation(), 0);
            EXPECT_EQ(game->vBirdCopy[0]->x(), b.x());
        }
}

TEST_F(Game212Test, TheBirdBehindCatchesUpByTheHandicapAndAWarpScoresThePairEntered)
{
    struct Case {
        int h0;
        double want;
    };
    // The trailing bird aims at 4.3 plus 0.1 for each handicap step. It starts at exactly that
    // speed, so one frame must leave it unchanged, and any other aim would show at once.
    for (const auto& c : {Case{0, 4.3}, Case{1, 4.4}, Case{2, 4.5}}) {
        link->h0 = c.h0;
        makeGame();
        start();
        auto& a = *game->vBird[0];
        auto& b = *game->vBird[1];
        a.vX = 200, a.vY = 200, a.vSpeedX = c.want, a.vSpeedY = -3;
        b.vX = 300, b.vY = 300, b.vSpeedX = 4, b.vSpeedY = -3;
        frames(1);
        EXPECT_NEAR(a.vSpeedX, c.want, 1e-9) << "a bird at its aim keeps it";
        EXPECT_NEAR(b.vSpeedX, 4, 1e-9);
    }
    // Level: both aim at 4.
    link->h0 = 0;
    makeGame();
    start();
    auto& a = *game->vBird[0];
    auto& b = *game->vBird[1];
    a.vX = b.vX = 200, a.vY = 150, b.vY = 300;
    a.vSpeedX = b.vSpeedX = 4;
    a.vSpeedY = b.vSpeedY = -3;
    frames(1);
    EXPECT_NEAR(a.vSpeedX, 4, 1e-9);
    EXPECT_NEAR(b.vSpeedX, 4, 1e-9);

    // A warp through the first pair scores it when the bird shows at the next pair's x.
    auto P = game->vCourse[0][0];
    // One step takes the bird from 20 above the mouth to 13.7 above it, close enough to touch and
    // fast enough to warp.
    a.vX = P->vX - 10, a.vY = P->vY - 20, a.vSpeedY = 6;
    frames(1);
    ASSERT_EQ(a.vMode, "pipe_in");
    EXPECT_EQ(ui->getScore(0), 0);
    // Thirty-six frames are about 600 ms, short of the 700 ms first phase. Ten more pass it, and
    // the point comes with the change to the second phase.
    frames(36);
    EXPECT_EQ(ui->getScore(0), 0);
    frames(10);
    EXPECT_EQ(a.vMode, "pipe_out");
    EXPECT_EQ(ui->getScore(0), 1);
    EXPECT_TRUE(game->vCourse[0][0]->vPassed);
}

TEST_F(Game212Test, TheLeaderChangesBeyond32UnitsOnly)
{
    makeGame();
    EXPECT_EQ(game->vFirstPuppet, -1);
    struct Case {
        double d;
        int leader;
    };
    // The order matters, since each case starts from the leader the last one left. A lead must
    // exceed 32 to be taken but is kept at exactly 32, so the same distance gives no leader in the
    // first case and side 0 in the third. This stops the faces flickering.
    for (const auto& c : {Case{32, -1}, Case{33, 0}, Case{32, 0}, Case{31, -1}, Case{-33, 1}, Case{-32, 1},
                          Case{33, 0}, Case{0, -1}}) {
        game->vBird[0]->vX = 300 + c.d;
        game->vBird[1]->vX = 300;
        game->setFaces();
        EXPECT_EQ(game->vFirstPuppet, c.leader) << c.d;
    }
}

TEST_F(Game212Test, PairsAreRecycledWithSharedRowsAndHiddenAfterThe25th)
{
    makeGame();
    start();
    ASSERT_EQ(game->vCourse[0].size(), 8u);
    ASSERT_EQ(game->vNextPipeList.size(), 4u);
    for (size_t k = 0; k < 4; ++k) {
        const int row = game->vNextPipeList[k];
        EXPECT_GE(row, 7);
        EXPECT_LE(row, 12);
        // Both sides read their rows from one shared list, so they fly the same course.
        for (const auto* list : {&game->vCourse[0], &game->vCourse[1]}) {
            EXPECT_EQ((*list)[2 * k]->vX, 915 + 305 * double(k));
            EXPECT_EQ((*list)[2 * k]->vY, 32.0 * row);
            EXPECT_EQ((*list)[2 * k + 1]->vY, 32.0 * (row - 4));
        }
    }
    // Carry side 0's bird along, high above the course, pair after pair.
    auto& a = *game->vBird[0];
    std::set<int> seenRows;
    // Four pairs exist at the start, so the first one recycled is number 5, placed at 915 + 305 x
    // 4 = 2135.
    for (int pair = 5; pair <= 27; ++pair) {
        auto first = game->vCourse[0][0];
        a.vMode = "fly";
        a.vX = first->vX + 301;
        a.vY = 64;
        a.vSpeedX = 0;
        a.vSpeedY = 0;
        // Clearing the score each round keeps points from building up over the 23 rounds.
        ui->setScore(0, 0);
        frames(1);
        ASSERT_EQ(game->vCourse[0].back()->vX, 915 + 305.0 * (pair - 1)) << pair;
        EXPECT_EQ(game->vNextPipe[0], pair);
        const int row = game->vNextPipeList[size_t(pair - 1)];
        EXPECT_EQ(game->vCourse[0][6]->vY, 32.0 * row);
        // Pairs 26 and 27 are still made and placed, only not shown, so the course keeps its eight
        // pipes.
        EXPECT_EQ(game->vCourse[0][6]->vBitmapClip->visible(), pair <= 25) << pair;
        EXPECT_EQ(game->vCourse[0][7]->vBitmapClip->visible(), pair <= 25) << pair;
        seenRows.insert(row);
    }
    EXPECT_GE(seenRows.size(), 3u) << "rows are drawn, not fixed";
    // Side 1's course takes the same rows when its bird gets there.
    auto& b = *game->vBird[1];
    // Side 1 has its own counter, still at its first recycling, and must take the row already
    // stored for pair 5 rather than draw a new one.
    b.vX = game->vCourse[1][0]->vX + 301;
    b.vY = 64;
    b.vSpeedY = 0;
    frames(1);
    EXPECT_EQ(game->vNextPipe[1], 5);
    EXPECT_EQ(game->vCourse[1][6]->vY, 32.0 * game->vNextPipeList[4]);
}

TEST_F(Game212Test, ATapFlapsTheBirdOfItsHalfUnlessItIsInAPipe)
{
    makeGame();
    start();
    // The halves meet at y = 480, which belongs to side 1; 481 is the first that belongs to side
    // 0.
    hooks().onEventDown(MyTouch(300, 481, 1));
    EXPECT_EQ(game->vBird[0]->vSpeedY, -7);
    EXPECT_NE(game->vBird[1]->vSpeedY, -7);
    hooks().onEventDown(MyTouch(300, 480, 2));
    EXPECT_EQ(game->vBird[1]->vSpeedY, -7);
    game->vBird[0]->vMode = "pipe_in";
    game->vBird[0]->vSpeedY = 0;
    hooks().onEventDown(MyTouch(300, 900, 3));
    EXPECT_EQ(game->vBird[0]->vSpeedY, 0);
}

TEST_F(Game212Test, ThePacesOfTheComputerAndItsFirstLook)
{
    for (int level = 1; level <= 3; ++level) {
        // Seeded before the game is made, because the computer's first wait is drawn while it is
        // being set up.
        kit::Toolz::setSeed(7 + level);
        makeGame(level);
        EXPECT_GE(game->vIAWaitTimer, 200);
        EXPECT_LE(game->vIAWaitTimer, 400);
        EXPECT_EQ(game->vIAWait, level == 1 ? 500 : level == 2 ? 250 : 100);
        start();
        // Held low in front of the first pipe, it flaps once per interval.
        auto& b = *game->vBird[1];
        const int start = ui->getTimerPlayed();
        for (int i = 0; i < 180; ++i) {
            // Pinning the bird again before each frame undoes the last flap, so every check sees
            // the same low bird and the count depends on the timer alone.
            b.vX = 500, b.vY = 400, b.vSpeedY = 0, b.vSpeedX = 0;
            frames(1);
        }
        const int played = ui->getTimerPlayed() - start;
        // One flap a check: the first after 200 to 400 ms, then one each interval, counted in frames.
        const int interval = (game->vIAWait + 16) / 17 * 17;
        EXPECT_GE(game->vIAFlaps, (played - 400) / interval) << "level " << level;
        EXPECT_LE(game->vIAFlaps, (played - 200) / interval + 1) << "level " << level;
        // High above the pipe's mouth, or inside a pipe, it leaves its bird alone.
        const int flaps = game->vIAFlaps;
        for (int i = 0; i < 60; ++i) {
            b.vX = 500, b.vY = 100, b.vSpeedY = 0, b.vSpeedX = 0;
            frames(1);
        }
        b.vMode = "pipe_in";
        b.vPipe = game->vCourse[1][0];
        // A warp clock this far ahead cannot run out during the 60 frames, so the bird stays in
        // the pipe.
        b.vTimer = ui->getTimerPlayed() + 100000;
        frames(60);
        EXPECT_EQ(game->vIAFlaps, flaps) << "level " << level;
    }
}

TEST_F(Game212Test, TheComputerAtLevelThreeOutfliesAnIdleHuman)
{
    kit::Toolz::setSeed(3);
    makeGame(3);
    start();
    // This is 45.5 seconds of play; the match must have ended by then, and frames stops as soon as
    // it does.
    frames(45 * 60 + 30);
    EXPECT_TRUE(game->isGameOver());
    EXPECT_GT(ui->getScore(1), ui->getScore(0) + 3);
}

TEST_F(Game212Test, TheHashFollowsEveryHiddenFieldOfTheBirdsAndTheCourse)
{
    makeGame();
    start();
    auto& g = *game;
    // Each entry changes one piece of state that steers later play, and the hash must move for it.
    // The changes are spread over both sides and several list positions, so hashing only the first
    // element would not pass.
    expectEachFlipMovesTheHash(g, {
        {"bird x", [&] { g.vBird[1]->vX += 1; }},
        {"bird y", [&] { g.vBird[0]->vY += 1; }},
        {"bird speed x", [&] { g.vBird[1]->vSpeedX += 1; }},
        {"bird speed y", [&] { g.vBird[0]->vSpeedY += 1; }},
        {"bird mode", [&] { g.vBird[1]->vMode = "pipe_in"; }},
        {"bird warp clock", [&] { g.vBird[0]->vTimer += 1; }},
        {"shared rows", [&] { g.vNextPipeList[2] += 1; }},
        {"next row of a course", [&] { g.vNextPipe[1] += 1; }},
        {"camera", [&] { g.vScrollX[0] += 1; }},
        {"pipe x", [&] { g.vCourse[1][3]->vX += 1; }},
        {"pipe passed", [&] { g.vCourse[0][0]->vPassed = !g.vCourse[0][0]->vPassed; }},
        {"pipe enterable", [&] { g.vCourse[1][0]->vCanEnter = !g.vCourse[1][0]->vCanEnter; }},
        {"pipe touched", [&] { g.vCourse[0][1]->vTouched = !g.vCourse[0][1]->vTouched; }},
        {"leader", [&] { g.vFirstPuppet += 1; }},
        {"pipe touch of side 0", [&] { g.vPipeTouch = !g.vPipeTouch; }},
        {"computer's next look", [&] { g.vIAWaitTimer += 1; }},
    });
}

TEST_F(Game212Test, AStallNeverCarriesABirdThroughAPipe)
{
    for (double stall : {0.1, 0.25, 0.5, 1.0}) {
        SCOPED_TRACE(stall);
        makeGame();
        start();
        // Side 0's bird flies level into the side of the first bottom pipe.
        auto& b = *game->vBird[0];
        const auto& pipe = game->vCourse[0][0];
        // The bird has 32 units to go before contact at 48. At 4 units a frame, a one-second stall
        // is worth 240 units, enough to clear the whole pipe if the time were taken as a single
        // jump.
        b.vX = pipe->vX - 80;
        b.vY = pipe->vY + 30;
        b.vSpeedY = 0;
        clock->advance(stall * 1000);
        runtime->tick();
        EXPECT_LT(b.vX, pipe->vX) << "the bird came out beyond the pipe";
        EXPECT_FALSE(pipe->vPassed);
    }
}

} // namespace
} // namespace vyra::test
