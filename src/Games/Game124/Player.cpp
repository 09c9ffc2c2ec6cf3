/*
 * Plays one side's part: opens the choice of pile, sorts taken pieces into columns and turns full
 * rows into skewers. showArrow opens the choice and onSpot closes it, telling the opponent through
 * removeArrow, which starts his countdown if he has yet to choose. When that countdown ends in
 * onFrame, forceMove closes the turn without a pile. checkScore only starts a skewer; tweens and
 * delayed calls then take out the row and score it, unless the game has stopped meanwhile.
 */
#include "Games/Game124/Player.hpp"

#include <algorithm>
#include <string>

#include "Games/Common/ScoreLabel.hpp"
#include "Games/Field.hpp"
#include "Games/Game124/Game124.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game124 {

namespace {
constexpr double kArrowSeconds = 0.3;
constexpr double kLayoutSeconds = 0.3;
constexpr double kSlideSeconds = 0.3;
/// The score follows the end of the skewer's slide by this much (0.625 s after the check).
constexpr double kScoreAfterSlide = 0.325;
constexpr double kFlySeconds = 0.4;
constexpr double kFlyScale = 1.5;
constexpr double kFadeSeconds = 0.3;
/// The bursts at the foot of the columns, the value 5 first.
constexpr double kBurstFirst = 0.15;
constexpr double kBurstStep = 0.035;
constexpr double kBurstPower = 0.25;
constexpr double kBurstSpeed = 0.2;
constexpr int kGoalHalloweenFrame = 2;

Vec2 fraction(Vec2 f) { return {field::kWidth * f.x, field::kHeight * f.y}; }
} // namespace

Player::Player(Game124& game, int side) : vGame(game), vSide(side)
{
    if (auto art = game.image("goal"); art && game.layerBG) {
        vGoalLine = kit::bitmapClip::create(art);
        vGoalLine->gotoAndStop(Global::getPeriod() == "halloween" ? kGoalHalloweenFrame : 1);
        const Vec2 at = goalPos();
        vGoalLine->setPosition(at.x, at.y);
        vGoalLine->setRotation(turn());
        game.layerBG->addChild(vGoalLine);
    }
    vPuppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
    if (vPuppet && game.layerPlayer) {
        const Vec2 at = place(fraction(kPuppetAt));
        vPuppet->setPosition(at.x, at.y);
        vPuppet->setScale(kPuppetScale);
        vPuppet->setRotation(turn());
        game.layerPlayer->addChild(vPuppet);
    }
}

// Both players must exist before the first pick, since this dereferences the other side's slot.
Player& Player::opponent() const { return *vGame.vPlayers[1 - vSide]; }

Vec2 Player::place(Vec2 p) const { return vSide == 0 ? p : GameXXX::getSym(p); }

Vec2 Player::goalPos() const { return place(fraction({kGoalX, kGoalY})); }

Vec2 Player::columnPlace(int value, int row) const
{
    // Value 3 stands on the goal centre: for side 0, value 1 falls at 0.689 - 0.196 = 0.493 W and
    // value 5 at 0.885 W. Row 2 is 60 units further in than the bottom row.
    return place({field::kWidth * (kGoalX + kColumnStep * (value - 3)), field::kHeight * kGoalY - kRowStep * row});
}

void Player::onFrame(double dt)
{
    // The countdown's own call has returned before forceMove destroys it.
    if (vCountdown && vCountdown->onFrame(dt)) forceMove();
}

// Arrows --------------------------------------------------------------------------------------

std::shared_ptr<Sprite> Player::makeArrow(int num, double y) const
{
    auto holder = Sprite::make();
    // Side 1's arrows stand over the same piles, in its own band, turned toward him.
    const Vec2 at{Spot::centre(num).x, vSide == 0 ? y : field::kHeight - y};
    holder->setPosition(at.x, at.y);
    holder->setRotation(turn());
    if (auto art = vGame.image("arrow")) holder->addChild(kit::bitmapClip::create(art));
    return holder;
}

