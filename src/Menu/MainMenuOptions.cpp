// The home page's options drawer (language, volumes, mail, erasing all data, the two social
// pages) and the credits with the buttons that force the look of the year.
#include <algorithm>
#include <cctype>
#include <cmath>

#include "Menu/MainBG.hpp"
#include "Menu/MainMenuVYRA.hpp"
#include "Menu/Screen.hpp"
#include "Tools/Assets.hpp"
#include "Tools/Facades.hpp"
#include "Tools/sound/GenericSound.hpp"
#include "Tools/languages/LangChoice.hpp"
#include "Tools/widgets/MsgBox.hpp"
#include "Tools/Settings.hpp"
#include "Tools/languages/VYRA_Lang.hpp"
#include "Tools/store/VYRA_Save.hpp"
#include "Tools/Shell.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

namespace {

constexpr double kSlideSeconds = 0.3;
constexpr double kHalfScale = 0.5;
constexpr double kCreditsButtonScale = 0.6;
// Applied on top of the button's resting scale: 1.2 times 0.6 gives the 0.72 the art is converted
// at, while the page shows it at 0.6.
constexpr double kCreditsPressedScale = 1.2;
const Vec2 kLangPos{0.5, 0.25};
const Vec2 kMusicLabel{0.5, 0.37}, kMusicSlider{0.5, 0.42};
const Vec2 kSoundLabel{0.5, 0.5}, kSoundSlider{0.5, 0.55};
const Vec2 kMailPos{0.35, 0.67}, kTrashPos{0.65, 0.67};
const Vec2 kFriendsPos{0.35, 0.79}, kNewsPos{0.65, 0.79};
const Vec2 kCreditsPos{0.5, 0.91};
const Vec2 kSheetPos{0.5, 0.49};
constexpr double kThemeY = 0.925;
constexpr double kThemeScale = 0.8;

Tweens& tweens() { return Runtime::get().tweens(); }

// Works byte by byte without the locale. In UTF-8 the bytes of an accented letter lie outside a to
// z, so they pass through whole: "é" stays small in a word whose other letters become capitals.
std::string upper(std::string s)
{
    // Only plain letters change; every other character stands as it is.
    for (auto& c : s)
        if (c >= 'a' && c <= 'z') c = char(c - 'a' + 'A');
    return s;
}

void playSimple()
{
    if (Global::vGenericSound) Global::vGenericSound->buttonSimple();
}

/// The side band and the top band of the letterbox, in design units.
Vec2 bands()
{
    // A resolution of 0 would divide by zero, so 1 takes its place. A band of 60 pixels at
    // resolution 1.5 gives 40 units.
    const double r = Global::vResolution > 0 ? Global::vResolution : 1;
    return {Global::vScreenDelta.x / r, Global::vScreenDelta.y / r};
}

} // namespace

void MainMenuVYRA::convertDrawerArt()
{
    // The flag makes the conversion start once, however often this is called. Without vImages it
    // stays unset, so a later call can still start it.
    if (vDrawerArt || !vImages) return;
    vDrawerArt = true;
    const ArtOptions half{.scale = kHalfScale};
    convertMenuArt(*vImages,
                   {{"slidebg", "MSliderBG"},
                    {"slidebar", "MSliderBar"},
                    {"slidebutton", "MSliderButton", Transparent, {.scale = 0.01}},
                    {"button_mail", "MenuButton_Mail"},
                    {"button_trash", "MenuButton_Trash"},
                    {"button_facebook", "MenuButton_Facebook"},
                    {"button_twitter", "MenuButton_Twitter"},
                    Screen::titleRow("options_title", Global::getText("TitleOptions")),
                    Screen::titleRow("music", Global::getText("OptionsMusic"), half),
                    Screen::titleRow("sound", Global::getText("OptionsSound"), half),
                    // Drawn for its pressed size, so that it stays sharp while it grows.
                    boldLabelRow("credits_button", "MenuVYRA_LargeButton2", "txtLabel", Global::getText("titleCredits"),
                                 {.scale = kCreditsPressedScale * kCreditsButtonScale})},
                   vScope, [this] {
                       // Set before the checks, so that even when the page is off the stage or has
                       // no drawer, the next addOptions builds the options page at once. A drawer
                       // already pulled open while the art was converting gets its page shown
                       // here; otherwise the page stays hidden until openOptions.
                       vDrawerReady = true;
                       if (!onStage() || !vOptions || vOptionsScreen) return;
                       buildOptionsScreen();
                       if (isOption && !isCredits) vOptionsScreen->setVisible(true);
                   });
}

