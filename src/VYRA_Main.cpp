/*
 * Builds the root object in two phases and then passes one current screen from operation to
 * operation. Start-up is a chain of callbacks: setUp creates the services, initSave opens the
 * store, and each step starts the next until initOnce opens the first screen. From then on the
 * launch operations share the static vMain and isGame, which cleanAll resets before a new screen
 * is set. A game that is left is not removed at once but parked in vPreviousGame, so the child
 * order of vRootStage (background, parked game, current screen) matters wherever a screen is
 * added. Delayed work hangs on vScope or vModeScope, and cancelling the latter drops pending mode
 * launches, solo launches and returns.
 */
#include "VYRA_Main.hpp"

#include <algorithm>
#include <iostream>
#include <stdexcept>

#include "GameMode/GameMode.hpp"
#include "GameMode/ShortcuttMode.hpp"
#include "Games/GameXXX.hpp"
#include "Global.hpp"
#include "Menu/MainBG.hpp"
#include "Menu/MenuLogo.hpp"
#include "ShellScreen.hpp"
#include "Tools/widgets/AppRater.hpp"
#include "Tools/ArtTable.hpp"
#include "Tools/Assets.hpp"
#include "Tools/Facades.hpp"
#include "Tools/sound/GenericSound.hpp"
#include "Tools/widgets/MsgBox.hpp"
#include "Tools/store/NewTag.hpp"
#include "Tools/sound/SoundManager.hpp"
#include "Tools/languages/VYRA_Lang.hpp"
#include "Tools/store/VYRA_Save.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/app/Paths.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/display/Stage.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

std::shared_ptr<DisplayObject> VYRA_Main::vMain;
// Set to true in launchGameReal alone; cleanAll and showScreen set it back to false. It decides
// which fit resizeMain uses and which activation handlers onLifecycle calls, so it has to change
// together with vMain.
bool VYRA_Main::isGame = false;

namespace {
constexpr double kModeDelay = 0.1;
constexpr double kGameDelay = 0.01;
constexpr double kGameSoloDelay = 0.1;
constexpr double kOrientationDelay = 0.01;
constexpr double kBackCategoryDelay = 0.2;
constexpr double kActiveFps = 60;
constexpr double kInactiveFps = 1;
constexpr int kNoticeGame = 1;

Tweens& tweens() { return Runtime::get().tweens(); }

// Handed over as a function, not as a finished list, so whoever calls it gets the games playable
// at that moment. Before Global::vGames exists the result is empty.
std::vector<int> playableIds()
{
    std::vector<int> ids;
    if (Global::vGames)
        for (auto& g : Global::vGames->getPlayableGames()) ids.push_back(g->vId);
    return ids;
}

/// The "new" badge: one conversion of its art, shared by every badge shown.
NewTag::Art newTagArt()
{
    // One badge art for the run: a rerun of the chain destroys the old conversion first.
    static ArtCache badge;
    static Scope run;
    Global::destroyCache(badge);
    NewTag::Art art;
    art.prepare = [](std::function<void()> done) {
        convertMenuArt(badge, {{"badge", "NewTagGraf", Transparent, {.scale = 1.2}}}, run, std::move(done));
    };
    // Until prepare has filled the cache, or if the conversion gave no picture, the caller gets an
    // empty sprite instead of null and can add it to a display list either way.
    art.picture = []() -> std::shared_ptr<DisplayObject> {
        auto it = badge.find("badge");
        if (it == badge.end() || !it->second) return Sprite::make();
        return kit::bitmapClip::create(it->second);
    };
    return art;
}
} // namespace

VYRA_Main::VYRA_Main(ShellOptions opts) : vOptions(std::move(opts))
{
    name = "VYRA_Main";
    Global::vLangOpen = {"en", "fr", "de", "it", "ja", "ko", "pt", "ru", "zh", "es", "tr"};
}

VYRA_Main::~VYRA_Main()
{
    // Global::vMain is a plain pointer, so it must not outlive the object. The comparison leaves
    // the slot alone when another root has registered itself in the meantime.
    if (Global::vMain == this) Global::vMain = nullptr;
}

std::shared_ptr<VYRA_Main> VYRA_Main::create(ShellOptions opts)
{
    // The constructor is private, which rules out make_shared. Set-up is a separate call because
    // addChild needs a shared_ptr that already owns the object, and that does not exist while the
    // constructor runs.
    std::shared_ptr<VYRA_Main> m(new VYRA_Main(std::move(opts)));
    Runtime::get().stage().addChild(m);
    m->setUp();
    return m;
}

