/*
 * Runs a painting duel between two cars that drive without stopping while each player's wheel sets
 * the heading. The bitmap vBDPainting is picture and game state at once: the cars stamp their
 * brushes into it, and the scores and the computer's steering read the paint back through colour
 * tests. A frame moves the cars, resolves contacts, turns the cars towards their wheels, paints,
 * places the clips and samples one row for the score. The computer drives car 2 by setting an aim
 * in vIA, whose step is taken once per computer frame.
 */
#include "Games/Common/PerSide.hpp"
#include "Games/Game204/Game204.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Common/ArtTable.hpp"
#include "Games/Field.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"

VYRA_REGISTER_GAME(204, vyra::game204::Game204, {.variant = 1, .iaEval = 4, .statId = "Zuzedav", .version = "1.0"});

namespace vyra::game204 {

namespace {

// The tiny value in place of zero lets callers divide by the result: when two centres coincide,
// the direction comes out as a zero vector instead of NaN.
double length0(double dx, double dy)
{
    const double d = std::hypot(dx, dy);
    return d == 0 ? 0.000001 : d;
}

/// Paint of side 0 in a cell: red, and not so much blue that it still reads as floor.
bool redPaint(uint32_t argb) { return ((argb >> 16) & 0xFF) > 20 && (argb & 0xFF) < 128; }
// A colour with red and green both over 20 and little blue passes both tests, so the order in
// which probeClass asks them decides. White, with blue 255, passes neither.
bool greenPaint(uint32_t argb) { return ((argb >> 8) & 0xFF) > 20 && (argb & 0xFF) < 128; }
} // namespace

// The stronger of red and green owns the cell, and a tie belongs to nobody. For example 0xFFC02010
// has r 192, g 32, b 16 and goes to side 0; 0xFF404000 is a tie and gives -1; white fails on its
// blue and gives -1. Callers must test for -1 before using the result as an index.
int cellOwner(uint32_t argb)
{
    const int r = int((argb >> 16) & 0xFF);
    const int g = int((argb >> 8) & 0xFF);
    const int b = int(argb & 0xFF);
    if (!((r > 20 || g > 20) && b < 128)) return -1;
    return r > g ? 0 : g > r ? 1 : -1;
}

// Set-up --------------------------------------------------------------------------------------

void Game204::initGame()
{
    // Becomes true once car 0 crosses a field edge and stays so for the play; onEndGame grants the
    // achievement only for a side 0 win with it still false.
    vSidePass = false;
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(kTarget, kTarget); // the handicap is in the brushes, not the target
    vVariant = 1;
    iaSetSpeed(0);
    iaSetPrecision(0);
    vKnocks = 0;
    vMiddleGame = false;
    // Car 2 heads down the field: its wheel, turned for its player, reads 180.
    vIA.begin(*this, 180);
    vMoveFrames = 0;
    convertArt({{"wheels", "g204_wheels", Transparent, {.margin = 20}},
                {"car1", "G204_car_1", Transparent, {.margin = 20, .puppet = true}},
                {"car2", "G204_car_2", Transparent, {.margin = 20, .puppet = true}},
                {"shadow", "G204_car_shadow", Transparent, {.scale = 0.5, .margin = 100}},
                {"plots", "g204_plots", Transparent, {.margin = 100, .puppet = true}},
                {"particle_col", "G204_particle_col", Transparent, {.margin = 8}},
                {"particle_drop1", "G204_particle_drop1", Transparent, {.margin = 8}},
                {"particle_drop2", "G204_particle_drop2", Transparent, {.margin = 8}}});
}

// The canvas is twice the pivot in each direction, so the pivot is its centre, the point
// paintGround turns the brush about. When the clip cannot be created the brush stays fully
// transparent rather than null.
std::shared_ptr<BitmapData> Game204::makeBrush(const std::string& clip) const
{
    auto bd = std::make_shared<BitmapData>(int(2 * kBrushPivot.x), int(2 * kBrushPivot.y), true, 0);
    if (auto art = Runtime::get().library().create(clip)) bd->draw(*art);
    return bd;
}

// Gives 0 only when the clip cannot be created; prepareGame then plays without pins.
int Game204::layoutCount()
{
    auto levels = Runtime::get().library().create("g204_levels");
    return levels ? std::max(1, levels->totalFrames()) : 0;
}

// Each child on the frame marks one pin, and its position is used unchanged as a field position.
// The frame has to be selected before the children are read, since it decides which pins exist.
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
    // The order of the addChild calls is the drawing order: painting, foreground, shadows, cars,
    // pins, wheels. Both shadows go in before either car, so a shadow cannot cover a car.
    vGame->addChild(vPainting);

