#include "Games/Game136/VolleyBall.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/Vectors.hpp"
#include "Games/Game136/Game136.hpp"
#include "Games/Game136/VolleyPlayer.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"

namespace vyra::game136 {

namespace {
/// Brings v into [-half, half) of a period: a texture that repeats every `period` units
/// looks the same there.
double wrap(double v, double period)
{
    const double half = period / 2;
    return v - period * std::floor((v + half) / period);
}

/// Mirrors a coordinate back inside [low, high] off the line it passed.
void reflect(double& v, double& speed, double low, double high)
{
    if (v < low) {
        v = 2 * low - v;
        speed = -speed;
    } else if (v > high) {
        v = 2 * high - v;
        speed = -speed;
    }
}
} // namespace

VolleyBall::VolleyBall(Game136& game) : vGameRef(game)
{
    if (auto art = game.image("ball")) {
        vGraf = kit::bitmapClip::create(art);
        const bool halloween = Global::getPeriod() == "halloween";
        if (auto line = vGraf->part("mcLine")) line->gotoAndStop(halloween ? "halloween" : "default");
        if (auto texture = vGraf->part("mcTexture")) {
            texture->setVisible(!halloween);
            vMask = Runtime::get().library().create("G136_Ball_Mask");
            if (vMask) {
                // The ball's ring covers the mask's edge, so it may cut hard, without a layer.
                vMask->hardEdge = true;
                vGraf->addChildAt(vMask, std::min<size_t>(1, vGraf->numChildren()));
                texture->setMask(vMask);
            }
        }
        game.layerPlayers->addChild(vGraf);
    }
    if (auto art = game.image("ball_shadow")) {
        vShadow = kit::bitmapClip::create(art);
        game.layerGround->addChild(vShadow);
    }
    refresh();
}

void VolleyBall::launch()
{
    if (vLaunchSide == -2) vLaunchSide = GameXXX::chance() < 0.5 ? 0 : 1;
    if (vGraf && vGameRef.layerPlayers)
        vGameRef.layerPlayers->setChildIndex(vGraf.get(), vGameRef.layerPlayers->numChildren() - 1);
    vPos = {field::kWidth / 2, Game136::kNetY};
    vPosZ = kCeiling;
    vBallAcceleroCoef = 1;
    vSpeed = {};
    vSpeedZ = 0;
    refresh();
}

void VolleyBall::onFrame(double dt)
{
    vSpeedZ += kGravity * dt;
    vPosZ -= vSpeedZ * dt;
    if (vPosZ > kCeiling) {
        vPosZ = kCeiling;
        vSpeedZ = 0;
    }
    vBallAcceleroCoef += kAccelero * dt;

    if (vPosZ < kNetHeight) {
        if (std::abs(vPos.y - Game136::kNetY) < kNetBand) {
            if (vLaunchSide >= 0) {
                const double toward = vLaunchSide == 0 ? 1 : -1;
                const double across = 150 * (GameXXX::chance() - 0.5);
                vSpeed = {across, toward * (110 + 120 * GameXXX::chance())};
                vSpeedZ = -kServeLift;
                vLaunchSide = -1;
            } else {
                vSpeedZ = -kNetBounce;
            }
            refresh();
            vGameRef.netAnimation();
            return;
        }
        if (vPosZ < kLandHeight) {
            if (vGraf) vGraf->setScale(scaleAt(0));
            vGameRef.onBallLost();
            return;
        }
    }

    // The brake counts frames, not seconds: it is tuned for the fixed step.
    if ((vPos.y > kBackLine0 && vSpeed.y >= 0) || (vPos.y < kBackLine1 && vSpeed.y <= 0)) vSpeed.y *= kBrake;
    vPos = vPos + vSpeed * (dt * vBallAcceleroCoef);
    reflect(vPos.x, vSpeed.x, kMarge, field::kWidth - kMarge);
    reflect(vPos.y, vSpeed.y, kMarge, field::kHeight - kMarge);
    refresh();
}

bool VolleyBall::onPlayerShoot(const VolleyPlayer& player)
{
    const int played = vGameRef.vInterface ? vGameRef.vInterface->getTimerPlayed() : 0;
    if (played - vLastShoot < 1) return false;
    vLastShoot = played;

    const double back = player.vSide == 0 ? kShootBack : -kShootBack;
    const Vec2 origin{player.vPos.x, player.vPos.y + back};
    Vec2 d = vPos - origin;
    // A ball on the very origin has no direction of its own: it leaves in a drawn one, or
    // straight at the net when that too comes out as nothing.
    if (d.length() == 0) d = {kShootDraw * (GameXXX::chance() - 0.5), kShootDraw * (GameXXX::chance() - 0.5)};
    if (d.length() == 0) d = {0, player.vSide == 0 ? -1.0 : 1.0};
    if (d.length() < kShootRadiusMin) d = scaledTo(d, kShootRadiusMin);
    vSpeed = d * kShootCoef;
    if (vSpeed.length() > kShootSpeedMax) vSpeed = scaledTo(vSpeed, kShootSpeedMax);

    const double s = std::clamp(player.getInstantSpeed(), kFingerSlow, kFingerFast) - kFingerSlow;
    vSpeedZ = -(kLiftMin + kLiftRange * s / (kFingerFast - kFingerSlow));
    return true;
}

void VolleyBall::refresh()
{
    if (vShadow) {
        vShadow->setPosition(vPos.x + 0.75 * vPosZ - 20, vPos.y);
        vShadow->setAlpha(1 - 0.0025 * vPosZ);
    }
    if (!vGraf) return;
    if (auto texture = vGraf->part("mcTexture")) {
        const Vec2 moved = vPos - vShownPos;
        texture->setPosition(wrap(texture->x() + moved.x, kTextureW), wrap(texture->y() + moved.y, kTextureH));
        // Cut to the ball's box, only that much of the texture is drawn; the mask's disc cuts
        // the rest.
        texture->scrollRect = Rect{-texture->x() - kRadius, -texture->y() - kRadius, 2 * kRadius, 2 * kRadius};
    }
    vShownPos = vPos;
    vGraf->setPosition(vPos.x, vPos.y);
    vGraf->setScale(scaleAt(vPosZ));
}

} // namespace vyra::game136
