// Catapults: the field, tower, catapult and rock art against the rules' numbers, taking,
// pulling and throwing (with a press and release between two frames, a press held through a
// pause, the computer's ids), the landing rules, rocks meeting in the air, the shared size
// sequence and the handicap, knock-outs and their return, the computer at each level, the end
// in one frame and the hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "Games/Game214/Game214.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/CatapultGameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game214::Game214;

class Game214Test : public CatapultGameFixture<Game214> {
protected:
    /// Lands side's rock of `size` at `at`, as its flight's last step leaves it.
    void landAt(int side, Vec2 at, int size = 1)
    {
        putRock(side, at, size);
        game->addNewRock(side);
    }
    Vec2 towerAt(int side, int i) const
    {
        const auto& t = game->vBCTowerList[size_t(side)][size_t(i)];
        return {t->x(), t->y()};
    }
};

TEST_F(Game214Test, FieldTowersCatapultsAndRocksHoldTheRulesNumbers)
{
    Library& library = runtime->library();
    auto bg = library.create("G214_BG");
    ASSERT_TRUE(bg);
    // The ripples lie inside the river, strip by strip across it, and flow in a loop.
    auto ripples = library.create("G214_water");
    ASSERT_TRUE(ripples);
    for (int i = 1; i <= 4; ++i) {
        auto water = ripples->childClip("mcWater" + std::to_string(i));
        ASSERT_TRUE(water) << i;
        const Rect box = water->getBounds(ripples.get());
        EXPECT_GT(box.top(), Game214::kRiverTop) << i;
        EXPECT_LT(box.bottom(), Game214::kRiverBottom) << i;
        EXPECT_GE(box.left(), 152.5 * (i - 1)) << i;
        EXPECT_LE(box.right(), 152.5 * i) << i;
        EXPECT_LT(water->frameOfLabel("flow"), water->frameOfLabel("flow_end"));
    }

    auto towers = library.create("G214_towers");
    ASSERT_TRUE(towers);
    const double width = towers->childClip("mcT1")->getBounds(towers.get()).w;
    const Vec2 cat[2] = {{towers->childClip("mcCatapulte1")->x(), towers->childClip("mcCatapulte1")->y()},
                         {towers->childClip("mcCatapulte2")->x(), towers->childClip("mcCatapulte2")->y()}};
    EXPECT_NEAR(towers->childClip("mcCatapulte1")->rotation(), -90, 1e-9);
    EXPECT_NEAR(towers->childClip("mcCatapulte2")->rotation(), 90, 1e-9);
    EXPECT_GT(cat[0].y, Game214::kRiverBottom);
    EXPECT_LT(cat[1].y, Game214::kRiverTop);
    for (int i = 1; i <= 8; ++i) {
        auto tower = towers->childClip("mcT" + std::to_string(i));
        ASSERT_TRUE(tower) << i;
        EXPECT_GE(tower->totalFrames(), 3) << "at least two hits a tower, so that 8 can be reached";
        const int side = i <= 4 ? 0 : 1;
        EXPECT_TRUE(side == 0 ? tower->y() > Game214::kRiverBottom + 40 : tower->y() < Game214::kRiverTop - 40) << i;
        const double reach = std::hypot(tower->x() - cat[1 - side].x, tower->y() - cat[1 - side].y);
        EXPECT_GE(reach, 440) << i;
        EXPECT_LE(reach, 700) << i;
        EXPECT_NEAR(tower->getBounds(towers.get()).w, width, 0.01) << "every tower as wide as mcT1: mcT" << i;
    }
    for (const char* info : {"mcRockInfo1", "mcRockInfo2"}) EXPECT_TRUE(towers->childClip(info)) << info;

    for (const char* name : {"G214_puppet_anima", "G214_puppet_animb", "G214_puppet_anima_halloween", "G214_puppet_animb_halloween"}) {
        SCOPED_TRACE(name);
        auto c = library.create(name);
        ASSERT_TRUE(c);
        EXPECT_LT(c->frameOfLabel("shot"), c->frameOfLabel("shot_end"));
        auto line = c->childClip("mcLine");
        auto rock = c->childClip("mcRock");
        ASSERT_TRUE(line && rock);
        EXPECT_EQ(line->totalFrames(), 10);
        EXPECT_EQ(rock->totalFrames(), 4);
        EXPECT_NEAR(rock->x(), -10, 1e-9) << "the launch point the towers' places are measured for";
        EXPECT_NEAR(rock->y(), 0, 1e-9);
    }
    for (const char* name : {"G214_rock", "G214_rock_halloween", "G214_rock_shadow"}) {
        auto r = library.create(name);
        ASSERT_TRUE(r) << name;
        EXPECT_EQ(r->totalFrames(), 4) << name;
    }
    auto r = library.create("G214_rock");
    for (int f = 1; f <= 4; ++f) {
        r->gotoAndStop(f);
        EXPECT_NEAR(r->getBounds(r.get()).w / 2, spriteOBJ::kRockRadius[f - 1], 3.5) << "rock " << f;
    }
}

