#pragma once
/// The moving pieces of the flap race: the bird and its flight, and the pipe record.
///
/// Positions and speeds are in course units (x along the course to the right, y from 0 at the
/// top of a half to 480 at its bottom, downward positive); speeds are per frame of 1/60 s.

#include <memory>
#include <string>

#include "platform/display/DisplayObject.hpp"

namespace vyra::kit {
class bitmapClip;
} // namespace vyra::kit

namespace vyra::game212 {

/// A band of the course: a flying bird's centre stays between the ceiling and the ground.
inline constexpr double kCeiling = 64;
inline constexpr double kGround = 416;

/// One pipe of a course: the centre of its mouth, which way it stands, its collision box and
/// its picture (a frame player shown in the half of the course's bird).
class pipe {
public:
    static constexpr double kHalfWidth = 32;
    static constexpr double kLength = 480;

    explicit pipe(std::shared_ptr<kit::bitmapClip> clip = nullptr, double x = 0, double y = 0, double orientation = 1);
    /// Places or re-places the pipe: frame, box, picture, and its marks cleared.
    void update(double x = 0, double y = 0, double orientation = 1);
    /// The frame of the pipe art that fits a mouth this far from its band (1 to 6).
    int frame() const;
    bool isBottom() const { return vOrientation > 0; }

    double vX = 0, vY = 0;
    double vOrientation = 1;
    Rect vRect;
    std::shared_ptr<kit::bitmapClip> vBitmapClip;
    bool vPassed = false;
    bool vCanEnter = true;
    bool vTouched = false;
};

/// The bird: a container holding a frame player of the bird art, flown through its course.
class flapuppet : public Sprite {
public:
    static constexpr double kGravity = 0.3;
    static constexpr double kRadius = 16;

    flapuppet(double x, double y);
    /// One flight step toward a horizontal speed; the copy, when given, shows the same.
    void update(double targetSpeedX, flapuppet* copy = nullptr);
    void jump(double speedY = -20) { vSpeedY = speedY; }
    /// Shows the bird at its centre and the copy where the bird is.
    void show(flapuppet* copy);
    bool flying() const { return vMode == "fly"; }

    double vX = 0, vY = 0;
    double vSpeedX = 0, vSpeedY = 0;
    double vGravity = kGravity;
    double vRadius = kRadius;
    double vACCElastic = 0;
    std::string vMode = "fly";
    int vTimer = -1;
    std::shared_ptr<pipe> vPipe;
    std::string vEnterPipe = "down";
};

} // namespace vyra::game212
