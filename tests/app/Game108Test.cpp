// The climbing race's rules: the shared item list, the climb's speed and score, meeting items,
// jumps, throws and explosions, the goal, which touch presses which button, the computer's
// jumps; and the art that must agree with them. The game runs on the real runtime with its real
// art, under a bare interface (scores and targets only) and a mode link that answers the
// handicaps.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <tuple>
#include <utility>

#include "Games/Game108/Game108.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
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

using namespace game108;

constexpr double kDt = 1.0 / 60;

class Game108Test : public GameFixture<Handicaps, Game108> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vPlayers[0]); });
        ASSERT_TRUE(game->vPlayers[0]) << "the art was never converted";
    }
    void start()
    {
        game->startGame();
        ticks();
    }
    Player& p(int side) { return game->player(side); }
    /// The lane of `side` holds one item of `type`, `ahead` units above the climber, and no
    /// queue; the climber at full speed.
    void only(int side, int type, double ahead)
    {
        Player& pl = p(side);
        pl.vQueue.clear();
        for (auto& i : pl.vItems) i.clip->removeFromParent();
        pl.vItems.clear();
        auto clip = kit::bitmapClip::create(game->image(type == kBanana ? "banana" : type == kBombOff ? "bomb_off" : "bomb_on"));
        clip->setPosition(Player::kItemX, Player::kRevivaY - ahead);
        pl.vGraf->addChild(clip);
        pl.vItems.push_back({clip, type});
        pl.vSpeed = Player::kSpeedMax;
    }
    /// Runs the rules (both sides) for `s` seconds of frames, with tweens and delayed calls.
    /// Runs `s` seconds of frames: the rules, the computer, tweens and delayed calls.
    void run(double s) { seconds(s); }
    /// Nothing in the lane of `side` nor still to come.
    void clearLane(int side)
    {
        for (auto& i : p(side).vItems) i.clip->removeFromParent();
        p(side).vItems.clear();
        p(side).vQueue.clear();
    }
    void down(double x, double y, int id = 1) { hooks().onEventDown(MyTouch(x, y, id)); }
    void up(int id = 1) { hooks().onEventUp(MyTouch(0, 0, id)); }
    int buttonFrame(const char* key) { return game->vButtons[key]->currentFrame(); }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game108Test, TheSharedListHasAnEntryEvery500UnitsNeverTwoEmptyInARowThenTheGoal)
{
    for (int round = 0; round < 50; ++round) {
        const auto list = Game108::makeItemList();
        ASSERT_EQ(list.size(), 39u);
        for (size_t i = 0; i < 38; ++i) {
            EXPECT_EQ(list[i].pos, 288 + 500 * int(i));
            EXPECT_GE(list[i].type, kNothing);
            EXPECT_LE(list[i].type, kBombOn);
            if (i > 0) {
                EXPECT_FALSE(list[i].type == kNothing && list[i - 1].type == kNothing) << i;
            }
        }
        EXPECT_EQ(list.back().pos, 19288);
        EXPECT_EQ(list.back().type, kGoal);
    }
}

