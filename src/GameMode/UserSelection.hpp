#pragma once
/// The player slots: the first screen of every game mode. A row of numbered slots, each
/// holding a stored player or a computer opponent of level 1, 2 or 3; the players not yet
/// chosen are offered in a panel under the slots, with a button that makes a new player on
/// the way. The last selection is kept in the database for every mode.
///
/// Promises:
/// - the callback is called once: (false) for the back button or the back key, or (true,
///   players) with the players of the filled slots in slot order, at least `min` of them and
///   at least one human;
/// - every change of the slots is saved at once, so the next mode opens on the same players;
/// - a player made through the add button stands, once handed in (vNewUser), in the slot the
///   button was used from; a cancelled wizard places nobody.

#include <functional>
#include <memory>
#include <vector>

#include "Global.hpp"
#include "Tools/store/VYRA_User.hpp"
#include "platform/app/Scope.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

class Screen;
class SlidePanel;
namespace kit {
class bitmapClip;
}

class UserSelection : public Container {
public:
    using Callback = std::function<void(bool ok, std::vector<UserPtr> players)>;

    /// A slot of the row.
    struct Slot {
        /// The button: the card, the player's icon and badge, the highlight.
        std::shared_ptr<Sprite> clip;
        std::shared_ptr<kit::bitmapClip> card;
        /// Position as fractions of the design size.
        Vec2 pos;
        int id = 0;
        UserPtr user;
        std::shared_ptr<DisplayObject> icon;
        std::shared_ptr<DisplayObject> userlevel;
        std::shared_ptr<DisplayObject> highlight;
    };

    /// Starts the opening sequence at once: art, icons, the saved selection.
    static std::shared_ptr<UserSelection> create(int nbPlayers, Callback callback, int min, int max);
    UserSelection(Callback callback, int min, int max);
    ~UserSelection() override;

    /// Builds (or rebuilds) the screen from the restored list; a handed-in player is placed.
    void showCurSelection();
    /// The back key: as the back button.
    void onBackKey();

    // What the buttons do; the driver calls them as a tap would.
    /// A tap on slot k: unselect it, exchange it with the selected one, or select it.
    void onSlotTap(int k);
    /// A tap on a player of the open panel (one of the three computers, or a stored player).
    void onPanelPick(const UserPtr& user);
    /// The remove button of the selected slot.
    void onRemoveTap();

    /// Number of slots: 8, or 2 when the maximum is 2.
    int nbSlots() const { return vMax == 2 ? 2 : 8; }
    /// The screen is built and takes taps.
    bool shown() const { return vShown && !vDone; }
    /// The players of the filled slots, in slot order.
    std::vector<UserPtr> filledUsers() const;
    /// The start buttons shown (the start rule): "start", or quick play's "mosaic" and "random".
    std::vector<std::shared_ptr<DisplayObject>> startButtons() const { return vButtonStart; }

    // State, readable by the mode and by tests.
    int vMin = 2;
    int vMax = 2;
    Callback vCallback;
    std::shared_ptr<ImageCache> vImages;
    std::shared_ptr<Screen> vCurScreen;
    std::vector<Slot> vSlots;
    int vCurSlot = -1;
    int vCurSlotNew = -1;
    /// The restored list: vMax entries, a player (or null) for each slot index.
    std::vector<UserPtr> vUserList;
    std::shared_ptr<SlidePanel> vSlidePanel;
    UserPtr vNewUser;
    UserPtr vNewUserInside;
    std::vector<std::shared_ptr<DisplayObject>> vButtonStart;
    std::vector<std::shared_ptr<DisplayObject>> vCantStart;
    std::shared_ptr<DisplayObject> vCurQuitButton;
    /// The panel's items, player by player (the add button is not among them).
    std::vector<std::pair<UserPtr, std::shared_ptr<DisplayObject>>> vPanelItems;

protected:
    void onStageChanged(bool added) override;

private:
    void convertArt();
    void prepareIcons();
    void readSelection();
    void takeNewUser();
    std::shared_ptr<kit::bitmapClip> picture(const std::string& key, double scale = 1) const;
    std::shared_ptr<DisplayObject> makeIcon(const UserPtr& user) const;
    void setSlotUser(int k, UserPtr user);
    void refreshSlot(Slot& slot);
    void applyStartRule();
    void selectSlot(int k);
    void unselect();
    void openPanel();
    void closePanel();
    void onAddTap();
    void saveSelection();
    void onBack();
    void onStart();
    void onStartMosaic();
    void onStartRandom();
    void answer(bool ok, std::vector<UserPtr> players);
    std::vector<UserPtr> offeredUsers() const;

    bool vShown = false;
    bool vDone = false;
    /// The opening sequence runs (art, icons, selection); counts restarts so a late answer of
    /// an earlier run is dropped.
    int vOpening = 0;
    bool vArtDone = false;
    std::shared_ptr<Sprite> vPanelHolder;
    Scope vScope;
};

using UserSelectionPtr = std::shared_ptr<UserSelection>;

} // namespace vyra