void VYRA_Main::setUp()
{
    auto& rt = Runtime::get();
    Global::vStage = &rt.stage();
    Global::vPaysage = false;
    setPortrait();

    vRootStage = Sprite::make();
    vRootStage->name = "vRootStage";
    addChild(vRootStage);
    Global::vMainBG = MainBG::create();
    vRootStage->addChildAt(Global::vMainBG, 0);
    Global::vMain = this;
    fitAsMenu(*Global::vMainBG);

    Global::vVersion = vOptions.version;
    Global::vSize = Global::vSizeFull;
    // What only the mobile platform does (the camera's picture turned with the device) needs
    // the system to be Android; the rest is asked of the device where it runs.
    Global::vAndroid = isAndroid(vOptions.systemName.empty() ? Runtime::systemName() : vOptions.systemName);
    Global::vStats = std::make_shared<GAStats>(vOptions.analyticsId);

    rt.onLifecycle(vScope, [this](Lifecycle l) {
        switch (l) {
        case Lifecycle::Activate: onLifecycle(1); break;
        case Lifecycle::Deactivate: onLifecycle(0); break;
        case Lifecycle::Back: onBack(); break;
        case Lifecycle::Resize: stageResize(); break;
        case Lifecycle::Quit: break;
        }
    });

    Global::vSound = std::make_shared<SoundManager>(assets::root());
    // GenericSound receives the SoundManager by dereferencing vSound, so the line before has to
    // run first.
    Global::vGenericSound = std::make_shared<GenericSound>(*Global::vSound);
    Global::vGames = std::make_shared<VYRA_Games>();

    // The loading screen is shown at once and is never the current screen.
    if (auto logo = ScreenRegistry::make("MenuLogo")) {
        vMenuLogo = logo;
        // The background is already child 0, so the logo lands at index 1, just above it. The min
        // keeps the index within the list should the container be empty.
        vRootStage->addChildAt(logo, std::min<size_t>(1, vRootStage->numChildren()));
        fitAsMenu(*logo);
    }
    // vMain is static and could still hold a screen from an earlier root object, so it is cleared
    // before the chain starts.
    vMain = nullptr;
    setInitStep(1);
    initSave();
}

bool VYRA_Main::isAndroid(const std::string& systemName) { return systemName == "Android"; }

// Start-up chain ----------------------------------------------------------------------------

void VYRA_Main::setInitStep(int step)
{
    // Reloads of the players after start-up report their steps again: the chain is over.
    if (vStartupDone) return;
    vInitStep = step;
    if (auto* logo = dynamic_cast<MenuLogo*>(vMenuLogo.get())) logo->setStep(step);
}

void VYRA_Main::initSave()
{
    // initSave runs again when the store is reset. The flag has to drop first, because setInitStep
    // ignores every step while it is true and the loading screen would miss the second run.
    vStartupDone = false;
    setInitStep(2);
    VYRA_Save::Options o;
    o.storageDir = vOptions.storageDir;
    // The store works on the globals themselves through these four pointers. Their addresses stay
    // valid for the whole run, which a local copy would not.
    o.config = &Global::vConfig;
    o.tutorialStep = &Global::vTutorialStep;
    o.tutorialIA = &Global::vTutorialIA;
    o.tutorialGames = &Global::vTutorialGames;
    o.setInitStep = [this](int s) { setInitStep(s); };
    o.onReady = [this] { onSaveReady(); };
    o.onFailed = [] {
        // The chain stops here; the loading screen offers its mail button.
    };
    o.onReset = [this] {
        cleanAll();
        initSave();
    };
    o.applyVolumes = [] {
        if (Global::vSound) Global::vSound->onConfigReady(Global::vConfig);
    };
    o.startMenuMusic = [] { Global::startInterfaceMusic(); };
    o.playableGames = playableIds;
    // Plain texts: the database names the computer players with them.
    o.getText = [](const std::string& key) { return Global::getText(key, false); };
    o.makeNewTag = [](VYRA_Save& save) {
        Global::vNewTag = std::make_shared<NewTag>(save.weak_from_this(), playableIds, newTagArt());
        return Global::vNewTag;
    };
    o.reportError = [](const std::string& text) {
        if (Global::vStats) Global::vStats->Stats_Error(text);
    };
    o.reportEvent = [](const std::string& c, const std::string& a, const std::string& l) {
        if (Global::vStats) Global::vStats->Stats_Event(c, a, l);
    };
    o.today = [] { return Runtime::get().clock().today(); };
    // The folder is captured by copy, so the log function does not depend on this object or on its
    // options.
    o.log = [dir = vOptions.storageDir](const std::string& text) {
        std::cerr << "vyra: storage (" << dir << "): " << text << std::endl;
    };
    o.onWriteFailed = [this](const std::string&) {
        // Said once: every later game would fail the same way.
        if (vWriteFailureShown || !vRootStage) return;
        vWriteFailureShown = true;
        MsgBox::show(*vRootStage, {.kind = MsgBox::Kind::Ok, .text = Global::getText("txtStatsNotSaved")});
    };
    o.onSalvageProgress = [this](int done, int total) {
        if (auto* logo = dynamic_cast<MenuLogo*>(vMenuLogo.get())) logo->setProgress(done, total);
    };
    o.runtimeVersion = Global::vVersion;
    Global::vSave = VYRA_Save::create(std::move(o));
}

