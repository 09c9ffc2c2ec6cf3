#pragma once
/// Angles as the games use them: display rotations in degrees, trigonometry in radians.

#include <cmath>

#include "platform/Geometry.hpp"

namespace vyra {

/// Degrees in one radian: `radians * kDegrees` is in degrees, `degrees / kDegrees` in radians.
inline constexpr double kDegrees = 180 / kPi;

/// The same angle in degrees within (-180, 180], the range of a display rotation; any finite
/// angle, however many turns it holds.
inline double wrapDegrees(double degrees)
{
    double a = std::fmod(degrees, 360.0);
    if (a > 180) a -= 360;
    else if (a <= -180) a += 360;
    return a;
}

} // namespace vyra
