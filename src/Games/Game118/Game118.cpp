/*
 * Runs the race around the two cars: loads the pictures, builds the scene, counts down, passes
 * touches to the car of the touched half and turns driven distance into score. The cars call back
 * into it, with their distance on each frame and at each throw. They exist only once prepareGame
 * has run, so the touch and frame hooks check for them first. After both have moved, their gap on
 * the track decides how far apart their lines run. The computer plays side 1 by holding a press
 * until the car passes a randomly drawn speed.
 */
#include "Games/Game118/Game118.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "Games/Common/ArtTable.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(118, vyra::game118::Game118, {.iaEval = 4, .statId = "Fasttrack", .version = "0.0.4"});

namespace vyra::game118 {

namespace {
constexpr Vec2 kHelpPoint{0.86 * Game118::kWidth, 0.92 * Game118::kHeight};
// Lies in the upper half, which onEventDown gives to side 1.
constexpr Vec2 kIAPress{0.15 * Game118::kWidth, 0.1 * Game118::kHeight};
constexpr double kPressShift = 15;


/// A countdown picture: the start text (k = 0) or the digit k, in bold.
ArtEntry countdownPicture(int k)
{
    const int frame = k == 0 ? 4 : 3;
    return {"countdown" + std::to_string(k), "InfoScore", Transparent,
            {.frames = std::to_string(frame), .scale = Game118::kCountdownScale, .prepare = [frame, k](MovieClip& clip) {
                 clip.gotoAndStop(frame);
                 setArtText(clip, "txtInfo",
                            "<B>" + (k == 0 ? Global::getText("GameStart") : std::to_string(k)) + "</B>");
             }}};
}
} // namespace

// vTrack is declared before vFullLength, so it is already built when its length is read here.
// Cutting to an int can shorten the race by a fraction of a unit but never lengthen it, so three
// whole laps reach the full score.
Game118::Game118() : vTrack(Track::gameTrack()), vFullLength(int(kNbLaps * vTrack.vLength)) { }

// Set-up --------------------------------------------------------------------------------------

void Game118::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // The targets carry no handicap: the handicap widens the bend limit instead.
    vInterface->setScoreMax(kScoreTarget, kScoreTarget);
    initGameGraf();
}

void Game118::initGameGraf()
{
    std::vector<ArtEntry> table = {
        {"bg", "G118_BG", Opaque},
        {"trees", "G118_Trees", Transparent, {.puppet = true}},
        {"perso_out", "G118_Particule_Perso"},
        {"smoke", "G118_Particule_Smoke"},
        {"car", "G118_Car"},
        {"pilot", "G118_Pilot"},
        {"button0", "G118_Button0"},
        {"button1", "G118_Button1"},
    };
    for (int k = 0; k <= 3; ++k) table.push_back(countdownPicture(k));
    // prepareGame looks up the converted pictures by name, so it runs only when the conversion is
    // done, and the game is reported ready after that.
    convertArt(std::move(table), [this] {
        prepareGame();
        onGameReady();
    });
}

void Game118::prepareGame()
{
    if (auto bg = image("bg")) vGame->addChild(kit::bitmapClip::create(bg));
    // The Car constructor adds its own sprites to vGame, so the order of these loops is also the
    // drawing order: background, cars with pilots, then buttons.
    for (int side = 0; side < 2; ++side) vCars[side] = std::make_unique<Car>(*this, side);
    for (int side = 0; side < 2; ++side) {
        auto button = kit::bitmapClip::create(image(side == 0 ? "button0" : "button1"));
        button->gotoAndStop(std::string("release"));
        const Vec2 at = kButtons[side];
        button->setPosition(at.x, at.y);
        if (side == 1) button->setRotation(180);
        vGame->addChild(button);
        vButtons[side] = button;
    }
    // Drawn above the cars, the pilots and the buttons, beneath the puppets.
    if (auto trees = image("trees")) vGame->addChild(kit::bitmapClip::create(trees));
    for (int side = 0; side < 2; ++side) {
        auto puppet = ModeLink::get().puppet(side, MyPuppet::ANIM_IDLE);
        vPuppets[side] = puppet;
        // A side without a puppet keeps a null entry, which the touch and frame hooks check for.
        if (!puppet) continue;
        const Vec2 at = kPuppetFeet[side];
        puppet->setPosition(at.x, at.y);
        puppet->setScale(kPuppetScales[side]);
        if (side == 1) puppet->setRotation(180);
        vGame->addChild(puppet);
    }
    // Added last, so smoke and dust are drawn over everything placed above.
    layerFX = Sprite::make();
    vGame->addChild(layerFX);
    vRoadExit = false;
    vIASpeedLimit = 0;
    vIADrag.reset();
    vCountdown = 0;
}

