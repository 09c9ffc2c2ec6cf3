/*
 * Takes the bodies on the lane through a fixed order each frame: contacts and edge pushes,
 * clearing of fallen groups, movement, then the ends of throws. Balls are owned by vPlayers and
 * pins by their groups; vBalls and vDyna hold bare pointers to them, so both lists have to be
 * brought up to date whenever pins are destroyed. Touches go to both players, who sort them out by
 * position and id. The computer plays side 1 through timed drags, stepped by vIAMode.
 */
#include "Games/Game134/Game134.hpp"

#include <algorithm>

#include "Games/Common/ScoreLabel.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"

VYRA_REGISTER_GAME(134, vyra::game134::Game134, {.iaEval = 3, .statId = "Bowling", .music = 118, .version = "0.0.1"});

namespace vyra::game134 {

namespace {
/// The kit's generator is seeded from the platform's source with this factor.
constexpr double kSeedFactor = 1223232;

// The hand help: side 0 drags from its row up the lane; side 1 the same mirrored.
constexpr Vec2 kHelpFrom{0.5 * Game134::kWidth, 0.85 * Game134::kHeight};
// With a height of 960 the hand starts at y 816, 48 from side 0's row at 768 and so within kBand,
// and ends at 384, past the release line at 672.
constexpr Vec2 kHelpTo{0.7 * Game134::kWidth, 0.4 * Game134::kHeight};
constexpr Vec2 mirror(Vec2 p) { return {Game134::kWidth - p.x, Game134::kHeight - p.y}; }

// The computer: its aim is twice the base's error; its first wait is (1.5 + 1.5 r) / level s,
// its drag lasts 0.3 s and it waits 2 s after it.
constexpr double kIAPrecision = 2;
constexpr double kIAWaitBase = 1.5;
constexpr double kIADragSeconds = 0.3;
constexpr double kIAAfterThrow = 2;

// Sparks where the balls touch.
constexpr double kSparkPower = 0.1;
constexpr double kSparkSpeed = 0.3;
} // namespace

// Set-up --------------------------------------------------------------------------------------

void Game134::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // The stronger of two people must knock down the other's handicap more groups.
    vInterface->setScoreMax(kTarget + getHandicap(1), kTarget + getHandicap(0));
    vHandRestart = 1.5;
    convertArt({{"bg", "G134_BG", Opaque, {.limitRect = Rect{0, 0, kWidth, kHeight}}},
                {"ball", "G134_Ball"},
                {"player_0", "G134_Player_0", Transparent, {.puppet = true}},
                {"player_1", "G134_Player_1", Transparent, {.puppet = true}},
                {"particle", "G134_Particle"},
                scoreLabelRow("infoscore", "+1", 3)});
}

void Game134::prepareGame()
{
    // The kit's sequence only feeds the computer's aim here; the game's own draws are chance().
    kit::Toolz::setSeed(kSeedFactor * chance());
    layerBG = Sprite::make();
    layerBall = Sprite::make();
    layerPuppet = Sprite::make();
    vGame->addChild(layerBG);
    vGame->addChild(layerBall);
    if (auto bg = image("bg")) layerBG->addChild(kit::bitmapClip::create(bg));

    // The pins die with their groups, so vBalls holds stale pointers until it is cleared, and
    // vDyna until rebuildBodies(); neither may be read in between.
    vPlayers.clear();
    vGroups.clear();
    vBalls.clear();
    for (double fraction : kGroupX)
        for (int side = 0; side < 2; ++side) vGroups.push_back(std::make_unique<GroupBall>(*this, side, fraction * kWidth));
    vGame->addChild(layerPuppet);
    for (int side = 0; side < 2; ++side) vPlayers.push_back(std::make_unique<Player>(*this, side));
    rebuildBodies();
    vNextBallVsBall = 0;
    vIAMode = 0;
    vIADelay = 0;
    vBallContacts = 0;
}

void Game134::rebuildBodies()
{
    vDyna.clear();
    for (auto& player : vPlayers) vDyna.push_back(player.get());
    for (Ball* pin : vBalls) vDyna.push_back(pin);
}

void Game134::showHandHelp()
{
    if (sideNeedHelp(0)) vInterface->handSlide(0, kHelpFrom, kHelpTo);
    if (sideNeedHelp(1)) vInterface->handSlide(1, mirror(kHelpFrom), mirror(kHelpTo));
}

void Game134::onPauseGame()
{
    // The release of a drag held over the pause comes at the resume: it throws nothing.
    for (auto& player : vPlayers) player->cancelDrag();
}

// Play ----------------------------------------------------------------------------------------

