#pragma once
/// A body that moves by pushes: the step that flicked pucks, bumping robots, bowling balls and
/// sliding gifts share. Each game gives its own constants.
///
/// The pushes gathered during a frame are impulses: divided by the mass and added to the speed
/// whatever the frame's duration. Then the speed is capped, damped by (1 - damping x dt), set
/// to 0 below the stop speed, and the position advances by speed x dt. The numbers are tuned
/// for 60 frames a second.

#include "platform/Geometry.hpp"

namespace vyra {

struct BodyTuning {
    double mass = 1;
    /// Units a second; 0 leaves the speed uncapped.
    double speedMax = 0;
    /// Every push given to addForce is multiplied by this.
    double forceInput = 1;
    /// Damping, a fraction of the speed lost per second.
    double damp = 0;
    /// Below this many units a second the body stops dead.
    double stopSpeed = 10;
};

class Body {
public:
    explicit Body(BodyTuning tuning = {}) : vTuning(tuning) {}

    /// Gathers a push for the next step: factor x push x the tuning's force input.
    void addForce(Vec2 push, double factor = 1);
    /// One integration step. A held body (vStopped) takes its speed step but keeps its place.
    /// Returns how far it moved.
    Vec2 step(double dt);
    /// Speed and gathered pushes to 0.
    void resetSpeed();

    BodyTuning vTuning;
    Vec2 vPos;
    /// Units a second.
    Vec2 vSpeed;
    /// The pushes of the current frame; cleared by every step.
    Vec2 vForce;
    /// Held: it does not move.
    bool vStopped = false;
};

/// Two discs that overlap push each other apart: each gets a push of the overlap along the line
/// from the other's centre to its own. Coinciding centres have no such line and push nothing.
/// True when they overlapped.
bool pushApart(Body& a, double radiusA, Body& b, double radiusB);

/// A disc pushed back inside the box (0, 0) to `size` by as much as it sticks out on each side;
/// no impact: true when it stuck out.
bool pushInside(Body& body, double radius, Vec2 size);

} // namespace vyra
