// The animation facility: easing, take-over, repeat, pause, and ownership under callbacks.
#include <gtest/gtest.h>

#include "platform/display/DisplayObject.hpp"
#include "support/RuntimeFixture.hpp"

namespace vyra::test {

class TweenTest : public RuntimeFixture {};

TEST_F(TweenTest, QuadraticEaseOutIsTheDefaultAndEndsExactly)
{
    Scope scope;
    auto s = Sprite::make();
    bool done = false;
    tweens().to(scope, s, 1.0, {{Prop::X, 100}}, {.onComplete = [&] { done = true; }});
    seconds(0.5);
    // The curve is 1 - (1 - t) squared, and the tolerance leaves room for a tick either way.
    EXPECT_NEAR(s->x(), 100 * (1 - 0.25), 1.0); // ease-out: 75 at half time
    EXPECT_FALSE(done);
    seconds(0.6);
    EXPECT_DOUBLE_EQ(s->x(), 100);
    EXPECT_TRUE(done);
}

TEST_F(TweenTest, ZeroLengthCompletesAtOnceAndZeroDelayCallWaitsATick)
{
    Scope scope;
    auto s = Sprite::make();
    bool tweenDone = false, called = false;
    // With no length the end value is set and onComplete runs inside this call, before any tick.
    tweens().to(scope, s, 0, {{Prop::Alpha, 0}}, {.onComplete = [&] { tweenDone = true; }});
    EXPECT_TRUE(tweenDone);
    EXPECT_EQ(s->alpha(), 0);
    tweens().delayedCall(scope, 0, [&] { called = true; });
    EXPECT_FALSE(called);
    ticks(1);
    EXPECT_TRUE(called);
}

TEST_F(TweenTest, LaterTweenTakesOverAProperty)
{
    Scope scope;
    auto s = Sprite::make();
    tweens().to(scope, s, 1.0, {{Prop::X, 100}, {Prop::Y, 50}});
    ticks(6);
    // Started while the first tween is under way, this one takes X alone. The first must go on to
    // bring Y to 50, but would spoil the final -20 if it still wrote X.
    tweens().to(scope, s, 0.5, {{Prop::X, -20}}, {.ease = Ease::Linear});
    seconds(1.2);
    EXPECT_DOUBLE_EQ(s->x(), -20);
    EXPECT_DOUBLE_EQ(s->y(), 50);
}

TEST_F(TweenTest, FromValuesRepeatAndYoyo)
{
    Scope scope;
    auto s = Sprite::make();
    s->setX(10);
    // Jumps to the given 0 at once and then runs back to 10, the value X had before the call.
    tweens().from(scope, s, 0.5, {{Prop::X, 0}});
    EXPECT_EQ(s->x(), 0);
    seconds(0.6);
    EXPECT_DOUBLE_EQ(s->x(), 10);

    int laps = 0;
    // One repeat with yoyo makes two laps of 0.25 s, 0 to 10 and back to 0. onComplete runs once
    // after both, not per lap.
    tweens().to(scope, s, 0.25, {{Prop::Y, 10}},
                {.ease = Ease::Linear, .repeat = 1, .yoyo = true, .onComplete = [&] { ++laps; }});
    seconds(0.25);
    // At 60 ticks a second Y moves about 0.67 a tick, so 0.7 allows for being one tick off the
    // turn.
    EXPECT_NEAR(s->y(), 10, 0.7);
    seconds(0.3);
    EXPECT_DOUBLE_EQ(s->y(), 0);
    EXPECT_EQ(laps, 1);
}

TEST_F(TweenTest, PauseAllHoldsExistingTweensOnly)
{
    Scope scope;
    auto a = Sprite::make(), b = Sprite::make();
    tweens().to(scope, a, 0.5, {{Prop::X, 100}});
    tweens().pauseAll();
    // Created after pauseAll, so it runs to its end while the tween on a stays at its start.
    tweens().to(scope, b, 0.5, {{Prop::X, 100}});
    seconds(1);
    EXPECT_EQ(a->x(), 0);
    EXPECT_EQ(b->x(), 100);
    tweens().resumeAll();
    seconds(1);
    EXPECT_EQ(a->x(), 100);
}

TEST_F(TweenTest, ObjectDestroyedInsideItsOwnTweenCallback)
{
    Scope scope;
    auto holder = Sprite::make();
    stage().addChild(holder);
    std::weak_ptr<DisplayObject> weak;
    int updates = 0;
    {
        auto victim = Sprite::make();
        weak = victim;
        holder->addChild(victim);
        // The callback captures a raw pointer because a shared one would keep the sprite alive.
        // Once the block ends, the test itself holds just the weak reference, and removal from
        // holder has to free the sprite.
        tweens().to(scope, victim, 0.2, {{Prop::X, 5}},
                    {.onUpdate = [&] { ++updates; },
                     .onComplete = [&, raw = victim.get()] { holder->removeChild(raw); }});
    }
    seconds(0.5);
    EXPECT_TRUE(weak.expired());
    int before = updates;
    seconds(0.5);
    EXPECT_EQ(updates, before);
}

TEST_F(TweenTest, KillAllInsideADelayedCallStopsEverythingElse)
{
    Scope scope;
    auto s = Sprite::make();
    int later = 0;
    tweens().delayedCall(scope, 0.1, [&] { tweens().killAll(); });
    // Due at the same moment as the killing call but registered after it, so it must be dropped
    // even when both fall in one tick.
    tweens().delayedCall(scope, 0.1, [&] { ++later; });
    tweens().to(scope, s, 1, {{Prop::X, 100}});
    seconds(0.5);
    double x = s->x();
    seconds(1);
    EXPECT_EQ(later, 0);
    EXPECT_EQ(s->x(), x);
    EXPECT_EQ(tweens().count(), 0u);
}

TEST_F(TweenTest, CancelledScopeRunsNothingItRegistered)
{
    auto s = Sprite::make();
    int ran = 0;
    {
        Scope scope;
        tweens().to(scope, s, 0.2, {{Prop::X, 100}}, {.onComplete = [&] { ++ran; }});
        tweens().delayedCall(scope, 0.1, [&] { ++ran; });
        runtime->onTick(scope, [&] { ++ran; });
    }
    // Cancelling drops what was registered so far, yet the scope still accepts new work
    // afterwards.
    Scope reused;
    tweens().delayedCall(reused, 0.1, [&] { ran += 100; });
    reused.cancel();
    tweens().delayedCall(reused, 0.1, [&] { ran += 1000; });
    seconds(0.5);
    EXPECT_EQ(s->x(), 0);
    // The increments 1, 100 and 1000 differ so that the sum shows which callbacks ran: exactly
    // 1000 means just the one registered after the cancel.
    EXPECT_EQ(ran, 1000);
}

} // namespace vyra::test
