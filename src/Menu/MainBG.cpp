/*
 * Keeps one background box in the layer, scales it to cover the screen and swaps it for the next
 * one; it also lets snow fall over a page. setBG picks the source, schedules the departure of the
 * old box and then builds the new one: a clip or a conversion is sized at once, a picture a tick
 * later when it has loaded. resizeBG puts the current box at child index 0, and the delayed
 * cleanup relies on that when it removes the rest. Delayed calls hold the layer weakly, so they do
 * nothing once it is gone.
 */
#include "Menu/MainBG.hpp"

#include <algorithm>
#include <cmath>

#include "Global.hpp"
#include "Tools/Shell.hpp"
#include "Tools/Assets.hpp"
#include "bitmapkit/Snow.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Stage.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

namespace {
constexpr double kLeaveDelay = 0.1;
constexpr double kCleanupDelay = 0.7;
constexpr uint32_t kGrey = 0xCCCCCC;
} // namespace

std::shared_ptr<MainBG> MainBG::create()
{
    auto bg = std::make_shared<MainBG>();
    bg->name = "MainBG";
    bg->mouseEnabled = false;
    bg->mouseChildren = false;
    return bg;
}

void MainBG::setBG(const std::string& jpg, bool centred)
{
    BGSource s;
    s.jpg = jpg;
    setBG(s, centred, true);
}

void MainBG::setBG(BGSource& source, bool centred, bool autoDestroy)
{
    bool isJpg = !source.jpg.empty();
    bool isClip = !isJpg && source.clip;
    bool isBg = !isJpg && !isClip && source.bg;
    if (!isJpg && !isClip && !isBg) return;
    // Setting the conversion already on show changes nothing, not even who owns it: autoDestroy is
    // ignored and source.bg stays filled.
    if (isBg && source.bg == vCurData) return;

    auto& tw = Runtime::get().tweens();
    if (vCurData || vCurBG) {
        // The leaving background slides out of the screen in one step, a moment later.
        auto leaving = vCurBG;
        // Copied now, because the members take the new background's values before the delayed call
        // runs.
        auto leavingData = vCurData;
        bool owned = vCurAutoDestroy;
        double d = std::floor((640 + 2 * Global::vScreenDelta.x) / Global::vResolution + 100);
        std::weak_ptr<MainBG> self = std::static_pointer_cast<MainBG>(shared_from_this());
        tw.delayedCall(vScope, kLeaveDelay, [self, leaving, leavingData, owned, d] {
            auto me = self.lock();
            if (!me) return;
            if (leaving) leaving->setX(leaving->x() - d);
            // Showing A, then B, then A again within a tenth of a second makes A both leaving and
            // current; the comparison keeps its conversion alive.
            if (owned && leavingData && leavingData != me->vCurData) {
                leavingData->destroyAll();
                if (leaving) leaving->removeFromParent();
            }
            me->setStageColor(kGrey);
        });
        tw.delayedCall(vScope, kCleanupDelay, [self] {
            auto me = self.lock();
            if (!me) return;
            while (me->numChildren() > 1) me->removeChildAt(1);
        });
    }

    // A picture or a clip gets a conversion made from null, so that vCurData lets go of the
    // previous background's before that one is destroyed.
    vCurData = isBg ? source.bg : kit::mcToBitmapAS3::create(nullptr);
    vCurAutoDestroy = autoDestroy;
    if (autoDestroy && isBg) source.bg.reset();
    vCurBG = Sprite::make();
    auto inner = Sprite::make();
    vCurBG->addChild(inner);
    // resizeBG places the box's origin at the middle of the design area. Art drawn from its top
    // left corner is moved back by half the design size, (-320, -480) for 640 by 960, so that its
    // middle falls on that origin.
    if (!centred) inner->setPosition(-Global::vSize.x / 2, -Global::vSize.y / 2);
    vCurPicture.clear();

    if (isBg) {
        inner->addChild(kit::bitmapClip::create(vCurData));
        resizeBG();
    } else if (isClip) {
        inner->addChild(source.clip);
        resizeBG();
    } else {
        // Pictures load on the next tick, as a file load would complete.
        std::string path = source.jpg;
        auto box = vCurBG;
        std::weak_ptr<MainBG> self = std::static_pointer_cast<MainBG>(shared_from_this());
        tw.delayedCall(vScope, 0, [self, box, inner, path] {
            auto me = self.lock();
            // If another setBG or clean came before this tick, vCurBG is no longer this box and
            // the picture is not loaded at all.
            if (!me || me->vCurBG != box) return;
            auto pic = assets::loadPicture(path);
            if (!pic) return; // a failed load leaves the grey stage colour
            inner->addChild(std::make_shared<Bitmap>(pic, true));
            // A picture drawn at twice the design size is shown at the design size.
            double k = Global::vSizeFull.x / std::max(1, pic->width());
            inner->childAt(0)->setScale(k);
            me->vCurPicture = path;
            me->resizeBG();
        });
    }
}

