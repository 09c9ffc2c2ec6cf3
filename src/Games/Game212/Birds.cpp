/*
 * Flies the bird and keeps each pipe's box, picture and marks in step with its mouth. A bird's
 * update moves it, holds it inside the band and then shows it, together with its copy.
 */
#include "Games/Game212/Birds.hpp"

#include <cmath>

#include "bitmapkit/bitmapClip.hpp"

namespace vyra::game212 {

pipe::pipe(std::shared_ptr<kit::bitmapClip> clip, double x, double y, double orientation)
    : vBitmapClip(std::move(clip))
{
    update(x, y, orientation);
    vTouched = false;
}

int pipe::frame() const
{
    // Counts 32-unit steps from the mouth to its own edge of the band: a bottom mouth at 320 gives
    // (480 - 320 - 64) / 32 = 3.
    const double steps = vOrientation > 0 ? (480 - vY - kCeiling) / 32 : (vY - kCeiling) / 32;
    return int(std::trunc(steps));
}

void pipe::update(double x, double y, double orientation)
{
    vX = x;
    vY = y;
    vOrientation = orientation;
    vRect = {x - kHalfWidth, orientation > 0 ? y : y - kLength, 2 * kHalfWidth, kLength};
    if (vBitmapClip) {
        vBitmapClip->setPosition(x, y);
        vBitmapClip->setScaleY(orientation);
        vBitmapClip->gotoAndStop(frame());
    }
    vPassed = false;
    vCanEnter = true;
    vTouched = false;
}

flapuppet::flapuppet(double x, double y) : vX(x), vY(y) { setPosition(x, y); }

void flapuppet::update(double targetSpeedX, flapuppet* copy)
{
    vACCElastic = (targetSpeedX - vSpeedX) * 0.025;
    vSpeedX += vACCElastic;
    vSpeedY += vGravity;
    vX += vSpeedX;
    vY += vSpeedY;
    if (vY < kCeiling) {
        vY = kCeiling;
        vSpeedY = 0;
    } else if (vY > kGround) {
        vY = kGround;
        // Landing bounces the bird up at speed 4 and costs it all its forward speed.
        if (vSpeedY > 0) vSpeedY = -4;
        vSpeedX = 0;
    }
    setRotation(vSpeedY < 0 ? 0 : 4 * vSpeedY);
    show(copy);
}

void flapuppet::show(flapuppet* copy)
{
    setPosition(vX, vY);
    if (copy) {
        copy->setPosition(x(), y());
        copy->setRotation(rotation());
    }
}

} // namespace vyra::game212
