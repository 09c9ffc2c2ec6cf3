/*
 * Loads every language's text file, then judges each one by itself, for glyph coverage, and
 * against the English file, for the same keys and mark counts. Faults are gathered as strings in
 * one vector passed down by reference, so a run reports what it can instead of stopping at the
 * first. A file that fails to load takes no part in the comparisons; when that is the English one,
 * the others still get their glyph check. The glyph check asks fontsForLanguage which faces to
 * test and plainTextOf which characters they must draw.
 */
#include "Tools/languages/LangCheck.hpp"

#include <cctype>
#include <fstream>
#include <map>
#include <sstream>

#include "Tools/languages/VYRA_Lang.hpp"
#include "platform/storage/XmlDoc.hpp"
#include "platform/text/GlyphCoverage.hpp"

namespace vyra {

namespace {

struct LangFile {
    std::string path;
    bool ok = false;
    std::map<std::string, XmlEntry> entries;
    // Keys in file order, each once. The map sorts its keys, so reports go by this list to follow
    // the file from top to bottom.
    std::vector<std::string> order;
};

// A line of 0 or less counts as unknown and is left out: ("a.xml", 12) gives "a.xml:12: ",
// ("a.xml", 0) gives "a.xml: ".
std::string at(const std::string& path, int line)
{
    return line > 0 ? path + ":" + std::to_string(line) + ": " : path + ": ";
}

// Leaves ok false on the early returns, and entries empty with it. Faults of single entries are
// reported too, but leave the file ok, so it is still compared with the others.
LangFile load(const std::string& path, std::vector<std::string>& errors)
{
    LangFile f;
    f.path = path;
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        errors.push_back(path + ": cannot be read");
        return f;
    }
    std::ostringstream source;
    source << in.rdbuf();
    const XmlKeyedDoc doc = parseKeyedXml(source.str());
    if (!doc.ok) {
        errors.push_back(at(path, doc.errorLine) + "not well-formed XML: " + doc.error);
        return f;
    }
    if (doc.root != "data") {
        errors.push_back(path + ": the root element is <" + doc.root + ">, not <data>");
        return f;
    }
    f.ok = true;
    for (const XmlEntry& e : doc.entries) {
        // The first entry of a repeated key wins, as it does when VYRA_Lang parses the file.
        if (f.entries.count(e.key)) {
            errors.push_back(at(path, e.line) + "the key " + e.key + " is there twice (first on line " +
                             std::to_string(f.entries[e.key].line) + ")");
            continue;
        }
        if (e.hasElements)
            errors.push_back(at(path, e.line) + e.key + " holds markup outside a CDATA section");
        if (e.text.empty()) errors.push_back(at(path, e.line) + e.key + " has no text");
        f.entries[e.key] = e;
        f.order.push_back(e.key);
    }
    return f;
}

// Chains are tested separately, so a Latin-script text can be reported twice, once for each face.
void checkGlyphs(const std::string& code, const LangFile& f, std::vector<std::string>& errors)
{
    for (const std::vector<std::string>& chain : fontsForLanguage(code)) {
        std::string name;
        for (const std::string& font : chain) name += (name.empty() ? "" : ", ") + font;
        for (const std::string& key : f.order) {
            const XmlEntry& e = f.entries.at(key);
            std::string missing;
            if (fontsHaveAll(chain, plainTextOf(e.text), &missing)) continue;
            errors.push_back(at(f.path, e.line) + key + ": " + name + " cannot draw " + missing);
            // With position 0, rfind is a prefix test. The break leaves this chain only; the next
            // one is still tried.
            if (missing.rfind("the font", 0) == 0) break; // the font itself is wanting: say it once
        }
    }
}

} // namespace

std::vector<std::vector<std::string>> fontsForLanguage(const std::string& code)
{
    if (code == "ja") return {{"Noto Sans:bold", "Noto Sans CJK JP:bold"}};
    if (code == "zh") return {{"Noto Sans:bold", "Noto Sans CJK SC:bold"}};
    if (code == "ko") return {{"Noto Sans:bold", "Noto Sans CJK KR:bold"}};
    // Reached by ru and tr only: the three CJK codes are sans languages as well and must be caught
    // above to get their second font.
    if (isSansLanguage(code)) return {{"Noto Sans:bold"}};
    // Two chains of one font, not one chain of two, so neither face can cover for a gap in the
    // other.
    return {{"Quicksand:bold"}, {"Cherry Bomb"}};
}

// Walks the bytes once: "a<BR/>b &amp; c" gives "a", a line break, then "b & c".
std::string plainTextOf(const std::string& html)
{
    static const std::map<std::string, std::string> named = {
        {"amp", "&"}, {"lt", "<"}, {"gt", ">"}, {"quot", "\""}, {"apos", "'"}, {"nbsp", "\xC2\xA0"}};
    std::string out;
    for (size_t i = 0; i < html.size(); ++i) {
        const char c = html[i];
        if (c == '<') {
            const size_t end = html.find('>', i);
            // A tag that is never closed ends the text here.
            if (end == std::string::npos) break;
            std::string tag = html.substr(i + 1, end - i - 1);
            for (char& t : tag) t = static_cast<char>(std::tolower(static_cast<unsigned char>(t)));
            if (tag.rfind("br", 0) == 0 || tag == "/p") out += '\n';
            i = end;
        } else if (c == '&') {
            const size_t end = html.find(';', i);
            // With no semicolon the name is empty and not in the table, so the "&" is copied as it
            // stands and the scan goes on with the next byte.
            const std::string name = end == std::string::npos ? "" : html.substr(i + 1, end - i - 1);
            if (const auto it = named.find(name); it != named.end()) {
                out += it->second;
                i = end;
            } else {
                out += c;
            }
        } else {
            out += c;
        }
    }
    return out;
}

std::vector<std::string> checkLanguageFolder(const std::string& folder)
{
    std::vector<std::string> errors;
    // All files are loaded before any is compared, because each comparison needs the English one.
    std::map<std::string, LangFile> files;
    for (const std::string& code : allLanguages())
        files.emplace(code, load(VYRA_Lang::fileName(folder, code), errors));

    const LangFile& en = files.at("en");
    for (const std::string& code : allLanguages()) {
        const LangFile& f = files.at(code);
        if (!f.ok) continue;
        checkGlyphs(code, f, errors);
        if (!en.ok || code == "en") continue;
        for (const std::string& key : en.order) {
            const auto it = f.entries.find(key);
            const XmlEntry& ref = en.entries.at(key);
            if (it == f.entries.end()) {
                errors.push_back(f.path + ": the key " + key + " is missing (" + en.path + " line " +
                                 std::to_string(ref.line) + ")");
                continue;
            }
            // Marks inside tags are not counted, so a colour such as "#ff0000" in one language's
            // markup makes no difference.
            const int want = VYRA_Lang::countMarks(ref.text);
            const int have = VYRA_Lang::countMarks(it->second.text);
            if (want != have)
                errors.push_back(at(f.path, it->second.line) + key + " has " + std::to_string(have) +
                                 " \"#\" marks where " + en.path + " has " + std::to_string(want));
        }
        // The loop above finds keys the language lacks; this one finds those it has beyond
        // English.
        for (const std::string& key : f.order)
            if (!en.entries.count(key))
                errors.push_back(at(f.path, f.entries.at(key).line) + "the key " + key + " is not in " + en.path);
    }
    return errors;
}

} // namespace vyra