void MainBG::resizeBG()
{
    if (!vCurBG) return;
    setStageColor(kGrey);
    setScale(1);
    if (auto shown = Global::vMain ? Global::vMain->currentScreen() : nullptr) setPosition(shown->x(), shown->y());
    Vec2 screen = Global::vMain ? Global::vMain->getStageSize() : Vec2{640, 960};
    double W = screen.x, H = screen.y;
    // Cover a box of the screen's shape (turned when the screen is relatively wide).
    double bw = W, bh = H;
    // A 768 by 1024 screen has the ratio 0.75, above 0.667, so the box becomes 1024 by 768; a 640
    // by 960 background then takes the larger of 1.6 and 0.8 and overhangs rather than leaving a
    // gap.
    if (!(W / H < 640.0 / 960.0)) std::swap(bw, bh);
    vCurBG->setScale(1);
    Rect b = vCurBG->getBounds(vCurBG.get());
    if (b.w > 0 && b.h > 0) vCurBG->setScale(std::max(bw / b.w, bh / b.h));
    vCurBG->setPosition(Global::vResolution * Global::vSize.x / 2, Global::vResolution * Global::vSize.y / 2);
    addChildAt(vCurBG, 0);
    if (Global::vMain) Global::vMain->removePreviousGame();
}

void MainBG::setStageColor(uint32_t rgb)
{
    vStageColor = rgb;
    if (Global::vStage) Global::vStage->color = rgb;
}

void MainBG::clean()
{
    if (vCurBG) vCurBG->removeFromParent();
    if (vCurData && vCurAutoDestroy) vCurData->destroyAll();
    vCurBG.reset();
    vCurData.reset();
    vCurPicture.clear();
    removeChildren();
}

// The record is not compared with vCurData, so it must be the one whose conversion is on show: the
// flag lands on the current conversion whatever the record held.
void MainBG::canDestroy(BGSource& source)
{
    source.bg.reset();
    vCurAutoDestroy = true;
}

std::shared_ptr<Snow> Snow::create()
{
    auto s = std::make_shared<Snow>();
    // The flakes fall over the page's buttons: a touch goes through them to what lies below.
    s->mouseEnabled = false;
    s->mouseChildren = false;
    s->touchThrough = true;
    return s;
}

void Snow::onStageChanged(bool added)
{
    Container::onStageChanged(added);
    if (!added) {
        vScope.cancel();
        // Leaving the stage frees the flake, and a return converts a new one; a callback that
        // arrives in between finds vSnowFlake empty and builds nothing.
        if (vSnowFlake) vSnowFlake->destroyAll();
        vSnowFlake.reset();
        removeChildren();
        vSnowSprite.reset();
        return;
    }
    auto flake = Runtime::get().library().create("snow_flake");
    if (!flake) return;
    std::weak_ptr<Snow> self = std::static_pointer_cast<Snow>(shared_from_this());
    vSnowFlake = kit::convertClip(
        flake, Global::vResolution, std::function<void()>([self] {
                    auto me = self.lock();
                    if (!me || !me->vSnowFlake) return;
                    Rect area{0, 0, Global::vSize.x + Global::vScreenDelta.x / Global::vResolution,
                              Global::vSize.y + Global::vScreenDelta.y / Global::vResolution};
                    auto snow = kit::snow::create(me->vSnowFlake, area,
                                                  {.count = 100,
                                                   .minSize = 1,
                                                   .maxSize = 4,
                                                   .gravity = 2,
                                                   .lateralSpeed = 2,
                                                   .sway = 4});
                    me->removeChildren();
                    me->addChild(snow);
                    me->vSnowSprite = snow;
                }));
}

} // namespace vyra
