/*
 * Asks fontconfig for the character set of each named font and looks up every character of a UTF-8
 * text in those sets. The sets are loaded once per font name and stay in a cache for the life of
 * the process, which keeps the raw pointers held by the checking loop valid. A font that cannot be
 * matched by family is cached as null and ends a check before the text is read.
 */
#include "platform/text/GlyphCoverage.hpp"

#include <cstdio>
#include <map>
#include <memory>
#include <set>

#include <fontconfig/fontconfig.h>

namespace vyra {

namespace {

struct CharSetDeleter {
    void operator()(FcCharSet* c) const { FcCharSetDestroy(c); }
};
using CharSetPtr = std::unique_ptr<FcCharSet, CharSetDeleter>;

// Changes only A to Z, so the bytes of UTF-8 family names outside ASCII pass through untouched
// whatever the locale.
std::string lowerAscii(std::string s)
{
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

/// The character set of the installed font that the pattern names, or null when the
/// configuration would answer with another family (a fallback is not the font asked for).
CharSetPtr loadCharSet(const std::string& fontName)
{
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(fontName.c_str()));
    if (!pattern) return nullptr;
    FcChar8* wanted = nullptr;
    // Copied before the substitutions below, which can add fallback families to the pattern; the
    // comparison needs the name that was asked for.
    std::string wantedFamily;
    if (FcPatternGetString(pattern, FC_FAMILY, 0, &wanted) == FcResultMatch)
        wantedFamily = reinterpret_cast<const char*>(wanted);
    FcConfigSubstitute(nullptr, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    FcPattern* match = FcFontMatch(nullptr, pattern, &result);
    FcPatternDestroy(pattern);
    if (!match) return nullptr;

    CharSetPtr out;
    bool sameFamily = wantedFamily.empty();
    FcChar8* family = nullptr;
    // A font can carry several family names, so each is tried until one matches. A pattern that
    // names no family skips the loop and accepts the font matched.
    for (int i = 0; !sameFamily && FcPatternGetString(match, FC_FAMILY, i, &family) == FcResultMatch; ++i)
        sameFamily = lowerAscii(reinterpret_cast<const char*>(family)) == lowerAscii(wantedFamily);
    FcCharSet* set = nullptr;
    // The set belongs to the match pattern. The copy holds its own reference, so it survives the
    // destruction of that pattern below.
    if (sameFamily && FcPatternGetCharSet(match, FC_CHARSET, 0, &set) == FcResultMatch)
        out.reset(FcCharSetCopy(set));
    FcPatternDestroy(match);
    return out;
}

/// Character sets by font name, asked of the configuration once per process.
const FcCharSet* charSetFor(const std::string& fontName)
{
    static std::map<std::string, CharSetPtr> cache;
    auto it = cache.find(fontName);
    if (it == cache.end()) {
        FcInit();
        // Null is stored as well, so a font installed after its name was first asked for stays
        // missing until the process restarts.
        it = cache.emplace(fontName, loadCharSet(fontName)).first;
    }
    return it->second.get();
}

std::string describe(FcChar32 c)
{
    FcChar8 buf[8] = {};
    // The returned length bounds the string. U+00E9 becomes "é (U+00E9)"; code points above four
    // hex digits are printed in full.
    const int n = FcUcs4ToUtf8(c, buf);
    char code[16];
    std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(c));
    return std::string(reinterpret_cast<const char*>(buf), static_cast<size_t>(n)) + " (" + code + ")";
}

} // namespace

bool fontHasAll(const std::string& fontName, const std::string& utf8, std::string* missing)
{
    return fontsHaveAll({fontName}, utf8, missing);
}

bool fontsHaveAll(const std::vector<std::string>& chain, const std::string& utf8, std::string* missing)
{
    std::vector<const FcCharSet*> sets;
    for (const std::string& name : chain) {
        const FcCharSet* set = charSetFor(name);
        if (!set) {
            if (missing) *missing = "the font \"" + name + "\" is not installed";
            return false;
        }
        sets.push_back(set);
    }
    std::set<FcChar32> seen;
    std::string wanting;
    const auto* p = reinterpret_cast<const FcChar8*>(utf8.data());
    int left = static_cast<int>(utf8.size());
    while (left > 0) {
        FcChar32 c = 0;
        const int n = FcUtf8ToUcs4(p, &c, left);
        // A malformed or cut sequence ends the check, and the note replaces any missing characters
        // gathered so far.
        if (n <= 0) {
            if (missing) *missing = "the text is not valid UTF-8";
            return false;
        }
        p += n;
        left -= n;
        if (c < 0x20 || c == 0x7f) continue;
        bool drawn = false;
        for (const FcCharSet* set : sets) drawn = drawn || FcCharSetHasChar(set, c);
        if (!drawn && seen.insert(c).second) {
            if (!wanting.empty()) wanting += ' ';
            wanting += describe(c);
        }
    }
    if (missing) *missing = wanting;
    return wanting.empty();
}

} // namespace vyra
