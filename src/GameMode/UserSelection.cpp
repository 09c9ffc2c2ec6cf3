/*
 * Runs the page where players are seated before a match and hands the seated ones to a callback.
 * Opening goes in a chain: the art is converted, the players' icons are prepared, the saved
 * selection is read, and showCurSelection then builds the whole page from that. Taps on slots, on
 * the sliding panel and on the remove button change vSlots, whose filled entries decide whether
 * the start buttons show and are what gets saved. vCurSlot is the selected slot or -1, and
 * vOpening marks the current opening so that answers of an older one are dropped. One answer ends
 * the page through vDone.
 */
#include "GameMode/UserSelection.hpp"

#include <algorithm>
#include <utility>

#include "GameMode/GameMode.hpp"
#include "Menu/Screen.hpp"
#include "Tools/ArtTable.hpp"
#include "Tools/widgets/BoldLabel.hpp"
#include "Tools/Facades.hpp"
#include "Tools/sound/GenericSound.hpp"
#include "Tools/widgets/MsgBox.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/widgets/SlidePanel.hpp"
#include "Tools/store/VYRA_Save.hpp"
#include "Tools/Shell.hpp"
#include "Menu/UserList.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

namespace {
// Slots: four columns 0.23 of the width apart, rows 0.15 of the height apart from 0.28.
constexpr double kSlotDX = 0.23;
// Slot positions are fractions of the screen. Slot 5 of an eight-slot page is column 1, row 1, so
// its y is 0.28 + 0.15 = 0.43.
constexpr double kSlotY0 = 0.28;
constexpr double kSlotDY = 0.15;
constexpr int kColumns = 4;
constexpr double kEmptyAlpha = 0.5;
constexpr double kIconScale = 0.85;
// How far below the window's top edge the top of a portrait is placed, see makeIcon.
constexpr double kIconDrop = 10;
/// The top of the card's window (UserButtonMask), from the card's centre.
constexpr double kWindowTop = -56;
// Measured from the card's centre with y growing downwards: the level badge sits low on the right,
// the remove button high on the right.
constexpr Vec2 kBadgeOffset{50, 55};
constexpr Vec2 kRemoveOffset{50, -50};
constexpr double kRemoveScale = 0.5;

// The panel of players.
constexpr double kItemStep = 150;
constexpr double kAddScale = 0.6;
// Scale of the invisible pictures that pad both ends of the panel's row.
constexpr double kSpacerScale = 0.1;
constexpr double kPanelHeight = 0.2;
// Height of the panel for every layout except the two-slot one, which has a single row of cards
// and uses kPanelY2.
constexpr double kPanelY8 = 0.65;
constexpr double kPanelY2 = 0.5;
constexpr double kPanelOut = 0.2;

// Start buttons and the notice.
const Vec2 kMosaicPos{0.5, 0.72};
const Vec2 kRandomPos{0.5, 0.88};
const Vec2 kStartPos{0.5, 0.9};
const Vec2 kNoticePos{0.5, 0.9};
constexpr double kNoticeWidth = 340;
/// The title stays clear of the back button; a button's label stays inside its pill.
constexpr double kTitleWidth = 380;
constexpr double kButtonWidth = 310;

Tweens& tweens() { return Runtime::get().tweens(); }

/// A row of the clip `cls` whose txtLabel shows the text in bold, in the language's font, at
/// most `maxWidth` units wide, drawn at `scale` times the fitting scale.
ArtEntry labelled(const std::string& key, const char* cls, const std::string& text, double maxWidth, double scale = 1)
{
    // The text is captured by value because prepare runs later, during the conversion, when the
    // caller's string may be gone. The label is narrowed only if setBoldLabel found the field.
    return {key, cls, Transparent, {.scale = scale, .prepare = [text, maxWidth](MovieClip& clip) {
                                        if (auto field = setBoldLabel(clip, "txtLabel", text))
                                            Screen::shrinkToWidth(*field, maxWidth);
                                    }}};
}

// Asked both when the art is converted and when the page is built. The two answers must agree,
// since only the start buttons of the chosen branch have been converted.
bool quickPlay() { return Global::vGameMode && Global::vGameMode->vSimplePlay; }
} // namespace

// The object must already be held by a shared pointer when convertArt calls self(), so the
// conversion is started here and not in the constructor.
std::shared_ptr<UserSelection> UserSelection::create(int, Callback callback, int min, int max)
{
    auto s = std::make_shared<UserSelection>(std::move(callback), min, max);
    s->convertArt();
    return s;
}

