/*
 * Runs a tug of war over one slab: the two jumpers push it, and its height alone gives both
 * scores, the gauges and the win. Each frame the jumpers move first and add their pushes to
 * vRoofMove, then the slab moves once, the scores follow, and the jumpers are fitted to the new
 * height. Touches are handed to the jumper of the half they fall in, and the computer plays side 1
 * through simulated taps.
 */
#include "Games/Common/PerSide.hpp"
#include "Games/Game116/Game116.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "Games/Common/ArtTable.hpp"
#include "Games/Common/ScoreLabel.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"

VYRA_REGISTER_GAME(116, vyra::game116::Game116, {.iaEval = 4, .statId = "RoofJump", .version = "0.0.4"});

namespace vyra::game116 {

// Set-up --------------------------------------------------------------------------------------

void Game116::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // The handicap strengthens the jumps; the targets stay whole.
    vInterface->setScoreMax(kTarget, kTarget);
    iaSetSpeed(1);
    initGameGraf();
}

void Game116::initGameGraf()
{
    convertArt({{"roof", "G116_Roof", Transparent, {.margin = 8}},
                {"particle_dust", "G116_ParticleDust"},
                {"particle_roof", "G116_ParticleRoof"},
                scoreLabelRow("perfect", Global::getText("GamePerfect"), kPerfectFrame)});
}

void Game116::prepareGame()
{
    vRoofY = kRoofStart;
    vRoofMove = 0;
    vTargetDone = false;
    // No real score is -1, so the updateScore() below sends both scores to the interface.
    vScoreSet = {-1, -1};
    auto& library = Runtime::get().library();
    for (int side = 0; side < 2; ++side) {
        auto room = library.create("G116_RoomBG");
        vRoom[side] = room;
        if (!room) continue;
        room->setPosition(kWidth / 2, side == 0 ? kHeight : 0);
        if (side == 1) room->setRotation(180);
        room->gotoAndStop(side + 1);
        if (auto tv = room->childClip("mcTV")) tv->gotoAndStop(1);
        vGame->addChild(room);
    }
    vRoof = kit::bitmapClip::create(image("roof"));
    vRoof->setPosition(kWidth / 2, vRoofY);
    vGame->addChild(vRoof);
    // The layer has to exist before the jumpers, whose constructor adds them to it and also runs a
    // few frames that read vRoofY. Added after the rooms and the slab, it is drawn over them.
    layerJumpers = Sprite::make();
    vGame->addChild(layerJumpers);
    for (int side = 0; side < 2; ++side) vPlayers[side] = std::make_unique<Jumper>(*this, side);
    updateScore();
}

void Game116::showHandHelp()
{
    for (int side = 0; side < 2; ++side) {
        if (!sideNeedHelp(side)) continue;
        const Vec2 at{0.705 * kWidth, 0.95 * kHeight};
        vInterface->handLongTap(side, side == 0 ? at : Vec2{kWidth - at.x, kHeight - at.y}, 1);
    }
}

void Game116::onStartGame()
{
    for (auto& room : vRoom)
        if (room)
            if (auto tv = room->childClip("mcTV")) tv->gotoAndPlay(std::string("show"));
    startGame();
}

// Touches -------------------------------------------------------------------------------------

void Game116::onEventDown(const MyTouch& touch)
{
    // Both jumpers are null until prepareGame() has made them; a touch before that is dropped.
    if (!vPlayers[0] || !vPlayers[1]) return;
    vPlayers[touch.y > kHeight / 2 ? 0 : 1]->onDown();
}

void Game116::onEventUp(const MyTouch& touch)
{
    // The side is the half where the touch ends.
    if (!vPlayers[0] || !vPlayers[1]) return;
    vPlayers[touch.y > kHeight / 2 ? 0 : 1]->onUp();
}

// Play ----------------------------------------------------------------------------------------

void Game116::onFrame(double dt)
{
    if (isGameOver() || !vPlayers[0] || !vPlayers[1]) return;
    for (auto& player : vPlayers) player->onFrame(dt);
    // Both pushes are applied together, so neither side gains from being stepped first, and
    // opposite pushes of equal size cancel. The clamp keeps the slab between y 245 and 715, which
    // also keeps both scores from 0 to 470.
    vRoofY = std::clamp(vRoofY + vRoofMove, double(kRoofLimit), kHeight - kRoofLimit);
    vRoofMove = 0;
    if (vRoof) vRoof->setY(vRoofY);
    updateScore();
    // This has to follow the slab's move: it measures each head against the new height, which the
    // other side's push may have brought closer.
    for (auto& player : vPlayers) player->verifRoofPos();
}

