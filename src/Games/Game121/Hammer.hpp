#pragma once
/// One side's hammer, pivoting at the field's edge with the side's puppet riding it: raised,
/// swung down onto the plank at the centre line by a tap, and raised again.

#include <memory>

namespace vyra {
class MyPuppet;
class Sprite;
namespace kit {
class bitmapClip;
}
} // namespace vyra

namespace vyra::game121 {

class Game121;

class Hammer {
public:
    static constexpr int kNotRaised = -1;
    static constexpr int kBusy = 1;
    static constexpr int kReady = 2;

    /// Turns of the hammer: at rest before play, raised and ready, at the end of a strike.
    static constexpr double kRestRotation = -10;
    static constexpr double kRaisedRotation = -30;
    static constexpr double kStrikeRotation = 15;
    static constexpr double kRaiseSeconds = 0.01;
    /// The swing down at the plank's slowest; it shortens as the plank speeds up.
    static constexpr double kSwingSeconds = 0.03;
    static constexpr double kReturnSeconds = 0.3;
    static constexpr double kSadSeconds = 0.3;
    /// The pivot in the frame of the side's container, which sits at the field's centre.
    static constexpr double kPivotX = 305;
    static constexpr double kPivotY = 220;
    static constexpr double kPuppetScale = 0.6;
    static constexpr double kPuppetRotation = -60;

    Hammer(Game121& game, int side);

    /// Every running frame: the first raises the hammer.
    void onFrame(double dt);
    /// A tap for this side: swings when ready, otherwise nothing.
    void onHit();

    int vSide = 0;
    int vMode = kNotRaised;
    /// Strikes started, for the tests.
    int vSwings = 0;
    std::shared_ptr<Sprite> vGraf;
    std::shared_ptr<kit::bitmapClip> vHammer;
    std::shared_ptr<MyPuppet> vPuppet;

private:
    void strike();

    Game121& vGameRef;
};

} // namespace vyra::game121
