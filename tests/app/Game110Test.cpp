// The lava robots' rules: the field as set up, which touch starts which robot's jump, the jump's
// rise, fall and length by handicap, early touches chaining jumps, gusts and pushes, falls and
// respawns, cubes and their placing, the computer's aim; and the art that must agree with them.
// The game runs on the real runtime with its real art, under a bare interface (scores, targets
// and the played time only) and a mode link that answers the handicaps.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <utility>

#include "Games/Game110/Game110.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "VYRA_Games.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game110::Cube;
using game110::Game110;
using game110::Player;

class Game110Test : public GameFixture<Handicaps, Game110> {
protected:
    /// A game on the stage with its field built, before its start; level 0 is two people.
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vPlayers[0]); });
        ASSERT_TRUE(game->vPlayers[1]) << "the art was never converted";
    }
    void start()
    {
        game->startGame();
        ticks();
    }
    Player& robot(int side) { return *game->vPlayers[size_t(side)]; }
    void down(double x, double y, int id = 1, bool ia = false)
    {
        MyTouch t(x, y, id);
        t.isIA = ia;
        hooks().onEventDown(t);
    }
    void up(int id = 1) { hooks().onEventUp(MyTouch(0, 0, id)); }
    /// One frame step of the rules.
    void frame(double dt = 1.0 / 60) { hooks().onFrame(dt); }
    /// Frame steps until the side's robot lands (at most n).
    int untilLanded(int side, int n = 200)
    {
        int steps = 0;
        while (robot(side).jumping() && steps < n) {
            frame();
            ++steps;
        }
        return steps;
    }
    /// Played time in milliseconds, as the interface reports it.
    void setPlayed(int ms) { ui->setTimeLeft(ui->vTimeMax - ms); }
    /// Both robots parked still, facing as given, away from each other and from the cube.
    void park(Vec2 p0, double rot0, Vec2 p1 = {305, 250}, double rot1 = -90)
    {
        robot(0).vPos = p0;
        robot(0).vRot = rot0;
        robot(1).vPos = p1;
        robot(1).vRot = rot1;
        for (int s = 0; s < 2; ++s) robot(s).vRotSpeed = 0;
    }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game110Test, TheArenaStartsWithTwoRobotsFacingEachOtherAndACubeAtTheCentre)
{
    link->h0 = 2; // the handicap never changes the targets
    makeGame();
    EXPECT_EQ(ui->getScoreMax(0), 5);
    EXPECT_EQ(ui->getScoreMax(1), 5);
    EXPECT_EQ(ui->vTimeMax, 45000);
    EXPECT_STREQ(VYRA_Games::registeredInfo(110)->version, "0.1.8");
    EXPECT_EQ(robot(0).vPos, (Vec2{305, 672}));
    EXPECT_EQ(robot(1).vPos, (Vec2{305, 288}));
    EXPECT_EQ(robot(0).vRot, 90);
    EXPECT_EQ(robot(1).vRot, -90);
    ASSERT_EQ(game->vCubes.size(), 1u);
    EXPECT_EQ(game->vCubes[0]->vPos, (Vec2{305, 480}));
    EXPECT_EQ(robot(0).vButton->x(), 498);
    EXPECT_EQ(robot(1).vButton->y(), 112);
    EXPECT_EQ(robot(1).vButton->rotation(), 180);
    // The layers lie above the background in their order; the arrow at the bottom of the robots.
    EXPECT_EQ(game->vGame->childIndex(game->layerLava.get()), 1);
    EXPECT_EQ(game->vGame->childIndex(game->layerCube.get()), 2);
    EXPECT_EQ(game->vGame->childIndex(game->layerPlayer.get()), 3);
    // The head is emptied of its drawing and holds the window of the face alone.
    auto head = robot(0).vBody->part("mcHead");
    ASSERT_TRUE(head);
    EXPECT_EQ(head->numChildren(), 1u);
    // Nobody touches: the robots turn 240 degrees a second, one each way, and stay put.
    start();
    const double rot0 = robot(0).vRot;
    const double rot1 = robot(1).vRot;
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_NEAR(robot(0).vRot, rot0 + 240 - 360, 1e-6);
    EXPECT_NEAR(robot(1).vRot, rot1 + 240, 1e-6);
    EXPECT_EQ(robot(0).vPos, (Vec2{305, 672}));
    EXPECT_EQ(ui->getScore(0) + ui->getScore(1), 0);
}

