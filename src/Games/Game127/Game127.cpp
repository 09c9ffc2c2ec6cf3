/*
 * Lets taps push two mother ducks about the field, each gathering the ducklings of its own side
 * that circle the rocks, one point a duckling. A tap becomes a wave in addWave, which puts a force
 * on the mothers in reach, whichever side tapped. onFrame moves the ducklings, parts colliding
 * mothers, corrects them against the field edge and the rocks, updates them and looks for
 * captures. A caught duckling stops circling and trails its mother from then on. The computer
 * steers its duck by choosing where to tap.
 */
#include "Games/Game127/Game127.hpp"

#include <cmath>
#include <limits>

#include "Games/Common/ArtTable.hpp"
#include "Games/Common/Angles.hpp"
#include "Games/Common/Vectors.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"

VYRA_REGISTER_GAME(127, vyra::game127::Game127, {.variant = 1, .iaEval = 0, .statId = "Duck", .version = "0.0.1"});

namespace vyra::game127 {

Game127::Game127()
{
    enableFullScreenTap();
}

// Set-up --------------------------------------------------------------------------------------

void Game127::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // The handicap slows the other side's duck instead of moving the targets.
    vInterface->setScoreMax(kTarget, kTarget);
    vIAMode = 0;
    vWaves = 0;
    convertArt({{"bg", "G127_BG", Opaque, {.limitRect = Rect{0, 0, kWidth, kHeight}}},
                {"duck", "G127_Duck"},
                {"duckpuppet0", "G127_DuckPuppet0", Transparent, {.puppet = true}},
                {"duckpuppet1", "G127_DuckPuppet1", Transparent, {.puppet = true}},
                {"rock", "G127_Rock"},
                {"wave", "G127_Wave"},
                {"particle_water", "G127_ParticleWater", Transparent, {.margin = 16}}},
               [this] {
                   prepareGame();
                   onGameReady();
               });
}

int Game127::nextRockFrame()
{
    // The frames are drawn like cards: the four are reshuffled only when used up, so four draws
    // from a fresh set show four different rocks.
    if (vRockFrame.empty()) {
        std::vector<int> fresh{1, 2, 3, 4};
        vRockFrame = kit::Toolz::shuffleTab(fresh);
    }
    const int frame = vRockFrame.back();
    vRockFrame.pop_back();
    return frame;
}

void Game127::prepareGame()
{
    for (auto* layer : {&layerBG, &layerWave, &layerRock, &layerDuck}) {
        *layer = Sprite::make();
        vGame->addChild(*layer);
    }
    if (auto bg = image("bg")) layerBG->addChild(kit::bitmapClip::create(bg));

    vWalls.clear();
    vRockShown.clear();
    for (const Vec2& at : kRocks) {
        vWalls.emplace_back(at, Wall::kRadius);
        auto rock = kit::bitmapClip::create(image("rock"));
        const int frame = nextRockFrame();
        vRockShown.push_back(frame);
        rock->gotoAndStop(frame);
        rock->setPosition(at.x, at.y);
        rock->setRotation(360 * chance());
        layerRock->addChild(rock);
    }

    vMiniDucks.clear();
    for (const Wall& wall : vWalls)
        for (int side = 0; side < 2; ++side) {
            MiniDuck duck;
            duck.side = side;
            duck.centre = wall.vPos;
            // The two ducklings of a rock start half a turn apart, at 225 and 45 degrees, and with
            // one turning speed they stay opposite while both circle.
            duck.angle = (side == 0 ? 225 : 45) / kDegrees;
            duck.graf = kit::bitmapClip::create(image("duck"));
            duck.graf->gotoAndStop(side + 1);
            layerDuck->addChildAt(duck.graf, 0);
            vMiniDucks.push_back(std::move(duck));
        }
    // A step of 0 puts the ducklings on their circles without turning them; it needs no players
    // yet, since none is following.
    for (auto& duck : vMiniDucks) updateMiniDuck(duck, 0);

    for (int side = 0; side < 2; ++side) vPlayers[side] = std::make_unique<Player>(*this, side);
}

void Game127::showHandHelp()
{
    if (sideNeedHelp(0)) vInterface->handShortTap(0, kHelp0);
    if (sideNeedHelp(1)) vInterface->handShortTap(1, {kWidth - kHelp0.x, kHeight - kHelp0.y});
}


// Play ----------------------------------------------------------------------------------------

void Game127::onFrame(double dt)
{
    if (!vPlayers[0] || !vPlayers[1]) return;
    for (auto& duck : vMiniDucks) updateMiniDuck(duck, dt);

    Player& a = *vPlayers[0];
    Player& b = *vPlayers[1];
    const Vec2 apart = a.vPos - b.vPos;
    // p is how deep the mothers overlap. At a distance 3 short of two radii they are only pushed
    // apart; at 6 short both also get onHit.
    const double p = 2 * Player::kRadius - apart.length();
    if (p > 0) {
        pushApart(a, Player::kRadius, b, Player::kRadius);
        if (p > 5) {
            a.onHit();
            b.onHit();
        }
    }
    for (auto& player : vPlayers) {
        // Pushing the mothers apart may shove one over the edge or into a rock, so these
        // corrections come afterwards.
        pushInside(*player, Player::kRadius, {kWidth, kHeight});
        for (const Wall& wall : vWalls) wall.checkCollision(*player);
    }
    for (auto& player : vPlayers) player->update(dt);
    for (auto& player : vPlayers) checkCapture(*player);
}

