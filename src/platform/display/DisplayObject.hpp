#pragma once
/// The display tree. A parent owns its children through shared pointers; the back pointer to
/// the parent does not own. An object taken off its parent lives at least until the end of
/// the tick (the stage keeps it), so a callback may remove the very object that is calling it.
///
/// Transforms are stored as position, scale, rotation and skew and read back exactly as set;
/// rotation is kept within (-180, 180]. A zero scale makes a singular matrix: such an object
/// is drawn as nothing and hit by no point.

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/Geometry.hpp"
#include "platform/app/Scope.hpp"
#include "platform/display/Filters.hpp"
#include "platform/display/Value.hpp"

namespace vyra {

class DisplayObject;
class Container;
class Stage;
class Painter;
class MovieClip;

enum class BlendMode { Normal, Add, Multiply, Screen, Erase, Layer, Alpha };

enum class EventType {
    AddedToStage,
    RemovedFromStage,
    TouchBegin,
    TouchMove,
    TouchEnd,
    TouchTap,
    TouchRollOut,
    MouseDown, ///< the primary touch going down
    MouseUp,
    Click,     ///< the primary touch lifted on the object it went down on
};

struct Event {
    EventType type = EventType::TouchBegin;
    int touchId = 0;
    bool isPrimary = false;
    double stageX = 0, stageY = 0;
    double localX = 0, localY = 0; ///< in the current target's space
    DisplayObject* target = nullptr;
    DisplayObject* currentTarget = nullptr;
    bool bubbles = true;
    mutable bool stopped = false;
    void stopPropagation() const { stopped = true; }
};
using Listener = std::function<void(const Event&)>;

class DisplayObject : public std::enable_shared_from_this<DisplayObject> {
public:
    DisplayObject();
    virtual ~DisplayObject();
    DisplayObject(const DisplayObject&) = delete;
    DisplayObject& operator=(const DisplayObject&) = delete;

    std::string name;

    // Transform -----------------------------------------------------------------------------
    double x() const { return vX; }
    double y() const { return vY; }
    double scaleX() const { return vScaleX; }
    double scaleY() const { return vScaleY; }
    double rotation() const { return vSkewY; }
    double skewX() const { return vSkewX; }
    double skewY() const { return vSkewY; }
    void setX(double v);
    void setY(double v);
    void setPosition(double px, double py);
    void setScaleX(double v);
    void setScaleY(double v);
    void setScale(double v);
    void setRotation(double degrees);
    void setSkew(double skewXDeg, double skewYDeg);
    /// The local matrix; setting one decomposes it into position, scales and skews.
    Matrix matrix() const;
    void setMatrix(const Matrix& m);
    /// Width and height of the bounds in the parent's space; the setters change the scale.
    double width() const;
    double height() const;
    void setWidth(double w);
    void setHeight(double h);

    // Look ----------------------------------------------------------------------------------
    double alpha() const { return vAlpha; }
    void setAlpha(double a);
    bool visible() const { return vVisible; }
    void setVisible(bool v) { vVisible = v; }
    BlendMode blendMode = BlendMode::Normal;
    ColorTransform colorTransform;
    FilterList filters;
    /// A clip rectangle in this object's own space.
    std::optional<Rect> scrollRect;
    /// Another object whose shape clips this one; it is not drawn itself.
    void setMask(const std::shared_ptr<DisplayObject>& mask);
    std::shared_ptr<DisplayObject> mask() const { return vMask; }
    bool isMask() const { return vIsMaskOf != nullptr; }
    /// As a mask whose edge lies under what is drawn above the masked object (a rim): when it
    /// draws one disc or ellipse, it cuts with a hard edge and no layer.
    bool hardEdge = false;
    bool cacheAsBitmap = false;
    bool smoothing = true;

    // Input ---------------------------------------------------------------------------------
    bool mouseEnabled = true;
    bool mouseChildren = true;
    /// Touches pass through this object and all it holds to what lies below (bursts of
    /// particles drawn over buttons).
    bool touchThrough = false;
    void addListener(EventType type, Scope& scope, Listener fn);
    /// Delivers the event here and, when it bubbles, to each ancestor up to the stage.
    void dispatch(Event e);
    bool hasListener(EventType type) const;

    // Tree ----------------------------------------------------------------------------------
    Container* parent() const { return vParent; }
    Stage* stage() const;
    bool onStage() const { return stage() != nullptr; }
    /// Takes this object off its parent, if any.
    void removeFromParent();
    std::shared_ptr<DisplayObject> self() { return shared_from_this(); }
    virtual Container* asContainer() { return nullptr; }
    virtual MovieClip* asMovieClip() { return nullptr; }
    /// Whether a touch on this object's own content targets it (containers and text do;
    /// pictures and shapes pass it to their container).
    virtual bool isInteractive() const { return false; }
    /// Advances the timelines at and below this object by one frame (clips override).
    virtual void advanceTimeline() {}
    /// The clip class this object was made from ("" for plain objects).
    virtual const std::string& className() const;

