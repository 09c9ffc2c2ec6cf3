/*
 * Opens the window and drives the application: run() loops over pumpEvents(), tick() and draw()
 * until a quit event arrives. Events from SDL become touches, keys, text and lifecycle calls; a
 * tick turns elapsed clock time into whole steps that move timelines, step listeners and tweens,
 * then calls the tick listeners once. The push functions put made-up input on the same SDL queue,
 * so it takes the same path as real input at the next pumpEvents(). One instance exists at a time,
 * reached through get(), and its state is shared through vImpl.
 */
#include "platform/app/Runtime.hpp"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <stdexcept>

#include "platform/display/Bitmap.hpp"
#include "platform/app/RuntimeImpl.hpp"
#include "platform/display/ScreenRenderer.hpp"
#include "platform/display/Stage.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/text/Utf8.hpp"

namespace vyra {

namespace {
Runtime* gRuntime = nullptr;
} // namespace

Runtime::Runtime(RuntimeOptions opts) : vImpl(std::make_unique<Impl>())
{
    // The pointer is set on the constructor's last line, so get() throws until construction has
    // finished, and a constructor that throws registers nothing.
    if (gRuntime) throw std::logic_error("a Runtime exists already");
    // Neither kind of input is imitated from the other: otherwise one finger press would arrive
    // both as a touch and as a mouse click.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    SDL_SetHint(SDL_HINT_MOUSE_TOUCH_EVENTS, "0");
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    SDL_SetHint(SDL_HINT_VIDEO_MINIMIZE_ON_FOCUS_LOSS, "0");
    // The application is portrait only: a device that turns keeps it upright.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "Portrait");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER) != 0)
        throw std::runtime_error(std::string("video: ") + SDL_GetError());

    int w = opts.width, h = opts.height;
    Uint32 flags = SDL_WINDOW_ALLOW_HIGHDPI | SDL_WINDOW_OPENGL;
    if (w <= 0 || h <= 0) {
        SDL_DisplayMode dm{};
        if (SDL_GetDesktopDisplayMode(0, &dm) == 0 && dm.h > dm.w) {
            // A portrait display: the whole screen.
            w = dm.w;
            h = dm.h;
            flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
        } else {
            // On a landscape or unknown display the window takes 88% of the height at a 2:3 shape:
            // a height of 1080 gives 950 by 633.
            int dh = dm.h > 0 ? dm.h : 1080;
            h = std::max(480, dh * 88 / 100);
            w = h * 2 / 3;
        }
    }
    if (opts.resizable) flags |= SDL_WINDOW_RESIZABLE;
    vImpl->window = SDL_CreateWindow(opts.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!vImpl->window) throw std::runtime_error(std::string("window: ") + SDL_GetError());
    vImpl->renderer = std::make_unique<ScreenRenderer>(vImpl->window);
    vImpl->stage->setSize(vImpl->renderer->width(), vImpl->renderer->height());
    // Read after the window and renderer are made, so the time they took is not owed as steps by
    // the first tick.
    vImpl->lastTickMs = vImpl->clock->millis();
    gRuntime = this;
}

Runtime::~Runtime()
{
    // Tweens and children go first, while the renderer and window still exist; the renderer goes
    // before the window it was built on.
    vImpl->tweens.killAll();
    vImpl->stage->removeChildren();
    Stage::endOfTick();
    vImpl->renderer.reset();
    if (vImpl->window) SDL_DestroyWindow(vImpl->window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS | SDL_INIT_TIMER);
    gRuntime = nullptr;
}

Runtime& Runtime::get()
{
    if (!gRuntime) throw std::logic_error("no Runtime");
    return *gRuntime;
}
bool Runtime::exists() { return gRuntime != nullptr; }

Stage& Runtime::stage() { return *vImpl->stage; }
Tweens& Runtime::tweens() { return vImpl->tweens; }
Clock& Runtime::clock() { return *vImpl->clock; }
RandomSource& Runtime::random() { return *vImpl->random; }
void Runtime::setClock(std::unique_ptr<Clock> c)
{
    vImpl->clock = std::move(c);
    // The new clock may start from any value. Without this reset the gap between the two clocks
    // would count as elapsed time.
    vImpl->lastTickMs = vImpl->clock->millis();
    vImpl->owedMs = 0;
}
void Runtime::setRandom(std::unique_ptr<RandomSource> r) { vImpl->random = std::move(r); }

void Runtime::onTick(Scope& scope, std::function<void()> fn)
{
    vImpl->tickListeners.push_back({scope.ref(), std::make_shared<std::function<void()>>(std::move(fn))});
}
void Runtime::onStep(Scope& scope, std::function<void()> fn)
{
    vImpl->stepListeners.push_back({scope.ref(), std::make_shared<std::function<void()>>(std::move(fn))});
}
void Runtime::onLifecycle(Scope& scope, std::function<void(Lifecycle)> fn)
{
    vImpl->lifecycleListeners.push_back({scope.ref(), std::make_shared<std::function<void(Lifecycle)>>(std::move(fn))});
}
void Runtime::onTextInput(Scope& scope, std::function<void(const std::string&)> fn)
{
    vImpl->textListeners.push_back(
        {scope.ref(), std::make_shared<std::function<void(const std::string&)>>(std::move(fn))});
}
void Runtime::onKey(Scope& scope, std::function<void(const std::string&)> fn)
{
    vImpl->keyListeners.push_back(
        {scope.ref(), std::make_shared<std::function<void(const std::string&)>>(std::move(fn))});
}

double Runtime::frameRate() const { return vImpl->stage->frameRate(); }
// The floor of 1 keeps the period at 1000 ms or less and keeps a zero rate out of the divisions by
// frameRate().
void Runtime::setFrameRate(double fps) { vImpl->stage->setFrameRate(std::max(1.0, fps)); }
int Runtime::pixelWidth() const { return vImpl->renderer->width(); }
int Runtime::pixelHeight() const { return vImpl->renderer->height(); }

// Activate and Deactivate pass only when they change vActive, so being minimised and then sent to
// the background is reported once. Open touches are ended before the listeners hear of Deactivate.
// Other values go straight through.
void Runtime::deliver(Lifecycle l)
{
    if (l == Lifecycle::Deactivate) {
        if (!vActive) return;
        vActive = false;
        vImpl->endAllTouches();
    } else if (l == Lifecycle::Activate) {
        if (vActive) return;
        vActive = true;
    }
    callAll(vImpl->lifecycleListeners, l);
}

void Runtime::pumpEvents()
{
    SDL_Event ev;
    auto& im = *vImpl;
    while (SDL_PollEvent(&ev)) {
        switch (ev.type) {
        case SDL_QUIT:
            // Listeners hear Quit while everything still stands; run() then leaves without another
            // tick or draw.
            callAll(im.lifecycleListeners, Lifecycle::Quit);
            vQuit = true;
            break;
        case SDL_APP_WILLENTERBACKGROUND: deliver(Lifecycle::Deactivate); break;
        case SDL_APP_DIDENTERFOREGROUND: deliver(Lifecycle::Activate); break;
        case SDL_WINDOWEVENT:
            switch (ev.window.event) {
            case SDL_WINDOWEVENT_MINIMIZED:
                im.minimized = true;
                deliver(Lifecycle::Deactivate);
                break;
            case SDL_WINDOWEVENT_RESTORED:
            case SDL_WINDOWEVENT_SHOWN:
                if (im.minimized || !vActive) {
                    im.minimized = false;
                    deliver(Lifecycle::Activate);
                }
                break;
            // Losing focus ends the touches, since their release may go elsewhere, but the
            // application stays active.
            case SDL_WINDOWEVENT_FOCUS_LOST: im.endAllTouches(); break;
            case SDL_WINDOWEVENT_SIZE_CHANGED: {
                int pw = 0, ph = 0;
                SDL_GL_GetDrawableSize(im.window, &pw, &ph);
                if (pw <= 0 || ph <= 0) SDL_GetWindowSize(im.window, &pw, &ph);
                im.renderer->resize(pw, ph);
                // The stage takes its size from the renderer, so the renderer is resized first,
                // and Resize listeners find both already up to date.
                im.stage->setSize(im.renderer->width(), im.renderer->height());
                callAll(im.lifecycleListeners, Lifecycle::Resize);
                break;
            }
            default: break;
            }
            break;
        case SDL_KEYDOWN:
            if (ev.key.keysym.sym == SDLK_ESCAPE || ev.key.keysym.sym == SDLK_AC_BACK) {
                callAll(im.lifecycleListeners, Lifecycle::Back);
            } else if (ev.key.keysym.sym == SDLK_RETURN || ev.key.keysym.sym == SDLK_KP_ENTER) {
                callAll(im.keyListeners, std::string("Return"));
            } else if (ev.key.keysym.sym == SDLK_BACKSPACE) {
                callAll(im.keyListeners, std::string("Backspace"));
            }
            break;
        case SDL_TEXTINPUT: {
            // Whatever the system sends, the application only ever sees valid UTF-8.
            const std::string_view raw(ev.text.text, strnlen(ev.text.text, sizeof ev.text.text));
            callAll(im.textListeners, utf8::valid(raw));
            break;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Device and finger make one key: touchId 1 with finger 2 gives 1048576 ^ 2 = 1048578.
            // The mouse has a key of its own, so a finger that lands on it is moved to -2.
            int64_t key = (static_cast<int64_t>(ev.tfinger.touchId) << 20) ^ static_cast<int64_t>(ev.tfinger.fingerId);
            if (key == detail::kMouseKey) key = -2;
            // SDL gives finger positions as fractions of the window, so 0.5 on a stage 800 wide is
            // 400.
            double x = ev.tfinger.x * im.stage->stageWidth();
            double y = ev.tfinger.y * im.stage->stageHeight();
            if (ev.type == SDL_FINGERDOWN)
                im.touchDown(key, x, y);
            else if (ev.type == SDL_FINGERMOTION)
                im.touchMove(key, x, y);
            else
                im.touchUp(key, x, y);
            break;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEMOTION: {
            // The motion and button events hold `which` at the same place in the union, so this
            // one test serves all three types.
            if (ev.button.which == SDL_TOUCH_MOUSEID) break;
            int ww = 1, wh = 1;
            SDL_GetWindowSize(im.window, &ww, &wh);
            // Mouse positions come in window units while the stage counts drawable pixels: with a
            // window 400 wide and a stage of 800, x = 100 becomes 200. The max keeps a zero-sized
            // window out of the division.
            double sx = double(im.stage->stageWidth()) / std::max(1, ww);
            double sy = double(im.stage->stageHeight()) / std::max(1, wh);
            if (ev.type == SDL_MOUSEMOTION) {
                // The mouse acts as a finger only while its left button is held; hovering sends
                // nothing.
                if (ev.motion.state & SDL_BUTTON_LMASK) im.touchMove(detail::kMouseKey, ev.motion.x * sx, ev.motion.y * sy);
            } else if (ev.button.button == SDL_BUTTON_LEFT) {
                if (ev.type == SDL_MOUSEBUTTONDOWN)
                    im.touchDown(detail::kMouseKey, ev.button.x * sx, ev.button.y * sy);
                else
                    im.touchUp(detail::kMouseKey, ev.button.x * sx, ev.button.y * sy);
            }
            break;
        }
        default: break;
        }
    }
}

void Runtime::tick()
{
    auto& im = *vImpl;
    ++vTicks;
    const int64_t now = im.clock->millis();
    const double period = 1000.0 / frameRate();
    // A clock that steps back adds nothing, rather than taking away time already owed.
    im.owedMs += double(std::max<int64_t>(0, now - im.lastTickMs));
    im.lastTickMs = now;
    // Ticks that are not drawn (a script running time ahead) still make the textures asked
    // for ahead, as the drawn frames of the same time would have.
    if (!im.drawnSinceTick) im.renderer->undrawnFrame();
    im.drawnSinceTick = false;
    // The steps this tick owes, to the nearest whole one (a clock of whole milliseconds gives
    // ticks of 16 and 17 ms at 60 Hz), never more than the cap: a tick that comes late runs
    // a few ordinary steps and forgets the rest, and a catch-up tick right after it runs none.
    const int owed = static_cast<int>(std::floor(im.owedMs / period + 0.5));
    const int steps = std::min(kMaxStepsPerTick, owed);
    // The remainder may be negative. At 60 Hz a tick of 16 ms runs one step and leaves -0.67, a
    // next one of 17 ms runs one and leaves -0.33, and a third of 17 ms brings it back to 0.
    im.owedMs = owed > kMaxStepsPerTick ? 0 : im.owedMs - steps * period;
    for (int i = 0; i < steps; ++i) {
        vStepMs += period;
        // Each step keeps this order, so step listeners see timelines already advanced and tweens
        // not yet moved.
        im.stage->advanceTimelines();
        callAll(im.stepListeners);
        im.tweens.advance(period / 1000.0);
        Stage::endOfTick();
        ++vSteps;
    }
    // Called once a tick, even when no step was owed.
    callAll(im.tickListeners);
    Stage::endOfTick();
}

double Runtime::stepSeconds() const { return 1.0 / frameRate(); }

void Runtime::draw()
{
    vImpl->renderer->drawStage(*vImpl->stage, vImpl->stage->color);
    vImpl->drawnSinceTick = true;
}

std::shared_ptr<BitmapData> Runtime::screenshot()
{
    // Drawing first makes the picture show the present state; it also counts as a drawn frame for
    // the next tick.
    draw();
    return vImpl->renderer->readScreen();
}

double Runtime::measureFloorFrame(const BitmapData& picture) { return vImpl->renderer->drawFloor(picture); }

void Runtime::prepareTextures(std::vector<std::weak_ptr<const BitmapData>> pictures)
{
    vImpl->renderer->prepareTextures(std::move(pictures));
}

void Runtime::keepDrawing(std::vector<std::weak_ptr<const DisplayObject>> trees)
{
    vImpl->renderer->keepDrawing(std::move(trees));
}

void Runtime::run()
{
    auto& im = *vImpl;
    double next = double(im.clock->millis());
    while (!vQuit) {
        pumpEvents();
        double period = 1000.0 / frameRate();
        double now = double(im.clock->millis());
        // At most four ticks run before a draw, so a slow machine still shows frames. The first
        // takes all the time passed since the last tick; the others usually find little or none
        // left.
        for (int guard = 0; now >= next && guard < 4 && !vQuit; ++guard) {
            tick();
            next += period;
        }
        // `now` was read before the ticks. At 60 Hz a loop 400 ms late moves `next` by 67 ms, is
        // still 333 behind, and so starts afresh.
        if (now - next > 250) next = now + period; // far behind: start afresh, do not race
        if (vQuit) break;
        draw();
        double wait = next - double(im.clock->millis());
        if (wait > 0) {
            SDL_Event ev;
            // Waiting takes the event off the queue, so it is put back for pumpEvents(). A wait
            // under 1 ms is cut to 0 and the loop comes round at once.
            if (SDL_WaitEventTimeout(&ev, int(wait))) SDL_PushEvent(&ev);
        }
    }
}

void Runtime::pushTouch(TouchPhase phase, int finger, double px, double py)
{
    SDL_Event e{};
    e.type = phase == TouchPhase::Down ? SDL_FINGERDOWN : phase == TouchPhase::Move ? SDL_FINGERMOTION : SDL_FINGERUP;
    e.tfinger.touchId = 1;
    e.tfinger.fingerId = finger;
    // Pixels become the fractions SDL uses, which pumpEvents() multiplies by the stage size again.
    e.tfinger.x = float(px / std::max(1, vImpl->stage->stageWidth()));
    e.tfinger.y = float(py / std::max(1, vImpl->stage->stageHeight()));
    e.tfinger.pressure = 1;
    SDL_PushEvent(&e);
}

void Runtime::pushKey(const std::string& key)
{
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    // Any name but Escape and Return is sent as Backspace. Escape reaches the lifecycle listeners
    // as Back, not the key listeners.
    e.key.keysym.sym = key == "Escape" ? SDLK_ESCAPE : key == "Return" ? SDLK_RETURN : SDLK_BACKSPACE;
    SDL_PushEvent(&e);
    e.type = SDL_KEYUP;
    SDL_PushEvent(&e);
}

void Runtime::pushText(const std::string& text)
{
    // Text events carry at most 31 bytes: longer text goes in pieces cut only between whole
    // sequences (a byte that begins none is a piece of its own, passed on as it is).
    constexpr size_t kMaxPiece = sizeof(SDL_TextInputEvent::text) - 1;
    size_t i = 0;
    while (i < text.size()) {
        size_t n = 0;
        // Whole sequences are added while they fit: 20 two-byte characters go as 30 bytes and then
        // 10, since a sixteenth would make 32.
        while (i + n < text.size()) {
            const size_t len = std::max<size_t>(1, utf8::sequenceAt(text, i + n));
            if (n + len > kMaxPiece) break;
            n += len;
        }
        SDL_Event e{};
        e.type = SDL_TEXTINPUT;
        std::memcpy(e.text.text, text.data() + i, n);
        e.text.text[n] = 0;
        SDL_PushEvent(&e);
        i += n;
    }
}

void Runtime::pushLifecycle(Lifecycle l)
{
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.windowID = SDL_GetWindowID(vImpl->window);
    // These take the window event path, so the minimised flag follows too. Other values queue
    // nothing.
    if (l == Lifecycle::Deactivate) e.window.event = SDL_WINDOWEVENT_MINIMIZED;
    else if (l == Lifecycle::Activate) e.window.event = SDL_WINDOWEVENT_RESTORED;
    else return;
    SDL_PushEvent(&e);
}

void Runtime::startTextInput() { SDL_StartTextInput(); }
void Runtime::stopTextInput() { SDL_StopTextInput(); }
std::string Runtime::runtimeVersion()
{
    SDL_version v;
    // Asks the SDL library in use at run time, which can differ from the headers compiled against.
    SDL_GetVersion(&v);
    return "SDL " + std::to_string(v.major) + "." + std::to_string(v.minor) + "." + std::to_string(v.patch);
}

std::string Runtime::systemName() { return SDL_GetPlatform(); }

void Runtime::openUrl(const std::string& url)
{
    // The address is kept even when vLinks stops it from being opened.
    vLastUrl = url;
    if (vLinks) SDL_OpenURL(url.c_str());
}

} // namespace vyra
