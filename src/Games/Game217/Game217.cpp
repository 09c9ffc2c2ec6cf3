/*
 * Runs a tapping round on two copies of one house, one for each player: a spawn appears at the
 * same window of both, and a take in either copy removes it from both. launchNewGhost is a chain
 * of delayed calls, each booking the next in vPlayScope, so cancelling that scope stops the spawns
 * and the computer's pending taps together. vGhostList1 and vGhostList2 run in parallel, one index
 * being one spawn, and vActiveWindowList keeps its window busy until endGhost frees it. Touches
 * come in field units, while windows, flights and ghosts use house units. The houses must be built
 * before play starts.
 */
#include "Games/Common/PerSide.hpp"
#include "Games/Game217/Game217.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/ArtTable.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(217, vyra::game217::Game217, {.variant = 1, .iaEval = 4, .statId = "Whack A Ghost", .version = "0.1.0"});

namespace vyra::game217 {

namespace {
double uniform() { return GameXXX::chance(); }

int draw(double range) { return int(uniform() * range); }

// Spawn tuning: the type range grows after each spawn that does not fly, the number of a
// flight's points after each flight, and the wait before the next spawn shrinks.
constexpr double kTuneStep = 0.25;
// At this cap a flight has nine random points and its exit.
constexpr double kMaxBezierPoints = 10;
constexpr double kTimerStep = 0.1;
constexpr double kMinRandomTimer = 1;
constexpr double kMinTimerMin = 0.25;

// A flight's random points lie inside the house; its exit 100 units outside it.
constexpr double kFlightMinX = 50;
constexpr double kFlightMaxX = 560;
constexpr double kFlightMinY = 50;
constexpr double kFlightMaxY = 430;
constexpr double kExitBelow = 580;
constexpr double kExitRight = 710;
constexpr double kExitLeft = -100;

double between(double lo, double hi) { return lo + uniform() * (hi - lo); }
} // namespace

// Set-up --------------------------------------------------------------------------------------

void Game217::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // The handicap gives more points per ghost, never a lower target.
    vInterface->setScoreMax(kTarget, kTarget);
    vInterface->setScore(0, 0);
    iaSetPrecision(iaLevel() == 3 ? 0.5 : 0.75);
    vNBBezierPoints = 2;
    // The range starts right at the flying type, so truncation keeps early draws below it; each
    // spawn that does not fly adds 0.25, and that excess is the part that draws a flight.
    vRandomType = ghost::kFlyingType;
    vRandomTimer = 2;
    vTimerMin = 1;
    vSpawns = vFaces = 0;
    // The houses are built in the callback because they need the converted images.
    convertArt(
        {
            {"bg", "G217_BG", Opaque, {.limitRect = Rect{0, 0, field::kWidth, field::kHeight}}},
            {"mansion", "G217_Mansion", Transparent, {.puppet = true}},
            {"ghost", "G217_Ghost", Transparent, {.puppet = true}},
            {"particle_win", "G217_particle_win"},
            {"particle_lose", "G217_particle_lose"},
            {"particle_halloween", "G217_particle_halloween"},
            {"particle_lose2", "G217_particle_lose2"},
        },
        [this] { initGameGrafDone(); });
}

void Game217::initGameGrafDone()
{
    vGame->addChild(kit::bitmapClip::create(image("bg")));
    vBCBG1 = kit::bitmapClip::create(image("mansion"), "stop", false);
    vBCBG1->setPosition(0, kHouseH);
    vGame->addChild(vBCBG1);
    vBCBG2 = kit::bitmapClip::create(image("mansion"), "stop", false);
    vBCBG2->setPosition(kHouseW, kHouseH);
    // Turned about its own origin at (kHouseW, kHouseH), the copy reaches up and left from there
    // and so fills the top half.
    vBCBG2->setRotation(180);
    vGame->addChild(vBCBG2);

    for (int w = 0; w < kWindows; ++w) {
        vWindowList[size_t(w)] = vBCBG1->part("mcWFG" + std::to_string(w + 1));
        for (int c = 0; c < 2; ++c) showMarks(c, w, 0);
    }

    // Five windows in play: one, drawn now, stays busy for the whole game.
    vActiveWindowList.fill(false);
    // Marking this window busy is all that reserves it: no spawn can draw it, so endGhost never
    // gets to free it.
    vUnusedWindow = std::min(kWindows - 1, draw(kWindows));
    vActiveWindowList[size_t(vUnusedWindow)] = true;
    vGhostList1.clear();
    vGhostList2.clear();
    onGameReady();
}

