/*
 * Plays a round robin in which each pair meets twice, once from each side, then play-offs among
 * tied leaders until one player leads alone. Points and game counts live in a Record inside each
 * player's vExtra; vGames holds the schedule and vCurGame the first unplayed entry. Art loading
 * leads through bakeIcons and allGrafReady to prepareNextMove, which chooses between next game,
 * play-off and final screen. From there goNextGame starts the duel, afterGame books the result and
 * afterGameDo returns to prepareNextMove. vUsers is re-sorted along the way, so indexes into it
 * must not be kept.
 */
#include "GameMode/League/League.hpp"

#include <algorithm>
#include <string>

#include "GameMode/League/GameLines.hpp"
#include "GameMode/ModeArt.hpp"
#include "Global.hpp"
#include "Menu/MainBG.hpp"
#include "Menu/Screen.hpp"
#include "Tools/Facades.hpp"
#include "Tools/sound/GenericSound.hpp"
#include "Tools/widgets/MsgBox.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/widgets/SlidePanel.hpp"
#include "VYRA_Games.hpp"
#include "Tools/Shell.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

VYRA_REGISTER_MODE("League", League);

namespace {
constexpr int kWinPoints = 3;
constexpr int kDrawPoints = 1;
// The ranking, in design units of the 640 x 960 mode area.
constexpr double kRankX = 430;
constexpr double kRankY0 = 200;
constexpr double kRankStep = 80;
constexpr double kIconLeft = 260;
constexpr double kIconScale = 0.51;
constexpr double kIconArtScale = 0.85;
/// The top of the icon's window (UserButtonMask) and how far the icon hangs into it.
constexpr double kWindowTop = -56;
constexpr double kIconDrop = 10;
// Subtracted from kRankX like kIconLeft: the marker stands at x 60, left of the icons at x 170.
constexpr double kMarkerLeft = 370;
/// The marker's bar as drawn.
constexpr double kBarHeight = 100;
// Buttons and pages, as fractions.
const Vec2 kHelpPos{0.875, 0.0833};
const Vec2 kStatsPos{0.65, 0.0833};
const Vec2 kReturnPos{0.125, 0.0833};
// Shared by the next-game and the game-over button; showPlayoff also ends its list above this
// point.
const Vec2 kNextPos{0.5, 0.93};
const Vec2 kPanelPos{0.5, 0.58};
const Vec2 kChampionPos{0.5, 0.75};
constexpr double kChampionScale = 1;
constexpr double kAfterGameDelay = 0.5;
/// A play-off draws the ranking at this size about this point, its title this far below
/// it, and the list of games down to the top of the next-game button.
constexpr double kPlayoffRankScale = 0.55;
constexpr Vec2 kPlayoffPivot{350, 150};
constexpr double kPlayoffTitleGap = 40;
constexpr double kPlayoffTitleWidth = 520;
constexpr double kNextHalfHeight = 56;
/// The round buttons are drawn at 0.8 of their art, as on the other mode screens.
constexpr double kButtonArt = 0.8;

Tweens& tweens() { return Runtime::get().tweens(); }
} // namespace

League::League() : GameMode("League", 3, 8, false) {}

League::Record& League::record(const UserPtr& user)
{
    // The pointer form of any_cast gives null when vExtra holds another type or nothing, and a
    // fresh Record then replaces it. The returned reference lasts until vExtra is assigned again,
    // as prepareGameMode does.
    if (auto* r = std::any_cast<Record>(&user->vExtra)) return *r;
    user->vExtra = Record{};
    return *std::any_cast<Record>(&user->vExtra);
}

std::optional<std::vector<int>> League::standings() const
{
    // Read from vSlotUsers because vUsers is reordered by rank; taking the points from there would
    // credit them to the wrong slots.
    if (vSlotUsers.empty() || !vStarted) return std::nullopt;
    std::vector<int> points;
    for (const auto& u : vSlotUsers) points.push_back(record(u).score);
    return points;
}

void League::showBG()
{
    if (Global::vMainBG) Global::vMainBG->setBG("bg/bg_league.jpg", false);
}

// Start -------------------------------------------------------------------------------------