TEST_F(Game110Test, TheArtAgreesWithTheArenaTheFacingAndTheLabels)
{
    makeGame();
    auto& lib = runtime->library();
    auto bg = lib.create("G110_BG");
    ASSERT_TRUE(bg);
    auto arena = bg->findByName("mcArena");
    ASSERT_TRUE(arena);
    const Rect a = arena->getBounds(bg.get());
    const double r = Game110::kArenaRadius;
    EXPECT_NEAR(a.left(), Game110::kCenter.x - r, 0.5);
    EXPECT_NEAR(a.right(), Game110::kCenter.x + r, 0.5);
    EXPECT_NEAR(a.top(), Game110::kCenter.y - r, 0.5);
    EXPECT_NEAR(a.bottom(), Game110::kCenter.y + r, 0.5);
    // The buttons lie out on the lava, where no robot stands.
    for (Vec2 b : {Game110::kButton0, Game110::kButton1})
        EXPECT_GT((b - Game110::kCenter).length() - Game110::kButtonReach, r - 2 * Game110::kButtonReach);

    auto hasLabels = [&](const char* clip, std::initializer_list<const char*> names) {
        auto c = lib.create(clip);
        ASSERT_TRUE(c) << clip;
        for (const char* name : names) {
            bool found = false;
            for (auto& [label, frame] : c->labels()) found = found || label == name;
            EXPECT_TRUE(found) << clip << " has no label " << name;
        }
    };
    hasLabels("G110_Body0", {"wait", "jump"});
    hasLabels("G110_Body1", {"wait", "jump"});
    hasLabels("G110_Cube", {"appear", "appear_end"});
    hasLabels("G110_Cube2", {"appear", "appear_end"});
    hasLabels("G110_Bubble", {"anim", "anim_end"});
    hasLabels("G110_Dead", {"dead", "dead_end"});
    hasLabels("G110_Button", {"press", "release"});
    for (const char* legs : {"G110_Legs0", "G110_Legs1"}) {
        auto c = lib.create(legs);
        ASSERT_TRUE(c);
        EXPECT_EQ(c->totalFrames(), 2) << legs;
    }
    // Body and arrow face +x: the body's nose and the arrow's tip lie ahead of the centre.
    for (const char* clip : {"G110_Body0", "G110_Body1", "G110_Arrow"}) {
        auto c = lib.create(clip);
        ASSERT_TRUE(c);
        const Rect b = c->getBounds(c.get());
        EXPECT_GT(b.right(), -b.left() + 5) << clip;
        EXPECT_NEAR(b.top(), -b.bottom(), 6) << clip; // the shadow falls a little down
    }
    auto arrow = lib.create("G110_Arrow");
    EXPECT_NEAR(arrow->getBounds(arrow.get()).left(), -3, 1); // from the centre, outline included
    auto body = lib.create("G110_Body0");
    auto head = body->findByName("mcHead");
    ASSERT_TRUE(head);
    const Rect h = head->getBounds(body.get());
    EXPECT_NEAR(h.left() + h.right(), 0, 0.5);
    EXPECT_NEAR(h.top() + h.bottom(), 0, 0.5);
}

