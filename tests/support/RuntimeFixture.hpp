#pragma once
// A real runtime (offscreen video) on a manual clock, for tests that need ticks.
#include <gtest/gtest.h>

#include <memory>

#include "platform/app/Clock.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/display/Stage.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::test {

class RuntimeFixture : public ::testing::Test {
protected:
    void SetUp() override
    {
        runtime = std::make_unique<Runtime>(RuntimeOptions{.width = 640, .height = 960});
        auto c = std::make_unique<ManualClock>();
        clock = c.get();
        runtime->setClock(std::move(c));
        runtime->setRandom(std::make_unique<SeededRandom>(1));
    }
    void TearDown() override { runtime.reset(); }

    /// Runs n ticks of 1/60 s.
    void ticks(int n = 1)
    {
        for (int i = 0; i < n; ++i) {
            clock->advance(1000.0 / 60.0);
            runtime->pumpEvents();
            runtime->tick();
        }
    }
    void seconds(double s) { ticks(static_cast<int>(s * 60 + 0.5)); }
    /// n ticks that each come lateMs late (the runtime runs its cap of six steps in each);
    /// with lateMs 0, the same steps as six plain ticks each.
    void lateTicks(int n, int lateMs)
    {
        for (int i = 0; i < n; ++i) {
            if (lateMs == 0) {
                ticks(6);
                continue;
            }
            clock->advance(lateMs);
            runtime->pumpEvents();
            runtime->tick();
        }
    }
    Stage& stage() { return runtime->stage(); }
    Tweens& tweens() { return runtime->tweens(); }

    std::unique_ptr<Runtime> runtime;
    ManualClock* clock = nullptr;
};

} // namespace vyra::test
