// The hamster race's rules: the colour list, the touch bands, right and wrong presses with the
// handicap, the gap score, the catch by the bite point on the other's body (and by two hamsters
// standing on one portion), the spinning wheel and the computer. The game runs on the real
// runtime with its real art, under a bare interface and a mode link that answers the handicaps.
// The art's bite point and body are held here too: both hamsters share them, and they bite
// exactly when the rules need it.
#include <gtest/gtest.h>

#include <deque>
#include <functional>
#include <memory>

#include "Games/Game202/Game202.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/art/Library.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game202::Game202;

/// A source that gives the listed colours (1 to 3) in order.
std::function<double()> colours(std::deque<int> list)
{
    auto q = std::make_shared<std::deque<int>>(std::move(list));
    return [q] {
        const int c = q->empty() ? 1 : q->front();
        if (!q->empty()) q->pop_front();
        return (c - 1 + 0.5) / 3;
    };
}

class Game202Test : public GameFixture<Handicaps, Game202> {
protected:
    /// A game on the stage with its field built, before its start; level 0 is two people.
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vHamsters[0]); });
        ASSERT_TRUE(game->vHamsters[0]) << "the art was never converted";
    }
    void start() { startPlay(); }
    /// The colour of a side's target portion, and a colour that is not it.
    int right(int side) const { return game->colorOf(game->target(side)); }
    int wrong(int side) const { return right(side) % 3 + 1; }
    void press(int side, int colour) { game->onClickButton(side * 3 + colour); }
    /// Lets the turns end.
    void settle() { seconds(0.4); }
    /// Both hamsters still on these portions, turned to them, on one frame of their art.
    void stand(int p0, int p1, int frame = 1)
    {
        game->vPos[0] = p0;
        game->vPos[1] = p1;
        game->vHamsters[0]->setRotation(p0 * Game202::kPortionAngle);
        game->vHamsters[1]->setRotation(p1 * Game202::kPortionAngle);
        game->vHamsters[0]->gotoAndStop(frame);
        game->vHamsters[1]->gotoAndStop(frame);
    }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game202Test, TheColourListNeverRepeatsAColourThreeTimesInARowAroundTheWheel)
{
    // A third equal colour is drawn again, once the run holds two.
    // (The last portion meets portions 0 and 1 of the same colour: it is drawn anew.)
    auto list = Game202::getColorList(colours({1, 1, 1, 1, 2, 2, 2, 3, 3, 3, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 1, 2, 1, 3}));
    EXPECT_EQ(list, (Game202::ColorList{1, 1, 2, 2, 3, 3, 1, 2, 3, 1, 2, 3, 1, 2, 3, 3}));
    // Portion 15 matches 0 and 1 only: drawn anew, against its old colour only.
    list = Game202::getColorList(colours({2, 2, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 2, 1, 2, 3}));
    EXPECT_EQ(list, (Game202::ColorList{2, 2, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3, 1, 3}));

    for (int seed = 1; seed <= 200; ++seed) {
        kit::Toolz::setSeed(seed);
        const auto l = Game202::getColorList(kit::Toolz::random);
        for (int i = 0; i < 16; ++i) {
            ASSERT_GE(l[size_t(i)], 1);
            ASSERT_LE(l[size_t(i)], 3);
            // Portion 15, drawn anew against its old colour only, may repeat 13 and 14.
            if (i >= 2 && i < 15) {
                ASSERT_FALSE(l[size_t(i)] == l[size_t(i - 1)] && l[size_t(i)] == l[size_t(i - 2)]) << seed;
            }
        }
        const bool wrapRun = (l[15] == l[0] && l[0] == l[1]) || (l[14] == l[15] && l[15] == l[0]);
        ASSERT_FALSE(wrapRun) << "seed " << seed;
    }
}

