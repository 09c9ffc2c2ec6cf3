// Window boos: the house and ghost art against the rules' numbers, the spawns (one window
// never used, no two at a window, the waits and the growing share of flights), the tap rule
// for ghosts and faces in either copy, the handicap, the computer's taps by level, and the
// freeze at the end.
#include <gtest/gtest.h>

#include <vector>

#include <functional>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

#include "Games/Game217/Game217.hpp"
#include "Games/Game217/ghost.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game217::Game217;
using game217::ghost;

/// The mode as the game sees it: handicaps set by the test, and each face a 60 x 80 picture
/// standing on its origin like a puppet, so that faces can be tapped.
class Faces : public Handicaps {
public:
    std::shared_ptr<MyPuppet> puppet(int, int) const override
    {
        // A puppet without a look (it draws nothing of its own) holding the picture.
        auto s = std::make_shared<MyPuppet>(0, 0);
        auto pic = std::make_shared<Bitmap>(std::make_shared<BitmapData>(200, 300, true, 0xFFFFFFFF));
        pic->setPosition(-100, -300);
        s->addChild(pic);
        return s;
    }
};

class Game217Test : public GameFixture<Faces, Game217> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vBCBG2); });
        ASSERT_TRUE(game->vBCBG2) << "the art was never converted";
    }
    void start() { startPlay(); }
    void play(int millis) { playFor(*ui, millis); }
    /// A spawn of copy 1 (side 0's) or copy 2 in field units.
    Vec2 fieldPos(int side, const ghost& g) const { return game->houseToField(side, {g.x(), g.y()}); }
    void tapAt(Vec2 p, int id = 1) { hooks().onEventDown(MyTouch(p.x, p.y, id)); }
    int markFrame(int copy, const std::string& name) const
    {
        auto house = copy == 0 ? game->vBCBG1 : game->vBCBG2;
        auto mark = house->part(name);
        return mark && mark->visible() ? mark->currentFrame() : 0;
    }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game217Test, TheHouseHasSixWindowsAwayFromTheMiddleAndGhostsKeepTheirOriginInside)
{
    Library& library = runtime->library();
    auto house = library.create("G217_Mansion");
    ASSERT_TRUE(house);
    auto layer = house->childClip("mcMetaGhost");
    ASSERT_TRUE(layer);
    EXPECT_EQ(layer->x(), 0);
    EXPECT_EQ(layer->y(), 0);
    EXPECT_EQ(layer->rotation(), 0);
    EXPECT_EQ(layer->scaleX(), 1);
    EXPECT_EQ(layer->scaleY(), 1);
    const int layerDepth = house->childIndex(layer.get());

    std::vector<Vec2> windows;
    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE("window " + std::to_string(n));
        auto fg = house->childClip("mcWFG" + std::to_string(n));
        auto bg = house->childClip("mcWBG" + std::to_string(n));
        ASSERT_TRUE(fg && bg);
        EXPECT_EQ(fg->totalFrames(), 2);
        EXPECT_EQ(bg->totalFrames(), 2);
        EXPECT_EQ(fg->x(), bg->x());
        EXPECT_EQ(fg->y(), bg->y());
        // The background mark lies under the ghosts, the foreground mark above them.
        EXPECT_LT(house->childIndex(bg.get()), layerDepth);
        EXPECT_GT(house->childIndex(fg.get()), layerDepth);
        // A ghost starting 50 units above its window keeps more than 100 units from the
        // mid-line, and one coming from a side stays inside the house.
        EXPECT_GE(fg->y(), 150);
        EXPECT_LE(fg->y() + ghost::kOffset, Game217::kHouseH - 60);
        EXPECT_GE(fg->x() - ghost::kOffset, 60);
        EXPECT_LE(fg->x() + ghost::kOffset, Game217::kHouseW - 60);
        for (Vec2 w : windows) EXPECT_GE(std::hypot(w.x - fg->x(), w.y - fg->y()), 120);
        windows.push_back({fg->x(), fg->y()});
    }
    // Nothing but the marks and the layer: the house itself is the opaque backdrop.
    EXPECT_EQ(house->numChildren(), 13u);
    auto g = library.create("G217_Ghost");
    ASSERT_TRUE(g);
    for (const char* label : {"anim", "anim_end", "anim2", "anim2_end"}) {
        const auto& labels = g->labels();
        EXPECT_TRUE(std::any_of(labels.begin(), labels.end(), [&](auto& l) { return l.first == label; })) << label;
    }
    auto look = g->childClip("mcGhost");
    ASSERT_TRUE(look);
    ASSERT_GE(look->totalFrames(), 2) << "a ghost has several looks";
    for (int f = 1; f <= g->totalFrames(); ++f) {
        g->gotoAndStop(f);
        auto part = g->childClip("mcGhost");
        for (int l = 1; l <= part->totalFrames(); ++l) {
            part->gotoAndStop(l);
            const Rect box = g->getBounds(g.get());
            SCOPED_TRACE("frame " + std::to_string(f) + " look " + std::to_string(l));
            EXPECT_LE(box.left(), -15);
            EXPECT_GE(box.right(), 15);
            EXPECT_LE(box.top(), -15);
            EXPECT_GE(box.bottom(), 15);
        }
    }
}

