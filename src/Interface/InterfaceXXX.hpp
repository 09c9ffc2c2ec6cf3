#pragma once
/// The base of the in-game interface: the two sides' scores and targets, the round timer, the
/// winner rule, the end of a game by a reached target, a feedback animation, and the hooks
/// that the one concrete interface (InterfaceCurtain) fills in.
///
/// Games talk to it through GameXXX::vInterface: in initGame they set the timer and the
/// targets; while they run they change the scores. Side 0 is the player at the bottom edge.
///
/// Promises:
/// - after every change both scores lie between 0 and their own targets;
/// - a reached target ends the game at the start of the next frame step; every score change
///   until then counts (both sides' moves of the same frame), and none after the end;
/// - the game's onTimeout is asked for by a reached target or by the timer; the game ends once.

#include <cstdint>
#include <functional>
#include <memory>

#include "Tools/MyTouch.hpp"
#include "platform/Geometry.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

class GameView;

class InterfaceXXX : public Sprite {
public:
    InterfaceXXX() = default;
    ~InterfaceXXX() override = default;

    // Hooks the concrete interface fills in ---------------------------------------------------
    virtual void openCurtain(std::function<void()> callback) {}
    virtual void onGameReady() {}
    virtual void onBackButton() {}
    virtual void onEventMove(const MyTouch& touch) {}
    /// A finger down, before the game hears of it. True when the interface takes the finger (a
    /// pull of the timer tab starts): the game then never hears of it. A finger the game has
    /// heard go down is the game's and never pulls the tab.
    virtual bool onEventDown(const MyTouch& touch) { return false; }
    virtual void onEventUp(const MyTouch& touch) {}
    /// A frame step: the target check, then the round timer.
    virtual void onFrame(double dt);
    virtual void handleDeactivate() {}
    virtual void onGameOver(bool show = true, bool immediate = false) {}
    virtual void launchCountDown(std::function<void()> callback) {}
    virtual void removeInterface(std::function<void()> callback)
    {
        if (callback) callback();
    }
    virtual bool isPause() const { return false; }
    virtual void forceActivate() {}
    virtual void initBarScore() {}
    virtual void hideBarScore() {}
    virtual void appearBarScore() {}
    virtual void showIATap(double x, double y, double duration) {}
    virtual std::shared_ptr<DisplayObject> newIADrag(double x, double y);
    virtual void removeIADrag(const std::shared_ptr<DisplayObject>& mark) {}
    virtual std::shared_ptr<DisplayObject> getShadeWhole();
    virtual void handShortTap(int side, Vec2 point) {}
    virtual void handLongTap(int side, Vec2 point, double duration = 0.5) {}
    virtual void handSlide(int side, Vec2 from, Vec2 to, double speedFactor = 1) {}
    virtual void handHideAll() {}
    /// The game's display is gone (the result curtain covers it).
    virtual void onGameRemoved() {}

    // Scores ----------------------------------------------------------------------------------
    /// Targets of side 0 and side 1; -1 gives side 1 the same as side 0.
    void setScoreMax(int max1, int max2 = -1);
    /// Side 0's score for 0, side 1's for any other value.
    int getScore(int side) const;
    int getScoreMax(int side) const { return side == 0 ? vScoreMax1 : vScoreMax2; }
    void setScore(int score1, int score2);
    void addScoreSide(int side, int delta);
    void setScoreSide(int side, int value);
    /// 0 or 1 for the side with the larger fraction of its target, -1 when they are equal.
    int getWinner() const;
    /// The side's score as a fraction of its target.
    double getFraction(int side) const;

    // Timer -----------------------------------------------------------------------------------
    /// Whole seconds; 0 switches the timer off for good.
    void setTimer(int seconds);
    /// Milliseconds of the timer used: its length minus what is left.
    int getTimerPlayed() const { return vTimeMax - vTime; }
    bool timerRunning() const { return vTimerRunning; }
    /// Sets the milliseconds left; the timer counts down from there at the next frame step.
    void setTimeLeft(int millis);

    /// A feedback picture at a field point, turned by `rotation` degrees: it rises 50 units
    /// along its own up, then 15 more while growing to 1.2, and goes.
    void addInfoVanish(const std::shared_ptr<DisplayObject>& sprite, double x, double y, double rotation);
    /// Leaves a game that has not ended: destroy, onGoMenu, the mode's onAfterGame(false).
    void goMenu();

    GameView* vGame = nullptr;
    double vGameOverDelay = 4;
    bool vScoreMaxReached = false;
    int vTime = 60000;
    int vTimeMax = 60000;
    /// Milliseconds of the timer used, summed exactly.
    double vTimeUsed = 0;

protected:
    /// Runs the base's start, then initInterface; called by the concrete interface when it
    /// arrives on the display.
    void startBase();
    virtual void initInterface() {}
    virtual void onRefreshScore();
    virtual void refreshScore() {}
    virtual void refreshTimer() {}
    void updateTimer(double dt);
    virtual void onGoMenu() {}
    /// The game's end has been taken: from then on no score changes.
    bool gameOver() const;
    /// Scores may change until the end is taken. A side that reaches its target ends the
    /// game at the start of the next frame step, so every change of the frame in which it
    /// reached it (the other side's move, a final count) still counts.
    bool scoresOpen() const { return !gameOver(); }

    int vScore1 = 0;
    int vScore2 = 0;
    int vScoreMax1 = 10000;
    int vScoreMax2 = 10000;
    bool vTimerRunning = true;
    bool vLeft = false;
};

} // namespace vyra
