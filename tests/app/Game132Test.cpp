// Dancing couples: the targets by handicap, the mirrored motion, which side a touch on the
// asked couple scores for, the point at the end of the slow motion (and none once the time is
// up), the next couple never the same, the computer at each level with its stale attempts; and
// the art the rules rely on (ten dancers of three parts within the touch radius, the dance loop,
// the bubble's window).
// The game runs on the real runtime with its real art, under a bare interface (scores, targets
// and the played time only) and a mode link that answers the handicaps.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "Games/Game132/Game132.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game132::Dancer;
using game132::Game132;
using game132::Player;

class Game132Test : public GameFixture<Handicaps, Game132> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return game->vDancers.size() == 10; });
        ASSERT_EQ(game->vDancers.size(), 10u) << "the art was never converted";
    }
    /// Play started and the first question open.
    void startAsked()
    {
        startPlay();
        for (int i = 0; i < 3 && game->vMode != Game132::Open; ++i) ticks();
        ASSERT_EQ(game->vMode, Game132::Open);
    }
    void touch(Vec2 p, bool ia = false)
    {
        MyTouch t(p.x, p.y, 1);
        t.isIA = ia;
        hooks().onEventDown(t);
    }
    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game132Test, TheArtKeepsTenDistinctDancersInsideTheTouchRadiusAndTheBubblesWindow)
{
    makeGame();
    auto& lib = runtime->library();
    auto dancer = lib.create("G132_Dancer");
    ASSERT_TRUE(dancer);
    const int danceFrom = dancer->frameOfLabel("dance");
    const int danceTo = dancer->frameOfLabel("dance_end");
    ASSERT_GE(danceFrom, 1);
    EXPECT_GE(danceTo - danceFrom, 12);
    // Every frame of the dance, for every dancer, draws nothing beyond the radius of 45.
    constexpr int kHalf = 60;
    std::vector<std::shared_ptr<BitmapData>> looks;
    for (int frame = 1; frame <= 10; ++frame) {
        SCOPED_TRACE("dancer frame " + std::to_string(frame));
        for (int f = danceFrom; f <= danceTo; f += 3) {
            dancer->gotoAndStop(f);
            for (const char* part : {"mcHead", "mcBody", "mcLegs"}) {
                auto clip = std::dynamic_pointer_cast<MovieClip>(dancer->findByName(part));
                ASSERT_TRUE(clip) << part;
                EXPECT_EQ(clip->totalFrames(), 10) << part;
                clip->gotoAndStop(frame);
            }
            auto pic = std::make_shared<BitmapData>(2 * kHalf, 2 * kHalf, true, 0);
            pic->draw(*dancer, Matrix::translation(kHalf, kHalf));
            int outside = 0;
            for (int y = 0; y < 2 * kHalf; ++y)
                for (int x = 0; x < 2 * kHalf; ++x)
                    if ((pic->getPixel32(x, y) >> 24) > 40 &&
                        std::hypot(x + 0.5 - kHalf, y + 0.5 - kHalf) > Dancer::kRadiusHit)
                        ++outside;
            EXPECT_EQ(outside, 0) << "at dance frame " << f;
            if (f == 1) looks.push_back(pic);
        }
    }
    // No two dancers look alike, and no two share a silhouette: they differ in shape, not only
    // in colour.
    ASSERT_EQ(looks.size(), 10u);
    for (size_t a = 0; a < looks.size(); ++a)
        for (size_t b = a + 1; b < looks.size(); ++b) {
            int shape = 0;
            for (int y = 0; y < 2 * kHalf; ++y)
                for (int x = 0; x < 2 * kHalf; ++x)
                    if (((looks[a]->getPixel32(x, y) >> 24) > 128) != ((looks[b]->getPixel32(x, y) >> 24) > 128))
                        ++shape;
            EXPECT_GT(shape, 60) << "dancers " << a + 1 << " and " << b + 1;
        }

    auto bubble = lib.create("G132_Bulle");
    ASSERT_TRUE(bubble);
    auto window = bubble->findByName("mcWindow");
    ASSERT_TRUE(window);
    const Rect w = window->getBounds(bubble.get());
    EXPECT_NEAR(w.x + w.w / 2, Player::kPicture.x, 1);
    EXPECT_NEAR(w.y + w.h / 2, Player::kPicture.y, 1);
    EXPECT_GE(w.w, 2 * Dancer::kRadiusHit);
}

