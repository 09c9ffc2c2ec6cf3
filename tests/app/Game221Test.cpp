// Memory: the art against the rules' numbers (pictures and fillers, the card's back where a tap
// and the computer's aim land, the flip's length, the trays' layout), the deal under handicaps,
// turning cards up and back, the pair rule (the owner scores, whoever turned them), and the
// computer's pace and memory.
#include <gtest/gtest.h>

#include <vector>

#include <functional>

#include <algorithm>
#include <map>
#include <memory>
#include <set>

#include "Games/Game221/Game221.hpp"
#include "Games/Game221/MemoryLayout.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game221::Game221;
using game221::MemoryCard;

class Game221Test : public GameFixture<Handicaps, Game221> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return !game->vBCCardList.empty(); });
        ASSERT_EQ(game->vBCCardList.size(), 36u) << "the art was never converted";
    }
    void start() { startPlay(); }
    void play(int millis) { playFor(*ui, millis); }
    /// A release over the centre of a card.
    void turn(int index)
    {
        const Vec2 p = Game221::cardPoint(index);
        hooks().onEventUp(MyTouch(p.x, p.y, 1));
    }
    /// The grid indexes of the cards that show `frame`.
    std::vector<int> cardsOf(int frame) const
    {
        std::vector<int> out;
        for (auto& c : game->vBCCardList)
            if (c->vFrame == frame) out.push_back(c->vID);
        return out;
    }
    int filler() const
    {
        for (auto& c : game->vBCCardList)
            if (c->vFrame >= game->vPictures.neutralFrame) return c->vFrame;
        return -1;
    }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game221Test, TheArtHoldsTheRulesNumbersInBothLooks)
{
    Library& library = runtime->library();
    for (bool halloween : {false, true}) {
        SCOPED_TRACE(halloween ? "halloween" : "plain");
        const auto set = game221::readPictures(library, game221::picturesClip(halloween));
        EXPECT_GE(set.pictures, 10) << "both sides draw up to five pictures of their own";
        EXPECT_GE(set.fillers, 1);
        const int frames = set.pictures + set.fillers;

        auto card = library.create(halloween ? "G221_Card_Halloween" : "G221_Card");
        ASSERT_TRUE(card);
        card->gotoAndStop("show_end");
        ASSERT_TRUE(card->childClip("mcCard.mcObjects")) << "a face-up card shows its picture";
        EXPECT_EQ(card->childClip("mcCard.mcObjects")->totalFrames(), frames);
        auto mini = library.create(halloween ? "G221_Mini_Halloween" : "G221_Mini");
        ASSERT_TRUE(mini);
        for (const char* part : {"mcCard1.mcObjects", "mcCard2.mcObjects"})
            EXPECT_EQ(mini->childClip(part)->totalFrames(), frames) << part;
        for (const char* label : {"ok", "ok_end"}) EXPECT_GT(mini->frameOfLabel(label), 0) << label;

        // The back is where a tap turns the card: on every frame it holds the computer's aim,
        // 32 units above the centre, and stays inside the grid's pitch.
        for (int f = 1; f <= card->totalFrames(); ++f) {
            card->gotoAndStop(f);
            auto back = card->child("mcVerso");
            ASSERT_TRUE(back) << "frame " << f;
            const Rect box = back->getBounds(card.get());
            EXPECT_TRUE(box.contains(0, -Game221::kIATapRise)) << "frame " << f;
            EXPECT_GE(box.left(), -Game221::kPitchX / 2) << "frame " << f;
            EXPECT_LE(box.right(), Game221::kPitchX / 2) << "frame " << f;
            EXPECT_GE(box.top(), -Game221::kPitchY / 2) << "frame " << f;
            EXPECT_LE(box.bottom(), Game221::kPitchY / 2) << "frame " << f;
        }
        // A flip lasts far less than the half second a card stays up (at 60 frames a second).
        for (auto [from, to] : {std::pair{"show", "show_end"}, std::pair{"hide", "hide_end"}}) {
            const int flipFrames = card->frameOfLabel(to) - card->frameOfLabel(from);
            EXPECT_GT(flipFrames, 0) << from;
            EXPECT_LE(flipFrames * 1000 / 60, Game221::kCardWait / 3) << from;
        }
        EXPECT_GT(card->frameOfLabel("pulse_end"), card->frameOfLabel("pulse"));
    }

    // The layout: both trays with five places, the top one the bottom one turned about the
    // field's centre, and the puppets likewise.
    const auto layout = game221::readLayout(library);
    for (int side = 0; side < 2; ++side) {
        EXPECT_TRUE(layout.decks[size_t(side)].found);
        EXPECT_TRUE(layout.puppets[size_t(side)].found);
        for (auto& p : layout.pairs[size_t(side)]) EXPECT_TRUE(p.found);
    }
    EXPECT_NEAR(layout.decks[1].x, 610 - layout.decks[0].x, 0.5);
    EXPECT_NEAR(layout.decks[1].y, 960 - layout.decks[0].y, 0.5);
    EXPECT_NEAR(std::abs(layout.decks[1].rotation - layout.decks[0].rotation), 180, 0.5);
    EXPECT_NEAR(layout.puppets[1].x, 610 - layout.puppets[0].x, 0.5);
    EXPECT_NEAR(layout.puppets[1].y, 960 - layout.puppets[0].y, 0.5);
    // The trays stay clear of the grid's cards (rows from 160 - 64 to 800 + 64).
    EXPECT_GT(layout.decks[0].y - 42, 800 + 58);
}

