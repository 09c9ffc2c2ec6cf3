#pragma once
/// One side: its four items along its edge and its puppet just beyond that edge.

#include <array>
#include <memory>

#include "platform/Geometry.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {
class MyPuppet;
}

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game111 {

class Game111;

class Player {
public:
    static constexpr double kPuppetScale = 0.65;
    static constexpr double kLaunchTime = 0.2;

    Player(Game111& game, int side);

    /// The place of item i for side 0 (side 1's are mirrored through the field's centre).
    static Vec2 itemPlace(int side, int item);

    void onItemChoice(int item);
    void waitForAction() { vWaitAction = true; }
    void noMoreAction();
    void repulseCurItem();
    void resetCurItem();
    void onItemSucces();
    void resetItems();

    Game111& vGameRef;
    int vSide;
    std::shared_ptr<Sprite> vPuppetBox;
    std::shared_ptr<MyPuppet> vPuppet;
    std::array<std::shared_ptr<kit::bitmapClip>, 4> vItems;
    std::array<Vec2, 4> vItemPos;
    int vCurItem = -1;
    double vLaunchTime = kLaunchTime;
    bool vWaitAction = false;

    /// The items, drawn after the walker; the puppet after the items.
    void addItems();
    void addPuppet();
};

} // namespace vyra::game111
