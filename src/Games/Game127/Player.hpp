#pragma once
/// One side's mother duck, with the side's puppet riding in it, and the rocks it bumps into.
///
/// The duck moves by pushes (Common/Body): waves, the other duck, the pond's banks and the rocks
/// push it, and it glides on, slowed by the water. It keeps its recent track so that the
/// ducklings it has collected can swim in a line behind it.

#include <cstddef>
#include <deque>
#include <memory>

#include "Games/Common/Body.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game127 {

class Game127;

class Player : public Body {
public:
    static constexpr double kRadius = 45;
    /// Ten times the radius.
    static constexpr double kMass = 450;
    static constexpr double kForce = 190;
    static constexpr double kSpeedMax = 850;
    static constexpr double kDamp = 0.15;
    /// Damping added for each level of the other side's handicap.
    static constexpr double kDampPerHandicap = 0.3;
    static constexpr double kStopSpeed = 10;
    static constexpr size_t kPathMax = 200;
    /// A new track point lies farther than this from the last one.
    static constexpr double kPathStep = 0.5;
    /// How far behind their mother the ducklings swim: the first, then one more step each.
    static constexpr double kTrailFirst = 120;
    static constexpr double kTrailStep = 75;
    static constexpr double kPuppetScale = 0.3;
    /// The seat's own scale: a rider at 0.3 would hide the whole duck.
    static constexpr double kSeatScale = 0.75;

    struct PathPoint {
        Vec2 pos;
        /// Distance to the point before it; 0 for the oldest.
        double dist = 0;
    };

    /// The damping k of a duck whose opponent has `otherHandicap`.
    static double dampFor(int otherHandicap) { return kDamp + kDampPerHandicap * otherHandicap; }

    Player(Game127& game, int side);

    /// Places the duck and records the point.
    void setPos(double x, double y);
    /// The point of the track where follower `index` belongs.
    Vec2 getFollowPos(int index) const;
    /// Turns the picture a fifth of the way toward the angle (degrees).
    void setRotation(double degrees);
    /// Plays the hit animation unless it is playing.
    void onHit();
    /// One motion step.
    void update(double dt);

    Game127& vGameRef;
    int vSide = 0;
    std::shared_ptr<MyPuppet> vPuppet;
    std::shared_ptr<kit::bitmapClip> vGraf;
    /// Ducklings collected so far, and the trail index of the next.
    int vFollower = 0;
    std::deque<PathPoint> vPath;
    bool vCanHit = true;
};

/// The collision circle of one rock.
class Wall {
public:
    static constexpr double kRadius = 37.5;

    Wall(Vec2 centre, double radius = kRadius) : vPos(centre), vRadius(radius) {}
    /// Pushes the duck out of the rock; a deep bump plays its hit.
    void checkCollision(Player& duck) const;

    Vec2 vPos;
    double vRadius = kRadius;
};

} // namespace vyra::game127
