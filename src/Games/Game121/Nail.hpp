#pragma once
/// One double-headed nail through the sliding plank: how far it is driven, from -2 (all the
/// way toward side 1) to 2 (all the way toward side 0), and the squash of the head struck.

#include <memory>

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game121 {

class Game121;

class Nail {
public:
    /// Units the nail moves on the plank per step of `vDir`.
    static constexpr double kStep = 25;
    static constexpr int kMaxDir = 2;
    /// Milliseconds of play during which a perfect hit locks the nail against both sides.
    static constexpr int kLockMs = 500;

    /// A nail `pos` units from the plank's left end, its picture laid under the plank's wood.
    Nail(Game121& game, int pos);

    /// A strike by `side`: squashes that side's head, then drives the nail one step toward the
    /// other side, or all the way when perfect. False, and nothing moved, within the lock of
    /// the nail's last perfect hit.
    bool isHit(int side, bool perfect = true);
    /// Squashes the head that `side` strikes (mcHead0 for side 0, mcHead1 for side 1).
    void doBump(int side);

    int vPos = 0;
    int vDir = 0;
    /// Milliseconds played at the last perfect hit.
    int vLastPerfect = -1000;
    std::shared_ptr<kit::bitmapClip> vGraf;

private:
    Game121& vGameRef;
};

} // namespace vyra::game121
