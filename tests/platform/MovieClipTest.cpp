// The live clip: frames, labels, keyframes, instances that come and go with their show
// ranges, nested timelines, frame scripts, motions, masks and text, as authored in SVG.
#include <gtest/gtest.h>

#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/TextField.hpp"
#include "support/RuntimeFixture.hpp"

namespace vyra::test {

namespace {

class MovieClipTest : public ::testing::Test {
protected:
    void SetUp() override { lib.addFile(std::string(VYRA_TEST_DATA) + "/art/timeline.svg"); }
    std::shared_ptr<MovieClip> make(const std::string& cls)
    {
        auto c = lib.create(cls);
        EXPECT_TRUE(c) << cls;
        return c;
    }
    static void advance(MovieClip& c, int n)
    {
        for (int i = 0; i < n; ++i) c.advanceTimeline();
    }
    Library lib;
};

} // namespace

TEST_F(MovieClipTest, FramesLabelsAndGotos)
{
    auto sheep = make("Sheep");
    // Frame 1's action stops it; the class's variables are on the instance.
    EXPECT_EQ(sheep->currentFrame(), 1);
    EXPECT_FALSE(sheep->isPlaying());
    EXPECT_TRUE(asBool(sheep->var("vTransparent")));
    EXPECT_EQ(sheep->totalFrames(), 40);
    advance(*sheep, 3);
    EXPECT_EQ(sheep->currentFrame(), 1);

    sheep->gotoAndPlay("anim");
    EXPECT_EQ(sheep->currentFrame(), 2);
    EXPECT_EQ(sheep->currentFrameLabel(), "anim");
    advance(*sheep, 3);
    EXPECT_EQ(sheep->currentFrame(), 5);
    EXPECT_EQ(sheep->currentLabel(), "anim");
    EXPECT_EQ(sheep->currentFrameLabel(), "");

    sheep->gotoAndStop("no_such_label"); // ignored
    EXPECT_EQ(sheep->currentFrame(), 5);
    EXPECT_TRUE(sheep->isPlaying());
    // Clamped to the last frame, whose action sends the clip back to "wait", which stops.
    sheep->gotoAndStop(99);
    EXPECT_EQ(sheep->currentFrame(), 1);
    EXPECT_FALSE(sheep->isPlaying());
    auto blink = make("Blink");
    blink->gotoAndStop(99);
    EXPECT_EQ(blink->currentFrame(), 4);
    blink->gotoAndPlay(-3);
    EXPECT_EQ(blink->currentFrame(), 1);
    sheep->gotoAndStop("12");
    EXPECT_EQ(sheep->currentFrame(), 12);
    sheep->prevFrame();
    EXPECT_EQ(sheep->currentFrame(), 11);
    EXPECT_EQ(sheep->frameOfLabel("anim_end"), 40);
    EXPECT_EQ(sheep->frameOfLabel("nope"), 0);
}

TEST_F(MovieClipTest, ScriptsStopGoAndSetVariables)
{
    auto sheep = make("Sheep");
    sheep->gotoAndPlay(4);
    advance(*sheep, 1);
    // Frame 5: a variable on the clip, and the eye sent to its "shut" label.
    EXPECT_EQ(asNumber(sheep->var("vResolution")), 2);
    EXPECT_EQ(sheep->childClip("mcEye")->currentFrame(), 3);
    // Frame 40 goes back to "wait", whose own action then stops the clip there.
    sheep->gotoAndPlay(39);
    advance(*sheep, 1);
    EXPECT_EQ(sheep->currentFrame(), 1);
    EXPECT_FALSE(sheep->isPlaying());
}

TEST_F(MovieClipTest, KeyframesEaseBetweenValues)
{
    auto sheep = make("Sheep");
    auto head = sheep->child("mcHead");
    ASSERT_TRUE(head);
    EXPECT_DOUBLE_EQ(head->x(), 30);
    EXPECT_DOUBLE_EQ(head->y(), 0);
    // Frame 6 lies 5/11 of the way to frame 12, whose ease (out) shapes the move.
    sheep->gotoAndStop(6);
    double t = applyEase(Ease::QuadOut, 5.0 / 11.0);
    EXPECT_NEAR(head->y(), 14 * t, 1e-9);
    EXPECT_NEAR(head->rotation(), 25 * t, 1e-9);
    EXPECT_DOUBLE_EQ(head->x(), 30);
    sheep->gotoAndStop(26); // halfway from 12 to 40, linear
    EXPECT_NEAR(head->y(), 7, 1e-9);
    EXPECT_NEAR(head->rotation(), 12.5, 1e-9);

    // Moved by code, the child is left where code put it.
    head->setX(-5);
    sheep->gotoAndStop(30);
    EXPECT_DOUBLE_EQ(head->x(), -5);
    EXPECT_NEAR(head->rotation(), 12.5, 1e-9);
}

TEST_F(MovieClipTest, ShowRangesMakeAndDropInstances)
{
    auto sheep = make("Sheep");
    EXPECT_FALSE(sheep->child("star"));
    sheep->gotoAndPlay(11);
    advance(*sheep, 1);
    auto first = sheep->child("star");
    ASSERT_TRUE(first);
    advance(*sheep, 8); // frame 20: still the same instance
    EXPECT_EQ(sheep->currentFrame(), 20);
    EXPECT_EQ(sheep->child("star"), first);
    advance(*sheep, 1);
    EXPECT_FALSE(sheep->child("star"));
    EXPECT_FALSE(first->parent());
    sheep->gotoAndStop(30);
    auto second = sheep->child("star");
    ASSERT_TRUE(second);
    EXPECT_NE(second, first);
    // Stacking follows the tracks: the star sits above the head and below the text.
    EXPECT_EQ(sheep->childIndex(second.get()), sheep->childIndex(sheep->child("mcHead").get()) + 1);
    EXPECT_EQ(sheep->childIndex(sheep->child("txtLabel").get()), int(sheep->numChildren()) - 1);
    // A jump from one span into another makes a new instance too.
    sheep->gotoAndStop(15);
    auto third = sheep->child("star");
    sheep->gotoAndStop(31);
    EXPECT_NE(sheep->child("star"), third);
}

TEST_F(MovieClipTest, NestedTimelinesRunOnTheirOwn)
{
    auto body = make("Body");
    auto head = body->childClip("mcHead");
    auto face = body->childClip("mcHead.mcFace");
    auto tail = body->childClip("mcTail");
    ASSERT_TRUE(head && face && tail);
    EXPECT_EQ(face->className(), "Face");
    EXPECT_EQ(tail->className(), "Body/mcTail");
    EXPECT_EQ(tail->totalFrames(), 6);
    EXPECT_FALSE(face->isPlaying()); // its own first frame stops it

    advance(*body, 1); // body 2: the group holding mcLate appears
    auto late = body->child("mcLate");
    EXPECT_FALSE(late); // it is not a direct child ...
    ASSERT_EQ(body->numChildren(), 3u);
    auto group = std::static_pointer_cast<MovieClip>(body->childAt(2));
    auto lateClip = group->childClip("mcLate");
    ASSERT_TRUE(lateClip); // ... but inside an anonymous group, stopped at its start label
    EXPECT_EQ(lateClip->currentFrame(), 3);
    EXPECT_FALSE(lateClip->isPlaying());

    advance(*body, 1); // body 3, head 3: the head sends its face to "lose"
    EXPECT_EQ(head->currentFrame(), 3);
    EXPECT_EQ(face->currentFrame(), 3);
    EXPECT_EQ(group->currentFrame(), 1);  // fresh when placed: it has one frame anyway
    EXPECT_EQ(lateClip->currentFrame(), 3); // stopped
    advance(*body, 1);
    EXPECT_FALSE(group->parent()); // gone after frame 3
    advance(*body, 1);              // body 5: the head stops itself
    EXPECT_FALSE(head->isPlaying());
    EXPECT_EQ(tail->currentFrame(), 5);
    advance(*body, 1); // body 6: the body reaches two levels down
    EXPECT_EQ(head->currentFrame(), 5);
    EXPECT_EQ(face->currentFrame(), 2);
    EXPECT_EQ(tail->currentFrame(), 6);
    // The tail's circle moves on the tail's own timeline, inside the tail's base transform.
    EXPECT_DOUBLE_EQ(tail->x(), -40);
    EXPECT_DOUBLE_EQ(tail->scaleX(), 2);
    EXPECT_DOUBLE_EQ(tail->childAt(0)->x(), 12);
    advance(*body, 1); // body 7
    EXPECT_EQ(asText(head->var("vMood")), "happy");
    EXPECT_EQ(tail->currentFrame(), 1); // looped
    advance(*body, 2);
    EXPECT_EQ(body->currentFrame(), 1);
    EXPECT_EQ(head, body->childClip("mcHead")); // shown on every frame: the same instance
}

TEST_F(MovieClipTest, MotionOverTwoLabelRanges)
{
    auto puppet = make("Puppet");
    auto body = puppet->child("mcBody");
    auto arm = puppet->child("mcArm");
    ASSERT_TRUE(body && arm);
    struct Case {
        int frame;
        double y;
    };
    const double out = applyEase(Ease::QuadOut, 0.5);
    const Case cases[] = {
        {1, 100},
        {9, 100},
        {11, 100 - 20 * out},
        {12, 80},
        {14, 100},
        {17, 100},
        {20, 100},
        {22, 100 - 20 * applyEase(Ease::QuadOut, 2.0 / 5.0)},
        {25, 80},
        {30, 100},
    };
    for (auto& c : cases) {
        puppet->gotoAndStop(c.frame);
        EXPECT_NEAR(body->y(), c.y, 1e-9) << "frame " << c.frame;
    }
    puppet->gotoAndStop(4); // the wave over "idle" turns the arm
    EXPECT_NEAR(arm->rotation(), 30, 1e-9);
}

TEST_F(MovieClipTest, MasksAndTextFields)
{
    auto win = make("Window");
    auto view = win->child("mcView");
    ASSERT_TRUE(view && view->mask());
    EXPECT_TRUE(view->mask()->isMask());
    EXPECT_EQ(view->mask()->parent(), win.get());
    auto peek = win->child("mcPeek");
    ASSERT_TRUE(peek->mask());
    EXPECT_NEAR(peek->mask()->getBounds(win.get()).w, 10, 0.5);
    EXPECT_FALSE(win->child("mcDef"));
    win->gotoAndStop(2);
    auto def = win->child("mcDef");
    ASSERT_TRUE(def && def->mask());
    EXPECT_NEAR(def->mask()->getBounds(win.get()).w, 40, 0.5);

    auto sheep = make("Sheep");
    auto txt = std::dynamic_pointer_cast<TextField>(sheep->child("txtLabel"));
    ASSERT_TRUE(txt);
    EXPECT_EQ(txt->text(), "Baa");
    EXPECT_EQ(txt->format().font, "title");
    EXPECT_DOUBLE_EQ(txt->x(), -90);
    EXPECT_DOUBLE_EQ(txt->boxWidth(), 180);
    EXPECT_DOUBLE_EQ(txt->boxHeight(), 40);

    auto glowing = make("Glowing");
    auto a = glowing->child("mcA");
    EXPECT_EQ(a->blendMode, BlendMode::Add);
    EXPECT_EQ(a->filters.size(), 2u);
    EXPECT_DOUBLE_EQ(a->alpha(), 0.5);
    auto lines = std::dynamic_pointer_cast<TextField>(glowing->child("txtLines"));
    ASSERT_TRUE(lines);
    EXPECT_EQ(lines->text(), "Привет\nこんにちは");
    EXPECT_TRUE(lines->wordWrap);
}

TEST_F(MovieClipTest, RegisteredScriptsRunAfterAuthoredOnes)
{
    std::vector<std::string> seen;
    lib.registerScript("Sheep", 5, [&](MovieClip& c) {
        // The authored action of frame 5 has run already.
        seen.push_back("early " + asText(c.var("vResolution")));
    });
    auto sheep = make("Sheep");
    lib.registerScript("Sheep", 6, [&](MovieClip& c) {
        seen.push_back("late " + std::to_string(c.currentFrame()));
        c.stop();
    });
    sheep->gotoAndPlay(5);
    advance(*sheep, 3);
    EXPECT_EQ(seen, (std::vector<std::string>{"early 2", "late 6"}));
    EXPECT_EQ(sheep->currentFrame(), 6);
}

class MovieClipStageTest : public RuntimeFixture {};

TEST_F(MovieClipStageTest, StageTicksAdvanceClipsInsidePlainContainers)
{
    Library lib;
    lib.addFile(std::string(VYRA_TEST_DATA) + "/art/timeline.svg");
    auto layer = Sprite::make();
    stage().addChild(layer);
    auto sheep = lib.create("Sheep");
    layer->addChild(sheep);
    sheep->play();
    ticks(3);
    EXPECT_EQ(sheep->currentFrame(), 4);
    // A clip made directly enters its first frame when it arrives on the stage.
    auto blink = std::make_shared<MovieClip>(lib.find("Blink"));
    EXPECT_EQ(blink->numChildren(), 0u);
    layer->addChild(blink);
    EXPECT_EQ(blink->numChildren(), 1u);
    ticks(1);
    EXPECT_EQ(blink->currentFrame(), 2);
}

} // namespace vyra::test
