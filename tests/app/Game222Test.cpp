// Sea battle: the layout and boat art against the rules (fleets, markers, walls, islands and
// catapults, nothing overlapping at rest, side 1 turned and never mirrored), the fleet's
// physics, the landing rules (sinking either fleet, islands, knock-outs and a catapult at
// scale 0), splashes, the effect clips freeing themselves, the faults of presses and ids,
// the computer and the hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <memory>
#include <string>

#include "Games/Game222/Game222.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/CatapultGameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game222::Ball;
using game222::Boat;
using game222::Game222;
using game222::VerletManager;
using game222::VPoint;
using game222::Wall;

std::string kindOf(const std::string& name) { return name.substr(0, name.find('_')); }

class Game222Test : public CatapultGameFixture<Game222> {
protected:
    /// Lands side's rock of `size` at `at`, as the frame step would.
    void landAt(int side, Vec2 at, int size = 1)
    {
        putRock(side, at, size);
        game->addNewRock(side, true, game->vVerletManager.checkPointInsideWalls(at));
    }
    Vec2 boatAt(int side, size_t i) const
    {
        const auto& b = game->vBoatList[size_t(side)][i];
        return {b->x(), b->y()};
    }
};

TEST_F(Game222Test, TheLayoutHoldsSevenBoatsASideOnFreeWaterAndTheCatapultsOnIslands)
{
    Library& library = runtime->library();
    auto layout = library.create("G222_positions");
    auto bg = library.create("G222_BG");
    ASSERT_TRUE(layout && bg);
    std::vector<Ball> islands;
    std::vector<Wall> walls;
    std::map<std::string, std::vector<std::shared_ptr<DisplayObject>>> boats;
    for (const auto& c : layout->children()) {
        const std::string kind = kindOf(c->name);
        if (kind == "mcBall") {
            islands.push_back(Ball::fromLayout(*c));
            // The background draws the same island.
            auto drawn = bg->child("mcIsland" + c->name.substr(7));
            ASSERT_TRUE(drawn) << c->name;
            EXPECT_NEAR(drawn->x(), c->x(), 1e-9) << c->name;
            EXPECT_NEAR(drawn->y(), c->y(), 1e-9) << c->name;
            EXPECT_NEAR(drawn->scaleX(), c->scaleX(), 1e-9) << c->name;
            EXPECT_NEAR(c->getBounds(c.get()).w, 100, 0.5) << "a disc 100 units across: " << c->name;
        } else if (kind == "mcWall") {
            walls.push_back(Wall::fromLayout(*c));
            EXPECT_NEAR(c->rotation(), 0, 1e-9) << c->name;
            const Rect r = c->getBounds(c.get());
            EXPECT_NEAR(r.w, 100, 0.5);
            EXPECT_NEAR(r.h, 100, 0.5);
        } else if (kind.size() == 4 && (kind.rfind("mcA", 0) == 0 || kind.rfind("mcB", 0) == 0)) {
            boats[kind.substr(0, 3)].push_back(c);
            EXPECT_GT(c->scaleX(), 0) << "never mirrored: " << c->name;
            EXPECT_GT(c->scaleY(), 0) << "never mirrored: " << c->name;
        }
    }
    ASSERT_GE(boats["mcA"].size(), 7u);
    ASSERT_EQ(boats["mcA"].size(), boats["mcB"].size());
    // Side 1's fleet is side 0's turned by 180 degrees about the field's centre.
    for (size_t i = 0; i < boats["mcA"].size(); ++i) {
        const auto& a = boats["mcA"][i];
        const auto& b = boats["mcB"][i];
        EXPECT_EQ(kindOf(a->name).back(), kindOf(b->name).back()) << "the same type";
        EXPECT_NEAR(b->x(), 610 - a->x(), 1e-9);
        EXPECT_NEAR(b->y(), 960 - a->y(), 1e-9);
        EXPECT_NEAR(spriteOBJ::wrapAim(b->rotation() - a->rotation() - 180), 0, 1e-6);
    }
    // The walls ring the field: a point just outside any edge lies in one.
    for (const Vec2 out : {Vec2{-1, 480}, Vec2{611, 480}, Vec2{305, -1}, Vec2{305, 961}, Vec2{-1, -1}, Vec2{611, 961}}) {
        VPoint p(out.x, out.y, false, 1, 0.1);
        EXPECT_TRUE(std::any_of(walls.begin(), walls.end(), [&](const Wall& w) { return Wall(w).checkCollision(p); }))
            << out.x << "," << out.y;
    }
    // No disc of a boat overlaps another boat's, an island or a wall; markers 1 and 3 lie on
    // the boat's axis, its origin midway.
    VerletManager physics;
    std::vector<std::vector<size_t>> discs;
    for (const auto& fleet : {boats["mcA"], boats["mcB"]})
        for (const auto& b : fleet) {
            const auto added = physics.addVerletObject(Game222::getVPointsFromMC(*b, *layout, 1), Game222::kBoatSticks);
            ASSERT_EQ(added.size(), 4u) << b->name;
            discs.push_back(added);
            const VPoint &bow = physics.point(added[0]), &stern = physics.point(added[2]);
            EXPECT_NEAR((bow.x + stern.x) / 2, b->x(), 1e-6) << b->name;
            EXPECT_NEAR((bow.y + stern.y) / 2, b->y(), 1e-6) << b->name;
            const double axis = std::atan2(stern.y - bow.y, stern.x - bow.x) * 180 / kPi - 90;
            EXPECT_NEAR(spriteOBJ::wrapAim(axis - b->rotation()), 0, 1e-6) << b->name;
        }
    for (size_t i = 0; i < discs.size(); ++i)
        for (size_t k : discs[i]) {
            VPoint p = physics.point(k);
            for (const Ball& island : islands) EXPECT_FALSE(Ball(island).checkCollision(p)) << "boat " << i;
            for (const Wall& wall : walls) EXPECT_FALSE(Wall(wall).checkCollision(p)) << "boat " << i;
            for (size_t j = i + 1; j < discs.size(); ++j)
                for (size_t m : discs[j]) {
                    VPoint a = physics.point(k), b = physics.point(m);
                    EXPECT_FALSE(game222::pointCollision(a, b)) << "boats " << i << " and " << j;
                }
        }
    // Each catapult's box at rest lies on an island.
    for (const char* name : {"mcCatapulte1", "mcCatapulte2"}) {
        auto mark = layout->child(name);
        auto picture = library.create("G222_puppet_anima");
        picture->childClip("mcLine")->setScaleX(0);
        auto holder = Sprite::make();
        auto space = Sprite::make();
        space->addChild(holder);
        holder->addChild(picture);
        holder->setPosition(mark->x(), mark->y());
        holder->setRotation(mark->rotation());
        const Rect box = holder->getBounds(space.get());
        const Vec2 corners[] = {{box.left(), box.top()}, {box.right(), box.top()}, {box.left(), box.bottom()}, {box.right(), box.bottom()}};
        const bool covered = std::any_of(islands.begin(), islands.end(), [&](const Ball& island) {
            return std::all_of(std::begin(corners), std::end(corners), [&](Vec2 p) { return island.checkCollisionInside(p); });
        });
        EXPECT_TRUE(covered) << name;
    }
    // The six boats: afloat 1 to 24 with the hull on each, "dead" without it.
    for (const char* id : {"a1", "a2", "a3", "b1", "b2", "b3"}) {
        auto boat = library.create(std::string("G222_boat_") + id);
        ASSERT_TRUE(boat) << id;
        const int dead = boat->frameOfLabel("dead");
        ASSERT_GT(dead, boat->frameOfLabel("wait_end")) << id;
        for (int f = boat->frameOfLabel("wait"); f <= boat->frameOfLabel("wait_end"); ++f) {
            boat->gotoAndStop(f);
            ASSERT_TRUE(boat->childClip("mcBoat")) << id << " frame " << f;
        }
        boat->gotoAndStop(dead);
        EXPECT_FALSE(boat->childClip("mcBoat")) << id;
    }
}

