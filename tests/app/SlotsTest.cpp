// The player slots, quick play and the choice of the next game, in the real application: the
// encrypted database in a temporary folder, the real registry, the real art.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <set>
#include <string>
#include <unistd.h>

#include "AppHost.hpp"
#include "GameMode/DuelIntro.hpp"
#include "GameMode/GameMode.hpp"
#include "GameMode/UserSelection.hpp"
#include "Games/GameXXX.hpp"
#include "Global.hpp"
#include "Tools/Assets.hpp"
#include "Tools/widgets/MsgBox.hpp"
#include "Tools/store/NewTag.hpp"
#include "Tools/widgets/SlidePanel.hpp"
#include "Tools/store/VYRA_Save.hpp"
#include "VYRA_Games.hpp"
#include "VYRA_Main.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/display/Stage.hpp"

namespace vyra::test {

namespace fs = std::filesystem;

namespace {

/// A mode of eight slots that needs three players and records what it is given.
class EightSlots : public GameMode {
public:
    EightSlots()
    {
        vGameModeTitle = "EightSlots";
        vNbPlayersMin = 3;
        vNbPlayersMax = 8;
    }
    int inits = 0;
    void init() override { ++inits; }
};

/// A mode that starts one duel under the pick of three, with scores set by the test.
class LoserChoice : public GameMode {
public:
    LoserChoice()
    {
        vGameModeTitle = "LoserChoice";
        vNbPlayersMin = 2;
        vNbPlayersMax = 2;
        hidePuppets();
    }
    std::function<void(GameMode&)> before;
    void init() override
    {
        if (before) before(*this);
        startDuel(vUsers[0], vUsers[1]);
    }
};

class SlotsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = fs::temp_directory_path() / ("vyra-slots-test-" + std::to_string(::getpid()));
        fs::remove_all(dir);
        fs::create_directories(dir);
        assets::setRoot(VYRA_BUILD_DIR "/assets");
    }
    void TearDown() override
    {
        host.reset();
        for (int id : standIns) VYRA_Games::unregisterClass(id);
        fs::remove_all(dir);
    }

    /// Stand-ins for every game of the list not built yet, so that the mosaic has its pages.
    void addStandIns()
    {
        VYRA_Games built;
        for (int id : VYRA_Games::listOrder())
            if (!built.getGameFromId(id)) {
                VYRA_Games::registerClass(id, typeid(void), [] { return std::make_shared<Sprite>(); },
                                          {.statId = "StandIn"});
                standIns.push_back(id);
            }
    }

    /// The application started, with `players` stored players and the first run over.
    void start(int players)
    {
        host = std::make_unique<AppHost>(
            AppHostOptions{.width = 640, .height = 960, .simulated = true, .dataDir = dir.string(), .locale = "en"});
        ASSERT_TRUE(runUntil([&] { return host->main().startupDone(); }));
        // The first screen (the new-player wizard) is in place before a mode is launched.
        ASSERT_TRUE(runUntil([] { return dynamic_cast<ShellScreen*>(VYRA_Main::vMain.get()) != nullptr; }));
        std::vector<VYRA_Save::NewUser> users;
        for (int i = 1; i <= players; ++i) users.push_back({.name = "P" + std::to_string(i), .level = 1 + i % 3, .puppet = i % 8});
        bool stored = users.empty();
        if (!users.empty()) Global::vSave->insertUsers(users, [&] { stored = true; }, [] {});
        ASSERT_TRUE(runUntil([&] { return stored; }));
        Global::vTutorialStep = 7;
        // The first run's notices of new games would cover the slots on the mode's return.
        Global::vUnlocked.clear();
    }

    bool runUntil(const std::function<bool()>& done, double seconds = 20)
    {
        for (int i = 0; i < int(seconds * 60) && !done(); ++i) host->tick();
        return done();
    }
    void wait(double seconds)
    {
        for (int i = 0; i < int(seconds * 60); ++i) host->tick();
    }

