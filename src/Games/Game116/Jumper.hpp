#pragma once
/// One side of the sofa bounce: the sofa at the middle of the side's edge and the puppet that
/// bounces on it. It works in a frame of its own, a container at the middle of its edge (turned
/// half round for side 1), where y = 0 is the edge line and negative y lies inside the field.

#include <memory>

#include "Games/Common/Vectors.hpp"
#include "platform/display/MovieClip.hpp"

namespace vyra {
class DisplayObject;
class MyPuppet;
class Sprite;
}

namespace vyra::game116 {

class Game116;

class Jumper {
public:
    static constexpr double kGround = -55;
    static constexpr double kPersoHeight = 134;
    static constexpr double kMass = 25;
    static constexpr double kSpeedMax = 4500;
    static constexpr double kDamp = 0.0005;
    static constexpr double kTunnelSpring = 20;
    static constexpr double kGravity = 30000;
    static constexpr double kPuppetScale = 0.4;
    static constexpr int kSofaFrames = 20;

    Jumper(Game116& game, int side);

    void onDown();
    void onUp();
    void onFrame(double dt);
    void verifRoofPos();
    /// True while the puppet presses into the sofa (from its present y).
    bool isOnTrampline() const { return vPos.y + 55 > 0; }
    /// How far the head has reached past the slab (positive: past it).
    double overlap() const;
    /// The strength of a release at depth s with handicap h, before the speed's factor.
    static double jumpStrength(double s, int handicap);
    /// The speed's factor of a release at speed y `speedY` (perfect or not).
    static double speedFactor(double speedY, bool perfect);

    void addForce(Vec2 v, double factor = 1) { vForce = vForce + v * factor; }
    void addDamp(double factor) { vSpeed = vSpeed * (1 - factor); }
    void onTunnelCollision(Vec2 unit, double amount) { addForce(unit, kTunnelSpring * amount); }
    void update(double dt);
    void redraw();
    void showSofa(int frame);

    Game116& game;
    int vSide;
    Vec2 vPos{0, 0};
    Vec2 vSpeed{0, 0};
    Vec2 vForce{0, 0};
    double vTrampolineDiff = 0;
    bool vCanParticleRoof = true;
    Vec2 vDustPos;
    std::shared_ptr<Sprite> vGraf;
    std::shared_ptr<MovieClip> vTrampoline;
    std::shared_ptr<MyPuppet> vPuppet;
};

} // namespace vyra::game116
