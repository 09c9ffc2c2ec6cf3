// Brick pong: the art against the rules (the layout's markers and bricks, the paddle's and the
// ball's boxes, the frame ranges the game plays), the targets under each handicap, the box
// record's step, the brick, wall, paddle-face and paddle-end collisions, the edges and the
// achievement's spoiler, the two halves' touches, the ramp, the end when the wall is gone, the
// computer's aim and its level-3 play, and the replay hash.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "Games/Game211/Game211.hpp"
#include "bitmapkit/Toolz.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game211::Game211;
using game211::squareBall;

// Scans the clip's name and frame pairs for an exact match on the name; the frame it points to is
// not checked.
bool hasLabel(const MovieClip& clip, const std::string& label)
{
    for (const auto& [name, frame] : clip.labels())
        if (name == label) return true;
    return false;
}

// Tests work in two ways: they place a ball with put() and call collideBall() to check one contact
// with no movement, or they call play() to run whole frames, where movement, edges and the end of
// the game count too.
class Game211Test : public GameFixture<Handicaps, Game211> {
protected:
    // A test may call this several times; each call replaces ui with that of the newly placed
    // game. Handicaps and random seeds must be set beforehand, because the targets and the launch
    // are fixed by the time it returns. A failed ASSERT here leaves only this helper, not the test
    // that called it.
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vGameClip); });
        ASSERT_TRUE(game->vGameClip) << "the art was never converted";
        ASSERT_EQ(game->vBallList.size(), 2u);
    }
    void start() { startPlay(); }
    /// Milliseconds of play (the game's frames and, against it, the computer's).
    void play(int millis)
    {
        // Rounds up to whole steps of 17 ms: play(17) makes exactly one ticks() call and play(18)
        // would make two. It stops early once the game is over.
        for (int t = 0; t < millis && !game->isGameOver(); t += 17) {
            ticks();
        }
    }
    // b counts from 0, while the comments and messages count from 1: ball(0) is their ball 1.
    squareBall& ball(int b) { return *game->vBallList[size_t(b)]; }
    /// Puts ball b at (x, y) with that velocity, at full speed.
    void put(int b, double x, double y, double vx, double vy)
    {
        // Only position, velocity and boost are set. vMoveY and vLose keep their earlier values,
        // so a test that depends on them sets them itself.
        auto& o = ball(b);
        o.vX = x, o.vY = y, o.vSpeedX = vx, o.vSpeedY = vy, o.vACC = 1;
        o.place();
    }
    /// Keeps only the listed bricks (by layout index), the others taken away unscored.
    void keepBricks(std::set<size_t> keep)
    {
        // The indices count in the list as it stands now, so a second call would count within the
        // bricks already kept. Order is preserved, and neither scores nor targets change.
        std::vector<std::shared_ptr<squareBall>> left;
        for (size_t i = 0; i < game->vBrickList.size(); ++i)
            if (keep.count(i)) left.push_back(game->vBrickList[i]);
        game->vBrickList = left;
    }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game211Test, TheLayoutHoldsFiveMarkersAndSeparateBricksOfEveryColourBetweenThePaddles)
{
    Library& library = runtime->library();
    auto layout = library.create("G211_BG");
    auto clip = library.create("G211_BG2");
    ASSERT_TRUE(layout && clip);
    int markers = 0;
    std::vector<Rect> boxes;
    std::set<std::string> kinds;
    for (const auto& child : layout->children()) {
        // rfind with start position 0 can only match at the beginning, so this is a prefix test
        // that accepts every colour's class.
        if (child->className().rfind("G211_brick_gfx", 0) == 0) {
            kinds.insert(child->className());
            const Rect r = child->getBounds(layout.get());
            EXPECT_NEAR(r.w, 64, 0.5) << child->className();
            EXPECT_NEAR(r.h, 30, 0.5);
            // The collision tests work out a brick's edges as its centre plus or minus half its
            // size, which holds only if the art is centred.
            EXPECT_NEAR(r.x + r.w / 2, child->x(), 0.5) << "a brick is centred on its origin";
            EXPECT_NEAR(r.y + r.h / 2, child->y(), 0.5);
            EXPECT_GE(r.x, 0);
            EXPECT_LE(r.right(), 610);
            // Clear of both paddles' lanes with room for a ball.
            EXPECT_GT(r.y, 48 + 16 + 32);
            // Paddle centre, half the paddle's height and a whole ball: bricks must lie between 48
            // + 16 + 32 = 96 and 912 - 16 - 32 = 864.
            EXPECT_LT(r.y + r.h, 912 - 16 - 32);
            boxes.push_back(r);
            continue;
        }
        ++markers;
        ASSERT_TRUE(child->name == "mcBG" || child->name == "mcBar1" || child->name == "mcBar2" ||
                    child->name == "mcBall1" || child->name == "mcBall2")
            << "neither brick nor marker: " << child->name;
        // The paddle and ball markers exist both in the layout and in the game clip under the same
        // names, and the two positions must agree. mcBG is only counted.
        if (child->name != "mcBG") {
            auto part = clip->child(child->name);
            ASSERT_TRUE(part) << child->name;
            EXPECT_NEAR(part->x(), child->x(), 0.01) << child->name;
            EXPECT_NEAR(part->y(), child->y(), 0.01) << child->name;
        }
    }
    EXPECT_EQ(markers, Game211::kLayoutParts);
    EXPECT_EQ(kinds.size(), 6u);
    // Compares each pair once. Bricks that share an edge still count as apart, since the
    // comparisons allow equality.
    for (size_t i = 0; i < boxes.size(); ++i)
        for (size_t j = i + 1; j < boxes.size(); ++j) {
            const Rect &a = boxes[i], &b = boxes[j];
            const bool apart = a.right() <= b.x || b.right() <= a.x || a.y + a.h <= b.y || b.y + b.h <= a.y;
            EXPECT_TRUE(apart) << "bricks " << i << " and " << j << " overlap";
        }
    // Half the bricks, rounded up: 37 bricks give 38 / 2 = 19.
    EXPECT_EQ(Game211::targetBase(), int(boxes.size() + 1) / 2);
}