TEST_F(Game132Test, TargetsFallWithTheSidesOwnHandicapAndTheCouplesStayMirrored)
{
    for (auto [h0, h1, t0, t1] : {std::tuple{0, 0, 5, 5}, {2, 0, 3, 5}, {0, 1, 5, 4}}) {
        link->h0 = h0;
        link->h1 = h1;
        makeGame();
        EXPECT_EQ(ui->getScoreMax(0), t0);
        EXPECT_EQ(ui->getScoreMax(1), t1);
        EXPECT_EQ(ui->vTimeMax, 60000);
    }
    startPlay();
    for (int i = 0; i < 600; ++i) {
        ticks();
        for (int k = 1; k <= 5; ++k) {
            const Vec2 a = game->dancer(k, 1).pos();
            const Vec2 b = game->dancer(k, 2).pos();
            ASSERT_NEAR(a.x + b.x, Game132::kWidth, 1e-9);
            ASSERT_NEAR(a.y + b.y, Game132::kHeight, 1e-9);
            ASSERT_GE(a.x, 69.5);
            ASSERT_LE(a.x, 540.5);
            ASSERT_GE(a.y, 180.3);
            ASSERT_LE(a.y, 779.7);
        }
    }
}

TEST_F(Game132Test, ATouchOnTheAskedCoupleScoresForTheBubbleThatShowsItAfterTheSlowMotion)
{
    makeGame();
    startAsked();
    const int k = game->vAnswer;
    ASSERT_GE(k, 1);
    // Side 0's bubble shows member 2 unless the members are swapped this round.
    EXPECT_EQ(game->vPlayers[0]->vMember, game->vSwapSex ? 1 : 2);
    EXPECT_EQ(game->vPlayers[1]->vMember, game->vSwapSex ? 2 : 1);

    // Another couple's dancer does nothing; the question stays open.
    const int other = k % 5 + 1;
    Dancer& wrong = game->dancer(other, 1);
    bool nearAsked = false;
    for (int m = 1; m <= 2; ++m) nearAsked |= game->dancer(k, m).isHit(wrong.vX, wrong.vY);
    if (!nearAsked) {
        touch(wrong.pos());
        EXPECT_EQ(game->vMode, Game132::Open);
    }

    // A touch on the dancer of side 1's bubble, here by side 0's own finger, is side 1's point.
    Dancer& shown1 = game->dancer(k, game->memberFor(1));
    touch(shown1.pos());
    EXPECT_EQ(game->vMode, Game132::Decided);
    EXPECT_EQ(game->vLastScore, 1);
    touch(game->dancer(k, game->memberFor(0)).pos()); // the round is decided
    EXPECT_EQ(game->vLastScore, 1);
    // The point comes with the end of the slow-down: 53 frames at 0.97 a frame.
    for (int i = 0; i < 52; ++i) ticks();
    EXPECT_EQ(ui->getScore(1), 0);
    ticks();
    EXPECT_EQ(ui->getScore(1), 1);
    EXPECT_EQ(ui->getScore(0), 0);
    // 0.5 s later the speed-up from 0.1 to 1 (76 frames), then 1 s, then a new couple.
    seconds(0.55);
    EXPECT_EQ(game->vSlowTime, 1);
    seconds(1.3);
    EXPECT_EQ(game->vSlowTime, 0);
    EXPECT_DOUBLE_EQ(game->vTimeCoef, 1);
    seconds(1.05);
    EXPECT_EQ(game->vMode, Game132::Open);
    EXPECT_NE(game->vAnswer, k);
}

TEST_F(Game132Test, TheCoupleAskedNeverRepeatsAndBothMembersUnderOneTouchGiveMemberOne)
{
    makeGame();
    startAsked();
    std::set<int> seen;
    for (int round = 0; round < 40; ++round) {
        const int last = game->vAnswer;
        game->vMode = Game132::Due;
        ticks();
        ASSERT_NE(game->vAnswer, last);
        seen.insert(game->vAnswer);
    }
    EXPECT_EQ(seen.size(), 5u);

    // Both members of the asked couple under one touch: member 1, the first in the list, decides.
    Dancer& one = game->dancer(game->vAnswer, 1);
    Dancer& two = game->dancer(game->vAnswer, 2);
    const Vec2 mid{(one.vX + two.vX) / 2, (one.vY + two.vY) / 2};
    one.vX = mid.x - 10, one.vY = mid.y;
    two.vX = mid.x + 10, two.vY = mid.y;
    touch(mid);
    EXPECT_EQ(game->vLastScore, game->memberFor(0) == 1 ? 0 : 1);
}

