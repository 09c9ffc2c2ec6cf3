#pragma once
/// The base of every mini-game.
///
/// A mini-game is a final subclass `GameNNN` that fills in the hooks below; the base owns what
/// is the same for all of them: how the game comes up under the interface's curtain, the intro
/// card, the hand help and the countdown, the frame loop, touch dispatch and tap zones, the
/// computer player's waits, aim, taps and drags, pause and resume, the application going to
/// the background, the back key, the single end of the game with its statistics row and
/// winner, restart and leaving, the game's art cache and music.
///
/// The base holds the game's state, and games read it (`phase()`, `isRunning()`,
/// `isGameOver()`); only the base changes it. Its lifecycle steps (pause, resume, time-out,
/// game over, destroy) are not virtual: each does the base's work and calls the game's hook at
/// its place, so that no game has to call the base back.
///
/// Promises a game may rely on:
/// - Frames and touch hooks run only while `isRunning()`. In the frame in which the
///   interface ends the game, `onFrame` still runs once, with `isGameOver()` already true;
///   `onFrameIA` never runs once the game is over (the computer's drags under way still move).
/// - The game ends once: the scores, the winner and the time played are taken at that moment
///   and the statistics row, the mode, `onEndGame` and the result curtain all get those same
///   values. Scores cannot change after a side reached its target or the game is over.
/// - Everything registered with `scope()` (tweens, delayed calls, listeners, conversions of
///   `convertArt`) never runs once the game is left, paused or not.
/// - Leaving ends what the game started on its field: every burst and emitter under the game
///   layer, every clip player in it (made with autoClean or not), all sound and music, the
///   computer's hands; then the game layer goes, and the game object itself soon after, with
///   all it holds.
/// - A release that arrives while the game is paused, for a touch whose down the game saw, is
///   delivered when the game resumes.
///
/// A game registers itself in its own source file, with its registry row:
///   VYRA_REGISTER_GAME(101, Game101, {.variant = 1, .iaEval = 0, .statId = "Pretzel"});
///
/// The hooks of a typical game:
///   initGame     vInterface->setTimer(..), setScoreMax(..) with the handicap, the computer's
///                tuning, convertArt({...}): the art converted, prepareGame, then onGameReady
///   prepareGame  build the field in vGame
///   showHandHelp vInterface->handShortTap(..) for the sides where sideNeedHelp(side)
///   onStartGame  startGame()
///   onFrame      the game's rules; scores only through vInterface
///   onFrameIA    if (!iaCanPlay()) return; act with iaDoTap / iaFullDrag; iaDoTempo(d)
///   onEndGame    what the game's rules do at the end (an achievement)
///   onDestroy    rarely: only what the base cannot reach (a scope of the game's own, a
///                cache it fills itself, a pause it put on something shared)

#include <any>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Games/Common/ArtTable.hpp"
#include "Games/Field.hpp"
#include "Interface/GameView.hpp"
#include "ShellScreen.hpp"
#include "Tools/MyTouch.hpp"
#include "platform/Geometry.hpp"
#include "platform/app/Scope.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

class GameHooks;
class InterfaceXXX;
class MyPuppet;
class Tweens;
class StateHash;

/// One drag of the computer player. A straight drag (type 1) is moved by the base; a custom
/// drag (type 2) by the game through iaMoveCustomDrag.
struct IADrag {
    int type = 2;
    Vec2 start;
    MyTouch touch;
    /// The hand the interface shows for this drag.
    std::shared_ptr<DisplayObject> graf;
    // Straight drags
    Vec2 end;
    double length = 0;
    double duration = 0; ///< seconds left
    Vec2 speed;          ///< units per second
    double phase = 0;
    // Custom drags: the last point asked for, without aim error
    double x = 0;
    double y = 0;
};
using IADragPtr = std::shared_ptr<IADrag>;

class GameXXX : public Sprite, public ShellScreen, public GameView {
public:
    /// The length of one frame step of game time: the runtime's step at 60 ticks a second.
    /// Every onFrame, body, computer wait and the round timer move by this, whatever the
    /// length of the screen's frames.
    static constexpr double kStepSeconds = 1.0 / 60.0;

    GameXXX();
    ~GameXXX() override;

