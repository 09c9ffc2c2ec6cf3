/*
 * Keeps players, settings, game statistics and badges in a keyed SQLite store and mirrors the
 * settings and players in memory. The constructor begins a chain of callbacks: the files are
 * checked and a key derived, the store is opened, its tables are made, then configuration, badges,
 * tutorial values and players are read before onReady is called. A store that cannot be used is
 * moved aside or replaced by one in memory, so that start-up can go on. Statements still waiting
 * for an answer are listed in vReqs. Player changes made with a callback reload vUsers before that
 * callback runs.
 */
#include "Tools/VYRA_Save.hpp"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>

#include "Tools/NewTag.hpp"
#include "Tools/Settings.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

namespace fs = std::filesystem;

namespace {

/// The schema: seven tables, each made only when missing, separated by semicolons.
const char* const kBDDStruct =
    R"(CREATE TABLE IF NOT EXISTS "Config" ("key" VARCHAR(20), "value" TEXT);)"
    R"(CREATE TABLE IF NOT EXISTS "UserSelection" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "userid" INTEGER, "lastgame" INTEGER);)"
    R"(CREATE TABLE IF NOT EXISTS "Users" ("u_id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "u_name" VARCHAR(20), "u_puppet" INTEGER, "u_hue" INTEGER, "u_level" INTEGER, "u_face0" TEXT, "u_face1" TEXT, "u_face2" TEXT);)"
    R"(CREATE TABLE IF NOT EXISTS "SoloStars" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "user" INTEGER, "game" INTEGER, "stars" INTEGER);)"
    R"(CREATE TABLE IF NOT EXISTS "Stats_Games" ("g_id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "g_date" DATE, "g_gameid" INTEGER, "g_variant" INTEGER, "g_version" TEXT, "g_gamemode" TEXT, "g_gamechoice" INT, "g_user_0" INTEGER, "g_user_1" INTEGER, "g_duration" INTEGER, "g_score_0" INTEGER, "g_score_1" INTEGER);)"
    R"(CREATE TABLE IF NOT EXISTS "NewTag" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "type" INTEGER, "num" INTEGER);)"
    R"(CREATE TABLE IF NOT EXISTS "Achieve" ("id" INTEGER NOT NULL PRIMARY KEY AUTOINCREMENT, "name" VARCHAR(20), "value" INTEGER, "done" INTEGER))";

/// Number of games named in the default list of known games.
constexpr size_t kDefaultKnownGames = 30;

std::string upper(std::string s)
{
    // The cast matters: std::toupper is undefined for a negative char, which a byte above 0x7F can
    // be.
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

/// "INSERT Users", "SELECT Config": what an error report may say about a statement.
std::string statementKind(const std::string& sql)
{
    // Values are bound to question marks and so are not in this text; the verb and the first table
    // name are all that is returned. For an UPDATE the table is the second word, for a CREATE it
    // follows EXISTS, otherwise it follows FROM or INTO.
    std::istringstream in(sql);
    std::vector<std::string> words;
    for (std::string w; in >> w && words.size() < 64;) words.push_back(w);
    if (words.empty()) return "EMPTY";
    const std::string verb = upper(words[0]);
    for (size_t i = 0; i + 1 < words.size(); ++i) {
        const std::string w = upper(words[i]);
        const bool before = (verb == "UPDATE" && i == 0) || w == "FROM" || w == "INTO" ||
                            (verb == "CREATE" && w == "EXISTS");
        if (before) {
            std::string table;
            for (char c : words[i + 1])
                if (std::isalnum(static_cast<unsigned char>(c)) || c == '_') table += c;
                else if (!table.empty()) break;
            return verb + " " + table;
        }
    }
    return verb;
}

// The stored form of an id list: {3, 1, 4} becomes "3,1,4" and an empty list an empty string.
// splitIds reads it back in the same order.
std::string joinIds(const std::vector<int>& ids)
{
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + std::to_string(ids[i]);
    return out;
}

// Empty parts are skipped, so "3,,5" gives {3, 5} and an empty string gives an empty list.
std::vector<int> splitIds(const std::string& text)
{
    std::vector<int> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ','))
        if (!part.empty()) out.push_back(static_cast<int>(std::strtol(part.c_str(), nullptr, 10)));
    return out;
}

// Text that does not begin with a number gives 0, so an empty setting reads as 0.
int toInt(const std::string& s) { return static_cast<int>(std::strtol(s.c_str(), nullptr, 10)); }

/// "?, ?, ?" for n values.
std::string marks(size_t n)
{
    std::string out;
    for (size_t i = 0; i < n; ++i) out += i ? ", ?" : "?";
    return out;
}

// Null means that the row has no such column. A column holding SQL NULL still gives a pointer, to
// be tested with isNull.
const SqlValue* field(const SqlRow& row, const char* name)
{
    auto it = row.find(name);
    return it == row.end() ? nullptr : &it->second;
}

// UTF-8 <-> UTF-16 units for the stored form of names.

std::vector<uint16_t> toUnits(const std::string& s)
{
    std::vector<uint16_t> units;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        uint32_t cp = b;
        size_t len = 1;
        // The lead byte gives the length and the first bits of the code point, and each following
        // byte adds six bits. For "é", bytes C3 A9: 0x03 shifted left by 6 is 0xC0, and 0x29 added
        // gives 0xE9.
        if (b >= 0xF0 && b < 0xF8) { cp = b & 0x07; len = 4; }
        else if (b >= 0xE0) { cp = b & 0x0F; len = 3; }
        else if (b >= 0xC0) { cp = b & 0x1F; len = 2; }
        bool valid = len == 1 ? b < 0x80 : i + len <= s.size();
        for (size_t k = 1; valid && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!valid) { cp = b; len = 1; } // a stray byte stands for itself
        // Code points above 0xFFFF take two units, a surrogate pair. U+1F600 less 0x10000 is
        // 0xF600: its top bits, 0x3D, give 0xD83D, and its low ten bits, 0x200, give 0xDE00.
        if (cp >= 0x10000) {
            cp -= 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<uint16_t>(cp));
        }
        i += len;
    }
    return units;
}

// Writes one code point in one to four bytes, the length chosen by its size. Surrogates are not
// tested here; unescapeName joins or replaces them before it calls this.
void appendUtf8(std::string& out, uint32_t cp)
{
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

// Both letter cases are read, although escapeName writes capitals only.
int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// The hex number of `digits` characters at `at`, or -1.
int hexAt(const std::string& s, size_t at, size_t digits)
{
    if (at + digits > s.size()) return -1;
    int v = 0;
    for (size_t k = 0; k < digits; ++k) {
        const int h = hexValue(s[at + k]);
        if (h < 0) return -1;
        v = v * 16 + h;
    }
    return v;
}

} // namespace