TEST_F(Game221Test, TheDealGivesEachSideItsOwnPicturesTwiceAndOneFillerElsewhere)
{
    struct Case {
        int h0, h1, own0, own1, fillers;
    };
    for (const Case& c : {Case{0, 0, 5, 5, 16}, Case{2, 0, 3, 5, 20}, Case{0, 1, 5, 4, 18}}) {
        SCOPED_TRACE(c.h0 * 10 + c.h1);
        link->h0 = c.h0;
        link->h1 = c.h1;
        makeGame();
        EXPECT_EQ(ui->getScoreMax(0), c.own0);
        EXPECT_EQ(ui->getScoreMax(1), c.own1);
        EXPECT_EQ(int(game->vCardList[0].size()), c.own0);
        EXPECT_EQ(int(game->vCardList[1].size()), c.own1);
        std::map<int, int> count;
        for (auto& card : game->vBCCardList) ++count[card->vFrame];
        std::set<int> mine(game->vCardList[0].begin(), game->vCardList[0].end());
        for (int f : game->vCardList[1]) EXPECT_FALSE(mine.count(f)) << "a picture of both sides";
        for (const auto& list : game->vCardList)
            for (int f : list) EXPECT_EQ(count[f], 2) << f;
        EXPECT_EQ(count[filler()], c.fillers);
        EXPECT_EQ(count.size(), size_t(c.own0 + c.own1 + 1));
        // Side 1's pictures face the top player; the rest face the bottom one.
        for (auto& card : game->vBCCardList) {
            card->gotoAndStop(std::string("show_end"));
            const bool top = std::count(game->vCardList[1].begin(), game->vCardList[1].end(), card->vFrame) > 0;
            auto objects = card->part("mcCard.mcObjects");
            ASSERT_TRUE(objects);
            EXPECT_EQ(objects->rotation(), top ? 180 : 0);
        }
    }
}

TEST_F(Game221Test, ACardTurnsUpForHalfASecondAndASeventhSendsTheOldestDown)
{
    makeGame();
    start();
    // Six cards that make no pair: one filler and five different pictures.
    std::vector<int> six{cardsOf(filler())[0]};
    for (int f : game->vCardList[0]) six.push_back(cardsOf(f)[0]);
    for (int i : six) turn(i);
    EXPECT_EQ(game->vCurrentCardList.size(), 6u);
    turn(six[0]);
    EXPECT_EQ(game->vCurrentCardList.size(), 6u) << "a face-up card does not turn again";

    const int seventh = cardsOf(game->vCardList[1][0])[0];
    turn(seventh);
    EXPECT_EQ(game->vCurrentCardList.size(), 6u);
    EXPECT_EQ(game->vBCCardList[size_t(six[0])]->vState, "wait") << "the oldest went down at once";
    EXPECT_EQ(game->vCurrentCardList.back()->vID, seventh);

    // A pause during the half second does not count.
    ticks(12); // 200 ms
    game->pauseGame();
    ticks(120);
    game->resumeGame();
    ticks(12);
    EXPECT_EQ(game->vBCCardList[size_t(seventh)]->vState, "show");
    ticks(10);
    EXPECT_EQ(game->vBCCardList[size_t(seventh)]->vState, "wait");
    EXPECT_TRUE(game->vCurrentCardList.empty());
    EXPECT_EQ(ui->getScore(0) + ui->getScore(1), 0);
}

