// Fruit skewers: the art against the rules (pieces that differ and fit their places, a cover
// that hides a whole pile, the countdown's 3, 2, 1, the rail and skewer over the columns), the
// piles a round lays out, which side a touch is for and which pile it takes, the countdown of
// the player still to choose, full columns, skewers and their timing, the end in the frame of
// a double skewer and skewers after the end, the targets under each handicap, the computer at
// each level, and the replay hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <string>

#include "Games/Game124/Game124.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game124::Diamond;
using game124::Game124;
using game124::Player;
using game124::Spot;

// Each test drives a real game in a fixed order: any handicaps go into link, makeGame builds the
// game, start sets it running, playUntilOpen waits for the arrows, and only then do pick or tap
// have an effect. The tests read and change the game's own fields directly, so they depend on its
// internal layout as well as on what it shows.
class Game124Test : public GameFixture<Handicaps, Game124> {
protected:
    // The ASSERT_ macros return from the enclosing function, so these helpers must return void;
    // the interface is handed on through ui instead.
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vSpots[2]); });
        ASSERT_TRUE(game->vSpots[2]) << "the art was never converted";
    }
    void start()
    {
        startPlay();
        ASSERT_TRUE(game->isRunning());
    }
    /// Plays until both players may take a pile (the arrows of a round are in).
    void playUntilOpen(double limit = 6)
    {
        // The limit is in seconds and t in milliseconds, advancing 17 at a time, about one frame
        // at 60 a second. A game that ends leaves the loop early, so the assertion after it
        // reports the failure instead of the loop running on.
        for (int t = 0; t < limit * 1000 && !(player(0).canPlay && player(1).canPlay) && !game->isGameOver(); t += 17)
            playFor(*ui, 17);
        ASSERT_TRUE(player(0).canPlay && player(1).canPlay);
    }
    void tap(Vec2 p, int id = 1) { hooks().onEventDown(MyTouch(p.x, p.y, id)); }
    /// A tap in side's band in front of pile `num`.
    void pick(int side, int num) { tap({Spot::centre(num).x, side == 0 ? 700.0 : 260.0}); }
    Player& player(int side) { return *game->vPlayers[size_t(side)]; }
    Spot& spot(int num) { return *game->vSpots[size_t(num)]; }
    /// Puts `count` pieces of each value into side's columns, as if taken earlier.
    void fillColumns(int side, int count)
    {
        // Values run from 1 while columns are indexed from 0, hence value - 1. The pieces are
        // pushed straight into the columns, so no pile is emptied and no turn is used up.
        for (int value = 1; value <= Player::kColumns; ++value)
            for (int k = 0; k < count; ++k) player(side).vCols[size_t(value - 1)].push_back(std::make_shared<Diamond>(*game, value));
    }
    /// Closes the round at once: both players done, nothing taken.
    void closeRound()
    {
        // A null pile stands for choosing nothing. Both choices have to be in before
        // checkEndRound, because a round with a choice still open does not close.
        player(0).onSpot(nullptr);
        player(1).onSpot(nullptr);
        game->checkEndRound();
    }
    static int alphaAt(const BitmapData& pic, int x, int y) { return int(pic.getPixel32(x, y) >> 24); }

    std::shared_ptr<InterfaceXXX> ui;
};

// The art ------------------------------------------------------------------------------------

