// The screen through the GPU painter: it shows what the Cairo painter draws of the same tree,
// and shapes and text shown live are rasterised once, not every frame.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <functional>
#include <string>

#include "platform/display/Bitmap.hpp"
#include "platform/display/GpuPainter.hpp"
#include "platform/display/Painter.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/TextField.hpp"
#include "support/RuntimeFixture.hpp"

namespace vyra::test {

namespace {

std::shared_ptr<Shape> shapeOf(const std::string& body)
{
    return make<Shape>(VectorArt::fromSvg("<svg xmlns='http://www.w3.org/2000/svg'>" + body + "</svg>", "test"));
}

/// A text field showing `text` at a point of the stage.
std::shared_ptr<TextField> textAt(Stage& stage, const std::string& text, double x, double y)
{
    auto t = make<TextField>();
    t->setText(text);
    t->setPosition(x, y);
    stage.addChild(t);
    return t;
}

/// The largest difference between the colour channels of two pixels.
int channelGap(uint32_t a, uint32_t b)
{
    int d = 0;
    for (int sh : {0, 8, 16}) d = std::max(d, std::abs(int((a >> sh) & 255) - int((b >> sh) & 255)));
    return d;
}

/// How many pixels of `shot`, on every `step`-th row and column, lie more than `tolerance` away
/// from the picture drawing of `stage`.
int pixelsApart(const BitmapData& shot, Stage& stage, int tolerance, int step = 1)
{
    BitmapData ref(shot.width(), shot.height(), false, 0xff000000u);
    ref.draw(stage);
    int far = 0;
    for (int y = 0; y < shot.height(); y += step)
        for (int x = 0; x < shot.width(); x += step) far += channelGap(shot.getPixel32(x, y), ref.getPixel32(x, y)) > tolerance;
    return far;
}

/// A scene using most of what the painters do.
void buildScene(Stage& stage)
{
    auto bg = std::make_shared<BitmapData>(64, 96, false, 0xff204060u);
    bg->fillRect({0, 48, 64, 48}, 0xff604020u);
    auto back = make<Bitmap>(bg);
    back->setScale(10);
    stage.addChild(back);

    auto star = "<path d='M0,-60 L18,-18 L60,-10 L28,20 L36,62 L0,40 L-36,62 L-28,20 L-60,-10 L-18,-18 Z' "
                "fill='#ffd23f' stroke='#2b1b3d' stroke-width='6'/>";
    for (int i = 0; i < 6; ++i) {
        auto s = shapeOf(star);
        s->setPosition(100 + i * 90, 150 + (i % 2) * 60);
        s->setRotation(i * 25);
        s->setScale(0.6 + i * 0.15);
        if (i == 2) s->setAlpha(0.5);
        if (i == 3) s->colorTransform = ColorTransform{0.2, 1, 1, 1, 200, 0, 0, 0};
        stage.addChild(s);
    }

    auto glow = shapeOf("<circle r='50' fill='#803010'/>");
    glow->setPosition(320, 450);
    glow->blendMode = BlendMode::Add;
    stage.addChild(glow);

    auto group = Sprite::make();
    group->setPosition(120, 600);
    for (int i = 0; i < 3; ++i) {
        auto sq = shapeOf("<rect width='120' height='120' fill='#ff5a5f'/>");
        sq->setX(i * 60);
        group->addChild(sq);
    }
    // Small pictures drawn unsmoothed and smoothed by turns, in a layer and out of it.
    auto checker = std::make_shared<BitmapData>(8, 8, false, 0xff2b1b3du);
    for (int y = 0; y < 8; ++y)
        for (int x = (y % 2); x < 8; x += 2) checker->setPixel32(x, y, 0xfffff6e3u);
    checker->markChanged();
    for (int i = 0; i < 2; ++i) {
        auto sharp = make<Bitmap>(checker, false);
        sharp->setScale(6);
        sharp->setPosition(200 + i * 60, 20);
        group->addChild(sharp);
        auto soft = make<Bitmap>(std::make_shared<BitmapData>(6, 6, false, 0xff3ecf6eu));
        soft->setScale(5);
        soft->setPosition(230 + i * 60, 80);
        group->addChild(soft);
    }
    auto sharpOut = make<Bitmap>(checker, false);
    sharpOut->setScale(5);
    sharpOut->setPosition(560, 20);
    stage.addChild(sharpOut);
    group->setAlpha(0.6);
    group->blendMode = BlendMode::Layer;
    stage.addChild(group);

    auto masked = shapeOf("<rect width='200' height='200' fill='#22b8cf'/>");
    masked->setPosition(400, 600);
    auto mask = shapeOf("<circle cx='100' cy='100' r='90' fill='#000'/>");
    mask->setPosition(400, 600);
    stage.addChild(masked);
    stage.addChild(mask);
    masked->setMask(mask);

    // A glow (filtered on the CPU) and a clip rectangle that is turned with its object.
    auto haloed = shapeOf("<rect x='-30' y='-30' width='60' height='60' fill='#fff6e3'/>");
    Filter halo;
    halo.color = 0x7c5cff;
    halo.blurX = halo.blurY = 12;
    halo.strength = 2;
    haloed->filters = {halo};
    haloed->setPosition(120, 400);
    stage.addChild(haloed);
    auto window = Sprite::make();
    window->addChild(shapeOf("<circle r='60' fill='#3ecf6e'/>"));
    window->scrollRect = Rect{-40, -40, 80, 80};
    window->setPosition(540, 420);
    window->setRotation(30);
    stage.addChild(window);

    // A star cut by a turned plain rectangle for a mask.
    auto cut = shapeOf(star);
    cut->setPosition(140, 700);
    auto box = shapeOf("<rect x='-40' y='-25' width='80' height='50' fill='#000'/>");
    box->setPosition(140, 700);
    box->setRotation(20);
    stage.addChild(cut);
    stage.addChild(box);
    cut->setMask(box);

    // A disc for a mask, marked hard-edged: cut directly.
    auto disc = shapeOf("<rect width='150' height='150' fill='#ff8fc7'/>");
    disc->setPosition(460, 800);
    auto round = shapeOf("<circle cx='75' cy='75' r='70' fill='#000'/>");
    round->setPosition(460, 800);
    round->hardEdge = true;
    stage.addChild(disc);
    stage.addChild(round);
    disc->setMask(round);

    auto label = make<TextField>();
    label->setSize(40);
    label->setBox(500, 60);
    label->setText("Brimble Frolix");
    label->setPosition(70, 850);
    label->setColor(0xfff6e3);
    stage.addChild(label);
}

} // namespace

class ScreenTest : public RuntimeFixture {};

TEST_F(ScreenTest, ScreenShowsWhatThePictureDrawingShows)
{
    buildScene(stage());
    auto screen = runtime->screenshot();
    ASSERT_TRUE(screen);
    ASSERT_EQ(screen->width(), stage().stageWidth());
    ASSERT_EQ(screen->height(), stage().stageHeight());
    BitmapData ref(screen->width(), screen->height(), false, 0xff000000u);
    ref.draw(stage());

    // Edges differ by antialiasing and filtering; the picture as a whole must agree.
    double total = 0;
    int far = 0;
    size_t n = size_t(screen->width()) * screen->height();
    for (int y = 0; y < screen->height(); ++y)
        for (int x = 0; x < screen->width(); ++x) {
            const int d = channelGap(screen->getPixel32(x, y), ref.getPixel32(x, y));
            total += d;
            far += d > 48;
        }
    EXPECT_LT(total / double(n), 1.5);
    EXPECT_LT(far, int(n / 200)) << "pixels far apart";
    // Spot checks away from edges: the background, the layered group's overlap, the mask.
    for (auto [x, y] : {std::pair{20, 20}, {200, 660}, {500, 700}, {405, 605}, {120, 400}, {84, 400}, {540, 420},
                        {540, 470}, {535, 875}, {468, 808}}) {
        uint32_t a = screen->getPixel32(x, y), b = ref.getPixel32(x, y);
        for (int sh : {0, 8, 16})
            EXPECT_NEAR(int((a >> sh) & 255), int((b >> sh) & 255), 3) << x << "," << y;
    }
}

TEST_F(ScreenTest, TurnedClipsAndMasksThePainterCanCutDrawWithoutALayer)
{
    auto window = Sprite::make();
    window->addChild(shapeOf("<circle r='60' fill='#3ecf6e'/>"));
    window->scrollRect = Rect{-40, -40, 80, 80};
    window->setPosition(200, 200);
    window->setRotation(30);
    stage().addChild(window);
    auto cut = shapeOf("<circle r='60' fill='#22b8cf'/>");
    cut->setPosition(400, 400);
    auto box = make<Sprite>();
    box->addChild(shapeOf("<rect x='-40' y='-25' width='80' height='50' fill='#000'/>"));
    box->setPosition(400, 400);
    box->setRotation(-15);
    stage().addChild(cut);
    stage().addChild(box);
    cut->setMask(box);
    const uint64_t before = gpuLayerCount();
    runtime->draw();
    EXPECT_EQ(gpuLayerCount(), before);
    // Within the turned box and outside it, past the edges' smoothing.
    auto screen = runtime->screenshot();
    EXPECT_EQ(screen->getPixel32(400, 400) & 0xffffffu, 0x22b8cfu);
    EXPECT_EQ(screen->getPixel32(400, 440) & 0xffffffu, stage().color & 0xffffffu);
    EXPECT_EQ(screen->getPixel32(200, 200) & 0xffffffu, 0x3ecf6eu);
    EXPECT_EQ(screen->getPixel32(200, 150) & 0xffffffu, stage().color & 0xffffffu);

    // A mask of another shape draws through a layer, a disc too unless its edge may be hard.
    box->removeChildren();
    box->addChild(shapeOf("<circle r='40' fill='#000'/>"));
    const uint64_t plain = gpuLayerCount();
    runtime->draw();
    EXPECT_EQ(gpuLayerCount(), plain + 1);
    box->hardEdge = true;
    runtime->draw();
    EXPECT_EQ(gpuLayerCount(), plain + 1);
    screen = runtime->screenshot();
    EXPECT_EQ(screen->getPixel32(400, 430) & 0xffffffu, 0x22b8cfu);
    EXPECT_EQ(screen->getPixel32(432, 432) & 0xffffffu, stage().color & 0xffffffu) << "outside the disc, in its box";
    box->removeChildren();
    box->addChild(shapeOf("<path d='M0,-40 L12,-12 L40,0 L12,12 L0,40 L-12,12 L-40,0 L-12,-12 Z' fill='#000'/>"));
    runtime->draw();
    EXPECT_EQ(gpuLayerCount(), plain + 2) << "a star cuts through a layer however it is marked";
}

TEST_F(ScreenTest, LiveShapesAndTextAreRasterisedOnce)
{
    auto s = shapeOf("<circle r='40' fill='#3ecf6e' stroke='#2b1b3d' stroke-width='6'/>");
    s->setPosition(200, 200);
    stage().addChild(s);
    auto t = textAt(stage(), "Score 12", 100, 400);
    // A glowing label keeps its glow: it is not filtered again every frame.
    auto glow = textAt(stage(), "Ready", 100, 600);
    glow->filters.push_back({.kind = Filter::Kind::Glow, .blurX = 4, .blurY = 4, .strength = 8});
    runtime->draw();
    uint64_t after = gpuRasterCount();
    for (int i = 0; i < 30; ++i) {
        s->setPosition(200 + i * 5, 200 + i * 3);
        s->setRotation(i * 12);
        s->setAlpha(1 - i / 40.0);
        t->setX(100 + i);
        t->setAlpha(0.5);
        glow->setY(600 + i);
        runtime->draw();
    }
    EXPECT_EQ(gpuRasterCount(), after);
    t->setText("Score 13");
    runtime->draw();
    EXPECT_EQ(gpuRasterCount(), after + 1);

    // Growing and shrinking away make a raster or two, not one a frame.
    const uint64_t still = gpuRasterCount();
    for (int i = 0; i <= 40; ++i) {
        s->setScale(i <= 20 ? 1 + i * 0.1 : 3 * std::pow(0.7, i - 20));
        runtime->draw();
    }
    EXPECT_LE(gpuRasterCount(), still + 3);
}

TEST_F(ScreenTest, AShapeFarLargerThanTheScreenIsRasterisedOnlyAroundWhatShows)
{
    // A veil reaching far past the screen, with a framed hole: held whole at this size, it
    // would take 100 million pixels.
    const double w = stage().stageWidth(), h = stage().stageHeight();
    auto veil = shapeOf("<path fill='#2b1b3d' fill-opacity='.72' fill-rule='evenodd' "
                        "d='M-5000-5000H5000V5000H-5000ZM100 100H400V500H100Z'/>"
                        "<rect x='98' y='98' width='304' height='404' fill='none' stroke='#fff6e3' stroke-width='4'/>");
    auto back = make<Bitmap>(std::make_shared<BitmapData>(int(w), int(h), false, 0xff3ecf6eu));
    stage().addChild(back);
    stage().addChild(veil);
    auto matchesPictureDrawing = [&](const char* what) {
        EXPECT_LT(pixelsApart(*runtime->screenshot(), stage(), 24, 3), 20) << what;
    };
    const uint64_t made = gpuRasterCount(), pixels = gpuRasterPixels();
    runtime->draw();
    EXPECT_EQ(gpuRasterCount(), made + 1);
    EXPECT_LE(double(gpuRasterPixels() - pixels), 1.6 * 1.6 * w * h);
    matchesPictureDrawing("in place");
    // Moved a little, it draws from the same raster; moved past its margin, from a new one.
    veil->setPosition(w / 10, h / 10);
    runtime->draw();
    EXPECT_EQ(gpuRasterCount(), made + 1);
    matchesPictureDrawing("moved a little");
    veil->setPosition(-w, h / 2);
    runtime->draw();
    EXPECT_EQ(gpuRasterCount(), made + 2);
    matchesPictureDrawing("moved far");
    // Turned and enlarged, still only around what shows.
    const uint64_t before = gpuRasterPixels();
    veil->setRotation(20);
    veil->setScale(1.5);
    runtime->draw();
    EXPECT_LE(double(gpuRasterPixels() - before), 1.6 * 1.6 * 4 * w * h);
    matchesPictureDrawing("turned");
}

TEST_F(ScreenTest, KeptTreesHaveTheirArtRasterisedAheadAndKeptWhileUnseen)
{
    auto curtain = Sprite::make();
    auto s = shapeOf("<circle r='40' fill='#3ecf6e' stroke='#2b1b3d' stroke-width='6'/>");
    s->setPosition(200, 200);
    s->setScale(1.5);
    curtain->addChild(s);
    curtain->setVisible(false);
    stage().addChild(curtain);
    runtime->keepDrawing({curtain});
    const uint64_t before = gpuRasterCount();
    runtime->draw();
    EXPECT_EQ(gpuRasterCount(), before + 1) << "made ahead at the scale it shows at";
    // Unseen for far longer than rasters are kept, it shows again at no cost.
    for (int i = 0; i < 400; ++i) runtime->draw();
    curtain->setVisible(true);
    runtime->draw();
    EXPECT_EQ(gpuRasterCount(), before + 1);
}

TEST_F(ScreenTest, APicturePartlyUnderOpaquePicturesIsDrawnOnlyWhereItShows)
{
    const double w = stage().stageWidth(), h = stage().stageHeight();
    // A field picture with a band across it, under an opaque picture that hides its middle
    // third (not on pixel edges) and a smaller one that hides too little to count.
    auto pic = std::make_shared<BitmapData>(64, 96, false, 0xff336699u);
    pic->fillRect({0, 40, 64, 16}, 0xffffd23fu);
    auto field = make<Bitmap>(pic);
    field->setScaleX(w / 64);
    field->setScaleY(h / 96);
    stage().addChild(field);
    auto cover = make<Bitmap>(std::make_shared<BitmapData>(8, 8, false, 0xff2b1b3du));
    cover->setPosition(w * 0.2 + 0.3, h / 3 + 0.6);
    cover->setScaleX(w * 0.6 / 8);
    cover->setScaleY(h / 3 / 8);
    stage().addChild(cover);
    auto small = make<Bitmap>(std::make_shared<BitmapData>(8, 8, false, 0xff22b8cfu));
    small->setPosition(10, 10);
    stage().addChild(small);

    const uint64_t before = gpuDrawnPixels();
    runtime->draw();
    const double screens = double(gpuDrawnPixels() - before) / (w * h);
    EXPECT_LE(screens, 1.0 + 64 / (w * h)); // the field is drawn under the small one
    EXPECT_GT(screens, 0.99 - 0.6 / 3);

    // Where it shows, it shows as the picture does drawn whole.
    auto shot = runtime->screenshot();
    EXPECT_LT(pixelsApart(*shot, stage(), 24, 3), int(w * h / 9 / 500));
    BitmapData ref(int(w), int(h), false, 0xff000000u);
    ref.draw(stage());
    for (auto [x, y] : {std::pair{5, 5}, {int(w / 2), int(h / 2)}, {int(w / 2), int(h * 0.45)},
                        {int(w * 0.1), int(h * 0.45)}, {int(w * 0.9), int(h * 0.5)}, {int(w / 2), int(h) - 5}})
        EXPECT_EQ(shot->getPixel32(x, y), ref.getPixel32(x, y)) << x << "," << y;
}

TEST_F(ScreenTest, WhatLiesUnderTheOpaqueMiddleOfAPictureIsLeftOut)
{
    const double w = stage().stageWidth(), h = stage().stageHeight();
    auto field = make<Bitmap>(std::make_shared<BitmapData>(int(w), int(h), false, 0xff336699u));
    stage().addChild(field);
    // A plate: an opaque disc in a soft rim, on a clear square; enlarged, then lying straight.
    auto plate = std::make_shared<BitmapData>(160, 160, true, 0);
    for (int y = 0; y < 160; ++y)
        for (int x = 0; x < 160; ++x) {
            const double d = std::hypot(x + 0.5 - 80, y + 0.5 - 80);
            if (d <= 64) plate->setPixel32(x, y, 0xfffff6e3u);
            else if (d <= 76) plate->setPixel32(x, y, 0x802b1b3du);
        }
    plate->markChanged();
    auto shown = make<Bitmap>(plate);
    shown->setScale(2.5);
    shown->setPosition(100.3, 200.6);
    stage().addChild(shown);

    const uint64_t before = gpuDrawnPixels();
    runtime->draw();
    const double drawn = double(gpuDrawnPixels() - before), plateArea = 400.0 * 400.0;
    EXPECT_LT(drawn, w * h + plateArea - 0.25 * plateArea);

    // It looks as it does drawn whole: the field beside it and through its rim, the plate over
    // its middle, and at the edges of what was left out.
    auto shot = runtime->screenshot();
    BitmapData ref(int(w), int(h), false, 0xff000000u);
    ref.draw(stage());
    const Rect core = plate->opaqueCore();
    for (auto [x, y] : {std::pair{50, 50}, {300, 400}, {300, 220}, {110, 400}, {int(w) - 5, int(h) - 5},
                        {int(100.3 + core.x * 2.5) + 2, 400}, {int(100.3 + core.right() * 2.5) - 2, 400},
                        {300, int(200.6 + core.y * 2.5) + 2}, {300, int(200.6 + core.bottom() * 2.5) - 2}}) {
        const uint32_t a = shot->getPixel32(x, y), b = ref.getPixel32(x, y);
        for (int sh : {0, 8, 16})
            EXPECT_NEAR(int((a >> sh) & 255), int((b >> sh) & 255), 8) << x << "," << y;
    }

    // Turned, it still hides what lies wholly under the middle of its disc, and nothing that
    // shows past the disc's edge.
    auto under = shapeOf("<rect x='-40' y='-40' width='80' height='80' fill='#ff0000'/>");
    under->setPosition(300.3, 400.6);
    stage().addChildAt(under, 1);
    const int coveredStraight = countCovered(stage(), {0, 0, w, h});
    EXPECT_GE(coveredStraight, 1);
    shown->setRotation(25);
    // Its centre kept where it was, on the red square's.
    const Matrix at = shown->matrix();
    shown->setPosition(shown->x() + 300.3 - at.apply({80, 80}).x, shown->y() + 400.6 - at.apply({80, 80}).y);
    EXPECT_EQ(countCovered(stage(), {0, 0, w, h}), coveredStraight);
    under->setScale(2.2);
    EXPECT_EQ(countCovered(stage(), {0, 0, w, h}), coveredStraight - 1);
    under->setScale(1);
    shot = runtime->screenshot();
    BitmapData turned(int(w), int(h), false, 0xff000000u);
    turned.draw(stage());
    for (int y = 250; y < 560; y += 7)
        for (int x = 150; x < 460; x += 7) {
            EXPECT_LE(channelGap(shot->getPixel32(x, y), turned.getPixel32(x, y)), 40) << x << "," << y;
        }
}

TEST_F(ScreenTest, WhatLiesUnderAnOpaqueShapeIsLeftOutOnceItsPictureIsMade)
{
    const double w = stage().stageWidth(), h = stage().stageHeight();
    auto field = make<Bitmap>(std::make_shared<BitmapData>(int(w), int(h), false, 0xff336699u));
    stage().addChild(field);
    auto tile = make<Bitmap>(std::make_shared<BitmapData>(60, 60, false, 0xffff0000u));
    tile->setPosition(270, 370);
    stage().addChild(tile);
    auto disc = shapeOf("<circle r='150' fill='#ffd23f' stroke='#2b1b3d' stroke-width='8'/>");
    disc->setPosition(300.4, 400.7);
    stage().addChild(disc);
    auto drawnNow = [&] {
        const uint64_t before = gpuDrawnPixels();
        runtime->draw();
        return double(gpuDrawnPixels() - before);
    };
    auto matchesPictureDrawing = [&](const char* what) {
        EXPECT_LT(pixelsApart(*runtime->screenshot(), stage(), 40, 3), 30) << what;
    };
    // Drawn a little see-through, it hides nothing: what is drawn then is the measure (and its
    // picture is made).
    auto uncut = [&] {
        disc->setAlpha(0.99);
        drawnNow();
        const double all = drawnNow();
        disc->setAlpha(1);
        return all;
    };
    const double straight = uncut();
    // Its picture made, the field is cut around the square its middle holds, and the tile is left out.
    EXPECT_LT(drawnNow(), straight - 0.35 * 300 * 300);
    matchesPictureDrawing("straight");

    // Turned, it still hides what lies under its middle.
    disc->setRotation(30);
    const double turned = uncut();
    EXPECT_LT(drawnNow(), turned - 60 * 60 - 10000);
    matchesPictureDrawing("turned");

    // See-through, blended or tinted lighter, it hides nothing.
    disc->setRotation(0);
    disc->setAlpha(0.6);
    drawnNow();
    EXPECT_GE(drawnNow(), straight - 1);
    matchesPictureDrawing("see-through");
    disc->setAlpha(1);
    disc->blendMode = BlendMode::Multiply;
    drawnNow();
    EXPECT_GE(drawnNow(), straight - 1);
    disc->blendMode = BlendMode::Normal;
    disc->colorTransform = ColorTransform{1, 1, 1, 1, 0, 0, 0, -40};
    drawnNow();
    EXPECT_GE(drawnNow(), straight - 1);
    matchesPictureDrawing("tinted");
}

TEST_F(ScreenTest, WhatOpaquePicturesCoverWhollyIsLeftOut)
{
    const double w = stage().stageWidth(), h = stage().stageHeight();
    const double seam = std::floor(h / 2) + 0.4;
    // Below: a field picture, shapes, a text and a glowing shape, in colours that must not show.
    auto field = make<Bitmap>(std::make_shared<BitmapData>(int(w), int(h), false, 0xffff0000u));
    stage().addChild(field);
    auto below = Sprite::make();
    for (int i = 0; i < 4; ++i) {
        auto s = shapeOf("<circle r='30' fill='#00ff00'/>");
        s->setPosition(80 + i * 120, i % 2 ? seam : 200);
        below->addChild(s);
    }
    auto text = make<TextField>();
    text->setText("under");
    text->setColor(0x00ff00);
    text->setPosition(40, seam - 10);
    below->addChild(text);
    auto glow = shapeOf("<rect width='40' height='40' fill='#00ff00'/>");
    glow->filters.push_back({.kind = Filter::Kind::Glow, .blurX = 8, .blurY = 8, .strength = 2});
    glow->setPosition(300, 700);
    below->addChild(glow);
    stage().addChild(below);
    const int belowCount = 1 + 6;

    // Above: two opaque halves meeting at a seam that is not on a pixel edge, one turned.
    auto top = make<Bitmap>(std::make_shared<BitmapData>(16, 16, false, 0xff2040a0u));
    top->setScaleX(w / 16);
    top->setScaleY(seam / 16);
    auto bottom = make<Bitmap>(std::make_shared<BitmapData>(16, 16, false, 0xffa04020u));
    bottom->setRotation(180);
    bottom->setScaleX(w / 16);
    bottom->setScaleY((h - seam) / 16);
    bottom->setPosition(w, h);
    stage().addChild(top);
    stage().addChild(bottom);
    EXPECT_EQ(countCovered(stage(), {0, 0, w, h}), belowCount);
    auto shot = runtime->screenshot();
    for (int y = 0; y < int(h); ++y)
        for (int x : {0, 80, 200, int(w) - 1}) {
            const uint32_t want = y + 0.5 < seam ? 0xff2040a0u : 0xffa04020u;
            ASSERT_EQ(shot->getPixel32(x, y), want) << x << "," << y;
        }

    // What does not hide: a half that lets the field show at its edge, a faded, a turned, a
    // transparent or a blended picture.
    struct Case {
        const char* what;
        std::function<void()> change, undo;
    };
    std::vector<Case> cases = {
        {"short", [&] { bottom->setScaleY((h - seam - 3) / 16); }, [&] { bottom->setScaleY((h - seam) / 16); }},
        {"faded", [&] { top->setAlpha(0.99); }, [&] { top->setAlpha(1); }},
        {"turned", [&] { top->setRotation(1); }, [&] { top->setRotation(0); }},
        {"blended", [&] { top->blendMode = BlendMode::Multiply; }, [&] { top->blendMode = BlendMode::Normal; }},
        {"transparent", [&] { top->setBitmapData(std::make_shared<BitmapData>(16, 16, true, 0xff2040a0u)); },
         [&] { top->setBitmapData(std::make_shared<BitmapData>(16, 16, false, 0xff2040a0u)); }},
    };
    for (auto& c : cases) {
        c.change();
        EXPECT_LT(countCovered(stage(), {0, 0, w, h}), belowCount) << c.what;
        auto seen = runtime->screenshot();
        c.undo();
        if (std::string(c.what) == "short") {
            EXPECT_EQ(seen->getPixel32(10, int(seam) + 1), 0xffff0000u);
        }
    }
    EXPECT_EQ(countCovered(stage(), {0, 0, w, h}), belowCount);

    // Covered for longer than unused textures are kept, the pictures, shapes and text below
    // show again at once.
    glow->removeFromParent();
    for (int i = 0; i < 400; ++i) runtime->draw();
    const uint64_t uploads = gpuUploadCount(), rasters = gpuRasterCount();
    top->setVisible(false);
    bottom->setVisible(false);
    runtime->draw();
    EXPECT_EQ(gpuUploadCount(), uploads);
    EXPECT_EQ(gpuRasterCount(), rasters);
}

TEST_F(ScreenTest, PicturesAskedForAheadAreTexturesBeforeTheirFirstDrawing)
{
    std::vector<std::shared_ptr<BitmapData>> pics;
    for (int i = 0; i < 3; ++i) pics.push_back(std::make_shared<BitmapData>(1200, 1200, false, 0xff336699u));
    runtime->draw();
    runtime->prepareTextures({pics.begin(), pics.end()});
    const uint64_t before = gpuUploadCount();
    // A few megabytes a frame: not all in the first one, all within a few.
    runtime->draw();
    EXPECT_LT(gpuUploadCount(), before + 3);
    for (int i = 0; i < 3; ++i) runtime->draw();
    EXPECT_EQ(gpuUploadCount(), before + 3);
    // Undrawn for longer than textures are kept, they are still there when first drawn.
    for (int i = 0; i < 400; ++i) runtime->draw();
    for (auto& p : pics) stage().addChild(make<Bitmap>(p));
    runtime->draw();
    EXPECT_EQ(gpuUploadCount(), before + 3);
    // A picture that is gone leaves the list; a new list replaces the old one.
    pics.pop_back();
    stage().removeChildren();
    auto fresh = std::make_shared<BitmapData>(64, 64, false, 0xff000000u);
    runtime->prepareTextures({fresh});
    runtime->draw();
    EXPECT_EQ(gpuUploadCount(), before + 4);
}

TEST_F(ScreenTest, SmallPicturesSharingTexturesShowOnlyTheirOwnPixels)
{
    // Side by side in shared textures, each magnified: its edge pixels are its own, and
    // what lies beyond them is the stage.
    std::vector<std::shared_ptr<BitmapData>> pics;
    for (int i = 0; i < 40; ++i) {
        const uint32_t rgb = 0x101010u * uint32_t(i % 8 + 4) ^ (uint32_t(i) * 0x2f0b17u & 0xffffffu);
        pics.push_back(std::make_shared<BitmapData>(12 + i % 5, 10, false, 0xff000000u | rgb));
        auto b = make<Bitmap>(pics.back());
        b->setScale(4);
        b->setPosition(20 + (i % 8) * 76, 20 + (i / 8) * 60);
        stage().addChild(b);
    }
    auto screen = runtime->screenshot();
    for (int i = 0; i < 40; ++i) {
        const int x = 20 + (i % 8) * 76, y = 20 + (i / 8) * 60, w = pics[size_t(i)]->width() * 4;
        const uint32_t own = pics[size_t(i)]->getPixel32(0, 0) & 0xffffffu;
        EXPECT_EQ(screen->getPixel32(x, y) & 0xffffffu, own) << i;
        EXPECT_EQ(screen->getPixel32(x + w - 1, y + 39) & 0xffffffu, own) << i;
        EXPECT_EQ(screen->getPixel32(x + w + 1, y + 20) & 0xffffffu, stage().color & 0xffffffu) << i;
    }
    auto changesOfAFrame = [&] {
        const uint64_t before = gpuTextureChanges();
        runtime->draw();
        return gpuTextureChanges() - before;
    };
    const uint64_t changes = changesOfAFrame();

    // A picture drawn into, and one added, after others in their texture were drawn: they
    // show at once, in their own textures for that frame, and in the shared one after.
    pics[7]->fillRect({0, 0, 100, 100}, 0xff3ecf6eu);
    pics[7]->markChanged();
    auto added = make<Bitmap>(std::make_shared<BitmapData>(14, 10, false, 0xffff8fc7u));
    added->setScale(4);
    added->setPosition(20, 400);
    stage().addChild(added);
    for (int frame = 0; frame < 3; ++frame) {
        screen = runtime->screenshot();
        EXPECT_EQ(screen->getPixel32(20 + 7 * 76 + 4, 24) & 0xffffffu, 0x3ecf6eu) << frame;
        EXPECT_EQ(screen->getPixel32(20 + 7 * 76, 20 + 39) & 0xffffffu, 0x3ecf6eu) << frame;
        EXPECT_EQ(screen->getPixel32(20 + 6 * 76 + 4, 24) & 0xffffffu, pics[6]->getPixel32(0, 0) & 0xffffffu);
        EXPECT_EQ(screen->getPixel32(20 + 55, 439) & 0xffffffu, 0xff8fc7u) << frame;
        EXPECT_EQ(screen->getPixel32(20 + 57, 420) & 0xffffffu, stage().color & 0xffffffu) << frame;
    }
    EXPECT_EQ(changesOfAFrame(), changes);
}

TEST_F(ScreenTest, PicturesMostlyClearAreDrawnOnlyOverWhatTheyHold)
{
    // Two soft-edged blots in opposite corners of a clear picture, drawn straight and turned
    // and magnified: little of the box is drawn, and the screen still shows the picture.
    auto pic = std::make_shared<BitmapData>(240, 200, true, 0);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 240; ++x) {
            const double d = std::min(std::hypot(x - 30.0, y - 30.0), std::hypot(x - 205.0, y - 170.0));
            const double a = std::clamp(24 - d, 0.0, 1.0);
            if (a > 0) pic->setPixel32(x, y, (uint32_t(a * 255) << 24) | 0x00ff5a5fu);
        }
    pic->markChanged();
    auto straight = make<Bitmap>(pic);
    straight->setPosition(30.4, 40.7);
    stage().addChild(straight);
    auto turned = make<Bitmap>(pic);
    turned->setPosition(380, 420);
    turned->setRotation(35);
    turned->setScale(1.7);
    stage().addChild(turned);
    runtime->draw();
    const uint64_t before = gpuDrawnPixels();
    runtime->draw();
    const double drawn = double(gpuDrawnPixels() - before), boxes = 240.0 * 200 * (1 + 1.7 * 1.7);
    EXPECT_LT(drawn, boxes * 0.6);

