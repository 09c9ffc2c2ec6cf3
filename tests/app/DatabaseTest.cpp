// The database service on the real encrypted engine, in a fresh folder per test.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <random>

#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include "Tools/store/NewTag.hpp"
#include "Tools/Settings.hpp"
#include "Tools/store/VYRA_Save.hpp"
#include "platform/app/Paths.hpp"
#include "platform/app/Runtime.hpp"
#include "app/StoreFixture.hpp"

namespace vyra {
namespace {

namespace fs = std::filesystem;
using namespace storetest;


// The layer ----------------------------------------------------------------------------------

TEST_F(DatabaseTest, RequestsRunInOrderOnLaterTicksAndValuesAreBound)
{
    // The lambdas given to this object write into `seen`, `rows` and `order`, so no answer may
    // arrive after those are gone; each part of the test therefore waits for its last answer
    // before going on.
    Database db;
    std::vector<std::string> seen;
    // Opening is a queued request like the others. The statements below are asked for before it
    // has answered, and `seen` records the order in which the answers come.
    db.open((dir / "plain.db").string(), KeyDerivation::randomBytes(16), {}, [&] { seen.push_back("open"); },
            [&](const SqlError& e) { seen.push_back("open failed " + e.message); });
    db.execute("CREATE TABLE t (a TEXT, b INTEGER)", {}, [&](SqlResult) { seen.push_back("create"); }, nullptr);
    // The text holds both kinds of quote, a statement end and a comment start. Pasted into the SQL
    // it would end the literal early; it comes back unchanged because it travels as a bound value.
    const std::string tricky = "O'Brien\"; DROP TABLE t; --";
    db.execute("INSERT INTO t (a, b) VALUES (?, ?)", {tricky, 7},
               [&](SqlResult r) { seen.push_back("insert " + std::to_string(r.insertId)); }, nullptr);
    // A statement that fails in the middle of the queue answers through its own error callback,
    // and the SELECT queued behind it must still run.
    db.execute("SELECT nonsense FROM nowhere", {}, nullptr, [&](const SqlError&) { seen.push_back("error"); });
    SqlRows rows;
    // The third column is always NULL, to check that a missing value can be told from empty text
    // or a zero.
    db.execute("SELECT a, b, NULL AS c FROM t", {}, [&](SqlResult r) { rows = r.rows; seen.push_back("select"); },
               nullptr);
    EXPECT_TRUE(seen.empty()) << "nothing completes inside the call that asked";
    ASSERT_TRUE(tickUntil([&] { return seen.size() == 5; }));
    // The insert reports id 1 because SQLite numbers the first row of an empty table 1.
    EXPECT_EQ(seen, (std::vector<std::string>{"open", "create", "insert 1", "error", "select"}));
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("a").toText(), tricky);
    EXPECT_EQ(rows[0].at("b").toInt(), 7);
    EXPECT_TRUE(rows[0].at("c").isNull());

    // A request queued from a completion runs after those queued before it.
    std::vector<int> order;
    db.execute("SELECT 1", {}, [&](SqlResult) {
        order.push_back(1);
        db.execute("SELECT 3", {}, [&](SqlResult) { order.push_back(3); }, nullptr);
    }, nullptr);
    db.execute("SELECT 2", {}, [&](SqlResult) { order.push_back(2); }, nullptr);
    ASSERT_TRUE(tickUntil([&] { return order.size() == 3; }));
    EXPECT_EQ(order, (std::vector<int>{1, 2, 3}));

