#pragma once
/// One side of the rock-paper-scissors table: its three items lined up along its own edge, its
/// choice in the current round and its touch strip. Side 1 sits at the top edge and sees the
/// field turned: every touch it gets is mirrored through the centre first, so that from each
/// seat item 0 lies on the player's left.

#include <array>
#include <memory>

#include "Tools/MyTouch.hpp"
#include "platform/Geometry.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game103 {

class Game103;

/// A choice: an item 0 to 2, kNoItem when the bar ran out first, kNone before any choice.
inline constexpr int kNone = -1;
inline constexpr int kNoItem = 4;
inline constexpr int kItemCount = 3;

class Player : public Sprite {
public:
    Player(Game103& game, int side);

    /// The side's touch rule: the strip along its own edge, the item under the finger.
    void onTapDown(const MyTouch& touch);
    /// A new round: no choice yet.
    void startCountDown() { vChoice = kNone; }
    /// The bar ran out: a side without a choice has no item.
    void forceChoice();
    /// Registers the choice at once and shows it: the item to the side's spot in front of
    /// the centre, the others dimmed; the game checks the choices 0.3 s later.
    void doChoice(int choice);
    /// The chosen item to the centre at that scale, after 0.5 s; nothing without an item.
    void goCenter(double scale);
    /// Every item back home, opaque and at full size.
    void resetItems();

    /// The item a touch of this side's strip picks (in the side's own view), -1 outside it.
    static int itemAt(double x, double y);

    int vSide;
    std::array<Vec2, kItemCount> vPos;
    Vec2 vDest;
    std::array<std::shared_ptr<kit::bitmapClip>, kItemCount> vItems;
    int vChoice = kNone;

private:
    Game103& vGameRef;
};

} // namespace vyra::game103
