// The curtain interface: its art, the layout, the curtain, the intro card and the score bars.

#include "Interface/InterfaceCurtain.hpp"

#include <algorithm>
#include <cmath>

#include "Tools/ArtTable.hpp"
#include "Tools/widgets/BoldLabel.hpp"
#include "Global.hpp"
#include "Tools/Field.hpp"
#include "Interface/GameView.hpp"
#include "Interface/ScoreBar.hpp"
#include "Tools/sound/GenericSound.hpp"
#include "Tools/sound/SoundManager.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapQueue.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

namespace {
constexpr double kFieldW = field::kWidth;
constexpr double kFieldH = field::kHeight;
constexpr double kMiddle = field::kMiddle;
constexpr double kDesignW = 640;      // curtain items are placed on the full design width
constexpr double kSlide = 0.3;
constexpr double kReplayStart = 0.05;
constexpr int kMinMarge = 50;
constexpr double kPuppetScale = 0.62;
constexpr double kIntroClearance = 6;  // units between an intro puppet's head and the title card
constexpr double kIntroSway = 1.06;    // how much further a waiting puppet reaches as it sways
constexpr double kBarGap = 38;         // half the timer tab's room between the type-1 bars
constexpr double kBarAppear = 0.3;
constexpr double kBarSlideIn = 50;
constexpr double kBannerMargin = 10;
constexpr double kWinMargin = 8;

// Works on the UTF-8 bytes one by one. Anything between '<' and '>' is copied unchanged, so markup
// tags keep their case, and each replaced letter takes as many bytes as before.
std::string upperTitle(const std::string& s)
{
    // ASCII and the accented Latin letters of U+00E0..U+00FE (not U+00F7) become capitals.
    std::string out;
    out.reserve(s.size());
    bool inTag = false;
    for (size_t i = 0; i < s.size(); ++i) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        if (c == '<') inTag = true;
        if (c == '>') inTag = false;
        if (!inTag && c >= 'a' && c <= 'z') {
            out += char(c - 32);
        } else if (!inTag && c == 0xC3 && i + 1 < s.size()) {
            unsigned char d = static_cast<unsigned char>(s[i + 1]);
            out += char(c);
            // For example, é is the pair C3 A9 and becomes C3 89, which is É. The pair is consumed
            // together, so its second byte is never examined as a letter by itself.
            out += char(d >= 0xA0 && d <= 0xBE && d != 0xB7 ? d - 0x20 : d);
            ++i;
        } else {
            out += char(c);
        }
    }
    return out;
}

std::string periodWinnerClip()
{
    const std::string p = Global::getPeriod();
    if (p == "valentin") return "ParticleWinnerValentin";
    if (p == "halloween") return "ParticleWinnerHalloween";
    if (p == "christmas") return "ParticleWinnerChristmas";
    return "ParticleWinner";
}

// The path and key are moved into the closure, which outlives this call. The text is looked up
// when the clip is prepared, not when the table row is written, and is then drawn into the
// converted picture.
ArtOptions textOptions(std::string path, std::string key)
{
    return {.margin = kBannerMargin, .prepare = [path = std::move(path), key = std::move(key)](MovieClip& clip) {
                setArtText(clip, path, Global::getText(key));
            }};
}
} // namespace

// Shared by all curtains: whoever asks for a replay sets it, and the next curtain constructed
// consumes it.
bool InterfaceCurtain::isGameReplay = false;

std::shared_ptr<InterfaceCurtain> InterfaceCurtain::create(GameView& game, std::function<void()> ready)
{
    return std::make_shared<InterfaceCurtain>(game, std::move(ready));
}

InterfaceCurtain::InterfaceCurtain(GameView& game, std::function<void()> ready)
    : vGameRef(game), vCallback(std::move(ready))
{
    vGame = &game;
    // Read once, here: a replay that is left early must not skip the next game's intro card.
    vReplay = isGameReplay;
    isGameReplay = false;
    vTimeoutAlert = {5000, 4000, 3000, 2500, 2000, 1500, 1000, 750, 500, 250, 0};
}

// The title card belongs to this one curtain, unlike the shared art in Global::vImagesInterface,
// which stays for later games.
InterfaceCurtain::~InterfaceCurtain() { releaseTitleCard(); }

