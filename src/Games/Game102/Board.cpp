/*
 * Keeps the balls of a two-sided board and settles their lines without drawing anything. The list
 * vBalls is the master state: update lets balls fall toward the centre, and initCells copies those
 * at rest into vCells, the grid used for finding lines and testing for a full board. A check
 * rebuilds that grid, collects the lines, takes their balls off and sends the balls behind them
 * inward, so a chain of lines needs another check once they have landed. getRowFinal, columnFull
 * and closeGaps read resting rows from the list instead, so falling balls count there.
 */
#include "Games/Game102/Board.hpp"

#include <algorithm>
#include <cmath>

namespace vyra::game102 {

namespace {
constexpr int kSeqColorLength = 100;
constexpr int kSeqColLength = 30;
constexpr int kFirstColumn = 2;

// With random in [0, 1) the result is 1 to 4: 0.99 gives floor(3.96) + 1 = 4.
int drawColor(const std::function<double()>& random) { return int(std::floor(kNbColor * random())) + 1; }
} // namespace

// Ball -------------------------------------------------------------------------------------------

Ball::Ball(int side, int color, int col, int rowFinal)
    : vSide(side), vCol(col), vColor(color), vRow(side == 0 ? kEntryRow0 : kEntryRow1), vRowFinal(rowFinal)
{
}

// Side 0 falls to lower row numbers, side 1 to higher ones. A step that reaches or passes the
// resting row is cut back to it, so a long frame can't carry a ball too far: with resting row 4,
// side 0 at 4.1 moves 0.6 in 0.05 s to 3.5 and is put on 4.
bool Ball::update(double dt)
{
    if (!vFalling) return false;
    if (vSide == 0) {
        vRow -= vSpeed * dt;
        if (vRow > vRowFinal) return false;
    } else {
        vRow += vSpeed * dt;
        if (vRow < vRowFinal) return false;
    }
    forceFinalRow();
    return true;
}

void Ball::newFalling(int k)
{
    // Counts from the resting row and not from vRow, so a ball still in the air can be sent
    // further and goes on from where it is.
    vRowFinal += vSide == 0 ? -k : k;
    vFalling = true;
}

void Ball::forceFinalRow()
{
    vRow = vRowFinal;
    vFalling = false;
}

// Sequences --------------------------------------------------------------------------------------

Sequences Sequences::draw(const std::function<double()>& random)
{
    Sequences s;
    s.colors.reserve(kSeqColorLength);
    for (int i = 0; i < kSeqColorLength; ++i) s.colors.push_back(drawColor(random));
    s.badColor = drawColor(random);
    // With bad colour 2, the draws 1 2 4 2 become 1 5 4 5. If the bad colour was never drawn, the
    // sequence holds no 5.
    std::replace(s.colors.begin(), s.colors.end(), s.badColor, kBadBall);
    s.columns.reserve(kSeqColLength);
    s.columns.push_back(kFirstColumn);
    for (int i = 1; i < kSeqColLength; ++i) s.columns.push_back(int(std::floor(kNbCol * random())));
    return s;
}

std::vector<int> openingColors(int badColor)
{
    std::vector<int> list;
    for (int color = 1; color <= kNbColor; ++color)
        if (color != badColor) list.insert(list.end(), {color, color});
    return list;
}

// Board ------------------------------------------------------------------------------------------

Board::Board()
{
    for (int c = 0; c < kNbCol; ++c)
        for (int r = 0; r < kNbRow; ++r) {
            // Set once here: initCells clears the rest of a cell but leaves its column and row
            // alone.
            vCells[size_t(c)][size_t(r)].col = c;
            vCells[size_t(c)][size_t(r)].row = r;
        }
}

void Board::initCells()
{
    for (auto& column : vCells)
        for (auto& cell : column) {
            cell.color = 0;
            cell.remove = false;
            cell.ball.reset();
        }
    for (const auto& b : vBalls) {
        // Falling balls are left out so that they form no line before landing. The range tests
        // keep a ball whose column or resting row is off the board from indexing past the arrays.
        if (b->vFalling || b->vCol < 0 || b->vCol >= kNbCol || b->vRowFinal < 0 || b->vRowFinal >= kNbRow) continue;
        Cell& cell = vCells[size_t(b->vCol)][size_t(b->vRowFinal)];
        cell.color = b->vColor;
        cell.ball = b;
    }
}

bool Board::isFree(int col, int row) const
{
    if (row < 0 || row >= kNbRow || col < 0 || col >= kNbCol) return true;
    return vCells[size_t(col)][size_t(row)].color == 0;
}

int Board::getRowFinal(int side, int col) const
{
    auto holds = [&](int row) {
        return std::any_of(vBalls.begin(), vBalls.end(),
                           [&](const BallPtr& b) { return b->vCol == col && b->vRowFinal == row; });
    };
    if (side == 0) {
        // Searches from the entry row inward, so the first ball met is the outermost: with rows 4
        // and 5 held, side 0 gets 6. A full half gives a row off the board, 8 for side 0 and -1
        // for side 1.
        for (int r = int(kEntryRow0); r >= innerRow(0); --r)
            if (holds(r)) return r + 1;
        return innerRow(0);
    }
    for (int r = int(kEntryRow1); r <= innerRow(1); ++r)
        if (holds(r)) return r - 1;
    return innerRow(1);
}

BallPtr Board::addBall(int side, int color, int col)
{
    auto ball = std::make_shared<Ball>(side, color, col, getRowFinal(side, col));
    vBalls.push_back(ball);
    return ball;
}

BallPtr Board::placeBall(int side, int color, int col, int row)
{
    auto ball = std::make_shared<Ball>(side, color, col, row);
    ball->forceFinalRow();
    vBalls.push_back(ball);
    return ball;
}

void Board::deleteBall(const BallPtr& ball)
{
    auto it = std::find(vBalls.begin(), vBalls.end(), ball);
    if (it != vBalls.end()) vBalls.erase(it);
}

bool Board::anyFalling(int side) const
{
    return std::any_of(vBalls.begin(), vBalls.end(), [&](const BallPtr& b) { return b->vSide == side && b->vFalling; });
}

bool Board::columnFull(int side, int col) const
{
    return std::any_of(vBalls.begin(), vBalls.end(), [&](const BallPtr& b) {
        return b->vSide == side && b->vCol == col && b->vRowFinal == outerRow(side);
    });
}

std::vector<Line> Board::findLines(const Cells& cells)
{
    std::vector<Line> lines;
    auto color = [&](int c, int r) { return cells[size_t(c)][size_t(r)].color; };

    // Maximal runs of one colour along a row or a column, walked in order.
    auto runs = [&](const std::vector<std::pair<int, int>>& path) {
        size_t start = 0;
        // The index goes one past the end so that a run touching the edge is closed too. Colours 3
        // 3 3 0 1 close at i = 3 with length 3 - 0, which gives one line.
        for (size_t i = 1; i <= path.size(); ++i) {
            const int first = color(path[start].first, path[start].second);
            if (i < path.size() && color(path[i].first, path[i].second) == first) continue;
            if (first != 0 && i - start >= size_t(kLineMin))
                lines.push_back({first, {path.begin() + std::ptrdiff_t(start), path.begin() + std::ptrdiff_t(i)}});
            start = i;
        }
    };
    for (int r = 0; r < kNbRow; ++r) {
        std::vector<std::pair<int, int>> path;
        for (int c = 0; c < kNbCol; ++c) path.push_back({c, r});
        runs(path);
    }
    for (int c = 0; c < kNbCol; ++c) {
        std::vector<std::pair<int, int>> path;
        for (int r = 0; r < kNbRow; ++r) path.push_back({c, r});
        runs(path);
    }

    // Diagonals: every cell starts its own walk.
    auto walk = [&](int c, int r, int dc) {
        const int first = color(c, r);
        if (first == 0) return;
        Line line;
        line.color = first;
        // Rows only grow, so a diagonal is followed downward, to the right or left by dc. A start
        // inside a longer run isn't skipped: five in a diagonal give lines of 5, 4 and 3.
        for (int cc = c, rr = r; cc >= 0 && cc < kNbCol && rr < kNbRow && color(cc, rr) == first; cc += dc, ++rr)
            line.cells.push_back({cc, rr});
        if (line.size() >= kLineMin) lines.push_back(std::move(line));
    };
    for (int c = kNbCol - 1; c >= 0; --c)
        for (int r = 0; r < kNbRow; ++r) walk(c, r, 1);
    for (int c = 0; c < kNbCol; ++c)
        for (int r = 0; r < kNbRow; ++r) walk(c, r, -1);
    return lines;
}

Board::Check Board::check()
{
    initCells();
    Check result;
    result.lines = findLines(vCells);
    // Marking comes before removing because a ball where two lines cross belongs to both but must
    // enter cleared once.
    for (const Line& line : result.lines)
        for (auto [c, r] : line.cells) vCells[size_t(c)][size_t(r)].remove = true;
    for (auto& column : vCells)
        for (auto& cell : column) {
            if (!cell.remove) continue;
            if (cell.ball) {
                result.cleared.push_back(cell.ball);
                deleteBall(cell.ball);
            }
            cell.color = 0;
            cell.ball.reset();
            cell.remove = false;
        }
    // Works on vBalls, so the cleared balls have to be gone by now. vCells isn't rebuilt
    // afterwards and still shows the moved balls on their old rows.
    closeGaps();
    return result;
}

void Board::closeGaps()
{
    // Every ball by the cell it rests or will rest on: a falling ball holds its cell.
    std::array<std::array<BallPtr, kNbRow>, kNbCol> taken{};
    for (const auto& b : vBalls)
        if (b->vCol >= 0 && b->vCol < kNbCol && b->vRowFinal >= 0 && b->vRowFinal < kNbRow)
            taken[size_t(b->vCol)][size_t(b->vRowFinal)] = b;
    for (int c = 0; c < kNbCol; ++c)
        for (int side = 0; side < 2; ++side) {
            const int step = side == 0 ? 1 : -1;
            int empty = 0;
            // Going outward from the centre, empty counts the holes passed so far. On side 0 with
            // row 4 empty and rows 5 and 6 held, both balls move one row, to 4 and 5. The table
            // keeps the old rows, so these moves don't disturb the count.
            for (int r = innerRow(side); inHalf(side, r); r += step) {
                const BallPtr& b = taken[size_t(c)][size_t(r)];
                if (!b)
                    ++empty;
                else if (empty > 0)
                    b->newFalling(empty);
            }
        }
}

bool Board::isFull()
{
    // A ball in the air leaves its cell empty here, so the answer stays false until all 40 cells
    // hold a landed ball.
    initCells();
    for (const auto& column : vCells)
        for (const auto& cell : column)
            if (cell.color == 0) return false;
    return true;
}

int Board::calcScoreFake(int col, int color)
{
    initCells();
    Cells cells = vCells;
    int row = innerRow(1);
    // Finds the first held cell coming from outside and takes the one before it: row 2 held gives
    // row 1, nothing held gives row 3. Only landed balls are seen, unlike in getRowFinal.
    for (int r = 1; r <= innerRow(1); ++r)
        if (cells[size_t(col)][size_t(r)].color != 0) {
            row = r - 1;
            break;
        }
    cells[size_t(col)][size_t(row)].color = color;
    int value = 0;
    // Lengths count here, not points: a line of four adds 4, a line of three in colour 5 takes off
    // 3.
    for (const Line& line : findLines(cells)) value += line.color == kBadBall ? -line.size() : line.size();
    return value;
}

bool Board::iaCanPlayInCol(int col) const
{
    // The exact comparison finds a ball resting on row 0 because forceFinalRow assigns the whole
    // number.
    return std::none_of(vBalls.begin(), vBalls.end(),
                        [&](const BallPtr& b) { return b->vSide == 1 && b->vCol == col && b->vRow == 0; });
}

} // namespace vyra::game102
