// The puzzle's rules: the art the pieces and holes rely on, the heap (decoys, copies by
// handicap, the band), taking and dragging, the drop (whose picture a copy completes, the
// reach, the push back into the band, the feedback by where the touch ends), the pause, and
// the computer (its seven top pieces, its own copy, its retry when all are held).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <fstream>
#include <memory>
#include <regex>
#include <set>
#include <sstream>

#include "Games/Game129/Game129.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game129::Game129;
using game129::Piece;

constexpr double kCellW = 70;
constexpr double kCellH = 56;
constexpr double kGridX = -280;
constexpr double kGridY = -176;
/// A knob's reach past its cell's edge, and the outline's half width.
constexpr double kKnob = 19;
constexpr double kInk = 1.5;

Rect cell(int n)
{
    const int r = (n - 1) / 8;
    const int c = (n - 1) % 8;
    return {kGridX + kCellW * c, kGridY + kCellH * r, kCellW, kCellH};
}

class Game129Test : public GameFixture<Handicaps, Game129> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return !game->vPieces.empty(); });
        ASSERT_FALSE(game->vPieces.empty()) << "the art was never converted";
    }
    void start() { startPlay(); }
    std::vector<std::shared_ptr<Piece>> copies(int side) const
    {
        std::vector<std::shared_ptr<Piece>> list;
        for (const auto& p : game->vPieces)
            if (p->vNum == game->vMissing && p->owner() == side) list.push_back(p);
        return list;
    }
    Vec2 centreOf(const Piece& p) const
    {
        const Rect b = game->pieceBox(p);
        return {b.x + b.w / 2, b.y + b.h / 2};
    }
    /// Takes the piece (brought to the top first) and drags it so that its origin lies at
    /// `to`, the touch ending at `end` (by default where the drag led it).
    void dragTo(const std::shared_ptr<Piece>& p, Vec2 to, int id = 1, std::optional<Vec2> end = {})
    {
        game->vGame->setChildIndex(p->vGraf.get(), game->vGame->numChildren() - 1);
        const Vec2 from = centreOf(*p);
        const Vec2 delta{to.x - p->vGraf->x(), to.y - p->vGraf->y()};
        hooks().onEventDown(MyTouch(from.x, from.y, id));
        ASSERT_EQ(p->vTouchId, id);
        Vec2 at{from.x + delta.x, from.y + delta.y};
        hooks().onEventMove(MyTouch(at.x, at.y, id));
        if (end) {
            // The finger ends elsewhere; the piece is held where it was led.
            hooks().onEventMove(MyTouch(end->x, end->y, id));
            p->vGraf->setPosition(to.x, to.y);
            at = *end;
        }
        hooks().onEventUp(MyTouch(at.x, at.y, id));
    }
    Vec2 place(int side) const { return game->vPlayers[size_t(side)]->vPos; }
    bool inBand(const Piece& p) const
    {
        const Rect b = game->pieceBox(p);
        const Rect z = Game129::kZone;
        return b.left() >= z.left() - 0.5 && b.right() <= z.right() + 0.5 && b.top() >= z.top() - 0.5 &&
               b.bottom() <= z.bottom() + 0.5;
    }

    std::shared_ptr<InterfaceXXX> ui;
};

/// Relative luminance of a colour written #rrggbb.
double luminance(const std::string& hex)
{
    double c[3];
    for (int i = 0; i < 3; ++i) {
        const double v = std::stoi(hex.substr(1 + 2 * i, 2), nullptr, 16) / 255.0;
        c[i] = v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
    }
    return 0.2126 * c[0] + 0.7152 * c[1] + 0.0722 * c[2];
}

// The pieces' outlines are drawn in dark ink, so every picture's sky and ground stay light
// behind them: at least 3 to 1 against the ink at each stop of their gradients, or the heap
// cannot be read (the Halloween night once was ink on ink).
TEST(Game129Art, EveryPicturesSkyAndGroundStandOutFromTheInk)
{
    std::ifstream in(VYRA_SOURCE_DIR "/art/games/129.svg");
    std::stringstream ss;
    ss << in.rdbuf();
    const std::string svg = ss.str();
    const double ink = luminance("#2b1b3d");
    for (const char* look : {"", "_Halloween", "_Christmas"})
        for (const char* part : {"g129sky", "g129gr"}) {
            const std::string id = std::string(part) + look;
            std::smatch m;
            ASSERT_TRUE(std::regex_search(svg, m, std::regex("id=\"" + id + "\"[^>]*>(.*?)</linearGradient>"))) << id;
            const std::string stops = m[1].str();
            const std::regex stop("stop-color=\"(#[0-9a-fA-F]{6})\"");
            int n = 0;
            for (std::sregex_iterator it(stops.begin(), stops.end(), stop), end;
                 it != end; ++it, ++n) {
                const double l = luminance((*it)[1].str());
                EXPECT_GE((l + 0.05) / (ink + 0.05), 3.0) << id << " " << (*it)[1].str();
            }
            EXPECT_GE(n, 2) << id;
        }
}

