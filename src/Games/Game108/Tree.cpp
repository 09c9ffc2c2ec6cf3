#include "Games/Game108/Tree.hpp"

#include <cmath>

#include "Games/Field.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "Games/GameXXX.hpp"

namespace vyra::game108 {

namespace {
constexpr double kH = field::kHeight;
constexpr int kVariants = 4; // frames 2 to 5
} // namespace

Tree::Tree(std::shared_ptr<kit::mcToBitmapAS3> section) : vGraf(Sprite::make()), vSection(std::move(section)) {}

void Tree::init()
{
    while (yMax < 2 * kH) addSection();
}

void Tree::addSection()
{
    yMax += kSectionHeight;
    auto clip = kit::bitmapClip::create(vSection);
    int frame = 1;
    if (GameXXX::chance() > 0.5)
        frame = 2 + std::min(kVariants - 1, int(std::floor(GameXXX::chance() * kVariants)));
    clip->gotoAndStop(frame);
    clip->setY(-yMax);
    vGraf->addChild(clip);
    vTroncons.push_back(clip);
    if (vTroncons.size() > kMaxSections) {
        vTroncons.front()->removeFromParent();
        vTroncons.erase(vTroncons.begin());
    }
}

void Tree::setPos(double progress)
{
    const double y = 1.5 * kH + progress;
    vGraf->setY(y);
    if (y + kH / 2 > yMax) addSection();
}

} // namespace vyra::game108
