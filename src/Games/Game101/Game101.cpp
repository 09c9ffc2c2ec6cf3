/*
 * Runs a duel in which two sides shoot pretzels off a turning tray. `onFrame` turns the tray, adds
 * pretzels and refreshes their field positions, against which `onEventDown` tests touches. A hit
 * leaves `vBretzels` at once and goes to `bretzelIsHit`, which scores it and locks that side
 * through `vLaser` until the laser's animation ends. The computer picks its targets from the same
 * list and plays them as taps.
 */
#include "Games/Game101/Game101.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "Games/Common/Angles.hpp"
#include "Games/Common/ArtTable.hpp"
#include "Games/Common/ScoreLabel.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"

VYRA_REGISTER_GAME(101, vyra::game101::Game101, {.variant = 1, .iaEval = 0, .statId = "Pretzel", .version = "0.2.0"});

namespace vyra::game101 {

namespace {
// Spawning: every fifth frame, on radii from 120 outwards in steps of 30 to 59 units.
constexpr int kSpawnEvery = 5;
constexpr double kSpawnFirstRadius = 120;
constexpr double kSpawnLastRadius = 265;
constexpr double kSpawnStepMin = 30;
constexpr double kSpawnStepRandom = 30;
constexpr double kGoodShare = 0.4;

// The computer aims at pretzels more than this far into its own (upper) half.
constexpr double kIAReach = 100;
constexpr double kIATapSeconds = 0.2;

// Where things stand on the field.
constexpr double kPuppetScale = 0.6;
constexpr double kPuppetX = 0.15 * Game101::kWidth;
constexpr Vec2 kHelpPoint{0.6 * Game101::kWidth, 0.7 * Game101::kHeight};
constexpr double kCrumbsPower = 0.25;

constexpr int kComboHappy = 5;

/// The label of a combo value: "0" for a reset, "+n" for a score.
std::string comboText(int n) { return n == 0 ? "0" : "+" + std::to_string(n); }
} // namespace

// Set-up --------------------------------------------------------------------------------------

void Game101::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // A handicap lowers the score that side has to reach, by `kHandicapStep` a point.
    vInterface->setScoreMax(kTarget - kHandicapStep * getHandicap(0), kTarget - kHandicapStep * getHandicap(1));
    // The computer aims at the pretzel itself; its level shows in its choice and pace.
    iaSetPrecision(0);
    initGameGraf();
}

void Game101::initGameGraf()
{
    const bool halloween = Global::getPeriod() == "halloween";
    // Only the clip name changes with the season; the keys stay the same, so the lookups by
    // `image` need no seasonal case.
    auto seasonal = [halloween](const std::string& clip) { return halloween ? clip + "_Halloween" : clip; };
    std::vector<ArtEntry> table = {
        {"cache", "G101_Cache", Transparent, {.puppet = true}},
        {"plateau", "G101_Plateau", Transparent, {.puppet = true}},
        {"bg", seasonal("G101_BG"), Opaque},
        {"bretzel1", seasonal("G101_Bretzel_1")},
        {"bretzel2", seasonal("G101_Bretzel_2")},
        {"bretzel3", seasonal("G101_Bretzel_3")},
        {"particle_fail", halloween ? "G101_ParticleHalloween" : "G101_ParticleBretzel"},
        {"laser", "G101_Laser"},
    };
    // One label for each combo value from 0 to `kComboMax`. `bretzelIsHit` builds the same keys
    // from a combo capped at that value, so its label is in the table.
    for (int n = 0; n <= kComboMax; ++n)
        table.push_back(scoreLabelRow("infoscore" + std::to_string(n), comboText(n), scoreLabelFrame(n)));
    convertArt(std::move(table));
}

void Game101::prepareGame()
{
    auto bg = kit::bitmapClip::create(image("bg"));
    bg->setPosition(kCenterX, kCenterY);
    vGame->addChild(bg);

    // The still disk of the tray is part of the background; only its small marks turn.
    vTapis = kit::bitmapClip::create(image("plateau"));
    vTapis->setPosition(kCenterX, kCenterY);
    vTrayAngle = 0;
    vTapis->setRotation(vTrayAngle);
    vGame->addChild(vTapis);

    // Centred on the tray, so pretzel coordinates count from the tray's centre and turning this
    // layer carries the pictures round. The order of the `addChild` calls is the drawing order:
    // the cache covers the pretzels, lasers and puppets lie above it.
    layerBretzel = Sprite::make();
    layerBretzel->setPosition(kCenterX, kCenterY);
    vGame->addChild(layerBretzel);

    auto cache = kit::bitmapClip::create(image("cache"));
    cache->setPosition(kCenterX, kCenterY);
    vGame->addChild(cache);

    layerLaser = Sprite::make();
    vGame->addChild(layerLaser);

    layerPuppet = Sprite::make();
    vGame->addChild(layerPuppet);
    for (int side = 0; side < 2; ++side) {
        auto puppet = ModeLink::get().puppet(side, 1);
        vPuppets[side] = puppet;
        // A side may have no puppet; the null entry stays in `vPuppets` and `puppetReact` skips
        // it.
        if (!puppet) continue;
        puppet->setScale(kPuppetScale);
        if (side == 0) {
            puppet->setPosition(kPuppetX, kHeight);
        } else {
            // Side 1 sits at the top edge, mirrored through the field's centre and turned to face
            // side 0.
            puppet->setPosition(kWidth - kPuppetX, 0);
            puppet->setRotation(180);
        }
        layerPuppet->addChild(puppet);
    }

    vCombo = {0, 0};
    vLaser = {false, false};
    vBretzels.clear();
    vFrameJump = 0;
    vAchieveLimit = false;
}

