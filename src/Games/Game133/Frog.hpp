#pragma once
/// One frog of the river game: a small copy of its player's puppet that jumps row by row, rides
/// the logs, wobbles near a log's end, falls into the water, is knocked off by an opposite frog,
/// and scores on the far bank.

#include <memory>
#include <optional>

#include "platform/Geometry.hpp"

namespace vyra {
class MyPuppet;
}

namespace vyra::game133 {

class Game133;
class Tronc;

class Player : public std::enable_shared_from_this<Player> {
public:
    static constexpr double vJumpDelay = 0.45;
    static constexpr double vScaleRest = 0.3;
    /// How much the frog swells at mid-jump.
    static constexpr double kSwell = 0.2;
    /// The puppet stands this far toward the frog's own edge from its point.
    static constexpr double kPuppetShift = 20;
    /// How close to a side edge a log may carry a frog.
    static constexpr double vTroncMarge = 50;
    /// The shaky zone at each end of a log.
    static constexpr double vTroncLimit = 15;
    static constexpr double vCollideRadius = 100;
    /// The two checks of a shaky landing.
    static constexpr double kShakeFirst = 0.4;
    static constexpr double kShakeSecond = 0.3;
    static constexpr double kPushBack = 100;
    static constexpr double kPushLength = 150;
    static constexpr double kPushSeconds = 0.4;
    static constexpr double kSinkSeconds = 0.3;
    static constexpr double kAppearSeconds = 0.3;
    static constexpr double kAppearFrom = 100;
    /// A new frog's x: (0.15 + 0.45 r) x W, mirrored for side 1.
    static constexpr double kStartX = 0.15;
    static constexpr double kStartSpread = 0.45;

    /// A frog on the side's bank; the x argument is not used, each frog draws its own.
    Player(Game133& game, int side, double x);

    void hide();
    bool isHidden() const { return vHidden; }
    /// Slides in from beyond the frog's own edge and shows.
    void appear();
    void startJump();
    void onFrame(double dt);
    /// Meets an opposite frog: one of them is knocked off when they are closer than 100.
    bool collide(Player& other);
    /// The jump's progress, of the current or the last jump; none before the first.
    std::optional<double> progress() const { return vPercent; }
    /// The log it stands on, dropped when that log goes.
    void dropTronc(const Tronc& log);

    Game133& vGame;
    const int vSide;
    std::shared_ptr<MyPuppet> vPuppet;
    Vec2 vPos;
    int vCurLine;
    bool vJumping = false;
    bool hasWon = false;
    std::optional<Vec2> vPushDir;
    bool oneJumpDone = false;
    bool isShaking = false;
    Tronc* vCurTronc = nullptr;
    double vPosOnTronc = 0;
    /// It has fallen into the water (and left the game).
    bool vFallen = false;

private:
    void place();
    /// Lands at the end of a jump; false when the frog's step ends there.
    bool land();
    void ride();
    void fall();
    void isPushed(Vec2 from);
    void shakeCheck(bool last);
    double edgeY(double y, double by) const { return vSide == 0 ? y + by : y - by; }

    bool vHidden = false;
    std::optional<double> vPercent;
    double vStartY = 0;
    double vTargetY = 0;
    /// Counts shaky landings, so that a check of an older one does nothing.
    int vShake = 0;
};

} // namespace vyra::game133
