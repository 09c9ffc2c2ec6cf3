/*
 * Plays a converted picture sequence, either plain, with one Bitmap whose picture changes, or as a
 * puppet, a tree of nested players placed by matrices for each frame. Until the conversion is
 * there, a requested operation waits in vPending. After that the play calls set a range, tickStep
 * advances vIndex through it, and showFrame puts up the frame and runs its actions. Actions and
 * callbacks can move or destroy the player that runs them, which is why methods hold a reference
 * to themselves, check vDestroyed again and compare vGeneration. The looping subclass replays an
 * animation after random waits.
 */
#include "bitmapkit/bitmapClip.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "bitmapkit/Ticks.hpp"
#include "platform/display/Stage.hpp"

namespace vyra::kit {

namespace {

// Empty fields are kept, so "a,,b" gives three and an empty text gives one empty field. The result
// has at least one entry, which lets runActions use path.back().
std::vector<std::string> split(const std::string& s, char sep)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (c == sep) {
            out.push_back(cur);
            cur.clear();
        } else {
            cur += c;
        }
    }
    out.push_back(cur);
    return out;
}

std::optional<double> numberOf(const std::string& s) { return asNumber(Value{s}); }

std::string lower(std::string s)
{
    // tolower is undefined for most negative values, so a char that may be signed goes through
    // unsigned char first.
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

std::string withoutQuotes(std::string s)
{
    s.erase(std::remove(s.begin(), s.end(), '"'), s.end());
    return s;
}

// A number and its text form become the same string, so both can be compared with vCurrentAnim.
std::string framesText(const FrameArg& frames)
{
    if (auto* n = std::get_if<int>(&frames)) return std::to_string(*n);
    return std::get<std::string>(frames);
}

} // namespace

// Creation --------------------------------------------------------------------------------------

std::shared_ptr<bitmapClip> bitmapClip::create(mcToBitmapAS3Ptr conversion, std::string autoPlay, bool autoClean,
                                               puppetObjectPtr node)
{
    return make<bitmapClip>(std::move(conversion), std::move(autoPlay), autoClean, std::move(node));
}

bitmapClip::bitmapClip(mcToBitmapAS3Ptr conversion, std::string autoPlay, bool autoClean, puppetObjectPtr node)
    : vBitmapObject(std::move(conversion)), vAutoPlay(std::move(autoPlay)), vAutoClean(autoClean)
{
    mouseEnabled = false;
    mouseChildren = false;
    vPuppetObject = std::move(node);
}

bitmapClip::~bitmapClip() = default;

// Takes effect once, and after construction, because the wait needs a weak pointer to this object,
// which a constructor cannot get yet. A clip without a conversion stays empty and not ready. A
// puppet returns before the placement below, so it stays where its parent or caller puts it.
void bitmapClip::init()
{
    if (vInitDone) return;
    vInitDone = true;
    if (!vBitmapObject) return;
    vPuppet = vBitmapObject->vPuppet;
    vSmoothing = vBitmapObject->vSmoothing;
    if (vPuppet) {
        if (vBitmapObject->vConversion) setUpPuppet();
        else waitForConversion();
        return;
    }
    setPosition(vBitmapObject->vVectoX, vBitmapObject->vVectoY);
    vBitmap = std::make_shared<Bitmap>(nullptr, true);
    if (vBitmapObject->vConversion) becomeReadyPlain();
    else waitForConversion();
}

void bitmapClip::waitForConversion()
{
    std::weak_ptr<bitmapClip> w = selfClip();
    everyStep(vWaitScope, [w] {
        if (auto s = w.lock()) s->checkReady();
    });
}

void bitmapClip::checkReady()
{
    // A conversion destroyed during the wait ends it, and the clip then stays not ready.
    if (vDestroyed || !vBitmapObject || vBitmapObject->destroyed()) {
        vWaitScope.cancel();
        return;
    }
    if (!vBitmapObject->vConversion) return;
    vWaitScope.cancel();
    // The finished conversion decides which kind of player this is, whatever init read from it
    // earlier.
    if (vBitmapObject->vPuppet) {
        vPuppet = true;
        setUpPuppet();
        return;
    }
    if (vPuppet) {
        // The clip was drawn whole: a plain player, where the caller put it.
        vPuppet = false;
        vBitmap = std::make_shared<Bitmap>(nullptr, true);
    }
    becomeReadyPlain();
}

