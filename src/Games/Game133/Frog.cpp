/*
 * Moves one frog through its life: it waits on its bank, jumps a row at a time, rides logs between
 * jumps, and leaves the game by sinking, being knocked off or hopping past the far bank. Game133
 * drives it through startJump(), onFrame() and collide(), and land() chooses what follows a jump.
 * The frog calls back into the game to take itself off the list of frogs and, through
 * afterPlayerMove(), to let a new one be added.
 */
#include "Games/Game133/Frog.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/Vectors.hpp"
#include "Games/Field.hpp"
#include "Games/Game133/Game133.hpp"
#include "Games/Game133/River.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/Toolz.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game133 {

namespace {
/// The row after `row` for a side: up for side 0, down for side 1, with no row 0.
int nextRow(int side, int row)
{
    // Row 0 does not exist, so a step that hits it goes one further: side 0 runs -3, -2, -1, 1, 2,
    // 3, 4 and side 1 the reverse.
    int next = side == 0 ? row + 1 : row - 1;
    if (next == 0) next = side == 0 ? 1 : -1;
    return next;
}
} // namespace

Player::Player(Game133& game, int side, double) : vGame(game), vSide(side), vCurLine(side == 0 ? -3 : 3)
{
    // The draw puts side 0 between 0.15 and 0.60 of the width; side 1 gets the mirrored range,
    // 0.40 to 0.85.
    double x = (kStartX + kStartSpread * kit::Toolz::random()) * field::kWidth;
    if (side == 1) x = field::kWidth - x;
    vPos = {x, Game133::getPosLine(vCurLine)};
    vPuppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
    if (vPuppet && game.layerPuppet) {
        vPuppet->setScale(vScaleRest);
        vPuppet->setRotation(side == 0 ? 0 : 180);
        game.layerPuppet->addChild(vPuppet);
    }
    place();
}

void Player::place()
{
    if (!vPuppet) return;
    vPuppet->setPosition(vPos.x, edgeY(vPos.y, kPuppetShift));
}

void Player::hide()
{
    vHidden = true;
    if (vPuppet) vPuppet->setAlpha(0);
}

void Player::appear()
{
    // The call comes delayed, so the frog may have sunk or been knocked off meanwhile; its puppet
    // must then stay on its way out.
    if (vFallen || vPushDir) return;
    vHidden = false;
    if (!vPuppet) return;
    // The slide runs from beyond the edge to where the puppet stands now, so it must be in place
    // first.
    place();
    vPuppet->setAlpha(1);
    const double from = vSide == 0 ? field::kHeight + kAppearFrom : -kAppearFrom;
    vGame.tweens().from(vGame.scope(), vPuppet, kAppearSeconds, {{Prop::Y, from}});
}

// Jumps ---------------------------------------------------------------------------------------

void Player::startJump()
{
    vCurLine = nextRow(vSide, vCurLine);
    vStartY = vPos.y;
    vTargetY = Game133::getPosLine(vCurLine);
    vPercent = 0;
    vJumping = true;
    // With no log set, ride() is skipped and x stays fixed for the whole jump.
    vCurTronc = nullptr;
    oneJumpDone = true;
    // This also disarms a pending shakeCheck(): jumping in time saves a wobbling frog.
    isShaking = false;
    if (vPuppet && vGame.layerPuppet) {
        vGame.tweens().killTweensOf(vPuppet.get()); // an appearing slide ends where it is going
        vGame.layerPuppet->setChildIndex(vPuppet.get(), vGame.layerPuppet->numChildren() - 1);
    }
}

void Player::onFrame(double dt)
{
    if (vPushDir || vFallen) return;
    if (vJumping) {
        // 27 steps make the 0.45 s: a hair of rounding must not add a 28th.
        constexpr double kSlack = 1e-9;
        vPercent = std::min(1.0, *vPercent + dt / vJumpDelay);
        if (*vPercent >= 1 - kSlack) {
            vPercent = 1;
            vJumping = false;
            // After a score land() has already started the next hop, with vJumping set and
            // vPercent at 0, which is why vJumping is tested again below.
            if (!land()) return;
        }
        if (vJumping) {
            vPos.y = vStartY + *vPercent * (vTargetY - vStartY);
        }
        // Half a sine wave over the jump: scale 0.3 at both ends, 0.3 x 1.2 = 0.36 halfway.
        if (vPuppet) vPuppet->setScale(vScaleRest * (1 + kSwell * std::sin(*vPercent * kPi)));
        place();
    }
    if (vCurTronc && !vJumping) ride();
}

bool Player::land()
{
    vPos.y = vTargetY;
    if (std::abs(vCurLine) <= 2) {
        Line* line = vGame.getLineFromNum(vCurLine);
        Tronc* log = line ? line->searchTronc(vPos.x) : nullptr;
        if (!log) {
            fall();
            // The frog is off the list by now, so the game looks only at the others when it
            // decides on a new one.
            vGame.afterPlayerMove(vSide);
            return false;
        }
        vCurTronc = log;
        vPosOnTronc = vPos.x - log->left();
        if (vPosOnTronc < vTroncLimit || vPosOnTronc > log->getWidth() - vTroncLimit) {
            isShaking = true;
            const int shake = ++vShake;
            if (vPuppet) vPuppet->animBad();
            vGame.delayedCall(kShakeFirst, [self = shared_from_this(), shake] {
                if (self->vShake == shake) self->shakeCheck(false);
            });
        }
        vGame.afterPlayerMove(vSide);
        return true;
    }
    if (std::abs(vCurLine) == 4) {
        // The hop off the field after a point.
        auto self = shared_from_this();
        vGame.removePlayer(*this);
        if (vPuppet) vPuppet->removeFromParent();
        vFallen = true;
        vGame.afterPlayerMove(vSide);
        return false;
    }
    // The far bank.
    hasWon = true;
    vGame.sfxGood();
    vGame.vInterface->addScoreSide(vSide, 1);
    if (vGame.vInterface->vScoreMaxReached) return true; // it stays; the game ends
    vGame.addParticleWin(vSide, vPos.x, vPos.y);
    // hasWon stays set during this extra hop, so canJump() holds the side back for another 0.45 s,
    // until row 4 or -4 removes the frog.
    startJump();
    return true;
}

