// The new-player wizard of the player menu: name, puppet, hue, the photo step's hand-over,
// the skill test, the result screen and the storing of the player; also the step back and
// the developer shortcut.
#include <algorithm>
#include <cmath>

#include "Menu/Screen.hpp"
#include "Menu/UserList.hpp"
#include "Tools/Facades.hpp"
#include "Tools/sound/GenericSound.hpp"
#include "Tools/camera/GetCamera.hpp"
#include "Tools/widgets/MsgBox.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/Settings.hpp"
#include "Menu/SkillMiniGame.hpp"
#include "Tools/sound/SoundManager.hpp"
#include "Tools/languages/VYRA_Lang.hpp"
#include "Tools/Shell.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/codec/Base64.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/Filters.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"
#include "platform/text/Utf8.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

namespace {

// Leads a new player from a typed name through puppet, hue, photos and skill test to a result
// page, where the player is inserted in the save; a stored player changing looks joins at the
// puppet step and leaves after the photos. Until the insert answers, vCurUser has id -1, and the
// choices wait in vNewPuppetId, vNewHue and vPhotoData. vNewUserStep tells cancelNewUser where
// Back leads, while vShown and the page generation make late presses and answers fall away. Each
// step must set both before it builds its page.
const Vec2 kNamePanel{0.4, 0.5};
const Vec2 kNameLabel{0.4, 0.45};
const Vec2 kNameOk{0.85, 0.5};
const Vec2 kUnderline{0.39, 0.54};
constexpr double kUnderlineWidth = 129.472;
/// The native input's viewport in design units, and its font size.
constexpr double kInputX = 185, kInputY = 480, kInputW = 200, kInputH = 50;
constexpr double kInputFont = 28;
constexpr double kCaretGap = 3;
constexpr double kCaretDrop = 6;
constexpr double kCaretBlink = 0.5;
/// The puppet ring of the puppet step.
constexpr double kRingX = 0.5, kRingY = 0.73, kRingRX = 0.32, kRingRY = 0.25;
constexpr double kChoiceScale = 0.5;
const Vec2 kHuePreview{0.5, 0.7};
const Vec2 kHueSlider{0.5, 0.77};
const Vec2 kHueOk{0.5, 0.9};
const Vec2 kSkillPos{0.5, 0.6};
const Vec2 kResultCaption{0.5, 0.1};
const Vec2 kYourLevel{0.4, 0.25};
const Vec2 kResultBadge{0.65, 0.25};
const Vec2 kRestart{0.85, 0.25};
const Vec2 kResultPuppet{0.5, 0.77};
const Vec2 kResultOk{0.5, 0.9};
constexpr int kCheatPuppets[] = {1, 2};

/// Drops a player's icon so that it is made anew with its new look.
void dropIcon(int id)
{
    auto it = Global::vImagesUsers.find(std::to_string(id));
    if (it == Global::vImagesUsers.end()) return;
    auto conv = it->second;
    // The entry leaves the map before its pictures are destroyed, so the map does not hold a
    // destroyed icon. The local copy of the pointer keeps it alive until then.
    Global::vImagesUsers.erase(it);
    if (conv) conv->destroyAll();
}

/// The face every developer test player wears: the built-in plain face as a face text.
std::string builtInFace()
{
    return base64::encode(GetCamera::plainFace()->encodeJpeg(GetCamera::vJpegQuality));
}

} // namespace

// Name step ----------------------------------------------------------------------------------

void UserList::goNewUser()
{
    if (Global::vStats) Global::vStats->Stats_PageView("AddUser");
    resetScreen();
    vShown = Page::Name;
    vNewUserStep = 1;
    // A new player's name starts empty, whoever was added before.
    vTypedName.clear();
    vNameBack.reset();
    // While vTutorialStep is 0 the name page has no Back button, and vNameBack stays empty for the
    // touch check in startNameInput.
    if (Global::vTutorialStep != 0) vNameBack = vCurScreen->addBack([this](const std::any&) { cancelNewUser(); });
    if (vWizardArtReady) {
        goNewUserReady();
        return;
    }
    auto fresh = pageGuard();
    convertMenuArt(*vImages,
                   {Screen::titleRow("title_newuser", Global::getText("NewUserTitle")), {"button_restart", "MenuButton_Restart"}},
                   vScope, [this, fresh] {
                       // Set before the freshness test: the pictures are ready even if the page
                       // was left meanwhile, and the next visit need not convert them again.
                       vWizardArtReady = true;
                       if (fresh()) goNewUserReady();
                   });
}

