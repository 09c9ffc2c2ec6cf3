// The puck table's rules: the field as set up, which touch grabs which puck, flicks and their
// speed by handicap, the arrow, contacts with the walls, the edges and other pucks, the score
// by halves and the end, the computer at each level; and the art that must agree with them.
// The game runs on the real runtime with its real art, under a bare interface (scores and
// targets only) and a mode link that answers the handicaps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>
#include <utility>

#include "Games/Common/Body.hpp"
#include "Games/Common/Vectors.hpp"
#include "Games/Game109/Game109.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game109::Bee;
using game109::Game109;
using game109::Wall;

class Game109Test : public GameFixture<Handicaps, Game109> {
protected:
    /// A game on the stage with its field built, before its start; level 0 is two people.
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(!game->vBees.empty()); });
        ASSERT_EQ(game->vBees.size(), 6u) << "the art was never converted";
    }
    void start()
    {
        game->startGame();
        ticks();
    }
    Bee& bee(size_t i) { return *game->vBees[i]; }
    /// Every puck parked in a corner of the lower half but one, so that it meets nothing.
    void clearTable(size_t keep)
    {
        double x = 60;
        for (size_t i = 0; i < game->vBees.size(); ++i) {
            if (i == keep) continue;
            bee(i).setPos(x, 900);
            x += 101;
        }
    }
    void down(double x, double y, int id = 1) { hooks().onEventDown(MyTouch(x, y, id)); }
    void move(double x, double y, int id = 1) { hooks().onEventMove(MyTouch(x, y, id)); }
    void up(int id = 1) { hooks().onEventUp(MyTouch(0, 0, id)); }
    /// One frame step of the rules.
    void frame(double dt = 1.0 / 60) { hooks().onFrame(dt); }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game109Test, TheTableStartsWithThreePucksAHalfBehindAWallWithAGap)
{
    link->h0 = 2; // the handicap never changes the targets
    makeGame();
    EXPECT_EQ(ui->getScoreMax(0), 6);
    EXPECT_EQ(ui->getScoreMax(1), 6);
    EXPECT_EQ(ui->vTimeMax, 30000);
    const double xs[] = {122, 305, 488};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_DOUBLE_EQ(bee(i).vPos.x, xs[i / 2]) << i;
        EXPECT_DOUBLE_EQ(bee(i).vPos.y, i % 2 ? 144 : 816) << i;
        EXPECT_EQ(bee(i).vSide, i % 2 ? 0 : 1) << i;
        EXPECT_EQ(bee(i).vOwner, int(i % 2)) << i;
    }
    EXPECT_EQ(ui->getScore(0), 3);
    EXPECT_EQ(ui->getScore(1), 3);
    ASSERT_EQ(game->vWalls.size(), 2u);
    const auto l = game->vWalls[0].vCorner;
    const auto r = game->vWalls[1].vCorner;
    EXPECT_DOUBLE_EQ(l.x1, 228.5);
    EXPECT_DOUBLE_EQ(r.x0, 381.5);
    EXPECT_DOUBLE_EQ(l.y0, 437);
    EXPECT_DOUBLE_EQ(r.y1, 523);
    // Nobody touches: nothing moves, and the half-minute ends in a draw.
    start();
    const Vec2 before = bee(3).vPos;
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_EQ(bee(3).vPos, before);
    EXPECT_EQ(ui->getWinner(), -1);
}

TEST_F(Game109Test, TheArtAgreesWithTheWallsThePuckAndTheArrow)
{
    makeGame();
    auto& lib = runtime->library();
    auto near = [](const Rect& got, double x0, double y0, double x1, double y1, const char* what) {
        EXPECT_NEAR(got.left(), x0, 0.5) << what;
        EXPECT_NEAR(got.top(), y0, 0.5) << what;
        EXPECT_NEAR(got.right(), x1, 0.5) << what;
        EXPECT_NEAR(got.bottom(), y1, 0.5) << what;
    };
    auto bg = lib.create("G109_BG");
    ASSERT_TRUE(bg);
    const char* walls[] = {"mcWallLeft", "mcWallRight"};
    for (size_t i = 0; i < 2; ++i) {
        auto part = bg->findByName(walls[i]);
        ASSERT_TRUE(part) << walls[i];
        const auto c = game->vWalls[i].vCorner;
        near(part->getBounds(bg.get()), c.x0, c.y0, c.x1, c.y1, walls[i]);
    }
    // The gap between the walls lets a puck through.
    EXPECT_GT(game->vWalls[1].vCorner.x0 - game->vWalls[0].vCorner.x1, 2 * Bee::kRadius);

    const double r = Bee::kRadius;
    for (auto [clip, parts] : {std::pair{"G109_Palet", std::pair{"mcBody", "mcBody2"}},
                               std::pair{"G109_PaletRim", std::pair{"mcRing", "mcRing2"}}}) {
        auto puck = lib.create(clip);
        ASSERT_TRUE(puck) << clip;
        for (int frame = 1; frame <= 2; ++frame) {
            puck->gotoAndStop(frame);
            auto part = puck->findByName(frame == 1 ? parts.first : parts.second);
            ASSERT_TRUE(part) << clip << " frame " << frame;
            near(part->getBounds(puck.get()), -r, -r, r, r, clip);
        }
    }
    auto shaft = lib.create("G109_ArrowLine");
    ASSERT_TRUE(shaft);
    const Rect drawn = shaft->getBounds(shaft.get());
    EXPECT_NEAR(drawn.left(), 0, 0.5);
    EXPECT_NEAR(drawn.right(), Game109::kArrow.shaftArtWidth, 0.5);
}

