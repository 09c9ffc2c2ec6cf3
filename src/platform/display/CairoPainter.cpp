// The Cairo painter. Layers are image surfaces of their own with an origin in the target's
// pixels; a layer's mask is a second surface that is laid over it with DEST_IN when it ends.
#include "platform/display/CairoPainter.hpp"

#include <cairo.h>

#include <algorithm>
#include <cmath>

#include "platform/display/Bitmap.hpp"
#include "platform/display/PixelOps.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/TextField.hpp"
#include "platform/text/TextLayout.hpp"

namespace vyra {

// One drawing surface on the stack. The bottom one wraps the target picture's own pixels; those
// above it are layers with surfaces of their own. ox and oy are the surface's top-left corner in
// target pixels. While inMask is set, drawing goes to maskCr instead of cr.
struct CairoPainter::Level {
    cairo_surface_t* surface = nullptr;
    cairo_t* cr = nullptr;
    int ox = 0, oy = 0, w = 0, h = 0;
    cairo_surface_t* maskSurface = nullptr;
    cairo_t* maskCr = nullptr;
    bool inMask = false;
    bool owned = true;

    ~Level()
    {
        if (maskCr) cairo_destroy(maskCr);
        if (maskSurface) cairo_surface_destroy(maskSurface);
        if (cr) cairo_destroy(cr);
        if (surface && owned) cairo_surface_destroy(surface);
    }
};

namespace {

// DEST_OUT and DEST_IN only change what is already there, by the source's alpha. DEST_IN also
// clears wherever the source is empty, right up to the clip, so drawing with it needs a clip
// around the object's area.
cairo_operator_t operatorFor(BlendMode b)
{
    switch (b) {
    case BlendMode::Add: return CAIRO_OPERATOR_ADD;
    case BlendMode::Multiply: return CAIRO_OPERATOR_MULTIPLY;
    case BlendMode::Screen: return CAIRO_OPERATOR_SCREEN;
    case BlendMode::Erase: return CAIRO_OPERATOR_DEST_OUT;
    case BlendMode::Alpha: return CAIRO_OPERATOR_DEST_IN;
    case BlendMode::Normal:
    case BlendMode::Layer: break;
    }
    return CAIRO_OPERATOR_OVER;
}

bool plainBlend(BlendMode b) { return b == BlendMode::Normal || b == BlendMode::Layer; }

// Turns target coordinates into those of the current surface: with tx 130 on a layer whose ox is
// 100, the origin lands at 30.
cairo_matrix_t toCairo(const Matrix& m, int ox, int oy)
{
    cairo_matrix_t cm;
    cairo_matrix_init(&cm, m.a, m.b, m.c, m.d, m.tx - ox, m.ty - oy);
    return cm;
}

// Shares the picture's memory instead of copying it, so the picture must outlive the surface and
// keep its buffer. Premultiplied ARGB words in rows of width * 4 bytes are the layout
// CAIRO_FORMAT_ARGB32 uses.
cairo_surface_t* wrap(const BitmapData& bd)
{
    return cairo_image_surface_create_for_data(
        reinterpret_cast<unsigned char*>(const_cast<uint32_t*>(bd.data())), CAIRO_FORMAT_ARGB32, bd.width(),
        bd.height(), bd.width() * 4);
}

cairo_t* newContext(cairo_surface_t* s, bool best)
{
    cairo_t* cr = cairo_create(s);
    cairo_set_antialias(cr, best ? CAIRO_ANTIALIAS_GOOD : CAIRO_ANTIALIAS_FAST);
    return cr;
}

} // namespace

CairoPainter::CairoPainter(BitmapData& target, CairoPainterOptions opts) : vTarget(target), vOpts(opts)
{
    auto base = std::make_unique<Level>();
    base->surface = wrap(target);
    base->cr = newContext(base->surface, opts.best);
    base->w = target.width();
    base->h = target.height();
    if (opts.clip) {
        cairo_rectangle(base->cr, opts.clip->x, opts.clip->y, opts.clip->w, opts.clip->h);
        cairo_clip(base->cr);
        // The clip now lives in the base context; the pointer is dropped because the caller's
        // rectangle may not last as long as the painter.
        vOpts.clip = nullptr;
    }
    vLevels.push_back(std::move(base));
}

CairoPainter::~CairoPainter()
{
    while (vLevels.size() > 1) endLayer(1, BlendMode::Normal, {});
    cairo_surface_flush(vLevels[0]->surface);
    vLevels.clear();
    vTarget.markChanged();
}

cairo_t* CairoPainter::current() const
{
    const Level& l = *vLevels.back();
    return l.inMask ? l.maskCr : l.cr;
}
int CairoPainter::originX() const { return vLevels.back()->ox; }
int CairoPainter::originY() const { return vLevels.back()->oy; }

Rect CairoPainter::viewport() const { return vTarget.rect(); }

// With no colour change and a plain blend, `draw` runs straight on the current context. Otherwise
// it runs on a temporary surface, whose pixels get `ct` before they are blended in. There
// localBounds must cover all that `draw` paints, as whatever falls outside may be cut off.
void CairoPainter::composite(const Matrix& m, const ColorTransform& ct, BlendMode blend, const Rect& localBounds,
                             const std::function<void(cairo_t*)>& draw)
{
    cairo_t* cr = current();
    cairo_matrix_t cm = toCairo(m, originX(), originY());
    if (ct.identity() && plainBlend(blend)) {
        cairo_save(cr);
        cairo_set_matrix(cr, &cm);
        draw(cr);
        cairo_restore(cr);
        return;
    }
    // Through a picture of the object's area: transform its colours, then lay it down.
    Rect dev = Matrix{m.a, m.b, m.c, m.d, m.tx - originX(), m.ty - originY()}.mapRect(localBounds);
    double cx0, cy0, cx1, cy1;
    // The context's matrix is identity between calls, since the methods here restore or reset it,
    // so these extents are in surface pixels like dev.
    cairo_clip_extents(cr, &cx0, &cy0, &cx1, &cy1);
    // Rounded outward with one spare pixel for soft edges, and cut to the clip: dev from 10.4 to
    // 20.2 gives 9 to 22. An object at 50 to 60 under a clip of 0 to 40 gives 49 to 41, and
    // nothing is drawn.
    int x0 = int(std::floor(std::max(dev.x, cx0))) - 1, y0 = int(std::floor(std::max(dev.y, cy0))) - 1;
    int x1 = int(std::ceil(std::min(dev.right(), cx1))) + 1, y1 = int(std::ceil(std::min(dev.bottom(), cy1))) + 1;
    if (x1 <= x0 || y1 <= y0) return;
    cairo_surface_t* tmp = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, x1 - x0, y1 - y0);
    cairo_t* tcr = newContext(tmp, vOpts.best);
    cairo_translate(tcr, -x0, -y0);
    cairo_transform(tcr, &cm);
    draw(tcr);
    cairo_destroy(tcr);
    cairo_surface_flush(tmp);
    auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(tmp));
    pixel::transformBuffer(px, size_t(x1 - x0) * (y1 - y0), ct);
    cairo_surface_mark_dirty(tmp);
    cairo_save(cr);
    cairo_identity_matrix(cr);
    cairo_rectangle(cr, x0, y0, x1 - x0, y1 - y0);
    cairo_clip(cr);
    cairo_set_operator(cr, operatorFor(blend));
    cairo_set_source_surface(cr, tmp, x0, y0);
    cairo_paint(cr);
    cairo_restore(cr);
    cairo_surface_destroy(tmp);
}

