/*
 * Keeps a loaded list of the stored players in step with the database and provides the three
 * computer players. Names are escaped when a player is inserted and decoded by initUsers, which
 * rebuilds the whole list from the table. Inserts, deletes and the updates that take a callback
 * end by running initUsers, so the caller is called back with the new list in place. Selections
 * are separate rows of player ids whose row order carries the order of the players, and getUser
 * turns stored ids back into records.
 */
#include "Tools/store/VYRA_Save.hpp"

#include <algorithm>
#include <cctype>
#include <string_view>

#include "Tools/store/VYRA_SaveRows.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"

// Players: their stored names, records, selections and the computer players.

namespace vyra {

using saverows::field;
using saverows::marks;

namespace {

// UTF-8 <-> UTF-16 units for the stored form of names.

std::vector<uint16_t> toUnits(const std::string& s)
{
    std::vector<uint16_t> units;
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        uint32_t cp = b;
        size_t len = 1;
        if (b >= 0xF0 && b < 0xF8) { cp = b & 0x07; len = 4; }
        else if (b >= 0xE0) { cp = b & 0x0F; len = 3; }
        else if (b >= 0xC0) { cp = b & 0x1F; len = 2; }
        // A single byte is valid only as ASCII; a longer sequence must fit in the text, and its
        // later bytes must begin with the bits 10. For é the bytes C3 A9 give 3, then (3 << 6) |
        // 0x29 = 0xE9.
        bool valid = len == 1 ? b < 0x80 : i + len <= s.size();
        for (size_t k = 1; valid && k < len; ++k) {
            const auto c = static_cast<unsigned char>(s[i + k]);
            if ((c & 0xC0) != 0x80) valid = false;
            cp = (cp << 6) | (c & 0x3F);
        }
        if (!valid) { cp = b; len = 1; } // a stray byte stands for itself
        if (cp >= 0x10000) {
            // A value above 0xFFFF becomes a surrogate pair: U+1F600 less 0x10000 is 0xF600, which
            // gives 0xD83D and 0xDE00.
            cp -= 0x10000;
            units.push_back(static_cast<uint16_t>(0xD800 + (cp >> 10)));
            units.push_back(static_cast<uint16_t>(0xDC00 + (cp & 0x3FF)));
        } else {
            units.push_back(static_cast<uint16_t>(cp));
        }
        i += len;
    }
    return units;
}

void appendUtf8(std::string& out, uint32_t cp)
{
    // The ranges pick the shortest form that holds the value: 0xE9 needs two bytes, 0xC0 | 3 and
    // 0x80 | 0x29, so C3 A9.
    if (cp < 0x80) out += static_cast<char>(cp);
    else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

int hexValue(char c)
{
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

/// The hex number of `digits` characters at `at`, or -1.
int hexAt(const std::string& s, size_t at, size_t digits)
{
    // Checked before any character is read, so an escape cut off by the end of the text gives -1
    // just like one with a bad digit.
    if (at + digits > s.size()) return -1;
    int v = 0;
    for (size_t k = 0; k < digits; ++k) {
        const int h = hexValue(s[at + k]);
        if (h < 0) return -1;
        v = v * 16 + h;
    }
    return v;
}

} // namespace

std::string escapeName(const std::string& utf8)
{
    static const char* const kHex = "0123456789ABCDEF";
    std::string out;
    for (uint16_t u : toUnits(utf8)) {
        // The percent sign is not in the plain set, so it is stored as %25 and cannot be mistaken
        // for the start of an escape. Testing u < 0x80 first keeps the argument of isalnum within
        // its permitted range.
        const bool plain = (u < 0x80 && std::isalnum(u)) || (u < 0x80 && std::string_view("@*_+-./").find(static_cast<char>(u)) != std::string_view::npos);
        if (plain) out += static_cast<char>(u);
        else if (u < 256) {
            // Units below 256 take two digits, larger ones four after %u: é becomes %E9 and €
            // becomes %u20AC.
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        } else {
            out += "%u";
            for (int shift = 12; shift >= 0; shift -= 4) out += kHex[(u >> shift) & 15];
        }
    }
    return out;
}

std::string unescapeName(const std::string& escaped)
{
    // Units are gathered first and turned into UTF-8 afterwards, because a character above 0xFFFF
    // is stored as two separate %u escapes that can be joined only when both are read.
    std::vector<uint16_t> units;
    for (size_t i = 0; i < escaped.size();) {
        int v = -1;
        if (escaped[i] == '%') {
            // The four-digit form is tried first. A percent sign that fits neither form falls
            // through and is kept as text, so "100%" decodes to itself.
            if (i + 1 < escaped.size() && escaped[i + 1] == 'u' && (v = hexAt(escaped, i + 2, 4)) >= 0) {
                units.push_back(static_cast<uint16_t>(v));
                i += 6;
                continue;
            }
            if ((v = hexAt(escaped, i + 1, 2)) >= 0) {
                units.push_back(static_cast<uint16_t>(v));
                i += 3;
                continue;
            }
        }
        // Plain text: decode one UTF-8 sequence as it stands.
        size_t len = 1;
        const auto b = static_cast<unsigned char>(escaped[i]);
        if (b >= 0xC0) {
            len = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
            // Shortens a sequence cut off by the end of the text to the bytes that are left, so
            // that i never passes the end.
            len = std::min(len, escaped.size() - i);
        }
        for (uint16_t u : toUnits(escaped.substr(i, len))) units.push_back(u);
        i += len;
    }
    std::string out;
    for (size_t i = 0; i < units.size(); ++i) {
        uint32_t u = units[i];
        if (u >= 0xD800 && u < 0xDC00 && i + 1 < units.size() && units[i + 1] >= 0xDC00 && units[i + 1] < 0xE000) {
            // Joins a pair: 0xD83D and 0xDE00 give 0x10000 + 0xF400 + 0x200 = 0x1F600. The extra
            // step of i skips the second half.
            u = 0x10000 + ((u - 0xD800) << 10) + (units[i + 1] - 0xDC00);
            ++i;
        } else if (u >= 0xD800 && u < 0xE000) {
            // Half a pair has no valid UTF-8 form, so the replacement character takes its place.
            u = 0xFFFD;
        }
        appendUtf8(out, u);
    }
    return out;
}

// Players ------------------------------------------------------------------------------------

void VYRA_Save::initUsers(std::function<void()> callback)
{
    step(8);
    doSQL(R"(SELECT "u_id", "u_name", "u_level", "u_puppet", "u_hue", "u_face0", "u_face1", "u_face2" FROM "Users" ORDER BY "u_id" ASC)",
          {}, [this, callback = std::move(callback)](const SqlRows& rows) {
              step(9);
              // The list is built aside and replaces vUsers in one move. Each load makes new
              // records, so a pointer handed out earlier no longer belongs to the list, though it
              // still carries the same vId.
              std::vector<UserPtr> users;
              for (const auto& row : rows) {
                  auto text = [&row](const char* name) {
                      const auto* v = field(row, name);
                      return v ? v->toText() : std::string();
                  };
                  auto number = [&row](const char* name) {
                      const auto* v = field(row, name);
                      return v ? static_cast<int>(v->toInt()) : 0;
                  };
                  auto user = std::make_shared<VYRA_User>(number("u_id"), unescapeName(text("u_name")));
                  user->vLevel = number("u_level");
                  user->setPuppetData(number("u_puppet"), number("u_hue"), text("u_face0"), text("u_face1"), text("u_face2"));
                  users.push_back(std::move(user));
              }
              vUsers = std::move(users);
              if (callback) callback();
          });
}

std::vector<UserPtr> VYRA_Save::getGetUserList(int skip, int max, const std::vector<UserPtr>& exclude) const
{
    std::vector<UserPtr> out;
    int count = 0;
    for (const auto& user : vUsers) {
        // Comparing ids as well as pointers still excludes a player whose record was obtained
        // before a reload.
        const bool excluded = std::any_of(exclude.begin(), exclude.end(), [&user](const UserPtr& e) {
            return e && (e == user || e->vId == user->vId);
        });
        if (excluded) continue;
        // Only players that are not excluded count towards skip. With ids 1 to 5, 2 excluded, skip
        // 1 and max 2, the result is 3 and 4; a max of 0 or less sets no limit.
        if (++count > skip) out.push_back(user);
        if (max > 0 && static_cast<int>(out.size()) >= max) break;
    }
    return out;
}

UserPtr VYRA_Save::getUser(int id) const
{
    // Searches the loaded stored players only; the shared computer players are kept in vUserIA and
    // are not found here.
    for (const auto& user : vUsers)
        if (user->vId == id) return user;
    return nullptr;
}

// The list is sorted by id, so this is the player with the highest id as of the last load, not of
// an insert still under way.
UserPtr VYRA_Save::getLastUserInserted() const { return vUsers.empty() ? nullptr : vUsers.back(); }

void VYRA_Save::insertUser(std::function<void()> callback, const std::string& name, int level, int puppet, int hue,
                           const std::string& face0, const std::string& face1, const std::string& face2)
{
    doSQL(R"(INSERT INTO "Users" ("u_name", "u_level", "u_puppet", "u_hue", "u_face0", "u_face1", "u_face2") VALUES (?, ?, ?, ?, ?, ?, ?))",
          {escapeName(name), level, puppet, hue, face0, face1, face2},
          [this, callback = std::move(callback)](const SqlRows&) { initUsers(callback); });
}

void VYRA_Save::insertUser(const std::string& name, int level, int puppet, int hue,
                           const std::vector<std::string>& faces, std::function<void(int id)> onStored,
                           std::function<void()> onFailed)
{
    // Missing faces are stored as empty texts and entries beyond the third are ignored.
    auto face = [&faces](size_t i) { return i < faces.size() ? faces[i] : std::string(); };
    request(R"(INSERT INTO "Users" ("u_name", "u_level", "u_puppet", "u_hue", "u_face0", "u_face1", "u_face2") VALUES (?, ?, ?, ?, ?, ?, ?))",
            {escapeName(name), level, puppet, hue, face(0), face(1), face(2)},
            [this, onStored = std::move(onStored)](const SqlResult& result) {
                const int id = static_cast<int>(result.insertId);
                // onStored waits for the reload, so getUser(id) can already find the new player
                // when it runs.
                initUsers([onStored, id] {
                    if (onStored) onStored(id);
                });
            },
            [onFailed = std::move(onFailed)](const SqlError&) {
                if (onFailed) onFailed();
            });
}

void VYRA_Save::insertUsers(const std::vector<NewUser>& users, std::function<void()> onStored,
                            std::function<void()> onFailed)
{
    std::vector<std::pair<std::string, std::vector<SqlValue>>> statements;
    for (const auto& u : users) {
        auto face = [&u](size_t i) { return i < u.faces.size() ? u.faces[i] : std::string(); };
        statements.push_back({R"(INSERT INTO "Users" ("u_name", "u_level", "u_puppet", "u_hue", "u_face0", "u_face1", "u_face2") VALUES (?, ?, ?, ?, ?, ?, ?))",
                              {escapeName(u.name), u.level, u.puppet, u.hue, face(0), face(1), face(2)}});
    }
    // The batch does not go through request, so its log entry is made by hand. The entry holds the
    // only copy of the failure callback that is kept, and sqlError receives just its number.
    const int num = vReqNum++;
    vReqs.push_back({num, "INSERT Users", nullptr, [onFailed](const SqlError&) {
                         if (onFailed) onFailed();
                     }});
    if (!vDb) {
        sqlError(num, {21, "the database is not open"});
        return;
    }
    vDb->executeAll(
        std::move(statements),
        vScope.guard(std::function<void(std::vector<SqlResult>)>([this, num, onStored](std::vector<SqlResult>) {
            // The entry is looked up by number because other requests may have been added or
            // removed since. It is erased before the reload starts.
            auto it = std::find_if(vReqs.begin(), vReqs.end(), [num](const LogEntry& e) { return e.num == num; });
            if (it != vReqs.end()) vReqs.erase(it);
            initUsers([onStored] {
                if (onStored) onStored();
            });
        })),
        vScope.guard(std::function<void(const SqlError&)>([this, num](const SqlError& e) { sqlError(num, e); })));
}

void VYRA_Save::updateUserPuppet(std::function<void()> callback, int id, int puppet, int hue, const std::string& face0,
                                 const std::string& face1, const std::string& face2)
{
    doSQL(R"(UPDATE "Users" SET "u_puppet" = ?, "u_hue" = ?, "u_face0" = ?, "u_face1" = ?, "u_face2" = ? WHERE "u_id" = ?)",
          {puppet, hue, face0, face1, face2, id},
          [this, callback = std::move(callback)](const SqlRows&) { initUsers(callback); });
}

void VYRA_Save::updateUserLevel(std::function<void()> callback, int id, int level)
{
    doSQL(R"(UPDATE "Users" SET "u_level" = ? WHERE "u_id" = ?)", {level, id},
          [this, callback = std::move(callback)](const SqlRows&) { initUsers(callback); });
}

void VYRA_Save::updateUserLevelNoCallback(int id, int level)
{
    // Changes the table only: without a reload, the record in vUsers keeps the level it had.
    doSQL(R"(UPDATE "Users" SET "u_level" = ? WHERE "u_id" = ?)", {level, id});
}

void VYRA_Save::deleteUser(int id, std::function<void()> callback)
{
    doSQL(R"(DELETE FROM "Users" WHERE "u_id" = ?)", {id});
    // The selection rows go too, so no selection keeps the id of a deleted player. The reload
    // hangs on this second statement.
    doSQL(R"(DELETE FROM "UserSelection" WHERE "userid" = ?)", {id},
          [this, callback = std::move(callback)](const SqlRows&) { initUsers(callback); });
}

void VYRA_Save::saveSelection(const std::vector<UserPtr>& players)
{
    std::vector<SqlValue> ids;
    // getId gives minus the level for a computer player, so private copies are stored under the
    // same key as the shared one.
    for (const auto& p : players)
        if (p) ids.emplace_back(p->getId());
    std::string remove = R"(DELETE FROM "UserSelection" WHERE "userid" = 0)";
    // Added only when there are ids, which avoids an empty list. Two ids give IN (?, ?), matching
    // the number of bound values.
    if (!ids.empty()) remove += R"( OR "userid" IN ()" + marks(ids.size()) + ")";
    doSQL(remove, ids);
    // Runs before the inserts, so that only the rows added below carry lastgame 1; earlier players
    // stay on record with 0.
    doSQL(R"(UPDATE "UserSelection" SET "lastgame" = 0)");
    // Inserting backwards makes the first player the newest row. For A, B, C the rows are C, B, A,
    // and getSelection, sorting by descending id, returns A, B, C.
    for (auto it = ids.rbegin(); it != ids.rend(); ++it)
        doSQL(R"(INSERT INTO "UserSelection" ("userid", "lastgame") VALUES (?, 1))", {*it});
}

void VYRA_Save::getSelection(RowsCallback callback, int limit, int lastgame)
{
    doSQL(R"(SELECT "userid" FROM "UserSelection" WHERE "lastgame" = ? ORDER BY "id" DESC LIMIT ?)", {lastgame, limit},
          std::move(callback));
}

void VYRA_Save::getSplashUsers(std::function<void(std::vector<UserPtr>)> callback)
{
    // Only human players have ids above 0, so computer players are left out here.
    doSQL(R"(SELECT "userid" FROM "UserSelection" WHERE "userid" > 0 AND "lastgame" = 1 ORDER BY "id" ASC)", {},
          [this, callback = std::move(callback)](const SqlRows& rows) {
              // Shared because the second query's callback still needs these ids after this one
              // has returned.
              auto ids = std::make_shared<std::vector<int>>();
              std::vector<SqlValue> params;
              for (const auto& row : rows)
                  if (const auto* v = field(row, "userid")) {
                      ids->push_back(static_cast<int>(v->toInt()));
                      params.push_back(v->toInt());
                  }
              std::string sql = R"(SELECT "u_id" FROM "Users")";
              // Leaves out those already taken. With ids 5 and 2 selected, in row order, and
              // players 1 to 5 stored, the final order is 5, 2, 1, 3, 4.
              if (!params.empty()) sql += R"( WHERE "u_id" NOT IN ()" + marks(params.size()) + ")";
              sql += R"( ORDER BY "u_id" ASC)";
              doSQL(sql, params, [this, ids, callback](const SqlRows& others) {
                  for (const auto& row : others)
                      if (const auto* v = field(row, "u_id")) ids->push_back(static_cast<int>(v->toInt()));
                  std::vector<UserPtr> users;
                  // Ids without a record in the loaded list are skipped, so initUsers must have
                  // finished for players to appear.
                  for (int id : *ids)
                      if (auto user = getUser(id)) users.push_back(user);
                  if (callback) callback(std::move(users));
              });
          });
}

UserPtr VYRA_Save::getUserIA(int level)
{
    // Built on first use and in level order, so that level - 1 is the index below. Later calls
    // return the same shared records, and changes made to one are seen by all its holders.
    if (vUserIA.empty()) {
        for (int l = 1; l <= 3; ++l) {
            const std::string key = "txtNameIA" + std::to_string(l);
            auto user = std::make_shared<VYRA_User>(-l, vOpt.getText ? vOpt.getText(key) : "[" + key + "]");
            user->setIA(l);
            vUserIA.push_back(std::move(user));
        }
    }
    if (level < 1 || level > 3) return nullptr;
    // The name follows the language in use, also after a change of language.
    auto& user = vUserIA[static_cast<size_t>(level - 1)];
    const std::string key = "txtNameIA" + std::to_string(level);
    if (vOpt.getText) {
        // While a new language file loads it has no texts yet: the name stays as it was.
        const std::string name = vOpt.getText(key);
        if (!name.empty()) user->vUsername = name;
    }
    return user;
}

std::shared_ptr<Container> VYRA_Save::getAvatarIA(int level) const
{
    auto holder = std::make_shared<Container>();
    if (level >= 1 && level <= 3) {
        // A level outside 1 to 3, or a library that yields no clip, leaves the holder empty; the
        // caller gets a container in either case.
        if (auto clip = Runtime::get().library().create("puppet_ia_" + std::to_string(level))) {
            clip->gotoAndStop("icon");
            holder->addChild(clip);
        }
    }
    return holder;
}

} // namespace vyra
