#include "platform/display/MovieClip.hpp"

#include <algorithm>
#include <cstdlib>

#include "platform/display/Shape.hpp"
#include "platform/display/TextField.hpp"

namespace vyra {

namespace {

/// How many gotos one frame's actions may chain before the rest are dropped (two frames
/// that send the clip to each other would otherwise never return).
constexpr int kMaxChainedJumps = 64;

/// Depth of advanceTimeline calls: instances made inside one are fresh for that tick.
int gAdvancing = 0;

struct Pose {
    double x, y, scaleX, scaleY, skewX, skewY, alpha;
};

/// One property of a track at `frame`. Keys that set it are its points; the first key of the
/// track stands for the base value when it does not set it. Between two points the value moves
/// along the ease of the later one (or jumps at it when it holds); outside them it holds.
template <class Get>
double trackValue(const std::vector<Keyframe>& keys, int frame, double base, Get get)
{
    int prevFrame = keys.front().frame;
    double prev = get(keys.front()) ? *get(keys.front()) : base;
    for (auto& k : keys) {
        auto v = get(k);
        if (!v) continue;
        if (k.frame <= frame) {
            prevFrame = k.frame;
            prev = *v;
            continue;
        }
        if (k.hold || frame <= prevFrame) return prev;
        double t = double(frame - prevFrame) / double(k.frame - prevFrame);
        return prev + (*v - prev) * applyEase(k.ease, t);
    }
    return prev;
}

Pose poseAt(const ChildDef& t, int frame)
{
    Pose p{t.x, t.y, t.scaleX, t.scaleY, t.skewX, t.skewY, t.alpha};
    if (t.keys.empty()) return p;
    auto& k = t.keys;
    p.x = trackValue(k, frame, t.x, [](const Keyframe& f) { return f.x; });
    p.y = trackValue(k, frame, t.y, [](const Keyframe& f) { return f.y; });
    p.scaleX = trackValue(k, frame, t.scaleX, [](const Keyframe& f) { return f.scaleX; });
    p.scaleY = trackValue(k, frame, t.scaleY, [](const Keyframe& f) { return f.scaleY; });
    double r = trackValue(k, frame, t.skewY, [](const Keyframe& f) { return f.rotation; });
    // A rotation turns both axes; a skew in the base stays as it was.
    p.skewX = r + (t.skewX - t.skewY);
    p.skewY = r;
    p.alpha = std::clamp(trackValue(k, frame, t.alpha, [](const Keyframe& f) { return f.alpha; }), 0.0, 1.0);
    return p;
}

void walkClips(Container& c, const std::function<void(MovieClip&)>& fn)
{
    for (auto& ch : c.children()) {
        if (auto* mc = ch->asMovieClip()) fn(*mc);
        else if (auto* sub = ch->asContainer()) walkClips(*sub, fn);
    }
}

} // namespace

MovieClip::MovieClip(std::shared_ptr<const ClipDef> def) : vDef(std::move(def))
{
    vTrackObjects.resize(vDef->children.size());
    vTrackSpans.assign(vDef->children.size(), -1);
    for (auto& [k, v] : vDef->vars) setVar(k, v);
    filters = vDef->filters;
    scrollRect = vDef->scrollRect;
    vFresh = gAdvancing > 0;
}

MovieClip::~MovieClip() = default;

const std::string& MovieClip::className() const { return vDef->name; }

int MovieClip::totalFrames() const { return vDef->frames; }

const std::vector<std::pair<std::string, int>>& MovieClip::labels() const { return vDef->labels; }

std::string MovieClip::currentLabel() const
{
    std::string out;
    for (auto& [l, f] : vDef->labels)
        if (f <= vFrame) out = l;
    return out;
}

std::string MovieClip::currentFrameLabel() const
{
    for (auto& [l, f] : vDef->labels)
        if (f == vFrame) return l;
    return "";
}

int MovieClip::frameOfLabel(const std::string& label) const
{
    for (auto& [l, f] : vDef->labels)
        if (l == label) return f;
    return 0;
}

int MovieClip::resolveFrame(const std::string& s, bool* found) const
{
    char* end = nullptr;
    long n = std::strtol(s.c_str(), &end, 10);
    if (!s.empty() && end == s.c_str() + s.size()) {
        *found = true;
        return int(std::clamp<long>(n, 1, totalFrames()));
    }
    int f = frameOfLabel(s);
    *found = f > 0;
    return f;
}

// Playhead -----------------------------------------------------------------------------------

void MovieClip::play()
{
    vPlaying = true;
}

void MovieClip::stop() { vPlaying = false; }

void MovieClip::gotoAndStop(int frame) { gotoFrame(frame, false); }
void MovieClip::gotoAndPlay(int frame) { gotoFrame(frame, true); }

void MovieClip::gotoAndStop(const std::string& frameOrLabel)
{
    bool found = false;
    int f = resolveFrame(frameOrLabel, &found);
    if (found) gotoFrame(f, false);
}

void MovieClip::gotoAndPlay(const std::string& frameOrLabel)
{
    bool found = false;
    int f = resolveFrame(frameOrLabel, &found);
    if (found) gotoFrame(f, true);
}

void MovieClip::nextFrame() { gotoFrame(vFrame + 1, false); }
void MovieClip::prevFrame() { gotoFrame(vFrame - 1, false); }

void MovieClip::enterFirstFrame()
{
    if (vEntered) return;
    vEntered = true;
    enterFrame(vFrame, true);
}

void MovieClip::gotoFrame(int frame, bool playing)
{
    frame = std::clamp(frame, 1, totalFrames());
    vPlaying = playing;
    bool wasEntered = vEntered;
    vEntered = true;
    if (wasEntered && frame == vFrame) return; // a frame is not entered again by going to it
    if (vInActions) {
        // A goto from this clip's own actions: the frame changes now, its actions run once
        // the current ones are done.
        vFrame = frame;
        syncChildren();
        vJumped = true;
        return;
    }
    enterFrame(frame, true);
}

void MovieClip::enterFrame(int frame, bool actions)
{
    auto keep = weak_from_this().lock(); // an action may take this clip off its parent
    vFrame = frame;
    syncChildren();
    if (!actions) return;
    bool outer = vInActions;
    vInActions = true;
    int jumps = 0;
    do {
        vJumped = false;
        runActions(vFrame);
    } while (vJumped && ++jumps < kMaxChainedJumps);
    vInActions = outer;
}

void MovieClip::runActions(int frame)
{
    auto it = vDef->actions.find(frame);
    if (it == vDef->actions.end()) return;
    const std::vector<FrameAction> list = it->second; // a script may register more
    for (auto& a : list) {
        if (a.kind == FrameAction::Kind::Native) {
            if (a.native) a.native(*this);
            continue;
        }
        std::shared_ptr<DisplayObject> holder;
        DisplayObject* target = this;
        if (!a.target.empty()) {
            holder = child(a.target);
            target = holder.get();
        }
        if (!target) continue; // not on this frame
        if (a.kind == FrameAction::Kind::SetVar) {
            target->setVar(a.var, a.value);
            continue;
        }
        MovieClip* mc = target->asMovieClip();
        if (!mc) continue;
        switch (a.kind) {
        case FrameAction::Kind::Stop: mc->stop(); break;
        case FrameAction::Kind::Play: mc->play(); break;
        case FrameAction::Kind::GotoAndStop: mc->gotoAndStop(a.frame); break;
        case FrameAction::Kind::GotoAndPlay: mc->gotoAndPlay(a.frame); break;
        default: break;
        }
    }
}

void MovieClip::advanceTimeline()
{
    auto keep = weak_from_this().lock();
    ++gAdvancing;
    if (vFresh) {
        vFresh = false; // placed during this tick: it shows its first frame until the next
    } else if (!vEntered) {
        enterFirstFrame();
    } else if (vPlaying && totalFrames() > 1) {
        enterFrame(vFrame >= totalFrames() ? 1 : vFrame + 1, true);
    }
    Container::advanceTimeline(); // each child clip, through plain containers too
    --gAdvancing;
}

void MovieClip::forEachClip(const std::function<void(MovieClip&)>& fn)
{
    fn(*this);
    walkClips(*this, [&](MovieClip& c) { c.forEachClip(fn); });
}

void MovieClip::onStageChanged(bool added)
{
    Container::onStageChanged(added);
    if (added && !vEntered) enterFirstFrame();
}

// Children -----------------------------------------------------------------------------------

std::shared_ptr<DisplayObject> MovieClip::child(const std::string& path) const
{
    const Container* at = this;
    std::shared_ptr<DisplayObject> found;
    size_t start = 0;
    while (true) {
        size_t dot = path.find('.', start);
        std::string step = path.substr(start, dot == std::string::npos ? std::string::npos : dot - start);
        if (!at) return nullptr;
        found = at->childByName(step);
        if (!found) return nullptr;
        if (dot == std::string::npos) return found;
        at = found->asContainer();
        start = dot + 1;
    }
}

std::shared_ptr<MovieClip> MovieClip::childClip(const std::string& path) const
{
    auto o = child(path);
    return o && o->asMovieClip() ? std::static_pointer_cast<MovieClip>(o) : nullptr;
}

std::shared_ptr<DisplayObject> MovieClip::makeTrack(const ChildDef& t) const
{
    std::shared_ptr<DisplayObject> o;
    switch (t.kind) {
    case ChildDef::Kind::Clip: o = std::make_shared<MovieClip>(t.clip); break;
    case ChildDef::Kind::Shape: o = std::make_shared<Shape>(t.art); break;
    case ChildDef::Kind::Text: {
        auto tf = std::make_shared<TextField>();
        tf->setFormat(t.text.format);
        tf->setBox(t.text.box.w, t.text.box.h);
        tf->multiline = t.text.multiline;
        tf->wordWrap = t.text.wordWrap;
        tf->autoSize = t.text.autoSize;
        if (t.text.html) tf->setHtmlText(t.text.text);
        else tf->setText(t.text.text);
        o = tf;
        break;
    }
    }
    o->name = t.name;
    o->blendMode = t.blend;
    o->filters = t.filters;
    o->colorTransform = t.color;
    return o;
}

void MovieClip::applyPose(const ChildDef& t, DisplayObject& o) const
{
    Pose p = poseAt(t, vFrame);
    o.timelineSetMatrix(p.x, p.y, p.scaleX, p.scaleY, p.skewX, p.skewY);
    o.timelineSetAlpha(p.alpha);
}

void MovieClip::syncChildren()
{
    auto& tracks = vDef->children;
    std::vector<std::shared_ptr<MovieClip>> born;
    for (size_t i = 0; i < tracks.size(); ++i) {
        const ChildDef& t = tracks[i];
        auto& obj = vTrackObjects[i];
        int span = t.showSpan(vFrame);
        if (obj && span != vTrackSpans[i]) {
            if (obj->parent() == this) removeChild(obj.get());
            obj.reset();
        }
        if (span < 0) continue;
        if (!obj) {
            obj = makeTrack(t);
            vTrackSpans[i] = span;
            // Stack it above the nearest live track below it.
            size_t at = 0;
            for (size_t j = i; j-- > 0;)
                if (vTrackObjects[j] && vTrackObjects[j]->parent() == this) {
                    at = size_t(childIndex(vTrackObjects[j].get())) + 1;
                    break;
                }
            applyPose(t, *obj);
            addChildAt(obj, at);
            if (obj->asMovieClip()) born.push_back(std::static_pointer_cast<MovieClip>(obj));
        } else if (!t.keys.empty() && obj->parent() == this && !obj->timelineLocked()) {
            applyPose(t, *obj);
        }
    }
    // Masks: a mask with nothing live to mask is not drawn either.
    for (size_t i = 0; i < tracks.size(); ++i) {
        if (tracks[i].isMask && vTrackObjects[i]) vTrackObjects[i]->setVisible(false);
    }
    for (size_t i = 0; i < tracks.size(); ++i) {
        int m = tracks[i].maskedBy;
        if (m < 0 || !vTrackObjects[i]) continue;
        auto mask = vTrackObjects[size_t(m)];
        if (vTrackObjects[i]->mask() != mask) vTrackObjects[i]->setMask(mask);
        if (mask) mask->setVisible(true);
    }
    // New child clips enter their first frame once all their siblings are in place.
    for (size_t k = 0; k < born.size(); ++k) {
        auto& mc = born[k];
        const ChildDef* t = nullptr;
        for (size_t i = 0; i < tracks.size(); ++i)
            if (vTrackObjects[i] == mc) t = &tracks[i];
        if (!t || mc->vEntered) continue;
        if (!t->startLabel.empty()) {
            if (t->startStopped) mc->gotoAndStop(t->startLabel);
            else mc->gotoAndPlay(t->startLabel);
        } else if (t->startStopped) {
            mc->gotoAndStop(1);
        } else {
            mc->enterFirstFrame();
        }
    }
}

} // namespace vyra
