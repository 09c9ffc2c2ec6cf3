// Exact price: the art the rules read (the dish's radius, the coins' sizes, the gifts and their
// price tag), the heap, the price, grabbing from the top, the release that counts, the round
// won (side 1 first when both dishes are exact) with its late point after the end, the pause
// that cancels a drag, the targets under each handicap, the computer at each level, and the
// replay hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>

#include "Games/Game122/Game122.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game122::Coin;
using game122::Game122;

class Game122Test : public GameFixture<Handicaps, Game122> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->layerCoin); });
        ASSERT_TRUE(game->layerCoin) << "the art was never converted";
    }
    /// Play starts and its first frame step shows the price, which the test then sets.
    void start(int price = 0)
    {
        startPlay();
        ASSERT_TRUE(game->isRunning());
        ASSERT_TRUE(game->vGift0 && game->vGift1);
        if (price > 0) game->vCurPrice = price;
    }
    void play(int millis) { playFor(*ui, millis); }
    /// The topmost free coin of that value.
    std::shared_ptr<Coin> coin(int value) const
    {
        for (const auto& c : game->coinsTopDown())
            if (c->value == value && !c->drag && !game->inSpot(0, c->pos) && !game->inSpot(1, c->pos)) return c;
        return nullptr;
    }
    static Vec2 centre(const Coin& c) { return {c.graf->x(), c.graf->y()}; }
    /// Grabs the coin at its centre (raised first, so that the touch takes it), leads it so that
    /// its centre ends on `to` and, unless `hold`, lets go there.
    void drag(const std::shared_ptr<Coin>& c, Vec2 to, int id = 1, bool hold = false)
    {
        ASSERT_TRUE(c);
        game->layerCoin->setChildIndex(c->graf.get(), game->layerCoin->numChildren() - 1);
        const Vec2 from = centre(*c);
        hooks().onEventDown(MyTouch(from.x, from.y, id));
        ASSERT_TRUE(c->drag);
        hooks().onEventMove(MyTouch(to.x, to.y, id));
        if (!hold) hooks().onEventUp(MyTouch(to.x, to.y, id));
    }
    /// Pays `values` into side's dish, coin by coin.
    void pay(int side, std::initializer_list<int> values, double dx = 0)
    {
        const Vec2 spot = Game122::kSpotAt[side];
        for (int v : values) drag(coin(v), {spot.x + dx, spot.y});
    }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game122Test, TheArtGivesTheDishRadiusTheCoinSizesAndTheGiftsWithTheirPriceTag)
{
    Library& lib = runtime->library();
    auto spot = lib.create("G122_DropSpot");
    ASSERT_TRUE(spot);
    const Rect dish = spot->getBounds(spot.get());
    EXPECT_GE(dish.w / 2, 36);
    EXPECT_LE(dish.w / 2, 197);
    EXPECT_NEAR(dish.w / 2, 120, 2);
    EXPECT_NEAR(dish.x + dish.w / 2, 0, 0.5) << "drawn round its centre";
    EXPECT_NEAR(dish.y + dish.h / 2, 0, 0.5);

    auto coins = lib.create("G122_Coin");
    ASSERT_TRUE(coins);
    EXPECT_EQ(coins->totalFrames(), 5);
    for (int value : {1, 2, 5}) {
        coins->gotoAndStop(value);
        const Rect box = coins->getBounds(coins.get());
        EXPECT_NEAR(box.w, Game122::grabDiameter(value), 2) << "coin of " << value;
        EXPECT_NEAR(box.h, Game122::grabDiameter(value), 2) << "coin of " << value;
        EXPECT_NEAR(box.x + box.w / 2, 0, 0.5) << "coin of " << value;
    }

    auto gifts = lib.create("G122_Items");
    ASSERT_TRUE(gifts);
    EXPECT_EQ(gifts->totalFrames(), 6) << "five base prices and the Halloween gift";
    for (int frame = 1; frame <= 6; ++frame) {
        gifts->gotoAndStop(frame);
        auto price = std::dynamic_pointer_cast<TextField>(gifts->findByName("txtPrice"));
        ASSERT_TRUE(price) << "frame " << frame;
        price->setText("16");
        const Rect text = price->getBounds(gifts.get());
        EXPECT_GE(text.w, 60) << "a price of two digits fits, readably";
        const Rect box = gifts->getBounds(gifts.get());
        // At the gift's scale, side 0's at x = 549 stays inside the field.
        EXPECT_LE(box.right() * Game122::kGiftScale, field::kWidth - 549) << "frame " << frame;
        EXPECT_GE(box.left(), -75) << "frame " << frame;
    }
}