void League::init()
{
    std::vector<ArtEntry> table = modeart::roundButtonRows(kButtonArt);
    table.insert(table.end(), {{"linebg", "LeagueRankLineBG"},
                               modeart::largeButtonRow("nextgame", "leagueNextGame"),
                               modeart::largeButtonRow("gameover", "txtGameOver"),
                               {"gamenext", "TicTacToe_Random"},
                               {"vsicon", "LeagueVSIcon"},
                               {"vsbar", "LeagueVSBar"},
                               {"vsarrow", "LeagueVSArrow"},
                               {"gamelinebg", "LeagueGameLineBG"},
                               {"particle", modeart::particleClass()},
                               modeart::rulesRow("txtGameModeTitle_4", "leagueHelp")});
    // A weak pointer lets callbacks that arrive late find the mode gone instead of keeping it
    // alive.
    std::weak_ptr<League> weak = std::static_pointer_cast<League>(self());
    convertMenuArt(Global::vImagesGameMode, table, vScope, [weak] {
        auto m = weak.lock();
        if (!m) return;
        MyPuppet::prepareUsersIcons(m->vUsers, m->vScope.guard(std::function<void()>([weak] {
                                        if (auto l = weak.lock()) l->bakeIcons();
                                    })));
    });
}

// The key rests on vId alone, so two players with the same id would share one picture.
std::string League::iconKey(const UserPtr& user) { return "icon" + std::to_string(user->vId); }

void League::bakeIcons()
{
    // Each player's masked icon becomes one picture at the size it is shown: a mask drawn live
    // on every frame would cost more than the whole ranking.
    std::vector<ArtEntry> table;
    for (const auto& u : vUsers)
        table.push_back({iconKey(u), "", Transparent, {.scale = kIconScale, .make = [this, u] { return buildUserIcon(u); }}});
    std::weak_ptr<League> weak = std::static_pointer_cast<League>(self());
    convertMenuArt(Global::vImagesGameMode, table, vScope, [weak] {
        if (auto m = weak.lock()) m->allGrafReady();
    });
}

void League::allGrafReady()
{
    // A repeated call must not restart a running league and wipe its results, and with fewer than
    // three players the mode does not start.
    if (vStarted || vUsers.size() < 3) return;
    vStarted = true;
    if (Global::vStats) Global::vStats->Stats_Event("GameMode", "Start", "League");
    showBG();
    // Has to be copied before the first showRanking, which sorts vUsers and loses the slot order.
    vSlotUsers = vUsers;
    newScreen();
    prepareGameMode();
}

void League::prepareGameMode()
{
    for (auto& u : vUsers) {
        u->vScore = 0;
        u->vExtra = Record{};
    }
    vGames.clear();
    // The first argument is the last index, not a count. With both directions n players get n * (n
    // - 1) games: 6 for three players, 56 for eight.
    prepareGames(static_cast<int>(vUsers.size()) - 1, true);
    prepareNextMove();
}

// The schedule ------------------------------------------------------------------------------

bool League::sortGamesBuild(const Game& a, const Game& b)
{
    // Pairs whose players have been scheduled least come first. Among equals, a game that would
    // put a player on the same side as last time goes behind one that would not: if A was last
    // first and B last second, B against A comes before A against B.
    auto sum = [](const Game& g) { return record(g.user1).nbSorted + record(g.user2).nbSorted; };
    auto sameSide = [](const Game& g) { return record(g.user1).lastSide == 1 || record(g.user2).lastSide == 2; };
    const int sa = sum(a), sb = sum(b);
    if (sa != sb) return sa < sb;
    return !sameSide(a) && sameSide(b);
}

// Appends games among vUsers[0] to vUsers[last] without touching those already in vGames. It picks
// greedily: take the best candidate, update both players' counts and sides, then rank the rest
// again. A play-off passes bothWays as false and gets one game per pair, so last = 2 adds three
// games.
void League::prepareGames(int last, bool bothWays)
{
    std::vector<Game> candidates;
    const int k = std::min(last, static_cast<int>(vUsers.size()) - 1);
    for (int i = 0; i <= k; ++i)
        for (int j = 0; j <= k; ++j)
            if (j != i && (bothWays || j > i))
                candidates.push_back({vUsers[static_cast<size_t>(i)], vUsers[static_cast<size_t>(j)], -1, -1});
    // The sort below is stable, so this shuffle decides between equal candidates and makes the
    // schedule differ from league to league.
    candidates = kit::Toolz::shuffleTab(candidates);
    while (!candidates.empty()) {
        // Sorted again on each pass, because the pick before changed the counts and sides that
        // sortGamesBuild reads.
        std::stable_sort(candidates.begin(), candidates.end(), sortGamesBuild);
        Game g = candidates.front();
        candidates.erase(candidates.begin());
        Record& r1 = record(g.user1);
        Record& r2 = record(g.user2);
        ++r1.nbSorted;
        ++r2.nbSorted;
        r1.lastSide = 1;
        r2.lastSide = 2;
        vGames.push_back(std::move(g));
    }
}

