/*
 * Slides a plank of nails to and fro across a centre line where two hammers strike from opposite
 * sides. A touch goes to the hammer of its half; hitNail then tests every nail against the line,
 * lets those in reach take the blow and recomputes the score from the vDir of all nails. Both
 * scores come from that one sum, so what one side gains the other loses. The plank gets faster up
 * to a limit, and the computer taps when a nail it can still drive lies in a window at the line.
 */
#include "Games/Game121/Game121.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/ArtTable.hpp"
#include "Games/Common/ScoreLabel.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"

VYRA_REGISTER_GAME(121, vyra::game121::Game121, {.variant = 1, .iaEval = 7, .statId = "NailsinChain", .version = "0.0.3"});

namespace vyra::game121 {

namespace {
/// The perfect banner's style of the shared label art.
constexpr int kPerfectFrame = 3;
/// Where the burst of a hit starts: beside the plank at the struck head, moving with the nail.
constexpr double kBurstGap = 60;
constexpr double kBurstStep = 30;
/// Where the burst of a miss starts, on the striking side of the plank.
constexpr double kMissY[2] = {530, 430};
} // namespace

Game121::Game121()
{
    iaSetPrecision(1.5);
}

// Set-up --------------------------------------------------------------------------------------

void Game121::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // The handicap widens the weaker side's hit windows; the targets stay equal.
    vInterface->setScoreMax(kTarget, kTarget);
    iaSetSpeed(1);
    // The help taps again every second.
    vHandRestart = 1;
    convertArt({{"bg", "G121_BG", Opaque},
                {"wood", "G121_Wood", Opaque},
                {"nail", "G121_Nail", Transparent, {.puppet = true}},
                {"hammer", "G121_Hammer", Transparent, {.margin = 8}},
                {"particle", "G121_Particle"},
                {"particle_fail", "G121_ParticleFail"},
                scoreLabelRow("perfect", Global::getText("GamePerfect"), kPerfectFrame)});
}

void Game121::prepareGame()
{
    vWoodSpeed = kSpeedStart;
    nbPerfect = 0;
    vMisses = {};
    vNail.clear();
    if (auto bg = image("bg")) vGame->addChild(kit::bitmapClip::create(bg));

    vWood = Sprite::make();
    auto wood = image("wood");
    double pieceWidth = 0;
    for (int i = 0; i < vWoodNb && wood; ++i) {
        auto piece = kit::bitmapClip::create(wood);
        // The first piece's width is measured once and used as the step that lays the pieces end
        // to end.
        if (i == 0) pieceWidth = piece->getBounds(piece.get()).w;
        piece->setX(i * pieceWidth);
        vWood->addChild(piece);
    }
    vGame->addChild(vWood);
    // Must be set before the lines below, as woodWidth() returns this stored value. Without the
    // wood picture it is 0, and then no nail is made.
    vWoodWidth = vWood->numChildren() > 0 ? vWood->getBounds(vWood.get()).w : 0;
    vWood->setY(kWoodY);
    vWood->setX((field::kWidth - woodWidth()) / 2);

    // Stops short of the far end by the same margin the first nail has at the near end. nailCount
    // repeats these bounds, so a change here belongs there too.
    for (int pos = kNailFirst; pos < woodWidth() - kNailFirst; pos += kNailGap) addNail(pos);
    for (int side = 0; side < 2; ++side) vHammer[side] = std::make_unique<Hammer>(*this, side);
    // Comes after the nails, because refreshScore does nothing while there are none.
    refreshScore();
}

void Game121::addNail(int pos) { vNail.push_back(std::make_unique<Nail>(*this, pos)); }

// With a first nail at 50, a gap of 100 and a width of 500, the nails stand at 50, 150, 250 and
// 350, so the count is 4.
int Game121::nailCount(double width)
{
    int n = 0;
    for (int pos = kNailFirst; pos < width - kNailFirst; pos += kNailGap) ++n;
    return n;
}

