/*
 * Keeps a boat's picture on its four physics points. The collision methods work on the points
 * alone, so the picture follows only at the next update.
 */
#include "Games/Game222/Boat.hpp"

#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Game222/VerletManager.hpp"

namespace vyra::game222 {

std::shared_ptr<Boat> Boat::create(kit::mcToBitmapAS3Ptr picture, int type, std::array<size_t, 4> points)
{
    return kit::bitmapClip::make<Boat>(std::move(picture), type, points);
}

Boat::Boat(kit::mcToBitmapAS3Ptr picture, int type, std::array<size_t, 4> points)
    : bitmapClip(std::move(picture), "stop", false), vVPointList(points), vType(type)
{
}

void Boat::update(const VerletManager& physics)
{
    const VPoint& a = physics.point(vVPointList[0]);
    const VPoint& b = physics.point(vVPointList[2]);
    setPosition((a.x + b.x) / 2, (a.y + b.y) / 2);
    // Taking off 90 fits the downward axis: a stern straight below the bow gives an angle of 90
    // and a rotation of 0.
    setRotation(wrapDegrees(std::atan2(b.y - a.y, b.x - a.x) * kDegrees - 90));
}

bool Boat::checkCollision(const Boat& other, VerletManager& physics) const
{
    // The call stands left of the ||, so each pair is still resolved after an earlier one has
    // overlapped.
    bool any = false;
    for (size_t mine : vVPointList)
        for (size_t theirs : other.vVPointList) any = pointCollision(physics.point(mine), physics.point(theirs)) || any;
    return any;
}

bool Boat::checkPointCollision(VPoint& splash, VerletManager& physics) const
{
    bool any = false;
    for (size_t mine : vVPointList) any = pointCollision(physics.point(mine), splash) || any;
    return any;
}

} // namespace vyra::game222
