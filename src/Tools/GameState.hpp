#pragma once
/// The game side's part of the driver's state (mode, game, phase, scores, timer, winner,
/// hash). The running game layer installs a provider; outside a game every key is null.

#include <functional>
#include <string>

namespace vyra {

class GameState {
public:
    using Provider = std::function<std::string(const std::string& key)>;
    static void setProvider(Provider p) { provider() = std::move(p); }
    /// The value as JSON text; "null" for what does not apply.
    static std::string value(const std::string& key)
    {
        if (provider()) {
            std::string v = provider()(key);
            if (!v.empty()) return v;
        }
        return "null";
    }

private:
    static Provider& provider()
    {
        static Provider p;
        return p;
    }
};

} // namespace vyra
