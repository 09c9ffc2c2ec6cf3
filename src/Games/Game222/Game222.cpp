/*
 * Runs a sea duel in which rocks are thrown at two fleets of boats. Set-up converts the art, then
 * reads one layout clip for puppets, catapults, walls, balls and boats, tying each boat to four
 * points in the shared physics. A rock that lands on the island may knock out a catapult; one that
 * lands in water leaves a splash and can sink a boat of either fleet. stepField spends the
 * splashes, advances the physics and moves the pictures after it. Sunk boats leave vBoatList,
 * which drives contacts, aim and hash, but stay in vAllBoats.
 */
#include "Games/Common/PerSide.hpp"
#include "Games/Game222/Game222.hpp"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "Games/Common/ScoreLabel.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"

VYRA_REGISTER_GAME(222, vyra::game222::Game222, {.variant = 1, .iaEval = 1, .statId = "BattleShip", .music = 107, .version = "0.1.0"});

namespace vyra::game222 {

namespace {
// Both tables are indexed by side and completed with the boat type: side 1, type 3 reads the
// placeholder "mcB3" and wears the picture "boat_b3".
const char* const kFleetNames[2] = {"mcA", "mcB"};
const char* const kBoatKeys[2] = {"boat_a", "boat_b"};

/// A number written so that it reads back to the same value.
std::string exact(double v)
{
    // to_chars ignores the locale, so the decimal mark is a point and can't be mistaken for the
    // commas between fields. Its shortest form of a double fits well within 64 characters.
    char buffer[64];
    const auto r = std::to_chars(buffer, buffer + sizeof buffer, v);
    return std::string(buffer, r.ptr);
}

/// The part of a layout child's name before its first "_".
std::string kindOf(const std::string& name) { return name.substr(0, name.find('_')); }
} // namespace

// Set-up --------------------------------------------------------------------------------------

void Game222::initGame()
{
    setUpDuel(kTarget);
    iaSetSpeed(0.5);
    vSplash = {};

    std::vector<ArtEntry> table = duelArt("G222");
    table.push_back({"bomb", "G222_bomb", Transparent, {.scale = 2, .margin = 32, .puppet = true}});
    table.push_back({"water", "G222_miss", Transparent, {.margin = 32, .puppet = true}});
    for (const char* fleet : {"a", "b"})
        for (int type = 1; type <= 3; ++type) {
            const std::string id = std::string(fleet) + std::to_string(type);
            table.push_back({"boat_" + id, "G222_boat_" + id, Transparent, {.margin = 32, .puppet = true}});
        }
    // The rest of the set-up needs the converted pictures, so it runs from the callback and not
    // after this call.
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

    // The catapults stand on their marks and turn all the way round; each size indicator
    // stands to one side of its puppet's point, the puppet to the other.
    PerSide<Rest> rest;
    for (int side = 0; side < 2; ++side) {
        auto mark = layout ? layout->child(side == 0 ? "mcCatapulte1" : "mcCatapulte2") : nullptr;
        const Vec2 at = mark ? Vec2{mark->x(), mark->y()} : Vec2{field::kWidth / 2, side == 0 ? 760.0 : 200.0};
        // Without a mark the rest angles are opposite: -90 for side 0 at the bottom, 90 for side 1
        // at the top.
        rest[side] = {at, mark ? mark->rotation() : (side == 0 ? -90 : 90), std::nullopt};
    }
    buildSides(rest, [this](int, const std::shared_ptr<kit::bitmapClip>& info) { vSFG->addChild(info); });
    // The indicators moved here come from buildSides, so this loop has to follow it. With a puppet
    // point at x 300 and a shift of 40, side 0 has its indicator at 260 and its puppet at 340;
    // side 1 is the mirror image.
    for (int side = 0; side < 2; ++side) {
        const Vec2 at = vPuppetPos[side];
        vSide[side].vBCRockInfo->setX(side == 0 ? at.x - kPuppetShift : at.x + kPuppetShift);
        if (const auto& p = vPuppet[side]) p->setX(side == 0 ? at.x + kPuppetShift : at.x - kPuppetShift);
    }
    // Boats hold indices into this manager's points, so a new manager and new fleets belong
    // together: buildFleets clears the lists before it fills both.
    vVerletManager = VerletManager();
    if (layout) buildFleets(*layout);
    onGameReady();
}

// Writes the markers mcBall_1, mcBall_2 and so on as text for addVerletObject, stopping at the
// first number that is absent. A marker at (120.5, 300) with mass 2 and radius 8 becomes
// "120.5,300,false,2,8", with "_" before the next one. A placeholder that is no container gives an
// empty string.
std::string Game222::getVPointsFromMC(const DisplayObject& placeholder, const DisplayObject& layout, int mass)
{
    const auto* holder = const_cast<DisplayObject&>(placeholder).asContainer();
    std::string points;
    for (int n = 1; holder; ++n) {
        auto marker = holder->childByName("mcBall_" + std::to_string(n));
        if (!marker) break;
        const Vec2 at = layout.globalToLocal(marker->localToGlobal({0, 0}));
        // The marker's width is in the placeholder's own units, so the placeholder's scale is
        // applied: width 20 at scale 1.5 gives radius 15.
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
                // A boat stands on exactly four points; a placeholder that yields another number
                // gets no boat.
                if (added.size() != 4) continue;
                auto boat = Boat::create(image(kBoatKeys[side] + std::to_string(type)), type, {added[0], added[1], added[2], added[3]});
                // The matrix is what carries the placeholder's scale over; update then sets
                // position and rotation from the points.
                boat->setMatrix(child->matrix());
                vBoatList[side].push_back(boat);
                vAllBoats.push_back(boat);
            }
    }
    for (const auto& fleet : vBoatList)
        for (const auto& boat : fleet) {
            // Index 0 puts each boat beneath what vSFG already holds, so the indicators stay on
            // top.
            vSFG->addChildAt(boat, 0);
            boat->update(vVerletManager);
        }
}

