// Damaged stores: what a start keeps is every row a page-level reading of the damaged file
// finds, and those rows are the rows that were written.
#include <gtest/gtest.h>

#include <set>

#include <signal.h>
#include <sys/wait.h>

#include "app/StoreFixture.hpp"
#include "platform/storage/PageReader.hpp"

namespace vyra {
namespace {

using namespace storetest;

// Fixture for stores that are damaged on purpose. fill() builds a store through the normal save
// calls and records it twice: as rows in `written` and as raw bytes in `intact`. Each test then
// reads the file page by page with PageReader, or spoils a copy of the bytes and starts on it, and
// compares the outcome with those two records.
class StoreDamageTest : public DatabaseTest {
protected:
    /// Six players whose faces run over pages of their own, 288 statistics rows, badges and a
    /// selection: every kind of page a store has.
    void fill()
    {
        start();
        for (int i = 0; i < 6; ++i) {
            // Every row must be larger than a 1024-byte page so that it spills into overflow
            // pages. Player 0 gets three faces of 901 characters, 2703 in one row; player 5 gets
            // three of 2401.
            const std::string face(900 + 300 * i, static_cast<char>('a' + i));
            save->insertUser(nullptr, "Player" + std::to_string(i), 1 + i % 3, i, 10 * i, face + "0", face + "1", face + "2");
        }
        for (int i = 0; i < 288; ++i) {
            save->addStatsGameStart("SimplePlay", 1, {101 + i % 7, 1, "0.0.1"}, 1 + i % 6, 2);
            save->addStatsGameStop(i % 5, 3, 1000 + i);
        }
        save->newTagAdd(3, 101);
        save->newTagAdd(1, 0);
        settle();
        save->saveSelection({save->getUser(2), save->getUser(5)});
        save->setConfigValue("lang", "fr");
        settle();
        // The rows are read while the store is still open. The bytes are taken after save.reset()
        // has closed it, so that they are those of a finished file.
        for (const auto& t : VYRA_Save::salvagedTables()) written[t] = rowsOf(t);
        save.reset();
        intact = readBytes(dbPath());
    }

    /// Every row of a table by row id, as the engine reads it.
    std::map<int64_t, SqlRow> rowsOf(const std::string& table)
    {
        std::map<int64_t, SqlRow> out;
        // The row id gets an alias of its own because a row is a map keyed by column name, and `*`
        // may bring the same id under the table's own name for it. The alias is erased again so
        // that only real columns are left to compare.
        for (auto& row : query("SELECT rowid AS \"(rowid)\", * FROM \"" + table + "\"")) {
            const int64_t id = row.at("(rowid)").toInt();
            row.erase("(rowid)");
            out[id] = std::move(row);
        }
        return out;
    }

    // Derives the key from the salt file as it stands at the moment of the call, so the salt that
    // belongs to the store must be in place by then.
    std::vector<uint8_t> key() { return *KeyDerivation((dir / "vyra3.salt").string()).derive(settings::databasePassword()); }

    std::vector<PageTableShape> shapes()
    {
        // The shapes as the salvage takes them from a new store.
        std::vector<PageTableShape> out;
        for (const auto& t : VYRA_Save::salvagedTables()) {
            PageTableShape shape{t, {}, -1};
            for (const auto& c : query("PRAGMA table_info(\"" + t + "\")")) {
                // In table_info, pk is 0 for a column outside the primary key and counts from 1
                // inside it. The size is taken before the column is appended, so it is that
                // column's own index; -1 stays where there is no key column.
                if (c.at("pk").toInt() == 1) shape.rowidColumn = static_cast<int>(shape.columns.size());
                shape.columns.emplace_back(c.at("name").toText(), c.at("type").toText());
            }
            out.push_back(std::move(shape));
        }
        return out;
    }

