#pragma once
/// The developer test mode: one given game between two built-in test players, started from
/// the developer menu. The second player is a computer player when the test asks for a level.
/// There are no player slots and no game choice: the duel starts 0.2 s after the mode is
/// shown, the game is launched at once, and after the game the developer menu comes back.

#include "GameMode/GameMode.hpp"

namespace vyra {

class ShortcuttMode : public GameMode {
public:
    ShortcuttMode();
    std::string screenName() const override { return "ShortcuttMode"; }

    /// The two test players' names.
    static constexpr const char* kPlayer1 = "Tester 1";
    static constexpr const char* kPlayer2 = "Tester 2";

protected:
    void openUserSelection() override;
    void init() override;
    void afterGame(bool finished, double score1, double score2) override;
};

} // namespace vyra
