#pragma once
/// The puppets' reactions at the end of a game: the winner's puppet wins, the other loses;
/// both lose in a draw.

#include <memory>

namespace vyra {

class DisplayObject;

/// Plays the win animation on the winner's puppet and the lose animation on the other's
/// (winner -1: both lose). Either puppet may be null.
void playEndPoses(const std::shared_ptr<DisplayObject>& side0, const std::shared_ptr<DisplayObject>& side1,
                  int winner);

} // namespace vyra