    // 2. The foreground, where the paint drops fly.
    vFG = library.create("G204_FG");
    if (vFG) vGame->addChild(vFG);

    // 3. Shadows and cars.
    for (auto& shadow : vBCShadow) shadow = kit::bitmapClip::create(image("shadow"), "stop", false);
    vBCCar = {kit::bitmapClip::create(image("car1"), "stop", false),
              kit::bitmapClip::create(image("car2"), "stop", false)};
    for (auto* set : {&vBCShadow, &vBCCar})
        for (auto& c : *set)
            if (c) vGame->addChild(c);
    for (int side = 0; side < 2; ++side)
        if (vBCCar[side]) vBCCar[side]->gotoAndStop(side + 1);
    vCar = {kCarStart[0], kCarStart[1]};
    // Angle 0 drives up the screen and 180 down it, because moveCar takes 90 off before using
    // cosine and sine while y grows downward.
    vCarAngle = {0, 180};
    vSpeed = {kSpeed, kSpeed};
    vPush = {};
    placeCars();

    // 4. The pins of one layout.
    vBCPlots.clear();
    vPlots.clear();
    const int layouts = layoutCount();
    // With 5 layouts a draw of 0.5 gives 1 + int(2.5) = 3. The min keeps a draw of exactly 1 on
    // the last layout instead of one past it.
    vLevel = layouts > 0 ? std::min(layouts, 1 + int(chance() * layouts)) : 0;
    if (vLevel > 0) vPlots = layoutPins(vLevel);
    for (const Vec2& p : vPlots) {
        auto pin = kit::bitmapClip::create(image("plots"), "stop", false);
        if (!pin) continue;
        pin->gotoAndStop(std::min(4, 1 + int(chance() * 4)));
        pin->setPosition(p.x, p.y);
        vGame->addChild(pin);
        vBCPlots.push_back(pin);
    }

    // 5. The wheels on top.
    vWheels.build(*vGame, image("wheels"), kWheelStart);

    // The brushes: the weaker the opponent, the narrower one's own roller.
    auto brush = [](int side, int opponentHandicap) {
        const std::string base = side == 0 ? "g204_brush1" : "g204_brush2";
        return opponentHandicap == 2 ? base + "c" : opponentHandicap == 1 ? base + "b" : base;
    };
    vBrushName = {brush(0, getHandicap(1)), brush(1, getHandicap(0))};
    for (int side = 0; side < 2; ++side) vBDBrush[side] = makeBrush(vBrushName[side]);

    // The players ride in the cars.
    for (int side = 0; side < 2; ++side) {
        auto& puppet = vPuppet[side];
        puppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
        const auto& carClip = vBCCar[side];
        if (!puppet || !carClip) continue;
        puppet->setScale(kPuppetScale);
        if (auto seat = carClip->part("mcPuppet")) seat->addChild(puppet);
    }
    // Index 0 makes the next checkPixelsScore call begin a fresh pass from row 0.
    vPixelsIndex = 0;
    vNBPixels = {};
}

// Copies the cars' state to their clips. The shadow's offset is not turned with the car, so it
// falls the same way at each heading.
void Game204::placeCars()
{
    for (int side = 0; side < 2; ++side) {
        const Vec2 at = car(side);
        const double a = carAngle(side);
        if (const auto& c = vBCCar[side]) {
            c->setPosition(at.x, at.y);
            c->setRotation(a);
        }
        if (const auto& s = vBCShadow[side]) {
            s->setPosition(at.x + kShadowDist, at.y + kShadowDist);
            s->setRotation(a);
        }
    }
}