void VYRA_Main::onSaveReady()
{
    step10();
}

void VYRA_Main::step10()
{
    setInitStep(10);
    // The zero delay moves step14 out of Achiev's callback. If that callback fires while Achiev is
    // still being constructed, a direct call would run the rest of the chain before
    // Global::vAchieve is assigned.
    Global::vAchieve = std::make_shared<Achiev>([this] { tweens().delayedCall(vScope, 0, [this] { step14(); }); });
}

void VYRA_Main::step14()
{
    setInitStep(14);
    // Two sources are offered for the language: the code kept in the configuration and the locale
    // given at launch. Either one is left at its default when absent, and vLangOpen limits the
    // codes on offer.
    LangSetup ls;
    auto it = Global::vConfig.find("lang");
    if (it != Global::vConfig.end()) ls.configured = asText(it->second);
    if (!vOptions.locale.empty()) ls.device = vOptions.locale;
    ls.open = Global::vLangOpen;
    ls.folder = assets::path("lang");
    ls.storeLanguage = [](const std::string& code) {
        if (Global::vSave) Global::vSave->setConfigValue("lang", code);
    };
    ls.later = [this](std::function<void()> fn) { tweens().delayedCall(vScope, 0, std::move(fn)); };
    ls.onRead = [this] { setInitStep(15); };
    ls.reportError = [](const std::string& text) {
        if (Global::vStats) Global::vStats->Stats_Error("Lang ioErrorHandler : " + text);
    };
    // The chain goes on only from this callback, so the texts that the later steps and the store
    // notice need are requested before any of them is shown.
    Global::vLang = std::make_shared<VYRA_Lang>(std::move(ls), [this] { step16(); });
}

void VYRA_Main::step16()
{
    setInitStep(16);
    Global::vGames->initTitles();
    Global::vStats->appLaunched();
    Global::destroyCache(Global::vImagesIcons);
    Global::destroyCache(Global::vImagesUsers);
    Global::destroyCache(Global::vImagesPuppets);
    // The icon, user and puppet caches are emptied just before, so a second run of the chain does
    // not add to pictures of the first. step17 waits for the icons through the callback.
    Global::vGames->initIcons([this] { step17(); });
}

void VYRA_Main::step17()
{
    setInitStep(17);
    auto playable = Global::vGames->getPlayableGames();
    auto known = [](int id) {
        return std::find(Global::vTutorialGames.begin(), Global::vTutorialGames.end(), id) !=
               Global::vTutorialGames.end();
    };
    // A differing count means that games were added or removed since the last run. With 10 stored,
    // 12 playable and 10 of them known, the two others each get a tag and a queued notice, and
    // "12" is stored, so the next start skips this block.
    if (Global::configNumber("total_games") != static_cast<double>(playable.size())) {
        for (auto& g : playable) {
            if (known(g->vId)) continue;
            Global::vTutorialGames.push_back(g->vId);
            if (Global::vNewTag) Global::vNewTag->addTag(3, g->vId);
            Global::vUnlocked.push_back({kNoticeGame, g});
        }
        Global::vSave->setConfigValue("total_games", std::to_string(playable.size()));
    }
    // Catches ids that are new although the count is unchanged, such as one game replaced by
    // another. They become known without a tag or a notice. After the block above has run, this
    // loop finds nothing left to add.
    for (auto& g : playable)
        if (!known(g->vId)) Global::vTutorialGames.push_back(g->vId);
    Global::vTutorialIA = 3;
    // The store was given the addresses of vTutorialGames and vTutorialIA in initSave, so both are
    // brought up to date before this call.
    Global::vSave->saveTutorial();
    step18();
}

