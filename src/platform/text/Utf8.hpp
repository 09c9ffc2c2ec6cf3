#pragma once
/// UTF-8 at the edge: text that comes from outside (the window system's text input) is made
/// valid before anything counts, cuts or stores it.

#include <cstddef>
#include <string>
#include <string_view>

namespace vyra::utf8 {

/// The replacement character U+FFFD, as UTF-8.
inline constexpr std::string_view kReplacement = "\xEF\xBF\xBD";

/// The length of the well-formed sequence that starts at byte `at`, or 0 when the bytes there
/// do not form one (a stray continuation byte, an overlong form, a surrogate, a value past
/// U+10FFFF, or a sequence cut short by the end). Never looks past the end.
size_t sequenceAt(std::string_view text, size_t at);

/// The text with every ill-formed part replaced by U+FFFD (one for each maximal part that
/// could have begun a sequence, as Unicode recommends). Valid text comes back unchanged.
std::string valid(std::string_view text);

/// Whether the text is well-formed UTF-8.
bool isValid(std::string_view text);

/// The number of characters of valid text.
size_t length(std::string_view text);

/// The first `count` characters of valid text.
std::string_view prefix(std::string_view text, size_t count);

/// Valid text without its last character.
void dropLast(std::string& text);

/// Valid text as one line of what can be seen: without control characters, line and
/// paragraph separators, and format characters (a direction override would turn what follows
/// it around, a zero-width space shows nothing). The two joiners stay: they join what shows
/// (the parts of an emoji, letters of some scripts).
std::string oneLine(std::string_view text);

/// Whether nothing of the valid text would show: it is empty, or holds only spaces of any
/// kind (the no-break and the ideographic space among them) and characters drawn as nothing
/// (those that Unicode says a renderer ignores, and the blank Braille pattern).
bool isBlank(std::string_view text);

} // namespace vyra::utf8
