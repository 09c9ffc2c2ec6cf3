// Plane duel: the art against the rules' numbers (layouts, buttons, the gun, the hit shape),
// the flight model, the buttons by half, the guns with their protection and twins, the
// handicap, the computer by level, pause, the end, leaving, and the hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Games/Game220/Game220.hpp"
#include "Games/Game220/plane.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Clock.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game220::Game220;
using game220::plane;

/// The mode as the game sees it, with handicaps a test sets and, when asked, pilots that are
/// long white sticks standing on their origin, reaching far out ahead of a plane's nose.
class Pilots : public Handicaps {
public:
    // Read at each call of puppet(), so a test sets it before it builds the game.
    bool withPilots = false;
    // Both arguments are ignored, so both sides get a pilot of the same shape, or none at all.
    std::shared_ptr<MyPuppet> puppet(int, int) const override
    {
        if (!withPilots) return nullptr;
        auto s = std::make_shared<MyPuppet>(0, 0);
        auto pic = std::make_shared<Bitmap>(std::make_shared<BitmapData>(60, 800, true, 0xFFFFFFFF));
        // The picture spans -30 to 30 across and -800 to 0 upward, which puts the middle of its
        // lower edge on the puppet's origin.
        pic->setPosition(-30, -800);
        s->addChild(pic);
        return s;
    }
};

class Game220Test : public GameFixture<Pilots, Game220> {
protected:
    // The twin of side 1 serves as the sign that the game is built. A fatal assertion in a helper
    // returns from the helper alone, so after a failure here the calling test still runs on.
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vTwin[1]); });
        ASSERT_TRUE(game->vTwin[1]) << "the art was never converted";
    }
    void start()
    {
        startPlay();
        ASSERT_TRUE(game->isRunning());
    }
    /// Two people on a field without clouds, so that planes put anywhere fly undisturbed.
    void openSky(int level = 0)
    {
        makeGame(level);
        start();
        // Comes after the start, once the layout's clouds are in the list. A test that wants a
        // cloud assigns a list of its own afterwards.
        game->vPlotList.clear();
    }
    /// Puts side's plane at rest at a point and heading, with its heading kept there.
    void put(int side, Vec2 at, double heading)
    {
        plane& p = game->planeOf(side, false);
        // init also clears the speed left from earlier flight or pushes, so a test can compare the
        // speeds after one step with exact numbers.
        p.init(at.x, at.y, heading, Game220::kPlaneRadius, Game220::kCruise, Game220::kDamp, 610, 960);
        // Both the heading the plane is to reach and the smoothed one are set. With only one of
        // them changed, the plane would start turning toward the other.
        game->vAngle[size_t(side)] = game->vPlaneAngle[size_t(side)] = heading;
        // A twin's place follows from its plane's, so this has to come after init; otherwise the
        // guns would meet a twin at the old spot.
        game->placeTwins();
    }
    void down(Vec2 at, int id) { hooks().onEventDown(MyTouch(at.x, at.y, id)); }
    void up(Vec2 at, int id) { hooks().onEventUp(MyTouch(at.x, at.y, id)); }

    // Set by makeGame and replaced with each new game, so scores are read through it and not
    // through a copy kept from an earlier round.
    std::shared_ptr<InterfaceXXX> ui;
};

// The art ---------------------------------------------------------------------------------------