    // Geometry ------------------------------------------------------------------------------
    /// This object's matrix to the stage (the product of the chain to the root).
    Matrix concatenatedMatrix() const;
    /// Bounds in `space` (this object's parent when null; the stage space for the stage).
    Rect getBounds(const DisplayObject* space = nullptr) const;
    /// Bounds of the content in its own coordinates, without filters.
    virtual Rect localBounds() const { return {}; }
    /// Where this object's own content may put pixels, in its own coordinates (the bounds
    /// unless what it draws reaches further, as glyphs may).
    virtual Rect drawnBounds() const { return localBounds(); }
    Vec2 localToGlobal(Vec2 p) const;
    Vec2 globalToLocal(Vec2 p) const;
    /// Stage point against the bounds (shapeFlag false) or the drawn pixels (true). Hidden
    /// objects are tested too, as they would be drawn.
    bool hitTestPoint(double stageX, double stageY, bool shapeFlag = false) const;
    /// Point in local coordinates against the drawn content (pixel-exact where it can be).
    virtual bool hitLocal(Vec2 p) const { return localBounds().contains(p.x, p.y); }
    bool hitTestObject(const DisplayObject& other) const;

    // Variables -----------------------------------------------------------------------------
    Value var(const std::string& key) const;
    bool hasVar(const std::string& key) const { return vVars.count(key) != 0; }
    void setVar(const std::string& key, Value v);
    void clearVar(const std::string& key) { vVars.erase(key); }

    // Drawing -------------------------------------------------------------------------------
    /// Draws this object's own content (not its children) with the given full transform.
    virtual void paintSelf(Painter& painter, const Matrix& m, const ColorTransform& ct) const {}
    /// Changes whenever what this object draws itself changes (for cached rasterisations).
    uint64_t contentVersion() const { return vContentVersion; }

    /// Display objects alive in the process.
    static int64_t liveCount();

    /// Used by the timeline to move its children without taking them out of its control.
    void timelineSetMatrix(double px, double py, double sx, double sy, double skx, double sky);
    void timelineSetAlpha(double a) { vAlpha = a; }
    /// True once code has moved the object: the timeline then leaves its transform alone.
    bool timelineLocked() const { return vTimelineLocked; }

protected:
    void touchContent() { ++vContentVersion; }
    virtual void onStageChanged(bool added);

private:
    friend class Container;
    friend class Stage;
    void setParent(Container* p);
    void notifyStage(bool added);

    double vX = 0, vY = 0, vScaleX = 1, vScaleY = 1, vSkewX = 0, vSkewY = 0, vAlpha = 1;
    bool vVisible = true;
    bool vTimelineLocked = false;
    bool vOnStage = false;
    Container* vParent = nullptr;
    std::shared_ptr<DisplayObject> vMask;
    DisplayObject* vIsMaskOf = nullptr;
    std::unordered_map<std::string, Value> vVars;
    struct ListenerEntry {
        EventType type;
        ScopeRef scope;
        std::shared_ptr<Listener> fn;
    };
    std::vector<ListenerEntry> vListeners;
    uint64_t vContentVersion = 1;
};

/// A display object with children, drawn in order (the last on top).
class Container : public DisplayObject {
public:
    ~Container() override;
    Container* asContainer() override { return this; }
    bool isInteractive() const override { return true; }
    void advanceTimeline() override;

    void addChild(const std::shared_ptr<DisplayObject>& child);
    /// Inserts at `index` (clamped); restacking a child that is already here is not leaving.
    void addChildAt(const std::shared_ptr<DisplayObject>& child, size_t index);
    void removeChild(const DisplayObject* child);
    void removeChildAt(size_t index);
    void removeChildren();
    size_t numChildren() const { return vChildren.size(); }
    std::shared_ptr<DisplayObject> childAt(size_t index) const;
    /// The first child of that name, or null.
    std::shared_ptr<DisplayObject> childByName(const std::string& name) const;
    /// The first descendant (depth first) of that name, or null.
    std::shared_ptr<DisplayObject> findByName(const std::string& name) const;
    /// Children made from the clip class `cls`.
    std::vector<std::shared_ptr<DisplayObject>> childrenOfClass(const std::string& cls) const;
    int childIndex(const DisplayObject* child) const;
    void setChildIndex(const DisplayObject* child, size_t index);
    void swapChildren(const DisplayObject* a, const DisplayObject* b);
    bool contains(const DisplayObject* o) const;
    /// A copy of the child list, safe to walk while callbacks change the tree.
    std::vector<std::shared_ptr<DisplayObject>> children() const { return vChildren; }
    const std::vector<std::shared_ptr<DisplayObject>>& childList() const { return vChildren; }

    Rect localBounds() const override;
    bool hitLocal(Vec2 p) const override;

protected:
    void onStageChanged(bool added) override;

private:
    std::vector<std::shared_ptr<DisplayObject>> vChildren;
};

/// A plain container (a group, a layer).
class Sprite : public Container {
public:
    static std::shared_ptr<Sprite> make() { return std::make_shared<Sprite>(); }
};

template <class T, class... A>
std::shared_ptr<T> make(A&&... a)
{
    return std::make_shared<T>(std::forward<A>(a)...);
}

} // namespace vyra
