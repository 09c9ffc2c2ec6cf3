// Car football: the art against the rules (the ball's start, radius and rolling texture, the
// cars' reach, walls, lights), the field at the start, the walls and goal lines by time and
// handicap, the goal and the end in the frame after it, the cars and the ball with their
// pushes, bounces and spin, the wheels against the computer, the computer's plans by level,
// late ticks and the hash.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Games/Common/Angles.hpp"
#include "Games/Game207/Game207.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game207::davuruv_car;
using game207::Game207;
using game207::plot;

class Game207Test : public GameFixture<Handicaps, Game207> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vBCCar[1]); });
        ASSERT_TRUE(game->vBCCar[1]) << "the art was never converted";
        ASSERT_EQ(game->vPlotList.size(), 1u);
    }
    void start()
    {
        startPlay();
        ASSERT_TRUE(game->isRunning());
    }
    void frames(int n, bool computer = false, double dt = 1.0 / 60)
    {
        for (int i = 0; i < n; ++i) {
            hooks().onFrame(dt);
            if (computer) hooks().onFrameIA(dt);
        }
    }
    /// Puts the ball at rest at a point, its picture with it.
    void putBall(Vec2 at)
    {
        plot& b = game->vPlotList.front();
        b.vX = at.x, b.vY = at.y, b.vSpeedX = b.vSpeedY = 0;
        game->vBCPlots.front()->setPosition(at.x, at.y);
    }
    void putCar(int side, Vec2 at)
    {
        davuruv_car& c = game->car(side);
        c.vX = c.vXOld = at.x, c.vY = c.vYOld = at.y, c.vSpeedX = c.vSpeedY = 0;
    }
    void setPlayed(int ms) { ui->setTimeLeft(ui->vTimeMax - ms); }
    plot& ball() { return game->vPlotList.front(); }

    std::shared_ptr<InterfaceXXX> ui;
};

Rect boundsOf(MovieClip& clip) { return clip.getBounds(&clip); }

// Art ------------------------------------------------------------------------------------------

TEST_F(Game207Test, TheArtHoldsTheNumbersTheRulesUse)
{
    EXPECT_EQ(Game207::layoutBalls(), (std::vector<Vec2>{{305, 480}})) << "one ball, on the middle";
    Library& library = runtime->library();

    auto mask = library.create("G207_ball_mask");
    ASSERT_TRUE(mask);
    const Rect m = boundsOf(*mask);
    EXPECT_NEAR(m.x, -Game207::kPlotRadius, 0.5);
    EXPECT_NEAR(m.right(), Game207::kPlotRadius, 0.5);
    EXPECT_NEAR(m.bottom(), Game207::kPlotRadius, 0.5);

    auto ball = library.create("G207_plots");
    ASSERT_TRUE(ball);
    auto line = ball->childClip("mcLine");
    ASSERT_TRUE(line && ball->child("mcTexture"));
    EXPECT_GT(line->frameOfLabel("halloween"), 1);
    const Rect ring = boundsOf(*line);
    EXPECT_NEAR(-ring.x, Game207::kPlotRadius + 3, 1) << "the rim's ink sits on the radius";

    for (const char* name : {"G207_car1", "G207_car2"}) {
        auto car = library.create(name);
        ASSERT_TRUE(car) << name;
        for (const char* part : {"mcPuppet", "mcSmoke", "mcRouleau"}) EXPECT_TRUE(car->child(part)) << name << part;
        EXPECT_GT(car->frameOfLabel("anim_end"), car->frameOfLabel("anim"));
        EXPECT_GT(car->frameOfLabel("anim"), 2) << "frames 1 and 2 are the cars at rest";
        const Rect r = boundsOf(*car);
        // The car's reach holds it at the side edges and against the other car.
        EXPECT_LE(r.right(), Game207::kCarRadius / 2 + 4) << name;
        EXPECT_GE(r.x, -Game207::kCarRadius / 2 - 4) << name;
        EXPECT_LT(r.y, -45) << name << " faces up";
    }

    auto wall = library.create("G207_wall");
    ASSERT_TRUE(wall);
    ASSERT_EQ(wall->totalFrames(), 2);
    for (int f = 1; f <= 2; ++f) {
        wall->gotoAndStop(f);
        const Rect r = boundsOf(*wall);
        EXPECT_NEAR(r.x, 0, 0.01) << f;
        EXPECT_NEAR(r.y, 0, 0.01) << f;
        EXPECT_NEAR(r.w, Game207::kWallWidth, 0.01) << f;
        EXPECT_NEAR(r.h, Game207::kWallHeight, 0.01) << f;
    }
    for (const char* name : {"g207_light1", "g207_light2"}) {
        auto light = library.create(name);
        ASSERT_TRUE(light) << name;
        const Rect r = boundsOf(*light);
        EXPECT_NEAR(r.w, 122, 2) << name << ": five lights span the field";
        EXPECT_NEAR(r.x + r.w / 2, 0, 0.01) << name;
    }
    auto wheels = library.create("G207_wheels");
    ASSERT_TRUE(wheels);
    EXPECT_EQ(wheels->totalFrames(), 2);
}

