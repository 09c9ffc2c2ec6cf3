/*
 * Joins two sources into one list of game records: the table that registrations fill at program
 * start and the fixed order in kListOrder. The join happens once, in the constructor, so a class
 * registered afterwards gets no record in that object. Titles and icons are separate later steps:
 * initTitles() fills in the records, and initIcons() fills the shared Global::vImagesIcons that
 * getIcon() reads. Random deals draw on a shuffled deck that is kept between calls.
 */
#include "VYRA_Games.hpp"

#include <algorithm>
#include <map>
#include <stdexcept>

#include "Global.hpp"
#include "Tools/ArtTable.hpp"
#include "Tools/Shell.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"

namespace vyra {

namespace {
// Every game id in list order: the order of playable games, mosaic pages and the default of the
// known-games list. Each game's own row comes with its registration.
const std::vector<int> kListOrder = {
    107, 106, 209, 210, 109, 108, 206, 111, 110, 127, 217, 212, 204, 202, 214, 118,
    121, 124, 207, 102, 105, 123, 116, 103, 128, 122, 215, 213, 211, 101, 216, 129,
    117, 218, 219, 130, 132, 133, 220, 203, 134, 135, 221, 222, 136, 137,
};

struct ClassEntry {
    std::type_index cls;
    GameFactory make;
    GameInfo info;
};
// The map is created on the first call, so registrations made by static initialisers in other
// source files find it ready, whatever order those files are initialised in.
std::map<int, ClassEntry>& classes()
{
    static std::map<int, ClassEntry> m;
    return m;
}

constexpr int kIconCategory = 1;
constexpr double kIconHalf = 75;     // icons are converted on a 150 x 150 unit square
constexpr double kIconDownscale = 32;
} // namespace

bool VYRA_Games::registerClass(int id, std::type_index cls, GameFactory make, GameInfo info)
{
    // A second registration under the same id replaces the first. ClassEntry has no default
    // constructor, because std::type_index has none, so the map's operator[] cannot be used here.
    classes().insert_or_assign(id, ClassEntry{cls, std::move(make), info});
    return true;
}

void VYRA_Games::unregisterClass(int id) { classes().erase(id); }

// The pointer leads into the map itself: it is valid until the id is unregistered, and registering
// the id again changes the row it shows.
const GameInfo* VYRA_Games::registeredInfo(int id)
{
    const auto it = classes().find(id);
    return it == classes().end() ? nullptr : &it->second.info;
}

const std::vector<int>& VYRA_Games::listOrder() { return kListOrder; }

VYRA_Games::VYRA_Games()
{
    for (const auto& [id, entry] : classes())
        if (id != kTemplateId && std::find(kListOrder.begin(), kListOrder.end(), id) == kListOrder.end())
            throw std::logic_error("game " + std::to_string(id) + " is registered but the game list has no such id");
    std::vector<int> order = kListOrder;
    order.push_back(kTemplateId);
    for (int id : order) {
        auto it = classes().find(id);
        if (it == classes().end()) continue; // that game is not built
        const GameInfo& row = it->second.info;
        auto g = std::make_shared<MyGame>();
        g->vId = id;
        g->vGame = it->second.make;
        g->vClass = it->second.cls;
        g->vVariant = row.variant;
        g->vIcon = "G" + std::to_string(id) + "_Icon";
        g->vIAEval = row.iaEval;
        g->vStatId = row.statId;
        g->vMusic = row.music;
        g->vVersion = row.version;
        g->vIAReady = row.iaEval > 0;
        g->vCategory = kIconCategory;
        vGames.push_back(std::move(g));
    }
}

void VYRA_Games::initTitles()
{
    // Each record keeps its own copy of the text, under keys such as Game101_title, so after a
    // change of language the old titles stay until this runs again.
    for (auto& g : vGames) g->vTitle = Global::getText("Game" + std::to_string(g->vId) + "_title");
}

std::string VYRA_Games::getGameTitle(int id) const
{
    auto g = getGameFromId(id);
    return g ? g->vTitle : std::string();
}

GamePtr VYRA_Games::getGameFromId(int id) const
{
    for (auto& g : vGames)
        if (g->vId == id) return g;
    return nullptr;
}

// typeid on a reference to a polymorphic object gives its run-time class, so the lookup finds the
// actual game rather than DisplayObject.
int VYRA_Games::getGameId(const DisplayObject& game) const { return getGameIdFromClass(typeid(game)); }

int VYRA_Games::getGameIdFromClass(std::type_index cls) const
{
    for (auto& g : vGames)
        if (g->vClass == cls) return g->vId;
    return 0;
}

std::vector<GamePtr> VYRA_Games::getPlayableGames(bool) const
{
    std::vector<GamePtr> out;
    for (auto& g : vGames) {
        if (g->vCategory < 1 || g->vCategory > 3) continue;
        // A category not yet in the configuration (the first start, while the defaults are
        // being made) counts as its default: the first on, the two others off.
        const std::string key = "games_category_" + std::to_string(g->vCategory);
        const bool on = Global::vConfig.count(key) ? Global::configNumber(key) == 1 : g->vCategory == 1;
        if (on) out.push_back(g);
    }
    return out;
}

// Counts the playable games, not the records, so the number follows the categories switched on in
// the configuration.
int VYRA_Games::getNbTotalGames() const { return static_cast<int>(getPlayableGames().size()); }

std::vector<GamePtr> VYRA_Games::getCategory(int category) const
{
    std::vector<GamePtr> out;
    if (category == 5) return vGames;
    if (category == 0) {
        for (auto& g : vGames)
            if (g->vIAReady) out.push_back(g);
        // This list alone is ordered by id; the other categories keep the list order, in which 107
        // comes before 106.
        std::sort(out.begin(), out.end(), [](auto& a, auto& b) { return a->vId < b->vId; });
        return out;
    }
    for (auto& g : vGames)
        if (g->vCategory == category) out.push_back(g);
    return out;
}

std::vector<int> VYRA_Games::getFirstGames(bool longList) const
{
    // Capped by the number of records: with only 5 games built, the short list holds 5 ids instead
    // of 7. Whether a game is playable is not considered.
    size_t n = std::min<size_t>(longList ? 30 : 7, vGames.size());
    std::vector<int> ids;
    for (size_t i = 0; i < n; ++i) ids.push_back(vGames[i]->vId);
    return ids;
}

GamePtr VYRA_Games::getNextRandomGame()
{
    // A new deck leaves out the last game dealt, so it cannot open with that game. With A, B and C
    // playable and C dealt last, the next deck is A and B, and C returns in the one after. The
    // playable games are read only when a deck is made, so a category switched on or off takes
    // effect at the next deck.
    if (!vHasDeck) {
        vShuffleList.clear();
        const auto playable = getPlayableGames();
        for (auto& g : playable)
            if (g != vShuffleLastGame) vShuffleList.push_back(g);
        // A single playable game is dealt again rather than nothing at all.
        if (vShuffleList.empty()) vShuffleList = playable;
        vShuffleList = kit::Toolz::shuffleTab(vShuffleList);
        vHasDeck = true;
    }
    // Reached only when no game is playable. The flag is cleared so that the next call tries to
    // make a deck again.
    if (vShuffleList.empty()) {
        vHasDeck = false;
        return nullptr;
    }
    GamePtr g = vShuffleList.back();
    vShuffleList.pop_back();
    vShuffleLastGame = g;
    if (vShuffleList.empty()) vHasDeck = false;
    return g;
}

void VYRA_Games::initIcons(std::function<void()> callback)
{
    Global::destroyCache(Global::vImagesIcons);
    std::vector<ArtEntry> table;
    for (auto& g : vGames) {
        // The icon under the round mask.
        auto masked = [cls = g->vIcon] {
            auto& lib = Runtime::get().library();
            auto holder = Sprite::make();
            auto icon = lib.create(cls);
            auto mask = lib.create("GameIconMask");
            if (icon) holder->addChild(icon);
            if (mask) {
                holder->addChild(mask);
                if (icon) icon->setMask(mask);
            }
            return holder;
        };
        // The key is the id as text, the same one getIcon() looks up. The limit rectangle runs
        // from -75 to 75 on both axes, which gives the icons a common frame whatever their drawn
        // size.
        table.push_back({std::to_string(g->vId), "", Transparent,
                         {.frames = std::string("1"),
                          .downscale = kIconDownscale,
                          .limitRect = Rect{-kIconHalf, -kIconHalf, 2 * kIconHalf, 2 * kIconHalf},
                          .make = masked}});
    }
    convertMenuArt(Global::vImagesIcons, table, vIconScope, std::move(callback));
}

std::shared_ptr<Container> VYRA_Games::getIcon(int id, double scale) const
{
    // The result is never null: an id without a converted icon gives an empty sprite that the
    // caller can still place. The scale goes on the inner clip, which leaves the returned box's
    // own scale free for the caller.
    auto box = Sprite::make();
    auto it = Global::vImagesIcons.find(std::to_string(id));
    if (it == Global::vImagesIcons.end() || !it->second) return box;
    auto player = kit::bitmapClip::create(it->second);
    player->setScale(scale);
    box->addChild(player);
    return box;
}

std::shared_ptr<Container> MyGame::getIcon(double scale) const
{
    if (!Global::vGames) return Sprite::make();
    return Global::vGames->getIcon(vId, scale);
}

void VYRA_Games::doShortCut()
{
    if (Global::vMain) Global::vMain->launchMenuByName("MainMenuVYRA");
}

} // namespace vyra
