#include "platform/storage/Database.hpp"

#define SQLITE_HAS_CODEC 1
#include <sqlcipher/sqlite3.h>

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <cctype>
#include <cstdlib>
#include <deque>
#include <filesystem>
#include <fstream>
#include <system_error>

#include "platform/app/Runtime.hpp"

namespace vyra {

namespace fs = std::filesystem;

// SqlValue -----------------------------------------------------------------------------------

int64_t SqlValue::toInt() const
{
    if (auto* i = std::get_if<int64_t>(&vData)) return *i;
    if (auto* d = std::get_if<double>(&vData)) return static_cast<int64_t>(*d);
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
        std::snprintf(buf, sizeof buf, "%.17g", *d);
        return buf;
    }
    if (auto* s = std::get_if<std::string>(&vData)) return *s;
    return {};
}

// The queue ----------------------------------------------------------------------------------

namespace {

struct Request {
    enum Kind { Open, Execute, Close, Post } kind = Execute;
    std::string text; // the path for Open, the statement for Execute
    std::vector<uint8_t> key;
    DatabaseOptions options;
    std::vector<SqlValue> params;
    Database::Done onDone;
    Database::Answer onResult;
    Database::Failed onError;
};

SqlError lastError(sqlite3* db, int rc)
{
    return {rc, db ? sqlite3_errmsg(db) : sqlite3_errstr(rc)};
}

/// Runs one statement that takes no parameters and returns its first column of the first
/// row, or the error.
int runSimple(sqlite3* db, const char* sql, std::string* firstValue = nullptr)
{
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
    return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

} // namespace

struct Database::State {
    sqlite3* db = nullptr;
    std::deque<Request> queue;
    bool dead = false;

    ~State() { closeHandle(); }

    void closeHandle()
    {
        if (db) sqlite3_close_v2(db);
        db = nullptr;
    }

    void runOpen(Request& r)
    {
        closeHandle();
        std::error_code ec;
        auto dir = fs::path(r.text).parent_path();
        if (!dir.empty()) fs::create_directories(dir, ec);
        int rc = sqlite3_open_v2(r.text.c_str(), &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
        if (rc == SQLITE_OK && !r.key.empty())
            rc = sqlite3_key(db, r.key.data(), static_cast<int>(r.key.size()));
        if (rc == SQLITE_OK) {
            const std::string pageSize = "PRAGMA cipher_page_size = " + std::to_string(r.options.pageSize);
            if (!r.key.empty()) rc = runSimple(db, pageSize.c_str());
        }
        if (rc == SQLITE_OK) {
            const std::string pageSize = "PRAGMA page_size = " + std::to_string(r.options.pageSize);
            rc = runSimple(db, pageSize.c_str());
        }
        if (rc == SQLITE_OK)
            rc = runSimple(db, r.options.autoVacuum ? "PRAGMA auto_vacuum = FULL" : "PRAGMA auto_vacuum = NONE");
        // The first read decrypts page 1: a wrong key or a file that is no database fails here.
        if (rc == SQLITE_OK) rc = runSimple(db, "SELECT count(*) FROM sqlite_master");
        std::string check;
        if (rc == SQLITE_OK) rc = runSimple(db, "PRAGMA quick_check", &check);
        if (rc == SQLITE_OK && check != "ok") rc = SQLITE_CORRUPT;
        if (rc != SQLITE_OK) {
            SqlError err = lastError(db, rc);
            if (rc == SQLITE_CORRUPT && check != "ok" && !check.empty()) err.message = "integrity check failed";
            err.fileUnreadable = rc == SQLITE_NOTADB || rc == SQLITE_CORRUPT;
            closeHandle();
            if (r.onError) r.onError(err);
            return;
        }
        if (r.onDone) r.onDone();
    }

    void runExecute(Request& r)
    {
        if (!db) {
            if (r.onError) r.onError({SQLITE_MISUSE, "the database is not open"});
            return;
        }
        sqlite3_stmt* stmt = nullptr;
        const char* tail = nullptr;
        int rc = sqlite3_prepare_v2(db, r.text.c_str(), static_cast<int>(r.text.size()), &stmt, &tail);
        if (rc != SQLITE_OK || !stmt) {
            SqlError err = rc != SQLITE_OK ? lastError(db, rc) : SqlError{SQLITE_MISUSE, "empty statement"};
            if (stmt) sqlite3_finalize(stmt);
            if (r.onError) r.onError(err);
            return;
        }
        while (tail && *tail && std::isspace(static_cast<unsigned char>(*tail))) ++tail;
        if ((tail && *tail && *tail != ';') || sqlite3_bind_parameter_count(stmt) != static_cast<int>(r.params.size())) {
            sqlite3_finalize(stmt);
            if (r.onError)
                r.onError({SQLITE_MISUSE, tail && *tail && *tail != ';' ? "more than one statement"
                                                                        : "wrong number of parameters"});
            return;
        }
        for (size_t i = 0; i < r.params.size() && rc == SQLITE_OK; ++i) {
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
                    switch (sqlite3_column_type(stmt, c)) {
                    case SQLITE_INTEGER: value = SqlValue(static_cast<int64_t>(sqlite3_column_int64(stmt, c))); break;
                    case SQLITE_FLOAT: value = SqlValue(sqlite3_column_double(stmt, c)); break;
                    case SQLITE_NULL: break;
                    default: {
                        auto* t = reinterpret_cast<const char*>(sqlite3_column_text(stmt, c));
                        value = SqlValue(std::string(t ? t : "", static_cast<size_t>(sqlite3_column_bytes(stmt, c))));
                    }
                    }
                    row[sqlite3_column_name(stmt, c)] = std::move(value);
                }
                result.rows.push_back(std::move(row));
            }
            if (rc == SQLITE_DONE) rc = SQLITE_OK;
        }
        const bool writes = !sqlite3_stmt_readonly(stmt);
        sqlite3_finalize(stmt);
        if (rc != SQLITE_OK) {
            if (r.onError) r.onError(lastError(db, rc));
            return;
        }
        if (writes) {
            result.insertId = sqlite3_last_insert_rowid(db);
            result.changes = sqlite3_changes(db);
        }
        if (r.onResult) r.onResult(std::move(result));
    }