// Read from copy 1 but valid for both copies, since they are made from the same art and the result
// is in house units. A missing mark gives the house's centre.
Vec2 Game217::windowPos(int w) const
{
    const auto& mark = vWindowList[size_t(w)];
    return mark ? Vec2{mark->x(), mark->y()} : Vec2{kHouseW / 2, kHouseH / 2};
}

Vec2 Game217::houseToField(int side, Vec2 p) const
{
    auto house = copy(side);
    // The same mapping by arithmetic while there is no house to ask: with a 610 x 480 house, (100,
    // 50) becomes (100, 530) for side 0 and (510, 430) for side 1.
    if (!house || !vGame) return side == 0 ? Vec2{p.x, kHouseH + p.y} : Vec2{kHouseW - p.x, kHouseH - p.y};
    return vGame->globalToLocal(house->localToGlobal(p));
}

std::shared_ptr<Container> Game217::ghostLayer(int c) const
{
    auto house = copy(c);
    if (!house) return nullptr;
    if (auto layer = house->part("mcMetaGhost")) return layer;
    return house;
}

void Game217::showMarks(int c, int w, int frame)
{
    auto house = copy(c);
    if (!house) return;
    for (const char* kind : {"mcWFG", "mcWBG"}) {
        auto mark = house->part(kind + std::to_string(w + 1));
        if (!mark) continue;
        if (frame > 0) mark->gotoAndStop(frame);
        mark->setVisible(frame > 0);
    }
}

void Game217::showHandHelp()
{
    for (int side = 0; side < 2; ++side)
        if (sideNeedHelp(side)) vInterface->handShortTap(side, houseToField(side, windowPos(draw(kWindows))));
}

void Game217::onStartGame()
{
    startGame();
    launchNewGhost();
}

// Spawns --------------------------------------------------------------------------------------

std::vector<Vec2> Game217::makeFlight() const
{
    std::vector<Vec2> points;
    // The count is fractional and the loop rounds it up: 2 gives one random point, 2.25 already
    // gives two, and 3.25 gives three.
    for (int i = 0; i < vNBBezierPoints - 1; ++i)
        points.push_back({between(kFlightMinX, kFlightMaxX), between(kFlightMinY, kFlightMaxY)});
    const Vec2 last = points.empty() ? Vec2{kHouseW / 2, kHouseH / 2} : points.back();
    // The exit follows from where the last point lies: the lower half leaves below, otherwise the
    // nearer side is used. With a last point of (400, 100) the flight leaves at x = 710. The top
    // is never an exit, because in both copies that edge is the field's mid-line, with the other
    // player's house beyond it.
    if (last.y > kHouseH / 2)
        points.push_back({between(kFlightMinX, kFlightMaxX), kExitBelow});
    else if (last.x > kHouseW / 2)
        points.push_back({kExitRight, between(kFlightMinY, kFlightMaxY)});
    else
        points.push_back({kExitLeft, between(kFlightMinY, kFlightMaxY)});
    return points;
}