    /// Launches a mode as a menu button does and waits for its slots.
    void open(GameMode::Factory factory, int choice = GameMode::CHOICE_LOSER)
    {
        Global::vMain->launchGameMode(std::move(factory), 2, 1, choice);
        ASSERT_TRUE(runUntil([] {
            auto m = Global::vGameMode;
            return m && m->selection() && m->selection()->shown() && VYRA_Main::vMain == m;
        }));
        wait(0.3);
    }
    UserSelection& sel() { return *Global::vGameMode->selection(); }
    UserPtr player(int n) const { return Global::vSave->getGetUserList()[static_cast<size_t>(n - 1)]; }
    UserPtr ia(int level) const { return Global::vSave->getUserIA(level); }
    std::vector<int> slotIds()
    {
        std::vector<int> ids;
        for (auto& s : sel().vSlots) ids.push_back(s.user ? s.user->getId() : 0);
        return ids;
    }
    /// The saved selection, first slot first.
    std::string saved()
    {
        return host->sqlJson(R"(SELECT userid FROM UserSelection WHERE lastgame = 1 ORDER BY id DESC)");
    }
    void tapAt(const DisplayObject& o)
    {
        const Rect b = o.getBounds(&host->runtime().stage());
        const double x = b.x + b.w / 2, y = b.y + b.h / 2;
        host->runtime().pushTouch(TouchPhase::Down, 7, x, y);
        host->tick();
        host->runtime().pushTouch(TouchPhase::Up, 7, x, y);
        host->tick();
    }
    void swipe(Vec2 from, Vec2 to)
    {
        auto& rt = host->runtime();
        rt.pushTouch(TouchPhase::Down, 8, from.x, from.y);
        host->tick();
        for (int i = 1; i <= 4; ++i) {
            rt.pushTouch(TouchPhase::Move, 8, from.x + (to.x - from.x) * i / 4, from.y + (to.y - from.y) * i / 4);
            host->tick();
        }
        rt.pushTouch(TouchPhase::Up, 8, to.x, to.y);
        host->tick();
    }
    /// The first object of that name in the tree under `root`.
    static std::shared_ptr<DisplayObject> named(DisplayObject& root, const std::string& name)
    {
        auto* c = root.asContainer();
        if (!c) return nullptr;
        for (auto& child : c->childList()) {
            if (child->name == name) return child;
            if (auto inner = named(*child, name)) return inner;
        }
        return nullptr;
    }
    std::shared_ptr<DisplayObject> startButton(const std::string& name)
    {
        for (auto& b : sel().startButtons())
            if (b->name == name) return b;
        return nullptr;
    }
    std::shared_ptr<DuelIntro> intro()
    {
        auto m = Global::vGameMode;
        return m ? m->vDuelIntro : nullptr;
    }
    bool choiceShown(const std::string& name)
    {
        auto i = intro();
        return i && i->choiceName() == name;
    }
    /// Quick play started from its slots with one of its two buttons, up to the choice.
    void startQuick(const std::string& button, const std::string& choice)
    {
        auto b = startButton(button);
        ASSERT_TRUE(b && b->visible());
        tapAt(*b);
        ASSERT_TRUE(runUntil([&] { return choiceShown(choice); }));
    }

    fs::path dir;
    std::unique_ptr<AppHost> host;
    std::vector<int> standIns;
};

const GameMode::Factory kQuick = [] { return ModeRegistry::factory("SimplePlay")(); };

} // namespace

TEST_F(SlotsTest, SlotsRestoreExchangeRemoveAndOfferTheRest)
{
    start(5);
    // A selection of five saved by a mode of eight slots: a mode of two opens on its first two.
    Global::vSave->saveSelection({player(3), player(1), player(5), ia(2), player(4)});
    open(kQuick);
    ASSERT_EQ(sel().nbSlots(), 2);
    EXPECT_EQ(slotIds(), (std::vector<int>{player(3)->vId, player(1)->vId}));
    EXPECT_TRUE(startButton("mosaic")->visible());
    EXPECT_TRUE(startButton("random")->visible());

    // The panel offers the players in no slot, then the three computers.
    sel().onSlotTap(0);
    ASSERT_TRUE(sel().vSlidePanel);
    std::vector<int> offered;
    for (auto& [u, item] : sel().vPanelItems) offered.push_back(u->getId());
    EXPECT_EQ(offered, (std::vector<int>{player(2)->vId, player(4)->vId, player(5)->vId, -1, -2, -3}));
    ASSERT_TRUE(sel().vCurQuitButton) << "a filled slot can be emptied";
    sel().onSlotTap(0);
    EXPECT_EQ(sel().vCurSlot, -1) << "the selected slot tapped again is only unselected";
    EXPECT_FALSE(sel().vSlidePanel);

    sel().onSlotTap(0);
    sel().onSlotTap(1);
    EXPECT_EQ(slotIds(), (std::vector<int>{player(1)->vId, player(3)->vId}));
    EXPECT_EQ(saved(), "[{\"userid\":" + std::to_string(player(1)->vId) + "},{\"userid\":" + std::to_string(player(3)->vId) + "}]");

    sel().onSlotTap(0);
    sel().onRemoveTap();
    EXPECT_EQ(slotIds(), (std::vector<int>{0, player(3)->vId}));
    EXPECT_FALSE(startButton("random")->visible()) << "one player is not enough";
    // An exchange with an empty slot moves the player.
    sel().onSlotTap(1);
    sel().onSlotTap(0);
    EXPECT_EQ(slotIds(), (std::vector<int>{player(3)->vId, 0}));

    // One computer level fills a slot however often it is chosen.
    sel().onSlotTap(1);
    sel().onPanelPick(ia(3));
    EXPECT_EQ(slotIds(), (std::vector<int>{player(3)->vId, -3}));
    EXPECT_TRUE(startButton("random")->visible());
    EXPECT_EQ(saved(), "[{\"userid\":" + std::to_string(player(3)->vId) + "},{\"userid\":-3}]");
}

