// The home screen's instance, its two pages, the crowd of puppets and the modes it starts.
#include "Menu/MainMenuVYRA.hpp"

#include <algorithm>
#include <cmath>
#include <utility>

#include "Menu/LogoSans.hpp"
#include "Menu/MainBG.hpp"
#include "Menu/Screen.hpp"
#include "Tools/widgets/AppRater.hpp"
#include "Tools/ArtTable.hpp"
#include "Tools/widgets/BoldLabel.hpp"
#include "Tools/Facades.hpp"
#include "Tools/store/NewTag.hpp"
#include "Tools/sound/GenericSound.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/languages/VYRA_Lang.hpp"
#include "Tools/store/VYRA_Save.hpp"
#include "Tools/Shell.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

// The constructor passes this same name to ScreenRegistry::make when it installs the shell's menu
// factory, so the two strings must change together.
VYRA_REGISTER_SCREEN("MainMenuVYRA", MainMenuVYRA);

namespace {

constexpr double kBuildDelay = 0.01;
/// What the first page does not show is converted once the page has popped in (0.2 s).
constexpr double kBehindDelay = 0.25;
constexpr double kLogoMargin = 64;
constexpr double kGameModesResolution = 1.2;
constexpr double kPuppetButtonScale = 0.6;
// Places in this group are fractions of the page, while slots and card positions are in design
// units. buildCrowd and buildGameModes convert between the two.
const Vec2 kLogoPos{0.5, 0.13};
const Vec2 kQuickPos{0.5, 0.728};
const Vec2 kModesPos{0.5, 0.836};
const Vec2 kPlayersPos{0.5, 0.945};
/// The crowd's layer is placed at the page's centre so that it pops in from there; its
/// puppets stand at their slots in design units.
const Vec2 kCrowdPos{0.5, 0.5};
// The full width of the random offset, not its reach: buildCrowd multiplies it by a number centred
// on zero, so a puppet moves at most 16 units to either side.
constexpr double kCrowdJitter = 32;
/// A badge sits this far inside its button's top-right corner.
constexpr double kBadgeInset = 12;
/// The game-modes page: row headers at the left, cards in two rows.
constexpr double kHeaderX = 52;
constexpr double kRowTwoY = 400, kRowMoreY = 656;

Tweens& tweens() { return Runtime::get().tweens(); }

} // namespace

void MainMenuVYRA::registerArtScripts()
{
    // Remembers which library already has the script, so later menu instances don't register it
    // again, while a library at another address gets its own registration.
    static const Library* done = nullptr;
    Library& lib = Runtime::get().library();
    if (done == &lib) return;
    done = &lib;
    lib.registerScript("Splash_Puppet_Container", 10, [](MovieClip& clip) {
        static const int kStarts[3] = {20, 65, 105};
        // The min keeps the index inside kStarts even if the random number reached 1. With 0.5
        // here the idle is floor(1.5) = 1, and with 0.5 again for k the clip jumps to 65 + 15 =
        // frame 80.
        const int idle = std::min(2, int(std::floor(3 * kit::Toolz::random())));
        clip.setVar("lRandom", Value(double(idle)));
        const int k = std::min(29, int(std::floor(30 * kit::Toolz::random())));
        clip.gotoAndPlay(kStarts[idle] + k);
    });
}

namespace {

/// The "new" badge of (type, num) on the top-right corner of a button, while it is stored.
void addBadge(const std::shared_ptr<DisplayObject>& button, int type, int num)
{
    auto* holder = button ? button->asContainer() : nullptr;
    if (!holder || !Global::vNewTag || !Global::vNewTag->isNew(type, num)) return;
    // The box is measured in the button's own coordinates, because the badge becomes the button's
    // child and must keep its corner wherever the page places the button.
    const Rect box = button->getBounds(button.get());
    auto tag = Global::vNewTag->getTag(1, box.right() - kBadgeInset, box.top() + kBadgeInset);
    tag->name = "newTag";
    holder->addChild(tag);
}

void playButtonLarge()
{
    if (Global::vGenericSound) Global::vGenericSound->buttonLarge();
}
void playButtonSimple()
{
    if (Global::vGenericSound) Global::vGenericSound->buttonSimple();
}

} // namespace

