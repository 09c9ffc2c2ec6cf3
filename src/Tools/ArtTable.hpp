#pragma once
/// A game's art table: the clips it converts into its art cache, one row each.
///
///     convertArt({{"bg", "G101_BG", Opaque}, {"pretzel", "G101_Pretzel"},
///                 {"label", "InfoScore", Transparent, {.frames = "2", .margin = 10}}},
///                [this] { build(); onGameReady(); });
///
/// Each row is converted at the fitting scale times its own scale, all rows in one queue;
/// the completion runs once, one tick after the last row is done.

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/mcToBitmapQueue.hpp"

namespace vyra {

class MovieClip;
class Scope;

enum ArtOpacity { Transparent, Opaque };

/// What a row may add to the plain conversion.
struct ArtOptions {
    /// 0: every frame; n: frames 1 to n; a text: one frame or label, or "first,last".
    kit::FrameArg frames = 0;
    /// Times the fitting scale.
    double scale = 1;
    /// Pixels per unit of resolution by which a picture's side may pass a power of two and
    /// still be shrunk to it; 0, the usual, keeps every picture at its drawn size.
    double downscale = 0;
    /// Units kept around the art for glows and shadows.
    double margin = 0;
    /// A fixed area in the clip's parent space, drawn for every frame.
    std::optional<Rect> limitRect;
    /// Converted part by part, as puppets are.
    bool puppet = false;
    /// Called on the fresh clip before it is converted (fill a text, go to a frame).
    std::function<void(MovieClip&)> prepare;
};

struct ArtEntry {
    std::string key;
    std::string clip;
    ArtOpacity opacity = Transparent;
    ArtOptions options = {};
};

using ArtCache = std::map<std::string, std::shared_ptr<kit::mcToBitmapAS3>>;

/// Converts the rows into `cache` (replacing what a key held) in one queue; `done` runs once
/// at the end, unless `scope` was cancelled before. A clip that the art does not have is
/// skipped (and noted as missing by the library).
void convertArtTable(ArtCache& cache, const std::vector<ArtEntry>& table, Scope& scope, std::function<void()> done);

/// Makes the row's conversion as a member of `queue` and stores it in `cache`; false when the
/// art has no such clip.
bool queueArtEntry(ArtCache& cache, const ArtEntry& entry, const std::shared_ptr<kit::mcToBitmapQueue>& queue);

/// Fills a text field of a clip (a dotted path) with a language text as small HTML, switched
/// to the language's font where it needs one; nothing when the clip has no such field.
void setArtText(MovieClip& clip, const std::string& path, const std::string& html);

} // namespace vyra