TEST_F(Game220Test, EveryLayoutIsPointSymmetricKeepsTheLanesClearAndCoversBothButtons)
{
    auto levels = runtime->library().create("G220_levels");
    ASSERT_TRUE(levels);
    ASSERT_GE(levels->totalFrames(), 3);
    // Half the plane's radius plus the cloud's. A cloud whose centre is farther than this from a
    // lane cannot touch a plane that flies straight along it.
    const double clearance = Game220::kPlaneRadius / 2 + Game220::vPlotRadius;
    for (int f = 1; f <= levels->totalFrames(); ++f) {
        // Frames count from 1, and each frame is a layout of its own, so the children are read
        // again after every jump.
        levels->gotoAndStop(f);
        struct Cloud {
            Vec2 at;
            bool invisible;
        };
        std::vector<Cloud> clouds;
        for (const auto& c : levels->children())
            clouds.push_back({{c->x(), c->y()}, c->className() == "G220_plots_invisible"});
        int invisible = 0;
        for (const Cloud& c : clouds) {
            // The mirror is a half turn about the field's centre (305, 480): a cloud at (100, 200)
            // needs one at (510, 760). Visible clouds pair with visible ones and invisible with
            // invisible, so neither player faces a different field.
            const auto mirror = std::find_if(clouds.begin(), clouds.end(), [&](const Cloud& o) {
                return o.invisible == c.invisible && std::abs(o.at.x - (610 - c.at.x)) < 1e-6 &&
                       std::abs(o.at.y - (960 - c.at.y)) < 1e-6;
            });
            EXPECT_NE(mirror, clouds.end()) << "layout " << f << ": no mirror of (" << c.at.x << ", " << c.at.y << ")";
            if (c.invisible) {
                ++invisible;
                EXPECT_TRUE(c.at == Game220::buttonPoint(0) || c.at == Game220::buttonPoint(1)) << "layout " << f;
                // The invisible clouds sit on the buttons and are exempt from the lane check.
                continue;
            }
            for (double lane : {Game220::vStartY, 960 - Game220::vStartY})
                EXPECT_GT(std::abs(c.at.y - lane), clearance) << "layout " << f << " at y " << c.at.y;
        }
        // Together with the mirror check this puts one invisible cloud on each button: two on the
        // same button would leave both without a mirror.
        EXPECT_EQ(invisible, 2) << "layout " << f;
        EXPECT_GE(clouds.size(), 4u) << "layout " << f;
    }
}

TEST_F(Game220Test, ACloudIsDrawnWithinItsBounceRadiusAndHasAHalloweenLook)
{
    makeGame();
    ASSERT_FALSE(game->vBCPlots.empty());
    auto ball = game->vBCPlots.front()->part("mcBall");
    ASSERT_TRUE(ball);
    for (const std::string look : {"default", "halloween"}) {
        ball->gotoAndStop(look);
        // Measured in the cloud's own coordinates, where its centre is the origin, so the box's
        // edges are distances from the centre.
        const Rect box = ball->getBounds(game->vBCPlots.front().get());
        // The outline reaches the bounce radius give or take its ink.
        EXPECT_NEAR(std::max(-box.left(), box.right()), Game220::vPlotRadius, 5) << look;
        // Only an upper limit here: the drawing may be flatter than it is wide, but it must not
        // stand out beyond the radius that planes bounce off.
        EXPECT_LE(std::max(-box.top(), box.bottom()), Game220::vPlotRadius + 5) << look;
    }
    ball->gotoAndStop(std::string("halloween"));
    EXPECT_EQ(ball->currentFrame(), 2);
}

TEST_F(Game220Test, TheButtonsHoldTheirPointsAndTheGunStartsAheadOfTheNose)
{
    makeGame();
    for (int side = 0; side < 2; ++side) {
        auto b = game->button(side);
        ASSERT_TRUE(b) << side;
        const Vec2 p = Game220::buttonPoint(side);
        // A press is aimed at this point, so the drawn button has to cover it.
        EXPECT_TRUE(b->getBounds(game->vGame.get()).contains(p.x, p.y)) << side;
        EXPECT_TRUE(b->part("mcButton") && b->part("mcBox")) << side;
    }
    EXPECT_EQ(game->button(1)->part("mcBox")->currentFrame(), 2);
    EXPECT_EQ(game->button(0)->part("mcBox")->currentFrame(), 1);

    const plane& p = *game->vPlane[0];
    auto gun = p.part("mcGun");
    auto body = p.part("mcPlane");
    ASSERT_TRUE(gun && body);
    EXPECT_EQ(gun->y(), 0);
    const Rect drawn = body->getBounds(&p);
    // The gun lies on the plane's own x axis, ahead of the nose, because heading 0 points to the
    // right. Its distance from the drawn edge has to be at least the length of the fire.
    EXPECT_GE(gun->x() - drawn.right(), Game220::kGunLength) << "the fire must not start on the plane itself";
    EXPECT_TRUE(p.part("mcPlane.mcPuppet") && p.part("mcPlane.mcPlanefg.mcPropeller") && p.part("mcSmoke"));
    EXPECT_FALSE(p.part("mcSmoke")->visible());
    EXPECT_EQ(p.part("mcPlane.mcPlanefg")->currentFrame(), 1);
    EXPECT_EQ(game->vPlane[1]->part("mcPlane.mcPlanefg")->currentFrame(), 2);
}

