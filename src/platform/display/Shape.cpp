// Vector art over librsvg. The document's user space is the art's local space: it is drawn
// into a viewport that maps user units one to one (its own size when it states one), so
// whatever lies left of or above the registration point is drawn too.
#include "platform/display/Shape.hpp"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstdio>
#include <vector>

#include "platform/display/CairoPainter.hpp"
#include "platform/display/Painter.hpp"
#include "platform/display/RenderState.hpp"

namespace vyra {

namespace {
std::atomic<uint64_t> gNextArtId{1};

/// The hit mask has at most this many pixels on its long side, and at most one per unit.
constexpr int kHitMaskMaxSide = 512;
} // namespace

struct VectorArt::Impl {
    RsvgHandle* handle = nullptr;
    RsvgRectangle viewport{0, 0, 1, 1};
    Rect ink;
    std::string source;

    // The alpha of the art at a low resolution, made on the first hit test.
    mutable bool maskMade = false;
    mutable std::vector<uint8_t> mask;
    mutable int maskW = 0, maskH = 0;
    mutable double maskScale = 1;
    mutable int fills = -1;   ///< fillsBounds(), once known
    mutable int ellipse = -1; ///< fillsEllipse(), once known

    ~Impl()
    {
        if (handle) g_object_unref(handle);
    }

    void makeMask() const
    {
        maskMade = true;
        if (ink.empty()) return;
        maskScale = std::min(1.0, double(kHitMaskMaxSide) / std::max(ink.w, ink.h));
        maskW = std::max(1, int(std::ceil(ink.w * maskScale)));
        maskH = std::max(1, int(std::ceil(ink.h * maskScale)));
        cairo_surface_t* s = cairo_image_surface_create(CAIRO_FORMAT_A8, maskW, maskH);
        cairo_t* cr = cairo_create(s);
        cairo_scale(cr, maskScale, maskScale);
        cairo_translate(cr, -ink.x, -ink.y);
        rsvg_handle_render_document(handle, cr, &viewport, nullptr);
        cairo_destroy(cr);
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        int stride = cairo_image_surface_get_stride(s);
        mask.resize(size_t(maskW) * maskH);
        for (int y = 0; y < maskH; ++y) std::copy_n(data + size_t(y) * stride, maskW, mask.begin() + ptrdiff_t(y) * maskW);
        cairo_surface_destroy(s);
    }
};

std::shared_ptr<VectorArt> VectorArt::fromSvg(const std::string& svgDocument, const std::string& sourceName,
                                              std::string* error)
{
    GError* err = nullptr;
    RsvgHandle* h = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgDocument.data()),
                                              gsize(svgDocument.size()), &err);
    if (!h) {
        if (error) *error = sourceName + ": " + (err ? err->message : "the SVG does not parse");
        if (err) g_error_free(err);
        return nullptr;
    }
    auto impl = std::make_unique<Impl>();
    impl->handle = h;
    impl->source = sourceName;
    rsvg_handle_set_dpi(h, 96);
    // A viewport that maps user units one to one: the view box itself when there is one,
    // else the stated size (a document without one fills any viewport unscaled).
    gboolean hasW = false, hasH = false, hasBox = false;
    RsvgLength lw{}, lh{};
    RsvgRectangle box{};
    rsvg_handle_get_intrinsic_dimensions(h, &hasW, &lw, &hasH, &lh, &hasBox, &box);
    gdouble iw = 0, ih = 0;
    if (hasBox && box.width > 0 && box.height > 0)
        impl->viewport = box;
    else if (rsvg_handle_get_intrinsic_size_in_pixels(h, &iw, &ih) && iw > 0 && ih > 0)
        impl->viewport = RsvgRectangle{0, 0, iw, ih};
    RsvgRectangle ink{}, logical{};
    if (!rsvg_handle_get_geometry_for_layer(h, nullptr, &impl->viewport, &ink, &logical, &err)) {
        if (error) *error = sourceName + ": " + (err ? err->message : "the SVG cannot be measured");
        if (err) g_error_free(err);
        return nullptr;
    }
    // A document that states no box is measured first, then given its ink as its box: what
    // it draws through a layer of its own (an element or group with an opacity, a mask) is
    // cut to the viewport, and the default one is a single unit.
    if (!hasBox && impl->viewport.width <= 1 && impl->viewport.height <= 1 && ink.width > 0 && ink.height > 0) {
        const auto tag = svgDocument.find("<svg");
        if (tag != std::string::npos) {
            char viewBox[160];
            std::snprintf(viewBox, sizeof viewBox, " viewBox=\"%.17g %.17g %.17g %.17g\"", ink.x, ink.y, ink.width, ink.height);
            std::string boxed = svgDocument;
            boxed.insert(tag + 4, viewBox);
            auto art = fromSvg(boxed, sourceName, error);
            if (art) {
                art->vImpl->viewport = RsvgRectangle{ink.x, ink.y, ink.width, ink.height};
                art->vImpl->ink = Rect{ink.x, ink.y, ink.width, ink.height};
            }
            return art;
        }
    }
    impl->ink = Rect{ink.x, ink.y, ink.width, ink.height};
    return std::make_shared<VectorArt>(std::move(impl));
}

