// Shell game: the art against the rules (the background's two bands, cups that hide a puppet
// on every frame), the slots, which side a touch is for, the swaps by dragging (a neighbour, a
// straight drag over the middle slot, a finger crossing the middle, a second finger, a slide
// that ends during a new drag), the guess and its reveal, forced picks, the shortening phases
// and the early end, the targets under each handicap, the computer at each level, a drag held
// into a pause, and the replay hash.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <functional>
#include <memory>

#include "Games/Game130/Game130.hpp"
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

using game130::Game130;
using game130::Player;
using game130::Spot;

// Shared steps for the tests below: makeGame builds the field, start sets it running, playUntil
// runs it on to a phase. Touches go straight to the game's handlers and pass no time, so anything
// that slides, turns or is revealed needs a playFor before it is checked. Several tests call
// makeGame again inside a loop to get a fresh game for each case.
class Game130Test : public GameFixture<Handicaps, Game130> {
protected:
    // With the default level 0 side 1 is left to the test's own touches. A level of 1 to 3 gives
    // that side to the computer.
    void makeGame(int level = 0)
    {
        // The predicate tells placeGame what to look for: the second player existing is taken as
        // the sign that the field has been built. The assert repeats the check because the tests
        // go on to dereference both players.
        ui = placeGame(level, [this] { return bool(game->vPlayers[1]); });
        ASSERT_TRUE(game->vPlayers[1]) << "the art was never converted";
    }
    void start()
    {
        startPlay();
        ASSERT_TRUE(game->isRunning());
    }
    /// Plays until the game is in `mode` (at most `limit` seconds).
    void playUntil(int mode, double limit = 12)
    {
        // Steps of 17 ms, so the phase is caught at most one step late. The loop also leaves at
        // game over, where the mode might never come; the assert then reports it. A failed ASSERT
        // returns from this helper only, not from the test that called it.
        for (int t = 0; t < limit * 1000 && game->vMode != mode && !game->isGameOver(); t += 17) playFor(*ui, 17);
        ASSERT_EQ(game->vMode, mode);
    }
    void down(Vec2 p, int id = 1) { hooks().onEventDown(MyTouch(p.x, p.y, id)); }
    void move(Vec2 p, int id = 1) { hooks().onEventMove(MyTouch(p.x, p.y, id)); }
    void up(Vec2 p, int id = 1) { hooks().onEventUp(MyTouch(p.x, p.y, id)); }
    /// A finger drawn from one field point to another in small steps.
    void drag(Vec2 from, Vec2 to, int id = 1, bool release = true)
    {
        down(from, id);
        // Twenty moves, the last exactly on `to`. From the left slot to the right one that is 390
        // / 20 = 19.5 units a step, fine enough for the drag to be seen passing the middle slot.
        for (int k = 1; k <= 20; ++k)
            move({from.x + (to.x - from.x) * k / 20, from.y + (to.y - from.y) * k / 20}, id);
        // With release false the finger stays down on `to`, and the test must lift it itself.
        if (release) up(to, id);
    }
    // Touch points pass false as the last argument. Checks of where a cup's vGraf rests call
    // getPos with that argument left at its default.
    static Vec2 field(int side, int slot) { return Game130::getPos(side, slot, false); }
    Player& player(int side) { return *game->vPlayers[size_t(side)]; }
    /// The slot that the cup made on `first` stands on now.
    int slotOf(int side, int first) { return player(side).vSpots[size_t(first + 1)]->vNum; }

    std::shared_ptr<InterfaceXXX> ui;
};

// The art ------------------------------------------------------------------------------------