    auto shot = runtime->screenshot();
    EXPECT_LT(pixelsApart(*shot, stage(), 24), 40);

    // A disc turned many ways: no pixel inside it is missed where the parts drawn meet.
    auto disc = std::make_shared<BitmapData>(200, 200, true, 0);
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            const double a = std::clamp(96 - std::hypot(x - 100.0, y - 100.0), 0.0, 1.0);
            if (a > 0) disc->setPixel32(x, y, (uint32_t(a * 255) << 24) | 0x00ff5a5fu);
        }
    disc->markChanged();
    for (int round = 0; round < 8; ++round) {
        stage().removeChildren();
        std::vector<std::shared_ptr<Bitmap>> copies;
        for (int i = 0; i < 8; ++i) {
            copies.push_back(make<Bitmap>(disc));
            copies.back()->setPosition(150 + (i % 2) * 300 + round * 0.37, 20 + (i / 2) * 230 + round * 0.61);
            copies.back()->setRotation(17 + 41 * i + 7.3 * round);
            copies.back()->setScale(0.8 + 0.04 * i + 0.03 * round);
            stage().addChild(copies.back());
        }
        shot = runtime->screenshot();
        for (const auto& b : copies)
            for (double y = -90; y <= 90; y += 0.5)
                for (double x = -90; x <= 90; x += 0.5) {
                        const Vec2 at = b->concatenatedMatrix().apply({100 + x, 100 + y});
                        if (std::hypot(x, y) > 90 || at.x < 0 || at.y < 0 || at.x >= shot->width() ||
                            at.y >= shot->height())
                            continue;
                        const uint32_t px = shot->getPixel32(int(at.x), int(at.y));
                        for (int sh : {0, 8, 16})
                            ASSERT_NEAR(int((px >> sh) & 255), int((0xff5a5fu >> sh) & 255), 3) << at.x << "," << at.y;
                    }
    }
}

