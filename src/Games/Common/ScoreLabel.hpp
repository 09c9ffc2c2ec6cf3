#pragma once
/// Score labels: a word or a number drawn into the shared label clip (InfoScore) and shown
/// through the interface's feedback animation, turned towards the side it is for.

#include <string>

#include "Games/Common/ArtTable.hpp"
#include "platform/Geometry.hpp"

namespace vyra {

class GameXXX;

struct ScoreLabel {
    /// The text, as small HTML (a language text or a number such as "+1").
    std::string text;
    /// The label style: a frame of InfoScore (1 to 4).
    int frame = 1;
    Vec2 at;
    /// 0 for side 0, 180 for side 1.
    double rotation = 0;
};

/// The art-table row of a label made ahead with the game's art: the text (small HTML, drawn
/// bold) in the style `frame` of InfoScore. Show it with showScoreLabel(game, key, ...).
ArtEntry scoreLabelRow(const std::string& key, const std::string& text, int frame);

/// Shows the label that the game's art table made under `key` (scoreLabelRow), rising from
/// its point and turned by `rotation`; nothing when the table has no such row (noted missing).
void showScoreLabel(GameXXX& game, const std::string& key, Vec2 at, double rotation);

/// Converts a label made up in play (a number not known ahead) and shows it rising from its
/// point; the picture is freed when it has vanished, and nothing happens once the game is left.
void showScoreLabel(GameXXX& game, const ScoreLabel& label);

/// The usual style of a score label by the points it shows: 1 for 0, 2 for 1 to 4, 3 for 5 to
/// 9, 4 for 10 and more.
int scoreLabelFrame(int points);

} // namespace vyra
