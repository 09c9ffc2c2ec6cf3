/*
 * Fills a layer with flakes once and then moves them in place at each fixed step. The create
 * method draws sizes, places and speeds, and step adds movement scaled by time and carries strays
 * round to the far edge. Both work on the same flake list, sway table and grown rectangle. A
 * destroyed flag, checked at the top of step and destroy, makes the end of a layer final.
 */
#include "bitmapkit/Snow.hpp"

#include <algorithm>
#include <cmath>

#include "bitmapkit/Ticks.hpp"

namespace vyra::kit {

std::shared_ptr<snow> snow::create(mcToBitmapAS3Ptr flake, Rect rect, SnowOptions o)
{
    auto layer = std::make_shared<snow>();
    snow& s = *layer;
    s.mouseEnabled = false;
    s.mouseChildren = false;
    s.touchThrough = true;
    s.setPosition(rect.x, rect.y);
    const double w = rect.w, h = rect.h, m = s.vMargin;
    s.vScreenRectMargin = {-m, -m, w + 2 * m, h + 2 * m};
    s.vSway = o.sway;
    s.vGravityPoint = o.gravityPoint;
    if (o.sway > 0) {
        // One full cosine turn, read one entry per step: a sway of 2 gives 60 entries, so a swing
        // takes 60 steps. Below 1/30 the table stays empty and nothing sways.
        const int n = int(std::floor(o.sway * 30));
        for (int i = 0; i < n; ++i) s.vMoveTab.push_back(std::cos(2 * kPi * i / n));
    }

    auto& rnd = Runtime::get().random();
    const int count = std::max(0, o.count);
    for (int i = 0; i < count; ++i) {
        auto p = std::make_shared<snow_particle>();
        p->mouseEnabled = false;
        p->mouseChildren = false;
        p->vBitmapClip = bitmapClip::create(flake);
        p->addChild(p->vBitmapClip);
        double x = -m + rnd.next() * (w + 2 * m);
        double y = -m + rnd.next() * (h + 2 * m);
        // Exponential ease-in over the index: most flakes are small, a few come near the maximum.
        const double size = (o.maxSize - o.minSize) * std::pow(2.0, 10 * (double(i) / count - 1)) + o.minSize;
        // With the default options flake 0 gets about 0.501, flake 50 gets 0.531 and flake 99 gets
        // 1.433.
        p->setScale(size);
        p->vSpeedX = (rnd.next() * 2 * o.lateralSpeed - o.lateralSpeed) * size;
        p->vSpeedY = 0;
        p->vGravity = o.gravity * size;
        if (!s.vMoveTab.empty()) {
            // A random start entry keeps the flakes from swaying in unison.
            p->vMoveIndex = std::min(int(std::floor(rnd.next() * s.vMoveTab.size())), int(s.vMoveTab.size()) - 1);
            x += s.vMoveTab[size_t(p->vMoveIndex)] * size * 5 / o.sway;
        }
        p->setPosition(x, y);
        s.addChild(p);
        s.vParticlesTab.push_back(p);
    }
    s.vNBParticles = count;
    s.vGravity = 1;
    s.vDT = 1;
    s.vTimer = nowMs();
    // Held weakly, so the registered step does not keep the layer alive.
    std::weak_ptr<snow> wk = layer;
    everyStep(s.vScope, [wk] {
        if (auto l = wk.lock()) l->step();
    });
    return layer;
}

void snow::step()
{
    if (vDestroyed) return;
    const int64_t now = nowMs();
    // A value of 1 is a sixtieth of a second. A gap of 100 ms would be worth 6 and is cut to 2, so
    // flakes do not leap after a stall.
    vDT = std::clamp(double(now - vTimer) / 1000.0 / (1.0 / vFPS), 0.25, 2.0);
    vTimer = now;
    const Rect& r = vScreenRectMargin;
    const double spanX = r.w, spanY = r.h;
    for (auto& p : vParticlesTab) {
        double swaySpeed = 0;
        const double size = p->scaleX();
        if (!vMoveTab.empty()) {
            swaySpeed = vMoveTab[size_t(p->vMoveIndex)] * size * 5 / vSway;
            p->vMoveIndex = (p->vMoveIndex + 1) % int(vMoveTab.size());
        }
        double x = p->x() + (p->vSpeedX + swaySpeed) * vDT;
        double y = p->y() + (p->vSpeedY + p->vGravity * vGravity) * vDT;
        // Shifting by the whole span keeps the overshoot: for a width of 100 the edges are -30 and
        // 130, and x = 133 becomes -27.
        if (x > r.right()) x -= spanX;
        else if (x < r.left()) x += spanX;
        if (y > r.bottom()) y -= spanY;
        else if (y < r.top()) y += spanY;
        p->setPosition(x, y);
    }
}

void snow::rotateParticles(double degrees)
{
    if (!vGravityPoint) return;
    const double a = degToRad(degrees), c = std::cos(a), s = std::sin(a);
    const Point g = *vGravityPoint;
    for (auto& p : vParticlesTab) {
        const double dx = p->x() - g.x, dy = p->y() - g.y;
        p->setPosition(g.x + dx * c - dy * s, g.y + dx * s + dy * c);
    }
}

void snow::onStageChanged(bool added)
{
    Sprite::onStageChanged(added);
    if (!added) destroy();
}

void snow::destroy()
{
    if (vDestroyed) return;
    vDestroyed = true;
    vScope.cancel();
    // The local list keeps each flake alive until removeChild is done with it.
    auto flakes = std::move(vParticlesTab);
    vParticlesTab.clear();
    for (auto& p : flakes) {
        if (p->vBitmapClip) p->vBitmapClip->destroy();
        p->vBitmapClip.reset();
        removeChild(p.get());
    }
}

} // namespace vyra::kit
