/*
 * Wraps a label's HTML in a bold tag and hands the field to the language's font check; the
 * overload that takes a clip looks the field up first and then does the same.
 */
#include "Tools/widgets/BoldLabel.hpp"

#include "Global.hpp"
#include "Tools/languages/VYRA_Lang.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"

namespace vyra {

void setBoldLabel(TextField& field, const std::string& html, bool reduce)
{
    field.setHtmlText("<b>" + html + "</b>");
    if (Global::vLang) Global::vLang->checkSans(field, reduce);
}

std::shared_ptr<TextField> setBoldLabel(MovieClip& clip, const std::string& path, const std::string& html, bool reduce)
{
    auto field = std::dynamic_pointer_cast<TextField>(clip.child(path));
    if (field) setBoldLabel(*field, html, reduce);
    return field;
}

} // namespace vyra
