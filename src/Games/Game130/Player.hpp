#pragma once
/// One player of the shell game: his three cups, the show of the opponent's puppet under the
/// middle cup, the swaps by dragging, the guess and its reveal.

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "Games/Game130/Spot.hpp"
#include "Tools/MyTouch.hpp"
#include "platform/Geometry.hpp"

namespace vyra {
class MyPuppet;
}

namespace vyra::game130 {

class Game130;

class Player {
public:
    /// No guess made yet.
    static constexpr int kNoChoice = -2;
    /// How close to a slot a touch must be, and how far a cup slides to uncover a puppet.
    static constexpr double kRadius = 100;
    static constexpr double kPuppetDelta = 150;
    /// The revealed puppet stands this far nearer the guessing player than the cup.
    static constexpr double kRevealShift = 50;
    static constexpr double kPuppetScale = 0.35;
    static constexpr double kSlideSeconds = 0.3;
    static constexpr double kShowSeconds = 1;
    static constexpr double kRevealHold = 0.5;
    static constexpr double kRevealWait = 1;

    Player(Game130& game, int side);

    void initRound();
    void showPuppet();

    // Shuffling; touches in the tray's coordinates.
    void onDragStart(const MyTouch& touch);
    void onDragMove(const MyTouch& touch);
    void onDragEnd(const MyTouch& touch);
    void onEndTimer();
    /// The drag is dropped at once, its cup back on its slot (the game pauses).
    void cancelDrag();

    // Guessing.
    void startSpotChoice();
    void onSpotChoosen(const MyTouch& touch);
    /// On the player whose cups were guessed: frames back to idle and the pick marked.
    void showChoice(int slot);
    void forceChoice();

    Spot* getSpot(int slot) const;
    /// The slot of the good cup; 0 when none is marked.
    int getGoodPos() const;
    bool dragging() const { return vCurDrag != nullptr; }

    Game130& vMain;
    const int vSide;
    std::array<std::unique_ptr<Spot>, 3> vSpots;
    std::shared_ptr<MyPuppet> vPuppet;
    Spot* vCurDrag = nullptr;
    Vec2 vDragStart;
    int vDragId = -1;
    bool vCanSwap = true;
    /// The last move of the drag under way; none until it has moved.
    std::optional<MyTouch> vLastTouch;
    /// Swaps made in the whole game, for the tests.
    int vSwaps = 0;
    int vChoice = kNoChoice;
    bool vRoundWon = false;

private:
    Player& opponent() const;
    /// The first slot, in the order -1, 0, 1, that lies less than kRadius from the point.
    std::optional<int> slotNear(Vec2 p, std::optional<int> except = std::nullopt) const;
    void slideHome(Spot& cup, bool allowSwap);
    void revealChoice();
    void endReveal(Spot* good);
    /// A puppet of the mode, put into the tray just beneath the cup.
    std::shared_ptr<MyPuppet> putPuppet(int side, int animation, const Spot& cup, Vec2 at, bool turned);
    void removePuppet();
    void showBanner(const std::string& key);
    /// The tray's y direction of this player's slides: from his own cups toward the middle,
    /// and from the opponent's cups toward his own edge once the tray has turned.
    double toward() const { return vSide == 0 ? -1 : 1; }
};

} // namespace vyra::game130
