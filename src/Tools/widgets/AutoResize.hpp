#pragma once
/// Fitting a design area into the screen, keeping its aspect ratio, centred.

#include "platform/Geometry.hpp"

namespace vyra {

class DisplayObject;

/// The result of one fit: the bands' sizes in pixels and the scale (pixels per unit).
struct FitRecord {
    double deltaX = 0, deltaY = 0;
    double scaleX = 1, scaleY = 1;
    double screenW = 0, screenH = 0;
};

class AutoResize {
public:
    /// The fit of a design area of fw x fh units into a screen of W x H pixels.
    static FitRecord fit(double screenW, double screenH, double fw = 640, double fh = 960);
    /// Places and scales `o` by that fit and returns it.
    static FitRecord doResize(Vec2 screen, DisplayObject& o, double fw = 640, double fh = 960);
};

/// The game layout that follows a game's fit (see VYRA_Main::resizeMain).
struct GameLayout {
    FitRecord fit;        ///< the final fit of the game
    Vec2 sizeGameReal;    ///< (610, 960) or the enlarged area
    int type = 2;         ///< 1: score strip at the right; 2: bars top and bottom
    double x = 0;         ///< where the game is placed
};
GameLayout fitGame(double screenW, double screenH, double scoreSize = 30);

} // namespace vyra
