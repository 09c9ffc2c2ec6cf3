#pragma once
/// The root of the application. It sets the stage up, creates the services in a fixed
/// order, runs the start-up chain whose step numbers the loading screen shows, and then owns
/// the one current screen (a menu, a game mode or a game). Every change of screen goes
/// through its launch operations, which clear the current screen and build the next one
/// after a short delay. It also handles activation, deactivation, the back key, the notices
/// queued for the player and the change of language.

#include <any>
#include <functional>
#include <memory>
#include <string>

#include "Tools/widgets/AutoResize.hpp"
#include "Tools/Shell.hpp"
#include "platform/app/Scope.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

class GameMode;
struct StoreNotice;
class MyGame;
class ShellScreen;

/// What the program or the driver chooses at start.
struct ShellOptions {
    std::string storageDir;   ///< where the database lives
    std::string locale;       ///< the device language ("" asks the platform)
    std::string version = "1.0.0";
    std::string analyticsId;  ///< the usage-event property (a setting; empty here)
    std::string systemName;   ///< the system's name ("" asks the platform)
};

class VYRA_Main : public Container, public Shell {
public:
    /// Makes the root object, puts it on the stage and starts the chain.
    static std::shared_ptr<VYRA_Main> create(ShellOptions opts);
    ~VYRA_Main() override;

    /// The current screen (null between screens and during start-up).
    static std::shared_ptr<DisplayObject> vMain;
    static bool isGame;

    // Screens (Shell) -----------------------------------------------------------------------
    void launchMenu(std::function<std::shared_ptr<DisplayObject>()> cls, double delay = 0.5) override;
    void launchMenuByName(const std::string& name, double delay = 0.5) override;
    void goMainMenu() override;
    void goMenuDebug();
    void launchGameMode(std::function<std::shared_ptr<GameMode>()> cls, int nbPlayers, int nbRounds,
                        int gameChoice) override;
    void launchGame(const std::shared_ptr<MyGame>& game, int variant = 1) override;
    void launchGameSolo(const std::shared_ptr<MyGame>& game, int variant = 1, int level = 1) override;
    void doReplay() override;
    void goBackGameMode() override;
    void testGame(const std::shared_ptr<MyGame>& game, int level = 0, int variant = 1, int skill0 = 2,
                  int skill1 = 2) override;
    void goBackCategory() override;
    void cleanAll() override;
    void removePreviousGame() override;
    void removePreviousGameFinal() override;
    void checkUnlocked() override;
    void changeLang(const std::string& code) override;
    std::shared_ptr<DisplayObject> getMain();
    /// Where a share button would lead: keeps the share type and its payload (a picture, a
    /// player) and asks for portrait. No screen shows a share button here.
    void startShare(int type, std::any payload = {});
    int vShareType = 0;
    std::any vSharePayload;

    // Start-up ------------------------------------------------------------------------------
    void initSave();
    void setInitStep(int step);
    int initStep() const { return vInitStep; }
    bool startupDone() const override { return vStartupDone; }
    /// The mobile platform is Android, and only Android: a system's name as the platform gives
    /// it is that or another system (a desktop, whatever its name, is never taken for it).
    static bool isAndroid(const std::string& systemName);

    // Fitting -------------------------------------------------------------------------------
    Vec2 getStageSize() const override;
    void resizeMain(bool menuFit = false);
    void stageResize();
    void setPortrait(std::function<void()> callback = {}) override;
    void setLandscape(std::function<void()> callback = {}) override;
    std::shared_ptr<DisplayObject> currentScreen() const override { return vMain; }
    void giveNewUser(UserPtr user) override;
    void setStageColor(uint32_t rgb) override;
    void cleanBackground() override;

    std::shared_ptr<Container> vRootStage;
    std::shared_ptr<DisplayObject> vMenuLogo;
    std::shared_ptr<DisplayObject> vPreviousGame;
    bool vShorCutDone = false;
    int vCurIA = 0;
    std::function<std::shared_ptr<GameMode>()> vCurMode;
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
