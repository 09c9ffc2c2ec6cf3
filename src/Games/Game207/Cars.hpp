#pragma once
/// The bodies of car football: the cars (`davuruv_car`) and the ball (`plot`). Everything is
/// reckoned per frame of 1/60 s.

#include <optional>

#include "Games/Common/HeadingVehicle.hpp"
#include "platform/Geometry.hpp"

namespace vyra::game207 {

/// A car: a vehicle driven along its heading, whose picture follows it (the car's position, its
/// heading as the rotation). Heading 0 drives up the screen.
class davuruv_car : public HeadingVehicle {
public:
    /// Heading 0 drives up the screen, 90 toward its right.
    static constexpr double kRightward = 90;
    /// A car's reach is half its radius value: against the edges, the goal lines and the other car.
    static constexpr double kReachShare = 0.5;
    /// Each frame the thrust closes this share of its gap to the target thrust.
    static constexpr double kThrustShare = 0.025;

    /// Made with bitmapClip::make<davuruv_car>(conversion, autoplay, autoclean, node, handicap).
    davuruv_car(kit::mcToBitmapAS3Ptr conversion = nullptr, std::string autoPlay = "stop", bool autoClean = true,
                kit::puppetObjectPtr node = nullptr, int handicap = 0);

    /// As the vehicle's, with the old position at the new one.
    void init(double x, double y, double angle, double radius, double realSpeed, double damp, double width,
              double height);
    /// One frame of motion, held in the band between the two goal lines.
    void move(double topLine = 64, double bottomLine = 896);
    /// Pushes the two cars apart by their overlap; the contact point, or nothing when they do
    /// not touch (or stand on one point, which gives no direction).
    std::optional<Vec2> checkCollision(davuruv_car& other, int handicap1 = 0);
    double reach() const { return vRadius * kReachShare; }

    double vXOld = 0, vYOld = 0;
    int vHandicap = 0;
};

/// The ball: a plain model, drawn by the game.
class plot {
public:
    static constexpr double kMaxSpin = 20;

    /// One frame: the velocity damps, takes the force, and moves the ball.
    void updatePosition(double fx = 0, double fy = 0);

    double vX = 0, vY = 0;
    double vSpeedX = 0, vSpeedY = 0;
    double vDamp = 0.98;
    double vRadius = 45;
    /// Degrees a frame, shown only in the Halloween look.
    double vRotation = 0;
};

} // namespace vyra::game207
