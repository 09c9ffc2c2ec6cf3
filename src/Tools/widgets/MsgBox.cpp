/*
 * Takes a message box through a fixed chain of steps. show() makes the box and calls build(),
 * which puts up the veil and starts the art conversion; the conversion's callback runs start(),
 * which adds the buttons and pops the box in. A press leads to answer(), which shrinks the box,
 * and the end of that tween runs closed(), which detaches it and reports the answer. vDone decides
 * whether a press counts, and vClosed tells a box that finished from one whose screen went away.
 */
#include "Tools/widgets/MsgBox.hpp"

#include "Tools/ArtTable.hpp"
#include "Tools/widgets/BoldLabel.hpp"
#include "Tools/sound/GenericSound.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

namespace {

constexpr double kVeilScale = 10;
constexpr double kPopSeconds = 0.3;
constexpr double kCloseSeconds = 0.3;
/// How far the message moves from the centre when a title (and icon) share the box.
constexpr double kMessageShift = 80;
constexpr double kIconScale = 0.8;
constexpr double kIconRise = 40;
constexpr double kButtonsX = 80;
constexpr double kButtonsY = 80;
/// The tall style (frame 2) keeps its buttons this much lower.
constexpr double kTallButtonsDrop = 50;
/// The OK button of a message or a notice stands this far inside the box's lower edge.
constexpr double kOkInset = 8;

Tweens& tweens() { return Runtime::get().tweens(); }

std::shared_ptr<TextField> field(MovieClip& clip, const char* name)
{
    return std::dynamic_pointer_cast<TextField>(clip.child(name));
}

void setBold(TextField& f, const std::string& text)
{
    setBoldLabel(f, text);
    f.mouseEnabled = false;
}

} // namespace

std::shared_ptr<MsgBox> MsgBox::show(Container& parent, Options options)
{
    // Building is kept out of the constructor because it uses shared_from_this(), which works only
    // once a shared_ptr owns the box.
    auto box = std::make_shared<MsgBox>(std::move(options));
    box->build(parent);
    return box;
}

MsgBox::MsgBox(Options options) : vOptions(std::move(options)) {}

MsgBox::~MsgBox() { Global::destroyCache(vImages); }

// Frame 1 puts the button at (80, 80) and frame 2 at (80, 130); the no button mirrors it at x =
// -80.
Vec2 MsgBox::yesButtonPos(int frame) { return {kButtonsX, kButtonsY + (frame == 2 ? kTallButtonsDrop : 0)}; }
Vec2 MsgBox::noButtonPos(int frame) { return {-kButtonsX, kButtonsY + (frame == 2 ? kTallButtonsDrop : 0)}; }

void MsgBox::build(Container& parent)
{
    auto& lib = Runtime::get().library();

    // The veil takes every press on it, so nothing beneath the box can be pressed.
    if (auto veil = lib.create("MsgboxBG")) {
        veil->setScale(kVeilScale);
        veil->mouseChildren = false;
        veil->addListener(EventType::MouseDown, vScope, [](const Event&) {});
        addChild(veil);
        vVeil = veil;
    }
    setPosition(Global::vSize.x / 2, Global::vSize.y / 2);
    parent.addChild(self());

    const ArtOptions oneFrame{.frames = 1};
    ArtOptions boxArt = oneFrame;
    // The box picture has no library name of its own: makeBoxArt() composes it with the texts
    // already set, so they are converted as part of the image.
    boxArt.make = [this] { return makeBoxArt(); };
    std::vector<ArtEntry> table = {{"box", "", Transparent, boxArt}};
    if (vOptions.kind == Kind::YesNo) {
        table.push_back({"byes", "MenuButton_Ok", Transparent, oneFrame});
        table.push_back({"bno", "MenuButton_Quit", Transparent, oneFrame});
    } else {
        table.push_back({"bok", "MenuButton_Ok", Transparent, oneFrame});
    }
    // The callback holds the box weakly, so a conversion still under way does not keep it alive,
    // and a late call finds nothing to start.
    std::weak_ptr<MsgBox> weak = selfBox();
    convertMenuArt(vImages, table, vScope, [weak] {
        if (auto box = weak.lock()) box->start();
    });
}

