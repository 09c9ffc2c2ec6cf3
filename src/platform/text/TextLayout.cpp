// Laying out text with Pango. Metrics are unhinted, so a layout is the same at every scale
// and the GPU painter can rasterise it at whatever scale it is shown.
#include "platform/text/TextLayout.hpp"

#include <pango/pangocairo.h>

#include <algorithm>
#include <cmath>

namespace vyra {

// Drops the reference that layOut took when it created the PangoLayout; copying is deleted, so no
// second Layout can release the same one.
TextField::Layout::~Layout()
{
    if (layout) g_object_unref(layout);
}

namespace text {

namespace {

// Builds the context on the first call and hands the same one to every later layout. It is never
// released, and the options set here reach each field laid out.
PangoContext* sharedContext()
{
    static PangoContext* ctx = [] {
        PangoFontMap* map = pango_cairo_font_map_new();
        PangoContext* c = pango_font_map_create_context(map);
        // The context holds its own reference to the font map, so this one can go.
        g_object_unref(map);
        cairo_font_options_t* fo = cairo_font_options_create();
        cairo_font_options_set_hint_style(fo, CAIRO_HINT_STYLE_NONE);
        cairo_font_options_set_hint_metrics(fo, CAIRO_HINT_METRICS_OFF);
        cairo_font_options_set_antialias(fo, CAIRO_ANTIALIAS_GRAY);
        pango_cairo_context_set_font_options(c, fo);
        cairo_font_options_destroy(fo);
        // Glyph positions keep their fractions; rounded to whole units, advances would add up
        // differently once the text is shown at another scale.
        pango_context_set_round_glyph_positions(c, FALSE);
        return c;
    }();
    return ctx;
}

// Brings codes to one spelling for the comparisons below: "zh_TW" becomes "zh-tw".
std::string lowerCode(std::string s)
{
    for (auto& c : s) {
        // The cast matters because tolower is undefined for negative values, which a plain char
        // may hold.
        c = char(std::tolower(static_cast<unsigned char>(c)));
        if (c == '_') c = '-';
    }
    return s;
}

/// The Noto CJK face whose glyph forms belong to the language.
const char* cjkFamily(const std::string& lang)
{
    std::string l = lowerCode(lang);
    if (l.rfind("ko", 0) == 0) return "Noto Sans CJK KR";
    // The traditional and Hong Kong codes have to be tested before the general "zh" prefix, which
    // would otherwise claim them for the simplified face.
    if (l == "zh-tw" || l == "zh-hant" || l.rfind("zh-hant", 0) == 0) return "Noto Sans CJK TC";
    if (l == "zh-hk" || l == "zh-mo") return "Noto Sans CJK HK";
    if (l.rfind("zh", 0) == 0) return "Noto Sans CJK SC";
    // Every other language, an empty code included, ends up with the Japanese face for its CJK
    // glyphs.
    return "Noto Sans CJK JP";
}

/// Pango's name for the language (Chinese needs its script or region).
std::string pangoLanguage(const std::string& lang)
{
    std::string l = lowerCode(lang);
    if (l == "zh") return "zh-cn";
    return l.empty() ? "en" : l;
}

} // namespace

bool neverBold(const std::string& font) { return font == "title"; }

// Pango tries the families in order for each glyph, so the named face comes first and the CJK face
// catches what the others lack. "title" with "ko" gives "Cherry Bomb, Noto Sans, Noto Sans CJK
// KR".
std::string familyFor(const std::string& font, const std::string& lang)
{
    std::string fallback = std::string(", Noto Sans, ") + cjkFamily(lang);
    if (font == "title") return "Cherry Bomb" + fallback;
    if (font == "text") return "Quicksand" + fallback;
    if (font == "_sans" || font.empty()) return "Noto Sans, " + std::string(cjkFamily(lang));
    return font + fallback;
}

// Sets font, content, attributes, alignment and width first, then measures, then derives box and
// origin from the measurements. A setter moved below the measuring would leave the stored sizes
// out of step with the layout.
std::shared_ptr<TextField::Layout> layOut(const TextField& f)
{
    auto out = std::make_shared<TextField::Layout>();
    const TextFormat& fmt = f.format();
    out->version = f.contentVersion();
    out->wordWrap = f.wordWrap;
    out->multiline = f.multiline;
    out->autoSize = f.autoSize;
    // Keeps the low 24 bits, so 0xFF112233 is stored as 0x112233.
    out->rgb = fmt.color & 0xffffff;

    PangoLayout* pl = pango_layout_new(sharedContext());
    out->layout = pl;

    PangoFontDescription* desc = pango_font_description_new();
    pango_font_description_set_family(desc, familyFor(fmt.font, f.language()).c_str());
    // An absolute size is in device units rather than points, so no screen resolution enters into
    // it. Sizes below 1 are raised to 1.
    pango_font_description_set_absolute_size(desc, std::max(1.0, fmt.size) * PANGO_SCALE);
    bool heavy = neverBold(fmt.font);
    // The body face is always its bold cut; others follow the format.
    if (fmt.font == "text")
        pango_font_description_set_weight(desc, PANGO_WEIGHT_BOLD);
    else if (fmt.bold && !heavy)
        pango_font_description_set_weight(desc, PANGO_WEIGHT_BOLD);
    if (fmt.italic) pango_font_description_set_style(desc, PANGO_STYLE_ITALIC);
    pango_layout_set_font_description(pl, desc);
    pango_font_description_free(desc);

    // Starts as the format's alignment; an alignment found in the HTML replaces it, both here and
    // in the origin arithmetic below.
    TextAlign align = fmt.align;
    bool ok = false;
    if (f.isHtml()) {
        Markup m = htmlToMarkup(f.htmlText(), fmt.size, !heavy);
        if (m.align) align = *m.align;
        // The markup is parsed once as a trial because pango_layout_set_markup returns no error.
        // If it fails, the field falls back to its plain text.
        if (g_utf8_validate(m.markup.c_str(), -1, nullptr) &&
            pango_parse_markup(m.markup.c_str(), -1, 0, nullptr, nullptr, nullptr, nullptr)) {
            pango_layout_set_markup(pl, m.markup.c_str(), -1);
            ok = true;
        }
    }
    if (!ok) {
        gchar* valid = g_utf8_make_valid(f.text().c_str(), -1);
        pango_layout_set_text(pl, valid, -1);
        g_free(valid);
    }

    // Setting attributes replaces the whole list, so the spans made by the markup are copied and
    // extended. Inserting before them lets a span in the markup override the field-wide value.
    PangoAttrList* attrs = pango_layout_get_attributes(pl);
    attrs = attrs ? pango_attr_list_copy(attrs) : pango_attr_list_new();
    pango_attr_list_insert_before(attrs, pango_attr_language_new(pango_language_from_string(
                                             pangoLanguage(f.language()).c_str())));
    if (fmt.letterSpacing != 0)
        pango_attr_list_insert_before(attrs, pango_attr_letter_spacing_new(int(fmt.letterSpacing * PANGO_SCALE)));
    pango_layout_set_attributes(pl, attrs);
    pango_attr_list_unref(attrs);

    switch (align) {
    case TextAlign::Left: pango_layout_set_alignment(pl, PANGO_ALIGN_LEFT); break;
    case TextAlign::Center: pango_layout_set_alignment(pl, PANGO_ALIGN_CENTER); break;
    case TextAlign::Right: pango_layout_set_alignment(pl, PANGO_ALIGN_RIGHT); break;
    case TextAlign::Justify:
        pango_layout_set_alignment(pl, PANGO_ALIGN_LEFT);
        pango_layout_set_justify(pl, TRUE);
        break;
    }
    if (fmt.leading != 0) pango_layout_set_spacing(pl, int(fmt.leading * PANGO_SCALE));

    double innerW = std::max(0.0, f.boxWidth() - 2 * kTextGutter);
    if (f.wordWrap) {
        // At least one unit wide, even when the box is narrower than its two gutters.
        pango_layout_set_width(pl, int(std::max(1.0, innerW) * PANGO_SCALE));
        pango_layout_set_wrap(pl, PANGO_WRAP_WORD_CHAR);
    }

    PangoRectangle ink, logical;
    pango_layout_get_extents(pl, &ink, &logical);
    out->lines = pango_layout_get_line_count(pl);
    out->unknownGlyphs = pango_layout_get_unknown_glyphs_count(pl);
    // The widest line, wherever alignment put it.
    double widest = 0;
    for (PangoLayoutIter* it = pango_layout_get_iter(pl);;) {
        PangoRectangle lr;
        pango_layout_iter_get_line_extents(it, nullptr, &lr);
        widest = std::max(widest, double(lr.width) / PANGO_SCALE);
        if (!pango_layout_iter_next_line(it)) {
            pango_layout_iter_free(it);
            break;
        }
    }
    // Pango gives empty text the height of one line. The reported text size is zero then, but the
    // autoSize box below still uses that line height.
    bool empty = f.text().empty();
    out->textW = empty ? 0 : widest;
    out->textH = empty ? 0 : double(logical.height) / PANGO_SCALE;

    // The box: as set, or following the text.
    Rect box{0, 0, f.boxWidth(), f.boxHeight()};
    // Height follows the text in every autoSize mode, width only without wrapping. With a box
    // width of 100 and text 56 wide, the box becomes 60 wide and starts at x 20 for Center or 40
    // for Right.
    if (f.autoSize != AutoSize::None) {
        double lineH = double(logical.height) / PANGO_SCALE;
        box.h = lineH + 2 * kTextGutter;
        if (!f.wordWrap) {
            double w = out->textW + 2 * kTextGutter;
            if (f.autoSize == AutoSize::Center) box.x = (f.boxWidth() - w) / 2;
            if (f.autoSize == AutoSize::Right) box.x = f.boxWidth() - w;
            box.w = w;
        }
    }
    out->box = box;
    out->clipToBox = f.autoSize == AutoSize::None;

    // Where the text sits: wrapped text is aligned by Pango within the box; unwrapped text
    // is one block aligned here.
    out->originX = box.x + kTextGutter - (f.wordWrap ? 0.0 : double(logical.x) / PANGO_SCALE);
    out->originY = box.y + kTextGutter;
    // With autoSize the box has already moved to suit the text. In a fixed box 100 wide, text 56
    // wide leaves 40 of the inner 96 spare: Center shifts by 20, Right by 40. Text that is too
    // wide stays at the left gutter.
    if (!f.wordWrap && f.autoSize == AutoSize::None) {
        double spare = innerW - double(logical.width) / PANGO_SCALE;
        if (align == TextAlign::Center) out->originX += std::max(0.0, spare / 2);
        if (align == TextAlign::Right) out->originX += std::max(0.0, spare);
    }
    Rect inkRect{out->originX + double(ink.x) / PANGO_SCALE, out->originY + double(ink.y) / PANGO_SCALE,
                 double(ink.width) / PANGO_SCALE, double(ink.height) / PANGO_SCALE};
    // Ink can reach past the logical extents, as slanted glyphs do, so an unclipped field takes in
    // both rectangles.
    out->drawBounds = out->clipToBox ? box : box.united(inkRect);
    return out;
}

} // namespace text
} // namespace vyra
