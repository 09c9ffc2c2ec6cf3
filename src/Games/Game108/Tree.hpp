#pragma once
/// The scrolling trunk of one lane: sections of 199 units stacked upward, the oldest dropped
/// once more than seven stand, one new section added whenever the climb brings the top of the
/// stack within half a field of the lane's upper edge.

#include <memory>
#include <vector>

#include "platform/display/DisplayObject.hpp"

namespace vyra::kit {
class bitmapClip;
class mcToBitmapAS3;
} // namespace vyra::kit

namespace vyra::game108 {

class Tree {
public:
    /// The height of one trunk section, as drawn.
    static constexpr int kSectionHeight = 199;
    static constexpr size_t kMaxSections = 7;

    explicit Tree(std::shared_ptr<kit::mcToBitmapAS3> section);
    /// Adds sections until they reach two field heights.
    void init();
    /// The trunk's place in the lane for this progress.
    void setPos(double progress);

    std::shared_ptr<Sprite> vGraf;
    std::vector<std::shared_ptr<kit::bitmapClip>> vTroncons;
    int yMax = 0;

private:
    void addSection();
    std::shared_ptr<kit::mcToBitmapAS3> vSection;
};

} // namespace vyra::game108
