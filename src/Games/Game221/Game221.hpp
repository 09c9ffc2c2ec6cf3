#pragma once
/// Memory: thirty-six cards face down on a shared 6 x 6 grid. Each player owns five pictures
/// (fewer by his handicap), shown as small pairs in the tray at his edge; every owned picture
/// lies on two cards and all other cards show one filler. Anyone may turn any card: a release
/// turns a face-down card up for half a second, at most six are up at once. Two face-up cards
/// with the same picture are taken: a point for the picture's owner, whoever turned them, and
/// the pair flies off to the owner's edge; two fillers are cleared without a point. 36 s, or
/// until one side has found all its pairs.
///
/// The computer (side 1) turns a card at random among the face-down ones every so often by
/// its level, remembers where it saw its own pictures, and at levels 2 and 3 goes straight for
/// a remembered twin.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Field.hpp"
#include "Games/Game221/MemoryCard.hpp"
#include "Games/Game221/MemoryLayout.hpp"
#include "Games/GameXXX.hpp"

namespace vyra {
class MyPuppet;
}

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game221 {

class Game221 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 36;
    /// Pictures a side owns without handicap; one fewer per level of handicap.
    static constexpr int kObjects = 5;
    static constexpr int kColumns = 6;
    static constexpr int kRows = 6;
    static constexpr int kCards = kColumns * kRows;
    /// The grid: card (r, c) stands at (kGridX + kPitchX c, kGridY + kPitchY r).
    static constexpr double kGridX = 50;
    static constexpr double kGridY = 160;
    static constexpr double kPitchX = 102;
    static constexpr double kPitchY = 128;
    /// Milliseconds a card stays up.
    static constexpr int kCardWait = 500;
    /// Face-up cards at most.
    static constexpr int kNBCurrentCards = 6;
    /// The computer taps this far above a card's centre.
    static constexpr double kIATapRise = 32;
    static constexpr double kIATapSeconds = 0.1;
    /// Milliseconds of play before the computer's first move.
    static constexpr int kIAFirstMove = 1000;
    /// Seconds of a taken pair's flight.
    static constexpr double kFlySeconds = 0.5;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onEventUp(const MyTouch& touch) override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onPauseGame() override;
    void onResumeGame() override;
    void onEndGame(int winner) override;
    void onDestroy() override;
    void addHashState(StateHash& hash) const override;

public:
    // Steps ---------------------------------------------------------------------------------
    void initGameGraf();
    void initGameGrafDone();
    /// The origin of the card with grid index i.
    static Vec2 cardPoint(int index);
    /// The millisecond clock.
    static int64_t clockNow();
    /// Milliseconds played.
    int64_t now() const;

    // State ---------------------------------------------------------------------------------
    std::vector<std::shared_ptr<MemoryCard>> vBCCardList;
    std::vector<std::shared_ptr<MemoryCard>> vActiveCards;
    std::vector<std::shared_ptr<MemoryCard>> vCurrentCardList;
    int vCardWait = kCardWait;
    PictureSet vPictures;
    /// The pictures each side must find (its target), by side.
    std::array<int, 2> vNBObjects{kObjects, kObjects};
    /// Frames of each side's pictures in draw order; -1 once a pair is found.
    PerSide<std::vector<int>> vCardList;
    /// Each side's small pairs, in the same order.
    PerSide<std::vector<std::shared_ptr<kit::bitmapClip>>> vBCPairCards;
    PerSide<std::shared_ptr<kit::bitmapClip>> vBCDeck;
    std::shared_ptr<kit::bitmapClip> vBCBG;
    PerSide<std::shared_ptr<MyPuppet>> vPuppets;
    bool vPhaseGame = false;
    int64_t vPauseTimer = 0;
    MemoryLayout vLayout;

    // The computer
    int64_t vIAWaitTimer = kIAFirstMove;
    /// For each of the computer's pictures (its place in vCardList[1]) the grid index where it
    /// last saw it, -1 when none.
    std::vector<int> vSeenCards;
    std::optional<Vec2> vIANextPoint;
    int vLastCard = 0;

private:
    /// Takes the first pair of equal pictures among the face-up cards; one at most a frame.
    void checkPairs();
    void takePair(const std::shared_ptr<MemoryCard>& a, const std::shared_ptr<MemoryCard>& b);
    /// The flight of a taken pair: toward side 0's or side 1's edge, or off to the left (-1).
    void moveCards(const std::shared_ptr<MemoryCard>& a, const std::shared_ptr<MemoryCard>& b, int owner);
    /// The level's wait before the next move, in milliseconds.
    double iaWaitMillis() const;

    /// The game's own tweens and pulse callbacks, dropped at the end of the play.
    Scope vPlayScope;
};

} // namespace vyra::game221
