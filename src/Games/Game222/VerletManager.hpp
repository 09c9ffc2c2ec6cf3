#pragma once
/// The fleet's physics: point masses joined by rigid sticks, moved by position-based (Verlet)
/// steps, with rectangular walls and round islands as obstacles. Nothing moves a point but a
/// push (a splash, another boat, an obstacle); a pushed point drifts on, keeping 99 % of its
/// speed a step.
///
/// Points live in the manager's one list and everything else names them by index, so that
/// adding points never leaves a stick or a boat holding a stale reference.

#include <string>
#include <variant>
#include <vector>

#include "platform/Geometry.hpp"

namespace vyra {
class DisplayObject;
}

namespace vyra::game222 {

/// A point mass, a disc of `vRadius` in every collision.
struct VPoint {
    VPoint(double x, double y, bool fixed = false, double mass = 1, double radius = 8, double damp = 0.99)
        : x(x), y(y), oldX(x), oldY(y), vFixed(fixed), vMass(mass), vRadius(radius), vDamp(damp)
    {
    }
    /// One step: the velocity since the last step, damped, carries the point on.
    void update();

    double x, y;
    double oldX, oldY;
    bool vFixed;
    double vMass;
    double vRadius;
    double vDamp;
};

/// A distance between two points of the manager, kept within [min, max].
struct VStick {
    size_t vPointA;
    size_t vPointB;
    double vMinLength;
    double vMaxLength;
    void constrain(std::vector<VPoint>& points) const;
};

/// An axis-aligned box: centre and half sizes. A layout child stands for a 100 x 100 square.
struct Wall {
    static Wall fromLayout(const DisplayObject& child);
    /// Pushes the point's disc out along the smaller overlap; true when they overlapped.
    bool checkCollision(VPoint& p) const;
    double vX = 0, vY = 0, vWidth = 0, vHeight = 0;
};

/// An island: a disc that stops boats and counts as land for rocks. A layout child stands for
/// a disc 100 units across.
struct Ball {
    static Ball fromLayout(const DisplayObject& child);
    bool checkCollision(VPoint& p) const;
    /// Strictly inside the island.
    bool checkCollisionInside(Vec2 p) const;
    double vX = 0, vY = 0, vWidth = 0, vHeight = 0, vRadius = 0;
};

class VerletManager {
public:
    /// Adds the points ("x,y,pinned,mass,radius" joined by "_") and the sticks between them
    /// ("a,b,slack" joined by "_", a and b indexes into this list); returns the new points'
    /// indexes.
    std::vector<size_t> addVerletObject(const std::string& points, const std::string& sticks);
    void addWall(const Wall& wall) { vWallObjects.emplace_back(wall); }
    void addBall(const Ball& ball) { vWallObjects.emplace_back(ball); }
    /// One step: every point moves on, then ten passes of the sticks and the obstacles.
    void update();
    /// The point lies inside an island (walls never count).
    bool checkPointInsideWalls(Vec2 p) const;

    VPoint& point(size_t i) { return vPoints[i]; }
    const VPoint& point(size_t i) const { return vPoints[i]; }

    std::vector<VPoint> vPoints;
    std::vector<VStick> vSticks;
    std::vector<std::variant<Wall, Ball>> vWallObjects;

    static constexpr int kPasses = 10;
};

/// The two discs are pushed apart along the line of their centres until they just touch, the
/// lighter further; true when they overlapped. Pinning is not looked at.
bool pointCollision(VPoint& p, VPoint& q);

} // namespace vyra::game222
