/*
 * Holds a race as bare numbers, with nothing drawn and no clock of its own: times and random draws
 * come in as arguments. reset() sizes the lists and must come first; from then on tap() moves
 * vNext forward, and finished() and hintDue() follow from that one shared counter. A separate wait
 * timer sets how soon the computer taps.
 */
#include "Games/Game219/DoorRace.hpp"

#include <cmath>

namespace vyra::game219 {

void DoorRace::reset(std::vector<Vec2> points)
{
    vPoints = std::move(points);
    for (auto& opened : vOpened) opened.assign(vPoints.size(), false);
    vTotal = {0, 0};
    vHintClock = {0, 0};
    vNext = 1;
}

std::optional<Vec2> DoorRace::doorPoint(int side, int number) const
{
    if (number < 1 || number > doors()) return std::nullopt;
    const Vec2 p = vPoints[size_t(number - 1)];
    if (side == 1) return Vec2{field::kWidth - p.x, field::kHeight - p.y};
    return p;
}

bool DoorRace::isOpened(int side, int number) const
{
    // A number without a door counts as opened, so that it reads as nothing left to tap.
    if (number < 1 || number > doors()) return true;
    return vOpened[side & 1][size_t(number - 1)];
}

bool DoorRace::contains(int side, int number, Vec2 p) const
{
    const auto at = doorPoint(side, number);
    return at && std::abs(p.x - at->x) <= kDoorHalfWidth && std::abs(p.y - at->y) <= kDoorHalfHeight;
}

DoorRace::Tap DoorRace::tap(Vec2 p)
{
    Tap tap;
    for (int side = 0; side < 2 && tap.kind == Tap::Kind::None; ++side)
        for (int number = 1; number <= doors(); ++number) {
            if (isOpened(side, number) || !contains(side, number, p)) continue;
            tap.side = side;
            tap.number = number;
            tap.kind = number == vNext ? Tap::Kind::Right : Tap::Kind::Wrong;
            break;
        }
    if (tap.kind != Tap::Kind::Right) return tap;

    vOpened[0][size_t(tap.number - 1)] = true;
    vOpened[1][size_t(tap.number - 1)] = true;
    ++vTotal[tap.side];
    ++vNext;
    tap.last = finished();
    return tap;
}

void DoorRace::restartHints(int64_t now) { vHintClock = {now, now}; }

int DoorRace::hintDue(int64_t now, int handicap0, int handicap1)
{
    // Once every number is taken there is no door left to point at.
    if (finished()) return -1;
    const int handicap[2] = {handicap0, handicap1};
    for (int side = 0; side < 2; ++side) {
        const int h = handicap[side];
        // The wait must be exceeded: at handicap 2 the limit is 1000 ms, so a pulse comes from
        // 1001 ms on.
        if (h <= 0 || now - vHintClock[side] <= kHintMillis / h) continue;
        vHintClock[side] = now;
        return side;
    }
    return -1;
}

int DoorPace::interval(int next) const { return vBase - int(std::trunc(next * vBase * 0.02)); }

void DoorPace::reset(int millis, int level, double r, int64_t now)
{
    // With 1250 ms, level 2 and r = 0.5 the span is 833.3, giving a fixed 833 ms and a random 416
    // ms, due 1249 ms after `now`.
    const double span = millis - millis / 6.0 * level;
    vWait = int(std::trunc(span));
    vWaitRandom = int(std::trunc(r * span));
    vSince = now;
}

} // namespace vyra::game219
