/*
 * Moves the cars of car football one frame at a time within the pitch, and turns an overlap
 * between two cars into changes of speed. The ball has a simpler step of its own, in which its
 * speed is damped, takes a force and is added to its place.
 */
#include "Games/Game207/Cars.hpp"

#include <algorithm>
#include <cmath>

namespace vyra::game207 {

davuruv_car::davuruv_car(kit::mcToBitmapAS3Ptr conversion, std::string autoPlay, bool autoClean,
                         kit::puppetObjectPtr node, int handicap)
    : HeadingVehicle(std::move(conversion), std::move(autoPlay), autoClean, std::move(node), kRightward, kThrustShare),
      vHandicap(handicap)
{
}

void davuruv_car::init(double x, double y, double angle, double radius, double realSpeed, double damp, double width,
                       double height)
{
    HeadingVehicle::init(x, y, angle, radius, realSpeed, damp, width, height);
    vXOld = x;
    vYOld = y;
}

void davuruv_car::move(double topLine, double bottomLine)
{
    // Kept before drive() changes the position: old and new place together give the car's path,
    // from which the game tells on which side the ball was hit.
    vXOld = vX;
    vYOld = vY;
    drive();
    const double r = reach();
    vX = std::clamp(vX, r, vScreenWidth - r);
    // The top line wins when the two lines come closer than a car.
    if (vY < topLine + r) vY = topLine + r;
    else if (vY > bottomLine - r) vY = bottomLine - r;
    setPosition(vX, vY);
}

std::optional<Vec2> davuruv_car::checkCollision(davuruv_car& other, int handicap1)
{
    const double dx = vX - other.vX, dy = vY - other.vY;
    const double d = std::hypot(dx, dy);
    const double s = reach() + other.reach();
    if (!(d < s)) return std::nullopt;
    if (d == 0) return Vec2{vX, vY};
    // The car of a handicapped side is pushed less, the other more.
    const int h = handicap1 == 0 ? -vHandicap : handicap1;
    // The two shares add up to 1. With handicap1 at 2 they are 0.7 and 0.3, so an overlap of 10
    // adds 7 to this car's speed and 3 to the other's, the opposite way.
    const double k1 = 0.5 + 0.1 * h, k2 = 0.5 - 0.1 * h;
    const double ux = dx / d, uy = dy / d, o = s - d;
    vSpeedX += o * k1 * ux;
    vSpeedY += o * k1 * uy;
    other.vSpeedX -= o * k2 * ux;
    other.vSpeedY -= o * k2 * uy;
    return Vec2{vX - dx / 2, vY - dy / 2};
}

void plot::updatePosition(double fx, double fy)
{
    vSpeedX = vSpeedX * vDamp + fx;
    vSpeedY = vSpeedY * vDamp + fy;
    vX += vSpeedX;
    vY += vSpeedY;
}

} // namespace vyra::game207
