// The statistics pages of the player menu: every player's finished plays, and one player's
// summary (played, won, lost, play time) with a full list per block.
#include <algorithm>
#include <numeric>

#include "Menu/Screen.hpp"
#include "Menu/UserList.hpp"
#include "Tools/widgets/BoldLabel.hpp"
#include "Tools/sound/GenericSound.hpp"
#include "Tools/widgets/SlidePanel.hpp"
#include "Tools/languages/VYRA_Lang.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"

namespace vyra {

namespace {

// Shows play counts in two forms: a scrolling list over every player, and for the current player a
// summary of three blocks and a play time, each block opening its own full list. The player's
// pages first convert their pictures, then run four save queries one after another, and draw once
// the last has answered. Pictures and numbers stay in vImagesStats and vStatsUsersInfos while
// moving between summary and full list, and freeStats lets them go on leaving. Answers that arrive
// after the page has changed are dropped.
constexpr double kRowHeight = 50;
constexpr double kListIconScale = 0.3;
constexpr double kTotalWidth = 340;
/// The scroll window: the design width by 0.7 of its height.
constexpr double kWindowShare = 0.7;
const Vec2 kAllTotal{0.5, 0.15};
const Vec2 kAllPanel{0.5, 0.6};
const double kBlockY[] = {0.2, 0.42, 0.64};
constexpr double kPodiumDY = 0.11;
constexpr double kPodiumDX = 0.2;
constexpr double kPodiumIconY = -0.02;
constexpr double kPodiumCountY = 0.04;
constexpr double kPodiumScale = 0.4;
constexpr double kPlusX = 0.88, kPlusDY = 0.09;
const Vec2 kTimePos{0.5, 0.95};
const Vec2 kFullTotal{0.5, 0.18};
const Vec2 kFullPanel{0.5, 0.63};

/// The columns of a list's rows, in units from the window's left edge: the counts end at
/// `countRight`, the icons are centred on `iconX`, the titles begin at `titleLeft` and end a
/// margin before the window's right edge. A count of four digits, and any title, fit whole:
/// a text too wide for its column is set smaller.
struct RowColumns {
    double countRight, iconX, titleLeft;
    int titleFrame;
};
// With a margin of 14, the count column here is 118 - 14 = 104 wide, and titles run from 200 to 14
// short of the window's right edge.
constexpr RowColumns kAllColumns{118, 160, 200, 1};
constexpr RowColumns kFullColumns{136, 180, 222, 4};
constexpr double kRowMargin = 14;

/// Nothing to see: it only gives the rows the width of the window, so that the panel shows
/// them from its left edge as laid out, however long the texts.
class RowsExtent : public DisplayObject {
public:
    explicit RowsExtent(Rect r) : vRect(r) {}
    Rect localBounds() const override { return vRect; }

private:
    Rect vRect;
};

/// A row label's field made exactly `width` wide (in the row's units), reading from `left`
/// or ending at the label's origin, its text set smaller until it fits.
void fitToColumn(MovieClip& label, double width, bool fromLeft)
{
    auto field = std::dynamic_pointer_cast<TextField>(label.child("txtLabel"));
    // Besides a missing field, this stops a scale of zero or less, by which the next step would
    // divide.
    if (!field || field->scaleX() <= 0) return;
    // The box is measured in the field's own units, before its scale. A column of 104 on a field
    // scaled to 0.5 needs a box of 208.
    const double w = width / field->scaleX();
    auto f = field->format();
    f.align = fromLeft ? TextAlign::Left : TextAlign::Right;
    field->setFormat(f);
    field->setBox(w, field->boxHeight());
    // For a count the box starts one column width left of the origin, so its right edge, where the
    // text ends, falls on the origin.
    field->setX(fromLeft ? 0 : -width);
    // Comes last, since the fit is judged against the box and format just set.
    Screen::shrinkToWidth(*field, w);
}

int64_t sumOf(const std::vector<StatsEntry>& list)
{
    // The 64-bit start value keeps the whole sum in 64 bits; a plain 0 would make it an int.
    return std::accumulate(list.begin(), list.end(), int64_t{0}, [](int64_t s, const StatsEntry& e) { return s + e.nb; });
}

/// A MenuLabel on a frame with bold text, placed at (x, y) (no pop-in: rows scroll).
std::shared_ptr<MovieClip> rowLabel(const std::string& html, int frame, double x, double y)
{
    auto label = Runtime::get().library().create("MenuLabel");
    if (!label) return nullptr;
    label->gotoAndStop(frame);
    setBoldLabel(*label, "txtLabel", html, false);
    label->setPosition(x, y);
    return label;
}

} // namespace

// Fills the three marks of a text with whole days, hours and minutes, dropping leftover seconds.
// 93,784,000 ms is 93,784 s: 1 day, then 7,384 s left for 2 hours, then 184 s for 3 minutes.
std::string UserList::timeFormat(int64_t millis, const std::string& text)
{
    const auto pieces = VYRA_Lang::splitMarks(text);
    // Three marks cut the text into four pieces; a text with any other number of marks gives an
    // empty string.
    if (pieces.size() != 4) return {};
    const int64_t s = millis / 1000;
    const int64_t days = s / 86400;
    const int64_t hours = (s % 86400) / 3600;
    const int64_t minutes = (s % 3600) / 60;
    return pieces[0] + std::to_string(days) + pieces[1] + std::to_string(hours) + pieces[2] + std::to_string(minutes) +
           pieces[3];
}

std::shared_ptr<DisplayObject> UserList::statsRows(const std::vector<StatsEntry>& entries, double countRight,
                                                   double iconX, double titleLeft, int titleFrame)
{
    auto rows = Sprite::make();
    const double width = Global::vSize.x;
    // Rows are centred on multiples of 50, so the extent starts half a row higher: three entries
    // sit at 0, 50 and 100 and it covers -25 to 125. An empty list still gets the height of one
    // row.
    rows->addChild(std::make_shared<RowsExtent>(
        Rect{0, -kRowHeight / 2, width, kRowHeight * double(std::max<size_t>(1, entries.size()))}));
    for (size_t i = 0; i < entries.size(); ++i) {
        const double y = kRowHeight * double(i);
        const auto& e = entries[i];
        if (auto l = rowLabel(std::to_string(e.nb), 3, countRight, y)) {
            // The column ends at countRight and stops a margin short of the left edge, so a long
            // count shrinks instead of running out of the window.
            fitToColumn(*l, countRight - kRowMargin, false);
            rows->addChild(l);
        }
        // Without the game list the rows still show their counts, with no icon or title.
        if (Global::vGames) {
            if (auto icon = Global::vGames->getIcon(e.game, kListIconScale)) {
                icon->setPosition(iconX, y);
                rows->addChild(icon);
            }
            if (auto l = rowLabel(Global::vGames->getGameTitle(e.game), titleFrame, titleLeft, y)) {
                fitToColumn(*l, width - titleLeft - kRowMargin, true);
                rows->addChild(l);
            }
        }
    }
    return rows;
}

// Every player ---------------------------------------------------------------------------------

void UserList::goStats()
{
    resetScreen();
    vShown = Page::Stats;
    buttonSound();
    // Taken after the page is set up, so that it stands for this page; an answer that comes once
    // the player has moved on is ignored.
    auto fresh = pageGuard();
    Global::vSave->getStatsGames(vScope.guard(std::function<void(std::vector<StatsEntry>)>(
        [this, fresh](std::vector<StatsEntry> entries) {
            if (fresh()) onStatsGames(entries);
        })));
}

// Builds the page from the answer. The heading is the sum of the same entries the rows show, so
// the two agree.
void UserList::onStatsGames(const std::vector<StatsEntry>& entries)
{
    vCurScreen->addBack([this](const std::any&) { quitStats(); });
    if (auto rect = Runtime::get().library().create("WhiteRectangleTitleSmall")) vCurScreen->addSprite(rect, kAllTotal);
    vCurScreen->addLabel(VYRA_Lang::putValue(Global::getText("statsGamesPlayed"), std::to_string(sumOf(entries))),
                         kAllTotal, 1, 1, false, kTotalWidth);
    auto rows = statsRows(entries, kAllColumns.countRight, kAllColumns.iconX, kAllColumns.titleLeft,
                          kAllColumns.titleFrame);
    auto panel = std::make_shared<SlidePanel>(rows, Vec2{Global::vSize.x, Global::vSize.y * kWindowShare});
    panel->setPos(0.5, 0);
    vCurScreen->addSprite(panel, kAllPanel);
}

void UserList::quitStats()
{
    buttonSound();
    showPage();
}

// One player -----------------------------------------------------------------------------------

void UserList::statsCurUser()
{
    if (!vCurUser) return;
    resetScreen();
    vShown = Page::Stats;
    // Lets go of the pictures and numbers of the player looked at before, since the title picture
    // carries that player's name.
    freeStats();
    vImagesStats = std::make_shared<ImageCache>();
    std::string upper = vCurUser->vUsername;
    // toupper is defined only for unsigned char values and EOF, so a byte above 127 in a UTF-8
    // name must not reach it as a negative char.
    std::transform(upper.begin(), upper.end(), upper.begin(), [](unsigned char c) { return char(std::toupper(c)); });
    const int generation = vGeneration;
    convertMenuArt(*vImagesStats,
                   {Screen::titleRow("title", TextField::escapeHtml(upper)), {"gameiconbg", "GameIconBG"},
                    {"button_add", "MenuButton_Add"}},
                   vScope, [this, generation] {
                       // The queries start only if the page is still the one that asked for the
                       // pictures.
                       if (generation == vGeneration) statsQueries(generation);
                   });
}

// Asks for plays, wins, losses and time in a chain, each query sent from the answer to the one
// before. showStats therefore runs once, with all four parts filled in.
void UserList::statsQueries(int generation)
{
    vStatsUsersInfos = StatsInfos{};
    // Copied, so that the four queries ask about the same player even if vCurUser is replaced
    // meanwhile.
    const int id = vCurUser->vId;
    // Tests the record as well as the generation, because freeStats can remove it while an answer
    // is on its way and the callbacks write straight into it.
    auto fresh = [this, generation] { return generation == vGeneration && vStatsUsersInfos; };
    using Answer = std::function<void(std::vector<StatsEntry>)>;
    Global::vSave->getStatsUserGames(vScope.guard(Answer([this, fresh, id](std::vector<StatsEntry> played) {
        if (!fresh()) return;
        vStatsUsersInfos->gamesPlayed = std::move(played);
        Global::vSave->getStatsUserWon(vScope.guard(Answer([this, fresh, id](std::vector<StatsEntry> won) {
            if (!fresh()) return;
            vStatsUsersInfos->gamesWon = std::move(won);
            Global::vSave->getStatsUserLost(vScope.guard(Answer([this, fresh, id](std::vector<StatsEntry> lost) {
                if (!fresh()) return;
                vStatsUsersInfos->gamesLost = std::move(lost);
                Global::vSave->getStatsUserTimePlay(vScope.guard(Answer([this, fresh](std::vector<StatsEntry> time) {
                    if (!fresh()) return;
                    // The time comes as a list too: its first entry holds the milliseconds, and an
                    // empty list means no play time.
                    vStatsUsersInfos->timePlay = time.empty() ? 0 : time.front().nb;
                    showStats();
                })), id);
            })), id);
        })), id);
    })), id);
}

// Kind 2 is won, 3 is lost and any other value is played. The record must exist, and the reference
// is good only until freeStats or a new statsQueries replaces it.
const std::vector<StatsEntry>& UserList::statsOf(int kind) const
{
    if (kind == 2) return vStatsUsersInfos->gamesWon;
    if (kind == 3) return vStatsUsersInfos->gamesLost;
    return vStatsUsersInfos->gamesPlayed;
}

std::string UserList::statsLabel(int kind) const
{
    static const char* const keys[] = {"statsGamesPlayed", "statsWinRate", "statsLoseRate"};
    // The clamp keeps the index within the three keys: kind 1 reads the first, kind 3 the last.
    // The number put into the text is a sum of counts for wins and losses too, not a percentage.
    return VYRA_Lang::putValue(Global::getText(keys[std::clamp(kind, 1, 3) - 1]), std::to_string(sumOf(statsOf(kind))));
}

// Reached from the last query and from the Back button of a full list. It draws from the kept
// pictures and numbers, so coming back asks the save for nothing.
void UserList::showStats()
{
    resetScreen();
    vShown = Page::Stats;
    buttonSound();
    vCurScreen->addBack([this](const std::any&) { quitStatsUser(); });
    auto title = [this] {
        auto it = vImagesStats->find("title");
        return kit::bitmapClip::create(it != vImagesStats->end() ? it->second : nullptr);
    };
    vCurScreen->addTitle(title());
    auto statsPicture = [this](const std::string& key, double scale) {
        auto it = vImagesStats->find(key);
        auto p = kit::bitmapClip::create(it != vImagesStats->end() ? it->second : nullptr);
        p->setScale(scale);
        return p;
    };
    const double w = Global::vSize.x, h = Global::vSize.y;
    for (int kind = 1; kind <= 3; ++kind) {
        const double y = kBlockY[kind - 1];
        if (auto rect = Runtime::get().library().create("WhiteRectangleTitleSmall")) vCurScreen->addSprite(rect, {0.5, y});
        vCurScreen->addLabel(statsLabel(kind), {0.5, y}, 1, 1, false, kTotalWidth);
        auto podium = Sprite::make();
        const auto& list = statsOf(kind);
        // Takes the first three entries in the order the list came in; a shorter list leaves its
        // remaining places out.
        for (size_t j = 0; j < std::min<size_t>(3, list.size()); ++j) {
            // Entries 0, 1 and 2 stand at -0.2, 0 and 0.2 of the width from the podium's centre,
            // so the first is on the left.
            const double x = (double(j) - 1) * kPodiumDX * w;
            auto bg = statsPicture("gameiconbg", kPodiumScale);
            bg->setPosition(x, kPodiumIconY * h);
            podium->addChild(bg);
            if (Global::vGames) {
                // A game that is not found leaves its background and count without an icon.
                if (auto game = Global::vGames->getGameFromId(list[j].game)) {
                    auto icon = game->getIcon(kPodiumScale);
                    icon->setPosition(x, kPodiumIconY * h);
                    podium->addChild(icon);
                }
            }
            if (auto l = rowLabel(std::to_string(list[j].nb), 1, x, kPodiumCountY * h)) podium->addChild(l);
        }
        vCurScreen->addSprite(podium, {0.5, y + kPodiumDY});
        auto plus = Sprite::make();
        plus->addChild(statsPicture("button_add", 0.5));
        // The kind is captured by value, as each button has to remember its own block after the
        // loop has moved on.
        vCurScreen->addButtonSprite(plus, {kPlusX, y + kPlusDY}, [this, kind](const std::any&) { goStatsFull(kind); }, {},
                                    true);
    }
    vCurScreen->addLabel(timeFormat(vStatsUsersInfos->timePlay, Global::getText("statsTimePlayed")), kTimePos);
}

void UserList::goStatsFull(int kind)
{
    // The lists live in the record, so there is nothing to show once it has been freed.
    if (!vStatsUsersInfos) return;
    resetScreen();
    vShown = Page::Stats;
    vCurScreen->addBack([this](const std::any&) { showStats(); });
    auto it = vImagesStats->find("title");
    vCurScreen->addTitle(kit::bitmapClip::create(it != vImagesStats->end() ? it->second : nullptr));
    buttonSound();
    if (auto rect = Runtime::get().library().create("WhiteRectangleTitleSmall")) vCurScreen->addSprite(rect, kFullTotal);
    vCurScreen->addLabel(statsLabel(kind), kFullTotal, 1, 1, false, kTotalWidth);
    auto rows = statsRows(statsOf(kind), kFullColumns.countRight, kFullColumns.iconX, kFullColumns.titleLeft,
                          kFullColumns.titleFrame);
    auto panel = std::make_shared<SlidePanel>(rows, Vec2{Global::vSize.x, Global::vSize.y * kWindowShare});
    panel->setPos(0.5, 0);
    vCurScreen->addSprite(panel, kFullPanel);
}

void UserList::quitStatsUser()
{
    // Done on the way out to the player's details and not when a full list opens, which still
    // needs both.
    freeStats();
    buttonSound();
    goUserDetails();
}

void UserList::freeStats()
{
    if (vImagesStats) {
        // The member is emptied before the pictures are destroyed, so nothing can reach the cache
        // through it during that call. Calling freeStats with nothing held does no harm.
        auto images = std::move(vImagesStats);
        vImagesStats.reset();
        Global::destroyCache(*images);
    }
    vStatsUsersInfos.reset();
}

} // namespace vyra
