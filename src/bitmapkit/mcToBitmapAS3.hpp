#pragma once
/// Conversion of a vector clip's frames into cached pictures.
///
/// A conversion draws the frames of one clip at a resolution (pixels per design unit), once,
/// and keeps each picture with the offsets and scale that put it back where the vector frame
/// was. A frame that looks exactly like the picture stored before it is stored once. Work is
/// spread over frame ticks: one step converts whole frames for up to 1000 ms of the clock and
/// yields until the next tick.
///
/// In puppet mode a clip made of named parts is converted part by part instead: every leaf
/// part is converted once with all frames of its own timeline, and for each frame of every
/// container only the transform, alpha and depth of its children are recorded. A player
/// (bitmapClip) rebuilds and replays the tree.
///
/// The converter owns its pictures and part converters; players, particles and snow only refer
/// to them. Whoever keeps a converter calls destroyAll when it drops it. A conversion that is
/// destroyed before it is ready never calls back.

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/Geometry.hpp"
#include "platform/app/Scope.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {
class MovieClip;
}

namespace vyra::kit {

class mcToBitmapQueue;

/// One stored picture and where it goes.
struct bitmapObject {
    std::shared_ptr<BitmapData> vBD;
    /// Top-left corner relative to the clip's registration point, in the parent's units.
    double vX = 0;
    double vY = 0;
    /// Display scale that makes the picture cover its design size again.
    double vScaleX = 1;
    double vScaleY = 1;
};
using bitmapObjectPtr = std::shared_ptr<bitmapObject>;

/// One node of a puppet tree. Nodes belong to the conversion and are shared by every player
/// made from it (so are their armed once-only actions).
struct puppetObject {
    int vID = -1;
    int vIDTotal = 0; ///< root only
    bool vBitmap = false;
    int vBitmapIndex = -1;
    std::string vName;
    int vNBFrames = 0;
    /// Per frame of the parent container: transform (none where the part is absent), alpha, depth.
    std::vector<std::optional<Matrix>> vMatrixTab;
    std::vector<double> vAlphaTab;
    std::vector<int> vIndexTab;
    bool vStayAllFrames = false;
    std::optional<std::map<std::string, int>> vLabelsDictionary;
    std::vector<std::shared_ptr<puppetObject>> vPuppetList;
    std::vector<std::optional<std::string>> vAnimsList;
    std::vector<std::optional<std::string>> vAnimsOnceList;
    std::vector<std::optional<std::string>> vAnimsOnceListTemp;
};
using puppetObjectPtr = std::shared_ptr<puppetObject>;

/// A frame number or a text (a number, a label, or "first,last").
using FrameArg = std::variant<int, std::string>;

/// The completion of a conversion: nothing, a function, or a queue to join.
using ConversionCallback = std::variant<std::monostate, std::function<void()>, std::shared_ptr<mcToBitmapQueue>>;

struct ConversionOptions {
    /// 0 or less: every frame; n: frames 1 to n; a text: one frame by number or label, or a
    /// range "first,last" of numbers or labels.
    FrameArg frames = 0;
    double resolution = 1;
    bool transparent = false;
    /// A fixed area in the parent's space drawn for every frame; none: each frame's bounds.
    std::optional<Rect> limitRect;
    /// Pixels per unit of resolution by which a side may exceed the power of two below it and
    /// still be shrunk to it; 0 never shrinks.
    double downscale = 8;
    ConversionCallback callback;
    /// Units added on every side of the bounds so that glows and shadows survive.
    double margin = 0;
    bool puppet = false;
    std::string quality = "best";
    bool smoothing = true;
    /// With a function callback: call it at the next tick after the last frame (true) or at once.
    bool waitAFrame = true;
    bool resetFilters = false;
};

class mcToBitmapAS3 : public std::enable_shared_from_this<mcToBitmapAS3> {
public:
    static constexpr int vMaxTimerConversion = 1000;
    static constexpr int vMaxSize = 2048;
    static constexpr int vMinSize = 4;

    /// Sets up and, unless it waits in a queue, starts converting at once. Without a clip the
    /// converter stays empty and never finishes.
    static std::shared_ptr<mcToBitmapAS3> create(std::shared_ptr<DisplayObject> clip, ConversionOptions opts = {});

    /// Use create(); public only for make_shared.
    mcToBitmapAS3(std::shared_ptr<DisplayObject> clip, ConversionOptions opts);
    ~mcToBitmapAS3();
    mcToBitmapAS3(const mcToBitmapAS3&) = delete;
    mcToBitmapAS3& operator=(const mcToBitmapAS3&) = delete;

