#include "Games/Game101/Bretzel.hpp"

#include <cmath>
#include <numbers>

#include "Games/Game101/Game101.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/app/Runtime.hpp"

namespace vyra::game101 {

namespace {
constexpr double kFullTurn = 360;
}

Bretzel::Bretzel(Game101& game, unsigned type, double angleDeg, double radius)
    : vGameRef(game), vRho(radius), vAngle(angleDeg), vAngleRad(angleDeg * std::numbers::pi / 180), vType(type)
{
    x = vRho * std::cos(vAngleRad);
    y = vRho * std::sin(vAngleRad);
    vGraf = kit::bitmapClip::create(game.image("bretzel" + std::to_string(type)));
    vGraf->setPosition(x, y);
    vGraf->setRotation(std::floor(Runtime::get().random().next() * kFullTurn));
}

void Bretzel::updatePos(double trayRad)
{
    x = vRho * std::cos(vAngleRad + trayRad);
    y = vRho * std::sin(vAngleRad + trayRad);
}

bool Bretzel::rotAdded(double degrees)
{
    vRotDone += degrees;
    if (vType != TYPE_BAD || vRotDone < kFullTurn) return false;
    vGraf->removeFromParent();
    return true;
}

} // namespace vyra::game101
