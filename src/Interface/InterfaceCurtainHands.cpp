// The hands of the curtain interface: the tutorial's hands on the half-size field and the
// computer player's hands during play.

#include <cmath>

#include "Interface/GameView.hpp"
#include "Interface/InterfaceCurtain.hpp"
#include "Tools/Field.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

namespace {
constexpr double kFieldW = field::kWidth;
constexpr double kFieldH = field::kHeight;
// Times here are in seconds and distances in view units; kRippleGrow and kLongRipple are scales,
// kRippleFade an alpha.
constexpr double kPressAfter = 0.3;
constexpr double kShortHold = 0.15;
constexpr double kRippleTime = 0.3;
constexpr double kRippleGrow = 2.5;
constexpr double kRippleFade = 0.09;
constexpr double kLongRipple = 1.7;
constexpr double kReleaseWait = 0.4;
constexpr double kFadeOut = 0.2;
constexpr double kEntryOffset = 200;
// Must stay above kTrailShrink: the trail's shrinking starts at t - kTrailShrink, so the shortest
// trailed slide, 0.2, still gives a delay of 0.1 and not a negative one.
constexpr double kTrailMin = 0.2;
constexpr double kTrailGrow = 0.2;
constexpr double kTrailShrink = 0.1;
// A short computer tap fills both places, hand and ripple, so the next one pushes out what is left
// of the last.
constexpr size_t kMaxTapMarks = 2;
} // namespace

// Index 0 puts the layer beneath the children present at this moment. Until this has run layerHand
// is null, and the hand methods return early on that.
void InterfaceCurtain::initHandHelp()
{
    layerHand = Sprite::make();
    addChildAt(layerHand, 0);
}

// Shrinks about the field's centre, which stays where it is: on the 610 x 960 field with a scale
// of 0.5, (0, 0) goes to (152.5, 240) and (305, 480) to itself.
Vec2 InterfaceCurtain::mapToView(Vec2 p) const
{
    const double k = vGameRef.handHelpScale();
    return {k * p.x + kFieldW * (1 - k) / 2, k * p.y + kFieldH * (1 - k) / 2};
}

// The holder is returned even when the library yields no shade, so the result is never null.
std::shared_ptr<DisplayObject> InterfaceCurtain::getShadeWhole()
{
    auto holder = Sprite::make();
    if (auto shade = Runtime::get().library().create("HandHelpShader")) holder->addChild(shade);
    return holder;
}

// Common opening of the tutorial's two taps: shows the hand, waits, then hands it to `then`, which
// takes over its release. Side 1's hand is turned to face the player above.
void InterfaceCurtain::handStart(int side, Vec2 point, std::function<void(std::shared_ptr<kit::bitmapClip>)> then)
{
    if (!vGameRef.handHelpRunning() || !layerHand || vGameRef.destroyed()) return;
    const Vec2 at = mapToView(point);
    auto hand = clipOf("handhelp");
    hand->setPosition(at.x, at.y);
    if (side == 1) hand->setRotation(180);
    layerHand->addChild(hand);
    // The hand already stands at its target and the tween brings it in from its own player's side:
    // for y = 500, side 0's starts at 700 and side 1's at 300.
    if (vHandApparitionDelay > 0) {
        Runtime::get().tweens().from(scope(), hand, vHandApparitionDelay,
                                     {{Prop::Y, at.y + (side == 0 ? kEntryOffset : -kEntryOffset)}});
    }
    Runtime::get().tweens().delayedCall(scope(), vHandApparitionDelay + kPressAfter, [this, hand, then] {
        // The help may have ended during the wait; the hand is then dropped without a press.
        if (!vGameRef.handHelpRunning()) {
            hand->removeFromParent();
            return;
        }
        then(hand);
    });
}

// Last step of the tutorial's gestures. The lifted hand stays 0.4 s and fades for 0.2 s, so it
// leaves the layer 0.6 s after this call, or at once if the help has ended.
void InterfaceCurtain::handRelease(const std::shared_ptr<kit::bitmapClip>& hand)
{
    auto& tw = Runtime::get().tweens();
    if (!vGameRef.handHelpRunning()) {
        hand->removeFromParent();
        return;
    }
    hand->gotoAndStop(std::string("release"));
    tw.to(scope(), hand, kFadeOut, {{Prop::Alpha, 0}},
          {.delay = kReleaseWait, .onComplete = [hand] { hand->removeFromParent(); }});
}