// The drawer ---------------------------------------------------------------------------------

void MainMenuVYRA::addOptions()
{
    removeOptions();

    const Vec2 band = bands();
    const Vec2 size = Global::vSize;
    vOptions = Sprite::make();
    // With a design width of 640 and side bands of 40, closed is x 680, the screen's right edge,
    // and open is 680 - 720 = -40, its left edge.
    vOptionsClose = size.x + band.x;
    vOptionsOpen = vOptionsClose - (2 * band.x + size.x);
    vOptions->setPosition(vOptionsClose, size.y / 2);

    // The background picture, covering the whole screen once open and none of it while closed.
    auto bg = Sprite::make();
    vOptions->addChild(bg);
    vOptionBG = bg;
    const double fullW = size.x + 2 * band.x, fullH = size.y + 2 * band.y;
    std::weak_ptr<Sprite> weakBg = bg;
    tweens().delayedCall(vPageScope, 0, [weakBg, fullW, fullH, size, band] {
        auto holder = weakBg.lock();
        if (!holder) return;
        auto pic = assets::loadPicture("bg/bg_options.jpg");
        if (!pic || pic->width() <= 0 || pic->height() <= 0) return;
        auto b = std::make_shared<Bitmap>(pic, true);
        // Cover scaling: for a 720 by 960 screen without top bands and a 640 by 960 picture, s is
        // the larger of 1.125 and 1, the picture becomes 720 by 1080 and y is -480 + (960 - 1080)
        // / 2 = -540, which leaves 60 over at top and bottom. Heights count from the drawer's
        // origin, half way down the design area.
        const double s = std::max(fullW / pic->width(), fullH / pic->height());
        b->setScale(s);
        b->setPosition((fullW - pic->width() * s) / 2, -size.y / 2 - band.y + (fullH - pic->height() * s) / 2);
        holder->addChild(b);
        // The mask cuts off the overhang, which could show over the page while the drawer slides.
        // coverPage expects the picture at child 0 and the mask at child 1, so the order of adding
        // matters; without the mask art it leaves the picture alone.
        if (auto mask = Runtime::get().library().create("WhiteFull")) {
            mask->setScaleX(fullW / size.x);
            mask->setScaleY(fullH / size.y);
            mask->setPosition(0, -size.y / 2 - band.y);
            holder->addChild(mask);
            b->setMask(mask);
        }
    });

    // The tab sits at the drawer's origin, its art reaching left.
    auto tab = picture("options_tirette");
    tab->mouseEnabled = true;
    tab->mouseChildren = false;
    vOptions->addChild(tab);
    vTirette = tab;
    tab->addListener(EventType::MouseDown, vTiretteScope,
                     [this](const Event& e) { onTirettePress(e.stageX, e.touchId); });

    // The drawer's page lays itself out by the sizes of its pictures, so it waits for them.
    if (vDrawerReady) buildOptionsScreen();
    addChild(vOptions);
}

void MainMenuVYRA::removeOptions()
{
    // Uncovering comes first, while vOptionBG still names the holder: page, snow and background
    // would otherwise stay hidden after the drawer that covered them is gone.
    if (vPageCovered) coverPage(false);
    vOptionBG.reset();
    vTiretteScope.cancel();
    vFollowScope.cancel();
    if (vOptionsScreen) vOptionsScreen->endVisit();
    if (vCreditsScreen) vCreditsScreen->endVisit();
    if (vOptions) vOptions->removeFromParent();
    vOptions.reset();
    vOptionsScreen.reset();
    vCreditsScreen.reset();
    vTirette.reset();
    isOption = false;
    isCredits = false;
    vCanTirette = true;
}

