// The duel intro's choice of the next game: the roulette, the pick of three and the two-sided
// mosaic (the given game lies with the rest of the intro).
#include <algorithm>
#include <cmath>
#include <utility>

#include "GameMode/DuelIntro.hpp"
#include "GameMode/GameMode.hpp"
#include "Global.hpp"
#include "Tools/Facades.hpp"
#include "Tools/sound/GenericSound.hpp"
#include "Tools/store/NewTag.hpp"
#include "Tools/store/VYRA_Save.hpp"
#include "VYRA_Games.hpp"
#include "Games/GameXXX.hpp"
#include "bitmapkit/Ticks.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/display/Stage.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

namespace {
constexpr double kCentreX = 320;
// Both icon places lie 240 units from kMiddle (480 + 240 and 480 - 240), so the two sides get
// mirrored layouts.
constexpr double kIconY0 = 720;
constexpr double kIconY1 = 240;
constexpr double kIconScale = 0.8;
// Seconds between a pick and its hand-over, during which the bump of the chosen icon can be seen.
constexpr double kPickWait = 1;
constexpr double kHideTime = 0.15;

// Roulette: the wait grows by 1.3 a step from 0.004 s; at 0.4 s or more it draws its game.
constexpr double kShuffleStart = 0.004;
// From 0.004 s the waits run 0.0052, 0.00676 and so on. The 17th is about 0.346 s and still shows
// a passing icon; the 18th, about 0.45 s, reaches the stop value and draws the game, roughly 1.5 s
// after the start.
constexpr double kShuffleGrow = 1.3;
constexpr double kShuffleStop = 0.4;

// Pick of three.
constexpr double kLoserX[3] = {128, 320, 512};
constexpr double kIAChooseWait = 2;
// Weight of chance in the computer's choice: a random number times this is added to a game's
// vIAEval.
constexpr double kIAChooseSpread = 5;

// Mosaic.
constexpr double kStripY0 = 748.8;
// Mirrors kStripY0 about the middle: 480 + 268.8 and 480 - 268.8.
constexpr double kStripY1 = 211.2;
constexpr double kTileDX = 104;
constexpr double kTileDY = 101;
constexpr double kTileScale = 0.46;
constexpr double kShadeAlpha = 0.8;
// Alpha of the whole tile on a page not in front, applied on top of its overlay, whose own alpha
// is kShadeAlpha.
constexpr double kShadeTileAlpha = 0.65;
constexpr double kShadeFade = 0.3;
constexpr double kPageSlide = 0.3;
/// The shade of a page that holds a new game lightens to this and back, once a period.
constexpr double kNewPageShadeAlpha = 0.15;
// Seconds for one way of the pulse. The tween runs back and forth, so darkest to lightest and back
// takes 1.2 s.
constexpr double kNewPagePulse = 0.6;
// A fraction of the page width, not units: 0.2 * 530 gives a swing of 106.
constexpr double kBounce = 0.2;
constexpr double kBounceTime = 0.1;
// In milliseconds, to match now(); the tween times above are in seconds.
constexpr int64_t kSwipeRenew = 200;
constexpr double kBackdropScale = 50;
constexpr Vec2 kAchievePos{320, 480};

Tweens& tweens() { return Runtime::get().tweens(); }

// Makes a new clip from converted art on each call, so one image can stand in many places at once.
// It returns null when the key is absent or its entry is null; the callers here test for that and
// go on without the picture.
std::shared_ptr<kit::bitmapClip> player(const ImageCache& images, const std::string& key)
{
    auto it = images.find(key);
    if (it == images.end() || !it->second) return nullptr;
    return kit::bitmapClip::create(it->second);
}

/// The id of the music a game plays: its own, or the one its record borrows.
std::string musicOf(const MyGame& game) { return std::to_string(game.vMusic != 0 ? game.vMusic : game.vId); }

int64_t now() { return kit::nowMs(); }
} // namespace

std::string DuelIntro::choiceName() const
{
    // vChoiceName keeps its text after a cancel, so the flags decide whether it may still be
    // reported.
    if (!vChoiceStarted || vCancelled) return {};
    return vChoiceName;
}