void League::findCurGame()
{
    // Stays at -1 when all games are played. A draw is stored as winner 0 and so counts as played;
    // an unplayed game has -1.
    vCurGame = -1;
    for (size_t i = 0; i < vGames.size(); ++i)
        if (vGames[i].winner < 0) {
            vCurGame = static_cast<int>(i);
            return;
        }
}

bool League::sortOnRanking(const UserPtr& a, const UserPtr& b)
{
    const Record& ra = record(a);
    const Record& rb = record(b);
    // Equal points are split by fewer games played: 6 points from two games rank above 6 points
    // from three. If both match, the stable sort in sortUsers keeps the previous order.
    if (ra.score != rb.score) return ra.score > rb.score;
    return ra.nbGames < rb.nbGames;
}

void League::sortUsers() { std::stable_sort(vUsers.begin(), vUsers.end(), sortOnRanking); }

// The ranking screen ------------------------------------------------------------------------

void League::newScreen()
{
    // The number identifies the screen, so that showFinalWinner's puppet callback can tell whether
    // its screen has been replaced.
    ++vScreenCount;
    GameMode::newScreen();
}

// Builds the ranking screen from scratch and decides what comes next. It runs at the start, after
// each duel and on return from the list of games, so it has to reach the same decision when
// nothing was played in between.
void League::prepareNextMove()
{
    if (vLeaving) return;
    // From here on goNextGame and showGames accept taps again.
    vBusy = false;
    isStats = false;
    isHelp = false;
    newScreen();
    Screen& s = *vCurScreen;
    std::weak_ptr<League> weak = std::static_pointer_cast<League>(self());
    // Turns a member function without arguments into a button callback that does nothing once the
    // mode is gone.
    auto call = [weak](void (League::*fn)()) {
        return [weak, fn](const std::any&) {
            if (auto m = weak.lock()) ((*m).*fn)();
        };
    };
    s.addBack(call(&League::askQuitMode))->name = "back";
    auto help = gamelines::button("button_help", "help");
    s.addButtonSprite(help, kHelpPos, call(&League::showHelp));
    Global::adjustPos(*help, 1, -1);
    auto list = gamelines::button("button_stats", "stats");
    s.addButtonSprite(list, kStatsPos, call(&League::showGames));
    Global::adjustPos(*list, 1, -1);

    // Must precede showRanking, which draws the versus marker for vCurGame.
    findCurGame();
    showRanking();
    vPanelGames.reset();
    // The schedule is used up. Points alone decide whether the top is tied; the number of games,
    // which also orders the ranking, does not break the tie here. A play-off that ends level leads
    // back to this branch and adds another round.
    if (vCurGame < 0) {
        sortUsers();
        if (vUsers.size() >= 2 && record(vUsers[0]).score == record(vUsers[1]).score) {
            // A tie at the top: those who share the most points meet each other once more.
            const int leader = record(vUsers[0]).score;
            // Becomes the index of the last player level with the leader: scores 12, 12, 12, 9
            // give k = 2. It relies on vUsers being sorted.
            int k = 0;
            while (k + 1 < static_cast<int>(vUsers.size()) && record(vUsers[static_cast<size_t>(k) + 1]).score == leader) ++k;
            prepareGames(k, false);
            findCurGame();
            // The first ranking was drawn without a current game. Drawing it again adds the marker
            // for the first play-off game.
            showRanking();
            showPlayoff();
        } else {
            // Returns before the next-game button is added, since the final screen puts its
            // game-over button in the same place.
            showFinalWinner();
            return;
        }
    }
    auto next = gamelines::button("nextgame", "nextgame");
    s.addButtonSprite(next, kNextPos, call(&League::goNextGame));
    vNextButton = next;
}

