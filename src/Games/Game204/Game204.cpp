#include "Games/Game204/Game204.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/ArtTable.hpp"
#include "Games/Field.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"

VYRA_REGISTER_GAME(204, vyra::game204::Game204, {.variant = 1, .iaEval = 4, .statId = "Zuzedav"});

namespace vyra::game204 {

namespace {
constexpr double kDeg = 3.14159265358979323846 / 180;
constexpr double kHalf = field::kHeight / 2;

double uniform() { return Runtime::get().random().next(); }
double iaRandom() { return kit::Toolz::random(); }

double length0(double dx, double dy)
{
    const double d = std::hypot(dx, dy);
    return d == 0 ? 0.000001 : d;
}

/// Paint of side 0 in a cell: red, and not so much blue that it still reads as floor.
bool redPaint(uint32_t argb) { return ((argb >> 16) & 0xFF) > 20 && (argb & 0xFF) < 128; }
bool greenPaint(uint32_t argb) { return ((argb >> 8) & 0xFF) > 20 && (argb & 0xFF) < 128; }
} // namespace

double wrapAngle(double a)
{
    // Any angle, however far out, comes back into [-180, 180).
    double r = std::fmod(a + 180, 360);
    if (r < 0) r += 360;
    return r - 180;
}

int cellOwner(uint32_t argb)
{
    const int r = int((argb >> 16) & 0xFF);
    const int g = int((argb >> 8) & 0xFF);
    const int b = int(argb & 0xFF);
    if (!((r > 20 || g > 20) && b < 128)) return -1;
    return r > g ? 0 : g > r ? 1 : -1;
}

Game204::Game204() { vVersion = "1.0"; }

// Set-up --------------------------------------------------------------------------------------

void Game204::initGame()
{
    vSidePass = false;
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(kTarget, kTarget); // the handicap is in the brushes, not the target
    vVariant = 1;
    iaSetSpeed(0);
    iaSetPrecision(0);
    vWheelID1 = vWheelID2 = -1;
    vDT = 1;
    vKnocks = 0;
    vMiddleGame = false;
    vIAAngle = 180;
    if (iaLevel() == 2) vIAAngle += iaRandom() * 10 - 5;
    if (iaLevel() >= 3) vIAAngle += iaRandom() * 20 - 10;
    vRealIAAngle = 180;
    vElasticIAAngle = 0;
    vMoveFrames = 0;
    vCurIADrag.reset();
    convertArt({{"wheels", "g204_wheels", Transparent, {.margin = 20}},
                {"car1", "G204_car_1", Transparent, {.margin = 20, .puppet = true}},
                {"car2", "G204_car_2", Transparent, {.margin = 20, .puppet = true}},
                {"shadow", "G204_car_shadow", Transparent, {.scale = 0.5, .margin = 100}},
                {"plots", "g204_plots", Transparent, {.margin = 100, .puppet = true}},
                {"particle_col", "G204_particle_col", Transparent, {.margin = 8}},
                {"particle_drop1", "G204_particle_drop1", Transparent, {.margin = 8}},
                {"particle_drop2", "G204_particle_drop2", Transparent, {.margin = 8}}},
               [this] { initGameGrafDone(); });
}

void Game204::initGameGrafDone()
{
    prepareGame();
    onGameReady();
}

std::shared_ptr<BitmapData> Game204::makeBrush(const std::string& clip) const
{
    auto bd = std::make_shared<BitmapData>(int(2 * kBrushPivot.x), int(2 * kBrushPivot.y), true, 0);
    if (auto art = Runtime::get().library().create(clip)) bd->draw(*art);
    return bd;
}

int Game204::layoutCount()
{
    auto levels = Runtime::get().library().create("g204_levels");
    return levels ? std::max(1, levels->totalFrames()) : 0;
}

std::vector<Vec2> Game204::layoutPins(int frame)
{
    std::vector<Vec2> pins;
    auto levels = Runtime::get().library().create("g204_levels");
    if (!levels) return pins;
    levels->gotoAndStop(frame);
    for (const auto& child : levels->children()) pins.push_back({child->x(), child->y()});
    return pins;
}

void Game204::prepareGame()
{
    Library& library = Runtime::get().library();
    // 1. The painting: white, the floor drawn in at a quarter, shown four times as large.
    vBDPainting = std::make_shared<BitmapData>(kCols, kRows, false, 0xFFFFFFFF);
    if (auto bg = library.create("G204_BG")) vBDPainting->draw(*bg, Matrix::scaling(0.25, 0.25));
    vPainting = std::make_shared<Bitmap>(vBDPainting, false);
    vPainting->setScale(kPixelSize);
    vGame->addChild(vPainting);

    // 2. The foreground, where the paint drops fly.
    vFG = library.create("G204_FG");
    if (vFG) vGame->addChild(vFG);

    // 3. Shadows and cars.
    vBCShadow1 = kit::bitmapClip::create(image("shadow"), "stop", false);
    vBCShadow2 = kit::bitmapClip::create(image("shadow"), "stop", false);
    vBCCar1 = kit::bitmapClip::create(image("car1"), "stop", false);
    vBCCar2 = kit::bitmapClip::create(image("car2"), "stop", false);
    for (auto* c : {&vBCShadow1, &vBCShadow2, &vBCCar1, &vBCCar2})
        if (*c) vGame->addChild(*c);
    if (vBCCar1) vBCCar1->gotoAndStop(1);
    if (vBCCar2) vBCCar2->gotoAndStop(2);
    vCarX1 = kCarStart[0].x, vCarY1 = kCarStart[0].y, vCarAngle1 = 0;
    vCarX2 = kCarStart[1].x, vCarY2 = kCarStart[1].y, vCarAngle2 = 180;
    vSpeed1 = vSpeed2 = kSpeed;
    vSpeedX1 = vSpeedY1 = vSpeedX2 = vSpeedY2 = 0;
    placeCars();

    // 4. The pins of one layout.
    vBCPlots.clear();
    vPlots.clear();
    const int layouts = layoutCount();
    vLevel = layouts > 0 ? std::min(layouts, 1 + int(uniform() * layouts)) : 0;
    if (vLevel > 0) vPlots = layoutPins(vLevel);
    for (const Vec2& p : vPlots) {
        auto pin = kit::bitmapClip::create(image("plots"), "stop", false);
        if (!pin) continue;
        pin->gotoAndStop(std::min(4, 1 + int(uniform() * 4)));
        pin->setPosition(p.x, p.y);
        vGame->addChild(pin);
        vBCPlots.push_back(pin);
    }

    // 5. The wheels on top.
    vBCWheel1 = kit::bitmapClip::create(image("wheels"), "stop", false);
    vBCWheel2 = kit::bitmapClip::create(image("wheels"), "stop", false);
    for (int side = 0; side < 2; ++side) {
        auto& w = side == 0 ? vBCWheel1 : vBCWheel2;
        if (!w) continue;
        w->gotoAndStop(side + 1);
        w->setPosition(kWheelStart[side].x, kWheelStart[side].y);
        w->setRotation(0);
        vGame->addChild(w);
    }

    // The brushes: the weaker the opponent, the narrower one's own roller.
    auto brush = [](int side, int opponentHandicap) {
        const std::string base = side == 0 ? "g204_brush1" : "g204_brush2";
        return opponentHandicap == 2 ? base + "c" : opponentHandicap == 1 ? base + "b" : base;
    };
    vBrushName = {brush(0, getHandicap(1)), brush(1, getHandicap(0))};
    vBDBrush1 = makeBrush(vBrushName[0]);
    vBDBrush2 = makeBrush(vBrushName[1]);

    // The players ride in the cars.
    vPuppet1 = ModeLink::get().puppet(0, MyPuppet::ANIM_WAIT);
    vPuppet2 = ModeLink::get().puppet(1, MyPuppet::ANIM_WAIT);
    for (int side = 0; side < 2; ++side) {
        auto& puppet = side == 0 ? vPuppet1 : vPuppet2;
        auto& carClip = side == 0 ? vBCCar1 : vBCCar2;
        if (!puppet || !carClip) continue;
        puppet->setScale(kPuppetScale);
        if (auto seat = carClip->part("mcPuppet")) seat->addChild(puppet);
    }
    vPixelsIndex = 0;
    vNBPixels1 = vNBPixels2 = 0;
}

void Game204::placeCars()
{
    for (int side = 0; side < 2; ++side) {
        const Vec2 at = car(side);
        const double a = carAngle(side);
        if (auto& c = side == 0 ? vBCCar1 : vBCCar2) {
            c->setPosition(at.x, at.y);
            c->setRotation(a);
        }
        if (auto& s = side == 0 ? vBCShadow1 : vBCShadow2) {
            s->setPosition(at.x + kShadowDist, at.y + kShadowDist);
            s->setRotation(a);
        }
    }
}

void Game204::showHandHelp()
{
    for (int side = 0; side < 2; ++side) {
        if (!sideNeedHelp(side)) continue;
        const Vec2 from = wheelPos(side);
        const Vec2 to{from.x, from.y + (side == 0 ? -100 : 100)};
        vInterface->handSlide(side, from, to, 1);
    }
}

void Game204::onStartGame()
{
    startGame();
    auto emit = [this](const std::shared_ptr<kit::bitmapClip>& carClip, const std::string& art) {
        auto picture = image(art);
        auto roller = carClip ? carClip->part("mcRouleau.mcRouleau") : nullptr;
        if (!carClip || !picture || !vFG || !roller) return std::shared_ptr<kit::particles>();
        carClip->gotoAndPlay("anim,anim_end,loop");
        return kit::particleManager::getInstance().startParticles(
            *vFG, std::shared_ptr<DisplayObject>(roller), picture,
            {.perFrame = 2, .waitFrames = 4, .total = -1, .lifeFrames = 30, .scaleTime = 0.5, .randomFrames = true,
             .scale = 1, .scaleRandom = 0.5, .gravity = 0, .speedXMax = 2, .speedXMin = -2, .speedYMax = 8,
             .speedYMin = 4, .damp = 0.9, .blend = "normal", .rotation = false, .randomSpeed = false});
    };
    if (vBCCar1) vBCCar1->gotoAndPlay("anim,anim_end,loop");
    if (vBCCar2) vBCCar2->gotoAndPlay("anim,anim_end,loop");
    vParticles1 = emit(vBCCar1, "particle_drop1");
    vParticles2 = emit(vBCCar2, "particle_drop2");
    if (iaLevel() > 0) startIADrag();
}

// The wheels ----------------------------------------------------------------------------------

double Game204::wheelAngle(int side) const
{
    const auto& w = side == 0 ? vBCWheel1 : vBCWheel2;
    return w ? w->rotation() : 0;
}

Vec2 Game204::wheelPos(int side) const
{
    const auto& w = side == 0 ? vBCWheel1 : vBCWheel2;
    return w ? Vec2{w->x(), w->y()} : kWheelStart[side];
}

void Game204::setWheelAngle(int side, double a)
{
    if (auto& w = side == 0 ? vBCWheel1 : vBCWheel2) w->setRotation(wrapAngle(a));
}

void Game204::updateWheel(int side, Vec2 p)
{
    const Vec2 c = wheelPos(side);
    const double dx = p.x - c.x, dy = p.y - c.y;
    if (std::hypot(dx, dy) <= kWheelDeadZone) return;
    setWheelAngle(side, std::atan2(dy, dx) / kDeg + (side == 0 ? 90 : -90));
}

void Game204::onEventDown(const MyTouch& t)
{
    if (t.y > kHalf) {
        if (vWheelID2 == t.id) vWheelID2 = -1;
        vWheelID1 = t.id;
        if (vBCWheel1) vBCWheel1->setPosition(t.x, t.y);
        return;
    }
    if (iaLevel() > 0) {
        vWheelID2 = -1;
        if (auto old = vCurIADrag) iaEndCustomDrag(old);
    }
    if (vWheelID1 == t.id) vWheelID1 = -1;
    vWheelID2 = t.id;
    if (vBCWheel2) vBCWheel2->setPosition(t.x, t.y);
}

void Game204::onEventMove(const MyTouch& t)
{
    const Vec2 p{t.x, t.y};
    if (vWheelID1 == t.id) updateWheel(0, p);
    else if (vWheelID2 == t.id) updateWheel(1, p);
    if (t.y > kHalf) {
        if (vWheelID1 == -1 && vWheelID2 != t.id) {
            vWheelID1 = t.id;
            updateWheel(0, p);
        }
    } else if (vWheelID2 == -1 && vWheelID1 != t.id) {
        vWheelID2 = t.id;
        updateWheel(1, p);
    }
}

void Game204::onEventUp(const MyTouch& t)
{
    if (vWheelID1 == t.id) vWheelID1 = -1;
    if (vWheelID2 == t.id) vWheelID2 = -1;
}

void Game204::freeWheels() { vWheelID1 = vWheelID2 = -1; }

void Game204::updateAngles()
{
    vCarAngle1 = wrapAngle(vCarAngle1 + wrapAngle(wheelAngle(0) - vCarAngle1) * 0.1);
    vCarAngle2 = wrapAngle(vCarAngle2 + wrapAngle(wheelAngle(1) + 180 - vCarAngle2) * 0.1);
}

// The frame -----------------------------------------------------------------------------------

void Game204::onFrame(double dt)
{
    if (!isRunning() || std::isnan(dt)) return;
    vDT = dt * 60;
    moveCar(0);
    moveCar(1);
    checkCollisions();
    for (int side = 0; side < 2; ++side) {
        auto& e = side == 0 ? vParticles1 : vParticles2;
        if (!e) continue;
        const double a = (carAngle(side) + 90) * kDeg;
        const double sx = 4 * std::cos(a), sy = 4 * std::sin(a);
        e->updateSpeeds(sx + 2, sx - 2, sy + 2, sy - 2);
    }
    updateAngles();
    paintGround();
    placeCars();
    checkPixelsScore();
}

void Game204::moveCar(int side)
{
    for (double* v : {&vSpeedX1, &vSpeedY1, &vSpeedX2, &vSpeedY2}) *v *= kPushDecay;
    double& x = side == 0 ? vCarX1 : vCarX2;
    double& y = side == 0 ? vCarY1 : vCarY2;
    const double a = (carAngle(side) - 90) * kDeg;
    const double step = (side == 0 ? vSpeed1 : vSpeed2) * vDT;
    x += step * std::cos(a) + (side == 0 ? vSpeedX1 : vSpeedX2);
    y += step * std::sin(a) + (side == 0 ? vSpeedY1 : vSpeedY2);
    bool wrapped = true;
    if (x < 0) x += field::kWidth;
    else if (x > field::kWidth) x -= field::kWidth;
    else wrapped = false;
    if (y < 0) y += field::kHeight, wrapped = true;
    else if (y > field::kHeight) y -= field::kHeight, wrapped = true;
    if (side == 0 && wrapped) vSidePass = true;
    if (auto& c = side == 0 ? vBCCar1 : vBCCar2) c->setPosition(x, y);
}

void Game204::knockWheel(int side)
{
    const double vx = side == 0 ? vSpeedX1 : vSpeedX2;
    const double vy = side == 0 ? vSpeedY1 : vSpeedY2;
    const double phi = std::atan2(vy, vx) / kDeg;
    const double w = wheelAngle(side);
    setWheelAngle(side, w + wrapAngle(w - phi + (side == 0 ? 90 : -90)) / 2);
}

void Game204::burst(Vec2 at, double speed)
{
    auto art = image("particle_col");
    if (!art) return;
    kit::particleManager::getInstance().showParticles(
        *vGame, Point{at.x, at.y}, art,
        {.power = 0.1, .side = 0, .fast = true, .sided = false, .spin = false, .endless = false, .speed = speed});
}

void Game204::checkCollisions()
{
    {
        const double dx = vCarX1 - vCarX2, dy = vCarY1 - vCarY2;
        const double d = length0(dx, dy);
        if (d < kCarRadius) {
            const double ux = dx / d, uy = dy / d;
            const double half = (kCarRadius - d) / 2;
            vCarX1 += ux * half, vCarY1 += uy * half;
            vCarX2 -= ux * half, vCarY2 -= uy * half;
            vSpeedX1 += kKnock * ux, vSpeedY1 += kKnock * uy;
            vSpeedX2 -= kKnock * ux, vSpeedY2 -= kKnock * uy;
            knockWheel(0);
            knockWheel(1);
            sfxChoc();
            ++vKnocks;
            burst({(vCarX1 + vCarX2) / 2, (vCarY1 + vCarY2) / 2}, 1.5);
        }
    }
    for (size_t i = 0; i < vPlots.size(); ++i)
        for (int side = 0; side < 2; ++side) {
            double& x = side == 0 ? vCarX1 : vCarX2;
            double& y = side == 0 ? vCarY1 : vCarY2;
            const Vec2 pin = vPlots[i];
            const double dx = x - pin.x, dy = y - pin.y;
            const double d = length0(dx, dy);
            if (d >= kReach) continue;
            const double ux = dx / d, uy = dy / d;
            x = pin.x + ux * kReach;
            y = pin.y + uy * kReach;
            (side == 0 ? vSpeedX1 : vSpeedX2) += kKnock * ux;
            (side == 0 ? vSpeedY1 : vSpeedY2) += kKnock * uy;
            knockWheel(side);
            if (i < vBCPlots.size())
                if (auto head = vBCPlots[i]->part("mcPunaise")) head->gotoAndPlay("anim,anim_end,stop");
            sfxChoc();
            ++vKnocks;
            burst({(x + pin.x) / 2, (y + pin.y) / 2}, 1);
        }
    placeCars();
}

void Game204::paintGround()
{
    if (!vBDPainting) return;
    for (int side = 0; side < 2; ++side) {
        const auto& brush = side == 0 ? vBDBrush1 : vBDBrush2;
        if (!brush) continue;
        const Vec2 at = car(side);
        const double a = (carAngle(side) + 180) * kDeg;
        const double c = std::cos(a), s = std::sin(a);
        // The brush turned about its pivot, the pivot on the car's cell.
        const Matrix turn{c, s, -s, c, at.x / kPixelSize, at.y / kPixelSize};
        vBDPainting->drawBitmap(*brush, turn * Matrix::translation(-kBrushPivot.x, -kBrushPivot.y), 1, true);
    }
}

void Game204::checkPixelsScore()
{
    if (!vBDPainting) return;
    if (vPixelsIndex == 0) {
        vNBPixels1 = vNBPixels2 = 0;
        vPixelsIndex = kRowStep;
    } else {
        vPixelsIndex += kRowStep;
    }
    const int row = vPixelsIndex - kRowStep;
    if (row >= 0 && row < kRows)
        for (int col = 0; col < kCols; col += kRowStep) {
            const int owner = cellOwner(vBDPainting->getPixel32(col, row));
            if (owner == 0) vNBPixels1 += kRowStep;
            else if (owner == 1) vNBPixels2 += kRowStep;
        }
    if (vPixelsIndex + kRowStep > kRows) {
        vPixelsIndex = 0;
        vInterface->setScore(vNBPixels1 * kRowStep, vNBPixels2 * kRowStep);
        if (!vMiddleGame && vNBPixels1 > kNBPixels / 4) vMiddleGame = true;
    }
}

std::array<int, 2> Game204::scanPainting() const
{
    std::array<int, 2> n{};
    if (!vBDPainting) return n;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col) {
            const int owner = cellOwner(vBDPainting->getPixel32(col, row));
            if (owner >= 0) ++n[size_t(owner)];
        }
    return n;
}

