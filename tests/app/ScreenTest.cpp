// The screen layer, the scroll panel, the menu base and the loading screen, driven by
// fingers on a manual clock.
#include <gtest/gtest.h>

#include <any>
#include <string>
#include <vector>

#include "Menu/MenuLogo.hpp"
#include "Menu/MenuXXX.hpp"
#include "Menu/Screen.hpp"
#include "Tools/widgets/SlidePanel.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/mcToBitmapQueue.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "app/MenuFixture.hpp"

namespace vyra::test {

namespace {

/// A plain square picture of `side` units with its top-left corner at the origin.
std::shared_ptr<DisplayObject> square(double side)
{
    return std::make_shared<Bitmap>(std::make_shared<BitmapData>(int(side), int(side), false, 0xffff5a5f));
}

/// A square centred on its origin, wrapped so it can be scaled about its centre.
std::shared_ptr<Sprite> button(double side = 80)
{
    auto s = Sprite::make();
    auto b = square(side);
    // Moving the picture by half its side puts its centre on the origin of the sprite: 80 units
    // run from -40 to 40, and scaling leaves the centre in place.
    b->setPosition(-side / 2, -side / 2);
    s->addChild(b);
    return s;
}

} // namespace

// Provides a page on the host with its art already converted. Tests add elements, move a finger
// and let time pass, then read the scales and the log of calls.
class ScreenTest : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        images = std::make_shared<ImageCache>();
        auto queue = kit::mcToBitmapQueue::create();
        // Pairs the key under which the page looks up a picture with the library class it is made
        // from. All four conversions share one queue and are run together below.
        for (auto [key, cls] : {std::pair{"button_back", "MenuButton_Back"}, {"slidebg", "MSliderBG"},
                                {"slidebar", "MSliderBar"}, {"slidebutton", "MSliderButton"}})
            (*images)[key] = kit::mcToBitmapAS3::create(runtime->library().create(cls), {.callback = queue});
        bool done = false;
        queue->startConversion([&] { done = true; });
        while (!done) ticks(1);
        // The page is made after the queue has finished, so its elements find finished pictures in
        // the cache.
        screen = Screen::create(images);
        host->addChild(screen);
    }
    void TearDown() override
    {
        // The page goes first, because its elements draw from the images destroyed on the next
        // line.
        screen.reset();
        if (images) Global::destroyCache(*images);
        MenuFixture::TearDown();
    }

    std::shared_ptr<ImageCache> images;
    std::shared_ptr<Screen> screen;
    // Filled by the button callbacks, so a test can check which of them ran, in what order and how
    // often.
    std::vector<std::string> calls;
};

TEST_F(ScreenTest, ElementsArePlacedByFractionsAndPopIn)
{
    auto b = button();
    screen->addSprite(b, {0.25, 0.75});
    // The host is 640 by 960 units: 0.25 * 640 = 160 and 0.75 * 960 = 720.
    EXPECT_EQ(b->x(), 160);
    EXPECT_EQ(b->y(), 720);
    EXPECT_EQ(b->scaleX(), 0) << "shown at scale 0 from the moment it is added";
    seconds(0.1);
    EXPECT_GT(b->scaleX(), 0.5);
    EXPECT_LT(b->scaleX(), 1);
    seconds(0.15);
    // The comparison is exact, so the growth must end on 1 itself and not merely close to it.
    EXPECT_EQ(b->scaleX(), 1);
}