void League::showPlayoff()
{
    // The ranking stays in sight, drawn smaller at the top; the words of the play-off stand
    // under it, and the list of games fills the rest down to the next-game button, scrolled
    // to the first game of the play-off so that the players see who meets whom.
    if (!vCurScreen) return;
    Screen& s = *vCurScreen;
    const Vec2 size = Global::vSize;
    // The lower edge of the last row at full size: 400 for three players, 800 for eight.
    const double lastRow = kRankY0 + kRankStep * double(vUsers.size() - 1) + kRankStep / 2;
    if (vLines) {
        vLines->setScale(kPlayoffRankScale);
        // Moves the sprite so that the pivot stays where it was: 350 * 0.45 + 350 * 0.55 = 350.
        vLines->setPosition(kPlayoffPivot.x * (1 - kPlayoffRankScale), kPlayoffPivot.y * (1 - kPlayoffRankScale));
    }
    // The row edge after shrinking towards the pivot. For eight players it is 150 + (800 - 150) *
    // 0.55 = 507.5, which puts the title at 547.5 and the top of the list at 587.5.
    const double rankBottom = kPlayoffPivot.y + (lastRow - kPlayoffPivot.y) * kPlayoffRankScale;
    const double titleY = rankBottom + kPlayoffTitleGap;
    auto title = s.addLabel(Global::getText("txtLeaguePlayoff"), {0.5, titleY / size.y}, 1, 2, true, kPlayoffTitleWidth);
    if (title) title->name = "playoff";
    const double top = titleY + kPlayoffTitleGap, bottom = kNextPos.y * size.y - kNextHalfHeight;
    // The panel multiplies the share by vSizeFull.y, so dividing by it here gives exactly the
    // height between top and bottom.
    vPanelGames = initGames((bottom - top) / Global::vSizeFull.y);
    s.addSprite(vPanelGames, {0.5, (top + bottom) / 2 / size.y});
    // With three players the first play-off game has index 6; if two of them tied there are 7
    // games, and the list opens at 6/7.
    vPanelGames->setPos(0.5, double(vCurGame) / double(vGames.size()));
}

std::shared_ptr<DisplayObject> League::buildUserIcon(const UserPtr& user) const
{
    auto group = Sprite::make();
    group->name = "icon";
    try {
        auto icon = user->getIcon(kIconArtScale);
        const Rect b = icon->getBounds(icon.get());
        // Lines up icons of different heights by their top edge, at -56 + 10 = -46. Bounds that
        // start at -60 give a y of 14.
        icon->setY(kWindowTop + kIconDrop - b.y);
        group->addChild(icon);
        if (auto mask = Runtime::get().library().create("UserButtonMask")) {
            // The mask joins the same group so that it shares the icon's coordinates. If the
            // library has no such clip, the icon is shown whole.
            group->addChild(mask);
            icon->setMask(mask);
        }
    } catch (const std::exception&) {
        // The icon could not be made: the line keeps its empty frame.
    }
    return group;
}

void League::showRanking()
{
    if (!vCurScreen) return;
    sortUsers();
    // The rows and the marker all hang under vLines, so removing this one sprite clears the old
    // ranking, and showPlayoff can shrink everything together.
    if (vLines) vLines->removeFromParent();
    vLines = Sprite::make();
    vLines->name = "ranking";
    vCurScreen->addChild(vLines);
    Screen& s = *vCurScreen;
    auto rowY = [](size_t i) { return kRankY0 + kRankStep * double(i); };
    for (size_t i = 0; i < vUsers.size(); ++i) {
        const UserPtr& u = vUsers[i];
        const Record& r = record(u);
        const double y = rowY(i);
        auto row = Sprite::make();
        row->name = "rank" + std::to_string(i);
        row->setPosition(kRankX, y);
        row->addChild(modeart::player(Global::vImagesGameMode, "linebg"));
        if (auto line = modeart::clip("LeagueRankLine")) {
            gamelines::putText(*line, "txtPseudo", u->vUsername);
            gamelines::putText(*line, "txtScore", std::to_string(r.score));
            gamelines::putText(*line, "txtGames", "(x" + std::to_string(r.nbGames) + ")");
            row->addChild(line);
        }
        auto icon = modeart::player(Global::vImagesGameMode, iconKey(u));
        icon->name = "icon";
        // The same factor as in bakeIcons, which prepares the picture for this size.
        icon->setScale(kIconScale);
        icon->setX(-kIconLeft);
        row->addChild(icon);
        vLines->addChild(row);
        s.tweenIn(row);
    }
    // Once the league is decided there is no pair to mark.
    if (vCurGame < 0) return;
    const Game& g = vGames[static_cast<size_t>(vCurGame)];
    // Rows are found by player, because the sort above may have moved both since the game was
    // scheduled.
    auto indexOf = [this](const UserPtr& u) {
        return static_cast<size_t>(std::find(vUsers.begin(), vUsers.end(), u) - vUsers.begin());
    };
    const double y1 = rowY(indexOf(g.user1)), y2 = rowY(indexOf(g.user2));
    const double top = std::min(y1, y2), bottom = std::max(y1, y2);
    const double x = kRankX - kMarkerLeft;
    auto marker = Sprite::make();
    marker->name = "versus";
    auto bar = modeart::player(Global::vImagesGameMode, "vsbar");
    bar->setPosition(x, (top + bottom) / 2);
    // Stretches the bar from one player's row to the other's: neighbours are 80 apart and give
    // 0.8, the first and fourth rows 240 and give 2.4.
    bar->setScaleY((bottom - top) / kBarHeight);
    marker->addChild(bar);
    for (double y : {top, bottom}) {
        auto arrow = modeart::player(Global::vImagesGameMode, "vsarrow");
        arrow->setPosition(x, y);
        marker->addChild(arrow);
    }
    // Added after the bar and the arrows, so that it is drawn over them.
    auto badge = modeart::player(Global::vImagesGameMode, "vsicon");
    badge->setPosition(x, (top + bottom) / 2);
    marker->addChild(badge);
    vLines->addChild(marker);
}