TEST_F(Game220Test, TheBodyWithItsPilotIsWhatAGunHits)
{
    for (bool pilots : {false, true}) {
        // Set before openSky, since the planes take their pilots while the game is being built.
        link->withPilots = pilots;
        openSky();
        put(1, {300, 500}, 0);
        const plane& target = *game->vPlane[1];
        EXPECT_TRUE(game->hitsBody(target, {300, 500})) << "the centre";
        // The stick is 60 wide and points ahead, so this point to the side stays outside the shape
        // in both rounds.
        EXPECT_FALSE(game->hitsBody(target, {300, 500 + 60})) << "beyond the wing tip";
        // The stick pilots reach far out past the nose, where only they are drawn.
        EXPECT_EQ(game->hitsBody(target, {300 + 75, 500}), pilots) << "past the nose, pilots " << pilots;
    }
}

// The flight model ------------------------------------------------------------------------------

TEST_F(Game220Test, APlaneBuildsUpItsThrustWrapsAtTheSidesAndSlidesAlongTheTopAndBottom)
{
    makeGame();
    plane& p = *game->vPlane[0];
    // The arguments are the point, the heading, the radius, the full thrust, the damping and the
    // field's width and height.
    p.init(100, 500, 0, 32.5, 0.5, 0.9, 610, 960);
    std::vector<double> steps;
    for (int i = 0; i < 100; ++i) {
        const double x = p.vX;
        p.move(1);
        steps.push_back(p.vX - x);
    }
    // The three numbers fit a thrust that closes a fortieth of its gap to 0.5 at each step and a
    // speed that keeps 0.9 of itself. The first step is 0.5 / 40 = 0.0125, the 60th about 3.58 and
    // the 100th about 4.48, on the way to 0.5 / (1 - 0.9) = 5.
    EXPECT_NEAR(steps[0], 0.0125, 1e-9);
    EXPECT_NEAR(steps[59], 3.6, 0.1);
    EXPECT_NEAR(steps[99], 4.5, 0.1);

    p.init(607, 500, 0, 32.5, 0.5, 0.9, 610, 960);
    p.vSpeedX = 5;
    // With no thrust the step adds the speed as it stands: 607 + 5 = 612, and 612 - 610 = 2.
    p.move(0);
    EXPECT_NEAR(p.vX, 2, 1e-9) << "612 wraps to 2";
    p.init(300, 20, 0, 32.5, 0.5, 0.9, 610, 960);
    p.vSpeedX = 3;
    p.vSpeedY = -10;
    p.move(0);
    // The height would be 20 - 10 = 10, so it is held at the full radius given to init, while x
    // takes its whole step of 3.
    EXPECT_EQ(p.vY, 32.5);
    EXPECT_NEAR(p.vX, 303, 1e-9) << "it keeps its motion along the edge";

    p.init(0, 0, -170, 0, 0, 1, 610, 960);
    // From -170 to 170 the short way is 20 degrees back across the half circle, not 340 forward.
    // The factor 1 takes the whole turn at once, so the heading passes -180 and comes out near
    // 170.
    p.updateAngle(170, 1);
    EXPECT_NEAR(p.vElasticAngle, -20, 1e-9);
    EXPECT_NEAR(std::abs(p.vAngle), 170, 1e-9);
}

