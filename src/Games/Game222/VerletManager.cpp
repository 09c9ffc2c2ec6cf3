/*
 * Parses boats and obstacles from text and layout children, then steps them with position-based
 * physics. A point stores no speed: it is the gap between its present and previous position, so
 * any code that shifts x or y alone also gives the point momentum. Each step first moves the
 * points, then repeatedly corrects them against sticks and obstacles. Sticks hold indexes into the
 * manager's point list, so its order must not change once sticks exist.
 */
#include "Games/Game222/VerletManager.hpp"

#include <cmath>
#include <cstdlib>
#include <sstream>

#include "platform/display/DisplayObject.hpp"

namespace vyra::game222 {

namespace {
/// A distance of zero has no direction: it counts as this much.
constexpr double kTiny = 0.000001;
constexpr double kLayoutHalf = 50;

// Empty text gives no parts; an empty field between two separators is kept, so later fields hold
// their positions, but a trailing separator adds nothing.
std::vector<std::string> split(const std::string& text, char by)
{
    std::vector<std::string> parts;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, by)) parts.push_back(part);
    return parts;
}
// Falls back to `otherwise` when the field is absent, does not start with a number or is not
// finite, so no NaN enters the physics from the text.
double number(const std::vector<std::string>& fields, size_t i, double otherwise)
{
    if (i >= fields.size()) return otherwise;
    char* end = nullptr;
    const double v = std::strtod(fields[i].c_str(), &end);
    return end == fields[i].c_str() || !std::isfinite(v) ? otherwise : v;
}
} // namespace

void VPoint::update()
{
    if (vFixed) return;
    const double px = x, py = y;
    // A point at rest at x = 10 and pushed to 12 moves on to 12 + 2 x 0.99 = 13.98, with 12 as its
    // new old position.
    x += (x - oldX) * vDamp;
    y += (y - oldY) * vDamp;
    oldX = px;
    oldY = py;
}

void VStick::constrain(std::vector<VPoint>& points) const
{
    VPoint& a = points[vPointA];
    VPoint& b = points[vPointB];
    const double dx = b.x - a.x, dy = b.y - a.y;
    double d = std::hypot(dx, dy);
    // Keeps the division below from giving 0/0, a NaN that would spread through the sticks.
    if (d == 0) d = kTiny;
    const double ux = dx / d, uy = dy / d;
    // Signed half of the error: positive pushes the ends apart, negative draws them together. With
    // a maximum of 10 and a distance of 12, c is -1 and each end moves 1 inwards; if one end is
    // pinned, the other moves the full 2.
    double c;
    if (d < vMinLength) c = (vMinLength - d) / 2;
    else if (d > vMaxLength) c = (vMaxLength - d) / 2;
    else return;
    if (a.vFixed && b.vFixed) return;
    if (a.vFixed) {
        b.x += 2 * c * ux;
        b.y += 2 * c * uy;
    } else if (b.vFixed) {
        a.x -= 2 * c * ux;
        a.y -= 2 * c * uy;
    } else {
        a.x -= c * ux;
        a.y -= c * uy;
        b.x += c * ux;
        b.y += c * uy;
    }
}

Wall Wall::fromLayout(const DisplayObject& child)
{
    return {child.x(), child.y(), kLayoutHalf * child.scaleX(), kLayoutHalf * child.scaleY()};
}

bool Wall::checkCollision(VPoint& p) const
{
    const double dx = p.x - vX, dy = p.y - vY;
    // Growing the box by the point's radius lets the disc be tested as a single point.
    const double ex = vWidth + p.vRadius, ey = vHeight + p.vRadius;
    if (!(std::abs(dx) < ex && std::abs(dy) < ey)) return false;
    if (ex - std::abs(dx) < ey - std::abs(dy)) p.x = dx < 0 ? vX - ex : vX + ex;
    else p.y = dy < 0 ? vY - ey : vY + ey;
    return true;
}

