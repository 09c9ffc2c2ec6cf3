/*
 * Sends statements to the database, keeps a log of the unanswered ones, and takes the service from
 * reading its configuration to the ready signal. A log entry lives until its result or error
 * arrives. Start-up runs through initConfig, onConfigResult, the loading of the badges,
 * initTutorial and initUsers, each begun when the one before has completed, and ends with vReady
 * and onReady. Settings live in the map behind vConfig, and setConfigValue writes them to both the
 * map and the table.
 */
#include "Tools/store/VYRA_Save.hpp"

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <sstream>

#include "Tools/store/NewTag.hpp"
#include "Tools/Settings.hpp"
#include "Tools/store/VYRA_SaveRows.hpp"
#include "platform/app/Runtime.hpp"

// The service: its statements and request log, and the configuration. The start sequence
// is in VYRA_SaveOpen.cpp, players in VYRA_SaveUsers.cpp, statistics and badges in
// VYRA_SaveStats.cpp.

namespace vyra {

namespace fs = std::filesystem;
using saverows::field;

namespace {

constexpr size_t kDefaultKnownGames = 30;

std::string upper(std::string s)
{
    for (auto& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return s;
}

/// "INSERT Users", "SELECT Config": what an error report may say about a statement.
std::string statementKind(const std::string& sql)
{
    // Keeps the verb and the table name, so no values get into a report. SELECT "key" FROM
    // "Config" gives SELECT Config: the quotes are skipped, and the name ends at the first
    // character that is no letter, digit or underscore. The search covers at most the first 64
    // words.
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

std::string joinIds(const std::vector<int>& ids)
{
    std::string out;
    for (size_t i = 0; i < ids.size(); ++i) out += (i ? "," : "") + std::to_string(ids[i]);
    return out;
}

// Reads back what joinIds writes. Empty parts are skipped, so "3,,7" gives 3 and 7; a part that is
// not a number gives 0.
std::vector<int> splitIds(const std::string& text)
{
    std::vector<int> out;
    std::string part;
    std::istringstream in(text);
    while (std::getline(in, part, ','))
        if (!part.empty()) out.push_back(static_cast<int>(std::strtol(part.c_str(), nullptr, 10)));
    return out;
}

int toInt(const std::string& s) { return static_cast<int>(std::strtol(s.c_str(), nullptr, 10)); }


} // namespace

// The service --------------------------------------------------------------------------------

VYRA_Save::VYRA_Save(Options options)
    : vOpt(std::move(options)),
      vConfig(vOpt.config ? vOpt.config : &vOwnConfig),
      vTutorialStep(vOpt.tutorialStep ? vOpt.tutorialStep : &vOwnTutorialStep),
      vTutorialIA(vOpt.tutorialIA ? vOpt.tutorialIA : &vOwnTutorialIA),
      vTutorialGames(vOpt.tutorialGames ? vOpt.tutorialGames : &vOwnTutorialGames)
{
    // The pointers set above fall back to the object's own members when the options give none, so
    // later code uses them without a null test.
    vPath = (fs::path(vOpt.storageDir) / settings::kDatabaseFile).string();
    initBDD();
}

VYRA_Save::~VYRA_Save() = default;

void VYRA_Save::step(int n)
{
    if (vOpt.setInitStep) vOpt.setInitStep(n);
}

void VYRA_Save::report(const std::string& text)
{
    if (vOpt.reportError) vOpt.reportError(text);
}

std::vector<int> VYRA_Save::playable() const { return vOpt.playableGames ? vOpt.playableGames() : std::vector<int>{}; }

// Packs a day so that comparing numbers compares days: year 2000, month 3, day 9 gives 20000309.
int VYRA_Save::dateNumber(const Date& d) { return d.year * 10000 + d.month * 100 + d.day; }

// Statements ---------------------------------------------------------------------------------

void VYRA_Save::doSQL(std::string sql, std::vector<SqlValue> params, RowsCallback callback)
{
    // A caller of doSQL hears of success only. A failure goes to report and the callback does not
    // run.
    std::function<void(const SqlResult&)> onResult;
    if (callback) onResult = [callback = std::move(callback)](const SqlResult& r) { callback(r.rows); };
    request(std::move(sql), std::move(params), std::move(onResult));
}

void VYRA_Save::request(std::string sql, std::vector<SqlValue> params, std::function<void(const SqlResult&)> onResult,
                        std::function<void(const SqlError&)> onError)
{
    const int num = vReqNum++;
    // The entry exists before the statement can run, so its answer always finds it.
    vReqs.push_back({num, statementKind(sql), std::move(onResult), std::move(onError)});
    if (!vDb) {
        // Answered within the call: without a database, onError runs before request returns.
        sqlError(num, {21, "the database is not open"});
        return;
    }
    vDb->execute(
        std::move(sql), std::move(params),
        vScope.guard(std::function<void(SqlResult)>([this, num](SqlResult result) {
            auto it = std::find_if(vReqs.begin(), vReqs.end(), [num](const LogEntry& e) { return e.num == num; });
            if (it == vReqs.end()) return;
            // The callback is moved out and the entry erased before the call, because the callback
            // may issue requests that grow vReqs and invalidate the iterator.
            auto callback = std::move(it->callback);
            vReqs.erase(it);
            if (callback) callback(result);
        })),
        vScope.guard(std::function<void(const SqlError&)>([this, num](const SqlError& e) { sqlError(num, e); })));
}

// Closes the log entry, reports, then tells the requester. The id in the report is drawn once per
// service; 0 means not drawn yet, hence the loop until another number comes.
void VYRA_Save::sqlError(int num, const SqlError& err)
{
    auto it = std::find_if(vReqs.begin(), vReqs.end(), [num](const LogEntry& e) { return e.num == num; });
    const std::string kind = it != vReqs.end() ? it->kind : "?";
    auto onError = it != vReqs.end() ? std::move(it->onError) : nullptr;
    if (it != vReqs.end()) vReqs.erase(it);
    while (vCustomId == 0) vCustomId = static_cast<int>(Runtime::get().random().next() * 1000001.0);
    report("SQL ERROR (id " + std::to_string(vCustomId) + ") (ver " + vOpt.runtimeVersion + "):" +
           std::to_string(num) + ":[" + kind + "] error=" + err.message);
    if (onError) onError(err);
}

void VYRA_Save::writeFailed(const std::string& what, const SqlError& err)
{
    say(what + " could not be written: " + err.message);
    if (vOpt.onWriteFailed) vOpt.onWriteFailed(what);
}

void VYRA_Save::resetFull()
{
    // The flag is not lowered here, so a second call on this service does nothing.
    if (vResetting) return;
    vResetting = true;
    auto deleteFile = [this] {
        // A failed deletion is reported, yet onReset still runs.
        if (!Database::removeFiles(vPath)) report("resetFull : the database file could not be deleted");
        if (vOpt.onReset) vOpt.onReset(); // may destroy this service: nothing may follow
    };
    if (!vDb) {
        deleteFile();
        return;
    }
    // The files are removed from the close callback, after the database has let go of them.
    vDb->close(vScope.guard(std::function<void()>(deleteFile)));
}

// Configuration ------------------------------------------------------------------------------

std::vector<std::pair<std::string, Value>> VYRA_Save::configDefaults() const
{
    const auto games = playable();
    // The first 30 playable games, or all of them when there are fewer.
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
    // Rows come in insertion order, so if a key occurs twice the later row wins in onConfigResult.
    doSQL(R"(SELECT "key", "value" FROM "Config" ORDER BY rowid)", {},
          [this](const SqlRows& rows) { onConfigResult(rows); });
}

void VYRA_Save::onConfigResult(const SqlRows& rows)
{
    step(6);
    ConfigMap config;
    std::map<std::string, bool> present;
    const auto defaults = configDefaults();
    // Defaults go in first and stored rows overwrite them, so the map has a value for every
    // default key even with an empty table.
    for (const auto& [key, value] : defaults) {
        config[key] = value;
        present[key] = false;
    }
    for (const auto& row : rows) {
        const auto* key = field(row, "key");
        const auto* value = field(row, "value");
        if (!key || key->isNull()) continue;
        if (key->toText() == kSalvagedKey) {
            // A salvage the player has not been told of yet.
            vNotice.damaged = true;
            vNotice.keptAs = value ? value->toText() : std::string();
            continue;
        }
        // A stored null value becomes empty text and still counts as present, so the default does
        // not replace it.
        config[key->toText()] = value ? value->toText() : std::string();
        present[key->toText()] = true;
    }
    *vConfig = std::move(config);
    for (const auto& [key, value] : defaults)
        if (!present[key]) doSQL(R"(INSERT INTO "Config" ("key", "value") VALUES (?, ?))", {key, asText(value)});
    // Called after the new map is in place, so that hooks reading the configuration see the stored
    // volumes.
    if (vOpt.applyVolumes) vOpt.applyVolumes();
    if (vOpt.startMenuMusic) vOpt.startMenuMusic();

    if (vOpt.makeNewTag) vNewTag = vOpt.makeNewTag(*this);
    // weak_from_this needs this service to be owned by a shared_ptr by now. The weak link also
    // avoids a cycle, as the service itself owns the badge store.
    if (!vNewTag) vNewTag = std::make_shared<NewTag>(weak_from_this(), vOpt.playableGames);
    vNewTag->init(vScope.guard(std::function<void()>([this] { initTutorial(); })));
}

void VYRA_Save::initTutorial()
{
    step(7);
    *vTutorialStep = toInt(configValue("tutorial_step"));
    *vTutorialIA = toInt(configValue("tutorial_ia"));
    *vTutorialGames = splitIds(configValue("tutorial_games"));
    // The players are counted in the callback, once they are loaded, so that the notice is
    // complete before onReady.
    initUsers(vScope.guard(std::function<void()>([this] {
        vNotice.playersKept = getNbUsers();
        if (vNotice.damaged)
            say("the saved data could not be read whole: " + std::to_string(vNotice.playersKept) + " player(s) kept" +
                (vNotice.keptAs.empty() ? std::string() : ", the old file kept as " + vNotice.keptAs));
        vReady = true;
        if (vOpt.onReady) vOpt.onReady();
    })));
}

void VYRA_Save::noticeShown()
{
    // Until this row is deleted, each start raises the damage notice again.
    doSQL(R"(DELETE FROM "Config" WHERE "key" = ?)", {std::string(kSalvagedKey)});
}

// An unknown key gives empty text, which toInt turns into 0 and splitIds into an empty list.
std::string VYRA_Save::configValue(const std::string& key) const
{
    auto it = vConfig->find(key);
    return it == vConfig->end() ? std::string() : asText(it->second);
}

// The statement is an UPDATE, so it stores something only if the key has a row. onConfigResult
// inserts the missing default rows for that reason; a new setting belongs in configDefaults.
void VYRA_Save::setConfigValue(const std::string& key, const std::string& value)
{
    (*vConfig)[key] = value;
    doSQL(R"(UPDATE "Config" SET "value" = ? WHERE "key" = ?)", {value, key});
}

void VYRA_Save::setMusicVolume(int volume)
{
    (*vConfig)["music_volume"] = std::to_string(volume);
    // The map is changed before the hooks run, so that they can read the new volume; the row is
    // written last.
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

// Copies the three live tutorial values back to the configuration. Changing them through their
// pointers alone stores nothing.
void VYRA_Save::saveTutorial()
{
    setConfigValue("tutorial_step", std::to_string(*vTutorialStep));
    setConfigValue("tutorial_ia", std::to_string(*vTutorialIA));
    setConfigValue("tutorial_games", joinIds(*vTutorialGames));
}

} // namespace vyra