// Yields plain ASCII in the form of JavaScript's escape function. Letters, digits and a few signs
// stay, units below 256 become %XX and larger ones %uXXXX: a space gives "%20", "é" gives "%E9",
// "€" gives "%u20AC", and a character outside the basic plane gives two %u groups. The percent
// sign itself is escaped, which keeps the result reversible.
std::string escapeName(const std::string& utf8)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (uint16_t u : toUnits(utf8)) {
        const bool plain = (u < 0x80 && std::isalnum(u)) || (u < 0x80 && std::string_view("@*_+-./").find(static_cast<char>(u)) != std::string_view::npos);
        if (plain) out += static_cast<char>(u);
        else if (u < 256) {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += "%u";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 15];
        }
    }
    return out;
}

// Works in two passes: everything is first turned into UTF-16 units, then the units into UTF-8.
// The second pass is needed because a character stored as two %u groups can be put together only
// when both halves are known.
std::string unescapeName(const std::string& escaped)
{
    std::vector<uint16_t> units;
    for (size_t i = 0; i < escaped.size();) {
        int v = -1;
        if (escaped[i] == '%') {
            // The four-digit form is tried first. If neither form has its hex digits, the percent
            // sign falls through to plain text, so the sign in "100%" survives.
            if (i + 1 < escaped.size() && escaped[i + 1] == 'u' && (v = hexAt(escaped, i + 2, 4)) >= 0) {
                units.push_back(static_cast<uint16_t>(v));
                i += 6;
                continue;
            }
            if ((v = hexAt(escaped, i + 1, 2)) >= 0) {
                units.push_back(static_cast<uint16_t>(v));
                i += 3;
                continue;
            }
        }
        // Plain text: decode one UTF-8 sequence as it stands.
        size_t len = 1;
        const auto b = static_cast<unsigned char>(escaped[i]);
        if (b >= 0xC0) {
            len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            len = std::min(len, escaped.size() - i);
        }
        for (uint16_t u : toUnits(escaped.substr(i, len))) units.push_back(u);
        i += len;
    }
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t u = units[i];
        // The reverse of the split in toUnits: 0xD83D followed by 0xDE00 gives 0x10000 + (0x3D <<
        // 10) + 0x200 = 0x1F600. The extra step of i passes over the second half.
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            // Half a pair has no valid UTF-8 form, so the replacement character stands in for it.
            u = 0xFFFD;
        }
        appendUtf8(out, u);
    }
    return out;
}

// The service --------------------------------------------------------------------------------

VYRA_Save::VYRA_Save(Options options)
    : vOpt(std::move(options)),
      vConfig(vOpt.config ? vOpt.config : &vOwnConfig),
      vTutorialStep(vOpt.tutorialStep ? vOpt.tutorialStep : &vOwnTutorialStep),
      vTutorialIA(vOpt.tutorialIA ? vOpt.tutorialIA : &vOwnTutorialIA),
      vTutorialGames(vOpt.tutorialGames ? vOpt.tutorialGames : &vOwnTutorialGames)
{
    // The pointers set above refer to the host's variables where the options give them and to this
    // object's own otherwise. Host variables must therefore outlive the service, which reads and
    // writes through them.
    vPath = (fs::path(vOpt.storageDir) / settings::kDatabaseFile).string();
    initBDD();
}

VYRA_Save::~VYRA_Save() = default;

// Tells the host how far start-up has come: 3 to 9, in the order of the chain. Steps 8 and 9 are
// sent again after start-up, since initUsers also runs after a change to the players.
void VYRA_Save::step(int n)
{
    if (vOpt.setInitStep) vOpt.setInitStep(n);
}

void VYRA_Save::report(const std::string& text)
{
    if (vOpt.reportError) vOpt.reportError(text);
}

std::vector<int> VYRA_Save::playable() const { return vOpt.playableGames ? vOpt.playableGames() : std::vector<int>{}; }

// Packs the date as year, month and day digits, so that comparing numbers compares dates. Month 3
// and day 7 add 307 to the year times 10000.
int VYRA_Save::dateNumber(const Date& d) { return d.year * 10000 + d.month * 100 + d.day; }

// Opening ------------------------------------------------------------------------------------

const std::vector<std::string>& VYRA_Save::salvagedTables()
{
    // These names repeat the schema's tables. A table added there is read back from a damaged
    // store only if it is listed here too.
    static const std::vector<std::string> tables = {"Config", "UserSelection", "Users", "SoloStars",
                                                    "Stats_Games", "NewTag", "Achieve"};
    return tables;
}

void VYRA_Save::say(const std::string& text)
{
    if (vOpt.log) vOpt.log(text);
}

void VYRA_Save::initBDD()
{
    step(3);
    vDb = std::make_unique<Database>();
    if (!KeyDerivation::isStrong(vOpt.password)) {
        // A weak password opens nothing: start-up stays here and the loading screen's own
        // time-out is the way out.
        vDb->post(vScope.guard(std::function<void()>([this] {
            report("openError : the password setting is not strong enough");
            vFailed = true;
            if (vOpt.onFailed) vOpt.onFailed();
        })));
        return;
    }
    try {
        prepareFiles();
    } catch (const std::exception& e) {
        // Nothing of the file system's troubles leaves the storage layer.
        useMemory(std::string("the storage folder could not be looked at: ") + e.what());
    }
    // prepareFiles leaves its result in members: either vKey, perhaps with vReadOnlyOpen, or
    // vMemory. openStore chooses by these, so it has to come after both branches above.
    openStore();
}

bool VYRA_Save::setAside(bool withSalt, bool withStore)
{
    const fs::path dir(vOpt.storageDir);
    const std::string saltPath = (dir / settings::kDatabaseSaltFile).string();
    const std::string stem = fs::path(settings::kDatabaseFile).stem().string();
    const std::string ext = fs::path(settings::kDatabaseFile).extension().string();
    // The first entry is the store itself, the others are the files SQLite keeps beside it. They
    // are found by the store's name, so they must move with it: left behind, they would be taken
    // for the new store's, and the old one could lose its latest changes.
    const char* const sides[] = {"", "-journal", "-wal", "-shm"};
    if (!FileInfo::folderWritable(dir.string())) return false;
    std::error_code ec;
    // symlink_status looks at a link and not at its target, so a dangling link counts as present.
    // So does a path whose state cannot be read, and its name is then not used.
    auto present = [&ec](const std::string& p) { return fs::symlink_status(p, ec).type() != fs::file_type::not_found; };
    // One number for the whole group, free for every name the group could take.
    for (long n = 1; n < 1000000000L; ++n) {
        const std::string base = (dir / (stem + "-unreadable-" + std::to_string(n))).string();
        bool taken = present(base + ".salt");
        for (const char* side : sides) taken = taken || present(base + ext + side);
        if (taken) continue;
        std::vector<std::pair<std::string, std::string>> moved;
        bool ok = true;
        int failure = 0;
        // After a first failure the remaining calls do nothing, and a file that does not exist is
        // passed over. errno is stored at once, before a later call can change it.
        auto move = [&](const std::string& from, const std::string& to) {
            if (!ok || !present(from)) return;
            if (Database::renameNoReplace(from, to)) {
                moved.emplace_back(from, to);
            } else {
                failure = errno;
                ok = false;
            }
        };
        if (withStore)
            for (const char* side : sides) move(vPath + side, base + ext + side);
        if (withSalt) move(saltPath, base + ".salt");
        if (ok) {
            // The store is moved first and the salt last, so the front entry is the store whenever
            // it was there. prepareFiles and openError rely on this when they build the salvage
            // path from keptAs.
            if (!moved.empty()) vNotice.keptAs = fs::path(moved.front().second).filename().string();
            for (const auto& [from, to] : moved)
                say(fs::path(from).filename().string() + " was kept as " + fs::path(to).filename().string());
            return true;
        }
        // Put back what this try moved; a name taken meanwhile is tried with the next number.
        const bool exists = failure == EEXIST || failure == ENOTEMPTY;
        // Undone in reverse order, so the store itself comes back last. If the failure was not a
        // name already taken, another number would not help and the caller is told at once.
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) Database::renameNoReplace(it->second, it->first);
        if (!exists) return false;
    }
    return false;
}

