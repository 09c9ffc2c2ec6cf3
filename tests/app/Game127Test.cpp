// Duck family: the art against the game's geometry (mother ducks of radius 45, ducklings of 45
// across, rocks of radius 37.5 in four frames, all facing +x, the hit and pop ranges); the
// set-up; the wave's push and a duck's glide; the damping of the handicap; contacts with the
// other duck, the banks and the rocks; captures and the trail; the computer's aim and pace.
// The game runs on the real runtime with its real art, under a bare interface.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <set>

#include "Games/Game127/Game127.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game127::Game127;
using game127::MiniDuck;
using game127::Player;
using game127::Wall;

class Game127Test : public GameFixture<Handicaps, Game127> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vPlayers[1]); });
        ASSERT_TRUE(game->vPlayers[0]) << "the art was never converted";
    }
    Player& duck(int side) { return *game->vPlayers[size_t(side)]; }
    /// Puts a duck somewhere at rest, with a fresh track.
    void place(int side, Vec2 at)
    {
        duck(side).resetSpeed();
        duck(side).vPath.clear();
        duck(side).setPos(at.x, at.y);
    }
    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game127Test, TheArtMatchesTheGeometryAndFacesPlusX)
{
    Library& lib = runtime->library();
    for (const char* name : {"G127_DuckPuppet0", "G127_DuckPuppet1"}) {
        SCOPED_TRACE(name);
        auto mother = lib.create(name);
        ASSERT_TRUE(mother);
        const int hit = mother->frameOfLabel("hit");
        const int end = mother->frameOfLabel("hit_end");
        EXPECT_GT(hit, 2) << "frames 1 and 2 are the ducks at rest";
        EXPECT_GT(end, hit);
        EXPECT_EQ(mother->totalFrames(), end);
        auto body = mother->child("mcDuck.mcBody");
        auto head = mother->child("mcDuck.mcHead");
        ASSERT_TRUE(body && head && mother->child("mcDuck.mcPuppet"));
        // The body is the collision disc: radius 45 to the outline's edge, about the origin.
        const Rect b = body->getBounds(mother.get());
        EXPECT_NEAR(b.w, 2 * Player::kRadius, 1.5);
        EXPECT_NEAR(b.h, 2 * Player::kRadius, 1.5);
        EXPECT_NEAR(b.x + b.w / 2, 0, 1);
        EXPECT_NEAR(b.y + b.h / 2, 0, 1);
        // The head and beak lie ahead along +x.
        const Rect h = head->getBounds(mother.get());
        EXPECT_GT(h.x, 20);
        EXPECT_NEAR(h.y + h.h / 2, 0, 1);
    }
    auto duckling = lib.create("G127_Duck");
    ASSERT_TRUE(duckling);
    EXPECT_EQ(duckling->totalFrames(), 2);
    for (int frame = 1; frame <= 2; ++frame) {
        duckling->gotoAndStop(frame);
        const Rect d = duckling->getBounds(duckling.get());
        EXPECT_NEAR(d.right(), MiniDuck::kHalfSize, 1.5) << "the beak at +x, frame " << frame;
        EXPECT_NEAR(d.left(), -MiniDuck::kHalfSize, 1.5) << frame;
        EXPECT_LE(d.h, 2 * MiniDuck::kHalfSize) << frame;
    }
    auto rock = lib.create("G127_Rock");
    ASSERT_TRUE(rock);
    EXPECT_EQ(rock->totalFrames(), 4);
    for (int frame = 1; frame <= 4; ++frame) {
        rock->gotoAndStop(frame);
        const Rect r = rock->getBounds(rock.get());
        EXPECT_NEAR(r.w, 2 * Wall::kRadius, 1.5) << frame;
        EXPECT_NEAR(r.h, 2 * Wall::kRadius, 1.5) << frame;
        EXPECT_NEAR(r.x + r.w / 2, 0, 1) << frame;
    }
    auto wave = lib.create("G127_Wave");
    ASSERT_TRUE(wave);
    EXPECT_EQ(wave->frameOfLabel("pop"), 1);
    EXPECT_EQ(wave->frameOfLabel("pop_end"), wave->totalFrames());
    auto bg = lib.create("G127_BG");
    ASSERT_TRUE(bg);
    const Rect field = bg->getBounds(bg.get());
    EXPECT_LE(field.x, 0);
    EXPECT_LE(field.y, 0);
    EXPECT_GE(field.right(), Game127::kWidth);
    EXPECT_GE(field.bottom(), Game127::kHeight);
    EXPECT_TRUE(lib.create("G127_Icon"));
}

