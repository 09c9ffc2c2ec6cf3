// The pretzel tray's rules: combo scoring, the middle band, the busy laser, bad pretzels that
// leave after one turn, spawning on free points only, the handicap's targets and the computer
// at each level. The game runs on the real runtime with its real art, under a bare interface
// (scores and targets only) and a mode link that answers the handicaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>

#include "Games/Game101/Game101.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/art/Library.hpp"
#include "support/GameFixture.hpp"

namespace vyra::test {
namespace {

using game101::Bretzel;
using game101::BretzelPtr;
using game101::Game101;

constexpr double kCX = Game101::kCenterX;
constexpr double kCY = Game101::kCenterY;

class Game101Test : public GameFixture<Handicaps, Game101> {
protected:
    /// A game on the stage with its field built, before its start; level 0 is two people.
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vTapis); });
        ASSERT_TRUE(game->vTapis) << "the art was never converted";
    }
    /// The game runs: the countdown is over.
    void start()
    {
        game->startGame();
        ticks();
    }

    /// A pretzel whose centre is now at the field point p.
    BretzelPtr place(unsigned type, Vec2 p)
    {
        const double dx = p.x - kCX;
        const double dy = p.y - kCY;
        game->addBretzel(type, std::atan2(dy, dx) * 180 / std::numbers::pi, std::hypot(dx, dy));
        auto b = game->vBretzels.back();
        b->updatePos(game->vTrayAngle * std::numbers::pi / 180);
        return b;
    }
    bool present(const BretzelPtr& b) const
    {
        for (auto& o : game->vBretzels)
            if (o == b) return true;
        return false;
    }
    void touch(Vec2 p) { hooks().onEventDown(MyTouch(p.x, p.y, 1)); }
    /// Shoots a new pretzel of that type in the side's half and frees the laser again.
    void shoot(int side, unsigned type)
    {
        const Vec2 p{kCX, side == 0 ? kCY + 200 : kCY - 200};
        auto b = place(type, p);
        touch(p);
        ASSERT_FALSE(present(b));
        game->afterLaser(side, nullptr);
    }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game101Test, GoodRunsScoreTheComboUpToTenAndABadPretzelRestartsTheRun)
{
    makeGame();
    int expected = 0;
    for (int n = 1; n <= 12; ++n) {
        shoot(0, n % 2 ? 2 : 3);
        expected += std::min(n, 10);
        EXPECT_EQ(ui->getScore(0), expected) << "good pretzel " << n;
        // Side 0 has had a combo of 3: no achievement for winning with low combos.
        EXPECT_EQ(game->vAchieveLimit, n >= 3);
    }
    EXPECT_EQ(game->vCombo[0], 10);
    shoot(0, Bretzel::TYPE_BAD);
    EXPECT_EQ(game->vCombo[0], 0);
    EXPECT_EQ(ui->getScore(0), expected);
    shoot(0, 2);
    EXPECT_EQ(ui->getScore(0), expected + 1);
    // The other side's run is its own.
    shoot(1, 3);
    EXPECT_EQ(ui->getScore(1), 1);
    EXPECT_EQ(game->vCombo[0], 1);
}