void UserList::goNewUserReady()
{
    buttonSound();
    vCurScreen->addTitle(titleClip("title_newuser"));
    if (auto panel = Runtime::get().library().create("WhiteRectangle")) vCurScreen->addSprite(panel, kNamePanel);
    vCurScreen->addLabel(Global::getText("NewUserPseudo"), kNameLabel);
    vCurScreen->addButtonSprite(picture("button_ok"), kNameOk, [this](const std::any&) { submitName(); }, {}, true);
    if (auto line = Runtime::get().library().create("UserList_InputUnderline")) {
        line->setWidth(kUnderlineWidth);
        vCurScreen->addSprite(line, kUnderline);
    }
    startNameInput();
}

// Shows an input line whose text lives in vTypedName. The field only displays it: characters and
// keys come as runtime events, change vTypedName, and are drawn by refreshNameField.
void UserList::startNameInput()
{
    auto& rt = Runtime::get();
    vNameField = std::make_shared<TextField>();
    TextFormat f;
    f.font = Global::vLang && Global::vLang->isSans ? "_sans" : "monospace";
    f.size = kInputFont;
    f.color = 0x2b1b3d;
    f.align = TextAlign::Left;
    vNameField->setFormat(f);
    vNameField->setBox(kInputW, kInputH);
    vNameField->setPosition(kInputX, kInputY);
    vNameField->mouseEnabled = false;
    if (Global::vLang) vNameField->setLanguage(Global::vLang->vCur);
    vCurScreen->addChild(vNameField);
    if ((vNameCaret = Runtime::get().library().create("UserList_InputCaret"))) {
        vCurScreen->addChild(vNameCaret);
        // Blinks without end, fading out and back. The tween belongs to vInputScope, so
        // stopNameInput ends it together with the listeners.
        rt.tweens().to(vInputScope, vNameCaret, kCaretBlink, {{Prop::Alpha, 0}},
                       {.ease = Ease::Linear, .repeat = -1, .yoyo = true});
    }
    refreshNameField();

    vInputOn = true;
    rt.startTextInput();
    rt.onTextInput(vInputScope, [this](const std::string& text) {
        if (!vInputOn) return;
        // Characters beyond the eighth are not taken. The text is valid UTF-8 already; it is
        // made so again here, so that nothing else can ever put an odd byte into a name. A
        // name is one line of what can be seen: what cannot be is dropped as it is typed.
        const std::string typed = utf8::oneLine(utf8::valid(text));
        // The room left, counted in characters: with six typed and "abcd" arriving, room is 2 and
        // only "ab" is added. The min keeps the unsigned subtraction from wrapping if the name
        // were ever longer than the limit.
        const size_t room = size_t(kMaxName) - std::min<size_t>(kMaxName, utf8::length(vTypedName));
        vTypedName += utf8::prefix(typed, room);
        refreshNameField();
    });
    rt.onKey(vInputScope, [this](const std::string& key) {
        if (!vInputOn) return;
        if (key == "Backspace") {
            // Removes a whole character, which may be several bytes in UTF-8.
            utf8::dropLast(vTypedName);
            refreshNameField();
        } else if (key == "Return") {
            submitName();
        }
    });
    // A press anywhere outside the field (and its back button) takes the focus away.
    if (Global::vStage) {
        Global::vStage->addListener(EventType::TouchBegin, vInputScope, [this](const Event& e) {
            if (!vInputOn || !vCurScreen) return;
            // The field's rectangle is in design units, so the press is brought from stage to
            // screen coordinates first.
            const Vec2 p = vCurScreen->globalToLocal({e.stageX, e.stageY});
            const bool inField = p.x >= kInputX && p.x <= kInputX + kInputW && p.y >= kInputY && p.y <= kInputY + kInputH;
            if (inField) return;
            // The back button answers for itself: it steps back, whatever is typed.
            if (vNameBack && vNameBack->hitTestPoint(e.stageX, e.stageY)) return;
            // A press elsewhere counts as OK. With a blank name it therefore leaves the step,
            // through cancelNewUser.
            submitName();
        });
    }
}

