#pragma once
/// Car football. Each player steers a car with a wheel in his half and pushes the ball with
/// it: side 0 scores when the ball passes the top goal line, side 1 when it passes the bottom
/// one. Each goal mouth starts closed by two walls that slide apart over 40 seconds (less when
/// the attacking side holds a handicap); once open, that goal line moves toward the middle
/// over 20 seconds. The first goal wins, and ends the game in the frame after it; no goal in
/// 60 seconds is a draw.

#include <array>
#include <memory>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Common/Steering.hpp"
#include "Games/Game207/Cars.hpp"
#include "Games/GameXXX.hpp"
#include "platform/Geometry.hpp"

namespace vyra {
class MyPuppet;
namespace kit {
class bitmapClip;
class particles;
} // namespace kit
} // namespace vyra

namespace vyra::game207 {

class Game207 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 60;
    static constexpr double kPlotRadius = 45;
    static constexpr double kWallWidth = 305;
    static constexpr double kWallHeight = 64;
    static constexpr double kShadowDist = 12;
    static constexpr double kCarRadius = 65;
    static constexpr double kCarSpeed = 0.5;
    static constexpr double kCarDamp = 0.9;
    static constexpr double kTurnShare = 0.1;
    static constexpr double kPuppetScale = 0.3;
    static constexpr Vec2 kCarStart[2] = {{305, 832}, {305, 128}};
    static constexpr double kCarAngle[2] = {0, 180};
    static constexpr Vec2 kWheelStart[2] = {{457.5, 768}, {152.5, 192}};
    /// The goal lines at the start: the top one side 0 scores past, the bottom one side 1.
    static constexpr double kLineStart[2] = {64, 896};
    /// How far a goal line moves toward the middle once its walls are open.
    static constexpr double kLineTravel = 415;
    /// Milliseconds the walls of a goal take to open, less this per handicap level of the
    /// side that attacks it; then the line's travel.
    static constexpr int kOpenMs = 40000;
    static constexpr int kOpenMsPerHandicap = 10000;
    static constexpr int kTravelMs = 20000;
    /// The light of a goal line: its width scale once the walls are open.
    static constexpr double kLightScale = 5;
    /// How far to the side of its layout point the ball may start.
    static constexpr double kBallStray = 122;
    /// The texture rolls inside the ball at this scale, repeating every period.
    static constexpr double kTextureScale = 1.5;
    static constexpr Vec2 kTexturePeriod = {31.9, 55.3};
    /// A ball hit adds this to the overlap push.
    static constexpr double kKick = 4;
    static constexpr double kSpinShare = 0.1;
    /// Frames between two impact sounds.
    static constexpr int kChocWait = 10;
    // The computer: it holds wheel 2 where the car games' hand does.
    static constexpr Vec2 kIAWheel = Steering::kCarWheel;
    /// Level 1 aims at the ball up to this far off on each axis.
    static constexpr double kIAJitter = 5;
    /// A plan holds this many frames and up to as many more (level 3: one frame).
    static constexpr double kIAPlanFrames = 30;
    /// The edges the computer's targets keep from: the top line plus a car, a car from the sides.
    static constexpr double kIATopMost = 64 + kCarRadius;
    static constexpr double kIASideMost = kCarRadius;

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
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Steps ---------------------------------------------------------------------------------
    void checkCollisions();
    void updatePlots();
    /// Slides the walls apart and moves the goal lines by the time played.
    void updateWalls();
    /// The sign of the turn from (x1, y1) through (x2, y2) to (x3, y3): 1, -1 or 0.
    static int triangleDirection(double x1, double y1, double x2, double y2, double x3, double y3);
    /// Keeps a ball out of a rectangle: against a face, or pushed off a corner.
    static void checkRectangle(plot& ball, Rect r);
    static void checkCorner(plot& ball, Vec2 corner, double bounce = 0);
    /// The computer's next target for car 2 by its level, the first ball's position and its
    /// car's; sets how many frames the plan holds.
    Vec2 planTarget();
    /// The balls' start points: the children of the layout's first frame.
    static std::vector<Vec2> layoutBalls();

    /// y of the line side 0 scores past (side 0) and of the one side 1 scores past (side 1).
    double goalLine(int side) const;
    Rect wallRect(size_t i) const;
    davuruv_car& car(int side) const { return *vBCCar[side]; }
    const Steering& computer() const { return vIA; }

    // State ---------------------------------------------------------------------------------
    SteeringWheels vWheels;
    PerSide<std::shared_ptr<davuruv_car>> vBCCar;
    std::vector<std::shared_ptr<kit::bitmapClip>> vBCPlots;
    std::vector<plot> vPlotList;
    /// Wall holders 0 and 1 close the top goal, 2 and 3 the bottom one.
    std::array<std::shared_ptr<Sprite>, 4> vBCWallList;
    /// The top goal line (light 1) and the bottom one (light 2).
    PerSide<std::shared_ptr<kit::bitmapClip>> vBCLight;
    PerSide<std::shared_ptr<kit::bitmapClip>> vBCShadow;
    std::shared_ptr<kit::bitmapClip> vBCBallShadow;
    std::shared_ptr<kit::bitmapClip> vBG;
    PerSide<std::shared_ptr<kit::particles>> vSmoke;
    PerSide<std::shared_ptr<MyPuppet>> vPuppet;
    /// The car that last touched a ball: 0 none yet, 1 car 1, 2 car 2.
    int vLastTouch = 0;
    int vSFXChocWait = 0;
    int vTestDirection = 1;
    /// The side that scored, once a goal is in; -1 before.
    int vGoal = -1;
    bool vHalloween = false;

    // The computer: its aim for car 2's heading and the finger on wheel 2 that follows it.
    Steering vIA = Steering::carWheel();
    double vMoveFrames = 0;

private:
    void prepareGame() override;
    void placeShadows();
    void testGoal();
    void spark(const std::string& art, Vec2 at);
};

} // namespace vyra::game207