// Side 0 pushes toward smaller y, side 1 toward larger. A head 20 past the slab adds 0.3 * 20 / 2
// = 3 units for that frame.
void Game116::moveRoof(int side, double d) { vRoofMove += (side == 0 ? -1 : 1) * 0.3 * d / 2; }

// One frame per 30 units, higher as the slab comes nearer: at the start e = 480 gives 255 / 30 =
// 8.5, so frame 9; at the near limit e = 245 gives 17, and at the far one e = 715 gives 1.
int Game116::grafFrame(double e) { return std::max(1, int(std::ceil((735 - e) / 30))); }

void Game116::updateScore()
{
    // Each side's score is how far the slab has moved toward the other side's limit.
    const PerSide<int> scores{int(std::trunc(kHeight - kRoofLimit - vRoofY)), int(std::trunc(vRoofY - kRoofLimit))};
    // At the start, y 480, both sides have 235. At y 245 side 0 has 470, which is kTarget, and
    // side 1 has 0. Only a changed score is passed on.
    for (int side = 0; side < 2; ++side)
        if (scores[side] != vScoreSet[side])
            vInterface->setScoreSide(side, vScoreSet[side] = scores[side]);
    for (int side = 0; side < 2; ++side)
        if (vRoom[side])
            if (auto graf = vRoom[side]->childClip("mcGraf")) {
                const int f = std::min(kGrafFrames, grafFrame(roofDistance(side)));
                if (graf->currentFrame() != f) graf->gotoAndStop(f);
            }
    // vTargetDone lets the ending below run once, though this method is called every frame. While
    // getWinner() is negative the flag stays clear, so the next frame tries again.
    if (vTargetDone || !vInterface->vScoreMaxReached) return;
    const int winner = vInterface->getWinner();
    if (winner < 0) return;
    vTargetDone = true;
    sfxPlay("g116_sfx_TVbreak");
    // The broken television is the loser's, hence 1 - winner.
    if (auto& room = vRoom[1 - winner])
        if (auto tv = room->childClip("mcTV")) tv->gotoAndPlay(std::string("lose"));
    if (winner == 0) submitAchieve();
}

void Game116::showPerfect(int side)
{
    showScoreLabel(*this, "perfect", {kWidth / 2, side == 0 ? 0.95 * kHeight : 0.05 * kHeight}, side == 0 ? 0 : 180);
}

void Game116::roofContact(int side, double speed)
{
    sfxChoc();
    // The burst starts at the slab's face on the jumper's side, below it for side 0 and above it
    // for side 1. Its power grows with the impact and stops at 0.5, reached at speed 750.
    if (auto art = image("particle_roof"))
        kit::particleManager::getInstance().showParticles(
            *vGame, Point{kWidth / 2, side == 0 ? vRoofY + kRoofHalf : vRoofY - kRoofHalf}, art,
            {.power = std::min(0.5, speed / 1500), .side = side, .fast = true, .sided = true, .spin = true,
             .endless = false, .speed = 0.55});
}

void Game116::playJumpSound(bool perfect) { sfxPlay(perfect ? "g116_sfx_perfect" : "g116_sfx_jump"); }

// The computer ------------------------------------------------------------------------------

void Game116::onFrameIA(double)
{
    if (!iaCanPlay() || !vPlayers[1]) return;
    // From now on every wait is nothing: it may act again on the very next frame.
    iaSetSpeed(0);
    const Jumper& me = *vPlayers[1];
    // The computer acts only near the turning point at the bottom of a bounce, where the speed is
    // low and the sofa is pressed.
    if (!me.isOnTrampline() || std::abs(me.vSpeed.y) >= 30) return;
    // Two separate statements fix the order of the draws; inside one expression C++ would leave it
    // open.
    const double r1 = chance();
    const double r2 = chance();
    // Weaker levels get longer and more scattered times: level 3 gives 0.01 to 0.04, level 1 gives
    // 0.03 to 0.18. The longer the time, the further the release may slip from the bottom.
    const double h = 0.01 + (3 - iaLevel()) * (0.01 + 0.06 * r1) + 0.03 * r2;
    iaDoTap(kWidth / 2, 96, h);
    iaDoTempo(h + 0.2);
}

// The end -----------------------------------------------------------------------------------

void Game116::onEndGame(int winner)
{
    auto puppet = [this](int side) { return vPlayers[side] ? vPlayers[side]->vPuppet.get() : nullptr; };
    endPoses(puppet(0), puppet(1), winner);
}

void Game116::addHashState(StateHash& hash) const
{
    // The y values are enough for the jumpers, as Jumper::update() never changes x.
    hash.add(vRoofY);
    for (const auto& player : vPlayers) {
        if (!player) continue;
        hash.add(player->vPos.y, player->vSpeed.y);
    }
}

} // namespace vyra::game116