TEST_F(Game222Test, ThePhysicsPushesStopsAndDriftsAsItShould)
{
    // A free point pushed 10 units drifts on: 19.9 after one step, about 1000 in all.
    VerletManager m;
    m.addVerletObject("0,0,false,1,8", "");
    m.point(0).x = 10;
    m.update();
    EXPECT_NEAR(m.point(0).x, 19.9, 1e-9);
    for (int i = 0; i < 3000; ++i) m.update();
    EXPECT_NEAR(m.point(0).x, 1000, 1);
    // A pinned point stays.
    VerletManager pinned;
    pinned.addVerletObject("5,5,true,1,8", "");
    pinned.point(0).x = 9;
    pinned.update();
    EXPECT_DOUBLE_EQ(pinned.point(0).x, 9);
    EXPECT_TRUE(pinned.point(0).vFixed);
    // A rigid stick pulled apart by 4 pulls both ends back 2, or a free end 4 with one pinned.
    for (const bool pin : {false, true}) {
        VerletManager s;
        s.addVerletObject(std::string("0,0,") + (pin ? "true" : "false") + ",1,8_10,0,false,1,8", "0,1,0");
        s.point(1).x = 14;
        s.vSticks[0].constrain(s.vPoints);
        EXPECT_NEAR(s.point(0).x, pin ? 0 : 2, 1e-9);
        EXPECT_NEAR(s.point(1).x, pin ? 10 : 12, 1e-9);
    }
    // A wall: equal overlaps go out along y; a disc runs into it and stops without a bounce.
    Wall wall{0, 0, 50, 50};
    VPoint corner(55, 55, false, 1, 10);
    EXPECT_TRUE(wall.checkCollision(corner));
    EXPECT_DOUBLE_EQ(corner.y, 60);
    EXPECT_DOUBLE_EQ(corner.x, 55);
    VerletManager run;
    run.addWall(Wall{100, 0, 10, 200});
    run.addVerletObject("50,0,false,1,8", "");
    run.point(0).oldX = 45;
    run.point(0).oldY = 1;
    for (int i = 0; i < 20; ++i) run.update();
    EXPECT_NEAR(run.point(0).x, 82, 1e-9) << "stopped against the wall";
    EXPECT_LT(run.point(0).y, -15) << "still sliding along it";
    // An island: its centre point is not moved, its rim does not count as inside.
    Ball island{0, 0, 50, 50, 50};
    VPoint centre(0, 0);
    island.checkCollision(centre);
    EXPECT_DOUBLE_EQ(centre.x, 0);
    EXPECT_FALSE(island.checkCollisionInside({50, 0}));
    EXPECT_TRUE(island.checkCollisionInside({49.9, 0}));
    VerletManager land;
    land.addWall(Wall{0, 0, 50, 50});
    land.addBall(island);
    EXPECT_FALSE(land.checkPointInsideWalls({200, 0}));
    EXPECT_TRUE(land.checkPointInsideWalls({10, 10}));
    // Discs: touching is no contact; a type 1 point moves three times as far as a type 3 one.
    VPoint a(0, 0, false, 3, 10), b(20, 0, false, 1, 10);
    EXPECT_FALSE(game222::pointCollision(a, b));
    b.x = 16;
    EXPECT_TRUE(game222::pointCollision(a, b));
    EXPECT_NEAR((b.x - 16) / -a.x, 3, 1e-9);
}