VectorArt::VectorArt(std::unique_ptr<Impl> impl) : vImpl(std::move(impl)), vId(gNextArtId++) {}
VectorArt::~VectorArt() = default;

Rect VectorArt::bounds() const { return vImpl->ink; }
const std::string& VectorArt::sourceName() const { return vImpl->source; }

bool VectorArt::fillsBounds() const
{
    const Impl& im = *vImpl;
    if (im.fills < 0) {
        if (!im.maskMade) im.makeMask();
        // The edge's pixels are partly covered where the box does not fall on the grid; all
        // within them must be covered wholly.
        bool full = im.maskW >= 3 && im.maskH >= 3;
        for (int y = 1; full && y < im.maskH - 1; ++y)
            for (int x = 1; full && x < im.maskW - 1; ++x) full = im.mask[size_t(y) * im.maskW + x] == 255;
        im.fills = full ? 1 : 0;
    }
    return im.fills == 1;
}

bool VectorArt::fillsEllipse() const
{
    const Impl& im = *vImpl;
    if (im.ellipse < 0) {
        if (!im.maskMade) im.makeMask();
        // Away from the edge by more than the smoothing, every pixel is wholly in or out.
        bool is = im.maskW >= 8 && im.maskH >= 8;
        const double rx = im.maskW / 2.0, ry = im.maskH / 2.0;
        for (int y = 0; is && y < im.maskH; ++y)
            for (int x = 0; is && x < im.maskW; ++x) {
                const double dx = (x + 0.5 - rx) / rx, dy = (y + 0.5 - ry) / ry;
                const double d = std::sqrt(dx * dx + dy * dy);
                if (std::abs(d - 1) * std::min(rx, ry) < 1.5) continue;
                is = im.mask[size_t(y) * im.maskW + x] == (d < 1 ? 255 : 0);
            }
        im.ellipse = is ? 1 : 0;
    }
    return im.ellipse == 1;
}

bool VectorArt::hitTest(Vec2 p) const
{
    const Impl& im = *vImpl;
    if (!im.ink.contains(p.x, p.y)) return false;
    if (!im.maskMade) im.makeMask();
    if (im.mask.empty()) return false;
    int mx = std::clamp(int((p.x - im.ink.x) * im.maskScale), 0, im.maskW - 1);
    int my = std::clamp(int((p.y - im.ink.y) * im.maskScale), 0, im.maskH - 1);
    return im.mask[size_t(my) * im.maskW + mx] > 0;
}

void renderVectorArt(const VectorArt& art, cairo_t* cr)
{
    const auto& im = art.impl();
    rsvg_handle_render_document(im.handle, cr, &im.viewport, nullptr);
}

void Shape::paintSelf(Painter& painter, const Matrix& m, const ColorTransform& ct) const
{
    if (vArt && !vArt->bounds().empty()) painter.drawVector(*vArt, m, ct, selfBlend(*this));
}

} // namespace vyra
