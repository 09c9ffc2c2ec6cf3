// The asteroid duel's rules: which tap fires which cannon, reloads, salvos and upgrades, shots
// and their pushes, contacts between rocks, the planet hit that ends the game (and only the
// first one), the computer's targets; and the art that must agree with them. The game runs on
// the real runtime with its real art, under a bare interface and a mode link that answers the
// handicaps.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>

#include "Games/Game106/Game106.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game106::Asteroid;
using game106::Game106;
using game106::Player;

constexpr double W = Game106::kWidth;
constexpr double H = Game106::kHeight;
constexpr double kStep = 1.0 / 60;

class Game106Test : public GameFixture<Handicaps, Game106> {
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
    Asteroid& rock(size_t i) { return *game->vAsteroids[i]; }
    Player& player(int side) { return *game->vPlayers[size_t(side)]; }
    void tap(double x, double y) { hooks().onEventDown(MyTouch(x, y, 1)); }
    void frame(double dt = kStep) { hooks().onFrame(dt); }
    /// The rocks parked far apart in the middle row, at rest.
    void parkRocks()
    {
        const double xs[] = {80, 305, 530};
        for (size_t i = 0; i < 3; ++i) {
            rock(i).vPos = {xs[i], H / 2};
            rock(i).vSpeed = {};
        }
    }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game106Test, TheArtAgreesWithTheRules)
{
    Library& library = runtime->library();
    // Every rock, in both looks and in its Halloween dress, is a disc 200 across on its origin.
    for (const char* name : {"G106_Asteroid", "G106_Asteroid2"}) {
        auto clip = library.create(name);
        ASSERT_TRUE(clip) << name;
        ASSERT_EQ(clip->totalFrames(), 2) << name;
        for (int frame = 1; frame <= 2; ++frame) {
            clip->gotoAndStop(frame);
            const Rect box = clip->getBounds(clip.get());
            SCOPED_TRACE(std::string(name) + " frame " + std::to_string(frame));
            EXPECT_NEAR(box.left(), -Asteroid::kArtWidth / 2, 1.5);
            EXPECT_NEAR(box.right(), Asteroid::kArtWidth / 2, 1.5);
            EXPECT_NEAR(box.top(), -Asteroid::kArtWidth / 2, 1.5);
            EXPECT_NEAR(box.bottom(), Asteroid::kArtWidth / 2, 1.5);
        }
    }

    // The planets' edges are the curve the cannons ride on: just inside it is planet, just
    // outside it is sky, all along the field.
    makeGame();
    auto bg = library.create("G106_BG");
    ASSERT_TRUE(bg);
    stage().addChild(bg);
    auto planet0 = bg->child("mcPlanet0");
    auto planet1 = bg->child("mcPlanet1");
    ASSERT_TRUE(planet0 && planet1);
    for (double x = 5; x < W; x += 50) {
        SCOPED_TRACE("x = " + std::to_string(x));
        const double y0 = player(0).getY(x);
        const double y1 = player(1).getY(x);
        EXPECT_NEAR(y1, H - player(0).getY(W - x), 1e-9);
        EXPECT_TRUE(planet0->hitTestPoint(x, y0 + 6, true));
        EXPECT_FALSE(planet0->hitTestPoint(x, y0 - 6, true));
        EXPECT_TRUE(planet1->hitTestPoint(x, y1 - 6, true));
        EXPECT_FALSE(planet1->hitTestPoint(x, y1 + 6, true));
    }
    bg->removeFromParent();

    // One star for every child of the star layout, where the child stands and at its size.
    auto layout = library.create("G106_BGStars");
    ASSERT_TRUE(layout);
    const auto children = layout->children();
    ASSERT_GE(children.size(), 20u);
    ASSERT_EQ(game->vStars.size(), children.size());
    for (size_t i = 0; i < children.size(); ++i) {
        EXPECT_DOUBLE_EQ(game->vStars[i].graf->x(), children[i]->x());
        EXPECT_DOUBLE_EQ(game->vStars[i].graf->y(), children[i]->y());
        EXPECT_DOUBLE_EQ(game->vStars[i].graf->scaleX(), children[i]->scaleX());
        EXPECT_GT(children[i]->y(), 0.1 * H);
        EXPECT_LT(children[i]->y(), 0.9 * H);
    }
}