TEST_F(Game211Test, PaddlesBallsAndFlashesCarryTheSizesAndRangesTheGameUses)
{
    Library& library = runtime->library();
    auto clip = library.create("G211_BG2");
    ASSERT_TRUE(clip);
    EXPECT_NEAR(clip->child("mcBar1")->y(), 912, 0.01);
    EXPECT_NEAR(clip->child("mcBar2")->y(), 48, 0.01);
    auto paddle = library.create("G211_Bar");
    ASSERT_TRUE(paddle);
    EXPECT_EQ(paddle->totalFrames(), 2);
    // Measured in the paddle's own space, so a shift or scale of the middle piece inside the
    // paddle shows up here.
    const Rect middle = paddle->child("mcBar")->getBounds(paddle.get());
    EXPECT_NEAR(middle.w, Game211::kBarWidth, 0.5);
    EXPECT_NEAR(middle.h, Game211::kBarHeight, 0.5);
    EXPECT_NEAR(middle.x + middle.w / 2, 0, 0.5);
    for (const char* end : {"mcBar1", "mcBar2"}) {
        auto piece = std::dynamic_pointer_cast<MovieClip>(paddle->child(end));
        ASSERT_TRUE(piece) << end;
        EXPECT_EQ(piece->totalFrames(), 2) << end;
        const Rect r = piece->getBounds(piece.get());
        // Each end piece ends at its origin, on the inner side of the box's edge.
        if (std::string(end) == "mcBar2") EXPECT_NEAR(r.right(), 0, 0.5);
        else EXPECT_NEAR(r.x, 0, 0.5);
        EXPECT_LE(r.h, Game211::kBarHeight + 0.5);
    }

    auto ball = library.create("G211_Ball");
    ASSERT_TRUE(ball);
    for (const char* label : {"hitx", "hitx_end", "hity", "hity_end"}) EXPECT_TRUE(hasLabel(*ball, label)) << label;
    auto body = std::dynamic_pointer_cast<MovieClip>(ball->child("mcBox"));
    ASSERT_TRUE(body && ball->child("mcBall"));
    EXPECT_EQ(body->totalFrames(), 2);
    // The 16 units on each side of the origin are the ball's half size in the collision tests,
    // where a ball pushed off a surface ends with its centre 16 from it.
    const Rect b = body->getBounds(ball.get());
    EXPECT_NEAR(b.x, -16, 0.5);
    EXPECT_NEAR(b.y, -16, 0.5);
    EXPECT_NEAR(b.right(), 16, 0.5) << "the shade may fall outside, never the body";

    auto flash = library.create("G211_Lose");
    ASSERT_TRUE(flash && hasLabel(*flash, "lose") && hasLabel(*flash, "lose_end"));
    auto brick = library.create("G211_brick");
    ASSERT_TRUE(brick);
    auto colours = std::dynamic_pointer_cast<MovieClip>(brick->child("mcBrick"));
    auto sparkle = std::dynamic_pointer_cast<MovieClip>(brick->child("mcEclat"));
    ASSERT_TRUE(colours && sparkle);
    // As many frames as there are brick classes in the layout.
    EXPECT_EQ(colours->totalFrames(), 6);
    EXPECT_TRUE(hasLabel(*sparkle, "anim") && hasLabel(*sparkle, "anim_end"));
    auto bg = library.create("G211_bg_anim");
    ASSERT_TRUE(bg && hasLabel(*bg, "zoom"));
    EXPECT_EQ(bg->totalFrames(), 15);
}