// Columns are number, mode class, players and rounds. The number counts from 1 without gaps and
// does several jobs: the frame of the card art, the suffix of image and text keys, the badge
// number and, less one, the index into kCards and vModeButtons. Keep the rows in that order.
const MainMenuVYRA::ModeButton MainMenuVYRA::kModes[4] = {
    {1, "DuelEndless", 2, 1},
    {2, "TicTacToe", 2, 1},
    {3, "HotSeat", 4, 2},
    {4, "League", 4, 1},
};

const std::vector<Vec2>& MainMenuVYRA::otherSlots()
{
    static const std::vector<Vec2> slots{{176, 610}, {82, 514}, {146, 413}, {498, 413}, {561, 509}, {465, 607}};
    return slots;
}

// The class names returned for the four game modes must equal the cls strings of kModes, since
// runPendingMode finds the card by comparing them.
std::string MainMenuVYRA::modeClassOf(const std::string& name)
{
    if (name == "quick") return "SimplePlay";
    if (name == "duel") return "DuelEndless";
    if (name == "tictactoe") return "TicTacToe";
    if (name == "hotseat") return "HotSeat";
    if (name == "league") return "League";
    return "";
}

// Clamping comes first, so 1.7 gives 100 and a negative value gives 0. For 0.125 the sum is 12.5 +
// 0.5, which floors to 13.
int MainMenuVYRA::volumeOf(double v) { return int(std::floor(100 * std::clamp(v, 0.0, 1.0) + 0.5)); }

std::shared_ptr<MainMenuVYRA> MainMenuVYRA::create() { return std::make_shared<MainMenuVYRA>(); }

MainMenuVYRA::MainMenuVYRA()
{
    name = "MainMenuVYRA";
    // The factory captures nothing, so keeping it in the global does not keep this instance alive.
    Global::vCurMenu = [] { return ScreenRegistry::make("MainMenuVYRA"); };
    Global::vCurMenuName = "MainMenuVYRA";
    Global::vGameMode.reset();
    Global::startInterfaceMusic();
}

// Covers an instance that still holds its sans logo when it dies. onStageRemoved resets the
// pointer after destroying the logo, so the same logo is not destroyed twice.
MainMenuVYRA::~MainMenuVYRA()
{
    if (vLogoSans) vLogoSans->destroyAll();
}

// Build --------------------------------------------------------------------------------------

void MainMenuVYRA::init()
{
    registerArtScripts();
    // The build waits for a short scoped call instead of running inside init, and looks at the
    // stage again because the screen may have left in between.
    tweens().delayedCall(vScope, kBuildDelay, [this] {
        if (onStage()) build();
    });
}

void MainMenuVYRA::build()
{
    // The cache belongs to this instance and is handed to each Screen it creates. The keys given
    // to the conversion below are the ones picture() looks up, so a renamed key has to change in
    // both places.
    vImages = std::make_shared<ImageCache>();
    convertMenuArt(*vImages,
                   {{"logo_front", "Splash_Logo_Front", Transparent, {.margin = kLogoMargin}},
                    boldLabelRow("singleplay", "MenuVYRA_LargeButton2", "txtLabel", Global::getText("MenuSimplePlay")),
                    boldLabelRow("tournaments", "MenuVYRA_LargeButton2", "txtLabel", Global::getText("MenuGameMode")),
                    {"button_puppet", "MenuButton_Puppet", Transparent, {.scale = kPuppetButtonScale}},
                    {"button_back", "MenuButton_Back"},
                    // Of the drawer, only its tab shows on the page; the rest comes behind the first page.
                    {"options_tirette", "Options_Tirette"}},
                   vScope, [this] { onImagesReady(); });
}

void MainMenuVYRA::onImagesReady()
{
    if (!onStage() || !Global::vSave) return;
    Global::vSave->getSplashUsers(
        vScope.guard(std::function<void(std::vector<UserPtr>)>([this](std::vector<UserPtr> users) { onUsers(users); })));
}