Scope& InterfaceCurtain::scope() { return vGameRef.scope(); }

void InterfaceCurtain::onStageChanged(bool added)
{
    InterfaceXXX::onStageChanged(added);
    // Set-up waits for the stage because buildCurtain() measures its width. The flag goes up
    // before the work starts, so being removed and added again does not build a second curtain.
    if (added && !vSetUpDone) {
        vSetUpDone = true;
        startBase();
        setUp();
    }
}

// Each call makes a separate clip over the same shared conversion, which is how both skies and
// both bands can show one picture in different places. An unknown key, or a cache not yet made,
// hands a null conversion to the clip.
std::shared_ptr<kit::bitmapClip> InterfaceCurtain::clipOf(const std::string& key) const
{
    std::shared_ptr<kit::mcToBitmapAS3> conv;
    if (Global::vImagesInterface) {
        auto it = Global::vImagesInterface->find(key);
        if (it != Global::vImagesInterface->end()) conv = it->second;
    }
    return kit::bitmapClip::create(conv, "stop", false);
}

// Set-up ----------------------------------------------------------------------------------------

void InterfaceCurtain::setUp()
{
    const double res = Global::vResolution > 0 ? Global::vResolution : 1;
    // Every type other than 1, including the initial 0, is laid out as type 2.
    vLayoutType = Global::vInterfaceSize.type == 1 ? 1 : 2;
    vBand = Global::vScreenDelta.y / res;
    if (vLayoutType == 1) {
        // In layout 1 both side bands are gathered at the right, and the score strip takes its
        // share first. A band of 50 on each side at resolution 1 with a strip of 30 leaves 2 * 50
        // - 30 = 70; a negative remainder becomes 0.
        vExtraMarge = std::max(0, int(2 * Global::vScreenDelta.x / res - Global::vScoreSize));
        vMargeMiniDelta = 0;
    } else {
        vExtraMarge = int(vBand);
        // A band thinner than kMinMarge is drawn at that minimum and so overlaps the field. The
        // delta is the overlap: a band of 30 gives 20, a band of 50 or more gives 0. The puppets
        // are later moved inwards by this amount.
        vMargeMiniDelta = vExtraMarge < kMinMarge ? kMinMarge - vExtraMarge : 0;
    }
    layoutTimerTab();

    auto queue = kit::mcToBitmapQueue::create();
    // The interface art is queued only when the shared cache is absent; otherwise the queue
    // carries just this game's title card.
    if (!Global::vImagesInterface) {
        Global::vImagesInterface = std::make_unique<ImageCache>();
        const std::string period = Global::getPeriod();
        std::optional<Rect> margeRect;
        double margeScale = 1;
        if (vLayoutType == 1) {
            margeRect = Rect{0, 0, double(std::max(vExtraMarge, 1)), kFieldH};
        } else {
            // The margin picture covers the field's height in layout 1 but runs along its width in
            // layout 2, so it is scaled by the ratio of the two.
            margeScale = kFieldW / kFieldH;
            margeRect = Rect{0, 0, double(std::max(vExtraMarge, kMinMarge)), kFieldW};
        }
        // The first column holds the keys that clipOf() looks up. Rows using textOptions() have
        // the current language drawn into them, and the winner particle and margin follow the
        // current period, so a change of either shows only after the cache is rebuilt.
        const std::vector<ArtEntry> table = {
            {"buttonrestart", "MenuButton_Restart"},
            {"buttonresume", "MenuButton_Resume"},
            {"buttonquit", "MenuButton_Quit"},
            {"tirette", "InterfaceBarTirette"},
            {"scorestep", "InterfaceBarScoreStep", Opaque},
            {"scorearrow", "InterfaceBarScoreArrow"},
            {"scorewin", "InterfaceBarScoreWin"},
            {"scorespot", "InterfaceScoreSpot"},
            {"timertext", "InterfaceBarTimerText"},
            {"readygo1", "InterfaceGrafReady", Transparent, textOptions("mcReady.txtReady", "GameCountdownReady")},
            {"readygo2", "InterfaceGrafReady2", Transparent, textOptions("mcGo.txtGo", "GameCountdownGo")},
            {"handhelp", "HandHelp", Transparent, {.scale = vHandhelpScale}},
            {"handhelp_shorttap", "HandHelpShortTap", Transparent, {.scale = vHandhelpScale}},
            {"handhelp_swipe", "HandHelpSwipe", Transparent, {.scale = vHandhelpScale}},
            {"handhelpia", "HandHelpIA"},
            {"particle_win", periodWinnerClip(), Transparent, {.margin = kWinMargin}},
            {"curtainSky", "CurtainSideSky", Opaque, {.limitRect = Rect{-320, -240, 640, 480}}},
            {"curtainMarge", "CurtainMarge", Opaque,
             {.frames = period == "default" ? kit::FrameArg(1) : kit::FrameArg(period),
              .limitRect = margeRect,
              .prepare = [margeScale](MovieClip& clip) { clip.setScale(margeScale); }}},
            {"endWinner", "SimpleEndGameGrafWinner", Transparent, textOptions("txtTitle", "EndGameWinner")},
            {"endLoser", "SimpleEndGameGrafLoser", Transparent, textOptions("txtTitle", "EndGameLoser")},
            {"endTie", "SimpleEndGameGrafTie", Transparent, textOptions("txtTitle", "EndGameTie")},
        };
        for (const auto& row : table) queueArtEntry(*Global::vImagesInterface, row, queue);
    }

    // The title card of this game, drawn with its texts.
    ArtCache card;
    // Both texts are copied into the closure below, so preparing the card does not need to go back
    // to the game.
    const std::string title = upperTitle(vGameRef.getTitle());
    const std::string invite = vGameRef.getInvite();
    queueArtEntry(card, {"helper", "HelperGeneric", Transparent,
                         {.margin = kBannerMargin, .prepare = [title, invite](MovieClip& clip) {
                              setArtText(clip, "txtTitle", title);
                              setBoldLabel(clip, "txtInvite", invite);
                              if (auto f = std::dynamic_pointer_cast<TextField>(clip.child("txtInvite")))
                                  kit::Toolz::textReduce(*f);
                          }}},
                  queue);
    // The local map ends with this method; this member keeps the conversion for the two title
    // clips until releaseTitleCard() destroys it.
    vGameHelperBW = card["helper"];

    // The callback captures a bare pointer to this curtain, so it is guarded by the game's scope.
    queue->startConversion(scope().guard(std::function<void()>([this] { onArtReady(); })));
}

