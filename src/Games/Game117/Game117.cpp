/*
 * Runs a race to judge suitcases: each slides in on a belt, and the first side to answer decides
 * the round for both. vMode carries the cycle: 0 while a suitcase slides in, 1 while an answer is
 * accepted, 2 once one is given. nextValise() starts a round, onValiseReady() opens it, onClick()
 * closes it, and checkResult(), endRound() and endRoundDone() lead through timed delays to the
 * next nextValise(). Every random choice is drawn from chance() or the shuffle helper.
 */
#include "Games/Game117/Game117.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/ArtTable.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(117, vyra::game117::Game117, {.iaEval = 5, .statId = "XRays", .version = "0.0.3"});

namespace vyra::game117 {

namespace {
constexpr double kSlideSeconds = 0.3;
constexpr double kPuppetSeconds = 0.15;
// Together with the next two delays this makes about 0.5 + 1 + 0.5 = 2 s from an answer to the
// next slide.
constexpr double kEndRoundDelay = 0.5;
constexpr double kButtonsUpDelay = 1;
constexpr double kNextDelay = 0.5;
constexpr double kBurstPower = 0.25;
constexpr double kBurstShift = 50;
constexpr double kFirstDistance = 300;
constexpr double kDistanceShrink = 0.7;
constexpr int kTriesPerPass = 150;
constexpr int kPasses = 4;
constexpr double kHalloweenChance = 0.15;
constexpr double kIATapSeconds = 0.2;

} // namespace

// Set-up --------------------------------------------------------------------------------------

void Game117::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // The other side's handicap raises one's own target.
    vInterface->setScoreMax(kTarget + getHandicap(1), kTarget + getHandicap(0));
    iaSetSpeed(1);
    convertArt({{"bg", "G117_BG", Opaque},
                {"button_yes", "G117_Button_YES", Transparent, {.scale = vButtonScale}},
                {"button_no", "G117_Button_NO", Transparent, {.scale = vButtonScale}},
                {"items", "G117_Items"},
                {"itemsred", "G117_ItemsRed"},
                {"valise", "G117_Valise", Opaque},
                {"particle_ok", "G117_ParticleOk"},
                {"particle_object", "G117_ParticleObject"}});
}

void Game117::prepareGame()
{
    if (auto bg = image("bg")) vGame->addChild(kit::bitmapClip::create(bg));
    // Each puppet peeks over its own desk between its two buttons, the top of its head on the
    // suitcase's edge: it grows from there away from the belt, so that neither its waiting
    // size nor a round winner's larger one ever hides a thing in the suitcase. It lies under
    // the buttons and the suitcase, which a raised arm may pass behind.
    for (int side = 0; side < 2; ++side) {
        auto puppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
        vPuppets[side] = puppet;
        auto& holder = vPuppetHolders[side];
        holder = Sprite::make();
        // The holder's origin is the suitcase's edge on that side, and side 1's is turned round,
        // so one layout serves both.
        holder->setPosition(kWidth / 2, side == 0 ? kMiddleY + kValiseHalfHeight : kMiddleY - kValiseHalfHeight);
        if (side == 1) holder->setRotation(180);
        holder->setScale(vPuppetScaleMin);
        vGame->addChild(holder);
        if (!puppet) continue;
        const Rect box = puppet->getBounds(puppet.get());
        // Moves the top of the puppet's bounds to the holder's origin. Scaling the holder then
        // leaves the head's top in place: a box.y of -200 puts the puppet at 200.
        puppet->setPosition(0, -box.y);
        holder->addChild(puppet);
    }
    // The order matters: onClick() finds a button by index, yes before no and side 0 before side
    // 1. Side 1's pair is swapped left to right because that player sits opposite.
    vButtons.clear();
    addButton("yes", 160, 910);
    addButton("no", 450, 910);
    addButton("yes", 450, 50, 180);
    addButton("no", 160, 50, 180);
    vValises = Sprite::make();
    vValises->setPosition(kWidth / 2, kMiddleY);
    vGame->addChild(vValises);
    vMode = 0;
    // This already brings in one suitcase before the start. It can't be answered, since
    // onEventDown() also requires a running game, and onStartGame() then slides in the next.
    initValise();
}

