#pragma once
/// The game base of a catapult duel, for the games in which each player throws rocks from a
/// catapult near his edge at what the other has on his half (the catapults over the river,
/// 214, and the sea battle, 222). It plays what such a duel is, whatever the field:
///
/// - a press is side 0's below the middle line and side 1's above it, and takes that side's
///   catapult when the catapult can throw and the press lies within kReach of its rest point;
///   moving the finger pulls (where the game's `pullsFrom` lets it), lifting it throws;
/// - each frame the held catapults aim, the rocks fly, a landing goes to the game's
///   `rockLanded`, two rocks that meet in the air break up and both sides reload, and a
///   knocked-out catapult comes back over kKnockOutMs, drawn by the game's `showRecovery`;
/// - both sides go through one sequence of rock sizes; the handicap makes the weaker player's
///   rocks bigger, and nothing else;
/// - the computer (side 1) waits its level's time, aims at the game's `iaMark` or, one time in
///   kIACatapultOdds, at side 0's standing catapult, and pulls for the distance with its
///   level's aim and pull errors;
/// - the tutorial hand slides back from each catapult, to one side and then the other; side 0
///   winning without a flaw (what a flaw is, is the game's rule) gives the achievement.
///
/// The game builds its field, calls `setUpDuel` in its initGame and `buildSides` once its art
/// is converted (`duelArt` gives the rows the duel reads), and keeps only its own rules: what a
/// landing does, how a knocked-out catapult is shown, where the computer aims. Its own frame
/// work after the duel's step goes in `stepField`.

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Common/ArtTable.hpp"
#include "Games/Common/spriteOBJ.hpp"
#include "Games/GameXXX.hpp"
#include "platform/Geometry.hpp"

namespace vyra {

class MyPuppet;

class CatapultDuel : public GameXXX {
public:
    static constexpr int kGameSeconds = 50;
    static constexpr int kSizes = 4;
    static constexpr double kMid = 480;
    /// A press takes its catapult closer than this to the rest point.
    static constexpr double kReach = 256;
    /// A knocked-out catapult stands inactive for this much played time.
    static constexpr int kKnockOutMs = 3000;
    /// One decision in kIACatapultOdds aims at side 0's catapult instead of the game's mark.
    static constexpr int kIACatapultOdds = 8;
    /// The computer's first wait, the same at every level: this and up to as much again.
    static constexpr int kIAFirstWait = 200;

    /// Where a side's catapult stands at rest: its point, its turn, and the range its aim
    /// keeps to (none: it turns all the way round).
    struct Rest {
        Vec2 at;
        double angle = 0;
        std::optional<AimRange> range;
    };

    /// The side a press at y would be for, before the catapult's own conditions.
    static std::optional<int> sideOfPress(double y);
    /// The art rows the duel reads, from the game's clips named `prefix` + "_BG",
    /// "_puppet_anima", "_puppet_animb", "_rock" (these three in the Halloween look in its
    /// period), "_rock_shadow", "_particle_lose" and "_particle_water", and the "+0" and "+1"
    /// score labels ("infoscore0", "infoscore1"). The game adds its own rows after them.
    static std::vector<ArtEntry> duelArt(const std::string& prefix);

    /// The rock size that side throws next: the sequence's entry plus its handicap, at most 4.
    int rockSize(int side);
    /// Side's place in the sequence moves on, and its catapult loads the next size.
    void reloadSide(int side);
    /// The launch point of side's catapult: its loaded rock, in the catapult layer's units.
    Vec2 launchPoint(int side) const;
    /// Milliseconds played.
    int64_t now() const;

    // State -------------------------------------------------------------------------------
    /// Each side's catapult and rock.
    PerSide<CatapultSide> vSide;
    RockSizes vSizes;
    PerSide<std::shared_ptr<MyPuppet>> vPuppet;
    int vIAWait = kIAFirstWait;
    int vIAWaitRandom = kIAFirstWait;
    int64_t vIAWaitTimer = 0;
    double vIAAimError = 0;
    double vIAPullError = 0;
    double vIADragSeconds = 1;
    /// Side 0 has made no flaw yet (the game says what one is).
    bool vPerfect = true;
    /// Which way each side's tutorial hand slides next.
    PerSide<bool> vHelp{true, true};

protected:
    // The duel's hooks ----------------------------------------------------------------------
    void showHandHelp() final;
    void onResumeGame() final;
    void onEventDown(const MyTouch& touch) final;
    void onEventMove(const MyTouch& touch) final;
    void onEventUp(const MyTouch& touch) final;
    void onFrame(double dt) final;
    void onFrameIA(double dt) final;
    void onEndGame(int winner) final;

    // What the game does ----------------------------------------------------------------------
    /// The layer the catapults and rocks stand in (null until the field is built).
    virtual Container* catapultLayer() const = 0;
    /// Side's rock has landed at `at`, the ground point of its last step.
    virtual void rockLanded(int side, Vec2 at) = 0;
    /// A knocked-out catapult of side is `share` (0 to 1) of the way back; at 1 it is active.
    virtual void showRecovery(int side, spriteOBJ& catapult, double share) = 0;
    /// The computer's mark on side 0's field, drawn with iaChance(); none when nothing is left.
    virtual std::optional<Vec2> iaMark() = 0;
    /// Whether the finger that holds side's catapult pulls from `at`; a point that does not
    /// leaves the pull where it was. Anywhere, unless the game says otherwise.
    virtual bool pullsFrom(int side, Vec2 at) const { return true; }
    /// Side's catapult has loaded a rock and shows its size: the game places what stands by
    /// the size indicator.
    virtual void rockLoaded(int side) {}
    /// The game's own frame work, after the duel's step (not once the game is over).
    virtual void stepField() {}

    // For the game ----------------------------------------------------------------------------
    /// The duel's part of initGame: the timer, both targets, the puppets (idle), the
    /// computer's first wait and its level, the hand help and the sides cleared.
    void setUpDuel(int target);
    /// Builds both sides in the catapult layer: the catapults at rest (art "puppet_anima" and
    /// "puppet_animb"), the rocks' shadows, the size indicators (art "rock", turned for side 1,
    /// put in place by `holdIndicator`) and the flying rocks, in that order; then a new
    /// sequence of sizes, each side showing its first (then `rockLoaded`).
    void buildSides(const PerSide<Rest>& rest,
                    const std::function<void(int side, const std::shared_ptr<kit::bitmapClip>& indicator)>& holdIndicator);
    /// A burst of `picture` at `at` in the catapult layer, for side.
    void burst(int side, const std::shared_ptr<DisplayObject>& at, const char* picture, double power);
    /// The puppet of side `happy` is glad, the other's sorry.
    void react(int happy);
    /// The duel's part of the replay hash: the sizes, side 0's flawless play, the computer's
    /// wait, and each side's catapult, rock and hand, followed by what `sideState` adds of
    /// that side.
    void addDuelState(StateHash& hash, const std::function<void(size_t side)>& sideState) const;
};

} // namespace vyra