    // The first password has lower and upper case, a digit and a sign but only eight characters,
    // so its length is what refuses it. The second has fifteen characters but no capital. The
    // third has twelve characters of all four kinds and passes.
    EXPECT_FALSE(KeyDerivation::isStrong("short1A!"));
    EXPECT_FALSE(KeyDerivation::isStrong("alllowercase12!"));
    EXPECT_TRUE(KeyDerivation::isStrong("Fr0lix#Br1mb"));
}

TEST_F(DatabaseTest, ADestroyedDatabaseCallsNothingBack)
{
    bool called = false;
    {
        // The inner block ends before any tick, so the object is destroyed while its open request
        // is still waiting for an answer.
        Database db;
        db.open((dir / "x.db").string(), KeyDerivation::randomBytes(16), {}, [&] { called = true; },
                [&](const SqlError&) { called = true; });
    }
    // These ticks give a late answer the chance to arrive; either callback, success or failure,
    // would set the flag.
    ticks(3);
    EXPECT_FALSE(called);
}

// Start sequence, schema, configuration -----------------------------------------------------

TEST_F(DatabaseTest, FirstStartMakesSevenTablesAndThirteenConfigRowsOfText)
{
    start();
    EXPECT_EQ(steps, (std::vector<int>{3, 4, 5, 6, 7, 8, 9}));
    EXPECT_TRUE(errors.empty()) << errors.front();

    // SQLite adds `sqlite_sequence` by itself for AUTOINCREMENT columns, so it is left out by
    // name. The rowid order of the schema table is the order in which the tables were made, and
    // the comparison below depends on it.
    const auto tables = query("SELECT name FROM sqlite_master WHERE type = 'table' AND name <> 'sqlite_sequence' ORDER BY rowid");
    std::vector<std::string> names;
    for (const auto& r : tables) names.push_back(r.at("name").toText());
    EXPECT_EQ(names, (std::vector<std::string>{"Config", "UserSelection", "Users", "SoloStars", "Stats_Games", "NewTag", "Achieve"}));

    // `typeof` gives the type SQLite really stored, not the declared one, so a volume written as
    // the number 100 instead of the text "100" would be caught here.
    const auto rows = query(R"(SELECT "key", "value", typeof("value") AS t FROM "Config")");
    ASSERT_EQ(rows.size(), 13u);
    std::map<std::string, std::string> stored;
    for (const auto& r : rows) {
        EXPECT_EQ(r.at("t").toText(), "text") << r.at("key").toText();
        stored[r.at("key").toText()] = r.at("value").toText();
    }
    const std::map<std::string, std::string> expected = {
        {"music_volume", "100"}, {"sound_volume", "100"}, {"games_category_1", "1"}, {"games_category_2", "0"},
        {"games_category_3", "0"}, {"total_games", "46"}, {"tutorial_step", "0"}, {"tutorial_ia", "3"},
        {"tutorial_games", "101,102,103,105,106,107,108,109,110,111,116,117,118,121,122,123,124,127,128,129,130,132,133,134,135,136,137,202,203,204"},
        {"flip_camera", ""}, {"lang", ""}, {"firstpick_page_0", "0"}, {"firstpick_page_1", "0"}};
    EXPECT_EQ(stored, expected);
    // The service's own copy of the settings must agree with what the file holds, without another
    // start.
    for (const auto& [key, value] : expected) EXPECT_EQ(save->configValue(key), value) << key;

    // An unencrypted SQLite file begins with a fixed 16-byte header, so its absence shows that
    // even the first page is encrypted. The explicit length 16 keeps the header's closing null
    // byte, which a plain string literal would lose. The size check fits pages of 1024 bytes.
    const std::string bytes = readBytes(dbPath());
    EXPECT_EQ(bytes.size() % 1024, 0u);
    EXPECT_NE(bytes.substr(0, 16), std::string("SQLite format 3\0", 16));

    // Without the key the file is no database.
    save.reset();
    // An empty key asks for a plain database. The service was closed just before, so the refusal
    // comes from the file's content and not from a lock.
    Database bare;
    std::optional<SqlError> refused;
    bare.open(dbPath().string(), {}, {}, [] {}, [&](const SqlError& e) { refused = e; });
    ASSERT_TRUE(tickUntil([&] { return refused.has_value(); }));
    EXPECT_TRUE(refused->fileUnreadable);
}

TEST_F(DatabaseTest, ASecondStartKeepsValuesAndAddsNoRows)
{
    ConfigMap config;
    // No start stores -1, so finding 0 after the start proves that the value was loaded and not
    // merely left alone.
    int tutorialStep = -1;
    std::vector<int> known;
    auto o = options();
    // The service is given pointers to the test's own variables: the start fills them, and
    // `saveTutorial` later takes the step to store from there.
    o.config = &config;
    o.tutorialStep = &tutorialStep;
    o.tutorialGames = &known;
    start(o);
    EXPECT_EQ(tutorialStep, 0);
    // The default list of tutorial games above has thirty ids, and each becomes one number here.
    EXPECT_EQ(known.size(), 30u);
    save->setConfigValue("lang", "fr");
    EXPECT_EQ(asText(config.at("lang")), "fr") << "the map holds a value before its update runs";
    save->setMusicVolume(0);
    // The test changes its own variable; `saveTutorial` takes no argument and picks up the 6
    // through the pointer in the options.
    tutorialStep = 6;
    save->saveTutorial();
    // A row written by plain SQL, under a key that has no default, stands for a setting this
    // program does not know. The next start must neither drop it nor leave it out of the map.
    save->doSQL(R"(INSERT INTO "Config" ("key", "value") VALUES ('old_key', 'kept'))");
    settle();

    save.reset();
    // Put back to -1, so that the 6 expected below can have come from the file alone.
    tutorialStep = -1;
    start(o);
    // Thirteen default rows and the one with the unknown key.
    EXPECT_EQ(count("Config"), 14);
    EXPECT_EQ(config.at("lang"), Value(std::string("fr")));
    EXPECT_EQ(config.at("music_volume"), Value(std::string("0")));
    EXPECT_EQ(config.at("old_key"), Value(std::string("kept")));
    EXPECT_EQ(tutorialStep, 6);
    // The text is placed after FROM, so a condition can follow the table name.
    EXPECT_EQ(count("sqlite_master WHERE type = 'table'"), 8) << "seven tables and the sequence table";
}

// Files that cannot be opened ----------------------------------------------------------------

TEST_F(DatabaseTest, AFileThatCannotBeReadWholeIsSalvagedAndKeptAside)
{
    // `spoil` changes the store on disk while no service has it open. `playersKept` is how many
    // players the next start should bring back.
    struct Case {
        const char* name;
        std::function<void(const fs::path&)> spoil;
        int playersKept;
    };
    // Cutting at 1500 bytes leaves the first page of 1024 whole and 476 bytes of the second, too
    // little for any player to survive.
    const std::vector<Case> cases = {
        {"truncated", [](const fs::path& p) { writeBytes(p, readBytes(p).substr(0, 1500)); }, 0},
        {"last page damaged", [](const fs::path& p) {
             // Bytes 100 to 199 of the last page are changed. XOR with a value other than zero
             // alters each of them for certain, and all other pages stay as they were.
             std::string b = readBytes(p);
             for (size_t i = b.size() - 1024 + 100; i < b.size() - 1024 + 200; ++i) b[i] = static_cast<char>(b[i] ^ 0x5A);
             writeBytes(p, b);
         }, 1},
        {"corrupted", [](const fs::path& p) {
             // Every third byte from the very first one is overwritten, so no page escapes. The
             // fixed seed makes the damage the same in each run.
             std::string b = readBytes(p);
             std::mt19937 gen(7);
             for (size_t i = 0; i < b.size(); i += 3) b[i] = static_cast<char>(gen());
             writeBytes(p, b);
         }, 0},
        {"wrong key", [](const fs::path& p) {
             // The same file under another installation's salt.
             writeBytes(p.parent_path() / "vyra3.salt", std::string(16, 'x'));
         }, 0},
        {"not a database", [](const fs::path& p) { writeBytes(p, std::string(4096, 'z')); }, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case begins with an empty folder, so the numbers of set-aside files start at 1
        // again.
        fs::remove_all(dir);
        fs::create_directories(dir);
        start();
        save->insertUser(nullptr, "Alice", 2, 1, 0, "a", "b", "c");
        // Enough statistics rows to fill the last pages, so that their damage spares Alice.
        for (int i = 0; i < 60; ++i) save->addStatsGameStart("SimplePlay", 1, {109, 1, "0.0.1"}, 1, 2);
        // The queued writes must have reached the file before the service is closed and the file
        // is changed behind its back.
        settle();
        save.reset();
        c.spoil(dbPath());
        // Taken after the damage, since the file set aside must hold exactly what the start found,
        // damage included. In the wrong-key case the store's own bytes are untouched.
        const std::string spoiled = readBytes(dbPath());

        // Messages from the first start are dropped, so that the last log line checked below
        // belongs to the start that met the damage.
        errors.clear();
        logs.clear();
        start();
        EXPECT_EQ(save->getNbUsers(), c.playersKept);
        save->noticeShown();
        EXPECT_EQ(count("Config"), 13) << "the mark of an untold salvage goes once it is told";
        const auto aside = asideFiles();
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(aside[0].filename(), "vyra3-unreadable-1.db");
        EXPECT_EQ(readBytes(aside[0]), spoiled);
        // `noticeShown` has removed the stored mark, but the notice of the running service still
        // answers until the next start.
        EXPECT_TRUE(save->notice().damaged);
        EXPECT_EQ(save->notice().playersKept, c.playersKept);
        EXPECT_EQ(save->notice().keptAs, "vyra3-unreadable-1.db");
        ASSERT_FALSE(logs.empty());
        EXPECT_NE(logs.back().find("vyra3-unreadable-1.db"), std::string::npos) << logs.back();
        if (c.playersKept) {
            // Alice was the first player inserted, and a salvaged player keeps its id, so she is
            // still number 1.
            const auto alice = save->getUser(1);
            ASSERT_TRUE(alice);
            EXPECT_EQ(alice->vFaces, (std::vector<std::string>{"a", "b", "c"}));
        }
        save.reset();
    }
}

TEST_F(DatabaseTest, ASalvageBringsBackEveryRowThatCanStillBeRead)
{
    // Players with faces long enough to need pages of their own, then statistics rows that
    // fill the last pages of the file.
    start();
    // With pages of 1024 bytes each face needs about three pages of its own. The digit added at
    // the end differs for the three faces, so a face brought back in the wrong place would be
    // noticed.
    const std::string faceA(3000, 'A'), faceB(3000, 'B');
    save->insertUser(nullptr, "Ann", 1, 3, 10, faceA + "0", faceA + "1", faceA + "2");
    save->insertUser(nullptr, "Ben", 2, 5, 20, faceB + "0", faceB + "1", faceB + "2");
    save->newTagAdd(3, 101);
    save->setConfigValue("lang", "fr");
    for (int i = 0; i < 300; ++i) {
        save->addStatsGameStart("SimplePlay", 1, {101, 1, "0.0.1"}, 1, 2);
        // Both scores and the duration depend on `i`, so no two rows are alike: row 1 holds 0, 300
        // and 1000, row 2 holds 1, 299 and 1001. A row rebuilt from parts of two others cannot
        // pass the comparison below.
        save->addStatsGameStop(i, 300 - i, 1000 + i);
    }
    settle();
    // The ids run from 1 to 300 without a gap, so the row with id n is at index n - 1; the
    // comparison after the salvage relies on this.
    const auto statsBefore = query(R"(SELECT * FROM "Stats_Games" ORDER BY "g_id")");
    ASSERT_EQ(statsBefore.size(), 300u);
    save.reset();

    // Page n lies at (n - 1) * 1024. The tables' first pages come first, then Ann's faces;
    // the last page holds statistics rows only.
    std::string bytes = readBytes(dbPath());
    const size_t pages = bytes.size() / 1024;
    // One bit is flipped in the middle of the page: for page 12 that is byte 11 * 1024 + 512 =
    // 11776. The lambda changes the copy in memory, so nothing reaches the disk until the copy is
    // written back.
    auto damage = [&bytes](size_t page) { bytes[(page - 1) * 1024 + 512] ^= 0x10; };
    damage(12);    // inside Ann's faces
    damage(pages); // a page of statistics rows
    writeBytes(dbPath(), bytes);

    start();
    EXPECT_TRUE(save->notice().damaged);
    ASSERT_EQ(save->getNbUsers(), 2);
    auto ann = save->getUser(1), ben = save->getUser(2);
    ASSERT_TRUE(ann && ben);
    EXPECT_EQ(ann->vUsername, "Ann");
    EXPECT_EQ(ann->vPuppetId, 3);
    EXPECT_EQ(ann->vHue, 10);
    ASSERT_EQ(ann->vFaces.size(), 3u);
    int annFacesKept = 0;
    for (size_t i = 0; i < 3; ++i) {
        // A face that could not be read comes back as empty text. Anything else must match to the
        // last character, because half a face would be worse than none.
        EXPECT_TRUE(ann->vFaces[i].empty() || ann->vFaces[i] == faceA + std::to_string(i)) << "never a spoiled face";
        annFacesKept += ann->vFaces[i].empty() ? 0 : 1;
    }
    EXPECT_LT(annFacesKept, 3) << "the damaged page held one of Ann's faces";
    // Ben's pages were not touched, so damage in Ann's row must not cost the row that follows it.
    EXPECT_EQ(ben->vFaces, (std::vector<std::string>{faceB + "0", faceB + "1", faceB + "2"}));
    EXPECT_EQ(save->configValue("lang"), "fr");
    EXPECT_TRUE(save->newTag()->isNew(3, 101));

    // The statistics rows that come back are the rows that were there, unchanged; only
    // those of the damaged page are missing.
    const auto statsAfter = query(R"(SELECT * FROM "Stats_Games" ORDER BY "g_id")");
    // Between 251 and 299 rows may return: one damaged page must cost at least one row, but
    // nowhere near the whole table.
    EXPECT_GT(statsAfter.size(), 250u);
    EXPECT_LT(statsAfter.size(), 300u);
    for (const auto& row : statsAfter) {
        const auto id = row.at("g_id").toInt();
        // These two checks stop the test before an id outside 1 to 300 could be used as an index.
        ASSERT_GE(id, 1);
        ASSERT_LE(id, 300);
        EXPECT_EQ(row, statsBefore[static_cast<size_t>(id - 1)]);
    }
    // Ids are not given again, even those of rows that were lost.
    save->addStatsGameStart("SimplePlay", 1, {101, 1, "0.0.1"}, 1, 2);
    settle();
    // The highest id ever given was 300. It may have been on the damaged page, yet the next row
    // gets 301, so the salvage carries the id counter over and does not restart from the highest
    // row it could read.
    EXPECT_EQ(save->lastGameStatId(), 301);
}

TEST_F(DatabaseTest, SaltsAndOddFilesAreSetAsideTogetherAndNothingIsReplaced)
{
    // `saltAside` and `storeAside` say which of the two files the start should move away. A salt
    // that is missing cannot be moved, but its store still has to go, because no key for it can be
    // made.
    struct Case {
        const char* name;
        std::function<void(const fs::path& dir)> spoil;
        bool saltAside, storeAside;
        int playersKept = 0; ///< a salt with a byte added still begins with the salt
    };
    const std::vector<Case> cases = {
        {"salt with a byte added", [](const fs::path& d) { writeBytes(d / "vyra3.salt", readBytes(d / "vyra3.salt") + "!"); }, true, true, 1},
        {"salt cut short", [](const fs::path& d) { writeBytes(d / "vyra3.salt", readBytes(d / "vyra3.salt").substr(0, 9)); }, true, true},
        {"salt replaced by a folder", [](const fs::path& d) {
             // The file must go first, since a folder cannot be made under a name in use. The
             // inner folder makes it a folder with content, to show that it is moved whole.
             fs::remove(d / "vyra3.salt");
             fs::create_directories(d / "vyra3.salt" / "inside");
         }, true, true},
        {"salt missing", [](const fs::path& d) { fs::remove(d / "vyra3.salt"); }, false, true},
        {"store replaced by a folder", [](const fs::path& d) {
             // The store is moved in two steps, because its name has to be free before a folder
             // can take it. It ends up inside that folder, where the test can look for it
             // afterwards.
             fs::rename(d / "vyra3.db", d / "old.db");
             fs::create_directories(d / "vyra3.db");
             fs::rename(d / "old.db", d / "vyra3.db" / "old.db");
         }, false, true},
        {"store replaced by a pipe", [](const fs::path& d) {
             // Opening a pipe for reading waits until someone writes to it, so a start that
             // treated it as an ordinary file could hang here.
             fs::remove(d / "vyra3.db");
             ASSERT_EQ(::mkfifo((d / "vyra3.db").c_str(), 0600), 0);
         }, false, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(dir);
        fs::create_directories(dir);
        start();
        save->insertUser(nullptr, "Alice", 2, 1, 0, "a", "b", "c");
        settle();
        save.reset();
        // An earlier start's set-aside files keep their names.
        writeBytes(dir / "vyra3-unreadable-1.db", "earlier");
        // One earlier file uses number 1 and the other number 2. The next pair must pass over both
        // numbers, although each is taken for one kind of file only, and so becomes 3.
        writeBytes(dir / "vyra3-unreadable-2.salt", "earlier salt");
        c.spoil(dir);
        // Only regular files are read: a folder has no bytes to give, and reading the pipe would
        // wait for a writer.
        const std::string storeBytes = fs::is_regular_file(dbPath()) ? readBytes(dbPath()) : "";
        const std::string saltBytes = fs::is_regular_file(dir / "vyra3.salt") ? readBytes(dir / "vyra3.salt") : "";

        logs.clear();
        start();
        EXPECT_TRUE(save->notice().damaged);
        EXPECT_FALSE(save->notice().inMemory);
        EXPECT_EQ(readBytes(dir / "vyra3-unreadable-1.db"), "earlier");
        EXPECT_EQ(readBytes(dir / "vyra3-unreadable-2.salt"), "earlier salt");
        const fs::path store3 = dir / "vyra3-unreadable-3.db", salt3 = dir / "vyra3-unreadable-3.salt";
        // `symlink_status` looks at the directory entry itself, without following or opening it,
        // so a file, a folder and a pipe all count as present.
        EXPECT_EQ(fs::exists(fs::symlink_status(store3)), c.storeAside);
        EXPECT_EQ(fs::exists(fs::symlink_status(salt3)), c.saltAside);
        if (fs::is_regular_file(store3)) {
            EXPECT_EQ(readBytes(store3), storeBytes);
        }
        if (fs::is_regular_file(salt3) && !saltBytes.empty()) {
            EXPECT_EQ(readBytes(salt3), saltBytes);
        }
        if (fs::is_directory(salt3)) {
            EXPECT_TRUE(fs::is_directory(salt3 / "inside"));
        }
        if (fs::is_directory(store3)) {
            // The store that was put inside the folder is still made of whole pages, so the move
            // did not cut it.
            EXPECT_EQ(readBytes(store3 / "old.db").size() % 1024, 0u);
        }
        EXPECT_EQ(save->notice().keptAs, c.storeAside ? "vyra3-unreadable-3.db" : "vyra3-unreadable-3.salt");
        // A new pair: a whole salt and a store that works.
        EXPECT_EQ(readBytes(dir / "vyra3.salt").size(), 16u);
        // Until the notice has been shown, the settings table holds one more row that marks it,
        // and the count below would be 14.
        save->noticeShown();
        EXPECT_EQ(count("Config"), 13);
        EXPECT_EQ(save->getNbUsers(), c.playersKept);
        EXPECT_EQ(save->notice().playersKept, c.playersKept);
        // A write followed by another start proves that the new salt and the new store belong
        // together: a key made from any other salt would not open the file.
        save->insertUser(nullptr, "Bob", 2, 1, 0, "", "", "");
        settle();
        save.reset();
        start();
        EXPECT_EQ(save->getNbUsers(), c.playersKept + 1) << "the new pair opens again";
        // A notice that has been shown is not given again at the next start.
        EXPECT_FALSE(save->notice().any());
        save.reset();
    }
}

TEST_F(DatabaseTest, TheFolderAndFilesAreTheOwnersOnly)
{
    // Neither of these two folders exists yet, so the start has to make both of them.
    dir = dir / "made" / "here";
    start();
    save->insertUser(nullptr, "Alice", 2, 1, 0, "", "", "");
    settle();
    // The mask 07777 keeps the set-id and sticky bits as well as the access rights. A missing file
    // gives -1, which cannot equal any expected mode.
    auto mode = [](const fs::path& p) {
        struct stat st;
        return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
    };
    EXPECT_EQ(mode(dir), 0700);
    EXPECT_EQ(mode(dbPath()), 0600);
    EXPECT_EQ(mode(dir / "vyra3.salt"), 0600);
    save.reset();
    // Files made by an earlier version are tightened, never opened wider; a folder that
    // exists is not the program's to change.
    ::chmod(dir.c_str(), 0755);
    ::chmod(dbPath().c_str(), 0644);
    ::chmod((dir / "vyra3.salt").c_str(), 0444);
    start();
    EXPECT_EQ(mode(dir), 0755);
    EXPECT_EQ(mode(dbPath()), 0600);
    // Rights are taken away, never added: 0644 becomes 0600, but 0444 becomes 0400. Setting 0600
    // outright would have given the owner a write right that the file did not have.
    EXPECT_EQ(mode(dir / "vyra3.salt"), 0400);
    EXPECT_EQ(save->getNbUsers(), 1);
}

TEST_F(DatabaseTest, ALockedStoreIsWaitedForAndOpensWhenLetGo)
{
    start();
    save->insertUser(nullptr, "Alice", 2, 1, 0, "", "", "");
    settle();
    save.reset();

    // Another connection holds the file in an exclusive transaction.
    auto key = KeyDerivation((dir / "vyra3.salt").string()).derive(settings::databasePassword());
    ASSERT_TRUE(key);
    // This second connection uses the key made from the same salt and password as the service's;
    // with any other key it could not open the store, let alone lock it.
    Database holder;
    bool holding = false;
    holder.open(dbPath().string(), *key, {}, [] {}, nullptr);
    // An exclusive transaction in SQLite keeps other connections from writing, and with a rollback
    // journal from reading too. The test waits for the answer, so that the lock is in place before
    // the service starts.
    holder.execute("BEGIN EXCLUSIVE", {}, [&](SqlResult) { holding = true; }, nullptr);
    ASSERT_TRUE(tickUntil([&] { return holding; }));

    // The first start has already been counted, so readiness is measured against this number and
    // not against zero.
    const int before = ready;
    save = VYRA_Save::create(options());
    ticks(120);
    EXPECT_EQ(ready, before) << "no start while the file is held";
    EXPECT_GT(save->busyRetries(), 0);
    EXPECT_EQ(failed, 0);
    EXPECT_TRUE(asideFiles().empty()) << "a busy store is not damaged";
    bool released = false;
    // COMMIT gives the lock back. Nothing is asked of the service again: it must find the free
    // store by its own retries.
    holder.execute("COMMIT", {}, [&](SqlResult) { released = true; }, nullptr);
    ASSERT_TRUE(tickUntil([&] { return released && ready > before; }, 600));
    EXPECT_EQ(save->getNbUsers(), 1);
    EXPECT_FALSE(save->notice().any());
}

TEST_F(DatabaseTest, WhereNothingCanBeKeptTheStoreIsInMemoryAndSaysSo)
{
    // An ordinary file stands where a folder would be needed, so no folder can be made below it.
    // Unlike a folder without write rights, this also stops a test run as root.
    writeBytes(dir / "a file", "not a folder");
    auto o = options();
    o.storageDir = (dir / "a file" / "data").string();
    save = VYRA_Save::create(o);
    // Either outcome ends the wait, so a start that fails is seen at once and not after the full
    // wait.
    ASSERT_TRUE(tickUntil([&] { return ready > 0 || failed > 0; }));
    ASSERT_EQ(ready, 1);
    EXPECT_TRUE(save->notice().inMemory);
    EXPECT_EQ(count("Config"), 13);
    save->insertUser(nullptr, "Alice", 2, 1, 0, "", "", "");
    settle();
    EXPECT_EQ(count("Users"), 1);
    // The file that stood in the way must not be removed or overwritten to make room.
    EXPECT_EQ(readBytes(dir / "a file"), "not a folder");
    ASSERT_FALSE(logs.empty());
    EXPECT_NE(logs.back().find("memory"), std::string::npos) << logs.back();
}

TEST_F(DatabaseTest, PlayersStoredTogetherAreStoredInOneTransaction)
{
    start();
    const std::vector<VYRA_Save::NewUser> users = {{.name = "User 1", .puppet = 1, .faces = {"f", "f", "f"}},
                                                   {.name = "User 2", .puppet = 2, .faces = {"f", "f", "f"}}};
    // The trigger compares with `User%202` because names are stored escaped, a space becoming %20.
    // ABORT undoes just the failing statement, so the first player disappears only if the whole
    // transaction is rolled back.
    save->doSQL(R"(CREATE TRIGGER refuse BEFORE INSERT ON "Users" WHEN NEW."u_name" = 'User%202' BEGIN SELECT RAISE(ABORT, 'no'); END)");
    int stored = 0, refused = 0;
    save->insertUsers(users, [&] { ++stored; }, [&] { ++refused; });
    ASSERT_TRUE(tickUntil([&] { return stored + refused > 0; }));
    // The refusal is told once for the whole list, not once for each player.
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(count("Users"), 0) << "the first is not kept when the second fails";
    save->doSQL("DROP TRIGGER refuse");
    save->insertUsers(users, [&] { ++stored; }, [&] { ++refused; });
    ASSERT_TRUE(tickUntil([&] { return stored > 0; }));
    ASSERT_EQ(save->getNbUsers(), 2);
    // The second player has id 2, so the attempt that was rolled back has used up no ids.
    const auto second = save->getUser(2);
    ASSERT_TRUE(second);
    EXPECT_EQ(second->vUsername, "User 2");
    EXPECT_EQ(second->vPuppetId, 2);
    EXPECT_TRUE(save->requestLog().empty());
}

TEST_F(DatabaseTest, AWeakPasswordOpensNothing)
{
    auto weak = options();
    weak.password = "password";
    save = VYRA_Save::create(weak);
    EXPECT_EQ(failed, 0) << "never inside the constructor";
    ASSERT_TRUE(tickUntil([&] { return failed > 0; }));
    EXPECT_FALSE(save->isOpen());
    EXPECT_EQ(ready, 0);
    // The password is judged before the store is touched, so a refusal leaves no file behind.
    EXPECT_FALSE(fs::exists(dbPath()));
}

TEST_F(DatabaseTest, FullResetDeletesEverything)
{
    start();
    save->insertUser(nullptr, "Bob", 2, 0, 0, "a", "b", "c");
    save->newTagAdd(3, 222);
    save->setConfigValue("lang", "de");
    settle();
    save->resetFull();
    ASSERT_TRUE(tickUntil([&] { return resets == 1; }));
    EXPECT_FALSE(fs::exists(dbPath()));
    // A reset deletes the store outright; it is not set aside as a damaged one would be.
    EXPECT_TRUE(asideFiles().empty());

    // With the file gone, this start is like a first one and writes the default settings again.
    start();
    EXPECT_EQ(count("Users"), 0);
    EXPECT_EQ(count("NewTag"), 0);
    EXPECT_EQ(count("Config"), 13);
    EXPECT_EQ(save->configValue("lang"), "");
}

// Errors -------------------------------------------------------------------------------------

TEST_F(DatabaseTest, AFailedStatementIsReportedByNumberAndKindOnlyAndLaterOnesRun)
{
    start();
    // Any new player is now refused, with the word that the error text below must carry.
    save->doSQL(R"(CREATE TRIGGER refuse BEFORE INSERT ON "Users" BEGIN SELECT RAISE(ABORT, 'refused'); END)");
    settle();
    errors.clear();
    bool called = false;
    save->insertUser([&] { called = true; }, "Secret Name", 2, 1, 0, "FACEDATA0", "FACEDATA1", "FACEDATA2");
    bool later = false;
    // This answer can come only after the insert queued ahead of it has failed, so waiting for it
    // covers both.
    save->doSQL("SELECT 1", {}, [&](const SqlRows&) { later = true; });
    ASSERT_TRUE(tickUntil([&] { return later; }));
    EXPECT_FALSE(called);
    ASSERT_EQ(errors.size(), 1u);
    const std::string& e = errors[0];
    // `rfind` with position 0 looks at the very beginning alone, which makes it a test for a
    // prefix.
    EXPECT_EQ(e.rfind("SQL ERROR (id ", 0), 0u) << e;
    EXPECT_NE(e.find(":[INSERT Users] error=refused"), std::string::npos) << e;
    // The name must be missing in its plain form and in the escaped form in which it is stored,
    // and the faces must be missing too: an error line may end up in a log.
    EXPECT_EQ(e.find("Secret"), std::string::npos) << e;
    EXPECT_EQ(e.find("Secret%20Name"), std::string::npos) << e;
    EXPECT_EQ(e.find("FACEDATA"), std::string::npos) << e;
    EXPECT_TRUE(save->requestLog().empty());
}

// Players ------------------------------------------------------------------------------------

TEST_F(DatabaseTest, NamesAreStoredEscapedAndReadBackUnchanged)
{
    // Letters, digits and the signs @*_+-./ stay as they are. Other UTF-16 units below 256 become
    // % and two hex digits, so é (U+00E9) is %E9; higher ones become %u and four. The smiling
    // face, U+1F600, lies beyond 16 bits and is written as its two surrogates, D83D and DE00.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"Anna", "Anna"},
        {"Jo Ann", "Jo%20Ann"},
        {"Zoé", "Zo%E9"},
        {"O'Neil\"", "O%27Neil%22"},
        {"a@*_+-./b", "a@*_+-./b"},
        {"Миша", "%u041C%u0438%u0448%u0430"},
        {"名前", "%u540D%u524D"},
        {"😀", "%uD83D%uDE00"},
        {"100%", "100%25"},
    };
    for (const auto& [name, stored] : cases) {
        EXPECT_EQ(escapeName(name), stored);
        EXPECT_EQ(unescapeName(stored), name);
    }
    // A percent sign without hex digits after it is kept as it stands, so text that was never
    // escaped is not damaged.
    EXPECT_EQ(unescapeName("50%zz"), "50%zz");

    start();
    for (const auto& [name, stored] : cases) save->insertUser(nullptr, name, 2, 0, 0, "", "", "");
    settle();
    const auto rows = query(R"(SELECT "u_name" FROM "Users" ORDER BY "u_id")");
    ASSERT_EQ(rows.size(), cases.size());
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(rows[i].at("u_name").toText(), cases[i].second);
    // The flag waits for the service's answer, so the names compared below have been through the
    // store and back.
    bool loaded = false;
    save->updateUserLevel([&] { loaded = true; }, 1, 3);
    ASSERT_TRUE(tickUntil([&] { return loaded; }));
    for (size_t i = 0; i < cases.size(); ++i) EXPECT_EQ(save->getGetUserList()[i]->vUsername, cases[i].first);
}

TEST_F(DatabaseTest, PlayersAreStoredUpdatedAndDeleted)
{
    start();
    EXPECT_EQ(save->getNbUsers(), 0);
    // This counts the answers over the whole test, and each wait below names the total reached so
    // far. A request with a callback added in the middle shifts all the totals after it.
    int done = 0;
    auto next = [&] { ++done; };
    save->insertUser(next, "Ann", 1, 3, -40, "n", "h", "s");
    save->insertUser(next, "Ben", 2, 5, 90, "n2", "h2", "s2");
    ASSERT_TRUE(tickUntil([&] { return done == 2; }));
    ASSERT_EQ(save->getNbUsers(), 2);
    // The record is held on to across the reload, to show further down that it is replaced and not
    // changed.
    auto ann = save->getUser(1);
    ASSERT_TRUE(ann);
    EXPECT_EQ(ann->vUsername, "Ann");
    EXPECT_EQ(ann->vLevel, 1);
    EXPECT_EQ(ann->vPuppetId, 3);
    EXPECT_EQ(ann->vHue, -40);
    EXPECT_EQ(ann->vFaces, (std::vector<std::string>{"n", "h", "s"}));
    EXPECT_EQ(save->getLastUserInserted()->vUsername, "Ben");

    save->updateUserPuppet(next, 1, 7, 12, "x", "y", "z");
    save->updateUserLevelNoCallback(1, 3);
    ASSERT_TRUE(tickUntil([&] { return done == 3; }));
    auto again = save->getUser(1);
    EXPECT_NE(again, ann) << "a reload makes new records";
    EXPECT_EQ(again->vPuppetId, 7);
    EXPECT_EQ(again->vHue, 12);
    EXPECT_EQ(again->vFaces, (std::vector<std::string>{"x", "y", "z"}));
    EXPECT_EQ(again->vLevel, 3) << "the level update runs before the reload queued ahead of it answers";
    // The record fetched before still shows the old puppet, so code holding one must ask again to
    // see a change.
    EXPECT_EQ(ann->vPuppetId, 3);

    // Paging and exclusion.
    save->insertUser(next, "Cid", 2, 0, 0, "", "", "");
    ASSERT_TRUE(tickUntil([&] { return done == 4; }));
    auto names = [](const std::vector<UserPtr>& users) {
        std::vector<std::string> out;
        for (const auto& u : users) out.push_back(u->vUsername);
        return out;
    };
    // The first number is how many players to skip and the second how many to return, where 0
    // stands for no limit. Players in the third argument are left out, and skipping past the end
    // gives an empty list.
    EXPECT_EQ(names(save->getGetUserList(1, 1)), (std::vector<std::string>{"Ben"}));
    EXPECT_EQ(names(save->getGetUserList(1, 0)), (std::vector<std::string>{"Ben", "Cid"}));
    EXPECT_EQ(names(save->getGetUserList(0, 1000, {save->getUser(2)})), (std::vector<std::string>{"Ann", "Cid"}));
    EXPECT_TRUE(save->getGetUserList(5).empty());

    // Selections: A, B and the level-2 computer.
    auto robot = save->getUserIA(2);
    // A computer player has the negated level as its id and puppet. Stored players are numbered
    // from 1 upward, so the two cannot collide.
    EXPECT_EQ(robot->vId, -2);
    EXPECT_EQ(robot->vUsername, "Robot 2");
    EXPECT_EQ(robot->vPuppetId, -2);
    // Asking for the same level again returns the same record, not a fresh one.
    EXPECT_EQ(save->getUserIA(2), robot);
    save->saveSelection({save->getUser(3), save->getUser(1)});
    save->saveSelection({save->getUser(1), save->getUser(2), robot});
    SqlRows selection;
    save->getSelection([&](const SqlRows& rows) { selection = rows; ++done; }, 5);
    ASSERT_TRUE(tickUntil([&] { return done == 5; }));
    std::vector<int64_t> ids;
    for (const auto& r : selection) ids.push_back(r.at("userid").toInt());
    // The answer is the second selection in the order it was given. Cid was chosen only in the
    // first and is not in it.
    EXPECT_EQ(ids, (std::vector<int64_t>{1, 2, -2}));
    EXPECT_EQ(count(R"("UserSelection" WHERE "userid" = 1)"), 1) << "a player chosen again moves, not duplicates";
    std::vector<UserPtr> splash;
    save->getSplashUsers([&](std::vector<UserPtr> users) { splash = std::move(users); ++done; });
    ASSERT_TRUE(tickUntil([&] { return done == 6; }));
    // The computer player is left out here, while Cid from the earlier selection is included.
    EXPECT_EQ(names(splash), (std::vector<std::string>{"Ben", "Ann", "Cid"}));

    // Deleting removes the player and its selection rows; ids are never reused.
    save->deleteUser(1, next);
    ASSERT_TRUE(tickUntil([&] { return done == 7; }));
    EXPECT_FALSE(save->getUser(1));
    EXPECT_EQ(count(R"("UserSelection" WHERE "userid" = 1)"), 0);
    save->insertUser(next, "Dee", 2, 0, 0, "", "", "");
    ASSERT_TRUE(tickUntil([&] { return done == 8; }));
    // Ids 1 to 3 have been given before, so Dee gets 4 and not the 1 that the deletion freed.
    EXPECT_EQ(save->getLastUserInserted()->vId, 4);
}

// Statistics ---------------------------------------------------------------------------------

TEST_F(DatabaseTest, AStatisticsRowIsCompletedByItsOwnId)
{
    start();
    // Stop before the insert has answered: the row is completed when its id arrives.
    save->addStatsGameStart("SimplePlay", 1, {109, 2, "1.2"}, 1, -2);
    save->addStatsGameStop(3, 5, 28400);
    settle();
    // A start whose insert fails must not let its stop reach the previous row.
    save->doSQL(R"(CREATE TRIGGER refuse BEFORE INSERT ON "Stats_Games" WHEN NEW."g_gameid" = 999 BEGIN SELECT RAISE(ABORT, 'no'); END)");
    save->addStatsGameStart("DuelEndless", 6, {999, 1, "0.0.1"}, 1, 2);
    save->addStatsGameStop(9, 9, 99);
    settle();
    // After the refused insert the current row is none at all, shown as 0. Had the id of the first
    // game stayed, the stop with 9, 9 and 99 would have overwritten its result.
    EXPECT_EQ(save->lastGameStatId(), 0);
    // Another row inserted behind the service's back is not "the current row".
    save->addStatsGameStart("HotSeat", 4, {110, 1, "0.0.1"}, 2, 1);
    // The service's own row has id 2 and this one gets id 3. A stop that relied on the last id
    // inserted in the database would therefore complete the wrong row.
    save->doSQL(R"(INSERT INTO "Stats_Games" ("g_gameid", "g_duration") VALUES (1, 0))");
    settle();
    save->addStatsGameStop(1, 0, 500);
    settle();

    const auto rows = query(R"(SELECT * FROM "Stats_Games" ORDER BY "g_id")");
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].at("g_gamemode").toText(), "SimplePlay");
    EXPECT_EQ(rows[0].at("g_gamechoice").toInt(), 1);
    EXPECT_EQ(rows[0].at("g_gameid").toInt(), 109);
    EXPECT_EQ(rows[0].at("g_variant").toInt(), 2);
    EXPECT_EQ(rows[0].at("g_version").toText(), "1.2");
    EXPECT_EQ(rows[0].at("g_user_1").toInt(), -2);
    EXPECT_EQ(rows[0].at("g_date").toInt(), 20250305);
    EXPECT_EQ(rows[0].at("g_score_0").toInt(), 3);
    EXPECT_EQ(rows[0].at("g_score_1").toInt(), 5);
    EXPECT_EQ(rows[0].at("g_duration").toInt(), 28400);
    EXPECT_EQ(rows[1].at("g_gameid").toInt(), 110);
    EXPECT_EQ(rows[1].at("g_duration").toInt(), 500);
    // The row written by plain SQL still has the duration 0, so the stop with 500 went to row 2.
    EXPECT_EQ(rows[2].at("g_duration").toInt(), 0);
}

