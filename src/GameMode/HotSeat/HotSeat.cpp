#include "GameMode/HotSeat/HotSeat.hpp"

#include <algorithm>
#include <numeric>
#include <string>

#include "GameMode/League/GameLines.hpp"
#include "GameMode/ModeArt.hpp"
#include "Global.hpp"
#include "Menu/MainBG.hpp"
#include "Menu/Screen.hpp"
#include "Tools/Facades.hpp"
#include "Tools/sound/GenericSound.hpp"
#include "Tools/widgets/MsgBox.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/widgets/SlidePanel.hpp"
#include "Tools/languages/VYRA_Lang.hpp"
#include "VYRA_Games.hpp"
#include "Tools/Shell.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

VYRA_REGISTER_MODE("HotSeat", HotSeat);

namespace {
constexpr int kMinTarget = 5;
constexpr double kPuppetScale = 0.5;
/// With five players and more the steps stand in two rows: a puppet of the lower row stays
/// below the labels of the row above it.
constexpr double kPuppetScaleTwoRows = 0.3;
constexpr double kLabelScale = 0.62;
// Buttons, as fractions of the 640 x 960 mode area.
const Vec2 kHelpPos{0.875, 0.0833};
const Vec2 kStatsPos{0.65, 0.0833};
const Vec2 kReturnPos{0.125, 0.0833};
const Vec2 kNextPos{0.5, 0.927};
const Vec2 kGameOverPos{0.5, 0.8};
const Vec2 kPanelPos{0.5, 0.58};
// Timings, in seconds.
constexpr double kSeatReady = 0.3;
constexpr double kGoodTime = 1.2;
constexpr double kAfterGameDelay = 0.5;
constexpr double kResultTime = 2;
constexpr double kSwapEvery = 0.5;
constexpr double kSlideTime = 0.3;
constexpr double kHopTime = 0.4;
constexpr double kHopHalf = 0.2;
constexpr double kHopHeight = 50;
constexpr double kInfoDelay = 0.1;
constexpr double kInfoRise = 50;
constexpr double kInfoRiseTime = 0.4;
constexpr double kInfoTop = 65;
constexpr double kInfoTopTime = 0.2;
constexpr double kInfoTopScale = 1.2;
constexpr double kParticlePower = 0.65;
/// The round buttons are drawn at 0.8 of their art, as on the other mode screens.
constexpr double kButtonArt = 0.8;

Tweens& tweens() { return Runtime::get().tweens(); }

} // namespace

HotSeat::HotSeat() : GameMode("HotSeat", 3, 8, false) {}

int HotSeat::targetFor(int nbPlayers) { return std::max(kMinTarget, nbPlayers - 1); }

std::vector<Vec2> HotSeat::spotPositions(int nbPlayers)
{
    // With three or four players one staircase goes down from right to left; from five on the
    // upper row goes down from right to left and the lower row comes back from left to right.
    static const std::vector<Vec2> kThree{{470, 460}, {320, 490}, {170, 520}};
    static const std::vector<Vec2> kFour{{545, 460}, {396, 490}, {245, 520}, {95, 550}};
    static const std::vector<Vec2> kSix{{470, 340}, {320, 370}, {170, 400}, {170, 650}, {320, 680}, {470, 710}};
    static const std::vector<Vec2> kEight{{545, 340}, {395, 370}, {245, 400}, {95, 430},
                                          {95, 680},  {245, 710}, {395, 740}, {545, 770}};
    const std::vector<Vec2>* table = nbPlayers <= 3 ? &kThree : nbPlayers == 4 ? &kFour : nbPlayers <= 6 ? &kSix : &kEight;
    std::vector<Vec2> spots(table->begin(), table->begin() + std::min<size_t>(table->size(), std::max(nbPlayers, 0)));
    return spots;
}

std::optional<std::vector<int>> HotSeat::standings() const
{
    if (vSlotUsers.empty() || !vStarted) return std::nullopt;
    std::vector<int> steps;
    for (const auto& u : vSlotUsers) steps.push_back(u->vOrder);
    return steps;
}

