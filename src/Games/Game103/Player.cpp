/*
 * Turns a side's touches into a choice and moves its item pictures. onTapDown and forceChoice both
 * end in doChoice, which reports to the game once the items have moved; the game then calls
 * goCenter if the round has a winner, and resetItems before the next one. vChoice decides whether
 * a tap on the strip counts, and startCountDown sets it back to kNone.
 */
#include "Games/Game103/Player.hpp"

#include "Games/Game103/Game103.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game103 {

namespace {
constexpr double W = Game103::kWidth;
constexpr double H = Game103::kHeight;
constexpr double kMove = 0.3;
constexpr double kDimmed = 0.3;
constexpr double kCenterDelay = 0.5;
constexpr double kBurstSide = 100;
constexpr double kBurstPower = 0.25;
/// A side's touches start at this height of its own view.
constexpr double kStripTop = 0.6 * H;
} // namespace

Player::Player(Game103& game, int side) : vSide(side), vGameRef(game)
{
    const double xs[kItemCount] = {0.2 * W, 0.5 * W, 0.8 * W};
    for (int k = 0; k < kItemCount; ++k) {
        const Vec2 home{xs[k], 0.85 * H};
        // Side 1 is side 0 turned about the field's centre: item 0 at (0.2 W, 0.85 H) lies at (0.8
        // W, 0.15 H) there.
        vPos[size_t(k)] = side == 0 ? home : Vec2{W - home.x, H - home.y};
    }
    vDest = side == 0 ? Vec2{0.5 * W, 0.6 * H} : Vec2{0.5 * W, 0.4 * H};
    if (!game.vGame) return;
    for (int k = 0; k < kItemCount; ++k) {
        auto item = game.getItem(k + 1);
        if (!item) continue;
        item->setPosition(vPos[size_t(k)].x, vPos[size_t(k)].y);
        if (side == 1) item->setRotation(180);
        vItems[size_t(k)] = item;
        addChild(item);
    }
}

int Player::itemAt(double x, double y)
{
    if (y < kStripTop) return -1;
    // The thirds leave no gaps, and a touch beyond either end still counts for the outer item.
    if (x < W / 3) return 0;
    if (x < 2 * W / 3) return 1;
    return 2;
}

void Player::onTapDown(const MyTouch& touch)
{
    const MyTouch t = vSide == 1 ? vGameRef.getSym(touch) : touch;
    const int item = itemAt(t.x, t.y);
    if (item < 0 || vChoice != kNone) return;
    doChoice(item);
}

void Player::forceChoice()
{
    if (vChoice == kNone) doChoice(kNoItem);
}

void Player::doChoice(int choice)
{
    // Set before any animation, so a second tap or the empty bar cannot change the pick.
    vChoice = choice;
    auto& tw = vGameRef.tweens();
    for (int k = 0; k < kItemCount; ++k) {
        const auto& item = vItems[size_t(k)];
        if (!item) continue;
        // kNoItem is 4 and matches no k, so an empty hand dims all three items.
        if (k == choice)
            tw.to(vGameRef.scope(), item, kMove, {{Prop::X, vDest.x}, {Prop::Y, vDest.y}, {Prop::Alpha, 1}});
        else
            tw.to(vGameRef.scope(), item, kMove, {{Prop::Alpha, kDimmed}});
    }
    vGameRef.delayedCall(kMove, [g = &vGameRef] { g->verifChoiceDone(); });
    if (choice == kNoItem) return;
    const Vec2 home = vPos[size_t(choice)];
    if (auto art = vGameRef.image("particle_" + std::to_string(choice)))
        kit::particleManager::getInstance().showParticles(
            vGameRef, Rect{home.x - kBurstSide / 2, home.y - kBurstSide / 2, kBurstSide, kBurstSide}, art,
            {.power = kBurstPower, .side = vSide});
    vGameRef.sfxTap();
}

void Player::goCenter(double scale)
{
    // An empty hand has no picture to move, and its 4 would index past vItems.
    if (vChoice < 0 || vChoice >= kItemCount) return;
    const auto& item = vItems[size_t(vChoice)];
    if (!item) return;
    // The delay lets doChoice's 0.3 s move end first, since both tween the same X and Y.
    vGameRef.tweens().to(vGameRef.scope(), item, kMove,
                         {{Prop::X, Game103::kCenter.x}, {Prop::Y, Game103::kCenter.y}, {Prop::Scale, scale}},
                         {.delay = kCenterDelay});
}

void Player::resetItems()
{
    for (int k = 0; k < kItemCount; ++k) {
        const auto& item = vItems[size_t(k)];
        if (!item) continue;
        vGameRef.tweens().to(vGameRef.scope(), item, kMove,
                             {{Prop::X, vPos[size_t(k)].x}, {Prop::Y, vPos[size_t(k)].y}, {Prop::Alpha, 1}, {Prop::Scale, 1}});
    }
}

} // namespace vyra::game103