// Matches by pointer first, then by id, so a different object for the same game is still found. A
// null game or one outside the list gives -1, which callers must test before using the result as
// an index. Positions hold only for the current order of vGames: shuffle first, look up
// afterwards.
int DuelIntro::positionOf(const std::shared_ptr<MyGame>& game) const
{
    for (size_t i = 0; i < vGames.size(); ++i)
        if (vGames[i] == game || (game && vGames[i]->vId == game->vId)) return static_cast<int>(i);
    return -1;
}

// Builds one side's pile of icons, with the backdrop as child 0 and one hidden icon for each entry
// of vGames, in list order. showIcon relies on that order, so vGames must already be shuffled when
// this runs and must not be reordered while the stack is in use.
std::shared_ptr<Sprite> DuelIntro::addGameStack(int side)
{
    auto stack = Sprite::make();
    stack->name = side == 0 ? "stack0" : "stack1";
    if (auto bg = player(vImages, "gameiconbg")) stack->addChild(bg);
    for (const auto& game : vGames) {
        auto icon = game->getIcon();
        icon->setVisible(false);
        stack->addChild(icon);
    }
    stack->setPosition(kCentreX, side == 0 ? kIconY0 : kIconY1);
    // Side 1 is turned upside down so that it reads upright for a player at the opposite end of
    // the screen.
    stack->setRotation(side == 0 ? 0 : 180);
    stack->setScale(kIconScale);
    addChild(stack);
    return stack;
}

// Shows one icon of a stack and hides the others. Index 2, for example, makes child 3 visible. An
// index of -1 matches no child, so it leaves just the backdrop.
void DuelIntro::showIcon(const std::shared_ptr<Sprite>& stack, int index)
{
    if (!stack) return;
    // The first child is the backdrop; the icons follow in list order.
    const size_t n = stack->numChildren();
    for (size_t i = 1; i < n; ++i)
        if (auto c = stack->childAt(i)) c->setVisible(static_cast<int>(i) - 1 == index);
}

// Shrinks the stack to nothing but leaves it in the display list, so its listener stays attached;
// the vPicked test in onIconLooserChoice is what turns later touches away.
void DuelIntro::hideIcon(const std::shared_ptr<DisplayObject>& stack)
{
    if (stack) tweens().to(vScope, stack, kHideTime, {{Prop::Scale, 0}});
}

// The common end of the three choices in this code. It records the game at once, which blocks a
// second pick of three, then waits kPickWait before calling launchGame. The delayed call keeps the
// game alive but holds the intro weakly, so the wait does not extend the intro's life.
void DuelIntro::pickWith(std::shared_ptr<MyGame> game)
{
    vPicked = game;
    if (Global::vGenericSound) Global::vGenericSound->gamepick();
    std::weak_ptr<DuelIntro> weak = std::static_pointer_cast<DuelIntro>(self());
    tweens().delayedCall(vScope, kPickWait, [weak, game] {
        if (auto d = weak.lock()) d->launchGame(game);
    });
}

// Roulette ----------------------------------------------------------------------------------------

void DuelIntro::goChoiceRandom()
{
    vChoiceName = "roulette";
    // The registry's list stays as it is: the roulette shuffles its own copy.
    std::vector<std::shared_ptr<MyGame>> games = vGames;
    // Both stacks and vShuffleNum index this shuffled order, so it has to be set before
    // addGameStack runs.
    vGames = kit::Toolz::shuffleTab(games);
    if (vGames.empty() || !Global::vGames) {
        // With nothing to draw, the flags are set before the null answer goes out, so whatever the
        // callback does already finds the choice closed.
        vRunning = false;
        vCancelled = true;
        finishGame(nullptr);
        return;
    }
    vStacks = {addGameStack(0), addGameStack(1)};
    // The first step adds one before showing, so starting at -1 makes it show icon 0.
    vShuffleNum = -1;
    vShuffleDelay = kShuffleStart;
    nextShuffle();
}

