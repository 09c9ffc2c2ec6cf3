// Pizza toppings: the art's rules (the pizza's disc, the toppings' radius and three frames,
// the arrow along +x), the share score, the starting toppings, the drag (its square, its
// touch, its longest length, the release on the spot), resting and falling, the fall tally,
// the contacts, the turn with the pizza, the drag cancelled by a pause, the Halloween look,
// the computer at each level and the replay hash.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>

#include "Games/Common/Vectors.hpp"
#include "Games/Game128/Game128.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game128::Game128;
using game128::Item;
using game128::Player;

// Frame step in seconds, handed to onFrame and used again in the expected speeds, so one step of
// friction 1.85 leaves a factor of 1 - 1.85/60 = 0.96917.
constexpr double kStep = 1.0 / 60;

// A test calls makeGame, then start if it needs a running game, then feeds touches straight to the
// game's hooks. Time passes in two ways: frames steps the game by itself, while ticks and playFor
// are for what hangs on tweens and delayed calls, such as removing a fallen topping or bringing
// the next one.
class Game128Test : public GameFixture<Handicaps, Game128> {
protected:
    void makeGame(int level = 0)
    {
        // The condition tells placeGame when setup is done: side 1's player exists.
        ui = placeGame(level, [this] { return bool(game->vPlayers[1]); });
        // A gtest ASSERT leaves just the function it stands in, here makeGame, and needs that
        // function to return void.
        ASSERT_TRUE(game->vPlayers[1]) << "the art was never converted";
    }
    void start()
    {
        startPlay();
        ASSERT_TRUE(game->isRunning());
    }
    // The id stands for the finger. Tests that need two fingers at once must pass different ids,
    // since the default is 1 in down, move and up alike.
    void down(Vec2 p, int id = 1) { hooks().onEventDown(MyTouch(p.x, p.y, id)); }
    void move(Vec2 p, int id = 1) { hooks().onEventMove(MyTouch(p.x, p.y, id)); }
    void up(Vec2 p, int id = 1) { hooks().onEventUp(MyTouch(p.x, p.y, id)); }
    /// A flick of side's waiting topping released at `to`.
    std::shared_ptr<Item> flick(int side, Vec2 to)
    {
        // Taken before the release, because the player later gets another vItem. The shared
        // pointer also keeps the topping readable once the game has dropped it from vItems.
        auto item = game->vPlayers[size_t(side)]->vItem;
        const Vec2 at = item->vPos;
        // Touch 7 belongs to side 0 and touch 8 to side 1, so flicks of the two sides cannot be
        // confused with each other or with the default touch 1.
        down(at, 7 + side);
        move(to, 7 + side);
        up(to, 7 + side);
        return item;
    }
    /// Frame steps of the game alone, the stage still (no tweens or delayed calls).
    void frames(int n)
    {
        for (int i = 0; i < n; ++i) hooks().onFrame(kStep);
    }
    Player& player(int side) { return *game->vPlayers[size_t(side)]; }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game128Test, ThePizzaIsADiscOfRadius290AtTheCentreAndItsMarksTurnAsParts)
{
    Library& library = runtime->library();
    auto bg = library.create("G128_BG");
    ASSERT_TRUE(bg);
    auto disc = bg->child("mcPizza");
    ASSERT_TRUE(disc);
    // Measured in the background's coordinates, where the disc's centre must be the field's centre
    // (305, 480).
    const Rect box = disc->getBounds(bg.get());
    EXPECT_NEAR(box.x + box.w / 2, 305, 0.5);
    EXPECT_NEAR(box.y + box.h / 2, 480, 0.5);
    EXPECT_NEAR(box.w / 2, Game128::kPizzaRadius, 0.5);
    EXPECT_NEAR(box.h / 2, Game128::kPizzaRadius, 0.5);

    auto marks = library.create("G128_Pizza");
    ASSERT_TRUE(marks);
    // Without this an empty clip would pass the loop below with nothing checked.
    ASSERT_GT(marks->numChildren(), 5u);
    for (const auto& part : marks->children()) {
        const Rect m = part->getBounds(marks.get());
        // Corners are measured from the clip's own origin, the point it turns about. A corner
        // nearer than 290 stays on the disc at whatever angle the marks stand.
        for (Vec2 corner : {Vec2{m.x, m.y}, Vec2{m.right(), m.y}, Vec2{m.x, m.bottom()}, Vec2{m.right(), m.bottom()}})
            EXPECT_LT(corner.length(), Game128::kPizzaRadius) << part->name << " lies on the pizza";
    }
    makeGame();
    ASSERT_TRUE(game->vPizza);
    EXPECT_TRUE(game->vPizza->part("mcLeaf1")) << "converted part by part";
    EXPECT_EQ(game->vPizza->x(), 305);
    EXPECT_EQ(game->vPizza->y(), 480);
    EXPECT_EQ(game->layerPizza->childIndex(game->vPizza.get()), 0) << "under the toppings";
}