// A game ------------------------------------------------------------------------------------

void League::goNextGame()
{
    // Only the first tap leads anywhere: the screen goes at once and nothing brings it back
    // until the game has been played or cancelled.
    if (vLeaving || vBusy || isWinner || duelRunning() || vCurGame < 0) return;
    // Set before the screen is torn down, so a second tap stops at the check above. It stays set
    // until prepareNextMove clears it.
    vBusy = true;
    vNextButton.reset();
    if (vCurScreen) vCurScreen->endVisit();
    removeChildren();
    vCurScreen.reset();
    vLines.reset();
    vPanelGames.reset();
    vQuitBox.reset();
    if (Global::vGenericSound) Global::vGenericSound->buttonLarge();
    const Game& g = vGames[static_cast<size_t>(vCurGame)];
    // Different points make the duel intro offer the pick of three to the first player.
    g.user1->vScore = 0;
    // These values serve the duel alone; the league's points are kept in Record::score and are not
    // affected.
    g.user2->vScore = 1;
    startDuel(g.user1, g.user2);
}

void League::afterGame(bool finished, double score1, double score2)
{
    // Keeps taps out during the delay before the ranking returns. If the duel was not finished,
    // the table stays untouched and the game keeps winner -1, so the same two meet again.
    vBusy = true;
    // The table moves at once; the screen that shows it comes 0.5 s later.
    if (finished && vCurGame >= 0) {
        Game& g = vGames[static_cast<size_t>(vCurGame)];
        Record& r1 = record(g.user1);
        Record& r2 = record(g.user2);
        ++r1.nbGames;
        ++r2.nbGames;
        // A win brings 3 points and a defeat none, while a draw brings 1 to each: after a win and
        // a draw a player has 4 points from two games.
        if (score1 > score2) {
            r1.score += kWinPoints;
            g.winner = 1;
        } else if (score2 > score1) {
            r2.score += kWinPoints;
            g.winner = 2;
        } else {
            r1.score += kDrawPoints;
            r2.score += kDrawPoints;
            g.winner = 0;
        }
        // Without a vLastGame the id falls back to the one kept globally; it selects the icon in
        // the list of games.
        g.game = vLastGame ? vLastGame->vId : Global::vLastGamePlayed;
        // The next game is the current one from now on, even before the screen shows it.
        findCurGame();
    }
    std::weak_ptr<League> weak = std::static_pointer_cast<League>(self());
    // Bound to the mode's vScope rather than to a screen, since goNextGame has already dropped the
    // screen.
    tweens().delayedCall(vScope, kAfterGameDelay, [weak] {
        if (auto m = weak.lock()) m->afterGameDo();
    });
}

void League::afterGameDo()
{
    if (vLeaving) return;
    showBG();
    prepareNextMove();
}

// The list of games -------------------------------------------------------------------------