void CairoPainter::drawBitmap(const BitmapData& bd, const Matrix& m, const ColorTransform& ct, BlendMode blend,
                              bool smooth)
{
    // A context given a matrix with no inverse goes into an error state and ignores all later
    // drawing, so flattened pictures must stop here.
    if (bd.width() <= 0 || bd.height() <= 0 || !m.invertible()) return;
    cairo_surface_t* s = wrap(bd);
    bool nearest = !smooth || !vOpts.smoothing;
    auto paint = [&](cairo_t* cr, double alpha) {
        // Padding repeats the edge pixels outward so that filtering does not fade the border into
        // transparency; this clip stops the repeat at the picture's edge.
        cairo_rectangle(cr, 0, 0, bd.width(), bd.height());
        cairo_clip(cr);
        cairo_set_source_surface(cr, s, 0, 0);
        cairo_pattern_t* pat = cairo_get_source(cr);
        cairo_pattern_set_extend(pat, CAIRO_EXTEND_PAD);
        cairo_pattern_set_filter(pat, nearest ? CAIRO_FILTER_NEAREST
                                              : (vOpts.best ? CAIRO_FILTER_GOOD : CAIRO_FILTER_BILINEAR));
        if (alpha >= 1)
            cairo_paint(cr);
        else
            cairo_paint_with_alpha(cr, alpha);
    };
    // Here ct.am is all that gets applied, so the picture can be painted without a temporary
    // surface, whatever the blend; an am of 1.5 is cut to 1.
    if (pixel::alphaOnly(ct)) {
        cairo_t* cr = current();
        cairo_matrix_t cm = toCairo(m, originX(), originY());
        cairo_save(cr);
        cairo_set_matrix(cr, &cm);
        cairo_set_operator(cr, operatorFor(blend));
        paint(cr, std::clamp(ct.am, 0.0, 1.0));
        cairo_restore(cr);
    } else {
        composite(m, ct, blend, bd.rect(), [&](cairo_t* cr) { paint(cr, 1); });
    }
    cairo_surface_destroy(s);
}

void CairoPainter::drawVector(const VectorArt& art, const Matrix& m, const ColorTransform& ct, BlendMode blend)
{
    if (!m.invertible()) return;
    composite(m, ct, blend, art.bounds(), [&](cairo_t* cr) { renderVectorArt(art, cr); });
}

