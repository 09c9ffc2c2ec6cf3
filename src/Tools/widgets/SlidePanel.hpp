#pragma once
/// A window onto a content object that the user drags inside it: no inertia, no snapping,
/// no scroll bar. The content follows the finger and never shows a gap at an edge; on an
/// axis where it fits the window it stays centred.
///
/// The window is centred on the panel's origin. Presses are taken anywhere inside the
/// window's rectangle, even when something covers the panel. Because the content is usually
/// made of buttons, `isSlideDone` turns true once a press has moved more than 20 units, and
/// keeps its value until the next press, so that a button's tap handler, which runs on the
/// same release, can ignore the tap that ends a drag.
///
/// The content's bounds are measured once, when it is set.

#include <memory>

#include "platform/Geometry.hpp"
#include "platform/app/Scope.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

class SlidePanel : public Container {
public:
    /// A press that moves more than this many units (across plus down) is a drag.
    static constexpr double kDragThreshold = 20;

    SlidePanel(const std::shared_ptr<DisplayObject>& content, Vec2 size);
    ~SlidePanel() override;

    /// Replaces everything in the panel by the content and new borders.
    void setContent(const std::shared_ptr<DisplayObject>& content);
    /// Scrolls to fractions (0 to 1) of the overflow on each axis.
    void setPos(double fx, double fy);
    void hideBorder();
    /// Removes every child of the panel.
    void destroy();

    /// True once the current (or last) press has moved more than 20 units.
    bool isSlideDone = false;

    // State, readable by owners and tests.
    Vec2 vSize;
    std::shared_ptr<Container> vContent;
    int vContentX0 = 0, vContentY0 = 0, vContentWidth = 0, vContentHeight = 0;
    Vec2 vPos0;
    double vSlideDone = 0;
    std::shared_ptr<Container> vBorder;

protected:
    void onStageChanged(bool added) override;

private:
    void checkBounds();
    void makeBorders();
    void onPress(const Event& e);
    void onMove(const Event& e);
    void endDrag();

    std::shared_ptr<Container> vClip;
    bool vStarted = false;
    bool vFollowing = false;
    int vTouch = -1;
    Scope vPressScope;
    Scope vDragScope;
};

} // namespace vyra
