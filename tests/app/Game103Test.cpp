// Rock, paper, scissors: the art that carries the rules, who beats whom, which touch picks
// which item for which side, a round's timing from the first pick to the next round, the
// targets under a handicap and the computer's answer at each level.
// The game runs on the real runtime with its real art, under a bare interface (scores and
// targets only) and a mode link that answers the handicaps.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "Games/Game103/Game103.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game103::Game103;
using game103::kNoItem;
using game103::kNone;
using game103::roundWinner;

class Game103Test : public GameFixture<Handicaps, Game103> {
protected:
    /// A game on the stage with its field built, before its start; level 0 is two people.
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vPlayers[0]); });
        ASSERT_TRUE(game->vPlayers[0]) << "the art was never converted";
    }
    /// The start as the base runs it: the game's own start hook opens the first round.
    void start() { startPlay(); }
    void tap(double x, double y) { hooks().onEventDown(MyTouch(x, y, 1)); }
    int choice(int side) const { return game->vPlayers[size_t(side)]->vChoice; }
    double bar() const { return game->vTimer->scaleX(); }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game103Test, TheItemsArtBeatsInTheOrderTheRulesSayAndTheBarIsCentred)
{
    // What the drawings show, in the rules everyone knows.
    const std::map<std::string, std::string> beats = {{"paper", "rock"}, {"scissors", "paper"}, {"rock", "scissors"}};
    auto items = runtime->library().create("G103_Items");
    ASSERT_TRUE(items);
    ASSERT_EQ(items->totalFrames(), 3);
    std::string shown[3];
    for (int k = 0; k < 3; ++k) {
        items->gotoAndStop(k + 1);
        shown[k] = items->currentFrameLabel();
        ASSERT_TRUE(beats.count(shown[k])) << "frame " << k + 1 << " shows no item";
    }
    for (int k = 0; k < 3; ++k) {
        const int next = (k + 1) % 3;
        EXPECT_EQ(beats.at(shown[next]), shown[k]) << shown[next] << " must beat " << shown[k];
        // The code agrees with the drawings either way round.
        EXPECT_EQ(roundWinner(next, k), 0);
        EXPECT_EQ(roundWinner(k, next), 1);
        EXPECT_EQ(roundWinner(k, k), -1);
        EXPECT_EQ(roundWinner(k, kNoItem), 0);
        EXPECT_EQ(roundWinner(kNoItem, k), 1);
    }
    EXPECT_EQ(roundWinner(kNoItem, kNoItem), -1);

    auto timer = runtime->library().create("G103_Timer");
    ASSERT_TRUE(timer);
    const Rect r = timer->getBounds(timer.get());
    EXPECT_GT(r.w, 0);
    EXPECT_NEAR(r.left(), -r.right(), 0.5);
    EXPECT_NEAR(r.top(), -r.bottom(), 0.5);
    // The full bar (scale 2 across, at the centre) ends clear of the puppets beside it: side
    // 1's at x 122 and side 0's at x 488 reach about 68 units to each side at its height.
    constexpr double kPuppetReach = 68;
    const double halfFull = Game103::kTimerFull * r.w / 2;
    EXPECT_LT(Game103::kCenter.x + halfFull, 0.8 * Game103::kWidth - kPuppetReach);
    EXPECT_GT(Game103::kCenter.x - halfFull, 0.2 * Game103::kWidth + kPuppetReach);
}

TEST_F(Game103Test, ATouchPicksTheItemUnderTheFingerInItsSidesStripOnceARound)
{
    struct Case {
        double x, y;
        int side, item; // side -1: nobody's
    };
    const Case cases[] = {
        {10, 900, 0, 0},   {203, 576, 0, 0},  {204, 700, 0, 1}, {406, 816, 0, 1}, {407, 816, 0, 2},
        {600, 959, 0, 2},  {488, 144, 1, 0},  {305, 144, 1, 1}, {122, 144, 1, 2}, {305, 384, 1, 1},
        {305, 385, -1, 0}, {305, 575, -1, 0}, {10, 480, -1, 0},
    };
    for (const auto& c : cases) {
        makeGame();
        start();
        tap(c.x, c.y);
        for (int side = 0; side < 2; ++side)
            EXPECT_EQ(choice(side), side == c.side ? c.item : kNone) << c.x << "," << c.y << " side " << side;
        // A second tap of the same side in this round changes nothing.
        if (c.side >= 0) {
            const double otherX = c.x < 305 ? 500 : 100;
            tap(otherX, c.side == 0 ? 900 : 60);
            EXPECT_EQ(choice(c.side), c.item);
        }
    }
    // The item's picture is its art frame, turned for side 1.
    makeGame();
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k < 3; ++k) {
            const auto& item = game->vPlayers[size_t(side)]->vItems[size_t(k)];
            ASSERT_TRUE(item);
            EXPECT_EQ(item->currentFrame(), k + 1);
            EXPECT_DOUBLE_EQ(item->rotation(), side * 180.0);
        }
}