// Can be called at any step, and does nothing when no input is open. Cancelling the scope drops
// the text, key and touch listeners and the caret's tween in one go.
void UserList::stopNameInput()
{
    if (!vInputOn && !vNameField) return;
    vInputScope.cancel();
    // The input may be closed while the runtime is already gone, so it is asked only if it still
    // exists.
    if (vInputOn && Runtime::exists()) Runtime::get().stopTextInput();
    vInputOn = false;
    if (vNameField) vNameField->removeFromParent();
    vNameField.reset();
    if (vNameCaret) vNameCaret->removeFromParent();
    vNameCaret.reset();
}

void UserList::refreshNameField()
{
    if (!vNameField) return;
    vNameField->setText(vTypedName);
    // Puts the caret just behind the text: a text 60 wide places it at 185 + 60 + 3 = 248.
    if (vNameCaret)
        vNameCaret->setPosition(kInputX + vNameField->textWidth() + kCaretGap, kInputY + kCaretDrop);
}

void UserList::submitName()
{
    // OK, Return and a press outside the field all lead here, and one press on OK can arrive both
    // as an outside touch and as a button press. The first call closes the input, so the second
    // stops at this test.
    if (!vInputOn || vShown != Page::Name) return;
    const std::string name = vTypedName;
    stopNameInput();
    if (name == settings::developerCode()) {
        vTypedName.clear();
        doCheat();
        return;
    }
    buttonSound();
    if (utf8::isBlank(name)) {
        // Nothing that shows is no name.
        vTypedName.clear();
        // vNewUserStep is still 1 here, so this leaves the wizard for the mode or the menu page.
        cancelNewUser();
        return;
    }
    // The id -1 marks the player as not stored; later steps test the sign of vId to choose between
    // inserting and updating.
    vCurUser = std::make_shared<VYRA_User>(-1, name);
    // A failure left from an earlier player would otherwise send this one back to the name step
    // from the result page.
    vInsertFailed = false;
    modifyCurAvatar();
}

// Developer shortcut -------------------------------------------------------------------------

void UserList::doCheat()
{
    resetScreen();
    vShown = Page::None;
    // With step 0, cancelNewUser finds no case and does not change the page while the insert is
    // under way.
    vNewUserStep = 0;
    vCheatStep = 1;
    const std::string face = builtInFace();
    // Both players in one transaction: both are stored or neither.
    std::vector<VYRA_Save::NewUser> users;
    // Gives "User 1" puppet 1 and "User 2" puppet 2, both at level 2 with hue 0 and the same plain
    // face three times.
    for (int step = 1; step <= 2; ++step)
        users.push_back({.name = "User " + std::to_string(step), .level = 2, .puppet = kCheatPuppets[step - 1],
                         .hue = 0, .faces = {face, face, face}});
    Global::vSave->insertUsers(users, vScope.guard(std::function<void()>([this] { afterCheat(); })),
                               // The shortcut ends here; the menu shows what it can.
                               vScope.guard(std::function<void()>([this] { showPage(); })));
}

void UserList::afterCheat()
{
    Global::vTutorialStep = 7;
    Global::vSave->saveTutorial();
    Global::vSave->setConfigValue("music_volume", "0");
    Global::vSave->setConfigValue("sound_volume", "0");
    // The volumes are written first, so that the sound manager is handed the configuration after
    // the change.
    if (Global::vSound) Global::vSound->onConfigReady(Global::vConfig);
    if (Global::vMain) Global::vMain->goMainMenu();
}

// Puppet step --------------------------------------------------------------------------------

void UserList::modifyCurAvatar()
{
    resetScreen();
    buttonSound();
    vShown = Page::Puppet;
    vNewUserStep = 3;
    const int generation = vGeneration;
    MyPuppet::preparePuppetsIcons(vScope.guard(std::function<void()>([this, generation] {
        if (generation == vGeneration) modifyCurAvatarReady(generation);
    })));
}