void MainMenuVYRA::buildOptionsScreen()
{
    const Vec2 band = bands();
    vOptionsScreen = Screen::create(vImages);
    // The open drawer rests at minus one band, so adding a band here puts the page's left edge at
    // the design area's 0; the vertical offset undoes the drawer's own half height in the same
    // way.
    vOptionsScreen->setPosition(band.x, -Global::vSize.y / 2);
    vOptionsScreen->setVisible(false);
    vOptions->addChild(vOptionsScreen);
    auto& page = *vOptionsScreen;

    // A tap answered after the drawer has closed (the back key came in between) does nothing.
    page.addBack([this](const std::any&) {
        if (isOption && !isCredits) closeOptions();
    }, 0.0833, true, false);
    kit::mcToBitmapAS3Ptr title;
    if (auto it = vImages->find("options_title"); it != vImages->end()) title = it->second;
    page.addTitle(kit::bitmapClip::create(title));

    LangChoiceOptions lo;
    lo.current = Global::vLang ? Global::vLang->vCur : "en";
    lo.open = Global::vLangOpen;
    lo.playSlide = [] {
        if (Global::vGenericSound) Global::vGenericSound->slide();
    };
    lo.changeLang = [](const std::string& code) {
        if (Global::vMain) Global::vMain->changeLang(code);
    };
    page.addSprite(LangChoice::create(std::move(lo)), kLangPos);

    auto label = [this, &page](const char* key, Vec2 pos) {
        auto p = picture(key);
        p->setScale(kHalfScale);
        page.addSprite(p, pos);
    };
    // The setting counts from 0 to 100 and the slider from 0 to 1: 70 gives 0.7, while a stray 130
    // is held at 1.
    auto volume = [](const char* key) { return std::clamp(Global::configNumber(key) / 100.0, 0.0, 1.0); };
    // The knob is converted almost to nothing so that it does not show; it is hidden too.
    auto hideKnob = [](const std::shared_ptr<ScreenSlider>& s) {
        if (s && s->numChildren() > 2) s->childAt(2)->setVisible(false);
    };
    label("music", kMusicLabel);
    hideKnob(page.addSlider(
        kMusicSlider,
        [](double v, bool released) {
            // Saved on release only, so a drag does not write a volume for every step of the
            // finger.
            if (released && Global::vSave) Global::vSave->setMusicVolume(volumeOf(v));
        },
        volume("music_volume")));
    label("sound", kSoundLabel);
    hideKnob(page.addSlider(
        kSoundSlider,
        [](double v, bool released) {
            if (released && Global::vSave) Global::vSave->setSoundVolume(volumeOf(v));
        },
        volume("sound_volume")));

    auto mail = picture("button_mail"), friends = picture("button_facebook"), news = picture("button_twitter");
    // Assigning replaces whatever an earlier drawer left in the list; buildCredits later appends
    // to it. driveKeepsOff reads the entries, which are weak. The trash button is left out, as it
    // opens no link.
    vLinkButtons = {mail, friends, news};
    page.addButtonSprite(mail, kMailPos, [this](const std::any&) {
        if (!isOption || isCredits) return;
        playSimple();
        openLink("mailto:" + settings::supportAddress());
    });
    page.addButtonSprite(picture("button_trash"), kTrashPos, [this](const std::any&) {
        if (isOption && !isCredits) askReset();
    });
    page.addButtonSprite(friends, kFriendsPos, [this](const std::any&) {
        if (!isOption || isCredits) return;
        playSimple();
        openLink(settings::socialPageFriends());
    });
    page.addButtonSprite(news, kNewsPos, [this](const std::any&) {
        if (!isOption || isCredits) return;
        playSimple();
        openLink(settings::socialPageNews());
    });
    auto credits = picture("credits_button");
    credits->setScale(kCreditsButtonScale);
    page.addButtonSprite(credits, kCreditsPos, [this](const std::any&) {
        if (isOption && !isCredits) openCredits();
    });
}

