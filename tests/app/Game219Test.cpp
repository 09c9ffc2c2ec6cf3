// The door calendar: the art's layouts and door box against the rules' numbers, the order in
// which doors take a tap, the race to the last number and the end it forces, the hints of a
// handicapped side, the computer's pace, and nothing looked up once every number is taken.
#include <gtest/gtest.h>

#include <vector>

#include <functional>

#include <memory>
#include <set>

#include "Games/Game219/DoorLayout.hpp"
#include "Games/Game219/DoorRace.hpp"
#include "Games/Game219/Game219.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game219::DoorLayout;
using game219::DoorPace;
using game219::DoorRace;
using game219::Game219;
using Kind = DoorRace::Tap::Kind;

constexpr double kHW = DoorRace::kDoorHalfWidth;
constexpr double kHH = DoorRace::kDoorHalfHeight;

class Game219Test : public GameFixture<Handicaps, Game219> {
protected:
    /// A game on the stage with its field built, before its start; level 0 is two people.
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vBCBubble[0]); });
        ASSERT_TRUE(game->vBCBubble[0]) << "the art was never converted";
    }
    void start() { startPlay(); }
    void play(int millis) { playFor(*ui, millis); }
    /// A tap on the centre of a side's door with that number.
    void tapDoor(int side, int number)
    {
        const Vec2 p = *game->vRace.doorPoint(side, number);
        hooks().onEventDown(MyTouch(p.x, p.y, 1));
    }
    std::string doorLabel(int side, int number) const
    {
        auto& door = game->vBCCaseList[size_t(side)][size_t(number - 1)];
        return door->vCurrentAnim.value_or("");
    }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game219Test, EveryLayoutHasGaplessDoorsWhoseBoxesNeverOverlapTurnedOrNot)
{
    Library& library = runtime->library();
    ASSERT_EQ(game219::layoutFrames(library), 3) << "one frame per tile set, each with its computer interval";

    // The door's drawing fills the rules' box to the unit, and it and the bubble count far
    // enough for every layout.
    auto door = library.create("G219_case");
    ASSERT_TRUE(door);
    const Rect box = door->getBounds(door.get());
    EXPECT_NEAR(box.left(), -kHW, 1);
    EXPECT_NEAR(box.right(), kHW, 1);
    EXPECT_NEAR(box.top(), -kHH, 1);
    EXPECT_NEAR(box.bottom(), kHH, 1);
    const int doorNumbers = door->childClip("mcNumber")->totalFrames();
    const int bubbleNumbers = library.create("G219_Bubble")->childClip("mcNumber")->totalFrames();

    for (int frame = 1; frame <= 3; ++frame) {
        SCOPED_TRACE("tile set " + std::to_string(frame));
        const DoorLayout layout = game219::readLayout(library, frame);
        EXPECT_TRUE(layout.strayDoors.empty()) << layout.strayDoors.front();
        const int n = int(layout.doors.size());
        EXPECT_GE(n, 11);
        EXPECT_LE(n, doorNumbers);
        EXPECT_LE(n, bubbleNumbers);

        // Side 0's doors and side 1's, the same points turned about the field's centre.
        std::vector<Vec2> all = layout.doors;
        for (Vec2 p : layout.doors) all.push_back({610 - p.x, 960 - p.y});
        for (size_t i = 0; i < all.size(); ++i) {
            EXPECT_GE(all[i].x - kHW, 0);
            EXPECT_LE(all[i].x + kHW, 610);
            EXPECT_GE(all[i].y - kHH, 0);
            EXPECT_LE(all[i].y + kHH, 960);
            for (size_t j = i + 1; j < all.size(); ++j) {
                const bool apart = std::abs(all[i].x - all[j].x) >= 2 * kHW || std::abs(all[i].y - all[j].y) >= 2 * kHH;
                EXPECT_TRUE(apart) << "doors " << i << " and " << j << " overlap";
            }
        }
        EXPECT_GT(layout.puppet.scaleX, 0);
    }
}

