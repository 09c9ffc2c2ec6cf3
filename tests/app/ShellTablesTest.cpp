// The shell's tables: fitting to the screen, the period of the year, the registry deck.
#include <gtest/gtest.h>

#include <set>

#include "Global.hpp"
#include "Tools/widgets/AutoResize.hpp"

namespace vyra::test {

// One table checks both layouts at each screen size: the menu fit centres its design area, while
// the game fit leaves its spare room in a band at the right or at the top.
TEST(FitTest, MenusAndGameLayouts)
{
    struct Case {
        double w, h;
        double menuScale, menuDx, menuDy;
        double gameScale;
        int type;
        double bandUnits; // right band (type 1) or top band (type 2), in design units
    };
    // Menu values follow from a 640 x 960 design: 768 x 1024 takes the smaller ratio, 1024 / 960,
    // and half the spare width, (768 - 682.67) / 2 = 42.67, becomes menuDx.
    const Case cases[] = {
        {640, 960, 1, 0, 0, 1, 1, 30},
        {768, 1024, 1024.0 / 960, 42.6667, 0, 1024.0 / 960, 1, 110},
        {540, 960, 0.84375, 0, 75, 540.0 / 610, 2, 62.2},
        // Near the field's own proportion the bands keep the 30 units of the score strip.
        {600, 960, 0.9375, 0, 30, 960.0 / 1020, 2, 30},
        {610, 960, 610.0 / 640, 0, 22.5, 960.0 / 1020, 2, 30},
        {800, 1280, 1.25, 0, 40, 1280.0 / 1020, 2, 30},
    };
    // The band is measured back in design units. For 540 x 960 the scale is 540 / 610, the height
    // is worth 1084.4 units, and half the excess over 960 gives 62.2.
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(int(c.w)) + "x" + std::to_string(int(c.h)));
        FitRecord m = AutoResize::fit(c.w, c.h);
        EXPECT_NEAR(m.scaleX, c.menuScale, 1e-4);
        EXPECT_NEAR(m.deltaX, c.menuDx, 1e-3);
        EXPECT_NEAR(m.deltaY, c.menuDy, 1e-3);
        GameLayout g = fitGame(c.w, c.h);
        EXPECT_NEAR(g.fit.scaleX, c.gameScale, 1e-4);
        EXPECT_EQ(g.type, c.type);
        double band = g.type == 1 ? c.w / g.fit.scaleX - 610 : g.fit.deltaY / g.fit.scaleX;
        EXPECT_NEAR(band, c.bandUnits, 0.1);
    }
}

TEST(FitTest, NarrowSideBandEnlargesTheGameArea)
{
    // At scale 1 only 14 units would remain beside the 610 of the field. The enlarged area keeps
    // the proportion, 960 x 626 / 610 = 985.18, and the smaller scale widens the band to about 30.
    GameLayout g = fitGame(624, 960);
    EXPECT_NEAR(g.sizeGameReal.x, 626, 1e-9);
    EXPECT_NEAR(g.sizeGameReal.y, 985.18, 0.01);
    EXPECT_NEAR(g.fit.scaleX, 0.9746, 1e-4);
    EXPECT_EQ(g.type, 1);
    EXPECT_EQ(g.x, 0);
    EXPECT_NEAR(624 / g.fit.scaleX - 610, 30.25, 0.05);
}

TEST(PeriodTest, DatesAroundEachPeriod)
{
    struct Case {
        int m, d;
        const char* period;
    };
    // Rows sit on both sides of each boundary, as first and last days are inclusive. The christmas
    // period crosses the new year, so its start date is later in the calendar than its end.
    const Case cases[] = {{10, 24, "default"}, {10, 25, "halloween"}, {11, 3, "halloween"}, {11, 4, "default"},
                          {12, 1, "christmas"}, {1, 4, "christmas"},  {1, 5, "default"},     {2, 9, "default"},
                          {2, 10, "valentin"},  {2, 16, "valentin"},  {2, 17, "default"},    {6, 15, "default"}};
    for (const Case& c : cases) EXPECT_EQ(Global::periodOf(c.m, c.d), c.period) << c.m << "-" << c.d;
}

} // namespace vyra::test
