#pragma once
/// The walker: she paces across the middle line, stops to ask for an item in a bubble, and
/// steps toward the edge of each round's winner.

#include <memory>

#include "platform/Geometry.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game111 {

class Game111;

class Juliet {
public:
    static constexpr double kSpeed = 200;
    /// Her picture is drawn for this turn.
    static constexpr double kTurn = -90;
    static constexpr double kBubbleGap = 180;
    static constexpr double kStepBase = 35;
    static constexpr double kStepGrowth = 6;
    static constexpr double kHandicapShare = 0.3;

    explicit Juliet(Game111& game);

    void setNewTarget();
    void moveToTarget(double dt);
    void setNewBulle();
    void removeBulle();
    void moveToSide(int side);
    /// The picture at her position.
    void refresh();

    Game111& vGameRef;
    Vec2 vPos;
    Vec2 vTarget;
    double vSpeed = kSpeed;
    int vNbMove = 0;
    int vCurItem = 0;
    std::shared_ptr<kit::bitmapClip> vGraf;
    std::shared_ptr<Sprite> vBulle;
};

} // namespace vyra::game111
