// The mirrored ball board's rules without any display: which lines a check finds and what they
// are worth, where shot balls come to rest, how gaps close (falling balls hold the cells they
// will rest on), the full board, the computer's evaluation and the shared sequences.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <numeric>
#include <string>
#include <vector>

#include "Games/Game102/Board.hpp"

namespace vyra::test {
namespace {

using namespace game102;

/// A board laid from a picture: eight strings of five cells, row 0 first ('.' empty, '1' to
/// '5' a ball at rest of that colour, of the side whose half the row is in).
Board lay(const std::vector<std::string>& rows)
{
    Board board;
    for (int r = 0; r < kNbRow; ++r)
        for (int c = 0; c < kNbCol; ++c) {
            const char ch = rows[size_t(r)][size_t(c)];
            if (ch != '.') board.placeBall(r < 4 ? 1 : 0, ch - '0', c, r);
        }
    board.initCells();
    return board;
}

int points(const std::vector<Line>& lines)
{
    return std::accumulate(lines.begin(), lines.end(), 0, [](int sum, const Line& l) { return sum + calcScore(l.size()); });
}

/// Every ball by the cell it rests or will rest on; fails on a cell held twice.
void expectNoSharedCell(const Board& board)
{
    std::map<std::pair<int, int>, int> count;
    for (const auto& b : board.vBalls) {
        EXPECT_TRUE(inHalf(b->vSide, b->vRowFinal)) << "a ball bound outside its half";
        const int held = ++count[std::make_pair(b->vCol, b->vRowFinal)];
        EXPECT_EQ(held, 1) << "two balls share cell " << b->vCol << "," << b->vRowFinal;
    }
}

TEST(Game102Board, ChecksFindRowsColumnsAndEveryDiagonalWalkWithTheirPoints)
{
    struct Case {
        const char* what;
        std::vector<std::string> rows;
        int lines;
        int points;
    };
    const Case cases[] = {
        {"a row of three", {".....", ".....", ".....", ".....", "111..", ".....", ".....", "....."}, 1, 45},
        {"a row of four scores as one line", {".....", ".....", ".....", ".....", ".2222", ".....", ".....", "....."}, 1, 80},
        {"an empty cell breaks a run", {".....", ".....", ".....", ".....", "11.11", ".....", ".....", "....."}, 0, 0},
        {"a column across the centre line", {".....", ".....", "3....", "3....", "3....", "3....", ".....", "....."}, 1, 80},
        {"a column of eight", {"4....", "4....", "4....", "4....", "4....", "4....", "4....", "4...."}, 1, 320},
        {"a diagonal of four gives its last three too",
         {".....", ".....", ".....", ".....", "1....", ".1...", "..1..", "...1."}, 2, 125},
        {"a diagonal of five gives four and three more",
         {".....", ".....", ".....", "1....", ".1...", "..1..", "...1.", "....1"}, 3, 250},
        {"the other diagonal", {".....", ".....", ".....", ".....", "..2..", ".2...", "2....", "....."}, 1, 45},
        {"a shared ball scores in both lines",
         {".....", ".....", ".....", ".....", "333..", "3....", "3....", "....."}, 2, 90},
        {"two colours side by side", {".....", ".....", ".....", ".....", "11122", "....2", "....2", "....."}, 2, 90},
    };
    for (const Case& c : cases) {
        const Board board = lay(c.rows);
        const auto lines = Board::findLines(board.vCells);
        EXPECT_EQ(int(lines.size()), c.lines) << c.what;
        EXPECT_EQ(points(lines), c.points) << c.what;
    }
}

TEST(Game102Board, AShotRestsOnTheCentreLineOrOnTheLastBallOfItsHalf)
{
    Board board = lay({".....", ".....", "2....", "3....", "1....", ".....", ".....", "....."});
    EXPECT_EQ(board.getRowFinal(0, 0), 5);
    EXPECT_EQ(board.getRowFinal(1, 0), 1);
    EXPECT_EQ(board.getRowFinal(0, 1), 4);
    EXPECT_EQ(board.getRowFinal(1, 1), 3);
    // A ball still falling counts by the row it will rest on.
    auto shot = board.addBall(0, 2, 0);
    EXPECT_EQ(shot->vRowFinal, 5);
    EXPECT_TRUE(shot->vFalling);
    EXPECT_EQ(board.getRowFinal(0, 0), 6);
    // It enters at row position 8 and falls 12 rows a second until it rests.
    EXPECT_DOUBLE_EQ(shot->vRow, 8);
    EXPECT_FALSE(shot->update(0.2));
    EXPECT_DOUBLE_EQ(shot->vRow, 8 - 12 * 0.2);
    EXPECT_TRUE(shot->update(0.1));
    EXPECT_EQ(shot->vRow, 5);
    EXPECT_FALSE(shot->vFalling);
    EXPECT_FALSE(shot->update(1));
}

TEST(Game102Board, ACheckClearsItsLinesAndTheBallsFurtherOutCloseTheGaps)
{
    Board board = lay({".....", "4....", "4....", "1....", "2222.", "3....", "4....", "....."});
    const auto result = board.check();
    ASSERT_EQ(result.lines.size(), 1u);
    EXPECT_EQ(result.cleared.size(), 4u);
    EXPECT_EQ(board.vBalls.size(), 5u);
    // Column 0 of the lower half lost row 4: the two balls beyond it fall one row inward.
    std::map<int, int> finalOfRow;
    for (const auto& b : board.vBalls)
        if (b->vCol == 0 && b->vSide == 0) {
            EXPECT_TRUE(b->vFalling);
            finalOfRow[b->vColor] = b->vRowFinal;
        }
    EXPECT_EQ(finalOfRow[3], 4);
    EXPECT_EQ(finalOfRow[4], 5);
    // The upper half, untouched, stays at rest.
    for (const auto& b : board.vBalls) {
        if (b->vSide == 1) {
            EXPECT_FALSE(b->vFalling);
        }
    }
    expectNoSharedCell(board);
}

TEST(Game102Board, AFallingBallHoldsTheCellItWillRestOnWhenGapsClose)
{
    // Column 0, lower half: a ball falling to row 4 (its row 5 was cleared a moment ago),
    // row 5 empty, a ball at rest on row 6. The resting ball may only come to row 5.
    Board board;
    auto falling = board.placeBall(0, 1, 0, 5);
    falling->newFalling(1);
    auto resting = board.placeBall(0, 2, 0, 6);
    board.closeGaps();
    EXPECT_EQ(falling->vRowFinal, 4);
    EXPECT_EQ(resting->vRowFinal, 5);
    expectNoSharedCell(board);

    // Row 4 empty, a ball falling to row 5, one resting on row 6: both move in by one.
    Board second;
    auto inbound = second.placeBall(0, 1, 0, 6);
    inbound->newFalling(1);
    auto outer = second.placeBall(0, 2, 0, 6 + 1);
    second.closeGaps();
    EXPECT_EQ(inbound->vRowFinal, 4);
    EXPECT_EQ(outer->vRowFinal, 5);
    expectNoSharedCell(second);

    // The same in side 1's half, where inward is up in row number.
    Board top;
    auto down = top.placeBall(1, 1, 3, 2);
    down->newFalling(1);
    auto beyond = top.placeBall(1, 2, 3, 1);
    top.closeGaps();
    EXPECT_EQ(down->vRowFinal, 3);
    EXPECT_EQ(beyond->vRowFinal, 2);
    expectNoSharedCell(top);
}

TEST(Game102Board, TheBoardIsFullOnlyWithFortyBallsAtRest)
{
    std::vector<std::string> rows = {"12341", "34123", "12341", "34123", "21432", "43214", "21432", "4321."};
    Board board = lay(rows);
    EXPECT_FALSE(board.isFull());
    auto last = board.addBall(0, 1, 4);
    EXPECT_EQ(last->vRowFinal, 7);
    EXPECT_FALSE(board.isFull()) << "a falling ball does not fill its cell";
    last->forceFinalRow();
    EXPECT_TRUE(board.isFull());
}

TEST(Game102Board, TheComputerValuesAColumnByTheLinesItsBallWouldMake)
{
    Board board = lay({".....", ".....", ".....", "11.5.", "55...", "5....", ".....", "....."});
    // Column 2 lands on row 3 and completes a row of three.
    EXPECT_EQ(board.calcScoreFake(2, 1), 3);
    // A colour of no line is worth nothing; a sour line counts against the column.
    EXPECT_EQ(board.calcScoreFake(2, 3), 0);
    EXPECT_EQ(board.calcScoreFake(3, 5), 0);
    EXPECT_EQ(board.calcScoreFake(2, 5), -3);
    // In a column holding balls the ball lands beyond the last of them.
    Board stacked = lay({".....", "..1..", "..1..", "..2..", ".....", ".....", ".....", "....."});
    EXPECT_EQ(stacked.calcScoreFake(2, 1), 3);
    // The evaluation leaves the cells as they were.
    EXPECT_TRUE(stacked.isFree(2, 0));
    EXPECT_FALSE(stacked.isFree(2, 1));
}

TEST(Game102Board, BothSidesShareOneSequenceWithTheSourBallInPlaceOfOneColour)
{
    // A fixed source of numbers: the bad colour comes from the 101st draw.
    int n = 0;
    const Sequences s = Sequences::draw([&n] { return double((n++ * 37) % 100) / 100; });
    ASSERT_EQ(s.colors.size(), 100u);
    ASSERT_EQ(s.columns.size(), 30u);
    EXPECT_EQ(n, 100 + 1 + 29);
    EXPECT_EQ(s.columns.front(), 2);
    EXPECT_EQ(s.badColor, int(double((100 * 37) % 100) / 100 * 4) + 1);
    EXPECT_EQ(std::count(s.colors.begin(), s.colors.end(), s.badColor), 0);
    EXPECT_GT(std::count(s.colors.begin(), s.colors.end(), kBadBall), 0);
    for (int c : s.colors) EXPECT_TRUE(c >= 1 && c <= 5);
    for (int c : s.columns) EXPECT_TRUE(c >= 0 && c <= 4);
    // The opening balls: each colour but the bad one twice, so the opening holds no line.
    const auto opening = openingColors(3);
    EXPECT_EQ(opening, (std::vector<int>{1, 1, 2, 2, 4, 4}));
}

} // namespace
} // namespace vyra::test
