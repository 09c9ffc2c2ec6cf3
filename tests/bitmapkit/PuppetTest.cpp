// Puppet mode: a clip of named parts is converted part by part and replayed as a tree whose
// parts follow the vector frames; frame actions on parts, once-only actions, plain fallback.
#include "KitFixture.hpp"
#include "bitmapkit/bitmapClip.hpp"

namespace vyra::test {

using kit::bitmapClip;
using kit::mcToBitmapAS3;

class PuppetTest : public KitFixture {
protected:
    std::shared_ptr<mcToBitmapAS3> puppet(std::shared_ptr<MovieClip> c)
    {
        kit::ConversionOptions o;
        o.transparent = true;
        o.puppet = true;
        o.downscale = 0;
        return mcToBitmapAS3::create(std::move(c), o);
    }
};

TEST_F(PuppetTest, TreeOfPartsFollowsTheVectorFrames)
{
    auto conv = puppet(clip("Doll"));
    ASSERT_TRUE(conv->vConversion);
    ASSERT_TRUE(conv->vPuppet);
    auto root = conv->vPuppetObject;
    ASSERT_TRUE(root);
    EXPECT_EQ(root->vIDTotal, 6);
    std::vector<std::string> names;
    for (auto& n : root->vPuppetList) names.push_back(n->vName);
    EXPECT_EQ(names, (std::vector<std::string>{"mcArmL", "mcArmR", "mcHead", "mcTail", "mcHat"}));
    auto hat = root->vPuppetList[4];
    for (int i = 0; i < 4; ++i) EXPECT_FALSE(hat->vMatrixTab[size_t(i)]);
    EXPECT_FALSE(hat->vStayAllFrames);
    EXPECT_TRUE(root->vPuppetList[2]->vStayAllFrames);
    EXPECT_FALSE(root->vPuppetList[3]->vStayAllFrames);
    // Four arms of one symbol and colour share one converter; the head has its own.
    std::set<mcToBitmapAS3*> distinct;
    for (auto& c : conv->vBitmapAS3Tab) distinct.insert(c.get());
    EXPECT_EQ(conv->vBitmapAS3Tab.size(), 5u);
    EXPECT_EQ(distinct.size(), 2u);
    EXPECT_FALSE(conv->getBitmapObject(1)->vBD);

    auto player = bitmapClip::create(conv);
    stage().addChild(player);
    EXPECT_EQ(player->totalFrames, 10);
    EXPECT_FALSE(player->part("mcHat")); // absent in the first frame: not made yet
    EXPECT_EQ(player->part("mcHead")->totalFrames, 3);

    auto vector = clip("Doll");
    for (int f = 1; f <= 10; ++f) {
        SCOPED_TRACE(f);
        player->gotoAndStop(f);
        vector->gotoAndStop(f);
        for (auto& name : names) {
            auto v = vector->childByName(name);
            auto p = player->part(name);
            if (!v) {
                EXPECT_TRUE(!p || p->parent() != player.get()) << name;
                continue;
            }
            ASSERT_TRUE(p) << name;
            EXPECT_EQ(p->parent(), player.get()) << name;
            Matrix a = p->matrix(), b = v->matrix();
            for (auto [x, y] : {std::pair{a.a, b.a}, {a.b, b.b}, {a.c, b.c}, {a.d, b.d}, {a.tx, b.tx}, {a.ty, b.ty}})
                EXPECT_NEAR(x, y, 1e-9) << name;
            EXPECT_NEAR(p->alpha(), v->alpha(), 1e-9) << name;
        }
    }
    // The tail, away in frames 5 to 7, came back at its recorded depth.
    player->gotoAndStop(8);
    EXPECT_EQ(player->childIndex(player->part("mcTail").get()), root->vPuppetList[3]->vIndexTab[7]);

    // Parts are players: their own frames by label.
    player->part("mcHead")->gotoAndStop(std::string("lose"));
    EXPECT_EQ(player->part("mcHead")->currentFrame(), 3);
    conv->destroyAll();
    player->destroy();
    EXPECT_EQ(player->numChildren(), 0u);
}

TEST_F(PuppetTest, OnceOnlyActionsOnParts)
{
    lib.registerScript("Doll", 4, [](MovieClip& mc) {
        mc.setVar("vAnims", std::string("mcHead.gotoAndStop('win') once; mcNope.stop(); mcHead.gotoAndStop(1)"));
    });
    auto conv = puppet(clip("Doll"));
    auto root = conv->vPuppetObject;
    EXPECT_EQ(root->vAnimsOnceList[3].value_or(""), "mcHead.gotoAndStop(\"win\");");
    EXPECT_EQ(root->vAnimsList[3].value_or(""), "mcNope.stop();mcHead.gotoAndStop(1);");
    // A plain conversion keeps neither.
    kit::ConversionOptions o;
    o.transparent = true;
    auto flat = mcToBitmapAS3::create(clip("Doll"), o);
    EXPECT_FALSE(flat->vAnimsList[3]);

    auto player = bitmapClip::create(conv);
    stage().addChild(player);
    auto head = player->part("mcHead");
    player->gotoAndPlay(std::string("wave,wave_end,loop"));
    // The path to a missing part ends the plain text; the once text then sets the face.
    EXPECT_EQ(head->currentFrame(), 2);
    head->gotoAndStop(std::string("lose"));
    ticks(20); // laps of frames 4 to 9
    EXPECT_EQ(head->currentFrame(), 3);
    player->gotoAndPlay(std::string("wave,wave_end,loop")); // the same frame list re-arms nothing
    EXPECT_EQ(head->currentFrame(), 3);
    player->gotoAndStop(1);
    player->gotoAndPlay(std::string("wave,wave_end,loop"));
    EXPECT_EQ(head->currentFrame(), 2);
}

TEST_F(PuppetTest, ClipThatDrawsItselfFallsBackToPlain)
{
    auto conv = puppet(clip("Mixed"));
    EXPECT_TRUE(conv->vConversion);
    EXPECT_FALSE(conv->vPuppet);
    EXPECT_FALSE(conv->vPuppetObject);
    EXPECT_EQ(conv->vNBFrames, 2);
    auto player = bitmapClip::create(conv);
    EXPECT_TRUE(player->vBitmap && player->vBitmap->bitmapData());
}

TEST_F(PuppetTest, HueOnTheWholePuppetReachesEveryPart)
{
    auto plain = puppet(clip("Doll"));
    auto tinted = clip("Doll");
    tinted->filters = {Filter::hueRotation(120)};
    auto hued = puppet(tinted);
    ASSERT_EQ(hued->vBitmapAS3Tab.size(), plain->vBitmapAS3Tab.size());
    for (size_t i = 0; i < hued->vBitmapAS3Tab.size(); ++i) {
        auto a = plain->vBitmapAS3Tab[i]->getBitmapObject(1)->vBD;
        auto b = hued->vBitmapAS3Tab[i]->getBitmapObject(1)->vBD;
        EXPECT_FALSE(a->width() == b->width() && a->height() == b->height() && a->samePixels(*b)) << i;
    }
}

} // namespace vyra::test