std::optional<int> HotSeat::modeTarget() const
{
    if (!vStarted) return std::nullopt;
    return vScoreMax;
}

void HotSeat::showBG()
{
    if (Global::vMainBG) Global::vMainBG->setBG("bg/bg_hotseat.jpg", false);
}

// Start -------------------------------------------------------------------------------------

void HotSeat::init()
{
    std::vector<ArtEntry> table = modeart::roundButtonRows(kButtonArt);
    table.insert(table.end(),
                 {{"spot", "HotSeat_Spot"},
                  {"gamelinebg", "LeagueGameLineBG"},
                  modeart::largeButtonRow("nextgame", "txtNextGame"),
                  {"infoscore", "InfoScore", Transparent, {.prepare = [](MovieClip& info) {
                       info.gotoAndStop(4);
                       if (auto f = std::dynamic_pointer_cast<TextField>(info.child("txtInfo")))
                           f->setHtmlText("<B>+1</B>");
                   }}},
                  {"particle", modeart::particleClass()},
                  modeart::rulesRow("txtGameModeTitle_3", "hotseatHelp"),
                  modeart::largeButtonRow("gameover", "txtGameOver")});
    std::weak_ptr<HotSeat> weak = std::static_pointer_cast<HotSeat>(self());
    convertMenuArt(Global::vImagesGameMode, table, vScope, [weak] {
        if (auto m = weak.lock()) m->initGrafDone();
    });
}

void HotSeat::initGrafDone()
{
    if (vStarted || vUsers.size() < 3) return;
    vStarted = true;
    if (Global::vStats) Global::vStats->Stats_Event("GameMode", "Start", "HotSeat");
    showBG();
    vSlotUsers = vUsers;
    const int n = static_cast<int>(vUsers.size());
    for (auto& u : vUsers) u->vScore = 0;
    vScoreMax = targetFor(n);
    std::vector<int> steps(static_cast<size_t>(n));
    std::iota(steps.begin(), steps.end(), 0);
    const std::vector<int> drawn = kit::Toolz::shuffleTab(steps);
    for (int i = 0; i < n; ++i) vUsers[static_cast<size_t>(i)]->vOrder = drawn[static_cast<size_t>(i)];
    sortByOrder();
    vSpotPos = spotPositions(n);
    vFunOnSeatReady = Pending::NextMove;
    showSeats();
}

void HotSeat::sortByOrder()
{
    std::stable_sort(vUsers.begin(), vUsers.end(), [](const UserPtr& a, const UserPtr& b) { return a->vOrder < b->vOrder; });
}

// The steps screen --------------------------------------------------------------------------

void HotSeat::newScreen()
{
    vScreenScope.cancel();
    GameMode::newScreen();
}

void HotSeat::showBoard()
{
    vFunOnSeatReady = Pending::NextMove;
    showSeats();
}

void HotSeat::showSeats()
{
    if (vLeaving) return;
    isHelp = false;
    isStats = false;
    vBusy = true;
    const uint64_t seats = ++vSeatsCount;
    // Nothing of the old page answers while the puppets are being prepared.
    if (vCurScreen) vCurScreen->endVisit();
    std::weak_ptr<HotSeat> weak = std::static_pointer_cast<HotSeat>(self());
    MyPuppet::prepareUsers(vUsers, vScope.guard(std::function<void()>([weak, seats] {
                               auto m = weak.lock();
                               if (m && seats == m->vSeatsCount && !m->vLeaving) m->showSeatsReady();
                           })));
}

