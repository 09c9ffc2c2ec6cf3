// Gifts of the players' colours: the heap as set up, the targets under each handicap, the
// rounds and their timing, who gets which colour, the touch rule (reach, the colour's owner,
// one gift a touch, failures), the refill from the sides, the achievement's flag, the computer
// at each level, the hash; and the art that must agree with the rules.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "Games/Game135/Game135.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game135::Game135;
using game135::Gift;
using game135::Player;

class Game135Test : public GameFixture<Handicaps, Game135> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return game->vPlayers.size() == 2; });
        ASSERT_EQ(game->vPlayers.size(), 2u) << "the art was never converted";
    }
    /// The start of play once the first window is open.
    void start()
    {
        seconds(0.4);
        startPlay();
        ASSERT_TRUE(game->isRunning());
        ASSERT_EQ(game->vMode, 1);
    }
    void touch(Vec2 at, int id = 1) { hooks().onEventDown(MyTouch(at.x, at.y, id)); }
    int want(int side) const { return game->vPlayers[size_t(side)]->vColor; }
    /// The first gift of that colour in the list.
    Gift* giftOf(int color)
    {
        for (auto& gift : game->vGifts)
            if (gift->vColor == color) return gift.get();
        return nullptr;
    }
    /// Every gift of the other colours moved far off, so that only `keep` can be near a touch.
    void clearAround(const Gift& keep)
    {
        double x = -1000;
        for (auto& gift : game->vGifts)
            if (gift.get() != &keep) gift->vPos = {x -= 100, -1000};
    }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game135Test, TheHeapOfThirtyTwoSettlesInsideTheMarginsAndTheFirstRoundIsOpenAtTheStart)
{
    makeGame();
    EXPECT_EQ(ui->vTimeMax, 40000);
    ASSERT_EQ(game->vGifts.size(), 32u);
    const std::vector<int> counts = game->countColors();
    EXPECT_EQ(counts, (std::vector<int>{0, 8, 8, 8, 8}));
    for (const auto& gift : game->vGifts) {
        EXPECT_GT(gift->vPos.x, 30);
        EXPECT_LT(gift->vPos.x, 580);
        EXPECT_GT(gift->vPos.y, 120);
        EXPECT_LT(gift->vPos.y, 840);
    }
    EXPECT_EQ(game->vNbRound, 1);
    EXPECT_NE(want(0), want(1));
    EXPECT_GE(std::min(want(0), want(1)), 1);
    EXPECT_EQ(game->vMode, 0) << "the window opens 0.3 s after the bubbles";
    start();
    // The first window's 2 s run with play only.
    seconds(1.9);
    EXPECT_EQ(game->vMode, 1);
    seconds(0.2);
    EXPECT_EQ(game->vMode, 2);
}

TEST_F(Game135Test, EachSidesTargetIsThirtyLessFiveAHandicapLevel)
{
    struct Case {
        int level, h0, h1, target0, target1;
    };
    for (const Case& c : {Case{0, 0, 0, 30, 30}, Case{0, 1, 0, 25, 30}, Case{0, 0, 2, 30, 20}, Case{2, 0, 0, 30, 30}}) {
        link->h0 = c.h0;
        link->h1 = c.h1;
        makeGame(c.level);
        EXPECT_EQ(ui->getScoreMax(0), c.target0) << c.h0 << " " << c.h1;
        EXPECT_EQ(ui->getScoreMax(1), c.target1) << c.h0 << " " << c.h1;
    }
}

TEST_F(Game135Test, ATouchWithin40UnitsOfAWantedGiftScoresForTheColoursOwnerWhoeverTouched)
{
    struct Case {
        const char* what;
        int owner;     // whose colour the gift is
        double offset; // from the gift's centre
        bool inTopHalf;
        int score0, score1;
    };
    const Case cases[] = {
        {"side 0's gift, 39 units off", 0, 39, false, 1, 0},
        {"side 0's gift, 40 units off", 0, 40, false, 0, 0},
        {"side 1's gift touched from the bottom", 1, 0, false, 0, 1},
        {"side 0's gift touched from the top", 0, 10, true, 1, 0},
    };
    for (const Case& c : cases) {
        makeGame();
        start();
        Gift* gift = giftOf(want(c.owner));
        ASSERT_TRUE(gift);
        clearAround(*gift);
        gift->vPos = {305, c.inTopHalf ? 300.0 : 700.0};
        const size_t before = game->vGifts.size();
        touch({305 + c.offset, gift->vPos.y});
        EXPECT_EQ(ui->getScore(0), c.score0) << c.what;
        EXPECT_EQ(ui->getScore(1), c.score1) << c.what;
        EXPECT_EQ(game->vGifts.size(), before - size_t(c.score0 + c.score1)) << c.what;
        EXPECT_EQ(game->vBadTouches, c.score0 + c.score1 ? 0 : 1) << c.what;
    }
}

