#pragma once
/// The runners of the roll race and how they move: they run by themselves from side to side of
/// the level, jump when their player's button is held, fall under gravity and land on one-way
/// platforms, the floor line and solid blocks, turn at the level's edges and bump each other.
///
/// Level units: x from 0 at the level's left edge to 610 at its right edge, y growing downward,
/// the level above its origin at negative y. A runner is its centre point; its bottom is y + 32.
///
/// The two sides do not meet the level alike (the level's art evens that out with a full-width
/// floor platform and platforms laid over the blocks' tops):
///
/// | contact                  | side 0              | side 1                        |
/// |--------------------------|---------------------|-------------------------------|
/// | platform top, not rising | lands               | lands                         |
/// | floor line, falling      | lands               | bounces back up               |
/// | block top, falling       | lands               | bounces back up               |
/// | block underside          | bounces back down   | lands and stands under it     |
/// | block side               | pushed out, turns   | the same                      |
/// | level edge               | held at it, turns   | the same                      |

#include <array>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "platform/Geometry.hpp"

namespace vyra::game203 {

/// A one-way platform: only its top edge counts, and only for a runner that is not rising.
struct Platform {
    double left = 0;
    double top = 0;
    double width = 0;
};

/// A solid block, placed by its centre.
struct Block {
    double x = 0;
    double y = 0;
    double width = 0;
    double height = 0;
};

struct Runner {
    double x = 0;
    double y = 0;
    Vec2 speed;
    /// Stands on something and may jump.
    bool laid = true;
    /// Takes part in the motion; false while it flies back to its start after a coin.
    bool active = true;
    /// Its jump button is held; a jump uses the press up.
    bool press = false;
};

/// What a step did that the game shows or sounds.
struct StepEvents {
    PerSide<bool> jumped{};
    /// Came to stand from the air (the run loop starts again).
    PerSide<bool> landed{};
    /// Left what it stood on without a jump (the jump pose shows).
    PerSide<bool> lifted{};
    /// The runners bumped with the contact sound free.
    bool bumped = false;
};

class Motion {
public:
    static constexpr double kRadius = 32;
    static constexpr double kSpeed = 400;
    static constexpr double kJump = 950;
    static constexpr double kGravity = 3000;
    static constexpr double kWidth = 610;
    /// Frames between two contact sounds.
    static constexpr int kSFXFrames = 10;

    /// Runner 0 (side 0) at its start, running left; runner 1 running right.
    void place(int side, Vec2 start);
    /// One step of dt seconds; nothing when dt is not a number.
    StepEvents step(double dt);

    /// The jump of one runner: up at kJump, the press used up.
    void jump(int side, StepEvents& events);
    /// The contact of the two runners, when their centres are closer than two radii.
    void ballCollision(StepEvents& events);
    /// The contact of one runner with a block; true when they touched.
    bool wallCollision(int side, const Block& block, StepEvents& events);

    PerSide<Runner> vRunners;
    std::vector<Platform> vWallList;
    std::vector<Block> vWallList2;
    /// The floor line: the top of the lowest platform.
    double vGroundY = 0;
    int vSFXWait = kSFXFrames;

private:
    void land(int side, StepEvents& events);
};

} // namespace vyra::game203
