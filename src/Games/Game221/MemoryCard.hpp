#pragma once
/// One card of the memory grid: a player of the converted card art (part by part) that lies
/// face down ("wait"), face up ("show") or taken in a pair ("kill"), with the picture frame it
/// carries and its place in the grid.

#include <cstdint>
#include <string>

#include "bitmapkit/bitmapClip.hpp"

namespace vyra::game221 {

class MemoryCard : public kit::bitmapClip {
public:
    /// Made with bitmapClip::make<MemoryCard>(...): a face-down card at (x, y) with grid index
    /// `index`.
    MemoryCard(kit::mcToBitmapAS3Ptr art, std::string autoPlay = "stop", bool autoClean = true,
               kit::puppetObjectPtr node = nullptr, int handicap = 0, double x = 0, double y = 0, int index = 0);

    /// Turns up: state "show", then the "show" animation.
    void show();
    /// Turns down: state "wait", then the "hide" animation.
    void hide();

    bool isWaiting() const { return vState == "wait"; }
    bool isShown() const { return vState == "show"; }

    /// "wait" face down, "show" face up, "kill" taken in a pair.
    std::string vState = "wait";
    /// Clock milliseconds at which a face-up card turns back.
    int64_t vNextTimer = 0;
    /// The picture frame on the card (0 until dealt).
    int vFrame = 0;
    /// The card's grid index, 0 to 35.
    int vID = 0;
    int vHandicap = 0;
};

} // namespace vyra::game221
