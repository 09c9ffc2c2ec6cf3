// Pictures in memory: premultiplied ARGB words laid out as a 32-bit Cairo image, so that the
// Cairo painter draws straight into them and the GPU painter uploads them unchanged.
#include "platform/display/Bitmap.hpp"

#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <mutex>
#include <unordered_set>

#include "platform/display/BitmapRegistry.hpp"
#include "platform/display/CairoPainter.hpp"
#include "platform/display/Painter.hpp"
#include "platform/display/PixelOps.hpp"
#include "platform/display/RenderState.hpp"

namespace vyra {

namespace {

// Pixel bytes held by all living pictures: the constructor adds its byteSize(), the destructor
// takes it off.
std::atomic<int64_t> gLiveBytes{0};
// Counts up from 1 and hands out no id twice, so an id kept after its picture died cannot come to
// mean a newer picture.
std::atomic<uint64_t> gNextId{1};

// The ids of the pictures now alive; the lock lets pictures be made, dropped and looked up on
// different threads.
struct Registry {
    std::mutex lock;
    std::unordered_set<uint64_t> ids;
};
Registry& registry()
{
    static Registry* r = new Registry; // lives past static destruction: pictures may die late
    return *r;
}

struct IntRect {
    int x0, y0, x1, y1;
    bool empty() const { return x1 <= x0 || y1 <= y0; }
};

// Rounds the edges, not the size, so that rectangles sharing an edge meet without gap or overlap.
// For x = 1.4 and w = 2.2 the edges 1.4 and 3.6 become 1 and 4, three pixels wide. What lies
// outside w by h is cut off, which may leave the result empty.
IntRect clipped(const Rect& r, int w, int h)
{
    auto lo = [](double v) { return int(std::lround(v)); };
    IntRect out{lo(r.x), lo(r.y), lo(r.x + r.w), lo(r.y + r.h)};
    out.x0 = std::clamp(out.x0, 0, w);
    out.x1 = std::clamp(out.x1, 0, w);
    out.y0 = std::clamp(out.y0, 0, h);
    out.y1 = std::clamp(out.y1, 0, h);
    return out;
}

/// Makes every pixel opaque, as if laid over black (what an opaque picture shows).
void forceOpaque(uint32_t* px, size_t count)
{
    for (size_t i = 0; i < count; ++i) px[i] |= 0xff000000u;
}

// Takes over the loaded surface and frees it on every path. Null, from a failed load, gives null.
std::shared_ptr<BitmapData> fromSurface(SDL_Surface* loaded)
{
    if (!loaded) return nullptr;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    // Must be read before the surface is freed on the next line. A palette picture has no alpha
    // mask but may still have transparent entries, so it counts as possibly transparent until its
    // pixels are looked at.
    bool hasAlpha = loaded->format->Amask != 0 || loaded->format->palette != nullptr;
    SDL_FreeSurface(loaded);
    if (!s) return nullptr;
    auto bd = std::make_shared<BitmapData>(s->w, s->h, true, 0);
    // Goes by the surface's pitch on the reading side, since its rows may be padded; rows in
    // BitmapData are packed, w * 4 bytes each.
    SDL_PremultiplyAlpha(s->w, s->h, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch, SDL_PIXELFORMAT_ARGB8888,
                         bd->data(), s->w * 4);
    SDL_FreeSurface(s);
    if (hasAlpha) {
        // A picture whose every pixel is opaque is kept as an opaque one.
        const uint32_t* p = bd->data();
        size_t n = size_t(bd->width()) * bd->height();
        hasAlpha = std::any_of(p, p + n, [](uint32_t v) { return (v >> 24) != 255; });
    }
    if (!hasAlpha) {
        auto opaque = std::make_shared<BitmapData>(bd->width(), bd->height(), false, 0xff000000u);
        // The words can be copied as they are: with alpha 255, premultiplied and straight colours
        // are the same.
        std::copy(bd->data(), bd->data() + size_t(bd->width()) * bd->height(), opaque->data());
        opaque->markChanged();
        return opaque;
    }
    bd->markChanged();
    return bd;
}

/// A straight-alpha SDL surface of the picture (the caller frees it).
SDL_Surface* toSurface(const BitmapData& bd, bool dropAlpha)
{
    // Without alpha the premultiplied colour is kept as it stands, which is the picture laid over
    // black: half-transparent white, 0x80808080, comes out as the grey 0x808080. With alpha the
    // colour is divided back to straight form.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, bd.width(), bd.height(), 32,
                                                    dropAlpha ? SDL_PIXELFORMAT_RGB888 : SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    for (int y = 0; y < bd.height(); ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch);
        const uint32_t* src = bd.data() + size_t(y) * bd.width();
        for (int x = 0; x < bd.width(); ++x)
            row[x] = dropAlpha ? (src[x] & 0x00ffffffu) : pixel::unpremultiply(src[x]);
    }
    return s;
}

} // namespace