TEST_F(Game214Test, TheGameReadsItsPlacesFromTheArt)
{
    makeGame();
    auto art = runtime->library().create("G214_towers");
    EXPECT_NEAR(game->vTowerRadius, art->childClip("mcT1")->getBounds(art.get()).w / 2, 1) << "half of mcT1's width";
    EXPECT_EQ(rest(0), (Vec2{305, 720}));
    EXPECT_EQ(rest(1), (Vec2{305, 240}));
    EXPECT_EQ(game->vSide[0].vSPuppet->vOrientation, "up");
    EXPECT_EQ(game->vSide[1].vSPuppet->vOrientation, "down");
    ASSERT_EQ(game->vBCTowerList[0].size(), 4u);
    ASSERT_EQ(game->vBCTowerList[1].size(), 4u);
    // The loaded rock is the launch point: 10 units behind the rest point, toward the finger.
    const Vec2 p0 = game->launchPoint(0), p1 = game->launchPoint(1);
    EXPECT_NEAR(p0.x, 305, 1e-6);
    EXPECT_NEAR(p0.y, 730, 1e-6);
    EXPECT_NEAR(p1.y, 230, 1e-6);
}

TEST_F(Game214Test, APressTakesItsSidesCatapultOnlyWithinReachAndWhenItCanThrow)
{
    struct Case {
        const char* what;
        Vec2 at;
        int side; // -1: taken by nobody
        std::function<void(Game214&)> before;
    };
    const Case cases[] = {
        {"255.9 from side 0's catapult", {305 + 255.9, 720}, 0, {}},
        {"256 from it", {305 + 256, 720}, -1, {}},
        {"in front of it, toward the river", {305, 600}, 0, {}},
        {"on the middle line", {305, 480}, -1, {}},
        {"above the middle line, beyond side 1's reach", {20, 479}, -1, {}},
        {"side 1's catapult", {305, 300}, 1, {}},
        {"while side 0's rock flies", {305, 720}, -1, [](Game214& g) { g.vSide[0].vSRock->vLaunched = true; }},
        {"while side 1's catapult is knocked out", {305, 240}, -1, [](Game214& g) { g.vSide[1].vSPuppet->vActive = false; }},
    };
    for (const Case& c : cases) {
        makeGame();
        start();
        if (c.before) c.before(*game);
        down(c.at, 7);
        for (int side = 0; side < 2; ++side)
            EXPECT_EQ(game->vSide[size_t(side)].vTouchID == 7, side == c.side) << c.what << ", side " << side;
    }
    // A second finger takes the catapult over; the first one's moves and release do nothing.
    makeGame();
    start();
    down({305, 760}, 1);
    down({300, 770}, 2);
    move({200, 900}, 1);
    EXPECT_EQ(game->vSide[0].vTarget, (Vec2{300, 770}));
    up({200, 900}, 1);
    EXPECT_EQ(game->vSide[0].vTouchID, 2);
    EXPECT_FALSE(game->vSide[0].vSRock->vLaunched);
}

TEST_F(Game214Test, OnlyAMoveBehindTheCatapultPullsAndTheAimLineFollowsThePull)
{
    makeGame();
    start();
    down({305, 740});
    move({340, 900});
    move({200, 720}); // level with the catapult: no pull
    move({200, 650}); // in front of it
    EXPECT_EQ(game->vSide[0].vTarget, (Vec2{340, 900}));
    frame();
    const double pull = std::hypot(35, 180);
    EXPECT_NEAR(game->vSide[0].vSPuppet->vDist, pull, 1e-9);
    auto line = game->vSide[0].vBCPuppet->part("mcLine");
    ASSERT_TRUE(line);
    EXPECT_NEAR(line->scaleX(), pull * 0.01, 1e-9);
    EXPECT_EQ(line->currentFrame(), 9);
    // The aim line makes the catapult's box longer, and at no length adds nothing to it.
    const Rect pulled = game->vSide[0].vSPuppet->getBounds(game->vBCTowers.get());
    up({340, 900});
    EXPECT_DOUBLE_EQ(line->scaleX(), 0);
    const Rect loose = game->vSide[0].vSPuppet->getBounds(game->vBCTowers.get());
    EXPECT_GT(pulled.h * pulled.w, loose.h * loose.w);
    EXPECT_FALSE(loose.contains(305, 600)) << "a line at x-scale 0 reaches nowhere";
}