// Fixes the list of players for the life of the instance, then prepares their puppets in two
// chained steps. The crowd is built from vCurUsers, so the filtering and trimming have to come
// before it is stored.
void MainMenuVYRA::onUsers(std::vector<UserPtr> users)
{
    if (!onStage()) return;
    // Only human players stand in the crowd.
    users.erase(std::remove_if(users.begin(), users.end(), [](const UserPtr& u) { return !u || u->isIA(); }),
                users.end());
    if (users.empty()) {
        // No player at all: the player list, and nothing of the home page.
        if (Global::vMain) Global::vMain->launchMenuByName("UserList");
        return;
    }
    // Seven is one front place plus the six of otherSlots, so each player kept here has a slot.
    if (users.size() > kMaxUsers) users.resize(kMaxUsers);
    vCurUsers = users;
    // The first player is prepared as a live puppet, and only then are the others prepared as
    // snapshots. The list is known to be non-empty here, so front() and begin() + 1 are valid;
    // with a single player the second list is simply empty.
    MyPuppet::prepareUsers({vCurUsers.front()}, vScope.guard(std::function<void()>([this] {
                               MyPuppet::Users others(vCurUsers.begin() + 1, vCurUsers.end());
                               MyPuppet::prepareUsersHome(
                                   others, vScope.guard(std::function<void(MyPuppet::Snapshots)>(
                                               [this](MyPuppet::Snapshots shots) {
                                                   for (auto& [id, conv] : shots) {
                                                       // buildCrowd rebuilds this key from the user's id,
                                                       // so both must use the same prefix. Without a cache
                                                       // to own it, the conversion is released at once.
                                                       if (vImages) (*vImages)["puppet_" + std::to_string(id)] = conv;
                                                       else if (conv) conv->destroyAll();
                                                   }
                                                   onPuppetsReady();
                                               })));
                           })));
}

void MainMenuVYRA::onPuppetsReady()
{
    if (!onStage()) return;
    vBuilt = true;
    // Scheduled before the shortcut is tested, so the drawer's art is converted whichever page
    // comes first.
    tweens().delayedCall(vScope, kBehindDelay, [this] {
        if (onStage()) convertDrawerArt();
    });
    // The shortcut works once: it is cleared before the page opens, so the next instance starts on
    // the home page unless it is set again.
    if (Global::vShortCutGameModes) {
        Global::vShortCutGameModes = false;
        showGameModes();
        return;
    }
    buildHome();
}

// Undoes what outlives the page and stops what is still pending. The scopes are cancelled before
// the logo is released, so that a late answer cannot bring in a new one afterwards.
void MainMenuVYRA::onStageRemoved()
{
    // The background layer is shared: it shows again whatever the drawer did.
    if (vPageCovered) coverPage(false);
    if (vCurScreen) vCurScreen->endVisit();
    if (vOptionsScreen) vOptionsScreen->endVisit();
    if (vCreditsScreen) vCreditsScreen->endVisit();
    vScope.cancel();
    vPageScope.cancel();
    vTiretteScope.cancel();
    vFollowScope.cancel();
    if (vLogoSans) vLogoSans->destroyAll();
    vLogoSans.reset();
    // With no page set, the back key does nothing on this instance.
    vPage = Page::None;
}

// Pages --------------------------------------------------------------------------------------

std::shared_ptr<DisplayObject> MainMenuVYRA::picture(const std::string& key, int frame) const
{
    // A key that is not in the cache leaves this null, and the clip is still created from it. The
    // clip is then wrapped in a Sprite, which gives addBadge a container to hang its badge on and
    // callers one object to place.
    kit::mcToBitmapAS3Ptr conv;
    if (vImages) {
        auto it = vImages->find(key);
        if (it != vImages->end()) conv = it->second;
    }
    auto p = kit::bitmapClip::create(conv);
    p->gotoAndStop(frame);
    auto holder = Sprite::make();
    holder->addChild(p);
    return holder;
}

