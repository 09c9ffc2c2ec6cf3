// Two-way bowling: the lane as set up, the targets under each handicap, the throw gesture and
// its limits, rolling (the least speed, gutters, the bend), pins that fall and count for the
// bowler, cleared groups with their strike bonus and new set-up, the reset out of the other's
// path, a drag held over a pause, the end, the computer at each level, the hash; and the art
// that must agree with the rules.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Games/Game134/Game134.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game134::Ball;
using game134::Game134;
using game134::GroupBall;
using game134::Player;

class Game134Test : public GameFixture<Handicaps, Game134> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return game->vPlayers.size() == 2; });
        ASSERT_EQ(game->vPlayers.size(), 2u) << "the art was never converted";
    }
    void start()
    {
        startPlay();
        ASSERT_TRUE(game->isRunning());
    }
    Player& ball(int side) { return *game->vPlayers[size_t(side)]; }
    /// A drag by finger `id` through the points given, released at the last.
    void drag(std::initializer_list<Vec2> points, int id = 1)
    {
        auto it = points.begin();
        hooks().onEventDown(MyTouch(it->x, it->y, id));
        for (++it; it != points.end(); ++it) hooks().onEventMove(MyTouch(it->x, it->y, id));
        hooks().onEventUp(MyTouch((points.end() - 1)->x, (points.end() - 1)->y, id));
    }
    /// Side 0's ball moved to x on its row, then thrown straight up the lane.
    void throwUp(double x, double length = 300)
    {
        ball(0).vPos.x = x;
        drag({{x, 768}, {x, 768 - length / 2}, {x, 768 - length}});
    }
    /// Every pin of the group moved onto one point deep inside the ball, off its centre, so
    /// that they all fall in one contact pass.
    static void heap(GroupBall& group, const Player& ball)
    {
        for (auto& pin : group.vPins) pin->vPos = ball.vPos + Vec2{10, 0};
    }
    /// The ball taken past the far edge: its throw ends in the next frame.
    void sendOut(int side)
    {
        ball(side).vPos = {ball(side).vPos.x, side == 0 ? -300.0 : 1300.0};
        ticks();
    }
    GroupBall& group(int side, int k) { return *game->vGroups[size_t(2 * k + side)]; }
    /// Ticks until side's throw has ended (at most `seconds`).
    void untilRested(int side, double seconds = 10)
    {
        for (int i = 0; i < int(seconds * 60) && ball(side).vRunning; ++i) ticks();
    }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game134Test, TheLaneStartsWithThreeTrianglesAtEachEndAndBothBallsOnTheirRows)
{
    makeGame();
    EXPECT_EQ(ui->vTimeMax, 60000);
    ASSERT_EQ(game->vGroups.size(), 6u);
    ASSERT_EQ(game->vBalls.size(), 36u);
    const double xs[] = {122, 305, 488};
    for (int k = 0; k < 3; ++k) {
        EXPECT_EQ(group(0, k).vCenter, (Vec2{xs[k], 864})) << k;
        EXPECT_EQ(group(1, k).vCenter, (Vec2{610 - xs[k], 96})) << k;
    }
    const Vec2 pins[] = {{305, 864}, {285, 896}, {325, 896}, {265, 928}, {345, 928}, {305, 928}};
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(group(0, 1).vPins[i]->vPos, pins[i]) << i;
        EXPECT_EQ(group(1, 1).vPins[i]->vPos, (Vec2{610 - pins[i].x, 960 - pins[i].y})) << i;
    }
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(ball(side).vPos.y, side == 0 ? 768 : 192);
        EXPECT_GE(ball(side).vPos.x, 103.7);
        EXPECT_LT(ball(side).vPos.x, 506.3);
        EXPECT_FALSE(ball(side).vRunning);
    }
    // The bodies of a frame: both balls, then the pins in order.
    game->rebuildBodies();
    ASSERT_EQ(game->vDyna.size(), 38u);
    EXPECT_EQ(game->vDyna[1], &ball(1));
    EXPECT_EQ(game->vDyna[2], game->vBalls[0]);
}

TEST_F(Game134Test, TheStrongerPlayerNeedsTheOthersHandicapMoreAndTheComputerPlaysToSeven)
{
    struct Case {
        int level, h0, h1, target0, target1;
    };
    for (const Case& c : {Case{0, 0, 0, 7, 7}, Case{0, 2, 0, 7, 9}, Case{0, 0, 1, 8, 7}, Case{3, 0, 0, 7, 7}}) {
        link->h0 = c.h0;
        link->h1 = c.h1;
        makeGame(c.level);
        EXPECT_EQ(ui->getScoreMax(0), c.target0) << c.h0 << " " << c.h1;
        EXPECT_EQ(ui->getScoreMax(1), c.target1) << c.h0 << " " << c.h1;
    }
}

