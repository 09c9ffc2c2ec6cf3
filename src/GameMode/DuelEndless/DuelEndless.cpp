/*
 * Runs a match of duels in a loop: a between-games screen, a duel started from it, the result
 * booked, and the screen again. init() converts the art, start() sets up the sides, and from then
 * on control passes from prepareNextMove() to goNextGame(), into the duel, and back through
 * afterGame(). The standing lives in the users' vScore, while vFinalWinner decides whether the
 * screen offers the next game or the end of the match. Callbacks hold the mode weakly, so a
 * pending load or delay does not keep it alive.
 */
#include "GameMode/DuelEndless/DuelEndless.hpp"

#include <string>

#include "GameMode/ModeArt.hpp"
#include "Global.hpp"
#include "Menu/MainBG.hpp"
#include "Menu/Screen.hpp"
#include "Tools/Facades.hpp"
#include "Tools/sound/GenericSound.hpp"
#include "Tools/widgets/MsgBox.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/Shell.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

VYRA_REGISTER_MODE("DuelEndless", DuelEndless);

namespace {
// Places on the 640 x 960 mode area, as fractions; side 1's twin is turned by 180 degrees.
const Vec2 kCentre{0.5, 0.5};
// The heights of each pair add up to 1, here 910/960 and 50/960. Whoever moves one side's element
// has to move its twin as well.
const Vec2 kPlate0{0.5, 910.0 / 960};
const Vec2 kPlate1{0.5, 50.0 / 960};
constexpr double kBackY = 0.5;
// Just the height is mirrored here: both help buttons stand at 0.125 of the width, 80 units from
// the left edge.
const Vec2 kHelp0{0.125, 0.62};
const Vec2 kHelp1{0.125, 0.38};
const Vec2 kPuppet0{0.5, 0.896};
const Vec2 kPuppet1{0.5, 0.104};
/// Small enough that neither puppet reaches the next-game button in the middle.
constexpr double kPuppetScale = 0.58;
/// A result is shown this long after the game has handed it back.
constexpr double kAfterGameDelay = 0.5;
/// The back and help buttons' size against their art.
constexpr double kButtonArt = 0.8;

Tweens& tweens() { return Runtime::get().tweens(); }
} // namespace

DuelEndless::DuelEndless() : GameMode("DuelEndless", 2, 2, false) { vRulesFacing = true; }

std::optional<std::vector<int>> DuelEndless::standings() const
{
    // Until both players are known there is no standing at all, rather than half of one.
    if (vUsers.size() < 2 || !vUsers[0] || !vUsers[1]) return std::nullopt;
    return std::vector<int>{vUsers[0]->vScore, vUsers[1]->vScore};
}

void DuelEndless::showBG()
{
    if (Global::vMainBG) Global::vMainBG->setBG("bg/bg_duelendless.jpg", false);
}

// Start -------------------------------------------------------------------------------------

void DuelEndless::init()
{
    std::weak_ptr<DuelEndless> weak = std::static_pointer_cast<DuelEndless>(self());
    // The first name in each row is the key under which the screens later look the picture up,
    // such as "duelscore" or "nextgame", so a key renamed here must be renamed there too. The
    // match starts from the callback, once the art is converted.
    convertMenuArt(Global::vImagesGameMode,
                   {modeart::roundButtonRow("button_back", "MenuButton_Quit", kButtonArt),
                    {"particle", modeart::particleClass()},
                    modeart::largeButtonRow("nextgame", "duelStart"),
                    {"duelscore", "DuelScore"},
                    modeart::largeButtonRow("gameover", "txtGameOver"),
                    modeart::roundButtonRow("button_help", "MenuButton_Help", kButtonArt),
                    modeart::rulesRow("txtGameModeTitle_1", "duelHelp")},
                   vScope, [weak] {
                       if (auto m = weak.lock()) m->start();
                   });
}