double Game121::woodWidth() const { return vWoodWidth; }

double Game121::woodX() const { return vWood ? vWood->x() : 0; }

// vPos is measured from the plank's left end; adding the plank's x gives the place in the field,
// which the strike line is compared with.
double Game121::nailX(const Nail& nail) const { return nail.vPos + woodX(); }

// Free of direction: a speed of -250 gives 2.5.
double Game121::getWoodSpeedCoef() const { return std::abs(vWoodSpeed) / 100; }

void Game121::showHandHelp()
{
    for (int side = 0; side < 2; ++side)
        if (sideNeedHelp(side))
            vInterface->handShortTap(side, side == 0 ? kHandPoint
                                                     : getSym(kHandPoint));
}


// Touches -------------------------------------------------------------------------------------

void Game121::onEventDown(const MyTouch& touch)
{
    // The whole half is the button: the touch's point does not aim.
    auto& hammer = vHammer[touch.y > field::kMiddle ? 0 : 1];
    if (hammer) hammer->onHit();
}

// Play ----------------------------------------------------------------------------------------

void Game121::onFrame(double dt)
{
    if (isGameOver() || !vWood) return;
    // The plank moves first, so the hammers work with this frame's nail positions.
    moveWood(dt);
    for (auto& hammer : vHammer)
        if (hammer) hammer->onFrame(dt);
}

void Game121::moveWood(double dt)
{
    const double width = woodWidth();
    double x = woodX() + vWoodSpeed * dt;
    // It turns once an end has passed the centre line, so every nail passes under the hammers
    // on each sweep.
    if (vWoodSpeed < 0 && x < kStrikeX - width) {
        // Mirrors the overshoot instead of cutting it off, so no travel is lost at the turn: with
        // the line at 305, an x of 308 on the other side becomes 302. Testing the direction as
        // well keeps a plank that is still outside from turning twice.
        x = 2 * (kStrikeX - width) - x;
        vWoodSpeed = -vWoodSpeed;
    } else if (vWoodSpeed > 0 && x > kStrikeX) {
        x = 2 * kStrikeX - x;
        vWoodSpeed = -vWoodSpeed;
    }
    vWood->setX(x);
    // The gain is applied to the size of the speed and the sign put back afterwards, so the plank
    // speeds up in both directions.
    const double speed = std::min(vWoodSpeedMax, std::abs(vWoodSpeed) + vWoodSpeedInc * dt);
    vWoodSpeed = std::copysign(speed, vWoodSpeed);
}

void Game121::hitNail(int side)
{
    if (isGameOver()) return;
    const int h = getHandicap(side);
    const double reach = kReach + kReachStep * h;
    const double perfectReach = kPerfect + kPerfectStep * h;
    bool anyHit = false;
    // There is no break: all nails within reach take the same blow.
    for (auto& nail : vNail) {
        const double d = std::abs(nailX(*nail) - kStrikeX);
        if (d >= reach) continue;
        anyHit = true;
        bool perfect = d < perfectReach;
        // Counts the timing alone, before isHit has answered; the banner and the sound below also
        // need the nail to accept the blow.
        if (perfect && side == 0) ++nbPerfect;
        const bool accepted = nail->isHit(side, perfect);
        perfect = perfect && accepted;
        if (perfect) {
            showPerfect(side);
            sfxPlay("g121_sfx_perfect");
        } else {
            sfxPlay("g121_sfx_hit");
        }
        refreshScore();

        // Measured against the plain kReach, so a hit in the part added by a handicap would come
        // out negative without the clamp. A perfect hit ends at 1/3, one at half reach at 0.5 / 3
        // = 0.17, and the weakest at 0.1.
        double power = perfect ? 1 : std::clamp(1 - d / kReach, 0.25, 1.0);
        power = std::max(0.1, power / 3);
        // Follows vDir: for side 0 a vDir of -2 starts the burst 60 from the plank's y and 2
        // starts it 180 away; side 1 is the mirror image.
        const double y = side == 0 ? kWoodY + kBurstGap + (nail->vDir + 2) * kBurstStep
                                   : kWoodY - kBurstGap + (nail->vDir - 2) * kBurstStep;
        if (auto art = image("particle"))
            kit::particleManager::getInstance().showParticles(
                *vGame, Point{nailX(*nail), y}, art,
                {.power = power, .side = side, .fast = true, .sided = true, .spin = false, .endless = false});
    }
    // A nail in reach that refused the blow still counts as struck, so a miss means no nail was
    // near the line.
    if (anyHit) return;
    ++vMisses[side];
    sfxBad();
    if (auto art = image("particle_fail"))
        kit::particleManager::getInstance().showParticles(
            *vGame, Point{kStrikeX, kMissY[side]}, art,
            {.power = 0.1, .side = side, .fast = false, .sided = true, .spin = true, .endless = false});
}

