/*
 * Runs an SQLCipher database behind a queue: the public calls only append a request, and the
 * runtime's tick takes the requests in order and calls their completions. The state is shared
 * between the Database object and its tick handler, so a completion may destroy the object while a
 * request is running. A salvage copies rows read from a damaged file's pages into the open
 * database over several ticks, in one transaction, and holds back the requests behind it until it
 * ends. Beside the queue stand helpers that make, rename, remove and examine files with tight
 * modes, and the derivation of a key from a password and a salt file.
 */
#include "platform/storage/Database.hpp"

// Has to stand before the include: the header declares sqlite3_key only when this is defined.
#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <csignal>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <system_error>

#include "platform/app/Runtime.hpp"
#include "platform/storage/PageReader.hpp"

namespace vyra {

namespace fs = std::filesystem;

// Declared ahead because a Request holds a pointer to the job, whose full type comes after the
// State.
struct SalvageJob;

// SqlValue -----------------------------------------------------------------------------------

int64_t SqlValue::toInt() const
{
    if (auto* i = std::get_if<int64_t>(&vData)) return *i;
    // The fraction is cut off towards zero: 2.9 gives 2 and -2.9 gives -2.
    if (auto* d = std::get_if<double>(&vData)) return static_cast<int64_t>(*d);
    // Reads the leading digits and ignores the rest: "12abc" gives 12, and a text without leading
    // digits gives 0.
    if (auto* s = std::get_if<std::string>(&vData)) return std::strtoll(s->c_str(), nullptr, 10);
    return 0;
}

double SqlValue::toReal() const
{
    if (auto* i = std::get_if<int64_t>(&vData)) return static_cast<double>(*i);
    if (auto* d = std::get_if<double>(&vData)) return *d;
    if (auto* s = std::get_if<std::string>(&vData)) return std::strtod(s->c_str(), nullptr);
    return 0;
}

std::string SqlValue::toText() const
{
    if (auto* i = std::get_if<int64_t>(&vData)) return std::to_string(*i);
    if (auto* d = std::get_if<double>(&vData)) {
        char buf[32];
        // Seventeen significant digits are enough to read the same double back, at the price of
        // longer texts: 0.1 becomes "0.10000000000000001".
        std::snprintf(buf, sizeof buf, "%.17g", *d);
        return buf;
    }
    if (auto* s = std::get_if<std::string>(&vData)) return *s;
    return {};
}

// The queue ----------------------------------------------------------------------------------

namespace {

// One queued call of any kind; each kind fills only the fields it uses. For Salvage, `text` is the
// path of the damaged file.
struct Request {
    enum Kind { Open, Execute, Close, Post, Salvage, ExecuteAll } kind = Execute;
    std::string text; // the path for Open, the statement for Execute
    std::vector<uint8_t> key;
    DatabaseOptions options;
    std::vector<SqlValue> params;
    Database::Done onDone;
    Database::Answer onResult;
    Database::Failed onError;
    std::vector<std::string> tables;
    std::function<void(SalvageReport)> onSalvage;
    // The batch of ExecuteAll, or for Salvage what is written beside the rows in the same
    // transaction.
    std::vector<std::pair<std::string, std::vector<SqlValue>>> statements;
    std::function<void(std::vector<SqlResult>)> onResults;
    std::function<void(size_t, size_t)> onSalvageProgress;
    // The progress of a salvage travels with its request, so it survives being put back in the
    // queue between ticks.
    std::shared_ptr<SalvageJob> job;
};

// With a handle this reads the message of its latest failed call, so take it before the handle is
// used again or closed.
SqlError lastError(sqlite3* db, int rc)
{
    return {rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

/// Runs one statement that takes no parameters and returns its first column of the first
/// row, or the error.
int runSimple(sqlite3* db, const char* sql, std::string* firstValue = nullptr)
{
    // The statement is stepped to its end even when only the first value is wanted, so that its
    // whole effect takes place and a late error is still seen. When preparing fails there is no
    // statement to finalize.
    sqlite3_stmt* stmt = nullptr;
    int rc = sqlite3_prepare_v2(db, sql, -1, &stmt, nullptr);
    if (rc != SQLITE_OK) return rc;
    bool first = true;
    while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
        if (first && firstValue) {
            auto* t = sqlite3_column_text(stmt, 0);
            *firstValue = t ? reinterpret_cast<const char*>(t) : "";
        }
        first = false;
    }
    sqlite3_finalize(stmt);
    // SQLITE_DONE is the normal end of stepping; turning it into SQLITE_OK lets callers test for
    // one success code.
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

/// Whether a file of this size lies partly past the file-size limit of the process. A write
/// there fails, and so would the engine's undoing of a write that failed part way: the file
/// would stay half written, and every read after it would fail.
bool pastSizeLimit(uint64_t size)
{
    rlimit limit{};
    return ::getrlimit(RLIMIT_FSIZE, &limit) == 0 && limit.rlim_cur != RLIM_INFINITY && size > limit.rlim_cur;
}

} // namespace

// The connection and its queue. Both the Database and the tick handler hold it, so it can outlive
// the Database for as long as a tick is running.
struct Database::State {
    sqlite3* db = nullptr;
    std::string path; ///< the open file, when it is one that is written
    std::deque<Request> queue;
    bool dead = false;

    /// A write would touch the file past the file-size limit (one set after the open).
    bool writePastSizeLimit() const
    {
        struct stat st;
        // `path` is empty for a closed, in-memory or read-only database, so the size check does
        // not apply to those. The limit is read afresh at each call.
        return !path.empty() && ::stat(path.c_str(), &st) == 0 && pastSizeLimit(static_cast<uint64_t>(st.st_size));
    }
    void refuseWrite(Request& r) const
    {
        if (r.onError) r.onError({SQLITE_FULL, "the store is larger than the file-size limit: nothing is written"});
    }

    ~State() { closeHandle(); }

    void closeHandle()
    {
        // Resetting both fields makes a second call harmless and lets runOpen, runClose and both
        // destructors share this one path.
        if (db) sqlite3_close_v2(db);
        db = nullptr;
        path.clear();
    }

    // Closes whatever was open first, so a failed open leaves no database open rather than the
    // previous one.
    void runOpen(Request& r)
    {
        closeHandle();
        const bool memory = r.text == ":memory:";
        if (!memory) {
            // A folder or a pipe is no database; the engine would fail on one and block on
            // the other.
            const FileInfo info = FileInfo::of(r.text);
            // A missing file is an error only for a read-only open; otherwise it is made below.
            if (info.kind == FileInfo::Folder || info.kind == FileInfo::Other || info.kind == FileInfo::Unreachable ||
                (info.kind == FileInfo::Missing && r.options.readOnly)) {
                if (r.onError) r.onError({SQLITE_CANTOPEN, "no database file can be opened at this path"});
                return;
            }
            if (!r.options.readOnly) {
                // The results of both calls are left aside: the open that follows decides whether
                // the path can be used.
                auto dir = fs::path(r.text).parent_path();
                if (!dir.empty()) Database::prepareFolder(dir.string());
                // Made here with its mode, so the engine's journal takes the same one.
                Database::prepareFile(r.text);
            }
        }
        const int flags = r.options.readOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE;
        int rc = sqlite3_open_v2(r.text.c_str(), &db, flags, nullptr);
        std::string check;
        // `check` stays empty unless the page check is reached, which is how the error branch
        // tells a failed check from an earlier failure.
        if (rc == SQLITE_OK) rc = keyAndCheck(db, r.key, r.options, &check);
        if (rc != SQLITE_OK) {
            // The message belongs to the handle, so it is copied before closeHandle(). After a
            // failed page check the handle's last call had succeeded, so its message would say
            // nothing and is replaced.
            SqlError err = lastError(db, rc);
            if (rc == SQLITE_CORRUPT && check != "ok" && !check.empty()) err.message = "integrity check failed";
            // A wrong key shows up as SQLITE_NOTADB, just like a file that is no database, so the
            // two cannot be told apart here.
            err.fileUnreadable = rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
            err.busy = rc == SQLITE_BUSY || rc == SQLITE_LOCKED;
            // Even a failed open can leave a handle to close. Closing before the callback also
            // means isOpen() is false when the callback asks.
            closeHandle();
            if (r.onError) r.onError(err);
            return;
        }
        // Set only after the open has passed its checks, and only for a file that can be written;
        // writePastSizeLimit() depends on that.
        if (!memory && !r.options.readOnly) path = r.text;
        if (r.onDone) r.onDone();
    }

    /// Gives the key and the page settings, then reads the schema and checks every page: a
    /// wrong key or a file that is no database fails at the first read.
    static int keyAndCheck(sqlite3* handle, const std::vector<uint8_t>& key, const DatabaseOptions& options,
                           std::string* check)
    {
        int rc = SQLITE_OK;
        // The key has to come before anything that reads the file, and the cipher page size
        // between the key and the first read. An empty key opens the file unencrypted.
        if (!key.empty()) rc = sqlite3_key(handle, key.data(), static_cast<int>(key.size()));
        if (rc == SQLITE_OK && !key.empty())
            rc = runSimple(handle, ("PRAGMA cipher_page_size = " + std::to_string(options.pageSize)).c_str());
        // The page size and the vacuum mode shape a database that has no tables yet, so both are
        // given before any table can be made.
        if (rc == SQLITE_OK) rc = runSimple(handle, ("PRAGMA page_size = " + std::to_string(options.pageSize)).c_str());
        if (rc == SQLITE_OK)
            rc = runSimple(handle, options.autoVacuum ? "PRAGMA auto_vacuum = FULL" : "PRAGMA auto_vacuum = NONE");
        // The first real read of the file: a wrong key, accepted silently by sqlite3_key, fails
        // here.
        if (rc == SQLITE_OK) rc = runSimple(handle, "SELECT count(*) FROM sqlite_master");
        if (rc == SQLITE_OK && check) {
            // quick_check succeeds as a statement even when it finds damage; its first row is "ok"
            // or a description of a problem, so the text has to be looked at as well.
            rc = runSimple(handle, "PRAGMA quick_check", check);
            if (rc == SQLITE_OK && *check != "ok") rc = SQLITE_CORRUPT;
        }
        return rc;
    }

    // Calls either onResult or onError, after the statement has been finalized, so a callback does
    // not meet a statement still open on the handle. runExecuteAll and finishSalvage call this
    // directly, inside their own transactions.
    void runExecute(Request& r)
    {
        if (!db) {
            if (r.onError) r.onError({SQLITE_MISUSE, "the database is not open"});
            return;
        }
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db, r.text.c_str(), static_cast<int>(r.text.size()), &stmt, &tail);
        // A text with nothing to run, such as an empty one or a mere comment, prepares without
        // error but yields no statement.
        if (rc != SQLITE_OK || !stmt) {
            SqlError err = rc != SQLITE_OK ? lastError(db, rc) : SqlError{SQLITE_MISUSE, "empty statement"};
            if (stmt) sqlite3_finalize(stmt);
            if (r.onError) r.onError(err);
            return;
        }
        while (tail && *tail && std::isspace(static_cast<unsigned char>(*tail))) ++tail;
        // `tail` points behind the first statement. For "SELECT 1; SELECT 2" it reaches the second
        // SELECT and the request is refused; trailing blanks pass. Parameters are counted by their
        // highest index, so "?1 + ?1" takes one value.
        if ((tail && *tail && *tail != ';') || sqlite3_bind_parameter_count(stmt) != static_cast<int>(r.params.size())) {
            sqlite3_finalize(stmt);
            if (r.onError)
                r.onError({SQLITE_MISUSE, tail && *tail && *tail != ';' ? "more than one statement"
                                                                        : "wrong number of parameters"});
            return;
        }
        // Statements that only read still run when the file is past the limit.
        if (!sqlite3_stmt_readonly(stmt) && writePastSizeLimit()) {
            sqlite3_finalize(stmt);
            refuseWrite(r);
            return;
        }
        for (size_t i = 0; i < r.params.size() && rc == SQLITE_OK; ++i) {
            // Bind positions count from 1. The loop stops at the first binding that fails, and the
            // statement is then not stepped.
            const int at = static_cast<int>(i) + 1;
            const auto& v = r.params[i].data();
            if (auto* n = std::get_if<int64_t>(&v)) rc = sqlite3_bind_int64(stmt, at, *n);
            else if (auto* d = std::get_if<double>(&v)) rc = sqlite3_bind_double(stmt, at, *d);
            else if (auto* s = std::get_if<std::string>(&v))
                rc = sqlite3_bind_text(stmt, at, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
            else rc = sqlite3_bind_null(stmt, at);
        }
        SqlResult result;
        if (rc == SQLITE_OK) {
            const int columns = sqlite3_column_count(stmt);
            while ((rc = sqlite3_step(stmt)) == SQLITE_ROW) {
                SqlRow row;
                for (int c = 0; c < columns; ++c) {
                    SqlValue value;
                    // The type is that of the stored value, not the declared one of the column, so
                    // it can differ from row to row. NULL leaves a default SqlValue.
                    switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_INTEGER: value = SqlValue(static_cast<int64_t>(sqlite3_column_int64(stmt, c))); break;
                    case SQLITE_FLOAT: value = SqlValue(sqlite3_column_double(stmt, c)); break;
                    case SQLITE_NULL: break;
                    default: {
                        // Text and blobs both end up as strings. The byte count is asked for after
                        // the text, since fetching the text may convert the value; using it keeps
                        // zero bytes inside the value.
                        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                        value = SqlValue(std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
                    }
                    }
                    // Rows are keyed by column name: in a join that selects a.id and b.id both are
                    // named "id" and the later one wins, so give such columns an alias.
                    row[sqlite3_column_name(stmt, c)] = std::move(value);
                }
                result.rows.push_back(std::move(row));
            }
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        // Asked before the statement is finalized, since it cannot be asked afterwards.
        const bool writes = !sqlite3_stmt_readonly(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK) {
            if (r.onError) r.onError(lastError(db, rc));
            return;
        }
        if (writes) {
            // Both numbers belong to the connection, not to the statement: after an UPDATE,
            // insertId still holds the id of an earlier insert.
            result.insertId = sqlite3_last_insert_rowid(db);
            result.changes = sqlite3_changes(db);
        }
        if (r.onResult) r.onResult(std::move(result));
    }

    // Runs the statements as one unit: either all are committed and their results handed over in
    // statement order, or none takes effect and the first error is reported.
    void runExecuteAll(Request& r)
    {
        if (!db) {
            if (r.onError) r.onError({SQLITE_MISUSE, "the database is not open"});
            return;
        }
        // Checked for the batch as a whole, so past the limit even a batch of reads is refused.
        if (writePastSizeLimit()) {
            refuseWrite(r);
            return;
        }
        // IMMEDIATE takes the write lock now, so a busy database shows before any statement has
        // run.
        int rc = runSimple(db, "BEGIN IMMEDIATE");
        if (rc != SQLITE_OK) {
            if (r.onError) r.onError(lastError(db, rc));
            return;
        }
        std::vector<SqlResult> results;
        std::optional<SqlError> failed;
        for (auto& [sql, params] : r.statements) {
            // runExecute finishes before it returns, so the two callbacks may refer to locals of
            // this function.
            Request one;
            one.text = sql;
            one.params = params;
            one.onResult = [&results](SqlResult res) { results.push_back(std::move(res)); };
            one.onError = [&failed](const SqlError& e) { failed = e; };
            runExecute(one);
            if (failed) break;
        }
        // A COMMIT can fail, for instance on a busy file, and leave the transaction open; it then
        // goes through the same rollback.
        if (!failed && (rc = runSimple(db, "COMMIT")) != SQLITE_OK) failed = lastError(db, rc);
        if (failed) {
            // The error was copied before this call, which would overwrite the handle's message.
            // Its own result is ignored, because the engine may already have rolled back by itself
            // after a serious error.
            runSimple(db, "ROLLBACK");
            if (r.onError) r.onError(*failed);
            return;
        }
        if (r.onResults) r.onResults(std::move(results));
    }

    /// False while the request has more to do: it is taken up again on the next tick.
    bool runSalvage(Request& r);
    // The three stages are defined further down, where SalvageJob is a complete type.
    void startSalvage(Request& r, SalvageJob& job);
    bool continueSalvage(SalvageJob& job);
    void finishSalvage(Request& r, SalvageJob& job);

    void runClose(Request& r)
    {
        closeHandle();
        if (r.onDone) r.onDone();
    }

    /// Runs the requests that were queued when this tick began; those that their completions
    /// queue wait for the next tick.
    static void tick(const std::shared_ptr<State>& self)
    {
        // The count is fixed before the loop. `dead` and the empty queue are tested each time
        // because a completion may destroy the Database, which clears the queue.
        size_t n = self->queue.size();
        while (n-- > 0 && !self->dead && !self->queue.empty()) {
            // Taken out of the queue before it runs: its callbacks may add requests, and the queue
            // must not hold a half-used one.
            Request r = std::move(self->queue.front());
            self->queue.pop_front();
            try {
                if (!self->run(r)) {
                    // Unfinished: it stays first in line, and the frame goes on.
                    self->queue.push_front(std::move(r));
                    // Returning here rather than going on to the next request keeps the order:
                    // what was queued after a salvage runs on its finished result.
                    return;
                }
            } catch (const std::exception& e) {
                // Nothing thrown below leaves the storage layer: the request fails instead.
                std::fprintf(stderr, "vyra: storage: a request failed: %s\n", e.what());
                // An exception thrown by a request's own completion ends up here too, so onError
                // can be called after onDone or onResult. What onError throws in turn is dropped,
                // and the loop goes on.
                try {
                    if (r.onError) r.onError({SQLITE_ERROR, e.what()});
                } catch (...) {
                }
            }
        }
    }

    // False means unfinished and is possible only for a salvage; the other kinds complete in one
    // call.
    bool run(Request& r)
    {
        switch (r.kind) {
        case Request::Open: runOpen(r); break;
        case Request::Execute: runExecute(r); break;
        case Request::Close: runClose(r); break;
        case Request::Post:
            if (r.onDone) r.onDone();
            break;
        case Request::Salvage: return runSalvage(r);
        case Request::ExecuteAll: runExecuteAll(r); break;
        }
        return true;
    }
};

// Salvage ------------------------------------------------------------------------------------

namespace {

// Names cannot be bound as parameters, so they are quoted into the statement, with inner quotes
// doubled: a"b becomes "a""b".
std::string sqlName(const std::string& name)
{
    std::string out = "\"";
    for (char c : name) out += c == '"' ? std::string("\"\"") : std::string(1, c);
    return out + "\"";
}

/// A table of the open database as the page reader needs it: columns, declared types and
/// the row id column.
PageTableShape shapeOf(sqlite3* handle, const std::string& table)
{
    // A table that does not exist comes back with no columns, which is how startSalvage recognises
    // it.
    PageTableShape shape;
    shape.name = table;
    sqlite3_stmt* stmt = nullptr;
    const std::string sql = "PRAGMA table_info(" + sqlName(table) + ")";
    if (sqlite3_prepare_v2(handle, sql.c_str(), -1, &stmt, nullptr) != SQLITE_OK) return shape;
    int keys = 0, key = -1;
    while (sqlite3_step(stmt) == SQLITE_ROW) {
        auto text = [stmt](int c) {
            auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
            return std::string(t ? t : "");
        };
        std::string type = text(2);
        // Column 5 of table_info is the position in the primary key, 0 for none. A column stands
        // for the row id only when it is the sole key and its type is exactly INTEGER in any case:
        // "integer" counts, "INT" does not.
        if (sqlite3_column_int(stmt, 5) > 0) {
            ++keys;
            for (auto& c : type) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            if (type == "INTEGER") key = static_cast<int>(shape.columns.size());
        }
        shape.columns.emplace_back(text(1), text(2));
    }
    sqlite3_finalize(stmt);
    // With a key of several columns none of them is the row id, even if one is an INTEGER.
    if (keys == 1) shape.rowidColumn = key;
    if (sqlite3_prepare_v2(handle, "SELECT rootpage FROM sqlite_master WHERE type = 'table' AND name = ?", -1, &stmt,
                           nullptr) == SQLITE_OK) {
        sqlite3_bind_text(stmt, 1, table.c_str(), -1, SQLITE_TRANSIENT);
        // This is the table's root page in the open database, not one read from the damaged file.
        if (sqlite3_step(stmt) == SQLITE_ROW) shape.usualRoot = static_cast<uint32_t>(sqlite3_column_int64(stmt, 0));
        sqlite3_finalize(stmt);
    }
    return shape;
}

// Maps types as runExecute does, with NULL for a value that is unset; the result codes of the
// binds are not passed on.
void bind(sqlite3_stmt* stmt, int at, const SqlValue& value)
{
    const auto& v = value.data();
    if (auto* n = std::get_if<int64_t>(&v)) sqlite3_bind_int64(stmt, at, *n);
    else if (auto* d = std::get_if<double>(&v)) sqlite3_bind_double(stmt, at, *d);
    else if (auto* s = std::get_if<std::string>(&v))
        sqlite3_bind_text(stmt, at, s->data(), static_cast<int>(s->size()), SQLITE_TRANSIENT);
    else sqlite3_bind_null(stmt, at);
}

} // namespace

/// A salvage in progress: the rows read from the damaged file's pages, written a slice at a
/// time inside one transaction of the open database.
struct SalvageJob {
    bool started = false;
    bool inTransaction = false;
    std::vector<std::pair<PageTableShape, PageTable>> tables;
    std::vector<PageRow> counters; ///< rows of the damaged file's id counters
    // `table` and `row` are the cursor where the next slice goes on. `written` counts the rows
    // tried, including those that end up lost.
    size_t table = 0, row = 0, total = 0, written = 0;
    size_t rowsPerTick = 2000;
    SalvageReport report;
};

// Reads the damaged file in full and sets up the job; only the writing is spread over ticks, so
// the rows read stay in memory until the end.
void Database::State::startSalvage(Request& r, SalvageJob& job)
{
    // Set first, so the file is read once however many ticks follow.
    job.started = true;
    job.rowsPerTick = r.options.salvageRowsPerTick;
    PageReader reader(r.text, r.key, r.options.pageSize);
    std::vector<PageTableShape> shapes;
    for (const auto& table : r.tables) {
        // The shapes come from the open database, so the tables to be filled have to exist there
        // before the salvage; one that does not is skipped.
        auto shape = shapeOf(db, table);
        if (!shape.columns.empty()) shapes.push_back(std::move(shape));
    }
    auto counters = shapeOf(db, "sqlite_sequence");
    // The engine makes sqlite_sequence only once a table uses AUTOINCREMENT. With its two columns
    // named here, the counters of the damaged file are looked for even when the open database has
    // no such table.
    if (counters.columns.empty()) counters.columns = {{"name", ""}, {"seq", ""}};
    shapes.push_back(std::move(counters));
    auto read = reader.read(shapes);
    for (auto& shape : shapes) {
        auto& t = read[shape.name];
        if (shape.name == "sqlite_sequence") {
            // The counters are set apart from the ordinary tables because finishSalvage merges
            // them by value instead of inserting them as rows.
            job.counters = std::move(t.rows);
            continue;
        }
        job.total += t.rows.size();
        job.tables.emplace_back(std::move(shape), std::move(t));
    }
    const auto damaged = reader.damagedPages();
    // True when at least one page was readable; a file with no pages gives 0 < 0 and counts as not
    // opened.
    job.report.opened = damaged.size() < reader.pageCount();
    job.report.damagedPages = static_cast<int>(damaged.size());
    job.report.pages = static_cast<int>(reader.pageCount());
    // Nothing read is still a salvage that ends: what is asked to be written beside the rows
    // is written.
    if (!job.report.opened) job.report.message = "no page of the damaged file could be read";
    // The transaction stays open across the ticks until finishSalvage commits it or rolls it back.
    job.inTransaction = runSimple(db, "BEGIN IMMEDIATE") == SQLITE_OK;
}

/// Writes the next slice of rows; true when every row is written.
bool Database::State::continueSalvage(SalvageJob& job)
{
    // A slice per tick, so that a long salvage lets the loading screen show its progress.
    size_t budget = std::max<size_t>(1, job.rowsPerTick);
    // The budget is shared by the tables: with 2000 rows per tick, a table of 5000 takes 2000,
    // 2000 and 1000, and the last tick has 1000 left for the next table.
    while (job.table < job.tables.size() && budget > 0) {
        auto& [shape, read] = job.tables[job.table];
        // Row 0 means the table is just starting. A slice that resumes a table has a row above 0,
        // so the last report entry is still the right one.
        if (job.row == 0) job.report.tables.push_back({shape.name, 0, 0, 0});
        SalvageTable& t = job.report.tables.back();
        std::string list, marks;
        for (size_t c = 0; c < shape.columns.size(); ++c) {
            // The row id column is left out because its value goes in as rowid. For t(id INTEGER
            // PRIMARY KEY, name) the statement is INSERT OR IGNORE INTO "t" (rowid, "name") VALUES
            // (?, ?).
            if (static_cast<int>(c) == shape.rowidColumn) continue;
            list += ", " + sqlName(shape.columns[c].first);
            marks += ", ?";
        }
        const std::string sql = "INSERT OR IGNORE INTO " + sqlName(shape.name) + " (rowid" + list + ") VALUES (?" + marks + ")";
        sqlite3_stmt* ins = nullptr;
        // A table that takes no such insert is counted as lost in full and passed over without
        // using any budget.
        if (sqlite3_prepare_v2(db, sql.c_str(), -1, &ins, nullptr) != SQLITE_OK) {
            t.lost = static_cast<int>(read.rows.size());
            ++job.table;
            job.row = 0;
            continue;
        }
        for (; job.row < read.rows.size() && budget > 0; ++job.row, --budget, ++job.written) {
            const PageRow& row = read.rows[job.row];
            sqlite3_reset(ins);
            // Resetting keeps the old bindings. Without clearing them, a column that could not be
            // read would get the value of the row before instead of NULL.
            sqlite3_clear_bindings(ins);
            sqlite3_bind_int64(ins, 1, row.rowid);
            int at = 2;
            for (size_t c = 0; c < shape.columns.size(); ++c) {
                if (static_cast<int>(c) == shape.rowidColumn) continue;
                // A value that could not be read whole is left out, never stored in part.
                if (c < row.values.size() && row.values[c]) bind(ins, at, *row.values[c]);
                // Moves on even when nothing was bound, so the later values keep their own
                // columns.
                ++at;
            }
            // OR IGNORE ends with SQLITE_DONE even when a row is skipped, say because its id is
            // already there. The change count tells the difference, and a skipped row counts as
            // lost.
            if (sqlite3_step(ins) == SQLITE_DONE && sqlite3_changes(db) > 0) {
                ++t.kept;
                if (row.partial) ++t.partial;
            } else {
                ++t.lost;
            }
        }
        // The statement does not outlive the slice; the next tick prepares it again for the same
        // table.
        sqlite3_finalize(ins);
        if (job.row >= read.rows.size()) {
            ++job.table;
            job.row = 0;
        }
    }
    return job.table >= job.tables.size();
}

void Database::State::finishSalvage(Request& r, SalvageJob& job)
{
    // The id counters, so that an id of a row that could not be read is not given again.
    for (const auto& row : job.counters) {
        // A counter is of use only when both its name and its number were read.
        if (row.values.size() < 2 || !row.values[0] || !row.values[1]) continue;
        const std::string name = row.values[0]->toText();
        const int64_t seq = row.values[1]->toInt();
        if (std::find(r.tables.begin(), r.tables.end(), name) == r.tables.end()) continue;
        sqlite3_stmt* up = nullptr;
        // max() keeps the counter from going backwards. If the damaged file had given ids up to
        // 120 but only rows up to 97 were read, the counter becomes 120 and the next id is 121.
        if (sqlite3_prepare_v2(db, "UPDATE sqlite_sequence SET seq = max(seq, ?1) WHERE name = ?2", -1, &up, nullptr) != SQLITE_OK)
            continue;
        sqlite3_bind_int64(up, 1, seq);
        sqlite3_bind_text(up, 2, name.c_str(), -1, SQLITE_TRANSIENT);
        // Whether a row changed decides if one has to be added: sqlite_sequence has no unique key,
        // so inserting without looking could give a table two counters.
        const bool updated = sqlite3_step(up) == SQLITE_DONE && sqlite3_changes(db) > 0;
        sqlite3_finalize(up);
        if (updated) continue;
        sqlite3_stmt* add = nullptr;
        if (sqlite3_prepare_v2(db, "INSERT INTO sqlite_sequence (name, seq) VALUES (?1, ?2)", -1, &add, nullptr) == SQLITE_OK) {
            sqlite3_bind_text(add, 1, name.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_int64(add, 2, seq);
            sqlite3_step(add);
            sqlite3_finalize(add);
        }
    }
    // What the caller adds to the same transaction (the mark that the salvage is done).
    bool extrasWritten = true;
    // Every statement is tried even after one has failed, but a single failure stops the commit
    // below.
    for (auto& [sql, params] : r.statements) {
        std::optional<SqlError> failed;
        Request one;
        one.text = sql;
        one.params = params;
        one.onError = [&failed](const SqlError& e) { failed = e; };
        runExecute(one);
        if (failed) extrasWritten = false;
    }
    if (!job.inTransaction || !extrasWritten || runSimple(db, "COMMIT") != SQLITE_OK) {
        if (job.inTransaction) runSimple(db, "ROLLBACK");
        job.report.message = "the rows read could not be written";
        job.report.committed = false;
        // After the rollback none of these rows is in the database, so the report must not count
        // them as kept.
        for (auto& t : job.report.tables) t.kept = t.partial = 0;
        return;
    }
    job.report.committed = true;
}

// Runs one slice per call: the first call reads the damaged file and writes the first rows, and
// the last one commits and reports.
bool Database::State::runSalvage(Request& r)
{
    if (!r.job) r.job = std::make_shared<SalvageJob>();
    SalvageJob& job = *r.job;
    auto finish = [&] {
        if (r.onSalvage) r.onSalvage(std::move(job.report));
        return true;
    };
    if (!job.started) {
        // Looked at only at the start: the salvage stays first in the queue, so no queued close
        // can come between its slices.
        if (!db) {
            job.report.message = "the database is not open";
            return finish();
        }
        startSalvage(r, job);
    }
    if (!continueSalvage(job)) {
        // Progress is reported only while work remains; the last slice is announced by onSalvage
        // instead.
        if (r.onSalvageProgress) r.onSalvageProgress(job.written, job.total);
        return false; // taken up again on the next tick
    }
    finishSalvage(r, job);
    return finish();
}

Database::Database() : vState(std::make_shared<State>())
{
    // Past a file-size limit a write must fail with an error, not stop the program.
    static const bool sizeLimitIgnored = std::signal(SIGXFSZ, SIG_IGN) != SIG_ERR;
    (void)sizeLimitIgnored;
    // The handler holds its own share of the state, not a pointer to this object.
    Runtime::get().onTick(vScope, [state = vState] {
        auto keep = state; // a completion may destroy the Database that owns it
        State::tick(keep);
    });
}

Database::~Database()
{
    // Marked dead first, so a tick that is running stops after the current request. Requests still
    // queued are dropped without their callbacks being called.
    vState->dead = true;
    vState->queue.clear();
    vState->closeHandle();
}

// Like the other calls that take callbacks, this only queues the request: nothing is opened and no
// callback runs before a tick.
void Database::open(std::string path, std::vector<uint8_t> key, DatabaseOptions options, Done onOpen, Failed onError)
{
    Request r;
    r.kind = Request::Open;
    r.text = std::move(path);
    r.key = std::move(key);
    r.options = options;
    r.onDone = std::move(onOpen);
    r.onError = std::move(onError);
    vState->queue.push_back(std::move(r));
}

void Database::execute(std::string sql, std::vector<SqlValue> params, Answer onResult, Failed onError)
{
    Request r;
    r.kind = Request::Execute;
    r.text = std::move(sql);
    r.params = std::move(params);
    r.onResult = std::move(onResult);
    r.onError = std::move(onError);
    vState->queue.push_back(std::move(r));
}

void Database::close(Done onClosed)
{
    Request r;
    r.kind = Request::Close;
    r.onDone = std::move(onClosed);
    vState->queue.push_back(std::move(r));
}

// `fn` runs once the requests queued before it are done, which makes this a marker in the
// sequence.
void Database::post(Done fn)
{
    Request r;
    r.kind = Request::Post;
    r.onDone = std::move(fn);
    vState->queue.push_back(std::move(r));
}

// The rows go into the database that is open when the request's turn comes; `key` and the page
// size describe the damaged file.
void Database::salvage(std::string damagedPath, std::vector<uint8_t> key, DatabaseOptions options,
                       std::vector<std::string> tables, std::function<void(SalvageReport)> onDone,
                       std::vector<std::pair<std::string, std::vector<SqlValue>>> alsoWrite,
                       std::function<void(size_t done, size_t total)> onProgress)
{
    Request r;
    r.kind = Request::Salvage;
    r.text = std::move(damagedPath);
    r.key = std::move(key);
    r.options = options;
    r.tables = std::move(tables);
    r.onSalvage = std::move(onDone);
    r.statements = std::move(alsoWrite);
    r.onSalvageProgress = std::move(onProgress);
    vState->queue.push_back(std::move(r));
}

void Database::executeAll(std::vector<std::pair<std::string, std::vector<SqlValue>>> statements,
                          std::function<void(std::vector<SqlResult>)> onResult, Failed onError)
{
    Request r;
    r.kind = Request::ExecuteAll;
    r.statements = std::move(statements);
    r.onResults = std::move(onResult);
    r.onError = std::move(onError);
    vState->queue.push_back(std::move(r));
}

// Tells the state as of the requests already run: directly after open() it is still what it was
// before.
bool Database::isOpen() const { return vState->db != nullptr; }
bool Database::isReadOnly() const { return vState->db && sqlite3_db_readonly(vState->db, "main") == 1; }
// An unfinished salvage counts between ticks, while a request is not counted during its own
// callbacks.
size_t Database::pending() const { return vState->queue.size(); }

namespace {
const char* const kSideFiles[] = {"-journal", "-wal", "-shm"};
}

// A file that is not there is no error, so removing twice succeeds. After a failure the remaining
// files are still tried.
bool Database::removeFiles(const std::string& path)
{
    std::error_code ec;
    bool ok = true;
    fs::remove(path, ec);
    if (ec) ok = false;
    for (const char* side : kSideFiles) {
        // The side files go with the database: a journal left behind could be applied to a new
        // file of the same name.
        fs::remove(path + side, ec);
        if (ec) ok = false;
    }
    return ok && !fs::exists(path);
}

bool Database::renameNoReplace(const std::string& from, const std::string& to)
{
    // The check and the rename are one step in the kernel, so an existing `to` makes this fail
    // rather than be replaced.
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    // A file system without the flag: look first (a narrow race, on a folder only this
    // program writes to).
    struct stat st;
    // lstat does not follow links, so a dangling link at `to` counts as taken too. Any error other
    // than "not there" also means no.
    if (::lstat(to.c_str(), &st) == 0 || errno != ENOENT) return false;
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool Database::prepareFile(const std::string& path)
{
    // O_EXCL makes this succeed only when the file is new; one that exists takes the path below
    // and keeps its content.
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
    if (fd >= 0) {
        ::fchmod(fd, 0600);
        ::close(fd);
        return true;
    }
    struct stat st;
    if (errno != EEXIST || ::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    // Keeps the owner's bits and drops the rest: 0644 becomes 0600, and a read-only 0444 becomes
    // 0400.
    const mode_t tight = st.st_mode & 0700;
    return (st.st_mode & 07777) == tight || ::chmod(path.c_str(), tight) == 0;
}

// Makes the missing parents first: for /a/b/c where only /a exists, it makes /a/b and then /a/b/c.
bool Database::prepareFolder(const std::string& dir)
{
    if (dir.empty()) return false;
    struct stat st;
    if (::stat(dir.c_str(), &st) == 0) return S_ISDIR(st.st_mode); // not ours: its mode stays
    // Each folder made here is the owner's only; those that exist keep their mode.
    const auto parent = fs::path(dir).lexically_normal().parent_path();
    // The root is its own parent, and comparing the two ends the recursion there.
    if (!parent.empty() && parent != fs::path(dir).lexically_normal() && ::stat(parent.c_str(), &st) != 0 &&
        !prepareFolder(parent.string()))
        return false;
    // If something else made the folder in the meantime, that is as good as having made it,
    // provided it is a folder.
    if (::mkdir(dir.c_str(), 0700) != 0) return errno == EEXIST && ::stat(dir.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
    // Made here: exactly the owner's (not the group bit a parent may hand down).
    return ::chmod(dir.c_str(), 0700) == 0;
}

FileInfo FileInfo::of(const std::string& path)
{
    FileInfo info;
    struct stat st;
    if (::stat(path.c_str(), &st) != 0) {
        // Only ENOENT counts as missing. A path that cannot be looked at, for lack of rights for
        // instance, must not pass for one where a new file may be made.
        info.kind = errno == ENOENT ? Missing : Unreachable;
        return info;
    }
    info.kind = S_ISREG(st.st_mode) ? File : S_ISDIR(st.st_mode) ? Folder : Other;
    info.size = static_cast<uint64_t>(st.st_size);
    info.readable = ::access(path.c_str(), R_OK) == 0;
    // A file larger than the file-size limit cannot be written safely (see pastSizeLimit).
    info.writable = ::access(path.c_str(), W_OK) == 0 && !(info.kind == File && pastSizeLimit(info.size));
    return info;
}

// Making a file in a folder takes both the right to write to it and the right to enter it.
bool FileInfo::folderWritable(const std::string& dir) { return ::access(dir.c_str(), W_OK | X_OK) == 0; }

int SalvageReport::kept(const std::string& table) const
{
    for (const auto& t : tables)
        if (t.table == table) return t.kept;
    return 0;
}

// Key derivation -----------------------------------------------------------------------------

KeyDerivation::KeyDerivation(std::string saltPath) : vSaltPath(std::move(saltPath)) {}

bool KeyDerivation::isStrong(const std::string& password)
{
    // Length is counted in bytes, so a character that takes several bytes in UTF-8 counts more
    // than once.
    if (password.size() < 12) return false;
    bool upper = false, lower = false, digit = false, symbol = false;
    for (unsigned char c : password) {
        // Each byte falls into one class at most. Bytes from 0x80 up that are not taken as letters
        // count as symbols, while a space adds to the length but to no class.
        if (std::isupper(c)) upper = true;
        else if (std::islower(c)) lower = true;
        else if (std::isdigit(c)) digit = true;
        else if (std::isgraph(c) || c >= 0x80) symbol = true;
    }
    return upper && lower && digit && symbol;
}

// The same password, salt and iteration count give the same key each time. An empty result means
// failure, so callers test the size.
std::vector<uint8_t> KeyDerivation::pbkdf2(const std::string& password, const std::vector<uint8_t>& salt,
                                           int iterations, int length)
{
    std::vector<uint8_t> out(static_cast<size_t>(length));
    if (PKCS5_PBKDF2_HMAC(password.data(), static_cast<int>(password.size()), salt.data(),
                          static_cast<int>(salt.size()), iterations, EVP_sha256(), length, out.data()) != 1)
        return {};
    return out;
}

std::vector<uint8_t> KeyDerivation::randomBytes(size_t n)
{
    std::vector<uint8_t> out(n);
    if (RAND_bytes(out.data(), static_cast<int>(n)) != 1) return {};
    return out;
}

bool KeyDerivation::saltIsWhole(const std::string& saltPath)
{
    const FileInfo info = FileInfo::of(saltPath);
    if (info.kind != FileInfo::File || !info.readable || info.size != kSaltBytes) return false;
    std::ifstream in(saltPath, std::ios::binary);
    // Room for one byte more than a salt: a file that has grown since its size was taken yields
    // the extra byte and is refused.
    std::vector<char> bytes(kSaltBytes + 1);
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    return in.gcount() == static_cast<std::streamsize>(kSaltBytes);
}

std::optional<std::vector<uint8_t>> KeyDerivation::derive(const std::string& password) const
{
    // Tested before the salt is looked at, so a weak password does not leave a new salt file
    // behind.
    if (!isStrong(password)) return std::nullopt;
    std::vector<uint8_t> salt;
    const FileInfo info = FileInfo::of(vSaltPath);
    // A new salt is made only when there is none. A damaged or unreadable one gives no key
    // instead, because another salt would mean another key, and a database encrypted with the old
    // key would no longer open.
    if (info.kind == FileInfo::Missing) {
        salt = randomBytes(kSaltBytes);
        if (salt.size() != kSaltBytes) return std::nullopt;
        auto dir = fs::path(vSaltPath).parent_path();
        if (!dir.empty()) Database::prepareFolder(dir.string());
        // Written beside and renamed, so a salt file is whole or absent; the rename never
        // replaces a salt that appeared meanwhile.
        const std::string tmp = vSaltPath + ".new";
        // Truncating clears what an interrupted run left under this name, and O_NOFOLLOW refuses
        // to write through a link.
        const int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0600);
        if (fd < 0) return std::nullopt;
        ::fchmod(fd, 0600);
        // The bytes are synced before the rename, so the final name does not come to stand for a
        // file whose content is not yet on disk.
        const bool written = ::write(fd, salt.data(), salt.size()) == static_cast<ssize_t>(salt.size()) && ::fsync(fd) == 0;
        ::close(fd);
        // When another salt has appeared meanwhile, this attempt gives none and drops its own; a
        // later call finds the file and uses it.
        if (!written || !Database::renameNoReplace(tmp, vSaltPath)) {
            ::unlink(tmp.c_str());
            return std::nullopt;
        }
    } else {
        if (!saltIsWhole(vSaltPath)) return std::nullopt;
        Database::prepareFile(vSaltPath); // tightens its mode; the bytes stay
        std::ifstream in(vSaltPath, std::ios::binary);
        salt.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        // Checked again because the file was opened anew after saltIsWhole().
        if (salt.size() != kSaltBytes) return std::nullopt;
    }
    auto key = pbkdf2(password, salt, kIterations, kKeyBytes);
    // Catches the empty vector that pbkdf2 returns on failure, which runOpen would otherwise take
    // as a wish for no encryption.
    if (key.size() != static_cast<size_t>(kKeyBytes)) return std::nullopt;
    return key;
}

} // namespace vyra
