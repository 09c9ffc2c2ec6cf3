// Frogs across the logs: the art against the rules (logs of 100, 150 and 200 drawn from their
// left end and wholly opaque, the wake's and the button's labels, land and water where the
// rows and banks lie), the rows and their ring of lengths, which side a touch is for and the
// jump rule, landings on a log, in the water and near a log's end, the hold at a side edge,
// new frogs, points on the far bank and the last one, meetings of opposite frogs, the targets
// under each handicap, the computer at each level, and the replay hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "Games/Game133/Game133.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game133::Game133;
using game133::Line;
using game133::Player;
using game133::Tronc;

// Both sides' frogs live in one list, game->vPlayers, and the tests set their positions, rows and
// flags directly instead of playing up to a situation. Steps run at 60 a second, so ticks(60) is
// one second of play.
class Game133Test : public GameFixture<Handicaps, Game133> {
protected:
    // Builds a fresh game on each call, so a test can loop over cases. Raw Line and Tronc pointers
    // taken from the game before must not be used after it. A failed ASSERT here leaves only this
    // helper, and the test body goes on.
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return game->vLines.size() == 4; });
        ASSERT_EQ(game->vLines.size(), 4u) << "the art was never converted";
    }
    void start()
    {
        startPlay();
        ASSERT_TRUE(game->isRunning());
    }
    // Press and release come with no step between them, so whatever the press starts can be
    // checked before the game has moved.
    void tap(Vec2 p, int id = 1)
    {
        hooks().onEventDown(MyTouch(p.x, p.y, id));
        hooks().onEventUp(MyTouch(p.x, p.y, id));
    }
    // Each point lies about 78 units from its side's corner, (610, 960) for side 0 and (0, 0) for
    // side 1, well inside the touch zone.
    void jump(int side) { tap(side == 0 ? Vec2{560, 900} : Vec2{50, 60}); }
    // Keeps the order of vPlayers, so front() is the side's earliest frog still in play. The
    // shared pointers let a test go on reading a frog after the game has dropped it from the list.
    std::vector<std::shared_ptr<Player>> frogs(int side) const
    {
        std::vector<std::shared_ptr<Player>> out;
        for (const auto& f : game->vPlayers)
            if (f->vSide == side) out.push_back(f);
        return out;
    }
    /// A log of the row whose middle lies in the middle part of the field.
    Tronc* logNearMiddle(int row)
    {
        Line* line = game->getLineFromNum(row);
        // The margins leave room for the 45 units a log drifts during a jump: a right end below
        // 490 is still below 535 on landing, short of the 560 where a frog is held. The pointer
        // belongs to the row and lasts only as long as the row keeps the log.
        for (const auto& log : line->vTroncs)
            if (log->left() > 120 && log->right() < 490) return log.get();
        return nullptr;
    }
    /// Steps until the row has a log well inside the field.
    Tronc* waitForLog(int row)
    {
        // 600 steps are 10 s, or 1000 units of drift, more than the field's width. Even a log of
        // 200 stays 170 units of travel, about 102 steps, within the window, so looking once a
        // step cannot miss it. The caller must check for null.
        for (int i = 0; i < 600; ++i) {
            if (Tronc* log = logNearMiddle(row)) return log;
            ticks();
        }
        return nullptr;
    }
    /// Puts the frog where a jump now lands it `offset` units from the left end of the log,
    /// allowing for the log's drift during the jump.
    void aimAt(Player& frog, const Tronc& log, double offset)
    {
        // Direction times 100 units/s times 0.45 s gives 45 units. With a log at 200 drifting
        // right, an offset of 15 puts the frog at 260, where the log's left end will be 245 on
        // landing. A negative offset aims at the gap to the left of the log.
        const double drift = log.vLine.vDir * Line::kSpeed * Player::vJumpDelay;
        frog.vPos.x = log.left() + drift + offset;
    }
    /// Runs the 0.45 s of a jump (27 steps).
    void land() { ticks(27); }
    static int alphaAt(const BitmapData& pic, int x, int y) { return int(pic.getPixel32(x, y) >> 24); }

    std::shared_ptr<InterfaceXXX> ui;
};

// The art ------------------------------------------------------------------------------------

