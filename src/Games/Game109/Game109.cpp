/*
 * Runs the puck table: three pucks a side, two wall halves with a gap between them, and a score
 * that counts pucks per half. prepareGame builds the pucks, arrows and walls; from then on a touch
 * grabs a puck, moves its aim point and lets it go through flick. Each frame resolves contacts,
 * moves the pucks, refreshes the drags and recounts the score. The drag arrays are indexed by the
 * player's side and point into vBees, so a puck must outlive its drag.
 */
#include "Games/Game109/Game109.hpp"

#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Common/ArtTable.hpp"
#include "Games/Common/Vectors.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"

VYRA_REGISTER_GAME(109, vyra::game109::Game109, {.variant = 2, .iaEval = 1, .statId = "PasseTrappe", .version = "0.1.4"});

namespace vyra::game109 {

namespace {
constexpr Vec2 kCenter{Game109::kWidth / 2, Game109::kMidY};

// The hand help: side 0 flicks its lower-left puck toward this point, side 1 its upper-right
// one toward the mirrored point.
constexpr Vec2 kHelpTarget{0.45 * Game109::kWidth, 0.6 * Game109::kHeight};

// Impacts: a small, slow burst.
constexpr double kChocPower = 0.1;
constexpr double kChocSpeed = 0.5;
constexpr double kChocVolume = 0.5;

// The computer takes pucks of its own half slower than 90 + 15 x level units a second, and
// flicks them toward the middle of the table.
constexpr double kIASpeedBase = 90;
constexpr double kIASpeedStep = 15;
} // namespace

// Set-up --------------------------------------------------------------------------------------

void Game109::initGame()
{
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(vNbBee, vNbBee);
    initGameGraf();
}

void Game109::initGameGraf()
{
    convertArt({{"bg", "G109_BG", Opaque, {.limitRect = Rect{0, 0, kWidth, kHeight}}},
                {"palet", "G109_Palet"},
                {"rim", "G109_PaletRim"},
                {"arrowline", "G109_ArrowLine"},
                {"arrowend", "G109_ArrowEnd"},
                {"particle_choc", "G109_ParticleChoc"}});
}

void Game109::prepareGame()
{
    if (auto bg = image("bg")) vGame->addChild(kit::bitmapClip::create(bg));

    vBees.clear();
    // The nesting gives columns at 0.2, 0.5 and 0.8 of the width, each lower puck before its upper
    // one. showHandHelp relies on that order when it takes index 0 as the lower left puck and
    // index 5 as the upper right.
    for (int i = 0; i < 3; ++i) {
        const double x = 0.2 * kWidth + 0.3 * kWidth * i;
        for (int side = 0; side < 2; ++side) {
            auto bee = std::make_unique<Bee>(*this);
            bee->setPos(x, side == 0 ? 0.85 * kHeight : 0.15 * kHeight);
            bee->setRotation(side * 180.0);
            bee->setGrafSide(side);
            vBees.push_back(std::move(bee));
        }
    }
    refreshScore();

    // The arrows lie above the table and beneath the pucks.
    for (int side = 0; side < 2; ++side) {
        std::shared_ptr<DisplayObject> shaft, head;
        if (auto art = image("arrowline")) vGame->addChild(shaft = kit::bitmapClip::create(art));
        if (auto art = image("arrowend")) vGame->addChild(head = kit::bitmapClip::create(art));
        vArrow[side] = FlickArrow(shaft, head, kArrow);
        // vDrag holds bare pointers into vBees, which was emptied above, so a drag kept from
        // before would dangle.
        vDrag[side] = nullptr;
        vDragTouchId[side] = -1;
    }
    for (auto& bee : vBees) vGame->addChild(bee->vGraf);

    const MyZone zone(MyZone::TYPE_CENTER, kWallWidth, kWallHeight);
    // Each box is centred on a side edge, so half of it lies off the table and the gap is kWidth
    // less one kWallWidth: 153 units for a puck 100 wide.
    vWalls = {Wall({0, kMidY}, zone), Wall({kWidth, kMidY}, zone)};
    vLastChoc = 0;
}

void Game109::showHandHelp()
{
    if (vBees.size() < 6) return;
    if (sideNeedHelp(0)) vInterface->handSlide(0, vBees[0]->vPos, kHelpTarget);
    if (sideNeedHelp(1)) vInterface->handSlide(1, vBees[5]->vPos, {kWidth - kHelpTarget.x, kHeight - kHelpTarget.y});
}

// Play ----------------------------------------------------------------------------------------

void Game109::onFrame(double dt)
{
    // Starting j after i meets each pair once, 15 pairs for six pucks. Contacts use the positions
    // the last frame left; updateDrag and refreshScore read the ones that update has just set.
    for (size_t i = 0; i < vBees.size(); ++i)
        for (size_t j = i + 1; j < vBees.size(); ++j) checkBeeCollision(*vBees[i], *vBees[j]);
    for (auto& bee : vBees) checkWalls(*bee);
    for (auto& bee : vBees) bee->update(dt);
    updateDrag();
    refreshScore();
}

void Game109::checkBeeCollision(Bee& a, Bee& b)
{
    if (!pushApart(a, a.vRadius, b, b.vRadius)) return;
    addParticleChoc((a.vPos.x + b.vPos.x) / 2, (a.vPos.y + b.vPos.y) / 2);
}

void Game109::checkWalls(Bee& bee)
{
    pushInside(bee, bee.vRadius, {kWidth, kHeight});
    for (const Wall& wall : vWalls)
        if (wall.checkCollision(bee)) addParticleChoc(bee.vPos.x, bee.vPos.y);
}

void Game109::addParticleChoc(double x, double y)
{
    if (auto art = image("particle_choc"))
        kit::particleManager::getInstance().showParticles(*vGame, Point{x, y}, art,
                                                          {.power = kChocPower, .speed = kChocSpeed});
    // The sound is shared by the whole table and limited in rate, while the burst is not: impacts
    // at 1000, 1150 and 1250 ms sound at 1000 and 1250.
    const int64_t now = Runtime::get().clock().millis();
    if (now - vLastChoc > kChocSoundMs) {
        vLastChoc = now;
        sfxChoc(kChocVolume);
    }
}

void Game109::updateDrag()
{
    for (int side = 0; side < 2; ++side) {
        Bee* bee = vDrag[side];
        if (!bee) continue;
        // getSide names the side a puck scores for, so a match means it lies across the midline
        // from its dragger. A grab near the midline can reach such a puck, since onEventDown goes
        // by distance alone.
        if (bee->getSide() == side) {
            cancelDrag(side);
            continue;
        }
        vArrow[side].show(bee->vPos, vDragPoint[side] - bee->vPos);
    }
}

void Game109::cancelDrag(int side)
{
    vArrow[side].hide();
    vDrag[side] = nullptr;
    vDragTouchId[side] = -1;
}

void Game109::refreshScore()
{
    // getSide is more than a read: it stores the side and plays the score sound on a change. Once
    // stored, a crossing that updateDrag noticed first does not sound again here. The counts add
    // up to the number of pucks, 3 and 3 at the start.
    vScoreCalc = {0, 0};
    for (auto& bee : vBees) ++vScoreCalc[bee->getSide()];
    vInterface->setScoreSide(0, vScoreCalc[0]);
    vInterface->setScoreSide(1, vScoreCalc[1]);
}

// Touches -------------------------------------------------------------------------------------

void Game109::onEventDown(const MyTouch& touch)
{
    if (std::abs(touch.y - kMidY) < kDeadBand) return;
    // This is the player's side, the reverse of Bee::getSide: side 0 plays the lower half, but a
    // puck lying there scores for side 1.
    const int side = touch.y < kMidY ? 1 : 0;
    if (vDrag[side]) return;

    Bee* nearest = nullptr;
    double best = 0;
    for (auto& bee : vBees) {
        const double d = std::hypot(bee->vPos.x - touch.x, bee->vPos.y - touch.y);
        if (!nearest || d < best) {
            nearest = bee.get();
            best = d;
        }
    }
    if (!nearest || best >= kGrabReach) return;

    sfxTap();
    vDrag[side] = nearest;
    vDragPoint[side] = touch.point();
    vDragTouchId[side] = touch.id;
    // The puck is held from here on. vStopped also keeps Bee::update from refreshing the picture;
    // flick lifts it, cancelDrag does not.
    nearest->resetSpeed();
    nearest->vStopped = true;
}

void Game109::onEventMove(const MyTouch& touch)
{
    for (int side = 0; side < 2; ++side) {
        Bee* bee = vDrag[side];
        // A move of a touch that drags nothing here is none of this game's business.
        if (!bee || vDragTouchId[side] != touch.id) continue;
        vDragPoint[side] = touch.point();
        const double dx = touch.x - bee->vPos.x;
        const double dy = touch.y - bee->vPos.y;
        // Zero degrees points up the screen and angles grow clockwise, as in Bee::refresh: a touch
        // straight above gives 180 - 180 = 0, one to the right 180 - 90 = 90.
        bee->setRotation(180 - std::atan2(dx, dy) * kDegrees);
    }
}

void Game109::onEventUp(const MyTouch& touch)
{
    for (int side = 0; side < 2; ++side)
        if (vDrag[side] && vDragTouchId[side] == touch.id) flick(side);
}

void Game109::flick(int side)
{
    Bee& bee = *vDrag[side];
    const Vec2 drag = vDragPoint[side] - bee.vPos;
    if (drag.length() < kFlickLeast) {
        cancelDrag(side);
        return;
    }
    // Past kFlickLeast only the direction of the drag counts, since scaledTo brings 60 or 300
    // units alike to vTapRadius. With the other side's handicap at 2 the factor is 1.8 * (1 - 0.15
    // * 2) = 1.26.
    const double k = kFlickForce * (1 - kHandicapShare * getHandicap(1 - side));
    sfxSwipe();
    bee.resetSpeed();
    bee.vStopped = false;
    bee.addForce(scaledTo(drag, vTapRadius), k);
    cancelDrag(side);
}

// The computer ------------------------------------------------------------------------------

void Game109::onFrameIA(double)
{
    if (!iaCanPlay()) return;
    const double speedLimit = kIASpeedBase + kIASpeedStep * iaLevel();
    std::vector<Bee*> candidates;
    for (auto& bee : vBees)
        if (bee->vPos.y < kMidY && bee->vSpeed.length() < speedLimit) candidates.push_back(bee.get());
    if (candidates.empty()) return;

    const std::vector<Bee*> shuffled = kit::Toolz::shuffleTab(candidates);
    Bee* pick = shuffled.front();
    // From level 2 on, the candidate nearest the table's centre is taken; below that the front of
    // the shuffled list serves as a random pick.
    if (iaLevel() >= 2) {
        double best = (pick->vPos - kCenter).length();
        for (Bee* bee : shuffled) {
            const double d = (bee->vPos - kCenter).length();
            if (d < best) {
                best = d;
                pick = bee;
            }
        }
    }
    iaFullDrag(pick->vPos, kCenter, 0.6 - 0.1 * iaLevel());
    iaDoTempo(0.9 - 0.2 * iaLevel());
}

// The end -----------------------------------------------------------------------------------

void Game109::onEndGame(int winner)
{
    for (auto& bee : vBees) bee->onEndGame(winner);
    if (winner == -1) submitAchieve();
}

void Game109::addHashState(StateHash& hash) const
{
    for (const auto& bee : vBees) {
        hash.add(bee->vPos.x, bee->vPos.y, bee->vSpeed.x, bee->vSpeed.y, bee->vStopped, bee->vSide);
    }
    for (int side = 0; side < 2; ++side) {
        // The held puck goes in as its index, -1 for none, because an address can differ between
        // two runs of the same game.
        int held = -1;
        for (size_t i = 0; i < vBees.size(); ++i)
            if (vBees[i].get() == vDrag[side]) held = int(i);
        hash.add(held, vDragPoint[side].x, vDragPoint[side].y);
    }
}

} // namespace vyra::game109
