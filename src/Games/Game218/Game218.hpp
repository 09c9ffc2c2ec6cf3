#pragma once
/// Chopping. Each player has a dish on a plate in his half and a bubble that says into how many
/// parts to cut it (1 to 4, or 99: as many as can be). A knife sweeps by itself across the half
/// from his left to his right; every press in his half chops where the knife stands, splitting
/// off the part to its right, and stops the knife for 0.1 s. When both knives are through, the
/// plate goes to the count nearer the target; on equal exact counts, to the more even cut.
/// Five plates, each sweep faster; first to his target of plates wins, otherwise after five
/// plates the one with more plates (at the 30 s time-out, the larger share of its target).
///
/// A dish is shown by strips of its converted picture, copied pixel column by pixel column:
/// a chop splits the uncut remainder in two and the older strips slide apart to the left.

#include <array>
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/GameXXX.hpp"
#include "platform/Geometry.hpp"
#include "platform/app/Scope.hpp"

namespace vyra {
class Bitmap;
class BitmapData;
class MyPuppet;
namespace kit {
class bitmapClip;
} // namespace kit
} // namespace vyra

namespace vyra::game218 {

/// One strip of a cut dish: columns [vStartX, vStartX + width) of the dish picture.
struct FoodPiece {
    std::shared_ptr<BitmapData> vBD;
    std::shared_ptr<Bitmap> vB;
    int vStartX = 0;
    /// Where the strip slides to; it never moves vertically.
    double vX = 0;
    double vY = 0;
    double vElasticX = 0;
    int width() const;
};

/// The sum of the strips' distances from equal shares of a picture W pixels wide, each cut
/// toward zero as it is added, so that deviations under a pixel are lost one by one.
int cutError(const std::vector<int>& widths, int parts, int pictureWidth);

/// Copies columns [from, to) of `dish` into a new picture and inks the given columns of it
/// (black, each pixel keeping its own opacity).
std::shared_ptr<BitmapData> strip(const BitmapData& dish, int from, int to, std::initializer_list<int> inked);

class Game218 final : public GameXXX {
public:
    enum class SidePhase { None, Game, Wait, Result };

    static constexpr int kGameSeconds = 30;
    static constexpr int kPlates = 5;
    static constexpr int kTarget = 5;
    static constexpr double kHalfWidth = 610;
    static constexpr double kHalfHeight = 480;
    static constexpr double kChopSeconds = 0.1;
    static constexpr double kPuppetScale = 0.5;
    /// At each chop the strip left of the knife moves this much further left, and every older
    /// strip (that one included) this much again.
    static constexpr double kGap = 5;
    static constexpr double kSlideShare = 0.1;
    /// Pieces of a plate side 0 wins that earn the achievement.
    static constexpr int kPerfectPieces = 30;
    /// The sweeps, in milliseconds, one per plate.
    static constexpr int kSweepMs[] = {3000, 2750, 2500, 2250, 2000, 1750, 1500, 1250, 1000};
    /// The dish frame that is the phone, which keeps the target 1.
    static constexpr int kPhoneFrame = 10;
    /// The many-parts target, and the computer's chops on it by level.
    static constexpr int kManyParts = 99;
    static constexpr int kIAManyChops = 6;
    /// The computer's aim around each planned chop, as a share of the step, by level.
    static constexpr double kIAJitter[4] = {0.25, 0.25, 0.2, 0.15};
    static constexpr Vec2 kIATap = {305, 144};
    /// Where the plate labels rise for each side, in field units.
    static constexpr Vec2 kLabelAt[2] = {{305, 720}, {305, 240}};

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void onEndGame(int winner) override;
    void onDestroy() override;
    void addHashState(StateHash& hash) const override;

public:
    // Steps ---------------------------------------------------------------------------------
    /// The targets a dish frame may be given (the rows of the target table).
    static const std::vector<int>& targetsOf(int dishFrame);
    /// Sets up the current plate of both sides: whole dishes, the target, the computer's plan.
    void initPlates();
    void changePhase(int side, SidePhase phase);
    /// A chop of a side at the knife; true when a piece was split off.
    bool cutFood(int side);
    /// Splits a side's remainder at column x of the dish picture; true when a piece was made.
    bool split(int side, double x);
    /// Scores the plate once both knives are through.
    void scorePlate();
    void nextPlate();
    void restartGame();
    /// The knife's position in its side's half, 0 at the player's left.
    double knifeX(int side) const;
    /// The dish picture of a side's current plate, and where its pixels lie in the plate.
    std::shared_ptr<Bitmap> dishPicture(int side) const;
    /// The dish frame of the plate being played.
    int currentDish() const;
    int pieceCount(int side) const { return int(vPieces[side].size()); }
    std::vector<int> pieceWidths(int side) const;

    // State ---------------------------------------------------------------------------------
    PerSide<std::shared_ptr<kit::bitmapClip>> vBCBG;
    PerSide<std::deque<std::shared_ptr<kit::bitmapClip>>> vBCPlatesList;
    PerSide<std::vector<FoodPiece>> vPieces;
    PerSide<std::shared_ptr<kit::bitmapClip>> vBCKnife;
    PerSide<std::shared_ptr<kit::bitmapClip>> vBCParts;
    PerSide<std::shared_ptr<MyPuppet>> vPuppet;
    PerSide<int64_t> vKnifeTimer{};
    PerSide<int64_t> vCutTimer{};
    PerSide<SidePhase> vSidePhase{SidePhase::None, SidePhase::None};
    PerSide<Rect> vFoodRectangle{};
    /// A plate is played (false from its scoring until the next plate is set up).
    bool vPlaying = false;
    int vNBParts = 2;
    /// The dish frames of the play's five plates, in order.
    std::vector<int> vDishes;
    std::deque<int> vSpeedList;
    bool vNBPartsGag1 = false;
    bool vNBPartsGag99 = false;
    bool vPhone = false;
    PerSide<int> vPlatePoints{};
    PerSide<int> vTotalScore{};
    bool vPerfect = false;
    std::deque<double> vIAPointList;
    /// Chops made, for the tests and the hash.
    PerSide<int> vChops{};

private:
    void initGameGrafDone();
    Rect wholeDishBounds(int side) const;
    void freePieces();
    /// Timed steps of the plate (the knife's restart, the pause and slide before the next
    /// plate), cancelled together when a plate is set up or the game ends.
    Scope vPlateScope;
};

} // namespace vyra::game218
