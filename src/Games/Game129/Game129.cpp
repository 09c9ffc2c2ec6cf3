/*
 * Builds a table with two pictures that lack the same piece, scatters loose pieces between them
 * and judges each drop. Set-up picks the number of the hole first, because the pictures, the
 * decoys and the copies all depend on it. A touch then takes the topmost free piece, moves carry
 * it along, and dropPiece either completes a picture or sends the piece back into the band. A
 * piece's touch id marks it as held, and both the touch search and the computer pass over held
 * pieces. The computer runs on a countdown that starts a new drag each time it runs out.
 */
#include "Games/Game129/Game129.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "Games/Common/ArtTable.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(129, vyra::game129::Game129, {.variant = 1, .iaEval = 0, .statId = "Puzzle", .music = 117, .version = "0.0.1"});

namespace vyra::game129 {

namespace {
constexpr double kPuppetScale = 0.5;
constexpr Vec2 kPuppetAt{200, 60};
/// A hole whose left edge lies right of this sends the puppet to the other side of the picture.
constexpr double kPuppetSwap = -50;
/// Where the loose pieces are first dropped: their centres fall in this box, then into the band.
constexpr Rect kDropArea{65, 365, 480, 230};
// Each of these shuffles raises one randomly chosen piece to the top of the stack.
constexpr int kShuffles = 200;
/// A drop ending below this y is side 0's, above kFeedback1 side 1's, between nobody's.
constexpr double kFeedback0 = 0.6 * field::kHeight;
constexpr double kFeedback1 = 0.4 * field::kHeight;
constexpr Vec2 kHandFrom{366, 480};
/// The felt strips left and right of each tray, from the table's centre.
constexpr Vec2 kPanelSides[] = {{-305, 180}, {290, 180}, {-305, -480}, {290, -480}};

Vec2 centre(const Rect& r) { return {r.x + r.w / 2, r.y + r.h / 2}; }
} // namespace

int Player::vDeltaImage = int(Game129::kDeltaImage);

// Player --------------------------------------------------------------------------------------

Player::Player(Game129& game, int side) : vGameRef(&game), vSide(side)
{
    // The whole picture is one container, turned half round for side 1, so everything inside it
    // can use the same coordinates for both sides.
    const Vec2 origin = Game129::kOrigin[side];
    vPuzzle = Sprite::make();
    vPuzzle->setPosition(origin.x, origin.y);
    if (side == 1) vPuzzle->setRotation(180);
    if (auto picture = game.image("puzzle")) vPuzzle->addChild(kit::bitmapClip::create(picture));
    vMissing = Runtime::get().library().create("G129_Puzzle_Empty");
    if (vMissing) {
        // The hole's frame is the number of the missing piece, so the game must have drawn that
        // number before it makes its players. It is added after the picture in order to cover it.
        vMissing->gotoAndStop(game.vMissing);
        vMissing->setY(vDeltaImage);
        vPuzzle->addChild(vMissing);
    }
    vPuppet = ModeLink::get().puppet(side, MyPuppet::ANIM_IDLE);
    if (vPuppet) {
        vPuppet->setScale(kPuppetScale);
        // The bounds are taken in the picture's own frame, so one test serves both the upright and
        // the turned side.
        const bool holeRight = vMissing && vMissing->getBounds(vPuzzle.get()).left() > kPuppetSwap;
        vPuppet->setPosition(holeRight ? -kPuppetAt.x : kPuppetAt.x, kPuppetAt.y);
        vPuzzle->addChild(vPuppet);
    }
    game.vGame->addChild(vPuzzle);
    // The container's own downward direction: down for side 0, up for the turned side 1.
    vPos = {origin.x, side == 0 ? origin.y + vDeltaImage : origin.y - vDeltaImage};
}

// Gives the centre of the hole's box, which is a different point from vPos, the place for a
// piece's origin. With no hole clip to measure it falls back on vPos.
Vec2 Player::getEmptyPos() const
{
    if (!vMissing || !vGameRef || !vGameRef->vGame) return vPos;
    return centre(vMissing->getBounds(vGameRef->vGame.get()));
}

// Piece ---------------------------------------------------------------------------------------

Piece::Piece(Game129& game, int num, int rotation) : vNum(num), vRotation(rotation)
{
    vGraf = Sprite::make();
    vClip = Runtime::get().library().create(Game129::pieceClass());
    if (vClip) {
        vClip->gotoAndStop(num);
        vGraf->addChild(vClip);
    }
    // The turn comes before setPiece, which measures the turned box to place the piece.
    vGraf->setRotation(rotation);
    game.setPiece(vGraf);
}

// Set-up --------------------------------------------------------------------------------------

const std::vector<int>& Game129::canBeIt()
{
    // Counted 8 to a row, 40 pieces make 5 rows, and these numbers are columns 2 to 7 of rows 2 to
    // 4.
    static const std::vector<int> numbers{10, 11, 12, 13, 14, 15, 18, 19, 20, 21, 22, 23, 26, 27, 28, 29, 30, 31};
    return numbers;
}

const char* Game129::pieceClass()
{
    const std::string period = Global::getPeriod();
    if (period == "halloween") return "G129_Puzzle_Halloween";
    if (period == "christmas") return "G129_Puzzle_Christmas";
    return "G129_Puzzle";
}

void Game129::initGame()
{
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(1, 1); // the handicap gives copies, not points
    enableFullScreenTap();
    iaSetSpeed(1);
    const auto& numbers = canBeIt();
    // A chance of 0.5 gives index 9 of the 18, which is piece 21. The min keeps the index inside
    // the list should chance() return 1.
    vMissing = numbers[std::min(numbers.size() - 1, size_t(chance() * double(numbers.size())))];
    vIAMode = -1;
    vIAMisses = 0;
    vDone = {};
    vBadFeedback = {};

    // The whole picture as one bitmap: the tray with the period's 40 pieces laid on it. The
    // hole is drawn over it, so a replay keeps the picture and shows its own hole.
    const std::string cls = pieceClass();
    std::optional<Rect> cut;
    if (auto mask = Runtime::get().library().create("G129_Mask")) cut = mask->getBounds(mask.get());
    convertArt({{"wood_panel", "G129_Panel", Opaque},
                {"panel_side", "G129_PanelSide", Opaque},
                {"puzzle", "G129_BG", Opaque, {.limitRect = cut, .prepare = [cls](MovieClip& board) {
                                                   // The class name is captured by value because this
                                                   // function may run after initGame has returned. The
                                                   // loop gives up at the first piece that cannot be
                                                   // created.
                                                   for (int n = 1; n <= kNbPieces; ++n) {
                                                       auto piece = Runtime::get().library().create(cls);
                                                       if (!piece) return;
                                                       piece->gotoAndStop(n);
                                                       // The same shift as the hole gets in Player, so that
                                                       // the two line up.
                                                       piece->setY(kDeltaImage);
                                                       board.addChild(piece);
                                                   }
                                               }}}},
               [this] { initGameGrafDone(); });
}

void Game129::initGameGrafDone()
{
    prepareField();
    if (iaLevel() > 0) vIAMode = 0;
    onGameReady();
}

void Game129::prepareField()
{
    // Starts from an empty layer. The order of adding matters: the panel, then the two pictures,
    // then the pieces, so that the pieces lie above all three.
    vGame->removeChildren();
    vPieces.clear();
    vDrag.clear();
    // The table: its band across the middle and the felt beside the trays, one layer.
    auto panel = Sprite::make();
    panel->setPosition(field::kWidth / 2, field::kHeight / 2);
    if (auto band = image("wood_panel")) panel->addChild(kit::bitmapClip::create(band));
    if (auto side = image("panel_side"))
        for (const Vec2 at : kPanelSides) {
            auto strip = kit::bitmapClip::create(side);
            strip->setPosition(at.x, at.y);
            panel->addChild(strip);
        }
    vPanel = panel;
    vGame->addChild(vPanel);
    vPlayers[0] = std::make_unique<Player>(*this, 0);
    vPlayers[1] = std::make_unique<Player>(*this, 1);

    std::vector<int> deck;
    for (int k = 0; k < kDecoys; ++k) {
        if (deck.empty()) {
            std::vector<int> others;
            for (int n = 1; n <= kNbPieces; ++n)
                if (n != vMissing) others.push_back(n);
            // The deck holds the 39 other numbers and 30 are drawn, so no two decoys are alike and
            // none of them can fill the hole. It would be refilled only if there were more decoys
            // than 39.
            deck = kit::Toolz::shuffleTab(others);
        }
        const int num = deck.front();
        deck.erase(deck.begin());
        // A chance of 0.6 gives int(2.4) = 2 and so a turn of 180 degrees; the min holds the
        // result at 270 at most.
        const int rotation = 90 * std::min(3, int(4 * chance()));
        vPieces.push_back(std::make_shared<Piece>(*this, num, rotation));
    }
    // Each side gets one copy plus one for each point of its handicap, so a handicap of 2 gives
    // three. The rotation also records whose copy it is, as Piece::owner reads it back.
    for (int side = 0; side < 2; ++side)
        for (int k = 0; k <= getHandicap(side); ++k)
            vPieces.push_back(std::make_shared<Piece>(*this, vMissing, side == 0 ? 0 : 180));
    // Each new piece goes on top, so without this mixing the copies, made last, would cover the
    // decoys.
    for (int k = 0; k < kShuffles; ++k) {
        const auto& piece = vPieces[std::min(vPieces.size() - 1, size_t(chance() * double(vPieces.size())))];
        vGame->setChildIndex(piece->vGraf.get(), vGame->numChildren() - 1);
    }
    vDrag.clear();
}

void Game129::setPiece(const std::shared_ptr<Sprite>& graf)
{
    // Added to the layer first, since the box below is measured in the layer's units.
    vGame->addChild(graf);
    const Vec2 at{kDropArea.x + kDropArea.w * chance(), kDropArea.y + kDropArea.h * chance()};
    const Vec2 c = centre(graf->getBounds(vGame.get()));
    // A piece's origin is that of the whole picture and may lie far from its visible part, so the
    // container is moved by the distance between the box's centre and the chosen point.
    graf->setPosition(graf->x() + at.x - c.x, graf->y() + at.y - c.y);
    forceInZone(graf, true);
}

void Game129::forceInZone(const std::shared_ptr<Sprite>& graf, bool immediate)
{
    const Rect box = graf->getBounds(vGame.get());
    double dx = 0;
    double dy = 0;
    // The band runs from 15 to 595 across and from 315 to 645 down. A box whose left edge is at -5
    // is therefore moved 20 to the right, and one that is inside on both axes stays put.
    if (box.left() < kZone.left())
        dx = kZone.left() - box.left();
    else if (box.right() > kZone.right())
        dx = kZone.right() - box.right();
    if (box.top() < kZone.top())
        dy = kZone.top() - box.top();
    else if (box.bottom() > kZone.bottom())
        dy = kZone.bottom() - box.bottom();
    if (dx == 0 && dy == 0) return;
    if (immediate)
        graf->setPosition(graf->x() + dx, graf->y() + dy);
    else
        tweens().to(scope(), graf, kZoneSeconds, {{Prop::X, graf->x() + dx}, {Prop::Y, graf->y() + dy}},
                    {.ease = Ease::QuadOut});
}

void Game129::showHandHelp()
{
    for (int side = 0; side < 2; ++side) {
        if (!sideNeedHelp(side) || !vPlayers[side]) continue;
        // Side 1's hand starts at the mirrored x but at the same y.
        const Vec2 from = side == 0 ? kHandFrom : Vec2{field::kWidth - kHandFrom.x, kHandFrom.y};
        vInterface->handSlide(side, from, vPlayers[side]->getEmptyPos());
    }
}

// Touches -------------------------------------------------------------------------------------

int Game129::stackIndex(const Piece& piece) const { return vGame ? vGame->childIndex(piece.vGraf.get()) : -1; }

Rect Game129::pieceBox(const Piece& piece) const { return piece.vGraf->getBounds(vGame.get()); }

// Tests the bounding box and not the drawn shape, and among the free pieces under the point
// returns the one highest in the stack, or null when there is none.
std::shared_ptr<Piece> Game129::pieceAt(double x, double y) const
{
    std::shared_ptr<Piece> best;
    int bestIndex = -1;
    for (const auto& piece : vPieces) {
        if (piece->vTouchId != -1) continue;
        const Rect box = pieceBox(*piece);
        if (x < box.left() || x > box.right() || y < box.top() || y > box.bottom()) continue;
        const int index = stackIndex(*piece);
        if (index > bestIndex) best = piece, bestIndex = index;
    }
    return best;
}

void Game129::onEventDown(const MyTouch& touch)
{
    auto piece = pieceAt(touch.x, touch.y);
    if (!piece) return;
    piece->vTouchId = touch.id;
    piece->vLastPos = {touch.x, touch.y};
    // A piece still gliding back into the band stops under the finger.
    tweens().killTweensOf(piece->vGraf.get());
    vGame->setChildIndex(piece->vGraf.get(), vGame->numChildren() - 1);
    vDrag.push_back(piece);
    sfxPlay("g129_sfx_pick", 0.7);
}

void Game129::onEventMove(const MyTouch& touch)
{
    for (const auto& piece : vDrag) {
        if (piece->vTouchId != touch.id) continue;
        // Moves by the step since the last touch position, so the piece keeps its offset from the
        // finger and does not jump to it.
        piece->vGraf->setPosition(piece->vGraf->x() + touch.x - piece->vLastPos.x,
                                  piece->vGraf->y() + touch.y - piece->vLastPos.y);
        piece->vLastPos = {touch.x, touch.y};
        return;
    }
}

void Game129::onEventUp(const MyTouch& touch)
{
    for (const auto& piece : vDrag)
        if (piece->vTouchId == touch.id) {
            // dropPiece erases from the list being walked, so the loop must end right after it.
            dropPiece(piece, {touch.x, touch.y});
            return;
        }
}

// The loop ends because dropPiece takes its piece off the list whatever the outcome. A copy held
// close enough to its hole still completes the picture.
void Game129::onPauseGame()
{
    // What is held when the game pauses is let go where it lies, as if lifted at (0, 0).
    while (!vDrag.empty()) dropPiece(vDrag.front(), {0, 0});
}

void Game129::dropPiece(const std::shared_ptr<Piece>& keep, Vec2 end)
{
    const std::shared_ptr<Piece> piece = keep; // the list may hold the last reference
    std::erase(vDrag, piece);
    if (piece->vNum == vMissing) {
        const int side = piece->owner();
        const double reach = side == 1 && iaLevel() > 0 ? kReachIA : kReach;
        const Vec2 place = vPlayers[side]->vPos;
        // Compares origins, not centres, which works because a fitting piece has its origin
        // exactly at vPos. A copy 60 off across and 80 down is 100 away and just fails the normal
        // reach, but passes the wider one used for side 1 against the computer.
        if (std::hypot(piece->vGraf->x() - place.x, piece->vGraf->y() - place.y) < reach) {
            completePicture(piece, side);
            return;
        }
    }
    piece->vTouchId = -1;
    forceInZone(piece->vGraf);
    // The bad feedback goes to the side where the touch ended, whichever way the piece is turned.
    const int side = end.y > kFeedback0 ? 0 : end.y < kFeedback1 ? 1 : -1;
    if (side < 0) return;
    ++vBadFeedback[side];
    sfxBad();
    if (auto& puppet = vPlayers[side]->vPuppet) puppet->animBad();
}

void Game129::completePicture(const std::shared_ptr<Piece>& piece, int side)
{
    // The piece keeps its touch id: it is in place for good.
    for (const auto& p : vPieces) tweens().killTweensOf(p->vGraf.get());
    const Vec2 place = vPlayers[side]->vPos;
    // All glides are stopped before this tween starts, so that none of them works against the
    // snap.
    tweens().to(scope(), piece->vGraf, kSnapSeconds, {{Prop::X, place.x}, {Prop::Y, place.y}}, {.ease = Ease::QuadOut});
    vDone[side] = true;
    vInterface->addScoreSide(side, 1);
    if (auto& puppet = vPlayers[side]->vPuppet) puppet->animGood(true);
    if (auto& puppet = vPlayers[1 - side]->vPuppet) puppet->animBad(true);
    sfxGood();
    sfxPlay("g129_sfx_snap");
    if (side == 0 && vInterface->getTimerPlayed() <= kAchieveMs) submitAchieve();
}

// The computer --------------------------------------------------------------------------------

void Game129::onFrameIA(double dt)
{
    if (vIAMode == 0) {
        vIATimer = vIATempo;
        vIAMode = 1;
        return;
    }
    if (vIAMode != 1) return;
    vIATimer -= dt;
    if (vIATimer >= 0) return;
    // Goes idle before the move; iaMove sets the countdown going again itself when it succeeds.
    vIAMode = -1;
    if (!iaMove()) {
        // Every piece it could reach is held: it looks again after its tempo.
        ++vIAMisses;
        vIATimer = vIATempo;
        vIAMode = 1;
    }
}

bool Game129::iaMove()
{
    const int level = iaLevel();
    std::vector<std::shared_ptr<Piece>> candidates;
    // The panel and the pictures hold places 0 to 2. Without handicaps the 32 pieces fill 3 to 34,
    // so the computer chooses among the top 7 at most.
    for (const auto& piece : vPieces)
        if (piece->vTouchId == -1 && stackIndex(*piece) >= kIAFirstPlace) candidates.push_back(piece);
    if (candidates.empty()) return false;
    for (const auto& piece : candidates)
        if (piece->vNum == vMissing && piece->owner() == 1 && chance() < 0.2 * level) {
            // Each free copy of its own gets one roll, at level 2 a chance of 40 percent. The list
            // being walked is replaced here, so the break has to follow.
            candidates = {piece};
            break;
        }
    const auto piece = kit::Toolz::shuffleTab(candidates).back();
    const Vec2 start = centre(pieceBox(*piece));
    const Vec2 hole = vPlayers[1]->getEmptyPos();
    Vec2 target = hole;
    const bool ownCopy = piece->vNum == vMissing && piece->owner() == 1;
    // At level 2 a piece that is not its own copy is moved aside 60 percent of the time; otherwise
    // it too is dragged to the hole.
    if (!ownCopy && chance() < 0.3 * level) {
        // Out of the way: across the band, or toward one end when the hole lies in the middle.
        target = {field::kWidth - start.x, start.y};
        if (std::abs(hole.x - field::kWidth / 2) < field::kWidth / 4 && chance() >= 0.5)
            target.x = (0.1 + 0.2 * chance()) * field::kWidth;
    }
    iaFullDrag(start, target, kIADragSeconds);
    // At level 2 and a chance of 0.5 the next move comes after 1.45 - 0.6 = 0.85 s. A result below
    // zero just means the next frame.
    vIATimer = 0.5 + 0.95 - 0.6 * level * chance();
    vIAMode = 1;
    return true;
}

// The end -------------------------------------------------------------------------------------

void Game129::addHashState(StateHash& hash) const
{
    hash.add(vMissing, vIAMode, vIATimer, vIAMisses, vDone[0], vDone[1], vBadFeedback[0], vBadFeedback[1]);
    // Stack places are hashed because they decide which piece a touch takes and which ones the
    // computer considers.
    for (const auto& piece : vPieces) {
        hash.add(piece->vNum, piece->vRotation, piece->vTouchId, stackIndex(*piece));
    }
    hash.add(int64_t(vDrag.size()));
}

} // namespace vyra::game129
