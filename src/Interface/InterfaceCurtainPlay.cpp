// The curtain interface in play: countdown, timer tab, pause, the curtain's buttons, the end of
// the game, the result curtain and the ways out.

#include <algorithm>
#include <cmath>

#include "Global.hpp"
#include "Tools/Field.hpp"
#include "Interface/GameView.hpp"
#include "Interface/InterfaceCurtain.hpp"
#include "Interface/ScoreBar.hpp"
#include "Tools/sound/GenericSound.hpp"
#include "Tools/sound/SoundManager.hpp"
#include "bitmapkit/Ticks.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

namespace {
constexpr double kFieldW = field::kWidth;
constexpr double kFieldH = field::kHeight;
constexpr double kMiddle = field::kMiddle;
constexpr double kDesignW = 640;
constexpr double kBannerSide0Y = 720;
constexpr double kBannerSide1Y = 240;
constexpr double kCountdownEnd = 1.5;
constexpr double kTicAt = 0.2;
constexpr double kBlingAt = 1.2;
constexpr double kAlertLead = 400;        // ms before an alert mark at which it sounds
constexpr double kMiddleBand = 90;        // the buttons' band around the middle line
constexpr int kButtonsWait = 1500;        // ms before the result's buttons answer
constexpr double kBannerStart = 0.5;
constexpr double kEndSound = 0.5;
constexpr double kFountainBand = 128;
constexpr double kGreySkyIn = 0.2;        // the losing side's sky turns grey in this time
constexpr double kPuppetClearance = 12;   // units between the result puppets and the buttons
constexpr double kPoseAllowance = 1.12;   // arms thrown up in a pose reach this much further
// The tab's art with its shade reaches from its edge 50 units in and 73 to each side along it.
constexpr double kTabDepth = 50;
constexpr double kTabHalfLength = 73;
constexpr double kTabMinScale = 0.5;
constexpr double kTabFullBelowBar = 0.75; // below side 0's bar when it keeps this much of its size
constexpr double kBarTrack = 24;          // the score bar's track, as drawn
constexpr double kTabBarGap = 4;
const double kDigitY[4] = {-24, -11, 4, 22};
constexpr double kDigitX = -20;
} // namespace

// Countdown ------------------------------------------------------------------------------------------

void InterfaceCurtain::addBanner(const Banner& b, std::vector<std::shared_ptr<DisplayObject>>& list)
{
    auto banner = clipOf(b.key);
    banner->gotoAndStop(b.frame);
    banner->setPosition(b.inX, b.side == 0 ? kBannerSide0Y : kBannerSide1Y);
    if (b.side == 1) banner->setRotation(180);
    if (&list == &vEndInfo && vParticle && vParticle->parent() == this)
        addChildAt(banner, size_t(childIndex(vParticle.get()) + 1));
    else
        addChildAt(banner, 0);
    list.push_back(banner);
    const double mid = kFieldW / 2;
    auto& tw = Runtime::get().tweens();
    Scope& sc = scope();
    tw.to(sc, banner, 0.2, {{Prop::X, mid}}, {.delay = b.inAt});
    tw.to(sc, banner, b.driftTime, {{Prop::X, b.driftX}}, {.ease = Ease::Linear, .delay = b.inAt + 0.2});
    tw.to(sc, banner, 0.2, {{Prop::X, b.outX}},
          {.ease = Ease::QuadIn, .delay = b.outAt, .onComplete = [w = std::weak_ptr<DisplayObject>(banner)] {
               if (auto shown = w.lock()) shown->removeFromParent();
           }});
}

