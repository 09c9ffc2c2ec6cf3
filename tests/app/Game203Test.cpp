// Roll: the tower's art against the rules of the motion (sections and layouts, the full-width
// floor, the starts, the coins, the walls' drawn frames and the planks over the blocks, and a
// climb of every combination of layouts with the computer's jump map for both sides, and the
// whole game played by it coin after coin), the contact rules by side, a runner put back at its
// start or bumped level standing on the floor, the buttons by quarter, coins taken alone and
// together, the end on a fifth coin, the computer's pace by level, the targets and the hash.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

#include "Games/Game203/Game203.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/app/Clock.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"
#include "support/PuppetWatch.hpp"

namespace vyra::test {
namespace {

using game203::Block;
using game203::Game203;
using game203::Motion;
using game203::Platform;
using game203::StepEvents;
using Frames = std::array<int, Game203::kPortions>;

// One frame at 60 frames a second. The loops below count time in frames of this length, so 40 * 60
// steps is 40 seconds and 12 frames is 0.2 seconds.
constexpr double kDt = 1.0 / 60;

// The usual order in a test is makeGame, any change of layouts, places or coins, then start, then
// frames. Some tests skip all this and step a bare Motion, which needs neither art nor interface.
class Game203Test : public GameFixture<Handicaps, Game203> {
protected:
    // A failed ASSERT leaves only this function, not the test that called it, so the test's next
    // lines still run. The same holds for start and for the lambdas below.
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vBCBG); });
        ASSERT_TRUE(game->vBCBG) << "the art was never converted";
    }
    void start()
    {
        startPlay();
        ASSERT_TRUE(game->isRunning());
    }
    // Goes to the game's hooks directly, unlike game->touchDown, which the pause test uses. The
    // finger id defaults to 1 and matters only where a test has several fingers.
    void down(double x, double y, int id = 1) { hooks().onEventDown(MyTouch(x, y, id)); }
    void up(double x, double y, int id = 1) { hooks().onEventUp(MyTouch(x, y, id)); }
    /// The layout frame count of each section, read from the collision layout.
    Frames layoutCounts()
    {
        auto layout = runtime->library().create("G203_BG");
        Frames n{};
        for (int i = 0; i < Game203::kPortions; ++i) {
            // Sections are numbered from 1 in the art and from 0 in the array. A section that is
            // not found counts 0 frames instead of crashing here.
            auto portion = layout->childClip("mcGround.mcPortion" + std::to_string(i + 1));
            n[size_t(i)] = portion ? portion->totalFrames() : 0;
        }
        return n;
    }
    // Calls fn with every triple of layout frames, counted from 1: counts of 2, 3 and 3 would give
    // 18 calls. A count of 0 in one section gives no call at all, and a test built on this would
    // then pass without checking anything; the test of the art requires at least 2 for each
    // section.
    template <class Fn>
    void forEachCombination(Fn fn)
    {
        const Frames n = layoutCounts();
        for (int a = 1; a <= n[0]; ++a)
            for (int b = 1; b <= n[1]; ++b)
                for (int c = 1; c <= n[2]; ++c) fn(Frames{a, b, c});
    }

    std::shared_ptr<InterfaceXXX> ui;
};

// Labels a combination in failure messages: frames 2, 1 and 3 read "2-1-3".
std::string name(const Frames& f)
{
    return std::to_string(f[0]) + "-" + std::to_string(f[1]) + "-" + std::to_string(f[2]);
}

// The art ---------------------------------------------------------------------------------------

TEST_F(Game203Test, EachSectionHasSeveralLayoutsDrawnAndMappedOnTheSameFrames)
{
    Library& library = runtime->library();
    auto level = library.create("G203_Level");
    ASSERT_TRUE(level);
    // One Frames value selects the collision layout, the drawing and the jump map together, so the
    // three must have the same number of frames. With one frame missing in a map, the computer
    // would climb by the map of another layout.
    const Frames n = layoutCounts();
    for (int i = 0; i < Game203::kPortions; ++i) {
        const std::string part = "mcPortion" + std::to_string(i + 1);
        EXPECT_GE(n[size_t(i)], 2) << part;
        auto drawn = level->childClip(part);
        ASSERT_TRUE(drawn) << part;
        EXPECT_EQ(drawn->totalFrames(), n[size_t(i)]) << part;
        auto map = library.create("G203_Portion" + std::to_string(i + 1) + "_ia");
        ASSERT_TRUE(map) << part;
        EXPECT_EQ(map->totalFrames(), n[size_t(i)]) << part;
    }
    auto coins = library.create("G203_Coins");
    ASSERT_TRUE(coins);
    EXPECT_GE(coins->numChildren(), size_t(Game203::kCoinsNeeded));
}

