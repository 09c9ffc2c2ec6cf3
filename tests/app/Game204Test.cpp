// Paint-roller cars: the art against the rules (brushes, floor, cars, pins, wheels, layouts),
// angle wrapping and the paint rule, the steering wheels under one and two fingers, moving,
// wrapping and knocks, painting and the sampled and exact counts, the handicap's brushes, and
// the computer's steering, probes and targets.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Games/Common/Angles.hpp"
#include "Games/Game204/Game204.hpp"
#include "Games/ModeLink.hpp"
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

using game204::cellOwner;
using game204::Game204;

class Game204Test : public GameFixture<Handicaps, Game204> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vBCCar[0]); });
        ASSERT_TRUE(game->vBCCar[0]) << "the art was never converted";
    }
    void start() { startPlay(); }
    void frames(int n, bool computer = false)
    {
        for (int i = 0; i < n; ++i) {
            hooks().onFrame(1.0 / 60);
            if (computer) hooks().onFrameIA(1.0 / 60);
        }
    }
    /// A field without pins, so that a test of driving meets none.
    void clearPins()
    {
        game->vPlots.clear();
        game->vBCPlots.clear();
    }
    void down(double x, double y, int id) { hooks().onEventDown(MyTouch(x, y, id)); }
    void move(double x, double y, int id) { hooks().onEventMove(MyTouch(x, y, id)); }
    void up(double x, double y, int id) { hooks().onEventUp(MyTouch(x, y, id)); }
    int painted(const BitmapData& b, int side) const
    {
        int n = 0;
        for (int y = 0; y < b.height(); ++y)
            for (int x = 0; x < b.width(); ++x) n += cellOwner(b.getPixel32(x, y)) == side;
        return n;
    }

    std::shared_ptr<InterfaceXXX> ui;
};

// Art ------------------------------------------------------------------------------------------

TEST_F(Game204Test, BrushesPaintTheirSideAboutTheirMiddleAndNarrowWithTheHandicap)
{
    Library& library = runtime->library();
    for (int side = 0; side < 2; ++side) {
        int last = 1 << 30;
        for (const char* suffix : {"", "b", "c"}) {
            const std::string name = std::string(side == 0 ? "g204_brush1" : "g204_brush2") + suffix;
            auto clip = library.create(name);
            ASSERT_TRUE(clip) << name;
            BitmapData b(16, 8, true, 0);
            b.draw(*clip);
            const int n = painted(b, side);
            EXPECT_EQ(painted(b, 1 - side), 0) << name;
            EXPECT_LT(n, last) << name << " paints no less than the brush before it";
            EXPECT_GT(n, 30) << name;
            last = n;
            // The middle cells carry paint and nothing passes the 16 x 8 box.
            EXPECT_EQ(cellOwner(b.getPixel32(8, 4)), side) << name;
            EXPECT_EQ(cellOwner(b.getPixel32(7, 3)), side) << name;
            const Rect r = clip->getBounds(clip.get());
            EXPECT_GE(r.x, -0.01) << name;
            EXPECT_GE(r.y, -0.01) << name;
            EXPECT_LE(r.right(), 16.01) << name;
            EXPECT_LE(r.bottom(), 8.01) << name;
            // The paint's own middle is the brush's pivot.
            EXPECT_NEAR((r.x + r.right()) / 2, Game204::kBrushPivot.x, 0.01) << name;
            EXPECT_NEAR((r.y + r.bottom()) / 2, Game204::kBrushPivot.y, 0.01) << name;
        }
    }
}