void InterfaceCurtain::onArtReady()
{
    buildCurtain();
    initTimer();
    initHandHelp();
    // Set before the callback runs, because onGameReady() does nothing until the curtain is built.
    // The callback is also moved out and cleared first, so it runs once at most and may safely
    // replace or release what it holds.
    vBuilt = true;
    auto cb = std::move(vCallback);
    vCallback = nullptr;
    if (cb) cb();
}

void InterfaceCurtain::releaseTitleCard()
{
    if (vGameHelperBW) vGameHelperBW->destroyAll();
    vGameHelperBW.reset();
}

// Curtain -----------------------------------------------------------------------------------------

void InterfaceCurtain::placeOnSide(DisplayObject& o, int side, double fx, double fy)
{
    // Vertical places count from the middle line, since the curtain itself sits at kMiddle: fy =
    // 0.25 lies a quarter of the field's height below it for side 0, and as far above it, turned
    // upside down, for side 1. The x is the same for both sides. In layout 1 it is shifted past
    // the margin strip that fills the curtain's left edge.
    const double x = kDesignW * fx + (vLayoutType == 1 ? vExtraMarge : 0);
    if (side == 0) {
        o.setPosition(x, kFieldH * fy);
        o.setRotation(0);
    } else {
        o.setPosition(x, -kFieldH * fy);
        o.setRotation(180);
    }
}

