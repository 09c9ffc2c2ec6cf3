// The computer's hand on a wheel: the held angle follows the aim by its share across the
// half turn, and the finger stands on its circle where the held angle puts it.
#include <gtest/gtest.h>

#include "Games/Common/Steering.hpp"

namespace vyra::test {
namespace {

TEST(Steering, TheHeldAngleFollowsTheAimByItsShareTheShortWayRound)
{
    struct Case {
        double held, aim, share, after;
    };
    const Case cases[] = {
        {0, 90, 0.5, 45},     {0, 90, 1, 90},      {180, 90, 0.2, 162},
        {170, -170, 0.5, 180}, // across the half turn, not back through 0
        {-170, 170, 0.5, 180}, {-90, 0, 0, -90},
    };
    for (const Case& c : cases) {
        Steering s({0, 0}, 10);
        s.reset(c.held);
        s.setAim(c.aim);
        s.follow(c.share);
        EXPECT_NEAR(s.held(), c.after, 1e-9) << c.held << " to " << c.aim;
        EXPECT_GT(s.held(), -180);
        EXPECT_LE(s.held(), 180);
    }
    // Steps of a share under one close in on the aim and never pass it.
    Steering s({0, 0}, 10);
    s.reset(0);
    s.setAim(100);
    for (int i = 0; i < 50; ++i) {
        s.follow(0.2);
        ASSERT_LE(s.held(), 100);
    }
    EXPECT_NEAR(s.held(), 100, 1e-2);
    EXPECT_NEAR(s.lastTurn(), 0, 1e-2);
}

TEST(Steering, TheFingerCirclesTheCentreFromItsOffset)
{
    Steering up({100, 100}, 70, -90);
    up.reset(0);
    EXPECT_NEAR(up.finger().x, 100, 1e-9);
    EXPECT_NEAR(up.finger().y, 30, 1e-9) << "angle 0 straight above the centre";
    EXPECT_NEAR(up.fingerAt(90).x, 170, 1e-9);
    EXPECT_NEAR(up.fingerAt(90).y, 100, 1e-9);
    Steering right({305, 96}, 75);
    EXPECT_NEAR(right.fingerAt(0).x, 380, 1e-9);
    EXPECT_NEAR(right.fingerAt(180).x, 230, 1e-9);
    EXPECT_NEAR(right.fingerAt(90).y, 171, 1e-9);
    EXPECT_FALSE(right.drag()) << "no finger until it is pressed";
}

} // namespace
} // namespace vyra::test