TEST_F(Game211Test, TargetsAreHalfTheBricksLessTwoPerHandicapLevel)
{
    struct Case {
        int h0, h1, t0, t1;
    };
    const int base = Game211::targetBase();
    EXPECT_EQ(base, 19);
    // With a base of 19 the cases give 17 and 19, then 19 and 15: a handicap lowers its own side's
    // target and leaves the other's alone.
    for (const Case c : {Case{0, 0, base, base}, Case{1, 0, base - 2, base}, Case{0, 2, base, base - 4}}) {
        link->h0 = c.h0;
        link->h1 = c.h1;
        makeGame();
        EXPECT_EQ(ui->getScoreMax(0), c.t0) << c.h0 << "," << c.h1;
        EXPECT_EQ(ui->getScoreMax(1), c.t1) << c.h0 << "," << c.h1;
    }
}

TEST_F(Game211Test, TheBoxRecordEasesItsBoostAndCountsItsVerticalRun)
{
    // Built without a clip, so the arithmetic is tested with no art: speed 3 across and 10 down.
    squareBall b(nullptr, 3, 10);
    b.vACC = 2;
    // The boost eases before the step is taken: 2 becomes 1.9 and the ball moves 10 * 1.9 = 19,
    // not 20.
    b.update(); // boost 2 eases a tenth of the way to 1
    EXPECT_DOUBLE_EQ(b.vACC, 1.9);
    EXPECT_DOUBLE_EQ(b.vY, 19);
    EXPECT_EQ(b.vMoveY, 19);
    // 1.9 eases to 1.81, so the step is 18.1 and the run reaches 37.1.
    b.update();
    EXPECT_EQ(b.vMoveY, 19 + 18); // 37.1 cut to 37
    b.vSpeedY = -10;
    // The boost is now 1.729, so the step is -17.29 and the new run is -17, cut toward zero. The
    // 37 gathered on the way down is dropped.
    b.update(); // a turn starts the run again, signed
    EXPECT_EQ(b.vMoveY, int(std::trunc(-10 * b.vACC)));
    EXPECT_LT(b.vMoveY, 0);

    squareBall still(nullptr, 0, 6);
    still.vACC = 0; // a launch sets off from rest
    still.update();
    // The boost rises from 0 to 0.1, so the step is 6 * 0.1 = 0.6, which the whole-number run cuts
    // to 0.
    EXPECT_NEAR(still.vY, 0.6, 1e-9);
    EXPECT_EQ(still.vMoveY, 0);
}