// Sets flags only; openStore, called afterwards, acts on them. The reason is the first half of the
// message, so it is worded without a full stop.
void VYRA_Save::useMemory(const std::string& why)
{
    vMemory = true;
    vNotice.inMemory = true;
    say(why + "; playing on a store in memory, nothing will be kept");
}

// Decides from the state of the folder, the salt and the store which of them can be used, and
// moves the rest aside. The order matters: the folder must exist before anything in it is
// examined, damaged files must be gone before the read-only tests, and the key comes last, because
// deriving it needs the final state of the salt.
void VYRA_Save::prepareFiles()
{
    const std::string dir = vOpt.storageDir;
    const std::string saltPath = (fs::path(dir) / settings::kDatabaseSaltFile).string();
    const std::string name = fs::path(vPath).filename().string();
    if (!Database::prepareFolder(dir) || FileInfo::of(dir).kind != FileInfo::Folder) {
        useMemory("the storage folder " + dir + " could not be made");
        return;
    }
    const bool folderWritable = FileInfo::folderWritable(dir);
    FileInfo store = FileInfo::of(vPath);
    const FileInfo salt = FileInfo::of(saltPath);
    // An empty file holds nothing: it is a missing store.
    const bool storeHolds = store.kind != FileInfo::Missing && !(store.kind == FileInfo::File && store.size == 0);
    const bool saltWhole = KeyDerivation::saltIsWhole(saltPath);
    // Things standing at the store's path that cannot be opened as a file: a folder, something
    // special, a path out of reach or a file without read permission.
    const bool storeOdd = store.kind == FileInfo::Folder || store.kind == FileInfo::Other ||
                          store.kind == FileInfo::Unreachable || (store.kind == FileInfo::File && !store.readable);

    // The first case that fits decides. The salt is looked at first because the key depends on it:
    // without the right salt even an undamaged store cannot be opened, so the store leaves
    // together with it. With an empty store file and a damaged salt, storeHolds is false and only
    // the salt is moved.
    bool withSalt = false, withStore = false;
    std::string why;
    if (salt.kind != FileInfo::Missing && !saltWhole) {
        withSalt = true;
        withStore = storeHolds;
        why = "the key's salt " + std::string(settings::kDatabaseSaltFile) + " is not whole";
    } else if (salt.kind == FileInfo::Missing && storeHolds) {
        // The key was derived with a salt that is gone, and a new salt would give another key. The
        // store is kept aside, as it cannot be opened.
        withStore = true;
        why = name + " has no salt beside it";
    } else if (storeOdd) {
        withStore = true;
        why = name + " is not a file that can be read";
    }
    if (withSalt || withStore) {
        say(why);
        vNotice.damaged = true;
        // A salt with bytes added may still begin with the salt: its first bytes are tried as
        // the old store's key once the new store is open.
        std::optional<std::vector<uint8_t>> oldKey;
        // Must run before setAside, which renames the very salt file that is read here. A salt of
        // kSaltBytes or fewer is not tried, since it has no added bytes to cut off.
        if (withSalt && withStore && salt.kind == FileInfo::File && salt.readable && salt.size > KeyDerivation::kSaltBytes) {
            std::ifstream in(saltPath, std::ios::binary);
            std::vector<uint8_t> first(KeyDerivation::kSaltBytes);
            if (in.read(reinterpret_cast<char*>(first.data()), static_cast<std::streamsize>(first.size())))
                oldKey = KeyDerivation::pbkdf2(vOpt.password, first, KeyDerivation::kIterations, KeyDerivation::kKeyBytes);
        }
        // Nothing is overwritten when the files cannot be moved: they stay where they are and this
        // session plays in memory.
        if (!folderWritable || !setAside(withSalt, withStore)) {
            useMemory("what is in " + dir + " could not be moved aside");
            return;
        }
        // openHandler takes up these two members once the new store has its tables. Only a regular
        // file is worth reading back, not a folder or another odd entry.
        if (oldKey && store.kind == FileInfo::File && !vNotice.keptAs.empty()) {
            vSalvageFrom = (fs::path(dir) / vNotice.keptAs).string();
            vSalvageKey = std::move(*oldKey);
        }
        // The record taken at the start no longer holds after the move, and the tests below depend
        // on it.
        store = FileInfo::of(vPath);
    }

    // A folder that cannot be written still serves if it has a store with content and a whole
    // salt, which are then opened for reading. Otherwise a new store or salt would have to be
    // created there, so memory is used.
    if (!folderWritable) {
        if (store.kind == FileInfo::File && store.size > 0 && KeyDerivation::saltIsWhole(saltPath)) {
            vReadOnlyOpen = true;
        } else {
            useMemory("the storage folder " + dir + " cannot be written");
            return;
        }
    } else if (store.kind == FileInfo::File && !store.writable) {
        vReadOnlyOpen = true;
    }

    const KeyDerivation kdf(saltPath);
    // By now the salt is either whole or absent, because a damaged one was moved aside or the
    // method has returned.
    auto key = kdf.derive(vOpt.password);
    if (!key) {
        useMemory("the key could not be made in " + dir);
        return;
    }
    vKey = std::move(*key);
}

// Can run several times in one start-up: openError calls it again after a wait, a move aside or a
// change to memory. Each run counts as an attempt and makes a new Database object.
void VYRA_Save::openStore()
{
    ++vOpenAttempts;
    vDb = std::make_unique<Database>();
    // A store in memory begins empty and needs its tables written, so it is not opened read-only
    // even if vReadOnlyOpen was set for the file.
    DatabaseOptions options{.pageSize = 1024, .autoVacuum = false, .readOnly = vReadOnlyOpen && !vMemory};
    vDb->open(vMemory ? std::string(":memory:") : vPath, vMemory ? std::vector<uint8_t>{} : vKey, options,
              vScope.guard(std::function<void()>([this] { openHandler(); })),
              vScope.guard(std::function<void(const SqlError&)>([this](const SqlError& e) { openError(e); })));
}

