// The mode base and the duel intro: handicaps, private computer copies, one duel at a time,
// computer duels settled by level, readiness taps and cancels.
#include <gtest/gtest.h>

#include <tuple>
#include <vector>

#include "GameMode/DuelIntro.hpp"
#include "GameMode/GameMode.hpp"
#include "Global.hpp"
#include "MenuFixture.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"

namespace vyra::test {

namespace {

/// A mode that records what the base hands it.
class ProbeMode : public GameMode {
public:
    ProbeMode() { vGameModeTitle = "Probe"; }
    using Result = std::tuple<bool, double, double>;
    // One entry for each afterGame call, with the scores in the order in which the players were
    // passed to startDuel.
    std::vector<Result> results;
    int inits = 0;
    // Recording without starting a further duel leaves the mode idle after a result, so a test can
    // count the reports and start the next duel itself.
    void afterGame(bool finished, double s1, double s2) override { results.emplace_back(finished, s1, s2); }
    void init() override { ++inits; }
    // The slots stay closed; tests hand in the players through onUserSelection instead.
    void openUserSelection() override {}
};

// Each call makes a new record, so human(1) called twice gives two distinct objects with the same
// id.
UserPtr human(int id, int level = 2)
{
    auto u = std::make_shared<VYRA_User>(id, "P" + std::to_string(id));
    u->vLevel = level;
    return u;
}

// The id is the negated level: computer(2) has id -2. Private copies are told apart from it by
// their ids, which come from VYRA_User::vIACountId.
UserPtr computer(int level)
{
    auto u = std::make_shared<VYRA_User>(-level, "CPU");
    u->setIA(level);
    return u;
}

class GameModeTest : public MenuFixture {
protected:
    // The base must be set up first, since runtime and host are used right after it. The mode is
    // initialised for a fixed game, so the game it will hand over is the record 101 put into
    // vGameFixed.
    void SetUp() override
    {
        MenuFixture::SetUp();
        runtime->library().addFolder(VYRA_SOURCE_DIR "/art/modes");
        mode = GameMode::create<ProbeMode>();
        mode->initGameMode(2, 1, GameMode::CHOICE_GAMEFIXED);
        host->addChild(mode);
        fixed = std::make_shared<MyGame>();
        fixed->vId = 101;
        mode->vGameFixed = fixed;
    }
    // The mode is destroyed and released before the base is torn down. One test has already called
    // destroy() by then, so a second call has to be harmless.
    void TearDown() override
    {
        mode->destroy();
        mode->removeFromParent();
        mode.reset();
        MenuFixture::TearDown();
    }
    /// Chooses the players as the slot screen would.
    void choose(std::vector<UserPtr> players) { mode->onUserSelection(true, std::move(players)); }
    /// Runs ticks until the duel intro has begun (its art is in).
    void untilIntroStarted()
    {
        // The wait is bounded at 120 rounds, so an intro that never starts fails the assertion
        // below instead of hanging the run.
        for (int i = 0; i < 120 && !(mode->vDuelIntro && mode->vDuelIntro->started()); ++i) ticks();
        ASSERT_TRUE(mode->vDuelIntro && mode->vDuelIntro->started());
    }

