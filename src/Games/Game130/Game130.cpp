/*
 * Leads rounds of two timed phases: each side first shuffles its own cups, then the tray turns
 * half round and each side guesses among the other's. vMode says which phase is open, and Still
 * closes both to touches and stops the clock while things move. The steps between phases wait for
 * two reports, counted in vNbReady or vNbChoiceFinished, before they go on. After the guesses the
 * tray turns back, the phases get shorter and a new round starts, unless too little time is left.
 */
#include "Games/Game130/Game130.hpp"

#include <algorithm>

#include "Games/Common/ScoreLabel.hpp"
#include "Games/Field.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(130, vyra::game130::Game130, {.variant = 1, .iaEval = 4, .statId = "Bonneteau", .music = 204, .version = "0.0.1"});

namespace vyra::game130 {

namespace {
/// Side 0's slots -1, 0 and 1 in the tray's axes; side 1's are these negated.
constexpr Vec2 kSlots[3] = {{-195, 210}, {5, 280}, {195, 210}};
/// The computer's swap takes this long at level 1; its level divides it.
constexpr double kIASwapSeconds = 0.6;
/// Entries naming side 0's good slot in the computer's bag, per level, and the entries at
/// random per swap of side 0.
constexpr int kIAGoodPerLevel = 5;
constexpr int kIARandomPerSwap = 3;
/// The phase bar stands in the middle of the tray, above the cups.
constexpr double kBarY = field::kHeight / 2.0;
} // namespace

// Side 1's slots are side 0's negated, so slot -1 is at (-195, 210) for side 0 and at (195, -210)
// for side 1. A half turn of the tray therefore brings a cup from one side's slot to the other
// side's slot of the same number. Slots outside -1 to 1 are clamped.
Vec2 Game130::getPos(int side, int slot, bool relative)
{
    const Vec2 p = kSlots[size_t(std::clamp(slot, -1, 1) + 1)];
    const Vec2 r = side == 0 ? p : Vec2{-p.x, -p.y};
    return relative ? r : Vec2{r.x + kCentre.x, r.y + kCentre.y};
}

// Set-up --------------------------------------------------------------------------------------

void Game130::initGame()
{
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(kTarget - getHandicap(0), kTarget - getHandicap(1));
    iaSetSpeed(1);
    vMode = Still;
    vTimerFull = kFirstPhase;
    vTimerCur = 0;
    vNbReady = 0;
    vNbChoiceFinished = 0;
    vNbErrorIA = 0;
    vShuffleDone = false;
    vIANbMovePlayer = 0;
    vRound = 0;
    convertArt({{"bg", "G130_BG", Opaque},
                {"plateau", "G130_Plateau", Transparent, {.puppet = true}},
                {"spot0", "G130_Spot", Transparent, {.puppet = true}},
                {"spot1", "G130_Spot2", Transparent, {.puppet = true}},
                {"timer", "G130_Timer"},
                {"particle", "G130_Particle"},
                scoreLabelRow("info_shuffle", Global::getText("Game130_shuffle"), 3),
                scoreLabelRow("info_guess", Global::getText("Game130_guess"), 3)},
               [this] { initGameGrafDone(); });
}

void Game130::initGameGrafDone()
{
    // The background's two parts for side 0's half, then both again mirrored through the
    // field's centre for side 1's.
    if (auto bg = image("bg")) {
        for (bool turned : {false, true})
            for (int frame = 1; frame <= 2; ++frame) {
                auto part = kit::bitmapClip::create(bg);
                part->gotoAndStop(frame);
                if (turned) {
                    part->setPosition(field::kWidth, field::kHeight);
                    part->setRotation(180);
                }
                vGame->addChild(part);
            }
    }
    vPlateau = Sprite::make();
    // The tray's origin is placed on the centre so that its rotation turns it on the spot.
    vPlateau->setPosition(kCentre.x, kCentre.y);
    if (auto tray = image("plateau")) vPlateau->addChild(kit::bitmapClip::create(tray));
    vGame->addChild(vPlateau);
    vPlayers[0] = std::make_unique<Player>(*this, 0);
    vPlayers[1] = std::make_unique<Player>(*this, 1);
    onGameReady();
}

void Game130::showHandHelp()
{
    for (int side = 0; side < 2; ++side)
        if (sideNeedHelp(side)) vInterface->handSlide(side, getPos(side, 0, false), getPos(side, 1, false));
}

void Game130::onStartGame()
{
    startGame();
    startRound();
}

// Rounds --------------------------------------------------------------------------------------

void Game130::startRound()
{
    ++vRound;
    vMode = Still;
    for (auto& p : vPlayers) p->showPuppet();
    for (auto& p : vPlayers) p->initRound();
    vNbReady = 0;
}

void Game130::onSpotsReady()
{
    // The first report only counts; the second opens the shuffle and starts its clock.
    if (++vNbReady < 2) return;
    startTimer();
    vIANbMovePlayer = 0;
    vShuffleDone = false;
    iaSetPrecision(0);
    vMode = Shuffle;
}

void Game130::startTimer()
{
    // Clears any earlier bar first, so that two never show at once. Both phases of a round run for
    // the same vTimerFull.
    removeTimer();
    vTimerCur = vTimerFull;
    if (auto art = image("timer")) {
        vTimer = kit::bitmapClip::create(art);
        vTimer->setPosition(kCentre.x, kBarY);
        vGame->addChild(vTimer);
    }
}

void Game130::removeTimer()
{
    if (vTimer) {
        tweens().killTweensOf(vTimer.get());
        vTimer->removeFromParent();
    }
    vTimer.reset();
}

void Game130::onFrame(double dt)
{
    if (vMode == Still || isGameOver()) return;
    updateTimer(dt);
}

void Game130::updateTimer(double dt)
{
    vTimerCur -= dt;
    if (vTimerCur > 0) {
        // The bar shows the share of time left: with 2 s of 8 remaining it is drawn at a quarter
        // of its width.
        if (vTimer) vTimer->setScaleX(vTimerCur / vTimerFull);
        return;
    }
    removeTimer();
    // The phase is remembered before vMode goes Still, so the players' end-of-phase calls already
    // run with touches closed and the clock stopped.
    const int ended = vMode;
    vMode = Still;
    sfxPlay("soundBling");
    if (ended == Shuffle) {
        for (auto& p : vPlayers) p->onEndTimer();
        rotatePlateau();
    } else {
        for (auto& p : vPlayers) p->forceChoice();
    }
}

void Game130::rotatePlateau()
{
    tweens().to(scope(), vPlateau, kTurnSeconds, {{Prop::Rotation, 180}}, {.onComplete = [this] {
                    if (isRunning()) afterRotatePlateau();
                }});
}

void Game130::afterRotatePlateau()
{
    // The counter that served for the cups being ready is used again here, now for the choices
    // made.
    vNbReady = 0;
    for (auto& p : vPlayers) p->startSpotChoice();
    startTimer();
    vNbChoiceFinished = 0;
    vMode = Guess;
    if (iaLevel() > 0)
        delayedCall(kIAGuessDelay, [this] {
            // Both sides may have chosen, or the time may have run out, before this delay ends, so
            // the mode is checked again.
            if (isRunning() && vMode == Guess) iaDoChoiceReal();
        });
}

void Game130::onChoiceDone()
{
    if (++vNbReady < 2) return;
    if (vTimer) {
        auto bar = vTimer;
        // The bar leaves vTimer before it fades, so a new timer cannot cut the fade short; the
        // callback holds the bar until it is removed.
        vTimer.reset();
        tweens().to(scope(), bar, kBarFadeSeconds, {{Prop::Alpha, 0}}, {.onComplete = [bar] { bar->removeFromParent(); }});
    }
    vMode = Still;
}

void Game130::nextRotation()
{
    if (++vNbChoiceFinished < 2) return;
    vMode = Still;
    // Adding to the present rotation makes it 180 to 360, so the tray turns on instead of back.
    tweens().to(scope(), vPlateau, kTurnSeconds, {{Prop::Rotation, vPlateau->rotation() + 180}},
                {.onComplete = [this] {
                    if (isRunning()) afterRotatePlateauBack();
                }});
}

void Game130::afterRotatePlateauBack()
{
    // The display keeps rotations in (-180, 180]: a whole turn is back at 0.
    vPlateau->setRotation(0);
    vTimerFull = std::max(kShortestPhase, vTimerFull - kPhaseStep);
    // Phase lengths are in seconds and vTime in milliseconds. A next phase of 5 with a margin of
    // 3, for instance, needs at least 8000 left for another round.
    if (vInterface->vTime < (vTimerFull + kEndMargin) * 1000) {
        onGameOver();
        return;
    }
    startRound();
}

// Touches -------------------------------------------------------------------------------------

MyTouch Game130::relative(const MyTouch& touch)
{
    MyTouch rel = touch;
    rel.x -= kCentre.x;
    rel.y -= kCentre.y;
    return rel;
}

// A press goes only to the player on whose side of the tray's centre it lands, as a drag in the
// shuffle or as a choice in the guess.
void Game130::onEventDown(const MyTouch& touch)
{
    const MyTouch rel = relative(touch);
    Player& player = *vPlayers[sideOf(rel)];
    if (vMode == Shuffle) player.onDragStart(rel);
    else if (vMode == Guess) player.onSpotChoosen(rel);
}

void Game130::onEventMove(const MyTouch& touch)
{
    if (vMode != Shuffle) return;
    const MyTouch rel = relative(touch);
    // Both players get every move, and every release likewise, so a drag that crosses the middle
    // still reaches the player who began it.
    for (auto& p : vPlayers) p->onDragMove(rel);
}

void Game130::onEventUp(const MyTouch& touch)
{
    if (vMode != Shuffle) return;
    const MyTouch rel = relative(touch);
    for (auto& p : vPlayers) p->onDragEnd(rel);
}

void Game130::onPauseGame()
{
    // A drag held into a pause is dropped: its release comes only when the game resumes.
    for (auto& p : vPlayers)
        if (p) p->cancelDrag();
}

// The computer --------------------------------------------------------------------------------

void Game130::onFrameIA(double)
{
    if (vMode != Shuffle || vShuffleDone) return;
    // Works as a lock: one swap at a time, opened again by the delayed call below or by the next
    // shuffle phase.
    vShuffleDone = true;
    std::vector<int> slots{-1, 0, 1};
    const std::vector<int> order = kit::Toolz::shuffleTab(slots);
    const double d = kIASwapSeconds / iaLevel();
    // The first two entries of a shuffled list are two different slots. At level 2 the drag takes
    // 0.3 s and the next may start after 0.6 s.
    iaFullDrag(getPos(1, order[0], false), getPos(1, order[1], false), d);
    delayedCall(2 * d, [this] {
        if (isRunning()) vShuffleDone = false;
    });
}

void Game130::iaDoChoiceReal()
{
    // The more side 0 has swapped, the more the sure entries are thinned out. At level 2 with 3
    // swaps at least 10 of the 19 entries name the good slot.
    std::vector<int> bag(size_t(kIAGoodPerLevel * iaLevel()), vPlayers[0]->getGoodPos());
    for (int i = 0; i < kIARandomPerSwap * vIANbMovePlayer; ++i)
        bag.push_back(std::min(1, int(chance() * 3)) - 1);
    const std::vector<int> mixed = kit::Toolz::shuffleTab(bag);
    const int slot = mixed[std::min(mixed.size() - 1, size_t(chance() * double(mixed.size())))];
    // The tray has turned by now, so side 0's cup in this slot lies at side 1's slot of the same
    // number.
    const Vec2 at = getPos(1, slot, false);
    iaDoTap(at.x, at.y);
}

// The end -------------------------------------------------------------------------------------

void Game130::onEndGame(int)
{
    // Only a win by side 0 counts here, and only after enough errors by the computer.
    if (vInterface->getScore(0) > vInterface->getScore(1) && vNbErrorIA >= kAchieveErrors) submitAchieve();
}

void Game130::addHashState(StateHash& hash) const
{
    hash.add(vMode, vTimerFull, vTimerCur, vNbReady, vNbChoiceFinished, vNbErrorIA, vShuffleDone,
             vIANbMovePlayer, vRound);
    for (const auto& p : vPlayers) {
        // Before the art is ready there are no players, and only the game's own state is hashed.
        if (!p) continue;
        hash.add(p->vChoice, p->vRoundWon, p->vCanSwap);
        for (const auto& s : p->vSpots) {
            hash.add(s->vNum, s->isGood);
        }
    }
}

} // namespace vyra::game130
