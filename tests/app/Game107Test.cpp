// The rope race as a game: the ropes and their shared colours, the fixed tap zones and the
// colour each gives, right and wrong taps, the block after a wrong tap and its restore (also
// when blocks follow each other), the used-up rope, the end by shares, the computer; and the
// art that must agree with the code. The game runs on the real runtime with its real art,
// under a bare interface (scores and targets only) and a mode link that answers handicaps.
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>

#include "Games/Game107/Game107.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/MyTouch.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game107::CupCake;
using game107::Game107;

class Game107Test : public GameFixture<Handicaps, Game107> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vPlayers[1]); });
        ASSERT_TRUE(game->vPlayers[1]) << "the art was never converted";
    }
    void start() { startPlay(); }
    CupCake& rope(int side) { return *game->vPlayers[size_t(side)]->cupcake; }
    bool ready(int side) { return game->vPlayers[size_t(side)]->ready; }
    /// A touch-down at a point, as the stage gives it, then its release.
    void tap(double x, double y)
    {
        game->touchDown(MyTouch(x, y, 1));
        game->touchUp(MyTouch(x, y, 1));
    }
    /// The point of the zone (left or right of the screen) that gives `color` to `side` now.
    Vec2 zoneFor(int side, int color)
    {
        const auto order = game->vPlayers[size_t(side)]->vCurShuffle;
        const bool aLeft = side == 0;
        const bool left = (color == order[0]) == aLeft;
        return {left ? Game107::kZoneLeftX : Game107::kZoneRightX, Game107::kZoneY[side]};
    }
    void tapColor(int side, int color)
    {
        const Vec2 p = zoneFor(side, color);
        tap(p.x, p.y);
    }
    /// Ticks until the side is ready; the seconds it took, or -1 after `limit`.
    double untilReady(int side, double limit)
    {
        for (int i = 1; i <= int(limit * 60); ++i) {
            ticks();
            if (ready(side)) return i / 60.0;
        }
        return -1;
    }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game107Test, RopesShareTheirFirstThirtyColoursAndGrowByTheOpponentsHandicap)
{
    link->h0 = 2;
    makeGame();
    EXPECT_EQ(ui->getScoreMax(0), 30);
    EXPECT_EQ(ui->getScoreMax(1), 40);
    EXPECT_EQ(rope(0).size(), 30);
    EXPECT_EQ(rope(1).size(), 40);
    EXPECT_EQ(ui->vTimeMax, 60000);
    EXPECT_DOUBLE_EQ(ui->vGameOverDelay, 6);
    // The segment to match runs from the last index down; the first 30 to match are the same.
    for (int k = 0; k < 30; ++k)
        EXPECT_EQ(rope(0).vSeq[size_t(29 - k)].color, rope(1).vSeq[size_t(39 - k)].color) << k;
    EXPECT_EQ(game->vPlayers[0]->vShuffle, game->vPlayers[1]->vShuffle);
    EXPECT_EQ(game->vPlayers[0]->vShuffleIndex, 1); // set-up takes the list's second order
    // The segment to match lies at x = 131 (side 0) and 491 (side 1).
    EXPECT_DOUBLE_EQ(rope(0).vGraf->x() - CupCake::vSize * (rope(0).vCur + 1), 131);
    EXPECT_DOUBLE_EQ(rope(1).vGraf->x() + CupCake::vSize * (rope(1).vCur + 1), 491);
}

