#pragma once
/// Fixed places to report usage, record achievements and share a picture. None of them has
/// an effect in this product: they send, store and count nothing. Callers make their calls
/// all the same, so a real service could be put behind them without touching the callers.

#include <functional>
#include <string>

namespace vyra {

/// The usage-event facade. It never runs (vRunning stays false), so every call returns at once.
class GAStats {
public:
    /// `propertyId` is the analytics property (a setting; empty in development builds).
    explicit GAStats(std::string propertyId = {}) : vPropertyId(std::move(propertyId)) {}
    void Stats_PageView(const std::string& screen);
    void Stats_Event(const std::string& category, const std::string& action, const std::string& label = {},
                     int value = 0);
    void Stats_Custom(const std::string& text);
    void Stats_Error(const std::string& error);
    void appLaunched();
    bool running() const { return vRunning; }

private:
    std::string vPropertyId;
    bool vRunning = false;
};

/// The achievement facade; it records nothing. Its constructor calls back at once.
class Achiev {
public:
    explicit Achiev(const std::function<void()>& ready = {})
    {
        if (ready) ready();
    }
    void onAchievDone(const std::string& name);
    void incCounter(const std::string& counter, int amount = 1);
    void open();
    void initAfterAll();
    void doSubmitAchieve(const std::string& name);
    void resetAll();
};

} // namespace vyra
