#pragma once
/// The home screen: the home page (the players as a small crowd of puppets under the logo,
/// quick play, the game-modes button, the players button and the options drawer at the right
/// edge) and the game-modes page (duel and tic-tac-toe for two, hot seat and league for three
/// and more).
///
/// Every return to the home screen makes a new instance: its constructor registers the class
/// as the shell's home menu, and the instance converts its art (which holds the texts of the
/// language in use), asks for the players, prepares their puppets and then builds the home
/// page, or the game-modes page when a mode other than quick play was just left. What only
/// the open drawer shows is converted behind that first page, once it has popped in, and the
/// drawer's own page is built when that art is in; a drawer opened sooner converts it then.
///
/// Every answer that arrives later (conversions, players, puppets, the sans-font logo) is tied
/// to this instance's scope: once the screen has left the stage, nothing more is built.
///
/// The code is split: MainMenuVYRA.cpp (pages, crowd, modes), MainMenuOptions.cpp (the
/// options drawer and the credits).

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Menu/MenuXXX.hpp"
#include "Tools/store/VYRA_User.hpp"
#include "platform/app/Scope.hpp"

namespace vyra {

class LangChoice;
class MovieClip;
class Snow;
namespace kit {
class mcToBitmapAS3;
class mcToBitmapQueue;
} // namespace kit

class MainMenuVYRA : public MenuXXX {
public:
    enum class Page { None, Home, GameModes };

    /// The crowd's slots in design units: the first player's, then the six others'.
    static constexpr double kFirstSlotX = 320, kFirstSlotY = 612;
    static constexpr double kFirstScale = 0.85;
    static constexpr double kSnapshotScale = 0.35;
    static constexpr size_t kMaxUsers = 7;
    /// A drag of the pull tab further left than this (design units) opens the drawer.
    static constexpr double kTiretteDrag = 60;

    static std::shared_ptr<MainMenuVYRA> create();
    MainMenuVYRA();
    ~MainMenuVYRA() override;

    std::string screenName() const override { return "MainMenuVYRA"; }
    void onBackButton() override;
    /// Presses this screen's own button for the mode (quick, duel, tictactoe, hotseat,
    /// league), through the game-modes page for the four, as a tap would. False when the
    /// name is unknown, its mode is not built, or the screen is not on one of its pages.
    bool driveOpenMode(const std::string& name) override;
    /// Over the buttons that open a link (mail, the social pages, the credits' pages).
    bool driveKeepsOff(double stageX, double stageY) const override;

    Page shownPage() const { return vPage; }
    /// The players shown, at most seven, fixed once the players have been read.
    const std::vector<UserPtr>& curUsers() const { return vCurUsers; }
    /// The container of the crowd of puppets (null before the home page is built).
    std::shared_ptr<Container> homeUsers() const { return vHomeUsers; }
    /// The current page layer.
    std::shared_ptr<Screen> curScreen() const { return vCurScreen; }

    // Options drawer and credits (MainMenuOptions.cpp) ------------------------------------
    /// Closes the drawer (back button of the options, back key).
    void closeOptions();
    /// Closes the credits page (back button of the credits, back key).
    void closeCredits();
    /// The drawer is open / the credits are shown / the tab takes a drag.
    bool isOption = false;
    bool isCredits = false;
    bool vCanTirette = true;
    /// The drawer's x closed and open, in design units.
    double vOptionsClose = 0, vOptionsOpen = 0;
    std::shared_ptr<Container> vOptions;
    std::shared_ptr<Screen> vOptionsScreen;
    std::shared_ptr<Screen> vCreditsScreen;
    std::shared_ptr<DisplayObject> vTirette;
    /// Stores a slider's value on release: 100 v rounded, halves up.
    static int volumeOf(double v);

    /// The idle of a crowd snapshot, chosen when its holder reaches "anim": one of three idles,
    /// entered at a random frame of its first thirty. Registered once with each art library.
    static void registerArtScripts();

    /// The six other slots, in design units.
    static const std::vector<Vec2>& otherSlots();
    /// The mode class of a driver name ("" for an unknown name).
    static std::string modeClassOf(const std::string& name);

protected:
    void init() override;
    void onStageRemoved() override;

private:
    struct ModeButton {
        int n;
        const char* cls;
        int players;
        int rounds;
    };
    static const ModeButton kModes[4];

    void build();
    void onImagesReady();
    void onUsers(std::vector<UserPtr> users);
    void onPuppetsReady();
    void newScreen();
    void buildHome();
    void buildCrowd();
    void addLogo();
    void showGameModes();
    void buildGameModes();
    void startMode(const std::string& cls, int players, int rounds);
    void openUserList();
    std::shared_ptr<DisplayObject> picture(const std::string& key, int frame = 1) const;
    void pressButton(const std::shared_ptr<DisplayObject>& button);
    void runPendingMode();

    // Drawer (MainMenuOptions.cpp).
    /// The art of the drawer's own page (all but the tab), into a queue of its own, once.
    void convertDrawerArt();
    void addOptions();
    void buildOptionsScreen();
    void openOptions();
    void onTirettePress(double stageX, int touchId);
    /// Takes the drawer off the page (the page is replaced).
    void removeOptions();
    void askReset();
    void openCredits();
    void buildCredits();
    void openLink(const std::string& url);
    /// While the drawer is open and still, what it covers is not drawn.
    void coverPage(bool covered);
    void forcePeriod(const std::string& period);

    Page vPage = Page::None;
    std::vector<UserPtr> vCurUsers;
    std::shared_ptr<Container> vHomeUsers;
    std::shared_ptr<Snow> vSnow;
    std::shared_ptr<kit::mcToBitmapAS3> vLogoSans;
    std::shared_ptr<DisplayObject> vLogoShown;
    bool vGameModesArt = false;
    bool vDrawerArt = false;
    bool vDrawerReady = false;
    bool vCreditsArt = false;
    bool vCreditsReady = false;
    bool vBuilt = false;
    /// The home page's buttons and the game-modes page's buttons, for driveOpenMode.
    std::shared_ptr<DisplayObject> vQuickButton, vModesButton;
    std::vector<std::shared_ptr<DisplayObject>> vModeButtons;
    /// A mode the driver asked for, to be pressed once the game-modes page is shown.
    std::string vPendingMode;
    double vTirettePressX = 0;
    std::shared_ptr<DisplayObject> vOptionBG;
    /// The buttons that open a link outside the application.
    std::vector<std::weak_ptr<DisplayObject>> vLinkButtons;
    bool vPageCovered = false;
    Scope vScope;
    Scope vPageScope;
    Scope vTiretteScope;
    Scope vFollowScope;
};

} // namespace vyra
