// The player menu's frame, the list pages, a player's page, the level choice and the deletion.
#include "Menu/UserList.hpp"

#include <algorithm>

#include "Menu/MainBG.hpp"
#include "Menu/Screen.hpp"
#include "Tools/ArtTable.hpp"
#include "Tools/Facades.hpp"
#include "Tools/sound/GenericSound.hpp"
#include "Tools/widgets/MsgBox.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Menu/SkillMiniGame.hpp"
#include "Tools/languages/VYRA_Lang.hpp"
#include "Tools/Shell.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

VYRA_REGISTER_SCREEN("UserList", UserList);

UserPhotoStep::Maker& UserPhotoStep::maker()
{
    // The static is built on the first call, so a registration made during the static
    // initialisation of another source finds it ready, whatever order the sources are initialised
    // in.
    static Maker m;
    return m;
}

namespace {

/// Cells of a list page, as fractions of the design size.
constexpr double kCellX0 = 0.25, kCellDX = 0.25;
// The four rows lie at 0.23, 0.40, 0.57 and 0.74; the names under the last row end up at 0.825,
// which leaves room for the statistics button at 0.93.
constexpr double kCellY0 = 0.23, kCellDY = 0.17;
constexpr double kNameDY = 0.085;
constexpr double kAddDY = 0.01;
constexpr double kIconScale = 0.85;
/// The card is shown smaller than its art so that the name beneath it has room for eight
/// wide characters between its row and the next.
constexpr double kCardScale = 0.85;
// Gap between the top of the window and the top of the icon: an icon starts at -56 + 10 = -46 from
// the card's centre.
constexpr double kIconDrop = 10;
/// The top of the card's window (UserButtonMask), from the card's centre.
constexpr double kWindowTop = -56;
constexpr double kAddScale = 0.75;
const Vec2 kStatsButton{0.5, 0.93};
const Vec2 kPrevArrow{0.05, 0.485};
const Vec2 kNextArrow{0.95, 0.485};
const Vec2 kCaption{0.5, 0.2};
const Vec2 kPuppetPos{0.5, 0.6};
constexpr double kPuppetScale = 0.7;
const Vec2 kLevelBadge{0.25, 0.75};
const Vec2 kPuppetButton{0.5, 0.75};
const Vec2 kTrashButton{0.75, 0.75};
const Vec2 kUserStats{0.5, 0.9};
const Vec2 kHelpButton{0.9, 0.2};
constexpr double kHelpScale = 0.7;
/// The caption's label stays inside its ribbon.
constexpr double kCaptionWidth = 460;
constexpr double kNameWidth = 150;

/// "button_help" is converted at this fixed resolution, whatever the fit.
constexpr double kHelpResolution = 1.2;

} // namespace

std::shared_ptr<UserList> UserList::create() { return std::make_shared<UserList>(); }

UserList::UserList() { name = "UserList"; }

UserList::~UserList()
{
    // The native input and the photo step are let go here as well, so that destroying the menu
    // leaves neither running.
    stopNameInput();
    if (vPhotoStep) vPhotoStep->leave();
}

// Frame --------------------------------------------------------------------------------------

void UserList::init()
{
    vImages = std::make_shared<ImageCache>();
    const ArtOptions level{.scale = vUserLevelScale};
    // The first string of a row is the key that picture() and titleClip() look up later, so the
    // two must be changed together. The three level badges are also found by a built key,
    // "userlevel" plus the level. The answer is bound to vScope and is dropped once the menu has
    // left the stage.
    convertMenuArt(*vImages,
                   {{"button_help", "MenuButton_Help", Transparent, {.resolution = kHelpResolution}},
                    {"button_back", "MenuButton_Back"},
                    {"button_puppet", "MenuButton_Puppet"},
                    {"button_trash", "MenuButton_Trash"},
                    {"button_add", "MenuButton_Add"},
                    {"button_ok", "MenuButton_Ok"},
                    {"button_photo", "MenuButton_Photo"},
                    {"button_stats", "MenuButton_Stats"},
                    {"button_flip", "MenuButton_Flip"},
                    {"slidebg", "MSliderBG"},
                    {"slidebar", "MSliderBar"},
                    {"slidebutton", "MSliderButton"},
                    {"userlevel1", "UserLevel1", Transparent, level},
                    {"userlevel2", "UserLevel2", Transparent, level},
                    {"userlevel3", "UserLevel3", Transparent, level},
                    {"userbutton", "UserButton", Transparent, {.puppet = true}},
                    {"pager_arrow", "PagerArrow"},
                    {"smiley", "TakePictureSmiley"},
                    Screen::titleRow("title_userlist", Global::getText("UserListTitle"))},
                   vScope, [this] { onImagesReady(); });
}