TEST_F(Game109Test, ATouchGrabsTheNearestPuckOfItsSideOutsideTheMiddleBand)
{
    makeGame();
    start();
    struct Case {
        double x, y;
        int side;     // the side whose drag it starts, -1 for none
        int grabbed;  // the puck, -1 for none
    };
    // Puck 2 is at (305, 816), puck 3 at (305, 144).
    const Case cases[] = {
        {305, 816, 0, 2},      // on the centre
        {305, 716.01, 0, 2},   // just inside the reach
        {305, 716, -1, -1},    // exactly 100 away: too far
        {305, 576, -1, -1},    // 96 from the midline, but nothing in reach
        {213.5, 816, 0, 0},    // halfway between pucks 0 and 2: the lower index
        {305, 180, 1, 3},
    };
    for (const Case& c : cases) {
        makeGame();
        start();
        down(c.x, c.y);
        for (int side = 0; side < 2; ++side) {
            Bee* expected = side == c.side ? &bee(size_t(c.grabbed)) : nullptr;
            EXPECT_EQ(game->vDrag[size_t(side)], expected) << c.x << "," << c.y << " side " << side;
        }
        if (c.grabbed >= 0) {
            EXPECT_TRUE(bee(size_t(c.grabbed)).vStopped);
        }
    }

    // The middle band: a puck near the midline can be grabbed 96 units away, not 95.
    for (double gap : {95.0, 96.0}) {
        makeGame();
        start();
        bee(2).setPos(305, 520);
        down(305, 480 + gap);
        EXPECT_EQ(game->vDrag[0] != nullptr, gap == 96) << gap;
    }

    // A second finger of a side that drags is ignored, also on another puck; the other side's
    // finger is its own.
    makeGame();
    start();
    down(122, 816, 1);
    down(488, 816, 2);
    EXPECT_EQ(game->vDrag[0], &bee(0));
    EXPECT_EQ(game->vDragTouchId[0], 1);
    EXPECT_FALSE(bee(4).vStopped);
    down(488, 144, 3);
    EXPECT_EQ(game->vDrag[1], &bee(5));
}

TEST_F(Game109Test, AFlickLeavesAtAFixedSpeedSetByTheOtherSidesHandicap)
{
    struct Case {
        int h1;
        double dragLength;
        double speed;
    };
    const Case cases[] = {
        {0, 41, 850}, {0, 300, 850}, {1, 41, 813.96}, {1, 120, 813.96}, {2, 300, 670.32},
    };
    for (const Case& c : cases) {
        link->h1 = c.h1;
        makeGame();
        start();
        clearTable(2);
        bee(2).setPos(305, 700);
        down(305, 700);
        move(305 + c.dragLength * 0.6, 700 - c.dragLength * 0.8);
        up();
        EXPECT_FALSE(bee(2).vStopped);
        EXPECT_EQ(game->vDrag[0], nullptr);
        bee(2).update(0);
        EXPECT_NEAR(bee(2).vSpeed.length(), c.speed, 1e-9) << c.h1 << " " << c.dragLength;
        // Toward the finger's last point.
        EXPECT_NEAR(bee(2).vSpeed.x / bee(2).vSpeed.length(), 0.6, 1e-12);
        EXPECT_LT(bee(2).vSpeed.y, 0);
    }
    // The other side's handicap: side 1's flick is slowed by side 0's.
    link->h0 = 2;
    link->h1 = 0;
    makeGame();
    start();
    down(305, 144);
    move(305, 344);
    up();
    bee(3).update(0);
    EXPECT_NEAR(bee(3).vSpeed.y, 670.32, 1e-9);
}

