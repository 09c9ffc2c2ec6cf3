#pragma once
/// The duel intro: placed by the running mode over its own screen before every duel. It gets
/// the two players ready by a tap on their own half (in the modes that show puppets), settles a
/// duel between two computer players by level without a game, chooses the next game by the
/// mode's game-choice code and hands it back through its callback.
///
/// Promises:
/// - the callback runs at most once: the chosen game, or null after a cancel; a computer duel
///   reports (true, 1, 0, 1) or (true, 0, 1, 1), or a cancel as (false, 0, 0, 0);
/// - after a cancel nothing more happens: a slide or a pick that ends later leads nowhere;
/// - once a game is being handed over, neither the quit button nor the back key cancels;
/// - whenever the intro leaves the display it empties itself, frees its art and stops
///   listening to touches.

#include <array>
#include <cstdint>
#include <string>
#include <functional>
#include <memory>
#include <vector>

#include "Global.hpp"
#include "Tools/store/VYRA_User.hpp"
#include "platform/app/Scope.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

class MyGame;

class DuelIntro : public Sprite {
public:
    /// A duel with a human: the game to launch, or null when the choice was cancelled.
    using GameCallback = std::function<void(std::shared_ptr<MyGame>)>;
    /// A computer duel: what a finished game would report, or (false, 0, 0, 0) on a cancel.
    using ResultCallback = std::function<void(bool finished, double score1, double score2, int64_t ms)>;

    /// Design half height: taps above it belong to side 1.
    static constexpr double kMiddle = 480;

    /// A duel with at least one human under game-choice code 1, 3, 4 or 6.
    static std::shared_ptr<DuelIntro> create(UserPtr user1, UserPtr user2, int choice, GameCallback callback);
    /// A duel between two computer players (CHOICE_IAVSIA).
    static std::shared_ptr<DuelIntro> createIA(UserPtr user1, UserPtr user2, ResultCallback callback);
    DuelIntro(UserPtr user1, UserPtr user2, int choice);
    ~DuelIntro() override;

    /// Skips the readiness screen: the choice starts once the art is converted.
    void hidePuppets() { vShowPuppets = false; }
    /// The game choice gets no quit button (the back key still cancels).
    void cantQuitGameChoice() { vCantQuitGameChoice = true; }
    /// The given game is handed over as soon as the choice starts, without its show.
    void fixedAtOnce() { vFixedAtOnce = true; }
    /// Cancels while the choice can still be cancelled; otherwise does nothing.
    void onCancelChoice();

    // State, readable by the mode and by tests.
    UserPtr vUser1;
    UserPtr vUser2;
    int vGameChoice = 0;
    std::vector<std::shared_ptr<MyGame>> vGames;
    ImageCache vImages;
    bool vShowPuppets = true;
    bool vCantQuitGameChoice = false;
    bool vRunning = true;
    bool vCancelled = false;
    bool vClickDone1 = true;
    bool vClickDone2 = true;
    std::shared_ptr<Sprite> vUserSprite1;
    std::shared_ptr<Sprite> vUserSprite2;
    /// The winning side of a computer duel, -1 until settled.
    int vIAvsWin = -1;
    std::shared_ptr<MyGame> vGame2Launch;
    /// The art is converted and the intro has begun.
    bool started() const { return vStarted; }
    /// The game choice has begun.
    bool choiceStarted() const { return vChoiceStarted; }

    /// Which side a tap at design height y belongs to (-1: ignored).
    int sideOfTap(double y) const;

    // The choice of the next game ------------------------------------------------------------
    /// The choice on show: "roulette", "three", "mosaic" or "given"; empty before the choice
    /// starts and after a cancel.
    std::string choiceName() const;
    /// A tile of the mosaic: a game on a page of one side's strip.
    struct Tile {
        std::shared_ptr<Sprite> sprite;
        std::shared_ptr<DisplayObject> overlay;
        std::shared_ptr<MyGame> game;
        int page = 0;
        int side = 0;
    };
    /// One side's strip of mosaic pages.
    struct PageStrip {
        std::shared_ptr<Sprite> holder;
        std::shared_ptr<Sprite> strip;
        int page = 0;
        int nbPage = 1;
        bool moving = false;
        int side = 0;
    };
    /// Pages the mosaic of a side by `step` pages (a refused step bounces).
    void moveFirstPickPage(int side, int step);
    /// A tap on a tile: picks its game on its side's page, else pages towards it.
    void onFirstPickChoice(const Tile& tile);
    /// A touch on offer i (0 to 2) of the pick of three.
    void onIconLooserChoice(int i);