    void runClose(Request& r)
    {
        closeHandle();
        if (r.onDone) r.onDone();
    }

    /// Runs the requests that were queued when this tick began; those that their completions
    /// queue wait for the next tick.
    static void tick(const std::shared_ptr<State>& self)
    {
        size_t n = self->queue.size();
        while (n-- > 0 && !self->dead && !self->queue.empty()) {
            Request r = std::move(self->queue.front());
            self->queue.pop_front();
            switch (r.kind) {
            case Request::Open: self->runOpen(r); break;
            case Request::Execute: self->runExecute(r); break;
            case Request::Close: self->runClose(r); break;
            case Request::Post:
                if (r.onDone) r.onDone();
                break;
            }
        }
    }
};

Database::Database() : vState(std::make_shared<State>())
{
    Runtime::get().onTick(vScope, [state = vState] {
        auto keep = state; // a completion may destroy the Database that owns it
        State::tick(keep);
    });
}

Database::~Database()
{
    vState->dead = true;
    vState->queue.clear();
    vState->closeHandle();
}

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

void Database::post(Done fn)
{
    Request r;
    r.kind = Request::Post;
    r.onDone = std::move(fn);
    vState->queue.push_back(std::move(r));
}

bool Database::isOpen() const { return vState->db != nullptr; }
size_t Database::pending() const { return vState->queue.size(); }

namespace {
const char* const kSideFiles[] = {"-journal", "-wal", "-shm"};
}

bool Database::removeFiles(const std::string& path)
{
    std::error_code ec;
    bool ok = true;
    fs::remove(path, ec);
    if (ec) ok = false;
    for (const char* side : kSideFiles) {
        fs::remove(path + side, ec);
        if (ec) ok = false;
    }
    return ok && !fs::exists(path);
}

bool Database::moveFiles(const std::string& path, const std::string& newPath)
{
    std::error_code ec;
    fs::rename(path, newPath, ec);
    if (ec) return false;
    // A journal left beside the new file would be rolled back into it: it goes with its file.
    for (const char* side : kSideFiles) {
        if (fs::exists(path + side, ec)) fs::rename(path + side, newPath + side, ec);
    }
    return true;
}

// Key derivation -----------------------------------------------------------------------------

KeyDerivation::KeyDerivation(std::string saltPath) : vSaltPath(std::move(saltPath)) {}

bool KeyDerivation::isStrong(const std::string& password)
{
    if (password.size() < 12) return false;
    bool upper = false, lower = false, digit = false, symbol = false;
    for (unsigned char c : password) {
        if (std::isupper(c)) upper = true;
        else if (std::islower(c)) lower = true;
        else if (std::isdigit(c)) digit = true;
        else if (std::isgraph(c) || c >= 0x80) symbol = true;
    }
    return upper && lower && digit && symbol;
}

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

std::optional<std::vector<uint8_t>> KeyDerivation::derive(const std::string& password) const
{
    if (!isStrong(password)) return std::nullopt;
    constexpr size_t kSaltBytes = 16;
    std::vector<uint8_t> salt;
    {
        std::ifstream in(vSaltPath, std::ios::binary);
        if (in) salt.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    if (salt.size() != kSaltBytes) {
        salt = randomBytes(kSaltBytes);
        if (salt.size() != kSaltBytes) return std::nullopt;
        std::error_code ec;
        auto dir = fs::path(vSaltPath).parent_path();
        if (!dir.empty()) fs::create_directories(dir, ec);
        // Written beside and renamed, so a salt file is whole or absent.
        const std::string tmp = vSaltPath + ".new";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out.write(reinterpret_cast<const char*>(salt.data()), static_cast<std::streamsize>(salt.size()));
            if (!out.flush()) return std::nullopt;
        }
        fs::rename(tmp, vSaltPath, ec);
        if (ec) return std::nullopt;
    }
    auto key = pbkdf2(password, salt, kIterations, kKeyBytes);
    if (key.size() != static_cast<size_t>(kKeyBytes)) return std::nullopt;
    return key;
}

} // namespace vyra
