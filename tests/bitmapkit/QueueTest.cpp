// The conversion queue: one completion, in order, a tick after the last conversion, and never
// more than the budget of work started in one tick.
#include "KitFixture.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/mcToBitmapQueue.hpp"

namespace vyra::test {

using kit::ConversionOptions;
using kit::mcToBitmapAS3;
using kit::mcToBitmapQueue;

class QueueTest : public KitFixture {
protected:
    /// Every frame of Drop after the first costs `ms` of the clock to convert.
    void slowFrames(double ms)
    {
        for (int f = 2; f <= 30; ++f) lib.registerScript("Drop", f, [this, ms](MovieClip&) { clock->advance(ms); });
    }
    std::shared_ptr<mcToBitmapAS3> join(const std::shared_ptr<mcToBitmapQueue>& q, const std::string& cls,
                                        int frames = 0)
    {
        ConversionOptions o;
        o.transparent = true;
        o.frames = frames;
        o.callback = q;
        return mcToBitmapAS3::create(clip(cls), o);
    }
    /// One tick without moving the clock; returns the clock time the tick's work took.
    double workOfOneTick()
    {
        int64_t before = clock->millis();
        runtime->tick();
        return double(clock->millis() - before);
    }
};

TEST_F(QueueTest, EmptyQueueCallsBackAtOnce)
{
    auto q = mcToBitmapQueue::create();
    int called = 0;
    q->startConversion([&] { ++called; });
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(q->finished());
    ticks(2);
    EXPECT_EQ(called, 1);
}

TEST_F(QueueTest, ConvertsInOrderAndCallsBackOnceATickLater)
{
    auto q = mcToBitmapQueue::create();
    auto a = join(q, "Badge"), b = join(q, "Card"), c = join(q, "Drop");
    EXPECT_FALSE(a->vConversion); // waits for the queue
    ticks(2);
    EXPECT_FALSE(a->vConversion);
    int called = 0;
    q->startConversion([&] {
        ++called;
        EXPECT_TRUE(a->vConversion && b->vConversion && c->vConversion);
    });
    EXPECT_TRUE(c->vConversion);
    EXPECT_EQ(called, 0);
    ticks(1);
    EXPECT_EQ(called, 1);
    ticks(3);
    EXPECT_EQ(called, 1);
}

TEST_F(QueueTest, SlowConversionsKeepToTheBudget)
{
    constexpr double frameCost = 150;
    slowFrames(frameCost);
    auto q = mcToBitmapQueue::create();
    std::vector<std::shared_ptr<mcToBitmapAS3>> convs;
    for (int i = 0; i < 4; ++i) convs.push_back(join(q, "Drop"));
    int called = 0, calledAtTick = -1, tick = 0;
    int64_t before = clock->millis();
    q->startConversion([&] {
        ++called;
        calledAtTick = tick;
    });
    double work = double(clock->millis() - before);
    int lastFinishedTick = -1;
    for (tick = 1; tick < 40 && !called; ++tick) {
        // No frame starts once the budget is used, so a tick works at most one frame past it.
        EXPECT_LT(work, mcToBitmapAS3::vMaxTimerConversion + frameCost) << "tick " << tick - 1;
        EXPECT_GE(work, called || convs.back()->vConversion ? 0 : mcToBitmapAS3::vMaxTimerConversion) << tick - 1;
        if (convs.back()->vConversion && lastFinishedTick < 0) lastFinishedTick = tick - 1;
        work = workOfOneTick();
    }
    EXPECT_EQ(called, 1);
    EXPECT_EQ(calledAtTick, lastFinishedTick + 1);
    // 4 x 29 frames of 150 ms at 1000 ms (plus one frame) a tick.
    EXPECT_GE(lastFinishedTick, 15);
    for (auto& c : convs) EXPECT_TRUE(c->vConversion);
}

TEST_F(QueueTest, BudgetIsSharedAlongTheQueue)
{
    // A needs 700 ms, B 500 ms: B starts in A's step with 300 ms left and ends a tick later.
    slowFrames(100);
    auto q = mcToBitmapQueue::create();
    auto a = join(q, "Drop", 8), b = join(q, "Drop", 6);
    int called = 0;
    q->startConversion([&] { ++called; });
    EXPECT_TRUE(a->vConversion);
    EXPECT_FALSE(b->vConversion);
    EXPECT_EQ(b->vFrameStart, 5); // frames 1 to 4 fitted into the first step
    workOfOneTick();
    EXPECT_TRUE(b->vConversion);
    EXPECT_EQ(called, 0);
    workOfOneTick();
    EXPECT_EQ(called, 1);
}

TEST_F(QueueTest, DestroyedConverters)
{
    slowFrames(400);
    auto q = mcToBitmapQueue::create();
    auto a = join(q, "Drop");
    int called = 0;
    q->startConversion([&] { ++called; });
    a->destroyAll();
    ticks(20);
    EXPECT_EQ(called, 0);

    // One destroyed while it waits is skipped.
    auto q2 = mcToBitmapQueue::create();
    auto b = join(q2, "Badge"), c = join(q2, "Card");
    b->destroyAll();
    q2->startConversion([&] { ++called; });
    ticks(1);
    EXPECT_EQ(called, 1);
    EXPECT_TRUE(c->vConversion);
}

TEST_F(QueueTest, ArtConvertedThroughTheHelperIsTransparentUnlessOpaqueAndAMissingClipNeverHoldsTheQueue)
{
    auto q = mcToBitmapQueue::create();
    auto plain = kit::convertClip(clip("Card"), 1, q);
    auto opaque = kit::convertClip(clip("Card"), 1, q, {.frames = 1, .opaque = true});
    EXPECT_EQ(kit::convertClip(nullptr, 1, q), nullptr) << "a clip the art does not have joins nothing";
    int called = 0;
    q->startConversion([&] { ++called; });
    ticks(2);
    EXPECT_EQ(called, 1);
    ASSERT_TRUE(plain->getBitmapObject(1) && opaque->getBitmapObject(1));
    EXPECT_TRUE(plain->getBitmapObject(1)->vBD->transparent());
    EXPECT_FALSE(opaque->getBitmapObject(1)->vBD->transparent());
}

} // namespace vyra::test
