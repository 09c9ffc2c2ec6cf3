#pragma once
/// Exact price. Each round both players are shown the same gift with the same price, and a
/// heap of fifteen coins (three of 5, five of 2, seven of 1) lies in the middle of the field.
/// Each player has a round drop spot at his own edge. Coins are dragged with the fingers; a
/// coin counts for a spot once it is let go with its centre inside it. The first release after
/// which a spot holds exactly the price wins the round for its owner (side 1 when both do), a
/// point; then a new heap and a new price come. Anyone may move any coin, in or out of either
/// spot. 60 seconds; the first to his target wins, otherwise the one ahead.

#include <array>
#include <memory>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Field.hpp"
#include "Games/GameXXX.hpp"
#include "platform/Geometry.hpp"

namespace vyra {
class MovieClip;
class MyPuppet;
} // namespace vyra

namespace vyra::game122 {

/// One coin of the heap.
struct Coin {
    /// The coin's container in the coin layer; its position is the coin's centre.
    std::shared_ptr<Sprite> graf;
    int value = 1;
    /// Held by a finger or by the computer.
    bool drag = false;
    /// Where it was last let go, or laid.
    Vec2 pos;
    /// The grab diameter.
    double vRayon = 85;
};

/// A coin held by a touch.
struct DragRecord {
    std::shared_ptr<Coin> coin;
    int touchId = 0;
    /// The coin's centre minus the touch at the grab.
    Vec2 offset;
};

/// A side's drop spot.
struct Spot {
    Vec2 pos;
    /// Half the width of the drop-spot art: a coin counts when its centre is nearer than this.
    double rayon = 0;
};

class Game122 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 60;
    static constexpr int kTarget = 4;
    static constexpr int kMaxPrice = 16;
    static constexpr std::array<int, 5> kPrices{3, 7, 10, 12, 15};
    /// The side of the square around the field's centre in which new coins are laid.
    static constexpr double kCenterRayon = 200;
    static constexpr Vec2 kSpotAt[2] = {{field::kWidth / 2, field::kHeight - 129}, {field::kWidth / 2, 129}};
    /// The values of a heap in the order they are laid: the coins of 1 lie on top.
    static constexpr std::array<std::pair<int, int>, 3> kHeap{{{5, 3}, {2, 5}, {1, 7}}};
    /// The computer takes coins whose centre lies this far from the middle height, at most.
    static constexpr double kIABand = 0.16 * field::kHeight;
    static constexpr double kIAJitter = 50;
    static constexpr double kPulseSeconds = 0.2;
    static constexpr int kPulseRepeats = 7;
    static constexpr double kFadeSeconds = 0.3;
    static constexpr double kCoinFadeSeconds = 0.2;
    static constexpr double kGiftScale = 0.8;
    static constexpr double kPuppetScale = 0.55;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void onEventMove(const MyTouch& touch) override;
    void onEventUp(const MyTouch& touch) override;
    void onPauseGame() override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Steps -------------------------------------------------------------------------------
    /// The grab diameter of a coin of that value.
    static double grabDiameter(int value);
    /// Removes the old coins and lays a new heap; starts the computer's wait.
    void initCoins();
    void addCoin(int value);
    /// Chooses the round's price and slides both gifts in.
    void newPrice();
    /// Sums the spots after a release and settles a round won.
    void refreshScore();
    void endRound(int winner);
    void restartRound();
    /// The sum of the coins lying (let go, not held) in side's spot.
    int spotSum(int side) const;
    bool inSpot(int side, Vec2 p) const;
    /// The coins from the top of the coin layer down.
    std::vector<std::shared_ptr<Coin>> coinsTopDown() const;

    // State -------------------------------------------------------------------------------
    int vCurPrice = 0;
    std::vector<std::shared_ptr<Coin>> vCoins;
    std::shared_ptr<Sprite> layerCoin;
    std::vector<DragRecord> vMove;
    PerSide<Spot> vSpot{};
    std::shared_ptr<MovieClip> vGift0;
    std::shared_ptr<MovieClip> vGift1;
    bool vIsRunning = true;
    bool vCoin5Used = false;
    PerSide<std::shared_ptr<MyPuppet>> vPuppets;
    /// Rounds won by each side, the point counted or not (a late one after the end is not).
    PerSide<int> vRounds{};

private:
    void prepareGame() override;
    /// Lets go of every held coin with no drop: back to where it lay (`home`), or left where
    /// it is held.
    void dropHolds(bool home);
    void iaDrag(const Coin& coin, Vec2 to, double extraWait);
};

} // namespace vyra::game122
