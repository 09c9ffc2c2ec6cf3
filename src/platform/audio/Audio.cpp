/*
 * Plays sound effects and one music track through SDL_mixer, caching loaded files by path. Each
 * play gets a fresh serial, so a late notice or an old Voice can be told from whatever uses the
 * channel now. The mixer's finish callbacks only queue notices under a lock; poll() takes them on
 * the main thread and calls the listeners. If the device does not open, vOpen is not set and the
 * playback calls do nothing.
 */
#include "platform/audio/Audio.hpp"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <map>
#include <mutex>

#include "platform/app/Runtime.hpp"

namespace vyra {

struct Effect::Impl {
    Mix_Chunk* chunk = nullptr;
};

struct Music::Impl {
    Mix_Music* music = nullptr;
};

Effect::~Effect()
{
    if (vImpl) {
        // The mixer stops any channel still playing the chunk before freeing it.
        Mix_FreeChunk(vImpl->chunk);
        delete vImpl;
    }
}

Music::~Music()
{
    if (vImpl) {
        Mix_FreeMusic(vImpl->music);
        delete vImpl;
    }
}

struct Audio::Impl {
    std::map<std::string, EffectRef> effects; // null: the file did not decode
    std::map<std::string, MusicRef> musics;

    // Which play each channel holds: set by play(), cleared by the mixer thread when it ends.
    std::array<std::atomic<uint64_t>, kChannels> channelSerial{};
    // Shared by effects and music and raised before use, so the first serial is 1 and 0 is free to
    // mean that nothing is playing.
    uint64_t nextSerial = 0;
    // The serial of the current track; 0 once it is stopped, failed to start or its end has been
    // reported by poll().
    std::atomic<uint64_t> musicSerial{0};

    // Notices from the mixer thread, taken by poll() on the main thread.
    std::mutex noticeLock;
    // Both lists are guarded by noticeLock.
    std::vector<Voice> endedVoices;
    std::vector<uint64_t> endedMusic;

    struct EffectListener {
        ScopeRef scope;
        std::function<void(Voice)> fn;
    };
    struct MusicListener {
        ScopeRef scope;
        std::function<void()> fn;
    };
    std::vector<EffectListener> effectListeners;
    std::vector<MusicListener> musicListeners;

    // Replaced by the real device values once it is open; loadEffect derives lengths from them.
    int deviceRate = kRate;
    int deviceChannels = 2;
    int bytesPerSample = 2;
};

namespace {

Audio* gAudio = nullptr;
// The mixer callbacks are plain functions without a user pointer, so they reach the state through
// this. Set first in the constructor and cleared last in the destructor.
Audio::Impl* gImpl = nullptr;

int toMixerVolume(double v)
{
    // Written as a negation so that NaN also gives 0. Values above 1 are capped; 0.5 becomes 64 of
    // 128.
    if (!(v > 0)) return 0;
    return static_cast<int>(std::lround(std::min(v, 1.0) * MIX_MAX_VOLUME));
}

// Runs on the mixer thread (a channel played out) or inside Mix_HaltChannel on ours.
void channelDone(int channel)
{
    if (!gImpl || channel < 0 || channel >= Audio::kChannels) return;
    // The exchange reads and clears the serial in one step, so a play is reported at most once.
    const Voice v{channel, gImpl->channelSerial[channel].exchange(0)};
    if (!v) return;
    std::lock_guard<std::mutex> lock(gImpl->noticeLock);
    gImpl->endedVoices.push_back(v);
}

// Unlike channelDone this leaves the serial in place, as poll() compares it with the notice before
// clearing it.
void musicDone()
{
    if (!gImpl) return;
    const uint64_t serial = gImpl->musicSerial.load();
    if (serial == 0) return;
    std::lock_guard<std::mutex> lock(gImpl->noticeLock);
    gImpl->endedMusic.push_back(serial);
}

} // namespace

Audio& Audio::get()
{
    if (!gAudio) gAudio = new Audio();
    return *gAudio;
}

// Harmless when nothing was created; a later get() builds a new object.
void Audio::shutdown()
{
    delete gAudio;
    gAudio = nullptr;
}

Audio::Audio() : vImpl(std::make_unique<Impl>())
{
    gImpl = vImpl.get();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        SDL_Log("audio: %s", SDL_GetError());
        return;
    }
    Mix_Init(MIX_INIT_OGG | MIX_INIT_MP3);
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 2, kBufferSamples) != 0) {
        SDL_Log("audio: %s", Mix_GetError());
        return;
    }
    vOpen = true;
    Uint16 format = AUDIO_S16SYS;
    // The device may run at another rate or channel count than requested, so the actual values are
    // asked for.
    Mix_QuerySpec(&vImpl->deviceRate, &format, &vImpl->deviceChannels);
    vImpl->bytesPerSample = SDL_AUDIO_BITSIZE(format) / 8;
    Mix_AllocateChannels(kChannels);
    Mix_ChannelFinished(channelDone);
    Mix_HookMusicFinished(musicDone);
}

