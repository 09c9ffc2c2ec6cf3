// The GPU painter over SDL's renderer. Pixels are premultiplied everywhere, so every blend is
// a custom one; colour multipliers ride on the vertex colours, and colour offsets (which a
// vertex colour cannot add) use a tinted copy of the texture, cached like the texture itself.
#include "platform/display/GpuPainter.hpp"

#include <SDL.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <functional>
#include <unordered_map>

#include "platform/art/ClipDef.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/BitmapRegistry.hpp"
#include "platform/display/CairoPainter.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/PixelOps.hpp"
#include "platform/display/RenderState.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/TextField.hpp"
#include "platform/text/TextLayout.hpp"

namespace vyra {

namespace {

/// Rasters are made at scales on a grid of this ratio.
constexpr double kScaleStep = 1.04;
/// A raster made this many frames after the one before it means the shown scale is moving.
constexpr uint64_t kAnimatingFrames = 90;
/// While the scale grows, rasters are made this much larger than needed, to last a while.
constexpr double kGrowthHeadroom = 1.5;
/// Unused textures are dropped after this many frames.
constexpr uint64_t kBitmapKeepFrames = 300;
constexpr size_t kPrepareBytesPerFrame = size_t(8) << 20;
constexpr uint64_t kRasterKeepFrames = 120;
constexpr size_t kRastersPerOwner = 4;
/// A raster holds the whole of its art when that takes at most this many pixels. One larger (a
/// veil reaching far past the screen, shown large) holds what is shown and a margin of a
/// quarter of that each way, and another is made when what is shown leaves it.
constexpr double kWholeRasterPixels = double(4 << 20);
/// Pictures and rasters share pages of this side when no larger than half of it on each side
/// and than this many pixels (what fills a screen keeps a texture of its own).
constexpr int kPageSide = 4096;
constexpr int kPagedPixels = 1 << 20;
/// Rasters made ahead for kept trees, at most, each frame.
constexpr int kKeptRastersPerFrame = 2;

std::atomic<uint64_t> gRasters{0};
std::atomic<uint64_t> gRasterPixels{0};
std::atomic<uint64_t> gUploads{0};
std::atomic<uint64_t> gPixels{0};
std::atomic<uint64_t> gLayers{0};
std::atomic<uint64_t> gTextureChanges{0};
std::atomic<int64_t> gPages{0};

double shownScale(const Matrix& m) { return std::max(std::hypot(m.a, m.b), std::hypot(m.c, m.d)); }

double gridScale(double s)
{
    s = std::max(s, 1e-4);
    return std::pow(kScaleStep, std::round(std::log(s) / std::log(kScaleStep)));
}

struct ColorSplit {
    ColorTransform tint; ///< what a tinted copy of the texture must carry (identity: none)
    SDL_Color vertex;    ///< premultiplied multipliers
};

uint8_t unit255(double v) { return uint8_t(std::clamp(v, 0.0, 1.0) * 255 + 0.5); }

ColorSplit splitColor(const ColorTransform& ct)
{
    ColorSplit s;
    double am = std::clamp(ct.am, 0.0, 1.0);
    bool offsets = ct.ro != 0 || ct.go != 0 || ct.bo != 0 || ct.ao != 0;
    bool bright = ct.rm > 1 || ct.gm > 1 || ct.bm > 1 || ct.rm < 0 || ct.gm < 0 || ct.bm < 0;
    if (!offsets && !bright) {
        s.vertex = {unit255(ct.rm * am), unit255(ct.gm * am), unit255(ct.bm * am), unit255(am)};
    } else if (ct.ao == 0) {
        s.tint = ct;
        s.tint.am = 1;
        s.vertex = {unit255(am), unit255(am), unit255(am), unit255(am)};
    } else {
        s.tint = ct;
        s.vertex = {255, 255, 255, 255};
    }
    return s;
}

struct CtHash {
    size_t operator()(const ColorTransform& c) const
    {
        size_t h = 0;
        for (double v : {c.rm, c.gm, c.bm, c.am, c.ro, c.go, c.bo, c.ao})
            h = h * 1000003u ^ std::hash<double>()(v);
        return h;
    }
};

struct TintKey {
    uint64_t id;
    ColorTransform ct;
    bool operator==(const TintKey&) const = default;
};
struct TintKeyHash {
    size_t operator()(const TintKey& k) const { return std::hash<uint64_t>()(k.id) * 31 ^ CtHash()(k.ct); }
};

/// Rows of a picture looked at together when finding what of it shows.
constexpr int kCoverBand = 32;
/// Columns left out of a band only when this many lie side by side.
constexpr int kCoverGap = 24;
/// What a triangle costs to draw beside its pixels, in pixels (on a CPU GL driver, measured).
constexpr double kPixelsPerTriangle = 800;

/// The parts of a picture that hold any pixel, in its pixels (none: draw it whole).
struct Cover {
    std::vector<SDL_Rect> rects;
    /// For each part, the points along its top and its bottom edge, left to right: its corners
    /// and the corners of the parts above and below that lie on them. Drawn as a strip between
    /// the two, parts that touch share every point of their common edge, so a turned picture
    /// shows no crack between them.
    std::vector<std::vector<int>> tops, bottoms;
};

/// The points along the edges of parts lying edge to edge.
void edgePoints(Cover& c)
{
    for (const SDL_Rect& r : c.rects) {
        std::vector<int> top{r.x, r.x + r.w}, bottom{r.x, r.x + r.w};
        for (const SDL_Rect& q : c.rects)
            for (int x : {q.x, q.x + q.w}) {
                if (x <= r.x || x >= r.x + r.w) continue;
                if (q.y + q.h == r.y) top.push_back(x);
                if (q.y == r.y + r.h) bottom.push_back(x);
            }
        for (auto* edge : {&top, &bottom}) {
            std::sort(edge->begin(), edge->end());
            edge->erase(std::unique(edge->begin(), edge->end()), edge->end());
        }
        c.tops.push_back(std::move(top));
        c.bottoms.push_back(std::move(bottom));
    }
}

/// Which columns of each band of `kCoverBand` rows (and of the rows just beside it) show
/// anything, band after band: one pass over the pixels.
std::vector<uint8_t> columnsShown(const BitmapData& bd)
{
    const int w = bd.width(), h = bd.height(), bands = (h + kCoverBand - 1) / kCoverBand;
    std::vector<uint8_t> shown(size_t(w) * size_t(bands));
    const uint32_t* px = bd.data();
    for (int y = 0; y < h; ++y) {
        const uint32_t* row = px + size_t(y) * w;
        const int b = y / kCoverBand;
        uint8_t* to[3] = {&shown[size_t(b) * w], nullptr, nullptr};
        int n = 1;
        if (y % kCoverBand == 0 && b > 0) to[n++] = &shown[size_t(b - 1) * w];
        if (y % kCoverBand == kCoverBand - 1 && b + 1 < bands) to[n++] = &shown[size_t(b + 1) * w];
        for (int x = 0; x < w; ++x)
            if (row[x] >> 24)
                for (int k = 0; k < n; ++k) to[k][x] = 1;
    }
    return shown;
}

/// Cut into bands of `band` rows (a multiple of `kCoverBand`), a picture's parts that show.
Cover bandsOf(const std::vector<uint8_t>& shown, int w, int h, int band)
{
    Cover cover;
    auto& out = cover.rects;
    const int per = band / kCoverBand, fine = (h + kCoverBand - 1) / kCoverBand;
    std::vector<uint8_t> has(static_cast<size_t>(w));
    std::vector<SDL_Rect> last;
    for (int b = 0, y0 = 0; y0 < h; ++b, y0 += band) {
        const int bh = std::min(band, h - y0);
        std::fill(has.begin(), has.end(), uint8_t(0));
        for (int f = b * per; f < std::min(fine, (b + 1) * per); ++f)
            for (int x = 0; x < w; ++x) has[size_t(x)] |= shown[size_t(f) * w + x];
        std::vector<SDL_Rect> runs;
        for (int x = 0; x < w;) {
            if (!has[x]) {
                ++x;
                continue;
            }
            int end = x;
            for (int gap = 0, k = x; k < w && gap < kCoverGap; ++k) {
                if (has[k]) {
                    end = k + 1;
                    gap = 0;
                } else {
                    ++gap;
                }
            }
            const int x0 = std::max(0, x - 1), x1 = std::min(w, end + 1);
            runs.push_back(SDL_Rect{x0, y0, x1 - x0, bh});
            x = end;
        }
        // A band cut as the one above it lengthens its parts.
        bool same = runs.size() == last.size() && !runs.empty();
        for (size_t i = 0; same && i < runs.size(); ++i) same = runs[i].x == last[i].x && runs[i].w == last[i].w;
        if (same) {
            for (size_t i = 0; i < runs.size(); ++i) out[out.size() - runs.size() + i].h += bh;
        } else {
            out.insert(out.end(), runs.begin(), runs.end());
        }
        last = std::move(runs);
    }
    edgePoints(cover);
    return cover;
}

/// What of a picture to draw: bands of rows, each cut to the columns that show there, with a
/// pixel of margin all round so that filtering at their edges reads nothing left out. Of the
/// band heights tried, the one that costs least, counting each triangle as so many pixels;
/// none when the whole picture costs less.
Cover coverOf(const BitmapData& bd)
{
    const int w = bd.width(), h = bd.height();
    if (!bd.transparent() || w < 2 * kCoverBand || h < 2 * kCoverBand) return {};
    auto cost = [](const Cover& c) {
        double sum = 0;
        for (size_t k = 0; k < c.rects.size(); ++k)
            sum += double(c.rects[k].w) * c.rects[k].h +
                   kPixelsPerTriangle * double(c.tops[k].size() + c.bottoms[k].size() - 2);
        return sum;
    };
    Cover best;
    double least = double(w) * h + 2 * kPixelsPerTriangle;
    const auto shown = columnsShown(bd);
    for (int band = kCoverBand; band <= h / 2; band *= 2) {
        Cover c = bandsOf(shown, w, h, band);
        if (const double k = cost(c); k < least * 0.95) {
            least = k;
            best = std::move(c);
        }
    }
    return best;
}

/// A texture made with the filtering it is drawn with: setting that later binds it behind the
/// renderer's back, so it is done only when a texture is drawn both ways.
SDL_Texture* createTexture(SDL_Renderer* r, int access, int w, int h, SDL_ScaleMode mode)
{
    SDL_SetHintWithPriority(SDL_HINT_RENDER_SCALE_QUALITY, mode == SDL_ScaleModeNearest ? "nearest" : "linear",
                            SDL_HINT_OVERRIDE);
    return SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, access, w, h);
}

SDL_Texture* upload(SDL_Renderer* r, const BitmapData& bd)
{
    ++gUploads;
    SDL_Texture* t = createTexture(r, SDL_TEXTUREACCESS_STATIC, bd.width(), bd.height(), SDL_ScaleModeLinear);
    if (t) SDL_UpdateTexture(t, nullptr, bd.data(), bd.width() * 4);
    return t;
}

} // namespace