TEST_F(Game127Test, SetUpPlacesRocksDucklingsAndMothersAndTheHandicapLeavesTheTargets)
{
    link->h1 = 2;
    makeGame();
    EXPECT_EQ(ui->vTimeMax, 60000);
    EXPECT_EQ(ui->getScoreMax(0), 4);
    EXPECT_EQ(ui->getScoreMax(1), 4);
    // The weaker player's handicap slows the stronger player's duck.
    EXPECT_DOUBLE_EQ(duck(0).vTuning.damp, 0.75);
    EXPECT_DOUBLE_EQ(duck(1).vTuning.damp, 0.15);

    ASSERT_EQ(game->vWalls.size(), 4u);
    EXPECT_EQ(std::set<int>(game->vRockShown.begin(), game->vRockShown.end()), (std::set<int>{1, 2, 3, 4}));
    ASSERT_EQ(game->vMiniDucks.size(), 8u);
    for (size_t i = 0; i < 8; ++i) {
        const MiniDuck& m = game->vMiniDucks[i];
        const Vec2 rock = Game127::kRocks[i / 2];
        EXPECT_EQ(m.side, int(i % 2));
        EXPECT_EQ(m.centre, rock);
        // Side 0 up and to the left of its rock, side 1 down and to the right.
        const double s = m.side == 0 ? -1 : 1;
        EXPECT_NEAR(m.pos.x, rock.x + s * 70 / std::sqrt(2.0), 1e-9);
        EXPECT_NEAR(m.pos.y, rock.y + s * 70 / std::sqrt(2.0), 1e-9);
        EXPECT_FALSE(m.following);
    }
    EXPECT_EQ(duck(0).vPos, (Vec2{305, 864}));
    EXPECT_EQ(duck(1).vPos, (Vec2{305, 96}));
    EXPECT_DOUBLE_EQ(duck(0).vGraf->rotation(), -90);
    EXPECT_DOUBLE_EQ(duck(1).vGraf->rotation(), 90);
    EXPECT_EQ(duck(0).vPath.size(), 1u);
}

TEST_F(Game127Test, AWavePushesEveryDuckInReachAwayFromItAndTheDuckGlidesToAStop)
{
    makeGame();
    struct Case {
        Vec2 duck0, duck1, touch;
        double speed0, speed1;
    };
    const double k = Player::kForce / Player::kMass;
    for (const Case& c : {Case{{305, 500}, {305, 96}, {305, 400}, 100 * k, 0},  // 100 units below the touch
                          Case{{250, 480}, {360, 480}, {305, 480}, 145 * k, 145 * k}, // both in reach
                          Case{{305, 800}, {305, 96}, {305, 480}, 0, 0},        // too far from both
                          Case{{305, 500}, {305, 96}, {305, 500}, 0, 0}}) {      // on the centre
        place(0, c.duck0);
        place(1, c.duck1);
        const size_t waves = game->layerWave->numChildren();
        game->addWave(c.touch);
        EXPECT_EQ(game->layerWave->numChildren(), waves + 1) << "a wave shows wherever it is";
        duck(0).update(1.0 / 60);
        duck(1).update(1.0 / 60);
        EXPECT_NEAR(duck(0).vSpeed.length(), c.speed0 * (1 - 0.15 / 60), 1e-6);
        EXPECT_NEAR(duck(1).vSpeed.length(), c.speed1 * (1 - 0.15 / 60), 1e-6);
        const Vec2 away = c.duck0 - c.touch;
        if (c.speed0 > 0) {
            EXPECT_GT(duck(0).vSpeed.x * away.x + duck(0).vSpeed.y * away.y, 0) << "away from the touch";
        }
    }
    // From rest, a wave 100 units away: about 42 units a second, a glide of about 215 units.
    place(0, {305, 300});
    game->addWave({305, 200});
    int frames = 0;
    do duck(0).update(1.0 / 60);
    while (duck(0).vSpeed.length() > 0 && ++frames < 6000);
    EXPECT_NEAR(duck(0).vPos.y - 300, 215, 5);
    EXPECT_LT(frames, 60 * 12);
}

