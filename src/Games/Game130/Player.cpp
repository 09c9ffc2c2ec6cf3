/*
 * Carries one side through a round as a chain of tweens, where the end of one step starts the
 * next. showPuppet lifts the middle cup, lowers it and reports onSpotsReady; drags then swap the
 * slot numbers of two cups while slideHome brings the pictures after them. A guess is judged
 * against the other player's cups, so onSpotChoosen and revealChoice work on opponent() and keep
 * the result here. Both a reveal and a forced choice finish with nextRotation. A tween callback
 * that finds the game no longer running returns at once, which ends the chain there.
 */
#include "Games/Game130/Player.hpp"

#include <cmath>

#include "Games/Common/ScoreLabel.hpp"
#include "Games/Game130/Game130.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game130 {

namespace {
constexpr int kSlots[3] = {-1, 0, 1};
constexpr double kBurstPower = 0.45;
constexpr double kBurstSpeed = 0.8;
/// The banners stand at 0.8 of the field's height on side 0's half, mirrored for side 1.
constexpr Vec2 kBanner{field::kWidth / 2.0, 0.8 * field::kHeight};
} // namespace

Player::Player(Game130& game, int side) : vMain(game), vSide(side)
{
    for (size_t i = 0; i < 3; ++i) vSpots[i] = std::make_unique<Spot>(game, side, kSlots[i]);
}

Player& Player::opponent() const { return *vMain.vPlayers[1 - vSide]; }

Spot* Player::getSpot(int slot) const
{
    // The vNum values stay a permutation of -1, 0 and 1, since a swap exchanges two of them, so
    // each of those slots has a cup.
    for (const auto& s : vSpots)
        if (s->vNum == slot) return s.get();
    return nullptr;
}

int Player::getGoodPos() const
{
    for (const auto& s : vSpots)
        if (s->isGood) return s->vNum;
    return 0;
}

std::optional<int> Player::slotNear(Vec2 p, std::optional<int> except) const
{
    for (int slot : kSlots) {
        if (slot == except) continue;
        const Vec2 at = Game130::getPos(vSide, slot);
        if (std::hypot(p.x - at.x, p.y - at.y) < kRadius) return slot;
    }
    return std::nullopt;
}

void Player::initRound()
{
    // The mark goes to whichever cup stands in the middle now; no cup is moved back from where
    // earlier swaps left it.
    for (const auto& s : vSpots) s->isGood = s->vNum == 0;
}

// The puppets --------------------------------------------------------------------------------

std::shared_ptr<MyPuppet> Player::putPuppet(int side, int animation, const Spot& cup, Vec2 at, bool turned)
{
    auto puppet = ModeLink::get().puppet(side, animation);
    if (!puppet || !vMain.vPlateau) return puppet;
    puppet->setScale(kPuppetScale);
    puppet->setPosition(at.x, at.y);
    puppet->setRotation(turned ? 180 : 0);
    // Adding at the cup's own index pushes the cup one place up, so it covers the puppet. A
    // negative index is raised to 0, since as a size_t it would become huge.
    const int under = vMain.vPlateau->childIndex(cup.vGraf.get());
    vMain.vPlateau->addChildAt(puppet, size_t(std::max(0, under)));
    return puppet;
}

void Player::removePuppet()
{
    if (vPuppet) vPuppet->removeFromParent();
    vPuppet.reset();
}

void Player::showPuppet()
{
    Spot* cup = getSpot(0);
    if (!cup) return;
    const Vec2 home = cup->slotPos();
    removePuppet();
    vPuppet = putPuppet(1 - vSide, MyPuppet::ANIM_ICON, *cup, home, vSide == 1);
    auto graf = cup->vGraf;
    Tweens& tw = vMain.tweens();
    tw.killTweensOf(graf.get());
    // Side 0's cup goes to home.y - 150, side 1's to home.y + 150. With 0.3 s out, 1 s held and
    // 0.3 s back, the show takes about 1.6 s.
    tw.to(vMain.scope(), graf, kSlideSeconds, {{Prop::Y, home.y + toward() * kPuppetDelta}},
          {.onComplete = [this, graf, home] {
              if (!vMain.isRunning()) return;
              vMain.tweens().to(vMain.scope(), graf, kSlideSeconds, {{Prop::Y, home.y}},
                                {.delay = kShowSeconds, .onComplete = [this] {
                                     if (!vMain.isRunning()) return;
                                     removePuppet();
                                     vMain.onSpotsReady();
                                     showBanner("info_shuffle");
                                 }});
          }});
}

