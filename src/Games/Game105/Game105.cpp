/*
 * Runs a match in the five-lane meadow: it builds the wolves, flocks and shepherds, hands touches
 * to the shepherd of the touched side, and turns a wolf's arrival at an edge into a point. In a
 * frame the shepherds push first, through Wolf::addForce, and then the wolves move. A wolf that
 * arrives calls back into wolfEatSheep, which scores and books relaunchWolf for half a second
 * later. vWolf is indexed by lane and vPlayers by side, so prepareGame must fill both in that
 * order before play starts.
 */
#include "Games/Game105/Game105.hpp"

#include <cmath>
#include <limits>

#include "Games/Common/ArtTable.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(105, vyra::game105::Game105, {.variant = 1, .iaEval = 3, .statId = "Wolf", .version = "0.1.5"});

namespace vyra::game105 {

int Game105::vHandStep = 1;

namespace {

/// The opening pushes: each worth 20, raised to the least speed of 50.
constexpr double kFirstPush = 0.1;
/// The flocks: sheep along x from -30, gaps of 41 + floor(25 r), up to 640; each flock grazes
/// within 5.5 % of the height from its edge.
constexpr double kSheepStartX = -30;
constexpr double kSheepEndX = 640;
constexpr double kSheepGap = 41;
// The floor keeps the gaps whole, from 41 to 65, which puts 11 to 17 sheep in a flock between -30
// and 640.
constexpr double kSheepGapRandom = 25;
constexpr double kSheepBand = 0.055;
constexpr double kSheepTilt = 60;
constexpr double kSheepIdleBase = 2;
constexpr double kSheepIdleRandom = 4;
constexpr double kSheepGoneSeconds = 0.3;
constexpr double kEndGrowSeconds = 0.15;
/// Where the "end" picture shows: 12 % of the height from the edge eaten at.
constexpr double kEndY = 0.12;
/// The computer watches wolves above this share of the height (level 3: a farther line).
constexpr double kIAWatch = 0.4;
constexpr double kIAWatchLevel3 = 0.6;
// Must stay under kZone1's share of 0.4, or sideOf would not give the computer's tap to side 1.
constexpr double kIATapY = 0.1;
constexpr double kIATapSeconds = 0.2;
/// The two hand-help spots of side 0.
constexpr Vec2 kHelpA{0.7 * Game105::kWidth, 0.85 * Game105::kHeight};
constexpr Vec2 kHelpB{0.3 * Game105::kWidth, 0.85 * Game105::kHeight};
/// The chances per frame of the art's idle details.
constexpr double kWolfHeadUp = 0.005;
constexpr double kWolfHeadDown = 0.01;
constexpr double kWolfBlink = 0.01;
constexpr double kSheepBlink = 0.01;

/// The idle details of the art and the meadow's flowers: each flower, when first shown, turns
/// by a random angle, takes one of its kinds at random and keeps its proportions. Registered
/// once with each library.
void registerArtDetails()
{
    // Keeps the address of the library last served: a later game returns early, while a different
    // Library instance gets its scripts too.
    static const Library* done = nullptr;
    Library& lib = Runtime::get().library();
    if (done == &lib) return;
    done = &lib;
    lib.registerScript("G105_Flower", 1, [](MovieClip& flower) {
        flower.setRotation(360 * GameXXX::chance());
        // Frames count from 1: with 4 kinds and a draw of 0.6, floor(2.4) is 2 and the flower
        // stops on frame 3.
        flower.gotoAndStop(1 + int(std::floor(flower.totalFrames() * GameXXX::chance())));
        flower.setScaleX(flower.scaleY());
    });
    // The label is captured as a bare pointer, so pass string literals, which live as long as the
    // program.
    auto idleChance = [](const char* cls, int frame, double p, const char* label) {
        Runtime::get().library().registerScript(cls, frame, [p, label](MovieClip& clip) {
            if (GameXXX::chance() < p) clip.gotoAndPlay(std::string(label));
        });
    };
    idleChance("G105_Wolf/mcHead", 2, kWolfHeadUp, "up");
    idleChance("G105_Wolf/mcHead", 21, kWolfHeadDown, "down");
    idleChance("G105_Wolf/mcHead/mcPose/mcEyes", 2, kWolfBlink, "clin");
    idleChance("G105_Sheep/mcHead/mcEyes", 2, kSheepBlink, "closed");
}
} // namespace

// Set-up --------------------------------------------------------------------------------------

void Game105::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // The handicap strengthens the push, never the targets.
    vInterface->setScoreMax(kTarget, kTarget);
    initGameGraf();
}

