/*
 * Carries one spawn through a chain of tweens: create() sets it beside its window and starts the
 * slide in, and the end of each stage starts the next, from waiting or flying to hiding to
 * deleteGhost(), which reports to the end callback and tears the spawn down. The stages share one
 * scope, so cancelling it breaks the chain wherever it stands. Their callbacks hold a bare this,
 * so the scope has to be cancelled before the object goes, and vKilled turns away late calls.
 */
#include "Games/Game217/ghost.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/Angles.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game217 {

namespace {
Tweens& tweens() { return Runtime::get().tweens(); }

/// Catmull-Rom through p1 and p2 with the neighbours p0 and p3, at t in [0, 1].
Vec2 catmull(Vec2 p0, Vec2 p1, Vec2 p2, Vec2 p3, double t, Vec2* dir)
{
    // The weights give p1 at t = 0 and p2 at t = 1, so neighbouring segments meet without a jump.
    const double t2 = t * t;
    const double t3 = t2 * t;
    auto axis = [&](double a, double b, double c, double d) {
        return 0.5 * (2 * b + (-a + c) * t + (2 * a - 5 * b + 4 * c - d) * t2 + (-a + 3 * b - 3 * c + d) * t3);
    };
    // The derivative of axis by t. Its length varies with the spacing of the points; waitGhost()
    // uses just its angle.
    auto slope = [&](double a, double b, double c, double d) {
        return 0.5 * ((-a + c) + 2 * (2 * a - 5 * b + 4 * c - d) * t + 3 * (-a + 3 * b - 3 * c + d) * t2);
    };
    if (dir) *dir = {slope(p0.x, p1.x, p2.x, p3.x), slope(p0.y, p1.y, p2.y, p3.y)};
    return {axis(p0.x, p1.x, p2.x, p3.x), axis(p0.y, p1.y, p2.y, p3.y)};
}
} // namespace

Vec2 flightPoint(const std::vector<Vec2>& points, double u, Vec2* dir)
{
    if (points.empty()) return {};
    if (points.size() == 1) {
        if (dir) *dir = {};
        return points.front();
    }
    // Each segment gets an equal share of u, however long it is. Four points make 3 segments: u =
    // 0.5 gives s = 1.5, so segment 1 at t = 0.5. At u = 1, s is 3 and the min keeps segment 2 at
    // t = 1, which is the last point.
    const int segments = int(points.size()) - 1;
    const double s = std::clamp(u, 0.0, 1.0) * segments;
    const int i = std::min(segments - 1, int(std::floor(s)));
    auto at = [&](int k) { return points[size_t(std::clamp(k, 0, segments))]; };
    // The ends are doubled, so the curve leaves the first point toward the second.
    return catmull(at(i - 1), at(i), at(i + 1), at(i + 2), s - i, dir);
}

Vec2 ghost::typeOffset(int type)
{
    switch (type) {
    case 0: return {-kOffset, 0};
    case 1: return {kOffset, 0};
    case 2: return {0, -kOffset};
    case 3: return {0, kOffset};
    default: return {};
    }
}

std::shared_ptr<ghost> ghost::create(std::shared_ptr<DisplayObject> picture, int type, Vec2 window, int windowNum,
                                     EndCallback onEnd, bool isGhost, Points flight,
                                     const std::shared_ptr<Container>& layer, const std::shared_ptr<Container>& house,
                                     const std::function<double()>& random)
{
    // A shared_ptr must own the object before launchGhost() runs, because selfGhost() relies on
    // shared_from_this().
    auto g = std::make_shared<ghost>();
    g->vCharacter = std::move(picture);
    g->vType = type;
    g->vWindowNum = windowNum;
    g->vOnEnd = std::move(onEnd);
    g->vGhost = isGhost;
    g->vPoints = std::move(flight);
    g->vHouse = house;

    if (g->vCharacter) {
        g->addChild(g->vCharacter);
        if (auto clip = std::dynamic_pointer_cast<kit::bitmapClip>(g->vCharacter); clip && isGhost) {
            if (type < kFlyingType) {
                // A random look and one of the two idle loops.
                if (auto look = clip->part("mcGhost")) {
                    // Frames count from 1: with 5 looks a draw of 0.99 gives int(4.95) = 4 and so
                    // frame 5.
                    const int looks = std::max(1, look->frameCount());
                    look->gotoAndStop(1 + std::min(looks - 1, int(random() * looks)));
                }
                clip->gotoAndPlay(std::string(random() < 0.5 ? "anim,anim_end,loop" : "anim2,anim2_end,loop"));
            } else {
                clip->gotoAndStop(1);
                if (auto look = clip->part("mcGhost")) look->gotoAndStop(1);
            }
        }
        if (!isGhost) {
            // A face never flies; it stands lowered into its window.
            if (g->vType >= kFlyingType) g->vType = std::min(kFlyingType - 1, int(random() * kFlyingType));
            g->vCharacter->setScale(kPuppetScale);
            g->vCharacter->setY(kPuppetDrop * g->vCharacter->height());
        }
    }

    g->vX = window.x;
    g->vY = window.y;
    // Read from vType, not type, since a face may just have been given another side. Type 0 at
    // window x 200 starts at x 150 and slides right.
    const Vec2 start = window + typeOffset(g->vType);
    g->setPosition(start.x, start.y);
    g->setAlpha(0);
    g->vDuration = kStaySeconds;
    if (layer) layer->addChild(g);
    g->launchGhost();
    return g;
}

