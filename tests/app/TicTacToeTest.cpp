// The tic-tac-toe mode: the opening on the centre, the game choice each cell sets up, who
// moves next after a win, a draw, a quit and a cancelled choice, the computer's one choice
// per move, the final screen after a line, and the rules and quit question keeping the mover.
#include <gtest/gtest.h>

#include <string>

#include "GameMode/DuelIntro.hpp"
#include "GameMode/TicTacToe/TicTacToe.hpp"
#include "Menu/Screen.hpp"
#include "MenuFixture.hpp"
#include "ModePlayers.hpp"
#include "Tools/widgets/MsgBox.hpp"
#include "VYRA_Games.hpp"

namespace vyra::test {

namespace {

std::shared_ptr<MyGame> record(int id)
{
    auto g = std::make_shared<MyGame>();
    g->vId = id;
    return g;
}

class TicTacToeTest : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        for (const char* dir : {"/art/modes", "/art/interface", "/art/puppets"})
            runtime->library().addFolder(std::string(VYRA_SOURCE_DIR) + dir);
        Global::vGames = std::make_shared<VYRA_Games>();
        Global::vConfig["games_category_1"] = Value(1.0);
        mode = GameMode::create<TicTacToe>();
        mode->initGameMode(2, 1, GameMode::CHOICE_LOSER);
        host->addChild(mode);
    }
    void TearDown() override
    {
        mode->destroy();
        mode->removeFromParent();
        mode.reset();
        MenuFixture::TearDown();
    }
    void begin(UserPtr a, UserPtr b)
    {
        mode->onUserSelection(true, {std::move(a), std::move(b)});
        for (int i = 0; i < 600 && !mode->vCurScreen; ++i) ticks();
        ASSERT_EQ(mode->vCells.size(), 9u);
        seconds(0.5);
    }
    static Vec2 at(int col, int row) { return {370.0 + 142 * col, 480.0 + 142 * row}; }
    /// Runs until the duel of the played cell has begun.
    void untilDuel()
    {
        if (!mode->vGameFixed) mode->vGameFixed = record(101); // what the intro may show
        for (int i = 0; i < 600 && !mode->vDuelIntro; ++i) ticks();
        ASSERT_TRUE(mode->vDuelIntro);
        for (int i = 0; i < 180 && mode->vDuelIntro->vRunning; ++i) ticks();
    }
    /// Ends the duel as its game would: finished with the two fractions, or left (finished
    /// false), and waits until the board is built again.
    void result(bool finished, double f0, double f1, int gameId = 0)
    {
        untilDuel();
        mode->removeDuelIntro();
        if (gameId) mode->vLastGame = record(gameId);
        mode->onAfterGame(finished, f0, f1, 20000);
        seconds(0.6);
    }
    /// The game choice cancelled with the back key in the duel intro.
    void cancelChoice()
    {
        for (int i = 0; i < 600 && !mode->vDuelIntro; ++i) ticks();
        ASSERT_TRUE(mode->vDuelIntro);
        mode->onBackButton();
        seconds(0.6);
    }
    std::vector<int> board() const { return mode->standings().value_or(std::vector<int>{}); }

    std::shared_ptr<TicTacToe> mode;
};

} // namespace