TEST_F(Game130Test, TheBackgroundsTwoBandsAreOpaqueAndTogetherWithTheTurnedPairCoverTheFieldOnce)
{
    auto bg = runtime->library().create("G130_BG");
    ASSERT_TRUE(bg);
    ASSERT_EQ(bg->totalFrames(), 2);
    // The first band ends at 480 + 402 = 882 and the second starts at 880, so they lap by two
    // units. Half a turn about the field's centre puts the other pair at 78 to 480 and 0 to 80.
    const Rect bands[2] = {{0, 480, 610, 402}, {0, 880, 610, 80}};
    for (int f = 1; f <= 2; ++f) {
        bg->gotoAndStop(f);
        const Rect r = bg->getBounds(bg.get());
        EXPECT_NEAR(r.x, bands[f - 1].x, 0.5) << "frame " << f;
        EXPECT_NEAR(r.y, bands[f - 1].y, 0.5) << "frame " << f;
        EXPECT_NEAR(r.w, bands[f - 1].w, 0.5) << "frame " << f;
        EXPECT_NEAR(r.h, bands[f - 1].h, 0.5) << "frame " << f;
    }
    // In the built field: four opaque pictures, no two overlapping, covering the whole field.
    makeGame();
    double area = 0;
    std::vector<Rect> parts;
    // Held in a std::function because the lambda calls itself. Only leaves with an opaque bitmap
    // count. Their bounds are taken in vGame's space, so turned and unturned pictures can be
    // compared directly.
    std::function<void(DisplayObject&)> walk = [&](DisplayObject& o) {
        if (auto* box = o.asContainer()) {
            for (auto& child : box->childList()) walk(*child);
            return;
        }
        auto* pic = dynamic_cast<Bitmap*>(&o);
        if (!pic || !pic->bitmapData() || pic->bitmapData()->transparent()) return;
        parts.push_back(o.getBounds(game->vGame.get()));
        area += parts.back().w * parts.back().h;
    };
    walk(*game->vGame);
    ASSERT_EQ(parts.size(), 4u);
    // Heights add up to 2 * (402 + 80) = 964 against a field of 960. The two laps account for the
    // whole tolerance of 610 * 4.
    EXPECT_NEAR(area, 610.0 * 960.0, 610.0 * 4);
    for (size_t a = 0; a < parts.size(); ++a)
        for (size_t b = a + 1; b < parts.size(); ++b) {
            // Right edge of the overlap minus its left edge; negative when the pictures lie apart.
            // Both sizes are clamped to 0 before they are multiplied, since two negatives would
            // give a false positive area.
            const double w = std::min(parts[a].x + parts[a].w, parts[b].x + parts[b].w) - std::max(parts[a].x, parts[b].x);
            const double h = std::min(parts[a].y + parts[a].h, parts[b].y + parts[b].h) - std::max(parts[a].y, parts[b].y);
            EXPECT_LE(std::max(0.0, w) * std::max(0.0, h), 610.0 * 2 + 1) << a << " and " << b << ": at most a two-unit lap";
        }
}

TEST_F(Game130Test, EveryCupFrameHasOneOutlineAndWhollyHidesAPuppetStandingOnIt)
{
    Library& lib = runtime->library();
    // The art's origin sits at pixel (130, 230), so the canvas holds x from -130 to 129 and y from
    // -230 to 49. Anything drawn beyond that is not compared.
    constexpr int kW = 260, kH = 280, kOx = 130, kOy = 230;
    std::vector<std::shared_ptr<BitmapData>> puppets;
    for (int n = 1; n <= 8; ++n) {
        auto puppet = lib.create("puppet_" + std::to_string(n));
        ASSERT_TRUE(puppet) << n;
        puppet->gotoAndStop(std::string("icon"));
        auto pic = std::make_shared<BitmapData>(kW, kH, true, 0);
        // Drawn at the scale the game uses and with its origin on the same pixel as the cup's
        // below, so equal pixel coordinates mean equal places.
        pic->draw(*puppet, Matrix::translation(kOx, kOy) * Matrix::scaling(Player::kPuppetScale, Player::kPuppetScale));
        puppets.push_back(pic);
    }
    for (const char* cls : {"G130_Spot", "G130_Spot2"}) {
        auto cup = lib.create(cls);
        ASSERT_TRUE(cup) << cls;
        ASSERT_EQ(cup->totalFrames(), 3) << cls;
        std::shared_ptr<BitmapData> first;
        for (int f = 1; f <= 3; ++f) {
            cup->gotoAndStop(f);
            auto pic = std::make_shared<BitmapData>(kW, kH, true, 0);
            pic->draw(*cup, Matrix::translation(kOx, kOy));
            // The top byte is alpha. A puppet pixel counts however faint it is, while the cup must
            // have at least 250 of 255 there to hide it.
            for (size_t n = 0; n < puppets.size(); ++n) {
                int shows = 0;
                for (int y = 0; y < kH; ++y)
                    for (int x = 0; x < kW; ++x)
                        if ((puppets[n]->getPixel32(x, y) >> 24) > 0 && (pic->getPixel32(x, y) >> 24) < 250) ++shows;
                EXPECT_EQ(shows, 0) << cls << " frame " << f << " puppet " << n + 1;
            }
            if (!first) {
                first = pic;
                continue;
            }
            // Outlines are compared by which pixels are more than half opaque, so changes of
            // colour inside the cup do not matter. Up to 39 of the 72,800 pixels may differ, which
            // leaves room for edge smoothing.
            int differs = 0;
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x)
                    if (((first->getPixel32(x, y) >> 24) > 128) != ((pic->getPixel32(x, y) >> 24) > 128)) ++differs;
            EXPECT_LT(differs, 40) << cls << " frame " << f << " keeps the cup's outline";
        }
    }
}

