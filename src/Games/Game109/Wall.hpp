#pragma once
/// One box-shaped obstacle of the puck table.

#include "Tools/MyTouch.hpp"
#include "platform/Geometry.hpp"

namespace vyra::game109 {

class Bee;

class Wall {
public:
    /// A box of the zone's width and height (whole units) centred on the anchor.
    Wall(Vec2 anchor, MyZone zone);

    /// Pushes the puck out when it overlaps the box; true when it did. For the puck's centre
    /// the box is grown by the radius with rounded corners; a centre that has got inside the
    /// box leaves through the top face above the box's middle line, through the bottom face
    /// otherwise.
    bool checkCollision(Bee& bee) const;

    struct Corners {
        double x0, y0, x1, y1;
    };

    Vec2 vPos;
    MyZone vZone;
    /// Top-left (x0, y0) and bottom-right (x1, y1).
    Corners vCorner;
};

} // namespace vyra::game109