TEST_F(Game122Test, AHeapIsFifteenCoinsWorth32InTheMiddleSquareWithTheOnesOnTop)
{
    makeGame();
    ASSERT_EQ(game->vCoins.size(), 15u);
    std::map<int, int> count;
    int sum = 0;
    for (const auto& c : game->vCoins) {
        ++count[c->value];
        sum += c->value;
        EXPECT_GE(c->pos.x, 205);
        EXPECT_LE(c->pos.x, 405);
        EXPECT_GE(c->pos.y, 380);
        EXPECT_LE(c->pos.y, 580);
        EXPECT_EQ(c->vRayon, Game122::grabDiameter(c->value));
    }
    EXPECT_EQ(sum, 32);
    EXPECT_EQ(count[5], 3);
    EXPECT_EQ(count[2], 5);
    EXPECT_EQ(count[1], 7);
    const auto top = game->coinsTopDown();
    for (size_t k = 0; k < 7; ++k) EXPECT_EQ(top[k]->value, 1);
    // The dishes are measured from their art.
    EXPECT_NEAR(game->vSpot[0].rayon, 120, 2);
    EXPECT_EQ(game->vSpot[0].pos, (Vec2{305, 831}));
    EXPECT_EQ(game->vSpot[1].pos, (Vec2{305, 129}));
}

TEST_F(Game122Test, ThePriceComesOnTheFirstFrameAndStaysWithinItsBaseRange)
{
    makeGame();
    EXPECT_FALSE(game->vGift0);
    // Before the first frame step there is no price: a full dish settles nothing.
    game->vCurPrice = 0;
    game->refreshScore();
    EXPECT_TRUE(game->vIsRunning);
    std::map<int, int> seen;
    for (int k = 0; k < 200; ++k) {
        game->vGift0.reset();
        game->vGift1.reset();
        game->newPrice();
        EXPECT_GE(game->vCurPrice, 2);
        EXPECT_LE(game->vCurPrice, Game122::kMaxPrice);
        ++seen[game->vGift0->currentFrame()];
        EXPECT_EQ(game->vGift0->currentFrame(), game->vGift1->currentFrame());
        auto price = std::dynamic_pointer_cast<TextField>(game->vGift1->findByName("txtPrice"));
        ASSERT_TRUE(price);
        EXPECT_EQ(price->text(), std::to_string(game->vCurPrice));
    }
    EXPECT_EQ(seen.size(), 5u) << "all five gifts, never the Halloween one out of season";
    EXPECT_EQ(seen.count(6), 0u);

    Global::vPeriodForced = "halloween";
    seen.clear();
    for (int k = 0; k < 100; ++k) {
        game->newPrice();
        ++seen[game->vGift0->currentFrame()];
    }
    EXPECT_GT(seen[6], 25);
    EXPECT_LT(seen[6], 75);
}

TEST_F(Game122Test, ACoinCountsOnlyOnceLetGoStrictlyInsideADish)
{
    struct Case {
        const char* what;
        double dx;
        bool hold;
        int score0;
    };
    const Case cases[] = {
        {"let go at the dish's centre", 0, false, 1},
        {"let go just inside the rim", 119, false, 1},
        {"let go just outside the rim", 121, false, 0},
        {"held over the dish", 0, true, 0},
    };
    for (const Case& c : cases) {
        makeGame();
        start(5);
        const double rayon = game->vSpot[0].rayon;
        const Vec2 spot = Game122::kSpotAt[0];
        drag(coin(5), {spot.x + c.dx * rayon / 120, spot.y}, 1, c.hold);
        EXPECT_EQ(game->vRounds[0], c.score0) << c.what;
        EXPECT_EQ(game->vRounds[1], 0) << c.what;
        EXPECT_EQ(game->vIsRunning, c.score0 == 0) << c.what;
    }
}

