#include "Games/GameXXX.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>

#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceCurtain.hpp"
#include "Tools/Assets.hpp"
#include "Tools/Facades.hpp"
#include "Tools/sound/GenericSound.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/store/NewTag.hpp"
#include "Tools/sound/SoundManager.hpp"
#include "Tools/store/VYRA_Save.hpp"
#include "VYRA_Games.hpp"
#include "Tools/Shell.hpp"
#include "bitmapkit/Ticks.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/display/Stage.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

namespace {
constexpr double kOpenDelay = 0.3;       // interface ready to curtain opening
constexpr double kInitDelay = 0.1;       // curtain in place to initGame
constexpr double kIntroDelay = 0.1;      // onGameReady to the intro card
constexpr double kZoomBack = 0.3;        // the hand help's field back to full size
constexpr double kActivateDelay = 0.5;   // activation to resume
constexpr int kMusicPlays = 5;
constexpr int kNewGameTag = 3;

/// Every clip player in `root`, at any depth, puppets' parts included.
void collectClips(const Container& root, std::vector<std::shared_ptr<kit::bitmapClip>>& clips)
{
    for (const auto& child : root.children()) {
        if (auto clip = std::dynamic_pointer_cast<kit::bitmapClip>(child)) clips.push_back(clip);
        if (const auto* inner = child->asContainer()) collectClips(*inner, clips);
    }
}
} // namespace

std::string GameXXX::vLastMusicId;

GameXXX::GameXXX() = default;

GameXXX::~GameXXX() = default;

Tweens& GameXXX::tweens() const { return Runtime::get().tweens(); }

void GameXXX::delayedCall(double seconds, std::function<void()> fn)
{
    // A left game schedules nothing: its scope, cancelled, would take new calls again.
    if (vDestroyed) return;
    tweens().delayedCall(vScope, seconds, std::move(fn));
}

// Arrival -------------------------------------------------------------------------------------

void GameXXX::startModeSolo(int level)
{
    vIA = level;
    vIACanPlay = true;
}

void GameXXX::onStageChanged(bool added)
{
    Sprite::onStageChanged(added);
    if (added && !vArrived && !vDestroyed) arrive();
    // Taken off the display for good (a game is never shown twice): nothing of it may run on.
    if (!added && vArrived && !vDestroyed) destroy();
}

void GameXXX::arrive()
{
    vArrived = true;
    // No background lies under a game: the screen around the field is black.
    if (Global::vMain) Global::vMain->setStageColor(0x000000);
    vGame = Sprite::make();
    vGame->scrollRect = Rect{0, 0, field::kWidth, field::kHeight};
    addChildAt(vGame, 0);
    Runtime::get().onStep(vTickScope, [this] { frameStep(); });
    listenTouches();

    const int id = getGameId();
    if (Global::vImagesGameId == id && id != 0) {
        vImageReady = true;
    } else {
        removeImages();
        Global::vImagesGameId = id;
        vImageReady = false;
    }
    std::string statId = "none";
    if (Global::vMain && Global::vMain->vCurGame) statId = Global::vMain->vCurGame->vStatId;
    if (Global::vStats) Global::vStats->Stats_Event("Game", "Start", statId, vIA);
    if (Global::vNewTag && id != 0) Global::vNewTag->removeTag(kNewGameTag, id);
}

void GameXXX::listenTouches()
{
    listenTouchDown();
    Stage* st = stage();
    if (!st) return;
    st->addListener(EventType::TouchMove, vTouchScope, [this](const Event& e) {
        if (vCaptureEvents) e.stopPropagation();
        touchMove(toGame(e.stageX, e.stageY, e.touchId));
    });
    st->addListener(EventType::TouchEnd, vTouchScope, [this](const Event& e) {
        if (vCaptureEvents) e.stopPropagation();
        touchUp(toGame(e.stageX, e.stageY, e.touchId));
    });
}

void GameXXX::listenTouchDown()
{
    Stage* st = stage();
    if (!st) return;
    st->addListener(EventType::TouchBegin, vTouchDownScope, [this](const Event& e) {
        if (vCaptureEvents) e.stopPropagation();
        touchDown(toGame(e.stageX, e.stageY, e.touchId));
    });
}

