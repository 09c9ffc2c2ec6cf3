// Particle bursts and fountains, and falling snow: they run, follow the clock and stop.
#include "KitFixture.hpp"
#include "bitmapkit/Snow.hpp"
#include "bitmapkit/particleManager.hpp"

namespace vyra::test {

using kit::mcToBitmapAS3;
using kit::particleManager;

// Each test gets the Drop clip converted to pictures as its particle art, plus an empty sprite on
// the stage to emit into. The particle manager comes from getInstance and is shared by the tests,
// so a test has to leave it idle for the next one.
class ParticlesTest : public KitFixture {
protected:
    void SetUp() override
    {
        KitFixture::SetUp();
        kit::ConversionOptions o;
        o.transparent = true;
        // A downscale of 0 keeps small art at its own size: under the size rule 130 pixels stay
        // 130, while 150 with an allowance of 32 would drop to 128.
        o.downscale = 0;
        o.margin = 8;
        art = mcToBitmapAS3::create(clip("Drop"), o);
        layer = Sprite::make();
        stage().addChild(layer);
    }
    void TearDown() override
    {
        // Stop and tick before the base TearDown, so the manager can let go of its emitters while
        // the runtime and the stage still exist.
        particleManager::getInstance().stopParticles();
        ticks(1);
        KitFixture::TearDown();
    }
    std::shared_ptr<mcToBitmapAS3> art;
    std::shared_ptr<Sprite> layer;
};

TEST_F(ParticlesTest, PresetBurstEmitsAQuarterPerTickAndEnds)
{
    auto& pm = particleManager::getInstance();
    // The smallest accepted power lies above 0.09 and no higher than 0.1; below it no emitter is
    // returned.
    EXPECT_FALSE(pm.showParticles(*layer, Point{100, 100}, art, {.power = 0.09}));
    auto e = pm.showParticles(*layer, Point{100, 100}, art, {.power = 0.1, .side = 0});
    ASSERT_TRUE(e);
    EXPECT_EQ(e->parent(), layer.get());
    std::vector<size_t> alive;
    for (int i = 0; i < 4; ++i) {
        ticks(1);
        alive.push_back(e->vParticleList.size());
    }
    EXPECT_EQ(alive, (std::vector<size_t>{1, 2, 3, 4}));
    // Side 0: thrown upwards, pulled back down.
    EXPECT_LT(e->vParticleList[0]->vSpeedY, 0);
    EXPECT_DOUBLE_EQ(e->vGravity, 0.5);
    ticks(50);
    EXPECT_TRUE(e->vParticleList.empty());
    EXPECT_FALSE(e->vActive);
    // One more tick after the last particle has gone gives the manager a pass in which to detach
    // the spent emitter and end its loop.
    ticks(1);
    EXPECT_EQ(e->parent(), nullptr);
    EXPECT_FALSE(pm.vActive);

    auto burst = pm.showParticles(*layer, Rect{0, 0, 200, 0}, art, {.power = 0.25, .sided = false, .spin = false});
    int bursts = 0;
    size_t last = 0;
    for (int i = 0; i < 8; ++i) {
        ticks(1);
        // Only ticks that raise the count are tallied: ten particles over five such ticks, two per
        // tick on average.
        bursts += burst->vParticleList.size() > last;
        last = burst->vParticleList.size();
    }
    EXPECT_EQ(bursts, 5);
    EXPECT_EQ(last, 10u);
}

TEST_F(ParticlesTest, AddedLightBlendsParticleByParticleNotTheWholeEmitter)
{
    auto& pm = particleManager::getInstance();
    auto e = pm.startParticles(*layer, Point{100, 100}, art, {.perFrame = 2, .total = 6, .blend = "add"});
    ASSERT_TRUE(e);
    ticks(2);
    // An empty list would let the loop below pass without checking a single particle.
    ASSERT_FALSE(e->vParticleList.empty());
    EXPECT_EQ(e->blendMode, BlendMode::Normal) << "a blend of the emitter would draw it through a layer";
    for (const auto& p : e->vParticleList) EXPECT_EQ(p->blendMode, BlendMode::Add);
}

TEST_F(ParticlesTest, EndlessFountainStopsGently)
{
    auto& pm = particleManager::getInstance();
    auto e = pm.showParticles(*layer, Rect{0, 900, 640, 60}, art, {.side = 0, .endless = true});
    ticks(60);
    EXPECT_GT(e->vParticleList.size(), 50u);
    // Passing false ends emission but lets living particles run out, so the list may only shrink
    // from here until 70 ticks have outlasted them.
    e->stopParticles(false);
    size_t before = e->vParticleList.size();
    ticks(1);
    EXPECT_LE(e->vParticleList.size(), before);
    ticks(70);
    EXPECT_TRUE(e->vParticleList.empty());
    ticks(1);
    EXPECT_EQ(e->parent(), nullptr);
}

TEST_F(ParticlesTest, TimeFactorFollowsTheStepsAndParentLeavingEndsAll)
{
    auto& pm = particleManager::getInstance();
    kit::ParticleOptions o;
    // A total of -1 means no end, so only losing its parent stops this emitter.
    o.total = -1;
    o.lifeFrames = 30;
    o.speedXMax = o.speedXMin = 2;
    auto follow = Sprite::make();
    layer->addChild(follow);
    auto e = pm.startParticles(*layer, std::shared_ptr<DisplayObject>(follow), art, o);
    ticks(30);
    EXPECT_NEAR(pm.vFPSCoef, 1, 0.05);
    pm.pause();
    // Counted as running time, these 5 seconds would be 300 frames at 60 per second and would
    // throw the smoothed factor far from 1.
    clock->advance(5000);
    runtime->tick();
    pm.resume();
    ticks(1);
    // The time spent paused is no frame: the bursts go on from where they stood.
    EXPECT_NEAR(pm.vFPSCoef, 1, 0.05);
    EXPECT_NEAR(pm.vRealFPS, 60, 0.5);

    // Taking the parent off the stage ends its emitters; the loop stops with the last one.
    layer->removeFromParent();
    // The emitter goes inactive during the removal itself; the manager's list and loop are checked
    // only after further ticks.
    EXPECT_FALSE(e->vActive);
    ticks(2);
    EXPECT_FALSE(pm.vActive);
    EXPECT_TRUE(pm.vParticlesList.empty());
    EXPECT_FALSE(pm.startParticles(*layer, Point{}, art, kit::ParticleOptions{.perFrame = 0}));
}

TEST_F(ParticlesTest, AScreenThatGoesTakesItsEmittersAndTheSmoothingStartsAfresh)
{
    auto& pm = particleManager::getInstance();
    auto screen = Sprite::make(), field = Sprite::make(), other = Sprite::make();
    stage().addChild(screen);
    screen->addChild(field);
    stage().addChild(other);
    kit::ParticleOptions endless;
    endless.total = -1;
    auto mine = pm.startParticles(*field, Point{10, 10}, art, endless);
    auto theirs = pm.startParticles(*other, Point{10, 10}, art, endless);
    ASSERT_TRUE(mine && theirs);
    ticks(5);
    // A value no steady run would give, so a reset to 1 shows up; no tick follows that could
    // smooth it away.
    pm.vFPSCoef = 3;
    // The emitter sits in field, a child of screen, so the search covers deeper descendants. It is
    // detached and emptied within the call, with no tick needed.
    pm.dropUnder(*screen);
    EXPECT_EQ(pm.vParticlesList, (std::vector<std::shared_ptr<kit::particles>>{theirs}));
    EXPECT_EQ(mine->parent(), nullptr);
    EXPECT_TRUE(mine->vParticleList.empty());
    EXPECT_TRUE(theirs->vActive);
    EXPECT_DOUBLE_EQ(pm.vFPSCoef, 3) << "another screen's emitter still runs on the same clock";
    pm.dropUnder(*other);
    EXPECT_TRUE(pm.vParticlesList.empty());
    EXPECT_FALSE(pm.vActive);
    EXPECT_DOUBLE_EQ(pm.vFPSCoef, 1);
    EXPECT_DOUBLE_EQ(pm.vRealFPS, pm.vFPS);
    screen->removeFromParent();
    other->removeFromParent();
}

TEST_F(ParticlesTest, SnowFallsWrapsAndStops)
{
    auto none = kit::snow::create(art, Rect{0, 0, 640, 960}, {.count = 0});
    EXPECT_EQ(none->numChildren(), 0u);

    auto s = kit::snow::create(art, Rect{0, 0, 640, 960},
                               {.count = 100, .minSize = 1, .maxSize = 4, .gravity = 2, .lateralSpeed = 2, .sway = 4});
    stage().addChild(s);
    ASSERT_EQ(s->vParticlesTab.size(), 100u);
    EXPECT_EQ(s->vMoveTab.size(), 120u);
    EXPECT_NEAR(s->vParticlesTab[0]->scaleX(), 1.003, 0.001);
    EXPECT_NEAR(s->vParticlesTab[99]->scaleX(), 3.80, 0.01);
    for (auto& f : s->vParticlesTab) {
        // The second condition accepts x up to 640 + 30 + 100 = 770, even outside the margin
        // rectangle.
        EXPECT_TRUE(s->vScreenRectMargin.contains(f->x(), f->y()) || f->x() <= 640 + 30 + 25 * 4);
        EXPECT_LE(std::abs(f->vSpeedX), 2 * f->scaleX());
    }
    // After a stall of a second a flake has moved the runtime's cap of ordinary steps.
    auto& f = *s->vParticlesTab[10];
    // Index 30 of the 120 table entries is a quarter turn, where the cosine is zero.
    f.vMoveIndex = 30; // cos = 0 here: no sway this tick
    double y0 = f.y();
    tickAfter(1000);
    // The wrap distance is 960 + 60 = 1020, the height plus a margin of 30 above and below.
    EXPECT_NEAR(f.y() - y0, std::fmod(Runtime::kMaxStepsPerTick * f.vGravity, 960 + 60), 1e-6);
    // Wrapping back in on the far side.
    f.setPosition(640 + 29, 960 + 29);
    // From x = 669 a speed of 3 reaches 672, past the edge at 640 + 30 = 670, so the flake
    // re-enters on the left.
    f.vSpeedX = 3;
    f.vMoveIndex = 30;
    double fall = f.vGravity;
    // About 17.17 ms is 1.03 frames, which is why the fall below is allowed 5 percent.
    tickAfter(1000.0 / 60 + 0.5);
    EXPECT_LT(f.x(), 0);
    EXPECT_NEAR(f.y(), 960 + 29 + fall - (960 + 60), fall * 0.05); // a tick of 17 ms

    // Leaving the stage empties the flake list at once. The plain reference f does not keep its
    // flake alive, so it must not be used after this.
    s->removeFromParent();
    EXPECT_TRUE(s->vParticlesTab.empty());
    EXPECT_EQ(s->numChildren(), 0u);
}

} // namespace vyra::test
