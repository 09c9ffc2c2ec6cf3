// Language texts: choice of language, lookups and the check of the language files.
#include <cctype>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <unistd.h>

#include "Tools/languages/LangCheck.hpp"
#include "Tools/languages/VYRA_Lang.hpp"
#include "platform/storage/XmlDoc.hpp"

namespace fs = std::filesystem;
using namespace vyra;

namespace {

// Holds the folder "good" and, beside it, one folder per faulty variant with just the files that
// differ.
const std::string kFixtures = std::string(VYRA_TEST_DATA) + "/lang";

// The arguments run in the reverse of their precedence: device first, then configured, then the
// code asked for. All three are strings, so a swapped pair still compiles and quietly tests
// something else.
LangSetup setupFor(std::string device, std::string configured = "", std::string code = "")
{
    LangSetup s;
    s.code = std::move(code);
    s.configured = std::move(configured);
    s.device = std::move(device);
    s.folder = kFixtures + "/good";
    return s;
}

/// A copy of the good fixture folder with one variant's files laid over it.
struct FolderWith {
    explicit FolderWith(const std::string& variant)
    {
        // The process id keeps test programs running side by side out of each other's folder. Two
        // objects for the same variant within one process would share a folder, so they must not
        // live at the same time.
        dir = fs::temp_directory_path() / ("vyra_lang_" + variant + "_" + std::to_string(::getpid()));
        // Clears what an earlier run with the same name may have left; a leftover file would make
        // the plain copy below throw.
        fs::remove_all(dir);
        fs::create_directories(dir);
        for (const auto& f : fs::directory_iterator(kFixtures + "/good"))
            fs::copy_file(f.path(), dir / f.path().filename());
        // The variant goes on second and may overwrite, so its files replace the good ones of the
        // same name and the other languages stay intact.
        for (const auto& f : fs::directory_iterator(kFixtures + "/" + variant))
            fs::copy_file(f.path(), dir / f.path().filename(), fs::copy_options::overwrite_existing);
    }
    // The folder goes with the object, so whatever reads from it has to be finished by then.
    ~FolderWith() { fs::remove_all(dir); }
    fs::path dir;
};

/// The texts of one shipped language file, by key.
std::map<std::string, std::string> shippedTexts(const std::string& code)
{
    std::ifstream in(VYRA_Lang::fileName(std::string(VYRA_SOURCE_DIR) + "/lang", code), std::ios::binary);
    const std::string source((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::map<std::string, std::string> texts;
    // Tags are dropped here, so digits in an attribute such as a colour or a size are not later
    // taken for numbers in the text. If a key occurs twice, the last text wins.
    for (const XmlEntry& e : parseKeyedXml(source).entries) texts[e.key] = plainTextOf(e.text);
    return texts;
}

/// The numbers a text states in digits (full-width ones too) and, where `words` is set, in
/// the English words one to ten.
std::multiset<int> numbersIn(const std::string& text, bool words)
{
    static const std::map<std::string, int> kWords = {{"one", 1}, {"two", 2},   {"three", 3}, {"four", 4},
                                                      {"five", 5}, {"six", 6},  {"seven", 7}, {"eight", 8},
                                                      {"nine", 9}, {"ten", 10}};
    std::multiset<int> found;
    std::string digits, word;
    // Ends the current run of digits and the current word. Words count as a whole: "one" gives 1,
    // "someone" gives nothing.
    auto flush = [&] {
        if (!digits.empty()) found.insert(std::stoi(digits));
        const auto w = kWords.find(word);
        if (words && w != kWords.end()) found.insert(w->second);
        digits.clear();
        word.clear();
    };
    for (size_t i = 0; i < text.size(); ++i) {
        // The character functions need a value from 0 to 255; a plain char may be negative for the
        // bytes of a UTF-8 text.
        const auto c = static_cast<unsigned char>(text[i]);
        // U+FF10 to U+FF19, the full-width digits: EF BC 90 to EF BC 99.
        if (c == 0xEF && i + 2 < text.size() && static_cast<unsigned char>(text[i + 1]) == 0xBC &&
            static_cast<unsigned char>(text[i + 2]) >= 0x90 && static_cast<unsigned char>(text[i + 2]) <= 0x99) {
            // For "５" the third byte is 0x95, and 0x95 - 0x90 gives the digit 5. It joins the same
            // run as ordinary digits, and the skip of two plus the loop's own step passes all
            // three bytes.
            digits += char('0' + (static_cast<unsigned char>(text[i + 2]) - 0x90));
            i += 2;
        } else if (std::isdigit(c)) {
            digits += char(c);
        } else if (std::isalpha(c)) {
            if (!digits.empty()) flush();
            word += char(std::tolower(c));
        } else {
            flush();
        }
    }
    // A text may end in a number or a word, with no character after it to close the run.
    flush();
    return found;
}

std::string joined(const std::vector<std::string>& lines)
{
    std::string out;
    for (const std::string& l : lines) out += l + "\n";
    return out;
}

} // namespace

TEST(Lang, ChoosesAskedThenConfiguredThenDeviceElseEnglish)
{
    struct Case {
        std::string code, configured, device, expected;
    };
    // The first of the three that is given decides alone: configured "xx" with device "fr" ends at
    // English, not French. Device codes are cut at "_" or "-" and compared without regard to case,
    // so "ZH_cn" gives "zh".
    const std::vector<Case> cases = {
        {"", "", "fr_FR", "fr"},  {"", "", "ja", "ja"},      {"", "", "xx", "en"},
        {"", "", "pt_BR", "pt"},  {"", "", "zh-Hant", "zh"}, {"", "", "ZH_cn", "zh"},
        {"", "", "nl_NL", "en"},  {"", "", "", "en"},        {"", "de", "ja_JP", "de"},
        {"ko", "de", "ja", "ko"}, {"", "xx", "fr", "en"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(VYRA_Lang::chooseLanguage(c.code, c.configured, c.device, allLanguages()), c.expected)
            << "code '" << c.code << "' configured '" << c.configured << "' device '" << c.device << "'";
}

TEST(Lang, StoresTheChoiceOnlyWhenItDiffersFromTheConfiguredOne)
{
    std::vector<std::string> stored;
    auto make = [&](LangSetup s) {
        s.storeLanguage = [&](const std::string& c) { stored.push_back(c); };
        return std::make_unique<VYRA_Lang>(std::move(s), nullptr);
    };
    EXPECT_EQ(make(setupFor("pt_BR"))->vCur, "pt");
    EXPECT_EQ(make(setupFor("nl_NL"))->vCur, "en");
    EXPECT_EQ(make(setupFor("ja", "de"))->vCur, "de");
    EXPECT_EQ(make(setupFor("ja", "de", "ru"))->vCur, "ru");
    // Three entries for four objects: "de" was already the configured language. The English
    // fallback for "nl_NL" is stored like a real choice.
    EXPECT_EQ(stored, (std::vector<std::string>{"pt", "en", "ru"}));
}

TEST(Lang, LooksUpTextsAndPutsTheValueInPlaceOfTheFirstMark)
{
    int ready = 0;
    VYRA_Lang en(setupFor("en"), [&] { ++ready; });
    // With no `later` hook the callback has already run when the constructor returns, so it must
    // not rely on the finished object.
    ASSERT_EQ(ready, 1);
    EXPECT_FALSE(en.isSans);
    EXPECT_EQ(en.getText("hello"), "<b>Hello #!</b>");
    EXPECT_EQ(en.getText("hello", "Ann"), "<b>Hello Ann!</b>");
    // One value fills one mark; the other two stay for the caller, who can split the text at them
    // as the next check does.
    EXPECT_EQ(en.getText("time", "1"), "1 d # h # min");
    EXPECT_EQ(VYRA_Lang::splitMarks(en.getText("time")), (std::vector<std::string>{"", " d ", " h ", " min"}));
    // A "#" inside a tag is not a mark; a value that holds "#" is put in once.
    EXPECT_EQ(VYRA_Lang::putValue("<font color=\"#ff0000\">#</font>", "#1"), "<font color=\"#ff0000\">#1</font>");
    EXPECT_EQ(VYRA_Lang::countMarks("<font color=\"#ff0000\"># and #</font>"), 2);
    // The logo text joins both lines and the parameters; a line the file lacks is empty.
    EXPECT_EQ(en.getText("txtLogoSans", false), "Brimble,,1,1,true");
}

TEST(Lang, MissingKeyShowsAsTheKeyInBracketsAndIsNoted)
{
    // The set of missing keys is shared by all language objects in the process, so it is emptied
    // first for the exact comparison at the end.
    VYRA_Lang::clearMissingKeys();
    VYRA_Lang ja(setupFor("ja_JP"), nullptr);
    ASSERT_TRUE(ja.ready());
    EXPECT_TRUE(ja.isSans);
    EXPECT_EQ(ja.getText("abc"), "[abc]");
    EXPECT_EQ(ja.getText("abc", "x"), "[abc]");
    // Texts of a sans language come wrapped in a font tag, unless the second argument is false.
    EXPECT_EQ(ja.getText("hello"), "<font face=\"_sans\"><b>こんにちは、#！</b></font>");
    EXPECT_EQ(ja.getText("hello", false), "<b>こんにちは、#！</b>");
    EXPECT_EQ(VYRA_Lang::missingKeys(), (std::set<std::string>{"abc"}));
}

TEST(Lang, ReadsOnALaterFrameAndNeverCallsBackWhenGoneOrBroken)
{
    std::vector<std::function<void()>> queued;
    std::vector<std::string> errors;
    int ready = 0, read = 0;
    auto setup = [&](std::string folder, std::string code) {
        LangSetup s = setupFor("", "", std::move(code));
        s.folder = std::move(folder);
        // Stands in for the next frame: the reading waits in `queued` until the test runs it by
        // hand, which lets the test act in between.
        s.later = [&](std::function<void()> fn) { queued.push_back(std::move(fn)); };
        s.onRead = [&] { ++read; };
        s.reportError = [&](const std::string& e) { errors.push_back(e); };
        return s;
    };

    {
        VYRA_Lang fr(setup(kFixtures + "/good", "fr"), [&] { ++ready; });
        EXPECT_FALSE(fr.ready());
        EXPECT_EQ(fr.getText("hello"), ""); // nothing to show yet, and nothing missing
        ASSERT_EQ(queued.size(), 1u);
        queued[0]();
        EXPECT_EQ(ready, 1);
        EXPECT_EQ(fr.getText("hello", "Léa"), "<b>Salut Léa !</b>");
    }

    // Emptied before each new object, so index 0 is that object's own job.
    queued.clear();
    { VYRA_Lang gone(setup(kFixtures + "/good", "fr"), [&] { ++ready; }); }
    // The job outlives its object and has to notice that by itself; running it must neither touch
    // the object nor call back.
    queued.at(0)(); // the object was destroyed first
    EXPECT_EQ(ready, 1);

    queued.clear();
    VYRA_Lang unreadable(setup(kFixtures + "/nowhere", "fr"), [&] { ++ready; });
    queued.at(0)();
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_NE(errors[0].find("nowhere/text_fr.xml: No such file"), std::string::npos) << errors[0];

    queued.clear();
    // Declared before the language object, and so destroyed after it; the folder must still be
    // there when the queued job reads from it.
    FolderWith broken("broken_xml");
    VYRA_Lang malformed(setup(broken.dir.string(), "it"), [&] { ++ready; });
    queued.at(0)();
    EXPECT_EQ(ready, 1);
    EXPECT_FALSE(malformed.ready());
    // onRead tells that a file's contents were read, not that they were valid. The destroyed
    // object and the unreadable folder add nothing to the count.
    EXPECT_EQ(read, 2); // the good file and the malformed one were read
    ASSERT_EQ(errors.size(), 2u);
    EXPECT_NE(errors[1].find("text_it.xml line 4: not well-formed XML"), std::string::npos) << errors[1];
}

TEST(LangCheck, ShippedLanguageFilesPass)
{
    const std::vector<std::string> faults = checkLanguageFolder(std::string(VYRA_SOURCE_DIR) + "/lang");
    EXPECT_TRUE(faults.empty()) << joined(faults);
}

TEST(LangCheck, FailsOnEachKindOfFaultNamingFileAndLine)
{
    EXPECT_TRUE(checkLanguageFolder(kFixtures + "/good").empty()) << joined(checkLanguageFolder(kFixtures + "/good"));
    struct Case {
        std::string variant;
        std::string expected;
    };
    // The expected strings are parts of a message, looked for among all faults of the folder. A
    // missing key has no line to name, so its message gives the file alone.
    const std::vector<Case> cases = {
        {"missing_key", "text_de.xml: the key time is missing ("},
        {"changed_mark", "text_ja.xml:4: time has 2 \"#\" marks where"},
        {"no_glyph", "text_fr.xml:3: hello: Quicksand:bold cannot draw ☃ (U+2603)"},
        {"no_glyph_sans", "text_ru.xml:3: hello: Noto Sans:bold cannot draw 猫 (U+732B)"},
        {"broken_xml", "text_it.xml:4: not well-formed XML"},
    };
    for (const Case& c : cases) {
        FolderWith folder(c.variant);
        const std::vector<std::string> faults = checkLanguageFolder(folder.dir.string());
        EXPECT_NE(joined(faults).find(c.expected), std::string::npos) << c.variant << ":\n" << joined(faults);
    }
}

// A number in a game's title or invitation is a rule (cubes to win, laps, pieces): a translation
// may write it in words, but a number it gives in figures must be one the English text gives.
TEST(LangTexts, GameTextsStateNoNumberTheirEnglishTextDoesNot)
{
    // Tries the helper on known sentences first, since a helper that found nothing would let every
    // translation below pass.
    EXPECT_EQ(numbersIn("Grab 5 cubes in three laps, ５ or 12!", true), (std::multiset<int>{3, 5, 5, 12}));
    EXPECT_EQ(numbersIn("Grab 5 cubes in three laps", false), (std::multiset<int>{5}));

    const std::map<std::string, std::string> en = shippedTexts("en");
    for (const std::string& code : allLanguages()) {
        for (const auto& [key, text] : shippedTexts(code)) {
            // A key the English file lacks has nothing to be compared with.
            if (key.rfind("Game", 0) != 0 || key.find('_') == std::string::npos || !en.count(key)) continue;
            // English is read with its number words and the translation without: "three laps"
            // allows a 3 in the translation, while a 4 fails. How often a number occurs does not
            // matter.
            const std::multiset<int> english = numbersIn(en.at(key), true);
            for (int n : numbersIn(text, false))
                EXPECT_TRUE(english.count(n)) << code << " " << key << " says " << n << ": " << text << "\n  en: " << en.at(key);
        }
    }
}

TEST(LangCheck, PlainTextDropsTagsAndDecodesEntities)
{
    // Tags have to go before the entities are decoded, or the "<3" from "&lt;3" could be taken for
    // the start of a tag. The non-breaking space stays one, as its two UTF-8 bytes.
    EXPECT_EQ(plainTextOf("<b>Tom &amp; Jerry</b><br>&lt;3&nbsp;x"), "Tom & Jerry\n<3\xC2\xA0x");
}
