#pragma once
/// One plane of the dogfight: a player of the converted plane art (part by part, so that its
/// body `mcPlane`, its fire `mcGun` and its exhaust `mcSmoke` are reachable by name) that also
/// carries the plane's flight: position, velocity, heading and thrust.
///
/// After init, updateAngle and move the plane is drawn at its own position and heading; the
/// game decides when each is called. Headings are degrees, 0 toward the screen's right and 90
/// down; the art is drawn heading right.

#include <optional>

#include "bitmapkit/bitmapClip.hpp"
#include "platform/Geometry.hpp"

namespace vyra::game220 {

class plane : public kit::bitmapClip {
public:
    /// Share of the remaining gap by which the thrust nears its cruising value at every move.
    static constexpr double kThrustGain = 0.025;
    /// The field's height: its top and bottom edges stop a plane.
    static constexpr double kFieldHeight = 960;

    plane(kit::mcToBitmapAS3Ptr conversion, std::string autoPlay, bool autoClean, kit::puppetObjectPtr node,
          int handicap);

    /// At rest at (x, y) with the heading; the thrust builds up again from 0.
    void init(double x, double y, double angle, double radius, double cruise, double damp, double width,
              double height);
    /// Turns the heading toward `angle` by `factor` of the way (the shorter way round).
    void updateAngle(double angle, double factor);
    /// One frame of flight: the thrust times `factor` pushes along the heading, the velocity
    /// moves and is damped, the sides wrap and (with `ground`) the top and bottom stop.
    void move(double factor, bool ground = true);
    /// Pushes this plane and `other` apart when they touch (by their shown sizes); the side
    /// with a handicap is pushed less. Returns the midpoint of the two, or none.
    std::optional<Vec2> checkCollision(plane& other, int otherHandicap = 0);

    Vec2 position() const { return {vX, vY}; }
    void addVelocity(Vec2 v)
    {
        vSpeedX += v.x;
        vSpeedY += v.y;
    }
    /// Shows the plane at its flight position and heading.
    void place();

    double vX = 0;
    double vY = 0;
    double vAngle = 0;
    double vRadius = 0;
    double vSpeed = 0;
    double vRealSpeed = 0;
    double vSpeedX = 0;
    double vSpeedY = 0;
    double vDamp = 1;
    double vScreenWidth = 0;
    double vScreenHeight = 0;
    const int vHandicap;
    double vElasticAngle = 0;
    double vSpeedElastic = 0;
};

} // namespace vyra::game220
