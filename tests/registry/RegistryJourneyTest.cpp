// The registry's journey (tests/journeys/registry) runs every game of its table through the real
// application; this holds the table to the registry, so that a game that registers itself
// cannot go without its journey. This program holds no test that registers classes of its own,
// so the registry it reads is the application's.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>

#include "VYRA_Games.hpp"

namespace vyra::test {
namespace {

/// The table's rows by id, each checked for its form: the music each plays.
std::map<int, int> tableRows()
{
    std::ifstream in(VYRA_SOURCE_DIR "/tests/journeys/registry/games.table");
    EXPECT_TRUE(in) << "the registry journey's table is missing";
    const std::regex row(R"(^(\d+)\s+(-1|0|1)\s+(-|\d+,\d+)\s+(-1|0|1)\s+(=|-)\s+(\d+)\s*$)");
    std::map<int, int> rows;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#') continue;
        std::smatch m;
        if (!std::regex_match(line, m, row)) {
            ADD_FAILURE() << "games.table line " << n << " is not \"id idle score level3 stall music\": " << line;
            continue;
        }
        const int id = std::stoi(m[1]);
        EXPECT_TRUE(rows.emplace(id, std::stoi(m[6])).second) << "games.table line " << n << ": a second row for " << id;
    }
    return rows;
}

} // namespace

TEST(RegistryJourneyTest, EveryRegisteredGameHasOneRowOfExpectationsAndEveryRowAGame)
{
    VYRA_Games games;
    std::set<int> registered;
    for (const auto& g : games.games()) registered.insert(g->vId);
    ASSERT_FALSE(registered.empty());
    const auto rows = tableRows();
    for (int id : registered) EXPECT_TRUE(rows.count(id)) << "game " << id << " is registered but has no row in games.table";
    for (const auto& [id, music] : rows)
        EXPECT_TRUE(registered.count(id)) << "games.table has a row for " << id << ", which is not registered";
}

TEST(RegistryJourneyTest, EveryGamePlaysTheTrackOfItsRowAndTheTrackExists)
{
    // The journey hears each game play its row's track; this holds the rows to the games'
    // registrations, the borrowed ones among them.
    VYRA_Games games;
    const auto rows = tableRows();
    int borrowed = 0;
    for (const auto& g : games.games()) {
        auto row = rows.find(g->vId);
        if (row == rows.end()) continue;
        const int plays = g->vMusic != 0 ? g->vMusic : g->vId;
        borrowed += g->vMusic != 0;
        EXPECT_EQ(row->second, plays) << "game " << g->vId;
        EXPECT_TRUE(std::ifstream(VYRA_SOURCE_DIR "/sound/music/g" + std::to_string(plays) + ".abc"))
            << "game " << g->vId << " plays g" << plays << ", which has no score";
    }
    EXPECT_GT(borrowed, 0);
}

} // namespace vyra::test
