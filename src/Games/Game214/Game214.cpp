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

VYRA_REGISTER_GAME(214, vyra::game214::Game214, {.variant = 1, .iaEval = 4, .statId = "Catapult", .version = "0.1.0"});

namespace vyra::game214 {

namespace {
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
} // namespace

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
    vSide = {};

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
    vSide = {};

    for (int side = 0; side < 2; ++side) {
        CatapultSide& c = vSide[size_t(side)];
        auto marker = vBCTowers->part(kCatapultMarkers[side]);
        const Vec2 rest = marker ? Vec2{marker->x(), marker->y()} : Vec2{field::kWidth / 2, side == 0 ? 720.0 : 240.0};
        vRestRotation[size_t(side)] = marker ? marker->rotation() : (side == 0 ? -90 : 90);
        c.vSPuppet = spriteOBJ::create(rest, vRestRotation[size_t(side)], spriteOBJ::facingRange(vRestRotation[size_t(side)]));
        c.vBCPuppet = kit::bitmapClip::create(image(kCatapultKeys[side]), "stop", false);
        c.vSPuppet->addChild(c.vBCPuppet);
        vBCTowers->addChild(c.vSPuppet);
        catapultArt::setAimLine(*c.vBCPuppet, 0);
    }
    for (auto& c : vSide) {
        c.vBCRockShadow = kit::bitmapClip::create(image("rock_shadow"), "stop", false);
        c.vBCRockShadow->setScale(spriteOBJ::kGroundScale);
        c.vBCRockShadow->setVisible(false);
        vBCTowers->addChild(c.vBCRockShadow);
    }
    for (int side = 0; side < 2; ++side) {
        auto info = kit::bitmapClip::create(image("rock"), "stop", false);
        info->setRotation(side == 0 ? 0 : 180);
        vMCRockInfo[size_t(side)] = vBCTowers->part(kInfoMarkers[side]);
        if (const auto& holder = vMCRockInfo[size_t(side)]) holder->addChild(info);
        vSide[size_t(side)].vBCRockInfo = info;
    }
    for (auto& c : vSide) {
        c.vSRock = spriteOBJ::create();
        c.vBCRock = kit::bitmapClip::create(image("rock"), "stop", false);
        c.vSRock->addChild(c.vBCRock);
        c.vSRock->setVisible(false);
        vBCTowers->addChild(c.vSRock);
    }
    vSizes.reset();
    for (int side = 0; side < 2; ++side) {
        vSide[size_t(side)].showSize(rockSize(side));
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
    return std::min(kSizes, vSizes.entry(vSide[size_t(side)].vRockSize) + getHandicap(side));
}

void Game214::placePuppet(int side)
{
    const size_t s = size_t(side);
    const auto& p = vPuppet[s];
    const auto& marker = vMCRockInfo[s];
    const auto& info = vSide[s].vBCRockInfo;
    if (!p || !marker || !info) return;
    const double half = info->getBounds(vBCTowers.get()).h / 2;
    p->setPosition(marker->x(), side == 0 ? marker->y() - half + 4 : marker->y() + half - 4);
}

Vec2 Game214::launchPoint(int side) const { return catapultArt::launchPoint(*vSide[size_t(side)].vBCPuppet, *vBCTowers); }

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
    for (auto& c : vSide) c.letGoAfterPause();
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
    if (!isRunning() || !vSide[0].vSPuppet) return;
    const auto side = sideOfPress(touch.y);
    if (!side) return;
    CatapultSide& c = vSide[size_t(*side)];
    if (!c.canTake() || std::hypot(touch.x - c.vSPuppet->x(), touch.y - c.vSPuppet->y()) >= kReach) return;
    c.take(touch);
    sfxTap();
}

void Game214::onEventMove(const MyTouch& touch)
{
    for (int side = 0; side < 2; ++side) {
        CatapultSide& c = vSide[size_t(side)];
        if (!c.heldBy(touch.id) || !c.vSPuppet->vActive) continue;
        // Only a pull behind the catapult counts: the target stays at the last point there.
        const bool behind = side == 0 ? touch.y > c.vSPuppet->vY : touch.y < c.vSPuppet->vY;
        if (behind) c.vTarget = {touch.x, touch.y};
    }
}

