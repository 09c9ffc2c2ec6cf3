#pragma once
/// Door calendar: a race on an advent calendar. Each player owns N numbered doors scattered
/// over the field (side 1's are side 0's layout turned about the centre, so each reads his
/// own numbers upright). Both look for the same number, from 1 up: the first to tap his own
/// door with it finds a present and scores, the other's door with that number opens empty,
/// and both go on to the next number. A wrong door only rattles. Taps count anywhere, also
/// against the computer, and a tap on the other player's door counts for him.
///
/// A player with a handicap sees his next door pulse now and then; his target is also five
/// numbers lower per level. The game lasts 38 s or ends with the last number.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Game219/DoorLayout.hpp"
#include "Games/Game219/DoorRace.hpp"
#include "Games/Field.hpp"
#include "Games/GameXXX.hpp"

namespace vyra {
class MyPuppet;
}

namespace vyra::kit {
class bitmapClip;
class mcToBitmapAS3;
} // namespace vyra::kit

namespace vyra::game219 {

class Game219 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 38;
    /// Numbers taken off a side's target per level of its handicap.
    static constexpr int kHandicapStep = 5;
    /// The computer's base interval: tile sets 1 and 2, then 3.
    static constexpr int kIAIntervalQuick = 1250;
    static constexpr int kIAIntervalSlow = 2000;
    static constexpr double kIATapSeconds = 0.2;
    /// Where the tutorial hand taps for side 0 (side 1's is turned about the centre).
    static constexpr Vec2 kHelpPoint{305, 864};

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Steps -------------------------------------------------------------------------------
    void initGameGraf();
    void initGameGrafDone();
    /// Restarts the computer's wait with an interval of `millis`.
    void resetIATimers(int millis = 2000);
    /// Opens the door of side 0 or 1 with this number, empty, and shows that side's bubble
    /// the next number (or hides it when none is left).
    void openTile(int side, int number);
    /// The milliseconds played, as the interface counts them.
    int64_t now() const;

    // State -------------------------------------------------------------------------------
    int vTileSet = 1;
    int vNBMaxTiles = 0;
    int vIATimer = kIAIntervalQuick;
    bool vPhaseGame = false;
    DoorLayout vLayout;
    DoorRace vRace;
    DoorPace vPace;
    /// Each side's layer: side 0's plain, side 1's turned about the field's centre.
    PerSide<std::shared_ptr<Sprite>> vSCases;
    /// Each side's doors; index i holds the door with number i + 1.
    PerSide<std::vector<std::shared_ptr<kit::bitmapClip>>> vBCCaseList;
    PerSide<std::shared_ptr<kit::bitmapClip>> vBCBubble;
    PerSide<std::shared_ptr<MyPuppet>> vPuppets;

private:
    /// The side's bubble shows the next number, playing `range`; hidden once none is left.
    void showBubble(int side, const std::string& range);
    void doorTaken(const DoorRace::Tap& tap);
};

} // namespace vyra::game219
