// Dotted lanes: the art the rules lean on (one dot and one line frame a lane, the line along
// +x from its origin, the tomato bed of the splash zone), the lanes' paths and dots, the target
// from the dot count, the touch zones with the handicap, hops, chained hops, a lane that
// finishes, the splash, no dots counted after the end, the computer's pace at each level and
// the replay hash.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <memory>
#include <set>
#include <vector>

#include "Games/Game137/Game137.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"
#include "support/PuppetWatch.hpp"

namespace vyra::test {
namespace {

using game137::Game137;
using game137::MammaLane;

/// The bare interface, counting the computer's taps.
class CountingUi : public InterfaceXXX {
public:
    void showIATap(double, double, double) override { ++vTaps; }
    int vTaps = 0;
};

// Tests call makeGame first, then start, and only then tap. Several tests repeat makeGame inside a
// loop to get a fresh game for each case.
class Game137Test : public GameFixture<PuppetWatch, Game137> {
protected:
    // A helper that uses ASSERT_EQ has to return void, which is why the game and interface are
    // left in members instead of being returned.
    void makeGame(int level = 0)
    {
        ui = placeGame<CountingUi>(level, [this] { return !game->vLanes.empty(); });
        ASSERT_EQ(game->vLanes.size(), 3u) << "the art was never converted";
    }
    void start()
    {
        startPlay();
        ASSERT_TRUE(game->isRunning());
    }
    // Sends only the touch-down and no release: the hops and splashes in these tests come from the
    // press alone.
    void tap(Vec2 p, int id = 1) { hooks().onEventDown(MyTouch(p.x, p.y, id)); }
    // Here n counts from 0, while the lane's own vNum counts from 1. The index is not checked, so
    // n must be 0, 1 or 2.
    MammaLane& lane(int n) { return *game->vLanes[size_t(n)]; }
    /// Enough ticks for every hop under way to end.
    void settle() { ticks(30); }