void MainMenuVYRA::onTirettePress(double stageX, int touchId)
{
    if (!vCanTirette || !vOptions || !stage()) return;
    vTirettePressX = stageX;
    Stage* st = stage();
    // Follow the pointer on the whole stage until it is lifted.
    vFollowScope.cancel();
    // Dragging left lowers stageX, so the difference grows: pressed at 600, the drawer opens once
    // the pointer has passed 600 minus the threshold. The threshold is multiplied by vResolution
    // to bring it to stage coordinates, and moves of other fingers are ignored.
    st->addListener(EventType::TouchMove, vFollowScope, [this, touchId](const Event& e) {
        if (e.touchId != touchId || !vCanTirette) return;
        if (vTirettePressX - e.stageX > kTiretteDrag * Global::vResolution) openOptions();
    });
    st->addListener(EventType::MouseUp, vFollowScope, [this, touchId](const Event& e) {
        if (e.touchId == touchId) vFollowScope.cancel();
    });
}

void MainMenuVYRA::openOptions()
{
    if (!vCanTirette || !vOptions) return;
    // Locks the tab until closeOptions or removeOptions frees it, so further moves of the same
    // drag cannot start the slide again.
    vCanTirette = false;
    vFollowScope.cancel();
    // Opened before its art was started behind the page: it is converted now.
    convertDrawerArt();
    // The page may be hidden only when the slide has ended, because until then part of it is still
    // in view beside the drawer.
    tweens().to(vPageScope, vOptions, kSlideSeconds, {{Prop::X, vOptionsOpen}},
                {.onComplete = [this] { coverPage(true); }});
    if (Global::vGenericSound) Global::vGenericSound->slide();
    if (vOptionsScreen) vOptionsScreen->setVisible(true);
    isOption = true;
    if (Global::vAchieve) Global::vAchieve->open();
}

void MainMenuVYRA::closeOptions()
{
    if (!vOptions) return;
    isOption = false;
    // The tab answers again while the drawer is still sliding out, so it can be reopened before
    // the slide ends. The page is uncovered before the slide starts, because it comes into view
    // from the first frame.
    vCanTirette = true;
    coverPage(false);
    // Held weakly, so that the callback neither keeps a removed page alive nor hides the page of a
    // newer drawer.
    std::weak_ptr<Screen> layer = vOptionsScreen;
    tweens().to(vPageScope, vOptions, kSlideSeconds, {{Prop::X, vOptionsClose}},
                {.onComplete = [this, layer] {
                     // Hidden once the slide is over, unless the drawer was opened again.
                     if (auto l = layer.lock(); l && !isOption) l->setVisible(false);
                 }});
    if (Global::vGenericSound) Global::vGenericSound->slide();
}

void MainMenuVYRA::coverPage(bool covered)
{
    // Open and still, the drawer's picture covers the whole screen: the page, the snow and the
    // background beneath it are not drawn, and the picture needs no mask (what lies past the
    // screen's edges is not seen). Closed or sliding, all is as before.
    if (vCurScreen) vCurScreen->setVisible(!covered);
    if (vSnow) vSnow->setVisible(!covered);
    if (Global::vMainBG) Global::vMainBG->setVisible(!covered);
    vPageCovered = covered;
    if (auto* holder = vOptionBG ? vOptionBG->asContainer() : nullptr) {
        if (holder->numChildren() == 2) {
            auto pic = holder->childAt(0), mask = holder->childAt(1);
            pic->setMask(covered ? nullptr : mask);
            // Once it no longer masks, the shape would be drawn as an ordinary child on top of the
            // picture, so it is hidden when the mask is taken off and shown again when it is put
            // back.
            mask->setVisible(!covered);
        }
    }
}

