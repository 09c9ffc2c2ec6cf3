#pragma once
/// The language the device is set to.

#include <string>

namespace vyra {

/// The user's preferred language as the system reports it, such as "pt_BR", "zh-Hant" or
/// "de"; empty when the system says nothing.
std::string systemLanguage();

} // namespace vyra
