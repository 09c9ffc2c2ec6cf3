/*
 * Moves a slot car along the track's segments and runs the cycle of driving, being thrown off and
 * getting back in. Each frame sets the speed from the button state, advances the car, compares a
 * smoothed turning rate with the bend limit and last reports the distance driven. A throw starts a
 * flight tween, its end starts the run back, and the end of that calls carJoined, which allows
 * driving again. The game also calls carJoined to release the cars after the countdown; until then
 * a press is only remembered.
 */
#include "Games/Game118/Car.hpp"

#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Common/Vectors.hpp"
#include "Games/Game118/Game118.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game118 {

Car::Car(Game118& game, int side) : vSide(side), vDeltaLinePercent(side == 0 ? 1 : -1), vGameRef(game)
{
    vGraf = Sprite::make();
    vCar = kit::bitmapClip::create(game.image("car"));
    vCar->gotoAndStop(side + 1);
    vGraf->addChild(vCar);
    game.vGame->addChild(vGraf);
    vPilot = kit::bitmapClip::create(game.image("pilot"));
    if (side == 1)
        vPilot->gotoAndStop(2);
    else
        vPilot->gotoAndStop(std::string("Pilot"));
    game.vGame->addChild(vPilot);
    // vRunning is still false, so doMove places the car but not the pilot; the lines below seat
    // him with the same offset.
    doMove(0);
    const double across = (vGraf->rotation() + 90) / kDegrees;
    vPilot->setPosition(vGraf->x() + kSpaceCar * vDeltaLinePercent * std::cos(across),
                        vGraf->y() + kSpaceCar * vDeltaLinePercent * std::sin(across));
    vPilot->setRotation(vGraf->rotation());
}

// Each handicap step adds a tenth of the base: handicap 2 gives 85 * 1.2 = 102.
double Car::limitFall() const { return kLimitFall * (1 + 0.1 * vGameRef.handicapOf(vSide)); }

void Car::doMove(double s)
{
    const Track& track = vGameRef.vTrack;
    // Uses up s segment by segment: 7 into a segment of 10, s = 5 takes the 3 that are left and
    // ends 2 into the next. The guard ends the loop on a track whose segments have no length,
    // where s would never shrink.
    for (int guard = 0; guard < 4 * track.size(); ++guard) {
        const Vec2 a = track.getSpot(vSpot);
        const Vec2 b = track.nextSpot(vSpot);
        const double seg = std::hypot(b.x - a.x, b.y - a.y);
        if (vSpotDist + s <= seg) break;
        s -= seg - vSpotDist;
        vSpot = track.nextSpotId(vSpot);
        vSpotDist = 0;
    }
    vSpotDist += s;
    const Vec2 a = track.getSpot(vSpot);
    const Vec2 b = track.nextSpot(vSpot);
    const Vec2 along = scaledTo(b - a, vSpotDist);
    const double heading = std::atan2(b.y - a.y, b.x - a.x) * kDegrees;
    vGraf->setPosition(a.x + along.x, a.y + along.y);
    vGraf->setRotation(heading);
    // This offset is in vGraf's own turned frame, so it points across the road by itself. The
    // pilot hangs in vGame and needs it worked out with cos and sin.
    vCar->setPosition(0, kSpaceCar * vDeltaLinePercent);
    if (vRunning) {
        const double side = (heading + 90) / kDegrees;
        vPilot->setPosition(vGraf->x() + kSpaceCar * vDeltaLinePercent * std::cos(side),
                            vGraf->y() + kSpaceCar * vDeltaLinePercent * std::sin(side));
        vPilot->setRotation(heading);
    }
}