TEST_F(Game222Test, BoatsLieStillUntilASplashShovesThem)
{
    makeGame();
    start();
    std::vector<Vec2> before;
    for (int side = 0; side < 2; ++side)
        for (size_t i = 0; i < game->vBoatList[size_t(side)].size(); ++i) before.push_back(boatAt(side, i));
    frame(300);
    size_t k = 0;
    for (int side = 0; side < 2; ++side)
        for (size_t i = 0; i < game->vBoatList[size_t(side)].size(); ++i, ++k) {
            EXPECT_NEAR(boatAt(side, i).x, before[k].x, 1e-9);
            EXPECT_NEAR(boatAt(side, i).y, before[k].y, 1e-9);
        }
    // A splash just beside a boat (missing its hull) pushes it away.
    const Vec2 b = boatAt(1, 2);
    landAt(0, {b.x, b.y - 70}, 2);
    EXPECT_EQ(game->vBoatList[1].size(), 7u);
    ASSERT_TRUE(game->vSplash[0]);
    EXPECT_DOUBLE_EQ(game->vSplash[0]->vRadius, 80);
    frame(30);
    EXPECT_GT(boatAt(1, 2).y, b.y + 1) << "shoved away from the splash";
}

TEST_F(Game222Test, AWaterLandingSinksTheBoatUnderItOfEitherFleetForTheOtherSide)
{
    makeGame();
    start();
    const size_t layer = game->vGame->numChildren();
    // Side 0 sinks one of side 1's boats: 1:0, with its sign.
    const Vec2 enemy = boatAt(1, 0);
    landAt(0, enemy);
    EXPECT_EQ(ui->getScore(0), 1);
    EXPECT_EQ(game->vBoatList[1].size(), 6u);
    EXPECT_TRUE(game->vPerfect);
    // Side 0 sinks one of its own: the point goes to side 1, and the achievement is gone.
    landAt(0, boatAt(0, 0));
    EXPECT_EQ(ui->getScore(1), 1);
    EXPECT_EQ(game->vBoatList[0].size(), 6u);
    EXPECT_FALSE(game->vPerfect);
    // A sunk boat shows its wreck at the bottom of the layer and is not sunk again.
    const auto& wreck = game->vAllBoats.front();
    EXPECT_EQ(game->vSFG->childIndex(wreck.get()), 0);
    landAt(1, enemy);
    EXPECT_EQ(ui->getScore(0), 1);
    // Open water and an island sink nothing; so does an island beside a boat.
    landAt(1, {305, 480});
    landAt(1, {520, 480});
    EXPECT_EQ(ui->getScore(0) + ui->getScore(1), 2);
    // The splash and explosion clips free themselves once they have played.
    EXPECT_GT(game->vGame->numChildren(), layer);
    frame(120);
    EXPECT_EQ(game->vGame->numChildren(), layer);
}

