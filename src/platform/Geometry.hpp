#pragma once
/// Points, rectangles, affine matrices and colour transforms of the display tree.
/// Reals are doubles everywhere so that a replayed run computes the same bits.

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace vyra {

struct Vec2 {
    double x = 0;
    double y = 0;

    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(double k) const { return {x * k, y * k}; }
    bool operator==(const Vec2&) const = default;
    double length() const { return std::hypot(x, y); }
    /// The unit vector in the same direction; the zero vector stays zero.
    Vec2 normalized() const
    {
        double l = length();
        return l > 0 ? Vec2{x / l, y / l} : Vec2{};
    }
    /// Scales to the given length; the zero vector stays zero.
    Vec2 withLength(double len) const { return normalized() * len; }
};
using Point = Vec2;

struct Rect {
    double x = 0;
    double y = 0;
    double w = 0;
    double h = 0;

    double left() const { return x; }
    double top() const { return y; }
    double right() const { return x + w; }
    double bottom() const { return y + h; }
    bool empty() const { return w <= 0 || h <= 0; }
    bool contains(double px, double py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    bool operator==(const Rect&) const = default;
    /// The smallest rectangle holding both; an empty rectangle adds nothing.
    Rect united(const Rect& o) const
    {
        if (o.empty() && !(o.w == 0 && o.h > 0) && !(o.h == 0 && o.w > 0)) return *this;
        if (empty() && !(w == 0 && h > 0) && !(h == 0 && w > 0)) return o;
        double l = std::min(x, o.x), t = std::min(y, o.y);
        double r = std::max(right(), o.right()), b = std::max(bottom(), o.bottom());
        return {l, t, r - l, b - t};
    }
    Rect intersected(const Rect& o) const
    {
        double l = std::max(x, o.x), t = std::max(y, o.y);
        double r = std::min(right(), o.right()), b = std::min(bottom(), o.bottom());
        if (r <= l || b <= t) return {};
        return {l, t, r - l, b - t};
    }
};

/// Affine matrix (a b c d tx ty), mapping (x, y) to (a x + c y + tx, b x + d y + ty).
struct Matrix {
    double a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

    static Matrix translation(double x, double y) { return {1, 0, 0, 1, x, y}; }
    static Matrix scaling(double sx, double sy) { return {sx, 0, 0, sy, 0, 0}; }

    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    Vec2 applyVector(Vec2 p) const { return {a * p.x + c * p.y, b * p.x + d * p.y}; }
    double determinant() const { return a * d - b * c; }
    bool invertible() const { return std::abs(determinant()) > 1e-12; }
    /// The inverse; a singular matrix gives the zero matrix, which maps everything to its origin.
    Matrix inverted() const
    {
        double det = determinant();
        if (std::abs(det) <= 1e-12) return {0, 0, 0, 0, 0, 0};
        Matrix m{d / det, -b / det, -c / det, a / det, 0, 0};
        m.tx = -(m.a * tx + m.c * ty);
        m.ty = -(m.b * tx + m.d * ty);
        return m;
    }
    /// This matrix applied after `inner`: (this * inner)(p) = this(inner(p)).
    Matrix operator*(const Matrix& in) const
    {
        return {a * in.a + c * in.b, b * in.a + d * in.b, a * in.c + c * in.d,
                b * in.c + d * in.d, a * in.tx + c * in.ty + tx, b * in.tx + d * in.ty + ty};
    }
    /// The bounds of a rectangle after this transform.
    Rect mapRect(const Rect& r) const
    {
        Vec2 p[4] = {apply({r.x, r.y}), apply({r.right(), r.y}), apply({r.x, r.bottom()}),
                     apply({r.right(), r.bottom()})};
        double l = p[0].x, t = p[0].y, rr = p[0].x, bb = p[0].y;
        for (auto& q : p) {
            l = std::min(l, q.x);
            t = std::min(t, q.y);
            rr = std::max(rr, q.x);
            bb = std::max(bb, q.y);
        }
        return {l, t, rr - l, bb - t};
    }
    bool operator==(const Matrix&) const = default;
};

/// Colour transform: each channel is channel x multiplier + offset (offsets in 0..255).
struct ColorTransform {
    double rm = 1, gm = 1, bm = 1, am = 1;
    double ro = 0, go = 0, bo = 0, ao = 0;

    bool identity() const
    {
        return rm == 1 && gm == 1 && bm == 1 && am == 1 && ro == 0 && go == 0 && bo == 0 && ao == 0;
    }
    /// This transform applied after `inner`.
    ColorTransform operator*(const ColorTransform& in) const
    {
        return {rm * in.rm, gm * in.gm, bm * in.bm, am * in.am,
                ro + rm * in.ro, go + gm * in.go, bo + bm * in.bo, ao + am * in.ao};
    }
    bool operator==(const ColorTransform&) const = default;
};

/// Packs 0..255 channels into 0xAARRGGBB.
constexpr uint32_t argb(uint32_t a, uint32_t r, uint32_t g, uint32_t b)
{
    return (a << 24) | (r << 16) | (g << 8) | b;
}

constexpr double kPi = 3.14159265358979323846;
inline double degToRad(double d) { return d * kPi / 180.0; }
inline double radToDeg(double r) { return r * 180.0 / kPi; }
/// An angle in degrees brought into (-180, 180].
inline double normalizeDegrees(double d)
{
    d = std::fmod(d, 360.0);
    if (d > 180) d -= 360;
    if (d <= -180) d += 360;
    return d;
}

} // namespace vyra