void HotSeat::showSeatsReady()
{
    newScreen();
    Screen& s = *vCurScreen;
    vSeats = Sprite::make();
    vSeats->name = "seats";
    s.addChild(vSeats);
    vSpotLabels.clear();
    for (size_t i = 0; i < vSpotPos.size(); ++i) {
        const int frame = i == 0 ? 1 : 2;
        const Vec2 p = vSpotPos[i];
        auto spot = modeart::player(Global::vImagesGameMode, "spot", frame);
        spot->setPosition(p.x, p.y);
        vSeats->addChild(spot);
        s.tweenIn(spot);
        auto label = modeart::clip("Hotseat_SpotLabel");
        if (!label) continue;
        label->gotoAndStop(frame);
        label->setScale(kLabelScale);
        label->setPosition(p.x, p.y);
        gamelines::putText(*label, "txtMax", "/" + std::to_string(vScoreMax));
        vSeats->addChild(label);
        s.tweenIn(label);
        vSpotLabels.push_back(label);
    }
    refreshScores();
    std::weak_ptr<HotSeat> weak = std::static_pointer_cast<HotSeat>(self());
    for (const auto& u : vUsers) {
        std::weak_ptr<VYRA_User> wu = u;
        auto puppet = u->getPuppet(u->vOrder == 0 ? MyPuppet::ANIM_WIN : MyPuppet::ANIM_IDLE, [weak, wu] {
            // A human's puppet starts once its faces are in: its face follows its step then.
            auto m = weak.lock();
            auto user = wu.lock();
            if (m && user) m->checkFace(user);
        });
        if (!puppet) continue;
        puppet->name = "puppet";
        const Vec2 p = vSpotPos[static_cast<size_t>(std::clamp(u->vOrder, 0, int(vSpotPos.size()) - 1))];
        puppet->setPosition(p.x, p.y);
        puppet->setScale(vSpotPos.size() > 4 ? kPuppetScaleTwoRows : kPuppetScale);
        u->vPuppet = puppet;
        vSeats->addChild(puppet);
    }
    updateZOrder();
    checkFaces();
    const Pending pending = vFunOnSeatReady;
    tweens().delayedCall(vScreenScope, kSeatReady, [weak, pending] {
        auto m = weak.lock();
        if (!m) return;
        if (pending == Pending::AnimResults) m->animResults();
        else m->prepareNextMove();
    });
}

void HotSeat::refreshScores()
{
    for (size_t i = 0; i < vSpotLabels.size(); ++i) {
        auto u = getUserByOrder(static_cast<int>(i));
        if (u) gamelines::putText(*vSpotLabels[i], "txtScore", std::to_string(u->vScore));
    }
}

void HotSeat::updateZOrder()
{
    if (!vSeats) return;
    // A puppet standing higher on the screen is drawn in front of those standing lower.
    Users byHeight = vUsers;
    std::stable_sort(byHeight.begin(), byHeight.end(), [](const UserPtr& a, const UserPtr& b) {
        const double ya = a->vPuppet ? a->vPuppet->y() : 0;
        const double yb = b->vPuppet ? b->vPuppet->y() : 0;
        return ya > yb;
    });
    for (const auto& u : byHeight)
        if (u->vPuppet && u->vPuppet->parent() == vSeats.get())
            vSeats->setChildIndex(u->vPuppet.get(), vSeats->numChildren() - 1);
    // The steps' scores stay readable over the puppets of the row below.
    for (const auto& label : vSpotLabels)
        if (label && label->parent() == vSeats.get()) vSeats->setChildIndex(label.get(), vSeats->numChildren() - 1);
}

void HotSeat::checkFace(const UserPtr& user)
{
    if (!user || !user->vPuppet) return;
    const int face = user->vOrder == 0 ? MyPuppet::FACE_HAPPY : user->vOrder == 1 ? MyPuppet::FACE_NORMAL : MyPuppet::FACE_SAD;
    user->vPuppet->changeFace(face);
}

void HotSeat::checkFaces()
{
    for (const auto& u : vUsers) checkFace(u);
}

UserPtr HotSeat::getUserByOrder(int order) const
{
    for (const auto& u : vUsers)
        if (u->vOrder == order) return u;
    return nullptr;
}