TEST_F(Game222Test, AnIslandLandingKnocksOutACatapultThatShrinksToNothingAndThenTakesNoHit)
{
    makeGame();
    start();
    const spriteOBJ& top = *game->vSide[1].vSPuppet;
    // Side 0 hits side 1's catapult: knocked out, at scale 0, no point.
    hooks().onEventDown(MyTouch(top.vX, top.vY - 30, 4));
    landAt(0, {top.vX, top.vY});
    EXPECT_FALSE(top.vActive);
    EXPECT_DOUBLE_EQ(top.scaleX(), 0);
    EXPECT_FALSE(game->vSide[1].vTouchID) << "the hold is gone";
    EXPECT_EQ(ui->getScore(0) + ui->getScore(1), 0);
    // At scale 0 its box is empty: a second rock on the same island point is no hit, and so
    // no new knock-out time.
    const int64_t knocked = top.vKillTimer;
    frame(10);
    game->vSide[1].vSPuppet->setScale(0);
    landAt(0, {top.vX, top.vY});
    EXPECT_EQ(top.vKillTimer, knocked);
    // It grows back over three seconds of play and is active again.
    frame(int(3000 / 17) + 2);
    EXPECT_TRUE(top.vActive);
    EXPECT_DOUBLE_EQ(top.scaleX(), 1);
    // A rock of one's own on one's own island knocks out one's own catapult.
    const spriteOBJ& own = *game->vSide[0].vSPuppet;
    landAt(0, {own.vX, own.vY});
    EXPECT_FALSE(own.vActive);
}