UserSelection::UserSelection(Callback callback, int min, int max)
    : vMin(min), vMax(max), vCallback(std::move(callback))
{
    name = "UserSelection";
    vImages = std::make_shared<ImageCache>();
}

// The image cache was made by this object's constructor and is released with it, after the visit
// of the screen that draws from it has ended.
UserSelection::~UserSelection()
{
    if (vCurScreen) vCurScreen->endVisit();
    if (vImages) Global::destroyCache(*vImages);
}

// Opening sequence ----------------------------------------------------------------------------

void UserSelection::convertArt()
{
    std::vector<ArtEntry> table = {
        {"button_back", "MenuButton_Back", Transparent, {.scale = 1.2}},
        {"button_add", "MenuButton_Add", Transparent, {.scale = 1.2}},
        {"button_remove", "MenuButton_Quit", Transparent, {.scale = 0.6}},
        {"userlevel", "UserLevelMacaron"},
        {"slot", "UserButton", Transparent, {.puppet = true}},
        {"slothighlight", "SlotHighlight", Transparent, {.puppet = true}},
        {"slider_bg", "SelectionSliderBG", Transparent, {.puppet = true}},
        labelled("title", "MenuVYRA_Title", Global::getText("UserSelectionTitle"), kTitleWidth),
    };
    // The keys added here are the ones showCurSelection passes to picture(), so a new button needs
    // an entry in both places.
    if (quickPlay()) {
        table.push_back(labelled("mosaic", "MenuVYRA_LargeButton", Global::getText("MenuSimplePlayMosaic"), kButtonWidth, 1.2));
        table.push_back(labelled("random", "MenuVYRA_LargeButton", Global::getText("MenuSimplePlayRandom"), kButtonWidth, 1.2));
    } else {
        table.push_back(labelled("start", "MenuVYRA_LargeButton", Global::getText("UserListStart"), kButtonWidth, 1.2));
    }
    // The conversion may finish after the page is gone, so its callback holds the page weakly.
    // vArtDone is set before prepareIcons and lets showCurSelection restart the preparation later
    // by itself.
    std::weak_ptr<UserSelection> weak = std::static_pointer_cast<UserSelection>(self());
    convertMenuArt(*vImages, table, vScope, [weak] {
        if (auto s = weak.lock()) {
            s->vArtDone = true;
            s->prepareIcons();
        }
    });
}

// Prepares the icons of the saved players and of computer levels 1 to 3, then goes on to
// readSelection. Each run takes a new number: if run 2 starts while run 1 is still waiting, the
// callback of run 1 finds vOpening at 2 and does nothing, so the page is built once, from the
// newest run.
void UserSelection::prepareIcons()
{
    const int opening = ++vOpening;
    std::vector<UserPtr> users;
    if (Global::vSave) {
        users = Global::vSave->getGetUserList();
        for (int level = 1; level <= 3; ++level)
            if (auto ia = Global::vSave->getUserIA(level)) users.push_back(ia);
    }
    std::weak_ptr<UserSelection> weak = std::static_pointer_cast<UserSelection>(self());
    MyPuppet::prepareUsersIcons(users, vScope.guard(std::function<void()>([weak, opening] {
        auto s = weak.lock();
        if (s && opening == s->vOpening) s->readSelection();
    })));
}

// Fills vUserList with vMax entries, null where nobody sits, then shows the page. Without a save
// the page opens with empty slots. The number is only read here, not raised, because this step
// belongs to the run that prepareIcons began.
void UserSelection::readSelection()
{
    const int opening = vOpening;
    vUserList.assign(static_cast<size_t>(vMax), nullptr);
    if (!Global::vSave) {
        takeNewUser();
        showCurSelection();
        return;
    }
    std::weak_ptr<UserSelection> weak = std::static_pointer_cast<UserSelection>(self());
    Global::vSave->getSelection(vScope.guard(std::function<void(const SqlRows&)>([weak, opening](const SqlRows& rows) {
                                    auto s = weak.lock();
                                    if (!s || opening != s->vOpening) return;
                                    size_t i = 0;
                                    for (const auto& row : rows) {
                                        if (i >= s->vUserList.size()) break;
                                        auto it = row.find("userid");
                                        if (it != row.end() && Global::vSave) {
                                            const int id = static_cast<int>(it->second.toInt());
                                            // A positive id is a saved player, any other a
                                            // computer level stored negated: 7 asks for player 7,
                                            // -2 for computer level 2.
                                            s->vUserList[i] = id > 0 ? Global::vSave->getUser(id)
                                                                     : Global::vSave->getUserIA(-id);
                                        }
                                        // Counted even when the row has no userid, so the
                                        // following rows keep their slots.
                                        ++i;
                                    }
                                    // Must come before showCurSelection, which would see vNewUser
                                    // still set, start the preparation again and never reach the
                                    // page.
                                    s->takeNewUser();
                                    s->showCurSelection();
                                })),
                                vMax);
}