void Game118::showHandHelp()
{
    for (int side = 0; side < 2; ++side)
        if (sideNeedHelp(side))
            vInterface->handShortTap(side, side == 0 ? kHelpPoint : Vec2{kWidth - kHelpPoint.x, kHeight - kHelpPoint.y});
}

void Game118::onStartGame()
{
    startGame();
    // One more than the first digit, since nextCountDown lowers it before showing it: 3 at once,
    // then 2, 1 and the start text a second apart, which frees the cars after 3 s. startGame comes
    // first because nextCountDown does nothing unless the game is running.
    vCountdown = 4;
    nextCountDown();
}

void Game118::nextCountDown()
{
    // A delayed call that arrives after play has ended stops here and books no further one.
    if (!isRunning()) return;
    --vCountdown;
    // Both cars are freed in the same step, and a press still held from the countdown sets its car
    // off here.
    if (vCountdown == 0)
        for (auto& car : vCars) car->carJoined();
    if (auto art = image("countdown" + std::to_string(vCountdown))) {
        vInterface->addInfoVanish(kit::bitmapClip::create(art), 0.5 * kWidth, 0.8 * kHeight, 0);
        vInterface->addInfoVanish(kit::bitmapClip::create(art), 0.5 * kWidth, 0.2 * kHeight, 180);
    }
    if (vCountdown > 0) delayedCall(1, [this] { nextCountDown(); });
}

// Touches -------------------------------------------------------------------------------------

void Game118::onEventDown(const MyTouch& touch)
{
    if (!vCars[0]) return;
    // The exact middle line counts as side 0's half.
    const int side = touch.y < kHeight / 2 ? 1 : 0;
    const Vec2 at = kPuppetFeet[side];
    vButtons[side]->gotoAndStop(std::string("press"));
    vCars[side]->onMDown();
    if (auto& puppet = vPuppets[side]) puppet->animButtonPress();
    // The goal is measured from the fixed foot point, not from where the puppet is now, so quick
    // taps cannot push it further each time.
    if (auto& puppet = vPuppets[side])
        tweens().to(scope(), puppet, 0.1, {{Prop::Y, at.y + (side == 0 ? kPressShift : -kPressShift)}});
}

void Game118::onEventUp(const MyTouch& touch)
{
    if (!vCars[0]) return;
    const int side = touch.y < kHeight / 2 ? 1 : 0;
    const Vec2 at = kPuppetFeet[side];
    vButtons[side]->gotoAndStop(std::string("release"));
    vCars[side]->onMUp();
    if (auto& puppet = vPuppets[side]) puppet->animButtonRelease();
    if (auto& puppet = vPuppets[side]) tweens().to(scope(), puppet, 0.2, {{Prop::Y, at.y}});
}

// Play ----------------------------------------------------------------------------------------

void Game118::onFrame(double dt)
{
    if (!vCars[0] || !vCars[1]) return;
    // Both cars move before their gap is measured; the new line offsets then take effect at the
    // next frame's doMove.
    for (auto& car : vCars) car->onFrame(dt);
    checkDoublefile();
    const int d = vInterface->getScore(0) - vInterface->getScore(1);
    for (int side = 0; side < 2; ++side)
        if (auto& puppet = vPuppets[side])
            puppet->changeFace(d == 0                  ? MyPuppet::FACE_NORMAL
                               : (d > 0) == (side == 0) ? MyPuppet::FACE_HAPPY
                                                        : MyPuppet::FACE_SAD);
}