void Game127::updateMiniDuck(MiniDuck& duck, double dt)
{
    if (!duck.graf) return;
    if (!duck.following) {
        duck.angle += MiniDuck::kTurnSpeed * dt;
        duck.pos = duck.centre + Vec2{std::cos(duck.angle), std::sin(duck.angle)} * MiniDuck::kCircle;
        duck.graf->setPosition(duck.pos.x, duck.pos.y);
        // A quarter turn past the radius is the direction of travel: at angle 0 the duckling is
        // right of the rock and heads down, 90 degrees.
        duck.graf->setRotation(duck.angle * kDegrees + 90);
        return;
    }
    const auto& mother = vPlayers[duck.side];
    if (!mother) return;
    const Vec2 here{duck.graf->x(), duck.graf->y()};
    // Each call closes half the gap: 40 units become 20, then 10. duck.pos is left at its last
    // circling point, which the capture test and iaTarget never read once following is set.
    const Vec2 move = (mother->getFollowPos(duck.trail) - here) * 0.5;
    duck.graf->setPosition(here.x + move.x, here.y + move.y);
    // A duckling that has caught up keeps its heading rather than turning to the x axis.
    if (move.length() > 0.1) kit::Toolz::smoothRotation(*duck.graf, std::atan2(move.y, move.x) * kDegrees, 5);
}

void Game127::checkCapture(Player& mother)
{
    for (auto& duck : vMiniDucks) {
        if (duck.following || duck.side != mother.vSide) continue;
        if ((duck.pos - mother.vPos).length() >= MiniDuck::kHalfSize + Player::kRadius) continue;
        if (mother.vPuppet) mother.vPuppet->animGood();
        vInterface->addScoreSide(mother.vSide, 1);
        sfxGood();
        duck.following = true;
        duck.trail = mother.vFollower++;
        // Above the ducklings still circling, beneath the two mothers.
        layerDuck->setChildIndex(duck.graf.get(), layerDuck->numChildren() - 3);
        // One capture a call for each mother; a second duckling in reach waits for the next frame.
        return;
    }
}

// Waves ---------------------------------------------------------------------------------------

void Game127::onEventDown(const MyTouch& touch) { addWave({touch.x, touch.y}); }

void Game127::addWave(Vec2 at)
{
    ++vWaves;
    sfxTap();
    if (layerWave) {
        auto wave = kit::bitmapClip::create(image("wave"));
        wave->setPosition(at.x, at.y);
        layerWave->addChild(wave);
        // The clip holds this callback, so a strong pointer in it would keep the clip alive
        // through itself.
        std::weak_ptr<kit::bitmapClip> weak = wave;
        wave->gotoAndPlay(std::string("pop,pop_end"), [weak] {
            if (auto w = weak.lock()) w->removeFromParent();
        });
    }
    for (auto& player : vPlayers) {
        if (!player) continue;
        const Vec2 away = player->vPos - at;
        const double d = away.length();
        // The push weakens evenly with distance: 30 units from the tap it is kWaveReach - 30, and
        // at kWaveReach or beyond there is none.
        if (d < kWaveReach) player->addForce(scaledTo(away, kWaveReach - d));
    }
    if (auto water = image("particle_water"))
        kit::particleManager::getInstance().showParticles(
            *vGame, Point{at.x, at.y}, water,
            {.power = 0.55, .side = -1, .fast = true, .sided = true, .spin = true, .endless = false, .speed = 0.4});
}

// The computer --------------------------------------------------------------------------------

const MiniDuck* Game127::iaTarget() const
{
    if (!vPlayers[1]) return nullptr;
    const MiniDuck* best = nullptr;
    double nearest = std::numeric_limits<double>::max();
    for (const auto& duck : vMiniDucks) {
        if (duck.side != 1 || duck.following) continue;
        const double d = (duck.pos - vPlayers[1]->vPos).length();
        if (d < nearest) nearest = d, best = &duck;
    }
    return best;
}

void Game127::onFrameIA(double)
{
    if (!iaCanPlay() || !vPlayers[1]) return;
    iaSetPrecision(kIAPrecision);
    // Two steps alternate: mode 0 sets a wait, mode 1 taps. At level 1 a draw of 0.4 gives 0.05 +
    // 0.06 = 0.11, and higher levels shorten the random part.
    if (vIAMode == 0) {
        vIAMode = 1;
        iaDoTempo(0.05 + 0.15 * iaChance() / iaLevel());
        return;
    }
    if (const MiniDuck* target = iaTarget()) {
        const Vec2 duck = vPlayers[1]->vPos;
        // The tap goes on the side of the duck away from its target, as waves push outwards: with
        // the target to the right, the tap lands to the left.
        const Vec2 at = duck + scaledTo(duck - target->pos, kIATapOffset);
        iaDoTap(at.x, at.y, 0.2);
    }
    vIAMode = 0;
}

// The end -------------------------------------------------------------------------------------

void Game127::onEndGame(int winner)
{
    // The puppets ride in the mother ducks: the game's rules give them no end poses.
    if (winner == 0 && vInterface->getTimerPlayed() <= kAchieveMs) submitAchieve();
}

void Game127::addHashState(StateHash& hash) const
{
    for (const auto& player : vPlayers) {
        if (!player) continue;
        hash.add(player->vPos.x, player->vPos.y, player->vSpeed.x, player->vSpeed.y, player->vFollower,
                 int64_t(player->vPath.size()), player->vCanHit);
    }
    for (const auto& duck : vMiniDucks) {
        // While a duckling circles, its position follows from the angle and a fixed centre, so the
        // angle stands for both.
        hash.add(duck.angle, duck.following, duck.trail);
    }
    for (int frame : vRockShown) hash.add(frame);
    hash.add(vIAMode, vWaves);
}

} // namespace vyra::game127
