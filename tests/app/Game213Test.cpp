// Fishing: the rod, hook, fish and water art against the rules' numbers, the angler's sweep,
// cast and take, the fish's bite and its hanging on the hook, the touch rules, and the
// computer's release and choice of a target.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <numbers>
#include <vector>

#include "Games/Game213/Game213.hpp"
#include "Games/Game213/fish.hpp"
#include "Games/Game213/fisherPuppet.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game213::fish;
using game213::fisherPuppet;
using game213::Game213;

bool hasLabel(const MovieClip& clip, const std::string& name, int* frame = nullptr)
{
    for (const auto& [label, f] : clip.labels())
        if (label == name) {
            if (frame) *frame = f;
            return true;
        }
    return false;
}

class Game213Test : public GameFixture<Handicaps, Game213> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vAngler[1]); });
        ASSERT_TRUE(game->vAngler[1]) << "the art was never converted";
    }
    void start() { startPlay(); }
    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game213Test, RodHookFishAndWaterArtHoldTheRulesNumbers)
{
    Library& library = runtime->library();
    auto fisher = library.create("G213_puppet_fisher");
    ASSERT_TRUE(fisher);
    auto rod = fisher->childClip("mcCanne");
    ASSERT_TRUE(rod);
    ASSERT_GE(rod->totalFrames(), 110);
    // The pivot stands just in front of the angler, and the centre of the pond lies inside
    // the sweep and within the longest cast.
    EXPECT_LE(std::hypot(rod->x(), rod->y()), 80);
    const Vec2 pivot{305 + rod->x(), 912 + rod->y()};
    const double toCentre = std::atan2(480 - pivot.y, 305 - pivot.x) * 180 / std::numbers::pi;
    EXPECT_GE(toCentre, fisherPuppet::kAngleStart);
    EXPECT_LE(toCentre, fisherPuppet::kAngleEnd);
    double last = -1;
    for (int f = 10; f <= 110; ++f) {
        SCOPED_TRACE("rod frame " + std::to_string(f));
        rod->gotoAndStop(f);
        auto hook = rod->childClip("mcHook");
        auto reach = rod->childClip("mcCanne3");
        ASSERT_TRUE(hook && reach);
        EXPECT_NEAR(hook->y(), 0, 1e-9);
        if (last >= 0) {
            EXPECT_GE(hook->x(), last);
            EXPECT_LE(hook->x() - last, 3.31) << "the cast grows by at most 3.3 units a frame";
        }
        last = hook->x();
        // The reach point lies beyond the hook, so that a cast turned at the field's edge
        // keeps the hook tip inside.
        EXPECT_GE(reach->x() + fisherPuppet::kReach, hook->x());
        if (f == 110) {
            EXPECT_GT(pivot.y - hook->x(), 0) << "the longest cast ends inside the field";
            EXPECT_LT(pivot.y - hook->x(), 480) << "the longest cast passes the pond's middle";
        }
    }
    rod->gotoAndStop(10);
    auto hook = rod->childClip("mcHook");
    ASSERT_GE(hook->totalFrames(), 67);
    int wait = 0, launch = 0, loop = 0;
    ASSERT_TRUE(hasLabel(*hook, "wait", &wait));
    ASSERT_TRUE(hasLabel(*hook, "launch", &launch));
    ASSERT_TRUE(hasLabel(*hook, "loop", &loop));
    EXPECT_LT(wait, 24);
    EXPECT_LT(launch, 24);
    EXPECT_GE(loop, 25);
    EXPECT_LT(loop, 67);
    auto tip = hook->childClip("mcHook");
    ASSERT_TRUE(tip);
    EXPECT_TRUE(hasLabel(*tip, "anim"));
    EXPECT_TRUE(hasLabel(*tip, "anim_end"));
    // The computer casts 64 units past the fish it wants: the tip hangs that far towards the
    // angler, on the fish's line.
    EXPECT_NEAR(tip->x(), 0, 1e-9);
    EXPECT_NEAR(tip->y(), 64, 1e-9);

    for (const char* name : {"G213_fishA", "G213_fishB", "G213_fishA_shadow", "G213_fishB_shadow"}) {
        SCOPED_TRACE(name);
        auto f = library.create(name);
        ASSERT_TRUE(f);
        const Rect box = f->getBounds(f.get());
        // Facing right with the mouth, where the hook holds it, at the origin.
        EXPECT_NEAR(box.right(), 0, 4);
        EXPECT_LT(box.top(), 0);
        EXPECT_GT(box.bottom(), 0);
        if (std::string(name).find("shadow") == std::string::npos) {
            for (const char* label : {"swim", "swim_end", "catch", "catch_end"}) {
                EXPECT_TRUE(hasLabel(*f, label)) << label;
            }
        }
    }
    auto water = library.create("G213_water");
    ASSERT_TRUE(water);
    const Rect w = water->getBounds(water.get());
    // Scrolled by up to one period, it still reaches across the field.
    EXPECT_LE(w.left(), 20);
    EXPECT_GE(w.right(), 866);
}

