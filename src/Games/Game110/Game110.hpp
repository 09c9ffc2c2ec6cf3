#pragma once
/// Spinning robots on a lava lake: each player's robot turns on the spot on a round arena and
/// jumps straight ahead while its owner holds a touch on it (or on its jump button). Every
/// landing reverses its turning and blows a gust that shoves a robot standing close; a robot
/// on the ground off the arena falls into the lava and comes back at the centre 2 s later.
/// The one cube on the arena goes to the robot that reaches it; first to 5 cubes, or the most
/// cubes after 45 s.
///
/// Side 0 plays from the lower edge, side 1 (the computer, when there is one) from the upper.

#include <array>
#include <memory>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Field.hpp"
#include "Games/Game110/Cube.hpp"
#include "Games/Game110/Player.hpp"
#include "Games/GameXXX.hpp"

namespace vyra::game110 {

class Game110 final : public GameXXX {
public:
    static constexpr double kWidth = field::kWidth;
    static constexpr double kHeight = field::kHeight;
    static constexpr Vec2 kCenter{kWidth / 2, kHeight / 2};
    static constexpr double kArenaRadius = 280;
    static constexpr int kGameSeconds = 45;
    static constexpr int kScoreTarget = 5;
    /// A touch this close to a robot (and closer to it than to the other) is that robot's.
    static constexpr double kRobotReach = 65;
    /// A touch this close to a robot's jump button is that robot's.
    static constexpr double kButtonReach = 100;
    /// A cube this close to a robot on the ground (or in the lava) is taken.
    static constexpr double kCubeReach = 65;
    /// A new cube keeps this far from every robot and every other cube.
    static constexpr double kCubeSpace = 100;
    static constexpr int kCubeTries = 100;
    /// A landing gust shoves a robot on the ground closer than this.
    static constexpr double kWindReach = 80;
    /// Bubbles rise only this far from the centre, out on the lava.
    static constexpr double kBubbleRadius = 330;
    static constexpr Vec2 kButton0{498, 848};
    static constexpr Vec2 kButton1{112, 112};

    Game110();

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onEventDown(const MyTouch& touch) override;
    void onEventUp(const MyTouch& touch) override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Used by the robots --------------------------------------------------------------------
    /// Takes every free cube within reach of the side's robot.
    void checkCube(int side);
    /// Gust puffs around the side's robot; a robot of the other side standing close is shoved.
    void addWind(int side, double strength = 1);
    /// Moves the picture to the top of the robots' layer.
    void putOnTop(const std::shared_ptr<DisplayObject>& picture);
    /// The push effect between the robots: sound and sparks at the midpoint.
    void addChoc();
    /// Whether the side's robot takes a touch: two people may touch any robot; against the
    /// computer each robot answers only to its own player.
    bool accepts(int side, bool byComputer) const;

    // Steps -------------------------------------------------------------------------------
    void initGameGraf();
    void prepareGame() override;
    void checkAirHit();
    void addBubble();
    /// Places a new cube on the arena, away from the robots and the other cubes.
    void addCube();
    void removeCube(const Cube* cube);
    /// A point of the arena where a new cube may go: the first try that keeps its distances,
    /// else the last try.
    Vec2 findCubePlace();

    // State -------------------------------------------------------------------------------
    bool vFullScreen = true;
    PerSide<std::unique_ptr<Player>> vPlayers;
    std::vector<std::unique_ptr<Cube>> vCubes;
    std::shared_ptr<Sprite> layerLava;
    std::shared_ptr<Sprite> layerCube;
    std::shared_ptr<Sprite> layerPlayer;
    int vNbIAFall = 0;
    double vIALastMicroJump = 0;
    bool vIAStarted = false;
};

} // namespace vyra::game110
