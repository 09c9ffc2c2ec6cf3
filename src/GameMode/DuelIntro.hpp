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

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "Global.hpp"
#include "Tools/VYRA_User.hpp"
#include "platform/app/Scope.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

class MyGame;
namespace kit {
class mcToBitmapQueue;
}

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
    std::shared_ptr<kit::mcToBitmapQueue> vQueue;
    std::shared_ptr<DisplayObject> vQuitButton;
    Scope vScope;
    Scope vTouchScope;
};

using DuelIntroPtr = std::shared_ptr<DuelIntro>;

} // namespace vyra
