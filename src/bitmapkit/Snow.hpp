#pragma once
/// Falling snow: a layer that fills a rectangle with flakes of one converted picture.
///
/// Each flake falls at a speed proportional to its size, drifts sideways at a speed of its own
/// and may sway. A flake that leaves the rectangle, grown by a 30-unit margin, comes back on the
/// opposite side, so nothing is made after the start. Speeds are in units per sixtieth of a
/// second, whatever rate the ticks come at. The layer takes no input and destroys itself when
/// it leaves the stage; the flake conversion stays with its owner.

#include <memory>
#include <optional>
#include <vector>

#include "bitmapkit/bitmapClip.hpp"
#include "platform/Geometry.hpp"
#include "platform/app/Scope.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra::kit {

class snow_particle : public Sprite {
public:
    std::shared_ptr<bitmapClip> vBitmapClip;
    double vSpeedX = 0;
    double vSpeedY = 0;
    double vGravity = 0;
    int vMoveIndex = 0;
};

struct SnowOptions {
    int count = 100;
    double minSize = 0.5;
    double maxSize = 1.5;
    double gravity = 3;
    double lateralSpeed = 1;
    double sway = 0;
    std::optional<Point> gravityPoint;
};

class snow : public Sprite {
public:
    static std::shared_ptr<snow> create(mcToBitmapAS3Ptr flake, Rect rect, SnowOptions options = {});
    snow() = default;

    /// Stops and releases the layer; also runs when the layer leaves the stage.
    void destroy();
    /// Sets the fall multiplier.
    void updateGravity(double gravity) { vGravity = gravity; }
    /// Turns every flake about the gravity point by `degrees` (nothing without a point).
    void rotateParticles(double degrees);

    std::vector<std::shared_ptr<snow_particle>> vParticlesTab;
    int vNBParticles = 0;
    double vMargin = 30;
    Rect vScreenRectMargin;
    std::vector<double> vMoveTab;
    double vGravity = 1;
    int64_t vTimer = 0;
    double vDT = 1;
    double vFPS = 60;
    double vSway = 0;

protected:
    void onStageChanged(bool added) override;

private:
    void step();
    std::optional<Point> vGravityPoint;
    bool vDestroyed = false;
    Scope vScope;
};

/// The layer under its other name.
using Snow = snow;

} // namespace vyra::kit
