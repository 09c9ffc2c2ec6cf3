/*
 * Moves parts across the middle band, turns touches into drags and settles which drag may enter
 * which side's zone. onEventDown makes a Drag for the part it hits; later moves and the release
 * reach that Drag by touch id, and it erases itself from vDrags when it ends. A part stays in
 * vParts while it drifts, is held or flies, and leaves it on landing or on drifting out. The
 * computer plays through a simulated drag of its own. Layers and buildings exist only once
 * prepareGame has run, so the frame hooks return early until then.
 */
#include "Games/Game123/Game123.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/ArtTable.hpp"
#include "Games/Common/ScoreLabel.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"

VYRA_REGISTER_GAME(123, vyra::game123::Game123, {.variant = 1, .iaEval = 0, .statId = "Building", .version = "0.0.1"});

namespace vyra::game123 {

namespace {
constexpr double kPuppetScale = 0.4;
constexpr Vec2 kPuppet0{0.2 * Game123::kWidth, 0.98 * Game123::kHeight};
constexpr double kZone0 = 0.65 * Game123::kHeight;
constexpr double kZone1 = 0.35 * Game123::kHeight;
constexpr double kIADragSeconds = 0.3;
constexpr int kPopupFrame = 3;
constexpr int kPopupBisFrame = 2;

} // namespace

Game123::Game123()
{
    enableFullScreenTap();
}

// Set-up --------------------------------------------------------------------------------------

void Game123::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // Each side's goal rises with the other side's handicap: with getHandicap(1) at 2, side 0
    // needs 50 + 5 * 2 = 60 points.
    vInterface->setScoreMax(kTarget + kHandicapStep * getHandicap(1), kTarget + kHandicapStep * getHandicap(0));
    iaSetSpeed(1);

    std::vector<ArtEntry> table = {
        {"bg", "G123_BG", Opaque},
        {"building", "G123_Building", Transparent, {.puppet = true}},
        {"highlight", "G123_BuildingHighlight"},
        {"dragline", "G123_DragLine"},
        {"arrowend", "G123_ArrowEnd"},
        {"particle_build", "G123_ParticleBuild"},
    };
    for (int n = 1; n <= kMaxPopup; ++n) {
        table.push_back(scoreLabelRow("infoscore" + std::to_string(n), "+" + std::to_string(n), kPopupFrame));
        table.push_back(scoreLabelRow("infoscorebis" + std::to_string(n), "+" + std::to_string(n), kPopupBisFrame));
    }
    convertArt(std::move(table), [this] {
        prepareGame();
        onGameReady();
    });
}

void Game123::prepareGame()
{
    if (auto bg = image("bg")) vGame->addChild(kit::bitmapClip::create(bg));
    for (auto* layer : {&layerBuilding, &layerDrag, &layerPart}) {
        *layer = Sprite::make();
        vGame->addChild(*layer);
    }
    vBuildings[0] = std::make_unique<Building>(*this, 0, kWidth / 2);
    vBuildings[1] = std::make_unique<Building>(*this, 1, kWidth / 2);
    vParts.clear();
    vDrags.clear();
    // Fills the field at the start, as new parts otherwise begin outside it. The steps are 10 to
    // 20 per cent of the width, so about five to ten parts appear.
    int p = 0;
    while (p < kWidth) {
        addPart()->setStartX(p);
        p += int(kWidth * (0.1 + 0.1 * chance())) + 1;
    }
    for (auto& part : vParts) part->update(0);
    for (int side = 0; side < 2; ++side) {
        auto puppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
        vPuppets[side] = puppet;
        if (!puppet) continue;
        puppet->setScale(kPuppetScale);
        if (side == 0) {
            puppet->setPosition(kPuppet0.x, kPuppet0.y);
        } else {
            puppet->setPosition(kWidth - kPuppet0.x, kHeight - kPuppet0.y);
            puppet->setRotation(180);
        }
        vGame->addChild(puppet);
    }
    vSideDrag = {};
    vLastPartAdded = 0.5;
    vAchieveOk = true;
    vNbBuildingStarted = 0;
}