TEST_F(Game132Test, ARoundDecidedInTheLastMomentScoresNothingAndThirdPointEndsAHandicapGame)
{
    link->h0 = 2;
    makeGame();
    startAsked();
    for (int point = 0; point < 3; ++point) {
        game->vMode = Game132::Open;
        touch(game->dancer(game->vAnswer, game->memberFor(0)).pos());
        seconds(1);
    }
    EXPECT_EQ(ui->getScore(0), 3);
    ticks();
    EXPECT_TRUE(game->isGameOver());

    // A round decided 0.5 s before the time runs out: the slow-down outlasts the game.
    makeGame();
    startAsked();
    touch(game->dancer(game->vAnswer, game->memberFor(0)).pos());
    seconds(0.5);
    game->onTimeout();
    seconds(1);
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(ui->getScore(0), 0);
}

TEST_F(Game132Test, TheComputerWaitsByLevelAimsAtItsBubblesDancerAndItsStaleAttemptsCarryOver)
{
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        kit::Toolz::setSeed(132);
        makeGame(level);
        startAsked();
        ticks();
        EXPECT_EQ(game->vIAMode, Game132::IAScheduled);
        // The attempt falls 1 to 1 + 3 / level seconds after the question.
        int frames = 0;
        while (game->vIAAttempts == 0 && frames < 300) ticks(), ++frames;
        EXPECT_GE(frames, 55);
        EXPECT_LE(frames, 60 * (1 + 3.0 / level) + 3);
    }
    // Over 50 s at level 3 the computer wins, never scoring for the human by mistake more than
    // rarely.
    kit::Toolz::setSeed(7);
    makeGame(3);
    startAsked();
    playFor(*ui, 50000);
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(ui->getScore(1), 5);
    EXPECT_LE(ui->getScore(0), 1);

    // An attempt scheduled in one round that the human decides fires in the next round and
    // goes for that round's answer (its aim exact here).
    makeGame(3);
    game->iaSetPrecision(0);
    startAsked();
    ticks();
    ASSERT_EQ(game->vIAMode, Game132::IAScheduled);
    touch(game->dancer(game->vAnswer, game->memberFor(0)).pos());
    ASSERT_EQ(game->vLastScore, 0);
    game->vMode = Game132::Due;
    game->vSlowTime = 0;
    game->vTimeCoef = 1;
    ticks();
    ASSERT_EQ(game->vMode, Game132::Open);
    while (game->vIAAttempts == 0 && game->vMode == Game132::Open) ticks();
    EXPECT_EQ(game->vIAAttempts, 1);
    if (game->vMode == Game132::Decided) {
        EXPECT_EQ(game->vLastScore, 1); // unless it tapped at random
    }
}

TEST_F(Game132Test, TheReplayHashFollowsEachHiddenFieldOfTheRounds)
{
    makeGame();
    startAsked();
    auto& g = *game;
    expectEachFlipMovesTheHash(g, {
        {"phase", [&] { g.vPhase += 1; }},
        {"mode", [&] { g.vMode = Game132::Decided; }},
        {"answer", [&] { g.vAnswer = g.vAnswer % Game132::kCouples + 1; }},
        {"swap", [&] { g.vSwapSex = !g.vSwapSex; }},
        {"time coefficient", [&] { g.vTimeCoef *= 0.5; }},
        {"slowing", [&] { g.vSlowTime = -1; }},
        {"last scorer", [&] { g.vLastScore = 1 - g.vLastScore; }},
        {"computer's mode", [&] { g.vIAMode = Game132::IAWaiting; }},
        {"computer's attempts", [&] { g.vIAAttempts += 1; }},
        {"a dancer's place", [&] { g.vDancers[3]->vX += 1; }},
        {"a dancer's speed", [&] { g.vDancers[3]->vSpeedAngle += 0.1; }},
    });
}

} // namespace
} // namespace vyra::test
