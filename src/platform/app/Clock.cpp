/*
 * Supplies real time and system-seeded chance, handed out as Clock and RandomSource by the two
 * factories at the end, plus the date arithmetic behind ManualClock's seconds. Elapsed time comes
 * from a steady clock, the date and Unix seconds from the system's.
 */
#include "platform/app/Clock.hpp"

#include <chrono>
#include <ctime>
#include <random>

namespace vyra {

namespace {
/// Days since 1970-01-01 of a civil date (proleptic Gregorian).
int64_t daysFromCivil(int y, int m, int d)
{
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const int64_t yoe = y - era * 400;
    // Years start in March here, so a leap day comes last. 15 June 2025 gives era 5, yoe 25, doy
    // 92 + 14 = 106 and doe 9237, hence day 20254.
    const int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

class SystemClock : public Clock {
public:
    int64_t millis() const override
    {
        using namespace std::chrono;
        // A steady clock does not jump when the system's time is set, so later readings are never
        // smaller.
        return duration_cast<milliseconds>(steady_clock::now() - vStart).count();
    }
    Date today() const override
    {
        std::time_t t = std::time(nullptr);
        std::tm tm{};
        localtime_r(&t, &tm);
        return {tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday};
    }
    int64_t unixSeconds() const override { return static_cast<int64_t>(std::time(nullptr)); }

private:
    std::chrono::steady_clock::time_point vStart = std::chrono::steady_clock::now();
};

class SystemRandom : public RandomSource {
public:
    SystemRandom() : vGen(std::random_device{}()) {}
    double next() override { return std::uniform_real_distribution<double>(0.0, 1.0)(vGen); }

private:
    std::mt19937_64 vGen;
};
} // namespace

int64_t ManualClock::unixSeconds() const
{
    // Noon of the simulated day, plus the simulated time, so a run stays on its date.
    return daysFromCivil(vDate.year, vDate.month, vDate.day) * 86400 + 12 * 3600 + vMs / 1000;
}

std::unique_ptr<Clock> makeSystemClock() { return std::make_unique<SystemClock>(); }
std::unique_ptr<RandomSource> makeSystemRandom() { return std::make_unique<SystemRandom>(); }

} // namespace vyra