TEST_F(Game213Test, TheSweepTurnsAtItsEndsAndATakeLastsTenFrameUnits)
{
    auto a = fisherPuppet::create(0, 0, 0, nullptr, 0);
    a->vAngle = -47;
    a->update("rotate");
    EXPECT_EQ(a->vAngle, -45);
    EXPECT_LT(a->vSpeed, 0);
    a->update("rotate");
    EXPECT_EQ(a->vAngle, -47) << "a step is 2 degrees";
    a->vAngle = -134;
    a->update("rotate");
    EXPECT_EQ(a->vAngle, -135);
    EXPECT_GT(a->vSpeed, 0);
    std::string phase = "take";
    int n = 0;
    while (phase == "take" && n < 100) {
        phase = a->update(phase);
        ++n;
    }
    EXPECT_EQ(n, 10);
    EXPECT_EQ(phase, "rotate");
    EXPECT_EQ(a->update("stop"), "stop");
}

TEST_F(Game213Test, ATakeScoresSmallFishDoubleAndAnEmptyHookNothing)
{
    auto a = fisherPuppet::create(0, 0, 0, nullptr, 0);
    EXPECT_EQ(a->takeFish(), "rotate");
    EXPECT_EQ(a->vScore, 0);
    for (int type : {0, 0, 0, 1}) a->addFish(fish::create(nullptr, type));
    EXPECT_EQ(a->takeFish(), "take");
    EXPECT_EQ(a->vScore, 7);
    for (const auto& f : a->vFishList) EXPECT_TRUE(f->vKilled);
}

TEST_F(Game213Test, FishBiteAtTheFloatingHookAndAHookedFishIsNeverFreedAgain)
{
    makeGame();
    start();
    auto& a = *game->vAngler[0];
    // Cast straight out and let the float land.
    a.vAngle = -90 - a.vSpeed;
    a.update("rotate");
    hooks().onEventDown(MyTouch(510, 860, 1));
    EXPECT_EQ(game->vRodPhase[0], "launch");
    for (int i = 0; i < 20; ++i) ticks();
    hooks().onEventUp(MyTouch(510, 860, 1));
    EXPECT_EQ(game->vRodPhase[0], "stop");
    for (int i = 0; i < 40 && a.hookClip()->currentFrame() < 25; ++i) ticks();
    ASSERT_GE(a.hookClip()->currentFrame(), 25);
    // A fish put right by the tip bites on the next frame.
    auto& f = *game->vFishList.front();
    const Vec2 tip = a.hookTipPos();
    f.vX = tip.x - 2;
    f.vY = tip.y;
    f.vSpeedX = 0.5 * f.vOrientation;
    hooks().onFrame(1.0 / 60);
    ASSERT_TRUE(f.vHooked);
    EXPECT_EQ(f.vSPuppet, &a);
    EXPECT_EQ(a.vFishList.size(), 1u);
    // The pond fills up again while it hangs there.
    EXPECT_EQ(game->freeFish(), 5);
    // Whatever its swim step says, it stays on the hook.
    f.vSpeedX = 900;
    for (int i = 0; i < 5; ++i) hooks().onFrame(1.0 / 60);
    EXPECT_TRUE(f.vHooked);
    EXPECT_EQ(f.vSPuppet, &a);
    EXPECT_LE(std::hypot(f.vX - a.hookTipPos().x, f.vY - a.hookTipPos().y), 901);
    // The next press reels it in.
    const int points = f.vType == 0 ? 2 : 1;
    hooks().onEventDown(MyTouch(510, 860, 2));
    EXPECT_EQ(game->vRodPhase[0], "take");
    EXPECT_EQ(ui->getScore(0), points);
    EXPECT_EQ(game->vNBFishAchiev, 1);
    EXPECT_TRUE(std::none_of(game->vFishList.begin(), game->vFishList.end(), [](auto& g) { return g->vKilled; }));
    EXPECT_EQ(game->vFishList.size(), game->vShadowList.size());
}

