#pragma once
#include <cstdint>
#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "platform/app/Clock.hpp"

namespace vyra::drive {

struct Options {
    int width = 640, height = 960;
    uint64_t seed = 1;
    std::string dataDir;
    std::optional<Date> date;
    std::string locale = "en";
    std::vector<std::string> cameras; ///< --camera, once for each camera
};

/// Runs a script; returns the process's exit code.
int run(const Options& opts, std::istream& script);

} // namespace vyra::drive