TEST_F(Game106Test, TheRowOfRocksFillsTheFieldWithItsMargins)
{
    for (int play = 0; play < 20; ++play) {
        makeGame();
        ASSERT_EQ(game->vAsteroids.size(), 3u);
        double left = 0;
        for (size_t i = 0; i < 3; ++i) {
            const Asteroid& a = rock(i);
            EXPECT_DOUBLE_EQ(a.vPos.y, H / 2);
            EXPECT_GE(a.vRadius, 0.08 * W - 1e-9);
            if (i < 2) {
                EXPECT_LT(a.vRadius, 0.15 * W);
            }
            EXPECT_NEAR(a.vPos.x - a.vRadius - left, 0.07 * W, 1e-9) << "the gap before rock " << i;
            left = a.vPos.x + a.vRadius;
        }
        // The third rock fills the rest but for a right margin of 0.07 W, unless its least
        // radius pushes it closer to the wall.
        if (rock(2).vRadius > 0.08 * W + 1e-9) {
            EXPECT_NEAR(W - left, 0.07 * W, 1e-9);
        }
    }
}

TEST_F(Game106Test, TapsFireTheCannonOfTheirBandOnlyWhenReloaded)
{
    makeGame();
    start();
    parkRocks();
    tap(200, 0.5 * H); // the middle band
    EXPECT_TRUE(game->vShoots.empty());
    EXPECT_DOUBLE_EQ(player(0).vShootPercent, 1);

    tap(200, 0.56 * H);
    ASSERT_EQ(game->vShoots.size(), 1u);
    EXPECT_EQ(game->vShoots[0]->vDir, -1);
    EXPECT_DOUBLE_EQ(player(0).cannon().x, 200);
    EXPECT_DOUBLE_EQ(player(0).cannon().y, player(0).getY(200));
    EXPECT_DOUBLE_EQ(player(0).getY(W / 2), H - 96);
    EXPECT_NEAR(player(0).getY(0), H - 57.6, 1e-9);

    // While reloading a tap neither moves the cannon nor fires.
    tap(400, 0.9 * H);
    EXPECT_EQ(game->vShoots.size(), 1u);
    EXPECT_DOUBLE_EQ(player(0).cannon().x, 200);

    tap(400, 0.44 * H);
    ASSERT_EQ(game->vShoots.size(), 2u);
    EXPECT_EQ(game->vShoots[1]->vDir, 1);
    EXPECT_DOUBLE_EQ(player(1).cannon().y, player(1).getY(400));
    EXPECT_NEAR(player(1).getY(400), H - player(0).getY(W - 400), 1e-9);
}

TEST_F(Game106Test, TheReloadIsShorterWithAHandicap)
{
    const struct {
        int handicap;
        double seconds;
    } cases[] = {{0, 0.5}, {1, 0.5 / 1.2}, {2, 0.5 / 1.4}};
    for (const auto& c : cases) {
        link->h0 = c.handicap;
        makeGame();
        start();
        EXPECT_DOUBLE_EQ(player(0).vCoefHandicap, 1 + 0.2 * c.handicap);
        EXPECT_EQ(ui->getScoreMax(0), 1);
        player(0).onShoot(305);
        player(0).onFrame(c.seconds - 0.001);
        EXPECT_FALSE(player(0).canShoot()) << "handicap " << c.handicap;
        player(0).onFrame(0.002);
        EXPECT_TRUE(player(0).canShoot()) << "handicap " << c.handicap;
    }
}

