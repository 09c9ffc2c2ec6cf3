#pragma once
/// One fish of the pond: it swims across in one of two bands, is drawn to a live hook within
/// its reach, bites within 4 units of the hook tip and then hangs on the hook until the take.

#include <memory>

#include "platform/display/DisplayObject.hpp"

namespace vyra::kit {
class bitmapClip;
} // namespace vyra::kit

namespace vyra::game213 {

class fisherPuppet;

class fish : public Sprite {
public:
    static constexpr double kBite = 4;

    static std::shared_ptr<fish> create(std::shared_ptr<kit::bitmapClip> clip, int type);

    /// One rendered frame, with the anglers of side 0 and side 1 (either may be absent).
    void update(fisherPuppet* a0, fisherPuppet* a1);
    /// A new entry into the pond, from outside the field.
    void reset();
    void destroy();

    int vType = 0;
    double vScale = 0.5;
    double vX = 0;
    double vY = 0;
    double vOldX = 0;
    double vOldY = 0;
    double vSpeedX = 1;
    int vOrientation = 1;
    double vAngle = 0;
    double vAngleElastic = 0;
    bool vHooked = false;
    fisherPuppet* vSPuppet = nullptr;
    double vFishingRadius = 32;
    double vRandomPositionMin = 200;
    double vRandomPositionMax = 400;
    bool vKilled = false;
    std::shared_ptr<kit::bitmapClip> vBitmapClip;
    /// Set by the update in which the fish bit; the game plays the splash and clears it.
    bool biteSound = false;

    bool isFree() const { return !vHooked && !vKilled; }
};

} // namespace vyra::game213