TEST_F(Game107Test, ZonesStayWhereTheButtonsFirstStoodAndGiveTheColourShownOnTheirHalf)
{
    makeGame();
    start();
    struct Case {
        double x, y;
        int side; // the side that scores, -1 for none
    } cases[] = {
        {118, 876, 0}, {118 + 120, 876, 0}, {499, 876 - 120, 0}, {118 + 121, 876, -1},
        {152.5 + 100, 876, -1}, // on the shown button, beyond the zone
        {499, 83, 1}, {118, 83 + 120, 1}, {305, 480, -1},
    };
    for (const auto& c : cases) {
        // The colour each zone gives is that of the button shown on its half of the screen.
        for (int side = 0; side < 2; ++side)
            for (int color = 1; color <= 2; ++color) {
                const Game107::Zone zone{0, color, side};
                const double shownX = game->button(side, game->zoneColor(zone))->x();
                EXPECT_EQ(shownX < 305, color == 1) << side << " " << color;
            }
        const int score[2] = {ui->getScore(0), ui->getScore(1)};
        tap(c.x, c.y);
        for (int side = 0; side < 2; ++side) {
            const bool acted = ui->getScore(side) != score[side] || !ready(side);
            EXPECT_EQ(acted, c.side == side) << c.x << "," << c.y << " side " << side;
        }
        seconds(1.5);
    }
    // Every order shows colour a on the player's own left.
    seconds(0.3);
    for (int side = 0; side < 2; ++side) {
        const auto order = game->vPlayers[size_t(side)]->vCurShuffle;
        EXPECT_DOUBLE_EQ(game->button(side, order[0])->x(), side == 0 ? Game107::kLeftX : Game107::kRightX);
        EXPECT_DOUBLE_EQ(game->button(side, order[1])->x(), side == 0 ? Game107::kRightX : Game107::kLeftX);
    }
}

TEST_F(Game107Test, TheHumanCanTapTheComputersZonesAndTapsBeforeTheStartCountForNobody)
{
    makeGame(1);
    tapColor(0, rope(0).getColorWanted());
    EXPECT_EQ(ui->getScore(0), 0);
    start();
    tapColor(1, rope(1).getColorWanted());
    EXPECT_EQ(ui->getScore(1), 1);
}

TEST_F(Game107Test, AWrongTapBlocksTheSideForASecondAndItsFallbackNeverCutsALaterBlockShort)
{
    makeGame();
    start();
    const int wrong = 3 - rope(0).getColorWanted();
    tapColor(0, wrong);
    EXPECT_FALSE(ready(0));
    tapColor(0, 3 - wrong); // blocked: nothing
    EXPECT_EQ(ui->getScore(0), 0);
    const double first = untilReady(0, 2);
    EXPECT_NEAR(first, 1.0, 0.05);
    for (int c = 1; c <= 2; ++c) EXPECT_DOUBLE_EQ(game->button(0, c)->scaleX(), 1);

    // A second wrong tap 0.1 s after the side is back, while the first fallback is pending:
    // the block runs its full course from the second tap and ends within 1.4 s of it.
    seconds(0.1);
    tapColor(0, 3 - rope(0).getColorWanted());
    ASSERT_FALSE(ready(0));
    seconds(0.5); // past the first tap's fallback at 1.4 s
    EXPECT_FALSE(ready(0));
    const double second = 0.5 + untilReady(0, 1.5);
    EXPECT_GT(second, 0.9);
    EXPECT_LE(second, 1.4);
    for (int c = 1; c <= 2; ++c) EXPECT_DOUBLE_EQ(game->button(0, c)->scaleX(), 1);
    tapColor(0, rope(0).getColorWanted());
    EXPECT_EQ(ui->getScore(0), 1);
}

TEST_F(Game107Test, TheFallbackReadiesTheSideWithin1_4sWhenTheTweenRestoreIsLost)
{
    makeGame();
    start();
    tapColor(1, 3 - rope(1).getColorWanted());
    // The ordinary restore's tweens are lost; only the frame step's fallback is left.
    for (int c = 1; c <= 2; ++c) game->tweens().killTweensOf(game->button(1, c).get());
    game->tweens().killDelayedCallsTo(&game->vPlayers[1]);
    const double back = untilReady(1, 3);
    EXPECT_GT(back, 1.3);
    EXPECT_LE(back, 1.42);
    for (int c = 1; c <= 2; ++c) EXPECT_DOUBLE_EQ(game->button(1, c)->scaleX(), 1);
}