// Moves the player handed in from vNewUser, meaning icon not yet prepared, to vNewUserInside,
// meaning ready to be seated by the next showCurSelection.
void UserSelection::takeNewUser()
{
    if (!vNewUser) return;
    vNewUserInside = std::move(vNewUser);
    vNewUser.reset();
}

// The screen -----------------------------------------------------------------------------------

std::shared_ptr<kit::bitmapClip> UserSelection::picture(const std::string& key, double scale) const
{
    // A key that was not converted leaves conv null, and the clip is then created from that null
    // conversion.
    kit::mcToBitmapAS3Ptr conv;
    if (auto it = vImages->find(key); it != vImages->end()) conv = it->second;
    auto p = kit::bitmapClip::create(conv);
    p->setScale(scale);
    return p;
}

// Returns a holder in every case, so callers can add it to a card without a check. The mask goes
// into the same holder as the icon and therefore moves and scales with it.
std::shared_ptr<DisplayObject> UserSelection::makeIcon(const UserPtr& user) const
{
    auto holder = Sprite::make();
    try {
        auto icon = user->getIcon(kIconScale);
        // A portrait: the head at the top of the card's window, whatever the pose's origin.
        const Rect b = icon->getBounds(icon.get());
        // Shifts the icon by its own top edge so that heads line up whatever the drawing's origin.
        // The target is -56 + 10 = -46; a top edge at -80 gives y = 34, one at -30 gives y = -16.
        icon->setY(kWindowTop + kIconDrop - b.y);
        holder->addChild(icon);
        if (auto mask = Runtime::get().library().create("UserButtonMask")) {
            holder->addChild(mask);
            icon->setMask(mask);
        }
    } catch (const std::exception&) {
        // No icon was prepared: the card shows its empty window.
    }
    return holder;
}

