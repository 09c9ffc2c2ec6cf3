// The home screen in the whole application (real database in a temporary folder, real art):
// the driver's way into each mode through the screen's own buttons, the numbers each mode is
// started with, and where leaving a mode's slots comes back to.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <stdexcept>
#include <unistd.h>

#include "AppHost.hpp"
#include "ShellScreen.hpp"
#include "GameMode/GameMode.hpp"
#include "Menu/LogoSans.hpp"
#include "Menu/MainBG.hpp"
#include "Menu/MainMenuVYRA.hpp"
#include "Menu/Screen.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "Menu/UserList.hpp"
#include "Tools/widgets/AppRater.hpp"
#include "Tools/Assets.hpp"
#include "Tools/store/NewTag.hpp"
#include "Tools/widgets/MsgBox.hpp"
#include "VYRA_Games.hpp"
#include "Tools/Settings.hpp"
#include "VYRA_Main.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/display/Stage.hpp"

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

TEST_F(HomeScreenTest, AtChristmasTheHomePageKeepsOneSnowLayerThroughEveryPageChange)
{
    auto snowLayers = [] {
        int n = 0;
        for (auto& c : home()->children()) n += std::dynamic_pointer_cast<Snow>(c) != nullptr;
        return n;
    };
    EXPECT_EQ(snowLayers(), 0);
    Global::vPeriodForced = "christmas";
    const MainMenuVYRA* before = home();
    Global::vMain->goMainMenu();
    ASSERT_TRUE(runUntil([before] { return home() && home() != before && home()->shownPage() == MainMenuVYRA::Page::Home; }));
    EXPECT_EQ(snowLayers(), 1);
    // The flakes fall over the buttons and never take a touch: at every moment each point of
    // the screen finds the same target as with the snow away.
    std::shared_ptr<DisplayObject> snow;
    for (auto& c : home()->children())
        if (std::dynamic_pointer_cast<Snow>(c)) snow = c;
    ASSERT_TRUE(snow);
    Stage& st = host->runtime().stage();
    int checked = 0;
    for (int moment = 0; moment < 6; ++moment) {
        ticks(20);
        for (double y = 4; y < 960; y += 12)
            for (double x = 4; x < 640; x += 12) {
                DisplayObject* with = st.hitTarget(x, y);
                snow->setVisible(false);
                DisplayObject* without = st.hitTarget(x, y);
                snow->setVisible(true);
                ASSERT_EQ(with, without) << "at " << x << "," << y;
                checked += without != &st;
            }
    }
    EXPECT_GT(checked, 1000);
    for (int i = 0; i < 2; ++i) {
        ticks(30); // the page's buttons come in before they hold still
        host->runtime().pushTouch(TouchPhase::Down, 1, 320, 811);
        ticks(3);
        host->runtime().pushTouch(TouchPhase::Up, 1, 320, 811);
        ASSERT_TRUE(runUntil([] { return home()->shownPage() == MainMenuVYRA::Page::GameModes; }, 2));
        ticks(30);
        host->runtime().pushKey("Escape");
        ticks(30);
        EXPECT_EQ(snowLayers(), 1);
    }
}

TEST_F(HomeScreenTest, ASliderStoresOnlyWhenLiftedAndAnEighthOfItsTrackStoresThirteen)
{
    // The drawer opens by a drag of its tab, at the screen's right edge.
    auto& rt = host->runtime();
    rt.pushTouch(TouchPhase::Down, 1, 620, 470);
    ticks(1);
    rt.pushTouch(TouchPhase::Move, 1, 590, 470);
    ticks(1);
    rt.pushTouch(TouchPhase::Move, 1, 555, 470);
    ticks(1);
    rt.pushTouch(TouchPhase::Up, 1, 555, 470);
    ASSERT_TRUE(runUntil([] { return home()->isOption; }, 2));
    ticks(30);
    std::shared_ptr<ScreenSlider> music;
    for (auto& c : home()->vOptionsScreen->children())
        if (auto sl = std::dynamic_pointer_cast<ScreenSlider>(c)) {
            music = sl;
            break;
        }
    ASSERT_TRUE(music);
    const Vec2 at = music->localToGlobal({music->vWidth * (0.125 - 0.5), 0});
    const Vec2 away = music->localToGlobal({music->vWidth * 0.3, 0});
    const double before = Global::configNumber("music_volume");
    rt.pushTouch(TouchPhase::Down, 2, away.x, away.y);
    ticks(2);
    rt.pushTouch(TouchPhase::Move, 2, at.x, at.y);
    ticks(2);
    EXPECT_EQ(Global::configNumber("music_volume"), before);
    rt.pushTouch(TouchPhase::Up, 2, at.x, at.y);
    ticks(2);
    EXPECT_EQ(Global::configNumber("music_volume"), 13);
}

