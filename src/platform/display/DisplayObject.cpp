/*
 * Keeps the tree of display objects: placing, measuring, hit testing, events and the links between
 * parent and child. An object's matrix is built on demand from position, scale and skew and
 * multiplied up through vParent; bounds, hit tests and event positions rest on it. A container
 * shares ownership of its children, while vParent is a bare pointer that must be cleared when they
 * part. Entering or leaving the stage runs through notifyStage, which sets the flag, dispatches
 * the event and then tells the children. Objects must be held by shared_ptr before they dispatch.
 */
#include "platform/display/DisplayObject.hpp"

#include <algorithm>
#include <cmath>

#include "platform/display/Stage.hpp"

namespace vyra {

namespace {
int64_t gLiveObjects = 0;
const std::string kNoClass;

double cosDeg(double d) { return std::cos(degToRad(d)); }
double sinDeg(double d) { return std::sin(degToRad(d)); }

/// Bounds of `o` and its children, mapped by `toSpace` (o's local space to the target space).
Rect boundsIn(const DisplayObject& o, const Matrix& toSpace)
{
    if (o.scrollRect) return toSpace.mapRect(*o.scrollRect);
    Rect r;
    bool any = false;
    auto addRect = [&](const Rect& q) {
        if (q.w <= 0 && q.h <= 0) return;
        // The first rectangle replaces r, so a lone child at 50 to 60 is not stretched to take in
        // the default r.
        r = any ? r.united(q) : q;
        any = true;
    };
    if (auto* c = const_cast<DisplayObject&>(o).asContainer()) {
        // Leaf boxes are mapped once, straight to the target space; mapping box after box would
        // make them grow at each rotated level.
        for (auto& ch : c->childList()) addRect(boundsIn(*ch, toSpace * ch->matrix()));
    } else {
        Rect lb = o.localBounds();
        if (lb.w > 0 || lb.h > 0) addRect(toSpace.mapRect(lb));
    }
    return r;
}

/// Whether a point in o's local space hits what o draws (children included).
bool hitShape(const DisplayObject& o, Vec2 p)
{
    if (o.scrollRect && !o.scrollRect->contains(p.x, p.y)) return false;
    if (auto m = o.mask()) {
        Vec2 g = o.localToGlobal(p);
        if (!m->hitTestPoint(g.x, g.y, true)) return false;
    }
    if (auto* c = const_cast<DisplayObject&>(o).asContainer()) {
        auto& kids = c->childList();
        for (auto it = kids.rbegin(); it != kids.rend(); ++it) {
            const auto& ch = *it;
            if (ch->isMask()) continue;
            Matrix m = ch->matrix();
            if (!m.invertible()) continue;
            // The point is carried into the child's space: with the child at x 30 and scale 2, 50
            // becomes 10.
            if (hitShape(*ch, m.inverted().apply(p))) return true;
        }
        return false;
    }
    return o.hitLocal(p);
}
} // namespace

DisplayObject::DisplayObject() { ++gLiveObjects; }

DisplayObject::~DisplayObject()
{
    --gLiveObjects;
    // The mask may have been handed to another object since; then the link is no longer this
    // object's to clear.
    if (vMask && vMask->vIsMaskOf == this) vMask->vIsMaskOf = nullptr;
}

int64_t DisplayObject::liveCount() { return gLiveObjects; }

const std::string& DisplayObject::className() const { return kNoClass; }

void DisplayObject::setX(double v)
{
    vX = v;
    // The position, scale, rotation, skew, alpha and matrix setters raise this flag.
    // timelineSetMatrix neither raises nor checks it, so honouring it is up to its caller.
    vTimelineLocked = true;
}
void DisplayObject::setY(double v)
{
    vY = v;
    vTimelineLocked = true;
}
void DisplayObject::setPosition(double px, double py)
{
    vX = px;
    vY = py;
    vTimelineLocked = true;
}
void DisplayObject::setScaleX(double v)
{
    vScaleX = v;
    vTimelineLocked = true;
}
void DisplayObject::setScaleY(double v)
{
    vScaleY = v;
    vTimelineLocked = true;
}
void DisplayObject::setScale(double v)
{
    vScaleX = vScaleY = v;
    vTimelineLocked = true;
}
void DisplayObject::setRotation(double degrees)
{
    double r = normalizeDegrees(degrees);
    // vSkewY is the rotation, and vSkewX turns by the same amount so that the slant stays: from
    // skews of 30 and 10, a rotation of 40 gives 60 and 40.
    vSkewX = normalizeDegrees(vSkewX + (r - vSkewY));
    vSkewY = r;
    vTimelineLocked = true;
}
void DisplayObject::setSkew(double skx, double sky)
{
    vSkewX = normalizeDegrees(skx);
    vSkewY = normalizeDegrees(sky);
    vTimelineLocked = true;
}
void DisplayObject::setAlpha(double a)
{
    vAlpha = a;
    vTimelineLocked = true;
}

void DisplayObject::timelineSetMatrix(double px, double py, double sx, double sy, double skx, double sky)
{
    vX = px;
    vY = py;
    vScaleX = sx;
    vScaleY = sy;
    vSkewX = normalizeDegrees(skx);
    vSkewY = normalizeDegrees(sky);
}

// vSkewY turns the x axis and vSkewX the y axis; equal values make a plain rotation. The unskewed
// case skips the trigonometry and keeps exact zeros.
Matrix DisplayObject::matrix() const
{
    if (vSkewX == 0 && vSkewY == 0) return {vScaleX, 0, 0, vScaleY, vX, vY};
    return {vScaleX * cosDeg(vSkewY), vScaleX * sinDeg(vSkewY), -vScaleY * sinDeg(vSkewX),
            vScaleY * cosDeg(vSkewX), vX, vY};
}

void DisplayObject::setMatrix(const Matrix& m)
{
    vX = m.tx;
    vY = m.ty;
    vScaleX = std::hypot(m.a, m.b);
    vScaleY = std::hypot(m.c, m.d);
    vSkewY = vScaleX > 0 ? radToDeg(std::atan2(m.b, m.a)) : 0;
    // A mirrored matrix is expressed as a negative vScaleY whichever axis was flipped: {-1, 0, 0,
    // 1} gives vScaleX 1, vScaleY -1 and both skews at a half turn, which matrix() turns back into
    // the same mirror.
    if (m.determinant() < 0) {
        vScaleY = -vScaleY;
        vSkewX = vScaleY != 0 ? radToDeg(std::atan2(m.c, -m.d)) : vSkewY;
    } else {
        // A y axis of zero length has no direction, so it borrows vSkewY and adds no slant.
        vSkewX = vScaleY > 0 ? radToDeg(std::atan2(-m.c, m.d)) : vSkewY;
    }
    vSkewX = normalizeDegrees(vSkewX);
    vSkewY = normalizeDegrees(vSkewY);
    vTimelineLocked = true;
}

// Measured in the parent's space, so rotation counts: a 100 by 20 box turned by 90 degrees is 20
// wide.
double DisplayObject::width() const { return boundsIn(*this, matrix()).w; }
double DisplayObject::height() const { return boundsIn(*this, matrix()).h; }

void DisplayObject::setWidth(double w)
{
    double cur = width();
    if (cur > 0 && vScaleX != 0) {
        // Scaling by ratio keeps a mirrored object mirrored: one that is 50 wide at scale 0.5 and
        // asked for 200 goes to 2.
        setScaleX(vScaleX * w / cur);
    } else {
        // At scale 0 there is no ratio to use, so the unscaled size serves: 80 wide and asked for
        // 40 gives 0.5. An object with no extent is left alone.
        Rect lb = boundsIn(*this, Matrix{});
        if (lb.w > 0) setScaleX(w / lb.w);
    }
}

void DisplayObject::setHeight(double h)
{
    double cur = height();
    if (cur > 0 && vScaleY != 0) {
        setScaleY(vScaleY * h / cur);
    } else {
        Rect lb = boundsIn(*this, Matrix{});
        if (lb.h > 0) setScaleY(h / lb.h);
    }
}

void DisplayObject::setMask(const std::shared_ptr<DisplayObject>& m)
{
    if (vMask && vMask->vIsMaskOf == this) vMask->vIsMaskOf = nullptr;
    vMask = m;
    if (vMask) vMask->vIsMaskOf = this;
}

// Events ------------------------------------------------------------------------------------

void DisplayObject::addListener(EventType type, Scope& scope, Listener fn)
{
    // Drop entries whose scopes are gone, so long-lived objects do not pile them up.
    std::erase_if(vListeners, [](const ListenerEntry& e) { return !e.scope->alive(); });
    vListeners.push_back({type, scope.ref(), std::make_shared<Listener>(std::move(fn))});
}

bool DisplayObject::hasListener(EventType type) const
{
    for (auto& e : vListeners)
        if (e.type == type && e.scope->alive()) return true;
    return false;
}

void DisplayObject::dispatch(Event e)
{
    // The chain is fixed before any listener runs, and kept alive while they run.
    std::vector<std::shared_ptr<DisplayObject>> chain;
    chain.push_back(shared_from_this());
    if (e.bubbles)
        for (Container* p = vParent; p; p = p->vParent) chain.push_back(p->shared_from_this());
    if (!e.target) e.target = this;
    for (auto& obj : chain) {
        // Works on a copy, since listeners may add or drop entries as they run; one added to this
        // object now first hears the next event.
        auto entries = obj->vListeners;
        e.currentTarget = obj.get();
        Vec2 local = obj->globalToLocal({e.stageX, e.stageY});
        e.localX = local.x;
        e.localY = local.y;
        for (auto& en : entries) {
            if (en.type != e.type || !en.scope->alive()) continue;
            (*en.fn)(e);
        }
        // Stopping takes effect between objects: the remaining listeners on this one have still
        // run.
        if (e.stopped) break;
    }
}

// Tree --------------------------------------------------------------------------------------

Stage* DisplayObject::stage() const
{
    const DisplayObject* o = this;
    while (o->vParent) o = o->vParent;
    return dynamic_cast<Stage*>(const_cast<DisplayObject*>(o));
}

void DisplayObject::removeFromParent()
{
    if (vParent) vParent->removeChild(this);
}

void DisplayObject::setParent(Container* p) { vParent = p; }

void DisplayObject::notifyStage(bool added)
{
    // A change is told once, even when a listener's own tree changes have already delivered it.
    // The flag is set before the event so that such changes see the new state.
    if (vOnStage == added) return;
    vOnStage = added;
    auto keep = shared_from_this();
    Event e;
    e.type = added ? EventType::AddedToStage : EventType::RemovedFromStage;
    e.bubbles = false;
    dispatch(e);
    onStageChanged(added);
}

void DisplayObject::onStageChanged(bool) {}

Matrix DisplayObject::concatenatedMatrix() const
{
    Matrix m = matrix();
    for (const Container* p = vParent; p; p = p->vParent) m = p->matrix() * m;
    return m;
}

// A null space means the parent's space, or the object's own when it has no parent.
Rect DisplayObject::getBounds(const DisplayObject* space) const
{
    Matrix toSpace;
    if (space == this) {
        toSpace = Matrix{};
    } else if (space) {
        toSpace = space->concatenatedMatrix().inverted() * concatenatedMatrix();
    } else if (vParent) {
        toSpace = matrix();
    }
    return boundsIn(*this, toSpace);
}

Vec2 DisplayObject::localToGlobal(Vec2 p) const { return concatenatedMatrix().apply(p); }

Vec2 DisplayObject::globalToLocal(Vec2 p) const
{
    Matrix m = concatenatedMatrix();
    if (!m.invertible()) return {};
    return m.inverted().apply(p);
}

bool DisplayObject::hitTestPoint(double sx, double sy, bool shapeFlag) const
{
    Matrix m = concatenatedMatrix();
    if (!m.invertible()) return false;
    if (!shapeFlag) {
        return boundsIn(*this, m).contains(sx, sy);
    }
    return hitShape(*this, m.inverted().apply({sx, sy}));
}

bool DisplayObject::hitTestObject(const DisplayObject& other) const
{
    Rect a = boundsIn(*this, concatenatedMatrix());
    Rect b = boundsIn(other, other.concatenatedMatrix());
    return !a.intersected(b).empty();
}

Value DisplayObject::var(const std::string& key) const
{
    auto it = vVars.find(key);
    return it == vVars.end() ? Value{} : it->second;
}

void DisplayObject::setVar(const std::string& key, Value v) { vVars[key] = std::move(v); }

// Container ---------------------------------------------------------------------------------

Container::~Container()
{
    // Children held elsewhere outlive their container: they must not point back at it.
    for (auto& c : vChildren)
        if (c && c->vParent == this) c->vParent = nullptr;
}

void Container::addChild(const std::shared_ptr<DisplayObject>& child) { addChildAt(child, vChildren.size()); }

void Container::addChildAt(const std::shared_ptr<DisplayObject>& child, size_t index)
{
    if (!child || child.get() == this) return;
    if (child->vParent == this) {
        // Restacking: no leaving, no stage events. `child` may refer to an element of this
        // very list (setChildIndex passes one), so hold it before the list changes.
        auto keep = child;
        auto it = std::find(vChildren.begin(), vChildren.end(), keep);
        vChildren.erase(it);
        // The index counts places after the removal: moving the first of three to 2 puts it last,
        // and larger values are cut to the end.
        index = std::min(index, vChildren.size());
        vChildren.insert(vChildren.begin() + static_cast<long>(index), keep);
        return;
    }
    auto keep = child;
    if (child->vParent) child->vParent->removeChild(child.get());
    // Cut to size only now, as leaving the old parent can run listeners that change this list.
    index = std::min(index, vChildren.size());
    vChildren.insert(vChildren.begin() + static_cast<long>(index), child);
    child->setParent(this);
    // The parent is set by now, so listeners can reach the stage. Under a container that is off
    // stage, the news waits until that container is added.
    if (vOnStage) child->notifyStage(true);
}

void Container::removeChild(const DisplayObject* child)
{
    auto it = std::find_if(vChildren.begin(), vChildren.end(), [&](auto& c) { return c.get() == child; });
    if (it == vChildren.end()) return;
    std::shared_ptr<DisplayObject> keep = *it;
    vChildren.erase(it);
    // Cleared before the event, so RemovedFromStage listeners already find no parent and no stage.
    keep->setParent(nullptr);
    Stage::keepUntilEndOfTick(keep);
    if (keep->vOnStage) keep->notifyStage(false);
}

void Container::removeChildAt(size_t index)
{
    if (index < vChildren.size()) removeChild(vChildren[index].get());
}

void Container::removeChildren()
{
    // A copy, as each removal changes the list; children that listeners take out first are passed
    // over by removeChild, and ones they add stay.
    auto kids = vChildren;
    for (auto it = kids.rbegin(); it != kids.rend(); ++it) removeChild(it->get());
}

std::shared_ptr<DisplayObject> Container::childAt(size_t index) const
{
    return index < vChildren.size() ? vChildren[index] : nullptr;
}

std::shared_ptr<DisplayObject> Container::childByName(const std::string& n) const
{
    for (auto& c : vChildren)
        if (c->name == n) return c;
    return nullptr;
}

std::shared_ptr<DisplayObject> Container::findByName(const std::string& n) const
{
    for (auto& c : vChildren)
        if (c->name == n) return c;
    // Direct children win over deeper ones; below that, the first child's whole branch is searched
    // before the next child's.
    for (auto& c : vChildren)
        if (auto* cc = c->asContainer())
            if (auto f = cc->findByName(n)) return f;
    return nullptr;
}

std::vector<std::shared_ptr<DisplayObject>> Container::childrenOfClass(const std::string& cls) const
{
    std::vector<std::shared_ptr<DisplayObject>> out;
    for (auto& c : vChildren)
        if (c->className() == cls) out.push_back(c);
    return out;
}

int Container::childIndex(const DisplayObject* child) const
{
    for (size_t i = 0; i < vChildren.size(); ++i)
        if (vChildren[i].get() == child) return static_cast<int>(i);
    return -1;
}

void Container::setChildIndex(const DisplayObject* child, size_t index)
{
    int i = childIndex(child);
    if (i < 0) return;
    addChildAt(vChildren[static_cast<size_t>(i)], index);
}

void Container::swapChildren(const DisplayObject* a, const DisplayObject* b)
{
    int ia = childIndex(a), ib = childIndex(b);
    if (ia < 0 || ib < 0) return;
    std::swap(vChildren[static_cast<size_t>(ia)], vChildren[static_cast<size_t>(ib)]);
}

bool Container::contains(const DisplayObject* o) const
{
    for (; o; o = o->parent())
        if (o == this) return true;
    return false;
}

void Container::advanceTimeline()
{
    // A child's step may take siblings out of this container, so those that have left are passed
    // over.
    for (auto& c : children())
        if (c->parent() == this) c->advanceTimeline();
}

Rect Container::localBounds() const { return boundsIn(*this, Matrix{}); }

bool Container::hitLocal(Vec2 p) const { return hitShape(*this, p); }

void Container::onStageChanged(bool added)
{
    // Runs after the container's own event, whose listeners may already have moved children.
    for (auto& c : children())
        if (c->vParent == this) c->notifyStage(added);
}

} // namespace vyra