void VYRA_Main::step18()
{
    setInitStep(18);
    Global::vAppRater = std::make_shared<AppRater>();
    initOnce();
}

std::string VYRA_Main::storeNoticeText(const StoreNotice& n)
{
    std::string text;
    // Puts a blank line between parts but none before the first: damaged and emptied together give
    // two paragraphs, one alone gives just its own text.
    auto add = [&text](const std::string& part) { text += (text.empty() ? "" : "<br><br>") + part; };
    if (n.damaged) {
        std::string damaged = Global::getText("txtStoreDamaged");
        const auto mark = damaged.find('#');
        // Only the first '#' is replaced, so with playersKept at 3 the text shows 3 in that place.
        // A translation without the mark is used as it is.
        if (mark != std::string::npos) damaged.replace(mark, 1, std::to_string(n.playersKept));
        add(damaged);
    }
    if (n.emptied) add(Global::getText("txtStoreEmpty"));
    // Storage in memory takes precedence: when both flags are set, the read-only text is left out.
    if (n.inMemory) add(Global::getText("txtStoreMemory"));
    else if (n.readOnly) add(Global::getText("txtStoreReadOnly"));
    return text;
}

// Runs twice when there is a notice. The first pass shows the box and returns; closing the box
// calls it again, and vStoreNoticeShown then lets it go on to the first screen. A tutorial step of
// 0 counts as a first run and leads to the user list, any other value to the home menu.
void VYRA_Main::initOnce()
{
    // What the store had to do is said once, on the loading screen, before the first screen.
    if (!vStoreNoticeShown && Global::vSave && Global::vSave->notice().any() && vMenuLogo) {
        if (auto* host = vMenuLogo->asContainer()) {
            vStoreNoticeShown = true;
            vStartupDone = true;
            MsgBox::show(*host, {.kind = MsgBox::Kind::Ok,
                                 .text = storeNoticeText(Global::vSave->notice()),
                                 .onClose = [this](bool) {
                                     if (Global::vSave) Global::vSave->noticeShown();
                                     initOnce();
                                 }});
            return;
        }
    }
    vStartupDone = true;
    // Open what exists: while the first screen is not built, the loading screen stays.
    bool firstRun = Global::vTutorialStep == 0;
    bool canOpen = firstRun ? ScreenRegistry::has("UserList")
                            : (Global::vCurMenu || ScreenRegistry::has("MainMenuVYRA") || ScreenRegistry::has("MenuDebug"));
    if (!canOpen) return;
    if (vMenuLogo) vMenuLogo->removeFromParent();
    vMenuLogo.reset();
    cleanAll();
    if (firstRun)
        launchMenuByName("UserList");
    else
        goMainMenu();
}

// Screens -----------------------------------------------------------------------------------

ShellScreen* VYRA_Main::currentShellScreen() const { return dynamic_cast<ShellScreen*>(vMain.get()); }

// Gives callers an empty sprite that is not on the stage when there is no current screen, so the
// result is never null. What is added to that sprite is not displayed.
std::shared_ptr<DisplayObject> VYRA_Main::getMain()
{
    if (vMain) return vMain;
    return Sprite::make();
}

// Clears the current screen in one of two ways. A menu or a mode leaves the stage at once; a game
// stays on it as vPreviousGame, so it can remain visible until removePreviousGame is called. A
// second call finds vMain null and only resets the two statics, which is why callers may clear
// both when a launch is requested and when it happens.
void VYRA_Main::cleanAll()
{
    if (vMain) {
        auto* s = currentShellScreen();
        if (s && s->isGameScreen()) {
            // A game left earlier that still waits beneath the background (the curtain meant
            // to cover it never came: this game was left before its own closed) goes now.
            if (vPreviousGame && vPreviousGame != vMain) vPreviousGame->removeFromParent();
            vPreviousGame = vMain;
            // A game replaced before it was left (the test mode started over it) is left now:
            // its own end, result curtain and pause would otherwise run on beneath the next
            // screen and hold every tween of the application with theirs.
            if (auto* game = dynamic_cast<GameXXX*>(vMain.get())) game->destroy();
        } else {
            vMain->removeFromParent();
        }
    }
    vMain = nullptr;
    isGame = false;
}

