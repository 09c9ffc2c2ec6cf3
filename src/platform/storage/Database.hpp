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
};

struct DatabaseOptions {
    int pageSize = 1024;
    bool autoVacuum = false;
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

    bool isOpen() const;
    /// Requests queued and not yet run.
    size_t pending() const;

    /// Deletes the file and the engine's side files beside it. True when nothing is left.
    static bool removeFiles(const std::string& path);
    /// Renames the file (and a journal beside it) to `newPath`. True on success.
    static bool moveFiles(const std::string& path, const std::string& newPath);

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
    /// The 16-byte key, or none when the password is not strong or the salt cannot be read
    /// or made.
    std::optional<std::vector<uint8_t>> derive(const std::string& password) const;

    /// PBKDF2-HMAC-SHA-256 itself.
    static std::vector<uint8_t> pbkdf2(const std::string& password, const std::vector<uint8_t>& salt,
                                       int iterations, int length);
    static std::vector<uint8_t> randomBytes(size_t n);

private:
    std::string vSaltPath;
};

} // namespace vyra