void Game204::onTimeUp()
{
    const auto n = scanPainting();
    vInterface->setScore(n[0], n[1]);
}

// The computer --------------------------------------------------------------------------------

void Game204::startIADrag()
{
    vCurIADrag = iaStartCustomDrag(kIAWheel.x, kIAWheel.y);
}

bool Game204::checkPixel(Vec2 p) const
{
    if (!vBDPainting) return false;
    const int col = int(p.x / kPixelSize), row = int(p.y / kPixelSize);
    if (col < 0 || row < 0 || col >= kCols || row >= kRows) return false;
    const uint32_t c = vBDPainting->getPixel32(col, row);
    return ((c >> 8) & 0xFF) < 20 && (c & 0xFF) < 128;
}

int Game204::probeClass(double col, double row) const
{
    const Vec2 field{col * kPixelSize, row * kPixelSize};
    for (const Vec2& pin : vPlots)
        if (std::hypot(pin.x - field.x, pin.y - field.y) < kReach) return 3;
    uint32_t c = 0xFF000000;
    const int ci = int(col), ri = int(row);
    if (vBDPainting && col >= 0 && row >= 0 && ci < kCols && ri < kRows) c = vBDPainting->getPixel32(ci, ri);
    if (redPaint(c)) return vMiddleGame ? 0 : 2;
    if (greenPaint(c)) return 1;
    return 0;
}