TEST_F(Game207Test, TheBallTextureRepeatsByItsPeriodAndCoversTheBallAtEveryRoll)
{
    auto ball = runtime->library().create("G207_plots");
    ASSERT_TRUE(ball);
    auto texture = ball->child("mcTexture");
    ASSERT_TRUE(texture);
    // The texture's box, drawn ten times as large: there the periods are whole pixels.
    constexpr double k = 10;
    const Rect box{-60, -120, 120, 240};
    const int w = int(box.w * k), h = int(box.h * k);
    BitmapData b(w, h, false, 0xFF000000);
    b.draw(*texture, Matrix{k, 0, 0, k, -box.x * k, -box.y * k});
    auto at = [&](double x, double y) { return b.getPixel32(int((x - box.x) * k), int((y - box.y) * k)); };
    // Under the mask (the radius in texture units), rolled by up to half a period each way,
    // the texture is drawn.
    const double inner = Game207::kPlotRadius / Game207::kTextureScale;
    const double rx = inner + Game207::kTexturePeriod.x / 2, ry = inner + Game207::kTexturePeriod.y / 2;
    for (Vec2 corner : {Vec2{-rx, -ry}, Vec2{rx, -ry}, Vec2{-rx, ry}, Vec2{rx, ry}})
        EXPECT_NE(at(corner.x, corner.y), 0xFF000000u) << corner.x << "," << corner.y;

    // A point and the point one period across or down show the same colour.
    const double px = Game207::kTexturePeriod.x, py = Game207::kTexturePeriod.y;
    auto same = [](uint32_t a, uint32_t c) {
        for (int shift : {0, 8, 16})
            if (std::abs(int((a >> shift) & 0xFF) - int((c >> shift) & 0xFF)) > 40) return false;
        return true;
    };
    int samples = 0, across = 0, down = 0, dark = 0;
    for (double y = -ry; y + py <= ry; y += 0.7)
        for (double x = -rx; x + px <= rx; x += 0.7) {
            ++samples;
            const uint32_t c = at(x, y);
            across += !same(c, at(x + px, y));
            down += !same(c, at(x, y + py));
            dark += (c & 0xFF) < 128;
        }
    ASSERT_GT(samples, 1000);
    EXPECT_GT(dark, samples / 20) << "the texture has patches to roll";
    EXPECT_LT(across, samples / 50);
    EXPECT_LT(down, samples / 50);
}

// The field ------------------------------------------------------------------------------------

TEST_F(Game207Test, TheFieldStartsAsLaidOutAndTheBallStartsLeftOneTimeInFour)
{
    makeGame();
    EXPECT_EQ(ui->getScoreMax(0), 1);
    EXPECT_EQ(ui->getScoreMax(1), 1);
    for (int side = 0; side < 2; ++side) {
        const davuruv_car& c = game->car(side);
        EXPECT_EQ(c.vX, Game207::kCarStart[side].x);
        EXPECT_EQ(c.vY, Game207::kCarStart[side].y);
        EXPECT_NEAR(std::abs(c.vAngle), Game207::kCarAngle[side], 1e-9);
        EXPECT_EQ(c.currentFrame(), side + 1);
        EXPECT_EQ(game->vWheels.centre(side).x, Game207::kWheelStart[side].x);
        EXPECT_EQ(game->vWheels.centre(side).y, Game207::kWheelStart[side].y);
        EXPECT_EQ(game->goalLine(side), Game207::kLineStart[side]);
        EXPECT_EQ(game->vBCLight[size_t(side)]->scaleX(), 0);
    }
    const Rect walls[4] = {{0, 0, 305, 64}, {305, 0, 305, 64}, {0, 896, 305, 64}, {305, 896, 305, 64}};
    for (size_t i = 0; i < 4; ++i) {
        const Rect r = game->wallRect(i);
        EXPECT_EQ(r.x, walls[i].x) << i;
        EXPECT_EQ(r.y, walls[i].y) << i;
        // Each holder's picture fills its box, mirrored or not.
        const Rect shown = game->vBCWallList[i]->getBounds(game->vGame.get());
        EXPECT_NEAR(shown.x, walls[i].x, 5) << i;
        EXPECT_NEAR(shown.y, walls[i].y, 5) << i;
        EXPECT_NEAR(shown.w, 305, 9) << i;
    }

    int left = 0;
    constexpr int kSeeds = 80;
    for (unsigned seed = 1; seed <= kSeeds; ++seed) {
        runtime->setRandom(std::make_unique<SeededRandom>(seed));
        makeGame();
        const plot& b = ball();
        EXPECT_EQ(b.vY, 480);
        EXPECT_LE(std::abs(b.vX - 305), Game207::kBallStray);
        left += b.vX < 305;
    }
    EXPECT_GT(left, kSeeds / 8);
    EXPECT_LT(left, kSeeds * 3 / 8);
}

