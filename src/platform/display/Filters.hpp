#pragma once
/// Filters a display object can carry: blur, glow, drop shadow, colour matrix, bevel.

#include <array>
#include <cstdint>
#include <vector>

namespace vyra {

struct Filter {
    enum class Kind { Blur, Glow, DropShadow, ColorMatrix, Bevel };
    Kind kind = Kind::Glow;
    double blurX = 4, blurY = 4;
    double distance = 4;   ///< drop shadow and bevel
    double angle = 45;     ///< degrees
    double strength = 1;
    double alpha = 1;
    uint32_t color = 0x000000; ///< 0xRRGGBB
    bool inner = false;
    bool knockout = false;
    int quality = 1;
    std::array<double, 20> matrix{1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0, 0, 0, 0, 0, 1, 0};

    /// The colour matrix that turns hues by `degrees` (the puppets' hue slider).
    static Filter hueRotation(double degrees);
    /// How far the filter reaches past the object's bounds, in the object's units.
    double reach() const;
};
using FilterList = std::vector<Filter>;

/// Copies of the filters with their distances and blurs multiplied by `scale`.
FilterList scaledFilters(const FilterList& filters, double scale);

} // namespace vyra
