/*
 * Gives a Dyna disc its picture: the constructor sets the physics values and attaches the sprite,
 * refresh moves it to the disc's position, and destroy detaches it.
 */
#include "Games/Game135/Gift.hpp"

#include "Games/Game135/Game135.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game135 {

namespace {
constexpr double kFadeInSeconds = 0.3;
} // namespace

Gift::Gift(Game135& game, int color, double x, double y) : vColor(color)
{
    vRadius = kRadius;
    vMass = kMass;
    vDamp = kDamp;
    vBounceCoef = 1;
    setPos(x, y);
    if (auto art = game.image("gift")) {
        vGraf = kit::bitmapClip::create(art);
        vGraf->gotoAndStop(color);
        vGraf->setRotation(GameXXX::chance() * 360 - 180);
        if (game.layerBall) game.layerBall->addChild(vGraf);
        game.tweens().from(game.scope(), vGraf, kFadeInSeconds, {{Prop::Alpha, 0}});
        // Needed because vGraf was still null when setPos ran above.
        vGraf->setPosition(x, y);
    }
}

Gift::~Gift() { destroy(); }

void Gift::destroy()
{
    if (!vGraf) return;
    vGraf->removeFromParent();
    // Makes a second call, such as the destructor's, return at once.
    vGraf.reset();
}

void Gift::refresh()
{
    if (vGraf) vGraf->setPosition(vPos.x, vPos.y);
}

} // namespace vyra::game135