void DuelEndless::start()
{
    // A second call changes nothing, so the scores cannot be set back to zero in the middle of a
    // match.
    if (vStarted || vUsers.size() < 2) return;
    vStarted = true;
    if (Global::vStats) Global::vStats->Stats_Event("GameMode", "Start", "Duel");
    for (auto& u : vUsers) u->vScore = 0;
    // The swap has to come before puppets and screens are built, as they go by the index. The
    // achievement in prepareNextMove() relies on it too: it looks for a computer on side 1 alone.
    if (vUsers[0]->isIA()) std::swap(vUsers[0], vUsers[1]);
    std::weak_ptr<DuelEndless> weak = std::static_pointer_cast<DuelEndless>(self());
    MyPuppet::prepareUsers({vUsers[0], vUsers[1]}, vScope.guard(std::function<void()>([weak] {
                               if (auto m = weak.lock()) m->prepareNextMove();
                           })));
}

// The between-games screen ------------------------------------------------------------------

void DuelEndless::newScreen()
{
    // The button belongs to the old screen, so it is let go before the new one is made;
    // prepareNextMove() sets it again while the match is open.
    vNextButton.reset();
    if (vCurScreen) vCurScreen->clearAll();
    vCurScreen = Screen::create(Global::vImagesGameMode);
    addChild(vCurScreen);
}

std::shared_ptr<DisplayObject> DuelEndless::scorePlate(int side) const
{
    auto plate = Sprite::make();
    plate->name = side == 0 ? "score0" : "score1";
    plate->addChild(modeart::player(Global::vImagesGameMode, "duelscore"));
    if (auto text = modeart::clip("DuelScoreText")) {
        // With two wins out of five the plate reads "2/5". If the clip has no txtScore field, it
        // is shown as it is.
        if (auto field = std::dynamic_pointer_cast<TextField>(text->child("txtScore")))
            field->setText(std::to_string(vUsers[side]->vScore) + "/" + std::to_string(vNbRound));
        plate->addChild(text);
    }
    return plate;
}

// Builds the whole page afresh from vUsers and vFinalWinner and keeps nothing of the previous one,
// which is why showBoard() can simply call it again.
void DuelEndless::prepareNextMove()
{
    if (vLeaving || vUsers.size() < 2) return;
    isHelp = false;
    newScreen();
    Screen& s = *vCurScreen;
    std::weak_ptr<DuelEndless> weak = std::static_pointer_cast<DuelEndless>(self());
    // Turns a method into a button callback: the event argument is dropped, and a tap that comes
    // after the mode has gone does nothing.
    auto call = [weak](void (DuelEndless::*fn)()) {
        return [weak, fn](const std::any&) {
            if (auto m = weak.lock()) ((*m).*fn)();
        };
    };
    const bool decided = vFinalWinner >= 0;

    s.addSprite(scorePlate(0), kPlate0);
    s.addSprite(scorePlate(1), kPlate1)->setRotation(180);

    s.addBack(call(&DuelEndless::askQuitMode), kBackY, false, true)->name = "back";
    for (int side = 0; side < 2; ++side) {
        auto help = Sprite::make();
        help->name = "help" + std::to_string(side);
        help->addChild(modeart::player(Global::vImagesGameMode, "button_help"));
        s.addButtonSprite(help, side == 0 ? kHelp0 : kHelp1, call(&DuelEndless::showHelp));
        if (side == 1) help->setRotation(180);
    }

    for (int side = 0; side < 2; ++side) {
        const UserPtr& u = vUsers[side];
        int anim = MyPuppet::ANIM_VS;
        if (decided) {
            const bool won = vFinalWinner == side;
            // The coin matters for side 1 alone, which takes one of two poses; side 0 keeps to the
            // second variant. If side 1 has won, side 0 shows ANIM_LOSE2 and side 1 either
            // ANIM_WIN or ANIM_WIN2.
            const bool coin = kit::Toolz::random() < 0.5;
            if (side == 0) anim = won ? MyPuppet::ANIM_WIN2 : MyPuppet::ANIM_LOSE2;
            else if (won) anim = coin ? MyPuppet::ANIM_WIN : MyPuppet::ANIM_WIN2;
            else anim = coin ? MyPuppet::ANIM_LOSE : MyPuppet::ANIM_LOSE2;
        }
        // On the decided screen the puppets get an empty callback, so that tapping them does not
        // lead to another game. A computer has no faces to pass on.
        auto puppet = s.addPuppet(u->vPuppetId, u->vHue, side == 0 ? kPuppet0 : kPuppet1, kPuppetScale,
                                  decided ? Screen::ButtonCallback{} : call(&DuelEndless::goNextGame), {}, anim,
                                  u->isIA() ? std::vector<std::string>{} : u->vFaces);
        puppet->name = "puppet" + std::to_string(side);
        if (side == 1) puppet->setRotation(180);
    }

    // The centre button comes last, so that it stands above the puppets that reach it.
    auto centre = Sprite::make();
    centre->addChild(modeart::player(Global::vImagesGameMode, decided ? "gameover" : "nextgame"));
    if (!decided) {
        centre->name = "nextgame";
        s.addButtonSprite(centre, kCentre, call(&DuelEndless::goNextGame));
        vNextButton = centre;
    } else {
        centre->name = "gameover";
        s.addButtonSprite(centre, kCentre, call(&DuelEndless::askQuitMode));
        isWinner = true;
        showRandomParticle();
        // Counts for a human on side 0 who beat a computer. The opponent's vIA is part of the
        // name: 3 gives "duel_3".
        if (vFinalWinner == 0 && vUsers[1]->isIA() && Global::vAchieve)
            Global::vAchieve->onAchievDone("duel_" + std::to_string(vUsers[1]->vIA));
    }
}

