#include "platform/display/Stage.hpp"


namespace vyra {

namespace {
std::vector<std::shared_ptr<DisplayObject>>& graveyard()
{
    static std::vector<std::shared_ptr<DisplayObject>> g;
    return g;
}

/// The deepest visible object under a point in `o`'s parent space, honouring masks, clip
/// rectangles and mouseChildren.
DisplayObject* deepestHit(DisplayObject& o, Vec2 parentPoint)
{
    if (!o.visible() || o.isMask() || o.touchThrough) return nullptr;
    Matrix m = o.matrix();
    if (!m.invertible()) return nullptr;
    Vec2 p = m.inverted().apply(parentPoint);
    if (o.scrollRect && !o.scrollRect->contains(p.x, p.y)) return nullptr;
    if (auto mk = o.mask()) {
        Vec2 g = o.localToGlobal(p);
        if (!mk->hitTestPoint(g.x, g.y, true)) return nullptr;
    }
    auto* c = o.asContainer();
    if (!c) return o.hitLocal(p) ? &o : nullptr;
    auto& kids = c->childList();
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
        if (DisplayObject* h = deepestHit(**it, p)) return o.mouseChildren ? h : &o;
    }
    return nullptr;
}
} // namespace

Stage::Stage()
{
    name = "stage";
    vOnStage = true; // the root is the stage
}

void Stage::setSize(int w, int h)
{
    vW = w;
    vH = h;
}

void Stage::keepUntilEndOfTick(std::shared_ptr<DisplayObject> o) { graveyard().push_back(std::move(o)); }

void Stage::endOfTick()
{
    // Releasing may destroy objects whose destructors remove more: swap first.
    while (!graveyard().empty()) {
        std::vector<std::shared_ptr<DisplayObject>> g;
        g.swap(graveyard());
        g.clear();
    }
}

void Stage::advanceTimelines() { advanceTimeline(); }

DisplayObject* Stage::hitTarget(double sx, double sy)
{
    DisplayObject* leaf = nullptr;
    auto& kids = childList();
    for (auto it = kids.rbegin(); it != kids.rend() && !leaf; ++it) leaf = deepestHit(**it, {sx, sy});
    if (!leaf) return this;
    DisplayObject* t = leaf;
    // Pictures and shapes take no touches of their own: their container does.
    if (!t->isInteractive()) t = t->parent();
    while (t && t != this && !t->mouseEnabled) t = t->parent();
    if (!t) return this;
    for (DisplayObject* a = t->parent(); a && a != this; a = a->parent())
        if (!a->mouseChildren) t = a;
    while (t && t != this && !t->mouseEnabled) t = t->parent();
    return t ? t : this;
}

} // namespace vyra