TEST_F(Game211Test, ABallBreaksOnlyTheFirstBrickItTouchesForItsOwner)
{
    makeGame();
    start();
    // References to the bricks themselves: first is not read again once the hit takes it off the
    // list, and second is later recognised by its address.
    auto& first = *game->vBrickList[0];
    auto& second = *game->vBrickList[1];
    // The box is the drawn brick, not its converted picture with the margin around it.
    EXPECT_NEAR(first.vWidth, 64, 0.5);
    EXPECT_NEAR(first.vHeight, 30, 0.5);
    EXPECT_NEAR(first.vX, first.vBitmapClip->x(), 1e-9);
    // Ball 2, owned by side 1, comes down onto the gap between the two first bricks and overlaps both.
    game->setOwner(1, 1);
    const double between = (first.vX + second.vX) / 2;
    // The ball's centre is 14 above the brick's top edge, less than its half size of 16, so the
    // boxes overlap by 2.
    put(1, between, first.vY - first.vHeight2 - 14, 2, 6);
    const size_t before = game->vBrickList.size();
    game->collideBall(1);
    EXPECT_EQ(game->vBrickList.size(), before - 1);
    EXPECT_EQ(game->vBrickList[0].get(), &second) << "the first in list order breaks";
    EXPECT_EQ(ui->getScore(1), 1);
    EXPECT_EQ(ui->getScore(0), 0);
    EXPECT_LT(ball(1).vSpeedY, 0) << "sent back up";
    // A brick hit sets the boost to 2, which update() then eases back toward 1.
    EXPECT_DOUBLE_EQ(ball(1).vACC, 2);

    // A ball striking a brick's side is turned in x and placed beside it.
    const squareBall side = *game->vBrickList[10];
    put(0, side.vX + side.vWidth2 + 14, side.vY, -6, 1);
    game->collideBall(0);
    EXPECT_GT(ball(0).vSpeedX, 0);
    EXPECT_DOUBLE_EQ(ball(0).vX, side.vX + side.vWidth2 + 16);
    EXPECT_EQ(ui->getScore(0), 1);
}

TEST_F(Game211Test, APaddleFaceTurnsByDirectionAndGivesTheBallAway)
{
    // offset is the ball's distance from the paddle's centre, vy its incoming vertical speed and
    // dirY the expected sign of the outgoing one.
    struct Case {
        double offset, vy;
        int owner;
        double dirY;
        const char* what;
    };
    makeGame();
    start();
    const double px = game->bar(0)->x();
    const double py = game->bar(0)->y();
    const double w = game->barHalfWidth(0);
    for (const Case c : {Case{0, 6, 0, -1, "down onto the face: back up, to side 0"},
                         Case{w, 6, 0, -1, "struck on its right: up and to the right"},
                         Case{0, -6, 1, 1, "up from behind: sent down, to side 1"}}) {
        // The ball starts with the other side, so the owner check can pass only if the paddle
        // changes it.
        game->setOwner(0, 1 - c.owner);
        // Centres 20 apart vertically overlap by 12, as paddle and ball touch at 16 + 16 = 32. The
        // ball starts on the side it is coming from.
        put(0, px + c.offset, py + (c.vy > 0 ? -20 : 20), 0, c.vy);
        ball(0).vLose = false;
        game->collideBall(0);
        EXPECT_EQ(game->vOwner[0], c.owner) << c.what;
        EXPECT_GT(ball(0).vSpeedY * c.dirY, 0) << c.what;
        const double speed = std::hypot(ball(0).vSpeedX, ball(0).vSpeedY);
        // The ball arrives at 6 but leaves at the ramp's current speed: a paddle replaces the
        // speed instead of reflecting it.
        EXPECT_NEAR(speed, game->vBallSpeed, 1e-9) << c.what;
        // u is the share of a quarter turn away from the vertical. With w at 91.5, a hit at offset
        // w gives 91.5 / 215 = 0.426, about 38 degrees; a hit in the centre leaves straight up or
        // down.
        const double u = c.offset / (32 + 2 * w);
        EXPECT_NEAR(ball(0).vSpeedX, std::sin(u * M_PI / 2) * speed, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(ball(0).vY, py + c.dirY * 32) << c.what;
    }
}

TEST_F(Game211Test, TheBallsLeaveAtTheStartingSpeedMirroredAndTheRampTakesOverAfter)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        // The random source must be in place before makeGame(), which launches the balls. Several
        // seeds show that speed and mirroring do not depend on the draw.
        runtime->setRandom(std::make_unique<SeededRandom>(seed));
        makeGame();
        for (int b = 0; b < 2; ++b)
            EXPECT_NEAR(std::hypot(ball(b).vSpeedX, ball(b).vSpeedY), Game211::kLaunchSpeed, 1e-9) << b;
        EXPECT_GT(ball(0).vSpeedY, 0) << "ball 1 heads down";
        EXPECT_DOUBLE_EQ(ball(1).vSpeedY, -ball(0).vSpeedY) << "ball 2 heads up, mirrored";
        EXPECT_DOUBLE_EQ(ball(1).vSpeedX, ball(0).vSpeedX);
        EXPECT_DOUBLE_EQ(game->vBallSpeed, 5) << "the ramp starts at 5 for the paddles' returns";
    }
}