TEST_F(Game219Test, ATapGoesToTheFirstClosedDoorUnderItSideZeroFirstThenByNumber)
{
    // A made-up layout where the boxes overlap: door 1 at (100, 500), door 2 just right of it.
    DoorRace race;
    race.reset({{100, 500}, {150, 500}, {400, 300}});
    // (125, 500) lies in side 0's doors 1 and 2, and in none of side 1's (510, 460 / 460, 460).
    auto tap = race.tap({125, 500});
    EXPECT_EQ(tap.kind, Kind::Right);
    EXPECT_EQ(tap.side, 0);
    EXPECT_EQ(tap.number, 1);
    EXPECT_TRUE(race.isOpened(0, 1));
    EXPECT_TRUE(race.isOpened(1, 1)) << "the other side's door of the number opens too";
    EXPECT_EQ(race.next(), 2);
    EXPECT_EQ(race.total(0), 1);

    // Door 1 is open: the same point now finds door 2.
    tap = race.tap({125, 500});
    EXPECT_EQ(tap.number, 2);
    EXPECT_EQ(tap.kind, Kind::Right);

    // Side 1's door 3 stands at (210, 660); its box edge counts, one unit past it does not.
    struct Case {
        Vec2 at;
        Kind kind;
        int side;
    };
    DoorRace wrong;
    wrong.reset({{100, 500}, {150, 500}, {400, 300}});
    for (const Case& c : {Case{{210 + kHW, 660}, Kind::Wrong, 1}, Case{{210 + kHW + 1, 660}, Kind::None, -1},
                          Case{{400, 300 - kHH}, Kind::Wrong, 0}, Case{{5, 5}, Kind::None, -1}}) {
        tap = wrong.tap(c.at);
        EXPECT_EQ(tap.kind, c.kind) << c.at.x << "," << c.at.y;
        EXPECT_EQ(tap.side, c.side);
    }
    EXPECT_EQ(wrong.next(), 1) << "a wrong door changes nothing";
    EXPECT_FALSE(wrong.isOpened(1, 3));

    // Side 0's door 1 at (300, 470) and side 1's at (310, 490) share (305, 480): side 0 takes
    // it, and a tap counts for the door's owner whoever made it.
    DoorRace shared;
    shared.reset({{300, 470}, {100, 200}});
    tap = shared.tap({305, 480});
    EXPECT_EQ(tap.side, 0);
    EXPECT_EQ(tap.kind, Kind::Right);
    tap = shared.tap({305, 480});
    EXPECT_EQ(tap.kind, Kind::None) << "both doors of the number are open now";
}

TEST_F(Game219Test, TheLastNumberEndsTheRaceLevelTakesDrawAndAHandicappedSideWinsAtItsTarget)
{
    makeGame();
    const int n = game->vNBMaxTiles;
    ASSERT_EQ(ui->getScoreMax(0), n);
    start();
    // A wrong door only rattles.
    tapDoor(0, 2);
    EXPECT_EQ(doorLabel(0, 2), "alert,alert_end");
    EXPECT_EQ(ui->getScore(0), 0);

    // Both sides take numbers in turn; the last leaves them level, so both reach the target.
    for (int k = 1; k <= n; ++k) {
        const int side = k % 2;
        tapDoor(side, k);
        EXPECT_EQ(doorLabel(side, k), "open,open_end");
        EXPECT_EQ(doorLabel(1 - side, k), "open,open_end");
        EXPECT_FALSE(game->vBCCaseList[size_t(1 - side)][size_t(k - 1)]->part("mcPresent")->visible());
        if (k < n) {
            EXPECT_EQ(ui->getScore(0) + ui->getScore(1), k);
            // Both bubbles show the number to look for now.
            for (auto& bubble : game->vBCBubble) EXPECT_EQ(bubble->part("mcNumber")->currentFrame(), k + 1);
        }
    }
    EXPECT_EQ(ui->getScore(0), n);
    EXPECT_EQ(ui->getScore(1), n);
    EXPECT_EQ(ui->getWinner(), -1);
    // No number is left to show.
    for (auto& bubble : game->vBCBubble) EXPECT_EQ(bubble->vCurrentAnim.value_or(""), "hide,hide_end");

    // Side 0 with a handicap of 1: its target is five numbers lower and it wins on reaching it.
    link->h0 = 1;
    makeGame();
    const int target = game->vNBMaxTiles - 5;
    ASSERT_EQ(ui->getScoreMax(0), target);
    ASSERT_EQ(ui->getScoreMax(1), game->vNBMaxTiles);
    start();
    for (int k = 1; k <= target; ++k) tapDoor(0, k);
    EXPECT_TRUE(ui->vScoreMaxReached);
    EXPECT_EQ(ui->getWinner(), 0);
    EXPECT_EQ(ui->getScore(1), 0);
}