void bitmapClip::becomeReadyPlain()
{
    auto keep = selfClip();
    vReady = true;
    // The frame's actions run in here and may destroy the clip, hence the kept reference and the
    // check that follows.
    showFrame(int(std::floor(vIndex)));
    if (vDestroyed) return;
    if (vBitmap) addChild(vBitmap);
    if (vPending) {
        // Moved out and cleared before the call, so that the operation may set vPending anew. A
        // pending operation takes the place of vAutoPlay.
        auto op = std::move(vPending);
        vPending = nullptr;
        op();
        return;
    }
    // Three fields, such as "1,10,loop", start that range, and "play" loops over the whole clip.
    // Any other text leaves the shown frame standing.
    if (split(vAutoPlay, ',').size() == 3) gotoAndPlay(vAutoPlay);
    else if (vAutoPlay == "play") play();
}

// A root comes without a node and sizes the registry; a nested player comes with its node and with
// vPuppetRoot already set. The parts are built before the pending operation runs, since that may
// act on them.
void bitmapClip::setUpPuppet()
{
    auto keep = selfClip();
    vReady = true;
    if (!vPuppetObject) {
        // A root: it plays the conversion's root node and keeps the registry of all parts.
        vPuppetObject = vBitmapObject->vPuppetObject;
        // The root points at itself, so makePart and showPuppetFrame find the registry in the same
        // way at any depth.
        vPuppetRoot = keep;
        if (!vPuppetObject) return;
        // Indexed by vID, so a part keeps its slot whichever frame is shown.
        vBitmapClipList.assign(size_t(std::max(0, vPuppetObject->vIDTotal)), nullptr);
    }
    totalFrames = vPuppetObject->vNBFrames;
    buildTree();
    if (vPending) {
        auto op = std::move(vPending);
        vPending = nullptr;
        op();
    }
}

void bitmapClip::buildTree()
{
    for (auto& child : vPuppetObject->vPuppetList) {
        // A child absent from the first frame is made later, when showPuppetFrame first needs it.
        if (child->vMatrixTab.empty() || !child->vMatrixTab[0]) continue;
        auto p = makePart(child);
        if (!p) continue;
        placePart(*p, *child, 0);
        addChild(p);
    }
}

// Makes the player for one child: a bitmap child plays its own entry of vBitmapAS3Tab, any other
// child becomes a nested player on the same conversion. Gives null when the root is gone or the
// bitmap index is out of range, and the callers then skip the child.
std::shared_ptr<bitmapClip> bitmapClip::makePart(const puppetObjectPtr& child)
{
    auto root = vPuppetRoot.lock();
    if (!root || !vBitmapObject) return nullptr;
    std::shared_ptr<bitmapClip> p;
    if (child->vBitmap) {
        auto& tab = vBitmapObject->vBitmapAS3Tab;
        if (child->vBitmapIndex < 0 || size_t(child->vBitmapIndex) >= tab.size()) return nullptr;
        // Auto-clean is off for parts because showPuppetFrame takes them off and puts them back.
        // With it on, the first removal on stage would destroy them.
        p = create(tab[size_t(child->vBitmapIndex)], root->vAutoPlay, false);
    } else {
        p = std::make_shared<bitmapClip>(vBitmapObject, root->vAutoPlay, false, child);
        // Must be set before init, which may build this part's own children at once and reaches
        // the registry through the root.
        p->vPuppetRoot = root;
        p->init();
    }
    if (child->vID >= 0 && size_t(child->vID) < root->vBitmapClipList.size())
        root->vBitmapClipList[size_t(child->vID)] = p;
    // The registry and this map both own the part, so it outlives being taken off the display
    // list.
    vParts[child->vName] = p;
    p->totalFrames = child->vNBFrames;
    p->name = child->vName;
    return p;
}

// An index outside the table, or a frame without a matrix, leaves the part as it was last placed.
void bitmapClip::placePart(bitmapClip& p, const puppetObject& child, int index)
{
    if (index < 0 || size_t(index) >= child.vMatrixTab.size() || !child.vMatrixTab[size_t(index)]) return;
    p.setMatrix(*child.vMatrixTab[size_t(index)]);
    p.setAlpha(child.vAlphaTab[size_t(index)]);
}

void bitmapClip::onStageChanged(bool added)
{
    Sprite::onStageChanged(added);
    if (!added && vAutoClean && !vDestroyed) destroy();
}

// Reading the art -------------------------------------------------------------------------------

bool bitmapClip::lostBitmaps() const { return !vBitmapObject || vBitmapObject->destroyed(); }

// A plain clip counts entries of vOrderTab, not pictures: an order of {0, 0, 1} is three frames
// that use two pictures.
int bitmapClip::frameCount() const
{
    if (vPuppet) return vPuppetObject ? vPuppetObject->vNBFrames : 0;
    return vBitmapObject ? int(vBitmapObject->vOrderTab.size()) : 0;
}

