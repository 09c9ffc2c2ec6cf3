#pragma once
/// The registry of the mini-games: one record per game, in a fixed list order, with titles,
/// icons, which games can be played, and a shuffled deck for random deals.
///
/// The list order of all 46 game ids is the registry's one shared table; a game enters the
/// registry only when its class exists. It registers itself in its own source file, with its
/// own row (variant, computer weight, statistics name, borrowed music):
///
///     VYRA_REGISTER_GAME(101, vyra::game101::Game101, {.variant = 1, .iaEval = 0, .statId = "Pretzel"});
///
/// A registered id that the list does not hold stops the start-up with an error, except the
/// template game's (kTemplateId), which only the tests build and which comes after the list.

#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "platform/app/Scope.hpp"

namespace vyra {

class DisplayObject;
class Container;

using GameFactory = std::function<std::shared_ptr<DisplayObject>()>;

/// A game's own registry row, given where it registers itself.
struct GameInfo {
    /// The variant the shell plays it with (stored in the statistics row).
    int variant = 1;
    /// 0 to 8: its weight when a computer player picks a game.
    int iaEval = 0;
    /// Its name in usage events.
    const char* statId = "none";
    /// The id of the game whose music it plays; 0 for its own.
    int music = 0;
    /// The version of its rules, stored with each of its statistics rows.
    const char* version = "0.0.1";
};

/// The record of one game.
class MyGame {
public:
    int vId = 0;
    GameFactory vGame;
    std::type_index vClass = typeid(void);
    int vVariant = 1;
    std::string vIcon;   ///< icon clip class, "G" + id + "_Icon"
    std::string vTitle;  ///< in the current language; empty until the titles are read
    int vCategory = -1;
    int vIAEval = 0;
    bool vIAReady = false;
    std::string vStatId = "none";
    /// The id of the game whose music it plays; 0 for its own.
    int vMusic = 0;
    /// The version of its rules (its statistics rows keep it).
    std::string vVersion = "0.0.1";

    /// The registry's icon of this game, scaled.
    std::shared_ptr<Container> getIcon(double scale = 1) const;
};
using GamePtr = std::shared_ptr<MyGame>;

class VYRA_Games {
public:
    /// Registers the games of the list whose classes exist, in list order. Throws
    /// std::logic_error when a class is registered under an id the list does not hold.
    VYRA_Games();

    /// The id of the template game: the model of docs/adding-a-game.md, compiled into the tests
    /// alone. It is not in the list; registered, it takes the place after the last listed game.
    static constexpr int kTemplateId = 100;

    /// Called once per game class, at program start (see VYRA_REGISTER_GAME).
    static bool registerClass(int id, std::type_index cls, GameFactory make, GameInfo info = {});
    /// The registry row a class was registered with under `id`; null when none was.
    static const GameInfo* registeredInfo(int id);
    /// Takes a registration back (tests that register classes of their own).
    static void unregisterClass(int id);
    /// The ids of all games, in list order, built or not.
    static const std::vector<int>& listOrder();

    void initTitles();
    std::string getGameTitle(int id) const;
    GamePtr getGameFromId(int id) const;
    /// The id of the record whose class is exactly the object's class, 0 if none.
    int getGameId(const DisplayObject& game) const;
    int getGameIdFromClass(std::type_index cls) const;
    std::vector<GamePtr> getPlayableGames(bool = false) const;
    int getNbTotalGames() const;
    /// 5: every game; 0: games with a computer rating, by id; other: that category.
    std::vector<GamePtr> getCategory(int category) const;
    std::vector<int> getFirstGames(bool longList = false) const;
    /// The next game of the deck; never the same game twice in a row.
    GamePtr getNextRandomGame();
    /// Converts every icon into Global::vImagesIcons, then calls back.
    void initIcons(std::function<void()> callback);
    std::shared_ptr<Container> getIcon(int id, double scale = 1) const;
    /// Launches the home screen after the usual delay.
    void doShortCut();

    const std::vector<GamePtr>& games() const { return vGames; }

private:
    std::vector<GamePtr> vGames;
    std::vector<GamePtr> vShuffleList;
    bool vHasDeck = false;
    GamePtr vShuffleLastGame;
    /// The icons' conversion.
    Scope vIconScope;
};

} // namespace vyra

/// VYRA_REGISTER_GAME(id, class, {row}): the row is a GameInfo; the id is a number or a constant.
#define VYRA_REGISTER_GAME(ID, CLASS, ...) VYRA_REGISTER_GAME_AT(__LINE__, ID, CLASS, __VA_ARGS__)
#define VYRA_REGISTER_GAME_AT(LINE, ID, CLASS, ...) VYRA_REGISTER_GAME_NAMED(LINE, ID, CLASS, __VA_ARGS__)
#define VYRA_REGISTER_GAME_NAMED(LINE, ID, CLASS, ...)                                             \
    static const bool vyraGameRegistered##LINE [[maybe_unused]] = ::vyra::VYRA_Games::registerClass( \
        ID, typeid(CLASS), [] { return std::make_shared<CLASS>(); }, ::vyra::GameInfo __VA_ARGS__)