    std::shared_ptr<ProbeMode> mode;
    std::shared_ptr<MyGame> fixed;
};

} // namespace

// The weaker side gets the difference in levels and the other side 0: level 1 against 3 gives side
// 0 a handicap of 2. As soon as either side is a computer both get 0, as the last two cases check
// with that same pair of levels.
TEST_F(GameModeTest, HandicapGoesToTheLowerSkillAndNeverAgainstTheComputer)
{
    struct Case {
        int level0, level1;
        bool ia0, ia1;
        int h0, h1;
    };
    const Case cases[] = {
        {2, 2, false, false, 0, 0}, {1, 3, false, false, 2, 0}, {3, 1, false, false, 0, 2},
        {2, 3, false, false, 1, 0}, {1, 3, false, true, 0, 0},  {1, 3, true, false, 0, 0},
    };
    for (const Case& c : cases) {
        mode->vUser1 = c.ia0 ? computer(c.level0) : human(1, c.level0);
        mode->vUser2 = c.ia1 ? computer(c.level1) : human(2, c.level1);
        EXPECT_EQ(mode->getHandicap(0), c.h0) << c.level0 << " vs " << c.level1;
        EXPECT_EQ(mode->getHandicap(1), c.h1) << c.level0 << " vs " << c.level1;
    }
    // A duel has sides 0 and 1, so side 2 is out of range and gives null.
    EXPECT_EQ(mode->getPuppet(2), nullptr);
}

TEST_F(GameModeTest, ComputerOpponentsBecomePrivateCopiesAndChoiceMarksAreCleared)
{
    auto shared = computer(2);
    auto marked = human(5);
    marked->vForceUserChoice = true;
    // The counter is shared by all modes and runs downwards. The test compares with its value
    // here, because other tests in the same process may have moved it already.
    const int before = VYRA_User::vIACountId;
    // The same computer record is passed twice, to show that a duplicate gets a copy of its own
    // for each slot.
    choose({marked, shared, shared});

    ASSERT_EQ(mode->vUsers.size(), 3u);
    // The count follows the players chosen here and replaces the 2 given to initGameMode.
    EXPECT_EQ(mode->vNbPlayers, 3);
    EXPECT_EQ(mode->inits, 1);
    EXPECT_EQ(mode->vUsers[0], marked) << "human records are the same objects";
    EXPECT_FALSE(marked->vForceUserChoice) << "an earlier mode's choice mark must not carry over";
    auto a = mode->vUsers[1], b = mode->vUsers[2];
    EXPECT_NE(a, shared);
    EXPECT_NE(a, b);
    EXPECT_EQ(a->vId, before - 1);
    EXPECT_EQ(b->vId, before - 2);
    EXPECT_EQ(a->vIA, 2);
    EXPECT_EQ(b->vIA, 2);
    // A score written to one copy must reach neither the other copy nor the shared record, or two
    // computer players would add to each other's totals.
    a->vScore = 3;
    EXPECT_EQ(b->vScore, 0);
    EXPECT_EQ(shared->vScore, 0);
    EXPECT_EQ(shared->vId, -2);

    // A second mode of the same run continues the series.
    auto other = GameMode::create<ProbeMode>();
    other->onUserSelection(true, {human(1), shared});
    EXPECT_EQ(other->vUsers[1]->vId, before - 3);
}

TEST_F(GameModeTest, ComputerFirstPlaysSideOneAndScoresComeBackInArgumentOrder)
{
    auto cpu = computer(3);
    auto person = human(4);
    mode->hidePuppets();
    // The computer is passed first but has to play side 1, so the mode exchanges the two and
    // remembers it in vDuelSwap. onAfterGame undoes the exchange: the sides report 0.8 and 0.5,
    // and afterGame receives 0.5 for the computer, then 0.8 for the human.
    mode->startDuel(cpu, person);
    EXPECT_EQ(mode->vUser1, person);
    EXPECT_EQ(mode->vUser2, cpu);
    EXPECT_EQ(mode->vDuelIA, 3);
    EXPECT_TRUE(mode->vDuelSwap);

    // The game reports side 0 (the human) 0.8 and side 1 (the computer) 0.5.
    mode->onAfterGame(true, 0.8, 0.5, 12000);
    ASSERT_EQ(mode->results.size(), 1u);
    EXPECT_EQ(mode->results[0], ProbeMode::Result(true, 0.5, 0.8));
}

TEST_F(GameModeTest, ADuelStartsAtMostOnce)
{
    auto a = human(1), b = human(2), c = human(3);
    mode->hidePuppets();
    mode->startDuel(a, b);
    // Kept for comparison: a call ignored while the duel runs must leave this very intro in place,
    // along with both players.
    auto intro = mode->vDuelIntro;
    ASSERT_TRUE(intro);
    mode->startDuel(c, a); // a second tap, or a delayed call that survived
    EXPECT_EQ(mode->vUser1, a);
    EXPECT_EQ(mode->vUser2, b);
    EXPECT_EQ(mode->vDuelIntro, intro);
    int intros = 0;
    // Counting the display children also catches a second intro that was added without being
    // stored in vDuelIntro.
    for (auto& child : mode->children()) intros += dynamic_cast<DuelIntro*>(child.get()) != nullptr;
    EXPECT_EQ(intros, 1);

    // Once that duel has ended the next one may start.
    mode->onAfterGame(false);
    mode->startDuel(c, a);
    EXPECT_EQ(mode->vUser1, c);
}

TEST_F(GameModeTest, TheDuelIntroShowsANameAsTyped)
{
    auto a = human(1), b = human(2);
    // The name looks like markup on purpose. The label must neither swallow the tag nor turn the
    // entity into a plain ampersand.
    a->vUsername = "<b>&amp;#";
    mode->startDuel(a, b);
    untilIntroStarted();
    auto group = mode->vDuelIntro->findByName("userSprite1");
    ASSERT_TRUE(group && group->asContainer());
    auto label = group->asContainer()->childByName("label");
    ASSERT_TRUE(label && label->asContainer());
    auto clip = std::dynamic_pointer_cast<MovieClip>(label);
    ASSERT_TRUE(clip);
    auto field = std::dynamic_pointer_cast<TextField>(clip->child("txtLabel"));
    ASSERT_TRUE(field);
    EXPECT_EQ(field->text(), "<b>&amp;#");
}

TEST_F(GameModeTest, ComputerDuelIsSettledByLevelAfterATapWithoutAGame)
{
    // Both orders run on one mode, which also shows that a settled duel leaves it ready for the
    // next.
    for (bool strongFirst : {true, false}) {
        mode->results.clear();
        auto strong = computer(3), weak = computer(1);
        if (strongFirst)
            mode->startDuel(strong, weak);
        else
            mode->startDuel(weak, strong);
        untilIntroStarted();
        // With two computers there is nothing to exchange, even when the weaker comes first, so
        // the result is already in argument order.
        EXPECT_FALSE(mode->vDuelSwap);
        seconds(3);
        EXPECT_TRUE(mode->results.empty()) << "nothing happens until someone taps";

        tap({320, 200}); // anywhere counts
        // The two waits bracket the delay: no result 2.4 s after the tap, one result at 2.6 s. The
        // higher level scores 1 and the lower 0.
        seconds(2.4);
        EXPECT_TRUE(mode->results.empty());
        seconds(0.2);
        ASSERT_EQ(mode->results.size(), 1u);
        EXPECT_EQ(mode->results[0], strongFirst ? ProbeMode::Result(true, 1, 0) : ProbeMode::Result(true, 0, 1));
        // This fixture has no shell, so the result has to come from the mode and its intro alone.
        EXPECT_EQ(Global::vMain, nullptr);
        EXPECT_FALSE(mode->duelRunning());
    }
}

TEST_F(GameModeTest, EqualComputerLevelsAreATossWonByEachSide)
{
    // A fixed seed makes the tosses repeat from run to run. Of the 24 duels the first side may win
    // 5 to 19, which rules out a toss that nearly always favours one side.
    kit::Toolz::setSeed(7);
    int firstWins = 0;
    const int duels = 24;
    for (int i = 0; i < duels; ++i) {
        mode->results.clear();
        mode->startDuel(computer(2), computer(2));
        untilIntroStarted();
        tap({320, 700});
        seconds(2.6);
        ASSERT_EQ(mode->results.size(), 1u);
        firstWins += std::get<1>(mode->results[0]) == 1;
    }
    EXPECT_GT(firstWins, 4);
    EXPECT_LT(firstWins, duels - 4);
}

// The human holds the lower half of the screen and the computer the upper. The computer needs no
// tap of its own: its side counts as ready once the human has tapped.
TEST_F(GameModeTest, ReadinessAgainstTheComputerTakesOnlyTheLowerHalf)
{
    mode->startDuel(human(1), computer(2));
    untilIntroStarted();
    auto intro = mode->vDuelIntro;
    tap({320, 200});
    seconds(1);
    EXPECT_FALSE(intro->choiceStarted()) << "the computer's half takes no tap";
    EXPECT_FALSE(intro->vClickDone1);

    tap({320, 800});
    EXPECT_TRUE(intro->vClickDone1);
    // No choice yet at 0.5 s, and started by 0.7 s.
    seconds(0.5);
    EXPECT_FALSE(intro->choiceStarted());
    seconds(0.2);
    EXPECT_TRUE(intro->choiceStarted()) << "about 0.6 s after the tap";
    EXPECT_TRUE(intro->vClickDone2);

    // The given game is shown, then handed over: the mode records it.
    seconds(1.4);
    EXPECT_EQ(mode->vLastGame, fixed);
    EXPECT_EQ(Global::vLastGamePlayed, 101);
}

// Readiness is kept per side, so the second tap below changes nothing and a full second passes
// without a choice. Once the upper player taps too, the choice starts between 0.2 and 0.4 s later.
TEST_F(GameModeTest, TwoPeopleMustBothTapAndTwoTapsBelowCountOnce)
{
    mode->startDuel(human(1), human(2));
    untilIntroStarted();
    auto intro = mode->vDuelIntro;
    tap({320, 800});
    tap({320, 900});
    seconds(1);
    EXPECT_FALSE(intro->choiceStarted());
    tap({320, 100});
    seconds(0.2);
    EXPECT_FALSE(intro->choiceStarted());
    seconds(0.2);
    EXPECT_TRUE(intro->choiceStarted());
}

TEST_F(GameModeTest, BackKeyCancelsOnceAtAnyPointBeforeTheHandOver)
{
    // While a puppet group is still sliding out, and again during a computer duel's result.
    choose({human(1), human(2)});
    mode->startDuel(human(1), human(2));
    untilIntroStarted();
    tap({320, 800});
    tap({320, 100});
    // Few enough ticks that both players are ready but the choice has not started, which is the
    // moment the cancel has to cope with.
    ticks(6);
    mode->onBackButton();
    // The second press finds the duel already cancelled and must not add a second result.
    mode->onBackButton();
    // Long enough for any delayed step that outlived the cancel to show up as an extra result or a
    // chosen game.
    seconds(3);
    ASSERT_EQ(mode->results.size(), 1u);
    EXPECT_EQ(mode->results[0], ProbeMode::Result(false, 0, 0));
    EXPECT_EQ(mode->vLastGame, nullptr) << "no game choice follows a cancel";

    mode->results.clear();
    mode->startDuel(computer(1), computer(3));
    untilIntroStarted();
    tap({320, 800});
    // The result of a computer duel is due about 2.5 s after the tap, so the key arrives while it
    // is pending. The 3 s that follow run past that time and show that the pending result was
    // dropped.
    seconds(1);
    mode->onBackButton();
    seconds(3);
    ASSERT_EQ(mode->results.size(), 1u);
    EXPECT_EQ(mode->results[0], ProbeMode::Result(false, 0, 0));
}

TEST_F(GameModeTest, BackKeyAfterTheHandOverHasBegunDoesNothing)
{
    choose({human(1), human(2)});
    mode->hidePuppets();
    // With the puppets hidden as well, the choice is already running when the intro starts,
    // without any tap.
    mode->cantQuitGameChoice();
    mode->startDuel(human(1), human(2));
    untilIntroStarted();
    auto intro = mode->vDuelIntro;
    EXPECT_TRUE(intro->choiceStarted());
    EXPECT_EQ(intro->findByName("buttonquit"), nullptr) << "no quit button, yet the back key cancels";
    seconds(1.05); // the pick shows for 1 s, then the hand-over begins
    // Once vRunning is false the intro no longer answers the back key. The press therefore reports
    // no cancelled result, and the fixed game stays recorded as the last one.
    EXPECT_FALSE(intro->vRunning);
    mode->onBackButton();
    seconds(1);
    EXPECT_TRUE(mode->results.empty());
    EXPECT_EQ(mode->vLastGame, fixed);
}

// The pending burst is a tween, so the tween count tells how many chains exist. A second call
// while one is running must not start another, or bursts would multiply each time a final screen
// is built.
TEST_F(GameModeTest, BurstsRunAsOneChainThatEndsOffTheDisplay)
{
    const size_t before = tweens().count();
    mode->showRandomParticle();
    const size_t one = tweens().count();
    EXPECT_EQ(one, before + 1) << "one pending burst";
    mode->showRandomParticle(); // a final screen built again
    seconds(2);
    EXPECT_EQ(tweens().count(), one);

    mode->removeFromParent(); // the chain ends once the mode has left the display
    seconds(1);
    // The flag has to fall when the chain ends, since the mode can return to the display and must
    // then be able to start a new one.
    EXPECT_FALSE(mode->burstsRunning());
    host->addChild(mode);
    mode->showRandomParticle();
    EXPECT_TRUE(mode->burstsRunning());
}

// A delayed call may still reach a mode after destroy(). It must leave the players and the intro
// unset.
TEST_F(GameModeTest, DestroyedModeStartsNoDuel)
{
    mode->destroy();
    mode->startDuel(human(1), human(2));
    EXPECT_EQ(mode->vDuelIntro, nullptr);
    EXPECT_EQ(mode->vUser1, nullptr);
}

} // namespace vyra::test