TEST_F(Game108Test, TheFieldTargetsAndTheOtherSidesHandicapSlowingTheClimb)
{
    link->h0 = 2;
    makeGame();
    EXPECT_EQ(ui->getScoreMax(0), 100);
    EXPECT_EQ(ui->getScoreMax(1), 100);
    EXPECT_EQ(ui->vTimeMax, 60000);
    EXPECT_DOUBLE_EQ(p(0).vSpeedCoef, 1);
    EXPECT_DOUBLE_EQ(p(1).vSpeedCoef, 0.9);
    EXPECT_EQ(p(0).vQueue.size(), 39u);
    EXPECT_DOUBLE_EQ(p(0).vFinalPos, 19288);
    for (size_t i = 0; i < p(0).vQueue.size(); ++i) EXPECT_EQ(p(0).vQueue[i].type, p(1).vQueue[i].type);
    const struct {
        const char* key;
        double x, y, r;
    } buttons[] = {{"throw_0", 183, 902.4, 0}, {"jump_0", 427, 902.4, 0}, {"throw_1", 427, 57.6, 180}, {"jump_1", 183, 57.6, 180}};
    for (const auto& b : buttons) {
        auto clip = game->vButtons[b.key];
        ASSERT_TRUE(clip) << b.key;
        EXPECT_NEAR(clip->x(), b.x, 1e-9) << b.key;
        EXPECT_NEAR(clip->y(), b.y, 1e-9) << b.key;
        EXPECT_DOUBLE_EQ(clip->rotation(), b.r) << b.key;
    }
    // The climbers on the field: side 0 low on the right, side 1 high on the left.
    const Vec2 c0 = p(0).toField(Player::kRevivaX0, Player::kRevivaY);
    const Vec2 c1 = p(1).toField(Player::kRevivaX0, Player::kRevivaY);
    EXPECT_NEAR(c0.x, 549, 1e-9);
    EXPECT_NEAR(c0.y, 768, 1e-9);
    EXPECT_NEAR(c1.x, 61, 1e-9);
    EXPECT_NEAR(c1.y, 192, 1e-9);

    // From rest 250 at once, 450 after 0.8 s; side 1's base speed is 0.9 of that.
    start();
    for (int side = 0; side < 2; ++side) {
        clearLane(side);
        p(side).vPos = 0;
        p(side).vSpeed = 0;
    }
    hooks().onFrame(0.01);
    EXPECT_DOUBLE_EQ(p(0).vSpeed, 250);
    EXPECT_NEAR(p(0).vPos, 2.5, 1e-9);
    EXPECT_NEAR(p(1).vPos, 2.25, 1e-9);
    for (int i = 0; i < 80; ++i) hooks().onFrame(0.01);
    EXPECT_DOUBLE_EQ(p(0).vSpeed, 450);
    const double before = p(1).vPos;
    hooks().onFrame(0.1);
    EXPECT_NEAR(p(1).vPos - before, 40.5, 1e-9);
}

TEST_F(Game108Test, TheScoreIsTheProgressCutToAWholePerCentAndNever100BeforeTheGoal)
{
    makeGame();
    start();
    p(0).vQueue.clear();
    const struct {
        double pos;
        int score;
    } cases[] = {{0, 0}, {192.87, 0}, {192.88, 1}, {9643.9, 49}, {9644, 50}, {19287, 99}, {19400, 99}};
    for (const auto& c : cases) {
        p(0).vPos = c.pos;
        p(0).vSpeed = 0;
        hooks().onFrame(0);
        EXPECT_EQ(ui->getScore(0), c.score) << c.pos;
    }
}

TEST_F(Game108Test, ABananaSetsTheBoostTo400WhichFadesAndIsNotCutByTheHandicap)
{
    link->h1 = 2;
    makeGame();
    start();
    only(0, kBanana, 10);
    hooks().onFrame(kDt);
    EXPECT_DOUBLE_EQ(p(0).vBoost, 400);
    EXPECT_EQ(game->vNbBanana, 1);
    EXPECT_TRUE(p(0).vItems.empty());
    // Another banana sets the boost back to 400; it does not add.
    run(1);
    only(0, kBanana, 10);
    hooks().onFrame(kDt);
    EXPECT_DOUBLE_EQ(p(0).vBoost, 400);
    const double before = p(0).vPos;
    hooks().onFrame(0.1);
    EXPECT_NEAR(p(0).vPos - before, (450 * 0.9 + 400) * 0.1, 1e-9);
    EXPECT_DOUBLE_EQ(p(0).vBoost, 395);
}