TEST_F(Game124Test, ThePiecesDifferInOutlineAndStayWithinTheirRadius)
{
    Library& lib = runtime->library();
    auto pieces = lib.create("G124_Diamond");
    ASSERT_TRUE(pieces);
    ASSERT_EQ(pieces->totalFrames(), 7) << "five values, the grapes again, the Halloween piece";
    // The canvas leaves 13 pixels beyond the allowed radius on each side (40 - 27), so ink that
    // sticks out a little lands on the bitmap and is caught rather than clipped.
    constexpr int kSize = 80, kMid = 40;
    constexpr double kRadius = 27;
    std::vector<std::shared_ptr<BitmapData>> shapes;
    // Frame 6 is left out because it repeats the grapes: its outline would match another frame and
    // fail the comparison of pairs below.
    for (int f : {1, 2, 3, 4, 5, 7}) {
        pieces->gotoAndStop(f);
        auto pic = std::make_shared<BitmapData>(kSize, kSize, true, 0);
        // The piece is drawn around its own origin, so without the shift to the middle the parts
        // at negative coordinates would fall off the bitmap.
        pic->draw(*pieces, Matrix::translation(kMid, kMid));
        int inked = 0;
        for (int y = 0; y < kSize; ++y)
            for (int x = 0; x < kSize; ++x) {
                if (alphaAt(*pic, x, y) == 0) continue;
                ++inked;
                // The distance is measured to the pixel's centre, with one unit spare for a soft
                // edge. On the middle row, x = 67 gives about 27.5 and passes, while x = 68 gives
                // about 28.5 and fails.
                EXPECT_LE(std::hypot(x + 0.5 - kMid, y + 0.5 - kMid), kRadius + 1) << "frame " << f << " at " << x << "," << y;
            }
        // A full disc of radius 27 covers about 2290 pixels, so a piece has to fill roughly two
        // fifths of it.
        EXPECT_GT(inked, 900) << "frame " << f << " is a piece big enough to read";
        shapes.push_back(pic);
    }
    // Starting b after a compares each pair once: six shapes make 15 pairs.
    for (size_t a = 0; a < shapes.size(); ++a)
        for (size_t b = a + 1; b < shapes.size(); ++b) {
            // Only the outline counts: a pixel is inside when its alpha is above 128, so two
            // pieces that differ in colour alone would score 0 here.
            int differs = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    if ((alphaAt(*shapes[a], x, y) > 128) != (alphaAt(*shapes[b], x, y) > 128)) ++differs;
            EXPECT_GT(differs, 250) << "outlines " << a << " and " << b << " are too alike";
        }
}

TEST_F(Game124Test, TheCoverHidesEveryPieceOfAPileWhereverItLies)
{
    Library& lib = runtime->library();
    auto mask = lib.create("G124_Mask");
    ASSERT_TRUE(mask);
    constexpr int kSize = 240, kMid = 120;
    BitmapData cover(kSize, kSize, true, 0);
    cover.draw(*mask, Matrix::translation(kMid, kMid));
    // The four pieces sit on the corners of a square of side kSpread, the places farthest from the
    // pile's centre, where the cover has least to spare.
    const double half = Spot::kSpread / 2;
    for (int f = 1; f <= 7; ++f) {
        // Twelve turns are tried for each frame, since a piece that is not round reaches farther
        // in some directions than in others.
        for (double turn = 0; turn < 360; turn += 30) {
            auto pile = Sprite::make();
            for (Vec2 at : {Vec2{-half, -half}, Vec2{half, -half}, Vec2{half, half}, Vec2{-half, half}}) {
                auto piece = lib.create("G124_Diamond");
                piece->gotoAndStop(f);
                piece->setPosition(at.x, at.y);
                piece->setRotation(turn);
                pile->addChild(piece);
            }
            BitmapData pic(kSize, kSize, true, 0);
            // The pile is shifted exactly as the cover was, so the same x and y mean the same
            // place in both bitmaps.
            pic.draw(*pile, Matrix::translation(kMid, kMid));
            // Any trace of a piece counts, even a faint edge, while the cover must be almost
            // opaque there. The threshold of 250 rather than 255 leaves room for rounding in the
            // drawing.
            int shows = 0;
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    if (alphaAt(pic, x, y) > 0 && alphaAt(cover, x, y) < 250) ++shows;
            EXPECT_EQ(shows, 0) << "frame " << f << " turned " << turn;
        }
    }
}

TEST_F(Game124Test, TheCountdownReadsThreeTwoOneThenEmpty)
{
    auto clip = runtime->library().create("G124_Countdown");
    ASSERT_TRUE(clip);
    ASSERT_EQ(clip->totalFrames(), 4);
    const char* reads[] = {"3", "2", "1"};
    for (int f = 1; f <= 4; ++f) {
        clip->gotoAndStop(f);
        std::vector<std::string> shown;
        // A name that yields no text field gives a null pointer and is skipped, so shown holds
        // just the digits present in the current frame.
        for (const char* name : {"txtCount3", "txtCount2", "txtCount1"})
            if (auto text = std::dynamic_pointer_cast<TextField>(clip->findByName(name))) shown.push_back(text->text());
        if (f <= 3) {
            ASSERT_EQ(shown.size(), 1u) << "frame " << f;
            EXPECT_EQ(shown[0], reads[f - 1]) << "frame " << f;
        } else {
            EXPECT_TRUE(shown.empty()) << "frame 4 is the empty dial";
        }
    }
}

