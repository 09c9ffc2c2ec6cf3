// The suitcase x-rays' rules: the targets by handicap, which touch answers what for whom, the
// scoring of right and wrong answers, the suitcases' contents and growth, the round's cycle
// and its end after a time-out, the computer's answers; and the art that must agree with them.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <set>
#include <utility>

#include "Games/Game117/Game117.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/store/VYRA_User.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game117::Game117;

// Fixture shared by the tests without puppets. A test may call makeGame again to get a new game,
// so handicaps in link have to be set before that call.
class Game117Test : public GameFixture<Handicaps, Game117> {
protected:
    void makeGame(int level = 0)
    {
        // The suitcase holder exists only once the game has built its art, so its presence tells
        // placeGame that the game is ready. A failed ASSERT here leaves this helper but not the
        // calling test.
        ui = placeGame(level, [this] { return bool(game->vValises); });
        ASSERT_TRUE(game->vValises) << "the art was never converted";
    }
    /// Started, with the first suitcase of play waiting for an answer.
    void start()
    {
        hooks().onStartGame();
        // The wait outlasts the 0.3 s slide of the suitcase; mode 1 is the state in which an
        // answer is taken.
        seconds(0.4);
        ASSERT_EQ(game->vMode, 1);
    }
    void tap(double x, double y) { hooks().onEventDown(MyTouch(x, y, 1)); }
    /// The answer that is right for the suitcase on show, by side 0.
    void answer0(bool right)
    {
        // Yes means the suitcase holds nothing forbidden. With a forbidden thing inside, a right
        // answer gives true != true, so no is tapped at x 450; a wrong one gives false != true, so
        // yes is tapped at x 160.
        const bool yes = right != game->hasBadItem();
        tap(yes ? 160 : 450, 900);
    }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game117Test, TheOtherSidesHandicapRaisesOnesOwnTarget)
{
    // h0 and h1 are the handicaps, t0 and t1 the targets expected. The base is 7 and the other
    // side's handicap is added: with h1 = 2, side 0 needs 9 while side 1 stays at 7.
    struct Case { int h0, h1, t0, t1; };
    for (Case c : {Case{0, 0, 7, 7}, Case{1, 0, 7, 8}, Case{0, 2, 9, 7}}) {
        link->h0 = c.h0;
        link->h1 = c.h1;
        makeGame();
        EXPECT_EQ(ui->getScoreMax(0), c.t0) << c.h0 << " " << c.h1;
        EXPECT_EQ(ui->getScoreMax(1), c.t1) << c.h0 << " " << c.h1;
        EXPECT_EQ(ui->vTimeMax, 60000);
    }
}

TEST_F(Game117Test, EachBandAnswersForItsSideWithYesOnItsOwnLeft)
{
    // The cases stand on both sides of each border. Side 0's yes ends at x 305 and its no begins
    // at 306; side 1 faces the other way, so there 306 is yes and 305 is no. The bands begin at y
    // 769 and end at y 191.
    struct Case { double x, y; int button; };
    // Buttons: 0 side 0's yes, 1 its no, 2 side 1's yes, 3 its no.
    for (Case c : {Case{305, 769, 0}, Case{306, 900, 1}, Case{306, 100, 2}, Case{305, 191, 3}, Case{10, 5, 3}}) {
        // A new game for each case, because an accepted answer moves the mode to 2 and closes the
        // round to later taps.
        makeGame();
        start();
        tap(c.x, c.y);
        EXPECT_EQ(game->vMode, 2) << c.x << "," << c.y;
        for (int b = 0; b < 4; ++b) EXPECT_EQ(game->vButtons[size_t(b)]->currentFrame(), b == c.button ? 2 : 1);
    }
    makeGame();
    start();
    tap(200, 768); // the middle band, borders included
    tap(400, 192);
    tap(300, 480);
    // The three taps share one game: had any of them been accepted, the mode would have left 1.
    EXPECT_EQ(game->vMode, 1);
}

