/*
 * Simulates a vertical bounce between a springy sofa and the movable slab. Gravity, sofa, slab and
 * jump all add to vForce, which update() turns into speed once per frame and then clears. onUp()
 * relies on the depth that the last onFrame() stored in vTrampolineDiff, and its jump takes effect
 * in the next update().
 */
#include "Games/Game116/Jumper.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Game116/Game116.hpp"
#include "Games/ModeLink.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra::game116 {

Jumper::Jumper(Game116& g, int side) : game(g), vSide(side)
{
    vDustPos = side == 0 ? Vec2{Game116::kWidth / 2, 0.97 * Game116::kHeight}
                         : Vec2{Game116::kWidth / 2, 0.03 * Game116::kHeight};
    vGraf = Sprite::make();
    vGraf->setPosition(Game116::kWidth / 2, side == 0 ? Game116::kHeight : 0);
    if (side == 1) vGraf->setRotation(180);
    game.layerJumpers->addChild(vGraf);
    vTrampoline = Runtime::get().library().create("G116_Sofa");
    if (vTrampoline) {
        vTrampoline->gotoAndStop(1);
        vGraf->addChild(vTrampoline);
    }
    vPuppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
    if (vPuppet) {
        vPuppet->setScale(kPuppetScale);
        if (vPuppet) vPuppet->hideShadow();
        vGraf->addChild(vPuppet);
    }
    // Steps the bounce through 0.1 s in all, so that the sofa, the depth and the puppet's place
    // are already set when the game first shows them. It needs the sofa and the puppet made above.
    for (double dt : {0.0, 0.01, 0.02, 0.03, 0.04}) onFrame(dt);
}

// The head stands kPersoHeight above the feet. With vPos.y = -360 it is 494 from the edge; a slab
// at distance 480 gives an overlap of 14.
double Jumper::overlap() const { return (kPersoHeight - vPos.y) - game.roofDistance(vSide); }

double Jumper::jumpStrength(double s, int handicap)
{
    // The lower bound keeps the base of the power from going negative. Without handicap, depths up
    // to about 23 all give 10000, and depth 80 gives 24000, so 10000 + 17000 = 27000; the fourth
    // power keeps middle depths close to the minimum.
    double f = std::max(7000.0, 300 * s * (1 + 0.1 * handicap));
    return 10000 + 17000 * std::pow((f - 7000) / 17000, 4);
}

double Jumper::speedFactor(double speedY, bool perfect)
{
    const int v = perfect ? 0 : int(std::trunc(std::abs(speedY)));
    // The factor has a step at speed 75: there it is 0.5 + 0.4 = 0.9, while 76 gives 0.5. A
    // perfect release gets 1.4 * 1.4 = 1.96, and one at speed 30 on the way up 1.2 * 1.2 = 1.44.
    double m = 1 - v / 150.0;
    if (m < 0.5)
        m = 0.5;
    else
        m += 0.4;
    if (perfect)
        m *= 1.4;
    else if (speedY < 0)
        m *= 1.2;
    return m;
}

void Jumper::onDown()
{
    if (vPuppet) vPuppet->animButtonPress();
}

void Jumper::onUp()
{
    const double s = vTrampolineDiff;
    // Off the sofa there is nothing to push against, so only the pose changes.
    if (s <= 0) {
        if (vPuppet) vPuppet->animButtonRelease();
        return;
    }
    double f = jumpStrength(s, game.handicapOf(vSide));
    if (auto art = game.image("particle_dust"))
        kit::particleManager::getInstance().showParticles(
            *game.vGame, Point{vDustPos.x, vDustPos.y}, art,
            {.power = std::min(0.5, f / 12000), .side = vSide, .fast = true, .sided = true, .spin = true,
             .endless = false, .speed = 0.55});
    // Allows one burst at the slab per jump; onFrame() clears it at the first contact.
    vCanParticleRoof = true;
    const int v = int(std::trunc(std::abs(vSpeed.y)));
    const bool perfect = v < 10 && s > 40;
    if (perfect) game.showPerfect(vSide);
    const double m = speedFactor(vSpeed.y, perfect);
    game.playJumpSound(perfect);
    // Any jump from the sofa gets at least 15000, which is 15000 / 25 = 600 units of upward speed.
    f = std::max(15000.0, f * m);
    addForce({0, -f});
    if (vPuppet) vPuppet->animButtonRelease();
}

void Jumper::onFrame(double dt)
{
    addForce({0, kGravity * dt});
    const double s = vPos.y - kGround;
    if (s > 0) {
        onTunnelCollision({0, -1}, s);
        showSofa(std::clamp(int(std::trunc(s / 5)), 1, kSofaFrames));
        // Only sinking is braked; the way up keeps its full speed.
        if (vSpeed.y > 0) vSpeed.y *= 0.9;
    } else {
        showSofa(1);
    }
    vTrampolineDiff = s;
    const double d = overlap();
    if (d > 0) {
        game.moveRoof(vSide, d);
        // The slab pushes back in proportion to the speed: at 1000 the force is 20 * 10 = 200,
        // which changes the speed by 200 / 25 = 8 per frame.
        onTunnelCollision({0, 1}, std::abs(vSpeed.y) / 100);
        if (vCanParticleRoof) {
            vCanParticleRoof = false;
            game.roofContact(vSide, std::abs(vSpeed.y));
        }
    }
    update(dt);
}

void Jumper::showSofa(int frame)
{
    if (vTrampoline && vTrampoline->currentFrame() != frame) vTrampoline->gotoAndStop(frame);
}

void Jumper::update(double dt)
{
    // No dt here, since forces count as impulses. Gravity brings its own dt and so amounts to
    // 30000 / 25 = 1200 units per second squared.
    vSpeed = vSpeed + vForce * (1 / kMass);
    const double len = vSpeed.length();
    if (len > kSpeedMax) vSpeed = vSpeed * (kSpeedMax / len);
    addDamp(kDamp);
    vForce = {0, 0};
    vPos.y += vSpeed.y * dt;
    redraw();
}

void Jumper::redraw()
{
    if (!vPuppet) return;
    const double s = vPos.y - kGround;
    // Only the picture is changed here, never vPos: a sink of 20 is drawn as 11, and a head past
    // the slab is drawn level with it.
    double y = s <= 0 ? vPos.y : kGround + 0.55 * s;
    const double d = overlap();
    if (d > 0) y += d;
    if (vSide == 1 && game.iaLevelOf() == 1) y -= 40 * (1 - std::abs(d) / 600);
    vPuppet->setPosition(0, y);
}

void Jumper::verifRoofPos()
{
    const double d = overlap();
    // A head may stay up to 25 past the slab, which keeps it pushing in later frames. At 40 the
    // jumper is moved back by 15 and loses a tenth of its speed.
    if (d > 25) {
        vPos.y += d - 25;
        vSpeed.y *= 0.9;
    }
}

} // namespace vyra::game116
