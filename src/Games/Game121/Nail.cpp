/*
 * Moves a nail along the plank when a hammer lands on it. isHit squashes the struck head, tests
 * the lock left by the last perfect hit, then updates vDir and derives the picture's y from it.
 */
#include "Games/Game121/Nail.hpp"

#include <algorithm>

#include "Games/Game121/Game121.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game121 {

namespace {
constexpr double kSquashX = 1.3;
constexpr double kSquashY = 0.7;
constexpr double kSquashSeconds = 0.05;
constexpr double kUnsquashSeconds = 0.15;
} // namespace

Nail::Nail(Game121& game, int pos) : vPos(pos), vGameRef(game)
{
    auto art = game.image("nail");
    if (!art || !game.vWood) return;
    vGraf = kit::bitmapClip::create(art);
    vGraf->setPosition(pos, 0);
    game.vWood->addChildAt(vGraf, 0);
}

bool Nail::isHit(int side, bool perfect)
{
    doBump(side);
    const int now = vGameRef.vInterface ? vGameRef.vInterface->getTimerPlayed() : 0;
    // The starting value -1000 leaves a new nail open at time 0, since 0 + 1000 is not below 500.
    if (now - vLastPerfect < kLockMs) return false;
    if (perfect) {
        vDir = side == 0 ? -kMaxDir : kMaxDir;
        vLastPerfect = now;
    } else {
        // Side 0 counts down: from 1 its plain hit gives 0. At -2 the clamp keeps the nail at y =
        // -50, and the hit still returns true.
        vDir = std::clamp(vDir + (side == 0 ? -1 : 1), -kMaxDir, kMaxDir);
    }
    if (vGraf) vGraf->setY(kStep * vDir);
    return true;
}

void Nail::doBump(int side)
{
    if (!vGraf || (side != 0 && side != 1)) return;
    auto head = vGraf->part(side == 0 ? "mcHead0" : "mcHead1");
    if (!head) return;
    Tweens& tweens = vGameRef.tweens();
    tweens.to(vGameRef.scope(), head, kSquashSeconds, {{Prop::ScaleX, kSquashX}, {Prop::ScaleY, kSquashY}},
              {.ease = Ease::QuadOut, .onComplete = [&game = vGameRef, head] {
                   game.tweens().to(game.scope(), head, kUnsquashSeconds, {{Prop::ScaleX, 1}, {Prop::ScaleY, 1}},
                                        {.ease = Ease::QuadIn});
               }});
}

} // namespace vyra::game121
