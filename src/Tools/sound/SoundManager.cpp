/*
 * Turns requested sound names into playing effects and one music, driven by the frame tick.
 * Library names start within the call; other names become a pending request that a one-shot tick
 * callback loads and starts, with further effects waiting in vSFXQueueList until the one in
 * vSFXTmp is through. Running effects sit in vSFXTab, where checkEffects repeats or removes them.
 * Pausing drops the effects but holds the music, while onDestroyGame clears both, also when the
 * audio layer refuses a channel. Both configured volumes start at 0, so onConfigReady has to run
 * before anything is audible.
 */
#include "Tools/sound/SoundManager.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>

#include "platform/app/Runtime.hpp"

namespace vyra {

namespace {

// Formats the asset build may give a library sound, in the order they are looked for.
constexpr const char* kLibrarySuffixes[] = {".ogg", ".mp3", ".wav"};

// Strips spaces and tabs at both ends. Text made of nothing else becomes empty, which playFX and
// playMusic take as a request to stop.
std::string trim(const std::string& s)
{
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return {};
    return s.substr(first, s.find_last_not_of(" \t") - first + 1);
}

// A value without a finite number counts as 0. The fraction is cut before clamping: 99.9 gives 99,
// 130 gives 100, -5 gives 0.
int percent(const Value& v)
{
    const auto n = asNumber(v);
    if (!n || !std::isfinite(*n)) return 0;
    return std::clamp(static_cast<int>(*n), 0, 100);
}

} // namespace

SoundManager::SoundManager(std::string assetsDir) : vAssets(std::move(assetsDir))
{
    // Paths are built by plain concatenation, so the slash must be there. An empty folder stays
    // empty; a slash alone would point at the file system root.
    if (!vAssets.empty() && vAssets.back() != '/') vAssets += '/';
    Audio::get().onMusicFinished(vScope, [this] { vMusicIsPlaying = false; });
}

SoundManager::~SoundManager()
{
    // Cancelled first, so that stopping the music below cannot bring a finish notice into an
    // object being destroyed.
    vScope.cancel();
    onDestroyGame();
}

int64_t SoundManager::now() const
{
    return Runtime::get().clock().millis();
}

std::string SoundManager::choose(const std::string& names) const
{
    if (names.find(',') == std::string::npos) return trim(names);
    std::vector<std::string> parts;
    size_t start = 0;
    while (true) {
        const size_t comma = names.find(',', start);
        // For the last part comma is npos, and the oversized length makes substr take the rest of
        // the text.
        parts.push_back(trim(names.substr(start, comma - start)));
        if (comma == std::string::npos) break;
        start = comma + 1;
    }
    const double r = Runtime::get().random().next();
    // With three names, a draw of 0.7 gives 2.1 and so index 2. The min keeps the index in range
    // should the product reach the number of parts.
    const size_t i = std::min(parts.size() - 1, static_cast<size_t>(r * static_cast<double>(parts.size())));
    return parts[i];
}

std::string SoundManager::libraryPath(const std::string& name) const
{
    // Library sounds are class names: no folder and no file suffix.
    if (name.empty() || name.find_first_of("/.\\") != std::string::npos) return {};
    for (const char* suffix : kLibrarySuffixes) {
        std::string path = vAssets + "sfx/" + name + suffix;
        // The error_code form makes an unreadable path count as not found instead of throwing.
        std::error_code ec;
        if (std::filesystem::is_regular_file(path, ec)) return path;
    }
    return {};
}

// Null means either that no library file exists or that it did not load; playFX rules out the
// first case before calling.
EffectRef SoundManager::libraryEffect(const std::string& name)
{
    const std::string path = libraryPath(name);
    return path.empty() ? nullptr : Audio::get().loadEffect(path);
}

void SoundManager::reportMissing(const std::string& name)
{
    if (std::find(vMissing.begin(), vMissing.end(), name) == vMissing.end()) vMissing.push_back(name);
}

// ------------------------------------------------------------------ effects

SFXRef SoundManager::playFX(const std::string& names, double volume, int loops,
                            std::function<void()> onDone, double postWait)
{
    if (trim(names).empty()) {
        stopAllFX();
        return nullptr;
    }
    const std::string name = choose(names);
    // Counts playing effects, not files still waiting to load. A request dropped here never runs
    // its onDone.
    if (effectCount() >= MAX_SFX) return nullptr;
    if (!libraryPath(name).empty()) {
        const EffectRef sound = libraryEffect(name);
        if (!sound) {
            reportMissing(name);
            return nullptr;
        }
        SFXRef handle;
        startFX(sound, volume, loops, std::move(onDone), postWait, &handle);
        return handle;
    }
    PendingFX request{name, volume, std::move(onDone), postWait, loops};
    // A filled vSFXTmp also serves as the busy mark: while one file is pending, new ones go to the
    // end of the queue.
    if (vSFXTmp) {
        vSFXQueueList.push_back(std::move(request));
    } else {
        vSFXTmp = std::make_unique<PendingFX>(std::move(request));
        loadNextFX();
    }
    return nullptr;
}

// Takes a loaded sound into vSFXTab. The handle is written on success alone; a refused channel
// resets music, effects and queue, so a caller must not go on with its own pending work after
// false.
bool SoundManager::startFX(const EffectRef& sound, double volume, int loops, std::function<void()> onDone,
                           double postWait, SFXRef* handle)
{
    const Voice voice = Audio::get().play(sound, sfxChannelVolume(volume));
    if (!voice) {
        onDestroyGame();
        return false;
    }
    auto h = std::make_shared<SFXHandle>();
    h->sndChn = voice;
    h->vSound = sound;
    h->vLoop = loops;
    h->vPostWait = postWait;
    h->sndVolume = volume;
    h->vFun = std::move(onDone);
    // The wait belongs to the last pass. A sound of 1200.4 ms with one pass and postWait 0.5 ends
    // at now + 1201 + 500; with three passes the first one ends at now + 1201.
    h->sndEndTimer = now() + static_cast<int64_t>(std::ceil(sound->lengthMs())) +
                     (loops == 1 ? static_cast<int64_t>(postWait * 1000) : 0);
    vSFXTab.push_back(h);
    watchEffects();
    if (handle) *handle = h;
    return true;
}

void SoundManager::loadNextFX()
{
    // The file loads in the background of this tick and is ready at the next one.
    vFXLoadScope.cancel();
    Runtime::get().onTick(vFXLoadScope, [this] {
        // Makes the tick callback run once. It must come before onFXLoaded, which may schedule the
        // next file on this same scope; cancelling afterwards would lose that file.
        vFXLoadScope.cancel();
        onFXLoaded();
    });
}

void SoundManager::onFXLoaded()
{
    if (!vSFXTmp) return;
    const PendingFX request = std::move(*vSFXTmp);
    // Emptied before the sound starts, so that the test further down sees whether the slot is free
    // for the next queued file.
    vSFXTmp.reset();
    std::error_code ec;
    const std::string path = vAssets + request.vID;
    const EffectRef sound = std::filesystem::is_regular_file(path, ec) ? Audio::get().loadEffect(path) : nullptr;
    if (!sound) reportMissing(request.vID);
    // The limit is not tested again: a file that arrives while MAX_SFX play makes one more.
    if (sound && !startFX(sound, request.vSFXVolumeTmp, request.vSFXLoop, request.vSFXFunTmp,
                          request.vSFXPostWait, nullptr))
        return; // no channel: the full reset has dropped the queue
    if (!vSFXTmp && !vSFXQueueList.empty()) {
        vSFXTmp = std::make_unique<PendingFX>(std::move(vSFXQueueList.front()));
        vSFXQueueList.erase(vSFXQueueList.begin());
        loadNextFX();
    }
}

void SoundManager::killSFX(const SFXRef& handle)
{
    const auto it = std::find(vSFXTab.begin(), vSFXTab.end(), handle);
    if (!handle || it == vSFXTab.end()) return;
    Audio::get().stop(handle->sndChn);
    vSFXTab.erase(it);
}

// Drops playing, pending and queued effects without running their callbacks. vChecking is lowered
// together with its scope; left true, it would keep watchEffects from subscribing again and later
// effects would never end.
void SoundManager::stopAllFX()
{
    for (const auto& h : vSFXTab) Audio::get().stop(h->sndChn);
    vSFXTab.clear();
    vCheckScope.cancel();
    vChecking = false;
    vFXLoadScope.cancel();
    vSFXTmp.reset();
    vSFXQueueList.clear();
}

void SoundManager::watchEffects()
{
    if (vChecking) return;
    vChecking = true;
    Runtime::get().onTick(vCheckScope, [this] { checkEffects(); });
}

void SoundManager::checkEffects()
{
    if (vSFXTab.empty()) {
        vCheckScope.cancel();
        vChecking = false;
        return;
    }
    if (vPause) return;
    Audio& audio = Audio::get();
    // Callbacks may play, kill or reset: walk a copy, skipping handles removed meanwhile.
    const auto snapshot = vSFXTab;
    for (const SFXRef& h : snapshot) {
        if (std::find(vSFXTab.begin(), vSFXTab.end(), h) == vSFXTab.end()) continue;
        // During the wait after the last pass the channel is already silent, so silence must not
        // count as the end there; the timer alone decides.
        const bool waitsAfter = h->vLoop == 1 && h->vPostWait > 0;
        const bool ended = now() >= h->sndEndTimer || (!waitsAfter && !audio.playing(h->sndChn));
        if (!ended) continue;
        // With vLoop 3 the passes go 3 to 2 and 2 to 1, each with a restart, then 1 to 0, which
        // finishes the effect. If a restart gets no channel, the code falls through and finishes
        // early, callback included.
        h->vLoop -= 1;
        if (h->vLoop > 0) {
            audio.stop(h->sndChn);
            h->sndChn = audio.play(h->vSound, sfxChannelVolume(h->sndVolume));
            if (h->sndChn) {
                h->sndEndTimer = now() + static_cast<int64_t>(std::ceil(h->vSound->lengthMs())) +
                                 (h->vLoop == 1 ? static_cast<int64_t>(h->vPostWait * 1000) : 0);
                continue;
            }
        }
        // The effect is still in vSFXTab while its callback runs, so it counts towards MAX_SFX for
        // a sound the callback asks for.
        if (auto fn = std::move(h->vFun)) {
            h->vFun = nullptr;
            fn();
        }
        audio.stop(h->sndChn);
        // Searched anew because the callback may have changed or emptied the list.
        const auto it = std::find(vSFXTab.begin(), vSFXTab.end(), h);
        if (it != vSFXTab.end()) vSFXTab.erase(it);
    }
}

// ------------------------------------------------------------------ music

void SoundManager::playMusic(const std::string& names, double volume, int loops)
{
    // Tested before the pause flag, so stopping also works while paused. It cancels a music file
    // still waiting to load.
    if (trim(names).empty()) {
        vMusicID.clear();
        vVolume = 0;
        Audio::get().stopMusic();
        vMusic.reset();
        vMusicIsPlaying = false;
        vMusicLoadScope.cancel();
        vMusicTmp.reset();
        return;
    }
    if (vPause) return;
    const std::string name = choose(names);
    // vMusicID survives the natural end of a music, so playing the same one again takes a stop
    // first.
    if (name == vMusicID) return;
    vMusicID = name;
    // A newer request replaces a file still waiting to load; unlike effects, music has no queue.
    vMusicLoadScope.cancel();
    vMusicTmp.reset();
    const std::string library = libraryPath(name);
    if (!library.empty()) {
        if (const MusicRef music = Audio::get().loadMusic(library))
            startMusic(music, volume, loops);
        else
            reportMissing(name);
        return;
    }
    vMusicTmp = std::make_unique<PendingMusic>(PendingMusic{name, volume, loops});
    Runtime::get().onTick(vMusicLoadScope, [this] {
        vMusicLoadScope.cancel();
        onMusicLoaded();
    });
}

void SoundManager::onMusicLoaded()
{
    if (!vMusicTmp) return;
    const PendingMusic request = *vMusicTmp;
    vMusicTmp.reset();
    std::error_code ec;
    const std::string path = vAssets + request.vID;
    const MusicRef music = std::filesystem::is_regular_file(path, ec) ? Audio::get().loadMusic(path) : nullptr;
    if (!music) {
        // The previous music plays on; the failed name stays current.
        reportMissing(request.vID);
        return;
    }
    startMusic(music, request.volume, request.loops);
}

void SoundManager::startMusic(const MusicRef& music, double volume, int loops)
{
    Audio& audio = Audio::get();
    audio.stopMusic();
    vMusic = music;
    // Set before playMusic, since musicChannelVolume reads it: a volume of 0.5 at a configured 80
    // gives 0.4.
    vVolume = volume;
    vMusicLoop = loops;
    if (!audio.playMusic(music, loops, musicChannelVolume())) {
        onDestroyGame();
        return;
    }
    vMusicIsPlaying = true;
    // A file asked for before the pause can finish loading during it. It is started and held at
    // once, so resumeLoop finds it ready at position 0.
    if (vPause) {
        audio.pauseMusic();
        vMusicPausePosition = 0;
    }
}

bool SoundManager::musicPlaying() const
{
    return vMusicIsPlaying && !vPause && Audio::get().musicPlaying();
}

double SoundManager::musicPosition() const
{
    if (!vMusic) return 0;
    return vPause ? vMusicPausePosition : Audio::get().musicPosition() * 1000.0;
}

// ------------------------------------------------------------------ pause, reset, volumes

void SoundManager::pauseLoop()
{
    if (vPause) return;
    vPause = true;
    Audio& audio = Audio::get();
    // Touches the channel only if the audio layer still has this manager's music as its current
    // one.
    if (vMusic && audio.currentMusic() == vMusic) {
        vMusicPausePosition = audio.musicPosition() * 1000.0;
        audio.pauseMusic();
    }
    stopAllFX();
}

void SoundManager::resumeLoop()
{
    if (!vPause) return;
    vPause = false;
    Audio& audio = Audio::get();
    if (vMusic && audio.currentMusic() == vMusic) {
        audio.setMusicVolume(musicChannelVolume());
        audio.resumeMusic();
    }
}

void SoundManager::onDestroyGame()
{
    vPause = false;
    stopAllFX();
    Audio::get().stopMusic();
    vMusic.reset();
    vMusicID.clear();
    vMusicIsPlaying = false;
    vMusicLoadScope.cancel();
    vMusicTmp.reset();
}

// A key absent from the map reads as 0 and mutes that kind of sound. Effects already playing keep
// their level until their next pass starts.
void SoundManager::onConfigReady(const std::map<std::string, Value>& config)
{
    const auto read = [&config](const char* key) {
        const auto it = config.find(key);
        return it == config.end() ? 0 : percent(it->second);
    };
    vMusicVolume = read("music_volume");
    vSFXVolume = read("sound_volume");
    if (vMusic && vMusicIsPlaying) Audio::get().setMusicVolume(musicChannelVolume());
}

} // namespace vyra
