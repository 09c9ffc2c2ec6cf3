#pragma once
/// Walker and wanted items: a walker paces to and fro across the middle of the field and, each
/// time she stops, asks in a speech bubble for one of four items. Each player has the same
/// four items along his own edge and may throw one per request; the first right item to reach
/// her wins the round, and she walks a step toward the winner's edge, a little longer each
/// round. The scores are her position: 50 each at the start, 100 for a side once she has come
/// 240 units toward its edge; otherwise the side she stands nearer to after 40 s wins.
///
/// Side 0 plays from the lower edge, side 1 (the computer, when there is one) from the upper.

#include <array>
#include <memory>

#include "Games/Common/PerSide.hpp"
#include "Games/Field.hpp"
#include "Games/Game111/Juliet.hpp"
#include "Games/Game111/Player.hpp"
#include "Games/GameXXX.hpp"

namespace vyra::game111 {

class Game111 final : public GameXXX {
public:
    static constexpr double kWidth = field::kWidth;
    static constexpr double kHeight = field::kHeight;
    static constexpr double kMiddleY = kHeight / 2;
    static constexpr int kGameSeconds = 40;
    static constexpr int kScoreTarget = 100;
    static constexpr double kPatience = 2;
    /// Touches below this belong to side 0, above kTouchTop to side 1.
    static constexpr double kTouchBottom = 0.7 * kHeight;
    static constexpr double kTouchTop = 0.3 * kHeight;
    /// A fifth of the width: the columns of the items.
    static constexpr double kColumn = kWidth / 5;
    static constexpr int kHeartsMax = 13;

    /// The round's states.
    enum Mode { Choose = 0, Walk = 1, Ask = 2, Wait = 3, Over = 4 };

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onEventDown(const MyTouch& touch) override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Used by the walker and the players ---------------------------------------------------
    void julietOnTarget();
    void onItemPlayed(int side, int item);
    void onItemReceived(int side, int item);
    void goNextRound(int winner = -1);
    /// The frame of the items art that shows the item (the Halloween one shows frame 5).
    int itemFrame(int item) const;
    /// Moves the picture to the top of the field layer.
    void putOnTop(const std::shared_ptr<DisplayObject>& picture);

    // Steps -------------------------------------------------------------------------------
    void initGameGraf();
    void prepareGame() override;
    void checkScore();
    void animWin(int side);
    void addHeart();

    // State -------------------------------------------------------------------------------
    int vMode = Choose;
    std::unique_ptr<Juliet> vJuliet;
    PerSide<std::unique_ptr<Player>> vPlayers;
    std::array<int, 4> vItemOrder{1, 2, 3, 4};
    int vColorAlt = -1;
    double vJulietPatience0 = kPatience;
    double vJulietPatience = 0;
    int vCurWinning = -1;
    int vHeartSide = 0;
    int vHeartNb = 0;
    /// Which hand-help position comes next; carries on from one game of this kind to the next.
    static int vHandStep;
};

} // namespace vyra::game111
