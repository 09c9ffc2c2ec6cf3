// The building stack's rules: the targets by handicap, which floors may go on which, the score
// of each placing and of a roof, a blown-up building, the drag's zones and slots, a pause in the
// middle of a drag, no score after the end, the computer's pick; and the art they rely on.
// The game runs on the real runtime with its real art, under a bare interface (scores, targets
// and the played time only) and a mode link that answers the handicaps.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <sstream>
#include <string>
#include <memory>

#include "Games/Game123/Game123.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game123::Building;
using game123::Game123;
using game123::Part;

class Game123Test : public GameFixture<Handicaps, Game123> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vBuildings[0]); });
        ASSERT_TRUE(game->vBuildings[1]) << "the art was never converted";
    }
    void start()
    {
        game->startGame();
        ticks();
    }
    /// A still part of the type in the middle of the band, on top of every other part.
    std::shared_ptr<Part> partAtBand(int floor)
    {
        auto part = std::make_shared<Part>(*game, floor);
        part->vGrafClip->setRotation(0);
        part->vAmplitude = 0;
        part->vSpeed = 0;
        part->setStartX(Game123::kBandX);
        part->update(0);
        game->layerPart->addChild(part->vGraf);
        game->vParts.push_back(part);
        return part;
    }
    MyTouch touch(double x, double y, int id = 1, bool ia = false)
    {
        MyTouch t(x, y, id);
        t.isIA = ia;
        return t;
    }
    /// Drags a fresh part of the type onto the side's building and lets the flight land.
    void build(int floor, int side = 0, int id = 1)
    {
        partAtBand(floor);
        hooks().onEventDown(touch(Game123::kBandX, 470, id));
        const double y = side == 0 ? 900 : 60;
        hooks().onEventMove(touch(305, y, id));
        hooks().onEventUp(touch(305, y, id));
        seconds(0.55);
    }
    Building& building(int side) { return *game->vBuildings[size_t(side)]; }
    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game123Test, TheArtKeepsTheFloorsHeightsFramesAndDecorations)
{
    makeGame();
    auto& lib = runtime->library();
    auto parts = lib.create("G123_Building");
    ASSERT_TRUE(parts);
    ASSERT_EQ(parts->totalFrames(), 5);
    for (int floor = 1; floor <= 5; ++floor) {
        SCOPED_TRACE("floor " + std::to_string(floor));
        parts->gotoAndStop(floor);
        auto body = parts->findByName("mcFloor" + std::to_string(floor));
        ASSERT_TRUE(body);
        // 80 tall from the base upward; the outline may stand out a few units.
        const Rect b = body->getBounds(parts.get());
        EXPECT_NEAR(b.bottom(), 0, 3);
        EXPECT_NEAR(b.top(), -Part::kArtHeight, 3);
        EXPECT_NEAR(b.left() + b.right(), 0, 1);
        // Only the floor's own body shows on its frame, and the whole frame stays in the box.
        for (int other = 1; other <= 5; ++other)
            if (other != floor) {
                EXPECT_FALSE(parts->findByName("mcFloor" + std::to_string(other)));
            }
        const Rect all = parts->getBounds(parts.get());
        EXPECT_GE(all.top(), b.top() - 0.5);
        EXPECT_LE(all.bottom(), b.bottom() + 0.5);
        auto bloc = parts->findByName("mcBloc");
        if (floor < Part::kRoof) {
            ASSERT_TRUE(bloc);
            auto clip = std::dynamic_pointer_cast<MovieClip>(bloc);
            ASSERT_TRUE(clip);
            EXPECT_GE(clip->totalFrames(), 3);
            // Mirrored about the origin, the decoration still lies on the floor.
            const Rect d = bloc->getBounds(parts.get());
            EXPECT_GE(d.left(), b.left());
            EXPECT_LE(-d.left(), b.right());
            EXPECT_GE(d.top(), b.top());
        }
    }
    auto glow = lib.create("G123_BuildingHighlight");
    ASSERT_TRUE(glow);
    EXPECT_EQ(glow->totalFrames(), 5);
    auto line = lib.create("G123_DragLine");
    const Rect l = line->getBounds(line.get());
    EXPECT_NEAR(l.left(), -1.5, 1);
    EXPECT_NEAR(l.right(), Game123::kLineArtLength + 1.5, 1);
    auto arrow = lib.create("G123_ArrowEnd");
    EXPECT_NEAR(arrow->getBounds(arrow.get()).right(), 0, 3); // the tip at the finger

    // A drifting part's grab area is its picture's box: 80 tall at scale 1.
    start();
    auto part = partAtBand(2);
    const Rect box = part->vGraf->getBounds(game->layerPart.get());
    EXPECT_NEAR(box.h, Part::kArtHeight, 8); // the outline and the picture's edge pixels
}

