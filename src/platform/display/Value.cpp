#include "platform/display/Value.hpp"

#include <charconv>
#include <cmath>
#include <cstdio>

namespace vyra {

std::optional<double> asNumber(const Value& v)
{
    if (auto d = std::get_if<double>(&v)) return *d;
    if (auto b = std::get_if<bool>(&v)) return *b ? 1.0 : 0.0;
    if (auto s = std::get_if<std::string>(&v)) {
        size_t from = s->find_first_not_of(" \t\r\n");
        size_t to = s->find_last_not_of(" \t\r\n");
        if (from == std::string::npos) return std::nullopt;
        const char* first = s->data() + from;
        const char* last = s->data() + to + 1;
        if (*first == '+') ++first;
        double out = 0;
        auto [end, ec] = std::from_chars(first, last, out);
        if (ec != std::errc() || end != last) return std::nullopt;
        return out;
    }
    return std::nullopt;
}

bool asBool(const Value& v)
{
    if (std::holds_alternative<std::monostate>(v)) return false;
    if (auto b = std::get_if<bool>(&v)) return *b;
    if (auto d = std::get_if<double>(&v)) return *d != 0 && !std::isnan(*d);
    const auto& s = std::get<std::string>(v);
    return !(s.empty() || s == "false" || s == "0");
}

std::string asText(const Value& v)
{
    if (std::holds_alternative<std::monostate>(v)) return "";
    if (auto b = std::get_if<bool>(&v)) return *b ? "true" : "false";
    if (auto d = std::get_if<double>(&v)) {
        if (std::isnan(*d)) return "NaN";
        if (std::isinf(*d)) return *d > 0 ? "Infinity" : "-Infinity";
        if (*d == 0) return "0";
        if (*d == std::floor(*d) && std::abs(*d) < 1e15) {
            char buf[32];
            std::snprintf(buf, sizeof buf, "%.0f", *d);
            return buf;
        }
        char buf[32];
        auto [end, ec] = std::to_chars(buf, buf + sizeof buf, *d);
        return std::string(buf, end);
    }
    return std::get<std::string>(v);
}

} // namespace vyra
