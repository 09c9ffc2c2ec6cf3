/*
 * Animates display object properties and plain values over time, and runs delayed calls, all
 * driven by advance. Each request becomes an Item that add either finishes on the spot or queues;
 * advance then passes the elapsed seconds to step, which waits out the delay, calls start once and
 * apply on each tick. Items belong to a scope and die with it. Killing only sets a flag, and dead
 * items are swept out at the end of advance. Items added by callbacks while advance is running
 * wait in a second list until its steps are done.
 */
#include "platform/tween/Tween.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.hpp"

namespace vyra {

namespace {
// Four parabolas of the same steepness, each touching 1 where it meets the next, with low points
// at 0.75, 0.9375 and 0.984375. For t = 0.5 the second applies: t becomes about -0.045 and the
// result is 0.765625.
double bounceOut(double t)
{
    if (t < 1 / 2.75) return 7.5625 * t * t;
    if (t < 2 / 2.75) {
        t -= 1.5 / 2.75;
        return 7.5625 * t * t + 0.75;
    }
    if (t < 2.5 / 2.75) {
        t -= 2.25 / 2.75;
        return 7.5625 * t * t + 0.9375;
    }
    t -= 2.625 / 2.75;
    return 7.5625 * t * t + 0.984375;
}
double elasticOut(double t)
{
    // The ends are pinned because the decaying sine has not died out at t = 1, where the formula
    // would give about 1.0005 and leave the property off its target.
    if (t <= 0 || t >= 1) return t <= 0 ? 0 : 1;
    const double p = 0.3;
    return std::pow(2, -10 * t) * std::sin((t - p / 4) * (2 * kPi) / p) + 1;
}
// Plays the curve at double speed to half height, then its mirror image. With a quadratic, t =
// 0.75 gives 1 - 0.25 / 2 = 0.875.
template <class F>
double inOut(F in, double t)
{
    return t < 0.5 ? in(t * 2) / 2 : 1 - in((1 - t) * 2) / 2;
}
// Turns an ease-in into its ease-out by reversing both axes: a quadratic at t = 0.25 gives 1 -
// 0.5625 = 0.4375.
template <class F>
double outOf(F in, double t)
{
    return 1 - in(1 - t);
}
} // namespace

// Time is clamped to 0..1, but the result is not: the back and elastic curves leave that range,
// and BackIn at 0.5 gives about -0.088. Properties and value setters therefore receive numbers
// beyond their end points.
double applyEase(Ease e, double t)
{
    t = std::clamp(t, 0.0, 1.0);
    auto pw = [](int n) { return [n](double x) { return std::pow(x, n); }; };
    auto sine = [](double x) { return 1 - std::cos(x * kPi / 2); };
    // Zero is special because the power alone would start at 2^-10, a small jump away from the
    // start value.
    auto expo = [](double x) { return x <= 0 ? 0 : std::pow(2, 10 * (x - 1)); };
    auto circ = [](double x) { return 1 - std::sqrt(std::max(0.0, 1 - x * x)); };
    auto back = [](double x) {
        const double s = 1.70158;
        return x * x * ((s + 1) * x - s);
    };
    auto elasticIn = [](double x) { return 1 - elasticOut(1 - x); };
    auto bounceIn = [](double x) { return 1 - bounceOut(1 - x); };
    switch (e) {
    case Ease::Linear: return t;
    case Ease::QuadIn: return pw(2)(t);
    case Ease::QuadOut: return outOf(pw(2), t);
    case Ease::QuadInOut: return inOut(pw(2), t);
    case Ease::CubicIn: return pw(3)(t);
    case Ease::CubicOut: return outOf(pw(3), t);
    case Ease::CubicInOut: return inOut(pw(3), t);
    case Ease::QuartIn: return pw(4)(t);
    case Ease::QuartOut: return outOf(pw(4), t);
    case Ease::QuartInOut: return inOut(pw(4), t);
    case Ease::QuintIn: return pw(5)(t);
    case Ease::QuintOut: return outOf(pw(5), t);
    case Ease::QuintInOut: return inOut(pw(5), t);
    case Ease::SineIn: return sine(t);
    case Ease::SineOut: return outOf(sine, t);
    case Ease::SineInOut: return inOut(sine, t);
    case Ease::ExpoIn: return expo(t);
    case Ease::ExpoOut: return outOf(expo, t);
    case Ease::ExpoInOut: return inOut(expo, t);
    case Ease::CircIn: return circ(t);
    case Ease::CircOut: return outOf(circ, t);
    case Ease::CircInOut: return inOut(circ, t);
    case Ease::BackIn: return back(t);
    case Ease::BackOut: return outOf(back, t);
    case Ease::BackInOut: return inOut(back, t);
    case Ease::ElasticIn: return elasticIn(t);
    case Ease::ElasticOut: return elasticOut(t);
    case Ease::ElasticInOut: return inOut(elasticIn, t);
    case Ease::BounceIn: return bounceIn(t);
    case Ease::BounceOut: return bounceOut(t);
    case Ease::BounceInOut: return inOut(bounceIn, t);
    }
    return t;
}

namespace {
// Scale is read from the x scale alone, so a tween of Scale on an unevenly scaled object starts
// from that.
double getProp(const DisplayObject& o, Prop p)
{
    switch (p) {
    case Prop::X: return o.x();
    case Prop::Y: return o.y();
    case Prop::ScaleX: return o.scaleX();
    case Prop::ScaleY: return o.scaleY();
    case Prop::Scale: return o.scaleX();
    case Prop::Rotation: return o.rotation();
    case Prop::Alpha: return o.alpha();
    case Prop::Width: return o.width();
    case Prop::Height: return o.height();
    }
    return 0;
}
void setProp(DisplayObject& o, Prop p, double v)
{
    switch (p) {
    case Prop::X: o.setX(v); break;
    case Prop::Y: o.setY(v); break;
    case Prop::ScaleX: o.setScaleX(v); break;
    case Prop::ScaleY: o.setScaleY(v); break;
    case Prop::Scale: o.setScale(v); break;
    case Prop::Rotation: o.setRotation(v); break;
    case Prop::Alpha: o.setAlpha(v); break;
    case Prop::Width: o.setWidth(v); break;
    case Prop::Height: o.setHeight(v); break;
    }
}
// Tells whether two properties write the same thing. Scale collides with ScaleX and ScaleY, while
// those two can run side by side.
bool overlaps(Prop a, Prop b)
{
    if (a == b) return true;
    auto isScale = [](Prop p) { return p == Prop::Scale || p == Prop::ScaleX || p == Prop::ScaleY; };
    return isScale(a) && isScale(b) && (a == Prop::Scale || b == Prop::Scale);
}
} // namespace

// One record serves three kinds: Tween uses target and channels, Value uses set with vFrom and
// vTo, Call uses only the delay and call.
struct Tweens::Item {
    struct Channel {
        Prop prop;
        double from = 0, to = 0;
        // True when the start value was fixed at creation; start then leaves it alone instead of
        // reading the property.
        bool fromGiven = false;
        // Cleared when a later tween takes over this property; the item's other channels go on.
        bool active = true;
    };
    enum class Kind { Tween, Value, Call } kind = Kind::Tween;
    ScopeRef scope;
    // Compared by address only, to find the items that belong to an object or caller.
    const void* key = nullptr;
    // Weak, so a tween does not keep its object alive; once the object is gone, start or apply
    // kills the item.
    std::weak_ptr<DisplayObject> target;
    double duration = 0;
    double elapsed = 0; ///< time since creation, the delay included
    TweenOptions opts;
    std::vector<Channel> channels;
    std::function<void(double)> set;
    double vFrom = 0, vTo = 0;
    std::function<void()> call;
    bool started = false;
    bool killed = false;
    bool paused = false;
    bool reversed = false;
    int lapsDone = 0;

