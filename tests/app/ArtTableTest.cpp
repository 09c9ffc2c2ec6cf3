// The art table as the menus use it: what a row can say besides a game's (a fixed resolution, a
// clip drawn smaller in a holder, art put together in code), the menus' allowance for shrinking
// a picture to a power of two, a replaced key, and a completion that a cancelled scope drops.
#include <gtest/gtest.h>

#include <memory>

#include "MenuFixture.hpp"
#include "Tools/ArtTable.hpp"
#include "platform/display/Bitmap.hpp"

namespace vyra::test {

class ArtTableTest : public MenuFixture {
protected:
    /// Converts the table with the menus' rules (or a game's) and runs until it is done.
    ArtCache convert(const std::vector<ArtEntry>& table, bool menu = true)
    {
        ArtCache cache;
        bool done = false;
        (menu ? convertMenuArt : convertArtTable)(cache, table, scope, [&] { done = true; });
        for (int i = 0; i < 600 && !done; ++i) ticks(1);
        EXPECT_TRUE(done);
        return cache;
    }
    static int pictureWidth(const ArtCache& cache, const std::string& key)
    {
        auto it = cache.find(key);
        if (it == cache.end() || !it->second) return -1;
        auto bo = it->second->getBitmapObject(1);
        return bo && bo->vBD ? bo->vBD->width() : -1;
    }
    /// A plain picture 130 units wide: with the unit kept round it, four past 128.
    static std::shared_ptr<DisplayObject> wideStrip()
    {
        return std::make_shared<Bitmap>(std::make_shared<BitmapData>(130, 20, false, 0xFF336699));
    }
    void TearDown() override
    {
        for (auto* cache : {&menuCache, &gameCache}) Global::destroyCache(*cache);
        MenuFixture::TearDown();
    }

    Scope scope;
    ArtCache menuCache, gameCache;
};

TEST_F(ArtTableTest, MenuRowsSayTheirResolutionHolderAndMadeArt)
{
    Global::vResolution = 2;
    menuCache = convert({
        {"cards", "GameModeButton"},
        {"fixed", "GameModeButton", Transparent, {.resolution = 1.2}},
        {"small", "GameModeButton", Transparent, {.clipScale = 0.5}},
        {"made", "", Transparent, {.make = wideStrip}},
        {"none", "", Transparent, {.make = [] { return std::shared_ptr<DisplayObject>(); }}},
        {"missing", "NoSuchClipAnywhere"},
    });
    const auto& cards = *menuCache.at("cards");
    EXPECT_DOUBLE_EQ(cards.vBitmapResolutionX, 2);
    EXPECT_GT(cards.vNBFrames, 1);
    EXPECT_DOUBLE_EQ(menuCache.at("fixed")->vBitmapResolutionX, 1.2) << "whatever the fit";
    // In its holder the clip is drawn at half its size, on the holder's one frame.
    EXPECT_EQ(menuCache.at("small")->vNBFrames, 1);
    EXPECT_NEAR(pictureWidth(menuCache, "small"), pictureWidth(menuCache, "cards") / 2.0, 2);
    EXPECT_GT(pictureWidth(menuCache, "made"), 0) << "made in code";
    EXPECT_FALSE(menuCache.count("none"));
    EXPECT_FALSE(menuCache.count("missing"));
}

TEST_F(ArtTableTest, AMenuPictureJustPastAPowerOfTwoShrinksToItAGamesKeepsItsSize)
{
    const ArtEntry strip{"strip", "", Transparent, {.make = wideStrip}};
    menuCache = convert({strip});
    gameCache = convert({strip}, false);
    EXPECT_EQ(pictureWidth(menuCache, "strip"), 128);
    EXPECT_EQ(pictureWidth(gameCache, "strip"), 130);
    // A row's own allowance holds in either table.
    ArtEntry kept = strip;
    kept.options.downscale = 0;
    Global::destroyCache(menuCache);
    menuCache = convert({kept});
    EXPECT_EQ(pictureWidth(menuCache, "strip"), 130);
}

TEST_F(ArtTableTest, AReplacedKeyIsReleasedAndACancelledScopeIsNeverCalled)
{
    menuCache = convert({{"logo", "GameModeButton"}});
    auto first = menuCache.at("logo");
    bool done = false;
    convertMenuArt(menuCache, {{"logo", "GameModeButton"}}, scope, [&] { done = true; });
    EXPECT_TRUE(first->destroyed());
    EXPECT_NE(menuCache.at("logo"), first);
    scope.cancel();
    ticks(120);
    EXPECT_FALSE(done);
}

} // namespace vyra::test