    // Table name, then row id, then the row as the engine read it before any damage.
    std::map<std::string, std::map<int64_t, SqlRow>> written;
    // The undamaged file. Each case alters a copy, so no damage carries over to the next.
    std::string intact;
};

TEST_F(StoreDamageTest, APageReadingOfAWholeStoreFindsEveryRow)
{
    fill();
    // This start serves only to read the table shapes. The store is closed again before the reader
    // opens the file.
    start();
    const auto tables = shapes();
    save.reset();
    PageReader reader(dbPath().string(), key(), 1024);
    ASSERT_TRUE(reader.opened());
    EXPECT_TRUE(reader.damagedPages().empty());
    auto read = reader.read(tables);
    for (const auto& t : VYRA_Save::salvagedTables()) {
        SCOPED_TRACE(t);
        EXPECT_TRUE(read[t].whole);
        ASSERT_EQ(read[t].rows.size(), written[t].size());
        for (const auto& row : read[t].rows) {
            EXPECT_FALSE(row.partial);
            const auto& expected = written[t].at(row.rowid);
            const auto& shape = *std::find_if(tables.begin(), tables.end(), [&](const auto& s) { return s.name == t; });
            for (size_t c = 0; c < shape.columns.size(); ++c)
                EXPECT_EQ(*row.values[c], expected.at(shape.columns[c].first)) << shape.columns[c].first;
        }
    }
    // Every kind of page is there for the damage cases below to spoil.
    std::set<std::pair<std::string, int>> kinds;
    // The damage cases pick their pages by table and kind, so a kind missing here would leave them
    // no page to spoil.
    for (const auto& [page, use] : reader.pageMap()) kinds.insert({use.table, use.kind});
    EXPECT_TRUE(kinds.count({"sqlite_master", PageReader::PageUse::Interior}));
    EXPECT_TRUE(kinds.count({"sqlite_master", PageReader::PageUse::Leaf}));
    EXPECT_TRUE(kinds.count({"Users", PageReader::PageUse::Interior}));
    EXPECT_TRUE(kinds.count({"Users", PageReader::PageUse::Overflow}));
    EXPECT_TRUE(kinds.count({"Stats_Games", PageReader::PageUse::Interior}));
    EXPECT_TRUE(kinds.count({"Stats_Games", PageReader::PageUse::Leaf}));
}

// The intact file is read first to learn which pages each row lies on. Each case then works out
// from its lost pages alone which rows can survive, and holds both a fresh page reading and a real
// start to exactly that.
TEST_F(StoreDamageTest, AStartKeepsEveryRowThatThePagesOfTheDamagedFileStillHold)
{
    fill();
    start();
    const auto tables = shapes();
    save.reset();
    PageReader whole(dbPath().string(), key(), 1024);
    auto map = whole.read(tables);
    const auto& uses = whole.pageMap();
    const uint32_t pages = whole.pageCount();
    // The nth page of a kind, counted from 0 in the order of the page map. The count drops only on
    // a match, because && stops at the first false test. Pages are numbered from 1, so 0 means
    // there is none.
    auto pageOf = [&](const std::string& table, PageReader::PageUse::Kind kind, int nth = 0) -> uint32_t {
        for (const auto& [page, use] : uses)
            if (use.table == table && use.kind == kind && nth-- == 0) return page;
        return 0;
    };
    const uint32_t usersRoot = map["Users"].root, statsRoot = map["Stats_Games"].root;

    struct Case {
        std::string name;
        std::set<uint32_t> damaged; ///< pages whose bytes are flipped
        size_t cutTo = 0;           ///< or the length the file is cut to
    };
    std::vector<Case> cases = {
        {"header page", {1}},
        {"schema page", {pageOf("sqlite_master", PageReader::PageUse::Leaf)}},
        {"root of the players", {usersRoot}},
        {"root of the statistics", {statsRoot}},
        {"a leaf of the players", {pageOf("Users", PageReader::PageUse::Leaf, 1)}},
        {"a leaf of the statistics", {pageOf("Stats_Games", PageReader::PageUse::Leaf, 2)}},
        {"an overflow page of a face", {pageOf("Users", PageReader::PageUse::Overflow, 3)}},
        {"the last page cut off", {}, (pages - 1) * 1024},
        {"cut to a quarter", {}, pages / 4 * 1024},
        {"cut to half", {}, pages / 2 * 1024 + 300},
        {"cut inside the second page", {}, 1500},
    };
    // An interior page below a root, where the statistics tree has one.
    for (uint32_t n = 1;; ++n) {
        // The search ends at 0, when no further interior page is found. If the root is the only
        // one, no case is added.
        const uint32_t p = pageOf("Stats_Games", PageReader::PageUse::Interior, static_cast<int>(n));
        if (!p) break;
        if (p != statsRoot) {
            cases.push_back({"an interior page of the statistics", {p}});
            break;
        }
    }

    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::set<uint32_t> lost = c.damaged;
        std::string bytes = intact;
        // Page p begins at (p - 1) * 1024, so for page 3 the byte changed is 2748. A single
        // flipped bit is expected to cost the whole page.
        for (uint32_t p : c.damaged) bytes[(p - 1) * 1024 + 700] ^= 0x20;
        if (c.cutTo) {
            bytes.resize(c.cutTo);
            // The first page no longer complete is the first one lost: a cut to 1500 bytes gives
            // 1500 / 1024 + 1 = 2, so page 2 and all after it are gone.
            for (uint32_t p = static_cast<uint32_t>(c.cutTo / 1024) + 1; p <= pages; ++p) lost.insert(p);
        }
        // What can be read: rows whose leaf is whole; whole rows where their values' pages are too.
        std::map<std::string, std::set<int64_t>> readable, wholeRows;
        for (const auto& [table, t] : map)
            for (const auto& row : t.rows) {
                // The first page of a row is its leaf. Interior pages are not asked about, so a
                // damaged interior root costs no rows here, and the salvage has to reach the
                // leaves without it.
                if (lost.count(row.pages.front())) continue;
                readable[table].insert(row.rowid);
                if (std::none_of(row.pages.begin(), row.pages.end(), [&](uint32_t p) { return lost.count(p) > 0; }))
                    wholeRows[table].insert(row.rowid);
            }

        fs::remove(dbPath());
        for (const auto& f : asideFiles()) fs::remove(f);
        writeBytes(dbPath(), bytes);
        // This reading comes before the start, which moves the damaged file aside and puts a new
        // store in its place.
        PageReader damagedReader(dbPath().string(), key(), 1024);
        auto found = damagedReader.read(tables);

        logs.clear();
        start();
        EXPECT_TRUE(save->notice().damaged);
        EXPECT_EQ(save->notice().playersKept, static_cast<int>(readable["Users"].size()));
        ASSERT_EQ(asideFiles().size(), 1u);
        EXPECT_EQ(readBytes(asideFiles()[0]), bytes) << "the damaged file is kept as it was";
        for (const auto& t : VYRA_Save::salvagedTables()) {
            SCOPED_TRACE(t);
            const auto kept = rowsOf(t);
            std::set<int64_t> keptIds, foundIds;
            for (const auto& [id, row] : kept) keptIds.insert(id);
            for (const auto& row : found[t].rows) foundIds.insert(row.rowid);
            if (t == "Config") {
                // A new store has its thirteen rows whatever was kept.
                for (int64_t id : readable[t]) EXPECT_TRUE(keptIds.count(id)) << id;
                continue;
            }
            EXPECT_EQ(keptIds, readable[t]);
            EXPECT_EQ(foundIds, readable[t]);
            for (const auto& [id, row] : kept) {
                const auto& before = written[t].at(id);
                for (const auto& [column, value] : row) {
                    // A row that lost a value's page may hold null there, but never a value that
                    // differs from the one written.
                    if (wholeRows[t].count(id)) EXPECT_EQ(value, before.at(column)) << id << " " << column;
                    else EXPECT_TRUE(value.isNull() || value == before.at(column)) << id << " " << column;
                }
            }
        }
        // Ids are never given again, even where their rows are lost.
        save->addStatsGameStart("SimplePlay", 1, {101, 1, "0.0.1"}, 1, 2);
        settle();
        // The set is sorted, so rbegin() is the highest id that could be read; with none left, the
        // new id need only be above 0.
        EXPECT_GT(save->lastGameStatId(), static_cast<int64_t>(readable["Stats_Games"].empty() ? 0 : *readable["Stats_Games"].rbegin()));
        save.reset();
    }
}

} // namespace
} // namespace vyra