void UserList::onImagesReady()
{
    // The flag is set together with the background, so while there is no vMainBG it stays false
    // and the background can still be set by a later call.
    if (!vBackgroundSet && Global::vMainBG) {
        vBackgroundSet = true;
        Global::vMainBG->setBG("bg/bg_userlist.jpg", false);
    }
    // With a game mode running the menu serves to make a new player, so the list is skipped and no
    // page view is counted for it.
    if (gameModeRuns()) {
        goNewUser();
        return;
    }
    showPage(0);
    if (Global::vStats) Global::vStats->Stats_PageView("UserList");
}

void UserList::onStageRemoved()
{
    // No tap of the page shown is answered once the menu has gone.
    if (vCurScreen) vCurScreen->endVisit();
    stopNameInput();
    leavePhotoStep();
    freeStats();
    releaseHueBitmap();
    // The delayed answers capture a bare this. Cancelling the scope drops the ones registered with
    // it: conversions, icon and puppet preparations, database writes and message boxes.
    vScope.cancel();
}

void UserList::resetScreen()
{
    // Counting up before anything is taken down makes each answer still under way for the old page
    // fail its comparison.
    ++vGeneration;
    if (vCurScreen) {
        vCurScreen->clearAll();
        vCurScreen->removeFromParent();
    }
    stopNameInput();
    // The new page gets the same picture cache, so art converted once in init() serves the pages
    // that follow.
    vCurScreen = Screen::create(vImages);
    addChild(vCurScreen);
}

std::function<bool()> UserList::pageGuard()
{
    // The count is copied now and compared later. A guard made at count 7 turns false once
    // resetScreen has raised it to 8. It captures this, so it may be called only while the menu
    // exists; vScope covers the other case.
    const int generation = vGeneration;
    return [this, generation] { return generation == vGeneration; };
}

std::shared_ptr<DisplayObject> UserList::picture(const std::string& key, double scale) const
{
    kit::mcToBitmapAS3Ptr conv;
    if (vImages) {
        auto it = vImages->find(key);
        if (it != vImages->end()) conv = it->second;
    }
    // A key that was not converted leaves conv null, and the clip is created from that. The scale
    // goes on the inner clip and the holder keeps 1, so a caller can turn or scale the holder, as
    // the previous arrow does, without losing it.
    auto p = kit::bitmapClip::create(conv);
    p->setScale(scale);
    auto holder = Sprite::make();
    holder->addChild(p);
    return holder;
}

std::shared_ptr<DisplayObject> UserList::titleClip(const std::string& key) const
{
    kit::mcToBitmapAS3Ptr conv;
    if (vImages) {
        auto it = vImages->find(key);
        if (it != vImages->end()) conv = it->second;
    }
    return kit::bitmapClip::create(conv);
}

void UserList::addTitleIfNew()
{
    // A new player has a negative id until stored, and having no current player counts as new too.
    // A stored player who changes the look gets no title.
    if (vCurUser && vCurUser->vId >= 0) return;
    vCurScreen->addTitle(titleClip("title_newuser"));
}

