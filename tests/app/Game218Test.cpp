// Chopping: the art against the rules (dishes and the target table, knife, bubble, splinters),
// the cut error, splitting strips of the dish picture and inking their edges, the knife's sweep
// and its stop at a chop, which side a press is for, the targets of a play, scoring a plate,
// the end after five plates, the computer's plan and its play, and the hash.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>

#include "Games/Game218/Game218.hpp"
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

using game218::cutError;
using game218::FoodPiece;
using game218::Game218;
using Phase = Game218::SidePhase;

// The tests share one way of working: makeGame builds the game, start begins play, and then a test
// either drives presses and frames through hooks() or writes the game's fields directly and lets
// the next frame react.
class Game218Test : public GameFixture<Handicaps, Game218> {
protected:
    // Waits for side 1's knife clip before it goes on, because the tests read dish pictures and
    // pieces that exist only once the art is converted. A fresh side holds one piece, the whole
    // dish.
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vBCKnife[1]); });
        ASSERT_TRUE(game->vBCKnife[1]) << "the art was never converted";
        ASSERT_EQ(game->pieceCount(0), 1);
    }
    void start()
    {
        startPlay();
        ASSERT_TRUE(game->isRunning());
    }
    // Play time is set through the clock's remaining time, so a test can jump to any point of a
    // sweep. The frame that follows makes the game act on it.
    void setPlayed(int ms) { ui->setTimeLeft(ui->vTimeMax - ms); }
    // The x stays at the middle of the field because only y picks the side: 700 is side 0, 200 is
    // side 1, and 480 lies on the line between them.
    void press(double y) { hooks().onEventDown(MyTouch(305, y, 1)); }
    int dishWidth() const { return game->dishPicture(0)->bitmapData()->width(); }
    /// A side's pieces made of pictures of the given widths.
    void fakePieces(int side, const std::vector<int>& widths)
    {
        // Replaces the side's strips with blank pictures one pixel high. They get no display clip,
        // so they serve only checks on counts and widths. vStartX is the running sum: widths 100,
        // 100, 100 start at 0, 100, 200.
        auto& list = game->vPieces[size_t(side)];
        list.clear();
        int x = 0;
        for (int w : widths) {
            FoodPiece p;
            p.vBD = std::make_shared<BitmapData>(w, 1);
            p.vStartX = x;
            x += w;
            list.push_back(p);
        }
    }

    std::shared_ptr<InterfaceXXX> ui;
};

// Art ------------------------------------------------------------------------------------------

TEST_F(Game218Test, TheArtHoldsTheNumbersTheRulesUse)
{
    Library& library = runtime->library();
    auto plates = library.create("G218_Plates");
    ASSERT_TRUE(plates);
    for (const auto& child : plates->children()) EXPECT_TRUE(std::dynamic_pointer_cast<MovieClip>(child));
    auto food = plates->childClip("mcFood");
    ASSERT_TRUE(food);
    // A play shows five different dishes, so fewer than five frames could not fill it.
    EXPECT_GE(food->totalFrames(), 5);
    EXPECT_LE(food->totalFrames(), 11);
    EXPECT_GE(food->totalFrames(), Game218::kPhoneFrame) << "frame 10 is the phone";
    for (int f = 1; f <= food->totalFrames(); ++f) {
        food->gotoAndStop(f);
        // Measured in the space of the plates clip, not the food's own, so the dish's place on the
        // plate counts in the limits below.
        const Rect r = food->getBounds(plates.get());
        // Room on the left for the first strip's slide: 5 units a chop, 29 chops.
        EXPECT_GE(r.x, 5 * 29) << "dish " << f;
        EXPECT_LE(r.right(), Game218::kHalfWidth) << "dish " << f;
        EXPECT_GE(r.y, 48) << "dish " << f << " keeps off the tiles";
        // A plate takes its target from this list, so a dish frame added to the art needs an entry
        // in the rules too.
        EXPECT_FALSE(Game218::targetsOf(f).empty()) << "dish " << f;
    }
    EXPECT_EQ(Game218::targetsOf(Game218::kPhoneFrame), std::vector<int>{1});

    auto knife = library.create("G218_Knife");
    ASSERT_TRUE(knife);
    for (const char* label : {"cut", "cut_end", "leave", "leave_end"}) EXPECT_GT(knife->frameOfLabel(label), 0) << label;
    auto blade = knife->childClip("mcKnife");
    ASSERT_TRUE(blade && knife->child("mcPuppet"));
    EXPECT_EQ(blade->totalFrames(), 2);
    // Measured in the knife's own space: placing the knife at some x puts its edge at that x, to
    // within 3.5 units.
    EXPECT_NEAR(blade->getBounds(knife.get()).right(), 0, 3.5) << "the cutting edge is x = 0";

    auto bubble = library.create("G218_Parts");
    ASSERT_TRUE(bubble);
    for (const char* label : {"show", "show_end", "hide", "hide_end"}) EXPECT_GT(bubble->frameOfLabel(label), 0) << label;
    auto number = bubble->childClip("mcNumber");
    ASSERT_TRUE(number);
    EXPECT_EQ(number->totalFrames(), 5) << "1 to 4, and 99 on the last";

    auto splinters = library.create("G218_eclat");
    ASSERT_TRUE(splinters);
    EXPECT_EQ(splinters->totalFrames(), 10);
    // Each splinter fills its box, so that its opaque picture shows no corner of black.
    for (int f = 1; f <= 10; ++f) {
        splinters->gotoAndStop(f);
        const Rect r = splinters->getBounds(splinters.get());
        // Drawn at four pixels a unit, with the matrix moving the top left of the bounds to pixel
        // (0, 0). The picture starts out clear, so an opaque pixel can only come from the
        // splinter.
        BitmapData b(int(r.w * 4), int(r.h * 4), true, 0);
        b.draw(*splinters, Matrix{4, 0, 0, 4, -r.x * 4, -r.y * 4});
        // The top byte is the alpha. The test looks one pixel in from two opposite corners, as the
        // outermost pixels may be only partly covered.
        EXPECT_EQ(b.getPixel32(1, 1) >> 24, 0xFFu) << f;
        EXPECT_EQ(b.getPixel32(b.width() - 2, b.height() - 2) >> 24, 0xFFu) << f;
    }
}