// The order of the three requests is needed: tables, then salvage, then configuration. Rows are
// read back into tables that must exist, and the configuration and players should include what was
// read back. None of them waits for the one before, so this relies on the Database running
// requests in the order given.
void VYRA_Save::openHandler()
{
    step(4);
    // isReadOnly covers a store that was to be opened for writing but turned out not to be
    // writable. The notice flag keeps the message from being said twice.
    if (!vMemory && (vReadOnlyOpen || vDb->isReadOnly()) && !vNotice.readOnly) {
        vNotice.readOnly = true;
        say(fs::path(vPath).filename().string() + " can be read but not written: nothing played now will be kept");
    }
    checkBDDStruct();
    if (!vSalvageFrom.empty()) {
        // The members are emptied before the request, so a later opening does not salvage the same
        // file again. An own salvage key exists only for a salt that had grown; otherwise the old
        // file is opened with vKey, which stays set even when play has moved to memory.
        const std::string from = vSalvageFrom;
        vSalvageFrom.clear();
        const std::vector<uint8_t> key = vSalvageKey.empty() ? vKey : vSalvageKey;
        vSalvageKey.clear();
        vDb->salvage(from, key, DatabaseOptions{.pageSize = 1024}, salvagedTables(),
                     vScope.guard(std::function<void(SalvageReport)>([this, from](SalvageReport r) {
                         // Builds a list such as "Users 3, SoloStars 5 (1 in part)" for the log.
                         std::string kept;
                         for (const auto& t : r.tables)
                             kept += (kept.empty() ? "" : ", ") + t.table + " " + std::to_string(t.kept) +
                                     (t.partial ? " (" + std::to_string(t.partial) + " in part)" : "");
                         say(r.opened ? "rows read back from " + fs::path(from).filename().string() + ": " + kept
                                      : "nothing could be read back from " + fs::path(from).filename().string() +
                                            ": " + r.message);
                     })));
    }
    initConfig();
}

// Chooses the next try after a failed opening. A busy file is waited for, a damaged one is moved
// aside and read back, and other errors are tried again at once until maxOpenAttempts is reached,
// after which memory is used. A failure in memory ends start-up through onFailed.
void VYRA_Save::openError(const SqlError& err)
{
    if (err.busy) {
        // Another program holds the file: wait a little longer each time, and go on as soon as
        // it lets go.
        if (vBusyRetries++ == 0) say(fs::path(vPath).filename().string() + " is in use by another program; waiting for it");
        // Doubles the wait up to a limit: with a first wait of 1 and a longest of 5, the waits are
        // 1, 2, 4, 5, 5.
        vBusyWait = vBusyWait <= 0 ? vOpt.busyRetryFirst : std::min(vBusyWait * 2, vOpt.busyRetryLongest);
        // vDb stays empty until the timer calls openStore; a statement sent meanwhile gets its
        // error directly from request.
        vDb.reset();
        Runtime::get().tweens().delayedCall(vScope, vBusyWait, [this] { openStore(); });
        return;
    }
    report("openError :" + err.message);
    if (vOpt.reportEvent) vOpt.reportEvent("ErrorBDD", "Open Error", err.message);
    vDb.reset();
    if (vMemory) {
        // Even memory failed: nothing more can be tried.
        vFailed = true;
        say("no store could be opened, not even in memory: " + err.message);
        if (vOpt.onFailed) vOpt.onFailed();
        return;
    }
    if (err.fileUnreadable && vOpenAttempts < vOpt.maxOpenAttempts) {
        // Opened with its key but not whole: what can be read is copied into a new store once
        // it is open, and the file is kept aside.
        vNotice.damaged = true;
        say(fs::path(vPath).filename().string() + " could not be read whole (" + err.message + ")");
        const std::string name = fs::path(vPath).filename().string();
        // The salt is left in place, so vKey stays valid and also opens the new store made at the
        // same path. openHandler uses that same key to read the file now kept aside.
        if (!vReadOnlyOpen && FileInfo::folderWritable(vOpt.storageDir) && setAside(false, true)) {
            vSalvageFrom = (fs::path(vOpt.storageDir) / vNotice.keptAs).string();
        } else {
            // It cannot be moved: read from where it is into a store in memory.
            vSalvageFrom = vPath;
            useMemory(name + " could not be moved aside");
        }
        openStore();
        return;
    }
    if (vOpenAttempts >= vOpt.maxOpenAttempts) {
        useMemory(fs::path(vPath).filename().string() + " could not be opened (" + err.message + ")");
        openStore();
        return;
    }
    openStore();
}

// Sends the schema one statement at a time, cut at each semicolon, so no statement in it may
// contain one. The last has no semicolon after it, which ends the loop. Tables that already exist
// are left as they are: a column added to the schema text does not reach an existing store.
void VYRA_Save::checkBDDStruct()
{
    std::string_view all(kBDDStruct);
    while (!all.empty()) {
        const size_t end = all.find(';');
        doSQL(std::string(all.substr(0, end)));
        if (end == std::string_view::npos) break;
        all.remove_prefix(end + 1);
    }
}

// Statements ---------------------------------------------------------------------------------

void VYRA_Save::doSQL(std::string sql, std::vector<SqlValue> params, RowsCallback callback)
{
    // With no callback onResult stays empty and request skips it. Wrapping the empty callback
    // would make a function that throws when called.
    std::function<void(const SqlResult&)> onResult;
    if (callback) onResult = [callback = std::move(callback)](const SqlResult& r) { callback(r.rows); };
    request(std::move(sql), std::move(params), std::move(onResult));
}

void VYRA_Save::request(std::string sql, std::vector<SqlValue> params, std::function<void(const SqlResult&)> onResult,
                        std::function<void(const SqlError&)> onError)
{
    // The number ties an answer to its entry in vReqs. Entries are looked up again by number when
    // the answer comes, because others are added and removed in between and no iterator stays
    // valid.
    const int num = vReqNum++;
    // The entry exists before the statement can run, so its answer always finds it.
    vReqs.push_back({num, statementKind(sql), std::move(onResult), std::move(onError)});
    // Here the error handler runs before request returns, unlike an answer from the Database, so
    // callers must have their state ready before they call.
    if (!vDb) {
        sqlError(num, {21, "the database is not open"});
        return;
    }
    vDb->execute(
        std::move(sql), std::move(params),
        vScope.guard(std::function<void(SqlResult)>([this, num](SqlResult result) {
            auto it = std::find_if(vReqs.begin(), vReqs.end(), [num](const LogEntry& e) { return e.num == num; });
            if (it == vReqs.end()) return;
            // The callback is taken out and the entry erased before the call, since callbacks
            // often send new statements. Those grow vReqs and would leave the iterator dangling.
            auto callback = std::move(it->callback);
            vReqs.erase(it);
            if (callback) callback(result);
        })),
        vScope.guard(std::function<void(const SqlError&)>([this, num](const SqlError& e) { sqlError(num, e); })));
}

