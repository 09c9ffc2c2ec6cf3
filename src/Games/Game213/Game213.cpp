#include "Games/Game213/Game213.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Games/Common/ArtTable.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(213, vyra::game213::Game213, {.variant = 1, .iaEval = 4, .statId = "Rure'v Ozevu"});

namespace vyra::game213 {

namespace {
double uniform() { return Runtime::get().random().next(); }
constexpr double kDeg = 180 / std::numbers::pi;
constexpr double kMid = field::kHeight / 2;

ArtEntry scoreLabel(const std::string& key, int points)
{
    const std::string html = "<B>+" + std::to_string(points) + "</B>";
    return {key, "InfoScore", Transparent, {.frames = "3", .prepare = [html](MovieClip& clip) {
                clip.gotoAndStop(3);
                auto field = std::dynamic_pointer_cast<TextField>(clip.findByName("txtInfo"));
                if (field) field->setHtmlText(html);
            }}};
}

MyPuppet* asPuppet(const std::shared_ptr<DisplayObject>& p) { return dynamic_cast<MyPuppet*>(p.get()); }
} // namespace

Game213::Game213() { vVersion = "0.1.0"; }

int64_t Game213::now() const { return vInterface ? vInterface->getTimerPlayed() : 0; }

// Set-up --------------------------------------------------------------------------------------

void Game213::initGame()
{
    vInterface->setTimer(kGameSeconds);
    vNBMaxScore = kTarget;
    vInterface->setScoreMax(kTarget, kTarget);
    vNBFishAchiev = 0;
    vPuppet1 = ModeLink::get().puppet(0, MyPuppet::ANIM_WAIT);
    vPuppet2 = ModeLink::get().puppet(1, MyPuppet::ANIM_WAIT);
    for (auto& p : {vPuppet1, vPuppet2})
        if (p) p->setScale(kPuppetScale);
    vDT = 1;
    vIAWait = 200;
    vIAWaitRandom = 200;
    vIAWaitTimer = 200 + std::lround(uniform() * vIAWaitRandom);
    iaSetPrecision(0.25);
    switch (iaLevel()) {
    case 1: vIAWait = vIAWaitRandom = 2000; break;
    case 2: vIAWait = vIAWaitRandom = 1500; break;
    default: vIAWait = vIAWaitRandom = 1000; break;
    }
    vTargetFish.reset();
    vCustomDrag.reset();
    vLastDist = -1;
    vHandHelp = {true, true};
    vPlaying = false;
    convertArt(
        {
            {"game_bg", "G213_BG", Opaque, {.limitRect = Rect{0, 0, field::kWidth, field::kHeight}}},
            {"ground", "G213_BG2"},
            {"puppet_fisher", "G213_puppet_fisher", Transparent, {.margin = 32, .puppet = true}},
            {"fishA", "G213_fishA", Transparent, {.margin = 32, .puppet = true}},
            {"fishB", "G213_fishB", Transparent, {.margin = 32, .puppet = true}},
            {"fishA_shadow", "G213_fishA_shadow", Transparent, {.scale = 0.5, .margin = 32}},
            {"fishB_shadow", "G213_fishB_shadow", Transparent, {.scale = 0.5, .margin = 32}},
            {"particle_win", "G213_particle_win", Transparent, {.margin = 32}},
            scoreLabel("infoscore1", 1),
            scoreLabel("infoscore2", 2),
        },
        [this] { initGameGrafDone(); });
}

void Game213::initGameGrafDone()
{
    vBCBG = kit::bitmapClip::create(image("game_bg"), "stop", false);
    vGame->addChild(vBCBG);
    vBCWater = Runtime::get().library().create("G213_water");
    if (vBCWater) vGame->addChild(vBCWater);
    for (int s = 0; s < 2; ++s) {
        auto bank = kit::bitmapClip::create(image("ground"), "stop", false);
        bank->setPosition(field::kWidth / 2, s == 0 ? field::kHeight : 0);
        bank->setRotation(s == 0 ? 0 : 180);
        vGame->addChild(bank);
    }
    for (int s = 0; s < 2; ++s) {
        auto clip = kit::bitmapClip::create(image("puppet_fisher"), "stop", false);
        const auto& puppet = s == 0 ? vPuppet1 : vPuppet2;
        if (puppet) clip->addChildAt(puppet, 0);
        auto a = fisherPuppet::create(field::kWidth / 2, s == 0 ? 912 : 48, s == 0 ? 0 : 180, clip, getHandicap(s));
        vGame->addChild(a);
        (s == 0 ? vBCPuppet1 : vBCPuppet2) = clip;
        (s == 0 ? vSPuppet1 : vSPuppet2) = a;
    }
    vPhase1 = vPhase2 = "rotate";
    vFishList.clear();
    vShadowList.clear();
    for (int i = 0; i < vNBFish; ++i) addFish(false);
    onGameReady();
}

void Game213::addFish(bool swimming)
{
    const int type = uniform() < 0.5 ? 0 : 1;
    const std::string key = type == 0 ? "fishB" : "fishA";
    auto clip = kit::bitmapClip::create(image(key), "stop", false);
    auto shadow = kit::bitmapClip::create(image(key + "_shadow"), "stop", false);
    if (swimming) clip->gotoAndPlay(std::string("swim,swim_end,loop"));
    auto f = fish::create(clip, type);
    shadow->setPosition(f->vX + 24, f->vY + 24);
    shadow->setRotation(f->vAngle);
    vBCBG->addChild(shadow);
    vBCBG->addChild(f);
    vFishList.push_back(f);
    vShadowList.push_back(shadow);
}

int Game213::freeFish() const
{
    return int(std::count_if(vFishList.begin(), vFishList.end(), [](const auto& f) { return f->isFree(); }));
}

int Game213::minFreeFish(int64_t playedMs) { return playedMs < 10000 ? 5 : playedMs < 20000 ? 4 : 3; }

void Game213::showHandHelp()
{
    vHandRestart = 2;
    for (int s = 0; s < 2; ++s) {
        if (s == 1 && !sideNeedHelp(1)) continue;
        const Vec2 at = s == 0 ? Vec2{510, 860} : Vec2{100, 100};
        if (vHandHelp[size_t(s)])
            vInterface->handLongTap(s, at, 1);
        else
            vInterface->handShortTap(s, at);
        vHandHelp[size_t(s)] = !vHandHelp[size_t(s)];
    }
}

void Game213::onStartGame()
{
    for (auto& p : {vPuppet1, vPuppet2})
        if (auto* m = asPuppet(p)) m->animIdle();
    for (auto& f : vFishList)
        if (f->vBitmapClip) f->vBitmapClip->gotoAndPlay(std::string("swim,swim_end,loop"));
    vPlaying = true;
    startGame();
}

// Touches -------------------------------------------------------------------------------------

void Game213::onEventDown(const MyTouch& touch) { press(touch.y > kMid ? 0 : 1); }

void Game213::onEventUp(const MyTouch& touch) { release(touch.y > kMid ? 0 : 1); }

void Game213::press(int side)
{
    if (!vPlaying || !vSPuppet1) return;
    std::string& phase = phaseOf(side);
    if (phase == "rotate") {
        phase = "launch";
        sfxSwipe();
    } else if (phase == "stop") {
        take(side);
    }
}

void Game213::release(int side)
{
    if (!vPlaying || !vSPuppet1) return;
    std::string& phase = phaseOf(side);
    if (phase != "launch") return;
    phase = "stop";
    if (auto h = angler(side).hookClip()) h->gotoAndPlay(std::string("launch"));
}

void Game213::take(int side)
{
    fisherPuppet& a = angler(side);
    std::string& phase = phaseOf(side);
    phase = a.takeFish(vDT);
    if (phase == "rotate") {
        sfxBad(0.5);
        return;
    }
    const int p = a.vScore;
    const int n = int(a.vFishList.size());
    if (side == 0) vNBFishAchiev = std::max(vNBFishAchiev, n);
    sfxGood();
    vInterface->addScoreSide(side, p);
    if (auto* m = asPuppet(side == 0 ? vPuppet1 : vPuppet2)) m->animGood();
    const Vec2 tip = a.hookTipPos();
    if (auto picture = image("particle_win"))
        kit::particleManager::getInstance().showParticles(
            *vGame, Point{tip.x, tip.y}, picture,
            {.power = 0.1 + 0.05 * p, .side = side, .fast = true, .sided = true, .spin = true, .endless = false, .speed = 1});
    a.vScore = 0;
    const Vec2 h = a.hookPos();
    for (int i = 0; i < n; ++i) {
        const auto& f = a.vFishList[size_t(i)];
        const double t = 2 * std::numbers::pi * i / n;
        if (auto label = image(f->vType == 1 ? "infoscore1" : "infoscore2"))
            vInterface->addInfoVanish(kit::bitmapClip::create(label), h.x + 32 * std::cos(t), h.y + 32 * std::sin(t),
                                      side == 0 ? 0 : 180);
        for (size_t k = 0; k < vFishList.size(); ++k)
            if (vFishList[k] == f) {
                removeFishAt(k);
                break;
            }
    }
    a.reset();
}

void Game213::removeFishAt(size_t index)
{
    vFishList[index]->removeFromParent();
    vShadowList[index]->removeFromParent();
    vShadowList[index]->destroy();
    vFishList.erase(vFishList.begin() + std::ptrdiff_t(index));
    vShadowList.erase(vShadowList.begin() + std::ptrdiff_t(index));
}

// The frame -----------------------------------------------------------------------------------

void Game213::onFrame(double dt)
{
    if (!vPlaying || isGameOver() || !vSPuppet1) return;
    vDT = dt * 60;
    if (vBCWater) {
        vBCWater->setX(vBCWater->x() - 0.25);
        if (vBCWater->x() <= -kWaterPeriod) vBCWater->setX(vBCWater->x() + kWaterPeriod);
    }
    for (int s = 0; s < 2; ++s)
        if (auto h = angler(s).hookClip(); h && h->currentFrame() == 24) sfxPlay("g213_sfx_plouf");
    const int64_t t = now();
    for (size_t i = 0; i < vFishList.size(); ++i) {
        auto& f = vFishList[i];
        f->update(vSPuppet1.get(), vSPuppet2.get());
        if (f->biteSound) {
            f->biteSound = false;
            sfxPlay("g213_sfx_plouf");
        }
        vShadowList[i]->setPosition(f->vX + 24, f->vY + 24);
        vShadowList[i]->setRotation(f->vAngle);
    }
    vPhase1 = vSPuppet1->update(vPhase1, vDT);
    vPhase2 = vSPuppet2->update(vPhase2, vDT);
    while (freeFish() < minFreeFish(t)) addFish(true);
}

// The computer --------------------------------------------------------------------------------

void Game213::endCustomDrag()
{
    if (!vCustomDrag) return;
    auto drag = vCustomDrag;
    vCustomDrag.reset();
    iaEndCustomDrag(drag);
}

void Game213::chooseTarget()
{
    std::shared_ptr<fish> best;
    double bestWay = -1;
    for (const auto& f : vFishList) {
        if (!f->isFree() || f->vX <= 10 || f->vX >= 600) continue;
        const double way = f->vSpeedX > 0 ? field::kWidth - f->vX : f->vX;
        if (way > bestWay) {
            bestWay = way;
            best = f;
        }
    }
    if (!best) return;
    const int level = iaLevel();
    const double lead = level == 1 ? 200 : level == 2 ? 100 : 0;
    const double ahead = (best->vType == 1 ? 100 : 200) + lead;
    const double ax = best->vX + (best->vSpeedX > 0 ? ahead : -ahead);
    const double ay = best->vY + 64;
    if (ax < 10 || ax > 600) return;
    const Vec2 p = vSPuppet2->pivot();
    const double angle = std::atan2(p.y - ay, p.x - ax) * kDeg;
    // An angle the sweep never comes near is dropped; the next step looks for another fish.
    if (angle < fisherPuppet::kAngleStart - 4 || angle > fisherPuppet::kAngleEnd + 4) return;
    vTargetFish = best;
    vLaunchDist = std::min(kMaxLaunchDist, std::hypot(ax - p.x, ay - p.y));
    vLaunchAngle = angle;
}

void Game213::onFrameIA(double)
{
    if (!vPlaying || isGameOver() || !vSPuppet2) return;
    const int64_t t = now();
    // A held press outlives its launch only when the launch ended some other way.
    if (vCustomDrag && vPhase2 != "launch") endCustomDrag();
    if (vPhase2 == "rotate") {
        if (t < vIAWaitTimer) return;
        vIAWaitTimer = 0;
        if (vTargetFish && (vTargetFish->vKilled || vTargetFish->vHooked)) vTargetFish.reset();
        if (!vTargetFish) {
            chooseTarget();
            return;
        }
        if (std::abs(vSPuppet2->vAngle - vLaunchAngle) <= 4 && !vCustomDrag) {
            vLastDist = -1;
            vCustomDrag = iaStartCustomDrag(100, 100);
        }
    } else if (vPhase2 == "launch") {
        if (!vCustomDrag) return;
        const Vec2 p = vSPuppet2->pivot();
        const Vec2 h = vSPuppet2->hookPos();
        const double d = std::hypot(h.x - p.x, h.y - p.y);
        const bool near = std::abs(d - vLaunchDist) <= 10;
        const bool crossed = vLastDist >= 0 && (vLastDist - vLaunchDist) * (d - vLaunchDist) <= 0;
        const bool turned = vSPuppet2->vFrameSpeed < 0;
        vLastDist = d;
        if (near || crossed || turned)        if (near || crossed || turned) endCustomDrag();
    } else if (vPhase2 == "stop") {
        if (t < vIAWaitTimer) return;
        // The hook first gets a wait to float in: a tap the moment it lands would reel in an
        // empty hook every time.
        const bool landed = vIAWaitTimer == 0;
        vIAWaitTimer = t + int64_t(vIAWait) + std::lround(uniform() * vIAWaitRandom);
        if (landed) return;
        iaDoTap(100, 100, 0.2);
        if (vTargetFish) {
            const double hx = vSPuppet2->hookPos().x;
            const bool past = vTargetFish->vSpeedX > 0 ? vTargetFish->vX > hx + 64 : vTargetFish->vX < hx - 64;
            if (vTargetFish->vHooked || vTargetFish->vKilled || past) vTargetFish.reset();
        }
    }
}

// The end -------------------------------------------------------------------------------------

void Game213::onTimeUp() {}

void Game213::onEndGame(int winner)
{
    vPlaying = false;
    endCustomDrag();
    for (auto& f : vFishList)
        if (f->vBitmapClip) f->vBitmapClip->stop();
    if (vBCBG) vBCBG->stop();
    if (vBCWater) vBCWater->stop();
    if (winner == 0 && vNBFishAchiev >= 7) submitAchieve();
    if (auto* m = asPuppet(vPuppet1)) winner == 0 ? m->animWin() : m->animLose();
    if (auto* m = asPuppet(vPuppet2)) winner == 1 ? m->animWin() : m->animLose();
}

void Game213::addHashState(StateHash& hash) const
{
    hash.add(vPhase1);
    hash.add(vPhase2);
    hash.add(vNBFishAchiev);
    hash.add(int(vFishList.size()));
    for (const auto& a : {vSPuppet1, vSPuppet2})
        if (a) {
            hash.add(a->vAngle);
            hash.add(a->vFrame);
            hash.add(int(a->vFishList.size()));
        }
    for (const auto& f : vFishList) {
        hash.add(f->vType);
        hash.add(f->vX);
        hash.add(f->vY);
        hash.add(f->vHooked);
    }
}

void Game213::onDestroy()
{
    vPlaying = false;
    vCustomDrag.reset();
    vTargetFish.reset();
    if (vGame) vGame->removeChildren();
    for (auto& a : {vSPuppet1, vSPuppet2})
        if (a) a->destroy();
    for (auto& c : {vBCPuppet1, vBCPuppet2, vBCBG})
        if (c) c->destroy();
    for (auto& f : vFishList) f->destroy();
    for (auto& s : vShadowList) s->destroy();
    vFishList.clear();
    vShadowList.clear();
    vSPuppet1.reset();
    vSPuppet2.reset();
    vBCPuppet1.reset();
    vBCPuppet2.reset();
    vBCBG.reset();
    vBCWater.reset();
    vPuppet1.reset();
    vPuppet2.reset();
}

} // namespace vyra::game213