void InterfaceCurtain::handShortTap(int side, Vec2 point)
{
    handStart(side, point, [this](std::shared_ptr<kit::bitmapClip> hand) {
        hand->gotoAndStop(std::string("press"));
        auto ripple = clipOf("handhelp_shorttap");
        ripple->setPosition(hand->x(), hand->y());
        // Index 0 keeps the ripple under the hands.
        layerHand->addChildAt(ripple, 0);
        addTapMark(ripple);
        Runtime::get().tweens().to(scope(), ripple, kRippleTime, {{Prop::Scale, kRippleGrow}, {Prop::Alpha, kRippleFade}},
                                   {.ease = Ease::Linear, .onComplete = [this, ripple] {
                                        ripple->removeFromParent();
                                        dropTapMark(ripple.get());
                                    }});
        // The finger lifts halfway through the ripple, which runs on to 0.3 s by itself.
        Runtime::get().tweens().delayedCall(scope(), kShortHold, [this, hand] { handRelease(hand); });
    });
}

// `duration` counts from the press, not from the call. The ripple stands still at a fixed size and
// isn't entered in vIATapRunning, so later taps don't push it out.
void InterfaceCurtain::handLongTap(int side, Vec2 point, double duration)
{
    handStart(side, point, [this, duration](std::shared_ptr<kit::bitmapClip> hand) {
        hand->gotoAndStop(std::string("press"));
        auto ripple = clipOf("handhelp_shorttap");
        ripple->setPosition(hand->x(), hand->y());
        ripple->setScale(kLongRipple);
        layerHand->addChildAt(ripple, 0);
        Runtime::get().tweens().delayedCall(scope(), duration, [this, hand, ripple] {
            ripple->removeFromParent();
            handRelease(hand);
        });
    });
}

// Does its own opening instead of using handStart: the hand appears in place, without the entry
// slide, but waits equally long before it presses.
void InterfaceCurtain::handSlide(int side, Vec2 from, Vec2 to, double speedFactor)
{
    const Vec2 a = mapToView(from), b = mapToView(to);
    if (!vGameRef.handHelpRunning() || !layerHand || vGameRef.destroyed()) return;
    auto hand = clipOf("handhelp");
    hand->setPosition(a.x, a.y);
    if (side == 1) hand->setRotation(180);
    layerHand->addChild(hand);
    Runtime::get().tweens().delayedCall(scope(), vHandApparitionDelay + kPressAfter, [this, hand, a, b, speedFactor] {
        if (!vGameRef.handHelpRunning()) {
            hand->removeFromParent();
            return;
        }
        hand->gotoAndStop(std::string("press"));
        // Measured between view points, and speedFactor multiplies the time, so a larger one is
        // slower: 400 field units at a scale of 0.5 are 200 view units, 0.4 s at speed 500 and
        // factor 1, 0.8 s at factor 2.
        const double t = speedFactor * (b - a).length() / vHandSlideSpeed;
        auto& tw = Runtime::get().tweens();
        if (t >= kTrailMin) {
            auto trail = clipOf("handhelp_swipe");
            trail->setPosition(a.x, a.y);
            trail->setRotation(std::atan2(b.y - a.y, b.x - a.x) * 180 / kPi);
            // Starts with no length, stretches while it travels and shrinks again just before
            // arrival: with t = 0.4 it grows until 0.2 s and shrinks from 0.3 s.
            trail->setScaleX(0);
            layerHand->addChildAt(trail, 0);
            tw.to(scope(), trail, t, {{Prop::X, b.x}, {Prop::Y, b.y}},
                  {.ease = Ease::Linear, .onComplete = [trail] { trail->removeFromParent(); }});
            tw.to(scope(), trail, kTrailGrow, {{Prop::ScaleX, 1}}, {.ease = Ease::Linear});
            tw.to(scope(), trail, kTrailShrink, {{Prop::ScaleX, 0}}, {.ease = Ease::Linear, .delay = t - kTrailShrink});
        }
        // Same duration and linear ease as the trail's move, which keeps the two together.
        tw.to(scope(), hand, t, {{Prop::X, b.x}, {Prop::Y, b.y}},
              {.ease = Ease::Linear, .onComplete = [this, hand] { handRelease(hand); }});
    });
}