void CairoPainter::drawText(const TextField& field, const Matrix& m, const ColorTransform& ct, BlendMode blend)
{
    if (!m.invertible()) return;
    composite(m, ct, blend, field.layout().drawBounds, [&](cairo_t* cr) { renderTextLayout(field, cr); });
}

// Rounds outward to whole pixels: x from 10.3 to 15.5 gives ox 10 and w 6. The minimum of 1 gives
// even an empty area a real surface, so endLayer has a level to close.
void CairoPainter::beginLayer(const Rect& deviceRect)
{
    auto l = std::make_unique<Level>();
    l->ox = int(std::floor(deviceRect.x));
    l->oy = int(std::floor(deviceRect.y));
    l->w = std::max(1, int(std::ceil(deviceRect.right())) - l->ox);
    l->h = std::max(1, int(std::ceil(deviceRect.bottom())) - l->oy);
    l->surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, l->w, l->h);
    l->cr = newContext(l->surface, vOpts.best);
    vLevels.push_back(std::move(l));
}

void CairoPainter::beginMask()
{
    Level& l = *vLevels.back();
    // The bottom level takes no mask, and a layer takes one: after endMask, a second beginMask on
    // the same layer is ignored and drawing goes on into the layer itself.
    if (vLevels.size() < 2 || l.maskSurface) return;
    l.maskSurface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, l.w, l.h);
    l.maskCr = newContext(l.maskSurface, vOpts.best);
    l.inMask = true;
}

void CairoPainter::endMask()
{
    Level& l = *vLevels.back();
    l.inMask = false; // the mask is applied when the layer closes, over all it holds
}

// The order matters: the mask first, then the filters over the masked pixels, then alpha and blend
// as the result goes onto the level below.
void CairoPainter::endLayer(double alpha, BlendMode blend, const FilterList& filters)
{
    if (vLevels.size() < 2) return;
    if (vLevels.back()->inMask) endMask();
    // Taken off the stack first, so that current() and the origins below mean the level
    // underneath, or its mask if that is being drawn.
    std::unique_ptr<Level> l = std::move(vLevels.back());
    vLevels.pop_back();
    if (l->maskSurface) {
        cairo_surface_flush(l->maskSurface);
        cairo_save(l->cr);
        cairo_identity_matrix(l->cr);
        // A clip left on the layer would keep the mask from reaching the pixels outside it.
        cairo_reset_clip(l->cr);
        cairo_set_operator(l->cr, CAIRO_OPERATOR_DEST_IN);
        cairo_set_source_surface(l->cr, l->maskSurface, 0, 0);
        cairo_paint(l->cr);
        cairo_restore(l->cr);
    }
    cairo_surface_flush(l->surface);
    if (!filters.empty()) {
        auto* px = reinterpret_cast<uint32_t*>(cairo_image_surface_get_data(l->surface));
        for (const auto& f : filters) pixel::applyFilter(px, l->w, l->h, f);
        cairo_surface_mark_dirty(l->surface);
    }
    cairo_t* cr = current();
    cairo_save(cr);
    cairo_identity_matrix(cr);
    int x = l->ox - originX(), y = l->oy - originY();
    cairo_rectangle(cr, x, y, l->w, l->h);
    cairo_clip(cr);
    cairo_set_operator(cr, operatorFor(blend));
    cairo_set_source_surface(cr, l->surface, x, y);
    alpha = std::clamp(alpha, 0.0, 1.0);
    if (alpha >= 1)
        cairo_paint(cr);
    else
        cairo_paint_with_alpha(cr, alpha);
    cairo_restore(cr);
}

void CairoPainter::pushClip(const Rect& local, const Matrix& m)
{
    cairo_t* cr = current();
    cairo_save(cr);
    cairo_matrix_t cm = toCairo(m, originX(), originY());
    cairo_set_matrix(cr, &cm);
    cairo_rectangle(cr, local.x, local.y, local.w, local.h);
    // The path was fixed in surface pixels as it was built, so the matrix can go back to identity,
    // which composite relies on when it reads the clip extents.
    cairo_identity_matrix(cr);
    cairo_clip(cr);
    // popClip restores this very context even when another has become current since; the clip must
    // be popped before the layer that owns the context ends.
    vClips.push_back(cr);
}

// An empty outline leaves an empty path, and clipping to that hides everything until popClip.
void CairoPainter::pushClipOutline(const std::vector<Vec2>& local, const Matrix& m)
{
    cairo_t* cr = current();
    cairo_save(cr);
    cairo_matrix_t cm = toCairo(m, originX(), originY());
    cairo_set_matrix(cr, &cm);
    for (size_t i = 0; i < local.size(); ++i) {
        if (i == 0)
            cairo_move_to(cr, local[i].x, local[i].y);
        else
            cairo_line_to(cr, local[i].x, local[i].y);
    }
    cairo_close_path(cr);
    cairo_identity_matrix(cr);
    cairo_clip(cr);
    vClips.push_back(cr);
}

void CairoPainter::popClip()
{
    if (vClips.empty()) return;
    cairo_restore(vClips.back());
    vClips.pop_back();
}

} // namespace vyra