// The common end of failed statements: the entry is removed, the error reported and the
// statement's own handler called, if it has one. The result callback is dropped, so a caller of
// doSQL hears nothing after a failure; code that must react to one uses request with onError.
void VYRA_Save::sqlError(int num, const SqlError& err)
{
    auto it = std::find_if(vReqs.begin(), vReqs.end(), [num](const LogEntry& e) { return e.num == num; });
    const std::string kind = it != vReqs.end() ? it->kind : "?";
    auto onError = it != vReqs.end() ? std::move(it->onError) : nullptr;
    if (it != vReqs.end()) vReqs.erase(it);
    while (vCustomId == 0) vCustomId = static_cast<int>(Runtime::get().random().next() * 1000001.0);
    // The id is drawn at random with the first error and kept, so reports from one run can be
    // matched. Zero means that none is drawn yet, which is why the loop rejects it. The statement
    // appears only as its kind.
    report("SQL ERROR (id " + std::to_string(vCustomId) + ") (ver " + vOpt.runtimeVersion + "):" +
           std::to_string(num) + ":[" + kind + "] error=" + err.message);
    if (onError) onError(err);
}

// Closes the store, then deletes its files, then tells the host. The deletion waits for the close
// to be answered because the files are in use until then. Further calls while a reset runs do
// nothing.
void VYRA_Save::resetFull()
{
    if (vResetting) return;
    vResetting = true;
    auto deleteFile = [this] {
        if (!Database::removeFiles(vPath)) report("resetFull : the database file could not be deleted");
        if (vOpt.onReset) vOpt.onReset(); // may destroy this service: nothing may follow
    };
    if (!vDb) {
        deleteFile();
        return;
    }
    vDb->close(vScope.guard(std::function<void()>(deleteFile)));
}

// Configuration ------------------------------------------------------------------------------

std::vector<std::pair<std::string, Value>> VYRA_Save::configDefaults() const
{
    const auto games = playable();
    // Only the first 30 playable games count as known at first, while total_games holds the full
    // number: with 42 games, 42 is stored there and tutorial_games lists 30 ids. With fewer than
    // 30, all of them are listed.
    const std::vector<int> known(games.begin(), games.begin() + std::min(games.size(), kDefaultKnownGames));
    return {
        {"music_volume", 100.0},
        {"sound_volume", 100.0},
        {"games_category_1", 1.0},
        {"games_category_2", 0.0},
        {"games_category_3", 0.0},
        {"total_games", static_cast<double>(games.size())},
        {"tutorial_step", 0.0},
        {"tutorial_ia", 3.0},
        {"tutorial_games", joinIds(known)},
        {"flip_camera", std::string()},
        {"lang", std::string()},
        {"firstpick_page_0", 0.0},
        {"firstpick_page_1", 0.0},
    };
}

void VYRA_Save::initConfig()
{
    step(5);
    // The table does not force keys to be unique. Reading in rowid order makes the last inserted
    // row win when a key appears twice.
    doSQL(R"(SELECT "key", "value" FROM "Config" ORDER BY rowid)", {},
          [this](const SqlRows& rows) { onConfigResult(rows); });
}

// Starts from the defaults and lays the stored rows over them, so a key missing from an older
// store still has a value. The finished map replaces the shared one before the volume and music
// hooks run, which lets them see the stored settings.
void VYRA_Save::onConfigResult(const SqlRows& rows)
{
    step(6);
    ConfigMap config;
    std::map<std::string, bool> present;
    const auto defaults = configDefaults();
    for (const auto& [key, value] : defaults) {
        config[key] = value;
        present[key] = false;
    }
    for (const auto& row : rows) {
        const auto* key = field(row, "key");
        const auto* value = field(row, "value");
        // A row without a key cannot be addressed and is skipped; a row without a value counts as
        // an empty setting.
        if (!key || key->isNull()) continue;
        config[key->toText()] = value ? value->toText() : std::string();
        present[key->toText()] = true;
    }
    *vConfig = std::move(config);
    // Missing defaults are stored now because setConfigValue only updates. Without a row its
    // UPDATE would change nothing and the setting would be lost at the next start.
    for (const auto& [key, value] : defaults)
        if (!present[key]) doSQL(R"(INSERT INTO "Config" ("key", "value") VALUES (?, ?))", {key, asText(value)});
    if (vOpt.applyVolumes) vOpt.applyVolumes();
    if (vOpt.startMenuMusic) vOpt.startMenuMusic();

    if (vOpt.makeNewTag) vNewTag = vOpt.makeNewTag(*this);
    // weak_from_this is empty until a shared_ptr owns the service, so this must not be reached
    // while the constructor is still running.
    if (!vNewTag) vNewTag = std::make_shared<NewTag>(weak_from_this(), vOpt.playableGames);
    vNewTag->init(vScope.guard(std::function<void()>([this] { initTutorial(); })));
}

// Copies the tutorial's settings from text into the variables the game works with; saveTutorial is
// the way back. Then the players are loaded, the last link of the start-up chain.
void VYRA_Save::initTutorial()
{
    step(7);
    *vTutorialStep = toInt(configValue("tutorial_step"));
    *vTutorialIA = toInt(configValue("tutorial_ia"));
    *vTutorialGames = splitIds(configValue("tutorial_games"));
    initUsers(vScope.guard(std::function<void()>([this] {
        // Counted here because only now does vUsers include the rows read back from a damaged
        // store.
        vNotice.playersKept = getNbUsers();
        if (vNotice.damaged)
            say("the saved data could not be read whole: " + std::to_string(vNotice.playersKept) + " player(s) kept" +
                (vNotice.keptAs.empty() ? std::string() : ", the old file kept as " + vNotice.keptAs));
        vReady = true;
        if (vOpt.onReady) vOpt.onReady();
    })));
}

// An unknown key gives an empty string, the same as a setting stored empty. Numbers from the
// defaults come out as text, like stored values.
std::string VYRA_Save::configValue(const std::string& key) const
{
    auto it = vConfig->find(key);
    return it == vConfig->end() ? std::string() : asText(it->second);
}

// The map changes at once and the store follows, so readers see the new value even if the write
// fails. A key that has no row in the table lasts only for this run.
void VYRA_Save::setConfigValue(const std::string& key, const std::string& value)
{
    (*vConfig)[key] = value;
    doSQL(R"(UPDATE "Config" SET "value" = ? WHERE "key" = ?)", {value, key});
}

