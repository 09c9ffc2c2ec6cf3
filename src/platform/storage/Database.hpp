#pragma once
/// The encrypted local database: a small layer over an SQLite engine with page encryption.
///
/// Work is asynchronous in the application's sense: open, statements and close are queued
/// and run one at a time, in the order asked, on the frame ticks of the Runtime. Each
/// completion is called later on the one thread, never inside the call that asked, and a
/// request that is queued from inside a completion runs after everything queued before it.
/// Destroying the Database drops every request still queued; none of their callbacks run.
///
/// Values reach a statement only as bound parameters: the statement text holds `?` marks.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "platform/app/Scope.hpp"

namespace vyra {

/// One value of a row or a parameter: null, an integer, a real or a text.
class SqlValue {
public:
    SqlValue() = default;
    SqlValue(std::nullptr_t) {}
    SqlValue(int v) : vData(static_cast<int64_t>(v)) {}
    SqlValue(int64_t v) : vData(v) {}
    SqlValue(double v) : vData(v) {}
    SqlValue(std::string v) : vData(std::move(v)) {}
    SqlValue(const char* v) : vData(std::string(v)) {}

    bool isNull() const { return std::holds_alternative<std::monostate>(vData); }
    bool isInt() const { return std::holds_alternative<int64_t>(vData); }
    bool isReal() const { return std::holds_alternative<double>(vData); }
    bool isText() const { return std::holds_alternative<std::string>(vData); }
    /// The integer: a real is truncated, a text read as a leading decimal number (0 if none),
    /// null is 0.
    int64_t toInt() const;
    double toReal() const;
    /// The text: numbers in decimal, null as "".
    std::string toText() const;

    bool operator==(const SqlValue& o) const { return vData == o.vData; }

    using Data = std::variant<std::monostate, int64_t, double, std::string>;
    const Data& data() const { return vData; }

private:
    Data vData;
};

/// A row keyed by column name or alias.
using SqlRow = std::map<std::string, SqlValue>;
using SqlRows = std::vector<SqlRow>;

struct SqlResult {
    SqlRows rows;
    /// For a statement that writes: the row id of the last row inserted on this connection,
    /// and the number of rows changed.
    int64_t insertId = 0;
    int changes = 0;
};

struct SqlError {
    int code = 0;            ///< the engine's result code
    std::string message;     ///< the engine's description; it never holds a bound value
    /// An open failed because the file is not a database under this key: a wrong key, a
    /// damaged or a truncated file (not a busy or unreachable one).
    bool fileUnreadable = false;
    /// Another program holds a lock on the file: the same open may work later.
    bool busy = false;
};

struct DatabaseOptions {
    int pageSize = 1024;
    bool autoVacuum = false;
    /// Opens for reading only; nothing is ever written to the file, not even a journal.
    bool readOnly = false;
    /// Rows a salvage writes per tick.
    size_t salvageRowsPerTick = 2000;
};

/// What a salvage could read of one table.
struct SalvageTable {
    std::string table;
    int kept = 0;  ///< rows copied (a row of which only some columns could be read counts here)
    int lost = 0;  ///< rows known to exist that could not be read at all
    int partial = 0; ///< rows copied with some columns left null
};

struct SalvageReport {
    /// Some page of the damaged file could be read with the key.
    bool opened = false;
    /// The rows read were written (with what was asked to be written beside them).
    bool committed = false;
    int pages = 0;         ///< whole pages in the damaged file
    int damagedPages = 0;  ///< of them, those that could not be read
    std::vector<SalvageTable> tables;
    std::string message; ///< why nothing could be read, when nothing could
    int kept(const std::string& table) const;
};

/// What lies at a path, as the storage layer needs to know it before it hands the path to
/// the engine (which would block on a pipe, and fail on a folder).
struct FileInfo {
    enum Kind { Missing, File, Folder, Other, Unreachable } kind = Missing;
    bool readable = false;
    /// The owner may write it, and no part of it lies past the process's file-size limit.
    bool writable = false;
    uint64_t size = 0;
    static FileInfo of(const std::string& path);
    /// A folder in which files can be made and renamed.
    static bool folderWritable(const std::string& dir);
};

class Database {
public:
    Database();
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    using Done = std::function<void()>;
    using Failed = std::function<void(const SqlError&)>;
    using Answer = std::function<void(SqlResult)>;

