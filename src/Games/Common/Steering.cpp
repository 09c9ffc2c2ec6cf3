/*
 * Turns wheels by the angle of a finger, for people and for the computer. On the computer's side,
 * begin sets an aim, and step moves the held angle toward it and then drags a simulated finger to
 * match. SteeringWheels maps finger ids to wheels, with -1 for a free one, and turns a wheel as
 * its finger moves. The two classes meet in down and release, where the wheels end or restart the
 * computer's drag.
 */
#include "Games/Common/Steering.hpp"

#include <cmath>

#include <algorithm>

#include "Games/Common/Angles.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "bitmapkit/bitmapClip.hpp"

namespace vyra {

Steering::Steering(Vec2 centre, double radius, double offset, SteeringLevels levels)
    : vCentre(centre), vRadius(radius), vOffset(offset), vLevels(levels)
{
}

namespace {
// The clamp keeps the index inside the four-entry level tables, whatever level the game reports.
size_t levelIndex(const GameXXX& game) { return size_t(std::clamp(game.iaLevel(), 0, 3)); }
} // namespace

void Steering::begin(GameXXX& game, double heading)
{
    reset(heading);
    const double stray = vLevels.stray[levelIndex(game)];
    // With a stray of 10, a draw of 0.25 gives heading + 5 - 10, so the aim is 5 degrees short.
    // The held angle stays at heading, and later steps have to close that gap.
    if (stray > 0) setAim(heading + game.iaChance() * 2 * stray - stray);
    drop();
}

void Steering::hold(GameXXX& game, Vec2 at)
{
    if (game.iaLevel() > 0 && !game.isGameOver()) press(game, at);
}

void Steering::step(GameXXX& game)
{
    // The held angle must change first, because moveFinger reads it to place the finger.
    follow(vLevels.follow[levelIndex(game)]);
    moveFinger(game);
}

void Steering::reset(double angle)
{
    vAim = vHeld = wrapDegrees(angle);
    vLastTurn = 0;
}

void Steering::setAim(double angle) { vAim = wrapDegrees(angle); }

void Steering::follow(double share)
{
    // Wrapping the gap picks the short way round: aim 170 from held -170 is 340, wrapped to -20,
    // so a share of 0.5 turns by -10.
    vLastTurn = wrapDegrees(vAim - vHeld) * share;
    vHeld = wrapDegrees(vHeld + vLastTurn);
}

Vec2 Steering::fingerAt(double angle) const
{
    const double a = (angle + vOffset) / kDegrees;
    return {vCentre.x + vRadius * std::cos(a), vCentre.y + vRadius * std::sin(a)};
}

void Steering::press(GameXXX& game, Vec2 at)
{
    // The old drag has to end before vDrag is overwritten, or nothing here could end it any more.
    release(game);
    vDrag = game.iaStartCustomDrag(at.x, at.y);
}

void Steering::moveFinger(GameXXX& game) const
{
    if (!vDrag) return;
    const Vec2 p = finger();
    game.iaMoveCustomDrag(vDrag, p.x, p.y);
}

void Steering::release(GameXXX& game)
{
    if (!vDrag) return;
    // The member is emptied before the drag is ended, so code reached from that call already finds
    // no drag here.
    auto old = vDrag;
    vDrag.reset();
    game.iaEndCustomDrag(old);
}

// The players' wheels -----------------------------------------------------------------------

void SteeringWheels::place(int side, std::shared_ptr<kit::bitmapClip> wheel, Vec2 centre)
{
    // Kept so that centre still has an answer when the side has no picture.
    vStart[side] = centre;
    vID[side] = -1;
    vWheel[side] = std::move(wheel);
    if (const auto& w = vWheel[side]) {
        w->setPosition(centre.x, centre.y);
        w->setRotation(0);
    }
}

void SteeringWheels::build(Container& layer, const std::shared_ptr<kit::mcToBitmapAS3>& art, const Vec2 (&centres)[2])
{
    for (int side = 0; side < 2; ++side) {
        auto w = kit::bitmapClip::create(art, "stop", false);
        if (w) {
            w->gotoAndStop(side + 1);
            layer.addChild(w);
        }
        place(side, w, centres[side]);
    }
}

void SteeringWheels::showHelp(GameXXX& game) const
{
    for (int side = 0; side < 2; ++side) {
        if (!game.sideNeedHelp(side)) continue;
        const Vec2 from = centre(side);
        // Side 0 slides up the screen and side 1 down, each away from its own player.
        game.vInterface->handSlide(side, from, {from.x, from.y + (side == 0 ? -100 : 100)}, 1);
    }
}

double SteeringWheels::angle(int side) const
{
    const auto& w = vWheel[side];
    return w ? w->rotation() : 0;
}

void SteeringWheels::setAngle(int side, double a)
{
    if (const auto& w = vWheel[side]) w->setRotation(wrapDegrees(a));
}

Vec2 SteeringWheels::centre(int side) const
{
    const auto& w = vWheel[side];
    return w ? Vec2{w->x(), w->y()} : vStart[side];
}

// A finger straight above wheel 1 gives -90 + 90 = 0, and one straight below wheel 2 gives 90 - 90
// = 0, so each wheel is upright for its own player. Close to the centre a tiny movement would
// swing the angle widely, hence the dead zone.
void SteeringWheels::turnToward(int side, Vec2 p)
{
    const Vec2 c = centre(side);
    const double dx = p.x - c.x, dy = p.y - c.y;
    if (std::hypot(dx, dy) <= kDeadZone) return;
    // Wheel 2 is turned for the player at the top edge.
    setAngle(side, std::atan2(dy, dx) * kDegrees + (side == 0 ? 90 : -90));
}

void SteeringWheels::down(GameXXX& game, Steering& computer, const MyTouch& t)
{
    const int side = sideOf(t.y);
    // Against the computer only its own finger lands in the top half: its new drag replaces
    // its old one.
    if (side == 1 && game.iaLevel() > 0) {
        vID[1] = -1;
        computer.release(game);
    }
    // One finger holds at most one wheel, so taking this one gives up the other.
    int& other = vID[1 - side];
    if (other == t.id) other = -1;
    vID[side] = t.id;
    if (const auto& w = vWheel[side]) w->setPosition(t.x, t.y);
}

void SteeringWheels::move(const MyTouch& t)
{
    const Vec2 p{t.x, t.y};
    if (vID[0] == t.id) turnToward(0, p);
    else if (vID[1] == t.id) turnToward(1, p);
    // A holder that crosses the middle keeps turning its own wheel; the test on the other side's
    // id stops it from taking a second one.
    const int side = sideOf(t.y);
    if (vID[side] == -1 && vID[1 - side] != t.id) {
        vID[side] = t.id;
        turnToward(side, p);
    }
}

void SteeringWheels::up(const MyTouch& t)
{
    // Matched by id and not by half, since the finger may lift in the other half from its wheel.
    for (int& id : vID)
        if (id == t.id) id = -1;
}

void SteeringWheels::release(GameXXX& game, Steering& computer)
{
    // Ids are freed before the computer's finger goes down again, so its new touch meets free
    // wheels.
    vID = {-1, -1};
    computer.hold(game, computer.centre());
}

void SteeringWheels::clear()
{
    // Emptied pointers let clear run twice without destroying a picture again; afterwards angle
    // gives 0 and centre falls back to vStart.
    for (auto& w : vWheel)
        if (w) {
            w->destroy();
            w.reset();
        }
    vID = {-1, -1};
}

} // namespace vyra