TEST_F(Game107Test, AUsedUpRopeTakesNoTapAndTheComputerRests)
{
    makeGame(3);
    start();
    // Side 1 (the computer) pulls in all but its last segment.
    auto& r = rope(1);
    while (r.vCur > 0) ASSERT_TRUE(r.onColor(r.getColorWanted()));
    game->vPlayers[1]->ready = true;
    tapColor(1, r.getColorWanted());
    ASSERT_TRUE(r.usedUp());
    EXPECT_EQ(ui->getScore(1), 30);
    // A second tap in the same frame, on either zone, reads nothing.
    tap(Game107::kZoneLeftX, Game107::kZoneY[1]);
    tap(Game107::kZoneRightX, Game107::kZoneY[1]);
    EXPECT_FALSE(r.onColor(1));
    EXPECT_FALSE(r.onColor(2));
    EXPECT_EQ(r.getColorWanted(), 0);
    EXPECT_EQ(r.vCur, -1);
    EXPECT_EQ(ui->getScore(1), 30);
    EXPECT_DOUBLE_EQ(r.xFor(r.vCur), 500);
    ticks(30);
    ASSERT_TRUE(game->isGameOver());
    EXPECT_EQ(game->endResult()->winner, 1);
    EXPECT_EQ(r.vCupcake->currentFrame(), 2);
}

TEST_F(Game107Test, BothCupcakesReachedInOneFrameAreADrawWhicheverSideTapsFirst)
{
    for (int first : {0, 1}) {
        SCOPED_TRACE("side " + std::to_string(first) + " taps first");
        makeGame();
        start();
        for (int side = 0; side < 2; ++side)
            while (rope(side).vCur > 0) rope(side).onColor(rope(side).getColorWanted());
        ASSERT_FALSE(game->isGameOver());
        tapColor(first, rope(first).getColorWanted());
        tapColor(1 - first, rope(1 - first).getColorWanted());
        ticks(2);
        ASSERT_TRUE(game->isGameOver());
        EXPECT_EQ(ui->getScore(0), ui->getScoreMax(0));
        EXPECT_EQ(ui->getScore(1), ui->getScoreMax(1));
        EXPECT_EQ(game->endResult()->winner, -1);
    }
}

TEST_F(Game107Test, AtTheTimeTheLargerShareOfItsRopeWins)
{
    link->h0 = 2; // side 1's rope: 40
    makeGame();
    start();
    for (int i = 0; i < 30; ++i) rope(1).onColor(rope(1).getColorWanted());
    for (int i = 0; i < 25; ++i) rope(0).onColor(rope(0).getColorWanted());
    game->onTimeout();
    ASSERT_TRUE(game->endResult());
    EXPECT_EQ(game->endResult()->winner, 0); // 25 of 30 beats 30 of 40
}

TEST_F(Game107Test, TheComputerNeverTakesTheWrongButtonTwiceInARowAndWinsAtLevelThree)
{
    makeGame(1);
    start();
    int wrongs = 0, lastWrong = -2, decisions = 0;
    for (int i = 0; i < 60 * 40 && !game->isGameOver(); ++i) {
        const bool before = game->vIALastError;
        const double wait = game->iaWait();
        ticks();
        if (game->iaWait() > wait + 1e-9) {
            ++decisions;
            if (game->vIALastError && !before) {
                EXPECT_NE(lastWrong, decisions - 1) << "two wrong decisions in a row";
                lastWrong = decisions;
                ++wrongs;
            }
        }
    }
    EXPECT_GT(decisions, 10);
    EXPECT_GT(wrongs, 2); // level 1 errs often

    makeGame(3);
    start();
    for (int i = 0; i < 60 * 61 && !game->isGameOver(); ++i) ticks();
    ASSERT_TRUE(game->isGameOver());
    EXPECT_EQ(game->endResult()->winner, 1);
    EXPECT_EQ(ui->getScore(1), 30);
}

