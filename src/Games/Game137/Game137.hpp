#pragma once
/// Dotted lanes. Three winding dotted lanes cross a garden from the bottom edge to the top
/// edge; on each, side 0's puppet starts at the bottom end and side 1's at the top. Tapping
/// just in front of a puppet makes it hop along its lane, eating the dots it leaves; a lane is
/// used up when its two puppets meet. The first to eat 45 percent of all the dots wins,
/// otherwise the one who has eaten more when the 30 seconds run out.
///
/// The handicap leaves the targets alone: it lengthens the side's hops and widens its zones.
/// The end adds no reaction of its own: the lanes' puppets stay as the play left them, and the
/// result curtain shows the winner.

#include <memory>
#include <vector>

#include "Games/Game137/MammaLane.hpp"
#include "Games/GameXXX.hpp"

namespace vyra::kit {
class bitmapClip;
} // namespace vyra::kit

namespace vyra::game137 {

class Game137 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 30;
    /// The shown score: the eaten dots as thousandths of the share that wins.
    static constexpr int kScoreMax = 1000;
    static constexpr double kWinShare = 0.45;
    /// Taps within this of the field's centre splash tomatoes.
    static constexpr double kSplashRadius = 200;
    static constexpr double kForgetLane = 0.2;

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void addHashState(StateHash& hash) const override;

public:
    /// A puppet of the side has eaten a dot.
    void addScore(int side);
    /// The x of each lane end along an edge.
    static double endX(int i);

    // Read by the lanes -----------------------------------------------------------------------
    int vNbSplines = 7;
    int vMinSegmentDist = 20;
    int vTouchRadius = 50;
    int vMoveSegments = 3;
    int vNbStartingPos = 3;
    std::shared_ptr<Sprite> layerLane;
    std::shared_ptr<Sprite> layerPlayer;
    std::shared_ptr<Sprite> layerParticle;

    std::shared_ptr<kit::bitmapClip> vBG;
    std::vector<std::unique_ptr<MammaLane>> vLanes;
    int vRealScoreMax = 1;
    int vRealScore0 = 0;
    int vRealScore1 = 0;
    int vIALane = -1;

private:
    void prepareGame() override;
};

} // namespace vyra::game137
