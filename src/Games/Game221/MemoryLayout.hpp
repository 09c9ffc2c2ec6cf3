#pragma once
/// What the memory game reads from its art without showing it: the picture clip's pictures and
/// fillers, and the layout clip's placements of the two trays, their small pairs and the
/// puppets.

#include <array>
#include <string>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Common/ArtLayout.hpp"

namespace vyra::game221 {

struct MemoryLayout {
    /// Each side's tray.
    PerSide<Placement> decks;
    /// Each side's small pairs, inside its tray: "mcCard1" to "mcCard5".
    PerSide<std::array<Placement, 5>> pairs;
    PerSide<Placement> puppets;
};

/// The picture clip's count: frames before "neutral" are pictures, the rest fillers.
struct PictureSet {
    int neutralFrame = 0;
    int pictures = 0;
    int fillers = 0;
};

inline constexpr const char* kLayoutClip = "G221_Pos";

/// The picture clip of the period: the Halloween set in its period, else the plain one.
std::string picturesClip(bool halloween);
PictureSet readPictures(Library& library, const std::string& clip);
MemoryLayout readLayout(Library& library);

} // namespace vyra::game221
