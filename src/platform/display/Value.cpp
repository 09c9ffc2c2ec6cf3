/*
 * Converts a loosely typed value to a number, a boolean or a text by trying the types it can hold
 * in turn. An unset value falls through the tests to the neutral answer: no number, false or an
 * empty text.
 */
#include "platform/display/Value.hpp"

#include <charconv>
#include <cstdlib>

namespace vyra {

std::optional<double> asNumber(const Value& v)
{
    if (auto d = std::get_if<double>(&v)) return *d;
    if (auto b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    if (auto s = std::get_if<std::string>(&v)) {
        if (s->empty()) return std::nullopt;
        char* end = nullptr;
        // The whole text has to be consumed: "12" gives 12, while "12px" stops at "p" and gives
        // none.
        double d = std::strtod(s->c_str(), &end);
        if (end && *end == 0) return d;
    }
    return std::nullopt;
}

bool asBool(const Value& v)
{
    if (auto b = std::get_if<bool>(&v)) return *b;
    if (auto d = std::get_if<double>(&v)) return *d != 0;
    if (auto s = std::get_if<std::string>(&v)) return !s->empty() && *s != "false" && *s != "0";
    return false;
}

std::string asText(const Value& v)
{
    if (auto s = std::get_if<std::string>(&v)) return *s;
    if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto d = std::get_if<double>(&v)) {
        char buf[64];
        // The shortest text that reads back as the same number, so 3.0 gives "3" and 0.1 gives
        // "0.1". No terminator is written; `r.ptr` marks the end.
        auto r = std::to_chars(buf, buf + sizeof buf, *d);
        return std::string(buf, r.ptr);
    }
    return "";
}

} // namespace vyra
