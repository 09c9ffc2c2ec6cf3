/*
 * Runs the rounds as a state machine: onFrame takes vMode from Choose through Walk, Ask and Wait
 * to Over and back, with the walker reporting her arrival through julietOnTarget. During Wait, a
 * touch picks an item for its side, the computer taps the same item places, and onItemReceived
 * closes the round for the first right item to arrive. goNextRound then sets the walker's step
 * toward the winner. checkScore derives both scores from her height on the field, so no points are
 * stored apart from her position.
 */
#include "Games/Common/PerSide.hpp"
#include "Games/Game111/Game111.hpp"

#include <algorithm>
#include <array>
#include <cmath>

#include "Games/Common/ArtTable.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(111, vyra::game111::Game111, {.variant = 1, .iaEval = 7, .statId = "DogDog", .version = "0.1.0"});

namespace vyra::game111 {

int Game111::vHandStep = 1;

namespace {

/// The computer by level: reaction time, error chance.
struct IALevel {
    double reaction;
    double error;
};
constexpr IALevel kIALevels[] = {{0.9, 0.2}, {0.9, 0.2}, {0.6, 0.1}, {0.3, 0.05}};
constexpr double kOffField = -1000;
constexpr Vec2 kHelpPoint1{0.12 * Game111::kWidth, 0.95 * Game111::kHeight};
constexpr Vec2 kHelpPoint0{0.73 * Game111::kWidth, 0.95 * Game111::kHeight};
} // namespace

// Set-up --------------------------------------------------------------------------------------

void Game111::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // The targets carry no handicap: it lengthens the walker's step instead.
    vInterface->setScoreMax(kScoreTarget, kScoreTarget);
    initGameGraf();
}

void Game111::initGameGraf()
{
    convertArt({{"bg", "G111_BG", Opaque},
                {"juliet", "G111_Juliet"},
                {"bulle", "G111_Bulle"},
                {"items", "G111_Items"},
                {"heart", "G111_Heart"},
                {"particle_error", "G111_ParticleError"}},
               [this] {
                   // vJuliet and vPlayers stay empty until this has run, which is why the touch
                   // and frame hooks test them first.
                   prepareGame();
                   onGameReady();
               });
}

void Game111::prepareGame()
{
    if (auto bg = image("bg")) vGame->addChild(kit::bitmapClip::create(bg));
    vColorAlt = -1;
    if (Global::getPeriod() == "halloween") vColorAlt = 1 + int(std::trunc(4 * chance()));
    std::vector<int> order{1, 2, 3, 4};
    const auto shuffled = kit::Toolz::shuffleTab(order);
    std::copy_n(shuffled.begin(), 4, vItemOrder.begin());
    vMode = Choose;
    vCurWinning = -1;
    vHeartNb = 0;
    vJuliet = std::make_unique<Juliet>(*this);
    for (int side = 0; side < 2; ++side) {
        vPlayers[side] = std::make_unique<Player>(*this, side);
        vPlayers[side]->addItems();
        vPlayers[side]->addPuppet();
    }
}

int Game111::itemFrame(int item) const
{
    // vColorAlt names a frame, not an item, and -1 matches none. With vItemOrder {3, 1, 4, 2} and
    // vColorAlt 4, item 2 shows frame 5 while items 0, 1 and 3 show 3, 1 and 2.
    const int frame = vItemOrder[size_t(std::clamp(item, 0, 3))];
    return frame == vColorAlt ? 5 : frame;
}

void Game111::showHandHelp()
{
    vHandRestart = 1.5;
    const Vec2 p = vHandStep == 1 ? kHelpPoint1 : kHelpPoint0;
    for (int side = 0; side < 2; ++side) {
        if (!sideNeedHelp(side)) continue;
        // Side 1 gets the point turned half round the centre, which means the same item: 0.73 of
        // the width is column 3, item 2 for side 0, and 0.27 is column 1, item 2 for side 1.
        vInterface->handShortTap(side, side == 0 ? p : Vec2{kWidth - p.x, kHeight - p.y});
    }
    vHandStep = vHandStep == 1 ? 0 : 1;
}

