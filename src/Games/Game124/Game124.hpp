#pragma once
/// Skewers from three piles. Each round three covered piles of fruit pieces lie across the
/// middle of the field, each of 4 to 11 pieces of at most three of the five kinds. Each player
/// taps in front of the pile he wants; once one has taken a pile the other has three seconds
/// to take one of the two left, or gets nothing that round, and the last pile is thrown away.
/// A player's pieces sort into five columns at his edge, one per kind; whenever every column
/// holds a piece, the bottom row forms a skewer worth one point. 60 seconds, or the first to
/// his target.
///
/// A touch is for the side whose band it lands in (0.6 H to 0.9 H for side 0, mirrored for
/// side 1) and picks the pile within 70 units of it across.

#include <array>
#include <memory>

#include "Games/Common/PerSide.hpp"
#include "Games/Game124/Pieces.hpp"
#include "Games/Game124/Player.hpp"
#include "Games/GameXXX.hpp"
#include "platform/Geometry.hpp"

namespace vyra::game124 {

class Game124 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 60;
    static constexpr int kTarget = 9;
    /// A touch belongs to a side when |band centre - y / H| is below this.
    static constexpr double kBandHalf = 0.15;
    /// A touch picks the pile whose centre lies less than this far across.
    static constexpr double kPickReach = 70;
    /// The round's timing, in seconds.
    static constexpr double kArrowsAfter = 0.5;
    static constexpr double kCleanAfter = 0.5;
    static constexpr double kCheckAfter = 0.5;
    static constexpr double kCheckAgain = 1;
    static constexpr double kNextRoundAfter = 0.5;
    static constexpr double kRoundStartAfter = 1;
    /// The tutorial taps, side 0's in field fractions.
    static constexpr Vec2 kTutorialTap{0.81, 0.7};
    static constexpr Vec2 kStickAt{0.29, 0.81};
    /// Where the computer aims: x = W x (0.5 + 0.3 x (num - 1)), y = 0.2 H.
    static constexpr double kIAAimStep = 0.3;
    static constexpr double kIAAimY = 0.2;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onCloseHandHelp() override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Rounds ----------------------------------------------------------------------------------
    /// Builds the three piles of the next round under their covers.
    void prepareRound();
    /// The covers shrink away and half a second later the arrows grow in.
    void startRound();
    /// After a pick or a run-out: once neither player may still take a pile, the round closes.
    void checkEndRound();
    /// Asks both players for a skewer; again a second later while either formed one.
    void checkScore();
    /// The side whose band a touch lands in, or -1.
    static int sideOf(Vec2 p);
    /// The pile within reach across of x, or -1.
    static int spotAt(double x);

    // Layers, bottom to top ---------------------------------------------------------------------
    std::shared_ptr<Sprite> layerBG, layerPlayer, layerDiamond, layerMask, layerArrow, layerParticle;

    // State -------------------------------------------------------------------------------------
    std::array<std::unique_ptr<Spot>, 3> vSpots;
    PerSide<std::unique_ptr<Player>> vPlayers;
    /// Rounds laid out so far: 1 during the first round.
    int vNbRound = 0;
    /// Side 0 ran out of time in the first round.
    bool vCanAchieve = false;
    std::shared_ptr<Sprite> vPreviewArrow;
    /// The computer: 0 starts a wait, 1 picks.
    int vIAMode = 0;

private:
    void prepareGame() override;
    void cleanDiamonds();
};

} // namespace vyra::game124