void UserList::addCaption(const std::string& key, double y)
{
    // The ribbon is added first so that the label lies over it. If the library has no such clip,
    // the text is shown alone.
    if (auto rect = Runtime::get().library().create("WhiteRectangleTitle")) vCurScreen->addSprite(rect, {kCaption.x, y});
    vCurScreen->addLabel(Global::getText(key), {kCaption.x, y}, 1, 1, false, kCaptionWidth);
}

std::shared_ptr<DisplayObject> UserList::addPuppetOf(int puppet, int hue, const std::vector<std::string>& faces,
                                                     Vec2 pos, double scale, int animation)
{
    auto p = MyPuppet::create(puppet, hue);
    p->setScale(scale);
    // The callback holds the puppet weakly: a strong pointer would let the puppet keep itself
    // alive through its own callback. If the page has gone before the faces are in, the lock fails
    // and nothing is played.
    std::weak_ptr<MyPuppet> weak = p;
    p->addFacesData(faces, [weak, animation] {
        if (auto live = weak.lock()) live->playAnim(animation);
    });
    auto holder = Sprite::make();
    holder->addChild(p);
    vCurScreen->addSprite(holder, pos);
    return holder;
}

void UserList::buttonSound() const
{
    if (Global::vGenericSound) Global::vGenericSound->buttonSimple();
}

bool UserList::gameModeRuns() const { return Global::vGameMode != nullptr; }

void UserList::returnToMode()
{
    if (Global::vMain) Global::vMain->goBackGameMode();
}

void UserList::backMenu()
{
    buttonSound();
    if (Global::vMain) Global::vMain->launchMenuByName("MainMenuVYRA");
}

// Back key and deactivation ------------------------------------------------------------------

void UserList::onBackButton()
{
    switch (vShown) {
    case Page::List: backMenu(); break;
    case Page::Name:
    case Page::Puppet:
    case Page::Hue:
    case Page::Level: cancelNewUser(); break;
    case Page::Photo:
        // The step is 5 only once the photo step is ready. Before that there is no wizard page to
        // step back from, so the step is left and the list shown.
        if (vNewUserStep == 5) {
            cancelNewUser();
        } else {
            // The photo step is still getting ready: as between the hue step and it.
            leavePhotoStep();
            showPage();
        }
        break;
    case Page::Skill:
        // The test's own back starts the photos again; the key goes to the puppet step.
        buttonSound();
        if (vSkillGame) vSkillGame->removeFromParent();
        vSkillGame.reset();
        // A stored player was only changing the look and returns to the player page; a new one has
        // no such page yet and goes to the puppet step.
        if (vCurUser && vCurUser->vId >= 0) goUserDetails();
        else modifyCurAvatar();
        break;
    case Page::Result:
        buttonSound();
        // The game mode is asked first, because the new player was made for it and the menu's own
        // pages are not wanted then.
        if (gameModeRuns()) returnToMode();
        else if (vCurUser && vCurUser->vId >= 0) goUserDetails();
        else showPage();
        break;
    case Page::Details:
    case Page::Stats:
    case Page::Preparing:
        // One case serves three pages, so both clean-ups run whichever of them is shown.
        // showPage() without a number then returns to the list page shown last.
        freeStats();
        leavePhotoStep();
        showPage();
        break;
    case Page::None: break;
    }
}

void UserList::onDeactivate()
{
    // On every platform no camera is held while the application is not in front: the photo
    // step steps back to the hue step, or, while it prepares or a photo is being taken (when
    // it cannot), lets its camera go and goes on.
    if (vShown != Page::Photo || !vPhotoStep) return;
    if (vNewUserStep == 5 && !vPhotoStep->isTakingPicture()) cancelNewUser();
    else vPhotoStep->onDeactivate();
}

// List page ----------------------------------------------------------------------------------

Vec2 UserList::cellPos(int i)
{
    // Cells fill row by row: cell 7 is column 1, row 2, at 0.5 and 0.23 + 2 * 0.17 = 0.57. There
    // is no range check, and cell 12 would fall in a fifth row, so the caller tests the row.
    const int c = i % vNbCol, r = i / vNbCol;
    return {kCellX0 + kCellDX * c, kCellY0 + kCellDY * r};
}

