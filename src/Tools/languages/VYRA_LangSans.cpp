// The font switch of the sans-font languages. Kept apart from the lookups so that code that
// only reads texts does not pull in the text fields.
#include <cmath>
#include <regex>

#include "Tools/languages/VYRA_Lang.hpp"
#include "bitmapkit/Toolz.hpp"
#include "platform/display/TextField.hpp"

namespace vyra {

namespace {

/// Size factors by the face a field was designed in: the display face runs large, the body
/// face small, next to the system's sans-serif.
constexpr double kTitleFactor = 44.0 / 60.0;
constexpr double kTextFactor = 1.1;
/// Cyrillic in the sans face is set smaller still and a little lower.
constexpr double kRussianFactor = 0.8;
constexpr double kRussianDrop = 5;
/// The size a text of mixed sizes is taken to have.
constexpr double kMixedSize = 12;

const std::regex& sizeAttribute()
{
    static const std::regex re(R"re(\bsize\s*=\s*["']?([0-9.]+)["']?)re", std::regex::icase);
    return re;
}

/// The size of the field's whole text, or the mixed-size stand-in when its HTML sets sizes
/// of its own that differ from the field's.
double wholeSize(const TextField& field)
{
    const double base = field.format().size;
    if (!field.isHtml()) return base;
    const std::string& html = field.htmlText();
    for (auto it = std::sregex_iterator(html.begin(), html.end(), sizeAttribute()); it != std::sregex_iterator();
         ++it)
        if (std::stod((*it)[1].str()) != base) return kMixedSize;
    return base;
}

/// The HTML without the faces and sizes its font tags set, so that the field's own
/// format rules the whole text.
std::string withoutFaceAndSize(const std::string& html)
{
    static const std::regex tag(R"re(<font\b[^>]*>)re", std::regex::icase);
    static const std::regex attr(R"re(\s+(face|size)\s*=\s*("[^"]*"|'[^']*'|[^\s>]+))re", std::regex::icase);
    std::string out;
    auto last = html.cbegin();
    for (auto it = std::sregex_iterator(html.begin(), html.end(), tag); it != std::sregex_iterator(); ++it) {
        out.append(last, html.cbegin() + it->position());
        out += std::regex_replace(it->str(), attr, "");
        last = html.cbegin() + it->position() + it->length();
    }
    out.append(last, html.cend());
    return out;
}

} // namespace

void VYRA_Lang::checkSans(TextField& field, bool reduce) const
{
    if (isSans) {
        double factor = 1;
        if (field.format().font == "title") factor = kTitleFactor;
        else if (field.format().font == "text") factor = kTextFactor;
        if (vCur == "ru") {
            factor *= kRussianFactor;
            field.setY(field.y() + kRussianDrop);
        }
        TextFormat format = field.format();
        format.font = "_sans";
        format.size = std::floor(wholeSize(field) * factor + 0.5);
        field.setFormat(format);
        if (field.isHtml()) field.setHtmlText(withoutFaceAndSize(field.htmlText()));
        field.setLanguage(vCur);
    }
    if (reduce) kit::Toolz::textReduce(field);
}

} // namespace vyra