    // The scope is dereferenced here, so it must be set before an item reaches add.
    bool dead() const { return killed || !scope->alive(); }
};

Tweens::Tweens() = default;
Tweens::~Tweens() = default;

void Tweens::add(std::shared_ptr<Item> item)
{
    // A tween of no length and no delay is over before the call that made it returns.
    if (item->kind != Item::Kind::Call && item->duration <= 0 && item->opts.delay <= 0) {
        // A step of zero time applies the end values and runs the callbacks. Only an item with
        // laps left to repeat remains to be queued.
        if (step(*item, 0)) return;
    }
    if (vAdvancing)
        vIncoming.push_back(std::move(item));
    else
        vItems.push_back(std::move(item));
}

// Runs once per item, when its delay is over and not again for repeats. Start values are read this
// late so that a delayed tween continues from wherever the property is by then.
void Tweens::start(Item& it)
{
    it.started = true;
    if (it.kind == Item::Kind::Tween) {
        auto target = it.target.lock();
        if (!target) {
            it.killed = true;
            return;
        }
        for (auto& c : it.channels)
            if (!c.fromGiven) c.from = getProp(*target, c.prop);
        // A later tween takes over the properties it drives.
        auto takeOver = [&](std::vector<std::shared_ptr<Item>>& list) {
            for (auto& other : list) {
                if (other.get() == &it || other->kind != Item::Kind::Tween || other->dead()) continue;
                // Only tweens that have started lose properties. One still waiting on its delay is
                // left alone and takes over in its turn when it starts.
                if (other->key != it.key || !other->started) continue;
                bool anyLeft = false;
                for (auto& oc : other->channels) {
                    for (auto& c : it.channels)
                        if (overlaps(oc.prop, c.prop)) oc.active = false;
                    anyLeft |= oc.active;
                }
                // A tween with no channel left is killed outright, so its onComplete does not run.
                if (!anyLeft) other->killed = true;
            }
        };
        takeOver(vItems);
        takeOver(vIncoming);
    }
    if (it.opts.onStart) {
        auto f = it.opts.onStart;
        f();
    }
}

void Tweens::apply(Item& it, double fraction)
{
    // A reversed lap evaluates the ease at the mirrored time, retracing the curve instead of
    // easing afresh: QuadIn at fraction 0.25 gives 0.75 squared, 0.5625.
    double e = applyEase(it.opts.ease, it.reversed ? 1 - fraction : fraction);
    if (it.kind == Item::Kind::Value) {
        if (it.set) it.set(it.vFrom + (it.vTo - it.vFrom) * e);
        return;
    }
    auto target = it.target.lock();
    if (!target) {
        it.killed = true;
        return;
    }
    for (auto& c : it.channels)
        if (c.active) setProp(*target, c.prop, c.from + (c.to - c.from) * e);
}

// Moves one item on by dt and returns true once it is finished or dead. A paused item gathers no
// time, not even towards its delay.
bool Tweens::step(Item& it, double dt)
{
    if (it.dead()) return true;
    if (it.paused) return false;
    it.elapsed += dt;
    if (it.kind == Item::Kind::Call) {
        // The small tolerance absorbs rounding: ten steps of 0.1 add up to slightly less than 1
        // and would miss a delay of 1. A call without delay waits for a tick that has a positive
        // length.
        if (it.elapsed + 1e-9 < it.opts.delay || (dt <= 0 && it.opts.delay <= 0)) return false;
        // Marked dead before the callback runs, so count no longer includes it and a nested
        // advance cannot fire it again.
        it.killed = true;
        auto f = std::move(it.call);
        if (f) f();
        return true;
    }
    if (it.elapsed + 1e-9 < it.opts.delay) return false;
    if (!it.started) {
        start(it);
        if (it.dead()) return true;
    }
    double local = it.elapsed - it.opts.delay;
    double frac = it.duration > 0 ? local / it.duration : 1;
    if (frac < 1) {
        apply(it, frac);
        if (it.opts.onUpdate) it.opts.onUpdate();
        return it.dead();
    }
    // The last step of a lap lands exactly on its end, however far the tick overshot.
    apply(it, 1);
    if (it.opts.onUpdate && !it.dead()) it.opts.onUpdate();
    if (it.dead()) return true;
    // A negative repeat goes on without end. Otherwise it counts the extra laps, so 2 means three
    // laps in all.
    if (it.opts.repeat < 0 || it.lapsDone < it.opts.repeat) {
        ++it.lapsDone;
        if (it.opts.yoyo) it.reversed = !it.reversed;
        // The next lap starts after the repeat delay, keeping the time that overshot.
        double over = it.duration > 0 ? local - it.duration : 0;
        // Rewinds to before the delay mark. With delay 1, duration 2 and repeatDelay 0.5, reaching
        // 3.1 overshoots by 0.1 and sets elapsed to 0.6, so the next lap begins 0.4 seconds later.
        it.elapsed = it.opts.delay - it.opts.repeatDelay + over;
        if (it.duration <= 0 && it.opts.repeatDelay <= 0) return false; // one lap per tick at most
        return false;
    }
    // Set before onComplete, so inside that callback isTweening no longer sees this item.
    it.killed = true;
    if (it.opts.onComplete) {
        auto f = std::move(it.opts.onComplete);
        f();
    }
    return true;
}

void Tweens::advance(double seconds)
{
    // The former value is restored afterwards, so an advance called from a callback does not end
    // the outer one's deferral.
    bool was = vAdvancing;
    vAdvancing = true;
    // The copy shares ownership, so callbacks may change the lists while each item being stepped
    // stays alive.
    auto snapshot = vItems;
    for (auto& it : snapshot) step(*it, seconds);
    vAdvancing = was;
    std::erase_if(vItems, [](auto& i) { return i->dead(); });
    for (auto& i : vIncoming)
        if (!i->dead()) vItems.push_back(i);
    vIncoming.clear();
}

// Fills in what the object tweens share and leaves the channels to the caller. The key is the
// object's address, which is what killTweensOf and isTweening compare.
std::shared_ptr<Tweens::Item> Tweens::makeItem(Scope& scope, const std::shared_ptr<DisplayObject>& target,
                                               double seconds, TweenOptions opts)
{
    auto it = std::make_shared<Item>();
    it->scope = scope.ref();
    it->key = target.get();
    it->target = target;
    it->duration = seconds;
    it->opts = std::move(opts);
    return it;
}

void Tweens::to(Scope& scope, const std::shared_ptr<DisplayObject>& target, double seconds, PropList to,
                TweenOptions opts)
{
    if (!target) return;
    auto it = makeItem(scope, target, seconds, std::move(opts));
    // The start value 0 is a filler; start replaces it with the property's value.
    for (auto& [p, v] : to) it->channels.push_back({p, 0, v, false, true});
    add(std::move(it));
}

// Animates towards the values the object has now. Each is read before it is overwritten: an object
// at x 100 with 0 given gets a channel from 0 to 100 and moves to 0 at once, even if a delay
// follows.
void Tweens::from(Scope& scope, const std::shared_ptr<DisplayObject>& target, double seconds, PropList from,
                  TweenOptions opts)
{
    if (!target) return;
    auto it = makeItem(scope, target, seconds, std::move(opts));
    for (auto& [p, v] : from) {
        it->channels.push_back({p, v, getProp(*target, p), true, true});
        setProp(*target, p, v);
    }
    add(std::move(it));
}

// The properties in `to` are the ones animated. One without a partner in `from` starts at its
// current value; one that is only in `from` is set once and then left.
void Tweens::fromTo(Scope& scope, const std::shared_ptr<DisplayObject>& target, double seconds, PropList from,
                    PropList to, TweenOptions opts)
{
    if (!target) return;
    auto it = makeItem(scope, target, seconds, std::move(opts));
    for (auto& [p, v] : to) {
        double f = getProp(*target, p);
        for (auto& [fp, fv] : from)
            if (fp == p) f = fv;
        it->channels.push_back({p, f, v, true, true});
    }
    for (auto& [p, v] : from) setProp(*target, p, v);
    add(std::move(it));
}

// The key serves only to find the item again; with a null key it can be stopped through its scope
// or killAll, but not by killTweensOf.
void Tweens::value(Scope& scope, const void* key, double seconds, double from, double to,
                   std::function<void(double)> set, TweenOptions opts)
{
    auto it = std::make_shared<Item>();
    it->kind = Item::Kind::Value;
    it->scope = scope.ref();
    it->key = key;
    it->duration = seconds;
    it->vFrom = from;
    it->vTo = to;
    it->set = std::move(set);
    it->opts = std::move(opts);
    add(std::move(it));
}

// The wait is stored as the item's delay, so pausing and killing work on it as they do on tweens.
void Tweens::delayedCall(Scope& scope, double seconds, std::function<void()> fn, const void* key)
{
    auto it = std::make_shared<Item>();
    it->kind = Item::Kind::Call;
    it->scope = scope.ref();
    it->key = key;
    it->opts.delay = seconds;
    it->call = std::move(fn);
    add(std::move(it));
}

// Stops delayed calls with this key as well as tweens. Values stay where they are and onComplete
// does not run.
void Tweens::killTweensOf(const void* target)
{
    if (!target) return;
    // Both lists are searched, since a callback may want to stop something added during the same
    // advance.
    for (auto* list : {&vItems, &vIncoming})
        for (auto& i : *list)
            if (i->key == target) i->killed = true;
}

void Tweens::killDelayedCallsTo(const void* key)
{
    if (!key) return;
    for (auto* list : {&vItems, &vIncoming})
        for (auto& i : *list)
            if (i->key == key && i->kind == Item::Kind::Call) i->killed = true;
}

void Tweens::killAll()
{
    for (auto* list : {&vItems, &vIncoming})
        for (auto& i : *list) i->killed = true;
}

// Pauses only the items that exist now; anything added later runs.
void Tweens::pauseAll()
{
    for (auto* list : {&vItems, &vIncoming})
        for (auto& i : *list) i->paused = true;
}

void Tweens::resumeAll()
{
    for (auto* list : {&vItems, &vIncoming})
        for (auto& i : *list) i->paused = false;
}

// Delayed calls do not count, but tweens that are paused or still waiting on their delay do.
bool Tweens::isTweening(const void* target) const
{
    for (auto* list : {&vItems, &vIncoming})
        for (auto& i : *list)
            if (i->key == target && !i->dead() && i->kind != Item::Kind::Call) return true;
    return false;
}

// Skips items that are dead but not yet swept out by advance.
size_t Tweens::count() const
{
    size_t n = 0;
    for (auto* list : {&vItems, &vIncoming})
        for (auto& i : *list) n += !i->dead();
    return n;
}

} // namespace vyra