TEST_F(Game211Test, ABallWearsItsOwnersColourAndFaceWhoeverHeldItFirst)
{
    makeGame();
    start();
    for (int b = 0; b < 2; ++b) {
        // Changing owner switches frames on the ball's clip; the count taken here proves that what
        // the face window holds is neither lost nor doubled.
        const size_t held = ball(b).vBitmapClip->part("mcBall")->numChildren();
        // Going to 1, 0 and 1 again covers a change in both directions, whichever side held the
        // ball first.
        for (int side : {1, 0, 1}) {
            game->setOwner(b, side);
            const auto& clip = ball(b).vBitmapClip;
            EXPECT_EQ(clip->currentFrame(), side + 1) << "ball " << b << " of side " << side;
            ASSERT_TRUE(clip->part("mcBox"));
            EXPECT_EQ(clip->part("mcBox")->currentFrame(), side + 1) << "ball " << b << " of side " << side;
            ASSERT_TRUE(clip->part("mcBall")) << "the face window stays in the ball";
            EXPECT_EQ(clip->part("mcBall")->numChildren(), held);
        }
    }
}

TEST_F(Game211Test, APaddleEndLetsTheBallPassUntilItIsClear)
{
    makeGame();
    start();
    const double px = game->bar(0)->x();
    const double py = game->bar(0)->y();
    const double w = game->barHalfWidth(0);
    game->setOwner(0, 1);
    // 14 beyond the end overlaps by 2 at the paddle's own height, so this is an end hit and not a
    // face hit. The ball is turned outward and marked as passing.
    put(0, px + w + 14, py, -3, 6); // flat against the right end
    game->collideBall(0);
    EXPECT_TRUE(ball(0).vLose);
    EXPECT_GT(ball(0).vSpeedX, 0);
    EXPECT_DOUBLE_EQ(ball(0).vX, px + w + 16);
    // Back over the paddle while passing: no face bounce, the owner stays.
    put(0, px + w - 10, py - 20, 0, 6);
    // Without this mark the same position, 20 above the paddle and within its width, would be a
    // face bounce that turns the ball up and hands it to side 0.
    ball(0).vLose = true;
    game->collideBall(0);
    EXPECT_TRUE(ball(0).vLose);
    EXPECT_GT(ball(0).vSpeedY, 0);
    EXPECT_EQ(game->vOwner[0], 1);
    // 30 beyond the end and 40 below the centre, the ball no longer touches the paddle, and that
    // check drops the mark.
    put(0, px + w + 30, py + 40, 0, 6);
    game->collideBall(0);
    EXPECT_FALSE(ball(0).vLose);
}