TEST_F(Game203Test, EveryCombinationHasAFullWidthFloorWithBothStartsOnItAndBlocksUnderPlanks)
{
    auto layout = runtime->library().create("G203_BG");
    forEachCombination([&](const Frames& f) {
        // Motion and starts are fresh for each combination, so walls read for one cannot make the
        // next one pass. The layout clip itself is shared.
        Motion m;
        PerSide<Vec2> starts{};
        Game203::readLevel(*layout, f, m, starts);
        bool floor = false;
        // One platform alone must reach from 0 to kWidth at the ground's height; two halves that
        // meet in the middle would not count.
        for (const Platform& p : m.vWallList)
            floor = floor || (p.top == m.vGroundY && p.left <= 0 && p.left + p.width >= Motion::kWidth);
        EXPECT_TRUE(floor) << name(f);
        // The place of a runner is its centre, so standing on the floor means one radius above it.
        // The same radius from each edge keeps a start from overlapping the edge of the tower.
        for (const Vec2& s : starts) {
            EXPECT_DOUBLE_EQ(s.y, m.vGroundY - Motion::kRadius) << name(f);
            EXPECT_GE(s.x, Motion::kRadius) << name(f);
            EXPECT_LE(s.x, Motion::kWidth - Motion::kRadius) << name(f);
        }
        // A block's top holds side 0 but throws side 1 back up, as the contact table below shows,
        // so a plank must lie on it for both sides to stand there.
        for (const Block& b : m.vWallList2) {
            // A block is placed by its centre: one at y -32 and 64 high has its top at -64. The
            // plank's height is compared with a tolerance because this is a computed value. A
            // single plank must cover the block's whole width.
            const double top = b.y - b.height / 2;
            bool capped = false;
            for (const Platform& p : m.vWallList)
                capped = capped || (std::abs(p.top - top) < 1e-6 && p.left <= b.x - b.width / 2 &&
                                    p.left + p.width >= b.x + b.width / 2);
            EXPECT_TRUE(capped) << name(f) << ": the block at " << b.x << ", " << b.y;
        }
    });
}

TEST_F(Game203Test, EveryWallIsDrawnByTheFrameOfItsSizeAndTheDrawingCoversItsCollision)
{
    Library& library = runtime->library();
    auto layout = library.create("G203_BG");
    // The outline reaches a few units beyond the collision edges, never a wall step.
    constexpr double kInk = 6;
    forEachCombination([&](const Frames& f) {
        // A new level for each combination, because reskinLevel changes the clip it is given.
        auto level = library.create("G203_Level");
        Game203::reskinLevel(*level, f);
        for (int i = 0; i < Game203::kPortions; ++i) {
            auto drawn = level->childClip("mcPortion" + std::to_string(i + 1));
            auto placed = layout->childClip("mcGround.mcPortion" + std::to_string(i + 1));
            // The children are those of the current frame, so the layout must be selected before
            // they are read. The clip is shared by all combinations and stays on the frame of the
            // last one.
            placed->gotoAndStop(f[size_t(i)]);
            const auto walls = placed->children();
            const auto skins = drawn->children();
            // Walls and drawings are paired by their index only. Equal counts here and equal class
            // names below make sure that each wall is compared with its own drawing.
            ASSERT_EQ(walls.size(), skins.size()) << name(f);
            for (size_t k = 0; k < walls.size(); ++k) {
                auto* wall = walls[k]->asMovieClip();
                auto* skin = skins[k]->asMovieClip();
                ASSERT_TRUE(wall && skin);
                ASSERT_EQ(wall->className(), skin->className());
                // The bounds are taken in the section's own space, the one in which the wall's x
                // and y are given.
                const Rect box = skin->getBounds(drawn.get());
                if (wall->className() == "G203_Wall") {
                    // A plank is placed by its left end and top, and its scale gives its width.
                    // The width must be a whole number of frame widths, since each drawn frame
                    // stands for one size: 3 widths pass, 2.5 do not. The count may not exceed the
                    // frames that exist.
                    const double width = Game203::kWallUnit * wall->scaleX();
                    const double steps = width / Game203::kWallFrameWidth;
                    EXPECT_NEAR(steps, std::round(steps), 1e-6) << name(f) << ": a plank of " << width;
                    EXPECT_LE(std::lround(steps), skin->totalFrames());
                    EXPECT_NEAR(box.x, wall->x(), kInk) << name(f);
                    EXPECT_NEAR(box.right(), wall->x() + width, kInk) << name(f);
                    EXPECT_NEAR(box.y, wall->y(), kInk) << name(f);
                } else {
                    ASSERT_EQ(wall->className(), "G203_Wall2");
                    // A block is placed by its centre, hence the half heights below. The frame
                    // height cancels out in steps, so what is required is a whole scaleY. Its
                    // width is never scaled.
                    const double height = Game203::kBlockFrameHeight * wall->scaleY();
                    const double steps = height / Game203::kBlockFrameHeight;
                    EXPECT_NEAR(steps, std::round(steps), 1e-6) << name(f) << ": a block of " << height;
                    EXPECT_DOUBLE_EQ(wall->scaleX(), 1) << name(f);
                    EXPECT_NEAR(box.y, wall->y() - height / 2, kInk) << name(f);
                    EXPECT_NEAR(box.bottom(), wall->y() + height / 2, kInk) << name(f);
                }
            }
        }
    });
}

