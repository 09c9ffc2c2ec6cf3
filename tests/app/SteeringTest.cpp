// The computer's hand on a wheel: the held angle follows the aim by its share across the
// half turn, the finger stands on its circle where the held angle puts it, and a new play
// strays the first aim by the level.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Common/Steering.hpp"
#include "bitmapkit/Toolz.hpp"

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

TEST(Steering, ANewPlayStraysTheFirstAimByUpToTheLevelsStrayAndHoldsTheHeading)
{
    const SteeringLevels levels{.stray = {0, 0, 5, 10}};
    kit::Toolz::setSeed(11);
    for (int level : {0, 1, 2, 3}) {
        GameXXX game;
        if (level > 0) game.startModeSolo(level);
        Steering s({100, 100}, 70, -90, levels);
        double widest = 0;
        for (int i = 0; i < 40; ++i) {
            s.begin(game, 180);
            ASSERT_EQ(s.held(), 180) << "level " << level;
            widest = std::max(widest, std::abs(wrapDegrees(s.aim() - 180)));
        }
        const double stray = levels.stray[size_t(level)];
        EXPECT_LE(widest, stray) << "level " << level;
        if (stray > 0) {
            EXPECT_GT(widest, stray / 2) << "level " << level << ": the aim strays across the range";
        }
    }
    // A level that keeps the aim straight takes no draw from the computer's sequence.
    GameXXX twoPeople;
    kit::Toolz::setSeed(5);
    const double first = GameXXX::iaChance();
    kit::Toolz::setSeed(5);
    Steering({0, 0}, 10, 0, levels).begin(twoPeople, 0);
    EXPECT_EQ(GameXXX::iaChance(), first);
}

} // namespace
} // namespace vyra::test
