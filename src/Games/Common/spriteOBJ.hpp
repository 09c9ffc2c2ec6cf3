#pragma once
/// The aim and flight of a catapult duel, for the games that throw rocks across the field.
///
/// One class serves two kinds of object. A catapult is made at its rest point and angle: each
/// `update` measures how far the finger is pulled from that point and turns it, by a tenth of
/// the remaining turn a call, to point away from the finger, kept inside its aim range when it
/// has one. A rock is made idle: `launch` throws it from a point in a direction at 45 degrees
/// above the ground, and each `updateRock` moves it along that direction on the ground and in
/// height, drawing it larger and further from the field's centre the higher it flies (the field
/// seen from above its centre), and hands back the point of the ground beneath it.
///
/// The class knows nothing of its game: the game calls it once a frame and reads its fields.
/// Speeds are per frame step.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Tools/MyTouch.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/Geometry.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

class StateHash;
namespace kit {
class bitmapClip;
} // namespace kit

/// Aim angles, in degrees, that a catapult may take: from `min` to `max`.
struct AimRange {
    double min = -180;
    double max = 180;
};

class spriteOBJ final : public Sprite {
public:
    /// A pull shorter than this neither turns a catapult nor throws.
    static constexpr double kMinPull = 32;
    /// The share of the remaining turn that one aiming step closes.
    static constexpr double kFollowShare = 0.1;
    static constexpr double kGravity = 0.25;
    static constexpr double kMinSpeed = 1;
    static constexpr double kMaxSpeed = 40;
    /// A rock on the ground is drawn at this scale; every unit of height adds kHeightScale.
    static constexpr double kGroundScale = 0.5;
    static constexpr double kHeightScale = 0.02;
    /// How much further from the view's centre a rock is drawn per unit of height.
    static constexpr double kParallax = 0.0075;
    /// The point of the field the view looks down on: the centre of the 610 x 960 field.
    static constexpr Vec2 kViewCentre{305, 480};

    /// A catapult at its rest point `at`, turned by `angle` degrees, its aim kept in `range`
    /// when given; made without arguments, an idle rock.
    static std::shared_ptr<spriteOBJ> create(Vec2 at = {}, double angle = 0, std::optional<AimRange> range = std::nullopt);
    /// The range of a catapult that faces the other edge of the field: a negative angle points
    /// up the screen ("up", -135 to -45), any other down it ("down", 45 to 135).
    static AimRange facingRange(double angle);
    /// A rock's launch speed for a pull: (pull - 32) x (0.1 - size / 128), within 1 to 40.
    static double launchSpeed(int size, double pull);
    /// An angle brought into [-180, 180): a half turn counts as -180.
    static double wrapAim(double degrees);

    /// One aiming step toward a pull target in the parent's (the field's) units: the turn is a
    /// share of what is left.
    void update(double targetX, double targetY);
    /// Throws the rock from (x, y) in the direction `angle`; a pull under kMinPull does nothing.
    void launch(int size = 1, double pull = 0, double x = 0, double y = 0, double angle = 0);
    /// One flight step; the ground point under the rock, also on the step that lands it, and
    /// nothing once it has landed until the game clears `vCollision`.
    std::optional<Vec2> updateRock();
    void destroy() {}

    // Two rocks in the air ------------------------------------------------------------------
    /// The rock radius by size 1 to 4, at scale 1.
    static constexpr double kRockRadius[4] = {8, 21.35, 34.65, 48};
    /// The share of the rocks' drawn radii and of their sizes within which two rocks meet.
    static constexpr double kMeetShare = 0.1;
    /// Two flying rocks meet: their drawn centres closer than a tenth of their drawn radii, and
    /// their heights closer than a tenth of their radii.
    static bool meet(const spriteOBJ& a, const spriteOBJ& b);
    /// Of two flying rocks in one layer, the higher is drawn above; at equal heights `b`.
    static void drawHigherAbove(Container& layer, const spriteOBJ& a, const spriteOBJ& b);
    /// The spinning dust a rock breaks into when it meets another: it flies outward from the
    /// rock at up to 6 units a frame, more of it the bigger the rock.
    kit::ParticleOptions shatterDust() const;
    static double rockRadius(int size);

    // State, read and partly written by the game ------------------------------------------------
    double vX = 0, vY = 0;  ///< a catapult's rest point; a rock's launch point
    double vAngle = 0;      ///< aim, degrees: 0 along +x, 90 along +y (down the screen)
    /// "up" when made at a negative angle, else "down".
    std::string vOrientation = "down";
    std::optional<AimRange> vRange;
    double vDist = 0;       ///< pull length: from the rest point to the last pull target
    double vSpeedX = 0;     ///< along the ground
    double vSpeedY = 0;     ///< in height, negative upward
    double vGravity = 0;
    double vRockX = 0;      ///< distance flown along the aim
    double vRockY = 0;      ///< height: 0 on the ground, negative above it
    int vRock = 1;          ///< size 1 to 4 of the flying rock
    bool vLaunched = false;
    bool vCollision = false; ///< landed: set by the flight step, cleared by the game
    bool vActive = true;     ///< the catapult can be used
    int64_t vKillTimer = 0;  ///< played milliseconds at a knock-out, written by the game
    Vec2 vEndPosition;       ///< the rest point given at construction
};

