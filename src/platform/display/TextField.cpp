// Live text fields. The layout is made on demand and kept until the field's content changes.
#include "platform/display/TextField.hpp"

#include <algorithm>

#include <cairo.h>
#include <pango/pangocairo.h>

#include "platform/display/CairoPainter.hpp"
#include "platform/display/Painter.hpp"
#include "platform/display/RenderState.hpp"
#include "platform/text/TextLayout.hpp"

namespace vyra {

TextField::TextField() = default;
TextField::~TextField() = default;

void TextField::invalidate() { touchContent(); }

// An HTML field whose plain text equals `t` is still set again, because its markup has to go; the
// early return is for a field that is already plain.
void TextField::setText(const std::string& t)
{
    if (!vIsHtml && t == vText) return;
    vText = t;
    vIsHtml = false;
    vHtml.clear();
    // The HTML form is kept in step with the plain one, so htmlText() of a field set to "a<b"
    // reads "a&lt;b".
    for (char c : t) {
        switch (c) {
        case '&': vHtml += "&amp;"; break;
        case '<': vHtml += "&lt;"; break;
        case '>': vHtml += "&gt;"; break;
        default: vHtml += c;
        }
    }
    invalidate();
}

void TextField::setHtmlText(const std::string& html)
{
    if (vIsHtml && html == vHtml) return;
    vHtml = html;
    vIsHtml = true;
    vText = text::htmlToMarkup(html, vFormat.size, true).plain;
    invalidate();
}

std::string TextField::escapeHtml(const std::string& plain)
{
    std::string out;
    for (char c : plain) {
        switch (c) {
        case '&': out += "&amp;"; break;
        case '<': out += "&lt;"; break;
        case '>': out += "&gt;"; break;
        case '"': out += "&quot;"; break;
        case '\'': out += "&#39;"; break;
        case '#': out += "&#35;"; break; // language texts put values in at "#"
        default: out += c;
        }
    }
    return out;
}

void TextField::setFormat(const TextFormat& f)
{
    vFormat = f;
    invalidate();
}

void TextField::setFont(const std::string& font)
{
    vFormat.font = font;
    invalidate();
}

void TextField::setSize(double size)
{
    vFormat.size = size;
    invalidate();
}

void TextField::setColor(uint32_t rgb)
{
    // Bits above the three colour bytes are dropped: 0xff2b1b3d is stored as 0x2b1b3d.
    vFormat.color = rgb & 0xffffff;
    invalidate();
}

void TextField::setBox(double w, double h)
{
    // A negative width or height becomes 0, so the box is never turned inside out.
    vBoxW = std::max(0.0, w);
    vBoxH = std::max(0.0, h);
    invalidate();
}

void TextField::setLanguage(const std::string& code)
{
    if (code == vLang) return;
    vLang = code;
    invalidate();
}

// The returned reference holds until a later call finds a change and replaces the layout, so take
// it afresh after changing the field.
const TextField::Layout& TextField::layout() const
{
    // Flags set directly on the field count as changes too.
    if (!vLayout || vLayoutVersion != contentVersion() || vLayout->wordWrap != wordWrap ||
        vLayout->multiline != multiline || vLayout->autoSize != autoSize) {
        vLayout = text::layOut(*this);
        vLayoutVersion = contentVersion();
    }
    return *vLayout;
}

double TextField::textWidth() const { return layout().textW; }
double TextField::textHeight() const { return layout().textH; }
int TextField::numLines() const { return layout().lines; }

bool TextField::overflows() const
{
    // The half unit of tolerance keeps rounding in the text measures from counting as overflow.
    // With wordWrap the lines are broken to the width, so the height alone decides; with autoSize
    // the box follows the text and nothing overflows.
    const Layout& l = layout();
    if (autoSize != AutoSize::None) return false;
    double innerW = vBoxW - 2 * kTextGutter, innerH = vBoxH - 2 * kTextGutter;
    if (l.textH > innerH + 0.5) return true;
    return !wordWrap && l.textW > innerW + 0.5;
}

Rect TextField::localBounds() const { return layout().box; }
// Ink can reach past the box, so the area drawn is the union of both, while localBounds() stays
// with the box.
Rect TextField::drawnBounds() const { return layout().box.united(layout().drawBounds); }

void TextField::paintSelf(Painter& painter, const Matrix& m, const ColorTransform& ct) const
{
    if (vText.empty()) return;
    painter.drawText(*this, m, ct, selfBlend(*this));
}

void renderTextLayout(const TextField& field, cairo_t* cr)
{
    // Save and restore enclose the clip, so it does not reach what is drawn on `cr` afterwards.
    const TextField::Layout& l = field.layout();
    cairo_save(cr);
    if (l.clipToBox) {
        cairo_rectangle(cr, l.box.x, l.box.y, l.box.w, l.box.h);
        cairo_clip(cr);
    }
    // Cairo takes channels from 0 to 1: 0x2b1b3d becomes 43/255, 27/255 and 61/255.
    cairo_set_source_rgb(cr, ((l.rgb >> 16) & 255) / 255.0, ((l.rgb >> 8) & 255) / 255.0, (l.rgb & 255) / 255.0);
    cairo_move_to(cr, l.originX, l.originY);
    pango_cairo_show_layout(cr, l.layout);
    cairo_restore(cr);
}

} // namespace vyra
