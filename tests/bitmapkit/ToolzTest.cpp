// The shared seedable generator and the small helpers.
#include "bitmapkit/Toolz.hpp"
#include "platform/display/TextField.hpp"
#include "support/RuntimeFixture.hpp"

namespace vyra::test {

using kit::Toolz;

using ToolzTest = RuntimeFixture;

// Each numerator follows from the one before as (n * 9301 + 49297) mod 233280: 0 gives 49297,
// which gives 165494, which gives 127551. Exact values are pinned, so a change to the arithmetic
// shows at once.
TEST_F(ToolzTest, SeededSequence)
{
    Toolz::setSeed(0);
    EXPECT_DOUBLE_EQ(Toolz::random(), 49297.0 / 233280);
    EXPECT_DOUBLE_EQ(Toolz::random(), 165494.0 / 233280);
    EXPECT_DOUBLE_EQ(Toolz::random(), 127551.0 / 233280);

    // The draw appended after the shuffle makes two runs equal only if they also leave the
    // generator in the same state.
    auto run = [](double seed) {
        Toolz::setSeed(seed);
        std::vector<int> list{1, 2, 3, 4, 5, 6, 7, 8};
        auto order = Toolz::shuffleTab(list);
        EXPECT_TRUE(list.empty());
        order.push_back(int(Toolz::random() * 1000));
        return order;
    };
    EXPECT_EQ(run(1234), run(1234));
    EXPECT_EQ(run(0.25 * 1223232), run(0.25 * 1223232));
    auto shuffled = run(77);
    // The last element is that extra draw and not part of the list, so the sort and the comparison
    // stop before it.
    std::sort(shuffled.begin(), shuffled.end() - 1);
    EXPECT_EQ(std::vector<int>(shuffled.begin(), shuffled.end() - 1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    // An empty list draws nothing; one element draws one value.
    Toolz::setSeed(0);
    std::vector<int> none;
    EXPECT_TRUE(Toolz::shuffleTab(none).empty());
    std::vector<int> one{9};
    EXPECT_EQ(Toolz::shuffleTab(one), std::vector<int>{9});
    // Getting the second value of seed 0 proves that the two shuffles together used one draw.
    EXPECT_DOUBLE_EQ(Toolz::random(), 165494.0 / 233280);

    // Unseeded, it seeds itself from the platform; values stay in [0, 1).
    Toolz::setSeed(-1);
    for (int i = 0; i < 1000; ++i) {
        double r = Toolz::random();
        ASSERT_GE(r, 0);
        ASSERT_LT(r, 1);
    }
}

TEST_F(ToolzTest, Angles)
{
    // The result is the signed short way round: -170 - 170 = -340, and a full turn more is 20. At
    // exactly half a turn the sign of the raw difference stays, as the 540 cases show.
    EXPECT_EQ(Toolz::diffAngle(170, -170), 20);
    EXPECT_EQ(Toolz::diffAngle(-170, 170), -20);
    EXPECT_EQ(Toolz::diffAngle(0, 540), 180);
    EXPECT_EQ(Toolz::diffAngle(0, -540), -180);

    auto s = Sprite::make();
    s->setRotation(170);
    // By default a fifth of the difference is covered: 170 + 20 / 5 = 174. The third argument
    // divides the difference, and 0 means no movement.
    Toolz::smoothRotation(*s, -170);
    EXPECT_DOUBLE_EQ(s->rotation(), 174);
    Toolz::smoothRotation(*s, 0, 0);
    EXPECT_DOUBLE_EQ(s->rotation(), 174);
    s->setRotation(-170);
    Toolz::smoothRotation(*s, 170, 2);
    EXPECT_DOUBLE_EQ(s->rotation(), 180); // -180 is kept as 180
}

TEST_F(ToolzTest, BumpPulsesThreeTimesAndRestarts)
{
    auto s = Sprite::make();
    stage().addChild(s);
    Toolz::doBump(s);
    seconds(0.2);
    EXPECT_NEAR(s->scaleX(), 1.2, 1e-4);
    seconds(0.2);
    EXPECT_NEAR(s->scaleY(), 1.0, 1e-4);
    seconds(0.1);
    // The second bump begins 0.1 s into a pulse. A peak that still ends at 1.2 shows that growth
    // starts from 1 again, not from the scale reached so far.
    Toolz::doBump(s); // restarts from scale 1
    EXPECT_DOUBLE_EQ(s->scaleX(), 1);
    double peak = 0;
    for (int i = 0; i < 90; ++i) {
        ticks(1);
        peak = std::max(peak, s->scaleX());
    }
    EXPECT_NEAR(peak, 1.2, 1e-4);
    EXPECT_DOUBLE_EQ(s->scaleX(), 1);
}

TEST_F(ToolzTest, TextReduceFitsTheBox)
{
    auto t = std::make_shared<TextField>();
    t->setBox(300, 60);
    t->setSize(30);
    t->setText("Short");
    Toolz::textReduce(*t);
    EXPECT_EQ(t->format().size, 30);
    EXPECT_EQ(t->y(), 0);

    t->setText("A much longer line of words that cannot fit");
    ASSERT_TRUE(t->overflows());
    Toolz::textReduce(*t);
    EXPECT_FALSE(t->overflows());
    // Each unit taken off the size moves the field down by half a unit, so going from 30 to 22
    // would give a y of 4.
    const double steps = 30 - t->format().size;
    EXPECT_GT(steps, 0);
    EXPECT_DOUBLE_EQ(t->y(), steps * 0.5);
}

} // namespace vyra::test
