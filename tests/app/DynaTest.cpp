// The point-mass disc of the bowling and gift games: forces, the overlap push with its bounce
// coefficients and hooks, the cap, damping and the dead stop, and the same path whatever the
// frames the screen draws, through the runtime's fixed steps.
#include <gtest/gtest.h>

#include <vector>

#include "Games/Common/Dyna.hpp"
#include "platform/app/Runtime.hpp"
#include "support/RuntimeFixture.hpp"

namespace vyra::test {
namespace {

constexpr double kStep = 1.0 / 60;

/// A body that records its hooks.
struct Probe : Dyna {
    std::vector<std::string> calls;
    std::vector<Vec2> hits;
    void updateStart(double) override { calls.push_back("start"); }
    void updateEnd(double) override { calls.push_back("end"); }
    void refresh() override { calls.push_back("refresh"); }
    void isHit(Vec2 push) override { hits.push_back(push); }
};

TEST(DynaTest, StartsAsGivenAndForcesAddUpUnnormalised)
{
    Probe d;
    EXPECT_EQ(d.vRadius, 50);
    EXPECT_EQ(d.vMass, 50);
    d.setRadius(30);
    EXPECT_EQ(d.vMass, 50) << "the mass stays";
    d.addForce({3, 4});
    d.addForce({1, 0}, -2);
    EXPECT_DOUBLE_EQ(d.vForce.x, (3 - 2) * 190.0);
    EXPECT_DOUBLE_EQ(d.vForce.y, 4 * 190.0);

    // One step: the force whole into the speed, damping by dt, the move; hooks in order.
    Probe e;
    e.addForce({10, 0});
    e.update(kStep);
    const double speed = 1900.0 / 50 * (1 - 0.85 * kStep);
    EXPECT_DOUBLE_EQ(e.vSpeed.x, speed);
    EXPECT_DOUBLE_EQ(e.vPos.x, speed * kStep);
    EXPECT_EQ(e.vForce.x, 0);
    EXPECT_EQ(e.calls, (std::vector<std::string>{"start", "end", "refresh"}));

    // A push past the top speed is capped before the damping; a subclass's tuning counts.
    Probe f;
    f.vMass = 10;
    f.addForce({0, 1000});
    f.update(kStep);
    EXPECT_DOUBLE_EQ(f.vSpeed.y, 850 * (1 - 0.85 * kStep));
}

TEST(DynaTest, OverlappingDiscsPushApartByTheOthersBounceAndBothAreHit)
{
    struct Case {
        const char* name;
        Vec2 b;
        double bounceA, bounceB;
        Vec2 push; // from B toward A
        bool hit;
    };
    const Case cases[] = {
        {"overlapping by 20", {80, 0}, 1, 1, {-20, 0}, true},
        {"uneven bounces", {0, 90}, 2, 0.5, {0, -10}, true},
        {"only touching", {100, 0}, 1, 1, {0, 0}, false},
        {"apart", {0, 150}, 1, 1, {0, 0}, false},
        {"on one point", {0, 0}, 1, 1, {0, 0}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Probe a, b;
        b.vPos = c.b;
        a.vBounceCoef = c.bounceA;
        b.vBounceCoef = c.bounceB;
        a.checkCollision(b);
        EXPECT_NEAR(a.vForce.x, c.push.x * c.bounceB * 190, 1e-9);
        EXPECT_NEAR(a.vForce.y, c.push.y * c.bounceB * 190, 1e-9);
        EXPECT_NEAR(b.vForce.x, -c.push.x * c.bounceA * 190, 1e-9);
        EXPECT_NEAR(b.vForce.y, -c.push.y * c.bounceA * 190, 1e-9);
        ASSERT_EQ(a.hits.size(), c.hit ? 1u : 0u);
        ASSERT_EQ(b.hits.size(), c.hit ? 1u : 0u);
        if (c.hit) {
            EXPECT_NEAR(a.hits[0].x, c.push.x, 1e-9);
            EXPECT_NEAR(b.hits[0].y, c.push.y, 1e-9);
        }
    }
}

TEST(DynaTest, ABodySlowsDownAndComesToRest)
{
    Probe d;
    d.vSpeed = {300, -400};
    double last = d.vSpeed.length();
    int steps = 0;
    while (d.vSpeed.length() > 0 && steps < 2000) {
        d.update(kStep);
        const double now = d.vSpeed.length();
        EXPECT_LT(now, last);
        EXPECT_TRUE(now == 0 || now >= 10) << "below 10 units a second it stops dead";
        last = now;
        ++steps;
    }
    EXPECT_EQ(d.vSpeed.length(), 0);
    EXPECT_LT(steps, 2000);
    const Vec2 rest = d.vPos;
    d.update(kStep);
    EXPECT_EQ(d.vPos.x, rest.x);
}

class DynaStepsTest : public RuntimeFixture {};

TEST_F(DynaStepsTest, TwoBodiesTakeTheSamePathWhateverTheTicksThatCarryTheirSteps)
{
    // Two overlapping discs pushed apart and a third rolling into one of them, stepped once a
    // runtime step: ticks of 1/60 s and ticks that come 50 ms or 1 s late give the same numbers
    // step for step (a late tick runs ordinary steps, never one long one).
    auto run = [this](bool stalls) {
        std::vector<Probe> bodies(3);
        bodies[0].vPos = {100, 100};
        bodies[1].vPos = {170, 100};
        bodies[2].vPos = {400, 300};
        bodies[2].vSpeed = {-500, -300};
        Scope scope;
        std::vector<Vec2> path;
        runtime->onStep(scope, [&] {
            for (size_t i = 0; i < bodies.size(); ++i)
                for (size_t j = i + 1; j < bodies.size(); ++j) bodies[i].checkCollision(bodies[j]);
            for (auto& b : bodies) b.update(runtime->stepSeconds());
            path.push_back(bodies[1].vPos);
        });
        for (int t = 0; path.size() < 90; ++t) {
            clock->advance(stalls && t % 9 == 4 ? (t % 2 ? 50.0 : 1000.0) : 1000.0 / 60);
            runtime->pumpEvents();
            runtime->tick();
        }
        path.resize(90);
        return path;
    };
    const auto plain = run(false);
    const auto stalled = run(true);
    for (size_t i = 0; i < plain.size(); ++i) {
        EXPECT_DOUBLE_EQ(plain[i].x, stalled[i].x) << "step " << i;
        EXPECT_DOUBLE_EQ(plain[i].y, stalled[i].y) << "step " << i;
    }
    EXPECT_NE(plain.back().x, 170) << "the bodies moved";
}

} // namespace
} // namespace vyra::test