TEST_F(Game207Test, WallsOpenAndGoalLinesAdvanceByTimeAndTheAttackersHandicap)
{
    struct Case {
        int h0, h1, played;
        double wall0, wall1, wall2, wall3, line0, line1, light0;
        bool topHidden, bottomHidden;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 305, 0, 305, 64, 896, 0, false, false},
        {0, 0, 20000, -152.5, 457.5, -152.5, 457.5, 64, 896, 2.5, false, false},
        {0, 0, 40000, -305, 610, -305, 610, 64, 896, 5, false, false},
        {0, 0, 50000, -305, 610, -305, 610, 271.5, 688.5, 5, true, true},
        // Side 0 with handicap 1 opens the top goal in 30 s and its line reaches 479 at 50 s.
        {1, 0, 30000, -305, 610, -228.75, 533.75, 64, 896, 5, false, false},
        {1, 0, 50000, -305, 610, -305, 610, 479, 688.5, 5, true, true},
        {0, 2, 35000, -266.875, 571.875, -305, 610, 64, 584.75, 4.375, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.h0 << "/" << c.h1 << " at " << c.played);
        link->h0 = c.h0;
        link->h1 = c.h1;
        makeGame();
        setPlayed(c.played);
        game->updateWalls();
        EXPECT_NEAR(game->wallRect(0).x, c.wall0, 1e-9);
        EXPECT_NEAR(game->wallRect(1).x, c.wall1, 1e-9);
        EXPECT_NEAR(game->wallRect(2).x, c.wall2, 1e-9);
        EXPECT_NEAR(game->wallRect(3).x, c.wall3, 1e-9);
        EXPECT_NEAR(game->goalLine(0), c.line0, 1e-9);
        EXPECT_NEAR(game->goalLine(1), c.line1, 1e-9);
        EXPECT_NEAR(game->vBCLight[0]->scaleX(), c.light0, 1e-9);
        EXPECT_EQ(game->vBCWallList[0]->visible(), !c.topHidden);
        EXPECT_EQ(game->vBCWallList[3]->visible(), !c.bottomHidden);
    }
}

// The goal -------------------------------------------------------------------------------------

TEST_F(Game207Test, AGoalScoresOnceAndEndsTheGameInTheNextStepWithTheScoresAsTheyStood)
{
    struct Case {
        double y;
        int score0, score1, winner;
    };
    for (const Case& c : {Case{40, 1, 0, 0}, Case{930, 0, 1, 1}}) {
        SCOPED_TRACE(c.y);
        makeGame();
        start();
        setPlayed(40000); // the walls are apart, the lines not yet moved
        game->updateWalls();
        putBall({305, c.y});
        ticks();
        EXPECT_EQ(ui->getScore(0), c.score0);
        EXPECT_EQ(ui->getScore(1), c.score1);
        EXPECT_EQ(game->vGoal, c.winner);
        ticks();
        ASSERT_TRUE(game->isGameOver());
        ASSERT_TRUE(game->endResult());
        EXPECT_EQ(game->endResult()->winner, c.winner);
        // The ball at the other end now changes nothing.
        putBall({305, 990 - c.y});
        hooks().onFrame(1.0 / 60);
        ticks(5);
        EXPECT_EQ(ui->getScore(0), c.score0);
        EXPECT_EQ(ui->getScore(1), c.score1);
    }
}