TEST_F(Game135Test, OneGiftATouchUnwantedColoursFailAndNothingHappensBetweenWindows)
{
    makeGame();
    start();
    // Two wanted gifts under one touch: only the first in the list goes.
    Gift* a = giftOf(want(0));
    ASSERT_TRUE(a);
    clearAround(*a);
    Gift* b = nullptr;
    for (auto& gift : game->vGifts)
        if (gift.get() != a && gift->vColor == want(1)) b = gift.get();
    ASSERT_TRUE(b);
    a->vPos = {300, 500};
    b->vPos = {310, 500};
    touch({305, 500});
    EXPECT_EQ(ui->getScore(0) + ui->getScore(1), 1);
    EXPECT_EQ(game->vFlying.size(), 1u);
    // The flight ends at the puppet and the gift is gone once.
    seconds(0.5);
    EXPECT_TRUE(game->vFlying.empty());

    // A gift of a colour nobody wants: the failure signal only.
    int unwanted = 1;
    while (unwanted == want(0) || unwanted == want(1)) ++unwanted;
    Gift* u = giftOf(unwanted);
    ASSERT_TRUE(u);
    u->vPos = {200, 300};
    touch({200, 300});
    EXPECT_EQ(game->vBadTouches, 1);
    EXPECT_EQ(ui->getScore(0) + ui->getScore(1), 1);

    // Between windows a touch does nothing at all.
    seconds(2);
    ASSERT_NE(game->vMode, 1);
    Gift* w = giftOf(want(0));
    ASSERT_TRUE(w);
    touch(w->vPos);
    EXPECT_EQ(ui->getScore(0) + ui->getScore(1), 1);
    EXPECT_EQ(game->vBadTouches, 1);
}

TEST_F(Game135Test, TheSideBehindGetsTheMostPlentifulColourAndTiesAreDrawn)
{
    makeGame();
    start();
    // Colour 3 is the most plentiful: side 1 leads, so side 0 gets it.
    int taken = 0;
    for (auto it = game->vGifts.begin(); it != game->vGifts.end() && taken < 4;) {
        if ((*it)->vColor == 2) {
            it = game->vGifts.erase(it);
            ++taken;
        } else {
            ++it;
        }
    }
    game->addGift(3, 300, 400);
    ui->setScoreSide(1, 2);
    game->startRound();
    EXPECT_EQ(want(0), 3);
    ui->setScoreSide(0, 5);
    game->startRound();
    EXPECT_EQ(want(1), 3);

    // Equal counts: the first choice is either colour at random.
    std::set<int> seen;
    for (int i = 0; i < 40; ++i) seen.insert(Game135::getMaxColor({0, 5, 7, 7, 1}));
    EXPECT_EQ(seen, (std::set<int>{2, 3}));
    std::set<int> first;
    ui->setScoreSide(0, 0);
    ui->setScoreSide(1, 0);
    for (int i = 0; i < 40; ++i) {
        game->startRound();
        first.insert(want(0) == 3 ? 0 : 1);
    }
    EXPECT_EQ(first.size(), 2u) << "on equal scores either side chooses first";
}

TEST_F(Game135Test, ARoundTakesThreePointSixSecondsAndTheRefillComesFromBeyondTheSides)
{
    makeGame();
    start();
    for (int i = 0; i < 3; ++i) {
        Gift* gift = giftOf(want(i % 2));
        ASSERT_TRUE(gift);
        touch(gift->vPos);
    }
    ASSERT_EQ(game->vGifts.size(), 29u);
    seconds(2.1); // the window closes
    EXPECT_EQ(game->vMode, 2);
    seconds(0.31);
    ASSERT_EQ(game->vGifts.size(), 32u);
    for (size_t i = 29; i < 32; ++i) {
        const Vec2 p = game->vGifts[i]->vPos;
        EXPECT_TRUE(p.x < 0 || p.x > Game135::kWidth) << p.x;
        EXPECT_GE(p.y, 0.25 * Game135::kHeight - 40);
        EXPECT_LE(p.y, 0.75 * Game135::kHeight + 40);
        if (i > 29) {
            EXPECT_EQ(game->vGifts[i]->vColor, game->vGifts[i - 1]->vColor % 4 + 1) << "colours in turn";
        }
    }
    EXPECT_EQ(game->vNbRound, 1);
    seconds(1.0);
    EXPECT_EQ(game->vNbRound, 2);
    seconds(0.31);
    EXPECT_EQ(game->vMode, 1);
    // The margins bring them in.
    seconds(1.5);
    for (const auto& gift : game->vGifts) EXPECT_GT(gift->vPos.x, 0);
}

