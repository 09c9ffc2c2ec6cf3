/*
 * Throws short-lived pictures from emitters and moves them on frame ticks. startParticles sets up
 * an emitter, adds it to its parent and to the driver's list, and starts the loop if none runs;
 * showParticles only turns a burst's power and side into such options. Each tick measures the
 * frame time and hands it to the active emitters, whose update ages, moves and spawns particles.
 * An emitter that has gone inactive is taken out by a later tick, and the loop stops when the list
 * is empty.
 */
#include "bitmapkit/particleManager.hpp"

#include <algorithm>
#include <cmath>

#include "bitmapkit/Ticks.hpp"
#include "platform/display/Stage.hpp"

namespace vyra::kit {

namespace {
double rnd() { return Runtime::get().random().next(); }
} // namespace

/// Lives in the driver's tick registration: when the runtime drops the registration (the
/// runtime ends), the driver knows its loop is gone and its emitters belong to a dead stage.
struct LoopGuard {
    uint64_t generation;
    ~LoopGuard()
    {
        // Acts only for the loop it was made for. tick and dropUnder clear vActive and raise
        // vLoopGeneration before they cancel the scope, so an ordinary stop does not mark the list
        // stale.
        auto& m = particleManager::getInstance();
        if (m.vLoopGeneration == generation && m.vActive) {
            m.vActive = false;
            m.vStale = true;
        }
    }
};

// Emitter ---------------------------------------------------------------------------------------

void particles::onStageChanged(bool added)
{
    Sprite::onStageChanged(added);
    // Leaving the stage ends the emitter, but its entry in the driver's list stays until a tick
    // finds it inactive.
    if (!added && vActive) destroy();
}

void particles::stopParticles(bool now)
{
    if (now) {
        for (auto& p : vParticleList) removeChild(p.get());
        vParticleList.clear();
        vActive = false;
    } else {
        // A total of 0 lets update spawn nothing more; particles already out live to their end,
        // and then the emitter goes inactive.
        vNBTotal = 0;
    }
}

// Clears vParent but leaves the emitter in its parent and in the driver's list, so a caller that
// needs the parent must read it first.
void particles::destroy()
{
    for (auto& p : vParticleList) removeChild(p.get());
    vParticleList.clear();
    vTargetObject.reset();
    vParent.reset();
    vNBTotal = 0;
    vBlend = BlendMode::Normal;
    vActive = false;
}

void particles::updateSpeeds(double speedXMax, double speedXMin, double speedYMax, double speedYMin)
{
    vSpeedXMax = speedXMax;
    vSpeedXMin = speedXMin;
    vSpeedYMax = speedYMax;
    vSpeedYMin = speedYMin;
}

// Pictures turn about their top-left corner, so the corner is set back from the centre (vX, vY) by
// the radius. With angle 0 and radius 10 the offset is about (-7.07, -7.07). The fixed 45 degrees
// suit a picture whose registration point lies equally far right of and below its corner.
void particles::placeCorner(particle& p, double angle) const
{
    p.vTX = -p.vRadius * std::cos(angle + kPi / 4);
    p.vTY = -p.vRadius * std::sin(angle + kPi / 4);
}

void particles::update(double timeFactor, double countFactor)
{
    if (!vActive) return;
    // timeFactor is the time passed in nominal frames, countFactor the measured frame rate over
    // the nominal one. The limits stop a long stall from throwing particles far in one call.
    const double tf = std::clamp(timeFactor, 0.25, 4.0);
    const double cf = std::clamp(countFactor, 0.1, 2.0);

    for (size_t i = 0; i < vParticleList.size();) {
        particle& p = *vParticleList[i];
        p.vNBFramesDuration -= tf;
        if (p.vNBFramesDuration <= 0) {
            removeChild(&p);
            // The next particle moves into slot i, so the index must not advance here.
            vParticleList.erase(vParticleList.begin() + std::ptrdiff_t(i));
            continue;
        }
        if (vScaleTime > 0 && p.vTotalFrames > 0) {
            const double r = p.vNBFramesDuration / p.vTotalFrames;
            // Shrinks over the last vScaleTime share of the life, fast only at the end. With 0.5
            // and 10 of 40 frames left, r is 0.25, t is 0.5 and k is 0.75. The radius must follow
            // the scale or the picture would drift off its centre.
            if (r < vScaleTime) {
                const double t = r / vScaleTime, k = t * (2 - t);
                const double scale = p.vScaleSaved * k;
                p.setScale(scale);
                p.vRadius = p.vRadiusSaved * scale;
                if (!vRotation) placeCorner(p, degToRad(vRotationSaved));
            }
        }
        if (vRotation) {
            p.vAngleStart += p.vAngle * tf;
            placeCorner(p, p.vAngleStart);
            p.setRotation(radToDeg(p.vAngleStart));
            p.vAngle *= vDamp;
        }
        // The move uses the speed from before this call's damping and gravity, which are applied
        // once per call whatever tf is.
        p.vX += p.vSpeedX * tf;
        p.vY += p.vSpeedY * tf;
        p.setPosition(p.vX + p.vTX, p.vY + p.vTY);
        p.vSpeedX *= vDamp;
        p.vSpeedY = p.vSpeedY * vDamp + vGravity;
        ++i;
    }

    // Ends a limited emitter once its count is used up and its last particle is gone; a total of
    // -1 never ends here.
    if (vNBTotal != -1 && vNB >= vNBTotal && vParticleList.empty()) {
        vActive = false;
        return;
    }
    vCurrentFrame += tf < 1 ? 1 : int(std::floor(tf));
    if (vCurrentFrame >= vNBFramesWait && (vNB <= vNBTotal || vNBTotal < 0)) {
        vCurrentFrame = 0;
        const long n = std::lround(vNBByFrames * cf);
        const long cap = std::lround(vNBTotal * cf);
        for (long k = 0; k < n; ++k) {
            // Counts skipped particles too, so that vNB still reaches vNBTotal when a low frame
            // rate lowers the cap. With a total of 40, 10 a wave and cf 0.5, waves are 5 and the
            // cap is 20: four waves spawn, and later ones only raise the count to 40.
            ++vNB;
            if (vNBTotal < 0 || (cap > 0 && vNB <= cap)) spawn();
        }
    }
}

void particles::spawn()
{
    if (vBitmapAS3.empty()) return;
    size_t ci = std::min(size_t(std::floor(rnd() * double(vBitmapAS3.size()))), vBitmapAS3.size() - 1);
    const mcToBitmapAS3Ptr& conv = vBitmapAS3[ci];
    const int frames = int(conv->vBDTab.size());
    int frame = 1;
    // A bool picks a random frame (true) or the first (false); a number is used as the frame
    // itself.
    if (auto* b = std::get_if<bool>(&vRandomFrames)) frame = *b ? 1 + int(std::floor(rnd() * frames)) : 1;
    else frame = std::get<int>(vRandomFrames);
    auto bo = conv->getBitmapObject(frame);
    if (!bo || !bo->vBD) return; // art not converted, or freed

    double w = vRandomX, h = vRandomY;
    Point centre{0, 0};
    if (vTargetObject) {
        auto parent = vParent.lock();
        // Measured again for each particle, so the spray follows a target that moves or changes
        // size. The bounds are in the parent's space, which fits because startParticles leaves the
        // emitter's position alone for such a target.
        Rect b = vTargetObject->getBounds(parent ? parent.get() : nullptr);
        w = vRandomX = b.w;
        h = vRandomY = b.h;
        centre = {b.x + b.w / 2, b.y + b.h / 2};
    }
    const double rx = rnd() * w - w / 2;
    const double ry = rnd() * h - h / 2;

    auto p = std::make_shared<particle>(bo->vBD);
    p->vBitmapAS3 = conv;
    p->vFrame = frame;
    p->vX = centre.x + rx;
    p->vY = centre.y + ry;
    // Without random speed, the place in the area decides the speed, so particles spread outwards.
    // With w 100, rx -25 and speeds -5 to 5, the share is 0.25 and the speed -2.5. An area without
    // width takes a random speed, which avoids dividing by zero.
    if (vRandomSpeed || w <= 0) p->vSpeedX = vSpeedXMin + rnd() * (vSpeedXMax - vSpeedXMin);
    else p->vSpeedX = vSpeedXMin + ((rx + w / 2) / w) * (vSpeedXMax - vSpeedXMin);
    if (vRandomSpeed || h <= 0) p->vSpeedY = vSpeedYMin + rnd() * (vSpeedYMax - vSpeedYMin);
    else p->vSpeedY = vSpeedYMin + ((ry + h / 2) / h) * (vSpeedYMax - vSpeedYMin);

    p->vScaleSaved = vScale * (1 - rnd() * vScaleRandom);
    p->setScale(p->vScaleSaved);
    // With an option scale of 1, dividing by vScale turns the offset into picture pixels: at
    // resolution 2, an offset of (-10, -10) is 14.14 units long and gives 28.28. Multiplying by a
    // particle's current scale then gives its radius on screen.
    p->vRadiusSaved = std::hypot(bo->vX, bo->vY) / vScale;
    p->vRadius = p->vRadiusSaved * p->vScaleSaved;

    double angle;
    if (vRotation) {
        angle = degToRad(rnd() * 360);
        const double sign = rnd() < 0.5 ? 1 : -1;
        // The spin is at most the speed read as degrees per frame, in either direction, so slow
        // particles turn slowly.
        p->vAngle = degToRad(sign * rnd() * std::hypot(p->vSpeedX, p->vSpeedY));
    } else {
        angle = degToRad(vRotationSaved);
        p->vAngle = 0;
    }
    p->vAngleStart = angle;
    placeCorner(*p, angle);
    p->setRotation(radToDeg(angle));

    // Without a set duration, a particle lives as many frames as its converter has.
    const int life = vNBFramesDuration != -1 ? vNBFramesDuration : frames;
    p->vNBFramesDuration = life;
    p->vTotalFrames = life;
    p->setPosition(p->vX + p->vTX, p->vY + p->vTY);
    p->blendMode = vBlend;
    addChild(p);
    vParticleList.push_back(p);
}

// Driver ----------------------------------------------------------------------------------------

particleManager& particleManager::getInstance()
{
    static particleManager instance;
    return instance;
}

std::shared_ptr<particles> particleManager::startParticles(Container& parent, ParticleTarget target, ParticleArt art,
                                                           ParticleOptions o)
{
    // Null is returned only for a perFrame of 0. Without usable art the emitter is still returned,
    // but inactive, and the next tick removes it.
    if (o.perFrame == 0) return nullptr;
    auto e = std::make_shared<particles>();
    e->mouseEnabled = false;
    e->mouseChildren = false;
    e->touchThrough = true;
    e->vParent = parent.self();

    if (auto* obj = std::get_if<std::shared_ptr<DisplayObject>>(&target)) {
        e->vTargetObject = *obj;
    } else if (auto* r = std::get_if<Rect>(&target)) {
        e->setPosition(r->x + r->w / 2, r->y + r->h / 2);
        e->vRandomX = r->w;
        e->vRandomY = r->h;
    } else if (auto* pt = std::get_if<Point>(&target)) {
        e->setPosition(pt->x, pt->y);
    }

    // spawn reads only a converter's own vBDTab, while a puppet keeps its pictures in part
    // converters.
    for (auto& c : art.list)
        if (c && !c->vPuppet) e->vBitmapAS3.push_back(c);

    e->vNBByFrames = o.perFrame;
    e->vNBTotal = o.total;
    // A negative perFrame means one particle a wave, and with a total of 0 just one particle
    // altogether.
    if (e->vNBByFrames < 0) {
        e->vNBByFrames = 1;
        if (e->vNBTotal == 0) e->vNBTotal = 1;
    }
    e->vNBFramesWait = o.waitFrames;
    // The wait counter starts full, so the first update emits without waiting.
    e->vCurrentFrame = o.waitFrames;
    e->vNB = 0;
    e->vNBFramesDuration = o.lifeFrames > 0 ? int(std::floor(o.lifeFrames)) : -1;
    e->vScaleTime = o.scaleTime;
    e->vRandomFrames = o.randomFrames;
    // Undoes the pixels per unit of the pictures: resolution 2 and scale 1 give vScale 0.5. The
    // first converter's value serves the whole list, so all art in it should share one resolution.
    const double res = e->vBitmapAS3.empty() ? 1 : e->vBitmapAS3.front()->vBitmapResolutionX;
    e->vScale = o.scale / (res > 0 ? res : 1);
    e->vScaleRandom = o.scaleRandom;
    e->vGravity = o.gravity;
    e->updateSpeeds(o.speedXMax, o.speedXMin, o.speedYMax, o.speedYMin);
    e->vDamp = o.damp;
    e->vBlend = o.blend == "add" ? BlendMode::Add : BlendMode::Normal;
    if (auto* b = std::get_if<bool>(&o.rotation)) {
        e->vRotation = *b;
        e->vRotationSaved = 0;
    } else {
        e->vRotation = false;
        e->vRotationSaved = std::get<double>(o.rotation);
    }
    e->vRandomSpeed = o.randomSpeed;
    e->vActive = !e->vBitmapAS3.empty();

    parent.addChild(e);
    // These emitters belong to a runtime that has ended; they must go before the new one is added.
    if (vStale) {
        vParticlesList.clear();
        vStale = false;
    }
    vParticlesList.push_back(e);
    if (!vActive) startLoop(parent);
    return e;
}

std::shared_ptr<particles> particleManager::showParticles(Container& parent, ParticleTarget target, ParticleArt art,
                                                          BurstOptions burst)
{
    const double p = burst.power;
    const int side = burst.side;
    const bool fast = burst.fast;
    const bool sided = burst.sided;
    const bool endless = burst.endless;
    const double speedK = burst.speed;
    // Power 1 gives 40 particles in waves of 10. A power below 0.1 leaves fewer than 4, hence an
    // empty wave and no emitter.
    const int count = int(std::floor(40 * p));
    const int perBurst = count / 4;
    if (perBurst == 0) return nullptr;

    ParticleOptions o;
    o.perFrame = perBurst;
    o.waitFrames = endless ? 5 : 0;
    o.total = endless ? -1 : count;
    const double range = 5 + 5 * p;
    o.speedXMax = range;
    o.speedXMin = -range;
    o.speedYMax = range;
    o.speedYMin = -range;
    o.gravity = 0;
    // At power 1, side 0 throws at -15 to -6 against a gravity of 0.5, so particles leave one way
    // and are pulled back; side 1 mirrors this.
    if (sided && side == 0) {
        o.speedYMin = -(10 + 5 * p);
        o.speedYMax = -(5 + p);
        o.gravity = 0.5;
    } else if (sided && side == 1) {
        o.speedYMin = 5 + p;
        o.speedYMax = 10 + 5 * p;
        o.gravity = -0.5;
    }
    // A burst that is not fast moves at half the speed but lives longer: 80 frames against 60 at
    // power 1. Gravity takes the same factor.
    const double k = fast ? speedK : 0.5 * speedK;
    o.lifeFrames = fast ? std::floor(40 + 20 * p) : std::floor(50 + 30 * p);
    o.speedXMax *= k;
    o.speedXMin *= k;
    o.speedYMax *= k;
    o.speedYMin *= k;
    o.gravity *= k;
    o.randomSpeed = !fast;
    o.scaleTime = 0.5;
    o.randomFrames = true;
    o.scale = 1;
    o.scaleRandom = 0.25;
    o.damp = 0.98;
    o.blend = "normal";
    if (burst.spin) o.rotation = true;
    else o.rotation = side == 1 ? 180.0 : 0.0;
    return startParticles(parent, std::move(target), std::move(art), o);
}

void particleManager::stopParticles(bool now)
{
    auto list = vParticlesList;
    for (auto& e : list) e->stopParticles(now);
}

void particleManager::dropUnder(const DisplayObject& root)
{
    // Works on a copy, since entries are erased from the list inside the loop.
    auto list = vParticlesList;
    for (auto& e : list) {
        auto parent = e->vParent.lock();
        bool under = false;
        // Starts at the parent itself, so emitters placed directly in root count as under it.
        for (const DisplayObject* p = parent.get(); p && !under; p = p->parent()) under = p == &root;
        if (!under) continue;
        e->removeFromParent();
        e->destroy();
        std::erase(vParticlesList, e);
    }
    if (!vParticlesList.empty()) return;
    vActive = false;
    ++vLoopGeneration;
    vScope.cancel();
    vFPSCoef = 1;
    vRealFPS = vFPS;
}

void particleManager::resume()
{
    // Restarts the clock so that the pause is not measured as one very long frame.
    if (vPause) vTimerDT = nowMs();
    vPause = false;
}

void particleManager::startLoop(const Container& parent)
{
    vActive = true;
    if (auto* st = parent.stage()) vFPS = st->frameRate();
    vTimerDT = nowMs();
    // The registered function owns the guard, so the guard is destroyed when the registration is
    // dropped.
    auto guard = std::make_shared<LoopGuard>(++vLoopGeneration);
    everyStep(vScope, [guard] { particleManager::getInstance().tick(); });
}

void particleManager::tick()
{
    if (vPause) return;
    const int64_t now = nowMs();
    const double dt = double(now - vTimerDT) / 1000.0;
    // Both values are smoothed. At 60 frames a second, a tick of 0.05 s is 3 nominal frames:
    // vFPSCoef goes from 1 to 2, vRealFPS from 60 to 57, and the count factor becomes 0.95.
    vFPSCoef += (dt * vFPS - vFPSCoef) * 0.5;
    if (vFPSCoef > 1e-9) vRealFPS += (vFPS / vFPSCoef - vRealFPS) * 0.1;
    vTimerDT = now;

    auto list = vParticlesList;
    for (auto& e : list) {
        if (e->vActive) {
            e->update(vFPSCoef, double(std::lround(vRealFPS)) / vFPS);
        } else {
            // The parent is read before destroy clears it, and the emitter is removed only if it
            // still sits there.
            if (auto parent = e->vParent.lock())
                if (e->parent() == parent.get()) e->removeFromParent();
            e->destroy();
            std::erase(vParticlesList, e);
        }
    }
    if (vParticlesList.empty()) {
        vActive = false;
        ++vLoopGeneration;
        vScope.cancel();
    }
}

} // namespace vyra::kit
