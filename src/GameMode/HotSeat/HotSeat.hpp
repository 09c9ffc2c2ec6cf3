#pragma once
/// The hot seat: three to eight players stand on a staircase of steps and only the two on the
/// highest steps play, the top player against the challenger on the second step. The winner of
/// a game scores a point and stands on the top step afterwards; the loser (or the challenger
/// after a draw) goes down to the lowest step and everyone who stood below moves up one. The
/// first to reach the target (5, or one less than the number of players from seven on) wins.
///
/// Promises:
/// - between two games the list of players is ordered by step: vUsers[0] is the top player,
///   vUsers[1] the challenger;
/// - a game that was cancelled or left before its end changes nothing, and the same two play
///   again;
/// - one tap starts at most one game: from the next-game tap until the result has been shown,
///   no button, no back key and no rebuilt screen can start another or open anything;
/// - the first game is chosen by the roulette; from the second on the challenger is marked, so
///   the challenger picks one of three;
/// - until a champion is known leaving asks "Quit the game?"; afterwards it leaves at once;
/// - the final screen's bursts start once, however often that screen is built again.

#include <memory>
#include <vector>

#include "GameMode/GameMode.hpp"
#include "platform/Geometry.hpp"

namespace vyra {

class MovieClip;
class MsgBox;
class Screen;

class HotSeat : public GameMode {
public:
    /// A finished game as the list of games shows it.
    struct Game {
        UserPtr user1; ///< the top player
        UserPtr user2; ///< the challenger
        int game = -1; ///< id of the mini-game
        int winner = 0; ///< 0 draw, 1 top player won, 2 challenger won
    };

    HotSeat();
    std::string screenName() const override { return "HotSeat"; }
    /// Each player's step, in slot order.
    std::optional<std::vector<int>> standings() const override;
    std::optional<int> modeTarget() const override;

    /// The target for a number of players: max(5, n - 1).
    static int targetFor(int nbPlayers);
    /// The step positions (design units) for a number of players, 3 to 8.
    static std::vector<Vec2> spotPositions(int nbPlayers);

    int vScoreMax = 5;
    std::vector<Vec2> vSpotPos;
    double vScore1 = 0;
    double vScore2 = 0;
    bool isTie = false;
    bool vFirstGame = true;
    std::vector<Game> vGames;
    std::shared_ptr<Sprite> vSeats;
    /// True while the mode is on its way somewhere (a screen being built, a game being
    /// started, a result being shown): taps and the back key wait.
    bool busy() const { return vBusy; }

protected:
    void init() override;
    void showBG() override;
    void afterGame(bool finished, double score1, double score2) override;
    void destroyInside() override;
    bool answering() const override { return vStarted && !vBusy && !duelRunning(); }
    void showBoard() override;
    /// The old page's pending steps are dropped with it.
    void newScreen() override;
    void beforeLeaving() override { vScreenScope.cancel(); }

private:
    enum class Pending { NextMove, AnimResults };

    void initGrafDone();
    void showSeats();
    void showSeatsReady();
    void prepareNextMove();
    void goNextGame();
    void goNextGameReal();
    void afterGameDo(bool finished, double score1, double score2);
    void animResults();
    void showResults();
    void doNextSwap();
    void showFinalWinner();
    void showStats();
    void addStatsGame(const UserPtr& top, const UserPtr& challenger, int game, int winner);
    void refreshScores();
    void updateZOrder();
    void checkFaces();
    void checkFace(const UserPtr& user);
    UserPtr getUserByOrder(int order) const;
    void showAddInfoScore();
    void showInfoScore();
    void sortByOrder();

    /// The players in slot order, for the standings.
    Users vSlotUsers;
    Pending vFunOnSeatReady = Pending::NextMove;
    std::vector<std::pair<int, int>> vSwapTab;
    std::vector<std::shared_ptr<MovieClip>> vSpotLabels;
    bool vStarted = false;
    bool vBusy = true;
    /// Counts built screens, so that a puppet preparation answering late is dropped.
    uint64_t vSeatsCount = 0;
    /// The delayed steps of the current screen layer.
    Scope vScreenScope;
};

} // namespace vyra