TEST_F(Game109Test, AShortReleaseLeavesThePuckHeldAsAnObstacleUntilItIsFlicked)
{
    makeGame();
    start();
    down(305, 816);
    move(305, 816 - 39);
    up();
    EXPECT_EQ(game->vDrag[0], nullptr);
    EXPECT_TRUE(bee(2).vStopped);
    // Another puck driven into it bounces off; the held one stays.
    bee(0).setPos(200, 816);
    bee(0).vSpeed = {400, 0};
    const Vec2 held = bee(2).vPos;
    for (int i = 0; i < 24; ++i) frame();
    EXPECT_EQ(bee(2).vPos, held);
    EXPECT_LT(bee(0).vSpeed.x, 0) << "the moving puck did not bounce back";
    // Grabbed again and flicked, it goes.
    down(305, 816);
    move(305, 700);
    up();
    frame();
    EXPECT_LT(bee(2).vPos.y, held.y);
}

TEST_F(Game109Test, UpsAndMovesOfUnknownTouchesAreIgnored)
{
    makeGame();
    start();
    // Nothing is dragged: an up or a move of any id, the computer's tap id 0 among them.
    for (int id : {-1, 0, 1, 10000001}) {
        move(300, 300, id);
        up(id);
    }
    // A drag cancelled because its puck crossed into the dragger's scoring half: its finger's
    // later moves and up do nothing.
    bee(2).setPos(305, 576 + 99);
    down(305, 576);
    ASSERT_EQ(game->vDrag[0], &bee(2));
    bee(2).setPos(305, 470);
    frame();
    EXPECT_EQ(game->vDrag[0], nullptr);
    const double rotation = bee(2).rotation();
    move(100, 800);
    up();
    EXPECT_EQ(bee(2).rotation(), rotation);
    EXPECT_TRUE(bee(2).vStopped);
    EXPECT_EQ(bee(2).vSpeed, Vec2{});
}

TEST_F(Game109Test, TheArrowFollowsTheDragAndNeverGrowsPastItsLongestLength)
{
    makeGame();
    start();
    auto& arrow = game->vArrow[0];
    EXPECT_FALSE(arrow.vShaft->visible());
    down(305, 816);
    for (double length : {50.0, 300.0, 450.0}) {
        move(305, 816 - length);
        frame();
        const double shown = std::min(length, 300.0);
        EXPECT_DOUBLE_EQ(arrow.length(), shown);
        EXPECT_TRUE(arrow.vShaft->visible());
        EXPECT_NEAR(arrow.vShaft->scaleX(), (shown + 10) / 100, 1e-12);
        EXPECT_NEAR(arrow.vShaft->rotation(), -90, 1e-9);
        EXPECT_NEAR(arrow.vHead->y(), 816 - shown, 1e-9);
    }
    up();
    EXPECT_FALSE(arrow.vShaft->visible());
    EXPECT_FALSE(arrow.vHead->visible());
}

TEST_F(Game109Test, WallsPushAPuckOutThroughTheNearestFaceOrCorner)
{
    makeGame();
    const Wall& left = game->vWalls[0]; // x -228.5 to 228.5, y 437 to 523
    struct Case {
        Vec2 centre;
        Vec2 push; // before the force input of 190
    };
    const double c = std::sqrt(0.5);
    const Case cases[] = {
        {{280, 480}, {0, 0}},                 // beyond the right face's reach
        {{260, 480}, {50 - 31.5, 0}},         // beside the right face
        {{228.5 + 30 * c, 437 - 30 * c}, {20 * c, -20 * c}},   // near the upper corner
        {{228.5 + 40 * c, 523 + 40 * c}, {10 * c, 10 * c}},    // near the lower corner
        {{228.5 + 40, 437 - 40}, {0, 0}},     // the corner's rounding leaves it free
        {{100, 400}, {0, -(50 - 37)}},        // above the box
        {{100, 470}, {0, -(50 + 33)}},        // inside, above the middle line: out the top
        {{100, 480}, {0, 50 + 43}},           // inside, on the middle line: out the bottom
        {{228.5, 437}, {0, -50}},             // exactly on the corner: over the box's width
    };
    for (const Case& k : cases) {
        Bee& b = bee(0);
        b.resetSpeed();
        b.vPos = k.centre;
        const bool pushed = left.checkCollision(b);
        const Vec2 push = b.vForce * (1 / Bee::kTuning.forceInput);
        EXPECT_TRUE(std::isfinite(push.x) && std::isfinite(push.y));
        EXPECT_NEAR(push.x, k.push.x, 1e-9) << k.centre.x << "," << k.centre.y;
        EXPECT_NEAR(push.y, k.push.y, 1e-9) << k.centre.x << "," << k.centre.y;
        EXPECT_EQ(pushed, k.push.length() > 0);
    }
}

