/*
 * Two players, or one and the computer, look for equal pictures among cards lying face down, and a
 * found pair scores for the side that owns its picture, whoever turned the cards. Set-up runs from
 * initGame through the art conversion to initGameGrafDone, which builds the grid, deals and
 * shuffles, and then reports the game ready. In play onEventUp turns a card and queues it in
 * vCurrentCardList; onFrame takes a matching pair out of that queue or lays cards back when their
 * time is up. The computer remembers where it saw side 1's pictures and plays by tapping points of
 * the field. Pulses and flights of taken cards hang on vPlayScope, which is cancelled at the end.
 */
#include "Games/Common/PerSide.hpp"
#include "Games/Game221/Game221.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/ArtTable.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Ticks.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(221, vyra::game221::Game221, {.variant = 1, .iaEval = 1, .statId = "Memory", .music = 215, .version = "0.1.0"});

namespace vyra::game221 {

namespace {
constexpr double kFieldW = field::kWidth;
constexpr double kFieldH = field::kHeight;
constexpr double kFlapVolume = 2;
constexpr int kIADraws = 100;

/// Index in [0, n) from a uniform draw in [0, 1).
int pick(double u, size_t n) { return std::min(int(n) - 1, int(std::floor(u * double(n)))); }
} // namespace

// The deadlines of turned cards (vNextTimer) are on this clock, so onResumeGame has to shift them;
// the computer's wait is on now() and is not shifted.
int64_t Game221::clockNow() { return kit::nowMs(); }

int64_t Game221::now() const { return vInterface ? vInterface->getTimerPlayed() : 0; }

Vec2 Game221::cardPoint(int index)
{
    // Indices run along a row first: index kColumns is the first card of the second row.
    const int r = index / kColumns;
    const int c = index % kColumns;
    return {kGridX + kPitchX * c, kGridY + kPitchY * r};
}

// Set-up --------------------------------------------------------------------------------------

void Game221::initGame()
{
    // Taps and the computer's moves are ignored until onStartGame sets this.
    vPhaseGame = false;
    for (int side = 0; side < 2; ++side) vPuppets[side] = ModeLink::get().puppet(side, MyPuppet::ANIM_IDLE);
    iaSetPrecision(0);

    Library& library = Runtime::get().library();
    const bool halloween = Global::getPeriod() == "halloween";
    vPictures = readPictures(library, picturesClip(halloween));
    vLayout = readLayout(library);
    // A side's handicap lowers its own number of pairs, so it has fewer to find.
    for (size_t side = 0; side < 2; ++side) vNBObjects[side] = kObjects - getHandicap(int(side));
    // Both sides draw their own pictures from one set: never more than it holds.
    vNBObjects[0] = std::clamp(vNBObjects[0], 0, vPictures.pictures);
    // Side 0 is served first and side 1 gets what is left: with 12 pictures and 7 wanted by both,
    // they get 7 and 5. Side 0 must be clamped before this, or the upper bound could fall below 0,
    // which std::clamp does not allow.
    vNBObjects[1] = std::clamp(vNBObjects[1], 0, vPictures.pictures - vNBObjects[0]);

    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(vNBObjects[0], vNBObjects[1]);
    vCurrentCardList.clear();
    vIAWaitTimer = kIAFirstMove;
    // Comes last because the deal in initGameGrafDone needs vPictures, vLayout and vNBObjects.
    initGameGraf();
}

void Game221::initGameGraf()
{
    // Must choose the same season as initGame: the frame numbers in vPictures are shown on this
    // card art.
    const bool halloween = Global::getPeriod() == "halloween";
    convertArt({{"game_bg", "G221_BG", Opaque, {.limitRect = Rect{0, 0, kFieldW, kFieldH}}},
                {"card", halloween ? "G221_Card_Halloween" : "G221_Card", Transparent, {.puppet = true}},
                {"pair", halloween ? "G221_Mini_Halloween" : "G221_Mini", Transparent, {.puppet = true}},
                {"deck", "G221_Deck"}},
               [this] { initGameGrafDone(); });
}

void Game221::initGameGrafDone()
{
    vBCBG = kit::bitmapClip::create(image("game_bg"));
    vGame->addChild(vBCBG);

    vBCCardList.clear();
    for (int i = 0; i < kCards; ++i) {
        const Vec2 p = cardPoint(i);
        auto card = kit::bitmapClip::make<MemoryCard>(image("card"), "stop", false, nullptr, 0, p.x, p.y, i);
        vGame->addChild(card);
        vBCCardList.push_back(card);
    }
    // This list shrinks as pairs are taken and is what the computer draws from; vBCCardList keeps
    // the whole grid.
    vActiveCards = vBCCardList;

    // The deal: each side's pictures twice, drawn from one pool so that no picture is
    // shared, then one filler up to 36 cards.
    std::vector<int> pool;
    for (int k = 0; k < vPictures.pictures; ++k) pool.push_back(k);
    std::vector<int> deal;
    const PerSide<int> owned{vNBObjects};
    for (int side = 0; side < 2; ++side) {
        auto& list = vCardList[side];
        list.clear();
        // The pool must not be empty here: pick with n = 0 would return -1.
        for (int n = 0; n < owned[side] && !pool.empty(); ++n) {
            const int at = pick(chance(), pool.size());
            const int number = pool[size_t(at)];
            pool.erase(pool.begin() + at);
            // Frames count from 1, so picture 0 is dealt as frame 1. The deal gets the number
            // twice and the side's list once; its index there is also the pair's index in
            // vBCPairCards and, for side 1, in vSeenCards.
            deal.push_back(number + 1);
            deal.push_back(number + 1);
            list.push_back(number + 1);
        }
    }
    // One entry for each of side 1's pairs: the vID of the card last seen with that picture, or -1
    // for none yet.
    vSeenCards.assign(vCardList[1].size(), -1);
    // A single filler frame is drawn for the whole deal, so two fillers match each other too. With
    // neutralFrame 20, 3 fillers and a draw of 0.5 it is 20 + floor(1.5) = 21; with no fillers the
    // max keeps it at neutralFrame.
    const int filler = vPictures.neutralFrame + int(std::floor(chance() * std::max(1, vPictures.fillers)));
    while (int(deal.size()) < kCards) deal.push_back(filler);

    // The shuffle onto the grid, in grid order.
    for (auto& card : vBCCardList) {
        // Drawn without putting back; the deal was filled to at least kCards, so it cannot run out
        // before the grid is dressed.
        const int at = pick(chance(), deal.size());
        card->vFrame = deal[size_t(at)];
        deal.erase(deal.begin() + at);
        // The face is only on the card while it is turned: dress it face up, then lay it down.
        card->gotoAndStop(std::string("show_end"));
        if (auto objects = card->part("mcCard.mcObjects")) {
            objects->gotoAndStop(card->vFrame);
            // Side 1's pictures face the top player.
            if (std::find(vCardList[1].begin(), vCardList[1].end(), card->vFrame) != vCardList[1].end())
                objects->setRotation(180);
        }
        card->gotoAndStop(1);
    }

    for (int side = 0; side < 2; ++side) {
        auto deck = kit::bitmapClip::create(image("deck"), "stop", false);
        placeAs(*deck, vLayout.decks[side], false);
        vGame->addChild(deck);
        vBCDeck[side] = deck;
        auto& pairs = vBCPairCards[side];
        pairs.clear();
        const auto& list = vCardList[side];
        // A deck shows five pairs at most, so vBCPairCards can be shorter than vCardList; takePair
        // checks for that.
        for (size_t k = 0; k < list.size() && k < 5; ++k) {
            auto pair = kit::bitmapClip::create(image("pair"), "stop", false);
            placeAs(*pair, vLayout.pairs[side][k], false);
            for (const char* part : {"mcCard1.mcObjects", "mcCard2.mcObjects"})
                if (auto objects = pair->part(part)) objects->gotoAndStop(list[k]);
            deck->addChild(pair);
            pairs.push_back(pair);
        }
    }
    for (int side = 0; side < 2; ++side)
        if (auto& puppet = vPuppets[side]) {
            placeAs(*puppet, vLayout.puppets[side]);
            vGame->addChild(puppet);
        }
    onGameReady();
}

void Game221::showHandHelp()
{
    for (int side = 0; side < 2; ++side) {
        // The draw is made for both sides, helped or not, so the number of chance() calls does not
        // depend on sideNeedHelp.
        const int card = pick(chance(), kCards);
        if (sideNeedHelp(side)) vInterface->handShortTap(side, cardPoint(card));
    }
}

void Game221::onStartGame()
{
    vPhaseGame = true;
    enableFullScreenTap();
    vIAWaitTimer = kIAFirstMove;
    startGame();
}

// Play ----------------------------------------------------------------------------------------

void Game221::onEventUp(const MyTouch& touch)
{
    // The side of the touch is not looked at: a tap in either half can turn any waiting card.
    if (!vPhaseGame) return;
    for (auto& card : vBCCardList) {
        if (!card->isWaiting()) continue;
        auto back = card->part("mcVerso");
        if (!back || !back->getBounds(vGame.get()).contains(touch.x, touch.y)) continue;
        card->show();
        card->vNextTimer = clockNow() + vCardWait;
        sfxSwipe();
        // Makes room before the new card is queued, oldest first: with a limit of 2 and A and B
        // open, turning C lays A down and leaves B and C.
        while (int(vCurrentCardList.size()) >= kNBCurrentCards) {
            vCurrentCardList.front()->hide();
            vCurrentCardList.erase(vCurrentCardList.begin());
        }
        vCurrentCardList.push_back(card);
        return;
    }
}

void Game221::onFrame(double)
{
    if (!isRunning()) return;
    // Pairs are looked for before the deadlines, so a match still counts in the frame in which one
    // of its cards would be laid back.
    checkPairs();
    const int64_t t = clockNow();
    for (size_t i = 0; i < vCurrentCardList.size();) {
        auto& card = vCurrentCardList[i];
        if (card->isShown() && t >= card->vNextTimer) {
            card->hide();
            // The index stays put after the erase, since the next card has moved into this place.
            vCurrentCardList.erase(vCurrentCardList.begin() + std::ptrdiff_t(i));
            sfxPlay("g212_sfx_flap", kFlapVolume);
        } else {
            ++i;
        }
    }
}

void Game221::checkPairs()
{
    for (size_t i = 0; i < vCurrentCardList.size(); ++i)
        for (size_t j = i + 1; j < vCurrentCardList.size(); ++j)
            if (vCurrentCardList[i]->vFrame == vCurrentCardList[j]->vFrame) {
                // Copies, not references: takePair erases both cards from vCurrentCardList while
                // still using its arguments. The loops cannot go on after that, so at most one
                // pair is taken a frame.
                auto a = vCurrentCardList[i];
                auto b = vCurrentCardList[j];
                takePair(a, b);
                return;
            }
}

void Game221::takePair(const std::shared_ptr<MemoryCard>& a, const std::shared_ptr<MemoryCard>& b)
{
    for (auto* card : {&a, &b}) {
        (*card)->vState = "kill";
        vGame->setChildIndex(card->get(), vGame->numChildren() - 1);
        std::erase(vActiveCards, *card);
        std::erase(vCurrentCardList, *card);
    }

    // The owner is the side whose list holds the picture, and stays -1 for fillers. The found
    // entry becomes -1 rather than being erased, so the indices of the other pairs stay valid.
    int owner = -1;
    int place = -1;
    for (int side = 0; side < 2 && owner < 0; ++side) {
        auto& list = vCardList[side];
        const auto it = std::find(list.begin(), list.end(), a->vFrame);
        if (it == list.end()) continue;
        owner = side;
        place = int(it - list.begin());
        *it = -1;
    }

    // The callback holds the cards weakly, so a pulse does not keep them alive. It hangs on a's
    // clip alone and sends both cards off together.
    std::weak_ptr<MemoryCard> wa = a, wb = b;
    a->gotoAndPlay(std::string("pulse,pulse_end"), vPlayScope.guard([this, wa, wb, owner] {
        auto ca = wa.lock();
        auto cb = wb.lock();
        if (ca && cb) moveCards(ca, cb, owner);
    }));
    b->gotoAndPlay(std::string("pulse,pulse_end"));
    // A filler pair leaves the table without scoring; moveCards still runs after its pulse.
    if (owner < 0) {
        sfxBad();
        return;
    }
    if (size_t(place) < vBCPairCards[owner].size())
        vBCPairCards[owner][size_t(place)]->gotoAndPlay(std::string("ok,ok_end"));
    vInterface->addScoreSide(owner, 1);
    react(vPuppets[owner], true);
    react(vPuppets[1 - owner], false);
    sfxGood();
}

void Game221::moveCards(const std::shared_ptr<MemoryCard>& a, const std::shared_ptr<MemoryCard>& b, int owner)
{
    // Cards shrink to nothing while flying a whole field away: down for side 0, up for side 1,
    // left for fillers. The count matters for fillers alone, whose two cards turn opposite ways.
    int n = 0;
    for (const auto& card : {a, b}) {
        PropList to{{Prop::Scale, 0}};
        if (owner == 0) {
            to.push_back({Prop::Y, card->y() + kFieldH});
            to.push_back({Prop::Rotation, 180});
        } else if (owner == 1) {
            to.push_back({Prop::Y, card->y() - kFieldH});
            to.push_back({Prop::Rotation, -180});
        } else {
            to.push_back({Prop::X, card->x() - kFieldW});
            to.push_back({Prop::Rotation, n == 0 ? 180 : -180});
        }
        std::weak_ptr<MemoryCard> w = card;
        tweens().to(vPlayScope, card, kFlySeconds, to, {.ease = Ease::Linear, .onComplete = [w] {
                        if (auto c = w.lock()) c->setVisible(false);
                    }});
        ++n;
    }
}

void Game221::onPauseGame() { vPauseTimer = clockNow(); }

void Game221::onResumeGame()
{
    // vPauseTimer held the moment of the pause and now becomes its length. Paused at 10000 and
    // resumed at 14000, a deadline of 11000 moves to 15000, so the card still has its 1000 ms.
    vPauseTimer = clockNow() - vPauseTimer;
    for (auto& card : vCurrentCardList) card->vNextTimer += vPauseTimer;
}

// The computer ------------------------------------------------------------------------------

double Game221::iaWaitMillis() const { return (4 - iaLevel()) * 500 + 250 * chance(); }

void Game221::onFrameIA(double)
{
    if (!vPhaseGame) return;
    const int64_t t = now();
    if (t <= vIAWaitTimer) return;
    const int level = iaLevel();
    // At level 3 the wait is 500 to 750 ms, at level 1 it is 1500 to 1750 ms.
    vIAWaitTimer = t + int64_t(iaWaitMillis());
    if (vActiveCards.empty()) return;

    std::shared_ptr<MemoryCard> card = vActiveCards[size_t(pick(chance(), vActiveCards.size()))];
    // Redraws while the card is not waiting or is the one in vLastCard. The limit ends the search
    // when no card qualifies; the last draw is then used as it is.
    for (int n = 0; n < kIADraws && (!card->isWaiting() || card->vID == vLastCard); ++n)
        card = vActiveCards[size_t(pick(chance(), vActiveCards.size()))];

    const bool planned = vIANextPoint.has_value();
    const Vec2 p = planned ? *vIANextPoint : cardPoint(card->vID) - Vec2{0, kIATapRise};
    iaDoTap(p.x, p.y, kIATapSeconds);
    vLastCard = card->vID;
    if (planned) {
        vIAWaitTimer = t + int64_t(iaWaitMillis() * 2);
        vIANextPoint.reset();
        return;
    }

    const auto& mine = vCardList[1];
    for (size_t k = 0; k < mine.size(); ++k) {
        if (mine[k] < 0 || mine[k] != card->vFrame) continue;
        const int seen = vSeenCards[k];
        if (seen >= 0 && seen != card->vID) {
            // Knowing both places of an own picture, level 3 and up always goes for the second
            // card, level 2 about half the time, lower levels never.
            const bool follow = level >= 3 || (level == 2 && int(chance() * 2) != 0);
            if (follow) {
                vIANextPoint = cardPoint(seen) - Vec2{0, kIATapRise};
                // Replaces the normal wait with a shorter one: 250 ms at level 3, 500 ms at level
                // 2.
                vIAWaitTimer = t + (4 - level) * 250;
            }
        }
        break;
    }
    // The memory is updated after the comparison above; done earlier, seen would equal this card's
    // vID and no second tap would be planned.
    for (size_t k = 0; k < mine.size(); ++k)
        if (mine[k] >= 0 && mine[k] == card->vFrame) {
            vSeenCards[k] = card->vID;
            break;
        }
}

// The end -----------------------------------------------------------------------------------

void Game221::onEndGame(int winner)
{
    // Cancelled first, so that a pulse still running does not start a flight after the end.
    vPlayScope.cancel();
    for (auto& card : vBCCardList) tweens().killTweensOf(card.get());
    // Winning is not enough for the achievement: side 0 must have found all of its own pairs.
    if (winner == 0 && vInterface->getScore(0) == vNBObjects[0]) submitAchieve();
    if (!ModeLink::get().running()) return;
    endPoses(vPuppets[0].get(), vPuppets[1].get(), winner);
}

void Game221::addHashState(StateHash& hash) const
{
    hash.add(vPhaseGame);
    for (int n : vNBObjects) hash.add(n);
    for (const auto& card : vBCCardList) {
        hash.add(card->vState, card->vFrame);
    }
    for (const auto& card : vCurrentCardList) {
        hash.add(card->vID, card->vNextTimer);
    }
    for (const auto& list : vCardList)
        for (int f : list) hash.add(f);
    hash.add(vIAWaitTimer);
    for (int s : vSeenCards) hash.add(s);
    // Whether a second tap is planned is hashed on its own, as the point is added only when there
    // is one.
    hash.add(vIANextPoint.has_value());
    if (vIANextPoint) {
        hash.add(vIANextPoint->x, vIANextPoint->y);
    }
    hash.add(vLastCard);
}

void Game221::onDestroy()
{
    // The cards' pulses and flights are timed in the game's own scope.
    vPlayScope.cancel();
}

} // namespace vyra::game221
