#pragma once
/// The painter that draws into a picture in memory with Cairo: conversions of vector art,
/// pictures of parts of the tree, and the rasterising the GPU painter caches (internal).

#include <functional>
#include <memory>
#include <vector>

#include "platform/display/Painter.hpp"

typedef struct _cairo cairo_t;
typedef struct _cairo_surface cairo_surface_t;

namespace vyra {

class BitmapData;

struct CairoPainterOptions {
    bool best = true;      ///< best quality (antialiased, good filtering) or low
    bool smoothing = true; ///< pictures filtered when scaled (false: nearest pixel)
    const Rect* clip = nullptr;
};

class CairoPainter : public Painter {
public:
    CairoPainter(BitmapData& target, CairoPainterOptions opts = {});
    ~CairoPainter() override;

    void drawBitmap(const BitmapData& bd, const Matrix& m, const ColorTransform& ct, BlendMode blend,
                    bool smooth) override;
    void drawVector(const VectorArt& art, const Matrix& m, const ColorTransform& ct, BlendMode blend) override;
    void drawText(const TextField& field, const Matrix& m, const ColorTransform& ct, BlendMode blend) override;
    void beginLayer(const Rect& deviceRect) override;
    void beginMask() override;
    void endMask() override;
    void endLayer(double alpha, BlendMode blend, const FilterList& filters) override;
    void pushClip(const Rect& local, const Matrix& m) override;
    void pushClipOutline(const std::vector<Vec2>& local, const Matrix& m) override;
    void popClip() override;
    Rect viewport() const override;
    bool bestQuality() const override { return vOpts.best; }

private:
    struct Level;
    cairo_t* current() const;
    int originX() const;
    int originY() const;
    /// Runs `draw` on the current context, through a colour-transformed group when needed.
    void composite(const Matrix& m, const ColorTransform& ct, BlendMode blend, const Rect& localBounds,
                   const std::function<void(cairo_t*)>& draw);

    BitmapData& vTarget;
    CairoPainterOptions vOpts;
    cairo_surface_t* vSurface = nullptr;
    std::vector<std::unique_ptr<Level>> vLevels;
    std::vector<cairo_t*> vClips;
};

/// Draws vector art into a Cairo context whose matrix maps the art's local units to pixels.
void renderVectorArt(const VectorArt& art, cairo_t* cr);
/// Draws a text field's layout into a Cairo context in the field's local units, with `rgb`
/// as the colour of the text that sets none of its own.
void renderTextLayout(const TextField& field, cairo_t* cr);

} // namespace vyra
