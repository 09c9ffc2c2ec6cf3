// The screen: SDL's GPU renderer (OpenGL when there is one), the texture caches that live
// from frame to frame, and frame timing that waits for the GPU to finish.
#include "platform/display/ScreenRenderer.hpp"

#include <SDL.h>

#if defined(__linux__)
#include <dlfcn.h>
#include <link.h>
#endif

#include <chrono>
#include <stdexcept>
#include <string>

#include "platform/display/Bitmap.hpp"
#include "platform/display/GpuPainter.hpp"
#include "platform/display/Stage.hpp"

namespace vyra {

struct ScreenRenderer::Impl {
    SDL_Window* window = nullptr;
    SDL_Renderer* r = nullptr;
    std::unique_ptr<GpuCache> cache;
    int w = 0, h = 0;
    const Stage* lastStage = nullptr;
    uint32_t lastClear = 0;

    void updateSize()
    {
        if (SDL_GetRendererOutputSize(r, &w, &h) != 0) SDL_GetWindowSize(window, &w, &h);
    }

    void clear(uint32_t rgb)
    {
        SDL_SetRenderTarget(r, nullptr);
        SDL_RenderSetClipRect(r, nullptr);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, (rgb >> 16) & 255, (rgb >> 8) & 255, rgb & 255, 255);
        SDL_RenderClear(r);
    }

    void paint(const Stage& stage)
    {
        cache->beginFrame();
        {
            GpuPainter painter(r, *cache, w, h);
            paintTree(painter, stage);
        }
        cache->endFrame();
    }

    /// Sends everything and waits until the GPU has done it (reading a pixel back waits). The
    /// only start of the GPU in a frame: the painter queues the frame whole first.
    void finish()
    {
        SDL_RenderFlush(r);
        uint32_t px = 0;
        SDL_Rect one{0, 0, 1, 1};
        SDL_RenderReadPixels(r, &one, SDL_PIXELFORMAT_ARGB8888, &px, 4);
    }
};

namespace {

/// Keeps the GL driver that the renderer loaded in memory for the life of the process. Each
/// new window would otherwise load and unload it again, and what the driver keeps from its
/// start-up would be lost with it (leak checkers then see allocations with no module left).
void pinGlDriver()
{
#if defined(__linux__)
    dl_iterate_phdr(
        [](dl_phdr_info* info, size_t, void*) -> int {
            std::string name = info->dlpi_name ? info->dlpi_name : "";
            if (name.find("_dri.so") != std::string::npos || name.find("libEGL_mesa") != std::string::npos ||
                name.find("libGLX_mesa") != std::string::npos || name.find("libgallium") != std::string::npos)
                dlopen(name.c_str(), RTLD_NOW | RTLD_NOLOAD | RTLD_NODELETE);
            return 0;
        },
        nullptr);
#endif
}

double nowMs()
{
    using namespace std::chrono;
    return duration<double, std::milli>(steady_clock::now().time_since_epoch()).count();
}
} // namespace

ScreenRenderer::ScreenRenderer(SDL_Window* window) : vImpl(std::make_unique<Impl>())
{
    vImpl->window = window;
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
    // Naming a driver turns SDL's batching off unless asked for.
    SDL_SetHint(SDL_HINT_RENDER_BATCHING, "1");
    vImpl->r = SDL_CreateRenderer(window, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE);
    if (!vImpl->r) {
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "");
        vImpl->r = SDL_CreateRenderer(window, -1, SDL_RENDERER_TARGETTEXTURE);
    }
    if (!vImpl->r) vImpl->r = SDL_CreateRenderer(window, -1, 0);
    if (!vImpl->r) throw std::runtime_error(std::string("renderer: ") + SDL_GetError());
    pinGlDriver();
    vImpl->cache = std::make_unique<GpuCache>(vImpl->r);
    vImpl->updateSize();
}

ScreenRenderer::~ScreenRenderer()
{
    vImpl->cache.reset();
    if (vImpl->r) SDL_DestroyRenderer(vImpl->r);
}

double ScreenRenderer::drawStage(const Stage& stage, uint32_t clearRgb)
{
    double t0 = nowMs();
    vImpl->lastStage = &stage;
    vImpl->lastClear = clearRgb;
    vImpl->clear(clearRgb);
    vImpl->paint(stage);
    vImpl->finish();
    SDL_RenderPresent(vImpl->r);
    return nowMs() - t0;
}

std::shared_ptr<BitmapData> ScreenRenderer::readScreen()
{
    Impl& im = *vImpl;
    auto pic = std::make_shared<BitmapData>(im.w, im.h, false, 0xff000000u);
    if (!im.lastStage || im.w <= 0 || im.h <= 0) return pic;
    // What a presented frame held is gone; the same stage is drawn again and read before
    // it is presented.
    im.clear(im.lastClear);
    im.paint(*im.lastStage);
    SDL_RenderFlush(im.r);
    SDL_Rect all{0, 0, im.w, im.h};
    SDL_RenderReadPixels(im.r, &all, SDL_PIXELFORMAT_ARGB8888, pic->data(), im.w * 4);
    uint32_t* px = pic->data();
    for (size_t i = 0, n = size_t(im.w) * im.h; i < n; ++i) px[i] |= 0xff000000u;
    pic->markChanged();
    SDL_RenderPresent(im.r);
    return pic;
}

double ScreenRenderer::drawFloor(const BitmapData& picture)
{
    double t0 = nowMs();
    Impl& im = *vImpl;
    im.clear(0);
    im.cache->beginFrame();
    {
        GpuPainter painter(im.r, *im.cache, im.w, im.h);
        if (picture.width() > 0 && picture.height() > 0)
            painter.drawBitmap(picture,
                               Matrix::scaling(double(im.w) / picture.width(), double(im.h) / picture.height()), {},
                               BlendMode::Normal, true);
    }
    im.cache->endFrame();
    im.finish();
    SDL_RenderPresent(im.r);
    return nowMs() - t0;
}

void ScreenRenderer::prepareTextures(std::vector<std::weak_ptr<const BitmapData>> pictures)
{
    vImpl->cache->prepare(std::move(pictures));
}

void ScreenRenderer::keepDrawing(std::vector<std::weak_ptr<const DisplayObject>> trees)
{
    vImpl->cache->keepDrawing(std::move(trees));
}

void ScreenRenderer::undrawnFrame() { vImpl->cache->undrawnFrame(); }

void ScreenRenderer::resize(int, int) { vImpl->updateSize(); }
int ScreenRenderer::width() const { return vImpl->w; }
int ScreenRenderer::height() const { return vImpl->h; }

} // namespace vyra