// Empties the layer of computer hands and drag marks too. Calls already scheduled are not
// cancelled, so handStart, handSlide and handRelease test handHelpRunning() again when they run.
void InterfaceCurtain::handHideAll()
{
    if (layerHand) layerHand->removeChildren();
    vIATapRunning.clear();
}

// The computer's hands ------------------------------------------------------------------------------

void InterfaceCurtain::addTapMark(const std::shared_ptr<DisplayObject>& mark)
{
    vIATapRunning.push_back(mark);
    while (vIATapRunning.size() > kMaxTapMarks) {
        vIATapRunning.front()->removeFromParent();
        vIATapRunning.erase(vIATapRunning.begin());
    }
}

void InterfaceCurtain::dropTapMark(const DisplayObject* mark)
{
    // Matches by address; a mark already pushed out or cleared is simply not found.
    std::erase_if(vIATapRunning, [mark](const std::shared_ptr<DisplayObject>& m) { return m.get() == mark; });
}

// Takes the point as it is, without mapToView, and presses at once, with no entry or wait.
void InterfaceCurtain::showIATap(double x, double y, double duration)
{
    if (!vGameRef.handHelpRunning() || !layerHand || vGameRef.destroyed()) return;
    auto hand = clipOf("handhelpia");
    hand->setPosition(x, y);
    hand->setRotation(180);
    layerHand->addChild(hand);
    addTapMark(hand);
    hand->gotoAndStop(std::string("press"));
    auto ripple = clipOf("handhelp_shorttap");
    ripple->setPosition(x, y);
    layerHand->addChildAt(ripple, 0);
    auto& tw = Runtime::get().tweens();
    auto release = [this, hand] {
        hand->gotoAndStop(std::string("release"));
        Runtime::get().tweens().to(scope(), hand, kFadeOut, {{Prop::Alpha, 0}},
                                   {.delay = kReleaseWait, .onComplete = [this, hand] {
                                        hand->removeFromParent();
                                        dropTapMark(hand.get());
                                    }});
    };
    // Up to 0.3 s the tap counts as short: the hand is held 0.15 s whatever `duration` says, and
    // the ripple spreads. Longer taps get a still ripple, outside the list, for the full time.
    if (duration <= kRippleTime) {
        addTapMark(ripple);
        tw.to(scope(), ripple, kRippleTime, {{Prop::Scale, kRippleGrow}, {Prop::Alpha, kRippleFade}},
              {.ease = Ease::Linear, .onComplete = [this, ripple] {
                   ripple->removeFromParent();
                   dropTapMark(ripple.get());
               }});
        tw.delayedCall(scope(), kShortHold, release);
    } else {
        ripple->setScale(kLongRipple);
        tw.delayedCall(scope(), duration, [ripple, release] {
            ripple->removeFromParent();
            release();
        });
    }
}

// The holder carries the position and the hand inside it the rotation, so moving the returned mark
// moves the hand. It isn't counted among the tap marks.
std::shared_ptr<DisplayObject> InterfaceCurtain::newIADrag(double x, double y)
{
    auto holder = Sprite::make();
    holder->setPosition(x, y);
    auto hand = clipOf("handhelpia");
    hand->setRotation(180);
    hand->gotoAndStop(std::string("press"));
    holder->addChild(hand);
    if (layerHand) layerHand->addChildAt(holder, 0);
    return holder;
}

void InterfaceCurtain::removeIADrag(const std::shared_ptr<DisplayObject>& mark)
{
    if (!mark) return;
    // The callback holds the mark, keeping it alive until the fade has ended.
    Runtime::get().tweens().to(scope(), mark, kFadeOut, {{Prop::Alpha, 0}},
                               {.onComplete = [mark] { mark->removeFromParent(); }});
}

} // namespace vyra
