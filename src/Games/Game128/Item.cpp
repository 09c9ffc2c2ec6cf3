/*
 * Moves one topping, carries it round with the pizza and takes it out of play once it is off the
 * rim. update steps the body, applies the turn and then tests the rim; fall starts the shrinking
 * and leaves the removal to a delayed call. The pizza's radius and speed are read from the game.
 */
#include "Games/Game128/Item.hpp"

#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Game128/Game128.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game128 {

Item::Item(Game128& game, int side)
    : Body({.mass = kMass, .speedMax = kSpeedMax, .forceInput = kForceInput,
            .damp = kDamp + kDampStep * game.getHandicap(side), .stopSpeed = 10}),
      vSide(side), vGameRef(game)
{
    vGraf = kit::bitmapClip::create(game.image("item"));
    vGraf->gotoAndStop(side == game.vAltItem ? 3 : side + 1);
    vGraf->setRotation(wrapDegrees(GameXXX::chance() * 360));
    if (game.layerPizza) game.layerPizza->addChild(vGraf);
    const Vec2 at = launchSpot(side);
    setPos(at.x, at.y);
}

Vec2 Item::launchSpot(int side)
{
    const Vec2 spot{0.8 * field::kWidth, 0.9 * field::kHeight};
    return side == 0 ? spot : GameXXX::getSym(spot);
}

void Item::setPos(double x, double y)
{
    vPos = {x, y};
    vGraf->setPosition(x, y);
}

bool Item::onPizza() const { return (vPos - Game128::kCentre).length() <= vGameRef.vPizzaRadius; }

void Item::update(double dt)
{
    step(dt);
    if (onPizza()) {
        // It turns with the pizza about its centre, keeping its distance.
        const Vec2 r = vPos - Game128::kCentre;
        // At 20 degrees a second, 0.1 s turns the topping by 2 degrees, here in radians. Only the
        // place is turned; vSpeed keeps its direction.
        const double turn = vGameRef.vPizzaRotationSpeed * dt / kDegrees;
        const Vec2 turned{r.x * std::cos(turn) - r.y * std::sin(turn), r.x * std::sin(turn) + r.y * std::cos(turn)};
        vPos = Game128::kCentre + turned;
        vAngle = std::atan2(turned.y, turned.x) * kDegrees;
        vGraf->setRotation(vAngle);
    }
    vGraf->setPosition(vPos.x, vPos.y);
    // Until canFall is set a topping may stand off the pizza, as at its launch spot. isFalling
    // lets fall run only once.
    if (canFall && !isFalling && !onPizza()) fall();
}

void Item::fall()
{
    isFalling = true;
    Game128& game = vGameRef;
    game.tweens().to(game.scope(), vGraf, kShrinkSeconds, {{Prop::Scale, 0}});
    // The item must be owned by a shared_ptr, or the lock fails and it is never removed. The weak
    // pointer also lets prepareGame drop it before the call comes.
    std::weak_ptr<Item> self = weak_from_this();
    // Removal at 0.4 s leaves time for the 0.3 s shrink to finish.
    game.delayedCall(kRemoveSeconds, [&game, self] {
        auto item = self.lock();
        if (!item) return;
        item->vGraf->removeFromParent();
        game.unregisterItem(item.get());
        if (item->vSide == 1) ++game.vNbOut;
    });
    for (int side = 0; side < 2; ++side)
        if (auto& player = game.vPlayers[side]; player && player->vPuppet) {
            if (side == vSide) player->vPuppet->animBad();
            else player->vPuppet->animGood();
        }
    game.addParticleFail(vPos.x, vPos.y);
    game.sfxBad();
}

} // namespace vyra::game128
