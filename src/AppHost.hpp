#pragma once
/// The whole application in one object, for the game's own main loop and for the driver:
/// the runtime, the shell, and the state the driver reports.

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/Clock.hpp"

namespace vyra {

class Runtime;
class VYRA_Main;
class ManualClock;

struct AppHostOptions {
    int width = 0, height = 0;  ///< 0: the platform chooses the window
    bool simulated = false;     ///< a manual clock advanced by tick(), and a seeded random source
    uint64_t seed = 1;
    std::string dataDir;        ///< empty: the user's storage folder
    std::string locale;         ///< empty: the system's language
    std::optional<Date> date;   ///< the simulated date
    std::vector<std::string> cameras; ///< pictures fed as the cameras, one each (empty ones left out)
    std::string systemName;     ///< empty: the system's own name
};

class AppHost {
public:
    explicit AppHost(AppHostOptions opts);
    ~AppHost();

    Runtime& runtime() { return *vRuntime; }
    VYRA_Main& main() { return *vMain; }
    /// One simulated tick of 1/60 s: events delivered, then the tick's work.
    void tick();
    /// One tick that comes `seconds` late.
    void stall(double seconds);
    /// The state as one line of JSON (the driver's `state`).
    std::string stateJson() const;
    /// One value of the state as JSON text ("null" when unknown).
    std::string stateValue(const std::string& key) const;
    /// Runs a statement through the database queue, ticking until it answers; the rows as JSON.
    std::string sqlJson(const std::string& query, std::string* error = nullptr);
    const AppHostOptions& options() const { return vOpts; }
    /// The simulated (or real) milliseconds since start.
    int64_t millis() const;

private:
    AppHostOptions vOpts;
    std::unique_ptr<Runtime> vRuntime;
    ManualClock* vClock = nullptr;
    std::shared_ptr<VYRA_Main> vMain;
};

} // namespace vyra
