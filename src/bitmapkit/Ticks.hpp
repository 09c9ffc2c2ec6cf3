#pragma once
/// Small helpers of the kit over the platform's frame tick and clock.

#include <cstdint>
#include <functional>
#include <utility>

#include "platform/app/Runtime.hpp"
#include "platform/app/Scope.hpp"

namespace vyra::kit {

inline int64_t nowMs() { return Runtime::get().clock().millis(); }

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
inline void everyTick(Scope& scope, std::function<void()> fn)
{
    scope.cancel();
    Runtime::get().onTick(scope, std::move(fn));
}

} // namespace vyra::kit
