// Drawing the tree into pictures: vector art, masks, group alpha, blends, clips and filters.
#include <gtest/gtest.h>

#include <cmath>

#include "platform/display/Bitmap.hpp"
#include "platform/display/Shape.hpp"

namespace vyra::test {

namespace {

std::shared_ptr<VectorArt> svg(const std::string& body)
{
    std::string err;
    auto art = VectorArt::fromSvg("<svg xmlns='http://www.w3.org/2000/svg'>" + body + "</svg>", "test", &err);
    EXPECT_TRUE(art) << err;
    return art;
}

std::shared_ptr<Shape> shapeOf(const std::string& body) { return make<Shape>(svg(body)); }

/// Straight ARGB channels.
int A(uint32_t c) { return int(c >> 24); }
int R(uint32_t c) { return int((c >> 16) & 255); }
int G(uint32_t c) { return int((c >> 8) & 255); }
int B(uint32_t c) { return int(c & 255); }

} // namespace

TEST(VectorArtTest, BoundsAreInkInLocalUnitsAroundTheRegistrationPoint)
{
    auto art = svg("<rect x='-20' y='-10' width='30' height='20' fill='red' stroke='blue' stroke-width='4'/>");
    Rect b = art->bounds();
    EXPECT_NEAR(b.x, -22, 1e-6);
    EXPECT_NEAR(b.y, -12, 1e-6);
    EXPECT_NEAR(b.w, 34, 1e-6);
    EXPECT_NEAR(b.h, 24, 1e-6);

    // A document with a size and a view box of its own keeps user units one to one.
    std::string err;
    auto sized = VectorArt::fromSvg("<svg xmlns='http://www.w3.org/2000/svg' width='8' height='8' viewBox='0 0 8 8'>"
                                    "<circle cx='-5' cy='0' r='5' fill='#000'/></svg>",
                                    "sized", &err);
    ASSERT_TRUE(sized) << err;
    EXPECT_NEAR(sized->bounds().x, -10, 1e-6);
    EXPECT_NEAR(sized->bounds().w, 10, 1e-6);
}

TEST(VectorArtTest, BrokenDocumentSaysWhy)
{
    std::string err;
    EXPECT_FALSE(VectorArt::fromSvg("<svg xmlns='http://www.w3.org/2000/svg'><rect", "broken.svg", &err));
    EXPECT_NE(err.find("broken.svg"), std::string::npos);
}

TEST(VectorArtTest, ADeferredDocumentIsReadAtItsFirstUseAndIsThenAsOneReadAtOnce)
{
    // The group with an opacity draws through a layer cut to the document's box, which comes
    // from its ink: the part of the reading that a deferred document must do the same way.
    const std::string doc = "<svg xmlns='http://www.w3.org/2000/svg'><g opacity='0.5'>"
                            "<rect x='-30' y='-10' width='40' height='25' fill='#00f'/></g>"
                            "<circle cx='20' cy='5' r='8' fill='none' stroke='#000' stroke-width='4'/></svg>";
    auto now = VectorArt::fromSvg(doc, "now");
    ASSERT_TRUE(now);
    const uint64_t before = VectorArt::documentsRead();
    auto later = VectorArt::deferred(doc, "later");
    EXPECT_EQ(VectorArt::documentsRead(), before);
    EXPECT_EQ(later->bounds(), now->bounds());
    EXPECT_EQ(VectorArt::documentsRead(), before + 1);
    for (double y = -14; y <= 18; y += 4)
        for (double x = -34; x <= 32; x += 4) EXPECT_EQ(later->hitTest({x, y}), now->hitTest({x, y})) << x << "," << y;
    auto drawn = [](const std::shared_ptr<VectorArt>& art) {
        auto s = make<Shape>(art);
        s->setPosition(40, 20);
        auto pic = std::make_shared<BitmapData>(80, 40, true, 0);
        pic->draw(*s, s->matrix());
        return pic;
    };
    auto a = drawn(now), b = drawn(later);
    int differ = 0, inked = 0;
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 80; ++x) {
            differ += a->getPixel32(x, y) != b->getPixel32(x, y);
            inked += A(a->getPixel32(x, y)) > 0;
        }
    EXPECT_EQ(differ, 0);
    EXPECT_GT(inked, 500);
    EXPECT_EQ(VectorArt::documentsRead(), before + 1);