bool Game204::checkPixels(double distance, double t)
{
    const double cx = vCarX2 / kPixelSize, cy = vCarY2 / kPixelSize;
    auto probe = [&](double offset) {
        const double a = (vCarAngle2 + offset) * kDeg;
        double col = cx + distance * std::cos(a);
        double row = cy + distance * std::sin(a);
        if (row > kRows) row -= kRows;
        else if (row < 0) row += kRows;
        return probeClass(col, row);
    };
    const int A = probe(-70);  // right of the heading
    const int B = probe(-110); // left of it
    auto turn = [this](double d) { vIAAngle = wrapAngle(vIAAngle + d); };
    if (A == 3) {
        turn(B == 3 ? -2 * t : -t);
        return true;
    }
    if (B == 3) {
        turn(2 * t);
        return true;
    }
    if (A == B) {
        if (A == 0) return true;
        return false;
    }
    if (A == 0) turn(t);
    else if (B == 0) turn(-t);
    else if (A == 1) turn(t); // own paint on the right, the opponent's on the left
    else turn(-t);            // the opponent's on the right, own on the left
    return true;
}

void Game204::chooseTarget()
{
    const Vec2 corners[4] = {{100, 100}, {510, 100}, {100, 860}, {510, 860}};
    const double sx[4] = {1, -1, 1, -1}, sy[4] = {1, 1, -1, -1};
    Vec2 target{vCarX1, vCarY1};
    for (int i = 0; i < 4; ++i) {
        const double r1 = iaRandom(), r2 = iaRandom();
        const Vec2 p{corners[i].x + sx[i] * 200 * r1, corners[i].y + sy[i] * 200 * r2};
        if (checkPixel(p)) {
            target = p;
            break;
        }
    }
    vIAAngle = wrapAngle(std::atan2(target.y - vCarY2, target.x - vCarX2) / kDeg + 90);
}

