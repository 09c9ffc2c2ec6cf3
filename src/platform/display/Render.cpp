// The one walk of the display tree that feeds every painter.
#include <algorithm>
#include <cmath>
#include <optional>
#include <cstdint>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/display/Bitmap.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/Painter.hpp"
#include "platform/display/RenderState.hpp"
#include "platform/display/Shape.hpp"

namespace vyra {

namespace {

/// The object whose blend the current layer carries (its own content then draws normally).
thread_local const DisplayObject* tLayeredSelf = nullptr;

bool isContainerBlend(BlendMode b) { return b != BlendMode::Normal && b != BlendMode::Layer; }

/// The object's own colour transform, its alpha included.
ColorTransform ownColor(const DisplayObject& o)
{
    ColorTransform ct = o.colorTransform;
    ct.am *= o.alpha();
    return ct;
}

/// A mask the painter cuts directly, without a layer: one plain rectangle (a lone drawing that
/// fills its box, however deep in clips of one child each), or one disc or ellipse from a mask
/// marked hard-edged. Its outline is in the drawing's units, `place` the drawing's place in
/// the mask's units.
struct CutMask {
    bool box = false;
    Rect rect;
    std::vector<Vec2> outline;
    Matrix place;
};

/// Corners of the outline that stands for an ellipse (each within a tenth of a pixel of the
/// curve up to a radius of 80 pixels).
constexpr int kEllipseCorners = 64;

std::optional<CutMask> cutMask(const DisplayObject& mask)
{
    const DisplayObject* o = &mask;
    Matrix inner;
    for (int depth = 0; depth < 4; ++depth) {
        if (o->scrollRect || !o->filters.empty()) return std::nullopt;
        if (auto* s = dynamic_cast<const Shape*>(o)) {
            if (!s->art()) return std::nullopt;
            const Rect b = s->art()->bounds();
            if (s->art()->fillsBounds()) return CutMask{true, b, {}, inner};
            if (mask.hardEdge && s->art()->fillsEllipse()) {
                CutMask cut{false, b, {}, inner};
                const double cx = b.x + b.w / 2, cy = b.y + b.h / 2;
                for (int i = 0; i < kEllipseCorners; ++i) {
                    const double a = 2 * M_PI * i / kEllipseCorners;
                    cut.outline.push_back({cx + b.w / 2 * std::cos(a), cy + b.h / 2 * std::sin(a)});
                }
                return cut;
            }
            return std::nullopt;
        }
        auto* c = const_cast<DisplayObject*>(o)->asContainer();
        if (!c) return std::nullopt;
        const DisplayObject* only = nullptr;
        for (const auto& child : c->childList())
            if (child && child->visible()) {
                if (only) return std::nullopt;
                only = child.get();
            }
        if (!only || only->mask()) return std::nullopt;
        inner = inner * only->matrix();
        o = only;
    }
    return std::nullopt;
}

bool layeredMask(const DisplayObject& o) { return o.mask() && !cutMask(*o.mask()); }

bool needsLayer(const DisplayObject& o)
{
    if (!o.filters.empty() || layeredMask(o) || o.blendMode == BlendMode::Layer) return true;
    return isContainerBlend(o.blendMode) && const_cast<DisplayObject&>(o).asContainer() != nullptr;
}

/// Pixels per local unit along the matrix's axes, on average (for filter sizes).
double pixelScale(const Matrix& m) { return std::sqrt(std::abs(m.determinant())); }

void paintNode(Painter& painter, const DisplayObject& o, const Matrix& parentM, const ColorTransform& parentCt,
               bool isRoot, bool asSource = false);

// Occlusion ---------------------------------------------------------------------------------------
//
// Before a frame is drawn, one walk from the top of the stack down collects the opaque pictures
// (pixel rectangles that a picture fills wholly) and marks every object whose pixels all lie
// under those drawn above it; the drawing walk then skips the marked ones. Only what cannot
// show is left out, so the frame looks the same.

/// The pixels a quad fills: those whose centres lie inside it.
Rect filledPixels(const Rect& r)
{
    const double l = std::ceil(r.x - 0.5), t = std::ceil(r.y - 0.5);
    const double rr = std::ceil(r.right() - 0.5), b = std::ceil(r.bottom() - 0.5);
    return {l, t, std::max(0.0, rr - l), std::max(0.0, b - t)};
}

/// Every pixel a drawing of these bounds might touch, with room for edge smoothing.
Rect touchedPixels(const Rect& r)
{
    constexpr double kEdge = 2;
    const double l = std::floor(r.x) - kEdge, t = std::floor(r.y) - kEdge;
    return {l, t, std::ceil(r.right()) + kEdge - l, std::ceil(r.bottom()) + kEdge - t};
}

bool axisAligned(const Matrix& m)
{
    constexpr double e = 1e-9;
    return (std::abs(m.b) < e && std::abs(m.c) < e) || (std::abs(m.a) < e && std::abs(m.d) < e);
}

/// Appends what of `r` lies outside `c`, as rectangles that do not overlap: above, below,
/// then the two sides (`r` itself when they do not meet).
void cutAway(const Rect& r, const Rect& c, std::vector<Rect>& out)
{
    const Rect in = r.intersected(c);
    if (in.empty()) {
        out.push_back(r);
        return;
    }
    if (in.y > r.y) out.push_back({r.x, r.y, r.w, in.y - r.y});
    if (in.bottom() < r.bottom()) out.push_back({r.x, in.bottom(), r.w, r.bottom() - in.bottom()});
    if (in.x > r.x) out.push_back({r.x, in.y, in.x - r.x, in.h});
    if (in.right() < r.right()) out.push_back({in.right(), in.y, r.right() - in.right(), in.h});
}

/// Whether `area` lies wholly within the union of `cover`. Asked of every object of every
/// frame: most answers come from one rectangle holding it all or none touching it, and the
/// rest cuts in buffers kept from one question to the next.
bool coveredBy(const Rect& area, const std::vector<Rect>& cover)
{
    if (area.empty()) return true;
    bool touched = false;
    for (const Rect& c : cover) {
        if (c.x <= area.x && c.y <= area.y && c.right() >= area.right() && c.bottom() >= area.bottom()) return true;
        touched = touched || !c.intersected(area).empty();
    }
    if (!touched) return false;
    thread_local std::vector<Rect> left, next;
    left.assign(1, area);
    for (const Rect& c : cover) {
        next.clear();
        for (const Rect& r : left) cutAway(r, c, next);
        left.swap(next);
        if (left.empty()) return true;
    }
    return false;
}

struct Occlusion {
    Painter* painter = nullptr; ///< asked what of a shape's picture is opaque
    Rect view;
    std::vector<Rect> cover;                      ///< pixels filled by opaque pictures seen so far
    std::unordered_set<const DisplayObject*> hidden;
    /// Pictures partly hidden: what of each is left to draw, in screen pixels.
    std::unordered_map<const DisplayObject*, std::vector<Rect>> parts;
};

thread_local const Occlusion* tOcclusion = nullptr;
thread_local const std::vector<Rect>* tParts = nullptr;

/// A picture is drawn in parts only when that leaves out, for each part, far more pixels than
/// a part's quads cost (on a CPU GL driver a quad costs about as much as 800 pixels of fill).
constexpr double kSavedPerPart = 4000;
constexpr size_t kMostParts = 24;

/// What of a picture laid straight over `box` (screen pixels) the cover leaves, when drawing
/// only that is worth it. The parts of the cover are taken largest first, each only where what
/// it leaves out pays for the parts it adds.
std::optional<std::vector<Rect>> partsWorthDrawing(const Rect& box, const std::vector<Rect>& cover)
{
    if (cover.empty() || box.w * box.h < 4096) return std::nullopt;
    std::vector<std::pair<double, const Rect*>> over;
    for (const Rect& c : cover)
        if (const Rect in = c.intersected(box); !in.empty()) over.push_back({in.w * in.h, &c});
    if (over.empty()) return std::nullopt;
    std::stable_sort(over.begin(), over.end(), [](const auto& x, const auto& y) { return x.first > y.first; });
    auto areaOf = [](const std::vector<Rect>& rs) {
        double a = 0;
        for (const Rect& r : rs) a += r.w * r.h;
        return a;
    };
    std::vector<Rect> left{box};
    double leftArea = box.w * box.h;
    for (const auto& [area, c] : over) {
        std::vector<Rect> next;
        for (const Rect& r : left) cutAway(r, *c, next);
        if (next.size() > kMostParts) continue;
        const double nextArea = areaOf(next);
        const double added = double(next.size()) - double(left.size());
        if (leftArea - nextArea < kSavedPerPart * std::max(1.0, added)) continue;
        left = std::move(next);
        leftArea = nextArea;
    }
    if (box.w * box.h - leftArea < kSavedPerPart * double(left.size())) return std::nullopt;
    return left;
}

bool isHidden(const DisplayObject& o) { return tOcclusion && tOcclusion->hidden.count(&o) != 0; }

/// The largest rectangle laid straight on the screen, centred where `local` is, that lies
/// wholly inside `local` drawn through `m` (a parallelogram). With (X, Y) its half sizes, each
/// of its corners maps back inside `local` when |p|X + |q|Y <= a and |r|X + |s|Y <= b, for the
/// inverse's rows (p q) and (r s) and `local`'s half sizes a and b: XY is largest at the middle
/// of one of those edges or where they meet.
Rect inscribedRect(const Rect& local, const Matrix& m)
{
    const Matrix inv = m.inverted();
    const double P = std::abs(inv.a), Q = std::abs(inv.c), R = std::abs(inv.b), S = std::abs(inv.d);
    const double a = local.w / 2, b = local.h / 2;
    std::vector<Vec2> tries;
    if (P > 0 && Q > 0) tries.push_back({a / (2 * P), a / (2 * Q)});
    if (R > 0 && S > 0) tries.push_back({b / (2 * R), b / (2 * S)});
    if (const double det = P * S - Q * R; std::abs(det) > 1e-12)
        tries.push_back({(a * S - Q * b) / det, (P * b - a * R) / det});
    Vec2 best{0, 0};
    for (const Vec2& t : tries)
        if (t.x > 0 && t.y > 0 && P * t.x + Q * t.y <= a * (1 + 1e-9) && R * t.x + S * t.y <= b * (1 + 1e-9) &&
            t.x * t.y > best.x * best.y)
            best = t;
    const Vec2 c = m.apply({local.x + a, local.y + b});
    return {c.x - best.x, c.y - best.y, 2 * best.x, 2 * best.y};
}

/// An opaque part smaller than this (screen pixels) is not worth its place in the cover.
constexpr double kLeastCover = 32 * 32;

/// The pixels a picture drawn opaque fills wholly: what lies over its largest rectangle of
/// opaque pixels (all of it in a picture converted opaque), less one pixel of the picture all
/// round where it is smoothed or turned (an edge mixes in its neighbours); turned, the largest
/// rectangle laid straight within that. A shape: the same of the picture the painter holds of
/// it. Nothing when it is drawn see-through or blended.
std::optional<Rect> opaqueArea(Painter* painter, const DisplayObject& o, const Matrix& m, const ColorTransform& ct)
{
    if (o.blendMode != BlendMode::Normal || ct.am < 1 || ct.ao < 0) return std::nullopt;
    auto* bmp = dynamic_cast<const Bitmap*>(&o);
    if (!bmp) {
        auto local = painter ? painter->opaqueLocal(o, m, ct) : std::nullopt;
        if (!local) return std::nullopt;
        Rect r = filledPixels(axisAligned(m) ? m.mapRect(*local) : inscribedRect(*local, m));
        if (r.w * r.h < kLeastCover) return std::nullopt;
        return r;
    }
    if (!bmp->bitmapData()) return std::nullopt;
    const BitmapData& bd = *bmp->bitmapData();
    Rect local = bd.opaqueCore();
    const bool straight = axisAligned(m);
    if (bd.transparent() || !straight) {
        if (local.w < 3 || local.h < 3) return std::nullopt;
        local = {local.x + 1, local.y + 1, local.w - 2, local.h - 2};
    }
    Rect r = filledPixels(straight ? m.mapRect(local) : inscribedRect(local, m));
    if (r.w * r.h < (bd.transparent() || !straight ? kLeastCover : 1)) return std::nullopt;
    return r;
}

/// Walks the tree from the top of the stack down (the reverse of the drawing order).
/// `clip`: the pixels the enclosing clip rectangles leave, when they are plain rectangles;
/// `noCover`: nothing here may hide what lies below (a clip of another shape).
void gatherOcclusion(Occlusion& occ, const DisplayObject& o, const Matrix& parentM, const ColorTransform& parentCt,
                     bool isRoot, const std::optional<Rect>& clip, bool noCover)
{
    if (!isRoot && (!o.visible() || o.isMask())) return;
    Matrix m = parentM * o.matrix();
    if (!m.invertible()) return;
    ColorTransform ct = parentCt * ownColor(o);
    if (ct.am <= 0 && ct.ao <= 0) return;
    auto covered = [&](const Rect& localArea, double reach) {
        Rect a = m.mapRect(localArea);
        a = Rect{a.x - reach, a.y - reach, a.w + 2 * reach, a.h + 2 * reach};
        Rect px = touchedPixels(a).intersected(occ.view);
        if (clip) px = px.intersected(touchedPixels(*clip));
        return coveredBy(px, occ.cover);
    };

    if (needsLayer(o)) {
        // Drawn apart as a whole: hidden only whole, and it hides nothing below.
        double reach = 0;
        for (const auto& f : scaledFilters(o.filters, pixelScale(m))) reach += f.reach();
        if (!occ.cover.empty() && covered(o.localBounds(), reach)) occ.hidden.insert(&o);
        return;
    }
    // A mask cut as a clip rectangle: what it holds hides nothing below.
    if (o.mask()) noCover = true;
    if (auto* c = const_cast<DisplayObject&>(o).asContainer()) {
        std::optional<Rect> inner = clip;
        bool innerNoCover = noCover;
        if (o.scrollRect) {
            if (axisAligned(m)) {
                Rect r = m.mapRect(*o.scrollRect);
                inner = clip ? clip->intersected(r) : r;
            } else {
                innerNoCover = true;
            }
        }
        const auto& kids = c->childList();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it)
            if (*it) gatherOcclusion(occ, **it, m, ct, false, inner, innerNoCover);
        return;
    }
    if (!occ.cover.empty()) {
        // A picture laid straight fills exactly the pixels whose centres it covers; anything
        // else may reach a little further.
        bool hide;
        if (dynamic_cast<const Bitmap*>(&o) && axisAligned(m)) {
            Rect px = filledPixels(m.mapRect(o.localBounds())).intersected(occ.view);
            if (clip) px = px.intersected(touchedPixels(*clip));
            hide = coveredBy(px, occ.cover);
        } else {
            hide = covered(o.drawnBounds(), 0);
        }
        if (hide) {
            occ.hidden.insert(&o);
            return;
        }
        if (dynamic_cast<const Bitmap*>(&o) && axisAligned(m))
            if (auto parts = partsWorthDrawing(m.mapRect(o.localBounds()), occ.cover))
                occ.parts.emplace(&o, std::move(*parts));
    }
    if (noCover) return;
    if (auto area = opaqueArea(occ.painter, o, m, ct)) {
        Rect r = clip ? area->intersected(filledPixels(*clip)) : *area;
        if (!r.empty()) occ.cover.push_back(r);
    }
}

void paintContent(Painter& painter, const DisplayObject& o, const Matrix& m, const ColorTransform& ct)
{
    if (o.scrollRect) painter.pushClip(*o.scrollRect, m);
    o.paintSelf(painter, m, ct);
    if (auto* c = const_cast<DisplayObject&>(o).asContainer())
        for (const auto& child : c->childList())
            if (child) paintNode(painter, *child, m, ct, false);
    if (o.scrollRect) painter.popClip();
}

void paintNode(Painter& painter, const DisplayObject& o, const Matrix& parentM, const ColorTransform& parentCt,
               bool isRoot, bool asSource)
{
    if (!isRoot && (!o.visible() || o.isMask())) return;
    if (isHidden(o)) {
        painter.keepCovered(o);
        return;
    }
    Matrix m = asSource ? parentM : parentM * o.matrix();
    if (!m.invertible()) return;
    ColorTransform ct = asSource ? parentCt : parentCt * ownColor(o);
    if (ct.am <= 0 && ct.ao <= 0) return;

    if (!needsLayer(o)) {
        if (tOcclusion && !o.mask()) {
            auto it = tOcclusion->parts.find(&o);
            if (it != tOcclusion->parts.end()) {
                const std::vector<Rect>* saved = tParts;
                tParts = &it->second;
                paintContent(painter, o, m, ct);
                tParts = saved;
                return;
            }
        }
        if (auto mask = o.mask()) {
            // A mask cut directly: a clip of its outline where the mask stands.
            auto cut = cutMask(*mask);
            Matrix toMask = m * o.concatenatedMatrix().inverted() * mask->concatenatedMatrix();
            if (!toMask.invertible()) return;
            if (cut->box)
                painter.pushClip(cut->rect, toMask * cut->place);
            else
                painter.pushClipOutline(cut->outline, toMask * cut->place);
            paintContent(painter, o, m, ct);
            painter.popClip();
            return;
        }
        paintContent(painter, o, m, ct);
        return;
    }

    // A filtered leaf: the painter may keep it with its filters baked in.
    bool leaf = const_cast<DisplayObject&>(o).asContainer() == nullptr;
    if (leaf && !o.mask() && !o.scrollRect && !isContainerBlend(o.blendMode) &&
        painter.drawFilteredLeaf(o, m, ct, BlendMode::Normal))
        return;

    // A layer: the subtree is drawn apart, then laid down once with the group alpha, the
    // blend and the filters.
    double scale = pixelScale(m);
    FilterList filters = scaledFilters(o.filters, scale);
    double reach = 0;
    for (const auto& f : filters) reach += f.reach();
    Rect content = m.mapRect(o.localBounds());
    if (o.scrollRect) content = content.intersected(m.mapRect(*o.scrollRect));
    Rect view = painter.viewport();
    Rect area{content.x - reach, content.y - reach, content.w + 2 * reach, content.h + 2 * reach};
    Rect limit{view.x - reach, view.y - reach, view.w + 2 * reach, view.h + 2 * reach};
    area = area.intersected(limit);
    if (area.empty()) return;
    area = Rect{std::floor(area.x), std::floor(area.y), std::ceil(area.right()) - std::floor(area.x),
                std::ceil(area.bottom()) - std::floor(area.y)};

    double groupAlpha = std::clamp(ct.am, 0.0, 1.0);
    ColorTransform inner = ct;
    inner.am = 1;

    painter.beginLayer(area);
    if (auto mask = o.mask()) {
        // The mask is drawn where it stands in the tree, with its own concatenated transform.
        Matrix toMask = m * o.concatenatedMatrix().inverted() * mask->concatenatedMatrix();
        Matrix maskParent = toMask * mask->matrix().inverted();
        painter.beginMask();
        if (toMask.invertible()) paintNode(painter, *mask, maskParent, {}, true);
        painter.endMask();
    }
    const DisplayObject* saved = tLayeredSelf;
    tLayeredSelf = &o;
    if (o.scrollRect) painter.pushClip(*o.scrollRect, m);
    o.paintSelf(painter, m, inner);
    tLayeredSelf = saved;
    if (auto* c = const_cast<DisplayObject&>(o).asContainer())
        for (const auto& child : c->childList())
            if (child) paintNode(painter, *child, m, inner, false);
    if (o.scrollRect) painter.popClip();
    BlendMode blend = o.blendMode == BlendMode::Layer ? BlendMode::Normal : o.blendMode;
    painter.endLayer(groupAlpha, blend, filters);
}

} // namespace

