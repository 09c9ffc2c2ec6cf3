// Nails and hammers: the art's rules (the plank's width and nail count, the heads clear of the
// plank over the nail's travel, the hammer's head on the centre line at the strike), the
// strike's reach and perfect reach under each handicap, the nail's steps and its lock after a
// perfect hit, the score's truncation and the all-across end, the plank's sweep and speed,
// which half a touch swings, the dropped taps of a busy hammer, the strike that lands after
// the end, the computer at each level and the replay hash.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Games/Common/Angles.hpp"
#include "Games/Game121/Game121.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game121::Game121;
using game121::Hammer;
using game121::Nail;

class Game121Test : public GameFixture<Handicaps, Game121> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vHammer[1]); });
        ASSERT_TRUE(game->vHammer[1]) << "the art was never converted";
    }
    /// Play starts and the hammers are raised and ready.
    void start()
    {
        startPlay();
        playFor(*ui, 34);
        ASSERT_EQ(game->vHammer[0]->vMode, Hammer::kReady);
        ASSERT_EQ(game->vHammer[1]->vMode, Hammer::kReady);
    }
    void tap(double y, int id = 1) { hooks().onEventDown(MyTouch(Game121::kStrikeX, y, id)); }
    /// The plank laid so that nail k stands d units right of the centre line.
    void lay(size_t k, double d) { game->vWood->setX(Game121::kStrikeX + d - game->vNail[k]->vPos); }
    Nail& nail(size_t k) { return *game->vNail[k]; }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game121Test, ThePlankIsDrawnTowardPlusXAndItsWidthSetsOneNailEveryHundredUnits)
{
    makeGame();
    auto wood = std::dynamic_pointer_cast<kit::bitmapClip>(game->vWood->childAt(game->vWood->numChildren() - 1));
    ASSERT_TRUE(wood);
    const Rect box = wood->getBounds(wood.get());
    EXPECT_NEAR(box.x, 0, 1) << "the plank starts at its origin";
    EXPECT_GT(box.w, 100) << "the plank holds at least one nail";
    EXPECT_DOUBLE_EQ(game->woodWidth(), box.w);
    const int n = Game121::nailCount(box.w);
    ASSERT_EQ(int(game->vNail.size()), n);
    EXPECT_EQ(n, int((box.w - 2 * Game121::kNailFirst) / Game121::kNailGap) + (std::fmod(box.w, 100) > 0 ? 1 : 0));
    for (int k = 0; k < n; ++k) {
        EXPECT_EQ(nail(size_t(k)).vPos, 50 + 100 * k);
        EXPECT_EQ(game->vWood->childIndex(nail(size_t(k)).vGraf.get()) < game->vWood->childIndex(wood.get()), true)
            << "nail " << k << " lies under the wood";
    }
    EXPECT_EQ(Game121::nailCount(1200), 11);
    EXPECT_EQ(Game121::nailCount(1201), 12);
    EXPECT_EQ(Game121::nailCount(101), 1);
    // The plank starts centred.
    EXPECT_DOUBLE_EQ(game->woodX(), (610 - box.w) / 2);
    EXPECT_EQ(game->vWood->y(), 480);
    EXPECT_EQ(ui->getScore(0), 50);
    EXPECT_EQ(ui->getScore(1), 50);
}

TEST_F(Game121Test, EachHeadClearsThePlankOverTheNailsWholeTravel)
{
    makeGame();
    const Rect plank = game->vWood->childAt(game->vWood->numChildren() - 1)->getBounds(game->vWood.get());
    Nail& n = nail(0);
    auto head0 = n.vGraf->part("mcHead0");
    auto head1 = n.vGraf->part("mcHead1");
    ASSERT_TRUE(head0 && head1) << "the nail converts part by part";
    for (int dir = -2; dir <= 2; ++dir) {
        n.vGraf->setY(Nail::kStep * dir);
        const Rect h0 = head0->getBounds(game->vWood.get());
        const Rect h1 = head1->getBounds(game->vWood.get());
        EXPECT_GT(h0.top(), plank.bottom()) << "side 0's head at " << dir;
        EXPECT_LT(h1.bottom(), plank.top()) << "side 1's head at " << dir;
        EXPECT_GT(h0.w, 30) << "a head is wider than the shaft";
    }
    EXPECT_EQ(Nail::kStep * Nail::kMaxDir, 50);
}

