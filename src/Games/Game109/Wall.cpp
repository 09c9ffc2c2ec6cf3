#include "Games/Game109/Wall.hpp"

#include "Games/Common/Vectors.hpp"
#include "Games/Game109/Bee.hpp"

namespace vyra::game109 {

Wall::Wall(Vec2 anchor, MyZone zone)
    : vPos(anchor), vZone(zone),
      vCorner{anchor.x - zone.vWidth / 2, anchor.y - zone.vHeight / 2, anchor.x + zone.vWidth / 2,
              anchor.y + zone.vHeight / 2}
{
}

namespace {
/// A push out of a corner: as deep as the centre is inside the radius, away from the corner.
bool corner(Bee& bee, Vec2 c, double r)
{
    const Vec2 d = bee.vPos - c;
    const double distance = d.length();
    if (distance >= r) return false;
    bee.addForce(scaledTo(d, r - distance));
    return true;
}
} // namespace

bool Wall::checkCollision(Bee& bee) const
{
    const double r = bee.vRadius;
    const double x = bee.vPos.x;
    const double y = bee.vPos.y;
    const auto [x0, y0, x1, y1] = vCorner;

    if (x > x1 + r) return false;
    if (x > x1 || x <= x0) {
        // Beside the right face (x1 < x <= x1 + r) or the left face (x0 - r < x <= x0).
        const bool right = x > x1;
        if (!right && x <= x0 - r) return false;
        const double face = right ? x1 : x0;
        if (y < y0 - r) return false;
        if (y < y0) return corner(bee, {face, y0}, r);
        if (y < y1) {
            bee.addForce({right ? r - (x - x1) : -(r - (x0 - x)), 0});
            return true;
        }
        if (y < y1 + r) return corner(bee, {face, y1}, r);
        return false;
    }
    // Over the box's width.
    if (y < y0 - r) return false;
    if (y < (y0 + y1) / 2) {
        bee.addForce({0, -(r - (y0 - y))});
        return true;
    }
    if (y < y1 + r) {
        bee.addForce({0, r - (y - y1)});
        return true;
    }
    return false;
}

} // namespace vyra::game109
