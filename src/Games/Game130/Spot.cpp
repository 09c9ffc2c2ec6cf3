/*
 * Puts a cup's picture on the tray at the place Game130::getPos gives for its side and slot.
 * Changing vNum later moves nothing until a caller takes the picture to slotPos.
 */
#include "Games/Game130/Spot.hpp"

#include "Games/Game130/Game130.hpp"
#include "bitmapkit/bitmapClip.hpp"

namespace vyra::game130 {

Spot::Spot(Game130& game, int side, int slot) : vMain(game), vSide(side), vNum(slot)
{
    vGraf = kit::bitmapClip::create(game.image(side == 0 ? "spot0" : "spot1"));
    const Vec2 at = slotPos();
    vGraf->setPosition(at.x, at.y);
    if (side == 1) vGraf->setRotation(180);
    if (game.vPlateau) game.vPlateau->addChild(vGraf);
}

Vec2 Spot::slotPos() const { return Game130::getPos(vSide, vNum); }

void Spot::showFrame(int frame) { vGraf->gotoAndStop(frame); }

} // namespace vyra::game130