// One tick of the roulette, which calls itself again through a delayed call. While the wait is
// short it shows the next icon in vGames, wrapping at the end; the passing icons have no influence
// on the result. Once the wait reaches kShuffleStop it draws the real game from the registry,
// shows it and leaves the decision to afterShuffle. A cancel between two ticks stops the chain at
// the first test.
void DuelIntro::nextShuffle()
{
    if (vCancelled || !vRunning) return;
    vShuffleDelay *= kShuffleGrow;
    if (Global::vGenericSound) Global::vGenericSound->tictac();
    std::weak_ptr<DuelIntro> weak = std::static_pointer_cast<DuelIntro>(self());
    if (vShuffleDelay < kShuffleStop) {
        vShuffleNum = (vShuffleNum + 1) % static_cast<int>(vGames.size());
        for (auto& s : vStacks) showIcon(s, vShuffleNum);
        tweens().delayedCall(vScope, vShuffleDelay, [weak] {
            if (auto d = weak.lock()) d->nextShuffle();
        });
        return;
    }
    vShuffleGame = Global::vGames ? Global::vGames->getNextRandomGame() : nullptr;
    // A null draw is tried once more; a second null is left for afterShuffle to handle.
    if (!vShuffleGame) vShuffleGame = Global::vGames ? Global::vGames->getNextRandomGame() : nullptr;
    const int at = positionOf(vShuffleGame);
    // A drawn game that is not in vGames leaves the last passing icon on show instead of blanking
    // both stacks.
    if (at >= 0) vShuffleNum = at;
    for (auto& s : vStacks) showIcon(s, vShuffleNum);
    tweens().delayedCall(vScope, vShuffleDelay, [weak] {
        if (auto d = weak.lock()) d->afterShuffle();
    });
}

// Accepts the drawn game or sends the roulette back for another. It runs one wait after the draw,
// so the icon has been visible for a moment, and has to test again for a cancel made in that time.
void DuelIntro::afterShuffle()
{
    if (vCancelled || !vRunning) return;
    if (!vShuffleGame) {
        // The registry had nothing to deal: the choice ends as a cancelled one.
        onCancelChoice();
        return;
    }
    const std::string music = musicOf(*vShuffleGame);
    // Not the same music twice in a row, while another music can be drawn at all.
    const bool otherPossible = std::any_of(vGames.begin(), vGames.end(),
                                           [](const auto& g) { return musicOf(*g) != GameXXX::vLastMusicId; });
    // Without the otherPossible test, a list whose games share one music would be redrawn for
    // ever.
    if (music == GameXXX::vLastMusicId && otherPossible) {
        // nextShuffle multiplies this to 0.52, which is past the stop value, so the retry draws at
        // once without spinning again. Resetting it here keeps repeated retries at 0.52 s instead
        // of letting them grow.
        vShuffleDelay = kShuffleStop;
        nextShuffle();
        return;
    }
    // Stored on acceptance, not on drawing, so a rejected draw does not change what the next one
    // is compared with. The value is static and thus outlives this intro.
    GameXXX::vLastMusicId = music;
    for (auto& s : vStacks) bumpIcon(s);
    pickWith(vShuffleGame);
}

// Pick of three ------------------------------------------------------------------------------------

void DuelIntro::goChoiceLoser()
{
    vChoiceName = "three";
    std::vector<std::shared_ptr<MyGame>> games = vGames;
    vGames = kit::Toolz::shuffleTab(games);
    vLoserShuffle.clear();
    for (int i = 0; i < 3 && Global::vGames; ++i) {
        auto g = Global::vGames->getNextRandomGame();
        if (!g) g = Global::vGames->getNextRandomGame();
        const int at = positionOf(g);
        // Draws that fail or are not in vGames are dropped, so there may be fewer than three
        // offers; two would stand at x 128 and 320. The same game can be dealt twice, which
        // onIconLooserChoice allows for.
        if (at >= 0) vLoserShuffle.push_back(at);
    }
    if (vLoserShuffle.empty()) {
        vRunning = false;
        vCancelled = true;
        finishGame(nullptr);
        return;
    }
    // The side that is behind chooses: at 3 to 1 for vUser1 it is side 1. A tie goes to side 0,
    // unless vForceUserChoice on vUser2 gives the choice to side 1 whatever the score.
    vChooserSide = (vUser1->vScore > vUser2->vScore || vUser2->vForceUserChoice) ? 1 : 0;
    vIAChoose = (vChooserSide == 0 ? vUser1 : vUser2)->isIA();
    std::weak_ptr<DuelIntro> weak = std::static_pointer_cast<DuelIntro>(self());
    for (size_t i = 0; i < vLoserShuffle.size(); ++i) {
        auto stack = addGameIcon(vGames[static_cast<size_t>(vLoserShuffle[i])], vChooserSide);
        stack->name = "offer" + std::to_string(i + 1);
        stack->setX(kLoserX[i]);
        vLoserStacks.push_back(stack);
        // When the computer chooses, the offers get no listener, so the human cannot choose in its
        // place.
        if (!vIAChoose) {
            stack->mouseEnabled = true;
            stack->mouseChildren = false;
            const int index = static_cast<int>(i);
            stack->addListener(Global::vDebug ? EventType::MouseDown : EventType::TouchBegin, vScope,
                               [weak, index](const Event&) {
                                   if (auto d = weak.lock()) d->onIconLooserChoice(index);
                               });
        }
    }
    if (vIAChoose) {
        tweens().delayedCall(vScope, kIAChooseWait, [weak] {
            if (auto d = weak.lock()) d->doIAChoice();
        });
    }
}