// The index found counts from 0, whereas frame numbers given by callers count from 1.
std::optional<int> bitmapClip::labelIndex(const std::string& label) const
{
    const auto& labels = vPuppet ? (vPuppetObject ? vPuppetObject->vLabelsDictionary : std::nullopt)
                                 : (vBitmapObject ? vBitmapObject->vLabelsDictionary : std::nullopt);
    if (!labels) return std::nullopt;
    auto it = labels->find(label);
    if (it == labels->end()) return std::nullopt;
    return it->second;
}

// Lets tickStep halt on a frame whose actions would be missed if a large step passed over it. For
// a puppet, one-time actions already spent no longer count.
bool bitmapClip::frameHasAction(int index) const
{
    if (index < 0) return false;
    if (vPuppet) {
        if (!vPuppetObject) return false;
        auto& a = vPuppetObject->vAnimsList;
        auto& o = vPuppetObject->vAnimsOnceListTemp;
        return (size_t(index) < a.size() && a[size_t(index)]) || (size_t(index) < o.size() && o[size_t(index)]);
    }
    if (!vBitmapObject) return false;
    auto& a = vBitmapObject->vAnimsList;
    return size_t(index) < a.size() && a[size_t(index)].has_value();
}

// Showing frames --------------------------------------------------------------------------------

void bitmapClip::showFrame(int index)
{
    // Asking for the index already shown does nothing, so a frame's actions run on arrival and not
    // at each step spent on it.
    if (vDestroyed || index == vCurrentIndex) return;
    auto keep = selfClip();
    if (!vPuppet) {
        if (lostBitmaps()) {
            stopPlaying();
            if (vBitmap) vBitmap->setBitmapData(nullptr);
            return;
        }
        const int count = frameCount();
        if (count <= 0) return;
        index = std::clamp(index, 0, count - 1);
        // Set before the actions run: an action that goes to this same frame then returns at the
        // check above instead of recursing.
        vCurrentIndex = index;
        const auto& order = vBitmapObject->vOrderTab;
        const auto& tab = vBitmapObject->vBDTab;
        int o = order[size_t(index)];
        // An entry without a picture leaves the previous picture up.
        if (o >= 0 && size_t(o) < tab.size() && tab[size_t(o)] && vBitmap) {
            const bitmapObject& bo = *tab[size_t(o)];
            vBitmap->setBitmapData(bo.vBD);
            vBitmap->setPosition(bo.vX - vPivotX, bo.vY - vPivotY);
            vBitmap->setScaleX(bo.vScaleX);
            vBitmap->setScaleY(bo.vScaleY);
            vBitmap->smoothing = vSmoothing;
        }
        auto& anims = vBitmapObject->vAnimsList;
        if (size_t(index) < anims.size() && anims[size_t(index)]) {
            // Copied, because an action may destroy this clip and let go of the conversion that
            // holds the text.
            std::string text = *anims[size_t(index)];
            runActions(text);
        }
        return;
    }
    const int count = frameCount();
    if (count <= 0) return;
    index = std::clamp(index, 0, count - 1);
    vCurrentIndex = index;
    showPuppetFrame(index);
}

// Brings the children in line with one frame: parts are taken from the root's registry or made on
// first use, then placed, added or removed as the frame asks. The frame's actions run last, so
// they find the parts in place.
void bitmapClip::showPuppetFrame(int index)
{
    auto root = vPuppetRoot.lock();
    if (!root || !vPuppetObject) return;
    auto node = vPuppetObject; // actions may destroy this player
    std::vector<std::pair<std::shared_ptr<bitmapClip>, int>> readded;
    for (auto& child : node->vPuppetList) {
        std::shared_ptr<bitmapClip> p;
        if (child->vID >= 0 && size_t(child->vID) < root->vBitmapClipList.size())
            p = root->vBitmapClipList[size_t(child->vID)];
        const bool present = size_t(index) < child->vMatrixTab.size() && child->vMatrixTab[size_t(index)];
        // Children marked this way skip the presence test, so a frame without a matrix does not
        // remove them.
        if (child->vStayAllFrames) {
            if (!p) {
                p = makePart(child);
                if (!p) continue;
                addChild(p);
            }
            placePart(*p, *child, index);
        } else if (!present) {
            if (p && p->parent() == this) {
                removeChild(p.get());
                // The part stays in the registry, stopped, and is reused when a later frame shows
                // it again.
                p->stopChildren();
            }
        } else {
            if (!p) p = makePart(child);
            if (!p) continue;
            placePart(*p, *child, index);
            if (p->parent() != this) {
                addChild(p);
                readded.emplace_back(p, child->vIndexTab[size_t(index)]);
            }
        }
    }
    // Depths are set after the whole list has been added, because an index counted among only some
    // of the children would come out wrong. A depth of 9 among 4 children is clamped to 3.
    for (auto& [p, depth] : readded) {
        if (p->parent() != this || numChildren() == 0) continue;
        setChildIndex(p.get(), size_t(std::clamp(depth, 0, int(numChildren()) - 1)));
    }
    if (size_t(index) < node->vAnimsList.size() && node->vAnimsList[size_t(index)]) {
        std::string text = *node->vAnimsList[size_t(index)];
        runActions(text);
    }
    if (size_t(index) < node->vAnimsOnceListTemp.size() && node->vAnimsOnceListTemp[size_t(index)]) {
        std::string text = *node->vAnimsOnceListTemp[size_t(index)];
        // Cleared before the run, so an action that comes back to this frame does not set it off
        // again.
        node->vAnimsOnceListTemp[size_t(index)].reset();
        if (!vDestroyed) runActions(text);
    }
}

