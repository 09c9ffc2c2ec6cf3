// A bare screen renderer that clears and presents, used until the GPU painter is in place.
#include <SDL.h>

#include "platform/display/Bitmap.hpp"
#include "platform/display/ScreenRenderer.hpp"

namespace vyra {

// Clears and presents a window through SDL without looking at the stage; the size is read from the
// window once, then changes only through resize.
struct ScreenRenderer::Impl {
    SDL_Renderer* r = nullptr;
    int w = 0, h = 0;
};

ScreenRenderer::ScreenRenderer(SDL_Window* window) : vImpl(std::make_unique<Impl>())
{
    // With -1 and no flags, SDL picks the first driver that works.
    vImpl->r = SDL_CreateRenderer(window, -1, 0);
    SDL_GetWindowSize(window, &vImpl->w, &vImpl->h);
}
ScreenRenderer::~ScreenRenderer()
{
    if (vImpl->r) SDL_DestroyRenderer(vImpl->r);
}
double ScreenRenderer::drawStage(const Stage&, uint32_t)
{
    SDL_RenderClear(vImpl->r);
    SDL_RenderPresent(vImpl->r);
    return 0;
}
// There is never a picture here, so callers must check for null.
std::shared_ptr<BitmapData> ScreenRenderer::readScreen() { return nullptr; }
double ScreenRenderer::drawFloor(const BitmapData&) { return 0; }
void ScreenRenderer::resize(int w, int h)
{
    // Stored as given; the renderer is not asked.
    vImpl->w = w;
    vImpl->h = h;
}
int ScreenRenderer::width() const { return vImpl->w; }
int ScreenRenderer::height() const { return vImpl->h; }

} // namespace vyra
