/*
 * Carries a part from its drift through a finger's drag and a flight onto a building, and plays
 * out what the landing does. Drag freezes the part where it is and draws a line to the finger; a
 * release over an open building calls Part::moveTo, and the end of that flight calls
 * Building::addPart, which stacks, blasts or completes. The building is busy from the start of the
 * flight until the part has landed, or until resetBuilding when addPart returned false, so it
 * deals with one part at a time. isMoving is true only while a part drifts.
 */
#include <algorithm>
#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Common/ScoreLabel.hpp"
#include "Games/Game123/Game123.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game123 {

namespace {
constexpr double kFlightSeconds = 0.5;
constexpr double kBlastSeconds = 0.3;
// Longer than kBlastSeconds, so the parts have faded out before resetBuilding destroys them.
constexpr double kBlastReset = 0.35;
constexpr double kCompleteWait = 0.5;
constexpr double kCompleteFade = 0.3;
constexpr double kPopupShift = 60;
constexpr double kParticleInside = 35;
/// A part this far past the far end of its drift is gone for good.
constexpr double kGoneX = 200;

} // namespace

int Part::vLastDir = 1;

// Part ----------------------------------------------------------------------------------------

Part::Part(Game123& game, int floor) : vGameRef(game), vFloor(floor)
{
    vGraf = Sprite::make();
    vGrafClip = kit::bitmapClip::create(game.image("building"), "stop", false);
    vGrafClip->gotoAndStop(vFloor);
    if (auto bloc = vGrafClip->part("mcBloc")) {
        bloc->gotoAndStop(1 + int(std::floor(bloc->frameCount() * GameXXX::chance())));
        if (GameXXX::chance() < 0.5) bloc->setScaleX(-bloc->scaleX());
    }
    double turn = GameXXX::chance() < 0.5 ? 180 : 0;
    if (vFloor == kRoof) turn += 90;
    vGrafClip->setRotation(turn);
    vGraf->addChild(vGrafClip);
    // Speeds run from 50 to 150 units a second, and the sign flips with each new part, so they
    // enter from alternate ends.
    vSpeed = (50 + 100 * GameXXX::chance()) * vLastDir;
    vLastDir = -vLastDir;
    setStartX(vSpeed > 0 ? -200 : Game123::kWidth + 200);
    vAmplitude = 50 + 75 * GameXXX::chance();
    vTime = 10 * GameXXX::chance();
    vOmega = 1 + GameXXX::chance();
}

void Part::setStartX(double x)
{
    vX = x;
    vGraf->setX(x);
}

void Part::update(double dt)
{
    // vTime stops along with vX, so a part let go carries on from the very point where it was
    // held.
    if (!isMoving) return;
    vTime += dt;
    vX += vSpeed * dt;
    vGraf->setPosition(vX, Game123::kHeight / 2 + vAmplitude * std::cos(vOmega * vTime));
    // Shrinks a part near the ends of its drift: at 20 past the 0.75 limit the scale is 1 - 20 /
    // 50 = 0.6, and from 50 on it is 0.
    const double e = std::abs(vX - Game123::kBandX) - 0.75 * Game123::kLimitDragX;
    if (e > 0) vGraf->setScale(1 - std::min(1.0, e / 50));
}

bool Part::gone() const
{
    // The direction counts because a new part starts 200 outside the end it comes from and must
    // not be taken for one that has left.
    return isMoving && ((vSpeed > 0 && vX > Game123::kWidth + kGoneX) || (vSpeed < 0 && vX < -kGoneX));
}