void Player::showBanner(const std::string& key)
{
    const Vec2 at = vSide == 0 ? kBanner : GameXXX::getSym(kBanner);
    showScoreLabel(vMain, key, at, 180.0 * vSide);
}

// Shuffling -----------------------------------------------------------------------------------

void Player::onDragStart(const MyTouch& touch)
{
    if (!vMain.isRunning() || vCurDrag) return;
    const auto slot = slotNear({touch.x, touch.y});
    if (!slot) return;
    vCurDrag = getSpot(*slot);
    if (!vCurDrag) return;
    // A cup still sliding home is taken where it stands; its slide would have allowed swaps again.
    if (vMain.tweens().isTweening(vCurDrag->vGraf.get())) {
        vMain.tweens().killTweensOf(vCurDrag->vGraf.get());
        vCanSwap = true;
    }
    if (vMain.vPlateau) vMain.vPlateau->setChildIndex(vCurDrag->vGraf.get(), vMain.vPlateau->numChildren() - 1);
    vDragStart = {touch.x, touch.y};
    vDragId = touch.id;
    vLastTouch.reset();
}

void Player::onDragMove(const MyTouch& touch)
{
    if (!vMain.isRunning() || !vCurDrag || touch.id != vDragId) return;
    vLastTouch = touch;
    auto& graf = *vCurDrag->vGraf;
    // The cup moves by the finger's step since the last touch and so keeps the offset at which it
    // was gripped. vDragStart is therefore the last point, and replaying that touch moves the cup
    // by zero.
    graf.setPosition(graf.x() + touch.x - vDragStart.x, graf.y() + touch.y - vDragStart.y);
    vDragStart = {touch.x, touch.y};
    // Crossing the tray's middle line drops the cup, as side 0 owns the half with y > 0.
    if (vSide == 0 ? touch.y < 0 : touch.y > 0) {
        onDragEnd(touch);
        return;
    }
    if (!vCanSwap) return;
    const auto slot = slotNear({touch.x, touch.y}, vCurDrag->vNum);
    if (!slot) return;
    Spot* other = getSpot(*slot);
    if (!other) return;
    vCanSwap = false;
    // The cups trade numbers: with the held cup on -1 and the finger near 0, the other takes -1
    // and the held one 0. The other slides at once, while the held cup stays with the finger and
    // goes to its new slot on release. Until that slide ends, vCanSwap blocks a further swap in
    // this drag.
    other->vNum = vCurDrag->vNum;
    vCurDrag->vNum = *slot;
    ++vSwaps;
    if (vSide == 0) vMain.onMoveAgainstIA();
    slideHome(*other, true);
    vMain.sfxSwipe();
}

void Player::slideHome(Spot& cup, bool replay)
{
    const Vec2 home = cup.slotPos();
    vMain.tweens().killTweensOf(cup.vGraf.get());
    vMain.tweens().to(vMain.scope(), cup.vGraf, kSlideSeconds, {{Prop::X, home.x}, {Prop::Y, home.y}},
                      {.onComplete = [this, replay] {
                           if (!vMain.isRunning()) return;
                           vCanSwap = true;
                           // A finger resting on a further slot swaps again; a drag that has
                           // not moved yet has nothing to replay.
                           if (replay && vCurDrag && vLastTouch) onDragMove(*vLastTouch);
                       }});
}

void Player::onDragEnd(const MyTouch& touch)
{
    if (!vCurDrag || touch.id != vDragId) return;
    Spot* cup = vCurDrag;
    // Cleared before the slide, so that a swapped cup still on its way finds no drag to replay
    // when it arrives.
    vCurDrag = nullptr;
    vDragId = -1;
    vLastTouch.reset();
    slideHome(*cup, false);
}

void Player::onEndTimer()
{
    if (vCurDrag) onDragEnd(MyTouch(0, 0, vDragId));
}

