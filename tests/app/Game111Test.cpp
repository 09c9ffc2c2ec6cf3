// The walker and wanted items' rules: the field as set up, which touch throws which item, the
// throw and its decision at the arrival, the walker's growing steps and the handicap, the
// scores as her position, the hand help's alternation; and the art that must agree with them.
// The game runs on the real runtime with its real art, under a bare interface and a mode link
// that answers the handicaps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>
#include <utility>

#include "Games/Game111/Game111.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "VYRA_Games.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game111::Game111;
using game111::Juliet;
using game111::Player;

class Game111Test : public GameFixture<Handicaps, Game111> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vJuliet); });
        ASSERT_TRUE(game->vPlayers[1]) << "the art was never converted";
        game->startGame();
        ticks();
    }
    Player& player(int side) { return *game->vPlayers[size_t(side)]; }
    Juliet& juliet() { return *game->vJuliet; }
    void down(double x, double y, int id = 1) { hooks().onEventDown(MyTouch(x, y, id)); }
    void frame(double dt = 1.0 / 60) { hooks().onFrame(dt); }
    /// Frame steps until the walker asks for an item (at most n).
    void untilRequest(int n = 600)
    {
        for (int i = 0; i < n && game->vMode != Game111::Wait; ++i) frame();
        ASSERT_EQ(game->vMode, Game111::Wait);
    }
    /// Runs the tweens: a thrown item arrives after 0.2 s.
    void run(double seconds)
    {
        for (int i = 0; i < int(std::lround(seconds * 60)); ++i) ticks();
    }
    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game111Test, TheFieldStartsWithTheWalkerOnTheLeftAndBothRowsInOneOrder)
{
    link->h0 = 2; // the handicap never changes the targets
    makeGame();
    EXPECT_EQ(ui->getScoreMax(0), 100);
    EXPECT_EQ(ui->getScoreMax(1), 100);
    EXPECT_EQ(ui->vTimeMax, 40000);
    EXPECT_STREQ(VYRA_Games::registeredInfo(111)->version, "0.1.0");
    EXPECT_EQ(juliet().vPos, (Vec2{122, 480}));
    EXPECT_EQ(juliet().vGraf->rotation(), -90);
    const std::set<int> frames(game->vItemOrder.begin(), game->vItemOrder.end());
    EXPECT_EQ(frames, (std::set<int>{1, 2, 3, 4}));
    const double places[4] = {64.05, 173.85, 436.15, 545.95};
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(player(0).vItemPos[size_t(i)].x, places[i], 1e-9);
        EXPECT_NEAR(player(0).vItemPos[size_t(i)].y, 910.08, 1e-9);
        EXPECT_NEAR(player(1).vItemPos[size_t(i)].x, places[3 - i], 1e-9);
        EXPECT_NEAR(player(1).vItemPos[size_t(i)].y, 49.92, 1e-9);
        EXPECT_EQ(player(1).vItems[size_t(i)]->rotation(), 180);
        EXPECT_EQ(player(0).vItems[size_t(i)]->currentFrame(), game->vItemOrder[size_t(i)]);
        EXPECT_EQ(player(1).vItems[size_t(i)]->currentFrame(), game->vItemOrder[size_t(i)]);
    }
    // Drawing order: background, walker, side 0's items and puppet, side 1's items and puppet.
    EXPECT_EQ(game->vGame->childIndex(juliet().vGraf.get()), 1);
    EXPECT_EQ(game->vGame->childIndex(player(0).vItems[0].get()), 2);
    EXPECT_EQ(game->vGame->childIndex(player(0).vPuppetBox.get()), 6);
    EXPECT_EQ(game->vGame->childIndex(player(1).vPuppetBox.get()), 11);
    EXPECT_NEAR(player(1).vPuppetBox->y(), -19.2, 1e-9);
    // The first step sets both scores to 50.
    frame();
    EXPECT_EQ(ui->getScore(0), 50);
    EXPECT_EQ(ui->getScore(1), 50);
}