TEST_F(Game203Test, EveryCombinationIsClimbedToTheCoinByEitherSideWithTheJumpMap)
{
    makeGame(0);
    start();
    kit::Toolz::setSeed(11);
    // Jumping at the first frame the map allows, and at level 3's pace (one frame in two).
    forEachCombination([&](const Frames& f) {
        // Passes 0 and 1 are sides 0 and 1 jumping at once; passes 2 and 3 are the same sides,
        // paced.
        for (int pass = 0; pass < 4; ++pass) {
            const int side = pass % 2;
            const bool paced = pass >= 2;
            // The layouts come first, as the start is read from vPosStart once they are in place.
            game->applyLayouts(f);
            Motion& m = game->vMotion;
            m.place(side, game->vPosStart[size_t(side)]);
            // The other runner is taken out so that no bump can disturb or help the climb.
            m.vRunners[size_t(1 - side)].active = false;
            // The computer's tap: held 0.2 s from the frame the map says so.
            int held = 0;
            bool reached = false;
            // A climb has 40 seconds, or 2400 steps, before it counts as stuck.
            for (int step = 0; step < 40 * 60 && !reached; ++step) {
                // A press set at step n with held at 12 is released at step n + 12. The next
                // condition is then already true, so a new press may follow in that same step. The
                // first test keeps held from going below 0.
                if (held > 0 && --held == 0) m.vRunners[size_t(side)].press = false;
                // The draw is made only in paced passes and only when no press is held, so about
                // half of those frames consult the map.
                if (held == 0 && (!paced || GameXXX::iaChance() < 0.5) && game->wantsJump(side)) {
                    m.vRunners[size_t(side)].press = true;
                    held = 12;
                }
                // Only the motion is stepped, not the game, so no coin is taken and no flight back
                // begins. The runner's place is compared with the coin's instead.
                m.step(kDt);
                const auto& r = m.vRunners[size_t(side)];
                // Within one radius on both axes, which is a square around the coin and not a
                // circle.
                reached = std::abs(r.x - Game203::kCoinTop.x) <= Motion::kRadius &&
                          std::abs(r.y - Game203::kCoinTop.y) <= Motion::kRadius;
            }
            EXPECT_TRUE(reached) << "layouts " << name(f) << ", side " << side << (paced ? ", paced" : "") << " stuck at "
                                 << m.vRunners[size_t(side)].x << ", " << m.vRunners[size_t(side)].y;
        }
    });
}

