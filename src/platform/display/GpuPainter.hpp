#pragma once
/// The painter that draws the screen every frame through SDL's GPU renderer (internal).
///
/// Pictures become textures once per picture version; vector art and text are rasterised
/// once at the scale they are shown (on a grid of a few percent) and kept as textures, so
/// moving, turning and fading them costs no CPU drawing. Quads that share a texture and a
/// blend go to the GPU in one batch.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/Painter.hpp"

struct SDL_Renderer;
struct SDL_Texture;

namespace vyra {

class BitmapData;

/// Textures kept from frame to frame.
class GpuCache {
public:
    explicit GpuCache(SDL_Renderer* r);
    ~GpuCache();
    GpuCache(const GpuCache&) = delete;
    GpuCache& operator=(const GpuCache&) = delete;

    /// Starts a frame; caches then drop what belongs to dead pictures or went unused.
    void beginFrame();
    void endFrame();
    /// Pictures to have as textures before they are first drawn: made at the start of the
    /// frames that follow, a few megabytes a frame, and kept while the pictures live (however
    /// long they go undrawn). Replaces the list given before.
    void prepare(std::vector<std::weak_ptr<const BitmapData>> pictures);
    /// A frame that is not drawn (the application ticks without showing it): the textures of
    /// listed pictures go on being made, as at the start of a drawn frame.
    void undrawnFrame();
    /// Trees whose vector art keeps its rasters while the tree lives, however long it goes
    /// unseen (a curtain that stays open through play); replaces the trees given before.
    void keepDrawing(std::vector<std::weak_ptr<const DisplayObject>> trees);
    /// How many of the listed pictures have their texture.
    size_t preparedCount() const;
    /// Drops every texture (the renderer is going away or was reset).
    void clear();
    /// Texture count, for tests and figures.
    size_t textureCount() const;
    /// How many times vector art or text has been rasterised since the cache was made.
    uint64_t rasterCount() const;

    struct Impl;
    Impl& impl() { return *vImpl; }

private:
    std::unique_ptr<Impl> vImpl;
};

/// How many times vector art or text has been rasterised for the screen, in the whole process.
uint64_t gpuRasterCount();
/// Pixels of the rasters made so far.
uint64_t gpuRasterPixels();
/// How many pictures have been made into textures, in the whole process.
uint64_t gpuUploadCount();
/// The area of everything drawn (each quad's box within its clip and layer), in pixels, in the
/// whole process: divided by the screen's area, how many screens a frame covers.
uint64_t gpuDrawnPixels();
/// How many layers (pictures drawn apart, then laid down at once) frames have opened, in the
/// whole process: each costs more than what it holds.
uint64_t gpuLayerCount();
/// How many batches sent to the GPU drew with another texture than the batch before them, in
/// the whole process. Each change costs the GPU far more than another quad.
uint64_t gpuTextureChanges();
/// How many shared textures (pages) small pictures and rasters lie in now, in the whole process.
int64_t gpuPages();

class GpuPainter : public Painter {
public:
    GpuPainter(SDL_Renderer* r, GpuCache& cache, int width, int height);
    ~GpuPainter() override;

    void drawBitmap(const BitmapData& bd, const Matrix& m, const ColorTransform& ct, BlendMode blend,
                    bool smooth) override;
    void drawVector(const VectorArt& art, const Matrix& m, const ColorTransform& ct, BlendMode blend) override;
    void drawText(const TextField& field, const Matrix& m, const ColorTransform& ct, BlendMode blend) override;
    bool drawFilteredLeaf(const DisplayObject& leaf, const Matrix& m, const ColorTransform& ct,
                          BlendMode blend) override;
    void beginLayer(const Rect& deviceRect) override;
    void beginMask() override;
    void endMask() override;
    void endLayer(double alpha, BlendMode blend, const FilterList& filters) override;
    void pushClip(const Rect& local, const Matrix& m) override;
    void pushClipOutline(const std::vector<Vec2>& local, const Matrix& m) override;
    void popClip() override;
    Rect viewport() const override { return {0, 0, double(vW), double(vH)}; }
    bool bestQuality() const override { return false; }
    bool skipsCovered() const override { return true; }
    void keepCovered(const DisplayObject& o) override;
    std::optional<Rect> opaqueLocal(const DisplayObject& o, const Matrix& m, const ColorTransform& ct) override;

    /// Sends what is batched to the renderer.
    void flush();

private:
    struct State;
    std::unique_ptr<State> vS;
    int vW, vH;
};

} // namespace vyra
