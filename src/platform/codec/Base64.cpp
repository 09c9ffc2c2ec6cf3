/*
 * Wraps GLib's Base64 routines for vectors and strings; decode() checks the form of the text
 * before GLib sees it, because GLib reports no error of its own.
 */
#include "platform/codec/Base64.hpp"

#include <glib.h>

namespace vyra::base64 {

std::string encode(const std::vector<uint8_t>& bytes)
{
    // Empty input gives empty text, which decode() answers with none, so no bytes at all do not
    // survive the round trip.
    if (bytes.empty()) return {};
    gchar* out = g_base64_encode(bytes.data(), bytes.size());
    std::string text(out);
    g_free(out);
    return text;
}

std::optional<std::vector<uint8_t>> decode(const std::string& text)
{
    // GLib decodes whatever it is given; check the form first so that damaged text is refused
    // rather than read as some other bytes.
    std::string clean;
    clean.reserve(text.size());
    for (char c : text) {
        if (c == '\n' || c == '\r') continue;
        bool alphabet = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' ||
                        c == '/' || c == '=';
        if (!alphabet) return std::nullopt;
        clean.push_back(c);
    }
    if (clean.empty() || clean.size() % 4 != 0) return std::nullopt;
    const size_t pad = clean.find('=');
    if (pad != std::string::npos) {
        // "QQ==" passes with two padding signs and gives one byte; "Q===" has three and is refused
        // here, "QQ=A" by the loop below.
        if (clean.size() - pad > 2) return std::nullopt;
        for (size_t i = pad; i < clean.size(); ++i)
            if (clean[i] != '=') return std::nullopt;
    }
    gsize length = 0;
    guchar* raw = g_base64_decode(clean.c_str(), &length);
    std::vector<uint8_t> bytes(raw, raw + length);
    g_free(raw);
    if (bytes.empty()) return std::nullopt;
    return bytes;
}

} // namespace vyra::base64