TEST_F(Game128Test, AToppingIsADiscOfRadius45InThreeDifferentFramesAndTheArrowRunsAlongPlusX)
{
    Library& library = runtime->library();
    auto item = library.create("G128_Item");
    ASSERT_TRUE(item);
    ASSERT_EQ(item->totalFrames(), 3);
    for (int f = 1; f <= 3; ++f) {
        item->gotoAndStop(f);
        const Rect b = item->getBounds(item.get());
        // The shadow falls right and down; the disc's own edge is at 45 left and up.
        EXPECT_NEAR(b.x, -Item::kRadius, 1.5) << "frame " << f;
        EXPECT_NEAR(b.y, -Item::kRadius, 3.5) << "frame " << f;
        EXPECT_LE(b.right(), Item::kRadius + 4) << "frame " << f;
    }
    makeGame();
    auto art = game->image("item");
    ASSERT_TRUE(art);
    ASSERT_GE(art->vOrderTab.size(), 3u);
    // A set drops duplicates, so a size of 3 proves that no two frames were given the same
    // picture.
    EXPECT_EQ(std::set<int>(art->vOrderTab.begin(), art->vOrderTab.begin() + 3).size(), 3u) << "three pictures";

    auto line = library.create("G128_ArrowLine");
    auto head = library.create("G128_ArrowEnd");
    ASSERT_TRUE(line && head);
    const Rect l = line->getBounds(line.get());
    // The shaft runs from 0 to 100 along x and lies evenly about y = 0, so turning or stretching
    // it about its origin leaves the tail in place.
    EXPECT_NEAR(l.x, 0, 0.5);
    EXPECT_NEAR(l.w, 100, 0.5);
    EXPECT_NEAR(l.y + l.h / 2, 0, 0.5);
    const Rect h = head->getBounds(head.get());
    EXPECT_GT(h.right(), 40) << "the head points along +x";
    EXPECT_GT(h.x, -12);
}