    // The game's phase: the one state of its life, kept by the base ---------------------------
    enum class Phase { Loading, Intro, Help, Countdown, Running, Paused, Over, Result };
    Phase phase() const { return vPhase; }
    static const char* phaseName(Phase p);
    /// startGame has run: the game plays, is paused, or is over.
    bool isStarted() const final { return vPhase >= Phase::Running; }
    /// Frames and touches reach the game's hooks.
    bool isRunning() const final { return vPhase == Phase::Running; }
    /// The end has been taken (the result curtain may show already).
    bool isGameOver() const final { return vPhase >= Phase::Over; }
    /// From the intro card until the countdown starts, and again once the game started: the
    /// interface's tutorial hands may show.
    bool handHelpRunning() const final { return vHandHelpRunning; }
    /// The art cache already holds this game's conversions (a restart).
    bool isImageReady() const { return vImageReady; }

    // Called by the shell, in this order ---------------------------------------------------
    void setVariant(int variant) { vVariant = variant; }
    /// Against the computer only, before the game is put on the display.
    void startModeSolo(int level);
    /// Starts the lifecycle once the game is on the display.
    void doInitGame();

    // ShellScreen ----------------------------------------------------------------------------
    bool isGameScreen() const final { return true; }
    void onBackButton() final;
    void handleDeactivate() final;
    void handleActivate() final;
    /// A started game on its pause curtain: its sound comes back when the curtain closes.
    bool keepsSoundPaused() const final;
    /// Closes the interface's curtain over the next screen, then calls back.
    void removeInterface(std::function<void()> done) final;
    std::string screenName() const final;

    // Lifecycle steps: the base's work around the game's hooks ----------------------------------
    /// Holds the game (tweens, music, frames); onPauseGame.
    void pauseGame() final;
    /// Runs the game again unless it is over; onResumeGame.
    void resumeGame() final;
    /// The timer ran out or a target was reached: onTimeUp, then onGameOver.
    void onTimeout() final;
    /// The end of the game, once: the scores, the winner and the time played are taken, then
    /// onEndGame, then the interface's end. A game may call it to end itself.
    virtual void onGameOver() final;
    /// Leaving or restarting, once: onDestroy, then the base lets go of everything.
    void destroy() final;

protected:
    // Hooks, in the order of the game's life --------------------------------------------------
    /// 0.1 s after the opening curtain covers the screen. Set the timer and targets here,
    /// synchronously: the score bars are built from them as soon as this returns.
    virtual void initGame() {}
    /// The tap that ends the hand help, before the zoom back.
    virtual void onCloseHandHelp() {}
    /// When the hand help starts, then every vHandRestart seconds while it lasts.
    virtual void showHandHelp() {}
    /// When the countdown ends, before play starts; a game that calls startGame() here itself
    /// runs what follows it in play already.
    virtual void onStartGame() {}
    virtual void onPauseGame() {}
    virtual void onResumeGame() {}
    /// Before the end is taken at a time-out or a reached target: settle a final score here.
    virtual void onTimeUp() {}
    /// Once the art of `convertArt(table)` is converted: build the field; onGameReady follows.
    virtual void prepareGame() {}
    /// Leaving or restarting, before the base ends the game's scope, bursts, clips and sounds
    /// and lets the game layer go: stop what the base cannot reach, such as a scope of the
    /// game's own, a cache the game fills itself or a pause it put on something shared.
    /// Members need no resetting: they go with the game object.
    virtual void onDestroy() {}
    virtual void onEventMove(const MyTouch& touch) {}
    virtual void onEventDown(const MyTouch& touch) {}
    virtual void onEventUp(const MyTouch& touch) {}
    /// Every frame step while started and running; dt in seconds.
    virtual void onFrame(double dt) {}
    /// Once, inside onGameOver: 0, 1, or -1 for a draw.
    virtual void onEndGame(int winner) {}
    /// Every frame step against the computer, after the computer's drags and wait, until the
    /// game is over.
    virtual void onFrameIA(double dt) {}

    /// Adds the game's own state (beyond its display objects' positions) to the replay hash.
    virtual void addHashState(StateHash& hash) const {}

public:
    // Called by the interface -----------------------------------------------------------------
    /// The intro card's curtain has slid away: the hand help starts.
    void startGameReal() final;
    /// The result curtain has been asked for.
    void onResultShown() final;
    /// The result curtain covers the screen: the field and the shade go, all sound stops.
    void removeGame() final;
    /// Frees the game art cache.
    void removeImages() final;
    std::string getTitle() const final;
    std::string getInvite() const final;
    double handHelpScale() const final { return vHandHelpScale; }
    std::shared_ptr<DisplayObject> modePuppet(int side, int animation) const final;
    bool quitOffered() const final;
    bool restartOffered() const final;
    void playersLeave(bool finished, double fraction0, double fraction1, int64_t millis) final;
    void replay() final;