TEST_F(Game203Test, EitherSideClimbingByTheJumpMapTakesCoinAfterCoinInEveryCombination)
{
    // The whole game, with its flights back and restarts, the other side idle on the floor;
    // the climber presses as the computer at level 3 does.
    forEachCombination([&](const Frames& f) {
        for (int side = 0; side < 2; ++side) {
            kit::Toolz::setSeed(7);
            makeGame(0);
            // Layouts and places are set before play starts, so the first frame already runs on
            // them.
            game->applyLayouts(f);
            for (int s = 0; s < 2; ++s) game->vMotion.place(s, game->vPosStart[size_t(s)]);
            start();
            int held = 0;
            // Runs to the full game time or to the end of the game, whichever comes first.
            for (int t = 0; t < Game203::kGameSeconds * 60 && !game->isGameOver(); ++t) {
                // setPress and ticks go through the game itself, unlike the climb above, so coins,
                // scores and restarts take part.
                if (held > 0 && --held == 0) game->setPress(side, false);
                if (held == 0 && GameXXX::iaChance() < 0.5 && game->wantsJump(side)) {
                    game->setPress(side, true);
                    held = 12;
                }
                ticks();
            }
            // Three coins are asked for, not five, because a paced climber may run out of time.
            // The idle side must have none, so a coin credited to the wrong side shows here.
            EXPECT_GE(ui->getScore(side), 3) << "layouts " << name(f) << ", side " << side;
            EXPECT_EQ(ui->getScore(1 - side), 0) << "layouts " << name(f) << ", side " << side;
        }
    });
}

// The motion ------------------------------------------------------------------------------------

TEST_F(Game203Test, ContactsDifferBySideAsTabulated)
{
    // One contact and its outcome for each side; the arrays are indexed by side.
    struct Case {
        const char* what;
        Vec2 at;
        double vy;
        std::vector<Platform> platforms;
        std::vector<Block> blocks;
        std::array<double, 2> vyAfterSign; ///< -1 up, 0 still, 1 down, per side
        std::array<bool, 2> laid;
    };
    // Y grows downward, so a speed of 300 falls and -300 rises. In the floor line case the only
    // platform ends at x 10, so the runner at 320 meets vGroundY and not a plank. The block spans
    // -64 to 0, and its underside holds side 1 while it sends side 0 back down.
    const Case cases[] = {
        {"platform top, falling", {300, -132}, 300, {{0, -100, 610}}, {}, {0, 0}, {true, true}},
        {"floor line, falling", {320, -34}, 300, {{0, 0, 10}}, {}, {0, -1}, {true, false}},
        {"block top, falling", {300, -96}, 300, {}, {{300, -32, 61, 64}}, {0, -1}, {true, false}},
        {"block underside, rising", {300, 36}, -300, {}, {{300, -32, 61, 64}}, {1, 0}, {false, true}},
    };
    for (const Case& c : cases)
        for (int side = 0; side < 2; ++side) {
            Motion m;
            m.vWallList = c.platforms;
            m.vWallList2 = c.blocks;
            m.vGroundY = 0;
            m.place(side, c.at);
            m.vRunners[size_t(1 - side)].active = false;
            auto& r = m.vRunners[size_t(side)];
            // Set after place, so that each case begins in the air whatever place leaves behind.
            r.speed = {0, c.vy};
            r.laid = false;
            m.step(kDt);
            // The limits are uneven: a downward speed up to 60 still counts as still, while upward
            // anything beyond 1 counts. So 40 gives 0, 75 gives 1 and -5 gives -1.
            const double sign = r.speed.y < -1 ? -1 : r.speed.y > 60 ? 1 : 0;
            EXPECT_EQ(sign, c.vyAfterSign[size_t(side)]) << c.what << ", side " << side << ", vy " << r.speed.y;
            EXPECT_EQ(r.laid, c.laid[size_t(side)]) << c.what << ", side " << side;
        }
}

