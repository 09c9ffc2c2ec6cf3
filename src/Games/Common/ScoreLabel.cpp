/*
 * Shows a label by two routes that end in the interface's addInfoVanish. One takes a picture
 * already made in the game's table; the other converts a one-row table of its own, shows the
 * result from the callback and later frees it. Both give up quietly when the picture or the
 * interface is absent.
 */
#include "Games/Common/ScoreLabel.hpp"

#include <memory>

#include "Games/Common/ArtTable.hpp"
#include "Games/GameXXX.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/widgets/BoldLabel.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/display/MovieClip.hpp"

namespace vyra {

namespace {
constexpr double kLabelMargin = 6;
constexpr double kLabelLife = 0.65; // the feedback animation's length
} // namespace

int scoreLabelFrame(int points)
{
    // Negative points take style 1 as well.
    if (points <= 0) return 1;
    if (points < 5) return 2;
    if (points < 10) return 3;
    return 4;
}

ArtEntry scoreLabelRow(const std::string& key, const std::string& text, int frame)
{
    return {key, "InfoScore", Transparent,
            {.frames = std::to_string(frame), .margin = kLabelMargin, .prepare = [frame, text](MovieClip& c) {
                 c.gotoAndStop(frame);
                 setBoldLabel(c, "txtInfo", text);
             }}};
}

void showScoreLabel(GameXXX& game, const std::string& key, Vec2 at, double rotation)
{
    auto picture = game.image(key);
    if (!picture || !game.vInterface) return;
    game.vInterface->addInfoVanish(kit::bitmapClip::create(picture, "stop", false), at.x, at.y, rotation);
}

void showScoreLabel(GameXXX& game, const ScoreLabel& label)
{
    // The callback holds a share of the cache, which therefore outlives this function until the
    // conversion is done.
    auto cache = std::make_shared<ArtCache>();
    GameXXX* g = &game;
    convertArtTable(*cache, {scoreLabelRow("label", label.text, label.frame)}, game.scope(), [g, cache, label] {
        auto conv = (*cache)["label"];
        if (!conv || !g->vInterface) return;
        auto clip = kit::bitmapClip::create(conv, "stop", false);
        g->vInterface->addInfoVanish(clip, label.at.x, label.at.y, label.rotation);
        // The clip shows this picture while it rises, so freeing it waits 0.65 seconds.
        g->delayedCall(kLabelLife, [conv] { conv->destroyAll(); });
    });
}

} // namespace vyra
