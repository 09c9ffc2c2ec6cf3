// The home screen in the whole application (real database in a temporary folder, real art):
// the driver's way into each mode through the screen's own buttons, the numbers each mode is
// started with, and where leaving a mode's slots comes back to.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

#include "AppHost.hpp"
#include "GameMode/GameMode.hpp"
#include "Menu/MainMenuVYRA.hpp"
#include "Menu/UserList.hpp"
#include "Tools/Assets.hpp"
#include "Tools/Settings.hpp"
#include "VYRA_Main.hpp"
#include "platform/app/Runtime.hpp"

namespace vyra::test {

namespace {

int gRun = 0;

/// A mode that stands in for one not built here: it keeps its slots closed, so the test
/// decides when the players are chosen.
class ProbeMode : public GameMode {
public:
    explicit ProbeMode(bool quick = false)
    {
        vGameModeTitle = "Probe";
        vSimplePlay = quick;
    }

protected:
    void openUserSelection() override {}
};
class ProbeQuick : public ProbeMode {
public:
    ProbeQuick() : ProbeMode(true) {}
};

/// Every mode the home screen starts is registered: the real one where it is built.
void registerProbes()
{
    if (!ModeRegistry::has("SimplePlay")) ModeRegistry::add("SimplePlay", GameMode::factory<ProbeQuick>());
    for (const char* name : {"DuelEndless", "TicTacToe", "HotSeat", "League"})
        if (!ModeRegistry::has(name)) ModeRegistry::add(name, GameMode::factory<ProbeMode>());
}

} // namespace

class HomeScreenTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        registerProbes();
        dir = std::filesystem::temp_directory_path() /
              ("vyra-home-" + std::to_string(::getpid()) + "-" + std::to_string(++gRun));
        std::filesystem::create_directories(dir);
        assets::setRoot(VYRA_BUILD_DIR "/assets");
        host = std::make_unique<AppHost>(
            AppHostOptions{.width = 640, .height = 960, .simulated = true, .dataDir = dir.string()});
        host->runtime().setLinksEnabled(false);
        // The first run's name step takes the developer code: two players, then home.
        ASSERT_TRUE(runUntil([] {
            auto* l = dynamic_cast<UserList*>(VYRA_Main::vMain.get());
            return l && l->shownPage() == UserList::Page::Name && l->vInputOn;
        }));
        host->runtime().pushText(settings::developerCode());
        host->runtime().pushKey("Return");
        ASSERT_TRUE(runUntil([this] { return home() && home()->shownPage() == MainMenuVYRA::Page::Home; }));
        ticks(30);
    }
    void TearDown() override
    {
        host.reset();
        std::filesystem::remove_all(dir);
    }

    static MainMenuVYRA* home() { return dynamic_cast<MainMenuVYRA*>(VYRA_Main::vMain.get()); }
    static GameMode* mode() { return dynamic_cast<GameMode*>(VYRA_Main::vMain.get()); }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) host->tick();
    }
    bool runUntil(const std::function<bool()>& done, double seconds = 30)
    {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            host->tick();
        }
        return done();
    }

    std::filesystem::path dir;
    std::unique_ptr<AppHost> host;
};

TEST_F(HomeScreenTest, EachModeStartsFromItsOwnButtonWithItsNumbers)
{
    struct Case {
        const char* name;
        const char* cls;
        int players, rounds;
    };
    const Case cases[] = {{"quick", "SimplePlay", 2, 1},
                          {"duel", "DuelEndless", 2, 1},
                          {"tictactoe", "TicTacToe", 2, 1},
                          {"hotseat", "HotSeat", 4, 2},
                          {"league", "League", 4, 1}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_TRUE(home());
        EXPECT_FALSE(home()->driveOpenMode("chess"));
        ASSERT_TRUE(home()->driveOpenMode(c.name));
        ASSERT_TRUE(runUntil([] { return mode() != nullptr; }, 10));
        EXPECT_EQ(Global::vGameMode.get(), mode());
        const ModeOptions& o = Global::vMain->vModeOptions;
        EXPECT_EQ(o.nbPlayers, c.players);
        EXPECT_EQ(o.nbRounds, c.rounds);
        EXPECT_EQ(o.gameChoice, GameMode::CHOICE_LOSER);
        EXPECT_EQ(mode()->vNbPlayers, c.players);
        // Back out of the slots: quick play comes back to the home page, every other mode to
        // the game-modes page.
        mode()->onUserSelection(false);
        ASSERT_TRUE(runUntil([] { return home() && home()->shownPage() != MainMenuVYRA::Page::None; }));
        ticks(30);
        const bool quick = std::string(c.name) == "quick";
        EXPECT_EQ(home()->shownPage(), quick ? MainMenuVYRA::Page::Home : MainMenuVYRA::Page::GameModes);
        EXPECT_FALSE(Global::vShortCutGameModes);
        if (!quick) {
            // The back key builds the home page again.
            host->runtime().pushKey("Escape");
            ASSERT_TRUE(runUntil([] { return home()->shownPage() == MainMenuVYRA::Page::Home; }, 2));
            ticks(30);
        }
    }
}

TEST_F(HomeScreenTest, EveryBuildOfTheHomePageDealsTheWholeCrowdAndTheBackKeyThenExits)
{
    // Each build shuffles the six slots anew; a copy is shuffled, so the table stays whole
    // and every player keeps a slot however often the page is built.
    for (int build = 0; build < 3; ++build) {
        // The game-modes button, then the back key.
        host->runtime().pushTouch(TouchPhase::Down, 1, 320, 811);
        ticks(3);
        host->runtime().pushTouch(TouchPhase::Up, 1, 320, 811);
        ASSERT_TRUE(runUntil([] { return home()->shownPage() == MainMenuVYRA::Page::GameModes; }, 2));
        ticks(30);
        host->runtime().pushKey("Escape");
        ticks(1);
        ASSERT_EQ(home()->shownPage(), MainMenuVYRA::Page::Home);
        EXPECT_EQ(MainMenuVYRA::otherSlots().size(), 6u);
        ASSERT_TRUE(home()->homeUsers());
        EXPECT_EQ(home()->homeUsers()->numChildren(), 2u);
        ticks(30);
    }
    EXPECT_FALSE(host->runtime().quitting());
    host->runtime().pushKey("Escape");
    ticks(1);
    EXPECT_TRUE(host->runtime().quitting());
}

TEST_F(HomeScreenTest, AVolumeIsStoredAsAWholePercentHalvesUp)
{
    EXPECT_EQ(MainMenuVYRA::volumeOf(0.125), 13);
    EXPECT_EQ(MainMenuVYRA::volumeOf(0.124), 12);
    EXPECT_EQ(MainMenuVYRA::volumeOf(-1), 0);
    EXPECT_EQ(MainMenuVYRA::volumeOf(1), 100);
}

} // namespace vyra::test
