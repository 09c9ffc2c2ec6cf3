#include "Games/Game214/Game214.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Common/ArtTable.hpp"
#include "Games/Common/ScoreLabel.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"

VYRA_REGISTER_GAME(214, vyra::game214::Game214, {.variant = 1, .iaEval = 4, .statId = "Catapult"});

namespace vyra::game214 {

namespace {
/// Ids of the computer's presses: its taps are 0, its drags count up from here.
constexpr int kComputerDragIds = 10000000;
bool byComputer(const MyTouch& t) { return t.isIA || t.id == 0 || t.id > kComputerDragIds; }

/// The computer by level: its waits (base, and up to as much again), aim and pull errors
/// (uniform within plus or minus) and how long its pull takes.
struct IALevel {
    int wait;
    double aimError, pullError, dragSeconds;
};
constexpr IALevel kIALevels[] = {{4000, 15, 15, 1}, {3000, 10, 10, 0.5}, {2000, 5, 5, 1.0 / 3}};

const char* const kTowerNames[2][Game214::kTowers] = {{"mcT1", "mcT2", "mcT3", "mcT4"}, {"mcT5", "mcT6", "mcT7", "mcT8"}};
const char* const kCatapultMarkers[2] = {"mcCatapulte1", "mcCatapulte2"};
const char* const kInfoMarkers[2] = {"mcRockInfo1", "mcRockInfo2"};
const char* const kCatapultKeys[2] = {"puppet_anima", "puppet_animb"};
// Side 0's rocks break side 1's towers into side 0's debris, and the other way round.
const char* const kDebris[2] = {"particle_winB", "particle_winA"};

int randomSize() { return 1 + std::min(Game214::kSizes - 1, int(GameXXX::chance() * Game214::kSizes)); }
} // namespace

Game214::Game214() { vVersion = "0.1.0"; }

int64_t Game214::now() const { return vInterface ? vInterface->getTimerPlayed() : 0; }

// Set-up --------------------------------------------------------------------------------------

void Game214::initGame()
{
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(kTarget, kTarget);
    vPerfect = true;
    for (int side = 0; side < 2; ++side) {
        auto& p = vPuppet[size_t(side)];
        p = ModeLink::get().puppet(side, MyPuppet::ANIM_IDLE);
        if (p) p->setScale(kPuppetScale);
    }
    vDT = 1;
    // The first moment is drawn before the level's waits are known: the same at every level.
    vIAWait = kIAFirstWait;
    vIAWaitRandom = kIAFirstWait;
    vIAWaitTimer = vIAWait + std::lround(iaChance() * vIAWaitRandom);
    iaSetPrecision(0);
    const IALevel& level = kIALevels[std::clamp(iaLevel(), 1, 3) - 1];
    vIAWait = level.wait;
    vIAWaitRandom = level.wait;
    vIAAimError = level.aimError;
    vIAPullError = level.pullError;
    vIADragSeconds = level.dragSeconds;
    vHelp = {true, true};
    vTouchID = {};
    vFreshPress = {};

    const bool halloween = Global::getPeriod() == "halloween";
    const std::string look = halloween ? "_halloween" : "";
    convertArt(
        {
            {"game_bg", "G214_BG", Opaque, {.limitRect = Rect{0, 0, field::kWidth, field::kHeight}}},
            {"water", "G214_water", Transparent, {.puppet = true}},
            {"towers", "G214_towers", Transparent, {.margin = 8, .puppet = true}},
            {"puppet_anima", "G214_puppet_anima" + look, Transparent, {.margin = 32, .puppet = true}},
            {"puppet_animb", "G214_puppet_animb" + look, Transparent, {.margin = 32, .puppet = true}},
            {"rock", "G214_rock" + look, Transparent, {.scale = 2, .margin = 32}},
            {"rock_shadow", "G214_rock_shadow", Transparent, {.margin = 32}},
            {"particle_lose", "G214_particle_lose", Transparent, {.margin = 32}},
            {"particle_winA", "G214_particle_winA", Transparent, {.margin = 32}},
            {"particle_winB", "G214_particle_winB", Transparent, {.margin = 32}},
            {"particle_water", "G214_particle_water", Transparent, {.margin = 32}},
            scoreLabelRow("infoscore0", "+0", 3),
            scoreLabelRow("infoscore1", "+1", 3),
        },
        [this] { initGameGrafDone(); });
}

void Game214::initGameGrafDone()
{
    vBCBG = kit::bitmapClip::create(image("game_bg"), "stop", false);
    vBCWater = kit::bitmapClip::create(image("water"), "stop", false);
    vBCTowers = kit::bitmapClip::create(image("towers"), "stop", false);
    vGame->addChild(vBCBG);
    vGame->addChild(vBCWater);
    vGame->addChild(vBCTowers);
    for (int side = 0; side < 2; ++side)
        if (const auto& p = vPuppet[size_t(side)]) {
            p->setRotation(side == 0 ? 0 : 180);
            vGame->addChild(p);
        }
    vTouchID = {};

    for (int side = 0; side < 2; ++side) {
        const size_t s = size_t(side);
        auto marker = vBCTowers->part(kCatapultMarkers[side]);
        const Vec2 rest = marker ? Vec2{marker->x(), marker->y()} : Vec2{field::kWidth / 2, side == 0 ? 720.0 : 240.0};
        vRestRotation[s] = marker ? marker->rotation() : (side == 0 ? -90 : 90);
        vSPuppet[s] = spriteOBJ::create(rest, vRestRotation[s], spriteOBJ::facingRange(vRestRotation[s]));
        vBCPuppet[s] = kit::bitmapClip::create(image(kCatapultKeys[side]), "stop", false);
        vSPuppet[s]->addChild(vBCPuppet[s]);
        vBCTowers->addChild(vSPuppet[s]);
        setLine(side, 0);
    }
    for (int side = 0; side < 2; ++side) {
        auto shadow = kit::bitmapClip::create(image("rock_shadow"), "stop", false);
        shadow->setScale(kLandedScale);
        shadow->setVisible(false);
        vBCTowers->addChild(shadow);
        vBCRockShadow[size_t(side)] = shadow;
    }
    for (int side = 0; side < 2; ++side) {
        auto info = kit::bitmapClip::create(image("rock"), "stop", false);
        info->setRotation(side == 0 ? 0 : 180);
        vMCRockInfo[size_t(side)] = vBCTowers->part(kInfoMarkers[side]);
        if (const auto& holder = vMCRockInfo[size_t(side)]) holder->addChild(info);
        vBCRockInfo[size_t(side)] = info;
    }
    for (int side = 0; side < 2; ++side) {
        auto rock = spriteOBJ::create();
        auto picture = kit::bitmapClip::create(image("rock"), "stop", false);
        rock->addChild(picture);
        rock->setVisible(false);
        vBCTowers->addChild(rock);
        vSRock[size_t(side)] = rock;
        vBCRock[size_t(side)] = picture;
    }
    vRockSizeList = {randomSize()};
    vRockSize = {0, 0};
    for (int side = 0; side < 2; ++side) {
        showSize(side);
        placePuppet(side);
    }
    for (int side = 0; side < 2; ++side) {
        auto& list = vBCTowerList[size_t(side)];
        list.clear();
        for (const char* name : kTowerNames[side])
            if (auto tower = vBCTowers->part(name)) list.push_back(tower);
    }
    const auto& first = vBCTowerList[0];
    vTowerRadius = first.empty() ? 0 : first.front()->getBounds(vBCTowers.get()).w / 2;
    onGameReady();
}

int Game214::rockSize(int side)
{
    const int entry = vRockSizeList.empty() ? 1 : vRockSizeList[size_t(std::min<int>(vRockSize[size_t(side)], int(vRockSizeList.size()) - 1))];
    return std::min(kSizes, entry + getHandicap(side));
}

void Game214::showSize(int side)
{
    const size_t s = size_t(side);
    const int size = rockSize(side);
    for (const auto& clip : {vBCRockInfo[s], vBCRock[s], vBCRockShadow[s]})
        if (clip) clip->gotoAndStop(size);
    if (vBCPuppet[s]) catapultArt::loadRock(*vBCPuppet[s], size);
}

void Game214::placePuppet(int side)
{
    const size_t s = size_t(side);
    const auto& p = vPuppet[s];
    const auto& marker = vMCRockInfo[s];
    if (!p || !marker || !vBCRockInfo[s]) return;
    const double half = vBCRockInfo[s]->getBounds(vBCTowers.get()).h / 2;
    p->setPosition(marker->x(), side == 0 ? marker->y() - half + 4 : marker->y() + half - 4);
}

void Game214::setLine(int side, double pull)
{
    if (const auto& picture = vBCPuppet[size_t(side)]) catapultArt::setAimLine(*picture, pull);
}

Vec2 Game214::launchPoint(int side) const { return catapultArt::launchPoint(*vBCPuppet[size_t(side)], *vBCTowers); }

void Game214::showHandHelp()
{
    for (int side = 0; side < 2; ++side) {
        if (!sideNeedHelp(side)) continue;
        const Vec2 from = side == 0 ? Vec2{305, 720} : Vec2{305, 240};
        const bool first = vHelp[size_t(side)];
        const double far = first == (side == 0) ? 457.5 : 152.5;
        vInterface->handSlide(side, from, {far, side == 0 ? 912.0 : 48.0});
        vHelp[size_t(side)] = !first;
    }
}

void Game214::onStartGame()
{
    if (vBCWater)
        for (const char* name : {"mcWater1", "mcWater2", "mcWater3", "mcWater4"})
            if (auto water = vBCWater->part(name)) water->gotoAndPlay(std::string("flow,flow_end,loop"));
    startGame();
}

void Game214::onResumeGame()
{
    // A finger held through the pause is let go of: an id that the platform gives again later
    // must not find a catapult still held for it.
    for (int side = 0; side < 2; ++side) {
        if (!vTouchID[size_t(side)] || vHeldByComputer[size_t(side)]) continue;
        vTouchID[size_t(side)].reset();
        setLine(side, 0);
    }
}

// Touches -------------------------------------------------------------------------------------

std::optional<int> Game214::sideOfPress(double y)
{
    if (y > kMid) return 0;
    if (y < kMid) return 1;
    return std::nullopt;
}

void Game214::onEventDown(const MyTouch& touch)
{
    if (!isRunning() || !vSPuppet[0]) return;
    const auto side = sideOfPress(touch.y);
    if (!side) return;
    const size_t s = size_t(*side);
    const spriteOBJ& cat = *vSPuppet[s];
    if (vSRock[s]->vLaunched || !cat.vActive) return;
    if (std::hypot(touch.x - cat.x(), touch.y - cat.y()) >= kReach) return;
    vTouchID[s] = touch.id;
    vHeldByComputer[s] = byComputer(touch);
    vTarget[s] = {touch.x, touch.y};
    vFreshPress[s] = true;
    sfxTap();
}

void Game214::onEventMove(const MyTouch& touch)
{
    for (int side = 0; side < 2; ++side) {
        const size_t s = size_t(side);
        if (vTouchID[s] != touch.id || !vSPuppet[s]->vActive) continue;
        const bool behind = side == 0 ? touch.y > vSPuppet[s]->vY : touch.y < vSPuppet[s]->vY;
        if (behind) vTarget[s] = {touch.x, touch.y};
    }
}

void Game214::onEventUp(const MyTouch& touch)
{
    for (int side = 0; side < 2; ++side) {
        const size_t s = size_t(side);
        if (vTouchID[s] != touch.id || !vSPuppet[s]->vActive) continue;
        // A press and its release between two frames: the release aims once with that press.
        if (vFreshPress[s] && !vSRock[s]->vLaunched) aim(side);
        throwRock(side);
        return;
    }
}

void Game214::aim(int side)
{
    const size_t s = size_t(side);
    vFreshPress[s] = false;
    spriteOBJ& cat = *vSPuppet[s];
    cat.update(vTarget[s].x, vTarget[s].y, vDT);
    setLine(side, cat.vDist);
}

void Game214::throwRock(int side)
{
    const size_t s = size_t(side);
    vTouchID[s].reset();
    vFreshPress[s] = false;
    setLine(side, 0);
    const spriteOBJ& cat = *vSPuppet[s];
    if (cat.vDist <= kMinThrow || vSRock[s]->vLaunched) return;
    const Vec2 from = launchPoint(side);
    vSRock[s]->launch(rockSize(side), cat.vDist, from.x, from.y, cat.vAngle);
    if (auto loaded = vBCPuppet[s]->part("mcRock")) loaded->setVisible(false);
    if (const auto& shadow = vBCRockShadow[s]) {
        shadow->setPosition(from.x, from.y);
        shadow->setVisible(true);
    }
    vBCPuppet[s]->gotoAndPlay(std::string("shot,shot_end,stop"));
    sfxSwipe();
}

// The frame -----------------------------------------------------------------------------------

void Game214::onFrame(double dt)
{
    if (isGameOver() || !vSPuppet[0]) return;
    vDT = std::clamp(dt * 60, 0.25, 2.0);
    const int64_t t = now();
    for (int side = 0; side < 2; ++side)
        if (vTouchID[size_t(side)] && !vSRock[size_t(side)]->vLaunched) aim(side);

    for (int side = 0; side < 2; ++side) {
        spriteOBJ& rock = *vSRock[size_t(side)];
        if (!rock.vLaunched) continue;
        if (const auto ground = rock.updateRock(vDT)) vBCRockShadow[size_t(side)]->setPosition(ground->x, ground->y);
        if (rock.vCollision) {
            rock.vCollision = false;
            addNewRock(side);
        }
    }

    if (vSRock[0]->vLaunched && vSRock[1]->vLaunched) {
        if (spriteOBJ::meet(*vSRock[0], *vSRock[1])) {
            addNewRock(0, false);
            addNewRock(1, false);
            for (int side = 0; side < 2; ++side) {
                if (auto dust = image("particle_lose"))
                    kit::particleManager::getInstance().startParticles(
                        *vGame, std::shared_ptr<DisplayObject>(vSRock[size_t(side)]), dust, vSRock[size_t(side)]->shatterDust());
            }
        } else {
            spriteOBJ::drawHigherAbove(*vBCTowers, *vSRock[0], *vSRock[1]);
        }
    }

    for (int side = 1; side >= 0; --side) {
        spriteOBJ& cat = *vSPuppet[size_t(side)];
        if (cat.vActive) continue;
        const int64_t elapsed = t - cat.vKillTimer;
        if (elapsed >= kKnockOutMs) {
            cat.vActive = true;
            cat.setY(cat.vY);
        } else {
            const double start = kReturnStart[side];
            cat.setY(start + (cat.vY - start) * double(elapsed) / kKnockOutMs);
        }
    }
}

void Game214::addNewRock(int side, bool check)
{
    const size_t s = size_t(side);
    if (check) checkRockCollisions(side, *vSRock[s]);
    vSRock[s]->vLaunched = false;
    vSRock[s]->vCollision = false;
    ++vRockSize[s];
    if (size_t(vRockSize[s]) >= vRockSizeList.size()) vRockSizeList.push_back(randomSize());
    // The catapult stands cocked again, its aim line drawn at no length until the next pull.
    if (vBCPuppet[s]) {
        vBCPuppet[s]->gotoAndStop(1);
        setLine(side, 0);
    }
    showSize(side);
    vSRock[s]->setVisible(false);
    if (vBCRockShadow[s]) vBCRockShadow[s]->setVisible(false);
    placePuppet(side);
}

bool Game214::destroyedTower(const kit::bitmapClip& tower) { return tower.currentFrame() >= tower.frameCount(); }

void Game214::burst(int side, const std::shared_ptr<DisplayObject>& at, const char* picture, double power)
{
    if (auto art = image(picture))
        kit::particleManager::getInstance().showParticles(
            *vBCTowers, at, art, {.power = power, .side = side, .fast = true, .sided = false, .spin = true, .endless = false, .speed = 0.5});
}

void Game214::checkRockCollisions(int side, const spriteOBJ& rock)
{
    const int other = 1 - side;
    const int size = std::clamp(rock.vRock, 1, kSizes);
    const Vec2 at{rock.x(), rock.y()};
    const auto& picture = vBCRock[size_t(side)];
    if (at.y > kRiverTop && at.y < kRiverBottom) {
        burst(side, picture, "particle_water", 0.2 * size);
        sfxPlay("g213_sfx_plouf");
        return;
    }
    burst(side, picture, "particle_lose", 0.1 * size);

    for (const auto& tower : vBCTowerList[size_t(other)]) {
        if (destroyedTower(*tower)) continue;
        if (std::hypot(tower->x() - at.x, tower->y() - at.y) >= vTowerRadius + spriteOBJ::rockRadius(size) * rock.scaleX())
            continue;
        tower->gotoAndStop(tower->currentFrame() + 1);
        vInterface->addScoreSide(side, 1);
        sfxPlay("g214_sfx_crush-tower");
        if (const auto& p = vPuppet[size_t(side)]) p->animGood(false);
        if (const auto& p = vPuppet[size_t(other)]) p->animBad(false);
        burst(side, tower, kDebris[side], 0.5);
        showScoreLabel(*this, "infoscore1", {tower->x(), tower->y()}, side == 0 ? 0 : 180);
        return;
    }

    spriteOBJ& cat = *vSPuppet[size_t(other)];
    if (cat.getBounds(vBCTowers.get()).contains(at.x, at.y)) {
        showScoreLabel(*this, "infoscore0", {cat.x(), cat.y()}, side == 0 ? 0 : 180);
        knockOut(other);
        if (const auto& p = vPuppet[size_t(side)]) p->animGood(false);
        if (const auto& p = vPuppet[size_t(other)]) p->animBad(false);
        sfxPlay("g214_sfx_crush-catapult");
        return;
    }

    if (side == 0) vPerfect = false;
    sfxBad(0.5);
    sfxPlay("g214_sfx_crush-catapult", 0.25);
}

void Game214::knockOut(int side)
{
    const size_t s = size_t(side);
    spriteOBJ& cat = *vSPuppet[s];
    vTouchID[s].reset();
    vFreshPress[s] = false;
    cat.vActive = false;
    cat.setY(kReturnStart[side]);
    cat.vKillTimer = now();
    setLine(side, 0);
    // Drawn at rest again; its aim goes on from where it was at the next pull.
    cat.setRotation(vRestRotation[s]);
}

// The computer --------------------------------------------------------------------------------

void Game214::onFrameIA(double)
{
    if (isGameOver() || !vSPuppet[1]) return;
    const int64_t t = now();
    if (t < vIAWaitTimer || vSRock[1]->vLaunched || !vSPuppet[1]->vActive) return;
    vIAWaitTimer = t + vIAWait + std::lround(iaChance() * vIAWaitRandom);

    std::vector<Vec2> candidates;
    for (const auto& tower : vBCTowerList[0])
        if (!destroyedTower(*tower)) candidates.push_back({tower->x(), tower->y()});
    if (candidates.empty()) return;
    Vec2 target = candidates[std::min(candidates.size() - 1, size_t(iaChance() * double(candidates.size())))];
    const bool atCatapult = int(iaChance() * kIACatapultOdds) == 0;
    if (atCatapult && vSPuppet[0]->vActive) target = {vSPuppet[0]->x(), vSPuppet[0]->y()};

    const spriteOBJ& cat = *vSPuppet[1];
    const Vec2 from{cat.vX, cat.vY};
    double a = std::atan2(from.y - target.y, from.x - target.x);
    const double d = std::hypot(target.x - from.x, target.y - from.y);
    const int entry = vRockSizeList[size_t(std::min<int>(vRockSize[1], int(vRockSizeList.size()) - 1))];
    double pull = kIAPullPerUnit * d + kIAPullBase[size_t(std::clamp(entry, 1, kSizes) - 1)];
    a += (iaChance() * 2 - 1) * vIAAimError / kDegrees;
    pull += (iaChance() * 2 - 1) * vIAPullError;
    iaFullDrag(from, {from.x + pull * std::cos(a), from.y + pull * std::sin(a)}, vIADragSeconds);
}

// The end -------------------------------------------------------------------------------------

void Game214::onEndGame(int winner)
{
    if (winner == 0 && vPerfect) submitAchieve();
}

void Game214::addHashState(StateHash& hash) const
{
    for (int v : vRockSizeList) hash.add(v);
    hash.add(vPerfect);
    hash.add(vIAWaitTimer);
    for (size_t s = 0; s < 2; ++s) {
        hash.add(vRockSize[s]);
        hash.add(vTouchID[s].value_or(-1));
        hash.add(vTarget[s].x);
        hash.add(vTarget[s].y);
        hash.add(vHelp[s]);
        for (const auto* o : {vSPuppet[s].get(), vSRock[s].get()}) {
            if (!o) continue;
            hash.add(o->vAngle);
            hash.add(o->vDist);
            hash.add(o->vRockX);
            hash.add(o->vRockY);
            hash.add(o->vSpeedY);
            hash.add(o->vLaunched);
            hash.add(o->vActive);
            hash.add(o->vKillTimer);
        }
        for (const auto& tower : vBCTowerList[s]) hash.add(tower->currentFrame());
    }
}

void Game214::onDestroy()
{
    if (vGame) vGame->removeChildren();
    for (size_t s = 0; s < 2; ++s) {
        if (vSPuppet[s]) vSPuppet[s]->destroy();
        if (vSRock[s]) vSRock[s]->destroy();
        for (const auto& clip : {vBCPuppet[s], vBCRockInfo[s], vBCRock[s], vBCRockShadow[s]})
            if (clip) {
                clip->setMask(nullptr);
                clip->destroy();
            }
        vBCTowerList[s].clear();
    }
    if (vBCTowers) vBCTowers->destroy();
    if (vBCBG) vBCBG->destroy();
    if (vBCWater) vBCWater->destroy();
    vBCWater.reset();
    vSPuppet = {};
    vSRock = {};
    vBCPuppet = {};
    vBCRockInfo = {};
    vMCRockInfo = {};
    vBCRock = {};
    vBCRockShadow = {};
    vBCTowers.reset();
    vBCBG.reset();
    vPuppet = {};
    vTouchID = {};
}

} // namespace vyra::game214
