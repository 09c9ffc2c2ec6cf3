#pragma once
/// Slot-car race: two cars on one closed track. A touch anywhere in a player's own half holds
/// that player's button and speeds the car up; letting go brakes it. A car that takes a bend
/// too fast throws its pilot off, who runs back before the car can go on. The score is the
/// share of three laps, scaled to 10000: the first to finish wins at once, else the further
/// car after 60 s.
///
/// Side 0 plays from the lower half, side 1 (the computer, when there is one) from the upper.

#include <array>
#include <memory>

#include "Games/Common/PerSide.hpp"
#include "Games/Field.hpp"
#include "Games/Game118/Car.hpp"
#include "Games/Game118/Track.hpp"
#include "Games/GameXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game118 {

class Game118 final : public GameXXX {
public:
    static constexpr double kWidth = field::kWidth;
    static constexpr double kHeight = field::kHeight;
    static constexpr int kGameSeconds = 60;
    static constexpr int kScoreTarget = 10000;
    static constexpr int kNbLaps = 3;
    /// Each side's button, under its own half's outer corner.
    static constexpr PerSide<Vec2> kButtons{Vec2{531, 818}, Vec2{79, 142}};
    /// Where each side's puppet stands (its feet) and its scale. Side 0's stands on its
    /// button; side 1's corner is closed in by the road, so its puppet is smaller and stands
    /// at the field's edge behind its button, clear of the road and the cars.
    static constexpr PerSide<Vec2> kPuppetFeet{Vec2{531, 818}, Vec2{79, 4}};
    static constexpr PerSide<double> kPuppetScales{0.4, 0.3};
    /// The box a puppet takes at scale 1, its feet in the middle of its lower edge.
    static constexpr Vec2 kPuppetSize{300, 460};
    static constexpr double kCountdownScale = 2;
    /// The computer waits this long after the start of play, just past the start signal.
    static constexpr int kIAStartMs = 3100;

    Game118();

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onEventDown(const MyTouch& touch) override;
    void onEventUp(const MyTouch& touch) override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Used by the cars ----------------------------------------------------------------------
    int handicapOf(int side) { return getHandicap(side); }
    /// The side's score from the distance its car has driven.
    void setProgress(int side, double distance);
    void onRoadExit(int side);

    // Steps -------------------------------------------------------------------------------
    void initGameGraf();
    void prepareGame() override;
    void nextCountDown();
    void checkDoublefile();
    void iaRecalcSpeedLimit();

    // State -------------------------------------------------------------------------------
    Track vTrack;
    int vFullLength;
    PerSide<std::unique_ptr<Car>> vCars;
    PerSide<std::shared_ptr<kit::bitmapClip>> vButtons;
    PerSide<std::shared_ptr<MyPuppet>> vPuppets;
    int vCountdown = 0;
    std::shared_ptr<Sprite> layerFX;
    bool vRoadExit = false;
    int vIASpeedLimit = 0;
    IADragPtr vIADrag;
};

} // namespace vyra::game118