void Player::showArrow()
{
    for (int num = 0; num < 3; ++num) {
        if (auto& old = vArrows[size_t(num)]) old->removeFromParent();
        auto arrow = makeArrow(num, field::kHeight * kArrowY);
        arrow->setScale(0);
        if (vGame.layerArrow) vGame.layerArrow->addChild(arrow);
        vGame.tweens().to(vGame.scope(), arrow, kArrowSeconds, {{Prop::Scale, 1}});
        vArrows[size_t(num)] = arrow;
    }
    // Picks are open from here, while the arrows are still growing.
    canPlay = true;
}

std::shared_ptr<Sprite> Player::previewArrow() const
{
    auto box = Sprite::make();
    for (int num = 0; num < 3; ++num) box->addChild(makeArrow(num, field::kHeight * kPreviewY));
    return box;
}

void Player::shrinkArrow(int num, bool chosen)
{
    auto arrow = vArrows[size_t(num)];
    // The slot is emptied at once, so the later sweep over all three arrows in onSpot skips one
    // that removeArrow already sent away.
    vArrows[size_t(num)].reset();
    if (!arrow) return;
    vGame.tweens().to(vGame.scope(), arrow, kArrowSeconds, {{Prop::Scale, 0}},
                      {.ease = chosen ? Ease::BackIn : Ease::QuadOut, .onComplete = [arrow] { arrow->removeFromParent(); }});
}

// Picks -----------------------------------------------------------------------------------------

void Player::onSpot(Spot* spot)
{
    // Closed before anything else: if the opponent picks later, his call to removeArrow returns at
    // once and starts no countdown here. The caller passes an open pile, since isOpen is not
    // tested here.
    canPlay = false;
    if (spot) spot->isOpen = false;
    for (int num = 0; num < 3; ++num) shrinkArrow(num, spot && spot->vNum == num);
    if (spot) {
        opponent().removeArrow(spot->vNum);
        for (const auto& piece : spot->takeDiamonds()) {
            auto& column = vCols[size_t(piece->vValue - 1)];
            // With ten pieces already in the column, an eleventh fades out instead of joining it.
            if (int(column.size()) >= kMaxPerCol) piece->remove();
            else column.push_back(piece);
        }
    }
    layoutColumns();
    stopCountdown();
    vGame.sfxTap();
}

void Player::removeArrow(int num)
{
    if (!canPlay) return;
    shrinkArrow(num, false);
    // A countdown being replaced has to be stopped first, since destroying it alone leaves its
    // picture on the layer.
    stopCountdown();
    vCountdown = std::make_unique<Countdown>(vGame, vSide, num);
}

void Player::stopCountdown()
{
    if (!vCountdown) return;
    vCountdown->stop();
    vCountdown.reset();
}

void Player::forceMove()
{
    if (vSide == 0 && vGame.vNbRound == 1) vGame.vCanAchieve = true;
    // This clears canPlay, so it must come before checkEndRound, which closes the round once
    // neither side may pick.
    onSpot(nullptr);
    vGame.checkEndRound();
}

void Player::layoutColumns()
{
    for (int c = 0; c < kColumns; ++c) {
        const auto& column = vCols[size_t(c)];
        for (size_t k = 0; k < column.size(); ++k) {
            const Vec2 at = columnPlace(c + 1, int(k));
            column[k]->setPos(at.x, at.y, turn(), kLayoutSeconds);
        }
    }
}

// Skewers -------------------------------------------------------------------------------------

