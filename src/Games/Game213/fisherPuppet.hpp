#pragma once
/// One angler of the pond: his fisher clip (the puppet under the rod art), the rod that sweeps
/// to and fro by itself, the cast length that swings in and out while the player holds, and the
/// fish hanging on his hook.

#include <memory>
#include <string>
#include <vector>

#include "platform/Geometry.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra::kit {
class bitmapClip;
} // namespace vyra::kit

namespace vyra::game213 {

class fish;

class fisherPuppet : public Sprite {
public:
    static constexpr double kAngleStart = -135;
    static constexpr double kAngleEnd = -45;
    static constexpr double kSpeed = 2;
    static constexpr double kFrameStart = 10;
    static constexpr double kFrameEnd = 110;
    static constexpr double kFrameSpeed = 3;
    static constexpr double kTakeWait = 10;
    /// The reach point lies this far along the rod beyond mcCanne3.
    static constexpr double kReach = 220;

    static std::shared_ptr<fisherPuppet> create(double x, double y, double rotation,
                                                std::shared_ptr<kit::bitmapClip> fisher, int handicap);

    /// One frame in the given phase; returns the next phase.
    std::string update(const std::string& phase = "rotate");
    /// The take: "take" when fish hung on the hook (scored in vScore), else "rotate".
    std::string takeFish();
    void addFish(const std::shared_ptr<fish>& f) { vFishList.push_back(f); }
    void reset() { vFishList.clear(); }

    std::shared_ptr<kit::bitmapClip> rod() const;
    std::shared_ptr<kit::bitmapClip> hookClip() const;
    std::shared_ptr<kit::bitmapClip> hookTip() const;
    /// A point of a clip inside this angler, in the coordinates of the angler's parent (the
    /// game layer, which is the field).
    Vec2 toField(const DisplayObject& clip, Vec2 p = {}) const;
    Vec2 pivot() const;
    Vec2 hookPos() const;
    Vec2 hookTipPos() const;
    Vec2 reachPoint() const;

    double vAngle = kAngleStart;
    double vSpeed = kSpeed;
    double vFrame = kFrameStart;
    double vFrameSpeed = kFrameSpeed;
    double vFrameWait = 0;
    std::vector<std::shared_ptr<fish>> vFishList;
    int vScore = 0;
    int vHandicap = 0;
    std::string vPhase = "rotate";
    std::shared_ptr<kit::bitmapClip> vBCFisher;

private:
    void toRest();
    void uprightHook();
};

} // namespace vyra::game213
