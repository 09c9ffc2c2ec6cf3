#pragma once
/// A vehicle driven along its heading: the cars of car football (207) and the planes of the
/// dogfight (220). Its controls give a heading to turn toward; each step its thrust nears its
/// cruising value by a share of the gap, pushes the velocity along the heading, the position
/// takes the velocity and the velocity is damped. Everything is reckoned per step of 1/60 s,
/// the base's one step. What holds a vehicle in the field (walls, goal lines, the wrap at the
/// sides), what it bumps into and how it is drawn stay the game's.

namespace vyra {

class HeadingVehicle {
public:
    /// `rightward` is the heading that drives toward the screen's right; headings grow
    /// clockwise on the screen, as display rotations do (90 where heading 0 drives up, 0 where
    /// heading 0 drives right). Each step the thrust closes `thrustShare` of its gap to the
    /// cruising value.
    HeadingVehicle(double rightward, double thrustShare) : vRightward(rightward), vThrustShare(thrustShare) {}

    /// At rest at (x, y) with the heading (wrapped into (-180, 180]), the thrust building up
    /// again from 0 toward `cruise`; each step keeps `damp` of the velocity.
    void start(double x, double y, double heading, double cruise, double damp);
    /// Turns the heading by `share` of the short way round to `goal`.
    void turnToward(double goal, double share);
    /// One step: the thrust nears its cruising value, `thrust` of it pushes the velocity along
    /// the heading, the position takes the velocity, and the velocity is damped.
    void drive(double thrust = 1);

    double vX = 0, vY = 0;
    /// The heading, in degrees within (-180, 180].
    double vAngle = 0;
    /// The thrust and its cruising value, units a step.
    double vSpeed = 0;
    double vRealSpeed = 0;
    /// The last step's change of the thrust, and the last turn.
    double vSpeedElastic = 0;
    double vElasticAngle = 0;
    /// The velocity, units a step.
    double vSpeedX = 0, vSpeedY = 0;
    /// The share of the velocity that a step keeps.
    double vDamp = 1;

private:
    double vRightward;
    double vThrustShare;
};

} // namespace vyra
