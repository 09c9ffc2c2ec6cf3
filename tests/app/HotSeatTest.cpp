// The hot seat: steps drawn at the start, the exchanges after a win of the top player, a win of
// the challenger and a draw, cancelled games, who picks the next game, the champion, the quit
// question and one tap starting one game.
#include <gtest/gtest.h>

#include <algorithm>

#include "GameMode/HotSeat/HotSeat.hpp"
#include "ModeFixture.hpp"
#include "Tools/puppets/MyPuppet.hpp"

namespace vyra::test {

namespace {

class HotSeatTest : public ModeFixture<HotSeat> {
protected:
    void startFour()
    {
        players = {person(1, "Ann"), person(2, "Bob"), person(3, "Cid"), person(4, "Dee")};
        start(players);
        ASSERT_TRUE(untilWaiting());
    }
    /// The players from the top step down.
    std::vector<UserPtr> bySteps() const { return mode->vUsers; }
    /// Plays one game to its end: side 0 (the top player, both human) scores s0, side 1 s1.
    void play(double s0, double s1)
    {
        nextGame();
        ASSERT_TRUE(runUntil([this] { return mode->duelRunning(); }, 1));
        gameOver(true, s0, s1);
        ASSERT_TRUE(untilWaiting());
    }
    std::vector<UserPtr> players;
};

} // namespace

TEST_F(HotSeatTest, TargetAndStepsFollowTheNumberOfPlayers)
{
    const int targets[] = {5, 5, 5, 5, 6, 7};
    for (int n = 3; n <= 8; ++n) {
        EXPECT_EQ(HotSeat::targetFor(n), targets[n - 3]) << n << " players";
        EXPECT_EQ(HotSeat::spotPositions(n).size(), size_t(n));
    }
    const auto three = HotSeat::spotPositions(3);
    EXPECT_EQ(three[0], (Vec2{470, 460}));
    EXPECT_EQ(three[2], (Vec2{170, 520}));
    EXPECT_EQ(HotSeat::spotPositions(5)[3], (Vec2{170, 650}));
    EXPECT_EQ(HotSeat::spotPositions(8)[7], (Vec2{545, 770}));

    startFour();
    EXPECT_EQ(mode->vScoreMax, 5);
    auto steps = mode->standings();
    ASSERT_TRUE(steps);
    auto sorted = *steps;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(sorted, (std::vector<int>{0, 1, 2, 3})) << "each player on a step of his own";
    for (size_t i = 0; i < 4; ++i) EXPECT_EQ(mode->vUsers[i]->vOrder, int(i)) << "players listed by step";
    for (auto& u : players) EXPECT_EQ(u->vScore, 0);
    // The top step's puppet cheers, the others wait; each puppet stands on its step.
    for (auto& u : mode->vUsers) {
        ASSERT_TRUE(u->vPuppet);
        EXPECT_EQ(u->vPuppet->x(), mode->vSpotPos[size_t(u->vOrder)].x);
        EXPECT_EQ(u->vPuppet->scaleX(), 0.5);
    }
    EXPECT_TRUE(mode->vNextButton.lock());
}

TEST_F(HotSeatTest, StepsChangeForAWinOfTheTopAWinOfTheChallengerAndADraw)
{
    startFour();
    auto s = bySteps(); // top, challenger, third, fourth

    // The top player wins: only the challenger and those below him move.
    play(1, 0.4);
    EXPECT_EQ(bySteps(), (std::vector<UserPtr>{s[0], s[2], s[3], s[1]}));
    EXPECT_EQ(s[0]->vScore, 1);
    EXPECT_EQ(s[1]->vScore, 0);

    // The challenger wins: he takes the top step and the point, the former top goes last.
    s = bySteps();
    play(0.25, 1);
    EXPECT_EQ(bySteps(), (std::vector<UserPtr>{s[1], s[2], s[3], s[0]}));
    EXPECT_EQ(s[1]->vScore, 1);
    EXPECT_EQ(s[0]->vScore, 1);

    // A draw: nobody scores, the challenger still goes last, the top keeps his step.
    s = bySteps();
    const int before = s[0]->vScore;
    play(0.5, 0.5);
    EXPECT_EQ(bySteps(), (std::vector<UserPtr>{s[0], s[2], s[3], s[1]}));
    EXPECT_EQ(s[0]->vScore, before);
    EXPECT_EQ(s[1]->vScore, 0);

    ASSERT_EQ(mode->vGames.size(), 3u);
    EXPECT_EQ(mode->vGames[0].winner, 1);
    EXPECT_EQ(mode->vGames[1].winner, 2);
    EXPECT_EQ(mode->vGames[2].winner, 0);
    // The standings are the steps, in slot order.
    std::vector<int> steps;
    for (auto& u : players) steps.push_back(u->vOrder);
    EXPECT_EQ(mode->standings(), steps);
    // The puppets stand where their players' steps are.
    for (auto& u : mode->vUsers) EXPECT_EQ(u->vPuppet->x(), mode->vSpotPos[size_t(u->vOrder)].x);
}

TEST_F(HotSeatTest, ACancelledGameChangesNothingAndTheRouletteStillChoosesTheFirst)
{
    startFour();
    const auto s = bySteps();
    nextGame();
    EXPECT_FALSE(s[1]->vForceUserChoice) << "the first game is the roulette's";
    mode->onBackButton(); // cancels the choice in the duel intro
    ASSERT_TRUE(untilWaiting());
    EXPECT_EQ(bySteps(), s);
    EXPECT_TRUE(mode->vGames.empty());

    nextGame();
    EXPECT_FALSE(s[1]->vForceUserChoice);
    EXPECT_EQ(mode->vUser1, s[0]);
    EXPECT_EQ(mode->vUser2, s[1]);
    gameOver(false);
    ASSERT_TRUE(untilWaiting());
    EXPECT_EQ(bySteps(), s);

    // From the second game on the challenger is marked: he picks one of three.
    play(1, 0);
    nextGame();
    EXPECT_TRUE(mode->vUser2->vForceUserChoice);
    EXPECT_FALSE(mode->vUser1->vForceUserChoice);
}

TEST_F(HotSeatTest, OneTapStartsOneGameWhateverElseIsTapped)
{
    startFour();
    const auto s = bySteps();
    auto next = mode->vNextButton.lock();
    auto help = mode->vCurScreen->findByName("help");
    tapOn(next);
    tapOn(next);
    seconds(0.3);
    tapOn(help);
    mode->onBackButton();
    seconds(0.2);
    EXPECT_FALSE(mode->isHelp) << "nothing opens once the next game is on its way";
    EXPECT_EQ(box(), nullptr);
    ASSERT_TRUE(runUntil([this] { return mode->vDuelIntro != nullptr; }, 3));
    const auto intro = mode->vDuelIntro;
    seconds(2);
    int intros = 0;
    for (auto& c : mode->children()) intros += dynamic_cast<DuelIntro*>(c.get()) != nullptr;
    EXPECT_EQ(intros, 1);
    EXPECT_EQ(mode->vDuelIntro, intro);
    EXPECT_EQ(mode->vUser1, s[0]);
}

TEST_F(HotSeatTest, HelpAndListReturnToTheStepsAndTheQuitQuestionAnswersNo)
{
    startFour();
    tapOn(mode->vCurScreen->findByName("help"));
    ASSERT_TRUE(runUntil([this] { return mode->isHelp; }, 1));
    mode->onBackButton();
    ASSERT_TRUE(untilWaiting());
    EXPECT_FALSE(mode->isHelp);
    EXPECT_TRUE(mode->vNextButton.lock());

    tapOn(mode->vCurScreen->findByName("stats"));
    ASSERT_TRUE(runUntil([this] { return mode->isStats; }, 1));
    seconds(0.3);
    EXPECT_TRUE(mode->vCurScreen->findByName("panel")) << "the list shows, empty before any game";
    EXPECT_EQ(mode->vCurScreen->findByName("line0"), nullptr);
    tapOn(mode->vCurScreen->findByName("return"));
    ASSERT_TRUE(runUntil([this] { return !mode->isStats && !mode->busy(); }, 3));

    mode->onBackButton();
    ASSERT_TRUE(box());
    mode->onBackButton(); // taken away at once, a "no"
    EXPECT_EQ(box(), nullptr);
    ASSERT_TRUE(untilWaiting());
    EXPECT_TRUE(mode->vNextButton.lock());
}

TEST_F(HotSeatTest, TheChampionIsKnownAfterThePointAndLeavesWithoutAQuestion)
{
    startFour();
    auto top = bySteps()[0];
    top->vScore = 4;
    play(1, 0);
    EXPECT_EQ(top->vScore, 5);
    EXPECT_TRUE(mode->isWinner);
    EXPECT_FALSE(mode->vNextButton.lock()) << "no next game after the champion";
    EXPECT_TRUE(mode->vCurScreen->findByName("gameover"));
    EXPECT_TRUE(mode->burstsRunning());

    // Rebuilding the final screen (help and back) starts no second chain of bursts.
    tapOn(mode->vCurScreen->findByName("help"));
    ASSERT_TRUE(runUntil([this] { return mode->isHelp; }, 1));
    mode->onBackButton();
    ASSERT_TRUE(untilWaiting());
    EXPECT_TRUE(mode->vCurScreen->findByName("gameover"));
    EXPECT_TRUE(mode->burstsRunning());

    Global::vShortCutGameModes = false;
    mode->onBackButton();
    EXPECT_EQ(box(), nullptr) << "after the champion the back key leaves at once";
    EXPECT_TRUE(Global::vShortCutGameModes);
}

TEST_F(HotSeatTest, ComputerPlayersSettleTheirGameByLevel)
{
    players = {computerAt(1), computerAt(3), computerAt(2)};
    start(players);
    ASSERT_TRUE(untilWaiting());
    EXPECT_EQ(mode->vScoreMax, 5);
    const auto s = bySteps();
    nextGame();
    ASSERT_TRUE(runUntil([this] { return mode->vDuelIntro && mode->vDuelIntro->started(); }, 10));
    tap({320, 480});
    ASSERT_TRUE(untilWaiting());
    ASSERT_EQ(mode->vGames.size(), 1u);
    const bool topStronger = s[0]->vIA > s[1]->vIA;
    EXPECT_EQ(mode->vGames[0].winner, topStronger ? 1 : 2);
    EXPECT_EQ(bySteps()[0], topStronger ? s[0] : s[1]);
    EXPECT_EQ(bySteps()[0]->vScore, 1);
}

} // namespace vyra::test
