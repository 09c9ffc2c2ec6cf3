#pragma once
/// Gifts of the players' colours. A heap of 32 gifts in four colours jostles in the middle of
/// the field. Each round every player is shown a colour in the bubble beside his puppet (the
/// one behind gets the most plentiful colour); for 2 s a touch on a gift of a player's colour
/// scores a point for that player, whoever touched it, and the gift flies to his puppet; a
/// touch on anything else only fails. Then new gifts come in from the sides and the next round
/// begins. 40 seconds; the first to his target wins, otherwise the one ahead (as fractions of
/// the targets).
///
/// Either player may touch anywhere: a touch is for the colour, not for the finger.

#include <memory>
#include <vector>

#include "Games/Field.hpp"
#include "Games/Game135/Gift.hpp"
#include "Games/Game135/Player.hpp"
#include "Games/GameXXX.hpp"

namespace vyra::game135 {

class Game135 final : public GameXXX {
public:
    static constexpr double kWidth = field::kWidth;
    static constexpr double kHeight = field::kHeight;
    static constexpr int kGameSeconds = 40;
    static constexpr int kTarget = 30;
    static constexpr int kHandicapStep = 5;
    static constexpr int kNbColor = 4;
    static constexpr int kNbGift = 8 * kNbColor;
    /// The gifts are held inside these margins from the side edges and from the top and bottom.
    static constexpr Vec2 kEdge{50, 150};
    static constexpr double kEdgePush = 10;
    /// A touch takes a gift whose centre lies closer than this.
    static constexpr double kTouchRadius = 40;
    /// The heap settles over this many steps of this length before the first round.
    static constexpr int kSettleSteps = 500;
    static constexpr double kSettleStep = 0.03;
    /// A round: the bubbles pop (0.3 s), the window is open (2 s), the bubbles close and the
    /// refill comes (0.3 s), the next round (1 s).
    static constexpr double kPopSeconds = 0.3;
    static constexpr double kWindowSeconds = 2;
    static constexpr double kRefillDelay = 0.3;
    static constexpr double kNextRoundDelay = 1;
    static constexpr double kFlightSeconds = 0.3;

    Game135();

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
    // Steps -------------------------------------------------------------------------------
    void prepareGame() override;
    void initGifts();
    Gift& addGift(int color, double x, double y);
    /// One frame of the heap: contacts, the margins' pushes, the steps.
    void stepGifts(double dt);
    void startRound();
    /// The colour with the most gifts in `counts` (index 1 to 4), a tie drawn at random.
    static int getMaxColor(const std::vector<int>& counts);
    /// Gifts of each colour in play, indexed 1 to 4.
    std::vector<int> countColors() const;
    void playersCanPick();
    void updateRound(double dt);
    void addGifts();
    /// The gift taken away at the end of its flight.
    void destroyGift(Gift* gift);
    void doParticleWin(double x, double y);
    void doParticleLose(double x, double y);

    // State -------------------------------------------------------------------------------
    std::shared_ptr<Sprite> layerBG;
    std::shared_ptr<Sprite> layerBall;
    std::shared_ptr<Sprite> layerPlayer;
    /// The gifts in play, in the order they were made.
    std::vector<std::unique_ptr<Gift>> vGifts;
    /// Scored gifts on their way to a puppet.
    std::vector<std::unique_ptr<Gift>> vFlying;
    std::vector<std::unique_ptr<Player>> vPlayers;
    int vNbRound = 0;
    /// 0 before the first window, 1 while a window is open, 2 between windows.
    int vMode = 0;
    double vRoundDuration = 0;
    int vHandHelpSide = 0;
    /// Touches that scored and touches that failed, for the tests.
    int vGoodTouches = 0;
    int vBadTouches = 0;

private:
};

} // namespace vyra::game135
