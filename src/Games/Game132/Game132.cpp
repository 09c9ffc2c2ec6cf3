/*
 * Runs rounds in which each side's bubble shows one dancer of the same couple and the first touch
 * on either of the two decides. onFrame drives the course: vMode goes from Start to Due,
 * askQuestion opens the round and onEventDown sets Decided. Then vSlowTime slows the dance, the
 * point is scored, restart brings the speed back and nextRound sets Due again. The computer
 * follows the same modes through vIAMode. Delayed calls can outlive the state they were made in,
 * so the methods they reach test isRunning or vMode.
 */
#include "Games/Game132/Game132.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/ArtTable.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(132, vyra::game132::Game132,
                   {.variant = 1, .iaEval = 4, .statId = "Valentins", .music = 106, .version = "0.0.1"});

namespace vyra::game132 {

namespace {
/// The particles of a won round: at the dancer, and at the scoring side's bubble.
void burst(Game132& game, kit::ParticleTarget at, int side, double speed)
{
    auto art = game.image("particle");
    if (!art || !game.vGame) return;
    kit::particleManager::getInstance().showParticles(
        *game.vGame, std::move(at), art,
        {.power = 0.35, .side = side, .fast = true, .sided = true, .spin = true, .endless = false, .speed = speed});
}
} // namespace

// Player ----------------------------------------------------------------------------------------

Player::Player(Game132& game, int side) : vGameRef(&game), vSide(side)
{
    const Vec2 at = side == 0 ? kPuppet0 : GameXXX::getSym(kPuppet0);
    vPuppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
    if (vPuppet) {
        vPuppet->setScale(kPuppetScale);
        vPuppet->setPosition(at.x, at.y);
        if (side == 1) vPuppet->setRotation(180);
        game.vGame->addChild(vPuppet);
    }
    vBulle = Sprite::make();
    vBulle->setPosition(at.x, at.y);
    if (side == 1) vBulle->setRotation(180);
    vBulle->setScale(0);
    game.vGame->addChild(vBulle);
}

Vec2 Player::picturePos() const
{
    // Side 1's bubble is turned by 180 degrees, so the picture's offset is subtracted instead of
    // added.
    return vSide == 0 ? Vec2{kPuppet0.x + kPicture.x, kPuppet0.y + kPicture.y}
                      : GameXXX::getSym(kPuppet0) - kPicture;
}

void Player::showBulle(int couple)
{
    if (!vGameRef) return;
    Game132& game = *vGameRef;
    vBulle->removeChildren();
    vBulle->addChild(kit::bitmapClip::create(game.image("bulle")));
    auto picture = kit::bitmapClip::create(game.image("dancer"));
    picture->setPosition(kPicture.x, kPicture.y);
    vMember = game.memberFor(vSide);
    Dancer::dress(*picture, couple, vMember);
    vBulle->addChild(picture);
    game.sfxSwipe();
    // A hide still running would pull against the growth. Scale and alpha are both reset below,
    // because the loser's bubble was shrunk and the winner's faded.
    game.tweens().killTweensOf(vBulle.get());
    vBulle->setScale(0);
    vBulle->setAlpha(1);
    game.tweens().to(game.scope(), vBulle, kBubbleSeconds, {{Prop::Scale, 1}});
}

void Player::hideBulle()
{
    if (!vGameRef) return;
    vGameRef->tweens().to(vGameRef->scope(), vBulle, kBubbleSeconds, {{Prop::Scale, 0}});
}

void Player::hideBulleAlpha()
{
    if (!vGameRef) return;
    vGameRef->tweens().to(vGameRef->scope(), vBulle, kBubbleSeconds, {{Prop::Alpha, 0}});
}

// Dancer ----------------------------------------------------------------------------------------

Dancer::Dancer(Game132& game, int couple, int member, double phase) : vGameRef(game), vPhase(couple), vSex(member)
{
    // In a dancer vPhase holds the couple number, which onEventDown compares with vAnswer; the
    // phase argument goes only into the starting angles and the rotation.
    vGraf = kit::bitmapClip::create(game.image("dancer"));
    dress(*vGraf, couple, member);
    vGraf->gotoAndPlay("dance,dance_end,loop");
    const double k = couple;
    vCX = 4 * k + phase;
    vCY = 7 * k + phase;
    vSpeedAngle = 5 * k;
    vInnerAngle = 13 * k;
    vDynAngle = 0;
    vGraf->setRotation(30 * phase * k + (member == 2 ? 180 : 0));
    // A zero step advances nothing but gives the dancer a position before the first frame.
    onFrame(0);
}

void Dancer::dress(kit::bitmapClip& picture, int couple, int member)
{
    const int frame = frameOf(couple, member);
    for (const char* name : {"mcHead", "mcBody", "mcLegs"})
        if (auto part = picture.part(name)) part->gotoAndStop(frame);
}

void Dancer::onFrame(double d)
{
    const double k = vPhase;
    vSpeedAngle += d;
    // The boost is above zero for half of each cycle. At d = 0.016 and the full 0.03, e is 0.6 *
    // (0.016 + 0.03) = 0.0276, against 0.0096 without it.
    const double boost = std::max(0.0, 0.03 * std::cos(vSpeedAngle));
    const double e = 0.6 * (d + boost * d / 0.016);
    vCX += 0.525 * e;
    vCY += 0.48 * e;
    const double W = Game132::kWidth;
    const double H = Game132::kHeight;
    // The couple's centre stays within 0.36 to 0.64 of the width and 0.24 to 0.76 of the height.
    const double X = W * (0.5 + 0.14 * std::cos(vCX + 2 * kPi * k / 5));
    const double Y = H * (0.5 + 0.26 * std::cos(vCY + 2 * kPi * k / 5));
    vInnerAngle += e * (1 + 0.05 * k);
    vDynAngle += e * (1 + 0.12 * k);
    // The radius swings between 0 and twice kInnerRadius and acts on x alone, so x strays from X
    // by at most three inner radii and y from Y by one.
    vDynRadius = kInnerRadius * (1 + std::cos(3 * vDynAngle));
    double x = X + kInnerRadius * std::cos(vInnerAngle) + vDynRadius * std::cos(vDynAngle);
    double y = Y + kInnerRadius * std::sin(vInnerAngle);
    double turn = vGraf->rotation() + (vSex == 1 ? 50 * e : -50 * e);
    if (vSex == 2) {
        // Both partners run the same angles from the same start, so mirroring member 2 through the
        // field's centre keeps them opposite: (0.4 W, 0.3 H) pairs with (0.6 W, 0.7 H).
        x = W - x;
        y = H - y;
    }
    vX = x;
    vY = y;
    vGraf->setPosition(x, y);
    vGraf->setRotation(turn);
}

bool Dancer::isHit(double x, double y) const { return std::hypot(x - vX, y - vY) < vRadiusHit; }

void Dancer::showWin(int side)
{
    kit::Toolz::doBump(vGraf);
    burst(vGameRef, std::shared_ptr<DisplayObject>(vGraf), side, 0.6);
}

void Dancer::showLost() { vGameRef.tweens().to(vGameRef.scope(), vGraf, 0.3, {{Prop::Alpha, 0.3}}); }

void Dancer::showAlpha() { vGameRef.tweens().to(vGameRef.scope(), vGraf, 0.3, {{Prop::Alpha, 1}}); }

// Set-up ----------------------------------------------------------------------------------------

Game132::Game132()
{
    enableFullScreenTap();
}

void Game132::initGame()
{
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(kTarget - getHandicap(0), kTarget - getHandicap(1));
    iaSetSpeed(1);
    // The floor is drawn once into a picture: drawn live it would cost a vector field a frame.
    convertArt({{"bg", "G132_BG", Opaque, {.limitRect = Rect{0, 0, kWidth, kHeight}}},
                {"dancer", "G132_Dancer", Transparent, {.puppet = true}},
                {"bulle", "G132_Bulle"},
                {"particle", "G132_Particle", Transparent, {.margin = 8}}},
               [this] { initGameGrafDone(); });
}

// Called back by convertArt, because the players and dancers are built from its pictures; until
// then onFrame finds no dancers and returns. The floor is added first and the dancers' layer last,
// which puts the dancers above the puppets and bubbles.
void Game132::initGameGrafDone()
{
    if (auto bg = image("bg")) vGame->addChild(kit::bitmapClip::create(bg));
    vPlayers[0] = std::make_unique<Player>(*this, 0);
    vPlayers[1] = std::make_unique<Player>(*this, 1);
    // One draw serves all dancers, which keeps partners in step.
    vPhase = 100 * chance();
    layerDancers = Sprite::make();
    vGame->addChild(layerDancers);
    vDancers.clear();
    for (int k = 1; k <= kCouples; ++k)
        for (int m = 1; m <= 2; ++m) {
            vDancers.push_back(std::make_unique<Dancer>(*this, k, m, vPhase));
            layerDancers->addChild(vDancers.back()->vGraf);
        }
    vMode = Start;
    vAnswer = 0;
    vSwapSex = false;
    vTimeCoef = 1;
    vSlowTime = 0;
    vLastScore = -1;
    vIAMode = IAIdle;
    vIAAttempts = 0;
    onGameReady();
}

void Game132::showHandHelp()
{
    const int c = 1 + std::min(kCouples - 1, int(chance() * kCouples));
    for (int side = 0; side < 2; ++side)
        if (sideNeedHelp(side)) vInterface->handShortTap(side, dancer(c, side == 0 ? 1 : 2).pos());
}


// Rounds ----------------------------------------------------------------------------------------

void Game132::onFrame(double dt)
{
    if (vDancers.empty()) return;
    // vSlowTime is -1 while slowing, 1 while speeding up and 0 otherwise. It is cleared once the
    // limit is passed, so the point and the restart come once per round, after the slow-down and
    // not at the touch.
    if (vSlowTime == -1) {
        vTimeCoef *= kSlowFactor;
        if (vTimeCoef < kSlowEnd) {
            vSlowTime = 0;
            vInterface->addScoreSide(vLastScore, 1);
            delayedCall(kRestartSeconds, [this] { restart(); });
        }
    } else if (vSlowTime == 1) {
        vTimeCoef /= kSlowFactor;
        if (vTimeCoef > 1) {
            vTimeCoef = 1;
            vSlowTime = 0;
            delayedCall(kNextRoundSeconds, [this] { nextRound(); });
        }
    }
    for (auto& d : vDancers) d->onFrame(dt * vTimeCoef);
    // Start lasts one frame and the first question comes on the next; later rounds enter at Due.
    if (vMode == Start) {
        vMode = Due;
    } else if (vMode == Due) {
        askQuestion();
        vMode = Open;
    }
}

int Game132::memberFor(int side) const
{
    // Without the swap side 0's bubble shows member 2 and side 1's member 1.
    const int member = side == 0 ? 2 : 1;
    // 3 - member exchanges 1 and 2, so the two sides never get the same member.
    return vSwapSex ? 3 - member : member;
}

void Game132::askQuestion()
{
    std::vector<int> candidates;
    // The last couple is left out, so none is asked twice running; before the first round vAnswer
    // is 0 and excludes nobody.
    for (int k = 1; k <= kCouples; ++k)
        if (k != vAnswer) candidates.push_back(k);
    vAnswer = kit::Toolz::shuffleTab(candidates).front();
    // Drawn before the bubbles are filled, as showBulle reads it through memberFor.
    vSwapSex = chance() < 0.5;
    for (auto& player : vPlayers) player->showBulle(vAnswer);
}

void Game132::onEventDown(const MyTouch& touch)
{
    if (vMode != Open) return;
    Dancer* touched = nullptr;
    // A touch that misses the asked couple costs nothing, and other dancers lying over the right
    // one do not block it. With both partners in reach, member 1 is taken, as it comes first in
    // the list.
    for (auto& d : vDancers)
        if (d->isHit(touch.x, touch.y) && d->vPhase == vAnswer) {
            touched = d.get();
            break;
        }
    if (!touched) return;
    // The point goes to the side whose bubble shows the touched dancer, whoever touched it.
    const int scorer = memberFor(0) == touched->vSex ? 0 : 1;
    const int other = 1 - scorer;
    touched->showWin(scorer);
    sfxGood();
    for (auto& d : vDancers)
        if (d.get() != touched) d->showLost();
    burst(*this, vPlayers[scorer]->picturePos(), scorer, 1);
    if (auto& p = vPlayers[scorer]->vPuppet) p->animWin();
    if (auto& p = vPlayers[other]->vPuppet) p->animLose();
    // The loser's bubble shrinks now; the scorer's stays until restart fades it.
    vPlayers[other]->hideBulle();
    vLastScore = scorer;
    vSlowTime = -1;
    vMode = Decided;
}

void Game132::restart()
{
    if (!isRunning()) return;
    if (vLastScore >= 0) vPlayers[vLastScore]->hideBulleAlpha();
    for (auto& d : vDancers) d->showAlpha();
    vTimeCoef = kRestartFactor;
    vSlowTime = 1;
    for (auto& player : vPlayers)
        if (auto& p = player->vPuppet) p->animWait();
}

void Game132::nextRound()
{
    if (!isRunning()) return;
    vMode = Due;
    vIAMode = IAIdle;
}

// The computer ----------------------------------------------------------------------------------

void Game132::onFrameIA(double)
{
    if (vMode != Open || vIAMode != IAIdle) return;
    // Keeps the following frames from planning another attempt. The delay is 1 s plus up to 3 /
    // iaLevel(): at most 4 s at level 1, 2 s at level 3.
    vIAMode = IAScheduled;
    delayedCall(1 + 3 * chance() / iaLevel(), [this] { iaAttempt(); });
}

void Game132::iaAttempt()
{
    if (!isRunning() || vAnswer == 0) return;
    // Whatever round it is now: an attempt outlives the round it was made in.
    const Vec2 target = dancer(vAnswer, memberFor(1)).pos();
    vIAMode = IAWaiting;
    ++vIAAttempts;
    // If the round is already decided by then, the mode stays IAWaiting until nextRound sets it
    // back.
    delayedCall(kIAFollowSeconds, [this] {
        if (vMode == Open) vIAMode = IAIdle;
    });
    // A stray tap has a chance of 30% at level 1 and 15% at level 2. Its point lies anywhere in
    // the field, so it may still hit.
    if (chance() < 0.3 / iaLevel()) {
        const double x = kWidth * chance();
        const double y = kHeight * chance();
        iaDoTap(x, y);
    } else {
        iaDoTap(target.x, target.y);
    }
}

// The end ---------------------------------------------------------------------------------------

void Game132::onEndGame(int)
{
    // The game's rules give no end poses: the puppets keep the reaction of the last round.
    if (vInterface->getScore(1) == 0) submitAchieve();
}

void Game132::addHashState(StateHash& hash) const
{
    // This vPhase is the game's random draw, not a dancer's couple number. vSpeedAngle is hashed
    // beside the position because it sets the speed of the coming frames.
    hash.add(vPhase, vMode, vAnswer, vSwapSex, vTimeCoef, vSlowTime, vLastScore, vIAMode, vIAAttempts);
    for (const auto& d : vDancers) {
        hash.add(d->vX, d->vY, d->vSpeedAngle);
    }
}

} // namespace vyra::game132
