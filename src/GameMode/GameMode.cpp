#include "GameMode/GameMode.hpp"

#include <utility>

#include "GameMode/DuelIntro.hpp"
#include "GameMode/ModeArt.hpp"
#include "GameMode/UserSelection.hpp"
#include "Global.hpp"
#include "Menu/MainBG.hpp"
#include "Menu/Screen.hpp"
#include "Tools/widgets/MsgBox.hpp"
#include "Tools/Facades.hpp"
#include "Tools/sound/GenericSound.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "VYRA_Games.hpp"
#include "Tools/Shell.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/tween/Tween.hpp"
#include "Tools/puppets/MyPuppet.hpp"

namespace vyra {

namespace {
constexpr int kPhaseSlots = 1;
constexpr int kPhasePlay = 2;

// The celebration bursts of a final result: where, how strong and how often.
constexpr double kBurstMargin = 0.2;
constexpr double kBurstSpread = 0.6;
constexpr double kBurstPower = 0.4;
constexpr double kBurstPowerSpread = 0.3;
constexpr double kBurstWait = 0.2;
constexpr double kBurstWaitSpread = 0.5;

// The rules page, as fractions of the mode area: one copy at the top, or two facing copies.
const Vec2 kRulesTop{0.5, 0.25};
const Vec2 kRulesCentre{0.5, 0.5};

Tweens& tweens() { return Runtime::get().tweens(); }
} // namespace

GameMode::GameMode() { name = "GameMode"; }

GameMode::GameMode(const std::string& className, int minPlayers, int maxPlayers, bool endGameRestart)
    : vNbPlayersMin(minPlayers), vNbPlayersMax(maxPlayers), vEndGameRestart(endGameRestart),
      vGameModeTitle(className)
{
    name = className;
}

GameMode::~GameMode() = default;

void GameMode::construct()
{
    Global::destroyCache(Global::vImagesGameMode);
    showBG();
    Global::startInterfaceMusic();
}

void GameMode::showBG()
{
    if (!Global::vMainBG) return;
    Global::vMainBG->setBG(Global::getPeriod() == "halloween" ? "bg/bg_simpleplay_halloween.jpg"
                                                              : "bg/bg_simpleplay.jpg",
                           false);
}

// Start and players ---------------------------------------------------------------------------

void GameMode::initGameMode(int nbPlayers, int nbRounds, int gameChoice)
{
    Global::vGameMode = std::static_pointer_cast<GameMode>(self());
    vNbPlayers = nbPlayers;
    vNbRounds = nbRounds;
    vGameChoice = gameChoice;
    vPhase = kPhaseSlots;
    vUsers.clear();
    openUserSelection();
}

void GameMode::openUserSelection()
{
    if (vSelection) vSelection->removeFromParent();
    std::weak_ptr<GameMode> weak = std::static_pointer_cast<GameMode>(self());
    vSelection = UserSelection::create(
        vNbPlayers,
        [weak](bool ok, std::vector<UserPtr> players) {
            if (auto m = weak.lock()) m->onUserSelection(ok, std::move(players));
        },
        vNbPlayersMin, vNbPlayersMax);
    addChild(vSelection);
}

void GameMode::onUserSelection(bool ok, Users players)
{
    removeChildren();
    if (!ok) {
        Global::vShortCutGameModes = !vSimplePlay;
        if (Global::vMain) Global::vMain->goMainMenu();
        return;
    }
    vPhase = kPhasePlay;
    vUsers = std::move(players);
    vNbPlayers = static_cast<int>(vUsers.size());
    for (auto& u : vUsers) {
        if (!u) continue;
        // Human records live for the whole run: a choice mark left by an earlier mode must
        // not decide who picks in this one.
        u->vForceUserChoice = false;
        if (u->isIA()) u = u->duplicateIA();
    }
    init();
}

// Duels ---------------------------------------------------------------------------------------

void GameMode::startDuel(UserPtr a, UserPtr b)
{
    if (vDestroyed || !Global::vGameMode || !a || !b) return;
    // One duel at a time: a second call while one is prepared or played would otherwise
    // replace the first one's players under its puppet preparation.
    if (vDuelRunning) return;
    vDuelRunning = true;
    const uint64_t duel = ++vDuelCount;
    vDuelIA = 0;
    vDuelSwap = false;
    vUser1 = std::move(a);
    vUser2 = std::move(b);
    std::weak_ptr<GameMode> weak = std::static_pointer_cast<GameMode>(self());
    MyPuppet::prepareUsers({vUser1, vUser2}, vScope.guard(std::function<void()>([weak, duel] {
                               if (auto m = weak.lock()) m->continueDuel(duel);
                           })));
}

void GameMode::continueDuel(uint64_t duel)
{
    if (vDestroyed || duel != vDuelCount || !vDuelRunning) return;
    std::weak_ptr<GameMode> weak = std::static_pointer_cast<GameMode>(self());
    if (vUser1->isIA() && vUser2->isIA()) {
        vDuelIntro = DuelIntro::createIA(vUser1, vUser2, [weak](bool finished, double s1, double s2, int64_t ms) {
            if (auto m = weak.lock()) m->onAfterGame(finished, s1, s2, ms);
        });
        addChild(vDuelIntro);
        if (Global::vGames) {
            auto games = Global::vGames->getPlayableGames();
            if (!games.empty()) {
                size_t i = static_cast<size_t>(kit::Toolz::random() * double(games.size()));
                Global::vLastGamePlayed = games[std::min(i, games.size() - 1)]->vId;
            }
        }
        return;
    }
    if (vUser2->isIA()) vDuelIA = vUser2->vIA;
    if (vUser1->isIA()) {
        vDuelIA = vUser1->vIA;
        vDuelSwap = true;
        std::swap(vUser1, vUser2);
    }
    vDuelCancelled = false;
    vDuelIntro = DuelIntro::create(vUser1, vUser2, vGameChoice, [weak](std::shared_ptr<MyGame> game) {
        if (auto m = weak.lock()) m->onDuelReady(std::move(game));
    });
    if (vHidePuppets) vDuelIntro->hidePuppets();
    if (vCantQuitGameChoice) vDuelIntro->cantQuitGameChoice();
    if (vFixedAtOnce) vDuelIntro->fixedAtOnce();
    addChild(vDuelIntro);
}

void GameMode::onDuelReady(std::shared_ptr<MyGame> game)
{
    if (game) Global::vLastGamePlayed = game->vId;
    if (!game) {
        onGameChoiceCancelled();
        return;
    }
    if (!Global::vMain) return;
    if (vDuelIA > 0)
        Global::vMain->launchGameSolo(game, game->vVariant, vDuelIA);
    else
        Global::vMain->launchGame(game, game->vVariant);
}

void GameMode::onGameChoiceCancelled()
{
    vDuelCancelled = true;
    onAfterGame(false);
}

void GameMode::removeDuelIntro()
{
    if (!vDuelIntro) return;
    vDuelIntro->removeFromParent();
    vDuelIntro.reset();
}

void GameMode::setWinner(int side) { onWinner(side); }

void GameMode::onAfterGame(bool finished, double score1, double score2, int64_t ms)
{
    if (vDestroyed) return;
    vDuelIntro.reset();
    vDuelRunning = false;
    if (Global::vMain && Global::vMain->vCurGame && Global::vStats) {
        const auto& stat = Global::vMain->vCurGame->vStatId;
        if (finished)
            Global::vStats->Stats_Event("Game", "GameDone", stat, static_cast<int>(ms / 1000));
        else
            Global::vStats->Stats_Event("Game", "GameCancel", stat);
    }
    if (vDuelSwap) std::swap(score1, score2);
    if (Global::vMain) Global::vMain->goBackGameMode();
    showBG();
    afterGame(finished, score1, score2);
}

void GameMode::isBack()
{
    Global::startInterfaceMusic();
    showBG();
    std::weak_ptr<GameMode> weak = std::static_pointer_cast<GameMode>(self());
    tweens().delayedCall(vScope, 1, [weak] {
        if (weak.lock() && Global::vMain) Global::vMain->checkUnlocked();
    });
    if (vPhase != kPhaseSlots || !vSelection) return;
    // Back from the new-player wizard: a player made there is placed once.
    if (vNewUser) {
        vSelection->vNewUser = std::move(vNewUser);
        vNewUser.reset();
    }
    vSelection->showCurSelection();
    addChild(vSelection);
}

// Reading the duel ------------------------------------------------------------------------------

std::shared_ptr<MyPuppet> GameMode::getPuppet(int side, int animation) const
{
    const UserPtr& user = side == 0 ? vUser1 : side == 1 ? vUser2 : nullptr;
    if ((side != 0 && side != 1) || !user) return nullptr;
    return user->getPuppet(animation);
}

int GameMode::getHandicap(int side) const
{
    if (!vUser1 || !vUser2 || vUser1->isIA() || vUser2->isIA()) return 0;
    int d = 0;
    if (side == 0) d = vUser2->vLevel - vUser1->vLevel;
    else if (side == 1) d = vUser1->vLevel - vUser2->vLevel;
    return d > 0 ? d : 0;
}

// Back key, bursts, end -----------------------------------------------------------------------

void GameMode::onBackButton()
{
    if (vPhase == kPhaseSlots) {
        if (vSelection) vSelection->onBackKey();
        else onUserSelection(false);
        return;
    }
    if (vDuelIntro) {
        vDuelIntro->onCancelChoice();
        return;
    }
    onBackButtonInside();
}

void GameMode::showRandomParticle()
{
    if (vBurstsRunning || vDestroyed) return;
    vBurstsRunning = true;
    nextBurst();
}

void GameMode::nextBurst()
{
    if (!parent()) {
        vBurstsRunning = false;
        return;
    }
    auto it = Global::vImagesGameMode.find("particle");
    if (it != Global::vImagesGameMode.end() && it->second) {
        const double x = (kBurstMargin + kBurstSpread * kit::Toolz::random()) * Global::vSize.x;
        const double y = (kBurstMargin + kBurstSpread * kit::Toolz::random()) * Global::vSize.y;
        const double power = kBurstPower + kBurstPowerSpread * kit::Toolz::random();
        kit::particleManager::getInstance().showParticles(*this, Point{x, y}, it->second, {.power = power, .side = 0});
    }
    std::weak_ptr<GameMode> weak = std::static_pointer_cast<GameMode>(self());
    tweens().delayedCall(vScope, kBurstWait + kBurstWaitSpread * kit::Toolz::random(), [weak] {
        if (auto m = weak.lock()) m->nextBurst();
    });
}

void GameMode::destroy()
{
    vDestroyed = true;
    vDuelRunning = false;
    removeChildren();
    vDuelIntro.reset();
    vSelection.reset();
    Global::destroyCache(Global::vImagesGameMode);
    destroyInside();
    vScope.cancel();
    tweens().killAll();
}

// Quitting -----------------------------------------------------------------------------------

std::shared_ptr<MsgBox> GameMode::askQuit(std::function<void(bool yes)> answer)
{
    std::weak_ptr<DisplayObject> weak = self();
    return MsgBox::show(*this, {.kind = MsgBox::Kind::YesNo,
                                .text = Global::getText("txtGameModeQuitAsk"),
                                .onClose = [weak, answer = std::move(answer)](bool yes) {
                                    if (weak.lock() && answer) answer(yes);
                                }});
}

bool GameMode::takeQuitQuestionAway()
{
    if (vQuitBox && !vQuitBox->parent()) vQuitBox.reset();
    if (!vQuitBox) return false;
    auto box = std::move(vQuitBox);
    box->removeFromParent();
    return true;
}

// The mode's pages: quit, rules, back ---------------------------------------------------------

void GameMode::newScreen()
{
    vNextButton.reset();
    if (vCurScreen) {
        vCurScreen->endVisit();
        vCurScreen->removeFromParent();
    }
    vCurScreen = Screen::create(Global::vImagesGameMode);
    addChild(vCurScreen);
}

void GameMode::beforeQuitQuestion()
{
    if (vCurScreen) vCurScreen->endVisit();
}

void GameMode::askQuitMode()
{
    if (vLeaving || !answering()) return;
    Global::vShortCutGameModes = true;
    if (decided()) {
        leave();
        return;
    }
    if (vQuitBox) return;
    beforeQuitQuestion();
    vQuitBox = askQuit([this](bool yes) { askQuitAnswer(yes); });
}

void GameMode::askQuitAnswer(bool yes)
{
    vQuitBox.reset();
    if (yes) leave();
    else showBoard();
}

void GameMode::leave()
{
    beforeLeaving();
    leaveForMenu(vCurScreen.get());
}

void GameMode::showHelp()
{
    if (vLeaving || !answering()) return;
    if (Global::vGenericSound) Global::vGenericSound->buttonSimple();
    newScreen();
    isHelp = true;
    Screen& s = *vCurScreen;
    std::weak_ptr<GameMode> weak = std::static_pointer_cast<GameMode>(self());
    auto back = [weak](const std::any&) {
        auto m = weak.lock();
        if (!m || !m->isHelp || m->vLeaving) return;
        if (Global::vGenericSound) Global::vGenericSound->close();
        m->showBoard();
    };
    if (!vRulesFacing) {
        s.addSprite(modeart::player(Global::vImagesGameMode, "rules"), kRulesTop);
        s.addBack(back)->name = "back";
        return;
    }
    s.addSprite(modeart::player(Global::vImagesGameMode, "rules"), kRulesCentre);
    s.addSprite(modeart::player(Global::vImagesGameMode, "rules"), kRulesCentre)->setRotation(180);
    auto button = Sprite::make();
    button->name = "back";
    button->addChild(modeart::player(Global::vImagesGameMode, "button_back"));
    s.addButtonSprite(button, kRulesCentre, back, {}, true);
}

void GameMode::onBackButtonInside()
{
    if (vLeaving || !answering()) return;
    if (isHelp || isStats) {
        showBoard();
        return;
    }
    // An open question is taken away at once and counts as a "no".
    if (takeQuitQuestionAway()) askQuitAnswer(false);
    else askQuitMode();
}

void GameMode::leaveForMenu(Screen* page)
{
    if (vLeaving) return;
    vLeaving = true;
    vNextButton.reset();
    if (page) page->endVisit();
    if (Global::vMain) Global::vMain->goMainMenu();
}

} // namespace vyra
