#pragma once
/// One side's launcher: the topping waiting at its launch spot, the drag that aims it with its
/// arrow, the flick, the wait for the next topping, and the side's puppet.

#include <memory>

#include "Games/Common/FlickArrow.hpp"
#include "Tools/MyTouch.hpp"
#include "platform/Geometry.hpp"

namespace vyra {
class MyPuppet;
}

namespace vyra::game128 {

class Game128;
class Item;

class Player {
public:
    enum Mode { None = 0, Waiting = 1, Aiming = 2, Launched = 3, Rolling = 4, Reloading = 5 };

    /// A drag starts within this many units of the waiting topping, across and along.
    static constexpr double kGrab = 150;
    static constexpr double kArrowMax = 300;
    static constexpr double kArrowStep = 200;
    /// The launch push per unit of drag.
    static constexpr double kLaunchFactor = 1.2;
    /// Below this speed a launched topping rests and counts.
    static constexpr double kRestSpeed = 50;
    static constexpr double kReloadSeconds = 0.75;
    static constexpr double kSlideInSeconds = 0.3;
    static constexpr double kSlideInFrom = 100;
    static constexpr double kPuppetScale = 0.5;
    static constexpr Vec2 kPuppetAt{0.2 * 610, 0.95 * 960};

    Player(Game128& game, int side);

    void onFrame(double dt);
    void startArrow(const MyTouch& touch);
    void moveArrow(const MyTouch& touch);
    void releaseArrow(const MyTouch& touch);
    /// A drag held when the game pauses is dropped, with no flick: the topping waits again.
    void cancelDrag();
    /// A new topping at the launch spot.
    void prepareItem();

    int vSide = 0;
    int vMode = None;
    std::shared_ptr<Item> vItem;
    std::shared_ptr<MyPuppet> vPuppet;
    FlickArrow vArrow;
    int vDragTouchId = -1;
    Vec2 vDragStart;
    double vArrowMax = kArrowMax;
    /// Flicks released, for the tests and the hash.
    int vFlicks = 0;

private:
    Game128& vGameRef;
};

} // namespace vyra::game128