TEST_F(ScreenTest, PressFeedbackAndATapThatKeepsThePage)
{
    auto a = button(), b = button();
    // The argument travels as std::any and must be taken out with the type it was stored with. A
    // plain string literal would be stored as a const char* and make this cast throw.
    screen->addButtonSprite(a, {0.25, 0.5}, [&](const std::any& args) { calls.push_back(std::any_cast<std::string>(args)); },
                            std::string("a"));
    screen->addButtonSprite(b, {0.75, 0.5}, [&](const std::any& args) { calls.push_back(args.has_value() ? "b+" : "b"); });
    // The elements are still growing at first. Waiting until they have reached full size keeps the
    // pop-in out of the scales checked below.
    seconds(0.3);

    down({160, 480});
    seconds(0.25);
    // The pressed button grows by a fifth while the other one shrinks by a fifth, and both hold
    // that size as long as the finger is down.
    EXPECT_EQ(a->scaleX(), 1.2);
    EXPECT_EQ(b->scaleX(), 0.8);
    up({160, 480});
    EXPECT_TRUE(calls.empty()) << "the callback comes 0.1 s after the tap";
    seconds(0.05);
    EXPECT_TRUE(calls.empty());
    // 0.05 s after the tap nothing has been called; at 0.15 s the delay of 0.1 s is over.
    seconds(0.1);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    seconds(0.25);
    EXPECT_EQ(a->scaleX(), 1);
    EXPECT_EQ(b->scaleX(), 1);
    // Neither button was added as a clearing one, so the page is still on the host after the call
    // and a second tap can be answered.
    EXPECT_EQ(screen->parent(), host.get());

    tap({480, 480});
    seconds(0.2);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "b"})) << "a button without arguments gets none";
}

TEST_F(ScreenTest, AButtonShownSmallerKeepsItsOwnSizeThroughThePressFeedback)
{
    // A button drawn at 0.6 grows and shrinks from its own size and comes back to it.
    auto a = button(), small = button();
    // The scale is set before the button is added, and the page takes it as the button's full
    // size. As a neighbour it shrinks to 0.6 * 0.8 = 0.48, and when pressed it grows to 0.6 * 1.2
    // = 0.72.
    small->setScale(0.6);
    screen->addButtonSprite(a, {0.25, 0.5}, [&](const std::any&) { calls.push_back("a"); });
    screen->addButtonSprite(small, {0.75, 0.5}, [&](const std::any&) { calls.push_back("small"); });
    seconds(0.3);
    EXPECT_DOUBLE_EQ(small->scaleX(), 0.6);
    down({160, 480});
    seconds(0.25);
    EXPECT_DOUBLE_EQ(small->scaleX(), 0.6 * 0.8);
    up({160, 480});
    seconds(0.5);
    EXPECT_DOUBLE_EQ(small->scaleX(), 0.6);
    EXPECT_DOUBLE_EQ(a->scaleX(), 1);
    down({480, 480});
    seconds(0.25);
    EXPECT_DOUBLE_EQ(small->scaleX(), 0.6 * 1.2);
    up({480, 480});
    seconds(0.5);
    EXPECT_DOUBLE_EQ(small->scaleX(), 0.6);
    EXPECT_EQ(calls, (std::vector<std::string>{"a", "small"}));
}

TEST_F(ScreenTest, SlidingOffAButtonCallsNothing)
{
    auto a = button(), b = button();
    screen->addButtonSprite(a, {0.25, 0.5}, [&](const std::any&) { calls.push_back("a"); });
    screen->addButtonSprite(b, {0.75, 0.5}, [&](const std::any&) { calls.push_back("b"); });
    seconds(0.3);
    down({160, 480});
    // The finger leaves the button while it is down. This disarms the page at once, so lifting the
    // finger later calls nothing, and both buttons return to their size.
    move({320, 200});
    EXPECT_FALSE(screen->vButtonAble);
    up({320, 200});
    seconds(0.5);
    EXPECT_TRUE(calls.empty());
    EXPECT_EQ(a->scaleX(), 1);
    EXPECT_EQ(b->scaleX(), 1);
}