TEST_F(Game110Test, ATouchMatchesTheNearerRobotWithinReachAndEveryButtonNearIt)
{
    makeGame();
    start();
    park({305, 560}, 0, {305, 440}, 180);
    struct Case {
        double x, y;
        bool jump0, jump1;
    };
    const Case cases[] = {
        {305, 500, false, false}, // halfway, both within 65: neither
        {305, 540, true, false},  // nearer robot 0
        {305, 450, false, true},  // nearer robot 1
        {305, 640, false, false}, // out of reach
        {498, 848, true, false},  // robot 0's button
        {112, 200, false, true},  // within 100 of robot 1's button
        {50, 480, false, false},
    };
    int played = 0;
    for (const Case& c : cases) {
        makeGame();
        start();
        park({305, 560}, 0, {305, 440}, 180);
        setPlayed(played += 1000);
        down(c.x, c.y);
        EXPECT_EQ(robot(0).jumping(), c.jump0) << c.x << "," << c.y;
        EXPECT_EQ(robot(1).jumping(), c.jump1) << c.x << "," << c.y;
    }
    // Against the computer each robot answers only to its own player.
    makeGame(2);
    start();
    setPlayed(1000);
    down(498, 848, 1, true);
    EXPECT_FALSE(robot(0).jumping());
    down(112, 112, 2, false);
    EXPECT_FALSE(robot(1).jumping());
    down(112, 112, 3, true);
    EXPECT_TRUE(robot(1).jumping());
    down(498, 848, 4, false);
    EXPECT_TRUE(robot(0).jumping());
}

TEST_F(Game110Test, AHeldJumpRisesTenStepsFallsNineteenAndGoesFurtherWithAHandicap)
{
    for (int handicap = 0; handicap <= 2; ++handicap) {
        link->h0 = handicap;
        makeGame();
        start();
        park({305, 480}, 0);
        game->vCubes[0]->vPos = {0, 0};
        setPlayed(1000);
        down(498, 848);
        ASSERT_TRUE(robot(0).jumping());
        EXPECT_FALSE(robot(0).vArrow->visible());
        int rise = 0;
        while (!robot(0).vIsFalling && rise < 100) {
            frame();
            ++rise;
        }
        EXPECT_EQ(rise, 10);
        EXPECT_DOUBLE_EQ(robot(0).vJump, 2.1);
        const int fall = untilLanded(0);
        EXPECT_EQ(fall, 19);
        const double speed = 200 * (1 + 0.3 * handicap);
        EXPECT_NEAR(robot(0).vPos.x - 305, speed * 29 / 60, 1e-6) << "handicap " << handicap;
        EXPECT_DOUBLE_EQ(robot(0).vJump, 1);
        EXPECT_EQ(robot(0).vRotSpeed, 0); // parked: the reversed turn of 0 is still 0
    }
    // Landing reverses the turning sense; a release at once makes a short hop.
    link->h0 = 0;
    makeGame();
    start();
    game->vCubes[0]->vPos = {0, 0};
    setPlayed(1000);
    down(498, 848);
    up();
    EXPECT_TRUE(robot(0).vIsFalling);
    EXPECT_LE(untilLanded(0), 3);
    EXPECT_EQ(robot(0).vRotSpeed, -240);
    // A new jump needs 300 ms of played time since the last start.
    setPlayed(1299);
    down(498, 848);
    EXPECT_FALSE(robot(0).jumping());
    setPlayed(1300);
    down(498, 848);
    EXPECT_TRUE(robot(0).jumping());
}

TEST_F(Game110Test, AnEarlyTouchWhileComingDownChainsAJumpUnlessSomeoneLetsGo)
{
    auto toDescent = [this] {
        makeGame();
        start();
        park({305, 480}, 0);
        game->vCubes[0]->vPos = {420, 480};
        setPlayed(1000);
        down(498, 848, 1);
        for (int i = 0; i < 10; ++i) frame();
        ASSERT_TRUE(robot(0).vIsFalling);
        for (int i = 0; i < 10; ++i) frame();
        setPlayed(1600);
    };
    // Held at the landing and young enough: the cube at the landing spot is taken and a new
    // jump starts at once, which the release of that touch ends.
    toDescent();
    down(498, 848, 2);
    EXPECT_EQ(robot(0).vAnticipatedTapId, 2);
    untilLanded(0, 9);
    EXPECT_EQ(ui->getScore(0), 1);
    EXPECT_TRUE(robot(0).jumping());
    EXPECT_FALSE(robot(0).vIsFalling);
    EXPECT_EQ(robot(0).vCurTap, 2);
    up(2);
    EXPECT_TRUE(robot(0).vIsFalling);

    // Anyone's release drops the pending touch: no chain.
    toDescent();
    down(498, 848, 2);
    up(7);
    EXPECT_EQ(robot(0).vAnticipatedTapId, -1);
    untilLanded(0);
    EXPECT_FALSE(robot(0).jumping());

    // A touch made while rising is dropped when the rise ends.
    makeGame();
    start();
    park({305, 480}, 0);
    setPlayed(1000);
    down(498, 848, 1);
    frame();
    down(498, 848, 2);
    EXPECT_EQ(robot(0).vAnticipatedTapId, 2);
    for (int i = 0; i < 9; ++i) frame();
    EXPECT_EQ(robot(0).vAnticipatedTapId, -1);
}