TEST_F(Game128Test, TheShareScoreDropsTenAndItsFractionAndTheStartIsFourHundredNinetyEach)
{
    struct Case {
        int n, t, score;
    };
    // The score is 1000 * n / t less ten, with the fraction cut and nothing below 0. For 2 of 3
    // that is 666.67 - 10 = 656.67, so 656; 1 of 100 gives 10 - 10 = 0. An empty pizza gives 0
    // rather than a division by zero, and a full share stops at 990, short of the maximum of 1000.
    for (const Case& c : {Case{2, 4, 490}, Case{5, 5, 990}, Case{0, 5, 0}, Case{1, 3, 323}, Case{2, 3, 656},
                          Case{0, 0, 0}, Case{1, 100, 0}, Case{1, 1, 990}})
        EXPECT_EQ(Game128::shareScore(c.n, c.t), c.score) << c.n << " of " << c.t;

    makeGame();
    EXPECT_EQ(ui->getScoreMax(0), 1000);
    EXPECT_EQ(ui->getScoreMax(1), 1000);
    EXPECT_EQ(ui->getScore(0), 490);
    EXPECT_EQ(ui->getScore(1), 490);
    ASSERT_EQ(game->vItems.size(), 4u);
    // Each spot is 102.5 across and 102.5 down or up from the centre (305, 480), about 145 away
    // from it, which is half the pizza's radius.
    const Vec2 at[] = {{407.5, 582.5}, {202.5, 582.5}, {202.5, 377.5}, {407.5, 377.5}};
    for (size_t i = 0; i < 4; ++i) {
        // Sides alternate, starting with side 1. Other tests rely on this order when they pick
        // toppings 0 and 2 as side 1's.
        EXPECT_EQ(game->vItems[i]->vSide, i % 2 == 0 ? 1 : 0);
        EXPECT_NEAR(game->vItems[i]->vPos.x, at[i].x, 0.05);
        EXPECT_NEAR(game->vItems[i]->vPos.y, at[i].y, 0.05);
        EXPECT_TRUE(game->vItems[i]->isInPizza());
    }
    for (int side = 0; side < 2; ++side) {
        EXPECT_EQ(player(side).vMode, Player::Waiting);
        EXPECT_EQ(player(side).vItem->vPos, Item::launchSpot(side));
    }
    // The two spots mirror each other through the field's centre: 488 + 122 = 610 and 864 + 96 =
    // 960.
    EXPECT_EQ(Item::launchSpot(0), (Vec2{488, 864}));
    EXPECT_EQ(Item::launchSpot(1), (Vec2{122, 96}));
}

TEST_F(Game128Test, ADragStartsOnlyInTheToppingsSquareAndOnlyItsTouchMovesAndReleasesIt)
{
    makeGame();
    start();
    ticks(30); // the topping has slid in
    const Vec2 home = Item::launchSpot(0);
    struct Case {
        Vec2 at;
        bool starts;
    };
    // The square reaches 150 each way from the topping: 151 misses on either axis, while exactly
    // 150 to the left still counts. The last point is about 211 away on the diagonal, which a
    // circle of 150 would refuse.
    for (const Case& c : {Case{{home.x + 151, home.y}, false}, Case{{home.x, home.y - 151}, false},
                          Case{{home.x - 150, home.y + 90}, true}, Case{{home.x + 149, home.y - 149}, true}}) {
        down(c.at, 3);
        EXPECT_EQ(player(0).vMode == Player::Aiming, c.starts) << c.at.x << ", " << c.at.y;
        EXPECT_EQ(player(1).vMode, Player::Waiting) << "side 1's topping is far away";
        // Puts the topping back to Waiting. Otherwise the last case would find the mode still
        // Aiming from the case before it and pass without testing its own touch.
        player(0).cancelDrag();
    }
    // Another touch neither moves nor releases the drag.
    down(home, 4);
    move({home.x - 100, home.y - 100}, 5);
    EXPECT_DOUBLE_EQ(player(0).vArrow.length(), 0);
    up({home.x - 100, home.y - 100}, 5);
    EXPECT_EQ(player(0).vMode, Player::Aiming);
    // A long drag draws the arrow no longer than 300 and launches as one of 300.
    move({home.x, home.y - 400}, 4);
    EXPECT_DOUBLE_EQ(player(0).vArrow.length(), 300);
    auto item = player(0).vItem;
    up({home.x, home.y - 400}, 4);
    EXPECT_EQ(player(0).vMode, Player::Launched);
    // A released topping joins the end of vItems at once, before any frame has run.
    ASSERT_EQ(game->vItems.back(), item);
    frames(1);
    // The push follows the drag, so dragging up gives a negative y. The capped length gives 300 *
    // 1.2 * 190 / 45 = 1520, and one frame of friction leaves about 1473.1.
    EXPECT_NEAR(item->vSpeed.y, -300 * 1.2 * 190 / 45 * (1 - 1.85 * kStep), 1e-6);
    EXPECT_NEAR(item->vSpeed.x, 0, 1e-9);
    EXPECT_EQ(player(0).vMode, Player::Rolling);
    // While no topping waits, touches start nothing.
    down(home, 6);
    EXPECT_EQ(player(0).vMode, Player::Rolling);
}

