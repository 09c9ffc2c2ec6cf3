/*
 * Drives one angler as a small state machine: the caller passes a phase, update moves the rod or
 * the cast by one frame and returns the phase to use next. The hook is a clip inside the rod clip,
 * so the rod carries it along, and the position queries give its place in the parent's
 * coordinates. takeFish ends a cast: it brings the line back, then scores and destroys the fish
 * collected through addFish.
 */
#include "Games/Game213/fisherPuppet.hpp"

#include <cmath>

#include "Games/Game213/fish.hpp"
#include "bitmapkit/bitmapClip.hpp"

namespace vyra::game213 {

std::shared_ptr<fisherPuppet> fisherPuppet::create(double x, double y, double rotation,
                                                   std::shared_ptr<kit::bitmapClip> fisher, int handicap)
{
    auto a = std::make_shared<fisherPuppet>();
    a->setPosition(x, y);
    a->setRotation(rotation);
    a->vBCFisher = std::move(fisher);
    a->vHandicap = handicap;
    if (a->vBCFisher) a->addChild(a->vBCFisher);
    if (auto r = a->rod()) r->gotoAndStop(int(kFrameStart));
    if (auto h = a->hookClip()) h->gotoAndStop(std::string("wait"));
    a->uprightHook();
    return a;
}

std::shared_ptr<kit::bitmapClip> fisherPuppet::rod() const
{
    return vBCFisher ? vBCFisher->part("mcCanne") : nullptr;
}

std::shared_ptr<kit::bitmapClip> fisherPuppet::hookClip() const
{
    auto r = rod();
    return r ? r->part("mcHook") : nullptr;
}

std::shared_ptr<kit::bitmapClip> fisherPuppet::hookTip() const
{
    auto h = hookClip();
    return h ? h->part("mcHook") : nullptr;
}

Vec2 fisherPuppet::toField(const DisplayObject& clip, Vec2 p) const
{
    const Vec2 g = clip.localToGlobal(p);
    return parent() ? parent()->globalToLocal(g) : g;
}

Vec2 fisherPuppet::pivot() const
{
    auto r = rod();
    return r ? toField(*r) : Vec2{x(), y()};
}

Vec2 fisherPuppet::hookPos() const
{
    auto h = hookClip();
    return h ? toField(*h) : pivot();
}

Vec2 fisherPuppet::hookTipPos() const
{
    auto t = hookTip();
    // Each missing clip falls back to the next one out: hook tip, hook, rod, then the angler's own
    // position, so callers get a point even without art.
    return t ? toField(*t) : hookPos();
}

Vec2 fisherPuppet::reachPoint() const
{
    auto r = rod();
    if (!r) return pivot();
    auto c = r->part("mcCanne3");
    const double cx = c ? c->x() : 0;
    return toField(*r, {cx + kReach, 0});
}

void fisherPuppet::uprightHook()
{
    if (auto r = rod()) r->setRotation(vAngle);
    if (auto h = hookClip()) h->setRotation(-vAngle);
}

std::string fisherPuppet::update(const std::string& phase)
{
    vPhase = phase;
    if (phase == "rotate") {
        vAngle += vSpeed;
        if (vSpeed > 0 && vAngle >= kAngleEnd) {
            vAngle = kAngleEnd;
            vSpeed = -vSpeed;
        } else if (vSpeed < 0 && vAngle <= kAngleStart) {
            vAngle = kAngleStart;
            vSpeed = -vSpeed;
        }
        uprightHook();
        return "rotate";
    }
    if (phase == "launch") {
        vFrame += vFrameSpeed;
        if (vFrameSpeed > 0 && vFrame >= kFrameEnd) {
            vFrame = kFrameEnd;
            vFrameSpeed = -vFrameSpeed;
        } else if (vFrameSpeed < 0 && vFrame <= kFrameStart) {
            vFrame = kFrameStart;
            vFrameSpeed = -vFrameSpeed;
        }
        if (auto r = rod()) r->gotoAndStop(int(vFrame));
        uprightHook();
        const Vec2 reach = reachPoint();
        // Tested after the rod has gone to its new frame, since the place of mcCanne3 is read from
        // the art. Only an outward cast is turned back; without the check on the sign, a line
        // outside 0 to 610 would flip direction on each frame.
        if (vFrameSpeed > 0 && (reach.x < 0 || reach.x > 610)) vFrameSpeed = -vFrameSpeed;
        return "launch";
    }
    if (phase == "stop") return "stop";
    if (phase == "take") {
        vFrameWait += 1;
        if (vFrameWait >= kTakeWait) {
            vFrameWait = 0;
            return "rotate";
        }
        return "take";
    }
    return phase;
}

void fisherPuppet::toRest()
{
    vFrame = kFrameStart;
    // The sign is dropped so that the next cast starts outwards even if this one was stopped on
    // its way in.
    vFrameSpeed = std::abs(vFrameSpeed);
    if (auto r = rod()) r->gotoAndStop(int(kFrameStart));
    if (auto h = hookClip()) h->gotoAndStop(std::string("wait"));
    uprightHook();
}

std::string fisherPuppet::takeFish()
{
    toRest();
    if (vFishList.empty()) return "rotate";
    vScore = 0;
    for (const auto& f : vFishList) {
        // A half-size fish gives 1 / 0.5 = 2 points, a full-size one 1. The list stays filled
        // until reset() empties it, so a second take before that would score the same fish again.
        vScore += int(std::lround(1 / f->vScale));
        f->destroy();
    }
    return "take";
}

} // namespace vyra::game213
