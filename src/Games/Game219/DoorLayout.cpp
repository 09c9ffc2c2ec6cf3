#include "Games/Game219/DoorLayout.hpp"

#include <algorithm>

#include "platform/display/MovieClip.hpp"

namespace vyra::game219 {

namespace {
const std::string kDoorPrefix = "mcCase";
} // namespace

int layoutFrames(Library& library)
{
    auto clip = layoutClip(library, kLayoutClip);
    return clip ? clip->totalFrames() : 0;
}

DoorLayout readLayout(Library& library, int frame)
{
    DoorLayout layout;
    auto clip = layoutClip(library, kLayoutClip);
    if (!clip) return layout;
    clip->gotoAndStop(frame);

    // N counts the names "mcCase" + k, k from 1 to the number of children, that the frame
    // holds; the doors are mcCase1 to mcCaseN, and any other door name is a fault of the art.
    const size_t children = clip->numChildren();
    int n = 0;
    for (size_t k = 1; k <= children; ++k)
        if (clip->child(kDoorPrefix + std::to_string(k))) ++n;
    for (int k = 1; k <= n; ++k) {
        auto door = clip->child(kDoorPrefix + std::to_string(k));
        if (door)
            layout.doors.push_back({door->x(), door->y()});
        else
            layout.strayDoors.push_back(kDoorPrefix + std::to_string(k) + " missing");
    }
    for (size_t i = 0; i < children; ++i) {
        const std::string& name = clip->childAt(i)->name;
        if (name.rfind(kDoorPrefix, 0) != 0) continue;
        const std::string digits = name.substr(kDoorPrefix.size());
        const bool counted = !digits.empty() && digits.size() < 4 && digits[0] != '0' &&
                             std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; }) &&
                             std::stoi(digits) <= n;
        if (!counted) layout.strayDoors.push_back(name);
    }
    layout.puppet = placementOf(clip->child("mcPuppet").get());
    layout.bubble = placementOf(clip->child("mcBubble").get());
    layout.chimney = placementOf(clip->child("mcChimney").get());
    return layout;
}

} // namespace vyra::game219
