#pragma once
/// Shell game. A round tray lies in the middle of the field and each player owns three cups on
/// his half of it. Each round the middle cup of each player lifts to show the opponent's puppet
/// beneath it; each player then swaps his own cups by dragging them, the tray turns half a turn
/// so that each faces the other's cups, and each taps the cup that hides his own puppet. A right
/// guess scores 1. Both phases shorten from round to round; 60 seconds, and the game ends early
/// between rounds when too little time is left for another.

#include <array>
#include <memory>

#include "Games/Common/PerSide.hpp"
#include "Games/Game130/Player.hpp"
#include "Games/GameXXX.hpp"
#include "platform/Geometry.hpp"

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game130 {

class Game130 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 60;
    static constexpr int kTarget = 4;
    /// The tray's centre in the field.
    static constexpr Vec2 kCentre{field::kWidth / 2.0, field::kHeight / 2.0};
    /// Phase lengths: the first round's, the step by which they shorten, the shortest.
    static constexpr double kFirstPhase = 5;
    static constexpr double kPhaseStep = 0.3;
    static constexpr double kShortestPhase = 3;
    /// Between rounds the game ends when less than a phase and this many seconds are left.
    static constexpr double kEndMargin = 4;
    static constexpr double kTurnSeconds = 1;
    static constexpr double kBarFadeSeconds = 0.3;
    /// The computer's guess comes this long after the guess phase began.
    static constexpr double kIAGuessDelay = 1;
    /// Wrong picks of the computer after which a win of side 0 earns the achievement.
    static constexpr int kAchieveErrors = 5;

    enum Mode { Still = 0, Shuffle = 1, Guess = 2 };

    /// A slot's position: in the tray's own axes, or in field units (tray unturned).
    static Vec2 getPos(int side, int slot, bool relative = true);

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void onEventMove(const MyTouch& touch) override;
    void onEventUp(const MyTouch& touch) override;
    void onPauseGame() override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Called by the players -------------------------------------------------------------------
    void onSpotsReady();
    void onChoiceDone();
    void nextRotation();
    void onMoveAgainstIA() { ++vIANbMovePlayer; }

    // Steps -----------------------------------------------------------------------------------
    void startRound();
    void rotatePlateau();
    void afterRotatePlateau();
    void afterRotatePlateauBack();
    void iaDoChoiceReal();

    // State -----------------------------------------------------------------------------------
    PerSide<std::unique_ptr<Player>> vPlayers;
    std::shared_ptr<Sprite> vPlateau;
    int vMode = Still;
    double vTimerFull = kFirstPhase;
    double vTimerCur = 0;
    std::shared_ptr<kit::bitmapClip> vTimer;
    int vNbReady = 0;
    int vNbChoiceFinished = 0;
    int vNbErrorIA = 0;
    bool vShuffleDone = false;
    int vIANbMovePlayer = 0;
    /// Rounds started, for the replay hash and the tests.
    int vRound = 0;

private:
    void initGameGrafDone();
    void startTimer();
    void removeTimer();
    void updateTimer(double dt);
    /// The touch in the tray's coordinates, and the side whose half it lands in.
    static MyTouch relative(const MyTouch& touch);
    static int sideOf(const MyTouch& rel) { return rel.y > 0 ? 0 : 1; }
};

} // namespace vyra::game130