TEST_F(Game204Test, TheFloorCountsForNobodyAndTheCarsPinsAndWheelsHaveTheirParts)
{
    makeGame();
    EXPECT_EQ(game->scanPainting(), (std::array<int, 2>{0, 0}));
    const auto& p = *game->painting();
    for (int y = 0; y < p.height(); ++y)
        for (int x = 0; x < p.width(); ++x) ASSERT_GE(p.getPixel32(x, y) & 0xFF, 128u) << x << "," << y;

    Library& library = runtime->library();
    for (const char* name : {"G204_car_1", "G204_car_2"}) {
        auto car = library.create(name);
        ASSERT_TRUE(car) << name;
        stage().addChild(car);
        EXPECT_TRUE(car->child("mcPuppet")) << name;
        auto roller = car->childClip("mcRouleau");
        ASSERT_TRUE(roller) << name;
        EXPECT_TRUE(roller->child("mcRouleau")) << name;
        const Rect r = car->getBounds(car.get());
        for (double side : {-r.x, r.right(), -r.y, r.bottom()})
            EXPECT_LE(side, Game204::kCarRadius / 2 + 8) << name << ": the car passes its reach";
        EXPECT_LT(r.y, -40) << name << " faces up";
    }
    auto* car = game->vBCCar[0].get();
    for (const auto* part : {"mcPuppet", "mcRouleau", "mcRouleau.mcRouleau"}) EXPECT_TRUE(car->part(part)) << part;
    EXPECT_EQ(game->vBCCar[0]->currentFrame(), 1);
    EXPECT_EQ(game->vBCCar[1]->currentFrame(), 2);

    ASSERT_FALSE(game->vBCPlots.empty());
    auto pin = library.create("g204_plots");
    ASSERT_TRUE(pin);
    EXPECT_EQ(pin->totalFrames(), 4);
    for (int f = 1; f <= 4; ++f) {
        pin->gotoAndStop(f);
        const Rect r = pin->getBounds(pin.get());
        EXPECT_NEAR(-r.x, Game204::kPlotRadius, 3) << "look " << f;
        EXPECT_NEAR(-r.y, Game204::kPlotRadius, 3) << "look " << f;
    }
    EXPECT_TRUE(game->vBCPlots.front()->part("mcPunaise"));
    auto wheels = library.create("g204_wheels");
    ASSERT_TRUE(wheels);
    EXPECT_EQ(wheels->totalFrames(), 2);
}

TEST_F(Game204Test, EveryLayoutKeepsItsPinsInsideAndClearOfTheStartsAndWheels)
{
    const int n = Game204::layoutCount();
    ASSERT_GE(n, 3);
    for (int f = 1; f <= n; ++f) {
        const auto pins = Game204::layoutPins(f);
        EXPECT_GE(pins.size(), 3u) << "layout " << f;
        for (size_t i = 0; i < pins.size(); ++i) {
            const Vec2 p = pins[i];
            EXPECT_TRUE(p.x >= 60 && p.x <= 550 && p.y >= 60 && p.y <= 900) << "layout " << f;
            for (Vec2 s : Game204::kCarStart)
                EXPECT_GT(std::hypot(p.x - s.x, p.y - s.y), Game204::kReach + 40) << "layout " << f;
            for (Vec2 w : Game204::kWheelStart)
                EXPECT_GT(std::hypot(p.x - w.x, p.y - w.y), Game204::kPlotRadius + 70) << "layout " << f;
            for (size_t j = i + 1; j < pins.size(); ++j)
                EXPECT_GT(std::hypot(p.x - pins[j].x, p.y - pins[j].y), 4 * Game204::kPlotRadius) << "layout " << f;
        }
    }
}

// Rules ----------------------------------------------------------------------------------------

TEST_F(Game204Test, CellsCountByTheirPaint)
{
    const std::pair<uint32_t, int> cells[] = {
        {0xFFFFFFFF, -1}, {0xFFE01038, 0}, {0xFF10B048, 1}, {0xFFE0E0FF, -1}, {0xFF808000, -1},
        {0xFF7A6432, 0},  {0xFF141414, -1}, {0xFF15B080, -1}, {0xFF000000, -1}};
    for (auto [c, owner] : cells) EXPECT_EQ(cellOwner(c), owner) << std::hex << c;
}