void InterfaceCurtain::buildCurtain()
{
    auto& lib = Runtime::get().library();
    vCurtain = Sprite::make();
    addChild(vCurtain);
    const double res = Global::vResolution > 0 ? Global::vResolution : 1;
    const double screenW = stage() ? stage()->stageWidth() / res : kFieldW;
    // In layout 1 the closed curtain stops short of the edge by the width of its strip: on a
    // screen 700 units wide with a margin of 40 it rests at 660, leaving the strip in view.
    vCurtainPosClosed = screenW - (vLayoutType == 1 ? vExtraMarge : 0);
    // Screens near the field's proportion leave a thin margin beside the field in layout 2: the
    // open curtain starts at the screen's left edge and its bands run across the whole screen.
    const double sideMargin = vLayoutType == 2 ? Global::vScreenDelta.x / res : 0;
    const double across = vLayoutType == 2 ? std::max(screenW, double(kFieldW)) : kFieldW;
    vCurtainPosOpened = -sideMargin;
    vCurtain->setPosition(vCurtainPosClosed, kMiddle);

    // Children are drawn in the order they are added: for each side the skies, the moving
    // backdrop, the title and the puppet, then the margin bands, the middle piece and the buttons
    // over everything.
    for (int s = 0; s < 2; ++s) {
        Side& side = vCurtainSide[size_t(s)];
        side.side = s;
        // The backdrop: its sky one opaque picture (what it covers is not drawn), what moves on it
        // live above.
        side.sky = clipOf("curtainSky");
        side.skyLost = clipOf("curtainSky");
        side.skyLost->gotoAndStop(2);
        for (auto& sky : {side.sky, side.skyLost}) {
            placeOnSide(*sky, s, 0.5, 0.25);
            vCurtain->addChild(sky);
        }
        side.bg = lib.create("CurtainSideBG");
        if (side.bg) {
            side.bg->gotoAndStop(1);
            placeOnSide(*side.bg, s, 0.5, 0.25);
            vCurtain->addChild(side.bg);
        }
        side.title = kit::bitmapClip::create(vGameHelperBW, "stop", false);
        placeOnSide(*side.title, s, 0.5, 0.17);
        vCurtain->addChild(side.title);
        // Null when the link has no puppet to give; that side then simply shows its title alone.
        side.puppet = vGameRef.modePuppet(s, 1);
        if (side.puppet) {
            side.puppet->setScale(kPuppetScale);
            // Dividing by kFieldH cancels the multiplication in placeOnSide(), so the puppet moves
            // towards the middle by exactly vMargeMiniDelta units.
            placeOnSide(*side.puppet, s, 0.5, 0.48 - vMargeMiniDelta / kFieldH);
            vCurtain->addChild(side.puppet);
            // Must follow addChild(): the fitting measures the card and the puppet in the
            // curtain's own coordinates.
            fitIntroPuppet(side);
        }
    }

    if (vLayoutType == 1) {
        auto strip = clipOf("curtainMarge");
        strip->setPosition(0, -kMiddle);
        vCurtain->addChild(strip);
        vCurtainMarge.push_back(strip);
    } else {
        auto bottom = clipOf("curtainMarge");
        // Turned by -90 degrees, the picture's length runs to the right and its width reaches up
        // from the screen's bottom edge. The top band mirrors this, starting at the right end and
        // reaching down.
        bottom->setRotation(-90);
        bottom->setPosition(0, kMiddle + vBand);
        auto top = clipOf("curtainMarge");
        top->setRotation(90);
        top->setPosition(across, -kMiddle - vBand);
        // After the quarter turn the picture's own y axis runs along the screen, so the vertical
        // scale is what lengthens the band. It is 1 when the screen is no wider than the field.
        for (auto* band : {&bottom, &top}) (*band)->setScaleY(across / kFieldW);
        vCurtain->addChild(bottom);
        vCurtain->addChild(top);
        vCurtainMarge = {bottom, top};
    }

    vCurtainMiddle = lib.create("CurtainMiddle");
    if (vCurtainMiddle) {
        vCurtainMiddle->gotoAndStop(1);
        vCurtainMiddle->setPosition(vLayoutType == 1 ? vExtraMarge : 0, 0);
        vCurtain->addChild(vCurtainMiddle);
    }

    const double dx = vLayoutType == 1 ? vExtraMarge : 0;
    vCurtainButtons.restart = clipOf("buttonrestart");
    vCurtainButtons.resume = clipOf("buttonresume");
    vCurtainButtons.quit = clipOf("buttonquit");
    // On the 640 design width the buttons stand at x = 544, 320 and 96 for restart, resume and
    // quit, on the middle line, plus the strip's width in layout 1.
    vCurtainButtons.restart->setPosition(kDesignW * 0.85 + dx, 0);
    vCurtainButtons.resume->setPosition(kDesignW * 0.5 + dx, 0);
    vCurtainButtons.quit->setPosition(kDesignW * 0.15 + dx, 0);
    for (auto& b : {vCurtainButtons.restart, vCurtainButtons.resume, vCurtainButtons.quit}) vCurtain->addChild(b);
    applyClosedState();
}