TEST_F(HomeScreenTest, TheHomePageTakesTapsBeforeTheDrawersOwnArtIsInAndTheDrawerStillGetsIt)
{
    auto& rt = host->runtime();
    auto converted = [](const char* key) {
        auto it = home()->vImages->find(key);
        return it != home()->vImages->end() && it->second && it->second->vConversion;
    };
    auto newHome = [this] {
        const MainMenuVYRA* before = home();
        Global::vMain->goMainMenu();
        return runUntil([before] { return home() && home() != before && home()->shownPage() == MainMenuVYRA::Page::Home; });
    };
    // The moment the page is built, what it shows is converted; what only the open drawer
    // shows is not yet, and the drawer's page waits for it.
    auto checkBuilt = [&] {
        for (const char* key : {"logo_front", "singleplay", "tournaments", "button_puppet", "options_tirette"})
            EXPECT_TRUE(converted(key)) << key;
        for (const char* key : {"slidebg", "slidebar", "button_mail", "button_trash", "options_title", "credits_button"})
            EXPECT_FALSE(converted(key)) << key;
        EXPECT_FALSE(home()->vOptionsScreen);
    };
    auto drawerPageIsWhole = [&] {
        for (const char* key : {"slidebg", "slidebar", "button_mail", "button_trash", "options_title", "credits_button"})
            EXPECT_TRUE(converted(key)) << key;
        ASSERT_TRUE(home()->vOptionsScreen);
        EXPECT_TRUE(home()->vOptionsScreen->visible());
        int sliders = 0;
        for (auto& c : home()->vOptionsScreen->children())
            if (auto sl = std::dynamic_pointer_cast<ScreenSlider>(c)) sliders += sl->vWidth > 0;
        EXPECT_EQ(sliders, 2);
    };

    // A tap of the game-modes button as soon as it has begun to pop in is answered before
    // the drawer's art is converted, and the drawer has its page afterwards.
    ASSERT_TRUE(newHome());
    checkBuilt();
    ticks(2);
    ASSERT_GE(home()->curScreen()->vButtons.size(), 3u); // the crowd, quick play, game modes
    const Vec2 modes = home()->curScreen()->vButtons[2].button->localToGlobal({0, 0});
    rt.pushTouch(TouchPhase::Down, 1, modes.x, modes.y);
    rt.pushTouch(TouchPhase::Up, 1, modes.x, modes.y);
    ASSERT_TRUE(runUntil([] { return home()->shownPage() == MainMenuVYRA::Page::GameModes; }, 2));
    EXPECT_FALSE(converted("slidebg"));
    ticks(30);
    rt.pushKey("Escape");
    ticks(30);
    ASSERT_EQ(home()->shownPage(), MainMenuVYRA::Page::Home);
    auto openDrawer = [&] {
        rt.pushTouch(TouchPhase::Down, 2, 620, 470);
        rt.pushTouch(TouchPhase::Move, 2, 590, 470);
        rt.pushTouch(TouchPhase::Move, 2, 555, 470);
        rt.pushTouch(TouchPhase::Up, 2, 555, 470);
        ASSERT_TRUE(runUntil([] { return home()->isOption; }, 2));
        ticks(30);
    };
    openDrawer();
    drawerPageIsWhole();

    // A drawer pulled open before the art behind the page has begun converts it then.
    ASSERT_TRUE(newHome());
    checkBuilt();
    openDrawer();
    drawerPageIsWhole();
}