TEST_F(Game122Test, TheFirstExactReleaseWinsOverTheTopNeedsCoinsOutAndBothExactIsSideOnes)
{
    makeGame();
    start(4);
    pay(0, {2, 1});
    EXPECT_TRUE(game->vIsRunning) << "3 of 4";
    pay(0, {2});
    EXPECT_TRUE(game->vIsRunning) << "5 of 4 stays over";
    EXPECT_EQ(game->spotSum(0), 5);
    // One coin of 1 taken out again: exactly 4.
    std::shared_ptr<Coin> one;
    for (const auto& c : game->vCoins)
        if (c->value == 1 && game->inSpot(0, c->pos)) one = c;
    drag(one, {305, 480});
    EXPECT_FALSE(game->vIsRunning);
    EXPECT_EQ(game->vRounds[0], 1);
    EXPECT_FALSE(game->vCoin5Used);
    // The point comes when the gift has stopped pulsing: 1.6 s.
    play(1500);
    EXPECT_EQ(ui->getScore(0), 0);
    play(200);
    EXPECT_EQ(ui->getScore(0), 1);
    // 0.3 s of fading, then a new heap and, one frame later, a new price.
    play(400);
    EXPECT_TRUE(game->vIsRunning);
    EXPECT_EQ(game->vCoins.size(), 15u);
    EXPECT_EQ(game->spotSum(0), 0);

    // Both dishes exact at one release: a coin of 1 moved from side 0's dish (5) into side 1's
    // (3) makes both 4. The round is side 1's.
    game->vCurPrice = 4;
    pay(0, {1, 2, 2});
    pay(1, {2, 1});
    ASSERT_TRUE(game->vIsRunning);
    for (const auto& c : game->vCoins)
        if (c->value == 1 && game->inSpot(0, c->pos)) one = c;
    drag(one, Game122::kSpotAt[1]);
    EXPECT_FALSE(game->vIsRunning);
    EXPECT_EQ(game->vRounds[1], 1);
    EXPECT_EQ(game->vRounds[0], 1);
}

TEST_F(Game122Test, AWinWithAFiveMarksTheAchievementAndHeldCoinsAreLetGo)
{
    makeGame();
    start(7);
    auto held = coin(1);
    drag(held, {100, 100}, 2, true);
    pay(0, {5, 2});
    EXPECT_FALSE(game->vIsRunning);
    EXPECT_TRUE(game->vCoin5Used);
    EXPECT_FALSE(held->drag);
    EXPECT_TRUE(game->vMove.empty());
    // The finger that held it moves nothing any more, and the closed round takes no grab.
    hooks().onEventMove(MyTouch(300, 300, 2));
    EXPECT_EQ(centre(*held), (Vec2{100, 100}));
    hooks().onEventDown(MyTouch(305, 480, 3));
    EXPECT_TRUE(game->vMove.empty());
}

TEST_F(Game122Test, ATouchTakesTheTopFreeCoinWithinHalfItsDiameter)
{
    makeGame();
    start(16);
    auto a = coin(5);
    auto b = coin(2);
    // Two coins on one point: the one above is taken, then the one beneath by a second finger.
    a->graf->setPosition(150, 480);
    b->graf->setPosition(150, 480);
    game->layerCoin->setChildIndex(b->graf.get(), game->layerCoin->numChildren() - 1);
    hooks().onEventDown(MyTouch(150 + 52, 480, 1));
    ASSERT_EQ(game->vMove.size(), 1u);
    EXPECT_EQ(game->vMove[0].coin, a) << "52 from the centre: out of reach of the 2 (50), in reach of the 5 (55)";
    hooks().onEventDown(MyTouch(150, 480, 2));
    ASSERT_EQ(game->vMove.size(), 2u);
    EXPECT_EQ(game->vMove[1].coin, b);
    // The offset holds: the coin moves with the finger.
    hooks().onEventMove(MyTouch(200, 500, 1));
    EXPECT_EQ(centre(*a), (Vec2{148, 500}));
}

TEST_F(Game122Test, APauseCancelsADragWithNoDrop)
{
    makeGame();
    start(5);
    auto c = coin(5);
    const Vec2 home = c->pos;
    drag(c, Game122::kSpotAt[0], 1, true);
    game->pauseGame();
    EXPECT_FALSE(c->drag);
    EXPECT_TRUE(game->vMove.empty());
    EXPECT_EQ(centre(*c), home);
    game->resumeGame();
    hooks().onEventUp(MyTouch(Game122::kSpotAt[0].x, Game122::kSpotAt[0].y, 1));
    EXPECT_TRUE(game->vIsRunning) << "the release after the pause lets go of nothing";
    EXPECT_EQ(game->spotSum(0), 0);
}

TEST_F(Game122Test, TheOtherSidesHandicapRaisesOnesTarget)
{
    struct Case {
        int h0, h1, target0, target1;
    };
    for (const Case& c : {Case{0, 0, 4, 4}, Case{1, 0, 4, 5}, Case{2, 0, 4, 6}, Case{0, 2, 6, 4}}) {
        link->h0 = c.h0;
        link->h1 = c.h1;
        makeGame();
        EXPECT_EQ(ui->getScoreMax(0), c.target0) << c.h0 << "," << c.h1;
        EXPECT_EQ(ui->getScoreMax(1), c.target1) << c.h0 << "," << c.h1;
    }
}

