/*
 * Places page elements by fractions of the design size, animates them and turns touches into owner
 * callbacks. A press arms the page through vButtonAble, a roll-out disarms it, and a tap on an
 * armed page schedules the callback. Three scopes split the lifetimes: vScope holds tweens and
 * element listeners, vVisit the waiting callbacks, and vSlideScope the stage listeners of one
 * drag. Ending a visit can therefore drop callbacks and a drag while the shrinking tweens run on.
 */
#include "Menu/Screen.hpp"

#include <algorithm>

#include "Tools/widgets/BoldLabel.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

namespace {

constexpr double kPopSeconds = 0.2;
constexpr double kPressSeconds = 0.2;
constexpr double kPressedScale = 1.2;
constexpr double kOthersScale = 0.8;
constexpr double kCallDelay = 0.1;
constexpr double kClearSeconds = 0.1;
constexpr double kOutSeconds = 0.2;
/// A label stops shrinking here even if its text still does not fit.
constexpr double kSmallestLabelSize = 8;
constexpr double kSliderTrackShare = 0.9;
const Vec2 kBackPos{0.125, 0.0833};
const Vec2 kTitlePos{1 - 0.0833, 0.0833};

Tweens& tweens() { return Runtime::get().tweens(); }

PropList scaleTo(double s) { return {{Prop::ScaleX, s}, {Prop::ScaleY, s}}; }

} // namespace

std::shared_ptr<Screen> Screen::create(std::shared_ptr<ImageCache> images)
{
    return std::make_shared<Screen>(std::move(images));
}

std::shared_ptr<Screen> Screen::create(ImageCache& images)
{
    // The cache outlives every screen built on it: hold it without owning it.
    return create(std::shared_ptr<ImageCache>(std::shared_ptr<void>{}, &images));
}

Screen::Screen(std::shared_ptr<ImageCache> images) : vImages(std::move(images)) {}

Screen::~Screen() = default;

// Needs a screen already owned by a shared_ptr, so it cannot be used from the constructor.
std::shared_ptr<Screen> Screen::selfScreen() { return std::static_pointer_cast<Screen>(shared_from_this()); }

Vec2 Screen::placeOf(Vec2 pos) { return {pos.x * Global::vSize.x, pos.y * Global::vSize.y}; }

void Screen::place(DisplayObject& o, Vec2 pos)
{
    Vec2 p = placeOf(pos);
    o.setPosition(p.x, p.y);
}

// A name absent from the cache, or a null cache, gives a player made from a null conversion; no
// error is raised here.
std::shared_ptr<kit::bitmapClip> Screen::player(const std::string& name, int frame)
{
    kit::mcToBitmapAS3Ptr conv;
    if (vImages) {
        auto it = vImages->find(name);
        if (it != vImages->end()) conv = it->second;
    }
    auto p = kit::bitmapClip::create(conv);
    p->gotoAndStop(frame);
    return p;
}

void Screen::addAndPop(const std::shared_ptr<DisplayObject>& o, Vec2 pos)
{
    place(*o, pos);
    addChild(o);
    tweenIn(o);
}

void Screen::tweenIn(const std::shared_ptr<DisplayObject>& o)
{
    // The present scale is the end of the tween, so callers set an object's scale before they pop
    // it in.
    tweens().from(vScope, o, kPopSeconds, scaleTo(0), {.ease = Ease::QuadOut});
}

void Screen::tweenOut(const std::shared_ptr<DisplayObject>& o)
{
    auto self = selfScreen();
    tweens().to(vScope, o, kOutSeconds, scaleTo(0),
                {.ease = Ease::QuadOut, .onComplete = [self, o] {
                     // The parent is checked because the object may have been removed or moved
                     // elsewhere during the tween.
                     if (o->parent() == self.get()) self->removeChild(o.get());
                 }});
}

void Screen::addGraf(const std::string& name, Vec2 pos, int frame) { addAndPop(player(name, frame), pos); }

std::shared_ptr<Container> Screen::addPuppet(int puppet, int hue, Vec2 pos, double scale, ButtonCallback callback,
                                             std::any args, int animation, std::vector<std::string> faces)
{
    auto holder = Sprite::make();
    auto doll = MyPuppet::create(puppet, hue);
    // The scale goes on the inner puppet, leaving the holder to rest at 1 for the pop and the
    // press feedback. At scale 0.5 a pressed holder of 1.2 shows the puppet at 0.6.
    doll->setScale(scale);
    holder->addChild(doll);
    if (faces.empty()) {
        doll->playAnim(animation);
    } else {
        // Held weakly so that the callback given to the puppet does not keep that same puppet
        // alive.
        std::weak_ptr<MyPuppet> weak = doll;
        doll->addFacesData(std::move(faces), vScope.guard(std::function<void()>([weak, animation] {
                               if (auto d = weak.lock()) d->playAnim(animation);
                           })));
    }
    if (callback) addButtonSprite(holder, pos, std::move(callback), std::move(args), false, true);
    else addAndPop(holder, pos);
    return holder;
}

