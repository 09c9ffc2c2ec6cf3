#pragma once
/// Pictures in memory and the display object that shows one.
///
/// Pixels are premultiplied ARGB, 32 bits, row by row with no padding. An opaque picture
/// keeps alpha 255 everywhere. getPixel32/setPixel32 speak straight (unpremultiplied) ARGB.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.hpp"

namespace vyra {

class BitmapData {
public:
    /// A picture filled with `fill` (straight ARGB; an opaque picture forces alpha to 255).
    BitmapData(int width, int height, bool transparent = true, uint32_t fill = 0x00000000);
    ~BitmapData();
    BitmapData(const BitmapData&) = delete;
    BitmapData& operator=(const BitmapData&) = delete;

    int width() const { return vW; }
    int height() const { return vH; }
    bool transparent() const { return vTransparent; }
    Rect rect() const { return {0, 0, double(vW), double(vH)}; }

    uint32_t getPixel32(int px, int py) const;
    void setPixel32(int px, int py, uint32_t argb);
    uint32_t premultipliedAt(int px, int py) const { return vPixels[size_t(py) * vW + px]; }
    void fillRect(const Rect& r, uint32_t argb);
    /// Copies a rectangle of `src` to `dest` (pixels replaced, not blended).
    void copyPixels(const BitmapData& src, const Rect& srcRect, Vec2 dest);
    /// Draws a display object (and its children) into this picture through `m`. The object's
    /// own position, scale, rotation, alpha and colour transform are left out: `m` and `ct`
    /// alone place and colour it.
    void draw(const DisplayObject& source, const Matrix& m = {}, const ColorTransform& ct = {},
              BlendMode blend = BlendMode::Normal, const Rect* clip = nullptr, bool smoothing = true,
              bool bestQuality = true);
    /// Draws another picture into this one.
    void drawBitmap(const BitmapData& src, const Matrix& m, double alpha = 1, bool smoothing = true);
    std::shared_ptr<BitmapData> clone() const;
    /// The rectangle of pixels whose (pixel & mask) == color (findColor) or != color.
    Rect colorBoundsRect(uint32_t mask, uint32_t color, bool findColor = true) const;
    bool samePixels(const BitmapData& o) const;
    /// The largest rectangle of wholly opaque pixels (the whole picture when it is opaque;
    /// empty in pictures under `kCoreSide` pixels a side). Found once for each version.
    Rect opaqueCore() const;
    static constexpr int kCoreSide = 64;
    void applyFilter(const Filter& f);

    uint32_t* data() { return vPixels.data(); }
    const uint32_t* data() const { return vPixels.data(); }
    size_t byteSize() const { return vPixels.size() * 4; }
    /// Call after writing pixels through data().
    void markChanged() { ++vVersion; }
    uint64_t version() const { return vVersion; }
    uint64_t id() const { return vId; }

    /// PNG on disk; an empty result on failure.
    static std::shared_ptr<BitmapData> loadFile(const std::string& path);
    static std::shared_ptr<BitmapData> decode(const std::vector<uint8_t>& bytes);
    bool savePng(const std::string& path) const;
    /// JPEG bytes at the given quality (1..100), alpha dropped onto black.
    std::vector<uint8_t> encodeJpeg(int quality) const;

    /// Bytes of pixels held by every live picture in the process.
    static int64_t liveBytes();

private:
    int vW, vH;
    bool vTransparent;
    std::vector<uint32_t> vPixels;
    uint64_t vVersion = 1;
    uint64_t vId;
    mutable uint64_t vCoreVersion = 0;
    mutable Rect vCore;
};

/// Shows a BitmapData with its top-left corner at the origin.
class Bitmap : public DisplayObject {
public:
    explicit Bitmap(std::shared_ptr<BitmapData> data = nullptr, bool smooth = true);
    const std::shared_ptr<BitmapData>& bitmapData() const { return vData; }
    void setBitmapData(std::shared_ptr<BitmapData> d);

    Rect localBounds() const override;
    bool hitLocal(Vec2 p) const override;
    void paintSelf(Painter& painter, const Matrix& m, const ColorTransform& ct) const override;

private:
    std::shared_ptr<BitmapData> vData;
};

} // namespace vyra