TEST_F(Game110Test, ALandingCloseByShovesTheOtherRobotAndARobotOffTheArenaFalls)
{
    makeGame();
    start();
    park({305, 480}, 0, {385, 480}, 0);
    game->vCubes[0]->vPos = {100, 800};
    setPlayed(1000);
    robot(0).vPos = {305, 480};
    down(498, 848);
    up();
    untilLanded(0);
    // The landing at about 3 units on lies within 80 of robot 1: a push of 40000, 800 units/s,
    // taken in robot 1's step of the same frame.
    ASSERT_TRUE(robot(1).vIsPushed);
    EXPECT_NEAR(robot(1).vSpeed.length(), 800 * (1 - 5.0 / 60), 1e-6);
    EXPECT_GT(robot(1).vSpeed.x, 0);
    EXPECT_EQ(robot(1).vButton->currentFrame(), 1); // "press" while sliding
    // It slides about 137 units in about half a second, and stops.
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_NEAR(robot(1).vPos.x - 385, 137, 8);
    EXPECT_FALSE(robot(1).vIsPushed);

    // Two robots on one spot have no line between them: the gust pushes by nothing, never by
    // numbers that are not numbers.
    makeGame();
    start();
    park({305, 480}, 0, {305, 480}, 0);
    game->vCubes[0]->vPos = {100, 800};
    game->addWind(0, 1);
    frame();
    EXPECT_EQ(robot(1).vSpeed, (Vec2{0, 0}));
    EXPECT_EQ(robot(1).vPos, (Vec2{305, 480}));

    // Off the arena on the ground: into the lava; back at the centre 2 s later, facing as it
    // was, and a push gathered in the lava does not follow it back.
    makeGame();
    start();
    park({200, 600}, 0, {305 + 281, 480}, 30);
    frame();
    ASSERT_TRUE(robot(1).vDead);
    EXPECT_EQ(game->vNbIAFall, 1);
    EXPECT_FALSE(robot(1).vBody->visible());
    // A cube where it fell is still taken.
    game->vCubes[0]->vPos = {305 + 281 - 40, 480};
    frame();
    EXPECT_EQ(ui->getScore(1), 1);
    robot(1).addForce({100, 0});
    for (int i = 0; i < 119; ++i) frame();
    EXPECT_TRUE(robot(1).vDead);
    frame();
    frame();
    EXPECT_FALSE(robot(1).vDead);
    EXPECT_EQ(robot(1).vPos, (Vec2{305, 479}));
    EXPECT_EQ(robot(1).vRot, 30);
    frame();
    EXPECT_EQ(robot(1).vPos, (Vec2{305, 479}));
    // A jumping robot passes over the lava without falling.
    makeGame();
    start();
    park({305 + 270, 480}, 0);
    setPlayed(1000);
    down(498, 848);
    for (int i = 0; i < 10; ++i) frame();
    EXPECT_FALSE(robot(0).vDead);
    untilLanded(0);
    frame();
    EXPECT_TRUE(robot(0).vDead);
}

