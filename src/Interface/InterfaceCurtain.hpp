#pragma once
/// The in-game interface of every game: a curtain split at the field's middle line (side 0's
/// half below, side 1's above and turned), which slides in from the right to cover the screen
/// and back out. It covers the change of screen, shows the intro card (title, invitation and
/// both puppets), the pause curtain and the result curtain. Around it lie the two score bars
/// and the timer tab, placed by the screen's layout type, and the hands of the hand help and
/// of the computer player.
///
/// Its files follow its steps: InterfaceCurtain.cpp (art, layout, curtain, intro card, bars),
/// InterfaceCurtainPlay.cpp (countdown, timer, pause, result, leaving), InterfaceCurtainHands.cpp
/// (tutorial and computer hands).
///
/// Everything it schedules runs in the game's scope, so nothing of it acts once the game has
/// been left; only the closing slide that the shell asks for afterwards (removeInterface) is
/// scheduled anew.

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Interface/InterfaceXXX.hpp"
#include "platform/app/Scope.hpp"

namespace vyra {

class MovieClip;
class ScoreBar;
namespace kit {
class bitmapClip;
class mcToBitmapAS3;
class particles;
} // namespace kit

class InterfaceCurtain : public InterfaceXXX {
public:
    /// Made by the game base; `ready` runs once when the interface's art and curtain are built.
    static std::shared_ptr<InterfaceCurtain> create(GameView& game, std::function<void()> ready);
    InterfaceCurtain(GameView& game, std::function<void()> ready);
    ~InterfaceCurtain() override;

    /// Set by the restart button: the next interface opens its curtain at once and skips the
    /// intro card. Read and cleared by every new interface.
    static bool isGameReplay;

    // InterfaceXXX ------------------------------------------------------------------------------
    void openCurtain(std::function<void()> callback) override;
    void onGameReady() override;
    void onBackButton() override;
    void onEventMove(const MyTouch& touch) override;
    bool onEventDown(const MyTouch& touch) override;
    void onEventUp(const MyTouch& touch) override;
    void handleDeactivate() override;
    void onGameOver(bool show = true, bool immediate = false) override;
    void launchCountDown(std::function<void()> callback) override;
    void removeInterface(std::function<void()> callback) override;
    bool isPause() const override { return vCurtainOpened; }
    void forceActivate() override;
    void initBarScore() override;
    void hideBarScore() override;
    void appearBarScore() override;
    void showIATap(double x, double y, double duration) override;
    std::shared_ptr<DisplayObject> newIADrag(double x, double y) override;
    void removeIADrag(const std::shared_ptr<DisplayObject>& mark) override;
    std::shared_ptr<DisplayObject> getShadeWhole() override;
    void handShortTap(int side, Vec2 point) override;
    void handLongTap(int side, Vec2 point, double duration = 0.5) override;
    void handSlide(int side, Vec2 from, Vec2 to, double speedFactor = 1) override;
    void handHideAll() override;
    void onGameRemoved() override;

    /// Slides the curtain out to its closed place, then calls back.
    void closeCurtain(std::function<void()> callback);
    /// The pause curtain (from the tab pull, the back key or a deactivation).
    void openPauseCurtain();
    /// The result curtain, built once.
    void showFinalResult();

    /// The tab reads M:SS as these four frames (minutes, colon, tens, units).
    std::array<int, 4> timerFrames() const;
    /// The timer tab's box in field units. It lies outside the 610 x 960 field: in layout 1 at
    /// the right edge of the score strip, at mid-height; in layout 2 at the right end of the
    /// bottom band, turned to lie along it. It shrinks to the room it has (down to half size).
    Rect timerTabArea() const { return vTabArea; }
    /// The intro card's title card and puppet of a side (read by tests); null before they are built.
    std::shared_ptr<DisplayObject> introCard(int side) const;
    std::shared_ptr<DisplayObject> introPuppet(int side) const { return vCurtainSide[size_t(side & 1)].puppet; }
    /// The view point of a field point in the half-size hand help.
    Vec2 mapToView(Vec2 p) const;

    // Layout (read by tests) ----------------------------------------------------------------------
    int layoutType() const { return vLayoutType; }
    int vExtraMarge = 0;
    int vMargeMiniDelta = 0;
    double vCurtainPosClosed = 0;
    double vCurtainPosOpened = 0;
    bool vCurtainOpened = false;
    bool isGoDone = false;
    bool vCountDownStarted = false;
    bool vAfterGameDone = false;
    int64_t vTempoFinalCurtain = 0;
    bool vTimeoutAlertEnd = false;
    std::vector<int> vTimeoutAlert;
    double vHandhelpScale = 1;
    double vHandApparitionDelay = 0;
    double vHandSlideSpeed = 500;

