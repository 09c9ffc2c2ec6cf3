#pragma once
/// One side's progress towards its score target: a track, a fill that grows with the score, a
/// marker at the side's own score and one at the opponent's score measured against the
/// opponent's target. A target of at most 12 shows as steps with a spot between two steps; a
/// larger one as a continuous bar. The bar's own x axis runs from 0 to its length.

#include <memory>
#include <vector>

#include "Tools/ArtTable.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

namespace kit {
class bitmapClip;
}

class ScoreBar : public Sprite {
public:
    static constexpr int kDiscrete = 1;
    static constexpr int kContinuous = 2;

    static std::shared_ptr<ScoreBar> create(const ArtCache& art, int target, int otherTarget, double length);
    ScoreBar(const ArtCache& art, int target, int otherTarget, double length);

    void setScore(int score);
    void setScoreOther(int score);
    /// The win effect, on top of the bar, looping.
    void showWin();

    double vLength;
    int vScoreMax;
    int vScoreMaxOther;
    int vLimitDiscretMode = 12;
    int vMode = kContinuous;
    double vInterval = 0.005;
    double vIntervalReal = 0;
    double vStepLength = 0;
    /// [0] the track, [1] the fill.
    std::vector<std::shared_ptr<kit::bitmapClip>> vSteps;
    std::vector<std::shared_ptr<kit::bitmapClip>> vSeparator;
    std::shared_ptr<kit::bitmapClip> vArrowMe;
    std::shared_ptr<kit::bitmapClip> vArrowOther;
    bool vOtherHidden = false;
    /// The bar's own height (the track's), for the layout.
    double barHeight() const;

private:
    void build();
    std::shared_ptr<kit::bitmapClip> clip(const char* key) const;
    const ArtCache& vImages;
};

} // namespace vyra