TEST_F(Game217Test, TheBackdropDrawsEachWindowWhereItsMarksStandInBothHouses)
{
    makeGame();
    auto bo = game->image("bg")->getBitmapObject(1);
    ASSERT_TRUE(bo && bo->vBD);
    // The brightness (r + g + b) of the backdrop at a field point.
    auto bright = [&](Vec2 p) {
        const uint32_t c = bo->vBD->getPixel32(int((p.x - bo->vX) / bo->vScaleX), int((p.y - bo->vY) / bo->vScaleY));
        return int((c >> 16) & 0xFF) + int((c >> 8) & 0xFF) + int(c & 0xFF);
    };
    for (int w = 0; w < Game217::kWindows; ++w) {
        const Vec2 at = game->windowPos(w);
        for (int side = 0; side < 2; ++side) {
            SCOPED_TRACE("window " + std::to_string(w + 1) + " of house " + std::to_string(side + 1));
            // The dark pane at the mark's point, the lit wall beside the window's frame.
            EXPECT_LT(bright(game->houseToField(side, at)), 200);
            EXPECT_GT(bright(game->houseToField(side, at + Vec2{-70, 0})), 250);
            EXPECT_GT(bright(game->houseToField(side, at + Vec2{70, 0})), 250);
        }
    }
}

TEST_F(Game217Test, OneWindowStaysEmptyAndNoTwoSpawnsShareAWindow)
{
    for (int round = 0; round < 3; ++round) {
        makeGame();
        const int unused = game->unusedWindow();
        ASSERT_GE(unused, 0);
        start();
        ASSERT_EQ(game->vGhostList1.size(), 1u) << "the first spawn comes at once";
        EXPECT_LT(game->vGhostList1[0]->vType, 4) << "and never flies";
        EXPECT_EQ(game->vGhostList2.size(), 1u);

        std::set<int> used;
        for (int t = 0; t < 29000; t += 17) {
            ticks();
            ASSERT_EQ(game->vGhostList1.size(), game->vGhostList2.size());
            std::set<int> now;
            for (size_t i = 0; i < game->vGhostList1.size(); ++i) {
                const auto& a = game->vGhostList1[i];
                const auto& b = game->vGhostList2[i];
                EXPECT_EQ(a->vWindowNum, b->vWindowNum);
                EXPECT_EQ(a->vGhost, b->vGhost);
                if (!a->vGhost) {
                    EXPECT_LT(a->vType, 4) << "a face never flies";
                }
                EXPECT_TRUE(now.insert(a->vWindowNum).second) << "two spawns at window " << a->vWindowNum;
                used.insert(a->vWindowNum);
            }
        }
        EXPECT_EQ(used.count(unused), 0u);
        EXPECT_EQ(used.size(), 5u);
        EXPECT_GT(game->vFaces, 0);
        // The waits have reached their floor, and flights come more often.
        EXPECT_DOUBLE_EQ(game->vRandomTimer, 1);
        EXPECT_DOUBLE_EQ(game->vTimerMin, 0.25);
        EXPECT_GT(game->vRandomType, 6);
    }
}

TEST_F(Game217Test, AFlightRunsThroughItsPointsAndLeavesTheHouse)
{
    makeGame();
    struct Case {
        double points;
        size_t random;
    };
    for (Case c : {Case{2, 1}, Case{2.25, 2}, Case{3, 2}, Case{3.5, 3}, Case{10, 9}}) {
        game->vNBBezierPoints = c.points;
        for (int k = 0; k < 20; ++k) {
            const auto flight = game->makeFlight();
            ASSERT_EQ(flight.size(), c.random + 1) << c.points;
            for (size_t i = 0; i + 1 < flight.size(); ++i) {
                EXPECT_GE(flight[i].x, 50);
                EXPECT_LT(flight[i].x, 560);
                EXPECT_GE(flight[i].y, 50);
                EXPECT_LT(flight[i].y, 430);
            }
            const Vec2 last = flight[flight.size() - 2];
            const Vec2 exit = flight.back();
            const Vec2 expected = last.y > 240 ? Vec2{exit.x, 580} : last.x > 305 ? Vec2{710, exit.y} : Vec2{-100, exit.y};
            EXPECT_EQ(exit, expected);
        }
    }
    // The curve meets each point at its segment's end and heads along its way.
    const std::vector<Vec2> pts{{100, 100}, {300, 100}, {300, 300}, {710, 300}};
    for (size_t i = 0; i < pts.size(); ++i) {
        const Vec2 p = game217::flightPoint(pts, double(i) / 3);
        EXPECT_NEAR(p.x, pts[i].x, 1e-9);
        EXPECT_NEAR(p.y, pts[i].y, 1e-9);
    }
    Vec2 dir;
    game217::flightPoint(pts, 0, &dir);
    EXPECT_GT(dir.x, 0);
}