// Tells whether a point lies on a link button that can be seen now. Buttons of a removed page have
// expired or left the stage and are passed over.
bool MainMenuVYRA::driveKeepsOff(double stageX, double stageY) const
{
    for (const auto& weak : vLinkButtons) {
        auto b = weak.lock();
        if (!b || !b->onStage()) continue;
        bool shown = true;
        // A button's own flag stays true when its page is hidden, so every ancestor is checked
        // too: with the credits open, the mail button is itself visible but its page is not.
        for (const DisplayObject* o = b.get(); o; o = o->parent()) shown = shown && o->visible();
        if (shown && b->hitTestPoint(stageX, stageY)) return true;
    }
    return false;
}

void MainMenuVYRA::openLink(const std::string& url) { Runtime::get().openUrl(url); }

void MainMenuVYRA::askReset()
{
    // The page is hidden under the question and comes back on a No to either box; two Yes answers
    // in a row are needed before anything is erased.
    if (vOptionsScreen) vOptionsScreen->setVisible(false);
    playSimple();
    auto showOptions = [this] {
        if (vOptionsScreen && !isCredits) vOptionsScreen->setVisible(true);
    };
    MsgBox::show(*this, {.kind = MsgBox::Kind::YesNo,
                         .text = Global::getText("AskResetFull"),
                         .onClose = [this, showOptions](bool yes) {
                             if (!yes) {
                                 showOptions();
                                 return;
                             }
                             MsgBox::show(*this, {.kind = MsgBox::Kind::YesNo,
                                                  .text = Global::getText("AskResetFullReally"),
                                                  .onClose = [showOptions](bool really) {
                                                      if (!really) {
                                                          showOptions();
                                                          return;
                                                      }
                                                      if (Global::vSave) Global::vSave->resetFull();
                                                      if (Global::vMainBG) Global::vMainBG->clean();
                                                  }});
                         }});
}

// Credits ------------------------------------------------------------------------------------

void MainMenuVYRA::openCredits()
{
    if (vOptionsScreen) vOptionsScreen->setVisible(false);
    if (Global::vGenericSound) Global::vGenericSound->buttonLarge();
    // Set before the art is looked at: a conversion still running checks it when it ends and
    // builds the credits then. Closing in the meantime clears it, so the art is only marked ready
    // and the next opening builds at once.
    isCredits = true;
    if (vCreditsArt) {
        // Built at once, or by the conversion still running from the first opening.
        if (vCreditsReady) buildCredits();
        return;
    }
    vCreditsArt = true;
    // Handed over as the sheet's prepare step, so that the texts become part of the converted
    // picture. The headings are put in capitals here; the music line is left as the language file
    // has it.
    const auto fillSheet = [](MovieClip& sheet) {
        sheet.gotoAndStop(1);
        const bool sans = Global::vLang && Global::vLang->isSans;
        for (auto [field, key] : {std::pair{"txtGame", "creditsGame"}, std::pair{"txtFinancial", "creditsFinancial"},
                                  std::pair{"txtMusic", "creditsMusic"}, std::pair{"txtFont", "creditsFont"}})
            setArtText(sheet, field, upper(Global::getText(key)));
        setArtText(sheet, "txtMusicLine", Global::getText("creditsMusicLine"));
        if (auto f = std::dynamic_pointer_cast<TextField>(sheet.child("txtExtra"))) {
            f->setHtmlText(upper(Global::getText("extraCredits")));
            f->setVisible(!sans);
        }
    };
    const ArtOptions theme{.scale = kThemeScale};
    convertMenuArt(*vImages,
                   {Screen::titleRow("credits_title", Global::getText("titleCredits")),
                    {"credits_screen", "CreditsScreen", Transparent, {.frames = 1, .prepare = fillSheet}},
                    {"button_icon", "MenuButton_Icon", Transparent, theme},
                    {"button_halloween", "MenuButton_Halloween", Transparent, theme},
                    {"button_christmas", "MenuButton_Christmas", Transparent, theme},
                    {"button_valentin", "MenuButton_Valentin", Transparent, theme}},
                   vScope, [this] {
                       vCreditsReady = true;
                       if (onStage() && isCredits && !vCreditsScreen) buildCredits();
                   });
}