namespace bitmapRegistry {

// False is final, because ids are not reused; true may be outdated as soon as the lock is let go,
// if another thread drops the picture.
bool alive(uint64_t id)
{
    auto& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    return r.ids.count(id) != 0;
}

// Checks the whole list under one lock, so the answers belong to the same moment. The order of the
// ids is kept, and a dead id given twice is returned twice.
std::vector<uint64_t> deadAmong(const std::vector<uint64_t>& ids)
{
    auto& r = registry();
    std::vector<uint64_t> dead;
    std::lock_guard<std::mutex> g(r.lock);
    for (uint64_t id : ids)
        if (!r.ids.count(id)) dead.push_back(id);
    return dead;
}

} // namespace bitmapRegistry

BitmapData::BitmapData(int width, int height, bool transparent, uint32_t fill)
    : vW(std::max(0, width)), vH(std::max(0, height)), vTransparent(transparent), vId(gNextId++)
{
    // Alpha must be set before premultiplying: 0x00FF0000 becomes 0xFFFF0000 and stays red, while
    // premultiplying it with alpha 0 first would leave black.
    if (!transparent) fill |= 0xff000000u;
    vPixels.assign(size_t(vW) * vH, pixel::premultiply(fill));
    gLiveBytes += int64_t(byteSize());
    auto& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    r.ids.insert(vId);
}

BitmapData::~BitmapData()
{
    // byteSize() must still give what the constructor added, or the total drifts.
    gLiveBytes -= int64_t(byteSize());
    auto& r = registry();
    std::lock_guard<std::mutex> g(r.lock);
    r.ids.erase(vId);
}

int64_t BitmapData::liveBytes() { return gLiveBytes.load(); }

// Takes and gives straight colours, like setPixel32, though the store is premultiplied. Colour is
// therefore lost at low alpha, and a pixel with alpha 0 reads back without any. Outside the
// picture the answer is 0, the same as for a clear pixel.
uint32_t BitmapData::getPixel32(int px, int py) const
{
    if (px < 0 || py < 0 || px >= vW || py >= vH) return 0;
    return pixel::unpremultiply(vPixels[size_t(py) * vW + px]);
}

void BitmapData::setPixel32(int px, int py, uint32_t c)
{
    if (px < 0 || py < 0 || px >= vW || py >= vH) return;
    if (!vTransparent) c |= 0xff000000u;
    vPixels[size_t(py) * vW + px] = pixel::premultiply(c);
    markChanged();
}

// Replaces the pixels rather than blending, so a translucent colour also overwrites what was
// there. An area that is empty after clipping changes nothing and does not mark the picture
// changed.
void BitmapData::fillRect(const Rect& r, uint32_t c)
{
    IntRect ir = clipped(r, vW, vH);
    if (ir.empty()) return;
    if (!vTransparent) c |= 0xff000000u;
    uint32_t p = pixel::premultiply(c);
    for (int y = ir.y0; y < ir.y1; ++y) std::fill_n(vPixels.begin() + (ptrdiff_t(y) * vW + ir.x0), ir.x1 - ir.x0, p);
    markChanged();
}

