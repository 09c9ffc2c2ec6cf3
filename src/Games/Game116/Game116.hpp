#pragma once
/// Sofa bounce: two rooms, one behind each player's edge, with a ceiling slab between them.
/// Each player's puppet bounces on a sofa at his edge; a press takes the pressing pose and a
/// release while the sofa is pressed jumps, the harder the deeper it is pressed (a release at
/// the very bottom of a bounce is a "Perfect"). A head that reaches the slab pushes it toward
/// the other player. Each side scores how far the slab stands from its own limit: driving it
/// to the other side's limit wins at once, else the larger score after 30 s.
///
/// Side 0 plays from the lower edge, side 1 (the computer, when there is one) from the upper.

#include <array>
#include <memory>

#include "Games/Common/PerSide.hpp"
#include "Games/Field.hpp"
#include "Games/Game116/Jumper.hpp"
#include "Games/GameXXX.hpp"

namespace vyra::game116 {

class Game116 final : public GameXXX {
public:
    static constexpr double kWidth = field::kWidth;
    static constexpr double kHeight = field::kHeight;
    static constexpr int kGameSeconds = 30;
    static constexpr int kRoofLimit = 245;
    static constexpr double kRoofStart = kHeight / 2;
    static constexpr int kTarget = int(kHeight) - 2 * kRoofLimit;
    /// The style of the "Perfect" label (InfoScore frame).
    static constexpr int kPerfectFrame = 3;
    /// Half the slab's thickness: contact particles rise from its faces.
    static constexpr double kRoofHalf = 18.5;
    static constexpr int kGrafFrames = 17;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onEventDown(const MyTouch& touch) override;
    void onEventUp(const MyTouch& touch) override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    // Used by the jumpers -------------------------------------------------------------------
    /// The slab's y for side 0, 960 minus it for side 1.
    double getRoofY(int side) const { return side == 0 ? vRoofY : kHeight - vRoofY; }
    /// The slab's distance from the side's edge.
    double roofDistance(int side) const { return side == 0 ? kHeight - vRoofY : vRoofY; }
    void moveRoof(int side, double d);
    void showPerfect(int side);
    void roofContact(int side, double speed);
    void playJumpSound(bool perfect);
    int handicapOf(int side) { return getHandicap(side); }
    int iaLevelOf() const { return iaLevel(); }

    // Steps -------------------------------------------------------------------------------
    void initGameGraf();
    void prepareGame() override;
    void updateScore();
    /// The frame of a room's nearness gauge for a slab at distance e from its edge.
    static int grafFrame(double e);

    // State -------------------------------------------------------------------------------
    double vRoofY = kRoofStart;
    double vRoofMove = 0;
    bool vTargetDone = false;
    /// The scores last given to the interface.
    PerSide<int> vScoreSet{-1, -1};
    std::shared_ptr<DisplayObject> vRoof;
    PerSide<std::shared_ptr<MovieClip>> vRoom;
    PerSide<std::unique_ptr<Jumper>> vPlayers;
    std::shared_ptr<Sprite> layerJumpers;
};

} // namespace vyra::game116