void Game117::addButton(const std::string& name, double x, double y, double rotation)
{
    auto button = kit::bitmapClip::create(image("button_" + name));
    button->setPosition(x, y);
    button->setRotation(rotation);
    button->setScale(vButtonScale);
    vGame->addChild(button);
    vButtons.push_back(button);
}

void Game117::showHandHelp()
{
    vHandRestart = 1.2;
    const Vec2 p{vHandStep == 0 ? 0.26 * kWidth : 0.74 * kWidth, 0.94 * kHeight};
    for (int side = 0; side < 2; ++side)
        if (sideNeedHelp(side)) vInterface->handShortTap(side, side == 0 ? p : Vec2{kWidth - p.x, kHeight - p.y});
    // Each call points at the other button, yes first if vHandStep starts at 0, so the hint
    // favours no answer.
    vHandStep = 1 - vHandStep;
}

void Game117::onStartGame()
{
    nextValise();
    startGame();
}

// The belt ------------------------------------------------------------------------------------

void Game117::initValise()
{
    // Sets the belt one width to the right, so that the first suitcase slides in like the later
    // ones.
    vValises->setX(vValises->x() + vValiseWidth);
    nextValise();
}

// The count grows by one every three rounds: 5 things for rounds 1 and 2, 6 from round 3, and 10
// from round 15 on.
int Game117::itemCount(int nbRounds) { return std::min(10, 5 + nbRounds / 3); }

void Game117::nextValise()
{
    vMode = 0;
    ++vNbRounds;
    addValise(itemCount(vNbRounds));
    // The belt moves one width left each round while each suitcase is placed one width further
    // right on it, so every new one stops at the same spot. The goal is taken from the belt's
    // present x, so the belt should be at rest when this is called.
    tweens().to(scope(), vValises, kSlideSeconds, {{Prop::X, vValises->x() - vValiseWidth}},
                {.onComplete = [this] { onValiseReady(); }});
    vValisePos += vValiseWidth;
    for (auto& p : vPuppets)
        if (p) p->animWait();
    for (auto& holder : vPuppetHolders)
        if (holder) tweens().to(scope(), holder, kPuppetSeconds, {{Prop::Scale, vPuppetScaleMin}});
}

void Game117::onValiseReady()
{
    // Child 0 is the oldest suitcase, which has just slid out of place. Removing it leaves the
    // others where they are, as each keeps its own x on the belt.
    if (vValises->numChildren() > 1) vValises->removeChildAt(0);
    vMode = 1;
}

std::vector<int> Game117::getGoodItemList()
{
    std::vector<int> list;
    for (int i = kFirstGoodItem; i <= kLastGoodItem; ++i) list.push_back(i);
    // addValise() takes frames from the end of this shuffled list, so no good thing is drawn from
    // it twice before it runs out.
    return kit::Toolz::shuffleTab(list);
}

// For a chance() from 0 up to but not including 1 this gives 1 to kBadItems, each equally likely.
int Game117::getBadItem() { return 1 + int(std::floor(kBadItems * chance())); }