// Strips ---------------------------------------------------------------------------------------

TEST_F(Game218Test, TheCutErrorLosesTheFractionOfEachDeviation)
{
    struct Case {
        int w, n;
        std::vector<int> widths;
        int e;
    };
    // The ideal width is w / n, and each deviation loses its fraction before the sum. 301 / 2 is
    // 150.5, so 150 and 151 are each off by 0.5 and count 0, while 149 and 152 are each off by 1.5
    // and count 1 + 1 = 2. For 300 / 4 the ideal is 75: 65 + 15 + 25 + 25 = 130.
    const Case cases[] = {{300, 3, {100, 100, 100}, 0}, {300, 3, {90, 100, 110}, 20}, {301, 2, {150, 151}, 0},
                          {301, 2, {149, 152}, 2},      {300, 1, {300}, 0},          {300, 4, {10, 90, 100, 100}, 130}};
    for (const Case& c : cases) EXPECT_EQ(cutError(c.widths, c.n, c.w), c.e) << c.w << "/" << c.n;
}

TEST_F(Game218Test, AChopSplitsTheRemainderAtAColumnAndInksBothEdges)
{
    makeGame();
    start();
    const int w = dishWidth();
    // The cuts below fall at columns 1, w / 2 and w - 10, which must come in that order for each
    // to land in the remainder.
    ASSERT_GT(w, 100);
    // A cut at either border would leave a strip with no width, so split refuses it and the piece
    // list stays as it was.
    EXPECT_FALSE(game->split(0, 0)) << "column 0";
    EXPECT_FALSE(game->split(0, w)) << "column W";
    EXPECT_FALSE(game->split(0, 0.4)) << "rounds to 0";
    ASSERT_TRUE(game->split(0, 0.5)) << "rounds half up, to 1";
    EXPECT_EQ(game->pieceWidths(0), (std::vector<int>{1, w - 1}));
    EXPECT_FALSE(game->split(0, 1)) << "the same column again";
    // The column counts from the left of the whole dish, not of the remainder. With w = 200 the
    // cuts at 1, 100 and 190 leave widths 1, 99, 90 and 10.
    ASSERT_TRUE(game->split(0, w / 2));
    ASSERT_TRUE(game->split(0, w - 10));
    EXPECT_EQ(game->pieceWidths(0), (std::vector<int>{1, w / 2 - 1, w - 10 - w / 2, 10}));

    // Every cut edge is black where the dish is, and stays clear where it is not.
    const BitmapData& dish = *game->dishPicture(0)->bitmapData();
    const auto& pieces = game->vPieces[0];
    for (size_t i = 0; i < pieces.size(); ++i) {
        const BitmapData& b = *pieces[i].vBD;
        // The first strip is one column wide, so its left column is also its cut edge. That is why
        // column 0 of the dish is expected to be black here as well.
        for (int col : {0, b.width() - 1}) {
            if (i == pieces.size() - 1 && col == b.width() - 1) continue; // the dish's own edge
            for (int y = 0; y < b.height(); ++y) {
                const uint32_t was = dish.getPixel32(pieces[i].vStartX + col, y);
                const uint32_t now = b.getPixel32(col, y);
                ASSERT_EQ(now >> 24, was >> 24) << "piece " << i << " col " << col << " row " << y;
                // Black is demanded only where the dish was fully opaque. On half-clear pixels
                // just the alpha is compared, so inking must never change the outline of the dish.
                if ((was >> 24) == 0xFF) {
                    ASSERT_EQ(now & 0xFFFFFF, 0u) << "piece " << i << " col " << col;
                }
            }
        }
    }
    // The inside of a strip is the dish itself.
    const BitmapData& mid = *pieces[1].vBD;
    for (int y = 0; y < mid.height(); y += 3)
        ASSERT_EQ(mid.getPixel32(mid.width() / 2, y), dish.getPixel32(pieces[1].vStartX + mid.width() / 2, y));

    // After three chops the strips' goals lie 20, 15, 10 and 0 units left of their own places.
    const double sx = pieces.back().vB->scaleX(), ox = pieces.front().vX + 20;
    // ox is the dish's left edge worked back from the first strip's goal, so the first entry holds
    // by construction. The others then check the gaps opened between neighbours: 5, 5 and 10
    // units.
    const double lefts[] = {20, 15, 10, 0};
    for (size_t i = 0; i < pieces.size(); ++i)
        EXPECT_NEAR(ox + pieces[i].vStartX * sx - pieces[i].vX, lefts[i], 1e-9) << i;
    // Each frame closes a tenth of the way.
    const double before = pieces.front().vB->x();
    hooks().onFrame(1.0 / 60);
    // The step is a share of the distance left, not a fixed speed: a gap of 20 units becomes 18
    // after one frame and 16.2 after two.
    EXPECT_NEAR(pieces.front().vB->x() - before, (pieces.front().vX - before) * 0.1, 1e-9);
}

