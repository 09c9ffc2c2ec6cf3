// vyra-bench-kit [--size WxH] [--seconds S] [--shot FILE.png]: the cost of a frame of converted art.
//
// A full-screen background, 60 turned and scaled converted sprites and 100 particles are
// ticked and drawn through the real renderer, and one line of JSON gives the tick and draw
// times beside the floor: a full-screen opaque picture drawn alone, measured the same way.
#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapQueue.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Stage.hpp"

using namespace vyra;

namespace {

constexpr int kSprites = 60;
constexpr double kDesignW = 640, kDesignH = 960;

// Picks the sample at the rounded rank, without interpolating: for 300 samples and p 0.99,
// floor(0.99 * 299 + 0.5) is 296, the 297th smallest. The vector is taken by value because sorting
// must not reorder the caller's samples. An empty list gives 0.
double percentile(std::vector<double> v, double p)
{
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    size_t i = size_t(std::min<double>(double(v.size() - 1), std::floor(p * double(v.size() - 1) + 0.5)));
    return v[i];
}

double msSince(std::chrono::steady_clock::time_point t0)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

std::string artFile()
{
    namespace fs = std::filesystem;
    // The tool lives in build/<preset>/; its art beside its source.
    fs::path exe = fs::read_symlink("/proc/self/exe");
    // Three parents climb from the program to its preset folder, to build/, then to the repository
    // root, so the working directory does not matter.
    return (exe.parent_path().parent_path().parent_path() / "tools" / "bench-kit" / "bench.svg").string();
}

// A moving sprite; vx and vy are design units a tick, spin is degrees a tick.
struct Bee {
    std::shared_ptr<kit::bitmapClip> clip;
    double vx, vy, spin;
};

} // namespace