void Player::cancelDrag()
{
    if (!vCurDrag) return;
    const Vec2 home = vCurDrag->slotPos();
    vMain.tweens().killTweensOf(vCurDrag->vGraf.get());
    vCurDrag->vGraf->setPosition(home.x, home.y);
    vCurDrag = nullptr;
    vDragId = -1;
    vLastTouch.reset();
}

// Guessing ------------------------------------------------------------------------------------

void Player::startSpotChoice()
{
    for (const auto& s : vSpots) s->showFrame(Spot::kSelectable);
    vChoice = kNoChoice;
    vRoundWon = false;
    showBanner("info_guess");
}

void Player::onSpotChoosen(const MyTouch& touch)
{
    if (!vMain.isRunning() || vChoice != kNoChoice) return;
    const auto slot = slotNear({touch.x, touch.y});
    if (!slot) return;
    // Set before the calls below, because a choice already made turns away further taps and
    // forceChoice. A tap out of reach of the slots has returned above and leaves the guess open.
    vChoice = *slot;
    opponent().showChoice(vChoice);
    vMain.onChoiceDone();
    revealChoice();
}

void Player::showChoice(int slot)
{
    for (const auto& s : vSpots) s->showFrame(Spot::kIdle);
    if (slot == kNoChoice) return;
    if (getGoodPos() != slot) {
        // The cups guessed here are side 0's, so the wrong guess was side 1's.
        if (vSide == 0) ++vMain.vNbErrorIA;
        if (Spot* picked = getSpot(slot)) picked->showFrame(Spot::kWrong);
        vMain.sfxBad();
    } else {
        vMain.sfxGood();
    }
}

void Player::forceChoice()
{
    // A player who has guessed is skipped, as his own reveal calls nextRotation when it ends.
    if (vChoice != kNoChoice) return;
    opponent().showChoice(kNoChoice);
    vMain.onChoiceDone();
    vMain.nextRotation();
}

void Player::revealChoice()
{
    Player& other = opponent();
    Spot* good = nullptr;
    for (const auto& s : other.vSpots)
        if (s->isGood) good = s.get();
    if (!good) return;
    vRoundWon = good->vNum == vChoice;
    const Vec2 home = good->slotPos();
    removePuppet();
    // The tray has made its half turn by now, so side 0's view needs the 180 degrees; in
    // showPuppet, before the turn, side 1's does. The cup slides 150 and the puppet stands 50 off,
    // which leaves 100 between them.
    vPuppet = putPuppet(vSide, vRoundWon ? MyPuppet::ANIM_WIN : MyPuppet::ANIM_LOSE, *good,
                        {home.x, home.y + toward() * kRevealShift}, vSide == 0);
    auto graf = good->vGraf;
    Tweens& tw = vMain.tweens();
    tw.killTweensOf(graf.get());
    tw.to(vMain.scope(), graf, kSlideSeconds, {{Prop::Y, home.y + toward() * kPuppetDelta}},
          {.onComplete = [this, graf, home] {
              if (!vMain.isRunning()) return;
              if (vRoundWon) {
                  if (auto art = vMain.image("particle"); art && vMain.vGame) {
                      // The puppet's place is in the turned tray's axes but the particles go into
                      // vGame, so the point passes through global coordinates.
                      const Vec2 at = vMain.vGame->globalToLocal(vMain.vPlateau->localToGlobal(
                          {home.x, home.y + toward() * kRevealShift}));
                      kit::particleManager::getInstance().showParticles(
                          *vMain.vGame, Point{at.x, at.y}, art,
                          {.power = kBurstPower, .side = vSide, .fast = true, .sided = true, .spin = false,
                           .endless = false, .speed = kBurstSpeed});
                  }
                  // Outside the check for the art, so a missing particle picture costs no point.
                  vMain.vInterface->addScoreSide(vSide, 1);
              }
              vMain.tweens().to(vMain.scope(), graf, kSlideSeconds, {{Prop::Y, home.y}},
                                {.delay = kRevealHold + kRevealWait, .onComplete = [this] {
                                     if (!vMain.isRunning()) return;
                                     removePuppet();
                                     opponent().showChoice(kNoChoice);
                                     vMain.nextRotation();
                                 }});
          }});
}

} // namespace vyra::game130
