/*
 * Settles on a language in the constructor, reads its file at once or through the caller's
 * `later`, and parses it into a map that getText answers from. A failed read or parse goes to
 * reportError and leaves the object not ready, with lookups giving empty strings. The handling of
 * "#" marks rests on one scanner that skips HTML tags, so counting, splitting and filling agree on
 * what a mark is. Keys not found are gathered in one set shared by all objects.
 */
#include "Tools/languages/VYRA_Lang.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>

#include "platform/app/Locale.hpp"
#include "platform/storage/XmlDoc.hpp"

namespace vyra {

namespace {

// Made on first use and kept outside the objects, so the const lookups can add to it and it
// outlives a change of language.
std::set<std::string>& missingSet()
{
    static std::set<std::string> keys;
    return keys;
}

/// Calls `fn(i)` for the index of every "#" of `text` that lies outside an HTML tag, in
/// order, until it returns false.
template <class Fn>
void forEachMark(const std::string& text, Fn fn)
{
    // Tells a colour from a mark: in <font color="#ff0000"># pts</font> only the second "#" is
    // reported.
    bool inTag = false;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (c == '<') inTag = true;
        else if (c == '>') inTag = false;
        else if (c == '#' && !inTag && !fn(i)) return;
    }
}

} // namespace

const std::vector<std::string>& allLanguages()
{
    static const std::vector<std::string> codes = {"en", "fr", "de", "it", "ja", "ko",
                                                   "pt", "ru", "zh", "es", "tr"};
    return codes;
}

bool isSansLanguage(const std::string& code)
{
    return code == "ru" || code == "zh" || code == "ko" || code == "ja" || code == "tr";
}

// Only the device name is shortened and lower-cased: "pt_BR" becomes "pt". The other two must
// match an open code exactly. A requested code that is not open goes straight to "en", without
// trying the configured one.
std::string VYRA_Lang::chooseLanguage(const std::string& code, const std::string& configured,
                                      const std::string& device, const std::vector<std::string>& open)
{
    std::string out = code;
    if (out.empty()) out = configured;
    if (out.empty()) {
        out = device.substr(0, 2);
        std::transform(out.begin(), out.end(), out.begin(),
                       [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    }
    if (std::find(open.begin(), open.end(), out) == open.end()) out = "en";
    return out;
}

std::string VYRA_Lang::putValue(const std::string& text, const std::string& value)
{
    std::string out = text;
    // Scans the untouched text and stops after one mark, so the index still fits the copy and a
    // "#" inside the value is not taken for a mark.
    forEachMark(text, [&](size_t i) {
        out.replace(i, 1, value);
        return false;
    });
    return out;
}

// Empty pieces are kept: "a#b#" gives "a", "b" and "", and a text without marks comes back as one
// piece.
std::vector<std::string> VYRA_Lang::splitMarks(const std::string& text)
{
    std::vector<std::string> pieces;
    size_t from = 0;
    forEachMark(text, [&](size_t i) {
        pieces.push_back(text.substr(from, i - from));
        from = i + 1;
        return true;
    });
    pieces.push_back(text.substr(from));
    return pieces;
}

int VYRA_Lang::countMarks(const std::string& text)
{
    int n = 0;
    forEachMark(text, [&](size_t) {
        ++n;
        return true;
    });
    return n;
}

// Adds the slash only when needed: "lang" and "lang/" both give "lang/text_fr.xml". An empty
// folder gives a bare file name.
std::string VYRA_Lang::fileName(const std::string& folder, const std::string& code)
{
    std::string dir = folder;
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir + "text_" + code + ".xml";
}

const std::set<std::string>& VYRA_Lang::missingKeys() { return missingSet(); }
void VYRA_Lang::clearMissingKeys() { missingSet().clear(); }

VYRA_Lang::VYRA_Lang(LangSetup setup, std::function<void()> onReady)
    : vSetup(std::move(setup)), vOnReady(std::move(onReady))
{
    const std::vector<std::string>& open = vSetup.open.empty() ? allLanguages() : vSetup.open;
    const std::string device = vSetup.device ? *vSetup.device : systemLanguage();
    vCur = chooseLanguage(vSetup.code, vSetup.configured, device, open);
    // The device language found at the first start becomes the configured one from then on.
    if (vSetup.configured != vCur && vSetup.storeLanguage) vSetup.storeLanguage(vCur);
    isSans = isSansLanguage(vCur);
    // The read captures a bare `this`, so the guard ties it to the life of this object. Without
    // `later`, onReady can run inside this constructor, before the caller holds the finished
    // object.
    if (vSetup.later) vSetup.later(vScope.guard(std::function<void()>([this] { read(); })));
    else read();
}

VYRA_Lang::~VYRA_Lang() = default;

void VYRA_Lang::read()
{
    const std::string path = fileName(vSetup.folder, vCur);
    std::ifstream in(path, std::ios::binary);
    std::ostringstream source;
    if (in) source << in.rdbuf();
    // Catches a file that does not open or breaks off in reading. An empty file passes and is left
    // to the XML parser.
    if (!in || in.bad()) {
        if (vSetup.reportError)
            vSetup.reportError(path + ": " + std::strerror(errno));
        return;
    }
    if (vSetup.onRead) vSetup.onRead();
    parse(source.str());
}

void VYRA_Lang::parse(const std::string& source)
{
    const XmlKeyedDoc doc = parseKeyedXml(source);
    if (!doc.ok) {
        if (vSetup.reportError)
            vSetup.reportError(fileName(vSetup.folder, vCur) + " line " + std::to_string(doc.errorLine) +
                               ": not well-formed XML: " + doc.error);
        return;
    }
    vTexts.clear();
    for (const XmlEntry& e : doc.entries) vTexts.emplace(e.key, e.text);

    // The logo of the sans-font languages is built from two lines and its parameters.
    auto part = [this](const char* key) {
        // Looks in the map directly, so a missing part counts as empty and is not noted as a
        // missing key.
        const auto it = vTexts.find(key);
        return it == vTexts.end() ? std::string() : it->second;
    };
    // The two commas are there even when parts are empty, so the pieces keep their places. An
    // entry of this name in the file is overwritten.
    vTexts["txtLogoSans"] = part("txtLogoLine1") + "," + part("txtLogoLine2") + "," + part("txtLogoParams");

    // Set before the callback, which may look up texts at once. Taking the callback out of its
    // member makes it run only once.
    vReady = true;
    if (auto done = std::exchange(vOnReady, nullptr)) done();
}

std::string VYRA_Lang::getText(const std::string& key, bool sans) const
{
    if (!vReady) return "";
    const auto it = vTexts.find(key);
    if (it == vTexts.end()) {
        missingSet().insert(key);
        return "[" + key + "]";
    }
    if (sans && isSans) return "<font face=\"_sans\">" + it->second + "</font>";
    return it->second;
}

std::string VYRA_Lang::getText(const std::string& key, const std::string& value, bool sans) const
{
    // The value goes in after the wrapping, which is harmless to the count because the added font
    // tag holds no "#".
    return putValue(getText(key, sans), value);
}

} // namespace vyra
