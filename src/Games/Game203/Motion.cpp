/*
 * Moves both runners through one time step and reports what happened to them. The phases run in a
 * fixed order, each working on what the one before left in vRunners: jumps, sideways motion with
 * half the gravity, the bump, platform landings, the vertical move with the other half, then the
 * floor line and the blocks. Blocks come last, so they have the final word on position and speed.
 */
#include "Games/Common/PerSide.hpp"
#include "Games/Game203/Motion.hpp"

#include <cmath>

#include "Games/Common/Vectors.hpp"

namespace vyra::game203 {

void Motion::place(int side, Vec2 start)
{
    Runner& r = vRunners[side];
    r.x = start.x;
    r.y = start.y;
    r.speed = {side == 0 ? -kSpeed : kSpeed, 0};
    r.laid = true;
    r.active = true;
}

// Landing while already standing reports nothing, which matters because step() lands a runner
// standing on a platform anew each time.
void Motion::land(int side, StepEvents& events)
{
    Runner& r = vRunners[side];
    r.speed.y = 0;
    if (!r.laid) events.landed[side] = true;
    r.laid = true;
}

void Motion::jump(int side, StepEvents& events)
{
    Runner& r = vRunners[side];
    r.speed.y = -kJump;
    r.press = false;
    r.laid = false;
    events.jumped[side] = true;
}

StepEvents Motion::step(double dt)
{
    StepEvents events;
    if (vSFXWait > 0) --vSFXWait;

    // A press made in the air stays set and fires in the first step that begins with the runner
    // standing; jump() clears it, so one press gives one jump.
    for (int s = 0; s < 2; ++s) {
        const Runner& r = vRunners[s];
        if (r.press && r.active && r.laid) jump(s, events);
    }
    for (Runner& r : vRunners) {
        if (!r.active) continue;
        r.x += r.speed.x * dt;
        if (r.x + kRadius > kWidth) {
            r.x = kWidth - kRadius;
            if (r.speed.x > 0) r.speed.x = -r.speed.x;
        } else if (r.x - kRadius < 0) {
            r.x = kRadius;
            if (r.speed.x < 0) r.speed.x = -r.speed.x;
        }
        // Half of gravity goes in before the vertical move and half after, which is exact for
        // constant gravity: from rest with dt 1/60 the speed goes 0, 25, 50 and the fall is 25/60,
        // about 0.42.
        r.speed.y += kGravity * dt / 2;
    }
    if (vRunners[0].active && vRunners[1].active) ballCollision(events);

    // One-way platforms: a runner that is not rising and whose bottom reaches a top within its
    // span lands. A standing runner that a bump left without a downward speed is still held by
    // what it stands on: on the floor, side 1 would otherwise bounce at no height for good.
    std::array<double, 2> before{}, after{};
    PerSide<bool> landed{};
    for (size_t s = 0; s < 2; ++s) {
        // The one unit less lets a standing runner land again: its bottom is exactly on the top,
        // so before is top - 1 and passes the strict test.
        before[s] = vRunners[s].y + kRadius - 1;
        after[s] = vRunners[s].y + kRadius + vRunners[s].speed.y * dt;
    }
    for (const Platform& p : vWallList) {
        for (size_t s = 0; s < 2; ++s) {
            Runner& r = vRunners[s];
            if (!r.active || landed[s] || r.speed.y < 0) continue;
            if (!(before[s] < p.top && after[s] >= p.top)) continue;
            if (!(r.x > p.left && r.x < p.left + p.width)) continue;
            r.y = p.top - kRadius;
            land(int(s), events);
            landed[s] = true;
        }
        if (landed[0] && landed[1]) break;
    }
    for (size_t s = 0; s < 2; ++s) {
        Runner& r = vRunners[s];
        if (!r.active) continue;
        if (!landed[s] && r.laid) {
            events.lifted[s] = true;
            r.laid = false;
        }
        r.y += r.speed.y * dt;
        r.speed.y += kGravity * dt / 2;
    }

    // The floor line: side 0 lands on it, side 1 bounces.
    for (size_t s = 0; s < 2; ++s) {
        Runner& r = vRunners[s];
        if (!r.active || landed[s] || r.speed.y <= 0 || r.y + kRadius < vGroundY) continue;
        r.y = vGroundY - kRadius;
        if (s == 0) {
            land(0, events);
        } else {
            r.speed.y = -r.speed.y;
            r.laid = false;
        }
    }

    for (const Block& b : vWallList2) {
        const bool touched0 = vRunners[0].active && wallCollision(0, b, events);
        const bool touched1 = vRunners[1].active && wallCollision(1, b, events);
        if (touched0 && touched1) break;
    }
    // A landing and a lift in one step (a block's top after a platform's end) is a landing.
    for (size_t s = 0; s < 2; ++s)
        if (events.landed[s] && events.lifted[s]) events.lifted[s] = events.landed[s] = false;
    return events;
}

// The block is grown by the radius and the runner tested as a point; the smaller overlap decides
// the face. A 100 by 32 block at (300, -500) gives hw 82 and hh 48, so a runner at (300, -545)
// overlaps by 82 and 3 and is put on top at y -548.
bool Motion::wallCollision(int side, const Block& b, StepEvents& events)
{
    Runner& r = vRunners[side];
    const double hw = b.width / 2 + kRadius;
    const double hh = b.height / 2 + kRadius;
    const double dx = r.x - b.x;
    const double dy = r.y - b.y;
    if (!(std::abs(dx) < hw && std::abs(dy) < hh)) return false;
    if (hw - std::abs(dx) < hh - std::abs(dy)) {
        r.x = dx < 0 ? b.x - hw : b.x + hw;
        if ((dx < 0 && r.speed.x > 0) || (dx >= 0 && r.speed.x < 0)) r.speed.x = -r.speed.x;
    } else if (dy < 0) {
        r.y = b.y - hh;
        if (r.speed.y > 0) {
            if (side == 0)
                land(side, events);
            else
                r.speed.y = -r.speed.y;
        }
    } else {
        r.y = b.y + hh;
        if (r.speed.y < 0) {
            if (side == 1)
                land(side, events);
            else
                r.speed.y = -r.speed.y;
        }
    }
    return true;
}

void Motion::ballCollision(StepEvents& events)
{
    Runner& a = vRunners[0];
    Runner& b = vRunners[1];
    const Vec2 delta{a.x - b.x, a.y - b.y};
    if (!(std::hypot(delta.x, delta.y) < 2 * kRadius)) return;
    // From runner 1 towards runner 0; none when the centres coincide.
    const Vec2 n = scaledTo(delta, 1);
    const double x0 = a.x, x1 = b.x;
    a.x = x1 + 2 * kRadius * n.x;
    b.x = x0 - 2 * kRadius * n.x;
    const double speed0 = std::hypot(a.speed.x, a.speed.y);
    const double speed1 = std::hypot(b.speed.x, b.speed.y);
    a.speed.y = n.y * speed0;
    b.speed.y = -n.y * speed1;
    // A standing runner cannot be driven down into what it stands on, so only an upward bounce is
    // kept.
    if (a.laid && a.speed.y > 0) a.speed.y = 0;
    if (b.laid && b.speed.y > 0) b.speed.y = 0;
    // Only a contact mostly from the side turns them; a runner coming down on the other's top
    // keeps its direction.
    if (std::abs(delta.y) < kRadius) {
        a.speed.x = -a.speed.x;
        b.speed.x = -b.speed.x;
    }
    if (vSFXWait <= 0) {
        vSFXWait = kSFXFrames;
        events.bumped = true;
    }
}

} // namespace vyra::game203
