/*
 * Lays out the piles of fruit pieces, covers them, clears them or hands them over, and keeps the
 * clock of the player still to choose. A pile makes its pieces and places their pictures at once;
 * takeDiamonds then passes them to the player, after which cleaning the pile no longer touches
 * them. Pictures leave by tween: the callbacks hold their own pointer, so a piece or countdown may
 * be dropped while its picture is still fading.
 */
#include "Games/Game124/Pieces.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/Angles.hpp"
#include "Games/Field.hpp"
#include "Games/Game124/Game124.hpp"
#include "Global.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game124 {

namespace {
constexpr double kFadeSeconds = 0.3;
constexpr double kMaskDelay = 0.5;
constexpr double kMaskSeconds = 0.5;
/// The Halloween look shows its own piece for the value 4.
constexpr int kHalloweenValue = 4;
constexpr int kHalloweenFrame = 7;

/// Fades a picture out over `seconds` (growing to `scale` when given), then takes it away.
void fadeAway(Game124& game, const std::shared_ptr<kit::bitmapClip>& graf, double seconds, double scale = 0)
{
    if (!graf) return;
    PropList to{{Prop::Alpha, 0}};
    if (scale > 0) to.push_back({Prop::Scale, scale});
    game.tweens().killTweensOf(graf.get());
    game.tweens().to(game.scope(), graf, seconds, to, {.onComplete = [graf] { graf->removeFromParent(); }});
}
} // namespace

// Pieces --------------------------------------------------------------------------------------

Diamond::Diamond(Game124& game, int value) : vGame(game), vValue(value)
{
    auto art = game.image("diamond");
    if (!art || !game.layerDiamond) return;
    vGraf = kit::bitmapClip::create(art);
    const bool halloween = Global::getPeriod() == "halloween";
    vGraf->gotoAndStop(halloween && value == kHalloweenValue ? kHalloweenFrame : value);
    game.layerDiamond->addChild(vGraf);
}

void Diamond::setPos(double x, double y, double rotation, double seconds)
{
    // vPos takes the destination at once, even while the picture is still on its way, so later
    // code can reckon from the resting place.
    vPos = {x, y};
    if (!vGraf || vRemoved) return;
    vGame.tweens().killTweensOf(vGraf.get());
    if (seconds <= 0) {
        vGraf->setPosition(x, y);
        vGraf->setRotation(rotation);
        return;
    }
    // The shorter way round to the resting turn.
    const double turn = vGraf->rotation() + wrapDegrees(rotation - vGraf->rotation());
    // From 350 degrees to a rest at 0 the difference wraps to 10, so the tween aims at 360 instead
    // of turning back through 350.
    vGame.tweens().to(vGame.scope(), vGraf, seconds, {{Prop::X, x}, {Prop::Y, y}, {Prop::Rotation, turn}});
}

void Diamond::remove(double seconds)
{
    if (vRemoved) return;
    vRemoved = true;
    fadeAway(vGame, vGraf, seconds);
}

void Diamond::explode()
{
    if (vRemoved) return;
    vRemoved = true;
    fadeAway(vGame, vGraf, kFadeSeconds, 2);
}

// Piles ---------------------------------------------------------------------------------------

Spot::Spot(Game124& game, int num) : vGame(game), vNum(num), vPos(centre(num)) {}

Vec2 Spot::centre(int num) { return {field::kWidth * (0.5 + 0.336 * (num - 1)), field::kHeight / 2.0}; }

void Spot::buildStack()
{
    std::vector<int> values{1, 2, 3, 4, 5};
    const std::vector<int> kinds = kit::Toolz::shuffleTab(values);
    std::vector<int> pool;
    // Three of the five shuffled kinds go in five times each, 15 pieces in all, so the largest
    // pile of 11 never runs past the pool.
    for (int k = 0; k < kKeptValues; ++k)
        for (int c = 0; c < kCopiesPerValue; ++c) pool.push_back(kinds[size_t(k)]);
    const std::vector<int> mixed = kit::Toolz::shuffleTab(pool);
    // A draw of 0.5 gives 4 + 4 = 8 pieces. The cap at 7 extras keeps a draw of exactly 1 from
    // making 12.
    const int n = kLeastPieces + std::min(kExtraPieces - 1, int(std::floor(GameXXX::chance() * kExtraPieces)));

    vDiamonds.clear();
    for (int i = 0; i < n; ++i) {
        auto piece = std::make_shared<Diamond>(vGame, mixed[size_t(i)]);
        Vec2 at;
        // The first piece passes at once, having no neighbours. If all 200 tries fail, the last
        // point is kept, so the distance is aimed at but not guaranteed.
        for (int tries = 0; tries < kPlacingTries; ++tries) {
            at = {vPos.x + kSpread * (GameXXX::chance() - 0.5), vPos.y + kSpread * (GameXXX::chance() - 0.5)};
            const bool apart = std::all_of(vDiamonds.begin(), vDiamonds.end(), [&](const auto& other) {
                return std::hypot(other->vPos.x - at.x, other->vPos.y - at.y) >= kMinApart;
            });
            if (apart) break;
        }
        piece->setPos(at.x, at.y, GameXXX::chance() * 360, 0);
        vDiamonds.push_back(piece);
    }
    if (auto art = vGame.image("mask"); art && vGame.layerMask) {
        vMask = kit::bitmapClip::create(art);
        vMask->setPosition(vPos.x, vPos.y);
        vGame.layerMask->addChild(vMask);
    }
    isOpen = true;
}

void Spot::removeMask()
{
    auto mask = vMask;
    // The member is emptied before the tween starts, so a second call finds no cover and cannot
    // start a second shrink.
    vMask.reset();
    if (!mask) return;
    vGame.tweens().to(vGame.scope(), mask, kMaskSeconds, {{Prop::Scale, 0}},
                      {.ease = Ease::BackIn, .delay = kMaskDelay, .onComplete = [mask] { mask->removeFromParent(); }});
}

void Spot::cleanDiamonds()
{
    for (const auto& piece : vDiamonds) piece->remove(kFadeSeconds);
    vDiamonds.clear();
}

std::vector<std::shared_ptr<Diamond>> Spot::takeDiamonds()
{
    auto pieces = std::move(vDiamonds);
    vDiamonds.clear();
    return pieces;
}

// The countdown -------------------------------------------------------------------------------

Countdown::Countdown(Game124& game, int side, int num) : vGame(game), vNum(num)
{
    auto art = game.image("countdown");
    if (!art || !game.layerMask) return;
    vGraf = kit::bitmapClip::create(art);
    const Vec2 at = Spot::centre(num);
    vGraf->setPosition(at.x, at.y);
    vGraf->setRotation(side == 0 ? 0 : 180);
    vGraf->gotoAndStop(1);
    game.layerMask->addChild(vGraf);
}

// Does not take the picture off its layer; the owner calls stop first.
Countdown::~Countdown() = default;

bool Countdown::onFrame(double dt)
{
    if (!vRunning) return false;
    vTimer += dt;
    // Three seconds are 180 steps: a hair of rounding must not add a 181st.
    constexpr double kSlack = 1e-9;
    // The clock starts at 1, so its whole part is the frame: 2.5 shows frame 2. The clamp holds a
    // long step at 4.
    if (vGraf) vGraf->gotoAndStop(std::clamp(int(std::floor(vTimer + kSlack)), 1, int(kEnd)));
    if (vTimer + kSlack < kEnd) return false;
    vRunning = false;
    return true;
}

void Countdown::stop()
{
    vRunning = false;
    fadeAway(vGame, vGraf, kFadeSeconds);
    vGraf.reset();
}

} // namespace vyra::game124