TEST_F(Game124Test, TheRailAndTheSkewerSpanTheFiveColumnsAndStayOnTheField)
{
    Library& lib = runtime->library();
    // This comes to 119.56 units, the distance from the middle column to those of values 1 and 5.
    const double outer = 2 * 59.78; // the outer columns' offsets from the middle one
    makeGame();
    for (int side = 0; side < 2; ++side)
        for (int value = 1; value <= 5; ++value) {
            const Vec2 at = player(side).columnPlace(value, 0);
            const Vec2 goal = player(side).goalPos();
            // Value 3 is the middle column and must stand on the goal's own x; value 1 gives 2 x
            // 59.78 = 119.56. Both sides of the comparison are absolute, so the columns may run in
            // either direction for a player.
            EXPECT_NEAR(std::abs(at.x - goal.x), std::abs(value - 3) * 59.78, 0.02) << side << "/" << value;
            EXPECT_NEAR(at.y, goal.y, 1e-9);
        }
    for (const char* cls : {"G124_GoalLine", "G124_Brochette"}) {
        auto clip = lib.create(cls);
        ASSERT_TRUE(clip) << cls;
        const Rect r = clip->getBounds(clip.get());
        // The bounds are in the clip's own coordinates, with its origin placed on the goal. The
        // art must reach a piece's radius of 27 past the outer columns, so at least 146.56 units
        // each way.
        EXPECT_LE(r.x, -outer - 27) << cls;
        EXPECT_GE(r.x + r.w, outer + 27) << cls;
        const Vec2 goal = player(0).goalPos();
        // Adding the goal's position turns the clip's bounds into field coordinates, where the
        // field is 610 wide and 960 high.
        EXPECT_GE(goal.x + r.x, 0) << cls;
        EXPECT_LE(goal.x + r.x + r.w, 610) << cls;
        EXPECT_LE(goal.y + r.y + r.h, 960) << cls;
    }
    auto skewer = lib.create("G124_Brochette");
    const Rect r = skewer->getBounds(skewer.get());
    EXPECT_GT(r.x + r.w, -r.x) << "the point lies toward +x";
    EXPECT_LE(r.h, 30) << "a thin stick under the pieces";
    auto goal = lib.create("G124_GoalLine");
    EXPECT_EQ(goal->totalFrames(), 2) << "the day's rail and the Halloween one";
}

// Piles ---------------------------------------------------------------------------------------

TEST_F(Game124Test, EveryPileHoldsFourToElevenPiecesOfAtMostThreeKindsNearItsCentre)
{
    makeGame();
    EXPECT_EQ(game->vNbRound, 1) << "the first round lies covered under the intro";
    std::set<size_t> sizes;
    for (int round = 0; round < 40; ++round) {
        // Set-up has already laid out the first round, so the first pass checks that one and the
        // other 39 passes prepare their own.
        if (round) game->prepareRound();
        for (int num = 0; num < 3; ++num) {
            const Spot& s = spot(num);
            EXPECT_TRUE(s.isOpen);
            ASSERT_TRUE(s.vMask);
            EXPECT_DOUBLE_EQ(s.vMask->x(), s.vPos.x);
            sizes.insert(s.vDiamonds.size());
            EXPECT_GE(s.vDiamonds.size(), 4u);
            EXPECT_LE(s.vDiamonds.size(), 11u);
            std::map<int, int> kinds;
            for (const auto& d : s.vDiamonds) {
                ++kinds[d->vValue];
                EXPECT_LE(std::abs(d->vPos.x - s.vPos.x), 36);
                EXPECT_LE(std::abs(d->vPos.y - s.vPos.y), 36);
                EXPECT_DOUBLE_EQ(d->vGraf->x(), d->vPos.x) << "placed at once";
            }
            EXPECT_LE(kinds.size(), 3u);
            // With at most five of a kind, a pile of eleven needs all three kinds, as two could
            // give no more than ten.
            for (const auto& [value, n] : kinds) EXPECT_LE(n, 5) << value;
        }
    }
    // The bounds above would also hold if the sizes never varied; these two lines require that
    // both the smallest and the largest pile really turned up among the 120 laid out.
    EXPECT_EQ(*sizes.begin(), 4u);
    EXPECT_EQ(*sizes.rbegin(), 11u);
    // The centres are 204.96 apart, more than twice the sideways reach of a touch, which ends
    // short of 70, so a touch can never be in reach of two piles.
    EXPECT_DOUBLE_EQ(Spot::centre(0).x, 100.04);
    EXPECT_DOUBLE_EQ(Spot::centre(1).x, 305);
    EXPECT_DOUBLE_EQ(Spot::centre(2).x, 509.96);
}

