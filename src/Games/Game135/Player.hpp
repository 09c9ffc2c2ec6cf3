#pragma once
/// One side of the gift game: its puppet at its edge and the bubble beside it that shows, for
/// each round, the colour this side must find.

#include <memory>

#include "platform/Geometry.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {
class MyPuppet;
class StateHash;
namespace kit {
class bitmapClip;
}
} // namespace vyra

namespace vyra::game135 {

class Game135;

class Player {
public:
    static constexpr double kPuppetScale = 0.3;
    /// Side 0's puppet and bubble; side 1's are mirrored through the field's centre and turned.
    static constexpr Vec2 kPuppetAt{250, 960};
    static constexpr Vec2 kBubbleAt{300, 930};
    /// Where the colour icon sits in the bubble, and its scale.
    static constexpr Vec2 kIconAt{102, -26};
    static constexpr double kIconScale = 0.6;
    static constexpr double kPopSeconds = 0.3;

    Player(Game135& game, int side);
    ~Player();

    /// The round's colour: the icon shows it and the bubble pops up.
    void setColorWanted(int color);
    /// The bubble shrinks away.
    void closeGift();
    /// Where a scored gift flies: the puppet's feet.
    Vec2 puppetPos() const;

    int vSide;
    /// 0 before the first round: it matches no gift.
    int vColor = 0;
    /// Side 0 scored nothing before the second round's colours came.
    bool vAchieveOk = true;
    std::shared_ptr<MyPuppet> vPuppet;
    std::shared_ptr<Sprite> vBulle;
    std::shared_ptr<kit::bitmapClip> vBulleIcon;

private:
    Game135& vGameRef;
};

} // namespace vyra::game135