TEST_F(Game204Test, ASecondFingerTakesTheWheelAndTheFirstTakesItBackOnItsNextMove)
{
    makeGame();
    start();
    down(400, 800, 1);
    EXPECT_EQ(game->wheelID(0), 1);
    EXPECT_EQ(game->wheelPos(0).x, 400);
    move(410, 805, 1); // within the dead zone around the centre: no turn
    EXPECT_EQ(game->wheelAngle(0), 0);
    move(500, 800, 1);
    EXPECT_NEAR(game->wheelAngle(0), 90, 1e-9);
    down(200, 700, 2);
    EXPECT_EQ(game->wheelID(0), 2);
    EXPECT_EQ(game->wheelPos(0).x, 200);
    EXPECT_NEAR(game->wheelAngle(0), 90, 1e-9) << "the jump keeps the angle";
    move(500, 900, 1);
    EXPECT_NEAR(game->wheelAngle(0), 90, 1e-9) << "the first finger steers nothing";
    up(200, 700, 2);
    EXPECT_EQ(game->wheelID(0), -1);
    move(200, 600, 1);
    EXPECT_EQ(game->wheelID(0), 1);
    EXPECT_EQ(game->wheelPos(0).x, 200) << "taken back without a jump";
    EXPECT_NEAR(game->wheelAngle(0), 0, 1e-9);
    // A finger holding wheel 1 never takes wheel 2; a free one does.
    move(200, 300, 1);
    EXPECT_EQ(game->wheelID(1), -1);
    EXPECT_NEAR(game->wheelAngle(0), 0, 1e-9);
    move(300, 300, 3);
    EXPECT_EQ(game->wheelID(1), 3);
    EXPECT_NEAR(game->wheelAngle(1), wrapDegrees(std::atan2(300 - 144, 300 - 152.5) * 180 / M_PI - 90), 1e-9);
}

TEST_F(Game204Test, CarsDriveWhereTheirWheelsPointAndWrapAtEveryEdge)
{
    makeGame();
    start();
    clearPins();
    const double y1 = game->car(0).y, y2 = game->car(1).y;
    frames(1);
    EXPECT_NEAR(game->car(0).y, y1 - 4, 1e-9);
    EXPECT_NEAR(game->car(1).y, y2 + 4, 1e-9);
    EXPECT_FALSE(game->vSidePass);
    // Wheel 1 turned right: the car turns by a tenth of the gap a frame.
    down(457.5, 816, 1);
    move(557.5, 816, 1);
    frames(1);
    EXPECT_NEAR(game->carAngle(0), 9, 1e-9);
    // Car 2 wraps without costing side 0 the achievement; car 1 then costs it.
    game->vCar[1].y = 958;
    game->vCar[1].x = 100;
    game->vCar[0].x = 500;
    frames(1);
    EXPECT_LT(game->car(1).y, 10);
    EXPECT_FALSE(game->vSidePass);
    game->vCar[0].y = 2;
    frames(1);
    EXPECT_GT(game->car(0).y, 940);
    EXPECT_TRUE(game->vSidePass);
    // Across an edge the cars do not meet.
    game->vCar[0].x = 300, game->vCar[0].y = 5, game->vCar[1].x = 300, game->vCar[1].y = 955;
    game->vCarAngle[0] = 90, game->vCarAngle[1] = 90;
    const int knocks = game->vKnocks;
    game->checkCollisions();
    EXPECT_EQ(game->vKnocks, knocks);
}

TEST_F(Game204Test, KnocksPushCarsApartAndBackFromPins)
{
    makeGame();
    start();
    clearPins();
    game->vCar[0].x = 300, game->vCar[0].y = 500, game->vCar[1].x = 300, game->vCar[1].y = 440;
    game->checkCollisions();
    EXPECT_NEAR(game->car(0).y - game->car(1).y, Game204::kCarRadius, 1e-9);
    EXPECT_NEAR(game->vPush[0].y, 10, 1e-9);
    EXPECT_NEAR(game->vPush[1].y, -10, 1e-9);
    EXPECT_EQ(game->vKnocks, 1);
    // A pin puts the car back at its reach and knocks it away; the push then decays.
    game->vPlots = {{300, 300}};
    game->vCar[0].x = 300, game->vCar[0].y = 340, game->vPush[0].x = game->vPush[0].y = 0;
    game->vCar[1].x = 100, game->vCar[1].y = 800;
    game->checkCollisions();
    EXPECT_NEAR(game->car(0).y, 300 + Game204::kReach, 1e-9);
    EXPECT_NEAR(game->vPush[0].y, 10, 1e-9);
    game->moveCar(0);
    EXPECT_NEAR(game->vPush[0].y, 9, 1e-9);
    game->moveCar(1);
    EXPECT_NEAR(game->vPush[0].y, 8.1, 1e-9) << "each move decays both cars' pushes";
}