TEST_F(ScreenTest, ATapWithoutAPressDoesNothing)
{
    auto a = button();
    screen->addButtonSprite(a, {0.5, 0.5}, [&](const std::any&) { calls.push_back("a"); });
    seconds(0.3);
    // A press that began elsewhere and was lifted over the button arms nothing.
    Event tapEvent;
    tapEvent.type = EventType::TouchTap;
    // The event goes straight to the button with no touch before it, so nothing has armed the page
    // when it arrives.
    a->dispatch(tapEvent);
    seconds(0.3);
    EXPECT_TRUE(calls.empty());
}

TEST_F(ScreenTest, AButtonWithoutFeedbackStillAnswers)
{
    auto a = button(), b = button();
    // The last two arguments are whether a tap clears the page and whether a press gives feedback.
    // With both off, neither this button nor its neighbour changes size, yet the tap is still
    // answered.
    screen->addButtonSprite(a, {0.25, 0.5}, [&](const std::any&) { calls.push_back("a"); }, {}, false, false);
    screen->addButtonSprite(b, {0.75, 0.5}, [&](const std::any&) { calls.push_back("b"); });
    seconds(0.3);
    down({160, 480});
    seconds(0.25);
    EXPECT_TRUE(screen->vButtonAble);
    EXPECT_EQ(a->scaleX(), 1);
    EXPECT_EQ(b->scaleX(), 1);
    up({160, 480});
    seconds(0.2);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
}

TEST_F(ScreenTest, AClearingTapShrinksThePageBeforeTheCallback)
{
    auto a = button();
    // The callback runs 0.1 s after the tap. By then the button must be below half its size, so
    // the clearing starts with the tap and does not wait for the call.
    screen->addButtonSprite(a, {0.5, 0.5}, [&](const std::any&) {
        calls.push_back("a");
        EXPECT_LT(a->scaleX(), 0.5) << "the page is already shrinking";
    }, {}, true);
    // A picture that is no button stands on the page too, so the clearing has both kinds of
    // element to remove.
    screen->addGraf("button_back", {0.1, 0.1});
    seconds(0.3);
    tap({320, 480});
    // The page stops running with the tap itself, before the callback and before it has left the
    // host.
    EXPECT_FALSE(screen->vRunning);
    seconds(0.2);
    EXPECT_EQ(calls, std::vector<std::string>{"a"});
    EXPECT_EQ(screen->parent(), nullptr);
}

TEST_F(ScreenTest, ATapWaitingForItsCallDiesWithThePagesVisit)
{
    // The owner leaves the page (as the back key does) inside the 0.1 s delay of a tap: the
    // call never comes, for a page that is cleared, one whose visit is ended, and one dropped.
    for (int way = 0; way < 3; ++way) {
        SCOPED_TRACE(way);
        calls.clear();
        auto a = button();
        screen->addButtonSprite(a, {0.5, 0.5}, [&](const std::any&) { calls.push_back("a"); });
        seconds(0.3);
        tap({320, 480});
        // Halfway through the delay of 0.1 s, the call is still waiting when the page is left.
        seconds(0.05);
        if (way == 0) screen->clearAll();
        else if (way == 1) screen->endVisit();
        else {
            screen->removeFromParent();
            // The fixture gives up its pointer as well, so the waiting call must not depend on the
            // page being alive.
            screen.reset();
        }
        seconds(0.3);
        EXPECT_TRUE(calls.empty());
        // The pointer is empty after the third way. In the other two the page can still be tapped
        // and must stay silent.
        if (screen) {
            EXPECT_FALSE(screen->visiting());
            tap({320, 480}); // a later tap on what is left of it
            seconds(0.3);
            EXPECT_TRUE(calls.empty());
        }
        // Each round needs a fresh page, since a visit that has ended is not taken up again.
        screen = Screen::create(images);
        host->addChild(screen);
    }
}

