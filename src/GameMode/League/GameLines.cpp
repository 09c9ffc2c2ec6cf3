/*
 * Builds display pieces from the mode's cached art: a named button, a text field filled in the
 * language's font, and a scrolling list of games. The list is assembled as one content sprite, a
 * row per Line, and then handed to a SlidePanel. Nothing is kept between calls, so a caller that
 * wants new results shown has to build a new panel.
 */
#include "GameMode/League/GameLines.hpp"

#include "GameMode/ModeArt.hpp"
#include "Global.hpp"
#include "Tools/widgets/SlidePanel.hpp"
#include "Tools/languages/VYRA_Lang.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Shape.hpp"
#include "platform/display/TextField.hpp"

namespace vyra::gamelines {

namespace {
constexpr double kLineX = 320;
constexpr double kLineY0 = 30;
constexpr double kLineStep = 80;
/// The top of a line's picture, from its centre.
constexpr double kLineTop = 38;
constexpr double kIconScale = 0.39;
constexpr double kMarkerScale = 0.82;

/// An invisible upright strip of the given height, so that a short list starts at the top of
/// its panel instead of being centred in it.
std::shared_ptr<DisplayObject> spacer(double top, double height)
{
    // Alpha 0 hides the strip, yet it still counts towards the content's height, so it needs a
    // real filled rectangle.
    const std::string svg = "<svg xmlns=\"http://www.w3.org/2000/svg\"><rect x=\"0\" y=\"0\" width=\"2\" height=\"" +
                            std::to_string(height) + "\" fill=\"#000\"/></svg>";
    auto shape = std::make_shared<Shape>(VectorArt::fromSvg(svg, "gamelines-spacer"));
    shape->setPosition(kLineX, top);
    shape->setAlpha(0);
    return shape;
}
} // namespace

std::shared_ptr<Sprite> button(const std::string& key, const std::string& name)
{
    auto b = Sprite::make();
    b->name = name;
    b->addChild(modeart::player(Global::vImagesGameMode, key));
    return b;
}

void putText(MovieClip& clip, const std::string& field, const std::string& text)
{
    // A clip without this field, or with something other than a TextField under that name, is left
    // as it is.
    auto f = std::dynamic_pointer_cast<TextField>(clip.child(field));
    if (!f) return;
    f->setText(text);
    if (Global::vLang) Global::vLang->checkSans(*f);
}

std::shared_ptr<SlidePanel> panel(const std::vector<Line>& lines, double heightShare)
{
    const Vec2 size{Global::vSizeFull.x * 2, Global::vSizeFull.y * heightShare};
    auto content = Sprite::make();
    content->name = "games";
    // The strip starts at 30 - 38 = -8, level with the top edge of the first line's picture.
    content->addChild(spacer(kLineY0 - kLineTop, size.y));
    for (size_t i = 0; i < lines.size(); ++i) {
        const Line& l = lines[i];
        const double y = kLineY0 + kLineStep * double(i);
        auto row = Sprite::make();
        row->name = "line" + std::to_string(i);
        row->setPosition(kLineX, y);
        row->addChild(modeart::player(Global::vImagesGameMode, "gamelinebg", l.frame));
        if (auto names = modeart::clip("LeagueGameLine")) {
            putText(*names, "txtPseudo1", l.name1);
            putText(*names, "txtPseudo2", l.name2);
            row->addChild(names);
        }
        // The marker wins over the icon, so a line flagged as next shows no icon even if it
        // carries a game id.
        if (l.next) {
            auto marker = modeart::player(Global::vImagesGameMode, "gamenext");
            marker->name = "gamenext";
            marker->setScale(kMarkerScale);
            row->addChild(marker);
        } else if (l.game >= 0 && Global::vGames) {
            if (auto game = Global::vGames->getGameFromId(l.game)) {
                auto icon = game->getIcon(kIconScale);
                icon->name = "icon";
                row->addChild(icon);
            }
        }
        content->addChild(row);
    }
    auto p = std::make_shared<SlidePanel>(content, size);
    p->name = "panel";
    return p;
}

} // namespace vyra::gamelines
