/*
 * Runs one side's turns from the frame loop: a finished shot is closed, a waiting ball is made
 * when there is none, and its timer counts until it fires. Taps and the timer both end in
 * startShoot, which puts the ball on the shared board; scoring is left to the game's checkScore.
 * The waiting ball stays in vNextBall, hidden, until its shot is resolved, and that is what holds
 * back the next one. Both sequences must be filled before the first frame.
 */
#include "Games/Game102/Player.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Game102/Game102.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game102 {

namespace {
/// Row positions of the timer triangles.
constexpr double kTriangleRow0 = 7.25;
constexpr double kTriangleRow1 = -0.25;
/// Past this share of its time the waiting ball starts to wobble.
constexpr double kShakeFrom = 0.75;
constexpr double kShakeDegrees = 15;
constexpr double kShakeStep = 0.15;
constexpr int kShakeRepeats = 51;
constexpr double kHalfHeight = Game102::kHeight / 2;
} // namespace

Player::Player(Game102& game, int side) : vGameRef(game), vSide(side) {}

void Player::initSeqCol(const std::vector<int>& list)
{
    vSeqCol = list;
    if (vSide == 1)
        for (int& c : vSeqCol) c = kNbCol - 1 - c;
}

int Player::getNextColor()
{
    const int color = vSeqColor.front();
    std::rotate(vSeqColor.begin(), vSeqColor.begin() + 1, vSeqColor.end());
    return color;
}

int Player::getNextCol()
{
    const int c0 = vSeqCol.front();
    // The entry moves to the end once per ball, however many columns are skipped below, so the
    // sequence advances one step per ball. With c0 = 3 the columns are tried as 3, 4, 0, 1, 2.
    std::rotate(vSeqCol.begin(), vSeqCol.begin() + 1, vSeqCol.end());
    for (int i = 0; i < kNbCol; ++i) {
        const int col = (c0 + i) % kNbCol;
        if (canShoot(col)) return col;
    }
    return 2;
}

void Player::onFrame(double dt)
{
    // The order matters: closing the shot empties vNextBall, so checkNextColor can make the next
    // ball at once, and its timer already counts this frame's dt.
    checkEndShooting();
    checkNextColor();
    updateAutoShoot(dt);
}

void Player::checkEndShooting()
{
    if (!isShooting || vGameRef.vBoard.anyFalling(vSide)) return;
    if (vGameRef.checkScore(vSide)) return; // a chain: look again once the balls have settled
    isShooting = false;
    if (vNextBall && vNextBall->vGraf) vNextBall->vGraf->removeFromParent();
    vNextBall.reset();
}

void Player::checkNextColor()
{
    if (vNextBall) return;
    const int color = getNextColor();
    const int col = getNextCol();
    vNextBall = std::make_shared<Ball>(vSide, color, col, vSide == 0 ? int(kEntryRow0) : int(kEntryRow1));
    vNextBall->vGraf = vGameRef.ballGraf(vSide, color);
    if (vNextBall->vGraf) {
        vGameRef.refreshPos(*vNextBall);
        vGameRef.vGame->addChild(vNextBall->vGraf);
    }
    ++vBallsMade;
    initAutoShoot(col, color);
}

void Player::initAutoShoot(int col, int color)
{
    AutoShoot& a = vAutoShoot;
    // The decay comes before the first use: the first ball gets 3.9 s, the second 3.8 s, and from
    // about the 25th on the time stays at 1.5 s.
    a.timerMax = std::max(a.timerMin, a.timerMax - a.timerDecay);
    a.timerDone = 0;
    a.mode = 1;
    a.removed = false;
    a.color = color;
    a.col = col;
    vNextBallShake = 0;

    const int frame = vGameRef.grafFrame(color);
    const double row = vSide == 0 ? kTriangleRow0 : kTriangleRow1;
    const double turn = vSide == 0 ? 0 : 180;
    a.grafBorder = Sprite::make();
    if (auto border = vGameRef.image("triangleborder"))
        for (int c = 0; c < kNbCol; ++c) {
            auto outline = kit::bitmapClip::create(border);
            outline->gotoAndStop(frame);
            outline->setScale(Game102::vScaleGrafAutoShoot);
            outline->setRotation(turn);
            vGameRef.setPos(*outline, c, row);
            a.grafBorder->addChild(outline);
        }
    a.grafInside = kit::bitmapClip::create(vGameRef.image("triangle"));
    a.grafInside->gotoAndStop(frame);
    a.grafInside->setScale(0);
    a.grafInside->setRotation(turn);
    vGameRef.setPos(*a.grafInside, col, row);
    vGameRef.vLayerShoot->addChild(a.grafBorder);
    vGameRef.vLayerShoot->addChild(a.grafInside);
}

