// A game notice draws the game's title above its message and the game's icon between them,
// into the box's picture.
#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "Tools/widgets/MsgBox.hpp"
#include "VYRA_Games.hpp"
#include "app/MenuFixture.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/display/Bitmap.hpp"

namespace vyra::test {

namespace {
constexpr uint32_t kIconColour = 0xffff00ffu;

/// The rows (in box units from its centre) of a picture's pixels that pass a test.
struct Rows {
    std::optional<double> top, bottom;
    void add(double y)
    {
        top = top ? std::min(*top, y) : y;
        bottom = bottom ? std::max(*bottom, y) : y;
    }
};
} // namespace

class MsgBoxNoticeTest : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        Global::vGames = std::make_shared<VYRA_Games>();
        // The icon: one plain colour that nothing else in the box has.
        auto icon = Sprite::make();
        icon->addChild(std::make_shared<Bitmap>(std::make_shared<BitmapData>(100, 100, false, kIconColour)));
        Global::vImagesIcons["109"] = kit::mcToBitmapAS3::create(icon, {});
        seconds(0.1);
    }
    void TearDown() override
    {
        Global::destroyCache(Global::vImagesIcons);
        MenuFixture::TearDown();
    }

    /// The converted picture of a box, and where it lies.
    kit::bitmapObjectPtr picture(MsgBox::Kind kind, const std::string& title, int id, const std::string& text = "Two new games")
    {
        auto game = std::make_shared<MyGame>();
        game->vId = id;
        game->vTitle = title;
        auto box = MsgBox::show(*host, {.kind = kind, .text = text, .game = game});
        seconds(0.5);
        EXPECT_TRUE(box->shown());
        auto conv = box->vImages["box"];
        EXPECT_TRUE(conv && !conv->vBDTab.empty());
        auto pic = conv && !conv->vBDTab.empty() ? conv->vBDTab[0] : nullptr;
        boxes.push_back(box); // kept until the test ends, with its pictures
        return pic;
    }
    /// The rows where two pictures of the same box differ.
    static Rows differ(const kit::bitmapObject& a, const kit::bitmapObject& b)
    {
        Rows r;
        EXPECT_EQ(a.vBD->width(), b.vBD->width());
        EXPECT_EQ(a.vBD->height(), b.vBD->height());
        const int w = std::min(a.vBD->width(), b.vBD->width()), h = std::min(a.vBD->height(), b.vBD->height());
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                if (a.vBD->getPixel32(x, y) != b.vBD->getPixel32(x, y)) r.add(a.vY + y * a.vScaleY);
        return r;
    }
    static Rows ofColour(const kit::bitmapObject& a, uint32_t colour)
    {
        Rows r;
        for (int y = 0; y < a.vBD->height(); ++y)
            for (int x = 0; x < a.vBD->width(); ++x)
                if (a.vBD->getPixel32(x, y) == colour) r.add(a.vY + y * a.vScaleY);
        return r;
    }

    std::vector<std::shared_ptr<MsgBox>> boxes;
};

TEST_F(MsgBoxNoticeTest, TheTitleLiesAboveTheMessageAndTheIconBetweenThem)
{
    auto full = picture(MsgBox::Kind::Game, "Puck Rush", 109);
    auto untitled = picture(MsgBox::Kind::Game, "", 109);
    auto noIcon = picture(MsgBox::Kind::Game, "Puck Rush", 110);
    auto otherText = picture(MsgBox::Kind::Game, "Puck Rush", 109, "One more game");
    ASSERT_TRUE(full && untitled && noIcon && otherText);

    const Rows title = differ(*full, *untitled);
    const Rows icon = ofColour(*full, kIconColour);
    const Rows message = differ(*full, *otherText);
    ASSERT_TRUE(title.top) << "no title drawn";
    ASSERT_TRUE(icon.top) << "no icon drawn";
    ASSERT_TRUE(message.top) << "no message drawn";
    EXPECT_FALSE(ofColour(*noIcon, kIconColour).top) << "a game without an icon shows none";
    EXPECT_LT(*title.bottom, *message.top);
    EXPECT_LE(*title.bottom, *icon.top);
    EXPECT_LE(*icon.bottom, *message.top);
}

} // namespace vyra::test
