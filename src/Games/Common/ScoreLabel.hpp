#pragma once
/// Score labels: a word or a number drawn into the shared label clip (InfoScore) and shown
/// through the interface's feedback animation, turned towards the side it is for.

#include <string>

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

/// Converts the label and shows it rising from its point; the picture is freed when it has
/// vanished, and nothing happens once the game is left.
void showScoreLabel(GameXXX& game, const ScoreLabel& label);

/// The usual style of a score label by the points it shows: 1 for 0, 2 for 1 to 4, 3 for 5 to
/// 9, 4 for 10 and more.
int scoreLabelFrame(int points);

} // namespace vyra
