#pragma once
/// Sea battle. Seen from above, a sea with islands: each player has a catapult on an island
/// near his edge and a fleet of boats afloat, and throws rocks at the other fleet: press near
/// the catapult, pull away and let go, and the rock flies the other way, the further the
/// longer the pull. A rock landing in the water sinks the boat it falls on, whichever fleet it
/// belongs to, and the point goes to the side that did not lose it; its splash shoves the boats
/// round it, which drift on. A rock landing on an island can knock a catapult out for three
/// seconds. Two rocks that meet in the air break up. 50 seconds; 7 points win at once.
///
/// The presses, pulls, throws and flights, the sequence of sizes and its handicap and the
/// computer's aim are the catapult duel's (Common/CatapultDuel.hpp); the pull may go anywhere
/// and the catapult turns all the way round.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Common/CatapultDuel.hpp"
#include "Games/Game222/Boat.hpp"
#include "Games/Game222/VerletManager.hpp"

namespace vyra {
class MovieClip;
} // namespace vyra

namespace vyra::game222 {

class Game222 final : public CatapultDuel {
public:
    static constexpr int kTarget = 7;
    /// Each puppet stands this far to one side of its layout point, its indicator as far to
    /// the other.
    static constexpr double kPuppetShift = 32;
    /// A splash shoves the boats within 40 + 20 x the rock's size of where it lands.
    static constexpr double kSplashRadius = 40;
    static constexpr double kSplashRadiusPerSize = 20;
    static constexpr double kSplashMass = 0.25;
    /// Every boat: its four sides and two diagonals, all rigid.
    static constexpr const char* kBoatSticks = "0,1,0_1,2,0_2,3,0_3,0,0_0,2,0_1,3,0";

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void onStartGame() override;
    void addHashState(StateHash& hash) const override;

    // The duel's questions ----------------------------------------------------------------
    Container* catapultLayer() const override { return vSFG.get(); }
    /// On an island, or in the water.
    void rockLanded(int side, Vec2 at) override { addNewRock(side, true, vVerletManager.checkPointInsideWalls(at)); }
    /// A knocked-out catapult grows back on its island.
    void showRecovery(int side, spriteOBJ& catapult, double share) override { catapult.setScale(share); }
    /// A boat of side 0 afloat, at random.
    std::optional<Vec2> iaMark() override;
    void rockLoaded(int side) override { placeIndicator(side); }
    /// The boats drift on after the rocks' step.
    void stepField() override;

public:
    // Rules ---------------------------------------------------------------------------------
    /// A boat's points in the physics' text form, from its placeholder's markers.
    static std::string getVPointsFromMC(const DisplayObject& placeholder, const DisplayObject& layout, int mass);
    /// Lands side's rock (when `check`: on an island, or in the water), then loads the next.
    void addNewRock(int side, bool check = true, bool island = false);
    void checkRockCollisions(int side, Vec2 at, bool island);
    /// The first boat of side's fleet whose drawn hull covers the field point.
    std::shared_ptr<Boat> boatUnder(int side, Vec2 at) const;

    // State -------------------------------------------------------------------------------
    std::shared_ptr<kit::bitmapClip> vBCBG;
    std::shared_ptr<Sprite> vSFG;
    /// Each side's boats afloat, in layout order.
    PerSide<std::vector<std::shared_ptr<Boat>>> vBoatList;
    /// Every boat, afloat or sunk, for the hash and the end.
    std::vector<std::shared_ptr<Boat>> vAllBoats;
    PerSide<Vec2> vPuppetPos{};
    VerletManager vVerletManager;
    /// The splash disc of each side's water landing in this frame.
    PerSide<std::optional<VPoint>> vSplash;

private:
    void initGameGrafDone();
    void buildFleets(const MovieClip& layout);
    void placeIndicator(int side);
    void knockOut(int side);
    void sinkBoats(int side, Vec2 at);
    /// An effect clip over the whole game that frees itself once it has played.
    void playOnce(const char* picture, Vec2 at, double scale);
};

} // namespace vyra::game222
