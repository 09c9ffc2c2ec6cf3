#pragma once
/// Mirrored ball board: a match-three game on one shared board of 5 columns by 8 rows across
/// the middle of the field. The upper four rows belong to side 1, the lower four to side 0.
/// Each player's next ball waits just outside his edge of the board; a tap on a column of his
/// half shoots it there, and a timer shoots it into its own column if he waits too long. Shot
/// balls come to rest on the centre line or on the last ball of the column in the shooter's
/// half. Three or more of one colour in a row, a column (across the centre line) or a diagonal
/// are cleared and scored for the player whose shot is being resolved (5 x n²); the balls
/// further out close the gaps, which can complete new lines. Both players get the same colours
/// in the same order and the same columns, mirrored. Lines of the sour ball (colour 5) cost
/// their points instead. The game ends on a full board, a reached target or after 60 s.

#include <array>
#include <memory>
#include <string>

#include "Games/Common/PerSide.hpp"
#include "Games/Game102/Board.hpp"
#include "Games/Game102/Player.hpp"
#include "Games/GameXXX.hpp"

namespace vyra {
class MyPuppet;
}

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game102 {

class Game102 final : public GameXXX {
public:
    static constexpr double kWidth = field::kWidth;
    static constexpr double kHeight = field::kHeight;
    static constexpr int kGameSeconds = 60;
    static constexpr int kTarget = 500;
    /// Points taken off a side's own target per level of its handicap.
    static constexpr int kHandicapStep = 50;
    /// Scale of the timer triangles (and the factor of their conversion).
    static constexpr double vScaleGrafAutoShoot = 1.5;
    static constexpr double kIASpeed = 2;
    /// Where the puppets stand, as fractions of the field.
    static constexpr double kPuppetX = 0.93 * kWidth;
    static constexpr double kPuppetY = 0.96 * kHeight;
    static constexpr double kPuppetScale = 0.5;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onEventDown(const MyTouch& touch) override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Steps -------------------------------------------------------------------------------
    void prepareGame() override;
    void preFillCells(int badColor);
    void setPos(DisplayObject& object, double col, double row) const;
    void refreshPos(const Ball& ball) const;
    /// A ball shot by the side into the column, its picture beneath the other balls.
    BallPtr addNewBall(int side, int color, int col);
    /// A picture of a ball of that colour, turned for side 1.
    std::shared_ptr<kit::bitmapClip> ballGraf(int side, int color) const;
    /// The Halloween look of a ball, its triangles and its burst.
    static constexpr int kAltFrame = 6;
    /// The picture frame of a colour: the colour, or the Halloween look for the seasonal colour.
    int grafFrame(int color) const { return color == vColorAlt ? kAltFrame : color; }
    /// One check for the side: its lines scored and cleared, the gaps closed; true when it
    /// cleared a ball.
    bool checkScore(int side);
    void removeBalls(const Line& line, int side, const std::vector<BallPtr>& lineBalls);
    /// A cleared ball's pulse and its flight to the side's puppet.
    void removeBall(const BallPtr& ball, int side);
    void sendToSide(const std::shared_ptr<kit::bitmapClip>& graf, int side);
    void checkBoardFull();

    // State -------------------------------------------------------------------------------
    Board vBoard;
    std::array<std::unique_ptr<Player>, 2> vPlayers;
    int vBadColor = 1;
    int vColorAlt = -1;
    bool vCarieDone = false;
    std::shared_ptr<Sprite> vLayerShoot;
    std::shared_ptr<Sprite> vLayerGame;
    PerSide<std::shared_ptr<MyPuppet>> vPuppets;
};

} // namespace vyra::game102
