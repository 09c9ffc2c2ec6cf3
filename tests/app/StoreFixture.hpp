/*
 * Gives database tests a running service whose time moves only when a test ticks it. One runtime
 * and one manual clock serve the whole suite, while the folder, service handle and recorded
 * callbacks belong to a single test. A test calls start, which creates the service and ticks until
 * it reports ready or failed, and then query, which ticks until the rows arrive. Nothing here
 * waits on real time.
 */
#pragma once
// The database service on the real encrypted engine, in a fresh folder per test.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>

#include <unistd.h>

#include "Tools/store/NewTag.hpp"
#include "Tools/Settings.hpp"
#include "Tools/store/VYRA_Save.hpp"
#include "VYRA_Games.hpp"
#include "platform/app/Runtime.hpp"

namespace vyra::storetest {

namespace fs = std::filesystem;

/// Every game of the list, by id.
inline std::vector<int> allGames()
{
    std::vector<int> ids = VYRA_Games::listOrder();
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A file that cannot be opened reads as an empty string, the same as an empty file.
inline std::string readBytes(const fs::path& p)
{
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void writeBytes(const fs::path& p, const std::string& bytes)
{
    std::ofstream out(p, std::ios::binary | std::ios::trunc);
    out << bytes;
}

class DatabaseTest : public ::testing::Test {
protected:
    static void SetUpTestSuite()
    {
        runtime = new Runtime(RuntimeOptions{.width = 64, .height = 96});
        auto c = std::make_unique<ManualClock>(Date{2025, 3, 5});
        // The raw pointer is taken before the move, which leaves c null; the runtime then owns the
        // clock.
        clock = c.get();
        runtime->setClock(std::move(c));
    }
    static void TearDownTestSuite()
    {
        delete runtime;
        runtime = nullptr;
    }

    void SetUp() override
    {
        static int n = 0;
        // The process id separates test processes running side by side, the counter the tests
        // within one.
        dir = fs::temp_directory_path() / ("vyra-db-test-" + std::to_string(::getpid()) + "-" + std::to_string(++n));
        fs::remove_all(dir);
        fs::create_directories(dir);
    }
    void TearDown() override
    {
        // Released before the folder goes, and while the vectors the callbacks write to still
        // exist: members die in reverse order, so those would go before save.
        save.reset();
        fs::remove_all(dir);
    }

    /// Ticks until `done` holds; false after `limit` ticks.
    static bool tickUntil(const std::function<bool()>& done, int limit = 600)
    {
        // The condition is checked before each tick and once after the last; 600 ticks are ten
        // simulated seconds.
        for (int i = 0; i < limit; ++i) {
            if (done()) return true;
            tick();
        }
        return done();
    }
public:
    /// One frame: a sixtieth of a second passes.
    static void tick()
    {
        clock->advance(1000.0 / 60);
        runtime->tick();
    }
    static void ticks(int n)
    {
        for (int i = 0; i < n; ++i) tick();
    }

protected:

    VYRA_Save::Options options()
    {
        VYRA_Save::Options o;
        o.storageDir = dir.string();
        o.setInitStep = [this](int s) { steps.push_back(s); };
        o.onReady = [this] { ++ready; };
        o.onFailed = [this] { ++failed; };
        o.onReset = [this] { ++resets; };
        o.playableGames = [] { return allGames(); };
        // Keeps the key's last character, so a key ending in 7 gives "Robot 7"; an empty key would
        // make substr throw.
        o.getText = [](const std::string& key) { return "Robot " + key.substr(key.size() - 1); };
        o.reportError = [this](const std::string& text) { errors.push_back(text); };
        o.log = [this](const std::string& text) { logs.push_back(text); };
        return o;
    }

    /// A service that has finished its start sequence.
    void start(VYRA_Save::Options o)
    {
        // ready keeps counting over several starts in one test: a second start begins at 1 and
        // must reach 2.
        const int before = ready;
        // An earlier service is let go only after the new one is created; reset save first if it
        // must be closed by then.
        save = VYRA_Save::create(std::move(o));
        ASSERT_TRUE(tickUntil([&] { return ready > before || failed > 0; }));
        ASSERT_EQ(ready, before + 1);
    }
    void start() { start(options()); }

    SqlRows query(const std::string& sql, std::vector<SqlValue> params = {})
    {
        SqlRows out;
        bool done = false;
        save->doSQL(sql, std::move(params), [&](const SqlRows& rows) {
            out = rows;
            done = true;
        });
        // Without an answer in time the test fails but goes on with empty rows, on which count's
        // at(0) throws.
        EXPECT_TRUE(tickUntil([&] { return done; }));
        return out;
    }
    int64_t count(const std::string& table) { return query("SELECT COUNT(*) AS n FROM " + table).at(0).at("n").toInt(); }
    /// Lets every statement issued so far run.
    void settle() { query("SELECT 1"); }

    fs::path dbPath() const { return dir / "vyra3.db"; }
    std::vector<fs::path> asideFiles() const
    {
        std::vector<fs::path> out;
        // rfind from position 0 matches only at the start of the name; the order of the results is
        // unspecified.
        for (const auto& e : fs::directory_iterator(dir))
            if (e.path().filename().string().rfind("vyra3-unreadable-", 0) == 0) out.push_back(e.path());
        return out;
    }

    static inline Runtime* runtime = nullptr;
    static inline ManualClock* clock = nullptr;
    fs::path dir;
    std::shared_ptr<VYRA_Save> save;
    std::vector<int> steps;
    std::vector<std::string> errors;
    std::vector<std::string> logs;
    int ready = 0, failed = 0, resets = 0;
};

} // namespace vyra::storetest