TEST_F(Game203Test, RunnersTurnAtEdgesAndBlockSidesAndBumpEachOtherWithoutNumbersGoingWild)
{
    Motion m;
    m.vWallList = {{0, 0, 610}};
    // Side 0 sets off to the left, so from x 40 it meets the left edge within two frames and must
    // come out heading right.
    m.place(0, {40, -32});
    m.vRunners[1].active = false;
    for (int i = 0; i < 2; ++i) m.step(kDt);
    EXPECT_DOUBLE_EQ(m.vRunners[0].x, Motion::kRadius) << "held at the edge";
    EXPECT_GT(m.vRunners[0].speed.x, 0);

    m.vWallList2 = {{200, -32, 61, 64}};
    // It is now rolling right. The block's left side is at 200 - 30.5 = 169.5, and the runner's
    // centre must stop one radius short of that.
    m.vRunners[0].x = 130;
    for (int i = 0; i < 10; ++i) m.step(kDt);
    EXPECT_LE(m.vRunners[0].x, 200 - 30.5 - Motion::kRadius);
    EXPECT_LT(m.vRunners[0].speed.x, 0) << "turned by the block's side";

    // Side by side: both turn and neither leaves the floor.
    Motion two;
    two.vWallList = {{0, 0, 610}};
    // Side 0 is on the right heading left and side 1 on the left heading right, 40 apart, so they
    // already overlap and are closing.
    two.place(0, {330, -32});
    two.place(1, {290, -32});
    // With no wait left, the first contact is reported at once; the step after it must stay
    // silent.
    two.vSFXWait = 0;
    const StepEvents e = two.step(kDt);
    EXPECT_GT(two.vRunners[0].speed.x, 0);
    EXPECT_LT(two.vRunners[1].speed.x, 0);
    EXPECT_TRUE(e.bumped);
    EXPECT_FALSE(two.step(kDt).bumped) << "the contact sound waits ten frames";

    // One on the other's centre: no direction, no undefined numbers.
    two.place(0, {300, -32});
    two.place(1, {300, -32});
    two.vRunners[0].speed = two.vRunners[1].speed = {};
    two.step(kDt);
    for (const auto& r : two.vRunners) {
        EXPECT_TRUE(std::isfinite(r.x) && std::isfinite(r.y) && std::isfinite(r.speed.y));
    }
}

TEST_F(Game203Test, AHeldButtonGivesOneJumpAndAPressInTheAirWaitsForTheLanding)
{
    Motion m;
    m.vWallList = {{0, 0, 610}};
    m.place(0, {300, -32});
    m.vRunners[1].active = false;
    auto& r = m.vRunners[0];
    r.press = true;
    // The step that jumps also clears the press, which is how a finger kept down gives one jump
    // only.
    EXPECT_TRUE(m.step(kDt).jumped[0]);
    EXPECT_FALSE(r.press) << "holding the finger gives one jump";
    // Up is negative, so the highest point is the smallest value. Adding the radius gives the
    // height of the ball's underside above the floor at 0.
    double top = 0;
    int landedAt = -1;
    for (int i = 0; i < 60 && landedAt < 0; ++i) {
        if (i == 30) r.press = true; // pressed while falling back
        const StepEvents e = m.step(kDt);
        top = std::min(top, r.y + Motion::kRadius);
        // This is the frame of the second jump, not of the landing. If the first press still
        // counted, the jump would come before frame 30 and fail the check below.
        if (e.jumped[0]) landedAt = i;
    }
    EXPECT_NEAR(top, -150, 3) << "a jump rises about 150";
    EXPECT_GT(landedAt, 30) << "the press waited for the landing, then jumped";
}

TEST_F(Game203Test, ARunnerPutBackAtItsStartOrBumpedLevelOnTheFloorStandsAndCanJump)
{
    // The other runner overlaps it side by side on the floor, as when the first back rolls
    // past the other's start.
    for (int side = 0; side < 2; ++side)
        for (const bool back : {true, false}) {
            const std::string what = std::string(back ? "put back at its start" : "bumped level") + ", side " +
                                     std::to_string(side);
            makeGame();
            start();
            Motion& m = game->vMotion;
            const Vec2 at = game->vPosStart[size_t(side)];
            // The neighbour stands 40 to the right of side 0, or 40 to the left of side 1.
            m.place(1 - side, {at.x + (side == 0 ? 40 : -40), at.y});
            auto& r = m.vRunners[size_t(side)];
            if (back) {
                // As at the end of a flight back from high up, where it was in the air.
                r.active = false;
                r.laid = false;
                r.speed = {0, 600};
                // Passes side + 1, the same number that vTakers holds for a coin taken by that
                // side alone.
                game->restartPerso(side, side + 1);
                // It must stand as soon as it is put back, before any frame has run.
                EXPECT_TRUE(r.laid) << what;
            } else {
                m.place(side, at);
            }
            bool stood = true;
            for (int i = 0; i < 30; ++i) {
                hooks().onFrame(kDt);
                // One frame in the air is enough to leave stood false, even if the runner lands
                // again after it.
                stood = stood && r.laid;
            }
            EXPECT_TRUE(stood) << what << ": it stood in every frame";
            EXPECT_DOUBLE_EQ(r.y, m.vGroundY - Motion::kRadius) << what;
            game->setPress(side, true);
            hooks().onFrame(kDt);
            EXPECT_LT(r.speed.y, 0) << what << ": a press jumps";
        }
}