void BitmapData::copyPixels(const BitmapData& src, const Rect& srcRect, Vec2 dest)
{
    IntRect s = clipped(srcRect, src.vW, src.vH);
    if (s.empty()) return;
    // What clipping cut from the source's left or top moves the target by as much: with srcRect.x
    // = -3 and dest.x = 10, s.x0 is 0 and dx becomes 13.
    int dx = int(std::lround(dest.x)) + (s.x0 - int(std::lround(srcRect.x)));
    int dy = int(std::lround(dest.y)) + (s.y0 - int(std::lround(srcRect.y)));
    // Clip against this picture.
    int w = s.x1 - s.x0, h = s.y1 - s.y0;
    // ox and oy are the columns and rows that fall left of or above this picture. With dx = -2,
    // five columns wide, into a picture 4 wide: ox = 2 and w = min(5, 6) - 2 = 3, filling columns
    // 0 to 2.
    int ox = std::max(0, -dx), oy = std::max(0, -dy);
    w = std::min(w, vW - dx) - ox;
    h = std::min(h, vH - dy) - oy;
    if (w <= 0 || h <= 0) return;
    // The source may be this picture: copy through a buffer when the areas can overlap.
    std::vector<uint32_t> row(static_cast<size_t>(w));
    auto copyRow = [&](int y) {
        const uint32_t* from = src.vPixels.data() + size_t(s.y0 + oy + y) * src.vW + (s.x0 + ox);
        std::copy(from, from + w, row.begin());
        uint32_t* to = vPixels.data() + size_t(dy + oy + y) * vW + (dx + ox);
        if (!vTransparent)
            for (auto& v : row) v |= 0xff000000u;
        std::copy(row.begin(), row.end(), to);
    };
    // When a picture is copied downwards onto itself, the rows go from the bottom up, or a row
    // would be overwritten before it is read. Overlap within one row is covered by the row buffer.
    if (&src == this && dy + oy > s.y0 + oy)
        for (int y = h - 1; y >= 0; --y) copyRow(y);
    else
        for (int y = 0; y < h; ++y) copyRow(y);
    markChanged();
}

void BitmapData::draw(const DisplayObject& source, const Matrix& m, const ColorTransform& ct, BlendMode blend,
                      const Rect* clip, bool smoothing, bool bestQuality)
{
    {
        // The inner block ends the painter's life before the pixels are touched again below.
        CairoPainter painter(*this, {.best = bestQuality, .smoothing = smoothing, .clip = clip});
        // Normal and Layer paint straight onto the picture. Any other mode paints the source into
        // a layer first, and the mode is given once, at endLayer, for the source as a whole.
        bool layered = blend != BlendMode::Normal && blend != BlendMode::Layer;
        if (layered) painter.beginLayer(painter.viewport());
        paintSource(painter, source, m, ct);
        if (layered) painter.endLayer(1, blend, {});
    }
    // Painting may leave alpha below 255, and an opaque picture must have 255 everywhere, since
    // opaqueCore() answers for it without looking at the pixels.
    if (!vTransparent) forceOpaque(vPixels.data(), vPixels.size());
    markChanged();
}

void BitmapData::drawBitmap(const BitmapData& src, const Matrix& m, double alpha, bool smoothing)
{
    {
        CairoPainter painter(*this, {.best = true, .smoothing = smoothing});
        ColorTransform ct;
        ct.am = alpha;
        painter.drawBitmap(src, m, ct, BlendMode::Normal, smoothing);
    }
    if (!vTransparent) forceOpaque(vPixels.data(), vPixels.size());
    markChanged();
}

std::shared_ptr<BitmapData> BitmapData::clone() const
{
    // Built through the constructor, so the copy has an id of its own and is counted and
    // registered like any other picture. The pixels are copied, not shared.
    auto c = std::make_shared<BitmapData>(vW, vH, vTransparent, 0);
    c->vPixels = vPixels;
    return c;
}

// The smallest rectangle around the pixels that match color under mask, or with findColor false
// around those that do not. Mask 0xFF000000, color 0 and findColor false give the bounds of
// everything not fully transparent. Empty when no pixel qualifies.
Rect BitmapData::colorBoundsRect(uint32_t mask, uint32_t color, bool findColor) const
{
    int x0 = vW, y0 = vH, x1 = -1, y1 = -1;
    for (int y = 0; y < vH; ++y) {
        const uint32_t* row = vPixels.data() + size_t(y) * vW;
        for (int x = 0; x < vW; ++x) {
            bool match = (pixel::unpremultiply(row[x]) & mask) == (color & mask);
            if (match != findColor) continue;
            x0 = std::min(x0, x);
            x1 = std::max(x1, x);
            y0 = std::min(y0, y);
            y1 = std::max(y1, y);
        }
    }
    if (x1 < 0) return {};
    return {double(x0), double(y0), double(x1 - x0 + 1), double(y1 - y0 + 1)};
}