// Replaces the page layer with an empty one and forgets the old buttons. It leaves vPage alone, so
// each caller sets it right after. An empty vModeButtons also tells onBackButton and driveOpenMode
// that the cards are not there yet, so it must be cleared here.
void MainMenuVYRA::newScreen()
{
    vPageScope.cancel();
    removeOptions();
    if (vCurScreen) {
        vCurScreen->clearAll();
        vCurScreen->removeFromParent();
    }
    vQuickButton.reset();
    vModesButton.reset();
    vModeButtons.clear();
    vHomeUsers.reset();
    vCurScreen = Screen::create(vImages);
    addChild(vCurScreen);
}

// Runs at the first show and at each return from the game modes, so it resets the drawer flags and
// builds everything again from the cached images and the stored players.
void MainMenuVYRA::buildHome()
{
    if (!onStage()) return;
    if (Global::vAchieve) Global::vAchieve->initAfterAll();
    newScreen();
    vPage = Page::Home;
    isOption = false;
    isCredits = false;
    const std::string period = Global::getPeriod();
    if (Global::vMainBG) {
        if (period == "valentin") Global::vMainBG->setBG("bg/home_01_valentin.jpg", false);
        else if (period == "halloween") Global::vMainBG->setBG("bg/home_01_halloween.jpg", false);
        else Global::vMainBG->setBG("bg/home_01.jpg", false);
    }
    if (Global::vStats) Global::vStats->Stats_PageView("Home");

    buildCrowd();
    addLogo();

    // Looked up once and captured: when the mode is not registered the button is still drawn, but
    // its action returns before playing a sound or counting a page view.
    const bool quickBuilt = !!ModeRegistry::factory("SimplePlay");
    auto quick = picture("singleplay");
    vCurScreen->addButtonSprite(
        quick, kQuickPos,
        [this, quickBuilt](const std::any&) {
            if (!quickBuilt) return;
            playButtonLarge();
            if (Global::vStats) Global::vStats->Stats_PageView("LetsPlay");
            startMode("SimplePlay", 2, 1);
        },
        {}, quickBuilt, true);
    Global::adjustPos(*quick, 0, 0.5);
    vQuickButton = quick;

    auto modes = picture("tournaments");
    // This is the same type and number that showGameModes removes, so opening that page clears the
    // badge for the next build of the home page.
    addBadge(modes, NewTag::kTypeGameModes, 0);
    vCurScreen->addButtonSprite(modes, kModesPos, [this](const std::any&) { showGameModes(); }, {}, true, true);
    Global::adjustPos(*modes, 0, 0.5);
    vModesButton = modes;

    auto players = picture("button_puppet");
    vCurScreen->addButtonSprite(players, kPlayersPos, [this](const std::any&) { openUserList(); }, {}, false, true);
    Global::adjustPos(*players, 0, 0.5);

    if (Global::vMain) Global::vMain->checkUnlocked();
    // The rating prompt is asked at every build of the page (made again if it went away).
    if (!Global::vAppRater) Global::vAppRater = std::make_shared<AppRater>();
    Global::vAppRater->askPending();
    addOptions();

    if (period == "christmas") {
        // One snow layer serves the whole instance and is added again on each return home. Its
        // mouse handling is turned off so that taps reach the buttons beneath it.
        if (!vSnow) vSnow = Snow::create();
        addChild(vSnow);
        vSnow->mouseEnabled = false;
        vSnow->mouseChildren = false;
    }
}

