#pragma once
/// One cup of the shell game: its slot on its owner's half of the tray, its picture, and
/// whether it hides the puppet this round.

#include <memory>

#include "platform/Geometry.hpp"

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game130 {

class Game130;

class Spot {
public:
    /// The picture's frames.
    static constexpr int kIdle = 1;
    static constexpr int kSelectable = 2;
    static constexpr int kWrong = 3;

    /// Made on `slot` of `side`'s half, its picture added to the game's tray.
    Spot(Game130& game, int side, int slot);

    /// The position of the cup's present slot, in the tray's axes.
    Vec2 slotPos() const;
    void showFrame(int frame);

    Game130& vMain;
    const int vSide;
    /// The slot (-1, 0 or 1) the cup stands on now; swaps change it.
    int vNum;
    std::shared_ptr<kit::bitmapClip> vGraf;
    bool isGood = false;
};

} // namespace vyra::game130