// Throws away the current page and builds a new one, then seats a newly created player if there is
// one. It can be called again at any time before the answer. vCurSlotNew is deliberately not
// cleared with the other state at the start, as it is still needed at the end.
void UserSelection::showCurSelection()
{
    if (vDone) return;
    // If the art is not ready yet, returning is enough: the end of the conversion calls
    // prepareIcons itself, and that leads back here with vNewUser taken.
    if (vNewUser) {
        // A player handed in: its icon is prepared and the selection read again first.
        if (vArtDone) prepareIcons();
        return;
    }
    if (vCurScreen) {
        vCurScreen->clearAll();
        vCurScreen = nullptr;
    }
    closePanel();
    vCurSlot = -1;
    vCurQuitButton.reset();
    vSlots.clear();
    vButtonStart.clear();
    vCantStart.clear();

    vCurScreen = Screen::create(vImages);
    addChild(vCurScreen);
    vShown = true;
    vCurScreen->addTitle(picture("title"));
    vCurScreen->addBack([this](const std::any&) { onBack(); });

    const int n = nbSlots();
    // Centres the columns. Four columns span 3 x 0.23 = 0.69, so the first is at 0.155; two slots
    // span 0.23 and start at 0.385.
    const double x0 = n == 2 ? (1 - kSlotDX) / 2 : (1 - (kColumns - 1) * kSlotDX) / 2;
    for (int k = 0; k < n; ++k) {
        Slot slot;
        slot.id = k;
        slot.pos = {x0 + kSlotDX * (k % kColumns), kSlotY0 + kSlotDY * (k / kColumns)};
        slot.clip = Sprite::make();
        slot.clip->name = "slot" + std::to_string(k);
        slot.card = picture("slot");
        slot.clip->addChild(slot.card);
        vSlots.push_back(slot);
        // The tap handler keeps the index and not a reference, because vSlots still grows in this
        // loop and may move its elements.
        vCurScreen->addButtonSprite(slot.clip, slot.pos, [this, k](const std::any&) { onSlotTap(k); });
        // The stored element is passed, not the local copy, since refreshSlot records the icon and
        // badge it creates in the slot it is given.
        refreshSlot(vSlots.back());
    }
    // Stops at the shorter of the two lists, so saved players beyond the shown slots are left out
    // and missing ones leave empty slots.
    for (size_t i = 0; i < vUserList.size() && i < vSlots.size(); ++i)
        if (vUserList[i]) setSlotUser(static_cast<int>(i), vUserList[i]);

    // The key serves as both the image and the name of the button. Each holder is kept in
    // vButtonStart so that applyStartRule can show or hide it.
    auto button = [this](const std::string& key, Vec2 pos, void (UserSelection::*fn)()) {
        auto holder = Sprite::make();
        holder->name = key;
        holder->addChild(picture(key));
        vCurScreen->addButtonSprite(holder, pos, [this, fn](const std::any&) { (this->*fn)(); }, {}, true);
        vButtonStart.push_back(holder);
    };
    if (quickPlay()) {
        button("mosaic", kMosaicPos, &UserSelection::onStartMosaic);
        button("random", kRandomPos, &UserSelection::onStartRandom);
    } else {
        button("start", kStartPos, &UserSelection::onStart);
    }
    if (auto plate = Runtime::get().library().create("WhiteRectangleTitle")) {
        vCurScreen->addSprite(plate, kNoticePos);
        vCantStart.push_back(plate);
    }
    std::string notice = Global::getText("UserSelectionXPlayers");
    // Only the first # is replaced: with vMin 2, "Pick # players" becomes "Pick 2 players". A text
    // without # is shown as it is.
    if (auto at = notice.find('#'); at != std::string::npos) notice.replace(at, 1, std::to_string(vMin));
    if (auto label = vCurScreen->addLabel(notice, kNoticePos, 1, 1, false, kNoticeWidth)) vCantStart.push_back(label);
    // The slots were filled before the buttons and the notice existed, so the earlier calls
    // through refreshSlot had nothing to show or hide.
    applyStartRule();

    // The new player goes to the slot from which the wizard was opened, replacing whoever sat
    // there. Both fields are cleared afterwards even if nobody was seated, so a later rebuild
    // cannot seat the same player again.
    if (vNewUserInside && vCurSlotNew >= 0 && vCurSlotNew < n) {
        setSlotUser(vCurSlotNew, vNewUserInside);
        vNewUserInside.reset();
        saveSelection();
    }
    vNewUserInside.reset();
    vCurSlotNew = -1;
}

// A null user empties the slot. An index outside the slots is ignored. Saving is left to the
// caller, so filling the page from the save does not write it back.
void UserSelection::setSlotUser(int k, UserPtr user)
{
    if (k < 0 || k >= static_cast<int>(vSlots.size())) return;
    vSlots[static_cast<size_t>(k)].user = std::move(user);
    refreshSlot(vSlots[static_cast<size_t>(k)]);
}

// Redraws a slot from its user and from whether it is the selected one, so vCurSlot must be right
// before the call. The old icon and badge are removed first, otherwise they would pile up on the
// card. The highlight ring is not touched; selectSlot and unselect handle it.
void UserSelection::refreshSlot(Slot& slot)
{
    if (slot.icon) slot.icon->removeFromParent();
    if (slot.userlevel) slot.userlevel->removeFromParent();
    slot.icon.reset();
    slot.userlevel.reset();
    const bool selected = slot.id == vCurSlot;
    if (auto mark = slot.card ? slot.card->part("mcVoid") : nullptr) mark->setVisible(!slot.user);
    if (!slot.user) {
        slot.clip->setAlpha(selected ? 1 : kEmptyAlpha);
    } else {
        slot.clip->setAlpha(1);
        slot.icon = makeIcon(slot.user);
        slot.clip->addChild(slot.icon);
        if (!slot.user->isIA()) {
            auto badge = picture("userlevel");
            // The level picks the badge's frame and is held to 1 to 3: level 0 shows frame 1,
            // level 5 frame 3.
            badge->gotoAndStop(std::clamp(slot.user->vLevel, 1, 3));
            badge->setPosition(kBadgeOffset.x, kBadgeOffset.y);
            badge->setVisible(!selected);
            slot.clip->addChild(badge);
            slot.userlevel = badge;
        }
    }
    applyStartRule();
}

