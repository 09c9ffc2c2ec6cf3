// The mirrored ball board as a game: its art on the code's grid, the mirrored opening, which
// touches shoot where, the waiting ball's timer, scoring and chains through real shots, the sour
// ball's lines, the full board and the computer. The game runs on the real runtime with its real
// art, under a bare interface (scores and targets only) and a mode link that answers handicaps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "Games/Game102/Game102.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using namespace game102;

constexpr double kDt = 1.0 / 60;

class Game102Test : public GameFixture<Handicaps, Game102> {
protected:
    /// A game on the stage with its field built, before its start; level 0 is two people.
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vLayerGame); });
        ASSERT_TRUE(game->vLayerGame) << "the art was never converted";
    }
    /// Runs the game's own frame step, as the base does while it runs.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) hooks().onFrame(kDt);
    }
    /// An empty board.
    void clearBoard()
    {
        for (auto& b : game->vBoard.vBalls)
            if (b->vGraf) b->vGraf->removeFromParent();
        game->vBoard.vBalls.clear();
        game->vBoard.initCells();
    }
    /// Balls at rest from a picture of the board, as in the board's own test.
    void lay(const std::vector<std::string>& rows)
    {
        clearBoard();
        for (int r = 0; r < kNbRow; ++r)
            for (int c = 0; c < kNbCol; ++c) {
                const char ch = rows[size_t(r)][size_t(c)];
                if (ch == '.') continue;
                const int side = r < 4 ? 1 : 0;
                auto b = game->vBoard.placeBall(side, ch - '0', c, r);
                b->vGraf = game->ballGraf(side, b->vColor);
                game->refreshPos(*b);
                game->vLayerGame->addChild(b->vGraf);
            }
        game->vBoard.initCells();
    }
    /// The side's waiting ball, made by the first frame, of this colour.
    Player& waiting(int side, int color)
    {
        Player& p = *game->vPlayers[size_t(side)];
        if (!p.vNextBall) p.checkNextColor();
        p.vNextBall->vColor = color;
        return p;
    }
    /// A finger on the drawn column of the side's half, near its edge.
    void tapColumn(int side, int col)
    {
        const double x = 17 + 100 * col + 50;
        hooks().onEventDown(MyTouch(x, side == 0 ? 900 : 60, 1));
    }
    /// Side 1's first waiting ball, whose timer never fires.
    void quietTop()
    {
        frames(1);
        game->vPlayers[1]->removeAutoShoot();
    }
    /// Frames until the side's shot and its chain are resolved.
    void settle(int side)
    {
        for (int i = 0; i < 600 && game->vPlayers[size_t(side)]->isShooting; ++i) frames(1);
        ASSERT_FALSE(game->vPlayers[size_t(side)]->isShooting) << "the shot never resolved";
    }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game102Test, TheArtLiesOnTheCodesGrid)
{
    auto& lib = runtime->library();
    auto bg = lib.create("G102_BG");
    ASSERT_TRUE(bg);
    auto board = bg->findByName("mcBoard");
    ASSERT_TRUE(board);
    const Rect b = board->getBounds(bg.get());
    EXPECT_DOUBLE_EQ(b.x, kPos0X + kGlobalDeltaX);
    EXPECT_DOUBLE_EQ(b.y, kPos0Y);
    EXPECT_DOUBLE_EQ(b.w, kNbCol * kCellSize);
    EXPECT_DOUBLE_EQ(b.h, kNbRow * kCellSize);
    auto mid = bg->findByName("mcMidLine");
    ASSERT_TRUE(mid);
    EXPECT_DOUBLE_EQ(mid->y(), cellY(3.5));
    EXPECT_DOUBLE_EQ(mid->y(), Game102::kHeight / 2);
    for (int c = 0; c < kNbCol; ++c)
        for (int r = 0; r < kNbRow; ++r) {
            const std::string name = "mcCell_" + std::to_string(c) + "_" + std::to_string(r);
            auto cell = bg->findByName(name);
            ASSERT_TRUE(cell) << name;
            EXPECT_DOUBLE_EQ(cell->x(), cellX(c)) << name;
            EXPECT_DOUBLE_EQ(cell->y(), cellY(r)) << name;
            // The hollow is drawn round that point, inside its cell.
            const Rect h = cell->getBounds(bg.get());
            EXPECT_NEAR(h.x + h.w / 2, cellX(c), 0.5) << name;
            EXPECT_NEAR(h.y + h.h / 2, cellY(r), 0.5) << name;
            EXPECT_LE(h.w, kCellSize) << name;
            EXPECT_LE(h.h, kCellSize) << name;
        }
    // A ball of every frame fits its cell; the timer triangles fit a column at their scale.
    auto balls = lib.create("G102_Balls");
    ASSERT_TRUE(balls);
    ASSERT_EQ(balls->totalFrames(), 6);
    for (int f = 1; f <= 6; ++f) {
        balls->gotoAndStop(f);
        const Rect r = balls->getBounds(balls.get());
        EXPECT_GE(r.x, -kCellSize / 2) << "frame " << f;
        EXPECT_GE(r.y, -kCellSize / 2) << "frame " << f;
        EXPECT_LE(r.x + r.w, kCellSize / 2) << "frame " << f;
        EXPECT_LE(r.y + r.h, kCellSize / 2) << "frame " << f;
    }
    for (const char* clip : {"G102_Triangle", "G102_TriangleBorder"}) {
        auto t = lib.create(clip);
        ASSERT_TRUE(t) << clip;
        EXPECT_EQ(t->totalFrames(), 6) << clip;
        EXPECT_LE(t->getBounds(t.get()).w * Game102::vScaleGrafAutoShoot, kCellSize) << clip;
    }
}