// Waiting for the next game -----------------------------------------------------------------

void HotSeat::prepareNextMove()
{
    if (vLeaving || !vCurScreen) return;
    vBusy = false;
    Screen& s = *vCurScreen;
    std::weak_ptr<HotSeat> weak = std::static_pointer_cast<HotSeat>(self());
    auto call = [weak](void (HotSeat::*fn)()) {
        return [weak, fn](const std::any&) {
            if (auto m = weak.lock()) ((*m).*fn)();
        };
    };
    s.addBack(call(&HotSeat::askQuitMode))->name = "back";
    auto help = gamelines::button("button_help", "help");
    s.addButtonSprite(help, kHelpPos, call(&HotSeat::showHelp));
    Global::adjustPos(*help, 1, -1);
    auto list = gamelines::button("button_stats", "stats");
    s.addButtonSprite(list, kStatsPos, call(&HotSeat::showStats));
    Global::adjustPos(*list, 1, -1);
    if (isWinner) {
        showFinalWinner();
        return;
    }
    auto next = gamelines::button("nextgame", "nextgame");
    s.addButtonSprite(next, kNextPos, call(&HotSeat::goNextGame));
    Global::adjustPos(*next, 0, 1);
    vNextButton = next;
    checkFaces();
}

void HotSeat::goNextGame()
{
    // Only the first tap of a screen leads anywhere: the screen stops answering here, and
    // nothing reopens it until the game has been played or cancelled.
    if (vLeaving || vBusy || isWinner || duelRunning() || vUsers.size() < 2) return;
    vBusy = true;
    if (Global::vGenericSound) Global::vGenericSound->buttonLarge();
    if (auto b = vNextButton.lock()) b->setVisible(false);
    vNextButton.reset();
    if (vCurScreen) vCurScreen->endVisit();
    for (size_t i = 0; i < 2; ++i)
        if (vUsers[i]->vPuppet) vUsers[i]->vPuppet->animGood(true);
    std::weak_ptr<HotSeat> weak = std::static_pointer_cast<HotSeat>(self());
    tweens().delayedCall(vScreenScope, kGoodTime, [weak] {
        if (auto m = weak.lock()) m->goNextGameReal();
    });
}

void HotSeat::goNextGameReal()
{
    if (vLeaving) return;
    vScreenScope.cancel();
    if (vCurScreen) vCurScreen->endVisit();
    removeChildren();
    vCurScreen.reset();
    vSeats.reset();
    vSpotLabels.clear();
    vQuitBox.reset();
    for (auto& u : vUsers) u->vPuppet.reset();
    isTie = false;
    if (!vFirstGame) {
        // From the second game on the challenger picks the game.
        vUsers[0]->vForceUserChoice = false;
        vUsers[1]->vForceUserChoice = true;
    }
    newScreen();
    startDuel(vUsers[0], vUsers[1]);
}

// After a game ------------------------------------------------------------------------------

void HotSeat::afterGame(bool finished, double score1, double score2)
{
    vBusy = true;
    std::weak_ptr<HotSeat> weak = std::static_pointer_cast<HotSeat>(self());
    tweens().delayedCall(vScope, kAfterGameDelay, [weak, finished, score1, score2] {
        if (auto m = weak.lock()) m->afterGameDo(finished, score1, score2);
    });
}

void HotSeat::afterGameDo(bool finished, double score1, double score2)
{
    if (vLeaving || vUsers.size() < 2) return;
    showBG();
    if (!finished) {
        vFunOnSeatReady = Pending::NextMove;
    } else {
        vFirstGame = false;
        vScore1 = score1;
        vScore2 = score2;
        vFunOnSeatReady = Pending::AnimResults;
        addStatsGame(vUsers[0], vUsers[1], Global::vLastGamePlayed, score1 > score2 ? 1 : score2 > score1 ? 2 : 0);
    }
    showSeats();
}