void Game222::placeIndicator(int side)
{
    const auto& info = vSide[side].vBCRockInfo;
    if (!info) return;
    // Measured in vSFG's space, so the indicator's present scale counts and a change of size calls
    // for placing it again. At height 40, a point at y 900 puts side 0's at 880, and one at y 60
    // puts side 1's at 80.
    const double half = info->getBounds(vSFG.get()).h / 2;
    const double y = vPuppetPos[side].y;
    info->setY(side == 0 ? y - half : y + half);
}

void Game222::onStartGame()
{
    for (const auto& fleet : vBoatList)
        for (const auto& boat : fleet) boat->gotoAndPlay(std::string("wait,wait_end,loop"));
    startGame();
}

// The duel's questions ------------------------------------------------------------------------

std::optional<Vec2> Game222::iaMark()
{
    const auto& fleet = vBoatList[0];
    if (fleet.empty()) return std::nullopt;
    // The min covers a chance of exactly 1: with 4 boats, 0.6 picks index 2, while 1.0 would give
    // 4 and is held at 3.
    const auto& boat = fleet[std::min(fleet.size() - 1, size_t(iaChance() * double(fleet.size())))];
    return Vec2{boat->x(), boat->y()};
}

// Contacts come first so that the physics step starts from the points they have moved, and the
// pictures come last so that they show the result of that step.
void Game222::stepField()
{
    std::vector<std::shared_ptr<Boat>> afloat = vBoatList[0];
    afloat.insert(afloat.end(), vBoatList[1].begin(), vBoatList[1].end());
    // Starting j after i meets each pair once and no boat with itself: 3 boats make 3 pairs.
    for (size_t i = 0; i < afloat.size(); ++i)
        for (size_t j = i + 1; j < afloat.size(); ++j) afloat[i]->checkCollision(*afloat[j], vVerletManager);
    for (auto& splash : vSplash)
        if (splash)
            for (const auto& boat : afloat) boat->checkPointCollision(*splash, vVerletManager);
    // A splash acts for one step only; kept, it would go on shoving the boats every frame.
    vSplash = {};
    vVerletManager.update();
    for (const auto& boat : afloat) boat->update(vVerletManager);
}