void UserList::modifyCurAvatarReady(int)
{
    vCurScreen->addBack([this](const std::any&) { cancelNewUser(); });
    addTitleIfNew();
    addCaption("NewUserAvatar");
    const double pi = std::acos(-1.0);
    for (int i = 0; i < 8; ++i) {
        // Spreads eight puppets at 45 degree steps, beginning at the bottom: puppet 0 is at (0.5,
        // 0.98), puppet 2 on the left at (0.18, 0.73) and puppet 4 at the top at (0.5, 0.48).
        const double a = 2 * pi * i / 8 + pi / 2;
        auto it = Global::vImagesPuppets.find(std::to_string(i));
        auto choice = kit::bitmapClip::create(it != Global::vImagesPuppets.end() ? it->second : nullptr);
        choice->setScale(kChoiceScale);
        auto holder = Sprite::make();
        holder->addChild(choice);
        vCurScreen->addButtonSprite(holder, {kRingX + kRingRX * std::cos(a), kRingY + kRingRY * std::sin(a)},
                                    [this, i](const std::any&) { onClickPuppet(i); });
    }
}

void UserList::onClickPuppet(int puppet)
{
    // A second press that arrives after the hue page has opened is ignored.
    if (vShown != Page::Puppet) return;
    buttonSound();
    vNewPuppetId = puppet;
    // Photos from an earlier pass through the wizard do not carry over to the new choice.
    vPhotoData.clear();
    chooseHue();
}

// Hue step -----------------------------------------------------------------------------------

void UserList::chooseHue()
{
    // Has to be 4 before the first onChangeHue below, which returns at any other step and would
    // leave the page without a preview.
    vNewUserStep = 4;
    resetScreen();
    vShown = Page::Hue;
    addTitleIfNew();
    // The preview stands behind the caption, whose ribbon its ears may reach.
    vNewHue = 0;
    onChangeHue(0.5);
    addCaption("NewUserTint");
    vCurScreen->addSlider(kHueSlider, [this](double v, bool) { onChangeHue(v); }, 0.5);
    vCurScreen->addButtonSprite(picture("button_ok"), kHueOk, [this](const std::any&) { afterHueSet(); }, {}, true);
    vCurScreen->addBack([this](const std::any&) { cancelNewUser(); });
}

void UserList::onChangeHue(double value)
{
    if (vNewUserStep != 4) return;
    // Turns the slider's 0 to 1 into -180 to 180 degrees, rounded to the nearest whole one: 0.5
    // gives 0, 0.75 gives 90 and 0.25 gives -90.
    vNewHue = static_cast<int>(std::floor((value - 0.5) * 360 + 0.5));
    doBitmapHue();
}

// Builds the preview on the first call and only repaints it on later ones, so moving the slider
// adds no new objects to the screen.
void UserList::doBitmapHue()
{
    auto it = Global::vImagesPuppets.find(std::to_string(vNewPuppetId));
    // With no usable icon for the puppet there is no preview, but the chosen hue is kept.
    if (it == Global::vImagesPuppets.end() || !it->second || it->second->vBDTab.empty() || !it->second->vBDTab[0])
        return;
    const auto& source = *it->second->vBDTab[0];
    if (!source.vBD) return;
    if (!vHueData) {
        vHueData = std::make_shared<BitmapData>(source.vBD->width(), source.vBD->height(), true, 0);
        vHueBitmap = std::make_shared<Bitmap>(vHueData);
        // Takes over the icon's offset and scale, so that the tinted copy sits in its holder as
        // the icon itself would.
        vHueBitmap->setPosition(source.vX, source.vY);
        vHueBitmap->setScaleX(source.vScaleX);
        vHueBitmap->setScaleY(source.vScaleY);
        auto holder = Sprite::make();
        holder->addChild(vHueBitmap);
        vCurScreen->addSprite(holder, kHuePreview);
    }
    // Starts again from the untinted pixels each time. Rotating the last result instead would add
    // the angles up: 30 and then 40 would show 70.
    vHueData->copyPixels(*source.vBD, source.vBD->rect(), {0, 0});
    vHueData->applyFilter(Filter::hueRotation(vNewHue));
    vHueData->markChanged();
}

// Clearing vHueData is what makes doBitmapHue build a new preview. It has to happen before the hue
// step opens again, or the old bitmap, sized for its old puppet and placed on the old screen,
// would be reused.
void UserList::releaseHueBitmap()
{
    if (vHueBitmap) vHueBitmap->removeFromParent();
    vHueBitmap.reset();
    vHueData.reset();
}

