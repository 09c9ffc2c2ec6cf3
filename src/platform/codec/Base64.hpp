#pragma once
/// Base64 text (the standard alphabet with "+" and "/", "=" padding, one line) and back.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vyra::base64 {

std::string encode(const std::vector<uint8_t>& bytes);
/// The bytes of a Base64 text; none when the text is empty or holds anything but the
/// alphabet, padding and line breaks, or is cut short.
std::optional<std::vector<uint8_t>> decode(const std::string& text);

} // namespace vyra::base64
