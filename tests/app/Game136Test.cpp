// Top-down volley: the art the rules lean on (the net on its line, the ball's tiling texture,
// mask and shadow), the serve, the net and the landing, the reach with the handicap, the shot
// (its guard, its aim, a ball on its origin, its lift), which half a touch is for, a drag that
// a pause cuts or that ends between points, the computer's pace at each level and the replay
// hash.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <vector>

#include "Games/Game136/Game136.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/app/Clock.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"
#include "support/PuppetWatch.hpp"

namespace vyra::test {
namespace {

using game136::Game136;
using game136::VolleyBall;
using game136::VolleyPlayer;

/// The platform's source giving these numbers in turn, then 0.5.
class Draws : public RandomSource {
public:
    explicit Draws(std::vector<double> draws) : vDraws(std::move(draws)) {}
    // The index advances while scripted numbers remain, so a longer run of draws than the list
    // gets 0.5 each time. Over a symmetric range such as [-5, 5) that fallback means zero, which
    // is why unscripted draws push the ball in no direction.
    double next() override { return vNext < vDraws.size() ? vDraws[vNext++] : 0.5; }

private:
    std::vector<double> vDraws;
    size_t vNext = 0;
};

// Fixture for the volley rules. Tests either let the clock run with ticks() and seconds(), or
// drive one rule at a time through step(), placeBall() and direct calls on the game. Side 0 stands
// in the bottom half (y 720 at the start) and side 1 in the top half (y 240), with the net line at
// y 480 between them, so side 0 shoots toward smaller y.
class Game136Test : public GameFixture<PuppetWatch, Game136> {
protected:
    // May be called several times in one test; each call replaces ui, so a reference to a ball or
    // player taken before it must not be used after it. Handicaps, random source and forced period
    // have to be set first. A failed ASSERT here leaves this helper but not the calling test.
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return game->vBall && game->vBall->vGraf; });
        ASSERT_TRUE(game->vBall && game->vBall->vGraf) << "the art was never converted";
    }
    void start()
    {
        startPlay();
        ASSERT_TRUE(game->isRunning());
    }
    /// One frame step of the game's rules, the bare interface's timer counted by hand.
    void step(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            // The timer moves before the frame because a shot is refused in the same millisecond
            // as the last one. With the timer standing still, a second hit in a later step would
            // be ignored.
            ui->setTimeLeft(ui->vTime - 17);
            hooks().onFrame(GameXXX::kStepSeconds);
        }
    }
    /// The ball put at a point and height, still, with no serve pending.
    void placeBall(Vec2 at, double height)
    {
        // The serve is cleared along with both speeds, otherwise a pending launch could still send
        // the ball off. vLastShoot is left alone, so a test that shoots right after this must move
        // the timer itself.
        VolleyBall& b = *game->vBall;
        b.vPos = at;
        b.vPosZ = height;
        b.vSpeed = {};
        b.vSpeedZ = 0;
        b.vLaunchSide = -1;
    }
    VolleyBall& ball() { return *game->vBall; }
    VolleyPlayer& player(int side) { return *game->vPlayers[size_t(side)]; }
    void down(Vec2 p, int id) { hooks().onEventDown(MyTouch(p.x, p.y, id)); }
    void move(Vec2 p, int id) { hooks().onEventMove(MyTouch(p.x, p.y, id)); }
    void up(Vec2 p, int id) { hooks().onEventUp(MyTouch(p.x, p.y, id)); }

    std::shared_ptr<InterfaceXXX> ui;
};

// The art -------------------------------------------------------------------------------------

