#pragma once
/// The pieces of the asteroid duel: the asteroids, the two cannons and the shots in flight.
/// Each keeps a reference to its game and calls it back to fire, hit and leave its lists.

#include <memory>

#include "platform/Geometry.hpp"

namespace vyra {
class DisplayObject;
class MyPuppet;
class Sprite;
namespace kit {
class bitmapClip;
}
} // namespace vyra

namespace vyra::game106 {

class Game106;

class Asteroid {
public:
    static constexpr double kDamp = 0.4;
    static constexpr double kSpringStrength = 2;
    static constexpr double kForceInput = 105;
    /// Pushes are tuned for 60 steps a second.
    static constexpr double kFrameRate = 60;
    /// The asteroid clips are drawn this wide, centred on their origin.
    static constexpr double kArtWidth = 200;

    Asteroid(Game106& game, double x, double radius);
    /// Makes the picture from the cache entry "asteroid" + index.
    std::shared_ptr<kit::bitmapClip> getGraf(int index, double turn);
    /// Whether the shot's centre lies inside the disc (the axis distances are tested first).
    bool isHit(Vec2 p) const;
    /// Gathers factor x (60 / r) x 105 x v for the next step.
    void addForce(Vec2 v, double factor = 1);
    void addTorque(double amount);
    /// Spin, the gathered push as an impulse, damping, then the move.
    void onFrame(double dt);

    Game106& vGameRef;
    Vec2 vPos;
    double vRadius;
    double vRadius2;
    Vec2 vSpeed;
    Vec2 vForce;
    double vMass;
    double vSpringLength;
    /// Degrees per step; it never decays.
    double vTorque = 0;
    std::shared_ptr<kit::bitmapClip> vGraf;
};

class Player {
public:
    static constexpr double kPuppetScale = 0.2;
    static constexpr double kPuppetScaleStep = 0.04;
    static constexpr double kPuppetDeltaY = 50;
    static constexpr double kShootReload = 0.5;
    /// The salvos grow up to vUpgradeMax - 1 = 6 shots.
    static constexpr int kUpgradeMax = 7;
    static constexpr double kUpgradeReload = 5;
    static constexpr double kSalvoStep = 0.1;

    Player(Game106& game, int side);
    /// Moves the cannon to x on the planet's edge and fires a salvo; nothing while reloading.
    void onShoot(double x);
    /// The planet's edge at x, measured from the field's top.
    double getY(double x) const;
    bool canShoot() const { return vShootPercent >= 1; }
    void onFrame(double dt);
    Vec2 cannon() const { return vCannon; }
    /// The puppet, a MyPuppet when the mode gives one.
    MyPuppet* puppet() const { return vPuppet.get(); }

    Game106& vGameRef;
    int vSide;
    Vec2 vCannon;
    std::shared_ptr<MyPuppet> vPuppet;
    double vPuppetScale = kPuppetScale;
    double vShootPercent = 1;
    double vCoefHandicap = 1;
    int vUpgrade = 1;
    double vUpgradePercent = 0;
    bool vUpgradeComplete = false;
    std::shared_ptr<kit::bitmapClip> vShootBar, vUpgradeBar, vBattery;

private:
    void placePuppet();
    void fire();
    void refreshBars();
};

class Shoot {
public:
    static constexpr double kSpeed = 500;

    Shoot(Game106& game, int side, int direction, double x, double y);
    void onFrame(double dt);
    void removeShoot();

    Game106& vGameRef;
    int vSide;
    int vDir;
    Vec2 vPos;
    bool vActive = true;
    std::shared_ptr<kit::bitmapClip> vGraf;
};

} // namespace vyra::game106