void VYRA_Main::showScreen(const std::shared_ptr<DisplayObject>& screen)
{
    vMain = screen;
    isGame = false;
    vRootStage->addChildAt(screen, vRootStage->numChildren() == 0 ? 0 : 1);
}

void VYRA_Main::launchMenu(std::function<std::shared_ptr<DisplayObject>()> cls, double delay)
{
    // There is one slot for the next menu, so a later request replaces the factory of one still
    // waiting. The old screen stays up until the delayed call clears it.
    vNextMenu = std::move(cls);
    tweens().delayedCall(vScope, delay, [this] {
        if (!vNextMenu) return;
        cleanAll();
        setPortrait();
        auto screen = vNextMenu();
        if (!screen) return;
        showScreen(screen);
        resizeMain(true);
        // showScreen inserts at index 1, which is under the background when a parked game holds
        // index 0. From parked game, background the list becomes parked game, screen, background;
        // moving the background to 0 gives background, parked game, screen.
        vRootStage->setChildIndex(Global::vMainBG.get(), 0);
    });
}

void VYRA_Main::launchMenuByName(const std::string& screenName, double delay)
{
    if (ScreenRegistry::has(screenName)) {
        launchMenu([screenName] { return ScreenRegistry::make(screenName); }, delay);
    } else if (screenName == "MainMenuVYRA" && ScreenRegistry::has("MenuDebug")) {
        // No home menu is built: the developer menu stands in for it.
        launchMenu([] { return ScreenRegistry::make("MenuDebug"); }, delay);
    }
}

void VYRA_Main::goMainMenu()
{
    cleanAll();
    setPortrait();
    // The local copy keeps the mode alive after the global is reset, so anything that destroy
    // triggers already sees that no mode is active.
    if (auto mode = Global::vGameMode) {
        // Destroying the mode kills every tween and delayed call, so a launch that was still
        // pending is cancelled before the home screen's launch is scheduled.
        Global::vGameMode.reset();
        mode->destroy();
        vModeScope.cancel();
    }
    if (Global::vCurMenu)
        launchMenu(Global::vCurMenu, 0.5);
    else
        goMenuDebug();
}

void VYRA_Main::goMenuDebug()
{
    // The first call in a run hands over to doShortCut and builds no menu here. Later calls build
    // the menu immediately, without the delay that launchMenu uses.
    if (!vShorCutDone) {
        vShorCutDone = true;
        Global::vGames->doShortCut();
        return;
    }
    if (!ScreenRegistry::has("MenuDebug")) return;
    cleanAll();
    setPortrait();
    auto screen = ScreenRegistry::make("MenuDebug");
    showScreen(screen);
    resizeMain(true);
    // The new menu went in at index 1 and so lies below a game that was just left. Background,
    // menu, game becomes game, background, menu, and the game no longer covers the menu.
    if (vPreviousGame) vRootStage->setChildIndex(vPreviousGame.get(), 0);
}

// Modes and games ---------------------------------------------------------------------------

void VYRA_Main::launchGameMode(std::function<std::shared_ptr<GameMode>()> cls, int nbPlayers, int nbRounds,
                               int gameChoice)
{
    cleanAll();
    vModeOptions = {.nbPlayers = nbPlayers, .nbRounds = nbRounds, .gameChoice = gameChoice};
    vCurMode = std::move(cls);
    tweens().delayedCall(vModeScope, kModeDelay, [this] {
        if (!vCurMode) return;
        auto mode = vCurMode();
        if (!mode) return;
        // Clears again because another screen may have opened during the delay. The mode gets its
        // options before it is shown and fitted.
        cleanAll();
        mode->initGameMode(vModeOptions.nbPlayers, vModeOptions.nbRounds, vModeOptions.gameChoice);
        showScreen(mode);
        resizeMain(true);
    });
}

