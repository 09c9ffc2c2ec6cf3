#include "Games/Game220/plane.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/Vectors.hpp"

namespace vyra::game220 {

namespace {
/// Both planes' contact radius is half their radius at their shown size.
constexpr double kContactShare = 0.5;
/// Each plane takes this share of a bump, moved by 0.1 a level of handicap.
constexpr double kBumpShare = 0.5;
constexpr double kBumpPerHandicap = 0.1;
} // namespace

plane::plane(kit::mcToBitmapAS3Ptr conversion, std::string autoPlay, bool autoClean, kit::puppetObjectPtr node,
             int handicap)
    : HeadingVehicle(std::move(conversion), std::move(autoPlay), autoClean, std::move(node), kRightward, kThrustGain),
      vHandicap(handicap)
{
}

void plane::move(double factor, bool ground)
{
    drive(factor);
    if (vX < 0)
        vX += vScreenWidth;
    else if (vX > vScreenWidth)
        vX -= vScreenWidth;
    if (ground) vY = std::clamp(vY, vRadius, kFieldHeight - vRadius);
    setPosition(vX, vY);
}

std::optional<Vec2> plane::checkCollision(plane& other, int otherHandicap)
{
    const Vec2 gap{vX - other.vX, vY - other.vY};
    const double d = gap.length();
    const double r = vRadius * kContactShare * std::abs(scaleX()) + other.vRadius * kContactShare * std::abs(other.scaleX());
    if (d >= r) return std::nullopt;
    const double e = r - d;
    double f1 = kBumpShare - kBumpPerHandicap * vHandicap;
    double f2 = kBumpShare + kBumpPerHandicap * vHandicap;
    if (otherHandicap != 0) {
        f1 = kBumpShare + kBumpPerHandicap * otherHandicap;
        f2 = kBumpShare - kBumpPerHandicap * otherHandicap;
    }
    // Two planes on one point have no direction between them: neither is pushed.
    const Vec2 u = scaledTo(gap, 1);
    addVelocity(u * (e * f1));
    other.addVelocity(u * (-e * f2));
    return Vec2{(vX + other.vX) / 2, (vY + other.vY) / 2};
}

} // namespace vyra::game220
