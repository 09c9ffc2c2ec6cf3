/*
 * Tests each side against the winner separately, so that a value matching neither side, such as -1
 * for a draw, falls through to the losing animation twice.
 */
#include "Games/Common/EndPoses.hpp"

#include "Games/ModeLink.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

namespace {
constexpr int kAnimWin = 4;
constexpr int kAnimLose = 6;
} // namespace

void playEndPoses(const std::shared_ptr<DisplayObject>& side0, const std::shared_ptr<DisplayObject>& side1, int winner)
{
    auto& link = ModeLink::get();
    if (side0) link.playPuppet(*side0, winner == 0 ? kAnimWin : kAnimLose);
    if (side1) link.playPuppet(*side1, winner == 1 ? kAnimWin : kAnimLose);
}

} // namespace vyra
