#pragma once
/// Hurdle sprint. Two runners share one track on a split screen: the bottom half shows the race
/// for side 0, the top half the same scene turned for side 1, each with the player's own runner
/// in the near lane and the opponent's in the far lane. Quick taps raise the runner's speed; a
/// finger held longer than 150 ms makes it jump. Four hurdles stand on the track: the first
/// runner to reach one clears it by jumping or knocks it over (and loses three quarters of its
/// speed); either way it then lies flat for the other. The score is the distance run; the finish
/// is at 4575 units, the race lasts 30 s.
///
/// Side 0 runs with the lower half, side 1 (the computer, when there is one) with the upper.

#include <array>
#include <memory>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/GameXXX.hpp"

namespace vyra {
class MyPuppet;
class DisplayObject;
class Sprite;
namespace kit {
class bitmapClip;
class particles;
} // namespace kit
} // namespace vyra

namespace vyra::game210 {

class Game210 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 30;
    static constexpr int kFinish = 4575;
    static constexpr double kHalf = 480;
    /// Hurdle positions from this index on show the finish line and are never knocked.
    static constexpr int kHurdles = 4;
    /// Frames of the hurdle part from this one on never knock (the fallen hurdle, the line).
    static constexpr int kKnockFrames = 40;
    /// The fallen hurdle's frame, which the computer reads as "nothing to jump".
    static constexpr int kFallenFrame = 55;
    static constexpr int kRunFirst = 10, kRunLast = 58, kJumpFirst = 70, kJumpLast = 110;
    static constexpr double kIconScale = 0.45;
    /// The runners' scale, the puppet riding in each.
    static constexpr double kRunnerScale = 0.7;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void onEventUp(const MyTouch& touch) override;
    void onPauseGame() override;
    void onResumeGame() override;
    void onEndGame(int winner) override;
    void onDestroy() override;
    void addHashState(StateHash& hash) const override;

public:
    // Steps ---------------------------------------------------------------------------------
    /// The side's distance run: the total scroll of its view.
    double distance(int side) const;
    /// The x of the side's runner within the scene.
    double runnerX(int side) const;
    /// The side's view and its hurdle part.
    const std::shared_ptr<kit::bitmapClip>& view(int side) const { return vView[side]; }
    std::shared_ptr<kit::bitmapClip> wall(int side) const;
    /// The side's runner in its own view (copy false) or in the other view.
    const std::shared_ptr<kit::bitmapClip>& runner(int side, bool copy) const;

    // State, per side ----------------------------------------------------------------------
    struct Runner {
        /// The speed the taps ask for, and the speed run, which follows it.
        double speedX = 0, realSpeedX = 0;
        /// Played milliseconds of the last release, and of the press held now (0 when none).
        int timer = 0, timerTouch = 0;
        /// The finger held now, or -1.
        int touchID = -1;
        bool jump = false;
        /// The runner's animation frame.
        double frameX = kRunFirst;
        /// The hurdle position the runner comes to next.
        int nextWallIndex = 0;
        /// The bounds of the speed a tap asks for.
        double speedXMin = 1, speedXMax = 10;
        /// The runner in its own view, and its copy in the other view.
        std::shared_ptr<kit::bitmapClip> puppet, puppetCopy;
        /// The dust under each.
        std::shared_ptr<kit::particles> particles, particlesCopy;
    };
    PerSide<Runner> vRunner;

    /// One record per hurdle position, shared by both sides.
    struct Wall {
        bool vFall = false;
    };
    std::vector<Wall> vWallList;
    /// Who leads for the faces: 0 nobody, 1 side 0, 2 side 1.
    int vFirstPuppet = 0;
    /// Side 0 has jumped at least once by holding a finger.
    bool vJumpInGame = false;

    // Constants -----------------------------------------------------------------------------
    int vTimerMin = 100;
    int vTimerMax = 400;
    int vTimerTouchMin = 150;
    double vJumpSpeedMin = 1;
    double vDamp = 0.9;
    double vScrollWidth = 976;

    // The computer ---------------------------------------------------------------------------
    int vIAWaitTimer = 0;
    int vIAWait = 190;
    int vIAWaitRandom = 0;

    // Display ---------------------------------------------------------------------------------
    PerSide<std::shared_ptr<kit::bitmapClip>> vView;
    PerSide<std::shared_ptr<Sprite>> vPiste;
    /// The puppet icons: [player][runner in own view, copy].
    PerSide<std::array<std::shared_ptr<MyPuppet>, 2>> vIcons;
    double vPuppetX1 = 0, vPuppetX2 = 0;
    /// Sounds started, for the tests.
    int vKnocks = 0, vClears = 0;

private:
    void initGameGrafDone();
    void runSide(int side);
    void jump(int side);
    void jumpBurst(int side);
    void nextWall(int side);
    void setFaces(int lead);
    void dustEmission(int side, int perEmission);
    void dropDust();
    /// The other side's hurdle part, when its view shows the same position.
    std::shared_ptr<kit::bitmapClip> twinWall(int side) const;

    double& speedX(int s) { return vRunner[s].speedX; }
    double& realSpeedX(int s) { return vRunner[s].realSpeedX; }
    int& timer(int s) { return vRunner[s].timer; }
    int& timerTouch(int s) { return vRunner[s].timerTouch; }
    int& touchID(int s) { return vRunner[s].touchID; }
    bool& jumping(int s) { return vRunner[s].jump; }
    double& frameX(int s) { return vRunner[s].frameX; }
    int& wallIndex(int s) { return vRunner[s].nextWallIndex; }
    int wallIndex(int s) const { return vRunner[s].nextWallIndex; }
};

} // namespace vyra::game210