TEST_F(Game204Test, PaintIsSampledOnceAPassAndCountedExactlyAtTheEnd)
{
    makeGame();
    start();
    clearPins();
    game->vPixelsIndex = 0;
    ui->setScore(0, 0);
    frames(119);
    EXPECT_EQ(ui->getScore(0), 0);
    EXPECT_EQ(ui->getScore(1), 0);
    frames(1);
    const int sampled0 = ui->getScore(0), sampled1 = ui->getScore(1);
    EXPECT_GT(sampled0, 0);
    EXPECT_GT(sampled1, 0);
    EXPECT_EQ(sampled0 % 4, 0);
    const auto exact = game->scanPainting();
    // The cars have rolled 480 units each, a brush 16 cells wide; a sample stands for 4 cells.
    EXPECT_NEAR(exact[0], 16 * 120, 16 * 25);
    EXPECT_NEAR(sampled0, exact[0], 400);
    hooks().onTimeUp();
    EXPECT_EQ(ui->getScore(0), exact[0]);
    EXPECT_EQ(ui->getScore(1), exact[1]);
    // Car 2 paints after car 1: where both roll in one frame, green lies on top.
    game->vCar[0].x = game->vCar[1].x = 100;
    game->vCar[0].y = game->vCar[1].y = 700;
    game->paintGround();
    EXPECT_EQ(cellOwner(game->painting()->getPixel32(25, 175)), 1);
}

TEST_F(Game204Test, AGameEndedByTheTargetEndsOnTheExactCount)
{
    // A quarter of the floor in red, laid where the sampling looks (the even cells of the even
    // rows, each standing for four): the sampled count reaches the target, the exact one does not.
    makeGame();
    start();
    clearPins();
    auto& painting = *game->painting();
    for (int row = 0; row < Game204::kRows; ++row)
        for (int col = 0; col < Game204::kCols; ++col)
            if (row % 2 == 0 && col % 2 == 0)
                painting.setPixel32(col, row, 0xFFE01038);
    game->vCar[0] = game->vCar[1] = {-1000, -1000}; // the cars paint off the floor
    game->vSpeed = {0, 0};
    game->vPixelsIndex = 0;
    // One pass of the sampling reaches the target; the frame after it ends the game.
    for (int i = 0; i < 130 && !game->isGameOver(); ++i) ticks();
    ASSERT_TRUE(game->isGameOver());
    const auto exact = game->scanPainting();
    EXPECT_LT(exact[0], Game204::kTarget) << "the sampled count reached the target, the exact one did not";
    EXPECT_EQ(ui->getScore(0), exact[0]);
    EXPECT_EQ(ui->getScore(1), exact[1]);
}

TEST_F(Game204Test, AStalledTickNeverCarriesACarThroughAPin)
{
    // Car 1 rolls straight up at a pin; a tick that comes late runs a few ordinary steps, so
    // the pin still knocks it back, however long the stall.
    for (double stall : {100.0, 250.0, 500.0, 1000.0}) {
        SCOPED_TRACE(stall);
        makeGame();
        start();
        clearPins();
        game->vPlots = {{300, 400}};
        game->vCar[0] = {300, 480};
        game->vCar[1] = {100, 100};
        game->vCarAngle = {0, 90};
        ticks(1);
        clock->advance(stall);
        runtime->tick();
        for (int i = 0; i < 30; ++i) {
            ticks(1);
            ASSERT_GE(game->car(0).y, 400 + Game204::kReach - 1e-9) << "car 1 passed into the pin";
        }
        EXPECT_GE(game->vKnocks, 1);
    }
}

TEST_F(Game204Test, TheOpponentsHandicapNarrowsTheBrush)
{
    struct Case {
        int h0, h1;
        const char* brush1;
        const char* brush2;
    };
    for (const Case& c : {Case{0, 0, "g204_brush1", "g204_brush2"}, Case{1, 0, "g204_brush1", "g204_brush2b"},
                          Case{0, 2, "g204_brush1c", "g204_brush2"}, Case{2, 0, "g204_brush1", "g204_brush2c"}}) {
        link->h0 = c.h0, link->h1 = c.h1;
        makeGame();
        EXPECT_EQ(game->brushName(0), c.brush1) << c.h0 << c.h1;
        EXPECT_EQ(game->brushName(1), c.brush2) << c.h0 << c.h1;
        EXPECT_EQ(ui->getScoreMax(0), Game204::kTarget);
        EXPECT_EQ(ui->getScoreMax(1), Game204::kTarget);
    }
}

