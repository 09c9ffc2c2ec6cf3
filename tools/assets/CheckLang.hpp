#pragma once
#include <string>

/// Checks the language files in `langDir` (see Tools/LangCheck.hpp), printing every fault
/// to standard error. Returns the number of faults: 0 when all is well.
int checkLanguages(const std::string& langDir);
