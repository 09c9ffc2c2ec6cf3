#pragma once
/// Brick pong. A wall of toy bricks stands across the middle of the court; each player slides
/// a paddle along his own edge (side 0 at the bottom, side 1 at the top). Two square balls fly
/// about, each owned by one player at a time and wearing his puppet's face. A ball that touches
/// a brick breaks it for a point to its owner. Sending a ball back with the paddle takes it
/// over; a ball that gets past an edge comes in again through the opposite one and belongs to
/// the opponent. Over the first 30 s the balls speed up and the paddles narrow. First to the
/// target (half the bricks), or the better share of it when the wall is gone or after 60 s.
///
/// Against the computer, the computer steers the top paddle.

#include <array>
#include <memory>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/GameXXX.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/Geometry.hpp"

namespace vyra {
class MovieClip;
class MyPuppet;
namespace kit {
class particles;
} // namespace kit
} // namespace vyra

namespace vyra::game211 {

/// One moving or standing box: a ball or a brick. It is never shown itself; it moves the frame
/// player it was given.
class squareBall {
public:
    explicit squareBall(std::shared_ptr<kit::bitmapClip> clip, double speedX = 0, double speedY = 0, double width = 0,
                        double height = 0);
    /// One frame of motion.
    void update();
    void destroy();
    void setSize(double width, double height);
    /// Moves the shown clip to the centre.
    void place();

    std::shared_ptr<kit::bitmapClip> vBitmapClip;
    double vX = 0;
    double vY = 0;
    double vSpeedX = 0;
    double vSpeedY = 0;
    double vWidth = 0;
    double vHeight = 0;
    double vWidth2 = 0;
    double vHeight2 = 0;
    bool vLose = false;
    double vACC = 1;
    double vACCElastic = 0;
    /// Whole units moved vertically since the last change of vertical direction (up < 0).
    int vMoveY = 0;
};

class Game211 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 60;
    static constexpr int kHandicapStep = 2;
    /// Children of the layout clip that are not bricks, as the target counts them.
    static constexpr int kLayoutParts = 5;
    static constexpr double kBallWidth = 32;
    static constexpr double kBarHeight = 32;
    /// Width of a paddle's middle piece at scale 1.
    static constexpr double kBarWidth = 183;
    static constexpr double kPuppetScale = 0.2;
    static constexpr double kRampMs = 30000;
    /// The balls' speed at the launch, before the ramp.
    static constexpr double kLaunchSpeed = 6;
    /// The "+1" of a broken brick, in this style of the score labels.
    static constexpr int kLabelFrame = 3;
    /// Vertical run (units) past which a ball lost through an edge counts as a real miss.
    static constexpr int kRealRun = 100;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void onEventMove(const MyTouch& touch) override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    /// The base of both targets: half the layout's bricks, rounded up.
    static int targetBase();

    // Steps -------------------------------------------------------------------------------
    /// Sends both balls off from rest, ball 1 downward and ball 2 upward.
    void launchBalls();
    /// The speed ramp of the first 30 s: ball speed and paddle widths.
    void applyRamp();
    /// Ball 0 or 1 now belongs to side 0 or 1.
    void setOwner(int ball, int side);
    /// Collisions of one ball with the bricks, the side walls and the paddles.
    void collideBall(int ball);
    /// The two balls against each other.
    void collideBalls();
    /// Half-width of side's paddle: the x of its right end piece.
    double barHalfWidth(int side) const;
    /// The paddle part of side 0 or 1.
    kit::bitmapClip* bar(int side) const;

    // State -------------------------------------------------------------------------------
    std::shared_ptr<MovieClip> vBGAnim;
    std::shared_ptr<kit::bitmapClip> vBG;
    std::shared_ptr<kit::bitmapClip> vGameClip;
    std::vector<std::shared_ptr<squareBall>> vBrickList;
    std::vector<std::shared_ptr<squareBall>> vBallList;
    /// Owner side of each ball.
    PerSide<int> vOwner{0, 1};
    /// Icons of each ball, by side.
    PerSide<std::array<std::shared_ptr<MyPuppet>, 2>> vIcons;
    PerSide<std::array<double, 2>> vFaceY{};
    std::array<std::shared_ptr<kit::particles>, 2> vTrails;

    /// Each side's paddle: where its finger asks it to be, where it is, and the finger.
    struct Paddle {
        double x = 0, realX = 0;
        int touchID = -1;
        /// Which way the hand help slides next.
        bool help = true;
    };
    PerSide<Paddle> vPaddle;
    double vBallSpeed = kLaunchSpeed;
    double vBallMaxAngle = 90;
    double vBrickAnimWait = 60;
    bool vBallPass = false;

    // The computer
    IADragPtr vCurIADrag;
    double vIAX = 0;
    double vIARandomX = 0;
    double vIAElastic = 0.05;

    /// Bricks broken, by side, and balls lost after a real run, by edge (for the tests).
    PerSide<int> vBroken{};

private:
    void initGameGrafDone();
    /// Takes a brick out: sound, point, bursts, pulse, label.
    void breakBrick(size_t index, int ball);
    void playHit(squareBall& ball, bool xAxis) const;
    void dropTrails();
};

} // namespace vyra::game211
