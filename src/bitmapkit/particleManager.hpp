#pragma once
/// Particle emitters: short-lived bitmap particles drawn from converted art.
///
/// One driver (particleManager::getInstance()) owns every running emitter and advances them
/// from a single frame loop, which exists only while emitters run. Its time factor follows the
/// real frame rate, so particles move with elapsed time (within limits) and fewer are made
/// while frames come late. An emitter (`particles`) is a display container held by the
/// caller's container; its particles share the conversion's pictures. Randomness comes from
/// the platform's random source, not the seeded generator.

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/Geometry.hpp"
#include "platform/app/Scope.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra::kit {

/// One particle: a bitmap showing one converted frame, without smoothing.
class particle : public Bitmap {
public:
    explicit particle(std::shared_ptr<BitmapData> bd) : Bitmap(std::move(bd), false) {}
    double vX = 0, vY = 0;
    double vSpeedX = 0, vSpeedY = 0;
    double vTX = 0, vTY = 0;
    double vRadius = 0, vRadiusSaved = 0;
    double vAngleStart = 0; ///< radians
    double vAngle = 0;      ///< radians per nominal frame
    double vScaleSaved = 1;
    double vNBFramesDuration = 0;
    int vTotalFrames = 0;
    int vFrame = 1;
    mcToBitmapAS3Ptr vBitmapAS3;
};

/// Where particles appear: nothing (the parent's origin), a followed object, an area, a point.
using ParticleTarget = std::variant<std::monostate, std::shared_ptr<DisplayObject>, Rect, Point>;

/// The art of an emitter: one conversion or several.
struct ParticleArt {
    std::vector<mcToBitmapAS3Ptr> list;
    ParticleArt() = default;
    ParticleArt(mcToBitmapAS3Ptr one) { list.push_back(std::move(one)); }
    ParticleArt(std::vector<mcToBitmapAS3Ptr> many) : list(std::move(many)) {}
    ParticleArt(std::initializer_list<mcToBitmapAS3Ptr> many) : list(many) {}
};

/// How the preset burst of showParticles is thrown.
struct BurstOptions {
    /// 40 x power particles; below 0.1 none.
    double power = 1;
    /// 0 or 1: thrown away from that player's edge (with `sided`); -1: every way.
    int side = -1;
    /// Short, quick lives; otherwise slower particles at random speeds that live longer.
    bool fast = true;
    /// Thrown from the side's edge under a gravity that pulls them back.
    bool sided = true;
    /// The particles turn; otherwise they stand upright for their side.
    bool spin = true;
    /// A fountain that never stops (taken away with its parent or by stopParticles).
    bool endless = false;
    /// Times every speed and the gravity.
    double speed = 1;
};

/// The parameters of startParticles after parent, target and art, in their order.
struct ParticleOptions {
    int perFrame = 1;
    int waitFrames = 0;
    int total = 0;           ///< -1 endless; 0 emits nothing
    double lifeFrames = 0;   ///< 0 or less: the frame count of the particle's conversion
    double scaleTime = 0;    ///< end fraction of life during which a particle shrinks away
    std::variant<bool, int> randomFrames = true; ///< true random, a frame number, false frame 1
    double scale = 1;
    double scaleRandom = 0.5;
    double gravity = 0;
    double speedXMax = 0, speedXMin = 0, speedYMax = 0, speedYMin = 0;
    double damp = 0.98;
    std::string blend = "normal"; ///< "normal" or "add"
    std::variant<bool, double> rotation = false; ///< true spins, a number is a fixed angle
    bool randomSpeed = true;
};

class particles : public Sprite {
public:
    particles() = default;

    /// now: every particle goes at once and the emitter ends; otherwise emission stops and the
    /// emitter ends when its last particle has died.
    void stopParticles(bool now = true);
    /// Removes every particle and forgets target and container; the driver drops the emitter.
    void destroy();
    void updateSpeeds(double speedXMax, double speedXMin, double speedYMax, double speedYMin);
    /// Called by the driver only.
    void update(double timeFactor, double countFactor);

    std::weak_ptr<DisplayObject> vParent;
    std::shared_ptr<DisplayObject> vTargetObject;
    double vRandomX = 0, vRandomY = 0;
    std::vector<mcToBitmapAS3Ptr> vBitmapAS3;
    int vNBByFrames = 1;
    int vNBFramesWait = 0;
    int vCurrentFrame = 0;
    int vNBTotal = 0;
    int vNB = 0;
    int vNBFramesDuration = -1;
    double vScale = 1;
    double vScaleRandom = 0.5;
    double vScaleTime = 0;
    double vGravity = 0;
    double vSpeedXMax = 0, vSpeedXMin = 0, vSpeedYMax = 0, vSpeedYMin = 0;
    double vDamp = 0.98;
    bool vRotation = false;
    double vRotationSaved = 0;
    std::variant<bool, int> vRandomFrames = true;
    bool vRandomSpeed = true;
    /// How each particle blends (added light is blended particle by particle: a blend of the whole
    /// emitter would draw it through a layer every frame).
    BlendMode vBlend = BlendMode::Normal;
    std::vector<std::shared_ptr<particle>> vParticleList;
    bool vActive = false;

protected:
    void onStageChanged(bool added) override;

private:
    friend class particleManager;
    void spawn();
    void placeCorner(particle& p, double angle) const;
};

class particleManager {
public:
    static particleManager& getInstance();

    /// Makes an emitter, adds it to the parent above its other children and starts it. None
    /// when perFrame is 0.
    std::shared_ptr<particles> startParticles(Container& parent, ParticleTarget target, ParticleArt art,
                                              ParticleOptions options = {});
    /// The preset burst: 40 x power particles, a quarter per tick; side 0 or 1 throws them away
    /// from that player's edge under a gravity that pulls them back. None below power 0.1.
    std::shared_ptr<particles> showParticles(Container& parent, ParticleTarget target, ParticleArt art,
                                             BurstOptions burst = {});
    void stopParticles(bool now = true);
    /// Ends at once every emitter whose parent lies in `root` (the emitters of a screen that
    /// goes), so none of them goes on drawing from the random source; with no emitter left the
    /// frame smoothing starts afresh.
    void dropUnder(const DisplayObject& root);
    void pause() { vPause = true; }
    /// Resumes; the time spent paused is not taken for a frame.
    void resume();

    std::vector<std::shared_ptr<particles>> vParticlesList;
    bool vActive = false;
    double vFPS = 60;
    int64_t vTimerDT = 0;
    double vFPSCoef = 1;
    double vRealFPS = 60;
    bool vPause = false;

private:
    particleManager() = default;
    void startLoop(const Container& parent);
    void tick();
    Scope vScope;
    uint64_t vLoopGeneration = 0;
    bool vStale = false;
    friend struct LoopGuard;
};

} // namespace vyra::kit