// Rates the offers by vIAEval plus chance and picks through onIconLooserChoice, so the computer's
// pick looks and ends like a human's. Chance can overturn the evaluation: with values 3 and 6 and
// random numbers 0.9 and 0.1, the ratings are 7.5 and 6.5, and the first game wins.
void DuelIntro::doIAChoice()
{
    if (vCancelled || !vRunning || vPicked || vLoserShuffle.empty()) return;
    struct Rated {
        // The offer's place in vLoserShuffle, kept with the rating because the list is shuffled
        // before the comparison.
        int index;
        double rating;
    };
    std::vector<Rated> rated;
    for (size_t i = 0; i < vLoserShuffle.size(); ++i) {
        const auto& game = vGames[static_cast<size_t>(vLoserShuffle[i])];
        rated.push_back({static_cast<int>(i), game->vIAEval + kIAChooseSpread * kit::Toolz::random()});
    }
    std::vector<Rated> order = kit::Toolz::shuffleTab(rated);
    auto beatsOthers = [&order](size_t k) {
        for (size_t j = 0; j < order.size(); ++j)
            if (j != k && !(order[k].rating > order[j].rating)) return false;
        return true;
    };
    // The last entry is the default, so the loop tests just the others, and a single offer is
    // taken without a comparison. The default also stands when none of the others strictly beats
    // the rest.
    int chosen = order.back().index;
    for (size_t k = 0; k + 1 < order.size(); ++k)
        if (beatsOthers(k)) {
            chosen = order[k].index;
            break;
        }
    onIconLooserChoice(chosen);
}

void DuelIntro::onIconLooserChoice(int i)
{
    // One pick: a second touch in the second before the hand-over changes nothing.
    if (vCancelled || !vRunning || vPicked) return;
    if (i < 0 || i >= static_cast<int>(vLoserShuffle.size())) return;
    auto game = vGames[static_cast<size_t>(vLoserShuffle[static_cast<size_t>(i)])];
    for (size_t k = 0; k < vLoserStacks.size(); ++k) {
        // Compares positions in vGames, not offer numbers, so duplicates react together. With
        // positions 4, 9, 4, a touch on the first offer bumps the first and third stacks and
        // shrinks the second.
        if (vLoserShuffle[k] == vLoserShuffle[static_cast<size_t>(i)]) bumpIcon(vLoserStacks[k]);
        else hideIcon(vLoserStacks[k]);
    }
    pickWith(game);
}

// Mosaic ---------------------------------------------------------------------------------------------

void DuelIntro::goChoiceFirstPick()
{
    vChoiceName = "mosaic";
    if (auto backdrop = player(vImages, "msgboxbg")) {
        backdrop->name = "backdrop";
        backdrop->setPosition(kCentreX, DuelIntro::kMiddle);
        backdrop->setScale(kBackdropScale);
        addChild(backdrop);
    }
    // The registry's order: the same game stands in the same place from one mosaic to the next.
    const auto games = Global::vGames ? Global::vGames->getPlayableGames() : vGames;
    if (games.empty()) {
        vRunning = false;
        vCancelled = true;
        finishGame(nullptr);
        return;
    }
    // buildFirstPickPage writes vMosaicPage for its side by index, so both places must exist
    // before the loop.
    if (Global::vGameMode && Global::vGameMode->vMosaicPage.size() < 2) Global::vGameMode->vMosaicPage.resize(2, 0);
    for (int side = 0; side < 2; ++side) buildFirstPickPage(side, games);

    // Swipes are followed on the whole intro, which the backdrop fills.
    if (Stage* st = stage()) {
        std::weak_ptr<DuelIntro> weak = std::static_pointer_cast<DuelIntro>(self());
        st->addListener(EventType::TouchBegin, vSwipeScope, [weak](const Event& e) {
            if (auto d = weak.lock()) d->startSwipe(e);
        });
        st->addListener(EventType::TouchMove, vSwipeScope, [weak](const Event& e) {
            if (auto d = weak.lock()) d->onSwipeMove(e);
        });
        st->addListener(EventType::TouchEnd, vSwipeScope, [weak](const Event& e) {
            if (auto d = weak.lock()) d->endSwipe(e);
        });
    }
}

