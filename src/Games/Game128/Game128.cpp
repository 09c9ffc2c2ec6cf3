/*
 * Runs the pizza match: it sets up the table, steps the play, keeps the score and plays side 1 for
 * the computer. Toppings in play live in vItems; a falling one stays there until its delayed
 * removal calls unregisterItem, but stops counting at once. Each frame steps the players, turns
 * the pizza, pushes overlapping toppings apart, moves them and then counts them for the score.
 * Touches go to both players.
 */
#include "Games/Common/PerSide.hpp"
#include "Games/Game128/Game128.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Common/Vectors.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"

VYRA_REGISTER_GAME(128, vyra::game128::Game128, {.variant = 1, .iaEval = 0, .statId = "Pizza", .version = "0.0.1"});

namespace vyra::game128 {

namespace {
constexpr double kBurstPower = 0.1;
constexpr double kBurstSpeed = 0.5;
/// The starting toppings: their sides and angles about the centre, half way to the rim.
constexpr struct {
    int side;
    double degrees;
} kStartItems[] = {{1, 45}, {0, 135}, {1, 225}, {0, 315}};
} // namespace

// Set-up --------------------------------------------------------------------------------------

void Game128::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // Out of reach: the shares never add up to the target, so the game runs its 30 s. The
    // handicap lengthens the flick and slows the weaker side's toppings instead.
    vInterface->setScoreMax(kTarget, kTarget);
    iaSetSpeed(1);
    iaSetPrecision(1);
    convertArt({{"bg", "G128_BG", Opaque},
                {"pizza", "G128_Pizza", Transparent, {.puppet = true}},
                {"item", "G128_Item", Transparent, {.margin = 6}},
                {"arrowline", "G128_ArrowLine"},
                {"arrowend", "G128_ArrowEnd", Transparent, {.margin = 6}},
                {"particle_choc", "G128_ParticleChoc"},
                {"particle_fail", "G128_ParticleFail"}});
}

void Game128::prepareGame()
{
    vItems.clear();
    vPizzaRotation = 0;
    vNbOut = vNbOutMax = 0;
    vIAMode = 0;
    vLastChoc = 0;
    layerBG = Sprite::make();
    layerPizza = Sprite::make();
    layerPuppet = Sprite::make();
    // The order added is the drawing order: background, then pizza and toppings, then puppets on
    // top.
    for (auto& layer : {layerBG, layerPizza, layerPuppet}) vGame->addChild(layer);
    if (auto bg = image("bg")) layerBG->addChild(kit::bitmapClip::create(bg));

    // Set before any topping is made, because the Item constructor reads it to choose its picture.
    // The value -1 matches no side, so both keep their usual one.
    vAltItem = Global::getPeriod() == "halloween" ? (chance() < 0.5 ? 0 : 1) : -1;
    for (int side = 0; side < 2; ++side) vPlayers[side] = std::make_unique<Player>(*this, side);

    vPizza = kit::bitmapClip::create(image("pizza"));
    vPizza->setPosition(kCentre.x, kCentre.y);
    // Toppings share this layer, so the pizza goes in at index 0, beneath whatever is already
    // there.
    layerPizza->addChildAt(vPizza, 0);

    for (const auto& start : kStartItems) addStartItem(start.side, start.degrees);
    refreshScore();
}

void Game128::addStartItem(int side, double degrees)
{
    auto item = std::make_shared<Item>(*this, side);
    const double a = degrees / kDegrees;
    // The radius is 0.5 * 290 = 145, so the topping at 45 degrees sits about 102.5 right of and
    // 102.5 below the centre.
    const double r = 0.5 * kPizzaRadius;
    item->setPos(kCentre.x + r * std::cos(a), kCentre.y + r * std::sin(a));
    // Without this the topping would neither count in the score nor fall off the rim.
    item->canFall = true;
    registerItem(item);
    // A step of zero time turns the topping by nothing but sets vAngle and the picture's rotation
    // from its place, replacing the random rotation given by the constructor.
    item->update(0);
}

void Game128::showHandHelp()
{
    for (int side = 0; side < 2; ++side) {
        auto& player = vPlayers[side];
        if (!sideNeedHelp(side) || !player || !player->vItem) continue;
        const Vec2 to = side == 0 ? kHandTo : getSym(kHandTo);
        vInterface->handSlide(side, player->vItem->vPos, to);
    }
}

void Game128::onPauseGame()
{
    for (auto& player : vPlayers)
        if (player) player->cancelDrag();
}

// Toppings in play ----------------------------------------------------------------------------

void Game128::registerItem(const std::shared_ptr<Item>& item) { vItems.push_back(item); }

void Game128::unregisterItem(const Item* item)
{
    // The search is by address; a topping that is no longer listed changes nothing.
    const auto it = std::find_if(vItems.begin(), vItems.end(), [item](const auto& i) { return i.get() == item; });
    if (it != vItems.end()) vItems.erase(it);
}

void Game128::addParticleFail(double x, double y)
{
    if (auto art = image("particle_fail"))
        kit::particleManager::getInstance().showParticles(
            *vGame, Point{x, y}, art,
            {.power = kBurstPower, .side = -1, .fast = true, .sided = true, .spin = true, .endless = false, .speed = kBurstSpeed});
}

// Play ----------------------------------------------------------------------------------------