TEST_F(Game217Test, ATakenGhostScoresOnePlusTheHandicapAndVanishesFromBothHouses)
{
    for (int handicap : {0, 2}) {
        link->h0 = handicap;
        makeGame();
        start();
        // The first ghost to come, in the tick it comes.
        std::shared_ptr<ghost> spawn;
        for (int t = 0; t < 600 && !spawn; ++t) {
            for (auto& g : game->vGhostList1)
                if (g->vGhost && g->alpha() == 0) spawn = g;
            if (!spawn) ticks();
        }
        ASSERT_TRUE(spawn);
        ASSERT_EQ(ui->getScore(0), 0);
        const size_t live = game->vGhostList1.size();
        const int w = spawn->vWindowNum;
        // Still transparent and 50 units beside its window, it can be taken already.
        EXPECT_LT(spawn->alpha(), 0.5);
        tapAt(fieldPos(0, *spawn));
        EXPECT_EQ(ui->getScore(0), 1 + handicap);
        EXPECT_EQ(ui->getScore(1), 0);
        EXPECT_EQ(game->vGhostList1.size(), live - 1);
        EXPECT_EQ(game->vGhostList2.size(), live - 1);
        EXPECT_TRUE(spawn->vKilled);
        EXPECT_FALSE(game->vActiveWindowList[size_t(w)]);
        const std::string n = std::to_string(w + 1);
        EXPECT_EQ(markFrame(0, "mcWFG" + n), 1);
        EXPECT_EQ(markFrame(0, "mcWBG" + n), 1);
        EXPECT_EQ(markFrame(1, "mcWFG" + n), 2);
        EXPECT_EQ(markFrame(1, "mcWBG" + n), 2);
    }
    link->h0 = 0;
}

TEST_F(Game217Test, ATapCountsForTheHalfItLandsInAndTakesEverySpawnUnderIt)
{
    makeGame();
    start();
    const auto first = game->vGhostList2[0];
    ASSERT_TRUE(first->vGhost) << "on seed 1 the first spawn is a ghost";
    // Side 1's copy is turned: a tap on its spawn, in the top half, scores for side 1.
    const Vec2 top = fieldPos(1, *first);
    EXPECT_LT(top.y, 480);
    const int s0 = ui->getScore(0);
    tapAt(top);
    EXPECT_EQ(ui->getScore(1), 1);
    EXPECT_EQ(ui->getScore(0), s0);

    // A computer tap that strays below the mid-line is tested against copy 1, for side 0.
    std::shared_ptr<ghost> bottom;
    for (int t = 0; t < 600 && !bottom; ++t) {
        ticks();
        for (auto& g : game->vGhostList1)
            if (g->vGhost) bottom = g;
    }
    ASSERT_TRUE(bottom);
    MyTouch stray(fieldPos(0, *bottom).x, fieldPos(0, *bottom).y, 0);
    stray.isIA = true;
    hooks().onEventDown(stray);
    EXPECT_EQ(ui->getScore(0), s0 + 1);
    EXPECT_EQ(ui->getScore(1), 1);

    // Two spawns of copy 1 on one point: one tap takes both.
    makeGame();
    auto onEnd = [this](ghost& g) { game->endGhost(g); };
    game->vActiveWindowList.fill(false);
    for (int w : {0, 1}) {
        const Vec2 at{200, 300};
        for (int c = 0; c < 2; ++c) {
            auto g = ghost::create(kit::bitmapClip::create(game->image("ghost"), "stop", false), 0, at, w, onEnd, true,
                                   nullptr, c == 0 ? game->vBCBG1->part("mcMetaGhost") : game->vBCBG2->part("mcMetaGhost"),
                                   c == 0 ? game->vBCBG1 : game->vBCBG2, [] { return 0.5; });
            (c == 0 ? game->vGhostList1 : game->vGhostList2).push_back(g);
        }
        game->vActiveWindowList[size_t(w)] = true;
    }
    ticks(30);
    tapAt(game->houseToField(0, {200, 300}));
    EXPECT_EQ(ui->getScore(0), 2);
    EXPECT_TRUE(game->vGhostList1.empty());
}