TEST_F(Game134Test, ADragFromTheRowThrowsOnlyWhenReleasedBeyondTheBandAfterAMove)
{
    struct Case {
        const char* what;
        int side;
        Vec2 from, to;
        bool thrown;
    };
    const Case cases[] = {
        {"side 0, up the lane", 0, {300, 800}, {300, 500}, true},
        {"side 0, from the far edge of the band", 0, {300, 863}, {100, 660}, true},
        {"side 0, pressed outside the band", 0, {300, 870}, {300, 500}, false},
        {"side 0, released inside the band", 0, {300, 800}, {300, 680}, false},
        {"side 0, released toward its own edge", 0, {300, 760}, {300, 950}, false},
        {"side 1, down the lane", 1, {300, 150}, {320, 500}, true},
        {"side 1, released inside the band", 1, {300, 150}, {300, 280}, false},
    };
    for (const Case& c : cases) {
        makeGame();
        start();
        drag({c.from, (c.from + c.to) * 0.5, c.to});
        EXPECT_EQ(ball(c.side).vRunning, c.thrown) << c.what;
        EXPECT_FALSE(ball(1 - c.side).vRunning) << c.what;
        EXPECT_EQ(ball(c.side).vDragId, -1) << c.what;
    }
    // A release with no move since the press has no direction: nothing is thrown.
    makeGame();
    start();
    hooks().onEventDown(MyTouch(300, 768, 4));
    hooks().onEventUp(MyTouch(300, 400, 4));
    EXPECT_FALSE(ball(0).vRunning);
    ticks();
    EXPECT_EQ(ball(0).vPos.y, 768);
}

TEST_F(Game134Test, AThrowLeavesAlongTheMeanDirectionAt38UnitsASecondPerUnitOfDrag)
{
    struct Case {
        double length, speed;
    };
    for (const Case& c : {Case{10, 380}, Case{15, 570}, Case{40, 850}}) {
        makeGame();
        start();
        Player& b = ball(0);
        b.vPos.x = 300;
        // Pressed in the band, moved up by `length`, released beyond it.
        hooks().onEventDown(MyTouch(300, 680, 1));
        hooks().onEventMove(MyTouch(300, 680 - c.length, 1));
        hooks().onEventUp(MyTouch(300, 680 - c.length, 1));
        ASSERT_TRUE(b.vRunning) << c.length;
        const double y0 = b.vPos.y;
        ticks();
        EXPECT_NEAR(b.vSpeed.length(), c.speed * (1 - Player::kDamping / 60), 1e-6) << c.length;
        EXPECT_NEAR(b.vSpeed.x, 0, 1e-9);
        EXPECT_LT(b.vPos.y, y0);
    }
    // A mean of directions: a drag up then right leaves between the two.
    makeGame();
    start();
    drag({{300, 768}, {300, 668}, {400, 568}, {500, 468}});
    EXPECT_GT(ball(0).vDragAngle, -90);
    EXPECT_LT(ball(0).vDragAngle, -56.4);
    EXPECT_NE(ball(0).vDragSpin, (Vec2{0, 0})) << "the finger ended off the mean direction";
}

TEST_F(Game134Test, ARollingBallNeverSlowsBelow200AndLeavesTheFieldToEndItsThrow)
{
    makeGame();
    start();
    Player& b = ball(0);
    b.vPos.x = 305;
    hooks().onEventDown(MyTouch(305, 675, 1));
    hooks().onEventMove(MyTouch(305, 670, 1));
    hooks().onEventUp(MyTouch(305, 670, 1));
    ASSERT_TRUE(b.vRunning);
    // Out of every pin's and the other ball's way: only the ball's own rules act.
    for (auto* pin : game->vBalls) pin->vPos.x += 2000;
    ball(1).vPos.x = 2000;
    double slowest = 1e9;
    int steps = 0;
    while (b.vRunning && steps < 600) {
        ticks();
        ++steps;
        if (b.vRunning) slowest = std::min(slowest, b.vSpeed.length());
    }
    EXPECT_GE(slowest, 200);
    EXPECT_FALSE(b.vRunning);
    EXPECT_EQ(b.vThrows, 1);
    // About 960 units at 200 to 215 a second.
    EXPECT_NEAR(steps / 60.0, (768 + 192) / 207.0, 0.5);
    EXPECT_EQ(b.vPos.y, 768) << "back on its row";
}