TEST_F(SlotsTest, EightSlotsNeedThreePlayersAndTakeOneLevelTwice)
{
    start(2);
    Global::vSave->saveSelection({player(1), player(2)});
    open(GameMode::factory<EightSlots>());
    ASSERT_EQ(sel().nbSlots(), 8);
    EXPECT_NEAR(sel().vSlots[5].pos.x, 0.385, 1e-9);
    EXPECT_NEAR(sel().vSlots[5].pos.y, 0.43, 1e-9);
    ASSERT_FALSE(sel().vCantStart.empty());
    EXPECT_TRUE(sel().vCantStart.front()->visible());
    EXPECT_FALSE(startButton("start")->visible());

    for (int k : {2, 3}) {
        sel().onSlotTap(k);
        sel().onPanelPick(ia(1));
    }
    EXPECT_TRUE(startButton("start")->visible());
    EXPECT_FALSE(sel().vCantStart.front()->visible());
    tapAt(*startButton("start"));
    ASSERT_TRUE(runUntil([] { return Global::vGameMode->phase() == 2; }));
    auto& users = Global::vGameMode->vUsers;
    ASSERT_EQ(users.size(), 4u);
    EXPECT_EQ(users[0], player(1));
    EXPECT_TRUE(users[2]->isIA() && users[3]->isIA());
    EXPECT_NE(users[2]->vId, users[3]->vId) << "one level twice gives two players";
}

TEST_F(SlotsTest, ComputersAloneAreRefusedAndTheSlotsComeBack)
{
    start(1);
    Global::vSave->saveSelection({player(1), ia(1)});
    open(kQuick);
    sel().onSlotTap(0);
    sel().onPanelPick(ia(2));
    EXPECT_EQ(slotIds(), (std::vector<int>{-2, -1}));
    tapAt(*startButton("mosaic"));
    ASSERT_TRUE(runUntil([&] { return host->stateValue("message") != "null"; }));
    EXPECT_NE(host->stateValue("message").find("At least one player"), std::string::npos);
    EXPECT_EQ(Global::vGameMode->phase(), 1);
    wait(0.5);
    host->runtime().pushTouch(TouchPhase::Down, 3, 320, 480);
    host->tick();
    host->runtime().pushTouch(TouchPhase::Up, 3, 320, 480);
    ASSERT_TRUE(runUntil([&] { return host->stateValue("message") == "null" && sel().shown(); }));
    wait(0.3);
    EXPECT_EQ(slotIds(), (std::vector<int>{player(1)->vId, -1})) << "the list as the screen read it";
}

