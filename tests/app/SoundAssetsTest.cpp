// The built music and named sounds: present, decodable through the audio layer, of the
// right length, and levelled as the sound rules ask (measured with sox, as the build does).
#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <regex>
#include <string>

#include "platform/audio/Audio.hpp"

namespace vyra::test {
namespace {

const std::string kAssets = std::string(VYRA_BUILD_DIR) + "/assets/";

struct Levels {
    /// False unless sox ran and reported both levels: a failed measure checks nothing.
    bool measured = false;
    double rms = 0;
    double peak = 0;
};

/// The levels of a file, after the given sox effects (e.g. a trim).
Levels measure(const std::string& path, const std::string& effects = "")
{
    Levels l;
    FILE* p = popen(("sox '" + path + "' -n " + effects + " stats 2>&1").c_str(), "r");
    if (!p) return l;
    std::string text;
    char buf[512];
    while (fgets(buf, sizeof buf, p)) text += buf;
    const int status = pclose(p);
    std::smatch rms, peak;
    if (status != 0 || !std::regex_search(text, rms, std::regex(R"(RMS lev dB\s+(-?[\d.]+))")) ||
        !std::regex_search(text, peak, std::regex(R"(Pk lev dB\s+(-?[\d.]+))"))) {
        ADD_FAILURE() << "sox could not measure " << path << ": " << text;
        return l;
    }
    l.measured = true;
    l.rms = std::stod(rms[1]);
    l.peak = std::stod(peak[1]);
    return l;
}

TEST(SoundAssets, MenuTunesLoopAtTheirLengthAndLevel)
{
    for (const char* name : {"music/menu.mp3", "music/menu_halloween.mp3", "music/menu_christmas.mp3"}) {
        SCOPED_TRACE(name);
        const std::string path = kAssets + name;
        ASSERT_TRUE(std::filesystem::exists(path));
        const MusicRef music = Audio::get().loadMusic(path);
        ASSERT_NE(music, nullptr);
        EXPECT_GE(music->duration(), 25.0);
        EXPECT_LE(music->duration(), 45.0);
        const Levels l = measure(path);
        ASSERT_TRUE(l.measured);
        EXPECT_NEAR(l.rms, -20.0, 1.0);
        EXPECT_LT(l.peak, -1.0);
    }
}

TEST(SoundAssets, EveryNamedSoundIsThereAndStartsAtOnce)
{
    const char* names[] = {"soundButtonSimple", "soundButtonLarge", "soundSlide", "soundMsgbox",
                           "soundClose", "soundGamepick", "soundTicTac", "soundBling",
                           "soundGameAttention", "soundGameEnd", "soundGameIntro", "soundGameOutro",
                           "g0_sfx_score-good", "g0_sfx_score-bad", "g0_sfx_choc", "g0_sfx_release",
                           "g0_sfx_swipe", "g0_sfx_tap"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        const EffectRef e = Audio::get().loadEffect(kAssets + "sfx/" + name + ".ogg");
        ASSERT_NE(e, nullptr);
        EXPECT_GT(e->lengthMs(), 30);
        // No leading silence: the first few milliseconds are already audible.
        const Levels head = measure(kAssets + "sfx/" + name + ".ogg", "trim 0 0.02");
        ASSERT_TRUE(head.measured);
        EXPECT_GT(head.peak, -40.0);
    }
    EXPECT_NE(Audio::get().loadEffect(kAssets + "sfx/interface/camera.mp3"), nullptr);
    for (const char* loop : {"soundGameIntro", "soundGameOutro"}) {
        SCOPED_TRACE(loop);
        const Levels l = measure(kAssets + "sfx/" + loop + ".ogg");
        ASSERT_TRUE(l.measured);
        EXPECT_NEAR(l.rms, -20.0, 1.0);
        EXPECT_LT(l.peak, -1.0);
    }
}

} // namespace
} // namespace vyra::test
