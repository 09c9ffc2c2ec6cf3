#pragma once
/// What the interface reads of its game and asks of it: the game's phase, its end as taken at
/// game over, the steps the curtain drives (the start after the intro card, pause, resume,
/// time-out, the result, leaving) and what the running mode offers (the duellists' puppets,
/// the quit and restart buttons, the players leaving, a replay). The game base (GameXXX)
/// implements it; the interface sees nothing else of the game.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>

namespace vyra {

class DisplayObject;
class Scope;

class GameView {
public:
    /// The end as taken once at game over: the raw scores, the winner, both fractions and the
    /// milliseconds played.
    struct EndResult {
        int score0 = 0;
        int score1 = 0;
        int winner = -1;
        double fraction0 = 0;
        double fraction1 = 0;
        int64_t millisPlayed = 0;
    };

    // The game's state ------------------------------------------------------------------------
    virtual bool isStarted() const = 0;
    virtual bool isRunning() const = 0;
    virtual bool isGameOver() const = 0;
    virtual bool handHelpRunning() const = 0;
    virtual bool destroyed() const = 0;
    /// The computer's level, 1 to 3; 0 with two people.
    virtual int iaLevel() const = 0;
    virtual const std::optional<EndResult>& endResult() const = 0;
    /// The game's scope: whatever the interface schedules lives in it.
    virtual Scope& scope() = 0;
    virtual std::string getTitle() const = 0;
    virtual std::string getInvite() const = 0;
    /// The field's scale while the hand help shows.
    virtual double handHelpScale() const = 0;

    // The steps the interface drives ----------------------------------------------------------
    virtual void startGameReal() = 0;
    virtual void pauseGame() = 0;
    virtual void resumeGame() = 0;
    virtual void onTimeout() = 0;
    virtual void onResultShown() = 0;
    virtual void removeGame() = 0;
    virtual void removeImages() = 0;
    virtual void destroy() = 0;

    // The running mode, as the game's link gives it ------------------------------------------
    /// A new puppet of side 0 or 1 playing `animation`; null without a mode or a puppet.
    virtual std::shared_ptr<DisplayObject> modePuppet(int side, int animation) const = 0;
    virtual bool quitOffered() const = 0;
    virtual bool restartOffered() const = 0;
    /// The players leave the game: finished or not, both fractions, milliseconds played.
    virtual void playersLeave(bool finished, double fraction0, double fraction1, int64_t millis) = 0;
    /// The same game again.
    virtual void replay() = 0;

protected:
    ~GameView() = default;
};

} // namespace vyra
