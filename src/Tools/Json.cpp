/*
 * Builds JSON by joining strings: `quote` and `number` make single values, which objects and lists
 * then join with commas. Values passed to `raw` and `list` go in unchecked and must already be
 * JSON.
 */
#include "Tools/Json.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vyra::json {

std::string quote(const std::string& s)
{
    std::string o = "\"";
    // Unsigned, so that UTF-8 bytes from 0x80 up don't count as negative and fall under the
    // control character test; they pass through unchanged.
    for (unsigned char c : s) {
        switch (c) {
        case '"': o += "\\\""; break;
        case '\\': o += "\\\\"; break;
        case '\n': o += "\\n"; break;
        case '\r': o += "\\r"; break;
        case '\t': o += "\\t"; break;
        default:
            if (c < 0x20) {
                char buf[8];
                std::snprintf(buf, sizeof buf, "\\u%04x", c);
                o += buf;
            } else {
                o += static_cast<char>(c);
            }
        }
    }
    return o + "\"";
}

std::string number(double v)
{
    // JSON has no NaN or infinity.
    if (!std::isfinite(v)) return "null";
    // Whole numbers print without a fraction, 3.0 as "3"; the limit keeps the cast well within
    // range.
    if (v == std::floor(v) && std::abs(v) < 9e15) return std::to_string(static_cast<long long>(v));
    char buf[64];
    // Gives the shortest text that reads back as the same double, whatever the locale: 0.1 stays
    // "0.1".
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

Object& Object::raw(const std::string& key, const std::string& jsonValue)
{
    if (!vBody.empty()) vBody += ",";
    vBody += quote(key) + ":" + jsonValue;
    return *this;
}

std::string list(const std::vector<std::string>& values)
{
    std::string o = "[";
    for (size_t i = 0; i < values.size(); ++i) o += (i ? "," : "") + values[i];
    return o + "]";
}

std::string stringList(const std::vector<std::string>& values)
{
    std::vector<std::string> q;
    for (auto& v : values) q.push_back(quote(v));
    return list(q);
}

} // namespace vyra::json
