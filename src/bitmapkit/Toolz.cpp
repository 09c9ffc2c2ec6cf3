/*
 * Holds a linear congruential generator with one static seed, plus helpers that change a display
 * object's rotation, scale or font size in place.
 */
#include "bitmapkit/Toolz.hpp"

#include "platform/app/Runtime.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::kit {

double Toolz::vSeed = -1;

double Toolz::random()
{
    if (vSeed == -1) vSeed = std::floor(Runtime::get().random().next() * 1000000 + 0.5);
    // From seed 1: 9301 + 49297 = 58598, below the modulus, so the draw is 58598 / 233280, about
    // 0.251.
    vSeed = std::fmod(vSeed * 9301 + 49297, 233280);
    return std::abs(vSeed / 233280);
}

void Toolz::setSeed(double seed) { vSeed = seed; }

double Toolz::diffAngle(double a, double b)
{
    double d = b - a;
    while (d < -180) d += 360;
    while (d > 180) d -= 360;
    return d;
}

void Toolz::smoothRotation(DisplayObject& object, double target, double divisor)
{
    if (divisor == 0) return;
    const double r = object.rotation();
    // From 170 towards -170 the gap is -340, so the target becomes 190, and a divisor of 5 turns
    // by 4, to 174.
    if (target - r > 180) target -= 360;
    if (target - r < -180) target += 360;
    object.setRotation(r + (target - r) / divisor);
}

void Toolz::doBump(const std::shared_ptr<DisplayObject>& object)
{
    if (!object) return;
    static Scope bumps;
    auto& tweens = Runtime::get().tweens();
    tweens.killTweensOf(object.get());
    // Back to 1 first, or a pulse cut short would leave its scale as the base of the new one.
    object->setScale(1);
    TweenOptions opts;
    opts.ease = Ease::QuadOut;
    opts.repeat = 5;
    opts.yoyo = true;
    tweens.to(bumps, object, 0.2, {{Prop::Scale, 1.2}}, opts);
}

void Toolz::textReduce(TextField& field)
{
    while (field.overflows()) {
        int size = int(field.format().size) - 1;
        if (size < kMinTextSize) break;
        field.setSize(size);
        field.setY(field.y() + 0.5);
    }
}

} // namespace vyra::kit
