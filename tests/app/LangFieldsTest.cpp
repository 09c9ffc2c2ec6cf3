// The language's hold on text fields: the sans-font switch and the language drop-down.
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "Global.hpp"
#include "Tools/widgets/BoldLabel.hpp"
#include "Tools/languages/LangChoice.hpp"
#include "Tools/languages/VYRA_Lang.hpp"
#include "platform/art/ClipDef.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "support/RuntimeFixture.hpp"

using namespace vyra;

namespace {

// Asks for one language outright, from the good test folder. No `later` hook is set, so the file
// is read inside the constructor and the tests can use the result at once.
std::unique_ptr<VYRA_Lang> language(const std::string& code)
{
    LangSetup s;
    s.code = code;
    s.device = "";
    s.folder = std::string(VYRA_TEST_DATA) + "/lang/good";
    return std::make_unique<VYRA_Lang>(std::move(s), nullptr);
}

// The 600 x 200 box leaves a short text room at the sizes used here, so a test that wants an
// overflow sets a smaller box itself.
std::shared_ptr<TextField> field(const std::string& font, double size, const std::string& html = "<b>Hi</b>")
{
    auto f = std::make_shared<TextField>();
    TextFormat fmt;
    fmt.font = font;
    fmt.size = size;
    f->setFormat(fmt);
    f->setBox(600, 200);
    f->setHtmlText(html);
    return f;
}

} // namespace

class LangFields : public test::RuntimeFixture {};

TEST_F(LangFields, SansLanguagesSwitchTheFaceAtAnAdjustedSize)
{
    struct Case {
        std::string code, font;
        double size;
        std::string html;
        double expectedSize, expectedDrop;
    };
    // The two "text" rows agree on a factor of 1.1: 20 gives 22, and 12 gives 13.2, kept as 13.
    // The "ko" row shows that a font which is neither "title" nor "text" changes its face but
    // keeps its size.
    const std::vector<Case> cases = {
        {"ja", "title", 60, "<b>Hi</b>", 44, 0},
        {"ru", "title", 60, "<b>Hi</b>", 35, 5}, // 60 x 44/60 x 0.8 = 35.2
        {"zh", "text", 20, "<b>Hi</b>", 22, 0},
        {"ko", "other", 30, "<b>Hi</b>", 30, 0},
        {"tr", "text", 24, "<font size=\"30\">a</font>b", 13, 0}, // mixed sizes count as 12
    };
    for (const Case& c : cases) {
        auto lang = language(c.code);
        auto f = field(c.font, c.size, c.html);
        f->setY(100);
        lang->checkSans(*f, false);
        EXPECT_EQ(f->format().font, "_sans") << c.code;
        EXPECT_EQ(f->format().size, c.expectedSize) << c.code;
        // Starting from y = 100 shows the drop as a shift from where the field stood: 105 for
        // Russian, 100 for the others.
        EXPECT_EQ(f->y(), 100 + c.expectedDrop) << c.code;
        EXPECT_EQ(f->language(), c.code);
        // The "tr" row puts this to the test: its markup starts with size="30", which has to go
        // once the field has a single size of its own.
        EXPECT_EQ(f->htmlText().find("size="), std::string::npos) << f->htmlText();
    }
}

TEST_F(LangFields, OtherLanguagesOnlyFitTheText)
{
    auto fr = language("fr");
    auto f = field("title", 60);
    f->setY(10);
    fr->checkSans(*f, false);
    EXPECT_EQ(f->format().font, "title");
    EXPECT_EQ(f->format().size, 60);
    EXPECT_EQ(f->y(), 10);

    auto tight = field("text", 40, "<b>A text far too long for its little box</b>");
    tight->setBox(120, 40);
    // Makes sure the text really is too long at size 40; without this the check after the fitting
    // could pass with nothing done.
    ASSERT_TRUE(tight->overflows());
    fr->checkSans(*tight);
    EXPECT_FALSE(tight->overflows());
    EXPECT_LT(tight->format().size, 40);
    // The field moves down by half of the size it lost, from a y of 0. If 40 shrinks to 30, for
    // example, y becomes 5.
    EXPECT_EQ(tight->y(), 0.5 * (40 - tight->format().size));
}

TEST_F(LangFields, ABoldLabelTakesTheLanguagesFaceAndFitsUnlessToldNot)
{
    // setBoldLabel is handed no language and takes the face from this global, so it has to be set
    // before the first call.
    Global::vLang = language("ja");
    auto def = std::make_shared<ClipDef>();
    def->name = "Label";
    ChildDef text;
    text.kind = ChildDef::Kind::Text;
    text.name = "txtLabel";
    text.text.box = Rect{0, 0, 120, 40};
    def->children.push_back(text);
    auto label = std::make_shared<MovieClip>(def);
    label->enterFirstFrame();

    // The text is passed as markup that is already escaped. It must land between the bold tags
    // unchanged, since escaping it again would show the entities to the player.
    auto f = setBoldLabel(*label, "txtLabel", "Zo&lt;b&gt;");
    ASSERT_TRUE(f);
    EXPECT_NE(f->htmlText().find("<b>Zo&lt;b&gt;</b>"), std::string::npos) << f->htmlText();
    EXPECT_EQ(f->format().font, "_sans");
    EXPECT_FALSE(setBoldLabel(*label, "txtNone", "x"));

    const std::string longText = "A text far too long for its little box";
    // One text runs both ways: with `reduce` it ends up fitting, without it the overflow stays.
    // The second run also proves that the text is too long to begin with.
    for (bool reduce : {true, false}) {
        auto tight = field("text", 40);
        tight->setBox(120, 40);
        setBoldLabel(*tight, longText, reduce);
        EXPECT_EQ(tight->overflows(), !reduce) << reduce;
    }
    // The global outlives this test, so it is emptied to keep Japanese from reaching the tests
    // that follow.
    Global::vLang.reset();
}