/// The picture of a catapult, drawn to throw along its own +x: its aim line `mcLine` (ten
/// frames from weak to strong, 100 units long at x-scale 1) and its loaded rock `mcRock`
/// (frames 1 to 4 by size), whose position is where a thrown rock starts.
namespace catapultArt {
/// The aim line stretched to a pull (x-scale pull / 100, frame pull / 20 within 1 to 10); a
/// pull of 0 draws it at no length.
void setAimLine(const kit::bitmapClip& picture, double pull);
/// The loaded rock's position in `space`'s units.
Vec2 launchPoint(const kit::bitmapClip& picture, const DisplayObject& space);
/// Shows a rock size on the loaded rock and shows it.
void loadRock(const kit::bitmapClip& picture, int size);
} // namespace catapultArt

/// One player's catapult and rock as the catapult games play them: who holds the catapult
/// and where he pulls, the aiming step while he holds it, the throw at his release, the
/// reload and the knock-out. Which press is for which side, and what a landing does, are the
/// game's own rules.
struct CatapultSide {
    /// A release throws only a pull longer than this.
    static constexpr double kMinThrow = 32;
    /// The computer's pull for a target d away: kIAPullPerUnit x d + its base by rock size.
    static constexpr double kIAPullPerUnit = 0.135;
    static constexpr double kIAPullBase[4] = {95, 107, 120, 140};
    static double iaPull(double distance, int size);

    /// Can be taken: active, its rock loaded.
    bool canTake() const;
    /// The press takes the catapult (over any earlier finger); its point is the pull target.
    void take(const MyTouch& touch);
    bool heldBy(int id) const { return vTouchID == id; }
    /// One aiming step toward the pull target, the aim line following the pull.
    void aim();
    /// The holding finger is lifted: a press not yet aimed by a frame aims once first, then a
    /// pull longer than kMinThrow throws the loaded rock from the catapult's loaded rock in
    /// `space`'s units. True when a rock was thrown.
    bool release(const DisplayObject& space);
    /// A finger held through a pause no longer holds the catapult; the computer's drag does.
    void letGoAfterPause();
    /// The catapult stops holding and aiming and stands inactive from `now`.
    void knockOut(int64_t now);
    /// One flight step of a thrown rock, its shadow under it; the landing point once it lands.
    std::optional<Vec2> fly();
    /// The rock is back on the catapult, showing `size`, the catapult cocked again.
    void reload(int size);
    /// The loaded size on the indicator, the flying rock, its shadow and the catapult.
    void showSize(int size);
    void addHashState(StateHash& hash) const;

    /// What the sides' catapults and rocks do in one frame of play: each held catapult aims,
    /// each flying rock flies and `landed(side, point)` resolves the one that lands; two rocks
    /// still in the air then either meet, and `met()` reloads both before each breaks into
    /// `dust` in `burstLayer`, or the higher is drawn above the other in `layer`.
    struct FrameStep {
        Container* layer = nullptr;
        Container* burstLayer = nullptr;
        kit::ParticleArt dust;
        std::function<void(int, Vec2)> landed;
        std::function<void()> met;
    };
    static void step(PerSide<CatapultSide>& sides, const FrameStep& frame);
    /// The finger `id` is lifted: the catapult it holds, if any, releases (see `release`).
    /// True when a rock was thrown.
    static bool releaseHeld(PerSide<CatapultSide>& sides, int id, const DisplayObject& space);
    /// Knocked-out catapults come back over `knockOutMs` from their knock-out: `show` draws
    /// one at its share of the way back (0 to 1), and at the end it is active again.
    static void recover(PerSide<CatapultSide>& sides, int64_t now, int64_t knockOutMs,
                        const std::function<void(int side, spriteOBJ& catapult, double share)>& show);

    std::shared_ptr<spriteOBJ> vSPuppet;
    std::shared_ptr<kit::bitmapClip> vBCPuppet;
    std::shared_ptr<spriteOBJ> vSRock;
    std::shared_ptr<kit::bitmapClip> vBCRock;
    std::shared_ptr<kit::bitmapClip> vBCRockShadow;
    std::shared_ptr<kit::bitmapClip> vBCRockInfo;
    std::optional<int> vTouchID;
    bool vHeldByComputer = false;
    /// A press not yet aimed by a frame.
    bool vFreshPress = false;
    Vec2 vTarget;
    /// The side's place in the shared sequence of sizes.
    int vRockSize = 0;
};

/// The one sequence of rock sizes that both sides go through in the same order: whichever side
/// first needs the next entry draws it, uniformly from 1 to 4.
struct RockSizes {
    void reset();
    /// The entry at a side's place.
    int entry(int index) const;
    /// Moves a side's place on by one, drawing a new entry when it runs past the end.
    void advance(int& index);
    std::vector<int> vRockSizeList;
};

} // namespace vyra
