#pragma once
/// The animation facility: property tweens with easing curves and delayed calls.
///
/// Promises the rest of the application relies on:
/// - quadratic ease-out unless told otherwise; a later tween of a property takes it over;
/// - repeat (-1 for ever), yoyo, delay and from-values;
/// - a tween of 0 s without delay completes at once (inside the call), a delayed call of 0 s
///   waits one tick;
/// - pauseAll holds the tweens and calls that exist, not later ones; resumeAll frees them all;
/// - killTweensOf and killAll are safe from inside any callback; what was killed never runs;
/// - every registration belongs to a Scope and never runs once that scope is cancelled.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <memory>
#include <utility>
#include <vector>

#include "platform/app/Scope.hpp"

namespace vyra {

class DisplayObject;

enum class Ease {
    Linear,
    QuadIn, QuadOut, QuadInOut,
    CubicIn, CubicOut, CubicInOut,
    QuartIn, QuartOut, QuartInOut,
    QuintIn, QuintOut, QuintInOut,
    SineIn, SineOut, SineInOut,
    ExpoIn, ExpoOut, ExpoInOut,
    CircIn, CircOut, CircInOut,
    BackIn, BackOut, BackInOut,
    ElasticIn, ElasticOut, ElasticInOut,
    BounceIn, BounceOut, BounceInOut,
};
/// The eased fraction for t in [0, 1].
double applyEase(Ease e, double t);

/// Properties of a display object that a tween can drive. `Scale` drives both scales.
enum class Prop { X, Y, ScaleX, ScaleY, Scale, Rotation, Alpha, Width, Height };
using PropList = std::vector<std::pair<Prop, double>>;

struct TweenOptions {
    Ease ease = Ease::QuadOut;
    double delay = 0;
    int repeat = 0; ///< extra laps; -1 repeats for ever
    bool yoyo = false;
    double repeatDelay = 0;
    std::function<void()> onStart;
    std::function<void()> onUpdate;
    std::function<void()> onComplete;
};

class Tweens {
public:
    Tweens();
    ~Tweens();

    /// Tweens the properties of `target` from their values when the tween starts to `to`.
    void to(Scope& scope, const std::shared_ptr<DisplayObject>& target, double seconds, PropList to,
            TweenOptions opts = {});
    /// Sets the properties to `from` at once and tweens them back to their present values.
    void from(Scope& scope, const std::shared_ptr<DisplayObject>& target, double seconds, PropList from,
              TweenOptions opts = {});
    void fromTo(Scope& scope, const std::shared_ptr<DisplayObject>& target, double seconds, PropList from,
                PropList to, TweenOptions opts = {});
    /// Tweens a plain value; `key` identifies the tweened thing for killTweensOf.
    void value(Scope& scope, const void* key, double seconds, double from, double to,
               std::function<void(double)> set, TweenOptions opts = {});
    /// Calls `fn` after `seconds` (at least one tick later).
    void delayedCall(Scope& scope, double seconds, std::function<void()> fn, const void* key = nullptr);

    void killTweensOf(const void* target);
    void killDelayedCallsTo(const void* key);
    void killAll();
    void pauseAll();
    void resumeAll();
    bool isTweening(const void* target) const;
    size_t count() const;

    /// Advances every live tween and call by `seconds`; run once per frame tick.
    void advance(double seconds);

private:
    struct Item;
    void add(std::shared_ptr<Item> item);
    std::shared_ptr<Item> makeItem(Scope& scope, const std::shared_ptr<DisplayObject>& target, double seconds,
                                   TweenOptions opts);
    void start(Item& it);
    /// Moves one item on by dt seconds; true once it is over.
    bool step(Item& it, double dt);
    void apply(Item& it, double fraction);
    std::vector<std::shared_ptr<Item>> vItems;
    std::vector<std::shared_ptr<Item>> vIncoming;
    bool vAdvancing = false;
};

} // namespace vyra