void Game128::onFrame(double dt)
{
    if (isGameOver() || !vPizza) return;
    for (auto& player : vPlayers)
        if (player) player->onFrame(dt);
    // This turns only the picture. Each topping lying on the pizza turns itself in Item::update
    // with the same speed and dt, so the two must use the same values to stay in step.
    vPizzaRotation = wrapDegrees(vPizzaRotation + vPizzaRotationSpeed * dt);
    vPizza->setRotation(vPizzaRotation);
    // Contacts come before the toppings' own steps, so a push already acts in this frame.
    checkContacts();
    // The loop walks a copy, so a topping added or removed during an update cannot invalidate it.
    for (const auto& item : std::vector(vItems)) item->update(dt);
    // Counted after the updates, so a topping that began to fall in this frame is already left
    // out.
    refreshScore();
}

void Game128::checkContacts()
{
    // The contact radius of each topping: two push when closer than their radii less the slack.
    for (size_t i = 0; i < vItems.size(); ++i)
        for (size_t j = i + 1; j < vItems.size(); ++j) {
            Item& a = *vItems[i];
            Item& b = *vItems[j];
            // Each radius gives up half the slack: 45 - 2.5 = 42.5, so two toppings push when
            // their centres are closer than 85, not 90. Falling toppings still push until they are
            // removed.
            if (!pushApart(a, a.vRadius - kContactSlack / 2, b, b.vRadius - kContactSlack / 2)) continue;
            const Vec2 mid = (a.vPos + b.vPos) * 0.5;
            if (auto art = image("particle_choc"))
                kit::particleManager::getInstance().showParticles(
                    *vGame, Point{mid.x, mid.y}, art,
                    {.power = kBurstPower, .side = -1, .fast = true, .sided = true, .spin = true, .endless = false, .speed = kBurstSpeed});
            const int64_t now = Runtime::get().clock().millis();
            // The burst shows for every contact, but the sound at most once in 200 ms, however
            // many toppings touch.
            if (now - vLastChoc > kChocSoundMs) {
                vLastChoc = now;
                sfxChoc();
            }
        }
}

int Game128::shareScore(int n, int t)
{
    if (t <= 0) return 0;
    // Holding 3 of 4 gives 750 - 10 = 740 and holding all gives 990. Holding none would give -10,
    // which is raised to 0. An empty pizza returns 0 above, before the division.
    return std::max(0, int(std::trunc(1000.0 * n / t - 10)));
}

void Game128::refreshScore()
{
    PerSide<int> n{};
    for (const auto& item : vItems)
        if (item->isInPizza()) ++n[item->vSide];
    const int t = n[0] + n[1];
    vInterface->setScoreSide(0, shareScore(n[0], t));
    vInterface->setScoreSide(1, shareScore(n[1], t));
}

// Touches -------------------------------------------------------------------------------------

void Game128::onEventDown(const MyTouch& touch)
{
    for (auto& player : vPlayers)
        if (player) player->startArrow(touch);
}

void Game128::onEventMove(const MyTouch& touch)
{
    for (auto& player : vPlayers)
        if (player) player->moveArrow(touch);
}

void Game128::onEventUp(const MyTouch& touch)
{
    for (auto& player : vPlayers)
        if (player) player->releaseArrow(touch);
}

// The computer --------------------------------------------------------------------------------

void Game128::onFrameIA(double)
{
    if (!iaCanPlay() || !vPlayers[1] || vPlayers[1]->vMode != Player::Waiting) return;
    // A flick takes two calls: mode 0 only asks for a pause, and a later call in mode 1 drags and
    // goes back to 0. The pause is 0.2 s at level 3; at level 1 it is 0.2 s plus 1 s times
    // iaChance().
    if (vIAMode == 0) {
        iaDoTempo(0.2 + (3 - iaLevel()) * 0.5 * iaChance());
        vIAMode = 1;
        return;
    }
    std::vector<Vec2> aims;
    for (const auto& item : vItems)
        if (item->vSide == 0) aims.push_back(item->vPos);
    // The centre is one more possible aim, and it keeps the list from being empty when front() is
    // taken.
    aims.push_back(kCentre);
    const Vec2 aim = kit::Toolz::shuffleTab(aims).front();
    const Vec2 home = Item::launchSpot(1);
    iaFullDrag(home, home + iaFlick(aim, iaLevel()), kIAFlickSeconds);
    vIAMode = 0;
}

Vec2 Game128::iaFlick(Vec2 aim, int level)
{
    Vec2 v = aim - Item::launchSpot(1);
    v.x -= 10;
    // At level 1 the reach is 0: the flick is the aim error alone.
    const double reach = std::max(0.0, kIAReach + kIAReachStep * (level - 3));
    if (v.length() > reach) v = scaledTo(v, reach);
    return v;
}

// The end -------------------------------------------------------------------------------------

void Game128::onEndGame(int winner)
{
    for (auto& player : vPlayers)
        if (player) player->cancelDrag();
    auto puppet = [this](int side) { return vPlayers[side] ? vPlayers[side]->vPuppet.get() : nullptr; };
    endPoses(puppet(0), puppet(1), winner);
    // Winning is not enough: the test reads vNbOutMax, not the running vNbOut that Item::fall adds
    // to.
    if (winner == 0 && vNbOutMax >= 3) submitAchieve();
}

void Game128::addHashState(StateHash& hash) const
{
    // vLastChoc is left out, as it is a clock time that decides only when the contact sound plays.
    hash.add(vPizzaRotation, vAltItem, vNbOut, vNbOutMax, vIAMode);
    for (const auto& item : vItems) {
        hash.add(item->vSide, item->vSpeed.x, item->vSpeed.y, item->canFall, item->isFalling);
    }
    for (const auto& player : vPlayers)
        if (player) {
            hash.add(player->vMode, player->vDragTouchId, player->vFlicks);
        }
}

} // namespace vyra::game128