void Game101::showHandHelp()
{
    for (int side = 0; side < 2; ++side) {
        if (!sideNeedHelp(side)) continue;
        // The same mirroring for the hint: side 1 gets 0.4 of the width and 0.3 of the height.
        const Vec2 p = side == 0 ? kHelpPoint : Vec2{kWidth - kHelpPoint.x, kHeight - kHelpPoint.y};
        vInterface->handShortTap(side, p);
    }
}

// Play ----------------------------------------------------------------------------------------

void Game101::onFrame(double dt)
{
    const double turn = kTraySpeed * dt;
    // Kept in [0, 360), not wrapDegrees' range: the hash and the new pretzels' angles read it.
    vTrayAngle = std::fmod(vTrayAngle + turn, 360.0);
    // Comes after the angle is advanced and before the loop: a new pretzel is placed by the new
    // angle, and the loop gives it its field position in the same frame.
    checkAddBretzel();
    const double trayRad = vTrayAngle / kDegrees;
    for (size_t i = 0; i < vBretzels.size();) {
        Bretzel& b = *vBretzels[i];
        b.updatePos(trayRad);
        if (b.rotAdded(turn))
            vBretzels.erase(vBretzels.begin() + std::ptrdiff_t(i));
        else
            ++i;
    }
    // Both take the angle used for x and y above, so a touch is tested where the picture is drawn.
    if (vTapis) vTapis->setRotation(vTrayAngle);
    if (layerBretzel) layerBretzel->setRotation(vTrayAngle);
}

void Game101::checkAddBretzel()
{
    if (++vFrameJump < kSpawnEvery) return;
    // The count restarts even when no spot is free, so the next try is again five frames away.
    vFrameJump = 0;

    struct Spot {
        double angleDeg;
        double radius;
    };
    std::vector<Spot> spots;
    // With a chance of 0.5 at every step the radii are 120, 165, 210 and 255. Both ends of the
    // tray's horizontal middle line are tried at each radius.
    for (double r = kSpawnFirstRadius; r < kSpawnLastRadius;
         r += std::floor(kSpawnStepRandom * chance()) + kSpawnStepMin) {
        if (isPosFree(0, r)) spots.push_back({0, r});
        if (isPosFree(std::numbers::pi, r)) spots.push_back({180, r});
    }
    // Neighbouring spots may be too close to each other, but only one of them is used.
    if (spots.empty()) return;
    const Spot spot = kit::Toolz::shuffleTab(spots).front();

    unsigned type = Bretzel::TYPE_BAD;
    // This makes 60 percent bad pretzels and 20 percent of each good type.
    if (chance() < kGoodShare) type = chance() < 0.5 ? 2 : 3;
    addBretzel(type, spot.angleDeg, spot.radius);
}

bool Game101::isPosFree(double angleRad, double radius) const
{
    const double px = radius * std::cos(angleRad);
    const double py = radius * std::sin(angleRad);
    // Two touch radii, 80 units. The positions compared are those of the previous frame, since the
    // spawn runs before they are refreshed.
    const double least = 2.0 * Bretzel::vRayon;
    return std::none_of(vBretzels.begin(), vBretzels.end(), [&](const BretzelPtr& b) {
        return std::hypot(b->x - px, b->y - py) < least;
    });
}

void Game101::addBretzel(unsigned type, double angleDeg, double radius)
{
    // The tray's angle is taken off because the layer adds it again: a spot at 180 with the tray
    // at 30 is stored as 150.
    auto b = std::make_shared<Bretzel>(*this, type, angleDeg - vTrayAngle, radius);
    layerBretzel->addChild(b->vGraf);
    vBretzels.push_back(std::move(b));
}

void Game101::onEventDown(const MyTouch& touch)
{
    const double px = touch.x - kCenterX;
    const double py = touch.y - kCenterY;
    // A touch near the middle line belongs to neither side and is dropped; otherwise the half it
    // falls in decides who shoots.
    if (std::abs(py) < kDeadBand) return;
    const int side = py < 0 ? 1 : 0;

    const double r = Bretzel::vRayon;
    // The first match wins, which is the oldest pretzel under the touch. The two single-axis tests
    // just rule out distant ones before the circle test.
    auto it = std::find_if(vBretzels.begin(), vBretzels.end(), [&](const BretzelPtr& b) {
        const double dx = b->x - px;
        const double dy = b->y - py;
        return std::abs(dx) < r && std::abs(dy) < r && dx * dx + dy * dy < r * r;
    });
    if (it == vBretzels.end() || vLaser[side]) return;
    // The copy keeps the pretzel alive past the erase. Once out of the list it cannot be hit again
    // while its picture plays the end animation.
    BretzelPtr target = *it;
    vBretzels.erase(it);
    bretzelIsHit(side, target, touch);
}