TEST_F(Game111Test, TheArtAgreesWithTheTurnTheBubbleAndTheItems)
{
    makeGame();
    auto& lib = runtime->library();
    auto walker = lib.create("G111_Juliet");
    ASSERT_TRUE(walker);
    EXPECT_GE(walker->totalFrames(), 3);
    std::set<std::string> labels;
    for (auto& [label, f] : walker->labels()) labels.insert(label);
    EXPECT_TRUE(labels.count("walk") && labels.count("walk_end"));
    // Standing and walking she is drawn lying with her head toward +x, so that the -90 degree
    // turn stands her up; her win pose is upright as drawn.
    for (int f : {1, 4, 7}) {
        walker->gotoAndStop(f);
        const Rect b = walker->getBounds(walker.get());
        EXPECT_GT(b.w, 1.5 * b.h) << "frame " << f;
        EXPECT_GT(b.right(), -b.left() + 40) << "frame " << f;
    }
    walker->gotoAndStop(2);
    const Rect win = walker->getBounds(walker.get());
    EXPECT_GT(win.h, 1.5 * win.w);
    EXPECT_LT(win.top(), -win.bottom() - 40);
    // The bubble's tail points toward +x.
    auto bubble = lib.create("G111_Bulle");
    ASSERT_TRUE(bubble);
    const Rect bb = bubble->getBounds(bubble.get());
    EXPECT_GT(bb.right(), -bb.left() + 10);
    // Five item frames, each centred and about the same size, so that they read alike from
    // either edge.
    auto items = lib.create("G111_Items");
    ASSERT_TRUE(items);
    EXPECT_EQ(items->totalFrames(), 5);
    for (int f = 1; f <= 5; ++f) {
        items->gotoAndStop(f);
        const Rect b = items->getBounds(items.get());
        EXPECT_NEAR(b.left() + b.right(), 0, 4) << "frame " << f;
        EXPECT_NEAR(b.top() + b.bottom(), 0, 4) << "frame " << f;
        EXPECT_NEAR(b.w, 88, 6) << "frame " << f;
    }
}

TEST_F(Game111Test, ATapThrowsTheItemOfItsFifthOnItsOwnSideOnly)
{
    struct Case {
        double x, y;
        int side, item; // side -1: nothing thrown
    };
    const Case cases[] = {
        {10, 900, 0, 0},   {130, 700, 0, 1},  {250, 900, -1, 0}, {380, 950, 0, 2}, {600, 900, 0, 3},
        {10, 50, 1, 3},    {130, 280, 1, 2},  {300, 50, -1, 0},  {400, 20, 1, 1},  {500, 60, 1, 0},
        {60, 480, -1, 0},  {60, 672, -1, 0},  {60, 288, -1, 0},  {-1000, -1000, -1, 0}, {700, 900, -1, 0},
    };
    for (const Case& c : cases) {
        makeGame();
        untilRequest();
        down(c.x, c.y);
        for (int side = 0; side < 2; ++side) {
            const bool thrown = side == c.side;
            EXPECT_EQ(player(side).vWaitAction, !thrown) << c.x << "," << c.y;
            EXPECT_EQ(player(side).vCurItem, thrown ? c.item : -1) << c.x << "," << c.y;
        }
        // One throw per request: a second tap changes nothing.
        if (c.side == 0) {
            down(10, 900, 2);
            EXPECT_EQ(player(0).vCurItem, c.item);
        }
    }
}

TEST_F(Game111Test, TheFirstRightItemWinsAWrongOneLeavesTheRequestOpen)
{
    makeGame();
    untilRequest();
    const int wanted = juliet().vCurItem;
    const int wrong = (wanted + 1) % 4;
    const Vec2 before = juliet().vPos;
    player(1).onItemChoice(wrong);
    run(0.3);
    EXPECT_EQ(game->vMode, Game111::Wait); // nothing ended
    EXPECT_EQ(player(1).vCurItem, -1);
    player(1).onItemChoice(wanted); // spent
    EXPECT_EQ(player(1).vCurItem, -1);
    player(0).onItemChoice(wanted);
    run(0.1);
    EXPECT_EQ(game->vMode, Game111::Wait); // still in flight
    EXPECT_EQ(juliet().vNbMove, 0);
    run(0.15); // arrived: the round is won and the walk toward side 0 begins
    EXPECT_NE(game->vMode, Game111::Wait);
    EXPECT_FALSE(player(0).vWaitAction);
    EXPECT_FALSE(player(1).vWaitAction);
    EXPECT_EQ(juliet().vNbMove, 1);
    EXPECT_NEAR(juliet().vTarget.y, before.y + 41, 1e-9);

    // A right item thrown late arrives after the patience ran out: it only flies back.
    makeGame();
    untilRequest();
    game->vJulietPatience = 0.1;
    player(0).onItemChoice(juliet().vCurItem);
    frame(0.15);
    EXPECT_EQ(game->vMode, Game111::Over);
    EXPECT_EQ(juliet().vTarget, juliet().vPos); // no winner: no step
    run(0.25);
    EXPECT_EQ(player(0).vCurItem, -1);
    EXPECT_EQ(juliet().vNbMove, 1);
}

