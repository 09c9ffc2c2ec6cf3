#pragma once
// Internal to the platform: includes nothing third-party, but names SDL's window type.
#include <cstdint>
#include <memory>
#include <vector>

struct SDL_Window;

namespace vyra {

class Stage;
class BitmapData;
class DisplayObject;

/// Draws the stage to the window through SDL's GPU renderer (OpenGL; offscreen video in tests).
class ScreenRenderer {
public:
    explicit ScreenRenderer(SDL_Window* window);
    ~ScreenRenderer();
    /// Clears to `clearRgb`, draws the whole stage, presents, and waits until the GPU is done. Returns ms taken.
    double drawStage(const Stage& stage, uint32_t clearRgb = 0x000000);
    /// The last drawn frame as a picture (opaque).
    std::shared_ptr<BitmapData> readScreen();
    /// Draws only `picture` stretched over the whole screen, presents and waits; returns ms taken.
    double drawFloor(const BitmapData& picture);
    /// Textures made ahead of the first drawing (see GpuCache::prepare).
    void prepareTextures(std::vector<std::weak_ptr<const BitmapData>> pictures);
    /// Trees whose vector art keeps its rasters while they live (see GpuCache::keepDrawing).
    void keepDrawing(std::vector<std::weak_ptr<const DisplayObject>> trees);
    /// A tick that no drawing followed: work meant for the start of a frame is done anyway.
    void undrawnFrame();
    void resize(int w, int h);
    int width() const;
    int height() const;

    struct Impl;

private:
    std::unique_ptr<Impl> vImpl;
};

} // namespace vyra
