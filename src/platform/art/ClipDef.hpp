#pragma once
/// What the art loader makes of one SVG symbol: a clip class with frames, labels, child
/// tracks and frame actions. MovieClip plays it. See docs/art.md for the file format.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "platform/Geometry.hpp"
#include "platform/display/DisplayObject.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

class VectorArt;
class MovieClip;
struct ClipDef;

/// One keyframe of a child track: the values it sets at `frame` (1-based). Between two keys
/// a value moves along the ease of the later key; before the first key and after the last
/// the nearest key holds.
struct Keyframe {
    int frame = 1;
    std::optional<double> x, y, scaleX, scaleY, rotation, alpha;
    Ease ease = Ease::Linear;
    bool hold = false; ///< jump at this key instead of moving towards it
};

/// A frame action, run when the frame is shown. `target` is a child path ("mcHead",
/// "mcArm.mcHand"); empty means the clip itself.
struct FrameAction {
    enum class Kind { Stop, Play, GotoAndStop, GotoAndPlay, SetVar, Native };
    Kind kind = Kind::Stop;
    std::string target;
    std::string frame; ///< label or frame number, for the gotos
    std::string var;   ///< for SetVar
    Value value;       ///< for SetVar
    std::function<void(MovieClip&)> native;
    int line = 0;
};

struct TextDef {
    TextFormat format;
    Rect box{0, 0, 100, 30};
    std::string text;
    bool html = false;
    bool multiline = false;
    bool wordWrap = false;
    AutoSize autoSize = AutoSize::None;
};

struct ChildDef {
    enum class Kind { Clip, Shape, Text };
    Kind kind = Kind::Shape;
    std::string symbol;               ///< Clip: the class to instantiate
    std::shared_ptr<const ClipDef> clip; ///< Clip: that class, resolved by the loader
    std::shared_ptr<VectorArt> art;   ///< Shape
    TextDef text;                     ///< Text
    std::string name;                 ///< instance name ("" for anonymous)
    // Base transform, used where no keyframe sets a value.
    double x = 0, y = 0, scaleX = 1, scaleY = 1, skewX = 0, skewY = 0, alpha = 1;
    std::vector<Keyframe> keys;
    std::vector<std::pair<int, int>> show; ///< inclusive frame ranges; empty = every frame
    BlendMode blend = BlendMode::Normal;
    FilterList filters;
    ColorTransform color;
    int maskedBy = -1;   ///< index of the child track that masks this one
    bool isMask = false; ///< a mask is not drawn itself
    std::string startLabel; ///< a child clip's first frame ("" = 1, and it plays)
    bool startStopped = false;
    int line = 0;

    bool shownAt(int frame) const { return showSpan(frame) >= 0; }
    /// Which of the show ranges holds `frame` (0 when the track shows on every frame), or -1.
    /// An instance lives while the frames it is shown on stay within one span.
    int showSpan(int frame) const
    {
        if (show.empty()) return 0;
        for (size_t i = 0; i < show.size(); ++i)
            if (frame >= show[i].first && frame <= show[i].second) return int(i);
        return -1;
    }
};

struct ClipDef {
    std::string name;
    /// A group drawn inside another symbol ("Owner/mcPart"), not a class of its own.
    bool inlineGroup = false;
    std::string file;
    int line = 0;
    int frames = 1;
    std::vector<std::pair<std::string, int>> labels; ///< label, 1-based frame, in frame order
    std::vector<ChildDef> children;                  ///< bottom to top
    std::map<int, std::vector<FrameAction>> actions; ///< by 1-based frame
    std::map<std::string, Value> vars;               ///< set on every new instance
    FilterList filters;
    std::optional<Rect> scrollRect;
};

} // namespace vyra