// Slots and touches ------------------------------------------------------------------------------

TEST_F(Game130Test, SlotsLieAsTheTrayHoldsThemAndSideOnesAreSideZerosTurned)
{
    struct Case { int side, slot; Vec2 at; };
    // Side 1 is side 0 turned about the centre, (x, y) to (610 - x, 960 - y): (110, 690) becomes
    // (500, 270). Its slot -1 is therefore on the right of the field.
    for (const Case& c : {Case{0, -1, {110, 690}}, Case{0, 0, {310, 760}}, Case{0, 1, {500, 690}},
                          Case{1, -1, {500, 270}}, Case{1, 0, {300, 200}}, Case{1, 1, {110, 270}}}) {
        const Vec2 p = field(c.side, c.slot);
        EXPECT_DOUBLE_EQ(p.x, c.at.x) << c.side << "/" << c.slot;
        EXPECT_DOUBLE_EQ(p.y, c.at.y) << c.side << "/" << c.slot;
    }
}

TEST_F(Game130Test, TheMiddleCupShowsThePuppetThenTheShufflePhaseRunsWithAGoodMiddleCup)
{
    makeGame();
    start();
    EXPECT_EQ(game->vMode, Game130::Still);
    playFor(*ui, 1400);
    EXPECT_EQ(game->vMode, Game130::Still) << "the puppet show lasts 1.6 s";
    // Together with the 1.4 s already played, the short limit pins the change of phase to between
    // 1.4 and about 2.4 s.
    playUntil(Game130::Shuffle, 1);
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(player(side).getGoodPos(), 0);
        EXPECT_TRUE(player(side).getSpot(0)->isGood);
    }
    ASSERT_TRUE(game->vTimer);
    EXPECT_DOUBLE_EQ(game->vTimerCur, 5);
}

TEST_F(Game130Test, ADragSwapsWithANeighbourForTheSideWhoseHalfItStartsIn)
{
    struct Case { const char* what; int side; Vec2 from, to; int movedTo; };
    const Case cases[] = {
        {"side 0, middle to right", 0, field(0, 0), field(0, 1), 1},
        {"side 0, left to middle", 0, field(0, -1), field(0, 0), 0},
        {"side 1, middle to its right", 1, field(1, 0), field(1, 1), 1},
        {"a touch 100 units from the slot takes nothing", 0, {310, 860}, field(0, 1), 0},
    };
    for (const Case& c : cases) {
        makeGame();
        start();
        playUntil(Game130::Shuffle);
        // Finds which cup the drag starts on from its x, since the slots of one side differ in x.
        // The start at y 860 is on no slot, so there the middle cup is watched.
        const int first = c.from.y == 860 ? 0 : (c.from.x == field(c.side, -1).x ? -1 : c.from.x == field(c.side, 0).x ? 0 : 1);
        drag(c.from, c.to);
        EXPECT_EQ(slotOf(c.side, first), c.movedTo) << c.what;
        EXPECT_EQ(slotOf(1 - c.side, 0), 0) << c.what << ": the other side's cups stay";
        // The counter takes side 0's swaps only: side 1's swap in the third case leaves it at 0,
        // as does the touch that takes nothing.
        EXPECT_EQ(game->vIANbMovePlayer, c.side == 0 && c.movedTo != first ? 1 : 0) << c.what;
        // Slots change at once but the pictures slide, so their places are checked only after the
        // slide has had time to end.
        playFor(*ui, 400);
        const Vec2 home = Game130::getPos(c.side, slotOf(c.side, first));
        EXPECT_NEAR(player(c.side).vSpots[size_t(first + 1)]->vGraf->x(), home.x, 0.5) << c.what;
        EXPECT_NEAR(player(c.side).vSpots[size_t(first + 1)]->vGraf->y(), home.y, 0.5) << c.what;
    }
}

