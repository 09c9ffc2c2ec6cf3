// Filters: the hue matrix, how far each filter reaches, and their work on pixels.
// Blurs are box blurs repeated `quality` times; a blur of N pixels is a box N pixels wide.
#include <algorithm>
#include <cmath>
#include <vector>

#include "platform/display/Filters.hpp"
#include "platform/display/PixelOps.hpp"

namespace vyra {

// Pixels are 32-bit words with alpha in the top byte and colours premultiplied by it, and each
// filter rewrites its buffer in place. applyFilter picks the routine by kind: glow, shadow and
// bevel blur the picture's alpha as a float plane, shift it and mix in a colour, while a plain
// blur treats the four channels alike. The colour matrix works on one pixel at a time. Nothing
// here enlarges a buffer, so whatever spreads past its edge is lost; reach gives the margin in
// pixels that a filter may need around the picture.
Filter Filter::hueRotation(double degrees)
{
    // Turns colours around the grey axis while keeping their luminance (Rec. 709 weights).
    constexpr double lr = 0.213, lg = 0.715, lb = 0.072;
    double c = std::cos(degToRad(degrees)), s = std::sin(degToRad(degrees));
    Filter f;
    f.kind = Kind::ColorMatrix;
    // Rows are red, green, blue and alpha, five entries each, as colorMatrix reads them. The first
    // three rows each sum to 1 at any angle, so greys stay as they are; at 0 degrees the matrix is
    // the identity.
    f.matrix = {lr + c * (1 - lr) - s * lr, lg - c * lg - s * lg, lb - c * lb + s * (1 - lb), 0, 0,
                lr - c * lr + s * 0.143,    lg + c * (1 - lg) + s * 0.140, lb - c * lb - s * 0.283, 0, 0,
                lr - c * lr - s * (1 - lr), lg - c * lg + s * lg, lb + c * (1 - lb) + s * lb, 0, 0,
                0, 0, 0, 1, 0};
    return f;
}

double Filter::reach() const
{
    if (kind == Kind::ColorMatrix) return 0;
    // Each pass spreads by about half the blur, so passes add up. A shadow with blurs 8 and 4,
    // quality 2 and distance 4 gives 8 / 2 * 2 = 8, plus 4, plus 1 spare pixel: 13.
    double blur = std::max(blurX, blurY) / 2 * std::max(1, quality);
    double shift = (kind == Kind::DropShadow || kind == Kind::Bevel) ? std::abs(distance) : 0;
    // An inner glow or shadow is weighted by the pixel's own alpha, so it adds nothing outside the
    // picture.
    if (inner && kind != Kind::Bevel) return 0;
    return std::ceil(blur + shift) + 1;
}

// Only lengths in pixels scale; angle, strength, alpha and quality do not depend on size. The
// input list is left untouched.
FilterList scaledFilters(const FilterList& filters, double scale)
{
    FilterList out = filters;
    for (auto& f : out) {
        f.blurX *= scale;
        f.blurY *= scale;
        f.distance *= scale;
    }
    return out;
}

namespace pixel {

void transformBuffer(uint32_t* px, size_t count, const ColorTransform& ct)
{
    if (ct.identity()) return;
    if (alphaOnly(ct)) {
        double k = std::clamp(ct.am, 0.0, 1.0);
        // The factor runs from 0 to 256, not 255, so that full alpha gives back each channel
        // exactly: 255 * 256 >> 8 is 255.
        uint32_t m = uint32_t(k * 256 + 0.5);
        for (size_t i = 0; i < count; ++i) {
            uint32_t p = px[i];
            // Two channels are multiplied in one word; the empty byte above each takes the
            // product, so neither spills into the other. With m = 128 a channel of 200 becomes
            // 100.
            uint32_t rb = ((p & 0x00ff00ffu) * m >> 8) & 0x00ff00ffu;
            uint32_t ag = (((p >> 8) & 0x00ff00ffu) * m) & 0xff00ff00u;
            px[i] = ag | rb;
        }
        return;
    }
    for (size_t i = 0; i < count; ++i) px[i] = transform(px[i], ct);
}

namespace {

using Plane = std::vector<float>;

/// One box pass along rows (dx = 1) or columns, of half-width `h` (fractional ends).
void boxPass(Plane& p, int w, int h, double half, bool horizontal)
{
    if (half <= 0) return;
    // The window is 2n + 1 whole pixels plus a fraction of one more at each end. A half-width of
    // 1.5 gives n = 1 and frac = 0.5: three pixels and two halves, 4 wide, hence a norm of 1/4.
    int n = int(std::floor(half));
    float frac = float(half - n);
    float norm = float(1.0 / (2 * half + 1));
    int len = horizontal ? w : h;
    int lines = horizontal ? h : w;
    // Running sums make the cost per pixel independent of the blur width.
    std::vector<double> prefix(static_cast<size_t>(len) + 1);
    std::vector<float> line(static_cast<size_t>(len));
    for (int l = 0; l < lines; ++l) {
        auto at = [&](int i) -> float& { return horizontal ? p[size_t(l) * w + i] : p[size_t(i) * w + l]; };
        prefix[0] = 0;
        for (int i = 0; i < len; ++i) {
            // The copy is needed because results overwrite the plane, and the fractional left end
            // still reads the old value of a pixel already written.
            line[size_t(i)] = at(i);
            prefix[size_t(i) + 1] = prefix[size_t(i)] + line[size_t(i)];
        }
        for (int i = 0; i < len; ++i) {
            // The window is cut at the borders but the norm stays the same, so pixels outside
            // count as zero and edges fade.
            int a = std::max(0, i - n), b = std::min(len, i + n + 1);
            double sum = prefix[size_t(b)] - prefix[size_t(a)];
            if (frac > 0) {
                if (i - n - 1 >= 0) sum += frac * line[size_t(i - n - 1)];
                if (i + n + 1 < len) sum += frac * line[size_t(i + n + 1)];
            }
            at(i) = float(sum) * norm;
        }
    }
}

void blurPlane(Plane& p, int w, int h, double bx, double by, int quality)
{
    // A box covers 2 * half + 1 pixels, so a blur of 1 or less leaves that axis unchanged.
    double hx = std::max(0.0, (bx - 1) / 2), hy = std::max(0.0, (by - 1) / 2);
    for (int q = 0; q < std::max(1, quality); ++q) {
        boxPass(p, w, h, hx, true);
        boxPass(p, w, h, hy, false);
    }
}

Plane alphaPlane(const uint32_t* px, size_t count)
{
    Plane a(count);
    for (size_t i = 0; i < count; ++i) a[i] = float(px[i] >> 24) / 255.f;
    return a;
}

/// The plane shifted by (dx, dy): out(x, y) = in(x - dx, y - dy), bilinear, zero outside.
Plane shifted(const Plane& in, int w, int h, double dx, double dy)
{
    if (dx == 0 && dy == 0) return in;
    Plane out(in.size(), 0.f);
    // Rounding down keeps the fraction within 0 to 1 for negative shifts too: dx = -1.25 gives ix
    // = -2 and fx = 0.75, which blends 0.25 of the pixel at x + 2 with 0.75 of that at x + 1.
    int ix = int(std::floor(dx)), iy = int(std::floor(dy));
    float fx = float(dx - ix), fy = float(dy - iy);
    auto get = [&](int x, int y) -> float {
        if (x < 0 || y < 0 || x >= w || y >= h) return 0.f;
        return in[size_t(y) * w + x];
    };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = x - ix, sy = y - iy;
            float v = get(sx, sy) * (1 - fx) * (1 - fy) + get(sx - 1, sy) * fx * (1 - fy) +
                      get(sx, sy - 1) * (1 - fx) * fy + get(sx - 1, sy - 1) * fx * fy;
            out[size_t(y) * w + x] = v;
        }
    return out;
}

struct Rgb {
    float r, g, b;
};
Rgb rgbOf(uint32_t c)
{
    return {float((c >> 16) & 255), float((c >> 8) & 255), float(c & 255)};
}

// Takes premultiplied values on the 0 to 255 scale. Colours are capped at alpha, since a
// premultiplied colour may not exceed it.
uint32_t pack(float a, float r, float g, float b)
{
    auto c = [](float v) { return clamp255(v); };
    uint32_t A = c(a);
    return (A << 24) | (std::min(A, c(r)) << 16) | (std::min(A, c(g)) << 8) | std::min(A, c(b));
}

/// Glow and drop shadow: a coloured, blurred (and shifted) copy of the alpha under the
/// picture (outer) or inside its edges (inner).
void glowOrShadow(uint32_t* px, int w, int h, const Filter& f, double dx, double dy)
{
    size_t count = size_t(w) * h;
    Plane src = alphaPlane(px, count);
    Plane g = src;
    if (f.inner)
        for (auto& v : g) v = 1 - v;
    blurPlane(g, w, h, f.blurX, f.blurY, f.quality);
    g = shifted(g, w, h, dx, dy);
    Rgb col = rgbOf(f.color);
    float strength = float(f.strength), alpha = float(std::clamp(f.alpha, 0.0, 1.0));
    for (size_t i = 0; i < count; ++i) {
        // Strength is clamped before alpha applies, so alpha caps the result: 0.7 at strength 2
        // and alpha 0.5 gives 0.5, not 0.7.
        float ga = std::clamp(g[i] * strength, 0.f, 1.f) * alpha;
        uint32_t p = px[i];
        float sa = float(p >> 24), sr = float((p >> 16) & 255), sg = float((p >> 8) & 255), sb = float(p & 255);
        float a, r, gg, b;
        if (!f.inner) {
            // The glow lies under the picture; knockout keeps only the part outside it.
            float under = ga * (1 - sa / 255.f);
            float keep = f.knockout ? 0.f : 1.f;
            // Under an opaque pixel nothing shows. With sa = 51 and ga = 0.5, under is 0.4 and the
            // alpha becomes 51 + 102 = 153.
            a = keep * sa + under * 255;
            r = keep * sr + under * col.r;
            gg = keep * sg + under * col.g;
            b = keep * sb + under * col.b;
        } else {
            // The glow lies on the picture, only where the picture is.
            float on = ga * sa / 255.f;
            if (f.knockout) {
                a = on * 255;
                r = on * col.r;
                gg = on * col.g;
                b = on * col.b;
            } else {
                // Alpha is kept, so the silhouette does not change; the glow colour is weighted by
                // `on`, which includes the picture's alpha, to stay premultiplied.
                a = sa;
                r = sr * (1 - ga) + on * col.r;
                gg = sg * (1 - ga) + on * col.g;
                b = sb * (1 - ga) + on * col.b;
            }
        }
        px[i] = pack(a, r, gg, b);
    }
}

/// Bevel: a light edge on the side facing away from `angle` and a dark one on the other,
/// both inside the picture.
void bevel(uint32_t* px, int w, int h, const Filter& f)
{
    size_t count = size_t(w) * h;
    Plane a = alphaPlane(px, count);
    Plane blurred = a;
    blurPlane(blurred, w, h, f.blurX, f.blurY, f.quality);
    double dx = std::cos(degToRad(f.angle)) * f.distance, dy = std::sin(degToRad(f.angle)) * f.distance;
    Plane towards = shifted(blurred, w, h, -dx, -dy); // sample at p + d
    Plane away = shifted(blurred, w, h, dx, dy);      // sample at p - d
    Rgb dark = rgbOf(f.color);
    float strength = float(f.strength), alpha = float(std::clamp(f.alpha, 0.0, 1.0));
    for (size_t i = 0; i < count; ++i) {
        // In flat areas both samples agree and nothing is drawn. The sign selects light or shade,
        // so at most one of them is above zero at a pixel.
        float diff = towards[i] - away[i];
        float light = std::clamp(diff * strength, 0.f, 1.f) * alpha * a[i];
        float shade = std::clamp(-diff * strength, 0.f, 1.f) * alpha * a[i];
        uint32_t p = px[i];
        float sa = float(p >> 24), sr = float((p >> 16) & 255), sg = float((p >> 8) & 255), sb = float(p & 255);
        float keep = f.knockout ? 0.f : 1.f;
        float rest = 1 - light - shade;
        float r = keep * sr * rest + light * 255 + shade * dark.r;
        float g = keep * sg * rest + light * 255 + shade * dark.g;
        float b = keep * sb * rest + light * 255 + shade * dark.b;
        float al = f.knockout ? (light + shade) * 255 : sa;
        px[i] = pack(al, r, g, b);
    }
}

void colorMatrix(uint32_t* px, size_t count, const std::array<double, 20>& m)
{
    for (size_t i = 0; i < count; ++i) {
        // The matrix mixes straight colours, so the premultiplication is undone first and redone
        // with the new alpha. Offsets in the fifth column are on the 0 to 255 scale.
        uint32_t s = unpremultiply(px[i]);
        double a = double(s >> 24), r = double((s >> 16) & 255), g = double((s >> 8) & 255), b = double(s & 255);
        double nr = m[0] * r + m[1] * g + m[2] * b + m[3] * a + m[4];
        double ng = m[5] * r + m[6] * g + m[7] * b + m[8] * a + m[9];
        double nb = m[10] * r + m[11] * g + m[12] * b + m[13] * a + m[14];
        double na = m[15] * r + m[16] * g + m[17] * b + m[18] * a + m[19];
        px[i] = premultiply((clamp255(na) << 24) | (clamp255(nr) << 16) | (clamp255(ng) << 8) | clamp255(nb));
    }
}

void blurAll(uint32_t* px, int w, int h, const Filter& f)
{
    size_t count = size_t(w) * h;
    Plane ch[4];
    for (int c = 0; c < 4; ++c) {
        ch[c].resize(count);
        // Plane 0 is blue and plane 3 alpha. Blurring premultiplied values keeps clear pixels from
        // tinting their neighbours.
        for (size_t i = 0; i < count; ++i) ch[c][i] = float((px[i] >> (8 * c)) & 255);
        blurPlane(ch[c], w, h, f.blurX, f.blurY, f.quality);
    }
    for (size_t i = 0; i < count; ++i) px[i] = pack(ch[3][i], ch[2][i], ch[1][i], ch[0][i]);
}

} // namespace

void applyFilter(uint32_t* px, int w, int h, const Filter& f)
{
    // A negative size would turn into a huge count once converted to size_t.
    if (w <= 0 || h <= 0) return;
    switch (f.kind) {
    case Filter::Kind::Blur: blurAll(px, w, h, f); break;
    case Filter::Kind::Glow: glowOrShadow(px, w, h, f, 0, 0); break;
    case Filter::Kind::DropShadow:
        // Angle 0 shifts the shadow towards larger x, and 90 degrees towards later rows.
        glowOrShadow(px, w, h, f, std::cos(degToRad(f.angle)) * f.distance, std::sin(degToRad(f.angle)) * f.distance);
        break;
    case Filter::Kind::ColorMatrix: colorMatrix(px, size_t(w) * h, f.matrix); break;
    case Filter::Kind::Bevel: bevel(px, w, h, f); break;
    }
}

} // namespace pixel
} // namespace vyra
