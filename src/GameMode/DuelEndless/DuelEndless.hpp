#pragma once
/// The duel: two players, one of whom may be the computer, play game after game until one of
/// them has won five. Between games a screen shows both puppets and the score plates ("3/5");
/// the player behind picks the next game out of three, the roulette chooses while they stand
/// level. A draw, a game left before its end or a cancelled choice counts for nobody.
///
/// Promises:
/// - a human always plays side 0 (vUsers[0]); a computer chosen first is moved to side 1;
/// - one tap starts at most one game: the next-game button and both puppets lead to the same
///   step, and nothing of the between-games screen answers once the duel is being prepared;
/// - until the match is decided leaving asks "Quit the game?"; once it is decided the
///   game-over button, the back button and the back key leave at once;
/// - the final screen's bursts start once, however often that screen is built again.

#include <memory>

#include "GameMode/GameMode.hpp"

namespace vyra {

class MsgBox;
class Screen;

class DuelEndless : public GameMode {
public:
    DuelEndless();
    std::string screenName() const override { return "DuelEndless"; }
    /// Each side's won games: side 0, then side 1.
    std::optional<std::vector<int>> standings() const override;

    /// Games a player must win to take the match.
    static constexpr int kNbRound = 5;
    int vNbRound = kNbRound;
    /// -1 while the match runs, then the winning side.
    int vFinalWinner = -1;

protected:
    void init() override;
    void showBG() override;
    void afterGame(bool finished, double score1, double score2) override;
    bool answering() const override { return vStarted && !duelRunning(); }
    bool decided() const override { return vFinalWinner >= 0; }
    void showBoard() override { prepareNextMove(); }
    /// The old page shrinks away under the new one.
    void newScreen() override;
    void beforeQuitQuestion() override;

private:
    void start();
    void prepareNextMove();
    void goNextGame();
    std::shared_ptr<DisplayObject> scorePlate(int side) const;

    bool vStarted = false;
};

} // namespace vyra
