#pragma once
/// The layer on which a menu page or a game-mode page places its elements: pictures,
/// labels, buttons, puppets, a back button, a title and sliders.
///
/// Positions are fractions of the current design size (Global::vSize). Every element pops in
/// when it is added (from scale 0 to its own scale over 0.2 s), except sliders. Buttons give
/// press feedback: the pressed one grows to 1.2 and every other button shrinks to 0.8 until
/// the finger leaves or is lifted. A tap calls the owner back 0.1 s later; a clearing button
/// makes the page shrink away at once, so it is already leaving when the callback runs.
///
/// A page's delayed button calls belong to its visit: once the owner has left the page
/// (clearAll, endVisit, or the page destroyed), no tap of it is called back, not even one
/// still inside its 0.1 s delay. An owner that is going away, or whose buttons' targets are,
/// ends the visit of its page first.
///
/// An owner builds one Screen per page on its own image cache; the screen reads the cache
/// and never frees it. To change page the owner calls clearAll on the old screen and builds
/// a new one on the same cache.

#include <any>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Global.hpp"
#include "Tools/ArtTable.hpp"
#include "platform/app/Scope.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

class MovieClip;
class TextField;
namespace kit {
class bitmapClip;
}

/// A slider: the track "slidebg", the bar "slidebar" that moves to show the value, and the
/// knob "slidebutton" at the slider's origin.
class ScreenSlider : public Container {
public:
    /// The usable track: 0.9 times the width of the track picture, centred on the origin.
    double vWidth = 0;
    /// The last value, 0 to 1.
    double vValue = 0;
    bool vMoving = false;
    /// Called with the value while dragged, and with the value and true on release.
    std::function<void(double value, bool released)> vCallback;
    std::shared_ptr<DisplayObject> vBar;
};

class Screen : public Container {
public:
    /// A button's callback: its argument object, or an empty value for a button without one.
    using ButtonCallback = std::function<void(const std::any& args)>;
    using SliderCallback = std::function<void(double value, bool released)>;

    /// A screen on a cache the owner keeps (a menu's cache).
    static std::shared_ptr<Screen> create(std::shared_ptr<ImageCache> images);
    /// A screen on a cache that outlives it (a game mode's cache in Global).
    static std::shared_ptr<Screen> create(ImageCache& images);
    explicit Screen(std::shared_ptr<ImageCache> images);
    ~Screen() override;

    /// A player of the cached art, stopped on `frame`, placed and popped in.
    void addGraf(const std::string& name, Vec2 pos, int frame = 1);
    /// Places, adds and pops in any display object.
    std::shared_ptr<DisplayObject> addSprite(const std::shared_ptr<DisplayObject>& o, Vec2 pos);
    /// Places, adds and pops in an object; with a callback it becomes a button. A clearing
    /// button (clear true) shrinks the whole page away when tapped.
    void addButtonSprite(const std::shared_ptr<DisplayObject>& o, Vec2 pos, ButtonCallback callback = {},
                         std::any args = {}, bool clear = false, bool tween = true);
    /// A puppet of puppet number `puppet` turned by `hue`, at `scale`, in a new container that
    /// is returned; a button (keeping the page) when a callback is given. Without faces it
    /// plays `animation` at once; with a player's three face texts it wears them first and
    /// plays once all three are in.
    std::shared_ptr<Container> addPuppet(int puppet, int hue, Vec2 pos, double scale = 1,
                                         ButtonCallback callback = {}, std::any args = {}, int animation = 1,
                                         std::vector<std::string> faces = {});
    /// As a roll-out: disarms and returns every button to scale 1.
    void allButtonsOut();
    /// A MenuLabel clip on `frame` with the text in bold, fitted to the language; with a
    /// maximum width above 0 the font shrinks until the text is no wider and fits its field.
    /// `sansFlag` is accepted for the callers' sake and changes nothing.
    std::shared_ptr<MovieClip> addLabel(const std::string& text, Vec2 pos, double scale = 1, int frame = 1,
                                        bool sansFlag = false, double maxWidth = -1);
    /// Grows an object from scale 0 to its present scale over 0.2 s.
    void tweenIn(const std::shared_ptr<DisplayObject>& o);
    /// Shrinks an object to 0 over 0.2 s, then removes it if it is still a child.
    void tweenOut(const std::shared_ptr<DisplayObject>& o);
    /// The back button "button_back" at (0.125, y); in the corner it is pushed into the
    /// screen's real top-left corner past the letterbox bands.
    std::shared_ptr<Container> addBack(ButtonCallback callback, double y = 0.0833, bool corner = true,
                                       bool clear = true);
    /// The page title, centred at the top right, pushed into the corner past the letterbox bands.
    void addTitle(const std::shared_ptr<DisplayObject>& title);
    /// Ends the visit and shrinks every element away (0.1 s), then takes the screen off its parent.
    void clearAll();
    /// Ends the page's visit: no tap is called back from now on, even one already waiting.
    void endVisit();
    /// The visit has not been ended.
    bool visiting() const { return !vVisitOver; }
    /// A horizontal slider at the position, showing `value` (0 to 1).
    std::shared_ptr<ScreenSlider> addSlider(Vec2 pos, SliderCallback callback, double value);

    /// A button of the page.
    struct ButtonRecord {
        std::shared_ptr<DisplayObject> button;
        ButtonCallback callback;
        bool tween = true;
        std::any args;
        bool noClear = true;
        /// The scale the button rests at; pressing grows or shrinks it from there.
        double restScale = 1;
    };

    // State, readable by owners and tests.
    std::shared_ptr<ImageCache> vImages;
    std::vector<ButtonRecord> vButtons;
    bool vRunning = true;
    bool vButtonAble = false;
    std::shared_ptr<ScreenSlider> vSlider;

    /// The position of a point of fractions in design units.
    static Vec2 placeOf(Vec2 pos);
    /// Lowers a label field's font a point at a time until the text fits `maxWidth` and its box.
    static void shrinkToWidth(TextField& field, double maxWidth);
    /// The art row of a page title: its ribbon with the text in bold, for `addTitle`.
    static ArtEntry titleRow(const std::string& key, const std::string& html, ArtOptions options = {});

private:
    std::shared_ptr<Screen> selfScreen();
    std::shared_ptr<kit::bitmapClip> player(const std::string& name, int frame = 1);
    void place(DisplayObject& o, Vec2 pos);
    void addAndPop(const std::shared_ptr<DisplayObject>& o, Vec2 pos);
    void onPress(DisplayObject* button);
    void onRollOut();
    void onTap(DisplayObject* button);
    void scaleButtons(DisplayObject* pressed);
    void slideTo(ScreenSlider& s, double stageX, double stageY);
    void endSlide();
    void shrinkAway();

    bool vVisitOver = false;
    int vSlideTouch = -1;
    Scope vScope;
    Scope vSlideScope;
    /// The delayed button calls of this visit.
    Scope vVisit;
};

using ScreenPtr = std::shared_ptr<Screen>;

} // namespace vyra