TEST_F(Game128Test, TheHandicapLengthensTheFlickAndTheFriction)
{
    struct Case {
        int h;
        double arrow, damp;
    };
    // Each handicap step adds 200 to the longest arrow and 0.5 to the friction. Side 1 has no
    // handicap here and must keep 300.
    for (const Case& c : {Case{0, 300, 1.85}, Case{1, 500, 2.35}, Case{2, 700, 2.85}}) {
        // Must be set before makeGame, so that the new game is built with it.
        link->h0 = c.h;
        makeGame();
        start();
        EXPECT_DOUBLE_EQ(player(0).vArrowMax, c.arrow) << c.h;
        EXPECT_DOUBLE_EQ(player(1).vArrowMax, 300) << c.h;
        EXPECT_EQ(ui->getScoreMax(0), 1000);
        EXPECT_EQ(ui->getScoreMax(1), 1000);
        // A drag of 1000 is beyond the longest cap of 700, so each case launches at its own limit.
        auto item = flick(0, {488, 864 - 1000});
        frames(1);
        EXPECT_DOUBLE_EQ(item->vTuning.damp, c.damp);
        // Launch speed has a ceiling of 1850. Handicap 0 stays below it at 1520, while 500 and 700
        // would give about 2533 and 3547 and are both cut, so those two cases differ just by
        // friction: about 1777.5 against 1762.1 after one frame.
        const double speed = std::min(1850.0, c.arrow * 1.2 * 190 / 45) * (1 - c.damp * kStep);
        EXPECT_NEAR(item->vSpeed.length(), speed, 1e-6) << c.h;
    }
}

TEST_F(Game128Test, AReleaseOnTheSpotGivesNoPushAndTheToppingFallsInTheSecondFrame)
{
    makeGame();
    start();
    auto item = flick(0, Item::launchSpot(0));
    EXPECT_EQ(item->vSpeed, (Vec2{}));
    frames(1);
    EXPECT_FALSE(item->canFall);
    frames(1);
    EXPECT_TRUE(item->canFall);
    // The spot is about 425 from the centre, well past the radius of 290, so the topping drops as
    // soon as it may fall.
    EXPECT_TRUE(item->isFalling) << "its spot lies off the pizza";
    EXPECT_EQ(player(0).vMode, Player::Reloading);
    // Still 2 of 4; had the falling topping counted, 3 of 5 would give 590.
    EXPECT_EQ(ui->getScore(0), 490) << "a falling topping counts for nothing";
    // Gone 0.4 s later; a new topping comes 0.75 s after the rest.
    ticks(25);
    EXPECT_TRUE(std::find(game->vItems.begin(), game->vItems.end(), item) == game->vItems.end());
    EXPECT_EQ(game->vNbOut, 0) << "only side 1's falls are tallied";
    EXPECT_EQ(player(0).vMode, Player::Reloading);
    ticks(21);
    EXPECT_EQ(player(0).vMode, Player::Waiting);
    EXPECT_NE(player(0).vItem, item);
}