std::shared_ptr<DisplayObject> MsgBox::makeBoxArt()
{
    auto holder = Sprite::make();
    auto art = Runtime::get().library().create("MsgBoxGraf");
    if (!art) return holder;
    art->gotoAndStop(vOptions.frame);
    holder->addChild(art);

    auto msg = field(*art, "txtMsg");
    auto title = field(*art, "txtTitle");
    if (msg) {
        setBold(*msg, vOptions.text);
        // Centres the message on the box's origin before the shifts below. A text 60 high starts
        // at y = -30; a game notice then moves it down to 50, a question up to -110.
        msg->setY(-msg->textHeight() / 2);
    }
    if (vOptions.kind == Kind::Game) {
        const auto& game = vOptions.game;
        if (title) setBold(*title, game ? game->vTitle : "");
        if (msg) msg->setY(msg->y() + kMessageShift);
        if (game) {
            if (auto icon = game->getIcon(kIconScale)) {
                icon->setY(icon->y() - kIconRise);
                holder->addChild(icon);
            }
        }
    } else if (vOptions.kind == Kind::YesNo) {
        if (msg) msg->setY(msg->y() - kMessageShift);
        if (title) setBold(*title, vOptions.title);
    } else if (title) {
        title->setText("");
    }
    return holder;
}

void MsgBox::start()
{
    vGraf = Sprite::make();
    addChild(vGraf);
    if (Global::vGenericSound) Global::vGenericSound->msgbox();
    vGraf->addChild(kit::bitmapClip::create(vImages["box"]));

    if (vOptions.kind == Kind::YesNo) {
        vNo = kit::bitmapClip::create(vImages["bno"]);
        vYes = kit::bitmapClip::create(vImages["byes"]);
        Vec2 no = noButtonPos(vOptions.frame), yes = yesButtonPos(vOptions.frame);
        vNo->setPosition(no.x, no.y);
        vYes->setPosition(yes.x, yes.y);
        for (auto& b : {vNo, vYes}) {
            b->mouseEnabled = true;
            b->mouseChildren = false;
            vGraf->addChild(b);
        }
        vNo->addListener(EventType::MouseDown, vScope, [this](const Event&) { answer(false); });
        vYes->addListener(EventType::MouseDown, vScope, [this](const Event&) { answer(true); });
    } else {
        // The OK button on the box's lower edge says what closes it; a press anywhere does.
        vOk = kit::bitmapClip::create(vImages["bok"]);
        vOk->mouseChildren = false;
        // Measured before the OK button is added, so the button does not count in the box's own
        // bounds. A lower edge at 100 puts the button at 92; empty bounds fall back to 80.
        const Rect box = vGraf->getBounds(vGraf.get());
        vOk->setPosition(0, box.h > 0 ? box.bottom() - kOkInset : kButtonsY);
        vGraf->addChild(vOk);
        addListener(EventType::MouseDown, vScope, [this](const Event&) { answer(true); });
    }

    // Presses stay ignored until the pop-in completes, since only its end clears vDone.
    vGraf->setScale(0);
    tweens().to(vScope, vGraf, kPopSeconds, {{Prop::ScaleX, 1}, {Prop::ScaleY, 1}},
                {.ease = Ease::BackOut, .onComplete = [this] { vDone = false; }});
}

void MsgBox::answer(bool yes)
{
    if (vDone) return;
    vDone = true;
    vAnswer = yes;
    if (Global::vGenericSound) Global::vGenericSound->close();
    // The tween's end holds a strong reference, so the box still exists when closed() runs even if
    // the caller kept no pointer. The whole box shrinks here, veil included, while the pop-in
    // scaled only vGraf.
    auto self = selfBox();
    tweens().to(vScope, self, kCloseSeconds, {{Prop::ScaleX, 0}, {Prop::ScaleY, 0}},
                {.ease = Ease::BackIn, .onComplete = [self] { self->closed(); }});
}

void MsgBox::closed()
{
    auto keep = selfBox();
    // Must be set before removeFromParent(): leaving the stage runs onStageChanged(false), which
    // drops onClose when vClosed is still false, and the answer would be lost.
    vClosed = true;
    vScope.cancel();
    removeFromParent();
    Global::destroyCache(vImages);
    // The callback is taken out of the options before it runs, so it cannot run a second time, and
    // it runs last, when the box is detached and its art freed. It can therefore open the next box
    // on the same parent.
    auto callback = std::move(vOptions.onClose);
    vOptions.onClose = nullptr;
    if (callback) callback(vOptions.kind == Kind::YesNo ? vAnswer : true);
}

void MsgBox::onStageChanged(bool added)
{
    Container::onStageChanged(added);
    if (added) return;
    // Gone from the stage: its art goes, and a box that never answered stays silent.
    vScope.cancel();
    vDone = true;
    Global::destroyCache(vImages);
    if (!vClosed) vOptions.onClose = nullptr;
}

} // namespace vyra
