#include "Games/Game212/Game212.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/ArtTable.hpp"
#include "Games/Common/Vectors.hpp"
#include "Games/Field.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"

VYRA_REGISTER_GAME(212, vyra::game212::Game212, {.variant = 1, .iaEval = 4, .statId = "ZazezIred"});

namespace vyra::game212 {

namespace {
double uniform() { return Runtime::get().random().next(); }

MyPuppet* asPuppet(const std::shared_ptr<DisplayObject>& o) { return dynamic_cast<MyPuppet*>(o.get()); }

constexpr double kFlapSpeed = -7;
constexpr double kCatchUp = 0.3;
constexpr double kCatchUpPerHandicap = 0.1;
constexpr double kCameraEase = 0.1;
constexpr double kRecycleLead = 300;
constexpr double kBandRepeat = 1220;
constexpr double kHx = pipe::kHalfWidth + flapuppet::kRadius;
constexpr double kHy = pipe::kLength / 2 + flapuppet::kRadius;
constexpr double kEnterSpeed = 4;
constexpr double kSink = 64;
constexpr double kRise = 80;
constexpr double kMouthGap = 16;
// Where a puppet's face lies above its feet, in its own units.
constexpr double kNeckY = -222;
constexpr double kFaceAboveNeck = 88;

kit::ParticleOptions trail(double life)
{
    return {.perFrame = 1, .waitFrames = 10, .total = -1, .lifeFrames = life, .scaleTime = 0.5, .scale = 1,
            .scaleRandom = 0, .gravity = 0.1, .speedXMax = -1, .speedXMin = -3, .speedYMax = -1, .speedYMin = -3,
            .damp = 0.98, .rotation = true};
}
} // namespace

Game212::Game212() { vVersion = "0.1.0"; }

int Game212::drawRow() { return 7 + std::min(5, int(std::floor(6 * uniform()))); }

// Set-up --------------------------------------------------------------------------------------

void Game212::initGame()
{
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(vNBMaxScore, vNBMaxScore);
    vVariant = 1;
    vPipeTouch = false;
    vDT = 1;
    vFirstPuppet = -1;
    vScrollX1 = vScrollX2 = 0;
    vNextPipe1 = vNextPipe2 = kNBPipes;
    vNextPipeList.clear();
    vIAFlaps = 0;

    auto head = [this](int side) {
        auto p = ModeLink::get().puppet(side, MyPuppet::ANIM_ICON);
        if (p) p->setScale(vPuppetScale);
        return p;
    };
    vPuppet1 = head(0);
    vPuppet1b = head(0);
    vPuppet2 = head(1);
    vPuppet2b = head(1);

    // The computer's first look comes after 200 to 400 ms of play, whatever its level.
    vIAWait = 200;
    vIAWaitRandom = 200;
    vIAWaitTimer = int(std::lround(vIAWait + kit::Toolz::random() * vIAWaitRandom));
    iaSetPrecision(0.25);
    vIAWait = iaLevel() <= 1 ? 500 : iaLevel() == 2 ? 250 : 100;
    vIAWaitRandom = 0;
    iaSetSpeed(0.5);

    const bool halloween = Global::getPeriod() == "halloween";
    const std::string particle1 = halloween ? "G212_particle_move1_halloween" : "G212_particle_move1";
    const std::string particle2 = halloween ? "G212_particle_move2_halloween" : "G212_particle_move2";
    convertArt({{"game_bg", "G212_BG", Opaque, {.limitRect = Rect{-2, 32, 614, 416}}},
                {"ground", "G212_ground", Transparent, {.limitRect = Rect{-2, -64, 614, 65}}},
                {"pipe", "G212_pipe", Transparent, {.margin = 32, .puppet = true}},
                {"particle_move1", particle1, Transparent, {.margin = 32}},
                {"particle_move2", particle2, Transparent, {.margin = 32}},
                {"puppet_anim", "G212_puppet_anim", Transparent, {.margin = 32, .puppet = true}},
                {"infoscore1", "InfoScore", Transparent, {.frames = "3", .prepare = [](MovieClip& clip) {
                     clip.gotoAndStop(3);
                     if (auto field = std::dynamic_pointer_cast<TextField>(clip.findByName("txtInfo")))
                         field->setHtmlText("<B>+1</B>");
                 }}}},
               [this] { initGameGrafDone(); });
}

void Game212::initGameGrafDone()
{
    // Backgrounds: side 0's first, side 1's first, side 0's second, side 1's second.
    vBCBG1.clear();
    vBCBG2.clear();
    for (int k = 0; k < 2; ++k)
        for (int side = 0; side < 2; ++side) {
            auto bg = kit::bitmapClip::create(image("game_bg"), "stop", false);
            if (side == 1) bg->setRotation(180);
            (side == 0 ? vBCBG1 : vBCBG2).push_back(bg);
            vGame->addChild(bg);
        }

    // The course: four pairs, the same in both courses, each course with its own records.
    vPipeList.clear();
    vPipeListCopy.clear();
    vPipeSprite1 = std::make_shared<Sprite>();
    vPipeSprite2 = std::make_shared<Sprite>();
    for (int k = 0; k < kNBPipes; ++k) {
        const int row = drawRow();
        vNextPipeList.push_back(row);
        const double x = kFirstPipeX + kPairStep * k;
        for (auto* list : {&vPipeList, &vPipeListCopy}) {
            list->push_back(std::make_shared<pipe>(kit::bitmapClip::create(image("pipe"), "stop", false), x, 32.0 * row, 1));
            list->push_back(
                std::make_shared<pipe>(kit::bitmapClip::create(image("pipe"), "stop", false), x, 32.0 * (row - 4), -1));
        }
    }
    vPipeSprite1->setPosition(0, kHalf);
    vPipeSprite2->setPosition(field::kWidth, kHalf);
    vPipeSprite2->setRotation(180);
    vSpeed = 4;

    // Birds: which one starts high is drawn.
    const bool low0 = uniform() < 0.5;
    const double y0 = low0 ? 320 : 160;
    const double y1 = low0 ? 160 : 320;
    vSPuppet1 = std::make_shared<flapuppet>(kStartX, y0);
    vSPuppet1b = std::make_shared<flapuppet>(kStartX, y0);
    vSPuppet2 = std::make_shared<flapuppet>(kStartX, y1);
    vSPuppet2b = std::make_shared<flapuppet>(kStartX, y1);

    const bool halloween = Global::getPeriod() == "halloween";
    auto dress = [&](flapuppet& holder, int side, const std::shared_ptr<DisplayObject>& head) {
        auto art = kit::bitmapClip::create(image("puppet_anim"), "stop", false);
        holder.addChild(art);
        for (const char* name : {"mcBody", "mcWing"})
            if (auto part = art->part(name))
                part->gotoAndStop(halloween ? (side == 0 ? kit::FrameArg("halloween") : kit::FrameArg("halloween2"))
                                            : kit::FrameArg(side + 1));
        // Only the puppet's head rides on the bird: its body, arms and legs are hidden (no clip
        // window, which would cost a layer of its own every frame).
        if (auto part = art->part("mcHead"); part && head) {
            double faceY = kNeckY - kFaceAboveNeck;
            if (auto puppet = std::dynamic_pointer_cast<MyPuppet>(head)) {
                puppet->hideShadow();
                if (puppet->vPuppet) {
                    for (const char* name : {"mcBody", "mcBodyBG", "mcArmL", "mcArmR", "mcLegL", "mcLegR"})
                        if (auto limb = puppet->vPuppet->part(name)) limb->setVisible(false);
                    if (auto face = puppet->vPuppet->part("mcHead")) faceY = face->y() - kFaceAboveNeck;
                }
            }
            head->setPosition(0, -faceY * vPuppetScale);
            part->addChild(head);
        }
        return art;
    };
    vBCPuppet1 = dress(*vSPuppet1, 0, vPuppet1);
    vBCPuppet1b = dress(*vSPuppet1b, 0, vPuppet1b);
    vBCPuppet2 = dress(*vSPuppet2, 1, vPuppet2);
    vBCPuppet2b = dress(*vSPuppet2b, 1, vPuppet2b);

    // Bands: ground and ceiling at course x 0 and 610 in each half.
    vBCGround1.clear();
    vBCGround2.clear();
    for (int side = 0; side < 2; ++side) {
        auto& bands = side == 0 ? vBCGround1 : vBCGround2;
        Sprite& half = side == 0 ? *vPipeSprite1 : *vPipeSprite2;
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
    for (const auto& p : vPipeList) vPipeSprite1->addChild(p->vBitmapClip);
    for (const auto& p : vPipeListCopy) vPipeSprite2->addChild(p->vBitmapClip);
    vPipeSprite1->addChild(vSPuppet2b);
    vPipeSprite1->addChild(vSPuppet1);
    vPipeSprite2->addChild(vSPuppet1b);
    vPipeSprite2->addChild(vSPuppet2);
    vGame->addChild(vPipeSprite1);
    vGame->addChild(vPipeSprite2);

    Library& library = Runtime::get().library();
    for (auto& mask : vMCMaskList) mask = library.create("G212_pipe_mask");
    vFirstPuppet = -1;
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
    return side == 0 ? std::array{vBCPuppet1.get(), vBCPuppet1b.get()} : std::array{vBCPuppet2.get(), vBCPuppet2b.get()};
}

std::array<std::shared_ptr<kit::particles>*, 2> Game212::trailsOf(int side)
{
    return side == 0 ? std::array{&vParticles1, &vParticles1b} : std::array{&vParticles2, &vParticles2b};
}

Sprite& Game212::halfOf(int side, bool copy) const
{
    return (side == 0) != copy ? *vPipeSprite1 : *vPipeSprite2;
}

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

void Game212::stopTrails(int side)
{
    for (auto* t : trailsOf(side))
        if (*t) (*t)->stopParticles(false);
}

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
    flap(touch.y > kHalf ? 0 : 1);
}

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

void Game212::onFrame(double dt)
{
    if (!vSPuppet1 || !vSPuppet2) return;
    const double f = dt * 60;
    vDT = f;

    // Speeds: the bird behind gets a little more, and more again with a handicap.
    flapuppet& a = *vSPuppet1;
    flapuppet& b = *vSPuppet2;
    std::array<double, 2> target{vSpeed, vSpeed};
    if (a.vX < b.vX) target[0] = vSpeed + kCatchUp + kCatchUpPerHandicap * getHandicap(0);
    else if (b.vX < a.vX) target[1] = vSpeed + kCatchUp + kCatchUpPerHandicap * getHandicap(1);
    if (a.flying()) a.update(target[0], f, vSPuppet1b.get());
    if (b.flying()) b.update(target[1], f, vSPuppet2b.get());

    setFaces();

    for (int side = 0; side < 2; ++side) {
        flapuppet& p = bird(side);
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
    const std::array<double, 2> shownX{a.x(), b.x()};
    recycle(0);
    recycle(1);
    if (a.flying() && b.flying()) checkCollision(a, b);
    for (int side = 0; side < 2; ++side) {
        flapuppet& p = bird(side);
        auto& list = course(side);
        for (size_t i = 0; i < 4 && i < list.size() && p.flying(); ++i) checkPipeCollision(p, list[i]);
    }
    for (int side = 0; side < 2; ++side) {
        auto& list = course(side);
        for (size_t i = 0; i + 1 < list.size() && i < 4; i += 2) {
            auto& bottom = list[i];
            if (bottom->vPassed || !(shownX[size_t(side)] > bottom->vX)) continue;
            bottom->vPassed = true;
            vInterface->addScoreSide(side, 1);
            sfxGood();
            if (auto label = image("infoscore1")) {
                const Vec2 at = toField(side, {bottom->vX, (bottom->vY + list[i + 1]->vY) / 2});
                vInterface->addInfoVanish(kit::bitmapClip::create(label), at.x, at.y, side == 0 ? 0 : 180);
            }
        }
    }
}

Vec2 Game212::toField(int side, Vec2 c) const
{
    return side == 0 ? Vec2{c.x + vScrollX1, kHalf + c.y} : Vec2{field::kWidth - vScrollX2 - c.x, kHalf - c.y};
}

void Game212::setFaces()
{
    const double d = vSPuppet1->vX - vSPuppet2->vX;
    auto faces = [this](int f0, int f1) {
        for (const auto* p : {&vPuppet1, &vPuppet1b})
            if (auto* m = asPuppet(*p)) m->changeFace(f0);
        for (const auto* p : {&vPuppet2, &vPuppet2b})
            if (auto* m = asPuppet(*p)) m->changeFace(f1);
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
    const double f = vDT;
    for (int side = 0; side < 2; ++side) {
        double& s = side == 0 ? vScrollX1 : vScrollX2;
        if (isRunning()) s += (kStartX - bird(side).vX - s) * kCameraEase * f;
        const double b = std::fmod(s, kBandRepeat) / 2;
        auto& bg = side == 0 ? vBCBG1 : vBCBG2;
        if (side == 0) {
            if (vPipeSprite1) vPipeSprite1->setX(s);
            if (bg.size() == 2) bg[0]->setPosition(b, kHalf), bg[1]->setPosition(b + field::kWidth, kHalf);
        } else {
            if (vPipeSprite2) vPipeSprite2->setX(field::kWidth - s);
            if (bg.size() == 2)
                bg[0]->setPosition(field::kWidth - b, kHalf), bg[1]->setPosition(-b, kHalf);
        }
        auto& bands = side == 0 ? vBCGround1 : vBCGround2;
        for (int k = 0; k < 2 && !bands.empty(); ++k)
            if (-s > bands.front()->x() + field::kWidth) {
                auto first = bands.front();
                first->setX(first->x() + kBandRepeat);
                bands.erase(bands.begin());
                bands.push_back(first);
            }
    }
}

void Game212::recycle(int side)
{
    flapuppet& b = bird(side);
    auto& list = course(side);
    if (!b.flying() || list.size() < 2 || !(b.vX > list[0]->vX + kRecycleLead)) return;
    const double x = list.back()->vX + kPairStep;
    int& n = side == 0 ? vNextPipe1 : vNextPipe2;
    if (n >= int(vNextPipeList.size())) vNextPipeList.push_back(drawRow());
    const int row = vNextPipeList[size_t(n)];
    ++n;
    auto bottom = list[0];
    auto top = list[1];
    bottom->update(x, 32.0 * row, 1);
    top->update(x, 32.0 * (row - 4), -1);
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
    if (!(std::abs(dx) < kHx && std::abs(dy) < kHy)) return;
    const int side = sideOf(b);
    if (!p->vTouched) {
        p->vTouched = true;
        if (p->vBitmapClip)
            if (auto mouth = p->vBitmapClip->part("mcEnter")) mouth->gotoAndPlay("touch,touch_end");
        sfxChoc();
        if (side == 0) vPipeTouch = true;
    }
    const bool canWarp = p->vCanEnter && std::abs(dx) <= pipe::kHalfWidth && vInterface->getScore(side) < vNBMaxScore - 1;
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
            b.vSpeedX *= 0.9;
        }
    } else {
        b.vY = cy + kHy;
        if (b.vSpeedY < 0) {
            if (canWarp && b.vSpeedY < -kEnterSpeed) return enterPipe(b, p, "up");
            b.vSpeedY = 0;
            b.vSpeedX *= 0.9;
        }
    }
}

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
                b.vY = down ? P.vY - kMouthGap + kSink * t : P.vY + kMouthGap - kSink * t;
            } else {
                b.vY = down ? P.vY + kSink : P.vY - kSink;
                b.vMode = "pipe_out";
                b.vTimer = now;
                auto& list = course(side);
                const auto it = std::find(list.begin(), list.end(), b.vPipe);
                const size_t i = size_t(it - list.begin()) + 2;
                if (it != list.end() && i < list.size()) {
                    b.vPipe = list[i];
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
    if (!vSPuppet2 || !vSPuppet2->flying()) return;
    const int now = vInterface->getTimerPlayed();
    if (now < vIAWaitTimer) return;
    vIAWaitTimer = now + vIAWait;
    for (const auto& p : vPipeListCopy) {
        if (!p->isBottom() || !(vSPuppet2->vX < p->vX - pipe::kHalfWidth)) continue;
        if (vSPuppet2->vY >= p->vY - 48) iaDoTap(kIATap.x, kIATap.y, kIATapSeconds);
        return;
    }
}

// The end -------------------------------------------------------------------------------------

void Game212::onEndGame(int winner)
{
    for (int side = 0; side < 2; ++side)
        for (auto* t : trailsOf(side))
            if (*t) {
                (*t)->stopParticles(true);
                (*t)->destroy();
                (*t)->removeFromParent();
                t->reset();
            }
    for (int side = 0; side < 2; ++side)
        for (auto* art : artOf(side))
            if (art) art->stop();
    if (winner == 0 && !vPipeTouch) submitAchieve();
}

void Game212::addHashState(StateHash& hash) const
{
    for (const auto* b : {vSPuppet1.get(), vSPuppet2.get()}) {
        if (!b) continue;
        hash.add(b->vX);
        hash.add(b->vY);
        hash.add(b->vSpeedX);
        hash.add(b->vSpeedY);
        hash.add(b->vMode);
        hash.add(b->vTimer);
    }
    for (int row : vNextPipeList) hash.add(row);
    hash.add(vNextPipe1);
    hash.add(vNextPipe2);
    hash.add(vScrollX1);
    hash.add(vScrollX2);
    for (const auto* list : {&vPipeList, &vPipeListCopy})
        for (const auto& p : *list) {
            hash.add(p->vX);
            hash.add(p->vPassed);
            hash.add(p->vCanEnter);
            hash.add(p->vTouched);
        }
    hash.add(vFirstPuppet);
    hash.add(vPipeTouch);
    hash.add(vIAWaitTimer);
}

void Game212::onDestroy()
{
    for (int side = 0; side < 2; ++side)
        for (auto* t : trailsOf(side))
            if (*t) {
                (*t)->stopParticles(true);
                (*t)->destroy();
                (*t)->removeFromParent();
                t->reset();
            }
    for (auto* art : {&vBCPuppet1, &vBCPuppet1b, &vBCPuppet2, &vBCPuppet2b})
        if (*art) {
            (*art)->setMask(nullptr);
            (*art)->destroy();
            art->reset();
        }
    for (auto& mask : vMCMaskList)
        if (mask) mask->removeFromParent(), mask.reset();
    if (vGame) vGame->removeChildren();
    for (auto* b : {&vSPuppet1, &vSPuppet1b, &vSPuppet2, &vSPuppet2b})
        if (*b) (*b)->destroy(), (*b)->removeChildren(), b->reset();
    for (auto* list : {&vPipeList, &vPipeListCopy}) {
        for (auto& p : *list) p->destroy();
        list->clear();
    }
    for (auto* list : {&vBCBG1, &vBCBG2, &vBCGround1, &vBCGround2}) {
        for (auto& c : *list) c->destroy();
        list->clear();
    }
    vPipeSprite1.reset();
    vPipeSprite2.reset();
    vPuppet1 = vPuppet1b = vPuppet2 = vPuppet2b = nullptr;
}

} // namespace vyra::game212
