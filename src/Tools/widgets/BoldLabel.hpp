#pragma once
/// A label's text set in bold and fitted to the language: switched to the language's font where
/// it needs one, and made smaller until it fits its box unless `reduce` is false (as
/// `VYRA_Lang::checkSans`). The text is small HTML and goes in as it stands: text that is not
/// the language's own (a player's name) is escaped by the caller first.

#include <memory>
#include <string>

namespace vyra {

class MovieClip;
class TextField;

void setBoldLabel(TextField& field, const std::string& html, bool reduce = true);

/// The same on the clip's text field at `path` (a name, or a dotted path of names); the field,
/// or null when the clip has none, which is left as it is.
std::shared_ptr<TextField> setBoldLabel(MovieClip& clip, const std::string& path, const std::string& html,
                                        bool reduce = true);

} // namespace vyra
