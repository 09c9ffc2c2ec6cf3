/*
 * Runs a coin game in which two sides drag coins from a shared heap into their own spots until a
 * spot's sum equals the price on the gifts. Touches create, move and end records in vMove, and a
 * release leads to refreshScore, which looks for a winner. A win clears vIsRunning, and tween
 * completions then lead through endRound to restartRound, which deals a new heap. Removing the
 * gifts there makes the next onFrame draw a new price. The computer plays side 1 with drags of its
 * own.
 */
#include "Games/Game122/Game122.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "Games/Common/ArtTable.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(122, vyra::game122::Game122, {.variant = 1, .iaEval = 0, .statId = "Rightisprice", .version = "0.0.6"});

namespace vyra::game122 {

namespace {
constexpr Vec2 kCentre{field::kWidth / 2, field::kHeight / 2};
constexpr Vec2 kPuppetAt[2] = {{0.15 * field::kWidth, 0.9 * field::kHeight},
                               {0.85 * field::kWidth, 0.1 * field::kHeight}};
/// Where each side's gift stands, and the x it slides in from.
constexpr Vec2 kGiftAt[2] = {{0.9 * field::kWidth, 0.7 * field::kHeight}, {0.1 * field::kWidth, 0.3 * field::kHeight}};
constexpr double kGiftFrom[2] = {1.3 * field::kWidth, -0.3 * field::kWidth};
/// The hand help's slide from the heap to each side's spot.
constexpr Vec2 kHandFrom[2] = {{0.55 * field::kWidth, 0.55 * field::kHeight},
                               {0.45 * field::kWidth, 0.45 * field::kHeight}};
constexpr Vec2 kHandTo[2] = {{0.5 * field::kWidth, 0.85 * field::kHeight}, {0.5 * field::kWidth, 0.15 * field::kHeight}};
constexpr int kHalloweenGift = 6;
constexpr double kPulseScale = 1.3;

double distance(Vec2 a, Vec2 b) { return (a - b).length(); }
Vec2 at(const DisplayObject& o) { return {o.x(), o.y()}; }
} // namespace

// A diameter, although it is stored in vRayon: onEventDown halves it, so a 5 is caught within 55
// units of its centre and a 2 within 50.
double Game122::grabDiameter(int value) { return value == 5 ? 110 : value == 2 ? 100 : 85; }

// Set-up --------------------------------------------------------------------------------------

void Game122::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // The other side's handicap raises one's own target.
    vInterface->setScoreMax(kTarget + getHandicap(1), kTarget + getHandicap(0));
    iaSetSpeed(1);
    enableFullScreenTap();
    vCoin5Used = false;
    vRounds = {};
    vIsRunning = true;
    vCurPrice = 0;
    for (int side = 0; side < 2; ++side) vSpot[side].pos = kSpotAt[side];
    // The prepare step draws both drop spots into the background art, so prepareGame adds no
    // sprites for them.
    convertArt({{"bg", "G122_BG", Opaque,
                 {.limitRect = Rect{0, 0, field::kWidth, field::kHeight}, .prepare = [](MovieClip& bg) {
                      for (const Vec2 p : kSpotAt)
                          if (auto spot = Runtime::get().library().create("G122_DropSpot")) {
                              spot->setPosition(p.x, p.y);
                              bg.addChild(spot);
                          }
                  }}},
                {"coin", "G122_Coin"},
                {"particle_ok", "G122_ParticleOK"},
                {"particle_plus", "G122_ParticlePlus"}});
}