TEST_F(Game102Test, TheBoardOpensAsTwoMirroredRowsAndTheTargetsFollowTheHandicap)
{
    struct Case {
        int h0, h1, target0, target1;
    };
    for (const Case& c : {Case{0, 0, 500, 500}, Case{1, 0, 450, 500}, Case{0, 2, 500, 400}}) {
        link->h0 = c.h0;
        link->h1 = c.h1;
        makeGame();
        EXPECT_EQ(ui->getScoreMax(0), c.target0);
        EXPECT_EQ(ui->getScoreMax(1), c.target1);

        const Board& board = game->vBoard;
        ASSERT_EQ(board.vBalls.size(), 10u);
        for (int col = 0; col < kNbCol; ++col) {
            const Cell& low = board.vCells[size_t(col)][4];
            const Cell& high = board.vCells[size_t(kNbCol - 1 - col)][3];
            EXPECT_NE(low.color, 0);
            EXPECT_EQ(low.color, high.color) << "column " << col;
            EXPECT_NE(low.color, game->vBadColor);
            EXPECT_EQ(low.ball->vSide, 0);
            EXPECT_EQ(high.ball->vSide, 1);
        }
        EXPECT_TRUE(Board::findLines(board.vCells).empty());
        // Both players hold the same colours; side 1's columns are mirrored.
        const Player& p0 = *game->vPlayers[0];
        const Player& p1 = *game->vPlayers[1];
        EXPECT_EQ(p0.vSeqColor, p1.vSeqColor);
        ASSERT_EQ(p0.vSeqCol.size(), 30u);
        for (size_t i = 0; i < p0.vSeqCol.size(); ++i) EXPECT_EQ(p1.vSeqCol[i], 4 - p0.vSeqCol[i]);
        EXPECT_EQ(p0.vSeqCol[0], 2);
    }
}

TEST_F(Game102Test, ATapShootsIntoTheDrawnColumnUnderTheFingerInTheSidesOwnHalf)
{
    makeGame();
    quietTop();
    struct Case {
        double x, y;
        int side; ///< the side that shoots, -1 for none
        int col;
    };
    const Case cases[] = {
        {17, 700, 0, 0},   {116.9, 700, 0, 0}, {117, 700, 0, 1}, {516, 600, 0, 4},
        {16, 700, -1, 0},  {517, 700, -1, 0},  {560, 900, -1, 0}, // beside the board
        {270, 479, 1, 2},  {270, 480, 0, 2},   {420, 100, 1, 4},
    };
    for (const Case& c : cases) {
        const size_t before = game->vBoard.vBalls.size();
        hooks().onEventDown(MyTouch(c.x, c.y, 1));
        if (c.side < 0) {
            EXPECT_EQ(game->vBoard.vBalls.size(), before) << c.x << "," << c.y;
            continue;
        }
        ASSERT_GE(game->vBoard.vBalls.size(), before + 1) << c.x << "," << c.y;
        const Ball& shot = *game->vBoard.vBalls[before];
        EXPECT_EQ(shot.vSide, c.side) << c.x << "," << c.y;
        EXPECT_EQ(shot.vCol, c.col) << c.x << "," << c.y;
        settle(0);
        settle(1);
        frames(1);
    }
    // While its ball falls, a side's taps are spent.
    tapColumn(0, 1);
    const size_t during = game->vBoard.vBalls.size();
    tapColumn(0, 3);
    EXPECT_EQ(game->vBoard.vBalls.size(), during);
}