TEST_F(Game130Test, AStraightDragAcrossSwapsWithTheMiddleOnItsWayAndAgainOnceTheSlideEnds)
{
    makeGame();
    start();
    playUntil(Game130::Shuffle);
    // The line runs at y 690 and the middle slot lies at (310, 760), hence the 70 units. The
    // finger is kept down because the second swap depends on it.
    drag(field(0, -1), field(0, 1), 1, false);
    EXPECT_EQ(slotOf(0, -1), 0) << "passing 70 units from the middle slot swaps with it";
    EXPECT_EQ(slotOf(0, 0), -1);
    // No move is sent here; time alone brings the second swap. The dragged cup goes -1, 0, 1, the
    // good one 0 to -1, and the right one 1 to 0.
    playFor(*ui, 350);
    EXPECT_EQ(slotOf(0, -1), 1) << "the resting finger swaps again when the slide has ended";
    EXPECT_EQ(slotOf(0, 1), 0);
    EXPECT_EQ(player(0).getGoodPos(), -1) << "the good cup stays the same cup";
    EXPECT_EQ(game->vIANbMovePlayer, 2);
    up(field(0, 1));
}

TEST_F(Game130Test, CrossingTheMiddleDropsTheCupAndASecondFingerDoesNothing)
{
    makeGame();
    start();
    playUntil(Game130::Shuffle);
    down(field(0, 1), 1);
    down(field(0, 0), 2);
    move({500, 700}, 2);
    EXPECT_EQ(slotOf(0, 0), 0) << "the second finger drags nothing";
    // The field's middle is at y 480, so 470 is on the other side's half. Coming back over the
    // middle slot afterwards must not pick the cup up again, so it still belongs to slot 1.
    move({500, 470}, 1);
    EXPECT_FALSE(player(0).dragging());
    move({310, 760}, 1);
    EXPECT_EQ(slotOf(0, 1), 1);
    playFor(*ui, 400);
    EXPECT_NEAR(player(0).getSpot(1)->vGraf->y(), Game130::getPos(0, 1).y, 0.5) << "back on its slot";
}

TEST_F(Game130Test, ASlideThatEndsDuringANewDragThatHasNotMovedSwapsNothing)
{
    makeGame();
    start();
    playUntil(Game130::Shuffle);
    drag(field(0, 0), field(0, 1)); // the right cup slides to the middle
    ASSERT_EQ(slotOf(0, 1), 0);
    // Finger 2 takes hold while the right cup is still sliding. The end of that slide can swap for
    // a finger that has been dragged, as in the straight drag above; this one has not moved, so
    // the count stays at 1.
    down(field(0, -1), 2); // a new drag on the left cup, no move yet
    playFor(*ui, 400);
    EXPECT_EQ(slotOf(0, -1), -1);
    EXPECT_EQ(slotOf(0, 0), 1);
    EXPECT_EQ(slotOf(0, 1), 0);
    EXPECT_EQ(game->vIANbMovePlayer, 1);
}

TEST_F(Game130Test, ADragHeldIntoAPauseIsDroppedAndItsCupIsHome)
{
    makeGame();
    start();
    playUntil(Game130::Shuffle);
    down(field(0, 1));
    move({450, 600});
    // Checked with no time played: the pause itself must drop the drag and put the cup home,
    // without a slide. The same finger's later up and move then find no drag to continue.
    game->pauseGame();
    EXPECT_FALSE(player(0).dragging());
    EXPECT_NEAR(player(0).getSpot(1)->vGraf->y(), Game130::getPos(0, 1).y, 0.5);
    game->resumeGame();
    up({450, 600});
    move(field(0, 0));
    EXPECT_EQ(slotOf(0, 1), 1);
}

