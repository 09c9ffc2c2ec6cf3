#pragma once
/// Shared helpers: the application's one seedable random sequence, shuffling with it, angle
/// helpers, a scale pulse that draws the eye, and fitting a text into its field.
///
/// Every draw by any caller advances the one seed, so a seed set by anyone decides every later
/// draw of everyone. The rest of the application also draws from the platform's random source
/// directly; only these calls go through the seed.

#include <cmath>
#include <memory>
#include <vector>

namespace vyra {
class DisplayObject;
class TextField;
} // namespace vyra

namespace vyra::kit {

class Toolz {
public:
    /// The shared seed; -1 until seeded (the next draw then seeds itself from the platform).
    static double vSeed;
    /// The smallest font size textReduce goes down to.
    static constexpr int kMinTextSize = 4;

    /// The next value of the generator, in [0, 1).
    static double random();
    /// -1 makes the next draw seed itself again from the platform's random source.
    static void setSeed(double seed);
    /// A new list with the elements in random order; the given list is left empty. Draws
    /// exactly one value per element.
    template <class T>
    static std::vector<T> shuffleTab(std::vector<T>& list)
    {
        std::vector<T> out;
        out.reserve(list.size());
        while (!list.empty()) {
            size_t i = size_t(std::floor(double(list.size()) * random()));
            if (i >= list.size()) i = list.size() - 1;
            out.push_back(std::move(list[i]));
            list.erase(list.begin() + std::ptrdiff_t(i));
        }
        return out;
    }
    /// b - a brought into [-180, 180].
    static double diffAngle(double a, double b);
    /// Turns the object 1/divisor of the way towards the target, along the shorter way.
    static void smoothRotation(DisplayObject& object, double target, double divisor = 5);
    /// Three scale pulses to 1.2 and back in 1.2 s, ending at scale 1; restarts a running one.
    static void doBump(const std::shared_ptr<DisplayObject>& object);
    /// Lowers the field's font size one point at a time, moving it 0.5 units down each time,
    /// until its text fits (or the size reaches kMinTextSize).
    static void textReduce(TextField& field);
};

} // namespace vyra::kit
