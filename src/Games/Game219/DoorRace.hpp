#pragma once
/// The rules of the door calendar race, apart from its display: each side owns N doors
/// numbered 1 to N; both look for the same number at once, and the first to tap his own door
/// with it takes the number, while the other side's door with that number opens empty.
///
/// Positions are field units as shown (610 x 960, side 0 at the bottom): side 1's doors stand
/// at the layout's points turned about the field's centre. Times are milliseconds played.

#include <array>
#include <cstdint>
#include <optional>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Field.hpp"
#include "platform/Geometry.hpp"

namespace vyra::game219 {

class DoorRace {
public:
    /// A door's box around its point: the frame of the door art, outline included.
    static constexpr double kDoorHalfWidth = 42;
    static constexpr double kDoorHalfHeight = 50;
    /// Milliseconds between two hints of a side at handicap 1 (half that at handicap 2).
    static constexpr int64_t kHintMillis = 2000;

    /// What one tap did.
    struct Tap {
        enum class Kind { None, Wrong, Right };
        Kind kind = Kind::None;
        /// The owner of the door that took the tap.
        int side = -1;
        /// The number of that door.
        int number = 0;
        /// The number taken was the last one.
        bool last = false;
    };

    /// Starts a race over these layout points: door i of each side (number i + 1) stands at
    /// points[i], turned about the centre for side 1. Every door closed, both next numbers 1.
    void reset(std::vector<Vec2> points);

    int doors() const { return int(vPoints.size()); }
    /// The number each side looks for; doors() + 1 once every number is taken.
    int next() const { return vNext; }
    bool finished() const { return vNext > doors(); }
    int total(int side) const { return vTotal[side & 1]; }

    /// The field point of a side's door with that number; none for a number that has no door
    /// (0, or past the last number).
    std::optional<Vec2> doorPoint(int side, int number) const;
    bool isOpened(int side, int number) const;
    /// The door's box contains the field point (edges included).
    bool contains(int side, int number, Vec2 p) const;

    /// A tap at a field point. Side 0's closed doors by number, then side 1's, are tested;
    /// the first whose box holds the point takes it, for its owner. The right number opens
    /// the door and the other side's door of that number, and both sides go on to the next
    /// number; a wrong number changes nothing.
    Tap tap(Vec2 p);

    // Hints: a side with a handicap sees its next door pulse -------------------------------
    /// Both hint clocks take this time (the start, and every success of either side).
    void restartHints(int64_t now);
    /// The side whose next door should pulse now, its clock restarted; -1 for none. Side 0 is
    /// asked first; a side without a handicap, or a race with no number left, is never helped.
    int hintDue(int64_t now, int handicap0, int handicap1);
    int64_t hintClock(int side) const { return vHintClock[side & 1]; }

private:
    std::vector<Vec2> vPoints;
    PerSide<std::vector<bool>> vOpened;
    PerSide<int> vTotal{0, 0};
    PerSide<int64_t> vHintClock{0, 0};
    int vNext = 1;
};

/// The computer's pace: a wait of trunc(T' - T'/6 x level) plus a random part of up to that
/// again, measured from when it began; T' shrinks by 2 % of the base interval T for each unit
/// of the next number.
class DoorPace {
public:
    explicit DoorPace(int baseMillis = 2000) : vBase(baseMillis) {}
    int base() const { return vBase; }
    /// The interval for the next number: T - trunc(next x T x 0.02).
    int interval(int next) const;
    /// Starts a wait of interval `millis` at `now`; r is uniform in [0, 1).
    void reset(int millis, int level, double r, int64_t now);
    bool due(int64_t now) const { return now - vSince >= int64_t(vWait) + vWaitRandom; }
    int wait() const { return vWait; }
    int waitRandom() const { return vWaitRandom; }
    int64_t since() const { return vSince; }

private:
    int vBase;
    int vWait = 0;
    int vWaitRandom = 0;
    int64_t vSince = 0;
};

} // namespace vyra::game219