Rect BitmapData::opaqueCore() const
{
    // The answer is kept until vVersion moves, so code that writes into the pixels must call
    // markChanged() or the old rectangle is returned.
    if (vCoreVersion == vVersion) return vCore;
    vCoreVersion = vVersion;
    vCore = {};
    if (!vTransparent) {
        vCore = rect();
        return vCore;
    }
    if (vW < kCoreSide || vH < kCoreSide) return vCore;
    // Found on blocks of 4 x 4 pixels, each opaque when all its pixels are: block row by block
    // row, how many opaque blocks stand in each column down to it, and the largest rectangle
    // under those heights, with a stack of rising heights.
    constexpr int kBlock = 4;
    // Columns and rows beyond the last whole block are left out: a width of 10 gives 2 blocks and
    // ignores columns 8 and 9. The result may be smaller than the true opaque area but does not
    // reach past it.
    const int bw = vW / kBlock, bh = vH / kBlock;
    std::vector<uint32_t> all(static_cast<size_t>(bw));
    // The extra last entry stays 0; reaching it at b == bw pops every height still on the stack,
    // so rectangles touching the right side are measured too.
    std::vector<int> up(size_t(bw) + 1, 0);
    std::vector<int> stack;
    stack.reserve(size_t(bw) + 1);
    int64_t best = 0;
    for (int by = 0; by < bh; ++by) {
        std::fill(all.begin(), all.end(), 0xFFFFFFFFu);
        for (int y = by * kBlock; y < (by + 1) * kBlock; ++y) {
            const uint32_t* row = &vPixels[size_t(y) * vW];
            for (int b = 0; b < bw; ++b) {
                const uint32_t* p = row + b * kBlock;
                // Only the alpha byte of the result matters: it stays 255 only if all sixteen
                // pixels of the block have alpha 255.
                all[size_t(b)] &= p[0] & p[1] & p[2] & p[3];
            }
        }
        for (int b = 0; b < bw; ++b) up[size_t(b)] = (all[size_t(b)] >> 24) == 255 ? up[size_t(b)] + 1 : 0;
        stack.clear();
        for (int b = 0; b <= bw; ++b) {
            const int h = up[size_t(b)];
            // A column leaves the stack at the first one not higher than it, where its rectangle
            // must end. With heights 2, 2, 1 in block row 1, b = 2 pops height 2 with left = 0, an
            // area of 4, and vCore becomes 0, 0, 8, 8; the later 1 x 3 is smaller and loses.
            while (!stack.empty() && up[size_t(stack.back())] >= h) {
                const int top = up[size_t(stack.back())];
                stack.pop_back();
                const int left = stack.empty() ? 0 : stack.back() + 1;
                if (int64_t(top) * (b - left) > best) {
                    best = int64_t(top) * (b - left);
                    vCore = {double(left * kBlock), double((by - top + 1) * kBlock), double((b - left) * kBlock),
                             double(top * kBlock)};
                }
            }
            stack.push_back(b);
        }
    }
    return vCore;
}

// Compares size and stored words only; whether either picture is marked transparent plays no part.
bool BitmapData::samePixels(const BitmapData& o) const
{
    return vW == o.vW && vH == o.vH && vPixels == o.vPixels;
}

void BitmapData::applyFilter(const Filter& f)
{
    pixel::applyFilter(vPixels.data(), vW, vH, f);
    if (!vTransparent) forceOpaque(vPixels.data(), vPixels.size());
    markChanged();
}

std::shared_ptr<BitmapData> BitmapData::loadFile(const std::string& path)
{
    return fromSurface(IMG_Load(path.c_str()));
}

std::shared_ptr<BitmapData> BitmapData::decode(const std::vector<uint8_t>& bytes)
{
    if (bytes.empty()) return nullptr;
    // The stream reads the caller's bytes without copying them, which holds because decoding ends
    // before this returns. The 1 below makes the loader close the stream.
    SDL_RWops* rw = SDL_RWFromConstMem(bytes.data(), int(bytes.size()));
    return fromSurface(rw ? IMG_Load_RW(rw, 1) : nullptr);
}

