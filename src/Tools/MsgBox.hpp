#pragma once
/// A modal message over a screen: a plain message (a tap anywhere closes it), a notice that
/// shows a game's title and icon (likewise), or a yes/no question (only its two buttons
/// answer).
///
/// The box adds itself to the parent at once, blocks everything beneath it with its veil,
/// converts its art, pops in, and once it has shrunk away and left its parent it calls the
/// callback exactly once. Presses while it pops in or after the first answer do nothing.
/// A box is never reused: the next message is a new box, usually made in the callback.
///
/// If the box leaves the stage before it has answered (its screen went away), its art is
/// freed and the callback is never called.

#include <any>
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
class mcToBitmapQueue;
}

/// What a caller hands to a box and gets back. A game notice needs `game`.
struct MsgArgs {
    std::shared_ptr<MyGame> game;
    std::any data;
};
using MsgArgsPtr = std::shared_ptr<MsgArgs>;

class MsgBox : public Container {
public:
    static constexpr int TYPE_OK = 1;
    static constexpr int TYPE_GAME = 2;
    static constexpr int TYPE_YESNO = 3;

    /// Called once the box has left its parent: `yes` is the answer of a question (true for
    /// the other kinds); `args` is the object given to the box, or null.
    using Callback = std::function<void(bool yes, const MsgArgsPtr& args)>;

    /// Makes a box on `parent` (centred on the design area, on top of everything there).
    static std::shared_ptr<MsgBox> create(Container& parent, const std::string& msg, Callback callback = {},
                                          int type = TYPE_OK, MsgArgsPtr args = nullptr,
                                          const std::string& title = "", int frame = 1);

    /// Use create(); public only for make_shared.
    MsgBox(std::string msg, Callback callback, int type, MsgArgsPtr args, std::string title, int frame);
    ~MsgBox() override;

    // State, readable by tests.
    int vType = TYPE_OK;
    MsgArgsPtr vArgs;
    int vFrame = 1;
    std::string vTitle;
    std::string vMsg;
    Callback vCallback;
    ImageCache vImages;
    std::shared_ptr<Container> vGraf;
    std::shared_ptr<DisplayObject> vVeil;
    std::shared_ptr<kit::bitmapClip> vYes;
    std::shared_ptr<kit::bitmapClip> vNo;
    bool vDone = true;
    bool vAnswer = false;
    /// True once the art is converted and the box shows.
    bool shown() const { return vGraf != nullptr; }

    /// Where the answer buttons sit, from the box's centre, for a frame of the box art.
    static Vec2 yesButtonPos(int frame);
    static Vec2 noButtonPos(int frame);

protected:
    void onStageChanged(bool added) override;

private:
    std::shared_ptr<MsgBox> selfBox() { return std::static_pointer_cast<MsgBox>(shared_from_this()); }
    void build(Container& parent);
    std::shared_ptr<DisplayObject> makeBoxArt();
    void show();
    void answer(bool yes);
    void closed();

    std::shared_ptr<kit::mcToBitmapQueue> vQueue;
    bool vClosed = false;
    Scope vScope;
};

} // namespace vyra
