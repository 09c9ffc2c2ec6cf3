#pragma once
/// The root of the application. It sets the stage up, creates the services in a fixed
/// order, runs the start-up chain whose step numbers the loading screen shows, and then owns
/// the one current screen (a menu, a game mode or a game). Every change of screen goes
/// through its launch operations, which clear the current screen and build the next one
/// after a short delay. It also handles activation, deactivation, the back key, the notices
/// queued for the player and the change of language.

#include <functional>
#include <memory>
#include <string>

#include "Tools/AutoResize.hpp"
#include "platform/app/Scope.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

class GameMode;
struct StoreNotice;
class MyGame;
class ShellScreen;

/// What the last mode launch was given, and what the developer test mode reads of it.
struct ModeOptions {
    int nbPlayers = 0;
    int nbRounds = 0;
    int gameChoice = 0;
    /// The game the developer test mode plays, and its computer level (0: two people).
    std::shared_ptr<MyGame> gameFixed;
    int gameIA = 0;
    /// The skill levels of the developer test mode's two players.
    int skill0 = 2;
    int skill1 = 2;
};

/// What the program or the driver chooses at start.
struct ShellOptions {
    std::string storageDir;   ///< where the database lives
    std::string locale;       ///< the device language ("" asks the platform)
    std::string version = "1.0.0";
    std::string analyticsId;  ///< the usage-event property (a setting; empty here)
};

class VYRA_Main : public Container {
public:
    /// Makes the root object, puts it on the stage and starts the chain.
    static std::shared_ptr<VYRA_Main> create(ShellOptions opts);
    ~VYRA_Main() override;

    /// The current screen (null between screens and during start-up).
    static std::shared_ptr<DisplayObject> vMain;
    static bool isGame;

    // Screens -------------------------------------------------------------------------------
    void launchMenu(std::function<std::shared_ptr<DisplayObject>()> cls, double delay = 0.5);
    /// Launches a registered screen by name; a name not built yet leaves the screen as it is.
    void launchMenuByName(const std::string& name, double delay = 0.5);
    void goMainMenu();
    void goMenuDebug();
    /// Clears the current screen at once; 0.1 s later builds the mode, calls its
    /// initGameMode with the three numbers and makes it the current screen.
    void launchGameMode(std::function<std::shared_ptr<GameMode>()> cls, int nbPlayers, int nbRounds,
                        int gameChoice);
    /// A game of two people, launched 0.01 s later inside the running mode.
    void launchGame(const std::shared_ptr<MyGame>& game, int variant = 1);
    /// A game against the computer at `level`, launched 0.1 s later inside the running mode.
    void launchGameSolo(const std::shared_ptr<MyGame>& game, int variant = 1, int level = 1);
    /// The game launched last, again, with a new statistics row.
    void doReplay();
    /// 0.01 s later makes the running mode the current screen again and calls its isBack.
    void goBackGameMode();
    /// The developer test mode on one game: two people (level 0) or against the computer.
    void testGame(const std::shared_ptr<MyGame>& game, int level = 0, int variant = 1, int skill0 = 2,
                  int skill1 = 2);
    /// Back to the developer menu where the developer was before a test game.
    void goBackCategory();
    void cleanAll();
    void removePreviousGame();
    void removePreviousGameFinal();
    void checkUnlocked();
    void changeLang(const std::string& code);
    std::shared_ptr<DisplayObject> getMain();

    // Start-up ------------------------------------------------------------------------------
    void initSave();
    void setInitStep(int step);
    int initStep() const { return vInitStep; }
    bool startupDone() const { return vStartupDone; }

    // Fitting -------------------------------------------------------------------------------
    Vec2 getStageSize() const;
    void resizeMain(bool menuFit = false);
    void stageResize();
    void setPortrait(std::function<void()> callback = {});
    void setLandscape(std::function<void()> callback = {});

    std::shared_ptr<Container> vRootStage;
    std::shared_ptr<DisplayObject> vMenuLogo;
    std::shared_ptr<DisplayObject> vPreviousGame;
    bool vShorCutDone = false;
    std::shared_ptr<MyGame> vCurGame;
    int vCurVariant = 1;
    int vCurIA = 0;
    ModeOptions vModeOptions;
    std::function<std::shared_ptr<GameMode>()> vCurMode;
    std::string vCurGameTitle;
    int vCurCategory = -1;
    int64_t vNoActiveTimer = 0;
    int vNoActiveTimerLimit = 300;
    FitRecord vResize;
    double vSizeScale = 1;
    const ShellOptions& options() const { return vOptions; }

private:
    explicit VYRA_Main(ShellOptions opts);
    void setUp();
    void onSaveReady();
    void step10();
    void step14();
    void step16();
    void step17();
    void step18();
    void initOnce();
    /// The message of what the store had to do at start, in the current language.
    static std::string storeNoticeText(const StoreNotice& notice);
    void showScreen(const std::shared_ptr<DisplayObject>& screen);
    void onLifecycle(int what);
    void onBack();
    ShellScreen* currentShellScreen() const;
    void fitAsMenu(DisplayObject& o);
    void launchGameReal();

    ShellOptions vOptions;
    Scope vScope;        ///< listeners of the whole run
    Scope vLaunchScope;  ///< the pending menu launch
    Scope vModeScope;    ///< the pending mode, game and return launches
    Scope vInactiveScope;
    std::function<std::shared_ptr<DisplayObject>()> vNextMenu;
    int vInitStep = 0;
    bool vStartupDone = false;
    bool vStoreNoticeShown = false;
    bool vWriteFailureShown = false;
    bool vInactive = false;
    bool vLangChanging = false;
};

} // namespace vyra
