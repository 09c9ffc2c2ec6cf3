#pragma once
/// Live text, laid out and drawn by the platform's text engine.
///
/// Text is plain or a small HTML fragment (<b>, <i>, <br>, <font color= size= face=>,
/// <p align=>). The field has a box (width x height) at its origin; with autoSize the box
/// follows the text. Font names: "title" (the display face), "text" (the body face) and
/// "_sans" (the system sans-serif in the language's glyph forms, used for ru, zh, ko, ja, tr).

#include <cstdint>
#include <memory>
#include <string>

#include "platform/display/DisplayObject.hpp"

namespace vyra {

enum class TextAlign { Left, Center, Right, Justify };
enum class AutoSize { None, Left, Center, Right };

struct TextFormat {
    std::string font = "text";
    double size = 24;
    uint32_t color = 0x2b1b3d; ///< 0xRRGGBB
    TextAlign align = TextAlign::Left;
    double leading = 0;       ///< extra pixels between lines
    double letterSpacing = 0;
    bool bold = false;
    bool italic = false;
};

class TextField : public DisplayObject {
public:
    TextField();
    ~TextField() override;
    bool isInteractive() const override { return true; }

    const std::string& text() const { return vText; }
    void setText(const std::string& t);
    /// HTML fragment; text() then reads the plain text of it.
    void setHtmlText(const std::string& html);
    /// HTML that shows exactly the given text (a player's name, say), markup and all.
    static std::string escapeHtml(const std::string& plain);
    const std::string& htmlText() const { return vHtml; }
    bool isHtml() const { return vIsHtml; }

    const TextFormat& format() const { return vFormat; }
    void setFormat(const TextFormat& f);
    void setFont(const std::string& font);
    void setSize(double size);
    void setColor(uint32_t rgb);

    double boxWidth() const { return vBoxW; }
    double boxHeight() const { return vBoxH; }
    void setBox(double w, double h);
    bool multiline = false;
    bool wordWrap = false;
    AutoSize autoSize = AutoSize::None;
    void setWordWrap(bool w) { wordWrap = w; touchContent(); }
    void setMultiline(bool m) { multiline = m; touchContent(); }
    void setAutoSize(AutoSize a) { autoSize = a; touchContent(); }
    /// The language whose glyph forms "_sans" uses ("ja", "zh", "ko", ...).
    void setLanguage(const std::string& code);
    const std::string& language() const { return vLang; }

    /// Size of the laid-out text, in local units.
    double textWidth() const;
    double textHeight() const;
    int numLines() const;
    /// True when the text does not fit the box.
    bool overflows() const;

    Rect localBounds() const override;
    Rect drawnBounds() const override;
    void paintSelf(Painter& painter, const Matrix& m, const ColorTransform& ct) const override;

    /// The layout, made on demand by the text engine (opaque outside platform/).
    struct Layout;
    const Layout& layout() const;

private:
    void invalidate();
    std::string vText;
    std::string vHtml;
    bool vIsHtml = false;
    TextFormat vFormat;
    std::string vLang = "en";
    double vBoxW = 100, vBoxH = 30;
    mutable std::shared_ptr<Layout> vLayout;
    mutable uint64_t vLayoutVersion = 0;
};

} // namespace vyra
