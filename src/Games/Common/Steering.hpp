#pragma once
/// Steering by touch: the two players' wheels (`SteeringWheels`) and the computer's hand on a
/// wheel or a crank (`Steering`). The hand aims at an angle, and its finger, circling the
/// wheel's centre at a fixed radius, follows that aim by a share of the gap each step, so that
/// a weaker level turns late and a stronger one at once.

#include <array>
#include <memory>

#include "Games/GameXXX.hpp"
#include "platform/Geometry.hpp"

namespace vyra {
namespace kit {
class bitmapClip;
} // namespace kit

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

/// The two players' steering wheels, wheel 1 (side 0) in the bottom half of the field and
/// wheel 2 (side 1) in the top half. A finger that goes down in a half takes that half's wheel,
/// whose centre jumps under it (its angle stays), from any finger that held it. A finger that
/// holds a wheel turns it, once it is more than `kDeadZone` from the centre, so that the
/// wheel's top points at the finger as the wheel's own player sees it. A finger that holds no
/// wheel and moves in a half whose wheel is free takes that wheel where it stands. Lifting a
/// finger frees its wheel, whose angle stays.
///
/// Against the computer, wheel 2 is held by the computer's `Steering` hand: only its drags
/// come down in the top half, and each new one replaces the last.
class SteeringWheels {
public:
    static constexpr double kDeadZone = 20;

    /// The side whose half a field point lies in.
    static int sideOf(double y) { return y > field::kHeight / 2 ? 0 : 1; }

    /// Takes the picture of a side's wheel and puts it at `centre`, angle 0.
    void place(int side, std::shared_ptr<kit::bitmapClip> wheel, Vec2 centre);
    const std::shared_ptr<kit::bitmapClip>& wheel(int side) const { return vWheel[size_t(side)]; }

    void down(GameXXX& game, Steering& computer, const MyTouch& touch);
    void move(const MyTouch& touch);
    void up(const MyTouch& touch);
    /// Frees both wheels (their fingers steer nothing until they take one again by moving);
    /// against the computer while the game is not over, its hand takes wheel 2 again at its
    /// centre. For a pause, so that no finger that was down stays locked to a wheel.
    void release(GameXXX& game, Steering& computer);

    /// Turns a side's wheel toward a field point (nothing within the dead zone).
    void turnToward(int side, Vec2 p);
    double angle(int side) const;
    void setAngle(int side, double a);
    Vec2 centre(int side) const;
    /// The id of the finger that holds a side's wheel, -1 while it is free.
    int holder(int side) const { return vID[size_t(side)]; }

    /// Destroys the pictures (the game is being left).
    void clear();

private:
    std::array<std::shared_ptr<kit::bitmapClip>, 2> vWheel;
    std::array<Vec2, 2> vStart{};
    std::array<int, 2> vID{-1, -1};
};

} // namespace vyra