TEST(LogoSansRequest, ReadsItsFieldsAndCopesWithWhatALanguageFileMayHold)
{
    struct Case {
        const char* text;
        size_t letters1, letters2;
        double scale, blur;
        bool arc;
    };
    const Case cases[] = {
        {"Brimble,Frolix,1,1,true", 7, 6, 1, 1, true},
        {"\xD0\x91\xD1\x80\xD0\xB8\xD0\xBC,\xD0\xA4\xD1\x80\xD0\xBE,0.8,1,true", 4, 3, 0.8, 0.8, true},
        {"\xE3\x83\x96\xE3\x83\xAA,\xE3\x83\x95,1,1.25,true", 2, 1, 1, 1.25, true},
        // Only the two lines: scale 1, blur 1, arc on.
        {"Brimble,Frolix", 7, 6, 1, 1, true},
        // An empty line has no letters; an empty text none at all.
        {",Frolix", 0, 6, 1, 1, true},
        {"", 0, 0, 1, 1, true},
        // A comma inside a line pushes words into the number fields: they take their defaults.
        {"Bri,mble,Frolix,1,1,true", 3, 4, 1, 1, true},
        {"A,B,0.5,0,false", 1, 1, 0.5, 0, false},
        {"A,B,-2,-1,0", 1, 1, 1, 1, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        const auto r = LogoSans::parse(c.text);
        EXPECT_EQ(r.line1.size(), c.letters1);
        EXPECT_EQ(r.line2.size(), c.letters2);
        EXPECT_DOUBLE_EQ(r.scale, c.scale);
        EXPECT_DOUBLE_EQ(r.blur, c.blur);
        EXPECT_EQ(r.arc, c.arc);
    }
}

TEST(LogoSansRequest, LettersTurnAlongTheArcAndTheLineTurnsBackByHalfItsLast)
{
    EXPECT_EQ(LogoSans::letterAngles({40}, 1), std::vector<double>({0}));
    EXPECT_DOUBLE_EQ(LogoSans::lineTurn(LogoSans::letterAngles({40}, 1)), 0);
    const auto two = LogoSans::letterAngles({10, 20}, 1);
    EXPECT_DOUBLE_EQ(two[1], (5 + 10) * 0.09);
    EXPECT_DOUBLE_EQ(LogoSans::lineTurn(two), (5 + 10) * 0.09 / 2);
    // At scale 0.8 a unit along the arc turns by 0.1125 degrees.
    const auto three = LogoSans::letterAngles({10, 20, 30}, 0.8);
    EXPECT_NEAR(three[2], (5 + 20 + 15) * 0.1125, 1e-9);
}

TEST_F(HomeScreenTest, TheSansLogoAnswersOnceLaterEvenForAnEmptyLineOrNoText)
{
    for (const char* text : {",Frolix,1,1,true", "", "Brimble,Frolix"}) {
        SCOPED_TRACE(text);
        int calls = 0;
        std::shared_ptr<kit::mcToBitmapAS3> logo;
        LogoSans::getInstance().createLogoSans(text, 1, [&](std::shared_ptr<kit::mcToBitmapAS3> c) {
            ++calls;
            logo = c;
        });
        EXPECT_EQ(calls, 0);
        ASSERT_TRUE(runUntil([&] { return calls > 0; }, 10));
        ticks(5);
        EXPECT_EQ(calls, 1);
        ASSERT_TRUE(logo);
        EXPECT_TRUE(logo->hasBitmaps());
        logo->destroyAll();
    }
}

TEST_F(HomeScreenTest, TheHomePageShowsTheGamesAnUpdateAddedOneAfterAnotherTheLastFirst)
{
    auto games = Global::vGames->getPlayableGames();
    ASSERT_GE(games.size(), 2u);
    Global::vUnlocked.push_back({1, games[0]});
    Global::vUnlocked.push_back({1, games[1]});
    const MainMenuVYRA* before = home();
    Global::vMain->goMainMenu();
    ASSERT_TRUE(runUntil([before] { return home() && home() != before && home()->shownPage() == MainMenuVYRA::Page::Home; }));
    auto box = [] {
        for (auto& c : home()->children())
            if (auto b = std::dynamic_pointer_cast<MsgBox>(c)) return b;
        return std::shared_ptr<MsgBox>();
    };
    for (size_t k : {size_t(1), size_t(0)}) {
        ASSERT_TRUE(runUntil([&] { return box() != nullptr; }, 2));
        EXPECT_EQ(box()->vOptions.kind, MsgBox::Kind::Game);
        EXPECT_EQ(box()->vOptions.game, games[k]);
        ticks(30);
        host->runtime().pushTouch(TouchPhase::Down, 1, 320, 480);
        ticks(1);
        host->runtime().pushTouch(TouchPhase::Up, 1, 320, 480);
        const auto shown = box();
        ASSERT_TRUE(runUntil([&] { return box() != shown; }, 2));
    }
    ticks(30);
    EXPECT_FALSE(box());
    EXPECT_TRUE(Global::vUnlocked.empty());
}

TEST_F(HomeScreenTest, AVolumeIsStoredAsAWholePercentHalvesUp)
{
    EXPECT_EQ(MainMenuVYRA::volumeOf(0.125), 13);
    EXPECT_EQ(MainMenuVYRA::volumeOf(0.124), 12);
    EXPECT_EQ(MainMenuVYRA::volumeOf(-1), 0);
    EXPECT_EQ(MainMenuVYRA::volumeOf(1), 100);
}

} // namespace vyra::test