TEST_F(Game207Test, NoGoalInTheMinuteIsADraw)
{
    makeGame();
    start();
    // Keep the ball on the middle line and the cars off it all game: at the end the goal lines
    // stand at 479 and 481, either side of it.
    const auto step = [&] {
        putBall({305, 480});
        putCar(0, {100, 700});
        putCar(1, {500, 260});
        ticks();
    };
    while (ui->vTime > 17 && !game->isGameOver()) step(); // up to the last step of the minute
    EXPECT_NEAR(game->goalLine(0), 479, 0.5);
    EXPECT_NEAR(game->goalLine(1), 481, 0.5);
    ASSERT_FALSE(game->isGameOver());
    step(); // the last step of the minute: the timer runs out
    ASSERT_TRUE(game->isGameOver());
    EXPECT_EQ(game->endResult()->winner, -1);
    EXPECT_EQ(ui->getScore(0) + ui->getScore(1), 0);
}

// Cars and ball --------------------------------------------------------------------------------

TEST_F(Game207Test, ACarStaysInTheBandBetweenTheGoalLinesAndTheTopLineWinsWhenTheyClose)
{
    makeGame();
    davuruv_car& c = game->car(0);
    struct Case {
        Vec2 at;
        double top, bottom;
        Vec2 held;
    };
    const Case cases[] = {
        {{305, 40}, 64, 896, {305, 96.5}}, {{305, 900}, 64, 896, {305, 863.5}}, {{-20, 500}, 64, 896, {32.5, 500}},
        {{700, 500}, 64, 896, {577.5, 500}}, {{305, 480}, 470, 500, {305, 502.5}},
    };
    for (const Case& k : cases) {
        c.vX = k.at.x, c.vY = k.at.y, c.vSpeedX = c.vSpeedY = c.vSpeed = 0;
        c.vRealSpeed = 0;
        c.move(k.top, k.bottom);
        EXPECT_NEAR(c.vX, k.held.x, 1e-9) << k.at.x << "," << k.at.y;
        EXPECT_NEAR(c.vY, k.held.y, 1e-9) << k.at.x << "," << k.at.y;
    }
    // The thrust reaches 90 % of its target in about 91 frames; the speed settles at 4.5.
    c.init(305, 500, 90, 65, 0.5, 0.9, 610, 960);
    for (int i = 0; i < 91; ++i) c.move(0, 960 * 10);
    EXPECT_NEAR(c.vSpeed, 0.45, 0.005);
    for (int i = 0; i < 400; ++i) c.move(-1e6, 1e6);
    EXPECT_NEAR(std::hypot(c.vSpeedX, c.vSpeedY), 4.5, 0.01);
}

TEST_F(Game207Test, CarsPushEachOtherByTheHandicap)
{
    struct Case {
        int own, h1;
        double k1, k2;
    };
    makeGame();
    for (const Case& c : {Case{0, 0, 0.5, 0.5}, Case{2, 0, 0.3, 0.7}, Case{0, 1, 0.6, 0.4}, Case{0, 2, 0.7, 0.3}}) {
        davuruv_car& a = game->car(0);
        davuruv_car& b = game->car(1);
        a.vHandicap = c.own;
        putCar(0, {305, 500});
        putCar(1, {305, 460});
        const auto contact = a.checkCollision(b, c.h1);
        ASSERT_TRUE(contact);
        EXPECT_NEAR(contact->x, 305, 1e-9);
        EXPECT_NEAR(contact->y, 480, 1e-9);
        EXPECT_NEAR(a.vSpeedY, 25 * c.k1, 1e-9) << c.own << "/" << c.h1;
        EXPECT_NEAR(b.vSpeedY, -25 * c.k2, 1e-9) << c.own << "/" << c.h1;
        EXPECT_EQ(a.vX, 305) << "positions are not moved";
    }
    putCar(0, {305, 500});
    putCar(1, {305, 565});
    EXPECT_FALSE(game->car(0).checkCollision(game->car(1))) << "65 apart do not touch";
    putCar(1, {305, 500});
    game->car(0).checkCollision(game->car(1));
    EXPECT_EQ(game->car(0).vSpeedX, 0) << "one point gives no direction";
    EXPECT_EQ(game->car(0).vSpeedY, 0);
}

