#pragma once
/// Roll: a coin race up a tall tower of platforms. Two balls, each with its player's puppet
/// balancing on top, roll by themselves from side to side; each player has one jump button.
/// A coin waits at the top; the ball that touches it scores, then both balls fly back to their
/// starts and the next coin comes into play. The first to five coins wins at once, otherwise
/// the one with more after 60 seconds.
///
/// The screen is split down the middle: each player sees the whole tower at half size, upright
/// from their own edge (view 0 in the right half for side 0, view 1 in the left half turned
/// for side 1). Each player's button is the quarter of the screen nearest to him in his half.
///
/// The tower is three sections, each drawn in several layouts picked at random. The layout
/// clip `G203_BG` holds the collision shapes, `G203_Level` the same walls drawn, and
/// `G203_PortionN_ia` the computer's jump map of each section, on the same frames.

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Common/ArtTable.hpp"
#include "Games/Game203/Motion.hpp"
#include "Games/GameXXX.hpp"
#include "platform/Geometry.hpp"

namespace vyra {
class MovieClip;
class MyPuppet;
namespace kit {
class bitmapClip;
class particles;
} // namespace kit
} // namespace vyra

namespace vyra::game203 {

class Game203 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 60;
    static constexpr int kScoreMax = 5;
    static constexpr int kCoinPoints = 1;
    static constexpr int kPortions = 3;
    /// A game uses at most this many coins: every pick-up scores and five end the game.
    static constexpr int kCoinsNeeded = 9;
    static constexpr double kBGScale = 0.5;
    static constexpr double kPuppetScale = 0.3;
    static constexpr double kScreenWidth2 = 305;
    /// The drawn level's height in level units: the field's at half size.
    static constexpr double kLevelHeight = 1920;
    /// Where the coin in play waits, in level units.
    static constexpr Vec2 kCoinTop{305, -1808};
    static constexpr double kCoinFlySeconds = 1;
    /// Seconds of the flight back per level unit of height.
    static constexpr double kFlySecondsPerUnit = 0.001;
    /// Layout units per drawn platform frame, and the drawn platforms' scale.
    static constexpr double kWallFrameWidth = 61;
    static constexpr double kWallScale = 0.61;
    /// Natural width of a platform's first frame and height of a block's first frame.
    static constexpr double kWallUnit = 100;
    static constexpr double kBlockFrameHeight = 32;
    /// The computer jumps only while more than this far below the coin.
    static constexpr double kIABelowCoin = 16;
    /// Where the computer taps: inside side 1's button quarter.
    static constexpr Vec2 kIATap{152.5, 32};

protected:
    // Hooks -----------------------------------------------------------------------------
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEventDown(const MyTouch& touch) override;
    void onEventUp(const MyTouch& touch) override;
    void onEndGame(int winner) override;
    void onDestroy() override;
    void addHashState(StateHash& hash) const override;

public:
    // Steps -------------------------------------------------------------------------------
    /// Reads the collision shapes and start markers of the layout clip on the given frames.
    static void readLevel(MovieClip& layout, const std::array<int, kPortions>& frames, Motion& motion,
                          PerSide<Vec2>& starts);
    /// Shows the drawn level on the given frames, each wall on its drawn frame and scale.
    static void reskinLevel(MovieClip& level, const std::array<int, kPortions>& frames);
    /// Uses these layouts for the collisions, the starts and the jump map (the drawn level is
    /// converted from them at the start of a play).
    void applyLayouts(const std::array<int, kPortions>& frames);
    /// The computer's jump map has a drawn pixel at a level point.
    bool jumpMapHit(Vec2 level) const;
    /// The computer would jump now if its draw allowed: runner 1 below the coin in play, not
    /// rising, its foot on the jump map.
    bool iaWantsJump() const;
    /// The same rule for either runner: the jump map serves both sides alike.
    bool wantsJump(int side) const;
    /// The next coin comes into play (none while one is in play or none is left).
    void addCoinToGame(bool first = false);
    void coinAnimation();
    /// A runner back at its start: in play again.
    void restartPerso(int side, int taker);
    /// The coin in play, in level units; none when no coin is in play.
    std::optional<Vec2> coinInPlay() const;
    /// The runner of `side` touches the point (level units) with its clip, puppet included.
    bool touches(int side, Vec2 level) const;
    void setPress(int side, bool held);

    // State -------------------------------------------------------------------------------
    Motion vMotion;
    std::array<int, kPortions> vFrameRandom{1, 1, 1};
    int vNBCoins = 0;
    PerSide<Vec2> vPosStart{};
    std::vector<std::shared_ptr<kit::bitmapClip>> vCoinList, vCoinList2;
    /// Resting places of the coins not yet used, in the coin lists' order.
    std::vector<Vec2> vCoinRest;
    std::shared_ptr<kit::bitmapClip> vActiveCoin, vActiveCoin2;
    int vActiveCoinIndex = -1;
    /// Coins taken, with the taker code of each: 1 side 0, 2 side 1, 0 both.
    std::vector<int> vTakers;
    /// The coin drawn for each coming into play: an index among the coins left then.
    std::vector<int> vCoinDraws;
    /// Coins come into play so far.
    int vCoinsDrawn = 0;
    std::array<std::shared_ptr<kit::particles>, 4> vParticles;
    std::shared_ptr<Sprite> vMCIAJump;
    std::shared_ptr<Sprite> vBCBG, vBCBG2, vSCoins, vSCoins2;
    /// Runner clips: 0 and 1 in view 0 (sides 0 and 1), 2 and 3 their copies in view 1.
    std::array<std::shared_ptr<kit::bitmapClip>, 4> vBCPerso;
    /// Puppets: side 0's in views 0 and 1, side 1's in views 0 and 1.
    std::array<std::shared_ptr<MyPuppet>, 4> vPuppets;
    std::shared_ptr<kit::bitmapClip> vButton1, vButton2;
    /// The level drawn for this play's layouts; converted again at every start.
    ArtCache vLevelImages;

private:
    void initGameGraf();
    void prepareGame() override;
    void placeRunners();
    void placeRunner(int side);
    /// Both clips of a runner: run loop or jump pose.
    void runnerAnim(int side, bool running);
    void takeCoin(const std::array<bool, 2>& touched);
    void flyBack(int side, int taker);
    void startTrail(int side);
    void stopTrails(int side, bool now);
    std::shared_ptr<kit::bitmapClip> clip(int side, int view) const { return vBCPerso[size_t(side + 2 * view)]; }
};

} // namespace vyra::game203
