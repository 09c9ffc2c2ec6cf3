/*
 * Scrolls by moving vContent inside vClip, whose scroll rectangle cuts it to the window. A stage
 * press inside the window starts a drag, and each move shifts the content by the finger's last
 * step. Drags, setPos() and setContent() all end in checkBounds(), which holds the limits in one
 * place. The move and release listeners belong to vDragScope and last for one drag.
 */
#include "Tools/widgets/SlidePanel.hpp"

#include <cmath>

#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Stage.hpp"

namespace vyra {

SlidePanel::SlidePanel(const std::shared_ptr<DisplayObject>& content, Vec2 size) : vSize(size)
{
    setContent(content);
}

SlidePanel::~SlidePanel() = default;

void SlidePanel::setContent(const std::shared_ptr<DisplayObject>& content)
{
    removeChildren();
    vClip = Sprite::make();
    vClip->scrollRect = Rect{0, 0, vSize.x, vSize.y};
    vContent = Sprite::make();
    if (content) vContent->addChild(content);
    vClip->addChild(vContent);
    addChild(vClip);

    // The bounds may start anywhere, so the content is shifted by the opposite of their origin:
    // content that begins at x = -40 is placed at 40, and its left edge meets the window's.
    Rect b = vContent->getBounds(vContent.get());
    vContentX0 = static_cast<int>(b.x);
    vContentY0 = static_cast<int>(b.y);
    vContentWidth = static_cast<int>(b.w);
    vContentHeight = static_cast<int>(b.h);

    vContent->setPosition(-vContentX0, -vContentY0);
    vClip->setPosition(-vSize.x / 2, -vSize.y / 2);
    checkBounds();
    makeBorders();
}

void SlidePanel::makeBorders()
{
    vBorder = Sprite::make();
    vBorder->mouseEnabled = false;
    vBorder->mouseChildren = false;
    auto& lib = Runtime::get().library();
    const double w = vSize.x, h = vSize.y;
    struct Edge {
        double x, y, length, rotation;
    };
    // Each strip is stretched along its own length before it is turned, which is why the two side
    // edges take the height as their length.
    const Edge edges[] = {{0, -h / 2, w, 0}, {0, h / 2, w, 180}, {-w / 2, 0, h, -90}, {w / 2, 0, h, 90}};
    for (const Edge& e : edges) {
        auto strip = lib.create("SlidePanelBorder");
        if (!strip) continue;
        Rect lb = strip->localBounds();
        if (lb.w > 0) strip->setScaleX(e.length / lb.w);
        strip->setRotation(e.rotation);
        strip->setPosition(e.x, e.y);
        vBorder->addChild(strip);
    }
    addChild(vBorder);
}

void SlidePanel::checkBounds()
{
    if (!vContent) return;
    // With origin 0 and a window of 300, content of 200 is centred at 50, while content of 500 is
    // held between -200 and 0: a position of 40 becomes 0, and -250 becomes -200.
    auto axis = [](double pos, int size, double window, int origin) {
        if (size < window) return (window - size) / 2 - origin;
        if (pos > -origin) return double(-origin);
        if (pos < -(size - window) - origin) return -(size - window) - origin;
        return pos;
    };
    vContent->setX(axis(vContent->x(), vContentWidth, vSize.x, vContentX0));
    vContent->setY(axis(vContent->y(), vContentHeight, vSize.y, vContentY0));
}

void SlidePanel::setPos(double fx, double fy)
{
    if (!vContent) return;
    // Content of 500 in a window of 300 overflows by 200, so a fraction of 0.5 gives -100. Where
    // the content is smaller than the window, checkBounds() replaces the result by the centred
    // position.
    vContent->setX(-vContentX0 - fx * (vContentWidth - vSize.x));
    vContent->setY(-vContentY0 - fy * (vContentHeight - vSize.y));
    checkBounds();
}

void SlidePanel::hideBorder()
{
    if (vBorder) vBorder->setVisible(false);
}

void SlidePanel::destroy()
{
    endDrag();
    removeChildren();
    vContent = nullptr;
    vBorder = nullptr;
    vClip = nullptr;
}

void SlidePanel::onStageChanged(bool added)
{
    Container::onStageChanged(added);
    if (added && !vStarted) {
        vStarted = true;
        if (Stage* st = stage()) st->addListener(EventType::MouseDown, vPressScope, [this](const Event& e) { onPress(e); });
    } else if (!added) {
        vPressScope.cancel();
        endDrag();
    }
}

void SlidePanel::onPress(const Event& e)
{
    Vec2 p = globalToLocal({e.stageX, e.stageY});
    if (std::abs(p.x) > vSize.x / 2 || std::abs(p.y) > vSize.y / 2) return;
    Stage* st = stage();
    if (!st) return;
    // A second finger pressed inside the window takes the drag over, and the first one's moves are
    // no longer followed.
    endDrag();
    vPos0 = p;
    isSlideDone = false;
    vSlideDone = 0;
    vTouch = e.touchId;
    vFollowing = true;
    st->addListener(EventType::TouchMove, vDragScope, [this](const Event& m) {
        if (m.touchId == vTouch) onMove(m);
    });
    st->addListener(EventType::MouseUp, vDragScope, [this](const Event& u) {
        if (u.touchId == vTouch) endDrag();
    });
}

void SlidePanel::onMove(const Event& e)
{
    if (!vFollowing) return;
    Vec2 p = globalToLocal({e.stageX, e.stageY});
    Vec2 d = p - vPos0;
    if (vContent) vContent->setPosition(vContent->x() + d.x, vContent->y() + d.y);
    // Adds up the path, not the distance from the start: 12 units right and 12 back make 24 and
    // count as a drag. Movement that checkBounds() then undoes at an edge counts too.
    vSlideDone += std::abs(d.x) + std::abs(d.y);
    if (vSlideDone > kDragThreshold) isSlideDone = true;
    vPos0 = p;
    checkBounds();
}

void SlidePanel::endDrag()
{
    vDragScope.cancel();
    vFollowing = false;
    vTouch = -1;
}

} // namespace vyra