TEST_F(Game108Test, AnUnlitBombIsCarriedInPhaseAndASecondOneStaysInTheLane)
{
    makeGame();
    start();
    only(0, kBombOff, 10);
    p(0).vFrame = 12.4;
    hooks().onFrame(0);
    EXPECT_TRUE(p(0).isBombCarried());
    EXPECT_DOUBLE_EQ(p(0).vFrame, 44.4);
    EXPECT_EQ(p(0).vFrame1, 38);
    EXPECT_EQ(p(0).vFrame2, 62);
    EXPECT_EQ(p(0).vReviva->currentFrame(), 44);

    only(0, kBombOff, 10);
    hooks().onFrame(0);
    EXPECT_EQ(p(0).vItems.size(), 1u) << "met while carrying, it stays";
    // Thrown while still within reach, it is picked up in the next frame.
    game->player(0).doThrow();
    EXPECT_FALSE(p(0).isBombCarried());
    EXPECT_DOUBLE_EQ(p(0).vFrame, 12.4);
    hooks().onFrame(0);
    EXPECT_TRUE(p(0).isBombCarried());
    EXPECT_TRUE(p(0).vItems.empty());
}

TEST_F(Game108Test, ALitBombKnocksTheClimberBackAndTheCarriedBombIsLost)
{
    makeGame();
    start();
    p(0).vCarry = true;
    p(0).vBoost = 300;
    only(0, kBombOn, 10);
    hooks().onFrame(kDt);
    EXPECT_TRUE(p(0).vExplode);
    EXPECT_FALSE(p(0).isBombCarried());
    EXPECT_EQ(p(0).vReviva->currentFrame(), 35) << "the \"bomb\" picture";
    const double at = p(0).vPos;
    hooks().onFrame(kDt);
    EXPECT_DOUBLE_EQ(p(0).vPos, at) << "no progress while exploding";
    p(0).doJump();
    EXPECT_FALSE(p(0).vJumping) << "no jump while exploding";
    run(0.62);
    EXPECT_FALSE(p(0).vExplode);
    EXPECT_EQ(p(0).vFrame1, 6);
    // It starts again from rest: 250 in the first frame after.
    EXPECT_LT(p(0).vSpeed, 260);
    EXPECT_LT(p(0).vBoost, 1);
}

TEST_F(Game108Test, AStalledFrameNeverCarriesAClimberPastALitBomb)
{
    // A lit bomb just ahead of a climber at full speed with a boost, then one tick that comes
    // late: game time moves in ordinary steps, so the climber still meets the bomb.
    for (double stall : {0.1, 0.3, 0.5, 1.0}) {
        SCOPED_TRACE(stall);
        makeGame();
        start();
        clearLane(1);
        p(0).vBoost = 300;
        only(0, kBombOn, 60);
        clock->advance(stall * 1000);
        runtime->tick();
        ticks(2);
        EXPECT_TRUE(p(0).vExplode);
    }
}

TEST_F(Game108Test, AJumpMeetsNothingForSixTenthsOfASecond)
{
    makeGame();
    start();
    only(0, kBombOn, 60);
    p(0).doJump();
    EXPECT_TRUE(p(0).vJumping);
    EXPECT_EQ(p(0).vReviva->currentFrame(), 31) << "the \"jump\" picture";
    p(0).doJump(); // ignored
    run(0.55);
    EXPECT_TRUE(p(0).vJumping);
    EXPECT_FALSE(p(0).vExplode);
    EXPECT_GT(p(0).vPos, 200) << "climbing on";
    run(0.1);
    EXPECT_FALSE(p(0).vJumping);
    EXPECT_DOUBLE_EQ(p(0).vReviva->x(), Player::kRevivaX0);
}

