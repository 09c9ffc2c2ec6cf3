#pragma once
// The replay hash against a game's hidden state: each flip changes one field that the game
// adds in addHashState, and the hash must move with it.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "Games/GameXXX.hpp"

namespace vyra::test {

struct HashFlip {
    const char* field;
    std::function<void()> flip;
};

/// Runs each flip in order on the game and expects the replay hash to change with it.
inline void expectEachFlipMovesTheHash(const GameXXX& game, const std::vector<HashFlip>& flips)
{
    for (const HashFlip& f : flips) {
        const std::string before = game.stateHash();
        f.flip();
        EXPECT_NE(game.stateHash(), before) << f.field;
    }
}

} // namespace vyra::test