TEST_F(SlotsTest, ANewPlayerStandsInTheSlotItWasAskedFrom)
{
    start(1);
    Global::vSave->saveSelection({player(1)});
    open(kQuick);
    sel().onSlotTap(1);
    wait(0.3);
    auto add = named(*sel().vSlidePanel, "add");
    ASSERT_TRUE(add);
    tapAt(*add);
    ASSERT_TRUE(runUntil([] { return dynamic_cast<ShellScreen*>(VYRA_Main::vMain.get()) &&
                                     dynamic_cast<ShellScreen*>(VYRA_Main::vMain.get())->screenName() == "UserList"; }));
    // The wizard stores its player and hands it to the mode, then returns.
    bool stored = false;
    Global::vSave->insertUsers({{.name = "Newt", .level = 3}}, [&] { stored = true; }, [] {});
    ASSERT_TRUE(runUntil([&] { return stored; }));
    auto newt = Global::vSave->getLastUserInserted();
    Global::vGameMode->vNewUser = newt;
    Global::vMain->goBackGameMode();
    ASSERT_TRUE(runUntil([&] { return VYRA_Main::vMain == Global::vGameMode && sel().shown() && sel().vSlots.size() == 2 &&
                                      sel().vSlots[1].user; }));
    EXPECT_EQ(slotIds(), (std::vector<int>{player(1)->vId, newt->vId}));
    EXPECT_FALSE(Global::vGameMode->vNewUser) << "placed once";
    EXPECT_EQ(saved(), "[{\"userid\":" + std::to_string(player(1)->vId) + "},{\"userid\":" + std::to_string(newt->vId) + "}]");

    // A cancelled wizard places nobody and leaves no slot selected.
    sel().onSlotTap(0);
    sel().onRemoveTap();
    sel().onSlotTap(0);
    wait(0.3);
    // The row is wider than the screen now: the add button is dragged into view first.
    swipe({600, 480}, {200, 480});
    add = named(*sel().vSlidePanel, "add");
    ASSERT_TRUE(add);
    tapAt(*add);
    ASSERT_TRUE(runUntil([] { return VYRA_Main::vMain != Global::vGameMode; }));
    wait(1);
    Global::vMain->goBackGameMode();
    ASSERT_TRUE(runUntil([&] { return VYRA_Main::vMain == Global::vGameMode && sel().shown(); }));
    wait(0.5);
    EXPECT_EQ(sel().vCurSlot, -1);
    // The rebuild shows the list as the screen last read it: before the new player was placed.
    EXPECT_EQ(slotIds(), (std::vector<int>{player(1)->vId, 0}));
}

TEST_F(SlotsTest, QuickPlayCancelGoesBackToTheSlotsAndBackGoesHome)
{
    start(1);
    Global::vSave->saveSelection({ia(3), player(1)});
    open(kQuick);
    startQuick("random", "roulette");
    auto mode = Global::vGameMode;
    EXPECT_EQ(mode->vGameChoice, GameMode::CHOICE_RANDOM);
    EXPECT_EQ(mode->vUser1, mode->vUsers[1]) << "the human plays at the bottom";
    EXPECT_EQ(mode->vDuelIA, 3);

    host->runtime().pushKey("Escape");
    ASSERT_TRUE(runUntil([&] { return mode->phase() == 1 && sel().shown(); }));
    EXPECT_EQ(slotIds(), (std::vector<int>{-3, player(1)->vId}));
    wait(1); // the slots slide back in: a tap on a moving button lifts off it
    startQuick("mosaic", "mosaic");
    EXPECT_EQ(mode->vGameChoice, GameMode::CHOICE_FIRSTPICK);

    host->runtime().pushKey("Escape");
    ASSERT_TRUE(runUntil([&] { return mode->phase() == 1 && sel().shown(); }));
    Global::vShortCutGameModes = true;
    host->runtime().pushKey("Escape");
    ASSERT_TRUE(runUntil([] { return Global::vGameMode == nullptr; }));
    EXPECT_FALSE(Global::vShortCutGameModes) << "after quick play the home screen opens on its main page";
}

TEST_F(SlotsTest, RouletteNeverRepeatsAMusicUnlessNoOtherExists)
{
    start(1);
    Global::vSave->saveSelection({player(1), ia(1)});
    open(kQuick);
    std::set<std::string> musics;
    for (int round = 0; round < 6; ++round) {
        const std::string last = GameXXX::vLastMusicId;
        startQuick("random", "roulette");
        ASSERT_TRUE(runUntil([&] { return intro()->vPicked != nullptr; }, 10));
        const auto& g = *intro()->vPicked;
        const std::string music = std::to_string(g.vMusic ? g.vMusic : g.vId);
        EXPECT_NE(music, last) << "round " << round;
        EXPECT_EQ(GameXXX::vLastMusicId, music);
        musics.insert(music);
        host->runtime().pushKey("Escape");
        ASSERT_TRUE(runUntil([&] { return Global::vGameMode->phase() == 1 && sel().shown(); }));
        wait(0.3);
    }
    EXPECT_GT(musics.size(), 1u);

    // Every game plays one music: the rule gives up and the roulette still ends.
    for (auto& g : Global::vGames->games()) g->vMusic = 101;
    GameXXX::vLastMusicId = "101";
    startQuick("random", "roulette");
    EXPECT_TRUE(runUntil([&] { return intro()->vPicked != nullptr; }, 4));
}

