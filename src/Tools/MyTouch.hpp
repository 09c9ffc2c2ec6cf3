#pragma once
/// Touch records of a game: one finger (or one computer action) in game units, and the hit
/// zones that games register as tap actions.
///
/// Game units run from (0, 0) at the top-left corner of the field to (610, 960) at its
/// bottom-right corner; side 0 plays at the bottom. A touch on the score strip of a wide
/// screen has x above 610.

#include <any>
#include <functional>
#include <optional>

#include "platform/Geometry.hpp"

namespace vyra {

class MyTouch;

/// A hit zone around an anchor point. Sizes are whole design units (fractions are cut).
class MyZone final {
public:
    /// A box of width x height centred on the anchor.
    static constexpr unsigned TYPE_CENTER = 1;
    /// A box of width x height whose top-left corner is the anchor.
    static constexpr unsigned TYPE_TOPLEFT = 2;
    /// A disc whose diameter is the width.
    static constexpr unsigned TYPE_RADIAL = 3;

    MyZone(int type, int width, int height = 0);

    /// Whether `touch` lies in this zone anchored at `anchor`; borders count as inside. A type
    /// other than the three is always a hit.
    bool isHit(const MyTouch& anchor, const MyTouch& touch) const;

    int vType;
    double vWidth;
    double vHeight;

private:
    double vHalfW;
    double vHalfH;
    double vRadius2;
};

/// One touch event, a computer action, or a registered tap zone.
class MyTouch final {
public:
    using Callback = std::function<void()>;
    using ArgCallback = std::function<void(const std::any&)>;

    MyTouch(double x = 0, double y = 0, int id = 0, std::optional<MyZone> zone = std::nullopt)
        : x(x), y(y), id(id), vZone(zone)
    {
    }

    double x;
    double y;
    /// The platform's finger id (1 and up), 0 for a computer tap, above 10000000 for a
    /// computer drag; for a tap zone, the zone's id.
    int id;
    bool isIA = false;
    std::optional<MyZone> vZone;
    /// A tap zone's callback: with the stored argument when one was given.
    ArgCallback vCallback;
    std::optional<std::any> vArgs;

    void setCallback(ArgCallback cb) { vCallback = std::move(cb); }
    void setArgs(std::any args) { vArgs = std::move(args); }

    Vec2 point() const { return {x, y}; }
    /// False without a zone; otherwise whether `other` lies in this record's zone.
    bool isHit(const MyTouch& other) const { return vZone && vZone->isHit(*this, other); }
    /// Inclusive rectangle test.
    bool isInRect(const Rect& r) const { return x >= r.x && x <= r.x + r.w && y >= r.y && y <= r.y + r.h; }
    static double distance(const MyTouch& a, const MyTouch& b) { return std::hypot(a.x - b.x, a.y - b.y); }
};

} // namespace vyra