void Game217::launchNewGhost()
{
    if (isGameOver()) return;
    // This test also guarantees that the window draw below ends, since that loop repeats until it
    // hits a free window. A retry leaves the pace unchanged.
    const bool allBusy = std::all_of(vActiveWindowList.begin(), vActiveWindowList.end(), [](bool b) { return b; });
    if (allBusy) {
        tweens().delayedCall(vPlayScope, vTimerMin + vRandomTimer * uniform(), [this] { launchNewGhost(); });
        return;
    }
    int w;
    do w = std::min(kWindows - 1, draw(kWindows));
    while (vActiveWindowList[size_t(w)]);
    vActiveWindowList[size_t(w)] = true;

    int type = draw(vRandomType);
    const bool isGhost = draw(5) > 0;
    const Vec2 at = windowPos(w);
    auto onEnd = [this](ghost& g) { endGhost(g); };
    PerSide<std::shared_ptr<DisplayObject>> pictures;
    ghost::Points flight;
    if (isGhost) {
        if (type >= ghost::kFlyingType) {
            // One list serves both copies, so the two ghosts follow the same curve.
            vBezierList = std::make_shared<const std::vector<Vec2>>(makeFlight());
            flight = vBezierList;
        }
        for (auto& p : pictures) p = kit::bitmapClip::create(image("ghost"), "stop", false);
    } else {
        // Drawn again from the types below the flying one, so a face never flies. It still widens
        // vRandomType further down, as a sliding ghost does.
        type = draw(ghost::kFlyingType);
        const int owner = uniform() < 0.5 ? 0 : 1;
        for (auto& p : pictures) p = ModeLink::get().puppet(owner, MyPuppet::ANIM_LOSE);
        ++vFaces;
    }
    sfxPlay("g217_sfx_new");
    // Both copies show the same spawn: the same look and the same idle loop.
    const std::array<double, 2> looks{uniform(), uniform()};
    PerSide<std::shared_ptr<ghost>> made;
    for (int c = 0; c < 2; ++c) {
        // Restarts for each copy, so both ghosts read the same numbers in the same order; a
        // request past the second repeats the last.
        size_t next = 0;
        made[c] = ghost::create(pictures[c], type, at, w, onEnd, isGhost, flight, ghostLayer(c), copy(c),
                                        [&] { return looks[std::min(next++, looks.size() - 1)]; });
    }
    vGhostList1.push_back(made[0]);
    vGhostList2.push_back(made[1]);
    ++vSpawns;
    if (type >= ghost::kFlyingType)
        vNBBezierPoints = std::min(kMaxBezierPoints, vNBBezierPoints + kTuneStep);
    else
        vRandomType += kTuneStep;

    // A new spawn clears the marks of an earlier take at its window.
    for (int c = 0; c < 2; ++c) showMarks(c, w, 0);

    // Booked before the pace tightens, so the wait after the first spawn is still drawn from 1 to
    // 3 seconds; after enough spawns it settles at 0.25 to 1.25.
    tweens().delayedCall(vPlayScope, vTimerMin + vRandomTimer * uniform(), [this] { launchNewGhost(); });
    vRandomTimer = std::max(kMinRandomTimer, vRandomTimer - kTimerStep);
    vTimerMin = std::max(kMinTimerMin, vTimerMin - kTimerStep);

    // The computer: one tap for each ghost; a face only at level 1, on a coin toss.
    const int level = iaLevel();
    if (level <= 0 || (!isGhost && (level != 1 || draw(2) != 0))) return;
    const bool flies = isGhost && type >= ghost::kFlyingType;
    double delay;
    if (level == 1) delay = 1 + uniform();
    else if (level == 2) delay = flies ? 0.75 + 0.75 * uniform() : 0.5 + 0.5 * uniform();
    else delay = flies ? 0.5 + 0.5 * uniform() : 0.45 + 0.25 * uniform();
    // The computer plays copy 2. The weak pointer lets a ghost taken before the delay is over go
    // away, and iaDoTapBis then does nothing.
    std::weak_ptr<ghost> target = made[1];
    tweens().delayedCall(vPlayScope, delay, [this, target] { iaDoTapBis(target); });
}

void Game217::endGhost(ghost& spawn)
{
    const int w = spawn.vWindowNum;
    // A window that is already free means the spawn has ended, so a second call for the same pair,
    // from the other copy for instance, stops here.
    if (w < 0 || w >= kWindows || !vActiveWindowList[size_t(w)]) return;
    size_t index = vGhostList1.size();
    for (auto* list : {&vGhostList1, &vGhostList2})
        for (size_t i = 0; i < list->size(); ++i)
            if ((*list)[i].get() == &spawn) index = i;
    if (index >= vGhostList1.size() || index >= vGhostList2.size()) return;
    vActiveWindowList[size_t(w)] = false;
    // These pointers keep both ghosts alive after the lists drop them; spawn is one of the two.
    auto a = vGhostList1[index];
    auto b = vGhostList2[index];
    vGhostList1.erase(vGhostList1.begin() + std::ptrdiff_t(index));
    vGhostList2.erase(vGhostList2.begin() + std::ptrdiff_t(index));
    for (auto& g : {a, b}) {
        g->removeFromParent();
        g->destroy();
    }
}

// Taps ----------------------------------------------------------------------------------------

void Game217::onEventDown(const MyTouch& touch)
{
    testTap(touch.y > kHouseH ? 0 : 1, touch.x, touch.y);
}