void Car::onFrame(double dt)
{
    const Vec2 before{vGraf->x(), vGraf->y()};
    const double rotBefore = vGraf->rotation();

    if (vAccel) {
        // The lower bound makes a standing car jump to 100 on its first accelerated frame; when
        // braking, anything under 100 becomes a full stop.
        vSpeed += kSpeedAdd * dt;
        if (vSpeed > kSpeedMax)
            vSpeed = kSpeedMax;
        else if (vSpeed < kSpeedMin)
            vSpeed = kSpeedMin;
    } else {
        vSpeed -= (vRunning ? 1 : kSlowOff) * kSpeedSlow * dt;
        if (vSpeed < kSpeedMin) vSpeed = 0;
    }

    const double s = vSpeed * dt;
    doMove(s);
    vDistDoneTotal += s;

    if (vRunning) {
        // Headings from atan2 jump by 360 at the half turn, so the difference is wrapped before
        // use.
        const double change = wrapDegrees(vGraf->rotation() - rotBefore);
        // A fading sum of turn times distance. At speed 1200 and dt 1/60 the car covers 20, so a
        // turn of 15 degrees gives 0.3 * 300 = 90, over the base limit of 85 at once; 10 degrees
        // give 60, then 78 if repeated.
        vDeltaRot = 0.3 * (vDeltaRot + change * vSpeed * dt);
        if (std::abs(vDeltaRot) > limitFall()) leaveRoad(before);
    }

    auto& particles = kit::particleManager::getInstance();
    if (vPilotOut) {
        vLastSmoke -= dt;
        if (vLastSmoke < 0) {
            vLastSmoke = (1 + vGameRef.chance()) * 0.1;
            if (auto art = vGameRef.image("perso_out"))
                particles.showParticles(*vGameRef.layerFX, Point{vPilot->x(), vPilot->y()}, art,
                                        {.power = 0.1, .side = -1, .fast = false, .sided = false, .spin = false,
                                         .speed = 0.25});
        }
    }
    if (vRunning) {
        vPilot->setRotation(vGraf->rotation());
        if (vAccel) {
            vLastSmoke -= dt;
            if (vLastSmoke < 0) {
                vLastSmoke = (1 + vGameRef.chance()) * 0.05;
                const double h = vGraf->rotation() / kDegrees;
                if (auto art = vGameRef.image("smoke"))
                    particles.showParticles(*vGameRef.layerFX,
                                            Point{vGraf->x() - 10 * std::cos(h), vGraf->y() - 10 * std::sin(h)}, art,
                                            {.power = 0.1, .side = -1, .fast = true, .sided = false, .spin = false,
                                             .speed = 0.25});
            }
        }
    }

    vGameRef.setProgress(vSide, vDistDoneTotal);
}

void Car::leaveRoad(Vec2 from)
{
    vRunning = false;
    // Ends the current hold: a finger kept down does not drive on after the return, a new press is
    // needed.
    vAccel = false;
    ++vRoadExits;
    vPilot->gotoAndStop(std::string("Fall"));
    // Thrown ahead, the way the car moved in this step (nowhere when it did not move).
    const Vec2 moved{vGraf->x() - from.x, vGraf->y() - from.y};
    // The throw grows with speed: at 600 he lands 120 ahead.
    const Vec2 to = Vec2{vGraf->x(), vGraf->y()} + scaledTo(moved, 0.2 * vSpeed);
    vGameRef.tweens().to(vGameRef.scope(), vPilot, kFlightSeconds, {{Prop::X, to.x}, {Prop::Y, to.y}},
                         {.onComplete = [this] { joinCar(); }});
    vGameRef.sfxPlay("g118_sfx_slip");
    vPilotOut = true;
    vLastSmoke = 0;
    vGameRef.onRoadExit(vSide);
}

void Car::joinCar()
{
    vPilotOut = false;
    vPilot->gotoAndPlay(std::string("Run,RunEnd,loop"));
    // The car's place is read once, which is enough because it stands by now: braking at 3.5 *
    // 1600 = 5600 per second, even 1200 is gone in about 0.2 s, half the flight time.
    const Vec2 car{vGraf->x(), vGraf->y()};
    const Vec2 me{vPilot->x(), vPilot->y()};
    vPilot->setRotation(std::atan2(me.y - car.y, me.x - car.x) * kDegrees + 180);
    const double duration = std::hypot(car.x - me.x, car.y - me.y) / kRunSpeed;
    vGameRef.tweens().to(vGameRef.scope(), vPilot, duration, {{Prop::X, car.x}, {Prop::Y, car.y}},
                         {.ease = Ease::Linear, .onComplete = [this] { carJoined(); }});
}

void Car::startDriving()
{
    vGameRef.sfxPlay(vGameRef.chance() < 0.5 ? "g118_sfx_motor1" : "g118_sfx_motor2");
    vAccel = true;
    vLastSmoke = 0;
}

void Car::onMDown()
{
    if (vRunning)
        startDriving();
    else
        vTapBefore = true;
}

void Car::onMUp()
{
    vAccel = false;
    // Letting go before the pilot is back also withdraws the remembered press.
    vTapBefore = false;
}

void Car::carJoined()
{
    vPilot->gotoAndStop(std::string("Pilot"));
    vRunning = true;
    if (vTapBefore) startDriving();
}

} // namespace vyra::game118
