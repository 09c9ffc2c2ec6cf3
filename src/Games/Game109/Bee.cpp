#include "Games/Game109/Bee.hpp"

#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Game109/Game109.hpp"
#include "Games/ModeLink.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/bitmapClip.hpp"

namespace vyra::game109 {

namespace {
/// Where a puppet's face sits above its feet, unless its head says otherwise: the neck, then
/// the middle of the face hole above it.
constexpr double kNeckY = -222;
constexpr double kFaceAboveNeck = 88;
} // namespace

Bee::Bee(Game109& game) : Body(kTuning), vTable(game)
{
    vGraf = Sprite::make();
    if (auto art = game.image("palet")) vGraf->addChild(vPalet = kit::bitmapClip::create(art));
    // Each icon is the puppet's bust, its face on the puck's centre, cut square by a window
    // whose corners the rim above hides.
    auto window = Sprite::make();
    window->scrollRect = Rect{-kIconWindow, -kIconWindow, 2 * kIconWindow, 2 * kIconWindow};
    vGraf->addChild(window);
    vIconTurn = Sprite::make();
    window->addChild(vIconTurn);
    for (int side = 0; side < 2; ++side) {
        auto icon = ModeLink::get().puppet(side, MyPuppet::ANIM_ICON);
        vPuppet[side] = icon;
        if (!icon) continue;
        double faceY = kNeckY - kFaceAboveNeck;
        icon->hideShadow();
        if (icon->vPuppet)
            if (auto head = icon->vPuppet->part("mcHead")) faceY = head->y() - kFaceAboveNeck;
        icon->setScale(kIconScale);
        icon->setPosition(0, -faceY * kIconScale);
        vIconTurn->addChild(icon);
    }
    if (auto art = game.image("rim")) vGraf->addChild(vRim = kit::bitmapClip::create(art));
    getSide();
}

void Bee::setPos(double x, double y)
{
    vPos = {x, y};
    getSide();
    refresh();
}

void Bee::setRotation(double degrees)
{
    vRotation = degrees;
    for (DisplayObject* part : {static_cast<DisplayObject*>(vPalet.get()), static_cast<DisplayObject*>(vIconTurn.get()),
                                static_cast<DisplayObject*>(vRim.get())})
        if (part) part->setRotation(degrees);
}

void Bee::update(double dt)
{
    step(dt);
    if (!vStopped) refresh();
}

int Bee::getSide()
{
    const int side = vPos.y < Game109::kMidY ? 0 : 1;
    if (vSide != -1 && vSide != side) vTable.sfxGood();
    vSide = side;
    return side;
}

void Bee::setGrafSide(int side)
{
    vOwner = side;
    // The owner's colour: coral for side 0, lagoon for side 1.
    if (vPalet) vPalet->gotoAndStop(side + 1);
    if (vRim) vRim->gotoAndStop(side + 1);
    for (int s = 0; s < 2; ++s) {
        auto& icon = vPuppet[s];
        if (!icon) continue;
        icon->setVisible(s == side);
        icon->setAlpha(s == side ? 1 : 0);
    }
}

void Bee::refresh()
{
    const Vec2 moved{vPos.x - vGraf->x(), vPos.y - vGraf->y()};
    vGraf->setPosition(vPos.x, vPos.y);
    if (moved.length() > 1) setRotation(std::atan2(moved.y, moved.x) * kDegrees + 90);
}

void Bee::onEndGame(int winner)
{
    GameXXX::endFaces(vPuppet[0].get(), vPuppet[1].get(), winner);
}

} // namespace vyra::game109
