#pragma once
/// Steering by touch: the two players' wheels (`SteeringWheels`) and the computer's hand on a
/// wheel or a crank (`Steering`). The hand aims at an angle, and its finger, circling the
/// wheel's centre at a fixed radius, follows that aim by a share of the gap each step, so that
/// a weaker level turns late and a stronger one at once. The game only decides where the hand
/// aims: `begin` sets it up for a play, `hold` puts its finger down, `step` follows the aim at
/// the computer's level.

#include <array>
#include <memory>

#include "Games/Common/PerSide.hpp"
#include "Games/GameXXX.hpp"
#include "platform/Geometry.hpp"

namespace vyra {
class Container;
namespace kit {
class bitmapClip;
class mcToBitmapAS3;
} // namespace kit

/// How the computer's hand plays at each level, 0 to 3: the share of its turn that its finger
/// makes each step, and how many degrees its first aim may stray either way.
struct SteeringLevels {
    std::array<double, 4> follow{1, 1, 1, 1};
    std::array<double, 4> stray{};
};

class Steering {
public:
    /// A finger `radius` from `centre`; at angle a it stands at the display direction
    /// a + `offset` (an offset of -90 puts angle 0 straight above the centre). It plays by
    /// `levels`.
    Steering(Vec2 centre, double radius, double offset = 0, SteeringLevels levels = {});

    /// The computer's hand on wheel 2 of the car games (the paint cars and car football): its
    /// finger goes down on the wheel's corner, (100, 100), and circles it 70 units out, angle 0
    /// straight above. Its first heading strays up to 5 degrees either way at level 2 and 10 at
    /// level 3; its finger makes a fifth of its turn a step at levels 0 and 1, half of it at
    /// level 2 and all of it at level 3.
    static constexpr Vec2 kCarWheel{100, 100};
    static constexpr double kCarWheelRadius = 70;
    static constexpr SteeringLevels kCarWheelLevels{.follow = {0.2, 0.2, 0.5, 1}, .stray = {0, 0, 5, 10}};
    static Steering carWheel() { return Steering(kCarWheel, kCarWheelRadius, -90, kCarWheelLevels); }

    /// A new play: the hand aims at and holds `heading`, its aim then turned at random (the
    /// computer's draw) by up to its level's stray either way; a drag it had is forgotten.
    void begin(GameXXX& game, double heading);
    /// Against the computer, while the game is not over, the finger goes down at `at` (ending
    /// any drag it had): at the start of play and again after a pause. Nothing with two people.
    void hold(GameXXX& game, Vec2 at);
    /// One step at the computer's level: the held angle follows the aim by the level's share
    /// and the finger moves to where it puts it.
    void step(GameXXX& game);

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
    SteeringLevels vLevels;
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
    /// Both wheels from `art` (side 0's on its frame 1, side 1's on frame 2), added to `layer`
    /// and placed at their centres.
    void build(Container& layer, const std::shared_ptr<kit::mcToBitmapAS3>& art, const Vec2 (&centres)[2]);
    /// The tutorial hand of each side that needs help slides from its wheel's centre 100 units
    /// toward the other edge, in a second.
    void showHelp(GameXXX& game) const;
    const std::shared_ptr<kit::bitmapClip>& wheel(int side) const { return vWheel[side]; }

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
    int holder(int side) const { return vID[side]; }

    /// Destroys the pictures (the game is being left).
    void clear();

private:
    PerSide<std::shared_ptr<kit::bitmapClip>> vWheel;
    PerSide<Vec2> vStart{};
    PerSide<int> vID{-1, -1};
};

} // namespace vyra