TEST_F(Game222Test, PressesTakeTheCatapultWithinReachAndThrowWithTheirOwnPull)
{
    makeGame();
    start();
    const Vec2 rest{game->vSide[0].vSPuppet->vX, game->vSide[0].vSPuppet->vY};
    hooks().onEventDown(MyTouch(rest.x + 256, rest.y, 1));
    EXPECT_FALSE(game->vSide[0].vTouchID);
    hooks().onEventDown(MyTouch(rest.x, 480, 1));
    EXPECT_FALSE(game->vSide[0].vTouchID) << "the middle line is nobody's";
    // A pull anywhere turns the catapult round; a release at 32 throws nothing.
    hooks().onEventDown(MyTouch(rest.x, rest.y + 10, 1));
    hooks().onEventMove(MyTouch(rest.x, rest.y - 32, 1));
    frame();
    hooks().onEventUp(MyTouch(rest.x, rest.y - 32, 1));
    EXPECT_FALSE(game->vSide[0].vSRock->vLaunched);
    // A press and release between two frames throws with that press's pull, not the last one.
    game->vSide[0].vSPuppet->vDist = 300;
    hooks().onEventDown(MyTouch(rest.x, rest.y + 20, 2));
    hooks().onEventUp(MyTouch(rest.x, rest.y + 20, 2));
    EXPECT_FALSE(game->vSide[0].vSRock->vLaunched);
    hooks().onEventDown(MyTouch(rest.x, rest.y + 150, 3));
    hooks().onEventUp(MyTouch(rest.x, rest.y + 150, 3));
    ASSERT_TRUE(game->vSide[0].vSRock->vLaunched);
    EXPECT_NEAR(game->vSide[0].vSRock->vSpeedX, spriteOBJ::launchSpeed(game->vSide[0].vSRock->vRock, 150) * std::cos(kPi / 4), 1e-9);
    // A press held through a pause is let go of.
    hooks().onEventDown(MyTouch(305, 240, 6));
    ASSERT_TRUE(game->vSide[1].vTouchID);
    game->pauseGame();
    game->resumeGame();
    EXPECT_FALSE(game->vSide[1].vTouchID);
}

TEST_F(Game222Test, TheComputerStartsAfterItsFirstWaitAimsAtTheFleetAndStopsWhenItIsGone)
{
    for (int level = 1; level <= 3; ++level) {
        kit::Toolz::setSeed(3);
        makeGame(level);
        EXPECT_GE(game->vIAWaitTimer, 200) << level;
        EXPECT_LE(game->vIAWaitTimer, 400) << level;
    }
    kit::Toolz::setSeed(3);
    makeGame(3);
    start();
    frame(30 * 60);
    EXPECT_GE(ui->getScore(1), 2) << "level 3 sinks boats of an idle fleet";
    EXPECT_EQ(ui->getScore(0), 0);
    // With side 0's fleet sunk it throws nothing, but keeps its schedule.
    makeGame(3);
    start();
    game->vBoatList[0].clear();
    frame(8 * 60);
    EXPECT_FALSE(game->vSide[1].vSRock->vLaunched);
    EXPECT_FALSE(game->vSide[1].vTouchID);
    EXPECT_GT(game->vIAWaitTimer, 2000);
}

TEST_F(Game222Test, TheTargetsStaySevenAndTheHandicapMakesTheWeakersRocksBigger)
{
    struct Case {
        int h0, h1, entry, size0, size1;
    };
    for (const Case& c : {Case{2, 0, 3, 4, 3}, Case{0, 1, 1, 1, 2}, Case{0, 0, 2, 2, 2}}) {
        link->h0 = c.h0;
        link->h1 = c.h1;
        makeGame();
        EXPECT_EQ(ui->getScoreMax(0), 7);
        EXPECT_EQ(ui->getScoreMax(1), 7);
        game->vSizes.vRockSizeList = {c.entry};
        EXPECT_EQ(game->rockSize(0), c.size0);
        EXPECT_EQ(game->rockSize(1), c.size1);
    }
}

TEST_F(Game222Test, TheHashFollowsEveryHiddenField)
{
    makeGame();
    start();
    auto& g = *game;
    expectEachFlipMovesTheHash(g, {
        {"size list", [&] { g.vSizes.vRockSizeList.push_back(2); }},
        {"position in it", [&] { ++g.vSide[0].vRockSize; }},
        {"perfect", [&] { g.vPerfect = false; }},
        {"computer's next moment", [&] { ++g.vIAWaitTimer; }},
        {"holder", [&] { g.vSide[1].vTouchID = 3; }},
        {"pull target", [&] { g.vSide[1].vTarget.x += 1; }},
        {"aim", [&] { g.vSide[0].vSPuppet->vAngle += 1; }},
        {"knock-out time", [&] { g.vSide[1].vSPuppet->vKillTimer += 1; }},
        {"rock height", [&] { g.vSide[0].vSRock->vRockY -= 1; }},
        {"a boat point's speed", [&] { g.vVerletManager.vPoints[5].oldX += 1; }},
        {"a fleet", [&] { g.vBoatList[1].pop_back(); }},
    });
}

} // namespace
} // namespace vyra::test