TEST_F(Game109Test, ACentreExactlyOnACornerOrOnAnotherPuckHasNoDirectionAndStaysFinite)
{
    // A centre on a corner point, or two pucks on one spot, give a push of zero length: it has
    // no direction, so it pushes nothing rather than filling the puck with undefined numbers,
    // and the next frames move it on as usual.
    makeGame();
    start();
    const auto r = game->vWalls[1].vCorner; // the right wall: its left face borders the gap
    for (Vec2 corner : {Vec2{r.x0, r.y1}, Vec2{r.x0, r.y0}, Vec2{game->vWalls[0].vCorner.x1, game->vWalls[0].vCorner.y1}}) {
        SCOPED_TRACE(std::to_string(corner.x) + "," + std::to_string(corner.y));
        Bee& b = bee(0);
        b.resetSpeed();
        b.vPos = corner;
        for (const Wall& wall : game->vWalls) wall.checkCollision(b);
        EXPECT_TRUE(std::isfinite(b.vForce.x) && std::isfinite(b.vForce.y));
        EXPECT_LE(b.vForce.length(), Bee::kTuning.forceInput * b.vRadius + 1e-9);
    }
    clearTable(0);
    bee(1).setPos(320, 700);
    bee(0).setPos(320, 700);
    bee(0).resetSpeed();
    bee(1).resetSpeed();
    bee(0).vPos = bee(1).vPos = {r.x0, r.y1};
    for (int i = 0; i < 30; ++i) frame();
    for (size_t i = 0; i < game->vBees.size(); ++i) {
        EXPECT_TRUE(std::isfinite(bee(i).vPos.x) && std::isfinite(bee(i).vPos.y)) << i;
        EXPECT_TRUE(std::isfinite(bee(i).vSpeed.x) && std::isfinite(bee(i).vSpeed.y)) << i;
    }
}

TEST_F(Game109Test, AStalledFrameNeverCarriesAPuckThroughAWall)
{
    // A puck flicked at full speed straight at the left wall's underside, then one tick that
    // comes late: game time moves in ordinary steps, so the wall still turns it back, and the
    // puck's path is the same whatever the stall's length.
    std::optional<double> endY;
    for (double stall : {0.1, 0.2, 0.3, 0.5, 1.0}) {
        SCOPED_TRACE(stall);
        makeGame();
        start();
        clearTable(2);
        bee(2).setPos(100, 620);
        down(100, 620);
        move(100, 420);
        up();
        ticks(2);
        clock->advance(stall * 1000);
        runtime->tick();
        for (int i = 0; i < 90; ++i) {
            ticks();
            EXPECT_GT(bee(2).vPos.y, 523) << "frame " << i;
        }
        EXPECT_GT(bee(2).vPos.y, 560) << "turned back down the table";
        if (!endY) endY = bee(2).vPos.y;
        EXPECT_DOUBLE_EQ(bee(2).vPos.y, *endY);
    }
}

TEST_F(Game109Test, APuckSlowsDownStopsDeadAndBouncesOffTheEdgesAndOtherPucks)
{
    makeGame();
    start();
    clearTable(3);
    Bee& b = bee(3);
    b.setPos(305, 300);
    b.vSpeed = {0, -11};
    b.update(1.0 / 60);
    EXPECT_NEAR(b.vSpeed.y, -11 * (1 - 0.25 / 60), 1e-12);
    b.vSpeed = {0, -10.01};
    b.update(1.0 / 60);
    EXPECT_EQ(b.vSpeed, Vec2{}) << "below 10 units a second it stops";

    // Into the top edge: back down, never far past it.
    b.vSpeed = {0, -850};
    double least = b.vPos.y;
    for (int i = 0; i < 90; ++i) {
        frame();
        least = std::min(least, b.vPos.y);
    }
    EXPECT_GT(b.vSpeed.y, 0);
    EXPECT_LT(least, 50);
    EXPECT_GT(b.vPos.y, 50) << "it never came back onto the table";

    // Two pucks on one centre: no direction between them, nothing undefined.
    Body one(Bee::kTuning), two(Bee::kTuning);
    one.vPos = two.vPos = {100, 100};
    EXPECT_TRUE(pushApart(one, 50, two, 50));
    EXPECT_EQ(one.vForce, Vec2{});
    EXPECT_EQ(scaledTo({0, 0}, 140), Vec2{});
    EXPECT_EQ(scaledTo({NAN, 1}, 140), Vec2{});
    EXPECT_NEAR(scaledTo({3, 4}, 10).x, 6, 1e-12);
}

