// Drum taps, the template game: the test a new game's test copies (tests/app/GameNNNTest.cpp).
// Its rules through its own steps: which side a touch is for and what it scores, the targets
// under each handicap, the computer's pace on a fixed seed, the replay hash following the
// game's own state; and its row in the registry of the tests, which alone build it.
#include <gtest/gtest.h>

#include "GameTemplate.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/art/Library.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using gametemplate::GameTemplate;

class GameTemplateTest : public GameFixture<Handicaps, GameTemplate> {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // A built game's art is in art/games/NNN.svg, which the fixture already reads.
        runtime->library().addFile(VYRA_SOURCE_DIR "/tests/template/template.svg");
    }
    /// The game on the stage with its field built, not yet started; level 0 is two people.
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vDrums[1]); });
        ASSERT_TRUE(game->vDrums[1]) << "the art was never converted";
    }
    void start()
    {
        startPlay();
        ASSERT_TRUE(game->isRunning());
    }
    void tap(Vec2 at, int id = 1) { hooks().onEventDown(MyTouch(at.x, at.y, id)); }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(GameTemplateTest, ATapScoresForTheSideWhoseHalfItLandsInOnlyOnThatSidesDrum)
{
    const Vec2 drum0 = GameTemplate::drumCentre(0), drum1 = GameTemplate::drumCentre(1);
    struct Case {
        const char* what;
        Vec2 at;
        int score0, score1;
    };
    const Case cases[] = {
        {"side 0's drum", drum0, 1, 0},
        {"side 1's drum", drum1, 0, 1},
        {"the rim of side 0's drum", {drum0.x + GameTemplate::kRadius, drum0.y}, 1, 0},
        {"just beside side 0's drum", {drum0.x + GameTemplate::kRadius + 1, drum0.y}, 0, 0},
        {"side 1's half, far from its drum", {drum1.x, field::kHeight / 2 - 1}, 0, 0},
    };
    for (const Case& c : cases) {
        makeGame();
        start();
        tap(c.at);
        EXPECT_EQ(ui->getScore(0), c.score0) << c.what;
        EXPECT_EQ(ui->getScore(1), c.score1) << c.what;
    }
}

TEST_F(GameTemplateTest, TheHandicapLowersTheWeakerSidesOwnTarget)
{
    struct Case {
        int h0, h1, target0, target1;
    };
    for (const Case& c : {Case{0, 0, 30, 30}, Case{1, 0, 25, 30}, Case{0, 2, 30, 20}}) {
        link->h0 = c.h0;
        link->h1 = c.h1;
        makeGame();
        EXPECT_EQ(ui->getScoreMax(0), c.target0) << c.h0 << ":" << c.h1;
        EXPECT_EQ(ui->getScoreMax(1), c.target1) << c.h0 << ":" << c.h1;
    }
}

TEST_F(GameTemplateTest, TheComputerBeatsItsDrumAtThePaceOfItsLevel)
{
    // Beats in ten seconds of play on a fixed seed: faster and surer at each level.
    struct Case {
        int level, least, most;
    };
    for (const Case& c : {Case{1, 3, 7}, Case{3, 15, 19}}) {
        kit::Toolz::setSeed(5);
        makeGame(c.level);
        start();
        playFor(*ui, 10000);
        EXPECT_GE(game->vBeats[1], c.least) << "level " << c.level;
        EXPECT_LE(game->vBeats[1], c.most) << "level " << c.level;
        EXPECT_EQ(game->vBeats[0], 0) << "the computer plays only its own side";
    }
}

TEST_F(GameTemplateTest, TheReplayHashFollowsTheGamesOwnState)
{
    makeGame();
    start();
    expectEachFlipMovesTheHash(*game, {{"a side's beats, which no picture shows", [&] { game->vBeats[0] += 1; }}});
}

TEST_F(GameTemplateTest, OnlyTheTestsRegisterItAfterTheListedGames)
{
    VYRA_Games games;
    auto row = games.getGameFromId(GameTemplate::kId);
    ASSERT_TRUE(row);
    EXPECT_EQ(row->vClass, typeid(GameTemplate));
    EXPECT_EQ(row->vMusic, 101) << "its borrowed music";
    EXPECT_EQ(games.games().back(), row);
}

} // namespace
} // namespace vyra::test