// Knives and presses ---------------------------------------------------------------------------

TEST_F(Game218Test, TheKnifeSweepsByPlayedTimeAndStopsAtEachChop)
{
    makeGame();
    start();
    // The first sweep crosses 610 units in 3000 ms, so 1500 ms puts both knives at 305.
    setPlayed(1500);
    hooks().onFrame(1.0 / 60);
    EXPECT_NEAR(game->knifeX(0), 305, 1e-9);
    EXPECT_NEAR(game->knifeX(1), 305, 1e-9);
    press(480);
    EXPECT_EQ(game->vChops[0] + game->vChops[1], 0) << "the middle line is nobody's";
    press(700);
    EXPECT_EQ(game->vChops[0], 1);
    EXPECT_EQ(game->vSidePhase[0], Phase::Wait);
    press(700);
    EXPECT_EQ(game->vChops[0], 1) << "a waiting knife does not chop";
    EXPECT_EQ(game->pieceCount(0), 2) << "the knife at 305 passes through the dish";
    press(200);
    EXPECT_EQ(game->vChops[1], 1);
    EXPECT_EQ(game->pieceCount(1), 2);
    // Standing 0.1 s of play, then going on from where it stood: the sweep ends 0.1 s later.
    ticks(7);
    EXPECT_EQ(game->vSidePhase[0], Phase::Game);
    // The start of the sweep moves by exactly the 100 ms pause, whatever the frames added up to.
    // Position then follows from played time minus 100, so the knife goes on from 305 without a
    // jump.
    EXPECT_EQ(game->vKnifeTimer[0], 100);
    // Without the shift the sweep would have ended at 3000. With it only 2950 of the 3000 ms are
    // used at this point, and the end comes at 3100.
    setPlayed(3050);
    hooks().onFrame(1.0 / 60);
    EXPECT_EQ(game->vSidePhase[0], Phase::Game);
    setPlayed(3100);
    hooks().onFrame(1.0 / 60);
    EXPECT_EQ(game->vSidePhase[0], Phase::Result);
    EXPECT_EQ(game->knifeX(0), 610);
    // A chop in the air: past the dish nothing is split, yet the knife chops and waits.
    makeGame();
    start();
    // 50 ms puts the knife at about 10 units, left of every dish, since the art keeps at least 145
    // units free on that side.
    setPlayed(50);
    hooks().onFrame(1.0 / 60);
    press(700);
    EXPECT_EQ(game->pieceCount(0), 1);
    EXPECT_EQ(game->vSidePhase[0], Phase::Wait);
}

