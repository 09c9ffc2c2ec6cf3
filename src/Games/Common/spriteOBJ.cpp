#include "Games/Common/spriteOBJ.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/Angles.hpp"
#include "bitmapkit/bitmapClip.hpp"

namespace vyra {

namespace {
// The rock leaves at 45 degrees above the ground.
const double kLaunchSlope = std::cos(kPi / 4);
constexpr double kSizeDivisor = 128;
constexpr double kSpeedFactor = 0.1;
// The dust of a rock that breaks up in the air, by size: per emission and in all.
constexpr int kDustPerSize = 2;
constexpr int kDustTotalPerSize = 4;
constexpr double kDustLife = 60;
constexpr double kDustSpeed = 6;
constexpr double kLineStretch = 0.01;
constexpr double kLinePullPerFrame = 20;
constexpr int kLineFrames = 10;
} // namespace

std::shared_ptr<spriteOBJ> spriteOBJ::create(Vec2 at, double angle, std::optional<AimRange> range)
{
    auto s = std::make_shared<spriteOBJ>();
    s->vX = at.x;
    s->vY = at.y;
    s->vAngle = angle;
    s->vOrientation = angle < 0 ? "up" : "down";
    s->vRange = range;
    s->vEndPosition = at;
    s->setPosition(at.x, at.y);
    s->setRotation(angle);
    return s;
}

AimRange spriteOBJ::facingRange(double angle) { return angle < 0 ? AimRange{-135, -45} : AimRange{45, 135}; }

double spriteOBJ::launchSpeed(int size, double pull)
{
    return std::clamp((pull - kMinPull) * (kSpeedFactor - double(size) / kSizeDivisor), kMinSpeed, kMaxSpeed);
}

double spriteOBJ::wrapAim(double degrees)
{
    double a = std::fmod(degrees + 540, 360.0);
    if (a < 0) a += 360;
    return a - 180;
}

void spriteOBJ::update(double targetX, double targetY, double)
{
    vDist = std::hypot(vX - targetX, vY - targetY);
    if (vDist < kMinPull) return;
    const double wanted = std::atan2(vY - targetY, vX - targetX) * kDegrees;
    const double step = wrapAim(wanted - vAngle) * kFollowShare;
    vAngle = wrapAim(vAngle + step);
    if (vRange) vAngle = std::clamp(vAngle, vRange->min, vRange->max);
    setRotation(vAngle);
}

void spriteOBJ::launch(int size, double pull, double x, double y, double angle)
{
    if (pull < kMinPull) return;
    vLaunched = true;
    vCollision = false;
    vRock = size;
    vGravity = kGravity;
    const double speed = launchSpeed(size, pull);
    vSpeedX = speed * kLaunchSlope;
    vSpeedY = -speed * kLaunchSlope;
    vRockX = 0;
    vRockY = 0;
    vX = x;
    vY = y;
    vAngle = angle;
    setPosition(x, y);
    setScale(kGroundScale);
    setVisible(true);
    setRotation(wrapDegrees(angle - 90));
}

std::optional<Vec2> spriteOBJ::updateRock(double k)
{
    if (vCollision) return std::nullopt;
    vSpeedY += vGravity * k;
    vRockX += vSpeedX * k;
    vRockY += vSpeedY * k;
    if (vRockY >= 0) {
        vRockY = 0;
        vCollision = true;
    }
    const double a = vAngle / kDegrees;
    const Vec2 ground{vX + std::cos(a) * vRockX, vY + std::sin(a) * vRockX};
    const double h = std::abs(vRockY);
    setPosition(ground.x + (ground.x - kViewCentre.x) * kParallax * h, ground.y + (ground.y - kViewCentre.y) * kParallax * h);
    setScale(kGroundScale + kHeightScale * h);
    return ground;
}

double spriteOBJ::rockRadius(int size) { return kRockRadius[size_t(std::clamp(size, 1, 4) - 1)]; }

bool spriteOBJ::meet(const spriteOBJ& a, const spriteOBJ& b)
{
    const double ra = rockRadius(a.vRock), rb = rockRadius(b.vRock);
    const double apart = std::hypot(a.x() - b.x(), a.y() - b.y());
    return apart < (ra * a.scaleX() + rb * b.scaleX()) * kMeetShare && std::abs(a.vRockY - b.vRockY) < (ra + rb) * kMeetShare;
}

void spriteOBJ::drawHigherAbove(Container& layer, const spriteOBJ& a, const spriteOBJ& b)
{
    const bool aHigher = a.vRockY < b.vRockY;
    const spriteOBJ& high = aHigher ? a : b;
    const spriteOBJ& low = aHigher ? b : a;
    if (layer.childIndex(&high) < layer.childIndex(&low)) layer.swapChildren(&high, &low);
}

kit::ParticleOptions spriteOBJ::shatterDust() const
{
    return {.perFrame = kDustPerSize * vRock, .waitFrames = 0, .total = kDustTotalPerSize * vRock,
            .lifeFrames = kDustLife, .scaleTime = 0.5, .randomFrames = true, .scale = scaleX() + 0.5,
            .scaleRandom = 0, .gravity = 0, .speedXMax = kDustSpeed, .speedXMin = -kDustSpeed,
            .speedYMax = kDustSpeed, .speedYMin = -kDustSpeed, .damp = 0.98, .blend = "normal",
            .rotation = true, .randomSpeed = false};
}

namespace catapultArt {

void setAimLine(const kit::bitmapClip& picture, double pull)
{
    auto line = picture.part("mcLine");
    if (!line) return;
    line->setScaleX(pull * kLineStretch);
    line->gotoAndStop(std::clamp(int(std::floor(pull / kLinePullPerFrame)), 1, kLineFrames));
}

Vec2 launchPoint(const kit::bitmapClip& picture, const DisplayObject& space)
{
    auto loaded = picture.part("mcRock");
    return space.globalToLocal(loaded ? loaded->localToGlobal({0, 0}) : picture.localToGlobal({0, 0}));
}

void loadRock(const kit::bitmapClip& picture, int size)
{
    if (auto loaded = picture.part("mcRock")) {
        loaded->gotoAndStop(size);
        loaded->setVisible(true);
    }
}

} // namespace catapultArt

} // namespace vyra
