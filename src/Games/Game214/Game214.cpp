/*
 * Supplies the board and the landing rules of a two-sided catapult match, while the base class
 * runs the throws. Set-up queues the art, and once it is converted the callback builds the scene,
 * hands the catapults' rest places to the base and reports the game ready. After that the base
 * calls back through the overrides: a landed rock goes to addNewRock, which settles the hit and
 * loads the next. A tower's damage is its clip's current frame, which the landing rules, the
 * computer's aim and the state hash all read.
 */
#include "Games/Common/PerSide.hpp"
#include "Games/Game214/Game214.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/ScoreLabel.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"

VYRA_REGISTER_GAME(214, vyra::game214::Game214, {.variant = 1, .iaEval = 4, .statId = "Catapult", .version = "0.1.0"});

namespace vyra::game214 {

namespace {
const char* const kTowerNames[2][Game214::kTowers] = {{"mcT1", "mcT2", "mcT3", "mcT4"}, {"mcT5", "mcT6", "mcT7", "mcT8"}};
const char* const kCatapultMarkers[2] = {"mcCatapulte1", "mcCatapulte2"};
const char* const kInfoMarkers[2] = {"mcRockInfo1", "mcRockInfo2"};
// Side 0's rocks break side 1's towers into side 0's debris, and the other way round.
const char* const kDebris[2] = {"particle_winB", "particle_winA"};
} // namespace

// Set-up --------------------------------------------------------------------------------------

void Game214::initGame()
{
    setUpDuel(kTarget);
    for (const auto& p : vPuppet)
        if (p) p->setScale(kPuppetScale);

    std::vector<ArtEntry> table = duelArt("G214");
    table.insert(table.end(), {
                                  {"water", "G214_water", Transparent, {.puppet = true}},
                                  {"towers", "G214_towers", Transparent, {.margin = 8, .puppet = true}},
                                  {"particle_winA", "G214_particle_winA", Transparent, {.margin = 32}},
                                  {"particle_winB", "G214_particle_winB", Transparent, {.margin = 32}},
                              });
    convertArt(std::move(table), [this] { initGameGrafDone(); });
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
        if (const auto& p = vPuppet[side]) {
            p->setRotation(side == 0 ? 0 : 180);
            vGame->addChild(p);
        }

    // The catapults stand on their markers, each aiming at the other edge; the size
    // indicators stand in their holders.
    PerSide<Rest> rest;
    for (int side = 0; side < 2; ++side) {
        auto marker = vBCTowers->part(kCatapultMarkers[side]);
        const Vec2 at = marker ? Vec2{marker->x(), marker->y()} : Vec2{field::kWidth / 2, side == 0 ? 720.0 : 240.0};
        vRestRotation[side] = marker ? marker->rotation() : (side == 0 ? -90 : 90);
        rest[side] = {at, vRestRotation[side], spriteOBJ::facingRange(vRestRotation[side])};
        vMCRockInfo[side] = vBCTowers->part(kInfoMarkers[side]);
    }
    // The holders must be stored before this call, because the callback hangs each side's
    // indicator into them.
    buildSides(rest, [this](int side, const std::shared_ptr<kit::bitmapClip>& info) {
        if (const auto& holder = vMCRockInfo[side]) holder->addChild(info);
    });
    for (int side = 0; side < 2; ++side) {
        auto& list = vBCTowerList[side];
        list.clear();
        for (const char* name : kTowerNames[side])
            if (auto tower = vBCTowers->part(name)) list.push_back(tower);
    }
    const auto& first = vBCTowerList[0];
    // One radius serves for the towers of both sides: half the width of side 0's first, measured
    // in the tower layer's coordinates, in which hits are tested too.
    vTowerRadius = first.empty() ? 0 : first.front()->getBounds(vBCTowers.get()).w / 2;
    onGameReady();
}

void Game214::placePuppet(int side)
{
    const size_t s = size_t(side);
    const auto& p = vPuppet[s];
    const auto& marker = vMCRockInfo[s];
    const auto& info = vSide[s].vBCRockInfo;
    if (!p || !marker || !info) return;
    // The puppet overlaps the indicator's edge by 4 units: with an indicator 40 high it stands 16
    // above the marker on side 0 and 16 below it on side 1.
    const double half = info->getBounds(vBCTowers.get()).h / 2;
    p->setPosition(marker->x(), side == 0 ? marker->y() - half + 4 : marker->y() + half - 4);
}

void Game214::onStartGame()
{
    if (vBCWater)
        for (const char* name : {"mcWater1", "mcWater2", "mcWater3", "mcWater4"})
            if (auto water = vBCWater->part(name)) water->gotoAndPlay(std::string("flow,flow_end,loop"));
    startGame();
}

// The duel's questions ------------------------------------------------------------------------

Container* Game214::catapultLayer() const { return vBCTowers.get(); }

bool Game214::pullsFrom(int side, Vec2 at) const
{
    const double restY = vSide[side].vSPuppet->vY;
    return side == 0 ? at.y > restY : at.y < restY;
}

void Game214::showRecovery(int side, spriteOBJ& catapult, double share)
{
    const double start = kReturnStart[side];
    // Share 0 gives the start and 1 the rest place: with a rest at 720, side 0 goes from 1024
    // through 872 at one half to 720.
    catapult.setY(start + (catapult.vY - start) * share);
}

std::optional<Vec2> Game214::iaMark()
{
    std::vector<Vec2> candidates;
    for (const auto& tower : vBCTowerList[0])
        if (!destroyedTower(*tower)) candidates.push_back({tower->x(), tower->y()});
    if (candidates.empty()) return std::nullopt;
    // The min keeps the index inside the list should the draw be exactly 1.
    return candidates[std::min(candidates.size() - 1, size_t(iaChance() * double(candidates.size())))];
}

// Landings ------------------------------------------------------------------------------------

void Game214::addNewRock(int side, bool check)
{
    // The landing is settled first, while the thrown rock is still the side's current one, for the
    // reload moves on to the next. With check set, the side must have a rock.
    if (check) checkRockCollisions(side, *vSide[side].vSRock);
    reloadSide(side);
}

bool Game214::destroyedTower(const kit::bitmapClip& tower) { return tower.currentFrame() >= tower.frameCount(); }

// The cases are tried in order and the first that fits ends the landing: river, standing tower,
// catapult, miss. So a rock that touches two towers damages only the one earlier in the list, and
// a hit on a tower spares the catapult.
void Game214::checkRockCollisions(int side, const spriteOBJ& rock)
{
    const int other = 1 - side;
    const int size = std::clamp(rock.vRock, 1, kSizes);
    const Vec2 at{rock.x(), rock.y()};
    const auto& picture = vSide[side].vBCRock;
    if (at.y > kRiverTop && at.y < kRiverBottom) {
        burst(side, picture, "particle_water", 0.2 * size);
        sfxPlay("g213_sfx_plouf");
        return;
    }
    burst(side, picture, "particle_lose", 0.1 * size);

    for (const auto& tower : vBCTowerList[other]) {
        if (destroyedTower(*tower)) continue;
        // The rock counts as a disc whose radius follows its drawn scale; just touching the
        // tower's circle is not a hit.
        if (std::hypot(tower->x() - at.x, tower->y() - at.y) >= vTowerRadius + spriteOBJ::rockRadius(size) * rock.scaleX())
            continue;
        // One frame is one piece: starting on frame 1, a tower of four frames takes three hits and
        // then counts as destroyed.
        tower->gotoAndStop(tower->currentFrame() + 1);
        vInterface->addScoreSide(side, 1);
        sfxPlay("g214_sfx_crush-tower");
        react(side);
        burst(side, tower, kDebris[side], 0.5);
        showScoreLabel(*this, "infoscore1", {tower->x(), tower->y()}, side == 0 ? 0 : 180);
        return;
    }

    spriteOBJ& cat = *vSide[other].vSPuppet;
    if (cat.getBounds(vBCTowers.get()).contains(at.x, at.y)) {
        // The label takes the catapult's place before knockOut moves it away. This hit tests the
        // landing point alone, without the rock's radius, and adds no score.
        showScoreLabel(*this, "infoscore0", {cat.x(), cat.y()}, side == 0 ? 0 : 180);
        knockOut(other);
        react(side);
        sfxPlay("g214_sfx_crush-catapult");
        return;
    }

    // Only a rock of side 0 that hits nothing on land spoils the perfect game; a splash has
    // already returned above.
    if (side == 0) vPerfect = false;
    sfxBad(0.5);
    sfxPlay("g214_sfx_crush-catapult", 0.25);
}

void Game214::knockOut(int side)
{
    CatapultSide& c = vSide[side];
    c.knockOut(now());
    // The drawn catapult jumps to the place from which showRecovery slides it back towards vY.
    c.vSPuppet->setY(kReturnStart[side]);
    // Drawn at rest again; its aim goes on from where it was at the next pull.
    c.vSPuppet->setRotation(vRestRotation[side]);
}

// The end -------------------------------------------------------------------------------------

void Game214::addHashState(StateHash& hash) const
{
    addDuelState(hash, [&](size_t s) {
        for (const auto& tower : vBCTowerList[s]) hash.add(tower->currentFrame());
    });
}

} // namespace vyra::game214