void VYRA_Main::launchGame(const std::shared_ptr<MyGame>& game, int variant)
{
    Global::vSize = Global::vSizeGame;
    cleanAll();
    vCurGame = game;
    vCurVariant = variant;
    // Zero marks a game without a computer level. launchGameReal and doReplay both rely on it to
    // tell this kind of launch from launchGameSolo.
    vCurIA = 0;
    setLandscape([this] { launchGameReal(); });
}

void VYRA_Main::launchGameSolo(const std::shared_ptr<MyGame>& game, int variant, int level)
{
    setPortrait();
    cleanAll();
    vCurGame = game;
    vCurVariant = variant;
    vCurIA = level;
    tweens().delayedCall(vModeScope, kGameSoloDelay, [this] { launchGameReal(); });
}

void VYRA_Main::launchGameReal()
{
    // A game always runs inside a mode: it reads its players and permissions from it.
    auto mode = Global::vGameMode;
    // The launch was delayed, so the mode may have ended in the meantime; in that case nothing
    // opens and the current screen is left alone.
    if (!mode || !vCurGame || !vCurGame->vGame) return;
    Global::vSize = Global::vSizeGame;
    auto screen = vCurGame->vGame();
    if (!screen) return;
    cleanAll();
    vMain = screen;
    // Must follow cleanAll, which sets the flag to false, and precede resizeMain, which reads it.
    // For the same reason the game is added by hand here, since showScreen would mark it as a
    // menu.
    isGame = true;
    StatsGame row{.id = vCurGame->vId, .variant = vCurVariant};
    auto game = std::dynamic_pointer_cast<GameXXX>(screen);
    if (game) game->setVariant(vCurVariant);
    row.version = vCurGame->vVersion;
    if (Global::vSave) {
        // One number tells both kinds of opponent apart: a solo game at level 3 is recorded as -3,
        // a game between two players with the second player's id, and a missing second player as
        // 0.
        const int second = vCurIA > 0 ? -vCurIA : (mode->vUser2 ? mode->vUser2->vId : 0);
        Global::vSave->addStatsGameStart(mode->vGameModeTitle, mode->vGameChoice, row,
                                         mode->vUser1 ? mode->vUser1->vId : 0, second);
    }
    if (game && vCurIA > 0) game->startModeSolo(vCurIA);
    vRootStage->addChildAt(screen, vRootStage->numChildren() == 0 ? 0 : 1);
    resizeMain();
    // Comes last, so the game starts with its variant and level set, already on the stage and at
    // its final scale.
    if (game) game->doInitGame();
}

void VYRA_Main::doReplay()
{
    if (!vCurGame) return;
    if (Global::vStats) Global::vStats->Stats_Event("Game", "Restart", vCurGame->vStatId);
    auto game = vCurGame;
    if (vCurIA == 0)
        launchGame(game, vCurVariant);
    else
        launchGameSolo(game, vCurVariant, vCurIA);
    // The game just left waits beneath the background until the new curtain is in place.
    if (vPreviousGame) vRootStage->setChildIndex(vPreviousGame.get(), 0);
}

void VYRA_Main::goBackGameMode()
{
    tweens().delayedCall(vModeScope, kOrientationDelay, [this] {
        auto mode = Global::vGameMode;
        if (!mode) return;
        cleanAll();
        vMain = mode;
        isGame = false;
        vRootStage->addChild(mode);
        resizeMain(true);
        mode->isBack();
        // From background, game the added mode gives background, game, mode, and this turns it
        // into game, background, mode. The mode is the same object as before the game, so isBack
        // is what tells it to continue.
        if (vPreviousGame) vRootStage->setChildIndex(vPreviousGame.get(), 0);
    });
}

void VYRA_Main::testGame(const std::shared_ptr<MyGame>& game, int level, int variant, int skill0, int skill1)
{
    if (!game) return;
    // launchGameMode replaces vModeOptions as a whole, so the test's own fields have to be written
    // after it. They are in place in time because the mode is built only in the delayed call.
    launchGameMode(GameMode::factory<ShortcuttMode>(), 2, 1, GameMode::CHOICE_GAMEFIXED);
    // A record of its own, so that the test's variant does not change the registry's.
    auto fixed = std::make_shared<MyGame>();
    fixed->vId = game->vId;
    fixed->vGame = game->vGame;
    fixed->vClass = game->vClass;
    fixed->vVariant = variant;
    fixed->vTitle = "gameFixed";
    fixed->vIcon.clear();
    fixed->vCategory = game->vCategory;
    fixed->vIAEval = game->vIAEval;
    fixed->vIAReady = game->vIAReady;
    fixed->vStatId = game->vStatId;
    vModeOptions.gameFixed = fixed;
    vModeOptions.gameIA = level;
    vModeOptions.skill0 = skill0;
    vModeOptions.skill1 = skill1;
}

