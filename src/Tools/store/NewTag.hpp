#pragma once
/// The store of "new" badges: marks keyed by a type and a number, kept in the NewTag table so
/// that they survive restarts. One store is made with each database service, during its
/// configuration step, and loaded before the players.
///
/// Badge keys in use: type 1 num 0 the game-modes button, type 2 a mode's button, type 3 a
/// game added by an update (num = game id).

#include <functional>
#include <memory>
#include <utility>
#include <vector>

#include "platform/app/Scope.hpp"

namespace vyra {

class Container;
class DisplayObject;
class VYRA_Save;

class NewTag {
public:
    /// How the badge picture is made: `prepare` converts it once and then calls its argument;
    /// `picture` gives a new player of the converted picture at its natural size. Both come
    /// from the art kit; without them the store keeps its badges and draws no picture.
    struct Art {
        std::function<void(std::function<void()> done)> prepare;
        std::function<std::shared_ptr<DisplayObject>()> picture;
    };

    NewTag(std::weak_ptr<VYRA_Save> save, std::function<std::vector<int>()> playableGames, Art art = {});

    /// Converts the badge picture, loads the stored badges, then calls `callback`.
    void init(std::function<void()> callback);
    /// Appends a badge to the list only (while loading).
    void initTag(int type, int num);
    /// Appends a badge and stores its row (a pair already present gets a second row).
    void addTag(int type, int num);
    /// Removes every matching badge and always issues the delete of its rows.
    void removeTag(int type, int num);
    bool isNew(int type, int num) const;
    /// A new container at (x, y) holding the badge picture at `scale`, turned by 15 degrees.
    std::shared_ptr<Container> getTag(double scale = 1, double x = 0, double y = 0) const;
    /// Whether a game at positions page*20 .. page*20+19 of the playable games has a type-3
    /// badge.
    bool isNewGameInPage(int page) const;

    static constexpr int kGamesPerPage = 20;
    /// The badge types: the home page's game-modes button, a mode's button, a game.
    static constexpr int kTypeGameModes = 1;
    static constexpr int kTypeMode = 2;
    static constexpr int kTypeGame = 3;
    const std::vector<std::pair<int, int>>& tags() const { return vTags; }

private:
    std::weak_ptr<VYRA_Save> vSave;
    std::function<std::vector<int>()> vPlayableGames;
    Art vArt;
    std::vector<std::pair<int, int>> vTags;
    Scope vScope;
};

} // namespace vyra