TEST_F(Game128Test, AToppingThatRestsOnThePizzaCountsAndTurnsWithIt)
{
    makeGame();
    start();
    // From side 0's spot toward the centre: about 250 units of slide stop it on the pizza.
    const Vec2 home = Item::launchSpot(0);
    const Vec2 dir = scaledTo(Game128::kCentre - home, 1);
    // A drag of 100 starts at about 506.7. Friction of 1.85 slows that to 50 after roughly (506.7
    // - 50) / 1.85 = 247 units, which from 425 away ends about 178 from the centre.
    auto item = flick(0, home + dir * 100);
    int n = 0;
    // The limit of 600 frames, ten seconds, ends the loop if the topping never slows; the
    // assertion after it then reports that.
    while (!item->canFall && n < 600) {
        frames(1);
        ++n;
    }
    ASSERT_TRUE(item->canFall);
    EXPECT_LT(item->vSpeed.length(), 50);
    EXPECT_TRUE(item->onPizza());
    EXPECT_FALSE(item->isFalling);
    EXPECT_EQ(ui->getScore(0), 590) << "three of five";
    EXPECT_EQ(ui->getScore(1), 390);
    // At rest it turns 20 degrees a second about the centre, keeping its distance.
    frames(60);
    // Clears what is left of the slide, so that the pizza's turn is what moves the topping during
    // the measured frames.
    item->vSpeed = {};
    const Vec2 r0 = item->vPos - Game128::kCentre;
    frames(30);
    const Vec2 r1 = item->vPos - Game128::kCentre;
    EXPECT_NEAR(r1.length(), r0.length(), 1e-6);
    const double turned = std::atan2(r1.y, r1.x) - std::atan2(r0.y, r0.x);
    // 30 frames are half a second, so 10 degrees. The remainder folds the jump of atan2 at 180:
    // from 175 to -175 the difference is -350, which becomes 10.
    EXPECT_NEAR(std::remainder(turned * 180 / M_PI, 360), 10, 1e-6);
    EXPECT_NEAR(item->vGraf->rotation(), std::atan2(r1.y, r1.x) * 180 / M_PI, 1e-6);
}

TEST_F(Game128Test, ToppingsPushEachOtherOnlyWhenCloserThanEightyFive)
{
    struct Case {
        double d;
        bool push;
    };
    // Contact starts strictly below 85, five less than two radii, so toppings may overlap a little
    // without pushing. The force is 190 for each unit of depth: 190 at distance 84 and 8550 at 40.
    for (const Case& c : {Case{85, false}, Case{86, false}, Case{84, true}, Case{40, true}}) {
        makeGame();
        start();
        Item& a = *game->vItems[0];
        Item& b = *game->vItems[1];
        a.setPos(305 + c.d / 2, 480);
        b.setPos(305 - c.d / 2, 480);
        a.vSpeed = b.vSpeed = {};
        // Called directly, with no frame in between, so the forces read below have not yet been
        // used up or mixed with motion.
        game->checkContacts();
        EXPECT_EQ(a.vForce.x > 0, c.push) << c.d;
        EXPECT_EQ(b.vForce.x < 0, c.push) << c.d;
        EXPECT_NEAR(a.vForce.x, c.push ? (85 - c.d) * 190 : 0, 1e-6) << c.d;
        EXPECT_NEAR(a.vForce.x + b.vForce.x, 0, 1e-9);
    }
    // Two toppings on one point have no line between them: no push, no undefined numbers.
    Item& a = *game->vItems[2];
    Item& b = *game->vItems[3];
    a.setPos(305, 250);
    b.setPos(305, 250);
    // Clears earlier forces, so that what is read next comes from this one pass.
    a.vForce = b.vForce = {};
    game->checkContacts();
    EXPECT_EQ(a.vForce, (Vec2{}));
    // An undefined force would show up here, because the update carries it into the position.
    a.update(kStep);
    EXPECT_TRUE(std::isfinite(a.vPos.x) && std::isfinite(a.vPos.y));
}