const std::vector<Rect>* uncoveredParts() { return tParts; }

BlendMode selfBlend(const DisplayObject& o)
{
    if (tLayeredSelf == &o || o.blendMode == BlendMode::Layer) return BlendMode::Normal;
    return o.blendMode;
}

void paintTree(Painter& painter, const DisplayObject& root, const Matrix& base, const ColorTransform& baseColor)
{
    const DisplayObject* saved = tLayeredSelf;
    const Occlusion* savedOcc = tOcclusion;
    tLayeredSelf = nullptr;
    Occlusion occ;
    if (painter.skipsCovered()) {
        occ.view = painter.viewport();
        occ.painter = &painter;
        gatherOcclusion(occ, root, base, baseColor, true, std::nullopt, false);
        tOcclusion = &occ;
    } else {
        tOcclusion = nullptr;
    }
    paintNode(painter, root, base, baseColor, true);
    tOcclusion = savedOcc;
    tLayeredSelf = saved;
}

int countCovered(const DisplayObject& root, const Rect& view)
{
    Occlusion occ;
    occ.view = view;
    gatherOcclusion(occ, root, {}, {}, true, std::nullopt, false);
    return int(occ.hidden.size());
}

void paintSource(Painter& painter, const DisplayObject& source, const Matrix& m, const ColorTransform& ct)
{
    const DisplayObject* saved = tLayeredSelf;
    const Occlusion* savedOcc = tOcclusion;
    const std::vector<Rect>* savedParts = tParts;
    tLayeredSelf = nullptr;
    tOcclusion = nullptr;
    tParts = nullptr;
    paintNode(painter, source, m, ct, true, true);
    tParts = savedParts;
    tOcclusion = savedOcc;
    tLayeredSelf = saved;
}

} // namespace vyra