TEST_F(Game108Test, AThrowLandsALitBombInTheOtherLaneAndASecondThrowWaitsForTheFirst)
{
    makeGame();
    start();
    clearLane(0);
    clearLane(1);
    p(0).vCarry = true;
    p(0).doJump();
    p(0).doThrow();
    EXPECT_EQ(p(0).vReviva->currentFrame(), 31) << "thrown in a jump: the \"jump\" picture";
    ASSERT_TRUE(p(0).vThrow);
    EXPECT_NEAR(p(0).vThrow->x(), 449, 1e-9);
    EXPECT_NEAR(p(0).vThrow->y(), 748, 1e-9);
    // A bomb picked up meanwhile cannot go while the first one flies.
    p(0).vCarry = true;
    p(0).doThrow();
    EXPECT_TRUE(p(0).isBombCarried());
    ticks(20);
    EXPECT_FALSE(p(0).vThrow);
    ASSERT_EQ(p(1).vItems.size(), 1u);
    EXPECT_EQ(p(1).vItems[0].type, kBombOn);
    // Landed at 260 above the lane's centre, it has come down by the climb since.
    EXPECT_GE(p(1).vItems[0].clip->y(), -260);
    EXPECT_LT(p(1).vItems[0].clip->y(), -240);
    // Without a bomb a throw does nothing.
    p(1).doThrow();
    EXPECT_FALSE(p(1).vThrow);
}

TEST_F(Game108Test, TheGoalIsReachedWhenMetOrJumpedOverAndEndsTheGameNextFrame)
{
    for (bool jumping : {false, true}) {
        makeGame();
        start();
        Player& pl = p(0);
        pl.vQueue = {{19288, kGoal}};
        pl.vPos = 19288 - 960 + 1;
        pl.vSpeed = 450;
        hooks().onFrame(0);
        ASSERT_TRUE(pl.vFinal);
        if (jumping) pl.vJumping = true;
        while (!pl.vFinalReached && pl.vPos < 20000) {
            hooks().onFrame(kDt);
            pl.vJumping = jumping;
        }
        ASSERT_TRUE(pl.vFinalReached);
        if (jumping)
            EXPECT_GT(pl.vPos, 19288 + 230);
        else
            EXPECT_NEAR(pl.vPos, 19288 + 223, 8);
        EXPECT_EQ(ui->getScore(0), 100);
        const double at = pl.vPos;
        hooks().onFrame(kDt);
        EXPECT_DOUBLE_EQ(pl.vPos, at);
        EXPECT_EQ(ui->getScore(0), 100);
    }
}

TEST_F(Game108Test, TwoGoalsInTheSameFrameAreADraw)
{
    makeGame();
    start();
    for (int side = 0; side < 2; ++side) {
        clearLane(side);
        p(side).vPos = 19288 + 229;
        p(side).vSpeed = 450;
    }
    ticks(2);
    EXPECT_EQ(ui->getScore(0), 100);
    EXPECT_EQ(ui->getScore(1), 100);
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(ui->getWinner(), -1);
}

TEST_F(Game108Test, ATouchPressesTheButtonOfItsHalfAndAnUnseenReleaseIsIgnored)
{
    makeGame();
    start();
    const struct {
        double x, y;
        const char* key;
    } cases[] = {{304, 481, "throw_0"}, {305, 700, "jump_0"}, {305, 480, "jump_1"}, {306, 480, "throw_1"}, {100, 100, "jump_1"}};
    for (const auto& c : cases) EXPECT_EQ(Game108::buttonFor(c.x, c.y), c.key) << c.x << "," << c.y;

    down(100, 900, 4); // throw without a bomb: only the pressed button
    EXPECT_EQ(buttonFrame("throw_0"), 2);
    EXPECT_FALSE(p(0).vThrow);
    down(500, 900, 5);
    EXPECT_TRUE(p(0).vJumping);
    EXPECT_EQ(buttonFrame("jump_0"), 2);
    up(4);
    EXPECT_EQ(buttonFrame("throw_0"), 1);
    EXPECT_EQ(buttonFrame("jump_0"), 2);
    // A release for a touch never pressed here (the tap that started the game) changes nothing.
    up(9);
    EXPECT_EQ(buttonFrame("jump_0"), 2);
    EXPECT_EQ(game->vButtons.count("tap_9"), 0u);
    up(5);
    EXPECT_EQ(buttonFrame("jump_0"), 1);
}