// The map is set before the hooks run, so that they work with the new volume. setConfigValue then
// sets the same value again and stores it.
void VYRA_Save::setMusicVolume(int volume)
{
    (*vConfig)["music_volume"] = std::to_string(volume);
    if (vOpt.applyVolumes) vOpt.applyVolumes();
    if (vOpt.startMenuMusic) vOpt.startMenuMusic();
    setConfigValue("music_volume", std::to_string(volume));
}

void VYRA_Save::setSoundVolume(int volume)
{
    (*vConfig)["sound_volume"] = std::to_string(volume);
    if (vOpt.applyVolumes) vOpt.applyVolumes();
    setConfigValue("sound_volume", std::to_string(volume));
}

// Reads through the pointers, so it stores the host's current values when the host supplied the
// variables.
void VYRA_Save::saveTutorial()
{
    setConfigValue("tutorial_step", std::to_string(*vTutorialStep));
    setConfigValue("tutorial_ia", std::to_string(*vTutorialIA));
    setConfigValue("tutorial_games", joinIds(*vTutorialGames));
}

// Players ------------------------------------------------------------------------------------

void VYRA_Save::initUsers(std::function<void()> callback)
{
    // Reads the whole table again instead of patching the list. Every player becomes a new object,
    // so a UserPtr taken earlier keeps its old data and should be matched by vId, not by address.
    step(8);
    doSQL(R"(SELECT "u_id", "u_name", "u_level", "u_puppet", "u_hue", "u_face0", "u_face1", "u_face2" FROM "Users" ORDER BY "u_id" ASC)",
          {}, [this, callback = std::move(callback)](const SqlRows& rows) {
              step(9);
              std::vector<UserPtr> users;
              for (const auto& row : rows) {
                  auto text = [&row](const char* name) {
                      const auto* v = field(row, name);
                      return v ? v->toText() : std::string();
                  };
                  auto number = [&row](const char* name) {
                      const auto* v = field(row, name);
                      return v ? static_cast<int>(v->toInt()) : 0;
                  };
                  auto user = std::make_shared<VYRA_User>(number("u_id"), unescapeName(text("u_name")));
                  user->vLevel = number("u_level");
                  user->setPuppetData(number("u_puppet"), number("u_hue"), text("u_face0"), text("u_face1"), text("u_face2"));
                  users.push_back(std::move(user));
              }
              // Replaced in one step when all rows are read, so the old list stays complete until
              // then.
              vUsers = std::move(users);
              if (callback) callback();
          });
}

// Returns one page of players. Excluded ones do not count towards skip: with players 1 to 6,
// player 2 excluded, skip 1 and max 2, the result is 3 and 4. A max of 0 or less means no limit.
std::vector<UserPtr> VYRA_Save::getGetUserList(int skip, int max, const std::vector<UserPtr>& exclude) const
{
    std::vector<UserPtr> out;
    int count = 0;
    for (const auto& user : vUsers) {
        // Compared by id as well as by address, since a reload gives the same player a new object.
        // Null entries are ignored.
        const bool excluded = std::any_of(exclude.begin(), exclude.end(), [&user](const UserPtr& e) {
            return e && (e == user || e->vId == user->vId);
        });
        if (excluded) continue;
        if (++count > skip) out.push_back(user);
        if (max > 0 && static_cast<int>(out.size()) >= max) break;
    }
    return out;
}

// Null for an unknown id. The computer players have negative ids and are kept in vUserIA, so they
// are not found here.
UserPtr VYRA_Save::getUser(int id) const
{
    for (const auto& user : vUsers)
        if (user->vId == id) return user;
    return nullptr;
}

// The list is sorted by rising id and the table gives each new player a higher id, so the last one
// is the newest. It is up to date only once the reload after an insert has finished.
UserPtr VYRA_Save::getLastUserInserted() const { return vUsers.empty() ? nullptr : vUsers.back(); }

// The callback waits for the reload, so getLastUserInserted returns the new player inside it. It
// is not called when the insert fails.
void VYRA_Save::insertUser(std::function<void()> callback, const std::string& name, int level, int puppet, int hue,
                           const std::string& face0, const std::string& face1, const std::string& face2)
{
    doSQL(R"(INSERT INTO "Users" ("u_name", "u_level", "u_puppet", "u_hue", "u_face0", "u_face1", "u_face2") VALUES (?, ?, ?, ?, ?, ?, ?))",
          {escapeName(name), level, puppet, hue, face0, face1, face2},
          [this, callback = std::move(callback)](const SqlRows&) { initUsers(callback); });
}

// Unlike the form above, this one reports a failure and hands over the new player's id, which is
// taken from the insert's own result. Faces missing from the list are stored as empty strings.
void VYRA_Save::insertUser(const std::string& name, int level, int puppet, int hue,
                           const std::vector<std::string>& faces, std::function<void(int id)> onStored,
                           std::function<void()> onFailed)
{
    auto face = [&faces](size_t i) { return i < faces.size() ? faces[i] : std::string(); };
    request(R"(INSERT INTO "Users" ("u_name", "u_level", "u_puppet", "u_hue", "u_face0", "u_face1", "u_face2") VALUES (?, ?, ?, ?, ?, ?, ?))",
            {escapeName(name), level, puppet, hue, face(0), face(1), face(2)},
            [this, onStored = std::move(onStored)](const SqlResult& result) {
                const int id = static_cast<int>(result.insertId);
                initUsers([onStored, id] {
                    if (onStored) onStored(id);
                });
            },
            [onFailed = std::move(onFailed)](const SqlError&) {
                if (onFailed) onFailed();
            });
}

void VYRA_Save::insertUsers(const std::vector<NewUser>& users, std::function<void()> onStored,
                            std::function<void()> onFailed)
{
    std::vector<std::pair<std::string, std::vector<SqlValue>>> statements;
    for (const auto& u : users) {
        auto face = [&u](size_t i) { return i < u.faces.size() ? u.faces[i] : std::string(); };
        statements.push_back({R"(INSERT INTO "Users" ("u_name", "u_level", "u_puppet", "u_hue", "u_face0", "u_face1", "u_face2") VALUES (?, ?, ?, ?, ?, ?, ?))",
                              {escapeName(u.name), u.level, u.puppet, u.hue, face(0), face(1), face(2)}});
    }
    // The entry is added by hand because request takes a single statement, while this group has
    // one common answer. Its result callback is null, as the handler below does that work itself.
    const int num = vReqNum++;
    vReqs.push_back({num, "INSERT Users", nullptr, [onFailed](const SqlError&) {
                         if (onFailed) onFailed();
                     }});
    if (!vDb) {
        sqlError(num, {21, "the database is not open"});
        return;
    }
    vDb->executeAll(
        std::move(statements),
        vScope.guard(std::function<void(std::vector<SqlResult>)>([this, num, onStored](std::vector<SqlResult>) {
            auto it = std::find_if(vReqs.begin(), vReqs.end(), [num](const LogEntry& e) { return e.num == num; });
            if (it != vReqs.end()) vReqs.erase(it);
            // One reload serves all the new players, and onStored runs once after it.
            initUsers([onStored] {
                if (onStored) onStored();
            });
        })),
        vScope.guard(std::function<void(const SqlError&)>([this, num](const SqlError& e) { sqlError(num, e); })));
}