void HotSeat::addStatsGame(const UserPtr& top, const UserPtr& challenger, int game, int winner)
{
    vGames.push_back({top, challenger, game, winner});
}

void HotSeat::animResults()
{
    vFunOnSeatReady = Pending::NextMove;
    const auto& top = vUsers[0];
    const auto& challenger = vUsers[1];
    if (vScore1 > vScore2) {
        if (top->vPuppet) top->vPuppet->animWin2();
        if (challenger->vPuppet) challenger->vPuppet->animLose2();
    } else if (vScore2 > vScore1) {
        if (challenger->vPuppet) challenger->vPuppet->animWin2();
        if (top->vPuppet) top->vPuppet->animLose2();
    } else {
        isTie = true;
    }
    std::weak_ptr<HotSeat> weak = std::static_pointer_cast<HotSeat>(self());
    tweens().delayedCall(vScreenScope, kResultTime, [weak] {
        if (auto m = weak.lock()) m->showResults();
    });
}

void HotSeat::showResults()
{
    vSwapTab.clear();
    const int n = static_cast<int>(vUsers.size());
    // A win of the top player or a draw sends the challenger down; a win of the challenger
    // sends the top player down.
    const int first = vScore1 >= vScore2 ? 1 : 0;
    for (int o = first; o < n - 1; ++o) vSwapTab.emplace_back(o, o + 1);
    const auto& still = first == 1 ? vUsers[1] : vUsers[0];
    if (still->vPuppet) still->vPuppet->animIdle();
    doNextSwap();
}

void HotSeat::doNextSwap()
{
    refreshScores();
    updateZOrder();
    std::weak_ptr<HotSeat> weak = std::static_pointer_cast<HotSeat>(self());
    if (!vSwapTab.empty()) {
        const auto [order1, order2] = vSwapTab.front();
        vSwapTab.erase(vSwapTab.begin());
        auto a = getUserByOrder(order1);
        auto b = getUserByOrder(order2);
        if (a && b) {
            const Vec2 upper = vSpotPos[static_cast<size_t>(order1)];
            const Vec2 lower = vSpotPos[static_cast<size_t>(order2)];
            if (a->vPuppet)
                tweens().to(vScreenScope, a->vPuppet, kSlideTime, {{Prop::X, lower.x}, {Prop::Y, lower.y}});
            if (b->vPuppet) {
                tweens().to(vScreenScope, b->vPuppet, kHopTime, {{Prop::X, upper.x}}, {.ease = Ease::Linear});
                tweens().to(vScreenScope, b->vPuppet, kHopHalf, {{Prop::Y, upper.y - kHopHeight}}, {.ease = Ease::QuadOut});
                tweens().to(vScreenScope, b->vPuppet, kHopHalf, {{Prop::Y, upper.y}},
                            {.ease = Ease::QuadIn, .delay = kHopHalf});
            }
            std::swap(a->vOrder, b->vOrder);
        }
        refreshScores();
        updateZOrder();
        tweens().delayedCall(vScreenScope, kSwapEvery, [weak] {
            if (auto m = weak.lock()) m->doNextSwap();
        });
        return;
    }
    sortByOrder();
    if (auto last = vUsers.back(); last->vPuppet) last->vPuppet->animIdle();
    if (!isTie) {
        vUsers[0]->vScore += 1;
        tweens().delayedCall(vScreenScope, kInfoDelay, [weak] {
            if (auto m = weak.lock()) m->showAddInfoScore();
        });
        auto it = Global::vImagesGameMode.find("particle");
        if (it != Global::vImagesGameMode.end() && it->second && vUsers[0]->vPuppet && vSeats)
            kit::particleManager::getInstance().showParticles(*vSeats, std::static_pointer_cast<DisplayObject>(vUsers[0]->vPuppet),
                                                              it->second, {.power = kParticlePower, .side = 0});
    } else {
        refreshScores();
    }
    if (vUsers[0]->vScore >= vScoreMax) isWinner = true;
    prepareNextMove();
    updateZOrder();
}