TEST_F(Game220Test, PlanesBumpBySizeTheHandicappedOneLessAndShrunkOnesAtHalfTheReach)
{
    makeGame();
    plane& a = *game->vPlane[0];
    plane& b = *game->vPlane[1];
    // pushA is the share of the overlap that goes to the first plane; the second gets the rest.
    struct Case {
        double gap, scaleA;
        int h;
        bool touch;
        double pushA;
    };
    // At scale 0.5 each plane adds 8.125 to the reach, so 16 touches and 17 does not. At scale 0
    // the first adds nothing, so 8 touches and 8.2 does not. Each handicap step moves a tenth of
    // the push onto the first plane: at a gap of 10 the overlap is 6.25, split 3.75 to 2.5 for one
    // step.
    for (const Case c : {Case{16, 0.5, 0, true, 0.5}, Case{17, 0.5, 0, false, 0}, Case{8, 0, 0, true, 0.5},
                         Case{8.2, 0, 0, false, 0}, Case{10, 0.5, 1, true, 0.6}, Case{10, 0.5, 2, true, 0.7}}) {
        a.init(300, 400, 0, 32.5, 0.5, 0.9, 610, 960);
        // Both planes are set up anew in each round, or the pushes of the round before would add
        // to the expected speeds.
        b.init(300 + c.gap, 400, 0, 32.5, 0.5, 0.9, 610, 960);
        a.setScale(c.scaleA);
        b.setScale(0.5);
        const auto contact = a.checkCollision(b, c.h);
        EXPECT_EQ(bool(contact), c.touch) << c.gap;
        if (!contact) continue;
        const double overlap = 8.125 * (c.scaleA / 0.5) + 8.125 - c.gap;
        EXPECT_NEAR(a.vSpeedX, -overlap * c.pushA, 1e-9) << c.gap << " h " << c.h;
        EXPECT_NEAR(b.vSpeedX, overlap * (1 - c.pushA), 1e-9) << c.gap << " h " << c.h;
        EXPECT_NEAR(contact->x, 300 + c.gap / 2, 1e-9);
    }
    // Two planes on one point have no direction to be pushed along.
    a.init(300, 400, 0, 32.5, 0.5, 0.9, 610, 960);
    b.init(300, 400, 0, 32.5, 0.5, 0.9, 610, 960);
    // The contact is still reported at distance zero, but a push would need a division by that
    // distance, so the speeds must stay plain numbers.
    ASSERT_TRUE(a.checkCollision(b));
    EXPECT_EQ(a.vSpeedX, 0);
    EXPECT_EQ(a.vSpeedY, 0);
    EXPECT_FALSE(std::isnan(b.vSpeedX));
}

TEST_F(Game220Test, ACloudPushesAPlaneOutByItsOverlapAndTenLessTheHandicap)
{
    for (int h : {0, 2}) {
        // Set before the game is built, since the plane takes its handicap then.
        link->h0 = h;
        openSky();
        game->vPlotList = {{.vX = 300, .vY = 500}};
        put(0, {300 - 40, 500}, 0);
        game->checkCollisions();
        // The reach is 61.25 and the plane is 40 left of the centre, so the overlap is 21.25. With
        // the fixed 10 the push is 31.25 to the left, and 31.05 at handicap 2.
        EXPECT_NEAR(game->vPlane[0]->vSpeedX, -(61.25 - 40 + 10 - 0.1 * h), 1e-9) << h;
        // A plane right on the centre is not pushed along an undefined direction.
        put(0, {300, 500}, 0);
        game->checkCollisions();
        EXPECT_EQ(game->vPlane[0]->vSpeedX, 0);
        EXPECT_FALSE(std::isnan(game->vPlane[0]->vSpeedY));
    }
}

// Buttons and turning ---------------------------------------------------------------------------

TEST_F(Game220Test, ButtonsHoldOnlyFromTheirBoxAndAreReleasedByAnyLiftInTheirHalf)
{
    makeGame();
    start();
    const Vec2 b0 = Game220::buttonPoint(0);
    const Vec2 b1 = Game220::buttonPoint(1);
    down({300, 800}, 1);
    EXPECT_FALSE(game->vButtonDown[0]) << "the bottom half outside the button";
    down(b0, 1);
    EXPECT_TRUE(game->vButtonDown[0]);
    EXPECT_EQ(game->button(0)->part("mcButton")->currentFrame(), 2);
    // The same touch id that pressed the button lifts here, yet only the half where the lift
    // happens counts.
    up({300, 100}, 1);
    EXPECT_TRUE(game->vButtonDown[0]) << "a lift in the top half leaves side 0 held";
    down(b1, 2);
    EXPECT_TRUE(game->vButtonDown[1]);
    // No touch 7 was ever put down, so a release cannot depend on the id of the press.
    up({300, 300}, 7);
    EXPECT_FALSE(game->vButtonDown[1]) << "any lift in the top half releases side 1";
    up({100, 600}, 9);
    EXPECT_FALSE(game->vButtonDown[0]) << "any lift in the bottom half releases side 0";
    EXPECT_EQ(game->button(0)->part("mcButton")->currentFrame(), 1);

    // A press held over a pause: both fly straight after it, and the lift that came during
    // the pause shows the button up again.
    game->touchDown(MyTouch(b0.x, b0.y, 3));
    game->pauseGame();
    game->touchUp(MyTouch(b0.x, b0.y, 3));
    game->resumeGame();
    EXPECT_FALSE(game->vButtonDown[0]);
    EXPECT_EQ(game->button(0)->part("mcButton")->currentFrame(), 1);
}

