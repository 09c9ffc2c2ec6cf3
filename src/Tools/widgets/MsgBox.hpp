#pragma once
/// A modal message over a screen: a plain message (a tap anywhere closes it; an OK button on
/// its lower edge says so), a notice that shows a game's title and icon (likewise), or a
/// yes/no question (only its two buttons answer).
///
/// The box adds itself to the parent at once, blocks everything beneath it with its veil,
/// converts its art, pops in, and once it has shrunk away and left its parent it calls the
/// callback exactly once. Presses while it pops in or after the first answer do nothing.
/// A box is never reused: the next message is a new box, usually made in the callback.
///
/// If the box leaves the stage before it has answered (its screen went away), its art is
/// freed and the callback is never called.

#include <functional>
#include <memory>
#include <string>

#include "Global.hpp"
#include "platform/app/Scope.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

class MovieClip;
namespace kit {
class bitmapClip;
}

class MsgBox : public Container {
public:
    enum class Kind { Ok = 1, Game = 2, YesNo = 3 };
    static constexpr Kind TYPE_OK = Kind::Ok;
    static constexpr Kind TYPE_GAME = Kind::Game;
    static constexpr Kind TYPE_YESNO = Kind::YesNo;

    struct Options {
        Kind kind = Kind::Ok;
        /// The message (HTML, drawn in bold).
        std::string text;
        /// The title of a question.
        std::string title;
        /// The game a notice shows (its title and icon).
        std::shared_ptr<MyGame> game;
        /// The style of the box art: 1, or 2 for the tall box.
        int frame = 1;
        /// Called once the box has left its parent: the answer of a question, true for the
        /// other kinds. Whatever the caller needs back, it captures.
        std::function<void(bool yes)> onClose;
    };

    /// Makes a box on `parent` (centred on the design area, on top of everything there).
    static std::shared_ptr<MsgBox> show(Container& parent, Options options);

    /// Use show(); public only for make_shared.
    explicit MsgBox(Options options);
    ~MsgBox() override;

    // State, readable by tests.
    Options vOptions;
    ImageCache vImages;
    std::shared_ptr<Container> vGraf;
    std::shared_ptr<DisplayObject> vVeil;
    std::shared_ptr<kit::bitmapClip> vYes;
    std::shared_ptr<kit::bitmapClip> vNo;
    /// The OK button of a message or a notice (a press anywhere closes them all the same).
    std::shared_ptr<kit::bitmapClip> vOk;
    /// True while presses are not taken: until the pop-in ends, and from the first answer on.
    bool vDone = true;
    bool vAnswer = false;
    /// True once the art is converted and the box shows.
    bool shown() const { return vGraf != nullptr; }

    /// Where the answer buttons sit, from the box's centre, for a style of the box art.
    static Vec2 yesButtonPos(int frame);
    static Vec2 noButtonPos(int frame);

protected:
    void onStageChanged(bool added) override;

private:
    std::shared_ptr<MsgBox> selfBox() { return std::static_pointer_cast<MsgBox>(shared_from_this()); }
    void build(Container& parent);
    std::shared_ptr<DisplayObject> makeBoxArt();
    void start();
    void answer(bool yes);
    void closed();

    bool vClosed = false;
    Scope vScope;
};

} // namespace vyra
