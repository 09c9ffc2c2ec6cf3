#pragma once
/// Tango. Both players dance the same choreography at once, each on a pair of footprints of
/// his own: side 0 near the bottom edge, side 1 on the same floor turned half a turn about the
/// field's centre. Before each step a faint mark shows where the foot will land and the foot
/// glides there; the player taps the foot as it lands. The nearer the tap to the landing
/// time, the more points: 250 for a tap on the beat, down to 75. 35 seconds; the floor turns
/// four times; the larger score wins.
///
/// The choreography is read from the art (G206_step_moves, 15 frames a second): every frame
/// on which a foot's pose changes is a step of that foot. One chain of glides carries both
/// feet of both sides through the steps in order of time.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/GameXXX.hpp"
#include "platform/Geometry.hpp"

namespace vyra {
class MovieClip;
class MyPuppet;
namespace kit {
class bitmapClip;
} // namespace kit
} // namespace vyra

namespace vyra::game206 {

/// One pose of one foot in the choreography.
struct Step {
    double x = 0;
    double y = 0;
    double rotation = 0; ///< degrees, in [-180, 180)
    double vTimer = 0;   ///< seconds of played time at which the foot lands here
    bool vTouched1 = false;
    bool vTouched2 = false;
};

/// The judgement of one tap for one side.
enum class Judgement { None, Perfect, Good, Miss };

class Game206 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 35;
    static constexpr int kTarget = 12000;
    static constexpr int kPerfectPoints = 250;
    static constexpr int kLeastPoints = 75;
    static constexpr double kPerfectTimer = 75;
    static constexpr double kGoodTimer = 250;
    static constexpr double kRadius = 75;
    static constexpr double kRadiusHandicap = 10;
    static constexpr double kTimerHandicap = 75;
    /// Seconds of played time per frame of the choreography.
    static constexpr double kFrameSeconds = 4.0 / 60;
    static constexpr Vec2 kCentre{305, 480};
    static constexpr double kPuppetScale = 0.75;
    /// At the end the footprints fade out over this many seconds, as the dancers come back.
    static constexpr double kFootprintsFade = 0.4;
    /// The hand help's two spots of side 0; side 1's are their mirror through the centre.
    static constexpr Vec2 kHelp[2] = {{518.5, 864}, {366, 864}};
    /// Marker roles, by index within a side's six.
    enum Marker { FootL = 0, FootR = 1, HitL = 2, HitR = 3, NextL = 4, NextR = 5 };

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onEventDown(const MyTouch& touch) override;
    void onFrame(double dt) override;
    void onTimeUp() override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Steps ---------------------------------------------------------------------------------
    /// Reads the choreography and the turn times, and sets both sides' markers up.
    void scanChoreography();
    void setUpMarkers();
    /// Starts the chain of glides at played time 0.
    void launchTango();
    void launchLeftStep();
    void launchRightStep();
    /// Judges a tap (field units) for side 1 (bottom) or 2 (top).
    Judgement testStep(int side, double x, double y);
    /// The computer's chance when its left or right foot lands.
    void testIAL();
    void testIAR();
    /// The perfect and hit windows of side 1 or 2, in milliseconds.
    double perfectWindow(int side) const;
    double hitWindow(int side) const;
    double radius(int side);
    /// A marker of side 1 or 2.
    std::shared_ptr<kit::bitmapClip> marker(int side, int index) const;
    /// A marker's position in field units.
    Vec2 markerField(int side, int index) const;
    /// Points of a hit with the given timing error.
    static int pointsFor(double error);

    // State -----------------------------------------------------------------------------------
    std::shared_ptr<MovieClip> vMCBG;
    PerSide<std::shared_ptr<MyPuppet>> vPuppet;
    std::vector<int> vBGTimerTurn;
    std::vector<std::string> vBGTurn;
    std::vector<int> vBGFrameStart, vBGFrameEnd;
    double vBGFrame = 1;
    bool vBGPlay = false;
    bool vAchievPerfect = true;

    std::vector<Step> vStepLObject, vStepRObject;
    std::shared_ptr<Sprite> vSpritePlayer2;
    /// One side's footprints and where its feet stand in the choreography; the per-foot
    /// arrays are indexed by foot (0 left, 1 right).
    struct Dancer {
        std::array<std::shared_ptr<kit::bitmapClip>, 6> markers;
        /// The step each foot glides to.
        std::array<int, 2> index{};
        /// Played milliseconds at which each foot's glide began and ends.
        std::array<double, 2> prevTimer{}, nextTimer{};
        /// The handicap's widening of the perfect and hit windows, in milliseconds.
        std::array<int, 2> handicapTimer{};
        /// Which of the two help spots the hand shows next.
        bool help = true;
    };
    /// The dancers of side 1 (bottom) and 2 (top).
    PerSide<Dancer> vDancer;
    Dancer& dancer(int side) { return vDancer[side - 1]; }
    const Dancer& dancer(int side) const { return vDancer[side - 1]; }
    /// The footprint design of each side: "step" or "step2".
    PerSide<std::string> vDesign{"step", "step"};
    /// Judgements so far per side (perfect, good, miss), for the tests and the hash.
    PerSide<std::array<int, 3>> vJudged{};
    /// The end reported the achievement.
    bool vAchieveSubmitted = false;

private:
    void initGameGrafDone();
    void launch(bool left);
    void glide(bool left, int side, const Step& step, double d, double t);
    void computerTap(int footMarker);
    void stopAll();
};

} // namespace vyra::game206