std::shared_ptr<DisplayObject> Screen::addSprite(const std::shared_ptr<DisplayObject>& o, Vec2 pos)
{
    addAndPop(o, pos);
    return o;
}

void Screen::addButtonSprite(const std::shared_ptr<DisplayObject>& o, Vec2 pos, ButtonCallback callback,
                             std::any args, bool clear, bool tween)
{
    // Read before the pop-in starts from 0, or the button would later return to a passing scale.
    // Only scaleX is kept and it is used for both axes, so a button should be scaled evenly.
    const double rest = o->scaleX();
    addAndPop(o, pos);
    if (!callback) return;

    // The whole object is the hit target, whatever it is made of.
    o->mouseEnabled = true;
    o->mouseChildren = false;
    // The listeners sit on the object itself; a strong pointer in them would form a cycle.
    std::weak_ptr<DisplayObject> weak = o;
    auto with = [this, weak](void (Screen::*fn)(DisplayObject*)) {
        return [this, weak, fn](const Event&) {
            if (auto b = weak.lock()) (this->*fn)(b.get());
        };
    };
    // A debugger runtime would use the mouse events; this product always runs on touch.
    o->addListener(Global::vDebug ? EventType::MouseDown : EventType::TouchBegin, vScope, with(&Screen::onPress));
    o->addListener(Global::vDebug ? EventType::Click : EventType::TouchTap, vScope, with(&Screen::onTap));
    o->addListener(EventType::TouchRollOut, vScope, [this](const Event&) { onRollOut(); });

    vButtons.push_back({.button = o, .callback = std::move(callback), .tween = tween, .args = std::move(args),
                        .noClear = !clear, .restScale = rest});
}

// Arms the page for any button, including one added with tween false; that flag only leaves out
// the scaling.
void Screen::onPress(DisplayObject* button)
{
    vButtonAble = true;
    auto it = std::find_if(vButtons.begin(), vButtons.end(), [&](auto& r) { return r.button.get() == button; });
    if (it == vButtons.end() || !it->tween) return;
    scaleButtons(button);
}

void Screen::scaleButtons(DisplayObject* pressed)
{
    for (auto& r : vButtons)
        tweens().to(vScope, r.button, kPressSeconds,
                    scaleTo(r.restScale * (r.button.get() == pressed ? kPressedScale : kOthersScale)),
                    {.ease = Ease::QuadOut});
}

void Screen::onRollOut()
{
    vButtonAble = false;
    // After a clearing tap the buttons are shrinking to 0, and scaling them back would work
    // against that.
    if (!vRunning) return;
    for (auto& r : vButtons) tweens().to(vScope, r.button, kPressSeconds, scaleTo(r.restScale), {.ease = Ease::QuadOut});
}

void Screen::allButtonsOut() { onRollOut(); }

// Acts only while armed, so a finger that slid off after pressing triggers nothing. Both branches
// below disarm again, so one press yields at most one callback.
void Screen::onTap(DisplayObject* button)
{
    if (!vButtonAble) return;
    auto it = std::find_if(vButtons.begin(), vButtons.end(), [&](auto& r) { return r.button.get() == button; });
    if (it == vButtons.end()) return;
    if (vVisitOver) return;
    ButtonRecord rec = *it;

    // The call belongs to the visit: once the owner has left the page, or dropped it, it
    // never comes. The owner keeps a clearing page until the call has come.
    tweens().delayedCall(vVisit, kCallDelay, [fn = rec.callback, args = rec.args] {
        if (!fn) return;
        auto call = fn; // the call may end the visit and drop the page
        call(args);
    });

    if (rec.noClear) {
        onRollOut();
    } else {
        // Uses shrinkAway and not clearAll, because clearAll ends the visit and would cancel the
        // call just scheduled.
        vButtonAble = false;
        vRunning = false;
        shrinkAway();
    }
}

std::shared_ptr<MovieClip> Screen::addLabel(const std::string& text, Vec2 pos, double scale, int frame, bool,
                                            double maxWidth)
{
    auto label = Runtime::get().library().create("MenuLabel");
    if (!label) return nullptr;
    label->gotoAndStop(frame);
    // The fit is made before the scale is set, so maxWidth is in the label's unscaled units.
    if (auto field = setBoldLabel(*label, "txtLabel", text); field && maxWidth > 0) shrinkToWidth(*field, maxWidth);
    place(*label, pos);
    label->setScale(scale);
    addChild(label);
    tweenIn(label);
    return label;
}

ArtEntry Screen::titleRow(const std::string& key, const std::string& html, ArtOptions options)
{
    return boldLabelRow(key, "MenuVYRA_Title", "txtLabel", html, std::move(options));
}

// Each step takes one point off the font and moves the field down by half a unit to make up for
// the lower text. From size 10.5 it can reach 9.5 and 8.5, then stops because 7.5 is under the
// limit, even if the text is still too wide.
void Screen::shrinkToWidth(TextField& field, double maxWidth)
{
    while ((field.textWidth() > maxWidth || field.overflows()) && field.format().size - 1 >= kSmallestLabelSize) {
        field.setSize(field.format().size - 1);
        field.setY(field.y() + 0.5);
    }
}