TEST_F(SlotsTest, PickOfThreeByTheSideBehindAndTheComputersRating)
{
    start(1);
    Global::vSave->saveSelection({player(1), ia(2)});
    // The human leads 2 to 1: the computer, behind, picks at the top.
    auto lead = [](GameMode& m) {
        m.vUsers[0]->vScore = 2;
        m.vUsers[1]->vScore = 1;
    };
    Global::vMain->launchGameMode(
        [lead] {
            auto m = GameMode::create<LoserChoice>();
            m->before = lead;
            return std::static_pointer_cast<GameMode>(m);
        },
        2, 1, GameMode::CHOICE_LOSER);
    ASSERT_TRUE(runUntil([] { return Global::vGameMode && Global::vGameMode->selection() && Global::vGameMode->selection()->shown(); }));
    wait(0.3);
    tapAt(*startButton("start"));
    ASSERT_TRUE(runUntil([&] { return choiceShown("three"); }));
    auto d = intro();
    EXPECT_EQ(d->vChooserSide, 1);
    EXPECT_TRUE(d->vIAChoose);
    ASSERT_EQ(d->vLoserStacks.size(), 3u);
    std::set<int> offers(d->vLoserShuffle.begin(), d->vLoserShuffle.end());
    EXPECT_EQ(offers.size(), 3u) << "three different games";
    for (auto& s : d->vLoserStacks) {
        EXPECT_DOUBLE_EQ(s->y(), 240);
        EXPECT_DOUBLE_EQ(s->rotation(), 180);
    }
    // An offer rated 8 beats two rated 0, whatever the random part adds.
    for (int i = 0; i < 3; ++i) d->vGames[static_cast<size_t>(d->vLoserShuffle[static_cast<size_t>(i)])]->vIAEval = i == 1 ? 8 : 0;
    wait(1.9);
    EXPECT_FALSE(d->vPicked) << "the computer thinks for 2 s";
    ASSERT_TRUE(runUntil([&] { return d->vPicked != nullptr; }, 0.3));
    EXPECT_EQ(d->vPicked, d->vGames[static_cast<size_t>(d->vLoserShuffle[1])]);
}

TEST_F(SlotsTest, AMosaicPageHoldingANewGameBreathesWhileTheOthersStayShaded)
{
    addStandIns();
    start(1);
    Global::vSave->saveSelection({player(1), ia(1)});
    Global::vSave->setConfigValue("firstpick_page_0", "0");
    // A game of the second page came with an update.
    Global::vNewTag->addTag(NewTag::kTypeGame, VYRA_Games::listOrder().at(25));
    open(kQuick);
    startQuick("mosaic", "mosaic");
    auto d = intro();
    wait(1);
    auto shades = [&](int page) {
        std::vector<double> a;
        for (auto& t : d->vAllIcons)
            if (t.side == 0 && t.page == page && t.overlay) a.push_back(t.overlay->alpha());
        return a;
    };
    const auto new0 = shades(1), plain0 = shades(2);
    wait(0.3);
    const auto new1 = shades(1), plain1 = shades(2);
    ASSERT_FALSE(new0.empty());
    ASSERT_FALSE(plain0.empty());
    EXPECT_NE(new0, new1) << "the page with the new game breathes";
    EXPECT_EQ(plain0, plain1) << "a page without one keeps its shade";
}

