#pragma once
/// The volley ball: a point on the sand with a height above it. It falls under gravity, is
/// drawn larger the higher it is, casts a shadow that slides away from it as it rises, bounces
/// off the lines 50 units inside each edge, bumps up off the net when it sinks low over it and
/// lands (ends the point) when it sinks low anywhere else.
///
/// The ball moves only when the game steps it, once a frame step of 1/60 s while a point runs.

#include <memory>

#include "platform/Geometry.hpp"

namespace vyra {
class DisplayObject;
namespace kit {
class bitmapClip;
} // namespace kit
} // namespace vyra

namespace vyra::game136 {

class Game136;
class VolleyPlayer;

class VolleyBall {
public:
    /// The lines the ball bounces off lie this far inside each edge.
    static constexpr double kMarge = 50;
    static constexpr double kGravity = 800;
    /// The height the ball never passes, and the one a serve drops from.
    static constexpr double kCeiling = 300;
    /// Below this height the net stops the ball.
    static constexpr double kNetHeight = 100;
    /// Half the width of the band over the net line where the ball meets the net.
    static constexpr double kNetBand = 50;
    /// Below this height, outside the net band, the ball has landed.
    static constexpr double kLandHeight = 20;
    static constexpr double kNetBounce = 500;
    static constexpr double kServeLift = 700;
    /// The rally factor's growth per second.
    static constexpr double kAccelero = 0.12;
    /// The y speed is braked in the back quarter of each half.
    static constexpr double kBackLine0 = 720;
    static constexpr double kBackLine1 = 240;
    static constexpr double kBrake = 0.95;
    // A shot: from a point behind the player, 5 times the offset to the ball, at least 50 long.
    static constexpr double kShootBack = 35;
    static constexpr double kShootRadiusMin = 50;
    static constexpr double kShootCoef = 5;
    static constexpr double kShootSpeedMax = 700;
    /// The span of each coordinate of the direction drawn for a ball on the shot's origin.
    static constexpr double kShootDraw = 10;
    static constexpr double kLiftMin = 500;
    static constexpr double kLiftRange = 500;
    static constexpr double kFingerSlow = 50;
    static constexpr double kFingerFast = 200;
    /// The ball's radius at scale 1, that of its mask.
    static constexpr double kRadius = 24;
    /// The scrolling texture repeats every so many units across and along.
    static constexpr double kTextureW = 111;
    static constexpr double kTextureH = 192;

    explicit VolleyBall(Game136& game);

    /// Puts the ball back above the middle of the net for a serve to the pending side (drawn
    /// at random before the first serve).
    void launch();
    /// One frame step.
    void onFrame(double dt);
    /// The player's shot; false when refused (a shot was taken in this same millisecond).
    bool onPlayerShoot(const VolleyPlayer& player);
    /// Places the pictures: ball, shadow and the texture's scroll.
    void refresh();
    /// The ball's drawn scale for a height: 0.5 on the sand, 2 at the ceiling.
    static double scaleAt(double height) { return 0.5 + height / 200; }

    Vec2 vPos{305, 480};
    double vPosZ = kCeiling;
    Vec2 vSpeed;
    /// The falling speed: positive while falling, negative while rising.
    double vSpeedZ = 0;
    double vBallAcceleroCoef = 1;
    /// -2 before the first serve has a receiver, 0 or 1 while a serve to that half is
    /// pending, -1 once served.
    int vLaunchSide = -2;
    /// The played time (ms) of the last shot taken.
    int vLastShoot = 0;
    std::shared_ptr<kit::bitmapClip> vGraf;
    std::shared_ptr<kit::bitmapClip> vShadow;
    std::shared_ptr<DisplayObject> vMask;

private:
    Game136& vGameRef;
    /// Where the pictures were last placed, for the texture's scroll.
    Vec2 vShownPos{305, 480};
};

} // namespace vyra::game136