TEST_F(Game213Test, ACastFloatKeepsFloatingInTheConvertedPictureAndEachSideHasItsOwnFloat)
{
    makeGame();
    start();
    auto& a = *game->vAngler[0];
    auto hook = a.hookClip();
    ASSERT_TRUE(hook);
    auto vector = runtime->library().create("G213_puppet_fisher");
    auto vectorHook = vector->childClip("mcCanne")->childClip("mcHook");
    int loop = 0;
    ASSERT_TRUE(hasLabel(*vectorHook, "loop", &loop));
    ASSERT_GT(loop, 24);
    hooks().onEventDown(MyTouch(510, 860, 1));
    for (int i = 0; i < 10; ++i) ticks();
    hooks().onEventUp(MyTouch(510, 860, 1));
    ASSERT_EQ(game->vRodPhase[0], "stop");
    // The float flies, splashes once at frame 24, then bobs between "loop" and the end for as
    // long as it lies on the water: four seconds, several laps of its bob.
    int splashes = 0, lowest = 1000, previous = hook->currentFrame();
    bool floating = false;
    for (int i = 0; i < 240; ++i) {
        ticks();
        const int frame = hook->currentFrame();
        if (previous < 24 && frame >= 24) ++splashes;
        if (floating) lowest = std::min(lowest, frame);
        if (frame >= loop) floating = true;
        previous = frame;
    }
    EXPECT_TRUE(floating);
    EXPECT_EQ(splashes, 1) << "the float was cast again by its own picture";
    EXPECT_GE(lowest, loop) << "the float left its bob";
    EXPECT_EQ(game->vRodPhase[0], "stop");

    // The two floats wear different colours: the float part stands on its side's frame.
    for (int side = 0; side < 2; ++side) {
        auto f = game->vAngler[size_t(side)]->hookClip()->part("mcFloat");
        ASSERT_TRUE(f);
        EXPECT_EQ(f->currentFrame(), side + 1);
    }
    auto vectorFloat = vectorHook->childClip("mcFloat");
    ASSERT_TRUE(vectorFloat);
    EXPECT_EQ(vectorFloat->totalFrames(), 2);
}