void HotSeat::showAddInfoScore()
{
    refreshScores();
    showInfoScore();
}

void HotSeat::showInfoScore()
{
    if (!vSeats || vSpotPos.empty()) return;
    auto info = modeart::player(Global::vImagesGameMode, "infoscore");
    info->name = "infoscore";
    const Vec2 start = vSpotPos[0];
    info->setPosition(start.x, start.y);
    vSeats->addChild(info);
    std::weak_ptr<DisplayObject> wi = info;
    std::weak_ptr<HotSeat> weak = std::static_pointer_cast<HotSeat>(self());
    tweens().to(vScreenScope, info, kInfoRiseTime, {{Prop::Y, start.y - kInfoRise}},
                {.ease = Ease::QuadOut, .onComplete = [weak, wi, start] {
                     auto m = weak.lock();
                     auto i = wi.lock();
                     if (!m || !i) return;
                     tweens().to(m->vScreenScope, i, kInfoTopTime, {{Prop::Y, start.y - kInfoTop}, {Prop::Scale, kInfoTopScale}},
                                 {.ease = Ease::Linear, .onComplete = [wi] {
                                      if (auto j = wi.lock()) j->removeFromParent();
                                  }});
                 }});
}

// Final screen ------------------------------------------------------------------------------

void HotSeat::showFinalWinner()
{
    if (!vCurScreen) return;
    // One chain of bursts runs for the rest of the mode, however often this screen is built.
    showRandomParticle();
    std::weak_ptr<HotSeat> weak = std::static_pointer_cast<HotSeat>(self());
    // From five players on the lower row of steps stands where the button would: it takes the
    // next-game button's place below them instead.
    const bool low = vUsers.size() >= 5;
    auto over = gamelines::button("gameover", "gameover");
    vCurScreen->addButtonSprite(over, low ? kNextPos : kGameOverPos, [weak](const std::any&) {
        if (auto m = weak.lock()) m->askQuitMode();
    });
    if (low) Global::adjustPos(*over, 0, 1);
    const auto& champion = vUsers[0];
    if (champion->isIA()) return;
    int level = 0;
    for (size_t i = 1; i < vUsers.size(); ++i) {
        if (!vUsers[i]->isIA() || (level && vUsers[i]->vIA != level)) return;
        level = vUsers[i]->vIA;
    }
    if (level && Global::vAchieve) Global::vAchieve->onAchievDone("hotseat_" + std::to_string(level));
}

// The list of games -------------------------------------------------------------

void HotSeat::showStats()
{
    if (vLeaving || vBusy || duelRunning()) return;
    isStats = true;
    if (Global::vGenericSound) Global::vGenericSound->buttonSimple();
    newScreen();
    Screen& s = *vCurScreen;
    std::weak_ptr<HotSeat> weak = std::static_pointer_cast<HotSeat>(self());
    auto back = gamelines::button("button_return", "return");
    s.addButtonSprite(back, kReturnPos, [weak](const std::any&) {
        auto m = weak.lock();
        if (!m || !m->isStats) return;
        if (Global::vGenericSound) Global::vGenericSound->buttonSimple();
        m->showSeats();
    });
    Global::adjustPos(*back, -1, -1);
    vFunOnSeatReady = Pending::NextMove;

    std::vector<gamelines::Line> lines;
    for (const Game& g : vGames)
        lines.push_back({g.user1->vUsername, g.user2->vUsername, g.winner == 1 ? 2 : g.winner == 2 ? 3 : 1, g.game, false});
    auto panel = gamelines::panel(lines);
    s.addSprite(panel, kPanelPos);
    panel->setPos(0.5, 0);
}

void HotSeat::destroyInside()
{
    // The players' records outlive the mode: they keep no puppet of its screens.
    for (auto& u : vUsers) u->vPuppet.reset();
    vSpotLabels.clear();
    vSeats.reset();
    vCurScreen.reset();
}

} // namespace vyra