void Game122::prepareGame()
{
    vGame->removeChildren();
    if (auto bg = image("bg")) vGame->addChild(kit::bitmapClip::create(bg));
    // The spot's radius is half the width of its art, so changing the art also changes where a
    // coin counts.
    for (auto& spot : vSpot)
        if (auto art = Runtime::get().library().create("G122_DropSpot")) spot.rayon = art->getBounds(art.get()).w / 2;
    // The layer must exist before initCoins, which adds the coins to it. Puppets join vGame later
    // and are drawn above the coins.
    layerCoin = Sprite::make();
    vGame->addChild(layerCoin);
    initCoins();
    for (int side = 0; side < 2; ++side) {
        auto puppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
        vPuppets[side] = puppet;
        if (!puppet) continue;
        puppet->setScale(kPuppetScale);
        puppet->setPosition(kPuppetAt[side].x, kPuppetAt[side].y);
        if (side == 1) puppet->setRotation(180);
        vGame->addChild(puppet);
    }
    vMove.clear();
}

void Game122::showHandHelp()
{
    for (int side = 0; side < 2; ++side)
        if (sideNeedHelp(side)) vInterface->handSlide(side, kHandFrom[side], kHandTo[side]);
}

// The heap and the price ----------------------------------------------------------------------

void Game122::initCoins()
{
    // Fades from the previous round may still be running on these pictures, so they are stopped
    // before the coins are let go.
    for (const auto& coin : vCoins) {
        tweens().killTweensOf(coin->graf.get());
        coin->graf->removeFromParent();
    }
    vCoins.clear();
    // The records refer to coins of the old heap. A finger still down moves nothing until it
    // touches again.
    vMove.clear();
    for (const auto& [value, count] : kHeap)
        for (int k = 0; k < count; ++k) addCoin(value);
    // A higher level shortens the computer's opening pause: 1.0 at level 1, 0.8 at level 2.
    iaDoTempo(1.2 - 0.2 * iaLevel());
}

void Game122::addCoin(int value)
{
    auto coin = std::make_shared<Coin>();
    coin->value = value;
    coin->vRayon = grabDiameter(value);
    coin->graf = Sprite::make();
    if (auto art = image("coin")) {
        auto picture = kit::bitmapClip::create(art);
        // The value doubles as the frame number, so a new value in kHeap needs a matching frame in
        // the art.
        picture->gotoAndStop(value);
        coin->graf->addChild(picture);
    }
    const double x = kCentre.x + kCenterRayon * (chance() - 0.5);
    const double y = kCentre.y + kCenterRayon * (chance() - 0.5);
    coin->graf->setPosition(x, y);
    coin->graf->setRotation(360 * chance());
    // pos is where the coin last lay, and the spot tests read it. A drag moves just the picture,
    // so the two differ until the coin is released or the hold is cancelled.
    coin->pos = {x, y};
    coin->graf->setAlpha(0);
    tweens().to(scope(), coin->graf, kFadeSeconds, {{Prop::Alpha, 1}});
    layerCoin->addChild(coin->graf);
    vCoins.push_back(coin);
}

void Game122::newPrice()
{
    // The cap keeps the index inside the table even if chance() returns exactly 1.
    const size_t index = std::min(kPrices.size() - 1, size_t(std::floor(double(kPrices.size()) * chance())));
    // The table price is scaled by 0.7 to 1.3, rounded and capped. A base of 15 with a draw of 0.2
    // gives 15 * 0.82 = 12.3, hence 12.
    vCurPrice = std::min(kMaxPrice, int(std::floor(kPrices[index] * (0.7 + 0.6 * chance()) + 0.5)));
    int frame = int(index) + 1;
    // This swaps the picture alone; the price still comes from the table entry drawn above.
    if (Global::getPeriod() == "halloween" && chance() < 0.5) frame = kHalloweenGift;
    for (int side = 0; side < 2; ++side) {
        auto gift = Runtime::get().library().create("G122_Items");
        (side == 0 ? vGift0 : vGift1) = gift;
        if (!gift) continue;
        gift->gotoAndStop(frame);
        if (auto price = std::dynamic_pointer_cast<TextField>(gift->findByName("txtPrice")))
            price->setText(std::to_string(vCurPrice));
        gift->setScale(kGiftScale);
        gift->setPosition(kGiftFrom[side], kGiftAt[side].y);
        if (side == 1) gift->setRotation(180);
        vGame->addChild(gift);
        tweens().to(scope(), gift, kFadeSeconds, {{Prop::X, kGiftAt[side].x}});
    }
}