TEST_F(Game129Test, EachPieceIsDrawnAtItsPlaceFromOneOriginWithTightBoundsAndAMatchingSlot)
{
    Library& lib = runtime->library();
    auto slots = lib.create("G129_Puzzle_Empty");
    ASSERT_TRUE(slots);
    ASSERT_EQ(slots->totalFrames(), 40);
    auto mask = lib.create("G129_Mask");
    auto board = lib.create("G129_BG");
    ASSERT_TRUE(mask && board);
    const Rect cut = mask->getBounds(mask.get());
    EXPECT_NEAR(cut.w, 580, 1);
    EXPECT_NEAR(cut.h, 300, 1);
    EXPECT_NEAR(cut.x + cut.w / 2, 0, 0.5);
    EXPECT_NEAR(cut.y + cut.h / 2, 0, 0.5);
    const Rect tray = board->getBounds(board.get());
    EXPECT_GE(tray.left(), cut.left() - 0.5);
    EXPECT_LE(tray.right(), cut.right() + 0.5);

    for (const char* cls : {"G129_Puzzle", "G129_Puzzle_Halloween", "G129_Puzzle_Christmas"}) {
        SCOPED_TRACE(cls);
        auto pieces = lib.create(cls);
        ASSERT_TRUE(pieces);
        ASSERT_EQ(pieces->totalFrames(), 40);
        Rect all;
        for (int n = 1; n <= 40; ++n) {
            SCOPED_TRACE("piece " + std::to_string(n));
            pieces->gotoAndStop(n);
            slots->gotoAndStop(n);
            const Rect b = pieces->getBounds(pieces.get());
            const Rect c = cell(n);
            const int r = (n - 1) / 8;
            const int col = (n - 1) % 8;
            // The cell, plus a knob only where a neighbour is, plus the outline.
            EXPECT_LE(b.left(), c.left() + 0.5);
            EXPECT_GE(b.left(), c.left() - (col > 0 ? kKnob : 0) - kInk - 0.5);
            EXPECT_GE(b.right(), c.right() - 0.5);
            EXPECT_LE(b.right(), c.right() + (col < 7 ? kKnob : 0) + kInk + 0.5);
            EXPECT_LE(b.top(), c.top() + 0.5);
            EXPECT_GE(b.top(), c.top() - (r > 0 ? kKnob : 0) - kInk - 0.5);
            EXPECT_GE(b.bottom(), c.bottom() - 0.5);
            EXPECT_LE(b.bottom(), c.bottom() + (r < 4 ? kKnob : 0) + kInk + 0.5);
            // The slot has the piece's own shape and place.
            const Rect s = slots->getBounds(slots.get());
            EXPECT_NEAR(s.x, b.x, 1);
            EXPECT_NEAR(s.y, b.y, 1);
            EXPECT_NEAR(s.w, b.w, 2);
            EXPECT_NEAR(s.h, b.h, 2);
            all = all.united(b);
        }
        // Laid 36 units down, the whole picture fits the tray's rectangle.
        all.y += Game129::kDeltaImage;
        EXPECT_GE(all.left(), cut.left() - 0.5);
        EXPECT_LE(all.right(), cut.right() + 0.5);
        EXPECT_GE(all.top(), cut.top() - 0.5);
        EXPECT_LE(all.bottom(), cut.bottom() + 0.5);
    }
}

/// The share of pixels, in percent, that plainly differ between two pictures of one size.
double differing(const BitmapData& a, const BitmapData& b)
{
    int n = 0;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) {
            const uint32_t p = a.getPixel32(x, y);
            const uint32_t q = b.getPixel32(x, y);
            int d = 0;
            for (int shift : {0, 8, 16}) d += std::abs(int((p >> shift) & 255) - int((q >> shift) & 255));
            if (d > 90 || std::abs(int(p >> 24) - int(q >> 24)) > 128) ++n;
        }
    return 100.0 * n / (a.width() * a.height());
}

