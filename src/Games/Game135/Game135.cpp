/*
 * Runs a colour-matching tap game as a cycle of timed steps: startRound gives each side a colour,
 * playersCanPick opens the window, updateRound closes it, and addGifts refills the heap and
 * schedules startRound again. Touches and the computer's taps act only while vMode is 1. A scored
 * gift moves from vGifts to vFlying, which owns it until its flight ends. prepareGame builds the
 * layers first, because gifts and players attach their pictures to them as they are constructed.
 */
#include "Games/Game135/Game135.hpp"

#include <algorithm>

#include "Interface/InterfaceXXX.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(135, vyra::game135::Game135, {.iaEval = 3, .statId = "DodorurorAvuva", .music = 219, .version = "0.0.1"});

namespace vyra::game135 {

namespace {
/// The kit's generator is seeded from the platform's source with this factor.
constexpr double kSeedFactor = 1223232;
/// New gifts come in from beyond a side edge, at a height within the middle half.
constexpr double kEnterLeft = -0.2 * Game135::kWidth;
constexpr double kEnterRight = 1.2 * Game135::kWidth;
constexpr double kHandRestart = 0.6;
/// The computer's pace: every wait times 0.8, and an idle look of 0.2 to 0.4 s.
constexpr double kIASpeed = 0.8;
constexpr double kIAIdle = 0.2;
constexpr double kWinPower = 0.4;
constexpr double kWinSpeed = 0.3;
constexpr double kLosePower = 0.25;
constexpr double kLoseSpeed = 0.4;

// Turns r from 0 to 1 into an index below n: n = 4 and r = 0.6 give 2. The min keeps r = 1 inside
// the list. n must be at least 1, since an empty list has no valid index.
size_t draw(size_t n, double r) { return std::min(n - 1, size_t(r * double(n))); }
} // namespace

Game135::Game135()
{
    enableFullScreenTap();
}

// Set-up --------------------------------------------------------------------------------------

void Game135::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // A handicap of 2 lowers that side's target from 30 to 20.
    vInterface->setScoreMax(kTarget - kHandicapStep * getHandicap(0), kTarget - kHandicapStep * getHandicap(1));
    vHandRestart = kHandRestart;
    convertArt({{"bg", "G135_BG", Opaque, {.limitRect = Rect{0, 0, kWidth, kHeight}}},
                {"gift", "G135_Gift"},
                {"bulle", "G135_Bulle"},
                {"particle_win", "G135_Win"},
                {"particle_lose", "G135_Lose"}});
}

void Game135::prepareGame()
{
    // Must come before initGifts, which draws the starting positions from this generator.
    kit::Toolz::setSeed(kSeedFactor * chance());
    layerBG = Sprite::make();
    layerBall = Sprite::make();
    layerPlayer = Sprite::make();
    // Later children are drawn over earlier ones, so puppets and bubbles cover the gifts.
    vGame->addChild(layerBG);
    vGame->addChild(layerBall);
    vGame->addChild(layerPlayer);
    vGifts.clear();
    vFlying.clear();
    vPlayers.clear();
    vNbRound = 0;
    vMode = 0;
    vRoundDuration = 0;
    vHandHelpSide = 0;
    vGoodTouches = 0;
    vBadTouches = 0;
    initGifts();
    for (int side = 0; side < 2; ++side) vPlayers.push_back(std::make_unique<Player>(*this, side));
    if (auto bg = image("bg")) layerBG->addChild(kit::bitmapClip::create(bg));
    // Needs the heap and both players in place: it counts the gifts to choose colours and returns
    // at once without two players.
    startRound();
}

void Game135::initGifts()
{
    for (int i = 0; i < kNbGift; ++i) {
        const double x = kEdge.x + (kWidth - 2 * kEdge.x) * kit::Toolz::random();
        const double y = kEdge.y + (kHeight - 2 * kEdge.y) * kit::Toolz::random();
        // The colours go round 1, 2, 3, 4, so the 32 gifts start as eight of each.
        addGift(i % kNbColor + 1, x, y);
    }
    // Runs 500 steps of 0.03, or 15 s of motion, in one go, so gifts dropped on top of each other
    // have time to spread.
    for (int i = 0; i < kSettleSteps; ++i) stepGifts(kSettleStep);
}

// The reference is to the gift itself and not to its slot in the list, so it stays valid when
// vGifts grows.
Gift& Game135::addGift(int color, double x, double y)
{
    vGifts.push_back(std::make_unique<Gift>(*this, color, x, y));
    return *vGifts.back();
}

