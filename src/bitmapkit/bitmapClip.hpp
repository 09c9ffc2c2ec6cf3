#pragma once
/// The player of converted art: a display container showing one conversion's frames.
///
/// It goes to a frame by number or label, plays a range once ("stop"), in a loop ("loop") or
/// as one of a random set ("random"), and advances at the art's own frame rate (the stage's
/// nominal rate unless given) whatever rate the ticks really come at: a coefficient of frames
/// per tick follows the measured time half-way at every tick. An end callback is called once
/// when a range ends (a loop: after its first lap). Frame actions stored with the art run when
/// their frame is shown, and no frame that carries one is skipped.
///
/// A player of a puppet-mode conversion rebuilds the clip's tree of parts, each a player of its
/// own, reachable by name (part("mcHead")), placed, faded, shown and hidden per frame.
///
/// Make players with create() (or make<Sub>() for a subclass): the first frame, autoplay and
/// the tick hooks need the finished object. With autoClean the player destroys itself when it
/// leaves the stage; a player that is taken off and shown again must be made without it.
/// Players never release the conversion's pictures.

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/app/Scope.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra::kit {

class bitmapClip : public Sprite {
public:
    using Callback = std::function<void()>;

    static std::shared_ptr<bitmapClip> create(mcToBitmapAS3Ptr conversion = nullptr, std::string autoPlay = "stop",
                                              bool autoClean = true, puppetObjectPtr node = nullptr);
    /// Makes a subclass and finishes it as create() does.
    template <class T, class... A>
    static std::shared_ptr<T> make(A&&... args)
    {
        auto p = std::make_shared<T>(std::forward<A>(args)...);
        static_cast<bitmapClip&>(*p).init();
        return p;
    }

    /// Use create() or make(); public only for make_shared.
    explicit bitmapClip(mcToBitmapAS3Ptr conversion = nullptr, std::string autoPlay = "stop", bool autoClean = true,
                        puppetObjectPtr node = nullptr);
    ~bitmapClip() override;

    /// Shows a frame (a number, a numeric text, a label; of a range its first field) and stops.
    void gotoAndStop(const FrameArg& frames);
    /// Plays a frame frames; the callback runs once when the animation ends (a loop: after its
    /// first lap). A missing label stops whatever played and changes nothing else.
    void gotoAndPlay(const FrameArg& frames, Callback callback = {});
    /// Plays from the current frame to the last, then loops over all; a rate of 0 or more
    /// becomes the playback rate.
    void play(double rate = -1);
    void stop();
    void nextFrame();
    void prevFrame();
    /// The frame shown, counted from 1.
    int currentFrame() const;
    /// Replays ranges ("start,end") picked at random, `times` of them ("loop": for ever), with
    /// waits of min to min + max seconds between them.
    void gotoAndPlayRandom(std::vector<std::string> ranges, const std::string& times = "loop", double min = 0,
                           double max = 1);
    /// Stops this player and every part player below it.
    void stopChildren();
    /// Releases the player; it shows nothing afterwards and every operation does nothing.
    void destroy();
    void pause();
    void resume();
    virtual void setFPS(double rate = 25);
    void changePivotXY(double px = 0, double py = 0);

    /// A named part (puppet mode), following dots ("mcCanne.mcHook"); null when absent.
    std::shared_ptr<bitmapClip> part(const std::string& path) const;
    /// Runs an action text with this player as base.
    void runActions(const std::string& text);

    bool destroyed() const { return vDestroyed; }
    int frameCount() const;

    // State ---------------------------------------------------------------------------------
    mcToBitmapAS3Ptr vBitmapObject;
    bool vPuppet = false;
    std::shared_ptr<Bitmap> vBitmap;
    double vIndex = 0;
    int vCurrentIndex = -1;
    int vStartIndex = 0;
    int vEndIndex = 0;
    std::string vIndexType = "stop";
    bool vLoop = false;
    Callback vFun;
    std::optional<std::string> vCurrentAnim;
    double vFPS = -1;
    double vFPSCoef = 1;
    int64_t vTimerDT = 0;
    std::string vAutoPlay;
    bool vAutoClean = true;
    bool vSmoothing = true;
    bool vReady = false;
    int totalFrames = 0;

    // Puppet mode
    puppetObjectPtr vPuppetObject;
    std::weak_ptr<bitmapClip> vPuppetRoot;
    std::vector<std::shared_ptr<bitmapClip>> vBitmapClipList;

    // Random replay
    std::vector<std::string> vAnimTab;
    int vNBTimes = 0;
    double vWaitMin = 0;
    double vWaitMax = 1;

protected:
    /// Work that needs the finished object: first frame, autoplay, tick hooks.
    virtual void init();
    void onStageChanged(bool added) override;

private:
    /// nextFrame and prevFrame: stop, then show the frame `delta` away, clamped.
    void stepFrame(int delta);

    std::shared_ptr<bitmapClip> selfClip() { return std::static_pointer_cast<bitmapClip>(shared_from_this()); }
    bool lostBitmaps() const;
    void waitForConversion();
    void checkReady();
    void becomeReadyPlain();
    void setUpPuppet();
    void buildTree();
    std::shared_ptr<bitmapClip> makePart(const puppetObjectPtr& child);
    void placePart(bitmapClip& p, const puppetObject& child, int index);
    void showFrame(int index);
    void showPuppetFrame(int index);
    bool frameHasAction(int index) const;
    void tickStep();
    void startPlaying();
    void stopPlaying();
    void dropRandom();
    void rearm(const std::optional<std::string>& frames, bool always);
    void playFrames(const FrameArg& frames, Callback callback, bool keepRandom);
    void launchRandom();
    void randomEnded();
    void takeAndCall();
    std::optional<int> labelIndex(const std::string& label) const;

    std::map<std::string, std::shared_ptr<bitmapClip>> vParts;
    std::function<void()> vPending;
    double vPivotX = 0, vPivotY = 0;
    bool vPaused = false;
    bool vDestroyed = false;
    bool vInitDone = false;
    uint64_t vGeneration = 0;
    Scope vTickScope;
    Scope vWaitScope;
    Scope vRandomScope;
};

using bitmapClipPtr = std::shared_ptr<bitmapClip>;

/// A player that replays its "anim" to "anim_end" range at random intervals.
class bitmapClipLoop : public bitmapClip {
public:
    static std::shared_ptr<bitmapClipLoop> create(mcToBitmapAS3Ptr conversion = nullptr,
                                                  std::string autoPlay = "stop", bool autoClean = true)
    {
        return make<bitmapClipLoop>(std::move(conversion), std::move(autoPlay), autoClean);
    }
    explicit bitmapClipLoop(mcToBitmapAS3Ptr conversion = nullptr, std::string autoPlay = "stop",
                            bool autoClean = true)
        : bitmapClip(std::move(conversion), std::move(autoPlay), autoClean)
    {
    }

    /// Waits of base + random x r seconds, r uniform in [0, 1), measured from one start to the
    /// next; a callback given replaces the stored one.
    void playDelayed(double baseSeconds, double randomSeconds, Callback callback = {});
    void stopDelayed();
    bool delayRunning() const { return vDelayRunning; }

protected:
    void init() override;

private:
    void delayStep();
    void drawWait();

    bool vDelayRunning = false;
    double vDelayBase = 0;
    double vDelayRandom = 0;
    double vDelayWait = 0;
    int64_t vDelayMark = 0;
    Callback vDelayCallback;
    Scope vDelayScope;
};

} // namespace vyra::kit