struct GpuCache::Impl {
    SDL_Renderer* r;
    uint64_t frame = 1;
    uint64_t rasters = 0;
    int maxTex = 4096;

    /// Pixels on the GPU: a texture of their own, or a box in a shared page.
    struct Piece {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        int page = -1;      ///< the page it lies in, or -1: a texture of its own
        int ax = 0, ay = 0; ///< where it lies in its page
        Cover cover; ///< the parts that show
        /// A texture of its own showing it until its box in a page is written, with the frame
        /// it was made in (see `Pending`).
        SDL_Texture* staged = nullptr;
        uint64_t stagedFrame = 0;
    };
    struct Tex : Piece {
        uint64_t version = 0;
        uint64_t lastUsed = 0;
    };
    /// Small pictures and rasters share large textures (pages), each in a box with a border of
    /// its own edge pixels, so that quads of different pictures batch together. A page is cut
    /// into shelves, rows of one height; a box freed is free again for one that fits its shelf.
    struct Span {
        int x = 0, w = 0;
    };
    struct Shelf {
        int y = 0, h = 0;
        std::vector<Span> free; ///< by x, none touching
    };
    struct Page {
        SDL_Texture* tex = nullptr;
        bool nearest = false; ///< filtered to the nearest pixel (pictures drawn unsmoothed)
        std::vector<Shelf> shelves; ///< by y
        int used = 0;               ///< the height the shelves take
        int live = 0;
        uint64_t drawnFrame = 0; ///< the last frame that drew from it
    };
    std::vector<Page> pages;
    /// A box of a page to be written at the start of the next frame. Once a frame has drawn from
    /// a page, changing the page would make the driver finish all the frame has drawn so far
    /// before it goes on (on a CPU driver, milliseconds): a piece made or changed then shows from
    /// a texture of its own for that frame, and its box is written when nothing draws.
    struct Pending {
        int page = 0;
        SDL_Rect at{};
        std::vector<uint32_t> box;
    };
    std::vector<Pending> pending;
    std::unordered_map<uint64_t, Tex> bitmaps;
    std::unordered_map<TintKey, Tex, TintKeyHash> tints;

    struct Raster : Piece {
        double scale = 1;
        Rect local;  ///< what the texture covers, in local units
        Rect part;   ///< what of the art it holds, in local units (all of it but for a large one)
        Rect opaque; ///< where it is wholly opaque, less a pixel all round, in local units
        ColorTransform tint;
        uint64_t lastUsed = 0;
    };
    struct Owner {
        std::vector<Raster> rasters;
        uint64_t version = 0;
        uint64_t lastRasterFrame = 0;
        std::weak_ptr<const DisplayObject> text;
        bool owned = false;
    };
    std::unordered_map<uint64_t, Owner> vectors;
    std::unordered_map<const void*, Owner> texts;
    /// Leaves drawn with their filters baked in, by object.
    std::unordered_map<const void*, Owner> filtered;

    struct Target {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0;
        bool busy = false;
        uint64_t lastUsed = 0;
    };
    std::vector<Target> targets;
    SDL_Texture* white = nullptr; ///< one opaque white pixel, for plain shapes
    std::vector<std::weak_ptr<const BitmapData>> prepared;
    std::vector<std::weak_ptr<const DisplayObject>> keptTrees;
    /// Art drawn in a kept tree, by art id: the tree it was seen in.
    std::unordered_map<uint64_t, std::weak_ptr<const DisplayObject>> keptArt;

    /// Notes the art that the kept trees hold, in the frames they show now and in those their
    /// clips can go to, and rasterises a little of what has no raster yet at the scale it
    /// shows at, as drawing it would: undrawn ticks then prepare what drawn ones would have.
    void noteKeptArt()
    {
        std::erase_if(keptTrees, [](const auto& w) { return w.expired(); });
        int budget = kKeptRastersPerFrame;
        auto keep = [&](const std::shared_ptr<VectorArt>& art, double need, const std::weak_ptr<const DisplayObject>& tree) {
            if (!art || art->bounds().empty()) return;
            keptArt[art->id()] = tree;
            auto it = vectors.find(art->id());
            if (budget > 0 && need > 1e-2 && (it == vectors.end() || it->second.rasters.empty())) {
                --budget;
                vectorRaster(*art, need, {});
            }
        };
        // A clip's every frame: its children's art at their own scale (the first one a key sets).
        std::function<void(const ClipDef&, double, const std::weak_ptr<const DisplayObject>&, int)> frames =
            [&](const ClipDef& def, double scale, const std::weak_ptr<const DisplayObject>& tree, int depth) {
                if (depth > 8) return;
                for (const ChildDef& child : def.children) {
                    double sx = child.scaleX, sy = child.scaleY;
                    for (const Keyframe& k : child.keys) {
                        if (k.scaleX) sx = *k.scaleX;
                        if (k.scaleY) sy = *k.scaleY;
                        if (k.scaleX || k.scaleY) break;
                    }
                    const double s = scale * std::max(std::abs(sx), std::abs(sy));
                    if (child.kind == ChildDef::Kind::Shape) keep(child.art, s, tree);
                    if (child.kind == ChildDef::Kind::Clip && child.clip) frames(*child.clip, s, tree, depth + 1);
                }
            };
        for (const auto& w : keptTrees) {
            auto tree = w.lock();
            std::vector<const DisplayObject*> pending{tree.get()};
            while (!pending.empty()) {
                const DisplayObject* o = pending.back();
                pending.pop_back();
                if (auto* sh = dynamic_cast<const Shape*>(o)) keep(sh->art(), shownScale(o->concatenatedMatrix()), w);
                if (auto* mc = const_cast<DisplayObject*>(o)->asMovieClip(); mc && mc->def())
                    frames(*mc->def(), shownScale(o->concatenatedMatrix()), w, 0);
                if (auto* c = const_cast<DisplayObject*>(o)->asContainer())
                    for (const auto& child : c->childList())
                        if (child) pending.push_back(child.get());
            }
        }
    }

