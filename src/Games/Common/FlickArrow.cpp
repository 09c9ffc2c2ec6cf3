/*
 * Lays the shaft and the head along a drag from one capped length, so that they stay joined
 * however far the finger goes; either picture may be missing.
 */
#include "Games/Common/FlickArrow.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Games/Common/Vectors.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

FlickArrow::FlickArrow(std::shared_ptr<DisplayObject> shaft, std::shared_ptr<DisplayObject> head,
                       FlickArrowStyle style)
    : vShaft(std::move(shaft)), vHead(std::move(head)), vStyle(style)
{
    hide();
}

void FlickArrow::show(Vec2 from, Vec2 drag)
{
    vLength = std::min(drag.length(), vStyle.maxLength);
    const double degrees = std::atan2(drag.y, drag.x) * 180 / std::numbers::pi;
    if (vShaft) {
        // With the default style a drag of 400 is cut to 300, so the scale is (300 + 10) / 100 =
        // 3.1 and the shaft ends 10 past the head's origin.
        vShaft->setScaleX((vLength + vStyle.shaftExtra) / vStyle.shaftArtWidth);
        vShaft->setPosition(from.x, from.y);
        vShaft->setRotation(degrees);
        vShaft->setVisible(true);
    }
    if (vHead) {
        const Vec2 tip = from + scaledTo(drag, vLength);
        vHead->setPosition(tip.x, tip.y);
        vHead->setRotation(degrees);
        vHead->setVisible(true);
    }
}

void FlickArrow::hide()
{
    vLength = 0;
    if (vShaft) vShaft->setVisible(false);
    if (vHead) vHead->setVisible(false);
}

} // namespace vyra
