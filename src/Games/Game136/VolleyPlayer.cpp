/*
 * Turns one finger's drag into a puppet's movement and a speed reading. Touch events shift vPos
 * and vInstantSpeed at once, so between frames vPos may lie outside the side's area; refreshPos
 * clamps it and moves the sprite, called by onFrame during a drag and by both ways of ending one.
 * The vAction flag gates the move, end and cancel handlers, so nothing happens there until
 * startDrag has set it.
 */
#include "Games/Game136/VolleyPlayer.hpp"

#include <algorithm>

#include "Games/Game136/Game136.hpp"
#include "Games/ModeLink.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/bitmapClip.hpp"

namespace vyra::game136 {

VolleyPlayer::VolleyPlayer(Game136& game, int side) : vSide(side), vPos(startPos(side)), vGameRef(game)
{
    vGraf = std::make_shared<Sprite>();
    const double back = side == 0 ? kPuppetBack : -kPuppetBack;
    // The ball's soft shadow, flattened, grounds the puppet where its feet stand.
    if (auto shade = game.image("ball_shadow")) {
        auto shadow = kit::bitmapClip::create(shade);
        shadow->setPosition(0, back);
        shadow->setScaleX(kShadowWidth);
        shadow->setScaleY(kShadowDepth);
        shadow->setAlpha(kShadowAlpha);
        // Added before the puppet, so the puppet is drawn over it.
        vGraf->addChild(shadow);
    }
    vPuppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
    if (vPuppet) {
        vPuppet->setScale(kPuppetScale);
        vPuppet->setY(back);
        if (side == 1) vPuppet->setRotation(180);
        vGraf->addChild(vPuppet);
    }
    if (game.layerPlayers) game.layerPlayers->addChild(vGraf);
    refreshPos();
}

Vec2 VolleyPlayer::startPos(int side)
{
    return {field::kWidth / 2, side == 0 ? field::kHeight * 0.75 : field::kHeight * 0.25};
}

// Side 0 has the high-y half, so its top is measured from the net and its bottom from the field's
// edge; side 1 mirrors this. The width and height must not become negative, since std::clamp in
// refreshPos needs low <= high.
Rect VolleyPlayer::area(int side)
{
    const double top = side == 0 ? Game136::kNetY + kMargeNet : kMarge;
    const double bottom = side == 0 ? field::kHeight - kMarge : Game136::kNetY - kMargeNet;
    return {kMarge, top, field::kWidth - 2 * kMarge, bottom - top};
}

void VolleyPlayer::startDrag(const MyTouch& touch)
{
    if (vAction) return;
    vAction = true;
    vTouchId = touch.id;
    vLastTouch = {touch.x, touch.y};
    if (vPuppet) vPuppet->animButtonPress();
}

void VolleyPlayer::onDragMove(const MyTouch& touch)
{
    if (!vAction || touch.id != vTouchId) return;
    const Vec2 moved = Vec2{touch.x, touch.y} - vLastTouch;
    vPos = vPos + moved;
    // A vector sum, so opposite moves cancel: 30 right then 30 left leaves about 0.
    vInstantSpeed = vInstantSpeed + moved;
    vLastTouch = {touch.x, touch.y};
}

void VolleyPlayer::onDragEnd(const MyTouch& touch)
{
    if (!vAction || touch.id != vTouchId) return;
    vAction = false;
    // A drag may end between points, when no frame step holds the player in his area.
    refreshPos();
    if (vPuppet) vPuppet->animButtonRelease();
}

void VolleyPlayer::cancelDrag()
{
    if (!vAction) return;
    vAction = false;
    vTouchId = -1;
    refreshPos();
    if (vPuppet) vPuppet->animButtonRelease();
}

void VolleyPlayer::onFrame(double dt)
{
    if (vAction) {
        refreshPos();
        vGameRef.addGroundParticle(vPos.x, vPos.y);
    }
    // Runs without a drag too, so a flick fades after release: at dt = 1/60 the factor is about
    // 0.958, and 100 becomes 95.8 after one frame.
    vInstantSpeed = vInstantSpeed * (1 - kSpeedDecay * dt);
}

void VolleyPlayer::refreshPos()
{
    const Rect a = area(vSide);
    vPos.x = std::clamp(vPos.x, a.left(), a.right());
    vPos.y = std::clamp(vPos.y, a.top(), a.bottom());
    if (!vGraf) return;
    vGraf->setPosition(vPos.x, vPos.y);
    vGraf->setScale(vScale);
}

void VolleyPlayer::resetOnGround()
{
    vScale = 1;
    refreshPos();
}

} // namespace vyra::game136
