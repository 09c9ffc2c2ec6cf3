#pragma once
// The replay hash against a game's hidden state: each flip changes one field that the game
// adds in addHashState, and the hash must move with it.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "Games/GameXXX.hpp"

namespace vyra::test {

struct HashFlip {
    const char* field;
    std::function<void()> flip;
    /// Puts the field back where a test wants that checked: the hash is then the one before.
    std::function<void()> undo = {};
};

/// Runs each flip in order on the game and expects the replay hash to change with it (and to
/// come back with the flip's undo). Before each flip the same state gives the same hash twice.
inline void expectEachFlipMovesTheHash(const GameXXX& game, const std::vector<HashFlip>& flips)
{
    for (const HashFlip& f : flips) {
        const std::string before = game.stateHash();
        EXPECT_EQ(game.stateHash(), before) << f.field << ": the same state, the same hash";
        f.flip();
        EXPECT_NE(game.stateHash(), before) << f.field;
        if (f.undo) {
            f.undo();
            EXPECT_EQ(game.stateHash(), before) << f.field << ", put back";
        }
    }
}

} // namespace vyra::test
