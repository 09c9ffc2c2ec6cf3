// The one walk of the display tree that feeds every painter.
#include <algorithm>
#include <cmath>

#include "platform/display/DisplayObject.hpp"
#include "platform/display/Painter.hpp"
#include "platform/display/RenderState.hpp"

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

bool needsLayer(const DisplayObject& o)
{
    if (!o.filters.empty() || o.mask() || o.blendMode == BlendMode::Layer) return true;
    return isContainerBlend(o.blendMode) && const_cast<DisplayObject&>(o).asContainer() != nullptr;
}

/// Pixels per local unit along the matrix's axes, on average (for filter sizes).
double pixelScale(const Matrix& m) { return std::sqrt(std::abs(m.determinant())); }

void paintNode(Painter& painter, const DisplayObject& o, const Matrix& parentM, const ColorTransform& parentCt,
               bool isRoot, bool asSource = false);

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
    Matrix m = asSource ? parentM : parentM * o.matrix();
    if (!m.invertible()) return;
    ColorTransform ct = asSource ? parentCt : parentCt * ownColor(o);
    if (ct.am <= 0 && ct.ao <= 0) return;

    if (!needsLayer(o)) {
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

BlendMode selfBlend(const DisplayObject& o)
{
    if (tLayeredSelf == &o || o.blendMode == BlendMode::Layer) return BlendMode::Normal;
    return o.blendMode;
}

void paintTree(Painter& painter, const DisplayObject& root, const Matrix& base, const ColorTransform& baseColor)
{
    const DisplayObject* saved = tLayeredSelf;
    tLayeredSelf = nullptr;
    paintNode(painter, root, base, baseColor, true);
    tLayeredSelf = saved;
}

void paintSource(Painter& painter, const DisplayObject& source, const Matrix& m, const ColorTransform& ct)
{
    const DisplayObject* saved = tLayeredSelf;
    tLayeredSelf = nullptr;
    paintNode(painter, source, m, ct, true, true);
    tLayeredSelf = saved;
}

} // namespace vyra