void Game204::showHandHelp() { vWheels.showHelp(*this); }

void Game204::onStartGame()
{
    startGame();
    auto emit = [this](const std::shared_ptr<kit::bitmapClip>& carClip, const std::string& art) {
        auto picture = image(art);
        auto roller = carClip ? carClip->part("mcRouleau.mcRouleau") : nullptr;
        // If one of these is missing the result is an empty pointer, which onFrame and onEndGame
        // test for before using the emitter.
        if (!carClip || !picture || !vFG || !roller) return std::shared_ptr<kit::particles>();
        carClip->gotoAndPlay("anim,anim_end,loop");
        return kit::particleManager::getInstance().startParticles(
            *vFG, std::shared_ptr<DisplayObject>(roller), picture,
            {.perFrame = 2, .waitFrames = 4, .total = -1, .lifeFrames = 30, .scaleTime = 0.5, .randomFrames = true,
             .scale = 1, .scaleRandom = 0.5, .gravity = 0, .speedXMax = 2, .speedXMin = -2, .speedYMax = 8,
             .speedYMin = 4, .damp = 0.9, .blend = "normal", .rotation = false, .randomSpeed = false});
    };
    for (int side = 0; side < 2; ++side) {
        const auto& carClip = vBCCar[side];
        if (carClip) carClip->gotoAndPlay("anim,anim_end,loop");
        vParticles[side] = emit(carClip, side == 0 ? "particle_drop1" : "particle_drop2");
    }
    vIA.hold(*this, vIA.centre());
}

// The wheels ----------------------------------------------------------------------------------

void Game204::onEventDown(const MyTouch& t) { vWheels.down(*this, vIA, t); }
void Game204::onEventMove(const MyTouch& t) { vWheels.move(t); }
void Game204::onEventUp(const MyTouch& t) { vWheels.up(t); }

// Closes a fixed share of the remaining angle per frame, so a car eases into its wheel's heading
// instead of snapping to it. The difference is wrapped first: from 170 to -170 the raw value is
// -340, but the turn meant is 20.
void Game204::updateAngles()
{
    // Wheel 2 is turned for its player: its car heads the other way from the wheel's top.
    for (int side = 0; side < 2; ++side) {
        double& a = vCarAngle[side];
        const double heading = wheelAngle(side) + (side == 0 ? 0 : 180);
        a = wrapDegrees(a + wrapDegrees(heading - a) * kTurnShare);
    }
}

// The frame -----------------------------------------------------------------------------------

void Game204::onFrame(double)
{
    if (!isRunning()) return;
    moveCar(0);
    moveCar(1);
    checkCollisions();
    for (int side = 0; side < 2; ++side) {
        const auto& e = vParticles[side];
        if (!e) continue;
        // The car drives along its angle minus 90, so plus 90 throws the drops out behind it. The
        // speeds are renewed each frame because the car turns while the emitter runs.
        const double a = (carAngle(side) + 90) / kDegrees;
        const double sx = kDropSpeed * std::cos(a), sy = kDropSpeed * std::sin(a);
        e->updateSpeeds(sx + kDropSpread, sx - kDropSpread, sy + kDropSpread, sy - kDropSpread);
    }
    updateAngles();
    paintGround();
    placeCars();
    checkPixelsScore();
}

// Each call fades the pushes of both cars, so a push fades twice per frame. After a contact, car 0
// next moves with its push faded once and car 1 with its push faded twice. Changing the order of
// the two calls in onFrame would swap this.
void Game204::moveCar(int side)
{
    // Every push fades at each car's move, as the game has always done.
    for (Vec2& push : vPush) push = push * kPushDecay;
    Vec2& at = vCar[side];
    const double a = (carAngle(side) - 90) / kDegrees;
    const double step = vSpeed[side];
    const Vec2 push = vPush[side];
    at.x += step * std::cos(a) + push.x;
    at.y += step * std::sin(a) + push.y;
    // Leaving one edge brings the car in at the opposite one with the overshoot kept: x = -3
    // becomes the width minus 3. A car exactly on an edge is not moved.
    bool wrapped = true;
    if (at.x < 0) at.x += field::kWidth;
    else if (at.x > field::kWidth) at.x -= field::kWidth;
    else wrapped = false;
    if (at.y < 0) at.y += field::kHeight, wrapped = true;
    else if (at.y > field::kHeight) at.y -= field::kHeight, wrapped = true;
    if (side == 0 && wrapped) vSidePass = true;
    if (const auto& c = vBCCar[side]) c->setPosition(at.x, at.y);
}