void MainMenuVYRA::buildCrowd()
{
    auto crowd = Sprite::make();
    // The crowd's layer sits at this point, so it is subtracted from each puppet's position to
    // bring the puppet back to its slot on the page.
    const Vec2 origin = Screen::placeOf(kCrowdPos);
    // The six slots in a new random order each build; a copy is shuffled, the table stays whole.
    std::vector<Vec2> slots = otherSlots();
    slots = kit::Toolz::shuffleTab(slots);
    // The front place is inserted after the shuffle, so index 0 always belongs to the first player
    // and only the other six places change.
    slots.insert(slots.begin(), Vec2{kFirstSlotX, kFirstSlotY});

    struct Placed {
        double y;
        std::shared_ptr<DisplayObject> o;
    };
    std::vector<Placed> placed;
    for (size_t i = 0; i < vCurUsers.size() && i < slots.size(); ++i) {
        const auto& user = vCurUsers[i];
        if (i == 0) {
            // Only the first player is a live, animated puppet; the rest are bitmap snapshots
            // inside an art container.
            auto doll = user->getPuppet(MyPuppet::ANIM_WIN);
            doll->setScale(kFirstScale);
            doll->setPosition(slots[0].x - origin.x, slots[0].y - origin.y);
            placed.push_back({slots[0].y, doll});
            continue;
        }
        auto holder = Runtime::get().library().create("Splash_Puppet_Container");
        if (!holder) continue;
        auto shot = kit::bitmapClip::create((*vImages)["puppet_" + std::to_string(user->getId())]);
        shot->setScale(kSnapshotScale);
        // The snapshot hangs inside the container's mcPuppet child, not on the container itself.
        // If the art has no such child, the holder is still placed but carries no snapshot.
        if (auto inner = holder->child("mcPuppet"))
            if (auto* c = inner->asContainer()) c->addChild(shot);
        // With a random number of 0.75 the offset is 32 * 0.25 = 8, so a slot at x 176 puts its
        // puppet at 184.
        const double x = slots[i].x + kCrowdJitter * (kit::Toolz::random() - 0.5);
        const double y = slots[i].y + kCrowdJitter * (kit::Toolz::random() - 0.5);
        holder->setPosition(x - origin.x, y - origin.y);
        // Starting at this label leads the holder to the frame script of registerArtScripts, which
        // picks its idle, so neighbours don't all move in step.
        holder->gotoAndPlay(std::string("anim"));
        // Depth follows the shifted y, not the slot's own. A puppet of the slot at 610 moved down
        // by 8 stands at 618 and is drawn in front of the first player at 612.
        placed.push_back({y, holder});
    }
    // The lower on screen, the more in front.
    std::stable_sort(placed.begin(), placed.end(), [](const Placed& a, const Placed& b) { return a.y < b.y; });
    for (auto& p : placed) crowd->addChild(p.o);
    vHomeUsers = crowd;
    // The whole crowd is one button: a tap on any of its puppets opens the player list.
    vCurScreen->addButtonSprite(crowd, kCrowdPos, [this](const std::any&) { openUserList(); }, {}, false, true);
}

// Takes one of two routes: a logo drawn from text, which may arrive after this call returns, or
// the art logo, whose back comes straight from the library and whose front is a cached bitmap
// added over it.
void MainMenuVYRA::addLogo()
{
    if (Global::vLang && Global::vLang->isSans) {
        // The logo of the words of the language file, drawn in the system's font.
        if (vLogoSans) vLogoSans->destroyAll();
        vLogoSans.reset();
        // A weak reference lets the callback recognise the page that asked without keeping it
        // alive once it has been replaced.
        std::weak_ptr<Screen> page = vCurScreen;
        LogoSans::getInstance().createLogoSans(
            Global::getText("txtLogoSans", false), Global::vResolution,
            vScope.guard(std::function<void(std::shared_ptr<kit::mcToBitmapAS3>)>(
                [this, page](std::shared_ptr<kit::mcToBitmapAS3> logo) {
                    auto shown = page.lock();
                    if (!logo) return;
                    // A logo that comes back for a page since replaced is released here, as the
                    // newer home page has asked for its own.
                    if (!onStage() || !shown || shown != vCurScreen) {
                        logo->destroyAll();
                        return;
                    }
                    if (vLogoSans) vLogoSans->destroyAll();
                    vLogoSans = logo;
                    auto p = kit::bitmapClip::create(logo);
                    shown->addSprite(p, kLogoPos);
                    Global::adjustPos(*p, 0, -0.5);
                    vLogoShown = p;
                })));
        return;
    }
    auto& lib = Runtime::get().library();
    if (auto back = lib.create("Splash_Logo_Back")) {
        vCurScreen->addSprite(back, kLogoPos);
        Global::adjustPos(*back, 0, -0.5);
    }
    auto front = picture("logo_front");
    vCurScreen->addSprite(front, kLogoPos);
    Global::adjustPos(*front, 0, -0.5);
    vLogoShown = front;
}

