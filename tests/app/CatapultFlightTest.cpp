// The shared catapult model: the aim's share per step, the range kept or left open, the pull
// that neither turns nor throws, the launch speed by size and pull, and the flight's steps,
// distance, height and drawing.
#include <gtest/gtest.h>

#include <cmath>

#include "Games/Common/spriteOBJ.hpp"

namespace vyra::test {
namespace {

/// Flies a rock to its landing; the steps taken and the last ground point.
struct Flight {
    int steps = 0;
    Vec2 ground;
    double highest = 0;
    double largest = 0;
};
Flight fly(spriteOBJ& rock)
{
    Flight f;
    while (!rock.vCollision && f.steps < 10000) {
        const auto g = rock.updateRock();
        EXPECT_TRUE(g);
        f.ground = *g;
        ++f.steps;
        f.highest = std::max(f.highest, -rock.vRockY);
        f.largest = std::max(f.largest, rock.scaleX());
    }
    return f;
}

TEST(CatapultFlight, AnAimingStepClosesATenthOfTheTurnWithinTheRangeOrAllRoundWithout)
{
    struct Case {
        const char* what;
        double angle;
        bool ranged;
        Vec2 target; // from a catapult at (300, 700)
        double after;
    };
    const Case cases[] = {
        {"straight behind: no turn", -90, true, {300, 800}, -90},
        {"finger straight ahead: a tenth of the half turn, the short way counted as -180", -90, true, {300, 600}, -108},
        {"and without a range it turns on the same way", -90, false, {300, 600}, -108},
        {"toward the range's edge", -130, true, {300 + 100, 700 + 100}, -130 + 0.1 * (-135 + 130)},
        {"clamped at the range's edge", -135, true, {300 + 100, 700 + 10}, -135},
        {"the top catapult: down, from 45 to 135", 90, true, {300, 600}, 90},
        {"the top catapult held at 135", 135, true, {400, 650}, 135},
        {"a pull of 31.9 leaves the aim", -90, true, {300 + 31.9, 700}, -90},
        {"without range across the half turn", 170, false, {400, 710}, spriteOBJ::wrapAim(170 + 0.1 * spriteOBJ::wrapAim(-174.2894 - 170))},
    };
    for (const Case& c : cases) {
        auto cat = spriteOBJ::create({300, 700}, c.angle, c.ranged ? std::optional(spriteOBJ::facingRange(c.angle)) : std::nullopt);
        cat->update(c.target.x, c.target.y);
        EXPECT_NEAR(cat->vAngle, c.after, 1e-3) << c.what;
        EXPECT_NEAR(cat->vDist, std::hypot(c.target.x - 300, c.target.y - 700), 1e-9) << c.what;
        EXPECT_NEAR(spriteOBJ::wrapAim(cat->rotation()), spriteOBJ::wrapAim(cat->vAngle), 1e-9) << c.what;
    }
    // A wanted direction outside the range stops the aim at the edge it reaches first.
    auto up = spriteOBJ::create({300, 700}, -60, spriteOBJ::facingRange(-60));
    EXPECT_EQ(up->vOrientation, "up");
    for (int i = 0; i < 200; ++i) up->update(300 - 200, 700 - 5);
    EXPECT_DOUBLE_EQ(up->vAngle, -45);
    // Without a range the same finger turns it all the way round, to point away from it.
    auto free = spriteOBJ::create({300, 700}, -60);
    for (int i = 0; i < 300; ++i) free->update(300 - 200, 700 - 5);
    EXPECT_NEAR(free->vAngle, std::atan2(5, 200) * 180 / kPi, 1e-6);
}

TEST(CatapultFlight, TheLaunchSpeedFollowsPullAndSizeWithinItsBounds)
{
    struct Case {
        int size;
        double pull, speed;
    };
    const Case cases[] = {
        {1, 42, 1},   {1, 142, 110 * 0.0921875}, {4, 46.5, 1}, {4, 100, 68 * 0.06875}, {1, 466, 40},
        {2, 506.2, 40}, {3, 554.5, 40}, {4, 613.9, 40}, {4, 2000, 40},
    };
    for (const Case& c : cases) EXPECT_NEAR(spriteOBJ::launchSpeed(c.size, c.pull), c.speed, 1e-9) << c.size << " " << c.pull;

    auto rock = spriteOBJ::create();
    rock->setVisible(false);
    rock->launch(2, 31.99, 10, 10, 0);
    EXPECT_FALSE(rock->vLaunched) << "a short pull throws nothing";
    EXPECT_FALSE(rock->visible());
    rock->launch(3, 200, 100, 800, -90);
    EXPECT_TRUE(rock->vLaunched);
    EXPECT_EQ(rock->vRock, 3);
    EXPECT_TRUE(rock->visible());
    EXPECT_DOUBLE_EQ(rock->scaleX(), 0.5);
    EXPECT_NEAR(rock->rotation(), 180, 1e-9) << "turned to the aim minus 90";
    EXPECT_NEAR(rock->vSpeedX, -rock->vSpeedY, 1e-12) << "always 45 degrees up";
}

TEST(CatapultFlight, ARockFliesItsArcAndLandsOnItsGroundPoint)
{
    struct Case {
        double speed;
        int steps;
        double distance;
    };
    const Case cases[] = {
        {10, 56, 395.98}, {5, 28, 98.99}, {1, 5, 3.54}, {40, 226, 6392},
    };
    for (const Case& c : cases) {
        auto rock = spriteOBJ::create();
        // The pull that gives the speed with a size-1 rock.
        rock->launch(1, 32 + c.speed / 0.0921875, 305, 480, 0);
        ASSERT_NEAR(rock->vSpeedX, c.speed * std::cos(kPi / 4), 1e-9);
        const Flight f = fly(*rock);
        EXPECT_EQ(f.steps, c.steps) << c.speed;
        EXPECT_NEAR(f.ground.x - 305, c.distance, 0.01 * std::max(1.0, c.distance / 100)) << c.speed;
        EXPECT_DOUBLE_EQ(rock->x(), f.ground.x) << "landed: drawn on its ground point";
        EXPECT_DOUBLE_EQ(rock->scaleX(), 0.5);
        EXPECT_FALSE(rock->updateRock()) << "nothing more once landed";
    }
    // Speed 10 along the ground and up: a height of 96.49, drawn at scale 2.43 at the top.
    auto rock = spriteOBJ::create();
    rock->launch(1, 32 + 10 / 0.0921875, 305, 700, 0);
    const Flight f = fly(*rock);
    EXPECT_NEAR(f.highest, 96.49, 0.01);
    EXPECT_NEAR(f.largest, 0.5 + 0.02 * 96.49, 0.001);
}

TEST(CatapultFlight, AHighRockIsDrawnFurtherFromTheCentreThanItsGroundPoint)
{
    auto rock = spriteOBJ::create();
    rock->launch(1, 200, 405, 700, 90);
    for (int i = 0; i < 10; ++i) rock->updateRock();
    const Vec2 g = *rock->updateRock();
    const double h = -rock->vRockY;
    EXPECT_NEAR(rock->x(), g.x + (g.x - 305) * 0.0075 * h, 1e-9);
    EXPECT_NEAR(rock->y(), g.y + (g.y - 480) * 0.0075 * h, 1e-9);
    EXPECT_NEAR(g.x, 405, 1e-9) << "aimed straight down the screen";
}

TEST(CatapultFlight, TwoRocksMeetOnlyCloseTogetherAndAtOneHeightAndTheHigherIsDrawnAbove)
{
    struct Case {
        const char* what;
        double dx, dh;
        bool meet;
    };
    // Two size-2 rocks at scale 1: within 0.1 x (21.35 + 21.35) = 4.27 apart and in height.
    const Case cases[] = {
        {"on one point", 0, 0, true}, {"4.2 apart", 4.2, 0, true}, {"4.3 apart", 4.3, 0, false},
        {"4.2 apart in height", 0, 4.2, true}, {"4.3 apart in height", 0, 4.3, false},
    };
    for (const Case& c : cases) {
        auto a = spriteOBJ::create(), b = spriteOBJ::create();
        a->vRock = b->vRock = 2;
        b->setX(c.dx);
        b->vRockY = -c.dh;
        EXPECT_EQ(spriteOBJ::meet(*a, *b), c.meet) << c.what;
    }
    auto layer = Sprite::make();
    auto a = spriteOBJ::create(), b = spriteOBJ::create();
    layer->addChild(a);
    layer->addChild(b);
    a->vRockY = -50;
    b->vRockY = -10;
    spriteOBJ::drawHigherAbove(*layer, *a, *b);
    EXPECT_GT(layer->childIndex(a.get()), layer->childIndex(b.get()));
    a->vRockY = b->vRockY;
    spriteOBJ::drawHigherAbove(*layer, *a, *b);
    EXPECT_GT(layer->childIndex(b.get()), layer->childIndex(a.get())) << "at one height the second";
}

} // namespace
} // namespace vyra::test