// Operations ------------------------------------------------------------------------------------

void bitmapClip::rearm(const std::optional<std::string>& frames, bool always)
{
    // Refills the one-time actions that showPuppetFrame spends. Asking again for the animation
    // already current does not refill them unless always is set. The lists sit on the node, so
    // players of the same node share them.
    if (!vPuppet || !vPuppetObject) return;
    if (always || frames != vCurrentAnim) vPuppetObject->vAnimsOnceListTemp = vPuppetObject->vAnimsOnceList;
}

// Frame numbers count from 1 and may come as text: 5 and "5" both give index 4, while
// "walk,walk_end" goes to the label walk. Numbers out of range are clamped. An unknown label
// leaves the current frame up, with playing already stopped and the callback dropped uncalled.
void bitmapClip::gotoAndStop(const FrameArg& frames)
{
    if (vDestroyed || !vBitmapObject) return;
    // Tells a playFrames call still on the stack that its request has been overtaken.
    ++vGeneration;
    vFun = nullptr;
    dropRandom();
    stopPlaying();
    if (!vReady) {
        // One slot holds the latest request; an earlier one is forgotten.
        vPending = [this, frames] { gotoAndStop(frames); };
        return;
    }
    if (!vPuppet && lostBitmaps()) return;
    const std::string text = framesText(frames);
    rearm(text, false);
    int index = 0;
    if (auto* n = std::get_if<int>(&frames)) {
        index = *n - 1;
    } else if (auto number = numberOf(text)) {
        index = int(*number) - 1;
    } else {
        auto found = labelIndex(text.substr(0, text.find(',')));
        if (!found) return;
        index = *found;
    }
    const int count = frameCount();
    if (count <= 0) return;
    index = std::clamp(index, 0, count - 1);
    vIndex = index;
    showFrame(index);
    if (vDestroyed) return;
    vStartIndex = vEndIndex = index;
    vIndexType = "stop";
    if (std::holds_alternative<int>(frames)) vCurrentAnim.reset();
    else vCurrentAnim = text;
}

void bitmapClip::gotoAndPlay(const FrameArg& frames, Callback callback)
{
    playFrames(frames, std::move(callback), false);
}