void Game122::onFrame(double)
{
    // No gift on the field marks a round without a price: at the start, and again after
    // restartRound.
    if (!vGift0 && !vGift1) newPrice();
}

// Touches -------------------------------------------------------------------------------------

std::vector<std::shared_ptr<Coin>> Game122::coinsTopDown() const
{
    // Later children are drawn above earlier ones, so the layer is walked backwards. vCoins cannot
    // give this order, because onEventDown raises pictures in the layer without reordering vCoins.
    std::vector<std::shared_ptr<Coin>> list;
    if (!layerCoin) return list;
    const auto children = layerCoin->children();
    for (auto it = children.rbegin(); it != children.rend(); ++it)
        for (const auto& coin : vCoins)
            if (coin->graf == *it) {
                list.push_back(coin);
                break;
            }
    return list;
}

void Game122::onEventDown(const MyTouch& touch)
{
    if (!vIsRunning) return;
    const Vec2 p{touch.x, touch.y};
    for (const auto& coin : coinsTopDown()) {
        // A coin already held is skipped, so a second finger cannot take it but may catch one
        // beneath it.
        if (coin->drag || distance(at(*coin->graf), p) >= coin->vRayon / 2) continue;
        sfxTap();
        coin->drag = true;
        layerCoin->setChildIndex(coin->graf.get(), layerCoin->numChildren() - 1);
        // The offset keeps the coin from jumping to the finger: a coin at x 300 touched at 310
        // stores -10, and a move to 400 puts it at 390.
        vMove.push_back({coin, touch.id, at(*coin->graf) - p});
        return;
    }
}

void Game122::onEventMove(const MyTouch& touch)
{
    for (const auto& record : vMove)
        if (record.touchId == touch.id) {
            record.coin->graf->setPosition(touch.x + record.offset.x, touch.y + record.offset.y);
            return;
        }
}

void Game122::onEventUp(const MyTouch& touch)
{
    const auto it = std::find_if(vMove.begin(), vMove.end(), [&](const DragRecord& r) { return r.touchId == touch.id; });
    // A touch that caught no coin, or whose hold was cancelled meanwhile, has no record and ends
    // here.
    if (it == vMove.end()) return;
    const auto coin = it->coin;
    // The resting place and the cleared flag must be set before refreshScore, since spotSum skips
    // held coins and reads pos.
    coin->pos = at(*coin->graf);
    coin->drag = false;
    if (inSpot(0, coin->pos) || inSpot(1, coin->pos))
        if (auto plus = image("particle_plus")) {
            const double half = coin->vRayon / 2;
            kit::particleManager::getInstance().showParticles(
                *vGame, Rect{coin->pos.x - half, coin->pos.y - half, coin->vRayon, coin->vRayon}, plus,
                {.power = 0.25, .side = -1, .fast = true, .sided = false, .spin = false, .endless = false, .speed = 0.2});
        }
    sfxPlay("g122_sfx_coin");
    // Erase before refreshScore: a won round clears vMove through dropHolds, which would leave
    // this iterator dangling.
    vMove.erase(it);
    refreshScore();
}

void Game122::dropHolds(bool home)
{
    // With home set, the picture returns to the coin's last resting place; otherwise the coin
    // comes to rest where the finger had brought it. Neither way checks for a winner.
    for (const auto& record : vMove) {
        record.coin->drag = false;
        if (home)
            record.coin->graf->setPosition(record.coin->pos.x, record.coin->pos.y);
        else
            record.coin->pos = at(*record.coin->graf);
    }
    vMove.clear();
}

void Game122::onPauseGame()
{
    // A coin held when the game pauses goes back to where it lay: the drag is cancelled, not
    // dropped, and the release that comes with the resume finds nothing to let go.
    dropHolds(true);
}

