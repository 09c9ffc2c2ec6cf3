/*
 * Turns a pull on a catapult into an aim, a throw and a rock's flight, for the two sides of a
 * field. A press enters through `take`, `step` aims with it once a frame, and `release` passes the
 * pull length and angle that `update` left in the catapult on to the rock's `launch`. From then on
 * `step` flies the rock until it lands and hands the point to the game's callback. While
 * `vLaunched` is set a side neither aims nor throws; `reload` clears it.
 */
#include "Games/Common/spriteOBJ.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/GameXXX.hpp"
#include "bitmapkit/bitmapClip.hpp"

namespace vyra {

namespace {
// The rock leaves at 45 degrees above the ground.
const double kLaunchSlope = std::cos(kPi / 4);
// A bigger rock gains less speed per unit of pull: 0.1 - 1/128 = 0.092 for size 1, 0.1 - 4/128 =
// 0.069 for size 4.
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
    // An angle of 0 counts as down. The range is only stored here; `update` applies it.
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
    // A pull of 232 with size 4 gives 200 x 0.06875 = 13.75.
    return std::clamp((pull - kMinPull) * (kSpeedFactor - double(size) / kSizeDivisor), kMinSpeed, kMaxSpeed);
}

double spriteOBJ::wrapAim(double degrees)
{
    // 180 becomes 720, remainder 0, result -180. `fmod` keeps the sign of its first operand, so
    // below -540 the extra turn is needed: -600 leaves -60, then 300, then 120.
    double a = std::fmod(degrees + 540, 360.0);
    if (a < 0) a += 360;
    return a - 180;
}

void spriteOBJ::update(double targetX, double targetY)
{
    // Stored even when the pull is too short to turn, because `release` decides by it: a finger
    // brought back near the rest point cancels the throw.
    vDist = std::hypot(vX - targetX, vY - targetY);
    if (vDist < kMinPull) return;
    // Rest point minus target points away from the finger. The difference is wrapped so the turn
    // goes the short way: from 170 to -170 is 20, not -340, and this step closes 2.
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
    // At 45 degrees both parts are the same share. Speed 10 gives 7.07 each, and under `kGravity`
    // the rock lands on step 56, about 396 units away.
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

std::optional<Vec2> spriteOBJ::updateRock()
{
    if (vCollision) return std::nullopt;
    vSpeedY += vGravity;
    vRockX += vSpeedX;
    vRockY += vSpeedY;
    // The height is cut to 0 but the distance is not shortened. At height 0 the drawn position
    // equals the ground point, so `fly` can return the rock's own x and y.
    if (vRockY >= 0) {
        vRockY = 0;
        vCollision = true;
    }
    const double a = vAngle / kDegrees;
    const Vec2 ground{vX + std::cos(a) * vRockX, vY + std::sin(a) * vRockX};
    const double h = std::abs(vRockY);
    // At height 40 the factor is 0.0075 x 40 = 0.3: a ground x of 405, 100 right of the centre, is
    // drawn at 435, at scale 1.3.
    setPosition(ground.x + (ground.x - kViewCentre.x) * kParallax * h, ground.y + (ground.y - kViewCentre.y) * kParallax * h);
    setScale(kGroundScale + kHeightScale * h);
    return ground;
}

double spriteOBJ::rockRadius(int size) { return kRockRadius[size_t(std::clamp(size, 1, 4) - 1)]; }

bool spriteOBJ::meet(const spriteOBJ& a, const spriteOBJ& b)
{
    const double ra = rockRadius(a.vRock), rb = rockRadius(b.vRock);
    const double apart = std::hypot(a.x() - b.x(), a.y() - b.y());
    // Two rocks of size 4 at scale 1 meet when both gaps are under 9.6. The drawn radii grow with
    // height, the height test uses the plain ones.
    return apart < (ra * a.scaleX() + rb * b.scaleX()) * kMeetShare && std::abs(a.vRockY - b.vRockY) < (ra + rb) * kMeetShare;
}

void spriteOBJ::drawHigherAbove(Container& layer, const spriteOBJ& a, const spriteOBJ& b)
{
    // Heights are negative above the ground, so the smaller value is the higher rock.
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
    // A pull of 150 gives x-scale 1.5 and frame 7; from 200 on the frame stays at 10.
    line->setScaleX(pull * kLineStretch);
    line->gotoAndStop(std::clamp(int(std::floor(pull / kLinePullPerFrame)), 1, kLineFrames));
}

Vec2 launchPoint(const kit::bitmapClip& picture, const DisplayObject& space)
{
    // Without a loaded rock part the throw starts at the picture's own origin.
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

// A side's catapult and rock -----------------------------------------------------------------

double CatapultSide::iaPull(double distance, int size)
{
    // A target 400 away with size 2 needs 54 + 107 = 161.
    return kIAPullPerUnit * distance + kIAPullBase[size_t(std::clamp(size, 1, 4) - 1)];
}

bool CatapultSide::canTake() const { return vSPuppet && vSRock && vSPuppet->vActive && !vSRock->vLaunched; }

void CatapultSide::take(const MyTouch& touch)
{
    vTouchID = touch.id;
    // The computer presses with 0 for a tap and with ids above any finger's for a drag.
    vHeldByComputer = touch.isIA || touch.id == 0 || touch.id > 10000000;
    vTarget = {touch.x, touch.y};
    // Tells `release` that the stored pull length still belongs to an earlier press.
    vFreshPress = true;
}

void CatapultSide::aim()
{
    vFreshPress = false;
    vSPuppet->update(vTarget.x, vTarget.y);
    catapultArt::setAimLine(*vBCPuppet, vSPuppet->vDist);
}

bool CatapultSide::release(const DisplayObject& space)
{
    // A press and its release between two frames: the release aims once with that press.
    if (vFreshPress && !vSRock->vLaunched) aim();
    vTouchID.reset();
    vFreshPress = false;
    catapultArt::setAimLine(*vBCPuppet, 0);
    // The pull length outlives the release, so it must come from this press by now. `launch`
    // accepts exactly 32 but this test does not, so the steps below never follow a refused launch.
    if (vSPuppet->vDist <= kMinThrow || vSRock->vLaunched) return false;
    const Vec2 from = catapultArt::launchPoint(*vBCPuppet, space);
    // The rock's size is read from the frame of its clip, which `showSize` sets.
    vSRock->launch(vBCRock->currentFrame(), vSPuppet->vDist, from.x, from.y, vSPuppet->vAngle);
    if (auto loaded = vBCPuppet->part("mcRock")) loaded->setVisible(false);
    vBCRockShadow->setPosition(from.x, from.y);
    vBCRockShadow->setVisible(true);
    vBCPuppet->gotoAndPlay(std::string("shot,shot_end,stop"));
    return true;
}

void CatapultSide::letGoAfterPause()
{
    if (!vTouchID || vHeldByComputer) return;
    vTouchID.reset();
    catapultArt::setAimLine(*vBCPuppet, 0);
}

void CatapultSide::knockOut(int64_t now)
{
    // A rock already in the air is left alone and flies on.
    vTouchID.reset();
    vFreshPress = false;
    vSPuppet->vActive = false;
    vSPuppet->vKillTimer = now;
    catapultArt::setAimLine(*vBCPuppet, 0);
}

std::optional<Vec2> CatapultSide::fly()
{
    if (!vSRock->vLaunched) return std::nullopt;
    if (const auto ground = vSRock->updateRock()) vBCRockShadow->setPosition(ground->x, ground->y);
    if (!vSRock->vCollision) return std::nullopt;
    // Only the landing mark is cleared. The landing callback has to end the flight through
    // `reload`, else the next call steps the rock again and reports another landing.
    vSRock->vCollision = false;
    return Vec2{vSRock->x(), vSRock->y()};
}

void CatapultSide::reload(int size)
{
    vSRock->vLaunched = false;
    vSRock->vCollision = false;
    // The catapult stands cocked again, its aim line drawn at no length until the next pull.
    vBCPuppet->gotoAndStop(1);
    catapultArt::setAimLine(*vBCPuppet, 0);
    showSize(size);
    vSRock->setVisible(false);
    vBCRockShadow->setVisible(false);
}

bool CatapultSide::releaseHeld(PerSide<CatapultSide>& sides, int id, const DisplayObject& space)
{
    for (auto& c : sides)
        if (c.heldBy(id) && c.vSPuppet && c.vSPuppet->vActive) return c.release(space);
    return false;
}

void CatapultSide::recover(PerSide<CatapultSide>& sides, int64_t now, int64_t knockOutMs,
                           const std::function<void(int, spriteOBJ&, double)>& show)
{
    for (int side = 1; side >= 0; --side) {
        if (!sides[side].vSPuppet) continue;
        spriteOBJ& cat = *sides[side].vSPuppet;
        if (cat.vActive) continue;
        const int64_t elapsed = now - cat.vKillTimer;
        // Set before `show`, so the callback already sees an active catapult at share 1. With 2000
        // ms, 500 elapsed gives 0.25.
        if (elapsed >= knockOutMs) cat.vActive = true;
        show(side, cat, elapsed >= knockOutMs ? 1.0 : double(elapsed) / double(knockOutMs));
    }
}

void CatapultSide::step(PerSide<CatapultSide>& sides, const FrameStep& frame)
{
    for (auto& c : sides)
        if (c.vTouchID && !c.vSRock->vLaunched) c.aim();
    for (int side = 0; side < 2; ++side)
        if (const auto at = sides[side].fly()) frame.landed(side, *at);
    spriteOBJ& a = *sides[0].vSRock;
    spriteOBJ& b = *sides[1].vSRock;
    // Checked after the landings, so a rock that its callback has reloaded can no longer meet the
    // other.
    if (!a.vLaunched || !b.vLaunched) return;
    if (!spriteOBJ::meet(a, b)) {
        if (frame.layer) spriteOBJ::drawHigherAbove(*frame.layer, a, b);
        return;
    }
    frame.met();
    if (!frame.burstLayer || frame.dust.list.empty() || !frame.dust.list.front()) return;
    // `reload` leaves a rock's size, scale and position as they were in flight, so the dust still
    // matches the rock that broke.
    for (const auto& c : sides)
        kit::particleManager::getInstance().startParticles(*frame.burstLayer, std::shared_ptr<DisplayObject>(c.vSRock), frame.dust,
                                                           c.vSRock->shatterDust());
}

void CatapultSide::showSize(int size)
{
    for (const auto& clip : {vBCRockInfo, vBCRock, vBCRockShadow})
        if (clip) clip->gotoAndStop(size);
    if (vBCPuppet) catapultArt::loadRock(*vBCPuppet, size);
}

void CatapultSide::addHashState(StateHash& hash) const
{
    // -1 stands for a catapult that nobody holds.
    hash.add(vRockSize, vTouchID.value_or(-1), vTarget.x, vTarget.y);
    for (const auto* o : {vSPuppet.get(), vSRock.get()}) {
        if (!o) continue;
        hash.add(o->vAngle, o->vDist, o->vRockX, o->vRockY, o->vSpeedY, o->vLaunched, o->vActive,
                 o->vKillTimer);
    }
}

// A chance of 0.6 gives 1 + 2 = 3; the `min` keeps a chance of exactly 1 at size 4.
void RockSizes::reset() { vRockSizeList = {1 + std::min(3, int(GameXXX::chance() * 4))}; }

int RockSizes::entry(int index) const
{
    if (vRockSizeList.empty()) return 1;
    // A negative place reads the first entry, one past the end the last.
    return vRockSizeList[std::min(size_t(std::max(index, 0)), vRockSizeList.size() - 1)];
}

void RockSizes::advance(int& index)
{
    ++index;
    // Only the side that is ahead draws; the other later finds the same entry in place.
    if (size_t(index) >= vRockSizeList.size()) vRockSizeList.push_back(1 + std::min(3, int(GameXXX::chance() * 4)));
}

} // namespace vyra