TEST_F(Game133Test, LogsAreFullRectanglesOfTheirLengthsFromTheirLeftEnd)
{
    Library& lib = runtime->library();
    for (const char* cls : {"G133_Tronc", "G133_Tronc_Halloween"}) {
        auto log = lib.create(cls);
        ASSERT_TRUE(log) << cls;
        ASSERT_EQ(log->totalFrames(), 4) << cls;
        // The frame number is the log's length in steps of 50: frame 2 is 100 wide and frame 4 is
        // 200.
        for (int f = 2; f <= 4; ++f) {
            log->gotoAndStop(f);
            const Rect r = log->getBounds(log.get());
            EXPECT_NEAR(r.x, 0, 0.5) << cls << " frame " << f;
            EXPECT_NEAR(r.w, f * Tronc::vStepWidth, 0.5) << cls << " frame " << f;
            EXPECT_NEAR(r.y + r.h / 2, 0, 0.5) << cls << " frame " << f << " is centred on its row";
            BitmapData pic(int(r.w), int(r.h), true, 0);
            // Shifts the drawing so that its bounds start at the bitmap's corner. A log centred on
            // its row has half its height at negative y, which would otherwise be cut off.
            pic.draw(*log, Matrix::translation(-r.x, -r.y));
            int holes = 0;
            // Even a partly transparent edge pixel counts as a hole, so the outline has to fill
            // its pixels completely.
            for (int y = 0; y < pic.height(); ++y)
                for (int x = 0; x < pic.width(); ++x) holes += alphaAt(pic, x, y) < 255;
            EXPECT_EQ(holes, 0) << cls << " frame " << f << " converts opaque with nothing black in it";
        }
    }
}

TEST_F(Game133Test, TheWakeAndTheButtonCarryTheLabelsThePlayUses)
{
    Library& lib = runtime->library();
    auto wake = lib.create("G133_Water");
    ASSERT_TRUE(wake);
    EXPECT_EQ(wake->frameOfLabel("pulse"), 1);
    EXPECT_GT(wake->frameOfLabel("pulse_end"), 1);
    auto button = lib.create("G133_Button");
    ASSERT_TRUE(button);
    EXPECT_GT(button->frameOfLabel("press"), 0);
    EXPECT_GT(button->frameOfLabel("release"), 0);
    makeGame();
    for (int side = 0; side < 2; ++side) {
        ASSERT_TRUE(game->vButton[size_t(side)]);
        ASSERT_TRUE(game->vButton[size_t(side)]->part("mcCap")) << "the button converts part by part";
    }
}

TEST_F(Game133Test, TheBackgroundShowsLandOnTheBanksAndWaterUnderTheRows)
{
    auto bg = runtime->library().create("G133_BG");
    ASSERT_TRUE(bg);
    BitmapData pic(610, 960, true, 0);
    pic.draw(*bg, Matrix::translation(0, 0));
    // Water is a pixel whose blue beats its green and exceeds its red by more than 60. For example
    // (40, 120, 200) passes, while a grey or a green does not.
    auto isWater = [&](int x, int y) {
        const uint32_t p = pic.getPixel32(x, y);
        const int r = int((p >> 16) & 255), g = int((p >> 8) & 255), b = int(p & 255);
        return b > g && b > r + 60;
    };
    for (int x : {60, 200, 305, 450, 560}) {
        for (double y : {57.6, 902.4}) EXPECT_FALSE(isWater(x, int(y))) << x << "," << y << " is land";
        for (double y : {210.0, 390.0, 570.0, 750.0}) EXPECT_TRUE(isWater(x, int(y))) << x << "," << y << " is water";
    }
}

// Rows ----------------------------------------------------------------------------------------

TEST_F(Game133Test, RowsLieWhereTheRulesSayAndDriftBothWays)
{
    // A dir of 0 marks a row without logs, for which only the height is checked. Apart from row 0,
    // the rows mirror each other: row k at y has row -k at 960 - y, as 210 and 750 for rows 2 and
    // -2.
    struct Case { int row; double y; int dir, side; };
    for (const Case& c : {Case{4, -57.6, 0, 0}, Case{3, 57.6, 0, 0}, Case{2, 210, -1, 1}, Case{1, 390, 1, 1},
                          Case{-1, 570, -1, 0}, Case{-2, 750, 1, 0}, Case{-3, 902.4, 0, 0}, Case{-4, 1017.6, 0, 0},
                          Case{0, 0, 0, 0}}) {
        EXPECT_NEAR(Game133::getPosLine(c.row), c.y, 1e-9) << c.row;
        if (c.dir == 0) continue;
        makeGame();
        const Line* line = game->getLineFromNum(c.row);
        ASSERT_TRUE(line) << c.row;
        EXPECT_EQ(line->vDir, c.dir) << c.row;
        EXPECT_EQ(line->vSide, c.side) << c.row;
        EXPECT_DOUBLE_EQ(line->vY, c.y);
        // The logs of side 1's rows are drawn flipped top to bottom, to face the player at the
        // other end.
        for (const auto& log : line->vTroncs) EXPECT_EQ(log->vGraf->scaleY(), c.side == 1 ? -1 : 1) << c.row;
    }
    // The banks have a height but no Line, so the lookup gives null and callers must allow for it.
    // This asks the game left by the last river row of the loop.
    EXPECT_FALSE(game->getLineFromNum(3));
}

