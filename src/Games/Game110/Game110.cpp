/*
 * Runs an arena where two robots compete for one cube at a time. Once the art is converted,
 * prepareGame builds the layers, the robots and the first cube. A frame moves both robots, then
 * gives a free cube to a grounded robot within reach, tests for a clash in the air and may add a
 * lava bubble. Touches are passed on to the robots with their id. A taken cube stays in vCubes
 * while it shrinks, and the end of that tween removes it and places the next.
 */
#include "Games/Game110/Game110.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Common/ArtTable.hpp"
#include "Games/Common/Vectors.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(110, vyra::game110::Game110, {.iaEval = 6, .statId = "Diravi", .version = "0.1.8"});

namespace vyra::game110 {

namespace {
} // namespace

Game110::Game110()
{
    enableFullScreenTap();
}

// Set-up --------------------------------------------------------------------------------------

void Game110::initGame()
{
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(kScoreTarget, kScoreTarget);
    initGameGraf();
}

void Game110::initGameGraf()
{
    const bool halloween = Global::getPeriod() == "halloween";
    convertArt({{"bg", "G110_BG", Opaque, {.limitRect = Rect{0, 0, kWidth, kHeight}}},
                {"cube", halloween ? "G110_Cube2" : "G110_Cube"},
                {"wind", "G110_Wind"},
                {"bubble", "G110_Bubble"},
                {"legs0", "G110_Legs0", Transparent, {.scale = 2}},
                {"legs1", "G110_Legs1", Transparent, {.scale = 2}},
                {"body0", "G110_Body0", Transparent, {.scale = 2, .puppet = true}},
                {"body1", "G110_Body1", Transparent, {.scale = 2, .puppet = true}},
                {"arrow", "G110_Arrow", Transparent, {.scale = 2, .puppet = true}},
                {"dead", "G110_Dead", Transparent, {.puppet = true}},
                {"particle_ok", "G110_Particle_Ok"},
                {"particle_lava", "G110_Particle_Lava"},
                {"particle_choc", "G110_Particle_Choc"},
                {"button", "G110_Button"}},
               [this] {
                   // The robots do not exist until prepareGame has run here, a state that onFrame
                   // and onEventDown test for before they use vPlayers.
                   prepareGame();
                   onGameReady();
               });
}

void Game110::prepareGame()
{
    if (auto bg = image("bg")) vGame->addChild(kit::bitmapClip::create(bg));
    // The layers are stacked bottom up in this order. They must exist before the first cube, whose
    // constructor adds its picture to layerCube.
    for (auto* layer : {&layerLava, &layerCube, &layerPlayer}) {
        *layer = Sprite::make();
        vGame->addChild(*layer);
    }
    for (int side = 0; side < 2; ++side) vPlayers[side] = std::make_unique<Player>(*this, side);
    vCubes.clear();
    vCubes.push_back(std::make_unique<Cube>(*this, kCenter.x, kCenter.y));
    vNbIAFall = 0;
    vIALastMicroJump = 0;
    vIAStarted = false;
}

void Game110::showHandHelp()
{
    for (int side = 0; side < 2; ++side) {
        if (!sideNeedHelp(side) || !vPlayers[side]) continue;
        const Vec2 p = vPlayers[side]->vPos;
        const double d = side == 0 ? 50 : -50;
        vInterface->handLongTap(side, {p.x + d, p.y + d}, 1.5);
    }
}


bool Game110::accepts(int side, bool byComputer) const
{
    // At level 0 both sides take any touch. At other levels side 1 takes only the computer's
    // touches and side 0 only the rest.
    if (iaLevel() == 0) return true;
    return side == 1 ? byComputer : !byComputer;
}

// Touches -------------------------------------------------------------------------------------

void Game110::onEventDown(const MyTouch& touch)
{
    if (!vPlayers[0] || !vPlayers[1]) return;
    const double d0 = std::hypot(touch.x - vPlayers[0]->vPos.x, touch.y - vPlayers[0]->vPos.y);
    const double d1 = std::hypot(touch.x - vPlayers[1]->vPos.x, touch.y - vPlayers[1]->vPos.y);
    // The nearer robot takes the touch, and at equal distances neither does. The button test below
    // is separate and ignores the distance to the robot.
    if (d0 < kRobotReach && d0 < d1) vPlayers[0]->onStartTap(touch.id, touch.isIA);
    if (d1 < kRobotReach && d1 < d0) vPlayers[1]->onStartTap(touch.id, touch.isIA);
    for (auto& player : vPlayers)
        if (player->hitTestButton(touch.x, touch.y)) player->onStartTap(touch.id, touch.isIA);
}

void Game110::onEventUp(const MyTouch& touch)
{
    for (auto& player : vPlayers)
        if (player) player->onEndTap(touch.id);
}

// Play ----------------------------------------------------------------------------------------

void Game110::onFrame(double dt)
{
    if (!vPlayers[0] || !vPlayers[1]) return;
    for (auto& player : vPlayers) player->onFrame(dt);
    // A robot in the air takes no cube. Side 0 is tested first, so it gets a cube that both reach
    // in the same frame.
    for (int side = 0; side < 2; ++side)
        if (!vPlayers[side]->jumping()) checkCube(side);
    checkAirHit();
    addBubble();
}

void Game110::checkCube(int side)
{
    Player& player = *vPlayers[side];
    for (auto& cube : vCubes) {
        if (cube->vSide != -1 || (cube->vPos - player.vPos).length() >= kCubeReach) continue;
        // Marking the cube at once keeps it from being scored again during the 0.3 s it takes to
        // shrink.
        cube->vSide = side;
        sfxGood();
        vInterface->addScoreSide(side, 1);
        const Cube* taken = cube.get();
        // The picture heads for where the robot stood at the take and does not follow it. When the
        // tween ends, the old cube must go before the new one is placed, or findCubePlace would
        // still keep clear of its spot.
        tweens().to(scope(), cube->vGraf, 0.3, {{Prop::Scale, 0}, {Prop::X, player.vPos.x}, {Prop::Y, player.vPos.y}},
                    {.onComplete = [this, taken] {
                        removeCube(taken);
                        addCube();
                    }});
        if (auto art = image("particle_ok"))
            kit::particleManager::getInstance().showParticles(*vGame, Point{cube->vPos.x, cube->vPos.y}, art,
                                                              {.power = 0.35, .side = -1, .speed = 0.4});
        // The computer's correcting tap waits at least half a second after a take. max keeps a
        // longer wait that is already running: 0.8 stays 0.8, while 0.1 becomes 0.5.
        if (side == 1) vIALastMicroJump = std::max(vIALastMicroJump, 0.5);
    }
}

void Game110::removeCube(const Cube* cube)
{
    auto it = std::find_if(vCubes.begin(), vCubes.end(), [cube](const auto& c) { return c.get() == cube; });
    if (it == vCubes.end()) return;
    (*it)->vGraf->removeFromParent();
    vCubes.erase(it);
}

Vec2 Game110::findCubePlace()
{
    Vec2 at = kCenter;
    for (int i = 0; i < kCubeTries; ++i) {
        // The radius runs from 0.08 to 0.4 of the width, which keeps cubes off the very centre: a
        // draw of 0.5 gives 0.4 * (0.2 + 0.4) = 0.24.
        const double r = 0.4 * kWidth * (0.2 + 0.8 * chance());
        const double a = 2 * std::numbers::pi * chance();
        at = {kCenter.x + r * std::cos(a), kCenter.y + r * std::sin(a)};
        bool clear = true;
        for (auto& cube : vCubes)
            if ((cube->vPos - at).length() < kCubeSpace) clear = false;
        for (auto& player : vPlayers)
            if ((player->vPos - at).length() < kCubeSpace) clear = false;
        if (clear) return at;
    }
    // Crowded: the last try still gets the cube, so that cubes never stop coming.
    return at;
}

void Game110::addCube()
{
    if (!vPlayers[0] || !layerCube) return;
    const Vec2 at = findCubePlace();
    vCubes.push_back(std::make_unique<Cube>(*this, at.x, at.y));
}

void Game110::addWind(int side, double strength)
{
    Player& me = *vPlayers[side];
    double angle = 0;
    // Each puff is turned 40 to 100 degrees on from the last, which makes four to nine of them.
    // The last may pass 360 and so lie near the first.
    while (angle < 360) {
        angle += 40 + 60 * chance();
        auto puff = kit::bitmapClip::create(image("wind"));
        puff->setPosition(me.vPos.x, me.vPos.y);
        puff->setRotation(angle);
        puff->setScale(0);
        layerLava->parent()->addChildAt(puff, 1);
        tweens().to(scope(), puff, 0.2,
                    {{Prop::Scale, 1},
                     {Prop::X, me.vPos.x + 50 * std::cos(angle / kDegrees)},
                     {Prop::Y, me.vPos.y + 50 * std::sin(angle / kDegrees)},
                     {Prop::Alpha, 0}},
                    {.ease = Ease::QuadOut, .onComplete = [puff] { puff->removeFromParent(); }});
    }
    Player& other = *vPlayers[1 - side];
    // A robot lying in the lava gathers the push too; its respawn clears it.
    if (other.jumping()) return;
    const Vec2 d = other.vPos - me.vPos;
    if (d.length() >= kWindReach) return;
    // The push has the same length anywhere within kWindReach: a strength of 0.5 gives 50, near or
    // far.
    other.addForce(scaledTo(d, 100 * strength));
    addChoc();
}

void Game110::addChoc()
{
    sfxChoc();
    const Vec2 mid = (vPlayers[0]->vPos + vPlayers[1]->vPos) * 0.5;
    if (auto art = image("particle_choc"))
        kit::particleManager::getInstance().showParticles(*vGame, Point{mid.x, mid.y}, art,
                                                          {.power = 0.25, .side = -1, .speed = 0.3});
}

void Game110::checkAirHit()
{
    Player& a = *vPlayers[0];
    Player& b = *vPlayers[1];
    // The flags let one clash push once, not again on each frame the robots stay close.
    if (!a.jumping() || !b.jumping() || a.vIsAirPushed || b.vIsAirPushed) return;
    if (std::abs(a.vJump - b.vJump) >= 0.3) return;
    const Vec2 d = a.vPos - b.vPos;
    const double distance = d.length();
    if (distance >= 100) return;
    a.vIsAirPushed = b.vIsAirPushed = true;
    // The robots get equal and opposite pushes of a fifth of their distance: 80 units apart gives
    // 16 each.
    a.addForce(scaledTo(d, 0.2 * distance));
    b.addForce(scaledTo(d * -1, 0.2 * distance));
    addChoc();
}

void Game110::addBubble()
{
    // One call in five goes on, and a spot within kBubbleRadius of the centre is dropped without
    // another try, so bubbles come less often than that.
    if (chance() >= 0.2) return;
    const Vec2 at{kWidth * chance(), kHeight * chance()};
    if ((at - kCenter).length() <= kBubbleRadius) return;
    auto bubble = kit::bitmapClip::create(image("bubble"));
    bubble->setPosition(at.x, at.y);
    layerLava->addChildAt(bubble, 0);
    // The callback holds the clip weakly, so it does not itself keep the bubble alive.
    std::weak_ptr<kit::bitmapClip> weak = bubble;
    bubble->gotoAndPlay(std::string("anim,anim_end"), [weak] {
        if (auto b = weak.lock()) b->removeFromParent();
    });
}

void Game110::putOnTop(const std::shared_ptr<DisplayObject>& picture)
{
    if (!layerPlayer || picture->parent() != layerPlayer.get()) return;
    layerPlayer->setChildIndex(picture.get(), layerPlayer->numChildren() - 1);
}

// The computer ------------------------------------------------------------------------------

void Game110::onFrameIA(double dt)
{
    vIALastMicroJump -= dt;
    if (!iaCanPlay() || !vPlayers[1]) return;
    if (!vIAStarted) {
        vIAStarted = true;
        iaSetSpeed(0);
        iaSetPrecision(0);
    }
    Player& me = *vPlayers[1];
    if (me.jumping()) return;

    // The other robot is the target only when vCubes is empty. Distances are cut to whole units,
    // so cubes at 120.2 and 120.9 tie and the earlier one stays.
    Vec2 target = vPlayers[0]->vPos;
    int best = -1;
    for (auto& cube : vCubes) {
        const int d = int((cube->vPos - me.vPos).length());
        if (best < 0 || d < best) {
            best = d;
            target = cube->vPos;
        }
    }
    const Vec2 to = target - me.vPos;
    const double want = std::atan2(to.y, to.x) * kDegrees;
    // Wrapping keeps the turn short across the seam: a wanted 175 and a heading of -178 differ by
    // 353, which wraps to -7 and counts as facing the target.
    const double a = wrapDegrees(want - me.vRot);
    if (std::abs(a) < 10) {
        iaDoTap(me.vPos.x, me.vPos.y, to.length() / 500);
        return;
    }
    if (iaLevel() >= 2 && vIALastMicroJump < 0) {
        // Looks 0.01 s ahead to learn whether the robot is turning away from the target. With 30
        // degrees to go, a turning speed of 100 leaves 29 and nothing happens; -100 makes it 31
        // and brings a short tap, after which the timer bars another for a second.
        const double ahead = wrapDegrees(want - (me.vRot + me.vRotSpeed * 0.01));
        if (std::abs(ahead) > std::abs(a)) {
            vIALastMicroJump = 1;
            iaDoTap(me.vPos.x, me.vPos.y, 0.4 / iaLevel());
        }
    }
}

// The end -----------------------------------------------------------------------------------

void Game110::onEndGame(int winner)
{
    // The faces in the robots' heads keep their look: this game gives its puppets no end reaction.
    if (winner == 0 && vNbIAFall >= 3) submitAchieve();
}

void Game110::addHashState(StateHash& hash) const
{
    for (const auto& player : vPlayers) {
        if (!player) continue;
        hash.add(player->vPos.x, player->vPos.y, player->vRot, player->vJump, player->vDead, player->vSpeed.x,
                 player->vSpeed.y);
    }
    // Cubes go in by the order they were made, which push_back and erase both keep.
    for (const auto& cube : vCubes) {
        hash.add(cube->vPos.x, cube->vPos.y, cube->vSide);
    }
    hash.add(vNbIAFall);
}

} // namespace vyra::game110
