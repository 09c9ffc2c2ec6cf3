// vyra-sheet: a contact sheet of clip art, drawn the way the game draws it.
//
//   vyra-sheet FILE.svg OUT.png          every clip class of the file, each with its name
//   vyra-sheet FILE.svg OUT.png CLIP     every frame of one clip, with its number and label
//
// Clips come from the application's own loader and are converted to pictures by the kit,
// exactly as a game converts its art; `--direct` draws the vector clips straight instead.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/app/Clock.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"

namespace {

using namespace vyra;

constexpr int kCell = 220;       ///< picture area of a cell, in pixels
constexpr int kCaption = 30;     ///< caption strip below it
constexpr int kPad = 12;         ///< around the picture
constexpr uint32_t kPaper = 0xfffff6e3;
constexpr uint32_t kCellFill = 0xffffffff;
constexpr uint32_t kInk = 0x2b1b3d;

struct Item {
    std::string cls;
    int frame = 1;
    std::string caption;
};

/// Bounds of the clip over the frames to be shown, in its own units.
Rect boundsOver(Library& lib, const std::string& cls, const std::vector<int>& frames)
{
    auto probe = lib.create(cls);
    Rect r;
    for (int f : frames) {
        probe->gotoAndStop(f);
        r = r.united(probe->getBounds(probe.get()));
    }
    return r;
}

void drawCaption(BitmapData& sheet, const std::string& text, double x, double y, double w)
{
    TextField tf;
    TextFormat fmt;
    fmt.font = "_sans"; // names and labels may be in any script
    fmt.size = 15;
    fmt.color = kInk;
    fmt.align = TextAlign::Center;
    tf.setFormat(fmt);
    tf.setBox(w, kCaption);
    tf.setText(text);
    sheet.draw(tf, Matrix::translation(x, y + 4));
}

/// Cell pixels from clip units: `bounds` fitted and centred in the picture area at (cx, cy).
double fitScale(const Rect& bounds)
{
    double side = std::max({bounds.w, bounds.h, 1.0});
    return std::min(4.0, (kCell - 2 * kPad) / side);
}

Matrix placeIn(const Rect& bounds, double cx, double cy)
{
    double scale = fitScale(bounds);
    return Matrix::translation(cx + kCell / 2.0, cy + kCell / 2.0) * Matrix::scaling(scale, scale) *
           Matrix::translation(-(bounds.x + bounds.w / 2), -(bounds.y + bounds.h / 2));
}

/// Converts frames of a clip with the kit, ticking the runtime until it is done.
std::shared_ptr<kit::mcToBitmapAS3> convert(const std::shared_ptr<MovieClip>& clip, kit::FrameArg frames,
                                            double scale, Runtime& rt, ManualClock& clock)
{
    kit::ConversionOptions opts;
    opts.frames = frames;
    opts.resolution = scale;
    opts.transparent = true;
    opts.waitAFrame = false;
    auto done = std::make_shared<bool>(false);
    opts.callback = std::function<void()>([done] { *done = true; });
    auto conv = kit::mcToBitmapAS3::create(clip, opts);
    for (int i = 0; i < 6000 && !*done; ++i) {
        clock.advance(1000.0 / 60.0);
        rt.pumpEvents();
        rt.tick();
    }
    return conv;
}

void drawPicture(BitmapData& sheet, const kit::mcToBitmapAS3& conv, int index, const Matrix& place)
{
    auto bo = conv.getBitmapObject(index);
    if (!bo || !bo->vBD) return;
    sheet.drawBitmap(*bo->vBD, place * Matrix::translation(bo->vX, bo->vY) * Matrix::scaling(bo->vScaleX, bo->vScaleY));
}

int usage()
{
    std::fprintf(stderr, "usage: vyra-sheet [--direct] FILE.svg OUT.png [CLIP]\n");
    return 2;
}

} // namespace

int main(int argc, char** argv)
{
    bool direct = false;
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--direct") direct = true;
        else if (a.rfind("--", 0) == 0) return usage();
        else args.push_back(a);
    }
    if (args.size() < 2 || args.size() > 3) return usage();
    const std::string file = args[0], out = args[1];

    Runtime rt(RuntimeOptions{.width = 64, .height = 64, .resizable = false});
    auto clock = std::make_unique<ManualClock>();
    ManualClock& clk = *clock;
    rt.setClock(std::move(clock));
    Library& lib = rt.library();
    lib.addFile(file);
    try {
        lib.load(file);
    } catch (const ArtError& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }

    // What goes on the sheet: each class at its first frame, or each frame of one class.
    std::vector<Item> items;
    std::vector<Rect> bounds;
    if (args.size() == 3) {
        const std::string cls = args[2];
        auto def = lib.find(cls);
        if (!def) {
            std::fprintf(stderr, "%s: no clip \"%s\"\n", file.c_str(), cls.c_str());
            return 1;
        }
        std::vector<int> all;
        for (int f = 1; f <= def->frames; ++f) all.push_back(f);
        Rect r = boundsOver(lib, cls, all);
        for (int f = 1; f <= def->frames; ++f) {
            std::string caption = std::to_string(f);
            for (auto& [label, lf] : def->labels)
                if (lf == f) caption += " " + label;
            items.push_back({cls, f, caption});
            bounds.push_back(r);
        }
    } else {
        for (auto& cls : lib.classNames(file)) {
            items.push_back({cls, 1, cls});
            bounds.push_back(boundsOver(lib, cls, {1}));
        }
    }
    if (items.empty()) {
        std::fprintf(stderr, "%s: no clips\n", file.c_str());
        return 1;
    }

    const int cols = std::min<int>(int(items.size()), args.size() == 3 ? 8 : 5);
    const int rows = (int(items.size()) + cols - 1) / cols;
    const int cellW = kCell, cellH = kCell + kCaption, gap = 10;
    BitmapData sheet(gap + cols * (cellW + gap), gap + rows * (cellH + gap), false, kPaper);
    // One clip: one conversion of all its frames. Every clip: each class's first frame.
    std::shared_ptr<kit::mcToBitmapAS3> whole;
    if (args.size() == 3 && !direct) whole = convert(lib.create(items[0].cls), 0, fitScale(bounds[0]), rt, clk);
    for (size_t i = 0; i < items.size(); ++i) {
        double x = gap + double(i % cols) * (cellW + gap), y = gap + double(i / cols) * (cellH + gap);
        sheet.fillRect({x, y, double(cellW), double(kCell)}, kCellFill);
        Matrix place = placeIn(bounds[i], x, y);
        if (direct) {
            auto clip = lib.create(items[i].cls);
            clip->gotoAndStop(items[i].frame);
            sheet.draw(*clip, place);
        } else if (whole) {
            drawPicture(sheet, *whole, items[i].frame, place);
        } else {
            auto conv = convert(lib.create(items[i].cls), 1, fitScale(bounds[i]), rt, clk);
            drawPicture(sheet, *conv, 1, place);
            conv->destroyAll();
        }
        drawCaption(sheet, items[i].caption, x, y + kCell, cellW);
    }
    if (whole) whole->destroyAll();
    if (!sheet.savePng(out)) {
        std::fprintf(stderr, "cannot write %s\n", out.c_str());
        return 1;
    }
    std::printf("%s: %zu %s\n", out.c_str(), items.size(), args.size() == 3 ? "frames" : "clips");
    return 0;
}
