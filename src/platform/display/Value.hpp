#pragma once
/// A loosely typed value: the per-object variables that art scripts and the kit read
/// (`vResolution`, `vTransparent`, `vAnims`, ...).

#include <optional>
#include <string>
#include <variant>

namespace vyra {

using Value = std::variant<std::monostate, bool, double, std::string>;

inline bool isSet(const Value& v) { return !std::holds_alternative<std::monostate>(v); }
/// A number, a boolean as 0/1, or a text that reads fully as a number; otherwise none.
std::optional<double> asNumber(const Value& v);
/// False for none, false, 0, "", "false" and "0"; true otherwise.
bool asBool(const Value& v);
std::string asText(const Value& v);

} // namespace vyra
