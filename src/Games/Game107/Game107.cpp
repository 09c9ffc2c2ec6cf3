/*
 * Runs a race in which each side clears its own rope by tapping the matching one of two buttons.
 * prepareGame builds the ropes, buttons and swap list, and onStartGame opens play. A tap goes
 * through onClickButton to zoneColor and CupCake::onColor, which moves the rope on and reports the
 * score back. A right tap leads to resetButtons, a wrong one to hideButtons, with a countdown in
 * onFrame as a second way back. Player::ready gates touches and the computer alike; the delayed
 * calls that set it are keyed by the side's slot in vPlayers, so they can be cancelled together.
 */
#include "Games/Game107/Game107.hpp"

#include <cmath>

#include "Games/Common/ArtTable.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/MyTouch.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(107, vyra::game107::Game107, {.variant = 3, .iaEval = 7, .statId = "Razorizu", .version = "1.0.4"});

namespace vyra::game107 {

namespace {
constexpr double kFieldW = field::kWidth;
constexpr double kFieldH = field::kHeight;
constexpr double kRopeY[2] = {0.7 * kFieldH, 0.3 * kFieldH};
constexpr double kRopeRotation[2] = {90, -90};
/// Where a used-up rope's container rests, so that either cupcake stops at x = 310.
constexpr double kUsedUpX[2] = {120, 500};
constexpr double kSlideSeconds = 0.3;
constexpr double kSwapSeconds = 0.2;
constexpr double kButtonTimer = 0.01;
constexpr double kWinFrameDelay = 0.2;

// Gives 1 for a chance() below 0.5 and 2 from there up; it counts on chance() staying below 1.
int randomColor() { return 1 + int(std::floor(2 * GameXXX::chance())); }

} // namespace

// The rope ------------------------------------------------------------------------------------

CupCake::CupCake(Game107& game, int side, std::vector<int> colors) : vSide(side), vGame(game)
{
    vGraf = Sprite::make();
    vGraf->setY(kRopeY[side]);
    vGraf->setRotation(kRopeRotation[side]);
    const int last = int(colors.size()) - 1;
    for (int i = 0; i <= last; ++i) {
        const int color = colors[size_t(i)];
        auto picture = kit::bitmapClip::create(game.image("cordes"), "stop", false);
        picture->gotoAndStop(i == last ? color + 3 : color);
        picture->setPosition(0, (i + 1) * vSize);
        vGraf->addChild(picture);
        vSeq.push_back({color, picture});
    }
    vCupcake = kit::bitmapClip::create(game.image("cupcake"), "stop", false);
    vCupcake->gotoAndStop(1);
    vCupcake->setPosition(0, kCupcakeAt);
    vCupcake->setRotation(-90);
    vGraf->addChild(vCupcake);
    vArrow = kit::bitmapClip::create(game.image("arrow"), "stop", false);
    const double arrowAt = (double(vSeq.size()) + 0.5) * vSize;
    vArrow->setPosition(0, arrowAt);
    vArrow->setRotation(-90);
    vGraf->addChild(vArrow);
    game.tweens().to(game.scope(), vArrow, 0.4, {{Prop::Y, arrowAt + 50}},
                     {.ease = Ease::SineInOut, .repeat = 999, .yoyo = true});
    // vCur counts down from the last index to -1, while vSeq keeps its full length.
    vCur = last;
    vGraf->setX(xFor(vCur));
    showNear();
}

void CupCake::showNear()
{
    // Only the segments near the one to match can be on the field, even while the rope slides;
    // the rest of a long rope is left out of the drawing. Matched ones fade out by themselves.
    for (int i = 0; i <= vCur; ++i) vSeq[size_t(i)].picture->setVisible(i >= vCur - kNearSegments);
}

// Keeps the segment to match at one place on the screen. The container is turned a quarter, so
// segment i lies (i + 1) * 130 from it along x. For side 0 at cur = 29 the container is at 261 +
// 3770 = 4031 and the segment at 4031 - 3900 = 131, as for every other index; for side 1 the place
// is 491.
double CupCake::xFor(int cur) const
{
    if (cur < 0) return kUsedUpX[vSide];
    return vSide == 0 ? 261 + vSize * cur : 361 - vSize * cur;
}

int CupCake::getColorWanted() const { return usedUp() ? 0 : vSeq[size_t(vCur)].color; }

bool CupCake::onColor(int color)
{
    if (usedUp() || color != getColorWanted()) return false;
    if (vArrow->visible() && vArrow->alpha() > 0)
        vGame.tweens().to(vGame.scope(), vArrow, 0.2, {{Prop::Alpha, 0}});
    auto picture = vSeq[size_t(vCur)].picture;
    // The matched picture all but vanishes at once. The tween must end by hiding it, as showNear
    // leaves indexes above vCur alone.
    picture->setAlpha(0.01);
    vGame.tweens().to(vGame.scope(), picture, 0.2, {{Prop::Alpha, 0}},
                      {.onComplete = [picture] { picture->setVisible(false); }});
    // What follows reads the new vCur: the visible window, the slide's target and the used-up
    // test. After the last match it is -1, and xFor gives the resting place.
    --vCur;
    showNear();
    vGame.tweens().to(vGame.scope(), vGraf, kSlideSeconds, {{Prop::X, xFor(vCur)}});
    vGame.onScoreSide(vSide);
    if (usedUp()) vGame.onCupcakeReached(vSide);
    return true;
}

void CupCake::onWin()
{
    auto cake = vCupcake;
    vGame.delayedCall(kWinFrameDelay, [cake] { cake->gotoAndStop(2); });
}

// Set-up --------------------------------------------------------------------------------------

void Game107::initGame()
{
    vIALastError = false;
    vInterface->vGameOverDelay = 6;
    vInterface->setTimer(kGameSeconds);
    // A segment scores one point, so each maximum must equal the rope length that prepareGame
    // builds from the same handicap: level 2 on side 1 gives side 0 a maximum of 30 + 5 * 2 = 40.
    vInterface->setScoreMax(vNbCordes + vNbCordesAddHandicap * getHandicap(1),
                            vNbCordes + vNbCordesAddHandicap * getHandicap(0));
    initGameGraf();
}

void Game107::initGameGraf()
{
    const bool halloween = Global::getPeriod() == "halloween";
    convertArt({{"bg", "G107_BG", Opaque},
                {"buttons", "G107_Button"},
                {"cordes", "G107_Corde"},
                {"cupcake", halloween ? "G107_Cupcake_Halloween" : "G107_Cupcake", Transparent, {.puppet = true}},
                {"arrow", "G107_Arrow"},
                {"particle_error", "G107_ParticleError", Transparent, {.margin = 20}},
                {"particle_ok_1", "G107_ParticleOK1"},
                {"particle_ok_2", "G107_ParticleOK2"}});
}

void Game107::prepareGame()
{
    vGame->addChild(kit::bitmapClip::create(image("bg")));
    std::vector<int> shared;
    for (int i = 0; i < vNbCordes; ++i) shared.push_back(randomColor());
    for (int side = 0; side < 2; ++side) {
        // The extra colours lie nearest the cupcake: they are matched last.
        std::vector<int> colors;
        for (int i = 0; i < vNbCordesAddHandicap * getHandicap(1 - side); ++i) colors.push_back(randomColor());
        // With one handicap level, indexes 0 to 4 hold the extras and 5 to 34 the shared colours.
        // Matching starts at the top index, so both sides begin with the same colour.
        colors.insert(colors.end(), shared.begin(), shared.end());
        auto cupcake = std::make_shared<CupCake>(*this, side, std::move(colors));
        vGame->addChild(cupcake->vGraf);
        cupcake->vArrow->setVisible(false);
        vPlayers[side] = std::make_unique<Player>(cupcake);
    }

    const Vec2 puppetAt[2] = {{0.32 * kFieldW, 0.7 * kFieldH}, {0.68 * kFieldW, 0.3 * kFieldH}};
    for (int side = 0; side < 2; ++side) {
        auto puppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
        vPuppets[side] = puppet;
        if (!puppet) continue;
        puppet->setPosition(puppetAt[side].x, puppetAt[side].y);
        puppet->setScaleX(0.6);
        puppet->setScaleY(0.6);
        if (side == 1) puppet->setRotation(180);
        vGame->addChild(puppet);
    }

    addButton(0, 1, kZoneLeftX, kZoneY[0]);
    addButton(0, 2, kZoneRightX, kZoneY[0]);
    addButton(1, 1, kZoneLeftX, kZoneY[1]);
    addButton(1, 2, kZoneRightX, kZoneY[1]);
    vLastError = {0, 0};

    // One list serves both sides, so after the same number of right taps they face the same order.
    // getShuffle steps before it reads, so the first order shown is orders[1], and orders[0] comes
    // round last.
    std::vector<std::array<int, 2>> orders;
    for (int i = 0; i < vNbCordes; ++i) {
        std::vector<int> pair{1, 2};
        const auto order = kit::Toolz::shuffleTab(pair);
        orders.push_back({order[0], order[1]});
    }
    for (auto& player : vPlayers) player->setShuffleTab(orders);
    resetButtons(0, true);
    resetButtons(1, true);
}

// The picture starts at the zone's centre but moves with the order, while the zone stays. The
// colour carried by the zone therefore only names its half, 1 for left and 2 for right, and
// zoneColor turns it into the colour played.
void Game107::addButton(int side, int color, double x, double y)
{
    auto b = kit::bitmapClip::create(image("buttons"), "stop", false);
    b->gotoAndStop(color);
    b->setPosition(x, y);
    if (side == 1) b->setRotation(180);
    vGame->addChild(b);
    const int index = side * 2 + color - 1;
    vButtons[size_t(index)] = b;
    MyTouch zone(x, y, 0, MyZone(MyZone::TYPE_RADIAL, kZoneWidth));
    addSimpleTapAction(zone, [this](const std::any& a) { onClickButton(std::any_cast<Zone>(a)); },
                       Zone{index, color, side});
}

void Game107::showHandHelp()
{
    for (int side = 0; side < 2; ++side) {
        if (!sideNeedHelp(side) || !vPlayers[side]) continue;
        const int wanted = vPlayers[side]->cupcake->getColorWanted();
        if (wanted == 0) continue;
        const auto& b = button(side, wanted);
        vInterface->handShortTap(side, {b->x(), b->y()});
    }
}

void Game107::onStartGame()
{
    for (auto& player : vPlayers) {
        player->ready = true;
        player->cupcake->vArrow->setVisible(true);
    }
    startGame();
}

// Buttons -------------------------------------------------------------------------------------

void Game107::resetButtons(int side, bool atOnce)
{
    auto& player = *vPlayers[side];
    player.getShuffle();
    const auto [a, b] = player.vCurShuffle;
    const double ax = side == 0 ? kLeftX : kRightX;
    const double bx = side == 0 ? kRightX : kLeftX;
    if (atOnce) {
        button(side, a)->setX(ax);
        button(side, b)->setX(bx);
    } else {
        tweens().to(scope(), button(side, a), kSwapSeconds, {{Prop::X, ax}});
        tweens().to(scope(), button(side, b), kSwapSeconds, {{Prop::X, bx}});
    }
    // Keyed by the side's slot so that stopRestore can cancel it; otherwise a wrong tap within
    // these 0.01 s would be unblocked by this call.
    tweens().delayedCall(scope(), kButtonTimer, [this, side] {
        for (int c = 1; c <= vNbColor; ++c) button(side, c)->setScale(1);
        vPlayers[side]->ready = true;
    }, &vPlayers[side]);
}

// With {2, 1}, the left zone gives 2 for side 0 and 1 for side 1. This must agree with the places
// set in resetButtons and hideButtons.
int Game107::zoneColor(const Zone& zone) const
{
    const auto [a, b] = vPlayers[zone.side]->vCurShuffle;
    const bool left = zone.color == 1; // colour 1's zone is the left one of both sides
    if (zone.side == 0) return left ? a : b;
    return left ? b : a;
}

void Game107::onClickButton(const Zone& zone)
{
    if (!isRunning()) return;
    auto& player = *vPlayers[zone.side];
    // A used-up rope takes no tap: the game ends on the next frame.
    if (!player.ready || player.cupcake->usedUp()) return;
    const int color = zoneColor(zone);
    auto shown = button(zone.side, color);
    tweens().to(scope(), shown, 0.1, {{Prop::ScaleX, 1.3}, {Prop::ScaleY, 0.7}},
                {.ease = Ease::QuadOut, .onComplete = [this, shown] {
                     tweens().to(scope(), shown, 0.1, {{Prop::ScaleX, 1}, {Prop::ScaleY, 1}}, {.ease = Ease::QuadIn});
                 }});
    const bool right = player.cupcake->onColor(color);
    const auto& puppet = vPuppets[zone.side];
    if (!right) {
        sfxBad();
        player.ready = false;
        hideButtons(zone.side);
        if (puppet) puppet->animBad();
        if (image("particle_error"))
            kit::particleManager::getInstance().showParticles(
                *vGame, Point{shown->x(), shown->y()}, image("particle_error"),
                {.power = 0.4, .side = zone.side, .fast = false, .sided = false, .spin = true, .endless = false});
        // Starts the countdown in onFrame. hideButtons makes the side ready after 0.2 + 0.6 + 0.2
        // = 1 s, so the fallback at about 1.4 s has work to do only if that didn't happen.
        vLastError[zone.side] = kFallbackSeconds;
        return;
    }
    sfxGood();
    if (!player.cupcake->usedUp()) resetButtons(zone.side);
    if (puppet) {
        std::weak_ptr<MyPuppet> weak = puppet;
        puppet->animButton([weak] {
            if (auto p = weak.lock()) p->animVS();
        });
    }
    if (auto art = image("particle_ok_" + std::to_string(color)); art && puppet) {
        auto trail = Sprite::make();
        const double dir = zone.side == 0 ? 1 : -1;
        // For side 0 the trail runs from 50 right of the puppet to 350 left of it in 0.8 s; side 1
        // is reversed. Its removal at 1 s comes after the slide has ended.
        trail->setPosition(puppet->x() + 50 * dir, puppet->y());
        vGame->addChild(trail);
        kit::particleManager::getInstance().showParticles(
            *trail, std::monostate{}, art,
            {.power = 0.3, .side = -1, .fast = false, .sided = true, .spin = true, .endless = false, .speed = 1.5});
        tweens().to(scope(), trail, 0.8, {{Prop::X, puppet->x() - 350 * dir}});
        tweens().delayedCall(scope(), 1.0, [trail] { trail->removeFromParent(); });
    }
}

// Ends the press, swap and hide tweens of one side's buttons. The slot's address is the key of
// that side's delayed calls, so the other side's keep running.
void Game107::stopRestore(int side)
{
    for (int c = 1; c <= vNbColor; ++c) tweens().killTweensOf(button(side, c).get());
    tweens().killDelayedCallsTo(&vPlayers[side]);
}

void Game107::hideButtons(int side)
{
    // A new wrong tap cancels any restore still pending from an earlier one, so the block
    // always runs its full course from the latest wrong tap.
    stopRestore(side);
    for (int c = 1; c <= vNbColor; ++c) {
        auto b = button(side, c);
        // Cutting a swap short can leave a button between its two places, so each is set to the
        // place the current order gives before it shrinks.
        const int a = vPlayers[side]->vCurShuffle[0];
        const double x = (c == a) == (side == 0) ? kLeftX : kRightX;
        b->setX(x);
        tweens().to(scope(), b, kHideSeconds, {{Prop::Scale, 0}});
    }
    // The wait and the nested call both carry the key, so a cancel works in either phase: 0.8 s
    // until the buttons grow, then 0.2 s until the side is ready.
    tweens().delayedCall(scope(), kHideSeconds + kAwaySeconds, [this, side] {
        for (int c = 1; c <= vNbColor; ++c) tweens().to(scope(), button(side, c), kHideSeconds, {{Prop::Scale, 1}});
        tweens().delayedCall(scope(), kHideSeconds, [this, side] { seatReadyAgain(side); }, &vPlayers[side]);
    }, &vPlayers[side]);
}

void Game107::forceHideButtonsEnd(int side)
{
    // The fallback: whatever became of the tweens, the buttons are back and the side ready
    // 0.8 s from now, 1.4 s after the wrong tap.
    tweens().delayedCall(scope(), kAwaySeconds + kHideSeconds, [this, side] {
        if (vPlayers[side]->ready) return;
        for (int c = 1; c <= vNbColor; ++c) {
            tweens().killTweensOf(button(side, c).get());
            button(side, c)->setScale(1);
        }
        seatReadyAgain(side);
    }, &vPlayers[side]);
}

void Game107::seatReadyAgain(int side) { vPlayers[side]->ready = true; }

// Play ----------------------------------------------------------------------------------------

void Game107::onFrame(double dt)
{
    for (int side = 0; side < 2; ++side) {
        // Counts down only while above 0 and is set to exactly 0 at the end, so one countdown
        // calls forceHideButtonsEnd once.
        double& left = vLastError[side];
        if (left <= 0) continue;
        left -= dt;
        if (left <= 0) {
            left = 0;
            forceHideButtonsEnd(side);
        }
    }
}

void Game107::onScoreSide(int side) { vInterface->addScoreSide(side, 1); }

void Game107::onCupcakeReached(int side)
{
    sfxPlay("g107_sfx_eat");
    vPlayers[side]->cupcake->onWin();
    vPlayers[1 - side]->cupcake->onLost();
}

void Game107::onFrameIA(double)
{
    if (!iaCanPlay() || !vPlayers[1]) return;
    auto& player = *vPlayers[1];
    // A used-up rope: the computer has nothing left to do.
    if (!player.ready || player.cupcake->usedUp()) return;
    const int a = player.vCurShuffle[0];
    const int wanted = player.cupcake->getColorWanted();
    // Colour a shows on the right of the screen for side 1.
    double x = a == wanted ? kRightX : kLeftX;
    // A deliberate wrong choice is followed by a right one, so errors don't come in pairs. At
    // level 1 the chance of 0.7 thus makes about 0.7 / 1.7 = 41 % of the choices wrong, not 70 %.
    if (vIALastError) {
        vIALastError = false;
    } else {
        const int level = std::clamp(iaLevel(), 1, 3);
        if (chance() < kIAError[level]) {
            x = x == kRightX ? kLeftX : kRightX;
            vIALastError = true;
        }
    }
    const double d = 0.2 * (4 - std::clamp(iaLevel(), 1, 3));
    iaDoTap(x, kIATapY, d);
    iaDoTempo(d);
}

// The end ---------------------------------------------------------------------------------------

void Game107::onEndGame(int winner)
{
    endPoses(vPuppets[0].get(), vPuppets[1].get(), winner);
    // Only side 0 can earn this, by winning with at most 15000 on the played timer.
    if (winner == 0 && vInterface->getTimerPlayed() <= 15000) submitAchieve();
}

// Takes in values that steer play, not the pictures. Without a player a side adds only its
// countdown; colours go in from the cupcake's end to the free end.
void Game107::addHashState(StateHash& hash) const
{
    hash.add(vIALastError);
    for (int side = 0; side < 2; ++side) {
        hash.add(vLastError[side]);
        if (!vPlayers[side]) continue;
        const auto& p = *vPlayers[side];
        hash.add(p.ready, p.vShuffleIndex, p.cupcake->vCur);
        for (const auto& s : p.cupcake->vSeq) hash.add(s.color);
    }
}

} // namespace vyra::game107
