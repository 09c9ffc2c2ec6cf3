// The sound part of the asset check: every packaged music and effect file must open through
// the platform's audio layer, and every music must tell its length.
#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "Checks.hpp"
#include "platform/app/Paths.hpp"
#include "platform/audio/Audio.hpp"

namespace {

std::vector<std::string> filesUnder(const std::filesystem::path& dir)
{
    std::vector<std::string> found;
    std::error_code ec;
    if (!std::filesystem::is_directory(dir, ec)) return found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(dir, ec)) {
        const std::string ext = entry.path().extension().string();
        if (entry.is_regular_file() && (ext == ".mp3" || ext == ".ogg" || ext == ".wav"))
            found.push_back(entry.path().string());
    }
    std::sort(found.begin(), found.end());
    return found;
}

} // namespace

/// Loads every file under music/ and sfx/ of the assets folder; prints each broken one with
/// its name and the reason, and returns how many are broken (0: all good).
namespace vyra::assets {

int checkSound(const std::string& assetsDir)
{
    vyra::Audio& audio = vyra::Audio::get();
    if (!audio.isOpen()) {
        std::fprintf(stderr, "sound: no audio device could be opened (try SDL_AUDIODRIVER=dummy)\n");
        return 1;
    }
    const std::filesystem::path root(assetsDir);
    int broken = 0;
    const auto musics = filesUnder(root / "music");
    if (musics.empty()) {
        std::fprintf(stderr, "%s: no music\n", (root / "music").string().c_str());
        ++broken;
    }
    for (const auto& path : musics) {
        const vyra::MusicRef m = audio.loadMusic(path);
        if (!m) {
            std::fprintf(stderr, "%s: does not open as music\n", path.c_str());
            ++broken;
        } else if (m->duration() <= 0) {
            std::fprintf(stderr, "%s: music of no length\n", path.c_str());
            ++broken;
        }
    }
    const auto effects = filesUnder(root / "sfx");
    if (effects.empty()) {
        std::fprintf(stderr, "%s: no sound effects\n", (root / "sfx").string().c_str());
        ++broken;
    }
    for (const auto& path : effects) {
        const vyra::EffectRef e = audio.loadEffect(path);
        if (!e) {
            std::fprintf(stderr, "%s: does not decode as a sound\n", path.c_str());
            ++broken;
        } else if (e->lengthMs() <= 0) {
            std::fprintf(stderr, "%s: sound of no length\n", path.c_str());
            ++broken;
        }
    }
    return broken;
}

int checkSounds(const CheckOptions& opts)
{
    std::string dir = opts.soundDir;
    if (dir.empty() && opts.files.empty()) {
        std::string beside = vyra::executableDir() + "assets";
        if (std::filesystem::is_directory(beside + "/music")) dir = beside;
    }
    return dir.empty() ? 0 : checkSound(dir);
}

} // namespace vyra::assets