TEST_F(Game124Test, TheHalloweenLookShowsItsOwnPieceForTheValueFourAndItsRail)
{
    // The period has to be forced before makeGame, because the rail's frame is checked straight
    // after set-up.
    Global::vPeriodForced = "halloween";
    makeGame();
    EXPECT_EQ(player(0).vGoalLine->currentFrame(), 2);
    for (int round = 0; round < 10; ++round) {
        game->prepareRound();
        // The look changes the frame and not the value: a piece of value 4 shows frame 7 but still
        // counts as a 4, and the other values show the frame of their own number.
        for (int num = 0; num < 3; ++num)
            for (const auto& d : spot(num).vDiamonds) EXPECT_EQ(d->vGraf->currentFrame(), d->vValue == 4 ? 7 : d->vValue);
    }
}

// Touches and picks -----------------------------------------------------------------------------

TEST_F(Game124Test, ATouchIsForTheSideWhoseBandItLandsInAndTakesThePileInReach)
{
    struct Case { const char* what; Vec2 at; int side, num; };
    // A side and num of -1 mean that the tap must be ignored. The last two cases fix the sideways
    // reach: x = 374 still takes the middle pile and x = 375 takes none.
    const Case cases[] = {
        {"side 0's band", {305, 700}, 0, 1},
        {"just inside side 0's band", {100, 577}, 0, 0},
        {"side 0's band's ends are out", {305, 576}, -1, -1},
        {"below side 0's band", {305, 864}, -1, -1},
        {"side 1's band", {509.96, 200}, 1, 2},
        {"side 1's lower end is out", {305, 384}, -1, -1},
        {"between the bands", {305, 480}, -1, -1},
        {"69 units beside a pile", {305 + 69, 700}, 0, 1},
        {"70 units beside a pile", {305 + 70, 700}, -1, -1},
    };
    for (const Case& c : cases) {
        // Each case needs a new game, since a tap that counts uses up the player's turn and the
        // pile.
        makeGame();
        start();
        playUntilOpen();
        tap(c.at);
        // For an ignored tap, -1 matches no side and no pile, so the same two loops then require
        // that both players can still choose and that all three piles are open.
        for (int side = 0; side < 2; ++side)
            EXPECT_EQ(player(side).canPlay, side != c.side) << c.what << ", side " << side;
        for (int num = 0; num < 3; ++num) EXPECT_EQ(spot(num).isOpen, num != c.num) << c.what << ", pile " << num;
    }
}

