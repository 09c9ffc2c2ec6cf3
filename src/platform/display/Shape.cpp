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
std::atomic<uint64_t> gDocumentsRead{0};

/// The hit mask has at most this many pixels on its long side, and at most one per unit.
constexpr int kHitMaskMaxSide = 512;
} // namespace

struct VectorArt::Impl {
    RsvgHandle* handle = nullptr;
    RsvgRectangle viewport{0, 0, 1, 1};
    Rect ink;
    std::string source;
    /// A deferred art's document until it is read; read is true once it has been (or for an
    /// art read when made), and error says why it did not render.
    std::string document;
    bool read = true;
    std::string error;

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

    /// Reads the document into the handle, the viewport and the ink; false, with the reason
    /// in `why`, when it does not render (the handle is then null and the ink empty).
    bool readSvg(const std::string& svgDocument, std::string& why)
    {
        if (handle) g_object_unref(handle);
        handle = nullptr;
        ink = {};
        GError* err = nullptr;
        auto fail = [&](const char* otherwise) {
            why = source + ": " + (err ? err->message : otherwise);
            if (err) g_error_free(err);
            if (handle) g_object_unref(handle);
            handle = nullptr;
            return false;
        };
        handle = rsvg_handle_new_from_data(reinterpret_cast<const guint8*>(svgDocument.data()),
                                           gsize(svgDocument.size()), &err);
        if (!handle) return fail("the SVG does not parse");
        rsvg_handle_set_dpi(handle, 96);
        // A viewport that maps user units one to one: the view box itself when there is one,
        // else the stated size (a document without one fills any viewport unscaled).
        gboolean hasW = false, hasH = false, hasBox = false;
        RsvgLength lw{}, lh{};
        RsvgRectangle box{};
        rsvg_handle_get_intrinsic_dimensions(handle, &hasW, &lw, &hasH, &lh, &hasBox, &box);
        gdouble iw = 0, ih = 0;
        viewport = RsvgRectangle{0, 0, 1, 1};
        if (hasBox && box.width > 0 && box.height > 0)
            viewport = box;
        else if (rsvg_handle_get_intrinsic_size_in_pixels(handle, &iw, &ih) && iw > 0 && ih > 0)
            viewport = RsvgRectangle{0, 0, iw, ih};
        RsvgRectangle measured{}, logical{};
        if (!rsvg_handle_get_geometry_for_layer(handle, nullptr, &viewport, &measured, &logical, &err))
            return fail("the SVG cannot be measured");
        // A document that states no box is measured first, then given its ink as its box: what
        // it draws through a layer of its own (an element or group with an opacity, a mask) is
        // cut to the viewport, and the default one is a single unit.
        if (!hasBox && viewport.width <= 1 && viewport.height <= 1 && measured.width > 0 && measured.height > 0) {
            const auto tag = svgDocument.find("<svg");
            if (tag != std::string::npos) {
                char attr[160];
                std::snprintf(attr, sizeof attr, " viewBox=\"%.17g %.17g %.17g %.17g\"", measured.x, measured.y,
                              measured.width, measured.height);
                std::string boxed = svgDocument;
                boxed.insert(tag + 4, attr);
                if (!readSvg(boxed, why)) return false;
                viewport = measured;
                ink = Rect{measured.x, measured.y, measured.width, measured.height};
                return true;
            }
        }
        ink = Rect{measured.x, measured.y, measured.width, measured.height};
        return true;
    }

    /// A deferred art is read the first time it is measured, hit or drawn.
    Impl& ready()
    {
        if (!read) {
            read = true;
            const std::string svgDocument = std::move(document);
            document = {};
            ++gDocumentsRead;
            readSvg(svgDocument, error);
        }
        return *this;
    }

    void makeMask() const
    {
        maskMade = true;
        if (ink.empty() || !handle) return;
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
    auto impl = std::make_unique<Impl>();
    impl->source = sourceName;
    std::string why;
    ++gDocumentsRead;
    if (!impl->readSvg(svgDocument, why)) {
        if (error) *error = why;
        return nullptr;
    }
    return std::make_shared<VectorArt>(std::move(impl));
}

std::shared_ptr<VectorArt> VectorArt::deferred(std::string svgDocument, std::string sourceName)
{
    auto impl = std::make_unique<Impl>();
    impl->source = std::move(sourceName);
    impl->document = std::move(svgDocument);
    impl->read = false;
    return std::make_shared<VectorArt>(std::move(impl));
}

uint64_t VectorArt::documentsRead() { return gDocumentsRead.load(); }

bool VectorArt::read(std::string* error) const
{
    const Impl& im = vImpl->ready();
    if (!im.error.empty() && error) *error = im.error;
    return im.error.empty();
}

VectorArt::VectorArt(std::unique_ptr<Impl> impl) : vImpl(std::move(impl)), vId(gNextArtId++) {}
VectorArt::~VectorArt() = default;

Rect VectorArt::bounds() const { return vImpl->ready().ink; }
const std::string& VectorArt::sourceName() const { return vImpl->source; }

bool VectorArt::fillsBounds() const
{
    const Impl& im = vImpl->ready();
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
    const Impl& im = vImpl->ready();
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
    const Impl& im = vImpl->ready();
    if (!im.ink.contains(p.x, p.y)) return false;
    if (!im.maskMade) im.makeMask();
    if (im.mask.empty()) return false;
    int mx = std::clamp(int((p.x - im.ink.x) * im.maskScale), 0, im.maskW - 1);
    int my = std::clamp(int((p.y - im.ink.y) * im.maskScale), 0, im.maskH - 1);
    return im.mask[size_t(my) * im.maskW + mx] > 0;
}

void renderVectorArt(const VectorArt& art, cairo_t* cr)
{
    const auto& im = art.impl().ready();
    if (im.handle) rsvg_handle_render_document(im.handle, cr, &im.viewport, nullptr);
}

void Shape::paintSelf(Painter& painter, const Matrix& m, const ColorTransform& ct) const
{
    if (vArt && !vArt->bounds().empty()) painter.drawVector(*vArt, m, ct, selfBlend(*this));
}

} // namespace vyra
