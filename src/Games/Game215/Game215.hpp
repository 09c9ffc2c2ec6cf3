#pragma once
/// Picture spot: a memory game in three rounds on two album pages. Each player has his own
/// half (side 1's page turned by 180 degrees, so both see the same snapshot upright). In each
/// round the snapshot shows for a few seconds and fades; then each player drags three round
/// cut-outs from the shelf at his edge back to where they were cut from, while a marker shows
/// the other player where each of his pieces is going. When the time is up the distances of
/// each player's pieces from their true places are added up: the smaller sum takes the round
/// point, equal sums give both a point. Three rounds in 36 s; three points end the game.
///
/// A handicapped player's snapshot fades only to half in the look phase, and from half to
/// nothing over 1.5 s per level once the placing starts. The computer plays side 1 on a
/// clock of its own.

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Field.hpp"
#include "Games/GameXXX.hpp"

namespace vyra {
class MyPuppet;
class MovieClip;
namespace kit {
class bitmapClip;
} // namespace kit
} // namespace vyra

namespace vyra::game215 {

class Game215 final : public GameXXX {
public:
    static constexpr int kTarget = 3;
    static constexpr int kPieces = 3;
    static constexpr int kPictures = 5;
    static constexpr double kTrayScale = 0.75;
    /// The result words are converted at twice a score label's size.
    static constexpr double kLabelScale = 2;
    /// Pieces are kept this far from the edges of their owner's half.
    static constexpr double kClamp = 64;
    static constexpr double kHalf = field::kHeight / 2;
    /// Phases of the three rounds: look, game, end.
    static constexpr std::array<int, 9> kPhaseTable{6000, 6000, 2000, 5000, 5000, 2000, 4000, 4000, 2000};
    /// The picture fades over the last second of the look phase.
    static constexpr int kFadeMs = 1000;
    /// A handicapped side's picture fades from half over this many ms per level.
    static constexpr int kHandicapFadeMs = 1500;
    static constexpr double kIADragSeconds = 0.5;
    /// Where the round labels stand, for side 0 and side 1.
    static constexpr Vec2 kLabel0{305, 720};
    static constexpr Vec2 kLabel1{305, 240};

    struct Spot {
        std::string vName;
        Vec2 vPoint;
    };

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void onEventMove(const MyTouch& touch) override;
    void onEventUp(const MyTouch& touch) override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Steps -------------------------------------------------------------------------------
    void initGameGraf();
    void initGameGrafDone();
    void nextPicture();
    /// The clip classes of the period's five pictures.
    static std::vector<std::string> pictureClasses(const std::string& period);
    /// The spots of a picture: its spot templates on frame 2, in display order.
    static std::vector<Spot> readSpots(MovieClip& picture, int index);
    /// The round's result word drawn into the label clip, in style `frame` of InfoScore; on a
    /// disc (style 3) a word too wide for it is drawn smaller until it fits inside.
    static void prepareRoundLabel(MovieClip& label, int frame, const std::string& text);
    /// The widest a word may be on the result disc, in the label's own units.
    static constexpr double kDiscWord = 84;
    /// A point clamped into side 0's or side 1's half, in field units.
    static Vec2 clampToSide(int side, Vec2 p);
    /// The side a touch at y belongs to: 0 below the mid-line, 1 above, -1 on it.
    static int sideOf(double y);
    /// A field point on side 0's or side 1's page, and back.
    static Vec2 fieldToBoard(int side, Vec2 p);
    static Vec2 boardToField(int side, Vec2 p);
    int64_t now() const;

    /// Where a slot's holder stands, in board units (its own board).
    Vec2 holderOnBoard(int side, int slot) const;
    /// The tray slot and the true place of a slot, in field units.
    Vec2 traySlotInField(int side, int slot) const;
    Vec2 truePlaceInField(int side, int slot) const;
    std::shared_ptr<kit::bitmapClip> holder(int side, int slot) const;

    // State -------------------------------------------------------------------------------
    std::vector<std::string> vMCPictureList;
    std::vector<std::vector<Spot>> vPictureList;
    std::vector<int> vTimerList;
    int vNBPictures = 3;
    std::vector<int> vPictureOrderList;
    int vPictureNum = 0;
    std::string vPhase = "look";
    int64_t vTimerDif = 0;
    bool vTuto = true;
    PerSide<int> vLevel{kPieces, kPieces};
    PerSide<std::array<int, kPieces>> vBCSpotList{};
    PerSide<std::array<Vec2, kPieces>> vStartPosition{};
    PerSide<std::array<Vec2, kPieces>> vEndPosition{};
    PerSide<std::array<std::shared_ptr<kit::bitmapClip>, kPieces>> vSpotList{};
    PerSide<std::array<std::shared_ptr<kit::bitmapClip>, kPieces>> vSpotShadowList{};
    PerSide<std::array<std::shared_ptr<kit::bitmapClip>, kPieces>> vCutList{};
    PerSide<std::array<int, kPieces>> vTouchID{};
    PerSide<std::shared_ptr<MovieClip>> vMCPic;
    PerSide<std::shared_ptr<kit::bitmapClip>> vBCBG;
    std::shared_ptr<kit::bitmapClip> vBCTimer;
    PerSide<double> vScore{0, 0};
    PerSide<int> vTotalScore{0, 0};
    bool vPerfect = true;
    PerSide<bool> vHelp{true, true};
    PerSide<std::shared_ptr<MyPuppet>> vPuppet;
    static constexpr double vPuppetScale = 0.5;
    int vIAWait = 200;
    int vIAWaitRandom = 200;
    int64_t vIAWaitTimer = 0;
    /// Round labels still on the interface (frozen where they are at the end).
    std::vector<std::weak_ptr<DisplayObject>> vLabels;

private:
    void phaseStep();
    void updateCover();
    void spotOrder();
    void fillSlots();
    void scoreRound();
    void phaseEnded();
    void setPictureAlpha(double a0, double a1);
    void showMarkers(bool visible);
    void showLabel(int side, const std::string& key);
    void puppetsReact();
    std::shared_ptr<kit::bitmapClip> boardPart(int side, const std::string& name) const;
    std::shared_ptr<MovieClip> newPicture() const;
    /// Where a named part of a side's page stands on the page.
    Vec2 partOffset(int side, const std::string& name) const;
    void placeMarker(int side, int slot, Vec2 boardPoint);
    int slotOfTouch(int side, int id) const;
    void dragTo(int side, int slot, Vec2 fieldPoint);
};

} // namespace vyra::game215