TEST_F(Game128Test, SideOnesFallsAreTalliedAtRemovalAndTakenBySideZerosNextFlick)
{
    makeGame();
    start();
    // Both of side 1's starting toppings are pushed off the rim.
    for (size_t i : {0u, 2u}) {
        Item& item = *game->vItems[i];
        ASSERT_EQ(item.vSide, 1);
        // 300 above the centre is past the rim at 290. Both toppings land on the same point, where
        // they do not push each other.
        item.setPos(305, 480 - 300);
    }
    frames(1);
    // The score changes when the fall begins: side 0 now has 2 of 2. The tally and the list wait
    // for the removal about 0.4 s later.
    EXPECT_EQ(ui->getScore(0), 990);
    EXPECT_EQ(ui->getScore(1), 0);
    EXPECT_EQ(game->vNbOut, 0) << "not yet removed";
    ticks(25);
    EXPECT_EQ(game->vNbOut, 2);
    EXPECT_EQ(game->vItems.size(), 2u);
    flick(0, {488, 760});
    // The flick moves the tally of 2 into vNbOutMax and starts counting again from 0.
    EXPECT_EQ(game->vNbOutMax, 2);
    EXPECT_EQ(game->vNbOut, 0);
}

TEST_F(Game128Test, APauseDropsAHeldDragWithNoFlick)
{
    makeGame();
    start();
    const Vec2 home = Item::launchSpot(0);
    down(home, 2);
    move({home.x - 50, home.y - 200}, 2);
    ASSERT_EQ(player(0).vMode, Player::Aiming);
    game->pauseGame();
    EXPECT_EQ(player(0).vMode, Player::Waiting);
    EXPECT_FALSE(player(0).vArrow.vShaft->visible());
    game->resumeGame();
    // The same finger that held the drag before the pause; its drag is gone, so the release must
    // find nothing to launch.
    up({home.x - 50, home.y - 200}, 2);
    EXPECT_EQ(game->vItems.size(), 4u) << "the late release flicks nothing";
    EXPECT_EQ(player(0).vMode, Player::Waiting);
    down(home, 3);
    EXPECT_EQ(player(0).vMode, Player::Aiming) << "the topping can be dragged again";
}

TEST_F(Game128Test, AtHalloweenOneSidesToppingsShowTheLanternSlice)
{
    // A static that outlives the game, so it is set before makeGame and changed again before the
    // ordinary game at the end.
    Global::vPeriodForced = "halloween";
    std::set<int> sides;
    // Fixed seeds make the draws repeatable, and eight of them are enough for both sides to come
    // up.
    for (unsigned seed = 1; seed <= 8; ++seed) {
        runtime->setRandom(std::make_unique<SeededRandom>(seed));
        makeGame();
        ASSERT_TRUE(game->vAltItem == 0 || game->vAltItem == 1);
        sides.insert(game->vAltItem);
        // Ordinary frames are side + 1, so 1 for side 0 and 2 for side 1; frame 3 replaces that
        // for the side in vAltItem. With no special look vAltItem is -1, which matches neither
        // side.
        for (const auto& item : game->vItems)
            EXPECT_EQ(item->vGraf->currentFrame(), item->vSide == game->vAltItem ? 3 : item->vSide + 1);
        EXPECT_EQ(player(game->vAltItem).vItem->vGraf->currentFrame(), 3);
    }
    EXPECT_EQ(sides.size(), 2u) << "either side, by chance";
    Global::vPeriodForced = "default";
    makeGame();
    EXPECT_EQ(game->vAltItem, -1);
    for (const auto& item : game->vItems) EXPECT_EQ(item->vGraf->currentFrame(), item->vSide + 1);
}