void MainMenuVYRA::buildCredits()
{
    if (!vOptions) return;
    const Vec2 band = bands();
    vCreditsScreen = Screen::create(vImages);
    vCreditsScreen->setPosition(band.x, -Global::vSize.y / 2);
    vOptions->addChild(vCreditsScreen);
    auto& page = *vCreditsScreen;

    kit::mcToBitmapAS3Ptr title;
    if (auto it = vImages->find("credits_title"); it != vImages->end()) title = it->second;
    page.addTitle(kit::bitmapClip::create(title));
    page.addBack([this](const std::any&) {
        if (isCredits) closeCredits();
    });
    page.addSprite(picture("credits_screen"), kSheetPos);

    // The live sheet's four link buttons, over its picture.
    if (auto live = Runtime::get().library().create("CreditsScreen")) {
        // The picture was converted from frame 1, with its texts; the link buttons are looked up
        // in frame 2 of a separate live copy. Both are placed at kSheetPos so that the buttons lie
        // over the picture in register.
        live->gotoAndStop(2);
        const std::pair<const char*, std::string> links[] = {{"bKestro", settings::creditsMakerPage()},
                                                             {"bFunder", settings::creditsLibrariesPage()},
                                                             {"bMusic", settings::creditsMusicPage()},
                                                             {"bFont", settings::creditsFontsPage()}};
        for (const auto& [name, url] : links) {
            auto b = live->child(name);
            if (!b) continue;
            b->mouseEnabled = true;
            if (auto* c = b->asContainer()) c->mouseChildren = false;
            const std::string address = url;
            // Added to the same list as the drawer's links, which driveKeepsOff searches.
            // closeCredits leaves the entries in place; they are weak, and a button that is gone
            // or off the stage is skipped there.
            vLinkButtons.push_back(b);
            b->addListener(EventType::Click, vPageScope, [this, address](const Event&) {
                if (isCredits) openLink(address);
            });
        }
        page.addSprite(live, kSheetPos);
    }

    // One button for each look of the year other than the one in force.
    static const std::pair<const char*, const char*> kLooks[] = {{"default", "button_icon"},
                                                                 {"halloween", "button_halloween"},
                                                                 {"christmas", "button_christmas"},
                                                                 {"valentin", "button_valentin"}};
    const std::string now = Global::getPeriod();
    // x moves on only for a button that is shown, so no gap is left: with "halloween" in force the
    // others stand at 0.3, 0.5 and 0.7. A period outside the table would show all four, the last
    // at 0.9.
    double x = 0.3;
    for (const auto& [period, key] : kLooks) {
        if (now == period) continue;
        const std::string look = period;
        page.addButtonSprite(picture(key), {x, kThemeY}, [this, look](const std::any&) {
            if (isCredits) forcePeriod(look);
        }, {}, true, true);
        x += 0.2;
    }
}

void MainMenuVYRA::closeCredits()
{
    playSimple();
    isCredits = false;
    if (vCreditsScreen) {
        // Only the screen goes; vCreditsArt and vCreditsReady stay set, so the next opening
        // rebuilds it from the pictures already converted.
        vCreditsScreen->clearAll();
        vCreditsScreen.reset();
    }
    if (vOptionsScreen) vOptionsScreen->setVisible(true);
}

void MainMenuVYRA::forcePeriod(const std::string& period)
{
    // Stored before the home page is asked for, so that the page built next can find the look
    // already chosen.
    Global::vPeriodForced = period;
    if (Global::vMain) Global::vMain->goMainMenu();
}

} // namespace vyra