namespace vyra::test {

namespace {
int badgesShown(const DisplayObject& o)
{
    int n = o.name == "newTag" && o.onStage();
    if (auto* c = const_cast<DisplayObject&>(o).asContainer())
        for (auto& child : c->children()) n += badgesShown(*child);
    return n;
}
} // namespace

TEST_F(HomeScreenTest, TheBadgesOfTheModesShowUntilTheirButtonIsUsedAndTheRaterIsAskedAtEachBuild)
{
    Global::vAppRater.reset();
    Global::vNewTag->addTag(NewTag::kTypeGameModes, 0);
    Global::vNewTag->addTag(NewTag::kTypeMode, 3);
    const MainMenuVYRA* before = home();
    Global::vMain->goMainMenu();
    ASSERT_TRUE(runUntil([before] { return home() && home() != before && home()->shownPage() == MainMenuVYRA::Page::Home; }));
    ticks(30);
    ASSERT_TRUE(Global::vAppRater) << "the home page makes the prompt when it is missing";
    EXPECT_EQ(Global::vAppRater->vAsked, 1);
    EXPECT_EQ(badgesShown(*home()), 1) << "the game-modes button";

    host->runtime().pushTouch(TouchPhase::Down, 1, 320, 811);
    ticks(3);
    host->runtime().pushTouch(TouchPhase::Up, 1, 320, 811);
    ASSERT_TRUE(runUntil([] { return home()->shownPage() == MainMenuVYRA::Page::GameModes; }, 2));
    ticks(30);
    EXPECT_FALSE(Global::vNewTag->isNew(NewTag::kTypeGameModes, 0));
    EXPECT_EQ(badgesShown(*home()), 1) << "hot seat's card";
    host->runtime().pushKey("Escape");
    ticks(30);
    EXPECT_EQ(Global::vAppRater->vAsked, 2);
    EXPECT_EQ(badgesShown(*home()), 0);
    EXPECT_TRUE(Global::vNewTag->isNew(NewTag::kTypeMode, 3)) << "until hot seat is chosen";
}

} // namespace vyra::test

namespace vyra::test {

namespace {
/// A screen that fails on the back key.
class FailingScreen : public Sprite, public ShellScreen {
public:
    void onBackButton() override
    {
        ++presses;
        throw std::runtime_error("no way back");
    }
    std::string screenName() const override { return "FailingScreen"; }
    int presses = 0;
};
} // namespace

TEST_F(HomeScreenTest, AScreenFailingOnTheBackKeyStaysAndTheShareEntryOnlyKeepsItsRequest)
{
    auto failing = std::make_shared<FailingScreen>();
    Global::vMain->launchMenu([failing] { return failing; }, 0.1);
    ASSERT_TRUE(runUntil([&] { return VYRA_Main::vMain == failing; }, 2));
    host->runtime().pushKey("Escape");
    ticks(2);
    host->runtime().pushKey("Escape");
    ticks(2);
    EXPECT_EQ(failing->presses, 2);
    EXPECT_EQ(VYRA_Main::vMain, failing);
    EXPECT_FALSE(host->runtime().quitting());

    Global::vPaysage = true;
    auto* shell = static_cast<VYRA_Main*>(Global::vMain);
    shell->startShare(2, std::string("picture"));
    EXPECT_EQ(shell->vShareType, 2);
    EXPECT_EQ(std::any_cast<std::string>(shell->vSharePayload), "picture");
    EXPECT_FALSE(Global::vPaysage);
    EXPECT_EQ(VYRA_Main::vMain, failing) << "nothing is shown";
}

} // namespace vyra::test
