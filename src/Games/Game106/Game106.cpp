/*
 * Runs a duel in which two cannons shoot at three drifting asteroids, and the side whose planet is
 * struck loses. initGame draws the asteroids' sizes and starts the picture conversion, whose
 * callback calls prepareGame and then reports the game ready. In a frame, shots and players step
 * first, then contacts and walls add forces, then the asteroids move and are tested against the
 * planets. A strike goes through planetHit to isWinner, which freezes the field by setting
 * vHitWinner and pays the point after a delay, or at onTimeUp if the clock runs out first.
 */
#include "Games/Game106/Game106.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Common/ArtTable.hpp"
#include "Games/Common/Vectors.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(106, vyra::game106::Game106, {.variant = 1, .iaEval = 8, .statId = "Ruvedu", .version = "1.0.5"});

namespace vyra::game106 {

namespace {
constexpr double W = Game106::kWidth;
constexpr double H = Game106::kHeight;
constexpr double kStarScale = 3.2;
constexpr double kTwinkleChance = 0.005;
constexpr double kTwinkleSeconds = 0.1;
} // namespace

int Game106::vHandStep = 1;

Game106::Game106()
{
    iaSetPrecision(0.75);
}

// Set-up --------------------------------------------------------------------------------------

void Game106::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // One point ends the game, so a single planet strike decides it.
    vInterface->setScoreMax(1, 1);

    // The three asteroids: random sizes in a row, each picture drawn anew at its size.
    std::vector<ArtEntry> table;
    // The shared pictures are converted only when they are not ready yet; the asteroids' own
    // pictures join the table below for each game, because their sizes change.
    if (!isImageReady()) {
        table = {{"bg", "G106_BG", Opaque, {.limitRect = Rect{0, 0, W, H}}},
                 {"shoot0", "G106_Shoot1", Opaque},
                 {"shoot1", "G106_Shoot2", Opaque},
                 {"barshoot", "G106_Bar", Opaque, {.frames = 1}},
                 {"barupgrade", "G106_Bar", Opaque, {.frames = 3}},
                 {"battery0", "G106_Battery0"},
                 {"battery1", "G106_Battery1"},
                 {"comet", "G106_Comet"},
                 {"star", "G106_BGStar", Transparent, {.scale = kStarScale}},
                 {"explosion", "G106_Explosion"},
                 {"particle_ruvedu", "G106_ParticleRuvedu"},
                 {"particle_planet", "G106_ParticlePlanet"}};
    }
    const std::string clip = Global::getPeriod() == "halloween" ? "G106_Asteroid2" : "G106_Asteroid";
    const double gap = 0.07;
    // Tracks the left edge of the next asteroid as a share of the width, starting after a margin
    // of 0.07.
    double edge = 0.07;
    vAsteroids.clear();
    std::vector<double> turns;
    for (int i = 0; i < 3; ++i) {
        // f is a radius as a share of the width. The third asteroid takes what is left, less a
        // right margin: with two draws of 0.5 the first two get 0.1, edge reaches 0.61, and the
        // third gets 0.195 - 0.035 = 0.16, ending at 0.93.
        double f = i < 2 ? (0.1 + 0.2 * iaChance()) / 2 : (1 - edge) / 2 - gap / 2;
        // Two large draws can leave the third only 0.06. Raised to 0.08 it ends at 0.97, still
        // inside the field.
        f = std::max(f, 0.08);
        const double r = f * W;
        vAsteroids.push_back(std::make_unique<Asteroid>(*this, W * (edge + f), r));
        turns.push_back(360 * iaChance());
        table.push_back({"asteroid" + std::to_string(i), clip, Transparent,
                         {.scale = 2 * r / Asteroid::kArtWidth}});
        edge += 2 * f + gap;
    }
    // prepareGame must come first in the callback, since it creates the layerAsteroid that the
    // pictures are added to. The turns are captured by copy because the local list is gone if the
    // callback runs after initGame returns.
    convertArtTable(Global::vImages, table, scope(), [this, turns] {
        prepareGame();
        for (size_t i = 0; i < vAsteroids.size(); ++i)
            layerAsteroid->addChild(vAsteroids[i]->getGraf(int(i), turns[i]));
        onGameReady();
    });
}

