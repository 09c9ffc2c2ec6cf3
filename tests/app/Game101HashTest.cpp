// The pretzel tray's replay hash covers the game's own state, not only what its display shows:
// one pretzel's type or turn so far, a side's combo or laser, or the spawn count changed with
// no touch and nothing moved gives another hash, and putting it back gives the first again.
#include <gtest/gtest.h>

#include <memory>

#include "Games/Game101/Game101.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "platform/art/Library.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game101::Bretzel;
using game101::Game101;

class Game101HashTest : public GameFixture<ModeLink, Game101> {};

TEST_F(Game101HashTest, TheGamesOwnStateChangesTheHash)
{
    placeGame(0, [this] { return bool(game->vTapis); });
    ASSERT_TRUE(game->vTapis) << "the art was never converted";
    game->addBretzel(2, 0, 200);
    game->addBretzel(Bretzel::TYPE_BAD, 180, 150);
    Bretzel& pretzel = *game->vBretzels.front();

    expectEachFlipMovesTheHash(*game, {
        {"a pretzel's turn so far", [&] { pretzel.vRotDone += 1; }, [&] { pretzel.vRotDone -= 1; }},
        {"a pretzel's type", [&] { pretzel.vType = 3; }, [&] { pretzel.vType = 2; }},
        {"a side's combo", [&] { game->vCombo[1] = 4; }, [&] { game->vCombo[1] = 0; }},
        {"a busy laser", [&] { game->vLaser[0] = true; }, [&] { game->vLaser[0] = false; }},
        {"the spawn count", [&] { ++game->vFrameJump; }, [&] { --game->vFrameJump; }},
    });
}

} // namespace
} // namespace vyra::test