TEST_F(Game136Test, TheNetStaysOnItsLineThroughItsBumpAndStops)
{
    auto net = runtime->library().create("G136_Net");
    ASSERT_TRUE(net);
    // The bump must start after frame 1, because frame 1 is the net at rest and the game's net is
    // expected to stand there until the ball meets it.
    const int first = net->frameOfLabel("bump"), last = net->frameOfLabel("bump_end");
    ASSERT_GT(first, 1);
    ASSERT_GT(last, first);
    stage().addChild(net);
    for (int f = 1; f <= last; ++f) {
        net->gotoAndStop(f);
        auto tape = net->child("mcNet");
        ASSERT_TRUE(tape) << "frame " << f;
        // The box is taken in the clip's own space and compared directly with kNetY, so the art
        // itself carries the field's coordinates. Moving the tape inside the clip would part the
        // drawn net from the line the rules use.
        const Rect box = tape->getBounds(net.get());
        EXPECT_NEAR(box.y + box.h / 2, Game136::kNetY, 0.5) << "frame " << f;
        EXPECT_LE(box.h, 2 * VolleyBall::kNetBand) << "the tape is drawn within the net band";
        EXPECT_LE(box.x, 10);
        EXPECT_GE(box.right(), field::kWidth - 10) << "it spans the field";
    }
    net->gotoAndPlay(first);
    // Three times as many ticks as the bump has frames, so that finding the last frame shows a
    // stop and not a playhead still on its way.
    ticks(3 * (last - first + 1));
    EXPECT_EQ(net->currentFrame(), last) << "it stops at the end of its bump";
    net->removeFromParent();
}