TEST_F(Game214Test, AReleaseThrowsTheLastFramesPullOnlyWhenLongerThan32)
{
    struct Case {
        const char* what;
        double pull;
        bool thrown;
    };
    for (const Case& c : {Case{"32 exactly", 32, false}, Case{"32.5", 32.5, true}, Case{"200", 200, true}}) {
        makeGame();
        start();
        down({305, 720 + c.pull});
        frame();
        up({305, 720 + c.pull});
        EXPECT_EQ(game->vSide[0].vSRock->vLaunched, c.thrown) << c.what;
        EXPECT_FALSE(game->vSide[0].vTouchID) << c.what;
        if (!c.thrown) {
            down({305, 760});
            EXPECT_EQ(game->vSide[0].vTouchID, 1) << "taken again at once";
            continue;
        }
        const spriteOBJ& rock = *game->vSide[0].vSRock;
        EXPECT_NEAR(rock.vSpeedX, spriteOBJ::launchSpeed(game->rockSize(0), c.pull) * std::cos(kPi / 4), 1e-9);
        EXPECT_NEAR(rock.vY, 730, 1e-6) << "from the loaded rock";
        EXPECT_FALSE(game->vSide[0].vBCPuppet->part("mcRock")->visible());
        EXPECT_TRUE(game->vSide[0].vBCRockShadow->visible());
    }
}

TEST_F(Game214Test, APressAndReleaseBetweenTwoFramesThrowWithThatPress)
{
    makeGame();
    start();
    // An earlier long pull, let go of short of a throw.
    down({305, 900});
    frame();
    game->vSide[0].vSPuppet->vDist = 20;
    up({305, 900});
    ASSERT_FALSE(game->vSide[0].vSRock->vLaunched);
    // Now a short press and release with no frame between: its own pull of 20, no throw.
    game->vSide[0].vSPuppet->vDist = 300;
    down({305, 740}, 2);
    up({305, 740}, 2);
    EXPECT_FALSE(game->vSide[0].vSRock->vLaunched) << "the pull of an earlier press was thrown";
    EXPECT_NEAR(game->vSide[0].vSPuppet->vDist, 20, 1e-9);
    // And a long one between two frames throws with its own length.
    down({305, 880}, 3);
    up({305, 880}, 3);
    ASSERT_TRUE(game->vSide[0].vSRock->vLaunched);
    EXPECT_NEAR(game->vSide[0].vSRock->vSpeedX, spriteOBJ::launchSpeed(game->rockSize(0), 160) * std::cos(kPi / 4), 1e-9);
}

TEST_F(Game214Test, APressHeldThroughAPauseIsLetGoOfAndTheComputersIdsNeverMeetAPersons)
{
    makeGame();
    start();
    down({305, 850}, 5);
    frame();
    game->pauseGame();
    game->resumeGame();
    EXPECT_FALSE(game->vSide[0].vTouchID) << "the press under way went on after the pause";
    up({305, 850}, 5);
    EXPECT_FALSE(game->vSide[0].vSRock->vLaunched);

    // The computer's drag is its own: a release of a person's id frees nothing of it, and the
    // computer's release nothing of a person.
    makeGame(3);
    start();
    down({305, 850}, 1);
    game->vIAWaitTimer = 0;
    hooks().onFrameIA(1.0 / 60);
    ASSERT_TRUE(game->vSide[1].vTouchID);
    EXPECT_GT(*game->vSide[1].vTouchID, 10000000);
    up({0, 0}, -1);
    up({0, 0}, 0);
    EXPECT_EQ(game->vSide[0].vTouchID, 1);
    EXPECT_TRUE(game->vSide[1].vTouchID);
    game->pauseGame();
    game->resumeGame();
    EXPECT_TRUE(game->vSide[1].vTouchID) << "the computer's pull is not a person's press";
}