TEST_F(Game134Test, AGutterBallRunsAlongTheEdgeAndOneLyingStillThereEndsItsThrow)
{
    makeGame();
    start();
    Player& b = ball(0);
    b.vPos.x = 120;
    drag({{120, 768}, {60, 700}, {-20, 620}});
    ASSERT_TRUE(b.vRunning);
    double vy = 0;
    for (int i = 0; i < 120 && b.vRunning; ++i) {
        ticks();
        if (b.isGouttiere && b.vRunning) {
            EXPECT_EQ(b.vPos.x, 0);
            vy = std::max(vy, -b.vSpeed.y);
        }
    }
    EXPECT_TRUE(b.isGouttiere || !b.vRunning);
    EXPECT_GT(vy, 200);
    untilRested(0);
    EXPECT_FALSE(b.vRunning);

    // A ball pressed into the gutter with no speed along the lane would lie there for ever.
    makeGame();
    start();
    Player& c = ball(0);
    drag({{c.vPos.x, 768}, {c.vPos.x, 700}, {c.vPos.x, 600}});
    c.vPos = {0, 500};
    c.vSpeed = {-300, 0};
    c.vForce = {};
    c.vDragSpinPhase = kPi;
    for (int i = 0; i < 10 && c.vRunning; ++i) ticks();
    EXPECT_FALSE(c.vRunning);
    EXPECT_EQ(c.vPos.y, 768);
}

TEST_F(Game134Test, AGroupDownInOneThrowScoresTwoAndOneFinishedOverTwoThrowsScoresOne)
{
    makeGame();
    start();
    // Side 0's throw: all six pins of side 1's middle group fall in one contact pass; the
    // group goes once the pass is over and scores 1 at once.
    Player& b = ball(0);
    throwUp(305);
    GroupBall& g = group(1, 1);
    heap(g, b);
    ticks();
    EXPECT_EQ(ui->getScore(0), 1);
    EXPECT_TRUE(g.vPins.empty());
    EXPECT_EQ(game->vBalls.size(), 30u);
    EXPECT_EQ(b.vNbBallHit, 6);
    // The end of the throw: the strike bonus and six new pins.
    sendOut(0);
    EXPECT_FALSE(b.vRunning);
    EXPECT_EQ(ui->getScore(0), 2);
    EXPECT_EQ(g.vPins.size(), 6u);
    EXPECT_EQ(game->vBalls.size(), 36u);
    EXPECT_TRUE(b.onlyStrike);

    // Side 1's throw leaves side 0's left group partly down: no strike for it later.
    Player& t = ball(1);
    t.vPos.x = 300;
    drag({{300, 192}, {300, 300}, {300, 420}}, 2);
    GroupBall& h = group(0, 0);
    h.vPins[0]->vPos = t.vPos + Vec2{10, 0};
    ticks();
    EXPECT_TRUE(h.isPartiallyDone());
    sendOut(1);
    EXPECT_FALSE(h.vStrikeDone);
    EXPECT_EQ(ui->getScore(1), 0);
    // Its next throw finishes the group: 1 point, and it stands again at that throw's end.
    drag({{t.vPos.x, 192}, {t.vPos.x, 300}, {t.vPos.x, 420}}, 3);
    ASSERT_TRUE(t.vRunning);
    heap(h, t);
    ticks();
    EXPECT_EQ(ui->getScore(1), 1);
    sendOut(1);
    EXPECT_EQ(ui->getScore(1), 1);
    EXPECT_EQ(h.vPins.size(), 6u);
    EXPECT_TRUE(h.vStrikeDone);
}

TEST_F(Game134Test, EveryFallenPinCountsForTheOtherSideWhateverKnockedItDown)
{
    makeGame();
    start();
    // Side 0's own ball meets its own pins: each counts for side 1.
    Player& b = ball(0);
    throwUp(305);
    heap(group(0, 1), b);
    ticks();
    EXPECT_EQ(ui->getScore(1), 1);
    EXPECT_EQ(ui->getScore(0), 0);
    EXPECT_EQ(ball(1).vNbBallHit, 6);
    EXPECT_EQ(b.vNbBallHit, 0);

    // A fallen pin fades out but stays an obstacle until its whole group is down.
    makeGame();
    start();
    throwUp(305);
    GroupBall& g = group(1, 0);
    g.vPins[0]->vPos = ball(0).vPos + Vec2{10, 0};
    ticks();
    sendOut(0);
    ticks(60);
    ASSERT_TRUE(g.vPins[0]->hitDone);
    EXPECT_EQ(g.vPins.size(), 6u);
    EXPECT_FALSE(g.vPins[0]->vGraf->visible());
    game->rebuildBodies();
    EXPECT_EQ(game->vDyna.size(), 38u);
    EXPECT_FALSE(ball(0).onlyStrike) << "its throw ended with that group partly down";
}