void VYRA_Save::updateUserPuppet(std::function<void()> callback, int id, int puppet, int hue, const std::string& face0,
                                 const std::string& face1, const std::string& face2)
{
    doSQL(R"(UPDATE "Users" SET "u_puppet" = ?, "u_hue" = ?, "u_face0" = ?, "u_face1" = ?, "u_face2" = ? WHERE "u_id" = ?)",
          {puppet, hue, face0, face1, face2, id},
          [this, callback = std::move(callback)](const SqlRows&) { initUsers(callback); });
}

void VYRA_Save::updateUserLevel(std::function<void()> callback, int id, int level)
{
    doSQL(R"(UPDATE "Users" SET "u_level" = ? WHERE "u_id" = ?)", {level, id},
          [this, callback = std::move(callback)](const SqlRows&) { initUsers(callback); });
}

// Changes the store only. The player object in vUsers keeps its level until the next reload unless
// the caller sets it.
void VYRA_Save::updateUserLevelNoCallback(int id, int level)
{
    doSQL(R"(UPDATE "Users" SET "u_level" = ? WHERE "u_id" = ?)", {level, id});
}

// The reload hangs on the second statement, so it comes after both. Statistics and stars of the
// player stay in their tables, but since AUTOINCREMENT does not reuse ids, no later player
// inherits them.
void VYRA_Save::deleteUser(int id, std::function<void()> callback)
{
    doSQL(R"(DELETE FROM "Users" WHERE "u_id" = ?)", {id});
    doSQL(R"(DELETE FROM "UserSelection" WHERE "userid" = ?)", {id},
          [this, callback = std::move(callback)](const SqlRows&) { initUsers(callback); });
}

// Makes these players the latest selection: their old rows and those with userid 0 are removed,
// the remaining rows lose their lastgame mark, and new rows are added with it. As each player's
// earlier row goes first, a player does not pile up rows.
void VYRA_Save::saveSelection(const std::vector<UserPtr>& players)
{
    std::vector<SqlValue> ids;
    for (const auto& p : players)
        if (p) ids.emplace_back(p->getId());
    std::string remove = R"(DELETE FROM "UserSelection" WHERE "userid" = 0)";
    // With no players the IN part is left out; the last game's marks are still cleared.
    if (!ids.empty()) remove += R"( OR "userid" IN ()" + marks(ids.size()) + ")";
    doSQL(remove, ids);
    doSQL(R"(UPDATE "UserSelection" SET "lastgame" = 0)");
    // Inserted backwards because getSelection reads the highest id first. For players 4 and 7, in
    // that order, 7 is inserted and then 4, and getSelection returns 4, 7.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        doSQL(R"(INSERT INTO "UserSelection" ("userid", "lastgame") VALUES (?, 1))", {*it});
}

// A lastgame of 1 selects the players of the last game and 0 those of earlier ones, the most
// recent first.
void VYRA_Save::getSelection(RowsCallback callback, int limit, int lastgame)
{
    doSQL(R"(SELECT "userid" FROM "UserSelection" WHERE "lastgame" = ? ORDER BY "id" DESC LIMIT ?)", {lastgame, limit},
          std::move(callback));
}

// Lists everyone, the last game's players first, by means of two queries in a row. With 7 and 4
// stored from the last game and players 1 to 4 and 7 known, the result is 7, 4, 1, 2, 3.
void VYRA_Save::getSplashUsers(std::function<void(std::vector<UserPtr>)> callback)
{
    doSQL(R"(SELECT "userid" FROM "UserSelection" WHERE "userid" > 0 AND "lastgame" = 1 ORDER BY "id" ASC)", {},
          [this, callback = std::move(callback)](const SqlRows& rows) {
              // Shared, because the second query's callback adds to the list after this one has
              // returned.
              auto ids = std::make_shared<std::vector<int>>();
              std::vector<SqlValue> params;
              for (const auto& row : rows)
                  if (const auto* v = field(row, "userid")) {
                      ids->push_back(static_cast<int>(v->toInt()));
                      params.push_back(v->toInt());
                  }
              std::string sql = R"(SELECT "u_id" FROM "Users")";
              if (!params.empty()) sql += R"( WHERE "u_id" NOT IN ()" + marks(params.size()) + ")";
              sql += R"( ORDER BY "u_id" ASC)";
              doSQL(sql, params, [this, ids, callback](const SqlRows& others) {
                  for (const auto& row : others)
                      if (const auto* v = field(row, "u_id")) ids->push_back(static_cast<int>(v->toInt()));
                  std::vector<UserPtr> users;
                  // An id without a loaded player is left out, so the result holds no null.
                  for (int id : *ids)
                      if (auto user = getUser(id)) users.push_back(user);
                  if (callback) callback(std::move(users));
              });
          });
}

// The three computer players are made at the first call and then reused, so the same level gives
// the same object each time. Their ids are -1 to -3, which keeps them apart from stored players.
// Any other level gives null.
UserPtr VYRA_Save::getUserIA(int level)
{
    if (vUserIA.empty()) {
        for (int l = 1; l <= 3; ++l) {
            const std::string key = "txtNameIA" + std::to_string(l);
            auto user = std::make_shared<VYRA_User>(-l, vOpt.getText ? vOpt.getText(key) : "[" + key + "]");
            user->setIA(l);
            vUserIA.push_back(std::move(user));
        }
    }
    if (level < 1 || level > 3) return nullptr;
    // The name follows the language in use, also after a change of language.
    auto& user = vUserIA[static_cast<size_t>(level - 1)];
    const std::string key = "txtNameIA" + std::to_string(level);
    if (vOpt.getText) {
        // While a new language file loads it has no texts yet: the name stays as it was.
        const std::string name = vOpt.getText(key);
        if (!name.empty()) user->vUsername = name;
    }
    return user;
}

// Returns a new container on each call, left empty for a level outside 1 to 3 or when the library
// has no such clip, so callers need no null test.
std::shared_ptr<Container> VYRA_Save::getAvatarIA(int level) const
{
    auto holder = std::make_shared<Container>();
    if (level >= 1 && level <= 3) {
        if (auto clip = Runtime::get().library().create("puppet_ia_" + std::to_string(level))) {
            clip->gotoAndStop("icon");
            holder->addChild(clip);
        }
    }
    return holder;
}

// Statistics ---------------------------------------------------------------------------------