// Resolves the request to a start, an end and a type, shows the first frame and then registers the
// step. The keepRandom flag is set by launchRandom, whose list of ranges must survive the call. An
// earlier callback is replaced without being called.
void bitmapClip::playFrames(const FrameArg& frames, Callback callback, bool keepRandom)
{
    if (vDestroyed || !vBitmapObject) return;
    if (!vReady) {
        vPending = [this, frames, callback] { gotoAndPlay(frames, callback); };
        return;
    }
    auto keep = selfClip();
    const uint64_t generation = ++vGeneration;

    // 1-2.
    if (!keepRandom) dropRandom();
    // A negative rate means none has been chosen; the stage's rate is then taken and kept for
    // later plays.
    if (vFPS < 0 && stage()) vFPS = stage()->frameRate();
    vTimerDT = nowMs();
    vFun = std::move(callback);
    stopPlaying();

    // 3-4.
    const std::string text = framesText(frames);
    rearm(text, false);
    const int count = frameCount();
    // With one frame or none there is nothing to play, so the callback does not run.
    if (count <= 1) return;

    // 5. Resolve.
    auto field = [&](const std::string& f) -> std::optional<int> {
        if (auto n = numberOf(f)) return int(*n) - 1;
        return labelIndex(f);
    };
    if (auto* n = std::get_if<int>(&frames)) {
        vIndex = *n - 1;
        vStartIndex = 0;
        vEndIndex = count - 1;
        vIndexType = "loop";
    } else {
        // In a clip of 10 frames or more, "1,10,loop,12" gives start 0, end 9 lowered to 8 by the
        // loop, and a rate of 12 that stays in force afterwards.
        auto fields = split(text, ',');
        if (fields.size() >= 2) {
            auto start = field(fields[0]);
            auto end = field(fields[1]);
            if (!start || !end) return;
            vIndex = *start;
            vStartIndex = *start;
            vEndIndex = std::min(*end, count - 1);
            vIndexType = fields.size() >= 3 ? fields[2] : "stop";
            if (fields.size() == 4)
                if (auto r = numberOf(fields[3]); r && std::isfinite(*r) && *r > 0) vFPS = *r;
            if (vIndexType == "loop") vEndIndex -= 1;
        } else {
            auto found = labelIndex(text);
            if (!found) return;
            vIndex = *found;
            vStartIndex = 0;
            vEndIndex = count - 1;
            vIndexType = "loop";
        }
    }

    // 6. Clamp.
    if (vIndex < 0) {
        vIndex = 0;
        vStartIndex = 0;
    } else if (vIndex >= count) {
        vIndex = count - 1;
        vStartIndex = count - 1;
    }

    // 7-8. Show, then play, unless the frame's actions took the player elsewhere.
    showFrame(int(std::floor(vIndex)));
    // The shown frame's own actions may have stopped the player or sent it elsewhere, and starting
    // now would undo that.
    if (vDestroyed || generation != vGeneration) return;
    startPlaying();
    vCurrentAnim = text;
}

// Plays on from the current frame and loops over the whole clip; a negative rate keeps the one in
// use. Unlike gotoAndPlay it shows nothing itself and leaves that to the next step.
void bitmapClip::play(double rate)
{
    if (vDestroyed || !vBitmapObject) return;
    if (!vReady) {
        vPending = [this, rate] { play(rate); };
        return;
    }
    ++vGeneration;
    dropRandom();
    if (rate >= 0) vFPS = rate;
    if (vFPS < 0 && stage()) vFPS = stage()->frameRate();
    vTimerDT = nowMs();
    vFun = nullptr;
    stopPlaying();
    rearm(std::nullopt, true);
    vStartIndex = 0;
    vEndIndex = std::max(0, frameCount() - 1);
    vIndexType = "loop";
    startPlaying();
}

void bitmapClip::stop()
{
    if (vDestroyed) return;
    ++vGeneration;
    vFun = nullptr;
    dropRandom();
    stopPlaying();
    // An empty operation rather than null: it makes becomeReadyPlain skip vAutoPlay, so a clip
    // stopped early stays stopped.
    if (!vReady) vPending = [] {};
}

void bitmapClip::nextFrame() { stepFrame(+1); }

void bitmapClip::prevFrame() { stepFrame(-1); }

// Clamped, not wrapped: a step forward from the last frame stays there. Before the clip is ready
// the step is dropped, not held for later.
void bitmapClip::stepFrame(int delta)
{
    if (vDestroyed || !vBitmapObject) return;
    ++vGeneration;
    vFun = nullptr;
    dropRandom();
    stopPlaying();
    if (!vReady || (!vPuppet && lostBitmaps())) return;
    rearm(std::nullopt, true);
    const int count = frameCount();
    if (count <= 0) return;
    vIndex = std::clamp(int(std::floor(vIndex)) + delta, 0, count - 1);
    showFrame(int(vIndex));
}

int bitmapClip::currentFrame() const { return int(std::floor(vIndex)) + 1; }

// Goes through the root's registry and not the display list, so parts absent from the current
// frame are stopped too.
void bitmapClip::stopChildren()
{
    stop();
    if (!vPuppet || !vPuppetObject) return;
    auto root = vPuppetRoot.lock();
    if (!root) return;
    for (auto& child : vPuppetObject->vPuppetList)
        if (child->vID >= 0 && size_t(child->vID) < root->vBitmapClipList.size())
            if (auto& p = root->vBitmapClipList[size_t(child->vID)]) p->stopChildren();
}

// vLoop is left alone, so resume can tell whether the clip was playing.
void bitmapClip::pause()
{
    vPaused = true;
    for (auto& [n, p] : vParts) p->pause();
}

void bitmapClip::resume()
{
    if (!vPaused) return;
    vPaused = false;
    // Without a new mark the paused time would count as one huge step.
    vTimerDT = nowMs();
    if (vLoop && !vDestroyed) startPlaying();
    for (auto& [n, p] : vParts) p->resume();
}