TEST_F(Game220Test, ButtonsPulseAtTheStartAndCloudsAndButtonsPlayWhenBouncedOff)
{
    makeGame();
    start();
    ticks(4);
    for (int side = 0; side < 2; ++side)
        EXPECT_GT(game->button(side)->currentFrame(), 1) << "the start pulse of side " << side;
    // The entries match the pictures in vBCPlots by index, so the second picture has to be moved
    // to the same button point.
    game->vPlotList = {{.vX = 300, .vY = 500}, {.vX = Game220::buttonPoint(0).x, .vY = Game220::buttonPoint(0).y, .vInvisible = true}};
    game->vBCPlots[1]->setPosition(Game220::buttonPoint(0).x, Game220::buttonPoint(0).y);
    // The start pulse runs out during this second, so a clip that has left its first frame
    // afterwards is playing its bounce. The planes fly meanwhile, which is why they are placed
    // only after it.
    seconds(1);
    put(0, {300 - 30, 500}, 0);
    put(1, Game220::buttonPoint(0) - Vec2{30, 0}, 0);
    game->checkCollisions();
    ticks(3);
    EXPECT_GT(game->vBCPlots[0]->currentFrame(), 1);
    EXPECT_GT(game->button(0)->currentFrame(), 13) << "the bounce animation of the button";
}

TEST_F(Game220Test, AHeldButtonTurnsItsPlaneToItsLeftAFullCircleInThreeSeconds)
{
    makeGame();
    start();
    down(Game220::buttonPoint(0), 1);
    down(Game220::buttonPoint(1), 2);
    seconds(0.5);
    // A full circle in three seconds is 120 degrees a second, or 2 a frame, so half a second gives
    // 60. The tolerance leaves room for one frame more or less.
    EXPECT_NEAR(game->vAngle[0], -60, 2.5) << "counter-clockwise: the heading falls";
    EXPECT_NEAR(std::abs(game->vAngle[1]), 120, 2.5);
    seconds(2.5);
    EXPECT_NEAR(game->vAngle[0], 0, 2.5);
    up({300, 800}, 1);
    const double held = game->vAngle[0];
    seconds(0.5);
    // Exact equality holds because the wanted heading does not move without a held button; the
    // plane itself only closes in on it.
    EXPECT_EQ(game->vAngle[0], held);
    EXPECT_NEAR(game->vPlane[0]->vAngle, held, 0.5) << "the plane follows its heading";
}

// Guns ------------------------------------------------------------------------------------------

TEST_F(Game220Test, AGunHitScoresProtectsBothAndBringsTheHitPlaneBackAtItsStart)
{
    openSky();
    put(0, {300, 600}, 0);
    // The target is 80 units ahead in the line of fire and turned by 90 degrees, so its own gun
    // points away and cannot answer.
    put(1, {380, 600}, 90);
    ticks();
    EXPECT_EQ(ui->getScore(0), 1);
    EXPECT_EQ(ui->getScore(1), 0);
    EXPECT_EQ(game->vPlane[1]->alpha(), 0.5);
    EXPECT_EQ(game->vTwin[1]->alpha(), 0.5);
    // Protection: nobody scores for 1.5 s, even with the guns on target.
    seconds(0.4);
    put(1, {380, 600}, 90);
    // Lines the shooter up again while the hit plane is still shrinking, so that only the
    // protection can keep the score at 1.
    put(0, {300, 600}, 0);
    seconds(0.4);
    EXPECT_EQ(ui->getScore(0), 1);
    const Vec2 home = Game220::startPoint(1);
    EXPECT_NEAR(game->vPlane[1]->vX, home.x, 0.5) << "respawned at its start";
    EXPECT_NEAR(game->vPlane[1]->vY, home.y, 0.5);
    // The respawn overrides the place and heading that the test gave the plane 0.4 s earlier.
    EXPECT_EQ(game->vAngle[1], 180);
    seconds(0.2);
    EXPECT_NEAR(game->vPlane[1]->vX, home.x, 0.5) << "no thrust until a second after the hit";
    // This makes 1.6 s since the hit, just past the 1.5 s of protection, so the plane is opaque
    // and at full size again.
    seconds(0.6);
    EXPECT_EQ(game->vPlane[1]->alpha(), 1);
    EXPECT_NEAR(game->vPlane[1]->scaleX(), Game220::vPlaneScale, 1e-9);
    EXPECT_EQ(ui->getScore(0), 1);
}