TEST_F(Game133Test, LogsAndGapsAlternateFromARingOfLengthsTwoToFour)
{
    // The seed has to be set before the game is made, because the rings are already drawn when it
    // is ready.
    kit::Toolz::setSeed(4);
    makeGame();
    std::map<int, int> counts;
    for (const auto& line : game->vLines) {
        ASSERT_EQ(line->vSeq.size(), 100u);
        for (int n : line->vSeq) ++counts[n];
        // Along the drift, each log is followed upstream by a gap of the next length.
        const auto& logs = line->vTroncs;
        // vTroncs runs from the most downstream log to the most upstream, so the gap is measured
        // the other way round for each drift. Drifting right, a log at 400 followed by one from
        // 100 to 250 leaves a gap of 150.
        for (size_t i = 1; i < logs.size(); ++i) {
            const double gap = line->vDir > 0 ? logs[i - 1]->left() - logs[i]->right() : logs[i]->left() - logs[i - 1]->right();
            EXPECT_GE(gap, 100 - 1e-9);
            EXPECT_LE(gap, 200 + 1e-9);
            EXPECT_NEAR(std::fmod(gap, 50), 0, 1e-9);
        }
        // The chain reaches past the upstream edge.
        EXPECT_TRUE(line->vDir > 0 ? line->vMin < 0 : line->vMin > 610);
    }
    // count() is asked before any use of counts[1], which would itself create the key.
    EXPECT_EQ(counts.count(1), 0u);
    // Four rings of 100 give 400 draws. The tolerance lets the twos number from 168 to 232, and
    // the threes and the fours from 68 to 132 each.
    EXPECT_NEAR(counts[2] / 400.0, 0.5, 0.08);
    EXPECT_NEAR(counts[3] / 400.0, 0.25, 0.08);
    EXPECT_NEAR(counts[4] / 400.0, 0.25, 0.08);

    // Drifting: logs move at 100 units/s, new ones come in upstream, old ones go downstream.
    start();
    Line& row = *game->vLines[3];
    // The front log is the most downstream and so the first to leave. The measurement holds only
    // while the same log stays in front for the whole second.
    const double before = row.vTroncs.front()->left();
    ticks(60);
    EXPECT_NEAR(row.vTroncs.front()->left() - before, 100, 1e-6);
    ticks(60 * 12);
    // 810 is the field's 610 plus 200, the longest log. In these 12 s the row drifts 1200 units,
    // so the logs in view at the start have long gone past and must have been dropped.
    for (const auto& log : row.vTroncs) EXPECT_LE(log->left(), 810);
    EXPECT_LT(row.vMin, 0);
}

TEST_F(Game133Test, ALogHoldsAPointStrictlyBetweenItsEnds)
{
    makeGame();
    Line& row = *game->vLines[2];
    const Tronc& log = *row.vTroncs[2];
    // Compared by address, so it must be this very log. Gaps are at least 100 wide, so a point at
    // or just beyond an end cannot belong to a neighbour.
    EXPECT_EQ(row.searchTronc(log.left() + 1), &log);
    EXPECT_EQ(row.searchTronc(log.right() - 1), &log);
    EXPECT_EQ(row.searchTronc(log.left()), nullptr) << "an end is water";
    EXPECT_EQ(row.searchTronc(log.right()), nullptr);
}

// Touches and jumps ---------------------------------------------------------------------------