Ball Ball::fromLayout(const DisplayObject& child)
{
    const double w = kLayoutHalf * child.scaleX(), h = kLayoutHalf * child.scaleY();
    // The radius is the mean of the half sizes: scales 1 and 1.2 give 50, 60 and a radius of 55.
    return {child.x(), child.y(), w, h, (w + h) / 2};
}

bool Ball::checkCollision(VPoint& p) const
{
    const double dx = p.x - vX, dy = p.y - vY;
    const double r = vRadius + p.vRadius;
    if (dx * dx + dy * dy >= r * r) return false;
    double d = std::hypot(dx, dy);
    if (d == 0) d = kTiny;
    p.x = vX + dx / d * r;
    p.y = vY + dy / d * r;
    return true;
}

bool Ball::checkCollisionInside(Vec2 p) const
{
    const double dx = p.x - vX, dy = p.y - vY;
    return dx * dx + dy * dy < vRadius * vRadius;
}

std::vector<size_t> VerletManager::addVerletObject(const std::string& points, const std::string& sticks)
{
    std::vector<size_t> added;
    for (const std::string& entry : split(points, '_')) {
        const auto f = split(entry, ',');
        if (f.size() < 2) continue;
        added.push_back(vPoints.size());
        vPoints.emplace_back(number(f, 0, 0), number(f, 1, 0), f.size() > 2 && f[2] == "true", number(f, 3, 1),
                             number(f, 4, 8));
    }
    for (const std::string& entry : split(sticks, '_')) {
        const auto f = split(entry, ',');
        if (f.size() < 2) continue;
        const double a = number(f, 0, -1), b = number(f, 1, -1);
        // Tested before the cast, since a negative double cannot be converted to size_t.
        if (a < 0 || b < 0 || size_t(a) >= added.size() || size_t(b) >= added.size()) continue;
        const size_t ia = added[size_t(a)], ib = added[size_t(b)];
        const double slack = number(f, 2, 0);
        const double length = std::hypot(vPoints[ib].x - vPoints[ia].x, vPoints[ib].y - vPoints[ia].y);
        // Slack is a fraction of the length as placed: 40 with slack 0.1 allows 36 to 44, and no
        // slack makes the stick rigid.
        vSticks.push_back({ia, ib, length - length * slack, length + length * slack});
    }
    return added;
}

void VerletManager::update()
{
    for (VPoint& p : vPoints) p.update();
    // Correcting one stick or obstacle can upset another, so the passes repeat to settle them;
    // obstacles come last and so have the final say over the sticks.
    for (int pass = 0; pass < kPasses; ++pass) {
        for (const VStick& s : vSticks) s.constrain(vPoints);
        for (const auto& obstacle : vWallObjects)
            for (VPoint& p : vPoints) std::visit([&](const auto& o) { o.checkCollision(p); }, obstacle);
    }
}

bool VerletManager::checkPointInsideWalls(Vec2 p) const
{
    for (const auto& obstacle : vWallObjects)
        if (const Ball* island = std::get_if<Ball>(&obstacle); island && island->checkCollisionInside(p)) return true;
    return false;
}

bool pointCollision(VPoint& p, VPoint& q)
{
    const double dx = q.x - p.x, dy = q.y - p.y;
    const double r = p.vRadius + q.vRadius;
    if (dx * dx + dy * dy >= r * r) return false;
    double d = std::hypot(dx, dy);
    if (d == 0) d = kTiny;
    const double ux = dx / d, uy = dy / d;
    const double o = r - d;
    // Each disc moves by the other's share of the mass: with masses 1 and 3 and an overlap of 4, p
    // moves 3 and q moves 1.
    const double m = p.vMass + q.vMass;
    p.x -= o * (q.vMass / m) * ux;
    p.y -= o * (q.vMass / m) * uy;
    q.x += o * (p.vMass / m) * ux;
    q.y += o * (p.vMass / m) * uy;
    return true;
}

} // namespace vyra::game222