TEST_F(Game217Test, AFaceCostsAPointNeverBelowZeroAndMarksOnlyTheTappersHouse)
{
    makeGame();
    game->vActiveWindowList.fill(false);
    auto onEnd = [this](ghost& g) { game->endGhost(g); };
    const Vec2 at = game->windowPos(2);
    for (int c = 0; c < 2; ++c) {
        auto g = ghost::create(link->puppet(0, 6), 9, at, 2, onEnd, false, nullptr,
                               c == 0 ? game->vBCBG1->part("mcMetaGhost") : game->vBCBG2->part("mcMetaGhost"),
                               c == 0 ? game->vBCBG1 : game->vBCBG2, [] { return 0.99; });
        EXPECT_EQ(g->vType, 3) << "a face given a flight is drawn again among the window types";
        (c == 0 ? game->vGhostList1 : game->vGhostList2).push_back(g);
    }
    game->vActiveWindowList[2] = true;
    ui->setScore(2, 0);
    ticks(30);
    tapAt(game->houseToField(1, at));
    EXPECT_EQ(ui->getScore(1), 0) << "a face at 0 leaves the score at 0";
    EXPECT_EQ(markFrame(1, "mcWFG3"), 2);
    EXPECT_EQ(markFrame(0, "mcWFG3"), 0) << "the other house shows no mark for a face";
    EXPECT_EQ(ui->getScore(0), 2);
}

TEST_F(Game217Test, TheComputerTapsGhostsByLevelAndNeverAFaceAboveLevelOne)
{
    // Each level's score in 12 s, summed over three seeds: which ghosts come is chance.
    int scores[4] = {};
    for (int level = 1; level <= 3; ++level)
        for (int seed : {3, 4, 5}) {
            kit::Toolz::setSeed(seed);
            makeGame(level);
            start();
            play(12000);
            scores[level] += ui->getScore(1);
            EXPECT_GT(ui->getScore(1), 0) << "level " << level << ", seed " << seed;
        }
    EXPECT_GT(scores[3], scores[1]) << "the sure aim and the quick taps of level 3 beat level 1";
    // Level 3, aiming exactly: every ghost of its house is taken within 0.7 s of its spawn.
    makeGame(3);
    game->iaSetPrecision(0);
    start();
    int ghosts = 0;
    for (int t = 0; t < 10000; t += 17) {
        const int spawns = game->vSpawns;
        const int faces = game->vFaces;
        ticks();
        if (game->vSpawns > spawns && game->vFaces == faces) ++ghosts;
    }
    play(1000);
    EXPECT_EQ(ui->getScore(0), 0);
    EXPECT_GE(ui->getScore(1), ghosts - 1);
    EXPECT_LE(ui->getScore(1), ghosts + 2);
}

TEST_F(Game217Test, AtTheEndSpawnsFreezeTapsAreIgnoredAndPendingComputerTapsNeverCome)
{
    makeGame(3);
    start();
    ticks(5);
    ASSERT_FALSE(game->vGhostList1.empty());
    const auto spawn = game->vGhostList2[0];
    const Vec2 where{spawn->x(), spawn->y()};
    const std::string hashBefore = game->stateHash();
    game->onTimeout();
    EXPECT_TRUE(game->isGameOver());
    play(3000);
    EXPECT_EQ(ui->getScore(1), 0) << "the computer's pending tap never came";
    EXPECT_FALSE(spawn->vKilled);
    EXPECT_EQ(spawn->x(), where.x);
    EXPECT_EQ(spawn->y(), where.y);
    EXPECT_EQ(game->vSpawns, 1);
    tapAt(game->houseToField(1, where));
    EXPECT_EQ(ui->getScore(1), 0);
    EXPECT_NE(game->stateHash(), hashBefore) << "the hash follows the game's own end";
}

TEST_F(Game217Test, TheHashFollowsEveryHiddenField)
{
    makeGame();
    start();
    ticks(5);
    ASSERT_FALSE(game->vGhostList1.empty());
    auto& g = *game;
    auto& spawn = *g.vGhostList1.front();
    expectEachFlipMovesTheHash(g, {
        {"busy window", [&] { g.vActiveWindowList[5] = !g.vActiveWindowList[5]; }},
        {"unused window", [&] { ++g.vUnusedWindow; }},
        {"flight points", [&] { g.vNBBezierPoints += 1; }},
        {"kinds", [&] { g.vRandomType += 1; }},
        {"spawn wait spread", [&] { g.vRandomTimer += 1; }},
        {"spawn wait", [&] { g.vTimerMin += 1; }},
        {"spawns", [&] { ++g.vSpawns; }},
        {"faces", [&] { ++g.vFaces; }},
        {"spawn kind", [&] { spawn.vType += 1; }},
        {"spawn window", [&] { spawn.vWindowNum += 1; }},
        {"ghost or face", [&] { spawn.vGhost = !spawn.vGhost; }},
        {"spawn x", [&] { spawn.vX += 1; }},
        {"spawn y", [&] { spawn.vY += 1; }},
    });
}

} // namespace
} // namespace vyra::test
