#pragma once
/// Plane duel. An air duel seen from above: each player flies a small plane with his own
/// puppet at the stick, side 0's from the bottom left heading right, side 1's from the top
/// right heading left. The planes fly forward by themselves; each player has one turn button in
/// the lower right corner as he sees the screen, and while it is held his plane turns to its
/// own left. Each gun fires all the time along a short line ahead of its plane: when that line
/// touches the other plane, the shooter scores, the other plane shrinks away and comes back at
/// its start, and for 1.5 s nobody can shoot or be hit. Clouds and the two buttons bounce the
/// planes off; the field wraps from left to right, its top and bottom stop the planes. 60
/// seconds; 5 hits win at once, 2 more for each level of handicap of the opponent.
///
/// Promises the tests rely on:
/// - releases go by half, not by finger: any touch that ends in a half releases that half's
///   button (against the computer only its own release frees its hold);
/// - at most one hit a frame, and when both guns could hit in one frame side 0 scores;
/// - the protection after a hit runs on the steps' time, through a pause: a late frame moves
///   it no further than the game;
/// - the wrap twins show, shoot and can be hit, but never bump nor bounce.

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Game220/plane.hpp"
#include "Games/GameXXX.hpp"
#include "platform/Geometry.hpp"

namespace vyra {
class MyPuppet;
namespace kit {
class bitmapClip;
class particles;
} // namespace kit
} // namespace vyra

namespace vyra::game220 {

/// One cloud of the layout: its centre in field units, and whether it only stands for a button.
struct plot {
    double vX = 0;
    double vY = 0;
    bool vInvisible = false;
};

class Game220 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 60;
    static constexpr int kTarget = 5;
    /// Hits more that a side needs for each level of the other side's handicap.
    static constexpr int kHandicapStep = 2;
    /// Degrees a frame by which a held button turns its side's heading.
    static constexpr double vRotationSpeed = 2;
    /// Milliseconds of protection after a hit; the hit plane flies again 500 ms before its end.
    static constexpr int64_t vAlphaTimer = 1500;
    static constexpr int64_t kGroundedMs = 500;
    /// The outward push of a cloud, less kBouncePerHandicap a level of the plane's handicap.
    static constexpr double vCloudBounce = 10;
    static constexpr double kBouncePerHandicap = 0.1;
    static constexpr double vPlotRadius = 45;
    static constexpr double vPlaneScale = 0.5;
    static constexpr double kPlaneRadius = 65 * vPlaneScale;
    static constexpr double kCruise = 0.5;
    static constexpr double kDamp = 0.9;
    static constexpr double kPuppetScale = 0.3;
    /// Side 0 starts at (vStartX, 960 - vStartY) heading right, side 1 at (610 - vStartX,
    /// vStartY) heading left.
    static constexpr double vStartX = 100;
    static constexpr double vStartY = 64;
    /// Side 1's button point; side 0's is its mirror through the field's centre.
    static constexpr double vButtonX = 61;
    static constexpr double vButtonY = 92;
    /// The line of fire reaches this far back from the gun's origin, in art units.
    static constexpr double kGunLength = 122;
    static constexpr int kGunSamples = 5;
    /// Frames between two bump sounds.
    static constexpr int kChocFrames = 10;
    static constexpr double kShrinkSeconds = 0.5;
    /// Heading smoothing: the share of the gap taken a frame.
    static constexpr double kSmoothing = 0.25;

    static Vec2 startPoint(int side);
    static double startAngle(int side) { return side == 0 ? 0 : 180; }
    static Vec2 buttonPoint(int side);

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onEventDown(const MyTouch& touch) override;
    void onEventUp(const MyTouch& touch) override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onPauseGame() override;
    void onResumeGame() override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Steps -------------------------------------------------------------------------------
    void prepareGame() override;
    /// The cloud bounces of both planes.
    void checkCollisions();
    /// Shooter side s's plane (twin: its twin) at the other side; true on a hit.
    bool testGun(int s, bool twin);
    /// Side v's plane comes back at its start.
    void restartPlane(int v);
    /// Each twin a field to the left or right of its plane, at its height and heading.
    void placeTwins();
    /// The four pilots' faces follow the score.
    void checkFaces();
    /// The five points of a plane clip's line of fire, in field units.
    std::array<Vec2, kGunSamples> gunPoints(const plane& shooter) const;
    /// A field point lies on what a plane clip's body draws (its pilot included).
    bool hitsBody(const plane& target, Vec2 field) const;
    /// Milliseconds of the runtime's fixed steps, which run on through a pause and, like the
    /// game, drop what a late frame does not catch up.
    static int64_t clockMs();
    /// The field point where the computer aims: side 0's plane or its copy a field to the left
    /// or right, whichever is nearest in x to side 1's plane.
    Vec2 aimPoint() const;
    /// Side 1's plane points at the aim point, within the level's tolerance.
    bool iaPointsAtAim() const;
    void iaPress();
    void iaRelease();
    plane& planeOf(int side, bool twin) const { return *(twin ? vTwin : vPlane)[side]; }
    std::shared_ptr<kit::bitmapClip> button(int side) const;

    // State -------------------------------------------------------------------------------
    std::shared_ptr<kit::bitmapClip> vBCBG;
    std::vector<std::shared_ptr<kit::bitmapClip>> vBCPlots;
    std::vector<plot> vPlotList;
    /// The layout frame the clouds were taken from.
    int vLevel = 0;
    PerSide<std::shared_ptr<plane>> vPlane;
    PerSide<std::shared_ptr<plane>> vTwin;
    PerSide<std::shared_ptr<MyPuppet>> vPuppet;
    PerSide<std::shared_ptr<MyPuppet>> vPuppetTwin;
    PerSide<double> vAngle{};
    PerSide<double> vPlaneAngle{};
    PerSide<double> vAngleElastic{};
    PerSide<bool> vButtonDown{};
    /// Presses of each side's button flip it; nothing reads it but the replay.
    PerSide<bool> vDirection{};
    /// Steps' time (clockMs) at which each side's protection ends.
    PerSide<int64_t> vCanCollideTimer{};
    PerSide<std::shared_ptr<kit::particles>> vParticles;
    int vSFXChocWait = 0;
    /// Hits taken by each side, for the tests.
    PerSide<int> vHits{};

    // The computer (side 1)
    IADragPtr vCurIADrag;
    double vMoveFrames = 0;
    bool vPlaneTouched2 = false;

private:
    std::shared_ptr<plane> makePlane(int side, int handicap);
    void seatPilot(plane& clip, int side, std::shared_ptr<MyPuppet>& pilot);
    void hit(int v, int s, Vec2 at);
    void spark(const std::string& art, Vec2 at, int count);
    void stopPlanes();
    std::array<plane*, 4> allPlanes() const;
};

} // namespace vyra::game220
