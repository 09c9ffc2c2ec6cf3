/*
 * Runs a flap race for two birds, each player watching his own half of the field, side 1's half
 * turned by 180 degrees. Pictures are converted first, and a callback then builds the backgrounds,
 * courses, birds and masks. During play a tap gives a bird its upward speed; the frame step flies
 * the birds, advances warps through pipes, moves the cameras, recycles pipes, resolves contacts
 * and gives points, in that order. Each bird has a copy in the other half, and both courses take
 * their gap heights from one shared list, so both birds meet the same gaps.
 */
#include "Games/Common/PerSide.hpp"
#include "Games/Game212/Game212.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/ArtTable.hpp"
#include "Games/Common/ScoreLabel.hpp"
#include "Games/Common/Vectors.hpp"
#include "Games/Field.hpp"
#include "Games/ModeLink.hpp"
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

VYRA_REGISTER_GAME(212, vyra::game212::Game212, {.variant = 1, .iaEval = 4, .statId = "ZazezIred", .version = "0.1.0"});

namespace vyra::game212 {

namespace {
// Negative is upward. A flap sets this speed instead of adding to it, so the lift is the same
// however fast the bird was falling; gravity of 0.3 a frame has it sinking again after 24 frames.
constexpr double kFlapSpeed = -7;
constexpr double kCatchUp = 0.3;
constexpr double kCatchUpPerHandicap = 0.1;
constexpr double kCameraEase = 0.1;
constexpr double kRecycleLead = 300;
// Twice the 610 units of one field width, since two pictures lie end to end. The backgrounds move
// at half the camera's speed but wrap on this same distance.
constexpr double kBandRepeat = 1220;
// Half-sizes of a pipe's box grown by the bird's radius, 48 across and 256 down, so that a contact
// can be tested with the bird's centre as a point.
constexpr double kHx = pipe::kHalfWidth + flapuppet::kRadius;
constexpr double kHy = pipe::kLength / 2 + flapuppet::kRadius;
constexpr double kEnterSpeed = 4;
// Warp distances are measured from the mouth. Going in starts 16 units outside it and covers
// kSink; coming out starts kSink inside and ends 16 outside, so kRise has to stay kSink +
// kMouthGap.
constexpr double kSink = 64;
constexpr double kRise = 80;
constexpr double kMouthGap = 16;
// Where a puppet's face lies above its feet, in its own units.
constexpr double kNeckY = -222;
constexpr double kFaceAboveNeck = 88;
// Gap rows run from kFirstRow over kRows rows; a row is 32 units, and a pair's top pipe lies
// kTopRows rows above its bottom one.
constexpr int kFirstRow = 7;
constexpr int kRows = 6;
constexpr double kRowHeight = 32;
constexpr int kTopRows = 4;
// The birds start at these heights, which one low is drawn.
constexpr double kLowStart = 320;
constexpr double kHighStart = 160;
// The computer's wait between looks by level, and how far above a bottom pipe it flaps.
constexpr int kIAWaitEasy = 500;
constexpr int kIAWaitMedium = 250;
constexpr int kIAWaitHard = 100;
constexpr double kIAFlapAbove = 48;
// A bird that bumps a pipe end on keeps this much of its forward speed.
constexpr double kBumpKeep = 0.9;

kit::ParticleOptions trail(double life)
{
    return {.perFrame = 1, .waitFrames = 10, .total = -1, .lifeFrames = life, .scaleTime = 0.5, .scale = 1,
            .scaleRandom = 0, .gravity = 0.1, .speedXMax = -1, .speedXMin = -3, .speedYMax = -1, .speedYMin = -3,
            .damp = 0.98, .rotation = true};
}
} // namespace

// The min keeps a draw of exactly 1 inside the range. A draw of 0.5 gives row 7 + 3 = 10, so the
// bottom mouth lies at 320 and the top one at (10 - 4) * 32 = 192, a gap of 128 units.
int Game212::drawRow() { return kFirstRow + std::min(kRows - 1, int(std::floor(kRows * chance()))); }

// Set-up --------------------------------------------------------------------------------------

void Game212::initGame()
{
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(kMaxScore, kMaxScore);
    vVariant = 1;
    vPipeTouch = false;
    vFirstPuppet = -1;
    vScrollX = {};
    // Index of the next row each side will take from vNextPipeList. It starts past the kNBPipes
    // rows that the set-up puts into that list and into both courses.
    vNextPipe = {kNBPipes, kNBPipes};
    vNextPipeList.clear();
    vIAFlaps = 0;

    auto head = [this](int side) {
        auto p = ModeLink::get().puppet(side, MyPuppet::ANIM_ICON);
        if (p) p->setScale(kHeadScale);
        return p;
    };
    for (int side = 0; side < 2; ++side) {
        // Two puppets per side, because a display object has one parent and the head is shown on
        // the bird and on its copy.
        vHead[side] = head(side);
        vCopyHead[side] = head(side);
    }

    // The computer's first look comes after 200 to 400 ms of play, whatever its level.
    vIAWaitTimer = int(std::lround(kIAFirstWait + iaChance() * kIAFirstWait));
    iaSetPrecision(0.25);
    vIAWait = iaLevel() <= 1 ? kIAWaitEasy : iaLevel() == 2 ? kIAWaitMedium : kIAWaitHard;
    iaSetSpeed(0.5);

    const bool halloween = Global::getPeriod() == "halloween";
    // Only the source art changes with the period; it is stored under the same picture name, so
    // the trail code needs no case for it.
    const std::string particle1 = halloween ? "G212_particle_move1_halloween" : "G212_particle_move1";
    const std::string particle2 = halloween ? "G212_particle_move2_halloween" : "G212_particle_move2";
    convertArt({{"game_bg", "G212_BG", Opaque, {.limitRect = Rect{-2, 32, 614, 416}}},
                {"ground", "G212_ground", Transparent, {.limitRect = Rect{-2, -64, 614, 65}}},
                {"pipe", "G212_pipe", Transparent, {.margin = 32, .puppet = true}},
                {"particle_move1", particle1, Transparent, {.margin = 32}},
                {"particle_move2", particle2, Transparent, {.margin = 32}},
                {"puppet_anim", "G212_puppet_anim", Transparent, {.margin = 32, .puppet = true}},
                scoreLabelRow("infoscore1", "+1", 3)},
               [this] { initGameGrafDone(); });
}

// Runs as the callback of convertArt, since what it builds is made from the converted pictures.
// The order of the addChild calls is the drawing order: backgrounds, then in each half bands,
// pipes, the opponent's copy and the half's own bird on top.
void Game212::initGameGrafDone()
{
    // Backgrounds: side 0's first, side 1's first, side 0's second, side 1's second.
    for (auto& bg : vBG) bg.clear();
    for (int k = 0; k < 2; ++k)
        for (int side = 0; side < 2; ++side) {
            auto bg = kit::bitmapClip::create(image("game_bg"), "stop", false);
            if (side == 1) bg->setRotation(180);
            vBG[side].push_back(bg);
            vGame->addChild(bg);
        }

    // The course: four pairs, the same in both courses, each course with its own records.
    for (auto& list : vCourse) list.clear();
    for (auto& half : vHalf) half = std::make_shared<Sprite>();
    for (int k = 0; k < kNBPipes; ++k) {
        // Drawn once per pair and kept, then used for both courses. Each course list alternates
        // bottom and top pipe, from left to right; recycling, scoring and warping all count on
        // that order.
        const int row = drawRow();
        vNextPipeList.push_back(row);
        const double x = kFirstPipeX + kPairStep * k;
        for (auto& list : vCourse) {
            list.push_back(std::make_shared<pipe>(kit::bitmapClip::create(image("pipe"), "stop", false), x,
                                                  kRowHeight * row, 1));
            list.push_back(std::make_shared<pipe>(kit::bitmapClip::create(image("pipe"), "stop", false), x,
                                                  kRowHeight * (row - kTopRows), -1));
        }
    }
    vHalf[0]->setPosition(0, kHalf);
    vHalf[1]->setPosition(field::kWidth, kHalf);
    vHalf[1]->setRotation(180);

    // Birds: which one starts high is drawn.
    const bool low0 = chance() < 0.5;
    const PerSide<double> startY{low0 ? kLowStart : kHighStart, low0 ? kHighStart : kLowStart};
    for (int side = 0; side < 2; ++side) {
        vBird[side] = std::make_shared<flapuppet>(kStartX, startY[side]);
        vBirdCopy[side] = std::make_shared<flapuppet>(kStartX, startY[side]);
    }

    const bool halloween = Global::getPeriod() == "halloween";
    auto dress = [&](flapuppet& holder, int side, const std::shared_ptr<MyPuppet>& head) {
        auto art = kit::bitmapClip::create(image("puppet_anim"), "stop", false);
        holder.addChild(art);
        for (const char* name : {"mcBody", "mcWing"})
            if (auto part = art->part(name))
                part->gotoAndStop(halloween ? (side == 0 ? kit::FrameArg("halloween") : kit::FrameArg("halloween2"))
                                            : kit::FrameArg(side + 1));
        // Only the puppet's head rides on the bird: its body, arms and legs are hidden (no clip
        // window, which would cost a layer of its own every frame).
        if (auto part = art->part("mcHead"); part && head) {
            // Fallback for a puppet without a head part: -222 - 88 = -310. Otherwise the height is
            // read from the part itself.
            double faceY = kNeckY - kFaceAboveNeck;
            head->hideShadow();
            if (head->vPuppet) {
                for (const char* name : {"mcBody", "mcBodyBG", "mcArmL", "mcArmR", "mcLegL", "mcLegR"})
                    if (auto limb = head->vPuppet->part(name)) limb->setVisible(false);
                if (auto face = head->vPuppet->part("mcHead")) faceY = face->y() - kFaceAboveNeck;
            }
            // Shifts the puppet so that its face, not its feet, lies at the origin of the bird's
            // head part.
            head->setPosition(0, -faceY * kHeadScale);
            part->addChild(head);
        }
        return art;
    };
    for (size_t side = 0; side < 2; ++side) {
        vBirdArt[side] = dress(*vBird[side], int(side), vHead[side]);
        vCopyArt[side] = dress(*vBirdCopy[side], int(side), vCopyHead[side]);
    }

    // Bands: ground and ceiling at course x 0 and 610 in each half.
    for (size_t side = 0; side < 2; ++side) {
        // Kept as ground, ceiling, ground, ceiling from left to right. scrollCameras takes bands
        // from the front and relies on this order.
        auto& bands = vGround[side];
        bands.clear();
        Sprite& half = *vHalf[side];
        for (double x : {0.0, double(field::kWidth)}) {
            auto ground = kit::bitmapClip::create(image("ground"), "stop", false);
            ground->setPosition(x, kHalf);
            auto ceiling = kit::bitmapClip::create(image("ground"), "stop", false);
            ceiling->setPosition(x, 0);
            ceiling->setScaleY(-1);
            bands.push_back(ground);
            bands.push_back(ceiling);
            half.addChild(ground);
            half.addChild(ceiling);
        }
    }
    for (size_t side = 0; side < 2; ++side)
        for (const auto& p : vCourse[side]) vHalf[side]->addChild(p->vBitmapClip);
    // Each half shows the other side's copy behind its own bird.
    for (size_t side = 0; side < 2; ++side) {
        vHalf[side]->addChild(vBirdCopy[1 - side]);
        vHalf[side]->addChild(vBird[side]);
    }
    for (const auto& half : vHalf) vGame->addChild(half);

    Library& library = Runtime::get().library();
    for (auto& mask : vMCMaskList) mask = library.create("G212_pipe_mask");
    vFirstPuppet = -1;
    // Puts the halves and backgrounds in place; the cameras themselves ease only while the game is
    // running.
    scrollCameras();
    onGameReady();
}

// Help and start ------------------------------------------------------------------------------

void Game212::showHandHelp()
{
    vHandRestart = 0.5;
    vInterface->handShortTap(0, {510, 860});
    if (sideNeedHelp(1)) vInterface->handShortTap(1, {100, 100});
}

void Game212::onStartGame()
{
    startTrails(0, 30);
    startTrails(1, 30);
    startGame();
}

std::array<kit::bitmapClip*, 2> Game212::artOf(int side) const
{
    return {vBirdArt[side].get(), vCopyArt[side].get()};
}

std::array<std::shared_ptr<kit::particles>*, 2> Game212::trailsOf(int side)
{
    return {&vTrails[side], &vCopyTrails[side]};
}

// A copy lives in the opponent's half. Both halves use the same course coordinates, so bird and
// copy take identical positions and only the parent differs.
Sprite& Game212::halfOf(int side, bool copy) const
{
    return *vHalf[copy ? 1 - side : side];
}

// Replaces the trails of the bird and its copy. The old ones are stopped, destroyed and taken off
// the display before their pointers are overwritten, so that calling this after each warp does not
// pile up emitters.
void Game212::startTrails(int side, double life)
{
    auto picture = image(side == 0 ? "particle_move1" : "particle_move2");
    if (!picture) return;
    const auto art = artOf(side);
    const auto trails = trailsOf(side);
    for (int k = 0; k < 2; ++k) {
        if (auto& old = *trails[size_t(k)]) {
            old->stopParticles(true);
            old->destroy();
            old->removeFromParent();
        }
        std::shared_ptr<DisplayObject> wing;
        if (art[size_t(k)]) wing = art[size_t(k)]->part("mcWing");
        *trails[size_t(k)] = kit::particleManager::getInstance().startParticles(halfOf(side, k == 1), wing, picture, trail(life));
    }
}

void Game212::dropTrails()
{
    for (auto* trails : {&vTrails, &vCopyTrails})
        for (auto& t : *trails)
            if (t) {
                t->stopParticles(true);
                t->destroy();
                t->removeFromParent();
                t.reset();
            }
}

// Leaves the pointers in place, unlike dropTrails: startTrails disposes of the stopped emitters
// when the bird comes out of its pipe.
void Game212::stopTrails(int side)
{
    for (auto* t : trailsOf(side))
        if (*t) (*t)->stopParticles(false);
}

// A short extra burst of two particles at the wing for each flap. Its emitters are not stored, so
// stopTrails and dropTrails do not reach them.
void Game212::puff(int side)
{
    auto picture = image(side == 0 ? "particle_move1" : "particle_move2");
    if (!picture) return;
    const auto art = artOf(side);
    for (int k = 0; k < 2; ++k) {
        if (!art[size_t(k)]) continue;
        std::shared_ptr<DisplayObject> wing = art[size_t(k)]->part("mcWing");
        kit::particleManager::getInstance().startParticles(
            halfOf(side, k == 1), wing, picture,
            {.perFrame = 1, .waitFrames = 0, .total = 2, .lifeFrames = 60, .scaleTime = 0.5, .scale = 1,
             .scaleRandom = 0, .gravity = 0.25, .speedXMax = -3, .speedXMin = -5, .speedYMax = -2, .speedYMin = -4,
             .damp = 0.98, .rotation = true});
    }
}

// Sprays particles from a flat strip as wide as the mouth, in both halves. Out of a bottom pipe
// they shoot up at 3 to 7 and gravity brings them back; out of a top pipe they shoot down at the
// same speeds without gravity.
void Game212::burst(int side, const pipe& q, bool down)
{
    auto picture = image(side == 0 ? "particle_move1" : "particle_move2");
    if (!picture) return;
    for (int k = 0; k < 2; ++k)
        kit::particleManager::getInstance().startParticles(
            halfOf(side, k == 1), Rect{q.vX - pipe::kHalfWidth, q.vY, 2 * pipe::kHalfWidth, 0}, picture,
            {.perFrame = 2, .waitFrames = 0, .total = 20, .lifeFrames = 60, .scaleTime = 0.5, .scale = 1,
             .scaleRandom = 0, .gravity = down ? 0.25 : 0, .speedXMax = 7, .speedXMin = -7,
             .speedYMax = down ? -3.0 : 7.0, .speedYMin = down ? -7.0 : 3.0, .damp = 0.98, .rotation = true});
}

// Taps ----------------------------------------------------------------------------------------

void Game212::onEventDown(const MyTouch& touch)
{
    if (!isRunning()) return;
    // The lower half belongs to side 0; a touch exactly on the dividing line goes to side 1.
    flap(touch.y > kHalf ? 0 : 1);
}

// Ignored during a warp, where the bird's height follows the timer and not its speed. The
// computer's taps are counted for side 1.
void Game212::flap(int side)
{
    flapuppet& b = bird(side);
    if (!b.flying()) return;
    sfxPlay("g212_sfx_flap");
    for (auto* art : artOf(side))
        if (art) art->gotoAndPlay("fly,fly_end");
    b.jump(kFlapSpeed);
    puff(side);
    if (side == 1 && iaLevel() > 0) ++vIAFlaps;
}

// The frame step ------------------------------------------------------------------------------

void Game212::onFrame(double)
{
    // The birds exist only after the picture callback has run.
    if (!vBird[0] || !vBird[1]) return;

    // Speeds: the bird behind gets a little more, and more again with a handicap.
    flapuppet& a = *vBird[0];
    flapuppet& b = *vBird[1];
    std::array<double, 2> target{kSpeed, kSpeed};
    // With a handicap of 2 the bird behind aims for kSpeed + 0.3 + 0.2. The bird closes 2.5 % of
    // the difference each frame, so the help builds up gradually; at equal x neither side gets it.
    if (a.vX < b.vX) target[0] = kSpeed + kCatchUp + kCatchUpPerHandicap * getHandicap(0);
    else if (b.vX < a.vX) target[1] = kSpeed + kCatchUp + kCatchUpPerHandicap * getHandicap(1);
    for (size_t side = 0; side < 2; ++side)
        if (vBird[side]->flying()) vBird[side]->update(target[side], vBirdCopy[side].get());

    setFaces();

    for (int side = 0; side < 2; ++side) {
        flapuppet& p = bird(side);
        // The flight step has just clamped a landing bird to exactly kGround, so this is true on
        // the frame of the bounce and not on the next, when the bird is already rising.
        if (p.flying() && p.vY >= kGround) {
            for (auto* art : artOf(side))
                if (art) art->gotoAndPlay("fly,fly_end");
            sfxPlay("g212_sfx_flap");
        }
    }

    checkPuppetPipeMode(a);
    checkPuppetPipeMode(b);
    scrollCameras();

    // The shown x of this frame counts for the points, before the contacts correct it.
    const PerSide<double> shownX{a.x(), b.x()};
    recycle(0);
    recycle(1);
    // Birds push each other apart before the pipes are tested, so the pipes have the last word on
    // where a bird stands.
    if (a.flying() && b.flying()) checkCollision(a, b);
    for (int side = 0; side < 2; ++side) {
        flapuppet& p = bird(side);
        auto& list = course(side);
        // Looks at the first two pairs only, the nearest ones because passed pairs are recycled to
        // the back. The loop ends as soon as a contact starts a warp, since the bird is then no
        // longer flying.
        for (size_t i = 0; i < 4 && i < list.size() && p.flying(); ++i) checkPipeCollision(p, list[i]);
    }
    for (int side = 0; side < 2; ++side) {
        auto& list = course(side);
        for (size_t i = 0; i + 1 < list.size() && i < 4; i += 2) {
            auto& bottom = list[i];
            // The test is strict, so a bird inside a pipe, held at the pipe's own x, earns nothing
            // there. Once it moves to the exit pipe its x lies beyond the pair it entered, and
            // that pair counts then.
            if (bottom->vPassed || !(shownX[side] > bottom->vX)) continue;
            bottom->vPassed = true;
            vInterface->addScoreSide(side, 1);
            sfxGood();
            showScoreLabel(*this, "infoscore1", toField(side, {bottom->vX, (bottom->vY + list[i + 1]->vY) / 2}),
                           side == 0 ? 0 : 180);
        }
    }
}

// Follows the placing of the halves: side 0 is shifted by its scroll, side 1 is mirrored in both
// axes. With no scroll, (0, 0) is the left end of the dividing line for side 0 and the right end
// for side 1.
Vec2 Game212::toField(int side, Vec2 c) const
{
    return side == 0 ? Vec2{c.x + vScrollX[0], kHalf + c.y} : Vec2{field::kWidth - vScrollX[1] - c.x, kHalf - c.y};
}

// vFirstPuppet holds the leader shown by the faces, or -1 for none, and the faces change only when
// it does. Leading means being more than kFaceGap ahead; at exactly that distance the faces stay
// as they are.
void Game212::setFaces()
{
    const double d = vBird[0]->vX - vBird[1]->vX;
    auto faces = [this](int f0, int f1) {
        for (size_t side = 0; side < 2; ++side)
            for (const auto* p : {&vHead[side], &vCopyHead[side]})
                if (*p) (*p)->changeFace(side == 0 ? f0 : f1);
    };
    if (d < -kFaceGap) {
        if (vFirstPuppet != 1) vFirstPuppet = 1, faces(MyPuppet::FACE_SAD, MyPuppet::FACE_HAPPY);
    } else if (d > kFaceGap) {
        if (vFirstPuppet != 0) vFirstPuppet = 0, faces(MyPuppet::FACE_HAPPY, MyPuppet::FACE_SAD);
    } else if (std::abs(d) < kFaceGap && vFirstPuppet != -1) {
        vFirstPuppet = -1;
        faces(MyPuppet::FACE_NORMAL, MyPuppet::FACE_NORMAL);
    }
}

void Game212::scrollCameras()
{
    for (int side = 0; side < 2; ++side) {
        double& s = vScrollX[side];
        // The camera covers a tenth of the remaining way each frame. If the bird stands 100 units
        // past kStartX, s goes from 0 to -10, then to -19; s gets more negative as the bird
        // advances.
        if (isRunning()) s += (kStartX - bird(side).vX - s) * kCameraEase;
        // Falls from 0 towards -610 while s falls by 1220, then starts again at 0. The jump does
        // not show because the second picture stands one field width behind the first.
        const double b = std::fmod(s, kBandRepeat) / 2;
        auto& bg = vBG[side];
        if (side == 0) {
            if (vHalf[0]) vHalf[0]->setX(s);
            if (bg.size() == 2) bg[0]->setPosition(b, kHalf), bg[1]->setPosition(b + field::kWidth, kHalf);
        } else {
            if (vHalf[1]) vHalf[1]->setX(field::kWidth - s);
            if (bg.size() == 2)
                bg[0]->setPosition(field::kWidth - b, kHalf), bg[1]->setPosition(-b, kHalf);
        }
        auto& bands = vGround[side];
        // Two passes, so that a ground and its ceiling move in the same frame. With s at -611 the
        // ground at x 0 goes to 1220, then its ceiling does; the next front band, at 610, stays
        // until -s passes 1220.
        for (int k = 0; k < 2 && !bands.empty(); ++k)
            if (-s > bands.front()->x() + field::kWidth) {
                auto first = bands.front();
                first->setX(first->x() + kBandRepeat);
                bands.erase(bands.begin());
                bands.push_back(first);
            }
    }
}

// Moves the pair at the front of the list to the far end once the bird is more than 300 units past
// it. A bird in a warp recycles nothing, so the pipes it travels between keep their places.
void Game212::recycle(int side)
{
    flapuppet& b = bird(side);
    auto& list = course(side);
    if (!b.flying() || list.size() < 2 || !(b.vX > list[0]->vX + kRecycleLead)) return;
    const double x = list.back()->vX + kPairStep;
    int& n = vNextPipe[side];
    // The bird that gets there first draws the row; the other finds it already in the list and
    // takes the same one.
    if (n >= int(vNextPipeList.size())) vNextPipeList.push_back(drawRow());
    const int row = vNextPipeList[size_t(n)];
    ++n;
    auto bottom = list[0];
    auto top = list[1];
    // Placing a pipe again also clears its passed, touched and no-entry marks, so it counts as a
    // new one.
    bottom->update(x, kRowHeight * row, 1);
    top->update(x, kRowHeight * (row - kTopRows), -1);
    // n already includes this pair, so the pair numbered kLastPair is the last to be shown.
    for (auto* p : {bottom.get(), top.get()})
        if (p->vBitmapClip) p->vBitmapClip->setVisible(n <= kLastPair);
    list.erase(list.begin(), list.begin() + 2);
    list.push_back(bottom);
    list.push_back(top);
}

// Contacts and warps --------------------------------------------------------------------------

void Game212::checkPipeCollision(flapuppet& b, const std::shared_ptr<pipe>& p)
{
    if (!p || !b.flying()) return;
    const double cx = p->vRect.x + p->vRect.w / 2;
    const double cy = p->vRect.y + p->vRect.h / 2;
    const double dx = b.vX - cx;
    const double dy = b.vY - cy;
    // Both limits are strict: a bird resting exactly 16 units from a mouth does not touch it. That
    // is where a warp lets the bird out, so leaving a pipe is not a contact in itself.
    if (!(std::abs(dx) < kHx && std::abs(dy) < kHy)) return;
    const int side = sideOf(b);
    // Sound and animation play once for each placing of a pipe, however many frames the contact
    // lasts. Any touch by side 0, a warp included, sets vPipeTouch, which the achievement at the
    // end depends on.
    if (!p->vTouched) {
        p->vTouched = true;
        if (p->vBitmapClip)
            if (auto mouth = p->vBitmapClip->part("mcEnter")) mouth->gotoAndPlay("touch,touch_end");
        sfxChoc();
        if (side == 0) vPipeTouch = true;
    }
    // The centre must be over the mouth itself, within 32 units, while contact reaches out to 48.
    // A warp earns the entered pair without flying past it, so it is refused one point short of
    // kMaxScore: that point has to be flown.
    const bool canWarp = p->vCanEnter && std::abs(dx) <= pipe::kHalfWidth && vInterface->getScore(side) < kMaxScore - 1;
    // Pushes the bird out along the axis with the smaller overlap. For a bottom pipe at (1000,
    // 320) and a bird at (1010, 310), the overlaps are 48 - 10 = 38 across and 256 - 250 = 6 down,
    // so the bird is lifted to 304.
    if (kHx - std::abs(dx) < kHy - std::abs(dy)) {
        if (dx < 0) {
            b.vX = cx - kHx;
            if (b.vSpeedX > 0) b.vSpeedX = 0;
        } else {
            b.vX = cx + kHx;
            if (b.vSpeedX < 0) b.vSpeedX = 0;
        }
    } else if (dy < 0) {
        b.vY = cy - kHy;
        if (b.vSpeedY > 0) {
            if (canWarp && b.vSpeedY > kEnterSpeed) return enterPipe(b, p, "down");
            b.vSpeedY = 0;
            b.vSpeedX *= kBumpKeep;
        }
    } else {
        b.vY = cy + kHy;
        if (b.vSpeedY < 0) {
            // After a flap at -7 the bird is faster than this limit for about nine frames, so a
            // top pipe takes it only soon after a flap.
            if (canWarp && b.vSpeedY < -kEnterSpeed) return enterPipe(b, p, "up");
            b.vSpeedY = 0;
            b.vSpeedX *= kBumpKeep;
        }
    }
}

// Takes the bird out of free flight: from here checkPuppetPipeMode moves it by the played time.
// The forward speed is left alone and carries on after the warp; the upward or downward speed is
// dropped.
void Game212::enterPipe(flapuppet& b, const std::shared_ptr<pipe>& p, const std::string& direction)
{
    const int side = sideOf(b);
    const bool down = direction == "down";
    b.vSpeedY = 0;
    b.vMode = "pipe_in";
    b.vTimer = vInterface->getTimerPlayed();
    b.vX = p->vX;
    b.setPosition(p->vX, p->vY);
    b.setRotation(down ? -90 : 90);
    b.vPipe = p;
    b.vEnterPipe = direction;
    if (auto* copy = copyOf(b)) copy->setPosition(b.x(), b.y()), copy->setRotation(b.rotation());
    for (auto* art : artOf(side))
        if (art) art->gotoAndStop("pipe");
    setMasks(side, p.get(), down);
    stopTrails(side);
    sfxPlay("g212_sfx_out");
}

// Hides the part of the bird that is inside a pipe, in both halves, by placing a mask at the
// mouth, turned over for a top pipe. A null pipe ends the masking and takes the masks off the
// display.
void Game212::setMasks(int side, const pipe* p, bool down)
{
    // Masks 0 and 2 serve side 0's bird (its own half, then the other), 1 and 3 side 1's.
    const std::array<size_t, 2> ids = side == 0 ? std::array<size_t, 2>{0, 2} : std::array<size_t, 2>{1, 3};
    const auto art = artOf(side);
    for (int k = 0; k < 2; ++k) {
        auto& mask = vMCMaskList[ids[size_t(k)]];
        if (!mask) continue;
        if (!p) {
            if (art[size_t(k)]) art[size_t(k)]->setMask(nullptr);
            mask->removeFromParent();
            continue;
        }
        Sprite& half = halfOf(side, k == 1);
        if (mask->parent() != &half) half.addChild(mask);
        mask->setPosition(p->vX, p->vY);
        mask->setRotation(down ? 0 : 180);
        if (art[size_t(k)]) art[size_t(k)]->setMask(mask);
    }
}

// Advances a warp in two phases of equal length, into one pipe and out of the next, then shows the
// bird in whatever mode it is. The heights come from the elapsed share t, so the pace does not
// depend on the frame rate.
void Game212::checkPuppetPipeMode(flapuppet& b)
{
    const int side = sideOf(b);
    if (!b.flying() && b.vPipe) {
        const int now = vInterface->getTimerPlayed();
        const double D = warpMillis(side);
        const double e = now - b.vTimer;
        const double t = e / D;
        const bool down = b.vEnterPipe == "down";
        const pipe& P = *b.vPipe;
        if (b.vMode == "pipe_in") {
            if (e < D) {
                // For a bottom mouth at 320 the bird sinks from 304 towards 368; the branch below
                // then sets it to 384, where the way out begins.
                b.vY = down ? P.vY - kMouthGap + kSink * t : P.vY + kMouthGap - kSink * t;
            } else {
                b.vY = down ? P.vY + kSink : P.vY - kSink;
                b.vMode = "pipe_out";
                b.vTimer = now;
                auto& list = course(side);
                const auto it = std::find(list.begin(), list.end(), b.vPipe);
                // Two places on is the pipe of the same kind in the next pair, as bottoms and tops
                // alternate.
                const size_t i = size_t(it - list.begin()) + 2;
                if (it != list.end() && i < list.size()) {
                    b.vPipe = list[i];
                    // Keeps the bird from dropping straight back into the pipe it comes out of,
                    // which would carry it on from pair to pair. The mark lasts until the pipe is
                    // recycled.
                    b.vPipe->vCanEnter = false;
                    setMasks(side, b.vPipe.get(), down);
                }
            }
        } else if (b.vMode == "pipe_out") {
            const pipe& Q = P;
            b.vX = Q.vX;
            if (e < D) {
                b.vY = down ? Q.vY + kSink - kRise * t : Q.vY - kSink + kRise * t;
            } else {
                // Keeps the pipe at hand after the bird lets go of it, for the height, the burst
                // and the mouth animation below.
                auto q = b.vPipe;
                b.vMode = "fly";
                b.vTimer = -1;
                b.vPipe.reset();
                b.setRotation(0);
                sfxPlay("g212_sfx_out");
                for (auto* art : artOf(side))
                    if (art) art->gotoAndPlay("fly,fly_end");
                setMasks(side, nullptr, down);
                startTrails(side, 60);
                // Out of a bottom pipe the bird pops up as with a flap; out of a top pipe it
                // starts from rest and falls.
                b.vSpeedY = down ? kFlapSpeed : 0;
                b.vY = down ? q->vY - kMouthGap : q->vY + kMouthGap;
                burst(side, *q, down);
                if (q->vBitmapClip)
                    if (auto mouth = q->vBitmapClip->part("mcEnter")) mouth->gotoAndPlay("anim,anim_end");
            }
        }
    }
    b.show(copyOf(b));
}

// Treats the birds as circles that touch below a distance of 32. Each is pushed back by half the
// overlap and gains a tenth of it as speed: at distance 20 the overlap is 12, so each moves 6 and
// is kicked by 1.2. Returns the contact point, or nothing when they are apart; the frame step does
// not use it.
std::optional<Vec2> Game212::checkCollision(flapuppet& a, flapuppet& b)
{
    const double R = a.vRadius + b.vRadius;
    Vec2 d{a.vX - b.vX, a.vY - b.vY};
    const double dist = std::max(std::hypot(d.x, d.y), 0.000001);
    if (!(dist < R)) return std::nullopt;
    const Vec2 u = scaledTo(d, 1);
    const double push = (R - dist) / 2;
    a.vX += u.x * push, a.vY += u.y * push;
    b.vX -= u.x * push, b.vY -= u.y * push;
    const double kick = 0.1 * (R - dist);
    a.vSpeedX += u.x * kick, a.vSpeedY += u.y * kick;
    b.vSpeedX -= u.x * kick, b.vSpeedY -= u.y * kick;
    return Vec2{b.vX + u.x * b.vRadius, b.vY + u.y * b.vRadius};
}

// The computer --------------------------------------------------------------------------------

void Game212::onFrameIA(double)
{
    const flapuppet* b = vBird[1].get();
    if (!b || !b->flying()) return;
    const int now = vInterface->getTimerPlayed();
    if (now < vIAWaitTimer) return;
    // Set before looking, so a look that leads to no tap also costs a full wait.
    vIAWaitTimer = now + vIAWait;
    for (const auto& p : vCourse[1]) {
        // Aims at the first bottom pipe whose near edge is still ahead. Once the bird is over a
        // pipe, the next pair already counts.
        if (!p->isBottom() || !(b->vX < p->vX - pipe::kHalfWidth)) continue;
        // Height grows downward: for a mouth at 320 the computer taps when the bird is at 272 or
        // lower, 32 units before it would touch.
        if (b->vY >= p->vY - kIAFlapAbove) iaDoTap(kIATap.x, kIATap.y, kIATapSeconds);
        return;
    }
}

// The end -------------------------------------------------------------------------------------

void Game212::onEndGame(int winner)
{
    dropTrails();
    for (int side = 0; side < 2; ++side)
        for (auto* art : artOf(side))
            if (art) art->stop();
    // Only side 0 can earn this, by winning without touching a pipe; bumping into the opponent
    // does not matter.
    if (winner == 0 && !vPipeTouch) submitAchieve();
}

void Game212::addHashState(StateHash& hash) const
{
    for (const auto& b : vBird) {
        if (!b) continue;
        hash.add(b->vX, b->vY, b->vSpeedX, b->vSpeedY, b->vMode, b->vTimer);
    }
    // Rows are drawn ahead of the bird behind, so they belong to the state even before both
    // courses have used them.
    for (int row : vNextPipeList) hash.add(row);
    for (size_t side = 0; side < 2; ++side) {
        hash.add(vNextPipe[side], vScrollX[side]);
    }
    for (const auto& list : vCourse)
        for (const auto& p : list) {
            hash.add(p->vX, p->vPassed, p->vCanEnter, p->vTouched);
        }
    hash.add(vFirstPuppet, vPipeTouch, vIAWaitTimer);
}

} // namespace vyra::game212
