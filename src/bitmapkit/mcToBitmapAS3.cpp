/*
 * Turns the frames of a clip into trimmed bitmaps, plus a table that says which picture each frame
 * shows. A plain conversion draws one frame per convertBitmaps() call, and step() repeats that
 * within a time budget and carries on at the next tick. Puppet mode first walks the tree of clips
 * with scan(), recording matrix, alpha and depth per frame, then converts the leaves one after
 * another, each with a plain converter of its own. The end goes to a callback or to the queue.
 * Moving the clip can run scripts that call destroyAll(), so vDestroyed is tested again after such
 * steps.
 */
#include "bitmapkit/mcToBitmapAS3.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <set>

#include "bitmapkit/Ticks.hpp"
#include "bitmapkit/mcToBitmapQueue.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"

namespace vyra::kit {

namespace {

// Must stay in ascending order: sizeRule() keeps the last entry that is smaller than the side.
constexpr int kSizeTable[] = {4, 8, 16, 32, 64, 128, 256, 512, 1024, 2048};

int frameCountOf(const DisplayObject& o)
{
    auto* mc = const_cast<DisplayObject&>(o).asMovieClip();
    // Never below 1, so the tables sized from it have at least one entry.
    return mc ? std::max(1, mc->totalFrames()) : 1;
}

void moveTo(DisplayObject& o, int frame)
{
    if (auto* mc = o.asMovieClip()) mc->gotoAndStop(frame);
}

std::optional<std::map<std::string, int>> labelsOf(DisplayObject& o)
{
    auto* mc = o.asMovieClip();
    if (!mc || mc->labels().empty()) return std::nullopt;
    // Labels are stored counting from 0 while MovieClip counts from 1; whoever turns one back into
    // a frame number adds 1.
    std::map<std::string, int> out;
    for (auto& [label, frame] : mc->labels()) out[label] = frame - 1; // a later label wins
    return out;
}

std::optional<double> numberOf(const std::string& s)
{
    return asNumber(Value{s});
}

/// A positive, finite `vResolution`, if the object carries one.
std::optional<double> resolutionVar(const DisplayObject& o)
{
    if (!o.hasVar("vResolution")) return std::nullopt;
    auto n = asNumber(o.var("vResolution"));
    // The factor ends up in the drawing scale, which is later inverted, so zero and non-finite
    // values count as absent.
    if (!n || !std::isfinite(*n) || *n <= 0) return std::nullopt;
    return n;
}

/// Whole-number cut toward zero, as the area rule asks.
double cut(double v) { return std::trunc(v); }
// The small allowance absorbs floating-point noise: 12.0000000001 gives 12 pixels, not 13, while
// 12.01 still gives 13.
int roundUp(double v) { return static_cast<int>(std::ceil(v - 1e-9)); }

std::string stripSpaces(const std::string& s)
{
    std::string out;
    out.reserve(s.size());
    for (char c : s)
        if (!std::isspace(static_cast<unsigned char>(c))) out += c;
    return out;
}

std::vector<std::string> actionPieces(const std::string& text)
{
    // Whitespace goes first, inside quotes as well, and empty pieces are dropped: " stop() ;;
    // play() " gives "stop()" and "play()".
    std::vector<std::string> out;
    std::string s = stripSpaces(text), cur;
    for (char c : s) {
        if (c == ';') {
            if (!cur.empty()) out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!cur.empty()) out.push_back(cur);
    return out;
}

bool endsWithOnce(const std::string& s)
{
    return s.size() >= 4 && s.compare(s.size() - 4, 4, "once") == 0;
}

std::string storedForm(std::string piece)
{
    std::replace(piece.begin(), piece.end(), '\'', '"');
    return piece + ";";
}

void append(std::optional<std::string>& entry, const std::string& s)
{
    if (entry) *entry += s;
    else entry = s;
}

/// Scales the filters of every clip and text field below `root` for one drawing, and puts the
/// authored values back afterwards, so that no filter is ever scaled twice.
class ScaledDescendantFilters {
public:
    // The root's own filters are left alone here, because setUp() has already resized them for the
    // whole conversion.
    ScaledDescendantFilters(DisplayObject& root, double scale) { walk(root, scale); }
    ~ScaledDescendantFilters()
    {
        for (auto& [obj, saved] : vSaved) obj->filters = std::move(saved);
    }

private:
    void walk(DisplayObject& o, double scale)
    {
        auto* c = o.asContainer();
        if (!c) return;
        for (auto& child : c->childList()) {
            bool text = dynamic_cast<TextField*>(child.get()) != nullptr;
            if ((text || child->asContainer()) && !child->filters.empty()) {
                vSaved.emplace_back(child, child->filters);
                child->filters = mcToBitmapAS3::resizeFilters(*child, scale);
            }
            walk(*child, scale);
        }
    }
    // Holds the children by shared pointer, so the values can be put back even if a child has left
    // its parent in the meantime.
    std::vector<std::pair<std::shared_ptr<DisplayObject>, FilterList>> vSaved;
};

/// Draws `clip` through `m` and `ct` alone: its own transform, alpha and colour are set aside
/// for the drawing so that only the given ones apply.
void drawAlone(BitmapData& pic, DisplayObject& clip, const Matrix& m, const ColorTransform& ct, bool smoothing,
               bool best)
{
    // The matrix given by the caller may already contain the clip's own placement, and the colour
    // its alpha; leaving them on the clip would risk applying them twice.
    const double px = clip.x(), py = clip.y(), sx = clip.scaleX(), sy = clip.scaleY();
    const double kx = clip.skewX(), ky = clip.skewY(), a = clip.alpha();
    const ColorTransform own = clip.colorTransform;
    clip.timelineSetMatrix(0, 0, 1, 1, 0, 0);
    clip.timelineSetAlpha(1);
    clip.colorTransform = {};
    pic.draw(clip, m, ct, BlendMode::Normal, nullptr, smoothing, best);
    clip.timelineSetMatrix(px, py, sx, sy, kx, ky);
    clip.timelineSetAlpha(a);
    clip.colorTransform = own;
}

/// An opaque copy of part of a drawn picture: colour channels kept, alpha dropped, so that
/// empty pixels come out black.
std::shared_ptr<BitmapData> opaqueCopy(const BitmapData& src, int x0, int y0, int w, int h)
{
    auto out = std::make_shared<BitmapData>(w, h, false, 0xFF000000);
    uint32_t* dst = out->data();
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            int sx = x0 + x, sy = y0 + y;
            uint32_t p = (sx < src.width() && sy < src.height()) ? src.premultipliedAt(sx, sy) : 0;
            // Premultiplied colour with full alpha equals the picture laid over black:
            // half-transparent red, 0x80800000, becomes 0xFF800000. Pixels outside the source
            // count as empty, hence black.
            dst[size_t(y) * w + x] = p | 0xFF000000u;
        }
    out->markChanged();
    return out;
}

bool samePicture(const bitmapObjectPtr& a, const bitmapObjectPtr& b)
{
    // With no pixels on one side there is nothing to compare, so only the same object, or null on
    // both sides, counts as equal.
    if (!a || !b || !a->vBD || !b->vBD) return a == b;
    return a->vBD->width() == b->vBD->width() && a->vBD->height() == b->vBD->height() && a->vBD->samePixels(*b->vBD);
}

bool samePictureLists(const mcToBitmapAS3& a, const mcToBitmapAS3& b)
{
    if (a.vNBFrames != b.vNBFrames || a.vBDTab.size() != b.vBDTab.size()) return false;
    // A table has one slot per frame but is filled only as far as distinct pictures were stored,
    // so an empty slot stands for the last picture before it: A, B, null matches A, B, B.
    bitmapObjectPtr lastA, lastB;
    for (size_t k = 0; k < a.vBDTab.size(); ++k) {
        if (a.vBDTab[k]) lastA = a.vBDTab[k];
        if (b.vBDTab[k]) lastB = b.vBDTab[k];
        if (!samePicture(lastA, lastB)) return false;
    }
    return true;
}

} // namespace

// Frame actions ---------------------------------------------------------------------------------

void collectPlainActions(const std::string& text, std::optional<std::string>& plain)
{
    // Pieces that end in "once" are left out, and so are those aimed at a named part. Only the
    // text before the bracket is searched for a dot: "mcHead.stop()" is skipped,
    // "gotoAndPlay('a.b')" is kept as gotoAndPlay("a.b"); with its quotes changed.
    for (auto& piece : actionPieces(text)) {
        if (endsWithOnce(piece)) continue;
        std::string head = piece.substr(0, piece.find('('));
        if (head.find('.') != std::string::npos) continue;
        append(plain, storedForm(piece));
    }
}

void collectPuppetActions(const std::string& text, std::optional<std::string>& plain,
                          std::optional<std::string>& once)
{
    // The suffix chooses the list and is then cut off: "stop()once" adds "stop();" to once,
    // "mcHead.play()" adds "mcHead.play();" to plain. A bare "once" leaves nothing and is dropped.
    for (auto piece : actionPieces(text)) {
        if (endsWithOnce(piece)) {
            piece.resize(piece.size() - 4);
            if (!piece.empty()) append(once, storedForm(piece));
        } else {
            append(plain, storedForm(piece));
        }
    }
}

// Set-up ----------------------------------------------------------------------------------------

std::shared_ptr<mcToBitmapAS3> mcToBitmapAS3::create(std::shared_ptr<DisplayObject> clip, ConversionOptions opts)
{
    // The work starts here and not in the constructor because the later steps need
    // shared_from_this(), which works only once a shared pointer owns the object.
    auto self = std::make_shared<mcToBitmapAS3>(std::move(clip), std::move(opts));
    if (auto* q = std::get_if<std::shared_ptr<mcToBitmapQueue>>(&self->vOptions.callback); q && *q) {
        self->vQueue = *q;
        self->vQueue->addToQueue(self);
    }
    self->setUp();
    // With a queue, nothing is converted yet: the converter is only set up and waits for
    // startConversion().
    if (self->vSetUp && !self->vQueue) {
        if (self->vPuppet) self->startPuppet();
        else self->step(0);
    }
    return self;
}

mcToBitmapAS3::mcToBitmapAS3(std::shared_ptr<DisplayObject> clip, ConversionOptions opts)
    : vClip(std::move(clip)), vOptions(std::move(opts))
{
    // A queue in the same option leaves vCallback empty; startConversion() can still supply one.
    if (auto* f = std::get_if<std::function<void()>>(&vOptions.callback)) vCallback = *f;
    vWaitAFrame = vOptions.waitAFrame;
    vSmoothing = vOptions.smoothing;
    vQuality = vOptions.quality;
}

mcToBitmapAS3::~mcToBitmapAS3() = default;

void mcToBitmapAS3::setUp()
{
    if (!vClip) return;
    DisplayObject& clip = *vClip;

    FrameArg frames = vOptions.frames;
    // A vNBFrames variable on the clip takes precedence over the option given by the caller.
    if (clip.hasVar("vNBFrames")) {
        Value v = clip.var("vNBFrames");
        if (auto n = asNumber(v)) frames = static_cast<int>(*n);
        else if (auto* s = std::get_if<std::string>(&v)) frames = *s;
    }

    vLabelsDictionary = labelsOf(clip);
    const int clipFrames = frameCountOf(clip);
    // Sized by the clip's real frames, whereas vNBFrames may be larger when the caller asks for
    // more; writers must therefore check the index.
    vAnimsList.assign(size_t(clipFrames), std::nullopt);

    // Gives a frame number counted from 1. An unknown label gives 0, which makes the range fall
    // back to the whole timeline.
    auto frameOf = [&](const std::string& s) -> int {
        if (auto n = numberOf(s)) return static_cast<int>(*n);
        if (vLabelsDictionary) {
            auto it = vLabelsDictionary->find(s);
            if (it != vLabelsDictionary->end()) return it->second + 1;
        }
        return 0;
    };
    // vNBFrames is the number of the last frame, not a count. 5 means frames 1 to 5, "3" means
    // frame 3 alone, and "7,4" gives vFirstFrame 4 and vNBFrames 7.
    vFirstFrame = 1;
    vNBFrames = 0;
    if (auto* n = std::get_if<int>(&frames)) {
        if (*n > 0) vNBFrames = *n;
    } else {
        const std::string& s = std::get<std::string>(frames);
        auto comma = s.find(',');
        if (comma == std::string::npos) {
            int f = frameOf(s);
            if (f > 0) vFirstFrame = vNBFrames = f;
        } else {
            // "first,last": the frames from the first to the last, both numbers or labels.
            int a = frameOf(s.substr(0, comma)), b = frameOf(s.substr(comma + 1));
            if (a > 0 && b > 0) {
                vFirstFrame = std::min(a, b);
                vNBFrames = std::max(a, b);
            }
        }
    }
    if (vNBFrames <= 0) {
        vFirstFrame = 1;
        vNBFrames = clipFrames;
    }
    // Must come before the variables, position, filters and matrix are read, since these are taken
    // as they stand on the first converted frame.
    moveTo(clip, vFirstFrame);

    vPuppet = vOptions.puppet;
    vResolutionArg = vOptions.resolution;
    double res = vOptions.resolution;
    auto own = resolutionVar(clip);
    // The clip's own factor multiplies the requested one: resolution 2 with vResolution 1.5 draws
    // at 3. In puppet mode the root's factor is reset to 1, and each leaf brings its own.
    if (!vPuppet && own) res *= *own;
    else clip.setVar("vResolution", 1.0);
    vBitmapResolutionX = vBitmapResolutionY = res;
    // The allowance is turned into pixels with the requested resolution only, without the clip's
    // own factor.
    vDownscalePixels = vOptions.downscale * vOptions.resolution;

    vVectoX = clip.x();
    vVectoY = clip.y();
    if (clip.asContainer() || dynamic_cast<TextField*>(&clip)) clip.filters = resizeFilters(clip, res);
    vMatrix = clip.matrix();
    vColor = clip.colorTransform;
    // Alpha is folded into the colour here because drawAlone() sets the clip's alpha to 1 while
    // drawing.
    vColor.am *= clip.alpha();
    vRect = vOptions.limitRect;
    vMargin = vOptions.margin;
    vTransparent = vOptions.transparent;

    // Both tables are indexed from frame 1 even when the range starts later, so a frame number
    // minus 1 is a valid index throughout. The order table starts at 0, so frames not yet
    // converted point to the first picture.
    vBDTab.assign(size_t(vNBFrames), nullptr);
    vOrderTab.assign(size_t(vNBFrames), 0);
    vFrameStart = vFirstFrame;
    vSetUp = true;
}

FilterList mcToBitmapAS3::resizeFilters(const DisplayObject& object, double scale)
{
    auto& o = const_cast<DisplayObject&>(object);
    // Other kinds of object get an empty list, not their unscaled filters.
    if (!o.asContainer() && !dynamic_cast<TextField*>(&o)) return {};
    return scaledFilters(object.filters, scale);
}

mcToBitmapAS3::SideSize mcToBitmapAS3::sizeRule(int side, double allowancePixels)
{
    // Pulls a side slightly above a table size down to it, and reports the factor to draw with.
    // With an allowance of 10, side 70 becomes 64 with shrink 64/70, about 0.914; side 100 is 36
    // above 64 and stays 100. An exact table size is compared with the entry below it. A side over
    // vMaxSize is always cut to it, whatever the allowance, and an empty side yields one pixel so
    // that a bitmap can still be made.
    if (side > vMaxSize) return {vMaxSize, double(vMaxSize) / side};
    int p = vMinSize;
    for (int t : kSizeTable)
        if (t < side) p = t;
    if (side > p && side - p <= allowancePixels) return {p, double(p) / side};
    if (side <= 0) return {1, 1};
    return {side, 1};
}

// Plain conversion ------------------------------------------------------------------------------

bool mcToBitmapAS3::convertBitmaps()
{
    // True means there is nothing left to do, whether finished, destroyed or never set up; false
    // means more frames remain. step() relies on this to leave its loop.
    if (!vSetUp || vDestroyed || !vClip || vConversion) return true;
    auto clipRef = vClip; // frame scripts may destroy this converter
    DisplayObject& clip = *clipRef;
    const int frame = vFrameStart;

    // 1. The frame, its transparency and its actions.
    moveTo(clip, frame);
    // destroyAll() empties the frame tables, so going on after it would index into nothing.
    if (vDestroyed) return true;
    if (clip.hasVar("vTransparent")) vTransparent = asBool(clip.var("vTransparent"));
    if (clip.hasVar("vAnims")) {
        std::string text = asText(clip.var("vAnims"));
        if (frame - 1 < int(vAnimsList.size()) && !text.empty()) collectPlainActions(text, vAnimsList[size_t(frame - 1)]);
        // Cleared so that a following frame that sets no actions does not inherit these.
        clip.clearVar("vAnims");
    }

    // 2. Area in design units.
    Rect area;
    if (vRect) {
        area = {cut(vRect->x), cut(vRect->y), std::ceil(vRect->w), std::ceil(vRect->h)};
    } else {
        // Both ways give the bounds in the parent's coordinates, the same space that vMatrix maps
        // into.
        Rect b = clip.parent() ? clip.getBounds(clip.parent()) : vMatrix.mapRect(clip.getBounds(&clip));
        // Cutting goes toward zero, so a negative edge moves inward; the extra unit makes up for
        // it. Bounds from -10.4 with width 20.3 and no margin give x = -10 - 1 = -11 and w = 21 +
        // 2 = 23, which reaches 12 and covers the real edge at 9.9.
        area.x = cut(b.x - vMargin) - 1;
        area.y = cut(b.y - vMargin) - 1;
        area.w = std::ceil(b.w + 2 * vMargin) + 2;
        area.h = std::ceil(b.h + 2 * vMargin) + 2;
    }

    // 3. Pixel size and the size rule.
    const double res = vBitmapResolutionX;
    SideSize sw = sizeRule(std::max(0, roundUp(area.w * res)), vDownscalePixels);
    SideSize sh = sizeRule(std::max(0, roundUp(area.h * res)), vDownscalePixels);
    // The two axes shrink independently, so the scales may differ; vScaleX and vScaleY undo each
    // one separately.
    const double sx = res * sw.shrink, sy = res * sh.shrink;

    // 4. Filters of the content, at this resolution for this drawing only.
    std::shared_ptr<BitmapData> pic;
    const bool best = vQuality != "low";
    {
        ScaledDescendantFilters scaled(clip, res);

        // 5. Background of an opaque picture with a fixed area.
        uint32_t background = 0xFF000000;
        const bool opaqueRect = !vTransparent && vRect;
        if (opaqueRect && vRect->w > 1 && vRect->h > 1) {
            BitmapData probe(1, 1, true, 0);
            Matrix pm{res, 0, 0, res, -(area.x + 1) * res, -(area.y + 1) * res};
            drawAlone(probe, clip, pm, vColor, vSmoothing, best);
            background = probe.getPixel32(0, 0) | 0xFF000000u;
        }

        // 6. Draw.
        pic = std::make_shared<BitmapData>(sw.pixels, sh.pixels, !opaqueRect, opaqueRect ? background : 0);
        // vMatrix puts the content in the parent's coordinates first; place then scales it and
        // moves the corner of the area to pixel 0,0.
        Matrix place{sx, 0, 0, sy, -area.x * sx, -area.y * sy};
        drawAlone(*pic, clip, place * vMatrix, vColor, vSmoothing, best);
    }
    if (vDestroyed) return true;

    // 7. Trim.
    double trimX = 0, trimY = 0;
    bool trimmed = false;
    if (!vRect) {
        // Finds the box of all pixels whose alpha is not zero. This also works for an opaque
        // conversion, because without a fixed area the picture is still drawn with transparency
        // and made opaque only below.
        Rect r = pic->colorBoundsRect(0xFF000000u, 0, false);
        if (r.w < pic->width() || r.h < pic->height()) {
            trimmed = true;
            // A frame that shows nothing keeps one pixel, so each frame has a picture.
            int w = std::max(1, int(r.w)), h = std::max(1, int(r.h));
            trimX = r.empty() ? 0 : r.x;
            trimY = r.empty() ? 0 : r.y;
            if (vTransparent) {
                auto t = std::make_shared<BitmapData>(w, h, true, 0);
                if (!r.empty()) t->copyPixels(*pic, r, {0, 0});
                pic = t;
            } else {
                pic = r.empty() ? std::make_shared<BitmapData>(1, 1, false, 0xFF000000)
                                : opaqueCopy(*pic, int(r.x), int(r.y), w, h);
            }
        } else if (!vTransparent) {
            pic = opaqueCopy(*pic, 0, 0, pic->width(), pic->height());
        }
    }

    // 8-9. Store unless it equals the picture stored last.
    bool same = vStored > 0 && samePicture(vBDTab[size_t(vStored - 1)], std::make_shared<bitmapObject>(bitmapObject{pic}));
    // Only the picture stored last is compared. Frames that look like A, A, B, A store A, B, A and
    // get the order 0, 0, 1, 2.
    if (!same) {
        auto bo = std::make_shared<bitmapObject>();
        bo->vBD = pic;
        bo->vScaleX = 1 / sx;
        bo->vScaleY = 1 / sy;
        // The trimmed offset is in pixels and is scaled back to design units: with area.x = -11,
        // scale 2 and trimX = 4, the picture starts at -11 + 4 x 0.5 = -9, from which the clip's
        // own x is taken.
        bo->vX = area.x + (trimmed ? trimX * bo->vScaleX : 0) - clip.x();
        bo->vY = area.y + (trimmed ? trimY * bo->vScaleY : 0) - clip.y();
        vBDTab[size_t(vStored)] = bo;
        ++vStored;
    }

    // 10-11. Frame table and the end.
    vOrderTab[size_t(frame - 1)] = vStored - 1;
    vFrameStart = frame + 1;
    if (frame >= vNBFrames) {
        for (int i = 0; i < vFirstFrame - 1; ++i) vOrderTab[size_t(i)] = 0;
        vFrameStart = vNBFrames;
        // Releases the source clip; a null vClip also stops further calls from starting again.
        vClip.reset();
        vConversion = true;
        return true;
    }
    return false;
}

void mcToBitmapAS3::step(double carried)
{
    // The callback at the end may drop the last outside reference, so the object keeps itself
    // alive until this call returns.
    auto keep = shared_from_this();
    const int64_t t0 = clockMs();
    // The budget is checked between frames, so one slow frame can overrun it. Time carried over
    // from earlier work counts too: if that alone uses up the budget, the first frame waits for a
    // tick.
    while (double(clockMs() - t0) + carried < vMaxTimerConversion) {
        if (vDestroyed || !vClip) return;
        if (convertBitmaps()) {
            if (!vDestroyed) conversionDone(double(clockMs() - t0) + carried);
            return;
        }
    }
    if (!vDestroyed) hookStep();
}

void mcToBitmapAS3::hookStep()
{
    // Each unfinished step() comes through here, so the flag keeps a second hook from being added.
    if (vStepHooked) return;
    vStepHooked = true;
    // The hook holds only a weak pointer: unless someone else owns the converter, it goes away and
    // the conversion stops with it.
    std::weak_ptr<mcToBitmapAS3> w = weak_from_this();
    everyTick(vStepScope, [w] {
        if (auto s = w.lock()) s->step(0);
    });
}

void mcToBitmapAS3::conversionDone(double usedMs)
{
    vStepScope.cancel();
    vStepHooked = false;
    if (vQueue) {
        // The queue pointer is moved out before the call, so the hand-over happens once. The time
        // used goes along with it.
        auto q = std::move(vQueue);
        vQueue.reset();
        q->handOver(this, usedMs);
    } else {
        complete();
    }
}

void mcToBitmapAS3::complete()
{
    if (!vCallback) return;
    if (vWaitAFrame) {
        std::weak_ptr<mcToBitmapAS3> w = weak_from_this();
        nextTick(vCompleteScope, [w] {
            auto s = w.lock();
            if (!s || s->vDestroyed || !s->vCallback) return;
            // The callback is taken out before it runs, so it cannot run twice and may itself
            // destroy the converter.
            auto f = std::move(s->vCallback);
            s->vCallback = nullptr;
            f();
        });
    } else {
        auto f = std::move(vCallback);
        vCallback = nullptr;
        f();
    }
}

void mcToBitmapAS3::startConversion(std::function<void()> callback, double timeUsed)
{
    // Does nothing for a converter that is finished, destroyed or not set up. The time already
    // used reaches a plain conversion only; a puppet starts with a full budget.
    if (!vSetUp || vDestroyed || !vClip || vConversion) return;
    if (callback) vCallback = std::move(callback);
    if (vPuppet) startPuppet();
    else step(timeUsed);
}

bitmapObjectPtr mcToBitmapAS3::getBitmapObject(const FrameArg& frame) const
{
    // A puppet has no picture of its own, so it answers with an empty object; null means that no
    // picture is available.
    if (vPuppet) return std::make_shared<bitmapObject>();
    if (!vSetUp || vDestroyed || vNBFrames <= 0) return nullptr;
    int index = 0;
    if (auto* n = std::get_if<int>(&frame)) {
        index = *n - 1;
    } else {
        const std::string& s = std::get<std::string>(frame);
        // Of a range such as "walk,walk_end" only the first field counts. A label that is not
        // found leaves the index at 0, the first frame.
        std::string label = s.substr(0, s.find(','));
        if (vLabelsDictionary) {
            auto it = vLabelsDictionary->find(label);
            if (it != vLabelsDictionary->end()) index = it->second;
        }
    }
    // Numbers outside the range are held at its ends: with 10 frames, 0 gives the first and 99 the
    // tenth.
    index = std::clamp(index, 0, vNBFrames - 1);
    int o = vOrderTab[size_t(index)];
    if (o < 0 || o >= int(vBDTab.size())) return nullptr;
    return vBDTab[size_t(o)];
}

void mcToBitmapAS3::destroyAll()
{
    if (vDestroyed) return;
    // Set before anything is released, so that a nested call returns at once and running steps see
    // it.
    vDestroyed = true;
    vStepScope.cancel();
    vCompleteScope.cancel();
    // The pixels are dropped from inside the shared bitmapObject, so whoever still holds such an
    // object finds its vBD empty.
    for (auto& b : vBDTab)
        if (b) b->vBD.reset();
    vBDTab.clear();
    vOrderTab.clear();
    // Parts that look alike share one converter, which then fills several slots; the set makes
    // sure each is visited once.
    std::set<mcToBitmapAS3*> seen;
    auto parts = std::move(vBitmapAS3Tab);
    vBitmapAS3Tab.clear();
    for (auto& c : parts)
        if (c && seen.insert(c.get()).second) c->destroyAll();
    vPuppetObject.reset();
    vPartCopies.clear();
    vClip.reset();
    vCallback = nullptr;
    vOptions.callback = std::monostate{};
    vLabelsDictionary.reset();
    vQueue.reset();
}

// Puppet mode -----------------------------------------------------------------------------------

void mcToBitmapAS3::startPuppet()
{
    auto keep = shared_from_this();
    vNextId = 0;
    vLeafCount = 0;
    vPartCopies.clear();
    auto* mc = vClip->asMovieClip();
    puppetObjectPtr root = mc ? scan(*mc, true, ColorTransform{}) : nullptr;
    if (vDestroyed) return;
    // Also the way out for an object that is not a movie clip, for which no tree was built. The
    // collected copies are dropped and the plain steps take over.
    if (!root || root->vBitmap) {
        // The clip draws something itself: it is converted whole.
        vPuppet = false;
        vPuppetObject.reset();
        vPartCopies.clear();
        step(0);
        return;
    }
    root->vIDTotal = vNextId;
    vPuppetObject = root;
    // One slot per leaf, in the order scan() met them, so that a node's vBitmapIndex finds its
    // converter.
    vBitmapAS3Tab.assign(vPartCopies.size(), nullptr);
    vPartNext = vPartsStored = vPartsDone = 0;
    if (vPartCopies.empty()) {
        finishPuppet();
        return;
    }
    startNextPart();
}

puppetObjectPtr mcToBitmapAS3::scan(MovieClip& clip, bool isRoot, const ColorTransform& outerColor)
{
    const int first = isRoot ? vFirstFrame : 1;
    // The children looked at next must be those of the first converted frame; a nested clip always
    // starts at its frame 1.
    clip.gotoAndStop(first);
    if (!resolutionVar(clip)) clip.setVar("vResolution", 1.0);

    auto node = std::make_shared<puppetObject>();
    // Numbers are given on the way down, so a parent has a lower one than its parts, and vNextId
    // ends as the total.
    node->vID = vNextId++;
    node->vName = isRoot ? std::string() : clip.name;
    const ColorTransform color = outerColor * clip.colorTransform;

    // One child that is not a movie clip, such as a shape or a text, makes the whole clip a leaf,
    // and its nested clips are drawn into its pictures. Only the first frame is examined.
    bool leaf = false;
    for (auto& child : clip.childList())
        if (!child->asMovieClip()) leaf = true;

    if (leaf) {
        node->vBitmap = true;
        node->vNBFrames = isRoot ? vNBFrames : clip.totalFrames();
        // Must rise in step with vPartCopies, since the number is used as an index into the
        // converters made from these copies.
        node->vBitmapIndex = vLeafCount++;

        // A fresh instance of the leaf's class, as authored, carrying the colour of its
        // ancestors (alpha is in the tables) and the whole clip's filters.
        std::shared_ptr<MovieClip> copy;
        auto& lib = Runtime::get().library();
        if (!clip.className().empty() && lib.has(clip.className())) copy = lib.create(clip.className());
        // The pointer shares ownership with the original clip, so the definition stays valid as
        // long as the copy uses it.
        if (!copy) copy = std::make_shared<MovieClip>(std::shared_ptr<const ClipDef>(clip.self(), clip.def()));
        ColorTransform ct = color;
        ct.am = 1;
        copy->colorTransform = ct;
        copy->filters = vClip ? vClip->filters : FilterList{};
        copy->cacheAsBitmap = clip.cacheAsBitmap;
        copy->setVar("vResolution", clip.var("vResolution"));
        vPartCopies.push_back(copy);
        return node;
    }

    node->vBitmap = false;
    node->vLabelsDictionary = labelsOf(clip);
    const int clipFrames = std::max(1, clip.totalFrames());
    node->vAnimsList.assign(size_t(clipFrames), std::nullopt);
    node->vAnimsOnceList.assign(size_t(clipFrames), std::nullopt);
    const int last = isRoot ? vNBFrames : clipFrames;
    node->vNBFrames = last;

    // Links the instances already seen to their nodes, so that a clip is scanned once and then
    // only adds its placement for further frames.
    std::vector<std::pair<const DisplayObject*, puppetObjectPtr>> met;
    for (int f = first; f <= last; ++f) {
        clip.gotoAndStop(f);
        if (vDestroyed) return node;
        if (clip.hasVar("vAnims")) {
            std::string text = asText(clip.var("vAnims"));
            // The range may reach past the clip's real frames, while the action lists are only as
            // long as the clip.
            if (f - 1 < clipFrames && !text.empty())
                collectPuppetActions(text, node->vAnimsList[size_t(f - 1)], node->vAnimsOnceList[size_t(f - 1)]);
            clip.clearVar("vAnims");
        }
        auto kids = clip.children();
        for (size_t i = 0; i < kids.size(); ++i) {
            auto* mc = kids[i]->asMovieClip();
            if (!mc) continue;
            // The same object, or one with the same non-empty name, continues an existing part. If
            // "mcHead" is on frames 1 to 3 and placed anew on 5, it remains one part, with no
            // matrix for frame 4.
            puppetObjectPtr childNode;
            for (auto& [obj, n] : met)
                if (obj == kids[i].get() || (!kids[i]->name.empty() && n->vName == kids[i]->name)) childNode = n;
            if (!childNode) {
                childNode = scan(*mc, false, color);
                childNode->vName = kids[i]->name;
                childNode->vMatrixTab.assign(size_t(last), std::nullopt);
                childNode->vAlphaTab.assign(size_t(last), 1.0);
                childNode->vIndexTab.assign(size_t(last), 0);
                node->vPuppetList.push_back(childNode);
                met.emplace_back(kids[i].get(), childNode);
            }
            // An entry is written only for frames where the child is present; an empty matrix
            // therefore marks a frame without it.
            childNode->vMatrixTab[size_t(f - 1)] = kids[i]->matrix();
            childNode->vAlphaTab[size_t(f - 1)] = kids[i]->alpha();
            childNode->vIndexTab[size_t(f - 1)] = int(i);
        }
    }
    // Frames before the range copy the first converted one. Otherwise their empty matrices would
    // make vStayAllFrames false for a part that is present throughout the range.
    for (auto& child : node->vPuppetList) {
        for (int k = 0; k < first - 1; ++k) {
            child->vMatrixTab[size_t(k)] = child->vMatrixTab[size_t(first - 1)];
            child->vAlphaTab[size_t(k)] = child->vAlphaTab[size_t(first - 1)];
            child->vIndexTab[size_t(k)] = child->vIndexTab[size_t(first - 1)];
        }
        child->vStayAllFrames = std::all_of(child->vMatrixTab.begin(), child->vMatrixTab.end(),
                                            [](auto& m) { return m.has_value(); });
    }
    node->vAnimsOnceListTemp = node->vAnimsOnceList;
    return node;
}

void mcToBitmapAS3::startNextPart()
{
    auto keep = shared_from_this();
    // Taken into a local variable because create() below can finish at once and start the next
    // part, which moves vPartNext on.
    const size_t i = vPartNext++;
    ConversionOptions o;
    o.frames = 0;
    o.resolution = vResolutionArg;
    o.transparent = vOptions.transparent;
    o.downscale = vDownscalePixels;
    o.margin = vMargin;
    o.quality = vQuality;
    o.smoothing = vSmoothing;
    o.waitAFrame = false;
    std::weak_ptr<mcToBitmapAS3> w = weak_from_this();
    o.callback = std::function<void()>([w] {
        if (auto s = w.lock()) s->onPartDone();
    });
    auto conv = create(vPartCopies[i], std::move(o));
    // The part was not yet in the table when destroyAll() ran, so it has to be destroyed here.
    if (vDestroyed) {
        conv->destroyAll();
        return;
    }
    vBitmapAS3Tab[i] = conv;
    // Counted apart from vPartsDone because a short part reports its end inside create(), before
    // it is stored. With two such parts, both are done while none is stored; part 1 is then
    // stored, part 0 last, and only that last step finishes the puppet.
    ++vPartsStored;
    maybeFinishPuppet();
}

void mcToBitmapAS3::onPartDone()
{
    if (vDestroyed) return;
    ++vPartsDone;
    if (vPartNext < vPartCopies.size()) startNextPart();
    else maybeFinishPuppet();
}

void mcToBitmapAS3::maybeFinishPuppet()
{
    if (vDestroyed || vPuppetFinished) return;
    if (vPartsDone == vPartCopies.size() && vPartsStored == vPartCopies.size()) finishPuppet();
}

void mcToBitmapAS3::finishPuppet()
{
    // Guards against a second finish, as both storing a part and its end lead to
    // maybeFinishPuppet().
    vPuppetFinished = true;
    vClip.reset();
    vPartCopies.clear();
    vConversion = true;

    // Parts drawn alike share one converter.
    for (size_t j = 1; j < vBitmapAS3Tab.size(); ++j) {
        // The earliest equal slot wins. Slots are replaced, not removed, so each vBitmapIndex
        // stays valid.
        for (size_t i = 0; i < j; ++i) {
            auto& a = vBitmapAS3Tab[i];
            auto& b = vBitmapAS3Tab[j];
            if (!a || !b || a == b) continue;
            if (samePictureLists(*a, *b)) {
                // Kept aside because b refers to the slot itself and is overwritten next; the
                // converter replaced is destroyed only if no slot uses it any more.
                auto old = b;
                b = a;
                bool stillUsed = std::find(vBitmapAS3Tab.begin(), vBitmapAS3Tab.end(), old) != vBitmapAS3Tab.end();
                if (!stillUsed) old->destroyAll();
                break;
            }
        }
    }

    if (vQueue) {
        auto q = std::move(vQueue);
        vQueue.reset();
        q->handOver(this, 0);
    } else {
        complete();
    }
}

namespace {
void collectPictures(const mcToBitmapAS3& conv, std::vector<std::weak_ptr<const BitmapData>>& out)
{
    // A part converter that fills several slots is visited once per slot, so its pictures can
    // appear more than once in the list.
    if (!conv.hasBitmaps()) return;
    for (const auto& bo : conv.vBDTab)
        if (bo && bo->vBD) out.push_back(bo->vBD);
    for (const auto& part : conv.vBitmapAS3Tab)
        if (part) collectPictures(*part, out);
}
} // namespace

std::vector<std::weak_ptr<const BitmapData>> picturesOf(const std::map<std::string, mcToBitmapAS3Ptr>& cache)
{
    // Weak pointers keep this list from holding on to pictures that are released later.
    std::vector<std::weak_ptr<const BitmapData>> out;
    for (const auto& [key, conv] : cache)
        if (conv) collectPictures(*conv, out);
    return out;
}

mcToBitmapAS3Ptr convertClip(std::shared_ptr<DisplayObject> clip, double resolution, ConversionCallback then,
                             const ArtConversion& how)
{
    // The result may still be converting when it is returned. Without a queue the caller has to
    // keep the pointer, as the ticks that continue the work do not own the converter.
    if (!clip) return nullptr;
    return mcToBitmapAS3::create(std::move(clip), {.frames = how.frames,
                                                   .resolution = resolution,
                                                   .transparent = !how.opaque,
                                                   .limitRect = how.limitRect,
                                                   .downscale = how.downscale,
                                                   .callback = std::move(then),
                                                   .margin = how.margin,
                                                   .puppet = how.puppet});
}

void uploadPictures(std::initializer_list<const std::map<std::string, mcToBitmapAS3Ptr>*> caches)
{
    std::vector<std::weak_ptr<const BitmapData>> all;
    for (const auto* cache : caches)
        if (cache) {
            auto some = picturesOf(*cache);
            all.insert(all.end(), some.begin(), some.end());
        }
    // The list is handed over as weak pointers, so preparing textures does not by itself keep a
    // conversion's pictures alive.
    Runtime::get().prepareTextures(std::move(all));
}

} // namespace vyra::kit