void Game117::addValise(int n)
{
    auto valise = Sprite::make();
    valise->setX(vValisePos);
    auto look = kit::bitmapClip::create(image("valise"));
    look->gotoAndStop(chance() < 0.5 ? 1 : 2);
    valise->addChild(look);

    // Half the suitcases hold a bad thing. It can only be item 0, so there is never more than one,
    // and being added first it lies beneath the things that follow.
    const bool bad = chance() < 0.5;
    vRedOne.reset();
    vItems.clear();
    const bool halloween = Global::getPeriod() == "halloween";
    std::vector<Vec2> taken;
    std::vector<int> goods = getGoodItemList();
    for (int i = 0; i < n; ++i) {
        auto item = kit::bitmapClip::create(image("items"));
        item->setRotation(360 * chance());
        int frame;
        if (i == 0 && bad) {
            frame = getBadItem();
        } else {
            if (goods.empty()) goods = getGoodItemList();
            frame = goods.back();
            goods.pop_back();
            // The swap comes after the pop, so the good thing it replaces is used up all the same.
            // The bad item is never swapped.
            if (halloween && chance() < kHalloweenChance) frame = kHalloweenItem;
        }
        item->gotoAndStop(frame);
        valise->addChild(item);
        vItems.push_back(frame);

        // The bounds with the turn, at the suitcase's centre.
        const Rect b = item->getBounds(valise.get());
        const double bx = b.x;
        const double by = b.y;
        Vec2 at;
        double d = kFirstDistance;
        bool found = false;
        // Looks for a spot far enough from the earlier ones and asks for less each pass: 300, 210,
        // 147, then about 103. If all 600 tries fail, the last spot drawn is used, so the search
        // always ends and things may then overlap.
        for (int pass = 0; pass < kPasses && !found; ++pass, d *= kDistanceShrink)
            for (int t = 0; t < kTriesPerPass && !found; ++t) {
                // Braces evaluate from left to right, so x is drawn before y. The spots cover -200
                // to 200 across and -300 to 300 down.
                at = {400 * (chance() - 0.5), 600 * (chance() - 0.5)};
                found = std::all_of(taken.begin(), taken.end(),
                                    [&](const Vec2& q) { return (q - at).length() >= d; });
            }
        // The spot is kept as drawn, before the clamp, so later distances are measured to it and
        // not to the item's final place.
        taken.push_back(at);
        // The clamp as the rules have it, lopsided on the right and the bottom.
        double x = std::max(at.x, -260 - bx);
        // For a box with bx = -60, x ends up between -200 and 170.
        x = std::min(x, 230 + bx);
        double y = std::max(at.y, -360 - by);
        y = std::min(y, 350 + by);
        item->setPosition(x, y);

        if (i == 0 && bad) {
            // The red twin copies frame, turn and place, so that showing it in checkResult()
            // covers the bad thing exactly. It is added right after it and so stays under the
            // later things.
            auto red = kit::bitmapClip::create(image("itemsred"));
            red->gotoAndStop(frame);
            red->setRotation(item->rotation());
            red->setPosition(x, y);
            red->setVisible(false);
            valise->addChild(red);
            vRedOne = red;
        }
    }
    vValises->addChild(valise);
}

// Answers -------------------------------------------------------------------------------------

void Game117::onEventDown(const MyTouch& touch)
{
    // Only the first answer of a round gets through, as onClick() leaves mode 1 at once.
    if (vMode != 1 || !isRunning()) return;
    int side;
    // Only the outer fifth at each end counts as an answer; touches between them are ignored.
    if (touch.y > 0.8 * kHeight)
        side = 0;
    else if (touch.y < 0.2 * kHeight)
        side = 1;
    else
        return;
    const bool left = touch.x <= kWidth / 2;
    // Yes is on each player's own left, which for side 1 is the right half of the screen.
    onClick(side, side == 0 ? left : !left);
}

void Game117::onClick(int side, bool yes)
{
    const int button = (yes ? 0 : 1) + 2 * side;
    vButtons[size_t(button)]->gotoAndStop(2);
    // A single answer from side 1, right or wrong, rules out the achievement given in onEndGame().
    if (side == 1) vAlwaysFirst = false;
    vMode = 2;
    delayedCall(0.001, [this, side, yes, button] { checkResult(side, yes, button); });
}