void Game134::onFrame(double dt)
{
    if (vPlayers.size() != 2) return;
    rebuildBodies();
    for (size_t i = 0; i < vDyna.size(); ++i) {
        Dyna& body = *vDyna[i];
        // Each pair is tested once, as j starts after i. A pin that falls here is only marked, so
        // the pointers in vDyna hold for the whole pass.
        for (size_t j = i + 1; j < vDyna.size(); ++j) body.checkCollision(*vDyna[j]);
        if (!body.vRunning) continue;
        // The push is towards the nearer side edge, not back to the lane: at x 30 a running ball
        // gets -20 along x each frame, from 50 to kWidth - 50 nothing.
        if (body.vPos.x < kEdgeSize) body.addForce({-kEdgePush, 0});
        else if (body.vPos.x > kWidth - kEdgeSize) body.addForce({kEdgePush, 0});
    }
    // Groups that went down in the pass are cleared only now that it is over.
    for (auto& group : vGroups) group->settle();
    // settle() may have destroyed pins that vDyna still points to, so the list is rebuilt before
    // anything is moved.
    rebuildBodies();
    for (Dyna* body : vDyna) body->update(dt);
    for (auto& player : vPlayers) player->checkMoveDone();

    const Vec2 a = vPlayers[0]->vPos;
    const Vec2 b = vPlayers[1]->vPos;
    if ((a - b).length() < 2 * Player::kRadius) {
        ++vBallContacts;
        if (auto spark = image("particle"))
            kit::particleManager::getInstance().showParticles(
                *vGame, Point{(a.x + b.x) / 2, (a.y + b.y) / 2}, spark,
                {.power = kSparkPower, .side = -1, .fast = true, .sided = false, .spin = true, .endless = false,
                 .speed = kSparkSpeed});
        const double played = vInterface->getTimerPlayed();
        // Sparks come in each frame of contact, the sound at most once a second: after one at 5000
        // ms the next has to wait until more than 6000.
        if (played > vNextBallVsBall) {
            sfxPlay("g134_ballVSball");
            vNextBallVsBall = played + kBallVsBallMs;
        }
    }
}

void Game134::scorePoint(int side, Vec2 at, int points)
{
    if (isGameDone()) return;
    vInterface->addScoreSide(side, points);
    showScoreLabel(*this, "infoscore", at, side * 180.0);
    sfxGood();
}

void Game134::destroyBall(const Ball* pin)
{
    const auto it = std::find(vBalls.begin(), vBalls.end(), pin);
    if (it != vBalls.end()) vBalls.erase(it);
}

// Touches -------------------------------------------------------------------------------------

void Game134::onEventDown(const MyTouch& touch)
{
    // One touch can start at most one drag: with a band of 96 the rows take y 672 to 864 and 96 to
    // 288, which do not overlap.
    for (auto& player : vPlayers) player->onEventDown(touch);
}

void Game134::onEventMove(const MyTouch& touch)
{
    for (auto& player : vPlayers) player->onEventMove(touch);
}

void Game134::onEventUp(const MyTouch& touch)
{
    for (auto& player : vPlayers) player->onEventUp(touch);
}

// The computer --------------------------------------------------------------------------------

void Game134::onFrameIA(double dt)
{
    iaSetPrecision(kIAPrecision);
    if (!iaCanPlay() || vPlayers.size() != 2) return;
    Player& ball = *vPlayers[1];
    switch (vIAMode) {
    case 0:
        // At level 2 a draw of 0.5 gives (1.5 + 0.75) / 2 = 1.125 s.
        vIADelay = (1.0 / iaLevel()) * (kIAWaitBase + kIAWaitBase * chance());
        vIAMode = 1;
        break;
    case 1:
        vIADelay -= dt;
        if (vIADelay <= 0) vIAMode = 2;
        break;
    case 2: {
        std::vector<const GroupBall*> targets;
        for (const auto& group : vGroups)
            if (group->vSide == 0) targets.push_back(group.get());
        // A draw of 0.7 over three targets gives 2.1, so index 2; the min covers a draw of 1. An
        // empty list would make size() - 1 wrap, but groups stay in vGroups even while their pins
        // are gone.
        const size_t k = std::min(targets.size() - 1, size_t(chance() * double(targets.size())));
        iaFullDrag(ball.vPos, targets[k]->vCenter, kIADragSeconds);
        // This wait spans the drag as well. Without it, step 4 could see a ball that has not
        // started to roll and begin a new turn at once.
        vIADelay = kIAAfterThrow;
        vIAMode = 3;
        break;
    }
    case 3:
        vIADelay -= dt;
        if (vIADelay <= 0) vIAMode = 4;
        break;
    default:
        if (!ball.vRunning) vIAMode = 0;
        break;
    }
}

// The end -------------------------------------------------------------------------------------

void Game134::onEndGame(int winner)
{
    for (auto& player : vPlayers) {
        player->stopRollSound();
        player->cancelDrag();
    }
    // onlyStrike starts true and is lost when a throw ends with one of the bowler's groups partly
    // down; a throw that fells nothing keeps it.
    if (winner == 0 && vPlayers.size() == 2 && vPlayers[0]->onlyStrike) submitAchieve();
}

void Game134::addHashState(StateHash& hash) const
{
    for (const auto& player : vPlayers) player->addHashState(hash);
    for (const auto& group : vGroups) {
        hash.add(group->vStrikeDone, int(group->vPins.size()));
    }
    for (const Ball* pin : vBalls) {
        hash.add(pin->vPos.x, pin->vPos.y, pin->vSpeed.x, pin->vSpeed.y, pin->hitDone, pin->vRotSpeedCoef);
    }
    hash.add(vNextBallVsBall, vIAMode, vIADelay);
}

} // namespace vyra::game134
