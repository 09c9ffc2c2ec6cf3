// The bitmap clip player: frames by number and label, ranges that stop or loop, the speed rule
// that keeps the art's frame rate whatever the ticks do, end callbacks and frame actions.
#include "KitFixture.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapQueue.hpp"

namespace vyra::test {

using kit::bitmapClip;
using kit::mcToBitmapAS3;

class PlayerTest : public KitFixture {
protected:
    void SetUp() override
    {
        KitFixture::SetUp();
        // 50 frames a second and ticks of 20 ms: exactly one frame per tick.
        runtime->setFrameRate(50);
    }
    std::shared_ptr<mcToBitmapAS3> drops()
    {
        kit::ConversionOptions o;
        o.transparent = true;
        return mcToBitmapAS3::create(clip("Drop"), o);
    }
    std::shared_ptr<bitmapClip> player(std::shared_ptr<mcToBitmapAS3> conv, bool autoClean = true)
    {
        auto p = bitmapClip::create(std::move(conv), "stop", autoClean);
        stage().addChild(p);
        return p;
    }
    std::vector<int> framesOver(bitmapClip& p, int n, double ms = 20)
    {
        std::vector<int> out;
        for (int i = 0; i < n; ++i) {
            tickAfter(ms);
            out.push_back(p.currentFrame());
        }
        return out;
    }
};

TEST_F(PlayerTest, FramesByNumberAndLabel)
{
    auto conv = drops();
    auto p = player(conv);
    // A player of a complete conversion shows its first picture at once.
    ASSERT_TRUE(p->vBitmap);
    EXPECT_EQ(p->vBitmap->bitmapData(), conv->vBDTab[0]->vBD);
    EXPECT_EQ(p->totalFrames, 0);
    EXPECT_EQ(p->frameCount(), 30);

    struct Case {
        kit::FrameArg frames;
        int frame;
    };
    const Case cases[] = {{0, 1},  {-3, 1}, {999, 30}, {std::string("3"), 3}, {std::string("run,run_end,loop"), 25},
                          {std::string("pulse_end"), 21}, {std::string("missing"), 21}};
    for (auto& c : cases) {
        p->gotoAndStop(c.frames);
        EXPECT_EQ(p->currentFrame(), c.frame);
        EXPECT_FALSE(p->vLoop);
    }
    // gotoAndPlay reads a single field as a label, even "3": here it only stops the playing.
    p->gotoAndPlay(std::string("pulse"));
    EXPECT_TRUE(p->vLoop);
    p->gotoAndPlay(std::string("3"));
    EXPECT_FALSE(p->vLoop);
    EXPECT_EQ(p->currentFrame(), 11);
}

TEST_F(PlayerTest, LoopLapsAndStopRangesAtOneFramePerTick)
{
    auto p = player(drops());
    int laps = 0;
    p->gotoAndPlay(std::string("pulse,pulse_end,loop"), [&] { ++laps; });
    EXPECT_EQ(p->currentFrame(), 11);
    std::vector<int> expected;
    for (int lap = 0; lap < 3; ++lap)
        for (int f = 12; f <= 20; ++f) expected.push_back(f);
    EXPECT_EQ(framesOver(*p, 27), expected);
    EXPECT_EQ(laps, 1); // once, after the first lap; the loop goes on
    EXPECT_TRUE(p->vLoop);

    int ended = 0;
    p->gotoAndPlay(std::string("pulse,pulse_end,stop"), [&] { ++ended; });
    auto shown = framesOver(*p, 10);
    EXPECT_EQ(shown.back(), 21);
    EXPECT_EQ(ended, 0);
    tickAfter(20); // the tick after the one that first shows frame 21
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(p->currentFrame(), 21);
    EXPECT_FALSE(p->vLoop);
    EXPECT_EQ(laps, 1);
}

TEST_F(PlayerTest, HalfAFramePerTickShowsTheStartAgain)
{
    // Art of 25 frames a second on steps of 20 ms.
    runtime->setFrameRate(50);
    auto p = player(drops());
    p->setFPS(25);
    p->play();
    framesOver(*p, 60, 20); // the coefficient settles at half a frame per tick
    EXPECT_NEAR(p->vFPSCoef, 0.5, 1e-9);
    p->gotoAndPlay(std::string("pulse,pulse_end,loop"));
    auto shown = framesOver(*p, 19, 20);
    EXPECT_EQ(shown[17], 20); // index 19.5
    EXPECT_EQ(shown[18], 11); // 19.5 - 9 = 10.5
}

TEST_F(PlayerTest, ArtRateHoldsAtAnotherRateThanTheSteps)
{
    // The art runs at 100 frames a second on steps of 20 ms.
    runtime->setFrameRate(50);
    auto p = player(drops());
    p->setFPS(100);
    p->play();
    framesOver(*p, 60, 20);
    EXPECT_NEAR(p->vFPSCoef, 2, 1e-9);
    p->gotoAndPlay(std::string("anim,run_end,stop"));
    auto shown = framesOver(*p, 10, 20);
    // Two frames a tick: ten ticks cover 20 frames of art.
    EXPECT_EQ(shown.back(), 2 + 20);
    EXPECT_EQ(shown[0], 4);

    // A stall of 0.5 s at 100 frames a second runs only the runtime's cap of ordinary steps:
    // the clip moves on that many frames, at its usual rate.
    runtime->setFrameRate(100);
    auto q = player(drops());
    q->setFPS(100);
    q->play();
    framesOver(*q, 40, 10);
    EXPECT_NEAR(q->vFPSCoef, 1, 1e-9);
    q->gotoAndPlay(1);
    tickAfter(10);
    const int before = q->currentFrame();
    tickAfter(500);
    EXPECT_NEAR(q->vFPSCoef, 1, 1e-9);
    EXPECT_EQ(q->currentFrame(), before + Runtime::kMaxStepsPerTick);
}

TEST_F(PlayerTest, FramesWithActionsAreNeverSkipped)
{
    lib.registerScript("Drop", 15, [](MovieClip& mc) { mc.setVar("vAnims", std::string("gotoAndStop(3);")); });
    auto conv = drops();
    ASSERT_TRUE(conv->vAnimsList[14]);
    auto p = player(conv);
    p->gotoAndPlay(std::string("pulse,pulse_end,loop"));
    tickAfter(20);
    EXPECT_EQ(p->currentFrame(), 12);
    tickAfter(200); // a jump of about six frames stops on the action's frame 15
    EXPECT_EQ(p->currentFrame(), 3);
    EXPECT_FALSE(p->vLoop);
}

TEST_F(PlayerTest, CallbacksMayDestroyOrRedirect)
{
    auto p = player(drops());
    p->gotoAndPlay(std::string("run,run_end,stop"), [p] { p->destroy(); });
    framesOver(*p, 8);
    EXPECT_TRUE(p->destroyed());
    EXPECT_EQ(p->numChildren(), 0u);
    p->gotoAndPlay(std::string("pulse,pulse_end,loop"));
    EXPECT_FALSE(p->vLoop);

    auto q = player(drops());
    q->gotoAndPlay(std::string("run,run_end,stop"), [q] { q->gotoAndStop(std::string("pulse")); });
    framesOver(*q, 8);
    EXPECT_EQ(q->currentFrame(), 11);

    // A one-frame clip never plays and never calls back.
    kit::ConversionOptions o;
    o.frames = 1;
    auto one = player(mcToBitmapAS3::create(clip("Drop"), o));
    int called = 0;
    one->gotoAndPlay(1, [&] { ++called; });
    framesOver(*one, 5);
    EXPECT_EQ(called, 0);
}

TEST_F(PlayerTest, AutoCleanAndLostPictures)
{
    auto conv = drops();
    auto cleaned = player(conv);
    auto kept = player(conv, false);
    cleaned->removeFromParent();
    kept->removeFromParent();
    EXPECT_TRUE(cleaned->destroyed());
    EXPECT_FALSE(kept->destroyed());
    stage().addChild(kept);
    kept->gotoAndPlay(std::string("pulse,pulse_end,loop"));
    conv->destroyAll();
    tickAfter(20);
    EXPECT_FALSE(kept->vLoop);
    EXPECT_FALSE(kept->vBitmap->bitmapData());

    // A player made before its conversion is ready shows its frame once it is.
    auto q = kit::mcToBitmapQueue::create();
    kit::ConversionOptions o;
    o.callback = q;
    auto later = mcToBitmapAS3::create(clip("Drop"), o);
    auto early = player(later);
    early->gotoAndStop(std::string("run"));
    EXPECT_FALSE(early->vReady);
    q->startConversion();
    tickAfter(20);
    EXPECT_TRUE(early->vReady);
    EXPECT_EQ(early->currentFrame(), 25);
}

TEST_F(PlayerTest, LoopPlayerReplaysAtRandomIntervals)
{
    auto conv = drops();
    auto p = kit::bitmapClipLoop::create(conv);
    stage().addChild(p);
    int starts = 0;
    p->playDelayed(2, 4, [&] { ++starts; });
    int lastStart = 0, shortest = 1 << 30, longest = 0;
    for (int t = 1; t <= 50 * 30; ++t) {
        int before = starts;
        tickAfter(20);
        if (starts > before) {
            EXPECT_TRUE(p->vLoop);
            EXPECT_EQ(p->currentFrame(), 2);
            if (lastStart) {
                shortest = std::min(shortest, t - lastStart);
                longest = std::max(longest, t - lastStart);
            }
            lastStart = t;
        }
    }
    EXPECT_GE(starts, 5);
    EXPECT_LE(starts, 15);
    EXPECT_GE(shortest, 100); // at least 2 s at 50 ticks a second
    EXPECT_LE(longest, 301);
    p->stopDelayed();
    int now = starts;
    framesOver(*p, 400);
    EXPECT_EQ(starts, now);
}

} // namespace vyra::test