void bitmapClip::setFPS(double rate) { vFPS = rate; }

void bitmapClip::changePivotXY(double px, double py)
{
    vPivotX = px;
    vPivotY = py;
    int shown = vCurrentIndex;
    vCurrentIndex = -1;
    if (shown >= 0 && !vPuppet) {
        // Place the shown picture again with the new pivot, without running its actions.
        auto& order = vBitmapObject->vOrderTab;
        auto& tab = vBitmapObject->vBDTab;
        vCurrentIndex = shown;
        if (!lostBitmaps() && size_t(shown) < order.size() && tab[size_t(order[size_t(shown)])] && vBitmap) {
            auto& bo = *tab[size_t(order[size_t(shown)])];
            vBitmap->setPosition(bo.vX - vPivotX, bo.vY - vPivotY);
        }
    } else {
        vCurrentIndex = shown;
    }
}

// Walks the names through nested players: "arm.hand" looks up arm here, then hand within arm. A
// missing name gives null.
std::shared_ptr<bitmapClip> bitmapClip::part(const std::string& path) const
{
    const bitmapClip* at = this;
    std::shared_ptr<bitmapClip> found;
    for (auto& name : split(path, '.')) {
        auto it = at->vParts.find(name);
        if (it == at->vParts.end()) return nullptr;
        found = it->second;
        at = found.get();
    }
    return found;
}

// The tick step ---------------------------------------------------------------------------------

void bitmapClip::startPlaying()
{
    vLoop = true;
    // A paused clip just records that it should play; resume registers the step.
    if (vPaused) return;
    std::weak_ptr<bitmapClip> w = selfClip();
    everyStep(vTickScope, [w] {
        if (auto s = w.lock()) s->tickStep();
    });
}

void bitmapClip::stopPlaying()
{
    vLoop = false;
    vTickScope.cancel();
}

void bitmapClip::takeAndCall()
{
    if (!vFun) return;
    // Taken out before the call, so the callback runs once, even in a loop, and may start a new
    // play with a callback of its own.
    auto f = std::move(vFun);
    vFun = nullptr;
    f();
}

void bitmapClip::tickStep()
{
    auto keep = selfClip();
    if (vDestroyed) return;
    if (lostBitmaps()) {
        stopPlaying();
        if (vBitmap) vBitmap->setBitmapData(nullptr);
        return;
    }
    if (vPaused || !vLoop || (vPuppet && frameCount() <= 1)) {
        vTickScope.cancel();
        return;
    }
    const int64_t now = nowMs();
    if (vFPS >= 0) {
        const double dt = double(now - vTimerDT) * 0.001;
        // Frames per step, moved halfway to the measured value each time to smooth uneven steps.
        // At 30 frames a second and steps of 1/60 s the goal is 0.5, so 1 becomes 0.75, then
        // 0.625.
        vFPSCoef = vFPSCoef + (dt * vFPS - vFPSCoef) * 0.5;
        vTimerDT = now;
    } else if (stage()) {
        vFPS = stage()->frameRate();
    }

    const int count = frameCount();
    // The step halts at the earliest frame with actions that it would cross: from 2.0 with a step
    // of 3, an action on index 4 sets vIndex to 4 instead of 5.
    const int first = int(std::floor(vIndex + 1));
    vIndex += vFPSCoef;
    if (first <= vEndIndex) {
        const int last = std::min(int(std::floor(vIndex)), vEndIndex);
        for (int f = first; f <= last; ++f)
            if (frameHasAction(f)) {
                vIndex = f;
                break;
            }
    }
    if (vIndex > vEndIndex || vIndex >= count) {
        if (vIndexType == "loop") {
            // The overshoot carries into the next round: with start 0 and end 8, 8.5 becomes 0.5.
            // If the result still lies outside the range, play resumes at the start.
            vIndex -= (vEndIndex - vStartIndex);
            if (vIndex > vEndIndex || vIndex < vStartIndex) vIndex = vStartIndex;
            // The stretch entered by wrapping is searched too, so actions near the start are not
            // passed over.
            for (int f = vStartIndex; f <= int(std::floor(vIndex)); ++f)
                if (frameHasAction(f)) {
                    vIndex = f;
                    break;
                }
            takeAndCall();
        } else {
            vIndex = vEndIndex;
            // Stopped before the callback, so a play that the callback starts is not cancelled
            // here.
            stopPlaying();
            takeAndCall();
        }
    }
    if (vDestroyed) return;
    // Reads vIndex after the callback, so a jump made there is not overwritten by the old frame.
    showFrame(int(std::floor(vIndex)));
}