TEST_F(Game128Test, TheComputerFlicksAtThePaceOfItsLevelAndAtLevelOneOnlyByItsAimError)
{
    // Its drag toward an aim, less 10 across, cut to 200, 100 and 0 by level.
    const Vec2 home = Item::launchSpot(1);
    const Vec2 far = Game128::kCentre;
    const Vec2 toward = scaledTo(far - home - Vec2{10, 0}, 1);
    EXPECT_EQ(Game128::iaFlick(far, 1), (Vec2{}));
    for (int level : {2, 3}) {
        const Vec2 v = Game128::iaFlick(far, level);
        // From the launch spot to the centre, less 10 across, is (173, 384), about 421 long, so
        // both levels are cut: to 100 at level 2 and 200 at level 3.
        EXPECT_NEAR(v.length(), 100.0 * (level - 1), 1e-9);
        EXPECT_NEAR(v.x, toward.x * v.length(), 1e-9);
        EXPECT_NEAR(v.y, toward.y * v.length(), 1e-9);
    }
    // (60, 50) less 10 across is (50, 50), about 71 long and under level 3's limit of 200, so it
    // is returned uncut.
    EXPECT_EQ(Game128::iaFlick(home + Vec2{60, 50}, 3), (Vec2{50, 50})) << "within reach it stays";

    struct Case {
        int level, least, most;
    };
    // Twenty seconds against an idle human on a fixed seed.
    for (const Case& c : {Case{1, 3, 5}, Case{2, 5, 7}, Case{3, 7, 9}}) {
        // Seeded before makeGame, so that draws made while the game is set up repeat too. The
        // ranges below hold for this seed and need another look if the order of draws changes.
        kit::Toolz::setSeed(5);
        makeGame(c.level);
        start();
        playFor(*ui, 20000);
        EXPECT_GE(player(1).vFlicks, c.least) << "level " << c.level;
        EXPECT_LE(player(1).vFlicks, c.most) << "level " << c.level;
        EXPECT_EQ(player(0).vFlicks, 0);
    }
}

TEST_F(Game128Test, TheHashFollowsEveryHiddenField)
{
    makeGame(3);
    start();
    auto& g = *game;
    // Each entry changes one field and does not restore it. A new entry must write a value the
    // running game does not already hold, as canFall = false does for a starting topping, or the
    // hash has no reason to move.
    expectEachFlipMovesTheHash(g, {
        {"the pizza's turn", [&] { g.vPizzaRotation += 1; }},
        {"the Halloween side", [&] { g.vAltItem = 1; }},
        {"the fall tally", [&] { ++g.vNbOut; }},
        {"its best", [&] { ++g.vNbOutMax; }},
        {"the computer's state", [&] { g.vIAMode = 1 - g.vIAMode; }},
        {"a topping's speed", [&] { g.vItems[1]->vSpeed.x += 1; }},
        {"a topping subject to the rim", [&] { g.vItems[2]->canFall = false; }},
        {"a player's mode", [&] { g.vPlayers[0]->vMode = Player::Reloading; }},
        {"the drag's touch", [&] { g.vPlayers[1]->vDragTouchId = 42; }},
        {"flicks", [&] { ++g.vPlayers[1]->vFlicks; }},
    });
}

TEST_F(Game128Test, LateTicksAreOrdinaryStepsOfTheToppings)
{
    // The toppings, the players and the computer after ticks 0.2 and 1 s late are as after
    // plain ticks. The bursts are left out: the kit's burst clock keeps its smoothing from one
    // game to the next in a process, so they differ between plays that are otherwise equal.
    auto play = [this](int lateMs) {
        // Both sources of chance, the runtime's and the kit's, are reseeded for each play. If one
        // were left running, the plays would differ for reasons unrelated to late ticks.
        runtime->setRandom(std::make_unique<SeededRandom>(3));
        kit::Toolz::setSeed(3);
        makeGame(3);
        start();
        lateTicks(120, lateMs);
        StateHash h;
        // The hash joins the game's own state, the tree of the pizza layer and both scores, so a
        // difference in any of them shows.
        hooks().addHashState(h);
        h.addTree(*game->layerPizza);
        h.add(ui->getScore(0));
        h.add(ui->getScore(1));
        return h.hex();
    };
    const std::string plain = play(0);
    // Shows that the computer really played, so equal hashes mean something. It must stand before
    // the next play, which puts a new game in place.
    EXPECT_GT(player(1).vFlicks, 2);
    for (int ms : {200, 1000}) {
        SCOPED_TRACE(std::to_string(ms) + " ms late");
        EXPECT_EQ(play(ms), plain);
    }
}

} // namespace
} // namespace vyra::test

