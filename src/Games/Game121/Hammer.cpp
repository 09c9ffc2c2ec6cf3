/*
 * Animates one side's hammer as a small state machine held in vMode. The first onFrame raises it,
 * a tap through onHit starts a swing when it is ready, and the end of the swing runs strike, which
 * begins the return and hands the impact to Game121::hitNail. Tween completions make the hammer
 * ready again, so taps during a swing or a return are dropped, not queued.
 */
#include "Games/Game121/Hammer.hpp"

#include "Games/Game121/Game121.hpp"
#include "Games/ModeLink.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game121 {

Hammer::Hammer(Game121& game, int side) : vSide(side), vGameRef(game)
{
    vGraf = Sprite::make();
    vGraf->setPosition(field::kCenterX, field::kMiddle);
    // Half a turn about the field's centre carries side 1's hammer to the opposite edge, so one
    // pair of pivot numbers serves both sides.
    if (side == 1) vGraf->setRotation(180);
    game.vGame->addChild(vGraf);

    vHammer = kit::bitmapClip::create(game.image("hammer"));
    vHammer->setPosition(kPivotX, kPivotY);
    vHammer->setRotation(kRestRotation);
    vGraf->addChild(vHammer);

    vPuppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
    if (vPuppet) {
        vPuppet->setScale(kPuppetScale);
        vPuppet->setRotation(kPuppetRotation);
        vPuppet->hideShadow();
        vHammer->addChild(vPuppet);
    }
}

void Hammer::onFrame(double)
{
    if (vMode != kNotRaised) return;
    vMode = kBusy;
    vGameRef.tweens().to(vGameRef.scope(), vHammer, kRaiseSeconds, {{Prop::Rotation, kRaisedRotation}},
                         {.onComplete = [this] { vMode = kReady; }});
}

void Hammer::onHit()
{
    if (vMode != kReady) return;
    vMode = kBusy;
    ++vSwings;
    // At plank speed 100 the divisor is 1 and the swing lasts 0.03 s; at 350 it is 3.5, about
    // 0.0086 s.
    vGameRef.tweens().to(vGameRef.scope(), vHammer, kSwingSeconds / vGameRef.getWoodSpeedCoef(),
                         {{Prop::Rotation, kStrikeRotation}}, {.ease = Ease::QuadOut, .onComplete = [this] { strike(); }});
}

void Hammer::strike()
{
    // Started ahead of the end check, so even a late strike lifts the hammer again.
    vGameRef.tweens().to(vGameRef.scope(), vHammer, kReturnSeconds, {{Prop::Rotation, kRaisedRotation}},
                         {.ease = Ease::QuadOut, .onComplete = [this] { vMode = kReady; }});
    // A strike that lands after the end changes nothing, not even the face.
    if (vGameRef.isGameOver()) return;
    vGameRef.hitNail(vSide);
    if (!vPuppet) return;
    vPuppet->changeFace(MyPuppet::FACE_SAD);
    // Held weakly so that the pending call does not keep the puppet alive.
    std::weak_ptr<MyPuppet> puppet = vPuppet;
    vGameRef.delayedCall(kSadSeconds, [&game = vGameRef, puppet] {
        if (auto p = puppet.lock(); p && !game.isGameOver()) p->changeFace(MyPuppet::FACE_NORMAL);
    });
}

} // namespace vyra::game121