TEST_F(Game106Test, SalvosGrowByOneShotPerFiveSecondsOfFullReloadUpToSix)
{
    makeGame();
    start();
    Player& p = player(0);
    for (int expected = 2; expected <= 6; ++expected) {
        int frames = 0;
        while (p.vUpgrade < expected && frames < 400) {
            p.onFrame(kStep);
            ++frames;
        }
        EXPECT_EQ(p.vUpgrade, expected);
        EXPECT_NEAR(frames, 300, 1) << "5 s of full reload for shot " << expected;
    }
    EXPECT_TRUE(p.vUpgradeComplete);
    for (int i = 0; i < 600; ++i) p.onFrame(kStep);
    EXPECT_EQ(p.vUpgrade, 6) << "six shots, never seven";
    EXPECT_DOUBLE_EQ(p.vUpgradePercent, 0);

    // The six shots leave 0.1 s apart, each from where the cannon is when it fires.
    parkRocks();
    for (auto& r : game->vAsteroids) r->vPos.x = -1000; // out of every shot's way
    tap(100, 900);
    EXPECT_EQ(game->vShoots.size(), 1u);
    seconds(0.25);
    EXPECT_EQ(game->vShoots.size(), 3u);
    seconds(0.3);
    ASSERT_EQ(game->vShoots.size(), 6u);
    for (auto& s : game->vShoots) EXPECT_DOUBLE_EQ(s->vPos.x, 100);
}

TEST_F(Game106Test, AShotPushesTheFirstRockItEntersAwayFromItsCentre)
{
    makeGame();
    start();
    parkRocks();
    Asteroid& a = rock(1);
    const double r = a.vRadius;
    // A shot just inside the lower left rim drives the rock up and to the right, and spins it.
    game->addShoot(0, a.vPos.x - 0.3 * r, a.vPos.y + 0.9 * r, -1);
    frame();
    EXPECT_TRUE(game->vShoots.empty());
    EXPECT_LT(a.vSpeed.y, 0);
    EXPECT_GT(a.vSpeed.x, 0);
    // The push, from where the shot stood after its move to the centre: 1.8 x 6300 x v / r^2.
    const double push = std::hypot(0.3 * r, 0.9 * r - 500 * kStep);
    EXPECT_NEAR(std::hypot(a.vSpeed.x, a.vSpeed.y), 1.8 * 6300 * push / (r * r) * (1 - 0.4 * kStep), 1e-6);
    EXPECT_NE(a.vTorque, 0);
    const double spin = a.vTorque;
    for (int i = 0; i < 60; ++i) frame();
    EXPECT_DOUBLE_EQ(a.vTorque, spin) << "the spin never decays";

    // A shot that meets no rock goes to its range and vanishes there.
    game->addShoot(1, -500, 0.7 * H, 1);
    while (!game->vShoots.empty() && game->vShoots[0]->vPos.y < 0.8 * H) frame();
    EXPECT_TRUE(game->vShoots.empty());
}

TEST_F(Game106Test, RocksOnOnePointPushNothingAndOverlappingOnesPartStraightAway)
{
    makeGame();
    start();
    parkRocks();
    rock(1).vPos = rock(0).vPos;
    game->checkContact(rock(0), rock(1));
    EXPECT_DOUBLE_EQ(rock(0).vForce.x, 0);
    EXPECT_DOUBLE_EQ(rock(0).vForce.y, 0);
    EXPECT_TRUE(std::isfinite(rock(1).vForce.x) && std::isfinite(rock(1).vForce.y));

    parkRocks();
    rock(0).vForce = rock(1).vForce = {};
    rock(1).vPos = {rock(0).vPos.x + rock(0).vRadius + rock(1).vRadius - 10, rock(0).vPos.y};
    game->checkContact(rock(0), rock(1));
    EXPECT_LT(rock(0).vForce.x, 0);
    EXPECT_GT(rock(1).vForce.x, 0);
    EXPECT_DOUBLE_EQ(rock(0).vForce.y, 0);
    EXPECT_NEAR(rock(1).vForce.x / rock(1).vMass, 12600 * 10 / (rock(1).vRadius * rock(1).vRadius), 1e-6);
}

