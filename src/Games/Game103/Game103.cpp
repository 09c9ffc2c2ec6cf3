/*
 * Plays the rounds as a chain of delayed calls around a bar that onFrame shrinks. startRound
 * clears the choices and refills the bar; a tap or the empty bar makes a Player choose, and its
 * delayed verifChoiceDone either speeds up the bar or closes the round. From there calcScore,
 * beforeGoNextRound and goNextRound follow one another on delays and lead back to startRound.
 * vRoundDone keeps a late call from closing a round twice, and the isRunning() tests in these
 * steps break the chain when the game is over.
 */
#include "Games/Game103/Game103.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/ArtTable.hpp"
#include "Games/Common/ScoreLabel.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(103, vyra::game103::Game103, {.variant = 1, .iaEval = 4, .statId = "Chifoumi", .version = "1.0.3"});

namespace vyra::game103 {

namespace {
constexpr double kPuppetScale = 0.5;
constexpr Vec2 kPuppet0{0.8 * Game103::kWidth, 0.7 * Game103::kHeight};
constexpr Vec2 kPuppet1{0.2 * Game103::kWidth, 0.3 * Game103::kHeight};
constexpr double kBarFadeIn = 0.3;
constexpr double kBarCollapse = 0.2;
constexpr double kWinnerScale = 1.2;
constexpr double kLoserScale = 0.8;
constexpr double kPreviewDelay = 0.5;
constexpr double kScoreDelay = 1;
constexpr double kNextDelay = 1;
constexpr double kRoundDelay = 1;
constexpr double kLabelScale = 2;
constexpr double kWinBurstPower = 0.65;
constexpr double kIATapSeconds = 0.2;
constexpr int kLabelWinFrame = 3;
constexpr int kLabelLostFrame = 2;

/// A round label, drawn at twice the resolution for its double size on the field.
ArtEntry label(const std::string& key, int frame, const std::string& textKey)
{
    ArtEntry row = scoreLabelRow(key, Global::getText(textKey), frame);
    row.options.scale = kLabelScale;
    return row;
}

/// A label's point on a side: (305, 720) for side 0, (305, 240) for side 1.
Vec2 labelPoint(int side) { return {Game103::kWidth / 2, (3 - 2 * side) * Game103::kHeight / 4}; }
} // namespace

// Neither choice may be kNone. Empty hands are sorted out before the modulo because kNoItem is 4:
// against it (4 + 1) % 3 = 2 would let only item 2 win. Example: 0 against 2 gives (2 + 1) % 3 =
// 0, so side 0 wins; 0 against 1 gives 2, so side 1 wins.
int roundWinner(int c0, int c1)
{
    if (c0 == kNoItem && c1 == kNoItem) return -1;
    if (c0 == kNoItem) return 1;
    if (c1 == kNoItem) return 0;
    if (c0 == c1) return -1;
    return c0 == (c1 + 1) % kItemCount ? 0 : 1;
}

// Set-up --------------------------------------------------------------------------------------

void Game103::initGame()
{
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(kTarget - getHandicap(0), kTarget - getHandicap(1));
    convertArt({{"bg", "G103_BG", Opaque},
                {"items", "G103_Items"},
                {"particle_0", "G103_Particle_A"},
                {"particle_1", "G103_Particle_B"},
                {"particle_2", "G103_Particle_C"},
                {"particle_win", "G103_ParticleWin"},
                {"timer", "G103_Timer"},
                label("winner", kLabelWinFrame, "GameWin"),
                label("looser", kLabelLostFrame, "GameLost"),
                label("tie", kLabelLostFrame, "GameTie")});
}

std::shared_ptr<kit::bitmapClip> Game103::getItem(int frame) const
{
    auto art = image("items");
    if (!art) return nullptr;
    auto graf = kit::bitmapClip::create(art);
    graf->gotoAndStop(frame);
    return graf;
}

void Game103::prepareGame()
{
    // The order of adding is the drawing order: background, the sides' items, the bar, the
    // puppets. verifChoiceDone counts on the background being at index 0.
    if (auto bg = image("bg")) vGame->addChild(kit::bitmapClip::create(bg));
    for (int side = 0; side < 2; ++side) {
        vPlayers[side] = std::make_shared<Player>(*this, side);
        vGame->addChild(vPlayers[side]);
    }
    vTimer = kit::bitmapClip::create(image("timer"));
    vTimer->setPosition(kCenter.x, kCenter.y);
    vTimer->setScaleX(0);
    vGame->addChild(vTimer);
    for (int side = 0; side < 2; ++side) {
        auto puppet = ModeLink::get().puppet(side, 1);
        vPuppets[side] = puppet;
        if (!puppet) continue;
        puppet->setScale(kPuppetScale);
        const Vec2 at = side == 0 ? kPuppet0 : kPuppet1;
        puppet->setPosition(at.x, at.y);
        if (side == 1) puppet->setRotation(180);
        vGame->addChild(puppet);
    }
}

void Game103::showHandHelp()
{
    for (int side = 0; side < 2; ++side)
        if (sideNeedHelp(side) && vPlayers[side])
            vInterface->handShortTap(side, vPlayers[side]->vPos[2]);
}

void Game103::onStartGame()
{
    vTimerLength = vTimerInit;
    // startRound does nothing unless the game is running, so it must follow startGame.
    startGame();
    startRound();
}

// Rounds --------------------------------------------------------------------------------------

void Game103::startRound()
{
    if (!isRunning()) return;
    vRoundDone = false;
    // Until this call the last round's choices stay set, so taps in the pause between rounds are
    // ignored.
    for (auto& p : vPlayers) p->startCountDown();
    tweens().killTweensOf(vTimer.get());
    vTimer->setScaleX(kTimerFull);
    vTimer->setAlpha(0);
    tweens().to(scope(), vTimer, kBarFadeIn, {{Prop::Alpha, 1}});
    vMode = 1;
    vTimeSpeedCoef = 1;
    if (iaLevel() > 0) iaNewRound();
    // Shortened before the bar starts to shrink, so the first round lasts 4.75 s, the second 4.5
    // s, and from the 12th on 2 s.
    vTimerLength = std::max(vTimerMin, vTimerLength - vTimerDecay);
    ++vRound;
    for (auto& p : vPuppets)
        if (p) p->animVS();
}

void Game103::onFrame(double dt)
{
    if (vMode != 1 || !vTimer) return;
    // The full width of 2 is used up in vTimerLength seconds. With 4.75 s and the speed doubled at
    // half width, the rest takes about 1.19 s instead of 2.38 s.
    const double scale = std::max(0.0, vTimer->scaleX() - vTimeSpeedCoef * kTimerFull * dt / vTimerLength);
    vTimer->setScaleX(scale);
    // An empty bar leads here again on the following frames; forceChoice acts only on a side still
    // without a choice, so the repeats change nothing.
    if (scale <= 0) onTimerDone();
}

void Game103::onTimerDone()
{
    if (!isRunning() || vRoundDone) return;
    vPlayers[0]->forceChoice();
    vPlayers[1]->forceChoice();
}

void Game103::onEventDown(const MyTouch& touch)
{
    for (auto& p : vPlayers) p->onTapDown(touch);
}

void Game103::verifChoiceDone()
{
    // Each choice schedules its own call, so two arrive per round. When both sides pick within 0.3
    // s, the first call closes the round and the second returns here.
    if (!isRunning() || vRoundDone) return;
    const int c0 = vPlayers[0]->vChoice;
    const int c1 = vPlayers[1]->vChoice;
    for (int side = 0; side < 2; ++side)
        if (vPlayers[side]->vChoice != kNone)
            if (const auto& puppet = vPuppets[side]) puppet->animWait();
    if (c0 != kNone || c1 != kNone) vTimeSpeedCoef = 2;
    if (c0 == kNone || c1 == kNone) return;

    vRoundDone = true;
    for (auto& p : vPuppets)
        if (p) p->animWait();
    tweens().killTweensOf(vTimer.get());
    tweens().to(scope(), vTimer, kBarCollapse, {{Prop::ScaleX, 0}});

    vRoundWin = roundWinner(c0, c1);
    if (vRoundWin >= 0) {
        const int loser = 1 - vRoundWin;
        vPlayers[vRoundWin]->goCenter(kWinnerScale);
        vPlayers[loser]->goCenter(kLoserScale);
        // Right above the background, so the winner's enlarged item covers the loser's where both
        // meet at the centre.
        vGame->setChildIndex(vPlayers[loser].get(), 1);
    }
    // The puppets' reaction still comes when the game ends meanwhile.
    delayedCall(kPreviewDelay, [this] { animPreview(); });
    // The items set off for the centre after 0.5 s and arrive at 0.8 s, so the score comes once
    // they are there. vRoundWin stays valid for both calls, as the next round starts 3 s from
    // here.
    delayedCall(kScoreDelay, [this] { calcScore(); });
}

void Game103::animPreview()
{
    if (vRoundWin < 0) return;
    if (const auto& puppet = vPuppets[vRoundWin]) puppet->animGood();
    if (const auto& puppet = vPuppets[1 - vRoundWin]) puppet->animBad();
}

void Game103::calcScore()
{
    // If the game ended during the delay, the point is not given and no further round is
    // scheduled.
    if (!isRunning()) return;
    if (vRoundWin >= 0) {
        const int w = vRoundWin;
        const int l = 1 - w;
        showLabel("winner", w);
        vInterface->addScoreSide(w, 1);
        showLabel("looser", l);
        if (const auto& puppet = vPuppets[w]) puppet->animWin();
        if (const auto& puppet = vPuppets[l]) puppet->animLose();
        if (auto art = image("particle_win"))
            kit::particleManager::getInstance().showParticles(*vGame, Point{labelPoint(w).x, labelPoint(w).y}, art,
                                                              {.power = kWinBurstPower, .side = w});
        sfxGood();
    } else {
        for (int side = 0; side < 2; ++side) showLabel("tie", side);
        sfxBad();
    }
    // The swipe still sounds when this point ended the game.
    delayedCall(kNextDelay, [this] { beforeGoNextRound(); });
}

void Game103::showLabel(const std::string& key, int side)
{
    auto art = image(key);
    if (!art) return;
    auto pic = kit::bitmapClip::create(art);
    pic->setScale(kLabelScale);
    vInterface->addInfoVanish(pic, labelPoint(side).x, labelPoint(side).y, side * 180.0);
}

void Game103::beforeGoNextRound()
{
    sfxSwipe();
    goNextRound();
}

void Game103::goNextRound()
{
    if (!isRunning()) return;
    for (auto& p : vPlayers) p->resetItems();
    for (auto& p : vPuppets)
        if (p) p->animWait();
    delayedCall(kRoundDelay, [this] { startRound(); });
}

// The computer ------------------------------------------------------------------------------

void Game103::iaNewRound()
{
    // Draws the bar width below which the computer picks blindly, where a full bar is 2: from 0.3
    // up to 0.8 at level 1, from 0.1 up to 0.45 at level 2. At the other levels it can fall below
    // zero, and then only side 0's pick makes the computer act.
    const double r = chance();
    switch (iaLevel()) {
    case 1: iaTimerScale = 0.3 + 0.5 * r; break;
    case 2: iaTimerScale = 0.1 + 0.35 * r; break;
    default: iaTimerScale = -0.05 + 0.35 * r; break;
    }
    iaTimeCounter = -1;
}

void Game103::onFrameIA(double dt)
{
    if (vRoundDone || !iaCanPlay() || !vTimer || vPlayers[1]->vChoice != kNone) return;
    const double bar = vTimer->scaleX();
    if (bar > 0 && bar < iaTimerScale) iaOnChoice(1 + int(std::floor(3 * chance())));
    const int human = vPlayers[0]->vChoice;
    // -1 means that no reaction time is drawn yet. It is drawn once side 0 has picked and then
    // counted down, so the answer comes with a delay.
    if (iaTimeCounter == -1) {
        if (human == kNone) return;
        const double r = chance();
        switch (iaLevel()) {
        case 1: iaTimeCounter = 0.5 + 2 * r; break;
        case 2: iaTimeCounter = 0.3 + 0.6 * r; break;
        default: iaTimeCounter = 0.2 + 0.4 * r; break;
        }
        return;
    }
    iaTimeCounter -= dt;
    if (iaTimeCounter >= 0) return;
    // The item that beats side 0's, at its place along the top edge.
    static constexpr int kAnswer[] = {2, 1, 3};
    // Item 0 is answered at place 2, which is side 1's item 1; item 1 at place 1, its item 2; item
    // 2 at place 3, its item 0. Any item beats an empty hand, so the middle place serves there.
    iaOnChoice(human >= 0 && human < kItemCount ? kAnswer[human] : 2);
}

void Game103::iaOnChoice(int n)
{
    // Places 1, 2 and 3 lie at 0.2, 0.5 and 0.8 of the width, over side 1's items. A height of 0.1
    // mirrors to 0.9 in that side's own view, inside its touch strip.
    iaDoTap(kWidth * (0.2 + 0.3 * (n - 1)), 0.1 * kHeight, kIATapSeconds);
}

// The end -----------------------------------------------------------------------------------

void Game103::onEndGame(int)
{
    // No end reaction (the game's rule): the puppets keep the win and lose loops of the last point.
    if (vInterface->getScore(0) == 0 && vInterface->getScore(1) == 0) submitAchieve();
}

void Game103::addHashState(StateHash& hash) const
{
    hash.add(vMode, vRound, vRoundDone, vRoundWin, vTimerLength, vTimeSpeedCoef, iaTimerScale, iaTimeCounter);
    for (const auto& p : vPlayers)
        if (p) hash.add(p->vChoice);
}

} // namespace vyra::game103