TEST_F(Game207Test, ACarShootsTheBallByItsHandicapWithSpinAndOneImpactSoundInTen)
{
    struct Case {
        int handicap;
        double recoil, shot;
    };
    for (const Case& c : {Case{0, 8.75, 12.75}, Case{2, 5.25, 16.25}}) {
        SCOPED_TRACE(c.handicap);
        makeGame();
        start();
        davuruv_car& car = game->car(0);
        car.vHandicap = c.handicap;
        putCar(1, {100, 150});
        putCar(0, {305, 560});
        putBall({305, 500});
        game->checkCollisions();
        EXPECT_EQ(game->vLastTouch, 1);
        EXPECT_NEAR(car.vSpeedY, c.recoil, 1e-9);
        EXPECT_NEAR(ball().vSpeedY, -c.shot, 1e-9);
        EXPECT_NEAR(ball().vY, 500 - c.shot, 1e-9) << "the ball moves at once";
        EXPECT_NEAR(ball().vRotation, -6, 1e-9) << "a car standing still spins it negative";
        EXPECT_EQ(game->vSFXChocWait, 10);
    }
    // A car resting against the ball pushes it every frame; the wait counts down between sounds.
    putBall({305, 500});
    putCar(0, {305, 540});
    game->vSFXChocWait = 3;
    game->checkCollisions();
    EXPECT_EQ(game->vSFXChocWait, 3) << "no second sound within ten frames";
    // A car moving past the ball on its clockwise side spins it positive, capped at 20.
    putBall({305, 500});
    ball().vRotation = 18;
    davuruv_car& car = game->car(0);
    car.vXOld = 250, car.vYOld = 460, car.vX = 290, car.vY = 460;
    game->checkCollisions();
    EXPECT_EQ(ball().vRotation, 20);
}

TEST_F(Game207Test, TheBallBouncesOffEdgesWallsAndCornersAndPassesTheGoalLines)
{
    makeGame();
    start();
    game->car(0).vX = game->car(1).vX = -1000; // out of the way
    struct Case {
        const char* what;
        Vec2 at, speed, after, speedAfter;
    };
    const Case cases[] = {
        {"left edge", {50, 480}, {-10, 0}, {45, 480}, {9.8, 0}},
        {"right edge", {560, 480}, {10, 0}, {565, 480}, {-9.8, 0}},
        {"face of a closed top wall", {150, 115}, {0, -10}, {150, 109}, {0, 9.8}},
        {"face of a closed bottom wall", {450, 845}, {0, 10}, {450, 851}, {0, -9.8}},
    };
    for (const Case& c : cases) {
        putBall(c.at);
        ball().vSpeedX = c.speed.x, ball().vSpeedY = c.speed.y;
        game->updatePlots();
        EXPECT_NEAR(ball().vX, c.after.x, 1e-9) << c.what;
        EXPECT_NEAR(ball().vY, c.after.y, 1e-9) << c.what;
        EXPECT_NEAR(ball().vSpeedX, c.speedAfter.x, 1e-9) << c.what;
        EXPECT_NEAR(ball().vSpeedY, c.speedAfter.y, 1e-9) << c.what;
        EXPECT_EQ(game->vBCPlots.front()->x(), ball().vX) << "the picture follows";
    }
    // Past the open mouth the ball crosses the line; the end of the field turns it back.
    setPlayed(40000);
    game->updateWalls();
    putBall({305, 5});
    ball().vSpeedY = -10;
    game->updatePlots();
    EXPECT_EQ(ball().vY, 0);
    EXPECT_NEAR(ball().vSpeedY, 9.8, 1e-9);

    // A corner pushes the ball off along the line from the corner; on the corner, nothing.
    plot b;
    b.vX = 340, b.vY = 90;
    Game207::checkRectangle(b, {0, 0, 305, 64});
    EXPECT_GT(b.vSpeedX, 0);
    EXPECT_GT(b.vSpeedY, 0);
    EXPECT_EQ(b.vX, 340) << "a corner moves the speed, not the ball";
    plot on;
    on.vX = 305, on.vY = 64;
    Game207::checkCorner(on, {305, 64});
    EXPECT_EQ(on.vSpeedX, 0);
    EXPECT_EQ(on.vSpeedY, 0);
    EXPECT_EQ(Game207::triangleDirection(0, 0, 0, -10, 5, -5), 1);
    EXPECT_EQ(Game207::triangleDirection(0, 0, 0, -10, -5, -5), -1);
    EXPECT_EQ(Game207::triangleDirection(0, 0, 0, 0, 5, 5), 0);
}

