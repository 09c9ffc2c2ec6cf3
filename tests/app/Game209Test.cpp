// Ringing phones: the layout against the rules (at least three phones, two different phones
// covering both start points at every turn and for every model, little overlap), the frame
// scripts the game leans on, the ring tones by model, the Halloween phone, the first rings and
// the shortening delays, the tap rule (box, puppet, owner's point), the next phone drawn, the
// handicap's targets and the computer's taps.
#include <gtest/gtest.h>

#include <functional>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "Games/Game209/Game209.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Games/Field.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"
#include "support/PuppetGameFixture.hpp"

namespace vyra::test {
namespace {

using game209::Game209;

/// An interface that keeps where the computer's taps land.
struct AimUi : InterfaceXXX {
    // Keeps the landing point only; the third argument is dropped.
    void showIATap(double x, double y, double) override { taps.push_back({x, y}); }
    // In order of arrival, newest last. A test compares the size before and after a step to learn
    // whether the computer tapped in it.
    std::vector<Vec2> taps;
};

// ui and aimUi hold the same interface: ui serves the scores, aimUi gives access to the recorded
// taps.
class Game209Test : public GameFixture<Handicaps, Game209> {
protected:
    // The game counts as ready once vMCPhones is set. An ASSERT that fails in here leaves only
    // this helper, and the calling test runs on.
    void makeGame(int level = 0)
    {
        ui = aimUi = placeGame<AimUi>(level, [this] { return bool(game->vMCPhones); });
        ASSERT_TRUE(game->vMCPhones) << "the art was never converted";
    }
    void start() { startPlay(); }
    /// Milliseconds of play, each step with one more frame of the rules.
    void play(int millis)
    {
        // Time is rounded up to whole steps of 17 ms: play(17) is one step, play(40) is three (51
        // ms) and play(1020) is exactly sixty.
        for (int t = 0; t < millis; t += 17) {
            ticks();
            hooks().onFrame(0.017);
        }
    }
    // Sends the press alone, with no move or release after it, so a pick-up has to come from the
    // down event.
    void tapAt(Vec2 p, int id = 1) { hooks().onEventDown(MyTouch(p.x, p.y, id)); }
    // Dereferences the side's ringing phone, so call it only while vPhone[side] is set; between a
    // pick-up and the next ring it is empty.
    Vec2 ringing(int side) const { return game->phonePos(*game->vPhone[size_t(side)]); }

