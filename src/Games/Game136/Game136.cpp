/*
 * Plays the volley point by point: startPoint launches the ball, onFrame tests each side's reach
 * and then steps the players and the ball, and onBallLost scores and schedules the next launch.
 * vPointRunnning holds back onFrame and the computer's moves between points, while drags still
 * reach the players. prepareGame must come before startPoint, which does nothing without a ball.
 */
#include "Games/Game136/Game136.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/ArtTable.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"

VYRA_REGISTER_GAME(136, vyra::game136::Game136, {.variant = 1, .iaEval = 1, .statId = "ZeriRozadi", .music = 215, .version = "0.1.1"});

namespace vyra::game136 {

// Set-up --------------------------------------------------------------------------------------

void Game136::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // The handicap leaves the targets as they are: it shrinks the opponent's reach.
    vInterface->setScoreMax(kTarget, kTarget);
    vPointRunnning = false;
    vParticleFrame = 0;
    vParticleFrame2 = 0;
    convertArt({{"bg", "G136_BG", Opaque, {.limitRect = Rect{0, 0, field::kWidth, field::kHeight}}},
                {"ball", "G136_Ball", Transparent, {.puppet = true}},
                {"net", "G136_Net", Transparent, {.puppet = true}},
                {"ball_shadow", "G136_BallShadow", Transparent, {.margin = 20}},
                {"particle_sand", "G136_Particle_Sand", Transparent, {.margin = 32}}},
               [this] {
                   // These steps sit in the callback because prepareGame asks for the converted
                   // pictures. startPoint(false) shows the ball but leaves it still, as onFrame
                   // returns until a point is running.
                   prepareGame();
                   startPoint(false);
                   onGameReady();
               });
}

void Game136::prepareGame()
{
    if (auto bg = image("bg")) {
        vBG = kit::bitmapClip::create(bg);
        vGame->addChild(vBG);
    }
    if (auto net = image("net")) {
        vNet = kit::bitmapClip::create(net);
        vGame->addChild(vNet);
    }
    layerGround = std::make_shared<Sprite>();
    layerAction = std::make_shared<Sprite>();
    layerPlayers = std::make_shared<Sprite>();
    // The net is already on the stage, so whatever these layers hold is drawn over it.
    vGame->addChild(layerGround);
    vGame->addChild(layerAction);
    vGame->addChild(layerPlayers);
    for (int side = 0; side < 2; ++side) vPlayers[side] = std::make_unique<VolleyPlayer>(*this, side);
    vBall = std::make_unique<VolleyBall>(*this);
}

void Game136::onStartGame()
{
    startGame();
    startPoint(true);
}

void Game136::startPoint(bool running)
{
    if (!vBall) return;
    vBall->launch();
    vPointRunnning = running;
    // The relaunch after the end still puts the ball up, but the puppets keep the last point's
    // poses: no point starts for them.
    if (isGameOver()) return;
    for (const auto& player : vPlayers)
        if (player && player->vPuppet) player->vPuppet->animButtonRelease();
}

// Touches -------------------------------------------------------------------------------------

void Game136::onEventDown(const MyTouch& touch)
{
    // The half is decided only when the finger lands; moves and lifts go to both players, so a
    // drag that crosses the net line still reaches the player it began with. A touch exactly on
    // the line starts no drag.
    if (touch.y > kNetY && vPlayers[0]) vPlayers[0]->startDrag(touch);
    else if (touch.y < kNetY && vPlayers[1]) vPlayers[1]->startDrag(touch);
}

void Game136::onEventMove(const MyTouch& touch)
{
    for (const auto& player : vPlayers)
        if (player) player->onDragMove(touch);
}

void Game136::onEventUp(const MyTouch& touch)
{
    for (const auto& player : vPlayers)
        if (player) player->onDragEnd(touch);
}

void Game136::onPauseGame()
{
    // A drag held across a pause would keep its side locked until its touch id came back.
    for (const auto& player : vPlayers)
        if (player) player->cancelDrag();
}

// Play ----------------------------------------------------------------------------------------

double Game136::reachOf(int side) { return kReach - kReachHandicap * getHandicap(1 - side); }

void Game136::checkCollision(int side)
{
    const auto& player = vPlayers[side];
    if (!player || !vBall) return;
    // With a handicap of 2 on the other side the reach is 70 - 5 * 2 = 60, and a ball at exactly
    // 60 is missed.
    if ((player->vPos - vBall->vPos).length() >= reachOf(side)) return;
    // There is no lower limit: a ball below the player's reach height still passes this test, and
    // only one 60 or more above it flies over.
    if (vBall->vPosZ - player->getZ() >= kReachAbove) return;
    vBall->onPlayerShoot(*player);
    sfxSwipe();
}

