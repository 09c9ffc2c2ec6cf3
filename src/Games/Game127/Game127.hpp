#pragma once
/// Duck family: each player's mother duck, with his puppet riding in it, floats on a pond with
/// four rocks. Every touch, anywhere and by anyone, makes a wave that pushes each mother duck
/// within 200 units away from it. Around each rock swim one duckling of each side; a mother
/// that comes close to one of her own collects it (a point), and it swims behind her from then
/// on. Four ducklings win at once; otherwise the side with more after 60 s.
///
/// The handicap slows the stronger player's duck: the water holds it back more.

#include <array>
#include <memory>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Field.hpp"
#include "Games/Game127/Player.hpp"
#include "Games/GameXXX.hpp"
#include "bitmapkit/bitmapClip.hpp"

namespace vyra::game127 {

/// One duckling: circling its rock, then following its mother.
struct MiniDuck {
    static constexpr double kHalfSize = 22.5;
    static constexpr double kCircle = 70;
    /// Radians a second, clockwise on the screen.
    static constexpr double kTurnSpeed = 0.5;

    int side = 0;
    Vec2 centre;
    Vec2 pos;
    std::shared_ptr<kit::bitmapClip> graf;
    double angle = 0;
    bool following = false;
    int trail = -1;
};

class Game127 final : public GameXXX {
public:
    static constexpr double kWidth = field::kWidth;
    static constexpr double kHeight = field::kHeight;
    static constexpr int kGameSeconds = 60;
    static constexpr int kTarget = 4;
    static constexpr double kWaveReach = 200;
    static constexpr double kWaveForce = Player::kForce;
    /// Where the computer taps: this far from its duck, on the far side from its duckling.
    static constexpr double kIATapOffset = 25;
    static constexpr double kIAPrecision = 0.1;
    /// Played time (ms) within which a win of side 0 earns the achievement.
    static constexpr int kAchieveMs = 7000;
    static constexpr std::array<Vec2, 4> kRocks{Vec2{200, 376}, Vec2{430, 296}, Vec2{180, 664}, Vec2{410, 584}};
    static constexpr Vec2 kStart0{0.5 * kWidth, 0.9 * kHeight};
    static constexpr Vec2 kHelp0{0.5 * kWidth, 0.95 * kHeight};

    Game127();

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Steps ---------------------------------------------------------------------------------
    /// A wave at the point: its ring, its splash and its push on every duck in reach.
    void addWave(Vec2 at);
    /// One duckling's step.
    void updateMiniDuck(MiniDuck& duck, double dt);
    /// The duck's capture of this frame, if a duckling of its own lies within reach.
    void checkCapture(Player& duck);
    /// The duckling the computer goes for: its own, still circling, nearest to its duck.
    const MiniDuck* iaTarget() const;

    // State ---------------------------------------------------------------------------------
    std::shared_ptr<Sprite> layerBG;
    std::shared_ptr<Sprite> layerWave;
    std::shared_ptr<Sprite> layerRock;
    std::shared_ptr<Sprite> layerDuck;
    PerSide<std::unique_ptr<Player>> vPlayers;
    std::vector<Wall> vWalls;
    std::vector<MiniDuck> vMiniDucks;
    int vIAMode = 0;
    std::vector<int> vRockFrame;
    /// The frames the rocks show, in rock order.
    std::vector<int> vRockShown;
    /// Waves made so far, by anyone.
    int vWaves = 0;

private:
    void prepareGame() override;
    int nextRockFrame();
};

} // namespace vyra::game127