    // One that does not render says why once read, measures nothing and draws nothing.
    auto broken = VectorArt::deferred("<svg xmlns='http://www.w3.org/2000/svg'><rect", "broken.svg");
    std::string err;
    EXPECT_FALSE(broken->read(&err));
    EXPECT_NE(err.find("broken.svg"), std::string::npos);
    EXPECT_TRUE(broken->bounds().empty());
    EXPECT_FALSE(broken->hitTest({0, 0}));
    BitmapData pic(8, 8, true, 0);
    pic.draw(*make<Shape>(broken));
    EXPECT_TRUE(pic.colorBoundsRect(0xff000000u, 0, false).empty());
}

TEST(VectorArtTest, HitTestFollowsTheDrawnPixels)
{
    auto ring = svg("<circle cx='0' cy='0' r='40' fill='none' stroke='#000' stroke-width='10'/>");
    EXPECT_TRUE(ring->hitTest({40, 0}));
    EXPECT_TRUE(ring->hitTest({0, -41}));
    EXPECT_FALSE(ring->hitTest({0, 0}));  // the hole
    EXPECT_FALSE(ring->hitTest({44, 44})); // inside the bounds, off the ink
    EXPECT_FALSE(ring->hitTest({60, 0}));
}

TEST(VectorArtTest, ShapeDrawsWhereItsTransformPutsIt)
{
    // A rectangle on whole pixels at scale 2: exact colour inside, nothing outside.
    auto s = shapeOf("<rect x='-10' y='-5' width='20' height='10' fill='#ff0000'/>");
    s->setPosition(30, 20);
    s->setScale(2);
    auto root = Sprite::make();
    root->addChild(s);
    BitmapData pic(64, 48, true, 0);
    pic.draw(*root);
    EXPECT_EQ(pic.getPixel32(10, 10), 0xffff0000u);
    EXPECT_EQ(pic.getPixel32(49, 29), 0xffff0000u);
    EXPECT_EQ(pic.getPixel32(9, 10), 0u);
    EXPECT_EQ(pic.getPixel32(50, 29), 0u);
    EXPECT_EQ(pic.getPixel32(30, 30), 0u);
    Rect drawn = pic.colorBoundsRect(0xff000000u, 0, false);
    EXPECT_EQ(drawn, (Rect{10, 10, 40, 20}));

    // A disc covers its area, within the antialiasing of its edge.
    auto disc = shapeOf("<circle cx='0' cy='0' r='10' fill='#000'/>");
    disc->setPosition(32, 24);
    disc->setScale(1.5);
    BitmapData pic2(64, 48, true, 0);
    pic2.draw(*disc, disc->matrix()); // its own transform is left out
    double cover = 0;
    for (int y = 0; y < 48; ++y)
        for (int x = 0; x < 64; ++x) cover += A(pic2.getPixel32(x, y)) / 255.0;
    EXPECT_NEAR(cover, kPi * 15 * 15, 7); // within 1%
}

TEST(PainterTest, HiddenObjectsAndMasksAreNotDrawnButTheRootIs)
{
    auto root = Sprite::make();
    auto hidden = shapeOf("<rect width='10' height='10' fill='#00f'/>");
    hidden->setVisible(false);
    root->addChild(hidden);
    BitmapData pic(10, 10, true, 0);
    pic.draw(*root);
    EXPECT_EQ(pic.getPixel32(5, 5), 0u);
    pic.draw(*hidden);
    EXPECT_EQ(pic.getPixel32(5, 5), 0xff0000ffu);

    // A singular matrix draws nothing.
    BitmapData flat(10, 10, true, 0);
    auto squashed = shapeOf("<rect width='10' height='10' fill='#00f'/>");
    squashed->setScaleY(0);
    root->addChild(squashed);
    flat.draw(*root);
    EXPECT_EQ(flat.colorBoundsRect(0xff000000u, 0, false), Rect{});
}