void Player::ride()
{
    const double carried = vCurTronc->left() + vPosOnTronc;
    // At the margin the frog stands still while the log slides on under it, since vPosOnTronc is
    // kept. It falls once the trailing end has passed: drifting right, when left() exceeds
    // field::kWidth - 50.
    const double held = std::clamp(carried, vTroncMarge, field::kWidth - vTroncMarge);
    vPos.x = held;
    if (held != carried && (held < vCurTronc->left() || held > vCurTronc->right())) {
        fall();
        return;
    }
    place();
}

void Player::dropTronc(const Tronc& log)
{
    // The log is about to be destroyed, so the plain pointer to it has to be cleared here.
    if (vCurTronc != &log) return;
    vCurTronc = nullptr;
    if (!vJumping) fall();
}

// Runs twice for one shaky landing, after 0.4 s and 0.3 s later, so a frog that stays put slips
// 0.7 s after landing.
void Player::shakeCheck(bool last)
{
    if (!isShaking || vFallen || vPushDir || !vCurTronc || !vGame.isRunning()) return;
    if (!last) {
        const int shake = vShake;
        vGame.delayedCall(kShakeSecond, [self = shared_from_this(), shake] {
            if (self->vShake == shake) self->shakeCheck(true);
        });
        return;
    }
    // It slips off the log's front end, seen just beyond it, or off its back end where it is.
    const Tronc& log = *vCurTronc;
    const int dir = log.vLine.vDir;
    // On a log drifting right with its right end at 400, the frog is set to x = 415 and sinks
    // there.
    if (dir > 0 && vPosOnTronc > log.getWidth() - vTroncLimit) vPos.x = log.right() + vTroncLimit;
    if (dir < 0 && vPosOnTronc < vTroncLimit) vPos.x = log.left() - vTroncLimit;
    place();
    fall();
}

// Falls and pushes ----------------------------------------------------------------------------

void Player::fall()
{
    if (vFallen) return;
    vFallen = true;
    isShaking = false;
    vCurTronc = nullptr;
    // Keeps the frog alive to the end of this method, whatever references removePlayer() drops.
    auto self = shared_from_this();
    if (vPuppet) {
        vPuppet->animLose();
        // The tween holds the puppet itself, so the sinking can outlast the frog.
        auto puppet = vPuppet;
        vGame.tweens().to(vGame.scope(), puppet, kSinkSeconds, {{Prop::Scale, 0}},
                          {.onComplete = [puppet] { puppet->removeFromParent(); }});
    }
    vGame.addParticleWater(vSide, vPos.x, vPos.y);
    vGame.removePlayer(*this);
    vGame.sfxPlay("g133_plouf");
}

bool Player::collide(Player& other)
{
    // The game walks a copy of its list, where a frog knocked off earlier in the same frame still
    // appears.
    if (vPushDir || other.vPushDir) return false;
    if (std::hypot(vPos.x - other.vPos.x, vPos.y - other.vPos.y) >= vCollideRadius) return false;
    // A frog in the air beats one that is not.
    if (vJumping != other.vJumping) {
        if (vJumping) other.isPushed(vPos);
        else isPushed(other.vPos);
        return true;
    }
    // Otherwise the greater progress wins: 0.6 against 0.3 knocks the other off. A tie, or a frog
    // that has never jumped, goes against this one.
    if (vPercent && other.vPercent && *vPercent > *other.vPercent) other.isPushed(vPos);
    else isPushed(other.vPos);
    return true;
}

void Player::isPushed(Vec2 from)
{
    vPushDir = scaledTo(Vec2{vPos.x - from.x, vPos.y - from.y}, kPushLength);
    isShaking = false;
    vCurTronc = nullptr;
    auto self = shared_from_this();
    // Off the list at once, the frog no longer holds up its side's jumps. The call for a new frog
    // waits 0.4 s for the push to end, and the callback keeps this one alive until then.
    vGame.removePlayer(*this);
    vGame.sfxPlay("g133_push");
    auto done = [self] {
        if (self->vPuppet) self->vPuppet->removeFromParent();
        if (self->vGame.isRunning()) self->vGame.afterPlayerMove(self->vSide);
    };
    if (vPuppet) {
        vGame.tweens().killTweensOf(vPuppet.get());
        vGame.tweens().to(vGame.scope(), vPuppet, kPushSeconds,
                          {{Prop::Y, edgeY(vPuppet->y(), kPushBack)}, {Prop::Alpha, 0}}, {.onComplete = done});
    } else {
        vGame.delayedCall(kPushSeconds, done);
    }
}

} // namespace vyra::game133