// Turns the wheel away from the contact by half the angle between its heading and the direction
// against the push. With wheel 0 at 0, driving up, a push to the right has phi 0 and turns the
// wheel to 45; a head-on push down has phi 90 and leaves it at 0. Side 1 uses -90 because its car
// heads 180 from its wheel. The push must already be in vPush when this is called.
void Game204::knockWheel(int side)
{
    const Vec2 push = vPush[side];
    const double phi = std::atan2(push.y, push.x) * kDegrees;
    const double w = wheelAngle(side);
    vWheels.setAngle(side, w + wrapDegrees(w - phi + (side == 0 ? 90 : -90)) / 2);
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
        const Vec2 d = vCar[0] - vCar[1];
        const double len = length0(d.x, d.y);
        if (len < kCarRadius) {
            const Vec2 u{d.x / len, d.y / len};
            // kCarRadius is compared with the distance between the centres, so it covers both cars
            // together. Each car takes half the overlap: 10 units of overlap move each by 5 and
            // leave the midpoint where it was.
            const double half = (kCarRadius - len) / 2;
            vCar[0] = vCar[0] + u * half;
            vCar[1] = vCar[1] - u * half;
            vPush[0] = vPush[0] + u * kKnock;
            vPush[1] = vPush[1] - u * kKnock;
            knockWheel(0);
            knockWheel(1);
            sfxChoc();
            ++vKnocks;
            burst((vCar[0] + vCar[1]) * 0.5, 1.5);
        }
    }
    for (size_t i = 0; i < vPlots.size(); ++i)
        for (int side = 0; side < 2; ++side) {
            Vec2& at = vCar[side];
            const Vec2 pin = vPlots[i];
            const Vec2 d = at - pin;
            const double len = length0(d.x, d.y);
            if (len >= kReach) continue;
            const Vec2 u{d.x / len, d.y / len};
            // The pin does not give way, so the car alone is set back to the contact distance. The
            // next pin is tested against this corrected place.
            at = pin + u * kReach;
            vPush[side] = vPush[side] + u * kKnock;
            knockWheel(side);
            if (i < vBCPlots.size())
                if (auto head = vBCPlots[i]->part("mcPunaise")) head->gotoAndPlay("anim,anim_end,stop");
            sfxChoc();
            ++vKnocks;
            burst((at + pin) * 0.5, 1);
        }
    // moveCar placed the clips before the contacts shifted the cars, so they are placed again
    // here.
    placeCars();
}

// Stamps each brush once per frame, side 0 first, so where both cover a cell in the same frame
// side 1's paint lies on top. Paint replaces paint, which is how cells change owner.
void Game204::paintGround()
{
    if (!vBDPainting) return;
    for (int side = 0; side < 2; ++side) {
        const auto& brush = vBDBrush[side];
        if (!brush) continue;
        const Vec2 at = car(side);
        const double a = (carAngle(side) + 180) / kDegrees;
        const double c = std::cos(a), s = std::sin(a);
        // The brush turned about its pivot, the pivot on the car's cell.
        const Matrix turn{c, s, -s, c, at.x / kPixelSize, at.y / kPixelSize};
        vBDPainting->drawBitmap(*brush, turn * Matrix::translation(-kBrushPivot.x, -kBrushPivot.y), 1, true);
    }
}