TEST_F(Game123Test, TargetsRiseWithTheOtherSidesHandicapAndPartsStartSpreadOverTheWidth)
{
    for (auto [h0, h1, t0, t1] : {std::tuple{0, 0, 50, 50}, {2, 0, 50, 60}, {0, 1, 55, 50}}) {
        link->h0 = h0;
        link->h1 = h1;
        makeGame();
        EXPECT_EQ(ui->getScoreMax(0), t0);
        EXPECT_EQ(ui->getScoreMax(1), t1);
        EXPECT_EQ(ui->vTimeMax, 60000);
        EXPECT_GE(game->vParts.size(), 5u);
        EXPECT_LE(game->vParts.size(), 10u);
    }
}

TEST_F(Game123Test, FloorsScoreTheirCountALowerOneBlowsUpAndARoofScoresAgain)
{
    makeGame();
    start();
    build(1);
    EXPECT_EQ(building(0).vParts.size(), 1u);
    EXPECT_EQ(ui->getScore(0), 1);
    build(1); // the same type may go on
    build(3);
    EXPECT_EQ(ui->getScore(0), 1 + 2 + 3);
    EXPECT_DOUBLE_EQ(building(0).getHeight(), Game123::kBuildingY0 - 3 * Building::kStep);
    build(2); // lower: the whole building goes, the score stays
    EXPECT_EQ(ui->getScore(0), 6);
    EXPECT_TRUE(building(0).isBusy);
    EXPECT_FALSE(game->vAchieveOk);
    seconds(0.4);
    EXPECT_TRUE(building(0).vParts.empty());
    EXPECT_FALSE(building(0).isBusy);
    build(4);
    build(5); // a roof: 2 for the placing, 2 more for the finished building
    EXPECT_EQ(ui->getScore(0), 6 + 1 + 2);
    seconds(0.5);
    EXPECT_EQ(ui->getScore(0), 6 + 1 + 2 + 2);
    seconds(0.3);
    EXPECT_TRUE(building(0).vParts.empty());
    // Either player may build on the other's building.
    build(2, 1);
    EXPECT_EQ(ui->getScore(1), 1);
}

TEST_F(Game123Test, ASideTakesOneDragAtATimeAndADropInTheMiddleLetsThePartDriftOn)
{
    makeGame();
    start();
    auto a = partAtBand(1);
    hooks().onEventDown(touch(Game123::kBandX, 470, 1));
    hooks().onEventMove(touch(305, 700, 1));
    EXPECT_EQ(game->vSideDrag[0].drag, game->vDrags.front().get());
    auto b = partAtBand(2);
    hooks().onEventDown(touch(Game123::kBandX, 470, 2));
    ASSERT_EQ(game->vDrags.size(), 2u);
    // The side is taken: this drag ends as if lifted there, which sends its part on.
    hooks().onEventMove(touch(305, 700, 2));
    EXPECT_EQ(game->vDrags.size(), 1u);
    EXPECT_FALSE(b->isMoving);
    EXPECT_TRUE(building(0).isBusy);
    hooks().onEventMove(touch(305, 480, 1)); // out of the zones: the slot is free again
    EXPECT_FALSE(game->vSideDrag[0].run);
    hooks().onEventUp(touch(305, 480, 1));
    EXPECT_TRUE(game->vDrags.empty());
    EXPECT_TRUE(a->isMoving);
    seconds(0.55);
    ASSERT_EQ(building(0).vParts.size(), 1u);
    EXPECT_EQ(building(0).vParts.front(), b);
}

