/*
 * Drives one side's items through a round: after waitForAction() a choice shrinks three items,
 * throws the fourth at the target and reports to the game. vCurItem holds the thrown item's index,
 * or -1 for none, until repulseCurItem(), resetCurItem(), onItemSucces() or resetItems() clears
 * it. addItems() has to run before a choice or a reset, since both use the clips in vItems.
 */
#include "Games/Game111/Player.hpp"

#include "Games/Game111/Game111.hpp"
#include "Games/ModeLink.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game111 {

Player::Player(Game111& game, int side) : vGameRef(game), vSide(side)
{
    for (int i = 0; i < 4; ++i) vItemPos[size_t(i)] = itemPlace(side, i);
}

Vec2 Player::itemPlace(int side, int item)
{
    const double w = Game111::kWidth;
    // The extra quarter width from item 2 on leaves a gap in the middle: the four x are 0.105,
    // 0.285, 0.715 and 0.895 of the width. Side 1's item 0 lands at 0.895, so each side counts
    // from its own left.
    const Vec2 p{w * (0.105 + 0.18 * item) + (item >= 2 ? 0.25 * w : 0), 0.948 * Game111::kHeight};
    return side == 0 ? p : Vec2{w - p.x, Game111::kHeight - p.y};
}

void Player::addItems()
{
    for (int i = 0; i < 4; ++i) {
        auto item = kit::bitmapClip::create(vGameRef.image("items"));
        item->gotoAndStop(vGameRef.itemFrame(i));
        item->setPosition(vItemPos[size_t(i)].x, vItemPos[size_t(i)].y);
        if (vSide == 1) item->setRotation(180);
        vGameRef.vGame->addChild(item);
        vItems[size_t(i)] = item;
    }
}

void Player::addPuppet()
{
    vPuppetBox = Sprite::make();
    if (vSide == 0) {
        vPuppetBox->setPosition(Game111::kWidth / 2, 1.02 * Game111::kHeight);
    } else {
        vPuppetBox->setPosition(Game111::kWidth / 2, -0.02 * Game111::kHeight);
        vPuppetBox->setRotation(180);
    }
    vPuppet = ModeLink::get().puppet(vSide, MyPuppet::ANIM_WAIT);
    if (vPuppet) {
        vPuppet->setScale(kPuppetScale);
        vPuppetBox->addChild(vPuppet);
    }
    vGameRef.vGame->addChild(vPuppetBox);
}

void Player::onItemChoice(int item)
{
    // The flag drops with the first valid choice, so another one does nothing until
    // waitForAction() is called again.
    if (item < 0 || item > 3 || !vWaitAction) return;
    vWaitAction = false;
    vCurItem = item;
    auto& tweens = vGameRef.tweens();
    for (int i = 0; i < 4; ++i)
        if (i != item) tweens.to(vGameRef.scope(), vItems[size_t(i)], 0.3, {{Prop::Scale, 0}});
    auto thrown = vItems[size_t(item)];
    vGameRef.putOnTop(thrown);
    const Vec2 to = vGameRef.vJuliet->vPos;
    // Stops a tween still running on the item, such as the growth started by resetItems(), which
    // would fight the flight's scale tweens.
    tweens.killTweensOf(thrown.get());
    tweens.to(vGameRef.scope(), thrown, vLaunchTime, {{Prop::X, to.x}, {Prop::Y, to.y}},
              {.ease = Ease::Linear, .onComplete = [this, item] { vGameRef.onItemReceived(vSide, item); }});
    tweens.to(vGameRef.scope(), thrown, vLaunchTime / 2, {{Prop::Scale, 2}}, {.ease = Ease::QuadOut});
    tweens.to(vGameRef.scope(), thrown, vLaunchTime / 2, {{Prop::Scale, 1}},
              {.ease = Ease::QuadOut, .delay = vLaunchTime / 2});
    // The game hears of the throw at once, and of the arrival only when the flight tween
    // completes, vLaunchTime later.
    vGameRef.onItemPlayed(vSide, item);
}

void Player::noMoreAction()
{
    vWaitAction = false;
    // With vCurItem at -1 no index matches, so all four items shrink.
    for (int i = 0; i < 4; ++i)
        if (i != vCurItem) vGameRef.tweens().to(vGameRef.scope(), vItems[size_t(i)], 0.3, {{Prop::Scale, 0}});
}

void Player::repulseCurItem()
{
    if (vCurItem < 0) return;
    auto item = vItems[size_t(vCurItem)];
    const Vec2 at = vItemPos[size_t(vCurItem)];
    // Scale 0 hides the item on its way back; resetCurItem() makes the same trip but ends at scale
    // 1.
    vGameRef.tweens().to(vGameRef.scope(), item, 0.4, {{Prop::X, at.x}, {Prop::Y, at.y}, {Prop::Scale, 0}});
    vCurItem = -1;
}

void Player::resetCurItem()
{
    if (vCurItem < 0) return;
    auto item = vItems[size_t(vCurItem)];
    const Vec2 at = vItemPos[size_t(vCurItem)];
    vGameRef.tweens().to(vGameRef.scope(), item, 0.4, {{Prop::X, at.x}, {Prop::Y, at.y}, {Prop::Scale, 1}});
    vCurItem = -1;
}

void Player::onItemSucces()
{
    if (vCurItem < 0) return;
    vGameRef.tweens().to(vGameRef.scope(), vItems[size_t(vCurItem)], 0.3, {{Prop::Scale, 0}});
    vCurItem = -1;
}

void Player::resetItems()
{
    for (int i = 0; i < 4; ++i) {
        auto& item = vItems[size_t(i)];
        vGameRef.tweens().killTweensOf(item.get());
        item->setPosition(vItemPos[size_t(i)].x, vItemPos[size_t(i)].y);
        item->setScale(0);
        vGameRef.tweens().to(vGameRef.scope(), item, 0.3, {{Prop::Scale, 1}});
    }
    vCurItem = -1;
}

} // namespace vyra::game111
