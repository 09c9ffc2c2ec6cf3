// The art check: every clip file through the real loader, and the art rules that code reads,
// printed as file:line: clip: message (a rule as clip: message).
#include <cstdio>
#include <filesystem>

#include "Checks.hpp"
#include "platform/art/Library.hpp"

namespace vyra::assets {

int checkArt(const CheckOptions& opts)
{
    Library lib;
    size_t files = 0;
    for (auto& f : opts.files)
        if (std::filesystem::path(f).extension() == ".svg") {
            lib.addFile(f);
            ++files;
        }
    if (!opts.artDir.empty()) lib.addFolder(opts.artDir);
    auto broken = lib.checkAll();
    for (auto& msg : checkArtRules(lib, !opts.artDir.empty())) broken.push_back(msg);
    for (auto& msg : broken) std::fprintf(stderr, "%s\n", msg.c_str());
    std::printf("art: %zu files, %zu classes, %zu broken\n", lib.files().size(), lib.classNames().size(),
                broken.size());
    (void)files;
    return int(broken.size());
}

} // namespace vyra::assets