TEST_F(Game129Test, TheInnerPiecesCannotBeMistakenAndShowWhichWayIsUp)
{
    // What a player sees of an inner piece is the square in the middle of its cell: every
    // piece that can be the missing one must look unlike the others there, and unlike itself
    // turned a half or a quarter turn, so that the copy turned toward a side can be told.
    Library& lib = runtime->library();
    constexpr int kSide = 52;
    for (const char* cls : {"G129_Puzzle", "G129_Puzzle_Halloween", "G129_Puzzle_Christmas"}) {
        SCOPED_TRACE(cls);
        auto pieces = lib.create(cls);
        ASSERT_TRUE(pieces);
        std::vector<std::shared_ptr<BitmapData>> upright;
        for (int n : Game129::canBeIt()) {
            SCOPED_TRACE("piece " + std::to_string(n));
            pieces->gotoAndStop(n);
            const Rect c = cell(n);
            const double cx = c.x + c.w / 2;
            const double cy = c.y + c.h / 2;
            // The square around the cell's centre, at a turn about that centre.
            auto look = [&](Matrix turn) {
                auto pic = std::make_shared<BitmapData>(kSide, kSide, true, 0);
                pic->draw(*pieces, Matrix::translation(kSide / 2.0 - cx, kSide / 2.0 - cy) * turn);
                return pic;
            };
            const auto up = look({});
            const auto half = look({-1, 0, 0, -1, 2 * cx, 2 * cy});
            const auto quarter = look({0, 1, -1, 0, cx + cy, cy - cx});
            const auto threeQuarters = look({0, -1, 1, 0, cx - cy, cy + cx});
            EXPECT_GT(differing(*up, *half), 8.0);
            EXPECT_GT(differing(*up, *quarter), 8.0);
            EXPECT_GT(differing(*up, *threeQuarters), 8.0);
            upright.push_back(up);
        }
        for (size_t a = 0; a < upright.size(); ++a)
            for (size_t b = a + 1; b < upright.size(); ++b)
                EXPECT_GT(differing(*upright[a], *upright[b]), 8.0)
                    << "pieces " << Game129::canBeIt()[a] << " and " << Game129::canBeIt()[b];
    }
}

TEST_F(Game129Test, TheHeapHoldsThirtyDistinctDecoysAndOneCopyPerSidePlusItsHandicap)
{
    for (auto [h0, h1] : {std::pair{0, 0}, {2, 0}, {0, 1}}) {
        SCOPED_TRACE(std::to_string(h0) + "," + std::to_string(h1));
        link->h0 = h0;
        link->h1 = h1;
        makeGame();
        EXPECT_EQ(ui->getScoreMax(0), 1);
        EXPECT_EQ(ui->getScoreMax(1), 1);
        EXPECT_EQ(ui->vTimeMax, 60000);
        const auto& inner = Game129::canBeIt();
        EXPECT_NE(std::find(inner.begin(), inner.end(), game->vMissing), inner.end());
        std::set<int> decoys;
        int others = 0;
        for (const auto& p : game->vPieces) {
            EXPECT_TRUE(inBand(*p)) << "piece " << p->vNum;
            EXPECT_EQ(p->vTouchId, -1);
            if (p->vNum == game->vMissing) continue;
            ++others;
            decoys.insert(p->vNum);
            EXPECT_EQ(p->vRotation % 90, 0);
        }
        EXPECT_EQ(others, 30);
        EXPECT_EQ(decoys.size(), 30u);
        EXPECT_EQ(copies(0).size(), size_t(1 + h0));
        EXPECT_EQ(copies(1).size(), size_t(1 + h1));
        for (const auto& p : copies(0)) EXPECT_EQ(p->vRotation, 0);
        for (const auto& p : copies(1)) EXPECT_EQ(p->vRotation, 180);
        // The panel and the two pictures lie under every piece.
        for (const auto& p : game->vPieces) EXPECT_GE(game->stackIndex(*p), Game129::kFixedLayers);
        EXPECT_EQ(game->vPlayers[0]->vPos, (Vec2{305, 846}));
        EXPECT_EQ(game->vPlayers[1]->vPos, (Vec2{305, 114}));
    }
}

