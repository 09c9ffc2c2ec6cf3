#pragma once
/// A boat of the sea battle: the picture of one boat, placed and turned by its four points in
/// the fleet's physics, which meets other boats and splashes only through the discs at those
/// points.

#include <array>
#include <memory>

#include "bitmapkit/bitmapClip.hpp"

namespace vyra::game222 {

class VerletManager;
struct VPoint;

class Boat final : public kit::bitmapClip {
public:
    /// A boat of `type` (1 to 3, its points' mass) on its converted picture, standing on the
    /// manager's points `points` (bow, one side, stern, the other side).
    static std::shared_ptr<Boat> create(kit::mcToBitmapAS3Ptr picture, int type, std::array<size_t, 4> points);
    Boat(kit::mcToBitmapAS3Ptr picture, int type, std::array<size_t, 4> points);

    /// Places the picture midway between points 0 and 2, its own downward axis along them.
    void update(const VerletManager& physics);
    /// Resolves every pair of this boat's points with the other boat's; true when any overlapped.
    bool checkCollision(const Boat& other, VerletManager& physics) const;
    /// Resolves each of this boat's points against a splash; true when any overlapped.
    bool checkPointCollision(VPoint& splash, VerletManager& physics) const;

    std::array<size_t, 4> vVPointList;
    int vType;
};

} // namespace vyra::game222