void VYRA_Main::goBackCategory()
{
    cleanAll();
    // A return to the mode that the test mode asked for just before is not wanted now.
    vModeScope.cancel();
    tweens().delayedCall(vScope, kBackCategoryDelay, [this] {
        // A second clearing, for a screen that may have opened during the delay. The mode is
        // destroyed here and not at the request, so it still exists while the delay runs.
        cleanAll();
        if (auto mode = Global::vGameMode) {
            Global::vGameMode.reset();
            mode->destroy();
        }
        if (!ScreenRegistry::has("MenuDebug")) return;
        auto screen = ScreenRegistry::make("MenuDebug");
        if (!screen) return;
        showScreen(screen);
        resizeMain(true);
        if (auto* s = currentShellScreen()) s->goBackCategory();
    });
}

void VYRA_Main::removePreviousGame()
{
    if (!vPreviousGame) return;
    auto game = vPreviousGame;
    if (auto* s = dynamic_cast<ShellScreen*>(game.get())) {
        s->removeInterface([this, game] {
            // The interface may take a while to go, and by then another game can have taken the
            // slot. The comparison keeps this late answer from removing that one, and the captured
            // pointer keeps the old game alive until the answer comes.
            if (vPreviousGame == game) removePreviousGameFinal();
        });
    } else {
        removePreviousGameFinal();
    }
}

void VYRA_Main::removePreviousGameFinal()
{
    if (!vPreviousGame) return;
    vPreviousGame->removeFromParent();
    vPreviousGame.reset();
}

void VYRA_Main::setStageColor(uint32_t rgb)
{
    if (Global::vMainBG) Global::vMainBG->setStageColor(rgb);
}

void VYRA_Main::cleanBackground()
{
    if (Global::vMainBG) Global::vMainBG->clean();
}

// The user is handed to the running mode; without one it is simply dropped.
void VYRA_Main::giveNewUser(UserPtr user)
{
    if (Global::vGameMode) Global::vGameMode->vNewUser = std::move(user);
}

void VYRA_Main::checkUnlocked()
{
    if (!vMain || Global::vUnlocked.empty()) return;
    Notice n = Global::vUnlocked.back();
    // Taken off the queue before the box opens, since closing the box calls this method again for
    // the next one. Notices therefore appear last in, first out: after A and B are queued, B is
    // shown first.
    Global::vUnlocked.pop_back();
    auto* host = vMain->asContainer();
    if (!host) return;
    MsgBox::show(*host, {.kind = MsgBox::Kind::Game,
                         .text = Global::getText("txtTuto3"),
                         .game = n.value,
                         .onClose = [this](bool) { checkUnlocked(); }});
}

void VYRA_Main::changeLang(const std::string& code)
{
    LangSetup ls;
    // The chosen code is given directly, so the stored and device languages that step14 supplies
    // are not needed here.
    ls.code = code;
    ls.open = Global::vLangOpen;
    ls.folder = assets::path("lang");
    ls.storeLanguage = [](const std::string& c) {
        if (Global::vSave) Global::vSave->setConfigValue("lang", c);
    };
    ls.later = [this](std::function<void()> fn) { tweens().delayedCall(vScope, 0, std::move(fn)); };
    // Interface pictures are dropped along with the old language, and the home screen is rebuilt
    // only after the new texts have arrived and the game titles have been refreshed.
    if (Global::vImagesInterface) Global::destroyCache(*Global::vImagesInterface);
    Global::vImagesInterface.reset();
    Global::vLang = std::make_shared<VYRA_Lang>(std::move(ls), [this] {
        Global::vGames->initTitles();
        goMainMenu();
    });
}

// Fitting -----------------------------------------------------------------------------------

Vec2 VYRA_Main::getStageSize() const
{
    auto& st = Runtime::get().stage();
    return {double(st.stageWidth()), double(st.stageHeight())};
}

