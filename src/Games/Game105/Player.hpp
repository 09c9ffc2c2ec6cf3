#pragma once
/// The shepherd of one side: he stands at his own edge in one lane and blows on its wolf.

#include <memory>

namespace vyra {
class Sprite;
class MyPuppet;
}

namespace vyra::game105 {

class Game105;

class Player {
public:
    Player(Game105& game, int side, int lane);

    /// A touch-down of this side at x: the lane under it, a wind burst when the lane changed.
    void onShoot(double x);
    /// A touch-up of this side: the next lane change may show a burst again.
    void onStopShoot();
    /// The group's x: the centre of the lane.
    double laneX() const;

    Game105& vGameRef;
    int vSide;
    int vCol;
    double vForceCoef = 1;
    std::shared_ptr<MyPuppet> vPuppet;
    bool vCanParticle = true;
    std::shared_ptr<Sprite> vGraf;
};

} // namespace vyra::game105
