// The rules the home screen's art carries: the snapshot holder's timeline and its three idle
// loops, the pages of the mode cards and the credits sheet, the language item's two looks and
// the pull tab, which lies wholly left of its origin so that only it shows at the screen's edge.
#include <gtest/gtest.h>

#include <set>

#include "Menu/MainMenuVYRA.hpp"
#include "MenuFixture.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"

namespace vyra::test {

class HomeArtTest : public MenuFixture {};

TEST_F(HomeArtTest, ASnapshotHolderLoopsOneOfThreeIdlesFromARandomPhase)
{
    MainMenuVYRA::registerArtScripts();
    auto probe = runtime->library().create("Splash_Puppet_Container");
    ASSERT_TRUE(probe);
    EXPECT_GE(probe->totalFrames(), 137);
    EXPECT_EQ(probe->frameOfLabel("anim"), 10);
    EXPECT_EQ(probe->frameOfLabel("anim1"), 20);
    EXPECT_EQ(probe->frameOfLabel("anim2"), 65);
    EXPECT_EQ(probe->frameOfLabel("anim3"), 105);
    EXPECT_TRUE(probe->child("mcPuppet"));
    // Frame 1 stops.
    host->addChild(probe);
    ticks(5);
    EXPECT_EQ(probe->currentFrame(), 1);

    std::set<int> idles;
    for (int n = 0; n < 12; ++n) {
        auto clip = runtime->library().create("Splash_Puppet_Container");
        host->addChild(clip);
        clip->gotoAndPlay(std::string("anim"));
        const int idle = int(asNumber(clip->var("lRandom")).value_or(-1));
        ASSERT_GE(idle, 0);
        ASSERT_LE(idle, 2);
        idles.insert(idle);
        const int lo[3] = {20, 65, 105}, hi[3] = {59, 100, 136};
        EXPECT_GE(clip->currentFrame(), lo[idle]);
        EXPECT_LT(clip->currentFrame(), lo[idle] + 30);
        // However long it plays, it stays in its idle.
        for (int t = 0; t < 150; ++t) {
            ticks(1);
            ASSERT_GE(clip->currentFrame(), lo[idle]) << "idle " << idle;
            ASSERT_LE(clip->currentFrame(), hi[idle] + 1) << "idle " << idle;
        }
        clip->removeFromParent();
    }
    EXPECT_GT(idles.size(), 1u);
}

TEST_F(HomeArtTest, PagedClipsHaveTheirFramesAndFields)
{
    auto card = runtime->library().create("GameModeButton");
    ASSERT_TRUE(card);
    EXPECT_EQ(card->totalFrames(), 4);
    EXPECT_TRUE(std::dynamic_pointer_cast<TextField>(card->child("txtTitle")));
    auto head = runtime->library().create("GameModeNbPlayers");
    ASSERT_TRUE(head);
    EXPECT_TRUE(std::dynamic_pointer_cast<TextField>(head->child("txtTitle")));

    auto item = runtime->library().create("MyCboListItem");
    ASSERT_TRUE(item);
    EXPECT_EQ(item->totalFrames(), 2);
    EXPECT_TRUE(std::dynamic_pointer_cast<TextField>(item->child("txtLabel")));

    auto sheet = runtime->library().create("CreditsScreen");
    ASSERT_TRUE(sheet);
    sheet->gotoAndStop(1);
    for (const char* f : {"txtGame", "txtFinancial", "txtMusic", "txtFont", "txtExtra"})
        EXPECT_TRUE(std::dynamic_pointer_cast<TextField>(sheet->child(f))) << f;
    for (const char* b : {"bKestro", "bFunder", "bMusic", "bFont"}) EXPECT_FALSE(sheet->child(b)) << b;
    sheet->gotoAndStop(2);
    for (const char* b : {"bKestro", "bFunder", "bMusic", "bFont"}) EXPECT_TRUE(sheet->child(b)) << b;
}

TEST_F(HomeArtTest, ThePullTabLiesLeftOfItsOrigin)
{
    auto tab = runtime->library().create("Options_Tirette");
    ASSERT_TRUE(tab);
    host->addChild(tab);
    const Rect b = tab->getBounds(host.get());
    EXPECT_LE(b.x + b.w, 0.0);
    EXPECT_GT(b.w, 40.0);
}

} // namespace vyra::test
