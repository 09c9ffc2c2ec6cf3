#include "Tools/store/VYRA_Save.hpp"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <optional>

#include <unistd.h>

#include "Tools/Settings.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/tween/Tween.hpp"

// The start of the service: the files looked at before the engine sees them, the open, the
// schema, and the salvage of a store that cannot be read whole.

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


} // namespace

// Opening ------------------------------------------------------------------------------------

const std::vector<std::string>& VYRA_Save::salvagedTables()
{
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
    openStore();
}

namespace {
const char* const kSides[] = {"", "-journal", "-wal", "-shm"};

bool present(const std::string& p)
{
    std::error_code ec;
    return fs::symlink_status(p, ec).type() != fs::file_type::not_found;
}
} // namespace

std::string VYRA_Save::asideName(long n) const
{
    const fs::path file(settings::kDatabaseFile);
    return file.stem().string() + "-unreadable-" + std::to_string(n) + file.extension().string();
}

long VYRA_Save::firstFreeAside() const
{
    const fs::path dir(vOpt.storageDir);
    const std::string stem = fs::path(settings::kDatabaseFile).stem().string();
    for (long n = 1; n < 1000000000L; ++n) {
        const std::string base = (dir / (stem + "-unreadable-" + std::to_string(n))).string();
        bool taken = present(base + ".salt");
        for (const char* side : kSides) taken = taken || present((dir / asideName(n)).string() + side);
        if (!taken) return n;
    }
    return 0;
}

bool VYRA_Save::setAside(bool withSalt, bool withStore)
{
    const fs::path dir(vOpt.storageDir);
    const std::string saltPath = (dir / settings::kDatabaseSaltFile).string();
    const std::string stem = fs::path(settings::kDatabaseFile).stem().string();
    if (!FileInfo::folderWritable(dir.string())) return false;
    // One number for the whole group, free for every name the group could take.
    for (long n = firstFreeAside(); n > 0; n = firstFreeAside()) {
        const std::string store = (dir / asideName(n)).string();
        const std::string salt = (dir / (stem + "-unreadable-" + std::to_string(n) + ".salt")).string();
        std::vector<std::pair<std::string, std::string>> moved;
        bool ok = true;
        int failure = 0;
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
            for (const char* side : kSides) move(vPath + side, store + side);
        if (withSalt) move(saltPath, salt);
        if (ok) {
            if (!moved.empty()) vNotice.keptAs = fs::path(moved.front().second).filename().string();
            for (const auto& [from, to] : moved) {
                // Private like the store: a file kept aside loses what its owner's bits do not give.
                if (FileInfo::of(to).kind == FileInfo::File) Database::prepareFile(to);
                say(fs::path(from).filename().string() + " was kept as " + fs::path(to).filename().string());
            }
            return true;
        }
        // Put back what this try moved; a name taken meanwhile is tried with the next number.
        const bool exists = failure == EEXIST || failure == ENOTEMPTY;
        for (auto it = moved.rbegin(); it != moved.rend(); ++it) Database::renameNoReplace(it->second, it->first);
        if (!exists) return false;
    }
    return false;
}

void VYRA_Save::useMemory(const std::string& why)
{
    vMemory = true;
    vNotice.inMemory = true;
    say(why + "; playing on a store in memory, nothing will be kept");
}

