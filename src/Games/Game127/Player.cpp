/*
 * Moves a mother duck by the forces put on it and keeps the track its ducklings swim along. The
 * constructor sets up picture, puppet and first track point; after that update steps the body,
 * turns the picture and extends the track, which getFollowPos reads back from its newest end.
 * Wall::checkCollision adds a force for each overlap and calls onHit for a deep one.
 */
#include "Games/Game127/Player.hpp"

#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Common/Vectors.hpp"
#include "Games/Game127/Game127.hpp"
#include "Games/ModeLink.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"

namespace vyra::game127 {

Player::Player(Game127& game, int side)
    : Body({.mass = kMass,
            .speedMax = kSpeedMax,
            .forceInput = kForce,
            .damp = dampFor(game.getHandicap(1 - side)),
            .stopSpeed = kStopSpeed}),
      vGameRef(game),
      vSide(side)
{
    vGraf = kit::bitmapClip::create(game.image("duckpuppet" + std::to_string(side)));
    vGraf->gotoAndStop(side + 1);
    game.layerDuck->addChild(vGraf);

    vPuppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
    if (vPuppet) {
        vPuppet->hideShadow();
        vPuppet->setScale(kPuppetScale * kSeatScale);
        if (auto seat = vGraf->part("mcDuck.mcPuppet")) {
            seat->removeChildren();
            seat->addChild(vPuppet);
        }
    }
    const Vec2 start = side == 0 ? Game127::kStart0 : Vec2{Game127::kWidth - Game127::kStart0.x, Game127::kHeight - Game127::kStart0.y};
    vGraf->setRotation(side == 0 ? -90 : 90);
    setPos(start.x, start.y);
}

void Player::setPos(double x, double y)
{
    vPos = {x, y};
    vGraf->setPosition(x, y);
    vPath.push_back({vPos, vPath.empty() ? 0 : (vPos - vPath.back().pos).length()});
    if (vPath.size() > kPathMax) {
        vPath.pop_front();
        vPath.front().dist = 0;
    }
}

Vec2 Player::getFollowPos(int index) const
{
    if (vPath.empty()) return vPos;
    // Measured along the track, not in a straight line: follower 1 belongs 120 + 75 = 195 units
    // back. The result is the newer end of the stretch where that distance runs out; a shorter
    // track gives its oldest point.
    double left = kTrailFirst + kTrailStep * index;
    for (auto it = vPath.rbegin(); it != vPath.rend(); ++it) {
        left -= it->dist;
        if (left <= 0) return it->pos;
    }
    return vPath.front().pos;
}

void Player::setRotation(double degrees) { kit::Toolz::smoothRotation(*vGraf, degrees, 5); }

void Player::onHit()
{
    if (!vCanHit) return;
    vCanHit = false;
    vGameRef.sfxPlay("g127_sfx_quack", 0.7);
    vGraf->gotoAndPlay(std::string("hit,hit_end"), [this] { vCanHit = true; });
}

void Player::update(double dt)
{
    const Vec2 moved = step(dt);
    if (moved.length() > 1) setRotation(std::atan2(moved.y, moved.x) * kDegrees);
    vGraf->setPosition(vPos.x, vPos.y);
    // The gap is taken from the last recorded point, so slow drift still adds up to a new one,
    // while a duck at rest adds none and keeps its track.
    if (vPath.empty() || (vPos - vPath.back().pos).length() > kPathStep) {
        vPath.push_back({vPos, vPath.empty() ? 0 : (vPos - vPath.back().pos).length()});
        if (vPath.size() > kPathMax) {
            vPath.pop_front();
            vPath.front().dist = 0;
        }
    }
}

void Wall::checkCollision(Player& duck) const
{
    const Vec2 d = duck.vPos - vPos;
    // The overlap is also the strength of the push: centres 70 apart give 37.5 + 45 - 70 = 12.5,
    // past the 10 that plays the hit.
    const double p = vRadius + Player::kRadius - d.length();
    if (p <= 0) return;
    duck.addForce(scaledTo(d, p));
    if (p > 10) duck.onHit();
}

} // namespace vyra::game127