void UserList::showPage(int page)
{
    vNewUserStep = 0;
    // Both detours come before resetScreen, since the methods they lead to put up what is shown
    // next. Step 0 stands for a first run not yet finished and is tested before the number of
    // players.
    if (Global::vTutorialStep == 0) {
        firstRunEnd();
        return;
    }
    if (!Global::vSave || Global::vSave->getNbUsers() == 0) {
        goNewUser();
        return;
    }
    resetScreen();
    vShown = Page::List;
    vCurScreen->addBack([this](const std::any&) { backMenu(); });
    vCurScreen->addTitle(titleClip("title_userlist"));
    // A negative number keeps vPage, which is how the back paths return to the page the player
    // came from.
    if (page >= 0) vPage = page;
    // A page past the end (after deletions) falls back to the last one that has a cell.
    const int lastPage = Global::vSave->getNbUsers() / kPageSize;
    // The division counts the add cell as well: 12 players give last page 1, which holds that cell
    // alone, and 11 give 0. Deleting the twelfth player while on page 1 therefore falls back to
    // page 0.
    vPage = std::clamp(vPage, 0, lastPage);
    vPageUsers = Global::vSave->getGetUserList(vPage * kPageSize, kPageSize);
    const int generation = vGeneration;
    // Two checks are needed: vScope drops the answer if the menu has gone, the count if another
    // page has replaced this one. Until the icons are ready the page shows its title and back
    // button without cells.
    MyPuppet::prepareUsersIcons(vPageUsers, vScope.guard(std::function<void()>([this, generation] {
        if (generation == vGeneration) showPageReady(generation);
    })));
}

void UserList::showPageReady(int)
{
    const int n = static_cast<int>(vPageUsers.size());
    // The loop runs one past the last player, and that extra pass places the add button. With 5
    // players it takes cell 5. On a full page i is 12, row 4 fails the test below and no button is
    // placed; the next arrow leads to it.
    for (int i = 0; i <= n; ++i) {
        const Vec2 pos = cellPos(i);
        if (i < n) {
            const auto& user = vPageUsers[static_cast<size_t>(i)];
            // The button holds the card, so that its press feedback scales it as a whole.
            auto button = Sprite::make();
            auto card = Sprite::make();
            card->setScale(kCardScale);
            button->addChild(card);
            // The key is counted first because the index operator would insert an empty entry for
            // a missing one.
            auto back = kit::bitmapClip::create(vImages->count("userbutton") ? (*vImages)["userbutton"] : nullptr);
            // The empty window is hidden at first and shown again below if the icon cannot be
            // made.
            if (auto v = back->part("mcVoid")) v->setVisible(false);
            card->addChild(back);
            try {
                auto icon = user->getIcon(kIconScale);
                // A portrait: the head at the top of the card's window, whatever the pose's origin.
                const Rect b = icon->getBounds(icon.get());
                // Subtracting the top of the bounds cancels the pose's own offset: with bounds
                // starting at -80, y becomes -56 + 10 + 80 = 34.
                icon->setY(kWindowTop + kIconDrop - b.y);
                card->addChild(icon);
                if (auto maskClip = Runtime::get().library().create("UserButtonMask")) {
                    // The mask is a child of the same card as the icon, so both follow the card's
                    // scale and the press feedback together.
                    card->addChild(maskClip);
                    icon->setMask(maskClip);
                }
            } catch (const std::exception&) {
                // No icon could be made: the card shows its empty window.
                if (auto v = back->part("mcVoid")) v->setVisible(true);
            }
            // The tap keeps the id rather than the player, and goUserDetails looks the player up
            // again, so a player no longer found leads to the list.
            const int id = user->vId;
            vCurScreen->addButtonSprite(button, pos, [this, id](const std::any&) { clicUserDetails(id); });
            // The name is typed by the player; escaping makes characters such as < and & appear as
            // typed instead of being read as markup.
            vCurScreen->addLabel(TextField::escapeHtml(user->vUsername), {pos.x, pos.y + kNameDY}, 1, 1, false, kNameWidth);
        } else if (i / vNbCol < vNbRow) {
            vCurScreen->addButtonSprite(picture("button_add", kAddScale), {pos.x, pos.y + kAddDY},
                                        [this](const std::any&) { goNewUser(); }, {}, true);
        }
    }
    vCurScreen->addButtonSprite(picture("button_stats"), kStatsButton, [this](const std::any&) { goStats(); }, {},
                                true);
    if (vPage > 0) {
        auto prev = picture("pager_arrow");
        prev->setRotation(180);
        vCurScreen->addButtonSprite(prev, kPrevArrow, [this](const std::any&) {
            if (Global::vGenericSound) Global::vGenericSound->slide();
            showPage(vPage - 1);
        }, {}, true);
    }
    // The added 1 is the add cell. With 11 players page 0 has room for it and 12 < 12 gives no
    // arrow; with 12 players 12 < 13 gives one, to a page holding just that cell.
    if ((vPage + 1) * kPageSize < Global::vSave->getNbUsers() + 1) {
        vCurScreen->addButtonSprite(picture("pager_arrow"), kNextArrow, [this](const std::any&) {
            if (Global::vGenericSound) Global::vGenericSound->slide();
            showPage(vPage + 1);
        }, {}, true);
    }
}