// Spreads the count over many frames by reading one row per call, with kRowStep between rows and
// between columns. A sample adds kRowStep for its columns, and the total is multiplied by kRowStep
// for the rows: with a step of 4, one sample stands for 16 cells. The cars go on painting during a
// pass, so the score it gives is an estimate.
void Game204::checkPixelsScore()
{
    if (!vBDPainting) return;
    if (vPixelsIndex == 0) {
        vNBPixels = {};
        vPixelsIndex = kRowStep;
    } else {
        vPixelsIndex += kRowStep;
    }
    const int row = vPixelsIndex - kRowStep;
    if (row >= 0 && row < kRows)
        for (int col = 0; col < kCols; col += kRowStep) {
            const int owner = cellOwner(vBDPainting->getPixel32(col, row));
            if (owner >= 0) vNBPixels[owner] += kRowStep;
        }
    // The shown score changes only here, when no further row fits; until then vNBPixels holds a
    // partial count.
    if (vPixelsIndex + kRowStep > kRows) {
        vPixelsIndex = 0;
        vInterface->setScore(vNBPixels[0] * kRowStep, vNBPixels[1] * kRowStep);
        // Once set this stays for the rest of the play, and from then on probeClass rates side 0's
        // paint as free ground for the computer.
        if (!vMiddleGame && vNBPixels[0] > kNBPixels / 4) vMiddleGame = true;
    }
}

std::array<int, 2> Game204::scanPainting() const
{
    PerSide<int> n{};
    if (!vBDPainting) return n;
    for (int row = 0; row < kRows; ++row)
        for (int col = 0; col < kCols; ++col) {
            const int owner = cellOwner(vBDPainting->getPixel32(col, row));
            if (owner >= 0) ++n[owner];
        }
    return n;
}

void Game204::onTimeUp()
{
    // However the game ends (the timer, or a side whose sampled count reached the target),
    // the result is the exact count, made in the frame that ends it.
    const auto n = scanPainting();
    // The exact count replaces the last sampled one and may be higher or lower than it.
    vInterface->setScore(n[0], n[1]);
}

// The computer --------------------------------------------------------------------------------

bool Game204::checkPixel(Vec2 p) const
{
    if (!vBDPainting) return false;
    const int col = int(p.x / kPixelSize), row = int(p.y / kPixelSize);
    if (col < 0 || row < 0 || col >= kCols || row >= kRows) return false;
    const uint32_t c = vBDPainting->getPixel32(col, row);
    // Red itself is not tested, so a black cell passes as well as side 0's paint. White and green
    // paint fail on their green.
    return ((c >> 8) & 0xFF) < 20 && (c & 0xFF) < 128;
}

// Rates a point for the computer's steering: 3 near a pin, 2 side 0's paint early in the play, 1
// its own paint, 0 anything else. Pins are tested first, so paint cannot hide one.
int Game204::probeClass(double col, double row) const
{
    const Vec2 field{col * kPixelSize, row * kPixelSize};
    for (const Vec2& pin : vPlots)
        if (std::hypot(pin.x - field.x, pin.y - field.y) < kReach) return 3;
    // Black passes neither paint test, so a point outside the bitmap gets class 0, the same as
    // bare floor.
    uint32_t c = 0xFF000000;
    const int ci = int(col), ri = int(row);
    if (vBDPainting && col >= 0 && row >= 0 && ci < kCols && ri < kRows) c = vBDPainting->getPixel32(ci, ri);
    if (redPaint(c)) return vMiddleGame ? 0 : 2;
    if (greenPaint(c)) return 1;
    return 0;
}

