#pragma once
/// The root of the display tree: its size is the screen's in pixels.

#include <cstdint>
#include <memory>
#include <vector>

#include "platform/display/DisplayObject.hpp"

namespace vyra {

class Stage : public Container {
public:
    Stage();
    int stageWidth() const { return vW; }
    int stageHeight() const { return vH; }
    void setSize(int w, int h);
    double frameRate() const { return vFrameRate; }
    /// The colour (0xRRGGBB) behind everything, where nothing is drawn.
    uint32_t color = 0x000000;
    void setFrameRate(double fps) { vFrameRate = fps; }

    /// Keeps an object that left its parent alive until the end of the tick.
    static void keepUntilEndOfTick(std::shared_ptr<DisplayObject> o);
    /// Releases what was kept; run by the runtime after each tick.
    static void endOfTick();
    /// Advances every clip timeline on the stage by one frame.
    void advanceTimelines();
    /// The topmost object that takes touches under a stage point (the stage when none).
    DisplayObject* hitTarget(double sx, double sy);

private:
    int vW = 640, vH = 960;
    double vFrameRate = 60;
};

} // namespace vyra