void Game123::showHandHelp()
{
    const Vec2 from{0.7 * kWidth, 0.5 * kHeight};
    const Vec2 to{0.5 * kWidth, 0.95 * kHeight};
    for (int side = 0; side < 2; ++side) {
        if (!sideNeedHelp(side)) continue;
        if (side == 0)
            vInterface->handSlide(0, from, to, 1);
        else
            vInterface->handSlide(1, {kWidth - from.x, kHeight - from.y}, {kWidth - to.x, kHeight - to.y}, 1);
    }
}


MyPuppet* Game123::puppet(int side) const { return vPuppets[side].get(); }

std::shared_ptr<Part> Game123::addPart()
{
    // The type is 1 to 5: a chance of 0.5 gives 1 + floor(2.5) = 3, and 0.8 or more gives 5, the
    // roof.
    auto part = std::make_shared<Part>(*this, 1 + int(std::floor(5 * chance())));
    layerPart->addChild(part->vGraf);
    vParts.push_back(part);
    return part;
}

void Game123::addScore(int side, int points)
{
    // A roof's second score comes from a delayed call and can arrive after the end; it is dropped
    // here.
    if (isGameOver()) return;
    vInterface->addScoreSide(side, points);
}

// Play ----------------------------------------------------------------------------------------

void Game123::onFrame(double dt)
{
    if (!layerPart) return;
    vLastPartAdded += dt;
    // Taking off one tempo instead of setting zero keeps the remainder, so the average rate holds
    // when frames do not divide it evenly. At most one part comes per frame.
    if (vLastPartAdded > kPartTempo) {
        vLastPartAdded -= kPartTempo;
        addPart();
    }
    for (auto& part : std::vector<std::shared_ptr<Part>>(vParts)) part->update(dt);
    // Parts that drifted out at the far end are let go, so that the list stays short.
    std::erase_if(vParts, [](const std::shared_ptr<Part>& part) {
        // gone() needs isMoving, so a part that is held or in flight is never erased here.
        if (!part->gone()) return false;
        part->destroy();
        return true;
    });

    const int leader = vInterface->getWinner();
    for (int side = 0; side < 2; ++side)
        if (auto* p = puppet(side))
            p->changeFace(leader == -1     ? MyPuppet::FACE_NORMAL
                          : leader == side ? MyPuppet::FACE_HAPPY
                                           : MyPuppet::FACE_SAD);
}

std::shared_ptr<Part> Game123::partAt(double x, double y) const
{
    if (!layerPart) return nullptr;
    // The child list gives the drawing order but only pictures, so each child is matched back to
    // its Part; going from the last child finds the topmost. Held and flying parts are passed
    // over, which keeps a second finger from taking them.
    const auto children = layerPart->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        for (const auto& part : vParts) {
            if (part->vGraf != *it || !part->isMoving) continue;
            const Rect box = part->vGraf->getBounds(layerPart.get());
            if (x >= box.x && x <= box.x + box.w && y >= box.y && y <= box.y + box.h) return part;
        }
    }
    return nullptr;
}

void Game123::onEventDown(const MyTouch& touch)
{
    if (std::abs(touch.x - kBandX) >= kLimitDragX) return;
    for (const auto& drag : vDrags)
        if (drag->vTouchId == touch.id) return;
    auto part = partAt(touch.x, touch.y);
    if (!part) return;
    vDrags.push_back(std::make_unique<Drag>(*this, part, touch));
}

void Game123::onEventMove(const MyTouch& touch)
{
    // A move can end the drag and erase it from vDrags, so the loop runs over a copy of the
    // pointers and breaks at once: the drag may no longer exist.
    for (auto& drag : std::vector<Drag*>([this] {
             std::vector<Drag*> list;
             for (auto& d : vDrags) list.push_back(d.get());
             return list;
         }()))
        if (drag->vTouchId == touch.id && !drag->vDone) {
            drag->onEventMove(touch);
            break;
        }
}