TEST_F(Game109Test, EachSideScoresThePucksInTheOtherHalfAndSixEndIt)
{
    makeGame();
    start();
    bee(0).setPos(122, 480); // on the midline: the lower half's
    game->refreshScore();
    EXPECT_EQ(ui->getScore(0), 3);
    bee(0).setPos(122, 479.99);
    game->refreshScore();
    EXPECT_EQ(ui->getScore(0), 4);
    EXPECT_EQ(ui->getScore(1), 2);

    // All six in the upper half: side 0 wins at the start of the next frame.
    double x = 60;
    for (auto& b : game->vBees) {
        b->setPos(x, 300);
        x += 101;
    }
    ticks();
    EXPECT_EQ(ui->getScore(0), 6);
    ticks();
    EXPECT_TRUE(game->isGameOver());
    ASSERT_TRUE(game->endResult());
    EXPECT_EQ(game->endResult()->winner, 0);
}

TEST_F(Game109Test, TheComputerFlicksSlowPucksOfItsHalfTowardTheMiddle)
{
    // The table for each choice: puck 0 in the lower half (never a candidate), puck 1 in the
    // upper half but a little faster than the level's limit, pucks 3 and 5 still in the upper
    // half, 3 nearer to the middle.
    auto setTable = [this](int level) {
        bee(0).setPos(305, 600);
        bee(1).setPos(200, 300);
        bee(1).vSpeed = {(90 + 15.0 * level + 1) / (1 - 0.25 / 60), 0};
        bee(3).setPos(400, 200);
        bee(5).setPos(500, 120);
        for (size_t i : {0, 3, 5}) {
            bee(i).resetSpeed();
            bee(i).vStopped = false;
        }
    };
    /// The puck the computer grabs at its next turn.
    auto nextPick = [&](int level) -> int {
        game->cancelDrag(1);
        ui->setTimeLeft(ui->vTimeMax); // the rounds of picks outlast one game's time
        for (int t = 0; t < 300; ++t) {
            setTable(level);
            ticks();
            for (size_t i = 0; i < 6; ++i)
                if (game->vDrag[1] == &bee(i)) return int(i);
        }
        return -1;
    };
    // Levels 2 and 3 take the candidate nearest to the middle.
    for (int level = 2; level <= 3; ++level) {
        makeGame(level);
        start();
        for (int round = 0; round < 3; ++round) EXPECT_EQ(nextPick(level), 3) << "level " << level;
    }
    // Level 1 picks at random among the candidates only.
    int picked[6] = {};
    makeGame(1);
    start();
    for (int round = 0; round < 16; ++round) {
        const int i = nextPick(1);
        ASSERT_GE(i, 0) << "the computer never played";
        ++picked[i];
    }
    EXPECT_EQ(picked[0] + picked[1] + picked[2] + picked[4], 0);
    EXPECT_GT(picked[3], 0);
    EXPECT_GT(picked[5], 0);

    // Played for the half-minute at level 3 against nobody, the computer is ahead.
    makeGame(3);
    start();
    seconds(30);
    EXPECT_GT(ui->getScore(1), 3);
    EXPECT_LT(ui->getScore(0), 3);
}

TEST_F(Game109Test, TheReplayHashCoversEveryHiddenFieldOfTheTable)
{
    makeGame();
    start();
    expectEachFlipMovesTheHash(*game, {
        {"position x", [&] { bee(3).vPos.x += 1; }},
        {"position y", [&] { bee(3).vPos.y += 1; }},
        {"speed x", [&] { bee(3).vSpeed.x += 1; }},
        {"speed y", [&] { bee(3).vSpeed.y += 1; }},
        {"stopped", [&] { bee(3).vStopped = !bee(3).vStopped; }},
        {"half", [&] { bee(3).vSide = 1 - bee(3).vSide; }},
        {"held puck", [&] { game->vDrag[1] = &bee(3); }},
        {"drag point x", [&] { game->vDragPoint[1].x += 1; }},
        {"drag point y", [&] { game->vDragPoint[1].y += 1; }},
    });
}

} // namespace
} // namespace vyra::test