TEST_F(ScreenTest, TheBackButtonSitsInTheRealCornerAndClears)
{
    Global::vScreenDelta = {40, 0};
    Global::vResolution = 2;
    auto back = screen->addBack([&](const std::any&) { calls.push_back("back"); });
    // The delta is divided by the resolution: 40 / 2 = 20 units to the left, so x is 80 - 20 = 60.
    // The delta has no vertical part, so y keeps its plain fraction of the height.
    EXPECT_EQ(back->x(), 0.125 * 640 - 20);
    EXPECT_DOUBLE_EQ(back->y(), 0.0833 * 960);
    seconds(0.3);
    // The tap is aimed at where the button really stands on the stage, so it follows the shifted
    // corner.
    Vec2 at = back->localToGlobal({0, 0});
    tap(at);
    seconds(0.2);
    EXPECT_EQ(calls, std::vector<std::string>{"back"});
    EXPECT_EQ(screen->parent(), nullptr);
}

TEST_F(ScreenTest, TheTitleIsCentredAtTheTopRightAndPushedIntoTheCorner)
{
    Global::vScreenDelta = {0, 60};
    Global::vResolution = 2;
    auto title = square(200);
    screen->addTitle(title);
    seconds(0.3);
    // The title's own x counts within its parent: -100 puts the middle of the 200 units on the
    // parent's origin. The bounds below are measured on the page.
    EXPECT_EQ(title->x(), -100);
    Rect r = title->getBounds(screen.get());
    EXPECT_NEAR(r.x + r.w / 2, (1 - 0.0833) * 640, 1e-9);
    // The upper edge lies at 0.0833 * 960, about 80, less 60 / 2 = 30 units for the delta.
    EXPECT_NEAR(r.y, 0.0833 * 960 - 30, 1e-9);
}

TEST_F(ScreenTest, SliderValuesStayInRangeAndReleaseReportsTheLast)
{
    std::vector<std::pair<double, bool>> seen;
    auto s = screen->addSlider({0.5, 0.5}, [&](double v, bool released) { seen.push_back({v, released}); }, 0.25);
    ASSERT_GT(s->vWidth, 100);
    // The bar is measured from the middle of the slider, so a value v stands at (v - 0.5) *
    // vWidth; the starting value 0.25 gives -0.25 * vWidth.
    EXPECT_NEAR(s->vBar->x(), s->vWidth * -0.25, 1e-9);
    EXPECT_EQ(s->scaleX(), 1) << "a slider does not pop in";

    down({320, 480});
    ASSERT_EQ(seen.size(), 1u) << "a press reports at once";
    EXPECT_NEAR(seen[0].first, 0.5, 0.01);
    EXPECT_FALSE(seen[0].second);
    // Past either end the value stops at exactly 1 or 0, however far the finger goes.
    move({320 + s->vWidth * 2, 480});
    EXPECT_EQ(seen.back().first, 1);
    move({0, 480});
    EXPECT_EQ(seen.back().first, 0);
    // A quarter of the width right of the middle is 0.5 + 0.25 = 0.75.
    move({320 + s->vWidth / 4, 480});
    EXPECT_NEAR(seen.back().first, 0.75, 0.01);
    // The finger is lifted far below the slider and the release is still reported, so once pressed
    // the slider follows the finger beyond its own area.
    up({320 + s->vWidth / 4, 700});
    EXPECT_NEAR(seen.back().first, 0.75, 0.01);
    EXPECT_TRUE(seen.back().second);
    size_t n = seen.size();
    move({0, 480});
    EXPECT_EQ(seen.size(), n) << "the release stops the following";
}

TEST_F(ScreenTest, LabelsTakeTheTextInBoldAndShrinkToAWidth)
{
    const std::string text = "A rather long label for one line";
    auto plain = screen->addLabel(text, {0.5, 0.3});
    // The last argument is the greatest width in units. The label keeps its whole text and gets a
    // smaller font until it fits.
    auto narrow = screen->addLabel(text, {0.5, 0.6}, 1, 1, false, 200);
    ASSERT_TRUE(plain && narrow);
    auto field = std::dynamic_pointer_cast<TextField>(plain->child("txtLabel"));
    auto small = std::dynamic_pointer_cast<TextField>(narrow->child("txtLabel"));
    ASSERT_TRUE(field && small);
    EXPECT_EQ(field->htmlText(), "<b>" + text + "</b>");
    EXPECT_LE(small->textWidth(), 200);
    EXPECT_LT(small->format().size, field->format().size);
    EXPECT_GT(small->y(), field->y()) << "it moves down half a unit a point";
}