void Game105::initGameGraf()
{
    registerArtDetails();
    convertArt({{"berger", "G105_Berger"},
                {"wolf", "G105_Wolf"},
                {"sheep", "G105_Sheep"},
                {"end", "G105_End"},
                {"bg", "G105_BG", Opaque},
                {"particle_wind", "G105_Particle_Wind"}});
}

void Game105::prepareGame()
{
    if (auto bg = image("bg")) vGame->addChild(kit::bitmapClip::create(bg));

    vWolf.clear();
    for (int lane = 0; lane < kNbCol; ++lane) addWolf(lane);

    vSheep.clear();
    std::vector<double> xs;
    for (double x = kSheepStartX; x < kSheepEndX; x += kSheepGap + std::floor(kSheepGapRandom * chance()))
        xs.push_back(x);
    // Sheep join the display in random order, so neighbours that overlap are not stacked from left
    // to right. Both flocks use the same x values.
    const std::vector<double> order = kit::Toolz::shuffleTab(xs);
    for (double x : order) {
        const int lane = int(kNbCol * x / kWidth);
        addSheep(x, kSheepBand * kHeight * chance(), lane, 0);
        addSheep(x, kHeight * (1 - kSheepBand * chance()), lane, 1);
    }

    vPlayers.clear();
    for (int side = 0; side < 2; ++side) {
        // Both shepherds start in the middle lane. Player's constructor reads the handicap, and a
        // value of 2 makes the push 1.2 times as strong.
        vPlayers.push_back(std::make_unique<Player>(*this, side, 2));
        vGame->addChild(vPlayers.back()->vGraf);
    }
}

void Game105::addWolf(int lane)
{
    auto wolf = std::make_unique<Wolf>(*this, laneCentre(lane), 0.1 * kWidth, lane);
    auto graf = wolf->getGraf();
    // A standing wolf has no direction yet, so one is drawn; Wolf::onFrame turns the picture once
    // the wolf moves.
    graf->setRotation(chance() < 0.5 ? -90 : 90);
    vGame->addChild(graf);
    vWolf.push_back(std::move(wolf));
}

void Game105::addSheep(double x, double y, int, int side)
{
    Sheep s;
    s.side = side;
    s.sheep = kit::bitmapClipLoop::create(image("sheep"));
    s.sheep->setPosition(x, y);
    s.sheep->setRotation((side == 1 ? 180 : 0) + kSheepTilt * (chance() - 0.5));
    s.sheep->playDelayed(kSheepIdleBase, kSheepIdleRandom);
    vGame->addChild(s.sheep);
    vSheep.push_back(std::move(s));
}

void Game105::showHandHelp()
{
    vHandRestart = 1.5;
    // Both spots are lane centres: 0.7 of the width is 427, lane 3, and 0.3 is 183, lane 1. Side 1
    // gets the point turned about the field's centre, so (0.7, 0.85) becomes (0.3, 0.15) in shares
    // of the field.
    const Vec2 p = vHandStep == 1 ? kHelpA : kHelpB;
    for (int side = 0; side < 2; ++side)
        if (sideNeedHelp(side)) vInterface->handShortTap(side, side == 0 ? p : Vec2{kWidth - p.x, kHeight - p.y});
    vHandStep = vHandStep == 1 ? 0 : 1;
}

void Game105::onStartGame()
{
    startGame();
    // Each side gets one wolf walking its way, in lanes 1 and 3, which mirror each other about the
    // middle lane.
    vWolf[1]->addForce(0, kFirstPush);
    vWolf[3]->addForce(1, kFirstPush);
}

// Play ----------------------------------------------------------------------------------------

std::optional<int> Game105::sideOf(double y)
{
    if (y > kZone0) return 0;
    if (y < kZone1) return 1;
    return std::nullopt;
}

void Game105::onEventDown(const MyTouch& touch)
{
    if (auto side = sideOf(touch.y)) vPlayers[size_t(*side)]->onShoot(touch.x);
}

void Game105::onEventUp(const MyTouch& touch)
{
    if (auto side = sideOf(touch.y)) vPlayers[size_t(*side)]->onStopShoot();
}

void Game105::onFrame(double dt)
{
    // Shepherds blow all the time, touched or not; side 0 first.
    for (auto& player : vPlayers) vWolf[size_t(player->vCol)]->addForce(player->vSide, dt * player->vForceCoef);
    for (auto& wolf : vWolf) wolf->onFrame(dt);

    const int leader = vInterface->getWinner();
    for (auto& player : vPlayers)
        if (const auto& puppet = player->vPuppet)
            puppet->changeFace(leader == -1             ? MyPuppet::FACE_NORMAL
                               : leader == player->vSide ? MyPuppet::FACE_HAPPY
                                                         : MyPuppet::FACE_SAD);
}

