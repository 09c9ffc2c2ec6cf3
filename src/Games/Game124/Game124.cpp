/*
 * Runs rounds in which both sides pick from three shared spots. prepareRound builds the stacks,
 * startRound takes the masks off, and a tap goes through onEventDown to the side's Player; once
 * neither player can pick, checkEndRound starts a chain of delayed calls that clears the open
 * spots, checks the scores until nothing more forms and then prepares the next round. Each link of
 * the chain tests again whether play goes on, because the end can come during a wait. The computer
 * picks for side 1 with taps aimed at the same spots.
 */
#include "Games/Game124/Game124.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "Games/Common/ScoreLabel.hpp"
#include "Games/Field.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"

VYRA_REGISTER_GAME(124, vyra::game124::Game124, {.variant = 1, .iaEval = 0, .statId = "Brochette", .version = "0.0.1"});

namespace vyra::game124 {

namespace {
/// The computer's own wait before a pick: 0.4 + (r + 0.3) / level seconds.
constexpr double kIABaseWait = 0.4;
constexpr double kIAWaitShift = 0.3;
/// Taps of the computer are held this long.
constexpr double kIATapSeconds = 0.2;
} // namespace

// Set-up --------------------------------------------------------------------------------------

void Game124::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // The handicapped side's opponent needs more skewers.
    vInterface->setScoreMax(kTarget + getHandicap(1), kTarget + getHandicap(0));
    iaSetSpeed(1);
    vNbRound = 0;
    vCanAchieve = false;
    vIAMode = 0;
    std::vector<ArtEntry> table{{"bg", "G124_BG", Opaque},
                                {"diamond", "G124_Diamond"},
                                {"goal", "G124_GoalLine"},
                                {"mask", "G124_Mask"},
                                {"arrow", "G124_Arrow"},
                                {"countdown", "G124_Countdown"},
                                {"baguette_puppet", "G124_BaguettePuppet"},
                                {"brochette", "G124_Brochette"}};
    for (int value = 1; value <= Player::kColumns; ++value)
        table.push_back({"particle_" + std::to_string(value), "G124_Particle" + std::to_string(value)});
    table.push_back(scoreLabelRow("infoscore1", "+1", 3));
    convertArt(std::move(table), [this] {
        prepareGame();
        onGameReady();
    });
}

void Game124::prepareGame()
{
    for (auto* layer : {&layerBG, &layerPlayer, &layerDiamond, &layerMask, &layerArrow, &layerParticle}) {
        *layer = Sprite::make();
        vGame->addChild(*layer);
    }
    if (auto bg = image("bg")) layerBG->addChild(kit::bitmapClip::create(bg));
    for (int side = 0; side < 2; ++side) {
        vPlayers[side] = std::make_unique<Player>(*this, side);
        if (auto art = image("baguette_puppet")) {
            auto stick = kit::bitmapClip::create(art);
            const Vec2 at = vPlayers[side]->place({field::kWidth * kStickAt.x, field::kHeight * kStickAt.y});
            stick->setPosition(at.x, at.y);
            stick->setRotation(vPlayers[side]->turn());
            layerPlayer->addChild(stick);
            vPlayers[side]->vStick = stick;
        }
    }
    for (int num = 0; num < 3; ++num) vSpots[size_t(num)] = std::make_unique<Spot>(*this, num);
    prepareRound();
}

void Game124::showHandHelp()
{
    // Built once and kept while the help is repeated; onCloseHandHelp takes it away and empties
    // the pointer, so a later help builds it anew.
    if (!vPreviewArrow) {
        vPreviewArrow = Sprite::make();
        for (const auto& player : vPlayers) vPreviewArrow->addChild(player->previewArrow());
        vGame->addChild(vPreviewArrow);
    }
    const Vec2 tap{field::kWidth * kTutorialTap.x, field::kHeight * kTutorialTap.y};
    for (int side = 0; side < 2; ++side)
        if (sideNeedHelp(side)) vInterface->handShortTap(side, vPlayers[side]->place(tap));
}

void Game124::onCloseHandHelp()
{
    if (vPreviewArrow) vPreviewArrow->removeFromParent();
    vPreviewArrow.reset();
}

void Game124::onStartGame()
{
    startGame();
    startRound();
}

// Rounds --------------------------------------------------------------------------------------

void Game124::prepareRound()
{
    ++vNbRound;
    for (auto& spot : vSpots) spot->buildStack();
}

void Game124::startRound()
{
    for (auto& spot : vSpots) spot->removeMask();
    delayedCall(kArrowsAfter, [this] {
        if (!isRunning()) return;
        for (auto& player : vPlayers) player->showArrow();
    });
}

void Game124::checkEndRound()
{
    // Asked after each pick, this goes on only when both players are done. From then on
    // onEventDown turns taps away by canPlay, so taps cannot start the clean-up a second time.
    if (isGameOver() || vPlayers[0]->canPlay || vPlayers[1]->canPlay) return;
    delayedCall(kCleanAfter, [this] { cleanDiamonds(); });
}

