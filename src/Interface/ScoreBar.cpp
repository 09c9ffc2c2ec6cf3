/*
 * Draws one side's progress by stretching a fill over a track and moving two markers along it. The
 * factory constructs the bar and then builds its clips, since both setters need the fill and the
 * markers to exist. Each setter caps its score at its own target and turns it into a place between
 * 0 and vLength.
 */
#include "Interface/ScoreBar.hpp"

#include <algorithm>

#include "bitmapkit/bitmapClip.hpp"

namespace vyra {

namespace {
constexpr double kArrowOffset = 2; // markers stand 2 units short of the score's place
}

std::shared_ptr<ScoreBar> ScoreBar::create(const ArtCache& art, int target, int otherTarget, double length)
{
    auto bar = std::make_shared<ScoreBar>(art, target, otherTarget, length);
    bar->build();
    return bar;
}

// The art cache is held by reference and read again by showWin, so it must outlive the bar.
ScoreBar::ScoreBar(const ArtCache& art, int target, int otherTarget, double length)
    : vLength(length), vScoreMax(target), vScoreMaxOther(otherTarget), vImages(art)
{
}

std::shared_ptr<kit::bitmapClip> ScoreBar::clip(const char* key) const
{
    auto it = vImages.find(key);
    return kit::bitmapClip::create(it == vImages.end() ? nullptr : it->second, "stop", false);
}

void ScoreBar::build()
{
    vMode = vScoreMax <= vLimitDiscretMode ? kDiscrete : kContinuous;
    for (int frame : {1, 2}) {
        auto step = clip("scorestep");
        step->gotoAndStop(frame);
        step->setWidth(vLength);
        addChild(step);
        vSteps.push_back(step);
    }
    vArrowMe = clip("scorearrow");
    vArrowMe->gotoAndStop(1);
    addChild(vArrowMe);
    vArrowOther = clip("scorearrow");
    vArrowOther->gotoAndStop(2);
    addChild(vArrowOther);
    if (vMode == kDiscrete && vScoreMax > 0) {
        vIntervalReal = vLength * vInterval;
        // The length holds target + 1 gaps and target steps. Length 200 with target 4 gives gaps
        // of 1 and steps of 48.75, so the spots stand at 49.75, 99.5 and 149.25.
        vStepLength = (vLength - (vScoreMax + 1) * vIntervalReal) / vScoreMax;
        for (int k = 1; k < vScoreMax; ++k) {
            auto spot = clip("scorespot");
            spot->gotoAndStop(1);
            spot->setX(k * (vIntervalReal + vStepLength));
            addChild(spot);
            vSeparator.push_back(spot);
        }
    }
    setScore(0);
    setScoreOther(0);
}

double ScoreBar::barHeight() const { return vSteps.empty() ? 0 : vSteps[0]->height(); }

void ScoreBar::setScore(int score)
{
    score = std::min(score, vScoreMax);
    // Spot k lights up from score k on: a score of 2 lights the first two.
    if (vMode == kDiscrete)
        for (size_t k = 0; k < vSeparator.size(); ++k) vSeparator[k]->gotoAndStop(score >= int(k + 1) ? 2 : 1);
    const double at = vScoreMax > 0 ? double(score) / vScoreMax * vLength : 0;
    // A fill of no width is hidden: a zero scale would also hide it, but keep the art's width.
    vSteps[1]->setVisible(at > 0);
    if (at > 0) vSteps[1]->setWidth(at);
    vArrowMe->setX(at - kArrowOffset);
}

void ScoreBar::setScoreOther(int score)
{
    score = std::min(score, vScoreMaxOther);
    const double at = vScoreMaxOther > 0 ? double(score) / vScoreMaxOther * vLength : 0;
    vArrowOther->setX(at - kArrowOffset);
    // The flag is never reset here, so the opponent's marker stays hidden even if that score falls
    // again. A target of 0 hides it from the start.
    if (score >= vScoreMaxOther) vOtherHidden = true;
    vArrowOther->setVisible(!vOtherHidden);
}

void ScoreBar::showWin()
{
    auto win = clip("scorewin");
    win->setWidth(vLength);
    addChild(win);
    win->gotoAndPlay(std::string("start,end,loop"));
}

} // namespace vyra