// Shows either the start buttons or the notice, never both. With vMin 2, one seated player gives
// the notice and two give the buttons. Only the number counts here; onStart checks that a person
// is among them.
void UserSelection::applyStartRule()
{
    const bool can = static_cast<int>(filledUsers().size()) >= vMin;
    for (auto& b : vButtonStart) b->setVisible(can);
    for (auto& c : vCantStart) c->setVisible(!can);
}

// Keeps the slot order but drops the gaps: A, empty, B gives A, B. The saved selection is made
// from this list, so after a reload B sits in the second slot.
std::vector<UserPtr> UserSelection::filledUsers() const
{
    std::vector<UserPtr> out;
    for (const auto& s : vSlots)
        if (s.user) out.push_back(s.user);
    return out;
}

// Slots and the panel -------------------------------------------------------------------------

void UserSelection::onSlotTap(int k)
{
    // Three cases follow: tapping the selected slot releases it, tapping another one while a slot
    // is selected exchanges their players, and tapping with nothing selected selects.
    if (!shown() || k < 0 || k >= static_cast<int>(vSlots.size())) return;
    if (vCurSlot == k) {
        unselect();
        return;
    }
    if (vCurSlot >= 0) {
        // Exchanging with an empty slot simply moves the player. vCurSlot still names the first
        // slot while both are redrawn, so it is drawn as selected until unselect draws it again.
        std::swap(vSlots[static_cast<size_t>(k)].user, vSlots[static_cast<size_t>(vCurSlot)].user);
        const int other = vCurSlot;
        refreshSlot(vSlots[static_cast<size_t>(k)]);
        refreshSlot(vSlots[static_cast<size_t>(other)]);
        saveSelection();
        unselect();
        return;
    }
    selectSlot(k);
}

// Expects that no slot is selected and that k is valid, which onSlotTap has checked. It applies
// the selected look directly, with full opacity and no badge, the same look refreshSlot gives a
// selected slot.
void UserSelection::selectSlot(int k)
{
    vCurSlot = k;
    Slot& slot = vSlots[static_cast<size_t>(k)];
    auto ring = picture("slothighlight");
    ring->gotoAndPlay(std::string("turn,turn_end,loop"));
    // Index 0 puts the ring behind the card.
    slot.clip->addChildAt(ring, 0);
    slot.highlight = ring;
    slot.clip->setAlpha(1);
    if (slot.userlevel) slot.userlevel->setVisible(false);
    if (Global::vGenericSound) Global::vGenericSound->slide();
    if (slot.user) {
        auto remove = Sprite::make();
        remove->name = "remove";
        remove->addChild(picture("button_remove", kRemoveScale));
        // The offset is in design units while addButtonSprite takes fractions, so the sum is
        // divided by the screen size. On a size of 1000 x 1000, a slot at (385, 280) gives (435,
        // 230) and thus (0.435, 0.23).
        const Vec2 at = Screen::placeOf(slot.pos);
        vCurScreen->addButtonSprite(remove, {(at.x + kRemoveOffset.x) / Global::vSize.x, (at.y + kRemoveOffset.y) / Global::vSize.y},
                                    [this](const std::any&) { onRemoveTap(); });
        vCurQuitButton = remove;
    }
    openPanel();
}

void UserSelection::unselect()
{
    if (vCurSlot >= 0 && vCurSlot < static_cast<int>(vSlots.size())) {
        Slot& slot = vSlots[static_cast<size_t>(vCurSlot)];
        if (slot.highlight) slot.highlight->removeFromParent();
        slot.highlight.reset();
        // Cleared before the redraw so that refreshSlot treats the slot as unselected: an empty
        // card fades back to half opacity and a badge returns.
        vCurSlot = -1;
        refreshSlot(slot);
    }
    vCurSlot = -1;
    if (vCurQuitButton && vCurScreen) vCurScreen->tweenOut(vCurQuitButton);
    vCurQuitButton.reset();
    if (Global::vGenericSound) Global::vGenericSound->slide();
    closePanel();
}

// The slot is emptied and saved while vCurSlot still names it; unselect then resets it and closes
// the panel.
void UserSelection::onRemoveTap()
{
    if (!shown() || vCurSlot < 0) return;
    setSlotUser(vCurSlot, nullptr);
    saveSelection();
    unselect();
    if (Global::vGenericSound) Global::vGenericSound->close();
}