namespace {

// Frame 1 is the plain look and frame 2 the marked one. The label's box is centred on the origin,
// so an item placed at x = 320 has its label from 220 to 420.
std::shared_ptr<const ClipDef> itemDef()
{
    auto def = std::make_shared<ClipDef>();
    def->name = "MyCboListItem";
    def->frames = 2;
    ChildDef label;
    label.kind = ChildDef::Kind::Text;
    label.name = "txtLabel";
    label.text.box = Rect{-100, -20, 200, 40};
    def->children.push_back(label);
    return def;
}

} // namespace

class LangChoiceTest : public test::RuntimeFixture {
protected:
    // The head sits at (320, 200) on the stage, and the taps in the tests below are worked out
    // from that point. Items are separate clips sharing one definition.
    std::shared_ptr<LangChoice> make(const std::string& current)
    {
        LangChoiceOptions o;
        o.current = current;
        o.makeItem = [def = itemDef()] { return std::make_shared<MovieClip>(def); };
        o.playSlide = [this] { ++slides; };
        o.changeLang = [this](const std::string& c) { asked.push_back(c); };
        auto c = LangChoice::create(std::move(o));
        c->setPosition(320, 200);
        stage().addChild(c);
        return c;
    }
    // Sends the event straight to the given object without looking up what lies under the point,
    // so a test chooses both the receiver and the place.
    void click(DisplayObject& on, double x, double y)
    {
        Event e;
        e.type = EventType::Click;
        e.isPrimary = true;
        e.stageX = x;
        e.stageY = y;
        on.dispatch(e);
    }
    // Moves go to the stage rather than to an item, so the list has to find the entry from the
    // coordinates.
    void move(double x, double y)
    {
        Event e;
        e.type = EventType::TouchMove;
        e.isPrimary = true;
        e.stageX = x;
        e.stageY = y;
        stage().dispatch(e);
    }
    int slides = 0;
    std::vector<std::string> asked;
};

TEST_F(LangChoiceTest, HeadShowsTheLanguageInUseInItsOwnFace)
{
    auto c = make("ja");
    ASSERT_TRUE(c->vMain);
    EXPECT_EQ(c->vMain->currentFrame(), 2);
    auto label = std::dynamic_pointer_cast<TextField>(c->vMain->child("txtLabel"));
    ASSERT_TRUE(label);
    EXPECT_EQ(label->text(), "日本語");
    EXPECT_EQ(label->format().font, "_sans");
    EXPECT_EQ(label->language(), "ja");

    // A code that is not in the list leaves the head on English instead of an empty label.
    auto unknown = make("xx");
    EXPECT_EQ(std::dynamic_pointer_cast<TextField>(unknown->vMain->child("txtLabel"))->text(), "English");
}

TEST_F(LangChoiceTest, OneTapOpensTheNextClosesAndPicksWhatItLandsOn)
{
    auto c = make("en");
    click(*c, 320, 200);
    ASSERT_EQ(c->items().size(), 11u);
    EXPECT_TRUE(c->vStarted);
    EXPECT_EQ(slides, 1);
    EXPECT_EQ(c->items()[3]->y(), 200); // the fourth entry, 4 x 50 below the head

    click(*c, 320, 200); // the opening tap's own click, or a second one at once: still open
    EXPECT_TRUE(c->isOpen());

    seconds(0.2);
    // In stage coordinates the fourth entry lies at 200 + 4 x 50 = 400, while its own y counts
    // from the head and is 200.
    const double italianY = 200 + 4 * LangChoice::vSpace;
    move(320, italianY);
    ASSERT_EQ(c->vChoice, c->items()[3]);
    EXPECT_EQ(c->items()[3]->currentFrame(), 2);
    EXPECT_EQ(c->items()[2]->currentFrame(), 1);

    // The tap closes the list, so the test keeps its own hold on the entry while the event is
    // being sent to it.
    auto italian = c->items()[3];
    click(*italian, 320, italianY);
    EXPECT_FALSE(c->isOpen());
    EXPECT_EQ(asked, (std::vector<std::string>{"it"}));
    EXPECT_EQ(slides, 2);

    click(*c, 320, 200); // the closing tap does not reopen the list
    EXPECT_FALSE(c->isOpen());
    seconds(0.2);
    click(*c, 320, 200);
    EXPECT_TRUE(c->isOpen());
}

TEST_F(LangChoiceTest, TheLanguageInUseTheHeadOrOutsideCloseWithoutAChange)
{
    auto c = make("fr");
    const std::vector<std::pair<double, double>> taps = {
        {320, 200 + 2 * LangChoice::vSpace}, // Français, already in use
        {320, 200},                          // the head
        {20, 900},                           // outside every item
    };
    for (auto [x, y] : taps) {
        click(*c, 320, 200);
        seconds(0.2);
        // Sent to the stage, so the point alone decides what was hit. For French, the second
        // entry, that is 200 + 2 x 50 = 300.
        click(stage(), x, y);
        EXPECT_FALSE(c->isOpen());
        // Waits out the short time after closing in which a tap is ignored; otherwise the next
        // round's first tap would not open the list.
        seconds(0.2);
    }
    EXPECT_TRUE(asked.empty());
}