TEST_F(Game129Test, TheMissingPieceIsAlwaysAnInnerOneAndTheHoleShowsIt)
{
    std::set<int> seen;
    for (int k = 0; k < 12; ++k) {
        makeGame();
        seen.insert(game->vMissing);
        EXPECT_EQ(game->vPlayers[0]->vMissing->currentFrame(), game->vMissing);
        // The hole's centre is its cell's centre, 36 units down, in both turned pictures.
        const Rect c = cell(game->vMissing);
        const Vec2 hole = game->vPlayers[0]->getEmptyPos();
        EXPECT_NEAR(hole.x, 305 + c.x + c.w / 2, kKnob);
        EXPECT_NEAR(hole.y, 846 + c.y + c.h / 2, kKnob);
        const Vec2 top = game->vPlayers[1]->getEmptyPos();
        EXPECT_NEAR(top.x, 610 - hole.x, 0.5);
        EXPECT_NEAR(top.y, 960 - hole.y, 0.5);
    }
    for (int n : seen) {
        const int r = (n - 1) / 8;
        const int c = (n - 1) % 8;
        EXPECT_TRUE(r > 0 && r < 4 && c > 0 && c < 7) << n;
    }
    EXPECT_GT(seen.size(), 4u);
}

TEST_F(Game129Test, ACopyCompletesThePictureItIsTurnedTowardWhoeverDropsIt)
{
    // Side 0's copy on side 0's hole; side 1's copy dropped by side 0 makes side 1 win.
    for (int side : {0, 1}) {
        makeGame();
        start();
        auto copy = copies(side).front();
        dragTo(copy, {place(side).x + 40, place(side).y + 60}, 1, Vec2{300, 700});
        EXPECT_EQ(ui->getScore(side), 1);
        EXPECT_EQ(ui->getScore(1 - side), 0);
        EXPECT_TRUE(game->vDone[size_t(side)]);
        EXPECT_TRUE(game->vDrag.empty());
        EXPECT_EQ(copy->vTouchId, 1); // in place for good: no one can take it again
        EXPECT_EQ(game->vBadFeedback, (std::array<int, 2>{0, 0}));
        seconds(0.15);
        EXPECT_NEAR(copy->vGraf->x(), place(side).x, 0.01);
        EXPECT_NEAR(copy->vGraf->y(), place(side).y, 0.01);
        ticks();
        EXPECT_TRUE(game->isGameOver());
        EXPECT_EQ(game->endResult()->winner, side);
    }
}

TEST_F(Game129Test, TwoPicturesCompletedInTheSameFrameAreADraw)
{
    // Whichever copy is dropped first, both completions of the frame count.
    for (int first : {0, 1}) {
        makeGame();
        start();
        auto a = copies(first).front();
        auto b = copies(1 - first).front();
        dragTo(a, place(first), 1);
        dragTo(b, place(1 - first), 2);
        ticks();
        EXPECT_TRUE(game->isGameOver()) << first;
        EXPECT_EQ(ui->getScore(0), 1) << first;
        EXPECT_EQ(ui->getScore(1), 1) << first;
        EXPECT_EQ(game->endResult()->winner, -1) << first;
    }
}

// The timer tab lies outside the field, so a finger that takes a loose piece is always the
// game's: the band, every piece laid in it and every piece dropped past its ends stay inside
// the field.
TEST_F(Game129Test, EveryLoosePieceLiesInsideTheFieldWhereNoTouchOfItCanFallOnTheTab)
{
    EXPECT_GE(Game129::kZone.left(), 0);
    EXPECT_LE(Game129::kZone.right(), field::kWidth);
    auto inside = [this](const Piece& p) {
        const Rect b = game->pieceBox(p);
        return b.left() >= Game129::kZone.left() - 0.01 && b.right() <= Game129::kZone.right() + 0.01 &&
               b.top() >= Game129::kZone.top() - 0.01 && b.bottom() <= Game129::kZone.bottom() + 0.01;
    };
    // Three heaps in a row, each laid out by fresh draws.
    for (int heap = 0; heap < 3; ++heap) {
        makeGame();
        start();
        for (const auto& p : game->vPieces) EXPECT_TRUE(inside(*p)) << "heap " << heap << " piece " << p->vNum;
    }
    // A piece dropped at the band's right end beside the middle, past the field's edge, glides back.
    auto p = game->vPieces.front();
    if (p->vNum == game->vMissing) p = game->vPieces.back();
    dragTo(p, {p->vGraf->x() + field::kWidth, p->vGraf->y()}, 3, Vec2{300, 480});
    seconds(0.35);
    EXPECT_TRUE(inside(*p));
}

