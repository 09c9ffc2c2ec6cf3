/*
 * Converts puppet clips to bitmaps and shows them as animated puppets that can wear a player's
 * photo. The static half is a queue that runs one preparation at a time: each converts what is not
 * yet stored, and ends in finish, which frees the slot and starts the next. The object half takes
 * its look from vImages when it is made, so the look must have been prepared by then. Looks are
 * shared between puppets of the same shape and hue, and counts in vShown keep their pictures alive
 * while any puppet holds them, even after a purge.
 */
#include "Tools/puppets/MyPuppet.hpp"

#include <cmath>
#include <set>

#include "Tools/camera/GetCamera.hpp"
#include "Tools/store/VYRA_Save.hpp"
#include "Tools/store/VYRA_User.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/mcToBitmapQueue.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"

namespace vyra {

using kit::bitmapClip;
using kit::mcToBitmapAS3;
using kit::mcToBitmapQueue;

const std::vector<std::string> MyPuppet::vBaseClass = {"puppet_1", "puppet_2", "puppet_3", "puppet_4",
                                                       "puppet_5", "puppet_6", "puppet_7", "puppet_8"};
// Looks by lookKey. An entry is put in before its conversion has run, so being listed does not
// mean that the pictures are ready.
std::map<std::string, std::shared_ptr<mcToBitmapAS3>> MyPuppet::vImages;
MyPuppet::Callback MyPuppet::vPrepareUsersCallback;
// Preparations waiting for the slot, first in, first out.
std::deque<std::function<void()>> MyPuppet::vPending;
bool MyPuppet::vBusy = false;
// Owns the build of the stills preparation under way. During the decoding of faces the callbacks
// hold it only weakly, so resetting this drops the work.
std::shared_ptr<void> MyPuppet::vWork;
// How many puppets hold each look. An entry goes when its count reaches 0, so being listed means
// being shown.
std::map<const mcToBitmapAS3*, int> MyPuppet::vShown;

namespace {

/// Every puppet picture is converted at its drawn size, never shrunk.
constexpr double kNeverShrunk = 0;

/// Icons and home snapshots are drawn at this share of the fitting scale.
constexpr double kStillScale = 0.35;
/// How many repeats of the same face are still applied.
constexpr int kFaceRepeats = 3;

// Gives a premultiplied pixel, each channel rounded to the nearest: 200 at alpha 128 is (25600 +
// 127) / 255 = 100.
uint32_t withAlpha(uint32_t straightRgb, uint32_t a)
{
    if (a == 0) return 0;
    auto mul = [a](uint32_t c) { return (c * a + 127) / 255; };
    return (a << 24) | (mul((straightRgb >> 16) & 255) << 16) | (mul((straightRgb >> 8) & 255) << 8) |
           mul(straightRgb & 255);
}

/// A straight colour of a premultiplied pixel.
uint32_t colourOf(uint32_t p)
{
    // Undoes the premultiplying as far as rounding allows: 100 at alpha 128 gives (25500 + 64) /
    // 128 = 199, where 200 went in. Alpha 0 is let through first, as it would divide by zero, and
    // the cap holds channels that exceed their alpha.
    uint32_t a = p >> 24;
    if (a == 255 || a == 0) return p & 0xFFFFFF;
    auto div = [a](uint32_t c) { return std::min<uint32_t>(255, (c * 255 + a / 2) / a); };
    return (div((p >> 16) & 255) << 16) | (div((p >> 8) & 255) << 8) | div(p & 255);
}

/// The picture stretched to w x h (itself when it has that size already).
std::shared_ptr<const BitmapData> fitTo(const std::shared_ptr<BitmapData>& src, int w, int h)
{
    if (src->width() == w && src->height() == h) return src;
    auto out = std::make_shared<BitmapData>(w, h, true, 0);
    out->drawBitmap(*src, Matrix::scaling(double(w) / src->width(), double(h) / src->height()), 1, true);
    return out;
}

/// A scale cut (not rounded) to two decimals; the tiny allowance keeps 0.75 from becoming 0.74.
double cutScale(double v) { return std::floor(v * 100 + 1e-7) / 100; }

// Can give null, so every caller tests the clip before use.
std::shared_ptr<MovieClip> newClip(const std::string& cls)
{
    return Runtime::get().library().create(cls);
}

// Asks the save object when there is one, else builds the icon from the library. If the clip is
// not found, the holder comes back empty rather than null.
std::shared_ptr<Container> avatarIA(int level)
{
    if (Global::vSave) return Global::vSave->getAvatarIA(level);
    auto holder = std::make_shared<Container>();
    if (auto clip = newClip("puppet_ia_" + std::to_string(level))) {
        clip->gotoAndStop("icon");
        holder->addChild(clip);
    }
    return holder;
}

// Stills go by player and not by look, because two players with the same puppet and hue wear
// different photos.
std::string stillKey(const VYRA_User& u) { return std::to_string(u.getId()); }

} // namespace

// Keys and tint -------------------------------------------------------------------------------

std::string MyPuppet::lookKey(int puppet, int hue) { return std::to_string(puppet) + "_" + std::to_string(hue); }

// Computer players get a negative number and hue 0: level 2 gives "-2_0", while puppet 3 at hue 40
// gives "3_40". The constructor forces hue 0 for negative ids, so that init finds the same key.
std::string MyPuppet::lookKey(const VYRA_User& user)
{
    if (user.isIA()) return lookKey(-user.vIA, 0);
    return lookKey(user.vPuppetId, user.vHue);
}

// Puppet ids count from 0 and class names from 1: id 0 is "puppet_1". Ids out of range take the
// nearest class, so 12 gives "puppet_8" and computer level 5 gives "puppet_ia_3".
std::string MyPuppet::clipClass(const VYRA_User& user)
{
    if (user.isIA()) return "puppet_ia_" + std::to_string(std::clamp(user.vIA, 1, 3));
    const int n = std::clamp(user.vPuppetId, 0, int(vBaseClass.size()) - 1);
    return vBaseClass[size_t(n)];
}

// Replaces the whole filter list, so filters set on the object before are lost.
void MyPuppet::setHue(DisplayObject& object, int hue) { object.filters = {Filter::hueRotation(hue)}; }

// Looks held by puppets -------------------------------------------------------------------------

void MyPuppet::holdLook(const std::shared_ptr<mcToBitmapAS3>& look)
{
    // A puppet made without a look is simply not counted.
    if (look) ++vShown[look.get()];
}

// Destroys the pictures only when the last holder lets go and vImages no longer lists the look.
// While it is listed, the pictures stay for the next puppet of that look.
void MyPuppet::dropLook(const std::shared_ptr<mcToBitmapAS3>& look)
{
    if (!look) return;
    auto it = vShown.find(look.get());
    if (it == vShown.end()) return;
    if (--it->second > 0) return;
    vShown.erase(it);
    // Purged while shown: now nobody shows it, so its pictures go.
    for (auto& [key, conv] : vImages)
        if (conv == look) return;
    look->destroyAll();
}

void MyPuppet::resetAll()
{
    // A look still shown is spared here. Once it is out of vImages, dropLook destroys it with its
    // last puppet.
    for (auto& [key, conv] : vImages)
        if (!vShown.count(conv.get())) conv->destroyAll();
    vImages.clear();
    vPending.clear();
    vBusy = false;
    // Ends a stills preparation that is still decoding faces: its callbacks find their weak
    // pointer empty and stop.
    vWork.reset();
    vPrepareUsersCallback = nullptr;
}

// The preparation queue -------------------------------------------------------------------------

void MyPuppet::schedule(std::function<void()> start)
{
    // When the slot is free and nothing waits ahead, `start` runs before this call returns.
    vPending.push_back(std::move(start));
    pump();
}

// Loops because a preparation may finish before next() returns and so free the slot at once.
void MyPuppet::pump()
{
    while (!vBusy && !vPending.empty()) {
        // Taken out of the queue before it runs, since running it may add to the queue. The busy
        // mark is set first too, so that anything scheduled meanwhile waits.
        auto next = std::move(vPending.front());
        vPending.pop_front();
        vBusy = true;
        next();
    }
}

void MyPuppet::finish(const Callback& callback)
{
    // The slot is free before the callback, so that the callback may start the next one.
    vBusy = false;
    vWork.reset();
    vPrepareUsersCallback = nullptr;
    if (callback) callback();
    // Does nothing when the callback has already started another preparation, as the slot is then
    // taken.
    pump();
}

void MyPuppet::prepareUsers(Users users, Callback callback, int frames, bool purge)
{
    // The closure owns its arguments, because it may run long after the caller has returned.
    schedule([users = std::move(users), callback = std::move(callback), frames, purge] {
        runPrepareUsers(users, callback, frames, purge);
    });
}

void MyPuppet::prepareUsersIcons(Users users, Callback callback)
{
    schedule([users = std::move(users), callback = std::move(callback)] {
        // Icons are stored in Global::vImagesUsers, so the snapshot map that comes with the
        // callback is empty and is dropped.
        runPrepareStills(users, false, [callback](const Snapshots&) {
            if (callback) callback();
        });
    });
}

void MyPuppet::prepareUsersHome(Users users, std::function<void(Snapshots)> callback)
{
    schedule([users = std::move(users), callback = std::move(callback)] { runPrepareStills(users, true, callback); });
}

void MyPuppet::preparePuppetsIcons(Callback callback)
{
    schedule([callback = std::move(callback)] { runPreparePuppetsIcons(callback); });
}

// With `purge`, looks that none of the listed users wear are thrown out first. Then each look not
// yet in vImages is queued for conversion, once even when several users share it.
void MyPuppet::runPrepareUsers(const Users& users, const Callback& callback, int frames, bool purge)
{
    vPrepareUsersCallback = callback;
    if (purge) {
        std::set<std::string> listed;
        for (auto& u : users)
            if (u) listed.insert(lookKey(*u));
        // Keys are gathered first, because erasing inside the loop over the map would invalidate
        // its iterator.
        std::vector<std::string> dropped;
        for (auto& [key, conv] : vImages)
            if (!listed.count(key)) dropped.push_back(key);
        for (auto& key : dropped) {
            // This copy keeps the look alive past the erase. One that is still shown only leaves
            // the map, and the last puppet's dropLook destroys it.
            auto conv = vImages[key];
            vImages.erase(key);
            if (!vShown.count(conv.get())) conv->destroyAll();
        }
    }
    auto queue = mcToBitmapQueue::create();
    for (auto& u : users) {
        if (!u) continue;
        const std::string key = lookKey(*u);
        if (vImages.count(key)) continue;
        auto clip = newClip(clipClass(*u));
        if (!clip) continue;
        if (!u->isIA()) setHue(*clip, u->vHue);
        // Stored at once, so that a later player of the same look finds it.
        vImages[key] = kit::convertClip(clip, Global::vCoefPuppetResolution * Global::vResolution, queue,
                                        {.frames = frames, .puppet = true, .downscale = kNeverShrunk});
    }
    // The slot is freed only from here, once the queue reports its end.
    queue->startConversion([callback] { finish(callback); });
}

// Works in three stages, each started by the end of the one before: the face texts are decoded one
// by one, the photo part of each clip is converted to get its shape and place, and the face cut to
// that shape is put into a fresh clip, which is converted whole. With `home` the stills show the
// happy face on a random win frame and go to the callback; otherwise they show the normal face on
// the icon frame and go to Global::vImagesUsers.
void MyPuppet::runPrepareStills(const Users& users, bool home, const std::function<void(Snapshots)>& callback)
{
    struct Entry {
        std::shared_ptr<VYRA_User> user;
        // May stay null; the clip's photo part is then left as it is.
        std::shared_ptr<BitmapData> face;
        std::shared_ptr<mcToBitmapAS3> hole;
        std::shared_ptr<MovieClip> holeClip; ///< the clip whose photo part the hole converts
        // A label, or a frame number written as text. The hole and the still are both taken at
        // this frame, so that the face fits the head.
        std::string frame = "icon";
        std::shared_ptr<BitmapData> composite;
    };
    struct Build {
        std::vector<Entry> entries;
        Snapshots snaps;
        // The next entry to decode. It only goes up.
        size_t nextFace = 0;
        std::function<void()> decodeNext;
    };
    auto work = std::make_shared<Build>();
    vWork = work;
    // The steps take the build as an argument: held by vWork and the conversions under way,
    // never by itself, so that nothing keeps it once the preparation is dropped.
    auto done = [callback](const std::shared_ptr<Build>& build) {
        auto snaps = std::move(build->snaps);
        build->decodeNext = nullptr;
        finish([callback, snaps] {
            if (callback) callback(snaps);
        });
    };
    vPrepareUsersCallback = [] {};

    for (auto& u : users) {
        if (!u) continue;
        // Icons are made once for each player; home snapshots are made anew each time.
        if (!home && Global::vImagesUsers.count(stillKey(*u))) continue;
        Entry e;
        e.user = u;
        if (home && !u->isIA()) {
            // A frame of the win loop, never the frame of its end.
            if (auto clip = newClip(clipClass(*u))) {
                const int a = clip->frameOfLabel("win"), b = clip->frameOfLabel("win_end");
                if (a > 0) {
                    const double r = Runtime::get().random().next();
                    // With "win" at 40 and "win_end" at 60, r = 0.5 gives 40 + floor(20 * 0.5) =
                    // 50. When the end label does not come after the start, the first frame is
                    // taken; when "win" is absent, the frame stays "icon".
                    const int f = b > a ? a + int(std::floor((b - a) * r)) : a;
                    e.frame = std::to_string(f);
                }
            }
        }
        work->entries.push_back(std::move(e));
    }
    // With nothing to make, the slot must still be freed and the caller told, so the stages are
    // skipped and an empty map is handed over.
    if (work->entries.empty()) {
        done(work);
        return;
    }

    auto makeStills = [home, done](const std::shared_ptr<Build>& build) {
        auto queue = mcToBitmapQueue::create();
        for (auto& e : build->entries) {
            const int id = e.user->getId();
            const std::string key = std::to_string(id);
            // Tested again here because the same player may be listed twice; only the first entry
            // makes a still.
            if (home ? build->snaps.count(id) != 0 : Global::vImagesUsers.count(key) != 0) continue;
            auto holder = Sprite::make();
            if (e.user->isIA()) {
                holder->addChild(avatarIA(e.user->vIA));
            } else if (auto clip = newClip(clipClass(*e.user))) {
                clip->gotoAndStop(e.frame);
                // The drawn face is hidden so that it does not cover the photo.
                if (auto drawn = clip->child("mcHead.mcFace")) drawn->setVisible(false);
                setHue(*clip, e.user->vHue);
                auto photo = clip->child("mcHead.mcPhoto");
                if (photo) setHue(*photo, -e.user->vHue); // the photo keeps its own colours
                // The first converted picture of the photo part, with its offset and scale.
                auto holeBo = e.hole ? e.hole->getBitmapObject(1) : nullptr;
                // Needs the part, its converted shape and a decoded face; if one is lacking, the
                // part keeps its own content.
                if (photo && photo->asContainer() && holeBo && holeBo->vBD && e.face) {
                    auto comp = compositeFace(*e.face, *holeBo);
                    e.composite = comp.picture;
                    photo->asContainer()->removeChildren();
                    photo->asContainer()->addChild(comp.bitmap);
                }
                holder->addChild(clip);
            }
            // The result is stored before it is filled, and the repeat test above relies on that.
            auto conv = kit::convertClip(holder, kStillScale * Global::vResolution, queue, {.downscale = kNeverShrunk});
            if (home) build->snaps[id] = conv;
            else Global::vImagesUsers[key] = conv;
        }
        // Faces, composites and holes serve only the conversion, so they are let go when it ends.
        // The capture keeps the build alive until then.
        queue->startConversion([build, done] {
            for (auto& e : build->entries) {
                e.face.reset();
                e.composite.reset();
                if (e.hole) e.hole->destroyAll();
                e.hole.reset();
                e.holeClip.reset();
            }
            done(build);
        });
    };

    auto makeHoles = [makeStills](const std::shared_ptr<Build>& build) {
        auto queue = mcToBitmapQueue::create();
        for (auto& e : build->entries) {
            if (e.user->isIA()) continue;
            auto clip = newClip(clipClass(*e.user));
            if (!clip) continue;
            clip->gotoAndStop(e.frame);
            auto photo = clip->child("mcHead.mcPhoto");
            if (!photo) continue;
            // Brings the part to its own origin and size, so the hole is measured in the part's
            // coordinates. The composite later goes inside the same part of a fresh clip, which
            // still has its placement, and this would otherwise count twice.
            photo->setPosition(0, 0);
            photo->setScale(1);
            // Keeps the parent clip alive while only its photo part is handed to the conversion.
            e.holeClip = clip;
            e.hole = kit::convertClip(photo, Global::vResolution, queue, {.downscale = kNeverShrunk});
        }
        queue->startConversion([build, makeStills] { makeStills(build); });
    };

    // Faces, one at a time in list order; computer players need none.
    const size_t faceIndex = home ? size_t(FACE_HAPPY) : size_t(FACE_NORMAL);
    // The function below is stored in the build itself, so a strong pointer in it would form a
    // cycle and the build would never be freed.
    std::weak_ptr<Build> weak = work;
    work->decodeNext = [weak, faceIndex, makeHoles] {
        auto b = weak.lock();
        if (!b) return;
        while (b->nextFace < b->entries.size() && b->entries[b->nextFace].user->isIA()) ++b->nextFace;
        if (b->nextFace >= b->entries.size()) {
            makeHoles(b);
            return;
        }
        // The index moves on before the decoding starts, so an answer that comes at once already
        // continues with the next entry.
        const size_t i = b->nextFace++;
        const auto& faces = b->entries[i].user->vFaces;
        // A player with too few face texts is decoded with an empty one instead of reading past
        // the list.
        const std::string text = faceIndex < faces.size() ? faces[faceIndex] : std::string();
        GetCamera::create()->doRenderBitmapData(text, [weak, i](std::shared_ptr<BitmapData> picture) {
            // The build is gone when the preparation was dropped meanwhile; the chain then ends
            // without calling finish.
            auto b2 = weak.lock();
            if (!b2) return;
            b2->entries[i].face = std::move(picture);
            if (b2->decodeNext) b2->decodeNext();
        });
    };
    work->decodeNext();
}

// Makes one picture of each base class at its "wait" frame, without hue or photo. The keys are
// indexes into vBaseClass, so "0" stands for "puppet_1".
void MyPuppet::runPreparePuppetsIcons(const Callback& callback)
{
    vPrepareUsersCallback = callback;
    auto queue = mcToBitmapQueue::create();
    for (size_t n = 0; n < vBaseClass.size(); ++n) {
        const std::string key = std::to_string(n);
        if (Global::vImagesPuppets.count(key)) continue;
        auto clip = newClip(vBaseClass[n]);
        if (!clip) continue;
        clip->gotoAndStop("wait");
        auto holder = Sprite::make();
        holder->addChild(clip);
        Global::vImagesPuppets[key] = kit::convertClip(holder, Global::vResolution, queue, {.downscale = kNeverShrunk});
    }
    queue->startConversion([callback] { finish(callback); });
}

// One puppet ------------------------------------------------------------------------------------

std::shared_ptr<MyPuppet> MyPuppet::create(int puppet, int hue)
{
    auto p = std::make_shared<MyPuppet>(puppet, hue);
    p->init();
    return p;
}

MyPuppet::MyPuppet(int puppet, int hue) : vId(puppet), vHue(puppet < 0 ? 0 : hue) {}

MyPuppet::~MyPuppet()
{
    // After release the look has already been given back, and a second drop would lower the count
    // for another puppet.
    if (!vReleased) dropLook(vLook);
}

void MyPuppet::init()
{
    auto it = vImages.find(lookKey(vId, vHue));
    // A look whose pictures were destroyed is treated as not found. The puppet is then built on a
    // null look, which holdLook ignores.
    if (it != vImages.end() && !it->second->destroyed()) vLook = it->second;
    holdLook(vLook);
    vPuppet = bitmapClip::create(vLook, "stop", false);
    vPuppet->setFPS(vArtFPS);
    addChild(vPuppet);
    setFacePreview(0);
}

void MyPuppet::onStageChanged(bool added)
{
    Sprite::onStageChanged(added);
    // Each change of stage withdraws the check left by the one before, so at most one is pending.
    vLeaveScope.cancel();
    if (added || vReleased || !Runtime::exists()) return;
    // Leaving ends the puppet unless it is back on the stage by the next tick (a move from one
    // layer to another).
    std::weak_ptr<MyPuppet> weak = std::static_pointer_cast<MyPuppet>(shared_from_this());
    // Holds the puppet weakly, so the pending check does not prolong its life. The cancel inside
    // makes the tick listener run just once.
    Runtime::get().onTick(vLeaveScope, [weak] {
        auto self = weak.lock();
        if (!self) return;
        self->vLeaveScope.cancel();
        if (!self->onStage()) self->release();
    });
}

// Ends the puppet for good; later calls return at the first test. The clip is destroyed before the
// look is dropped, because dropping may destroy the pictures that the clip shows.
void MyPuppet::release()
{
    if (vReleased) return;
    vReleased = true;
    // Makes answers of a face decoding still under way count as stale.
    ++vFacesGeneration;
    for (auto& b : vBitmapFace)
        if (b) b->removeFromParent();
    vBitmapFace.clear();
    vBitmapDataFace.clear();
    vFaces.clear();
    if (vPuppet) vPuppet->destroy();
    dropLook(vLook);
    vLook.reset();
}

// `frames` names the first label, the last label and what happens at the end, "loop" or "stop".
// The face is put on before the clip starts to move.
void MyPuppet::play(const std::string& frames, int face, Callback end)
{
    changeFace(face);
    if (vReleased) return;
    vPuppet->gotoAndPlay(frames, std::move(end));
}

void MyPuppet::playAnim(int animation)
{
    switch (animation) {
    case ANIM_ICON: animIcon(); break;
    case ANIM_WAIT: animWait(); break;
    case ANIM_IDLE: animIdle(); break;
    case ANIM_VS: animVS(); break;
    case ANIM_WIN: animWin(); break;
    case ANIM_WIN2: animWin2(); break;
    case ANIM_LOSE: animLose(); break;
    case ANIM_LOSE2: animLose2(); break;
    case ANIM_BUTTON: animButton(); break;
    default: break;
    }
}

void MyPuppet::animIcon()
{
    changeFace(FACE_NORMAL);
    if (vReleased) return;
    vPuppet->gotoAndStop(std::string("icon"));
    // Hides the drawn face again if a preview had turned it on.
    setFacePreview(0);
}

void MyPuppet::animWait()
{
    changeFace(FACE_NORMAL);
    if (vReleased) return;
    vPuppet->gotoAndStop(std::string("wait"));
}

void MyPuppet::animIdle() { play("idle,idle_end,loop", FACE_NORMAL); }
void MyPuppet::animVS() { play("vs,vs_end,loop", FACE_NORMAL); }
void MyPuppet::animWin() { play("win,win_end,loop", FACE_HAPPY); }
void MyPuppet::animWin2() { play("win2,win2_end,loop", FACE_HAPPY); }
void MyPuppet::animLose() { play("lose,lose_end,loop", FACE_SAD); }
void MyPuppet::animLose2() { play("lose2,lose2_end,loop", FACE_SAD); }

void MyPuppet::animGood(bool loop)
{
    if (loop) return play("good,good_end,loop", FACE_HAPPY);
    // The clip keeps the end callback and the puppet owns the clip, so a strong pointer here would
    // keep the puppet alive through itself.
    std::weak_ptr<MyPuppet> weak = std::static_pointer_cast<MyPuppet>(shared_from_this());
    play("good,good_end,stop", FACE_HAPPY, [weak] {
        if (auto self = weak.lock()) self->animIdle();
    });
}

void MyPuppet::animBad(bool loop)
{
    if (loop) return play("bad,bad_end,loop", FACE_SAD);
    std::weak_ptr<MyPuppet> weak = std::static_pointer_cast<MyPuppet>(shared_from_this());
    play("bad,bad_end,stop", FACE_SAD, [weak] {
        if (auto self = weak.lock()) self->animIdle();
    });
}

void MyPuppet::animButton(Callback callback)
{
    // A later call replaces the callback, also for an animation that is still playing.
    vAnimCallback = std::move(callback);
    std::weak_ptr<MyPuppet> weak = std::static_pointer_cast<MyPuppet>(shared_from_this());
    play("button,button_end,stop", FACE_HAPPY, [weak] {
        auto self = weak.lock();
        if (!self) return;
        // Called through a local copy, so the callback may start animButton again without
        // destroying the function that is running.
        if (auto cb = self->vAnimCallback) cb();
    });
}

// The button animation in two halves: this one stops at "button_press" and animButtonRelease goes
// on from there.
void MyPuppet::animButtonPress() { play("button,button_press,stop", FACE_NORMAL); }
void MyPuppet::animButtonRelease() { play("button_press,button_end,stop", FACE_NORMAL); }

// Faces -----------------------------------------------------------------------------------------

void MyPuppet::changeFace(int face)
{
    if (face == vCurFace) {
        // The call that brings a new face sets the count to 0, so three repeats (1, 2, 3) still go
        // through and the fourth returns. Calls count even when no picture is there to draw.
        if (++vCurFaceNb > kFaceRepeats) return;
    } else {
        vCurFace = face;
        vCurFaceNb = 0;
    }
    // The face is already noted as current at this point, even when its picture has not been
    // decoded yet.
    if (vReleased || face < 0 || face >= int(vFaces.size()) || !vFaces[size_t(face)]) return;
    if (vBitmapDataFace.empty() || !vBitmapDataFace[0]) return;
    BitmapData& comp = *vBitmapDataFace[0];
    auto src = fitTo(vFaces[size_t(face)], comp.width(), comp.height());
    uint32_t* out = comp.data();
    const uint32_t* in = src->data();
    const size_t n = size_t(comp.width()) * size_t(comp.height());
    // Repaints the composite in place: colours come from the new face, alpha stays, since it holds
    // the shape of the hole.
    for (size_t i = 0; i < n; ++i) out[i] = withAlpha(colourOf(in[i]), out[i] >> 24);
    comp.markChanged();
}

// Hides the puppet until three faces are decoded, so it is not seen half dressed. Calling it again
// abandons a decoding under way by raising the generation. The list is brought to exactly three
// texts, so extra ones are cut off.
void MyPuppet::addFacesData(std::vector<std::string> faces, Callback callback)
{
    setVisible(false);
    vFacesCallback = std::move(callback);
    vFacesDataDone = 0;
    faces.resize(3); // a missing text is worn as a plain face
    vFacesData = std::move(faces);
    vFaces.clear();
    ++vFacesGeneration;
    decodeNext();
}

void MyPuppet::decodeNext()
{
    std::weak_ptr<MyPuppet> weak = std::static_pointer_cast<MyPuppet>(shared_from_this());
    const uint64_t generation = vFacesGeneration;
    // The count of finished faces is the index of the next text, which is why vFaces is cleared
    // before a new run.
    const std::string text = vFacesData[vFaces.size()];
    GetCamera::create()->doRenderBitmapData(text, [weak, generation](std::shared_ptr<BitmapData> picture) {
        auto self = weak.lock();
        // An answer for an older list, or one that comes after release, is dropped and its chain
        // ends here.
        if (!self || generation != self->vFacesGeneration) return;
        // Each picture in turn takes slot 0, the slot that changeFace repaints later.
        self->addFace(0, picture);
        // A null picture is pushed as well. Otherwise the index would stand still and the same
        // text would be decoded again.
        self->vFaces.push_back(std::move(picture));
        ++self->vFacesDataDone;
        if (self->vFacesDataDone < 3) {
            self->decodeNext();
            return;
        }
        self->setVisible(true);
        if (auto cb = self->vFacesCallback) cb();
    });
}

// Cuts the face to the shape of the hole at the face's own resolution: the hole's picture is
// stretched to the face's size and only its alpha is used. The bitmap is then scaled to cover the
// hole.
MyPuppet::Composite MyPuppet::compositeFace(const BitmapData& face, const kit::bitmapObject& hole)
{
    const BitmapData& holePic = *hole.vBD;
    // Sizes of at least 1 keep the divisions below from dividing by zero.
    const int w = std::max(1, face.width()), h = std::max(1, face.height());
    const int pw = std::max(1, holePic.width()), ph = std::max(1, holePic.height());
    BitmapData mask(w, h, true, 0);
    mask.drawBitmap(holePic, Matrix::scaling(double(w) / pw, double(h) / ph), 1, true);
    auto picture = std::make_shared<BitmapData>(w, h, true, 0);
    uint32_t* out = picture->data();
    const uint32_t* m = mask.data();
    const uint32_t* in = face.data();
    const size_t n = size_t(w) * size_t(h);
    for (size_t i = 0; i < n; ++i) out[i] = withAlpha(colourOf(in[i]), m[i] >> 24);
    picture->markChanged();

    const double W = pw * hole.vScaleX, H = ph * hole.vScaleY;
    auto bitmap = std::make_shared<Bitmap>(picture, true);
    bitmap->smoothing = true;
    bitmap->setPosition(hole.vX, hole.vY);
    // A hole 50 wide at scale 2 covers 100 units, so a face 200 wide is drawn at 0.5. A ratio of
    // 0.165 is cut to 0.16, so the bitmap can end slightly short of the hole's edge.
    bitmap->setScaleX(cutScale(W / w));
    bitmap->setScaleY(cutScale(H / h));
    return {picture, bitmap};
}

// Puts the face in place of everything the photo part holds. It does nothing when the puppet is
// released, the part is missing or its first picture has not been converted.
void MyPuppet::addFace(size_t slot, const std::shared_ptr<BitmapData>& face)
{
    auto hole = getFaceRef();
    if (vReleased || !hole || !face) return;
    auto holeBo = hole->vBitmapObject ? hole->vBitmapObject->getBitmapObject(1) : nullptr;
    if (!holeBo || !holeBo->vBD) return;
    auto comp = compositeFace(*face, *holeBo);
    hole->removeChildren();
    hole->addChild(comp.bitmap);
    // Growing fills the slots in between with null, so readers must test a slot before use.
    if (vBitmapDataFace.size() <= slot) vBitmapDataFace.resize(slot + 1);
    if (vBitmapFace.size() <= slot) vBitmapFace.resize(slot + 1);
    vBitmapDataFace[slot] = comp.picture;
    vBitmapFace[slot] = comp.bitmap;
}

// 0 or less hides the drawn face; a higher number shows it at that frame.
void MyPuppet::setFacePreview(int n)
{
    if (vReleased || !vPuppet) return;
    auto drawn = vPuppet->part("mcHead.mcFace");
    if (!drawn) return;
    if (n <= 0) {
        drawn->setVisible(false);
        return;
    }
    drawn->setVisible(true);
    drawn->gotoAndStop(n);
}

// Null when the clip has no photo part, so callers must test it.
std::shared_ptr<bitmapClip> MyPuppet::getFaceRef() const
{
    return vPuppet ? vPuppet->part("mcHead.mcPhoto") : nullptr;
}

void MyPuppet::hideShadow()
{
    if (vReleased || !vPuppet) return;
    if (auto shadow = vPuppet->part("mcShadow")) shadow->setVisible(false);
}

} // namespace vyra
