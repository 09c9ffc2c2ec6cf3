#pragma once
/// The door layouts of the calendar, read from the art's layout clip (never shown): one frame
/// per tile set, each holding the doors "mcCase1" to "mcCaseN" and the placements of the
/// bottom player's puppet, bubble and chimney.

#include <string>
#include <vector>

#include "Games/Common/ArtLayout.hpp"
#include "platform/Geometry.hpp"

namespace vyra {
class Library;
}

namespace vyra::game219 {

struct DoorLayout {
    /// The door points, in the order of the children's numbers.
    std::vector<Vec2> doors;
    Placement puppet;
    Placement bubble;
    Placement chimney;
    /// Faults of the frame's door names: a door of 1..N that is missing, or a "mcCase" name
    /// that is not one of them.
    std::vector<std::string> strayDoors;
};

inline constexpr const char* kLayoutClip = "G219_Pos";

/// The number of frames (tile sets) of the layout clip; 0 when the art has none.
int layoutFrames(Library& library);
/// The layout of one frame (from 1). N is the number of names "mcCase" + k, k from 1 to the
/// frame's number of children, that the frame holds.
DoorLayout readLayout(Library& library, int frame);

} // namespace vyra::game219