// Rounds --------------------------------------------------------------------------------------

bool Game122::inSpot(int side, Vec2 p) const
{
    const Spot& spot = vSpot[side];
    // The coin's centre decides, however much of its picture overlaps the spot; a centre exactly
    // on the rim is outside.
    return distance(p, spot.pos) < spot.rayon;
}

int Game122::spotSum(int side) const
{
    int sum = 0;
    for (const auto& coin : vCoins)
        if (!coin->drag && inSpot(side, coin->pos)) sum += coin->value;
    return sum;
}

void Game122::refreshScore()
{
    // Before the round's first frame step there is no price to pay yet.
    if (!vIsRunning || !vGift0 || !vGift1) return;
    // Feeds the achievement, so it looks at side 0 alone. A 5 that was taken out again before the
    // winning release does not count.
    bool five = false;
    for (const auto& coin : vCoins)
        if (!coin->drag && coin->value == 5 && inSpot(0, coin->pos)) five = true;
    // The sum must match exactly: a price of 7 is met by 5 + 2, not by 5 + 5. Lifting a coin out
    // of an overfull spot is not checked until the next release by either side. Side 1 is tested
    // first and takes the round if both sums match then.
    const int winner = spotSum(1) == vCurPrice ? 1 : spotSum(0) == vCurPrice ? 0 : -1;
    if (winner < 0) return;

    sfxGood();
    // Stops touches, the computer's moves and further win checks until restartRound sets it again.
    vIsRunning = false;
    ++vRounds[winner];
    if (winner == 0 && five) vCoin5Used = true;
    const auto& won = winner == 0 ? vGift0 : vGift1;
    const auto& lost = winner == 0 ? vGift1 : vGift0;
    // A quick win can come while the gifts are still sliding in, so those tweens are stopped
    // first.
    tweens().killTweensOf(won.get());
    tweens().killTweensOf(lost.get());
    tweens().to(scope(), lost, kFadeSeconds, {{Prop::Scale, 0}});
    tweens().to(scope(), won, kPulseSeconds, {{Prop::Scale, kPulseScale}},
                {.repeat = kPulseRepeats, .yoyo = true, .onComplete = [this, winner] { endRound(winner); }});
    if (auto ok = image("particle_ok"))
        kit::particleManager::getInstance().showParticles(
            *vGame, Point{vSpot[winner].pos}, ok,
            {.power = 0.65, .side = winner, .fast = true, .sided = false, .spin = true, .endless = false, .speed = 0.6});
    // Coins still held are laid down after the winner is settled, so one hanging over a spot
    // cannot alter the result.
    dropHolds(false);
    for (int side = 0; side < 2; ++side)
        if (auto& puppet = vPuppets[side])
            ModeLink::get().playPuppet(*puppet, side == winner ? MyPuppet::ANIM_WIN : MyPuppet::ANIM_LOSE);
}

void Game122::endRound(int winner)
{
    // A round won just before the end has its point only while the game still runs.
    if (!isGameOver()) vInterface->addScoreSide(winner, 1);
    for (const auto& gift : {vGift0, vGift1})
        if (gift) tweens().killTweensOf(gift.get());
    if (vGift0) tweens().to(scope(), vGift0, kFadeSeconds, {{Prop::Alpha, 0}});
    for (const auto& coin : vCoins) {
        tweens().killTweensOf(coin->graf.get());
        tweens().to(scope(), coin->graf, kCoinFadeSeconds, {{Prop::Alpha, 0}});
    }
    // The restart hangs on one gift's fade so that it runs once, not once per gift.
    if (vGift1)
        tweens().to(scope(), vGift1, kFadeSeconds, {{Prop::Alpha, 0}}, {.onComplete = [this] { restartRound(); }});
    else
        restartRound();
}