    /// Opens the file, making it when missing, encrypted with `key` (no key: clear text, which
    /// the application never uses). The open is checked by reading the schema and running a
    /// quick integrity check, so a wrong key, a damaged or a truncated file fail here.
    void open(std::string path, std::vector<uint8_t> key, DatabaseOptions options, Done onOpen,
              Failed onError);
    /// Runs one statement with its parameters bound in order.
    void execute(std::string sql, std::vector<SqlValue> params, Answer onResult, Failed onError);
    /// Closes the connection after every request queued before it.
    void close(Done onClosed);
    /// Calls `fn` in turn, after every request queued before it.
    void post(Done fn);

    /// Copies into the open database every row of `tables` that can still be read from the
    /// damaged file at `damagedPath` (read page by page with `key`, never written), keeping
    /// row ids and the tables' id counters. The rows of one salvage, and the statements of
    /// `alsoWrite`, are written in one transaction, a slice per tick; `onProgress` hears how
    /// many rows are written of how many. Runs in turn like any request, and holds the
    /// requests behind it until it is done.
    void salvage(std::string damagedPath, std::vector<uint8_t> key, DatabaseOptions options,
                 std::vector<std::string> tables, std::function<void(SalvageReport)> onDone,
                 std::vector<std::pair<std::string, std::vector<SqlValue>>> alsoWrite = {},
                 std::function<void(size_t done, size_t total)> onProgress = nullptr);
    /// Runs the statements in one transaction: all are kept or none.
    void executeAll(std::vector<std::pair<std::string, std::vector<SqlValue>>> statements,
                    std::function<void(std::vector<SqlResult>)> onResult, Failed onError);

    bool isOpen() const;
    /// The open file cannot be written (a read-only file, or opened for reading).
    bool isReadOnly() const;
    /// Requests queued and not yet run.
    size_t pending() const;

    /// Deletes the file and the engine's side files beside it. True when nothing is left.
    static bool removeFiles(const std::string& path);
    /// Renames `from` to `to` unless `to` exists (whatever `from` is: a file, a folder, a
    /// pipe). False, and nothing changed, when `to` exists or the rename fails.
    static bool renameNoReplace(const std::string& from, const std::string& to);
    /// Makes an empty file with mode 0600 unless one exists; tightens an existing one to
    /// its owner's bits (it never adds a permission). False when it can do neither.
    static bool prepareFile(const std::string& path);
    /// Makes the folder (and those above it that are missing) with mode 0700. A folder that
    /// exists is never changed: the program did not make it.
    static bool prepareFolder(const std::string& dir);

    struct State;

private:
    std::shared_ptr<State> vState;
    Scope vScope;
};

/// The key-derivation facility: a strength test of the password, then PBKDF2 (HMAC-SHA-256)
/// over the password and this installation's salt. The salt is made once from the system's
/// random source and kept in `saltPath`, so the same password gives the same key on every
/// open of the same installation.
class KeyDerivation {
public:
    static constexpr int kKeyBytes = 16;
    static constexpr int kIterations = 100000;

    explicit KeyDerivation(std::string saltPath);

    /// At least 12 characters with upper- and lower-case letters, digits and symbols.
    static bool isStrong(const std::string& password);
    static constexpr size_t kSaltBytes = 16;

    /// The 16-byte key, or none when the password is not strong or the salt cannot be read
    /// or made. A missing salt is made (mode 0600); a salt that exists is never replaced:
    /// one that is not exactly a salt gives no key.
    std::optional<std::vector<uint8_t>> derive(const std::string& password) const;
    /// The salt file holds exactly a salt: a readable file of 16 bytes.
    static bool saltIsWhole(const std::string& saltPath);

    /// PBKDF2-HMAC-SHA-256 itself.
    static std::vector<uint8_t> pbkdf2(const std::string& password, const std::vector<uint8_t>& salt,
                                       int iterations, int length);
    static std::vector<uint8_t> randomBytes(size_t n);

private:
    std::string vSaltPath;
};

} // namespace vyra