std::shared_ptr<Container> Screen::addBack(ButtonCallback callback, double y, bool corner, bool clear)
{
    auto holder = Sprite::make();
    holder->addChild(player("button_back"));
    addButtonSprite(holder, {kBackPos.x, y}, std::move(callback), {}, clear, true);
    // Must follow addButtonSprite, which sets the position and would undo the corner shift.
    if (corner) Global::adjustPos(*holder, -1, -1);
    return holder;
}

void Screen::addTitle(const std::shared_ptr<DisplayObject>& title)
{
    // The offset is applied inside the holder, so the holder's own origin stays the point that is
    // placed, popped and pushed into the corner.
    title->setX(title->x() - title->width() / 2);
    auto holder = Sprite::make();
    holder->addChild(title);
    addAndPop(holder, kTitlePos);
    Global::adjustPos(*holder, 1, -1);
}

// Cancelling vVisit drops calls already waiting, and vVisitOver keeps later taps from scheduling
// new ones. A drag in progress ends without its release callback.
void Screen::endVisit()
{
    vVisitOver = true;
    vButtonAble = false;
    vVisit.cancel();
    endSlide();
}

void Screen::clearAll()
{
    endVisit();
    shrinkAway();
}

void Screen::shrinkAway()
{
    endSlide();
    auto self = selfScreen();
    auto kids = children();
    // Without children no tween would ever complete, so the screen leaves its parent right here.
    if (kids.empty()) {
        removeFromParent();
        return;
    }
    for (auto& child : kids)
        tweens().to(vScope, child, kClearSeconds, scaleTo(0),
                    {.ease = Ease::QuadOut, .onComplete = [self, child] {
                         if (child->parent() == self.get()) self->removeChild(child.get());
                         // The first child to finish takes the whole screen off; the others find
                         // no parent and skip this. The captured self keeps the screen alive until
                         // then.
                         if (self->parent()) self->removeFromParent();
                     }});
}

std::shared_ptr<ScreenSlider> Screen::addSlider(Vec2 pos, SliderCallback callback, double value)
{
    auto s = std::make_shared<ScreenSlider>();
    auto track = player("slidebg");
    auto bar = player("slidebar");
    auto knob = player("slidebutton");
    s->addChild(track);
    s->addChild(bar);
    s->addChild(knob);
    s->vWidth = kSliderTrackShare * track->width();
    s->vValue = std::clamp(value, 0.0, 1.0);
    s->vCallback = std::move(callback);
    s->vBar = bar;
    // Value 0.5 puts the bar at the origin: with a width of 200, 0.75 gives x = 50. slideTo uses
    // the inverse, 50 / 200 + 0.5 = 0.75.
    bar->setX(s->vWidth * (s->vValue - 0.5));
    s->mouseEnabled = true;
    s->mouseChildren = false;
    place(*s, pos);
    addChild(s);

    std::weak_ptr<ScreenSlider> weak = s;
    s->addListener(EventType::MouseDown, vScope, [this, weak](const Event& e) {
        auto sl = weak.lock();
        Stage* st = sl ? sl->stage() : nullptr;
        if (!st) return;
        // A new press drops any drag still running, without its release callback, so one slider
        // and one touch are tracked at a time.
        endSlide();
        vSlider = sl;
        vSlideTouch = e.touchId;
        sl->vMoving = true;
        slideTo(*sl, e.stageX, e.stageY);
        // Listening on the stage lets the drag go on when the finger leaves the slider; the touch
        // id keeps other fingers out.
        st->addListener(EventType::TouchMove, vSlideScope, [this](const Event& m) {
            if (vSlider && m.touchId == vSlideTouch) slideTo(*vSlider, m.stageX, m.stageY);
        });
        st->addListener(EventType::MouseUp, vSlideScope, [this](const Event& u) {
            // Copied because endSlide clears vSlider. The drag is closed before the callback, so
            // the owner may clear the page or change sliders from it.
            auto active = vSlider;
            if (!active || u.touchId != vSlideTouch) return;
            endSlide();
            if (active->vCallback) active->vCallback(active->vValue, true);
        });
    });
    return s;
}

void Screen::slideTo(ScreenSlider& s, double stageX, double stageY)
{
    // A track without width gives the middle value instead of a division by zero.
    double v = s.vWidth > 0 ? s.globalToLocal({stageX, stageY}).x / s.vWidth + 0.5 : 0.5;
    v = std::clamp(v, 0.0, 1.0);
    if (s.vBar) s.vBar->setX(s.vWidth * (v - 0.5));
    s.vValue = v;
    // Called after the bar and vValue are updated, so the owner sees the new state.
    if (s.vCallback) s.vCallback(v, false);
}

// Also runs when no drag is active, and never calls the owner; the release handler does that
// itself.
void Screen::endSlide()
{
    vSlideScope.cancel();
    if (vSlider) vSlider->vMoving = false;
    vSlider = nullptr;
    vSlideTouch = -1;
}

} // namespace vyra
