#pragma once
/// The text engine behind TextField (internal to the platform): HTML fragments turned into
/// safe markup, the font names mapped to families, and laid-out text.

#include <memory>
#include <optional>
#include <string>

#include "platform/Geometry.hpp"
#include "platform/display/TextField.hpp"

typedef struct _PangoLayout PangoLayout;

namespace vyra {

/// Every field has this margin, in local units, between its box and its text.
constexpr double kTextGutter = 2;

struct TextField::Layout {
    PangoLayout* layout = nullptr; ///< owned
    Rect box;                      ///< the box after autoSize, in local units
    Rect drawBounds;               ///< what drawing may cover: the box, and ink past it when not clipped
    bool clipToBox = true;
    double originX = 0, originY = 0; ///< where the laid-out text's top-left sits
    double textW = 0, textH = 0;
    int lines = 0;
    int unknownGlyphs = 0;
    uint32_t rgb = 0;
    // What the layout was made from, besides the field's content version.
    uint64_t version = 0;
    bool wordWrap = false, multiline = false;
    AutoSize autoSize = AutoSize::None;

    Layout() = default;
    Layout(const Layout&) = delete;
    Layout& operator=(const Layout&) = delete;
    ~Layout();
};

namespace text {

struct Markup {
    std::string markup; ///< Pango markup, everything but the known tags escaped
    std::string plain;  ///< the text alone
    std::optional<TextAlign> align; ///< from the first <p align=>
};

/// Converts a small HTML fragment (<b> <i> <u> <br> <p align=> <font color= size= face=>
/// and entities). Unknown tags are dropped, stray brackets shown as text. `baseSize` is
/// what relative font sizes count from; `allowBold` false drops bold (for a face that is
/// heavy already).
Markup htmlToMarkup(const std::string& html, double baseSize, bool allowBold);

/// The Pango family list for a font name and language ("title", "text", "_sans", or a
/// family of the system).
std::string familyFor(const std::string& font, const std::string& lang);
/// Whether the face is heavy already and must never be emboldened.
bool neverBold(const std::string& font);

/// Lays out the field as it stands now.
std::shared_ptr<TextField::Layout> layOut(const TextField& field);

} // namespace text
} // namespace vyra
