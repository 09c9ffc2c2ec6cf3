#pragma once
/// Two-way bowling. Each player has a ball waiting on a start row near his own edge and three
/// triangles of six pins at his own end; both bowl at the other's pins at the same time, each
/// whenever his ball is ready. A triangle whose pins have all fallen scores for the bowler and
/// stands again when his throw ends, with a bonus point when it went down within one throw.
/// 60 seconds, or until a side reaches its target.
///
/// Every pin that falls counts for the player bowling at it, whatever knocked it down: a
/// player's own rebound into his own pins helps the other.

#include <memory>
#include <vector>

#include "Games/Field.hpp"
#include "Games/Game134/Pins.hpp"
#include "Games/Game134/Player.hpp"
#include "Games/GameXXX.hpp"

namespace vyra::game134 {

class Game134 final : public GameXXX {
public:
    static constexpr double kWidth = field::kWidth;
    static constexpr double kHeight = field::kHeight;
    static constexpr int kGameSeconds = 60;
    /// Each side's target; the stronger of two people needs the other's handicap more.
    static constexpr int kTarget = 7;
    /// Width of the band along each side edge in which a rolling ball is drawn to the gutter,
    /// and the push it gets there.
    static constexpr int kEdgeSize = 50;
    static constexpr double kEdgePush = 20;
    /// The apex of side 0's groups lies at these fractions of the width.
    static constexpr double kGroupX[3] = {0.2, 0.5, 0.8};
    /// Played time (ms) between two sounds of the balls touching.
    static constexpr double kBallVsBallMs = 1000;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onPauseGame() override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void onEventMove(const MyTouch& touch) override;
    void onEventUp(const MyTouch& touch) override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // What the balls and pins call back ---------------------------------------------------
    /// Points for the side, with the "+1" rising at the point for the scorer to read; nothing
    /// once the game is over.
    void scorePoint(int side, Vec2 at, int points = 1);
    /// Takes the pin out of the pin list; nothing when it is not there.
    void destroyBall(const Ball* pin);
    bool isGameDone() const { return isGameOver(); }

    // Steps -------------------------------------------------------------------------------
    void prepareGame() override;
    /// The balls, then every pin in pin-list order: the bodies of one frame.
    void rebuildBodies();

    // State -------------------------------------------------------------------------------
    std::shared_ptr<Sprite> layerBG;
    std::shared_ptr<Sprite> layerBall;
    std::shared_ptr<Sprite> layerPuppet;
    std::vector<std::unique_ptr<Player>> vPlayers;
    std::vector<std::unique_ptr<GroupBall>> vGroups;
    /// Every pin in play, standing or fallen, in creation order; each pin is owned by its group.
    std::vector<Ball*> vBalls;
    std::vector<Dyna*> vDyna;
    double vNextBallVsBall = 0;
    /// The computer's step: 0 choose a wait, 1 wait, 2 throw, 3 wait, 4 wait for the ball.
    int vIAMode = 0;
    double vIADelay = 0;
    /// Frames in which the balls touched, for the tests.
    int vBallContacts = 0;

private:
};

} // namespace vyra::game134
