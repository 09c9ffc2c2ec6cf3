#pragma once
/// Rock, paper, scissors in quick rounds. Each player has the same three items along his own
/// edge; a round's bar at the centre shrinks while both pick one, twice as fast once one has
/// picked. A side without an item when the bar is empty loses to any item, two empty hands
/// tie. The round's winner scores a point; the first to his target (5, less one per level of
/// his own handicap) wins at once, else the larger share of it after 60 s.
///
/// Items: 0 rock, 1 paper, 2 scissors; item (k + 1) mod 3 beats item k.

#include <array>
#include <memory>

#include "Games/Common/PerSide.hpp"
#include "Games/Field.hpp"
#include "Games/Game103/Player.hpp"
#include "Games/GameXXX.hpp"

namespace vyra {
class MyPuppet;
}

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game103 {

/// The outcome of two choices: 0 or 1 for the winning side, -1 for a tie.
int roundWinner(int c0, int c1);

class Game103 final : public GameXXX {
public:
    static constexpr double kWidth = field::kWidth;
    static constexpr double kHeight = field::kHeight;
    static constexpr Vec2 kCenter{kWidth / 2, kHeight / 2};
    static constexpr int kGameSeconds = 60;
    static constexpr int kTarget = 5;
    /// The bar's horizontal scale when full.
    static constexpr double kTimerFull = 2;
    static constexpr double vTimerInit = 5;
    static constexpr double vTimerDecay = 0.25;
    static constexpr double vTimerMin = 2;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Steps -------------------------------------------------------------------------------
    void prepareGame() override;
    /// A new picture of an item, at art frame 1 to 3.
    std::shared_ptr<kit::bitmapClip> getItem(int frame) const;
    void startRound();
    void onTimerDone();
    /// Called 0.3 s after a side's choice.
    void verifChoiceDone();
    void animPreview();
    void calcScore();
    /// A round label (art key) at twice its size at the side's point, turned to the side.
    void showLabel(const std::string& key, int side);
    void beforeGoNextRound();
    void goNextRound();
    void iaNewRound();
    /// A computer tap on the item at 1 to 3 along the top edge (side 1's items 2, 1, 0).
    void iaOnChoice(int n);

    // State -------------------------------------------------------------------------------
    PerSide<std::shared_ptr<Player>> vPlayers;
    PerSide<std::shared_ptr<MyPuppet>> vPuppets;
    std::shared_ptr<kit::bitmapClip> vTimer;
    double vTimerLength = vTimerInit;
    double vTimeSpeedCoef = 1;
    int vMode = 0;
    bool vRoundDone = false;
    int vRoundWin = -1;
    /// Rounds started so far.
    int vRound = 0;
    double iaTimerScale = 0;
    double iaTimeCounter = -1;
};

} // namespace vyra::game103
