#pragma once
/// Owner scopes. Every tween, delayed call, tick listener, event listener and completion is
/// registered with a Scope, an RAII member of whoever asked. Once the scope is cancelled or
/// destroyed, nothing registered with it before then ever runs. A cancelled scope can be
/// used again: what is registered after the cancel runs normally.

#include <functional>
#include <memory>

namespace vyra {

/// What a registration keeps: a flag that the scope clears when it is cancelled.
class ScopeToken {
public:
    bool alive() const { return vAlive; }

private:
    friend class Scope;
    bool vAlive = true;
};
using ScopeRef = std::shared_ptr<const ScopeToken>;

class Scope {
public:
    Scope() : vToken(std::make_shared<ScopeToken>()) {}
    ~Scope() { vToken->vAlive = false; }
    Scope(const Scope&) = delete;
    Scope& operator=(const Scope&) = delete;

    /// Everything registered so far will never run.
    void cancel()
    {
        vToken->vAlive = false;
        vToken = std::make_shared<ScopeToken>();
    }
    ScopeRef ref() const { return vToken; }

    /// Wraps a callback so that it does nothing once this registration is cancelled.
    template <class... A>
    std::function<void(A...)> guard(std::function<void(A...)> f) const
    {
        return [t = ref(), f = std::move(f)](A... a) {
            if (t->alive()) f(a...);
        };
    }
    std::function<void()> guard(std::function<void()> f) const
    {
        return [t = ref(), f = std::move(f)]() {
            if (t->alive()) f();
        };
    }

private:
    std::shared_ptr<ScopeToken> vToken;
};

} // namespace vyra
