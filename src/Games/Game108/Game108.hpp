#pragma once
/// Climbing race: two climbers race up two trunks. Each climbs by itself, ever faster up to a
/// top speed; bananas, unlit and lit bombs come down both lanes in the same order. A banana
/// gives a burst of speed, an unlit bomb is picked up, a lit one knocks the climber back to a
/// slow start. Each player has a jump button (hop aside for 0.6 s, touching nothing) and a
/// throw button (a carried bomb lands lit in the other lane). The score is the progress in per
/// cent; the first to the goal gets 100 and wins at once, otherwise the larger progress after
/// 60 s wins.
///
/// Side 0 plays from the lower half, side 1 (the computer, when there is one) from the upper.

#include <array>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Field.hpp"
#include "Games/Game108/Player.hpp"
#include "Games/GameXXX.hpp"

namespace vyra::game108 {

class Game108 final : public GameXXX {
public:
    static constexpr double kWidth = field::kWidth;
    static constexpr double kHeight = field::kHeight;
    static constexpr int kGameSeconds = 60;
    static constexpr int kTarget = 100;
    /// The climb covered by the item list, the first entry's place and the step between two.
    static constexpr double kFullLength = 20 * kHeight;
    static constexpr int kFirstPos = int(0.3 * kHeight);
    static constexpr int kPosStep = 500;
    static constexpr double kHandicapShare = 0.05;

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
    // Steps -------------------------------------------------------------------------------
    void initGameGraf();
    void prepareGame() override;
    /// The shared list: one entry every 500 units from 288 while below the full length, never
    /// two empty ones in a row, then the goal.
    static std::vector<ItemEntry> makeItemList();
    Player& player(int side) { return *vPlayers[side]; }
    /// The button key ("throw_0", "jump_1", ...) a touch at this point presses.
    static std::string buttonFor(double x, double y);

    // State -------------------------------------------------------------------------------
    PerSide<std::unique_ptr<Player>> vPlayers;
    std::map<std::string, std::shared_ptr<kit::bitmapClip>> vButtons;
    int vNbBanana = 0;
    double vFullLength = kFullLength;
    std::vector<ItemEntry> vItemList;
    /// The button the next tutorial hand taps: 1 jump, 0 throw; carried from game to game.
    static int vHandStep;
};

} // namespace vyra::game108
