#pragma once
/// One side of the climbing race: its lane (a container at the field's centre, turned half a
/// turn for side 1) with the trunk, the items coming down and the climber; its puppet and the
/// chain at its edge. Everything of a lane is placed in side 0's orientation, relative to the
/// field's centre, y growing downward: items come down the lane toward the climber.

#include <array>
#include <memory>
#include <vector>

#include "Games/Game108/Tree.hpp"

namespace vyra {
class DisplayObject;
class MyPuppet;
} // namespace vyra

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game108 {

class Game108;

/// What an entry of the shared item list holds.
enum ItemType { kNothing = 0, kBanana = 1, kBombOff = 2, kBombOn = 3, kGoal = 4 };

struct ItemEntry {
    int pos = 0;
    int type = kNothing;
};

struct LaneItem {
    std::shared_ptr<kit::bitmapClip> clip;
    int type = kNothing;
};

class Player {
public:
    static constexpr double kRevivaX0 = 244;
    static constexpr double kRevivaY = 288;
    static constexpr double kJumpX = 144;
    static constexpr double kItemX = 200;
    static constexpr double kGoalX = 155;
    static constexpr double kMeetRange = 65;
    static constexpr double kSpeedMin = 250;
    static constexpr double kSpeedMax = 450;
    static constexpr double kSpeedInc = 250;
    static constexpr double kBoostMax = 400;
    static constexpr double kBoostDec = 50;
    static constexpr double kFrameStep = 0.16;
    static constexpr int kFrameA1 = 6, kFrameA2 = 30, kFrameB1 = 38, kFrameB2 = 62;
    /// Frames from a climb frame to the same pose carrying a bomb.
    static constexpr int kBombShift = kFrameB1 - kFrameA1;
    /// A received bomb enters the lane this far above its centre.
    static constexpr double kReceivedY = -260;
    static constexpr double kHalfMove = 0.3;

    Player(Game108& game, int side);

    void initQueue(const std::vector<ItemEntry>& list);
    void onFrame(double dt);
    void doJump();
    void doThrow();
    /// The type of the first lane item that lies above the climber by more than 0 and less
    /// than `range` whole units, else nothing.
    int getNextItem(double range) const;
    bool isBombCarried() const { return vCarry; }
    /// A bomb thrown by the other side lands in this lane, lit.
    void onBombReceived();
    /// The burst point of this side on the field.
    Vec2 getParticlePos() const;
    /// The lane point brought to the field.
    Vec2 toField(double x, double y) const;

    Game108& vGameRef;
    int vSide;
    std::shared_ptr<Sprite> vGraf;
    std::unique_ptr<Tree> vTree;
    std::shared_ptr<kit::bitmapClip> vReviva;
    std::shared_ptr<MyPuppet> vPuppet;
    std::shared_ptr<kit::bitmapClip> vChain;
    double vPos = 0;
    /// The side's score as this frame leaves it: the progress in per cent, 100 at the goal.
    int vScore = 0;
    double vSpeed = 0;
    double vSpeedCoef = 1;
    double vBoost = 0;
    double vFrame = 1;
    int vFrame1 = kFrameA1;
    int vFrame2 = kFrameA2;
    std::vector<ItemEntry> vQueue;
    std::vector<LaneItem> vItems;
    double vFinalPos = 0;
    bool vJumping = false;
    bool vExplode = false;
    bool vCarry = false;
    bool vFinalReached = false;
    std::shared_ptr<kit::bitmapClip> vThrow;
    std::shared_ptr<kit::bitmapClip> vFinal;

private:
    void checkItems(double d);
    void onHitBoost();
    void onBombOn();
    void onBombExplode();
    void doExplodeEnd();
    void doJumpEnd();
    void endThrow(std::shared_ptr<kit::bitmapClip> flying);
    void onFinal();
    void openChain();
    void showBombFrame();
    void shrinkAway(const std::shared_ptr<kit::bitmapClip>& clip);
    void puppetDo(void (MyPuppet::*anim)(bool));
};

} // namespace vyra::game108
