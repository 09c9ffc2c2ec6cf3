// The registry's journey (tests/journeys/registry) runs every game of its table through the real
// application; this holds the table to the registry, so that a game that registers itself
// cannot go without its journey. This program holds no test that registers classes of its own,
// so the registry it reads is the application's.
#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "VYRA_Games.hpp"

namespace vyra::test {
namespace {

/// The form of each column of a row, by its name in the table's head.
struct Column {
    const char* name;
    std::regex form;
};

const std::vector<Column>& columns()
{
    const std::string pair = R"(\d+,\d+)", time = R"(\d+(\.\d+)?)";
    const std::string moment = time + "(=" + pair + ")?|" + pair + "<" + time;
    const std::string at = "-|(" + moment + ")(;(" + moment + "))*";
    const std::string end = "=|=\\d+|<" + time + "|" + time + "-" + time + "|\\+" + time;
    const std::string side = R"(\d+|(>=|<=|>|<|=)(\d+|s0|s1)|\*)";
    const std::string score = "(" + side + "),(" + side + ")";
    const std::string handicap = "-|[0-3][0-3]=" + pair + "(;[0-3][0-3]=" + pair + ")*";
    static const std::vector<Column> all = {
        {"id", std::regex(R"(\d+)")}, {"secs", std::regex(R"(\d+)")}, {"target", std::regex("-|" + pair)},
        {"open", std::regex(pair)},
        {"at", std::regex(at)}, {"end", std::regex(end)}, {"idle", std::regex(R"(-1|0|1)")}, {"score", std::regex(score)},
        {"at", std::regex(at)}, {"end", std::regex(end)}, {"level3", std::regex(R"(-1|0|1)")}, {"score", std::regex(score)},
        {"handicap", std::regex(handicap)}, {"at", std::regex(at)}, {"end", std::regex("-|" + end)},
        {"winner", std::regex(R"(-|-1|0|1|\*)")}, {"score", std::regex("-|" + score)},
        {"stall", std::regex("=|-")}, {"music", std::regex(R"(\d+)")},
    };
    return all;
}

/// The table's rows by id, each checked for its form: the music each plays.
std::map<int, int> tableRows()
{
    std::ifstream in(VYRA_SOURCE_DIR "/tests/journeys/registry/games.table");
    EXPECT_TRUE(in) << "the registry journey's table is missing";
    std::map<int, int> rows;
    std::string line;
    for (int n = 1; std::getline(in, line); ++n) {
        if (line.empty() || line[0] == '#') continue;
        std::istringstream words(line);
        std::vector<std::string> cells{std::istream_iterator<std::string>(words), {}};
        if (cells.size() != columns().size()) {
            ADD_FAILURE() << "games.table line " << n << " has " << cells.size() << " columns, not "
                          << columns().size() << ": " << line;
            continue;
        }
        bool formed = true;
        for (size_t c = 0; c < cells.size(); ++c) {
            if (std::regex_match(cells[c], columns()[c].form)) continue;
            ADD_FAILURE() << "games.table line " << n << ": \"" << cells[c] << "\" is no " << columns()[c].name
                          << " (column " << c + 1 << ")";
            formed = false;
        }
        // The handicap play has a winner and a score where it has an end, and none without a handicap.
        const bool ended = cells[14] != "-", played = cells[12] != "-";
        if ((cells[15] != "-") != ended || (cells[16] != "-") != ended || (!played && (ended || cells[13] != "-"))) {
            ADD_FAILURE() << "games.table line " << n << ": the handicap's end, winner and score go together, "
                          << "and need a handicap: " << line;
            formed = false;
        }
        if (!formed) continue;
        const int id = std::stoi(cells[0]);
        EXPECT_TRUE(rows.emplace(id, std::stoi(cells[18])).second) << "games.table line " << n << ": a second row for " << id;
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
