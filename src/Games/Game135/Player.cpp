/*
 * Builds one side's puppet and colour bubble and animates the bubble through the rounds. The
 * bubble starts hidden, setColorWanted pops it up with a new colour and closeGift shrinks it
 * again. The game's layerPlayer must exist before a player is made, or neither picture is
 * attached.
 */
#include "Games/Game135/Player.hpp"

#include "Games/Game135/Game135.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game135 {

namespace {
// A half turn about the field's centre: x = 250 becomes kWidth - 250, and y is treated likewise.
constexpr Vec2 mirror(Vec2 p) { return {Game135::kWidth - p.x, Game135::kHeight - p.y}; }
} // namespace

Player::Player(Game135& game, int side) : vSide(side), vGameRef(game)
{
    const double turn = side == 0 ? 0 : 180;
    vPuppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
    if (vPuppet) {
        const Vec2 at = puppetPos();
        vPuppet->setScale(kPuppetScale);
        vPuppet->setPosition(at.x, at.y);
        vPuppet->setRotation(turn);
        if (game.layerPlayer) game.layerPlayer->addChild(vPuppet);
    }
    vBulle = Sprite::make();
    const Vec2 at = side == 0 ? kBubbleAt : mirror(kBubbleAt);
    vBulle->setPosition(at.x, at.y);
    vBulle->setRotation(turn);
    vBulle->setAlpha(0);
    vBulle->setScale(0);
    if (auto art = game.image("bulle")) vBulle->addChild(kit::bitmapClip::create(art));
    if (auto art = game.image("gift")) {
        vBulleIcon = kit::bitmapClip::create(art);
        vBulleIcon->setScale(kIconScale);
        vBulleIcon->setPosition(kIconAt.x, kIconAt.y);
        vBulle->addChild(vBulleIcon);
    }
    if (game.layerPlayer) game.layerPlayer->addChild(vBulle);
}

Player::~Player()
{
    if (vPuppet) vPuppet->removeFromParent();
    if (vBulle) vBulle->removeFromParent();
}

Vec2 Player::puppetPos() const { return vSide == 0 ? kPuppetAt : mirror(kPuppetAt); }

void Player::setColorWanted(int color)
{
    vColor = color;
    if (vBulleIcon) vBulleIcon->gotoAndStop(color);
    // Starts from hidden each time, so the pop plays in full whatever state the bubble was left
    // in.
    vBulle->setScale(0);
    vBulle->setAlpha(0);
    vGameRef.tweens().to(vGameRef.scope(), vBulle, kPopSeconds, {{Prop::Scale, 1}, {Prop::Alpha, 1}});
    // Runs before the second window opens, so any score side 0 has here comes from the first
    // round.
    if (vGameRef.vNbRound == 2 && vGameRef.vInterface && vGameRef.vInterface->getScore(0) > 0) vAchieveOk = false;
}

void Player::closeGift()
{
    vGameRef.tweens().to(vGameRef.scope(), vBulle, kPopSeconds, {{Prop::Scale, 0}, {Prop::Alpha, 0}});
}

} // namespace vyra::game135