void Game123::onEventUp(const MyTouch& touch)
{
    for (auto& drag : vDrags)
        if (drag->vTouchId == touch.id && !drag->vDone) {
            drag->onEventUp(touch);
            break;
        }
}

void Game123::onPauseGame()
{
    // A drag under way is dropped nowhere: its part drifts on and its side's slot is free.
    while (!vDrags.empty()) vDrags.front()->cancel();
}

// The first drag into a side's zone takes its slot, and asking again while holding it succeeds. A
// second drag gets false, and Drag::onEventMove then releases it on the spot.
bool Game123::canSideDrag(int side, const Drag* drag)
{
    SideDrag& slot = vSideDrag[side];
    if (!slot.run) {
        slot.run = true;
        slot.drag = drag;
        return true;
    }
    return slot.drag == drag;
}

void Game123::stopSideDrag(const Drag* drag)
{
    for (auto& slot : vSideDrag)
        if (slot.run && slot.drag == drag) slot = {};
}

// Frees the slot by side, whoever holds it, since the drag that sent the part is gone by the time
// the flight lands.
void Game123::endSideDrag(int side) { vSideDrag[side] = {}; }

// Only the half of the field counts, not x. A busy building (a part in flight, a blast or a
// finished roof playing out) takes nothing.
Building* Game123::getBuildingHit(double, double y)
{
    Building* building = vBuildings[y < kHeight / 2 ? 1 : 0].get();
    if (!building || building->isBusy) return nullptr;
    return building;
}

void Game123::removeDrag(const Drag* drag)
{
    std::erase_if(vDrags, [drag](const auto& d) { return d.get() == drag; });
}

void Game123::unregisterPart(const Part* part)
{
    std::erase_if(vParts, [part](const auto& p) { return p.get() == part; });
}

// The computer ------------------------------------------------------------------------------

void Game123::onFrameIA(double)
{
    if (!iaCanPlay() || !vBuildings[1] || !layerPart) return;
    // Picks the lowest type that still fits, which leaves the most room for later floors: on a top
    // of 2, parts 1, 4 and 3 give 3. An empty building has type 0, so every type fits; on a tie
    // the topmost part stays.
    const int base = vBuildings[1]->vFloor;
    std::shared_ptr<Part> best;
    const auto children = layerPart->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        for (const auto& part : vParts) {
            if (part->vGraf != *it || !part->isMoving) continue;
            if (std::abs(part->vX - kBandX) >= kLimitDragX || part->vFloor < base) continue;
            if (!best || part->vFloor < best->vFloor) best = part;
        }
    }
    if (!best) return;
    // The drag starts in the middle of the part's box, which the grab tests.
    const Rect box = best->vGraf->getBounds(layerPart.get());
    iaFullDrag({box.x + box.w / 2, box.y + box.h / 2}, {vBuildings[1]->vPos, kBuildingY1}, kIADragSeconds);
    iaDoTempo(2.3 - 0.4 * iaLevel());
}

// The end -----------------------------------------------------------------------------------

void Game123::onEndGame(int winner)
{
    endPoses(puppet(0), puppet(1), winner);
    // The achievement asks side 0 to win with no blast of its own and exactly one building
    // started.
    if (winner == 0 && vAchieveOk && vNbBuildingStarted == 1) submitAchieve();
}

void Game123::addHashState(StateHash& hash) const
{
    hash.add(vLastPartAdded, int64_t(vParts.size()));
    for (const auto& part : vParts) {
        hash.add(part->vFloor, part->vX, part->vTime, part->isMoving);
    }
    for (const auto& building : vBuildings) {
        if (!building) continue;
        hash.add(building->vFloor, building->vHeight, building->isBusy, int64_t(building->vParts.size()));
    }
    hash.add(vAchieveOk, vNbBuildingStarted);
}

} // namespace vyra::game123