void Game204::onFrameIA(double dt)
{
    if (std::isnan(dt) || !isRunning()) return;
    if (vMoveFrames > 0) --vMoveFrames;
    if (vMoveFrames <= 0 && !checkPixels(20, 15) && !checkPixels(40, 15)) {
        chooseTarget();
        vMoveFrames = 60 + int(30 * iaRandom());
    }
    const double k = iaLevel() <= 1 ? 0.2 : iaLevel() == 2 ? 0.5 : 1;
    vElasticIAAngle = wrapAngle(vIAAngle - vRealIAAngle) * k;
    vRealIAAngle = wrapAngle(vRealIAAngle + vElasticIAAngle);
    if (vCurIADrag) {
        const double a = (vRealIAAngle - 90) * kDeg;
        iaMoveCustomDrag(vCurIADrag, kIAWheel.x + kIARadius * std::cos(a), kIAWheel.y + kIARadius * std::sin(a));
    }
}

// Pause and end -------------------------------------------------------------------------------

void Game204::onPauseGame()
{
    freeWheels();
    if (iaLevel() > 0 && !isGameOver()) {
        if (auto old = vCurIADrag) iaEndCustomDrag(old);
        startIADrag();
    }
}

void Game204::onEndGame(int winner)
{
    for (auto* e : {&vParticles1, &vParticles2})
        if (*e) (*e)->stopParticles(false);
    if (winner == 0 && !vSidePass) submitAchieve();
    if (ModeLink::get().running()) {
        if (vPuppet1) ModeLink::get().playPuppet(*vPuppet1, winner == 0 ? MyPuppet::ANIM_WIN : MyPuppet::ANIM_LOSE);
        if (vPuppet2) ModeLink::get().playPuppet(*vPuppet2, winner == 1 ? MyPuppet::ANIM_WIN : MyPuppet::ANIM_LOSE);
    }
}

