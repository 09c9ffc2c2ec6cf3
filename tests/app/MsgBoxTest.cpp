// The message box: each kind answers once and only once it has gone, presses are taken only
// while it waits, a question answers only on its buttons, and a box whose page goes away
// before it shows stays silent.
#include <gtest/gtest.h>

#include <vector>

#include "Tools/widgets/MsgBox.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "app/MenuFixture.hpp"

namespace vyra::test {

namespace {
// The middle of the 640 x 960 design area, where the box stands. MsgBox gives its button positions
// as offsets from there, and onBox turns them into stage points.
const Vec2 kCentre{320, 480};
Vec2 onBox(Vec2 offset) { return kCentre + offset; }
} // namespace

// Opens boxes on the host page, presses them at stage points and collects what they answer. Time
// moves only when a test runs it, so each one chooses whether a press falls before the box shows,
// during its pop-in, while it waits or while it closes. Answers arrive only after the closing time
// has been run as well.
class MsgBoxTest : public MenuFixture {
protected:
    std::shared_ptr<MsgBox> open(MsgBox::Kind kind, int frame = 1)
    {
        return MsgBox::show(*host, {.kind = kind,
                                    .text = "Shall we play?",
                                    .title = "Sure?",
                                    .game = game,
                                    .frame = frame,
                                    .onClose = [this](bool yes) { answers.push_back(yes); }});
    }
    /// Until the art is in and the pop-in has ended.
    void waitShown() { seconds(0.5); }

