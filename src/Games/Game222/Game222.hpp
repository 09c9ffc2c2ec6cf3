#pragma once
/// Sea battle. Seen from above, a sea with islands: each player has a catapult on an island
/// near his edge and a fleet of boats afloat, and throws rocks at the other fleet: press near
/// the catapult, pull away and let go, and the rock flies the other way, the further the
/// longer the pull. A rock landing in the water sinks the boat it falls on, whichever fleet it
/// belongs to, and the point goes to the side that did not lose it; its splash shoves the boats
/// round it, which drift on. A rock landing on an island can knock a catapult out for three
/// seconds. Two rocks that meet in the air break up. 50 seconds; 7 points win at once.
///
/// A press is side 0's below the middle line and side 1's above it, and takes its catapult
/// within kReach of the rest point; the pull may go anywhere and the catapult turns all the way
/// round. The handicap makes the weaker player's rocks bigger, and nothing else.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Games/Common/spriteOBJ.hpp"
#include "Games/Game222/Boat.hpp"
#include "Games/Game222/VerletManager.hpp"
#include "Games/GameXXX.hpp"

namespace vyra {
class MovieClip;
class MyPuppet;
} // namespace vyra

namespace vyra::game222 {

class Game222 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 50;
    static constexpr int kTarget = 7;
    static constexpr int kSizes = 4;
    static constexpr double kMid = 480;
    static constexpr double kReach = 256;
    static constexpr int kKnockOutMs = 3000;
    /// Each puppet stands this far to one side of its layout point, its indicator as far to
    /// the other.
    static constexpr double kPuppetShift = 32;
    /// A splash shoves the boats within 40 + 20 x the rock's size of where it lands.
    static constexpr double kSplashRadius = 40;
    static constexpr double kSplashRadiusPerSize = 20;
    static constexpr double kSplashMass = 0.25;
    /// Every boat: its four sides and two diagonals, all rigid.
    static constexpr const char* kBoatSticks = "0,1,0_1,2,0_2,3,0_3,0,0_0,2,0_1,3,0";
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
    /// A boat's points in the physics' text form, from its placeholder's markers.
    static std::string getVPointsFromMC(const DisplayObject& placeholder, const DisplayObject& layout, int mass);
    /// Lands side's rock (when `check`: on an island, or in the water), then loads the next.
    void addNewRock(int side, bool check = true, bool island = false);
    void checkRockCollisions(int side, Vec2 at, bool island);
    /// The rock size that side throws next: the sequence's entry plus its handicap, at most 4.
    int rockSize(int side);
    /// The first boat of side's fleet whose drawn hull covers the field point.
    std::shared_ptr<Boat> boatUnder(int side, Vec2 at) const;
    int64_t now() const;

    // State -------------------------------------------------------------------------------
    std::shared_ptr<kit::bitmapClip> vBCBG;
    std::shared_ptr<Sprite> vSFG;
    /// Each side's catapult and rock.
    std::array<CatapultSide, 2> vSide;
    /// Each side's boats afloat, in layout order.
    std::array<std::vector<std::shared_ptr<Boat>>, 2> vBoatList;
    /// Every boat, afloat or sunk, for the hash and the end.
    std::vector<std::shared_ptr<Boat>> vAllBoats;
    std::array<std::shared_ptr<MyPuppet>, 2> vPuppet;
    std::array<Vec2, 2> vPuppetPos{};
    RockSizes vSizes;
    VerletManager vVerletManager;
    /// The splash disc of each side's water landing in this frame.
    std::array<std::optional<VPoint>, 2> vSplash;
    double vDT = 1;
    int vIAWait = 200;
    int vIAWaitRandom = 200;
    int64_t vIAWaitTimer = 0;
    double vIAAimError = 0;
    double vIAPullError = 0;
    bool vPerfect = true;
    std::array<bool, 2> vHelp{true, true};

private:
    void initGameGrafDone();
    void buildFleets(const MovieClip& layout);
    void placeIndicator(int side);
    void knockOut(int side);
    void sinkBoats(int side, Vec2 at);
    /// An effect clip over the whole game that frees itself once it has played.
    void playOnce(const char* picture, Vec2 at, double scale);
    void burst(int side, const char* picture, double power);
    void react(int happy);
    void stepFleets();
};

} // namespace vyra::game222
