#pragma once
/// The one service of the local database: it opens the encrypted file "vyra3.db" in the
/// storage directory, makes the seven tables, loads the configuration, the badges and the
/// players in its start sequence (steps 3 to 9 of start-up), and runs every later statement
/// through one ordered queue and its request log.
///
/// Statements run one at a time in the order issued and their answers come back in that
/// order, later, on the one thread. A statement that fails is reported (its number and kind,
/// never its values) and its callback is never called. Values always travel as bound
/// parameters.
///
/// A file that cannot be read whole is never deleted: what can still be read of it is copied
/// into a new database and the file is renamed aside, under a name that exists nowhere yet.
/// A salt that is not whole is set aside with its store, never replaced. A store locked by
/// another program is waited for; one that cannot be written is read and said; where nothing
/// can be kept the service runs on a database in memory and says so. What happened is kept
/// in `notice()` for the shell to show, and written to the log. Only the full reset, which
/// the user confirms twice, deletes the file.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Tools/Settings.hpp"
#include "Tools/store/VYRA_User.hpp"
#include "platform/app/Clock.hpp"
#include "platform/app/Scope.hpp"
#include "platform/display/Value.hpp"
#include "platform/storage/Database.hpp"

namespace vyra {

class Container;
class NewTag;

/// Configuration key to value: a number while it holds its default, the stored text once
/// read from the table. Stored values are always text, numbers in decimal.
using ConfigMap = std::map<std::string, Value>;

/// One entry of a statistics query: a game id and a count (or milliseconds for play time).
struct StatsEntry {
    int game = 0;
    int64_t nb = 0;
    bool operator==(const StatsEntry& o) const { return game == o.game && nb == o.nb; }
};

/// What a statistics start row needs of the game being launched.
struct StatsGame {
    int id = 0;
    int variant = 1;
    std::string version = "0.0.1";
};

/// A player name in its stored form: every UTF-16 unit that is not an ASCII letter or digit
/// or one of @ * _ + - . / becomes %XX below 256, else %uXXXX (upper-case hex).
std::string escapeName(const std::string& utf8);
/// The reverse; text that is not a valid escape stays as it is.
std::string unescapeName(const std::string& escaped);

/// What the start of the store had to do besides opening it, said once to the player.
struct StoreNotice {
    /// Something was set aside: the file could not be read whole, or its salt was not whole.
    bool damaged = false;
    /// The store could be read but not written: nothing played now is kept.
    bool readOnly = false;
    /// No store could be opened or made: the service runs on one in memory.
    bool inMemory = false;
    /// Players in the store the service runs on, once it is ready.
    int playersKept = 0;
    /// The store was an empty file beside its salt: whatever was saved is gone.
    bool emptied = false;
    /// The name the old store (or its salt) was kept under; empty when nothing was moved.
    std::string keptAs;
    bool any() const { return damaged || readOnly || inMemory || emptied; }
};

class VYRA_Save : public std::enable_shared_from_this<VYRA_Save> {
public:
    /// What the shell gives the service. Every callback may be left empty.
    struct Options {
        /// The application's storage directory; the file is "vyra3.db" in it.
        std::string storageDir;
        /// The password setting from which the key is derived.
        std::string password = settings::databasePassword();

        /// Shared state filled by the start sequence and read by the tutorial operations.
        /// Left null, the service keeps its own.
        ConfigMap* config = nullptr;
        int* tutorialStep = nullptr;
        int* tutorialIA = nullptr;
        std::vector<int>* tutorialGames = nullptr;

        /// Shows a start-up step on the loading screen.
        std::function<void(int)> setInitStep;
        /// The players are loaded: the end of the start sequence.
        std::function<void()> onReady;
        /// The password setting is not strong: nothing is opened and the chain stops here.
        std::function<void()> onFailed;
        /// A full reset has deleted the file: the shell clears its screen and makes a new
        /// service.
        std::function<void()> onReset;
        /// The sound manager re-reads both volumes from the configuration.
        std::function<void()> applyVolumes;
        /// The menu music of the period.
        std::function<void()> startMenuMusic;
        /// The playable games' ids in registry order.
        std::function<std::vector<int>()> playableGames;
        /// A language text by key (the computer players' names).
        std::function<std::string(const std::string&)> getText;
        /// Makes the badge store (and keeps it where the rest of the program finds it);
        /// empty: the service makes one without art.
        std::function<std::shared_ptr<NewTag>(VYRA_Save&)> makeNewTag;
        /// The usage facade: an error text, and an event (category, action, label).
        std::function<void(const std::string&)> reportError;
        std::function<void(const std::string&, const std::string&, const std::string&)> reportEvent;
        /// Today's local date; empty: the runtime's clock.
        std::function<Date()> today;
        /// The runtime version named in error reports.
        std::string runtimeVersion = "1";
        /// The log on standard error: what the store had to do, with the file's name.
        std::function<void(const std::string&)> log;
        /// Opens tried before the service runs on a database in memory.
        int maxOpenAttempts = 3;
        /// The first wait before a locked store is tried again, and the longest, in seconds.
        double busyRetryFirst = 0.1;
        double busyRetryLongest = 2.0;
        /// A salvage's progress: rows written of the rows read back.
        std::function<void(int done, int total)> onSalvageProgress;
        /// Rows a salvage writes per tick.
        size_t salvageRowsPerTick = 2000;
        /// Hears each step of a start that salvages ("salvage-begin", "salvage-schema",
        /// "salvage-rows", "salvage-committed", "salvage-aside", "salvage-in-place"), so that a
        /// test can stop the program there.
        std::function<void(const char*)> atStartStep;
        /// A game's statistics row could not be written (the disk is full, the file may grow
        /// no more, ...): the player is told, as for a new player that could not be stored.
        std::function<void(const std::string& what)> onWriteFailed;
    };

