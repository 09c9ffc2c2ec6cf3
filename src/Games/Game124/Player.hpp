#pragma once
/// One player of the skewer game: his arrows over the three piles, the pile he takes, his five
/// columns of pieces along his edge and the skewers they form.

#include <array>
#include <memory>
#include <vector>

#include "Games/Game124/Pieces.hpp"
#include "platform/Geometry.hpp"

namespace vyra {
class MyPuppet;
class Sprite;
namespace kit {
class bitmapClip;
}
} // namespace vyra

namespace vyra::game124 {

class Game124;

class Player {
public:
    static constexpr int kColumns = 5;
    static constexpr int kMaxPerCol = 10;
    /// Rows of a column stand this far apart.
    static constexpr double kRowStep = 30;
    static constexpr double kArrowY = 0.656;
    static constexpr double kPreviewY = 0.7;
    static constexpr double kGoalX = 0.689;
    static constexpr double kGoalY = 0.958;
    static constexpr double kColumnStep = 0.098;
    static constexpr Vec2 kPuppetAt{0.18, 0.98};
    static constexpr double kPuppetScale = 0.4;
    static constexpr Vec2 kBannerAt{0.65, 0.8};
    /// The skewer slides in from this far (W / 2) beside the goal line.
    static constexpr double kSkewerRun = 0.5;
    static constexpr Vec2 kFlyOff{-120, -150};

    Player(Game124& game, int side);

    /// A point of side 0's layout (field fractions or units) as this side sees it.
    Vec2 place(Vec2 side0) const;
    double turn() const { return vSide == 0 ? 0 : 180; }
    /// Where piece `row` (0 at the bottom) of the column of `value` stands.
    Vec2 columnPlace(int value, int row) const;
    Vec2 goalPos() const;

    void onFrame(double dt);
    /// Three arrows grow in over the piles; from then on he may take one.
    void showArrow();
    /// The three arrows of the hand help, in a container of their own.
    std::shared_ptr<Sprite> previewArrow() const;
    /// He takes the pile, or none when his time ran out.
    void onSpot(Spot* spot);
    /// The opponent took pile `num`: its arrow goes and his countdown starts.
    void removeArrow(int num);
    /// His countdown ran out: nothing for him this round.
    void forceMove();
    /// Forms a skewer from the bottom row when every column holds a piece.
    bool checkScore();

    Game124& vGame;
    const int vSide;
    bool canPlay = false;
    std::shared_ptr<MyPuppet> vPuppet;
    std::shared_ptr<kit::bitmapClip> vGoalLine;
    std::shared_ptr<kit::bitmapClip> vStick;
    std::array<std::shared_ptr<Sprite>, 3> vArrows;
    std::array<std::vector<std::shared_ptr<Diamond>>, kColumns> vCols;
    std::unique_ptr<Countdown> vCountdown;
    /// Skewers formed, counted when they form (the score follows 0.625 s later).
    int vSkewers = 0;

private:
    Player& opponent() const;
    std::shared_ptr<Sprite> makeArrow(int num, double y) const;
    void shrinkArrow(int num, bool chosen);
    void stopCountdown();
    void layoutColumns();
    void burst(int value);
    void scoreSkewer(std::shared_ptr<kit::bitmapClip> skewer, std::vector<std::shared_ptr<Diamond>> pieces);
};

} // namespace vyra::game124
