/*
 * Sets up three lanes, passes them touches and turns the dots they report eaten into a shown
 * score. Once the art is converted, prepareGame builds the layers, the lanes, their dots and then
 * the puppets, in that order because each stage reads the one before. From then on a touch goes to
 * every lane, a lane calls addScore for each dot, and the score is scaled against vRealScoreMax.
 * The computer plays side 1 through taps aimed at a lane's own tap point.
 */
#include "Games/Game137/Game137.hpp"

#include <cmath>

#include "Games/Common/ArtTable.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"

VYRA_REGISTER_GAME(137, vyra::game137::Game137, {.variant = 1, .iaEval = 1, .statId = "DerozIvo", .music = 107, .version = "0.1.0"});

namespace vyra::game137 {

namespace {
constexpr Vec2 kCentre{field::kWidth / 2, field::kHeight / 2};
/// The side of the square about a splashing touch that the tomatoes fly from.
constexpr double kSplashSquare = 16;
} // namespace

// Gives 0.1, 0.5 and 0.9 of the width for i = 0, 1 and 2. The divisor 2.0 is tied to three
// starting places: a fourth, at i = 3, would land at 1.3 widths, off the field.
double Game137::endX(int i) { return field::kWidth * (0.1 + 0.8 * i / 2.0); }

// Set-up --------------------------------------------------------------------------------------

void Game137::initGame()
{
    enableFullScreenTap();
    iaSetPrecision(0.1);
    iaSetSpeed(0.5 - 0.08 * iaLevel());
    vInterface->setTimer(kGameSeconds);
    // The handicap leaves the targets as they are: it lengthens hops and widens touch zones.
    vInterface->setScoreMax(kScoreMax, kScoreMax);
    vRealScore0 = 0;
    vRealScore1 = 0;
    vIALane = -1;
    convertArt({{"bg", "G137_BG", Opaque, {.limitRect = Rect{0, 0, field::kWidth, field::kHeight}}},
                {"line", "G137_Line"},
                {"point", "G137_Point"},
                {"particle_tomato", "G136_Particle_Tomato", Transparent, {.margin = 32}}},
               [this] {
                   prepareGame();
                   onGameReady();
               });
}

void Game137::prepareGame()
{
    if (auto bg = image("bg")) {
        vBG = kit::bitmapClip::create(bg);
        vGame->addChild(vBG);
    }
    // The layers must exist before the lanes, whose constructor adds its pictures to layerLane.
    // The order of adding puts puppets over the dots and particles over both.
    layerLane = std::make_shared<Sprite>();
    layerPlayer = std::make_shared<Sprite>();
    layerParticle = std::make_shared<Sprite>();
    vGame->addChild(layerLane);
    vGame->addChild(layerPlayer);
    vGame->addChild(layerParticle);

    std::vector<double> bottom, top;
    for (int i = 0; i < vNbStartingPos; ++i) {
        bottom.push_back(endX(i));
        top.push_back(endX(i));
    }
    // Each edge is shuffled on its own and each x is handed out once, so no two lanes share an
    // end, while a lane may start left and finish right.
    bottom = kit::Toolz::shuffleTab(bottom);
    top = kit::Toolz::shuffleTab(top);
    vLanes.clear();
    for (int n = 1; n <= vNbStartingPos; ++n) {
        vLanes.push_back(std::make_unique<MammaLane>(*this, n, bottom.back(), top.back()));
        bottom.pop_back();
        top.pop_back();
    }
    for (bool grew = true; grew;) {
        grew = false;
        // The call stands before the || so that it runs for every lane; the other way round, one
        // lane that grew would skip the rest of that round. A lane already complete just returns
        // false.
        for (auto& lane : vLanes) grew = lane->addNextSegment() || grew;
    }
    size_t dots = 0;
    for (auto& lane : vLanes) {
        lane->initPlayers();
        dots += lane->vSpots.size();
    }
    // With 150 dots the target is floor(67.5) = 67. The minimum of 1 keeps addScore from dividing
    // by zero.
    vRealScoreMax = std::max(1, int(std::floor(kWinShare * double(dots))));
}

// Touches and scores --------------------------------------------------------------------------

void Game137::onEventDown(const MyTouch& touch)
{
    const Vec2 p{touch.x, touch.y};
    // Lanes are not told whose finger it is, and the splash or flap below plays whether or not a
    // puppet hops.
    for (auto& lane : vLanes) lane->onEventDown(p);
    if ((p - kCentre).length() < kSplashRadius) {
        if (auto tomato = image("particle_tomato"); tomato && layerParticle)
            kit::particleManager::getInstance().startParticles(
                *layerParticle, Rect{p.x - kSplashSquare / 2, p.y - kSplashSquare / 2, kSplashSquare, kSplashSquare},
                tomato,
                {.perFrame = 1, .waitFrames = 0, .total = 10, .lifeFrames = 30, .scaleTime = 0.25,
                 .randomFrames = true, .scale = 0.75, .scaleRandom = 0.5, .gravity = 0, .speedXMax = 6,
                 .speedXMin = -6, .speedYMax = 6, .speedYMin = -6, .damp = 0.9, .blend = "normal",
                 .rotation = false, .randomSpeed = false});
        sfxPlay("g137_sfx_splash", 0.5);
    } else {
        sfxPlay("g212_sfx_flap");
    }
}

void Game137::addScore(int side)
{
    // A hop still under way when the game ends eats its dots for nobody.
    if (isGameOver()) return;
    int& eaten = side == 0 ? vRealScore0 : vRealScore1;
    ++eaten;
    // Rounded down, so the full 1000 shows only once the target is reached: with a target of 67,
    // 66 dots give 985 and 67 give 1000.
    vInterface->setScoreSide(side, int(std::floor(double(kScoreMax) * eaten / vRealScoreMax)));
}

// The computer --------------------------------------------------------------------------------

void Game137::onFrameIA(double)
{
    if (!iaCanPlay()) return;
    if (chance() < kForgetLane) vIALane = -1;
    if (vIALane < 0) {
        std::vector<int> open;
        for (size_t i = 0; i < vLanes.size(); ++i)
            if (vLanes[i]->canPlay(1)) open.push_back(int(i));
        if (open.empty()) return;
        // Scales the draw to an index: with three open lanes, 0.7 gives 2.1, so entry 2. The min
        // keeps the index in range even for a draw of 1.
        vIALane = open[std::min(open.size() - 1, size_t(chance() * double(open.size())))];
    }
    // A lane kept after it was used up takes taps that do nothing.
    const Vec2 at = vLanes[size_t(vIALane)]->getTapPos(1);
    iaDoTap(at.x, at.y);
}

// Replay --------------------------------------------------------------------------------------

void Game137::addHashState(StateHash& hash) const
{
    hash.add(vRealScore0, vRealScore1, vRealScoreMax, vIALane);
    for (const auto& lane : vLanes) {
        hash.add(lane->vFinished, int(lane->vSpots.size()));
        for (int side = 0; side < 2; ++side) {
            hash.add(lane->vPlayerIndex[side], lane->vMoveLeft[side],
                     lane->vAnticipated[side]);
        }
    }
}

} // namespace vyra::game137