// Targets and scoring --------------------------------------------------------------------------

TEST_F(Game218Test, FiveDishesWithoutRepeatAndTheirTargetsWithTheJokesOnce)
{
    for (unsigned seed = 1; seed <= 30; ++seed) {
        // The generator must be set before makeGame, because the dishes are drawn while the game
        // is being built.
        runtime->setRandom(std::make_unique<SeededRandom>(seed));
        makeGame();
        ASSERT_EQ(game->vDishes.size(), 5u);
        // A sorted copy brings repeats next to each other for adjacent_find and leaves the game's
        // own order of dishes alone.
        auto sorted = game->vDishes;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(std::adjacent_find(sorted.begin(), sorted.end()), sorted.end()) << seed;
        EXPECT_EQ(game->vPhone, std::count(sorted.begin(), sorted.end(), Game218::kPhoneFrame) == 1);
        int ones = 0, manys = 0;
        for (int plate = 0; plate < 5; ++plate) {
            const int dish = game->currentDish();
            const auto& allowed = Game218::targetsOf(dish);
            EXPECT_NE(std::find(allowed.begin(), allowed.end(), game->vNBParts), allowed.end()) << seed;
            if (dish == Game218::kPhoneFrame) {
                EXPECT_EQ(game->vNBParts, 1);
            }
            ones += game->vNBParts == 1;
            manys += game->vNBParts == Game218::kManyParts;
            // Four calls step through plates two to five. The call is skipped on the last plate,
            // which has no successor.
            if (plate < 4) game->restartGame();
        }
        EXPECT_LE(manys, 1) << seed;
        EXPECT_LE(ones, 2) << seed; // a redrawn 99 may still give 1
    }
}

TEST_F(Game218Test, APlateGoesToTheCountNearerTheTargetOrTheMoreEvenCut)
{
    struct Case {
        int n;
        std::vector<int> w0, w1;
        int p0, p1;
    };
    // Distance from the target decides first: on 4, counts of 2 and 5 are off by 2 and 1. At equal
    // distance nobody scores unless both are exact, and then the smaller cutError wins, with a
    // point each when the errors match. Target 99 compares the counts alone.
    const Case cases[] = {
        {1, {300}, {300}, 1, 1},                          // both leave the dish whole
        {1, {150, 150}, {300}, 0, 1},                     // a side that cut loses to a whole dish
        {2, {300}, {100, 100, 100}, 0, 0},                // 1 and 3 on 2: nobody
        {4, {150, 150}, {60, 60, 60, 60, 60}, 0, 1},      // 2 and 5 on 4: the 5
        {3, {100, 100, 100}, {90, 100, 110}, 1, 0},       // both exact: the more even
        {3, {100, 100, 100}, {100, 100, 100}, 1, 1},      // both as even
        {99, {100, 200}, {50, 50, 100, 100}, 0, 1},       // many: the more pieces
        {99, {150, 150}, {100, 200}, 0, 0},               // equal counts: nobody
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.n << ": " << c.w0.size() << " and " << c.w1.size());
        makeGame();
        start();
        game->vNBParts = c.n;
        // The widths are given for a dish 300 pixels wide; the error is reckoned on the real one.
        auto scaled = [w = dishWidth()](std::vector<int> v) {
            // Integer division drops the fraction: on a dish 200 pixels wide, 90, 100 and 110
            // become 60, 66 and 73. Equal cuts on both sides stay equal, so the ties survive the
            // scaling.
            for (int& x : v) x = x * w / 300;
            return v;
        };
        fakePieces(0, scaled(c.w0));
        fakePieces(1, scaled(c.w1));
        // A plate is scored on the first frame that finds both sides in Result, so setting the
        // phases by hand skips the sweeps.
        game->vSidePhase = {Phase::Result, Phase::Result};
        hooks().onFrame(1.0 / 60);
        EXPECT_EQ(game->vPlatePoints[0], c.p0);
        EXPECT_EQ(game->vPlatePoints[1], c.p1);
        EXPECT_EQ(ui->getScore(0), c.p0);
        EXPECT_EQ(ui->getScore(1), c.p1);
        EXPECT_FALSE(game->vPlaying) << "scored once";
        // Both phases still stand at Result in this second frame, and vPlaying being false is what
        // shows the plate as already counted.
        hooks().onFrame(1.0 / 60);
        EXPECT_EQ(ui->getScore(0) + ui->getScore(1), c.p0 + c.p1);
        EXPECT_FALSE(game->vPerfect);
    }
    // Side 0 winning a plate with thirty pieces earns the achievement at a win.
    makeGame();
    start();
    game->vNBParts = Game218::kManyParts;
    // These widths need no scaling to the real dish, because the 99 target looks at the number of
    // pieces and not at their evenness.
    fakePieces(0, std::vector<int>(30, 10));
    fakePieces(1, {150, 150});
    game->vSidePhase = {Phase::Result, Phase::Result};
    hooks().onFrame(1.0 / 60);
    EXPECT_EQ(game->vPlatePoints[0], 1);
    EXPECT_TRUE(game->vPerfect);
}