void MainMenuVYRA::openUserList()
{
    playButtonSimple();
    // The page vanishes at once; the player list follows after the shell's delay.
    newScreen();
    // Until the player list takes over, neither the back key nor the driver finds a page to act
    // on.
    vPage = Page::None;
    if (Global::vMain) Global::vMain->launchMenuByName("UserList");
}

// Does nothing when the class is not registered or there is no shell, so callers need not test for
// either.
void MainMenuVYRA::startMode(const std::string& cls, int players, int rounds)
{
    auto make = ModeRegistry::factory(cls);
    if (!make || !Global::vMain) return;
    Global::vMain->launchGameMode(make, players, rounds, GameChoices::CHOICE_LOSER);
}

// The first visit converts the page's art and builds the page in the callback; later visits build
// at once from the cache. The game-modes button, the driver's press on it and the shortcut of
// onPuppetsReady all come through here.
void MainMenuVYRA::showGameModes()
{
    if (!onStage()) return;
    Global::startInterfaceMusic();
    playButtonLarge();
    if (Global::vNewTag && Global::vNewTag->isNew(NewTag::kTypeGameModes, 0))
        Global::vNewTag->removeTag(NewTag::kTypeGameModes, 0);
    if (vGameModesArt) {
        buildGameModes();
        return;
    }
    // Set when the conversion starts, not when it ends. The early branch above is still not
    // reached too soon, because the waiting page has no buttons and onBackButton ignores the key
    // until the cards exist.
    vGameModesArt = true;
    const ArtOptions cards{.scale = kGameModesResolution};
    std::vector<ArtEntry> table;
    for (const auto& m : kModes) {
        const std::string n = std::to_string(m.n);
        ArtOptions card = cards;
        card.frames = n;
        // The number and its text are captured by value, since the local string is gone when the
        // loop moves on.
        card.prepare = [frame = m.n, n](MovieClip& clip) {
            clip.gotoAndStop(frame);
            setBoldLabel(clip, "txtTitle", Global::getText("txtGameModeTitle_" + n));
        };
        table.push_back({"gamemodebutton_" + n, "GameModeButton", Transparent, card});
    }
    for (int n : {2, 3}) {
        ArtOptions head = cards;
        head.prepare = [n](MovieClip& clip) {
            if (auto f = std::dynamic_pointer_cast<TextField>(clip.child("txtTitle")))
                f->setText(Global::getText("txtGameModeNbPlayer_" + std::to_string(n), false));
        };
        table.push_back({"gamemodenb_" + std::to_string(n), "GameModeNbPlayers", Transparent, head});
    }
    table.push_back(Screen::titleRow("title_gamemode", Global::getText("MenuGameMode")));
    // The page waits for its art; the home page is gone meanwhile.
    newScreen();
    // Names the page before its art is there, which lets the callback check that it is still
    // wanted and lets driveOpenMode store a request meanwhile.
    vPage = Page::GameModes;
    convertMenuArt(*vImages, table, vScope, [this] {
        if (onStage() && vPage == Page::GameModes) buildGameModes();
    });
}