TEST_F(Game117Test, ARightAnswerScoresOneAndAWrongOneGivesThePointAway)
{
    makeGame();
    start();
    answer0(true);
    ticks();
    EXPECT_EQ(ui->getScore(0), 1);
    EXPECT_EQ(ui->getScore(1), 0);
    // Both buttons are tried, so one of the two taps is a right answer and the other a wrong one;
    // neither may move the score.
    tap(160, 900); // the round is taken
    tap(450, 900);
    ticks();
    EXPECT_EQ(ui->getScore(0), 1);
    seconds(2.4); // the next suitcase, about 2 s after the answer, 0.3 s to slide
    ASSERT_EQ(game->vMode, 1);
    // The wrong answer takes back side 0's point and gives one to side 1, from 1-0 to 0-1.
    answer0(false);
    ticks();
    EXPECT_EQ(ui->getScore(0), 0);
    EXPECT_EQ(ui->getScore(1), 1);
    seconds(2.4);
    answer0(false); // from 0 it stays at 0
    ticks();
    EXPECT_EQ(ui->getScore(0), 0);
    EXPECT_EQ(ui->getScore(1), 2);
}

TEST_F(Game117Test, TheForbiddenThingComesFirstAndLightsUpInRedAfterTheAnswer)
{
    // The fixed seed repeats the same draw of suitcases, which the two bounds on bad after the
    // loop rely on.
    kit::Toolz::setSeed(7);
    makeGame();
    int bad = 0;
    // Just the first round needs start(); later suitcases arrive during the wait that closes the
    // loop body.
    for (int round = 0; round < 12; ++round) {
        if (round == 0) start();
        const auto& items = game->vItems;
        ASSERT_EQ(int(items.size()), Game117::itemCount(game->vNbRounds));
        // A set drops repeats, so equal sizes prove that no harmless thing occurs twice. The
        // forbidden one, when present, is at index 0 and is skipped: 5 things with a forbidden one
        // must leave 4.
        std::set<int> goods(items.begin() + (game->hasBadItem() ? 1 : 0), items.end());
        EXPECT_EQ(goods.size(), items.size() - (game->hasBadItem() ? 1 : 0)) << "a harmless thing twice";
        for (int g : goods) EXPECT_TRUE(Game117::isItemGood(g) && g <= 25);
        if (game->hasBadItem()) {
            ++bad;
            EXPECT_GE(items[0], 1);
            EXPECT_LE(items[0], 7);
            // Before the answer the red copy is already set to the frame of the forbidden thing,
            // whose number runs from 1 to 7, but it stays hidden so as not to give the answer
            // away.
            EXPECT_FALSE(game->vRedOne->visible());
            EXPECT_EQ(game->vRedOne->currentFrame(), items[0]);
        }
        answer0(true);
        ticks();
        if (game->hasBadItem()) {
            EXPECT_TRUE(game->vRedOne->visible());
        }
        // Twelve right answers would pass the target of 7 and end the game, so side 0's score goes
        // back to 0 after each round.
        game->vInterface->setScoreSide(0, 0);
        seconds(2.4);
        ASSERT_EQ(game->vMode, 1);
    }
    EXPECT_GT(bad, 0);
    EXPECT_LT(bad, 12);
}

TEST_F(Game117Test, SuitcasesGrowByOneThingEveryThreeUpToTen)
{
    // The count is 5 + made / 3 in whole numbers, capped at 10: 14 gives 5 + 4 = 9, 15 gives 10,
    // and 40 would give 18 but stays at 10.
    struct Case { int made, items; };
    for (Case c : {Case{1, 5}, Case{2, 5}, Case{3, 6}, Case{5, 6}, Case{6, 7}, Case{14, 9}, Case{15, 10}, Case{40, 10}})
        EXPECT_EQ(Game117::itemCount(c.made), c.items) << c.made;
}

TEST_F(Game117Test, ATimeOutWhileTheRoundEndsBringsNoFurtherSuitcase)
{
    makeGame();
    start();
    answer0(true);
    seconds(0.7); // past the round's end at 0.5 s, the buttons back up
    // Taken after the answer but before the next suitcase is due, so an increase later could come
    // only from a suitcase made after the time-out.
    const int made = game->vNbRounds;
    game->onTimeout();
    // Longer than the roughly 2 s from an answer to the next suitcase, so one still pending would
    // have shown up.
    seconds(3);
    EXPECT_EQ(game->vNbRounds, made);
    EXPECT_NE(game->vMode, 0);
    EXPECT_EQ(game->vValises->numChildren(), 1u);
}