void UserList::afterHueSet()
{
    if (vShown != Page::Hue) return;
    // Step 0 makes late slider moves and cancelNewUser do nothing while the puppet is prepared.
    vNewUserStep = 0;
    vShown = Page::Preparing;
    buttonSound();
    auto look = std::make_shared<VYRA_User>(-1, std::string());
    look->vPuppetId = vNewPuppetId;
    look->vHue = vNewHue;
    MyPuppet::prepareUsers({look}, vScope.guard(std::function<void()>([this] {
                               // Tested by page, so the photo step does not open over something
                               // else if the player has gone elsewhere.
                               if (vShown == Page::Preparing) startTakePicture();
                           })),
                           0, false);
}

// Photo step hand-over -----------------------------------------------------------------------

void UserList::startTakePicture()
{
    vPhotoData.clear();
    releaseHueBitmap();
    // Ends a step still held from before, so that two photo steps do not run at once.
    leavePhotoStep();
    vShown = Page::Photo;
    // No registered maker, or one that returns null, leads on to the plain face below.
    if (auto& make = UserPhotoStep::maker()) {
        vPhotoStep = make(*this);
        if (vPhotoStep) {
            vPhotoStep->start();
            return;
        }
    }
    // No photo step is built in: the player wears the built-in plain face.
    const std::string face = builtInFace();
    allPictureDone({face, face, face});
}

void UserList::leavePhotoStep()
{
    if (!vPhotoStep) return;
    // The member is emptied before leave() runs, so a nested call finds nothing to leave. The
    // local pointer keeps the step alive until leave() has returned.
    auto step = std::move(vPhotoStep);
    vPhotoStep.reset();
    step->leave();
}

// Takes the faces by value and stores them before leavePhotoStep, as the step that delivered them
// is destroyed there.
void UserList::allPictureDone(std::vector<std::string> faces)
{
    vPhotoData = std::move(faces);
    leavePhotoStep();
    resetScreen();
    // A stored player already has a level and goes straight to saving; a new one takes the skill
    // test first.
    if (vCurUser && vCurUser->vId >= 0) {
        wholeAvatarDone();
        return;
    }
    selectUserLevel(false);
}

// Skill test and level choice ----------------------------------------------------------------

void UserList::selectUserLevel(bool levelChange)
{
    vLevelUpdate = levelChange;
    vNewUserStep = 2;
    if (levelChange) {
        resetScreen();
        vShown = Page::Level;
        if (auto rect = Runtime::get().library().create("WhiteRectangleTitle")) vCurScreen->addSprite(rect, {0.5, 0.2});
        vCurScreen->addLabel(Global::getText("NewUserLevel"), {0.5, 0.2}, 1, 1, false, 460);
        vCurScreen->addBack([this](const std::any&) { cancelNewUser(); });
        vCurScreen->addButtonSprite(picture("button_help", 0.7), {0.9, 0.2}, [this](const std::any&) {
            MsgBox::show(*this, {.kind = MsgBox::Kind::Ok, .text = Global::getText("NewUserLevelHelp")});
        });
        // The buttons stand one below the other at heights 0.41, 0.64 and 0.87.
        for (int level = 1; level <= 3; ++level)
            vCurScreen->addButtonSprite(picture("userlevel" + std::to_string(level), vUserLevelScale),
                                        {0.5, 0.23 * level + 0.18},
                                        [this, level](const std::any&) { onUserLevel(level); }, {}, true);
        return;
    }
    buttonSound();
    resetScreen();
    vShown = Page::Skill;
    addTitleIfNew();
    addCaption("NewUserSkill");
    vCurScreen->addBack([this](const std::any&) { cancelSkillGame(); });
    // Done before the game is created, because the game is given this player. A face that was not
    // taken goes in as an empty string.
    vCurUser->setPuppetData(vNewPuppetId, vNewHue, vPhotoData.size() > 0 ? vPhotoData[0] : "",
                            vPhotoData.size() > 1 ? vPhotoData[1] : "", vPhotoData.size() > 2 ? vPhotoData[2] : "");
    if (vSkillGame) vSkillGame->removeFromParent();
    auto fresh = pageGuard();
    vSkillGame = SkillMiniGame::create(vCurUser, vScope.guard(std::function<void(int)>([this, fresh](int level) {
        if (fresh()) onSkillGameResult(level);
    })));
    vCurScreen->addSprite(vSkillGame, kSkillPos);
}