TEST_F(Game133Test, ATouchInASidesCornerZoneJumpsItsFrogsOnlyWhenNoneIsInTheAir)
{
    // A side of -1 expects neither side to jump. The pair at 249 and 250 units fixes the zone's
    // radius as a strict limit: 250 itself is already outside.
    struct Case { const char* what; Vec2 at; int side; };
    for (const Case& c : {Case{"side 0's corner", {500, 900}, 0}, Case{"249 units from side 0's corner", {610 - 249, 960}, 0},
                          Case{"250 units from it", {610 - 250, 960}, -1}, Case{"side 1's corner", {100, 80}, 1},
                          Case{"the middle", {305, 480}, -1}}) {
        makeGame();
        start();
        tap(c.at);
        for (int side = 0; side < 2; ++side)
            EXPECT_EQ(frogs(side).front()->vJumping, side == c.side) << c.what << ", side " << side;
    }
    makeGame();
    start();
    jump(0);
    auto first = frogs(0).front();
    // 10 of the jump's 27 steps, so the frog is still in the air at the second press. The button
    // goes down even for a refused touch, while vJumps counts only the jumps that were made.
    ticks(10);
    hooks().onEventDown(MyTouch(560, 900, 7));
    EXPECT_EQ(game->vButton[0]->currentFrame(), 2) << "pressed";
    EXPECT_TRUE(first->vJumping);
    EXPECT_EQ(game->vJumps[0], 1) << "refused while in the air";
    hooks().onEventUp(MyTouch(560, 900, 7));
    EXPECT_EQ(game->vButton[0]->currentFrame(), 1) << "released";
}

TEST_F(Game133Test, TheFirstLandingOnALogBringsASecondFrogAndTheNextTapMovesBoth)
{
    makeGame();
    start();
    Tronc* log = waitForLog(-2);
    ASSERT_TRUE(log);
    auto frog = frogs(0).front();
    // The middle of even the shortest log is 50 units from either end, clear of the ends where a
    // frog shakes.
    aimAt(*frog, *log, log->getWidth() / 2);
    jump(0);
    land();
    ASSERT_FALSE(frog->vJumping);
    EXPECT_EQ(frog->vCurTronc, log);
    EXPECT_EQ(frog->vCurLine, -2);
    EXPECT_FALSE(frog->isShaking);
    ASSERT_EQ(frogs(0).size(), 2u) << "a second frog on the bank";
    const double x = frog->vPos.x;
    // Half a second at 100 units/s. The frog lands at 485 at most and so ends at 535 at most,
    // before the hold at 560 could cut the ride short.
    ticks(30);
    EXPECT_NEAR(frog->vPos.x - x, 50, 1e-6) << "riding the log";
    // A frog that has not shown yet holds its side's jump.
    game->addPlayer(0);
    ASSERT_TRUE(frogs(0).back()->isHidden());
    jump(0);
    EXPECT_EQ(game->vJumps[0], 1) << "not while a new frog has not shown";
    ticks(1);
    EXPECT_FALSE(frogs(0).back()->isHidden());
    // The next jump lands the first frog on row -1, which may hold no log under it: either
    // way both jumped.
    jump(0);
    EXPECT_TRUE(frog->vJumping);
    EXPECT_TRUE(frogs(0)[1]->vJumping);
}

TEST_F(Game133Test, ALandingInAGapFallsAtOnceAndAShakyOneFallsAfterSevenTenthsOfASecond)
{
    // Offsets of 10 and 15 enclose the limit for shaking: 10 units from the end shakes, 15 does
    // not.
    struct Case { const char* what; double offset; bool shaky; bool jumpsAgain; };
    for (const Case& c : {Case{"in the gap", -20, false, false}, Case{"10 units from the end", 10, true, false},
                          Case{"10 units from the end, then a jump", 10, true, true}, Case{"15 units in", 15, false, false}}) {
        makeGame();
        start();
        Tronc* log = waitForLog(-2);
        ASSERT_TRUE(log) << c.what;
        auto frog = frogs(0).front();
        aimAt(*frog, *log, c.offset);
        jump(0);
        land();
        if (c.offset < 0) {
            EXPECT_TRUE(frog->vFallen) << c.what;
            EXPECT_EQ(frogs(0).size(), 1u) << c.what << ": a new frog for the one that fell";
            continue;
        }
        EXPECT_EQ(frog->isShaking, c.shaky) << c.what;
        // The landing has just brought a new frog, and until that one shows it blocks its side's
        // jumps. Without this step the jump below would be refused and the frog would go on
        // shaking.
        ticks(1);
        if (c.jumpsAgain) {
            // Row -1 drifts the other way: a log there may or may not catch the frog; it no
            // longer shakes off row -2 either way.
            jump(0);
            EXPECT_FALSE(frog->isShaking) << c.what;
            continue;
        }
        // With the step above this makes 40 steps, or 0.67 s. The two that follow reach 42,
        // exactly 0.7 s.
        ticks(39);
        EXPECT_FALSE(frog->vFallen) << c.what << ": 0.7 s have not passed";
        ticks(2);
        EXPECT_EQ(frog->vFallen, c.shaky) << c.what;
    }
}