// Half the race, 1.5 laps, gives about 5000; fractions of a point are dropped.
void Game118::setProgress(int side, double distance)
{
    // A car past the line scores the full target and no more, so two cars finishing in the
    // same frame end level: a draw.
    vInterface->setScoreSide(side, std::min(kScoreTarget, int(std::floor(kScoreTarget * distance / vFullLength))));
}

void Game118::onRoadExit(int side)
{
    if (side == 0) vRoadExit = true;
}

void Game118::checkDoublefile()
{
    const double lap = vTrack.vLength;
    double d = vCars[0]->vDistDoneTotal - vCars[1]->vDistDoneTotal;
    // Takes whole laps out of the lead, leaving the nearest gap between -lap/2 and lap/2: with a
    // lap of 4000, a lead of 3950 becomes -50, so a lapping car also counts as close.
    d -= lap * std::floor((d + lap / 2) / lap);
    double k = std::abs(d) / 100;
    // Full sideways offset at no gap, none from 100 on. A gap of 50 gives k = 0.125, so each car
    // keeps 0.875 of its offset, on opposite sides; the cube holds them apart until the gap is
    // nearly 100.
    k = k > 1 ? 1 : k * k * k;
    vCars[0]->setDeltaLine(1 - k);
    vCars[1]->setDeltaLine(-(1 - k));
}

// The computer ------------------------------------------------------------------------------

void Game118::iaRecalcSpeedLimit()
{
    // Drawn in separate statements because C++ does not fix the order of two calls within one
    // expression.
    const double r1 = chance();
    const double r2 = chance();
    // A higher level gives a lower limit and so less risk in bends. With both draws at 0.5, level
    // 1 gives 400 + 75 + 140 = 615 and level 3 gives 475.
    vIASpeedLimit = int(std::floor(400 + 150 * r1 + (3 - iaLevel()) * 100 * (0.4 + 0.6 * r2)));
}

void Game118::onFrameIA(double)
{
    if (!vCars[1]) return;
    // 0 stands for a limit not drawn yet.
    if (vIASpeedLimit == 0) iaRecalcSpeedLimit();
    if (vInterface->getTimerPlayed() < kIAStartMs) return;
    const Car& car = *vCars[1];
    if (vIADrag) {
        // Speed 0 during a hold means the pilot was thrown and the car has stopped. That hold no
        // longer drives the car, so it is ended to make room for a new press.
        if (car.vSpeed > vIASpeedLimit || car.vSpeed == 0) {
            iaEndCustomDrag(vIADrag);
            vIADrag.reset();
            iaRecalcSpeedLimit();
        }
    } else if (car.vSpeed < 150 && car.vRunning) {
        // Waiting for a speed below 150 makes the computer drive in bursts: up to the limit, a
        // brake, then a new press with a new limit.
        vIADrag = iaStartCustomDrag(kIAPress.x, kIAPress.y);
    }
}

// The end -----------------------------------------------------------------------------------

void Game118::onEndGame(int winner)
{
    endPoses(vPuppets[0].get(), vPuppets[1].get(), winner);
    // A single throw of side 0's pilot rules the achievement out, even after a win.
    if (winner == 0 && !vRoadExit) submitAchieve();
}

void Game118::addHashState(StateHash& hash) const
{
    // The line offsets are not added; they follow from the two distances.
    for (const auto& car : vCars) {
        if (!car) continue;
        hash.add(car->vSpot, car->vSpotDist, car->vSpeed, car->vDistDoneTotal, car->vDeltaRot, car->vRunning,
                 car->vAccel, car->vTapBefore, car->vRoadExits);
    }
    hash.add(vCountdown, vRoadExit, vIASpeedLimit);
}

} // namespace vyra::game118
