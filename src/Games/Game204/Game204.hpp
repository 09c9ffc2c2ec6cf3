#pragma once
/// Paint-roller cars. Two cars roll without pause over a floor that wraps at all four edges,
/// each painting what it rolls over in its side's colour, over any paint already there. Each
/// player steers with a wheel in his half: the top of the wheel points where the car goes.
/// Pins knock the cars back. After 25 seconds the colour that covers more floor wins.
///
/// The score in play is sampled, one row in two and one column in two, one row a frame; the
/// exact count of every cell runs once, when the time is up.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Common/Steering.hpp"
#include "Games/GameXXX.hpp"
#include "platform/Geometry.hpp"

namespace vyra {
class Bitmap;
class BitmapData;
class MovieClip;
class MyPuppet;
namespace kit {
class bitmapClip;
class particles;
} // namespace kit
} // namespace vyra

namespace vyra::game204 {

/// Whom a painted cell counts for: 0, 1, or -1 for nobody (also for bare floor).
int cellOwner(uint32_t argb);

class Game204 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 25;
    static constexpr int kPixelSize = 4;
    static constexpr int kCols = 152;
    static constexpr int kRows = 240;
    static constexpr int kNBPixels = 36600;
    static constexpr int kTarget = kNBPixels / 2;
    static constexpr int kRowStep = 2;
    static constexpr double kSpeed = 4;
    static constexpr double kCarRadius = 95;
    static constexpr double kPlotRadius = 30;
    static constexpr double kReach = kCarRadius / 2 + kPlotRadius;
    static constexpr double kShadowDist = 12;
    static constexpr double kKnock = 10;
    static constexpr double kPushDecay = 0.9;
    static constexpr Vec2 kCarStart[2] = {{305, 896}, {305, 64}};
    static constexpr Vec2 kWheelStart[2] = {{457.5, 816}, {152.5, 144}};
    /// The brush picture's point that lies on the car.
    static constexpr Vec2 kBrushPivot = {8, 4};
    static constexpr double kPuppetScale = 0.3;
    /// A car turns this share of the way to its wheel's heading each frame.
    static constexpr double kTurnShare = 0.1;
    /// The paint drops fly off the roller at this speed, with this spread.
    static constexpr double kDropSpeed = 4;
    static constexpr double kDropSpread = 2;
    /// The probes: how far ahead (in cells) and how many degrees a probe turns the aim.
    static constexpr double kProbeNear = 20;
    static constexpr double kProbeFar = 40;
    static constexpr double kProbeTurn = 15;
    /// A target holds for this many frames and up to this many more.
    static constexpr int kTargetFrames = 60;
    static constexpr int kTargetFramesMore = 30;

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
    void addHashState(StateHash& hash) const override;

public:
    // Steps -------------------------------------------------------------------------------
    /// Moves car 1 or 2 one frame, decaying every push first.
    void moveCar(int side);
    void checkCollisions();
    void updateAngles();
    void paintGround();
    void checkPixelsScore();
    /// Exact cell counts of side 0 and side 1.
    std::array<int, 2> scanPainting() const;
    /// One probe pair of the computer; false when it finds nothing to steer by.
    bool checkPixels(double distance, double step);
    /// Probe class at a cell: 3 pin near, 2 opponent's paint, 1 own paint, 0 free floor.
    int probeClass(double col, double row) const;
    /// A field point shows side 0's paint (and not side 1's).
    bool checkPixel(Vec2 p) const;
    /// The computer picks a corner region showing side 0's paint, or car 1.
    void chooseTarget();
    /// Pins of layout frame `frame` (1-based) of the layout clip, in field units.
    static std::vector<Vec2> layoutPins(int frame);
    static int layoutCount();

    Vec2 car(int side) const { return vCar[side]; }
    double carAngle(int side) const { return vCarAngle[side]; }
    double wheelAngle(int side) const { return vWheels.angle(side); }
    Vec2 wheelPos(int side) const { return vWheels.centre(side); }
    int wheelID(int side) const { return vWheels.holder(side); }
    const std::shared_ptr<BitmapData>& painting() const { return vBDPainting; }
    const std::string& brushName(int side) const { return vBrushName[side]; }

    // State -------------------------------------------------------------------------------
    SteeringWheels vWheels;
    PerSide<Vec2> vCar{};
    PerSide<double> vCarAngle{0, 180};
    PerSide<double> vSpeed{kSpeed, kSpeed};
    /// What knocks give a car on top of its own roll, fading every frame.
    PerSide<Vec2> vPush{};
    bool vSidePass = false;
    std::shared_ptr<BitmapData> vBDPainting;
    std::shared_ptr<Bitmap> vPainting;
    PerSide<std::shared_ptr<BitmapData>> vBDBrush;
    PerSide<std::string> vBrushName;
    int vPixelsIndex = 0;
    /// The cells of each side counted so far in this pass of the sampling.
    PerSide<int> vNBPixels{};
    bool vMiddleGame = false;
    PerSide<std::shared_ptr<MyPuppet>> vPuppet;
    PerSide<std::shared_ptr<kit::particles>> vParticles;
    PerSide<std::shared_ptr<kit::bitmapClip>> vBCCar, vBCShadow;
    std::vector<std::shared_ptr<kit::bitmapClip>> vBCPlots;
    std::vector<Vec2> vPlots;
    int vLevel = 0;
    std::shared_ptr<MovieClip> vFG;
    /// Knocks against the other car and against pins, for the tests and the hash.
    int vKnocks = 0;

    // The computer: its aim for car 2's heading and the finger on wheel 2 that follows it.
    Steering vIA = Steering::carWheel();
    int vMoveFrames = 0;

private:
    void prepareGame() override;
    void knockWheel(int side);
    void burst(Vec2 at, double speed);
    void placeCars();
    std::shared_ptr<BitmapData> makeBrush(const std::string& clip) const;
};

} // namespace vyra::game204