// Frame actions ---------------------------------------------------------------------------------

void bitmapClip::runActions(const std::string& text)
{
    // Items are separated by semicolons, each with an optional dotted path to a part, an action
    // and an argument: "arm.gotoAndStop(3);play" stops arm at frame 3 and then plays this clip. An
    // action name not matched below stops its target.
    if (vDestroyed) return;
    auto keep = selfClip();
    for (auto& item : split(text, ';')) {
        if (item.empty()) continue;
        if (vDestroyed) return;
        const size_t open = item.find('(');
        const std::string head = item.substr(0, open);
        std::string arg;
        if (open != std::string::npos) {
            size_t close = item.find(')', open + 1);
            arg = item.substr(open + 1, close == std::string::npos ? std::string::npos : close - open - 1);
        }
        // Just the text before the parenthesis is split, so a dot inside an argument does not
        // count as a path.
        auto path = split(head, '.');
        std::shared_ptr<bitmapClip> target = keep;
        for (size_t i = 0; i + 1 < path.size(); ++i) {
            if (!target->vPuppet) return;
            target = target->part(path[i]);
            // A missing part ends the whole text, not just this item.
            if (!target) return;
        }
        const std::string action = lower(path.back());
        if (action == "play") {
            target->play();
        } else if (action == "gotoandstop") {
            target->gotoAndStop(withoutQuotes(arg));
        } else if (action == "gotoandplay") {
            target->gotoAndPlay(withoutQuotes(arg));
        } else if (action == "prevframe") {
            target->prevFrame();
        } else if (action == "nextframe") {
            target->nextFrame();
        } else if (action == "gotoandplayrandom") {
            size_t lb = arg.find('['), rb = arg.find(']');
            // The argument is cut at the first ")", so read the whole item for the list.
            size_t ib = item.find('['), ie = item.find(']');
            std::string list, rest;
            if (ib != std::string::npos && ie != std::string::npos && ie > ib) {
                list = item.substr(ib + 1, ie - ib - 1);
                size_t close = item.find(')', ie);
                rest = item.substr(ie + 1, close == std::string::npos ? std::string::npos : close - ie - 1);
            } else if (lb != std::string::npos && rb != std::string::npos) {
                list = arg.substr(lb + 1, rb - lb - 1);
                rest = arg.substr(rb + 1);
            }
            // For (["a,b","c,d"],3,1,2) the list is cut at each quote-comma-quote into a,b and
            // c,d, so commas inside a range survive. The rest, 3,1,2, gives the count and the two
            // waits.
            std::vector<std::string> ranges;
            size_t from = 0;
            while (true) {
                size_t sep = list.find("\",\"", from);
                ranges.push_back(withoutQuotes(list.substr(from, sep == std::string::npos ? std::string::npos : sep - from)));
                if (sep == std::string::npos) break;
                from = sep + 3;
            }
            ranges.erase(std::remove(ranges.begin(), ranges.end(), std::string()), ranges.end());
            if (!rest.empty() && rest[0] == ',') rest.erase(0, 1);
            auto values = rest.empty() ? std::vector<std::string>{} : split(rest, ',');
            // Values left out mean endless replay with a wait of 0 to 1 second.
            std::string times = values.size() > 0 && !values[0].empty() ? withoutQuotes(values[0]) : "loop";
            double mn = values.size() > 1 ? numberOf(values[1]).value_or(0) : 0;
            double mx = values.size() > 2 ? numberOf(values[2]).value_or(1) : 1;
            target->gotoAndPlayRandom(ranges, times, mn, mx);
        } else {
            target->stop();
        }
    }
}

// Random replay ---------------------------------------------------------------------------------

void bitmapClip::dropRandom()
{
    vAnimTab.clear();
    vNBTimes = 0;
    vRandomScope.cancel();
}

void bitmapClip::gotoAndPlayRandom(std::vector<std::string> ranges, const std::string& times, double min, double max)
{
    if (vDestroyed || !vBitmapObject) return;
    ++vGeneration;
    vFun = nullptr;
    auto n = numberOf(times);
    // Text that is no number, such as "loop", or a negative number becomes -1, which repeats
    // without end.
    vNBTimes = (!n || *n < 0) ? -1 : int(*n);
    vAnimTab = std::move(ranges);
    vWaitMin = min;
    vWaitMax = max;
    rearm(std::nullopt, true);
    launchRandom();
}