TEST_F(Game221Test, APairScoresForItsPicturesOwnerWhoeverTurnedItAndFillersForNobody)
{
    makeGame(3);
    start();
    // The bottom player turns the top player's pair: the point is the top player's.
    const auto theirs = cardsOf(game->vCardList[1][2]);
    turn(theirs[0]);
    turn(theirs[1]);
    ticks();
    EXPECT_EQ(ui->getScore(1), 1);
    EXPECT_EQ(ui->getScore(0), 0);
    EXPECT_EQ(game->vCardList[1][2], -1);
    EXPECT_EQ(game->vBCCardList[size_t(theirs[0])]->vState, "kill");
    EXPECT_EQ(game->vActiveCards.size(), 34u);
    EXPECT_EQ(game->vBCPairCards[1][2]->vCurrentAnim.value_or(""), "ok,ok_end");

    // Two fillers go without a point; two pairs up together are taken one frame apart.
    const auto fillers = cardsOf(filler());
    const auto mine = cardsOf(game->vCardList[0][0]);
    turn(fillers[0]);
    turn(mine[0]);
    turn(fillers[1]);
    turn(mine[1]);
    ticks();
    EXPECT_EQ(game->vBCCardList[size_t(fillers[0])]->vState, "kill");
    EXPECT_EQ(game->vBCCardList[size_t(mine[0])]->vState, "show");
    EXPECT_EQ(ui->getScore(0), 0);
    ticks();
    EXPECT_EQ(ui->getScore(0), 1);
    EXPECT_EQ(ui->getScore(1), 1);
    // The taken cards fly off after their pulse and are gone from the field.
    ticks(60);
    const auto& flown = game->vBCCardList[size_t(mine[0])];
    EXPECT_FALSE(flown->visible());
    EXPECT_GT(flown->y(), 960);
    EXPECT_LT(game->vBCCardList[size_t(fillers[0])]->x(), 0);
}

TEST_F(Game221Test, TheComputerMovesAtItsLevelsPaceAndGoesForARememberedTwinAtLevelThree)
{
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        makeGame(level);
        start();
        play(1000);
        EXPECT_TRUE(game->vCurrentCardList.empty()) << "no move before a second of play";
        play(34);
        const int64_t first = game->now();
        const int64_t wait = game->vIAWaitTimer - first;
        EXPECT_GE(wait, (4 - level) * 500 - 34);
        EXPECT_LE(wait, (4 - level) * 500 + 250);
        EXPECT_NE(game->vLastCard, 0) << "card 0 is left out of the first draw";
    }

    // Level 3 knows where one of its pictures lies: drawing its twin, it plans the other card.
    makeGame(3);
    start();
    const auto twins = cardsOf(game->vCardList[1][0]);
    game->vSeenCards[0] = twins[0];
    // Only the twins are left in play, one of them the card drawn last.
    game->vActiveCards = {game->vBCCardList[size_t(twins[0])], game->vBCCardList[size_t(twins[1])]};
    game->vLastCard = twins[0];
    game->vIAWaitTimer = 0;
    play(17);
    ASSERT_TRUE(game->vIANextPoint.has_value());
    const Vec2 planned = Game221::cardPoint(twins[0]) - Vec2{0, Game221::kIATapRise};
    EXPECT_EQ(game->vIANextPoint->x, planned.x);
    EXPECT_EQ(game->vIANextPoint->y, planned.y);
    EXPECT_EQ(game->vLastCard, twins[1]);
    EXPECT_EQ(game->vSeenCards[0], twins[1]);
}

TEST_F(Game221Test, TheHashFollowsEveryHiddenField)
{
    makeGame(3);
    start();
    ASSERT_FALSE(game->vBCCardList.empty());
    ASSERT_FALSE(game->vCardList[1].empty());
    auto& g = *game;
    auto& card = *g.vBCCardList[3];
    expectEachFlipMovesTheHash(g, {
        {"phase", [&] { g.vPhaseGame = !g.vPhaseGame; }},
        {"target", [&] { ++g.vNBObjects[1]; }},
        {"card state", [&] { card.vState = card.isShown() ? "wait" : "show"; }},
        {"card picture", [&] { ++card.vFrame; }},
        {"turned card", [&] { g.vCurrentCardList.push_back(g.vBCCardList[5]); }},
        {"turned card's id", [&] { ++g.vCurrentCardList.back()->vID; }},
        {"turned card's clock", [&] { ++g.vCurrentCardList.back()->vNextTimer; }},
        {"pictures to find", [&] { ++g.vCardList[1][0]; }},
        {"computer's wait", [&] { ++g.vIAWaitTimer; }},
        {"computer's memory", [&] { g.vSeenCards.push_back(4); }},
        {"computer's next point", [&] { g.vIANextPoint = Vec2{10, 20}; }},
        {"its x", [&] { g.vIANextPoint->x += 1; }},
        {"last card", [&] { ++g.vLastCard; }},
    });
}

} // namespace
} // namespace vyra::test