void Game106::prepareGame()
{
    layerBG = Sprite::make();
    layerComet = Sprite::make();
    layerAsteroid = Sprite::make();
    layerShoot = Sprite::make();
    layerPlayer = Sprite::make();
    // The order of this list is the order in which the layers join vGame, with the background
    // first.
    for (auto& layer : {layerBG, layerComet, layerAsteroid, layerShoot, layerPlayer}) vGame->addChild(layer);
    if (auto bg = image("bg")) layerBG->addChild(kit::bitmapClip::create(bg));

    for (int side = 0; side < 2; ++side) {
        vPlayers[side] = std::make_unique<Player>(*this, side);
        // A handicap of 2 gives a factor of 1.4.
        vPlayers[side]->vCoefHandicap = 1 + 0.2 * getHandicap(side);
    }

    vStars.clear();
    auto& library = Runtime::get().library();
    // The library clip serves only as a layout: each child lends its position and scale to a star
    // picture. Without the clip or the picture, vStars stays empty and updateStars has nothing to
    // do.
    if (auto stars = library.has("G106_BGStars") ? library.create("G106_BGStars") : nullptr) {
        auto art = image("star");
        for (const auto& child : stars->children()) {
            if (!art) break;
            auto star = kit::bitmapClip::create(art);
            star->setPosition(child->x(), child->y());
            star->setScale(child->scaleX());
            layerComet->addChild(star);
            vStars.push_back({star, 0, 0});
        }
    }
    vShoots.clear();
    vRadiusForAchieve.reset();
    vHitWinner.reset();
    vPointGiven = false;
    vLastSoundImpact = 0;
    // Zero makes the first call of updateComets draw a waiting time instead of showing a comet.
    vCometTimer = 0;
    iaUpgradeShoot = 1;
}

void Game106::showHandHelp()
{
    vHandRestart = 1.5;
    // Side 1 gets the mirrored x, so both players see the hint on the same hand. vHandStep is
    // static and keeps alternating from one game to the next.
    const double x = vHandStep == 1 ? 0.7 * W : 0.3 * W;
    for (int side = 0; side < 2; ++side) {
        if (!sideNeedHelp(side) || !vPlayers[side]) continue;
        const Vec2 cannon = vPlayers[side]->cannon();
        vInterface->handShortTap(side, {side == 0 ? x : W - x, cannon.y});
    }
    vHandStep = 1 - vHandStep;
}


// Play ----------------------------------------------------------------------------------------

void Game106::onFrame(double dt)
{
    // After the first planet hit the field stands still until its point ends the game.
    if (vHitWinner) return;

    // The count is taken before the loop, so a shot added during the step waits for the next
    // frame. Indexing stays valid if the vector reallocates, which iterators would not.
    const size_t live = vShoots.size();
    for (size_t i = 0; i < live && i < vShoots.size(); ++i) vShoots[i]->onFrame(dt);
    std::erase_if(vShoots, [](const auto& s) { return !s->vActive; });

    for (auto& player : vPlayers) player->onFrame(dt);
    // Starting j after i meets each pair once; a second visit would double the push. With three
    // asteroids that is 3 pairs.
    for (size_t i = 0; i < vAsteroids.size(); ++i)
        for (size_t j = i + 1; j < vAsteroids.size(); ++j) checkContact(*vAsteroids[i], *vAsteroids[j]);
    for (auto& a : vAsteroids) checkWalls(*a);
    for (auto& a : vAsteroids) {
        a->onFrame(dt);
        // Once one asteroid has struck, the others still finish this frame's move but can no
        // longer strike a planet.
        if (vHitWinner || isGameOver()) continue;
        if (a->vPos.y - a->vRadius < kPlanetTop)
            planetHit(*a, 1);
        else if (a->vPos.y + a->vRadius > kPlanetBottom)
            planetHit(*a, 0);
    }
    updateComets(dt);
    updateStars();
}

