#pragma once
/// Nails and hammers: a tug of war over a plank studded with double-headed nails. The plank
/// slides to and fro across the middle of the field, faster and faster; each player's hammer
/// strikes the plank on the field's centre line when he taps his half, driving the nail under
/// it one step toward the other player, or all the way on a perfect hit. A side's score (0 to
/// 100, 50 : 50 at the start) is how far the nails as a whole are driven toward the other
/// side: every nail all the way across wins at once, otherwise the higher score after 30 s.

#include <array>
#include <memory>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Game121/Hammer.hpp"
#include "Games/Game121/Nail.hpp"
#include "Games/GameXXX.hpp"

namespace vyra::game121 {

class Game121 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 30;
    static constexpr int kTarget = 100;
    /// The line on which both hammers strike, and the plank's height.
    static constexpr double kStrikeX = 305;
    static constexpr double kWoodY = 480;
    /// The plank's speed in units per second: at the start, its growth per second, its top.
    static constexpr double kSpeedStart = 100;
    static constexpr double kSpeedInc = 15;
    static constexpr double kSpeedMax = 350;
    /// Nails every 100 units from 50 units in, while short of the plank's end by 50.
    static constexpr int kNailFirst = 50;
    static constexpr int kNailGap = 100;
    /// Reach and perfect reach of a strike, and their growth per level of handicap.
    static constexpr double kReach = 30;
    static constexpr double kReachStep = 5;
    static constexpr double kPerfect = 5;
    static constexpr double kPerfectStep = 2;
    /// Perfect hits of side 0 in a game it wins that earn the achievement.
    static constexpr int kAchievePerfects = 10;
    /// The computer's window behind the centre line, and the level's widening of it.
    static constexpr double kIAWindow = 10;
    static constexpr double kIAWiden = 10;
    static constexpr Vec2 kIATap{305, 96};
    static constexpr Vec2 kHandPoint{0.86 * field::kWidth, 0.92 * field::kHeight};

    Game121();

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
    void prepareGame() override;
    void addNail(int pos);
    void moveWood(double dt);
    /// Side 0's score from the nails' sum (truncated toward zero), side 1's the rest of 100.
    void refreshScore();
    /// One hammer impact of `side` at the centre line, against the plank where it is now.
    void hitNail(int side);
    void showPerfect(int side);
    /// |plank speed| / 100: 1 at the start, 3.5 at the top.
    double getWoodSpeedCoef() const;
    /// The plank's width, read from its art when the field is built.
    double woodWidth() const;
    /// The plank's left end on the field.
    double woodX() const;
    /// Where a nail stands on the field now.
    double nailX(const Nail& nail) const;
    /// The nail count that a plank of this width holds.
    static int nailCount(double width);

    // State ---------------------------------------------------------------------------------
    std::shared_ptr<Sprite> vWood;
    int vWoodNb = 1;
    double vWoodSpeed = kSpeedStart;
    double vWoodSpeedInc = kSpeedInc;
    double vWoodSpeedMax = kSpeedMax;
    /// The plank's width: its pictures laid end to end.
    double vWoodWidth = 0;
    std::vector<std::unique_ptr<Nail>> vNail;
    PerSide<std::unique_ptr<Hammer>> vHammer;
    /// Side 0's hits inside the perfect window.
    int nbPerfect = 0;
    /// Strikes that hit no nail, per side (for the tests and the hash).
    PerSide<int> vMisses{};

private:
};

} // namespace vyra::game121
