#pragma once
/// One pretzel riding on the turning tray.
///
/// Its angle and distance are fixed in the tray's frame for its whole life; its picture lies in
/// the game's pretzel layer, which turns with the tray. `x` and `y` follow it in the field's
/// frame, relative to the tray's centre, so that touches can be tested against them.

#include <memory>

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game101 {

class Game101;

class Bretzel {
public:
    /// The radius within which a touch hits a pretzel; twice it is the least distance between
    /// two pretzels when a new one is placed.
    static constexpr int vRayon = 40;
    /// The bad pretzel; types 2 and 3 are the good ones.
    static constexpr unsigned TYPE_BAD = 1;

    /// Makes the pretzel and its picture (shown turned by a random angle fixed for its life);
    /// the game adds the picture to its pretzel layer.
    Bretzel(Game101& game, unsigned type, double angleDeg, double radius);

    /// Brings x and y to the field's frame for the tray angle T (radians).
    void updatePos(double trayRad);
    /// Counts the degrees the tray turned in this frame. A bad pretzel that has ridden a whole
    /// turn leaves the tray: its picture is taken off at once and the call answers true.
    bool rotAdded(double degrees);
    bool isGood() const { return vType != TYPE_BAD; }

    Game101& vGameRef;
    double vRho;
    double vAngle;
    double vAngleRad;
    double x;
    double y;
    unsigned vType;
    std::shared_ptr<kit::bitmapClip> vGraf;
    double vRotDone = 0;
};

using BretzelPtr = std::shared_ptr<Bretzel>;

} // namespace vyra::game101