TEST_F(Game124Test, TakingAPileSortsItsPiecesIntoColumnsAndStartsTheOthersCountdown)
{
    makeGame();
    start();
    EXPECT_FALSE(player(0).canPlay) << "no pick before the covers are off";
    pick(0, 1);
    EXPECT_TRUE(spot(1).isOpen);
    playUntilOpen();
    // The pieces are counted before the pick because taking the pile empties vDiamonds. Values the
    // pile lacks read as 0 from the map later, which matches their empty columns.
    std::map<int, int> taken;
    for (const auto& d : spot(1).vDiamonds) ++taken[d->vValue];
    pick(0, 1);
    EXPECT_FALSE(player(0).canPlay);
    EXPECT_FALSE(spot(1).isOpen);
    EXPECT_TRUE(spot(1).vDiamonds.empty());
    for (int value = 1; value <= 5; ++value) EXPECT_EQ(int(player(0).vCols[size_t(value - 1)].size()), taken[value]) << value;
    pick(1, 1);
    EXPECT_TRUE(player(1).canPlay) << "a taken pile cannot be taken again";
    ASSERT_TRUE(player(1).vCountdown);
    EXPECT_EQ(player(1).vCountdown->vNum, 1) << "the countdown shows over the taken pile";
    EXPECT_FALSE(player(0).vCountdown);
    // The pieces belong to the columns at once, but their graphics travel there, so positions are
    // checked only after this time.
    playFor(*ui, 400);
    for (int value = 1; value <= 5; ++value) {
        const auto& column = player(0).vCols[size_t(value - 1)];
        for (size_t k = 0; k < column.size(); ++k) {
            const Vec2 at = player(0).columnPlace(value, int(k));
            EXPECT_NEAR(column[k]->vGraf->x(), at.x, 0.01);
            // Row 0 lies at 919.68 and each row above it is 30 higher on the screen: the third
            // piece, k = 2, rests at 859.68.
            EXPECT_NEAR(column[k]->vGraf->y(), 919.68 - 30 * double(k), 0.01);
            EXPECT_NEAR(column[k]->vGraf->rotation(), 0, 0.01);
        }
    }
    pick(1, 2);
    EXPECT_FALSE(player(1).vCountdown) << "a pick in time stops it";
    EXPECT_FALSE(spot(2).isOpen);
    EXPECT_TRUE(spot(0).isOpen) << "the third pile stays until the round closes";
    // The leftover pile goes half a second after the second choice, so 600 ms is enough to see it
    // gone.
    playFor(*ui, 600);
    EXPECT_FALSE(spot(0).isOpen) << "thrown away";
    EXPECT_TRUE(spot(0).vDiamonds.empty());
}

TEST_F(Game124Test, ThePlayerStillToChooseGetsNothingOnceThreeSecondsHavePassed)
{
    struct Case { int late; bool achieve; };
    // Side 0 running out of time sets vCanAchieve, while side 1 doing so leaves it false, so both
    // directions are played.
    for (const Case& c : {Case{0, true}, Case{1, false}}) {
        makeGame();
        start();
        playUntilOpen();
        // The other side has to pick first, as the countdown starts only with the first choice of
        // a round.
        pick(c.late == 0 ? 1 : 0, 0);
        ASSERT_TRUE(player(c.late).vCountdown);
        // Sixty steps are one second. The dial shows frame 2 after 60 steps and still frame 3
        // after 179; step 180 removes it and ends the turn with nothing taken.
        ticks(60);
        EXPECT_EQ(player(c.late).vCountdown->vGraf->currentFrame(), 2);
        ticks(119);
        ASSERT_TRUE(player(c.late).vCountdown) << "179 steps are not three seconds";
        EXPECT_EQ(player(c.late).vCountdown->vGraf->currentFrame(), 3);
        ticks(1);
        EXPECT_FALSE(player(c.late).vCountdown);
        EXPECT_FALSE(player(c.late).canPlay);
        for (const auto& column : player(c.late).vCols) EXPECT_TRUE(column.empty());
        EXPECT_EQ(game->vCanAchieve, c.achieve) << "side " << c.late;
        playFor(*ui, 3000);
        EXPECT_EQ(game->vNbRound, 2) << "the next round follows";
        EXPECT_TRUE(spot(0).isOpen && spot(1).isOpen && spot(2).isOpen);
    }
}

TEST_F(Game124Test, ARoundNobodyPicksInStaysOpenUntilTheTimer)
{
    makeGame();
    start();
    playUntilOpen();
    // Twenty seconds is far longer than the three of a countdown, which shows that waiting alone
    // starts none.
    playFor(*ui, 20000);
    EXPECT_EQ(game->vNbRound, 1);
    EXPECT_TRUE(player(0).canPlay && player(1).canPlay);
    EXPECT_FALSE(player(0).vCountdown || player(1).vCountdown);
}

