#pragma once
/// Pretzel tray: a round tray in the middle of the field turns clockwise while pretzels keep
/// appearing at both ends of its horizontal diameter. A touch on a pretzel shoots it for the
/// side whose half the touch lands in. Good pretzels raise that side's combo (up to 10) and
/// score the new combo; the burnt one resets the combo and scores nothing, and it leaves the
/// tray by itself after one turn. A side's laser is busy until its shot has faded.
///
/// Side 0 plays the lower half, side 1 (the computer, when there is one) the upper half; the
/// 100-unit band across the middle, where pretzels appear, belongs to nobody.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Game101/Bretzel.hpp"
#include "Games/GameXXX.hpp"

namespace vyra {
class MyPuppet;
class MovieClip;
namespace kit {
class bitmapClip;
class mcToBitmapAS3;
} // namespace kit
} // namespace vyra

namespace vyra::game101 {

class Game101 final : public GameXXX {
public:
    /// The field and its centre, where the tray turns.
    static constexpr double kWidth = field::kWidth;
    static constexpr double kHeight = field::kHeight;
    static constexpr double kCenterX = kWidth / 2;
    static constexpr double kCenterY = kHeight / 2;
    /// Degrees a second, clockwise: one turn in 7.2 s.
    static constexpr double kTraySpeed = 50;
    /// Half the height of the middle band where touches do nothing.
    static constexpr double kDeadBand = 50;
    static constexpr int kGameSeconds = 60;
    static constexpr int kTarget = 180;
    /// Points taken off a side's own target per level of its handicap.
    static constexpr int kHandicapStep = 10;
    static constexpr int kComboMax = 10;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Steps -------------------------------------------------------------------------------
    void initGameGraf();
    void prepareGame() override;
    /// Every fifth running frame: places one new pretzel on a free point of the horizontal
    /// diameter, if there is one.
    void checkAddBretzel();
    /// No pretzel lies closer than twice the hit radius to the point at this field angle and
    /// distance from the centre.
    bool isPosFree(double angleRad, double radius) const;
    /// A new pretzel at a field angle (degrees) and distance, on top of the others.
    void addBretzel(unsigned type, double angleDeg, double radius);
    void bretzelIsHit(int side, const BretzelPtr& bretzel, const MyTouch& touch);
    void afterLaser(int side, const std::shared_ptr<kit::bitmapClip>& laser);
    void destroyBretzel(const std::shared_ptr<kit::bitmapClip>& graf);

    // State -------------------------------------------------------------------------------
    /// The tray's turning marks (its still disk lies in the background).
    std::shared_ptr<kit::bitmapClip> vTapis;
    std::shared_ptr<Sprite> layerBretzel;
    std::shared_ptr<Sprite> layerLaser;
    std::shared_ptr<Sprite> layerPuppet;
    std::vector<BretzelPtr> vBretzels;
    PerSide<int> vCombo{0, 0};
    PerSide<bool> vLaser{false, false};
    PerSide<std::shared_ptr<MyPuppet>> vPuppets;
    bool vAchieveLimit = false;
    int vFrameJump = 0;
    /// The tray's angle in degrees, kept within [0, 360).
    double vTrayAngle = 0;

private:
    void puppetReact(int side, bool good);
};

} // namespace vyra::game101
