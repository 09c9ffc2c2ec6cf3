/*
 * Moves one wolf along its lane and decides how strongly a shepherd's push acts on it. addForce
 * changes only the speed; onFrame turns speed into distance, picture and arrival at an edge. Both
 * the push factor and the speed limit grow while the wolf runs, and initPos leaves them grown, so
 * later runs are faster.
 */
#include "Games/Game105/Wolf.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Game105/Game105.hpp"
#include "bitmapkit/bitmapClip.hpp"

namespace vyra::game105 {

Wolf::Wolf(Game105& game, double x, double radius, int lane)
    : vGameRef(game), vPos{x, kCentreY}, vXInit(x), vRadius(radius), vCol(lane)
{
}

void Wolf::initPos()
{
    vPos = {vXInit, kCentreY};
    vSpeed = 0;
    vRunning = true;
    if (vGraf) vGraf->setPosition(vPos.x, vPos.y);
}

std::shared_ptr<kit::bitmapClip> Wolf::getGraf()
{
    if (!vGraf) {
        vGraf = kit::bitmapClip::create(vGameRef.image("wolf"));
        vGraf->gotoAndStop(int(vFrame));
        vGraf->setPosition(vPos.x, vPos.y);
    }
    return vGraf;
}

void Wolf::addForce(int side, double k)
{
    const double h = Game105::kHeight;
    double f = vForceInput * k;
    // The border enters here as a length of a tenth of a unit, not as a share of the height.
    const double r = side == 0 ? (vPos.y - vBorder) / h : (h - vPos.y + vBorder) / h;
    if (r < 0.4) return;
    // A wolf coming at a shepherd who is near it stops dead, so the push need not first wear down
    // its speed.
    if (r > 0.6 && (side == 0 ? vSpeed > 0 : vSpeed < 0)) vSpeed = 0;
    f *= (r + vCoefForce) * (r + vCoefForce);
    if (side == 0) {
        vSpeed -= f;
        // Speeds between 0 and 50 are skipped: slowing from 60 to 40 gives 0, and the next push
        // gives -50.
        if (vSpeed > 0 && vSpeed < vSpeedMin) vSpeed = 0;
        else if (vSpeed < 0 && vSpeed > -vSpeedMin) vSpeed = -vSpeedMin;
    } else {
        vSpeed += f;
        if (vSpeed < 0 && vSpeed > -vSpeedMin) vSpeed = 0;
        else if (vSpeed > 0 && vSpeed < vSpeedMin) vSpeed = vSpeedMin;
    }
    vSpeed = std::clamp(vSpeed, -vSpeedMax, vSpeedMax);
}

void Wolf::onFrame(double dt)
{
    if (!vRunning) return;
    const double h = Game105::kHeight;
    vCoefForce += vForceInc * dt;
    const double moved = vSpeed * dt;
    vPos.y += moved;
    if (vGraf) {
        if (moved < 0) vGraf->setRotation(-90);
        else if (moved > 0) vGraf->setRotation(90);
    }
    if (vPos.y - vRadius < vBorder * h) {
        // Cleared before the call, so one arrival scores once; initPos sets it again.
        vRunning = false;
        vGameRef.wolfEatSheep(*this, 0);
    } else if (vPos.y + vRadius > (1 - vBorder) * h) {
        vRunning = false;
        vGameRef.wolfEatSheep(*this, 1);
    }
    // The walk cycle follows distance: 10 units advance it 3 frames, and 22.4 wraps to 1.4.
    vFrame += std::abs(moved) * vFrameCoef;
    while (vFrame >= vFrameNb + 1) vFrame -= vFrameNb;
    if (vGraf) vGraf->gotoAndStop(int(std::floor(vFrame)));
    vSpeedMax += vSpeedMaxInc * dt;
    if (vGraf) vGraf->setPosition(vPos.x, vPos.y);
}

} // namespace vyra::game105
