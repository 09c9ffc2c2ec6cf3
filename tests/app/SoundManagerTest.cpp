// The sound manager on the real mixer (dummy driver) with the real packaged sounds, on a
// manual clock: effects end by the clock, music plays in real time.
#include <gtest/gtest.h>

#include <chrono>
#include <set>
#include <thread>

#include "Tools/sound/GenericSound.hpp"
#include "Tools/sound/SoundManager.hpp"
#include "support/RuntimeFixture.hpp"

namespace vyra::test {
namespace {

// A library sound long enough to outlast any test's real time (a loop of the intro).
constexpr const char* kLong = "soundGameIntro";
constexpr const char* kShort = "soundTicTac";

class SoundManagerTest : public RuntimeFixture {
protected:
    void SetUp() override
    {
        RuntimeFixture::SetUp();
        sound = std::make_unique<SoundManager>(std::string(VYRA_BUILD_DIR) + "/assets");
        setVolumes(100.0, 100.0);
    }
    void TearDown() override
    {
        sound.reset();
        RuntimeFixture::TearDown();
        Audio::shutdown();
    }
    void setVolumes(const Value& music, const Value& sfx)
    {
        sound->onConfigReady({{"music_volume", music}, {"sound_volume", sfx}});
    }
    static void sleepMs(int ms) { std::this_thread::sleep_for(std::chrono::milliseconds(ms)); }
    /// Sleeps until the mixer has played the music past `ms`, for at most 10 s of real time:
    /// on a loaded machine the mixer's thread may lag far behind the wall clock.
    void playPast(double ms)
    {
        for (int i = 0; i < 1000 && sound->musicPosition() <= ms; ++i) sleepMs(10);
    }