void GameXXX::unlistenTouches()
{
    vTouchDownScope.cancel();
    vTouchScope.cancel();
}

MyTouch GameXXX::toGame(double stageX, double stageY, int id) const
{
    // The game is fitted from the left edge of the screen, so its own transform is exactly
    // x = screen x / scale, y = (screen y - top band) / scale.
    Vec2 p = globalToLocal({stageX, stageY});
    return MyTouch(p.x, p.y, id);
}

// From doInitGame to the intro card ----------------------------------------------------------

void GameXXX::doInitGame()
{
    if (vInterface || vDestroyed) return;
    auto ui = InterfaceCurtain::create(*this, vScope.guard(std::function<void()>([this] { onInterfaceReady(); })));
    vInterface = ui;
    addChild(ui);
}

void GameXXX::onInterfaceReady()
{
    vInterface->setVisible(false);
    if (Global::vSound) Global::vSound->stopMusic();
    delayedCall(kOpenDelay, [this] {
        vInterface->setVisible(true);
        vInterface->openCurtain([this] { onCurtainCovered(); });
    });
}

void GameXXX::onCurtainCovered()
{
    if (ModeLink::get().running()) {
        ModeLink::get().removeDuelIntro();
        if (Global::vMain) Global::vMain->cleanBackground();
    }
    delayedCall(kInitDelay, [this] { initGameNow(); });
}

void GameXXX::initGameNow()
{
    if (vInitDone) return;
    vInitDone = true;
    initGame();
    if (vDestroyed) return;
    vInterface->initBarScore();
    ModeLink::get().removePreviousGameFinal();
}

void GameXXX::onGameReady()
{
    delayedCall(kIntroDelay, [this] { showIntroCard(); });
}

void GameXXX::showIntroCard()
{
    advanceTo(Phase::Intro);
    // The game's pictures and its curtains' become textures while the card shows, not in the
    // first frames of play or of a pause.
    kit::uploadPictures({&Global::vImages, Global::vImagesInterface.get()});
    vInterface->onGameReady();
    vHandHelpShader = vInterface->getShadeWhole();
    if (vHandHelpShader) addChildAt(vHandHelpShader, size_t(std::max(0, childIndex(vInterface.get()))));
    vHandHelpRunning = true;
    vGame->setScale(vHandHelpScale);
    vGame->setPosition(field::kWidth * (1 - vHandHelpScale) / 2, field::kHeight * (1 - vHandHelpScale) / 2);
}

// Hand help -----------------------------------------------------------------------------------

void GameXXX::startGameReal()
{
    advanceTo(Phase::Help);
    if (!vHandHelpShader) {
        closeHandHelp();
        return;
    }
    vTouchDownScope.cancel();
    if (Stage* st = stage())
        st->addListener(EventType::MouseDown, vHelpScope, [this](const Event&) { closeHandHelp(); });
    sfxPlay("soundGameAttention");
    if (Global::vSound) Global::vSound->stopMusic();
    handHelpTick();
}

void GameXXX::handHelpTick()
{
    if (!vHandHelpRunning || !vHandHelpShader) return;
    showHandHelp();
    // Scheduled after the hook, so that a new vHandRestart applies to this interval.
    tweens().delayedCall(vHelpScope, vHandRestart, [this] { handHelpTick(); });
}

void GameXXX::closeHandHelp()
{
    if (vHelpClosing) return;
    vHelpClosing = true;
    advanceTo(Phase::Countdown);
    vHelpScope.cancel();
    listenTouchDown();
    onCloseHandHelp();
    if (vDestroyed) return;
    vInterface->handHideAll();
    vHandHelpRunning = false;
    tweens().to(vScope, vGame, kZoomBack, {{Prop::Scale, 1}, {Prop::X, 0}, {Prop::Y, 0}},
                {.onComplete = [this] {
                     if (vHandHelpShader) vHandHelpShader->removeFromParent();
                     vHandHelpShader.reset();
                     vInterface->launchCountDown([this] { startStep(); });
                 }});
    if (vHandHelpShader)
        tweens().to(vScope, vHandHelpShader, kZoomBack,
                    {{Prop::Scale, 1 / vHandHelpScale}, {Prop::X, -field::kWidth / 2}, {Prop::Y, -field::kHeight / 2}});
    vInterface->appearBarScore();
}

