/*
 * Steps the asteroids, cannons and shots frame by frame and keeps their pictures in line with
 * their numbers. A tap reaches Player::onShoot, which moves the cannon and has fire() ask the game
 * for shots; a shot then flies by its own onFrame and asks the game whether it struck. Pushes on
 * an asteroid gather in vForce until its next onFrame spends them. Cannons and shots add their
 * pictures to the game's layers as they are built, so those layers must exist first.
 */
#include "Games/Game106/Pieces.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Game106/Game106.hpp"
#include "Games/ModeLink.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game106 {

namespace {
constexpr double W = Game106::kWidth;
constexpr double H = Game106::kHeight;
} // namespace

// Asteroid ------------------------------------------------------------------------------------

Asteroid::Asteroid(Game106& game, double x, double radius)
    : vGameRef(game), vPos{x, H / 2}, vRadius(radius), vRadius2(radius * radius), vMass(radius),
      vSpringLength(2 * radius)
{
}

std::shared_ptr<kit::bitmapClip> Asteroid::getGraf(int index, double turn)
{
    vGraf = kit::bitmapClip::create(vGameRef.image("asteroid" + std::to_string(index)));
    vGraf->gotoAndStop(GameXXX::chance() < 0.5 ? 1 : 2);
    vGraf->setScale(2 * vRadius / kArtWidth);
    vGraf->setRotation(turn);
    vGraf->setPosition(vPos.x, vPos.y);
    return vGraf;
}

bool Asteroid::isHit(Vec2 p) const
{
    const double dx = p.x - vPos.x;
    const double dy = p.y - vPos.y;
    if (std::abs(dx) > vRadius || std::abs(dy) > vRadius) return false;
    return dx * dx + dy * dy < vRadius2;
}

// The radius divides here and again as vMass in onFrame, so the change in speed falls with its
// square. With v = 1 and factor 1, radius 50 gives 60 / 50 * 105 = 126, then 126 / 50 = 2.52 units
// a second; radius 100 gives 0.63.
void Asteroid::addForce(Vec2 v, double factor)
{
    const double k = factor * (kFrameRate / vRadius) * kForceInput;
    vForce.x += k * v.x;
    vForce.y += k * v.y;
}

void Asteroid::addTorque(double amount) { vTorque += amount * 0.5 / vRadius; }

void Asteroid::onFrame(double dt)
{
    if (vGraf) vGraf->setRotation(vGraf->rotation() + vTorque);
    // No dt here: the push is a one-off impulse, cleared below so that the next step doesn't apply
    // it again. Damping and the move do scale with dt.
    vSpeed.x += vForce.x / vMass;
    vSpeed.y += vForce.y / vMass;
    vSpeed.x *= 1 - kDamp * dt;
    vSpeed.y *= 1 - kDamp * dt;
    vForce = {};
    vPos.x += vSpeed.x * dt;
    vPos.y += vSpeed.y * dt;
    if (vGraf) vGraf->setPosition(vPos.x, vPos.y);
}

// Player --------------------------------------------------------------------------------------

Player::Player(Game106& game, int side) : vGameRef(game), vSide(side)
{
    const bool top = side == 1;
    // Side 1 gets the same layout turned by half a turn about the field's centre: (280, 930)
    // becomes (W - 280, H - 930).
    auto place = [&](const std::shared_ptr<kit::bitmapClip>& clip, double x, double y) {
        if (!clip) return;
        clip->setPosition(top ? W - x : x, top ? H - y : y);
        if (top) clip->setRotation(180);
        game.vGame->addChild(clip);
    };
    if (auto art = game.image("barshoot")) place(vShootBar = kit::bitmapClip::create(art), 280, 930);
    if (auto art = game.image("barupgrade")) {
        place(vUpgradeBar = kit::bitmapClip::create(art), 280, 949);
        vUpgradeBar->gotoAndStop(3);
    }
    if (auto art = game.image("battery" + std::to_string(side))) {
        place(vBattery = kit::bitmapClip::create(art), 240, 940);
        vBattery->gotoAndStop(2);
    }
    vCannon = {W / 2, getY(W / 2)};
    vPuppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
    if (vPuppet) {
        vPuppet->setScale(vPuppetScale);
        if (top) vPuppet->setRotation(180);
        game.layerPlayer->addChild(vPuppet);
    }
    placePuppet();
    refreshBars();
}