TEST_F(ScreenTest, ClearAllShrinksEveryElementAndLeaves)
{
    auto a = button(), b = button();
    screen->addSprite(a, {0.2, 0.2});
    screen->addButtonSprite(b, {0.5, 0.5}, [&](const std::any&) {});
    seconds(0.3);
    screen->clearAll();
    // After 0.05 s the elements are still there, part of the way down; by 0.15 s they have been
    // removed and the page has left the host.
    seconds(0.05);
    EXPECT_LT(a->scaleX(), 1);
    seconds(0.1);
    EXPECT_EQ(screen->numChildren(), 0u);
    EXPECT_EQ(screen->parent(), nullptr);
}

// The scroll panel ---------------------------------------------------------------------------

class SlidePanelTest : public MenuFixture {
protected:
    /// A panel with a window of 200 x 100 centred at (320, 480) on content of the given size.
    std::shared_ptr<SlidePanel> panelOn(double w, double h)
    {
        auto content = std::make_shared<Bitmap>(std::make_shared<BitmapData>(int(w), int(h), false, 0xff22b8cf));
        // The fractions are deliberate input: the panel stores 10 and 20, so 10.7 is cut down and
        // not rounded to 11.
        content->setPosition(10.7, 20.2);
        auto p = std::make_shared<SlidePanel>(content, Vec2{200, 100});
        p->setPosition(320, 480);
        host->addChild(p);
        return p;
    }
};

TEST_F(SlidePanelTest, TheContentIsMeasuredOnceAndStartsAtTheTopLeft)
{
    auto p = panelOn(600, 300);
    EXPECT_EQ(p->vContentX0, 10);
    EXPECT_EQ(p->vContentY0, 20);
    EXPECT_EQ(p->vContentWidth, 600);
    EXPECT_EQ(p->vContentHeight, 300);
    // At the start the content stands at minus its measured origin, which brings its top-left
    // corner to that of the window. The positions in the tests below all build on this -10 and
    // -20.
    EXPECT_EQ(p->vContent->x(), -10);
    EXPECT_EQ(p->vContent->y(), -20);
    ASSERT_EQ(p->vBorder->numChildren(), 4u);
}

TEST_F(SlidePanelTest, DraggingScrollsWithinTheEdges)
{
    auto p = panelOn(400, 200);
    down({320, 480});
    move({300, 470});
    // The content moves with the finger: -10 - 20 = -30 across and -20 - 10 = -30 down.
    EXPECT_EQ(p->vContent->x(), -30);
    EXPECT_EQ(p->vContent->y(), -30);
    EXPECT_TRUE(p->isSlideDone) << "20 across and 10 down is more than 20";
    move({0, 0});
    // The content is 200 units wider and 100 higher than the window, so it can go no further than
    // -210 and -120.
    EXPECT_EQ(p->vContent->x(), -(400 - 200) - 10) << "the right edges meet";
    EXPECT_EQ(p->vContent->y(), -(200 - 100) - 20);
    move({639, 959});
    EXPECT_EQ(p->vContent->x(), -10) << "the left edges meet";
    EXPECT_EQ(p->vContent->y(), -20);
    up({639, 959});
    EXPECT_TRUE(p->isSlideDone) << "kept until the next press";
}

TEST_F(SlidePanelTest, TwentyUnitsIsNotYetADrag)
{
    auto p = panelOn(600, 300);
    down({320, 480});
    // The distance is the sum of both directions: 12 + 8 = 20 does not count yet, while 13 + 8 =
    // 21 does.
    move({332, 488});
    EXPECT_FALSE(p->isSlideDone);
    move({333, 488});
    EXPECT_TRUE(p->isSlideDone);
    up({333, 488});
    down({320, 480});
    EXPECT_FALSE(p->isSlideDone) << "a new press starts a new count";
}

