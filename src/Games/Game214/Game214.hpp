#pragma once
/// Catapults across a river. Each player has a catapult and four towers on his half; he
/// presses near his catapult, pulls back as with a slingshot and lets go to throw the loaded
/// rock over the river. A rock landing on one of the other side's towers breaks a piece of it
/// for a point; on the other catapult it knocks that catapult out for three seconds; in the
/// river it splashes; two rocks that meet in the air shatter. Both sides go through one random
/// sequence of rock sizes in the same order, and a bigger rock needs a longer pull but reaches
/// further round where it lands. 50 seconds; the first to 8 wins, otherwise the one ahead.
///
/// The presses, pulls, throws and flights, the sequence of sizes and its handicap and the
/// computer's aim are the catapult duel's (Common/CatapultDuel.hpp); a pull counts only from
/// behind the catapult.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Common/CatapultDuel.hpp"
#include "platform/Geometry.hpp"

namespace vyra::kit {
class bitmapClip;
} // namespace vyra::kit

namespace vyra::game214 {

class Game214 final : public CatapultDuel {
public:
    static constexpr int kTarget = 8;
    static constexpr int kTowers = 4;
    /// The river: a rock landing strictly between these splashes.
    static constexpr double kRiverTop = 450;
    static constexpr double kRiverBottom = 510;
    /// A knocked-out catapult slides back in from here.
    static constexpr double kReturnStart[2] = {960 + 64, -64};
    static constexpr double kPuppetScale = 0.35;
    /// A landed rock is drawn at this scale, and reaches that share of its radius.
    static constexpr double kLandedScale = 0.5;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void onStartGame() override;
    void addHashState(StateHash& hash) const override;

    // The duel's questions ----------------------------------------------------------------
    Container* catapultLayer() const override;
    void rockLanded(int side, Vec2 at) override { addNewRock(side); }
    /// A knocked-out catapult slides back from behind its bank.
    void showRecovery(int side, spriteOBJ& catapult, double share) override;
    /// A standing tower of side 0, at random.
    std::optional<Vec2> iaMark() override;
    /// Only a pull behind the catapult counts: the target stays at the last point there.
    bool pullsFrom(int side, Vec2 at) const override;
    void rockLoaded(int side) override { placePuppet(side); }

public:
    // Rules ---------------------------------------------------------------------------------
    /// Lands side's rock (when `check`), then loads the next size of the sequence.
    void addNewRock(int side, bool check = true);
    /// The landing rules of side's rock: river, a tower of the other side, its catapult, a miss.
    void checkRockCollisions(int side, const spriteOBJ& rock);
    /// A tower shows its last frame: it takes no more hits.
    static bool destroyedTower(const kit::bitmapClip& tower);

    // State -------------------------------------------------------------------------------
    /// The meadows and the river, one opaque picture; the river's ripples flow above it.
    std::shared_ptr<kit::bitmapClip> vBCBG;
    std::shared_ptr<kit::bitmapClip> vBCWater;
    std::shared_ptr<kit::bitmapClip> vBCTowers;
    /// The catapults' rest turns, as their markers give them.
    PerSide<double> vRestRotation{};
    PerSide<std::shared_ptr<kit::bitmapClip>> vMCRockInfo;
    /// Each side's own towers: side 0's are side 1's targets.
    PerSide<std::vector<std::shared_ptr<kit::bitmapClip>>> vBCTowerList;
    double vTowerRadius = 0;

private:
    void initGameGrafDone();
    /// Stands side's puppet on its indicator.
    void placePuppet(int side);
    void knockOut(int side);
};

} // namespace vyra::game214