TEST_F(Game121Test, TheHammersHeadLiesOnTheCentreLineAtTheStrike)
{
    auto hammer = runtime->library().create("G121_Hammer");
    ASSERT_TRUE(hammer);
    auto head = hammer->child("mcHead");
    ASSERT_TRUE(head);
    const Rect box = head->getBounds(hammer.get());
    const Vec2 c{box.x + box.w / 2, box.y + box.h / 2};
    // In the side's container the pivot is at (305, 220) from the field's centre: (610, 700).
    const double a = Hammer::kStrikeRotation / kDegrees;
    const double x = 305 + Hammer::kPivotX + c.x * std::cos(a) - c.y * std::sin(a);
    EXPECT_NEAR(x, Game121::kStrikeX, 1.5);
    // Raised, the head stays on the field and well off the plank.
    const double r = Hammer::kRaisedRotation / kDegrees;
    const double raisedY = 480 + Hammer::kPivotY + c.x * std::sin(r) + c.y * std::cos(r);
    EXPECT_GT(raisedY, 600);
    EXPECT_LT(raisedY, 960);
}

TEST_F(Game121Test, AStrikeHitsWithinItsReachAndIsPerfectWithinItsPerfectReachUnderEachHandicap)
{
    struct Case {
        int side, h;
        double d;
        int dir;      // the nail's state after the strike, from 0
        bool perfect; // counted for side 0's achievement
    };
    const Case cases[] = {
        {0, 0, 0, -2, true},     {0, 0, 4.9, -2, true},  {0, 0, -4.9, -2, true}, {0, 0, 5, -1, false},
        {0, 0, -29.9, -1, false}, {0, 0, 30, 0, false},  {0, 0, -30, 0, false},
        {0, 1, 6.9, -2, true},   {0, 1, 7, -1, false},   {0, 1, 34.9, -1, false}, {0, 1, 35, 0, false},
        {0, 2, 8.9, -2, true},   {0, 2, 9, -1, false},   {0, 2, 39.9, -1, false}, {0, 2, 40, 0, false},
        {1, 0, 0, 2, false},     {1, 0, 5, 1, false},    {1, 0, 30, 0, false},
        {1, 2, 8.9, 2, false},   {1, 2, 39.9, 1, false}, {1, 2, 40, 0, false},
    };
    for (const Case& c : cases) {
        link->h0 = c.side == 0 ? c.h : 0;
        link->h1 = c.side == 1 ? c.h : 0;
        makeGame();
        start();
        lay(5, c.d);
        game->hitNail(c.side);
        const std::string what = "side " + std::to_string(c.side) + " h " + std::to_string(c.h) + " at " + std::to_string(c.d);
        EXPECT_EQ(nail(5).vDir, c.dir) << what;
        EXPECT_EQ(game->nbPerfect, c.perfect ? 1 : 0) << what;
        EXPECT_EQ(game->vMisses[size_t(c.side)], c.dir == 0 ? 1 : 0) << what;
        for (size_t k = 0; k < game->vNail.size(); ++k)
            if (k != 5) {
                EXPECT_EQ(nail(k).vDir, 0) << what << ": nail " << k;
            }
    }
}

TEST_F(Game121Test, AnOrdinaryHitStepsWithinTheEndsAndAPerfectOneLocksTheNailForHalfASecond)
{
    makeGame();
    start();
    Nail& n = nail(3);
    // Side 0 steps the nail to its far end and no further.
    for (int dir : {-1, -2, -2}) {
        EXPECT_TRUE(n.isHit(0, false));
        EXPECT_EQ(n.vDir, dir);
        EXPECT_DOUBLE_EQ(n.vGraf->y(), 25.0 * dir);
    }
    // Side 1's perfect hit sends it from -2 to 2 at once, then it refuses both sides.
    EXPECT_TRUE(n.isHit(1, true));
    EXPECT_EQ(n.vDir, 2);
    playFor(*ui, 480);
    EXPECT_FALSE(n.isHit(0, false));
    EXPECT_FALSE(n.isHit(0, true));
    EXPECT_FALSE(n.isHit(1, false));
    EXPECT_EQ(n.vDir, 2);
    playFor(*ui, 34);
    EXPECT_TRUE(n.isHit(0, false));
    EXPECT_EQ(n.vDir, 1);

    // A refused perfect strike counts for the achievement but is treated as ordinary.
    lay(3, 0);
    game->hitNail(0);
    EXPECT_EQ(n.vDir, -2);
    EXPECT_EQ(game->nbPerfect, 1);
    game->hitNail(1);
    EXPECT_EQ(n.vDir, -2) << "locked";
    game->hitNail(0);
    EXPECT_EQ(game->nbPerfect, 2);
    EXPECT_EQ(n.vDir, -2);
}

