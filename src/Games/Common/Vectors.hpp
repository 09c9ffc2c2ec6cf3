#pragma once
/// Vector helpers that every game uses for pushes, flicks and aims.

#include <cmath>

#include "platform/Geometry.hpp"

namespace vyra {

/// The vector brought to `length` along its own direction. A vector of zero length (two
/// points that coincide, a drag that has not moved) has no direction: it gives the zero vector,
/// never a vector of undefined numbers; so does a vector that is not finite.
inline Vec2 scaledTo(Vec2 v, double length)
{
    const double l = std::hypot(v.x, v.y);
    if (!(l > 0) || !std::isfinite(l)) return {};
    return {v.x / l * length, v.y / l * length};
}

} // namespace vyra