    // Empty until makeGame fills it, and replaced at each later makeGame.
    std::shared_ptr<CountingUi> ui;
};

// The art -------------------------------------------------------------------------------------

TEST_F(Game137Test, EachLaneHasADotAndALineFrameAndTheLineRunsAlongXFromItsOrigin)
{
    Library& library = runtime->library();
    auto point = library.create("G137_Point");
    auto line = library.create("G137_Line");
    ASSERT_TRUE(point && line);
    EXPECT_EQ(point->totalFrames(), 3);
    EXPECT_EQ(line->totalFrames(), 3);
    // One coverage mask per frame, 1600 flags row by row, so the same index means the same pixel
    // in all three.
    std::vector<std::vector<bool>> shapes;
    for (int f = 1; f <= 3; ++f) {
        point->gotoAndStop(f);
        line->gotoAndStop(f);
        // The bounds are taken in the clip's own coordinates, so a middle at 0,0 means the dot is
        // centred on its origin.
        const Rect dot = point->getBounds(point.get());
        EXPECT_NEAR(dot.x + dot.w / 2, 0, 0.5) << "frame " << f;
        EXPECT_NEAR(dot.y + dot.h / 2, 0, 0.5) << "frame " << f;
        // With its left end on the origin and its height centred on it, a piece turned about its
        // origin keeps its start in place.
        const Rect piece = line->getBounds(line.get());
        EXPECT_NEAR(piece.x, 0, 0.01) << "frame " << f;
        EXPECT_NEAR(piece.w, MammaLane::kLineLength, 0.01) << "frame " << f;
        EXPECT_NEAR(piece.y + piece.h / 2, 0, 0.01) << "frame " << f;
        // The dot is drawn with its origin at 20,20, the middle of a clear bitmap. Anything more
        // than 20 units out would be cut off and missing from the mask.
        BitmapData pic(40, 40, true, 0);
        pic.draw(*point, Matrix::translation(20, 20));
        std::vector<bool> covered;
        // The shift leaves only the alpha byte, so colour plays no part; pixels at half cover or
        // less on a soft edge count as empty.
        for (int y = 0; y < 40; ++y)
            for (int x = 0; x < 40; ++x) covered.push_back((pic.getPixel32(x, y) >> 24) > 128);
        shapes.push_back(covered);
    }
    // The three dots differ in shape, not in colour alone: each pair's outlines differ by a
    // good many pixels.
    for (size_t a = 0; a < 3; ++a)
        for (size_t b = a + 1; b < 3; ++b) {
            int differ = 0;
            for (size_t i = 0; i < shapes[a].size(); ++i) differ += shapes[a][i] != shapes[b][i];
            EXPECT_GE(differ, 25) << "frames " << a + 1 << " and " << b + 1;
        }
}

TEST_F(Game137Test, TheTomatoBedIsTheSplashZoneAboutTheCentre)
{
    auto bg = runtime->library().create("G137_BG");
    ASSERT_TRUE(bg);
    const Rect box = bg->getBounds(bg.get());
    EXPECT_NEAR(box.w, field::kWidth, 0.5);
    EXPECT_NEAR(box.h, field::kHeight, 0.5);
    BitmapData pic(int(field::kWidth), int(field::kHeight), false, 0);
    pic.draw(*bg);
    // Walks the full circle in 24 steps of 15 degrees (pi / 12).
    for (int k = 0; k < 24; ++k) {
        const double a = k * std::numbers::pi / 12;
        auto at = [&](double r) {
            // The point is truncated to a whole pixel and must stay inside the bitmap at the
            // larger of the two radii used below.
            const uint32_t c = pic.getPixel32(int(305 + r * std::cos(a)), int(480 + r * std::sin(a)));
            return std::pair<int, int>{int((c >> 16) & 255), int((c >> 8) & 255)};
        };
        // Soil is told from lawn by whether red or green is stronger. Nothing is sampled between
        // 15 units inside the radius and 28 outside it, so the bed's edge may be uneven within
        // that band.
        const auto [r0, g0] = at(Game137::kSplashRadius - 15);
        EXPECT_GT(r0, g0) << "soil inside, angle " << k * 15;
        const auto [r1, g1] = at(Game137::kSplashRadius + 28);
        EXPECT_GT(g1, r1) << "lawn outside, angle " << k * 15;
    }
}

// The lanes -----------------------------------------------------------------------------------

TEST_F(Game137Test, LanesWindSmoothlyFromOneEdgeToTheOtherWithDotsTwentyApartAlongThePath)
{
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        // The random source has to be in place before makeGame, since the lanes already exist when
        // that returns.
        runtime->setRandom(std::make_unique<SeededRandom>(seed));
        makeGame();
        // Multisets compare the x positions in any order across the lanes, yet still show two
        // lanes sharing a start or an end.
        std::multiset<double> starts, ends;
        size_t dots = 0;
        for (int n = 0; n < 3; ++n) {
            const MammaLane& l = lane(n);
            EXPECT_EQ(l.vNum, n + 1);
            ASSERT_EQ(l.vSplines.size(), 8u);
            ASSERT_EQ(l.vPoints.size(), 8u * MammaLane::kSamples);
            const auto& first = l.vSplines.front();
            const auto& last = l.vSplines.back();
            EXPECT_EQ(first.p0.y, 912);
            // y grows downward, so this control point lies 144 units straight above the start at
            // 912. At the far end p2 lies 144 below p3 in the same way.
            EXPECT_EQ(first.p1, (Vec2{first.p0.x, 768})) << "it leaves its start straight up";
            EXPECT_EQ(last.p2, (Vec2{last.p3.x, 192}));
            EXPECT_EQ(last.p3.y, 48);
            starts.insert(first.p0.x);
            ends.insert(last.p3.x);
            for (size_t i = 1; i < l.vSplines.size(); ++i) {
                const auto& a = l.vSplines[i - 1];
                const auto& b = l.vSplines[i];
                EXPECT_EQ(b.p0, a.p3);
                EXPECT_TRUE(MammaLane::inBounds(b.p1)) << "seed " << seed << " section " << i;
                // No corner at a joint: the control points on both sides lie on one line.
                const Vec2 in = a.p3 - a.p2, out = b.p1 - b.p0;
                // The cross product is zero when both directions are parallel. The tolerance grows
                // with the lengths because the rounding error does too.
                EXPECT_NEAR(in.x * out.y - in.y * out.x, 0, 1e-6 * (1 + in.length() * out.length()));
                // A path that doubles back on itself also has a zero cross product; the dot
                // product rules that out.
                EXPECT_GE(in.x * out.x + in.y * out.y, 0);
            }
            ASSERT_GE(l.vSpots.size(), 10u);
            EXPECT_EQ(l.vSpots.front(), l.vPoints.front());
            EXPECT_EQ(l.vSpots.back(), l.vPoints.back()) << "the last dot is the last sample";
            EXPECT_EQ(l.vGrafLine.size(), l.vSpots.size() - 1);
            EXPECT_EQ(l.vGrafSpot.size(), l.vSpots.size());
            // Each dot is a sample of the path, and the path runs 20 units from one dot to the
            // next (to the first sample at or past 20), the last gap excepted.
            size_t at = 0;
            for (size_t k = 1; k < l.vSpots.size(); ++k) {
                double run = 0;
                // At least one step is taken for each dot, and the index carries over, so every
                // gap is measured from the dot before. If a dot is no sample, the walk stops at
                // the path's end and the assertion below fails.
                do {
                    run += (l.vPoints[at + 1] - l.vPoints[at]).length();
                    ++at;
                } while (at + 1 < l.vPoints.size() && !(l.vPoints[at] == l.vSpots[k]));
                ASSERT_EQ(l.vPoints[at], l.vSpots[k]) << "seed " << seed << " lane " << n << " dot " << k;
                // Taking off the last step gives the run at the sample before. With steps of 6 the
                // runs are 6, 12, 18, 24: the dot belongs at 24, as 24 - 6 = 18 is still short of
                // 20.
                const double lastStep = (l.vPoints[at] - l.vPoints[at - 1]).length();
                if (k + 1 < l.vSpots.size()) {
                    EXPECT_GE(run, 20) << "seed " << seed << " lane " << n << " dot " << k;
                    EXPECT_LT(run - lastStep, 20) << "seed " << seed << " lane " << n << " dot " << k;
                } else {
                    EXPECT_LT(run - lastStep, 20) << "the last gap may be shorter";
                }
            }
            EXPECT_EQ(at + 1, l.vPoints.size());
            dots += l.vSpots.size();
        }
        const std::multiset<double> xs{61, 305, 549};
        EXPECT_EQ(starts, xs);
        EXPECT_EQ(ends, xs);
        // The target counts the dots of all three lanes together: 150 dots would give floor(67.5)
        // = 67.
        EXPECT_EQ(game->vRealScoreMax, int(std::floor(0.45 * double(dots))));
    }
}

TEST_F(Game137Test, ATouchHopsEveryPuppetWhoseZoneHoldsItAndTheScoreIsAShareOfTheTarget)
{
    struct Case {
        const char* what;
        int h0;
        double off; ///< from side 0's tap point, sideways
        // Dots eaten by one tap: 0 for a miss, otherwise 3 plus the handicap.
        int dots0;
    };
    const Case cases[] = {
        {"on the tap point", 0, 0, 3},
        {"just inside the zone", 0, 49.9, 3},
        {"on the zone's edge", 0, 50, 0},
        {"a handicap of 1 widens the zone", 1, 54.9, 4},
        {"and lengthens the hop", 2, 0, 5},
    };
    for (const Case& c : cases) {
        // The handicap is set before the game is made, so each case plays with its own value from
        // the start.
        link->h0 = c.h0;
        makeGame();
        start();
        const Vec2 p = lane(0).getTapPos(0);
        // Side 0 is tapped 20 units above its dot and side 1 20 units below, each toward the
        // inside of the field.
        EXPECT_EQ(p, (lane(0).vSpots.front() + Vec2{0, -20}));
        tap({p.x + c.off, p.y});
        settle();
        EXPECT_EQ(lane(0).vPlayerIndex[0], c.dots0) << c.what;
        EXPECT_EQ(game->vRealScore0, c.dots0) << c.what;
        // The score is rounded down: with a target of 67, 3 dots give floor(44.77) = 44.
        EXPECT_EQ(ui->getScore(0), int(std::floor(1000.0 * c.dots0 / game->vRealScoreMax))) << c.what;
        for (int k = 0; k < c.dots0; ++k) EXPECT_FALSE(lane(0).vGrafSpot[size_t(k)]->visible()) << c.what;
        // The index is the dot the puppet now stands on. Those behind it are gone, but this one
        // still shows.
        EXPECT_TRUE(lane(0).vGrafSpot[size_t(c.dots0)]->visible()) << c.what;
    }
    link->h0 = 0;

    // A touch on side 1's tap point, made by anyone, hops side 1's puppet and scores for it.
    makeGame();
    start();
    const Vec2 top = lane(1).getTapPos(1);
    EXPECT_EQ(top, (lane(1).vSpots.back() + Vec2{0, 20}));
    tap(top);
    settle();
    EXPECT_EQ(game->vRealScore1, 3);
    // Side 1 starts on the last dot, size - 1, and counts down, so three dots on it is at size -
    // 4.
    EXPECT_EQ(lane(1).vPlayerIndex[1], int(lane(1).vSpots.size()) - 4);
}

TEST_F(Game137Test, ATouchDuringAHopChainsAnotherWhileItsTimeIsFresh)
{
    makeGame();
    start();
    const Vec2 p = lane(0).getTapPos(0);
    tap(p);
    // No tick runs between the two taps, so the second one is sure to land while the first hop is
    // under way.
    ASSERT_GT(lane(0).vMoveLeft[0], 0);
    tap(lane(0).getTapPos(0));
    settle();
    // Two hops of three dots make 6; the bound is a minimum, so further chained hops would pass
    // too.
    EXPECT_GE(lane(0).vPlayerIndex[0], 6) << "a second hop followed at once";
    const int reached = lane(0).vPlayerIndex[0];
    // Lets the earlier touch times grow old, so that the next tap should give a single hop of 3.
    ticks(30);
    tap(lane(0).getTapPos(0));
    settle();
    EXPECT_EQ(lane(0).vPlayerIndex[0], reached + 3) << "an old touch time chains nothing";
}

TEST_F(Game137Test, WhenThePuppetsMeetTheLaneIsFinishedAndTakesNoMoreTouches)
{
    makeGame();
    start();
    MammaLane& l = lane(2);
    const int dots = int(l.vSpots.size());
    // Hop both ends toward each other until they meet.
    for (int i = 0; i < 200 && !l.vFinished; ++i) {
        // The sides take turns, and the tap point is asked for again each time because it moves
        // with the puppet. The limit of 200 ends the loop if the lane never finishes.
        tap(l.getTapPos(i % 2));
        settle();
    }
    ASSERT_TRUE(l.vFinished);
    EXPECT_FALSE(l.canPlay(0));
    EXPECT_FALSE(l.canPlay(1));
    // Neighbouring dots share a piece, so a lane of 40 dots is worth 39 points, however the two
    // sides split them.
    EXPECT_EQ(game->vRealScore0 + game->vRealScore1, dots - 1) << "one point a line piece";
    for (const auto& dot : l.vGrafSpot) EXPECT_FALSE(dot->visible());
    const int s0 = game->vRealScore0, s1 = game->vRealScore1;
    tap(l.getTapPos(0));
    tap(l.getTapPos(1));
    settle();
    EXPECT_EQ(game->vRealScore0, s0);
    EXPECT_EQ(game->vRealScore1, s1);
}

TEST_F(Game137Test, TouchesNearTheCentreSplashTomatoesAndNoDotCountsAfterTheEnd)
{
    makeGame();
    start();
    const size_t before = game->layerParticle->numChildren();
    // One unit inside the radius adds a single child to the particle layer; exactly on the radius
    // adds none, so the comparison is strict.
    tap({305 + Game137::kSplashRadius - 1, 480});
    EXPECT_EQ(game->layerParticle->numChildren(), before + 1);
    tap({305 + Game137::kSplashRadius, 480});
    EXPECT_EQ(game->layerParticle->numChildren(), before + 1) << "on the rim: a flap, no tomatoes";

    tap(lane(0).getTapPos(0));
    ui->setTimeLeft(0); // the time is up: the next frame step ends the game
    ui->vScoreMaxReached = true;
    settle();
    ASSERT_TRUE(game->isGameOver());
    // A whole hop without a handicap is worth 3, so fewer means the hop was cut short by the end.
    EXPECT_LT(game->vRealScore0, 3) << "the hop under way at the end ate for nobody";
    // The shown score must still match the dots counted, with nothing added to either after the
    // end.
    EXPECT_EQ(ui->getScore(0), int(std::floor(1000.0 * game->vRealScore0 / game->vRealScoreMax)));
}

// The computer --------------------------------------------------------------------------------

TEST_F(Game137Test, TheComputerTapsAtThePaceOfItsLevelAndEatsOnlyFromItsOwnEnds)
{
    struct Case {
        int level, least, most;
    };
    // Ten seconds: a tap every (0.2 s + the level's pause) x (0.5 - 0.08 level).
    for (const Case& c : {Case{1, 11, 34}, Case{2, 30, 60}, Case{3, 60, 125}}) {
        // A fixed seed makes the computer's random choices repeat from run to run; it is set again
        // for each level, so no level depends on the one before.
        kit::Toolz::setSeed(5);
        makeGame(c.level);
        start();
        // 600 ticks are the ten seconds at 60 a second; a game that ends sooner stops the count
        // early.
        for (int i = 0; i < 600 && !game->isGameOver(); ++i) {
            ticks();
        }
        EXPECT_GE(ui->vTaps, c.least) << "level " << c.level;
        EXPECT_LE(ui->vTaps, c.most) << "level " << c.level;
        EXPECT_GT(game->vRealScore1, 0) << "level " << c.level;
        EXPECT_EQ(game->vRealScore0, 0) << "its aim stays inside its own zones, level " << c.level;
    }
}

TEST_F(Game137Test, TheEndLeavesThePuppetsAsThePlayLeftThem)
{
    link->expectNoEndReaction(
        6,
        [&] {
            makeGame(3);
            start();
        },
        [&](bool byTarget) { endPlay(*ui, byTarget); });
}

TEST_F(Game137Test, TheHashFollowsEveryHiddenField)
{
    makeGame(3);
    start();
    auto& g = *game;
    // Each entry must really change its field from the value it has just after the start, or the
    // hash would rightly stay the same. The text names the field.
    expectEachFlipMovesTheHash(g, {
        {"eaten dots", [&] { ++g.vRealScore0; }},
        {"the target", [&] { ++g.vRealScoreMax; }},
        {"the computer's lane", [&] { g.vIALane = 2; }},
        {"a hop's steps", [&] { g.vLanes[1]->vMoveLeft[0] = 2; }},
        {"a touch time", [&] { g.vLanes[0]->vAnticipated[1] = 1234; }},
        {"a finished lane", [&] { g.vLanes[2]->vFinished = true; }},
    });
}

} // namespace
} // namespace vyra::test