TEST_F(DatabaseTest, StatisticsQueries)
{
    start();
    std::vector<StatsEntry> got;
    bool answered = false;
    auto take = [&](std::vector<StatsEntry> e) { got = std::move(e); answered = true; };
    // The flag is cleared before the question is put, so an earlier answer cannot pass for the new
    // one. The lambda returns a value, and ASSERT macros need a function returning void, hence the
    // EXPECT.
    auto ask = [&](const std::function<void()>& f) {
        answered = false;
        f();
        EXPECT_TRUE(tickUntil([&] { return answered; }));
        return got;
    };
    auto all = ask([&] { save->getStatsGames(take); });
    // Before anything is played, the list still names all games, each with a count of 0.
    ASSERT_EQ(all.size(), allGames().size());
    EXPECT_EQ(all[0], (StatsEntry{101, 0}));
    EXPECT_TRUE(ask([&] { save->getStatsUserTimePlay(take, 1); }).empty());

    // `u0` and `u1` are the two players, `s0` and `s1` their scores, and `ms` the duration, where
    // 0 means that the game was never stopped.
    struct Play { int game, u0, u1, s0, s1; int64_t ms; };
    const std::vector<Play> plays = {
        {109, 1, 2, 5, 3, 1000}, // 1 wins
        {109, 2, 1, 4, 1, 2000}, // 2 wins
        {110, 1, 2, 2, 2, 3000}, // draw
        {109, 1, -3, 0, 6, 4000}, // 1 loses to the computer
        {111, 1, 2, 9, 0, 0},     // left before its end: counts nowhere
    };
    for (const auto& p : plays) {
        save->addStatsGameStart("SimplePlay", 1, {p.game, 1, "0.0.1"}, p.u0, p.u1);
        // Without a stop the row keeps no playing time, and that is what takes it out of the
        // counts below.
        if (p.ms > 0) save->addStatsGameStop(p.s0, p.s1, p.ms);
    }
    settle();
    all = ask([&] { save->getStatsGames(take); });
    // The most played game comes first: 109 was finished three times and 110 once. The games never
    // played follow with 0, so the list keeps its full length.
    EXPECT_EQ(all[0], (StatsEntry{109, 3}));
    EXPECT_EQ(all[1], (StatsEntry{110, 1}));
    EXPECT_EQ(all.size(), allGames().size());
    EXPECT_EQ(ask([&] { save->getStatsUserGames(take, 1); }), (std::vector<StatsEntry>{{109, 3}, {110, 1}}));
    // Player 1 won game 109 once, by 5 to 3. The losses are the 1 to 4, played from the second
    // seat, and the 0 to 6 against the computer. The draw in game 110 counts as neither.
    EXPECT_EQ(ask([&] { save->getStatsUserWon(take, 1); }), (std::vector<StatsEntry>{{109, 1}}));
    EXPECT_EQ(ask([&] { save->getStatsUserLost(take, 1); }), (std::vector<StatsEntry>{{109, 2}}));
    EXPECT_EQ(ask([&] { save->getStatsUserWon(take, 2); }), (std::vector<StatsEntry>{{109, 1}}));
    // 1000 + 2000 + 3000 + 4000 ms; the game that was left adds nothing. The total is one entry,
    // with 0 in place of a game id.
    EXPECT_EQ(ask([&] { save->getStatsUserTimePlay(take, 1); }), (std::vector<StatsEntry>{{0, 10000}}));
    EXPECT_TRUE(ask([&] { save->getStatsUserGames(take, -3); }).size() == 1) << "stored, but no screen asks for it";
    EXPECT_TRUE(ask([&] { save->getStatsUserGames(take, 7); }).empty());
}