// The callbacks are removed first, so the halts queue no notices. Playback then stops before the
// cached effects and music are released, and that happens while the mixer is still open.
Audio::~Audio()
{
    if (vOpen) {
        Mix_ChannelFinished(nullptr);
        Mix_HookMusicFinished(nullptr);
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    vMusic.reset();
    vImpl->effects.clear();
    vImpl->musics.clear();
    if (vOpen) {
        Mix_CloseAudio();
        Mix_Quit();
    }
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    gImpl = nullptr;
}

// A failed load is cached as null too, so a bad file is tried once and not on every request.
EffectRef Audio::loadEffect(const std::string& path)
{
    auto found = vImpl->effects.find(path);
    if (found != vImpl->effects.end()) return found->second;
    EffectRef result;
    if (vOpen) {
        if (Mix_Chunk* chunk = Mix_LoadWAV(path.c_str())) {
            auto* e = new Effect();
            e->vImpl = new Effect::Impl{chunk};
            e->vPath = path;
            const double frameBytes = vImpl->deviceChannels * vImpl->bytesPerSample;
            // The mixer converts a chunk to the device format on loading, so its byte count
            // divides by the device's frame size. With 2 channels of 2 bytes at 44100 Hz, 176400
            // bytes are 44100 frames, or 1000 ms.
            e->vLengthMs = chunk->alen / frameBytes / vImpl->deviceRate * 1000.0;
            result.reset(e);
        }
    }
    vImpl->effects.emplace(path, result);
    return result;
}

Voice Audio::play(const EffectRef& effect, double volume)
{
    if (!vOpen || !effect || !effect->vImpl) return {};
    // Pick the free channel ourselves, so that its volume is set before it starts.
    int channel = 0;
    while (channel < kChannels && Mix_Playing(channel)) ++channel;
    // With all channels busy the new effect is dropped; no running one is cut off.
    if (channel == kChannels) return {};
    Mix_Volume(channel, toMixerVolume(volume));
    if (Mix_PlayChannel(channel, effect->vImpl->chunk, 0) != channel) return {};
    // An effect shorter than one buffer may end before its serial is set: it then sends no
    // notice, and playing() still answers false since the mixer holds nothing on the channel.
    const Voice v{channel, ++vImpl->nextSerial};
    vImpl->channelSerial[channel] = v.serial;
    return v;
}

// The serial must still match: if channel 3 was given as serial 7 and now plays serial 12,
// stopping the old voice leaves the new sound alone.
void Audio::stop(Voice v)
{
    if (!vOpen || !v || v.channel < 0 || v.channel >= kChannels) return;
    // Halting runs channelDone, which queues the notice for this voice.
    if (vImpl->channelSerial[v.channel] == v.serial) Mix_HaltChannel(v.channel);
}

void Audio::stopAllEffects()
{
    if (vOpen) Mix_HaltChannel(-1);
}

// Both tests are needed: the serial rejects a channel reused by a later play, and Mix_Playing
// rejects an effect that ended before its serial was stored.
bool Audio::playing(Voice v) const
{
    if (!vOpen || !v || v.channel < 0 || v.channel >= kChannels) return false;
    return vImpl->channelSerial[v.channel] == v.serial && Mix_Playing(v.channel);
}

void Audio::setVolume(Voice v, double volume)
{
    if (playing(v)) Mix_Volume(v.channel, toMixerVolume(volume));
}

double Audio::volume(Voice v) const
{
    // A volume of -1 only queries the channel. The result is in mixer steps of 1/128, so it may
    // differ slightly from the value that was set.
    return playing(v) ? Mix_Volume(v.channel, -1) / static_cast<double>(MIX_MAX_VOLUME) : 0.0;
}

MusicRef Audio::loadMusic(const std::string& path)
{
    auto found = vImpl->musics.find(path);
    if (found != vImpl->musics.end()) return found->second;
    MusicRef result;
    if (vOpen) {
        if (Mix_Music* m = Mix_LoadMUS(path.c_str())) {
            auto* music = new Music();
            music->vImpl = new Music::Impl{m};
            music->vPath = path;
            // The mixer answers a negative number when it cannot tell the length, which becomes 0
            // here.
            music->vDuration = std::max(0.0, Mix_MusicDuration(m));
            result.reset(music);
        }
    }
    // Failures are not kept: a music file is opened rarely, and a later try may find it.
    if (result) vImpl->musics.emplace(path, result);
    return result;
}

bool Audio::playMusic(const MusicRef& music, int passes, double volume)
{
    if (!vOpen || !music || !music->vImpl) return false;
    stopMusic();
    // Holds a reference for as long as the track plays, so that the music is not freed under the
    // mixer.
    vMusic = music;
    // Set before the start, so that even a track that ends at once carries its serial in the
    // notice.
    vImpl->musicSerial = ++vImpl->nextSerial;
    Mix_VolumeMusic(toMixerVolume(volume));
    // For music the mixer counts passes, not repeats: 3 plays three times, 0 is raised to 1, and a
    // negative value loops without end.
    const int loops = passes < 0 ? -1 : std::max(passes, 1);
    if (Mix_PlayMusic(music->vImpl->music, loops) != 0) {
        vImpl->musicSerial = 0;
        vMusic.reset();
        return false;
    }
    return true;
}

// A stop does not reach the finish listeners. An end already queued is ignored too, since its
// serial no longer matches. The reference is dropped after the halt, as it may be the last one.
void Audio::stopMusic()
{
    vImpl->musicSerial = 0; // the halt's own notice is then ignored
    if (vOpen) Mix_HaltMusic();
    vMusic.reset();
}

void Audio::pauseMusic()
{
    if (vOpen && vMusic) Mix_PauseMusic();
}

void Audio::resumeMusic()
{
    if (vOpen && vMusic) Mix_ResumeMusic();
}

bool Audio::musicPaused() const
{
    return vOpen && vMusic && Mix_PausedMusic();
}

// Stays true while the track is paused, as the mixer counts paused music as playing.
bool Audio::musicPlaying() const
{
    return vOpen && vMusic && Mix_PlayingMusic();
}

void Audio::setMusicVolume(double volume)
{
    if (vOpen) Mix_VolumeMusic(toMixerVolume(volume));
}

double Audio::musicPosition() const
{
    if (!vOpen || !vMusic) return 0;
    // A format that cannot report its position gives a negative value, returned as 0.
    return std::max(0.0, Mix_GetMusicPosition(vMusic->vImpl->music));
}

bool Audio::setMusicPosition(double seconds)
{
    if (!vOpen || !vMusic) return false;
    return Mix_SetMusicPosition(std::max(0.0, seconds)) == 0;
}

// Each registration adds a tick that polls for as long as its scope lives. Several polls in one
// tick do no harm, since the first empties the queues. Without a Runtime nothing is hooked up
// here, and poll() has to be called directly.
void Audio::onEffectFinished(Scope& scope, std::function<void(Voice)> fn)
{
    vImpl->effectListeners.push_back({scope.ref(), std::move(fn)});
    if (Runtime::exists()) Runtime::get().onTick(scope, [this] { poll(); });
}

void Audio::onMusicFinished(Scope& scope, std::function<void()> fn)
{
    vImpl->musicListeners.push_back({scope.ref(), std::move(fn)});
    if (Runtime::exists()) Runtime::get().onTick(scope, [this] { poll(); });
}

void Audio::poll()
{
    std::vector<Voice> voices;
    std::vector<uint64_t> musics;
    {
        // The queues are swapped out so that the listeners run without the lock. A listener may
        // call stop(), whose halt runs channelDone on this same thread, and that takes the lock
        // again.
        std::lock_guard<std::mutex> lock(vImpl->noticeLock);
        voices.swap(vImpl->endedVoices);
        musics.swap(vImpl->endedMusic);
    }
    std::erase_if(vImpl->effectListeners, [](const auto& l) { return !l.scope->alive(); });
    std::erase_if(vImpl->musicListeners, [](const auto& l) { return !l.scope->alive(); });
    if (!voices.empty()) {
        // Listeners may add or drop listeners: walk a copy, and skip those cancelled meanwhile.
        const auto listeners = vImpl->effectListeners;
        for (const Voice v : voices)
            for (const auto& l : listeners)
                if (l.scope->alive()) l.fn(v);
    }
    // A notice counts only for the current track: if serial 5 ended but serial 9 has since
    // started, it is ignored.
    const bool musicEnded = std::any_of(musics.begin(), musics.end(), [this](uint64_t s) {
        return s == vImpl->musicSerial.load() && vOpen && !Mix_PlayingMusic();
    });
    if (musicEnded) {
        // Cleared before the listeners run, because one of them may call playMusic() and set a new
        // serial that must survive.
        vImpl->musicSerial = 0;
        const auto listeners = vImpl->musicListeners;
        for (const auto& l : listeners)
            if (l.scope->alive()) l.fn();
    }
}

} // namespace vyra
