#pragma once
/// A disc that moves by pushes, the body of the bowling game's balls and pins and of the gift
/// game's gifts. It is a Body whose tuning lives in fields a subclass may change at any time,
/// with a bounce coefficient for the overlap push and four hooks around its step.
///
/// A game calls, every frame, `checkCollision` once for each unordered pair of its bodies (the
/// one that comes first in its list as the receiver), adds its own forces, then `update` on
/// every body. Pushes act as a whole on the next step, whatever its length; damping and motion
/// follow the step's length, which the game base keeps at 1/60 s.

#include "Games/Common/Body.hpp"
#include "platform/Geometry.hpp"

namespace vyra {

class Dyna : public Body {
public:
    Dyna();
    virtual ~Dyna() = default;

    /// The disc's radius; the mass stays as it is.
    void setRadius(double radius) { vRadius = radius; }
    void setPos(double x, double y) { vPos = {x, y}; }
    /// Gathers factor x direction x vForceInput for the next step; the direction's length counts.
    void addForce(Vec2 direction, double factor = 1);
    /// The overlap push: two discs that overlap push each other apart along the line of their
    /// centres, each by the other's bounce coefficient x the overlap; then isHit on both, this
    /// one first, with the same push (the zero vector when the centres coincide). Discs that
    /// only touch do nothing.
    void checkCollision(Dyna& other);
    /// One step of dt seconds: updateStart, the pushes into the speed, the cap, the damping,
    /// the dead stop below 10 units a second, the move, updateEnd, refresh.
    void update(double dt);

    double vRadius = 50;
    double vMass = 50;
    /// The fraction of the speed lost per second.
    double vDamp = 0.85;
    double vForceInput = 190;
    /// Units a second.
    double vSpeedMax = 850;
    /// How hard this body pushes an overlapping body away.
    double vBounceCoef = 1;
    /// Free for the game (the bowling game marks a thrown ball); the body never reads it.
    bool vRunning = false;

protected:
    virtual void updateStart(double dt) {}
    virtual void updateEnd(double dt) {}
    /// At the end of every step: move the graphic to vPos.
    virtual void refresh() {}
    /// On both bodies of an overlapping pair, with the push along the line of centres.
    virtual void isHit(Vec2 push) {}

private:
    /// The fields as the Body's tuning.
    void tune();
};

} // namespace vyra