// Start and frames ------------------------------------------------------------------------------

void GameXXX::startStep()
{
    vCountdownDone = true;
    vHandHelpRunning = true;
    onStartGame();
    startGame();
}

void GameXXX::startGame()
{
    if (isStarted() || vDestroyed) return;
    // Started but held until resumeGame below runs it.
    vPhase = Phase::Paused;
    if (vIA > 0) iaDoTap(-100, -100, 0.2);
    resumeGame();
    if (Global::vSound) Global::vSound->playMusic("music/g" + std::to_string(musicId()) + ".mp3", 1, kMusicPlays);
}

void GameXXX::frameStep()
{
    if (!isRunning()) return;
    // Game time moves in the runtime's fixed steps, one call a step: a late frame is a few
    // ordinary steps, never one long one.
    const double dt = kStepSeconds;
    vPlayedSteps += 1;
    vInterface->onFrame(dt);
    if (vDestroyed) return;
    onFrame(dt);
    if (vDestroyed) return;
    if (vIA > 0) iaStep(dt);
}

// Pause and resume --------------------------------------------------------------------------------

void GameXXX::pauseGame()
{
    if (vDestroyed) return;
    if (Global::vSound) Global::vSound->pauseLoop();
    if (!isStarted()) return;
    tweens().pauseAll();
    if (vPhase == Phase::Running) vPhase = Phase::Paused;
    onPauseGame();
}

void GameXXX::resumeGame()
{
    if (isGameOver() || vDestroyed) return;
    if (Global::vSound) Global::vSound->resumeLoop();
    tweens().resumeAll();
    if (vPhase == Phase::Paused) vPhase = Phase::Running;
    onResumeGame();
    if (isStarted()) deliverHeldReleases();
}

void GameXXX::handleDeactivate()
{
    if (vDestroyed) return;
    pauseGame();
    if (vInterface) vInterface->handleDeactivate();
    // The zoom back from the hand help would start the countdown in the background: it waits
    // with the countdown itself.
    if (vPhase == Phase::Countdown && !vCountdownDone) tweens().pauseAll();
}

void GameXXX::handleActivate()
{
    if (isGameOver() || vDestroyed) return;
    auto next = vScope.guard(std::function<void()>([this] {
        // On its pause curtain the game, and its sound, wait for the players.
        delayedCall(kActivateDelay, [this] {
            if (!vInterface || !vInterface->isPause()) resumeGame();
        });
    }));
    if (!ModeLink::get().secondIsComputer() && Global::vMain) {
        auto* main = Global::vMain;
        main->setPortrait(vScope.guard(std::function<void()>([main, next] { main->setLandscape(next); })));
    } else {
        next();
    }
}

bool GameXXX::keepsSoundPaused() const
{
    return !vDestroyed && isStarted() && !isGameOver() && vInterface && vInterface->isPause();
}

std::shared_ptr<DisplayObject> GameXXX::modePuppet(int side, int animation) const
{
    return ModeLink::get().puppet(side, animation);
}

bool GameXXX::quitOffered() const { return !ModeLink::get().cantQuitGameChoice(); }
bool GameXXX::restartOffered() const { return ModeLink::get().endGameRestart(); }

void GameXXX::playersLeave(bool finished, double fraction0, double fraction1, int64_t millis)
{
    ModeLink::get().afterGame(finished, fraction0, fraction1, millis);
}

void GameXXX::replay() { ModeLink::get().replay(); }

void GameXXX::onBackButton()
{
    if (vInterface && !vDestroyed) vInterface->onBackButton();
}

// The end --------------------------------------------------------------------------------------------

void GameXXX::onTimeout()
{
    if (isGameOver() || vDestroyed) return;
    onTimeUp();
    if (vDestroyed) return;
    onGameOver();
}

int64_t GameXXX::timePlayed() const
{
    // Without a round timer the timer reads 0 played: the time actually played counts.
    if (vInterface && vInterface->timerRunning()) return vInterface->getTimerPlayed();
    return static_cast<int64_t>(std::llround(double(vPlayedSteps) * kStepSeconds * 1000.0));
}