TEST_F(Game135Test, APointInTheFirstRoundClearsTheAchievementWhenTheSecondRoundBegins)
{
    for (bool scoreFirst : {false, true}) {
        makeGame();
        start();
        if (scoreFirst) touch(giftOf(want(0))->vPos);
        seconds(3.7);
        ASSERT_EQ(game->vNbRound, 2);
        EXPECT_EQ(game->vPlayers[0]->vAchieveOk, !scoreFirst);
        if (!scoreFirst) {
            seconds(0.3);
            touch(giftOf(want(0))->vPos); // a later point keeps it
            seconds(3.7);
            EXPECT_TRUE(game->vPlayers[0]->vAchieveOk);
        }
    }
}

TEST_F(Game135Test, TheComputerTapsItsColourAtThePaceOfItsLevel)
{
    struct Case {
        int level, least, most, scored;
    };
    for (const Case& c : {Case{1, 2, 6, 0}, Case{2, 6, 12, 2}, Case{3, 12, 18, 10}}) {
        kit::Toolz::setSeed(5);
        makeGame(c.level);
        start();
        playFor(*ui, 10000);
        const int taps = game->vGoodTouches + game->vBadTouches;
        EXPECT_GE(taps, c.least) << "level " << c.level;
        EXPECT_LE(taps, c.most) << "level " << c.level;
        // The aim's error shrinks with the level: at level 3 nearly every tap takes a gift.
        EXPECT_GE(ui->getScore(1), c.scored) << "level " << c.level;
    }
}

TEST_F(Game135Test, TheArtAgreesWithTheTouchAndTheBubble)
{
    makeGame();
    auto& lib = runtime->library();
    auto gift = lib.create("G135_Gift");
    ASSERT_TRUE(gift);
    EXPECT_EQ(gift->totalFrames(), Game135::kNbColor);
    for (int frame = 1; frame <= 4; ++frame) {
        gift->gotoAndStop(frame);
        const Rect r = gift->getBounds(gift.get());
        // Never past the body's radius, and at least the touch's reach along both axes.
        EXPECT_LE(std::max({-r.left(), r.right(), -r.top(), r.bottom()}), Gift::kRadius + 0.5) << frame;
        EXPECT_GE(std::min({-r.left(), r.right(), -r.top(), r.bottom()}), Game135::kTouchRadius) << frame;
    }
    auto bubble = lib.create("G135_Bulle");
    ASSERT_TRUE(bubble);
    auto slot = bubble->findByName("mcSlot");
    ASSERT_TRUE(slot);
    const Rect s = slot->getBounds(bubble.get());
    EXPECT_NEAR((s.left() + s.right()) / 2, Player::kIconAt.x, 0.5);
    EXPECT_NEAR((s.top() + s.bottom()) / 2, Player::kIconAt.y, 0.5);
    // The icon at its scale fits the slot.
    EXPECT_LE(Gift::kRadius * Player::kIconScale, s.w / 2);
}

TEST_F(Game135Test, TheHashFollowsEveryHiddenField)
{
    makeGame(3);
    start();
    auto& g = *game;
    expectEachFlipMovesTheHash(g, {
        {"a gift's speed", [&] { g.vGifts[4]->vSpeed.x += 1; }},
        {"a gift's colour", [&] { g.vGifts[5]->vColor = g.vGifts[5]->vColor % 4 + 1; }},
        {"a wanted colour", [&] { g.vPlayers[1]->vColor = 0; }},
        {"the achievement", [&] { g.vPlayers[0]->vAchieveOk = false; }},
        {"the round", [&] { ++g.vNbRound; }},
        {"the window", [&] { g.vRoundDuration -= 0.5; }},
        {"the next hand", [&] { g.vHandHelpSide = 1 - g.vHandHelpSide; }},
    });
}

} // namespace
} // namespace vyra::test