void Game101::bretzelIsHit(int side, const BretzelPtr& bretzel, const MyTouch& touch)
{
    // The callback holds the picture weakly, so it does not itself keep it alive; `destroyBretzel`
    // accepts a picture that is already gone.
    std::weak_ptr<kit::bitmapClip> graf = bretzel->vGraf;
    bretzel->vGraf->gotoAndPlay(std::string("dead,dead_end"), [this, graf] { destroyBretzel(graf.lock()); });

    if (auto crumbs = image("particle_fail"))
        kit::particleManager::getInstance().showParticles(
            *vGame, Point{kCenterX + bretzel->x, kCenterY + bretzel->y}, crumbs, {.power = kCrumbsPower});

    int& combo = vCombo[side];
    if (bretzel->isGood()) {
        // Three good hits in a row score 1 + 2 + 3 = 6. A bad one takes no points but starts the
        // count again.
        combo = std::min(combo + 1, kComboMax);
        vInterface->addScoreSide(side, combo);
        // A combo of 3 or more on side 0 rules out the achievement in `onEndGame`.
        if (side == 0 && combo > 2) vAchieveLimit = true;
        sfxGood();
    } else {
        combo = 0;
        sfxBad();
    }

    showScoreLabel(*this, "infoscore" + std::to_string(combo), {touch.x, touch.y}, side * 180.0);
    // Must follow the combo update, since the face is chosen from the new value.
    puppetReact(side, bretzel->isGood());
    sfxPlay("g101_sfx_laser");

    // Until `afterLaser` clears this, further touches of the side are ignored and leave the
    // pretzels on the tray.
    vLaser[side] = true;
    auto laser = kit::bitmapClip::create(image("laser"));
    laser->setPosition(touch.x, touch.y);
    laser->setRotation(side * 180.0);
    layerLaser->addChild(laser);
    std::weak_ptr<kit::bitmapClip> weakLaser = laser;
    laser->gotoAndPlay(std::string("shot,shot_end"), [this, side, weakLaser] { afterLaser(side, weakLaser.lock()); });
}

void Game101::puppetReact(int side, bool good)
{
    const auto& puppet = vPuppets[side];
    if (!puppet) return;
    react(puppet, good);
    const int combo = vCombo[side];
    // Happy from a combo of 6, normal from 1 to 5, sad at 0.
    puppet->changeFace(combo > kComboHappy ? MyPuppet::FACE_HAPPY
                       : combo > 0         ? MyPuppet::FACE_NORMAL
                                           : MyPuppet::FACE_SAD);
}

void Game101::afterLaser(int side, const std::shared_ptr<kit::bitmapClip>& laser)
{
    vLaser[side] = false;
    if (laser) laser->removeFromParent();
}

void Game101::destroyBretzel(const std::shared_ptr<kit::bitmapClip>& graf)
{
    if (graf) graf->removeFromParent();
}

// The computer ------------------------------------------------------------------------------

void Game101::onFrameIA(double)
{
    if (!iaCanPlay()) return;
    // At level 3 a bad pretzel is considered with chance 0.05, at level 1 with 0.45.
    const double badChance = 0.05 + 0.2 * (3 - iaLevel());
    std::vector<BretzelPtr> candidates;
    for (const auto& b : vBretzels) {
        // Up the screen is negative, so this keeps only pretzels more than 100 units above the
        // centre.
        if (b->y >= -kIAReach) continue;
        if (b->isGood() || chance() < badChance) candidates.push_back(b);
    }
    if (candidates.empty()) return;
    const BretzelPtr target = kit::Toolz::shuffleTab(candidates).front();
    iaDoTap(kCenterX + target->x, kCenterY + target->y, kIATapSeconds);
    // The pause shortens with the level: 0.65 at level 1, 0.35 at level 3.
    iaDoTempo(0.8 - 0.15 * iaLevel());
}

// The end -----------------------------------------------------------------------------------

void Game101::onEndGame(int winner)
{
    // No end reaction of its own (the game's rule): the puppets keep their pose and the result
    // curtain shows who won.
    if (winner == 0 && !vAchieveLimit) submitAchieve();
}

void Game101::addHashState(StateHash& hash) const
{
    hash.add(vTrayAngle, vFrameJump);
    for (int side = 0; side < 2; ++side) {
        hash.add(vCombo[side], vLaser[side]);
    }
    // x and y are left out because they follow from the tray's angle and each pretzel's own angle
    // and radius.
    hash.add(int64_t(vBretzels.size()));
    for (const auto& b : vBretzels) {
        hash.add(int64_t(b->vType), b->vAngle, b->vRho, b->vRotDone);
    }
}

} // namespace vyra::game101