    /// Makes the textures of listed pictures, up to a budget, and keeps the listed ones.
    void prepareSome()
    {
        size_t budget = kPrepareBytesPerFrame;
        std::erase_if(prepared, [](const auto& w) { return w.expired(); });
        for (const auto& w : prepared) {
            auto bd = w.lock();
            auto it = bitmaps.find(bd->id());
            if (it != bitmaps.end() && it->second.tex && it->second.version == bd->version()) {
                it->second.lastUsed = frame;
                continue;
            }
            if (budget == 0) continue;
            budget -= std::min(budget, bd->byteSize());
            bitmapTexture(*bd, {});
        }
    }

    explicit Impl(SDL_Renderer* renderer) : r(renderer)
    {
        SDL_RendererInfo info{};
        if (SDL_GetRendererInfo(r, &info) == 0 && info.max_texture_width > 0)
            maxTex = std::min(info.max_texture_width, info.max_texture_height);
    }

    ~Impl() { clear(); }

    void clear()
    {
        for (auto& [k, t] : bitmaps) drop(t);
        for (auto& [k, t] : tints) drop(t);
        for (auto& [k, o] : vectors)
            for (auto& ra : o.rasters) drop(ra);
        for (auto* owners : {&texts, &filtered})
            for (auto& [k, o] : *owners)
                for (auto& ra : o.rasters) drop(ra);
        for (auto& pg : pages)
            if (pg.tex) {
                SDL_DestroyTexture(pg.tex);
                --gPages;
            }
        pages.clear();
        pending.clear();
        filtered.clear();
        if (white) SDL_DestroyTexture(white);
        white = nullptr;
        for (auto& t : targets) SDL_DestroyTexture(t.tex);
        bitmaps.clear();
        tints.clear();
        vectors.clear();
        texts.clear();
        targets.clear();
    }

    /// A picture small enough to be a texture (the same picture when it already is).
    std::shared_ptr<BitmapData> fitted(const BitmapData& bd) const
    {
        double k = std::min(1.0, double(maxTex) / std::max(bd.width(), bd.height()));
        auto small = std::make_shared<BitmapData>(std::max(1, int(bd.width() * k)), std::max(1, int(bd.height() * k)),
                                                  true, 0);
        small->drawBitmap(bd, Matrix::scaling(double(small->width()) / bd.width(), double(small->height()) / bd.height()));
        return small;
    }

    SDL_Texture* makeTexture(const BitmapData& bd)
    {
        if (bd.width() > maxTex || bd.height() > maxTex) return upload(r, *fitted(bd));
        return upload(r, bd);
    }