void Player::removeAutoShoot()
{
    AutoShoot& a = vAutoShoot;
    a.removed = true;
    if (a.grafBorder) a.grafBorder->removeFromParent();
    if (a.grafInside) a.grafInside->removeFromParent();
    a.grafBorder.reset();
    a.grafInside.reset();
}

void Player::updateAutoShoot(double dt)
{
    AutoShoot& a = vAutoShoot;
    if (a.removed || !vNextBall || (vNextBall->vGraf && !vNextBall->vGraf->visible())) return;
    if (a.mode != 1) return;
    a.timerDone += dt;
    if (a.timerDone > a.timerMax) {
        a.mode = 0;
        startShoot(vNextBall->vCol);
        // startShoot removes the timer itself when it shoots but returns earlier when it refuses.
        // A second call does no harm, because the pictures are tested first.
        removeAutoShoot();
        return;
    }
    const double p = a.timerDone / a.timerMax;
    // Growth is quadratic, slow at first: at half time the scale is 1.5 x 0.25 = 0.375, and it
    // reaches the outline's 1.5 as the time runs out.
    if (a.grafInside) a.grafInside->setScale(Game102::vScaleGrafAutoShoot * p * p);
    // vNextBallShake lets the wobble start once per ball. Its 51 repeats of 0.15 s outlast the
    // last quarter of even the longest timer, just under 1 s.
    if (p > kShakeFrom && vNextBallShake == 0 && vNextBall->vGraf) {
        vNextBallShake = 1;
        auto& graf = vNextBall->vGraf;
        const double base = vSide == 0 ? 0 : 180;
        graf->setRotation(base - kShakeDegrees);
        vGameRef.tweens().to(vGameRef.scope(), graf, kShakeStep, {{Prop::Rotation, base + kShakeDegrees}},
                             {.repeat = kShakeRepeats, .yoyo = true});
    }
}

void Player::onMDown(const MyTouch& touch)
{
    if (vSide == 0 ? touch.y < kHalfHeight : touch.y > kHalfHeight) return;
    // floor, not a plain cast: a touch just left of the board, say at -0.3 cells, must give -1 and
    // be refused, while a cast would give column 0.
    const int col = int(std::floor((touch.x - kPos0X) / kCellSize));
    if (col < 0 || col >= kNbCol || !canShoot(col)) return;
    startShoot(col);
}

bool Player::canShoot(int col) const
{
    const Board& board = vGameRef.vBoard;
    return !board.anyFalling(vSide) && !board.columnFull(vSide, col);
}

void Player::startShoot(int col)
{
    // The timer comes here without the canShoot test of a tap, so the column is checked again
    // below.
    if (!vNextBall || isShooting) return;
    Board& board = vGameRef.vBoard;
    if (!board.isFree(col, outerRow(vSide))) return;
    // The outer cell may be free in the last check while a falling ball is bound for it: the
    // shot would come to rest beyond the board.
    if (!inHalf(vSide, board.getRowFinal(vSide, col))) return;
    vGameRef.addNewBall(vSide, vNextBall->vColor, col);
    isShooting = true;
    removeAutoShoot();
    vGameRef.sfxSwipe();
    if (vNextBall->vGraf) {
        // The wobble would otherwise go on turning the hidden picture.
        vGameRef.tweens().killTweensOf(vNextBall->vGraf.get());
        vNextBall->vGraf->setVisible(false);
    }
}

} // namespace vyra::game102