// A player's page ----------------------------------------------------------------------------

void UserList::clicUserDetails(int id)
{
    if (Global::vGenericSound) Global::vGenericSound->buttonLarge();
    goUserDetails(id);
}

void UserList::goUserDetails(std::optional<int> id)
{
    // The hue picture and the photo step are released before any early return, so every way out of
    // the wizard through here frees them.
    releaseHueBitmap();
    leavePhotoStep();
    if (gameModeRuns()) {
        returnToMode();
        return;
    }
    // Without an id the current player must be a stored one; a new player's negative id has no
    // page to show and leads to the list.
    if (!id && (!vCurUser || vCurUser->vId < 0)) {
        showPage();
        return;
    }
    if (Global::vStats) Global::vStats->Stats_PageView("UserDetails");
    resetScreen();
    vShown = Page::Details;
    vNewUserStep = 0;
    if (id) {
        auto user = Global::vSave ? Global::vSave->getUser(*id) : nullptr;
        // Covers both a missing store and an id it does not know. showPage() then replaces the
        // page just made and sets vShown again.
        if (!user) {
            showPage();
            return;
        }
        // From here on the level, puppet, deletion and statistics buttons of the page act on this
        // player.
        vCurUser = user;
    }
    const int generation = vGeneration;
    MyPuppet::prepareUsers({vCurUser}, vScope.guard(std::function<void()>([this, generation] {
        if (generation == vGeneration) goUserDetailsReady(generation);
    })));
}

void UserList::goUserDetailsReady(int)
{
    // The caller has set vCurUser and compared the count before coming here, so it is used without
    // a test.
    const auto& u = *vCurUser;
    // The puppet behind the name's ribbon, which its ears may reach.
    addPuppetOf(u.vPuppetId, u.vHue, u.vFaces, kPuppetPos, kPuppetScale, MyPuppet::ANIM_IDLE);
    if (auto rect = Runtime::get().library().create("WhiteRectangleTitle")) vCurScreen->addSprite(rect, kCaption);
    // The label is given 2 where addCaption gives 1, and its width is halved to match: 230 times 2
    // is the ribbon's 460 again.
    vCurScreen->addLabel(TextField::escapeHtml(u.vUsername), kCaption, 2, 1, false, kCaptionWidth / 2);
    // Art exists for levels 1 to 3 alone, so a stored 0 shows badge 1 and a 5 shows badge 3. The
    // player's own value is left as it is.
    vCurScreen->addButtonSprite(picture("userlevel" + std::to_string(std::clamp(u.vLevel, 1, 3))),
                                kLevelBadge, [this](const std::any&) { changeUserLevel(); }, {}, true);
    vCurScreen->addButtonSprite(picture("button_puppet"), kPuppetButton, [this](const std::any&) { modifyCurAvatar(); },
                                {}, true);
    vCurScreen->addButtonSprite(picture("button_trash"), kTrashButton, [this](const std::any&) { deleteCurUser(); },
                                {}, true);
    vCurScreen->addButtonSprite(picture("button_stats"), kUserStats, [this](const std::any&) { statsCurUser(); });
    vCurScreen->addBack([this](const std::any&) {
        buttonSound();
        showPage();
    });
}

