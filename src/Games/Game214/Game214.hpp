#pragma once
/// Catapults across a river. Each player has a catapult and four towers on his half; he
/// presses near his catapult, pulls back as with a slingshot and lets go to throw the loaded
/// rock over the river. A rock landing on one of the other side's towers breaks a piece of it
/// for a point; on the other catapult it knocks that catapult out for three seconds; in the
/// river it splashes; two rocks that meet in the air shatter. Both sides go through one random
/// sequence of rock sizes in the same order, and a bigger rock needs a longer pull but reaches
/// further round where it lands. 50 seconds; the first to 8 wins, otherwise the one ahead.
///
/// A press is side 0's below the middle line and side 1's above it, and takes its catapult
/// within kReach of the catapult's rest point. The handicap makes the weaker player's rocks
/// bigger, and nothing else.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "Games/Common/spriteOBJ.hpp"
#include "Games/GameXXX.hpp"
#include "platform/Geometry.hpp"

namespace vyra {
class MyPuppet;
namespace kit {
class bitmapClip;
} // namespace kit
} // namespace vyra

namespace vyra::game214 {

class Game214 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 50;
    static constexpr int kTarget = 8;
    static constexpr int kTowers = 4;
    static constexpr int kSizes = 4;
    static constexpr double kMid = 480;
    /// The river: a rock landing strictly between these splashes.
    static constexpr double kRiverTop = 450;
    static constexpr double kRiverBottom = 510;
    /// A press takes its catapult closer than this to the rest point.
    static constexpr double kReach = 256;
    /// A knocked-out catapult comes back over this much played time, sliding in from here.
    static constexpr int kKnockOutMs = 3000;
    static constexpr double kReturnStart[2] = {960 + 64, -64};
    static constexpr double kPuppetScale = 0.35;
    /// A landed rock is drawn at this scale, and reaches that share of its radius.
    static constexpr double kLandedScale = 0.5;
    /// One decision in kIACatapultOdds aims at the catapult instead of a tower.
    static constexpr int kIACatapultOdds = 8;
    static constexpr int kIAFirstWait = 200;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onResumeGame() override;
    void onEventDown(const MyTouch& touch) override;
    void onEventMove(const MyTouch& touch) override;
    void onEventUp(const MyTouch& touch) override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEndGame(int winner) override;
    void onDestroy() override;
    void addHashState(StateHash& hash) const override;

public:
    // Rules ---------------------------------------------------------------------------------
    /// Lands side's rock (when `check`), then loads the next size of the sequence.
    void addNewRock(int side, bool check = true);
    /// The landing rules of side's rock: river, a tower of the other side, its catapult, a miss.
    void checkRockCollisions(int side, const spriteOBJ& rock);
    /// The rock size that side throws next: the sequence's entry plus its handicap, at most 4.
    int rockSize(int side);
    /// The side a press at y would be for, before the catapult's own conditions.
    static std::optional<int> sideOfPress(double y);
    /// A tower shows its last frame: it takes no more hits.
    static bool destroyedTower(const kit::bitmapClip& tower);
    /// The launch point of side's catapult: its loaded rock, in field units.
    Vec2 launchPoint(int side) const;
    int64_t now() const;

    // State -------------------------------------------------------------------------------
    /// The meadows and the river, one opaque picture; the river's ripples flow above it.
    std::shared_ptr<kit::bitmapClip> vBCBG;
    std::shared_ptr<kit::bitmapClip> vBCWater;
    std::shared_ptr<kit::bitmapClip> vBCTowers;
    /// Each side's catapult and rock.
    std::array<CatapultSide, 2> vSide;
    /// The catapults' rest turns, as their markers give them.
    std::array<double, 2> vRestRotation{};
    std::array<std::shared_ptr<kit::bitmapClip>, 2> vMCRockInfo;
    /// Each side's own towers: side 0's are side 1's targets.
    std::array<std::vector<std::shared_ptr<kit::bitmapClip>>, 2> vBCTowerList;
    RockSizes vSizes;
    double vTowerRadius = 0;
    double vDT = 1;
    int vIAWait = 200;
    int vIAWaitRandom = 200;
    int64_t vIAWaitTimer = 0;
    double vIAAimError = 0;
    double vIAPullError = 0;
    double vIADragSeconds = 1;
    bool vPerfect = true;
    std::array<bool, 2> vHelp{true, true};
    std::array<std::shared_ptr<MyPuppet>, 2> vPuppet;

private:
    void initGameGrafDone();
    /// Stands side's puppet on its indicator.
    void placePuppet(int side);
    void knockOut(int side);
    void burst(int side, const std::shared_ptr<DisplayObject>& at, const char* picture, double power);
};

} // namespace vyra::game214