// Touches -------------------------------------------------------------------------------------

void Game111::onEventDown(const MyTouch& touch)
{
    if (!vPlayers[0] || !vPlayers[1]) return;
    int side = -1;
    if (touch.y > kTouchBottom) side = 0;
    else if (touch.y < kTouchTop) side = 1;
    if (side < 0) return;
    // The middle column holds no item and is closed up, so columns 0, 1, 3 and 4 become 0 to 3,
    // counted from the other end for side 1. A touch just past the right edge gives column 5, then
    // 4, and the range test drops it for both sides.
    int column = int(std::trunc(touch.x / kColumn));
    if (column == 2) return;
    if (column > 2) --column;
    const int item = side == 0 ? column : 3 - column;
    if (item < 0 || item > 3) return;
    vPlayers[side]->onItemChoice(item);
}

// Play ----------------------------------------------------------------------------------------

void Game111::onFrame(double dt)
{
    if (!vJuliet) return;
    checkScore();
    switch (vMode) {
    case Choose:
        // After a won round the target already lies a step toward the winner. This adds the
        // sideways part, so a single slanting walk does both.
        vJuliet->setNewTarget();
        vMode = Walk;
        break;
    case Walk: vJuliet->moveToTarget(dt); break;
    case Ask:
        vJuliet->setNewBulle();
        for (auto& player : vPlayers) player->waitForAction();
        vJulietPatience = vJulietPatience0;
        vMode = Wait;
        break;
    case Wait:
        vJulietPatience -= dt;
        if (vJulietPatience < 0) goNextRound(-1);
        break;
    case Over:
        for (auto& player : vPlayers) player->resetItems();
        vMode = Choose;
        break;
    default: break;
    }
}

void Game111::julietOnTarget()
{
    if (vMode == Walk) vMode = Ask;
}

void Game111::onItemPlayed(int side, int item)
{
    // Only the thrower's feedback happens here. The round is decided on arrival in onItemReceived,
    // so a right item thrown first can still lose to one that arrives sooner.
    if (vMode != Wait) return;
    Player& player = *vPlayers[side];
    auto& particles = kit::particleManager::getInstance();
    const Vec2 at = player.vItemPos[size_t(item)];
    if (item == vJuliet->vCurItem) {
        sfxGood();
        if (auto art = image("heart"))
            particles.showParticles(*vGame, Point{at.x, at.y}, art,
                                    {.power = 0.25, .side = side, .fast = true, .sided = true, .spin = false, .speed = 1});
        if (const auto& puppet = player.vPuppet) puppet->animGood();
    } else {
        sfxBad();
        if (auto art = image("particle_error"))
            particles.showParticles(*vGame, Point{at.x, at.y}, art,
                                    {.power = 0.2, .side = side, .fast = false, .sided = true, .spin = true, .speed = 0.8});
        if (const auto& puppet = player.vPuppet) puppet->animBad();
    }
}

void Game111::onItemReceived(int side, int item)
{
    Player& player = *vPlayers[side];
    // goNextRound leaves Wait at once, so a second right item, even one arriving in the same
    // frame, ends here and wins nothing.
    if (vMode != Wait) {
        player.resetCurItem();
        return;
    }
    if (item == vJuliet->vCurItem) {
        player.onItemSucces();
        goNextRound(side);
    } else {
        player.repulseCurItem();
    }
}

void Game111::goNextRound(int winner)
{
    vMode = Over;
    vJuliet->removeBulle();
    for (auto& player : vPlayers) player->noMoreAction();
    vJuliet->moveToSide(winner);
}

void Game111::putOnTop(const std::shared_ptr<DisplayObject>& picture)
{
    if (!picture || picture->parent() != vGame.get()) return;
    vGame->setChildIndex(picture.get(), vGame->numChildren() - 1);
}