TEST_F(Game121Test, SideZerosShareIsTruncatedAndEveryNailAcrossEndsTheGameOnTheNextFrame)
{
    makeGame();
    start();
    const int n = int(game->vNail.size());
    ASSERT_EQ(n, 12) << "the cases below are worked out for twelve nails";
    struct Case {
        int sum;
        int s0, s1;
    };
    for (const Case& c : {Case{-1, 52, 48}, Case{1, 47, 53}, Case{-5, 60, 40}, Case{7, 35, 65}, Case{-23, 97, 3}}) {
        for (auto& nail : game->vNail) nail->vDir = 0;
        int rest = c.sum;
        for (auto& nail : game->vNail) {
            const int step = std::clamp(rest, -2, 2);
            nail->vDir = step;
            rest -= step;
        }
        game->refreshScore();
        EXPECT_EQ(ui->getScore(0), c.s0) << "sum " << c.sum;
        EXPECT_EQ(ui->getScore(1), c.s1) << "sum " << c.sum;
    }
    for (auto& nail : game->vNail) nail->vDir = -2;
    game->refreshScore();
    EXPECT_EQ(ui->getScore(0), 100);
    EXPECT_EQ(ui->getScore(1), 0);
    EXPECT_FALSE(game->isGameOver());
    playFor(*ui, 17);
    ASSERT_TRUE(game->isGameOver());
    EXPECT_EQ(game->endResult()->winner, 0);
}

TEST_F(Game121Test, ThePlankTurnsWhenAnEndPassesTheCentreLineAndSpeedsUpToItsTop)
{
    makeGame();
    start();
    const double w = game->woodWidth();
    // Moving right, its left end just past the centre line: it turns back by the overshoot.
    game->vWood->setX(304);
    game->vWoodSpeed = 120;
    game->moveWood(0.05);
    EXPECT_NEAR(game->woodX(), 610 - 310, 1e-9);
    EXPECT_LT(game->vWoodSpeed, 0);
    // Moving left, its right end just past it.
    game->vWood->setX(305 - w + 3);
    game->vWoodSpeed = -200;
    game->moveWood(0.05);
    EXPECT_NEAR(game->woodX(), 2 * (305 - w) - (305 - w - 7), 1e-9);
    EXPECT_GT(game->vWoodSpeed, 0);

    // From the start the speed grows 15 a second to 350 and holds there, sweep after sweep.
    makeGame();
    start();
    seconds(10);
    EXPECT_NEAR(std::abs(game->vWoodSpeed), 100 + 15 * 10.0, 1.5);
    EXPECT_NEAR(game->getWoodSpeedCoef(), 2.5, 0.015);
    seconds(8);
    EXPECT_DOUBLE_EQ(std::abs(game->vWoodSpeed), 350);
    EXPECT_DOUBLE_EQ(game->getWoodSpeedCoef(), 3.5);
    for (int i = 0; i < 600; ++i) {
        playFor(*ui, 17);
        ASSERT_LE(game->woodX(), 305 + 350 / 60.0);
        ASSERT_GE(game->woodX(), 305 - w - 350 / 60.0);
    }
}

TEST_F(Game121Test, ATouchSwingsTheHammerOfItsHalfAndABusyHammerDropsTaps)
{
    makeGame();
    start();
    // No nail within reach while the plank moves 3 units: both strikes miss.
    lay(5, 50);
    tap(481);
    EXPECT_EQ(game->vHammer[0]->vSwings, 1);
    EXPECT_EQ(game->vHammer[1]->vSwings, 0);
    tap(480, 2);
    EXPECT_EQ(game->vHammer[1]->vSwings, 1);
    // Taps during the swing and the return are lost; the strike comes once the swing ends.
    tap(900, 3);
    EXPECT_EQ(game->vMisses[0], 0);
    playFor(*ui, 34);
    EXPECT_EQ(game->vHammer[0]->vMode, Hammer::kBusy);
    tap(900, 4);
    playFor(*ui, 250);
    tap(900, 5);
    EXPECT_EQ(game->vHammer[0]->vSwings, 1);
    EXPECT_EQ(game->vMisses[0], 1) << "one strike for each swing";
    EXPECT_EQ(game->vMisses[1], 1);
    playFor(*ui, 68);
    EXPECT_EQ(game->vHammer[0]->vMode, Hammer::kReady);
    tap(900, 6);
    EXPECT_EQ(game->vHammer[0]->vSwings, 2);
}