void Game121::showPerfect(int side)
{
    const Vec2 at{0.5 * field::kWidth, 0.6 * field::kHeight};
    // Side 1 gets the mirrored point and a label turned by 180, so it reads upright from that
    // edge.
    showScoreLabel(*this, "perfect", side == 0 ? at : getSym(at),
                   side == 0 ? 0 : 180);
}

void Game121::refreshScore()
{
    // Guards the division by the number of nails.
    if (vNail.empty()) return;
    int sum = 0;
    for (const auto& nail : vNail) sum += nail->vDir;
    // Side 0's share is truncated, so an odd step rounds in side 1's favour.
    const int score0 = int(std::trunc(50 - 25.0 * sum / double(vNail.size())));
    vInterface->setScoreSide(0, score0);
    vInterface->setScoreSide(1, kTarget - score0);
}

// The computer --------------------------------------------------------------------------------

void Game121::onFrameIA(double)
{
    if (!iaCanPlay() || !vWood) return;
    // The strike line in the plank's own measure, ready to compare with vPos: a line at 305 and a
    // plank at -200 give 505.
    const double c = kStrikeX - woodX();
    double lo = vWoodSpeed < 0 ? c - kIAWindow : c;
    double hi = vWoodSpeed < 0 ? c : c + kIAWindow;
    lo = std::trunc(lo);
    hi = std::trunc(hi);
    // Lower levels get a wider window and so tap less exactly. At level 4 nothing is added; at
    // level 1 with a draw of 0.5 it is 3 * 0.8 = 2.4 times kIAWiden. Only the lower edge moves,
    // whichever way the plank runs.
    lo = std::trunc(lo - kIAWiden * (4 - iaLevel()) * (iaChance() + 0.3));
    for (const auto& nail : vNail)
        if (nail->vPos > lo && nail->vPos < hi && nail->vDir < Nail::kMaxDir) {
            // One tap per frame is enough, since a blow takes all nails in reach; nails already at
            // kMaxDir are passed over.
            iaDoTap(kIATap.x, kIATap.y);
            return;
        }
}

// The end -------------------------------------------------------------------------------------

void Game121::onEndGame(int winner)
{
    // Hands over null for a hammer that was never built.
    auto puppet = [this](int side) { return vHammer[side] ? vHammer[side]->vPuppet.get() : nullptr; };
    endPoses(puppet(0), puppet(1), winner);
    if (winner == 0 && nbPerfect >= kAchievePerfects) submitAchieve();
}

void Game121::addHashState(StateHash& hash) const
{
    hash.add(vWoodSpeed, nbPerfect);
    for (int m : vMisses) hash.add(m);
    for (const auto& nail : vNail) {
        hash.add(nail->vDir, nail->vLastPerfect);
    }
    for (const auto& hammer : vHammer)
        if (hammer) {
            hash.add(hammer->vMode, hammer->vSwings);
        }
}

} // namespace vyra::game121