TEST_F(Game202Test, EachEdgeBandHoldsItsSidesThreeColoursAndTheMiddleNothing)
{
    struct Case {
        double x, y;
        int button;
    };
    const Case cases[] = {
        {100, 900, 1}, {201, 761, 1}, {202, 900, 2}, {402, 900, 2}, {403, 900, 3}, {600, 959, 3},
        {100, 10, 6},  {305, 199, 5}, {500, 100, 4}, {305, 200, 0}, {305, 760, 0}, {305, 480, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(Game202::buttonAt(c.x, c.y), c.button) << c.x << "," << c.y;

    // The art agrees: each button's colour shows in the third that presses it.
    makeGame();
    for (int side = 0; side < 2; ++side)
        for (int colour = 1; colour <= 3; ++colour) {
            auto row = game->vBCGame->part(side == 0 ? "mcBoutons1" : "mcBoutons2");
            auto bt = row->part("mcBT" + std::to_string(colour));
            const Vec2 p = game->vGame->globalToLocal(bt->localToGlobal({0, 0}));
            EXPECT_EQ(Game202::buttonAt(p.x, p.y), side * 3 + colour) << "side " << side << " colour " << colour;
        }
}

TEST_F(Game202Test, ARightPressRunsOnAndTheGapScoresOnlyOnceBothHamstersStandStill)
{
    makeGame();
    start();
    EXPECT_EQ(ui->getScore(0), 8);
    EXPECT_EQ(game->target(0), 3);
    EXPECT_EQ(game->vPortionsTab[3]->part("mcPortion")->currentFrame(), game->colorOf(3) + 3);

    press(0, right(0));
    EXPECT_EQ(game->vPos[0], 3);
    EXPECT_TRUE(game->vMoving[0]);
    EXPECT_DOUBLE_EQ(game->vAngle[0], 67.5);
    ticks();
    EXPECT_EQ(ui->getScore(0), 8) << "the score moved during the turn";
    // A second right press cuts the turn and turns on from where the hamster is.
    press(0, right(0));
    EXPECT_EQ(game->vPos[0], 2);
    EXPECT_DOUBLE_EQ(game->vAngle[0], 45);
    EXPECT_EQ(game->vPortionsTab[3]->part("mcPortion")->currentFrame(), game->colorOf(3));
    EXPECT_EQ(game->vPortionsTab[1]->part("mcPortion")->currentFrame(), game->colorOf(1) + 3);
    settle();
    EXPECT_FALSE(game->vMoving[0]);
    EXPECT_NEAR(game->vHamsters[0]->rotation(), 45, 1e-6);
    EXPECT_EQ(ui->getScore(0), 10);
    EXPECT_EQ(ui->getScore(1), 6);

    // Side 1 runs too; its gap is counted the other way round.
    press(1, right(1));
    settle();
    EXPECT_EQ(game->vPos[1], 11);
    EXPECT_EQ(ui->getScore(0), 9);
    EXPECT_EQ(ui->getScore(1), 7);
}

TEST_F(Game202Test, AWrongPressLocksTheSideForLessTimeWithAHandicapAndLockedPressesDoNothing)
{
    struct Case {
        int h0;
        double lock;
    };
    for (const Case& c : {Case{0, 1.0}, Case{1, 0.75}, Case{2, 0.5}}) {
        link->h0 = c.h0;
        makeGame();
        start();
        EXPECT_EQ(game->target(0), 3 - c.h0);
        press(0, wrong(0));
        EXPECT_TRUE(game->vLocked[0]);
        EXPECT_EQ(game->vBCGame->part("mcBoutons1")->part("mcBT2")->currentFrame(), 10) << "not shown inactive";
        press(0, right(0));
        EXPECT_EQ(game->vPos[0], 4) << "a locked side moved";
        seconds(c.lock - 0.05);
        EXPECT_TRUE(game->vLocked[0]) << "handicap " << c.h0;
        seconds(0.1);
        EXPECT_FALSE(game->vLocked[0]) << "handicap " << c.h0;
        EXPECT_EQ(game->vBCGame->part("mcBoutons1")->part("mcBT2")->currentFrame(), 1);
        // With the handicap a right press runs 1 + h portions.
        press(0, right(0));
        EXPECT_EQ(game->vPos[0], 3 - c.h0);
        EXPECT_EQ(game->target(0), Game202::wrap(2 - 2 * c.h0));
    }
}

TEST_F(Game202Test, TheLapCounterCountsEverySide0PressOnItsFirstPortion)
{
    makeGame();
    start();
    game->vPos[0] = 5; // its target is portion 4
    press(0, wrong(0));
    press(0, right(0)); // locked: counted all the same
    press(1, right(1)); // side 1 never counts
    EXPECT_EQ(game->vNBTurns, 2);
    EXPECT_EQ(game->vPos[0], 5);
}

TEST_F(Game202Test, BothHamstersShareTheirBitePointAndBodyFrameByFrame)
{
    makeGame();
    auto a = Global::vImages.at("perso1");
    auto b = Global::vImages.at("perso2");
    auto node = [](const kit::mcToBitmapAS3& conv, const std::string& name) {
        for (auto& n : conv.vPuppetObject->vPuppetList)
            if (n->vName == name) return n;
        return kit::puppetObjectPtr{};
    };
    for (const char* name : {"mcHit", "mcBody"}) {
        auto na = node(*a, name);
        auto nb = node(*b, name);
        ASSERT_TRUE(na && nb) << name;
        ASSERT_EQ(na->vMatrixTab.size(), nb->vMatrixTab.size());
        for (size_t f = 0; f < na->vMatrixTab.size(); ++f) {
            ASSERT_TRUE(na->vMatrixTab[f] && nb->vMatrixTab[f]) << name << " missing on frame " << f + 1;
            const Matrix& ma = *na->vMatrixTab[f];
            const Matrix& mb = *nb->vMatrixTab[f];
            for (auto [x, y] : {std::pair{ma.a, mb.a}, {ma.b, mb.b}, {ma.c, mb.c}, {ma.d, mb.d}, {ma.tx, mb.tx}, {ma.ty, mb.ty}})
                ASSERT_DOUBLE_EQ(x, y) << name << " frame " << f + 1;
            ASSERT_DOUBLE_EQ(na->vAlphaTab[f], nb->vAlphaTab[f]);
        }
        // The drawn pixels, picture by picture: the same where they are opaque or clear.
        const auto& ca = *a->vBitmapAS3Tab[size_t(na->vBitmapIndex)];
        const auto& cb = *b->vBitmapAS3Tab[size_t(nb->vBitmapIndex)];
        ASSERT_EQ(ca.vNBFrames, cb.vNBFrames);
        for (int f = 0; f < ca.vNBFrames; ++f) {
            const auto& pa = *ca.vBDTab[size_t(ca.vOrderTab[size_t(f)])];
            const auto& pb = *cb.vBDTab[size_t(cb.vOrderTab[size_t(f)])];
            ASSERT_DOUBLE_EQ(pa.vX, pb.vX);
            ASSERT_DOUBLE_EQ(pa.vY, pb.vY);
            ASSERT_EQ(pa.vBD->width(), pb.vBD->width());
            ASSERT_EQ(pa.vBD->height(), pb.vBD->height());
            int differ = 0;
            for (int y = 0; y < pa.vBD->height(); ++y)
                for (int x = 0; x < pa.vBD->width(); ++x) {
                    const bool sa = (pa.vBD->premultipliedAt(x, y) >> 24) != 0;
                    const bool sb = (pb.vBD->premultipliedAt(x, y) >> 24) != 0;
                    differ += sa != sb;
                }
            EXPECT_EQ(differ, 0) << name << " frame " << f + 1;
        }
    }
}

TEST_F(Game202Test, TheBiteReachesTheOtherHamsterOnlyOnTheWayBetweenTwoPortions)
{
    makeGame();
    // Over the whole of the waiting loop, where hamsters stand still.
    for (int frame = 1; frame <= 40; frame += 3) {
        for (int chaser = 0; chaser < 2; ++chaser) {
            const int prey = 1 - chaser;
            auto place = [&](double chaserPortion, int preyPortion) {
                const int c = int(chaserPortion);
                stand(chaser == 0 ? c : preyPortion, chaser == 0 ? preyPortion : c, frame);
                game->hamsterClip(chaser)->setRotation(chaserPortion * Game202::kPortionAngle);
            };
            place(5, 4); // one portion behind
            EXPECT_FALSE(game->bites(chaser)) << "one behind, frame " << frame << ", chaser " << chaser;
            EXPECT_FALSE(game->bites(prey));
            place(4, 4); // on the same portion: the rules decide
            EXPECT_FALSE(game->bites(chaser)) << "same portion, frame " << frame;
            EXPECT_FALSE(game->bites(prey));
            place(4.5, 4); // on the way
            EXPECT_TRUE(game->bites(chaser)) << "half way, frame " << frame << ", chaser " << chaser;
            EXPECT_FALSE(game->bites(prey));
        }
    }
}

TEST_F(Game202Test, ACatchGivesTheCatcherEverythingAndTheGapDoesNotUndoIt)
{
    for (int chaser = 0; chaser < 2; ++chaser) {
        makeGame();
        start();
        // The chaser stands one portion behind, then runs onto the other's portion.
        if (chaser == 0)
            stand(9, 8);
        else
            stand(3, 4);
        game->vAngle[0] = game->vHamsters[0]->rotation();
        game->vAngle[1] = game->vHamsters[1]->rotation();
        game->vLastArrival = -1;
        ticks();
        ASSERT_FALSE(ui->vScoreMaxReached);
        press(chaser, right(chaser));
        for (int i = 0; i < 30 && !ui->vScoreMaxReached; ++i) ticks();
        ASSERT_TRUE(ui->vScoreMaxReached) << "chaser " << chaser;
        EXPECT_EQ(ui->getScore(chaser), 16);
        EXPECT_EQ(ui->getScore(1 - chaser), 0);
        EXPECT_TRUE(ui->vScoreMaxReached);
        EXPECT_EQ(game->vSWheel->childAt(game->vSWheel->numChildren() - 1).get(), game->hamsterClip(chaser).get());
        EXPECT_DOUBLE_EQ(game->hamsterClip(1 - chaser)->rotation(), game->hamsterClip(chaser)->rotation());
        // Presses after the catch are ignored.
        const int p = chaser == 0 ? game->vPos[1] : game->vPos[0];
        press(1 - chaser, right(1 - chaser));
        EXPECT_EQ(chaser == 0 ? game->vPos[1] : game->vPos[0], p);
    }
}

TEST_F(Game202Test, OnOnePortionWithoutABiteTheHamsterThatArrivedLastHasCaught)
{
    for (int last = 0; last < 2; ++last) {
        makeGame();
        start();
        stand(6, 6);
        game->vLastArrival = last;
        hooks().onFrame(1.0 / 60);
        ASSERT_TRUE(ui->vScoreMaxReached) << "last " << last;
        // Not the gap's 0:16 of two hamsters on one portion: the catch's score stands.
        EXPECT_EQ(ui->getScore(last), 16);
        EXPECT_EQ(ui->getScore(1 - last), 0);
    }
    // While a hamster is still turning onto the portion, nothing is decided yet.
    makeGame();
    start();
    stand(6, 6);
    game->vLastArrival = 0;
    game->vMoving[0] = true;
    hooks().onFrame(1.0 / 60);
    EXPECT_FALSE(ui->vScoreMaxReached);
}

TEST_F(Game202Test, AfterHalfTheTimeTheWheelTurnsFasterAndFasterAndTheButtonsStay)
{
    makeGame();
    start();
    seconds(29.9);
    EXPECT_DOUBLE_EQ(game->vWheelRotation, 0);
    EXPECT_DOUBLE_EQ(game->vSWheel->rotation(), 0);
    const Vec2 before = game->vBCGame->part("mcBoutons1")->part("mcBT1")->localToGlobal({0, 0});
    seconds(1);
    const double early = game->vWheelRotation;
    EXPECT_GT(early, 0);
    seconds(1);
    EXPECT_GT(game->vWheelRotation - early, early) << "the wheel did not speed up";
    const Vec2 after = game->vBCGame->part("mcBoutons1")->part("mcBT1")->localToGlobal({0, 0});
    EXPECT_DOUBLE_EQ(before.x, after.x);
    EXPECT_DOUBLE_EQ(before.y, after.y);
}

TEST_F(Game202Test, AMinuteWithoutPressesIsADraw)
{
    makeGame();
    start();
    seconds(61);
    EXPECT_TRUE(game->isGameOver());
    ASSERT_TRUE(game->endResult());
    EXPECT_EQ(game->endResult()->winner, -1);
    EXPECT_EQ(game->endResult()->score0, 8);
}

TEST_F(Game202Test, TheComputerRunsOnItsOwnButtonsAtTheLevelsPaceAndNeverErrsAtLevel3)
{
    // The seconds between two steps of the computer's hamster, on a fixed seed: a tap and the
    // level's wait, times its speed (level 1: 0.4 to 1.15 s, 2: 0.375 to 0.75 s, 3: 0.2 to
    // 0.55 s), and a lock of a second after a wrong colour.
    struct Band {
        double least, most;
    };
    const Band bands[] = {{0, 0}, {0.4, 2.2}, {0.37, 1.8}, {0.2, 0.6}};
    double pace[4] = {0, 0, 0, 0};
    for (int level = 1; level <= 3; ++level) {
        kit::Toolz::setSeed(202);
        makeGame(level);
        start();
        int lastPos = game->vPos[1];
        int moves = 0;
        bool erred = false;
        int ticksRun = 0;
        for (; ticksRun < 60 * 20 && moves < 6 && !ui->vScoreMaxReached; ++ticksRun) {
            ticks();
            erred = erred || game->vIALastError;
            if (game->vPos[1] != lastPos) {
                ++moves;
                lastPos = game->vPos[1];
            }
        }
        ASSERT_EQ(moves, 6) << "level " << level;
        pace[level] = ticksRun / 60.0 / moves;
        EXPECT_GE(pace[level], bands[level].least) << "level " << level;
        EXPECT_LE(pace[level], bands[level].most) << "level " << level;
        EXPECT_EQ(game->vPos[0], 4) << "the computer moved the human's hamster";
        if (level == 3) {
            EXPECT_FALSE(erred) << "level 3 chose a random colour";
            EXPECT_FALSE(game->vLocked[1]);
        }
    }
    EXPECT_GT(pace[1], pace[3]);
}

TEST_F(Game202Test, TheReplayHashFollowsEachHiddenFieldOfTheRules)
{
    makeGame();
    start();
    auto& g = *game;
    expectEachFlipMovesTheHash(g, {
        {"position 0", [&] { g.vPos[0] += 1; }},
        {"position 1", [&] { g.vPos[1] += 1; }},
        {"angle 0", [&] { g.vAngle[0] += 1; }},
        {"angle 1", [&] { g.vAngle[1] += 1; }},
        {"colours", [&] { g.vColorList1[3] = g.vColorList1[3] % Game202::kColors + 1; }},
        {"lock 0", [&] { g.vLocked[0] = !g.vLocked[0]; }},
        {"lock 1", [&] { g.vLocked[1] = !g.vLocked[1]; }},
        {"moving 0", [&] { g.vMoving[0] = !g.vMoving[0]; }},
        {"moving 1", [&] { g.vMoving[1] = !g.vMoving[1]; }},
        {"laps", [&] { g.vNBTurns += 1; }},
        {"computer's last error", [&] { g.vIALastError = !g.vIALastError; }},
        {"wheel", [&] { g.vWheelRotation += 1; }},
        {"last arrival", [&] { g.vLastArrival = 1 - g.vLastArrival; }},
    });
}

} // namespace
} // namespace vyra::test
