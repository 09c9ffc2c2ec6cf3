#pragma once
/// An art table: the clips a game, a menu or the shell converts into an art cache, one row each.
///
///     convertArt({{"bg", "G101_BG", Opaque}, {"pretzel", "G101_Pretzel"},
///                 {"label", "InfoScore", Transparent, {.frames = "2", .margin = 10}}},
///                [this] { build(); onGameReady(); });
///
///     convertMenuArt(*vImages, {{"button_back", "MenuButton_Back"},
///                               {"button_quit", "MenuButton_Quit", Transparent, {.scale = 1.2, .clipScale = 0.8}}},
///                    vScope, [this] { onImagesReady(); });
///
/// Each row is converted at the fitting scale times its own scale, all rows in one queue, in
/// their order; the completion runs once, one tick after the last row is done.

#include <functional>
#include <map>
#include <optional>
#include <memory>
#include <string>
#include <vector>

#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/mcToBitmapQueue.hpp"

namespace vyra {

class DisplayObject;
class MovieClip;
class Scope;

enum ArtOpacity { Transparent, Opaque };

/// What a row may add to the plain conversion.
struct ArtOptions {
    /// 0: every frame; n: frames 1 to n; a text: one frame or label, or "first,last".
    kit::FrameArg frames = 0;
    /// Times the fitting scale.
    double scale = 1;
    /// Pixels a unit outright, in place of the fitting scale times `scale`: art drawn at one
    /// size whatever the fit.
    std::optional<double> resolution;
    /// Pixels per unit of resolution by which a picture's side may pass a power of two and
    /// still be shrunk to it. Unset, the table's own: a game's table keeps every picture at its
    /// drawn size (0), a menu's lets it pass by the conversions' usual allowance.
    std::optional<double> downscale;
    /// Units kept around the art for glows and shadows.
    double margin = 0;
    /// A fixed area in the clip's parent space, drawn for every frame.
    std::optional<Rect> limitRect;
    /// Converted part by part, as puppets are.
    bool puppet = false;
    /// Other than 1: the clip stands at this scale in a holder of its own, and the holder's one
    /// frame is converted, so that the picture shows the clip at that size.
    double clipScale = 1;
    /// Called on the fresh clip before it is converted (fill a text, go to a frame).
    std::function<void(MovieClip&)> prepare;
    /// Makes what is converted, in place of the library clip (art put together in code: an icon
    /// under its mask, a box with its texts); a null object leaves the row out.
    std::function<std::shared_ptr<DisplayObject>()> make;
};

struct ArtEntry {
    std::string key;
    std::string clip;
    ArtOpacity opacity = Transparent;
    ArtOptions options = {};
};

using ArtCache = std::map<std::string, std::shared_ptr<kit::mcToBitmapAS3>>;

/// Converts a game's rows into `cache` (replacing what a key held) in one queue; `done` runs
/// once at the end, unless `scope` was cancelled before. A clip that the art does not have is
/// skipped (and noted as missing by the library).
void convertArtTable(ArtCache& cache, const std::vector<ArtEntry>& table, Scope& scope, std::function<void()> done);

/// The same for the rows of a menu, a mode or the shell, whose pictures may pass a power of two
/// by a little and be shrunk to it unless a row says otherwise.
void convertMenuArt(ArtCache& cache, const std::vector<ArtEntry>& table, Scope& scope, std::function<void()> done);

/// Makes a game's row's conversion as a member of `queue` and stores it in `cache`; false when
/// the art has no such clip.
bool queueArtEntry(ArtCache& cache, const ArtEntry& entry, const std::shared_ptr<kit::mcToBitmapQueue>& queue);

/// Fills a text field of a clip (a dotted path) with a language text as small HTML, switched
/// to the language's font where it needs one; nothing when the clip has no such field.
void setArtText(MovieClip& clip, const std::string& path, const std::string& html);

/// A row of the clip `cls` whose text field `field` shows `html` in bold, fitted to the
/// language (`setBoldLabel`): a title's ribbon, a large button. The row's `prepare` is that.
ArtEntry boldLabelRow(const std::string& key, const std::string& cls, const std::string& field, const std::string& html,
                      ArtOptions options = {});

} // namespace vyra