// The shell's road of one test game: the developer test mode on a game against the computer,
// the statistics row it starts, and the way back once the game is over.
#include <filesystem>
#include <unistd.h>

#include "AppHost.hpp"
#include "Tools/Assets.hpp"
#include "VYRA_Main.hpp"

namespace vyra::test {

namespace {
// An empty game whose own type lets the test recognise, by a cast, that the shell built its game
// from the record's factory.
class StandInGame : public Sprite {};

// Counts 60 ticks to a second, so the default allows 600. The condition is tested before each tick
// and once more at the end, so it may be evaluated repeatedly and costs no tick if it already
// holds.
bool runUntil(AppHost& host, const std::function<bool()>& done, double seconds = 10)
{
    for (int i = 0; i < int(seconds * 60) && !done(); ++i) host.tick();
    return done();
}
} // namespace

TEST(ShellModeTest, TestGameAgainstTheComputerStartsItsRowAndComesBack)
{
    namespace fs = std::filesystem;
    // The process id keeps runs going on at the same time out of each other's database; the folder
    // is emptied first in case an earlier process had the same id.
    const fs::path dir = fs::temp_directory_path() / ("vyra-mode-test-" + std::to_string(::getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    assets::setRoot(VYRA_BUILD_DIR "/assets");
    {
        // The inner block ends the host's life before its data folder is removed at the end of the
        // test.
        AppHost host({.width = 640, .height = 960, .simulated = true, .dataDir = dir.string(), .locale = "en"});
        ASSERT_TRUE(runUntil(host, [&] { return host.main().startupDone(); })) << "step " << host.main().initStep();

        auto record = std::make_shared<MyGame>();
        record->vId = 101;
        record->vStatId = "StandIn";
        record->vGame = [] { return std::make_shared<StandInGame>(); };
        // The 2 is the computer's level and the 3 the variant; both are checked below in the shell
        // and in the statistics row.
        host.main().testGame(record, 2, 3);
        ASSERT_TRUE(runUntil(host, [] { return VYRA_Main::isGame; }));

        // A plain pointer, so the test does not own the game and cannot itself keep it alive past
        // the final check.
        auto* game = dynamic_cast<StandInGame*>(VYRA_Main::vMain.get());
        ASSERT_NE(game, nullptr);
        EXPECT_TRUE(game->onStage());
        auto mode = Global::vGameMode;
        ASSERT_TRUE(mode);
        EXPECT_EQ(mode->vGameModeTitle, "ShortCut");
        EXPECT_EQ(mode->vDuelIA, 2);
        ASSERT_TRUE(mode->vUser2);
        EXPECT_TRUE(mode->vUser2->isIA());
        // Shared computer records have their negated level as id, here -2, while private copies
        // are numbered from -11 downwards.
        EXPECT_LE(mode->vUser2->vId, -11) << "the computer opponent is a private copy";
        EXPECT_EQ(host.main().vCurIA, 2);
        EXPECT_EQ(host.main().vCurVariant, 3);

        std::string rows;
        // The row may arrive some ticks after the game has started, so the query is repeated until
        // the mode's title appears in it.
        ASSERT_TRUE(runUntil(host, [&] {
            rows = host.sqlJson("SELECT g_gamemode, g_gamechoice, g_gameid, g_variant, g_user_0, g_user_1 FROM Stats_Games");
            return rows.find("ShortCut") != std::string::npos;
        }));
        EXPECT_NE(rows.find("\"g_gamechoice\":6"), std::string::npos) << rows;
        EXPECT_NE(rows.find("\"g_gameid\":101"), std::string::npos) << rows;
        EXPECT_NE(rows.find("\"g_variant\":3"), std::string::npos) << rows;
        EXPECT_NE(rows.find("\"g_user_0\":1"), std::string::npos) << rows;
        // The row holds -2, the id that stands for the level, and not the private copy's own id,
        // so the games against one level stay together in the statistics.
        EXPECT_NE(rows.find("\"g_user_1\":-2"), std::string::npos) << rows;

        // The players leave the result curtain: the game goes at once, the mode after it.
        std::weak_ptr<DisplayObject> left = VYRA_Main::vMain;
        mode->onAfterGame(true, 1, 0.25, 60000);
        // The test's own reference goes first, so that it does not hold the mode while the shell
        // lets go of it.
        mode.reset();
        EXPECT_FALSE(left.lock() && left.lock()->onStage());
        ASSERT_TRUE(runUntil(host, [] { return Global::vGameMode == nullptr; }, 1));
        EXPECT_FALSE(VYRA_Main::isGame);
        // One more tick lets the last references to the game drop before the check.
        host.tick();
        EXPECT_TRUE(left.expired()) << "nothing keeps the left game alive";
    }
    fs::remove_all(dir);
}

} // namespace vyra::test
