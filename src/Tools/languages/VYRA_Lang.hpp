#pragma once
/// The language texts: one object for the language in use, replaced on a change of language.
///
/// It picks the language (the one asked for, else the configured one, else the device's,
/// else English), reads that language's file "text_XX.xml" and answers lookups by key. Texts
/// are small HTML fragments; a "#" in a text marks where a value goes. A key the file lacks
/// answers "[key]" and is noted in the process-wide list of missing keys. For ru, zh, ko, ja
/// and tr every text is drawn in the system's sans-serif face, "_sans": lookups wrap their
/// answer in that face and `checkSans` switches text fields to it at an adjusted size.
///
/// The object needs nothing of the shared state: whoever makes it passes the configured
/// language, a way to store the choice, the folder of the files and a way to run the read
/// on a later frame.

#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "platform/app/Scope.hpp"

namespace vyra {

class TextField;

/// The eleven languages of the product, in the order the language list shows them.
const std::vector<std::string>& allLanguages();
/// True for the languages drawn in the system's sans-serif face: ru, zh, ko, ja and tr.
bool isSansLanguage(const std::string& code);

struct LangSetup {
    /// The language asked for; empty means the configured one, else the device's.
    std::string code;
    /// The configured language (the configuration's "lang"); empty when there is none.
    std::string configured;
    /// The device's language as the platform names it ("pt_BR", "zh-Hant"); asked of the
    /// platform when not given.
    std::optional<std::string> device;
    /// The languages that can be chosen; all eleven when empty.
    std::vector<std::string> open;
    /// The folder that holds the language files.
    std::string folder = "lang";
    /// Stores the chosen code as the configured language; called only when it differs.
    std::function<void(const std::string&)> storeLanguage;
    /// Runs the file read on a later frame; without it the file is read at once.
    std::function<void(std::function<void()>)> later;
    /// Told when the file has been read and is about to be parsed (start-up step 15).
    std::function<void()> onRead;
    /// Told what went wrong when the file cannot be read or does not parse: the file and
    /// the description of the fault (the caller adds the heading of its report).
    std::function<void(const std::string&)> reportError;
};

class VYRA_Lang {
public:
    /// Chooses the language and asks for its file; `onReady` is called once, with the texts
    /// in, and never when the file cannot be read or parsed or this object is gone first.
    VYRA_Lang(LangSetup setup, std::function<void()> onReady);
    ~VYRA_Lang();
    VYRA_Lang(const VYRA_Lang&) = delete;
    VYRA_Lang& operator=(const VYRA_Lang&) = delete;

    /// The code of this language: two lower-case letters, one of the open languages.
    std::string vCur;
    /// True for ru, zh, ko, ja and tr.
    bool isSans = false;

    /// True once the file has been parsed.
    bool ready() const { return vReady; }
    /// The text of `key`. In a sans-font language it is wrapped in the "_sans" face unless
    /// `sans` is false (for texts that do not go into an HTML field). A missing key gives
    /// "[key]", never wrapped; before the file is parsed every lookup gives "".
    std::string getText(const std::string& key, bool sans = true) const;
    /// The text of `key` with `value` in place of its first "#".
    std::string getText(const std::string& key, const std::string& value, bool sans = true) const;
    /// (Keeps a literal value from being taken for the sans flag.)
    std::string getText(const std::string& key, const char* value, bool sans = true) const
    {
        return getText(key, std::string(value), sans);
    }
    bool hasText(const std::string& key) const { return vTexts.count(key) != 0; }

    /// Adapts a text field to the language: in a sans-font language the field takes the
    /// "_sans" face at a size scaled for the face it had ("title" by 44/60, "text" by 1.1;
    /// in Russian by a further 0.8, and the field moves 5 units down). With `reduce` the
    /// size is then lowered a point at a time, the field moving 0.5 unit down each time,
    /// until the text fits; in the other languages that fitting is all that happens.
    void checkSans(TextField& field, bool reduce = true) const;

    /// The language for a request: `code`, else `configured`, else the first two letters
    /// of `device` lower-cased; "en" when the result is not one of `open`.
    static std::string chooseLanguage(const std::string& code, const std::string& configured,
                                      const std::string& device, const std::vector<std::string>& open);
    /// `text` with `value` in place of its first "#" (marks inside HTML tags do not count).
    static std::string putValue(const std::string& text, const std::string& value);
    /// `text` cut at every "#" mark (n marks give n + 1 pieces).
    static std::vector<std::string> splitMarks(const std::string& text);
    /// The number of "#" marks of a text.
    static int countMarks(const std::string& text);
    /// The path of a language's file in `folder`.
    static std::string fileName(const std::string& folder, const std::string& code);

    /// Every key asked for in this process and not found, in any language object.
    static const std::set<std::string>& missingKeys();
    static void clearMissingKeys();

private:
    void read();
    void parse(const std::string& source);

    LangSetup vSetup;
    std::function<void()> vOnReady;
    std::map<std::string, std::string> vTexts;
    bool vReady = false;
    Scope vScope;
};

} // namespace vyra