    /// Reports step 3 and asks for the open. The badge store it makes holds it weakly, so it
    /// is held by a shared pointer: use create.
    static std::shared_ptr<VYRA_Save> create(Options options) { return std::make_shared<VYRA_Save>(std::move(options)); }
    explicit VYRA_Save(Options options);
    ~VYRA_Save();
    VYRA_Save(const VYRA_Save&) = delete;
    VYRA_Save& operator=(const VYRA_Save&) = delete;

    using Rows = SqlRows;
    using RowsCallback = std::function<void(const SqlRows&)>;

    // Statements ---------------------------------------------------------------------------

    /// Issues one statement; `callback` gets its rows once it has run.
    void doSQL(std::string sql, std::vector<SqlValue> params = {}, RowsCallback callback = nullptr);
    /// The same with the whole result, and a callback for a failure (which is reported
    /// first in any case).
    void request(std::string sql, std::vector<SqlValue> params, std::function<void(const SqlResult&)> onResult,
                 std::function<void(const SqlError&)> onError = nullptr);
    /// Closes the connection, deletes the file and asks the shell to start again.
    void resetFull();

    /// Statements issued and not yet answered, in issue order.
    struct LogEntry {
        int num = 0;
        std::string kind; ///< verb and table, e.g. "UPDATE Users"
        std::function<void(const SqlResult&)> callback;
        std::function<void(const SqlError&)> onError;
    };
    const std::vector<LogEntry>& requestLog() const { return vReqs; }
    bool isOpen() const { return vDb && vDb->isOpen(); }
    bool isReady() const { return vReady; }
    bool hasFailed() const { return vFailed; }
    const std::string& databasePath() const { return vPath; }
    /// What the start had to do (set aside, salvage, read only, in memory).
    const StoreNotice& notice() const { return vNotice; }
    /// The player has been told what the start had to do: a start after this one says
    /// nothing more of it.
    void noticeShown();
    /// The configuration key under which a salvaged store keeps the name the damaged file
    /// was kept under, until the player has been told.
    static constexpr const char* kSalvagedKey = "store_salvaged";
    /// Times a locked store was found busy and tried again.
    int busyRetries() const { return vBusyRetries; }
    /// The tables a salvage copies, in order.
    static const std::vector<std::string>& salvagedTables();

    // Configuration ------------------------------------------------------------------------

    ConfigMap& config() { return *vConfig; }
    /// The value of a key as text, "" when absent.
    std::string configValue(const std::string& key) const;
    /// Sets the key in the map at once and updates its rows.
    void setConfigValue(const std::string& key, const std::string& value);
    void setMusicVolume(int volume);
    void setSoundVolume(int volume);
    /// Stores the tutorial step, the computer levels offered and the known games.
    void saveTutorial();
    /// The thirteen keys with their defaults, in table order.
    std::vector<std::pair<std::string, Value>> configDefaults() const;

    // Players ------------------------------------------------------------------------------

    std::vector<UserPtr> getGetUserList(int skip = 0, int max = 0, const std::vector<UserPtr>& exclude = {}) const;
    UserPtr getUser(int id) const;
    int getNbUsers() const { return static_cast<int>(vUsers.size()); }
    UserPtr getLastUserInserted() const;
    void insertUser(std::function<void()> callback, const std::string& name, int level, int puppet, int hue,
                    const std::string& face0, const std::string& face1, const std::string& face2);
    /// Stores a new player and reports the outcome: `onStored` gets the new row's id once the
    /// players are reloaded; `onFailed` runs instead when the insert fails (it is reported as
    /// every failure is). Exactly one of the two is called, unless the service goes first.
    void insertUser(const std::string& name, int level, int puppet, int hue, const std::vector<std::string>& faces,
                    std::function<void(int id)> onStored, std::function<void()> onFailed);
    /// A new player to store with others.
    struct NewUser {
        std::string name;
        int level = 2, puppet = 0, hue = 0;
        std::vector<std::string> faces;
    };
    /// Stores the players in one transaction (all or none); `onStored` runs once the
    /// players are reloaded, `onFailed` instead when the transaction fails.
    void insertUsers(const std::vector<NewUser>& users, std::function<void()> onStored, std::function<void()> onFailed);
    void updateUserPuppet(std::function<void()> callback, int id, int puppet, int hue, const std::string& face0,
                          const std::string& face1, const std::string& face2);
    void updateUserLevel(std::function<void()> callback, int id, int level);
    void updateUserLevelNoCallback(int id, int level);
    void deleteUser(int id, std::function<void()> callback);
    void saveSelection(const std::vector<UserPtr>& players);
    void getSelection(RowsCallback callback, int limit, int lastgame = 1);
    void getSplashUsers(std::function<void(std::vector<UserPtr>)> callback);
    UserPtr getUserIA(int level);
    /// A container with the computer puppet's icon of that level (empty for another level).
    std::shared_ptr<Container> getAvatarIA(int level) const;