    // Called by the games ---------------------------------------------------------------------
    /// The game's display is built.
    void onGameReady();
    /// From onStartGame.
    void startGame();
    /// The handicap of side 0 or 1, read from the mode once per game.
    int getHandicap(int side);
    /// False only for side 1 when the mode's second player is the computer.
    bool sideNeedHelp(int side) const;

    /// A draw of the platform's random source, in [0, 1): for what the game's rules leave to
    /// chance (where a piece appears, which kind, how it is turned).
    static double chance();
    /// A draw of the kit's one shared sequence, in [0, 1): for the computer's choices and for
    /// shuffles, which the base's waits and aim draw from too.
    static double iaChance();

    /// The usual end reaction: the winner's puppet plays its win loop and the other its lose
    /// loop; in a draw both lose. A null puppet is passed over.
    static void endPoses(MyPuppet* side0, MyPuppet* side1, int winner);
    /// The same for puppets shown as faces (icons, heads in windows): happy for the winner,
    /// sad for the other, both sad in a draw.
    static void endFaces(MyPuppet* side0, MyPuppet* side1, int winner);
    /// A puppet's answer to one play: its good or its bad animation. A null puppet is passed over.
    static void react(const std::shared_ptr<MyPuppet>& puppet, bool good);
    void submitAchieve();
    void sfxPlay(const std::string& name, double volume = 1);
    void sfxGood(double volume = 1);
    void sfxBad(double volume = 1);
    void sfxChoc(double volume = 1);
    void sfxRelease(double volume = 1);
    void sfxSwipe(double volume = 1);
    void sfxTap(double volume = 1);
    /// The registry id of this game's class, 0 when it is not registered.
    int getGameId() const;
    /// The id of the game whose music this game plays: its own, or the one its registry row
    /// borrows.
    int musicId() const;

    /// The converted picture of this game's art table under `key`; null, and noted as missing
    /// (the driver's `missing`), when the table has no such row. The cache is never changed.
    std::shared_ptr<kit::mcToBitmapAS3> image(const std::string& key) const;
    /// Converts the table into Global::vImages in one queue, then calls `done`; at once when
    /// the cache already holds this game's art (isImageReady). Cancelled when the game is left.
    void convertArt(std::vector<ArtEntry> table, std::function<void()> done);
    /// The same, then prepareGame and onGameReady: for a game that needs nothing else once
    /// its art is there.
    void convertArt(std::vector<ArtEntry> table);
    /// The game's scope: register the game's own tweens and delayed calls with it.
    Scope& scope() final { return vScope; }
    Tweens& tweens() const;
    /// A delayed call in the game's scope.
    void delayedCall(double seconds, std::function<void()> fn);

    // Touch input -----------------------------------------------------------------------------
    /// Registers a tap zone (the record's point and zone); returns its id (0, 1, 2, ...).
    int addSimpleTapAction(MyTouch zone, MyTouch::Callback callback);
    int addSimpleTapAction(MyTouch zone, MyTouch::ArgCallback callback, std::any args);
    void removeTap(int id);
    /// Against the computer, lets the human touch the whole field.
    void enableFullScreenTap() { vIASideLocked = false; }
    /// The point mirrored through the field's centre, with the same id and zone.
    MyTouch getSym(const MyTouch& touch) const;
    /// A point of the field seen from the other side.
    static Vec2 getSym(Vec2 p) { return {field::kWidth - p.x, field::kHeight - p.y}; }

    // Computer player -------------------------------------------------------------------------
    /// Starts a wait of (d + the level's pause) x the speed factor.
    void iaDoTempo(double d = 0.2);
    /// A computer tap at the point plus the aim error, held d seconds.
    void iaDoTap(double x, double y, double d = 0.2);
    /// A straight drag from `from` to `to` plus the aim error; returns the aimed target.
    Vec2 iaFullDrag(Vec2 from, Vec2 to, double duration);
    /// A drag that the game moves; the start gets the aim error.
    IADragPtr iaStartCustomDrag(double x, double y);
    void iaMoveCustomDrag(const IADragPtr& drag, double x, double y);
    void iaEndCustomDrag(const IADragPtr& drag);
    void iaSetSpeed(double coef = 1) { vIASpeedCoef = coef; }
    void iaSetPrecision(double coef = 1) { vIAPrecision = coef; }
    /// The aim error of one axis: (2r - 1) x 30 x (4 - level) x precision.
    double iaAimError();

    // State -----------------------------------------------------------------------------------
    /// Music id of the game the last roulette picked (the game choice reads and writes it).
    static std::string vLastMusicId;

