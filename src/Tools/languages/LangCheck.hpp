#pragma once
/// The check of the language files that the asset check runs: every file parses, all of
/// them have the same keys with the same "#" marks, and the font that will draw each text
/// has a glyph for every character of it.

#include <string>
#include <vector>

namespace vyra {

/// The faces that draw a language's texts, each a chain of font patterns in fallback order:
/// the display face and the body face for the Latin-script languages (every text must be
/// drawable in both), the system's sans-serif (Noto Sans, then Noto Sans CJK in the
/// language's own forms) for ru, zh, ko, ja and tr.
std::vector<std::vector<std::string>> fontsForLanguage(const std::string& code);

/// The visible characters of an HTML fragment: tags dropped, entities decoded, a "<br>"
/// as a line break.
std::string plainTextOf(const std::string& html);

/// Checks text_XX.xml of all eleven languages in `folder` against text_en.xml; one message
/// per fault, each naming the file and, where it has one, the line. Empty when all is well.
std::vector<std::string> checkLanguageFolder(const std::string& folder);

} // namespace vyra
