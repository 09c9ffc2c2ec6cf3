#include "Games/Common/Steering.hpp"

#include <cmath>

#include "Games/Common/Angles.hpp"

namespace vyra {

Steering::Steering(Vec2 centre, double radius, double offset) : vCentre(centre), vRadius(radius), vOffset(offset) {}

void Steering::reset(double angle)
{
    vAim = vHeld = wrapDegrees(angle);
    vLastTurn = 0;
}

void Steering::setAim(double angle) { vAim = wrapDegrees(angle); }

void Steering::follow(double share)
{
    vLastTurn = wrapDegrees(vAim - vHeld) * share;
    vHeld = wrapDegrees(vHeld + vLastTurn);
}

Vec2 Steering::fingerAt(double angle) const
{
    const double a = (angle + vOffset) / kDegrees;
    return {vCentre.x + vRadius * std::cos(a), vCentre.y + vRadius * std::sin(a)};
}

void Steering::press(GameXXX& game, Vec2 at)
{
    release(game);
    vDrag = game.iaStartCustomDrag(at.x, at.y);
}

void Steering::moveFinger(GameXXX& game) const
{
    if (!vDrag) return;
    const Vec2 p = finger();
    game.iaMoveCustomDrag(vDrag, p.x, p.y);
}

void Steering::release(GameXXX& game)
{
    if (!vDrag) return;
    auto old = vDrag;
    vDrag.reset();
    game.iaEndCustomDrag(old);
}

} // namespace vyra
