#pragma once
/// Frogs across the logs. Each player leads frogs, small copies of his puppet, from his own
/// bank across four rows of drifting logs to the far bank, with one jump button that makes all
/// his frogs jump one row at once. A frog that misses a log falls into the water; one that
/// reaches the far bank scores and hops off the field; each jump brings a new frog onto the
/// player's bank. Opposite frogs that meet knock one of them off. 60 seconds, or the first to
/// his target.
///
/// A touch is for the side whose button zone it lands in: the disc of radius 250 about the
/// bottom-right corner for side 0, about the top-left corner for side 1.

#include <array>
#include <memory>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Game133/Frog.hpp"
#include "Games/Game133/River.hpp"
#include "Games/GameXXX.hpp"
#include "platform/Geometry.hpp"

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game133 {

class Game133 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 60;
    static constexpr int kTarget = 5;
    static constexpr double kButtonRadius = 250;
    /// Where the buttons stand, side 0's from the bottom-right corner.
    static constexpr Vec2 kButtonInset{85, 75};
    static constexpr Vec2 kTutorialTap{0.85, 0.92};
    /// The computer's aim: side 1's button at (0.15 W, 0.1 H).
    static constexpr Vec2 kIAAim{0.15, 0.1};
    static constexpr double kIABaseWait = 0.3;
    static constexpr double kIASpreadPerLevel = 0.3;
    static constexpr int kSeqLength = 100;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void onEventUp(const MyTouch& touch) override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Rows ------------------------------------------------------------------------------------
    /// The y of a row: 4 and -4 lie beyond the edges, 3 and -3 are the banks, 2 to -2 the river.
    static double getPosLine(int row);
    /// The river row of a row number, or null.
    Line* getLineFromNum(int row) const;

    // Frogs -----------------------------------------------------------------------------------
    /// The side may jump: none of its frogs is in the air, knocked off or on the far bank.
    bool canJump(int side) const;
    /// Every frog of the side jumps one row, unless one of them has not shown yet.
    void doJump(int side);
    /// A new frog on the side's bank, shown at the next tick when `later`.
    void addPlayer(int side, bool later = true);
    /// After a landing, a hop off the field or a push: a new frog when the side may have one.
    void afterPlayerMove(int side);
    void removePlayer(const Player& frog);
    void addParticleWater(int side, double x, double y);
    void addParticleWin(int side, double x, double y);
    /// A log has drifted off: a frog still on it goes down with it.
    void onTroncGone(const Tronc& log);

    // Layers, bottom to top ---------------------------------------------------------------------
    std::shared_ptr<Sprite> layerBG, layerParticle, layerWater, layerPuppet;

    // State -------------------------------------------------------------------------------------
    std::vector<std::unique_ptr<Line>> vLines;
    std::vector<std::shared_ptr<Player>> vPlayers;
    PerSide<Vec2> vPosButton{Vec2{field::kWidth, field::kHeight}, Vec2{0, 0}};
    PerSide<std::shared_ptr<kit::bitmapClip>> vButton;
    double vDelayBeforeAppear = 0;
    /// Jumps made by each side, for the tests and the replay hash.
    PerSide<int> vJumps{};

private:
    void prepareGame() override;
    static std::vector<int> makeSequence();
};

} // namespace vyra::game133
