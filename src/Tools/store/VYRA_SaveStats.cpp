/*
 * Writes one statistics row per game in two stages and answers queries over those rows; it also
 * stores the badge rows. The start of a game inserts a row with zero duration and scores, and its
 * end updates that row by the id the insert returned. The row object shared between the two stages
 * lets the end of the game and the answer to the insert come in either order. The counting queries
 * look only at rows with a duration above zero, so unfinished games stay out.
 */
#include "Tools/store/VYRA_Save.hpp"

#include <algorithm>

#include "Tools/store/VYRA_SaveRows.hpp"
#include "platform/app/Runtime.hpp"

// Statistics rows and their queries, and the badge rows.

namespace vyra {

using saverows::field;

// Statistics ---------------------------------------------------------------------------------

void VYRA_Save::addStatsGameStart(const std::string& modeTitle, int gameChoice, const StatsGame& game, int user0,
                                  int user1)
{
    const Date today = vOpt.today ? vOpt.today() : Runtime::get().clock().today();
    // Both callbacks hold this row, so each answer reaches its own game even when vCurrentStats
    // already points at a later one.
    auto row = std::make_shared<StatsRow>();
    vCurrentStats = row;
    request(R"(INSERT INTO "Stats_Games" ("g_gamemode", "g_gamechoice", "g_gameid", "g_variant", "g_version", "g_user_0", "g_user_1", "g_date", "g_duration", "g_score_0", "g_score_1") VALUES (?, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0))",
            {modeTitle, gameChoice, game.id, game.variant, game.version, user0, user1, dateNumber(today)},
            [this, row](const SqlResult& result) {
                row->id = result.insertId;
                // The game can end before the insert answers; its scores are then waiting in the
                // row, and the update goes out now that the id is known.
                if (row->stopPending) completeStatsRow(*row);
            },
            [this, row](const SqlError& e) {
                // Said when the game ends, not over the game that is starting.
                row->failed = true;
                row->error = e;
                // The flag told keeps one failure from being reported twice: it is reported here
                // when the game ended first, in addStatsGameStop when the error came first.
                if (row->stopPending && !row->told) {
                    row->told = true;
                    writeFailed("a game's statistics row", e);
                }
            });
}

void VYRA_Save::addStatsGameStop(int score0, int score1, int64_t millis)
{
    // Only the row of the game now ending is completed: a start whose insert failed has none,
    // and one whose insert has not answered yet is completed when it does.
    auto row = vCurrentStats;
    if (!row) return;
    if (row->failed) {
        if (!row->told) writeFailed("a game's statistics row", row->error);
        row->told = true;
        return;
    }
    row->score0 = score0;
    row->score1 = score1;
    row->millis = millis;
    // An id above zero shows that the insert has answered; otherwise stopPending leaves the update
    // to the insert's callback.
    if (row->id > 0) completeStatsRow(*row);
    else row->stopPending = true;
}

void VYRA_Save::completeStatsRow(const StatsRow& row)
{
    request(R"(UPDATE "Stats_Games" SET "g_score_0" = ?, "g_score_1" = ?, "g_duration" = ? WHERE "g_id" = ?)",
            {row.score0, row.score1, row.millis, row.id}, nullptr,
            [this](const SqlError& e) { writeFailed("a game's statistics row", e); });
}

// Gives 0 before any game has started; a started game's id is set only when its insert answers.
int64_t VYRA_Save::lastGameStatId() const { return vCurrentStats ? vCurrentStats->id : 0; }

// Finds its values by the column names "game" and "nb", so a query must use these aliases; an
// absent column leaves the entry's default. Without keepZero, entries whose value is not positive
// are dropped.
void VYRA_Save::statsQuery(std::string sql, std::vector<SqlValue> params, StatsCallback callback, bool keepZero)
{
    doSQL(std::move(sql), std::move(params), [callback = std::move(callback), keepZero](const SqlRows& rows) {
        std::vector<StatsEntry> entries;
        for (const auto& row : rows) {
            StatsEntry e;
            if (const auto* g = field(row, "game")) e.game = static_cast<int>(g->toInt());
            if (const auto* n = field(row, "nb")) e.nb = n->toInt();
            if (keepZero || e.nb > 0) entries.push_back(e);
        }
        if (callback) callback(std::move(entries));
    });
}

namespace {
// Ends inside the WHERE clause, so a caller can append AND conditions before kByCount closes the
// statement.
const char* const kCountByGame =
    R"(SELECT "g_gameid" AS "game", COUNT(*) AS "nb" FROM "Stats_Games" WHERE "g_duration" > 0)";
const char* const kByCount = R"( GROUP BY "g_gameid" ORDER BY "nb" DESC, "g_gameid" ASC)";
} // namespace

void VYRA_Save::getStatsGames(StatsCallback callback)
{
    statsQuery(std::string(kCountByGame) + kByCount, {},
               [this, callback = std::move(callback)](std::vector<StatsEntry> entries) {
                   // Playable games without a finished row are added with 0 behind the sorted
                   // ones: if 3 and 7 are playable and only 7 was played, four times, the result
                   // is {7, 4}, {3, 0}.
                   for (int id : playable()) {
                       const bool listed = std::any_of(entries.begin(), entries.end(),
                                                       [id](const StatsEntry& e) { return e.game == id; });
                       if (!listed) entries.push_back({id, 0});
                   }
                   if (callback) callback(std::move(entries));
               },
               true);
}

void VYRA_Save::getStatsUserGames(StatsCallback callback, int userId)
{
    // The id is bound once per seat. The OR needs its own brackets because AND binds tighter and
    // would otherwise let unfinished games through.
    statsQuery(std::string(kCountByGame) + R"( AND ("g_user_0" = ? OR "g_user_1" = ?))" + kByCount, {userId, userId},
               std::move(callback), false);
}

void VYRA_Save::getStatsUserWon(StatsCallback callback, int userId)
{
    // The score test depends on the seat the player had. A draw such as 2 to 2 counts neither here
    // nor in getStatsUserLost.
    statsQuery(std::string(kCountByGame) +
                   R"( AND (("g_user_0" = ? AND "g_score_0" > "g_score_1") OR ("g_user_1" = ? AND "g_score_1" > "g_score_0")))" +
                   kByCount,
               {userId, userId}, std::move(callback), false);
}

void VYRA_Save::getStatsUserLost(StatsCallback callback, int userId)
{
    statsQuery(std::string(kCountByGame) +
                   R"( AND (("g_user_0" = ? AND "g_score_0" < "g_score_1") OR ("g_user_1" = ? AND "g_score_1" < "g_score_0")))" +
                   kByCount,
               {userId, userId}, std::move(callback), false);
}

void VYRA_Save::getStatsUserTimePlay(StatsCallback callback, int userId)
{
    // TOTAL yields 0 rather than null when no row matches, and statsQuery then drops the entry: a
    // player without playing time gets an empty list. The sum is in the unit of the millis given
    // to addStatsGameStop.
    statsQuery(R"(SELECT TOTAL("g_duration") AS "nb" FROM "Stats_Games" WHERE "g_user_0" = ? OR "g_user_1" = ?)",
               {userId, userId}, std::move(callback), false);
}

// Badges -------------------------------------------------------------------------------------

void VYRA_Save::loadNewTags(std::function<void(std::vector<std::pair<int, int>>)> callback)
{
    doSQL(R"(SELECT "type", "num" FROM "NewTag" ORDER BY "id")", {}, [callback = std::move(callback)](const SqlRows& rows) {
        std::vector<std::pair<int, int>> tags;
        for (const auto& row : rows) {
            const auto* type = field(row, "type");
            const auto* num = field(row, "num");
            tags.emplace_back(type ? static_cast<int>(type->toInt()) : 0, num ? static_cast<int>(num->toInt()) : 0);
        }
        if (callback) callback(std::move(tags));
    });
}

void VYRA_Save::newTagAdd(int type, int num)
{
    doSQL(R"(INSERT INTO "NewTag" ("type", "num") VALUES (?, ?))", {type, num});
}

void VYRA_Save::newTagRemove(int type, int num)
{
    // Deletes every row with this pair, so a badge added twice goes in one call.
    doSQL(R"(DELETE FROM "NewTag" WHERE "type" = ? AND "num" = ?)", {type, num});
}

} // namespace vyra