TEST_F(Game218Test, TargetsFollowTheHandicapAndThePlateThatReachesOneEndsThePlay)
{
    struct Case {
        int h0, h1, t0, t1;
    };
    // The target is 5 less the side's own handicap, so a handicap of 2 needs only three plates.
    // The link is set before makeGame because the targets are fixed when the game is placed.
    for (const Case& c : {Case{0, 0, 5, 5}, Case{2, 0, 3, 5}, Case{0, 1, 5, 4}}) {
        link->h0 = c.h0;
        link->h1 = c.h1;
        makeGame();
        EXPECT_EQ(ui->getScoreMax(0), c.t0);
        EXPECT_EQ(ui->getScoreMax(1), c.t1);
    }
    // Handicap 2: the third plate of side 0 reaches its target; no label, no next plate.
    link->h0 = 2;
    link->h1 = 0;
    makeGame();
    start();
    // Only the game's own totals are set here. The interface still showing 0 and then reading 3
    // proves that the score is written from the totals, not added to.
    game->vTotalScore = {2, 0};
    game->vNBParts = 2;
    fakePieces(0, {100, 100});
    fakePieces(1, {200});
    game->vSidePhase = {Phase::Result, Phase::Result};
    hooks().onFrame(1.0 / 60);
    EXPECT_EQ(ui->getScore(0), 3);
    ticks();
    ASSERT_TRUE(game->isGameOver());
    EXPECT_EQ(game->endResult()->winner, 0);
}

TEST_F(Game218Test, AfterFivePlatesTheLeaderWinsAndEqualTotalsDraw)
{
    struct Case {
        int total0, total1, winner;
    };
    for (const Case& c : {Case{2, 2, -1}, Case{1, 3, 1}, Case{3, 1, 0}, Case{0, 0, -1}}) {
        SCOPED_TRACE(testing::Message() << c.total0 << ":" << c.total1);
        makeGame();
        start();
        while (game->vBCPlatesList[0].size() > 1) game->restartGame();
        // Set only after the loop has used up the other plates, so the totals under test are the
        // ones standing when the last plate goes. The interface score is kept in step, as it would
        // be in play.
        game->vTotalScore = {c.total0, c.total1};
        ui->setScore(c.total0, c.total1);
        game->nextPlate();
        ticks();
        ASSERT_TRUE(game->isGameOver());
        EXPECT_EQ(game->endResult()->winner, c.winner);
    }
}

TEST_F(Game218Test, APlateLeavingThePlayIsFreedOnceAndTheNextComesIn)
{
    makeGame();
    start();
    auto first = game->vBCPlatesList[0].front();
    auto second = game->vBCPlatesList[0][1];
    game->nextPlate();
    // The next plate shows as soon as the change begins, while the old one is still on its way out
    // and not yet destroyed.
    EXPECT_TRUE(second->visible());
    seconds(1.2);
    EXPECT_TRUE(first->destroyed());
    EXPECT_FALSE(first->parent());
    EXPECT_EQ(game->vBCPlatesList[0].front(), second);
    EXPECT_EQ(second->x(), 0);
    EXPECT_EQ(game->vBCPlatesList[0].size(), 4u);
    EXPECT_EQ(game->vSidePhase[0], Phase::Game);
    EXPECT_EQ(game->pieceCount(0), 1);
    // The sweep times are a queue whose front belongs to the current plate. The change removed the
    // first entry, so 2750 ms replaces 3000.
    EXPECT_EQ(game->vSpeedList.front(), 2750) << "the next sweep is faster";
}