TEST_F(Game123Test, APauseCancelsADragAndNothingScoresOnceTheGameIsOver)
{
    makeGame();
    start();
    auto part = partAtBand(3);
    hooks().onEventDown(touch(Game123::kBandX, 470, 1));
    hooks().onEventMove(touch(305, 900, 1));
    game->pauseGame();
    EXPECT_TRUE(game->vDrags.empty());
    EXPECT_FALSE(game->vSideDrag[0].run);
    EXPECT_TRUE(part->isMoving);
    game->resumeGame();
    hooks().onEventUp(touch(305, 900, 1)); // the late release drops nothing
    seconds(0.6);
    EXPECT_TRUE(building(0).vParts.empty());

    partAtBand(5);
    hooks().onEventDown(touch(Game123::kBandX, 470, 3));
    hooks().onEventUp(touch(305, 900, 3));
    game->onGameOver();
    seconds(1.5);
    EXPECT_EQ(ui->getScore(0), 0);
}

TEST_F(Game123Test, TheComputerDragsTheLowestFittingPartToItsOwnBuildingAndNeverTheHumansDrop)
{
    makeGame(3);
    start();
    // The human may not drop on the computer's building.
    partAtBand(1);
    hooks().onEventDown(touch(Game123::kBandX, 470, 1));
    hooks().onEventUp(touch(305, 60, 1));
    seconds(0.6);
    EXPECT_TRUE(building(1).vParts.empty());
    // Over 20 s the computer builds and scores, and never on a lower top.
    int blasts = 0;
    int last = 0;
    for (int i = 0; i < 20 * 60; ++i) {
        ticks();
        const int n = int(building(1).vParts.size());
        if (n < last && building(1).vFloor == 0 && building(1).isBusy) ++blasts;
        last = n;
    }
    EXPECT_GT(ui->getScore(1), 10);
    EXPECT_EQ(blasts, 0);
    EXPECT_EQ(ui->getScore(0), 0);
}

TEST_F(Game123Test, TheReplayHashFollowsEachHiddenFieldOfTheRules)
{
    makeGame();
    start();
    auto& g = *game;
    expectEachFlipMovesTheHash(g, {
        {"time to the next part", [&] { g.vLastPartAdded += 0.1; }},
        {"parts on the band", [&] { g.vParts.pop_back(); }},
        {"a part's type", [&] { g.vParts[0]->vFloor = g.vParts[0]->vFloor % Part::kRoof + 1; }},
        {"a part's drift", [&] { g.vParts[0]->vX += 1; }},
        {"a part's time", [&] { g.vParts[0]->vTime += 0.1; }},
        {"a part moving", [&] { g.vParts[0]->isMoving = !g.vParts[0]->isMoving; }},
        {"a building's top", [&] { g.vBuildings[1]->vFloor += 1; }},
        {"a building's height", [&] { g.vBuildings[0]->vHeight += 1; }},
        {"a building busy", [&] { g.vBuildings[0]->isBusy = !g.vBuildings[0]->isBusy; }},
        {"the achievement", [&] { g.vAchieveOk = !g.vAchieveOk; }},
        {"buildings started", [&] { g.vNbBuildingStarted += 1; }},
    });
}

// The invitation states the stacking rule the right way round in every language: a floor goes
// onto a top of the same or a lower type, so it warns against a higher one, never a lower one.
TEST(Game123Invitation, EveryLanguageWarnsAgainstAHigherFloorNotALowerOne)
{
    struct Case {
        const char* lang;
        const char* higher;
        const char* lower;
    };
    const Case cases[] = {
        {"de", "höheres", "niedrigeres"}, {"en", "higher", "lower"},   {"es", "más alto", "más bajo"},
        {"fr", "plus haut", "plus bas"},  {"it", "più alto", "più basso"}, {"ja", "たかい", "ひくい"},
        {"ko", "높은", "낮은"},           {"pt", "mais alto", "mais baixo"}, {"ru", "высокий", "низкий"},
        {"tr", "yüksek", "alçak"},        {"zh", "更高", "更低"},
    };
    for (const Case& c : cases) {
        std::ifstream in(std::string(VYRA_SOURCE_DIR "/lang/text_") + c.lang + ".xml");
        std::stringstream ss;
        ss << in.rdbuf();
        const std::string file = ss.str();
        const size_t at = file.find("<Game123_invite>");
        ASSERT_NE(at, std::string::npos) << c.lang;
        const std::string invite = file.substr(at, file.find("</Game123_invite>", at) - at);
        EXPECT_NE(invite.find(c.higher), std::string::npos) << c.lang << ": " << invite;
        EXPECT_EQ(invite.find(c.lower), std::string::npos) << c.lang << ": " << invite;
    }
}

} // namespace
} // namespace vyra::test
