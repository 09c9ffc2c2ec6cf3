#include "Games/Game110/Cube.hpp"

#include "Games/Game110/Game110.hpp"
#include "Global.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game110 {

Cube::Cube(Game110& game, double x, double y) : vGameRef(game), vPos{x, y}
{
    vGraf = kit::bitmapClip::create(game.image("cube"));
    vGraf->setPosition(x, y);
    // The Halloween cube is a little lantern that lies turned anyhow.
    if (Global::getPeriod() == "halloween") vGraf->setRotation(360 * GameXXX::chance());
    vGraf->gotoAndPlay(std::string("appear,appear_end"));
    game.layerCube->addChild(vGraf);
    game.tweens().from(game.scope(), vGraf, 0.2, {{Prop::Scale, 0}});
}

} // namespace vyra::game110