// Badges -------------------------------------------------------------------------------------

TEST_F(DatabaseTest, BadgesAreStoredAndCleared)
{
    start();
    auto tags = save->newTag();
    ASSERT_TRUE(tags);
    EXPECT_FALSE(tags->isNew(3, 222));
    tags->addTag(3, 222);
    tags->addTag(3, 222);
    tags->addTag(1, 0);
    EXPECT_TRUE(tags->isNew(3, 222));
    EXPECT_TRUE(tags->isNewGameInPage(2)) << "the last game is on the third page";
    EXPECT_FALSE(tags->isNewGameInPage(0));
    EXPECT_FALSE(tags->isNewGameInPage(3));
    settle();
    // Adding the same badge twice stores two rows, so with the third badge there are three.
    EXPECT_EQ(count("NewTag"), 3);

    save.reset();
    start();
    tags = save->newTag();
    EXPECT_TRUE(tags->isNew(3, 222));
    EXPECT_TRUE(tags->isNew(1, 0));
    tags->removeTag(3, 222);
    // Taking away a badge that was never given does no harm and removes no other.
    tags->removeTag(2, 5);
    EXPECT_FALSE(tags->isNew(3, 222));
    settle();
    // Both rows of the doubled badge are gone after a single removal, and the badge (1, 0) is what
    // remains.
    EXPECT_EQ(count("NewTag"), 1);
}