TEST_F(ScreenTest, RastersMadeAndDroppedAgainAndAgainReuseTheirSharedTextures)
{
    // A score counting up for a long game: each new text is a new raster, the old one goes.
    auto t = textAt(stage(), "0", 100, 100);
    t->setSize(30);
    textAt(stage(), "Round 1", 100, 300);
    runtime->draw();
    const int64_t pages = gpuPages();
    for (int i = 0; i < 3000; ++i) {
        t->setText(std::to_string(i * 7919 % 100000));
        t->setSize(20 + i % 17);
        runtime->draw();
    }
    EXPECT_LE(gpuPages(), std::max<int64_t>(pages, 1));
}

TEST_F(ScreenTest, APageWithRoomOnlyOnTallerShelvesTakesAPictureRatherThanOpeningAnother)
{
    // Sixteen pictures fill a page with four shelves; one goes, and a smaller picture, too low
    // for those shelves by the usual measure and with no room below them, takes its place.
    std::vector<std::shared_ptr<Bitmap>> shown;
    for (int i = 0; i < 16; ++i) {
        auto b = make<Bitmap>(std::make_shared<BitmapData>(1000, 1000, false, 0xff204060u + uint32_t(i)));
        b->setScale(0.1);
        b->setPosition(20 + (i % 4) * 110, 20 + (i / 4) * 110);
        stage().addChild(b);
        shown.push_back(b);
    }
    runtime->draw();
    const int64_t pages = gpuPages();
    stage().removeChild(shown[7].get());
    shown[7].reset();
    for (int i = 0; i < 320; ++i) runtime->draw(); // past the frames an unused picture is kept
    auto small = make<Bitmap>(std::make_shared<BitmapData>(300, 300, false, 0xffff5a5fu));
    small->setPosition(100, 600);
    stage().addChild(small);
    runtime->draw();
    EXPECT_EQ(gpuPages(), pages);
    EXPECT_EQ(runtime->screenshot()->getPixel32(250, 750), 0xffff5a5fu);
}

TEST_F(ScreenTest, FrameTimesAreMeasured)
{
    BitmapData floor(640, 960, false, 0xff336699u);
    double ms = runtime->measureFloorFrame(floor);
    EXPECT_GT(ms, 0);
    auto shot = runtime->screenshot();
    EXPECT_EQ(shot->getPixel32(10, 10) >> 24, 0xffu);
}

} // namespace vyra::test