// The guess ----------------------------------------------------------------------------------

TEST_F(Game130Test, AfterTheTurnEachPicksFromTheOpponentsCupsOnHisOwnSlots)
{
    struct Case { const char* what; Vec2 pick0, pick1; int score0, score1, errors; };
    // Nobody swaps, so both good cups are still in the middle and slot 0 is the right pick for
    // either side. The errors column counts side 1's wrong picks only.
    const Case cases[] = {
        {"both right", field(0, 0), field(1, 0), 1, 1, 0},
        {"side 0 wrong, side 1 right", field(0, -1), field(1, 0), 0, 1, 0},
        {"side 1 wrong", field(0, 0), field(1, 1), 1, 0, 1},
    };
    for (const Case& c : cases) {
        makeGame();
        start();
        playUntil(Game130::Guess);
        // The tray's half turn brings each side's cups to the other's slots, which is why picks
        // are touched at a player's own field points.
        EXPECT_EQ(std::lround(game->vPlateau->rotation()), 180);
        EXPECT_EQ(player(0).vSpots[0]->vGraf->currentFrame(), Spot::kSelectable);
        down({305, 880}); // near no slot: ignored, the pick is still to make
        EXPECT_EQ(player(0).vChoice, Player::kNoChoice);
        down(c.pick0);
        down(c.pick1);
        down(field(0, 1)); // a later touch is no new pick
        // No time has passed since the second pick, so that pick itself closes the guess without
        // waiting for the bar.
        EXPECT_EQ(game->vMode, Game130::Still) << c.what << ": both picks are in";
        EXPECT_EQ(game->vNbErrorIA, c.errors) << c.what;
        playFor(*ui, 400);
        EXPECT_EQ(ui->getScore(0), c.score0) << c.what;
        EXPECT_EQ(ui->getScore(1), c.score1) << c.what;
        playFor(*ui, 1800);
        EXPECT_EQ(game->vNbChoiceFinished, 2) << c.what;
        playFor(*ui, 1100);
        EXPECT_EQ(std::lround(game->vPlateau->rotation()), 0) << c.what << ": turned back";
        EXPECT_EQ(game->vRound, 2) << c.what;
        // The first phase lasts 5 s and each round takes off 0.3 s, so round 2 has 4.7 s.
        EXPECT_NEAR(game->vTimerFull, 4.7, 1e-9) << c.what;
    }
}

TEST_F(Game130Test, NoPickBeforeTheBarRunsOutScoresNothingAndTheRoundGoesOn)
{
    makeGame();
    start();
    playUntil(Game130::Guess);
    down(field(0, 0)); // side 0 picks, side 1 never does
    // Runs 0.3 s past the 5 s bar. A pick made in time is still scored when the other side made
    // none.
    playFor(*ui, 5300);
    EXPECT_EQ(game->vMode, Game130::Still);
    EXPECT_EQ(ui->getScore(0), 1);
    EXPECT_EQ(ui->getScore(1), 0);
    down(field(1, 0));
    EXPECT_EQ(player(1).vChoice, Player::kNoChoice) << "a touch after the time is no guess";
    playFor(*ui, 1200);
    EXPECT_EQ(game->vRound, 2);
}

TEST_F(Game130Test, PhasesShortenToThreeSecondsAndTheGameEndsWhenTooLittleTimeIsLeft)
{
    makeGame();
    start();
    // Round 1 played idle: 1.6 + 5 + 1 + 5 + 1 seconds; the limit after it is 4.7 + 4.
    for (int left : {8600, 8800}) {
        makeGame();
        start();
        playUntil(Game130::Guess);
        playFor(*ui, 5300); // nobody picks: the tray turns back from 5 s on, for 1 s
        // The time left is set again before every tick, so the clock's own countdown cannot carry
        // 8800 below the limit before the check is made.
        for (int i = 0; i < 60; ++i) {
            ui->setTimeLeft(left); // held there while the turn ends
            ticks();
        }
        EXPECT_EQ(game->isGameOver(), left < 8700) << left << " ms left";
    }
    double full = Game130::kFirstPhase;
    // Works on the constants alone; that a real round uses the shorter phase is checked through
    // vTimerFull in the guess test. The floor first acts at the seventh value, where 3.2 - 0.3 =
    // 2.9 is raised to 3.0.
    for (double expected : {4.7, 4.4, 4.1, 3.8, 3.5, 3.2, 3.0, 3.0}) {
        full = std::max(Game130::kShortestPhase, full - Game130::kPhaseStep);
        EXPECT_NEAR(full, expected, 1e-9);
    }
}

