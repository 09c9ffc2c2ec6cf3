#pragma once
/// One topping: it slides where a flick or a bump sends it, slowed by friction, turns with the
/// pizza while its centre lies on it, and falls away once it is subject to the rim and its
/// centre lies off the pizza.

#include <memory>

#include "Games/Common/Body.hpp"
#include "platform/Geometry.hpp"

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game128 {

class Game128;

class Item : public Body, public std::enable_shared_from_this<Item> {
public:
    static constexpr double kRadius = 45;
    static constexpr double kMass = 45;
    static constexpr double kSpeedMax = 1850;
    static constexpr double kForceInput = 190;
    /// Friction, and its growth per level of its side's handicap.
    static constexpr double kDamp = 1.85;
    static constexpr double kDampStep = 0.5;
    static constexpr double kShrinkSeconds = 0.3;
    static constexpr double kRemoveSeconds = 0.4;

    /// A topping of `side`, standing at that side's launch spot, not yet in play.
    Item(Game128& game, int side);

    /// The launch spot of a side.
    static Vec2 launchSpot(int side);

    void setPos(double x, double y);
    /// One motion step: pushes, cap, friction, move, the turn with the pizza, the rim.
    void update(double dt);
    /// Counts for its side: subject to the rim and not falling.
    bool isInPizza() const { return canFall && !isFalling; }
    /// Its centre lies on the pizza.
    bool onPizza() const;

    int vSide = 0;
    double vRadius = kRadius;
    bool canFall = false;
    bool isFalling = false;
    /// Its last polar angle about the pizza's centre, in degrees.
    double vAngle = 0;
    std::shared_ptr<kit::bitmapClip> vGraf;

private:
    void fall();

    Game128& vGameRef;
};

} // namespace vyra::game128