// The storage folder ------------------------------------------------------------------------

TEST(StorageFolder, AnEmptyXdgDataHomeCountsAsUnset)
{
    // The process id in the name keeps test runs going on at the same time out of each other's
    // folder.
    const fs::path home = fs::temp_directory_path() / ("vyra-home-" + std::to_string(::getpid()));
    fs::remove_all(home);
    fs::create_directories(home);
    const char* oldHome = std::getenv("HOME");
    // `getenv` returns a pointer into the environment, which a later `setenv` may change, so the
    // text is copied first.
    const std::string keepHome = oldHome ? oldHome : "";
    ::setenv("HOME", home.c_str(), 1);
    ::setenv("XDG_DATA_HOME", "", 1);
    const std::string dir = userStorageDir();
    // The folder must lie below the data folder in HOME. An empty value taken literally would have
    // given a path from the root of the file system.
    EXPECT_EQ(dir.rfind((home / ".local" / "share").string() + "/", 0), 0u) << dir;
    if (oldHome) ::setenv("HOME", keepHome.c_str(), 1);
    fs::remove_all(home);
}

TEST(StorageFolder, AHomeThatIsUnsetEmptyOrRelativeIsNotUsed)
{
    const char* oldHome = std::getenv("HOME");
    const char* oldXdg = std::getenv("XDG_DATA_HOME");
    // The pointers are still needed after the copy: whether they are null tells an unset variable
    // from an empty one when the environment is put back.
    const std::string keepHome = oldHome ? oldHome : "", keepXdg = oldXdg ? oldXdg : "";
    struct Case {
        const char* name;
        const char* home; ///< null: unset
        const char* xdg;
    };
    const std::vector<Case> cases = {
        {"HOME unset", nullptr, nullptr},
        {"HOME empty", "", nullptr},
        {"HOME relative", "somewhere", nullptr},
        {"XDG_DATA_HOME relative", nullptr, "data"},
        {"both relative", "home", "data"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A null entry removes the variable, which is not the same as giving it an empty value;
        // both are tried.
        if (c.home) ::setenv("HOME", c.home, 1);
        else ::unsetenv("HOME");
        if (c.xdg) ::setenv("XDG_DATA_HOME", c.xdg, 1);
        else ::unsetenv("XDG_DATA_HOME");
        const std::string dir = userStorageDir();
        // The user's home from the password database, or nothing: never the current folder.
        EXPECT_TRUE(dir.empty() || (dir[0] == '/' && dir.find("/.local/share/") != std::string::npos)) << dir;
    }
    ::setenv("HOME", "/an/absolute/home", 1);
    ::setenv("XDG_DATA_HOME", "relative", 1);
    // The relative data folder is ignored and HOME is used in its place.
    EXPECT_EQ(userStorageDir(), "/an/absolute/home/.local/share/Kestro/BrimbleFrolix/");
    ::setenv("XDG_DATA_HOME", "/data", 1);
    // An absolute data folder wins over HOME and takes the place of its `.local/share` part.
    EXPECT_EQ(userStorageDir(), "/data/Kestro/BrimbleFrolix/");
    // The variables belong to the whole process, so they are put back for the tests that follow,
    // and removed again if they were not set before.
    if (oldHome) ::setenv("HOME", keepHome.c_str(), 1);
    else ::unsetenv("HOME");
    if (oldXdg) ::setenv("XDG_DATA_HOME", keepXdg.c_str(), 1);
    else ::unsetenv("XDG_DATA_HOME");
}

TEST_F(DatabaseTest, NoFolderTheProgramDidNotMakeChangesMode)
{
    auto mode = [](const fs::path& p) {
        struct stat st;
        return ::stat(p.c_str(), &st) == 0 ? static_cast<int>(st.st_mode & 07777) : -1;
    };
    // A shared folder, given as the storage folder itself and as the folder above a new one.
    const fs::path shared = dir / "shared";
    fs::create_directories(shared);
    // The mode has the set-group bit and group write access, as folders shared by a group often
    // do. It is set with `chmod` because the mode given when a folder is made is cut down by the
    // process's umask.
    ASSERT_EQ(::chmod(shared.c_str(), 02775), 0);
    ASSERT_EQ(::chmod(dir.c_str(), 0755), 0);
    // The first pass stores directly in the shared folder, the second in two new folders below it.
    for (const fs::path& storage : {shared, shared / "made" / "here"}) {
        SCOPED_TRACE(storage.string());
        auto o = options();
        o.storageDir = storage.string();
        start(o);
        save->insertUser(nullptr, "Alice", 2, 1, 0, "", "", "");
        settle();
        save.reset();
        EXPECT_EQ(mode(shared), 02775);
        EXPECT_EQ(mode(dir), 0755);
        EXPECT_EQ(mode(storage / "vyra3.db"), 0600);
    }
    // Both new levels are closed to others, the one in between as well as the last.
    EXPECT_EQ(mode(shared / "made"), 0700);
    EXPECT_EQ(mode(shared / "made" / "here"), 0700);

    // No home at all: nothing is kept, and the player is told.
    auto o = options();
    // An empty path stands for a user without any usable home folder.
    o.storageDir = "";
    start(o);
    EXPECT_TRUE(save->notice().inMemory);
}

// Player records -----------------------------------------------------------------------------

TEST(VyraUser, ComputerCopiesAndPuppetData)
{
    VYRA_User robot(-3, "Robot");
    robot.setIA(3);
    EXPECT_TRUE(robot.isIA());
    EXPECT_EQ(robot.vPuppetId, -3);
    // The counter is shared by the whole class and runs downward, and other tests may have moved
    // it. The expected ids are therefore taken from its present value: the first copy gets one
    // less, the second two less.
    const int first = VYRA_User::vIACountId - 1;
    auto a = robot.duplicateIA();
    auto b = robot.duplicateIA();
    EXPECT_EQ(a->vId, first);
    EXPECT_EQ(b->vId, first - 1);
    // Each copy has its own `vId`, so two computers of one level can be told apart, while `getId`
    // still gives the id of the level they were copied from.
    EXPECT_EQ(a->getId(), -3);
    EXPECT_EQ(a->vUsername, "Robot");
    EXPECT_TRUE(a->vFaces.empty());

    VYRA_User human(4, "Eve");
    human.setPuppetData(2, 30, "a", "b", "c");
    // This is a copy of the list, so it shows that the later call changes nothing already read.
    const auto before = human.vFaces;
    // A second look replaces the first whole; the list read before stays as it was.
    human.setPuppetData(5, 60, "d", "e", "f");
    EXPECT_EQ(human.vPuppetId, 5);
    EXPECT_EQ(human.vHue, 60);
    EXPECT_EQ(human.vFaces, (std::vector<std::string>{"d", "e", "f"}));
    EXPECT_EQ(before, (std::vector<std::string>{"a", "b", "c"}));
    // A player handed over to the computer gets its puppet and the id from `getId`, but keeps
    // name, hue and faces.
    human.setIA(2);
    EXPECT_EQ(human.vPuppetId, -2);
    EXPECT_EQ(human.vUsername, "Eve");
    EXPECT_EQ(human.vHue, 60);
    EXPECT_EQ(human.vFaces, (std::vector<std::string>{"d", "e", "f"}));
    EXPECT_EQ(human.getId(), -2);
}

} // namespace
} // namespace vyra