void UserList::cancelSkillGame()
{
    if (vSkillGame) vSkillGame->removeFromParent();
    vSkillGame.reset();
    // The way back leads to new photos, so the faces given to the player for the test are dropped.
    if (vCurUser) vCurUser->vFaces.clear();
    vNewUserStep = 0;
    startTakePicture();
}

void UserList::onSkillGameResult(int level)
{
    // The game is over, so its reference goes before the next page is built.
    vSkillGame.reset();
    onUserLevel(level);
}

// Result and storing -------------------------------------------------------------------------

void UserList::wholeAvatarDone()
{
    if (vCurUser && vCurUser->vId >= 0 && !vSkillGameRestarted) {
        // A stored player's new look: saved at once, its page shown again without waiting.
        vCurUser->setPuppetData(vNewPuppetId, vNewHue, vPhotoData.size() > 0 ? vPhotoData[0] : "",
                                vPhotoData.size() > 1 ? vPhotoData[1] : "", vPhotoData.size() > 2 ? vPhotoData[2] : "");
        const auto& u = *vCurUser;
        // The edited player stays the current one; nothing waits for the write.
        Global::vSave->updateUserPuppet({}, u.vId, u.vPuppetId, u.vHue, u.vFaces[0], u.vFaces[1], u.vFaces[2]);
        dropIcon(u.vId);
        goUserDetails();
        return;
    }

    resetScreen();
    vShown = Page::Result;
    vNewUserStep = 2;
    // The puppet first, so that the texts above it stay in front of its ears.
    addPuppetOf(vNewPuppetId, vNewHue, vPhotoData, kResultPuppet, 1, MyPuppet::ANIM_WIN2);
    if (auto rect = Runtime::get().library().create("WhiteRectangleTitle")) vCurScreen->addSprite(rect, kResultCaption);
    vCurScreen->addLabel(Global::getText("TakePictureDone"), kResultCaption, 1, 1, false, 460);
    vCurScreen->addLabel(Global::getText("YourLevel"), kYourLevel);
    // Badges are named userlevel1 to userlevel3, so a level outside that range shows the nearest
    // one.
    const int level = std::clamp(vCurUser->vLevel, 1, 3);
    vCurScreen->addSprite(picture("userlevel" + std::to_string(level)), kResultBadge);
    vCurScreen->addButtonSprite(picture("button_restart", 0.5), kRestart,
                                [this](const std::any&) { restartSkillLevel(); });
    vCurScreen->addButtonSprite(picture("button_ok"), kResultOk, [this](const std::any&) { afterUserDone(); }, {},
                                true);

    auto& u = *vCurUser;
    if (vSkillGameRestarted) {
        // Used up here, so that a later look change of a stored player takes the short way above
        // again.
        vSkillGameRestarted = false;
        if (u.vId < 0) {
            // The first insert has not answered, or failed: nothing stored to update yet.
            return;
        }
        u.setPuppetData(vNewPuppetId, vNewHue, vPhotoData[0], vPhotoData[1], vPhotoData[2]);
        const int id = u.vId;
        Global::vSave->updateUserPuppet(vScope.guard(std::function<void()>([this, id] { afterInsertNewUser(id); })), id,
                                        u.vPuppetId, u.vHue, u.vFaces[0], u.vFaces[1], u.vFaces[2]);
        dropIcon(id);
        // The puppet update does not carry the level, so the level reached in the repeated test is
        // written by itself.
        Global::vSave->updateUserLevelNoCallback(id, u.vLevel);
        return;
    }

    // Counted before the insert, so the event reports how many players there were without this
    // one: the fourth player gives "Total:3".
    const int before = Global::vSave->getNbUsers();
    vInsertFailed = false;
    // The flags are set before the call, so an answer that comes at once finds them in place and
    // is not overwritten afterwards.
    vInsertPending = true;
    vLeaveWhenStored = false;
    Global::vSave->insertUser(
        u.vUsername, u.vLevel, vNewPuppetId, vNewHue, vPhotoData,
        vScope.guard(std::function<void(int)>([this, before](int id) {
            vInsertPending = false;
            // Reported only once the row exists.
            if (Global::vStats) Global::vStats->Stats_Event("User", "NewUser", "Total:" + std::to_string(before));
            if (Global::vAchieve) Global::vAchieve->incCounter("avatar_created");
            // Runs before the page is left, so that vCurUser is the stored player by the time
            // afterUserDone moves on.
            afterInsertNewUser(id);
            if (vLeaveWhenStored) afterUserDone();
        })),
        vScope.guard(std::function<void()>([this] {
            vInsertPending = false;
            vInsertFailed = true;
            // The message is for a player still looking at the result. One who has already pressed
            // OK is taken back to the name step by afterUserDone instead.
            if (vShown == Page::Result && !vLeaveWhenStored) showInsertFailed();
            if (vLeaveWhenStored) afterUserDone();
        })));
}