void InterfaceCurtain::launchCountDown(std::function<void()> callback)
{
    if (vGameRef.destroyed()) return;
    vCountDownCallback = std::move(callback);
    vCountDownStarted = true;
    const bool twoHumans = vGameRef.iaLevel() == 0;
    // Ready: in 0.2 s, drifts until 1.2 s, out by 1.4 s.
    const Banner ready{.key = "readygo1", .inX = -305, .driftX = 325, .outX = 915, .driftTime = 1.0, .outAt = 1.2};
    addBanner(ready, vCountDownClip);
    if (twoHumans)
        addBanner({.key = "readygo1", .side = 1, .inX = 610, .driftX = 285, .outX = -305, .driftTime = 1.0, .outAt = 1.2},
                  vCountDownClip);
    // Go: in from 1.1 s, drifts towards its mark for 0.4 s but is cut short at 1.6 s.
    const Banner go{.key = "readygo2", .frame = 2, .inX = -305, .driftX = 325, .outX = 915, .inAt = 1.1,
                    .driftTime = 0.4, .outAt = 1.6};
    addBanner(go, vCountDownClip);
    if (twoHumans)
        addBanner({.key = "readygo2", .frame = 2, .side = 1, .inX = 915, .driftX = 285, .outX = -305, .inAt = 1.1,
                   .driftTime = 0.4, .outAt = 1.6},
                  vCountDownClip);
    auto& tw = Runtime::get().tweens();
    tw.delayedCall(scope(), kTicAt, [] {
        if (Global::vGenericSound) Global::vGenericSound->tictac();
    });
    tw.delayedCall(scope(), kBlingAt, [] {
        if (Global::vGenericSound) Global::vGenericSound->bling();
    });
    tw.delayedCall(scope(), kCountdownEnd, [this] {
        if (!onStage()) return;
        vCountDownClip.clear();
        auto cb = std::move(vCountDownCallback);
        vCountDownCallback = nullptr;
        if (cb) cb();
    });
}

void InterfaceCurtain::cleanCountdown()
{
    for (auto& b : vCountDownClip) b->removeFromParent();
    vCountDownClip.clear();
}

void InterfaceCurtain::onGoMenu() { cleanCountdown(); }

void InterfaceCurtain::onGameRemoved()
{
    // The intro card's click is the one listener of the interface outside the game's scope.
    vClickScope.cancel();
    vTimerSwipe = false;
    vTimerSwipeTouchId = -1;
}

// Timer tab ------------------------------------------------------------------------------------------

void InterfaceCurtain::layoutTimerTab()
{
    vBar0Length = kFieldW;
    if (vLayoutType == 1) {
        // Edge at the screen's right edge, as wide as the strip allows.
        const double strip = Global::vScoreSize + vExtraMarge;
        vTabScale = std::clamp(strip / kTabDepth, kTabMinScale, 1.0);
        const double d = kTabDepth * vTabScale, l = 2 * kTabHalfLength * vTabScale;
        vTabArea = {kFieldW + strip - d, kMiddle - l / 2, d, l};
        return;
    }
    // Layout 2 has no room beside the field: the tab lies in the bottom band, its edge on the
    // screen's bottom edge, below side 0's bar where the band is deep enough, else beside the bar,
    // which is shortened for it. A band under half the tab's depth (screens within a few percent of
    // the field's own proportion) leaves it that much over the field's bottom right corner.
    const double below = (vBand - kBarTrack) / kTabDepth;
    const bool underBar = below >= kTabFullBelowBar;
    vTabScale = underBar ? std::min(below, 1.0) : std::clamp(vBand / kTabDepth, kTabMinScale, 1.0);
    const double d = kTabDepth * vTabScale, l = 2 * kTabHalfLength * vTabScale;
    vTabArea = {kFieldW - l, kFieldH + vBand - d, l, d};
    if (!underBar) vBar0Length = kFieldW - l - kTabBarGap;
}

void InterfaceCurtain::initTimer()
{
    vTimerGraf = Sprite::make();
    vTimerGraf->setScale(vTabScale);
    // Layout 2 turns the tab a quarter to lie along the band; its digits stay upright and read
    // from left to right.
    const bool along = vLayoutType == 2;
    if (along) {
        vTimerGraf->setRotation(90);
        vTimerGraf->setPosition(vTabArea.x + vTabArea.w / 2, vTabArea.bottom());
    } else {
        vTimerGraf->setPosition(vTabArea.right(), kMiddle);
    }
    vTimerGraf->addChild(clipOf("tirette"));
    for (double y : kDigitY) {
        auto digit = clipOf("timertext");
        digit->setPosition(kDigitX, along ? -y : y);
        // The colon's dots stand side by side across the tab: turned with it they stand one
        // above the other, as a colon in a line does.
        if (along && y != kDigitY[1]) digit->setRotation(-90);
        vTimerGraf->addChild(digit);
        vTimerDigits.push_back(digit);
    }
    vTimerDigits[1]->gotoAndStop(11);
    // Beneath the curtain, which covers it when it slides in; above the bars' bands.
    addChildAt(vTimerGraf, vCurtain && vCurtain->parent() == this ? size_t(childIndex(vCurtain.get())) : 0);
    vTimerGraf->setVisible(false);
    refreshTimer();
}