TEST_F(Game219Test, AfterTheLastNumberNoDoorIsLookedUpNoTapScoresAndNoHintShows)
{
    DoorRace race;
    std::vector<Vec2> points;
    for (int i = 0; i < 11; ++i) points.push_back({50 + 45.0 * i, 200});
    race.reset(points);
    for (int k = 1; k <= 11; ++k) ASSERT_EQ(race.tap(*race.doorPoint(1, k)).kind, Kind::Right);
    EXPECT_TRUE(race.finished());
    EXPECT_FALSE(race.doorPoint(0, race.next()).has_value());
    EXPECT_EQ(race.hintDue(1000000, 2, 0), -1);
    for (int k = 1; k <= 11; ++k) EXPECT_EQ(race.tap(*race.doorPoint(0, k)).kind, Kind::None);

    // The game, in the frame in which the last number ends it: its frame steps still run once.
    link->h0 = 2;
    makeGame(3);
    link->h0 = 0;
    start();
    const int n = game->vNBMaxTiles;
    for (int k = 1; k <= n; ++k) tapDoor(1, k);
    const int s0 = ui->getScore(0), s1 = ui->getScore(1);
    ui->setTimeLeft(ui->vTime - (20000));
    hooks().onFrame(1.0 / 60);
    hooks().onFrameIA(1.0 / 60);
    for (int k = 1; k <= n; ++k) {
        tapDoor(0, k);
        tapDoor(1, k);
    }
    EXPECT_EQ(ui->getScore(0), s0);
    EXPECT_EQ(ui->getScore(1), s1);
    for (int side = 0; side < 2; ++side)
        for (int k = 1; k <= n; ++k) EXPECT_EQ(doorLabel(side, k), "open,open_end");
}

TEST_F(Game219Test, OnlyAHandicappedSideSeesItsNextDoorPulse)
{
    DoorRace race;
    race.reset({{100, 300}, {300, 300}, {500, 300}});
    race.restartHints(0);
    // Handicap 1: more than 2 s after the last success; handicap 2: more than 1 s.
    EXPECT_EQ(race.hintDue(2000, 1, 0), -1);
    EXPECT_EQ(race.hintDue(2001, 1, 0), 0);
    EXPECT_EQ(race.hintDue(3000, 1, 0), -1);
    EXPECT_EQ(race.hintDue(4002, 1, 0), 0);
    EXPECT_EQ(race.hintDue(5003, 0, 2), 1);
    EXPECT_EQ(race.hintDue(100000, 0, 0), -1);

    link->h1 = 1;
    makeGame();
    start();
    play(2100);
    EXPECT_EQ(doorLabel(1, 1), "pulse,pulse_end");
    EXPECT_NE(doorLabel(0, 1), "pulse,pulse_end");
    // A success restarts the clock: the next door waits its two seconds again.
    tapDoor(0, 1);
    play(1500);
    EXPECT_NE(doorLabel(1, 2), "pulse,pulse_end");
    play(700);
    EXPECT_EQ(doorLabel(1, 2), "pulse,pulse_end");
}

TEST_F(Game219Test, TheComputerWaitsByLevelAndTakesItsOwnNextDoor)
{
    // T = 1250, level 2, next number 5: T' = 1125, a wait of 750 plus 0 to 749.
    DoorPace pace(1250);
    EXPECT_EQ(pace.interval(5), 1125);
    pace.reset(1125, 2, 0.999, 100);
    EXPECT_EQ(pace.wait(), 750);
    EXPECT_EQ(pace.waitRandom(), 749);
    EXPECT_FALSE(pace.due(100 + 1498));
    EXPECT_TRUE(pace.due(100 + 1499));
    pace.reset(2000, 3, 0, 0);
    EXPECT_EQ(pace.wait(), 1000);

    for (int level = 1; level <= 3; ++level) {
        makeGame(level);
        start();
        play(9000);
        const int taken = ui->getScore(1);
        EXPECT_GE(taken, 2) << "level " << level;
        if (level == 3) {
            // Aiming exactly, it takes its own doors one after the other, never one of the human's.
            EXPECT_EQ(ui->getScore(0), 0);
            EXPECT_EQ(game->vRace.next(), taken + 1);
        }
    }
}

TEST_F(Game219Test, TheHashFollowsEveryHiddenField)
{
    makeGame(3);
    start();
    auto& g = *game;
    expectEachFlipMovesTheHash(g, {
        {"tile set", [&] { ++g.vTileSet; }},
        {"doors to open", [&] { ++g.vNBMaxTiles; }},
        {"phase", [&] { g.vPhaseGame = !g.vPhaseGame; }},
        {"a door opened", [&] { g.vRace.tap(*g.vRace.doorPoint(0, g.vRace.next())); }},
        {"hint clocks", [&] { g.vRace.restartHints(g.now() + 5000); }},
        {"computer's pace", [&] { g.vPace.reset(4321, 3, 0.5, g.now() + 77); }},
    });
}

} // namespace
} // namespace vyra::test
