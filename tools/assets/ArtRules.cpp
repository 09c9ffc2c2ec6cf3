// The art rules that code reads: the frame counts it steps through and the labels it plays.
// A clip that breaks one fails the art check, before any game is run.
#include <algorithm>
#include <cstdio>

#include "Checks.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"

namespace vyra::assets {

namespace {
struct ArtRule {
    const char* cls;
    int frames;                         ///< 0: any number
    std::vector<const char*> labels;    ///< each must be there, in this order of frames
};

const std::vector<ArtRule>& artRules()
{
    static const std::vector<ArtRule> rules = {
        // The timer tab's digits: frames 1 to 10 are 0 to 9, frame 11 the colon.
        {"InterfaceBarTimerText", 11, {}},
        // A score bar's track and fill; a marker of each side.
        {"InterfaceBarScoreStep", 2, {}},
        {"InterfaceBarScoreArrow", 2, {}},
        // The title card plays from its entry to its resting frame.
        {"HelperGeneric", 0, {"anim", "anim_end"}},
        // 102's balls, one colour a frame.
        {"G102_Balls", 6, {}},
        // 105's wolf runs through 21 frames.
        {"G105_Wolf", 21, {}},
        // 108's climbers: the jump, the jump with the bomb and the bomb held, after the climb.
        {"G108_revivaA", 62, {"jump", "jumpbomb", "bomb"}},
        {"G108_revivaB", 62, {"jump", "jumpbomb", "bomb"}},
        // 110's bodies wait and jump; its cubes appear.
        {"G110_Body0", 0, {"wait", "jump"}},
        {"G110_Body1", 0, {"wait", "jump"}},
        {"G110_Cube", 0, {"appear", "appear_end"}},
    };
    return rules;
}
} // namespace

std::vector<std::string> checkArtRules(Library& lib, bool wholeFolder)
{
    std::vector<std::string> broken;
    const auto names = lib.classNames();
    for (const ArtRule& r : artRules()) {
        const bool present = std::find(names.begin(), names.end(), r.cls) != names.end();
        if (!present) {
            // Checking a few files, a rule of a class in another file does not apply.
            if (wholeFolder) broken.push_back(std::string(r.cls) + ": missing, and the code reads it");
            continue;
        }
        auto clip = lib.create(r.cls);
        if (!clip) continue; // the loader's own check reports it
        if (r.frames && clip->totalFrames() != r.frames)
            broken.push_back(std::string(r.cls) + ": " + std::to_string(clip->totalFrames()) + " frames, the code reads " +
                             std::to_string(r.frames));
        int last = 0;
        for (const char* label : r.labels) {
            const int at = clip->frameOfLabel(label);
            if (at < 1) broken.push_back(std::string(r.cls) + ": no label \"" + label + "\", the code plays it");
            else if (at <= last)
                broken.push_back(std::string(r.cls) + ": label \"" + label + "\" comes before the one ahead of it");
            else last = at;
        }
    }
    return broken;
}

} // namespace vyra::assets
