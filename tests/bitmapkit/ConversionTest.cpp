// Converting clips into pictures: the drawing itself, repeated frames, frame choice, the size
// rule, trimming, opaque areas, the clip's own settings and when the conversion calls back.
#include <cstdlib>
#include <fstream>

#include "KitFixture.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/display/Bitmap.hpp"

namespace vyra::test {

using kit::ConversionOptions;
using kit::mcToBitmapAS3;

namespace {

ConversionOptions transparentAt(double res)
{
    ConversionOptions o;
    o.resolution = res;
    o.transparent = true;
    o.downscale = 0;
    return o;
}

int channelDiff(uint32_t a, uint32_t b)
{
    int worst = 0;
    for (int s = 0; s < 32; s += 8) worst = std::max(worst, std::abs(int((a >> s) & 255) - int((b >> s) & 255)));
    return worst;
}

} // namespace

using ConversionTest = KitFixture;

TEST_F(ConversionTest, FrameMatchesLibrsvgRenderAtTheSameScale)
{
    auto conv = mcToBitmapAS3::create(clip("Card"), transparentAt(2));
    ASSERT_TRUE(conv->vConversion);
    auto bo = conv->getBitmapObject(1);
    ASSERT_TRUE(bo && bo->vBD);

    // The same drawing as a plain document, registration point moved to (50, 35).
    const std::string dir = ::testing::TempDir();
    {
        std::ofstream svg(dir + "/card.svg");
        svg << R"svg(<svg xmlns="http://www.w3.org/2000/svg" width="100" height="70">)svg"
            << R"svg(<g transform="translate(50 35)"><rect x="-40" y="-25" width="80" height="50" rx="12" )svg"
            << R"svg(fill="#ff5a5f" stroke="#2b1b3d" stroke-width="6" stroke-linejoin="round"/></g></svg>)svg";
    }
    const std::string cmd = "rsvg-convert -z 2 -o " + dir + "/card.png " + dir + "/card.svg";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    auto ref = BitmapData::loadFile(dir + "/card.png");
    ASSERT_TRUE(ref);
    ASSERT_EQ(ref->width(), 200);

    EXPECT_DOUBLE_EQ(bo->vScaleX, 0.5);
    const int ox = int(std::lround((bo->vX + 50) * 2)), oy = int(std::lround((bo->vY + 35) * 2));
    // Trimmed to the ink: the stroke reaches 3 units past the rectangle on every side.
    EXPECT_NEAR(bo->vX, -43, 0.5);
    EXPECT_NEAR(bo->vBD->width(), 172, 2);
    int worst = 0, inked = 0;
    for (int y = 0; y < bo->vBD->height(); ++y)
        for (int x = 0; x < bo->vBD->width(); ++x) {
            uint32_t mine = bo->vBD->premultipliedAt(x, y);
            uint32_t theirs = ref->premultipliedAt(ox + x, oy + y);
            worst = std::max(worst, channelDiff(mine, theirs));
            inked += (mine >> 24) == 255;
        }
    EXPECT_LE(worst, 3);
    EXPECT_GT(inked, 150 * 90);
}

TEST_F(ConversionTest, IdenticalFramesAreStoredOnce)
{
    // Frames show A, A, B, A.
    auto conv = mcToBitmapAS3::create(clip("Card"), transparentAt(1));
    ASSERT_TRUE(conv->vConversion);
    EXPECT_EQ(conv->vNBFrames, 4);
    EXPECT_EQ(conv->storedCount(), 3);
    EXPECT_EQ(conv->vOrderTab, (std::vector<int>{0, 0, 1, 2}));
    ASSERT_EQ(conv->vBDTab.size(), 4u);
    EXPECT_FALSE(conv->vBDTab[3]);
    EXPECT_TRUE(conv->vBDTab[0]->vBD->samePixels(*conv->vBDTab[2]->vBD));

    // Frame lookup: clamped numbers, labels, the part of a range before its comma.
    EXPECT_EQ(conv->getBitmapObject(0), conv->vBDTab[0]);
    EXPECT_EQ(conv->getBitmapObject(-5), conv->vBDTab[0]);
    EXPECT_EQ(conv->getBitmapObject(99), conv->vBDTab[2]);
    EXPECT_EQ(conv->getBitmapObject(std::string("b")), conv->vBDTab[1]);
    EXPECT_EQ(conv->getBitmapObject(std::string("b,a,stop")), conv->vBDTab[1]);
    EXPECT_EQ(conv->getBitmapObject(std::string("nope")), conv->vBDTab[0]);
    EXPECT_EQ(conv->vLabelsDictionary->at("b"), 2);

    conv->destroyAll();
    EXPECT_FALSE(conv->getBitmapObject(1));
    conv->destroyAll();
    EXPECT_TRUE(conv->vConversion);
}

TEST_F(ConversionTest, FramesArgumentChoosesFrames)
{
    struct Case {
        kit::FrameArg frames;
        int nbFrames;
        std::vector<int> order;
        int stored;
    };
    const Case cases[] = {
        {std::string("3"), 3, {0, 0, 0}, 1}, {1, 1, {0}, 1},  {0, 4, {0, 0, 1, 2}, 3},
        {std::string("b"), 3, {0, 0, 0}, 1}, {std::string("nope"), 4, {0, 0, 1, 2}, 3},
        {std::string("2,3"), 3, {0, 0, 1}, 2},
    };
    for (auto& c : cases) {
        auto o = transparentAt(1);
        o.frames = c.frames;
        auto conv = mcToBitmapAS3::create(clip("Card"), o);
        SCOPED_TRACE(std::holds_alternative<int>(c.frames) ? std::to_string(std::get<int>(c.frames))
                                                           : std::get<std::string>(c.frames));
        EXPECT_EQ(conv->vNBFrames, c.nbFrames);
        EXPECT_EQ(conv->vOrderTab, c.order);
        EXPECT_EQ(conv->storedCount(), c.stored);
    }
    // "3" alone shows the circle at every frame; a one-frame clip gives its only picture.
    auto o = transparentAt(1);
    o.frames = std::string("3");
    auto circle = mcToBitmapAS3::create(clip("Card"), o);
    EXPECT_EQ(circle->getBitmapObject(1), circle->getBitmapObject(3));
    EXPECT_NEAR(circle->getBitmapObject(1)->vBD->width(), 66, 2);
    auto badge = mcToBitmapAS3::create(clip("Badge"), o);
    EXPECT_EQ(badge->vNBFrames, 3);
    EXPECT_EQ(badge->storedCount(), 1);
    // The clip's own frame count takes the place of the argument.
    auto card = clip("Card");
    card->setVar("vNBFrames", 2.0);
    EXPECT_EQ(mcToBitmapAS3::create(card, transparentAt(1))->vNBFrames, 2);
}

TEST_F(ConversionTest, SizeRule)
{
    struct Case {
        int side;
        double allowance;
        int pixels;
    };
    const Case cases[] = {{150, 32, 128}, {300, 64, 256}, {225, 48, 225}, {4100, 0, 2048}, {2048, 0, 2048},
                          {2049, 0, 2048}, {0, 0, 1},       {3, 8, 3},      {130, 0, 130},   {5, 8, 4}};
    for (auto& c : cases) {
        auto s = mcToBitmapAS3::sizeRule(c.side, c.allowance);
        EXPECT_EQ(s.pixels, c.pixels) << c.side;
        EXPECT_DOUBLE_EQ(s.shrink, c.side > 0 ? double(c.pixels) / c.side : 1) << c.side;
    }
    // The game icons: a 150-unit area with downscale 32 at resolution 1 is drawn at 128 pixels.
    ConversionOptions o;
    o.limitRect = Rect{0, 0, 150, 150};
    o.downscale = 32;
    auto icon = mcToBitmapAS3::create(clip("Badge"), o);
    auto bo = icon->getBitmapObject(1);
    EXPECT_EQ(bo->vBD->width(), 128);
    EXPECT_DOUBLE_EQ(bo->vScaleX, 150.0 / 128);
    o.resolution = 1.5;
    EXPECT_EQ(mcToBitmapAS3::create(clip("Badge"), o)->getBitmapObject(1)->vBD->width(), 225);
}

TEST_F(ConversionTest, TrimmedTransparentAndWholeOpaqueArea)
{
    // A 100 x 60 shape on whole units: trimmed to the shape, put back at its place.
    auto badge = mcToBitmapAS3::create(clip("Badge"), transparentAt(1));
    auto bo = badge->getBitmapObject(1);
    EXPECT_EQ(bo->vBD->width(), 100);
    EXPECT_EQ(bo->vBD->height(), 60);
    EXPECT_DOUBLE_EQ(bo->vX, 10);
    EXPECT_DOUBLE_EQ(bo->vY, 10);
    EXPECT_TRUE(bo->vBD->transparent());

    // An opaque 610 x 960 area: exactly that size, untrimmed, with the field's own colour.
    ConversionOptions o;
    o.resolution = 0.5;
    o.limitRect = Rect{0, 0, 610, 960};
    o.downscale = 0;
    auto field = mcToBitmapAS3::create(clip("Field"), o);
    auto f = field->getBitmapObject(1);
    EXPECT_EQ(f->vBD->width(), 305);
    EXPECT_EQ(f->vBD->height(), 480);
    EXPECT_FALSE(f->vBD->transparent());
    EXPECT_EQ(f->vBD->getPixel32(2, 2), 0xFFF5DEB3u);

    // Sampled background where the clip draws nothing: the badge's yellow fills the frame.
    o.limitRect = Rect{5, 5, 200, 100};
    o.resolution = 1;
    auto framed = mcToBitmapAS3::create(clip("Badge"), o);
    EXPECT_EQ(framed->getBitmapObject(1)->vBD->getPixel32(0, 0), 0xFF000000u);
    o.limitRect = Rect{20, 20, 200, 100};
    framed = mcToBitmapAS3::create(clip("Badge"), o);
    EXPECT_EQ(framed->getBitmapObject(1)->vBD->getPixel32(199, 99), 0xFFFFD23Fu);
}

TEST_F(ConversionTest, ClipSettingsAndFilters)
{
    // vTransparent on the clip wins over the argument.
    auto card = clip("Card");
    card->setVar("vTransparent", false);
    auto opaque = mcToBitmapAS3::create(card, transparentAt(1));
    EXPECT_FALSE(opaque->getBitmapObject(1)->vBD->transparent());

    // vResolution multiplies the resolution of a plain conversion.
    auto badge = clip("Badge");
    badge->setVar("vResolution", 2.0);
    auto sharp = mcToBitmapAS3::create(badge, transparentAt(1));
    EXPECT_DOUBLE_EQ(sharp->vBitmapResolutionX, 2);
    EXPECT_EQ(sharp->getBitmapObject(1)->vBD->width(), 200);
    EXPECT_DOUBLE_EQ(sharp->getBitmapObject(1)->vScaleX, 0.5);

    // The clip's own filters are scaled once; a child's are scaled for drawing only.
    auto doll = clip("Doll");
    Filter glow;
    glow.kind = Filter::Kind::Glow;
    glow.blurX = glow.blurY = 4;
    doll->filters = {glow};
    auto arm = doll->childClip("mcArmL");
    arm->filters = {glow};
    auto conv = mcToBitmapAS3::create(doll, transparentAt(2));
    EXPECT_DOUBLE_EQ(doll->filters[0].blurX, 8);
    EXPECT_DOUBLE_EQ(arm->filters[0].blurX, 4);
    EXPECT_EQ(mcToBitmapAS3::resizeFilters(*std::make_shared<Bitmap>(), 2).size(), 0u);
}

TEST_F(ConversionTest, CompletionComesAtTheNextTick)
{
    int called = 0;
    ConversionOptions o = transparentAt(1);
    o.callback = std::function<void()>([&] { ++called; });
    auto conv = mcToBitmapAS3::create(clip("Card"), o);
    EXPECT_TRUE(conv->vConversion);
    EXPECT_EQ(called, 0);
    ticks(1);
    EXPECT_EQ(called, 1);
    ticks(3);
    EXPECT_EQ(called, 1);

    // Without waiting a frame it runs inside the constructor; destroyed first, never.
    o.waitAFrame = false;
    mcToBitmapAS3::create(clip("Card"), o);
    EXPECT_EQ(called, 2);
    o.waitAFrame = true;
    auto dropped = mcToBitmapAS3::create(clip("Card"), o);
    dropped->destroyAll();
    ticks(2);
    EXPECT_EQ(called, 2);

    // Without a clip nothing is set up and nothing finishes.
    auto empty = mcToBitmapAS3::create(nullptr, o);
    ticks(2);
    EXPECT_FALSE(empty->vConversion);
    EXPECT_FALSE(empty->getBitmapObject(1));
}

TEST(FrameActionText, StoredForms)
{
    struct Case {
        const char* text;
        const char* plain;
        const char* puppetPlain;
        const char* puppetOnce;
    };
    const Case cases[] = {
        {"stop", "stop;", "stop;", ""},
        {"mcHead.gotoAndStop('win') once; gotoAndPlay('loop')", "gotoAndPlay(\"loop\");", "gotoAndPlay(\"loop\");",
         "mcHead.gotoAndStop(\"win\");"},
        {"mcWater.play()once;", "", "", "mcWater.play();"},
        {" gotoAndStop(1) ; ; mcStars2.gotoAndPlay(\"anim,anim_end,stop\")", "gotoAndStop(1);",
         "gotoAndStop(1);mcStars2.gotoAndPlay(\"anim,anim_end,stop\");", ""},
    };
    for (auto& c : cases) {
        std::optional<std::string> plain, pp, po;
        kit::collectPlainActions(c.text, plain);
        kit::collectPuppetActions(c.text, pp, po);
        EXPECT_EQ(plain.value_or(""), c.plain) << c.text;
        EXPECT_EQ(pp.value_or(""), c.puppetPlain) << c.text;
        EXPECT_EQ(po.value_or(""), c.puppetOnce) << c.text;
    }
}

} // namespace vyra::test