void Game214::onEventUp(const MyTouch& touch)
{
    if (CatapultSide::releaseHeld(vSide, touch.id, *vBCTowers)) sfxSwipe();
}

// The frame -----------------------------------------------------------------------------------

void Game214::onFrame(double dt)
{
    if (isGameOver() || !vSide[0].vSPuppet) return;
    vDT = dt * 60;
    const int64_t t = now();
    CatapultSide::step(vSide, {.k = vDT,
                               .layer = vBCTowers.get(),
                               .burstLayer = vGame.get(),
                               .dust = image("particle_lose"),
                               .landed = [this](int side, Vec2) { addNewRock(side); },
                               .met =
                                   [this] {
                                       addNewRock(0, false);
                                       addNewRock(1, false);
                                   }});

    // A knocked-out catapult slides back from behind its bank.
    CatapultSide::recover(vSide, t, kKnockOutMs, [](int side, spriteOBJ& cat, double share) {
        const double start = kReturnStart[side];
        cat.setY(start + (cat.vY - start) * share);
    });
}

void Game214::addNewRock(int side, bool check)
{
    CatapultSide& c = vSide[size_t(side)];
    if (check) checkRockCollisions(side, *c.vSRock);
    vSizes.advance(c.vRockSize);
    c.reload(rockSize(side));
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
    const auto& picture = vSide[size_t(side)].vBCRock;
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

    spriteOBJ& cat = *vSide[size_t(other)].vSPuppet;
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
    CatapultSide& c = vSide[size_t(side)];
    c.knockOut(now());
    c.vSPuppet->setY(kReturnStart[side]);
    // Drawn at rest again; its aim goes on from where it was at the next pull.
    c.vSPuppet->setRotation(vRestRotation[size_t(side)]);
}

// The computer --------------------------------------------------------------------------------

void Game214::onFrameIA(double)
{
    if (isGameOver() || !vSide[1].vSPuppet) return;
    const int64_t t = now();
    if (t < vIAWaitTimer || !vSide[1].canTake()) return;
    vIAWaitTimer = t + vIAWait + std::lround(iaChance() * vIAWaitRandom);

    std::vector<Vec2> candidates;
    for (const auto& tower : vBCTowerList[0])
        if (!destroyedTower(*tower)) candidates.push_back({tower->x(), tower->y()});
    if (candidates.empty()) return;
    Vec2 target = candidates[std::min(candidates.size() - 1, size_t(iaChance() * double(candidates.size())))];
    const bool atCatapult = int(iaChance() * kIACatapultOdds) == 0;
    const spriteOBJ& own = *vSide[0].vSPuppet;
    if (atCatapult && own.vActive) target = {own.x(), own.y()};

    const spriteOBJ& cat = *vSide[1].vSPuppet;
    const Vec2 from{cat.vX, cat.vY};
    double a = std::atan2(from.y - target.y, from.x - target.x);
    const double d = std::hypot(target.x - from.x, target.y - from.y);
    double pull = CatapultSide::iaPull(d, vSizes.entry(vSide[1].vRockSize));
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
    for (int v : vSizes.vRockSizeList) hash.add(v);
    hash.add(vPerfect);
    hash.add(vIAWaitTimer);
    for (size_t s = 0; s < 2; ++s) {
        vSide[s].addHashState(hash);
        hash.add(vHelp[s]);
        for (const auto& tower : vBCTowerList[s]) hash.add(tower->currentFrame());
    }
}

void Game214::onDestroy()
{
    for (auto& c : vSide) {
        for (const auto* o : {c.vSPuppet.get(), c.vSRock.get()})
            if (o) const_cast<spriteOBJ*>(o)->destroy();
        for (const auto& clip : {c.vBCPuppet, c.vBCRockInfo, c.vBCRock, c.vBCRockShadow})
            if (clip) {
                clip->setMask(nullptr);
                clip->destroy();
            }
    }
    for (auto& list : vBCTowerList) list.clear();
    if (vBCTowers) vBCTowers->destroy();
    if (vBCBG) vBCBG->destroy();
    if (vBCWater) vBCWater->destroy();
    vSide = {};
    vMCRockInfo = {};
    vBCTowers.reset();
    vBCWater.reset();
    vBCBG.reset();
    vPuppet = {};
}

} // namespace vyra::game214
