// Live text: layout in several scripts, HTML fragments, boxes and drawing.
#include <gtest/gtest.h>

#include "platform/display/Bitmap.hpp"
#include "platform/display/TextField.hpp"
#include "platform/text/TextLayout.hpp"
#include "platform/text/Utf8.hpp"

#include <cstring>
#include <memory>

namespace vyra::test {

namespace {
// Counts the pixels whose alpha is above 64 of 255, whatever their colour, so faint smoothed edges
// do not pass for ink. The comparison yields 0 or 1, and that is what gets added.
int inkPixels(const BitmapData& pic)
{
    int n = 0;
    for (int y = 0; y < pic.height(); ++y)
        for (int x = 0; x < pic.width(); ++x) n += (pic.getPixel32(x, y) >> 24) > 64;
    return n;
}
} // namespace

TEST(TextTest, LatinCyrillicAndJapaneseLayOutWithRealGlyphs)
{
    struct Case {
        const char* font;
        const char* lang;
        const char* text;
    };
    for (const Case& c : {Case{"text", "en", "Brimble Frolix"}, Case{"title", "en", "Ready? Go!"},
                          Case{"_sans", "ru", "Привет, игроки"}, Case{"_sans", "ja", "こんにちは、世界"},
                          Case{"_sans", "zh-cn", "你好，朋友"}, Case{"_sans", "ko", "안녕하세요"}}) {
        SCOPED_TRACE(c.text);
        auto f = make<TextField>();
        f->setFont(c.font);
        f->setLanguage(c.lang);
        f->setSize(32);
        f->setBox(400, 60);
        f->setText(c.text);
        EXPECT_GT(f->textWidth(), 50);
        EXPECT_GT(f->textHeight(), 20);
        EXPECT_EQ(f->numLines(), 1);
        // A font that lacks the script could still pass the width and ink checks by drawing
        // placeholder boxes, so the layout must also report no unknown glyphs.
        EXPECT_EQ(f->layout().unknownGlyphs, 0);
        // Starts fully transparent, because inkPixels would count an opaque background as ink.
        BitmapData pic(400, 60, true, 0);
        pic.draw(*f);
        EXPECT_GT(inkPixels(pic), 200);
    }
}

TEST(TextTest, HtmlBecomesSafeMarkup)
{
    // The script tags go, but the x between them stays as text. In the plain form br and p become
    // line breaks and the entities are decoded.
    auto m = text::htmlToMarkup("<b>Hi</b> & <script>x</script><br/><font color='#ff0000' size='+4'>red</font> &lt;3 &#x263A; <p align=\"center\">x</p>",
                                20, true);
    EXPECT_EQ(m.plain, "Hi & x\nred <3 \u263a \nx");
    EXPECT_NE(m.markup.find("<b>Hi</b> &amp; x"), std::string::npos);
    // The size +4 is relative to the base of 20 passed in, giving 24. The searched text stops at
    // the number, so what follows it is left open.
    EXPECT_NE(m.markup.find("<span foreground=\"#ff0000\" font=\"24"), std::string::npos);
    EXPECT_NE(m.markup.find("&lt;3"), std::string::npos);
    EXPECT_EQ(m.markup.find("script"), std::string::npos);
    // Must stop the test on failure, since the next line dereferences the optional.
    ASSERT_TRUE(m.align);
    EXPECT_EQ(*m.align, TextAlign::Center);

    // Stray brackets, unclosed tags and bad attributes cannot break the markup.
    auto odd = text::htmlToMarkup("a < b <i>open <font color='\"><b>'>x", 20, true);
    // A bracket followed by a space is kept as text. The quoted colour value itself contains a
    // double quote and a b tag, so the font tag ends after the closing single quote and just x is
    // left.
    EXPECT_EQ(odd.plain, "a < b open x");
    auto f = make<TextField>();
    f->setHtmlText("a < b <i>open <font color='\"><b>'>x");
    EXPECT_EQ(f->text(), "a < b open x");
    EXPECT_GT(f->textWidth(), 0);

    // The heavy title face is never made bolder.
    EXPECT_EQ(text::htmlToMarkup("<b>Go</b>", 20, false).markup, "Go");
}

TEST(TextTest, BoxesWrapAndSizeToTheText)
{
    auto f = make<TextField>();
    f->setSize(20);
    f->setBox(120, 30);
    f->setText("one two three four five six seven");
    EXPECT_EQ(f->numLines(), 1);
    EXPECT_TRUE(f->overflows());
    f->setWordWrap(true);
    f->setMultiline(true);
    EXPECT_GT(f->numLines(), 2);
    // 120 less a gutter of 2 on both sides.
    EXPECT_LE(f->textWidth(), 116);
    // Wrapping cures the width but not the height: three or more lines at size 20 do not fit in
    // 30.
    EXPECT_TRUE(f->overflows());
    f->setAutoSize(AutoSize::Left);
    EXPECT_FALSE(f->overflows());
    EXPECT_NEAR(f->localBounds().h, f->textHeight() + 4, 0.01);

    // Centred auto-size grows around the middle of the box.
    auto c = make<TextField>();
    c->setBox(200, 30);
    c->setText("Hi");
    c->autoSize = AutoSize::Center; // set directly, the layout still follows
    Rect b = c->localBounds();
    // The box began 200 wide, so its middle is 100. A text 20 wide would give a box of 24 that
    // starts at x 88.
    EXPECT_NEAR(b.x + b.w / 2, 100, 0.01);
    EXPECT_NEAR(b.w, c->textWidth() + 4, 0.01);

    auto html = make<TextField>();
    html->setHtmlText("first<br>second");
    EXPECT_EQ(html->numLines(), 2);
}

TEST(TextTest, ColourAndAlignmentShowInTheDrawing)
{
    auto f = make<TextField>();
    f->setSize(30);
    f->setBox(300, 40);
    TextFormat fmt = f->format();
    fmt.color = 0xff0000;
    fmt.align = TextAlign::Right;
    f->setFormat(fmt);
    f->setText("III");
    BitmapData pic(300, 40, true, 0);
    pic.draw(*f);
    // Bounds of the pixels whose alpha is not zero, so faint edges count here, unlike in
    // inkPixels.
    Rect ink = pic.colorBoundsRect(0xff000000u, 0, false);
    EXPECT_GT(ink.x, 200);                 // pushed to the right
    EXPECT_LE(ink.right(), 298 + 0.5);     // inside the gutter
    // With three upright strokes the centre of the ink falls on the middle one. Two strokes would
    // leave a gap there.
    uint32_t c = pic.getPixel32(int(ink.x + ink.w / 2), int(ink.y + ink.h / 2));
    EXPECT_GT((c >> 16) & 255, 200u);
    EXPECT_LT((c >> 8) & 255, 60u);
}

} // namespace vyra::test

