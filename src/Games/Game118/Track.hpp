#pragma once
/// The race track: a closed path of points read from a track text ("x;y_x;y_..."), smoothed
/// once, centred in the field and measured. The car drives the points in order and goes on
/// from the last to the first.

#include <string_view>
#include <vector>

#include "platform/Geometry.hpp"

namespace vyra::game118 {

class Track {
public:
    explicit Track(std::string_view text);

    const Vec2& getSpot(int index) const { return vPath[size_t(index)]; }
    const Vec2& nextSpot(int index) const { return vPath[size_t(nextSpotId(index))]; }
    int nextSpotId(int index) const { return index + 1 >= int(vPath.size()) ? 0 : index + 1; }
    int size() const { return int(vPath.size()); }

    /// The game's one track.
    static std::string_view gameTrack();
    /// The raw points of a track text, before smoothing.
    static std::vector<Vec2> parse(std::string_view text);
    /// One pass in place: each point becomes (3 previous + itself + 3 next) / 7, the previous
    /// point already smoothed, the next not yet.
    static void smoothPath(std::vector<Vec2>& path);

    std::vector<Vec2> vPath;
    double vLength = 0;
};

} // namespace vyra::game118