void Game204::addHashState(StateHash& hash) const
{
    for (double v : {vCarX1, vCarY1, vCarX2, vCarY2, vCarAngle1, vCarAngle2, vSpeedX1, vSpeedY1, vSpeedX2, vSpeedY2,
                     vIAAngle, vRealIAAngle})
        hash.add(v);
    for (int v : {vWheelID1, vWheelID2, vPixelsIndex, vNBPixels1, vNBPixels2, vMoveFrames, vLevel, vKnocks}) hash.add(v);
    hash.add(vSidePass);
    hash.add(vMiddleGame);
    if (vBDPainting) {
        uint64_t h = 1469598103934665603ull;
        const uint32_t* p = vBDPainting->data();
        for (size_t i = 0; i < size_t(kCols) * kRows; ++i) h = (h ^ p[i]) * 1099511628211ull;
        hash.add(int64_t(h));
    }
}

void Game204::onDestroy()
{
    for (auto* e : {&vParticles1, &vParticles2})
        if (*e) {
            (*e)->stopParticles(true);
            (*e)->destroy();
            (*e)->removeFromParent();
            e->reset();
        }
    if (vGame) vGame->removeChildren();
    for (auto& pin : vBCPlots) pin->destroy();
    for (auto* c : {&vBCWheel1, &vBCWheel2, &vBCCar1, &vBCCar2, &vBCShadow1, &vBCShadow2})
        if (*c) {
            (*c)->destroy();
            c->reset();
        }
    vBCPlots.clear();
    vPlots.clear();
    vPainting.reset();
    vBDPainting.reset();
    vBDBrush1.reset();
    vBDBrush2.reset();
    vPuppet1.reset();
    vPuppet2.reset();
    vFG.reset();
    vCurIADrag.reset();
}

} // namespace vyra::game204
