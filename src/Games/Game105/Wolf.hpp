#pragma once
/// The wolf of one lane: it walks up or down its lane, is pushed by the shepherd blowing in the
/// lane, and eats a sheep when it reaches an edge.

#include <memory>

#include "platform/Geometry.hpp"

namespace vyra::kit {
class bitmapClip;
}
namespace vyra {
class DisplayObject;
}

namespace vyra::game105 {

class Game105;

class Wolf {
public:
    static constexpr double kCentreY = 480;

    Wolf(Game105& game, double x, double radius, int lane);

    /// Back to the field's centre line, standing, running.
    void initPos();
    /// The picture, made once.
    std::shared_ptr<kit::bitmapClip> getGraf();
    /// A push of side `side` worth `k` (seconds times the shepherd's factor).
    void addForce(int side, double k);
    void onFrame(double dt);

    Game105& vGameRef;
    Vec2 vPos;
    double vXInit;
    double vSpeed = 0;
    double vRadius;
    int vCol;
    bool vRunning = true;
    std::shared_ptr<DisplayObject> vGrafEnd;

    double vForceInput = 50;
    double vBorder = 0.1;
    double vCoefForce = 1.5;
    double vForceInc = 0.15;
    double vSpeedMin = 50;
    double vSpeedMax = 100;
    double vSpeedMaxInc = 10;
    int vFrameNb = 21;
    double vFrame = 1;
    double vFrameCoef = 0.3;

    std::shared_ptr<kit::bitmapClip> vGraf;
};

} // namespace vyra::game105