TEST_F(Game214Test, ALandingSplashesScoresOnATowerKnocksOutTheCatapultOrMisses)
{
    makeGame();
    start();
    // The river, even over a tower's place: no point, no miss.
    landAt(0, {towerAt(1, 0).x, 480});
    EXPECT_EQ(ui->getScore(0), 0);
    EXPECT_TRUE(game->vPerfect);
    // On a tower, within its radius and the landed rock's: one point, one frame more.
    const Vec2 t = towerAt(1, 2);
    const double reach = game->vTowerRadius + spriteOBJ::kRockRadius[3] * 0.5;
    landAt(0, {t.x + reach - 0.1, t.y}, 4);
    EXPECT_EQ(ui->getScore(0), 1);
    EXPECT_EQ(game->vBCTowerList[1][2]->currentFrame(), 2);
    landAt(0, {t.x + reach + 0.1, t.y}, 4);
    EXPECT_EQ(ui->getScore(0), 1) << "just outside";
    EXPECT_FALSE(game->vPerfect) << "a miss of side 0";
    // A destroyed tower takes no more: the rock goes on to the other rules.
    auto& tower = *game->vBCTowerList[1][2];
    tower.gotoAndStop(tower.frameCount());
    landAt(0, t);
    EXPECT_EQ(ui->getScore(0), 1);
    // A miss of side 1 leaves the achievement alone.
    game->vPerfect = true;
    landAt(1, {20, 940});
    EXPECT_TRUE(game->vPerfect);
    // The catapult: no point, knocked out, its hold and aim line gone, drawn at rest.
    down({305, 330}, 9);
    game->vSide[1].vSPuppet->setRotation(120);
    landAt(0, rest(1));
    EXPECT_EQ(ui->getScore(0), 1);
    const spriteOBJ& cat = *game->vSide[1].vSPuppet;
    EXPECT_FALSE(cat.vActive);
    EXPECT_FALSE(game->vSide[1].vTouchID);
    EXPECT_DOUBLE_EQ(cat.y(), -64);
    EXPECT_DOUBLE_EQ(cat.rotation(), 90);
}

TEST_F(Game214Test, AKnockedOutCatapultSlidesBackOverThreeSecondsAndAHitStartsItAgain)
{
    makeGame();
    start();
    const int64_t t0 = game->now();
    game->vSide[0].vSPuppet->vActive = false;
    game->vSide[0].vSPuppet->vKillTimer = t0;
    game->vSide[0].vSPuppet->setY(1024);
    frame(88); // 1467 ms
    const double half = game->vSide[0].vSPuppet->y();
    EXPECT_NEAR(half, 1024 + (720.0 - 1024) * double(game->now() - t0) / 3000, 1e-9);
    // Hit again on its way: it starts from the edge again.
    landAt(1, {305, game->vSide[0].vSPuppet->y()});
    EXPECT_DOUBLE_EQ(game->vSide[0].vSPuppet->y(), 1024);
    const int64_t t1 = game->now();
    while (game->now() - t1 < 2980) frame();
    EXPECT_FALSE(game->vSide[0].vSPuppet->vActive);
    frame(2);
    EXPECT_TRUE(game->vSide[0].vSPuppet->vActive);
    EXPECT_DOUBLE_EQ(game->vSide[0].vSPuppet->y(), 720);
    EXPECT_DOUBLE_EQ(game->vSide[0].vSPuppet->x(), 305);
}

TEST_F(Game214Test, TwoRocksThatMeetInTheAirShatterWithoutAPointAndBothReload)
{
    makeGame();
    start();
    for (int side = 0; side < 2; ++side) game->vSide[size_t(side)].vSRock->launch(2, 200, 305, 600, -90);
    frame();
    EXPECT_FALSE(game->vSide[0].vSRock->vLaunched);
    EXPECT_FALSE(game->vSide[1].vSRock->vLaunched);
    EXPECT_EQ(game->vSide[0].vRockSize, 1);
    EXPECT_EQ(game->vSide[1].vRockSize, 1);
    EXPECT_EQ(ui->getScore(0) + ui->getScore(1), 0);
    EXPECT_TRUE(game->vPerfect);
    // Apart, the higher one is drawn above.
    game->vSide[0].vSRock->launch(1, 100, 100, 700, -90);
    game->vSide[1].vSRock->launch(1, 300, 500, 200, 90);
    frame(5);
    ASSERT_TRUE(game->vSide[0].vSRock->vLaunched && game->vSide[1].vSRock->vLaunched);
    EXPECT_GT(game->vBCTowers->childIndex(game->vSide[1].vSRock.get()), game->vBCTowers->childIndex(game->vSide[0].vSRock.get()));
}

