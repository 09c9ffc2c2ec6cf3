#pragma once
/// Pixel arithmetic shared by the painters and filters (internal to the platform).
/// Pixels are premultiplied 0xAARRGGBB words, the layout of a 32-bit Cairo image.

#include <algorithm>
#include <cstddef>
#include <cstdint>

#include "platform/Geometry.hpp"
#include "platform/display/Filters.hpp"

namespace vyra::pixel {

inline uint32_t clamp255(double v)
{
    if (!(v > 0)) return 0;
    if (v >= 255) return 255;
    return uint32_t(v + 0.5);
}

/// Straight ARGB to premultiplied.
inline uint32_t premultiply(uint32_t argb)
{
    uint32_t a = argb >> 24;
    if (a == 255) return argb;
    if (a == 0) return 0;
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul((argb >> 16) & 255) << 16) | (mul((argb >> 8) & 255) << 8) | mul(argb & 255);
}

/// Premultiplied to straight ARGB.
inline uint32_t unpremultiply(uint32_t p)
{
    uint32_t a = p >> 24;
    if (a == 255) return p;
    if (a == 0) return 0;
    auto div = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (a << 24) | (div((p >> 16) & 255) << 16) | (div((p >> 8) & 255) << 8) | div(p & 255);
}

/// Applies a colour transform to one premultiplied pixel (the transform works on straight colour).
inline uint32_t transform(uint32_t p, const ColorTransform& ct)
{
    uint32_t s = unpremultiply(p);
    double a = double(s >> 24), r = double((s >> 16) & 255), g = double((s >> 8) & 255), b = double(s & 255);
    uint32_t na = clamp255(a * ct.am + ct.ao);
    uint32_t nr = clamp255(r * ct.rm + ct.ro);
    uint32_t ng = clamp255(g * ct.gm + ct.go);
    uint32_t nb = clamp255(b * ct.bm + ct.bo);
    return premultiply((na << 24) | (nr << 16) | (ng << 8) | nb);
}

/// Applies a colour transform to a whole buffer of premultiplied pixels.
void transformBuffer(uint32_t* px, size_t count, const ColorTransform& ct);

/// True when the transform only scales alpha (a plain fade).
inline bool alphaOnly(const ColorTransform& ct)
{
    return ct.rm == 1 && ct.gm == 1 && ct.bm == 1 && ct.ro == 0 && ct.go == 0 && ct.bo == 0 && ct.ao == 0;
}

/// Runs a filter over a premultiplied picture in place. Whatever the filter adds past the
/// object must already fit inside the picture.
void applyFilter(uint32_t* px, int width, int height, const Filter& f);

} // namespace vyra::pixel
