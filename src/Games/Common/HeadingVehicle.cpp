#include "Games/Common/HeadingVehicle.hpp"

#include <cmath>

#include "Games/Common/Angles.hpp"

namespace vyra {

void HeadingVehicle::start(double x, double y, double heading, double cruise, double damp)
{
    vX = x;
    vY = y;
    vAngle = wrapDegrees(heading);
    vRealSpeed = cruise;
    vDamp = damp;
    vSpeed = vSpeedElastic = vElasticAngle = 0;
    vSpeedX = vSpeedY = 0;
}

void HeadingVehicle::turnToward(double goal, double share)
{
    vElasticAngle = wrapDegrees(goal - vAngle) * share;
    vAngle = wrapDegrees(vAngle + vElasticAngle);
}

void HeadingVehicle::drive(double thrust)
{
    vSpeedElastic = (vRealSpeed - vSpeed) * vThrustShare;
    vSpeed += vSpeedElastic;
    const double t = vSpeed * thrust;
    const double a = (vAngle - vRightward) / kDegrees;
    vSpeedX += std::cos(a) * t;
    vSpeedY += std::sin(a) * t;
    vX += vSpeedX;
    vY += vSpeedY;
    vSpeedX *= vDamp;
    vSpeedY *= vDamp;
}

} // namespace vyra