void Game106::checkContact(Asteroid& a, Asteroid& b)
{
    const double reach = a.vRadius + b.vRadius;
    const Vec2 d = a.vPos - b.vPos;
    // A cheap box test that drops distant pairs before the squared distance is worked out.
    if (std::abs(d.x) > reach || std::abs(d.y) > reach) return;
    const double d2 = d.x * d.x + d.y * d.y;
    if (d2 >= reach * reach) return;
    const double dist = std::sqrt(d2);
    const double rest = (a.vSpringLength + b.vSpringLength) / 2;
    const double stiffness = Asteroid::kSpringStrength;
    // Along the line between the centres; two centres on one point have no such line.
    const Vec2 push = scaledTo(d, (dist - rest) * stiffness);
    b.addForce(push, 1);
    a.addForce(push, -1);
    const int64_t now = Runtime::get().clock().millis();
    // Overlapping asteroids pass here frame after frame, so sound and sparks share one time limit,
    // measured on the runtime's clock rather than by dt. The push above is not limited.
    if (now - vLastSoundImpact > kContactSoundMs) {
        vLastSoundImpact = now;
        sfxChoc();
        const double half = a.vGraf ? a.vGraf->width() / 2 : a.vRadius;
        const Vec2 rim = scaledTo(b.vPos - a.vPos, half);
        addImpact(a.vPos.x + rim.x, a.vPos.y + rim.y);
    }
}

void Game106::checkWalls(Asteroid& a)
{
    // The force is twice the depth past the wall: at x 20 with radius 30 the asteroid is 10
    // outside and gets +20. Its position is not corrected here, so it may stay outside for a
    // while.
    if (a.vPos.x - a.vRadius < 0) a.addForce({-2 * (a.vPos.x - a.vRadius), 0}, 1);
    if (a.vPos.x + a.vRadius > W) a.addForce({2 * (W - a.vPos.x - a.vRadius), 0}, 1);
}

void Game106::addShoot(int side, double x, double y, int direction)
{
    vShoots.push_back(std::make_unique<Shoot>(*this, side, direction, x, y));
    sfxPlay("g106_sfx_shoot");
}

void Game106::removeShoot(Shoot& shoot)
{
    // Taken from the list after the shots' step, so that no shot is freed inside its own step.
    shoot.vActive = false;
}

bool Game106::isAsteroidHit(Shoot& shoot)
{
    for (auto& a : vAsteroids) {
        if (!a->isHit(shoot.vPos)) continue;
        // The push runs from the shot toward the asteroid's centre, so an off-centre hit also
        // drives it sideways.
        a->addForce(a->vPos - shoot.vPos, 1.8);
        // The factor is -1 for side 0 and 1 for side 1, so the same x offset turns the asteroid
        // opposite ways depending on who fired. The first asteroid hit in list order takes the
        // shot.
        a->addTorque((shoot.vPos.x - a->vPos.x) * (2 * shoot.vSide - 1));
        sfxChoc();
        addImpact(shoot.vPos.x, shoot.vPos.y);
        return true;
    }
    return false;
}

void Game106::addImpact(double x, double y)
{
    if (auto art = image("particle_ruvedu"))
        kit::particleManager::getInstance().showParticles(
            *vGame, Point{x, y}, art, {.power = 0.15, .side = -1, .fast = true, .sided = false, .spin = true, .speed = 0.7});
}

