#pragma once
/// Pizza toppings: a pizza turns in the middle of the table and each player flicks toppings of
/// his own from his corner onto it. Toppings bump each other; one that comes to rest off the
/// pizza, or is knocked off it, falls away. A side's score is its share of the toppings lying
/// on the pizza (at most 990 of 1000, so the game always runs its 30 s); the larger share wins.

#include <array>
#include <memory>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Game128/Item.hpp"
#include "Games/Game128/Player.hpp"
#include "Games/GameXXX.hpp"

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game128 {

class Game128 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 30;
    static constexpr int kTarget = 1000;
    static constexpr Vec2 kCentre{field::kWidth / 2, field::kHeight / 2};
    static constexpr double kPizzaRadius = 290;
    static constexpr double kPizzaSpeed = 20;
    /// Two toppings push each other when their centres are closer than their radii less this.
    static constexpr double kContactSlack = 5;
    static constexpr int64_t kChocSoundMs = 200;
    /// Where the hand help's slide ends for side 0 (side 1's is mirrored).
    static constexpr Vec2 kHandTo{0.6 * field::kWidth, 0.6 * field::kHeight};
    /// The computer's flick is cut to this length at level 3, and this much shorter a level less.
    static constexpr double kIAReach = 200;
    static constexpr double kIAReachStep = 100;
    static constexpr double kIAFlickSeconds = 0.3;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onPauseGame() override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void onEventMove(const MyTouch& touch) override;
    void onEventUp(const MyTouch& touch) override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Steps ---------------------------------------------------------------------------------
    void prepareGame() override;
    void registerItem(const std::shared_ptr<Item>& item);
    void unregisterItem(const Item* item);
    void addParticleFail(double x, double y);
    /// Every pair of toppings in play that overlap pushes apart.
    void checkContacts();
    void refreshScore();
    /// The computer's drag from its launch spot toward `aim`, before the aim error.
    static Vec2 iaFlick(Vec2 aim, int level);
    /// The score of a side holding n of the t toppings that count.
    static int shareScore(int n, int t);

    // State ---------------------------------------------------------------------------------
    std::shared_ptr<Sprite> layerBG;
    std::shared_ptr<Sprite> layerPizza;
    std::shared_ptr<Sprite> layerPuppet;
    std::shared_ptr<kit::bitmapClip> vPizza;
    PerSide<std::unique_ptr<Player>> vPlayers;
    std::vector<std::shared_ptr<Item>> vItems;
    double vPizzaRadius = kPizzaRadius;
    double vPizzaRotationSpeed = kPizzaSpeed;
    double vPizzaRotation = 0;
    /// The side whose toppings show the Halloween picture, or -1.
    int vAltItem = -1;
    int64_t vLastChoc = 0;
    /// Side 1's toppings fallen away since the count was last taken by a flick of side 0.
    int vNbOut = 0;
    int vNbOutMax = 0;
    int vIAMode = 0;

private:
    void addStartItem(int side, double degrees);
};

} // namespace vyra::game128