// Input ---------------------------------------------------------------------------------------

TEST_F(Game203Test, EachButtonIsItsPlayersQuarterAndAnyLiftInAHalfReleasesIt)
{
    struct Case { const char* what; Vec2 at; bool press0, press1; };
    // The buttons are diagonal quarters, side 0 at the bottom right and side 1 at the top left.
    // The middle line, x 305, belongs to neither.
    const Case cases[] = {
        {"bottom right", {400, 700}, true, false},
        {"top left", {100, 200}, false, true},
        {"bottom left", {100, 700}, false, false},
        {"top right", {400, 200}, false, false},
        {"on the middle line", {305, 700}, false, false},
    };
    makeGame();
    start();
    for (const Case& c : cases) {
        down(c.at.x, c.at.y);
        EXPECT_EQ(game->vMotion.vRunners[0].press, c.press0) << c.what;
        EXPECT_EQ(game->vMotion.vRunners[1].press, c.press1) << c.what;
        // Frame 2 of a button shows it pressed and frame 1 released.
        EXPECT_EQ(game->vButton1->currentFrame(), c.press0 ? 2 : 1) << c.what;
        EXPECT_EQ(game->vButton2->currentFrame(), c.press1 ? 2 : 1) << c.what;
        // Released by setPress and not by a lift, so the cases do not depend on how lifts are
        // handled.
        game->setPress(0, false);
        game->setPress(1, false);
    }
    // Finger 1 presses and finger 2 lifts in the other quarter of that half: the release goes by
    // where the lift is, not by which finger it was.
    down(400, 700, 1);
    up(100, 900, 2); // another finger, elsewhere in the bottom half
    EXPECT_FALSE(game->vMotion.vRunners[0].press);
    down(100, 200, 3);
    up(500, 10, 3);
    EXPECT_FALSE(game->vMotion.vRunners[1].press);
}

TEST_F(Game203Test, AButtonHeldWhenTheGamePausesIsReleasedWhenItResumes)
{
    makeGame();
    start();
    // Goes through touchDown and touchUp, since the pause is what keeps touches from the game
    // here. The lift is lost during the pause, so resuming has to release the button itself.
    game->touchDown(MyTouch(400, 700, 7));
    ASSERT_TRUE(game->vMotion.vRunners[0].press);
    game->pauseGame();
    game->touchUp(MyTouch(420, 650, 7));
    EXPECT_TRUE(game->vMotion.vRunners[0].press) << "nothing reaches the game while it is paused";
    game->resumeGame();
    EXPECT_FALSE(game->vMotion.vRunners[0].press) << "side 0 is not locked on a finger that is gone";
    EXPECT_EQ(game->vButton1->currentFrame(), 1);
}

// Coins ---------------------------------------------------------------------------------------