TEST_F(SlidePanelTest, APressOutsideTheWindowIsIgnored)
{
    auto p = panelOn(600, 300);
    // Set by hand, because an accepted press would clear it. That it is still true at the end
    // shows that the press was ignored, not just that nothing moved.
    p->isSlideDone = true;
    down({100, 100});
    move({10, 10});
    EXPECT_EQ(p->vContent->x(), -10);
    EXPECT_TRUE(p->isSlideDone);
}

TEST_F(SlidePanelTest, SmallContentStaysCentredYetCountsTheDrag)
{
    auto p = panelOn(100, 40);
    // Content smaller than the window is centred: 50 - 10 = 40 across and 30 - 20 = 10 down.
    EXPECT_EQ(p->vContent->x(), (200 - 100) / 2.0 - 10);
    EXPECT_EQ(p->vContent->y(), (100 - 40) / 2.0 - 20);
    down({320, 480});
    // The finger travels 20 + 20 = 40 units. The content stays put, but the drag is counted all
    // the same.
    move({360, 500});
    EXPECT_EQ(p->vContent->x(), 40);
    EXPECT_EQ(p->vContent->y(), 10);
    EXPECT_TRUE(p->isSlideDone);
    // There is no overflow to take a fraction of, so the call changes nothing.
    p->setPos(1, 1);
    EXPECT_EQ(p->vContent->x(), 40);
}

TEST_F(SlidePanelTest, SetPosTakesFractionsOfTheOverflow)
{
    auto p = panelOn(600, 300);
    p->setPos(0.5, 0);
    // The overflow is 600 - 200 = 400 across and 300 - 100 = 200 down; half of the first is 200.
    EXPECT_EQ(p->vContent->x(), -10 - 200);
    EXPECT_EQ(p->vContent->y(), -20);
    p->setPos(1, 1);
    EXPECT_EQ(p->vContent->x(), -10 - 400);
    EXPECT_EQ(p->vContent->y(), -20 - 200);
}

TEST_F(SlidePanelTest, LeavingTheStageEndsTheDragForGood)
{
    auto p = panelOn(600, 300);
    down({320, 480});
    // The panel leaves with the finger still down. Afterwards neither the old drag nor a new press
    // scrolls it, so a panel that has left the stage cannot be used again.
    p->removeFromParent();
    host->addChild(p);
    move({300, 470});
    up({300, 470});
    down({320, 480});
    move({300, 470});
    EXPECT_EQ(p->vContent->x(), -10);
}

// The menu base and the loading screen -------------------------------------------------------

namespace {
// Records how often the base calls init and what state the images are in when the base reports
// that the menu has left the stage.
class ProbeMenu : public MenuXXX {
public:
    int inits = 0;
    bool freedFirst = false;
    bool removed = false;
    std::shared_ptr<kit::mcToBitmapAS3> conversion;
    // When false, init makes no image cache, which covers leaving the stage with nothing to free.
    bool fill = true;
    std::string screenName() const override { return "ProbeMenu"; }

protected:
    void init() override
    {
        ++inits;
        if (!fill) return;
        vImages = std::make_shared<ImageCache>();
        // The conversion is also kept outside the cache, so its state can still be read after the
        // base has dropped the cache.
        conversion = kit::mcToBitmapAS3::create(Runtime::get().library().create("MenuButton_Ok"), {});
        (*vImages)["ok"] = conversion;
    }
    void onStageRemoved() override
    {
        removed = true;
        // True when the base had already destroyed the art and dropped the cache before calling
        // this hook; a menu must not reach for its images here.
        freedFirst = !vImages && conversion && conversion->destroyed();
    }
};
} // namespace

