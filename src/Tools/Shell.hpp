#pragma once
/// What the screens below the shell ask of it: the changes of screen (menus, modes, games),
/// the game launched last, the options of the last mode launch and the fitting of the stage.
/// The shell (VYRA_Main) is its one implementation; menus, modes, games and the services
/// reach it only through this class, as Global::vMain.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "Tools/store/VYRA_User.hpp"
#include "platform/Geometry.hpp"

namespace vyra {

class DisplayObject;
class GameMode;
class MyGame;

/// What the shell holds as "a mode class": makes a new, constructed mode.
using ModeFactory = std::function<std::shared_ptr<GameMode>()>;

/// The modes by class name, so that the menus start a mode that is built and leave out one
/// that is not. A mode registers itself in its own source file with VYRA_REGISTER_MODE.
class ModeRegistry {
public:
    static bool add(const std::string& name, ModeFactory make);
    static bool has(const std::string& name);
    /// The mode's factory; empty for a name that is not registered.
    static ModeFactory factory(const std::string& name);
};

/// The game-choice codes of a mode launch, handed to the duel intro and stored with every
/// game row (GameMode::CHOICE_LOSER and so on).
struct GameChoices {
    static constexpr int CHOICE_RANDOM = 1;
    static constexpr int CHOICE_LOSER = 3;
    static constexpr int CHOICE_FIRSTPICK = 4;
    /// Two computer players: settled by level without a game (never stored).
    static constexpr int CHOICE_IAVSIA = 5;
    static constexpr int CHOICE_GAMEFIXED = 6;
};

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

class Shell {
public:
    virtual ~Shell() = default;

    // Screens -------------------------------------------------------------------------------
    virtual void launchMenu(std::function<std::shared_ptr<DisplayObject>()> cls, double delay = 0.5) = 0;
    /// Launches a registered screen by name; a name not built yet leaves the screen as it is.
    virtual void launchMenuByName(const std::string& name, double delay = 0.5) = 0;
    virtual void goMainMenu() = 0;
    /// Clears the current screen at once; 0.1 s later builds the mode, calls its
    /// initGameMode with the three numbers and makes it the current screen.
    virtual void launchGameMode(ModeFactory cls, int nbPlayers, int nbRounds, int gameChoice) = 0;
    /// A game of two people, launched 0.01 s later inside the running mode.
    virtual void launchGame(const std::shared_ptr<MyGame>& game, int variant = 1) = 0;
    /// A game against the computer at `level`, launched 0.1 s later inside the running mode.
    virtual void launchGameSolo(const std::shared_ptr<MyGame>& game, int variant = 1, int level = 1) = 0;
    /// The game launched last, again, with a new statistics row.
    virtual void doReplay() = 0;
    /// 0.01 s later makes the running mode the current screen again and calls its isBack.
    virtual void goBackGameMode() = 0;
    /// The developer test mode on one game: two people (level 0) or against the computer.
    virtual void testGame(const std::shared_ptr<MyGame>& game, int level = 0, int variant = 1, int skill0 = 2,
                          int skill1 = 2) = 0;
    /// Back to the developer menu where the developer was before a test game.
    virtual void goBackCategory() = 0;
    virtual void cleanAll() = 0;
    virtual void removePreviousGame() = 0;
    virtual void removePreviousGameFinal() = 0;
    virtual void checkUnlocked() = 0;
    virtual void changeLang(const std::string& code) = 0;
    /// The current screen (null between screens and during start-up).
    virtual std::shared_ptr<DisplayObject> currentScreen() const = 0;
    /// Hands a player made through the add button to the running mode (its vNewUser).
    virtual void giveNewUser(UserPtr user) = 0;

    /// The colour of the stage where no background covers the screen.
    virtual void setStageColor(uint32_t rgb) = 0;
    /// Lets go of the background picture (a game covers it).
    virtual void cleanBackground() = 0;

    /// The start-up chain has finished.
    virtual bool startupDone() const = 0;

    // Fitting -------------------------------------------------------------------------------
    virtual Vec2 getStageSize() const = 0;
    virtual void setPortrait(std::function<void()> callback = {}) = 0;
    virtual void setLandscape(std::function<void()> callback = {}) = 0;

    std::shared_ptr<MyGame> vCurGame;
    int vCurVariant = 1;
    ModeOptions vModeOptions;
    std::string vCurGameTitle;
    int vCurCategory = -1;
};

} // namespace vyra