    std::shared_ptr<ScoreBar> vBarScore0;
    std::shared_ptr<ScoreBar> vBarScore1;
    std::shared_ptr<Sprite> vCurtain;
    std::shared_ptr<Sprite> vTimerGraf;
    std::shared_ptr<Sprite> layerHand;

    /// Which curtain buttons are shown (quit, resume, restart).
    struct Buttons {
        std::shared_ptr<kit::bitmapClip> restart;
        std::shared_ptr<kit::bitmapClip> resume;
        std::shared_ptr<kit::bitmapClip> quit;
    };
    Buttons vCurtainButtons;

protected:
    void refreshScore() override;
    void refreshTimer() override;
    void onGoMenu() override;
    void onStageChanged(bool added) override;

private:
    struct Side {
        int side = 0;
        /// The still backdrop, one opaque picture: the blue sky, and the grey one of a side that lost.
        std::shared_ptr<kit::bitmapClip> sky;
        std::shared_ptr<kit::bitmapClip> skyLost;
        /// What moves over it (clouds, sun, confetti, rain).
        std::shared_ptr<MovieClip> bg;
        std::shared_ptr<kit::bitmapClip> title;
        std::shared_ptr<DisplayObject> puppet;
        std::vector<std::shared_ptr<DisplayObject>> resultPuppets;
    };

    Scope& scope();
    void setUp();
    void onArtReady();
    void buildCurtain();
    void placeOnSide(DisplayObject& o, int side, double fx, double fy);
    void applyClosedState();
    void showContents(bool on);
    void startFromIntro();
    void initTimer();
    void initHandHelp();
    void cleanCountdown();
    void hideAllButtons();
    void tapMap(const MyTouch& touch);
    void quitPressed();
    void afterGame();
    void goReplay();
    void onFinalCovered();
    /// A banner of the countdown or the end, on its side's line: from `inX` it slides to the
    /// middle at `inAt`, drifts to `driftX` for `driftTime`, and slides out to `outX` at `outAt`.
    struct Banner {
        std::string key;
        int frame = 1;
        int side = 0;
        double inX = 0;
        double driftX = 0;
        double outX = 0;
        double inAt = 0;
        double driftTime = 0;
        double outAt = 0;
    };
    void addBanner(const Banner& banner, std::vector<std::shared_ptr<DisplayObject>>& list);
    /// Scales an intro card's puppet so that it stays clear of the title card.
    void fitIntroPuppet(Side& side);
    /// Scales the result puppets so that none of them covers a button.
    void fitResultPuppets();
    std::shared_ptr<kit::bitmapClip> clipOf(const std::string& key) const;
    void releaseTitleCard();
    void handStart(int side, Vec2 point, std::function<void(std::shared_ptr<kit::bitmapClip>)> then);
    void handRelease(const std::shared_ptr<kit::bitmapClip>& hand);
    void addTapMark(const std::shared_ptr<DisplayObject>& mark);
    void dropTapMark(const DisplayObject* mark);

    GameView& vGameRef;
    std::function<void()> vCallback;
    bool vSetUpDone = false;
    bool vBuilt = false;
    bool vFinalShown = false;
    bool vReplay = false;
    int vLayoutType = 2;
    /// The band above and below the field in type 2, unrounded.
    double vBand = 0;
    void layoutTimerTab();
    Rect vTabArea;
    double vTabScale = 1;
    /// Side 0's bar is shortened to leave room for the tab where they share the bottom band.
    double vBar0Length = 0;
    std::shared_ptr<kit::mcToBitmapAS3> vGameHelperBW;
    std::array<Side, 2> vCurtainSide;
    std::shared_ptr<MovieClip> vCurtainMiddle;
    std::vector<std::shared_ptr<kit::bitmapClip>> vCurtainMarge;
    std::vector<std::shared_ptr<kit::bitmapClip>> vTimerDigits;
    std::vector<std::shared_ptr<DisplayObject>> vCountDownClip;
    std::function<void()> vCountDownCallback;
    std::shared_ptr<Sprite> vParticle;
    std::vector<std::shared_ptr<DisplayObject>> vEndInfo;
    bool vButtonsShownFinal = false;
    bool vTimerSwipe = false;
    int vTimerSwipeTouchId = -1;
    std::vector<std::shared_ptr<DisplayObject>> vIATapRunning;
    /// Kept for the closing slide the shell asks for once the game has been left.
    Scope vLeaveScope;
    Scope vClickScope;
};

} // namespace vyra