    // Statistics ---------------------------------------------------------------------------

    void addStatsGameStart(const std::string& modeTitle, int gameChoice, const StatsGame& game, int user0, int user1);
    void addStatsGameStop(int score0, int score1, int64_t millis);
    /// The id of the current game's row: 0 until its insert has answered (or if it failed).
    int64_t lastGameStatId() const;
    using StatsCallback = std::function<void(std::vector<StatsEntry>)>;
    void getStatsGames(StatsCallback callback);
    void getStatsUserGames(StatsCallback callback, int userId);
    void getStatsUserWon(StatsCallback callback, int userId);
    void getStatsUserLost(StatsCallback callback, int userId);
    void getStatsUserTimePlay(StatsCallback callback, int userId);

    // Badges -------------------------------------------------------------------------------

    void loadNewTags(std::function<void(std::vector<std::pair<int, int>>)> callback);
    void newTagAdd(int type, int num);
    void newTagRemove(int type, int num);
    std::shared_ptr<NewTag> newTag() const { return vNewTag; }

    /// The date as the number yyyymmdd.
    static int dateNumber(const Date& d);

private:
    void initBDD();
    /// Looks at the files before the engine does: sets aside what is not whole, decides
    /// between the file, the file read only and memory. False when no key can be had.
    void prepareFiles();
    void openStore();
    /// Moves the store (with its journal) and, when asked, its salt aside under one number.
    bool setAside(bool withSalt, bool withStore);
    /// The name of the n-th set-aside store, and the first n for which no such name exists.
    std::string asideName(long n) const;
    long firstFreeAside() const;
    /// Where a salvage writes the new store until it takes the damaged file's place.
    std::string salvagePath() const;
    /// The new salt of a salvage whose old salt was not whole.
    std::string salvageSaltPath() const;
    /// Gives up a salvage under way: its files go, the damaged pair stays.
    void dropSalvage();
    void salvageIntoNewStore();
    void putSalvageInPlace();
    void sayRead(const std::string& from, const SalvageReport& report);
    void at(const char* stepName);
    void useMemory(const std::string& why);
    void say(const std::string& text);
    void openHandler();
    void openError(const SqlError& err);
    void checkBDDStruct();
    void initConfig();
    void onConfigResult(const SqlRows& rows);
    void initTutorial();
    void initUsers(std::function<void()> callback);
    void sqlError(int num, const SqlError& err);
    void writeFailed(const std::string& what, const SqlError& err);
    void step(int n);
    void report(const std::string& text);
    std::vector<int> playable() const;
    void statsQuery(std::string sql, std::vector<SqlValue> params, StatsCallback callback, bool keepZero);

    /// A statistics row of one launched game: its id arrives with its insert's answer.
    struct StatsRow {
        int64_t id = 0;
        bool failed = false;
        bool stopPending = false;
        bool told = false;
        SqlError error; ///< why its insert failed
        int score0 = 0, score1 = 0;
        int64_t millis = 0;
    };
    void completeStatsRow(const StatsRow& row);

    Options vOpt;
    std::string vPath;
    std::unique_ptr<Database> vDb;
    std::vector<LogEntry> vReqs;
    int vReqNum = 0;
    int vCustomId = 0;
    int vOpenAttempts = 0;
    int vBusyRetries = 0;
    double vBusyWait = 0;
    std::vector<uint8_t> vKey;
    bool vMemory = false;
    bool vReadOnlyOpen = false;
    /// A salvage into the store beside the damaged one is under way.
    bool vSalvaging = false;
    /// That salvage has a new salt of its own: the old salt goes aside with the store.
    bool vSalvageSalt = false;
    /// A damaged file whose rows are copied into the new store once it is open.
    std::string vSalvageFrom;
    /// The key it is read with, when not the store's own.
    std::vector<uint8_t> vSalvageKey;
    StoreNotice vNotice;
    bool vReady = false;
    bool vFailed = false;
    bool vResetting = false;

    ConfigMap vOwnConfig;
    int vOwnTutorialStep = 0;
    int vOwnTutorialIA = 0;
    std::vector<int> vOwnTutorialGames;
    ConfigMap* vConfig;
    int* vTutorialStep;
    int* vTutorialIA;
    std::vector<int>* vTutorialGames;

    std::vector<UserPtr> vUsers;
    std::vector<UserPtr> vUserIA;
    std::shared_ptr<StatsRow> vCurrentStats;
    std::shared_ptr<NewTag> vNewTag;
    Scope vScope;
};

} // namespace vyra
