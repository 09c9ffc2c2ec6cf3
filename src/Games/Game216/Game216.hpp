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

#include "Games/GameXXX.hpp"
#include "platform/app/Scope.hpp"

namespace vyra {
class MovieClip;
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
    static constexpr double kWheelY1 = 0.9 * kHeight;
    static constexpr double kWheelY2 = 0.1 * kHeight;
    /// The computer circles its finger this far from wheel 2's centre.
    static constexpr double kIARadius = 75;
    static constexpr double kElastic = 0.025;
    static constexpr double kMaxTilt = 45;

    Game216();

    // Hooks (public for the tests) ----------------------------------------------------------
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

    // Rules -------------------------------------------------------------------------------
    /// An angle in degrees brought into [-180, 180).
    static double wrap(double a);
    /// The treadmill's tilt in degrees.
    double angle() const;
    void setAngle(double degrees);
    /// Turns crank wheel `n` (1 or 2) for a finger at (x, y) with grab offset `g`.
    void updateWheel(int n, double x, double y, double g);
    /// Topples cone `i` toward `direction` ("left" or "right") when the rider at `x` is near.
    void testCone(int i, const std::string& direction, double x);
    void moveTreadmill();
    void waitForNextRotation();
    /// The rider of side 1 or 2 has reached an end.
    void fall(int n);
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
    std::array<Rect, 2> vBeltWindow{};
    std::array<std::shared_ptr<kit::bitmapClip>, 4> vConeList;
    std::shared_ptr<kit::bitmapClip> vShadow;
    std::shared_ptr<kit::bitmapClip> vBCWheel1;
    std::shared_ptr<kit::bitmapClip> vBCWheel2;
    std::shared_ptr<kit::bitmapClip> vBCPuppet1;
    std::shared_ptr<kit::bitmapClip> vBCPuppet2;
    std::shared_ptr<DisplayObject> vPuppet1;
    std::shared_ptr<DisplayObject> vPuppet2;

    double vPosX1 = 0;
    double vPosX2 = 0;
    double vNextPosX1 = 0;
    double vNextPosX2 = 0;
    double vPlayerElastic1 = kElastic;
    double vPlayerElastic2 = kElastic;
    int vID1 = -1;
    int vID2 = -1;
    double vWheelAngle1 = 0;
    double vWheelAngle2 = 0;
    int vAngleDif1 = 0;
    int vAngleDif2 = 0;
    double vCurrentFrame1 = 0;
    double vCurrentFrame2 = 0;
    bool vHappyFace1 = true;
    bool vHappyFace2 = true;
    double vAngleMin = 4;
    double vAngleMax = 20;
    double vTimerWait = 1;
    double vTimerMove = 0;
    bool vGameOver = false;
    double vDT = 1;
    /// The computer's drag and its angles around wheel 2.
    IADragPtr vCurIADrag;
    double vIAAngle = 0;
    double vRealIAAngle = 0;
    double vElasticIAAngle = 0;
    /// A tilt tween runs now.
    bool vTilting = false;

private:
    std::shared_ptr<kit::bitmapClip> wheel(int n) const { return n == 1 ? vBCWheel1 : vBCWheel2; }
    std::shared_ptr<kit::bitmapClip> rider(int n) const { return n == 1 ? vBCPuppet1 : vBCPuppet2; }
    Vec2 wheelCentre(int n) const { return {kWidth / 2, n == 1 ? kWheelY1 : kWheelY2}; }
    double touchAngle(int n, double x, double y) const;
    void takeWheel(int n, const MyTouch& touch);
    void setFace(int n, int face);
    void startIADrag();

    /// The tilt tween and the waits between tilts: only these stop at a fall or the end.
    Scope vPlayScope;
};

} // namespace vyra::game216
