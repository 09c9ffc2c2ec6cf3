#pragma once
/// The mirrored ball board's rules, without any display: the balls on the board and the ones
/// entering it, the cells of a check, where a shot ball comes to rest, the lines of three or
/// more, clearing them and closing the gaps, the full board and the computer's evaluation of
/// a column.
///
/// The board is 5 columns by 8 rows. Rows 0 to 3 are side 1's half, rows 4 to 7 side 0's; each
/// half fills from the centre line (between rows 3 and 4) outward. A ball's row position is a
/// real while it falls; its resting row is a whole number.

#include <array>
#include <functional>
#include <memory>
#include <vector>

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game102 {

constexpr int kNbCol = 5;
constexpr int kNbRow = 8;
/// The colours drawn, 1 to 4; colour 5 takes the place of one of them in the sequence.
constexpr int kNbColor = 4;
constexpr int kBadBall = 5;
/// The shortest line.
constexpr int kLineMin = 3;

/// The board's layout on the field: the grid starts at (57, 80), cells are 100 units square,
/// and everything is drawn 40 units to the left of the grid, leaving the right-hand strip to
/// the puppets.
constexpr double kCellSize = 100;
constexpr double kPos0X = 57;
constexpr double kPos0Y = 80;
constexpr double kGlobalDeltaX = -40;
/// Row positions where the balls of side 0 and side 1 enter and wait.
constexpr double kEntryRow0 = 8;
constexpr double kEntryRow1 = -1;
/// Rows a second.
constexpr double kFallSpeed = 12;

/// The field point where a picture at column `col` and row position `row` stands.
constexpr double cellX(double col) { return kPos0X + kCellSize * col + kCellSize / 2 + kGlobalDeltaX; }
constexpr double cellY(double row) { return kPos0Y + kCellSize * row + kCellSize / 2; }

/// The innermost and outermost row of a side's half.
constexpr int innerRow(int side) { return side == 0 ? 4 : 3; }
constexpr int outerRow(int side) { return side == 0 ? 7 : 0; }
constexpr bool inHalf(int side, int row) { return side == 0 ? row >= 4 && row <= 7 : row >= 0 && row <= 3; }

class Ball {
public:
    Ball(int side, int color, int col, int rowFinal);

    /// Moves a falling ball toward the centre; true in the step in which it comes to rest.
    bool update(double dt);
    /// Its resting row moves k rows toward the centre and it falls there.
    void newFalling(int k);
    /// At rest on its resting row at once.
    void forceFinalRow();

    int vSide;
    int vCol;
    int vColor;
    double vRow;
    int vRowFinal;
    bool vFalling = true;
    double vSpeed = kFallSpeed;
    std::shared_ptr<kit::bitmapClip> vGraf;
};
using BallPtr = std::shared_ptr<Ball>;

struct Cell {
    int col = 0;
    int row = 0;
    int color = 0; ///< 0 empty, else 1 to 5
    bool remove = false;
    BallPtr ball;
};

/// One line found by a check: its cells in walking order and its colour.
struct Line {
    int color = 0;
    std::vector<std::pair<int, int>> cells; ///< (column, row)
    int size() const { return int(cells.size()); }
};

using Cells = std::array<std::array<Cell, kNbRow>, kNbCol>;

/// The colour and column sequences both players share, drawn from a source of numbers in [0, 1).
struct Sequences {
    std::vector<int> colors;  ///< 100 colours, 1 to 5
    int badColor = 1;         ///< the colour (1 to 4) that 5 replaces
    std::vector<int> columns; ///< 30 columns, 0 to 4, the first 2
    /// Draws 100 colours, the bad colour, then 29 columns.
    static Sequences draw(const std::function<double()>& random);
};

/// The six opening balls' colours before the shuffle: each colour other than the bad one, twice.
std::vector<int> openingColors(int badColor);

class Board {
public:
    Board();

    /// Every cell empty, then each ball at rest written into its cell.
    void initCells();
    /// The cell of the last rebuild is empty (a row outside the board counts as free).
    bool isFree(int col, int row) const;
    /// The row where a ball of the side shot now into the column comes to rest: one beyond
    /// the outermost ball of that column in the half (falling balls counted by their resting
    /// row), or the half's inner row.
    int getRowFinal(int side, int col) const;
    /// A new ball entering at the side's entry row, appended to the balls.
    BallPtr addBall(int side, int color, int col);
    /// A ball laid at rest on a cell at once.
    BallPtr placeBall(int side, int color, int col, int row);
    void deleteBall(const BallPtr& ball);

    /// Some ball of the side is falling.
    bool anyFalling(int side) const;
    /// Some ball of the side in the column rests, or will rest, on the side's outer row.
    bool columnFull(int side, int col) const;

    /// The lines in the cells: rows, columns across the centre line, then both diagonals
    /// walked from every cell, so a diagonal of four also gives the line of its last three.
    static std::vector<Line> findLines(const Cells& cells);

    struct Check {
        std::vector<Line> lines;
        std::vector<BallPtr> cleared;
    };
    /// One check: the cells rebuilt, every line found, its balls taken off the board, and the
    /// gaps closed inward. Balls that fall take no part in lines, but the cells they will rest
    /// on count as taken when gaps close, so two balls never share a cell.
    Check check();
    /// Moves every ball beyond an empty cell of its half toward the centre by the number of
    /// empty cells between it and the centre line.
    void closeGaps();

    /// Every cell holds a ball at rest.
    bool isFull();
    /// The computer's value of a ball of that colour shot by side 1 into the column: the sum
    /// of the lengths of every line the board would then hold, lines of colour 5 counted
    /// against it. Leaves the cells as the last rebuild made them.
    int calcScoreFake(int col, int color);
    /// No ball of side 1 in the column has reached row position 0.
    bool iaCanPlayInCol(int col) const;

    std::vector<BallPtr> vBalls;
    Cells vCells;
};

/// The points of a line of n balls: 5 x n².
constexpr int calcScore(int n) { return 5 * n * n; }

} // namespace vyra::game102