std::array<int, 4> InterfaceCurtain::timerFrames() const
{
    int s = int(std::floor(vTime / 1000.0 + 0.5));
    const int m = s / 60;
    s -= 60 * m;
    const int t = s / 10;
    const int u = s - 10 * t;
    return {m + 1, 11, t + 1, u + 1};
}

void InterfaceCurtain::refreshTimer()
{
    if (!vTimerGraf) return;
    const auto f = timerFrames();
    vTimerDigits[0]->gotoAndStop(f[0]);
    vTimerDigits[2]->gotoAndStop(f[2]);
    vTimerDigits[3]->gotoAndStop(f[3]);
    if (!vTimeoutAlert.empty()) {
        if (vTime < vTimeoutAlert.front() + kAlertLead) {
            if (Global::vGenericSound) Global::vGenericSound->tictac();
            vTimeoutAlert.erase(vTimeoutAlert.begin());
            kit::Toolz::doBump(vTimerGraf);
        }
    } else if (!vTimeoutAlertEnd) {
        vTimeoutAlertEnd = true;
        if (Global::vGenericSound) Global::vGenericSound->bling();
    }
}

// Touches ------------------------------------------------------------------------------------------------

bool InterfaceCurtain::onEventDown(const MyTouch& touch)
{
    if (vGameRef.destroyed()) return false;
    if (vCurtainOpened) {
        tapMap(touch);
        return false;
    }
    // Only a finger that goes down on the tab pulls it: every other finger is the game's.
    if (vGameRef.isRunning() && !vTimerSwipe && vTabArea.contains(touch.x, touch.y)) {
        vTimerSwipe = true;
        vTimerSwipeTouchId = touch.id;
        return true;
    }
    return false;
}

void InterfaceCurtain::onEventMove(const MyTouch& touch)
{
    if (vTimerSwipe && touch.id == vTimerSwipeTouchId && !vTabArea.contains(touch.x, touch.y)) {
        vTimerSwipe = false;
        vTimerSwipeTouchId = -1;
        openPauseCurtain();
    }
}

void InterfaceCurtain::onEventUp(const MyTouch& touch)
{
    if (vTimerSwipe && touch.id == vTimerSwipeTouchId) {
        vTimerSwipe = false;
        vTimerSwipeTouchId = -1;
    }
}

void InterfaceCurtain::tapMap(const MyTouch& touch)
{
    if (kit::nowMs() < vTempoFinalCurtain) return;
    double u = (touch.x - (vLayoutType == 1 ? vExtraMarge : 0)) / kDesignW;
    if (std::abs(touch.y - kMiddle) > kMiddleBand) u = vGameRef.isGameOver() ? 0.15 : 0.5;
    auto shown = [](const std::shared_ptr<kit::bitmapClip>& b) { return b && b->visible(); };
    if (u >= 0.05 && u < 0.25) {
        if (!shown(vCurtainButtons.quit)) return;
        quitPressed();
    } else if (u >= 0.4 && u < 0.6) {
        if (!shown(vCurtainButtons.resume)) return;
        hideAllButtons();
        forceActivate();
    } else if (u >= 0.75 && u < 0.95) {
        if (!shown(vCurtainButtons.restart)) return;
        hideAllButtons();
        if (Global::vGenericSound) Global::vGenericSound->buttonSimple();
        goReplay();
    }
}

void InterfaceCurtain::quitPressed()
{
    hideAllButtons();
    isGoDone = true;
    if (Global::vGenericSound) Global::vGenericSound->buttonSimple();
    if (vGameRef.isGameOver()) {
        afterGame();
    } else {
        vGameRef.removeImages();
        goMenu();
    }
}

// Pause ---------------------------------------------------------------------------------------------------

void InterfaceCurtain::openPauseCurtain()
{
    if (vGameRef.destroyed()) return;
    if (!vGameRef.isStarted() || vCurtainOpened || !vBuilt) return;
    if (vGameRef.isGameOver()) {
        showFinalResult();
        return;
    }
    vGameRef.pauseGame();
    for (auto& side : vCurtainSide) {
        if (side.bg) side.bg->gotoAndStop("still");
        if (side.title) side.title->gotoAndStop(std::string("anim"));
    }
    vCurtainButtons.quit->setVisible(true);
    vCurtainButtons.resume->setVisible(true);
    vCurtainButtons.restart->setVisible(true);
    openCurtain({});
}

