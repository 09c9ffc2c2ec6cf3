#pragma once
/// The sound output: one device (44100 Hz stereo, 512-sample buffer), effects decoded once and
/// kept, a pool of effect channels and one music stream read from its file as it plays.
///
/// Every call is made on the main thread. The mixer's own thread only notes that a channel or
/// the music has finished; listeners hear of it at the next frame tick (or at poll()), never
/// from the audio thread. With no usable device (or SDL_AUDIODRIVER=dummy) everything works
/// the same; with none at all, loads succeed where the file decodes and plays yield no voice.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Scope.hpp"

namespace vyra {

/// A decoded effect, shared by whoever plays it. It stays decoded while anyone holds it.
class Effect {
public:
    ~Effect();
    Effect(const Effect&) = delete;
    Effect& operator=(const Effect&) = delete;
    double lengthMs() const { return vLengthMs; }
    const std::string& path() const { return vPath; }

    struct Impl;

private:
    friend class Audio;
    Effect() = default;
    Impl* vImpl = nullptr;
    double vLengthMs = 0;
    std::string vPath;
};
using EffectRef = std::shared_ptr<const Effect>;

/// An opened music file. Only one plays at a time.
class Music {
public:
    ~Music();
    Music(const Music&) = delete;
    Music& operator=(const Music&) = delete;
    /// Length of one pass in seconds (0 when the format does not tell).
    double duration() const { return vDuration; }
    const std::string& path() const { return vPath; }

    struct Impl;

private:
    friend class Audio;
    Music() = default;
    Impl* vImpl = nullptr;
    double vDuration = 0;
    std::string vPath;
};
using MusicRef = std::shared_ptr<const Music>;

/// One play of an effect on a channel. A voice whose sound has ended is stale: every call that
/// takes it ignores it, even when its channel plays something else by then.
struct Voice {
    int channel = -1;
    uint64_t serial = 0;
    explicit operator bool() const { return serial != 0; }
    bool operator==(const Voice&) const = default;
};

class Audio {
public:
    /// Channels of the mixer; callers keep their own lower limit.
    static constexpr int kChannels = 32;
    static constexpr int kRate = 44100;
    static constexpr int kBufferSamples = 512;

    /// The one instance; the device is opened on first use.
    static Audio& get();
    /// Stops everything, frees every decoded sound and closes the device.
    static void shutdown();

    /// False when no output device could be opened.
    bool isOpen() const { return vOpen; }

    /// The effect decoded from a file, from the cache after the first time. Null when the file
    /// is missing or does not decode (the failure is remembered too).
    EffectRef loadEffect(const std::string& path);
    /// Starts an effect from its beginning, once, at a volume from 0 to 1 (more plays at 1).
    /// An empty voice when no channel is free or the device is closed.
    Voice play(const EffectRef& effect, double volume);
    void stop(Voice v);
    void stopAllEffects();
    bool playing(Voice v) const;
    void setVolume(Voice v, double volume);
    /// The volume a voice plays at (0 to 1); 0 for a stale voice.
    double volume(Voice v) const;

    /// The music file opened for playing (kept for later requests). Null when it will not open.
    MusicRef loadMusic(const std::string& path);
    /// Starts a music from its beginning, replacing the one playing. passes < 0 repeats
    /// endlessly; 0 and 1 play once; n plays n times. False when it cannot play.
    bool playMusic(const MusicRef& music, int passes, double volume);
    void stopMusic();
    /// Holds the music where it is; resumeMusic goes on from there.
    void pauseMusic();
    void resumeMusic();
    bool musicPaused() const;
    /// True from playMusic until the last pass ends or the music is stopped (paused included).
    bool musicPlaying() const;
    void setMusicVolume(double volume);
    /// Seconds into the current pass.
    double musicPosition() const;
    bool setMusicPosition(double seconds);
    MusicRef currentMusic() const { return vMusic; }

    /// Told of every voice that ended by itself or was stopped, at the next tick.
    void onEffectFinished(Scope& scope, std::function<void(Voice)> fn);
    /// Told when the current music ended its last pass by itself, at the next tick.
    void onMusicFinished(Scope& scope, std::function<void()> fn);
    /// Delivers the notices gathered since the last call. Registering a listener while a
    /// Runtime exists hooks this to its frame tick; without one, call it yourself.
    void poll();

    struct Impl;

private:
    Audio();
    ~Audio();
    bool vOpen = false;
    MusicRef vMusic;
    std::unique_ptr<Impl> vImpl;
};

} // namespace vyra