void VYRA_Save::prepareFiles()
{
    const std::string dir = vOpt.storageDir;
    const std::string saltPath = (fs::path(dir) / settings::kDatabaseSaltFile).string();
    const std::string name = fs::path(vPath).filename().string();
    if (dir.empty()) {
        useMemory("there is no home folder to keep the saved data in");
        return;
    }
    if (!Database::prepareFolder(dir) || FileInfo::of(dir).kind != FileInfo::Folder) {
        useMemory("the storage folder " + dir + " could not be made");
        return;
    }
    const bool folderWritable = FileInfo::folderWritable(dir);
    // A salvage stopped on the way: once its rows are written the damaged file is moved
    // aside and the new store takes its place. Found with the damaged file still there, it
    // is begun again from that file; found alone, it only has to be put in place.
    // A salvage under a new salt has the salt beside it, put in place before the store.
    const FileInfo pending = FileInfo::of(salvagePath());
    const bool pendingSalt = FileInfo::of(salvageSaltPath()).kind == FileInfo::File;
    if ((pending.kind == FileInfo::File || pendingSalt) && folderWritable) {
        const bool committed = FileInfo::of(vPath).kind == FileInfo::Missing && pending.kind == FileInfo::File && pending.size > 0;
        if (committed && pendingSalt) {
            // Stopped between the store's rename and its salt's: that salt goes aside too.
            if (FileInfo::of(saltPath).kind != FileInfo::Missing) setAside(true, false);
            Database::renameNoReplace(salvageSaltPath(), saltPath);
        }
        if (committed && Database::renameNoReplace(salvagePath(), vPath)) {
            say("the salvaged store is put in the place of " + name);
        } else {
            Database::removeFiles(salvagePath());
            ::unlink(salvageSaltPath().c_str());
        }
    }
    FileInfo store = FileInfo::of(vPath);
    const FileInfo salt = FileInfo::of(saltPath);
    // An empty file holds nothing: it is a missing store.
    const bool storeHolds = store.kind != FileInfo::Missing && !(store.kind == FileInfo::File && store.size == 0);
    const bool saltWhole = KeyDerivation::saltIsWhole(saltPath);
    if (store.kind == FileInfo::File && store.size == 0 && saltWhole) {
        // A salt is made only with its store: an empty store beside one held data once.
        vNotice.emptied = true;
        say(name + " is empty: the saved data is gone; starting anew");
    }
    const bool storeOdd = store.kind == FileInfo::Folder || store.kind == FileInfo::Other ||
                          store.kind == FileInfo::Unreachable || (store.kind == FileInfo::File && !store.readable);

    bool withSalt = false, withStore = false;
    std::string why;
    if (salt.kind != FileInfo::Missing && !saltWhole) {
        withSalt = true;
        withStore = storeHolds;
        why = "the key's salt " + std::string(settings::kDatabaseSaltFile) + " is not whole";
    } else if (salt.kind == FileInfo::Missing && storeHolds) {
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
        if (withSalt && withStore && salt.kind == FileInfo::File && salt.readable && salt.size > KeyDerivation::kSaltBytes) {
            std::ifstream in(saltPath, std::ios::binary);
            std::vector<uint8_t> first(KeyDerivation::kSaltBytes);
            if (in.read(reinterpret_cast<char*>(first.data()), static_cast<std::streamsize>(first.size())))
                oldKey = KeyDerivation::pbkdf2(vOpt.password, first, KeyDerivation::kIterations, KeyDerivation::kKeyBytes);
        }
        if (oldKey && folderWritable && store.kind == FileInfo::File && store.readable) {
            // Read under that key into a new store with a new salt, both beside the old pair,
            // which stays in place until the rows are written (as for a damaged store).
            const auto key = KeyDerivation(salvageSaltPath()).derive(vOpt.password);
            if (key) {
                vSalvaging = true;
                vSalvageSalt = true;
                vSalvageKey = std::move(*oldKey);
                vKey = *key;
                at("salvage-begin");
                return;
            }
        }
        if (!folderWritable || !setAside(withSalt, withStore)) {
            useMemory("what is in " + dir + " could not be moved aside");
            return;
        }
        store = FileInfo::of(vPath);
    }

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
    auto key = kdf.derive(vOpt.password);
    if (!key) {
        useMemory("the key could not be made in " + dir);
        return;
    }
    vKey = std::move(*key);
}

void VYRA_Save::openStore()
{
    ++vOpenAttempts;
    vDb = std::make_unique<Database>();
    DatabaseOptions options{.pageSize = 1024, .autoVacuum = false, .readOnly = vReadOnlyOpen && !vMemory};
    vDb->open(vMemory ? std::string(":memory:") : vSalvaging ? salvagePath() : vPath, vMemory ? std::vector<uint8_t>{} : vKey, options,
              vScope.guard(std::function<void()>([this] { openHandler(); })),
              vScope.guard(std::function<void(const SqlError&)>([this](const SqlError& e) { openError(e); })));
}

void VYRA_Save::openHandler()
{
    step(4);
    if (!vMemory && (vReadOnlyOpen || vDb->isReadOnly()) && !vNotice.readOnly) {
        vNotice.readOnly = true;
        say(fs::path(vPath).filename().string() + " can be read but not written: nothing played now will be kept");
    }
    checkBDDStruct();
    if (vSalvaging) {
        salvageIntoNewStore();
        return;
    }
    if (!vSalvageFrom.empty()) {
        const std::string from = vSalvageFrom;
        vSalvageFrom.clear();
        const std::vector<uint8_t> key = vSalvageKey.empty() ? vKey : vSalvageKey;
        vSalvageKey.clear();
        vDb->salvage(from, key, DatabaseOptions{.pageSize = 1024}, salvagedTables(),
                     vScope.guard(std::function<void(SalvageReport)>([this, from](SalvageReport r) { sayRead(from, r); })));
    }
    initConfig();
}