TEST_F(Game103Test, ARoundRunsFromThePicksToTheScoreAndTheNextShorterBar)
{
    makeGame();
    start();
    EXPECT_DOUBLE_EQ(game->vTimerLength, 4.75);
    EXPECT_NEAR(bar(), 2, 0.01);
    tap(305, 816);      // side 0: paper
    seconds(0.2);
    EXPECT_EQ(game->vTimeSpeedCoef, 1) << "the bar speeds up 0.3 s after the tap";
    seconds(0.15);
    EXPECT_EQ(game->vTimeSpeedCoef, 2);
    EXPECT_FALSE(game->vRoundDone);
    tap(122, 144);      // side 1: scissors, which beats paper
    double t = 0;
    for (; !game->vRoundDone && t < 1; t += 1.0 / 60) ticks();
    EXPECT_NEAR(t, 0.3, 0.02) << "the round is decided 0.3 s after the last pick";
    EXPECT_EQ(game->vRoundWin, 1);
    // The loser's items go beneath the winner's.
    EXPECT_EQ(game->vGame->childAt(1).get(), game->vPlayers[0].get());
    seconds(0.95);
    EXPECT_EQ(ui->getScore(1), 0);
    seconds(0.1);
    EXPECT_EQ(ui->getScore(1), 1);
    EXPECT_EQ(ui->getScore(0), 0);
    // Items home at 2 s after the decision, the next round at 3 s with a bar 0.25 s shorter.
    seconds(1.9);
    tap(122, 816);
    EXPECT_EQ(choice(0), 1) << "taps between rounds do nothing";
    EXPECT_EQ(game->vRound, 1);
    for (int i = 0; i < 30 && game->vRound < 2; ++i) ticks();
    EXPECT_EQ(game->vRound, 2);
    EXPECT_DOUBLE_EQ(game->vTimerLength, 4.5);
    EXPECT_EQ(choice(0), kNone);

    // Nobody picks: the bar empties in 4.5 s, both hands are empty, a tie and no point.
    seconds(4.45);
    EXPECT_GT(bar(), 0);
    EXPECT_EQ(choice(0), kNone);
    seconds(0.15);
    EXPECT_EQ(choice(0), kNoItem);
    EXPECT_EQ(choice(1), kNoItem);
    seconds(2);
    EXPECT_EQ(game->vRoundWin, -1);
    EXPECT_EQ(ui->getScore(0), 0);
    EXPECT_EQ(ui->getScore(1), 1);

    // From the twelfth round on every bar lasts 2 s.
    for (int n = 3; n <= 14; ++n) {
        game->startRound();
        EXPECT_DOUBLE_EQ(game->vTimerLength, std::max(2.0, 5 - 0.25 * n)) << n;
    }
}

TEST_F(Game103Test, AHandicapLowersTheSidesOwnTargetAndItsLastPointEndsTheGame)
{
    for (auto [h0, h1] : {std::pair{0, 0}, std::pair{1, 0}, std::pair{2, 0}, std::pair{0, 2}}) {
        link->h0 = h0;
        link->h1 = h1;
        makeGame();
        EXPECT_EQ(ui->getScoreMax(0), 5 - h0);
        EXPECT_EQ(ui->getScoreMax(1), 5 - h1);
    }
    link->h0 = 2;
    link->h1 = 0;
    makeGame();
    start();
    for (int point = 1; point <= 3; ++point) {
        tap(122, 816); // rock against an empty hand
        for (int i = 0; i < 600 && ui->getScore(0) < point; ++i) ticks();
        ASSERT_EQ(ui->getScore(0), point);
        if (point < 3) {
            for (int i = 0; i < 300 && choice(0) != kNone; ++i) ticks();
        }
    }
    ticks(2);
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(game->endResult()->winner, 0);
    // No further round starts, whatever time passes.
    const int rounds = game->vRound;
    seconds(5);
    EXPECT_EQ(game->vRound, rounds);
}