TEST_F(Game220Test, OnlyOneHitAFrameAndSideZeroWinsAnExchange)
{
    openSky();
    put(0, {300, 600}, 0);
    // The planes face each other 80 units apart, so both guns are on target in the same frame.
    put(1, {380, 600}, 180);
    ticks();
    EXPECT_EQ(ui->getScore(0), 1);
    EXPECT_EQ(ui->getScore(1), 0);
    EXPECT_EQ(game->vHits[0], 0);
}

TEST_F(Game220Test, TwinsShowAtTheOtherEdgeShootAndAreHitButNeverBump)
{
    struct Case {
        const char* what;
        Vec2 shooter;
        Vec2 target;
    };
    // In the first case the target at 50 has its copy at 660, 70 units ahead of the shooter at
    // 590. In the second the shooter at 600 has its twin at -10, 80 units behind the target.
    for (const Case c : {Case{"a line of fire over the right edge hits at the left", {590, 600}, {50, 600}},
                         Case{"a shooter across the left edge fires through its twin", {-10 + 610, 300}, {70, 300}}}) {
        openSky();
        put(0, c.shooter, 0);
        put(1, c.target, 90);
        ticks();
        EXPECT_EQ(ui->getScore(0), 1) << c.what;
    }
    openSky();
    put(0, {605, 400}, 90);
    put(1, {8, 400}, 90);
    // The twin of the plane at 8 shows at 618, well within bumping reach of 605, so a bump that
    // looked at twins would push here.
    game->vPlane[0]->checkCollision(*game->vPlane[1]);
    EXPECT_EQ(game->vPlane[0]->vSpeedX, 0) << "13 units apart on the screen, 597 in the field";
    EXPECT_NEAR(game->vTwin[1]->x(), 618, 1e-9);
}

TEST_F(Game220Test, APlaneShrunkToNothingIsNotHitAndHasNoGun)
{
    openSky();
    put(0, {300, 600}, 0);
    put(1, {380, 600}, 90);
    // Plane and twin are shrunk together, since a hit on either one counts. The guns are then
    // tested directly, without a tick that could change the scale.
    for (plane* p : {game->vPlane[1].get(), game->vTwin[1].get()}) p->setScale(0);
    EXPECT_FALSE(game->testGun(0, false));
    EXPECT_FALSE(game->testGun(1, false)) << "its own fire is gone too";
    EXPECT_EQ(ui->getScore(0) + ui->getScore(1), 0);
}

TEST_F(Game220Test, ProtectionRunsOnTheClockThroughAPauseWhileTheShrinkWaits)
{
    openSky();
    put(0, {300, 600}, 0);
    put(1, {380, 600}, 90);
    ticks();
    ASSERT_EQ(ui->getScore(0), 1);
    ticks(6);
    game->pauseGame();
    // These are 2 s, longer than the 1.5 s of protection, while the shrink had run for only a
    // tenth of a second before the pause.
    ticks(120);
    game->resumeGame();
    put(0, {100, 200}, 0); // out of the way, or its fire would find the shrinking plane again
    ticks();
    const double shown = game->vPlane[1]->scaleX();
    EXPECT_GT(shown, 0) << "the shrink paused with the game";
    EXPECT_LT(shown, Game220::vPlaneScale);
    EXPECT_EQ(game->vPlane[1]->alpha(), 1) << "the guns are on again";
    EXPECT_EQ(ui->getScore(0), 1);
}

