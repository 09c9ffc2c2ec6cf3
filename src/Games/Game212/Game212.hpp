#pragma once
/// Flap race. The field is split in two halves, one per player, each following its own bird
/// through the same course of pipe pairs; the top half is turned to face its player, and each
/// half also shows the other bird where it is on the course. A tap in one's own half flaps
/// one's bird upward; every pair passed is a point. A bird that drops into the mouth of a
/// bottom pipe, or rises into the mouth of a top pipe, is carried through it and comes out of
/// the pipe of the same kind in the next pair. First to 25, otherwise the higher score after
/// 45 seconds.

#include <array>
#include <memory>
#include <optional>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Game212/Birds.hpp"
#include "Games/GameXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"

namespace vyra {
class MovieClip;
namespace kit {
class bitmapClip;
class particles;
} // namespace kit
} // namespace vyra

namespace vyra::game212 {

class Game212 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 45;
    static constexpr int kNBPipes = 4;
    static constexpr double kHalf = 480;
    static constexpr double kStartX = 152.5;
    static constexpr double kFirstPipeX = 915;
    static constexpr double kPairStep = 305;
    static constexpr double kFaceGap = 32;
    /// Pairs after this number are never shown: the race is over before a bird reaches them.
    static constexpr int kLastPair = 25;
    /// The computer's tap, for side 1's half.
    static constexpr Vec2 kIATap{100, 100};
    static constexpr double kIATapSeconds = 0.5;
    static constexpr int kMaxScore = 25;
    /// The course's scroll speed, in units a frame.
    static constexpr double kSpeed = 4;
    /// The heads' scale on the birds.
    static constexpr double kHeadScale = 0.2;
    /// The computer's first look comes after kIAFirstWait to 2 * kIAFirstWait ms of play.
    static constexpr int kIAFirstWait = 200;
    /// A warp phase lasts kWarpMillis, less kWarpPerHandicap per handicap step.
    static constexpr int kWarpMillis = 700;
    static constexpr int kWarpPerHandicap = 100;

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
    /// A flying bird against one pipe of its own course.
    void checkPipeCollision(flapuppet& bird, const std::shared_ptr<pipe>& p);
    /// The two flying birds against each other; the point of contact, if they touch.
    std::optional<Vec2> checkCollision(flapuppet& a, flapuppet& b);
    /// The warp phases of a bird, and every frame its shown position and its copy's.
    void checkPuppetPipeMode(flapuppet& bird);
    /// Side of a bird of the race (0 or 1).
    int sideOf(const flapuppet& bird) const { return &bird == vBird[1].get() ? 1 : 0; }
    /// A course point of side's half in field units.
    Vec2 toField(int side, Vec2 course) const;
    /// Length of a warp phase for a side, in played milliseconds.
    int warpMillis(int side) { return kWarpMillis - kWarpPerHandicap * getHandicap(side); }
    /// The faces of the four heads by who leads by more than 32 units.
    void setFaces();
    /// A new gap row: 7 to 12.
    static int drawRow();

    // State (per side: index 0 is side 0, 1 is side 1) -------------------------------------
    /// Each side's bird in its own half, and its copy shown in the other half.
    PerSide<std::shared_ptr<flapuppet>> vBird, vBirdCopy;
    /// The birds' and copies' pictures.
    PerSide<std::shared_ptr<kit::bitmapClip>> vBirdArt, vCopyArt;
    /// The players' heads riding on the birds and on the copies.
    PerSide<std::shared_ptr<MyPuppet>> vHead, vCopyHead;
    /// Each side's half of the field, which scrolls its course.
    PerSide<std::shared_ptr<Sprite>> vHalf;
    /// Each side's course: the same pairs, bottom then top, with their own records.
    PerSide<std::vector<std::shared_ptr<pipe>>> vCourse;
    /// The gap rows of the race, shared by both courses.
    std::vector<int> vNextPipeList;
    /// The next row of vNextPipeList each course takes.
    PerSide<int> vNextPipe{kNBPipes, kNBPipes};
    PerSide<std::vector<std::shared_ptr<kit::bitmapClip>>> vBG, vGround;
    std::array<std::shared_ptr<MovieClip>, 4> vMCMaskList;
    PerSide<std::shared_ptr<kit::particles>> vTrails, vCopyTrails;
    PerSide<double> vScrollX{};
    int vFirstPuppet = -1;
    bool vPipeTouch = false;
    int vIAWait = kIAFirstWait;
    int vIAWaitTimer = 0;
    /// Computer flaps, for the tests.
    int vIAFlaps = 0;

private:
    void initGameGrafDone();
    void flap(int side);
    void enterPipe(flapuppet& bird, const std::shared_ptr<pipe>& p, const std::string& direction);
    void recycle(int side);
    void scrollCameras();
    void startTrails(int side, double life);
    void stopTrails(int side);
    /// Stops and frees every trail at once.
    void dropTrails();
    void puff(int side);
    void burst(int side, const pipe& q, bool down);
    void setMasks(int side, const pipe* p, bool down);
    flapuppet& bird(int side) { return *vBird[side]; }
    flapuppet* copyOf(const flapuppet& b) { return vBirdCopy[sideOf(b)].get(); }
    std::vector<std::shared_ptr<pipe>>& course(int side) { return vCourse[side]; }
    std::array<kit::bitmapClip*, 2> artOf(int side) const;
    std::array<std::shared_ptr<kit::particles>*, 2> trailsOf(int side);
    /// The half layer a bird or copy of `side` flies in: its own half (copy false) or the other.
    Sprite& halfOf(int side, bool copy) const;
};

} // namespace vyra::game212
