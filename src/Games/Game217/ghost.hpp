#pragma once
/// One spawn of the ghost game: a ghost or a player's sad face that comes to a window of one
/// house copy, stays and goes again, or a ghost that flies out of its window along a curve and
/// leaves the house. A spawn lives on its own tweens (appear 0.25 s, stay or fly 2 s, leave
/// 0.25 s) and then tells the game through its end callback, once.
///
/// Positions are house coordinates: the spawn stands in its house copy's ghost layer, or, while
/// it flies, on top of the house copy itself.

#include <functional>
#include <memory>
#include <vector>

#include "platform/Geometry.hpp"
#include "platform/app/Scope.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra::game217 {

/// A flight's curve: a smooth curve through `points` (start, the random points, the exit), at
/// `u` in [0, 1] of its length in segments; `dir` gets the direction of travel there.
Vec2 flightPoint(const std::vector<Vec2>& points, double u, Vec2* dir = nullptr);

class ghost : public Sprite {
public:
    using EndCallback = std::function<void(ghost&)>;
    using Points = std::shared_ptr<const std::vector<Vec2>>;

    /// Types 0 to 3 come from the left, the right, above and below, over this many units;
    /// types from kFlyingType on fly a path through the house.
    static constexpr double kOffset = 50;
    static constexpr int kFlyingType = 4;
    static constexpr double kFadeSeconds = 0.25;
    static constexpr double kStaySeconds = 2;
    /// A face (a puppet) is shown at this scale, lowered by this share of its shown height.
    static constexpr double kPuppetScale = 0.3;
    static constexpr double kPuppetDrop = 0.6;

    /// Builds the spawn in `layer` (added on top) and starts its life at once. `house` is the
    /// house copy a flyer moves onto when it takes off. `random` draws in [0, 1).
    static std::shared_ptr<ghost> create(std::shared_ptr<DisplayObject> picture, int type, Vec2 window, int windowNum,
                                         EndCallback onEnd, bool isGhost, Points flight,
                                         const std::shared_ptr<Container>& layer,
                                         const std::shared_ptr<Container>& house,
                                         const std::function<double()>& random);

    ghost() = default;
    ~ghost() override;

    /// Kills the motions, calls the end callback once, then destroy().
    void deleteGhost();
    /// Kills the motions, frees a ghost picture and drops the picture and the callback; a
    /// second call does nothing more.
    void destroy();
    /// Stops every motion where it stands (the end of the game); the spawn stays shown.
    void freeze();

    bool flies() const { return vType >= kFlyingType; }
    /// The flight has begun: the spawn stands on its house copy, not in the ghost layer.
    bool inFlight() const { return vFlying; }
    /// Offset of a type's start from the window (none for a flyer).
    static Vec2 typeOffset(int type);

    std::shared_ptr<DisplayObject> vCharacter;
    int vType = 0;
    int vWindowNum = 0;
    bool vGhost = true;
    double vX = 0;
    double vY = 0;
    double vDuration = kStaySeconds;
    bool vKilled = false;
    Points vPoints;

private:
    void launchGhost();
    void waitGhost();
    void hideGhost();
    std::shared_ptr<ghost> selfGhost() { return std::static_pointer_cast<ghost>(shared_from_this()); }

    EndCallback vOnEnd;
    std::weak_ptr<Container> vHouse;
    bool vFlying = false;
    /// The spawn's own tweens and calls.
    Scope vScope;
};

} // namespace vyra::game217