TEST_F(Game117Test, TheComputerAnswersFromItsOwnHalvesAtItsPace)
{
    for (int level = 1; level <= 3; ++level) {
        // Seeded again for each level, so that a level's result does not depend on the draws of
        // the one before.
        kit::Toolz::setSeed(3);
        makeGame(level);
        start();
        int rounds = 0;
        // At most 1800 steps of 1/60 s, or 30 s of thinking time, with the waits after answers on
        // top.
        for (int i = 0; i < 60 * 30 && !game->isGameOver(); ++i) {
            hooks().onFrameIA(1.0 / 60);
            ticks();
            // No touch is sent in this test, so mode 2 means that the computer has answered.
            if (game->vMode == 2) {
                ++rounds;
                EXPECT_FALSE(game->vAlwaysFirst);
                // Lets the next suitcase arrive; without it the same answer would be counted again
                // on the following step.
                seconds(2.4);
            }
        }
        EXPECT_GT(rounds, 3) << "level " << level;
        EXPECT_GE(ui->getScore(1), ui->getScore(0));
    }
}

TEST_F(Game117Test, TheArtAgreesWithTheThingsTheSuitcaseAndTheButtons)
{
    makeGame();
    auto& lib = runtime->library();
    auto items = lib.create("G117_Items");
    auto red = lib.create("G117_ItemsRed");
    ASSERT_TRUE(items && red);
    EXPECT_EQ(items->totalFrames(), 26);
    EXPECT_EQ(red->totalFrames(), 26);
    // Frames count from 1 and a thing's number is its frame, so the ordinary and red clips must
    // match frame by frame for the red copy to cover the thing it marks.
    for (int f = 1; f <= 26; ++f) {
        items->gotoAndStop(f);
        red->gotoAndStop(f);
        const Rect b = items->getBounds(items.get());
        const Rect r = red->getBounds(red.get());
        // The empty frame would fail the size and centring checks below, so it is left out of
        // them.
        if (f == 8) {
            EXPECT_LE(b.w, 0.5) << "frame 8 is never shown and holds nothing";
            continue;
        }
        const double across = std::max(b.w, b.h);
        EXPECT_GE(across, 100) << "frame " << f;
        EXPECT_LE(across, 150) << "frame " << f;
        EXPECT_NEAR(b.x + b.w / 2, 0, 20) << "frame " << f << " is centred";
        EXPECT_NEAR(b.y + b.h / 2, 0, 20) << "frame " << f << " is centred";
        EXPECT_NEAR(r.w, b.w, 2) << "the red copy of frame " << f;
        EXPECT_NEAR(r.h, b.h, 2) << "the red copy of frame " << f;
    }
    auto valise = lib.create("G117_Valise");
    ASSERT_TRUE(valise);
    EXPECT_EQ(valise->totalFrames(), 2);
    for (int f = 1; f <= 2; ++f) {
        valise->gotoAndStop(f);
        const Rect v = valise->getBounds(valise.get());
        EXPECT_NEAR(v.w, 520, 15);
        EXPECT_NEAR(v.h, 720, 40);
        EXPECT_NEAR(v.x + v.w / 2, 0, 2);
    }
    for (const char* name : {"G117_Button_YES", "G117_Button_NO"}) {
        auto b = lib.create(name);
        ASSERT_TRUE(b);
        EXPECT_EQ(b->totalFrames(), 2);
        // On the field at 2.5 times, inside its own side's band of 192 units.
        EXPECT_LE(b->getBounds(b.get()).h * Game117::vButtonScale, 2 * (960 - 910.0 + 20));
    }
}

TEST_F(Game117Test, TheReplayHashCoversEveryHiddenFieldOfTheBelt)
{
    makeGame();
    start();
    // Each entry changes one field, and the hash must change with it. The forbidden thing switches
    // between null and a button, so the flip is a real change whether or not this suitcase has
    // one.
    expectEachFlipMovesTheHash(*game, {
        {"mode", [&] { game->vMode = game->vMode == 1 ? 2 : 1; }},
        {"rounds", [&] { ++game->vNbRounds; }},
        {"belt", [&] { game->vValisePos += 1; }},
        {"always first", [&] { game->vAlwaysFirst = !game->vAlwaysFirst; }},
        {"computer's wait", [&] { game->vTempo += 1; }},
        {"forbidden thing", [&] { game->vRedOne = game->vRedOne ? nullptr : game->vButtons[0]; }},
        {"things", [&] { game->vItems.push_back(Game117::kFirstGoodItem); }},
    });
}

/// A running mode whose two players wear real puppets.
struct WithPuppets : Handicaps {
    std::shared_ptr<MyPuppet> puppet(int side, int animation) const override
    {
        auto p = MyPuppet::create(side, 0);
        if (p) p->playAnim(animation);
        return p;
    }
};