TEST_F(Game211Test, EdgesHandTheBallOverAndOnlyARealRunSpoilsTheAchievement)
{
    makeGame();
    start();
    // One brick has to stay, because an empty wall would end the game on the next frame.
    keepBricks({0});
    // Left far from anything: ball 1 falls out of the bottom after a short run.
    put(1, 40, 100, 0, -5);
    put(0, 580, 958, 0, 5);
    // Set after put(), which leaves the run alone. A run of 50 must not spoil the achievement and
    // one of 200 must. The short one goes first, as nothing here resets vBallPass in between.
    ball(0).vMoveY = 50;
    play(17);
    EXPECT_EQ(game->vOwner[0], 1);
    EXPECT_LT(ball(0).vY, 20) << "in again at the top, going on down";
    EXPECT_GT(ball(0).vSpeedY, 0);
    EXPECT_FALSE(game->vBallPass);
    put(0, 580, 958, 0, 5);
    ball(0).vMoveY = 200;
    play(17);
    EXPECT_TRUE(game->vBallPass);
    // The top edge gives the ball to side 0.
    put(1, 40, 2, 0, -5);
    // One step of 5 from y = 2 takes the ball over the top edge, and it comes in again at the
    // bottom.
    play(17);
    EXPECT_EQ(game->vOwner[1], 0);
    EXPECT_GT(ball(1).vY, 940);
}

TEST_F(Game211Test, EachHalfSteersItsPaddleWithItsPendingTouch)
{
    makeGame();
    start();
    hooks().onEventMove(MyTouch(100, 700, 5)); // no press yet: any finger of the half steers
    EXPECT_DOUBLE_EQ(game->vPaddle[0].x, 100);
    // A press does two things: it claims the paddle for its finger and moves the target to its own
    // x, which is why the target is still 200 after finger 5's next move.
    hooks().onEventDown(MyTouch(200, 800, 7));
    EXPECT_EQ(game->vPaddle[0].touchID, 7);
    hooks().onEventMove(MyTouch(50, 750, 5)); // another finger no longer does
    EXPECT_DOUBLE_EQ(game->vPaddle[0].x, 200);
    hooks().onEventMove(MyTouch(260, 800, 7)); // (a release clears nothing: the game has no use for it)
    EXPECT_DOUBLE_EQ(game->vPaddle[0].x, 260);
    hooks().onEventDown(MyTouch(400, 300, 9));
    EXPECT_DOUBLE_EQ(game->vPaddle[1].x, 400);
    EXPECT_DOUBLE_EQ(game->vPaddle[0].x, 260) << "the top half leaves the bottom paddle alone";
    // The paddle eases a quarter of the way per frame, within the field.
    const double before = game->vPaddle[0].realX;
    game->vPaddle[0].x = 900;
    play(17);
    // The step is a quarter of the distance to the raw target of 900; only the resulting position
    // is held to the field's 610.
    EXPECT_NEAR(game->vPaddle[0].realX, before + (900 - before) * 0.25, 1e-6);
    // More than enough frames: even from x = 0, four steps leave 900 * 0.75^4 = 285 to go, which
    // is already past 610.
    for (int i = 0; i < 40; ++i) play(17);
    EXPECT_DOUBLE_EQ(game->vPaddle[0].realX, 610);
}

TEST_F(Game211Test, TheRampNarrowsEachPaddleByItsHandicapAndSpeedsTheBalls)
{
    struct Case {
        int h;
        double w;
    };
    // Of the full width of 183, handicap 0 ends with a third (half width 30.5), handicap 1 with
    // five ninths (about 50.8) and handicap 2 with two thirds (61).
    for (const Case c : {Case{0, 30.5}, Case{1, 183 * 5.0 / 9 / 2}, Case{2, 183 * 2.0 / 3 / 2}}) {
        link->h0 = c.h;
        link->h1 = 0;
        makeGame();
        EXPECT_NEAR(game->barHalfWidth(0), 91.5, 1e-9);
        // The clock is moved by hand and applyRamp() called directly, with no frames played, so
        // nothing but the ramp changes speed or width.
        ui->setTimeLeft(ui->vTime - (15000));
        game->applyRamp();
        EXPECT_DOUBLE_EQ(game->vBallSpeed, 7.5);
        ui->setTimeLeft(ui->vTime - (20000));
        game->applyRamp();
        EXPECT_DOUBLE_EQ(game->vBallSpeed, 10);
        EXPECT_NEAR(game->barHalfWidth(0), c.w, 1e-9) << "handicap " << c.h;
        EXPECT_NEAR(game->barHalfWidth(1), 30.5, 1e-9);
        // The drawn middle piece must be scaled with the collision width, or the ball would bounce
        // off a paddle wider or narrower than the one shown.
        EXPECT_NEAR(game->bar(0)->part("mcBar")->scaleX(), c.w * 2 / 183, 1e-9);
    }
}

