#pragma once
/// Top-down volley. The net runs across the middle of a beach court; each player drags his
/// figure about his half, and the ball, which has a height above the sand, is knocked back
/// whenever it comes low within a player's reach; a quick finger gives a higher shot. A ball
/// that lands scores for the other half, and the next serve drops from above the net into the
/// loser's half. 60 seconds; the first to 5 points wins, otherwise the one ahead.
///
/// The handicap leaves the targets alone: it shrinks the stronger player's reach. The end adds
/// no reaction of its own: the puppets keep the poses of the last point, and the result
/// curtain shows the winner.

#include <array>
#include <memory>

#include "Games/Common/PerSide.hpp"
#include "Games/Game136/VolleyBall.hpp"
#include "Games/Game136/VolleyPlayer.hpp"
#include "Games/GameXXX.hpp"

namespace vyra::kit {
class bitmapClip;
} // namespace vyra::kit

namespace vyra::game136 {

class Game136 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 60;
    static constexpr int kTarget = 5;
    static constexpr double kNetY = field::kHeight / 2;
    /// A player reaches the ball within this ground distance, less 5 a handicap level of the
    /// opponent, while the ball is less than kReachAbove over the player's reach height.
    static constexpr double kReach = 70;
    static constexpr double kReachHandicap = 5;
    static constexpr double kReachAbove = 60;
    /// The computer's player keeps this far from the net line.
    static constexpr double kComputerMaxY = 330;
    static constexpr double kPointPause = 2;
    /// A sand puff every so many calls.
    static constexpr int kPuffEvery = 4;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void onStartGame() override;
    void onPauseGame() override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void onEventMove(const MyTouch& touch) override;
    void onEventUp(const MyTouch& touch) override;
    void addHashState(StateHash& hash) const override;

public:
    // Called by the ball and the players -------------------------------------------------------
    void onBallLost();
    void netAnimation();
    void addGroundParticle(double x, double y);

    /// Puts the ball up for the next serve; `running` lets the point be played.
    void startPoint(bool running);
    /// The side's reach: its own, less the handicap of the other side.
    double reachOf(int side);
    /// The reach test of one side: the ball takes its shot when it is within reach.
    void checkCollision(int side);

    std::shared_ptr<kit::bitmapClip> vBG;
    std::shared_ptr<kit::bitmapClip> vNet;
    std::shared_ptr<Sprite> layerGround;
    std::shared_ptr<Sprite> layerAction;
    std::shared_ptr<Sprite> layerPlayers;
    PerSide<std::unique_ptr<VolleyPlayer>> vPlayers;
    std::unique_ptr<VolleyBall> vBall;
    bool vPointRunnning = false;
    int vParticleFrame = 0;
    int vParticleFrame2 = 0;

private:
    void prepareGame() override;
    void puff(double x, double y, int& counter);
};

} // namespace vyra::game136