std::shared_ptr<DisplayObject> InterfaceCurtain::introCard(int side) const
{
    // The mask keeps the index within the two sides: 2 reads side 0 and 3 reads side 1.
    return vCurtainSide[size_t(side & 1)].title;
}

void InterfaceCurtain::fitIntroPuppet(Side& side)
{
    // The puppet keeps its place, its feet towards its player, and shrinks until its head
    // (ears, spikes, the reach of its waiting sway) stays clear of the title card.
    if (!side.title || !side.puppet) return;
    const Rect card = side.title->getBounds(vCurtain.get());
    const Rect body = side.puppet->getBounds(vCurtain.get());
    if (card.empty() || body.empty()) return;
    // Distances from the middle line: where the card ends (its transparent margin left out) and
    // where the puppet's feet stand and its head reaches.
    const double cardEnd = (side.side == 0 ? card.bottom() : -card.y) - kBannerMargin;
    const double feet = std::abs(side.puppet->y());
    const double head = side.side == 0 ? body.y : -body.bottom();
    const double reach = (feet - head) * kIntroSway;
    const double room = feet - cardEnd - kIntroClearance;
    // Take a card ending at 190, feet at 400 and a head at 180: reach is 220 * 1.06 = 233.2 and
    // room is 400 - 190 - 6 = 204, so the scale falls from 0.62 to about 0.54. A puppet that
    // already fits is never enlarged, and without positive room the scale is kept, as it would
    // otherwise become zero or negative.
    if (reach > room && room > 0) side.puppet->setScale(side.puppet->scaleX() * room / reach);
}

void InterfaceCurtain::showContents(bool on)
{
    for (auto& side : vCurtainSide) {
        if (side.sky) side.sky->setVisible(on);
        // Hidden in both cases, so each opening starts from the ordinary sky.
        if (side.skyLost) side.skyLost->setVisible(false);
        if (side.bg) side.bg->setVisible(on);
        if (side.title) side.title->setVisible(on);
        if (side.puppet) side.puppet->setVisible(on);
    }
    if (vCurtainMiddle) vCurtainMiddle->setVisible(on);
}

void InterfaceCurtain::hideAllButtons()
{
    for (auto& b : {vCurtainButtons.restart, vCurtainButtons.resume, vCurtainButtons.quit})
        if (b) b->setVisible(false);
}

void InterfaceCurtain::applyClosedState()
{
    showContents(false);
    hideAllButtons();
    // Closed in layout 2 the curtain lies wholly beyond the right edge: nothing to draw. In
    // layout 1 its strip stays in view beside the score strip.
    if (vLayoutType == 2 && vCurtain) vCurtain->setVisible(false);
}

// Shows the contents and slides the curtain in. The buttons are not touched here:
// applyClosedState() left them hidden, and the caller shows those it needs. If the game is
// destroyed or the curtain not yet built, the callback is dropped without being called.
void InterfaceCurtain::openCurtain(std::function<void()> callback)
{
    if (vGameRef.destroyed()) return;
    if (!vCurtain) return;
    vCurtainOpened = true;
    vCurtain->setVisible(true);
    showContents(true);
    if (Global::vGenericSound) Global::vGenericSound->slide();
    // In a replay the curtain jumps into place until startFromIntro() has set isGoDone; later
    // openings slide for the usual 0.3 seconds.
    const double time = vReplay && !isGoDone ? 0 : kSlide;
    Runtime::get().tweens().to(scope(), vCurtain, time, {{Prop::X, vCurtainPosOpened}},
                               {.ease = Ease::QuadIn, .onComplete = std::move(callback)});
}