TEST_F(Game129Test, AWrongOrFarDropGoesBackIntoTheBandWithFeedbackByWhereTheTouchEnds)
{
    makeGame();
    start();
    struct Case {
        const char* what;
        int copySide; ///< -1: a decoy
        int hole;
        Vec2 end;
        std::array<int, 2> feedback;
    };
    for (const Case& c : {Case{"side 0's copy on side 1's hole", 0, 1, {305, 120}, {0, 1}},
                          Case{"side 1's copy on side 0's hole", 1, 0, {305, 850}, {1, 0}},
                          Case{"a decoy on a hole", -1, 0, {305, 850}, {1, 0}},
                          Case{"side 0's copy 100 units off", 0, 0, {305, 480}, {0, 0}}}) {
        SCOPED_TRACE(c.what);
        const auto before = game->vBadFeedback;
        std::shared_ptr<Piece> p;
        if (c.copySide >= 0) {
            p = copies(c.copySide).front();
        } else {
            for (const auto& q : game->vPieces)
                if (q->vNum != game->vMissing) p = q;
        }
        Vec2 to = place(c.hole);
        if (std::string(c.what).find("off") != std::string::npos) to.y -= Game129::kReach;
        dragTo(p, to, 2, c.end);
        EXPECT_EQ(p->vTouchId, -1);
        EXPECT_EQ(ui->getScore(0) + ui->getScore(1), 0);
        EXPECT_EQ(game->vBadFeedback[0] - before[0], c.feedback[0]);
        EXPECT_EQ(game->vBadFeedback[1] - before[1], c.feedback[1]);
        seconds(0.35);
        EXPECT_TRUE(inBand(*p));
    }
}

TEST_F(Game129Test, AHeldPieceStaysWithItsTouchAndASecondTouchTakesTheTopmostFreeOneBelow)
{
    makeGame();
    start();
    auto a = game->vPieces[0];
    game->vGame->setChildIndex(a->vGraf.get(), game->vGame->numChildren() - 1);
    const Vec2 at = centreOf(*a);
    hooks().onEventDown(MyTouch(at.x, at.y, 1));
    ASSERT_EQ(a->vTouchId, 1);
    // The second touch on the same point gets another piece under it, or none.
    hooks().onEventDown(MyTouch(at.x, at.y, 2));
    EXPECT_EQ(a->vTouchId, 1);
    for (const auto& p : game->vDrag)
        if (p != a) {
            EXPECT_EQ(p->vTouchId, 2);
            EXPECT_TRUE(game->pieceBox(*p).contains(at.x, at.y));
        }
    // The held piece follows its own touch only.
    const double x0 = a->vGraf->x();
    hooks().onEventMove(MyTouch(at.x + 30, at.y, 1));
    EXPECT_NEAR(a->vGraf->x(), x0 + 30, 1e-9);
    // An empty spot takes nothing.
    const size_t held = game->vDrag.size();
    hooks().onEventDown(MyTouch(300, 20, 3));
    EXPECT_EQ(game->vDrag.size(), held);
}

TEST_F(Game129Test, APauseDropsEveryHeldPieceAtTheCorner)
{
    makeGame();
    start();
    auto copy = copies(0).front();
    game->vGame->setChildIndex(copy->vGraf.get(), game->vGame->numChildren() - 1);
    const Vec2 at = centreOf(*copy);
    hooks().onEventDown(MyTouch(at.x, at.y, 1));
    hooks().onEventMove(MyTouch(at.x, 200, 1));
    game->pauseGame();
    EXPECT_TRUE(game->vDrag.empty());
    EXPECT_EQ(copy->vTouchId, -1);
    EXPECT_EQ(game->vBadFeedback, (std::array<int, 2>{0, 1})); // (0, 0) lies on side 1's edge
    game->resumeGame();
    hooks().onEventUp(MyTouch(at.x, 200, 1)); // the late release moves nothing
    seconds(0.35);
    EXPECT_TRUE(inBand(*copy));
    EXPECT_EQ(ui->getScore(0), 0);
}

