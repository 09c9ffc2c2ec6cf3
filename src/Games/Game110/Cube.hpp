#pragma once
/// The cube on the arena: free (side -1) until a robot takes it, then shrinking into that robot.

#include <memory>

#include "platform/Geometry.hpp"

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game110 {

class Game110;

class Cube {
public:
    Cube(Game110& game, double x, double y);

    Game110& vGameRef;
    Vec2 vPos;
    std::shared_ptr<kit::bitmapClip> vGraf;
    int vSide = -1;
};

} // namespace vyra::game110