TEST(PainterTest, MaskKeepsOnlyWhereTheMaskHasInk)
{
    auto root = Sprite::make();
    auto content = shapeOf("<rect width='40' height='40' fill='#0f0'/>");
    auto mask = shapeOf("<rect width='10' height='40' fill='#000'/>");
    mask->setX(20); // the mask is placed by its own transform, as a sibling
    root->addChild(content);
    root->addChild(mask);
    content->setMask(mask);
    BitmapData pic(40, 40, true, 0);
    pic.draw(*root);
    EXPECT_EQ(pic.getPixel32(25, 5), 0xff00ff00u);
    EXPECT_EQ(pic.getPixel32(5, 5), 0u);  // outside the mask
    EXPECT_EQ(pic.getPixel32(35, 5), 0u); // and the mask itself is not drawn
    EXPECT_EQ(pic.colorBoundsRect(0xff000000u, 0, false), (Rect{20, 0, 10, 40}));
}

TEST(PainterTest, GroupAlphaOnALayerAndPerObjectAlphaOtherwise)
{
    // Two overlapping opaque squares in a group at alpha 0.5.
    auto make2 = [](BlendMode mode) {
        auto g = Sprite::make();
        auto a = shapeOf("<rect width='20' height='20' fill='#f00'/>");
        auto b = shapeOf("<rect width='20' height='20' fill='#f00'/>");
        b->setX(10);
        g->addChild(a);
        g->addChild(b);
        g->setAlpha(0.5);
        g->blendMode = mode;
        auto root = Sprite::make();
        root->addChild(g);
        return root;
    };
    BitmapData layered(30, 20, true, 0), plain(30, 20, true, 0);
    layered.draw(*make2(BlendMode::Layer));
    plain.draw(*make2(BlendMode::Normal));
    // As one layer, the overlap is as faint as the rest.
    EXPECT_NEAR(A(layered.getPixel32(15, 10)), 128, 2);
    EXPECT_NEAR(A(layered.getPixel32(5, 10)), 128, 2);
    // Alpha multiplied down to each child: the overlap shows twice.
    EXPECT_NEAR(A(plain.getPixel32(5, 10)), 128, 2);
    EXPECT_NEAR(A(plain.getPixel32(15, 10)), 191, 2);
}

TEST(PainterTest, AdditiveBlendAddsLight)
{
    BitmapData pic(10, 10, false, 0xff402000u);
    auto glow = shapeOf("<rect width='10' height='10' fill='#404040'/>");
    glow->blendMode = BlendMode::Add;
    auto root = Sprite::make();
    root->addChild(glow);
    pic.draw(*root);
    uint32_t c = pic.getPixel32(5, 5);
    EXPECT_EQ(R(c), 0x80);
    EXPECT_EQ(G(c), 0x60);
    EXPECT_EQ(B(c), 0x40);

    // Erase on a transparent picture cuts a hole.
    BitmapData sheet(10, 10, true, 0xff00ff00u);
    auto eraser = shapeOf("<rect width='5' height='10' fill='#000'/>");
    sheet.draw(*eraser, {}, {}, BlendMode::Erase);
    EXPECT_EQ(A(sheet.getPixel32(2, 5)), 0);
    EXPECT_EQ(sheet.getPixel32(7, 5), 0xff00ff00u);
}

