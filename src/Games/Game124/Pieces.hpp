#pragma once
/// The pieces of the skewer game and the piles they lie in, with the three-second countdown
/// that shows over a taken pile for the player still to choose.

#include <memory>
#include <vector>

#include "platform/Geometry.hpp"

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game124 {

class Game124;

/// One piece of a value from 1 to 5, drawn in the game's piece layer.
class Diamond {
public:
    Diamond(Game124& game, int value);

    /// Remembers the point and moves the picture there over `seconds` (0: at once).
    void setPos(double x, double y, double rotation, double seconds = 0.3);
    /// Fades out, then the picture goes. A second call does nothing.
    void remove(double seconds = 0.3);
    /// Fades out while growing to twice its size, then the picture goes.
    void explode();

    Game124& vGame;
    const int vValue;
    std::shared_ptr<kit::bitmapClip> vGraf;
    Vec2 vPos;
    bool vRemoved = false;
};

/// One of the three piles across the middle of the field.
class Spot {
public:
    static constexpr double kSpread = 72;        ///< the square the pieces are thrown into
    static constexpr double kMinApart = 30;      ///< the least distance between two pieces
    static constexpr int kPlacingTries = 200;
    static constexpr int kKeptValues = 3;
    static constexpr int kCopiesPerValue = 5;
    static constexpr int kLeastPieces = 4;
    static constexpr int kExtraPieces = 8;       ///< 4 to 11 pieces

    Spot(Game124& game, int num);

    /// The pile's centre: (W x (0.5 + 0.336 x (num - 1)), H / 2).
    static Vec2 centre(int num);

    /// Lays a new pile under a new cover and opens it.
    void buildStack();
    /// The cover shrinks away after half a second.
    void removeMask();
    /// Every piece of the pile fades out.
    void cleanDiamonds();
    /// Hands the pieces over to the player who took the pile.
    std::vector<std::shared_ptr<Diamond>> takeDiamonds();

    Game124& vGame;
    const int vNum;
    const Vec2 vPos;
    std::vector<std::shared_ptr<Diamond>> vDiamonds;
    std::shared_ptr<kit::bitmapClip> vMask;
    bool isOpen = false;
};

/// The countdown of a player over the pile his opponent took: frames 1, 2 and 3 for a second
/// each, and after three seconds it has run out.
class Countdown {
public:
    static constexpr double kStart = 1;
    static constexpr double kEnd = 4;

    Countdown(Game124& game, int side, int num);
    ~Countdown();

    /// Advances the clock; true once, in the step in which three seconds have passed.
    bool onFrame(double dt);
    /// Fades the picture out and lets it go.
    void stop();

    Game124& vGame;
    const int vNum;
    std::shared_ptr<kit::bitmapClip> vGraf;
    double vTimer = kStart;
    bool vRunning = true;
};

} // namespace vyra::game124