TEST_F(Game124Test, AFullColumnLetsFurtherPiecesOfItsValueFadeAway)
{
    makeGame();
    start();
    playUntilOpen();
    // Taking the value from a piece in the pile guarantees that at least one piece of it arrives
    // at the column prepared below.
    const int value = spot(0).vDiamonds.front()->vValue;
    int more = 0;
    for (const auto& d : spot(0).vDiamonds) more += d->vValue == value;
    auto& column = player(0).vCols[size_t(value - 1)];
    // This leaves room for exactly one more piece. If three of the value came, one would fill the
    // column and two would fade, and the pile would be empty all the same.
    for (int k = 0; k < Player::kMaxPerCol - 1; ++k) column.push_back(std::make_shared<Diamond>(*game, value));
    pick(0, 0);
    EXPECT_EQ(int(column.size()), Player::kMaxPerCol) << more << " came, one found room";
    EXPECT_TRUE(spot(0).vDiamonds.empty());
    EXPECT_GE(more, 1);
}

// Skewers -------------------------------------------------------------------------------------

TEST_F(Game124Test, FiveFullColumnsScoreASkewerSixHundredTwentyFiveMillisecondsAfterTheCheck)
{
    makeGame();
    start();
    playUntilOpen();
    // Two full rows allow two skewers in a row, and have to be in place before the round closes
    // and the columns are checked.
    fillColumns(0, 2);
    closeRound();
    // Steps until something happens, at most `limit`.
    auto stepsUntil = [this](const std::function<bool()>& done, int limit = 200) {
        // The count stops at the limit, so an event that never comes returns 200 and fails the
        // comparison instead of hanging the test.
        int n = 0;
        while (!done() && n < limit) {
            ticks();
            ++n;
        }
        return n;
    };
    EXPECT_EQ(stepsUntil([this] { return player(0).vSkewers == 1; }), 60) << "the pile goes after 0.5 s, the check 0.5 s later";
    // At 60 steps a second 0.625 s is 37.5 steps, so the score is first seen after step 38.
    EXPECT_EQ(stepsUntil([this] { return ui->getScore(0) == 1; }), 38) << "0.625 s after the check";
    for (const auto& column : player(0).vCols) EXPECT_EQ(column.size(), 1u) << "the bottom row left";
    // The checks are 60 steps apart and 38 of them have already passed while waiting for the
    // score, which leaves 22.
    EXPECT_EQ(stepsUntil([this] { return player(0).vSkewers == 2; }), 60 - 38) << "the check again a second later";
    EXPECT_EQ(stepsUntil([this] { return ui->getScore(0) == 2; }), 38);
    for (const auto& column : player(0).vCols) EXPECT_TRUE(column.empty());
    EXPECT_EQ(ui->getScore(1), 0);
    playFor(*ui, 2600);
    EXPECT_EQ(player(0).vSkewers, 2);
    EXPECT_EQ(game->vNbRound, 2) << "no third skewer: the next round";
}

TEST_F(Game124Test, TwoLastSkewersInOneCheckBothCountAndMakeADrawLateOnesScoreNothing)
{
    struct Case { const char* what; int h0, h1, winner, score1; bool timeOut; };
    for (const Case& c : {Case{"both reach their targets together", 0, 0, -1, 9, false},
                          Case{"side 0 needs one less", 1, 0, 0, 9, false},
                          Case{"the timer ends before the score", 0, 0, -1, 8, true}}) {
        // The handicaps must be set before makeGame, which fixes the targets.
        link->h0 = c.h0;
        link->h1 = c.h1;
        makeGame();
        start();
        playUntilOpen();
        // From 8 a single skewer gives 9. That meets both targets without a handicap; with h0 = 1
        // side 1 needs 10, so only side 0 gets there and wins.
        ui->setScore(8, 8);
        fillColumns(0, 1);
        fillColumns(1, 1);
        closeRound();
        // These steps lead exactly up to the check that finds the skewers. Their points would
        // follow 38 steps later, so a timeout here falls between the two and both scores stay at
        // 8.
        ticks(60);
        if (c.timeOut) game->onTimeout(); // the timer runs out between the check and the score
        playFor(*ui, 1500);
        ASSERT_TRUE(game->isGameOver()) << c.what;
        ASSERT_TRUE(game->endResult()) << c.what;
        EXPECT_EQ(game->endResult()->winner, c.winner) << c.what;
        EXPECT_EQ(ui->getScore(0), c.timeOut ? 8 : 9) << c.what;
        EXPECT_EQ(ui->getScore(1), c.score1) << c.what;
    }
}