// Builds one side's strip with all pages next to each other, 20 tiles to a page, and opens it at
// the saved page. Game 27 (counting from 0) lands on page 1, cell 7, so column 2 and row 1, at x =
// 530 and y = -50.5 within the strip.
void DuelIntro::buildFirstPickPage(int side, const std::vector<std::shared_ptr<MyGame>>& games)
{
    constexpr int perPage = vNbCol * vNbRow;
    PageStrip& ps = vFirstPickPage[static_cast<size_t>(side)];
    ps.side = side;
    // Rounds up: 45 games give (45 + 19) / 20 = 3 pages. The minimum of 1 keeps the upper limit of
    // the clamp below from being negative.
    ps.nbPage = std::max(1, static_cast<int>((games.size() + perPage - 1) / perPage));
    int stored = 0;
    if (Global::vSave) {
        const std::string v = Global::vSave->configValue("firstpick_page_" + std::to_string(side));
        // Text that does not start with a number reads as 0, the first page.
        if (!v.empty()) stored = static_cast<int>(std::strtol(v.c_str(), nullptr, 10));
    }
    // A page stored when more games were built than now falls back to the last one.
    ps.page = std::clamp(stored, 0, ps.nbPage - 1);
    if (Global::vGameMode) Global::vGameMode->vMosaicPage[static_cast<size_t>(side)] = ps.page;

    ps.holder = Sprite::make();
    ps.holder->name = side == 0 ? "mosaic0" : "mosaic1";
    ps.holder->setPosition(kCentreX, side == 0 ? kStripY0 : kStripY1);
    ps.holder->setRotation(side == 0 ? 0 : 180);
    ps.strip = Sprite::make();
    // Moves the strip left by whole pages, so the current page is centred on the holder's origin.
    ps.strip->setX(-vPageWidth * ps.page);
    ps.holder->addChild(ps.strip);
    addChild(ps.holder);

    std::weak_ptr<DuelIntro> weak = std::static_pointer_cast<DuelIntro>(self());
    for (size_t i = 0; i < games.size(); ++i) {
        const int page = static_cast<int>(i) / perPage;
        const int cell = static_cast<int>(i) % perPage;
        const int c = cell % vNbCol, r = cell / vNbCol;
        Tile tile;
        tile.game = games[i];
        tile.page = page;
        tile.side = side;
        tile.sprite = Sprite::make();
        tile.sprite->name = "tile" + std::to_string(games[i]->vId);
        if (auto bg = player(vImages, "gameiconbg")) tile.sprite->addChild(bg);
        tile.sprite->addChild(games[i]->getIcon());
        if (Global::vNewTag && Global::vNewTag->isNew(3, games[i]->vId)) tile.sprite->addChild(Global::vNewTag->getTag(1, 60, -60));
        if (auto shade = player(vImages, "gameiconbg")) {
            shade->setAlpha(kShadeAlpha);
            shade->setVisible(false);
            tile.overlay = shade;
            tile.sprite->addChild(shade);
        }
        tile.sprite->setPosition(vPageWidth * page + (c - 2) * kTileDX, (r - 1.5) * kTileDY);
        tile.sprite->setScale(kTileScale);
        tile.sprite->mouseEnabled = true;
        tile.sprite->mouseChildren = false;
        // The listener keeps an index because vAllIcons can reallocate as it grows, which would
        // leave a reference or pointer into it dangling.
        const size_t index = vAllIcons.size();
        tile.sprite->addListener(Global::vDebug ? EventType::Click : EventType::TouchTap, vSwipeScope,
                                 [weak, index](const Event& e) {
                                     auto d = weak.lock();
                                     if (!d || index >= d->vAllIcons.size()) return;
                                     // The finger that swiped may also end in a tap on the tile
                                     // beneath it; this drops that tap. The test for a
                                     // non-negative id matters because vSwipeUsedTouch starts at
                                     // -1, and an event carrying -1 would otherwise match it.
                                     if (e.touchId == d->vSwipeUsedTouch && e.touchId >= 0) return;
                                     // A copy, so the tile's game and sprite stay alive even if
                                     // the list is emptied during the call.
                                     const Tile t = d->vAllIcons[index];
                                     d->onFirstPickChoice(t);
                                 });
        ps.strip->addChild(tile.sprite);
        vAllIcons.push_back(tile);
    }
    refreshShadeIcons(side, false);
}