TEST_F(TicTacToeTest, TheCentreOpensByTheRouletteAndItsLoserMovesFirst)
{
    begin(computer(2), human(1));
    ASSERT_FALSE(mode->vUsers[0]->isIA()) << "the computer chosen first sits on side 1";
    ASSERT_TRUE(mode->vUsers[1]->isIA());
    EXPECT_TRUE(mode->cellAt(0, 0).canPlay);
    EXPECT_TRUE(mode->cellAt(0, 0).vBRandom);
    EXPECT_FALSE(mode->cellAt(1, 1).canPlay);
    EXPECT_EQ(mode->vPlayers[0]->shownText(), "tictacFirstInvite");
    EXPECT_EQ(mode->vPlayers[1]->shownText(), "tictacFirstInvite");

    tap(at(1, 1)); // only the centre answers
    seconds(1.5);
    EXPECT_FALSE(mode->vCellLaunched);

    tap(at(0, 0)); // the person opens, even against the computer
    EXPECT_EQ(mode->vGameChoice, GameMode::CHOICE_RANDOM);
    result(true, 0.5, 0.5); // a drawn centre: still the opening
    EXPECT_EQ(mode->vTurn, -1);
    EXPECT_TRUE(mode->cellAt(0, 0).canPlay);
    tap(at(0, 0));
    result(false, 0, 0); // left: still the opening
    EXPECT_EQ(mode->vTurn, -1);
    tap(at(0, 0));
    result(true, 0.2, 1, 105); // the computer wins the centre
    EXPECT_EQ(board(), (std::vector<int>{-1, -1, -1, -1, 1, -1, -1, -1, -1}));
    EXPECT_EQ(mode->cellAt(0, 0).vGame->vId, 105);
    EXPECT_EQ(mode->vTurn, 0) << "the loser of the centre moves first";

    // The offer comes 2 s after the board: the person's own cells are never playable.
    seconds(2.1);
    EXPECT_TRUE(mode->cellAt(0, 0).canPlay);
    EXPECT_TRUE(mode->cellAt(-1, -1).canPlay);
    EXPECT_EQ(mode->vPlayers[0]->shownText(), "tictacInvitePlay");
    EXPECT_EQ(mode->vPlayers[1]->shownText(), "tictacWait");
    tap(at(0, 0)); // the opponent's cell: its game again
    EXPECT_EQ(mode->vGameChoice, GameMode::CHOICE_GAMEFIXED);
    ASSERT_TRUE(mode->vGameFixed);
    EXPECT_EQ(mode->vGameFixed->vId, 105);
    result(true, 1, 0, 105);
    EXPECT_EQ(mode->cellAt(0, 0).vSide, 0);
    EXPECT_EQ(mode->cellAt(0, 0).vGame->vId, 105) << "a claimed cell keeps its game";
    EXPECT_EQ(mode->vTurn, 1);

    // The computer's move: offered 2 s after the board, chosen 3 s after the offer.
    seconds(4.8);
    EXPECT_FALSE(mode->vCellLaunched);
    seconds(0.3);
    ASSERT_TRUE(mode->vCellLaunched);
    ASSERT_TRUE(mode->vCellPlayed);
    EXPECT_NE(mode->vCellPlayed->vSide, 1) << "never its own cell";
    if (mode->vCellPlayed->isVoid()) {
        EXPECT_EQ(mode->vGameChoice, GameMode::CHOICE_LOSER);
        EXPECT_EQ(mode->vUsers[1]->vScore, 0) << "the mover picks one of three";
        EXPECT_EQ(mode->vUsers[0]->vScore, 1);
    } else {
        EXPECT_EQ(mode->vGameChoice, GameMode::CHOICE_GAMEFIXED);
    }
}

TEST_F(TicTacToeTest, TheMoverChangesByResultAndNeverByRulesOrQuestion)
{
    begin(human(1), human(2));
    tap(at(0, 0));
    result(true, 1, 0, 101);
    ASSERT_EQ(mode->vTurn, 1);
    seconds(2.1);

    struct Step {
        bool cancel, finished;
        double f0, f1;
        int mover;
    };
    // A draw passes the move, a quit keeps it, a cancelled choice passes it.
    const Step steps[] = {{false, true, 0.4, 0.4, 0}, {false, false, 0, 0, 0}, {true, false, 0, 0, 1}};
    for (const Step& s : steps) {
        tap(at(-1, -1));
        ASSERT_TRUE(mode->vCellLaunched);
        EXPECT_EQ(mode->vGameChoice, GameMode::CHOICE_LOSER);
        if (s.cancel) cancelChoice();
        else result(s.finished, s.f0, s.f1);
        EXPECT_EQ(mode->vTurn, s.mover);
        EXPECT_EQ(mode->cellAt(-1, -1).vSide, -1);
        seconds(2.1);
    }

    // The rules, and a "no" to the quit question, keep the mover.
    tap({51.2, 595.2});
    seconds(0.3);
    ASSERT_TRUE(mode->isHelp);
    tap({320, 480}); // the rules' back button
    seconds(0.3);
    EXPECT_FALSE(mode->isHelp);
    mode->onBackButton();
    seconds(0.5);
    ASSERT_TRUE(mode->vQuitBox);
    mode->onBackButton(); // as a "no"
    EXPECT_FALSE(mode->vQuitBox);
    seconds(0.3);
    EXPECT_EQ(mode->vTurn, 1);
    EXPECT_TRUE(mode->cellAt(0, 0).canPlay) << "side 1 may claim side 0's centre";
    EXPECT_FALSE(mode->cellAt(-1, 0).vSide >= 0);
    EXPECT_EQ(mode->vPlayers[1]->shownText(), "tictacInvitePlay");
}