TEST_F(Game124Test, TargetsRiseByTheOpponentsHandicap)
{
    struct Case { int h0, h1, t0, t1; };
    // A player's handicap is added to the other side's target of 9: h0 = 2 leaves side 0 at 9 and
    // makes side 1 need 11.
    for (const Case& c : {Case{0, 0, 9, 9}, Case{2, 0, 9, 11}, Case{0, 1, 10, 9}}) {
        link->h0 = c.h0;
        link->h1 = c.h1;
        makeGame();
        EXPECT_EQ(ui->getScoreMax(0), c.t0);
        EXPECT_EQ(ui->getScoreMax(1), c.t1);
    }
}

// The computer -------------------------------------------------------------------------------

TEST_F(Game124Test, TheComputerPicksAtThePaceOfItsLevelTheBiggestPileFromLevelTwo)
{
    // Over five rounds on a fixed seed, each against an idle human: the time from the arrows
    // to the computer's pick, summed, and whether it took the biggest pile.
    struct Case { int level; int leastMs, mostMs; int biggest; };
    // The times are sums over five rounds: level 2's range of 5500 to 9500 ms means 1.1 to 1.9 s a
    // pick on average.
    for (const Case& c : {Case{1, 9000, 20000, 0}, Case{2, 5500, 9500, 5}, Case{3, 3800, 6000, 5}}) {
        // Seeding before makeGame makes the piles and the computer's choices repeat from run to
        // run, the first round included.
        kit::Toolz::setSeed(5);
        makeGame(c.level);
        start();
        int waited = 0, biggest = 0;
        for (int round = 0; round < 5; ++round) {
            playUntilOpen(8);
            // The sizes are noted before the computer picks, because a taken pile is left empty.
            std::array<size_t, 3> sizes{};
            for (int num = 0; num < 3; ++num) sizes[size_t(num)] = spot(num).vDiamonds.size();
            int ms = 0;
            // The bound turns a computer that never picks into a failed assertion rather than an
            // endless loop.
            while (player(1).canPlay && ms < 20000) {
                playFor(*ui, 17);
                ms += 17;
            }
            ASSERT_FALSE(player(1).canPlay) << "level " << c.level << " round " << round;
            waited += ms;
            // The human has taken nothing yet, so the one closed pile is the computer's. Ties
            // count as biggest: with sizes 6, 9 and 9 either of the nines will do.
            for (int num = 0; num < 3; ++num)
                if (!spot(num).isOpen) biggest += sizes[size_t(num)] == *std::max_element(sizes.begin(), sizes.end());
            player(0).onSpot(nullptr); // the human lets his turn go by
            game->checkEndRound();
        }
        EXPECT_GE(waited, c.leastMs) << "level " << c.level;
        EXPECT_LE(waited, c.mostMs) << "level " << c.level;
        // Level 1 is held to its pace alone; which pile it takes is left open.
        if (c.level > 1) {
            EXPECT_EQ(biggest, c.biggest) << "level " << c.level;
        }
    }
}

TEST_F(Game124Test, TheReplayHashMovesWithTheGamesOwnState)
{
    makeGame();
    start();
    playUntilOpen();
    // An entry has to change its field for the hash to move. With the round open, the piles are
    // open and both players may choose, so setting isOpen or canPlay to false is a real change.
    expectEachFlipMovesTheHash(*game, {
        {"vNbRound", [this] { ++game->vNbRound; }},
        {"vCanAchieve", [this] { game->vCanAchieve = true; }},
        {"vIAMode", [this] { game->vIAMode = 1; }},
        {"isOpen", [this] { spot(0).isOpen = false; }},
        {"canPlay", [this] { player(1).canPlay = false; }},
        {"vSkewers", [this] { ++player(0).vSkewers; }},
    });
}

} // namespace
} // namespace vyra::test