TEST_F(Game220Test, LateFramesChangeNeitherTheEndNorTheHash)
{
    // A tick 0.3 or 1 s late runs six ordinary steps. The protection after each hit and the
    // thrust pause count those steps, not the clock, so the computer's hunt of an idle plane
    // ends with the same scores, at the same time and in the same state as without them.
    struct End {
        // The defaults are values no finished game reports, so a run that never ends cannot pass
        // for a result.
        int score0 = -1, score1 = -1, winner = -2;
        int64_t played = -1;
        std::string hash;
    };
    auto play = [this](int lateMs) {
        // Each run on a runtime of its own, as each run of the driver is: the clips' frames and
        // the steps' milliseconds follow the time since the runtime began.
        TearDown();
        SetUp();
        // Both sources of chance are seeded after SetUp, which brings a new runtime, and before
        // the game draws anything from them.
        runtime->setRandom(std::make_unique<SeededRandom>(4));
        kit::Toolz::setSeed(4);
        makeGame(3);
        start();
        // At six steps a round, 600 rounds come to 3600 steps, a minute of play.
        for (int i = 0; i < 60 * 10 && !game->isGameOver(); ++i) lateTicks(1, lateMs);
        End end;
        if (const auto& e = game->endResult()) end = {e->score0, e->score1, e->winner, e->millisPlayed, {}};
        // Taken whether or not the game ended, since the assignment above leaves the hash empty.
        end.hash = game->stateHash();
        return end;
    };
    const End plain = play(0);
    ASSERT_EQ(plain.score1, 5) << "the computer wins within the minute";
    ASSERT_GT(plain.score0, 0) << "hits on both sides";
    for (int ms : {300, 1000}) {
        SCOPED_TRACE(std::to_string(ms) + " ms late");
        const End late = play(ms);
        EXPECT_EQ(late.score0, plain.score0);
        EXPECT_EQ(late.score1, plain.score1);
        EXPECT_EQ(late.winner, plain.winner);
        EXPECT_EQ(late.played, plain.played);
        EXPECT_EQ(late.hash, plain.hash);
    }
}

TEST_F(Game220Test, TargetsFollowTheOtherSidesHandicap)
{
    struct Case {
        int h0, h1, target0, target1;
    };
    // Each handicap step of one side adds two hits to the other side's target of 5: a handicap of
    // 2 for side 0 gives side 1 a target of 9.
    for (const Case c : {Case{0, 0, 5, 5}, Case{1, 0, 5, 7}, Case{2, 0, 5, 9}, Case{0, 2, 9, 5}}) {
        link->h0 = c.h0;
        link->h1 = c.h1;
        makeGame();
        EXPECT_EQ(ui->getScoreMax(0), c.target0) << c.h0 << "," << c.h1;
        EXPECT_EQ(ui->getScoreMax(1), c.target1) << c.h0 << "," << c.h1;
        EXPECT_EQ(game->vPlane[0]->vHandicap, c.h0);
        EXPECT_EQ(game->vPlane[1]->vHandicap, c.h1);
    }
}

// The end and leaving ---------------------------------------------------------------------------

TEST_F(Game220Test, TheHitThatReachesTheTargetEndsTheGameAndThePlaneStaysDown)
{
    openSky();
    // One hit short of the target of 5, so the next one ends the game.
    ui->setScore(4, 0);
    put(0, {300, 600}, 0);
    put(1, {380, 600}, 90);
    ticks(2);
    EXPECT_TRUE(game->isGameOver());
    EXPECT_EQ(ui->getScore(0), 5);
    // Long enough for the respawn that would follow a hit in running play, so a plane still near
    // 380 shows that none came.
    seconds(1);
    EXPECT_NEAR(game->vPlane[1]->vX, 380, 20) << "no respawn after the end";
    EXPECT_LT(game->vPlane[1]->scaleX(), Game220::vPlaneScale);
    EXPECT_FALSE(tweens().isTweening(game->vPlane[1].get()));
}

TEST_F(Game220Test, LeavingTakesTheSmokeEmittersAway)
{
    // Left in play, and left once the result curtain has taken the field off the screen.
    for (const bool fieldRemoved : {false, true}) {
        SCOPED_TRACE(fieldRemoved ? "field removed" : "in play");
        makeGame();
        start();
        ticks(30);
        // Bare addresses, used only for comparison: the emitters may be gone after destroy(), so
        // nothing may be read through these pointers.
        std::vector<kit::particles*> smoke;
        for (const auto& e : game->vParticles) {
            ASSERT_TRUE(e);
            smoke.push_back(e.get());
        }
        if (fieldRemoved) game->removeGame();
        game->destroy();
        // Gives the removal time to take effect before the manager's shared list is searched.
        ticks(2);
        for (const auto& e : kit::particleManager::getInstance().vParticlesList)
            EXPECT_EQ(std::count(smoke.begin(), smoke.end(), e.get()), 0);
    }
}

// The computer ----------------------------------------------------------------------------------