// Replaces the wizard's unstored record with the one read back from the save, and hands it to the
// main object. If the id is not found, the current record stays.
void UserList::afterInsertNewUser(int id)
{
    auto stored = Global::vSave->getUser(id);
    if (!stored) return;
    // A restart that ended before the insert answered left its level on the unstored record.
    if (vCurUser && vCurUser->vId < 0 && vCurUser->vLevel != stored->vLevel) {
        stored->vLevel = vCurUser->vLevel;
        Global::vSave->updateUserLevelNoCallback(id, stored->vLevel);
    }
    vCurUser = stored;
    if (Global::vMain) Global::vMain->giveNewUser(stored);
}

void UserList::showInsertFailed()
{
    MsgBox::show(*this, {.kind = MsgBox::Kind::Ok, .text = Global::getText("NewUserFailed")});
}

void UserList::restartSkillLevel()
{
    buttonSound();
    // Set before the test starts. The insert may answer during it and give the player a valid id,
    // and without the flag wholeAvatarDone would take the result for a look change and skip the
    // result page.
    vSkillGameRestarted = true;
    selectUserLevel(false);
}

// Called by the OK button and, if that came too early, again by the insert's answer. The second
// call finds vLeaveWhenStored set and so makes no second sound.
void UserList::afterUserDone()
{
    if (!vLeaveWhenStored) buttonSound();
    if (vInsertPending) {
        // Leaves once the insert has answered, so that the new player goes along.
        vLeaveWhenStored = true;
        return;
    }
    vLeaveWhenStored = false;
    if (vInsertFailed) {
        // The player is not stored: back to the name step, with the name still typed.
        vInsertFailed = false;
        // Copied first, because goNewUser clears the typed name. It is put back afterwards, and if
        // the input is not open yet, startNameInput shows it when it opens.
        const std::string keep = vCurUser ? vCurUser->vUsername : std::string();
        goNewUser();
        vTypedName = keep;
        refreshNameField();
        return;
    }
    if (gameModeRuns()) {
        returnToMode();
        return;
    }
    showPage();
}

// Stepping back ------------------------------------------------------------------------------

void UserList::cancelNewUser()
{
    // Back does nothing while a picture is being taken.
    if (vPhotoStep && vPhotoStep->isTakingPicture()) return;
    buttonSound();
    stopNameInput();
    const bool stored = vCurUser && vCurUser->vId >= 0;
    // The numbers do not follow the order of the pages: 1 is the name, 3 the puppet, 4 the hue, 5
    // the photo and 2 the level choice and result. Step 0 has no case, so Back has no effect
    // there.
    switch (vNewUserStep) {
    case 1:
        vTypedName.clear();
        if (gameModeRuns()) returnToMode();
        else showPage();
        break;
    case 3:
        if (stored) goUserDetails();
        else {
            vTypedName.clear();
            goNewUser();
        }
        break;
    case 4:
        // Goes before the puppet page opens, so that another puppet gets a preview of its own.
        releaseHueBitmap();
        modifyCurAvatar();
        break;
    case 5:
        leavePhotoStep();
        chooseHue();
        break;
    case 2:
        // A stored player changing level returns to the details; a new one goes back to the puppet
        // choice. The skill test's own Back button uses cancelSkillGame instead.
        if (stored) goUserDetails();
        else modifyCurAvatar();
        break;
    default: break;
    }
}

} // namespace vyra