TEST_F(Game127Test, ContactsPushAwayFromTheOtherDuckTheBanksAndTheRocks)
{
    makeGame();
    // Ducks 40 units apart: 50 units deep, both pushed apart and both bumped.
    place(0, {305, 520});
    place(1, {305, 480});
    hooks().onFrame(0);
    EXPECT_NEAR(duck(0).vSpeed.y, 50 * Player::kForce / Player::kMass, 1e-9);
    EXPECT_NEAR(duck(1).vSpeed.y, -50 * Player::kForce / Player::kMass, 1e-9);
    EXPECT_FALSE(duck(0).vCanHit);
    EXPECT_FALSE(duck(1).vCanHit);
    // Two ducks on one point push nothing.
    makeGame();
    place(0, {305, 480});
    place(1, {305, 480});
    hooks().onFrame(0);
    EXPECT_EQ(duck(0).vSpeed, (Vec2{}));
    // A bank: 25 units over the left edge pushes 190 x 25 to the right.
    place(0, {20, 480});
    hooks().onFrame(0);
    EXPECT_NEAR(duck(0).vSpeed.x, 25 * Player::kForce / Player::kMass, 1e-9);
    EXPECT_NEAR(duck(0).vSpeed.y, 0, 1e-9);
    // A rock: 10 units deep is no bump; 30 deep pushes 190 x 30 out and bumps.
    makeGame();
    const Vec2 rock = Game127::kRocks[0];
    place(0, {rock.x + 72.5, rock.y});
    hooks().onFrame(0);
    EXPECT_TRUE(duck(0).vCanHit);
    place(0, {rock.x + 52.5, rock.y});
    hooks().onFrame(0);
    EXPECT_NEAR(duck(0).vSpeed.x, 30 * Player::kForce / Player::kMass, 1e-9);
    EXPECT_FALSE(duck(0).vCanHit);
}

TEST_F(Game127Test, ADuckCollectsOnlyItsOwnDucklingsOneAFrameAndTheyLineUpBehindIt)
{
    makeGame();
    auto& ducks = game->vMiniDucks;
    // Side 1's duckling of the first rock lies where side 0's duck passes: never collected.
    place(0, ducks[1].pos);
    hooks().onFrame(0);
    EXPECT_EQ(ui->getScore(0), 0);
    EXPECT_FALSE(ducks[1].following);
    // Two of side 0's ducklings within reach: the first of the list now, the other next frame.
    ducks[2].centre = ducks[0].centre;
    ducks[2].angle = ducks[0].angle;
    hooks().onFrame(0);
    place(0, ducks[0].pos);
    hooks().onFrame(0);
    EXPECT_EQ(ui->getScore(0), 1);
    EXPECT_TRUE(ducks[0].following);
    EXPECT_EQ(ducks[0].trail, 0);
    EXPECT_FALSE(ducks[2].following);
    hooks().onFrame(0);
    EXPECT_EQ(ui->getScore(0), 2);
    EXPECT_EQ(ducks[2].trail, 1);
    EXPECT_EQ(duck(0).vFollower, 2);
    // Collected ducklings swim above the circling ones, beneath both mothers.
    const auto& layer = *game->layerDuck;
    const size_t n = layer.numChildren();
    EXPECT_EQ(layer.childAt(n - 1).get(), duck(1).vGraf.get());
    EXPECT_EQ(layer.childAt(n - 3).get(), ducks[2].graf.get());

    // The trail: a straight track 1 unit a step; the followers 120, 195, 270 and 345 behind.
    place(0, {100, 700});
    for (int x = 101; x <= 299; ++x) duck(0).setPos(x, 700);
    EXPECT_EQ(duck(0).vPath.size(), Player::kPathMax);
    EXPECT_DOUBLE_EQ(duck(0).getFollowPos(0).x, 299 - 120 + 1);
    EXPECT_DOUBLE_EQ(duck(0).getFollowPos(1).x, 299 - 195 + 1);
    EXPECT_DOUBLE_EQ(duck(0).getFollowPos(3).x, 100) << "a track used up gives its oldest point";
}

TEST_F(Game127Test, TheFourthDucklingEndsTheGameForItsSide)
{
    makeGame();
    game->startGame();
    ticks();
    ui->setScore(3, 0);
    place(0, game->vMiniDucks[0].pos);
    ticks(2);
    EXPECT_TRUE(game->isGameOver());
    ASSERT_TRUE(game->endResult());
    EXPECT_EQ(game->endResult()->winner, 0);
    EXPECT_EQ(game->endResult()->score0, 4);
}