// Brings the tiles of one side in line with the page state: tiles off the current page are dimmed,
// and none are while the strip moves. Call it after changing page or moving. With fade, the
// overlays come in from clear, as at the end of a slide.
void DuelIntro::refreshShadeIcons(int side, bool fade)
{
    const PageStrip& ps = vFirstPickPage[static_cast<size_t>(side)];
    for (auto& tile : vAllIcons) {
        if (tile.side != side) continue;
        const bool shaded = !ps.moving && tile.page != ps.page;
        tile.sprite->setAlpha(shaded ? kShadeTileAlpha : 1);
        if (!tile.overlay) continue;
        // The pulse below repeats without end, so it must be stopped before the overlay is hidden
        // or given a new alpha, or it would go on changing that alpha.
        tweens().killTweensOf(tile.overlay.get());
        if (!shaded) {
            tile.overlay->setVisible(false);
        } else {
            tile.overlay->setVisible(true);
            if (fade) {
                tile.overlay->setAlpha(0);
                tweens().to(vScope, tile.overlay, kShadeFade, {{Prop::Alpha, kShadeAlpha}});
            } else {
                tile.overlay->setAlpha(kShadeAlpha);
            }
            // A page that holds a game an update added draws the eye: its shade breathes.
            if (Global::vNewTag && Global::vNewTag->isNewGameInPage(tile.page))
                tweens().to(vScope, tile.overlay, kNewPagePulse, {{Prop::Alpha, kNewPageShadeAlpha}},
                            {.ease = Ease::SineInOut, .delay = fade ? kShadeFade : 0, .repeat = -1, .yoyo = true});
        }
    }
}

// Slides a side's strip by any number of pages, or bounces it when step is 0 or leads off either
// end. The page number changes before the slide starts, so a tap during the slide is judged by the
// destination page. Further moves of this side are ignored until the animation has ended; the
// other side stays free.
void DuelIntro::moveFirstPickPage(int side, int step)
{
    if (side < 0 || side > 1 || vFirstPickDone || vCancelled || !vRunning) return;
    PageStrip& ps = vFirstPickPage[static_cast<size_t>(side)];
    if (ps.moving || !ps.strip) return;
    const int target = ps.page + step;
    const bool accepted = step != 0 && target >= 0 && target < ps.nbPage;
    if (accepted) ps.page = target;
    // Set for a bounce as well, and before the refresh, which reads it to lift the shades. The
    // done callback is what clears it.
    ps.moving = true;
    refreshShadeIcons(side, false);
    if (Global::vGameMode && Global::vGameMode->vMosaicPage.size() >= 2)
        Global::vGameMode->vMosaicPage[static_cast<size_t>(side)] = ps.page;
    // Uses the same key as buildFirstPickPage reads, so the next mosaic opens on this page.
    if (Global::vSave) Global::vSave->setConfigValue("firstpick_page_" + std::to_string(side), std::to_string(ps.page));

    std::weak_ptr<DuelIntro> weak = std::static_pointer_cast<DuelIntro>(self());
    auto done = [weak, side] {
        auto d = weak.lock();
        if (!d) return;
        d->vFirstPickPage[static_cast<size_t>(side)].moving = false;
        d->refreshShadeIcons(side, true);
    };
    if (accepted) {
        if (Global::vGenericSound) Global::vGenericSound->slide();
        tweens().to(vScope, ps.strip, kPageSlide, {{Prop::X, -vPageWidth * ps.page}},
                    {.ease = Ease::QuadOut, .onComplete = done});
        return;
    }
    // A refused step swings a fifth of a page the way an accepted one would go, and back.
    const double home = -vPageWidth * ps.page;
    const double dir = step >= 0 ? -1 : 1;
    auto strip = ps.strip;
    tweens().to(vScope, strip, kBounceTime, {{Prop::X, home + dir * kBounce * vPageWidth}},
                {.ease = Ease::QuadOut, .onComplete = [weak, strip, home, done] {
                     auto d = weak.lock();
                     if (!d) return;
                     tweens().to(d->vScope, strip, kBounceTime, {{Prop::X, home}}, {.ease = Ease::QuadIn, .onComplete = done});
                 }});
}

