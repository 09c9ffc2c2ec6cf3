#pragma once
/// What the hot seat and the league share on their screens: a round button of the mode's art
/// cache, a text put into a clip's field in the language's font, and the scrolling list of
/// games (one line per game with the two names, the game's icon or the next-game marker).

#include <memory>
#include <string>
#include <vector>

#include "platform/display/DisplayObject.hpp"

namespace vyra {

class MovieClip;
class SlidePanel;

namespace gamelines {

/// A sprite named `name` holding a player of the mode's cached picture `key`.
std::shared_ptr<Sprite> button(const std::string& key, const std::string& name);
/// Puts plain text (a player's name, a number) into the clip's field, in the language's font.
void putText(MovieClip& clip, const std::string& field, const std::string& text);

/// One line of the list of games.
struct Line {
    std::string name1;
    std::string name2;
    /// 1 not played or a draw, 2 the first player won, 3 the second player won.
    int frame = 1;
    /// The mini-game played, or -1.
    int game = -1;
    /// The game to be played next: the line carries the mode's "gamenext" marker.
    bool next = false;
};

/// The list of games in a panel twice the design width wide and `heightShare` of its height
/// tall, the first line at the panel's top.
std::shared_ptr<SlidePanel> panel(const std::vector<Line>& lines, double heightShare = 0.8);

} // namespace gamelines
} // namespace vyra