TEST_F(Game133Test, AFrogCarriedToASideEdgeStaysThereAndFallsWhenItsLogHasPassed)
{
    makeGame();
    start();
    Tronc* log = waitForLog(-2); // drifting right
    ASSERT_TRUE(log);
    auto frog = frogs(0).front();
    // Near the end that leads the drift, so the frog reaches the edge with most of the log still
    // behind it, yet 20 units in, far enough not to shake.
    aimAt(*frog, *log, log->getWidth() - 20);
    jump(0);
    land();
    ASSERT_EQ(frog->vCurTronc, log);
    const size_t before = frogs(0).size();
    // The log's left end starts beyond 120 and has at most 440 units to go to 560, about 264
    // steps, so 600 is ample.
    for (int i = 0; i < 600 && !frog->vFallen; ++i) {
        ticks();
        if (frog->vFallen) break;
        EXPECT_LE(frog->vPos.x, 560 + 1e-9);
        // The sum is where a free ride would have taken the frog. With the log at 450 and the frog
        // 130 along it that is 580, and the frog must stand at exactly 560 while the log slides on
        // beneath it.
        if (log->left() + frog->vPosOnTronc > 560) {
            EXPECT_DOUBLE_EQ(frog->vPos.x, 560);
        }
    }
    EXPECT_TRUE(frog->vFallen);
    // Reads the raw pointer after the fall, which relies on the row keeping a log for a while
    // after it has passed 560.
    EXPECT_GT(log->left(), 560 - 1e-6) << "it fell when the log had passed";
    // The landing had made two frogs, and only the one on the bank remains. A fall into a gap, by
    // contrast, is made good at once.
    EXPECT_EQ(frogs(0).size(), before - 1) << "no new frog for a fall from the edge";
}

// Points -----------------------------------------------------------------------------------------

TEST_F(Game133Test, AFrogOnTheFarBankScoresHopsOffAndTheLastPointStaysOnTheBank)
{
    // The target is 5 without a handicap, so starting from 4 makes this crossing the last point
    // and starting from 0 does not.
    for (int score : {0, 4}) {
        makeGame();
        start();
        ui->setScore(score, 0);
        auto frog = frogs(0).front();
        // Row, height and the first-jump flag are set together so that they agree: row 2 lies at
        // 210, and one more jump reaches the far bank, row 3.
        frog->vCurLine = 2; // as if it had crossed
        frog->vPos = {300, 210};
        frog->oneJumpDone = true;
        jump(0);
        land();
        EXPECT_EQ(ui->getScore(0), score + 1);
        EXPECT_TRUE(frog->hasWon);
        if (score == 4) {
            EXPECT_FALSE(frog->vJumping) << "the winning frog stays";
            ticks(2);
            EXPECT_TRUE(game->isGameOver());
            continue;
        }
        EXPECT_TRUE(frog->vJumping) << "hops off the field";
        EXPECT_FALSE(game->canJump(0));
        land();
        // The test's own pointer keeps the old frog alive, so a new frog cannot take its address
        // and be mistaken for it.
        EXPECT_TRUE(std::none_of(game->vPlayers.begin(), game->vPlayers.end(), [&](const auto& f) { return f == frog; }));
        EXPECT_FALSE(frogs(0).empty()) << "a new frog on the bank";
    }
}

TEST_F(Game133Test, TwoLastPointsInOneFrameBothCountAndMakeADraw)
{
    makeGame();
    start();
    ui->setScore(4, 4);
    for (int side = 0; side < 2; ++side) {
        auto frog = frogs(side).front();
        frog->vCurLine = side == 0 ? 2 : -2; // one row from the far bank
        // The two places mirror each other, 610 - 150 = 460 and 960 - 210 = 750, and the frogs
        // jump away from each other, so they cannot meet on the way.
        frog->vPos = {side == 0 ? 150.0 : 460.0, side == 0 ? 210.0 : 750.0};
        frog->oneJumpDone = true;
    }
    // Both jumps start before any step runs, so both land in the same step. The end must be judged
    // after both points are in, or the second would be lost and the draw with it.
    jump(0);
    jump(1);
    land();
    EXPECT_EQ(ui->getScore(0), 5);
    EXPECT_EQ(ui->getScore(1), 5);
    ticks(2);
    ASSERT_TRUE(game->isGameOver());
    ASSERT_TRUE(game->endResult());
    EXPECT_EQ(game->endResult()->winner, -1);
    for (int side = 0; side < 2; ++side) EXPECT_TRUE(frogs(side).front()->hasWon) << "each stays on its far bank";
}

