/*
 * Reads frame counts and placements out of art clips by label and child name. Both readers return
 * their struct as first made when the clip can't be had, so a picture count of 0 can mean no art.
 */
#include "Games/Game221/MemoryLayout.hpp"

#include "platform/display/MovieClip.hpp"

namespace vyra::game221 {

std::string picturesClip(bool halloween) { return halloween ? "G221_Objects_Halloween" : "G221_Objects"; }

PictureSet readPictures(Library& library, const std::string& clip)
{
    PictureSet set;
    auto mc = layoutClip(library, clip);
    if (!mc) return set;
    const int frames = mc->totalFrames();
    set.neutralFrame = mc->frameOfLabel("neutral");
    // Without the label every frame is a picture and none is a filler.
    if (set.neutralFrame <= 0) set.neutralFrame = frames + 1;
    // Frames count from 1 and the labelled frame is itself the first filler: "neutral" at frame 41
    // of 45 gives 40 pictures and 5 fillers, no label gives 45 and 0.
    set.pictures = set.neutralFrame - 1;
    set.fillers = frames - set.pictures;
    return set;
}

MemoryLayout readLayout(Library& library)
{
    MemoryLayout layout;
    auto clip = layoutClip(library, kLayoutClip);
    if (!clip) return layout;
    for (int side = 0; side < 2; ++side) {
        const std::string deckName = "mcDeck" + std::to_string(side + 1);
        auto deck = clip->childClip(deckName);
        layout.decks[side] = placementOf(deck.get());
        for (int k = 0; k < 5; ++k)
            if (deck) layout.pairs[side][size_t(k)] = placementOf(deck->child("mcCard" + std::to_string(k + 1)).get());
        layout.puppets[side] = placementOf(clip->child("mcPuppet" + std::to_string(side + 1)).get());
    }
    return layout;
}

} // namespace vyra::game221
