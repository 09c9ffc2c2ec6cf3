#pragma once
/// Fishing. Two anglers sit on opposite banks of one pond, side 0 at the bottom edge and side 1
/// at the top edge turned by 180 degrees. Each rod sweeps by itself; a press in one's own half
/// stops it and swings the cast length in and out, the release throws the hook; fish that come
/// near a floating hook are drawn to it and bite, any number on one hook; the next press reels
/// in: 2 points for each small fish, 1 for each large one. 15 points win at once, otherwise
/// the higher score after 45 seconds. The handicap widens the weaker player's reach.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Field.hpp"
#include "Games/Game213/fish.hpp"
#include "Games/Game213/fisherPuppet.hpp"
#include "Games/GameXXX.hpp"

namespace vyra {
class MovieClip;
class MyPuppet;
} // namespace vyra

namespace vyra::kit {
class bitmapClip;
} // namespace vyra::kit

namespace vyra::game213 {

class Game213 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 45;
    static constexpr int kTarget = 15;
    static constexpr int kFishAtStart = 5;
    static constexpr double kPuppetScale = 0.5;
    static constexpr double kWaterPeriod = 256;
    static constexpr double kMaxLaunchDist = 661;

protected:
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onEventDown(const MyTouch& touch) override;
    void onEventUp(const MyTouch& touch) override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onTimeUp() override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    void initGameGrafDone();
    /// A press of a side in its own half, and a release.
    void press(int side);
    void release(int side);
    /// The take of a side in "stop".
    void take(int side);
    /// A new fish of random type, swimming from outside the field.
    void addFish(bool swimming);
    /// The free fish: in the pond and on no hook.
    int freeFish() const;
    /// The least number of free fish at a played time in milliseconds.
    static int minFreeFish(int64_t playedMs);
    fisherPuppet& angler(int side) const { return *vAngler[side]; }
    std::string& phaseOf(int side) { return vRodPhase[side]; }
    int64_t now() const;

    // Per side (index 0 is side 0): the player's puppet, the fisher picture holding it, the
    // angler with its rod, and the rod's phase ("rotate", "launch", "stop", "take").
    PerSide<std::shared_ptr<MyPuppet>> vPuppet;
    std::array<std::shared_ptr<kit::bitmapClip>, 2> vFisherArt;
    PerSide<std::shared_ptr<fisherPuppet>> vAngler;
    PerSide<std::string> vRodPhase{"rotate", "rotate"};
    std::vector<std::shared_ptr<fish>> vFishList;
    std::vector<std::shared_ptr<kit::bitmapClip>> vShadowList;
    int vNBFish = kFishAtStart;
    int vNBFishAchiev = 0;
    std::shared_ptr<kit::bitmapClip> vBCBG;
    std::shared_ptr<MovieClip> vBCWater;
    PerSide<bool> vHandHelp{true, true};

    // The computer (side 1)
    std::shared_ptr<fish> vTargetFish;
    double vLaunchAngle = 0;
    double vLaunchDist = 0;
    IADragPtr vCustomDrag;
    double vIAWait = 200;
    int64_t vIAWaitTimer = 0;
    /// The hook distance of side 1 at the previous computer step in "launch".
    double vLastDist = -1;

private:
    void chooseTarget();
    void endCustomDrag();
    void removeFishAt(size_t index);
};

} // namespace vyra::game213