void InterfaceCurtain::forceActivate()
{
    if (vGameRef.destroyed()) return;
    if (!vCurtainOpened) return;
    // Once out of sight its contents are hidden, so that nothing of it is drawn during play.
    closeCurtain([this] {
        applyClosedState();
        vGameRef.resumeGame();
    });
}

void InterfaceCurtain::handleDeactivate() { openPauseCurtain(); }

void InterfaceCurtain::onBackButton()
{
    if (vAfterGameDone || vGameRef.destroyed()) return;
    if (!vCountDownStarted) {
        vGameRef.removeImages();
        goMenu();
        return;
    }
    if (vCurtainOpened) {
        if (vGameRef.isGameOver()) {
            afterGame();
        } else {
            vGameRef.removeImages();
            goMenu();
        }
        return;
    }
    if (vGameRef.isGameOver()) {
        showFinalResult();
        return;
    }
    openPauseCurtain();
}

// The end -----------------------------------------------------------------------------------------------------

void InterfaceCurtain::onGameOver(bool show, bool immediate)
{
    if (vGameRef.destroyed()) return;
    if (!show) return;
    auto& tw = Runtime::get().tweens();
    tw.delayedCall(scope(), immediate ? 0 : vGameOverDelay, [this] { showFinalResult(); });

    const auto& end = vGameRef.endResult();
    const int w = end ? end->winner : getWinner();
    if (w == 0 && vBarScore0) vBarScore0->showWin();
    if (w == 1 && vBarScore1) vBarScore1->showWin();

    vParticle = Sprite::make();
    addChildAt(vParticle, 0);
    if (w >= 0 && Global::vImagesInterface && Global::vImagesInterface->count("particle_win")) {
        const Rect band = w == 0 ? Rect{0, kFieldH - kFountainBand, kFieldW, kFountainBand} : Rect{0, 0, kFieldW, kFountainBand};
        kit::particleManager::getInstance().showParticles(*vParticle, band, (*Global::vImagesInterface)["particle_win"],
                                                          {.side = w, .endless = true});
    }
    tw.delayedCall(scope(), kBannerStart, [this, w] {
        const std::string k0 = w == -1 ? "endTie" : (w == 0 ? "endWinner" : "endLoser");
        const std::string k1 = w == -1 ? "endTie" : (w == 1 ? "endWinner" : "endLoser");
        addBanner({.key = k0, .inX = -305, .driftX = 325, .outX = 915, .driftTime = 2.0, .outAt = 2.2}, vEndInfo);
        addBanner({.key = k1, .side = 1, .inX = 610, .driftX = 285, .outX = -305, .driftTime = 2.0, .outAt = 2.2},
                  vEndInfo);
    });
    if (Global::vSound) {
        Global::vSound->playFX("soundGameEnd", kEndSound);
        Global::vSound->stopMusic();
    }
}