// A parabola: s runs from -1 to 1 across the width, so the edge lies 0.1 H in from the border at
// mid-field and 0.06 H at the sides. For side 0 that is y = 0.9 H and 0.94 H.
double Player::getY(double x) const
{
    const double s = 2 * x / W - 1;
    const double fromEdge = H * (0.1 - 0.04 * s * s);
    return vSide == 0 ? H - fromEdge : fromEdge;
}

void Player::placePuppet()
{
    if (!vPuppet) return;
    vPuppet->setPosition(vCannon.x, vCannon.y + (vSide == 0 ? kPuppetDeltaY : -kPuppetDeltaY));
}

void Player::onShoot(double x)
{
    if (!canShoot()) return;
    vShootPercent = 0;
    vCannon = {x, getY(x)};
    placePuppet();
    if (vPuppet) vPuppet->animButton();
    fire();
    // A salvo of 3 fires at 0, 0.1 and 0.2 s. Each shot reads vCannon when it leaves, and fire()
    // drops those that come due once the game has stopped running.
    for (int k = 2; k <= vUpgrade; ++k) vGameRef.delayedCall((k - 1) * kSalvoStep, [this] { fire(); });
    refreshBars();
}

void Player::fire()
{
    if (!vGameRef.isRunning()) return;
    vGameRef.addShoot(vSide, vCannon.x, vCannon.y, vSide == 0 ? -1 : 1);
}

void Player::onFrame(double dt)
{
    // Upgrade time counts only in steps that begin with a full reload; firing pauses
    // vUpgradePercent without clearing it. Going from 1 to 6 shots takes five fills of 5 s, after
    // which the upgrade bar stays at 0.
    if (vShootPercent < 1) {
        vShootPercent = std::min(1.0, vShootPercent + dt / (kShootReload / vCoefHandicap));
    } else if (!vUpgradeComplete && vUpgradePercent < 1) {
        vUpgradePercent += dt / kUpgradeReload;
        if (vUpgradePercent >= 1 && vUpgrade < kUpgradeMax) {
            ++vUpgrade;
            vUpgradePercent = 0;
            vGameRef.sfxPlay("g106_sfx_upgrade");
            vPuppetScale += kPuppetScaleStep;
            if (vPuppet) {
                vGameRef.tweens().killTweensOf(vPuppet.get());
                vGameRef.tweens().to(vGameRef.scope(), vPuppet, 0.6, {{Prop::Scale, vPuppetScale}},
                                     {.ease = Ease::ElasticOut});
            }
            if (vPuppet) vPuppet->animGood();
            if (vUpgrade == kUpgradeMax - 1) vUpgradeComplete = true;
        }
    }
    refreshBars();
}

void Player::refreshBars()
{
    if (vShootBar) vShootBar->setScaleX(vShootPercent);
    if (vUpgradeBar) vUpgradeBar->setScaleX(vUpgradePercent);
    if (vBattery) vBattery->gotoAndStop(vShootPercent < 1 || vUpgradeComplete ? 2 : 1);
}

// Shoot ---------------------------------------------------------------------------------------

Shoot::Shoot(Game106& game, int side, int direction, double x, double y)
    : vGameRef(game), vSide(side), vDir(direction), vPos{x, y}
{
    if (auto art = game.image("shoot" + std::to_string(side))) {
        vGraf = kit::bitmapClip::create(art);
        vGraf->setPosition(x, y);
        if (side == 1) vGraf->setRotation(180);
        game.layerShoot->addChild(vGraf);
    }
}

void Shoot::onFrame(double dt)
{
    if (!vActive) return;
    vPos.y += vDir * kSpeed * dt;
    if (vGraf) vGraf->setY(vPos.y);
    if (vGameRef.isAsteroidHit(*this)) {
        removeShoot();
        return;
    }
    if ((vSide == 0 && vPos.y < 0.2 * H) || (vSide == 1 && vPos.y > 0.8 * H)) removeShoot();
}

void Shoot::removeShoot()
{
    // Cleared first, so that a further onFrame on this shot returns at once.
    vActive = false;
    if (vGraf && vGraf->parent()) vGraf->parent()->removeChild(vGraf.get());
    vGameRef.removeShoot(*this);
}

} // namespace vyra::game106
