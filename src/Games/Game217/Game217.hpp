#pragma once
/// Window boos. Each player has a haunted house with six windows in his own half: side 0's
/// copy fills the bottom half, side 1's the top half turned by 180 degrees, so that each sees
/// his house upright. The same spawns come to both copies at the same window and time: mostly
/// ghosts that slide out of a window, stay two seconds and slide back, some that fly out along
/// a curve and leave the house, and one in five a player's sad face. A player taps the spawns
/// of his own copy: a ghost gives 1 plus his handicap and vanishes from both houses, a face
/// costs him a point. 30 seconds, or 20 points.
///
/// One window, drawn at the start, is never used. Spawns come on their own delayed calls, ever
/// faster, and flights grow more frequent; the computer (side 1) gets one tap scheduled at a
/// spawn, and a tap of it that strays below the mid-line counts for side 0.

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "Games/Field.hpp"
#include "Games/Game217/ghost.hpp"
#include "Games/GameXXX.hpp"
#include "platform/app/Scope.hpp"

namespace vyra::kit {
class bitmapClip;
} // namespace vyra::kit

namespace vyra::game217 {

class Game217 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 30;
    static constexpr int kTarget = 20;
    static constexpr int kWindows = 6;
    /// The house: 610 x 480 units from its top-left corner; copy 1 stands at (0, kHouseH).
    static constexpr double kHouseW = field::kWidth;
    static constexpr double kHouseH = field::kHeight / 2;
    static constexpr double kBurstPower = 0.2;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onEventDown(const MyTouch& touch) override;
    void onTimeUp() override;
    void onEndGame(int winner) override;
    void onDestroy() override;
    void addHashState(StateHash& hash) const override;

public:
    // Steps -------------------------------------------------------------------------------
    void initGameGrafDone();
    /// Makes the next spawn (or, with every window busy, tries again later) and schedules the
    /// one after.
    void launchNewGhost();
    /// A tap of side 0 on copy 1 or of side 1 on copy 2, in field units.
    void testTap(int side, double x, double y);
    /// A spawn has ended (faded, or taken): both copies' spawns of it go.
    void endGhost(ghost& spawn);
    /// The computer's tap on the copy-2 spawn, if it is still live.
    void iaDoTapBis(const std::weak_ptr<ghost>& spawn);
    /// A flight from the window's position: the random points, then the exit.
    std::vector<Vec2> makeFlight() const;
    /// Window w's position in house coordinates (copy 1's foreground mark).
    Vec2 windowPos(int w) const;
    /// A house point of copy 1 (side 0) or copy 2 (side 1) in field units.
    Vec2 houseToField(int side, Vec2 p) const;
    /// Shows window w's two marks in a copy at a frame, or hides them (frame 0).
    void showMarks(int copy, int w, int frame);
    /// The window no spawn ever uses in this game.
    int unusedWindow() const { return vUnusedWindow; }

    // State -------------------------------------------------------------------------------
    std::shared_ptr<kit::bitmapClip> vBCBG1;
    std::shared_ptr<kit::bitmapClip> vBCBG2;
    std::array<bool, kWindows> vActiveWindowList{};
    std::array<std::shared_ptr<kit::bitmapClip>, kWindows> vWindowList;
    std::vector<std::shared_ptr<ghost>> vGhostList1;
    std::vector<std::shared_ptr<ghost>> vGhostList2;
    double vNBBezierPoints = 2;
    double vRandomType = 4;
    double vRandomTimer = 2;
    double vTimerMin = 1;
    std::shared_ptr<const std::vector<Vec2>> vBezierList;
    int vUnusedWindow = -1;
    /// Spawns made, and the faces among them.
    int vSpawns = 0;
    int vFaces = 0;

private:
    std::shared_ptr<kit::bitmapClip> copy(int c) const { return c == 0 ? vBCBG1 : vBCBG2; }
    std::shared_ptr<Container> ghostLayer(int c) const;
    void takeGhost(int side, ghost& spawn, Vec2 at);
    void takeFace(int side, ghost& spawn, Vec2 at);
    void burst(Container& layer, Vec2 at, const std::string& key, int side, bool fast, bool spin, double speed);
    /// Ends play: no spawn, tap or scheduled call any more; the spawns stand still.
    void stopPlay();

    /// The next spawn and the computer's pending taps.
    Scope vPlayScope;
};

} // namespace vyra::game217
