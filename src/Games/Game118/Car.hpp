#pragma once
/// One slot car and its pilot. The car runs along the track's points; held, its button
/// speeds it up, released it brakes. Turning too hard for its speed throws the pilot off: he
/// flies ahead, runs back to the car on foot and only then can drive on.

#include <memory>

#include "platform/Geometry.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game118 {

class Game118;

class Car {
public:
    static constexpr double kSpeedMin = 100;
    static constexpr double kSpeedMax = 1200;
    static constexpr double kSpeedAdd = 400;
    static constexpr double kSpeedSlow = 1600;
    /// Braking while the pilot is off, times kSpeedSlow.
    static constexpr double kSlowOff = 3.5;
    static constexpr double kLimitFall = 85;
    static constexpr double kSpaceCar = 20;
    static constexpr double kRunSpeed = 150;
    static constexpr double kFlightSeconds = 0.4;

    Car(Game118& game, int side);

    void onFrame(double dt);
    void setDeltaLine(double factor) { vDeltaLinePercent = factor; }
    void onMDown();
    void onMUp();
    /// The pilot is in the car: it can be driven.
    void carJoined();
    /// The bend limit of this car's side, widened by its handicap.
    double limitFall() const;

    int vSide;
    int vSpot = 0;
    double vSpotDist = 0;
    double vSpeed = 0;
    bool vRunning = false;
    bool vAccel = false;
    bool vTapBefore = false;
    double vDeltaRot = 0;
    double vDistDoneTotal = 0;
    double vDeltaLinePercent;
    double vLastSmoke = 0;
    bool vPilotOut = false;
    int vRoadExits = 0;
    std::shared_ptr<Sprite> vGraf;
    std::shared_ptr<kit::bitmapClip> vCar;
    std::shared_ptr<kit::bitmapClip> vPilot;

private:
    void startDriving();
    /// Places the container on the track; returns the heading of the segment.
    void doMove(double s);
    void leaveRoad(Vec2 from);
    void joinCar();

    Game118& vGameRef;
};

} // namespace vyra::game118