// The computer ---------------------------------------------------------------------------------

TEST_F(Game218Test, TheComputerPlansEvenChopsByItsLevel)
{
    struct Case {
        int level, parts, chops;
        double jitter;
    };
    // A plan has one chop fewer than the parts wanted, and none for a target of 1. For 99 the
    // number depends on the level: 12 at level 2 and 18 at level 3. The jitter is a share of one
    // step and shrinks as the level rises.
    for (const Case& c : {Case{1, 3, 2, 0.25}, Case{2, 4, 3, 0.2}, Case{3, 2, 1, 0.15}, Case{2, 99, 12, 0.2},
                          Case{3, 99, 18, 0.15}, Case{3, 1, 0, 0}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", " << c.parts << " parts");
        makeGame(c.level);
        // Plan again for the target of the case.
        int guard = 0;
        // The target is drawn at random, so the game is rebuilt with seeds 1, 2, 3 and so on until
        // it draws the wanted one. The guard stops the search after 200 tries and the assertion
        // below then fails.
        while (game->vNBParts != c.parts && guard++ < 200) {
            runtime->setRandom(std::make_unique<SeededRandom>(unsigned(guard)));
            makeGame(c.level);
        }
        ASSERT_EQ(game->vNBParts, c.parts);
        ASSERT_EQ(game->vIAPointList.size(), size_t(c.chops));
        const FoodPiece& whole = game->vPieces[1].front();
        // Pixels times scale gives the width on the field. A dish 300 units wide with 2 chops has
        // a step of 100, so the points lie 100 and 200 from its left edge, each up to 25 off at
        // level 1.
        const double w = whole.width() * whole.vB->scaleX(), step = w / (c.chops + 1);
        for (int i = 0; i < c.chops; ++i) {
            const double planned = game->vIAPointList[size_t(i)];
            EXPECT_LE(std::abs(planned - (whole.vB->x() + (i + 1) * step)), c.jitter * step + 1e-9);
        }
    }
}

TEST_F(Game218Test, TheComputerAtLevelThreeBeatsAnIdleHuman)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        SCOPED_TRACE(seed);
        runtime->setRandom(std::make_unique<SeededRandom>(seed));
        // Toolz keeps a generator apart from the runtime's, so both need the seed for a run to
        // repeat.
        kit::Toolz::setSeed(seed);
        makeGame(3);
        start();
        for (int t = 0; t < 31000 && !game->isGameOver(); t += 17) playFor(*ui, 17);
        // If the plates have not settled the play by then, the timeout is called directly so that
        // endResult has a winner to read.
        if (!game->isGameOver()) game->onTimeout();
        EXPECT_EQ(game->endResult()->winner, 1);
        // The computer's chops must count for side 1 alone. A chop here would mean that one of its
        // presses went to the human's side.
        EXPECT_EQ(game->vChops[0], 0);
        EXPECT_GT(game->vChops[1], 0);
    }
}

TEST_F(Game218Test, TheHashFollowsEveryHiddenField)
{
    makeGame(2);
    start();
    auto& g = *game;
    // Each entry changes one piece of state that the hash has to cover. A new field that steers
    // the play needs its own entry here.
    expectEachFlipMovesTheHash(g, {
                                      {"side phase", [&] { g.vSidePhase[1] = Phase::Wait; }},
                                      {"knife start", [&] { g.vKnifeTimer[0] += 10; }},
                                      {"last chop", [&] { g.vCutTimer[1] += 10; }},
                                      {"totals", [&] { ++g.vTotalScore[0]; }},
                                      {"target", [&] { g.vNBParts = 77; }},
                                      {"plate played", [&] { g.vPlaying = !g.vPlaying; }},
                                      {"jokes", [&] { g.vNBPartsGag99 = !g.vNBPartsGag99; }},
                                      {"sweeps", [&] { g.vSpeedList.pop_front(); }},
                                      {"plan", [&] { g.vIAPointList.push_back(33); }},
                                      {"perfect", [&] { g.vPerfect = !g.vPerfect; }},
                                  });
    // The driver reads the hash at any moment, also of a game that has let its pieces go.
    g.destroy();
    // The result is not compared. The call only has to come through after destroy, so the hash may
    // not count on pieces or clips being there.
    g.stateHash();
}

} // namespace
} // namespace vyra::test
