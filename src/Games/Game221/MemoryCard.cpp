/*
 * Turns a card up or down by setting its state word before starting the matching animation, so
 * isWaiting and isShown answer for the new side from the call on, not from the animation's end.
 */
#include "Games/Game221/MemoryCard.hpp"

#include <utility>

namespace vyra::game221 {

MemoryCard::MemoryCard(kit::mcToBitmapAS3Ptr art, std::string autoPlay, bool autoClean, kit::puppetObjectPtr node,
                       int handicap, double x, double y, int index)
    : bitmapClip(std::move(art), std::move(autoPlay), autoClean, std::move(node)), vID(index), vHandicap(handicap)
{
    setPosition(x, y);
}

void MemoryCard::show()
{
    vState = "show";
    gotoAndPlay(std::string("show,show_end"));
}

void MemoryCard::hide()
{
    vState = "wait";
    gotoAndPlay(std::string("hide,hide_end"));
}

} // namespace vyra::game221
