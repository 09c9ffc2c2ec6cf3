#pragma once
/// What a game and its interface ask of the running mode and of the shell, in one place: the
/// duellists' puppets and handicaps, who is the computer, the mode's permissions, and the
/// reports of a game's winner and of its end. This base answers as when no mode runs; the
/// modes set up the default link that reads the running mode (Global::vGameMode), and a test
/// installs its own to watch what a game reports.

#include <cstdint>
#include <memory>
#include <string>

namespace vyra {

class DisplayObject;
class MyPuppet;

class ModeLink {
public:
    virtual ~ModeLink() = default;

    /// The link in use.
    static ModeLink& get();
    /// Replaces the link (null puts the default back).
    static void install(std::shared_ptr<ModeLink> link);
    /// Sets the default link, once, at program start (the modes' running-mode link).
    static bool setDefault(std::shared_ptr<ModeLink> link);

    /// A mode is running.
    virtual bool running() const;
    /// A new puppet of side 0 or 1 playing `animation`; null without a mode or a puppet.
    virtual std::shared_ptr<MyPuppet> puppet(int side, int animation) const;
    virtual int handicap(int side) const;
    /// The mode's second player (side 1) is the computer.
    virtual bool secondIsComputer() const;
    /// The mode's first player (side 0) is human.
    virtual bool firstIsHuman() const;
    /// The level of the computer on side 1; 0 when both are human.
    virtual int computerLevel() const;
    /// The result curtain offers restart.
    virtual bool endGameRestart() const;
    /// The intro card offers no quit button.
    virtual bool cantQuitGameChoice() const;
    virtual std::string modeTitle() const;

    virtual void setWinner(int side);
    virtual void removeDuelIntro();
    /// The players leave the game: finished or not, both fractions, milliseconds played.
    virtual void afterGame(bool finished, double fraction0, double fraction1, int64_t millis);
    /// The shell launches the same game again.
    virtual void replay();
    /// The shell removes a previous game kept beneath this one.
    virtual void removePreviousGameFinal();
    /// Plays an animation (MyPuppet numbers) on a puppet made by puppet().
    virtual void playPuppet(DisplayObject& puppet, int animation) const;
};

} // namespace vyra