bool BitmapData::savePng(const std::string& path) const
{
    // PNG stores straight alpha, so the surface is made with alpha kept and the colours divided
    // back.
    SDL_Surface* s = toSurface(*this, false);
    if (!s) return false;
    bool ok = IMG_SavePNG(s, path.c_str()) == 0;
    SDL_FreeSurface(s);
    return ok;
}

// Returns an empty vector when the surface, the stream or the encoding fails.
std::vector<uint8_t> BitmapData::encodeJpeg(int quality) const
{
    std::vector<uint8_t> out;
    SDL_Surface* s = toSurface(*this, true);
    if (!s) return out;
    // The encoder writes into a growing memory stream of our own.
    struct Sink {
        // Sink lives on this call's stack and writes into out, so the stream must be closed before
        // the function returns; IMG_SaveJPG_RW does that.
        std::vector<uint8_t>* bytes;
        size_t pos = 0;
    } sink{&out};
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) {
        SDL_FreeSurface(s);
        return out;
    }
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = &sink;
    rw->size = [](SDL_RWops* c) -> Sint64 { return Sint64(static_cast<Sink*>(c->hidden.unknown.data1)->bytes->size()); };
    rw->seek = [](SDL_RWops* c, Sint64 offset, int whence) -> Sint64 {
        auto* k = static_cast<Sink*>(c->hidden.unknown.data1);
        Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? Sint64(k->pos) : Sint64(k->bytes->size());
        if (base + offset < 0) return -1;
        // The position may lie beyond the end: a read there gives nothing, and a write fills the
        // gap with zeros.
        k->pos = size_t(base + offset);
        return Sint64(k->pos);
    };
    rw->read = [](SDL_RWops* c, void* ptr, size_t size, size_t n) -> size_t {
        auto* k = static_cast<Sink*>(c->hidden.unknown.data1);
        size_t want = size * n, have = k->pos < k->bytes->size() ? k->bytes->size() - k->pos : 0;
        // Whole items only: 3 items of 4 bytes asked for with 10 bytes left give 8 bytes, and 2 is
        // returned. A size of 0 is kept out of the divisions.
        size_t got = std::min(want, have) / (size ? size : 1) * size;
        std::copy_n(k->bytes->data() + k->pos, got, static_cast<uint8_t*>(ptr));
        k->pos += got;
        return size ? got / size : 0;
    };
    rw->write = [](SDL_RWops* c, const void* ptr, size_t size, size_t n) -> size_t {
        auto* k = static_cast<Sink*>(c->hidden.unknown.data1);
        size_t len = size * n;
        // Grows only by what passes the end: 5 bytes written at position 10 of 12 overwrite two
        // and extend the stream to 15.
        if (k->pos + len > k->bytes->size()) k->bytes->resize(k->pos + len);
        std::copy_n(static_cast<const uint8_t*>(ptr), len, k->bytes->data() + k->pos);
        k->pos += len;
        return n;
    };
    rw->close = [](SDL_RWops* c) -> int {
        SDL_FreeRW(c);
        return 0;
    };
    int ok = IMG_SaveJPG_RW(s, rw, 1, std::clamp(quality, 1, 100));
    SDL_FreeSurface(s);
    // Drops what a failed encoding had already written, so that callers do not take half a file
    // for a picture.
    if (ok != 0) out.clear();
    return out;
}

// Bitmap ------------------------------------------------------------------------------------

Bitmap::Bitmap(std::shared_ptr<BitmapData> data, bool smooth) : vData(std::move(data)) { smoothing = smooth; }

void Bitmap::setBitmapData(std::shared_ptr<BitmapData> d)
{
    vData = std::move(d);
    touchContent();
}

Rect Bitmap::localBounds() const
{
    return vData ? vData->rect() : Rect{};
}

// Transparent pixels let the hit through. The bounds are checked first, which keeps the pixel
// lookup inside the picture; floor takes 3.9 to pixel 3.
bool Bitmap::hitLocal(Vec2 p) const
{
    if (!vData || !vData->rect().contains(p.x, p.y)) return false;
    return (vData->premultipliedAt(int(std::floor(p.x)), int(std::floor(p.y))) >> 24) != 0;
}

void Bitmap::paintSelf(Painter& painter, const Matrix& m, const ColorTransform& ct) const
{
    if (vData && vData->width() > 0 && vData->height() > 0)
        painter.drawBitmap(*vData, m, ct, selfBlend(*this), smoothing);
}

} // namespace vyra