TEST_F(Game213Test, TouchesActOnTheHalfTheyEndInAndAnEmptyReelGoesBackToTheSweep)
{
    makeGame();
    start();
    hooks().onEventDown(MyTouch(300, 800, 1));
    EXPECT_EQ(game->vRodPhase[0], "launch");
    hooks().onEventDown(MyTouch(300, 100, 2));
    EXPECT_EQ(game->vRodPhase[1], "launch");
    // The bottom finger lifts in the top half: side 1's launch ends, side 0 keeps swinging.
    hooks().onEventUp(MyTouch(300, 300, 1));
    EXPECT_EQ(game->vRodPhase[1], "stop");
    EXPECT_EQ(game->vRodPhase[0], "launch");
    hooks().onEventUp(MyTouch(300, 700, 3));
    EXPECT_EQ(game->vRodPhase[0], "stop");
    // Nothing on the hook: back to the sweep at once.
    hooks().onEventDown(MyTouch(300, 800, 4));
    EXPECT_EQ(game->vRodPhase[0], "rotate");
    EXPECT_EQ(ui->getScore(0), 0);
    // Releases outside "launch" change nothing.
    hooks().onEventUp(MyTouch(300, 800, 4));
    EXPECT_EQ(game->vRodPhase[0], "rotate");
}

TEST_F(Game213Test, TheComputerReleasesWhenTheCastCrossesItsWantOrTurnsAndDropsUnreachableTargets)
{
    makeGame(3);
    start();
    // A want beyond the longest cast: the swing turns at its far end and the computer lets go.
    game->vIAWaitTimer = 0;
    game->vTargetFish = game->vFishList.front();
    game->vLaunchAngle = game->vAngler[1]->vAngle;
    game->vLaunchDist = 660;
    hooks().onFrameIA(1.0 / 60);
    ASSERT_TRUE(game->vCustomDrag);
    for (int i = 0; i < 120 && game->vCustomDrag; ++i) ticks();
    EXPECT_FALSE(game->vCustomDrag) << "the computer held its press for the rest of the game";
    EXPECT_NE(game->vRodPhase[1], "launch");
    // Only fish whose aim lies inside the sweep are chosen.
    game->vTargetFish.reset();
    game->vRodPhase[1] = "rotate";
    game->vIAWaitTimer = 0;
    for (auto& f : game->vFishList) {
        f->vX = 300;
        f->vY = 50;
        f->vSpeedX = 1;
    }
    hooks().onFrameIA(1.0 / 60);
    EXPECT_FALSE(game->vTargetFish) << "an aim level with the top angler is far outside his sweep";
}

TEST_F(Game213Test, TwoCatchesThatReachTheTargetInOneFrameBothCountAndDraw)
{
    makeGame();
    start();
    ui->setScore(Game213::kTarget - 2, Game213::kTarget - 1);
    // Side 0 reels in a small fish (2 points), side 1 a large one (1 point), in one frame.
    for (int side = 0; side < 2; ++side) {
        game->vRodPhase[size_t(side)] = "stop";
        game->vAngler[size_t(side)]->addFish(fish::create(nullptr, side == 0 ? 0 : 1));
    }
    game->take(1);
    game->take(0);
    ticks(2);
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(ui->getScore(0), Game213::kTarget);
    EXPECT_EQ(ui->getScore(1), Game213::kTarget);
    EXPECT_EQ(ui->getWinner(), -1);
}

TEST_F(Game213Test, TheHashFollowsEveryHiddenField)
{
    makeGame();
    start();
    auto& g = *game;
    expectEachFlipMovesTheHash(g, {
        {"rod phase", [&] { g.vRodPhase[1] = "launch"; }},
        {"biggest catch", [&] { ++g.vNBFishAchiev; }},
        {"sweep angle", [&] { g.vAngler[0]->vAngle += 1; }},
        {"cast frame", [&] { g.vAngler[1]->vFrame += 1; }},
        {"fish on a hook", [&] { g.vAngler[0]->vFishList.push_back(g.vFishList.back()); }},
        {"fish kind", [&] { g.vFishList[1]->vType = 1 - g.vFishList[1]->vType; }},
        {"fish x", [&] { g.vFishList[2]->vX += 1; }},
        {"fish y", [&] { g.vFishList[3]->vY += 1; }},
        {"fish hooked", [&] { g.vFishList[0]->vHooked = !g.vFishList[0]->vHooked; }},
        {"fish count", [&] { g.addFish(false); }},
    });
}

} // namespace
} // namespace vyra::test