namespace vyra {
namespace {

// Two kinds of damage times seven stopping points. Each run kills a start midway in a child
// process, then starts again in the parent on whatever files were left behind.
TEST_F(StoreDamageTest, AStartStoppedAtAnyStepOfItsSalvageIsTakenUpAgainAndSaysSo)
{
    fill();
    start();
    const auto tables = shapes();
    save.reset();
    PageReader whole(dbPath().string(), key(), 1024);
    auto map = whole.read(tables);
    uint32_t statsLeaf = 0;
    for (const auto& [page, use] : whole.pageMap())
        if (use.table == "Stats_Games" && use.kind == PageReader::PageUse::Leaf) statsLeaf = page;
    ASSERT_NE(statsLeaf, 0u);
    std::string damaged = intact;
    damaged[(statsLeaf - 1) * 1024 + 600] ^= 0x01;
    const std::string salt = readBytes(dir / "vyra3.salt");
    struct Spoil {
        const char* name;
        std::string store, salt; ///< what the start finds
    };
    // The second store has sound pages but a salt that no longer matches, so all its rows are
    // expected back.
    const std::vector<Spoil> spoils = {{"a damaged page", damaged, salt}, {"a salt with a byte added", intact, salt + "!"}};

    const std::vector<std::string> stops = {"salvage-begin", "salvage-schema",    "salvage-rows",
                                            "salvage-committed", "salvage-aside", "salvage-in-place", "ready"};
    for (const auto& spoil : spoils)
    for (const auto& stop : stops) {
        SCOPED_TRACE(std::string(spoil.name) + ", stopped at " + stop);
        for (const auto& e : fs::directory_iterator(dir)) fs::remove_all(e.path());
        writeBytes(dbPath(), spoil.store);
        writeBytes(dir / "vyra3.salt", salt);
        PageReader reader(dbPath().string(), key(), 1024);
        auto readable = reader.read(tables);
        // The reader above needed the true salt to derive its key; the spoiled one goes in only
        // afterwards, for the start to find.
        writeBytes(dir / "vyra3.salt", spoil.salt);

        // The start is killed at that step, in a process of its own.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            auto o = options();
            o.salvageRowsPerTick = 40;
            o.atStartStep = [stop](const char* step) {
                // SIGKILL cannot be caught, so no destructor or cleanup runs and the files stay
                // just as this step left them.
                if (stop == step) ::kill(::getpid(), SIGKILL);
            };
            o.onReady = [stop] {
                if (stop == "ready") ::kill(::getpid(), SIGKILL);
            };
            auto s = VYRA_Save::create(o);
            for (int i = 0; i < 2000; ++i) tick();
            ::_exit(3); // the step never came
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        ASSERT_TRUE(WIFSIGNALED(status)) << "the start went past " << stop;

        logs.clear();
        start();
        // The damage must be reported even when the stopped start had already finished its
        // salvage, as with "ready": the notice lasts until noticeShown().
        EXPECT_TRUE(save->notice().damaged);
        EXPECT_EQ(save->notice().keptAs, "vyra3-unreadable-1.db");
        EXPECT_EQ(readBytes(dir / "vyra3-unreadable-1.db"), spoil.store);
        if (spoil.salt != salt) {
            EXPECT_EQ(readBytes(dir / "vyra3-unreadable-1.salt"), spoil.salt);
        }
        EXPECT_EQ(readBytes(dir / "vyra3.salt").size(), 16u);
        EXPECT_FALSE(fs::exists(dir / "vyra3-salvage.db"));
        EXPECT_FALSE(fs::exists(dir / "vyra3-salvage.salt"));
        for (const auto& t : VYRA_Save::salvagedTables()) {
            if (t == "Config") continue;
            SCOPED_TRACE(t);
            EXPECT_EQ(rowsOf(t).size(), readable[t].rows.size());
        }
        // The damage hit a statistics leaf or the salt, not a page of the players, so all six must
        // be back.
        EXPECT_EQ(save->getNbUsers(), 6);
        EXPECT_EQ(save->notice().playersKept, 6);
        // Once told, a later start is quiet.
        save->noticeShown();
        // Settled before closing, so that the next start finds the notice marked as shown.
        settle();
        save.reset();
        start();
        EXPECT_FALSE(save->notice().any());
        save.reset();
    }
}

} // namespace
} // namespace vyra
