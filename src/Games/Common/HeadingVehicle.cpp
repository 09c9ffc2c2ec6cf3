/*
 * Keeps the vehicle's own position and heading apart from the picture's: updateAngle turns both,
 * but drive moves the numbers alone, so place must follow once the game has corrected them.
 */
#include "Games/Common/HeadingVehicle.hpp"

#include <cmath>

#include "Games/Common/Angles.hpp"

namespace vyra {

HeadingVehicle::HeadingVehicle(kit::mcToBitmapAS3Ptr conversion, std::string autoPlay, bool autoClean,
                               kit::puppetObjectPtr node, double rightward, double thrustShare)
    : bitmapClip(std::move(conversion), std::move(autoPlay), autoClean, std::move(node)), vRightward(rightward),
      vThrustShare(thrustShare)
{
}

void HeadingVehicle::init(double x, double y, double heading, double radius, double cruise, double damp, double width,
                          double height)
{
    vX = x;
    vY = y;
    vAngle = wrapDegrees(heading);
    vRadius = radius;
    vRealSpeed = cruise;
    vDamp = damp;
    vScreenWidth = width;
    vScreenHeight = height;
    vSpeed = vSpeedElastic = vElasticAngle = 0;
    vSpeedX = vSpeedY = 0;
    place();
}

void HeadingVehicle::updateAngle(double goal, double share)
{
    // From heading 170 to goal -170 the gap of -340 wraps to 20, so a share of 0.5 turns by 10, to
    // 180.
    vElasticAngle = wrapDegrees(goal - vAngle) * share;
    vAngle = wrapDegrees(vAngle + vElasticAngle);
    setRotation(vAngle);
}

void HeadingVehicle::drive(double thrust)
{
    vSpeedElastic = (vRealSpeed - vSpeed) * vThrustShare;
    vSpeed += vSpeedElastic;
    const double t = vSpeed * thrust;
    // With vRightward 90, heading 0 becomes -90 degrees, whose sine of -1 drives up, since y grows
    // downward.
    const double a = (vAngle - vRightward) / kDegrees;
    vSpeedX += std::cos(a) * t;
    vSpeedY += std::sin(a) * t;
    vX += vSpeedX;
    vY += vSpeedY;
    // Damping comes after the move, so it first shows in the next step's distance.
    vSpeedX *= vDamp;
    vSpeedY *= vDamp;
}

void HeadingVehicle::place()
{
    setPosition(vX, vY);
    setRotation(vAngle);
}

} // namespace vyra