void Game117::checkResult(int side, bool yes, int button)
{
    if (vRedOne) vRedOne->setVisible(true);
    // Yes means that nothing bad is inside: yes with a bad item gives true != true, so wrong, and
    // no with one gives false != true, so right.
    const bool right = yes != hasBadItem();
    delayedCall(kEndRoundDelay, [this] { endRound(); });
    auto& bursts = kit::particleManager::getInstance();
    if (right) {
        const auto& b = vButtons[size_t(button)];
        if (auto art = image("particle_ok"))
            bursts.showParticles(*vGame, Point{b->x(), b->y() + (side == 0 ? -kBurstShift : kBurstShift)}, art,
                                 {.power = kBurstPower, .side = side, .fast = true, .sided = true, .spin = true});
        sfxGood();
        vInterface->addScoreSide(side, 1);
    } else {
        // A bad thing missed by a wrong yes bursts where it lies. After a wrong no there is no red
        // twin and so no burst.
        if (vRedOne)
            if (auto art = image("particle_object")) {
                // The item's place is relative to the moving belt, so it goes through global
                // coordinates into those of vGame.
                const Vec2 inGame = vGame->globalToLocal(vRedOne->localToGlobal(Vec2{0, 0}));
                bursts.showParticles(*vGame, Point{inGame.x, inGame.y}, art,
                                     {.power = kBurstPower, .side = -1, .fast = true, .sided = false, .spin = true,
                                      .speed = 0.5});
            }
        sfxBad();
        // A wrong answer shifts the difference by two points, a right one by only one, so guessing
        // costs more than it brings.
        vInterface->addScoreSide(side, -1);
        vInterface->addScoreSide(1 - side, 1);
    }
    const int winner = right ? side : 1 - side;
    // The round's own reaction: its winner cheers and grows, the other sulks.
    endPoses(vPuppets[0].get(), vPuppets[1].get(), winner);
    if (const auto& holder = vPuppetHolders[winner])
        tweens().to(scope(), holder, kPuppetSeconds, {{Prop::Scale, vPuppetScaleMax}});
}

void Game117::endRound()
{
    // If time has run out since the answer, the chain stops here and no further delay is started.
    if (!isRunning()) return;
    for (auto& b : vButtons) b->gotoAndStop(1);
    delayedCall(kButtonsUpDelay, [this] { delayedCall(kNextDelay, [this] { endRoundDone(); }); });
}

void Game117::endRoundDone()
{
    // A time-out meanwhile ends the cycle here too: no suitcase after the end, and the end
    // poses stay.
    if (!isRunning()) return;
    nextValise();
}

// The computer ------------------------------------------------------------------------------

void Game117::onFrameIA(double dt)
{
    if (!iaCanPlay()) return;
    if (vMode != 1) {
        // Far off the field: the game ignores it, only the wait starts.
        iaDoTap(-1000, -1000, kIATapSeconds);
        iaDoTempo(kIATapSeconds);
        return;
    }
    // The wait runs down only while a suitcase can be answered; what is drawn here after one
    // answer is the thinking time for the next.
    vTempo -= dt;
    if (vTempo > 0) return;
    const int level = iaLevel();
    // Level 1 waits 1.5 to 2 s and level 3 from 0.5 to 2 s, so stronger levels are quicker on
    // average but not every time.
    vTempo = 2 - (level / 2.0) * chance();
    bool yes = !hasBadItem();
    // The right answer is turned round in 20, 10 or 5 percent of cases for levels 1, 2 and 3 and
    // above.
    const double error = level == 1 ? 0.2 : level == 2 ? 0.1 : 0.05;
    if (chance() < error) yes = !yes;
    const int k = yes ? 1 : 0;
    // The height 0.1 lies in side 1's band. Yes goes to x 0.75, the right half, which
    // onEventDown() reads as yes for that side; no goes to 0.25.
    iaDoTap((0.25 + 0.5 * k) * kWidth, 0.1 * kHeight, kIATapSeconds);
    iaDoTempo(kIATapSeconds);
}

// The end -----------------------------------------------------------------------------------

void Game117::onEndGame(int winner)
{
    endPoses(vPuppets[0].get(), vPuppets[1].get(), winner);
    // Unlike after a round, both puppets grow at the end, the loser's too.
    for (const auto& holder : vPuppetHolders)
        if (holder) tweens().to(scope(), holder, kPuppetSeconds, {{Prop::Scale, vPuppetScaleMax}});
    if (winner == 0 && vAlwaysFirst) submitAchieve();
}

void Game117::addHashState(StateHash& hash) const
{
    hash.add(vMode, vNbRounds, vValisePos, vAlwaysFirst, vTempo, hasBadItem());
    for (int f : vItems) hash.add(f);
}

} // namespace vyra::game117