void Game106::planetHit(Asteroid& a, int planet)
{
    // The offset from the middle runs from -0.5 to 0.5 across the field. At 0.25 the explosion
    // lies 10 units further toward the planet and tilts by 7.5 degrees.
    const double q = a.vPos.x / W - 0.5;
    if (auto art = image("explosion")) {
        auto boom = kit::bitmapClip::create(art);
        const double toward = a.vRadius + 40 * std::abs(q);
        boom->setPosition(a.vPos.x, a.vPos.y + (planet == 0 ? toward : -toward));
        boom->setScale(a.vRadius / 30);
        boom->setRotation(planet == 0 ? 30 * q : 180 - 30 * q);
        vGame->addChild(boom);
        boom->gotoAndPlay(std::string("start,end"));
    }
    if (auto art = image("particle_planet"))
        kit::particleManager::getInstance().showParticles(
            *vGame, Point{a.vPos.x, a.vPos.y}, art,
            {.power = 0.45, .side = -1, .fast = true, .sided = false, .spin = true, .speed = 0.7});
    sfxPlay("g106_sfx_explosion");
    if (a.vGraf) tweens().to(scope(), a.vGraf, 0.2, {{Prop::Scale, 0}});
    // Kept for onEndGame, which compares it with the other asteroids' radii.
    vRadiusForAchieve = a.vRadius;
    isWinner(1 - planet);
}

void Game106::isWinner(int winner)
{
    // Only the first strike counts.
    if (vHitWinner) return;
    vHitWinner = winner;
    delayedCall(kHitDelay, [this] {
        // vPointGiven is shared with onTimeUp, so whichever comes first pays the point and the
        // other does nothing.
        if (vPointGiven || isGameOver()) return;
        vPointGiven = true;
        vInterface->addScoreSide(*vHitWinner, 1);
        vInterface->onFrame(0);
    });
}

void Game106::onTimeUp()
{
    // A hit in the last half second still wins: its point comes now instead of after the end.
    if (vHitWinner && !vPointGiven) {
        vPointGiven = true;
        vInterface->addScoreSide(*vHitWinner, 1);
    }
}

void Game106::updateComets(double dt)
{
    if (vCometTimer > 0) {
        vCometTimer -= dt;
        if (vCometTimer >= 0) return;
        auto art = image("comet");
        // All the random draws are made before the picture is checked, so a lacking picture does
        // not shift the later iaChance draws, which the computer's aim also uses.
        const int look = iaChance() < 0.5 ? 2 : 1;
        const double x = W * iaChance();
        const double y = H * (0.15 + 0.7 * iaChance());
        const double angle = 30 * iaChance() - 15;
        const double dist = 300 * iaChance() + 50;
        const double speed = std::floor(100 + 200 * iaChance());
        const bool back = iaChance() < 0.5;
        if (!art) return;
        auto comet = kit::bitmapClip::create(art);
        comet->gotoAndStop(look);
        comet->setPosition(x, y);
        comet->setRotation(angle + (back ? 180 : 0));
        comet->setScale(0);
        layerComet->addChild(comet);
        const double rad = angle / kDegrees;
        const double sign = back ? -1 : 1;
        // The time follows from distance and speed: 200 units at 200 take 1 s, with the shrinking
        // starting at 0.6 s. The shortest flights last under 0.4 s, hence the clamp of the delay
        // to 0.
        const double seconds = dist / speed;
        std::weak_ptr<kit::bitmapClip> weak = comet;
        tweens().to(scope(), comet, seconds,
                    {{Prop::X, x + sign * dist * std::cos(rad)}, {Prop::Y, y + sign * dist * std::sin(rad)}},
                    {.onComplete = [weak] {
                        if (auto c = weak.lock())
                            if (c->parent()) c->parent()->removeChild(c.get());
                    }});
        tweens().to(scope(), comet, 0.2, {{Prop::Scale, 1}});
        tweens().to(scope(), comet, 0.4, {{Prop::Scale, 0}}, {.delay = std::max(0.0, seconds - 0.4)});
    } else {
        vCometTimer = 1 + 3 * iaChance();
    }
}

