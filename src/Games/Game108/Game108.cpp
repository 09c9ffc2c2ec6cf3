#include "Games/Game108/Game108.hpp"

#include <cmath>

#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"

VYRA_REGISTER_GAME(108, vyra::game108::Game108, {.variant = 1, .iaEval = 5, .statId = "Reviva", .version = "0.2.4"});

namespace vyra::game108 {

int Game108::vHandStep = 1;

namespace {
constexpr double kMidX = Game108::kWidth / 2;
constexpr double kMidY = Game108::kHeight / 2;
/// Side 0's buttons; side 1's lie mirrored through the centre.
constexpr Vec2 kThrow0{0.3 * Game108::kWidth, 0.94 * Game108::kHeight};
constexpr Vec2 kJump0{0.7 * Game108::kWidth, 0.94 * Game108::kHeight};
/// The computer's taps: side 1's jump half, then its throw half.
constexpr Vec2 kIAJump{0.3 * Game108::kWidth, 0.1 * Game108::kHeight};
constexpr Vec2 kIAThrow{0.7 * Game108::kWidth, 0.05 * Game108::kHeight};
constexpr double kIARange = 120;

Vec2 mirrored(Vec2 p) { return {Game108::kWidth - p.x, Game108::kHeight - p.y}; }
} // namespace

// Set-up --------------------------------------------------------------------------------------

void Game108::initGame()
{
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(kTarget, kTarget);
    iaSetSpeed(1);
    iaSetPrecision(0);
    initGameGraf();
}

void Game108::initGameGraf()
{
    const bool halloween = Global::getPeriod() == "halloween";
    convertArt({{"bg", "G108_BG", Opaque},
                {"tree", "G108_Tree"},
                {"reviva0", "G108_revivaA", Transparent, {.puppet = true}},
                {"reviva1", "G108_revivaB", Transparent, {.puppet = true}},
                {"banana", "G108_Banana", Transparent, {.puppet = true}},
                {"bomb_off", halloween ? "G108_BombA_Halloween" : "G108_BombA"},
                {"bomb_on", halloween ? "G108_BombB_Halloween" : "G108_BombB", Transparent, {.puppet = true}},
                {"goal", "G108_Goal", Transparent, {.scale = 2}},
                {"chain", "G108_Chain", Transparent, {.puppet = true}},
                {"b_0_throw", "G108_Button_0_Throw"},
                {"b_0_jump", "G108_Button_0_Jump"},
                {"b_1_throw", "G108_Button_1_Throw"},
                {"b_1_jump", "G108_Button_1_Jump"},
                {"particle_wind", "G108_ParticleWind"},
                {"particle_explosion", "G108_Particle_Explosion"},
                {"particle_speed", "G108_ParticleSpeed"}});
}

std::vector<ItemEntry> Game108::makeItemList()
{
    std::vector<ItemEntry> list;
    int pos = kFirstPos;
    int last = -1;
    for (; pos < kFullLength; pos += kPosStep) {
        const double r = chance();
        int type = r < 0.1 ? kBanana : r < 0.35 ? kBombOff : r < 0.6 ? kBombOn : kNothing;
        if (type == kNothing && last == kNothing) type = kBanana;
        list.push_back({pos, type});
        last = type;
    }
    list.push_back({pos, kGoal});
    return list;
}

void Game108::prepareGame()
{
    if (auto bg = image("bg")) vGame->addChild(kit::bitmapClip::create(bg));
    for (int side = 0; side < 2; ++side) {
        vPlayers[side] = std::make_unique<Player>(*this, side);
        vPlayers[side]->vSpeedCoef = 1 - kHandicapShare * getHandicap(1 - side);
    }
    vItemList = makeItemList();
    for (auto& p : vPlayers) p->initQueue(vItemList);

    vButtons.clear();
    const struct {
        const char* key;
        const char* art;
        Vec2 at;
        double turn;
    } buttons[] = {{"throw_0", "b_0_throw", kThrow0, 0},
                   {"jump_0", "b_0_jump", kJump0, 0},
                   {"throw_1", "b_1_throw", mirrored(kThrow0), 180},
                   {"jump_1", "b_1_jump", mirrored(kJump0), 180}};
    for (const auto& b : buttons) {
        auto clip = kit::bitmapClip::create(image(b.art));
        clip->gotoAndStop(1);
        clip->setPosition(b.at.x, b.at.y);
        clip->setRotation(b.turn);
        vGame->addChild(clip);
        vButtons[b.key] = clip;
    }
    vNbBanana = 0;
}

void Game108::showHandHelp()
{
    vHandRestart = 1.2;
    const Vec2 p = vHandStep == 1 ? kJump0 : kThrow0;
    for (int side = 0; side < 2; ++side)
        if (sideNeedHelp(side)) vInterface->handShortTap(side, side == 0 ? p : mirrored(p));
    vHandStep = 1 - vHandStep;
}

// Play ----------------------------------------------------------------------------------------

void Game108::onFrame(double dt)
{
    for (auto& p : vPlayers) p->onFrame(dt);
    // Both scores at once: two goals in the same frame are a draw, not a win of side 0.
    vInterface->setScore(vPlayers[0]->vScore, vPlayers[1]->vScore);
}

std::string Game108::buttonFor(double x, double y)
{
    if (y > kMidY) return x < kMidX ? "throw_0" : "jump_0";
    return x > kMidX ? "throw_1" : "jump_1";
}

void Game108::onEventDown(const MyTouch& touch)
{
    const std::string key = buttonFor(touch.x, touch.y);
    const int side = key.back() - '0';
    if (key.starts_with("throw"))
        player(side).doThrow();
    else
        player(side).doJump();
    auto button = vButtons[key];
    if (button) button->gotoAndStop(2);
    vButtons["tap_" + std::to_string(touch.id)] = button;
}

void Game108::onEventUp(const MyTouch& touch)
{
    // A release whose press this game never saw (the tap that started it, against the
    // computer) has no button to let go.
    auto it = vButtons.find("tap_" + std::to_string(touch.id));
    if (it == vButtons.end()) return;
    if (it->second) it->second->gotoAndStop(1);
    vButtons.erase(it);
}

// The computer ------------------------------------------------------------------------------

void Game108::onFrameIA(double)
{
    if (!iaCanPlay()) return;
    iaSetPrecision(0);
    const int level = iaLevel();
    Player& me = player(1);
    int ahead = me.getNextItem(kIARange);
    if ((level == 1 && chance() < 0.6) || (level == 2 && chance() < 0.3)) ahead = kNothing;
    bool jump = ahead == kBombOn;
    if (level < 3) {
        if (ahead == kBombOff && chance() > 0.3 * level) jump = true;
        if (ahead == kBanana && chance() > 0.4 * level) jump = true;
    }
    if (jump) {
        iaDoTap(kIAJump.x, kIAJump.y);
        iaDoTempo(0.2);
    } else if (me.isBombCarried() && chance() < 0.01 * level) {
        iaDoTap(kIAThrow.x, kIAThrow.y);
        iaDoTempo(0.2);
    }
}

// The end -----------------------------------------------------------------------------------

void Game108::onEndGame(int winner)
{
    if (winner == 0 && vNbBanana == 0) submitAchieve();
}

void Game108::addHashState(StateHash& hash) const
{
    for (const auto& p : vPlayers) {
        if (!p) continue;
        hash.add(p->vPos, p->vSpeed, p->vBoost, p->vFrame, p->vCarry, p->vJumping, p->vExplode,
                 p->vFinalReached, int(p->vQueue.size()), int(p->vItems.size()));
    }
    hash.add(vNbBanana);
}

} // namespace vyra::game108
