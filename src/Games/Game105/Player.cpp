#include "Games/Game105/Player.hpp"

#include "Games/Game105/Game105.hpp"
#include "Games/ModeLink.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game105 {

namespace {
constexpr double kPuppetScale = 0.45;
/// The puppet stands this far toward its own edge from the group's point.
constexpr double kPuppetBack = 35;
/// The crook leans beside the puppet, on its right as its player sees it.
constexpr double kCrookX = 42;
constexpr double kSlideSeconds = 0.2;
constexpr double kWindPower = 0.1;
constexpr double kWindSpeed = 0.5;
} // namespace

Player::Player(Game105& game, int side, int lane) : vGameRef(game), vSide(side), vCol(lane)
{
    vForceCoef = 1 + 0.1 * game.getHandicap(side);
    vGraf = Sprite::make();
    vPuppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
    if (vPuppet) {
        vPuppet->setScale(kPuppetScale);
        vPuppet->setPosition(0, kPuppetBack);
        vGraf->addChild(vPuppet);
    }
    if (auto art = game.image("berger")) {
        auto crook = kit::bitmapClip::create(art);
        crook->setPosition(kCrookX, kPuppetBack);
        vGraf->addChild(crook);
    }
    vGraf->setPosition(laneX(), side == 0 ? 0.85 * Game105::kHeight : 0.15 * Game105::kHeight);
    if (side == 1) vGraf->setRotation(180);
}

double Player::laneX() const { return Game105::laneCentre(vCol); }

void Player::onShoot(double x)
{
    // Truncated toward zero: a point less than one lane left of the field is still lane 0.
    const int lane = int(Game105::kNbCol * x / Game105::kWidth);
    if (lane < 0 || lane >= Game105::kNbCol) return;
    const bool changed = lane != vCol;
    vCol = lane;
    vGameRef.tweens().killTweensOf(vGraf.get());
    vGameRef.tweens().to(vGameRef.scope(), vGraf, kSlideSeconds, {{Prop::X, laneX()}});
    if (!changed || !vCanParticle) return;
    vCanParticle = false;
    if (auto art = vGameRef.image("particle_wind"))
        kit::particleManager::getInstance().showParticles(
            vGameRef, Point{laneX(), vSide == 0 ? 0.9 * Game105::kHeight : 0.1 * Game105::kHeight}, art,
            {.power = kWindPower, .side = vSide, .fast = false, .sided = false, .spin = true, .endless = false,
             .speed = kWindSpeed});
    vGameRef.sfxTap();
}

void Player::onStopShoot() { vCanParticle = true; }

} // namespace vyra::game105
