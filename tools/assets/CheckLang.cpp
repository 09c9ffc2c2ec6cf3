// The language check: the eleven language files of a folder, printed as file:line: message.
#include <cstdio>
#include <filesystem>
#include <regex>
#include <set>

#include "Checks.hpp"
#include "Tools/languages/LangCheck.hpp"

namespace vyra::assets {

int checkLanguages(const std::string& langDir)
{
    const std::vector<std::string> faults = checkLanguageFolder(langDir);
    for (const std::string& fault : faults) std::fprintf(stderr, "%s\n", fault.c_str());
    std::printf("lang: %s, %zu faults\n", langDir.c_str(), faults.size());
    return static_cast<int>(faults.size());
}

// Returns the faults of all folders added together. With no --lang and no language file named, the
// set stays empty and the result is 0.
int checkLang(const CheckOptions& opts)
{
    // A set, so several files named from one folder, or a folder also given by --lang in the same
    // spelling, are checked once.
    std::set<std::string> folders;
    if (!opts.langDir.empty()) folders.insert(opts.langDir);
    static const std::regex langFile(R"(text_[a-z]{2}\.xml)");
    for (const std::string& f : opts.files) {
        const std::filesystem::path p(f);
        // The whole name must match: text_en.xml does, text_en.xml.bak does not. A bare file name
        // has no parent path and stands for the current folder.
        if (std::regex_match(p.filename().string(), langFile))
            folders.insert(p.has_parent_path() ? p.parent_path().string() : ".");
    }
    int faults = 0;
    for (const std::string& dir : folders) faults += checkLanguages(dir);
    return faults;
}

} // namespace vyra::assets
