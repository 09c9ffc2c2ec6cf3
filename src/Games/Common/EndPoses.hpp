#pragma once
/// The puppets' reactions at the end of a game: the winner's puppet wins, the other loses;
/// both lose in a draw.

#include <memory>

namespace vyra {

class MyPuppet;

struct EndPuppets {
    std::shared_ptr<MyPuppet> side0;
    std::shared_ptr<MyPuppet> side1;
};

/// Plays animWin for the winner and animLose for the other side (winner -1: both lose).
void playEndPoses(const EndPuppets& puppets, int winner);

} // namespace vyra