TEST_F(Game130Test, TargetsFallByTheHandicapOfEachSide)
{
    struct Case { int h0, h1, t0, t1; };
    for (const Case& c : {Case{0, 0, 4, 4}, Case{1, 0, 3, 4}, Case{0, 2, 4, 2}}) {
        // Set before makeGame so that the targets are worked out from them. Each target is 4 less
        // that side's own handicap: a handicap of 2 leaves 2.
        link->h0 = c.h0;
        link->h1 = c.h1;
        makeGame();
        EXPECT_EQ(ui->getScoreMax(0), c.t0);
        EXPECT_EQ(ui->getScoreMax(1), c.t1);
    }
}

TEST_F(Game130Test, TargetsReachedInOneFrameDrawAndALaterRevealAfterTheEndScoresNothing)
{
    struct Case { const char* what; int lateMs; int score1, winner; };
    for (const Case& c : {Case{"both picks in one frame", 0, 2, -1}, Case{"side 1 picks 0.1 s later", 100, 1, 0}}) {
        // Handicaps of 2 bring both targets down to 2, so two right guesses finish the game.
        link->h0 = 2;
        link->h1 = 2;
        makeGame();
        start();
        for (int round = 1; round <= 2; ++round) {
            playUntil(Game130::Guess, 14);
            down(field(0, 0));
            // Only the deciding round is staggered. Side 0 then reaches 2 first and wins, and side
            // 1 stays at 1 although its pick was right too; with no delay both reach 2, a draw
            // given as winner -1.
            if (round == 2 && c.lateMs) playFor(*ui, c.lateMs);
            down(field(1, 0));
            playFor(*ui, 400);
        }
        ticks(2);
        ASSERT_TRUE(game->isGameOver()) << c.what;
        // Leaves time for side 1's late reveal to play out, so a point wrongly given after the end
        // would show.
        playFor(*ui, 3000);
        EXPECT_EQ(ui->getScore(0), 2) << c.what;
        EXPECT_EQ(ui->getScore(1), c.score1) << c.what;
        ASSERT_TRUE(game->endResult()) << c.what;
        EXPECT_EQ(game->endResult()->winner, c.winner) << c.what;
    }
}

// The computer -------------------------------------------------------------------------------

TEST_F(Game130Test, TheComputerSwapsAtThePaceOfItsLevelAndAlwaysFindsAnUnmovedCup)
{
    struct Case { int level, least, most; };
    for (const Case& c : {Case{1, 5, 9}, Case{2, 8, 12}, Case{3, 12, 18}}) {
        // A fixed seed makes the computer's random choices the same on each run. It is set before
        // the game is built and again for each level.
        kit::Toolz::setSeed(5);
        makeGame(c.level);
        start();
        playUntil(Game130::Guess);
        EXPECT_GE(player(1).vSwaps, c.least) << "level " << c.level;
        EXPECT_LE(player(1).vSwaps, c.most) << "level " << c.level;
        // Nobody touches side 0's cups, so its good one is still in the middle. The computer must
        // pick it and have it revealed within 1.5 s.
        playFor(*ui, 1500);
        EXPECT_EQ(ui->getScore(1), 1) << "level " << c.level << ": side 0 did not swap";
    }
}

TEST_F(Game130Test, TheReplayHashMovesWithTheGamesOwnState)
{
    makeGame();
    start();
    // Each entry is a label and a change to the state; the first also carries the step that takes
    // the change back. The ball's entry has none, so that cup stays altered for anything the test
    // does afterwards.
    expectEachFlipMovesTheHash(*game, {
        {"the computer's errors", [&] { ++game->vNbErrorIA; }, [&] { --game->vNbErrorIA; }},
        {"a cup's ball", [&] { player(0).getSpot(0)->isGood = false; }},
    });
}

} // namespace
} // namespace vyra::test