TEST_F(Game134Test, TheResetKeepsAwayFromTheOthersPredictedCrossing)
{
    makeGame();
    start();
    // Side 1 throws straight down the middle: its crossing of side 0's row is predicted at 305.
    Player& t = ball(1);
    t.vPos.x = 305;
    drag({{305, 192}, {305, 300}, {305, 420}}, 2);
    EXPECT_NEAR(t.vPreviewPosDestX, 305, 1e-6);
    // A throw into a gutter is predicted to arrive nowhere.
    Player& b = ball(0);
    b.vPos.x = 120;
    drag({{120, 768}, {60, 700}, {-20, 620}});
    EXPECT_EQ(b.vPreviewPosDestX, Player::kNoCrossing);
    for (int i = 0; i < 20; ++i) {
        b.resetRound();
        EXPECT_GE(std::abs(b.vPos.x - 305), 200) << i;
        EXPECT_GE(b.vPos.x, 103.7);
        EXPECT_LT(b.vPos.x, 506.3);
    }
    EXPECT_NEAR(t.vPreviewPosDestX, 305, 1e-6) << "the prediction stays after the throw";
}

TEST_F(Game134Test, ADragHeldOverAPauseIsCancelledAndThrowsNothing)
{
    makeGame();
    start();
    Player& b = ball(0);
    hooks().onEventDown(MyTouch(b.vPos.x, 768, 5));
    hooks().onEventMove(MyTouch(b.vPos.x, 600, 5));
    game->pauseGame();
    game->resumeGame();
    hooks().onEventUp(MyTouch(b.vPos.x, 500, 5));
    EXPECT_FALSE(b.vRunning);
    // The side is not locked out: the next drag throws.
    drag({{b.vPos.x, 768}, {b.vPos.x, 600}, {b.vPos.x, 500}}, 6);
    EXPECT_TRUE(b.vRunning);
}

TEST_F(Game134Test, NoScoreAndNoNewPinsOnceTheGameIsOver)
{
    makeGame();
    start();
    Player& b = ball(0);
    throwUp(305);
    GroupBall& g = group(1, 2);
    heap(g, b);
    ticks();
    ASSERT_EQ(ui->getScore(0), 1);
    game->onGameOver();
    ASSERT_TRUE(game->isGameOver());
    // The throw ends after the end: the late group neither scores nor stands again.
    b.checkMoveDone();
    b.vPos.y = -500;
    b.checkMoveDone();
    EXPECT_EQ(ui->getScore(0), 1);
    EXPECT_TRUE(g.vPins.empty());
}

TEST_F(Game134Test, TheBallsTouchingSparkEveryFrameAndSoundAtMostOnceASecond)
{
    makeGame();
    start();
    ball(1).vPos = {ball(0).vPos.x + 40, 768};
    playFor(*ui, 1500);
    EXPECT_GE(game->vBallContacts, 85);
    EXPECT_GT(game->vNextBallVsBall, 1000);
    EXPECT_LE(game->vNextBallVsBall, 2600);
}

TEST_F(Game134Test, TheComputerThrowsAtThePaceOfItsLevelAndOnlyWhenItsBallRests)
{
    struct Case {
        int level, least, most;
    };
    for (const Case& c : {Case{1, 3, 5}, Case{2, 4, 6}, Case{3, 5, 7}}) {
        kit::Toolz::setSeed(5);
        makeGame(c.level);
        start();
        int throwsStarted = 0;
        bool was = false;
        for (int i = 0; i < 20 * 60; ++i) {
            ticks();
            if (ball(1).vRunning && !was) ++throwsStarted;
            was = ball(1).vRunning;
        }
        EXPECT_GE(throwsStarted, c.least) << "level " << c.level;
        EXPECT_LE(throwsStarted, c.most) << "level " << c.level;
        EXPECT_EQ(ball(1).vThrows + (ball(1).vRunning ? 1 : 0), throwsStarted);
        if (c.level == 3) {
            EXPECT_GT(ui->getScore(1), 0);
        }
    }
}