TEST_F(Game101Test, EveryHitOfTheFrameThatReachesATargetCountsWhicheverSideComesFirst)
{
    struct Case {
        const char* what;
        int start0, start1;
        int first; // the side whose touch comes first in the frame
        int score0, score1, winner;
    };
    const Case cases[] = {
        {"both reach 180, side 0 first", 179, 179, 0, 180, 180, -1},
        {"both reach 180, side 1 first", 179, 179, 1, 180, 180, -1},
        {"side 1's point after side 0's last still counts", 179, 170, 0, 180, 171, 0},
        {"side 0's point after side 1's last still counts", 150, 179, 1, 151, 180, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        makeGame();
        start();
        ui->setScore(c.start0, c.start1);
        shoot(c.first, 2);
        shoot(1 - c.first, 2);
        ticks(2);
        ASSERT_TRUE(game->isGameOver());
        EXPECT_EQ(ui->getScore(0), c.score0);
        EXPECT_EQ(ui->getScore(1), c.score1);
        EXPECT_EQ(game->endResult()->winner, c.winner);
        // The scores are frozen from then on.
        shoot(0, 2);
        EXPECT_EQ(ui->getScore(0), c.score0);
    }
}

TEST_F(Game101Test, LateTicksAreOrdinaryStepsOfTheTrayAndItsPretzels)
{
    // A tick 0.2 to 1 s late runs six ordinary steps: the tray turns, and pretzels come and go,
    // as in six plain ticks, with the same draws.
    auto play = [this](int lateMs) {
        runtime->setRandom(std::make_unique<SeededRandom>(3));
        kit::Toolz::setSeed(3);
        makeGame();
        start();
        lateTicks(120, lateMs);
        return game->stateHash();
    };
    const std::string plain = play(0);
    ASSERT_FALSE(game->vBretzels.empty());
    for (int ms : {200, 500, 1000}) {
        SCOPED_TRACE(std::to_string(ms) + " ms late");
        EXPECT_EQ(play(ms), plain);
    }
}

TEST_F(Game101Test, TheSideIsTheHalfTheTouchLandsInAndTheMiddleBandBelongsToNobody)
{
    makeGame();
    struct Case {
        double pretzelDy, touchDy;
        bool hit;
        int side;
    };
    const Case cases[] = {
        {60, 49, false, 0},   // in the band, though on the pretzel
        {-60, -49, false, 1},
        {60, 50, true, 0},    // exactly at the band's edge
        {-60, -50, true, 1},
        {200, 240, false, 0}, // 40 units off the centre is a miss
        {200, 239, true, 0},
    };
    for (const Case& c : cases) {
        auto b = place(2, {kCX, kCY + c.pretzelDy});
        const int before = ui->getScore(c.side);
        touch({kCX, kCY + c.touchDy});
        EXPECT_EQ(present(b), !c.hit) << c.pretzelDy << " touched at " << c.touchDy;
        EXPECT_EQ(ui->getScore(c.side) > before, c.hit);
        game->afterLaser(c.side, nullptr);
        game->vBretzels.clear();
    }
}

TEST_F(Game101Test, ABusyLaserSpendsTheTouchUntilItsShotHasFaded)
{
    makeGame();
    start();
    game->vBretzels.clear();
    const Vec2 first{kCX - 100, kCY + 200};
    const Vec2 second{kCX + 100, kCY + 200};
    place(2, first);
    touch(first);
    ASSERT_TRUE(game->vLaser[0]);
    auto waiting = place(3, second);
    touch(second);
    EXPECT_TRUE(present(waiting));
    EXPECT_EQ(ui->getScore(0), 1);
    // The other side's laser is free meanwhile.
    auto top = place(2, {kCX, kCY - 200});
    touch({kCX, kCY - 200});
    EXPECT_FALSE(present(top));

    for (int i = 0; i < 120 && (game->vLaser[0] || game->vLaser[1]); ++i) ticks();
    ASSERT_FALSE(game->vLaser[0] || game->vLaser[1]) << "the lasers never came back";
    EXPECT_EQ(game->layerLaser->numChildren(), 0u);
    waiting->updatePos(game->vTrayAngle * std::numbers::pi / 180);
    touch({kCX + waiting->x, kCY + waiting->y});
    EXPECT_FALSE(present(waiting));
    EXPECT_EQ(ui->getScore(0), 3);
}

TEST_F(Game101Test, ABadPretzelLeavesAfterOneTurnAndAGoodOneStays)
{
    makeGame();
    auto bad = place(Bretzel::TYPE_BAD, {kCX + 200, kCY});
    auto good = place(2, {kCX - 200, kCY});
    const double dt = 1.0 / 60;
    for (int i = 0; i < 425; ++i) hooks().onFrame(dt); // 7.08 s: not quite a turn
    EXPECT_TRUE(present(bad));
    EXPECT_TRUE(bad->vGraf->parent());
    for (int i = 0; i < 10; ++i) hooks().onFrame(dt);
    EXPECT_FALSE(present(bad));
    EXPECT_FALSE(bad->vGraf->parent());
    for (int i = 0; i < 2000; ++i) hooks().onFrame(dt);
    EXPECT_TRUE(present(good));
    EXPECT_EQ(ui->getScore(0) + ui->getScore(1), 0);
}

TEST_F(Game101Test, PretzelsAppearOnTheHorizontalLineOnlyWhereThereIsRoom)
{
    makeGame();
    // Every fifth test places one pretzel, at the right or left end of a radius in reach.
    for (int round = 0; round < 3; ++round) {
        const size_t before = game->vBretzels.size();
        for (int i = 0; i < 4; ++i) game->checkAddBretzel();
        EXPECT_EQ(game->vBretzels.size(), before);
        game->checkAddBretzel();
        ASSERT_EQ(game->vBretzels.size(), before + 1);
        const auto& b = *game->vBretzels.back();
        EXPECT_NEAR(std::abs(b.y), 0, 1e-9);
        EXPECT_GE(b.vRho, 120);
        EXPECT_LT(b.vRho, 265);
    }
    // Every point of both ends taken: nothing more appears.
    game->vBretzels.clear();
    for (double r = 120; r < 330; r += 50) {
        place(2, {kCX + r, kCY});
        place(2, {kCX - r, kCY});
    }
    const size_t full = game->vBretzels.size();
    for (int i = 0; i < 50; ++i) game->checkAddBretzel();
    EXPECT_EQ(game->vBretzels.size(), full);
}

TEST_F(Game101Test, TheFieldIsOneOpaqueBackgroundWithOnlySmallPicturesAboveIt)
{
    // Drawing cost follows the pictures' area: one opaque picture covers the field, and what
    // lies above it (the tray's marks, the cover, the pretzels) is small, turning or not.
    makeGame();
    const double field = Game101::kWidth * Game101::kHeight;
    struct Cover {
        int opaque = 0;
        double above = 0;
        double largest = 0;
    };
    auto measure = [&] {
        Cover c;
        std::function<void(DisplayObject&)> walk = [&](DisplayObject& o) {
            if (!o.visible()) return;
            if (auto* box = o.asContainer()) {
                for (auto& child : box->childList()) walk(*child);
                return;
            }
            auto* pic = dynamic_cast<Bitmap*>(&o);
            ASSERT_TRUE(pic) << "only pictures in the field";
            const Rect r = o.getBounds(game->vGame.get());
            if (pic->bitmapData() && !pic->bitmapData()->transparent()) {
                ++c.opaque;
                EXPECT_GE(r.w * r.h, 0.99 * field) << "the background covers the field";
                return;
            }
            c.above += r.w * r.h;
            c.largest = std::max(c.largest, r.w * r.h);
        };
        walk(*game->vGame);
        return c;
    };
    const Cover still = measure();
    EXPECT_EQ(still.opaque, 1);
    EXPECT_LT(still.above, 0.12 * field) << "the empty tray is drawn in the background";
    start();
    seconds(3);
    const Cover full = measure();
    EXPECT_EQ(full.opaque, 1);
    EXPECT_LT(full.largest, 0.12 * field) << "no picture above the background as large as the tray";
}

TEST_F(Game101Test, TheHandicapLowersTheSidesOwnTarget)
{
    struct Case {
        int h0, h1, target0, target1;
    };
    for (const Case& c : {Case{0, 0, 180, 180}, Case{0, 1, 180, 170}, Case{2, 0, 160, 180}}) {
        if (game) {
            game->destroy();
            game->removeFromParent();
        }
        link->h0 = c.h0;
        link->h1 = c.h1;
        makeGame();
        EXPECT_EQ(ui->getScoreMax(0), c.target0);
        EXPECT_EQ(ui->getScoreMax(1), c.target1);
    }
    // A shot past the target is clamped to it and ends the game.
    game->vInterface->setScore(159, 0);
    shoot(0, 2);
    shoot(0, 3);
    EXPECT_EQ(ui->getScore(0), 160);
    EXPECT_TRUE(ui->vScoreMaxReached);
}

TEST_F(Game101Test, TheComputerShootsInItsOwnHalfAndPlaysFasterAtHigherLevels)
{
    int scores[4] = {0, 0, 0, 0};
    for (int level = 1; level <= 3; ++level) {
        if (game) {
            game->destroy();
            game->removeFromParent();
        }
        makeGame(level);
        start();
        seconds(25);
        scores[level] = ui->getScore(1);
        EXPECT_GT(scores[level], 0) << "level " << level;
        EXPECT_EQ(ui->getScore(0), 0) << "the computer scored for the human at level " << level;
    }
    EXPECT_LT(scores[1], scores[3]);
}

} // namespace
} // namespace vyra::test