void Game111::checkScore()
{
    // A quarter of kMiddleY below the middle line gives o = 0.25 and scores of 75 to 25; half of
    // it gives 0.5 and 100 to 0. Truncation can lose a point: o = 0.253 gives 75 and 24.
    const double o = std::clamp((vJuliet->vPos.y - kMiddleY) / kMiddleY, -0.5, 0.5);
    const PerSide<int> scores{int(std::trunc(50 + 100 * o)), int(std::trunc(50 - 100 * o))};
    vInterface->setScore(scores[0], scores[1]);
    for (int side = 0; side < 2; ++side) {
        if (scores[side] != kScoreTarget) continue;
        // Undoes the mirroring that setNewBulle leaves when she asked from the right half.
        vJuliet->vGraf->setScaleY(1);
        vJuliet->vGraf->setRotation(side * 180.0);
        vJuliet->vGraf->gotoAndStop(2);
        animWin(side);
    }
    const int nearer = o > 0 ? 0 : o < 0 ? 1 : -1;
    // The starting value -1 also stands for the exact middle, so the faces are left alone until
    // she first leaves the line.
    if (nearer == vCurWinning) return;
    vCurWinning = nearer;
    for (int side = 0; side < 2; ++side)
        if (const auto& puppet = vPlayers[side]->vPuppet)
            puppet->changeFace(nearer == -1     ? MyPuppet::FACE_NORMAL
                               : nearer == side ? MyPuppet::FACE_HAPPY
                                                : MyPuppet::FACE_SAD);
}

void Game111::animWin(int side)
{
    vHeartNb = 0;
    vHeartSide = side;
    addHeart();
}

void Game111::addHeart()
{
    // Each call plans the next after a random delay until 13 hearts are counted. The count rises
    // even without the art, so the chain ends either way.
    if (vHeartNb >= kHeartsMax || !vJuliet) return;
    ++vHeartNb;
    if (auto art = image("heart")) {
        const double x = vJuliet->vPos.x + 100 * (chance() - 0.5);
        const double y = vJuliet->vPos.y + 50 * (chance() - 0.5);
        vInterface->addInfoVanish(kit::bitmapClip::create(art), x, y, vHeartSide * 180.0);
    }
    delayedCall(0.1 + 0.2 * chance(), [this] { addHeart(); });
}

// The computer ------------------------------------------------------------------------------

void Game111::onFrameIA(double)
{
    if (!iaCanPlay() || !vJuliet) return;
    const IALevel& level = kIALevels[size_t(std::clamp(iaLevel(), 0, 3))];
    if (vMode != Wait || vJulietPatience0 - vJulietPatience < level.reaction) {
        // This point chooses nothing in onEventDown: it lies in side 1's band, but its negative
        // column makes an item above 3.
        iaDoTap(kOffField, kOffField);
        return;
    }
    int item = vJuliet->vCurItem;
    // The mistaken draw covers all four items, the right one included, so an error chance of 0.2
    // yields a wrong item in about 0.15 of the draws.
    if (chance() < level.error) item = int(std::floor(4 * chance()));
    const Vec2 at = vPlayers[1]->vItemPos[size_t(item)];
    iaDoTap(at.x, at.y, 0.2);
}

// The end -----------------------------------------------------------------------------------

void Game111::onEndGame(int winner)
{
    auto puppet = [this](int side) { return vPlayers[side] ? vPlayers[side]->vPuppet.get() : nullptr; };
    endPoses(puppet(0), puppet(1), winner);
    if (winner == 0 && vInterface->vTime == 0) submitAchieve();
}

void Game111::addHashState(StateHash& hash) const
{
    hash.add(vMode);
    for (int frame : vItemOrder) hash.add(frame);
    hash.add(vColorAlt, vJulietPatience, vCurWinning);
    if (vJuliet) {
        hash.add(vJuliet->vPos.x, vJuliet->vPos.y, vJuliet->vNbMove, vJuliet->vCurItem);
    }
    for (const auto& player : vPlayers)
        if (player) {
            hash.add(player->vCurItem, player->vWaitAction);
        }
}

} // namespace vyra::game111