void Part::moveTo(Building& building)
{
    vBuilding = &building;
    isMoving = false;
    // Set before the flight, so getBuildingHit refuses further drops and the height aimed at below
    // cannot change meanwhile.
    building.isBusy = true;
    Game123& game = vGameRef;
    Building* target = &building;
    // The landing needs a shared pointer to this part, which is found in vParts, so the part must
    // still be listed there. The weak copy lets the landing do nothing if the part is gone by
    // then.
    std::shared_ptr<Part> self;
    for (auto& p : game.vParts)
        if (p.get() == this) self = p;
    std::weak_ptr<Part> weak = self;
    game.tweens().to(game.scope(), vGraf, kFlightSeconds,
                     {{Prop::X, building.vPos},
                      {Prop::Y, building.getHeight()},
                      {Prop::Rotation, building.vSide == 0 ? 0.0 : 180.0},
                      {Prop::Scale, Building::kPartScale}},
                     {.ease = Ease::QuadOut, .onComplete = [&game, target, weak] {
                          auto part = weak.lock();
                          if (!part) return;
                          game.endSideDrag(target->vSide);
                          // On false the building stays busy until the delayed resetBuilding, so
                          // nothing lands on a blast or a finished roof.
                          if (target->addPart(part)) target->isBusy = false;
                          const double top = target->getHeight();
                          if (auto art = game.image("particle_build"))
                              kit::particleManager::getInstance().showParticles(
                                  game, Point{Game123::kWidth / 2, target->vSide == 0 ? top + kParticleInside : top - kParticleInside},
                                  art,
                                  {.power = 0.25, .side = target->vSide, .fast = true, .sided = true, .spin = true,
                                   .endless = false, .speed = 0.5});
                      }});
    game.tweens().to(game.scope(), vGrafClip, kFlightSeconds, {{Prop::Rotation, 0}}, {.ease = Ease::QuadOut});
}

void Part::destroy()
{
    if (vGraf) vGraf->removeFromParent();
    if (vGrafClip) vGrafClip->destroy();
}

// Building ------------------------------------------------------------------------------------

Building::Building(Game123& game, int side, double x) : vGameRef(game), vSide(side), vPos(x)
{
    vGraf = Sprite::make();
    vGraf->setPosition(x, baseY());
    if (side == 1) vGraf->setRotation(180);
    game.layerBuilding->addChild(vGraf);
}

double Building::baseY() const { return vSide == 0 ? Game123::kBuildingY0 : Game123::kBuildingY1; }

// kStep is 80 * 0.375 = 30, so three floors put the top 90 from the base, towards the middle on
// either side.
double Building::getHeight() const { return vSide == 0 ? baseY() - vHeight : baseY() + vHeight; }

void Building::resetBuilding()
{
    vHeight = 0;
    vFloor = 0;
    for (auto& part : vParts) part->destroy();
    vParts.clear();
    vGraf->removeChildren();
    vGraf->setScale(1);
    isBusy = false;
}

bool Building::addPart(const std::shared_ptr<Part>& part)
{
    Game123& game = vGameRef;
    game.unregisterPart(part.get());
    vParts.push_back(part);
    // Index 0 draws the new part behind the floors below it. The new parent has its own
    // coordinates, so position, turn and scale are set afresh.
    vGraf->addChildAt(part->vGraf, 0);
    part->vGraf->setPosition(0, -vHeight);
    part->vGraf->setRotation(0);
    part->vGraf->setScale(kPartScale);
    part->vGrafClip->setRotation(0);

    auto* puppet = game.puppet(vSide);
    // An empty building has type 0, so its first part always fits, and equal types fit too. A part
    // of 2 on a top of 3 blows up; it is already in vParts, so it goes with the rest, and the
    // points scored stay.
    if (part->vFloor < vFloor) {
        if (puppet) puppet->animBad();
        game.sfxBad();
        if (vSide == 0) game.vAchieveOk = false;
        explode();
        return false;
    }
    game.sfxGood();
    const double formerHeight = vHeight;
    vHeight += kStep;
    vFloor = part->vFloor;
    // Counts the new part: three floors score 1 + 2 + 3 = 6, and a roof as the fourth adds 4 now
    // and 4 again in complete().
    const int n = int(vParts.size());
    if (n <= Game123::kMaxPopup)
        showScoreLabel(game, "infoscore" + std::to_string(n),
                       {vPos, vSide == 0 ? baseY() - formerHeight : baseY() + formerHeight}, vSide * 180.0);
    game.addScore(vSide, n);
    if (puppet) puppet->animGood();
    if (part->vFloor == Part::kRoof) {
        complete(n);
        return false;
    }
    // A roof laid on the empty site has returned already, so it does not count as a building
    // started.
    if (vSide == 0 && n == 1) ++game.vNbBuildingStarted;
    return true;
}

void Building::explode()
{
    Game123& game = vGameRef;
    for (auto& part : vParts) {
        const double turn = (10 + std::floor(30 * GameXXX::chance())) * (GameXXX::chance() < 0.5 ? -1 : 1);
        game.tweens().to(game.scope(), part->vGraf, kBlastSeconds,
                         {{Prop::Scale, 2 * kPartScale}, {Prop::Rotation, part->vGraf->rotation() + turn}, {Prop::Alpha, 0}},
                         {.ease = Ease::QuadOut});
    }
    game.delayedCall(kBlastReset, [this] { resetBuilding(); });
}