TEST_F(Game133Test, AnAirborneFrogKnocksOffAStillOneAndOnEqualPartsTheEarlierIsKnocked)
{
    makeGame();
    start();
    auto a = frogs(0).front();
    auto b = frogs(1).front();
    // Only the positions change; each frog's row is still that of its own bank.
    a->vPos = {300, 500};
    b->vPos = {300, 560};
    // True means that the frog it is called on has been knocked off, which sets its vPushDir. From
    // then on it takes part in no meeting.
    EXPECT_TRUE(a->collide(*b)) << "neither ever jumped: the one called is knocked off";
    EXPECT_TRUE(a->vPushDir);
    EXPECT_FALSE(b->vPushDir);
    EXPECT_FALSE(a->collide(*b)) << "a frog knocked off meets nobody";

    makeGame();
    start();
    a = frogs(0).front();
    b = frogs(1).front();
    a->vPos = {300, 500};
    b->vPos = {300, 420};
    // Started directly, without a touch. Side 1 jumps toward larger y, so from 420 this frog heads
    // for the still one at 500.
    b->startJump();
    ticks(1);
    EXPECT_TRUE(a->vPushDir) << "the frog in the air knocks off the still one";
    EXPECT_FALSE(b->vPushDir);
    // The knocked frog leaves the list at once, so the side has no frog at all until the new one
    // comes.
    EXPECT_TRUE(frogs(0).empty());
    ticks(30);
    EXPECT_EQ(frogs(0).size(), 1u) << "a new frog once the knocked one has gone";
}

TEST_F(Game133Test, TargetsFallByEachSidesOwnHandicap)
{
    // Each target is 5 less the side's own handicap, so a handicap of 2 gives 3. The link must be
    // set before makeGame, since the targets are already in place when the game is ready.
    struct Case { int h0, h1, t0, t1; };
    for (const Case& c : {Case{0, 0, 5, 5}, Case{2, 0, 3, 5}, Case{0, 1, 5, 4}}) {
        link->h0 = c.h0;
        link->h1 = c.h1;
        makeGame();
        EXPECT_EQ(ui->getScoreMax(0), c.t0);
        EXPECT_EQ(ui->getScoreMax(1), c.t1);
    }
}

// The computer -------------------------------------------------------------------------------

TEST_F(Game133Test, TheComputerJumpsAtThePaceOfItsLevel)
{
    // 20 s against an idle human on a fixed seed: the jumps it made.
    struct Case { int level, least, most; };
    // At level 1 this allows a jump every 1.8 to 4 s, at level 3 one every 0.9 to 1.3 s. The
    // ranges of neighbouring levels overlap, so a change of pace may need them set anew.
    for (const Case& c : {Case{1, 5, 11}, Case{2, 11, 17}, Case{3, 15, 22}}) {
        // Seeded anew for each level, so that a level's count does not depend on the draws used by
        // the one before.
        kit::Toolz::setSeed(6);
        makeGame(c.level);
        start();
        playFor(*ui, 20000);
        EXPECT_GE(game->vJumps[1], c.least) << "level " << c.level;
        EXPECT_LE(game->vJumps[1], c.most) << "level " << c.level;
    }
}

TEST_F(Game133Test, TheReplayHashMovesWithTheGamesOwnState)
{
    makeGame();
    start();
    // A flip must really change its value to prove anything. The two flags are set to true on
    // frogs that have not jumped yet, where they are still false.
    expectEachFlipMovesTheHash(*game, {
        {"vJumps", [this] { ++game->vJumps[0]; }},
        {"vMin", [this] { game->vLines[0]->vMin += 1; }},
        {"vDraws", [this] { ++game->vLines[1]->vDraws; }},
        {"oneJumpDone", [this] { frogs(0).front()->oneJumpDone = true; }},
        {"isShaking", [this] { frogs(1).front()->isShaking = true; }},
        {"vPosOnTronc", [this] { frogs(1).front()->vPosOnTronc = 12; }},
    });
}

} // namespace
} // namespace vyra::test