TEST_F(Game103Test, TheComputerAnswersThePickWithTheItemThatBeatsItWithinItsLevelsReaction)
{
    // Level: the longest reaction after the human's pick (its wait and the tap included).
    for (auto [level, slowest] : {std::pair{1, 2.5 + 0.6}, std::pair{2, 0.9 + 0.6}, std::pair{3, 0.6 + 0.6}}) {
        kit::Toolz::setSeed(11);
        makeGame(level);
        game->startGame();
        seconds(2); // past the computer's first wait
        int answered = 0;
        for (int round = 0; round < 4 && game->isRunning(); ++round) {
            game->startRound();
            const int pick = round % 3;
            tap(pick == 0 ? 122 : pick == 1 ? 305 : 488, 816);
            double t = 0;
            while (choice(1) == kNone && t < 4) {
                ticks();
                t += 1.0 / 60;
            }
            // A late pick may come first at level 1; otherwise the answer beats the pick.
            if (choice(1) == (pick + 1) % 3) {
                ++answered;
                EXPECT_LE(t, slowest) << "level " << level;
            }
            seconds(3.5);
        }
        EXPECT_GE(answered, level == 1 ? 2 : 3) << "level " << level;
    }
}

TEST_F(Game103Test, AStallNeverChangesARoundsOutcome)
{
    // A tick that comes late runs a few ordinary steps: the picks still meet and are judged.
    for (int ms : {100, 250, 500, 1000}) {
        SCOPED_TRACE(std::to_string(ms) + " ms late");
        makeGame();
        start();
        tap(305, 816); // side 0: paper
        clock->advance(ms);
        runtime->tick();
        tap(122, 144); // side 1: scissors, which beats paper
        ticks(10);
        clock->advance(ms);
        runtime->tick();
        seconds(1.5);
        EXPECT_EQ(game->vRoundWin, 1);
        EXPECT_EQ(ui->getScore(1), 1);
        EXPECT_EQ(ui->getScore(0), 0);

        // Nobody picks and the bar runs out through stalls: both hands empty, a tie.
        for (int i = 0; i < 200 && game->vRound < 2; ++i) ticks();
        ASSERT_EQ(game->vRound, 2);
        for (int i = 0; i < 120 && !game->vRoundDone; ++i) {
            clock->advance(ms);
            runtime->tick();
        }
        ASSERT_TRUE(game->vRoundDone);
        EXPECT_EQ(choice(0), kNoItem);
        EXPECT_EQ(choice(1), kNoItem);
        seconds(1.5);
        EXPECT_EQ(game->vRoundWin, -1);
        EXPECT_EQ(ui->getScore(0), 0);
        EXPECT_EQ(ui->getScore(1), 1);
    }
}

TEST_F(Game103Test, TheGamesOwnStateChangesTheHash)
{
    makeGame();
    start();
    auto& p0 = *game->vPlayers[0];
    expectEachFlipMovesTheHash(*game, {
        {"the bar's run", [&] { game->vMode = 1 - game->vMode; }},
        {"the round count", [&] { ++game->vRound; }},
        {"a decided round", [&] { game->vRoundDone = !game->vRoundDone; }},
        {"the round's winner", [&] { game->vRoundWin = 1 - game->vRoundWin; }},
        {"the round length", [&] { game->vTimerLength += 0.25; }},
        {"the bar's speed", [&] { game->vTimeSpeedCoef = 3 - game->vTimeSpeedCoef; }},
        {"the computer's late pick", [&] { game->iaTimerScale += 0.1; }},
        {"the computer's countdown", [&] { game->iaTimeCounter += 0.5; }},
        {"a side's choice", [&] { p0.vChoice = p0.vChoice == kNone ? 1 : kNone; }},
    });
}

} // namespace
} // namespace vyra::test