TEST_F(MenuFixture, AMenuBuildsOnceOnTheStageAndFreesItsArtWhenItLeaves)
{
    for (bool fill : {true, false}) {
        auto m = std::make_shared<ProbeMenu>();
        m->fill = fill;
        // Constructing the menu builds nothing; init waits until the menu is on the stage.
        EXPECT_EQ(m->inits, 0);
        host->addChild(m);
        EXPECT_EQ(m->inits, 1);
        host->removeChild(m.get());
        EXPECT_TRUE(m->removed);
        // Without art there is no conversion, so the flag stays false and equals fill in both
        // rounds.
        EXPECT_EQ(m->freedFirst, fill);
        EXPECT_EQ(m->vImages, nullptr);
        host->addChild(m);
        // Coming back to the stage does not build the menu again, so a new visit needs a new
        // object.
        EXPECT_EQ(m->inits, 1);
    }
}

class MenuLogoTest : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        // The hook is static and takes the place of really opening a URL. It holds a pointer to
        // this fixture, so TearDown must clear it before the fixture is gone.
        MenuLogo::vOpenUrl = [this](const std::string& url) { opened.push_back(url); };
    }
    void TearDown() override
    {
        MenuLogo::vOpenUrl = nullptr;
        MenuFixture::TearDown();
    }
    std::string shown(const MenuLogo& logo)
    {
        // A label without a text field of this name reads as empty text, which fails the
        // comparison instead of crashing the test.
        auto f = std::dynamic_pointer_cast<TextField>(logo.vLabel->child("txtLabel"));
        return f ? f->text() : "";
    }
    std::vector<std::string> opened;
};

TEST_F(MenuLogoTest, ShowsEachStepAndStaysOnTop)
{
    auto logo = MenuLogo::create();
    host->addChild(logo);
    EXPECT_EQ(shown(*logo), "1") << "step 1 before the first call";
    // This sprite covers the logo. The next setStep has to lift the logo above it, to the last
    // child index of the host.
    host->addChild(Sprite::make());
    logo->setStep(14);
    EXPECT_EQ(shown(*logo), "14");
    EXPECT_EQ(host->childIndex(logo.get()), int(host->numChildren()) - 1);
    logo->setStep(3);
    EXPECT_EQ(shown(*logo), "3") << "steps come in any order";
}

TEST_F(MenuLogoTest, TheMailButtonComesOnlyAfterThirtySecondsAndOnce)
{
    auto logo = MenuLogo::create();
    host->addChild(logo);
    logo->setStep(14);
    // 29.9 s and then 0.2 s more put the two checks on either side of the 30 s limit.
    seconds(29.9);
    EXPECT_EQ(logo->vMailButton, nullptr);
    // Counted before the button comes, so exactly one new child can be told from a second one
    // added during the 40 s that follow.
    size_t kids = logo->numChildren();
    seconds(0.2);
    ASSERT_NE(logo->vMailButton, nullptr);
    EXPECT_EQ(logo->vMailButton->x(), 320);
    EXPECT_EQ(logo->vMailButton->y(), 0.2 * 960);
    EXPECT_EQ(logo->numChildren(), kids + 1);
    seconds(40);
    EXPECT_EQ(logo->numChildren(), kids + 1);

    tap({320, 0.2 * 960});
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened[0], "mailto:" + MenuLogo::vSupportAddress);
    EXPECT_NE(MenuLogo::vSupportAddress.find('@'), std::string::npos);
}

TEST_F(MenuLogoTest, AStartUpThatEndsInTimeShowsNoButton)
{
    auto logo = MenuLogo::create();
    host->addChild(logo);
    seconds(10);
    // Leaving the stage after 10 s must end the wait, since the 30 s that follow would otherwise
    // carry it past the limit.
    host->removeChild(logo.get());
    seconds(30);
    EXPECT_EQ(logo->vMailButton, nullptr);
}

} // namespace vyra::test
