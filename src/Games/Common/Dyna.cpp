/*
 * Copies the changeable public fields into the Body's tuning before a push or a step uses them,
 * and turns overlaps into pushes.
 */
#include "Games/Common/Dyna.hpp"

#include "Games/Common/Vectors.hpp"

namespace vyra {

namespace {
constexpr double kStopSpeed = 10; // units a second
} // namespace

Dyna::Dyna() { tune(); }

void Dyna::tune() { vTuning = {.mass = vMass, .speedMax = vSpeedMax, .forceInput = vForceInput, .damp = vDamp, .stopSpeed = kStopSpeed}; }

void Dyna::addForce(Vec2 direction, double factor)
{
    tune();
    Body::addForce(direction, factor);
}

void Dyna::checkCollision(Dyna& other)
{
    const Vec2 d = vPos - other.vPos;
    const double depth = d.length() - (vRadius + other.vRadius);
    if (depth >= 0) return;
    // Radii 50 and 50 with centres 80 apart give a push 20 long, pointing from other to this.
    const Vec2 push = scaledTo(d, -depth);
    addForce(push, other.vBounceCoef);
    other.addForce(push, -vBounceCoef);
    isHit(push);
    other.isHit(push);
}

void Dyna::update(double dt)
{
    updateStart(dt);
    // Follows updateStart so that field changes made in that hook count in this step.
    tune();
    step(dt);
    updateEnd(dt);
    refresh();
}

} // namespace vyra