void Game222::addNewRock(int side, bool check, bool island)
{
    const spriteOBJ& rock = *vSide[side].vSRock;
    // The landing reads the rock's point and size from the side's state, so it is dealt with
    // before the reload.
    if (check) checkRockCollisions(side, {rock.x(), rock.y()}, island);
    reloadSide(side);
}

void Game222::checkRockCollisions(int side, Vec2 at, bool island)
{
    const int other = 1 - side;
    const int size = vSide[side].vSRock->vRock;
    const auto& picture = vSide[side].vBCRock;
    if (island) {
        burst(side, picture, "particle_lose", 0.1 * size);
        // A catapult shrunk to nothing by a knock-out has an empty box: it is not hit again
        // until it has grown back a little.
        const auto boxOf = [this](int s) { return vSide[s].vSPuppet->getBounds(vSFG.get()); };
        // The opponent's box is tried first, so where the two boxes overlap only the opponent is
        // knocked out. A side can also knock out its own catapult, and then the other side reacts.
        if (boxOf(other).contains(at.x, at.y)) {
            const spriteOBJ& hit = *vSide[other].vSPuppet;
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
    vSplash[side] = VPoint(at.x, at.y, true, kSplashMass, kSplashRadius + kSplashRadiusPerSize * size);
    burst(side, picture, "particle_water", 0.2 * size);
    sfxPlay("g213_sfx_plouf");
    playOnce("water", at, 1);
    sinkBoats(side, at);
}

std::shared_ptr<Boat> Game222::boatUnder(int side, Vec2 at) const
{
    // hitTestPoint takes stage coordinates, and its last argument asks for the drawn shape instead
    // of the bounding box. The first boat in list order wins, so one call finds one boat at most.
    const Vec2 stage = vSFG->localToGlobal(at);
    for (const auto& boat : vBoatList[side]) {
        auto hull = boat->part("mcBoat");
        if (hull && hull->hitTestPoint(stage.x, stage.y, true)) return boat;
    }
    return nullptr;
}

// Looks in both fleets, so a rock can sink a boat of the side that threw it. The point goes to the
// fleet's opponent either way; only the sound and the label depend on who threw.
void Game222::sinkBoats(int side, Vec2 at)
{
    for (int fleet = 0; fleet < 2; ++fleet) {
        auto boat = boatUnder(fleet, at);
        if (!boat) continue;
        auto& list = vBoatList[fleet];
        // The local pointer keeps the boat usable after the erase. Out of the list, it can't be
        // hit again, collide or be aimed at, while its "dead" picture stays on the field below the
        // rest.
        list.erase(std::find(list.begin(), list.end(), boat));
        boat->gotoAndStop("dead");
        vSFG->setChildIndex(boat.get(), 0);
        const int scorer = 1 - fleet;
        vInterface->addScoreSide(scorer, 1);
        sfxPlay("g214_sfx_crush-catapult");
        if (scorer == side) sfxGood();
        else sfxBad();
        // The blast grows with the boat: scale 1.5 for type 1, 2.5 for type 3.
        playOnce("bomb", {boat->x(), boat->y()}, 1 + 0.5 * boat->vType);
        // Any loss from side 0's fleet ends the perfect game, even by its own rock.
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
    CatapultSide& c = vSide[side];
    c.knockOut(now());
    c.vSPuppet->setScale(0);
}

// The end -------------------------------------------------------------------------------------

void Game222::addHashState(StateHash& hash) const
{
    addDuelState(hash, [&](size_t s) { hash.add(int(vBoatList[s].size())); });
    for (const VPoint& p : vVerletManager.vPoints) {
        // Verlet physics keeps speed as the gap between new and old position, so both are hashed:
        // x 103 with oldX 100 moves on differently from x 103 with oldX 103.
        hash.add(p.x, p.y, p.oldX, p.oldY);
    }
}

} // namespace vyra::game222