int main(int argc, char** argv)
{
    int width = 1080, height = 1920;
    double seconds = 5;
    std::string shot;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        if (a == "--size" && i + 1 < argc) {
            if (std::sscanf(argv[++i], "%dx%d", &width, &height) != 2 || width <= 0 || height <= 0) {
                std::fprintf(stderr, "bad --size, want WxH\n");
                return 2;
            }
        } else if (a == "--shot" && i + 1 < argc) {
            shot = argv[++i];
        } else if (a == "--seconds" && i + 1 < argc) {
            seconds = std::atof(argv[++i]);
        } else {
            std::fprintf(stderr, "usage: vyra-bench-kit [--size WxH] [--seconds S] [--shot FILE.png]\n");
            return 2;
        }
    }
    // Must come before the Runtime is built. A driver already set by the caller is kept, so the
    // bench can also run on a real display.
    if (!std::getenv("SDL_VIDEODRIVER")) setenv("SDL_VIDEODRIVER", "offscreen", 1);

    Runtime rt(RuntimeOptions{.width = width, .height = height, .resizable = false});
    auto manual = std::make_unique<ManualClock>();
    // The runtime takes ownership of the clock below; this plain pointer is kept to advance it by
    // hand.
    ManualClock* clock = manual.get();
    rt.setClock(std::move(manual));
    // A fixed seed gives the same starting layout and speeds on every run of the same size, so
    // that timings can be compared.
    rt.setRandom(std::make_unique<SeededRandom>(42));
    auto& lib = rt.library();
    lib.addFile(artFile());

    // The smaller ratio makes the design fit both ways: 1080x1920 pixels give min(1.6875, 2) =
    // 1.6875.
    const double scale = std::min(rt.pixelWidth() / kDesignW, rt.pixelHeight() / kDesignH);
    auto queue = kit::mcToBitmapQueue::create();
    // Every conversion reports to the same queue, so the single startConversion below covers all
    // three pictures. The resolution is the world's scale, which ties the converted bitmaps to the
    // size they are shown at.
    auto convert = [&](const char* cls, bool transparent, std::optional<Rect> rect, double margin) {
        kit::ConversionOptions o;
        o.resolution = scale;
        o.transparent = transparent;
        o.limitRect = rect;
        o.downscale = 0;
        o.margin = margin;
        o.callback = queue;
        return kit::mcToBitmapAS3::create(lib.create(cls), o);
    };
    auto bg = convert("BenchMeadow", false, Rect{0, 0, kDesignW, kDesignH}, 0);
    auto bee = convert("BenchBee", true, std::nullopt, 4);
    auto sparkle = convert("BenchSparkle", true, std::nullopt, 4);
    bool ready = false;
    queue->startConversion([&] { ready = true; });
    // Conversion advances with the ticks, and finishes here so that none of its cost enters the
    // samples.
    while (!ready) {
        clock->advance(1000.0 / 60);
        rt.tick();
    }

    // Design units to pixels; the backdrop is stretched to the screen's height.
    auto world = Sprite::make();
    world->setScale(scale);
    rt.stage().addChild(world);
    // For 1080x1920 this is 1920 / 1.6875, about 1138 design units, so the backdrop is stretched
    // by about 1.19 in height and not at all in width.
    const double designH = rt.pixelHeight() / scale;
    auto backdrop = kit::bitmapClip::create(bg);
    backdrop->setScaleX(rt.pixelWidth() / scale / kDesignW);
    backdrop->setScaleY(designH / kDesignH);
    world->addChild(backdrop);
    auto& rnd = rt.random();
    std::vector<Bee> bees;
    for (int i = 0; i < kSprites; ++i) {
        auto c = kit::bitmapClip::create(bee);
        // The order of these draws is part of the layout: adding or moving one changes every
        // sprite after it, and with it the load being measured.
        c->setPosition(rnd.next() * kDesignW, rnd.next() * designH);
        c->setRotation(rnd.next() * 360 - 180);
        c->setScale(0.6 + rnd.next() * 0.8);
        world->addChild(c);
        bees.push_back({c, rnd.next() * 4 - 2, rnd.next() * 4 - 2, rnd.next() * 6 - 3});
    }
    kit::ParticleOptions po;
    // Two new particles a frame, each living 50 frames, level off at about 100; the first frames
    // of the run carry fewer.
    po.perFrame = 2;
    po.total = -1;
    po.lifeFrames = 50;
    po.scaleTime = 0.5;
    po.speedXMax = 4;
    po.speedXMin = -4;
    po.speedYMax = 4;
    po.speedYMin = -4;
    po.rotation = true;
    kit::particleManager::getInstance().startParticles(*world, Rect{120, 300, 400, 360}, sparkle, po);

    // Ticks of 1/60 s, 300 for the default five seconds; a zero or negative length still measures
    // one.
    const int frames = std::max(1, int(seconds * 60));
    std::vector<double> tickMs, drawMs, floor;
    // The floor's frames are spread among the measured ones, so both meet the machine in the
    // same state (drawn in a row, one picture would stay in the processor's cache).
    auto picture = bg->getBitmapObject(1)->vBD;
    // For 300 frames this is 300 / 75 = 4, a floor sample on every fourth frame. Short runs aim at
    // ten samples, and below 20 frames every frame takes one.
    const int floorEvery = std::max(1, frames / std::max(10, frames / 4));
    // The result is dropped, which keeps the cost of the picture's first use out of the floor.
    rt.measureFloorFrame(*picture);
    for (int f = 0; f < frames; ++f) {
        // Taken before t0, so the floor frame adds nothing to the tick or draw time.
        if (f % floorEvery == floorEvery / 2) floor.push_back(rt.measureFloorFrame(*picture));
        clock->advance(1000.0 / 60);
        auto t0 = std::chrono::steady_clock::now();
        for (auto& b : bees) {
            double x = b.clip->x() + b.vx, y = b.clip->y() + b.vy;
            // Only the speed turns round; the sprite stands just outside for one tick and steps
            // back by the same amount on the next.
            if (x < 0 || x > kDesignW) b.vx = -b.vx;
            if (y < 0 || y > designH) b.vy = -b.vy;
            b.clip->setPosition(x, y);
            b.clip->setRotation(b.clip->rotation() + b.spin);
        }
        rt.tick();
        // Includes moving the sprites above as well as the runtime's own tick.
        tickMs.push_back(msSince(t0));
        auto t1 = std::chrono::steady_clock::now();
        rt.draw();
        drawMs.push_back(msSince(t1));
    }

    // Saved after the last timed draw, so the capture and the PNG writing are in no sample.
    if (!shot.empty()) rt.screenshot()->savePng(shot);
    while (floor.size() < 10) floor.push_back(rt.measureFloorFrame(*picture));

    std::printf("{\"frames\":%d,\"tickMs\":{\"p50\":%.3f,\"p99\":%.3f},\"drawMs\":{\"p50\":%.3f,\"p99\":%.3f},"
                "\"floorMs\":%.3f}\n",
                frames, percentile(tickMs, 0.5), percentile(tickMs, 0.99), percentile(drawMs, 0.5),
                percentile(drawMs, 0.99), percentile(floor, 0.5));
    // The particles use the sparkle's bitmaps, so they stop before those are destroyed.
    kit::particleManager::getInstance().stopParticles();
    for (auto c : {bg, bee, sparkle}) c->destroyAll();
    return 0;
}
