#pragma once
/// Asteroid cannons: two planets, one along each edge, and three asteroids of random sizes in
/// a row across the middle. A tap in one's own part of the field moves the cannon along the
/// planet's edge to the tap's x and fires a salvo straight at the other planet; shots push the
/// asteroids away, asteroids push each other and bounce off the side walls. The first asteroid
/// that reaches a planet explodes on it and the other planet's owner wins the only point.
/// Holding fire with a full reload grows the salvo by one shot every 5 s, up to six shots.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Field.hpp"
#include "Games/Game106/Pieces.hpp"
#include "Games/GameXXX.hpp"

namespace vyra::game106 {

class Game106 final : public GameXXX {
public:
    static constexpr double kWidth = field::kWidth;
    static constexpr double kHeight = field::kHeight;
    static constexpr int kGameSeconds = 60;
    /// Side 0 fires from taps below this line, side 1 from taps above kTopBand.
    static constexpr double kBottomBand = 0.55 * kHeight;
    static constexpr double kTopBand = 0.45 * kHeight;
    /// An asteroid whose rim passes these lines hits a planet.
    static constexpr double kPlanetTop = 0.05 * kHeight;
    static constexpr double kPlanetBottom = 0.95 * kHeight;
    /// The point comes this long after the hit.
    static constexpr double kHitDelay = 0.5;
    static constexpr int64_t kContactSoundMs = 250;
    /// The computer fires at asteroids whose centre is above this line.
    static constexpr double kIAThreatY = 0.35 * kHeight;

    Game106();

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void onTimeUp() override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Operations of the pieces ------------------------------------------------------------
    void addShoot(int side, double x, double y, int direction);
    void removeShoot(Shoot& shoot);
    /// The first asteroid the shot lies in takes its push and spin; true when one did.
    bool isAsteroidHit(Shoot& shoot);
    void addImpact(double x, double y);
    /// An asteroid reached planet `1 - winner`. Only the first hit of a game counts: later
    /// ones, in the same step or after a pause, do nothing.
    void isWinner(int winner);

    // Steps -------------------------------------------------------------------------------
    void prepareGame() override;
    void checkContact(Asteroid& a, Asteroid& b);
    void checkWalls(Asteroid& a);
    void planetHit(Asteroid& a, int planet);
    void updateComets(double dt);
    void updateStars();
    void iaShootAt(const Asteroid& a);

    // State -------------------------------------------------------------------------------
    PerSide<std::unique_ptr<Player>> vPlayers;
    std::vector<std::unique_ptr<Asteroid>> vAsteroids;
    std::vector<std::unique_ptr<Shoot>> vShoots;
    std::shared_ptr<Sprite> layerBG, layerComet, layerAsteroid, layerShoot, layerPlayer;
    std::optional<double> vRadiusForAchieve;
    int64_t vLastSoundImpact = 0;
    double vCometTimer = 0;
    double iaUpgradeShoot = 1;
    struct Star {
        std::shared_ptr<kit::bitmapClip> graf;
        int mode = 0;
        double timer = 0;
    };
    std::vector<Star> vStars;
    /// The side whose point is due after a planet hit; unset until the first hit.
    std::optional<int> vHitWinner;
    bool vPointGiven = false;
    static int vHandStep;
};

} // namespace vyra::game106
