/*
 * Leads two players from their readiness taps to a chosen game and gives the answer to a callback
 * at most once. After create() the path runs through convertArt(), start(), showReadiness(), the
 * taps and slideOut() to goGameChoice(), and from a choice through launchGame() to finishGame(). A
 * duel between two computers leaves that path at the first tap and ends in finishResult() without
 * a game. vRunning, vCancelled and vAnswered turn away taps and timers that come too late. Leaving
 * the display empties the intro through cleanUp().
 */
#include "GameMode/DuelIntro.hpp"

#include <utility>

#include "GameMode/GameMode.hpp"
#include "Global.hpp"
#include "Tools/ArtTable.hpp"
#include "Tools/widgets/BoldLabel.hpp"
#include "Tools/sound/GenericSound.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/Tween.hpp"
#include "Tools/puppets/MyPuppet.hpp"

namespace vyra {

namespace {
// Layout on the 640 x 960 design area; side 1's elements mirror side 0's, turned by 180 degrees.
constexpr double kCentreX = 320;
// Each pair of heights adds up to 960, as 864 and 96 do here, so that both players see the same
// picture from their own end.
constexpr double kPuppetY0 = 864;
constexpr double kPuppetY1 = 96;
constexpr double kLabelY0 = 931.2;
constexpr double kLabelY1 = 28.8;
constexpr double kReadyX = 520;
constexpr double kReadyY0 = 640;
constexpr double kReadyY1 = 320;
constexpr double kReadyPulse = 1.12;
/// The two puppets face each other from both ends; at this size they keep apart.
constexpr double kPuppetScale = 0.64;
// Half the design height: enough to carry the tap hint from 640 to 1120, or from 320 to -160, and
// so past its own edge.
constexpr double kSlide = 480;
constexpr double kSlideTime = 0.3;
/// A computer's readiness tap follows its opponent's after this long.
constexpr double kIATapDelay = 0.3;
/// A computer duel's result is shown this long before it is handed back.
constexpr double kIAResultTime = 2.5;

constexpr double kIconY0 = 720;
constexpr double kIconY1 = 240;
constexpr double kIconScale = 0.8;
constexpr double kBump = 1.2;
constexpr double kBumpHalf = 0.15;
// Long enough for the bump of the icons to finish: six half swings of 0.15 s take 0.9 s.
constexpr double kPickWait = 1;
constexpr double kFadeTime = 0.25;
// Slightly longer than kFadeTime, so the picture has faded out before the game is handed over.
constexpr double kHandOver = 0.3;
constexpr Vec2 kQuitPos{80, 480};

Tweens& tweens() { return Runtime::get().tweens(); }

// Gives null for a key that is unknown or has no picture. The callers here test for it, so missing
// art costs one element and not the intro.
std::shared_ptr<kit::bitmapClip> player(const ImageCache& images, const std::string& key)
{
    auto it = images.find(key);
    if (it == images.end() || !it->second) return nullptr;
    return kit::bitmapClip::create(it->second);
}
} // namespace

std::shared_ptr<DuelIntro> DuelIntro::create(UserPtr user1, UserPtr user2, int choice, GameCallback callback)
{
    // The conversion is started from here and not from the constructor, because convertArt() needs
    // self(), which requires a finished shared object. The callback is stored first, so it is in
    // place however soon the art is ready.
    auto intro = std::make_shared<DuelIntro>(std::move(user1), std::move(user2), choice);
    intro->vGameCallback = std::move(callback);
    intro->convertArt();
    return intro;
}

std::shared_ptr<DuelIntro> DuelIntro::createIA(UserPtr user1, UserPtr user2, ResultCallback callback)
{
    // The choice is fixed to CHOICE_IAVSIA and just the result callback is set, so such a duel has
    // to answer through finishResult().
    auto intro = std::make_shared<DuelIntro>(std::move(user1), std::move(user2), GameMode::CHOICE_IAVSIA);
    intro->vResultCallback = std::move(callback);
    intro->convertArt();
    return intro;
}

DuelIntro::DuelIntro(UserPtr user1, UserPtr user2, int choice)
    : vUser1(std::move(user1)), vUser2(std::move(user2)), vGameChoice(choice)
{
    name = "DuelIntro";
    if (Global::vGames) vGames = Global::vGames->getPlayableGames();
}

// cleanUp() belongs to leaving the display, so an intro that was never shown needs its art
// released here.
DuelIntro::~DuelIntro() { Global::destroyCache(vImages); }

void DuelIntro::convertArt()
{
    // The intro's art: the game icons' backdrop, the quit button, the mosaic's achievements
    // button, and the readiness stage and tap hint.
    std::weak_ptr<DuelIntro> weak = std::static_pointer_cast<DuelIntro>(self());
    convertMenuArt(vImages,
                   {{"gameiconbg", "GameIconBG"},
                    {"buttonquit", "MenuButton_Quit"},
                    {"button_achieve", "MenuButton_Achieve"},
                    {"duelstage", "DuelIntroStage"},
                    {"duelready", "DuelIntroReady"},
                    {"msgboxbg", "MsgboxBG"}},
                   vScope, [weak] {
                       if (auto d = weak.lock()) {
                           // Set before the call, because start() refuses to run without it.
                           d->vArtDone = true;
                           d->start();
                       }
                   });
}

// Readiness -----------------------------------------------------------------------------------

void DuelIntro::start()
{
    // The intro begins once its art is in and it stands on the display, whichever comes last.
    if (vStarted || vCancelled || !vArtDone || !onStage()) return;
    vStarted = true;
    const bool iaDuel = vGameChoice == GameMode::CHOICE_IAVSIA;
    // Without puppets a duel with a human goes straight to the choice. A computer duel still shows
    // them, because its result is triggered by a tap on this page.
    if (!iaDuel && !vShowPuppets) {
        goGameChoice();
        return;
    }
    showReadiness();
}

// Everything is placed in design coordinates inside a group that itself stays at the origin, so
// sliding a player in or out means moving one Y value. Each part is turned by itself, not the
// group.
std::shared_ptr<Sprite> DuelIntro::makeUserSprite(const UserPtr& user, int side)
{
    auto group = Sprite::make();
    group->name = side == 0 ? "userSprite1" : "userSprite2";
    const double puppetY = side == 0 ? kPuppetY0 : kPuppetY1;
    const double labelY = side == 0 ? kLabelY0 : kLabelY1;
    const double turn = side == 0 ? 0 : 180;
    if (auto stageArt = player(vImages, "duelstage")) {
        stageArt->setPosition(kCentreX, puppetY);
        // Frames count from 1, so side 0 shows frame 1 and side 1 frame 2.
        stageArt->gotoAndStop(side + 1);
        stageArt->setRotation(turn);
        group->addChild(stageArt);
    }
    if (auto puppet = user->getPuppet(MyPuppet::ANIM_VS)) {
        puppet->name = "puppet";
        puppet->setPosition(kCentreX, puppetY);
        puppet->setRotation(turn);
        puppet->setScale(kPuppetScale);
        group->addChild(puppet);
    }
    if (auto label = Runtime::get().library().create("MenuLabel")) {
        label->gotoAndStop(1);
        // The name is escaped because the label reads HTML: a "<" typed by a player must appear as
        // a character and not open a tag.
        setBoldLabel(*label, "txtLabel", TextField::escapeHtml(user->vUsername));
        label->name = "label";
        label->setPosition(kCentreX, labelY);
        label->setRotation(turn);
        group->addChild(label);
    }
    // A human is shown where to tap; a computer taps by itself.
    if (!user->isIA() && vGameChoice != GameMode::CHOICE_IAVSIA) {
        auto hint = Sprite::make();
        hint->name = "ready";
        if (auto art = player(vImages, "duelready")) hint->addChild(art);
        if (auto text = Runtime::get().library().create("MenuLabel")) {
            text->gotoAndStop(2);
            setBoldLabel(*text, "txtLabel", Global::getText("txtDuelReady"));
            text->setY(70);
            hint->addChild(text);
        }
        // Mirrored about the centre line: 2 x 320 - 520 puts side 1's hint at 120.
        const double x = side == 0 ? kReadyX : 2 * kCentreX - kReadyX;
        hint->setPosition(x, side == 0 ? kReadyY0 : kReadyY1);
        hint->setRotation(turn);
        group->addChild(hint);
        tweens().to(vScope, hint, 0.45, {{Prop::Scale, kReadyPulse}},
                    {.ease = Ease::SineInOut, .repeat = -1, .yoyo = true});
    }
    return group;
}

void DuelIntro::showReadiness()
{
    const bool iaDuel = vGameChoice == GameMode::CHOICE_IAVSIA;
    vUserSprite1 = makeUserSprite(vUser1, 0);
    vUserSprite2 = makeUserSprite(vUser2, 1);
    addChild(vUserSprite1);
    addChild(vUserSprite2);
    // from() starts at the given offset and runs to the place the group has now, so each player
    // comes in from the own edge.
    tweens().from(vScope, vUserSprite1, kSlideTime, {{Prop::Y, kSlide}});
    tweens().from(vScope, vUserSprite2, kSlideTime, {{Prop::Y, -kSlide}});
    vClickDone1 = false;
    // In a computer duel one tap settles everything: side 1 counts as done from the start and no
    // slide is waited for. Otherwise both groups have to slide out before the choice.
    vClickDone2 = iaDuel;
    vSlidesLeft = iaDuel ? 0 : 2;
    if (Stage* st = stage()) {
        std::weak_ptr<DuelIntro> weak = std::static_pointer_cast<DuelIntro>(self());
        // The listener sits on the stage, so a tap anywhere in a half counts and not just one on
        // the puppet. It has its own scope, which lets taps be switched off while the tweens on
        // vScope run on.
        st->addListener(Global::vDebug ? EventType::MouseDown : EventType::TouchBegin, vTouchScope,
                        [weak](const Event& e) {
                            if (auto d = weak.lock()) d->onTouch(e.stageX, e.stageY);
                        });
    }
}

// Returns -1 for a tap that counts for nobody, which is one on the half of a computer that answers
// by itself. If vUser1 is a computer, the whole display stands for side 0.
int DuelIntro::sideOfTap(double y) const
{
    if (vUser1 && vUser1->isIA()) return 0;
    if (y < kMiddle) return vUser2 && vUser2->isIA() ? -1 : 1;
    return 0;
}

void DuelIntro::onTouch(double stageX, double stageY)
{
    // The event comes in stage coordinates, while the halves are defined in the intro's own.
    const int side = sideOfTap(globalToLocal({stageX, stageY}).y);
    if (side >= 0) onSideTap(side);
}

void DuelIntro::onSideTap(int side)
{
    if (vCancelled || !vRunning) return;
    // A reference, so that setting it marks the flag of the right side; further taps on that side
    // end at the next line.
    bool& done = side == 0 ? vClickDone1 : vClickDone2;
    if (done) return;
    done = true;
    if (vGameChoice == GameMode::CHOICE_IAVSIA) {
        settleIADuel();
        return;
    }
    slideOut(side);
    if (side == 0 && vUser2->isIA()) {
        std::weak_ptr<DuelIntro> weak = std::static_pointer_cast<DuelIntro>(self());
        // The computer's answer takes the same way as a real tap and meets the same guards, so a
        // choice cancelled in between stops it.
        tweens().delayedCall(vScope, kIATapDelay, [weak] {
            if (auto d = weak.lock()) d->onSideTap(1);
        });
    }
}

void DuelIntro::slideOut(int side)
{
    auto group = side == 0 ? vUserSprite1 : vUserSprite2;
    if (!group) return;
    std::weak_ptr<DuelIntro> weak = std::static_pointer_cast<DuelIntro>(self());
    tweens().to(vScope, group, kSlideTime, {{Prop::Y, side == 0 ? kSlide : -kSlide}},
                {.onComplete = [weak, side] {
                     auto d = weak.lock();
                     if (!d) return;
                     // The group is looked up again through the member, since cleanUp() may have
                     // emptied it during the slide.
                     auto& g = side == 0 ? d->vUserSprite1 : d->vUserSprite2;
                     if (g) g->removeFromParent();
                     g.reset();
                     if (--d->vSlidesLeft == 0 && d->vRunning && !d->vCancelled) {
                         d->vTouchScope.cancel();
                         d->goGameChoice();
                     }
                 }});
}

// Computer duels --------------------------------------------------------------------------------

void DuelIntro::settleIADuel()
{
    // A value of 0 or 1 means the winner is already known, so the result cannot be drawn twice.
    if (vIAvsWin >= 0) return;
    vTouchScope.cancel();
    // The higher vIA wins outright: 3 against 2 gives side 0. Equal values are settled by a coin.
    if (vUser1->vIA != vUser2->vIA)
        vIAvsWin = vUser1->vIA > vUser2->vIA ? 0 : 1;
    else
        vIAvsWin = kit::Toolz::random() < 0.5 ? 0 : 1;
    auto pose = [](const std::shared_ptr<Sprite>& group, bool win) {
        if (!group) return;
        // Found by the name that makeUserSprite() gave it; a group without a puppet is passed
        // over.
        if (auto p = std::dynamic_pointer_cast<MyPuppet>(group->childByName("puppet")))
            win ? p->animWin2() : p->animLose2();
    };
    pose(vUserSprite1, vIAvsWin == 0);
    pose(vUserSprite2, vIAvsWin == 1);
    // No game is played here, yet vLastGame still moves on to a randomly drawn one.
    if (Global::vGameMode && Global::vGames) Global::vGameMode->vLastGame = Global::vGames->getNextRandomGame();
    std::weak_ptr<DuelIntro> weak = std::static_pointer_cast<DuelIntro>(self());
    tweens().delayedCall(vScope, kIAResultTime, [weak] {
        auto d = weak.lock();
        if (!d || d->vCancelled) return;
        d->vRunning = false;
        const bool first = d->vIAvsWin == 0;
        // The winner gets 1 and the loser 0, so the result reads like that of a finished game
        // which took 1 ms.
        d->finishResult(true, first ? 1 : 0, first ? 0 : 1, 1);
    });
}

// The game choice --------------------------------------------------------------------------------

void DuelIntro::goGameChoice()
{
    // Reached from start() or from the last slide, but carried out once.
    if (vChoiceStarted || vCancelled) return;
    vChoiceStarted = true;
    vTouchScope.cancel();
    switch (vGameChoice) {
    case GameMode::CHOICE_RANDOM: goChoiceRandom(); break;
    case GameMode::CHOICE_LOSER: {
        // A loser exists only if the scores differ: 3 to 1 leads to the loser's choice, 2 to 2 to
        // the random one. vForceUserChoice on either player brings the loser's choice even at
        // equal scores.
        const bool level = vUser1->vScore == vUser2->vScore && !vUser1->vForceUserChoice && !vUser2->vForceUserChoice;
        if (level) goChoiceRandom();
        else goChoiceLoser();
        break;
    }
    case GameMode::CHOICE_FIRSTPICK: goChoiceFirstPick(); break;
    case GameMode::CHOICE_GAMEFIXED:
    default: goChoiceFixed(); break;
    }
    // The buttons are added after the choice, so they lie above its icons. vRunning is tested
    // again because goChoiceFixed() may have ended the intro already.
    if (!vCantQuitGameChoice && vRunning) addQuitButton();
    if (vGameChoice == GameMode::CHOICE_FIRSTPICK && vRunning) addAchieveButton();
}

void DuelIntro::goChoiceFixed()
{
    auto game = Global::vGameMode ? Global::vGameMode->vGameFixed : nullptr;
    if (!game) {
        // Nothing to play: the duel ends as a cancelled choice.
        vRunning = false;
        vCancelled = true;
        finishGame(nullptr);
        return;
    }
    // Skips icons and waiting: the game is handed over within this call, so the caller's callback
    // runs before goGameChoice() returns.
    if (vFixedAtOnce) {
        if (Global::vGameMode) Global::vGameMode->vLastGame = game;
        vRunning = false;
        vGame2Launch = game;
        finishGame(game);
        return;
    }
    vChoiceName = "given";
    // One icon for each end of the display, so that both players see the game the right way up.
    vStacks = {addGameIcon(game, 0), addGameIcon(game, 1)};
    for (auto& stack : vStacks) bumpIcon(stack);
    if (Global::vGenericSound) Global::vGenericSound->gamepick();
    std::weak_ptr<DuelIntro> weak = std::static_pointer_cast<DuelIntro>(self());
    tweens().delayedCall(vScope, kPickWait, [weak, game] {
        if (auto d = weak.lock()) d->launchGame(game);
    });
}

std::shared_ptr<Sprite> DuelIntro::addGameIcon(const std::shared_ptr<MyGame>& game, int side)
{
    auto stack = Sprite::make();
    stack->name = side == 0 ? "icon0" : "icon1";
    if (auto bg = player(vImages, "gameiconbg")) stack->addChild(bg);
    if (game) stack->addChild(game->getIcon());
    stack->setPosition(kCentreX, side == 0 ? kIconY0 : kIconY1);
    stack->setRotation(side == 0 ? 0 : 180);
    stack->setScale(kIconScale);
    addChild(stack);
    return stack;
}

// The target is relative to the present size: an icon at 0.8 swells to 0.96. Five repeats after
// the first run make six half swings, an even number, so it ends at the size it began with.
void DuelIntro::bumpIcon(const std::shared_ptr<DisplayObject>& stack)
{
    if (!stack) return;
    // Three swings out and back.
    tweens().to(vScope, stack, kBumpHalf, {{Prop::Scale, stack->scaleX() * kBump}},
                {.ease = Ease::QuadOut, .repeat = 5, .yoyo = true});
}

void DuelIntro::addQuitButton()
{
    auto art = player(vImages, "buttonquit");
    // Without its picture the button is left out altogether, rather than standing there unseen and
    // taking taps.
    if (!art) return;
    auto button = Sprite::make();
    button->name = "buttonquit";
    button->addChild(art);
    button->setPosition(kQuitPos.x, kQuitPos.y);
    std::weak_ptr<DuelIntro> weak = std::static_pointer_cast<DuelIntro>(self());
    button->addListener(Global::vDebug ? EventType::MouseDown : EventType::TouchBegin, vScope, [weak](const Event&) {
        if (auto d = weak.lock()) d->onCancelChoice();
    });
    addChild(button);
    vQuitButton = button;
}

void DuelIntro::launchGame(std::shared_ptr<MyGame> game)
{
    if (vCancelled || !vRunning || !game) return;
    vSwipeScope.cancel();
    if (Global::vGameMode) Global::vGameMode->vLastGame = game;
    // From here on a tap on the quit button is ignored by onCancelChoice(), and a second launch
    // ends at the first line.
    vRunning = false;
    vGame2Launch = game;
    // Children scaled down to nothing are not visible, so they need no fade.
    for (auto& child : children())
        if (child->scaleX() > 0) tweens().to(vScope, child, kFadeTime, {{Prop::Alpha, 0}});
    std::weak_ptr<DuelIntro> weak = std::static_pointer_cast<DuelIntro>(self());
    tweens().delayedCall(vScope, kHandOver, [weak, game] {
        if (auto d = weak.lock()) d->finishGame(game);
    });
}

// Answers ----------------------------------------------------------------------------------------

void DuelIntro::onCancelChoice()
{
    // Once a game is being launched or a result handed back it is too late to cancel.
    if (!vRunning) return;
    vRunning = false;
    vCancelled = true;
    vTouchScope.cancel();
    vSwipeScope.cancel();
    if (Global::vGenericSound) Global::vGenericSound->buttonSimple();
    // Each kind of duel has its own callback. For a normal one the null game is the sign of a
    // cancelled choice.
    if (vGameChoice == GameMode::CHOICE_IAVSIA)
        finishResult(false, 0, 0, 0);
    else
        finishGame(nullptr);
}

void DuelIntro::finishGame(std::shared_ptr<MyGame> game)
{
    // vAnswered is shared with finishResult(), so one answer of either kind shuts out the other.
    if (vAnswered) return;
    vAnswered = true;
    // The callback is moved into a local first, so it stays whole during the call even if the call
    // lets go of this intro.
    auto callback = std::move(vGameCallback);
    vGameCallback = nullptr;
    if (callback) callback(std::move(game));
}

void DuelIntro::finishResult(bool finished, double s1, double s2, int64_t ms)
{
    if (vAnswered) return;
    vAnswered = true;
    auto callback = std::move(vResultCallback);
    vResultCallback = nullptr;
    if (callback) callback(finished, s1, s2, ms);
}

// Removal ----------------------------------------------------------------------------------------

void DuelIntro::onStageChanged(bool added)
{
    Sprite::onStageChanged(added);
    if (!added) {
        cleanUp();
        return;
    }
    // Covers art that was ready before the intro was shown; in the other order convertArt() calls
    // start() itself. The delay of 0 takes the start out of the middle of the stage change.
    if (vArtDone && !vStarted) {
        std::weak_ptr<DuelIntro> weak = std::static_pointer_cast<DuelIntro>(self());
        tweens().delayedCall(vScope, 0, [weak] {
            if (auto d = weak.lock()) d->start();
        });
    }
}

// Gives no answer to the callbacks: an intro taken off the display before its end simply falls
// silent. The scopes are cancelled first, so no tap reaches a page half cleared, and the pictures
// go last, after the sprites that show them.
void DuelIntro::cleanUp()
{
    vTouchScope.cancel();
    vSwipeScope.cancel();
    vStacks.clear();
    vLoserStacks.clear();
    vAllIcons.clear();
    for (auto& p : vFirstPickPage) p.holder.reset(), p.strip.reset();
    removeChildren();
    vUserSprite1.reset();
    vUserSprite2.reset();
    vQuitButton.reset();
    Global::destroyCache(vImages);
}

} // namespace vyra