void InterfaceCurtain::showFinalResult()
{
    if (vGameRef.destroyed()) return;
    if (vFinalShown || !vBuilt || vAfterGameDone) return;
    vFinalShown = true;
    vGameRef.onResultShown();
    const auto& end = vGameRef.endResult();
    const int w = end ? end->winner : getWinner();

    for (int s = 0; s < 2; ++s) {
        Side& side = vCurtainSide[size_t(s)];
        for (int who : {s, 1 - s}) {
            const bool won = (w == who);
            auto p = vGameRef.modePuppet(who, won ? 5 : 7);
            if (!p) continue;
            placeOnSide(*p, s, who == s ? 0.7 : 0.3, 0.45);
            vCurtain->addChild(p);
            side.resultPuppets.push_back(p);
        }
    }
    fitResultPuppets();
    // Each side's own puppet in front.
    for (int s = 0; s < 2; ++s)
        if (!vCurtainSide[size_t(s)].resultPuppets.empty())
            vCurtain->addChild(vCurtainSide[size_t(s)].resultPuppets.front());
    for (auto& b : {vCurtainButtons.restart, vCurtainButtons.resume, vCurtainButtons.quit}) vCurtain->addChild(b);

    openCurtain([this] { onFinalCovered(); });
    vTempoFinalCurtain = kit::nowMs() + kButtonsWait;
    Runtime::get().onTick(scope(), [this] {
        if (vButtonsShownFinal || kit::nowMs() < vTempoFinalCurtain) return;
        vButtonsShownFinal = true;
        vCurtainButtons.quit->setAlpha(1);
        vCurtainButtons.restart->setAlpha(1);
    });

    for (int s = 0; s < 2; ++s) {
        Side& side = vCurtainSide[size_t(s)];
        if (side.bg) side.bg->gotoAndPlay(w == s ? "anim" : "lose");
        if (w != s && side.skyLost) {
            // The grey sky comes in once, over the blue one, which it then hides wholly.
            side.skyLost->setVisible(true);
            side.skyLost->setAlpha(0);
            Runtime::get().tweens().to(scope(), side.skyLost, kGreySkyIn, {{Prop::Alpha, 1}}, {.ease = Ease::Linear});
        }
        if (side.title) side.title->setVisible(false);
        if (side.puppet) side.puppet->setVisible(false);
    }
    vCurtainButtons.resume->setVisible(false);
    vCurtainButtons.quit->setVisible(true);
    vCurtainButtons.restart->setVisible(vGameRef.restartOffered());
    vCurtainButtons.quit->setAlpha(0);
    vCurtainButtons.restart->setAlpha(0);
}

void InterfaceCurtain::fitResultPuppets()
{
    // The puppets keep their places, their feet towards the player; all four shrink alike until
    // the tallest, whatever pose it strikes, stays clear of the buttons' band.
    double buttonsReach = 0;
    for (auto& b : {vCurtainButtons.restart, vCurtainButtons.resume, vCurtainButtons.quit}) {
        if (!b) continue;
        const Rect r = b->getBounds(vCurtain.get());
        if (!r.empty()) buttonsReach = std::max({buttonsReach, -r.y, r.bottom()});
    }
    double scale = 1;
    for (auto& side : vCurtainSide)
        for (auto& p : side.resultPuppets) {
            const Rect r = p->getBounds(vCurtain.get());
            // How far the puppet reaches from its feet towards the middle line.
            const double feet = std::abs(p->y());
            const double reach = side.side == 0 ? feet - r.y : r.bottom() + feet;
            const double room = feet - buttonsReach - kPuppetClearance;
            if (reach > 0 && room > 0) scale = std::min(scale, room / (reach * kPoseAllowance));
        }
    for (auto& side : vCurtainSide)
        for (auto& p : side.resultPuppets) p->setScale(p->scaleX() * scale);
}

void InterfaceCurtain::onFinalCovered()
{
    // The driver holds still while the fountain's band is taken away, so no particle of it
    // is thrown again on the way out.
    auto& particles = kit::particleManager::getInstance();
    particles.pause();
    if (vParticle) vParticle->removeFromParent();
    vParticle.reset();
    particles.resume();
    for (auto& b : vEndInfo) b->removeFromParent();
    vEndInfo.clear();
    if (vBarScore0) vBarScore0->setVisible(false);
    if (vBarScore1) vBarScore1->setVisible(false);
    vGameRef.pauseGame();
    vGameRef.removeGame();
    if (Global::vGenericSound) Global::vGenericSound->playOutro();
    // Covered in the background (sent there after the end): the outro waits at its start for
    // the return, when the shell resumes the sound.
    if (!Runtime::get().active() && Global::vSound) Global::vSound->pauseLoop();
}

void InterfaceCurtain::afterGame()
{
    if (vAfterGameDone) return;
    vAfterGameDone = true;
    vGameRef.removeImages();
    vGameRef.destroy();
    releaseTitleCard();
    const auto& end = vGameRef.endResult();
    const double f0 = end ? end->fraction0 : getFraction(0);
    const double f1 = end ? end->fraction1 : getFraction(1);
    const int64_t ms = end ? end->millisPlayed : getTimerPlayed();
    vGameRef.playersLeave(true, f0, f1, ms);
}

void InterfaceCurtain::goReplay()
{
    if (vAfterGameDone) return;
    vAfterGameDone = true;
    vGameRef.destroy();
    releaseTitleCard();
    isGameReplay = true;
    vGameRef.replay();
}

} // namespace vyra