void GameXXX::onGameOver()
{
    if (isGameOver() || !vInterface || vDestroyed) return;
    // Everything that reports the end reads these values, taken once; from here on no score
    // changes.
    vPhase = Phase::Over;
    EndResult end;
    end.score0 = vInterface->getScore(0);
    end.score1 = vInterface->getScore(1);
    end.winner = vInterface->getWinner();
    end.fraction0 = vInterface->getFraction(0);
    end.fraction1 = vInterface->getFraction(1);
    end.millisPlayed = timePlayed();
    vEnd = end;

    if (Global::vSave) Global::vSave->addStatsGameStop(end.score0, end.score1, end.millisPlayed);
    if (Global::vAchieve) Global::vAchieve->incCounter("games_played");
    if (ModeLink::get().running()) ModeLink::get().setWinner(end.winner);
    onEndGame(end.winner);
    if (vDestroyed) return;
    vInterface->onGameOver();
}

void GameXXX::destroy()
{
    if (vDestroyed) return;
    vDestroyed = true;
    // The game's own objects first, while the base's are all still there.
    onDestroy();
    // Bursts and emitters still running on the field or the curtains go with the game: left
    // running they would draw from the random source under the next game. The game layer is
    // looked through on its own too, since the result curtain may have taken it off the screen.
    auto& bursts = kit::particleManager::getInstance();
    bursts.dropUnder(*this);
    if (vGame) bursts.dropUnder(*vGame);
    if (vPhase == Phase::Running) vPhase = Phase::Paused;
    vTickScope.cancel();
    unlistenTouches();
    vHelpScope.cancel();
    // No tween, delayed call or conversion of the game or its interface runs from now on,
    // paused or not, so the next game's resume cannot wake them.
    vScope.cancel();
    for (auto& d : vIADrags)
        if (d->graf) d->graf->removeFromParent();
    vIADrags.clear();
    vHeldIds.clear();
    vHeldReleases.clear();
    if (Global::vSound) Global::vSound->onDestroyGame();
    // The game layer goes with all it holds, so that nothing of the game stays on a display.
    // Its clip players are let go first: one made to be shown again (not cleaning itself up as
    // it leaves the stage) would otherwise play on, its end callbacks included, until the game
    // object itself is let go.
    if (vGame) {
        std::vector<std::shared_ptr<kit::bitmapClip>> clips;
        collectClips(*vGame, clips);
        for (const auto& clip : clips) clip->destroy();
        vGame->removeChildren();
        vGame->removeFromParent();
    }
    vGame.reset();
    if (vHandHelpShader) vHandHelpShader->removeFromParent();
    vHandHelpShader.reset();
    if (vInterface) vInterface->onGameRemoved();
}

void GameXXX::onResultShown() { advanceTo(Phase::Result); }

void GameXXX::advanceTo(Phase p)
{
    // The steps before the start only ever move the phase on.
    if (vPhase < p) vPhase = p;
}

void GameXXX::removeGame()
{
    if (vGame) vGame->removeFromParent();
    if (vHandHelpShader) vHandHelpShader->removeFromParent();
    vHandHelpShader.reset();
    if (Global::vSound) Global::vSound->onDestroyGame();
}

void GameXXX::removeImages()
{
    Global::destroyCache(Global::vImages);
    Global::vImagesGameId = -1;
}

void GameXXX::removeInterface(std::function<void()> done)
{
    if (vInterface)
        vInterface->removeInterface(std::move(done));
    else if (done)
        done();
}

// Services for the games -------------------------------------------------------------------------------

int GameXXX::getGameId() const { return Global::vGames ? Global::vGames->getGameId(*this) : 0; }

std::string GameXXX::screenName() const { return "Game" + std::to_string(getGameId()); }

static std::string introText(const char* suffix)
{
    int id = 0;
    if (Global::vMain && Global::vMain->vCurGame) id = Global::vMain->vCurGame->vId;
    if (id == 0) return "";
    return Global::getText("Game" + std::to_string(id) + suffix);
}

std::string GameXXX::getTitle() const { return introText("_title"); }
std::string GameXXX::getInvite() const { return introText("_invite"); }

