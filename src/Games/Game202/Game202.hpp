#pragma once
/// Hamster race: two hamsters run counter-clockwise around a wheel of 16 coloured portions.
/// Each player has three colour buttons along their own edge; pressing the colour of the
/// portion ahead of one's hamster moves it on (1 + handicap portions), a wrong colour locks
/// one's buttons for a moment. A hamster whose bite point touches the other's body catches it
/// and wins at once; otherwise, after the minute, the hamster closer behind the other wins.
///
/// The score is the gap: side 0 has the number of portions side 1's hamster would still have
/// to run to reach side 0's, side 1 the rest of 16. It is taken only while both hamsters stand
/// still, and never in the frame of a catch, which has set it to 16:0 or 0:16. Two hamsters
/// standing on one portion without a bite count as a catch by the one that arrived last.

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "Games/Common/PerSide.hpp"
#include "Games/GameXXX.hpp"
#include "platform/app/Scope.hpp"

namespace vyra {
class MovieClip;
namespace kit {
class bitmapClip;
class mcToBitmapAS3;
} // namespace kit
} // namespace vyra

namespace vyra {
class MyPuppet;
}

namespace vyra::game202 {

class Game202 final : public GameXXX {
public:
    static constexpr double kWidth = field::kWidth;
    static constexpr double kHeight = field::kHeight;
    /// The wheel turns about the field's centre.
    static constexpr double kCenterX = kWidth / 2;
    static constexpr double kCenterY = kHeight / 2;
    static constexpr int kPortions = 16;
    static constexpr double kPortionAngle = 360.0 / kPortions;
    static constexpr int kColors = 3;
    static constexpr int kGameSeconds = 60;
    /// Both targets: a catch gives the catcher all 16 points.
    static constexpr int kTarget = kPortions;
    /// The touch bands of the two button rows, and the thirds that tell the buttons apart.
    static constexpr double kBand = 200;
    static constexpr double kThirdLow = 0.33 * kWidth;
    static constexpr double kThirdHigh = 0.66 * kWidth;
    /// Where the hamsters start, and where they turn to at the start.
    static constexpr int kStartPos0 = 4;
    static constexpr int kStartPos1 = 12;
    static constexpr double kStartAngle0 = 90;
    static constexpr double kStartAngle1 = -90;
    static constexpr double kTurnSeconds = 0.25;
    /// The wheel starts to turn after this many milliseconds of play.
    static constexpr int kSpinFromMs = 30000;
    static constexpr double kSpinStep = 4;
    /// Presses of side 0 on its lap portion that earn the achievement with a win.
    static constexpr int kAchieveLaps = 7;

    using ColorList = std::array<int, kPortions>;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onEventDown(const MyTouch& touch) override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onTimeUp() override;
    void onEndGame(int winner) override;
    void onDestroy() override;
    void addHashState(StateHash& hash) const override;

public:
    // Rules -------------------------------------------------------------------------------
    /// A colour list where no colour stands more than twice in a row, around the wheel too.
    /// `random` gives numbers in [0, 1).
    static ColorList getColorList(const std::function<double()>& random);
    /// A portion number brought into 0..15.
    static int wrap(int portion);
    /// The portion ahead of a side's hamster that its next right press reaches.
    int target(int side) const;
    /// The button (1 to 6) that a touch presses, 0 for none.
    static int buttonAt(double x, double y);
    /// Buttons 1 to 3 are side 0's colours, 4 to 6 side 1's.
    void onClickButton(int button);
    /// Side `side`'s hamster has caught the other: the scores, the poses, the end.
    void catchBy(int side);
    /// The pixel-exact test: the bite point of `side`'s hamster lies on the other's body.
    bool bites(int side) const;
    /// The hand-help point of a side: just above its target colour's button.
    Vec2 getPos(int side) const;
    /// The hamster of a side.
    std::shared_ptr<kit::bitmapClip> hamsterClip(int side) const { return vHamsters[side]; }
    /// The colour that a portion shows.
    int colorOf(int portion) const;

    void initGameGraf();
    void initGameGrafDone();
    void stopAnim(int side);
    void activeButtons(int side);

    // State (the field is built in initGameGrafDone) --------------------------------------
    std::shared_ptr<MovieClip> vSBG;
    std::shared_ptr<kit::bitmapClip> vBCGame;
    std::shared_ptr<Sprite> vSWheel;
    std::shared_ptr<kit::bitmapClip> vBCPlot;
    PerSide<std::shared_ptr<kit::bitmapClip>> vHamsters;
    PerSide<std::shared_ptr<MyPuppet>> vPuppets;
    std::array<std::shared_ptr<kit::bitmapClip>, kPortions> vPortionsTab;
    /// Each hamster's portion and its turn on the wheel.
    PerSide<int> vPos{kStartPos0, kStartPos1};
    PerSide<double> vAngle{kStartAngle0, kStartAngle1};
    ColorList vColorList1{};
    PerSide<int> vHandicapList{0, 0};
    /// A side's wrong-press lock is pending: its buttons do nothing until it ends.
    PerSide<bool> vLocked{false, false};
    /// A side's hamster is running to its new portion.
    PerSide<bool> vMoving{false, false};
    int vNBTurns = 0;
    bool vIALastError = false;
    double vWheelRotation = 0;
    /// The side whose hamster arrived on its portion last (-1 before any move).
    int vLastArrival = -1;

private:
    /// A catch has settled the game: only a catch reaches the target, and the end is taken
    /// at the next step.
    bool caught() const;
    std::shared_ptr<kit::bitmapClip> button(int side, int color) const;
    /// Shows a portion's plain or marked frame.
    void markPortion(int portion, bool marked);
    void burst(int side, int color, const std::string& image);
    void stopPlay();

    /// The game's own turns, locks and calls: all stop together at a catch or the end.
    Scope vPlayScope;
};

} // namespace vyra::game202