void Game135::showHandHelp()
{
    const int side = vHandHelpSide;
    // The turn passes to the other side before the early returns, so a call that finds nothing to
    // point at still uses it up.
    vHandHelpSide = 1 - side;
    if (vPlayers.size() != 2) return;
    std::vector<const Gift*> wanted;
    for (const auto& gift : vGifts)
        if (gift->vColor == vPlayers[size_t(side)]->vColor) wanted.push_back(gift.get());
    if (wanted.empty()) return;
    vInterface->handShortTap(side, wanted[draw(wanted.size(), chance())]->vPos);
}


// The heap ------------------------------------------------------------------------------------

void Game135::stepGifts(double dt)
{
    // Starting j at i + 1 tests each pair once, 496 pairs for 32 gifts. Updates wait for a second
    // loop, so every contact and push is handled before the first gift is stepped.
    for (size_t i = 0; i < vGifts.size(); ++i) {
        Gift& gift = *vGifts[i];
        for (size_t j = i + 1; j < vGifts.size(); ++j) gift.checkCollision(*vGifts[j]);
        // The push has the same strength however far out the gift is. It also draws in the gifts
        // that addGifts places beyond the side edges.
        if (gift.vPos.x < kEdge.x) gift.addForce({kEdgePush, 0});
        else if (gift.vPos.x > kWidth - kEdge.x) gift.addForce({-kEdgePush, 0});
        if (gift.vPos.y < kEdge.y) gift.addForce({0, kEdgePush});
        else if (gift.vPos.y > kHeight - kEdge.y) gift.addForce({0, -kEdgePush});
    }
    for (auto& gift : vGifts) gift->update(dt);
}

void Game135::onFrame(double dt)
{
    stepGifts(dt);
    updateRound(dt);
}

// Rounds --------------------------------------------------------------------------------------

std::vector<int> Game135::countColors() const
{
    // Slot 0 stays at zero so that a colour number is its own index. Gifts in flight are not
    // counted, as they have left vGifts.
    std::vector<int> counts(kNbColor + 1, 0);
    for (const auto& gift : vGifts)
        if (gift->vColor >= 1 && gift->vColor <= kNbColor) ++counts[size_t(gift->vColor)];
    return counts;
}

// One pass keeps the colours that share the highest count so far: counts of 7, 9, 9, 7 for colours
// 1 to 4 leave 2 and 3 to draw from. If all counts are 0, every colour ties, so the result may
// have no gift in play.
int Game135::getMaxColor(const std::vector<int>& counts)
{
    int most = -1;
    std::vector<int> best;
    for (int c = 1; c < int(counts.size()); ++c) {
        // The comma puts both actions under the if. The colour that raised the maximum then passes
        // the next test as well and starts the new list.
        if (counts[size_t(c)] > most) most = counts[size_t(c)], best.clear();
        if (counts[size_t(c)] == most) best.push_back(c);
    }
    return best[draw(best.size(), chance())];
}

void Game135::startRound()
{
    if (isGameOver() || vPlayers.size() != 2) return;
    // Raised before setColorWanted is called, because the player reads it there to recognise the
    // second round.
    ++vNbRound;
    std::vector<int> counts = countColors();
    const int s0 = vInterface->getScore(0);
    const int s1 = vInterface->getScore(1);
    // The side behind chooses first: it gets the most plentiful colour.
    const int first = s0 > s1 ? 1 : s1 > s0 ? 0 : (chance() < 0.5 ? 0 : 1);
    const int c1 = getMaxColor(counts);
    // Takes the first colour out of the draw: -1 is below any real count, even 0, so the two sides
    // never get the same colour.
    counts[size_t(c1)] = -1;
    const int c2 = getMaxColor(counts);
    vPlayers[size_t(first)]->setColorWanted(c1);
    vPlayers[size_t(1 - first)]->setColorWanted(c2);
    delayedCall(kPopSeconds, [this] { playersCanPick(); });
}

void Game135::playersCanPick()
{
    // The game may end during the delay. Returning here keeps the window shut and ends the cycle,
    // as the refill is scheduled only when a window closes.
    if (isGameOver()) return;
    vMode = 1;
    vRoundDuration = kWindowSeconds;
}

void Game135::updateRound(double dt)
{
    if (vMode != 1) return;
    vRoundDuration -= dt;
    if (vRoundDuration > 0) return;
    // Leaving mode 1 makes later frames return at the top, so the refill is scheduled once per
    // round.
    vMode = 2;
    for (auto& player : vPlayers) player->closeGift();
    delayedCall(kRefillDelay, [this] { addGifts(); });
}

void Game135::addGifts()
{
    if (isGameOver()) return;
    // Brings the heap back to 32: if 5 gifts were taken, 27 remain and n is 5.
    const int n = kNbGift - int(vGifts.size());
    int color = 1 + int(kNbColor * kit::Toolz::random());
    for (int i = 0; i < n; ++i) {
        // New gifts follow the colour cycle from a random start and do not copy the colours taken:
        // a start of 3 gives 4, 1, 2, 3, 4 for five gifts.
        color = color % kNbColor + 1;
        const double x = kit::Toolz::random() < 0.5 ? kEnterRight : kEnterLeft;
        const double y = kHeight * (0.25 + 0.5 * kit::Toolz::random());
        addGift(color, x, y);
    }
    delayedCall(kNextRoundDelay, [this] { startRound(); });
}