void VYRA_Save::addStatsGameStart(const std::string& modeTitle, int gameChoice, const StatsGame& game, int user0,
                                  int user1)
{
    const Date today = vOpt.today ? vOpt.today() : Runtime::get().clock().today();
    // The record is shared between vCurrentStats and the two handlers below. If another game
    // starts before the insert is answered, the late answer still fills the record of its own game
    // and not that of the new one.
    auto row = std::make_shared<StatsRow>();
    vCurrentStats = row;
    // The row begins with a duration of 0, which keeps a game that was never finished out of the
    // counts.
    request(R"(INSERT INTO "Stats_Games" ("g_gamemode", "g_gamechoice", "g_gameid", "g_variant", "g_version", "g_user_0", "g_user_1", "g_date", "g_duration", "g_score_0", "g_score_1") VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0))",
            {modeTitle, gameChoice, game.id, game.variant, game.version, user0, user1, dateNumber(today)},
            [this, row](const SqlResult& result) {
                row->id = result.insertId;
                // The game ended before its row had an id; its scores have been waiting in the
                // record and are written now.
                if (row->stopPending) completeStatsRow(*row);
            },
            [row](const SqlError&) { row->failed = true; });
}

void VYRA_Save::addStatsGameStop(int score0, int score1, int64_t millis)
{
    // Only the row of the game now ending is completed: a start whose insert failed has none,
    // and one whose insert has not answered yet is completed when it does.
    auto row = vCurrentStats;
    if (!row || row->failed) return;
    row->score0 = score0;
    row->score1 = score1;
    row->millis = millis;
    // A positive id means that the insert has been answered and the row can be addressed.
    // Otherwise the insert's handler finishes the work.
    if (row->id > 0) completeStatsRow(*row);
    else row->stopPending = true;
}

void VYRA_Save::completeStatsRow(const StatsRow& row)
{
    doSQL(R"(UPDATE "Stats_Games" SET "g_score_0" = ?, "g_score_1" = ?, "g_duration" = ? WHERE "g_id" = ?)",
          {row.score0, row.score1, row.millis, row.id});
}

int64_t VYRA_Save::lastGameStatId() const { return vCurrentStats ? vCurrentStats->id : 0; }

// Reads the result columns by the names "game" and "nb", so every query passed in must use these
// aliases. With keepZero false, entries whose count is 0 are dropped.
void VYRA_Save::statsQuery(std::string sql, std::vector<SqlValue> params, StatsCallback callback, bool keepZero)
{
    doSQL(std::move(sql), std::move(params), [callback = std::move(callback), keepZero](const SqlRows& rows) {
        std::vector<StatsEntry> entries;
        for (const auto& row : rows) {
            StatsEntry e;
            if (const auto* g = field(row, "game")) e.game = static_cast<int>(g->toInt());
            if (const auto* n = field(row, "nb")) e.nb = n->toInt();
            if (keepZero || e.nb > 0) entries.push_back(e);
        }
        if (callback) callback(std::move(entries));
    });
}

namespace {
// Ends inside its WHERE clause, so that callers can append further conditions beginning with AND;
// kByCount must come last.
const char* const kCountByGame =
    R"(SELECT "g_gameid" AS "game", COUNT(*) AS "nb" FROM "Stats_Games" WHERE "g_duration" > 0)";
// Games with equal counts are ordered by id, which keeps the list steady between calls.
const char* const kByCount = R"( GROUP BY "g_gameid" ORDER BY "nb" DESC, "g_gameid" ASC)";
} // namespace

void VYRA_Save::getStatsGames(StatsCallback callback)
{
    statsQuery(std::string(kCountByGame) + kByCount, {},
               [this, callback = std::move(callback)](std::vector<StatsEntry> entries) {
                   // Games never played have no rows, so they are added at the end with 0. If 5
                   // was played 12 times and 2 three times, and 2, 5 and 9 are playable, the list
                   // is 5, 2, 9.
                   for (int id : playable()) {
                       const bool listed = std::any_of(entries.begin(), entries.end(),
                                                       [id](const StatsEntry& e) { return e.game == id; });
                       if (!listed) entries.push_back({id, 0});
                   }
                   if (callback) callback(std::move(entries));
               },
               true);
}

// A player may sit on either side, so the id is bound twice, once for each column.
void VYRA_Save::getStatsUserGames(StatsCallback callback, int userId)
{
    statsQuery(std::string(kCountByGame) + R"( AND ("g_user_0" = ? OR "g_user_1" = ?))" + kByCount, {userId, userId},
               std::move(callback), false);
}

// Each side is compared with its own score column. A draw meets neither this condition nor that of
// getStatsUserLost, so wins and losses can add up to less than the games played.
void VYRA_Save::getStatsUserWon(StatsCallback callback, int userId)
{
    statsQuery(std::string(kCountByGame) +
                   R"( AND (("g_user_0" = ? AND "g_score_0" > "g_score_1") OR ("g_user_1" = ? AND "g_score_1" > "g_score_0")))" +
                   kByCount,
               {userId, userId}, std::move(callback), false);
}

void VYRA_Save::getStatsUserLost(StatsCallback callback, int userId)
{
    statsQuery(std::string(kCountByGame) +
                   R"( AND (("g_user_0" = ? AND "g_score_0" < "g_score_1") OR ("g_user_1" = ? AND "g_score_1" < "g_score_0")))" +
                   kByCount,
               {userId, userId}, std::move(callback), false);
}

void VYRA_Save::getStatsUserTimePlay(StatsCallback callback, int userId)
{
    // TOTAL gives 0 rather than NULL when no row fits. As zero entries are dropped, a player with
    // no playing time gets an empty list and not an entry of 0.
    statsQuery(R"(SELECT TOTAL("g_duration") AS "nb" FROM "Stats_Games" WHERE "g_user_0" = ? OR "g_user_1" = ?)",
               {userId, userId}, std::move(callback), false);
}

// Badges -------------------------------------------------------------------------------------

void VYRA_Save::loadNewTags(std::function<void(std::vector<std::pair<int, int>>)> callback)
{
    // Ordered by id, so the badges come back in the order they were added.
    doSQL(R"(SELECT "type", "num" FROM "NewTag" ORDER BY "id")", {}, [callback = std::move(callback)](const SqlRows& rows) {
        std::vector<std::pair<int, int>> tags;
        for (const auto& row : rows) {
            const auto* type = field(row, "type");
            const auto* num = field(row, "num");
            tags.emplace_back(type ? static_cast<int>(type->toInt()) : 0, num ? static_cast<int>(num->toInt()) : 0);
        }
        if (callback) callback(std::move(tags));
    });
}

// The same badge can be stored twice, as the table has no unique rule; newTagRemove deletes every
// matching row.
void VYRA_Save::newTagAdd(int type, int num)
{
    doSQL(R"(INSERT INTO "NewTag" ("type", "num") VALUES (?, ?))", {type, num});
}

void VYRA_Save::newTagRemove(int type, int num)
{
    doSQL(R"(DELETE FROM "NewTag" WHERE "type" = ? AND "num" = ?)", {type, num});
}

} // namespace vyra