TEST_F(Game207Test, TheTextureRollsWithTheBallAndOnlyTheHalloweenBallTurns)
{
    for (const char* period : {"default", "halloween"}) {
        SCOPED_TRACE(period);
        Global::vPeriodForced = period;
        const bool halloween = std::string(period) == "halloween";
        makeGame();
        start();
        auto picture = game->vBCPlots.front();
        auto texture = picture->part("mcTexture");
        auto line = picture->part("mcLine");
        ASSERT_TRUE(texture && line);
        EXPECT_EQ(texture->visible(), !halloween);
        EXPECT_EQ(line->currentFrame(), halloween ? 2 : 1) << "mcLine's frame \"halloween\"";
        EXPECT_TRUE(texture->mask()) << "the texture shows through the round mask";
        game->car(0).vX = game->car(1).vX = -1000;
        putBall({305, 480});
        ball().vSpeedX = 10;
        ball().vRotation = 10;
        game->updatePlots();
        if (halloween) {
            EXPECT_NEAR(picture->rotation(), 10, 1e-9);
        } else {
            EXPECT_EQ(picture->rotation(), 0);
            EXPECT_NEAR(texture->x(), 9.8, 1e-9);
            for (int i = 0; i < 20; ++i) game->updatePlots();
            EXPECT_LE(std::abs(texture->x()), Game207::kTexturePeriod.x * Game207::kTextureScale / 2);
        }
    }
    Global::vPeriodForced.clear();
}

// Wheels and the computer ----------------------------------------------------------------------

TEST_F(Game207Test, WheelsTurnTheCarsAndAHumanFingerNeverTurnsTheComputersWheel)
{
    makeGame();
    start();
    hooks().onEventDown(MyTouch(457.5, 768, 1));
    hooks().onEventMove(MyTouch(557.5, 768, 1));
    EXPECT_NEAR(game->vWheels.angle(0), 90, 1e-9);
    frames(1);
    EXPECT_NEAR(game->car(0).vAngle, 9, 1e-9) << "a tenth of the way each frame";
    hooks().onEventDown(MyTouch(152.5, 192, 2));
    hooks().onEventMove(MyTouch(52.5, 192, 2));
    EXPECT_NEAR(game->vWheels.angle(1), 90, 1e-9);
    frames(1);
    EXPECT_NEAR(game->car(1).vAngle, wrapDegrees(180 + wrapDegrees(270 - 180) * 0.1), 1e-9);

    makeGame(3);
    start();
    const int computer = game->computer().drag()->touch.id;
    EXPECT_EQ(game->vWheels.holder(1), computer);
    EXPECT_EQ(game->vWheels.centre(1).x, Game207::kIAWheel.x);
    hooks().onEventDown(MyTouch(400, 800, 7));
    hooks().onEventMove(MyTouch(300, 200, 7));
    EXPECT_EQ(game->vWheels.holder(0), 7);
    EXPECT_EQ(game->vWheels.holder(1), computer);
    // A pause frees the human's wheel; the computer takes wheel 2 again with a new finger.
    game->pauseGame();
    EXPECT_EQ(game->vWheels.holder(0), -1);
    EXPECT_NE(game->vWheels.holder(1), computer);
    EXPECT_EQ(game->vWheels.holder(1), game->computer().drag()->touch.id);
    game->resumeGame();
    hooks().onEventMove(MyTouch(400, 700, 7));
    EXPECT_EQ(game->vWheels.holder(0), 7) << "the finger takes its wheel back by moving";
}

