#pragma once
/// Wolves and sheep: a meadow crossed by five lanes from one player's edge to the other's. In
/// each lane a wolf walks up or down. Each player is a shepherd at his own edge, standing in one
/// lane at a time and blowing without pause on that lane's wolf, pushing it toward the flock
/// that grazes along the other edge. A tap in one's own zone moves one's shepherd to the tapped
/// lane. A wolf that reaches an edge eats a sheep there and scores a point for the side that sent
/// it, then starts again from the middle. The first to 5 points wins; otherwise the larger score
/// after 45 s.
///
/// Side 0 plays from the bottom edge, side 1 (the computer, when there is one) from the top.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "Games/Field.hpp"
#include "Games/Game105/Player.hpp"
#include "Games/Game105/Wolf.hpp"
#include "Games/GameXXX.hpp"

namespace vyra::kit {
class bitmapClipLoop;
}

namespace vyra::game105 {

class Game105 final : public GameXXX {
public:
    static constexpr double kWidth = field::kWidth;
    static constexpr double kHeight = field::kHeight;
    static constexpr int kNbCol = 5;
    static constexpr int kGameSeconds = 45;
    static constexpr int kTarget = 5;
    /// Touches below this y are side 0's, above kZone1 side 1's; the band between does nothing.
    static constexpr double kZone0 = 0.6 * kHeight;
    static constexpr double kZone1 = 0.4 * kHeight;
    static constexpr double kRelaunchSeconds = 0.5;

    /// The centre line of a lane: 61, 183, 305, 427, 549.
    static constexpr double laneCentre(int lane) { return kWidth * (0.1 + 0.2 * lane); }

    struct Sheep {
        int side = 0;
        std::shared_ptr<kit::bitmapClipLoop> sheep;
        bool done = false;
    };

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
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
    void addWolf(int lane);
    void addSheep(double x, double y, int lane, int side);
    /// A wolf reached an edge: a sheep of that edge goes and the sending side scores.
    void wolfEatSheep(Wolf& wolf, int side);
    /// The uneaten sheep of `side` nearest in x (the first in the list on a tie).
    Sheep* getSheep(double x, int side);
    void relaunchWolf(Wolf& wolf);

    /// The side a touch at y belongs to, or none in the middle band.
    static std::optional<int> sideOf(double y);

    // State -------------------------------------------------------------------------------
    std::vector<std::unique_ptr<Player>> vPlayers;
    std::vector<std::unique_ptr<Wolf>> vWolf;
    std::vector<Sheep> vSheep;
    /// Which hand-help spot comes next; shared by every game of this kind in a run.
    static int vHandStep;
};

} // namespace vyra::game105