TEST_F(Game129Test, AgainstTheComputerItsCopyReachesTwiceAsFarAndTheHumanTakesPiecesAnywhere)
{
    makeGame(1);
    start();
    game->vIAMode = -1; // the computer stays out of it
    auto copy = copies(1).front();
    dragTo(copy, {place(1).x + 150, place(1).y}, 1, Vec2{300, 480});
    EXPECT_EQ(ui->getScore(1), 1);

    link->h0 = 0;
    makeGame();
    start();
    copy = copies(1).front();
    dragTo(copy, {place(1).x + 150, place(1).y}, 1, Vec2{300, 480});
    EXPECT_EQ(ui->getScore(1), 0);
}

TEST_F(Game129Test, TheComputerMovesOnlyItsTopSevenPiecesAndTriesAgainWhenAllAreHeld)
{
    kit::Toolz::setSeed(129);
    makeGame(3);
    start();
    ASSERT_EQ(game->vPieces.size(), 32u);
    // Every piece it may take is held: its moves find nothing, and it keeps looking.
    std::vector<std::shared_ptr<Piece>> top;
    for (const auto& p : game->vPieces)
        if (game->stackIndex(*p) >= Game129::kIAFirstPlace) top.push_back(p);
    ASSERT_EQ(top.size(), 7u);
    for (size_t k = 0; k < top.size(); ++k) top[k]->vTouchId = 100 + int(k);
    seconds(3);
    EXPECT_GE(game->vIAMisses, 2);
    EXPECT_EQ(game->vIAMode, 1);
    for (const auto& p : game->vPieces) {
        if (game->stackIndex(*p) >= Game129::kIAFirstPlace) { EXPECT_GE(p->vTouchId, 100); }
    }
    // Let go: it moves pieces again, and only from the top of the heap.
    for (const auto& p : top) p->vTouchId = -1;
    const int misses = game->vIAMisses;
    int taken = 0;
    for (int i = 0; i < 60 * 4 && !game->isGameOver(); ++i) {
        std::vector<int> places;
        for (const auto& p : game->vPieces) places.push_back(p->vTouchId == -1 ? game->stackIndex(*p) : -1);
        ticks();
        for (size_t k = 0; k < game->vPieces.size(); ++k)
            if (places[k] >= 0 && game->vPieces[k]->vTouchId > 10000000) {
                ++taken;
                EXPECT_GE(places[k], Game129::kIAFirstPlace); // it lay among the seven on top
            }
    }
    EXPECT_GE(taken, 2);
    EXPECT_EQ(game->vIAMisses, misses);
}

TEST_F(Game129Test, TheComputerAtLevelThreeCompletesItsPictureWhenItsCopyIsOnTop)
{
    kit::Toolz::setSeed(7);
    makeGame(3);
    start();
    auto copy = copies(1).front();
    game->vGame->setChildIndex(copy->vGraf.get(), game->vGame->numChildren() - 1);
    // Its own copy passes the level's test (0.6) most of the time; within 20 s it lands it.
    for (int i = 0; i < 60 * 20 && !game->isGameOver(); ++i) {
        ticks();
    }
    EXPECT_EQ(ui->getScore(1), 1);
    EXPECT_EQ(ui->getScore(0), 0);
}

TEST_F(Game129Test, TheReplayHashFollowsEachHiddenFieldOfTheRules)
{
    makeGame();
    start();
    auto& g = *game;
    expectEachFlipMovesTheHash(g, {
        {"missing piece", [&] { g.vMissing += 1; }},
        {"computer's mode", [&] { g.vIAMode += 1; }},
        {"computer's timer", [&] { g.vIATimer += 0.5; }},
        {"computer's misses", [&] { g.vIAMisses += 1; }},
        {"picture 0 done", [&] { g.vDone[0] = !g.vDone[0]; }},
        {"picture 1 done", [&] { g.vDone[1] = !g.vDone[1]; }},
        {"feedback 0", [&] { ++g.vBadFeedback[0]; }},
        {"feedback 1", [&] { ++g.vBadFeedback[1]; }},
        {"a piece's number", [&] { g.vPieces[3]->vNum += 1; }},
        {"a piece's turn", [&] { g.vPieces[3]->vRotation += 180; }},
        {"a piece's touch", [&] { g.vPieces[3]->vTouchId = 9; }},
        {"the stack", [&] { g.vGame->setChildIndex(g.vPieces[3]->vGraf.get(), g.vGame->numChildren() - 1); }},
        {"the held list", [&] { g.vDrag.push_back(g.vPieces[4]); }},
    });
}

} // namespace
} // namespace vyra::test
