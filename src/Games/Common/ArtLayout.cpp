/*
 * Carries a child's position, scale and turn from a layout clip to another display object through
 * a plain Placement value.
 */
#include "Games/Common/ArtLayout.hpp"

#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"

namespace vyra {

std::shared_ptr<MovieClip> layoutClip(Library& library, const std::string& name)
{
    return library.has(name) ? library.create(name) : nullptr;
}

Placement placementOf(const DisplayObject* child)
{
    Placement p;
    if (!child) return p;
    p.x = child->x();
    p.y = child->y();
    p.scaleX = child->scaleX();
    p.scaleY = child->scaleY();
    p.rotation = child->rotation();
    p.found = true;
    return p;
}

// p.found is not looked at: a placement that was not found sends the piece to the origin, unturned
// and, with withScale, at scale 1.
void placeAs(DisplayObject& piece, const Placement& p, bool withScale)
{
    piece.setPosition(p.x, p.y);
    if (withScale) {
        piece.setScaleX(p.scaleX);
        piece.setScaleY(p.scaleY);
    }
    piece.setRotation(p.rotation);
}

} // namespace vyra