// Fixture for the tests with drawn puppets. Users are prepared before a game is placed, and the
// shared puppet state is reset once the game is gone.
class Game117PuppetTest : public GameFixture<WithPuppets, Game117> {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        MyPuppet::Users users;
        for (int p = 0; p < 2; ++p) {
            auto u = std::make_shared<VYRA_User>(p + 1, "P");
            u->setPuppetData(p, 0, "", "", "");
            users.push_back(u);
        }
        bool done = false;
        MyPuppet::prepareUsers(std::move(users), [&] { done = true; });
        // Preparation reports back through the callback, so ticks are run until it does, 6000 at
        // most. The callback writes to a local variable, so it has to run before SetUp returns.
        for (int i = 0; i < 6000 && !done; ++i) ticks(1);
        ASSERT_TRUE(done);
    }
    void TearDown() override
    {
        GameFixture::TearDown();
        MyPuppet::resetAll();
    }
    /// Both puppets lie under the suitcase: a win loop's jump passes behind it, never over a
    /// thing in it.
    void expectPuppetsUnderTheSuitcase(const char* when)
    {
        SCOPED_TRACE(when);
        // Children with a lower index are drawn first, so a holder below the suitcases' index lies
        // under them.
        const int valise = game->vGame->childIndex(game->vValises.get());
        for (int side = 0; side < 2; ++side) {
            const auto& holder = game->vPuppetHolders[size_t(side)];
            ASSERT_TRUE(holder && game->vPuppets[size_t(side)]) << side;
            // Comparing the holders' indexes says something about the puppets only if each one
            // really hangs in its holder.
            EXPECT_EQ(game->vPuppets[size_t(side)]->parent(), holder.get()) << side;
            EXPECT_LT(game->vGame->childIndex(holder.get()), valise) << side;
        }
    }
    /// Neither puppet, standing, reaches into the suitcase, where its things lie.
    void expectPuppetsBesideTheSuitcase(const char* when)
    {
        expectPuppetsUnderTheSuitcase(when);
        SCOPED_TRACE(when);
        const double top = Game117::kMiddleY - Game117::kValiseHalfHeight;
        const double bottom = Game117::kMiddleY + Game117::kValiseHalfHeight;
        for (int side = 0; side < 2; ++side) {
            const auto& p = game->vPuppets[size_t(side)];
            // Checked again because a failed ASSERT in the helper above returns to this method,
            // which would then use a null puppet.
            ASSERT_TRUE(p) << side;
            // Measured in the game's own coordinates, the ones top and bottom are in; y grows
            // downward, so side 0 stands below bottom and side 1 above top.
            const Rect box = p->getBounds(game->vGame.get());
            // An empty box could pass the edge checks without anything being drawn; the minimum
            // height rules that out.
            EXPECT_GT(box.h, 40) << "side " << side << " shows";
            if (side == 0)
                EXPECT_GE(box.y, bottom - 1) << "side 0";
            else
                EXPECT_LE(box.y + box.h, top + 1) << "side 1";
        }
    }
};

TEST_F(Game117PuppetTest, NeitherPuppetCoversTheSuitcaseWaitingWinningARoundOrAtTheEnd)
{
    // Each puppet peeks over its desk, the top of its head on the suitcase's edge, and grows
    // away from it; whatever it plays, it is drawn under the suitcase.
    auto ui = placeGame(0, [this] { return bool(game->vValises); });
    ASSERT_TRUE(game->vValises);
    hooks().onStartGame();
    seconds(0.4);
    expectPuppetsBesideTheSuitcase("waiting");
    const bool yes = !game->hasBadItem();
    hooks().onEventDown(MyTouch(yes ? 160 : 450, 900, 1));
    // Early enough to catch the winner at full size, before the round ends. A grown puppet may
    // reach behind the suitcase, so here just the drawing order is checked.
    seconds(0.3);
    EXPECT_NEAR(game->vPuppetHolders[0]->scaleX(), Game117::vPuppetScaleMax, 1e-9) << "the round's winner grew";
    expectPuppetsUnderTheSuitcase("side 0 won the round");
    seconds(2.5);
    expectPuppetsBesideTheSuitcase("the next suitcase");
    // Adding a whole target at once ends the game whatever side 1 has scored so far.
    ui->addScoreSide(1, Game117::kTarget);
    seconds(0.5);
    ASSERT_TRUE(game->isGameOver());
    expectPuppetsUnderTheSuitcase("at the end");
}

} // namespace
} // namespace vyra::test