void Building::complete(int count)
{
    Game123& game = vGameRef;
    kit::Toolz::doBump(vGraf);
    // The building stays busy through both waits, 0.5 + 0.3 s, so its height is unchanged when the
    // label is shown.
    game.delayedCall(kCompleteWait, [this, count] {
        Game123& g = vGameRef;
        for (auto& part : vParts) g.tweens().to(g.scope(), part->vGraf, kCompleteFade, {{Prop::Alpha, 0}});
        if (count <= Game123::kMaxPopup)
            showScoreLabel(g, "infoscorebis" + std::to_string(count),
                           {vSide == 0 ? vPos + kPopupShift : vPos - kPopupShift, getHeight()}, vSide * 180.0);
        g.addScore(vSide, count);
        g.delayedCall(kCompleteFade, [this] { resetBuilding(); });
    });
}

// Drag ----------------------------------------------------------------------------------------

Drag::Drag(Game123& game, std::shared_ptr<Part> part, const MyTouch& touch)
    : vGameRef(game), vPart(std::move(part)), vTouchId(touch.id)
{
    vPart->isMoving = false;
    auto* layer = game.layerPart.get();
    layer->setChildIndex(vPart->vGraf.get(), layer->numChildren() - 1);
    const double px = vPart->vGraf->x();
    const double py = vPart->vGraf->y();
    vHighlight = kit::bitmapClip::create(game.image("highlight"));
    vHighlight->gotoAndStop(vPart->vFloor);
    vHighlight->setPosition(px, py);
    vHighlight->setRotation(vPart->vGrafClip->rotation());
    vHighlight->setScale(vPart->vGraf->scaleX());
    game.layerDrag->addChild(vHighlight);
    vLine = Sprite::make();
    vLine->setPosition(px, py);
    vLineClip = kit::bitmapClip::create(game.image("dragline"));
    vLineClip->setScaleX(0);
    vLine->addChild(vLineClip);
    game.layerDrag->addChild(vLine);
    vArrow = kit::bitmapClip::create(game.image("arrowend"));
    vArrow->setPosition(touch.x, touch.y);
    game.layerDrag->addChild(vArrow);
}

void Drag::onEventMove(const MyTouch& touch)
{
    const double dx = touch.x - vLine->x();
    const double dy = touch.y - vLine->y();
    const double angle = std::atan2(dy, dx) * kDegrees;
    vLine->setRotation(0);
    vLineClip->setScaleX((std::hypot(dx, dy) + 3) / Game123::kLineArtLength);
    vLine->setRotation(angle);
    vArrow->setPosition(touch.x, touch.y);
    vArrow->setRotation(angle);

    int zone = -1;
    if (touch.y > 0.65 * Game123::kHeight) zone = 0;
    if (touch.y < 0.35 * Game123::kHeight) zone = 1;
    if (zone < 0) {
        vGameRef.stopSideDrag(this);
        return;
    }
    // A zone whose slot another drag holds ends this drag as a release at this point. The drag
    // deletes itself in the process, so nothing may follow.
    if (!vGameRef.canSideDrag(zone, this)) onEventUp(touch);
}

void Drag::onEventUp(const MyTouch& touch)
{
    if (vDone) return;
    Game123& game = vGameRef;
    Building* target = nullptr;
    // A release in the middle third of the height goes nowhere. When the computer plays, only its
    // own touches may drop on building 1.
    if (std::abs(touch.y - Game123::kHeight / 2) >= Game123::kHeight / 6) {
        target = game.getBuildingHit(touch.x, touch.y);
        if (target && game.iaLevel() > 0 && target->vSide == 1 && !touch.isIA) target = nullptr;
    }
    if (target) {
        vPart->moveTo(*target);
        // Emptied so that finish() does not set the flying part drifting again. A slot taken on
        // this side stays taken until the landing frees it.
        vPart.reset();
    } else {
        game.stopSideDrag(this);
    }
    finish();
}

void Drag::cancel()
{
    vGameRef.stopSideDrag(this);
    finish();
}

void Drag::finish()
{
    vDone = true;
    if (vPart) vPart->isMoving = true;
    for (auto* o : {static_cast<DisplayObject*>(vLine.get()), static_cast<DisplayObject*>(vArrow.get()),
                    static_cast<DisplayObject*>(vHighlight.get())})
        if (o) o->removeFromParent();
    vGameRef.removeDrag(this); // deletes this
}

} // namespace vyra::game123