TEST_F(Game121Test, AStrikeThatLandsAfterTheEndChangesNothing)
{
    makeGame();
    start();
    // A nail under the hammer; the plank stops at the end.
    lay(4, 0);
    tap(900);
    game->onGameOver();
    ASSERT_TRUE(game->isGameOver());
    ticks(30);
    EXPECT_EQ(game->vHammer[0]->vMode, Hammer::kReady) << "the swing ran to its end";
    EXPECT_EQ(nail(4).vDir, 0);
    EXPECT_EQ(game->vMisses[0], 0);
    EXPECT_EQ(ui->getScore(0), 50);
    EXPECT_EQ(game->endResult()->winner, -1);
}

TEST_F(Game121Test, TheComputerStrikesAtThePaceOfItsLevelAndNeverForANailAlreadyAcross)
{
    // Twenty seconds against an idle human on a fixed seed: the swings and the score it
    // reaches follow the level.
    struct Case {
        int level, swingsLeast, swingsMost, scoreLeast, scoreMost;
    };
    for (const Case& c : {Case{1, 10, 14, 78, 90}, Case{2, 16, 20, 94, 99}, Case{3, 17, 21, 100, 100}}) {
        kit::Toolz::setSeed(5);
        makeGame(c.level);
        start();
        playFor(*ui, 20000);
        EXPECT_GE(game->vHammer[1]->vSwings, c.swingsLeast) << "level " << c.level;
        EXPECT_LE(game->vHammer[1]->vSwings, c.swingsMost) << "level " << c.level;
        EXPECT_GE(ui->getScore(1), c.scoreLeast) << "level " << c.level;
        EXPECT_LE(ui->getScore(1), c.scoreMost) << "level " << c.level;
        EXPECT_EQ(game->vHammer[0]->vSwings, 0);
        EXPECT_EQ(game->isGameOver(), c.level == 3) << "every nail across ends it";
    }
    // With every nail at 2 it never taps.
    kit::Toolz::setSeed(5);
    makeGame(3);
    start();
    for (auto& n : game->vNail) n->vDir = 2;
    const int before = game->vHammer[1]->vSwings;
    playFor(*ui, 5000);
    EXPECT_EQ(game->vHammer[1]->vSwings, before);
}

TEST_F(Game121Test, TheHashFollowsEveryHiddenField)
{
    makeGame(3);
    start();
    auto& g = *game;
    expectEachFlipMovesTheHash(g, {
        {"the plank's speed", [&] { g.vWoodSpeed += 1; }},
        {"perfect hits", [&] { ++g.nbPerfect; }},
        {"misses", [&] { ++g.vMisses[1]; }},
        {"a nail's lock", [&] { g.vNail[2]->vLastPerfect = 1234; }},
        {"a hammer's mode", [&] { g.vHammer[0]->vMode = Hammer::kBusy; }},
        {"a hammer's swings", [&] { ++g.vHammer[1]->vSwings; }},
        // A nail's state moves the hash even where its picture does not show it.
        {"a nail's way", [&] { g.vNail[0]->vDir = 1; }},
    });
}

TEST_F(Game121Test, LateTicksAreOrdinaryStepsOfThePlankAndTheHammers)
{
    // The plank, the nails, the hammers and the computer after ticks 0.2 and 1 s late are as
    // after plain ticks. The bursts are left out: the kit's burst clock keeps its smoothing
    // from one game to the next in a process, so they differ between plays otherwise equal.
    auto play = [this](int lateMs) {
        runtime->setRandom(std::make_unique<SeededRandom>(3));
        kit::Toolz::setSeed(3);
        makeGame(3);
        start();
        lateTicks(120, lateMs);
        StateHash h;
        hooks().addHashState(h);
        h.addTree(*game->vWood);
        for (auto& hammer : game->vHammer) h.addTree(*hammer->vGraf);
        h.add(ui->getScore(0));
        h.add(ui->getScore(1));
        return h.hex();
    };
    const std::string plain = play(0);
    EXPECT_GT(game->vHammer[1]->vSwings, 5);
    for (int ms : {200, 1000}) {
        SCOPED_TRACE(std::to_string(ms) + " ms late");
        EXPECT_EQ(play(ms), plain);
    }
}

} // namespace
} // namespace vyra::test