// The seated players are passed to the query of saved players. The computer levels are added
// without looking at the slots, so one level can sit in several slots.
std::vector<UserPtr> UserSelection::offeredUsers() const
{
    std::vector<UserPtr> out;
    if (!Global::vSave) return out;
    out = Global::vSave->getGetUserList(0, 0, filledUsers());
    for (int level = 1; level <= 3; ++level)
        if (auto ia = Global::vSave->getUserIA(level)) out.push_back(ia);
    return out;
}

// Builds a row of one card per offered player with the add button last, and puts it into a
// SlidePanel. A panel already open is closed first.
void UserSelection::openPanel()
{
    closePanel();
    auto row = Sprite::make();
    double x = 0;
    // A transparent picture that widens the row at its ends. With two players offered, the spacers
    // are at 0 and 525, the cards at 150 and 300, and the add button at 450.
    auto spacer = [&](double at) {
        auto s = picture("button_add", kSpacerScale);
        s->setAlpha(0);
        s->setX(at);
        row->addChild(s);
    };
    spacer(x);
    vPanelItems.clear();
    for (const auto& user : offeredUsers()) {
        x += kItemStep;
        auto item = Sprite::make();
        auto card = picture("slot");
        if (auto mark = card->part("mcVoid")) mark->setVisible(false);
        item->addChild(card);
        item->addChild(makeIcon(user));
        item->setX(x);
        item->mouseEnabled = true;
        // The children take no input of their own, so the whole card reacts as one target.
        item->mouseChildren = false;
        std::weak_ptr<UserSelection> weak = std::static_pointer_cast<UserSelection>(self());
        // The player is captured by value, so the handler does not depend on the list it came
        // from. The tap is dropped once the panel is gone or while it reports isSlideDone.
        item->addListener(Global::vDebug ? EventType::Click : EventType::TouchTap, vScope, [weak, user](const Event&) {
            auto s = weak.lock();
            if (!s || !s->vSlidePanel || s->vSlidePanel->isSlideDone) return;
            s->onPanelPick(user);
        });
        row->addChild(item);
        vPanelItems.emplace_back(user, item);
    }
    x += kItemStep;
    auto add = Sprite::make();
    add->name = "add";
    add->addChild(picture("button_add", kAddScale));
    add->setX(x);
    add->mouseEnabled = true;
    add->mouseChildren = false;
    {
        std::weak_ptr<UserSelection> weak = std::static_pointer_cast<UserSelection>(self());
        add->addListener(Global::vDebug ? EventType::Click : EventType::TouchTap, vScope, [weak](const Event&) {
            auto s = weak.lock();
            if (!s || !s->vSlidePanel || s->vSlidePanel->isSlideDone) return;
            s->onAddTap();
        });
    }
    row->addChild(add);
    spacer(x + kItemStep / 2);

    // Adds the side bands beyond the design area, turned into design units: a delta of 100 at
    // resolution 2 adds 2 x 100 / 2 = 100. A resolution of 0 adds nothing and avoids the division.
    const double bands = Global::vResolution > 0 ? 2 * Global::vScreenDelta.x / Global::vResolution : 0;
    const double width = Global::vSize.x + bands;
    vPanelHolder = Sprite::make();
    vPanelHolder->name = "panel";
    auto band = picture("slider_bg");
    band->setScaleX(width / Global::vSize.x);
    for (const char* part : {"mcTop", "mcBot"})
        if (auto p = band->part(part)) p->gotoAndPlay(std::string("turn,turn_end,loop"));
    vPanelHolder->addChild(band);
    vSlidePanel = std::make_shared<SlidePanel>(row, Vec2{width, kPanelHeight * Global::vSize.y});
    vSlidePanel->hideBorder();
    vPanelHolder->addChild(vSlidePanel);
    vCurScreen->addSprite(vPanelHolder, {0.5, nbSlots() == 2 ? kPanelY2 : kPanelY8});
}

// Clears the members at once and lets the old holder shrink away by itself, so openPanel can build
// a new panel during the tween. The tween's callback keeps the holder alive until it is removed,
// and its children stop taking input immediately.
void UserSelection::closePanel()
{
    vPanelItems.clear();
    if (!vPanelHolder) {
        vSlidePanel.reset();
        return;
    }
    auto holder = vPanelHolder;
    vPanelHolder.reset();
    vSlidePanel.reset();
    holder->mouseChildren = false;
    tweens().to(vScope, holder, kPanelOut, {{Prop::Scale, 0}}, {.onComplete = [holder] { holder->removeFromParent(); }});
}