    std::shared_ptr<InterfaceXXX> ui;
    std::shared_ptr<AimUi> aimUi;
};

// For each model and turn, the phones are walked in list order and each start point claims the
// first phone that covers it and is not claimed by the other point.
TEST_F(Game209Test, TwoDifferentPhonesCoverTheStartPointsAtEveryTurnForEveryModel)
{
    Library& library = runtime->library();
    auto layer = library.create("G209_phones");
    ASSERT_TRUE(layer);
    stage().addChild(layer);
    std::vector<std::shared_ptr<MovieClip>> phones;
    // Children that are not movie clips give a null cast and are left out of the list.
    for (const auto& c : layer->children())
        if (auto p = std::dynamic_pointer_cast<MovieClip>(c)) phones.push_back(p);
    ASSERT_GE(phones.size(), 3u);
    // The first phone's frame count stands for all of them: every phone is later sent to frames 1
    // to m.
    auto models = phones.front()->childClip("mcPhone");
    ASSERT_TRUE(models);
    const int m = models->totalFrames();
    EXPECT_GE(m, 3);
    for (int model = 1; model <= m; ++model)
        for (int turn = 0; turn < 360; turn += 5) {
            // -1 means that no phone has been claimed for that side yet.
            std::array<int, 2> cover{-1, -1};
            for (size_t i = 0; i < phones.size(); ++i) {
                phones[i]->childClip("mcPhone")->gotoAndStop(model);
                phones[i]->setRotation(turn);
                for (int side = 0; side < 2; ++side) {
                    const Vec2 s = layer->localToGlobal(Game209::kStart[side]);
                    // The test uses the drawn shape, not the box. If phone 0 covers both points,
                    // side 0 claims it and side 1 needs a later phone; a claim is never taken
                    // back.
                    if (cover[size_t(side)] < 0 && int(i) != cover[size_t(1 - side)] && phones[i]->hitTestPoint(s.x, s.y, true))
                        cover[size_t(side)] = int(i);
                }
            }
            ASSERT_GE(cover[0], 0) << "model " << model << " turn " << turn;
            ASSERT_GE(cover[1], 0) << "model " << model << " turn " << turn;
            EXPECT_NE(cover[0], cover[1]);
        }
    // Little overlap: no two phones' boxes (unturned) share more than a tenth of the smaller.
    for (auto& p : phones) p->setRotation(0);
    for (size_t i = 0; i < phones.size(); ++i)
        for (size_t j = i + 1; j < phones.size(); ++j) {
            const Rect a = phones[i]->getBounds(layer.get()), b = phones[j]->getBounds(layer.get());
            // Clamped at zero because boxes apart on both axes would otherwise multiply two
            // negative lengths into a positive area. Spans 0 to 100 and 90 to 200 share 10.
            const double w = std::max(0.0, std::min(a.right(), b.right()) - std::max(a.x, b.x));
            const double h = std::max(0.0, std::min(a.y + a.h, b.y + b.h) - std::max(a.y, b.y));
            // With a smaller box of 100 by 100 the limit is 1000 square units, for example a strip
            // 10 wide along a whole side.
            EXPECT_LE(w * h, 0.1 * std::min(a.w * a.h, b.w * b.h)) << i << " and " << j;
        }
    layer->removeFromParent();
}

// These clips are driven by their own frame scripts, so the test only jumps to a label, lets ticks
// pass and looks at where the clip is.
TEST_F(Game209Test, ThePhoneAndPopUpScriptsRingLoopPickUpAndHide)
{
    Library& library = runtime->library();
    auto phone = library.create("G209_Phone");
    ASSERT_TRUE(phone);
    EXPECT_EQ(phone->totalFrames(), 23);
    EXPECT_EQ(phone->frameOfLabel("ring"), 5);
    EXPECT_EQ(phone->frameOfLabel("pickup"), 16);
    EXPECT_GT(phone->frameOfLabel("wait"), 0);
    stage().addChild(phone);
    phone->gotoAndPlay("ring");
    for (int i = 0; i < 40; ++i) {
        ticks();
        // Staying within 5 to 13 shows that the ring jumps back by itself and never runs on into
        // the pick-up at frame 16.
        EXPECT_GE(phone->currentFrame(), 5);
        EXPECT_LE(phone->currentFrame(), 13);
    }
    phone->gotoAndPlay("pickup");
    for (int i = 0; i < 20; ++i) ticks();
    // Unlike the ring, the pick-up plays once, from 16 to the last frame, and rests there.
    EXPECT_EQ(phone->currentFrame(), 23);
    EXPECT_FALSE(phone->isPlaying());
    auto last = phone->childClip("mcPhone");
    // The nested mcPhone is looked up on the last model's frame, so the clip has to be moved there
    // first.
    last->gotoAndStop(last->totalFrames());
    auto inner = last->childClip("mcPhone");
    ASSERT_TRUE(inner) << "the last model has its own part";
    EXPECT_GT(inner->frameOfLabel("halloween"), 0);
    EXPECT_GT(inner->frameOfLabel("default"), 0);
    phone->removeFromParent();

    auto popup = library.create("G209_Puppet");
    ASSERT_TRUE(popup);
    EXPECT_EQ(popup->totalFrames(), 66);
    ASSERT_TRUE(popup->child("mcPuppet"));
    for (const char* label : {"show", "loop", "hide", "wait"}) EXPECT_GT(popup->frameOfLabel(label), 0) << label;
    stage().addChild(popup);
    popup->gotoAndPlay("show");
    for (int i = 0; i < 120; ++i) {
        ticks();
        // The shown pop-up holds at or before frame 45 however long it waits; only the jump to
        // "hide" takes it on to the last frame, 66.
        EXPECT_LE(popup->currentFrame(), 45);
    }
    popup->gotoAndPlay("hide");
    for (int i = 0; i < 30; ++i) ticks();
    EXPECT_EQ(popup->currentFrame(), 66);
    popup->removeFromParent();
}

TEST_F(Game209Test, ToneFollowsTheModelAndOnlyTheLastModelDressesForHalloween)
{
    makeGame();
    ASSERT_GE(game->vPhoneList.size(), 3u);
    // Models count from 1 and the six tones repeat: model 6 gives tone 6, model 7 gives (7 - 1) %
    // 6 + 1 = 1.
    for (const auto& p : game->vPhoneList) EXPECT_EQ(Game209::ringTone(*p), (Game209::modelOf(*p) - 1) % 6 + 1);
    // Every model occurs, about equally often.
    const int m = game->vPhoneList.front()->childClip("mcPhone")->totalFrames();
    // One slot more than there are models, because models count from 1; slot 0 stays unused.
    std::vector<int> count(size_t(m + 1));
    for (const auto& p : game->vPhoneList) ++count[size_t(Game209::modelOf(*p))];
    // The division rounds down: ten phones over four models ask for at least two of each.
    for (int k = 1; k <= m; ++k) EXPECT_GE(count[size_t(k)], int(game->vPhoneList.size()) / m);
    for (const auto& p : game->vPhoneList)
        if (Game209::modelOf(*p) == m) {
            // The dotted path goes through the model clip to the part nested inside it, which is
            // looked for only on phones showing the last model.
            EXPECT_EQ(p->childClip("mcPhone.mcPhone")->currentFrameLabel(), "default");
        }

    // Set before the new game is made, since the phones' dress is checked straight after makeGame,
    // with no play in between.
    Global::vPeriodForced = "halloween";
    makeGame();
    for (const auto& p : game->vPhoneList)
        if (Game209::modelOf(*p) == m) {
            EXPECT_EQ(p->childClip("mcPhone.mcPhone")->currentFrameLabel(), "halloween");
        }
}

TEST_F(Game209Test, FirstPhonesRingAtOneSecondAndDelaysShortenToNothing)
{
    makeGame();
    ASSERT_TRUE(game->vNextPhone[0] && game->vNextPhone[1]);
    EXPECT_NE(game->vNextPhone[0], game->vNextPhone[1]);
    start();
    // 58 steps, 0.986 s by the frame times: just short of the first ring. The next call adds three
    // steps and reaches 1.037 s.
    play(980);
    EXPECT_FALSE(game->vPhone[0]);
    play(40);
    ASSERT_TRUE(game->vPhone[0]);
    ASSERT_TRUE(game->vPhone[1]);
    // Ten pick-ups of side 0: the eleventh phone rings on the next frame.
    for (int k = 0; k < 10; ++k) {
        while (!game->vPhone[0]) play(17);
        // Kept before the tap, which empties vPhone[0]; the redraw below must not give the same
        // phone again.
        auto picked = game->vPhone[0];
        tapAt(ringing(0));
        EXPECT_EQ(ui->getScore(0), k + 1);
        ASSERT_FALSE(game->vPhone[0]);
        EXPECT_NE(game->vNextPhone[0], picked);
        EXPECT_NE(game->vNextPhone[0], game->vPhone[1]);
        EXPECT_NE(game->vNextPhone[0], game->vNextPhone[1]);
    }
    // After ten pick-ups a single timer waits for side 0, and its delay is used up within one
    // frame.
    EXPECT_EQ(game->vTimerList[0].size(), 1u);
    hooks().onFrame(0.017);
    EXPECT_TRUE(game->vPhone[0]);
    EXPECT_EQ(ui->getScore(1), 0);
}

TEST_F(Game209Test, ATapCountsForTheOwnerByBoxOrPuppetAndScoresSetTheTargets)
{
    // Set before makeGame because the targets are read right after it. Side 0's handicap of 2
    // shows in the other side's target: 28 against 20.
    link->h0 = 2;
    makeGame();
    EXPECT_EQ(ui->getScoreMax(0), 20);
    EXPECT_EQ(ui->getScoreMax(1), 28);
    start();
    play(1020);
    ASSERT_TRUE(game->vPhone[1]);
    // A corner of the box, outside the drawing, still picks up.
    const Rect box = game->vPhone[1]->getBounds(game->vGame.get());
    // One unit in from the box's top left corner, so the point is inside the box and not on its
    // edge.
    tapAt({box.x + 1, box.y + 1});
    EXPECT_EQ(ui->getScore(1), 1);
    EXPECT_EQ(ui->getScore(0), 0);
    // Picking up side 1's phone sets this flag even when the tap comes in as an ordinary touch.
    EXPECT_TRUE(game->vIAPlayed);
    // A tap nowhere near a ringing phone does nothing.
    tapAt({-50, -50});
    EXPECT_EQ(ui->getScore(0) + ui->getScore(1), 1);
}

TEST_F(Game209Test, TheComputerAtLevelThreeAnswersItsPhones)
{
    makeGame(3);
    start();
    // At most 600 rounds of 17 ms, about ten seconds of play, each with an extra computer frame
    // after the step.
    for (int i = 0; i < 600 && !game->isGameOver(); ++i) {
        play(17);
        hooks().onFrameIA(0.017);
    }
    EXPECT_GT(ui->getScore(1), 5);
    EXPECT_EQ(ui->getScore(0), 0);
}

TEST_F(Game209Test, TheComputersTapsMissThePhoneByLessAtEachLevel)
{
    // The aim error of an axis is at most 30 x (4 - level) x 0.25: 22.5, 15 and 7.5 units.
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        makeGame(level);
        start();
        const double bound = 30 * (4 - level) * 0.25;
        double widest = 0;
        // The computer plays within the steps: each tap aims at the phone ringing before it.
        for (int i = 0; i < 3000 && !game->isGameOver(); ++i) {
            // Read before the step, because a tap that hits clears the phone and its position
            // could no longer be asked for.
            const bool ringing1 = bool(game->vPhone[1]);
            const Vec2 aimed = ringing1 ? ringing(1) : Vec2{};
            const size_t before = aimUi->taps.size();
            play(17);
            // A step counts only if a phone was already ringing and a new tap came; otherwise
            // there is no known aim to measure from.
            if (!ringing1 || aimUi->taps.size() == before) continue;
            const Vec2 at = aimUi->taps.back();
            EXPECT_LE(std::abs(at.x - aimed.x), bound + 1e-9);
            EXPECT_LE(std::abs(at.y - aimed.y), bound + 1e-9);
            widest = std::max({widest, std::abs(at.x - aimed.x), std::abs(at.y - aimed.y)});
        }
        ASSERT_GE(aimUi->taps.size(), 5u);
        // The upper bound alone would also pass for taps that land dead on the phone. Here one
        // error must exceed half of it: 11.25 units at level 1, 3.75 at level 3.
        EXPECT_GT(widest, bound / 2) << "the taps spread over their range";
    }
}

} // namespace
} // namespace vyra::test