TEST_F(Game102Test, TheTimerShootsTheWaitingBallIntoItsOwnColumnAndShortensWithEveryBall)
{
    makeGame();
    quietTop();
    Player& p = *game->vPlayers[0];
    while (p.vBallsMade < 27) {
        clearBoard();
        p.isShooting = false;
        p.vNextBall.reset();
        p.checkNextColor();
        const int k = p.vBallsMade;
        EXPECT_NEAR(p.vAutoShoot.timerMax, std::max(1.5, 4 - 0.1 * k), 1e-9) << "ball " << k;
    }
    // The next ball, at 1.5 s: nothing before its time, a shot into its own column after.
    clearBoard();
    p.vNextBall.reset();
    p.checkNextColor();
    const int col = p.vNextBall->vCol;
    frames(89);
    EXPECT_TRUE(game->vBoard.vBalls.empty());
    EXPECT_FALSE(p.vAutoShoot.removed);
    frames(2);
    ASSERT_EQ(game->vBoard.vBalls.size(), 1u);
    EXPECT_EQ(game->vBoard.vBalls[0]->vCol, col);
    EXPECT_TRUE(p.isShooting);
    EXPECT_TRUE(p.vAutoShoot.removed);

    // With every column of the half full the ball waits above the middle column, and its
    // timer shoots nothing; once a cell is free again a tap shoots it.
    settle(0);
    lay({".....", ".....", ".....", ".....", "21432", "43214", "21432", "43214"});
    p.vNextBall.reset();
    p.checkNextColor();
    EXPECT_EQ(p.vNextBall->vCol, 2);
    frames(120);
    EXPECT_EQ(game->vBoard.vBalls.size(), 20u);
    EXPECT_TRUE(p.vAutoShoot.removed);
    EXPECT_TRUE(p.vNextBall->vGraf->visible());
    auto corner = game->vBoard.vBalls.back(); // column 4, row 7
    corner->vGraf->removeFromParent();
    game->vBoard.deleteBall(corner);
    game->vBoard.initCells();
    tapColumn(0, 4);
    EXPECT_EQ(game->vBoard.vBalls.size(), 20u);
    EXPECT_TRUE(p.isShooting);
}

TEST_F(Game102Test, AShotScoresItsLinesAndTheGapsItLeavesCanCompleteAChain)
{
    makeGame();
    frames(1);
    // A coral shot into column 0 makes a row of three on row 4 (45); the two mint balls
    // behind it close the gap and make a row of four with the mint already there (80).
    lay({".....", ".....", ".....", ".....", ".1133", ".33..", ".....", "....."});
    waiting(0, 1);
    tapColumn(0, 0);
    settle(0);
    EXPECT_EQ(ui->getScore(0), 45 + 80);
    EXPECT_EQ(ui->getScore(1), 0);
    EXPECT_TRUE(game->vBoard.vBalls.empty());
    EXPECT_FALSE(game->vCarieDone);
    // The cleared balls pulse, then fly off to the puppet's corner and are gone.
    seconds(2);
    EXPECT_EQ(game->vLayerGame->numChildren(), 0u);

    // A line of sour balls costs its points, and side 0 has cleared a sour ball.
    lay({".....", ".....", ".....", ".....", ".55..", ".....", ".....", "....."});
    game->vPlayers[0]->vNextBall.reset();
    waiting(0, kBadBall);
    tapColumn(0, 0);
    settle(0);
    EXPECT_EQ(ui->getScore(0), 125 - 45);
    EXPECT_TRUE(game->vCarieDone);

    // A column across the centre line, completed by side 1, is side 1's; a ball still falling
    // belongs to no line; the lower half closes in.
    lay({".....", ".....", ".....", "..4..", "..4..", "..2..", ".....", "....."});
    game->vPlayers[1]->vNextBall.reset();
    waiting(1, 4);
    tapColumn(1, 2);
    frames(5);
    EXPECT_EQ(ui->getScore(1), 0);
    settle(1);
    EXPECT_EQ(ui->getScore(1), 45);
    ASSERT_EQ(game->vBoard.vBalls.size(), 1u);
    EXPECT_EQ(game->vBoard.vBalls[0]->vRowFinal, 4);
}

