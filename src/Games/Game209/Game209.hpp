#pragma once
/// Ringing phones. Phones of several models lie scattered over a desk, each turned at random.
/// For each player one phone at a time rings, and his puppet pops up at it; tapping one's
/// ringing phone picks it up for a point, and after a delay that shortens with every pick-up
/// another phone rings for him. 30 seconds; the first to his target wins, otherwise the one
/// ahead (as fractions of the targets).
///
/// A tap counts for the phone's owner, whoever made it: it hits a ringing phone inside the
/// phone's box on screen or inside the box of its owner's puppet.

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
struct SFXHandle;
namespace kit {
class particles;
} // namespace kit
} // namespace vyra

namespace vyra::game209 {

class Game209 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 30;
    static constexpr int kTarget = 20;
    static constexpr int kHandicapStep = 4;
    static constexpr int kRingTones = 6;
    /// Played time (ms) under which a win of side 0 earns the achievement.
    static constexpr int kAchieveMs = 15000;
    /// Where the first phones of side 0 and side 1 are taken, in units of the phones layer.
    static constexpr Vec2 kStart[2] = {{290, 850}, {290, 120}};
    static constexpr double kPuppetScale = 0.4;
    /// The pop-up's turn for each side: it rises toward its player's far edge.
    static constexpr double kPopupRotation[2] = {0, -180};
    static constexpr double kBurstSquare = 100;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Steps -------------------------------------------------------------------------------
    /// Turns and dresses every phone and takes each side's first phone.
    void layoutPhones();
    /// Side 0 or 1's phone starts ringing.
    void ringPhone(const std::shared_ptr<MovieClip>& phone, int side);
    /// Side 0 or 1's ringing phone is picked up.
    void stopRingPhone(const std::shared_ptr<MovieClip>& phone, int side);
    /// A field point hits side's ringing phone (its box or its puppet's box).
    bool hitsSide(int side, Vec2 field) const;
    /// Ring tone 1 to 6 of a phone, by the model it shows.
    static int ringTone(const MovieClip& phone);
    /// Model shown by a phone (1-based).
    static int modelOf(const MovieClip& phone);
    /// The phone's centre in field units.
    Vec2 phonePos(const MovieClip& phone) const;

    // State -------------------------------------------------------------------------------
    /// The desk, converted once: a full-field drawing is too slow to draw live.
    std::shared_ptr<DisplayObject> vMCBG;
    std::shared_ptr<MovieClip> vMCPhones;
    std::vector<std::shared_ptr<MovieClip>> vPhoneList;
    PerSide<std::shared_ptr<MovieClip>> vNextPhone;
    PerSide<std::shared_ptr<MovieClip>> vPhone;
    PerSide<std::vector<int>> vTimerList;
    PerSide<std::shared_ptr<MyPuppet>> vPuppet;
    PerSide<std::shared_ptr<MovieClip>> vMCPuppet;
    PerSide<std::shared_ptr<kit::particles>> vParticles;
    PerSide<std::shared_ptr<SFXHandle>> vSFX;
    bool vIAPlayed = false;
    /// Pick-ups of each side.
    PerSide<int> vPicks{};
    /// Tones started, for the tests.
    std::vector<int> vTonesPlayed;

private:
    void initGameGrafDone();
    void setFaces();
    void killSound(int side);
    void dropFountain(int side);
};

} // namespace vyra::game209
