#pragma once
/// The running platform: window and renderer, stage, frame tick, clock, random source,
/// animation facility, art library, input and lifecycle.
///
/// One Runtime exists at a time (Runtime::get()). Ticks come 60 times a second whatever the
/// display refresh; the real loop (run) takes its time from the clock, the driver calls
/// pumpEvents/tick/draw itself on a manual clock.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Clock.hpp"
#include "platform/app/Scope.hpp"

namespace vyra {

class Stage;
class Tweens;
class Library;
class BitmapData;
class DisplayObject;

enum class Lifecycle { Activate, Deactivate, Back, Resize, Quit };
enum class TouchPhase { Down, Move, Up };

struct RuntimeOptions {
    std::string title = "Brimble Frolix";
    /// Window size in pixels; 0 picks a portrait window that fits the display (or the
    /// whole display when it is portrait).
    int width = 0;
    int height = 0;
    bool resizable = true;
    bool vsync = false;
};

class Runtime {
public:
    explicit Runtime(RuntimeOptions opts = {});
    ~Runtime();
    Runtime(const Runtime&) = delete;
    Runtime& operator=(const Runtime&) = delete;

    static Runtime& get();
    static bool exists();

    Stage& stage();
    Tweens& tweens();
    Library& library();
    Clock& clock();
    RandomSource& random();
    void setClock(std::unique_ptr<Clock> c);
    void setRandom(std::unique_ptr<RandomSource> r);

    /// Runs `fn` once at every frame tick (after its steps), in registration order, until the
    /// scope is cancelled. For work measured by the clock or budgeted per drawn frame.
    void onTick(Scope& scope, std::function<void()> fn);
    /// Runs `fn` at every fixed step of stepSeconds(), in registration order, until the scope
    /// is cancelled. For whatever moves by frames: game rules, bodies, timers.
    void onStep(Scope& scope, std::function<void()> fn);
    /// Lifecycle and back-key notices.
    void onLifecycle(Scope& scope, std::function<void(Lifecycle)> fn);
    double frameRate() const;
    void setFrameRate(double fps);
    int64_t tickCount() const { return vTicks; }

    /// Reads pending window and input events and delivers them to the stage.
    void pumpEvents();
    /// One frame tick: the fixed steps the clock owes since the last tick (each one of
    /// timelines, step listeners, tweens and delayed calls, end-of-tick work), at most
    /// kMaxStepsPerTick of them, then the tick listeners once. Timelines, tweens and step
    /// listeners move by whole steps of stepSeconds(), so a late tick never makes one long
    /// step.
    void tick();
    /// The length of one step: 1/60 s, or a second while the application runs in the
    /// background at one frame a second.
    double stepSeconds() const;
    /// Steps run since the start.
    int64_t stepCount() const { return vSteps; }
    /// Milliseconds of the steps run since the start: the time that animations and games
    /// live in. It follows the clock, less what late ticks dropped.
    int64_t stepMillis() const { return static_cast<int64_t>(vStepMs); }
    /// A tick that comes later than this runs only this many steps and drops the rest.
    static constexpr int kMaxStepsPerTick = 6;
    /// Draws the stage to the window and waits until the frame is done.
    void draw();
    /// The screen as a picture (draws first).
    std::shared_ptr<BitmapData> screenshot();
    /// A full-screen opaque picture drawn alone, as the floor of what a frame costs (ms).
    double measureFloorFrame(const BitmapData& picture);
    /// Has the screen make textures of these pictures before they are first drawn (some each
    /// frame) and keep them while the pictures live; replaces the pictures asked for before.
    void prepareTextures(std::vector<std::weak_ptr<const BitmapData>> pictures);
    /// Has the screen keep what it rasterised of these trees' vector art while they live, so
    /// that art shown again after a long while (a curtain closing at the end) costs nothing
    /// then; replaces the trees asked for before.
    void keepDrawing(std::vector<std::weak_ptr<const DisplayObject>> trees);

    /// The real loop: ticks at the frame rate on the clock, draws, until quit.
    void run();
    void quit() { vQuit = true; }
    bool quitting() const { return vQuit; }
    bool active() const { return vActive; }

    int pixelWidth() const;
    int pixelHeight() const;
    /// The version of the platform library the program runs on, as "SDL 2.26.5".
    static std::string runtimeVersion();
    /// The name of the system the program runs on, as the platform library gives it:
    /// "Linux", "Windows", "Mac OS X", "iOS", "Android", ...
    static std::string systemName();

    /// Text typed into the focused native input, delivered as it is typed.
    void onTextInput(Scope& scope, std::function<void(const std::string&)> fn);
    /// Keys that are not text: "Return", "Backspace", "Escape" (also delivered as Back).
    void onKey(Scope& scope, std::function<void(const std::string&)> fn);
    void startTextInput();
    void stopTextInput();
    /// Opens a web address or mail in the system's handler (unless links are switched off).
    void openUrl(const std::string& url);
    void setLinksEnabled(bool on) { vLinks = on; }
    /// The last address asked for, opened or not.
    const std::string& lastUrl() const { return vLastUrl; }

    // Input as the system sends it: queued as window-system events and delivered by the
    // next pumpEvents, by the same road as a real finger, key or window change.
    void pushTouch(TouchPhase phase, int finger, double px, double py);
    /// "Escape" (the back key), "Return", "Backspace".
    void pushKey(const std::string& key);
    /// Text as the system would send it, in pieces of at most 31 bytes; any bytes, valid or not.
    void pushText(const std::string& text);
    /// Deactivate (the window minimised) or Activate (restored).
    void pushLifecycle(Lifecycle l);

    struct Impl;
    Impl& impl() { return *vImpl; }

private:
    void deliver(Lifecycle l);
    std::unique_ptr<Impl> vImpl;
    int64_t vTicks = 0;
    int64_t vSteps = 0;
    double vStepMs = 0;
    bool vQuit = false;
    bool vActive = true;
    bool vLinks = true;
    std::string vLastUrl;
};

} // namespace vyra
