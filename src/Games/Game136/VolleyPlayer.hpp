#pragma once
/// One side's player on the sand. A drag moves it by the finger's displacement (not to the
/// finger), held within its side's area; the displacements also add up to a recent finger
/// speed that decays every frame and lifts the player's shots.

#include <memory>

#include "Tools/MyTouch.hpp"
#include "platform/Geometry.hpp"

namespace vyra {
class MyPuppet;
class Sprite;
} // namespace vyra

namespace vyra::game136 {

class Game136;

class VolleyPlayer {
public:
    /// The area of a player: 70 units from the side and back edges, 85 from the net line.
    static constexpr double kMarge = 70;
    static constexpr double kMargeNet = 85;
    static constexpr double kPuppetScale = 0.45;
    /// The puppet stands this far behind the player's point, toward its own edge.
    static constexpr double kPuppetBack = 50;
    /// The puppet's shadow on the sand: the ball's, flattened and lighter.
    static constexpr double kShadowWidth = 1.7;
    static constexpr double kShadowDepth = 0.7;
    static constexpr double kShadowAlpha = 0.6;
    /// The height from which a player reaches for the ball.
    static constexpr double kReachHeight = 20;
    /// The recent finger speed keeps 1 - 2.5 dt of itself each frame.
    static constexpr double kSpeedDecay = 2.5;

    VolleyPlayer(Game136& game, int side);

    /// A touch down in the player's half: starts a drag unless one runs.
    void startDrag(const MyTouch& touch);
    void onDragMove(const MyTouch& touch);
    void onDragEnd(const MyTouch& touch);
    /// Ends a drag under way without a release (the game pauses).
    void cancelDrag();
    void onFrame(double dt);
    double getZ() const { return kReachHeight; }
    double getInstantSpeed() const { return vInstantSpeed.length(); }
    /// Holds the position within the area and places the picture there.
    void refreshPos();
    void resetOnGround();
    /// The player's starting point.
    static Vec2 startPos(int side);
    static Rect area(int side);

    int vSide;
    Vec2 vPos;
    std::shared_ptr<Sprite> vGraf;
    std::shared_ptr<MyPuppet> vPuppet;
    bool vAction = false;
    int vTouchId = -1;
    /// The finger's last point in the drag.
    Vec2 vLastTouch;
    Vec2 vInstantSpeed;
    double vScale = 1;

private:
    Game136& vGameRef;
};

} // namespace vyra::game136
