#pragma once
/// Tic-tac-toe: two players (two people, or a person and the computer) take the cells of a
/// 3 x 3 board by winning mini-games. The centre comes first, its game drawn by the roulette;
/// then the player to move taps an empty cell and picks one of three games, or taps a cell of
/// the opponent and replays the game that won it. Whoever wins the game takes the cell; the
/// first to hold three in a row, a column or a diagonal wins the match. There is no draw:
/// owned cells can be taken back.
///
/// Promises:
/// - a computer opponent is always side 1 (vUsers[1]); a person opens the centre even
///   against the computer;
/// - a move is offered once per board built, the final screen comes once per board, and the
///   computer makes exactly one choice per move, 3 s after the move is offered, even while
///   the rules or the quit question are open;
/// - once a cell is played nothing on the board answers until its game has ended;
/// - the rules and the quit question never change who moves next;
/// - the final screen's bursts start once, however often that screen is built again;
/// - during the opening the spinning centre is the mode's next-game button (vNextButton).

#include <memory>
#include <vector>

#include "GameMode/GameMode.hpp"
#include "platform/Geometry.hpp"
#include "platform/app/Scope.hpp"

namespace vyra {

class MsgBox;
class MyGame;
class MyPuppet;
class Screen;
class TicTacToe;
namespace kit {
class bitmapClip;
}

/// One position of the board.
class TicTacToeCell {
public:
    TicTacToeCell(TicTacToe& mode, int col, int row);

    static constexpr int kPitch = 142;
    /// Row -1 is the top row, column -1 the left column.
    int vCol;
    int vRow;
    /// The centre, in design units.
    Vec2 vPos;
    int vSizeX = kPitch;
    int vSizeY = kPitch;
    /// The owner: -1 none, else the side.
    int vSide = -1;
    /// The game that won the cell; an empty cell has none.
    std::shared_ptr<MyGame> vGame;
    bool canPlay = false;
    /// The owner's mark, kept for the whole mode.
    std::shared_ptr<kit::bitmapClip> vGrafBG;
    /// The contents: the game's icon or the random button.
    std::shared_ptr<Container> vGraf;
    std::shared_ptr<kit::bitmapClip> vBRandom;

    bool isVoid() const { return !vGame; }
    /// Shows the random button: spinning for -1, else still and facing that side.
    void showFirstButton(int side = -1);
    /// Plays the cell when the point lies in its box and it may be played.
    bool onHit(Vec2 point);
    void doHighlight();
    void setGame(std::shared_ptr<MyGame> game) { vGame = std::move(game); }
    void setSide(int side) { vSide = side; }
    /// Draws the owner's mark and the contents again, without spin.
    void refreshGraf();

private:
    TicTacToe& vMode;
    Scope vSpin;
};

/// One side's puppet, speech bubble and chalk.
class TicTacToePlayer {
public:
    TicTacToePlayer(TicTacToe& mode, int side);

    int vSide;
    std::shared_ptr<MyPuppet> vPuppet;
    std::shared_ptr<Container> vBulle;
    std::shared_ptr<Container> vText;
    std::shared_ptr<kit::bitmapClip> vCraie;

    /// Shows the text of that key in the bubble, popping the bubble in if it is hidden.
    void showText(const std::string& key);
    void closeBulle();
    void hideCraie();
    /// The key shown last ("" before any).
    const std::string& shownText() const { return vShown; }

private:
    TicTacToe& vMode;
    std::string vShown;
    bool vBulleShown = false;
};

class TicTacToe : public GameMode {
public:
    TicTacToe();
    std::string screenName() const override { return "TicTacToe"; }
    /// The nine cells row by row from the top, each -1 (empty) or the side holding it.
    std::optional<std::vector<int>> standings() const override;

    /// Plays a cell for the mover (a tap, or the computer's choice).
    void launchCell(TicTacToeCell& cell);
    /// The cell at column and row (-1..1).
    TicTacToeCell& cellAt(int col, int row) { return *vCells[size_t((col + 1) * 3 + (row + 1))]; }
    /// The sides of the cells of every complete line (empty when none).
    std::vector<int> completeLines() const;

    /// Column-major: columns -1, 0, 1, within each column rows -1, 0, 1.
    std::vector<std::unique_ptr<TicTacToeCell>> vCells;
    std::vector<std::unique_ptr<TicTacToePlayer>> vPlayers;
    int vTurn = -1;
    int vLastSideWin = -1;
    int vWonSide = -1;
    TicTacToeCell* vCellPlayed = nullptr;
    std::shared_ptr<Container> vCellsGraf;
    /// A cell has been played and its game has not ended yet.
    bool vCellLaunched = false;
    /// The computer's choice of the current move is waiting.
    bool vIAChoicePending = false;

protected:
    void init() override;
    void showBG() override;
    void onGameChoiceCancelled() override;
    void afterGame(bool finished, double score1, double score2) override;
    bool answering() const override { return vStarted && !vCellLaunched && vCells.size() == 9; }
    void showBoard() override { buildBoard(); }
    /// The board goes with the old page.
    void newScreen() override;
    /// The board stays live under the question: the computer still makes its move.
    void beforeQuitQuestion() override {}
    /// The final board, its puppets and their steps go before the menus come.
    void beforeLeaving() override
    {
        if (isWinner) clearDisplay();
    }

private:
    friend class TicTacToeCell;
    friend class TicTacToePlayer;

    void start();
    void buildBoard();
    void clearDisplay();
    void offerMove();
    void onBoardTap(double stageX, double stageY);
    void chooseForComputer(uint64_t move);
    void startCellDuel();
    void showFinal();

    bool vStarted = false;
    bool vChoiceCancelled = false;
    /// Counts the moves, so that a computer's choice answers only the move it was made for.
    uint64_t vMove = 0;
    std::shared_ptr<DisplayObject> vTapArea;
    /// The timed steps of the board on screen; cancelled whenever the display is cleared.
    Scope vBoardScope;
};

} // namespace vyra