    /// The game layer, clipped to the field; games put all their display into it.
    std::shared_ptr<Sprite> vGame;
    std::shared_ptr<InterfaceXXX> vInterface;
    int vVariant = 1;
    /// Seconds between two showings of the hand help; a game may tune it in initGame.
    double vHandRestart = 2;
    /// The field's scale while the hand help shows.
    double vHandHelpScale = 0.5;

    // Computer state, read by the games -----------------------------------------------------------
    /// The computer's level, 1 to 3; 0 with two people.
    int iaLevel() const final { return vIA; }
    /// The computer's wait is over: it may act in this frame.
    bool iaCanPlay() const { return vIACanPlay; }
    /// Seconds left of the computer's wait.
    double iaWait() const { return iaTimerPlayAgain; }
    /// Ids dropped at their down (the computer's half): their moves and release are hidden.
    const std::vector<int>& droppedTouches() const { return vTapIpCancelled; }

    /// The end as taken once at game over (GameView::EndResult).
    const std::optional<EndResult>& endResult() const final { return vEnd; }
    /// The replay hash of the game's real state: scores, timer, the seed, the game layer's
    /// objects and addHashState.
    std::string stateHash() const;
    /// True once destroy has run.
    bool destroyed() const final { return vDestroyed; }

    // Touch entry points (game units): the stage listeners call these; tests may too.
    void touchDown(const MyTouch& touch);
    void touchMove(const MyTouch& touch);
    void touchUp(const MyTouch& touch);

protected:
    void onStageChanged(bool added) override;

private:
    /// The tests reach the hooks through it (tests/support/GameHooks.hpp).
    friend class GameHooks;

    void arrive();
    void onInterfaceReady();
    void onCurtainCovered();
    void initGameNow();
    void showIntroCard();
    void handHelpTick();
    void closeHandHelp();
    void startStep();
    void frameStep();
    void iaStep(double dt);
    void checkTaps(const MyTouch& touch);
    bool isMarked(int id) const;
    void clearMark(int id);
    void listenTouches();
    void listenTouchDown();
    void unlistenTouches();
    MyTouch toGame(double stageX, double stageY, int id) const;
    void deliverHeldReleases();
    void advanceTo(Phase p);
    int64_t timePlayed() const;

    std::shared_ptr<DisplayObject> vHandHelpShader;
    std::optional<std::pair<int, int>> vHandicap;

    // Touch state
    std::vector<MyTouch> vSimpleTaps;
    int vTapCount = 0;
    std::vector<int> vTapIpCancelled;
    bool vIASideLocked = true;
    bool vCaptureEvents = true;

    // Computer state
    int vIA = 0;
    bool vIACanPlay = false;
    double iaTimerPlayAgain = 0;
    double vIASpeedCoef = 1;
    double vIAPrecision = 1;
    int vIADragId = 10000000;
    std::vector<IADragPtr> vIADrags;

    Scope vScope;          ///< the game's, its interface's and its conversions' work
    Scope vTickScope;      ///< the frame listener
    Scope vTouchDownScope; ///< the touch-down listener, taken off during the hand help
    Scope vTouchScope;     ///< move and up listeners
    Scope vHelpScope;      ///< the hand help's pointer-down and its repetitions
    Scope vInterfaceScope; ///< the closing slide asked by the shell after the game was left
    Phase vPhase = Phase::Loading;
    bool vArrived = false;
    bool vInitDone = false;
    bool vDestroyed = false;
    bool vHelpClosing = false;
    /// The countdown has called back (it and the zoom before it wait while inactive).
    bool vCountdownDone = false;
    bool vImageReady = false;
    bool vHandHelpRunning = false;
    std::optional<EndResult> vEnd;
    /// Touches whose down reached the game's hooks and that are still held.
    std::vector<int> vHeldIds;
    /// Releases of held touches that came while the game did not run.
    std::vector<MyTouch> vHeldReleases;
    /// Frame steps run while the game was running.
    int64_t vPlayedSteps = 0;
};

/// An order-sensitive hash of numbers and texts (64-bit FNV-1a over their bits).
class StateHash {
public:
    void add(double v);
    void add(int64_t v);
    void add(int v) { add(int64_t(v)); }
    void add(bool v) { add(int64_t(v ? 1 : 0)); }
    void add(const std::string& s);
    /// Several values in a row: the same hash as adding them one by one, in this order.
    template <class... V>
        requires(sizeof...(V) > 1)
    void add(const V&... v)
    {
        (add(v), ...);
    }
    /// Position, scale, rotation, alpha and visibility of the object and all below it.
    void addTree(const DisplayObject& o);
    uint64_t value() const { return vH; }
    std::string hex() const;

private:
    void bytes(const void* p, size_t n);
    uint64_t vH = 1469598103934665603ull;
};

} // namespace vyra
