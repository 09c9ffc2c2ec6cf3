#pragma once
/// The aiming arrow of a flick: a shaft drawn from its origin toward +x, stretched to the
/// arrow's length, and a head pointing toward +x from its origin, placed at the shaft's end.
/// Both turn to the drag's direction; the arrow never grows past its longest length.

#include <memory>

#include "platform/Geometry.hpp"

namespace vyra {

class DisplayObject;

struct FlickArrowStyle {
    /// The arrow's longest length, in units from its start to the head's origin.
    double maxLength = 300;
    /// The shaft runs this much further, under the head.
    double shaftExtra = 10;
    /// The width of the shaft as drawn (at scale 1).
    double shaftArtWidth = 100;
};

class FlickArrow {
public:
    FlickArrow() = default;
    FlickArrow(std::shared_ptr<DisplayObject> shaft, std::shared_ptr<DisplayObject> head, FlickArrowStyle style = {});

    /// Shows the arrow from `from` along `drag` (the finger minus the start), as long as the drag
    /// but at most the style's longest length. A drag of zero length points along +x.
    void show(Vec2 from, Vec2 drag);
    void hide();
    /// The length last shown (0 while hidden).
    double length() const { return vLength; }

    std::shared_ptr<DisplayObject> vShaft;
    std::shared_ptr<DisplayObject> vHead;
    FlickArrowStyle vStyle;

private:
    double vLength = 0;
};

} // namespace vyra