void bitmapClip::launchRandom()
{
    vRandomScope.cancel();
    if (vAnimTab.empty() || vDestroyed) return;
    size_t i = size_t(std::floor(Runtime::get().random().next() * double(vAnimTab.size())));
    i = std::min(i, vAnimTab.size() - 1);
    std::weak_ptr<bitmapClip> w = selfClip();
    // The type "random" is not "loop", so tickStep plays the range once and calls back at its end.
    // The final true keeps vAnimTab for the next draw.
    playFrames(vAnimTab[i] + ",random", [w] {
        if (auto s = w.lock()) s->randomEnded();
    }, true);
}

void bitmapClip::randomEnded()
{
    // Each end takes one off, so 3 plays three times, while 0 and 1 both play once. The endless -1
    // is left alone.
    if (vNBTimes > 0) --vNBTimes;
    if (vNBTimes == 0 || vAnimTab.empty()) return;
    // The second value is the size of the random part, not the upper limit: 1 and 2 wait from 1 to
    // 3 seconds.
    const int64_t waitMs = int64_t(vWaitMin * 1000) + int64_t(std::floor(Runtime::get().random().next() * vWaitMax * 1000));
    const int64_t due = nowMs() + waitMs;
    std::weak_ptr<bitmapClip> w = selfClip();
    everyStep(vRandomScope, [w, due] {
        auto s = w.lock();
        // A wait that runs out during a pause replays at the first step after resume.
        if (!s || s->vPaused || nowMs() < due) return;
        s->vRandomScope.cancel();
        s->launchRandom();
    });
}

// Release ---------------------------------------------------------------------------------------

void bitmapClip::destroy()
{
    if (vDestroyed) return;
    // Removing children or parts may drop the last outside reference; this one keeps the object
    // until the end.
    auto keep = selfClip();
    // Set first, so a call that comes back in during the teardown returns at once.
    vDestroyed = true;
    vLoop = false;
    vTickScope.cancel();
    vWaitScope.cancel();
    vRandomScope.cancel();
    vPending = nullptr;
    if (vBitmap) {
        vBitmap->setBitmapData(nullptr);
        removeChild(vBitmap.get());
        vBitmap.reset();
    }
    if (vPuppet || !vParts.empty()) {
        removeChildren();
        // The map also covers parts that are off the display list, and moving it out keeps it
        // steady while they are destroyed.
        auto parts = std::move(vParts);
        vParts.clear();
        for (auto& [n, p] : parts) p->destroy();
    }
    vBitmapClipList.clear();
    vPuppetObject.reset();
    vPuppetRoot.reset();
    // Lets go of the conversion without destroying it, since other clips may be playing it.
    vBitmapObject.reset();
    vFun = nullptr;
    vAnimTab.clear();
}

// bitmapClipLoop --------------------------------------------------------------------------------

void bitmapClipLoop::init()
{
    // The delay step is registered from the start and idles until playDelayed. It has a scope of
    // its own because everyStep drops whatever its scope held before.
    bitmapClip::init();
    std::weak_ptr<bitmapClipLoop> w = std::static_pointer_cast<bitmapClipLoop>(shared_from_this());
    everyStep(vDelayScope, [w] {
        if (auto s = w.lock()) s->delayStep();
    });
}

void bitmapClipLoop::drawWait()
{
    // A base of 2 and a random part of 3 give a wait of 2000 to 5000 ms.
    vDelayWait = std::floor(1000 * (vDelayBase + Runtime::get().random().next() * vDelayRandom));
}

void bitmapClipLoop::playDelayed(double baseSeconds, double randomSeconds, Callback callback)
{
    if (destroyed()) return;
    vDelayRunning = true;
    vDelayBase = baseSeconds;
    vDelayRandom = randomSeconds;
    // A call without a callback keeps the earlier one.
    if (callback) vDelayCallback = std::move(callback);
    vDelayMark = nowMs();
    drawWait();
}

// Ends further replays; an animation under way plays on.
void bitmapClipLoop::stopDelayed() { vDelayRunning = false; }

void bitmapClipLoop::delayStep()
{
    if (destroyed()) {
        vDelayScope.cancel();
        return;
    }
    if (!vDelayRunning) return;
    auto keep = shared_from_this();
    const int64_t now = nowMs();
    vDelayWait -= double(now - vDelayMark);
    vDelayMark = now;
    if (vDelayWait < 0) {
        if (vDelayCallback) {
            // Copied, since the callback may call playDelayed and replace the function being run.
            // It may also stop the delay or destroy the clip, hence the check after it.
            auto f = vDelayCallback;
            f();
            if (destroyed() || !vDelayRunning) return;
        }
        gotoAndPlay("anim,anim_end,stop");
        // The new wait counts from the start of this play, so one shorter than the animation
        // starts it again midway.
        drawWait();
    }
}

} // namespace vyra::kit