TEST_F(Game220Test, TheComputerPressesAtOnceAndHoldsThroughHumanLiftsUntilAPause)
{
    // Its first choice is drawn at random: the same draw whatever ran before.
    kit::Toolz::setSeed(5);
    makeGame(3);
    start();
    EXPECT_TRUE(game->vButtonDown[1]) << "it turns from the first frame";
    EXPECT_TRUE(game->vCurIADrag);
    game->vMoveFrames = 1000; // no decision in the way
    up({300, 300}, 5);
    EXPECT_TRUE(game->vButtonDown[1]) << "a human lift in the top half";
    // The human's button is held as well, so the pause has a press to release on each side.
    down(Game220::buttonPoint(0), 1);
    game->pauseGame();
    EXPECT_FALSE(game->vCurIADrag);
    game->resumeGame();
    EXPECT_FALSE(game->vButtonDown[0]);
    EXPECT_FALSE(game->vButtonDown[1]);
}

TEST_F(Game220Test, TheComputerDecidesAtThePaceOfItsLevelAndHuntsDownAnIdlePlane)
{
    // Level 1 waits 40 to 80 frames between decisions, level 2 20 to 40, level 3 none until
    // its plane is hit; 20 seconds are 1200 frames.
    struct Case {
        int level, leastDecisions, mostDecisions, leastHits;
    };
    for (const Case c : {Case{1, 15, 30, 0}, Case{2, 30, 60, 0}, Case{3, 1000, 1200, 1}}) {
        // Seeded again for each level, so a level's result does not depend on how many draws the
        // level before it made.
        kit::Toolz::setSeed(5);
        makeGame(c.level);
        start();
        int decisions = 0;
        for (int t = 0; t < 20 * 60; ++t) {
            const double before = game->vMoveFrames;
            ticks();
            // Without a decision the wait falls by exactly one a frame, as from 57 to 56. Any
            // other change, or a wait that was already running out, counts as a decision. At level
            // 1 that gives 1200 / 80 = 15 to 1200 / 40 = 30 of them.
            if (before <= 1 || game->vMoveFrames != before - 1) ++decisions;
        }
        EXPECT_GE(decisions, c.leastDecisions) << "level " << c.level;
        EXPECT_LE(decisions, c.mostDecisions) << "level " << c.level;
        EXPECT_GE(ui->getScore(1), c.leastHits) << "level " << c.level;
    }
}

TEST_F(Game220Test, TheComputerAimsAtTheNearestCopyOfTheOtherPlane)
{
    makeGame(3);
    start();
    put(1, {560, 300}, 0);
    put(0, {60, 700}, 0);
    // Straight across the field the other plane is 500 units away, but over the right edge only 60
    // + 610 - 560 = 110, so the aim goes beyond the field.
    EXPECT_EQ(game->aimPoint().x, 670) << "the copy a field to the right";
    put(0, {400, 700}, 0);
    // Here the plane itself is the nearest, 160 units away, so its own x is used.
    EXPECT_EQ(game->aimPoint().x, 400);
    // Pointing: its heading from itself toward the aim point, within 10 degrees at level 3.
    put(1, {400, 300}, 90 + 9);
    // The other plane is at (400, 700), straight below, which is heading 90 because y grows
    // downward. So 99 is within the 10 degrees and 101 is not.
    EXPECT_TRUE(game->iaPointsAtAim());
    put(1, {400, 300}, 90 + 11);
    EXPECT_FALSE(game->iaPointsAtAim());
}

// The hash --------------------------------------------------------------------------------------

TEST_F(Game220Test, TheHashFollowsEveryHiddenField)
{
    // A computer level is needed for the last flip: dropping the computer's hold changes the state
    // only while it holds its button, which it does from the first frame.
    makeGame(3);
    start();
    expectEachFlipMovesTheHash(*game, {
        {"target heading", [this] { game->vAngle[0] += 1; }},
        {"smoothed heading", [this] { game->vPlaneAngle[1] += 1; }},
        {"button", [this] { game->vButtonDown[0] = !game->vButtonDown[0]; }},
        {"direction", [this] { game->vDirection[1] = !game->vDirection[1]; }},
        {"protection", [this] { game->vCanCollideTimer[0] += 100000; }},
        {"velocity", [this] { game->vPlane[0]->vSpeedX += 1; }},
        {"thrust", [this] { game->vPlane[1]->vSpeed += 0.1; }},
        {"bump sound wait", [this] { game->vSFXChocWait += 1; }},
        {"computer's wait", [this] { game->vMoveFrames += 1; }},
        {"computer hit", [this] { game->vPlaneTouched2 = !game->vPlaneTouched2; }},
        {"computer hold", [this] { game->vCurIADrag.reset(); }},
    });
}

} // namespace
} // namespace vyra::test
