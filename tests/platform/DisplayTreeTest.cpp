// The display tree: transforms read back exactly, bounds, hit tests and touch delivery.
#include <gtest/gtest.h>

#include "platform/display/DisplayObject.hpp"
#include "support/RuntimeFixture.hpp"

namespace vyra::test {

namespace {
/// A leaf with a fixed box, standing for any drawn content.
class Box : public DisplayObject {
public:
    // The rectangle given here is the only source of size in these tests; a plain Sprite gets its
    // bounds from its children, so each hit area comes from a Box.
    explicit Box(Rect r) : vR(r) {}
    Rect localBounds() const override { return vR; }

private:
    Rect vR;
};

// Queues a finger event under the platform's own id. The tests run a tick after pushing and only
// then look at what the listeners saw.
void pushFinger(TouchPhase phase, int id, double x, double y) { Runtime::get().pushTouch(phase, id, x, y); }
} // namespace

class DisplayTreeTest : public RuntimeFixture {};

TEST(DisplayObjectTest, TransformsReadBackExactly)
{
    Sprite s;
    // Angles are kept in the range above -180 up to and including 180: 190 - 360 gives -170, and
    // -180 itself reads back as 180.
    s.setRotation(190);
    EXPECT_DOUBLE_EQ(s.rotation(), -170);
    s.setRotation(-180);
    EXPECT_DOUBLE_EQ(s.rotation(), 180);
    // Set while the rotation is 180, where scales worked out again from a matrix could come back
    // with other signs or rounding.
    s.setScaleX(0.3);
    s.setScaleY(-2);
    EXPECT_DOUBLE_EQ(s.scaleX(), 0.3);
    EXPECT_DOUBLE_EQ(s.scaleY(), -2);
    // A matrix set whole has to be taken apart: its first axis is (0, 1), so the angle is atan2(1,
    // 0) = 90 degrees and the length is 1.
    Matrix m{0, 1, -1, 0, 5, 6};
    s.setMatrix(m);
    EXPECT_NEAR(s.rotation(), 90, 1e-9);
    EXPECT_NEAR(s.scaleX(), 1, 1e-12);
    Sprite mirrored;
    // A flip has a negative determinant, which no rotation with positive scales can give. The
    // matrix is compared, since the same flip can be split into scale and rotation in more than
    // one way.
    mirrored.setMatrix({-1, 0, 0, 1, 0, 0});
    Matrix back = mirrored.matrix();
    EXPECT_NEAR(back.a, -1, 1e-12);
    EXPECT_NEAR(back.d, 1, 1e-12);
    EXPECT_EQ((Vec2{0, 0}).normalized(), (Vec2{0, 0}));
}

TEST(DisplayObjectTest, BoundsFollowChildrenAndRotation)
{
    auto parent = Sprite::make();
    auto child = std::make_shared<Box>(Rect{0, 0, 100, 20});
    parent->addChild(child);
    child->setPosition(10, 10);
    EXPECT_EQ(parent->getBounds(parent.get()), (Rect{10, 10, 100, 20}));
    // The turn is about the child's own origin at (10, 10), so the box now covers x from -10 to 10
    // and y from 10 to 110: its sides swap.
    child->setRotation(90);
    Rect r = parent->getBounds(parent.get());
    EXPECT_NEAR(r.w, 20, 1e-9);
    EXPECT_NEAR(r.h, 100, 1e-9);
    parent->setWidth(40);
    EXPECT_NEAR(parent->width(), 40, 1e-9);
}

TEST(DisplayObjectTest, SingularMatrixIsHitByNothing)
{
    auto parent = Sprite::make();
    auto child = std::make_shared<Box>(Rect{0, 0, 100, 100});
    parent->addChild(child);
    EXPECT_TRUE(parent->hitTestPoint(50, 50, true));
    // The box collapses onto the line x = 0. The point tested next lies on that line, yet it must
    // miss, because the matrix has no inverse to bring it into local space.
    child->setScaleX(0);
    EXPECT_FALSE(parent->hitTestPoint(0, 50, true));
    EXPECT_EQ(child->globalToLocal({3, 4}), (Vec2{0, 0}));
}

TEST(DisplayObjectTest, RestackingIsNotLeavingAndNamesAreFound)
{
    auto parent = Sprite::make();
    auto a = Sprite::make(), b = Sprite::make();
    a->name = "a";
    b->name = "b";
    parent->addChild(a);
    parent->addChild(b);
    Scope scope;
    int removed = 0;
    a->addListener(EventType::RemovedFromStage, scope, [&](const Event&) { ++removed; });
    // Adding a child its parent already holds moves it to the top: b drops to index 0 and a goes
    // from 0 to 1.
    parent->addChild(a);
    EXPECT_EQ(parent->childIndex(a.get()), 1);
    EXPECT_EQ(parent->childByName("b"), b);
    EXPECT_EQ(removed, 0);
}

TEST_F(DisplayTreeTest, StageEventsAndRemovalInsideOwnListener)
{
    Scope scope;
    auto s = Sprite::make();
    int added = 0, removed = 0;
    s->addListener(EventType::AddedToStage, scope, [&](const Event&) { ++added; });
    s->addListener(EventType::RemovedFromStage, scope, [&](const Event&) { ++removed; });
    std::weak_ptr<Sprite> weak = s;
    stage().addChild(s);
    s->addListener(EventType::TouchBegin, scope, [&](const Event& e) {
        e.currentTarget->removeFromParent(); // the object removes itself while being called
    });
    auto box = std::make_shared<Box>(Rect{0, 0, 200, 200});
    s->addChild(box);
    // With both local handles gone the stage's tree owns the sprite, so the removal inside the
    // listener gives up that ownership in the middle of delivery.
    s.reset();
    box.reset();
    pushFinger(TouchPhase::Down, 7, 50, 50);
    ticks(1);
    EXPECT_EQ(added, 1);
    EXPECT_EQ(removed, 1);
    // Expiry after the tick shows that nothing used for delivery still holds the sprite.
    EXPECT_TRUE(weak.expired());
}

TEST_F(DisplayTreeTest, FingersGetFreshIdsAndBubble)
{
    Scope scope;
    auto layer = Sprite::make();
    auto box = std::make_shared<Box>(Rect{0, 0, 300, 300});
    layer->addChild(box);
    stage().addChild(layer);
    std::vector<int> begins;
    std::vector<int> ends;
    int taps = 0;
    stage().addListener(EventType::TouchBegin, scope, [&](const Event& e) { begins.push_back(e.touchId); });
    stage().addListener(EventType::TouchEnd, scope, [&](const Event& e) { ends.push_back(e.touchId); });
    layer->addListener(EventType::TouchTap, scope, [&](const Event& e) {
        EXPECT_EQ(e.currentTarget, layer.get());
        ++taps;
    });
    pushFinger(TouchPhase::Down, 100, 10, 10);
    // This point is outside the 300 by 300 box, yet the stage still hears the touch; the layer
    // does not, so it adds no tap.
    pushFinger(TouchPhase::Down, 200, 500, 900);
    ticks(1);
    pushFinger(TouchPhase::Up, 100, 12, 12);
    pushFinger(TouchPhase::Up, 200, 500, 900);
    ticks(1);
    // The platform id 100 comes back after its release and must count as a new touch, 3 rather
    // than 1.
    pushFinger(TouchPhase::Down, 100, 10, 10);
    ticks(1);
    ASSERT_EQ(begins, (std::vector<int>{1, 2, 3}));
    EXPECT_EQ(ends, (std::vector<int>{1, 2}));
    EXPECT_EQ(taps, 1);
}

TEST_F(DisplayTreeTest, TouchesPassThroughAnObjectMarkedSoToTheButtonBelow)
{
    auto button = Sprite::make();
    button->addChild(std::make_shared<Box>(Rect{0, 0, 100, 100}));
    auto burst = Sprite::make();
    burst->mouseEnabled = false;
    burst->mouseChildren = false;
    burst->addChild(std::make_shared<Box>(Rect{0, 0, 100, 100}));
    stage().addChild(button);
    stage().addChild(burst);
    // Without the mark the object above takes the touch, as any drawn content does.
    EXPECT_NE(stage().hitTarget(50, 50), button.get());
    burst->touchThrough = true;
    EXPECT_EQ(stage().hitTarget(50, 50), button.get());
}

} // namespace vyra::test