TEST_F(Game211Test, TheLastBrickEndsTheGameAtTheNextFrameByTheTargetsFractions)
{
    link->h0 = 2; // side 0 needs 15, side 1 19
    makeGame();
    start();
    keepBricks({0});
    ui->setScoreSide(0, 9);
    ui->setScoreSide(1, 11);
    // Copied before the hit, since the brick leaves the list.
    const squareBall last = *game->vBrickList[0];
    game->setOwner(0, 0);
    put(0, last.vX, last.vY + last.vHeight2 + 14, 0, -6);
    put(1, 40, 200, 0, 5);
    game->collideBall(0);
    EXPECT_TRUE(game->vBrickList.empty());
    // Breaking the last brick only empties the list; the end is noticed by the next frame, so a
    // direct collideBall() call does not finish the game.
    EXPECT_FALSE(game->isGameOver());
    play(17);
    ASSERT_TRUE(game->isGameOver());
    // 10 of 15 beats 11 of 19.
    EXPECT_EQ(ui->getWinner(), 0);
}

TEST_F(Game211Test, TheComputerAimsAtTheNearestBrickAndAtLevelThreeOutscoresAnIdlePlayer)
{
    makeGame(2);
    start();
    EXPECT_DOUBLE_EQ(game->vIAElastic, 0.1);
    ASSERT_TRUE(game->vCurIADrag);
    keepBricks({0, 20});
    const auto& left = *game->vBrickList[0];
    // Ball 1 comes up straight below the first brick's right: aim angle clamps, offset clamps.
    put(0, left.vX + 100, 800, 0, -6);
    // This ball heads down, away from the computer's paddle at the top, so the other one is the
    // ball coming toward it.
    put(1, 300, 100, 0, 6);
    const double w = game->barHalfWidth(1);
    hooks().onFrameIA(1.0 / 60);
    // For a brick above and to the left of the ball, atan2 lies between -180 and -90 degrees, so
    // taking off 90 always clamps to -45. With w at 91.5 the offset is 107.5 / 90 * -45 = -53.75,
    // within the paddle's half width.
    const double g = std::clamp(std::atan2(left.vY - 800, -100.0) * 180 / M_PI - 90, -45.0, 45.0);
    EXPECT_NEAR(game->vIARandomX, std::clamp((w + 16) / 90 * g, -w, w), 1e-9);
    EXPECT_NEAR(game->vPaddle[1].x, game->vIAX, 1e-9) << "the drag steers the top paddle";

    kit::Toolz::setSeed(11);
    makeGame(3);
    start();
    // No touches are sent, so side 0's paddle is never steered. The loop ends as soon as the game
    // does.
    play(61000);
    EXPECT_TRUE(game->isGameOver());
    EXPECT_GE(ui->getScore(1), 10);
    EXPECT_GT(ui->getScore(1), ui->getScore(0));
}

TEST_F(Game211Test, TheReplayHashFollowsTheGamesOwnState)
{
    makeGame();
    start();
    // vMoveY decides whether a ball leaving the field spoils the achievement, so two runs that
    // differ only in it must not share a hash.
    expectEachFlipMovesTheHash(*game, {
        {"a ball's climb", [&] { ball(0).vMoveY += 1; }},
        {"the bricks' wait", [&] { game->vBrickAnimWait -= 1; }},
    });
}

} // namespace
} // namespace vyra::test
