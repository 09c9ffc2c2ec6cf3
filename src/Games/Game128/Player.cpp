/*
 * Runs one side's launcher as a cycle: a topping slides in and waits, a touch near it starts the
 * aim, the release pushes it, and once it has slowed down a delayed call brings in the next one.
 * The touch handlers and the frame step return at once when vMode is not the one they serve, and
 * the touch id taken at the grab ties the moves and the release to one finger.
 */
#include "Games/Game128/Player.hpp"

#include <cmath>

#include "Games/Common/Vectors.hpp"
#include "Games/Game128/Game128.hpp"
#include "Games/Game128/Item.hpp"
#include "Games/ModeLink.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game128 {

Player::Player(Game128& game, int side) : vSide(side), vGameRef(game)
{
    vArrowMax = kArrowMax + kArrowStep * game.getHandicap(side);

    vPuppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
    if (vPuppet) {
        vPuppet->setScale(kPuppetScale);
        if (side == 0) vPuppet->setPosition(kPuppetAt.x, kPuppetAt.y);
        else {
            vPuppet->setPosition(field::kWidth - kPuppetAt.x, field::kHeight - kPuppetAt.y);
            vPuppet->setRotation(180);
        }
        game.layerPuppet->addChild(vPuppet);
    }

    auto shaftArt = game.image("arrowline");
    auto headArt = game.image("arrowend");
    std::shared_ptr<DisplayObject> shaft, head;
    double shaftWidth = 100;
    if (shaftArt) {
        auto clip = kit::bitmapClip::create(shaftArt);
        shaftWidth = clip->getBounds(clip.get()).w;
        game.layerPizza->addChild(shaft = clip);
    }
    if (headArt) game.layerPizza->addChild(head = kit::bitmapClip::create(headArt));
    vArrow = FlickArrow(shaft, head, {.maxLength = vArrowMax, .shaftExtra = 10, .shaftArtWidth = shaftWidth});
    vArrow.hide();
    prepareItem();
}

void Player::prepareItem()
{
    vItem = std::make_shared<Item>(vGameRef, vSide);
    // The tween starts at this y and ends at the launch spot, so side 0's topping comes from a y
    // 100 greater and side 1's from one 100 smaller.
    const double from = vItem->vPos.y + (vSide == 0 ? kSlideInFrom : -kSlideInFrom);
    vGameRef.tweens().from(vGameRef.scope(), vItem->vGraf, kSlideInSeconds, {{Prop::Y, from}});
    vMode = Waiting;
}

void Player::onFrame(double)
{
    // The first frame after a release only changes the mode; the rest speed is first tested on the
    // next frame.
    if (vMode == Launched) {
        vMode = Rolling;
        return;
    }
    if (vMode != Rolling || !vItem || vItem->vSpeed.length() >= kRestSpeed) return;
    vItem->canFall = true;
    vItem.reset();
    vMode = Reloading;
    vGameRef.delayedCall(kReloadSeconds, [this] {
        if (vMode == Reloading) prepareItem();
    });
}

void Player::startArrow(const MyTouch& touch)
{
    if (vMode != Waiting || !vItem) return;
    const auto& graf = vItem->vGraf;
    // The grab area is a square reaching 150 units each way from where the graphic stands now,
    // even while it is still sliding in.
    if (std::abs(touch.x - graf->x()) > kGrab || std::abs(touch.y - graf->y()) > kGrab) return;
    vDragTouchId = touch.id;
    vMode = Aiming;
    vDragStart = vItem->vPos;
    if (auto* layer = vGameRef.layerPizza.get()) layer->setChildIndex(graf.get(), layer->numChildren() - 1);
}

void Player::moveArrow(const MyTouch& touch)
{
    if (vMode != Aiming || touch.id != vDragTouchId) return;
    vArrow.show(vDragStart, Vec2{touch.x, touch.y} - vDragStart);
}

void Player::releaseArrow(const MyTouch& touch)
{
    if (vMode != Aiming || touch.id != vDragTouchId || !vItem) return;
    vGameRef.sfxSwipe();
    Vec2 v = Vec2{touch.x, touch.y} - vDragStart;
    // With a limit of 300, a drag of 500 keeps its direction but pushes as one of 300.
    if (v.length() > vArrowMax) v = scaledTo(v, vArrowMax);
    vItem->addForce(v, kLaunchFactor);
    vGameRef.registerItem(vItem);
    vArrow.hide();
    vDragTouchId = -1;
    vMode = Launched;
    ++vFlicks;
    if (vSide == 0 && vGameRef.vNbOut > vGameRef.vNbOutMax) {
        vGameRef.vNbOutMax = vGameRef.vNbOut;
        vGameRef.vNbOut = 0;
    }
}

void Player::cancelDrag()
{
    // Aiming moves only the arrow and never the topping, so nothing has to be put back.
    if (vMode != Aiming) return;
    vArrow.hide();
    vDragTouchId = -1;
    vMode = Waiting;
}

} // namespace vyra::game128
