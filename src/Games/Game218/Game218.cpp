/*
 * Plays a two-sided chopping contest: a knife sweeps over each side's dish, a tap cuts the dish
 * where the knife stands, and the piece counts are judged against the target in the bubble.
 * initPlates() sets up a plate, onFrame() moves the knives and calls scorePlate() once both sweeps
 * are over, and the way back leads through nextPlate() and restartGame(). vSidePhase decides for
 * each side whether its knife moves and its taps count. The computer plays side 1 from chop
 * positions planned in initPlates(). The pauses and slides between plates share vPlateScope, so
 * one cancel stops them together.
 */
#include "Games/Game218/Game218.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/ArtTable.hpp"
#include "Games/Common/ScoreLabel.hpp"
#include "Games/Field.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(218, vyra::game218::Game218,
                   {.variant = 1, .iaEval = 4, .statId = "Ruviridararo Vuro", .music = 102, .version = "0.1.0"});

namespace vyra::game218 {

namespace {
constexpr int kSplinterPictures = 10;

/// A draw of the platform's source: an index into n things.
size_t drawIndex(size_t n) { return std::min(n - 1, size_t(GameXXX::chance() * double(n))); }

/// Black with the pixel's own opacity.
uint32_t ink(uint32_t argb) { return argb & 0xFF000000u; }
} // namespace

int FoodPiece::width() const { return vBD ? vBD->width() : 0; }

// Sums how far each piece is from an even share; lower is more even. The sum is cut to a whole
// number after every piece, so the order can matter: widths 30, 50 and 20 of 100 in 3 parts run 3,
// 19, 32, while the exact sum is 33.3.
int cutError(const std::vector<int>& widths, int parts, int pictureWidth)
{
    if (parts <= 0) return 0;
    const double ideal = double(pictureWidth) / parts;
    int32_t e = 0;
    for (int w : widths) e = int32_t(double(e) + std::abs(double(w) - ideal));
    return e;
}

// Copies the columns from `from` up to but not including `to` into a new picture. The inked
// columns count from the strip's own left edge, and since ink() keeps the opacity, see-through
// pixels above and below the food stay see-through.
std::shared_ptr<BitmapData> strip(const BitmapData& dish, int from, int to, std::initializer_list<int> inked)
{
    auto bd = std::make_shared<BitmapData>(to - from, dish.height(), dish.transparent(), 0);
    bd->copyPixels(dish, Rect{double(from), 0, double(to - from), double(dish.height())}, {0, 0});
    for (int col : inked)
        for (int y = 0; y < bd->height(); ++y) bd->setPixel32(col, y, ink(bd->getPixel32(col, y)));
    return bd;
}

// The targets a dish may be given. The lists are shared statics, so initPlates() draws from a copy
// that it can erase from.
const std::vector<int>& Game218::targetsOf(int dishFrame)
{
    static const std::vector<int> all{1, 2, 3, 4, kManyParts};
    static const std::vector<int> upTo3{1, 2, 3};
    static const std::vector<int> upTo4{1, 2, 3, 4};
    static const std::vector<int> phone{1};
    switch (dishFrame) {
    case 2: return upTo3;
    case 3: return upTo4;
    case kPhoneFrame: return phone;
    default: return all;
    }
}

// Set-up --------------------------------------------------------------------------------------

void Game218::initGame()
{
    vPerfect = false;
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(kTarget - getHandicap(0), kTarget - getHandicap(1));
    vVariant = 1;
    const int level = std::clamp(iaLevel(), 1, 3);
    iaSetPrecision(level == 1 ? 1.5 : level == 2 ? 1.25 : 1);
    iaSetSpeed(0.5);
    // Cleared once a game and not in initPlates(), which is what limits each joke to one plate.
    vNBPartsGag1 = vNBPartsGag99 = false;
    vPhone = false;
    vPlaying = false;
    vNBParts = 2;
    vTotalScore = {};
    vPlatePoints = {};
    vChops = {};
    vSidePhase = {SidePhase::None, SidePhase::None};
    // One sweep time a plate: the front is the current one and nextPlate() drops it.
    vSpeedList.assign(std::begin(kSweepMs), std::end(kSweepMs));
    std::vector<ArtEntry> table{
        {"game_bg", "G218_BG", Transparent, {.limitRect = Rect{0, 0, kHalfWidth, kHalfHeight}, .puppet = true}},
        {"plates", "G218_Plates", Transparent, {.puppet = true}},
        {"knife", "G218_Knife", Transparent, {.puppet = true}},
        {"bubble", "G218_Parts", Transparent, {.puppet = true}},
        scoreLabelRow("winner", Global::getText("GameWin"), 3),
        scoreLabelRow("looser", Global::getText("GameLost"), 2),
        scoreLabelRow("tie", Global::getText("GameTie"), 2)};
    for (int n = 1; n <= kSplinterPictures; ++n)
        table.push_back({"particle" + std::to_string(n), "G218_eclat", Opaque,
                         {.frames = std::to_string(n), .margin = 32}});
    // The set-up goes on in the callback, because the clips made there need the converted
    // pictures.
    convertArt(std::move(table), [this] { initGameGrafDone(); });
}

void Game218::initGameGrafDone()
{
    // The halves: each side's plates, bubble and knife lie in its own half, turned for it.
    for (int side = 0; side < 2; ++side) {
        auto& bg = vBCBG[side];
        bg = kit::bitmapClip::create(image("game_bg"), "stop", false);
        // Turning side 1 by 180 degrees about the far corner lets both sides use the same local
        // coordinates: a local x of 100 shows at kHalfWidth - 100 there.
        bg->setPosition(side == 0 ? 0 : kHalfWidth, kHalfHeight);
        bg->setRotation(side == 0 ? 0 : 180);
        vGame->addChild(bg);
    }

    // Five dishes, none twice, the same for both sides.
    int frames = 1;
    // A throwaway clip, made just to count the dish frames.
    if (auto probe = kit::bitmapClip::create(image("plates"), "stop", false)) {
        if (auto food = probe->part("mcFood")) frames = std::max(1, food->frameCount());
        probe->destroy();
    }
    std::vector<int> candidates;
    for (int f = 1; f <= frames; ++f) candidates.push_back(f);
    vDishes.clear();
    // Each drawn frame leaves the candidates, so no dish repeats; with fewer frames than kPlates
    // the game simply has fewer plates.
    for (int i = 0; i < kPlates && !candidates.empty(); ++i) {
        const size_t k = drawIndex(candidates.size());
        vDishes.push_back(candidates[k]);
        candidates.erase(candidates.begin() + std::ptrdiff_t(k));
    }
    vPhone = std::find(vDishes.begin(), vDishes.end(), kPhoneFrame) != vDishes.end();

    for (int side = 0; side < 2; ++side) {
        auto& half = *vBCBG[side];
        auto& plates = vBCPlatesList[side];
        plates.clear();
        for (int dish : vDishes) {
            auto plate = kit::bitmapClip::create(image("plates"), "stop", false);
            if (auto food = plate->part("mcFood")) food->gotoAndStop(dish);
            plate->setVisible(false);
            // Later plates wait hidden one half-width to the right, where nextPlate() slides them
            // in from.
            plate->setX(kHalfWidth);
            half.addChild(plate);
            plates.push_back(plate);
        }
        if (!plates.empty()) {
            plates.front()->setVisible(true);
            plates.front()->setX(0);
        }
        auto& bubble = vBCParts[side];
        bubble = kit::bitmapClip::create(image("bubble"), "stop", false);
        half.addChild(bubble);
        auto& knife = vBCKnife[side];
        knife = kit::bitmapClip::create(image("knife"), "stop", false);
        knife->setX(0);
        half.addChild(knife);
        auto& puppet = vPuppet[side];
        puppet = ModeLink::get().puppet(side, MyPuppet::ANIM_IDLE);
        if (puppet) {
            puppet->setScale(kPuppetScale);
            if (auto seat = knife->part("mcPuppet")) seat->addChild(puppet);
        }
    }
    initPlates();
    // initPlates() has just set the bubbles to show; they are put away again until onStartGame().
    for (const auto& bubble : vBCParts) bubble->gotoAndStop("hide_end");
    onGameReady();
}

// The front plate's full picture. It is hidden during play but stays uncut, and split() takes its
// strips and coordinates from it.
std::shared_ptr<Bitmap> Game218::dishPicture(int side) const
{
    const auto& plates = vBCPlatesList[side];
    if (plates.empty()) return nullptr;
    auto food = plates.front()->part("mcFood");
    return food ? food->vBitmap : nullptr;
}

void Game218::freePieces()
{
    for (auto& list : vPieces) {
        for (FoodPiece& p : list) {
            if (p.vB) {
                p.vB->setBitmapData(nullptr);
                p.vB->removeFromParent();
            }
            p.vBD.reset();
        }
        list.clear();
    }
}

// Gives the whole dish only while the list holds a single piece; after a cut the front piece is
// just the leftmost strip. initPlates() therefore stores the result before play begins.
Rect Game218::wholeDishBounds(int side) const
{
    const auto& pieces = vPieces[side];
    if (pieces.empty() || !pieces.front().vB) return {};
    return pieces.front().vB->getBounds(vGame.get());
}

void Game218::initPlates()
{
    // 1. Each side's dish as one whole piece, over its hidden picture.
    freePieces();
    for (int side = 0; side < 2; ++side) {
        const auto& plates = vBCPlatesList[side];
        if (plates.empty()) continue;
        auto food = plates.front()->part("mcFood");
        auto picture = dishPicture(side);
        if (!food || !picture || !picture->bitmapData()) continue;
        food->setVisible(false);
        FoodPiece whole;
        whole.vBD = picture->bitmapData()->clone();
        whole.vB = std::make_shared<Bitmap>(whole.vBD, true);
        // The picture sits inside the food clip but the piece goes straight onto the plate, so
        // both transforms are folded into one. A picture at x -100 in a food clip at x 20 with
        // scale 0.5 lands at -30.
        whole.vB->setPosition(picture->x() * food->scaleX() + food->x(), picture->y() * food->scaleY() + food->y());
        whole.vB->setScaleX(picture->scaleX() * food->scaleX());
        whole.vB->setScaleY(picture->scaleY() * food->scaleY());
        // vX is where the piece should slide to. Equal to its position, it keeps the piece still
        // until a cut moves it.
        whole.vX = whole.vB->x();
        whole.vY = whole.vB->y();
        plates.front()->addChild(whole.vB);
        vPieces[side].push_back(whole);
        vFoodRectangle[side] = wholeDishBounds(side);
    }

    // 2 to 4. The target, with the one-part and many-parts jokes once a play each.
    const int dish = currentDish();
    std::vector<int> candidates = targetsOf(dish);
    // Drawn targets are removed, so a redraw can't bring back the one just turned down. An empty
    // list falls back to 2.
    auto take = [&candidates] {
        if (candidates.empty()) return 2;
        const size_t k = drawIndex(candidates.size());
        const int t = candidates[k];
        candidates.erase(candidates.begin() + std::ptrdiff_t(k));
        return t;
    };
    vNBParts = take();
    if (vNBParts == 1) {
        // With the phone dish among the plates, a target of 1 is kept for that dish alone;
        // otherwise the first plate to draw it keeps it.
        const bool keeps = vPhone ? dish == kPhoneFrame : !vNBPartsGag1;
        if (keeps) vNBPartsGag1 = true;
        else vNBParts = take();
    }
    // Tested after the one-part case, because the redraw there can itself give kManyParts.
    if (vNBParts == kManyParts) {
        if (!vNBPartsGag99) vNBPartsGag99 = true;
        else vNBParts = take();
    }

    // 5. The bubbles.
    for (const auto& bubble : vBCParts) {
        if (auto number = bubble->part("mcNumber")) number->gotoAndStop(vNBParts);
        bubble->gotoAndPlay("show,show_end,stop");
    }

    // 6. The computer's plan: evenly spaced chops over its dish, each a little off.
    vIAPointList.clear();
    if (iaLevel() > 0 && !vPieces[1].empty()) {
        const int level = std::clamp(iaLevel(), 1, 3);
        // n parts need n - 1 chops, so a target of 1 plans none. Plans of more than 50 chops
        // shrink to kIAManyChops for each level.
        int k = vNBParts - 1;
        if (k > 50) k = kIAManyChops * level;
        const FoodPiece& whole = vPieces[1].front();
        const double w = whole.width() * whole.vB->scaleX(), x0 = whole.vB->x();
        // A dish shown 300 wide from x -150 with 2 chops has a step of 100, so they fall at -50
        // and 50 before the jitter, which is a share of the step. These x values compare directly
        // with the knife's because the front plate stands at x 0.
        const double step = w / (k + 1);
        for (int i = 0; i < k; ++i) {
            const double j = (iaChance() * 2 - 1) * kIAJitter[size_t(level)] * step;
            vIAPointList.push_back(x0 + (i + 1) * step + j);
        }
    }

    // 7. The cooks wait.
    for (const auto& p : vPuppet)
        if (p) p->animIdle();
}

void Game218::showHandHelp()
{
    vInterface->handShortTap(0, {field::kWidth / 2, 864});
    if (sideNeedHelp(1)) vInterface->handShortTap(1, {field::kWidth / 2, 96});
}

void Game218::onStartGame()
{
    vTotalScore = {};
    vPlaying = true;
    changePhase(0, SidePhase::Game);
    changePhase(1, SidePhase::Game);
    for (const auto& bubble : vBCParts) bubble->gotoAndPlay("show,show_end,stop");
    startGame();
}

// The knives ----------------------------------------------------------------------------------

void Game218::changePhase(int side, SidePhase phase)
{
    const int64_t now = vInterface->getTimerPlayed();
    vSidePhase[side] = phase;
    if (phase == SidePhase::Game) vKnifeTimer[side] = now;
}

double Game218::knifeX(int side) const
{
    const auto& k = vBCKnife[side];
    return k ? k->x() : 0;
}

void Game218::onFrame(double dt)
{
    if (!isRunning()) return;
    const int64_t t = vInterface->getTimerPlayed();
    // Once the list has run out, the last sweep time in the table serves.
    const double sweep = vSpeedList.empty() ? kSweepMs[std::size(kSweepMs) - 1] : vSpeedList.front();
    for (int side = 0; side < 2; ++side) {
        if (vSidePhase[side] != SidePhase::Game) continue;
        // The position comes from the time played and not from adding up dt, so uneven frames
        // don't change the sweep. With a sweep of 4000 ms, the knife is a quarter of the way
        // across after 1000 ms.
        double x = kHalfWidth * double(t - vKnifeTimer[side]) / sweep;
        if (x >= kHalfWidth) {
            x = kHalfWidth;
            vSidePhase[side] = SidePhase::Result;
        }
        if (const auto& k = vBCKnife[side]) k->setX(x);
    }
    // A side still paused by a chop holds the scoring back until its sweep ends. vPlaying makes
    // this happen once a plate, since both phases stay at Result until restartGame().
    if (vPlaying && vSidePhase[0] == SidePhase::Result && vSidePhase[1] == SidePhase::Result) scorePlate();
    // The strips close a tenth of their way each frame.
    for (auto& list : vPieces)
        for (FoodPiece& p : list) {
            if (!p.vB) continue;
            p.vElasticX = (p.vX - p.vB->x()) * kSlideShare;
            p.vB->setX(p.vB->x() + p.vElasticX);
        }
}

void Game218::onEventDown(const MyTouch& t)
{
    // A touch exactly on the middle line belongs to neither side.
    if (t.y == field::kHeight / 2) return;
    const int side = t.y > field::kHeight / 2 ? 0 : 1;
    // Taps during a chop's pause or after the sweep are dropped, so one stop of the knife makes at
    // most one cut.
    if (vSidePhase[side] != SidePhase::Game) return;
    cutFood(side);
}

bool Game218::cutFood(int side)
{
    bool made = false;
    if (auto picture = dishPicture(side)) {
        // Going through the stage turns the knife's x into a pixel column of the dish, undoing the
        // scales and side 1's half turn.
        const Vec2 stage = vBCBG[side]->localToGlobal({knifeX(side), 0});
        made = split(side, picture->globalToLocal(stage).x);
    }
    // Counted even when the knife missed the dish; the animation, pause and sound follow either
    // way.
    ++vChops[side];
    if (const auto& knife = vBCKnife[side]) {
        knife->gotoAndPlay("cut,cut_end,stop");
        if (auto blade = knife->part("mcKnife")) blade->gotoAndStop(2);
    }
    vSidePhase[side] = SidePhase::Wait;
    vCutTimer[side] = vInterface->getTimerPlayed();
    tweens().delayedCall(vPlateScope, kChopSeconds, [this, side] {
        if (vSidePhase[side] != SidePhase::Wait) return;
        // The knife goes on from where it stopped.
        vSidePhase[side] = SidePhase::Game;
        // Moves the start on by the length of the pause so the knife doesn't jump. Started at
        // 1000, cut at 3000 and released at 3200, the start becomes 1200 and the elapsed time is
        // still 2000.
        vKnifeTimer[side] += vInterface->getTimerPlayed() - vCutTimer[side];
        if (const auto& knife = vBCKnife[side]) {
            knife->gotoAndPlay("leave,leave_end,stop");
            if (auto blade = knife->part("mcKnife")) blade->gotoAndStop(1);
        }
    });
    sfxPlay(side == 0 ? "g218_sfx_chop" : "g218_sfx_chop2");
    if (!made) return false;

    const int dish = currentDish();
    // The splinter pictures cover dishes 1 to 10; a dish beyond them shows none.
    auto art = dish <= kSplinterPictures ? image("particle" + std::to_string(dish)) : nullptr;
    if (art) {
        const Rect& food = vFoodRectangle[side];
        // The splinters rise from an 8 wide band centred on the knife. Side 1 is turned round, so
        // its x is measured from the far edge, and gravity and vertical speed change sign below
        // for the same reason.
        const double x = side == 0 ? knifeX(0) - 4 : field::kWidth - knifeX(1) - 4;
        kit::particleManager::getInstance().startParticles(
            *vGame, Rect{x, food.y, 8, food.h}, art,
            {.perFrame = 4, .waitFrames = 0, .total = 4, .lifeFrames = 30, .scaleTime = 1, .randomFrames = false,
             .scale = 1, .scaleRandom = 0.5, .gravity = side == 0 ? 0.2 : -0.2, .speedXMax = 1, .speedXMin = -1,
             .speedYMax = side == 0 ? -4.0 : 8.0, .speedYMin = side == 0 ? -8.0 : 4.0, .damp = 1, .blend = "normal",
             .rotation = true, .randomSpeed = false});
    }
    return true;
}

int Game218::currentDish() const
{
    // Finished plates leave the front of the list, so the number gone is the index of the current
    // dish: 5 dishes with 3 plates left gives index 2. The min keeps the unsigned subtraction from
    // wrapping.
    const size_t plate = vDishes.size() - std::min(vDishes.size(), vBCPlatesList[0].size());
    return plate < vDishes.size() ? vDishes[plate] : 1;
}

bool Game218::split(int side, double x)
{
    auto& list = vPieces[side];
    auto picture = dishPicture(side);
    if (list.empty() || !picture || !picture->bitmapData()) return false;
    const BitmapData& dish = *picture->bitmapData();
    const int w = dish.width();
    // Rounds to the nearest column: 79.6 becomes 80, and the left strip then ends at column 79.
    const int c = int(std::floor(x + 0.5));
    FoodPiece& last = list.back();
    const int s = last.vStartX;
    // The last piece alone can be cut, as the knife moves left to right. A cut at or before its
    // start, or past the dish's edge, would leave an empty strip and is refused.
    if (c <= s || c >= w) return false;

    FoodPiece right;
    // Taken from the uncut dish, not from the old strip. Just its left edge is inked; the right
    // edge gets its line if a later chop cuts this piece again.
    right.vBD = strip(dish, c, w, {0});
    right.vB = std::make_shared<Bitmap>(right.vBD, true);
    // Starts from where the old piece is shown now, even in mid-slide, so the new piece appears
    // exactly at the cut.
    right.vB->setPosition(last.vB->x() + (c - s) * last.vB->scaleX(), last.vB->y());
    right.vB->setScaleX(last.vB->scaleX());
    right.vB->setScaleY(last.vB->scaleY());
    right.vStartX = c;
    right.vX = right.vB->x();
    right.vY = right.vB->y();

    last.vBD = strip(dish, s, c, {0, c - s - 1});
    last.vB->setBitmapData(last.vBD);
    last.vX -= kGap;
    // Only the targets move; onFrame() slides the pictures there. The new right piece isn't in the
    // list yet, so it stays put.
    for (FoodPiece& p : list) p.vX -= kGap;

    if (auto parent = last.vB->parent()) parent->addChild(right.vB);
    // Added last, because growing the list may invalidate the reference `last` used above.
    list.push_back(right);
    return true;
}

std::vector<int> Game218::pieceWidths(int side) const
{
    std::vector<int> widths;
    for (const FoodPiece& p : vPieces[side]) widths.push_back(p.width());
    return widths;
}

// The plates ----------------------------------------------------------------------------------

void Game218::scorePlate()
{
    const int m0 = pieceCount(0), m1 = pieceCount(1), n = vNBParts;
    vPlatePoints = {};
    // When both sides hit the target, the more even cuts score, and equal errors score for both.
    if (m0 == n && m1 == n) {
        auto picture = dishPicture(0);
        const int w = picture && picture->bitmapData() ? picture->bitmapData()->width() : 0;
        const int e0 = cutError(pieceWidths(0), n, w), e1 = cutError(pieceWidths(1), n, w);
        vPlatePoints = {e1 >= e0 ? 1 : 0, e0 >= e1 ? 1 : 0};
    } else if (m0 != m1) {
        const int d0 = std::abs(m0 - n), d1 = std::abs(m1 - n);
        if (d0 < d1) vPlatePoints[0] = 1;
        else if (d1 < d0) vPlatePoints[1] = 1;
    }
    // Only side 0 can earn this, and only on a plate it scores; onEndGame() still asks for a win.
    if (m0 >= kPerfectPieces && vPlatePoints[0] == 1) vPerfect = true;
    for (int side = 0; side < 2; ++side) vTotalScore[side] += vPlatePoints[side];
    vInterface->setScoreSide(0, vTotalScore[0]);
    vInterface->setScoreSide(1, vTotalScore[1]);
    for (const auto& bubble : vBCParts) bubble->gotoAndPlay("hide,hide_end,stop");
    vPlaying = false;
    // A plate that brings a side to its target ends the game at the next step.
    if (vTotalScore[0] >= vInterface->getScoreMax(0) || vTotalScore[1] >= vInterface->getScoreMax(1)) return;

    const bool both = vPlatePoints[0] && vPlatePoints[1];
    for (int side = 0; side < 2; ++side) {
        const char* label = both ? "tie" : vPlatePoints[side] ? "winner" : "looser";
        showScoreLabel(*this, label, kLabelAt[side], side == 0 ? 0 : 180);
    }
    if (vPlatePoints[0] || vPlatePoints[1]) sfxGood();
    else sfxBad();
    for (int side = 0; side < 2; ++side)
        if (const auto& p = vPuppet[side]) vPlatePoints[side] ? p->animGood() : p->animBad();
    tweens().delayedCall(vPlateScope, 1, [this] {
        if (isRunning()) nextPlate();
    });
}

void Game218::nextPlate()
{
    if (!vSpeedList.empty()) vSpeedList.pop_front();
    // The front plate is the one just scored, so a change needs at least two on each side.
    if (vBCPlatesList[0].size() > 1 && vBCPlatesList[1].size() > 1) {
        for (int side = 0; side < 2; ++side) {
            auto& plates = vBCPlatesList[side];
            TweenOptions out;
            // Only side 0's slide carries the callback, so restartGame() runs once for both sides.
            if (side == 0) out.onComplete = [this] {
                if (isRunning()) restartGame();
            };
            tweens().to(vPlateScope, plates[0], 1, {{Prop::X, -kHalfWidth}}, out);
            plates[1]->setVisible(true);
            tweens().fromTo(vPlateScope, plates[1], 1, {{Prop::X, kHalfWidth}}, {{Prop::X, 0}});
            tweens().fromTo(vPlateScope, vBCKnife[side], 1, {{Prop::X, kHalfWidth}}, {{Prop::X, 0}});
        }
        return;
    }
    // The fifth plate is scored: the leader's score reaches its target, equal totals both.
    if (vTotalScore[0] > vTotalScore[1]) vInterface->setScoreSide(0, kTarget);
    else if (vTotalScore[1] > vTotalScore[0]) vInterface->setScoreSide(1, kTarget);
    else vInterface->setScore(kTarget, kTarget);
}

void Game218::restartGame()
{
    // This may cut off side 1's slides before their last step, so the new plates and knives are
    // set to x 0 by hand below.
    vPlateScope.cancel();
    for (int side = 0; side < 2; ++side) {
        auto& plates = vBCPlatesList[side];
        if (plates.empty()) continue;
        // The outgoing plate goes once, here; it is no longer in the list.
        auto old = plates.front();
        plates.pop_front();
        old->setVisible(false);
        old->removeFromParent();
        old->destroy();
        if (!plates.empty()) plates.front()->setX(0);
        if (const auto& knife = vBCKnife[side]) knife->setX(0);
    }
    // Must come after the old plates are dropped, because currentDish() and dishPicture() go by
    // the front of the lists.
    initPlates();
    vPlaying = true;
    changePhase(0, SidePhase::Game);
    changePhase(1, SidePhase::Game);
}

// The computer --------------------------------------------------------------------------------

void Game218::onFrameIA(double dt)
{
    if (vSidePhase[1] != SidePhase::Game || vIAPointList.empty()) return;
    if (knifeX(1) < vIAPointList.front()) return;
    // Removed before the level checks, so a chop the computer decides to skip is gone and not
    // tried again next frame. At level 1 with a target of 4, about half of its 3 planned chops are
    // left out.
    vIAPointList.pop_front();
    const int level = iaLevel();
    if (level == 1 && vNBParts > 2 && iaChance() < 0.5) return;
    if (level == 2 && vNBParts > 3 && iaChance() < 0.25) return;
    iaDoTap(kIATap.x, kIATap.y);
}

// The end -------------------------------------------------------------------------------------

void Game218::onEndGame(int winner)
{
    // Stops a chop's pause or a plate change that is still under way, so neither goes on behind
    // the end poses.
    vPlateScope.cancel();
    if (winner == 0 && vPerfect) submitAchieve();
    endPoses(vPuppet[0].get(), vPuppet[1].get(), winner);
}

// Covers the state that decides play. The knife's x is left out because onFrame() derives it from
// vKnifeTimer, the time played and the front of vSpeedList; for the pieces the slide target goes
// in, not the position shown.
void Game218::addHashState(StateHash& hash) const
{
    for (int side = 0; side < 2; ++side) {
        hash.add(int(vSidePhase[side]), vKnifeTimer[side], vCutTimer[side],
                 vTotalScore[side], vChops[side]);
        for (const FoodPiece& p : vPieces[side]) {
            hash.add(p.vStartX, p.vX);
        }
    }
    hash.add(vNBParts, int(vPlaying), int(vNBPartsGag1), int(vNBPartsGag99), int(vPerfect));
    for (int d : vDishes) hash.add(d);
    for (int s : vSpeedList) hash.add(s);
    for (double x : vIAPointList) hash.add(x);
}

void Game218::onDestroy()
{
    // The knives' pauses and the plates' changes are timed in the game's own scope.
    vPlateScope.cancel();
}

} // namespace vyra::game218