void DuelEndless::goNextGame()
{
    // The button and both puppets lead here: only the first tap of a screen starts a duel.
    if (vLeaving || vFinalWinner >= 0 || duelRunning() || vUsers.size() < 2) return;
    // The page is taken down completely before the duel is set up, so none of its buttons is left
    // to tap.
    vNextButton.reset();
    if (vCurScreen) vCurScreen->endVisit();
    vCurScreen.reset();
    vQuitBox.reset();
    removeChildren();
    if (Global::vGenericSound) Global::vGenericSound->buttonLarge();
    hidePuppets();
    // This order ties the results to the sides: score1 in afterGame() belongs to vUsers[0], score2
    // to vUsers[1].
    startDuel(vUsers[0], vUsers[1]);
}

// After a game ------------------------------------------------------------------------------

void DuelEndless::afterGame(bool finished, double score1, double score2)
{
    // The standing moves at once; the screen that shows it comes 0.5 s later.
    if (finished && score1 != score2 && vFinalWinner < 0 && vUsers.size() >= 2) {
        // At 4 to 2, a game ending 10 to 7 lifts vUsers[0] to 5 and sets vFinalWinner to 0. One
        // score rises per game, so both sides cannot reach the limit together and the order of the
        // two tests does not matter.
        vUsers[score1 > score2 ? 0 : 1]->vScore += 1;
        if (vUsers[0]->vScore >= vNbRound) vFinalWinner = 0;
        else if (vUsers[1]->vScore >= vNbRound) vFinalWinner = 1;
    }
    std::weak_ptr<DuelEndless> weak = std::static_pointer_cast<DuelEndless>(self());
    // This runs after draws and broken-off games too, otherwise the players would be left without
    // a screen. vLeaving is tested when the delay is over, because the mode may be left during
    // that half second.
    tweens().delayedCall(vScope, kAfterGameDelay, [weak] {
        auto m = weak.lock();
        if (!m || m->vLeaving) return;
        m->showBG();
        m->prepareNextMove();
    });
}

// Quit ----------------------------------------------------------------------------------------

void DuelEndless::beforeQuitQuestion()
{
    // An empty page takes the place of the old one, so the next-game button and the puppets do not
    // stay behind the question. showBoard() can build the full page again.
    newScreen();
    if (Global::vGenericSound) Global::vGenericSound->buttonSimple();
}

} // namespace vyra