TEST_F(Game134Test, TheArtAgreesWithTheLaneTheBallsAndThePins)
{
    makeGame();
    auto& lib = runtime->library();
    auto bg = lib.create("G134_BG");
    ASSERT_TRUE(bg);
    struct Part {
        const char* name;
        double x0, y0, x1, y1;
    };
    for (const Part& p : {Part{"mcGutterLeft", 0, 0, 50, 960}, Part{"mcGutterRight", 560, 0, 610, 960}}) {
        auto part = bg->findByName(p.name);
        ASSERT_TRUE(part) << p.name;
        const Rect r = part->getBounds(bg.get());
        EXPECT_NEAR(r.left(), p.x0, 0.5) << p.name;
        EXPECT_NEAR(r.right(), p.x1, 0.5) << p.name;
        EXPECT_NEAR(r.top(), p.y0, 0.5) << p.name;
        EXPECT_NEAR(r.bottom(), p.y1, 0.5) << p.name;
    }
    for (int side = 0; side < 2; ++side) {
        auto row = bg->findByName("mcRow" + std::to_string(side));
        ASSERT_TRUE(row);
        const Rect r = row->getBounds(bg.get());
        EXPECT_NEAR((r.top() + r.bottom()) / 2, Player::startRow(side), 0.5);
        EXPECT_NEAR(r.left(), Game134::kEdgeSize, 0.5);
        EXPECT_NEAR(r.right(), Game134::kWidth - Game134::kEdgeSize, 0.5);
    }
    for (int side = 0; side < 2; ++side) {
        auto clip = lib.create("G134_Player_" + std::to_string(side));
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->totalFrames(), Player::kFrame2);
        auto body = clip->findByName("mcBG");
        ASSERT_TRUE(body);
        const Rect r = body->getBounds(clip.get());
        for (double edge : {-r.left(), r.right(), -r.top(), r.bottom()}) EXPECT_NEAR(edge, Player::kRadius, 0.5) << side;
        // One turn of the roll: frame 101 shows what frame 21 shows, and the frames between
        // move the marks.
        auto marks = [&](int frame) {
            clip->gotoAndStop(frame);
            std::string s;
            for (const char* name : {"mcHoles", "mcEmblem", "mcBand1", "mcBand2"}) {
                auto part = clip->findByName(name);
                EXPECT_TRUE(part) << name;
                if (!part) continue;
                s += std::to_string(std::lround(part->y() * 100)) + "," + std::to_string(std::lround(part->scaleY() * 100)) +
                     "," + std::to_string(std::lround(part->alpha() * 100)) + ";";
            }
            return s;
        };
        const std::string first = marks(Player::kFrame1);
        EXPECT_EQ(marks(Player::kFrame2), first) << side;
        EXPECT_NE(marks(Player::kFrame1 + 20), first) << side;
        EXPECT_NE(marks(Player::kFrame1 + 40), first) << side;
    }
    auto pin = lib.create("G134_Ball");
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->totalFrames(), 2);
    for (int frame = 1; frame <= 2; ++frame) {
        pin->gotoAndStop(frame);
        const Rect r = pin->getBounds(pin.get());
        EXPECT_LE(std::max({-r.left(), r.right(), -r.top(), r.bottom()}), Ball::kRadius + 0.5) << frame;
        EXPECT_GE(std::max({-r.left(), r.right(), -r.top(), r.bottom()}), Ball::kRadius - 0.5) << frame;
    }
}

TEST_F(Game134Test, TheHashFollowsEveryHiddenField)
{
    makeGame(3);
    start();
    auto& g = *game;
    expectEachFlipMovesTheHash(g, {
        {"a ball's speed", [&] { ball(0).vSpeed.y -= 1; }},
        {"a ball's bend", [&] { ball(1).vDragSpin.x += 1; }},
        {"the predicted crossing", [&] { ball(0).vPreviewPosDestX = 250; }},
        {"the gutter", [&] { ball(1).isGouttiere = true; }},
        {"pins credited", [&] { ++ball(0).vNbBallHit; }},
        {"only strikes", [&] { ball(0).onlyStrike = false; }},
        {"a group's strike", [&] { group(1, 0).vStrikeDone = false; }},
        {"a pin's speed", [&] { g.vBalls[3]->vSpeed.x = 4; }},
        {"the computer's step", [&] { g.vIAMode = 3; }},
        {"the computer's wait", [&] { g.vIADelay += 0.5; }},
        {"the contact sound", [&] { g.vNextBallVsBall = 4000; }},
    });
}

} // namespace
} // namespace vyra::test