// Both sides share one pick: the first tap on a tile of its side's current page sets
// vFirstPickDone, which ends picking and paging for both. A tap on another page's tile just pages
// there; from page 0, a tile of page 1 gives a step of 1.
void DuelIntro::onFirstPickChoice(const Tile& tile)
{
    if (vFirstPickDone || vCancelled || !vRunning) return;
    const PageStrip& ps = vFirstPickPage[static_cast<size_t>(tile.side)];
    if (tile.page != ps.page) {
        moveFirstPickPage(tile.side, tile.page - ps.page);
        return;
    }
    vFirstPickDone = true;
    // Drawn last among its neighbours, the tile is not covered by them while it bumps.
    if (ps.strip) ps.strip->setChildIndex(tile.sprite.get(), ps.strip->numChildren() - 1);
    bumpIcon(tile.sprite);
    if (Global::vStats) Global::vStats->Stats_Event("Mosaic", "Pick", "G" + std::to_string(tile.game->vId));
    pickWith(tile.game);
}

// Follows one touch at a time for the whole screen; a second finger on either half is ignored
// until the first lifts or has paged. The anchor is in the intro's own coordinates, so vSwipeLimit
// and kMiddle apply whatever the stage's scale.
void DuelIntro::startSwipe(const Event& e)
{
    if (vSwipeTouch >= 0 || vFirstPickDone) return;
    vSwipeTouch = e.touchId;
    vSwipeStart = globalToLocal({e.stageX, e.stageY});
    vSwipeTimer = now();
}

// Turns a quick, mostly sideways movement into one page step. The distance is measured from an
// anchor that moves up to the finger once it is over 200 ms old, so a slow drag does not add up to
// a swipe. A dx of 120 with a dy of 80 pages; a dy of 130 or a dx of exactly 100 does not.
void DuelIntro::onSwipeMove(const Event& e)
{
    if (e.touchId != vSwipeTouch || vSwipeTouch < 0) return;
    const Vec2 at = globalToLocal({e.stageX, e.stageY});
    if (now() - vSwipeTimer > kSwipeRenew) {
        vSwipeStart = at;
        vSwipeTimer = now();
    }
    const double dx = at.x - vSwipeStart.x, dy = at.y - vSwipeStart.y;
    if (std::abs(dx) <= std::abs(dy) || std::abs(dx) <= vSwipeLimit) return;
    // The anchor decides the side, so a finger that drifts across the middle still pages the half
    // where the measured movement began.
    const int side = vSwipeStart.y < kMiddle ? 1 : 0;
    // Side 1 faces the other way: its next page lies towards the screen's right.
    const int step = side == 0 ? (dx < 0 ? 1 : -1) : (dx > 0 ? 1 : -1);
    vSwipeUsedTouch = vSwipeTouch;
    // Releasing the touch here limits it to one page step until a new touch begins.
    vSwipeTouch = -1;
    moveFirstPickPage(side, step);
}

void DuelIntro::endSwipe(const Event& e)
{
    // The lifting of some other finger must not end the swipe being followed.
    if (e.touchId == vSwipeTouch) vSwipeTouch = -1;
}

void DuelIntro::addAchieveButton()
{
    // The button appears just for a computer opponent whose vIA is 2 or more.
    if (!vUser2 || !vUser2->isIA() || vUser2->vIA < 2) return;
    auto art = player(vImages, "button_achieve");
    if (!art) return;
    auto button = Sprite::make();
    button->name = "button_achieve";
    button->addChild(art);
    button->setPosition(kAchievePos.x, kAchievePos.y);
    button->addListener(Global::vDebug ? EventType::MouseDown : EventType::TouchBegin, vScope, [](const Event&) {
        if (Global::vGenericSound) Global::vGenericSound->buttonSimple();
        if (Global::vAchieve) Global::vAchieve->open();
    });
    addChild(button);
}

} // namespace vyra