// Seats the picked player in the selected slot, replacing anyone there. Nothing happens if the
// selection has been released in the meantime.
void UserSelection::onPanelPick(const UserPtr& user)
{
    if (!shown() || vCurSlot < 0 || !user) return;
    setSlotUser(vCurSlot, user);
    saveSelection();
    unselect();
}

void UserSelection::onAddTap()
{
    if (!shown() || vCurSlot < 0) return;
    // Remembered before unselect, which sets vCurSlot to -1. showCurSelection uses it to seat the
    // new player in this slot.
    vCurSlotNew = vCurSlot;
    unselect();
    // Nothing more of this page is answered: the mode rebuilds it when the wizard returns.
    if (vCurScreen) vCurScreen->endVisit();
    if (Global::vGenericSound) Global::vGenericSound->buttonSimple();
    if (Global::vMain) Global::vMain->launchMenu([] { return UserList::create(); });
}

void UserSelection::saveSelection()
{
    if (Global::vSave) Global::vSave->saveSelection(filledUsers());
}

// Answers ----------------------------------------------------------------------------------------

void UserSelection::onBack()
{
    if (vDone) return;
    if (Global::vGenericSound) Global::vGenericSound->buttonSimple();
    answer(false, {});
}

void UserSelection::onBackKey()
{
    // The visit is ended here before onBack goes on to play the sound and give the answer.
    if (vDone) return;
    if (vCurScreen) vCurScreen->endVisit();
    onBack();
}

void UserSelection::onStart()
{
    if (vDone) return;
    auto players = filledUsers();
    if (Global::vGenericSound) Global::vGenericSound->buttonLarge();
    // At least one person is required. Two computer players satisfy a vMin of 2 and so show the
    // start buttons, but they end in the message below.
    const bool human = std::any_of(players.begin(), players.end(), [](const UserPtr& u) { return !u->isIA(); });
    if (!human || static_cast<int>(players.size()) < vMin) {
        // The page has shrunk away; it is built again when the message is closed.
        vShown = false;
        // The handler holds a plain this, so it is wrapped by the page's scope.
        MsgBox::show(*this, {.kind = MsgBox::TYPE_OK,
                             .text = Global::getText("OnePlayerNeeded"),
                             .onClose = vScope.guard(std::function<void(bool)>([this](bool) { showCurSelection(); }))});
        return;
    }
    answer(true, std::move(players));
}

void UserSelection::onStartMosaic()
{
    if (vDone) return;
    if (Global::vStats) Global::vStats->Stats_Event("GameMode", "Start", "Mosaic");
    if (Global::vGenericSound) Global::vGenericSound->buttonLarge();
    // The choice is set before onStart, because onStart may run the callback straight away and the
    // mode must already know how games are picked.
    if (Global::vGameMode) Global::vGameMode->vGameChoice = GameMode::CHOICE_FIRSTPICK;
    onStart();
}

void UserSelection::onStartRandom()
{
    if (vDone) return;
    if (Global::vStats) Global::vStats->Stats_Event("GameMode", "Start", "Roulette");
    if (Global::vGenericSound) Global::vGenericSound->buttonLarge();
    if (Global::vGameMode) Global::vGameMode->vGameChoice = GameMode::CHOICE_RANDOM;
    onStart();
}

// The only place that calls the callback, and it does so at most once.
void UserSelection::answer(bool ok, std::vector<UserPtr> players)
{
    if (vDone) return;
    vDone = true;
    if (vCurScreen) vCurScreen->endVisit();
    // Moved to a local so that the function outlives the member. The callback may release this
    // page, which is why vDone is set and the visit ended before the call and no member is used
    // after it.
    auto callback = std::move(vCallback);
    vCallback = nullptr;
    if (callback) callback(ok, std::move(players));
}

// Only removal needs work here; being added does not build anything, as showCurSelection does
// that.
void UserSelection::onStageChanged(bool added)
{
    Container::onStageChanged(added);
    // Off the display (the new-player wizard is shown) nothing of the page is answered; the
    // mode rebuilds it on its return.
    if (!added && vCurScreen) vCurScreen->endVisit();
}

} // namespace vyra
