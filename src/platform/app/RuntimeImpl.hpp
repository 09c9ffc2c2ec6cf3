/*
 * Keeps the runtime's listener lists and touch table, and turns raw pointer positions into display
 * events. A pointer stays in the table under its key from touchDown to touchUp; at each stage the
 * stage is hit-tested and the object found gets the events. Handlers run in the middle of these
 * methods and may change the table, so touches are copied or looked up again around a dispatch.
 * Listener entries whose scope has died leave their list the next time callAll runs over it.
 */
#pragma once
// Internal to the platform: the runtime's state, shared by its source files.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Runtime.hpp"
#include "platform/display/ScreenRenderer.hpp"
#include "platform/display/Stage.hpp"
#include "platform/tween/Tween.hpp"

struct SDL_Window;

namespace vyra {

class Library;

namespace detail {
inline constexpr int kMaxTouchId = 10000000;
inline constexpr int64_t kMouseKey = -1;

// The callable is shared, so the snapshot in callAll copies cheaply and a callback outlives the
// removal of its list entry while it runs.
template <class F>
struct Registered {
    ScopeRef scope;
    std::shared_ptr<F> fn;
};

/// Calls every live entry of a list (a snapshot, so callbacks may register more).
template <class F, class... A>
void callAll(std::vector<Registered<F>>& list, A&&... args)
{
    std::erase_if(list, [](auto& r) { return !r.scope->alive(); });
    auto snapshot = list;
    // Liveness is tested again here because an earlier callback of the same round may have
    // cancelled a later one's scope. The arguments go on as lvalues, so one callback cannot move
    // them away from the next.
    for (auto& r : snapshot)
        if (r.scope->alive()) (*r.fn)(args...);
}
} // namespace detail

using detail::Registered;
using detail::callAll;

struct Runtime::Impl {
    SDL_Window* window = nullptr;
    std::unique_ptr<ScreenRenderer> renderer;
    std::shared_ptr<Stage> stage = std::make_shared<Stage>();
    Tweens tweens;
    std::shared_ptr<Library> library; // made on first use (RuntimeLibrary.cpp)
    std::unique_ptr<Clock> clock = makeSystemClock();
    std::unique_ptr<RandomSource> random = makeSystemRandom();
    int64_t lastTickMs = 0;
    /// Milliseconds of the clock not yet run as steps (less than one step either way).
    double owedMs = 0;
    bool drawnSinceTick = false; ///< a frame was drawn since the last tick
    std::vector<Registered<std::function<void()>>> tickListeners;
    std::vector<Registered<std::function<void()>>> stepListeners;
    std::vector<Registered<std::function<void(Lifecycle)>>> lifecycleListeners;
    std::vector<Registered<std::function<void(const std::string&)>>> textListeners;
    std::vector<Registered<std::function<void(const std::string&)>>> keyListeners;

    struct Touch {
        int id = 0;
        bool primary = false;
        std::weak_ptr<DisplayObject> downTarget;
        std::weak_ptr<DisplayObject> over;
        double x = 0, y = 0;
    };
    std::map<int64_t, Touch> touches;
    int nextTouchId = 1;
    bool minimized = false;

    std::shared_ptr<DisplayObject> targetAt(double x, double y)
    {
        DisplayObject* t = stage->hitTarget(x, y);
        return t ? t->shared_from_this() : stage;
    }

    static void send(const std::shared_ptr<DisplayObject>& at, EventType type, const Touch& t, bool bubbles = true)
    {
        if (!at) return;
        Event e;
        e.type = type;
        e.touchId = t.id;
        e.isPrimary = t.primary;
        e.stageX = t.x;
        e.stageY = t.y;
        e.target = at.get();
        e.bubbles = bubbles;
        at->dispatch(e);
    }

    void touchDown(int64_t key, double x, double y)
    {
        // A second press under a key still down first ends the old touch, so its TouchEnd is sent
        // before the new TouchBegin.
        if (touches.count(key)) touchUp(key, x, y);
        Touch t;
        t.id = nextTouchId++;
        if (nextTouchId >= detail::kMaxTouchId) nextTouchId = 1;
        // Must be read before the touch is stored. A second finger stays non-primary even after
        // the first one lifts.
        t.primary = touches.empty();
        t.x = x;
        t.y = y;
        auto target = targetAt(x, y);
        t.downTarget = target;
        t.over = target;
        touches[key] = t;
        send(target, EventType::TouchBegin, t);
        if (t.primary) send(target, EventType::MouseDown, t);
    }

    void touchMove(int64_t key, double x, double y)
    {
        auto it = touches.find(key);
        if (it == touches.end()) return;
        Touch& t = it->second;
        t.x = x;
        t.y = y;
        auto target = targetAt(x, y);
        auto old = t.over.lock();
        if (old && old != target) {
            // Roll-out reaches the old object and those of its ancestors the finger has left.
            Touch copy = t;
            for (DisplayObject* o = old.get(); o; o = o->parent()) {
                auto* c = o->asContainer();
                if (c && c->contains(target.get())) break;
                // Does not bubble, since this loop visits the ancestors itself; bubbling would
                // reach them several times.
                send(o->shared_from_this(), EventType::TouchRollOut, copy, false);
            }
        }
        // A roll-out handler may have ended this touch, which leaves `t` and `it` dangling, so the
        // entry is looked up afresh.
        auto found = touches.find(key);
        if (found == touches.end()) return;
        found->second.over = target;
        Touch copy = found->second;
        send(target, EventType::TouchMove, copy);
    }

    void touchUp(int64_t key, double x, double y)
    {
        auto it = touches.find(key);
        if (it == touches.end()) return;
        Touch t = it->second;
        // Removed before any event goes out, so handlers already see the finger as lifted.
        touches.erase(it);
        t.x = x;
        t.y = y;
        auto target = targetAt(x, y);
        auto down = t.downTarget.lock();
        send(target, EventType::TouchEnd, t);
        // A tap needs the release on the pressed object or, when that is a container, on something
        // inside it. If the pressed object has died, there is no tap.
        bool same = down && (down == target || (down->asContainer() && down->asContainer()->contains(target.get())));
        if (same) send(target, EventType::TouchTap, t);
        if (t.primary) {
            send(target, EventType::MouseUp, t);
            if (same) send(target, EventType::Click, t);
        }
    }

    /// A cancelled touch ends like a lifted one.
    void endAllTouches()
    {
        while (!touches.empty()) {
            auto [key, t] = *touches.begin();
            touchUp(key, t.x, t.y);
        }
    }
};

} // namespace vyra