// Only slides the curtain. Its contents stay visible on the way out, so hiding them belongs in the
// callback, as startFromIntro() does with applyClosedState(). The callback is dropped under the
// same conditions as in openCurtain().
void InterfaceCurtain::closeCurtain(std::function<void()> callback)
{
    if (vGameRef.destroyed()) return;
    if (!vCurtain) return;
    vCurtainOpened = false;
    if (Global::vGenericSound) Global::vGenericSound->slide();
    Runtime::get().tweens().to(scope(), vCurtain, kSlide, {{Prop::X, vCurtainPosClosed}},
                               {.ease = Ease::QuadIn, .onComplete = std::move(callback)});
}

void InterfaceCurtain::removeInterface(std::function<void()> callback)
{
    // The game has been left and its scope cancelled: this slide is new and runs.
    if (!vCurtain) {
        // Unlike the other two slides, this one still reports back when no curtain was built, so
        // the caller's leaving steps go on.
        if (callback) callback();
        return;
    }
    vCurtainOpened = false;
    if (Global::vGenericSound) Global::vGenericSound->slide();
    Runtime::get().tweens().to(vLeaveScope, vCurtain, kSlide, {{Prop::X, vCurtainPosClosed}},
                               {.ease = Ease::QuadIn, .onComplete = std::move(callback)});
}

// Intro card --------------------------------------------------------------------------------------------

void InterfaceCurtain::onGameReady()
{
    if (vGameRef.destroyed()) return;
    if (!vBuilt) return;
    if (Global::vSound) Global::vSound->playMusic("soundGameIntro");
    for (auto& side : vCurtainSide) {
        if (side.bg) side.bg->gotoAndPlay(2);
        if (side.title) side.title->gotoAndPlay(std::string("anim,anim_end,loop"));
    }
    if (vCurtainMiddle) vCurtainMiddle->gotoAndStop(2);
    // What the card rasterises of the curtain's drawings is kept through play, so that the
    // pause and result curtains draw at once.
    Runtime::get().keepDrawing({vCurtain});
    isGoDone = false;
    vCurtainButtons.quit->setVisible(vGameRef.quitOffered());
    // A click anywhere on the stage starts the game. The listener has a scope of its own so that
    // startFromIntro() can remove it without cancelling the rest of the game's tweens and timers.
    if (Stage* st = stage())
        st->addListener(EventType::Click, vClickScope, [this](const Event&) { startFromIntro(); });
    if (vReplay) {
        vCurtainButtons.quit->setVisible(false);
        // The click listener stays active during this short wait. Whichever comes first starts the
        // game, and isGoDone turns the other away.
        Runtime::get().tweens().delayedCall(scope(), kReplayStart, [this] { startFromIntro(); });
    }
}

void InterfaceCurtain::startFromIntro()
{
    if (vGameRef.destroyed()) return;
    if (isGoDone) return;
    // Raised before the slide begins, so a second click or the replay's delayed call cannot start
    // the game twice.
    isGoDone = true;
    vClickScope.cancel();
    // The bars become visible but keep the alpha of 0 given by hideBarScore(); appearBarScore() is
    // what brings them into sight.
    if (vBarScore0) vBarScore0->setVisible(true);
    if (vBarScore1) vBarScore1->setVisible(true);
    if (vTimerGraf) vTimerGraf->setVisible(true);
    closeCurtain([this] {
        applyClosedState();
        // The game starts only once the slide has ended and the contents are hidden, so no play
        // happens behind the curtain.
        vGameRef.startGameReal();
    });
}

// Score bars ---------------------------------------------------------------------------------------------

