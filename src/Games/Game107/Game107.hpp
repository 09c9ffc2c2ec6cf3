#pragma once
/// Rope race to the cupcake. Each player pulls in a rope of coloured segments, one of two
/// colours each, by tapping the button of the colour of the segment at the rope's end; a right
/// colour scores and may swap his two buttons, a wrong one takes his buttons away for a moment.
/// The first to pull in his whole rope reaches his cupcake and wins at once; otherwise after
/// 60 s the larger share of its rope wins. Both ropes start with the same 30 colours; a rope is
/// five segments longer per level of the opponent's handicap.
///
/// Input comes only through four fixed tap zones, two along each edge; a zone gives the colour
/// of the button now shown on its side of the screen, whoever touches it.

#include <array>
#include <memory>
#include <vector>

#include "Games/Common/PerSide.hpp"
#include "Games/Field.hpp"
#include "Games/GameXXX.hpp"

namespace vyra {
class MyPuppet;
}

namespace vyra::kit {
class bitmapClip;
}

namespace vyra::game107 {

class Game107;

/// One side's rope with its cupcake at the far end.
class CupCake {
public:
    /// Distance between two segments along the rope, and the cupcake's on the other side.
    static constexpr double vSize = 130;
    static constexpr double kCupcakeAt = -190;

    struct Segment {
        int color = 1;
        std::shared_ptr<kit::bitmapClip> picture;
    };

    CupCake(Game107& game, int side, std::vector<int> colors);

    /// Matches the colour against the segment to match; true when it was right. Once the rope
    /// is used up nothing matches.
    bool onColor(int color);
    /// The colour of the segment to match; 0 once the rope is used up.
    int getColorWanted() const;
    bool usedUp() const { return vCur < 0; }
    int size() const { return int(vSeq.size()); }
    /// The container's x for a segment index (or for a used-up rope).
    double xFor(int cur) const;
    void onWin();
    void onLost() {}
    /// Segments beyond the one to match that can show on the field.
    static constexpr int kNearSegments = 5;
    void showNear();

    std::vector<Segment> vSeq;
    int vCur = 0;
    int vSide = 0;
    std::shared_ptr<Sprite> vGraf;
    std::shared_ptr<kit::bitmapClip> vCupcake;
    std::shared_ptr<kit::bitmapClip> vArrow;

private:
    Game107& vGame;
};

/// One side's readiness and button order.
class Player {
public:
    explicit Player(std::shared_ptr<CupCake> cupcake) : cupcake(std::move(cupcake)) {}
    void setShuffleTab(const std::vector<std::array<int, 2>>& list)
    {
        vShuffle = list;
        vShuffleIndex = 0;
    }
    /// Moves to the next order (after the last back to the first) and makes it current.
    void getShuffle()
    {
        if (vShuffle.empty()) return;
        vShuffleIndex = (vShuffleIndex + 1) % int(vShuffle.size());
        vCurShuffle = vShuffle[size_t(vShuffleIndex)];
    }

    std::shared_ptr<CupCake> cupcake;
    bool ready = false;
    std::vector<std::array<int, 2>> vShuffle;
    int vShuffleIndex = 0;
    std::array<int, 2> vCurShuffle{1, 2};
};

class Game107 final : public GameXXX {
public:
    static constexpr int kGameSeconds = 60;
    static constexpr int vNbColor = 2;
    static constexpr int vNbCordes = 30;
    static constexpr int vNbCordesAddHandicap = 5;
    /// The buttons' shown places, the fixed zones' centres and radius.
    static constexpr double kLeftX = 0.25 * field::kWidth;
    static constexpr double kRightX = 0.75 * field::kWidth;
    static constexpr double kZoneLeftX = 118;
    static constexpr double kZoneRightX = 499;
    static constexpr double kZoneY[2] = {876, 83};
    static constexpr int kZoneWidth = 240;
    /// A wrong tap: the buttons shrink, stay away, grow back; the fallback restore after it.
    static constexpr double kHideSeconds = 0.2;
    static constexpr double kAwaySeconds = 0.6;
    static constexpr double kFallbackSeconds = 0.6;
    /// The computer's taps land on this line of its band.
    static constexpr double kIATapY = 0.15 * field::kWidth;
    static constexpr double kIAError[4] = {0, 0.7, 0.3, 0.07};

    /// What a tap zone carries.
    struct Zone {
        int button = 0;
        int color = 1;
        int side = 0;
    };

protected:
    void initGame() override;
    void showHandHelp() override;
    void onStartGame() override;
    void onFrame(double dt) override;
    void onFrameIA(double dt) override;
    void onEndGame(int winner) override;
    void addHashState(StateHash& hash) const override;

public:
    void initGameGraf();
    void prepareGame() override;
    void addButton(int side, int color, double x, double y);
    void onClickButton(const Zone& zone);
    /// The colour a zone gives now: that of its side's button shown on the zone's half.
    int zoneColor(const Zone& zone) const;
    void resetButtons(int side, bool atOnce = false);
    void hideButtons(int side);
    void forceHideButtonsEnd(int side);
    void seatReadyAgain(int side);
    /// The side's button of a colour.
    std::shared_ptr<kit::bitmapClip>& button(int side, int color) { return vButtons[size_t(side * 2 + color - 1)]; }

    void onScoreSide(int side);
    void onCupcakeReached(int side);

    PerSide<std::unique_ptr<Player>> vPlayers;
    PerSide<std::shared_ptr<MyPuppet>> vPuppets;
    std::array<std::shared_ptr<kit::bitmapClip>, 4> vButtons;
    PerSide<double> vLastError{0, 0};
    bool vIALastError = false;

private:
    void stopRestore(int side);
};

} // namespace vyra::game107