TEST_F(Game203Test, ACoinTakenAloneOrTogetherScoresTheTakersAndTheFirstBackBringsTheNext)
{
    // A taker is 1 for side 0, 2 for side 1 and 0 for both in the same frame.
    struct Case { const char* what; std::array<bool, 2> at; int score0, score1, taker; };
    for (const Case& c : {Case{"side 0", {true, false}, 1, 0, 1}, Case{"side 1", {false, true}, 0, 1, 2},
                          Case{"both in one frame", {true, true}, 1, 1, 0}}) {
        makeGame();
        start();
        const int coins = int(game->vCoinList.size());
        ASSERT_TRUE(game->coinInPlay());
        auto& m = game->vMotion;
        for (int side = 0; side < 2; ++side)
            if (c.at[size_t(side)]) {
                m.vRunners[size_t(side)].x = Game203::kCoinTop.x;
                // 20 below the coin is near enough to take it in the next frame.
                m.vRunners[size_t(side)].y = Game203::kCoinTop.y + 20;
                m.vRunners[size_t(side)].speed = {0, 0};
            }
        hooks().onFrame(kDt);
        EXPECT_EQ(ui->getScore(0), c.score0) << c.what;
        EXPECT_EQ(ui->getScore(1), c.score1) << c.what;
        // A coin taken by both makes one entry, not two, though both sides score.
        ASSERT_EQ(game->vTakers.size(), 1u) << c.what;
        EXPECT_EQ(game->vTakers[0], c.taker) << c.what;
        EXPECT_FALSE(game->coinInPlay()) << c.what;
        EXPECT_EQ(int(game->vCoinList.size()), coins - 1) << c.what;
        // Both runners leave play, including one that took nothing.
        EXPECT_FALSE(m.vRunners[0].active || m.vRunners[1].active) << c.what;
        for (int side = 0; side < 2; ++side)
            for (int view = 0; view < 2; ++view)
                EXPECT_EQ(bool(game->vParticles[size_t(side + 2 * view)]), c.at[size_t(side)])
                    << c.what << ": the trail of side " << side << " in view " << view;
        // Nothing is read of a coin that is not in play, by the frame or by the computer.
        hooks().onFrame(kDt);
        EXPECT_FALSE(game->iaWantsJump());
        // The lower runner is back first, brings the next coin and rolls on.
        for (int i = 0; i < 3 * 60 && !(m.vRunners[0].active && m.vRunners[1].active); ++i) ticks();
        EXPECT_TRUE(m.vRunners[0].active && m.vRunners[1].active) << c.what;
        EXPECT_TRUE(game->coinInPlay()) << c.what;
        // The first coin and one more. When both took the coin, two runners come back but only one
        // new coin may be drawn.
        EXPECT_EQ(game->vCoinsDrawn, 2) << c.what;
        // The wait watches the trails of view 0 only; the check after it covers all four, so those
        // of view 1 must have ended by then too.
        for (int i = 0; i < 4 * 60 && (game->vParticles[0] || game->vParticles[1]); ++i) ticks();
        for (const auto& trail : game->vParticles) EXPECT_FALSE(trail) << c.what << ": the trails end with the flights";
    }
}

TEST_F(Game203Test, AFifthCoinEndsTheGameAndTheFlightsBackStopWhereTheyAre)
{
    makeGame();
    start();
    // With side 0 at 4, the next coin is its fifth.
    ui->setScore(4, 2);
    auto& r = game->vMotion.vRunners[0];
    r.x = Game203::kCoinTop.x;
    r.y = Game203::kCoinTop.y + 20;
    hooks().onFrame(kDt);
    EXPECT_EQ(ui->getScore(0), 5);
    // The end may take a few frames to be noticed after the score is reached; three are allowed.
    for (int i = 0; i < 3 && !game->isGameOver(); ++i) ticks();
    ASSERT_TRUE(game->isGameOver());
    EXPECT_EQ(game->endResult()->winner, 0);
    // The height is noted after the end, and 120 more frames must not change it, so a flight under
    // way does not carry on.
    const double y = r.y;
    for (int i = 0; i < 120; ++i) ticks();
    EXPECT_DOUBLE_EQ(r.y, y);
    EXPECT_FALSE(r.active);
    EXPECT_FALSE(game->coinInPlay()) << "no further coin comes";
}

TEST_F(Game203Test, TheLastCoinLeavesNoCoinInPlayAndTheGameRunsOn)
{
    makeGame(3);
    start();
    // The three lists run in parallel, one entry for each coin, and must shrink together to keep
    // their indexes matched.
    while (game->vCoinList.size() > 1) {
        game->vCoinList.pop_back();
        game->vCoinList2.pop_back();
        game->vCoinRest.pop_back();
    }
    // The coin in play may have been among those removed, so the index and both clips are pointed
    // at the one that is left.
    game->vActiveCoinIndex = 0;
    game->vActiveCoin = game->vCoinList[0];
    game->vActiveCoin2 = game->vCoinList2[0];
    auto& r = game->vMotion.vRunners[1];
    r.x = game->vActiveCoin->x();
    r.y = game->vActiveCoin->y() + 20;
    hooks().onFrame(kDt);
    EXPECT_EQ(ui->getScore(1), 1);
    // Long enough for the flight back to end: side 1 must be active again although no coin is left
    // to bring.
    playFor(*ui, 4000);
    EXPECT_FALSE(game->coinInPlay());
    EXPECT_TRUE(game->vMotion.vRunners[1].active);
    EXPECT_TRUE(game->isRunning());
}