Game105::Sheep* Game105::getSheep(double x, int side)
{
    // The result points into vSheep, so it holds only until that list is refilled. Sheep already
    // marked done are passed over even while their picture still shrinks.
    Sheep* best = nullptr;
    double bestD = std::numeric_limits<double>::infinity();
    for (auto& s : vSheep) {
        if (s.side != side || s.done || !s.sheep) continue;
        const double d = std::abs(s.sheep->x() - x);
        if (d < bestD) {
            bestD = d;
            best = &s;
        }
    }
    return best;
}

// The side is the scorer's, and sheep carry the side that hunts them: flock 0 grazes at the top,
// where side 0 drives the wolves. The point is given even when no uneaten sheep is left.
void Game105::wolfEatSheep(Wolf& wolf, int side)
{
    if (Sheep* s = getSheep(wolf.vPos.x, side)) {
        s->done = true;
        s->sheep->stopDelayed();
        tweens().to(scope(), s->sheep, kSheepGoneSeconds, {{Prop::Scale, 0}});
    }
    if (auto art = image("end")) {
        auto end = kit::bitmapClip::create(art);
        end->setPosition(wolf.vXInit, side == 0 ? kEndY * kHeight : (1 - kEndY) * kHeight);
        if (side == 1) end->setRotation(180);
        end->setScale(0);
        vGame->addChild(end);
        tweens().to(scope(), end, kEndGrowSeconds, {{Prop::Scale, 1}});
        wolf.vGrafEnd = end;
    }
    vInterface->addScoreSide(side, 1);
    if (const auto& puppet = vPlayers[size_t(side)]->vPuppet) puppet->animGood();
    if (const auto& puppet = vPlayers[size_t(1 - side)]->vPuppet) puppet->animBad();
    sfxPlay("g105_sfx_lose");
    Wolf* w = &wolf;
    // The wolf is held by raw pointer, so its entry in vWolf must outlive the delay. Until
    // relaunchWolf runs, vRunning stays false and the wolf cannot score again.
    delayedCall(kRelaunchSeconds, [this, w] { relaunchWolf(*w); });
}

void Game105::relaunchWolf(Wolf& wolf)
{
    if (auto end = wolf.vGrafEnd) {
        // The weak pointer keeps the callback from holding the picture alive. vGrafEnd is dropped
        // at once, so the wolf's next meal can store a new picture while this one shrinks.
        std::weak_ptr<DisplayObject> weak = end;
        tweens().to(scope(), end, kEndGrowSeconds, {{Prop::Scale, 0}}, {.onComplete = [weak] {
                                                                        if (auto e = weak.lock()) e->removeFromParent();
                                                                    }});
        wolf.vGrafEnd.reset();
    }
    wolf.initPos();
}

// The computer ------------------------------------------------------------------------------

void Game105::onFrameIA(double)
{
    if (!iaCanPlay()) return;
    // Wolves restart on the centre line, which lies inside the level 3 limit of 0.6 but outside
    // 0.4, so only level 3 reacts to a wolf still standing in the middle.
    const double watch = (iaLevel() == 3 ? kIAWatchLevel3 : kIAWatch) * kHeight;
    const Wolf* pick = nullptr;
    for (auto& wolf : vWolf)
        if (wolf->vSpeed <= 0 && wolf->vPos.y < watch && (!pick || wolf->vPos.y < pick->vPos.y)) pick = wolf.get();
    if (!pick) return;
    iaDoTap(laneCentre(pick->vCol), kIATapY * kHeight, kIATapSeconds);
    iaDoTempo(kIATapSeconds);
}

// The end -----------------------------------------------------------------------------------

void Game105::onEndGame(int winner)
{
    endPoses(vPlayers[0]->vPuppet.get(), vPlayers[1]->vPuppet.get(), winner);
    // The achievement asks for a win by side 0 without conceding a point.
    if (vInterface->getScore(0) == kTarget && vInterface->getScore(1) == 0) submitAchieve();
}

void Game105::addHashState(StateHash& hash) const
{
    for (const auto& wolf : vWolf) {
        hash.add(wolf->vPos.y, wolf->vSpeed, wolf->vCoefForce, wolf->vSpeedMax, wolf->vRunning);
    }
    for (const auto& player : vPlayers) {
        hash.add(player->vCol, player->vCanParticle);
    }
    for (const auto& s : vSheep) hash.add(s.done);
}

} // namespace vyra::game105
