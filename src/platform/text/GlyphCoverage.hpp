#pragma once
/// Which characters an installed font can draw, asked of the system's font configuration.

#include <string>
#include <vector>

namespace vyra {

/// True when the font named `fontName` (a font pattern such as "Quicksand:bold" or
/// "Noto Sans CJK JP:bold") is installed and has a glyph for every character of `utf8`.
/// Line breaks, tabs and other control characters need no glyph. When the answer is false
/// and `missing` is given, it receives what is wanting: each missing character once, in
/// order, as "X (U+XXXX)" separated by blanks, or a note that the font is not installed or
/// the text is not valid UTF-8.
bool fontHasAll(const std::string& fontName, const std::string& utf8, std::string* missing);

} // namespace vyra

namespace vyra {

/// As fontHasAll for a chain of fonts, the first with a glyph drawing each character (as
/// the text engine falls back from one face to the next): true when every character is in
/// one of them.
bool fontsHaveAll(const std::vector<std::string>& chain, const std::string& utf8, std::string* missing);

} // namespace vyra
