#pragma once
/// A live clip: an instance of a clip class from the art library, with its own timeline.
///
/// The timeline advances one frame per frame tick while playing (and only while on the
/// stage). Each frame places the children that the class shows there, moves them along their
/// keyframes (unless code has moved them since) and runs the frame's actions. Named children
/// that are clips run timelines of their own.

#include <memory>
#include <string>
#include <vector>

#include "platform/art/ClipDef.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

class MovieClip : public Container {
public:
    /// An instance of `def`, stopped or playing at frame 1 (its actions run when the first
    /// frame is entered, as authored). Use Library::create rather than this directly.
    explicit MovieClip(std::shared_ptr<const ClipDef> def);
    ~MovieClip() override;
    MovieClip* asMovieClip() override { return this; }
    const std::string& className() const override;
    const ClipDef* def() const { return vDef.get(); }

    int currentFrame() const { return vFrame; }
    int totalFrames() const;
    bool isPlaying() const { return vPlaying; }
    /// The label of the current frame or the nearest one before it ("" when none).
    std::string currentLabel() const;
    /// The label exactly on the current frame, or "".
    std::string currentFrameLabel() const;
    const std::vector<std::pair<std::string, int>>& labels() const;
    /// 1-based frame of a label, or 0.
    int frameOfLabel(const std::string& label) const;

    void play();
    void stop();
    /// A frame number (clamped) or a label (ignored when missing).
    void gotoAndStop(int frame);
    void gotoAndStop(const std::string& frameOrLabel);
    void gotoAndPlay(int frame);
    void gotoAndPlay(const std::string& frameOrLabel);
    void nextFrame();
    void prevFrame();
    /// Enters frame 1 (placing its children and running its actions) unless the clip has
    /// entered a frame already. Library::create does this; a clip made directly enters on
    /// its first advance, goto or arrival on the stage.
    void enterFirstFrame();

    /// Advances the timeline of this clip and of its children; called by the stage each tick.
    void advanceTimeline() override;
    /// Runs `fn` for this clip and every clip below it.
    void forEachClip(const std::function<void(MovieClip&)>& fn);

    /// A named child, following dots ("mcArm.mcHand").
    std::shared_ptr<DisplayObject> child(const std::string& path) const;
    std::shared_ptr<MovieClip> childClip(const std::string& path) const;

protected:
    void onStageChanged(bool added) override;

private:
    void enterFrame(int frame, bool runActions);
    void syncChildren();
    void runActions(int frame);
    int resolveFrame(const std::string& s, bool* found) const;
    void gotoFrame(int frame, bool play);
    std::shared_ptr<DisplayObject> makeTrack(const ChildDef& t) const;
    void applyPose(const ChildDef& t, DisplayObject& o) const;

    std::shared_ptr<const ClipDef> vDef;
    int vFrame = 1;
    bool vPlaying = true;
    bool vEntered = false;
    bool vInActions = false;
    bool vJumped = false;
    /// Live instance per child track (null where not shown).
    std::vector<std::shared_ptr<DisplayObject>> vTrackObjects;
    /// The show span each live instance was made for: a new span makes a new instance.
    std::vector<int> vTrackSpans;
    /// Made by a timeline during this tick's advance: it shows frame 1 until the next tick.
    bool vFresh = false;
};

} // namespace vyra
