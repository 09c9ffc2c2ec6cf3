/*
 * Plays a brick breaker for two facing paddles and two balls that share one wall of bricks. Set-up
 * runs in two stages: initGame fixes targets and queues the art, then initGameGrafDone builds
 * paddles, bricks and balls from it and launches. Each running frame applies the speed and width
 * ramp, moves the balls, eases the paddles towards their targets, then resolves collisions. A ball
 * has an owner, changed by a paddle return or by leaving the field at top or bottom, and a broken
 * brick scores for that owner. Touches and the computer set paddle targets, while collisions read
 * the eased bars on screen.
 */
#include "Games/Game211/Game211.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "Games/Common/Angles.hpp"
#include "Games/Common/ArtTable.hpp"
#include "Games/Common/ScoreLabel.hpp"
#include "Games/Field.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"

VYRA_REGISTER_GAME(211, vyra::game211::Game211, {.variant = 1, .iaEval = 4, .statId = "VudaDaruv", .version = "0.1.0"});

namespace vyra::game211 {

namespace {
using field::kHeight;
using field::kWidth;

constexpr double kHalf = Game211::kBallWidth / 2;
constexpr double kBarHalfHeight = Game211::kBarHeight / 2;
/// Where a puppet's face lies above its feet, in puppet units, when its head part says nothing.
constexpr double kFaceY = -310;
/// The face above the head part's origin.
constexpr double kFaceAboveNeck = 88;
/// Half the side of the window in which a ball shows its owner's face.
constexpr double kFaceWindow = 9.5;

// The layout's named children that are not bricks. targetBase subtracts kLayoutParts for them
// without looking at names, so the list and that count must agree or the score target no longer
// matches the bricks built.
const char* const kLayoutNames[] = {"mcBG", "mcBar1", "mcBar2", "mcBall1", "mcBall2", "mcLose1", "mcLose2"};

// Truncation treats both directions alike: 4.7 gives 4 and -4.7 gives -4, where rounding down
// would make upward runs count longer than downward ones.
int wholeTowardZero(double v) { return int(std::trunc(v)); }

/// The colour (1 to 6) of a brick of the layout, by its class; 0 when it is no brick.
int brickColour(const DisplayObject& child)
{
    // The name must be the prefix plus exactly one character: "G211_brick_gfx3" gives 3, while
    // "G211_brick_gfx12" fails on length and "G211_brick_gfx7" on range, both giving 0.
    const std::string& name = child.className();
    const std::string prefix = "G211_brick_gfx";
    if (name.size() != prefix.size() + 1 || name.compare(0, prefix.size(), prefix) != 0) return 0;
    const int c = name.back() - '0';
    return c >= 1 && c <= 6 ? c : 0;
}

bool isLayoutPart(const DisplayObject& child)
{
    return std::any_of(std::begin(kLayoutNames), std::end(kLayoutNames), [&](const char* n) { return child.name == n; });
}

/// Strict overlap of two centred boxes; the gaps between their facing edges (negative while
/// they overlap).
struct Contact {
    // Touching edges do not count as overlap, so a ball pushed out to exactly the sum of the half
    // sizes is free.
    bool overlap = false;
    // Meaningful only with overlap: the axis with the shallower penetration is taken as the side
    // that was hit. Boxes 3 units deep in x and 8 in y collide along x; a tie goes to y.
    bool xAxis = false;
};

Contact contact(double ax, double ay, double aw2, double ah2, double bx, double by, double bw2, double bh2)
{
    const double gapX = std::abs(ax - bx) - (aw2 + bw2);
    const double gapY = std::abs(ay - by) - (ah2 + bh2);
    return {gapX < 0 && gapY < 0, std::abs(gapX) < std::abs(gapY)};
}

} // namespace

// The box record ------------------------------------------------------------------------------

squareBall::squareBall(std::shared_ptr<kit::bitmapClip> clip, double speedX, double speedY, double width, double height)
    : vBitmapClip(std::move(clip)), vSpeedX(speedX), vSpeedY(speedY)
{
    // The record takes its starting position from the clip, so the clip must be placed before the
    // record is made. With no clip the position keeps its default.
    if (vBitmapClip) vX = vBitmapClip->x(), vY = vBitmapClip->y();
    setSize(width, height);
}

void squareBall::setSize(double width, double height)
{
    vWidth = width;
    vHeight = height;
    vWidth2 = width / 2;
    vHeight2 = height / 2;
}

// Moves the box one frame by its speed times vACC, which closes a tenth of its distance to 1
// first. After a hit sets 2, the factors run 1.9, 1.81, 1.729, a burst that fades; after a launch
// sets 0 they run 0.1, 0.19, so the ball starts gently. The speed itself is left alone.
void squareBall::update()
{
    vACCElastic = (1 - vACC) * 0.1;
    vACC += vACCElastic;
    const double stepX = vSpeedX * vACC;
    const double stepY = vSpeedY * vACC;
    vX += stepX;
    vY += stepY;
    // vMoveY is the signed run since the last vertical turn, cut to whole units every frame. Steps
    // of 4.7 give 4, 8, 12; a step against the current sign restarts it. Wrapping round the field
    // does not reset it, and onFrame compares it with kRealRun.
    if ((vMoveY < 0 && stepY > 0) || (vMoveY > 0 && stepY < 0) || vMoveY == 0)
        vMoveY = wholeTowardZero(stepY);
    else
        vMoveY = wholeTowardZero(vMoveY + stepY);
    place();
}

void squareBall::place()
{
    if (vBitmapClip) vBitmapClip->setPosition(vX, vY);
}

// Lets go of the clip only. Position and size stay readable, but place() then has nothing to move.
void squareBall::destroy() { vBitmapClip.reset(); }

// Set-up --------------------------------------------------------------------------------------

int Game211::targetBase()
{
    auto layout = Runtime::get().library().create("G211_BG");
    const int children = layout ? int(layout->numChildren()) : kLayoutParts;
    // Half the bricks, rounded up: 41 bricks give 21 and 40 give 20. Without a layout the count
    // falls back to kLayoutParts, which gives 0.
    return (children - kLayoutParts + 1) / 2;
}

void Game211::initGame()
{
    vInterface->setTimer(kGameSeconds);
    const int base = targetBase();
    // Each handicap step lowers that side's own target, so the two sides may need different
    // scores.
    vInterface->setScoreMax(base - kHandicapStep * getHandicap(0), base - kHandicapStep * getHandicap(1));

    vBallSpeed = kLaunchSpeed;
    // The full width of the fan in degrees, centred on the vertical: a ball launched or returned
    // by a paddle leaves within 45 degrees either side of straight up or down.
    vBallMaxAngle = 90;
    vBrickAnimWait = 60;
    vBallPass = false;
    for (auto& p : vPaddle) {
        p.help = true;
        p.touchID = -1;
    }
    vOwner = {0, 1};
    vBroken = {};
    vIARandomX = 0;
    const int level = iaLevel();
    // The share of the remaining gap the computer's aim closes per frame, so a higher level
    // follows the ball more tightly.
    vIAElastic = level >= 3 ? 0.2 : level == 2 ? 0.1 : 0.05;
    iaSetPrecision(0.25);
    iaSetSpeed(0.5);

    // Both players' icons, twice each: ball 1 shows player 1's first, ball 2 player 2's first.
    vIcons = {};
    for (int side = 0; side < 2; ++side)
        for (int copy = 0; copy < 2; ++copy) {
            auto icon = ModeLink::get().puppet(side, MyPuppet::ANIM_ICON);
            if (!icon) continue;
            double faceY = kFaceY;
            icon->hideShadow();
            if (icon->vPuppet)
                if (auto head = icon->vPuppet->part("mcHead")) faceY = head->y() - kFaceAboveNeck;
            // Each ball gets an icon of both players, so a change of owner only swaps which one
            // shows. With side 0, copy 0 goes to ball 0 and copy 1 to ball 1; side 1 is the
            // reverse.
            const int ball = copy == 0 ? side : 1 - side;
            vIcons[ball][size_t(side)] = icon;
            vFaceY[ball][size_t(side)] = faceY;
        }

    std::vector<ArtEntry> table = {
        {"bg", "G211_bg_gfx", Opaque, {.margin = 32, .limitRect = Rect{0, 0, kWidth, kHeight}}},
        {"game_bg", "G211_BG2", Transparent, {.margin = 32, .puppet = true}},
        {"brick", "G211_brick", Transparent, {.margin = 32, .puppet = true}},
        {"particle_move", "G211_particle_move", Transparent, {.margin = 32}},
    };
    for (int c = 1; c <= 6; ++c) {
        table.push_back({"particle_b" + std::to_string(c), "G211_particle_b" + std::to_string(c), Transparent, {.margin = 32}});
        table.push_back({"particle_s" + std::to_string(c), "G211_particle_s" + std::to_string(c), Transparent, {.margin = 32}});
    }
    table.push_back(scoreLabelRow("plus1", "+1", kLabelFrame));
    // The table is moved away here and the rest of the set-up waits in the callback, since
    // initGameGrafDone builds its clips from the converted images.
    convertArt(std::move(table), [this] { initGameGrafDone(); });
}

void Game211::initGameGrafDone()
{
    Library& library = Runtime::get().library();
    vBGAnim = library.create("G211_bg_anim");
    if (vBGAnim) {
        vBGAnim->gotoAndStop(1);
        vGame->addChild(vBGAnim);
        if (auto holder = std::dynamic_pointer_cast<Container>(vBGAnim->child("mcBG")); holder && image("bg")) {
            vBG = kit::bitmapClip::create(image("bg"), "stop", false);
            // The holder stands at the field's centre, so that the pulse swells from there.
            vBG->setPosition(-holder->x(), -holder->y());
            holder->addChild(vBG);
        }
    }

    vGameClip = kit::bitmapClip::create(image("game_bg"), "stop", false);
    vGame->addChild(vGameClip);
    // The upper paddle and its three pieces each hold their own frame, so all of them are switched
    // to side 1's look.
    if (auto* top = bar(1)) {
        top->gotoAndStop(2);
        for (const char* piece : {"mcBar", "mcBar1", "mcBar2"})
            if (auto p = top->part(piece)) p->gotoAndStop(2);
    }
    for (const char* flash : {"mcLose1", "mcLose2"})
        if (auto f = vGameClip->part(flash)) f->blendMode = BlendMode::Add;

    // The bricks, in the layout's order, above the game clip's parts.
    vBrickList.clear();
    if (auto layout = library.create("G211_BG"))
        for (const auto& child : layout->children()) {
            if (isLayoutPart(*child)) continue;
            auto brick = kit::bitmapClip::create(image("brick"), "stop", false);
            // The matrix has to be set before the record below is made, because squareBall reads
            // its centre from the clip.
            brick->setMatrix(child->matrix());
            // A child with an unknown class yields colour 0 and is shown as frame 1. breakBrick
            // later reads this frame back to choose matching particles.
            if (auto colour = brick->part("mcBrick")) colour->gotoAndStop(std::max(1, brickColour(*child)));
            if (auto sparkle = brick->part("mcEclat")) sparkle->blendMode = BlendMode::Add;
            vGameClip->addChild(brick);
            // Measured in the layout's coordinates, so any scaling of the child is included.
            // Collisions treat this size as centred on the brick's position.
            const Rect box = child->getBounds(layout.get());
            auto record = std::make_shared<squareBall>(brick, 0, 0, box.w, box.h);
            vBrickList.push_back(record);
        }

    vBallList.clear();
    for (int b = 0; b < 2; ++b) {
        auto clip = vGameClip->part(b == 0 ? "mcBall1" : "mcBall2");
        // An empty clip stands in for a missing part, so that both ball records exist and the
        // fixed indexes 0 and 1 hold.
        if (!clip) clip = kit::bitmapClip::create();
        vBallList.push_back(std::make_shared<squareBall>(clip, 0, 0, kBallWidth, kBallWidth));
        if (auto holder = clip->part("mcBall")) {
            // Only the face shows, in the ball's round window.
            auto window = Sprite::make();
            window->scrollRect = Rect{-kFaceWindow, -kFaceWindow, 2 * kFaceWindow, 2 * kFaceWindow};
            holder->addChild(window);
            for (int side = 0; side < 2; ++side)
                if (auto& icon = vIcons[b][size_t(side)]) {
                    icon->setRotation(side == 1 ? 180 : 0);
                    window->addChild(icon);
                }
        }
        // The record must already be in vBallList, since setOwner looks the ball up there.
        setOwner(b, b);
    }

    for (int side = 0; side < 2; ++side) {
        Paddle& p = vPaddle[side];
        // Target and eased position start equal, so the paddle does not slide before the first
        // touch.
        p.x = p.realX = bar(side) ? bar(side)->x() : kWidth / 2;
    }
    vIAX = vPaddle[1].realX;
    // The balls leave at the starting speed; the ramp takes over from the next frame.
    launchBalls();
    applyRamp();
    onGameReady();
}

kit::bitmapClip* Game211::bar(int side) const
{
    if (!vGameClip) return nullptr;
    return vGameClip->part(side == 0 ? "mcBar1" : "mcBar2").get();
}

// The right end piece's x is the half width, which applyRamp moves as the paddle shrinks.
// Collisions and the computer therefore use the width last drawn; the constant serves when the
// piece is absent.
double Game211::barHalfWidth(int side) const
{
    auto* b = bar(side);
    auto right = b ? b->part("mcBar2") : nullptr;
    return right ? right->x() : kBarWidth / 2;
}

// Records the owner and brings the ball's look into line with it. Both icons stay attached; the
// other player's is hidden at scale 0. The ball must exist in vBallList.
void Game211::setOwner(int ball, int side)
{
    vOwner[ball] = side;
    // A ball wears its owner's colour (frame 1 side 0's, frame 2 side 1's) as well as his face.
    if (const auto& clip = vBallList[size_t(ball)]->vBitmapClip) {
        clip->gotoAndStop(side + 1);
        if (auto box = clip->part("mcBox")) box->gotoAndStop(side + 1);
    }
    for (int s = 0; s < 2; ++s) {
        auto& icon = vIcons[ball][size_t(s)];
        if (!icon) continue;
        const bool shown = s == side;
        const double scale = shown ? kPuppetScale : 0;
        icon->setScale(scale);
        icon->setVisible(shown);
        // The face, not the feet, sits on the ball's centre.
        icon->setPosition(0, (s == 1 ? 1 : -1) * vFaceY[ball][size_t(s)] * scale);
    }
}

// Sends the balls off as vertical mirror images, one down and two up with the same sideways speed,
// so neither side gets the harder start. A draw of 0.5 gives 90 degrees, straight up and down;
// 0.75 gives 112.5, leaning left.
void Game211::launchBalls()
{
    if (vBallList.size() < 2) return;
    const double a = (vBallMaxAngle * (chance() - 0.5) + 90) / kDegrees;
    auto& one = *vBallList[0];
    auto& two = *vBallList[1];
    one.vSpeedX = std::cos(a) * vBallSpeed;
    one.vSpeedY = std::sin(a) * vBallSpeed;
    two.vSpeedX = one.vSpeedX;
    two.vSpeedY = -one.vSpeedY;
    one.vACC = two.vACC = 0;
}

void Game211::showHandHelp()
{
    const double y0 = 0.95 * kHeight;
    const double y1 = 0.05 * kHeight;
    const double left = 0.2 * kWidth;
    const double right = 0.8 * kWidth;
    if (sideNeedHelp(0)) {
        // The flag flips at each showing, so the hand slides alternately both ways. Side 1's start
        // is mirrored, which gives both players the same motion from their own seats.
        bool& help = vPaddle[0].help;
        vInterface->handSlide(0, {help ? right : left, y0}, {help ? left : right, y0}, 1);
        help = !help;
    }
    if (sideNeedHelp(1)) {
        bool& help = vPaddle[1].help;
        vInterface->handSlide(1, {help ? left : right, y1}, {help ? right : left, y1}, 1);
        help = !help;
    }
}

void Game211::onStartGame()
{
    if (iaLevel() > 0)
        if (auto* top = bar(1)) vCurIADrag = iaStartCustomDrag(top->x(), top->y());
    // Trails are endless, so old ones are removed before new ones are made; otherwise a second
    // start would lose track of the first set.
    dropTrails();
    if (auto art = image("particle_move"); art && vBG)
        for (size_t b = 0; b < vBallList.size() && b < 2; ++b) {
            auto& clip = vBallList[b]->vBitmapClip;
            std::shared_ptr<DisplayObject> box = clip ? clip->part("mcBox") : nullptr;
            if (!box) box = clip;
            vTrails[b] = kit::particleManager::getInstance().showParticles(
                *vBG, box, art,
                {.power = 0.1, .side = 0, .fast = true, .sided = false, .spin = true, .endless = true, .speed = 0.1});
        }
    startGame();
}

// Paddles -------------------------------------------------------------------------------------

void Game211::onEventDown(const MyTouch& touch)
{
    // The half of the screen picks the paddle, and the newest finger in that half takes it over
    // from the earlier one. Only the target moves here; onFrame eases the bar to it.
    Paddle& p = vPaddle[touch.y > kHeight / 2 ? 0 : 1];
    p.x = touch.x;
    p.touchID = touch.id;
}

void Game211::onEventMove(const MyTouch& touch)
{
    Paddle& p = vPaddle[touch.y > kHeight / 2 ? 0 : 1];
    // Until a first press sets an id, any finger in the half may steer. A finger that slides
    // across the middle is checked against the other paddle's id, so it stops steering its own.
    if (touch.id == p.touchID || p.touchID == -1) p.x = touch.x;
}

// Play ----------------------------------------------------------------------------------------

void Game211::applyRamp()
{
    const double t = vInterface ? vInterface->getTimerPlayed() : 0;
    const double k = t < kRampMs ? std::max(0.0, t / kRampMs) : 1;
    vBallSpeed = 5 + 5 * k;
    for (int side = 0; side < 2; ++side) {
        auto* b = bar(side);
        if (!b) continue;
        const double h = getHandicap(side);
        const double s = 1 - k / (1.5 * (1 + 0.5 * h));
        const double w = kBarWidth * s / 2;
        if (auto middle = b->part("mcBar")) middle->setScaleX(s);
        if (auto left = b->part("mcBar1")) left->setX(-w);
        if (auto right = b->part("mcBar2")) right->setX(w);
    }
}

void Game211::onFrame(double)
{
    if (!isRunning() || vBallList.size() < 2) return;
    // The last brick ends the game on the frame after it breaks. Returning here also protects the
    // random pick below, which needs a non-empty list.
    if (vBrickList.empty()) {
        onGameOver();
        return;
    }

    vBrickAnimWait -= 1;
    if (vBrickAnimWait <= 0) {
        vBrickAnimWait = chance() * 120;
        // The cap keeps the index valid even if the draw comes out as exactly 1.
        const size_t i = std::min(vBrickList.size() - 1, size_t(chance() * double(vBrickList.size())));
        if (auto& clip = vBrickList[i]->vBitmapClip)
            if (auto sparkle = clip->part("mcEclat")) sparkle->gotoAndPlay("anim,anim_end,stop");
    }

    // Paddle widths are renewed before anything moves, so this frame's collisions use them.
    applyRamp();
    for (auto& ball : vBallList) ball->update();

    for (int side = 0; side < 2; ++side) {
        Paddle& p = vPaddle[side];
        double& x = p.realX;
        // A quarter of the gap is closed per frame: from 100 towards 140 the bar goes to 110, then
        // 117.5. The clamp applies to the bar's centre, so half of it can still leave the field.
        x = std::clamp(x + (p.x - x) * 0.25, 0.0, double(kWidth));
        if (auto* b = bar(side)) b->setX(x);
    }

    for (int b = 0; b < 2; ++b) {
        auto& ball = *vBallList[size_t(b)];
        // A ball past the bottom comes back at the top by the same excess, so kHeight + 6 becomes
        // 6, and now belongs to side 1. Only a run longer than kRealRun counts as a miss by side
        // 0, which costs the achievement in onEndGame. Collisions are skipped for this ball on the
        // frame it wraps.
        if (ball.vY > kHeight) {
            if (ball.vMoveY > kRealRun) {
                vBallPass = true;
                sfxBad();
            }
            setOwner(b, 1);
            ball.vY -= kHeight;
            ball.vLose = false;
            ball.place();
            if (auto flash = vGameClip->part("mcLose1")) flash->gotoAndPlay("lose,lose_end,stop");
        } else if (ball.vY < 0) {
            // Upward runs are negative, hence the absolute value. No flag is set here, since only
            // side 0's misses matter for the achievement.
            if (std::abs(ball.vMoveY) > kRealRun) sfxBad();
            setOwner(b, 0);
            ball.vY += kHeight;
            ball.vLose = false;
            ball.place();
            if (auto flash = vGameClip->part("mcLose2")) flash->gotoAndPlay("lose,lose_end,stop");
        } else {
            collideBall(b);
        }
    }
    collideBalls();
}

// Plays the squash along the axis of the hit. The callback holds a weak reference, so it does not
// keep the clip alive and does nothing once the clip is gone.
void Game211::playHit(squareBall& ball, bool xAxis) const
{
    if (!ball.vBitmapClip) return;
    auto clip = ball.vBitmapClip;
    const int rest = clip == (vBallList.size() > 1 ? vBallList[1]->vBitmapClip : nullptr) ? 2 : 1;
    // The squash ends on the ball's own resting frame.
    std::weak_ptr<kit::bitmapClip> weak = clip;
    clip->gotoAndPlay(xAxis ? "hitx,hitx_end,stop" : "hity,hity_end,stop", [weak, rest] {
        if (auto c = weak.lock()) c->gotoAndStop(rest);
    });
}

// Resolves one ball against bricks, then side walls, then paddles, each step working on the
// position the previous one corrected. The clip is moved once at the end.
void Game211::collideBall(int b)
{
    auto& ball = *vBallList[size_t(b)];

    // 1. The first brick it overlaps, and only that one.
    for (size_t i = 0; i < vBrickList.size(); ++i) {
        auto& brick = *vBrickList[i];
        const Contact c = contact(ball.vX, ball.vY, kHalf, kHalf, brick.vX, brick.vY, brick.vWidth2, brick.vHeight2);
        if (!c.overlap) continue;
        if (c.xAxis) {
            const double away = ball.vX >= brick.vX ? 1 : -1;
            ball.vX = brick.vX + away * (brick.vWidth2 + kHalf);
            // The sign is forced away from the brick rather than flipped, so a ball already
            // leaving is not turned back into it.
            ball.vSpeedX = away * std::abs(ball.vSpeedX);
        } else {
            const double away = ball.vY >= brick.vY ? 1 : -1;
            ball.vY = brick.vY + away * (brick.vHeight2 + kHalf);
            if (ball.vSpeedY * away < 0) ball.vSpeedY = -ball.vSpeedY;
        }
        playHit(ball, c.xAxis);
        ball.vACC = 2;
        breakBrick(i, b);
        // breakBrick has erased an entry from the list, so the loop must not go on, nor may the
        // brick reference be used again.
        break;
    }

    // 2. The side walls.
    if (ball.vX - kHalf <= 0) {
        ball.vX = kHalf;
        // The ball is pushed back in regardless, but it turns and sounds only when heading into
        // the wall, so one contact gives one bounce.
        if (ball.vSpeedX < 0) {
            ball.vSpeedX = -ball.vSpeedX;
            sfxChoc();
            playHit(ball, true);
        }
    } else if (ball.vX + kHalf >= kWidth) {
        ball.vX = kWidth - kHalf;
        if (ball.vSpeedX > 0) {
            ball.vSpeedX = -ball.vSpeedX;
            sfxChoc();
            playHit(ball, true);
        }
    }

    // 3. The paddles, the bottom one first.
    bool touching = false;
    for (int side = 0; side < 2; ++side) {
        auto* paddle = bar(side);
        if (!paddle) continue;
        const double px = paddle->x();
        const double py = paddle->y();
        const double w = barHalfWidth(side);
        const Contact c = contact(ball.vX, ball.vY, kHalf, kHalf, px, py, w, kBarHalfHeight);
        if (!c.overlap) continue;
        touching = true;
        if (c.xAxis) {
            // Its end: the ball glances off sideways and passes the paddle.
            const double away = ball.vX >= px ? 1 : -1;
            ball.vX = px + away * (w + kHalf);
            ball.vSpeedX = away * std::abs(ball.vSpeedX);
            // From here the paddle's face ignores this ball until a frame in which it touches
            // neither paddle, or until it wraps. Without the flag, a ball still overlapping after
            // the glance could be returned after all.
            ball.vLose = true;
            ball.vACC = 2;
            sfxChoc();
            playHit(ball, true);
            break;
        }
        if (ball.vLose) continue;
        // Overlap keeps u between -0.5 and 0.5. A hit at the centre goes straight back; u = 0.25
        // on a falling ball gives -67.5 degrees, up and to the right.
        const double u = (ball.vX - px) / (kBallWidth + 2 * w);
        const int before = vOwner[b];
        int owner;
        double angle;
        // The ball's direction, not the paddle's side, decides the outcome: a falling ball leaves
        // from the upper face and goes to side 0, a rising one from the lower face and goes to
        // side 1.
        if (ball.vSpeedY > 0) {
            angle = (vBallMaxAngle * u - 90) / kDegrees;
            ball.vY = py - kBarHalfHeight - kHalf;
            owner = 0;
        } else {
            angle = (90 - vBallMaxAngle * u) / kDegrees;
            ball.vY = py + kBarHalfHeight + kHalf;
            owner = 1;
        }
        ball.vSpeedX = std::cos(angle) * vBallSpeed;
        ball.vSpeedY = std::sin(angle) * vBallSpeed;
        setOwner(b, owner);
        if (owner != before)
            if (auto art = image("particle_move"))
                kit::particleManager::getInstance().showParticles(
                    *vGame, Point{ball.vX, ball.vY}, art,
                    {.power = 0.4, .side = 0, .fast = true, .sided = false, .spin = false, .endless = false, .speed = 0.25});
        ball.vACC = 2;
        sfxChoc();
        playHit(ball, false);
        break;
    }
    if (!touching) ball.vLose = false;
    ball.place();
}

// Swaps the balls' speeds along the axis of contact, as for equal weights, with signs forced
// apart. With one at x 100 and speed 3, and two at 110 and speed -2, one leaves at -2 and two at
// 3. Only ball one is shifted to undo the overlap, so only it needs placing again.
void Game211::collideBalls()
{
    auto& one = *vBallList[0];
    auto& two = *vBallList[1];
    const Contact c = contact(one.vX, one.vY, kHalf, kHalf, two.vX, two.vY, kHalf, kHalf);
    if (!c.overlap) return;
    if (c.xAxis) {
        const double away = one.vX >= two.vX ? 1 : -1;
        one.vX = two.vX + away * kBallWidth;
        const double s1 = two.vSpeedX, s2 = one.vSpeedX;
        one.vSpeedX = away * std::abs(s1);
        two.vSpeedX = -away * std::abs(s2);
    } else {
        const double away = one.vY >= two.vY ? 1 : -1;
        one.vY = two.vY + away * kBallWidth;
        const double s1 = two.vSpeedY, s2 = one.vSpeedY;
        one.vSpeedY = away * std::abs(s1);
        two.vSpeedY = -away * std::abs(s2);
    }
    sfxChoc();
    playHit(one, c.xAxis);
    playHit(two, c.xAxis);
    one.place();
}

void Game211::breakBrick(size_t index, int b)
{
    // A shared copy keeps the brick alive after it is erased from the list at the end.
    auto brick = vBrickList[index];
    const int side = vOwner[b];
    sfxGood();
    vInterface->addScoreSide(side, 1);
    ++vBroken[side];

    auto& clip = brick->vBitmapClip;
    auto colour = clip ? clip->part("mcBrick") : nullptr;
    // The brick's frame, set from its colour at set-up, selects the spark and chip images; a
    // missing part counts as colour 1.
    const std::string c = std::to_string(std::clamp(colour ? colour->currentFrame() : 1, 1, 6));
    auto& particles = kit::particleManager::getInstance();
    const Point at{brick->vX, brick->vY};
    if (auto sparks = image("particle_s" + c))
        particles.showParticles(*vGame, at, sparks,
                                {.power = 0.25, .side = side, .fast = true, .sided = false, .spin = true, .endless = false, .speed = 1});
    if (auto bits = image("particle_b" + c))
        particles.showParticles(*vGame, at, bits,
                                {.power = 0.25, .side = side, .fast = true, .sided = false, .spin = true, .endless = false, .speed = 0.25});
    if (vBGAnim) vBGAnim->gotoAndPlay("zoom");
    showScoreLabel(*this, "plus1", {brick->vX, brick->vY}, side == 0 ? 0 : 180);
    if (clip) {
        clip->setVisible(false);
        clip->removeFromParent();
        clip->destroy();
    }
    // This empties the pointer that clip refers to, so all work on the clip has to come before it.
    brick->destroy();
    vBrickList.erase(vBrickList.begin() + std::ptrdiff_t(index));
}

// The computer --------------------------------------------------------------------------------

void Game211::onFrameIA(double)
{
    if (!vCurIADrag || vBallList.size() < 2) return;
    auto* top = bar(1);
    if (!top) return;
    const double barY = top->y();
    const double w = barHalfWidth(1);

    const squareBall* coming = nullptr;
    // Balls already past the bar are left out. Among the others the smallest y is the closest to
    // it, and the later ball wins a tie.
    for (const auto& ball : vBallList)
        if (ball->vY > barY && ball->vSpeedY < 0 && (!coming || ball->vY <= coming->vY)) coming = ball.get();

    if (coming && !vBrickList.empty()) {
        const squareBall* aim = vBrickList.front().get();
        for (const auto& brick : vBrickList)
            if (std::abs(brick->vX - coming->vX) < std::abs(aim->vX - coming->vX)) aim = brick.get();
        // Straight below the ball gives 0. A brick 100 right and 100 below gives 45 - 90 = -45, so
        // the paddle aims left of the ball and meets it with its right half, which sends it right.
        // The clamp limits bricks that lie level with or above the ball.
        const double g =
            std::clamp(std::atan2(aim->vY - coming->vY, aim->vX - coming->vX) * kDegrees - 90, -45.0, 45.0);
        vIARandomX = std::clamp((w + kHalf) / 90 * g, -w, w);
    }
    double target;
    if (coming) {
        // vIARandomX keeps its last value while no ball is coming, so the resting place between
        // the balls carries the same offset.
        target = coming->vX + vIARandomX;
    } else {
        const auto& a = vBallList[0]->vBitmapClip;
        const auto& b = vBallList[1]->vBitmapClip;
        target = ((a ? a->x() : 0) + (b ? b->x() : 0)) / 2 + vIARandomX;
    }
    vIAX += (target - vIAX) * vIAElastic;
    iaMoveCustomDrag(vCurIADrag, vIAX, barY);
}

// The end -------------------------------------------------------------------------------------

void Game211::dropTrails()
{
    for (auto& trail : vTrails) {
        if (!trail) continue;
        trail->stopParticles(true);
        trail->destroy();
        trail->removeFromParent();
        trail.reset();
    }
}

void Game211::onEndGame(int winner)
{
    dropTrails();
    // The achievement takes a win by side 0 without a single counted miss at the bottom.
    if (winner == 0 && !vBallPass) submitAchieve();
}

// Feeds in the state that steers later frames: balls, owners, bricks, paddles, the ramp speed and
// the computer's aim. The help hand's direction is left out, as it affects display only.
void Game211::addHashState(StateHash& hash) const
{
    for (size_t b = 0; b < vBallList.size(); ++b) {
        const auto& ball = *vBallList[b];
        hash.add(ball.vX, ball.vY, ball.vSpeedX, ball.vSpeedY, ball.vACC);
        hash.add(ball.vMoveY, ball.vLose, vOwner[b]);
    }
    hash.add(int64_t(vBrickList.size()));
    // Both coordinates are folded into one number, so a brick at (120, 300) adds 300120. List
    // order counts too, as collideBall takes the first overlapping brick.
    for (const auto& brick : vBrickList) hash.add(brick->vX + 1000 * brick->vY);
    for (const Paddle& p : vPaddle)
        hash.add(p.x, p.realX);
    hash.add(vBallSpeed, vBrickAnimWait, vIAX, vIARandomX);
    for (const Paddle& p : vPaddle) hash.add(p.touchID);
    hash.add(vBallPass);
}

} // namespace vyra::game211
