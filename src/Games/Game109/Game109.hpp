#pragma once
/// Puck table: six pucks on a table split across its middle by a wall with one gap. Each player
/// grabs a puck lying in his own half, drags from it toward where it is to go and lets go: the
/// puck leaves at a fixed speed, bounces off the table's edges, the wall and the other pucks,
/// and slows down by itself. A side's score is the number of pucks lying in the other half,
/// so every puck that crosses the midline raises one score and lowers the other. A game lasts
/// 30 s; a side with all six pucks in the other half wins at once.
///
/// Side 0 plays from the lower half, side 1 (the computer, when there is one) from the upper.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Common/FlickArrow.hpp"
#include "Games/Field.hpp"
#include "Games/Game109/Bee.hpp"
#include "Games/Game109/Wall.hpp"
#include "Games/GameXXX.hpp"

namespace vyra::game109 {

class Game109 final : public GameXXX {
public:
    static constexpr double kWidth = field::kWidth;
    static constexpr double kHeight = field::kHeight;
    static constexpr double kMidY = field::kMiddle;
    static constexpr int kGameSeconds = 30;
    /// A touch closer than this to the midline does nothing.
    static constexpr double kDeadBand = 0.1 * kHeight;
    /// A touch grabs the nearest puck closer than this (twice the radius).
    static constexpr double kGrabReach = 2 * Bee::kRadius;
    /// A release closer than this to the puck's centre flicks nothing.
    static constexpr double kFlickLeast = 40;
    /// Each flick's push is scaled by this, less a share per level of the other's handicap.
    static constexpr double kFlickForce = 1.8;
    static constexpr double kHandicapShare = 0.15;
    /// The walls: each a box of 0.75 W x 0.09 H (whole units) centred on a side edge at the
    /// midline, leaving a gap of 153 units in the middle.
    static constexpr int kWallWidth = int(0.75 * kWidth);
    static constexpr int kWallHeight = int(0.09 * kHeight);
    static constexpr FlickArrowStyle kArrow{.maxLength = 300, .shaftExtra = 10, .shaftArtWidth = 100};
    /// The least time between two impact sounds.
    static constexpr int64_t kChocSoundMs = 200;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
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
    void prepareGame() override;
    /// Each side's arrow follows its drag; a drag whose puck lies in the half it would score
    /// in for the dragger is cancelled.
    void updateDrag();
    /// Hides the side's arrow and forgets its drag; the puck stays held where it is.
    void cancelDrag(int side);
    /// The table's edges, then the left and the right wall.
    void checkWalls(Bee& bee);
    void checkBeeCollision(Bee& a, Bee& b);
    void addParticleChoc(double x, double y);
    /// Each side's score is the number of pucks in the other half.
    void refreshScore();

    // State -------------------------------------------------------------------------------
    int vNbBee = 6;
    /// A release's drag is brought to this length before it becomes the flick's push.
    double vTapRadius = 140;
    /// In creation order: lower left, upper left, lower middle, upper middle, lower right,
    /// upper right.
    std::vector<std::unique_ptr<Bee>> vBees;
    std::vector<Wall> vWalls;
    PerSide<int> vScoreCalc{0, 0};
    PerSide<Bee*> vDrag{nullptr, nullptr};
    PerSide<Vec2> vDragPoint{};
    PerSide<int> vDragTouchId{-1, -1};
    PerSide<FlickArrow> vArrow;
    int64_t vLastChoc = 0;

private:
    void flick(int side);
};

} // namespace vyra::game109