void MainMenuVYRA::buildGameModes()
{
    if (Global::vStats) Global::vStats->Stats_PageView("GameModes");
    newScreen();
    vPage = Page::GameModes;
    isOption = false;
    isCredits = false;
    if (Global::vMainBG)
        Global::vMainBG->setBG(Global::getPeriod() == "halloween" ? "bg/bg_gamemode_halloween.jpg" : "bg/bg_gamemode.jpg",
                               false);
    vCurScreen->addBack([this](const std::any&) {
        playButtonSimple();
        buildHome();
    });
    {
        kit::mcToBitmapAS3Ptr conv;
        if (auto it = vImages->find("title_gamemode"); it != vImages->end()) conv = it->second;
        vCurScreen->addTitle(kit::bitmapClip::create(conv));
    }

    const Vec2 size = Global::vSize;
    // Turns design units into the fractions addSprite takes: the header's x is 52 divided by the
    // page width.
    vCurScreen->addSprite(picture("gamemodenb_2"), {kHeaderX / size.x, kRowTwoY / size.y});
    vCurScreen->addSprite(picture("gamemodenb_3"), {kHeaderX / size.x, kRowMoreY / size.y});

    // Indexed by mode number less one. The upper row holds the two modes for two players, the
    // lower row hot seat and league, level with the headers at 400 and 656.
    static const Vec2 kCards[4] = {{208, 400}, {464, 400}, {208, 656}, {464, 656}};
    for (const auto& m : kModes) {
        auto card = picture("gamemodebutton_" + std::to_string(m.n));
        const std::string cls = m.cls;
        const int players = m.players, rounds = m.rounds, n = m.n;
        addBadge(card, NewTag::kTypeMode, n);
        vCurScreen->addButtonSprite(
            card, {kCards[m.n - 1].x / size.x, kCards[m.n - 1].y / size.y},
            [this, cls, players, rounds, n](const std::any&) {
                playButtonLarge();
                if (Global::vNewTag && Global::vNewTag->isNew(NewTag::kTypeMode, n))
                    Global::vNewTag->removeTag(NewTag::kTypeMode, n);
                startMode(cls, players, rounds);
            },
            {}, false, true);
        vModeButtons.push_back(card);
    }
    // Moves the snow left from the home page to just behind the new page; the max keeps the index
    // from going below zero.
    if (vSnow && vSnow->parent() == this) setChildIndex(vSnow.get(), std::max<int>(0, childIndex(vCurScreen.get()) - 1));
    // Must stay last, because a waiting request presses one of the cards stored above.
    runPendingMode();
}

// Back key and the driver -------------------------------------------------------------------

void MainMenuVYRA::onBackButton()
{
    switch (vPage) {
    case Page::GameModes:
        if (vModeButtons.empty()) return; // its art is still being converted
        buildHome();
        return;
    case Page::Home:
        // The credits open from the drawer, so they close first; a second press closes the drawer
        // and a third leaves the application.
        if (isOption && isCredits) {
            closeCredits();
            return;
        }
        if (isOption) {
            closeOptions();
            return;
        }
        Runtime::get().quit();
        return;
    case Page::None: return;
    }
}

// Sends a touch begin and then a tap at the button's own origin, so the driver goes through the
// same listeners as a finger and not around them.
void MainMenuVYRA::pressButton(const std::shared_ptr<DisplayObject>& button)
{
    if (!button) return;
    const Vec2 at = button->localToGlobal({0, 0});
    Event e;
    e.type = EventType::TouchBegin;
    e.stageX = at.x;
    e.stageY = at.y;
    e.isPrimary = true;
    e.target = button.get();
    button->dispatch(e);
    e.type = EventType::TouchTap;
    button->dispatch(e);
}

bool MainMenuVYRA::driveOpenMode(const std::string& modeName)
{
    const std::string cls = modeClassOf(modeName);
    if (cls.empty() || !ModeRegistry::factory(cls) || !onStage()) return false;
    if (vPage == Page::Home && vQuickButton && !isOption) {
        if (modeName == "quick") {
            pressButton(vQuickButton);
            return true;
        }
        // Stored before the press: with the art already cached, the press builds the page at once
        // and runPendingMode reads this at the end of that build.
        vPendingMode = modeName;
        pressButton(vModesButton);
        return true;
    }
    if (vPage == Page::GameModes && modeName != "quick") {
        vPendingMode = modeName;
        // With the cards in place the request runs now; otherwise buildGameModes runs it when the
        // art is in.
        if (!vModeButtons.empty()) runPendingMode();
        return true;
    }
    return false;
}

void MainMenuVYRA::runPendingMode()
{
    if (vPendingMode.empty()) return;
    // Emptied before the press, so one request starts at most one mode, and a request that finds
    // another page is dropped. For "hotseat" the class is HotSeat, number 3, so the card at index
    // 2 is pressed.
    const std::string pending = std::exchange(vPendingMode, std::string());
    if (vPage != Page::GameModes) return;
    for (const auto& m : kModes)
        if (modeClassOf(pending) == m.cls && size_t(m.n - 1) < vModeButtons.size()) pressButton(vModeButtons[m.n - 1]);
}

} // namespace vyra
