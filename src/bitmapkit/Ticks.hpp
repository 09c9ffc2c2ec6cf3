#pragma once
/// Small helpers of the kit over the platform's frame tick and clock.

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/app/Runtime.hpp"
#include "platform/app/Scope.hpp"

namespace vyra::kit {

/// The time animations live in: milliseconds of the runtime's fixed steps, which follow the
/// clock less what late ticks dropped (so a stall moves a clip or a burst no further than the
/// game under it).
inline int64_t nowMs() { return Runtime::get().stepMillis(); }
/// The clock itself, for budgets of real work within a tick.
inline int64_t clockMs() { return Runtime::get().clock().millis(); }

/// Runs `fn` once, at the next frame tick. Whatever `scope` had registered before is dropped,
/// and cancelling or destroying the scope before the tick means `fn` never runs.
inline void nextTick(Scope& scope, std::function<void()> fn)
{
    scope.cancel();
    Runtime::get().onTick(scope, [&scope, fn = std::move(fn)] {
        auto keep = fn; // the registration goes away with the cancel below
        scope.cancel();
        keep();
    });
}

/// Runs `fn` at every frame tick until `scope` is cancelled; drops earlier registrations.
/// For work budgeted per drawn frame (conversions).
inline void everyTick(Scope& scope, std::function<void()> fn)
{
    scope.cancel();
    Runtime::get().onTick(scope, std::move(fn));
}

/// Runs `fn` at every fixed step of the runtime until `scope` is cancelled; drops earlier
/// registrations. For whatever animates (clips, bursts, snow), so that it moves with the game
/// under it, a late tick included.
inline void everyStep(Scope& scope, std::function<void()> fn)
{
    scope.cancel();
    Runtime::get().onStep(scope, std::move(fn));
}

} // namespace vyra::kit
