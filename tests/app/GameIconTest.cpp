// Every game's icon is drawn to the registry's square of 150 units around its origin, so that
// the mosaic, the roulette, the pick of three, the cells and the statistics show them alike.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>

#include "MenuFixture.hpp"
#include "platform/display/MovieClip.hpp"

namespace vyra::test {

class GameIconTest : public MenuFixture {};

TEST_F(GameIconTest, EveryIconFillsTheSquareOfTheRegistry)
{
    runtime->library().addFolder(VYRA_SOURCE_DIR "/art/games");
    int seen = 0;
    for (const auto& entry : std::filesystem::directory_iterator(VYRA_SOURCE_DIR "/art/games")) {
        const std::string id = entry.path().stem().string();
        if (entry.path().extension() != ".svg" || id.size() != 3) continue;
        auto icon = runtime->library().create("G" + id + "_Icon");
        if (!icon) continue;
        ++seen;
        const Rect box = icon->getBounds(icon.get());
        // Its drawing reaches from 100 to 175 units across and down (a shade or a stroke may pass
        // the square), around the middle.
        EXPECT_GE(box.w, 100) << id;
        EXPECT_LE(box.w, 175) << id;
        EXPECT_GE(box.h, 100) << id;
        EXPECT_LE(box.h, 175) << id;
        EXPECT_NEAR(box.x + box.w / 2, 0, 20) << id;
        EXPECT_NEAR(box.y + box.h / 2, 0, 20) << id;
    }
    EXPECT_GE(seen, 30);
}

} // namespace vyra::test

namespace vyra::test {

TEST_F(GameIconTest, AComputersIconShowsItsLevelNearItsHeadAndItsPuppetDoesNot)
{
    runtime->library().addFolder(VYRA_SOURCE_DIR "/art/puppets");
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE(level);
        auto ia = runtime->library().create("puppet_ia_" + std::to_string(level));
        ASSERT_TRUE(ia);
        ia->gotoAndStop(std::string("icon"));
        auto mark = ia->child("mcLevel");
        ASSERT_TRUE(mark);
        // The slots show the top of the icon: the mark stands beside the head, not on the body.
        const Rect head = ia->child("mcHead")->getBounds(ia.get());
        const Rect at = mark->getBounds(ia.get());
        EXPECT_LT(at.top(), head.bottom());
        EXPECT_GT(at.bottom(), head.top());
        ia->gotoAndStop(std::string("vs"));
        EXPECT_FALSE(ia->child("mcLevel")) << "a playing puppet carries no mark";
    }
}

} // namespace vyra::test
