/*
 * Moves discs by gathering pushes in vForce and spending them in step. The two collision helpers
 * only add pushes, so an overlap they find changes no position until the next step.
 */
#include "Games/Common/Body.hpp"

#include <cmath>

#include "Games/Common/Vectors.hpp"

namespace vyra {

void Body::addForce(Vec2 push, double factor) { vForce = vForce + push * (factor * vTuning.forceInput); }

// With mass 2, a gathered push of 100 adds 50 to the speed, whatever dt is. The stop speed is
// tested after the damping, and a held body keeps the speed it gathers, so it moves off with it
// once released.
Vec2 Body::step(double dt)
{
    vSpeed = vSpeed + vForce * (1 / vTuning.mass);
    if (vTuning.speedMax > 0 && vSpeed.length() > vTuning.speedMax) vSpeed = scaledTo(vSpeed, vTuning.speedMax);
    vSpeed = vSpeed * (1 - vTuning.damp * dt);
    if (vSpeed.length() < vTuning.stopSpeed) vSpeed = {};
    vForce = {};
    if (vStopped) return {};
    const Vec2 moved = vSpeed * dt;
    vPos = vPos + moved;
    return moved;
}

void Body::resetSpeed()
{
    vSpeed = {};
    vForce = {};
}

bool pushApart(Body& a, double radiusA, Body& b, double radiusB)
{
    const Vec2 d = a.vPos - b.vPos;
    const double distance = d.length();
    const double overlap = radiusA + radiusB - distance;
    if (overlap <= 0) return false;
    const Vec2 push = scaledTo(d, overlap);
    a.addForce(push);
    b.addForce(push * -1);
    return true;
}

// In a box 100 wide, a disc of radius 20 at x = 90 gets a push of -10.
bool pushInside(Body& body, double radius, Vec2 size)
{
    const Vec2 p = body.vPos;
    const Vec2 pushes[] = {
        {p.x - radius < 0 ? radius - p.x : 0, 0},
        {p.x > size.x - radius ? size.x - radius - p.x : 0, 0},
        {0, p.y - radius < 0 ? radius - p.y : 0},
        {0, p.y > size.y - radius ? size.y - radius - p.y : 0},
    };
    bool pushed = false;
    for (const Vec2& push : pushes)
        if (push.x != 0 || push.y != 0) {
            body.addForce(push);
            pushed = true;
        }
    return pushed;
}

} // namespace vyra
