/*
 * Places a pretzel by angle and radius, follows the tray's turn for hit tests and reports when a
 * bad one has ridden its full turn.
 */
#include "Games/Game101/Bretzel.hpp"

#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Game101/Game101.hpp"
#include "bitmapkit/bitmapClip.hpp"

namespace vyra::game101 {

namespace {
constexpr double kFullTurn = 360;
}

Bretzel::Bretzel(Game101& game, unsigned type, double angleDeg, double radius)
    : vGameRef(game), vRho(radius), vAngle(angleDeg), vAngleRad(angleDeg / kDegrees), vType(type)
{
    // Still in the tray's frame, as the picture's layer needs; `updatePos` makes them field
    // positions.
    x = vRho * std::cos(vAngleRad);
    y = vRho * std::sin(vAngleRad);
    vGraf = kit::bitmapClip::create(game.image("bretzel" + std::to_string(type)));
    vGraf->setPosition(x, y);
    vGraf->setRotation(std::floor(GameXXX::chance() * kFullTurn));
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
    // Only the picture goes here; the caller drops the pretzel itself.
    vGraf->removeFromParent();
    return true;
}

} // namespace vyra::game101