    // State read by players, particles and snow -----------------------------------------------
    std::vector<bitmapObjectPtr> vBDTab; ///< length vNBFrames; stored pictures first, then empty
    std::vector<int> vOrderTab;          ///< frame index to index in vBDTab
    int vNBFrames = 0;
    std::optional<std::map<std::string, int>> vLabelsDictionary;
    std::vector<std::optional<std::string>> vAnimsList;
    int vFrameStart = 1;
    bool vConversion = false;
    double vVectoX = 0;
    double vVectoY = 0;
    bool vSmoothing = true;
    double vBitmapResolutionX = 1;
    double vBitmapResolutionY = 1;
    bool vPuppet = false;
    puppetObjectPtr vPuppetObject;
    std::vector<std::shared_ptr<mcToBitmapAS3>> vBitmapAS3Tab;

    /// Starts a converter that waits in a queue; timeUsed is the milliseconds already spent in
    /// the current step.
    void startConversion(std::function<void()> callback = {}, double timeUsed = 0);
    /// Converts the next frame; true when that was the last one.
    bool convertBitmaps();
    /// The picture shown at a frame number or label; null before set-up and after destroyAll.
    bitmapObjectPtr getBitmapObject(const FrameArg& frame) const;
    /// Stops the conversion and releases every picture. A second call does nothing more.
    void destroyAll();
    /// Filters of a vector clip or text field, copied and scaled; empty for anything else.
    static FilterList resizeFilters(const DisplayObject& object, double scale);

    /// False once destroyAll has released the pictures.
    bool hasBitmaps() const { return !vDestroyed && vSetUp; }
    bool destroyed() const { return vDestroyed; }
    /// Number of pictures actually stored.
    int storedCount() const { return vStored; }

    /// The size rule for one side: final pixels and shrink factor.
    struct SideSize {
        int pixels;
        double shrink;
    };
    static SideSize sizeRule(int side, double allowancePixels);

private:
    friend class mcToBitmapQueue;
    struct PartCopy;

    void setUp();
    void step(double carried);
    void hookStep();
    void conversionDone(double usedMs);
    void complete();
    bool isQueued() const { return vQueue != nullptr; }

    // Puppet mode
    void startPuppet();
    puppetObjectPtr scan(MovieClip& clip, bool isRoot, const ColorTransform& outerColor);
    void startNextPart();
    void onPartDone();
    void maybeFinishPuppet();
    void finishPuppet();

    std::shared_ptr<DisplayObject> vClip;
    Matrix vMatrix;
    ColorTransform vColor;
    std::optional<Rect> vRect;
    double vMargin = 0;
    bool vTransparent = false;
    double vDownscalePixels = 0;
    double vResolutionArg = 1;
    std::string vQuality;
    std::shared_ptr<mcToBitmapQueue> vQueue;
    std::function<void()> vCallback;
    bool vWaitAFrame = true;
    ConversionOptions vOptions;

    int vFirstFrame = 1;
    int vStored = 0;
    bool vSetUp = false;
    bool vDestroyed = false;
    bool vStepHooked = false;
    Scope vStepScope;
    Scope vCompleteScope;

    // Puppet working state
    std::vector<std::shared_ptr<DisplayObject>> vPartCopies;
    int vNextId = 0;
    int vLeafCount = 0;
    size_t vPartNext = 0;
    size_t vPartsStored = 0;
    size_t vPartsDone = 0;
    bool vPuppetFinished = false;
};

using mcToBitmapAS3Ptr = std::shared_ptr<mcToBitmapAS3>;

/// What a screen's art conversion changes from the usual one: every frame, transparent,
/// nothing added around it. Menus, modes, puppets and the games' art tables all
/// convert through convertClip with these.
struct ArtConversion {
    FrameArg frames = 0;
    bool opaque = false;
    /// Units kept around the art for glows and shadows.
    double margin = 0;
    bool puppet = false;
    /// As ConversionOptions::downscale; 0 keeps every picture at its drawn size.
    double downscale = 8;
    std::optional<Rect> limitRect;
};

/// A conversion of `clip` at `resolution` pixels a unit that joins `then` (a queue, or a
/// function called when it is done); null for a null clip, which would never finish.
mcToBitmapAS3Ptr convertClip(std::shared_ptr<DisplayObject> clip, double resolution, ConversionCallback then,
                             const ArtConversion& how = {});

/// Frame-action text of one frame as a converter stores it: the kept actions, each ended by
/// ";", spaces removed, single quotes turned into double quotes. The plain rule drops actions
/// on named parts and those marked "once"; the puppet rule sorts "once" actions (word removed)
/// into `once` and the rest into `plain`.
void collectPlainActions(const std::string& text, std::optional<std::string>& plain);
void collectPuppetActions(const std::string& text, std::optional<std::string>& plain,
                          std::optional<std::string>& once);

/// Every picture these conversions hold (a puppet's parts too).
std::vector<std::weak_ptr<const BitmapData>> picturesOf(const std::map<std::string, mcToBitmapAS3Ptr>& cache);
/// Has the screen take these conversions' pictures ahead, so that their first drawing does not
/// wait for them (a game asks while its intro card shows, for its own art and its curtains').
/// Null caches are skipped.
void uploadPictures(std::initializer_list<const std::map<std::string, mcToBitmapAS3Ptr>*> caches);

} // namespace vyra::kit