TEST_F(Game122Test, ARoundWonAtTheEndHasNoPointAfterTheGameIsOver)
{
    makeGame();
    start(5);
    pay(0, {5});
    ASSERT_FALSE(game->vIsRunning);
    game->onGameOver();
    EXPECT_TRUE(game->isGameOver());
    // The pulse runs on and ends the round; its point is not added.
    for (int i = 0; i < 150; ++i) ticks();
    EXPECT_EQ(ui->getScore(0), 0);
    EXPECT_EQ(game->vRounds[0], 1);
    EXPECT_TRUE(game->vIsRunning) << "the next heap is laid all the same";
}

TEST_F(Game122Test, TheRoundThatReachesTheTargetEndsTheGameAndTheNextHeapIsStillLaid)
{
    makeGame();
    start();
    for (int round = 1; round <= Game122::kTarget; ++round) {
        while (!game->vIsRunning || !game->vGift0) play(17);
        game->vCurPrice = 2;
        pay(0, {1, 1});
        ASSERT_FALSE(game->vIsRunning) << "round " << round;
        // The point after the 1.6 s pulse; the fourth ends the game.
        play(1550);
        EXPECT_EQ(ui->getScore(0), round - 1);
        play(150);
        EXPECT_EQ(ui->getScore(0), round);
        EXPECT_EQ(game->isGameOver(), round == Game122::kTarget) << "round " << round;
    }
    ASSERT_TRUE(game->endResult());
    EXPECT_EQ(game->endResult()->winner, 0);
    for (int i = 0; i < 30; ++i) ticks();
    EXPECT_TRUE(game->vIsRunning);
    EXPECT_EQ(game->vCoins.size(), 15u);
    EXPECT_EQ(ui->getScore(0), Game122::kTarget);
}

TEST_F(Game122Test, TheComputerPaysFromTheMiddleIntoItsOwnDishAtThePaceOfItsLevel)
{
    // Seconds it takes, on one seed, to win its four rounds against an idle side 0.
    struct Case {
        int level;
        double least, most;
    };
    for (const Case& c : {Case{1, 40, 55}, Case{2, 20, 30}, Case{3, 20, 30}}) {
        kit::Toolz::setSeed(5);
        makeGame(c.level);
        start();
        int millis = 0;
        for (; millis < 60000 && !game->isGameOver(); millis += 17) {
            play(17);
            // It never puts a coin into side 0's dish nor pays over the price.
            EXPECT_EQ(game->spotSum(0), 0);
            if (game->vIsRunning) {
                EXPECT_LE(game->spotSum(1), game->vCurPrice);
            }
        }
        EXPECT_EQ(ui->getScore(1), 4) << "level " << c.level;
        EXPECT_EQ(ui->getScore(0), 0);
        EXPECT_GE(millis / 1000.0, c.least) << "level " << c.level;
        EXPECT_LE(millis / 1000.0, c.most) << "level " << c.level;
    }
}

TEST_F(Game122Test, TheComputerTakesAnOverloadOutOfItsDishOneCoinAtATime)
{
    kit::Toolz::setSeed(3);
    makeGame(3);
    start(3);
    // Side 0 puts 5 + 2 into the computer's dish: 7 of 3.
    pay(1, {5, 2});
    ASSERT_TRUE(game->vIsRunning);
    std::vector<int> sums{7};
    for (int t = 0; t < 1500; t += 17) {
        play(17);
        if (game->spotSum(1) != sums.back()) sums.push_back(game->spotSum(1));
    }
    // Out goes one coin (the 5 or the 2), then the other: back under the price.
    ASSERT_GE(sums.size(), 3u);
    EXPECT_TRUE(sums[1] == 2 || sums[1] == 5) << sums[1];
    EXPECT_EQ(sums[2], 0);
    EXPECT_EQ(game->vRounds[0], 0);
}

TEST_F(Game122Test, TheReplayHashMovesWithTheGamesOwnState)
{
    makeGame();
    start(9);
    auto& coin = *game->vCoins.front();
    expectEachFlipMovesTheHash(*game, {
        // Where it last lay, not where it is drawn.
        {"a coin's place", [&] { coin.pos.x += 1; }, [&] { coin.pos.x -= 1; }},
        {"the price", [&] { game->vCurPrice = 10; }},
    });
}

} // namespace
} // namespace vyra::test