TEST_F(Game108Test, TheComputerJumpsOnlyOverLitBombsAtLevel3AndOverOthersBelow)
{
    struct Case {
        int level;
        int type;
        bool everJumps;
    } cases[] = {{3, kBombOn, true}, {3, kBanana, false}, {3, kBombOff, false}, {1, kBanana, true}, {2, kBombOff, true}};
    for (const auto& c : cases) {
        makeGame(c.level);
        start();
        // The item is held 100 units ahead (in sight, out of reach) for 10 s of frames.
        bool jumped = false;
        for (int i = 0; i < 600 && !jumped; ++i) {
            only(1, c.type, 100);
            ticks();
            jumped = p(1).vJumping;
        }
        EXPECT_EQ(jumped, c.everJumps) << "level " << c.level << " type " << c.type;
    }
}

TEST_F(Game108Test, TheArtAgreesWithTheClimbTheTrunkAndTheBombs)
{
    makeGame();
    auto& lib = runtime->library();
    for (const char* cls : {"G108_revivaA", "G108_revivaB"}) {
        auto clip = lib.create(cls);
        ASSERT_TRUE(clip) << cls;
        EXPECT_EQ(clip->totalFrames(), 62) << cls;
        for (const char* label : {"jump", "jumpbomb", "bomb"}) EXPECT_GT(clip->frameOfLabel(label), 30) << label;
        EXPECT_LT(clip->frameOfLabel("bomb"), 38);
        // The two climb cycles show the same poses, 32 frames apart.
        for (int f = 6; f <= 30; ++f)
            for (const char* limb : {"mcArmA", "mcArmB", "mcLegA", "mcLegB"}) {
                clip->gotoAndStop(f);
                auto a = clip->child(limb);
                ASSERT_TRUE(a) << cls << " " << limb << " frame " << f;
                const double r = a->rotation();
                clip->gotoAndStop(f + 32);
                auto b = clip->child(limb);
                ASSERT_TRUE(b) << cls << " " << limb << " frame " << f + 32;
                EXPECT_NEAR(b->rotation(), r, 1e-6) << cls << " " << limb << " frame " << f;
            }
        clip->gotoAndStop(40);
        auto bomb = clip->childClip("mcBomb");
        ASSERT_TRUE(bomb) << cls;
        EXPECT_EQ(bomb->totalFrames(), 2);
        EXPECT_DOUBLE_EQ(bomb->alpha(), 1);
        clip->gotoAndStop(10);
        EXPECT_DOUBLE_EQ(clip->child("mcBomb")->alpha(), 0) << "no bomb without carrying";
    }
    // The converted climber keeps mcBomb as a part.
    auto climber = kit::bitmapClip::create(game->image("reviva0"));
    climber->gotoAndStop(40);
    EXPECT_TRUE(climber->part("mcBomb"));

    auto tree = lib.create("G108_Tree");
    ASSERT_TRUE(tree);
    EXPECT_EQ(tree->totalFrames(), 5);
    for (int f = 1; f <= 5; ++f) {
        tree->gotoAndStop(f);
        auto bark = tree->getBounds(tree.get());
        EXPECT_NEAR(bark.top(), 0, 0.5) << f;
        EXPECT_NEAR(bark.bottom(), Tree::kSectionHeight, 0.5) << f;
    }
    // Lit bombs spark and play "anim"; unlit ones have neither.
    for (auto [off, on] : {std::pair{"G108_BombA", "G108_BombB"}, std::pair{"G108_BombA_Halloween", "G108_BombB_Halloween"}}) {
        auto a = lib.create(off);
        auto b = lib.create(on);
        ASSERT_TRUE(a && b) << off;
        EXPECT_FALSE(a->findByName("mcSpark")) << off;
        EXPECT_TRUE(b->findByName("mcSpark")) << on;
        EXPECT_LT(a->frameOfLabel("anim"), 1) << off;
        EXPECT_GE(b->frameOfLabel("anim"), 1) << on;
        EXPECT_GT(b->frameOfLabel("anim_end"), b->frameOfLabel("anim")) << on;
    }
    auto chain = lib.create("G108_Chain");
    ASSERT_TRUE(chain);
    EXPECT_GT(chain->frameOfLabel("win_end"), chain->frameOfLabel("win"));
}

