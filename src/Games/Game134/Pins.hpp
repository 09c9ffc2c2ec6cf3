#pragma once
/// The pins of the bowling game and their triangles. A pin is a small disc that falls when
/// anything overlaps it by more than a hair; a fallen pin spins and fades out in a second but
/// stays on the lane as an invisible obstacle until its whole triangle is down. A triangle of
/// six pins stands at one player's end and is the other player's target.

#include <memory>
#include <vector>

#include "Games/Common/Dyna.hpp"
#include "platform/Geometry.hpp"

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game134 {

class Game134;
class GroupBall;

/// One pin.
class Ball final : public Dyna {
public:
    static constexpr double kRadius = 8;
    static constexpr double kMass = 5;
    static constexpr double kDamp = 5;
    /// An overlap deeper than this knocks the pin down.
    static constexpr double kFallDepth = 0.2;
    /// A fallen pin's spin: up to half this many degrees a second either way.
    static constexpr double kSpinRange = 500;

    Ball(Game134& game, GroupBall& group, int side, Vec2 at);
    ~Ball() override;

    int vSide;
    GroupBall& vGroup;
    bool hitDone = false;
    double vRotSpeed = 0;
    /// From 1 at the fall down to 0: the spin's share and the picture's opacity.
    double vRotSpeedCoef = 0;
    std::shared_ptr<kit::bitmapClip> vGraf;

protected:
    void updateEnd(double dt) override;
    void refresh() override;
    void isHit(Vec2 push) override;

private:
    Game134& vGameRef;
};

/// A triangle of six pins: one in front facing the middle of the field, then two, then three.
class GroupBall {
public:
    /// Rows 32 units apart, pins 40 apart within a row.
    static constexpr double kRowStep = 32;
    static constexpr double kPinStep = 40;
    static constexpr int kPins = 6;

    /// Side 0's group with its front pin at (x, 864); side 1's the same mirrored through the
    /// field's centre. Its pins join the game's pin list.
    GroupBall(Game134& game, int side, double x);
    ~GroupBall();

    /// The place of pin i (0 to 5) of side 0's group with its front pin at x.
    static Vec2 pinPlace(double x, int i);
    /// A pin has fallen: when the whole group is down it is cleared once the contacts of the
    /// frame are done (settle).
    void checkGroupDone();
    /// A group found down during the contacts is cleared: its pins go and the bowler scores 1
    /// at the front pin. Called by the game after its contact pass, never inside it.
    void settle();
    /// Every pin down (an empty group too).
    bool isAllDead() const;
    /// Some pins down and some standing.
    bool isPartiallyDone() const;
    /// The end of a throw of the side bowling at this group.
    void afterMove();
    /// Six new pins, unless the game is over.
    void regenGroup();
    /// The side that scores with these pins.
    int bowler() const { return 1 - vSide; }

    int vSide;
    double vPosInitX;
    Vec2 vCenter;
    bool vStrikeDone = true;
    std::vector<std::unique_ptr<Ball>> vPins;

private:
    Game134& vGameRef;
    bool vClearPending = false;
};

} // namespace vyra::game134
