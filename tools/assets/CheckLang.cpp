#include "CheckLang.hpp"

#include <iostream>

#include "Tools/LangCheck.hpp"

int checkLanguages(const std::string& langDir)
{
    const std::vector<std::string> faults = vyra::checkLanguageFolder(langDir);
    for (const std::string& fault : faults) std::cerr << "language check: " << fault << "\n";
    return static_cast<int>(faults.size());
}