void Game106::updateStars()
{
    // A fixed step, whatever dt is: a twinkle lasts about 6 calls, and a resting star starts one
    // in about 200.
    const double step = 1.0 / 60;
    for (auto& star : vStars) {
        if (star.mode == 0) {
            if (iaChance() < kTwinkleChance) {
                star.mode = 1;
                star.timer = kTwinkleSeconds;
                star.graf->gotoAndStop(2);
            }
        } else if ((star.timer -= step) <= 0) {
            star.mode = 0;
            star.graf->gotoAndStop(1);
        }
    }
}

// Touches -------------------------------------------------------------------------------------

void Game106::onEventDown(const MyTouch& touch)
{
    if (vHitWinner) return;
    if (touch.y > kBottomBand)
        vPlayers[0]->onShoot(touch.x);
    else if (touch.y < kTopBand)
        vPlayers[1]->onShoot(touch.x);
}

// The computer ------------------------------------------------------------------------------

void Game106::onFrameIA(double)
{
    // The computer plays side 1 at the top, so the asteroid with the smallest y threatens it most.
    // A threat comes before the upgrade shots below.
    if (vHitWinner || !iaCanPlay() || !vPlayers[1]->canShoot()) return;
    const Asteroid* threat = nullptr;
    for (auto& a : vAsteroids)
        if (a->vPos.y < kIAThreatY && (!threat || a->vPos.y < threat->vPos.y)) threat = a.get();
    if (threat) {
        iaShootAt(*threat);
        return;
    }
    const Player& me = *vPlayers[1];
    // The window widens with the level: above 0.2 at level 1, 0.1 at level 2 and 0 at level 3, and
    // below 0.25 at each. iaUpgradeShoot counts up toward vUpgrade, so one upgrade step does not
    // set off repeated shots.
    const double low = (3 - iaLevel()) * 0.1;
    if (me.vUpgradePercent > low && me.vUpgradePercent < 0.25 && iaUpgradeShoot < me.vUpgrade) {
        iaUpgradeShoot += 1;
        const size_t pick = std::min<size_t>(2, size_t(std::floor(3 * iaChance())));
        iaShootAt(*vAsteroids[pick]);
    }
}

void Game106::iaShootAt(const Asteroid& a)
{
    // Aims ahead of the asteroid by 0.3 of its sideways speed. The error is up to 0.05 of the
    // width either way at level 1, half that at level 2 and none at level 3.
    double x = a.vPos.x + 0.3 * a.vSpeed.x;
    if (iaLevel() == 1) x += 0.1 * W * (iaChance() - 0.5);
    if (iaLevel() == 2) x += 0.05 * W * (iaChance() - 0.5);
    x = std::clamp(x, 0.1 * W, 0.9 * W);
    iaDoTap(x, 0.1 * H);
}

// The end -----------------------------------------------------------------------------------

void Game106::onEndGame(int winner)
{
    auto puppet = [this](int side) { return vPlayers[side] ? vPlayers[side]->puppet() : nullptr; };
    endPoses(puppet(0), puppet(1), winner);
    if (winner == 0 && vRadiusForAchieve) {
        bool largest = true;
        for (auto& a : vAsteroids)
            if (a->vRadius > *vRadiusForAchieve) largest = false;
        if (largest) submitAchieve();
    }
}

void Game106::addHashState(StateHash& hash) const
{
    for (const auto& a : vAsteroids) {
        hash.add(a->vPos.x, a->vPos.y, a->vSpeed.x, a->vSpeed.y, a->vTorque);
    }
    for (const auto& p : vPlayers) {
        if (!p) continue;
        hash.add(p->vShootPercent, p->vUpgrade, p->vUpgradePercent, p->vCannon.x);
    }
    // -1 stands for no strike yet, so it cannot be mistaken for side 0.
    hash.add(int(vShoots.size()), vHitWinner.value_or(-1), vPointGiven, iaUpgradeShoot);
}

} // namespace vyra::game106