// Looks at two points ahead of car 2 and corrects the aim by what lies there. True means the way
// is settled, with or without a turn; false means both points show the same paint class, so this
// distance gives no reason to turn and the caller has to look elsewhere.
bool Game204::checkPixels(double distance, double t)
{
    const double cx = vCar[1].x / kPixelSize, cy = vCar[1].y / kPixelSize;
    auto probe = [&](double offset) {
        const double a = (vCarAngle[1] + offset) / kDegrees;
        double col = cx + distance * std::cos(a);
        double row = cy + distance * std::sin(a);
        if (row > kRows) row -= kRows;
        else if (row < 0) row += kRows;
        return probeClass(col, row);
    };
    // Driving is along the angle minus 90, so -70 and -110 look 20 degrees to either side of the
    // way ahead.
    const int A = probe(-70);  // right of the heading
    const int B = probe(-110); // left of it
    auto turn = [this](double d) { vIA.setAim(vIA.aim() + d); };
    // Pins outrank paint. A positive turn goes right, since y grows downward: a pin on the right
    // alone turns the aim left by t, pins on both sides left by 2t, and a pin on the left alone
    // right by 2t.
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
    // Class 0 wins over both paints: with A 0 and B 1 the aim goes right by t. The last two cases
    // arise only before vMiddleGame is set, because class 2 is not given after that.
    if (A == 0) turn(t);
    else if (B == 0) turn(-t);
    else if (A == 1) turn(t); // own paint on the right, the opponent's on the left
    else turn(-t);            // the opponent's on the right, own on the left
    return true;
}

// Tries one random point in a 200 unit square at each corner and takes the first whose cell passes
// checkPixel. For the corner (510, 860), draws of 0.5 and 0.25 give (410, 810). If all four fail,
// it heads for car 0.
void Game204::chooseTarget()
{
    const Vec2 corners[4] = {{100, 100}, {510, 100}, {100, 860}, {510, 860}};
    const double sx[4] = {1, -1, 1, -1}, sy[4] = {1, 1, -1, -1};
    Vec2 target = vCar[0];
    for (int i = 0; i < 4; ++i) {
        const double r1 = iaChance(), r2 = iaChance();
        const Vec2 p{corners[i].x + sx[i] * 200 * r1, corners[i].y + sy[i] * 200 * r2};
        if (checkPixel(p)) {
            target = p;
            break;
        }
    }
    // The 90 added turns atan2's angle, where 0 is right, into a car angle, where 0 is up: a
    // target straight above gives -90 + 90 = 0.
    vIA.setAim(std::atan2(target.y - vCar[1].y, target.x - vCar[1].x) * kDegrees + 90);
}

void Game204::onFrameIA(double)
{
    if (vMoveFrames > 0) --vMoveFrames;
    // While vMoveFrames runs the chosen aim is kept and nothing is probed, so the car gets away
    // from the painted area. The far probe is made only when the near one gave no answer, and a
    // new target is chosen only when both gave none.
    if (vMoveFrames <= 0 && !checkPixels(kProbeNear, kProbeTurn) && !checkPixels(kProbeFar, kProbeTurn)) {
        chooseTarget();
        vMoveFrames = kTargetFrames + int(kTargetFramesMore * iaChance());
    }
    vIA.step(*this);
}

// Pause and end -------------------------------------------------------------------------------

void Game204::onPauseGame() { vWheels.release(*this, vIA); }

void Game204::onEndGame(int winner)
{
    for (const auto& e : vParticles)
        if (e) e->stopParticles(false);
    if (winner == 0 && !vSidePass) submitAchieve();
    if (ModeLink::get().running()) endPoses(vPuppet[0].get(), vPuppet[1].get(), winner);
}

void Game204::addHashState(StateHash& hash) const
{
    for (int side = 0; side < 2; ++side)
        for (double v : {vCar[side].x, vCar[side].y, vCarAngle[side], vPush[side].x,
                         vPush[side].y})
            hash.add(v);
    hash.add(vIA.aim(), vIA.held());
    for (int v : {vWheels.holder(0), vWheels.holder(1), vPixelsIndex, vNBPixels[0], vNBPixels[1], vMoveFrames, vLevel, vKnocks})
        hash.add(v);
    hash.add(vSidePass, vMiddleGame);
    if (vBDPainting) {
        // Mixes in whole 32-bit cells, an xor and then a multiply for each, so the result depends
        // on where the paint lies and not just on how much there is.
        uint64_t h = 1469598103934665603ull;
        const uint32_t* p = vBDPainting->data();
        for (size_t i = 0; i < size_t(kCols) * kRows; ++i) h = (h ^ p[i]) * 1099511628211ull;
        hash.add(int64_t(h));
    }
}

} // namespace vyra::game204
