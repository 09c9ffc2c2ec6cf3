#pragma once
/// A vehicle driven along its heading, shown by a player of its art: the cars of car football
/// (207) and the planes of the dogfight (220). Its controls give a heading to turn toward; each
/// step its thrust nears its cruising value by a share of the gap, pushes the velocity along
/// the heading, the position takes the velocity and the velocity is damped. Everything is
/// reckoned per step of 1/60 s, the base's one step. What holds a vehicle in the field (walls,
/// goal lines, the wrap at the sides) and what it bumps into stay the game's, in its subclass.

#include <string>

#include "bitmapkit/bitmapClip.hpp"

namespace vyra {

class HeadingVehicle : public kit::bitmapClip {
public:
    /// `rightward` is the heading that drives toward the screen's right; headings grow
    /// clockwise on the screen, as display rotations do (90 where heading 0 drives up, 0 where
    /// heading 0 drives right). Each step the thrust closes `thrustShare` of its gap to the
    /// cruising value. The rest is the player's.
    HeadingVehicle(kit::mcToBitmapAS3Ptr conversion, std::string autoPlay, bool autoClean, kit::puppetObjectPtr node,
                   double rightward, double thrustShare);

    /// At rest at (x, y) with the heading (wrapped into (-180, 180]), the thrust building up
    /// again from 0 toward `cruise`; each step keeps `damp` of the velocity. The radius and the
    /// field's size are kept for the game's rules. The picture is placed.
    void init(double x, double y, double heading, double radius, double cruise, double damp, double width,
              double height);
    /// Turns the heading by `share` of the short way round to `goal`, and the picture with it.
    void updateAngle(double goal, double share);
    /// One step: the thrust nears its cruising value, `thrust` of it pushes the velocity along
    /// the heading, the position takes the velocity, and the velocity is damped. The picture
    /// stays where it was until the game has held the vehicle in its field and places it.
    void drive(double thrust = 1);
    /// Shows the picture at the vehicle's position and heading.
    void place();

    /// The vehicle's position; the picture's own follows it at `place`.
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
    double vRadius = 0;
    double vScreenWidth = 0, vScreenHeight = 0;

private:
    double vRightward;
    double vThrustShare;
};

} // namespace vyra
