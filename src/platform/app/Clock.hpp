#pragma once
/// The sources of time and chance. The application reads the millisecond clock, the date and
/// the uniform random source only through these, so a run can be simulated: the driver
/// replaces them with a clock that advances exactly 1000/60 ms a tick and a seeded source.

#include <cmath>
#include <cstdint>
#include <memory>

namespace vyra {

struct Date {
    int year = 2025;
    int month = 6; // 1..12
    int day = 15;  // 1..31
};

class Clock {
public:
    virtual ~Clock() = default;
    /// Milliseconds since the application started.
    virtual int64_t millis() const = 0;
    virtual Date today() const = 0;
    /// Seconds since 1970, for dates stored in the database.
    virtual int64_t unixSeconds() const = 0;
};

/// The uniform random source of the platform, in [0, 1).
class RandomSource {
public:
    virtual ~RandomSource() = default;
    virtual double next() = 0;
};

/// Real time and a generator seeded from the system.
std::unique_ptr<Clock> makeSystemClock();
std::unique_ptr<RandomSource> makeSystemRandom();

/// A clock that moves only when told: used by the driver and the tests.
class ManualClock : public Clock {
public:
    explicit ManualClock(Date d = {}) : vDate(d) {}
    int64_t millis() const override { return vMs; }
    Date today() const override { return vDate; }
    int64_t unixSeconds() const override;
    /// The whole milliseconds follow the exact sum; the sum's rounding error (a thousand ticks
    /// of 1000/60 ms against one advance of the same time) never moves a millisecond.
    void advance(double ms)
    {
        vExact += ms;
        vMs = static_cast<int64_t>(std::floor(vExact + 1e-6));
    }
    void setDate(Date d) { vDate = d; }

private:
    double vExact = 0;
    int64_t vMs = 0;
    Date vDate;
};

/// A seeded generator (64-bit xorshift*), the same sequence on every machine.
class SeededRandom : public RandomSource {
public:
    explicit SeededRandom(uint64_t seed) : vState(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double next() override
    {
        vState ^= vState >> 12;
        vState ^= vState << 25;
        vState ^= vState >> 27;
        uint64_t v = vState * 0x2545F4914F6CDD1Dull;
        return static_cast<double>(v >> 11) * (1.0 / 9007199254740992.0);
    }
    uint64_t state() const { return vState; }

private:
    uint64_t vState;
};

} // namespace vyra
