/*
 * Moves the walker between stops and shows her request. moveToSide and setNewTarget only shift
 * vTarget; moveToTarget then covers the distance frame by frame and reports the arrival to the
 * game. setNewBulle draws the wanted item into vCurItem, against which the game checks the thrown
 * ones.
 */
#include "Games/Game111/Juliet.hpp"

#include <cmath>

#include "Games/Game111/Game111.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game111 {

Juliet::Juliet(Game111& game) : vGameRef(game)
{
    vPos = {0.2 * Game111::kWidth, Game111::kMiddleY};
    vTarget = vPos;
    vGraf = kit::bitmapClip::create(game.image("juliet"));
    vGraf->gotoAndStop(1);
    vGraf->setRotation(kTurn);
    game.vGame->addChild(vGraf);
    refresh();
}

void Juliet::refresh()
{
    if (vGraf) vGraf->setPosition(vPos.x, vPos.y);
}

void Juliet::setNewTarget()
{
    const double d = Game111::kWidth * (0.2 + 0.2 * GameXXX::chance());
    // She heads for the other half by 0.2 to 0.4 of the width, which keeps her between 0.1 and 0.9
    // of it.
    vTarget.x += vPos.x > Game111::kWidth / 2 ? -d : d;
    vGraf->gotoAndPlay(std::string("walk,walk_end,loop"));
}

void Juliet::moveToTarget(double dt)
{
    const double step = vSpeed * dt;
    const Vec2 to = vTarget - vPos;
    const double distance = to.length();
    // The last stretch snaps to the target instead of overshooting, and a distance of 0 skips the
    // division.
    if (distance > step) {
        vPos = vPos + to * (step / distance);
        refresh();
        return;
    }
    vPos = vTarget;
    refresh();
    vGraf->gotoAndStop(1);
    vGameRef.julietOnTarget();
}

void Juliet::setNewBulle()
{
    removeBulle();
    const bool mirrored = vPos.x > Game111::kWidth / 2;
    // Her picture is turned by -90 degrees, so a flip of its own y axis shows as left and right on
    // the field.
    vGraf->setScaleY(mirrored ? -1 : 1);
    vCurItem = int(std::floor(4 * GameXXX::chance()));

    vBulle = Sprite::make();
    auto bubble = kit::bitmapClip::create(vGameRef.image("bulle"));
    if (!mirrored) bubble->setScaleX(-1); // its tail toward her
    vBulle->addChild(bubble);
    auto item = kit::bitmapClip::create(vGameRef.image("items"));
    item->gotoAndStop(vGameRef.itemFrame(vCurItem));
    vBulle->addChild(item);
    vBulle->setPosition(vPos.x + (mirrored ? -kBubbleGap : kBubbleGap), vPos.y);
    vBulle->setScale(0);
    vGameRef.vGame->addChild(vBulle);
    vGameRef.tweens().to(vGameRef.scope(), vBulle, 0.2, {{Prop::Scale, 1}});
}

void Juliet::removeBulle()
{
    if (!vBulle) return;
    auto bulle = vBulle;
    vBulle.reset();
    // The growing tween has to stop first, or two tweens would drive the same scale. vBulle is
    // already empty, so a new bubble can open while this one shrinks.
    vGameRef.tweens().killTweensOf(bulle.get());
    std::weak_ptr<Sprite> weak = bulle;
    vGameRef.tweens().to(vGameRef.scope(), bulle, 0.2, {{Prop::Scale, 0}}, {.onComplete = [weak] {
                             if (auto b = weak.lock()) b->removeFromParent();
                         }});
}

void Juliet::moveToSide(int side)
{
    // The count rises first, also in a round nobody wins, so the steps run 41, 47, 53 and so on;
    // one level of handicap makes the first 53.3.
    ++vNbMove;
    double d = kStepBase + kStepGrowth * vNbMove;
    if (side >= 0) d *= 1 + kHandicapShare * vGameRef.getHandicap(side);
    vTarget = vPos;
    if (side == 0) vTarget.y += d;
    if (side == 1) vTarget.y -= d;
}

} // namespace vyra::game111