// Besides placing the object, this overwrites the global size, resolution and offset, so after
// several fits in a row the last one determines what other code reads.
void VYRA_Main::fitAsMenu(DisplayObject& o)
{
    Global::vSize = Global::vSizeFull;
    vResize = AutoResize::doResize(getStageSize(), o, Global::vSize.x, Global::vSize.y);
    Global::vResolution = vResize.scaleX;
    Global::vScreenDelta = {vResize.deltaX, vResize.deltaY};
}

void VYRA_Main::resizeMain(bool menuFit)
{
    if (!vMain) return;
    // The argument is only a wish: stageResize passes true at all times, and a running game still
    // gets the game layout. Without a game, false also leads to the game layout.
    bool asMenu = menuFit && !isGame;
    if (asMenu) {
        fitAsMenu(*vMain);
        return;
    }
    Global::vSize = Global::vSizeGame;
    Vec2 screen = getStageSize();
    GameLayout g = fitGame(screen.x, screen.y, Global::vScoreSize);
    vMain->setPosition(g.x, g.fit.deltaY);
    vMain->setScaleX(g.fit.scaleX);
    vMain->setScaleY(g.fit.scaleY);
    vResize = g.fit;
    Global::vSizeGameReal = g.sizeGameReal;
    Global::vResolution = g.fit.scaleX;
    Global::vScreenDelta = {g.fit.deltaX, g.fit.deltaY};
    Global::vInterfaceSize.type = g.type;
}

void VYRA_Main::stageResize()
{
    resizeMain(true);
    if (vMenuLogo) fitAsMenu(*vMenuLogo);
    if (Global::vMainBG) Global::vMainBG->resizeBG();
}

void VYRA_Main::setPortrait(std::function<void()> callback)
{
    // The callback runs from a delayed call and not inside this one, so a caller can finish
    // setting its own state first. With no callback nothing is scheduled.
    if (callback) tweens().delayedCall(vScope, kOrientationDelay, std::move(callback));
}

void VYRA_Main::setLandscape(std::function<void()> callback)
{
    if (callback) tweens().delayedCall(vScope, kOrientationDelay, std::move(callback));
}

// Lifecycle ---------------------------------------------------------------------------------

void VYRA_Main::onLifecycle(int active)
{
    auto& rt = Runtime::get();
    auto* s = currentShellScreen();
    if (!active) {
        if (s && isGame) s->handleDeactivate();
        if (Global::vSound) Global::vSound->onDeactivate();
        rt.setFrameRate(kInactiveFps);
        vNoActiveTimer = rt.clock().millis();
        // Drops the tick of an earlier deactivation, so two in a row do not leave two checks
        // running.
        vInactiveScope.cancel();
        rt.onTick(vInactiveScope, [this] {
            auto& r = Runtime::get();
            // The limit is multiplied by 1000 to compare with the clock's milliseconds: 300 gives
            // 300000, and the application quits on the first tick beyond that. Widening to 64 bits
            // before the multiplication keeps a large limit from overflowing.
            if (r.clock().millis() - vNoActiveTimer > int64_t(vNoActiveTimerLimit) * 1000) r.quit();
        });
        if (s && !isGame) s->onDeactivate();
        return;
    }
    if (s && isGame) {
        // The game's size is restored before its handler runs, because a menu fit may have left
        // the full size in the global.
        Global::vSize = Global::vSizeGame;
        s->handleActivate();
    }
    // Sound resumes for menus and when there is no screen, but a game that asks to keep it paused
    // holds it back, so returning to the application does not break that pause.
    if (Global::vSound && !(s && isGame && s->keepsSoundPaused())) Global::vSound->onActivate();
    rt.setFrameRate(kActiveFps);
    vInactiveScope.cancel();
}

void VYRA_Main::onBack()
{
    // The key never leaves the application by itself; the current screen decides.
    if (!vMain) return;
    auto* s = currentShellScreen();
    if (!s) return;
    // A screen that fails while it answers the key stays as it is; the key never takes the
    // application down.
    try {
        s->onBackButton();
    } catch (const std::exception&) {
    }
}

void VYRA_Main::startShare(int type, std::any payload)
{
    // Sharing is switched off in this product (Global::vCanShare): nothing shows. The request
    // is kept, and the screen goes back to portrait as a share view would need.
    vShareType = type;
    vSharePayload = std::move(payload);
    setPortrait();
    Global::vPaysage = false;
}

} // namespace vyra