TEST_F(Game102Test, AFullBoardWithoutALineEndsTheGameAtOnce)
{
    makeGame();
    frames(1);
    lay({"12341", "34123", "12341", "34123", "21432", "43214", "21432", "4321."});
    EXPECT_FALSE(game->isGameOver());
    waiting(0, 3);
    tapColumn(0, 4);
    for (int i = 0; i < 60 && !game->isGameOver(); ++i) frames(1);
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(ui->getScore(0), 0);
}

TEST_F(Game102Test, TheComputerShootsWhereItsBallCompletesALineAndAvoidsSourLines)
{
    makeGame(3);
    game->startGame();
    ticks();
    game->vPlayers[0]->removeAutoShoot();
    // Side 1's ball is coral: only column 2 (landing on row 3 beside two coral) makes a line.
    lay({".....", ".....", ".....", "...11", "34234", ".....", ".....", "....."});
    Player& p = waiting(1, 1);
    for (int i = 0; i < 180 && game->vBoard.vBalls.size() == 7; ++i) ticks();
    ASSERT_EQ(game->vBoard.vBalls.size(), 8u);
    EXPECT_EQ(game->vBoard.vBalls.back()->vSide, 1);
    EXPECT_EQ(game->vBoard.vBalls.back()->vCol, 2);
    EXPECT_FALSE(game->iaCanPlay()) << "every tap starts a wait";
    for (int i = 0; i < 120 && p.isShooting; ++i) ticks();
    EXPECT_EQ(ui->getScore(1), 45);

    // Only sour lines would come of every free column: the computer does not shoot.
    lay({"55.55", "55.55", "55.55", "55.55", ".....", ".....", ".....", "....."});
    p.vNextBall.reset();
    waiting(1, kBadBall);
    seconds(2.5);
    EXPECT_EQ(game->vBoard.vBalls.size(), 16u);
    EXPECT_FALSE(p.isShooting);
}

TEST_F(Game102Test, TheComputerOutscoresTheTimerShotsOfAnIdleHuman)
{
    for (int level = 1; level <= 3; ++level) {
        makeGame(level);
        game->startGame();
        seconds(40);
        // Level 1 chooses its column at random half the time: it keeps up with the timer's
        // shots at least; the others pull ahead.
        if (level == 1)
            EXPECT_GE(ui->getScore(1), ui->getScore(0)) << "level " << level;
        else
            EXPECT_GT(ui->getScore(1), ui->getScore(0)) << "level " << level;
    }
}

TEST_F(Game102Test, TheGamesOwnStateChangesTheHash)
{
    makeGame();
    frames(1);
    lay({".....", ".....", ".....", ".....", "....1", ".....", ".....", "..2.."});
    Ball& ball = *game->vBoard.vBalls.front();
    Player& p0 = *game->vPlayers[0];
    ASSERT_TRUE(p0.vNextBall);
    expectEachFlipMovesTheHash(*game, {
        {"the sour colour", [&] { game->vBadColor = game->vBadColor % 5 + 1; }},
        {"the seasonal colour", [&] { game->vColorAlt += 1; }},
        {"a sour ball cleared", [&] { game->vCarieDone = !game->vCarieDone; }},
        {"a ball's side", [&] { ball.vSide = 1 - ball.vSide; }},
        {"a ball's column", [&] { ball.vCol = (ball.vCol + 1) % kNbCol; }},
        {"a ball's colour", [&] { ball.vColor = ball.vColor % 5 + 1; }},
        {"a ball's row", [&] { ball.vRow += 1; }},
        {"a ball's last row", [&] { ball.vRowFinal += 1; }},
        {"a falling ball", [&] { ball.vFalling = !ball.vFalling; }},
        {"a side shooting", [&] { p0.isShooting = !p0.isShooting; }},
        {"a side's balls made", [&] { p0.vBallsMade += 1; }},
        {"a timer's length", [&] { p0.vAutoShoot.timerMax += 0.5; }},
        {"a timer's run", [&] { p0.vAutoShoot.timerDone += 0.5; }},
        {"a timer counting", [&] { p0.vAutoShoot.mode = 1 - p0.vAutoShoot.mode; }},
        {"the waiting ball's colour", [&] { p0.vNextBall->vColor = p0.vNextBall->vColor % 5 + 1; }},
    });
}

} // namespace
} // namespace vyra::test