/// The mean colour (red, green, blue) of the opaque pixels of a picture drawn about its origin.
std::array<double, 3> meanColour(const DisplayObject& art)
{
    constexpr int kSide = 120;
    BitmapData pic(kSide, kSide, true, 0);
    pic.draw(art, Matrix::translation(kSide / 2.0, kSide / 2.0));
    std::array<double, 3> sum{};
    int n = 0;
    for (int y = 0; y < kSide; ++y)
        for (int x = 0; x < kSide; ++x) {
            const uint32_t p = pic.getPixel32(x, y);
            if ((p >> 24) < 200) continue;
            for (int c = 0; c < 3; ++c) sum[size_t(c)] += (p >> (16 - 8 * c)) & 255;
            ++n;
        }
    for (double& v : sum) v /= std::max(1, n);
    return sum;
}

double colourDistance(const std::array<double, 3>& a, const std::array<double, 3>& b)
{
    return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
}

TEST_F(Game108Test, ACarriedBombLooksUnlitInEveryPeriod)
{
    // A climber only ever carries an unlit bomb: its bomb, plain or Halloween, must look like
    // the unlit bomb of its period and unlike the lit one that knocks a climber back.
    makeGame();
    auto& lib = runtime->library();
    for (const char* cls : {"G108_revivaA", "G108_revivaB"}) {
        auto climber = lib.create(cls);
        ASSERT_TRUE(climber);
        climber->gotoAndStop(40);
        auto bomb = climber->childClip("mcBomb");
        ASSERT_TRUE(bomb) << cls;
        for (auto [frame, off, on] : {std::tuple{1, "G108_BombA", "G108_BombB"},
                                      std::tuple{2, "G108_BombA_Halloween", "G108_BombB_Halloween"}}) {
            SCOPED_TRACE(std::string(cls) + " frame " + std::to_string(frame));
            bomb->gotoAndStop(frame);
            auto unlit = lib.create(off);
            auto lit = lib.create(on);
            ASSERT_TRUE(unlit && lit);
            const auto carried = meanColour(*bomb);
            EXPECT_LT(colourDistance(carried, meanColour(*unlit)), 0.5 * colourDistance(carried, meanColour(*lit)));
        }
    }
}

TEST_F(Game108Test, TheReplayHashCoversEveryHiddenFieldOfTheClimb)
{
    makeGame();
    start();
    expectEachFlipMovesTheHash(*game, {
        {"position", [&] { p(1).vPos += 1; }},
        {"speed", [&] { p(1).vSpeed += 1; }},
        {"boost", [&] { p(1).vBoost += 1; }},
        {"frame", [&] { p(1).vFrame += 1; }},
        {"carry", [&] { p(1).vCarry = !p(1).vCarry; }},
        {"jumping", [&] { p(1).vJumping = !p(1).vJumping; }},
        {"explode", [&] { p(1).vExplode = !p(1).vExplode; }},
        {"goal reached", [&] { p(1).vFinalReached = !p(1).vFinalReached; }},
        {"queue", [&] { p(1).vQueue.pop_back(); }},
        {"lane", [&] { p(1).vItems.push_back(p(0).vItems.front()); }},
        {"bananas", [&] { ++game->vNbBanana; }},
    });
}

} // namespace
} // namespace vyra::test