void Game122::restartRound()
{
    // This can arrive from a tween's completion, by which time the game may have been destroyed.
    if (destroyed()) return;
    for (auto* gift : {&vGift0, &vGift1}) {
        if (*gift) (*gift)->removeFromParent();
        // Emptying both pointers is what makes onFrame call newPrice. Until then refreshScore
        // returns early, so the old price cannot be paid with the new heap.
        gift->reset();
    }
    vIsRunning = true;
    initCoins();
    // Once a side has reached its target, the puppets keep their win and lose poses instead of
    // going back to waiting.
    const bool reached = vInterface->getScore(0) >= vInterface->getScoreMax(0) ||
                         vInterface->getScore(1) >= vInterface->getScoreMax(1);
    if (!reached)
        for (auto& puppet : vPuppets)
            if (puppet) ModeLink::get().playPuppet(*puppet, MyPuppet::ANIM_WAIT);
}

// The computer --------------------------------------------------------------------------------

void Game122::iaDrag(const Coin& coin, Vec2 to, double extraWait)
{
    const Vec2 from = at(*coin.graf);
    const Vec2 aim = to + Vec2{kIAJitter * (chance() - 0.5), kIAJitter * (chance() - 0.5)};
    // Speed grows with the level: at level 1 it is 700 units per second, so a drag of 350 units
    // takes half a second.
    const double seconds = distance(from, aim) / (400 + 300 * iaLevel());
    iaFullDrag(from, aim, seconds);
    // The pause includes the drag's own duration, so the next move is not chosen while this coin
    // is still under way.
    iaDoTempo(seconds + extraWait);
}

void Game122::onFrameIA(double)
{
    // Without side 1's gift there is no price on show yet, and vCurPrice may still be the last
    // round's.
    if (!iaCanPlay() || !vIsRunning || !vGift1) return;
    iaSetPrecision(0);
    std::vector<std::shared_ptr<Coin>> mine;
    int sum = 0;
    for (const auto& coin : vCoins)
        if (!coin->drag && inSpot(1, coin->pos)) {
            mine.push_back(coin);
            sum += coin->value;
        }
    // With a price of zero or more, a larger sum means at least one coin in the spot, so front()
    // below has an element to return.
    if (sum > vCurPrice) {
        // Over the price: one of its coins back to the middle.
        const auto chosen = kit::Toolz::shuffleTab(mine).front();
        iaDrag(*chosen, kCentre, 0);
        return;
    }
    // Greedy choice: with 8 missing it takes a 5 if one is in reach, then with 3 missing a 2. At 0
    // missing no coin of positive value fits, and the computer leaves its spot alone.
    const int missing = vCurPrice - sum;
    std::shared_ptr<Coin> best;
    for (const auto& coin : coinsTopDown()) {
        if (coin->drag || std::abs(coin->graf->y() - kCentre.y) > kIABand || coin->value > missing) continue;
        // The strict comparison keeps the uppermost of equal coins, as the list runs from top to
        // bottom.
        if (!best || coin->value > best->value) best = coin;
    }
    if (best) iaDrag(*best, vSpot[1].pos, 0.3);
}

// The end -------------------------------------------------------------------------------------

void Game122::onEndGame(int winner)
{
    dropHolds(false);
    endPoses(vPuppets[0].get(), vPuppets[1].get(), winner);
    // Earned when side 0 wins the game and had no 5 lying in its spot at the close of any round it
    // won.
    if (winner == 0 && !vCoin5Used) submitAchieve();
}

void Game122::addHashState(StateHash& hash) const
{
    // For a held coin, pos is still its old resting place, so the drag flag and the records below
    // are what show the hold.
    hash.add(vCurPrice, vIsRunning, vCoin5Used, vRounds[0], vRounds[1]);
    for (const auto& coin : vCoins) {
        hash.add(coin->value, coin->drag, coin->pos.x, coin->pos.y);
    }
    for (const auto& record : vMove) {
        hash.add(record.touchId, record.offset.x, record.offset.y);
    }
}

} // namespace vyra::game122
