#pragma once
/// Layouts read from art: a clip of the game's art that is never shown, only read for where its
/// children stand (the door calendar's doors, puppet and bubble; the memory game's trays, their
/// small pairs and the puppets) or for its frames. `layoutClip` makes such a clip, `placementOf` reads where one
/// child stands and `placeAs` puts a piece of the field there. The game keeps its own rules of
/// what a layout must hold, and its test checks them against the real art.

#include <memory>
#include <string>

namespace vyra {

class DisplayObject;
class Library;
class MovieClip;

/// Where a piece stands, as a layout clip places it; `found` is false where the clip has no
/// such child (the rest then holds the defaults: at the origin, unscaled, unturned).
struct Placement {
    double x = 0;
    double y = 0;
    double scaleX = 1;
    double scaleY = 1;
    double rotation = 0;
    bool found = false;
};

/// A new instance of the layout clip `name`, or null when the art has no such class: a game
/// whose art lacks its layout reads an empty one.
std::shared_ptr<MovieClip> layoutClip(Library& library, const std::string& name);
/// Where `child` stands in its parent; a missing child (null) is not found.
Placement placementOf(const DisplayObject* child);
/// Puts `piece` where `p` places it: its position and turn, and its scale unless `withScale`
/// is false (a piece whose own size is the game's).
void placeAs(DisplayObject& piece, const Placement& p, bool withScale = true);

} // namespace vyra