void InterfaceCurtain::initBarScore()
{
    // Needs the converted art, and builds the bars only once. The score maxima are read here, so
    // they must be set before the call.
    if (!Global::vImagesInterface || vBarScore0) return;
    const ArtCache& art = *Global::vImagesInterface;
    auto& lib = Runtime::get().library();
    if (vLayoutType == 1) {
        // Each bar takes half the field's height less its share of the timer tab. A tab 60 high
        // needs 30, so the minimum gap of 38 applies; one 100 high takes 50.
        const double len = kFieldH / 2 - std::max(kBarGap, vTabArea.h / 2);
        vBarScore0 = ScoreBar::create(art, vScoreMax1, vScoreMax2, len);
        // This bar starts at the bottom of the field and grows upwards; the other starts at the
        // top and grows downwards, so they meet around the timer tab.
        vBarScore0->setPosition(kFieldW + Global::vScoreSize / 2.0, kFieldH);
        vBarScore0->setRotation(-90);
        // The maxima change places, because each bar takes its own player's first and the
        // opponent's second. refreshScore() crosses the scores in the same way.
        vBarScore1 = ScoreBar::create(art, vScoreMax2, vScoreMax1, len);
        vBarScore1->setPosition(kFieldW + Global::vScoreSize / 2.0, 0);
        vBarScore1->setRotation(90);
    } else {
        vBarScore0 = ScoreBar::create(art, vScoreMax1, vScoreMax2, vBar0Length);
        const double h = vBarScore0->barHeight();
        vBarScore0->setPosition(0, kFieldH + h / 2);
        vBarScore1 = ScoreBar::create(art, vScoreMax2, vScoreMax1, kFieldW);
        vBarScore1->setPosition(kFieldW, -h / 2);
        vBarScore1->setRotation(180);
        const double mh = vExtraMarge + 2;
        for (auto* bar : {vBarScore0.get(), vBarScore1.get()}) {
            // The band's lining: the track's opaque picture, stretched (its stripes run along).
            auto back = clipOf("scorestep");
            if (!back) continue;
            back->gotoAndStop(1);
            back->setWidth(kFieldW);
            back->setHeight(mh);
            back->setPosition(0, bar == vBarScore0.get() ? -h / 2 + vExtraMarge / 2.0 : h / 2 + vExtraMarge / 2.0);
            bar->addChildAt(back, 0);
        }
    }
    // Inserting at index 0 puts the bars beneath everything added before, including the curtain,
    // which can then slide over them.
    addChildAt(vBarScore1, 0);
    addChildAt(vBarScore0, 0);
    if (vLayoutType == 1) {
        // The score strip's backdrop, beneath both bars.
        if (auto strip = lib.create("InterfaceBarScoreStep")) {
            strip->gotoAndStop(1);
            strip->setPosition(kFieldW, kMiddle);
            strip->setWidth(Global::vScoreSize + vExtraMarge);
            strip->setHeight(kFieldH);
            strip->name = "barStrip";
            addChildAt(strip, 0);
        }
    }
    vBarScore0->setVisible(false);
    vBarScore1->setVisible(false);
    // Scores set before the bars existed are kept in vScore1 and vScore2 and reach the bars here.
    refreshScore();
    hideBarScore();
}

void InterfaceCurtain::hideBarScore()
{
    if (vBarScore0) vBarScore0->setAlpha(0);
    if (vBarScore1) vBarScore1->setAlpha(0);
}

void InterfaceCurtain::appearBarScore()
{
    if (!vBarScore0 || !vBarScore1) return;
    auto& tw = Runtime::get().tweens();
    if (vLayoutType == 1) {
        // Layout 1 only fades the bars in, from the alpha of 0 that hideBarScore() left.
        tw.to(scope(), vBarScore0, kBarAppear, {{Prop::Alpha, 1}});
        tw.to(scope(), vBarScore1, kBarAppear, {{Prop::Alpha, 1}});
        return;
    }
    // The tweens below run from the given values to the current ones, so the final alpha must be
    // in place first. Side 0's bar rises 50 units from below and side 1's drops 50 from above.
    vBarScore0->setAlpha(1);
    vBarScore1->setAlpha(1);
    tw.from(scope(), vBarScore0, kBarAppear, {{Prop::Alpha, 0}, {Prop::Y, vBarScore0->y() + kBarSlideIn}});
    tw.from(scope(), vBarScore1, kBarAppear, {{Prop::Alpha, 0}, {Prop::Y, vBarScore1->y() - kBarSlideIn}});
}

void InterfaceCurtain::refreshScore()
{
    // Before initBarScore() there is nothing to update, so an early call is harmless.
    if (!vBarScore0 || !vBarScore1) return;
    vBarScore0->setScore(vScore1);
    vBarScore1->setScore(vScore2);
    vBarScore0->setScoreOther(vScore2);
    vBarScore1->setScoreOther(vScore1);
}

} // namespace vyra