TEST(PainterTest, ColorTransformTintsAndScrollRectClips)
{
    auto s = shapeOf("<rect width='20' height='20' fill='#808080'/>");
    s->colorTransform = ColorTransform{0, 0, 0, 1, 255, 0, 0, 0}; // fully tinted red
    s->scrollRect = Rect{0, 0, 10, 20};
    auto root = Sprite::make();
    root->addChild(s);
    BitmapData pic(20, 20, true, 0);
    pic.draw(*root);
    EXPECT_EQ(pic.getPixel32(5, 5), 0xffff0000u);
    EXPECT_EQ(pic.getPixel32(15, 5), 0u);
}

TEST(FilterTest, HueRotationTurnsRedTowardGreen)
{
    BitmapData pic(4, 4, true, 0xffff0000u);
    pic.applyFilter(Filter::hueRotation(120));
    uint32_t c = pic.getPixel32(1, 1);
    EXPECT_GT(G(c), R(c));
    EXPECT_GT(G(c), B(c));
    EXPECT_EQ(A(c), 255);
    // No turn leaves colours as they are.
    BitmapData same(2, 2, true, 0xff336699u);
    same.applyFilter(Filter::hueRotation(0));
    EXPECT_EQ(same.getPixel32(0, 0), 0xff336699u);
}

TEST(FilterTest, GlowAndShadowReachPastTheObject)
{
    auto s = shapeOf("<rect width='20' height='20' fill='#fff'/>");
    s->setPosition(20, 20);
    Filter glow;
    glow.kind = Filter::Kind::Glow;
    glow.color = 0xff0000;
    glow.blurX = glow.blurY = 8;
    glow.strength = 2;
    s->filters = {glow};
    auto root = Sprite::make();
    root->addChild(s);
    BitmapData pic(60, 60, true, 0);
    pic.draw(*root);
    uint32_t near = pic.getPixel32(18, 30);
    EXPECT_GT(A(near), 0);
    EXPECT_GT(R(near), G(near));
    EXPECT_EQ(pic.getPixel32(30, 30), 0xffffffffu); // the object stays on top
    EXPECT_EQ(A(pic.getPixel32(2, 2)), 0);          // and the glow fades out

    // A drop shadow falls along its angle, not against it.
    Filter shadow;
    shadow.kind = Filter::Kind::DropShadow;
    shadow.distance = 6;
    shadow.angle = 0;
    shadow.blurX = shadow.blurY = 2;
    s->filters = {shadow};
    BitmapData pic2(60, 60, true, 0);
    pic2.draw(*root);
    EXPECT_GT(A(pic2.getPixel32(43, 30)), 100);
    EXPECT_EQ(A(pic2.getPixel32(16, 30)), 0);
    EXPECT_GT(s->filters[0].reach(), 6);
}

TEST(BitmapDataTest, PixelsReadBackStraightAndCopyByColumns)
{
    BitmapData pic(8, 4, true, 0);
    pic.setPixel32(1, 1, 0x80ff0000u);
    uint32_t c = pic.getPixel32(1, 1);
    EXPECT_EQ(A(c), 0x80);
    EXPECT_NEAR(R(c), 255, 1);
    EXPECT_EQ(pic.getPixel32(-1, 0), 0u);

    BitmapData opaque(4, 4, false, 0x00123456u);
    EXPECT_EQ(opaque.getPixel32(0, 0), 0xff123456u);

    pic.fillRect({4, 0, 4, 4}, 0xff0000ffu);
    BitmapData copy(8, 4, true, 0);
    copy.copyPixels(pic, {4, 0, 2, 4}, {0, 0}); // one column pair
    EXPECT_EQ(copy.getPixel32(0, 3), 0xff0000ffu);
    EXPECT_EQ(copy.getPixel32(2, 3), 0u);
    EXPECT_EQ(pic.colorBoundsRect(0xffffffffu, 0xff0000ffu), (Rect{4, 0, 4, 4}));

    auto twin = pic.clone();
    EXPECT_TRUE(twin->samePixels(pic));
    twin->setPixel32(0, 0, 0xffffffffu);
    EXPECT_FALSE(twin->samePixels(pic));
}