void Game124::cleanDiamonds()
{
    if (isGameOver()) return;
    for (auto& spot : vSpots)
        if (spot->isOpen) {
            spot->cleanDiamonds();
            spot->isOpen = false;
        }
    delayedCall(kCheckAfter, [this] { checkScore(); });
}

void Game124::checkScore()
{
    if (isGameOver()) return;
    bool formed = false;
    // With formed on the left, a true from side 0 would skip the call for side 1.
    for (auto& player : vPlayers) formed = player->checkScore() || formed; // both are asked
    if (formed) {
        // Comes back until a pass forms nothing for either side: two passes that form something
        // mean a third check before the next round.
        delayedCall(kCheckAgain, [this] { checkScore(); });
        return;
    }
    delayedCall(kNextRoundAfter, [this] {
        if (isGameOver()) return;
        prepareRound();
        delayedCall(kRoundStartAfter, [this] {
            if (isRunning()) startRound();
        });
    });
}

void Game124::onFrame(double dt)
{
    for (auto& player : vPlayers) player->onFrame(dt);
}

// Touches -------------------------------------------------------------------------------------

int Game124::sideOf(Vec2 p)
{
    // Side 0 taps in a band around three quarters of the height and side 1 around one quarter; a
    // tap outside both gives -1 and is ignored.
    const double f = p.y / field::kHeight;
    if (std::abs(0.75 - f) < kBandHalf) return 0;
    if (std::abs(0.25 - f) < kBandHalf) return 1;
    return -1;
}

int Game124::spotAt(double x)
{
    int found = -1;
    // There is no early exit: where two reaches overlap, the spot with the higher number wins.
    for (int num = 0; num < 3; ++num)
        if (std::abs(x - Spot::centre(num).x) < kPickReach) found = num;
    return found;
}

void Game124::onEventDown(const MyTouch& touch)
{
    const int side = sideOf({touch.x, touch.y});
    const int num = spotAt(touch.x);
    // Both indices are checked before they are used below, as -1 would point outside the arrays.
    if (side < 0 || num < 0 || isGameOver()) return;
    Player& player = *vPlayers[side];
    Spot& spot = *vSpots[size_t(num)];
    if (!player.canPlay || !spot.isOpen) return;
    player.onSpot(&spot);
    checkEndRound();
}

// The computer --------------------------------------------------------------------------------

void Game124::onFrameIA(double)
{
    if (!iaCanPlay() || !vPlayers[1]->canPlay) return;
    if (vIAMode == 0) {
        // At level 2 a chance of 0.5 waits 0.4 + 0.8 / 2 = 0.8 s, and at level 1 it waits 1.2 s.
        // The pick itself follows in mode 1, once iaCanPlay allows it.
        iaDoTempo(kIABaseWait + (chance() + kIAWaitShift) / iaLevel());
        vIAMode = 1;
        return;
    }
    int num = -1;
    if (iaLevel() == 1) {
        // A chance of 0.5 gives spot 1; the minimum keeps a chance of 1 from giving 3.
        num = std::min(2, int(chance() * 3));
        if (!vSpots[size_t(num)]->isOpen) return; // drawn again next frame
    } else {
        for (int k = 0; k < 3; ++k) {
            const auto& spot = vSpots[size_t(k)];
            // Takes the open spot with the most diamonds, the lower number on a tie: sizes 3, 5
            // and 5 give spot 1.
            if (spot->isOpen && (num < 0 || spot->vDiamonds.size() > vSpots[size_t(num)]->vDiamonds.size())) num = k;
        }
        if (num < 0) return;
    }
    // Spots 0, 1 and 2 are aimed at one step left of the middle, at the middle and one step right.
    // The point must lie within kPickReach and side 1's band to count as a pick.
    iaDoTap(field::kWidth * (0.5 + kIAAimStep * (num - 1)), field::kHeight * kIAAimY, kIATapSeconds);
    vIAMode = 0;
}

// The end -------------------------------------------------------------------------------------

void Game124::onEndGame(int winner)
{
    // The players are missing if the end comes before prepareGame has run.
    endPoses(vPlayers[0] ? vPlayers[0]->vPuppet.get() : nullptr, vPlayers[1] ? vPlayers[1]->vPuppet.get() : nullptr,
             winner);
    if (winner == 0 && vCanAchieve) submitAchieve();
}

void Game124::addHashState(StateHash& hash) const
{
    hash.add(vNbRound, vCanAchieve, vIAMode);
    for (const auto& spot : vSpots) {
        if (!spot) continue;
        hash.add(spot->isOpen);
        for (const auto& piece : spot->vDiamonds) hash.add(piece->vValue);
    }
    for (const auto& player : vPlayers) {
        if (!player) continue;
        hash.add(player->canPlay, player->vSkewers, player->vCountdown ? player->vCountdown->vTimer : -1.0);
        for (const auto& column : player->vCols) hash.add(int(column.size()));
    }
}

} // namespace vyra::game124