    /// Takes a `w` x `h` box from a page filtered so: the page's index, or -1 when no page
    /// can be made.
    int placeInPage(int w, int h, bool nearest, int& x, int& y)
    {
        auto take = [&](Page& pg, Shelf& sh, size_t k) {
            Span& sp = sh.free[k];
            x = sp.x;
            y = sh.y;
            sp.x += w;
            sp.w -= w;
            if (sp.w == 0) sh.free.erase(sh.free.begin() + std::ptrdiff_t(k));
            ++pg.live;
        };
        // A shelf not much taller than the box (a shelf left wholly free takes any box), else a
        // new shelf below the others; or, when `loose`, any shelf with room, however tall.
        auto fits = [&](Page& pg, bool loose) {
            Shelf* pick = nullptr;
            size_t pickSpan = 0;
            for (Shelf& sh : pg.shelves) {
                if (h > sh.h) continue;
                const bool empty = sh.free.size() == 1 && sh.free[0].w == kPageSide;
                if (!loose && !empty && sh.h > h + h / 2 + 8) continue;
                for (size_t k = 0; k < sh.free.size(); ++k)
                    if (sh.free[k].w >= w && (!pick || sh.h < pick->h)) {
                        pick = &sh;
                        pickSpan = k;
                        break;
                    }
            }
            if (pick) {
                take(pg, *pick, pickSpan);
                return true;
            }
            if (loose || pg.used + h > kPageSide || w > kPageSide) return false;
            pg.shelves.push_back(Shelf{pg.used, h, {Span{0, kPageSide}}});
            pg.used += h;
            take(pg, pg.shelves.back(), 0);
            return true;
        };
        // A page left with room only on taller shelves still takes the box: another page would
        // cost its memory, and a frame drawing from both would change texture between them.
        for (bool loose : {false, true})
            for (size_t i = 0; i < pages.size(); ++i)
                if (pages[i].tex && pages[i].nearest == nearest && fits(pages[i], loose)) return int(i);
        size_t slot = pages.size();
        for (size_t i = 0; i < pages.size(); ++i)
            if (!pages[i].tex) slot = i;
        if (slot == pages.size()) pages.emplace_back();
        Page& pg = pages[slot];
        pg = Page{};
        pg.nearest = nearest;
        pg.tex = createTexture(r, SDL_TEXTUREACCESS_STATIC, kPageSide, kPageSide,
                               nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        if (!pg.tex) return -1;
        ++gPages;
        return fits(pg, false) ? int(slot) : -1;
    }

    /// Gives a box back to its shelf; a page left empty goes.
    void leavePage(Piece& t)
    {
        Page& pg = pages[size_t(t.page)];
        const int x = t.ax - 1, y = t.ay - 1, w = t.w + 2;
        if (!pending.empty()) forgetPending(t.page, SDL_Rect{x, y, w, t.h + 2});
        for (Shelf& sh : pg.shelves) {
            if (sh.y != y) continue;
            auto at = std::lower_bound(sh.free.begin(), sh.free.end(), x,
                                       [](const Span& sp, int v) { return sp.x < v; });
            at = sh.free.insert(at, Span{x, w});
            if (at + 1 != sh.free.end() && at->x + at->w == (at + 1)->x) {
                at->w += (at + 1)->w;
                sh.free.erase(at + 1);
            }
            if (at != sh.free.begin() && (at - 1)->x + (at - 1)->w == at->x) {
                (at - 1)->w += at->w;
                sh.free.erase(at);
            }
            break;
        }
        // Free shelves at the bottom give their height back.
        while (!pg.shelves.empty() && pg.shelves.back().free.size() == 1 && pg.shelves.back().free[0].w == kPageSide) {
            pg.used = pg.shelves.back().y;
            pg.shelves.pop_back();
        }
        if (--pg.live <= 0) {
            SDL_DestroyTexture(pg.tex);
            --gPages;
            pg = Page{};
        }
    }

    /// Frees a piece's pixels.
    void drop(Piece& t)
    {
        unstage(t);
        if (t.page >= 0)
            leavePage(t);
        else if (t.tex)
            SDL_DestroyTexture(t.tex);
        t = Piece{};
    }

    /// Writes the picture into its box in its page, with a border of its own edge pixels.
    void writeInPage(Piece& t, const BitmapData& bd)
    {
        ++gUploads;
        const int w = bd.width(), h = bd.height(), bw = w + 2;
        std::vector<uint32_t> box(size_t(bw) * (h + 2));
        const uint32_t* src = bd.data();
        for (int y = -1; y <= h; ++y) {
            const uint32_t* row = src + size_t(std::clamp(y, 0, h - 1)) * w;
            uint32_t* out = &box[size_t(y + 1) * bw];
            out[0] = row[0];
            std::copy_n(row, w, out + 1);
            out[w + 1] = row[w - 1];
        }
        const SDL_Rect at{t.ax - 1, t.ay - 1, bw, h + 2};
        Page& pg = pages[size_t(t.page)];
        unstage(t);
        if (pg.drawnFrame != frame) {
            SDL_UpdateTexture(pg.tex, &at, box.data(), bw * 4);
            return;
        }
        forgetPending(t.page, at);
        pending.push_back(Pending{t.page, at, std::move(box)});
        t.staged = createTexture(r, SDL_TEXTUREACCESS_STATIC, w, h, pg.nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
        if (t.staged) SDL_UpdateTexture(t.staged, nullptr, bd.data(), w * 4);
        t.stagedFrame = frame;
    }

    void unstage(Piece& t)
    {
        if (t.staged) SDL_DestroyTexture(t.staged);
        t.staged = nullptr;
    }

    void forgetPending(int page, const SDL_Rect& at)
    {
        std::erase_if(pending, [&](const Pending& p) {
            return p.page == page && p.at.x == at.x && p.at.y == at.y && p.at.w == at.w && p.at.h == at.h;
        });
    }

    /// Writes the boxes waiting for their pages (nothing of the frame is drawn yet).
    void writePending()
    {
        for (const Pending& p : pending)
            if (pages[size_t(p.page)].tex) SDL_UpdateTexture(pages[size_t(p.page)].tex, &p.at, p.box.data(), p.at.w * 4);
        pending.clear();
    }

    /// Puts a picture's pixels in a piece: in its place when the size is the same, else in a
    /// new one (a page's box when small enough, else a texture of its own).
    bool store(Piece& t, const BitmapData& bd, bool nearest = false)
    {
        const int w = bd.width(), h = bd.height();
        auto cover = coverOf(bd);
        if (!t.tex || t.w != w || t.h != h || !filteredAs(t, nearest)) {
            drop(t);
            int x = 0, y = 0;
            const int page = (w <= kPageSide / 2 && h <= kPageSide / 2 && w * h <= kPagedPixels && kPageSide <= maxTex)
                                 ? placeInPage(w + 2, h + 2, nearest, x, y)
                                 : -1;
            if (page >= 0) {
                t.page = page;
                t.ax = x + 1;
                t.ay = y + 1;
                t.tex = pages[size_t(page)].tex;
                t.w = w;
                t.h = h;
                t.cover = std::move(cover);
                writeInPage(t, bd);
                return true;
            }
            t.tex = makeTexture(bd);
            t.w = w;
            t.h = h;
            t.cover = std::move(cover);
            return t.tex != nullptr;
        }
        t.cover = std::move(cover);
        if (t.page >= 0)
            writeInPage(t, bd);
        else if (w <= maxTex && h <= maxTex)
            SDL_UpdateTexture(t.tex, nullptr, bd.data(), w * 4);
        else {
            SDL_DestroyTexture(t.tex);
            t.tex = makeTexture(bd);
        }
        return t.tex != nullptr;
    }

    /// Whether a piece lies where it is filtered as asked (one of its own can be set either way).
    bool filteredAs(const Piece& t, bool nearest) const { return t.page < 0 || pages[size_t(t.page)].nearest == nearest; }

    /// The texture showing a piece and where in it the piece lies (corners, as fractions).
    struct Placed {
        SDL_Texture* tex = nullptr;
        SDL_FRect uv{0, 0, 1, 1};
        const Piece* piece = nullptr;
    };

    Placed placed(Piece& t)
    {
        if (t.page < 0) return {t.tex, {0, 0, 1, 1}, &t};
        if (t.staged) {
            if (t.stagedFrame == frame) return {t.staged, {0, 0, 1, 1}, &t};
            unstage(t); // its box is written
        }
        pages[size_t(t.page)].drawnFrame = frame;
        const float k = 1.0f / kPageSide;
        return {t.tex, {t.ax * k, t.ay * k, (t.ax + t.w) * k, (t.ay + t.h) * k}, &t};
    }

    /// The texture of a picture, tinted so, in a page filtered to the nearest pixel or not.
    Placed bitmapTexture(const BitmapData& bd, const ColorTransform& tint, bool nearest = false)
    {
        Tex* t = tint.identity() ? &bitmaps[bd.id()] : &tints[TintKey{bd.id(), tint}];
        t->lastUsed = frame;
        if (t->tex && t->version == bd.version() && filteredAs(*t, nearest)) return placed(*t);
        if (tint.identity()) {
            store(*t, bd, nearest);
        } else {
            auto tinted = bd.clone();
            pixel::transformBuffer(tinted->data(), size_t(tinted->width()) * tinted->height(), tint);
            store(*t, *tinted, nearest);
        }
        t->version = bd.version();
        return placed(*t);
    }

    /// Of the rasters `o` holds, the one that serves a shown scale `need` (limited to what a
    /// texture can hold) over `shown` (local units; unknown: any): the one on the grid, or while
    /// the scale is moving, the least of the larger ones. `largest`: the largest held with that
    /// tint.
    Raster* heldRaster(Owner& o, double& need, const ColorTransform& tint, const Rect& bounds, double& largest,
                       const Rect* shown)
    {
        // Never larger than a texture can be.
        const double cap = (maxTex - 2) / std::max(bounds.w, bounds.h);
        need = std::min(need, cap);
        const double q = std::min(gridScale(need), cap);
        const bool animating = o.lastRasterFrame && frame - o.lastRasterFrame < kAnimatingFrames;
        Raster* best = nullptr;
        largest = 0;
        for (auto& ra : o.rasters) {
            if (!(ra.tint == tint)) continue;
            largest = std::max(largest, ra.scale);
            if (shown && !shown->empty() &&
                (shown->x < ra.part.x || shown->y < ra.part.y || shown->right() > ra.part.right() ||
                 shown->bottom() > ra.part.bottom()))
                continue;
            if (std::abs(ra.scale - q) < 1e-9 * q) return &ra;
            // While the scale moves, any larger raster serves (a shrink to nothing makes none).
            if (animating && ra.scale >= need * 0.999 && (!best || ra.scale < best->scale)) best = &ra;
        }
        return best;
    }

    /// The raster of `owner` for a shown scale `need` over `shown` (see heldRaster); made when
    /// missing, but not ahead of its showing (`shown` unknown) when it would hold only a part.
    Raster* raster(Owner& o, double need, const ColorTransform& tint, const Rect& bounds,
                   const std::function<void(BitmapData&, const Matrix&)>& draw, const Rect* shown = nullptr)
    {
        if (bounds.empty()) return nullptr;
        double largest = 0;
        if (Raster* best = heldRaster(o, need, tint, bounds, largest, shown)) {
            best->lastUsed = frame;
            return best;
        }
        const double cap = (maxTex - 2) / std::max(bounds.w, bounds.h), q = std::min(gridScale(need), cap);
        const bool animating = o.lastRasterFrame && frame - o.lastRasterFrame < kAnimatingFrames;
        double s = (animating && need > largest && largest > 0) ? std::min(gridScale(need * kGrowthHeadroom), cap) : q;
        Rect part = bounds;
        if ((bounds.w * s + 2) * (bounds.h * s + 2) > kWholeRasterPixels) {
            if (!shown || shown->empty()) return nullptr;
            const double mx = shown->w / 4, my = shown->h / 4;
            part = Rect{shown->x - mx, shown->y - my, shown->w + 2 * mx, shown->h + 2 * my}.intersected(bounds);
            if (part.empty()) return nullptr;
        }
        // One pixel of margin keeps the edges' antialiasing.
        int w = std::max(1, int(std::ceil(part.w * s)) + 2), h = std::max(1, int(std::ceil(part.h * s)) + 2);
        BitmapData pic(w, h, true, 0);
        draw(pic, Matrix{s, 0, 0, s, 1 - part.x * s, 1 - part.y * s});
        Raster ra;
        if (!store(ra, pic)) return nullptr;
        ra.scale = s;
        ra.local = Rect{part.x - 1 / s, part.y - 1 / s, w / s, h / s};
        ra.part = part;
        if (const Rect k = pic.opaqueCore(); k.w >= 3 && k.h >= 3)
            ra.opaque = Rect{ra.local.x + (k.x + 1) / s, ra.local.y + (k.y + 1) / s, (k.w - 2) / s, (k.h - 2) / s};
        ra.tint = tint;
        ra.lastUsed = frame;
        ++rasters;
        ++gRasters;
        gRasterPixels += uint64_t(w) * uint64_t(h);
        o.lastRasterFrame = frame;
        if (o.rasters.size() >= kRastersPerOwner) {
            auto oldest = std::min_element(o.rasters.begin(), o.rasters.end(),
                                           [](const Raster& a, const Raster& b) { return a.lastUsed < b.lastUsed; });
            drop(*oldest);
            o.rasters.erase(oldest);
        }
        o.rasters.push_back(ra);
        return &o.rasters.back();
    }

    Raster* vectorRaster(const VectorArt& art, double need, const ColorTransform& tint, const Rect* shown = nullptr)
    {
        Owner& o = vectors[art.id()];
        return raster(
            o, need, tint, art.bounds(),
            [&](BitmapData& pic, const Matrix& m) {
                CairoPainter p(pic);
                p.drawVector(art, m, tint, BlendMode::Normal);
            },
            shown);
    }

    Raster* textRaster(const TextField& field, double need, const ColorTransform& tint)
    {
        Owner& o = texts[&field];
        auto self = field.weak_from_this();
        // A different field at the same address, or new content: start again.
        uint64_t version = field.contentVersion();
        // A field held by no shared pointer is known by its address alone.
        bool owned = !self.expired();
        bool same = owned ? (!o.text.owner_before(self) && !self.owner_before(o.text) && !o.text.expired())
                          : !o.owned;
        const TextField::Layout& l = field.layout();
        if (!same || o.version != version) {
            for (auto& ra : o.rasters) drop(ra);
            o.rasters.clear();
            o.text = self;
            o.owned = owned;
            o.version = version;
        }
        return raster(o, need, tint, l.drawBounds, [&](BitmapData& pic, const Matrix& m) {
            CairoPainter p(pic);
            p.drawText(field, m, tint, BlendMode::Normal);
        });
    }

    /// A leaf (text or shape) with its filters applied, rasterised once per content, filters
    /// and scale, like text.
    Raster* filteredRaster(const DisplayObject& obj, double need, const ColorTransform& tint,
                                 const FilterList& filters)
    {
        Owner& o = filtered[&obj];
        auto self = obj.weak_from_this();
        uint64_t version = obj.contentVersion();
        for (const auto& f : filters)
            for (double v : {f.blurX, f.blurY, f.distance, f.angle, f.strength, f.alpha, double(f.color),
                             double(int(f.kind)), double(f.inner), double(f.knockout)})
                version = version * 1000003u ^ std::hash<double>()(v);
        bool owned = !self.expired();
        bool same = owned ? (!o.text.owner_before(self) && !self.owner_before(o.text) && !o.text.expired())
                          : !o.owned;
        if (!same || o.version != version) {
            for (auto& ra : o.rasters) drop(ra);
            o.rasters.clear();
            o.text = self;
            o.owned = owned;
            o.version = version;
        }
        double reach = 0;
        for (const auto& f : filters) reach += f.reach();
        Rect b = obj.localBounds();
        if (auto* tf = dynamic_cast<const TextField*>(&obj)) b = tf->layout().drawBounds;
        b = Rect{b.x - reach, b.y - reach, b.w + 2 * reach, b.h + 2 * reach};
        return raster(o, need, tint, b, [&](BitmapData& pic, const Matrix& m) {
            CairoPainter p(pic);
            obj.paintSelf(p, m, tint);
            for (const auto& f : scaledFilters(filters, std::hypot(m.a, m.b))) pic.applyFilter(f);
        });
    }

    SDL_Texture* acquireTarget(int w, int h, int& tw, int& th)
    {
        Target* pick = nullptr;
        for (auto& t : targets)
            if (!t.busy && t.w >= w && t.h >= h && (!pick || t.w * t.h < pick->w * pick->h)) pick = &t;
        if (!pick) {
            // Sizes rounded up so that targets are reused across frames as objects move.
            int rw = std::min(maxTex, (w + 63) / 64 * 64), rh = std::min(maxTex, (h + 63) / 64 * 64);
            Target t;
            t.tex = createTexture(r, SDL_TEXTUREACCESS_TARGET, rw, rh, SDL_ScaleModeNearest);
            if (!t.tex) return nullptr;
            t.w = rw;
            t.h = rh;
            targets.push_back(t);
            pick = &targets.back();
        }
        pick->busy = true;
        pick->lastUsed = frame;
        tw = pick->w;
        th = pick->h;
        return pick->tex;
    }

    void releaseTarget(SDL_Texture* tex)
    {
        for (auto& t : targets)
            if (t.tex == tex) t.busy = false;
    }

    void prune()
    {
        std::vector<uint64_t> ids;
        ids.reserve(bitmaps.size() + tints.size());
        for (auto& [id, t] : bitmaps) ids.push_back(id);
        for (auto& [k, t] : tints) ids.push_back(k.id);
        std::vector<uint64_t> dead = bitmapRegistry::deadAmong(ids);
        std::sort(dead.begin(), dead.end());
        auto isDead = [&](uint64_t id) { return std::binary_search(dead.begin(), dead.end(), id); };
        for (auto it = bitmaps.begin(); it != bitmaps.end();) {
            if (!isDead(it->first) && frame - it->second.lastUsed <= kBitmapKeepFrames) {
                ++it;
                continue;
            }
            drop(it->second);
            it = bitmaps.erase(it);
        }
        for (auto it = tints.begin(); it != tints.end();) {
            if (!isDead(it->first.id) && frame - it->second.lastUsed <= kRasterKeepFrames) {
                ++it;
                continue;
            }
            drop(it->second);
            it = tints.erase(it);
        }
        auto pruneOwners = [&](auto& owners, bool texts) {
            for (auto it = owners.begin(); it != owners.end();) {
                Owner& o = it->second;
                std::erase_if(o.rasters, [&](Raster& ra) {
                    bool old = frame - ra.lastUsed > kRasterKeepFrames;
                    if (old) drop(ra);
                    return old;
                });
                if (texts && o.owned && o.text.expired()) {
                    for (auto& ra : o.rasters) drop(ra);
                    o.rasters.clear();
                }
                it = o.rasters.empty() ? owners.erase(it) : std::next(it);
            }
        };
        std::erase_if(keptArt, [](const auto& kv) { return kv.second.expired(); });
        for (auto& [id, tree] : keptArt)
            if (auto it = vectors.find(id); it != vectors.end())
                for (auto& ra : it->second.rasters) ra.lastUsed = frame;
        pruneOwners(vectors, false);
        pruneOwners(texts, true);
        pruneOwners(filtered, true);
        std::erase_if(targets, [&](Target& t) {
            bool drop = !t.busy && frame - t.lastUsed > kRasterKeepFrames;
            if (drop) SDL_DestroyTexture(t.tex);
            return drop;
        });
    }
};

uint64_t gpuRasterCount() { return gRasters.load(); }
uint64_t gpuRasterPixels() { return gRasterPixels.load(); }
uint64_t gpuUploadCount() { return gUploads.load(); }
uint64_t gpuDrawnPixels() { return gPixels.load(); }
uint64_t gpuLayerCount() { return gLayers.load(); }
uint64_t gpuTextureChanges() { return gTextureChanges.load(); }
int64_t gpuPages() { return gPages.load(); }

GpuCache::GpuCache(SDL_Renderer* r) : vImpl(std::make_unique<Impl>(r)) {}
GpuCache::~GpuCache() = default;
void GpuCache::beginFrame()
{
    ++vImpl->frame;
    if (!vImpl->pending.empty()) vImpl->writePending();
    if (!vImpl->prepared.empty()) vImpl->prepareSome();
    if (!vImpl->keptTrees.empty()) vImpl->noteKeptArt();
}
void GpuCache::keepDrawing(std::vector<std::weak_ptr<const DisplayObject>> trees) { vImpl->keptTrees = std::move(trees); }
void GpuCache::undrawnFrame()
{
    if (!vImpl->prepared.empty()) vImpl->prepareSome();
    if (!vImpl->keptTrees.empty()) vImpl->noteKeptArt();
}
void GpuCache::prepare(std::vector<std::weak_ptr<const BitmapData>> pictures) { vImpl->prepared = std::move(pictures); }
size_t GpuCache::preparedCount() const
{
    size_t n = 0;
    for (const auto& w : vImpl->prepared)
        if (auto bd = w.lock()) {
            auto it = vImpl->bitmaps.find(bd->id());
            n += it != vImpl->bitmaps.end() && it->second.tex && it->second.version == bd->version();
        }
    return n;
}
void GpuCache::endFrame() { vImpl->prune(); }
void GpuCache::clear() { vImpl->clear(); }
uint64_t GpuCache::rasterCount() const { return vImpl->rasters; }
size_t GpuCache::textureCount() const
{
    size_t n = vImpl->bitmaps.size() + vImpl->tints.size() + vImpl->targets.size();
    for (auto& [k, o] : vImpl->vectors) n += o.rasters.size();
    for (auto& [k, o] : vImpl->texts) n += o.rasters.size();
    for (auto& [k, o] : vImpl->filtered) n += o.rasters.size();
    return n;
}

// The painter ---------------------------------------------------------------------------------

struct GpuPainter::State {
    SDL_Renderer* r;
    GpuCache::Impl& c;

    struct Level {
        SDL_Texture* target = nullptr; ///< null: the screen
        int ox = 0, oy = 0, w = 0, h = 0, tw = 0, th = 0;
        SDL_Texture* mask = nullptr;
        bool inMask = false;
        std::vector<SDL_Rect> clips; ///< in the level's pixels; each within the one before
        /// Turned clip rectangles and clip outlines, in the level's pixels: each convex, corners
        /// in turning order. What is drawn is cut to all of them.
        std::vector<std::vector<Vec2>> turnedClips;
    };
    std::vector<Level> levels;

    struct ClipOp {
        bool turned = false;
        Rect local;
        Matrix m;
    };
    std::vector<ClipOp> clipOps;

    SDL_Texture* bTex = nullptr;
    SDL_Texture* lastTex = nullptr; ///< the texture the last batch sent drew with
    SDL_BlendMode bBlend = SDL_BLENDMODE_NONE;
    SDL_ScaleMode bScale = SDL_ScaleModeLinear;
    std::vector<SDL_Vertex> verts;
    std::vector<int> idx;

    SDL_BlendMode modes[7];
    SDL_BlendMode maskMode;
    SDL_Texture* white = nullptr;

    State(SDL_Renderer* renderer, GpuCache::Impl& cache) : r(renderer), c(cache)
    {
        auto mode = [](SDL_BlendFactor sc, SDL_BlendFactor dc, SDL_BlendFactor sa, SDL_BlendFactor da) {
            return SDL_ComposeCustomBlendMode(sc, dc, SDL_BLENDOPERATION_ADD, sa, da, SDL_BLENDOPERATION_ADD);
        };
        SDL_BlendMode normal = mode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDFACTOR_ONE,
                                    SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
        modes[int(BlendMode::Normal)] = normal;
        modes[int(BlendMode::Layer)] = normal;
        modes[int(BlendMode::Add)] = mode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE);
        modes[int(BlendMode::Multiply)] = mode(SDL_BLENDFACTOR_DST_COLOR, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                               SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
        modes[int(BlendMode::Screen)] = mode(SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_COLOR,
                                             SDL_BLENDFACTOR_ONE, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
        modes[int(BlendMode::Erase)] = mode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                            SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA);
        maskMode = mode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA, SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_SRC_ALPHA);
        modes[int(BlendMode::Alpha)] = maskMode;
        if (!c.white) {
            BitmapData one(1, 1, true, 0xffffffffu);
            c.white = upload(r, one);
        }
        white = c.white;
    }

    Level& top() { return levels.back(); }
    SDL_Texture* currentTarget() { return top().inMask ? top().mask : top().target; }

    /// Queues the batch with the renderer. The GPU is started on a frame only once all of it is
    /// queued (see ScreenRenderer): on a CPU driver, a start in mid-frame wakes the driver's
    /// threads, one to a core, while the walk goes on, and now and then the walk loses its core
    /// to them for a whole turn of the scheduler; each start also costs a pass over the tiles.
    void flush()
    {
        if (verts.empty()) return;
        if (bTex != lastTex) ++gTextureChanges;
        lastTex = bTex;
        if (SDL_SetTextureBlendMode(bTex, bBlend) != 0) SDL_SetTextureBlendMode(bTex, SDL_BLENDMODE_BLEND);
        setScaleMode(bTex, bScale);
        SDL_RenderGeometry(r, bTex, verts.data(), int(verts.size()), idx.data(), int(idx.size()));
        verts.clear();
        idx.clear();
    }

    /// Sets how a texture is filtered, when that changes. The renderer applies it at once, out
    /// of turn with what it has queued, and binds the texture without noting it: what is queued
    /// is sent first, and the batch sent next draws with this texture, so the binding stays the
    /// one the renderer believes.
    void setScaleMode(SDL_Texture* tex, SDL_ScaleMode mode)
    {
        SDL_ScaleMode now;
        if (SDL_GetTextureScaleMode(tex, &now) == 0 && now == mode) return;
        SDL_RenderFlush(r);
        SDL_SetTextureScaleMode(tex, mode);
    }

    void applyClip()
    {
        Level& l = top();
        if (l.clips.empty())
            SDL_RenderSetClipRect(r, nullptr);
        else
            SDL_RenderSetClipRect(r, &l.clips.back());
    }

    void setTarget(SDL_Texture* t)
    {
        flush();
        SDL_SetRenderTarget(r, t);
        applyClip();
    }

    /// The area drawing can reach now, in the level's pixels.
    SDL_Rect reachable()
    {
        Level& l = top();
        if (!l.clips.empty()) return l.clips.back();
        return SDL_Rect{0, 0, l.w, l.h};
    }

    /// Adds a textured quad: `local` (what the texture covers, in local units) through `m`.
    void quad(SDL_Texture* tex, float u1, float v1, const Rect& local, const Matrix& m, SDL_Color col,
              SDL_BlendMode blend, SDL_ScaleMode scale)
    {
        quad(tex, {0, 0, u1, v1}, local, m, col, blend, scale);
    }

    /// The same with the texture's part `uv` (corners in texture units) over `local`.
    void quad(SDL_Texture* tex, const SDL_FRect& uvs, const Rect& local, const Matrix& m, SDL_Color col,
              SDL_BlendMode blend, SDL_ScaleMode scale)
    {
        if (!drawable(tex, col, blend)) return;
        Level& l = top();
        Matrix dm = Matrix::translation(-l.ox, -l.oy) * m;
        Vec2 p[4] = {dm.apply({local.x, local.y}), dm.apply({local.right(), local.y}),
                     dm.apply({local.x, local.bottom()}), dm.apply({local.right(), local.bottom()})};
        double x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
        for (auto& q : p) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        SDL_Rect area = reachable();
        if (area.w <= 0 || area.h <= 0 || x1 <= area.x || y1 <= area.y || x0 >= area.x + area.w ||
            y0 >= area.y + area.h)
            return;
        const double cw = std::min(x1, double(area.x + area.w)) - std::max(x0, double(area.x));
        const double ch = std::min(y1, double(area.y + area.h)) - std::max(y0, double(area.y));
        const float u0 = uvs.x, v0 = uvs.y, u1 = uvs.w, v1 = uvs.h;
        const float uv[4][2] = {{u0, v0}, {u1, v0}, {u0, v1}, {u1, v1}};
        if (!l.turnedClips.empty()) {
            turnedQuad(tex, p, uv, col, blend, scale);
            return;
        }
        gPixels += uint64_t(std::max(0.0, cw) * std::max(0.0, ch));
        use(tex, blend, scale);
        int base = int(verts.size());
        for (int i = 0; i < 4; ++i)
            verts.push_back(SDL_Vertex{{float(p[i].x), float(p[i].y)}, col, {uv[i][0], uv[i][1]}});
        for (int i : {0, 1, 2, 2, 1, 3}) idx.push_back(base + i);
    }

    /// Starts a batch for this texture and blend unless the current one has them.
    void use(SDL_Texture* tex, SDL_BlendMode blend, SDL_ScaleMode scale)
    {
        if (tex == bTex && blend == bBlend && scale == bScale) return;
        flush();
        bTex = tex;
        bBlend = blend;
        bScale = scale;
    }

    /// A point of a drawn outline: where it lies in the level's pixels, and in the texture.
    struct Pt {
        double x, y, u, v;
    };

    /// A quad cut to the turned clips of the level: its outline clipped against each clip's
    /// edges (texture places following), drawn as a fan. No layer is needed.
    void turnedQuad(SDL_Texture* tex, const Vec2 (&p)[4], const float (&uv)[4][2], SDL_Color col,
                    SDL_BlendMode blend, SDL_ScaleMode scale)
    {
        polygon(tex,
                {{p[0].x, p[0].y, uv[0][0], uv[0][1]},
                 {p[1].x, p[1].y, uv[1][0], uv[1][1]},
                 {p[3].x, p[3].y, uv[3][0], uv[3][1]},
                 {p[2].x, p[2].y, uv[2][0], uv[2][1]}},
                col, blend, scale);
    }

    /// A convex outline (in the level's pixels), cut to the turned clips of the level, drawn
    /// as a fan.
    void polygon(SDL_Texture* tex, std::vector<Pt> poly, SDL_Color col, SDL_BlendMode blend, SDL_ScaleMode scale)
    {
        std::vector<Pt> next;
        for (const auto& clip : top().turnedClips) {
            // The outline's turning sense decides which side of an edge is inside.
            const double sense = (clip[1].x - clip[0].x) * (clip[2].y - clip[0].y) -
                                 (clip[1].y - clip[0].y) * (clip[2].x - clip[0].x);
            const int edges = int(clip.size());
            for (int e = 0; e < edges && !poly.empty(); ++e) {
                const Vec2 a = clip[size_t(e)], b = clip[size_t((e + 1) % edges)];
                auto side = [&](const Pt& q) { return ((b.x - a.x) * (q.y - a.y) - (b.y - a.y) * (q.x - a.x)) * sense; };
                next.clear();
                for (size_t i = 0; i < poly.size(); ++i) {
                    const Pt& s = poly[i];
                    const Pt& t = poly[(i + 1) % poly.size()];
                    const double ds = side(s), dt = side(t);
                    if (ds >= 0) next.push_back(s);
                    if ((ds >= 0) != (dt >= 0)) {
                        const double k = ds / (ds - dt);
                        next.push_back({s.x + (t.x - s.x) * k, s.y + (t.y - s.y) * k, s.u + (t.u - s.u) * k,
                                        s.v + (t.v - s.v) * k});
                    }
                }
                poly.swap(next);
            }
        }
        if (poly.size() < 3) return;
        double x0 = poly[0].x, x1 = x0, y0 = poly[0].y, y1 = y0;
        for (const Pt& q : poly) {
            x0 = std::min(x0, q.x);
            x1 = std::max(x1, q.x);
            y0 = std::min(y0, q.y);
            y1 = std::max(y1, q.y);
        }
        const SDL_Rect area = reachable();
        x0 = std::max(x0, double(area.x));
        y0 = std::max(y0, double(area.y));
        x1 = std::min(x1, double(area.x + area.w));
        y1 = std::min(y1, double(area.y + area.h));
        if (x1 <= x0 || y1 <= y0) return;
        gPixels += uint64_t((x1 - x0) * (y1 - y0));
        use(tex, blend, scale);
        const int base = int(verts.size());
        for (const Pt& q : poly) verts.push_back(SDL_Vertex{{float(q.x), float(q.y)}, col, {float(q.u), float(q.v)}});
        for (int i = 1; i + 1 < int(poly.size()); ++i)
            for (int k : {0, i, i + 1}) idx.push_back(base + k);
    }

    void drawRaster(GpuCache::Impl::Raster* ra, const Matrix& m, SDL_Color col, BlendMode blend)
    {
        if (ra) pieceQuads(c.placed(*ra), ra->local, m, col, modes[int(blend)], SDL_ScaleModeLinear);
    }

    /// A placed piece over `local` (what all of it covers), as quads over the parts of it that
    /// show, each cut to `within` (local units) when given.
    void pieceQuads(const GpuCache::Impl::Placed& at, const Rect& local, const Matrix& m, SDL_Color col,
                    SDL_BlendMode blend, SDL_ScaleMode scale, const Rect* within = nullptr)
    {
        const auto* pc = at.piece;
        const double pw = pc ? pc->w : 1, ph = pc ? pc->h : 1;
        const float du = at.uv.w - at.uv.x, dv = at.uv.h - at.uv.y;
        auto part = [&](Rect r) {
            if (within) r = r.intersected(*within);
            if (r.empty()) return;
            const double fx0 = (r.x - local.x) / local.w, fy0 = (r.y - local.y) / local.h;
            const double fx1 = (r.right() - local.x) / local.w, fy1 = (r.bottom() - local.y) / local.h;
            quad(at.tex,
                 SDL_FRect{float(at.uv.x + fx0 * du), float(at.uv.y + fy0 * dv), float(at.uv.x + fx1 * du),
                           float(at.uv.y + fy1 * dv)},
                 r, m, col, blend, scale);
        };
        if (!pc || pc->cover.rects.empty()) {
            part(local);
            return;
        }
        const double kx = local.w / pw, ky = local.h / ph;
        if (!drawable(at.tex, col, blend)) return;
        if (within || !top().turnedClips.empty()) {
            // Cut, part by part (laid straight, or within turned clips: a crack is no matter).
            for (const SDL_Rect& c : pc->cover.rects)
                part(Rect{local.x + c.x * kx, local.y + c.y * ky, c.w * kx, c.h * ky});
            return;
        }
        const Matrix dm = Matrix::translation(-top().ox, -top().oy) * m;
        const SDL_Rect area = reachable();
        const auto& cv = pc->cover;
        for (size_t k = 0; k < cv.rects.size(); ++k) {
            const SDL_Rect& c = cv.rects[k];
            auto vertex = [&](int x, int y) {
                const Vec2 d = dm.apply({local.x + x * kx, local.y + y * ky});
                return SDL_Vertex{{float(d.x), float(d.y)}, col,
                                  {float(at.uv.x + du * (x / pw)), float(at.uv.y + dv * (y / ph))}};
            };
            const Rect box = dm.mapRect(Rect{local.x + c.x * kx, local.y + c.y * ky, c.w * kx, c.h * ky})
                                 .intersected(Rect{double(area.x), double(area.y), double(area.w), double(area.h)});
            if (box.empty()) continue;
            gPixels += uint64_t(box.w * box.h);
            use(at.tex, blend, scale);
            // A strip between the two edges: each step goes on along the edge whose next point
            // comes first.
            const auto& tp = cv.tops[k];
            const auto& bt = cv.bottoms[k];
            const int base = int(verts.size()), nt = int(tp.size());
            for (int x : tp) verts.push_back(vertex(x, c.y));
            for (int x : bt) verts.push_back(vertex(x, c.y + c.h));
            for (int i = 0, j = 0; i + 1 < nt || j + 1 < int(bt.size());) {
                if (j + 1 >= int(bt.size()) || (i + 1 < nt && tp[size_t(i + 1)] <= bt[size_t(j + 1)])) {
                    for (int v : {base + i, base + nt + j, base + i + 1}) idx.push_back(v);
                    ++i;
                } else {
                    for (int v : {base + i, base + nt + j, base + nt + j + 1}) idx.push_back(v);
                    ++j;
                }
            }
        }
    }

    bool drawable(SDL_Texture* tex, SDL_Color col, SDL_BlendMode blend) const
    {
        return tex && (col.a != 0 || blend == maskMode);
    }

    /// Whether anything of `local` through `m` can show.
    /// What of `local` (local units, drawn through `m`) lies where drawing can reach now.
    Rect shownPart(const Rect& local, const Matrix& m)
    {
        const Matrix dm = Matrix::translation(-top().ox, -top().oy) * m;
        if (!dm.invertible()) return local;
        const SDL_Rect a = reachable();
        return dm.inverted().mapRect(Rect{double(a.x), double(a.y), double(a.w), double(a.h)}).intersected(local);
    }

    bool visible(const Rect& local, const Matrix& m)
    {
        Level& l = top();
        Rect dev = (Matrix::translation(-l.ox, -l.oy) * m).mapRect(local);
        SDL_Rect a = reachable();
        return a.w > 0 && a.h > 0 && dev.right() > a.x && dev.bottom() > a.y && dev.x < a.x + a.w &&
               dev.y < a.y + a.h;
    }

    void openLevel(const Rect& deviceRect)
    {
        flush();
        ++gLayers;
        Level l;
        l.ox = int(std::floor(deviceRect.x));
        l.oy = int(std::floor(deviceRect.y));
        l.w = std::clamp(int(std::ceil(deviceRect.right())) - l.ox, 1, c.maxTex);
        l.h = std::clamp(int(std::ceil(deviceRect.bottom())) - l.oy, 1, c.maxTex);
        l.target = c.acquireTarget(l.w, l.h, l.tw, l.th);
        levels.push_back(l);
        clearTarget(l.target);
    }

    /// Draws into `t` from now on, starting from transparent.
    void clearTarget(SDL_Texture* t)
    {
        setTarget(t);
        SDL_SetRenderDrawBlendMode(r, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(r, 0, 0, 0, 0);
        SDL_RenderClear(r);
    }

    void beginMask()
    {
        Level& l = top();
        if (levels.size() < 2 || l.mask) return;
        flush();
        int tw, th;
        l.mask = c.acquireTarget(l.w, l.h, tw, th);
        l.inMask = true;
        clearTarget(l.mask);
    }

    void endMask()
    {
        Level& l = top();
        if (!l.inMask) return;
        flush();
        l.inMask = false;
        setTarget(l.target);
    }

    /// Keeps only what the mask covers (when the layer closes, over all it holds).
    void applyMask()
    {
        Level& l = top();
        if (!l.mask) return;
        flush();
        std::vector<SDL_Rect> clips;
        std::swap(clips, l.clips);
        applyClip();
        int tw = 0, th = 0;
        SDL_QueryTexture(l.mask, nullptr, nullptr, &tw, &th);
        Rect whole{double(l.ox), double(l.oy), double(l.w), double(l.h)};
        quad(l.mask, float(l.w) / tw, float(l.h) / th, whole, {}, {255, 255, 255, 255}, maskMode, SDL_ScaleModeNearest);
        flush();
        std::swap(clips, l.clips);
        c.releaseTarget(l.mask);
        l.mask = nullptr;
    }

    void closeLevel(double alpha, BlendMode blend, const FilterList& filters)
    {
        if (levels.size() < 2) return;
        if (top().inMask) endMask();
        applyMask();
        flush();
        Level l = top();
        SDL_Texture* src = l.target;
        float u1 = float(l.w) / l.tw, v1 = float(l.h) / l.th;
        SDL_Texture* filtered = nullptr;
        if (!filters.empty()) {
            // Filters run on the CPU: read the layer back, filter it, upload it.
            BitmapData pic(l.w, l.h, true, 0);
            SDL_Rect all{0, 0, l.w, l.h};
            if (SDL_RenderReadPixels(r, &all, SDL_PIXELFORMAT_ARGB8888, pic.data(), l.w * 4) == 0) {
                for (const auto& f : filters) pixel::applyFilter(pic.data(), l.w, l.h, f);
                filtered = upload(r, pic);
                if (filtered) {
                    src = filtered;
                    u1 = v1 = 1;
                }
            }
        }
        levels.pop_back();
        setTarget(currentTarget());
        uint8_t a = unit255(alpha);
        Rect whole{double(l.ox), double(l.oy), double(l.w), double(l.h)};
        quad(src, u1, v1, whole, {}, {a, a, a, a}, modes[int(blend)], SDL_ScaleModeNearest);
        flush();
        if (filtered) SDL_DestroyTexture(filtered);
        c.releaseTarget(l.target);
    }
};

GpuPainter::GpuPainter(SDL_Renderer* r, GpuCache& cache, int width, int height)
    : vS(std::make_unique<State>(r, cache.impl())), vW(width), vH(height)
{
    State::Level screen;
    SDL_Texture* current = SDL_GetRenderTarget(r);
    screen.target = current;
    screen.w = width;
    screen.h = height;
    vS->levels.push_back(screen);
    SDL_RenderSetClipRect(r, nullptr);
}

GpuPainter::~GpuPainter()
{
    while (vS->levels.size() > 1) vS->closeLevel(1, BlendMode::Normal, {});
    flush();
}

void GpuPainter::flush() { vS->flush(); }

void GpuPainter::drawBitmap(const BitmapData& bd, const Matrix& m, const ColorTransform& ct, BlendMode blend,
                            bool smooth)
{
    if (bd.width() <= 0 || bd.height() <= 0 || !m.invertible() || !vS->visible(bd.rect(), m)) return;
    ColorSplit cs = splitColor(ct);
    const auto at = vS->c.bitmapTexture(bd, cs.tint, !smooth);
    const SDL_ScaleMode scale = smooth ? SDL_ScaleModeLinear : SDL_ScaleModeNearest;
    if (const auto* parts = uncoveredParts(); parts && vS->levels.size() == 1) {
        // Laid straight and partly under opaque pictures: only what they leave is drawn.
        const Matrix back = m.inverted();
        for (const Rect& part : *parts) {
            const Rect local = back.mapRect(part).intersected(bd.rect());
            if (!local.empty()) vS->pieceQuads(at, bd.rect(), m, cs.vertex, vS->modes[int(blend)], scale, &local);
        }
        return;
    }
    vS->pieceQuads(at, bd.rect(), m, cs.vertex, vS->modes[int(blend)], scale);
}


void GpuPainter::keepCovered(const DisplayObject& o)
{
    auto& c = vS->c;
    auto keepOwner = [&](auto& owners, const auto& key) {
        auto it = owners.find(key);
        if (it == owners.end()) return;
        for (auto& ra : it->second.rasters) ra.lastUsed = c.frame;
    };
    keepOwner(c.filtered, static_cast<const void*>(&o));
    if (auto* b = dynamic_cast<const Bitmap*>(&o)) {
        if (b->bitmapData()) {
            auto it = c.bitmaps.find(b->bitmapData()->id());
            if (it != c.bitmaps.end()) it->second.lastUsed = c.frame;
        }
    } else if (auto* s = dynamic_cast<const Shape*>(&o)) {
        if (s->art()) keepOwner(c.vectors, s->art()->id());
    } else if (auto* t = dynamic_cast<const TextField*>(&o)) {
        keepOwner(c.texts, static_cast<const void*>(t));
    }
}

std::optional<Rect> GpuPainter::opaqueLocal(const DisplayObject& o, const Matrix& m, const ColorTransform& ct)
{
    // Shapes: what a text holds changes with its content, and is seldom opaque.
    auto* shape = dynamic_cast<const Shape*>(&o);
    if (!shape || !shape->art() || !m.invertible()) return std::nullopt;
    const VectorArt& art = *shape->art();
    auto it = vS->c.vectors.find(art.id());
    if (it == vS->c.vectors.end() || art.bounds().empty()) return std::nullopt;
    double need = shownScale(m), largest = 0;
    const Rect shown = vS->shownPart(art.bounds(), m);
    const auto* ra = vS->c.heldRaster(it->second, need, splitColor(ct).tint, art.bounds(), largest, &shown);
    if (!ra || ra->opaque.empty()) return std::nullopt;
    return ra->opaque;
}

void GpuPainter::drawVector(const VectorArt& art, const Matrix& m, const ColorTransform& ct, BlendMode blend)
{
    if (!m.invertible() || !vS->visible(art.bounds(), m)) return;
    ColorSplit cs = splitColor(ct);
    const Rect shown = vS->shownPart(art.bounds(), m);
    vS->drawRaster(vS->c.vectorRaster(art, shownScale(m), cs.tint, &shown), m, cs.vertex, blend);
}

void GpuPainter::drawText(const TextField& field, const Matrix& m, const ColorTransform& ct, BlendMode blend)
{
    if (!m.invertible() || !vS->visible(field.layout().drawBounds, m)) return;
    ColorSplit cs = splitColor(ct);
    vS->drawRaster(vS->c.textRaster(field, shownScale(m), cs.tint), m, cs.vertex, blend);
}

bool GpuPainter::drawFilteredLeaf(const DisplayObject& leaf, const Matrix& m, const ColorTransform& ct,
                                  BlendMode blend)
{
    if (!m.invertible()) return true;
    ColorSplit cs = splitColor(ct);
    vS->drawRaster(vS->c.filteredRaster(leaf, shownScale(m), cs.tint, leaf.filters), m, cs.vertex, blend);
    return true;
}

void GpuPainter::beginLayer(const Rect& deviceRect)
{
    vS->openLevel(deviceRect);
}
void GpuPainter::beginMask() { vS->beginMask(); }
void GpuPainter::endMask() { vS->endMask(); }
void GpuPainter::endLayer(double alpha, BlendMode blend, const FilterList& filters)
{
    vS->closeLevel(alpha, blend, filters);
}

void GpuPainter::pushClip(const Rect& local, const Matrix& m)
{
    State& s = *vS;
    s.flush();
    State::ClipOp op{false, local, m};
    bool axisAligned = std::abs(m.b) < 1e-9 && std::abs(m.c) < 1e-9;
    if (axisAligned) {
        State::Level& l = s.top();
        Rect dev = (Matrix::translation(-l.ox, -l.oy) * m).mapRect(local);
        int x0 = int(std::lround(dev.x)), y0 = int(std::lround(dev.y));
        int x1 = int(std::lround(dev.right())), y1 = int(std::lround(dev.bottom()));
        SDL_Rect cur = s.reachable();
        x0 = std::max(x0, cur.x);
        y0 = std::max(y0, cur.y);
        x1 = std::min(x1, cur.x + cur.w);
        y1 = std::min(y1, cur.y + cur.h);
        l.clips.push_back(SDL_Rect{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)});
        s.applyClip();
    } else {
        // A turned clip: what is drawn inside is cut to its outline as it is batched.
        op.turned = true;
        State::Level& l = s.top();
        const Matrix dm = Matrix::translation(-l.ox, -l.oy) * m;
        l.turnedClips.push_back({dm.apply({local.x, local.y}), dm.apply({local.right(), local.y}),
                                 dm.apply({local.right(), local.bottom()}), dm.apply({local.x, local.bottom()})});
    }
    s.clipOps.push_back(op);
}

void GpuPainter::pushClipOutline(const std::vector<Vec2>& local, const Matrix& m)
{
    State& s = *vS;
    s.flush();
    State::Level& l = s.top();
    const Matrix dm = Matrix::translation(-l.ox, -l.oy) * m;
    std::vector<Vec2> outline;
    outline.reserve(local.size());
    for (const Vec2& p : local) outline.push_back(dm.apply(p));
    if (outline.size() < 3) outline.assign(3, Vec2{0, 0});
    l.turnedClips.push_back(std::move(outline));
    s.clipOps.push_back(State::ClipOp{true, {}, m});
}

void GpuPainter::popClip()
{
    State& s = *vS;
    if (s.clipOps.empty()) return;
    s.flush();
    State::ClipOp op = s.clipOps.back();
    s.clipOps.pop_back();
    if (op.turned) {
        if (!s.top().turnedClips.empty()) s.top().turnedClips.pop_back();
        return;
    }
    if (!s.top().clips.empty()) s.top().clips.pop_back();
    s.applyClip();
}

} // namespace vyra