    std::unique_ptr<SoundManager> sound;
};

TEST_F(SoundManagerTest, TheTwentyFirstEffectIsDroppedButALateFileStillPlays)
{
    for (int i = 0; i < SoundManager::MAX_SFX; ++i) ASSERT_NE(sound->playFX(kLong), nullptr) << i;
    EXPECT_EQ(sound->effectCount(), 20);
    EXPECT_EQ(sound->playFX(kShort), nullptr);
    EXPECT_EQ(sound->playFX("soundBling,soundTicTac,soundClose"), nullptr);
    EXPECT_EQ(sound->effectCount(), 20);

    // A file asked for below the limit and loaded while 20 play makes 21.
    sound->playFX("");
    EXPECT_EQ(sound->playFX("sfx/interface/camera.mp3"), nullptr); // a file: no handle
    for (int i = 0; i < SoundManager::MAX_SFX; ++i) sound->playFX(kLong);
    ticks(1);
    EXPECT_EQ(sound->effectCount(), 21);
    EXPECT_TRUE(sound->missing().empty());
}

TEST_F(SoundManagerTest, AtVolumeZeroEffectsStartSilentlyCountAndCallBack)
{
    setVolumes(100.0, std::string("0")); // read back from the database as text
    int done = 0;
    const SFXRef h = sound->playFX(kShort, 1, 1, [&] { ++done; });
    ASSERT_NE(h, nullptr);
    EXPECT_EQ(sound->effectCount(), 1);
    EXPECT_EQ(Audio::get().volume(h->sndChn), 0.0);
    seconds(h->vSound->lengthMs() / 1000.0 + 0.1);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(sound->effectCount(), 0);

    // The channel volume is factor x percentage; factors above 1 play at full volume.
    setVolumes(100.0, 50.0);
    EXPECT_NEAR(Audio::get().volume(sound->playFX(kLong)->sndChn), 0.5, 0.01);
    EXPECT_NEAR(Audio::get().volume(sound->playFX(kLong, 0.5)->sndChn), 0.25, 0.01);
    EXPECT_EQ(Audio::get().volume(sound->playFX(kLong, 4)->sndChn), 1.0);
}

TEST_F(SoundManagerTest, ACommaListPlaysOneOfItsNames)
{
    const std::string dir = std::string(VYRA_BUILD_DIR) + "/assets/sfx/";
    std::set<std::string> heard;
    for (int i = 0; i < 40; ++i) {
        const SFXRef h = sound->playFX("soundBling, soundTicTac,soundClose");
        ASSERT_NE(h, nullptr);
        heard.insert(h->vSound->path().substr(dir.size()));
        sound->killSFX(h);
    }
    EXPECT_EQ(heard, (std::set<std::string>{"soundBling.ogg", "soundTicTac.ogg", "soundClose.ogg"}));
    EXPECT_EQ(sound->effectCount(), 0);
}

TEST_F(SoundManagerTest, PassesEndTheirCallbackOnceAndKillSkipsIt)
{
    int done = 0;
    const SFXRef h = sound->playFX(kShort, 1, 3, [&] { ++done; });
    ASSERT_NE(h, nullptr);
    const double pass = h->vSound->lengthMs() / 1000.0;
    ticks(1);
    EXPECT_EQ(done, 0);
    seconds(pass * 3 + 0.2);
    EXPECT_EQ(done, 1);
    EXPECT_EQ(sound->effectCount(), 0);

    // loops 0 plays one pass; a post-wait holds the callback back after the last pass.
    int once = 0, late = 0;
    sound->playFX(kShort, 1, 0, [&] { ++once; });
    sound->playFX(kShort, 1, 1, [&] { ++late; }, 1.0);
    seconds(pass + 0.5);
    EXPECT_EQ(once, 1);
    EXPECT_EQ(late, 0);
    seconds(0.7);
    EXPECT_EQ(late, 1);

    int killed = 0;
    const SFXRef k = sound->playFX(kLong, 1, 1, [&] { ++killed; });
    sound->killSFX(k);
    sound->killSFX(k); // already gone: nothing
    sound->killSFX(nullptr);
    seconds(1);
    EXPECT_EQ(killed, 0);
    EXPECT_EQ(sound->effectCount(), 0);
}

TEST_F(SoundManagerTest, MusicHoldsItsPositionThroughPauseAndResume)
{
    sound->playMusic("music/menu.mp3");
    EXPECT_EQ(sound->musicName(), "music/menu.mp3"); // current at once, playing once loaded
    ticks(1);
    ASSERT_TRUE(sound->musicPlaying());
    playPast(150);
    sound->playFX(kLong);

    sound->pauseLoop();
    sound->pauseLoop(); // one flag: a second pause changes nothing
    const double held = sound->musicPosition();
    EXPECT_GT(held, 150);
    EXPECT_EQ(sound->effectCount(), 0); // effects stop for good
    sound->playMusic("music/menu_christmas.mp3"); // lost while paused
    EXPECT_EQ(sound->musicName(), "music/menu.mp3");
    sleepMs(250);
    EXPECT_EQ(sound->musicPosition(), held);
    EXPECT_NEAR(Audio::get().musicPosition() * 1000, held, 30);

    sound->resumeLoop();
    EXPECT_TRUE(sound->musicPlaying());
    EXPECT_FALSE(Audio::get().musicPaused());
    const double resumed = sound->musicPosition();
    EXPECT_GE(resumed, held - 30);
    EXPECT_LT(resumed, held + 1000);
    // It sounds again: the mixer's position moves on from there.
    playPast(resumed + 50);
    EXPECT_GT(sound->musicPosition(), resumed + 50);

    // The same name again goes on from where it is; a full reset forgets it.
    sound->playMusic("music/menu.mp3");
    EXPECT_GE(sound->musicPosition(), resumed - 30);
    sound->pauseLoop();
    sound->onDestroyGame();
    EXPECT_FALSE(sound->paused());
    EXPECT_EQ(sound->musicName(), "");
    EXPECT_FALSE(Audio::get().musicPlaying());
}

TEST_F(SoundManagerTest, MissingNamesAreReportedAndTheMusicPlaysOn)
{
    EXPECT_EQ(sound->playFX("soundNothingLikeIt"), nullptr);
    sound->playFX("sfx/none/such.mp3");
    sound->playFX(kShort); // a library sound is not held up by the failed loads
    EXPECT_EQ(sound->effectCount(), 1);
    sound->playFX("sfx/interface/camera.mp3");
    ticks(3);
    EXPECT_EQ(sound->effectCount(), 2); // the queue went on past the missing files

    sound->playMusic("music/menu.mp3");
    ticks(1);
    sound->playMusic("music/nowhere.mp3");
    ticks(2);
    EXPECT_EQ(sound->musicName(), "music/nowhere.mp3");
    EXPECT_TRUE(Audio::get().musicPlaying());
    EXPECT_EQ(Audio::get().currentMusic()->path(), std::string(VYRA_BUILD_DIR) + "/assets/music/menu.mp3");

    EXPECT_EQ(sound->missing(), (std::vector<std::string>{"soundNothingLikeIt", "sfx/none/such.mp3",
                                                          "music/nowhere.mp3"}));
    sound->playFX("soundNothingLikeIt");
    ticks(1);
    EXPECT_EQ(sound->missing().size(), 3u); // once each
}

TEST_F(SoundManagerTest, FileEffectsLoadOneAtATimeInOrder)
{
    for (int i = 0; i < 3; ++i) sound->playFX("sfx/interface/camera.mp3");
    EXPECT_EQ(sound->effectCount(), 0);
    ticks(1);
    EXPECT_EQ(sound->effectCount(), 1);
    ticks(2);
    EXPECT_EQ(sound->effectCount(), 3);

    // An empty name stops every effect and drops the loads still waiting.
    sound->playFX("sfx/interface/camera.mp3");
    sound->playFX("sfx/interface/camera.mp3");
    sound->playFX("");
    ticks(3);
    EXPECT_EQ(sound->effectCount(), 0);
}

TEST_F(SoundManagerTest, NamedSoundsAskForTheirLibrarySounds)
{
    GenericSound named(*sound);
    named.buttonSimple();
    named.buttonLarge();
    named.slide();
    named.msgbox();
    named.close();
    named.gamepick();
    named.tictac();
    named.bling();
    named.gameGood();
    named.gameBad(0.5);
    named.gameChoc();
    named.gameRelease();
    named.gameSwipe();
    named.gameTap(2);
    EXPECT_EQ(sound->effectCount(), 14);
    // A file effect starts a tick later. The mixer plays in real time, so by then a short
    // effect above may have ended: count what is asked for, not what still sounds.
    named.camera();
    ticks(1);
    EXPECT_GE(sound->effectCount(), 1);
    EXPECT_TRUE(sound->missing().empty());
    named.playOutro();
    EXPECT_EQ(sound->musicName(), "soundGameOutro");
    EXPECT_TRUE(sound->musicPlaying()); // a library sound starts at once
    EXPECT_TRUE(sound->missing().empty());
}

} // namespace
} // namespace vyra::test
