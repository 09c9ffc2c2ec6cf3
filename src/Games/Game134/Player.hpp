#pragma once
/// One player's bowling ball: the throw gesture from its start row, the rolling (never slower
/// than 200 units a second, a curving push from the drag's bend, gutters along the side edges),
/// the prediction of where it will cross the other start row, and the player's puppet that
/// pops up at his edge after each throw, cheering or sulking.

#include <memory>
#include <optional>

#include "Games/Common/Angles.hpp"
#include "Games/Common/Dyna.hpp"
#include "Tools/MyTouch.hpp"
#include "platform/Geometry.hpp"

namespace vyra {
class MyPuppet;
class StateHash;
struct SFXHandle;
namespace kit {
class bitmapClip;
}
} // namespace vyra

namespace vyra::game134 {

class Game134;

class Player final : public Dyna {
public:
    static constexpr double kRadius = 30;
    static constexpr double kBounce = 2;
    static constexpr double kDamping = 0.65;
    /// A drag starts within this of the start row, and throws when released this far beyond it.
    static constexpr double kBand = 96;
    /// The push of a throw per unit of drag: 38 units a second each, up to the top speed.
    static constexpr double kThrowFactor = 10;
    static constexpr double kMinSpeed = 200;
    /// A ball slower than this (or with no speed at all) is sped up by kSpeedUp each step.
    static constexpr double kSpeedUp = 1.2;
    static constexpr double kGutterSpeedMax = 500;
    /// The bend's push: 0.02 a step of 0.016 s, over a half sine of 2 s.
    static constexpr double kSpinForce = 0.02;
    static constexpr double kSpinStepRef = 0.016;
    static constexpr double kSpinTurn = 35;
    static constexpr double kSpinDecay = 0.99;
    /// The rolling frames: 21 to 101, 0.3 frames per unit of distance.
    static constexpr int kFrame1 = 21;
    static constexpr int kFrame2 = 101;
    static constexpr double kFramesPerUnit = 0.3;
    /// A throw is over past a fifth of the field's height beyond the top or the bottom edge.
    static constexpr double kOutBeyond = 192;
    /// The reset x keeps this far from the other side's predicted crossing.
    static constexpr double kResetApart = 200;
    static constexpr double kNoCrossing = -1000;
    static constexpr double kPreviewStep = 0.017;
    static constexpr int kPreviewSteps = 589;
    static constexpr double kPuppetScale = 0.4;
    /// Pins credited in one throw from which the strike sound plays.
    static constexpr int kStrikeCount = 4;

    Player(Game134& game, int side);
    ~Player() override;

    /// y of this side's start row.
    static double startRow(int side) { return side == 0 ? 768 : 192; }

    void onEventDown(const MyTouch& touch);
    void onEventMove(const MyTouch& touch);
    void onEventUp(const MyTouch& touch);
    /// A drag under way ends with no throw (the game pauses).
    void cancelDrag();
    /// Launches the pending throw; nothing without one.
    void sendOrder();
    /// Where this ball, thrown as it is now, crosses the other start row: (x, row), or x at
    /// kNoCrossing for a throw that reaches a side edge or does not arrive within 10 s.
    Vec2 getPreviewPos() const;
    /// Every frame while rolling: a ball off the field (or lying still in a gutter) ends its
    /// throw, the puppet reacts and the ball returns to its row.
    void checkMoveDone();
    bool isMoveDone() const;
    /// Back to the start row at a new x, out of the other side's predicted path.
    void resetRound();
    /// A pin bowled at by this side has fallen.
    void onBallHit();
    /// The puppet pops up at this side's edge: cheering, or sulking after a throw that felled
    /// nothing.
    void showPuppet(bool cheer);
    void stopRollSound();
    void addHashState(StateHash& hash) const;

    int vSide;
    int vPos0;
    std::shared_ptr<kit::bitmapClip> vGraf;
    double vFrame = kFrame1;
    int vDragId = -1;
    Vec2 vDragStart;
    int vDragNb = 0;
    double vDragAngle = 0;
    int vDragForce = 0;
    Vec2 vDragSpin;
    double vDragSpinDir = 0;
    /// Phase of the bend's push; at pi or more (as before the first throw) it pushes no more.
    double vDragSpinPhase = kPi;
    struct Order {
        double angle;
        int force;
    };
    std::optional<Order> vOrderMain;
    double vPreviewPosDestX = kNoCrossing;
    bool isGouttiere = false;
    std::shared_ptr<SFXHandle> vSoundRollObject;
    int vNbBallHit = 0;
    bool onlyStrike = true;
    std::shared_ptr<MyPuppet> vPuppet;
    /// Throws ended, for the tests.
    int vThrows = 0;

protected:
    void updateStart(double dt) override;
    void updateEnd(double dt) override;
    void refresh() override;

private:
    Game134& vGameRef;
    /// Where the picture was at the last refresh, for the rolling frames.
    Vec2 vLastPos;
};

} // namespace vyra::game134