TEST_F(Game207Test, TheComputerPlansByLevel)
{
    struct Case {
        int level;
        Vec2 car, ball;
        Rect target; // where the target may fall
        double framesMin, framesMax;
    };
    const Case cases[] = {
        {1, {200, 700}, {305, 480}, {300, 475, 10, 10}, 30, 60},
        // Below the ball: round it, to its own side and above it, never above y 129.
        {2, {200, 700}, {305, 480}, {65, 210, 105, 135}, 30, 60},
        {3, {400, 700}, {305, 480}, {440, 210, 105, 135}, 1, 1},
        {3, {300, 700}, {305, 150}, {20, 129, 150, 0}, 1, 1},
        // Above it: level with the ball, beyond it from the car.
        {3, {200, 300}, {305, 480}, {545, 480, 0, 0}, 1, 1},
        {3, {295, 300}, {305, 480}, {350, 480, 0, 0}, 1, 1},
        {3, {305, 300}, {305, 480}, {305, 480, 0, 0}, 1, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << " car " << c.car.x << "," << c.car.y);
        makeGame(c.level);
        start();
        putCar(1, c.car);
        putBall(c.ball);
        for (int k = 0; k < 10; ++k) {
            const Vec2 t = game->planTarget();
            EXPECT_GE(t.x, c.target.x - 1e-9);
            EXPECT_LE(t.x, c.target.right() + 1e-9);
            EXPECT_GE(t.y, c.target.y - 1e-9);
            EXPECT_LE(t.y, c.target.bottom() + 1e-9);
            EXPECT_GE(game->vMoveFrames, c.framesMin);
            EXPECT_LE(game->vMoveFrames, c.framesMax);
        }
    }
    // Level 3 plans every frame.
    makeGame(3);
    start();
    int plans = 0;
    for (int i = 0; i < 40; ++i) {
        frames(1, true);
        plans += game->vMoveFrames == 1;
    }
    EXPECT_EQ(plans, 40);
    // Its finger follows the aim at once at level 3: wheel 2 points where the car must go.
    frames(1, true);
    EXPECT_NEAR(wrapDegrees(game->vWheels.angle(1) + 180), game->computer().aim(), 1e-6);
}

TEST_F(Game207Test, TheComputerAtLevelThreeScoresAgainstAnIdleHuman)
{
    for (unsigned seed : {1u, 2u, 3u, 4u, 5u}) {
        SCOPED_TRACE(seed);
        runtime->setRandom(std::make_unique<SeededRandom>(seed));
        kit::Toolz::setSeed(seed);
        makeGame(3);
        start();
        for (int t = 0; t < 61000 && !game->isGameOver(); t += 170) playFor(*ui, 170);
        ASSERT_TRUE(game->isGameOver());
        EXPECT_EQ(game->endResult()->winner, 1);
    }
}

// Replay ---------------------------------------------------------------------------------------

TEST_F(Game207Test, LateTicksAreOrdinaryStepsOfTheCarsAndTheBall)
{
    // A tick 0.2 to 1 s late runs six ordinary steps: the cars, the ball, the walls and the
    // computer end where six plain ticks leave them. (The cars' driving loop and the smoke are
    // looks, paced by the kit's clips, and are left out.)
    auto play = [this](int lateMs) {
        runtime->setRandom(std::make_unique<SeededRandom>(4));
        kit::Toolz::setSeed(4);
        makeGame(3);
        start();
        lateTicks(60, lateMs);
        StateHash h;
        hooks().addHashState(h);
        for (size_t i = 0; i < game->vBCWallList.size(); ++i) h.add(game->wallRect(i).x);
        h.add(game->goalLine(0));
        h.add(game->goalLine(1));
        h.add(ui->getScore(0));
        h.add(ui->getScore(1));
        return h.hex();
    };
    const std::string plain = play(0);
    for (int ms : {200, 500, 1000}) EXPECT_EQ(play(ms), plain) << ms << " ms late";
}

TEST_F(Game207Test, TheHashFollowsEveryHiddenField)
{
    makeGame(2);
    start();
    auto& g = *game;
    expectEachFlipMovesTheHash(g, {
                                      {"last touch", [&] { g.vLastTouch = 2; }},
                                      {"impact wait", [&] { g.vSFXChocWait = 7; }},
                                      {"test order", [&] { g.vTestDirection = 1 - g.vTestDirection; }},
                                      {"goal", [&] { g.vGoal = 1; }},
                                      {"plan frames", [&] { g.vMoveFrames += 3; }},
                                      {"car thrust", [&] { g.car(0).vSpeed += 0.1; }},
                                      {"car speed", [&] { g.car(1).vSpeedX += 1; }},
                                      {"ball speed", [&] { g.vPlotList.front().vSpeedY += 1; }},
                                      {"ball spin", [&] { g.vPlotList.front().vRotation += 1; }},
                                      {"computer aim", [&] { g.vIA.setAim(g.vIA.aim() + 10); }},
                                  });
    // The driver reads the hash at any moment, also of a game that has let its pieces go.
    g.destroy();
    g.stateHash();
}

} // namespace
} // namespace vyra::test
