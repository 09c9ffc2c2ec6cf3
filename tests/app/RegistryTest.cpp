// The game registry: which games exist, their order, and the deck of random deals.
#include <gtest/gtest.h>

#include <set>
#include <stdexcept>
#include <string>

#include "Global.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra::test {

namespace {
/// Stands for a built game class of a given id.
template <int Id>
class FakeGame : public Sprite {};

// The fold expression registers each id with the type of its own FakeGame, which is what lets
// getGameId tell the classes apart later.
template <int... Ids>
void registerAll(std::integer_sequence<int, Ids...>)
{
    (VYRA_Games::registerClass(Ids, typeid(FakeGame<Ids>), [] { return std::make_shared<FakeGame<Ids>>(); }), ...);
}

// The order matters: a later registration of an id replaces the earlier one. Game 216 first gets
// the weight 216 % 3 = 0 from the loop and ends with 4; game 107 is registered three times and
// keeps the last set of options.
void registerEveryGame()
{
    // Every third game without a computer weight, so that category 0 is a true subset.
    for (int id : VYRA_Games::listOrder())
        VYRA_Games::registerClass(id, typeid(void), [] { return std::make_shared<Sprite>(); },
                                  {.iaEval = id % 3, .statId = "Game"});
    registerAll(std::integer_sequence<int, 101, 107>{});
    VYRA_Games::registerClass(107, typeid(FakeGame<107>), [] { return std::make_shared<FakeGame<107>>(); },
                              {.variant = 3, .iaEval = 7, .statId = "Razorizu", .music = 0});
    VYRA_Games::registerClass(216, typeid(void), [] { return std::make_shared<Sprite>(); },
                              {.iaEval = 4, .statId = "Ruvo ri Zavizoz", .music = 107});
    Global::vConfig["games_category_1"] = 1.0;
}
} // namespace

TEST(RegistryTest, DeckDealsEveryGameOnceAndNeverTheSameTwiceInARow)
{
    registerEveryGame();
    // A fixed seed makes the deals the same on each run, so a failure can be repeated.
    kit::Toolz::setSeed(3);
    VYRA_Games games;
    const int n = int(VYRA_Games::listOrder().size());
    ASSERT_EQ(games.getNbTotalGames(), n);
    std::set<int> firstRound;
    int last = 0;
    // Two full rounds are dealt because the risk lies at the seam, where the first game of the
    // second round could equal the last game of the first.
    for (int i = 0; i < 2 * n; ++i) {
        auto g = games.getNextRandomGame();
        ASSERT_TRUE(g);
        EXPECT_NE(g->vId, last) << "deal " << i;
        last = g->vId;
        if (i < n) firstRound.insert(g->vId);
    }
    // The first n deals gave n different ids, so no game was left out or dealt twice.
    EXPECT_EQ(firstRound.size(), size_t(n));
}

TEST(RegistryTest, ASinglePlayableGameIsDealtEveryTime)
{
    registerEveryGame();
    kit::Toolz::setSeed(5);
    VYRA_Games games;
    const auto only = games.games().front();
    // With one game left in category 1, the rule against dealing a game twice in a row has to give
    // way, or there would be nothing to deal.
    for (auto& g : games.games()) g->vCategory = g == only ? 1 : 0;
    ASSERT_EQ(games.getNbTotalGames(), 1);
    for (int i = 0; i < 3; ++i) EXPECT_EQ(games.getNextRandomGame(), only) << "deal " << i;
}

TEST(RegistryTest, OrderLookupsAndCategories)
{
    registerEveryGame();
    VYRA_Games games;
    EXPECT_EQ(games.games().front()->vId, 107);
    EXPECT_EQ(games.games().front()->vVariant, 3);
    EXPECT_EQ(games.games().front()->vIcon, "G107_Icon");
    EXPECT_EQ(games.games().front()->vStatId, "Razorizu");
    EXPECT_EQ(games.getGameFromId(216)->vMusic, 107);
    EXPECT_EQ(games.getGameFromId(216)->vStatId, "Ruvo ri Zavizoz");
    EXPECT_EQ(games.getGameFromId(999), nullptr);
    EXPECT_EQ(games.getGameTitle(999), "");
    EXPECT_EQ(games.getGameTitle(101), ""); // before the titles are read
    FakeGame<101> g101;
    EXPECT_EQ(games.getGameId(g101), 101);
    // The lookup goes by exact type: a class derived from a registered game is not that game and
    // gives 0.
    struct Derived : FakeGame<101> {};
    Derived d;
    EXPECT_EQ(games.getGameId(d), 0);
    auto solo = games.getCategory(0);
    EXPECT_FALSE(solo.empty());
    EXPECT_LT(solo.size(), VYRA_Games::listOrder().size());
    // A category comes sorted by rising id, unlike the full list, which begins with 107.
    for (size_t i = 1; i < solo.size(); ++i) EXPECT_LT(solo[i - 1]->vId, solo[i]->vId);
    for (auto& g : solo) EXPECT_GT(g->vIAEval, 0);
    EXPECT_EQ(games.getFirstGames(true).size(), 30u);
    // The setting was the number 1.0 before and is the text "0" now; both forms must be
    // understood. With category 1 off, no game counts as playable.
    Global::vConfig["games_category_1"] = std::string("0");
    EXPECT_EQ(games.getNbTotalGames(), 0);
    Global::vConfig.clear();
}

TEST(RegistryTest, AGameRegisteredUnderAnIdTheListDoesNotHoldStopsTheStartUp)
{
    registerEveryGame();
    // Registering an unknown id is accepted silently. The error comes when a VYRA_Games object is
    // built, and its message must name the id.
    VYRA_Games::registerClass(999, typeid(FakeGame<999>), [] { return std::make_shared<FakeGame<999>>(); });
    try {
        VYRA_Games games;
        ADD_FAILURE() << "an unknown id was accepted";
    } catch (const std::logic_error& e) {
        EXPECT_NE(std::string(e.what()).find("999"), std::string::npos) << e.what();
    }
    // The registry outlives the test, so the entry must go, or each VYRA_Games built afterwards
    // would throw.
    VYRA_Games::unregisterClass(999);
    VYRA_Games games;
    EXPECT_EQ(games.getGameFromId(999), nullptr);
    Global::vConfig.clear();
}

} // namespace vyra::test