ghost::~ghost() { vScope.cancel(); }

void ghost::launchGhost()
{
    auto self = selfGhost();
    tweens().to(vScope, self, kFadeSeconds, {{Prop::X, vX}, {Prop::Y, vY}, {Prop::Alpha, 1}},
                {.ease = Ease::SineInOut, .onComplete = [this] { waitGhost(); }});
}

void ghost::waitGhost()
{
    if (vKilled) return;
    if (!flies() || !vPoints) {
        tweens().delayedCall(vScope, vDuration, [this] { hideGhost(); }, this);
        return;
    }
    // Off the ghost layer onto the top of the house copy, the picture turned so that its top
    // leads, then along the curve from here through the flight's points.
    auto self = selfGhost();
    if (auto house = vHouse.lock()) {
        removeFromParent();
        house->addChild(self);
    }
    vFlying = true;
    if (vCharacter) vCharacter->setRotation(90);
    auto path = std::make_shared<std::vector<Vec2>>();
    path->push_back({x(), y()});
    path->insert(path->end(), vPoints->begin(), vPoints->end());
    tweens().value(
        vScope, this, vDuration, 0, 1,
        [this, path](double u) {
            Vec2 dir;
            const Vec2 p = flightPoint(*path, u, &dir);
            setPosition(p.x, p.y);
            // Where the curve has no direction, the last rotation stays.
            if (dir.length() > 1e-9) setRotation(std::atan2(dir.y, dir.x) * kDegrees);
        },
        {.ease = Ease::Linear, .onComplete = [this] { hideGhost(); }});
}

void ghost::hideGhost()
{
    if (vKilled) return;
    // A flyer fades where its path ended: that point becomes its home, and its type's offset is
    // zero.
    if (flies()) {
        vX = x();
        vY = y();
    }
    const Vec2 to = Vec2{vX, vY} + typeOffset(vType);
    auto self = selfGhost();
    tweens().to(vScope, self, kFadeSeconds, {{Prop::X, to.x}, {Prop::Y, to.y}, {Prop::Alpha, 0}},
                {.ease = Ease::SineInOut, .onComplete = [this] { deleteGhost(); }});
}

void ghost::deleteGhost()
{
    if (vKilled) return;
    // The callback may drop the last outside reference, so this one keeps the object alive until
    // destroy() is done. vOnEnd is emptied before the call, so a deleteGhost() from inside the
    // callback can't report twice.
    auto keep = selfGhost();
    freeze();
    if (auto fn = std::move(vOnEnd)) {
        vOnEnd = nullptr;
        fn(*this);
    }
    destroy();
}

void ghost::freeze()
{
    // vKilled stays false here, so a frozen spawn can still be destroyed later.
    vScope.cancel();
    tweens().killTweensOf(this);
    if (auto clip = std::dynamic_pointer_cast<kit::bitmapClip>(vCharacter)) clip->stopChildren();
}

void ghost::destroy()
{
    if (vKilled) return;
    vScope.cancel();
    tweens().killTweensOf(this);
    vKilled = true;
    if (auto clip = std::dynamic_pointer_cast<kit::bitmapClip>(vCharacter)) {
        clip->stop();
        clip->destroy();
    }
    removeChildren();
    vCharacter.reset();
    vOnEnd = nullptr;
}

} // namespace vyra::game217