namespace vyra {
namespace {

using namespace storetest;

/// The rows of a table, read through the service: -1 when the read did not answer.
int64_t countOf(VYRA_Save& save, const std::string& table)
{
    // No count can be negative, so -1 is free to mean that no answer came, whether the read failed
    // or sixty ticks were not enough.
    int64_t n = -1;
    save.doSQL("SELECT COUNT(*) AS n FROM " + table, {}, [&n](const SqlRows& rows) { n = rows.at(0).at("n").toInt(); });
    for (int i = 0; i < 60 && n < 0; ++i) DatabaseTest::tick();
    return n;
}

/// Adds a player, gives the first one a new look and plays a game on a started service whose
/// writes all fail; true when the failures were told, nothing stopped the program, and what
/// a screen reads next is answered, again and again, from what was stored before.
bool writesFailAndAreSaid(VYRA_Save& save, std::vector<std::string>& failures)
{
    // Counted while the store still answers, as the measure for the reads after the failures.
    const int64_t players = countOf(save, "Users"), configs = countOf(save, "Config");
    int refused = 0;
    bool lookChanged = false;
    // At 60000 characters the face needs dozens of new pages, so the write cannot fit into space
    // already free in the file.
    save.insertUser("Big", 2, 1, 0, {std::string(60000, 'f'), "", ""}, [](int) {}, [&refused] { ++refused; });
    // Player 1 must exist already: the caller stores one first. The callback comes on success
    // alone, so here it must stay silent.
    save.updateUserPuppet([&lookChanged] { lookChanged = true; }, 1, 3, 90, std::string(20000, 'g'),
                          std::string(20000, 'h'), std::string(20000, 'i'));
    save.addStatsGameStart("SimplePlay", 1, {101, 1, "0.0.1"}, -1, -2);
    save.addStatsGameStop(3, 1, 20000);
    // Both signs are waited for, the refusal given to the caller and the general report of a
    // failed write, since they need not arrive in the same tick.
    for (int i = 0; i < 60 && (refused == 0 || failures.empty()); ++i) DatabaseTest::tick();
    if (refused != 1 || failures.empty() || lookChanged) return false;
    // Reading several times shows that a failed write leaves the connection usable, and not just
    // good for one more answer.
    for (int read = 0; read < 3; ++read) {
        const int64_t nowPlayers = countOf(save, "Users"), nowConfigs = countOf(save, "Config");
        // A read that went unanswered gives -1 and so fails here too.
        if (nowPlayers != players || nowConfigs != configs) {
            // One caller runs this in a forked child, whose test results the parent never sees.
            // The details therefore go to the error stream and the verdict into the return value.
            std::fprintf(stderr, "read %d after the failed writes: %lld players, %lld config rows\n", read,
                         static_cast<long long>(nowPlayers), static_cast<long long>(nowConfigs));
            return false;
        }
    }
    return true;
}

// The subclass adds nothing; it gives these tests a suite of their own on the same fixture.
class StoreWriteTest : public DatabaseTest {};

TEST_F(StoreWriteTest, PastAFileSizeLimitWritesFailAndAreSaidAndReadsGoOn)
{
    // A family's store: a player whose faces lie at the end of the file.
    start();
    bool stored = false;
    save->insertUser("Ann", 2, 1, 0, {std::string(20000, 'a'), std::string(20000, 'b'), std::string(20000, 'c')},
                     [&stored](int) { stored = true; }, [] {});
    ASSERT_TRUE(tickUntil([&stored] { return stored; }));
    // The service is closed so that the size read next is final and the child does not inherit an
    // open store.
    save.reset();
    const auto size = static_cast<rlim_t>(fs::file_size(dbPath()));
    struct Case {
        const char* what;
        rlim_t limit;
        bool beforeStart;
    };
    // 8192 bytes are eight pages, so the first two limits fall inside Ann's faces, which reach to
    // the end of the file. The third leaves room for the first page alone.
    const Case cases[] = {
        // Then a write's undoing would have to write where nothing may be written.
        {"a limit below the store's size, from before the start", size - 8192, true},
        {"the same limit, set while the store is open", size - 8192, false},
        {"a limit of one kilobyte, set while the store is open", 1024, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The limit holds for a whole process and would hit the tests that follow, so it is set in
        // a child. The parent can then also tell a child that was killed from one that finished.
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            // Only the soft limit is lowered; the hard one stays open.
            const rlimit limit{c.limit, RLIM_INFINITY};
            if (c.beforeStart) ::setrlimit(RLIMIT_FSIZE, &limit);
            std::vector<std::string> failures;
            auto o = options();
            o.onWriteFailed = [&failures](const std::string& what) { failures.push_back(what); };
            auto s = VYRA_Save::create(o);
            for (int i = 0; i < 300 && !s->isReady(); ++i) tick();
            // The exit code tells the parent what went wrong: 1 for the writes or reads, 2 for a
            // start that never got ready, 3 for a limit that was not announced. `_exit` leaves
            // without running the clean-up that belongs to the parent.
            if (!s->isReady()) ::_exit(2);
            // A store that cannot be written whole is said at the start, as a read-only one is.
            if (c.beforeStart && !s->notice().readOnly) ::_exit(3);
            if (!c.beforeStart) ::setrlimit(RLIMIT_FSIZE, &limit);
            ::_exit(writesFailAndAreSaid(*s, failures) ? 0 : 1);
        }
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // By default a write past the file size limit ends the process with the signal SIGXFSZ. A
        // child that exits by itself shows that the program turns this into an ordinary error.
        ASSERT_TRUE(WIFEXITED(status)) << "stopped by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0);
        EXPECT_EQ(WEXITSTATUS(status), 0);
    }
    // What was there is still there, and opens.
    start();
    EXPECT_EQ(count("Config"), 13);
    // The third face was stored last, in the part of the file beyond the limits, where a
    // half-finished write or undo would show first.
    EXPECT_EQ(query("SELECT u_face2 FROM Users WHERE u_name = 'Ann'").at(0).at("u_face2").toText(), std::string(20000, 'c'));
}

TEST_F(StoreWriteTest, OnAFullDiskWritesFailAndAreSaidAndReadsGoOn)
{
    // A small file system of its own, where the system lets one be made.
    const fs::path small = dir / "small";
    fs::create_directories(small);
    // Mounting needs root, so the user is checked first and the command is not even tried
    // otherwise. The size of 160k holds a new store but not the faces written later.
    if (::geteuid() != 0 || ::system(("mount -t tmpfs -o size=160k tmpfs '" + small.string() + "' 2>/dev/null").c_str()) != 0)
        GTEST_SKIP() << "no small file system can be made here";
    std::vector<std::string> failures;
    auto o = options();
    o.storageDir = (small / "data").string();
    o.onWriteFailed = [&failures](const std::string& what) { failures.push_back(what); };
    start(o);
    bool stored = false;
    save->insertUser("Ann", 2, 1, 0, {"a", "b", "c"}, [&stored](int) { stored = true; }, [] {});
    ASSERT_TRUE(tickUntil([&stored] { return stored; }));
    // Fill the rest of the file system.
    {
        // The loop ends when the stream reports that nothing more fits. The block around it closes
        // the file before the store is put to the test.
        std::ofstream filler(small / "filler", std::ios::binary);
        const std::string block(4096, 'x');
        while (filler.write(block.data(), static_cast<std::streamsize>(block.size()))) {
        }
    }
    EXPECT_TRUE(writesFailAndAreSaid(*save, failures));
    // The service must let go of its files before the space is freed and the store opened anew.
    save.reset();
    fs::remove(small / "filler");
    start(o);
    EXPECT_EQ(count("Config"), 13) << "the store is as it was before the failed writes";
    // Closed again because a file system with open files cannot be unmounted.
    save.reset();
    ::system(("umount '" + small.string() + "'").c_str());
}

TEST_F(DatabaseTest, AnEmptyStoreBesideItsSaltIsSaid)
{
    start();
    save.reset();
    // SQLite takes a file of no bytes for a new database, so this store would open without any
    // error. The salt left beside it is the sign that there was one before.
    writeBytes(dbPath(), "");
    start();
    EXPECT_TRUE(save->notice().emptied);
    EXPECT_TRUE(save->notice().any());
    EXPECT_EQ(count("Config"), 13);
    save.reset();
    start();
    EXPECT_FALSE(save->notice().any()) << "said once";
}

TEST(KeyDerivationSalt, ASaltOfTheWrongSizeGivesNoKeyAndIsLeftAsItIs)
{
    const fs::path dir = fs::temp_directory_path() / ("vyra-salt-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    // The right size is 16 bytes. The cases are an empty file, a single byte, one byte too few,
    // one too many, and a much longer one that could be cut to fit.
    for (const size_t size : {0u, 1u, 15u, 17u, 64u}) {
        SCOPED_TRACE(size);
        const fs::path salt = dir / "vyra3.salt";
        std::string bytes;
        for (size_t i = 0; i < size; ++i) bytes += static_cast<char>('A' + i % 26);
        writeBytes(salt, bytes);
        EXPECT_FALSE(KeyDerivation(salt.string()).derive(settings::databasePassword()));
        // A wrong salt must not be replaced here, because a new one would make an existing store
        // impossible to open; setting it aside is left to the start of the service.
        EXPECT_EQ(readBytes(salt), bytes);
    }
    fs::remove_all(dir);
}

} // namespace
} // namespace vyra