TEST_F(TicTacToeTest, TheComputerChoosesOncePerMoveThroughTheRules)
{
    begin(human(1), computer(3));
    tap(at(0, 0));
    result(true, 1, 0, 101); // the person wins the centre: the computer moves
    seconds(2.1);            // the offer
    tap({51.2, 595.2});      // rules open while the computer thinks
    seconds(0.5);
    tap({320, 480});         // and closed: the board is built and offered again
    seconds(0.5);
    tap({51.2, 595.2});
    seconds(2.2);
    ASSERT_TRUE(mode->vCellLaunched) << "the choice came 3 s after the first offer";
    seconds(1.2);
    ASSERT_TRUE(mode->vDuelIntro);
    EXPECT_FALSE(mode->isHelp) << "starting its game took the rules away";
    result(true, 0.5, 0.5); // a draw: the person moves
    EXPECT_EQ(mode->vTurn, 0);
    seconds(6);
    EXPECT_FALSE(mode->vCellLaunched) << "no second computer choice was left waiting";
}

TEST_F(TicTacToeTest, ALineEndsTheMatchTwoSecondsLaterAndLeavesWithoutAQuestion)
{
    begin(human(1), human(2));
    tap(at(0, 0));
    result(true, 1, 0, 101);
    // Side 0 also holds a corner; side 1 plays the opposite corner and loses it.
    mode->cellAt(-1, -1).setSide(0);
    mode->cellAt(-1, -1).setGame(record(102));
    seconds(2.1);
    tap(at(1, 1));
    result(true, 1, 0.3, 103);
    EXPECT_EQ(board(), (std::vector<int>{0, -1, -1, -1, 0, -1, -1, -1, 0}));
    seconds(1.8); // the board was built 0.1 s ago
    EXPECT_FALSE(mode->isWinner);
    seconds(0.2);
    EXPECT_TRUE(mode->isWinner);
    EXPECT_EQ(mode->vWonSide, 0);
    EXPECT_TRUE(mode->burstsRunning());
    seconds(1);
    const size_t running = tweens().count();

    // The rules on the final screen: closing them shows it again 2 s later, one chain of bursts.
    tap({51.2, 595.2});
    seconds(0.5);
    ASSERT_TRUE(mode->isHelp);
    mode->onBackButton();
    seconds(2.5);
    EXPECT_TRUE(mode->isWinner);
    seconds(1);
    EXPECT_EQ(tweens().count(), running);

    mode->onBackButton();
    seconds(0.5);
    EXPECT_FALSE(mode->vQuitBox) << "no question once the match is won";
    EXPECT_TRUE(Global::vShortCutGameModes);
}

TEST_F(TicTacToeTest, ATapOnABorderGoesToTheLeftOrUpperCell)
{
    struct Case {
        Vec2 point;
        int col, row;
    };
    // Borders between cells, and the grid's outer edge (inclusive).
    const Case cases[] = {{{299, 480}, -1, 0}, {{370, 409}, 0, -1}, {{441, 551}, 0, 0}, {{157, 267}, -1, -1}};
    for (const Case& c : cases) {
        TearDown();
        SetUp();
        begin(human(1), human(2));
        tap(at(0, 0));
        result(true, 1, 0, 101); // side 1 moves and may play every cell
        seconds(2.1);
        tap(c.point);
        ASSERT_TRUE(mode->vCellPlayed) << c.point.x << "," << c.point.y;
        EXPECT_EQ(mode->vCellPlayed->vCol, c.col) << c.point.x << "," << c.point.y;
        EXPECT_EQ(mode->vCellPlayed->vRow, c.row) << c.point.x << "," << c.point.y;
    }
}

} // namespace vyra::test
