/*
 * Runs a match of car football that one goal decides: two cars, steered by wheels, knock a ball
 * towards the goal lines while the walls before them slide open. A frame moves the cars, settles
 * their contacts, moves the balls, turns the cars to their wheels, opens the goals and then looks
 * for a goal. Contacts between cars change speeds, not places, so they show in later motion. The
 * goal lines have no variable of their own: their height is that of the light clips, which the
 * wall update moves and the car limits and goal test read. The computer drives car 1 by giving its
 * wheel an aim.
 */
#include "Games/Game207/Game207.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Common/ArtTable.hpp"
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

VYRA_REGISTER_GAME(207, vyra::game207::Game207, {.variant = 1, .iaEval = 3, .statId = "Davuruv", .version = "1.3.0"});

namespace vyra::game207 {

namespace {
/// One spark of a hit, a knock or a bump, thrown any way and shrinking away.
const kit::ParticleOptions kSpark{.perFrame = 1, .waitFrames = 0, .total = 1, .lifeFrames = 30, .scaleTime = 0.75,
                                  .randomFrames = true, .scale = 1, .scaleRandom = 0.75, .gravity = 0,
                                  .speedXMax = 5, .speedXMin = -5, .speedYMax = 5, .speedYMin = -5, .damp = 0.98,
                                  .blend = "normal", .rotation = false};
} // namespace

// Set-up --------------------------------------------------------------------------------------

void Game207::initGame()
{
    vLastTouch = 0;
    vSFXChocWait = 0;
    vTestDirection = 1;
    // -1 means that nobody has scored; testGoal puts the scoring side, 0 or 1, here and does
    // nothing more from then on.
    vGoal = -1;
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(1, 1); // the handicap opens the goal sooner instead
    vVariant = 1;
    iaSetSpeed(0);
    iaSetPrecision(0);
    // Car 2 heads down the field: its wheel, turned for its player, reads 180.
    vIA.begin(*this, 180);
    vMoveFrames = 0;
    vHalloween = Global::getPeriod() == "halloween";
    convertArt({{"bg", "G207_BG", Opaque, {.limitRect = Rect{0, 0, field::kWidth, field::kHeight}}},
                {"wheels", "G207_wheels", Transparent, {.margin = 20}},
                {"car1", "G207_car1", Transparent, {.margin = 20, .puppet = true}},
                {"car2", "G207_car2", Transparent, {.margin = 20, .puppet = true}},
                {"plots", "G207_plots", Transparent, {.margin = 4, .puppet = true}},
                {"wall", "G207_wall", Opaque, {.margin = 4}},
                {"light1", "g207_light1", Opaque},
                {"light2", "g207_light2", Opaque},
                {"car_shadow", "G207_car_shadow", Transparent, {.scale = 0.5, .margin = 4}},
                {"ball_shadow", "G207_ball_shadow", Transparent, {.scale = 0.5, .margin = 4}},
                {"particle_win1", "G207_particle_win1", Transparent, {.margin = 8}},
                {"particle_win2", "G207_particle_win2", Transparent, {.margin = 8}},
                {"particle_col", "G207_particle_col", Transparent, {.margin = 8}},
                {"particle_smoke", "G207_particle_smoke", Transparent, {.margin = 8}}});
}

// The points are the places of the children on frame 1 of the level art. Without that art the list
// is empty and the match has no ball, which is why testGoal, placeShadows and onFrameIA check for
// one before taking the first.
std::vector<Vec2> Game207::layoutBalls()
{
    std::vector<Vec2> balls;
    auto levels = Runtime::get().library().create("G207_levels");
    if (!levels) return balls;
    levels->gotoAndStop(1);
    for (const auto& child : levels->children()) balls.push_back({child->x(), child->y()});
    return balls;
}

// Children added later are drawn over earlier ones, so the order of the numbered steps is also the
// order of depth: pitch, lines, shadows, walls, balls, cars, wheels. Moving a step changes what
// covers what.
void Game207::prepareGame()
{
    Library& library = Runtime::get().library();
    // 1. The pitch.
    if (auto bg = image("bg")) {
        vBG = kit::bitmapClip::create(bg, "stop", false);
        vGame->addChild(vBG);
    }

    // 2. The goal lines: lights that widen as their walls open.
    for (int side = 0; side < 2; ++side) {
        auto& light = vBCLight[side];
        light = kit::bitmapClip::create(image(side == 0 ? "light1" : "light2"), "stop", false);
        if (!light) continue;
        light->setPosition(field::kWidth / 2, kLineStart[side]);
        // At width 0 the light can't be seen; updateWalls widens it as the goal opens. Its height
        // matters from the start, though, since goalLine reads it as the line's place.
        light->setScaleX(0);
        // The light adds its glow: set on the picture itself, the blend is drawn with the
        // picture, where on the clip it would cost a layer of its own every frame.
        if (light->vBitmap) light->vBitmap->blendMode = BlendMode::Add;
        vGame->addChild(light);
    }

    // 3. The shadows.
    for (auto& shadow : vBCShadow) {
        shadow = kit::bitmapClip::create(image("car_shadow"), "stop", false);
        if (shadow) vGame->addChild(shadow);
    }
    vBCBallShadow = kit::bitmapClip::create(image("ball_shadow"), "stop", false);
    if (vBCBallShadow) vGame->addChild(vBCBallShadow);

    // 4. The walls: 0 and 1 close the top goal, 2 and 3 the bottom one; each holder shows its
    // picture turned so that it fills the holder's box.
    for (size_t i = 0; i < vBCWallList.size(); ++i) {
        // updateWalls slides the holder and wallRect reads its place, so the holder's origin has
        // to stay the box's top left corner. The mirroring is therefore done on the picture
        // inside: a scale of -1 turns it over to the other side of its origin, and the shift by
        // the wall's width or height brings it back into the box.
        auto holder = std::make_shared<Sprite>();
        const bool top = i < 2, right = i % 2 == 1;
        holder->setPosition(right ? kWallWidth : 0, top ? 0 : field::kHeight - kWallHeight);
        if (auto wall = kit::bitmapClip::create(image("wall"), "stop", false)) {
            wall->gotoAndStop(top ? 2 : 1);
            wall->setScaleX(right ? -1 : 1);
            wall->setScaleY(top ? -1 : 1);
            wall->setPosition(right ? kWallWidth : 0, top ? kWallHeight : 0);
            holder->addChild(wall);
        }
        vGame->addChild(holder);
        vBCWallList[i] = holder;
    }

    // 5. The balls, one for each point of the layout; the ball starts to the left of its
    // point one time in four.
    vBCPlots.clear();
    vPlotList.clear();
    for (const Vec2& at : layoutBalls()) {
        plot ball;
        // Rounding makes the sides uneven: a chance of 0.2 gives 0.4, which rounds to 0 and means
        // left, while 0.3 gives 0.6, which rounds to 1, and 0.9 gives 1.8, which rounds to 2; both
        // of these mean right.
        const bool left = std::lround(chance() * 2) == 0;
        const double stray = kBallStray * chance();
        ball.vX = left ? at.x - stray : at.x + stray;
        ball.vY = at.y;
        ball.vRadius = kPlotRadius;
        auto picture = kit::bitmapClip::create(image("plots"), "stop", false);
        if (picture) {
            picture->setPosition(ball.vX, ball.vY);
            auto texture = picture->part("mcTexture");
            if (auto mask = library.create("G207_ball_mask"); mask && texture) {
                // The ball's ring covers the mask's edge, so it may cut hard, without a layer.
                mask->hardEdge = true;
                // The mask is a child of the picture, not of the texture, so it stays with the
                // ball while updatePlots slides the texture beneath it.
                picture->addChildAt(mask, 1);
                texture->setMask(mask);
                texture->setScale(kTextureScale);
            }
            if (vHalloween) {
                if (auto line = picture->part("mcLine")) line->gotoAndStop("halloween");
                if (texture) texture->setVisible(false);
            }
            vGame->addChild(picture);
        }
        // Stored even when the picture is null, so that one index means the same ball in both
        // lists; updatePlots pairs them by index.
        vBCPlots.push_back(picture);
        vPlotList.push_back(ball);
    }

    // 6. The cars, the players riding in them.
    for (int side = 0; side < 2; ++side) {
        auto& c = vBCCar[side];
        c = kit::bitmapClip::make<davuruv_car>(image(side == 0 ? "car1" : "car2"), "stop", false, nullptr,
                                                getHandicap(side));
        c->gotoAndStop(side + 1);
        // The smoke part stays hidden and serves as a place on the car: onStartGame hands it to
        // the particle manager as the source of the smoke.
        if (auto smoke = c->part("mcSmoke")) smoke->setVisible(false);
        c->init(kCarStart[side].x, kCarStart[side].y, kCarAngle[side], kCarRadius, kCarSpeed, kCarDamp, field::kWidth,
                field::kHeight);
        vGame->addChild(c);
        auto& puppet = vPuppet[side];
        puppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
        if (!puppet) continue;
        puppet->setScale(kPuppetScale);
        if (auto seat = c->part("mcPuppet")) seat->addChild(puppet);
    }

    // 7. The wheels on top.
    vWheels.build(*vGame, image("wheels"), kWheelStart);
    placeShadows();
    vMoveFrames = 0;
    vTestDirection = 1;
}

// The offset is the same whatever way a car faces, so the shadows all fall to the same side. The
// ball's shadow follows the picture of the first ball, so updatePlots has to place that picture
// before this runs.
void Game207::placeShadows()
{
    for (int side = 0; side < 2; ++side)
        if (const auto& s = vBCShadow[side]) {
            const davuruv_car& c = car(side);
            s->setPosition(c.vX + kShadowDist, c.vY + kShadowDist);
            s->setRotation(c.vAngle);
        }
    if (vBCBallShadow && !vBCPlots.empty() && vBCPlots.front())
        vBCBallShadow->setPosition(vBCPlots.front()->x() + kShadowDist, vBCPlots.front()->y() + kShadowDist);
}

void Game207::showHandHelp() { vWheels.showHelp(*this); }

void Game207::onStartGame()
{
    startGame();
    auto smokeArt = image("particle_smoke");
    for (int side = 0; side < 2; ++side) {
        davuruv_car& c = car(side);
        c.gotoAndPlay("anim,anim_end,loop");
        auto from = c.part("mcSmoke");
        if (!vBG || !smokeArt || !from) continue;
        // The smoke goes onto the pitch's clip, so it is drawn beneath all that was added to the
        // game after the pitch, cars included. The handle is kept because onEndGame stops the
        // smoke through it.
        vSmoke[side] = kit::particleManager::getInstance().startParticles(
            *vBG, std::shared_ptr<DisplayObject>(from), smokeArt,
            {.perFrame = 1, .waitFrames = 4, .total = -1, .lifeFrames = 40, .scaleTime = 0.5, .randomFrames = true,
             .scale = 1, .scaleRandom = 0, .gravity = 0, .speedXMax = 1, .speedXMin = -1, .speedYMax = 1,
             .speedYMin = -1, .damp = 0.98, .blend = "normal", .rotation = false, .randomSpeed = false});
    }
    vIA.hold(*this, vIA.centre());
}

// The wheels ----------------------------------------------------------------------------------

void Game207::onEventDown(const MyTouch& t) { vWheels.down(*this, vIA, t); }
void Game207::onEventMove(const MyTouch& t) { vWheels.move(t); }
void Game207::onEventUp(const MyTouch& t) { vWheels.up(t); }

// The frame -----------------------------------------------------------------------------------

void Game207::onFrame(double)
{
    if (!isRunning()) return;
    // Both cars move before any contact is tested, so the tests compare places of the same frame.
    // The goal lines used here are those the previous frame left behind, since updateWalls runs
    // later.
    car(0).move(goalLine(0), goalLine(1));
    car(1).move(goalLine(0), goalLine(1));
    // One countdown is shared by the knocks between cars and the hits on the ball. While it runs,
    // contacts still push and throw sparks but make no sound, so a lasting contact doesn't restart
    // the sound every frame.
    if (vSFXChocWait > 0) --vSFXChocWait;
    if (auto contact = car(0).checkCollision(car(1), getHandicap(1))) {
        if (vSFXChocWait <= 0) {
            vSFXChocWait = kChocWait;
            sfxChoc();
        }
        spark("particle_col", *contact);
    }
    // This comes before updatePlots because a hit moves the ball at once, perhaps into a wall or
    // past an edge; updatePlots then brings it back to the field's bounds before the goal test and
    // the drawing.
    checkCollisions();
    updatePlots();
    // Wheel 2 is turned for its player: its car heads the other way from the wheel's top.
    car(0).updateAngle(vWheels.angle(0), kTurnShare);
    car(1).updateAngle(vWheels.angle(1) + 180, kTurnShare);
    updateWalls();
    testGoal();
    placeShadows();
}

void Game207::testGoal()
{
    // One goal ends the game in the next frame: the ball still beyond the line then scores no
    // second time.
    if (vGoal >= 0 || vPlotList.empty() || isGameOver()) return;
    const double y = vPlotList.front().vY;
    // The test is strict, so a ball centred exactly on a line is not yet a goal. Side 0 scores at
    // the top line and side 1 at the bottom one, and the first ball of the list is the one that
    // counts.
    if (y < goalLine(0)) vGoal = 0;
    else if (y > goalLine(1)) vGoal = 1;
    else return;
    vInterface->setScore(vGoal == 0 ? 1 : 0, vGoal == 1 ? 1 : 0);
    if (const auto& p = vPuppet[vGoal]) p->animWin();
    if (const auto& p = vPuppet[1 - vGoal]) p->animLose();
    sfxPlay("g207_sfx_goal");
}

// Side 0 is the top line and side 1 the bottom one. The light clip holds the current height;
// without a light the line stays at its starting height, as updateWalls then has nothing to move.
double Game207::goalLine(int side) const
{
    const auto& light = vBCLight[side];
    return light ? light->y() : kLineStart[side];
}

Rect Game207::wallRect(size_t i) const
{
    const auto& w = vBCWallList[i];
    return w ? Rect{w->x(), w->y(), kWallWidth, kWallHeight} : Rect{};
}

void Game207::spark(const std::string& art, Vec2 at)
{
    auto picture = image(art);
    if (!picture) return;
    kit::particleManager::getInstance().startParticles(*vGame, Point{at.x, at.y}, picture, kSpark);
}

// The sign of the cross product tells on which side of the path from point 1 to point 2 the third
// point lies. As y grows downward, 1 means to the right of the path: going up from (0, 0) to (0,
// -10) with the third point at (5, -5) gives 50, hence 1. Points on one line, or a path of no
// length, give 0.
int Game207::triangleDirection(double x1, double y1, double x2, double y2, double x3, double y3)
{
    const double cross = (x2 - x1) * (y3 - y1) - (y2 - y1) * (x3 - x1);
    return cross > 0 ? 1 : cross < 0 ? -1 : 0;
}

void Game207::checkCollisions()
{
    for (plot& ball : vPlotList) {
        // The car tested first alternates from one ball test to the next.
        const std::array<int, 2> order = vTestDirection == 1 ? std::array<int, 2>{1, 0} : std::array<int, 2>{0, 1};
        // The order matters because the first car's hit already moves the ball before the second
        // car is tested. With a single ball the first test goes to car 1 in one frame and to car 0
        // in the next.
        vTestDirection = 1 - vTestDirection;
        for (int side : order) {
            davuruv_car& c = car(side);
            const double reach = c.reach() + ball.vRadius;
            const double dx = c.vX - ball.vX, dy = c.vY - ball.vY;
            const double d = std::hypot(dx, dy);
            if (!(d < reach)) continue;
            vLastTouch = side + 1;
            // Two centres on one point give no direction: no push for the pair this frame.
            if (d > 0) {
                const double ux = dx / d, uy = dy / d;
                const int h = c.vHandicap;
                // The unit vector points from ball to car, so the car is pushed along it and the
                // ball against it. The overlap is split by handicap, and the ball gets kKick on
                // top: with a handicap of 2 and an overlap of 10, the car recoils by 3 and the
                // ball is shot off by 7 plus kKick.
                const double recoil = (reach - d) * (0.5 - 0.1 * h);
                const double shot = (reach - d) * (0.5 + 0.1 * h) + kKick;
                c.vSpeedX += recoil * ux;
                c.vSpeedY += recoil * uy;
                // This is a whole step of the ball, not just a change of speed: it damps, adds the
                // shot and moves. With the step in updatePlots, a ball hit by one car moves twice
                // in that frame, and one hit by both cars three times.
                ball.updatePosition(-shot * ux, -shot * uy);
            }
            spark(side == 0 ? "particle_win1" : "particle_win2", {c.x() - dx / 2, c.y() - dy / 2});
            if (vSFXChocWait <= 0) {
                vSFXChocWait = kChocWait;
                sfxChoc();
            }
            const int turn = triangleDirection(c.vXOld, c.vYOld, c.vX, c.vY, ball.vX, ball.vY);
            // The spin's sign follows the side of the car's path on which the ball lies. A result
            // of 0, as for a car that has not moved, counts with the negative side.
            ball.vRotation += turn > 0 ? kSpinShare * d : -kSpinShare * d;
            ball.vRotation = std::clamp(ball.vRotation, -plot::kMaxSpin, plot::kMaxSpin);
        }
    }
    car(0).place();
    car(1).place();
}

void Game207::updatePlots()
{
    // The texture's offset is measured in the picture's units, while the art's period is given at
    // full size, so the period has to be scaled before the two are compared.
    const Vec2 period{kTexturePeriod.x * kTextureScale, kTexturePeriod.y * kTextureScale};
    for (size_t i = 0; i < vPlotList.size(); ++i) {
        plot& ball = vPlotList[i];
        ball.updatePosition();
        const double r = kPlotRadius;
        if (ball.vX < r) ball.vX = r, ball.vSpeedX = -ball.vSpeedX;
        else if (ball.vX > field::kWidth - r) ball.vX = field::kWidth - r, ball.vSpeedX = -ball.vSpeedX;
        // Across the field the ball's rim stops at the edge, but along it the centre may go as far
        // as the edge itself, with half the ball beyond, which leaves it more room to get past a
        // goal line.
        if (ball.vY < 0) ball.vY = 0, ball.vSpeedY = -ball.vSpeedY;
        else if (ball.vY > field::kHeight) ball.vY = field::kHeight, ball.vSpeedY = -ball.vSpeedY;
        for (size_t w = 0; w < vBCWallList.size(); ++w) checkRectangle(ball, wallRect(w));
        const auto& picture = i < vBCPlots.size() ? vBCPlots[i] : nullptr;
        if (!picture) continue;
        if (auto texture = picture->part("mcTexture")) {
            // The surface rolls with the ball's motion since the picture was placed, wrapped
            // by the texture's period, so that it never shows an edge.
            double tx = texture->x() + ball.vX - picture->x();
            // The difference is this frame's motion only as long as the picture still stands where
            // the last frame left it, so picture->setPosition has to come after this.
            double ty = texture->y() + ball.vY - picture->y();
            // With a period of 100, an offset of 48 and a motion of 5 give 53, which wraps to -47
            // and looks the same. A single correction is enough while the ball moves no more than
            // one period in a frame.
            if (tx > period.x / 2) tx -= period.x;
            else if (tx < -period.x / 2) tx += period.x;
            if (ty > period.y / 2) ty -= period.y;
            else if (ty < -period.y / 2) ty += period.y;
            texture->setPosition(tx, ty);
            // Cut to the ball's box, only that much of the texture is drawn; the mask's disc cuts
            // the rest.
            texture->scrollRect = Rect{(-kPlotRadius - tx) / kTextureScale, (-kPlotRadius - ty) / kTextureScale,
                                       2 * kPlotRadius / kTextureScale, 2 * kPlotRadius / kTextureScale};
        }
        picture->setPosition(ball.vX, ball.vY);
        if (vHalloween) {
            picture->setRotation(wrapDegrees(picture->rotation() + ball.vRotation));
            // The spin fades only in this look, where it is drawn: 20 becomes 19.6 in the next
            // frame. Otherwise it stays as the last hit left it, within the limit set there.
            ball.vRotation *= ball.vDamp;
        }
    }
}

// The box is widened by the ball's radius on all sides, and the ball's centre is tested against
// it. The axis with the smaller overlap is the one the ball is sent out along. For a box of 200 by
// 20 at the origin and a radius of 45, a ball at (100, 50) overlaps by 145 across and 15 down, so
// it is set below the box at y 65. Where the centre lies past the end of that face, the round
// corner decides instead.
void Game207::checkRectangle(plot& ball, Rect rect)
{
    const double r = ball.vRadius;
    const double hw = rect.w / 2 + r, hh = rect.h / 2 + r;
    const double cx = rect.x + rect.w / 2, cy = rect.y + rect.h / 2;
    const double dx = ball.vX - cx, dy = ball.vY - cy;
    if (!(std::abs(dx) < hw && std::abs(dy) < hh)) return;
    if (hw - std::abs(dx) < hh - std::abs(dy)) {
        const bool left = dx < 0;
        const double side = left ? rect.x : rect.x + rect.w;
        if (ball.vY > rect.y + rect.h) checkCorner(ball, {side, rect.y + rect.h});
        else if (ball.vY < rect.y) checkCorner(ball, {side, rect.y});
        else {
            ball.vX = left ? cx - hw : cx + hw;
            // The speed is turned only when it points into the wall. A ball already on its way out
            // would otherwise be sent back in.
            if (left ? ball.vSpeedX > 0 : ball.vSpeedX < 0) ball.vSpeedX = -ball.vSpeedX;
        }
    } else {
        const bool above = dy < 0;
        const double edge = above ? rect.y : rect.y + rect.h;
        if (ball.vX < rect.x) checkCorner(ball, {rect.x, edge});
        else if (ball.vX > rect.x + rect.w) checkCorner(ball, {rect.x + rect.w, edge});
        else {
            ball.vY = above ? cy - hh : cy + hh;
            if (above ? ball.vSpeedY > 0 : ball.vSpeedY < 0) ball.vSpeedY = -ball.vSpeedY;
        }
    }
}

// A corner changes the ball's speed and not its place, pushing harder the deeper the ball sits.
// With a radius of 45, an offset of (18, 24) is a distance of 30, so with no bounce the push of 15
// adds (9, 12). A centre exactly on the corner has no direction and is left alone, which also
// avoids dividing by zero.
void Game207::checkCorner(plot& ball, Vec2 corner, double bounce)
{
    const double dx = ball.vX - corner.x, dy = ball.vY - corner.y;
    const double d = std::hypot(dx, dy);
    if (!(d < ball.vRadius) || d == 0) return;
    const double push = ball.vRadius - d + bounce;
    ball.vSpeedX += push * dx / d;
    ball.vSpeedY += push * dy / d;
}

// Walls, lights and lines are worked out afresh from the time played rather than moved on by a
// step, so a skipped or repeated frame can't make them drift.
void Game207::updateWalls()
{
    const int t = vInterface->getTimerPlayed();
    if (t <= 0) return;
    // Side 0 attacks the top goal (walls 0 and 1, light 1), side 1 the bottom one.
    for (int side = 0; side < 2; ++side) {
        const double open = kOpenMs - kOpenMsPerHandicap * getHandicap(side);
        // Grows from 0 to 1 while the goal opens. At 0.25 each wall of the pair has slid a quarter
        // of its width out of the field and the light has a quarter of its full width.
        const double k = std::min(double(t), open) / open;
        const auto& left = vBCWallList[size_t(2 * side)];
        const auto& right = vBCWallList[size_t(2 * side + 1)];
        if (left) left->setX(-kWallWidth * k);
        if (right) right->setX(field::kWidth - kWallWidth * (1 - k));
        const auto& light = vBCLight[side];
        if (light) light->setScaleX(kLightScale * k);
        if (t <= open) continue;
        // Once the walls are gone the line itself moves into the field, the top one down and the
        // bottom one up, and stops after kLineTravel. The ball then has less far to go, and the
        // cars' band narrows with it.
        const double k2 = std::min(t - open, double(kTravelMs)) / kTravelMs;
        if (light) light->setY(side == 0 ? kLineStart[0] + kLineTravel * k2 : kLineStart[1] - kLineTravel * k2);
        // Hidden walls are still tested against the ball, but at full opening they lie wholly
        // outside the field. The ball's centre keeps a radius away from the side edges, and the
        // strict comparison in checkRectangle then finds no contact.
        if (left) left->setVisible(false);
        if (right) right->setVisible(false);
    }
}

// The computer --------------------------------------------------------------------------------

Vec2 Game207::planTarget()
{
    const plot& ball = vPlotList.front();
    const davuruv_car& c = car(1);
    const int level = iaLevel();
    if (level != 2 && level != 3) {
        // On the other levels the computer drives at the ball itself, missing by up to kIAJitter
        // on each axis: a chance of 0 gives -kIAJitter and 0.5 gives no error.
        const double jx = iaChance() * 2 * kIAJitter - kIAJitter;
        const double jy = iaChance() * 2 * kIAJitter - kIAJitter;
        vMoveFrames = kIAPlanFrames + kIAPlanFrames * iaChance();
        return {ball.vX + jx, ball.vY + jy};
    }
    const double r = ball.vRadius;
    Vec2 target;
    // Car 1 scores at the bottom line, so it has to strike the ball from above; from below or
    // level with it, a hit would send the ball towards its own loss or merely sideways.
    if (c.vY >= ball.vY) {
        // Below the ball: first round it, to its own side and above it.
        const double r1 = iaChance(), r2 = iaChance();
        // The target lies 3 to 6 radii above the ball, 4.5 for a chance of 0.5, and the same range
        // to the side on which the car already is. The limits keep the point inside the field when
        // the ball is near an edge.
        target.y = std::max(kIATopMost, ball.vY - r * (3 + 3 * r1));
        target.x = c.vX < ball.vX ? std::max(kIASideMost, ball.vX - r * (3 + 3 * r2))
                                  : std::min(field::kWidth - kIASideMost, ball.vX + r * (3 + 3 * r2));
    } else {
        // Above it: head level with the ball, beyond it from the car, so that the turn brings
        // the car down into it.
        const double beyond = r * 0.1 * std::abs(ball.vX - c.vX);
        target.y = ball.vY;
        target.x = c.vX < ball.vX ? std::min(field::kWidth - kIASideMost, ball.vX + beyond)
                                  : std::max(kIASideMost, ball.vX - beyond);
    }
    // On level 3 the wait of 1 runs out in the next frame, so the computer plans anew each frame.
    // Level 2 keeps a plan for one to two times kIAPlanFrames.
    vMoveFrames = level == 2 ? kIAPlanFrames + kIAPlanFrames * iaChance() : 1;
    return target;
}

void Game207::onFrameIA(double)
{
    if (vPlotList.empty()) return;
    if (vMoveFrames > 0) vMoveFrames -= 1;
    if (vMoveFrames <= 0) {
        const Vec2 target = planTarget();
        const davuruv_car& c = car(1);
        // atan2 measures from the right, while heading 0 is up, hence the 90. A target straight to
        // the right gives 0 + 90 = 90, and one straight below gives 90 + 90 = 180, which is down
        // the field.
        vIA.setAim(std::atan2(target.y - c.vY, target.x - c.vX) * kDegrees + 90);
    }
    // Runs between plans too, so the wheel goes on being worked towards the last aim.
    vIA.step(*this);
}

// Pause and end -------------------------------------------------------------------------------

void Game207::onPauseGame() { vWheels.release(*this, vIA); }

void Game207::onEndGame(int winner)
{
    for (const auto& e : vSmoke)
        if (e) e->stopParticles(false);
    // Side 0 scoring off the computer's car, the last to touch the ball.
    if (winner == 0 && vLastTouch == 2) submitAchieve();
    // The puppets reacted at the goal; a draw at the time-out shows no reaction.
}

void Game207::addHashState(StateHash& hash) const
{
    // Asked for at any moment, also once the game has let its cars go.
    for (const auto& c : vBCCar)
        if (c)
            hash.add(c->vX, c->vY, c->vAngle, c->vSpeed, c->vSpeedX, c->vSpeedY);
    for (const plot& ball : vPlotList)
        hash.add(ball.vX, ball.vY, ball.vSpeedX, ball.vSpeedY, ball.vRotation);
    hash.add(vIA.aim(), vIA.held(), vMoveFrames);
    // The waits and turn flags are included because two matches with the same places and speeds
    // can still part ways later, for instance over which car is tested first.
    hash.add(vWheels.holder(0), vWheels.holder(1), vLastTouch, vSFXChocWait, vTestDirection, vGoal);
}

} // namespace vyra::game207
