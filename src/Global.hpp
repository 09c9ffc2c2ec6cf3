#pragma once
/// The state the whole application shares: the singleton services, the caches of converted
/// art by purpose, the design sizes and the current fit, the running mode, the tutorial
/// state and the configuration map. Static fields only; never instantiated. The shell fills
/// the service references during set-up and start-up; everything else reads them.
///
/// A service reference stays valid only until the shell replaces that service (the database,
/// the badges and the language are replaced when the start-up chain runs again).

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.hpp"
#include "platform/display/Value.hpp"

namespace vyra {

class DisplayObject;
class Stage;
namespace kit {
class mcToBitmapAS3;
}

class Shell;
class MainBG;
class SoundManager;
class GenericSound;
class VYRA_Games;
class VYRA_Save;
class NewTag;
class VYRA_Lang;
class GAStats;
class Achiev;
class AppRater;
class GameMode;
class MyGame;

/// A cache of converted art by name; its owner destroys the conversions.
using ImageCache = std::map<std::string, std::shared_ptr<kit::mcToBitmapAS3>>;
/// Makes a new screen of one class (the shell's "menu class").
using ScreenFactory = std::function<std::shared_ptr<DisplayObject>()>;

/// The game layout of a game screen (type 1: score strip at the right; 2: bars top and bottom).
struct InterfaceSize {
    int type = 0;
};

/// A notice queued for the player (kind 1: a game added by an update).
struct Notice {
    int type = 1;
    std::shared_ptr<MyGame> value;
};

class Global {
public:
    Global() = delete;

    // Services ------------------------------------------------------------------------------
    static Shell* vMain;
    static Stage* vStage;
    static std::shared_ptr<MainBG> vMainBG;
    static std::shared_ptr<SoundManager> vSound;
    static std::shared_ptr<GenericSound> vGenericSound;
    static std::shared_ptr<VYRA_Games> vGames;
    static std::shared_ptr<VYRA_Save> vSave;
    /// Key to value: a number while it holds its default, text once read from the table.
    static std::map<std::string, Value> vConfig;
    static std::shared_ptr<NewTag> vNewTag;
    static std::shared_ptr<VYRA_Lang> vLang;
    static std::shared_ptr<GAStats> vStats;
    static std::shared_ptr<Achiev> vAchieve;
    static std::shared_ptr<AppRater> vAppRater;

    // Screens and modes ---------------------------------------------------------------------
    static std::shared_ptr<GameMode> vGameMode;
    /// The home menu's class, stored by the home screen when it is built.
    static ScreenFactory vCurMenu;
    static std::string vCurMenuName;
    static bool vShortCutGameModes;
    static int vLastGamePlayed;

    // Caches of converted art ---------------------------------------------------------------
    static ImageCache vImages;
    /// The id of the game whose art vImages holds (-1 for none).
    static int vImagesGameId;
    static ImageCache vImagesGameMode;
    /// Null until the first game converts it, and again after a change of language.
    static std::unique_ptr<ImageCache> vImagesInterface;
    static ImageCache vImagesIcons;
    static ImageCache vImagesUsers;
    static ImageCache vImagesPuppets;
    /// Destroys every conversion of a cache and empties it.
    static void destroyCache(ImageCache& cache);

    // Sizes and fit -------------------------------------------------------------------------
    static const Vec2 vSizeFull;
    static const Vec2 vSizeGame;
    static Vec2 vSize;
    static Vec2 vSizeGameReal;
    static Vec2 vScreenDelta;
    static double vResolution;
    static int vScoreSize;
    static InterfaceSize vInterfaceSize;
    static double vCoefPuppetResolution;
    static bool vPaysage;

    // Tutorial state ------------------------------------------------------------------------
    static int vTutorialStep;
    static int vTutorialIA;
    static std::vector<int> vTutorialGames;

    // Other ---------------------------------------------------------------------------------
    static std::vector<Notice> vUnlocked;
    static std::vector<std::string> vLangOpen;
    static std::string vVersion;
    static bool vAndroid;
    static std::string vPeriodForced;

    // Fixed switches: the application is portrait only and shares nothing.
    static constexpr bool vCanShare = false;
    static constexpr bool vForcePortrait = true;
    static constexpr bool vDev = false;
    static constexpr bool vDebug = false;
    static constexpr bool vForceNoCamera = false;

    // Operations ----------------------------------------------------------------------------
    /// The language text for a key (wrapped for the sans-serif font when `sans` and the
    /// language needs it); "[key]" when missing.
    static std::string getText(const std::string& key, bool sans = true);
    /// Moves an object by fx times the horizontal band and fy times the vertical band.
    static void adjustPos(DisplayObject& o, double fx = 0, double fy = 0);
    /// "halloween", "christmas", "valentin" or "default", by vPeriodForced or the date.
    static std::string getPeriod();
    /// The period of a given date (month 1..12).
    static std::string periodOf(int month, int day);
    /// The menu music of the period: "music/menu[_halloween|_christmas].mp3".
    static std::string interfaceMusic();
    static void startInterfaceMusic();
    /// A configuration value as a number (0 when absent or not a number).
    static double configNumber(const std::string& key);
    /// Puts every field back as at start (tests and a fresh run of the shell).
    static void reset();
};

} // namespace vyra
