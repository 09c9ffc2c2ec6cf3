#include "Games/Game222/Game222.hpp"

#include <algorithm>
#include <charconv>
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
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"

VYRA_REGISTER_GAME(222, vyra::game222::Game222, {.variant = 1, .iaEval = 1, .statId = "BattleShip", .music = 107, .version = "0.1.0"});

namespace vyra::game222 {

namespace {
/// The computer by level: its wait (and up to as much again), aim and pull errors.
struct IALevel {
    int wait;
    double aimError, pullError;
};
constexpr IALevel kIALevels[] = {{4000, 15, 15}, {3000, 10, 10}, {2000, 5, 5}};

const char* const kCatapultKeys[2] = {"puppet_anima", "puppet_animb"};
const char* const kFleetNames[2] = {"mcA", "mcB"};
const char* const kBoatKeys[2] = {"boat_a", "boat_b"};

/// A number written so that it reads back to the same value.
std::string exact(double v)
{
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

/// The part of a layout child's name before its first "_".
std::string kindOf(const std::string& name) { return name.substr(0, name.find('_')); }
} // namespace

int64_t Game222::now() const { return vInterface ? vInterface->getTimerPlayed() : 0; }

// Set-up --------------------------------------------------------------------------------------

void Game222::initGame()
{
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(kTarget, kTarget);
    vPerfect = true;
    for (int side = 0; side < 2; ++side) vPuppet[size_t(side)] = ModeLink::get().puppet(side, MyPuppet::ANIM_IDLE);
    vDT = 1;
    // Drawn before the level's waits are known: the same first moment at every level.
    vIAWaitTimer = kIAFirstWait + std::lround(iaChance() * kIAFirstWait);
    iaSetPrecision(0);
    const IALevel& level = kIALevels[std::clamp(iaLevel(), 1, 3) - 1];
    vIAWait = level.wait;
    vIAWaitRandom = level.wait;
    vIAAimError = level.aimError;
    vIAPullError = level.pullError;
    iaSetSpeed(0.5);
    vHelp = {true, true};
    vSide = {};
    vSplash = {};

    const std::string look = Global::getPeriod() == "halloween" ? "_halloween" : "";
    std::vector<ArtEntry> table{
        {"game_bg", "G222_BG", Opaque, {.limitRect = Rect{0, 0, field::kWidth, field::kHeight}}},
        {"bomb", "G222_bomb", Transparent, {.scale = 2, .margin = 32, .puppet = true}},
        {"water", "G222_miss", Transparent, {.margin = 32, .puppet = true}},
        {"puppet_anima", "G222_puppet_anima" + look, Transparent, {.margin = 32, .puppet = true}},
        {"puppet_animb", "G222_puppet_animb" + look, Transparent, {.margin = 32, .puppet = true}},
        {"rock", "G222_rock" + look, Transparent, {.scale = 2, .margin = 32}},
        {"rock_shadow", "G222_rock_shadow", Transparent, {.margin = 32}},
        {"particle_lose", "G222_particle_lose", Transparent, {.margin = 32}},
        {"particle_water", "G222_particle_water", Transparent, {.margin = 32}},
        scoreLabelRow("infoscore0", "+0", 3),
        scoreLabelRow("infoscore1", "+1", 3),
    };
    for (const char* fleet : {"a", "b"})
        for (int type = 1; type <= 3; ++type) {
            const std::string id = std::string(fleet) + std::to_string(type);
            table.push_back({"boat_" + id, "G222_boat_" + id, Transparent, {.margin = 32, .puppet = true}});
        }
    convertArt(std::move(table), [this] { initGameGrafDone(); });
}

void Game222::initGameGrafDone()
{
    vBCBG = kit::bitmapClip::create(image("game_bg"), "stop", false);
    vSFG = Sprite::make();
    vGame->addChild(vBCBG);
    vGame->addChild(vSFG);
    auto layout = Runtime::get().library().create("G222_positions");

    for (int side = 0; side < 2; ++side) {
        const size_t s = size_t(side);
        auto mark = layout ? layout->child(side == 0 ? "mcPuppet1" : "mcPuppet2") : nullptr;
        vPuppetPos[s] = mark ? Vec2{mark->x(), mark->y()} : Vec2{field::kWidth / 2, side == 0 ? 900.0 : 60.0};
        if (const auto& p = vPuppet[s]) {
            if (mark) p->setMatrix(mark->matrix());
            vGame->addChild(p);
        }
    }
    vSide = {};

    for (int side = 0; side < 2; ++side) {
        CatapultSide& c = vSide[size_t(side)];
        auto mark = layout ? layout->child(side == 0 ? "mcCatapulte1" : "mcCatapulte2") : nullptr;
        const Vec2 rest = mark ? Vec2{mark->x(), mark->y()} : Vec2{field::kWidth / 2, side == 0 ? 760.0 : 200.0};
        c.vSPuppet = spriteOBJ::create(rest, mark ? mark->rotation() : (side == 0 ? -90 : 90));
        c.vBCPuppet = kit::bitmapClip::create(image(kCatapultKeys[side]), "stop", false);
        c.vSPuppet->addChild(c.vBCPuppet);
        vSFG->addChild(c.vSPuppet);
        catapultArt::setAimLine(*c.vBCPuppet, 0);
    }
    for (auto& c : vSide) {
        c.vBCRockShadow = kit::bitmapClip::create(image("rock_shadow"), "stop", false);
        c.vBCRockShadow->setScale(spriteOBJ::kGroundScale);
        c.vBCRockShadow->setVisible(false);
        vSFG->addChild(c.vBCRockShadow);
    }
    for (int side = 0; side < 2; ++side) {
        auto& info = vSide[size_t(side)].vBCRockInfo;
        info = kit::bitmapClip::create(image("rock"), "stop", false);
        info->setRotation(side == 0 ? 0 : 180);
        vSFG->addChild(info);
    }
    for (auto& c : vSide) {
        c.vSRock = spriteOBJ::create();
        c.vBCRock = kit::bitmapClip::create(image("rock"), "stop", false);
        c.vSRock->addChild(c.vBCRock);
        c.vSRock->setVisible(false);
        vSFG->addChild(c.vSRock);
    }
    vSizes.reset();
    for (int side = 0; side < 2; ++side) {
        vSide[size_t(side)].showSize(rockSize(side));
        const Vec2 at = vPuppetPos[size_t(side)];
        vSide[size_t(side)].vBCRockInfo->setX(side == 0 ? at.x - kPuppetShift : at.x + kPuppetShift);
        placeIndicator(side);
        if (const auto& p = vPuppet[size_t(side)]) p->setX(side == 0 ? at.x + kPuppetShift : at.x - kPuppetShift);
    }
    vVerletManager = VerletManager();
    if (layout) buildFleets(*layout);
    onGameReady();
}

std::string Game222::getVPointsFromMC(const DisplayObject& placeholder, const DisplayObject& layout, int mass)
{
    const auto* holder = const_cast<DisplayObject&>(placeholder).asContainer();
    std::string points;
    for (int n = 1; holder; ++n) {
        auto marker = holder->childByName("mcBall_" + std::to_string(n));
        if (!marker) break;
        const Vec2 at = layout.globalToLocal(marker->localToGlobal({0, 0}));
        const double radius = marker->width() / 2 * placeholder.scaleX();
        if (!points.empty()) points += "_";
        points += exact(at.x) + "," + exact(at.y) + ",false," + std::to_string(mass) + "," + exact(radius);
    }
    return points;
}

void Game222::buildFleets(const MovieClip& layout)
{
    for (auto& fleet : vBoatList) fleet.clear();
    vAllBoats.clear();
    for (const auto& child : layout.children()) {
        const std::string kind = kindOf(child->name);
        if (kind == "mcWall") {
            vVerletManager.addWall(Wall::fromLayout(*child));
            continue;
        }
        if (kind == "mcBall") {
            vVerletManager.addBall(Ball::fromLayout(*child));
            continue;
        }
        for (int side = 0; side < 2; ++side)
            for (int type = 1; type <= 3; ++type) {
                if (kind != kFleetNames[side] + std::to_string(type)) continue;
                const auto added = vVerletManager.addVerletObject(getVPointsFromMC(*child, layout, type), kBoatSticks);
                if (added.size() != 4) continue;
                auto boat = Boat::create(image(kBoatKeys[side] + std::to_string(type)), type, {added[0], added[1], added[2], added[3]});
                boat->setMatrix(child->matrix());
                vBoatList[size_t(side)].push_back(boat);
                vAllBoats.push_back(boat);
            }
    }
    for (const auto& fleet : vBoatList)
        for (const auto& boat : fleet) {
            vSFG->addChildAt(boat, 0);
            boat->update(vVerletManager);
        }
}

int Game222::rockSize(int side)
{
    return std::min(kSizes, vSizes.entry(vSide[size_t(side)].vRockSize) + getHandicap(side));
}

void Game222::placeIndicator(int side)
{
    const auto& info = vSide[size_t(side)].vBCRockInfo;
    if (!info) return;
    const double half = info->getBounds(vSFG.get()).h / 2;
    const double y = vPuppetPos[size_t(side)].y;
    info->setY(side == 0 ? y - half : y + half);
}

void Game222::showHandHelp()
{
    for (int side = 0; side < 2; ++side) {
        if (!sideNeedHelp(side)) continue;
        const bool first = vHelp[size_t(side)];
        const Vec2 from = side == 0 ? Vec2{305, 720} : Vec2{305, 240};
        const Vec2 to = side == 0 ? Vec2{first ? 457.5 : 152.5, 912} : Vec2{first ? 152.5 : 457.5, 48};
        vInterface->handSlide(side, from, to);
        vHelp[size_t(side)] = !first;
    }
}

void Game222::onStartGame()
{
    for (const auto& fleet : vBoatList)
        for (const auto& boat : fleet) boat->gotoAndPlay(std::string("wait,wait_end,loop"));
    startGame();
}

void Game222::onResumeGame()
{
    // A finger held through the pause is let go of: an id that the platform gives again later
    // must not find a catapult still held for it.
    for (auto& c : vSide) c.letGoAfterPause();
}

// Touches -------------------------------------------------------------------------------------

void Game222::onEventDown(const MyTouch& touch)
{
    if (!isRunning() || !vSide[0].vSPuppet || touch.y == kMid) return;
    CatapultSide& c = vSide[touch.y > kMid ? 0 : 1];
    if (!c.canTake() || std::hypot(touch.x - c.vSPuppet->vX, touch.y - c.vSPuppet->vY) >= kReach) return;
    c.take(touch);
    sfxTap();
}

void Game222::onEventMove(const MyTouch& touch)
{
    for (auto& c : vSide)
        if (c.heldBy(touch.id) && c.vSPuppet->vActive) c.vTarget = {touch.x, touch.y};
}

void Game222::onEventUp(const MyTouch& touch)
{
    if (CatapultSide::releaseHeld(vSide, touch.id, *vSFG)) sfxSwipe();
}

// The frame -----------------------------------------------------------------------------------

void Game222::onFrame(double dt)
{
    if (isGameOver() || !vSide[0].vSPuppet) return;
    vDT = dt * 60;
    const int64_t t = now();
    CatapultSide::step(vSide, {.k = vDT,
                               .layer = vSFG.get(),
                               .burstLayer = vGame.get(),
                               .dust = image("particle_lose"),
                               .landed = [this](int side, Vec2 at) { addNewRock(side, true, vVerletManager.checkPointInsideWalls(at)); },
                               .met =
                                   [this] {
                                       addNewRock(0, false);
                                       addNewRock(1, false);
                                   }});

    // A knocked-out catapult grows back on its island.
    CatapultSide::recover(vSide, t, kKnockOutMs, [](int, spriteOBJ& cat, double share) { cat.setScale(share); });
    stepFleets();
}

void Game222::stepFleets()
{
    std::vector<std::shared_ptr<Boat>> afloat = vBoatList[0];
    afloat.insert(afloat.end(), vBoatList[1].begin(), vBoatList[1].end());
    for (size_t i = 0; i < afloat.size(); ++i)
        for (size_t j = i + 1; j < afloat.size(); ++j) afloat[i]->checkCollision(*afloat[j], vVerletManager);
    for (auto& splash : vSplash)
        if (splash)
            for (const auto& boat : afloat) boat->checkPointCollision(*splash, vVerletManager);
    vSplash = {};
    vVerletManager.update();
    for (const auto& boat : afloat) boat->update(vVerletManager);
}

void Game222::addNewRock(int side, bool check, bool island)
{
    CatapultSide& c = vSide[size_t(side)];
    if (check) checkRockCollisions(side, {c.vSRock->x(), c.vSRock->y()}, island);
    vSizes.advance(c.vRockSize);
    c.reload(rockSize(side));
    placeIndicator(side);
}

void Game222::burst(int side, const char* picture, double power)
{
    if (auto art = image(picture))
        kit::particleManager::getInstance().showParticles(
            *vSFG, std::shared_ptr<DisplayObject>(vSide[size_t(side)].vBCRock), art,
            {.power = power, .side = side, .fast = true, .sided = false, .spin = true, .endless = false, .speed = 0.5});
}

void Game222::react(int happy)
{
    if (const auto& p = vPuppet[size_t(happy)]) p->animGood(false);
    if (const auto& p = vPuppet[size_t(1 - happy)]) p->animBad(false);
}

void Game222::checkRockCollisions(int side, Vec2 at, bool island)
{
    const int other = 1 - side;
    const int size = vSide[size_t(side)].vSRock->vRock;
    if (island) {
        burst(side, "particle_lose", 0.1 * size);
        // A catapult shrunk to nothing by a knock-out has an empty box: it is not hit again
        // until it has grown back a little.
        const auto boxOf = [this](int s) { return vSide[size_t(s)].vSPuppet->getBounds(vSFG.get()); };
        if (boxOf(other).contains(at.x, at.y)) {
            const spriteOBJ& hit = *vSide[size_t(other)].vSPuppet;
            showScoreLabel(*this, "infoscore0", {hit.x(), hit.y()}, side == 0 ? 0 : 180);
            knockOut(other);
            react(side);
        } else if (boxOf(side).contains(at.x, at.y)) {
            knockOut(side);
            react(other);
        }
        sfxPlay("g214_sfx_crush-catapult");
        return;
    }
    // The splash shoves the boats round it in this frame's physics.
    vSplash[size_t(side)] = VPoint(at.x, at.y, true, kSplashMass, kSplashRadius + kSplashRadiusPerSize * size);
    burst(side, "particle_water", 0.2 * size);
    sfxPlay("g213_sfx_plouf");
    playOnce("water", at, 1);
    sinkBoats(side, at);
}

std::shared_ptr<Boat> Game222::boatUnder(int side, Vec2 at) const
{
    const Vec2 stage = vSFG->localToGlobal(at);
    for (const auto& boat : vBoatList[size_t(side)]) {
        auto hull = boat->part("mcBoat");
        if (hull && hull->hitTestPoint(stage.x, stage.y, true)) return boat;
    }
    return nullptr;
}

void Game222::sinkBoats(int side, Vec2 at)
{
    for (int fleet = 0; fleet < 2; ++fleet) {
        auto boat = boatUnder(fleet, at);
        if (!boat) continue;
        auto& list = vBoatList[size_t(fleet)];
        list.erase(std::find(list.begin(), list.end(), boat));
        boat->gotoAndStop("dead");
        vSFG->setChildIndex(boat.get(), 0);
        const int scorer = 1 - fleet;
        vInterface->addScoreSide(scorer, 1);
        sfxPlay("g214_sfx_crush-catapult");
        if (scorer == side) sfxGood();
        else sfxBad();
        playOnce("bomb", {boat->x(), boat->y()}, 1 + 0.5 * boat->vType);
        if (fleet == 0) vPerfect = false;
        if (scorer == side) showScoreLabel(*this, "infoscore1", {boat->x(), boat->y()}, side == 0 ? 0 : 180);
    }
}

void Game222::playOnce(const char* picture, Vec2 at, double scale)
{
    auto art = image(picture);
    if (!art) return;
    auto clip = kit::bitmapClip::create(art, "stop", false);
    clip->setPosition(at.x, at.y);
    clip->setScale(scale);
    vGame->addChild(clip);
    // The clip lets go of itself a step after its end, never from inside its own callback.
    std::weak_ptr<kit::bitmapClip> weak = clip;
    clip->gotoAndPlay(std::string("anim,anim_end,stop"), [this, weak] {
        delayedCall(0, [weak] {
            if (auto c = weak.lock()) {
                c->removeFromParent();
                c->destroy();
            }
        });
    });
}

void Game222::knockOut(int side)
{
    CatapultSide& c = vSide[size_t(side)];
    c.knockOut(now());
    c.vSPuppet->setScale(0);
}

// The computer --------------------------------------------------------------------------------

void Game222::onFrameIA(double)
{
    if (isGameOver() || !vSide[1].vSPuppet) return;
    const int64_t t = now();
    if (t < vIAWaitTimer || !vSide[1].canTake()) return;
    vIAWaitTimer = t + vIAWait + std::lround(iaChance() * vIAWaitRandom);
    const auto& fleet = vBoatList[0];
    if (fleet.empty()) return;

    const spriteOBJ& cat = *vSide[1].vSPuppet;
    const spriteOBJ& own = *vSide[0].vSPuppet;
    const Vec2 rest{cat.vX, cat.vY};
    const auto& boat = fleet[std::min(fleet.size() - 1, size_t(iaChance() * double(fleet.size())))];
    Vec2 target{boat->x(), boat->y()};
    if (int(iaChance() * kIACatapultOdds) == 0 && own.vActive) target = {own.vX, own.vY};
    double a = std::atan2(rest.y - target.y, rest.x - target.x);
    const double d = std::hypot(rest.x - target.x, rest.y - target.y);
    double pull = CatapultSide::iaPull(d, vSizes.entry(vSide[1].vRockSize));
    a += (iaChance() * 2 - 1) * vIAAimError / kDegrees;
    pull += (iaChance() * 2 - 1) * vIAPullError;
    iaFullDrag(rest, {rest.x + pull * std::cos(a), rest.y + pull * std::sin(a)}, 1.0 / std::clamp(iaLevel(), 1, 3));
}

// The end -------------------------------------------------------------------------------------

void Game222::onEndGame(int winner)
{
    if (winner == 0 && vPerfect) submitAchieve();
}

void Game222::addHashState(StateHash& hash) const
{
    for (int v : vSizes.vRockSizeList) hash.add(v);
    hash.add(vPerfect);
    hash.add(vIAWaitTimer);
    for (size_t s = 0; s < 2; ++s) {
        vSide[s].addHashState(hash);
        hash.add(vHelp[s]);
        hash.add(int(vBoatList[s].size()));
    }
    for (const VPoint& p : vVerletManager.vPoints) {
        hash.add(p.x);
        hash.add(p.y);
        hash.add(p.oldX);
        hash.add(p.oldY);
    }
}

void Game222::onDestroy()
{
    for (auto& c : vSide)
        for (const auto& clip : {c.vBCPuppet, c.vBCRockInfo, c.vBCRock, c.vBCRockShadow})
            if (clip) clip->destroy();
    for (auto& fleet : vBoatList) fleet.clear();
    for (const auto& boat : vAllBoats) boat->destroyAll();
    vAllBoats.clear();
    if (vBCBG) vBCBG->destroy();
    vVerletManager = VerletManager();
    vSide = {};
    vBCBG.reset();
    vSFG.reset();
    vPuppet = {};
    vSplash = {};
}

} // namespace vyra::game222
