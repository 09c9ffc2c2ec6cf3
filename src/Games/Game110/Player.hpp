#pragma once
/// One robot: it turns on the spot, jumps straight ahead while its touch is held, reverses its
/// turning at each landing, slides when shoved, and falls into the lava off the arena.

#include <memory>

#include "Games/Common/Body.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {
class MyPuppet;
}

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game110 {

class Game110;

class Player : public Body {
public:
    /// The robot's push motion: mass 50, at most 2500 units a second, pushes taken 1000
    /// times, five times the speed lost per second, stopping below 50 units a second.
    static constexpr BodyTuning kTuning{.mass = 50, .speedMax = 2500, .forceInput = 1000, .damp = 5, .stopSpeed = 50};
    static constexpr double kRadius = 50;
    static constexpr double kAddForceMax = 40000;
    static constexpr double kRotSpeed = 240;
    static constexpr double kJumpMax = 2.1;
    static constexpr double kJumpInc = 1.08;
    static constexpr double kJumpDec = 0.96;
    /// Units a second of a jump, and the share one level of handicap adds.
    static constexpr double kSpeedCoef = 200;
    static constexpr double kHandicapShare = 0.3;
    /// Milliseconds of played time between two jump starts.
    static constexpr int kJumpGapMs = 300;
    static constexpr double kAnticipatedTapLimit = 0.25;
    static constexpr double kDeadTimerFull = 2;
    static constexpr double kPuppetScale = 0.25;
    /// Half the side of the square that shows the face in the dome (31 units in radius).
    static constexpr double kFaceWindow = 23;

    Player(Game110& game, int side);

    void onFrame(double dt);
    /// A touch on this robot or its button; false when it is refused.
    void onStartTap(int id, bool byComputer);
    void onEndTap(int id);
    bool hitTestButton(double x, double y) const;
    /// A push v x k x 1000, cut to 40000 long.
    void addForce(Vec2 v, double k = 1);
    /// The push motion of one step.
    void update(double dt);
    void endJump();
    /// The robot's pictures where its state has them.
    void refresh();
    bool jumping() const { return vIsJumping; }

    Game110& vGameRef;
    int vSide;
    double vRot;
    double vRotSpeed = kRotSpeed;
    double vJump = 1;
    bool vIsJumping = false;
    bool vIsFalling = false;
    bool vIsPushed = false;
    bool vIsAirPushed = false;
    /// The unit vector of the jump while jumping.
    Vec2 vJumpDir;
    int vCurTap = -1;
    int64_t vLastJump = -10000;
    int vAnticipatedTapId = -1;
    double vAnticipatedTapTimer = 0;
    bool vDead = false;
    double vDeadTimer = 0;
    int vHandicap = 0;

    std::shared_ptr<kit::bitmapClip> vBody;
    std::shared_ptr<kit::bitmapClip> vLegs;
    std::shared_ptr<kit::bitmapClip> vArrow;
    std::shared_ptr<kit::bitmapClip> vButton;
    std::shared_ptr<kit::bitmapClip> vDeadBody;
    std::shared_ptr<MyPuppet> vPuppet;

private:
    void fall();
    void respawn();
    void startJump(int id);
};

} // namespace vyra::game110