    /// Position in vGames of the icon the roulette shows; -1 before it starts.
    int vShuffleNum = -1;
    double vShuffleDelay = 0;
    /// The three offers, as positions in vGames, and their stacks.
    std::vector<int> vLoserShuffle;
    std::vector<std::shared_ptr<Sprite>> vLoserStacks;
    /// The side that picks one of three, and whether it is a computer.
    int vChooserSide = 0;
    bool vIAChoose = false;
    /// The roulette's (or the given game's) two stacks, side 0 then side 1.
    std::vector<std::shared_ptr<Sprite>> vStacks;
    std::array<PageStrip, 2> vFirstPickPage;
    std::vector<Tile> vAllIcons;
    bool vFirstPickDone = false;
    static constexpr int vNbCol = 5;
    static constexpr int vNbRow = 4;
    static constexpr double vPageWidth = 530;
    static constexpr double vSwipeLimit = 100;
    /// The game picked (by the roulette, a player, the computer or a tile), before the hand-over.
    std::shared_ptr<MyGame> vPicked;

protected:
    void onStageChanged(bool added) override;

private:
    void convertArt();
    void start();
    void showReadiness();
    void onTouch(double stageX, double stageY);
    void onSideTap(int side);
    void slideOut(int side);
    void settleIADuel();
    void goGameChoice();
    void goChoiceFixed();
    void goChoiceRandom();
    void nextShuffle();
    void afterShuffle();
    void goChoiceLoser();
    void doIAChoice();
    void goChoiceFirstPick();
    void buildFirstPickPage(int side, const std::vector<std::shared_ptr<MyGame>>& games);
    void refreshShadeIcons(int side, bool fade);
    void startSwipe(const Event& e);
    void onSwipeMove(const Event& e);
    void endSwipe(const Event& e);
    void addAchieveButton();
    void showIcon(const std::shared_ptr<Sprite>& stack, int index);
    void hideIcon(const std::shared_ptr<DisplayObject>& stack);
    std::shared_ptr<Sprite> addGameStack(int side);
    int positionOf(const std::shared_ptr<MyGame>& game) const;
    void pickWith(std::shared_ptr<MyGame> game);
    void addQuitButton();
    void launchGame(std::shared_ptr<MyGame> game);
    void finishGame(std::shared_ptr<MyGame> game);
    void finishResult(bool finished, double s1, double s2, int64_t ms);
    std::shared_ptr<Sprite> makeUserSprite(const UserPtr& user, int side);
    std::shared_ptr<Sprite> addGameIcon(const std::shared_ptr<MyGame>& game, int side);
    void bumpIcon(const std::shared_ptr<DisplayObject>& stack);
    void cleanUp();

    GameCallback vGameCallback;
    ResultCallback vResultCallback;
    bool vFixedAtOnce = false;
    bool vStarted = false;
    bool vChoiceStarted = false;
    bool vAnswered = false;
    bool vArtDone = false;
    int vSlidesLeft = 0;
    std::shared_ptr<DisplayObject> vQuitButton;
    std::string vChoiceName;
    std::shared_ptr<MyGame> vShuffleGame;
    /// The swipe followed: its touch, anchor (design units) and the anchor's time (ms).
    int vSwipeTouch = -1;
    Vec2 vSwipeStart;
    int64_t vSwipeTimer = 0;
    /// A touch that paged by a swipe: its tap on a tile is not a pick.
    int vSwipeUsedTouch = -1;
    Scope vScope;
    Scope vTouchScope;
    Scope vSwipeScope;
};

using DuelIntroPtr = std::shared_ptr<DuelIntro>;

} // namespace vyra