void Game217::testTap(int side, double x, double y)
{
    if (isGameOver() || !vGame) return;
    // A copy, because each take erases from the member lists. The hits are gathered first and held
    // by shared pointers, so one tap can take several overlapping spawns.
    const auto list = side == 0 ? vGhostList1 : vGhostList2;
    std::vector<std::shared_ptr<ghost>> taken;
    for (const auto& g : list)
        if (g->getBounds(vGame.get()).contains(x, y)) taken.push_back(g);
    for (const auto& g : taken) {
        if (g->vKilled) continue; // gone with an earlier take of this tap
        if (g->vGhost)
            takeGhost(side, *g, {x, y});
        else
            takeFace(side, *g, {x, y});
    }
}

void Game217::burst(Container& layer, Vec2 at, const std::string& key, int side, bool fast, bool spin, double speed)
{
    auto picture = image(key);
    if (!picture) return;
    kit::particleManager::getInstance().showParticles(
        layer, Point{at.x, at.y}, picture,
        {.power = kBurstPower, .side = side, .fast = fast, .sided = false, .spin = spin, .speed = speed});
}

void Game217::takeGhost(int side, ghost& spawn, Vec2 at)
{
    const int other = 1 - side;
    sfxPlay("g217_sfx_good");
    // A handicap of 2 makes each ghost worth 3 points.
    vInterface->addScoreSide(side, 1 + getHandicap(side));
    burst(*vGame, at, "particle_win", side, true, false, 1);
    if (auto mine = copy(side), theirs = copy(other); mine && theirs) {
        // Taken back to house units so that the other copy shows its burst at the matching spot: a
        // tap by side 0 at field (100, 530) is house (100, 50), which copy 2 shows at field (510,
        // 430).
        const Vec2 house = mine->globalToLocal(vGame->localToGlobal(at));
        burst(*theirs, house, "particle_lose", other, false, true, 1);
    }
    // The marks must be set before endGhost, which destroys the spawn. Frame 1 goes to the taker's
    // house and frame 2 to the other; they stay until a new spawn uses this window.
    showMarks(side, spawn.vWindowNum, 1);
    showMarks(other, spawn.vWindowNum, 2);
    endGhost(spawn);
}

void Game217::takeFace(int side, ghost& spawn, Vec2 at)
{
    const int other = 1 - side;
    sfxPlay("g217_sfx_bad");
    vInterface->addScoreSide(side, -1);
    burst(*vGame, at, "particle_halloween", side, false, true, 2);
    if (auto mine = copy(side), theirs = copy(other); mine && theirs) {
        const Vec2 house = mine->globalToLocal(vGame->localToGlobal(at));
        burst(*theirs, house, "particle_lose2", other, false, true, 1);
    }
    // Only the house of the player who tapped is marked, though the face leaves both.
    showMarks(side, spawn.vWindowNum, 2);
    endGhost(spawn);
}

// The computer --------------------------------------------------------------------------------

void Game217::iaDoTapBis(const std::weak_ptr<ghost>& spawn)
{
    auto g = spawn.lock();
    if (isGameOver() || !g || g->vKilled) return;
    // Uses the ghost's position at the moment of the tap, not at its spawn, so a flying one is
    // aimed at where it has got to.
    const Vec2 at = houseToField(1, {g->x(), g->y()});
    iaDoTap(at.x, at.y, 0.1 * (4 - iaLevel()));
}

// The end -------------------------------------------------------------------------------------

void Game217::stopPlay()
{
    // Cancelling comes first, so no booked spawn or tap can follow the freeze. Several end hooks
    // call this, so it has to bear being run more than once.
    vPlayScope.cancel();
    for (auto* list : {&vGhostList1, &vGhostList2})
        for (auto& g : *list) g->freeze();
}

void Game217::onTimeUp() { stopPlay(); }

void Game217::onEndGame(int winner)
{
    stopPlay();
    // Earned only by side 0 beating the computer while its score is exactly 0.
    if (winner == 0 && iaLevel() > 0 && vInterface->getScore(1) == 0) submitAchieve();
}

void Game217::addHashState(StateHash& hash) const
{
    for (bool busy : vActiveWindowList) hash.add(busy);
    hash.add(vUnusedWindow, vNBBezierPoints, vRandomType, vRandomTimer, vTimerMin, vSpawns, vFaces);
    // One list is enough, since the other holds the same spawns in the same order.
    for (const auto& g : vGhostList1) {
        hash.add(g->vType, g->vWindowNum, g->vGhost, g->vX, g->vY);
    }
}

void Game217::onDestroy()
{
    // The spawns are timed in the game's own scope, and each ghost moves in a scope of its own.
    stopPlay();
}

} // namespace vyra::game217
