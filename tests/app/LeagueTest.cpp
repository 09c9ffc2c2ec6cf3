// The league: the schedule (every ordered pair once, fewest games first, sides alternating), the
// ranking after given results, cancelled games, tie-breaks at the top and the champion.
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>

#include "GameMode/League/League.hpp"
#include "ModeFixture.hpp"
#include "Tools/widgets/SlidePanel.hpp"
#include "bitmapkit/Toolz.hpp"

namespace vyra::test {

namespace {

// Drives a League from choosing players to the champion. startWith builds the players and starts
// the mode, current reads the game that is next, and play opens its intro, reports a result and
// waits until the mode is between games again. The tests then look at the mode's own vGames,
// vCurGame and vUsers. A test must start the mode before it plays, and must take the old mode down
// before it starts a second one.
class LeagueTest : public ModeFixture<League> {
protected:
    void startWith(int n)
    {
        // The schedule test calls this once per league size; without clearing, the start for 4
        // would hand over 3 + 4 = 7 players.
        players.clear();
        // Eight names, so n may not exceed 8. Ids start at 1: startWith(3) gives Ann 1, Bob 2 and
        // Cid 3, which later tests rely on.
        const char* names[] = {"Ann", "Bob", "Cid", "Dee", "Eve", "Fay", "Gus", "Hal"};
        for (int i = 0; i < n; ++i) players.push_back(person(i + 1, names[i]));
        start(players);
        ASSERT_TRUE(untilWaiting());
    }
    // at() throws on an index outside the schedule instead of reading past it. The result refers
    // into vGames, so callers that need the game after it has been played take a copy.
    const League::Game& current() const { return mode->vGames.at(size_t(mode->vCurGame)); }
    /// Plays the current game: the first player scores s1, the second s2 (both human, so the
    /// first player is side 0).
    void play(double s1, double s2)
    {
        const League::Game g = current();
        nextGame();
        EXPECT_EQ(mode->vUser1, g.user1);
        // These are not league points, which League::record keeps. The mode was started with
        // CHOICE_LOSER, so 0 against 1 makes the first player the one who picks.
        EXPECT_EQ(g.user1->vScore, 0) << "the first player picks the game";
        EXPECT_EQ(g.user2->vScore, 1);
        gameOver(true, s1, s2);
        ASSERT_TRUE(untilWaiting());
    }
    int points(int slot) const { return League::record(players[size_t(slot)]).score; }
    // In slot order, so players[i] has id i + 1 after startWith. The mode reorders its own vUsers
    // by rank, but this list stays as it was.
    std::vector<UserPtr> players;
};

} // namespace

TEST_F(LeagueTest, EveryOrderedPairMeetsOnceAndTheScheduleSpreadsTheGames)
{
    for (int n = 3; n <= 8; ++n) {
        // Seeded before the start, so that a failing league size draws the same random numbers on
        // the next run.
        kit::Toolz::setSeed(100 + n);
        startWith(n);
        const auto& games = mode->vGames;
        // Each of n players is first against the n - 1 others: 6 games for 3 players, 56 for 8.
        ASSERT_EQ(games.size(), size_t(n * (n - 1))) << n << " players";
        std::set<std::pair<int, int>> pairs;
        std::map<int, int> firsts, seconds;
        for (auto& g : games) {
            // The pair is kept in order, so 1-2 and 2-1 count as two entries and only a true
            // repeat makes the set smaller than the schedule.
            pairs.insert({g.user1->vId, g.user2->vId});
            ++firsts[g.user1->vId];
            ++seconds[g.user2->vId];
            // -1 marks a game not yet played; afterwards 0 is a draw, and 1 or 2 tells which
            // player of the pair won.
            EXPECT_EQ(g.winner, -1);
        }
        EXPECT_EQ(pairs.size(), games.size()) << "no pair twice the same way";
        for (auto& u : players) {
            EXPECT_EQ(firsts[u->vId], n - 1);
            EXPECT_EQ(seconds[u->vId], n - 1);
        }
        // The first n/2 games have nobody in common.
        std::set<int> seen;
        // With an odd n one player sits out: 7 players give 3 opening games with 6 different
        // people.
        for (int i = 0; i < n / 2; ++i) {
            EXPECT_TRUE(seen.insert(games[size_t(i)].user1->vId).second) << n << " players, game " << i;
            EXPECT_TRUE(seen.insert(games[size_t(i)].user2->vId).second) << n << " players, game " << i;
        }
        // Three players have four games each, two per side, so strict alternation is possible, for
        // example 1-2, 2-3, 3-1, 1-3, 3-2, 2-1.
        if (n == 3) {
            // Each player changes side from each of his games to the next.
            std::map<int, int> last;
            for (auto& g : games) {
                for (auto [id, side] : {std::pair{g.user1->vId, 1}, std::pair{g.user2->vId, 2}}) {
                    // A player's first game has no earlier side to compare with.
                    if (last.count(id)) {
                        EXPECT_NE(last[id], side) << "player " << id;
                    }
                    last[id] = side;
                }
            }
        }
        EXPECT_EQ(mode->vCurGame, 0);
        // start() overwrites the mode pointer, so the old mode has to leave the host here;
        // TearDown would see only the last one.
        mode->destroy();
        mode->removeFromParent();
        mode.reset();
    }
}

TEST_F(LeagueTest, TheRankingCountsWinsDrawsAndGamesAndACancelChangesNothing)
{
    startWith(3);
    EXPECT_EQ(mode->standings(), (std::vector<int>{0, 0, 0}));
    ASSERT_TRUE(mode->vCurScreen->findByName("versus")) << "the next game's players are joined";

    // A copy, because current() names another game as soon as this one is finished.
    const League::Game first = current();
    nextGame();
    mode->onBackButton(); // the choice is cancelled
    ASSERT_TRUE(untilWaiting());
    EXPECT_EQ(mode->vCurGame, 0) << "a cancelled game stays next";
    EXPECT_EQ(mode->standings(), (std::vector<int>{0, 0, 0}));
    nextGame();
    // The scores reported here are 0 and 0; they must not be booked as a draw when the game was
    // not finished.
    gameOver(false); // left before its end
    ASSERT_TRUE(untilWaiting());
    EXPECT_EQ(mode->vCurGame, 0);

    play(1, 0.5);
    EXPECT_EQ(League::record(first.user1).score, 3);
    // One game, not three: neither the cancelled choice nor the abandoned game left a trace in the
    // record.
    EXPECT_EQ(League::record(first.user1).nbGames, 1);
    EXPECT_EQ(League::record(first.user2).score, 0);
    EXPECT_EQ(League::record(first.user2).nbGames, 1);
    EXPECT_EQ(mode->vGames[0].winner, 1);
    EXPECT_EQ(mode->vUsers[0], first.user1) << "the winner leads the ranking";

    const League::Game second = current();
    play(0.5, 0.5);
    EXPECT_EQ(mode->vGames[1].winner, 0);
    // The first player here may be the winner of the first game, who already has 3 points: 4 - 3 =
    // 1. Otherwise the draw is his first point.
    EXPECT_EQ(League::record(second.user1).score - (second.user1 == first.user1 ? 3 : 0), 1);

    const League::Game third = current();
    play(0, 0.75);
    EXPECT_EQ(mode->vGames[2].winner, 2);

    // Built from the players in slot order, which is also the order of standings(), whatever the
    // ranking has become.
    std::vector<int> expected;
    for (auto& u : players) expected.push_back(League::record(u).score);
    EXPECT_EQ(mode->standings(), expected);
    int total = 0;
    for (int p : expected) total += p;
    // A win gives 3 points and a draw 1 to each side, so the sum is 8 whoever met whom.
    EXPECT_EQ(total, 3 + 2 + 3);
    // At equal points, fewer games played ranks first.
    for (size_t i = 1; i < mode->vUsers.size(); ++i)
        EXPECT_FALSE(League::sortOnRanking(mode->vUsers[i], mode->vUsers[i - 1]));

    // The list of games shows every game, the current one marked.
    tapOn(mode->vCurScreen->findByName("stats"));
    ASSERT_TRUE(runUntil([this] { return mode->isStats; }, 1));
    ASSERT_TRUE(mode->vPanelGames);
    EXPECT_TRUE(mode->vPanelGames->findByName("line5"));
    // Lines count from 0. Three games are played, so the next one is index 3, and the six games
    // end at line5.
    auto marked = mode->vPanelGames->findByName("line3");
    ASSERT_TRUE(marked && marked->asContainer());
    EXPECT_TRUE(marked->asContainer()->childByName("gamenext"));
    mode->onBackButton();
    EXPECT_FALSE(mode->isStats);
}

TEST_F(LeagueTest, ATieAtTheTopIsPlayedOffAmongTheLeadersUntilOneLeadsAlone)
{
    startWith(3);
    // Six draws: everyone on 4 points.
    for (int i = 0; i < 6; ++i) play(0.5, 0.5);
    // Each player is in four of the six games, and four draws make 4 points.
    EXPECT_EQ(mode->standings(), (std::vector<int>{4, 4, 4}));
    // Three leaders form three pairs, so 6 + 3 = 9. The check stops the test here because the loop
    // below indexes up to game 8.
    ASSERT_EQ(mode->vGames.size(), 9u) << "three tied leaders play each other once more";
    EXPECT_EQ(mode->vCurGame, 6);
    EXPECT_FALSE(mode->isWinner);
    ASSERT_TRUE(mode->vPanelGames) << "the new games are listed with the ranking";
    {
        // The ranking stays in sight above the play-off's title, and the list lies between
        // the title and the next-game button.
        seconds(0.5);
        auto ranking = mode->vCurScreen->findByName("ranking");
        auto title = mode->vCurScreen->findByName("playoff");
        auto next = mode->vNextButton.lock();
        ASSERT_TRUE(ranking && title && next);
        EXPECT_TRUE(ranking->visible());
        const Rect rank = ranking->getBounds(&stage()), words = title->getBounds(&stage()), button = next->getBounds(&stage());
        const SlidePanel& list = *mode->vPanelGames;
        const Vec2 c = list.localToGlobal({0, 0});
        // The panel's origin is its middle, so its edges lie half its height above and below:
        // centre 500 and height 200 would give 400 to 600.
        const double listTop = c.y - list.vSize.y / 2, listBottom = c.y + list.vSize.y / 2;
        EXPECT_LE(rank.bottom(), words.top());
        EXPECT_LE(words.bottom(), listTop);
        EXPECT_LE(listBottom, button.top());
    }
    std::set<std::pair<int, int>> pairs;
    for (size_t i = 6; i < 9; ++i) {
        auto& g = mode->vGames[i];
        // Smaller id first, so that 1-2 and 2-1 fall together: three entries mean that each pair
        // meets once, whichever side they take.
        pairs.insert({std::min(g.user1->vId, g.user2->vId), std::max(g.user1->vId, g.user2->vId)});
    }
    EXPECT_EQ(pairs.size(), 3u);

    // Ann beats Bob, Cid beats Bob, Ann and Cid draw: Ann and Cid still share the lead.
    auto result = [&](const League::Game& g) {
        // Bob is id 2. The result follows from who plays, since the order and the sides of the
        // play-off games are not fixed.
        if (g.user1->vId == 2) return std::pair{0.0, 1.0};
        if (g.user2->vId == 2) return std::pair{1.0, 0.0};
        return std::pair{0.5, 0.5};
    };
    for (int i = 0; i < 3; ++i) {
        auto [s1, s2] = result(current());
        play(s1, s2);
    }
    // Play-off points add to the league's: Ann and Cid have 4 + 3 + 1 = 8, Bob stays on 4.
    EXPECT_EQ(mode->standings(), (std::vector<int>{8, 4, 8}));
    ASSERT_EQ(mode->vGames.size(), 10u) << "the two still level meet once more";
    const auto& decider = mode->vGames[9];
    EXPECT_EQ(std::set<int>({decider.user1->vId, decider.user2->vId}), std::set<int>({1, 3}));

    // Whoever is the first player wins: the champion is known at once.
    const UserPtr champion = current().user1;
    play(1, 0);
    EXPECT_TRUE(mode->isWinner);
    EXPECT_EQ(mode->vUsers[0], champion);
    EXPECT_FALSE(mode->vNextButton.lock());
    EXPECT_TRUE(mode->vCurScreen->findByName("gameover"));
    ASSERT_TRUE(runUntil([this] { return mode->vPuppetWin != nullptr; }, 10));
    seconds(0.5);
    tapOn(mode->vPuppetWin);
    seconds(0.5);
    EXPECT_EQ(mode->vPuppetWin, nullptr) << "tapping the champion uncovers the ranking";

    // Cleared first, so that finding it set below shows that leaving did it.
    Global::vShortCutGameModes = false;
    mode->onBackButton();
    EXPECT_EQ(box(), nullptr) << "after the champion the back key leaves at once";
    EXPECT_TRUE(Global::vShortCutGameModes);
}

TEST_F(LeagueTest, ComputerAgainstComputerIsSettledByLevelAndQuitAsksFirst)
{
    players = {computerAt(3), computerAt(1), person(1, "Ann")};
    start(players);
    ASSERT_TRUE(untilWaiting());
    EXPECT_NE(players[0], mode->vUsers[0]) << "computer players are private copies";
    // Play until the two computers meet.
    for (int guard = 0; guard < 6; ++guard) {
        const League::Game g = current();
        nextGame();
        if (g.user1->isIA() && g.user2->isIA()) {
            // No result is reported for this game: once the intro has started, a tap is enough and
            // the mode settles the winner itself.
            ASSERT_TRUE(runUntil([this] { return mode->vDuelIntro && mode->vDuelIntro->started(); }, 10));
            tap({320, 480});
            ASSERT_TRUE(untilWaiting());
            // The mode has already moved on, so the finished game is one before the current one.
            const auto& done = mode->vGames[size_t(mode->vCurGame - 1)];
            EXPECT_EQ(done.winner, g.user1->vIA == 3 ? 1 : 2) << "the stronger computer wins";
            break;
        }
        // A human game: the human (side 0) wins.
        const bool humanFirst = !g.user1->isIA();
        gameOver(true, 1, 0.2);
        ASSERT_TRUE(untilWaiting());
        EXPECT_EQ(mode->vGames[size_t(mode->vCurGame - 1)].winner, humanFirst ? 1 : 2);
    }

    mode->onBackButton();
    ASSERT_TRUE(box()) << "until the champion is known, leaving asks first";
    // The second back press closes the question and the league goes on.
    mode->onBackButton();
    EXPECT_EQ(box(), nullptr);
    ASSERT_TRUE(untilWaiting());
    EXPECT_TRUE(mode->vNextButton.lock());
}

} // namespace vyra::test
