#pragma once
/// One plane of the dogfight: a vehicle driven along its heading (its flight), shown by a
/// player of the converted plane art (part by part, so that its body `mcPlane`, its fire `mcGun`
/// and its exhaust `mcSmoke` are reachable by name).
///
/// After init, updateAngle and move the plane is drawn at its own position and heading; the
/// game decides when each is called. Headings are degrees, 0 toward the screen's right and 90
/// down; the art is drawn heading right.

#include <optional>

#include "Games/Common/HeadingVehicle.hpp"
#include "platform/Geometry.hpp"

namespace vyra::game220 {

class plane : public HeadingVehicle {
public:
    /// Share of the remaining gap by which the thrust nears its cruising value at every move.
    static constexpr double kThrustGain = 0.025;
    /// Heading 0 flies toward the screen's right.
    static constexpr double kRightward = 0;
    /// The field's height: its top and bottom edges stop a plane.
    static constexpr double kFieldHeight = 960;

    plane(kit::mcToBitmapAS3Ptr conversion, std::string autoPlay, bool autoClean, kit::puppetObjectPtr node,
          int handicap);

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
    const int vHandicap;
};

} // namespace vyra::game220