namespace vyra::test {

TEST(Utf8Test, IllFormedPartsBecomeOneReplacementEachAndNothingIsReadPastTheEnd)
{
    const std::string r = "\xEF\xBF\xBD";
    struct Case {
        std::string in, out;
    };
    // A lead byte and the continuations that may legally follow it form one part when cut short,
    // so F0 9F 98 gives one replacement. After E0 the next byte must be at least A0, so in E0 9F
    // BF the lead stands alone and both other bytes are strays: three replacements.
    const Case cases[] = {
        {"plain", "plain"},
        {"\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80", "\xC3\xA9\xE3\x81\x82\xF0\x9F\x98\x80"},
        {"\xF4\x8F\xBF\xBF", "\xF4\x8F\xBF\xBF"},          // U+10FFFF, the last
        {"ab\xC3", "ab" + r},                               // cut short by the end
        {"\xF0\x9F\x98", r},                                // three of four: one part
        {"\x80\xBF", r + r},                                // stray continuations
        {"\xC0\x80\xC1\xBF", r + r + r + r},                // overlong two-byte forms
        {"\xE0\x9F\xBF", r + r + r},                        // overlong three-byte form
        {"\xED\xA0\x80\xED\xBF\xBF", r + r + r + r + r + r}, // surrogates
        {"\xF4\x90\x80\x80\xF5\x80", r + r + r + r + r + r}, // past U+10FFFF
        {"\xE2\x82x", r + "x"},                             // a part, then a new character
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        // A buffer of exactly the input's size, so that a read past its end is seen under asan.
        auto bytes = std::make_unique<char[]>(c.in.size());
        std::memcpy(bytes.get(), c.in.data(), c.in.size());
        const std::string_view view(bytes.get(), c.in.size());
        EXPECT_EQ(utf8::valid(view), c.out);
        // Well-formed input comes back unchanged, so comparing the two columns gives the expected
        // verdict.
        EXPECT_EQ(utf8::isValid(view), c.in == c.out);
        EXPECT_TRUE(utf8::isValid(utf8::valid(view)));
    }
    EXPECT_EQ(utf8::length("Zo\xC3\xA9\xF0\x9F\x98\x80"), 4u);
    // Counts characters, not bytes: the first three take four bytes, and the two-byte one is not
    // split.
    EXPECT_EQ(utf8::prefix("Zo\xC3\xA9\xF0\x9F\x98\x80", 3), "Zo\xC3\xA9");
    EXPECT_EQ(utf8::prefix("ab", 5), "ab");
    std::string s = "a\xF0\x9F\x98\x80";
    // Removes all four bytes of the last character; taking one would leave an ill-formed tail.
    utf8::dropLast(s);
    EXPECT_EQ(s, "a");
}

} // namespace vyra::test
