// vyra-assets: checks the asset sources with the application's own loaders.
//
//   vyra-assets --check [--art DIR] [--lang DIR] [--sound ASSETS] [FILES...]
//
// With no folder and no files it checks the repository's art/ and lang/ folders (when run
// from the repository root). Each broken file prints one line naming file, line and what is wrong;
// the exit status is 1 when anything is broken.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>

#include "Checks.hpp"

namespace {

int usage()
{
    std::fprintf(stderr, "usage: vyra-assets --check [--art DIR] [--lang DIR] [--sound ASSETS] [FILES...]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    // Sounds are loaded, never played: no sound card is needed.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    using namespace vyra::assets;
    CheckOptions opts;
    bool check = false;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--check") check = true;
        else if (a == "--art" && i + 1 < argc) opts.artDir = argv[++i];
        else if (a == "--lang" && i + 1 < argc) opts.langDir = argv[++i];
        else if (a == "--sound" && i + 1 < argc) opts.soundDir = argv[++i];
        else if (a.rfind("--", 0) == 0) return usage();
        else opts.files.push_back(a);
    }
    if (!check) return usage();
    if (opts.artDir.empty() && opts.langDir.empty() && opts.files.empty()) {
        if (std::filesystem::is_directory("art")) opts.artDir = "art";
        if (std::filesystem::is_directory("lang")) opts.langDir = "lang";
    }

    // One entry per kind of asset.
    struct Check {
        const char* name;
        int (*run)(const CheckOptions&);
    };
    const Check checks[] = {
        {"art", checkArt},
        {"lang", checkLang},
        {"sound", checkSounds},
    };
    int broken = 0;
    for (auto& c : checks) broken += c.run(opts);
    return broken ? 1 : 0;
}
