#include "platform/text/Utf8.hpp"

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

} // namespace vyra::utf8