void VYRA_Save::openError(const SqlError& err)
{
    if (err.busy) {
        // Another program holds the file: wait a little longer each time, and go on as soon as
        // it lets go.
        if (vBusyRetries++ == 0) say(fs::path(vPath).filename().string() + " is in use by another program; waiting for it");
        vBusyWait = vBusyWait <= 0 ? vOpt.busyRetryFirst : std::min(vBusyWait * 2, vOpt.busyRetryLongest);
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
        if (!vReadOnlyOpen && FileInfo::folderWritable(vOpt.storageDir)) {
            // The rows are copied into a store beside it; the damaged file stays where it is
            // until they are all written, so a start stopped on the way begins again from it.
            Database::removeFiles(salvagePath());
            vSalvaging = true;
            at("salvage-begin");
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

std::string VYRA_Save::salvagePath() const
{
    const fs::path file(settings::kDatabaseFile);
    return (fs::path(vOpt.storageDir) / (file.stem().string() + "-salvage" + file.extension().string())).string();
}

std::string VYRA_Save::salvageSaltPath() const
{
    const fs::path salt(settings::kDatabaseSaltFile);
    return (fs::path(vOpt.storageDir) / (salt.stem().string() + "-salvage" + salt.extension().string())).string();
}

void VYRA_Save::at(const char* stepName)
{
    if (vOpt.atStartStep) vOpt.atStartStep(stepName);
}

void VYRA_Save::sayRead(const std::string& from, const SalvageReport& r)
{
    std::string kept;
    for (const auto& t : r.tables)
        kept += (kept.empty() ? "" : ", ") + t.table + " " + std::to_string(t.kept) +
                (t.partial ? " (" + std::to_string(t.partial) + " in part)" : "");
    const std::string name = fs::path(from).filename().string();
    say(r.opened ? "rows read back from " + name + " (" + std::to_string(r.damagedPages) + " of " +
                       std::to_string(r.pages) + " pages damaged): " + kept
                 : "nothing could be read back from " + name + ": " + r.message);
}

void VYRA_Save::salvageIntoNewStore()
{
    vDb->post(vScope.guard(std::function<void()>([this] { at("salvage-schema"); })));
    // The name the damaged file will be kept under goes into the same transaction as the
    // rows: the start after the salvage says what happened, even if it is the next one.
    const std::string keepAs = asideName(firstFreeAside());
    DatabaseOptions options{.pageSize = 1024, .salvageRowsPerTick = vOpt.salvageRowsPerTick};
    vDb->salvage(
        vPath, vSalvageKey.empty() ? vKey : vSalvageKey, options, salvagedTables(),
        vScope.guard(std::function<void(SalvageReport)>([this](SalvageReport r) {
            sayRead(vPath, r);
            if (!r.committed) {
                // Nothing could be written beside it: read it into memory instead, where it is.
                vDb->close(vScope.guard(std::function<void()>([this] {
                    Runtime::get().tweens().delayedCall(vScope, 0, [this] {
                        dropSalvage();
                        vSalvageFrom = vPath;
                        useMemory("the rows read back could not be written beside " + fs::path(vPath).filename().string());
                        openStore();
                    });
                })));
                return;
            }
            at("salvage-committed");
            vDb->close(vScope.guard(std::function<void()>([this] {
                Runtime::get().tweens().delayedCall(vScope, 0, [this] { putSalvageInPlace(); });
            })));
        })),
        {{R"(INSERT INTO "Config" ("key", "value") VALUES (?, ?))", {kSalvagedKey, keepAs}}},
        vScope.guard(std::function<void(size_t, size_t)>([this](size_t done, size_t total) {
            if (vOpt.onSalvageProgress) vOpt.onSalvageProgress(static_cast<int>(done), static_cast<int>(total));
            at("salvage-rows");
        })));
}

void VYRA_Save::dropSalvage()
{
    Database::removeFiles(salvagePath());
    ::unlink(salvageSaltPath().c_str());
    if (vSalvageSalt) vKey = vSalvageKey; // the old pair stays: its own key reads it
    vSalvaging = vSalvageSalt = false;
}

void VYRA_Save::putSalvageInPlace()
{
    const bool withSalt = vSalvageSalt;
    if (!setAside(withSalt, true)) {
        // The damaged file stays; the next start salvages it again.
        dropSalvage();
        vSalvageFrom = vPath;
        useMemory(fs::path(vPath).filename().string() + " could not be moved aside");
        openStore();
        return;
    }
    vSalvaging = vSalvageSalt = false;
    vSalvageKey.clear();
    at("salvage-aside");
    const std::string saltPath = (fs::path(vOpt.storageDir) / settings::kDatabaseSaltFile).string();
    if ((withSalt && !Database::renameNoReplace(salvageSaltPath(), saltPath)) ||
        !Database::renameNoReplace(salvagePath(), vPath)) {
        useMemory("the salvaged store could not be put in the place of " + fs::path(vPath).filename().string());
        openStore();
        return;
    }
    at("salvage-in-place");
    openStore();
}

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

} // namespace vyra