// The computer ---------------------------------------------------------------------------------

TEST_F(Game204Test, TheComputerHoldsWheelTwoAndTurnsItByItsLevel)
{
    for (int level : {1, 3}) {
        kit::Toolz::setSeed(7);
        makeGame(level);
        start();
        clearPins();
        ASSERT_TRUE(game->vIA.drag());
        EXPECT_EQ(game->wheelID(1), game->vIA.drag()->touch.id);
        EXPECT_EQ(game->wheelPos(1).x, 100);
        game->vMoveFrames = 1000; // hold the goal
        game->vIA.reset(180);
        game->vIA.setAim(90);
        hooks().onFrameIA(1.0 / 60);
        const double expected = level == 3 ? 90 : 180 - 90 * 0.2;
        EXPECT_NEAR(game->vIA.held(), expected, 1e-9) << level;
        EXPECT_NEAR(game->wheelAngle(1), wrapDegrees(expected - 180), 1e-6) << level;
        // A human finger that went down below keeps steering wheel 1 up there.
        down(400, 800, 5);
        move(400, 300, 5);
        EXPECT_EQ(game->wheelID(0), 5);
        EXPECT_EQ(game->wheelID(1), game->vIA.drag()->touch.id);
        // A pause ends its drag and starts another at the same point.
        const int id = game->vIA.drag()->touch.id;
        game->pauseGame();
        EXPECT_NE(game->vIA.drag()->touch.id, id);
        EXPECT_EQ(game->wheelID(1), game->vIA.drag()->touch.id);
        EXPECT_EQ(game->wheelID(0), -1);
        game->resumeGame();
        // Once the game is over a pause starts no new drag.
        game->onGameOver();
        const int last = game->vIA.drag()->touch.id;
        game->pauseGame();
        EXPECT_EQ(game->vIA.drag()->touch.id, last);
    }
}

TEST_F(Game204Test, TheProbesSteerAwayFromPinsTowardFreeFloorAndOtherwiseTargetPaintOrCarOne)
{
    kit::Toolz::setSeed(3);
    makeGame(3);
    start();
    clearPins();
    // Free floor on both sides: straight on.
    game->vCar[1].x = 305, game->vCar[1].y = 480, game->vCarAngle[1] = 180, game->vIA.setAim(180);
    EXPECT_TRUE(game->checkPixels(20, 15));
    EXPECT_EQ(game->vIA.aim(), 180);
    // A pin ahead and to the left of car 2 (heading down, its left is +x on screen): right 30.
    game->vPlots = {{305 + 80 * std::cos(45 * M_PI / 180), 480 + 80 * std::sin(45 * M_PI / 180)}};
    game->vIA.setAim(0);
    EXPECT_TRUE(game->checkPixels(20, 15));
    EXPECT_NEAR(game->vIA.aim(), 30, 1e-9);
    clearPins();
    // Inside its own paint both pairs find nothing; no candidate shows red, so car 1 is the goal.
    game->painting()->fillRect(Rect{0, 0, 152, 240}, 0xFF10B048);
    game->vMoveFrames = 0;
    game->vCar[0].x = 305, game->vCar[0].y = 880;
    hooks().onFrameIA(1.0 / 60);
    EXPECT_NEAR(game->vIA.aim(), wrapDegrees(std::atan2(880 - 480, 0) * 180 / M_PI + 90), 1e-9);
    EXPECT_GE(game->vMoveFrames, 60);
    EXPECT_LE(game->vMoveFrames, 89);
    // With side 0's paint in the top left region, that is the goal.
    game->painting()->fillRect(Rect{25, 25, 50, 50}, 0xFFE01038);
    game->chooseTarget();
    EXPECT_LT(game->vIA.aim(), 0) << "heads up and to the left";
    EXPECT_GT(game->vIA.aim(), -90) << "heads up and to the left";
}

TEST_F(Game204Test, TheHashFollowsThePainting)
{
    makeGame();
    start();
    expectEachFlipMovesTheHash(*game, {{"a painted pixel", [&] { game->painting()->setPixel32(0, 0, 0xFFE01038); }}});
}

} // namespace
} // namespace vyra::test