TEST(BitmapDataTest, OpaqueCoreHoldsOnlyOpaquePixelsAndFollowsChanges)
{
    auto allOpaque = [](const BitmapData& pic, const Rect& r) {
        for (int y = int(r.y); y < int(r.bottom()); ++y)
            for (int x = int(r.x); x < int(r.right()); ++x)
                if (A(pic.getPixel32(x, y)) != 255) return false;
        return true;
    };
    // A disc with a hole punched near its middle and a stray clear pixel: the core lies in
    // the larger part the hole leaves, and never over a pixel that lets anything through.
    BitmapData disc(200, 120, true, 0);
    for (int y = 0; y < 120; ++y)
        for (int x = 0; x < 200; ++x) {
            const double dx = (x + 0.5 - 100) / 100, dy = (y + 0.5 - 60) / 60;
            if (dx * dx + dy * dy <= 1) disc.setPixel32(x, y, 0xff22b8cfu);
        }
    disc.setPixel32(90, 40, 0xfe22b8cfu);
    disc.fillRect({60, 70, 8, 8}, 0);
    const Rect core = disc.opaqueCore();
    EXPECT_TRUE(allOpaque(disc, core));
    EXPECT_GT(core.w * core.h, 0.25 * 200 * 120);

    // Every pixel of a picture that is opaque; none in a clear one or a small one.
    EXPECT_EQ(BitmapData(100, 80, false).opaqueCore(), (Rect{0, 0, 100, 80}));
    EXPECT_TRUE(BitmapData(100, 80, true, 0x00ffffffu).opaqueCore().empty());
    EXPECT_TRUE(BitmapData(BitmapData::kCoreSide - 1, 300, true, 0xffffffffu).opaqueCore().empty());

    // Found again once the picture changes.
    disc.fillRect(core, 0x80ffffffu);
    disc.markChanged();
    EXPECT_TRUE(allOpaque(disc, disc.opaqueCore()));
    EXPECT_NE(disc.opaqueCore(), core);
}

TEST(BitmapDataTest, PngAndJpegRoundTripAndBytesAreCounted)
{
    int64_t before = BitmapData::liveBytes();
    {
        BitmapData pic(16, 8, true, 0);
        EXPECT_EQ(BitmapData::liveBytes() - before, 16 * 8 * 4);
        pic.fillRect({0, 0, 8, 8}, 0xffff8000u);
        pic.fillRect({8, 0, 8, 8}, 0x80004080u);
        std::string path = testing::TempDir() + "/roundtrip.png";
        ASSERT_TRUE(pic.savePng(path));
        auto back = BitmapData::loadFile(path);
        ASSERT_TRUE(back);
        EXPECT_TRUE(back->transparent());
        EXPECT_EQ(back->getPixel32(2, 2), 0xffff8000u);
        EXPECT_EQ(A(back->getPixel32(12, 2)), 0x80);

        auto jpeg = pic.encodeJpeg(85);
        ASSERT_GT(jpeg.size(), 100u);
        EXPECT_EQ(jpeg[0], 0xff);
        EXPECT_EQ(jpeg[1], 0xd8);
        auto decoded = BitmapData::decode(jpeg);
        ASSERT_TRUE(decoded);
        EXPECT_FALSE(decoded->transparent());
        EXPECT_NEAR(R(decoded->getPixel32(2, 2)), 255, 8);
        EXPECT_NEAR(G(decoded->getPixel32(2, 2)), 128, 8);
    }
    EXPECT_EQ(BitmapData::liveBytes(), before);
    EXPECT_FALSE(BitmapData::loadFile("/nonexistent/nothing.png"));
    EXPECT_FALSE(BitmapData::decode({1, 2, 3}));
}

} // namespace vyra::test