TEST_F(Game214Test, BothSidesThrowOneSequenceOfSizesAndTheHandicapMakesTheWeakersBigger)
{
    makeGame();
    start();
    game->vSizes.vRockSizeList = {1, 2, 3};
    for (int i = 0; i < 3; ++i) landAt(0, {20, 940});
    EXPECT_EQ(game->vSizes.vRockSizeList.size(), 4u) << "the side ahead draws the next entry";
    landAt(1, {20, 20});
    EXPECT_EQ(game->rockSize(1), 2) << "side 1's second rock is side 0's second";
    EXPECT_EQ(game->vSide[1].vBCRockInfo->currentFrame(), 2);
    EXPECT_EQ(game->vSide[1].vBCPuppet->part("mcRock")->currentFrame(), 2);

    struct Case {
        int h0, h1, entry, size0, size1;
    };
    for (const Case& c : {Case{2, 0, 2, 4, 2}, Case{2, 0, 3, 4, 3}, Case{2, 0, 4, 4, 4}, Case{0, 1, 1, 1, 2}, Case{0, 0, 3, 3, 3}}) {
        link->h0 = c.h0;
        link->h1 = c.h1;
        makeGame();
        EXPECT_EQ(ui->getScoreMax(0), 8);
        EXPECT_EQ(ui->getScoreMax(1), 8);
        game->vSizes.vRockSizeList = {c.entry};
        EXPECT_EQ(game->rockSize(0), c.size0) << c.h0 << " " << c.entry;
        EXPECT_EQ(game->rockSize(1), c.size1) << c.h1 << " " << c.entry;
    }
}

TEST_F(Game214Test, TheComputerWaitsItsLevelsTimeAndAimsAtSide0sStandingTowers)
{
    struct Case {
        int level, least, most;
    };
    for (const Case& c : {Case{1, 4, 7}, Case{2, 5, 9}, Case{3, 8, 13}}) {
        kit::Toolz::setSeed(11);
        makeGame(c.level);
        EXPECT_GE(game->vIAWaitTimer, 200) << "the first wait is the same at every level";
        EXPECT_LE(game->vIAWaitTimer, 400);
        start();
        int throws = 0;
        bool flying = false;
        for (int i = 0; i < 30 * 60 && !game->isGameOver(); ++i) {
            frame();
            if (game->vSide[1].vSRock->vLaunched && !flying) ++throws;
            flying = game->vSide[1].vSRock->vLaunched;
        }
        EXPECT_GE(throws, c.least) << "level " << c.level;
        EXPECT_LE(throws, c.most) << "level " << c.level;
        if (c.level == 3) {
            EXPECT_GE(ui->getScore(1), 5) << "level 3 hits most towers";
        }
    }
    // With every tower of side 0 destroyed it throws nothing more, not even at the catapult.
    makeGame(3);
    start();
    for (auto& t : game->vBCTowerList[0]) t->gotoAndStop(t->frameCount());
    for (int i = 0; i < 8 * 60; ++i) frame();
    EXPECT_FALSE(game->vSide[1].vSRock->vLaunched);
    EXPECT_FALSE(game->vSide[1].vTouchID);
}

TEST_F(Game214Test, BothSidesReachingTheTargetInOneFrameDrawAndLateHitsCountNothing)
{
    makeGame();
    start();
    ui->setScore(7, 7);
    landAt(1, towerAt(0, 0));
    landAt(0, towerAt(1, 0));
    frame(2);
    ASSERT_TRUE(game->isGameOver());
    EXPECT_EQ(ui->getWinner(), -1);
    landAt(0, towerAt(1, 1));
    EXPECT_EQ(ui->getScore(0), 8) << "no score after the end";
    // Rocks in the air at the end stay where they are.
    game->vSide[0].vSRock->launch(1, 200, 305, 730, -90);
    const double y = game->vSide[0].vSRock->y();
    frame(30);
    EXPECT_DOUBLE_EQ(game->vSide[0].vSRock->y(), y);
}

TEST_F(Game214Test, TheHashFollowsEveryHiddenField)
{
    makeGame();
    start();
    auto& g = *game;
    expectEachFlipMovesTheHash(g, {
        {"size list", [&] { g.vSizes.vRockSizeList.push_back(3); }},
        {"position in it", [&] { ++g.vSide[1].vRockSize; }},
        {"perfect", [&] { g.vPerfect = false; }},
        {"computer's next moment", [&] { g.vIAWaitTimer += 1; }},
        {"holder", [&] { g.vSide[0].vTouchID = 4; }},
        {"pull target", [&] { g.vSide[0].vTarget.y += 1; }},
        {"aim", [&] { g.vSide[1].vSPuppet->vAngle += 1; }},
        {"pull length", [&] { g.vSide[0].vSPuppet->vDist += 1; }},
        {"knock-out time", [&] { g.vSide[0].vSPuppet->vKillTimer += 1; }},
        {"rock height", [&] { g.vSide[1].vSRock->vRockY -= 1; }},
        {"rock speed", [&] { g.vSide[0].vSRock->vSpeedY -= 1; }},
        {"help slide", [&] { g.vHelp[1] = !g.vHelp[1]; }},
    });
}

} // namespace
} // namespace vyra::test