// Level choice -------------------------------------------------------------------------------

void UserList::changeUserLevel()
{
    buttonSound();
    selectUserLevel(true);
}

void UserList::onUserLevel(int level)
{
    if (!vCurUser) return;
    // The player in memory changes at once, before the store has answered, so the page built
    // afterwards shows the new badge.
    vCurUser->vLevel = level;
    if (vLevelUpdate) {
        const int id = vCurUser->vId;
        Global::vSave->updateUserLevel(vScope.guard(std::function<void()>([this] {
                                           // If the player has stepped back while the level was
                                           // being written, the answer must not pull them to the
                                           // player page.
                                           if (vShown == Page::Level) goUserDetails();
                                       })),
                                       id, level);
        return;
    }
    // In the wizard the level is the last thing missing; nothing is written here and the finished
    // player is handed on.
    wholeAvatarDone();
}

// Deletion -----------------------------------------------------------------------------------

void UserList::deleteCurUser()
{
    buttonSound();
    if (!vCurUser) return;
    const std::string text = Global::getText("AskDeleteUser", true);
    MsgBox::show(*this, {.kind = MsgBox::Kind::YesNo,
                         .text = VYRA_Lang::putValue(text, TextField::escapeHtml(vCurUser->vUsername)),
                         .onClose = vScope.guard(std::function<void(bool)>([this](bool yes) {
                             deleteCurUserAnswer(yes);
                         }))});
}

void UserList::deleteCurUserAnswer(bool yes)
{
    if (!yes) {
        // Refusing rebuilds the player page from the current player, with nothing changed in the
        // store.
        goUserDetails();
        return;
    }
    const int id = vCurUser->vId;
    vShown = Page::Details;
    Global::vSave->deleteUser(id, vScope.guard(std::function<void()>([this] {
        // The current player is dropped only once the deletion has answered, so that later pages
        // do not take the deleted one for a stored player. showPage() then clamps the page number,
        // or opens the wizard if that was the last player.
        vCurUser.reset();
        showPage();
    })));
}

// The end of the first run -------------------------------------------------------------------

void UserList::firstRunEnd()
{
    // Without a player the tutorial step stays 0, so the next showPage() comes through here again
    // until one is stored.
    if (!Global::vSave || Global::vSave->getNbUsers() == 0) {
        goNewUser();
        return;
    }
    resetScreen();
    // With no page named, the back key does nothing while the message is up, and its OK is the way
    // on.
    vShown = Page::None;
    // The request for one player from position 0 yields the first stored player, who becomes the
    // saved selection.
    Global::vSave->saveSelection(Global::vSave->getGetUserList(0, 1));
    // The step must be set before saveTutorial(), which takes no value of its own. Being no longer
    // 0, it also makes showPage() show the list from now on.
    Global::vTutorialStep = 6;
    Global::vSave->saveTutorial();
    MsgBox::show(*this, {.kind = MsgBox::Kind::Ok,
                         .text = Global::getText("txtTuto1"),
                         .onClose = vScope.guard(std::function<void(bool)>([this](bool) {
                             buttonSound();
                             if (Global::vMain) Global::vMain->launchMenuByName("MainMenuVYRA");
                         }))});
}

} // namespace vyra
