#pragma once
/// One dotted lane: a winding path of dots joined by short line pieces from the bottom edge
/// of the field to the top edge, with side 0's puppet on its bottom end and side 1's on its top
/// end. A touch near a puppet makes it hop a few dots toward the other; every dot it leaves is
/// eaten and scores for its side. Once the two puppets meet, the lane is finished and vanishes.
///
/// A touch counts for whichever puppet it lies near, of either side. A puppet hopping when it
/// is touched remembers the touch, and a hop that ends within 300 ms of it chains another.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "platform/Geometry.hpp"

namespace vyra {
class Bitmap;
class MyPuppet;
class Sprite;
} // namespace vyra

namespace vyra::game137 {

class Game137;

class MammaLane {
public:
    /// Samples taken along each curve of the path.
    static constexpr int kSamples = 300;
    /// A line piece's drawn length, along +x from its origin.
    static constexpr double kLineLength = 20;
    /// A touch zone's centre lies this far ahead of its puppet's dot.
    static constexpr double kPlayerPosDelta = 20;
    static constexpr double kPuppetScale = 0.2;
    static constexpr double kPuppetScaleMax = 0.35;
    static constexpr double kPuppetGrowth = 0.005;
    static constexpr double kStepSeconds = 0.02;
    /// A hop that ends within this of a touch made during it chains another.
    static constexpr int kChainMs = 300;
    /// The touch time of a puppet not touched during a hop yet: it chains nothing, however
    /// early in the clock the first hop ends.
    static constexpr int64_t kNoTouch = -kChainMs;

    /// One cubic curve of the path: start, two control points, end.
    struct Spline {
        Vec2 p0, p1, p2, p3;
        Vec2 at(double t) const;
    };

    /// Builds the path at once; no dot exists until addNextSegment.
    MammaLane(Game137& game, int num, double startX, double endX);

    /// Adds the next dot and the line leading to it; false once the path's last point has
    /// its dot.
    bool addNextSegment();
    /// Once every dot exists: each side's puppet on its end.
    void initPlayers();
    void onEventDown(Vec2 point);
    /// The side's puppet on this lane still plays: the lane is not finished.
    bool canPlay(int /*side*/) const { return !vFinished; }
    /// The centre of the side's touch zone.
    Vec2 getTapPos(int side) const;
    /// A control point lies inside the area a lane may wind through.
    static bool inBounds(Vec2 p);

    int vNum;
    std::vector<Spline> vSplines;
    std::vector<Vec2> vPoints;
    size_t vPointsIndex = 0;
    std::vector<Vec2> vSpots;
    /// The dots and lines are single pictures each, drawn in two runs a lane (all its dots,
    /// then all its lines), so that the few hundred of them draw in a handful of batches.
    std::vector<std::shared_ptr<Bitmap>> vGrafSpot;
    std::vector<std::shared_ptr<Bitmap>> vGrafLine;
    PerSide<std::shared_ptr<MyPuppet>> vPuppets;
    PerSide<int> vPlayerIndex{};
    PerSide<Vec2> vPlayerPos;
    PerSide<int> vMoveLeft{};
    PerSide<int64_t> vAnticipated{kNoTouch, kNoTouch};
    bool vFinished = false;
    double vAngleCreate = 0;
    /// The lane's pictures: its dots below, its lines above them.
    std::shared_ptr<Sprite> vLayer;
    std::shared_ptr<Sprite> vDots;
    std::shared_ptr<Sprite> vLines;

private:
    Vec2 randomPoint();
    void startMove(int side);
    void stepMove(int side);
    void finish();
    void addDot(Vec2 at);
    /// The lane's frame of a converted piece at a point, turned and stretched along its x.
    std::shared_ptr<Bitmap> piece(const std::string& key, Vec2 at, double degrees = 0, double length = 0) const;

    Game137& vGameRef;
};

} // namespace vyra::game137