TEST_F(SlotsTest, MosaicPagesBySwipesAndTapsAndTheFirstTapWins)
{
    addStandIns();
    start(1);
    Global::vSave->saveSelection({player(1), ia(1)});
    Global::vSave->setConfigValue("firstpick_page_0", "2");
    Global::vSave->setConfigValue("firstpick_page_1", "7");
    open(kQuick);
    startQuick("mosaic", "mosaic");
    auto d = intro();
    ASSERT_EQ(d->vFirstPickPage[0].nbPage, 3) << "46 games: 20, 20 and 6";
    EXPECT_EQ(d->vFirstPickPage[0].page, 2);
    EXPECT_EQ(d->vFirstPickPage[1].page, 2) << "a page past the end falls back to the last";
    int onLast = 0;
    for (auto& t : d->vAllIcons)
        if (t.side == 0 && t.page == 2) ++onLast;
    EXPECT_EQ(onLast, 6);
    EXPECT_EQ(Global::vGameMode->vMosaicPage, (std::vector<int>{2, 2}));

    // On the last page a swipe to the next one bounces and stores the page unchanged.
    Global::vSave->setConfigValue("firstpick_page_0", "9");
    swipe({500, 800}, {300, 800});
    wait(0.4);
    EXPECT_EQ(d->vFirstPickPage[0].page, 2);
    EXPECT_EQ(Global::vSave->configValue("firstpick_page_0"), "2");
    // A swipe to the right goes back a page; one in the upper half pages side 1 only.
    swipe({300, 800}, {500, 800});
    wait(0.4);
    EXPECT_EQ(d->vFirstPickPage[0].page, 1);
    swipe({500, 200}, {300, 200});
    wait(0.4);
    EXPECT_EQ(d->vFirstPickPage[0].page, 1);
    EXPECT_EQ(d->vFirstPickPage[1].page, 1) << "side 1 faces the other way";
    EXPECT_EQ(Global::vGameMode->vMosaicPage, (std::vector<int>{1, 1}));

    // A tap on a tile of another page pages instead of picking.
    const DuelIntro::Tile* other = nullptr;
    const DuelIntro::Tile* here = nullptr;
    const DuelIntro::Tile* there = nullptr;
    for (auto& t : d->vAllIcons) {
        if (t.side == 0 && t.page == 0 && !other) other = &t;
        if (t.side == 0 && t.page == 1 && !here) here = &t;
        if (t.side == 1 && t.page == 1 && !there) there = &t;
    }
    ASSERT_TRUE(other && here && there);
    d->onFirstPickChoice(*other);
    wait(0.4);
    EXPECT_EQ(d->vFirstPickPage[0].page, 0);
    EXPECT_FALSE(d->vPicked);
    d->onFirstPickChoice(*here);
    EXPECT_FALSE(d->vPicked) << "page 1 is no longer side 0's page: it pages back";
    wait(0.4);
    // Side 1 taps first: its game is played, side 0's later tap does nothing.
    d->onFirstPickChoice(*there);
    const auto picked = d->vPicked;
    EXPECT_EQ(picked, there->game);
    for (auto& t : d->vAllIcons)
        if (t.side == 0 && t.page == 0) {
            d->onFirstPickChoice(t);
            break;
        }
    EXPECT_EQ(d->vPicked, picked);
}

} // namespace vyra::test

namespace vyra::test {

TEST_F(SlotsTest, ComputerNamesFollowTheLanguage)
{
    start(0);
    EXPECT_EQ(ia(1)->vUsername, "Snoozy");
    EXPECT_EQ(ia(3)->vUsername, "Vortex");
    Global::vMain->changeLang("ja");
    EXPECT_EQ(ia(1)->vUsername, "Snoozy") << "kept while the new texts load";
    ASSERT_TRUE(runUntil([&] { return host->stateValue("lang") == "\"ja\"" && !Global::getText("txtNameIA1").empty(); }));
    EXPECT_EQ(ia(1)->vUsername, "ねぼすけ");
}

} // namespace vyra::test

namespace vyra::test {

TEST_F(SlotsTest, TheBackKeyRightAfterTheAddButtonGoesHomeAndNoWizardFollows)
{
    start(1);
    Global::vSave->saveSelection({player(1)});
    open(kQuick);
    sel().onSlotTap(1);
    wait(0.3);
    auto add = named(*sel().vSlidePanel, "add");
    ASSERT_TRUE(add);
    tapAt(*add);
    host->runtime().pushKey("Escape");
    ASSERT_TRUE(runUntil([] { return Global::vGameMode == nullptr; }, 2));
    wait(2);
    auto* screen = dynamic_cast<ShellScreen*>(VYRA_Main::vMain.get());
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->screenName(), "MainMenuVYRA");
}

} // namespace vyra::test

namespace vyra::test {

TEST_F(SlotsTest, ACancelAfterThePickHandsNothingOver)
{
    start(1);
    Global::vSave->saveSelection({player(1), ia(2)});
    open(kQuick);
    startQuick("random", "roulette");
    auto d = intro();
    ASSERT_TRUE(runUntil([&] { return d->vPicked != nullptr; }, 5));
    host->runtime().pushKey("Escape");
    ASSERT_TRUE(runUntil([&] { return Global::vGameMode->phase() == 1 && sel().shown(); }, 3));
    EXPECT_TRUE(d->vCancelled);
    EXPECT_EQ(host->stateValue("choice"), "null");
    wait(2);
    EXPECT_FALSE(VYRA_Main::isGame) << "the picked game is not launched";
    EXPECT_EQ(host->sqlJson("SELECT COUNT(*) AS n FROM Stats_Games"), "[{\"n\":0}]");
}

} // namespace vyra::test
