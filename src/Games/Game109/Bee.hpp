#pragma once
/// One puck of the table and its motion. Its picture carries the icons of both players; only
/// its owner's shows.

#include <array>
#include <memory>

#include "Games/Common/PerSide.hpp"
#include "Games/Common/Body.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {
class MyPuppet;
}

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game109 {

class Game109;

class Bee : public Body {
public:
    static constexpr double kRadius = 50;
    /// The puck's motion: mass 50 (the radius times 1), at most 850 units a second, pushes
    /// taken 190 times, a quarter of the speed lost per second.
    static constexpr BodyTuning kTuning{.mass = kRadius, .speedMax = 850, .forceInput = 190, .damp = 0.25};
    /// The puppets' icons on the puck.
    static constexpr double kIconScale = 0.25;
    /// Half the side of the square that shows the owner's bust: it covers the puck's window
    /// (33 units in radius) and its corners stay under the rim (47 units).
    static constexpr double kIconWindow = 33.2;

    explicit Bee(Game109& game);

    /// Places the centre, finds its half and moves the picture.
    void setPos(double x, double y);
    /// Turns the picture: the puck, its rim and the bust in its window.
    void setRotation(double degrees);
    double rotation() const { return vRotation; }
    /// One step of the motion, then the picture follows.
    void update(double dt);
    /// The side the puck scores for: 0 in the upper half (y < 480), 1 in the lower half. A
    /// change from the last evaluation plays the score sound.
    int getSide();
    /// Shows that side's icon and hides the other's.
    void setGrafSide(int side);
    /// The picture to the centre, turned along its movement when it moved more than a unit.
    void refresh();
    /// The winner's icon smiles, the other's is sad; both are sad on a draw.
    void onEndGame(int winner);

    /// The game whose table the puck lies on.
    Game109& vTable;
    double vRadius = kRadius;
    /// The side of the last evaluation, -1 before the first.
    int vSide = -1;
    int vOwner = 0;
    /// The picture: placed at the centre, never turned itself, so that the window that cuts
    /// the bust out stays square to the screen.
    std::shared_ptr<Sprite> vGraf;
    std::shared_ptr<kit::bitmapClip> vPalet;
    std::shared_ptr<Sprite> vIconTurn;
    std::shared_ptr<kit::bitmapClip> vRim;
    PerSide<std::shared_ptr<MyPuppet>> vPuppet;

private:
    double vRotation = 0;
};

} // namespace vyra::game109