TEST_F(Game106Test, OnlyTheFirstPlanetHitScoresEvenInOneStepOrAcrossAPause)
{
    // Rock 0 reaches the top planet in the very step in which rock 2 reaches the bottom one:
    // the first in list order counts, half a second later.
    makeGame();
    start();
    parkRocks();
    rock(0).vPos.y = 0.05 * H + rock(0).vRadius - 1;
    rock(2).vPos.y = 0.95 * H - rock(2).vRadius + 1;
    ticks();
    ASSERT_EQ(game->vHitWinner, 0);
    seconds(0.4);
    EXPECT_EQ(ui->getScore(0), 0) << "the point comes half a second after the hit";
    seconds(0.2);
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(ui->getScore(0), 1);
    EXPECT_EQ(ui->getScore(1), 0);
    ASSERT_TRUE(game->endResult());
    EXPECT_EQ(game->endResult()->winner, 0);

    // A pause taken right after the hit, and a second rock in the other planet while paused.
    makeGame();
    start();
    parkRocks();
    rock(1).vPos.y = 0.95 * H - rock(1).vRadius + 1;
    ticks();
    ASSERT_EQ(game->vHitWinner, 1);
    game->pauseGame();
    seconds(1);
    rock(0).vPos.y = 0.05 * H + rock(0).vRadius - 1;
    game->resumeGame();
    seconds(0.6);
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(ui->getScore(0), 0);
    EXPECT_EQ(ui->getScore(1), 1);

    // A hit in the last half second still counts when the timer runs out before its point.
    makeGame();
    start();
    parkRocks();
    rock(0).vPos.y = 0.05 * H + rock(0).vRadius - 1;
    seconds(59.8);
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(ui->getScore(0), 1);
    EXPECT_EQ(game->endResult()->winner, 0);
}

TEST_F(Game106Test, TheComputerFiresAtTheHighestThreatAndHoldsOtherwise)
{
    for (int level = 1; level <= 3; ++level) {
        makeGame(level);
        start();
        kit::Toolz::setSeed(5);
        parkRocks();
        for (int i = 0; i < 120; ++i) ticks();
        EXPECT_TRUE(game->vShoots.empty()) << "no threat, no upgrade salvo due: level " << level;

        // Rock 2 comes up above 0.35 H, rock 0 a little less high: the computer aims at rock 2.
        rock(0).vPos.y = 300;
        rock(2).vPos.y = 200;
        player(1).vUpgradePercent = 0.5;
        for (int i = 0; i < 120 && game->vShoots.empty(); ++i) {
            rock(0).vPos.y = 300;
            rock(2).vPos.y = 200;
            rock(0).vSpeed = rock(2).vSpeed = {};
            ticks();
        }
        ASSERT_FALSE(game->vShoots.empty()) << "level " << level;
        // The aim leads the rock by 0.3 s of its drift, within the level's spread and error.
        const double aimed = player(1).cannon().x;
        const double spread = (level == 1 ? 0.05 * W : level == 2 ? 0.025 * W : 0) + 22.5 * (4 - level) + 1e-6;
        const double lead = std::clamp(rock(2).vPos.x + 0.3 * rock(2).vSpeed.x, 0.1 * W, 0.9 * W);
        EXPECT_NEAR(aimed, lead, spread) << "level " << level;
    }
}

TEST_F(Game106Test, TheGamesOwnStateChangesTheHash)
{
    makeGame();
    start();
    auto& rock = *game->vAsteroids[1];
    auto& cannon = *game->vPlayers[0];
    expectEachFlipMovesTheHash(*game, {
        {"a rock's place", [&] { rock.vPos.x += 1; }},
        {"a rock's height", [&] { rock.vPos.y += 1; }},
        {"a rock's drift", [&] { rock.vSpeed.x += 1; }},
        {"a rock's fall", [&] { rock.vSpeed.y += 1; }},
        {"a rock's spin", [&] { rock.vTorque += 1; }},
        {"a cannon's reload", [&] { cannon.vShootPercent += 0.1; }},
        {"a cannon's salvo", [&] { cannon.vUpgrade += 1; }},
        {"a salvo's growth", [&] { cannon.vUpgradePercent += 0.1; }},
        {"a cannon's place", [&] { cannon.vCannon.x += 1; }},
        {"a planet hit", [&] { game->vHitWinner = 1; }},
        {"the hit's point given", [&] { game->vPointGiven = !game->vPointGiven; }},
        {"the computer's salvo count", [&] { game->iaUpgradeShoot += 1; }},
    });
}

} // namespace
} // namespace vyra::test