int GameXXX::getHandicap(int side)
{
    if (!vHandicap) {
        auto& link = ModeLink::get();
        vHandicap = link.running() ? std::pair{link.handicap(0), link.handicap(1)} : std::pair{0, 0};
    }
    return side == 0 ? vHandicap->first : vHandicap->second;
}

bool GameXXX::sideNeedHelp(int side) const
{
    auto& link = ModeLink::get();
    return !(side == 1 && link.running() && link.secondIsComputer());
}

double GameXXX::chance() { return Runtime::get().random().next(); }
double GameXXX::iaChance() { return kit::Toolz::random(); }

void GameXXX::endPoses(MyPuppet* side0, MyPuppet* side1, int winner)
{
    MyPuppet* puppets[] = {side0, side1};
    for (int side = 0; side < 2; ++side)
        if (MyPuppet* p = puppets[side])
            ModeLink::get().playPuppet(*p, winner == side ? MyPuppet::ANIM_WIN : MyPuppet::ANIM_LOSE);
}

void GameXXX::endFaces(MyPuppet* side0, MyPuppet* side1, int winner)
{
    MyPuppet* puppets[] = {side0, side1};
    for (int side = 0; side < 2; ++side)
        if (MyPuppet* p = puppets[side]) p->changeFace(winner == side ? MyPuppet::FACE_HAPPY : MyPuppet::FACE_SAD);
}

void GameXXX::react(const std::shared_ptr<MyPuppet>& puppet, bool good)
{
    if (!puppet) return;
    if (good)
        puppet->animGood();
    else
        puppet->animBad();
}

void GameXXX::submitAchieve()
{
    auto& link = ModeLink::get();
    if (!link.running() || !link.firstIsHuman() || !link.secondIsComputer() || link.computerLevel() < 2) return;
    if (Global::vAchieve) Global::vAchieve->onAchievDone("game_" + std::to_string(getGameId()));
}

void GameXXX::sfxPlay(const std::string& name, double volume)
{
    if (Global::vSound) Global::vSound->playFX(name, volume);
}

void GameXXX::sfxGood(double volume) { sfxPlay("g0_sfx_score-good", volume); }
void GameXXX::sfxBad(double volume) { sfxPlay("g0_sfx_score-bad", volume); }
void GameXXX::sfxChoc(double volume) { sfxPlay("g0_sfx_choc", volume); }
void GameXXX::sfxRelease(double volume) { sfxPlay("g0_sfx_release", volume); }
void GameXXX::sfxSwipe(double volume) { sfxPlay("g0_sfx_swipe", volume); }
void GameXXX::sfxTap(double volume) { sfxPlay("g0_sfx_tap", volume); }

int GameXXX::musicId() const
{
    const int id = getGameId();
    auto record = Global::vGames ? Global::vGames->getGameFromId(id) : nullptr;
    return record && record->vMusic != 0 ? record->vMusic : id;
}

std::shared_ptr<kit::mcToBitmapAS3> GameXXX::image(const std::string& key) const
{
    auto it = Global::vImages.find(key);
    if (it != Global::vImages.end() && it->second) return it->second;
    assets::noteMissing("picture " + key + " of game " + std::to_string(getGameId()));
    return nullptr;
}

void GameXXX::convertArt(std::vector<ArtEntry> table, std::function<void()> done)
{
    if (vDestroyed) return;
    if (vImageReady) {
        if (done) done();
        return;
    }
    convertArtTable(Global::vImages, table, vScope, std::move(done));
}

void GameXXX::convertArt(std::vector<ArtEntry> table)
{
    convertArt(std::move(table), [this] {
        prepareGame();
        onGameReady();
    });
}

// Phase and replay hash ---------------------------------------------------------------------------------

const char* GameXXX::phaseName(Phase p)
{
    switch (p) {
    case Phase::Loading: return "loading";
    case Phase::Intro: return "intro";
    case Phase::Help: return "help";
    case Phase::Countdown: return "countdown";
    case Phase::Running: return "running";
    case Phase::Paused: return "paused";
    case Phase::Over: return "over";
    case Phase::Result: return "result";
    }
    return "loading";
}

} // namespace vyra