namespace vyra::test {
namespace {

using Game209PopUpTest = PuppetGameFixture<Game209>;

TEST_F(Game209PopUpTest, APopUpStaysOnTheFieldAtEveryPhoneForBothSides)
{
    for (unsigned seed : {1u, 2u, 3u}) {
        // Set before the game is placed, so that whatever it draws while being set up comes from
        // this seed.
        runtime->setRandom(std::make_unique<SeededRandom>(seed));
        placeGame(0, [this] { return bool(game->vMCPhones); });
        ASSERT_TRUE(game->vMCPuppet[0] && game->vMCPuppet[1] && game->vPuppet[0]);
        for (const auto& phone : game->vPhoneList)
            for (int side = 0; side < 2; ++side) {
                // Rings the phone directly instead of waiting for the timers, so each phone is
                // tried with each side's pop-up.
                game->ringPhone(phone, side);
                auto& popup = *game->vMCPuppet[size_t(side)];
                popup.gotoAndStop("wait"); // risen in full
                const Rect box = popup.getBounds(game->vGame.get());
                const Vec2 at = game->phonePos(*phone);
                EXPECT_GE(box.top(), 0) << "side " << side << " at " << at.x << ", " << at.y;
                EXPECT_LE(box.bottom(), field::kHeight) << "side " << side << " at " << at.x << ", " << at.y;
                EXPECT_EQ(popup.x(), at.x) << "it stands on its phone";
                EXPECT_EQ(popup.y(), at.y);
            }
    }
}

TEST_F(Game209Test, TheHashFollowsEveryHiddenField)
{
    makeGame(3);
    start();
    auto& g = *game;
    // The flips below use the first three phones and switch to another one when the field already
    // holds their first choice, so the value really changes.
    ASSERT_GE(g.vPhoneList.size(), 3u);
    expectEachFlipMovesTheHash(g, {
        {"pick-ups", [&] { ++g.vPicks[0]; }},
        {"ring timers", [&] { g.vTimerList[1].push_back(1234); }},
        {"the ringing phone", [&] { g.vPhone[0] = g.vPhone[0] == g.vPhoneList[2] ? g.vPhoneList[1] : g.vPhoneList[2]; }},
        {"the next phone", [&] { g.vNextPhone[1] = g.vNextPhone[1] == g.vPhoneList[0] ? g.vPhoneList[1] : g.vPhoneList[0]; }},
        {"the computer's turn", [&] { g.vIAPlayed = !g.vIAPlayed; }},
    });
}

} // namespace
} // namespace vyra::test