TEST_F(Game127Test, BothFourthDucklingsInTheSameFrameAreADraw)
{
    makeGame();
    game->startGame();
    ticks();
    ui->setScore(3, 3);
    // Side 0's duckling of the first rock, side 1's of the second.
    ASSERT_EQ(game->vMiniDucks[0].side, 0);
    ASSERT_EQ(game->vMiniDucks[3].side, 1);
    place(0, game->vMiniDucks[0].pos);
    place(1, game->vMiniDucks[3].pos);
    ticks(2);
    EXPECT_TRUE(game->isGameOver());
    ASSERT_TRUE(game->endResult());
    EXPECT_EQ(game->endResult()->score0, 4);
    EXPECT_EQ(game->endResult()->score1, 4);
    EXPECT_EQ(game->endResult()->winner, -1);
}

TEST_F(Game127Test, TheReplayHashFollowsEachHiddenFieldOfTheRules)
{
    makeGame();
    game->startGame();
    ticks();
    auto& g = *game;
    expectEachFlipMovesTheHash(g, {
        {"speed", [&] { g.vPlayers[1]->vSpeed.x += 1; }},
        {"follower", [&] { g.vPlayers[0]->vFollower += 1; }},
        {"track", [&] { g.vPlayers[0]->vPath.push_back({}); }},
        {"can hit", [&] { g.vPlayers[1]->vCanHit = !g.vPlayers[1]->vCanHit; }},
        {"duckling's angle", [&] { g.vMiniDucks[2].angle += 0.5; }},
        {"duckling following", [&] { g.vMiniDucks[2].following = !g.vMiniDucks[2].following; }},
        {"duckling's place in the trail", [&] { g.vMiniDucks[2].trail += 1; }},
        {"rock shown", [&] { g.vRockShown[0] += 1; }},
        {"computer's mode", [&] { g.vIAMode += 1; }},
        {"waves", [&] { g.vWaves += 1; }},
    });
}

TEST_F(Game127Test, TheComputerTapsBehindItsDuckTowardItsNearestDucklingAndCollectsThem)
{
    for (int level : {1, 3}) {
        SCOPED_TRACE(level);
        kit::Toolz::setSeed(42);
        makeGame(level);
        const MiniDuck* target = game->iaTarget();
        ASSERT_TRUE(target);
        EXPECT_EQ(target->side, 1);
        for (const auto& m : game->vMiniDucks)
            if (m.side == 1) {
                EXPECT_LE((target->pos - duck(1).vPos).length(), (m.pos - duck(1).vPos).length());
            }
        game->startGame();
        ticks();
        // Every wave lies within 3 x (4 - level) units per axis of the point 25 units behind the duck.
        int waves = 0;
        const int seconds = level == 1 ? 20 : 30;
        for (int i = 0; i < seconds * 60 && !game->isGameOver(); ++i) {
            ticks();
            if (game->vWaves != waves) {
                // The tap comes after the frame's motion: the duck and duckling as they are now.
                const Vec2 d = duck(1).vPos;
                const MiniDuck* aim = game->iaTarget();
                const Vec2 ideal = aim ? d + (d - aim->pos).withLength(Game127::kIATapOffset) : d;
                waves = game->vWaves;
                const auto& wave = game->layerWave->childAt(game->layerWave->numChildren() - 1);
                EXPECT_LE(std::abs(wave->x() - ideal.x), 3.0 * (4 - level) + 1);
                EXPECT_LE(std::abs(wave->y() - ideal.y), 3.0 * (4 - level) + 1);
            }
        }
        // Level 1 waits twice 0.5 to 2 s for each tap (20 s watched); level 3 about a second
        // in all, and it gathers its four ducklings within 30 s.
        if (level == 1) {
            EXPECT_GE(waves, 5);
            EXPECT_LE(waves, 11);
        } else {
            EXPECT_GE(waves, 15);
            EXPECT_EQ(ui->getScore(1), 4);
            EXPECT_TRUE(game->isGameOver());
        }
        // The computer's waves push the idle human's duck too, now and then onto one of its
        // own ducklings, but never for more than the computer gathers.
        EXPECT_LT(ui->getScore(0), std::max(1, ui->getScore(1)));
    }
}

} // namespace
} // namespace vyra::test
