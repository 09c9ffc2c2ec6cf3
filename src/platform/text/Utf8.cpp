#include "platform/text/Utf8.hpp"

#include <glib.h>

#include <algorithm>

namespace vyra::utf8 {

namespace {

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

/// How many bytes the sequence begun by `lead` has, and the range its second byte must lie
/// in (which rules out overlong forms, surrogates and values past U+10FFFF); 0 for a byte
/// that begins nothing.
struct Lead {
    size_t length = 0;
    unsigned char lo = 0x80, hi = 0xBF;
};

Lead leadOf(unsigned char c)
{
    if (c < 0x80) return {1};
    if (c >= 0xC2 && c <= 0xDF) return {2};
    if (c == 0xE0) return {3, 0xA0, 0xBF};
    if (c == 0xED) return {3, 0x80, 0x9F};
    if (c >= 0xE1 && c <= 0xEF) return {3};
    if (c == 0xF0) return {4, 0x90, 0xBF};
    if (c >= 0xF1 && c <= 0xF3) return {4};
    if (c == 0xF4) return {4, 0x80, 0x8F};
    return {};
}

/// The bytes from `at` that are a well-formed sequence, or the start of one as far as it
/// goes; `whole` tells which.
size_t matched(std::string_view text, size_t at, bool& whole)
{
    whole = false;
    const Lead lead = leadOf(static_cast<unsigned char>(text[at]));
    if (lead.length == 0) return 0;
    size_t n = 1;
    while (n < lead.length) {
        if (at + n >= text.size()) return n;
        const unsigned char c = static_cast<unsigned char>(text[at + n]);
        if (n == 1 ? (c < lead.lo || c > lead.hi) : !continuation(c)) return n;
        ++n;
    }
    whole = true;
    return n;
}

} // namespace

size_t sequenceAt(std::string_view text, size_t at)
{
    if (at >= text.size()) return 0;
    bool whole = false;
    const size_t n = matched(text, at, whole);
    return whole ? n : 0;
}

std::string valid(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    for (size_t i = 0; i < text.size();) {
        bool whole = false;
        const size_t n = matched(text, i, whole);
        if (whole) {
            out.append(text.substr(i, n));
            i += n;
        } else {
            out.append(kReplacement);
            i += n == 0 ? 1 : n;
        }
    }
    return out;
}

bool isValid(std::string_view text)
{
    for (size_t i = 0; i < text.size();) {
        const size_t n = sequenceAt(text, i);
        if (n == 0) return false;
        i += n;
    }
    return true;
}

size_t length(std::string_view text)
{
    size_t n = 0;
    for (unsigned char c : text)
        if (!continuation(c)) ++n;
    return n;
}

std::string_view prefix(std::string_view text, size_t count)
{
    size_t i = 0;
    for (size_t k = 0; k < count && i < text.size(); ++k) {
        ++i;
        while (i < text.size() && continuation(static_cast<unsigned char>(text[i]))) ++i;
    }
    return text.substr(0, i);
}

void dropLast(std::string& text)
{
    while (!text.empty()) {
        const unsigned char c = static_cast<unsigned char>(text.back());
        text.pop_back();
        if (!continuation(c)) break;
    }
}

namespace {

/// Calls `fn` with each character of valid text and the bytes that hold it.
template <class Fn>
void eachChar(std::string_view text, Fn fn)
{
    for (size_t i = 0; i < text.size();) {
        const size_t n = std::max<size_t>(1, sequenceAt(text, i));
        const std::string_view bytes = text.substr(i, n);
        fn(g_utf8_get_char_validated(bytes.data(), static_cast<gssize>(n)), bytes);
        i += n;
    }
}

constexpr gunichar kZeroWidthNonJoiner = 0x200C, kZeroWidthJoiner = 0x200D;
/// Drawn as nothing in every font, though it is neither a space nor ignorable.
constexpr gunichar kBraillePatternBlank = 0x2800;

/// Unicode's default-ignorable characters besides those of the format category: fillers,
/// variation selectors and the code points kept for more of them.
bool ignorableBesideFormat(gunichar c)
{
    return c == 0x034F || c == 0x115F || c == 0x1160 || c == 0x17B4 || c == 0x17B5 || (c >= 0x180B && c <= 0x180F) ||
           c == 0x2065 || c == 0x3164 || (c >= 0xFE00 && c <= 0xFE0F) || c == 0xFFA0 || (c >= 0xFFF0 && c <= 0xFFF8) ||
           (c >= 0xE0000 && c <= 0xE0FFF);
}

} // namespace

std::string oneLine(std::string_view text)
{
    std::string out;
    out.reserve(text.size());
    eachChar(text, [&out](gunichar c, std::string_view bytes) {
        switch (g_unichar_type(c)) {
        case G_UNICODE_CONTROL:
        case G_UNICODE_LINE_SEPARATOR:
        case G_UNICODE_PARAGRAPH_SEPARATOR: return;
        case G_UNICODE_FORMAT:
            if (c != kZeroWidthJoiner && c != kZeroWidthNonJoiner) return;
            break;
        default: break;
        }
        out.append(bytes);
    });
    return out;
}

bool isBlank(std::string_view text)
{
    bool blank = true;
    eachChar(text, [&blank](gunichar c, std::string_view) {
        const GUnicodeType type = g_unichar_type(c);
        const bool shows = !(g_unichar_isspace(c) || type == G_UNICODE_SPACE_SEPARATOR || type == G_UNICODE_LINE_SEPARATOR ||
                             type == G_UNICODE_PARAGRAPH_SEPARATOR || type == G_UNICODE_CONTROL ||
                             type == G_UNICODE_FORMAT || ignorableBesideFormat(c) || c == kBraillePatternBlank);
        if (shows) blank = false;
    });
    return blank;
}

} // namespace vyra::utf8