// Touches -------------------------------------------------------------------------------------

void Game135::onEventDown(const MyTouch& touch)
{
    // Outside the window a touch is ignored and does not count as a miss.
    if (vMode != 1 || vPlayers.size() != 2) return;
    const Vec2 at{touch.x, touch.y};
    const int want0 = vPlayers[0]->vColor;
    const int want1 = vPlayers[1]->vColor;
    // Takes the first match in list order, not the nearest. Gifts of other colours are skipped, so
    // one lying over a wanted gift does not block the touch.
    for (auto it = vGifts.begin(); it != vGifts.end(); ++it) {
        Gift& gift = **it;
        if ((gift.vPos - at).length() >= kTouchRadius) continue;
        if (gift.vColor != want0 && gift.vColor != want1) continue;
        const int side = gift.vColor == want0 ? 0 : 1;
        vInterface->addScoreSide(side, 1);
        ++vGoodTouches;
        sfxGood();
        doParticleWin(at.x, at.y);
        Gift* flying = it->get();
        // The bare pointer is taken before the move, which leaves the slot null. The erase removes
        // that slot at once, so no other loop over vGifts meets it, and the return below avoids
        // using the dead iterator.
        vFlying.push_back(std::move(*it));
        vGifts.erase(it);
        if (auto graf = flying->vGraf) {
            layerBall->addChild(graf); // on top
            const Vec2 to = vPlayers[size_t(side)]->puppetPos();
            tweens().to(scope(), graf, kFlightSeconds, {{Prop::X, to.x}, {Prop::Y, to.y}, {Prop::Scale, 0}},
                        {.onComplete = [this, flying] { destroyGift(flying); }});
        } else {
            destroyGift(flying);
        }
        return;
    }
    ++vBadTouches;
    sfxBad();
    doParticleLose(at.x, at.y);
}

void Game135::destroyGift(Gift* gift)
{
    // The pointer is only compared with the owners in vFlying, so a gift that is no longer there
    // is ignored without being read.
    const auto it = std::find_if(vFlying.begin(), vFlying.end(), [gift](const auto& g) { return g.get() == gift; });
    if (it == vFlying.end()) return;
    (*it)->destroy();
    vFlying.erase(it);
}

void Game135::doParticleWin(double x, double y)
{
    if (auto art = image("particle_win"))
        kit::particleManager::getInstance().showParticles(
            *vGame, Point{x, y}, art,
            {.power = kWinPower, .side = -1, .fast = true, .sided = false, .spin = true, .endless = false, .speed = kWinSpeed});
}

void Game135::doParticleLose(double x, double y)
{
    if (auto art = image("particle_lose"))
        kit::particleManager::getInstance().showParticles(
            *vGame, Point{x, y}, art,
            {.power = kLosePower, .side = -1, .fast = true, .sided = false, .spin = true, .endless = false, .speed = kLoseSpeed});
}

// The computer --------------------------------------------------------------------------------

void Game135::onFrameIA(double)
{
    iaSetSpeed(kIASpeed);
    if (!iaCanPlay() || vPlayers.size() != 2) return;
    if (vMode == 1) {
        std::vector<const Gift*> mine;
        for (const auto& gift : vGifts)
            if (gift->vColor == vPlayers[1]->vColor) mine.push_back(gift.get());
        if (!mine.empty()) {
            const Vec2 at = mine[draw(mine.size(), kit::Toolz::random())]->vPos;
            iaDoTap(at.x, at.y);
            return;
        }
    }
    // Reached when the window is closed or no gift of side 1's colour is left.
    iaDoTempo(kIAIdle + kIAIdle * kit::Toolz::random());
}

// The end -------------------------------------------------------------------------------------

void Game135::onEndGame(int winner)
{
    if (winner == 0 && vPlayers.size() == 2 && vPlayers[0]->vAchieveOk) submitAchieve();
}

void Game135::addHashState(StateHash& hash) const
{
    for (const auto& gift : vGifts) {
        hash.add(gift->vColor, gift->vPos.x, gift->vPos.y, gift->vSpeed.x, gift->vSpeed.y);
    }
    // Flying gifts count by number alone, since the tween moves their pictures and not their vPos.
    hash.add(int(vFlying.size()));
    for (const auto& player : vPlayers) {
        hash.add(player->vColor, player->vAchieveOk);
    }
    hash.add(vNbRound, vMode, vRoundDuration, vHandHelpSide);
}

} // namespace vyra::game135