bool Player::checkScore()
{
    // One empty column is enough to refuse, with nothing changed. On success the row stays in its
    // columns until the slide ends 0.3 seconds later, so a repeat call must come after that or it
    // would count the same row again; kCheckAgain, 1 second, leaves room for it.
    if (std::any_of(vCols.begin(), vCols.end(), [](const auto& column) { return column.empty(); })) return false;
    ++vSkewers;
    vGame.sfxSwipe();

    std::shared_ptr<kit::bitmapClip> skewer;
    if (auto art = vGame.image("brochette"); art && vGame.layerDiamond) {
        skewer = kit::bitmapClip::create(art);
        const Vec2 at = goalPos();
        // Side 0's skewer starts at 0.689 + 0.5 = 1.189 W, outside the field, and side 1's run is
        // reversed.
        const double run = field::kWidth * kSkewerRun * (vSide == 0 ? 1 : -1);
        skewer->setPosition(at.x + run, at.y);
        skewer->setRotation(turn());
        vGame.layerDiamond->addChildAt(skewer, 0);
    }
    for (int k = 1; k <= kColumns; ++k) {
        // k = 1 bursts value 5 after 0.185 seconds and k = 5 bursts value 1 after 0.325.
        const int value = kColumns + 1 - k;
        vGame.delayedCall(kBurstFirst + k * kBurstStep, [this, value] { burst(value); });
    }
    if (vPuppet) vPuppet->animGood();

    // The bottom row leaves its columns when the skewer is in place; the rest moves down.
    auto takeRow = [this, skewer] {
        if (!vGame.isRunning()) return;
        std::vector<std::shared_ptr<Diamond>> pieces;
        for (auto& column : vCols) {
            if (column.empty()) continue;
            pieces.push_back(column.front());
            column.erase(column.begin());
        }
        layoutColumns();
        // The pieces have left vCols, so the copies in this callback keep them alive until they
        // score.
        vGame.delayedCall(kScoreAfterSlide, [this, skewer, pieces] { scoreSkewer(skewer, pieces); });
    };
    // Without art the same 0.3 seconds pass by a plain delay, so the score comes at the same time.
    if (skewer) vGame.tweens().to(vGame.scope(), skewer, kSlideSeconds, {{Prop::X, goalPos().x}},
                                  {.ease = Ease::QuadIn, .onComplete = takeRow});
    else vGame.delayedCall(kSlideSeconds, takeRow);
    return true;
}

void Player::burst(int value)
{
    auto art = vGame.image("particle_" + std::to_string(value));
    // The delay may outlast the game, so running is tested again here.
    if (!art || !vGame.layerParticle || !vGame.isRunning()) return;
    const Vec2 at = columnPlace(value, 0);
    kit::particleManager::getInstance().showParticles(
        *vGame.layerParticle, Point{at.x, at.y}, art,
        {.power = kBurstPower, .side = vSide, .fast = true, .sided = true, .spin = true, .endless = false,
         .speed = kBurstSpeed});
}

void Player::scoreSkewer(std::shared_ptr<kit::bitmapClip> skewer, std::vector<std::shared_ptr<Diamond>> pieces)
{
    // A skewer that comes in after the end scores nothing.
    if (!vGame.isRunning()) return;
    vGame.sfxGood();
    vGame.vInterface->addScoreSide(vSide, 1);
    showScoreLabel(vGame, "infoscore1", place(fraction(kBannerAt)), turn());

    const Vec2 fly = vSide == 0 ? kFlyOff : Vec2{-kFlyOff.x, -kFlyOff.y};
    Tweens& tw = vGame.tweens();
    if (skewer) {
        // The skewer is raised first and the pieces after it, so they end up in front of it.
        if (auto* layer = skewer->parent()) layer->setChildIndex(skewer.get(), layer->numChildren() - 1);
        tw.to(vGame.scope(), skewer, kFlySeconds,
              {{Prop::X, skewer->x() + fly.x}, {Prop::Y, skewer->y() + fly.y}, {Prop::Scale, kFlyScale}},
              {.onComplete = [this, skewer] {
                  vGame.tweens().to(vGame.scope(), skewer, kFadeSeconds, {{Prop::Alpha, 0}},
                              {.onComplete = [skewer] { skewer->removeFromParent(); }});
              }});
    }
    for (const auto& piece : pieces) {
        auto graf = piece->vGraf;
        if (!graf) continue;
        if (auto* layer = graf->parent()) layer->setChildIndex(graf.get(), layer->numChildren() - 1);
        tw.killTweensOf(graf.get());
        // The flight is measured from the resting place in vPos; at its end explode takes over,
        // growing the piece from 1.5 to 2 while it fades.
        tw.to(vGame.scope(), graf, kFlySeconds,
              {{Prop::X, piece->vPos.x + fly.x}, {Prop::Y, piece->vPos.y + fly.y}, {Prop::Scale, kFlyScale}},
              {.onComplete = [piece] { piece->explode(); }});
    }
}

} // namespace vyra::game124
