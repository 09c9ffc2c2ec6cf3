#pragma once
/// Drum taps, the template game: the smallest game that does what every game does, built only
/// into the tests. Its source and its test (GameTemplateTest.cpp) are the model that
/// docs/adding-a-game.md takes its examples from; a new game copies their shape.
///
/// Each side has a drum in the middle of its half. A tap on a side's own drum scores one point
/// for that side; a tap beside it scores nothing. The first side to its target wins, otherwise
/// the larger score when the 20 seconds are up. Side 1 is the computer when there is one: it
/// beats its drum at the pace of its level, aiming with the base's error.

#include <array>
#include <memory>

#include "Games/GameXXX.hpp"

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::gametemplate {

class GameTemplate final : public GameXXX {
public:
    /// Not in the list of games: the id the registry keeps for this game (VYRA_Games::kTemplateId).
    static constexpr int kId = 100;
    static constexpr int kGameSeconds = 20;
    static constexpr int kTarget = 30;
    /// Points taken off a side's own target per level of its handicap.
    static constexpr int kHandicapStep = 5;
    /// The drum's skin, as drawn (GT_Drum).
    static constexpr double kRadius = 70;
    /// The drums' centres: side 0's, and side 1's turned about the field's centre.
    static constexpr Vec2 kDrum0{field::kWidth / 2, field::kHeight * 3 / 4};
    /// Seconds the computer waits between two beats, before the base adds its level's pause.
    static constexpr double kBeatWait = 0.3;

protected:
    // Hooks ------------------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void addHashState(StateHash& hash) const override;

public:
    /// The centre of a side's drum.
    static Vec2 drumCentre(int side);
    /// Beats each side has scored (what the interface shows, kept for the hash).
    std::array<int, 2> vBeats{};
    std::array<std::shared_ptr<kit::bitmapClip>, 2> vDrums;

private:
    void prepareGame() override;
    void beat(int side);
};

} // namespace vyra::gametemplate