    // Null unless a test sets it, so the tests that go through several kinds also open a game
    // notice without a game.
    std::shared_ptr<MyGame> game;
    // One entry per callback, so its size tells how often a box has answered. Loops over several
    // boxes clear it first.
    std::vector<bool> answers;
};

TEST_F(MsgBoxTest, EveryKindAnswersOnceAfterItHasLeft)
{
    struct Case {
        MsgBox::Kind kind;
        Vec2 press;
        bool answer;
    };
    // A message closes wherever it is pressed, even on the veil; a question needs a press on one
    // of its buttons.
    const Case cases[] = {
        {MsgBox::Kind::Ok, kCentre, true},
        {MsgBox::Kind::Ok, {20, 30}, true}, // on the veil, far from the box
        {MsgBox::Kind::Game, onBox({0, 100}), true},
        {MsgBox::Kind::YesNo, onBox(MsgBox::yesButtonPos(1)), true},
        {MsgBox::Kind::YesNo, onBox(MsgBox::noButtonPos(1)), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(int(c.kind));
        answers.clear();
        // Holding the pointer keeps the box alive after it has left the page, so that its parent
        // and pictures can still be checked.
        auto box = open(c.kind);
        EXPECT_EQ(box->parent(), host.get());
        EXPECT_FALSE(box->shown()); // the veil alone until the art is converted
        waitShown();
        ASSERT_TRUE(box->shown());
        EXPECT_FALSE(box->vDone);

        tap(c.press);
        tap(c.press); // a second press while closing does nothing
        EXPECT_TRUE(answers.empty()) << "the callback waits until the box has gone";
        EXPECT_EQ(box->parent(), host.get());
        // Long enough for the closing to end; only then is the box off the page and the answer
        // delivered.
        seconds(0.4);
        EXPECT_EQ(box->parent(), nullptr);
        ASSERT_EQ(answers.size(), 1u);
        EXPECT_EQ(answers[0], c.answer);
        EXPECT_TRUE(box->vImages.empty()) << "its pictures are freed";

        // A third press, with the box gone, must not bring a second answer.
        tap(c.press);
        seconds(0.4);
        EXPECT_EQ(answers.size(), 1u);
    }
}

TEST_F(MsgBoxTest, AMessageAndANoticeShowTheirOkButtonOnTheBoxsLowerEdge)
{
    for (MsgBox::Kind kind : {MsgBox::Kind::Ok, MsgBox::Kind::Game}) {
        SCOPED_TRACE(int(kind));
        answers.clear();
        auto box = open(kind);
        waitShown();
        ASSERT_TRUE(box->vOk);
        EXPECT_EQ(box->vOk->parent(), box->vGraf.get());
        EXPECT_FALSE(box->vYes || box->vNo);
        const Rect ok = box->vOk->getBounds(&stage());
        // The first child is the box's picture alone. The bounds of vGraf would take in the button
        // too, and the comparison would mean nothing.
        const Rect art = box->vGraf->childAt(0)->getBounds(&stage());
        EXPECT_GT(ok.w, 40);
        EXPECT_NEAR(ok.x + ok.w / 2, 320, 1) << "centred";
        EXPECT_LT(ok.top(), art.bottom()) << "it stands on the box's edge";
        // The button must straddle or nearly reach the edge: with the picture ending at 600, its
        // top lies above 600 and its bottom below 580.
        EXPECT_GT(ok.bottom(), art.bottom() - 20);
        // Pressed in the middle of the box, not on the button: the button only shows that a press
        // closes it.
        tap(onBox({0, 0}));
        seconds(0.4);
        EXPECT_EQ(answers.size(), 1u);
    }
    auto question = open(MsgBox::Kind::YesNo);
    waitShown();
    EXPECT_FALSE(question->vOk);
}

TEST_F(MsgBoxTest, PressesDuringThePopInAreIgnored)
{
    auto box = open(MsgBox::Kind::Ok);
    while (!box->shown()) ticks(1);
    // The loop above stops at the first tick that shows the box, so this press falls at the start
    // of the pop-in.
    tap(kCentre);
    // Longer than the rest of the pop-in and a closing together, so a press wrongly taken would
    // have answered by now.
    seconds(1);
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(box->parent(), host.get());
    tap(kCentre);
    seconds(0.4);
    EXPECT_EQ(answers.size(), 1u);
}

TEST_F(MsgBoxTest, AQuestionAnswersOnlyOnItsButtonsAndTheTallStyleHasThemLower)
{
    // Style 2 has both buttons 50 units lower than style 1.
    EXPECT_EQ(MsgBox::yesButtonPos(2).y - MsgBox::yesButtonPos(1).y, 50);
    EXPECT_EQ(MsgBox::noButtonPos(2).y - MsgBox::noButtonPos(1).y, 50);

    auto box = open(MsgBox::Kind::YesNo, 2);
    waitShown();
    // The centre, above it, the veil, and a point 30 above style 1's yes button. That last one is
    // 80 above the button of the style 2 box shown here, so it must miss.
    for (Vec2 p : {kCentre, onBox({0, -150}), Vec2{20, 30}, onBox(MsgBox::yesButtonPos(1) + Vec2{0, -30})}) {
        tap(p);
        // Each press gets time for a full closing, so a wrong answer would have arrived before the
        // check.
        seconds(0.4);
    }
    EXPECT_TRUE(answers.empty());
    EXPECT_EQ(box->parent(), host.get());

    tap(onBox(MsgBox::noButtonPos(2)));
    seconds(0.4);
    ASSERT_EQ(answers.size(), 1u);
    EXPECT_FALSE(answers[0]);
}

TEST_F(MsgBoxTest, NothingBeneathTheBoxCanBePressed)
{
    auto under = Sprite::make();
    host->addChild(under);
    int pressed = 0;
    Scope scope;
    under->addListener(EventType::MouseDown, scope, [&](const Event&) { ++pressed; });
    // The page beneath covers the whole screen.
    auto cover = std::make_shared<Bitmap>(std::make_shared<BitmapData>(640, 960, false, 0xffffffff));
    // Gives the page something to hit at the pressed point. Without it the count would stay 0 even
    // if the box let presses through.
    under->addChild(cover);
    auto box = open(MsgBox::Kind::YesNo);
    // Pressed once while only the veil is there and once with the box shown, both times outside
    // the box itself.
    tap({20, 30});
    waitShown();
    tap({20, 30});
    EXPECT_EQ(pressed, 0);
}

TEST_F(MsgBoxTest, ACallbackThatOpensTheNextBoxShowsItAlone)
{
    std::shared_ptr<MsgBox> second;
    MsgBox::show(*host, {.text = "one", .onClose = [&](bool) {
                             // The closing box has left the page before its callback runs, so a
                             // box opened from there is the only child.
                             EXPECT_EQ(host->numChildren(), 0u);
                             second = MsgBox::show(*host, {.text = "two"});
                         }});
    waitShown();
    tap(kCentre);
    seconds(0.4);
    ASSERT_TRUE(second);
    EXPECT_EQ(host->numChildren(), 1u);
    EXPECT_EQ(host->childAt(0), second);
}

TEST_F(MsgBoxTest, AGameNoticeShowsAndClosesWithItsGame)
{
    Global::vGames = std::make_shared<VYRA_Games>();
    game = std::make_shared<MyGame>();
    game->vId = 109;
    game->vTitle = "Puck Rush";
    // The icon is looked up by the game's id as text, so this key has to match vId.
    Global::vImagesIcons["109"] = kit::mcToBitmapAS3::create(runtime->library().create("MenuButton_Ok"), {});
    seconds(0.1);
    auto box = open(MsgBox::Kind::Game);
    waitShown();
    ASSERT_TRUE(box->shown());
    tap(kCentre);
    seconds(0.4);
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(MsgBoxTest, ABoxWhosePageLeavesBeforeItShowsNeverCallsBack)
{
    auto box = open(MsgBox::Kind::Ok);
    // Removed before any time has run, so the art is not in yet and the box has not shown.
    host->removeFromParent();
    seconds(1);
    EXPECT_FALSE(box->shown());
    EXPECT_TRUE(box->vImages.empty());
    // Putting the page back must not revive the box: a press where it would have stood brings no
    // answer.
    stage().addChild(host);
    tap(kCentre);
    seconds(1);
    EXPECT_TRUE(answers.empty());
}

TEST_F(MsgBoxTest, ABoxWithoutCallbackClosesQuietly)
{
    // No onClose is given, so closing must work without anything to call.
    auto box = MsgBox::show(*host, {.text = "Hello"});
    waitShown();
    tap(kCentre);
    seconds(0.4);
    EXPECT_EQ(box->parent(), nullptr);
}

} // namespace vyra::test
