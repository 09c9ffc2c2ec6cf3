/*
 * Moves one fish through the pond, one step per update. It starts just outside the left or right
 * edge, and each update first looks at the two anglers' hooks, then hangs the fish on one, draws
 * it nearer or lets it swim on, and last turns its art along the path. A free fish that has left
 * on the far side enters again through reset. Once destroyed, a fish ignores both update and
 * reset.
 */
#include "Games/Game213/fish.hpp"

#include <cmath>
#include <optional>

#include "Games/Common/Angles.hpp"
#include "Games/Field.hpp"
#include "Games/Game213/fisherPuppet.hpp"
#include "Games/GameXXX.hpp"
#include "bitmapkit/bitmapClip.hpp"

namespace vyra::game213 {

namespace {
double uniform() { return GameXXX::chance(); }
constexpr double kFieldW = field::kWidth;
} // namespace

std::shared_ptr<fish> fish::create(std::shared_ptr<kit::bitmapClip> clip, int type)
{
    auto f = std::make_shared<fish>();
    f->vBitmapClip = std::move(clip);
    if (f->vBitmapClip) f->addChild(f->vBitmapClip);
    f->vType = type;
    f->reset();
    return f;
}

void fish::reset()
{
    if (vKilled) return;
    vSPuppet = nullptr;
    vHooked = false;
    // Type 0 is half size, the others full size, and reach and speed follow from that: a small
    // fish is drawn from 32 units and swims 1 to 3 units a frame, a big one from 64 units at 0.5
    // to 1.5.
    vScale = vType == 0 ? 0.5 : 1;
    vFishingRadius = 64 * vScale;
    const double w = vBitmapClip ? vBitmapClip->width() : 0;
    if (uniform() < 0.5) {
        vOrientation = 1;
        vX = -w - 32 * uniform();
        vAngle = 0;
    } else {
        vOrientation = -1;
        vX = kFieldW + w + 32 * uniform();
        vAngle = 180;
    }
    if (uniform() < 0.25)
        vY = 280 + 400 * uniform();
    else
        vY = 380 + 200 * uniform();
    // The old position must be the new entry point before the update below, or the first heading
    // would be taken across the whole jump from where the fish left.
    vOldX = vX;
    vOldY = vY;
    vSpeedX = (1 + 2 * uniform()) * (0.5 / vScale) * vOrientation;
    vAngleElastic = 0;
    update(nullptr, nullptr);
}

void fish::update(fisherPuppet* a0, fisherPuppet* a1)
{
    if (vKilled) return;
    fisherPuppet* anglers[2] = {a0, a1};
    std::optional<double> dist[2];
    Vec2 hook[2];
    for (int s = 0; s < 2; ++s) {
        fisherPuppet* a = anglers[s];
        if (!a) continue;
        auto clip = a->hookClip();
        // A hook counts only when its cast has stopped, its clip has reached frame 25 and the fish
        // is not already held by the other angler.
        const bool live = a->vPhase == "stop" && clip && clip->currentFrame() >= 25 && (!vSPuppet || vSPuppet == a);
        if (!live) continue;
        hook[s] = a->hookTipPos();
        if (!vHooked) {
            double d = std::hypot(hook[s].x - vX, hook[s].y - vY);
            if (d == 0) d = 0.00001;
            dist[s] = d;
            if (d <= kBite) {
                vHooked = true;
                vSPuppet = a;
                a->addFish(std::static_pointer_cast<fish>(shared_from_this()));
                if (auto tip = a->hookTip()) tip->gotoAndPlay(std::string("anim,anim_end,stop"));
                if (vBitmapClip) vBitmapClip->gotoAndPlay(std::string("catch,catch_end,loop"));
                vX = hook[s].x;
                vY = hook[s].y;
                biteSound = true;
            }
        } else if (vSPuppet == a) {
            vX = hook[s].x;
            vY = hook[s].y;
        }
    }
    bool drawn = false;
    if (!vHooked) {
        int pick = -1;
        if (dist[0] && dist[1])
            pick = *dist[0] < *dist[1] ? 0 : 1;
        else if (dist[0])
            pick = 0;
        else if (dist[1])
            pick = 1;
        // Each handicap point widens the reach by 32 units: a small fish with handicap 2 comes
        // from under 96 units. The step is at most 3 units, less than the bite distance of 4, so
        // the fish cannot jump over the tip.
        if (pick >= 0 && *dist[pick] < vFishingRadius + 32 * anglers[pick]->vHandicap) {
            const double d = *dist[pick];
            const double step = std::abs(vSpeedX);
            vX += (hook[pick].x - vX) / d * step;
            vY += (hook[pick].y - vY) / d * step;
            drawn = true;
        }
    }
    if (!drawn) {
        vX += vSpeedX;
        vY += 0.4 * vScale * std::cos(vX / 48);
        // A hooked fish stays on its hook whatever its swim step says.
        const double w = vBitmapClip ? vBitmapClip->width() : 0;
        if (!vHooked && ((vOrientation > 0 && vX - w > kFieldW) || (vOrientation < 0 && vX + w < 0))) {
            reset();
            return;
        }
    }
    setPosition(vX, vY);
    const bool moved = vX != vOldX || vY != vOldY;
    const double t = moved ? std::atan2(vY - vOldY, vX - vOldX) * kDegrees : 0;
    // (-180, 180] where this once wrapped into [-180, 180): only a turn of exactly half a circle
    // differs, and then the fish turns the other way round.
    vAngleElastic = wrapDegrees(t - vAngle) * 0.1;
    // The art closes a tenth of the gap each frame: at 40 with a heading of 0 it turns by -4 to
    // 36.
    vAngle = wrapDegrees(vAngle + vAngleElastic);
    setRotation(vAngle);
    vOldX = vX;
    vOldY = vY;
}

void fish::destroy()
{
    vKilled = true;
    vSPuppet = nullptr;
    if (vBitmapClip) {
        vBitmapClip->removeFromParent();
        vBitmapClip->destroy();
    }
    vBitmapClip.reset();
}

} // namespace vyra::game213