void Game136::onFrame(double dt)
{
    if (!vPointRunnning || !vBall) return;
    // Both tests come before the ball's step, so a ball within reach is hit before this frame can
    // bring it down.
    checkCollision(0);
    checkCollision(1);
    for (const auto& player : vPlayers)
        if (player) player->onFrame(dt);
    vBall->onFrame(dt);
}

void Game136::onBallLost()
{
    if (!vBall) return;
    // Index 0 is the bottom of the layer, so the puppets are drawn over the landed ball.
    if (vBall->vGraf && layerPlayers) layerPlayers->setChildIndex(vBall->vGraf.get(), 0);
    if (auto sand = image("particle_sand"))
        kit::particleManager::getInstance().showParticles(
            *layerPlayers, Point{vBall->vPos.x, vBall->vPos.y}, sand,
            {.power = 0.2, .side = 1, .fast = false, .sided = false, .spin = true, .endless = false, .speed = 1});
    sfxPlay("g212_sfx_flap", 2);
    for (const auto& player : vPlayers)
        if (player) player->resetOnGround();

    // Side 0 holds the half with the larger y, so a ball that lands there scores for side 1. A
    // landing exactly on the net line counts for side 0.
    const int scorer = vBall->vPos.y > kNetY ? 1 : 0;
    sfxGood();
    vInterface->addScoreSide(scorer, 1);
    // Stops the ball's steps, so one landing cannot score again during the pause.
    vPointRunnning = false;
    if (auto& p = vPlayers[scorer]; p && p->vPuppet) p->vPuppet->animWin();
    if (auto& p = vPlayers[1 - scorer]; p && p->vPuppet) p->vPuppet->animLose();
    // Must be set before the delayed startPoint launches the ball, so that the serve goes to the
    // side that lost the point.
    vBall->vLaunchSide = 1 - scorer;
    delayedCall(kPointPause, [this] { startPoint(true); });
}

void Game136::netAnimation()
{
    if (vNet) vNet->gotoAndPlay("bump,bump_end");
    sfxPlay("g116_sfx_jump");
}

void Game136::puff(double x, double y, int& counter)
{
    // From 0 the counter runs 1, 2, 3, 0, so every fourth call gives a puff. It is passed by
    // reference so that the computer's player and addGroundParticle each keep their own rhythm,
    // and it advances even when there is no picture to show.
    counter = (counter + 1) % kPuffEvery;
    if (counter != 0 || !layerAction) return;
    auto sand = image("particle_sand");
    if (!sand) return;
    kit::particleManager::getInstance().startParticles(
        *layerAction, Point{x, y}, sand,
        {.perFrame = 1, .waitFrames = 0, .total = 1, .lifeFrames = 30, .scaleTime = 0.5, .randomFrames = true,
         .scale = 1, .scaleRandom = 0.5, .gravity = 0, .speedXMax = 1, .speedXMin = -1, .speedYMax = 1,
         .speedYMin = -1, .damp = 0.98, .blend = "normal", .rotation = true, .randomSpeed = true});
}

void Game136::addGroundParticle(double x, double y) { puff(x, y, vParticleFrame); }

// The computer --------------------------------------------------------------------------------

void Game136::onFrameIA(double)
{
    if (!iaCanPlay() || !vPointRunnning || !vBall) return;
    auto& player = vPlayers[1];
    if (!player) return;
    // The part of the remaining distance covered in one call: 1/20 at level 0, 1/14 at level 2,
    // 1/5 at level 5. The player therefore slows as it nears the ball. The formula needs a level
    // of 6 or less, as 7 would turn the share negative.
    const double share = 1.0 / (20 - 3 * iaLevel());
    player->vPos = player->vPos + (vBall->vPos - player->vPos) * share;
    // Applied after the move, so while the ball is far in the other half the player waits at y =
    // 330 and follows it sideways only.
    player->vPos.y = std::min(player->vPos.y, kComputerMaxY);
    player->refreshPos();
    puff(player->vPos.x, player->vPos.y, vParticleFrame2);
}

// Replay --------------------------------------------------------------------------------------

void Game136::addHashState(StateHash& hash) const
{
    // The puff counters belong to the hashed state, so a change in when puff is called changes the
    // hash.
    hash.add(vPointRunnning, vParticleFrame, vParticleFrame2);
    if (vBall) {
        const VolleyBall& b = *vBall;
        for (double v : {b.vPos.x, b.vPos.y, b.vPosZ, b.vSpeed.x, b.vSpeed.y, b.vSpeedZ, b.vBallAcceleroCoef})
            hash.add(v);
        hash.add(b.vLaunchSide, b.vLastShoot);
    }
    for (const auto& player : vPlayers) {
        if (!player) continue;
        for (double v : {player->vPos.x, player->vPos.y, player->vInstantSpeed.x, player->vInstantSpeed.y,
                         player->vLastTouch.x, player->vLastTouch.y, player->vScale})
            hash.add(v);
        hash.add(player->vAction, player->vTouchId);
    }
}

} // namespace vyra::game136
