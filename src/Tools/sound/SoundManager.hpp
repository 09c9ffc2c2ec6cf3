#pragma once
/// The music and sound effects of the whole application: one music at a time, up to MAX_SFX
/// effects at once, at the two volumes of the configuration.
///
/// A sound is asked for by name:
/// - A bare class name of the packaged sound library ("soundButtonSimple", "g212_sfx_flap"):
///   the asset build renders it to sfx/<name>.ogg (.mp3 and .wav are found too) in the
///   assets folder. It is decoded once, on first use, and starts at once.
/// - Any other name is a file path under the assets folder ("sfx/interface/camera.mp3",
///   "music/menu.mp3"). It is loaded first and plays at the next frame tick; effect files
///   load one at a time, in the order asked for.
/// - A comma-separated list of names plays one of them, chosen with the platform's random
///   source.
///
/// Everything runs on the main thread, on the Runtime's frame tick and clock. A name that is
/// neither in the library nor a readable file is dropped quietly and listed in missing().

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Scope.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/display/Value.hpp"

namespace vyra {

/// One playing effect. Callers keep it only to stop the effect (killSFX).
struct SFXHandle {
    Voice sndChn;
    EffectRef vSound;
    /// Passes still to play, the current one included.
    int vLoop = 1;
    /// Seconds added to the end of the last pass.
    double vPostWait = 0;
    /// Clock time (ms) at which the current pass counts as ended.
    int64_t sndEndTimer = 0;
    double sndVolume = 1;
    std::function<void()> vFun;
};
using SFXRef = std::shared_ptr<SFXHandle>;

class SoundManager {
public:
    static constexpr int MAX_SFX = 20;

    /// assetsDir: the packaged assets folder, which every name is relative to.
    explicit SoundManager(std::string assetsDir);
    ~SoundManager();
    SoundManager(const SoundManager&) = delete;
    SoundManager& operator=(const SoundManager&) = delete;

    /// Plays an effect: loops passes (any number up to 1 plays one), then onDone, which runs
    /// postWait seconds after the end of the last pass. Returns the handle of a library sound
    /// that started; null for a file (it starts once loaded), a dropped request (MAX_SFX
    /// playing, or a missing sound) and an empty name, which stops every effect.
    SFXRef playFX(const std::string& name, double volume = 1, int loops = 1,
                  std::function<void()> onDone = {}, double postWait = 0);
    /// Stops that effect at once, without its callback. An ended handle or null does nothing.
    void killSFX(const SFXRef& handle);

    /// Plays a music from its start: loops < 0 repeats endlessly, n > 0 plays n passes, 0 one.
    /// An empty name stops the music. Asking for the current music changes nothing; while
    /// paused any other request is ignored.
    void playMusic(const std::string& name = {}, double volume = 1, int loops = -1);
    void stopMusic() { playMusic(); }

    /// One pause flag for the application's deactivation and a game's pause: the music holds
    /// its position, every effect stops for good. Repeated pauses change nothing.
    void pauseLoop();
    void onDeactivate() { pauseLoop(); }
    /// Undoes the pause: the music goes on from where it stopped.
    void resumeLoop();
    void onActivate() { resumeLoop(); }
    /// Everything stopped and forgotten, not paused; the volumes stay.
    void onDestroyGame();
    /// Takes the two volumes (0 to 100) from the configuration map (Global::vConfig):
    /// "music_volume" and "sound_volume", numbers or texts; the music's volume changes at once.
    void onConfigReady(const std::map<std::string, Value>& config);

    /// The current music's name, as asked for (the chosen one of a list); empty for none.
    const std::string& musicName() const { return vMusicID; }
    bool musicPlaying() const;
    /// Milliseconds into the current music's pass (the held position while paused).
    double musicPosition() const;
    int effectCount() const { return static_cast<int>(vSFXTab.size()); }
    bool paused() const { return vPause; }
    int musicVolume() const { return vMusicVolume; }
    int sfxVolume() const { return vSFXVolume; }
    /// Every name asked for in this run that named no readable sound, in order, once each.
    const std::vector<std::string>& missing() const { return vMissing; }

private:
    struct PendingFX {
        std::string vID;
        double vSFXVolumeTmp = 1;
        std::function<void()> vSFXFunTmp;
        double vSFXPostWait = 0;
        int vSFXLoop = 1;
    };
    struct PendingMusic {
        std::string vID;
        double volume = 1;
        int loops = -1;
    };

    std::string choose(const std::string& names) const;
    std::string libraryPath(const std::string& name) const;
    EffectRef libraryEffect(const std::string& name);
    void reportMissing(const std::string& name);
    int64_t now() const;

    void stopAllFX();
    bool startFX(const EffectRef& sound, double volume, int loops, std::function<void()> onDone,
                 double postWait, SFXRef* handle);
    void loadNextFX();
    void onFXLoaded();
    void watchEffects();
    void checkEffects();

    void startMusic(const MusicRef& music, double volume, int loops);
    void onMusicLoaded();
    double musicChannelVolume() const { return vVolume * vMusicVolume / 100.0; }
    double sfxChannelVolume(double factor) const { return factor * vSFXVolume / 100.0; }

    std::string vAssets;
    int vMusicVolume = 0;
    int vSFXVolume = 0;
    bool vPause = false;

    std::vector<SFXRef> vSFXTab;
    std::unique_ptr<PendingFX> vSFXTmp;
    std::vector<PendingFX> vSFXQueueList;

    std::string vMusicID;
    MusicRef vMusic;
    bool vMusicIsPlaying = false;
    double vVolume = 0;
    int vMusicLoop = -1;
    std::unique_ptr<PendingMusic> vMusicTmp;
    double vMusicPausePosition = 0;

    std::vector<std::string> vMissing;

    Scope vScope;          // lives with the manager: notices from the audio layer
    Scope vCheckScope;     // the per-frame check, only while effects play
    Scope vFXLoadScope;    // the effect file being loaded
    Scope vMusicLoadScope; // the music file being loaded
    bool vChecking = false;
};

} // namespace vyra