TEST_F(Game110Test, ATakenCubeScoresOnceAndANewOneComesEvenWhenTheArenaIsCrowded)
{
    makeGame();
    start();
    park({305, 430}, 0, {305, 250}, 0);
    frame();
    EXPECT_EQ(ui->getScore(0), 1);
    ASSERT_EQ(game->vCubes.size(), 1u);
    EXPECT_EQ(game->vCubes[0]->vSide, 0);
    frame();
    EXPECT_EQ(ui->getScore(0), 1) << "a taken cube scores once";
    seconds(0.5);
    ASSERT_EQ(game->vCubes.size(), 1u);
    const Cube& fresh = *game->vCubes[0];
    EXPECT_EQ(fresh.vSide, -1);
    const double d = (fresh.vPos - Game110::kCenter).length();
    EXPECT_GE(d, 0.4 * 610 * 0.2 - 1e-9);
    EXPECT_LE(d, 0.4 * 610 + 1e-9);
    EXPECT_GE((fresh.vPos - robot(0).vPos).length(), 100);
    // A field where no try can keep its distances still gets its cube: the last try.
    game->vCubes.push_back(std::make_unique<Cube>(*game, 305, 480));
    for (int i = 0; i < 4; ++i) game->vCubes.push_back(std::make_unique<Cube>(*game, 305 + 150 * std::cos(i * 1.57), 480 + 150 * std::sin(i * 1.57)));
    const Vec2 at = game->findCubePlace();
    EXPECT_LE((at - Game110::kCenter).length(), 0.4 * 610 + 1e-9);
    // Five cubes win at once.
    makeGame();
    start();
    for (int i = 0; i < 5; ++i) ui->addScoreSide(1, 1);
    ticks();
    ticks();
    ASSERT_TRUE(game->isGameOver());
    EXPECT_EQ(game->endResult()->winner, 1);
}

TEST_F(Game110Test, TheComputerJumpsWhenItFacesTheCubeAndHopsToTurnBackAtLevelsTwoAndThree)
{
    // Facing the cube 192 units away: a tap on its own robot held 192 / 500 s.
    makeGame(1);
    start();
    robot(1).vRot = 90;
    robot(1).vRotSpeed = 0;
    for (int i = 0; i < 180; ++i) {
        setPlayed(1000 + i * 17);
        ticks();
    }
    EXPECT_GT(robot(1).vPos.y, 288 + 50) << "the computer never jumped toward the cube";
    // Turning away from the cube at level 1: it waits; at level 3 it hops to turn back.
    for (int level : {1, 3}) {
        makeGame(level);
        start();
        robot(1).vRot = 120;
        robot(1).vRotSpeed = 240;
        robot(0).vPos = {100, 800};
        // Past the start wait, at the first frame it may act.
        // It faces 30 degrees past the cube below it and turns away from it, frame after frame.
        bool jumped = false;
        for (int i = 0; i < 600 && !jumped; ++i) {
            robot(1).vRot = 120 - 4;
            robot(1).vRotSpeed = 240;
            setPlayed(1000 + i * 17);
            ticks();
            jumped = robot(1).jumping();
        }
        EXPECT_EQ(jumped, level == 3) << "level " << level;
    }
    // Played at level 3 against nobody, it wins.
    makeGame(3);
    start();
    for (int i = 0; i < 45 * 60 && !game->isGameOver(); ++i) {
        setPlayed(i * 1000 / 60);
        ticks();
    }
    EXPECT_EQ(ui->getScore(1), 5);
    EXPECT_EQ(ui->getScore(0), 0);
}

TEST_F(Game110Test, TheReplayHashCoversEveryHiddenFieldOfTheRing)
{
    makeGame();
    start();
    ASSERT_FALSE(game->vCubes.empty());
    Player& r = *game->vPlayers[1];
    Cube& c = *game->vCubes.front();
    expectEachFlipMovesTheHash(*game, {
        {"position x", [&] { r.vPos.x += 1; }},
        {"position y", [&] { r.vPos.y += 1; }},
        {"turn", [&] { r.vRot += 1; }},
        {"jump", [&] { r.vJump += 1; }},
        {"fallen", [&] { r.vDead = !r.vDead; }},
        {"speed x", [&] { r.vSpeed.x += 1; }},
        {"speed y", [&] { r.vSpeed.y += 1; }},
        {"cube x", [&] { c.vPos.x += 1; }},
        {"cube y", [&] { c.vPos.y += 1; }},
        {"cube side", [&] { c.vSide = c.vSide == 0 ? 1 : 0; }},
        {"falls", [&] { ++game->vNbIAFall; }},
    });
}

} // namespace
} // namespace vyra::test