TEST_F(Game111Test, TheStepsGrowBySixAndTheHandicapLengthensTheWinnersStep)
{
    makeGame();
    // Five wins by side 0 move her 41 + 47 + 53 + 59 + 65 = 265; four only 200.
    double y = 480;
    const double steps[] = {41, 47, 53, 59, 65};
    for (double d : steps) {
        juliet().moveToSide(0);
        y += d;
        EXPECT_NEAR(juliet().vTarget.y, y, 1e-9);
        juliet().vPos = juliet().vTarget;
        if (d == 59) {
            EXPECT_NEAR(y - 480, 200, 1e-9);
        }
    }
    EXPECT_NEAR(y - 480, 265, 1e-9);
    // A round without a winner moves her by 0 but lengthens every later step.
    makeGame();
    juliet().moveToSide(-1);
    EXPECT_EQ(juliet().vTarget, juliet().vPos);
    juliet().moveToSide(1);
    EXPECT_NEAR(juliet().vTarget.y, 480 - 47, 1e-9);

    link->h0 = 2;
    makeGame();
    juliet().moveToSide(0);
    EXPECT_NEAR(juliet().vTarget.y, 480 + 65.6, 1e-9);
    juliet().vPos = {122, 480};
    juliet().moveToSide(1);
    EXPECT_NEAR(juliet().vTarget.y, 480 - 47, 1e-9);
}

TEST_F(Game111Test, TheScoresAreHerPositionTruncatedAndATargetShowsHerWin)
{
    struct Case {
        double y;
        int s0, s1;
    };
    const Case cases[] = {{480, 50, 50}, {521, 58, 41}, {545.6, 63, 36}, {433, 40, 59},
                          {719, 99, 0},  {241, 0, 99},  {720, 100, 0},   {900, 100, 0}};
    for (const Case& c : cases) {
        makeGame();
        juliet().vPos.y = c.y;
        game->checkScore();
        EXPECT_EQ(ui->getScore(0), c.s0) << c.y;
        EXPECT_EQ(ui->getScore(1), c.s1) << c.y;
        EXPECT_EQ(game->vCurWinning, c.y > 480 ? 0 : c.y < 480 ? 1 : -1) << c.y;
    }
    makeGame();
    juliet().vPos.y = 240;
    game->checkScore();
    EXPECT_EQ(ui->getScore(1), 100);
    EXPECT_EQ(juliet().vGraf->rotation(), 180);
    EXPECT_EQ(juliet().vGraf->currentFrame(), 2);
    EXPECT_EQ(game->vHeartSide, 1);
    EXPECT_EQ(game->vHeartNb, 1);
}

TEST_F(Game111Test, TheHandHelpAlternatesItsTwoPlacesFromGameToGame)
{
    makeGame();
    const int first = Game111::vHandStep;
    hooks().showHandHelp();
    EXPECT_EQ(Game111::vHandStep, 1 - first);
    EXPECT_EQ(game->vHandRestart, 1.5);
    makeGame();
    EXPECT_EQ(Game111::vHandStep, 1 - first); // carried over to the next game
    hooks().showHandHelp();
    EXPECT_EQ(Game111::vHandStep, first);
}

TEST_F(Game111Test, TheReplayHashCoversEveryHiddenFieldOfTheSerenade)
{
    makeGame();
    startPlay();
    Player& pl = *game->vPlayers[1];
    expectEachFlipMovesTheHash(*game, {
        {"mode", [&] { game->vMode = game->vMode == Game111::Wait ? Game111::Walk : Game111::Wait; }},
        {"item order", [&] { std::swap(game->vItemOrder[0], game->vItemOrder[1]); }},
        {"colour", [&] { ++game->vColorAlt; }},
        {"patience", [&] { game->vJulietPatience += 1; }},
        {"nearer", [&] { game->vCurWinning = game->vCurWinning == 0 ? 1 : 0; }},
        {"position x", [&] { game->vJuliet->vPos.x += 1; }},
        {"position y", [&] { game->vJuliet->vPos.y += 1; }},
        {"moves", [&] { ++game->vJuliet->vNbMove; }},
        {"wish", [&] { game->vJuliet->vCurItem = (game->vJuliet->vCurItem + 1) % 4; }},
        {"item played", [&] { ++pl.vCurItem; }},
        {"waits", [&] { pl.vWaitAction = !pl.vWaitAction; }},
    });
}

} // namespace
} // namespace vyra::test
