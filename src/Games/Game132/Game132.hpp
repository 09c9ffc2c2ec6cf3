#pragma once
/// Dancing couples. Five couples whirl over a ballroom floor, the two members of each couple
/// always mirrored through the field's centre. Each round one couple is asked: each player's
/// bubble shows one member of it. The first touch on a member of that couple decides the round:
/// the side whose bubble shows the touched dancer gets the point, whoever touched. The round
/// ends in a slow motion (the point comes at its end), then the dancers speed up again and the
/// next couple is asked. 60 s; the first to 5 points (less the side's handicap) wins.

#include <array>
#include <memory>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Field.hpp"
#include "Games/GameXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/Geometry.hpp"

namespace vyra::game132 {

class Game132;

/// One side's puppet and its bubble.
class Player {
public:
    static constexpr double kPuppetScale = 0.3;
    static constexpr Vec2 kPuppet0{field::kWidth / 2, 930};
    /// Where the asked dancer stands in the bubble, in the bubble's own units.
    static constexpr Vec2 kPicture{96, -100};
    static constexpr double kBubbleSeconds = 0.3;

    Player(Game132& game, int side);
    /// Fills the bubble with the side's member of couple k and opens it.
    void showBulle(int couple);
    /// Shrinks the bubble away.
    void hideBulle();
    /// Fades the bubble out.
    void hideBulleAlpha();
    /// The picture's place on the field.
    Vec2 picturePos() const;

    Game132* vGameRef;
    int vSide = 0;
    std::shared_ptr<MyPuppet> vPuppet;
    std::shared_ptr<Sprite> vBulle;
    /// The member shown in the bubble this round (1 or 2), 0 before the first question.
    int vMember = 0;
};

/// One dancer of one couple.
class Dancer {
public:
    static constexpr double kRadiusHit = 45;
    static constexpr double kInnerRadius = 50;

    Dancer(Game132& game, int couple, int member, double phase);
    /// One motion step; d is the frame's seconds already times the time factor.
    void onFrame(double d);
    /// The point lies less than the touch radius from the dancer.
    bool isHit(double x, double y) const;
    void showWin(int side);
    void showLost();
    void showAlpha();
    Vec2 pos() const { return {vX, vY}; }
    /// The frame of the dancer's parts: couple + 5 x (member - 1).
    static int frameOf(int couple, int member) { return couple + 5 * (member - 1); }
    /// Shows a dancer's look on a picture of "dancer" (its three parts).
    static void dress(kit::bitmapClip& picture, int couple, int member);

    Game132& vGameRef;
    std::shared_ptr<kit::bitmapClip> vGraf;
    int vPhase = 1; ///< the couple, 1 to 5
    int vSex = 1;   ///< the member, 1 or 2
    double vCX = 0, vCY = 0, vSpeedAngle = 0, vInnerAngle = 0, vDynAngle = 0;
    double vDynRadius = 0;
    double vX = 0, vY = 0;
    double vRadiusHit = kRadiusHit;
};

class Game132 final : public GameXXX {
public:
    static constexpr double kWidth = field::kWidth;
    static constexpr double kHeight = field::kHeight;
    static constexpr int kGameSeconds = 60;
    static constexpr int kTarget = 5;
    static constexpr int kCouples = 5;
    static constexpr double kSlowFactor = 0.97;
    static constexpr double kSlowEnd = 0.2;
    static constexpr double kRestartFactor = 0.1;
    static constexpr double kRestartSeconds = 0.5;
    static constexpr double kNextRoundSeconds = 1;
    static constexpr double kIAFollowSeconds = 0.5;

    enum Mode { Start = 0, Due = 1, Open = 2, Decided = 3 };
    enum IAMode { IAIdle = 0, IAScheduled = 1, IAWaiting = 3 };

    Game132();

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
    // Steps -----------------------------------------------------------------------------------
    /// Asks a new couple (never the one asked last) and opens both bubbles.
    void askQuestion();
    /// The member of the asked couple that scores for the side this round.
    int memberFor(int side) const;
    /// The dancer of a couple and member.
    Dancer& dancer(int couple, int member) { return *vDancers[size_t(2 * (couple - 1) + member - 1)]; }
    /// One attempt of the computer, for whatever the asked couple is when it fires.
    void iaAttempt();

    // State -----------------------------------------------------------------------------------
    PerSide<std::unique_ptr<Player>> vPlayers;
    std::vector<std::unique_ptr<Dancer>> vDancers;
    std::shared_ptr<Sprite> layerDancers;
    double vPhase = 0;
    int vMode = Start;
    int vAnswer = 0;
    bool vSwapSex = false;
    double vTimeCoef = 1;
    int vSlowTime = 0;
    int vLastScore = -1;
    int vIAMode = IAIdle;
    /// Computer attempts fired and taps made at random, for the tests.
    int vIAAttempts = 0;

private:
    void initGameGrafDone();
    void restart();
    void nextRound();
};

} // namespace vyra::game132