// The computer, targets, hash -----------------------------------------------------------------------

TEST_F(Game203Test, TheComputerClimbsAtThePaceOfItsLevelAndLevelsOneAndTwoPlayAlike)
{
    struct Case { int level, least, most; };
    // Indexed by level, so entry 0 stays empty.
    std::array<std::string, 4> hashes;
    for (const Case& c : {Case{1, 1, 2}, Case{2, 1, 2}, Case{3, 3, 4}}) {
        // Both random sources are reset before each game, so that levels differ by their pace and
        // not by their draws.
        kit::Toolz::setSeed(5);
        runtime->setRandom(std::make_unique<SeededRandom>(3));
        makeGame(c.level);
        // Fixed layouts give the three levels the same tower to climb.
        game->applyLayouts({2, 1, 3});
        for (int side = 0; side < 2; ++side) game->vMotion.place(side, game->vPosStart[size_t(side)]);
        start();
        playFor(*ui, 60000);
        EXPECT_GE(ui->getScore(1), c.least) << "level " << c.level;
        EXPECT_LE(ui->getScore(1), c.most) << "level " << c.level;
        EXPECT_EQ(ui->getScore(0), 0);
        // The game's own state: where the balls are, what they do, the coins taken.
        StateHash own;
        hooks().addHashState(own);
        own.add(ui->getScore(1));
        hashes[size_t(c.level)] = own.hex();
    }
    EXPECT_EQ(hashes[1], hashes[2]);
    // Guards against a hash that comes out the same whatever happened in play.
    EXPECT_NE(hashes[1], hashes[3]);
}

TEST_F(Game203Test, TheTargetIsFiveCoinsUnderEveryHandicap)
{
    for (auto [h0, h1] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{0, 2}}) {
        // The handicaps are set before makeGame, so the new game is placed with them.
        link->h0 = h0;
        link->h1 = h1;
        makeGame();
        EXPECT_EQ(ui->getScoreMax(0), 5);
        EXPECT_EQ(ui->getScoreMax(1), 5);
    }
}

TEST_F(Game203Test, TheHashFollowsEveryHiddenField)
{
    makeGame(3);
    start();
    auto& g = *game;
    // Each entry changes a single field, and the hash must change with it. The layout is turned
    // round by % 3 + 1, so 1 becomes 2, 2 becomes 3 and 3 becomes 1: it always differs and stays a
    // valid frame.
    expectEachFlipMovesTheHash(g, {
        {"a press", [&] { g.vMotion.vRunners[0].press = !g.vMotion.vRunners[0].press; }},
        {"standing", [&] { g.vMotion.vRunners[1].laid = !g.vMotion.vRunners[1].laid; }},
        {"a speed", [&] { g.vMotion.vRunners[1].speed.y += 1; }},
        {"the contact sound's wait", [&] { g.vMotion.vSFXWait += 3; }},
        {"the coins drawn", [&] { ++g.vCoinsDrawn; }},
        {"the takers", [&] { g.vTakers.push_back(2); }},
        {"the layouts", [&] { g.vFrameRandom[2] = g.vFrameRandom[2] % 3 + 1; }},
    });
}

// The end leaves the four puppets (each side's, in both views) as play left them.
class Game203EndTest : public GameFixture<PuppetWatch, Game203> {};

TEST_F(Game203EndTest, TheEndLeavesThePuppetsAsThePlayLeftThem)
{
    // Declared outside the two lambdas because the first fills it and the second ends play through
    // it.
    std::shared_ptr<InterfaceXXX> ui;
    link->expectNoEndReaction(
        4,
        [&] {
            ui = placeGame(3, [this] { return bool(game->vBCBG); });
            ASSERT_TRUE(game->vBCBG);
            startPlay();
        },
        [&](bool byTarget) { endPlay(*ui, byTarget); });
}

} // namespace
} // namespace vyra::test
