#pragma once
/// What the shell asks of the screen it shows, where the screen has it: the back key,
/// activation and deactivation, and a game's closing curtain.

#include <functional>
#include <memory>
#include <string>

namespace vyra {

class DisplayObject;

class ShellScreen {
public:
    virtual ~ShellScreen() = default;
    /// The hardware back key while this screen is current.
    virtual void onBackButton() {}
    /// True for a game (its direct base is the game base).
    virtual bool isGameScreen() const { return false; }
    virtual void handleActivate() {}
    virtual void handleDeactivate() {}
    /// Asked on activation, after handleActivate: true while the screen wants the sound to stay
    /// paused (a game on its pause curtain, silent until the players close it), so the shell
    /// does not resume it.
    virtual bool keepsSoundPaused() const { return false; }
    /// The application went to the background (the player list leaves its photo step).
    virtual void onDeactivate() {}
    /// A game's interface closes its curtain, then calls back.
    virtual void removeInterface(std::function<void()> done)
    {
        if (done) done();
    }
    /// The developer menu reopens the list used before a test game.
    virtual void goBackCategory() {}
    /// The driver's way into a mode: the home screen presses its own button for mode `name`
    /// (quick, duel, tictactoe, hotseat, league) as a tap would. False where there is none.
    virtual bool driveOpenMode(const std::string& /*name*/) { return false; }
    /// The driver's monkey presses nowhere that this is true for (a stage point over a button
    /// that opens a link outside the application).
    virtual bool driveKeepsOff(double /*stageX*/, double /*stageY*/) const { return false; }
    /// The screen's class name, for the driver's state.
    virtual std::string screenName() const = 0;
};

/// Screens made by name (the shell's "menu classes"). A screen registers itself in its own
/// source file with VYRA_REGISTER_SCREEN; a name that is not registered is not built yet.
class ScreenRegistry {
public:
    using Factory = std::function<std::shared_ptr<DisplayObject>()>;
    static bool add(const std::string& name, Factory make);
    static bool has(const std::string& name);
    static std::shared_ptr<DisplayObject> make(const std::string& name);
};

} // namespace vyra

#define VYRA_REGISTER_SCREEN(NAME, CLASS)                                                          \
    static const bool vyraScreenRegistered_##CLASS [[maybe_unused]] =                              \
        ::vyra::ScreenRegistry::add(NAME, [] { return CLASS::create(); })