TEST_F(Game136Test, TheBallsTextureTilesAtItsPeriodAndCoversTheMaskAtEveryScroll)
{
    Library& library = runtime->library();
    auto ballClip = library.create("G136_Ball");
    auto mask = library.create("G136_Ball_Mask");
    ASSERT_TRUE(ballClip && mask);
    auto texture = ballClip->child("mcTexture");
    auto line = std::dynamic_pointer_cast<MovieClip>(ballClip->child("mcLine"));
    ASSERT_TRUE(texture && line);
    EXPECT_GT(line->frameOfLabel("halloween"), 0);
    EXPECT_GT(line->frameOfLabel("default"), 0);

    const Rect disc = mask->getBounds(mask.get());
    EXPECT_NEAR(disc.w / 2, VolleyBall::kRadius, 0.5);
    EXPECT_NEAR(disc.x + disc.w / 2, 0, 0.5);
    const double r = disc.w / 2;
    const Rect tex = texture->getBounds(ballClip.get());
    // A scroll that wraps within half a period either way brings the left edge as near as left +
    // kTextureW / 2. That must still lie at or beyond the disc's edge at -r, or a bare strip would
    // show inside the mask; the same holds for the other three edges.
    EXPECT_LE(tex.left(), -VolleyBall::kTextureW / 2 - r);
    EXPECT_GE(tex.right(), VolleyBall::kTextureW / 2 + r);
    EXPECT_LE(tex.top(), -VolleyBall::kTextureH / 2 - r);
    EXPECT_GE(tex.bottom(), VolleyBall::kTextureH / 2 + r);

    // Drawn at one pixel a unit, the texture repeats itself one period across and along.
    const int w = int(std::floor(tex.w)), h = int(std::floor(tex.h));
    // The bitmap starts fully transparent, and the translation brings the texture's top left
    // corner to pixel 0, 0, since its bounds begin at negative coordinates.
    BitmapData pic(w, h, true, 0);
    pic.draw(*texture, Matrix::translation(-tex.x, -tex.y));
    const int pw = int(VolleyBall::kTextureW), ph = int(VolleyBall::kTextureH);
    int differ = 0, compared = 0;
    // Largest difference over the four 8-bit channels, alpha included. For 0xFF102030 against
    // 0xFF102A30 the gap is 42 - 32 = 10, which counts as differing under the tolerance of 8 used
    // below.
    auto channelGap = [](uint32_t a, uint32_t b) {
        int gap = 0;
        for (int s = 0; s < 32; s += 8) gap = std::max(gap, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
        return gap;
    };
    // Samples every third pixel against its partner one period to the right. Two pixels are left
    // out at each border, where edge smoothing would differ, and the bound on x keeps the partner
    // inside the bitmap.
    for (int y = 2; y + 2 < h; y += 3)
        for (int x = 2; x + pw + 2 < w; x += 3, ++compared)
            if (channelGap(pic.getPixel32(x, y), pic.getPixel32(x + pw, y)) > 8) ++differ;
    for (int y = 2; y + ph + 2 < h; y += 3)
        for (int x = 2; x + 2 < w; x += 3, ++compared)
            if (channelGap(pic.getPixel32(x, y), pic.getPixel32(x, y + ph)) > 8) ++differ;
    // Guards the next check against passing on nothing: a texture barely larger than one period
    // would leave the loops with no pairs, and differ would stay 0.
    EXPECT_GT(compared, 1000);
    EXPECT_EQ(differ, 0);
}

TEST_F(Game136Test, TheShadowIsADarkDiscAboutTheBallsSizeAndFadesAndSlidesWithHeight)
{
    auto shadow = runtime->library().create("G136_BallShadow");
    ASSERT_TRUE(shadow);
    const Rect box = shadow->getBounds(shadow.get());
    EXPECT_GE(box.w, 40);
    EXPECT_LE(box.w, 64);
    BitmapData pic(int(box.w), int(box.h), true, 0);
    pic.draw(*shadow, Matrix::translation(-box.x, -box.y));
    const uint32_t mid = pic.getPixel32(int(box.w / 2), int(box.h / 2));
    // Pixels are packed with alpha in the top byte, so the shift by 24 reads opacity; the line
    // below sums red, green and blue, 200 out of a possible 765.
    EXPECT_GE(mid >> 24, 100u) << "plainly visible at the centre";
    EXPECT_LE(((mid >> 16) & 255) + ((mid >> 8) & 255) + (mid & 255), 200u) << "dark";

    makeGame();
    placeBall({200, 700}, 0);
    ball().refresh();
    // On the ground the shadow lies 20 to the left of the ball, 200 - 20 = 180. At height 300 it
    // has slid 225 to the right, to 405, while its alpha falls to a quarter and the ball is drawn
    // at twice its size.
    EXPECT_DOUBLE_EQ(ball().vShadow->x(), 180);
    EXPECT_DOUBLE_EQ(ball().vShadow->alpha(), 1);
    placeBall({200, 700}, 300);
    ball().refresh();
    EXPECT_DOUBLE_EQ(ball().vShadow->x(), 405);
    EXPECT_DOUBLE_EQ(ball().vShadow->alpha(), 0.25);
    EXPECT_DOUBLE_EQ(ball().vGraf->scaleX(), 2);
}

TEST_F(Game136Test, AtHalloweenTheBallIsAPumpkinWithoutItsTexture)
{
    // Forced before makeGame, which builds the ball whose parts are read here.
    Global::vPeriodForced = "halloween";
    makeGame();
    auto texture = ball().vGraf->part("mcTexture");
    auto line = ball().vGraf->part("mcLine");
    ASSERT_TRUE(texture && line);
    EXPECT_FALSE(texture->visible());
    EXPECT_EQ(line->currentFrame(), 2);
    // The forced period is global and outlives the game, so the second game would be a pumpkin too
    // without this line.
    Global::vPeriodForced = "default";
    makeGame();
    EXPECT_TRUE(ball().vGraf->part("mcTexture")->visible());
    EXPECT_EQ(ball().vGraf->part("mcLine")->currentFrame(), 1);
}

// The serve, the net, the landing ---------------------------------------------------------------

TEST_F(Game136Test, TheFirstServeGoesToARandomSideAndEveryLaterOneToTheLoser)
{
    int toSide[2] = {0, 0};
    for (unsigned seed = 1; seed <= 12; ++seed) {
        // The source is replaced before makeGame because the first side is drawn while the game is
        // set up. Fixed seeds keep the twelve draws the same on each run.
        runtime->setRandom(std::make_unique<SeededRandom>(seed));
        makeGame();
        const int first = ball().vLaunchSide;
        // Also keeps the value fit to index toSide on the next line, as -1 stands for no pending
        // serve.
        ASSERT_TRUE(first == 0 || first == 1);
        ++toSide[first];
        start();
        EXPECT_EQ(ball().vLaunchSide, first) << "the launch at the start keeps the side drawn before the intro";
    }
    EXPECT_GT(toSide[0], 0);
    EXPECT_GT(toSide[1], 0);

    makeGame();
    start();
    // Height 19 is low enough to land in the next step. The point y 300 is in side 1's half, so
    // side 0 scores and side 1, having lost the point, receives the next serve.
    placeBall({100, 300}, 19);
    step();
    EXPECT_EQ(ui->getScore(0), 1) << "a landing in the top half scores for side 0";
    EXPECT_EQ(ball().vLaunchSide, 1);
    EXPECT_FALSE(game->vPointRunnning);
    // The two waits bracket the pause between points: still stopped after 1.9 s, running again by
    // 2.1 s.
    seconds(1.9);
    EXPECT_FALSE(game->vPointRunnning);
    seconds(0.2);
    EXPECT_TRUE(game->vPointRunnning);
    EXPECT_EQ(ball().vLaunchSide, 1);
    EXPECT_EQ(ball().vPos, (Vec2{305, 480})) << "it drops above the middle of the net";
    // The served ball falls to the net, is served into side 1's half, rises to the ceiling.
    int f = 0;
    while (ball().vLaunchSide == 1 && f++ < 120) step();
    // The loop above gives up after 120 steps, so a serve that never leaves ends here as a failed
    // check instead of a hang.
    EXPECT_EQ(ball().vLaunchSide, -1);
    EXPECT_LT(ball().vSpeed.y, -109);
    EXPECT_GT(ball().vSpeed.y, -231);
    EXPECT_LE(std::abs(ball().vSpeed.x), 75);
    // Vertical speed is negative upward although vPosZ grows with height. The lifts and the net
    // bounce in the tests below use the same sign.
    EXPECT_DOUBLE_EQ(ball().vSpeedZ, -VolleyBall::kServeLift);
}

TEST_F(Game136Test, TheNetBumpsOnceWhenTheBallMeetsItAndStops)
{
    makeGame();
    start();
    ASSERT_TRUE(game->vNet);
    EXPECT_EQ(game->vNet->currentFrame(), 1);
    // The ball is 10 units from the net line and has no speed, so it is the net rule alone that
    // reacts.
    placeBall({300, 470}, 99);
    step();
    ticks(2);
    EXPECT_GT(game->vNet->currentFrame(), 1) << "it bumps";
    ticks(60);
    const int end = game->vNet->currentFrame();
    ticks(10);
    EXPECT_EQ(game->vNet->currentFrame(), end) << "and stops at the end of its bump";
    // Rules out a clip that merely went back to its resting frame, which would also hold still for
    // the ten ticks.
    EXPECT_GT(end, 2);
}

TEST_F(Game136Test, ABallLandsOnlyOutsideTheNetBandAndScoresForTheOtherHalf)
{
    // The band reaches 50 units either side of y 480 and its edges are outside it: 430 and 530 are
    // landings, while 431 and 529, at 49 units, meet the net.
    struct Case {
        const char* what;
        Vec2 at;
        int score0, score1;
    };
    const Case cases[] = {
        {"top half", {100, 200}, 1, 0},
        {"bottom half", {100, 800}, 0, 1},
        {"on the top edge of the net band", {100, 430}, 1, 0},
        {"on the bottom edge of the net band", {100, 530}, 0, 1},
        {"inside the net band, above", {100, 431}, 0, 0},
        {"inside the net band, below", {100, 529}, 0, 0},
    };
    for (const Case& c : cases) {
        makeGame();
        start();
        placeBall(c.at, 19.9);
        hooks().onFrame(GameXXX::kStepSeconds);
        EXPECT_EQ(ui->getScore(0), c.score0) << c.what;
        EXPECT_EQ(ui->getScore(1), c.score1) << c.what;
        if (c.score0 + c.score1 == 0) {
            EXPECT_DOUBLE_EQ(ball().vSpeedZ, -VolleyBall::kNetBounce) << c.what << ": bumped up where it stands";
            // The ball was placed without horizontal speed, so an unchanged position shows that
            // the bounce acts on the height alone.
            EXPECT_EQ(ball().vPos, c.at) << c.what;
        }
    }
}

// Reach and shots -----------------------------------------------------------------------------

TEST_F(Game136Test, TheHandicapShrinksTheOpponentsReachAndLeavesTheTargets)
{
    // Each handicap level of a side takes 5 units from the other side's reach: h0 = 2 gives side 1
    // a reach of 70 - 10 = 60, and side 0 keeps 70.
    struct Case {
        int h0, h1;
        double reach0, reach1;
    };
    for (const Case& c : {Case{0, 0, 70, 70}, Case{1, 0, 70, 65}, Case{2, 0, 70, 60}, Case{0, 2, 60, 70}}) {
        link->h0 = c.h0;
        link->h1 = c.h1;
        makeGame();
        EXPECT_EQ(ui->getScoreMax(0), 5);
        EXPECT_EQ(ui->getScoreMax(1), 5);
        for (int side = 0; side < 2; ++side) {
            const double reach = side == 0 ? c.reach0 : c.reach1;
            EXPECT_DOUBLE_EQ(game->reachOf(side), reach);
            start();
            const Vec2 p = player(side).vPos;
            const double toward = side == 0 ? -1 : 1;
            // Both limits are exclusive. With side 0 at y 720 and a reach of 70, a ball at 650.5
            // is hit and one at 650 is not; height 79 is just under the limit of 80.
            placeBall({p.x, p.y + toward * (reach - 0.5)}, 79);
            ui->setTimeLeft(ui->vTime - 17);
            game->checkCollision(side);
            EXPECT_LT(ball().vSpeedZ, 0) << "just inside the reach of side " << side;
            placeBall({p.x, p.y + toward * reach}, 79);
            // Without a new millisecond the shot just taken would block this one, and the check
            // would pass for the wrong reason.
            ui->setTimeLeft(ui->vTime - 17);
            game->checkCollision(side);
            EXPECT_DOUBLE_EQ(ball().vSpeedZ, 0) << "on the reach of side " << side;
            // The ball is right on the player, so nothing but its height can refuse the shot.
            placeBall(p, 80);
            ui->setTimeLeft(ui->vTime - 17);
            game->checkCollision(side);
            EXPECT_DOUBLE_EQ(ball().vSpeedZ, 0) << "too high for side " << side;
        }
    }
}

TEST_F(Game136Test, AShotAimsFromBehindThePlayerAndALivelyFingerLiftsIt)
{
    makeGame();
    start();
    // The aim starts 35 units behind the player, and the speed is 5 times the ball's distance from
    // that point, held between 250 and 700. An offset of -15 gives a distance of 50 and a speed of
    // 250; an offset of -200 gives 235, so 1175 is cut to 700; the ball at 60, 35 is level with
    // the aim point and leaves sideways at 300.
    struct Case {
        const char* what;
        int side;
        Vec2 offset; ///< of the ball from the player
        double finger;
        Vec2 speed;
        double lift;
    };
    const Case cases[] = {
        {"straight ahead, slow finger", 0, {0, -15}, 0, {0, -250}, -500},
        {"straight ahead of side 1, fast finger", 1, {0, 15}, 300, {0, 250}, -1000},
        {"far ahead: capped", 0, {0, -200}, 125, {0, -700}, -750},
        {"beside", 0, {60, 35}, 50, {300, 0}, -500},
    };
    for (const Case& c : cases) {
        VolleyPlayer& p = player(c.side);
        // The finger's speed is written directly, with no drag. It changes the lift and not the
        // direction: 0 and 50 both give 500, 125 gives 750 and 300 gives 1000.
        p.vInstantSpeed = {c.finger, 0};
        placeBall(p.vPos + c.offset, 50);
        ui->setTimeLeft(ui->vTime - 17);
        EXPECT_TRUE(ball().onPlayerShoot(p)) << c.what;
        EXPECT_NEAR(ball().vSpeed.x, c.speed.x, 1e-9) << c.what;
        EXPECT_NEAR(ball().vSpeed.y, c.speed.y, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(ball().vSpeedZ, c.lift) << c.what;
    }
}

TEST_F(Game136Test, ABallOnTheAimPointLeavesInADrawnDirectionAtTheLeastSpeed)
{
    makeGame();
    start();
    struct Case {
        // A draw u becomes 10u - 5, so 0.9 and 0.5 give 4 and 0, a direction straight to the
        // right. Its length does not matter, since the ball leaves at the least speed of 250.
        const char* what;
        int side;
        std::vector<double> draws; ///< of the platform's source, x then y, each over [-5, 5)
        Vec2 speed;
    };
    // One component of a speed of 250 along a diagonal, about 176.8; draws of 0.2 and 0.8 give -3
    // and 3, equal in size.
    const double d = 250 / std::sqrt(2.0);
    const Case cases[] = {
        {"drawn to the right", 0, {0.9, 0.5}, {250, 0}},
        {"drawn back and to the left", 0, {0.2, 0.8}, {-d, d}},
        {"side 1, drawn toward its own edge", 1, {0.5, 0.1}, {0, -250}},
        {"both drawn as nothing: straight at the net", 0, {0.5, 0.5}, {0, -250}},
        {"both drawn as nothing, side 1", 1, {0.5, 0.5}, {0, 250}},
    };
    for (const Case& c : cases) {
        VolleyPlayer& p = player(c.side);
        p.vInstantSpeed = {};
        // Exactly on the aim point, 35 units behind the player as seen from the net, where the
        // distance is zero and gives no direction to shoot in.
        placeBall({p.vPos.x, p.vPos.y + (c.side == 0 ? 35 : -35)}, 50);
        // Installed last before the shot, so that nothing else uses up the two scripted numbers.
        runtime->setRandom(std::make_unique<Draws>(c.draws));
        ui->vTime -= 17;
        EXPECT_TRUE(ball().onPlayerShoot(p)) << c.what;
        EXPECT_NEAR(ball().vSpeed.x, c.speed.x, 1e-9) << c.what;
        EXPECT_NEAR(ball().vSpeed.y, c.speed.y, 1e-9) << c.what;
        EXPECT_DOUBLE_EQ(ball().vSpeedZ, -500) << c.what;
    }
}

TEST_F(Game136Test, OneShotAMillisecondAndSideZeroFirstWhenBothReach)
{
    makeGame();
    start();
    // Both players reach a ball between them: drags have carried them past the net limit,
    // where they stand until their own frame steps put them back.
    player(0).vPos = {305, 520};
    // Each player is 40 units from the ball, within the full reach of 70, and the ball's height of
    // 50 is under the limit, so what stops the second shot is the shared millisecond.
    player(1).vPos = {305, 440};
    placeBall({305, 480}, 50);
    // Moved once for both checks on purpose; moving it again between them would let side 1 shoot
    // back at once.
    ui->setTimeLeft(ui->vTime - 17);
    game->checkCollision(0);
    game->checkCollision(1);
    EXPECT_LT(ball().vSpeed.y, 0) << "side 0's shot, toward side 1";
    const Vec2 taken = ball().vSpeed;
    EXPECT_FALSE(ball().onPlayerShoot(player(1))) << "the same millisecond";
    EXPECT_EQ(ball().vSpeed, taken);
    // One millisecond is enough to lift the guard.
    ui->setTimeLeft(ui->vTime - 1);
    EXPECT_TRUE(ball().onPlayerShoot(player(1)));
}

// Touches and drags ---------------------------------------------------------------------------

TEST_F(Game136Test, ATouchMovesTheHalfItLandsInByTheFingersDisplacement)
{
    makeGame();
    start();
    down({100, 900}, 1);
    EXPECT_TRUE(player(0).vAction);
    EXPECT_EQ(player(0).vPos, (Vec2{305, 720})) << "the touch itself moves nothing";
    down({500, 600}, 2);
    EXPECT_EQ(player(0).vTouchId, 1) << "a second finger in the half is ignored";
    down({300, 480}, 3);
    EXPECT_FALSE(player(1).vAction) << "the net line is nobody's";
    move({130, 880}, 1);
    // The finger went 30 right and 20 up from where it landed, so the player goes from 305, 720 to
    // 335, 700 and does not jump to the finger.
    EXPECT_EQ(player(0).vPos, (Vec2{335, 700}));
    move({130, 500}, 2);
    EXPECT_EQ(player(0).vPos, (Vec2{335, 700})) << "another id moves nothing";
    move({130, 300}, 1);
    // From 880 to 300 the finger moves 580 up, and 700 - 580 = 120 is deep in the other half: a
    // move is not bounded by itself.
    EXPECT_DOUBLE_EQ(player(0).vPos.y, 120) << "past the net until the next frame step";
    step();
    // The frame step brings side 0 back to 85 units from the net line, 480 + 85, and moves its
    // graphic along with it.
    EXPECT_DOUBLE_EQ(player(0).vPos.y, 565);
    EXPECT_DOUBLE_EQ(player(0).vGraf->y(), 565);
    up({130, 300}, 1);
    EXPECT_FALSE(player(0).vAction);

    down({300, 100}, 4);
    EXPECT_TRUE(player(1).vAction);
    move({290, 90}, 4);
    EXPECT_EQ(player(1).vPos, (Vec2{295, 230}));
}

TEST_F(Game136Test, APauseCancelsADragAndADragEndingBetweenPointsLeavesThePlayerBounded)
{
    makeGame();
    start();
    down({300, 800}, 1);
    move({320, 800}, 1);
    game->pauseGame();
    EXPECT_FALSE(player(0).vAction) << "the drag is cut at the pause";
    game->resumeGame();
    // The old finger lifts after its drag was already cut; this late release must not disturb the
    // side or keep it from taking finger 2.
    up({320, 800}, 1);
    down({300, 800}, 2);
    EXPECT_TRUE(player(0).vAction) << "the side takes a new finger at once";
    EXPECT_EQ(player(0).vTouchId, 2);
    up({300, 800}, 2);

    // Low enough to land in one step, which ends the point and begins the pause between points.
    placeBall({300, 200}, 10);
    step();
    ASSERT_FALSE(game->vPointRunnning);
    down({300, 800}, 3);
    move({300, 100}, 3);
    // The drag leaves the player at 720 - 700 = 20, and no frame step follows, so the bound and
    // the redrawing checked below come from the release itself.
    up({300, 100}, 3);
    EXPECT_DOUBLE_EQ(player(0).vPos.y, 565);
    EXPECT_DOUBLE_EQ(player(0).vGraf->y(), 565) << "drawn where it stands";
}

// The computer --------------------------------------------------------------------------------

TEST_F(Game136Test, TheComputerClosesOnTheBallByItsLevelsShareAndKeepsOffTheNet)
{
    for (int level = 1; level <= 3; ++level) {
        kit::Toolz::setSeed(3);
        makeGame(level);
        start();
        for (int i = 0; i < 600 && !game->iaCanPlay(); ++i) ticks();
        ASSERT_TRUE(game->iaCanPlay());
        // The wait above may have let a point end or moved the computer, so the running flag, the
        // ball and the player are all set again before the measured step.
        game->vPointRunnning = true;
        placeBall({505, 440}, 300);
        player(1).vPos = {305, 240};
        // Runs the computer's step alone, so the ball stays where it was put.
        hooks().onFrameIA(GameXXX::kStepSeconds);
        // The part of the remaining distance covered in one step: 1/17, 1/14 and 1/11 for levels 1
        // to 3. At level 3 the first step covers 200 / 11, about 18.2 units on each axis.
        const double share = 1.0 / (20 - 3 * level);
        EXPECT_NEAR(player(1).vPos.x, 305 + 200 * share, 1e-9) << "level " << level;
        EXPECT_NEAR(player(1).vPos.y, 240 + 200 * share, 1e-9) << "level " << level;
        // The distance left shrinks by the same ratio each step. At level 1, the slowest, 200
        // units times (16/17) to the power 200 is about 0.001, well inside the tolerance of 1 on
        // x.
        for (int i = 0; i < 200; ++i) {
            placeBall({505, 440}, 300);
            hooks().onFrameIA(GameXXX::kStepSeconds);
        }
        // An exact match is possible here because y is stopped at its limit, while x keeps closing
        // on the ball by ever smaller steps.
        EXPECT_DOUBLE_EQ(player(1).vPos.y, Game136::kComputerMaxY) << "level " << level;
        EXPECT_NEAR(player(1).vPos.x, 505, 1) << "level " << level;
    }
}

TEST_F(Game136Test, TheComputerAtLevelThreeReturnsServesThatAnIdleHumanLets)
{
    kit::Toolz::setSeed(1);
    makeGame(3);
    start();
    // A shot is noticed by the change in vLastShoot, whose present value is taken first so that it
    // is not counted. The count does not tell the sides apart, so the score comparison at the end
    // is what shows the computer ahead.
    int shots = 0, last = ball().vLastShoot;
    for (int i = 0; i < 60 * 30 && !game->isGameOver(); ++i) {
        ticks();
        if (ball().vLastShoot != last) ++shots, last = ball().vLastShoot;
    }
    EXPECT_GT(shots, 0);
    EXPECT_GT(ui->getScore(1), ui->getScore(0));
}

TEST_F(Game136Test, TheEndLeavesThePuppetsAsThePlayLeftThem)
{
    // Both callbacks capture by reference, so endPlay gets the ui of the game that the first one
    // has just made.
    link->expectNoEndReaction(
        2,
        [&] {
            makeGame(3);
            start();
        },
        [&](bool byTarget) { endPlay(*ui, byTarget); });
}

TEST_F(Game136Test, TheHashFollowsEveryHiddenField)
{
    makeGame();
    start();
    auto& g = *game;
    // Each entry must really change its field, or the hash would rightly stay the same: a serve is
    // still pending after start(), so -1 is a new value, and no finger is down, so setting vAction
    // to true is one too.
    expectEachFlipMovesTheHash(g, {
        {"the point running", [&] { g.vPointRunnning = !g.vPointRunnning; }},
        {"the puff counter", [&] { ++g.vParticleFrame; }},
        {"the computer's puff counter", [&] { ++g.vParticleFrame2; }},
        {"the height speed", [&] { g.vBall->vSpeedZ += 1; }},
        {"the rally factor", [&] { g.vBall->vBallAcceleroCoef += 0.1; }},
        {"the serve", [&] { g.vBall->vLaunchSide = -1; }},
        {"the last shot", [&] { g.vBall->vLastShoot += 5; }},
        {"a finger's speed", [&] { g.vPlayers[1]->vInstantSpeed.x += 3; }},
        {"a drag", [&] { g.vPlayers[0]->vAction = true; }},
        {"a drag's finger", [&] { g.vPlayers[0]->vLastTouch.y += 4; }},
    });
}

} // namespace
} // namespace vyra::test