std::shared_ptr<SlidePanel> League::initGames(double heightShare)
{
    std::vector<gamelines::Line> lines;
    for (size_t i = 0; i < vGames.size(); ++i) {
        const Game& g = vGames[i];
        // Maps the result to the picture frames: winner 1 becomes frame 2, winner 2 frame 3, and
        // both a draw and an unplayed game frame 1.
        const int frame = g.winner == 1 ? 2 : g.winner == 2 ? 3 : 1;
        // An unplayed game passes -1 and gets no icon. When vCurGame is -1 no index matches, so no
        // line is marked as next.
        lines.push_back({g.user1->vUsername, g.user2->vUsername, frame, g.winner >= 0 ? g.game : -1,
                         static_cast<int>(i) == vCurGame});
    }
    return gamelines::panel(lines, heightShare);
}

void League::showGames()
{
    if (vLeaving || vBusy || duelRunning()) return;
    // Lets backFromGames act. prepareNextMove clears it again, so a second tap on the return
    // button does nothing.
    isStats = true;
    newScreen();
    if (Global::vGenericSound) Global::vGenericSound->buttonSimple();
    Screen& s = *vCurScreen;
    std::weak_ptr<League> weak = std::static_pointer_cast<League>(self());
    auto back = gamelines::button("button_return", "return");
    s.addButtonSprite(back, kReturnPos, [weak](const std::any&) {
        if (auto m = weak.lock()) m->backFromGames();
    });
    Global::adjustPos(*back, -1, -1);
    vPanelGames = initGames();
    s.addSprite(vPanelGames, kPanelPos);
    // Opens the list near the current game: index 3 of 12 gives 0.25. Once the league is decided
    // it opens at the start.
    const double at = vCurGame >= 0 && !vGames.empty() ? double(vCurGame) / double(vGames.size()) : 0;
    vPanelGames->setPos(0.5, at);
}

void League::backFromGames()
{
    if (!isStats || vLeaving) return;
    if (Global::vGenericSound) Global::vGenericSound->buttonSimple();
    prepareNextMove();
}

// Final screen ------------------------------------------------------------------------------

void League::showFinalWinner()
{
    // Blocks goNextGame from now on. The caller has sorted vUsers and made sure that the first
    // player leads alone.
    isWinner = true;
    Screen& s = *vCurScreen;
    std::weak_ptr<League> weak = std::static_pointer_cast<League>(self());
    // A copy of the pointer, because the callback below may run after vUsers has been sorted
    // again.
    const UserPtr champion = vUsers[0];
    const uint64_t screen = vScreenCount;
    MyPuppet::prepareUsers({champion}, vScope.guard(std::function<void()>([weak, champion, screen] {
                               auto m = weak.lock();
                               // The preparation may finish after the player has opened the list
                               // of games. The screen number has then moved on, and the puppet
                               // must not be added to the wrong screen.
                               if (!m || m->vLeaving || screen != m->vScreenCount || !m->vCurScreen) return;
                               m->vPuppetWin = m->vCurScreen->addPuppet(
                                   champion->vPuppetId, champion->vHue, kChampionPos, kChampionScale,
                                   [weak](const std::any&) {
                                       if (auto l = weak.lock()) l->hidePuppetWin();
                                   },
                                   {}, MyPuppet::ANIM_WIN, champion->isIA() ? std::vector<std::string>{} : champion->vFaces);
                               m->vPuppetWin->name = "champion";
                           })));
    s.addButtonSprite(gamelines::button("gameover", "gameover"), kNextPos, [weak](const std::any&) {
        if (auto m = weak.lock()) m->askQuitMode();
    });
    // One chain of bursts runs for the rest of the mode, however often this screen is built.
    showRandomParticle();
    if (champion->isIA()) return;
    int level = 0;
    // The achievement needs a human champion and computer opponents of one level. Levels 3 and 3
    // report league_3; levels 3 and 2, or a second human, leave without reporting. Index 0 is
    // skipped because it is the champion.
    for (size_t i = 1; i < vUsers.size(); ++i) {
        if (!vUsers[i]->isIA() || (level && vUsers[i]->vIA != level)) return;
        level = vUsers[i]->vIA;
    }
    if (level && Global::vAchieve) Global::vAchieve->onAchievDone("league_" + std::to_string(level));
}

void League::hidePuppetWin()
{
    if (vPuppetWin && vCurScreen) vCurScreen->tweenOut(vPuppetWin);
    // Dropping the pointer makes a further call do nothing, even while the puppet is still leaving
    // the screen.
    vPuppetWin.reset();
}

} // namespace vyra
