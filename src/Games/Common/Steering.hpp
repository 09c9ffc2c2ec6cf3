#pragma once
/// The computer's hand on a steering wheel or a crank: it aims at an angle, and its finger,
/// circling the wheel's centre at a fixed radius, follows that aim by a share of the gap each
/// step, so that a weaker level turns late and a stronger one at once.

#include "Games/GameXXX.hpp"
#include "platform/Geometry.hpp"

namespace vyra {

class Steering {
public:
    /// A finger `radius` from `centre`; at angle a it stands at the display direction
    /// a + `offset` (an offset of -90 puts angle 0 straight above the centre).
    Steering(Vec2 centre, double radius, double offset = 0);

    /// Aim and hold `angle`, with no turn under way.
    void reset(double angle);
    /// One step: the held angle moves `share` of the way to the aim (both in (-180, 180]).
    void follow(double share);
    /// Where the finger stands for an angle, and where it stands now.
    Vec2 fingerAt(double angle) const;
    Vec2 finger() const { return fingerAt(vHeld); }

    /// Puts the computer's finger down at `at` (ending any drag it had).
    void press(GameXXX& game, Vec2 at);
    /// Moves the finger to where the held angle puts it.
    void moveFinger(GameXXX& game) const;
    /// Lifts the finger; nothing when there is none.
    void release(GameXXX& game);
    const IADragPtr& drag() const { return vDrag; }
    /// Forgets the drag without lifting it (the game is being left).
    void drop() { vDrag.reset(); }

    Vec2 centre() const { return vCentre; }
    double aim() const { return vAim; }
    double held() const { return vHeld; }
    /// How far the last step turned.
    double lastTurn() const { return vLastTurn; }
    void setAim(double angle);

private:
    Vec2 vCentre;
    double vRadius;
    double vOffset;
    double vAim = 0;
    double vHeld = 0;
    double vLastTurn = 0;
    IADragPtr vDrag;
};

} // namespace vyra
