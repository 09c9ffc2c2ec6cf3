#pragma once
/// The league: three to eight players, each meets every other twice, once as the first player
/// of the game and once as the second: n(n - 1) games in an order fixed when the league starts.
/// A win gives 3 points, a draw 1 to each, a loss nothing. When every game is played the
/// player with the most points wins; players who share the most points play a tie-break, each
/// against each once more, until one leads alone.
///
/// Promises:
/// - the schedule always takes a game whose two players together have been scheduled least,
///   and among those one that puts each player on the other side than in his last game;
/// - the first player of each scheduled game picks its mini-game out of three;
/// - a game that was cancelled or left before its end changes nothing and stays next;
/// - one tap starts at most one game: from the next-game tap until its result has been
///   counted, no button, no back key and no rebuilt screen can start another;
/// - until the champion is known leaving asks "Quit the game?"; afterwards it leaves at once;
/// - the final screen's bursts start once, however often that screen is built again.

#include <memory>
#include <vector>

#include "GameMode/GameMode.hpp"

namespace vyra {

class MsgBox;
class Screen;
class SlidePanel;

class League : public GameMode {
public:
    /// A player's league record (held in the player's vExtra while the league runs).
    struct Record {
        int score = 0;
        int nbGames = 0;
        /// Games the schedule has given the player so far, tie-breaks included.
        int nbSorted = 0;
        /// 1 first player, 2 second player of his last scheduled game; -1 before.
        int lastSide = -1;
    };
    /// A scheduled game.
    struct Game {
        UserPtr user1;
        UserPtr user2;
        /// -1 not yet played, 0 draw, 1 first player won, 2 second player won.
        int winner = -1;
        /// The mini-game played, -1 before.
        int game = -1;
    };

    League();
    std::string screenName() const override { return "League"; }
    /// Each player's points, in slot order.
    std::optional<std::vector<int>> standings() const override;

    /// The player's league record (made on first use).
    static Record& record(const UserPtr& user);
    /// Whether a comes before b in the schedule (fewer games scheduled to the two players, then
    /// a game that keeps nobody on the side of his last game).
    static bool sortGamesBuild(const Game& a, const Game& b);
    /// Whether a ranks before b: more points, then fewer games played.
    static bool sortOnRanking(const UserPtr& a, const UserPtr& b);

    std::vector<Game> vGames;
    /// Index of the current game in vGames, -1 once every game is played.
    int vCurGame = -1;
    std::shared_ptr<SlidePanel> vPanelGames;
    std::shared_ptr<DisplayObject> vPuppetWin;
    std::shared_ptr<Sprite> vLines;
    bool busy() const { return vBusy; }

protected:
    void init() override;
    void showBG() override;
    void afterGame(bool finished, double score1, double score2) override;
    bool answering() const override { return vStarted && !vBusy && !duelRunning(); }
    void showBoard() override { prepareNextMove(); }
    /// Counts the page, so that a champion's puppet made for an older page is dropped.
    void newScreen() override;

private:
    void allGrafReady();
    void prepareGameMode();
    /// Appends the games among the players at positions 0 to last of vUsers, both ways or one.
    void prepareGames(int last, bool bothWays);
    void findCurGame();
    void prepareNextMove();
    void showRanking();
    /// A play-off's screen: the ranking drawn smaller, its title and the list of games.
    void showPlayoff();
    /// A player's icon masked by its window, at scale 1 (baked into a picture by bakeIcons).
    std::shared_ptr<DisplayObject> buildUserIcon(const UserPtr& user) const;
    void bakeIcons();
    static std::string iconKey(const UserPtr& user);
    void goNextGame();
    void afterGameDo();
    void showGames();
    void backFromGames();
    std::shared_ptr<SlidePanel> initGames(double heightShare = 0.8);
    void showFinalWinner();
    void hidePuppetWin();
    void sortUsers();

    /// The players in slot order, for the standings.
    Users vSlotUsers;
    bool vStarted = false;
    bool vBusy = true;
    /// Counts built screens, so that a puppet preparation answering late is dropped.
    uint64_t vScreenCount = 0;
};

} // namespace vyra
