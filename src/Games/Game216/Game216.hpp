#pragma once
/// Treadmill bike: two riders pedal on one treadmill that lies across the middle of the field
/// and keeps tilting one way and the other, carrying each rider toward an end. Each player
/// keeps his rider near the middle by turning the crank wheel near his own edge with a circling
/// finger: clockwise moves the rider to the player's own right. The nearer the middle, the
/// higher the score (240 - |x|); a rider that reaches an end falls off and the other wins.
///
/// Positions along the treadmill are in its own frame, 0 at its centre, the ends at -240 and
/// +240; side 0's rider is drawn upright on the upper lane, side 1's turned on the lower one,
/// so that +x is side 0's right and side 1's left.

#include <array>
#include <memory>
#include <string>

#include "Games/Common/PerSide.hpp"
#include "Games/Common/Steering.hpp"
#include "Games/GameXXX.hpp"
#include "platform/app/Scope.hpp"

namespace vyra {
class MovieClip;
class MyPuppet;
namespace kit {
class bitmapClip;
} // namespace kit
} // namespace vyra

namespace vyra::game216 {

class Game216 final : public GameXXX {
public:
    static constexpr double kWidth = field::kWidth;
    static constexpr double kHeight = field::kHeight;
    static constexpr int kGameSeconds = 30;
    static constexpr int kGameDuration = kGameSeconds * 1000;
    /// Both targets; each score starts at the half and is 240 - |x|.
    static constexpr int kTarget = 480;
    static constexpr double kEnd = 240;
    /// The cones' places along the treadmill, and how near a rider comes to topple one.
    static constexpr double kConeX = 192;
    static constexpr double kConeY = 32;
    static constexpr double kConeReach = 80;
    /// The belts' pattern repeats every this many units, four slats to a period.
    static constexpr double kBeltPeriod = 128;
    static constexpr double kSlatWidth = 32;
    /// The pedalling cycle of the rider: frames 10 to 33.
    static constexpr int kFrameStart = 10;
    static constexpr int kFrameEnd = 34;
    static constexpr double kRiderScale = 1.5;
    /// The rider touches its lane this far below its origin, in its own units.
    static constexpr double kRiderFoot = 64;
    static constexpr double kLaneY = 32;
    /// Each side's crank wheel stands at this height, near its player's edge.
    static constexpr double kWheelY[2] = {0.9 * kHeight, 0.1 * kHeight};
    /// The computer circles its finger this far from wheel 2's centre; by level, the share of
    /// its turn that its finger makes each frame.
    static constexpr double kIARadius = 75;
    static constexpr SteeringLevels kIALevels{.follow = {0.15, 0.15, 0.25, 0.5}};
    /// How far the computer turns its aim each frame for each unit its rider stands off centre.
    static constexpr double kIATurnPerUnit = 0.5;
    /// A rider follows where the crank and the tilt put it by this share a frame.
    static constexpr double kElastic = 0.025;
    static constexpr double kMaxTilt = 45;
    /// The tilt's share that carries a rider each frame, and what each level of handicap takes off.
    static constexpr double kCarry = 0.15;
    static constexpr double kCarryHandicap = 0.05;
    /// The riders' weight: how much their offset leans the treadmill each frame.
    static constexpr double kLean = 0.001;
    /// The tilt's range grows over the game from these (degrees).
    static constexpr double kAngleMinStart = 4;
    static constexpr double kAngleMaxStart = 20;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void onEventMove(const MyTouch& touch) override;
    void onEventUp(const MyTouch& touch) override;
    void onPauseGame() override;
    void onTimeUp() override;
    void onEndGame(int winner) override;
    void onDestroy() override;
    void addHashState(StateHash& hash) const override;

public:
    // Rules -------------------------------------------------------------------------------
    /// The treadmill's tilt in degrees.
    double angle() const;
    void setAngle(double degrees);
    /// Turns the crank wheel of `side` for a finger at (x, y) with grab offset `g`.
    void updateWheel(int side, double x, double y, double g);
    /// Topples cone `i` toward `direction` ("left" or "right") when the rider at `x` is near.
    void testCone(int i, const std::string& direction, double x);
    void moveTreadmill();
    void waitForNextRotation();
    /// The rider of `side` has reached an end.
    void fall(int side);
    /// Whether cone `i` still stands.
    bool coneStanding(int i) const;
    /// Played time over the game's length.
    double progress() const;

    /// Stops the tilt schedule: the tilt tween and the waits between tilts, nothing else.
    void stopPlay();
    /// Shows the slats of both belts that lie wholly inside their lane's window.
    void showBeltSlats();
    void initGameGraf();
    void initGameGrafDone();

    // State -------------------------------------------------------------------------------
    std::shared_ptr<MovieClip> vMCTreadmill;
    std::shared_ptr<MovieClip> vRoad1;
    std::shared_ptr<MovieClip> vRoad2;
    /// The window of each lane (mcMask1, mcMask2) in the treadmill's frame.
    PerSide<Rect> vBeltWindow{};
    std::array<std::shared_ptr<kit::bitmapClip>, 4> vConeList;
    std::shared_ptr<kit::bitmapClip> vShadow;
    // Per side: side 0 rides the upper lane and turns the bottom wheel.
    PerSide<std::shared_ptr<kit::bitmapClip>> vBCWheel;
    PerSide<std::shared_ptr<kit::bitmapClip>> vBCPuppet;
    PerSide<std::shared_ptr<MyPuppet>> vPuppet;
    PerSide<double> vPosX{};
    PerSide<double> vNextPosX{};
    PerSide<double> vPlayerElastic{kElastic, kElastic};
    PerSide<int> vID{-1, -1};
    PerSide<double> vWheelAngle{};
    PerSide<int> vAngleDif{};
    PerSide<double> vCurrentFrame{};
    PerSide<bool> vHappyFace{true, true};

    double vAngleMin = kAngleMinStart;
    double vAngleMax = kAngleMaxStart;
    double vTimerWait = 1;
    double vTimerMove = 0;
    /// The computer's aim for wheel 2 and the finger that follows it (angle 0 to the right).
    Steering vIA{{kWidth / 2, kWheelY[1]}, kIARadius, 0, kIALevels};
    /// A tilt tween runs now.
    bool vTilting = false;

private:
    Vec2 wheelCentre(int side) const { return {kWidth / 2, kWheelY[size_t(side)]}; }
    double touchAngle(int side, double x, double y) const;
    void takeWheel(int side, const MyTouch& touch);
    void setFace(int side, int face);

    /// The tilt tween and the waits between tilts: only these stop at a fall or the end.
    Scope vPlayScope;
};

} // namespace vyra::game216