TEST_F(Game107Test, RopeSegmentsTileAt130AndEachButtonWearsItsRopesColour)
{
    auto& lib = runtime->library();
    auto corde = lib.create("G107_Corde");
    ASSERT_TRUE(corde);
    for (int frame : {1, 2, 4, 5}) {
        corde->gotoAndStop(frame);
        auto part = corde->findByName("mcSegment");
        ASSERT_TRUE(part) << frame;
        const Rect b = part->getBounds(corde.get());
        EXPECT_NEAR(b.top(), -CupCake::vSize / 2, 0.5) << frame;
        EXPECT_NEAR(b.bottom(), CupCake::vSize / 2, 0.5) << frame;
    }
    // The colour parts' fills, read from the drawing itself.
    std::ifstream in(VYRA_SOURCE_DIR "/art/games/107.svg");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string svg = ss.str();
    auto body = [&](const std::string& id) {
        const size_t at = svg.find("<symbol id=\"" + id + "\"");
        EXPECT_NE(at, std::string::npos) << id;
        return svg.substr(at, svg.find("</symbol>", at) - at);
    };
    auto fills = [](const std::string& text, int color) {
        std::vector<std::string> out;
        const std::regex re("data-name=\"mcColor" + std::to_string(color) + "\"[^>]*fill=\"(#[0-9a-fA-F]{6})\"");
        for (auto it = std::sregex_iterator(text.begin(), text.end(), re); it != std::sregex_iterator(); ++it)
            out.push_back((*it)[1]);
        return out;
    };
    const std::string rope = body("G107_Corde"), button = body("G107_Button");
    std::string fill[3];
    for (int c = 1; c <= 2; ++c) {
        const auto r = fills(rope, c), b = fills(button, c);
        ASSERT_FALSE(r.empty()) << c;
        ASSERT_EQ(b.size(), 1u) << c;
        for (const auto& f : r) EXPECT_EQ(f, b[0]) << "colour " << c;
        fill[c] = b[0];
    }
    // The two colours differ in brightness, so that they cannot be mistaken by anyone.
    auto luma = [](const std::string& hex) {
        const int v = std::stoi(hex.substr(1), nullptr, 16);
        return 0.299 * (v >> 16) + 0.587 * ((v >> 8) & 255) + 0.114 * (v & 255);
    };
    EXPECT_GT(std::abs(luma(fill[1]) - luma(fill[2])), 60);
    // Each colour's frame carries it: frame c shows mcColor<c> and not the other.
    auto clip = lib.create("G107_Button");
    ASSERT_TRUE(clip);
    for (int c = 1; c <= 2; ++c) {
        clip->gotoAndStop(c);
        auto mine = clip->findByName("mcColor" + std::to_string(c));
        auto other = clip->findByName("mcColor" + std::to_string(3 - c));
        EXPECT_TRUE(mine && mine->visible()) << c;
        EXPECT_FALSE(other && other->visible()) << c;
    }
}

TEST_F(Game107Test, TheGamesOwnStateChangesTheHash)
{
    makeGame();
    start();
    auto& p1 = *game->vPlayers[1];
    expectEachFlipMovesTheHash(*game, {
        {"the computer's last error", [&] { game->vIALastError = !game->vIALastError; }},
        {"a side's last error", [&] { game->vLastError[0] += 1; }},
        {"a side ready", [&] { p1.ready = !p1.ready; }},
        {"a side's shuffle", [&] { p1.vShuffleIndex += 1; }},
        {"a rope pulled in", [&] { p1.cupcake->vCur += 1; }},
        {"a rope's colour", [&] { p1.cupcake->vSeq.back().color = 3 - p1.cupcake->vSeq.back().color; }},
    });
}

} // namespace
} // namespace vyra::test
