/*
 * Builds the shared pieces of a mode's art: clips from the library, rows for the art table, and
 * stopped players of pictures already in the cache. The row functions only describe a picture; its
 * clip is filled when the row is converted, and player() then looks the result up under the same
 * key. A missing field, child or cached key is tolerated.
 */
#include "GameMode/ModeArt.hpp"

#include "Tools/widgets/BoldLabel.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"

namespace vyra::modeart {

namespace {
/// A pressed button grows to this and stays sharp.
constexpr double kPressedScale = 1.2;
} // namespace

std::shared_ptr<MovieClip> clip(const std::string& cls) { return Runtime::get().library().create(cls); }

void setText(MovieClip& clip, const std::string& field, const std::string& html, bool centre, int color)
{
    // A missing child, or one that is no text field, leaves the clip as it is.
    auto text = std::dynamic_pointer_cast<TextField>(clip.child(field));
    if (!text) return;
    if (color >= 0) text->setColor(static_cast<uint32_t>(color));
    setBoldLabel(*text, html);
    // Measured after the new text is set, since its height decides the shift: a field at y 100
    // with text 40 high moves to 80. Centring the same clip again would shift it once more.
    if (centre) text->setY(text->y() - text->textHeight() / 2);
}

void hideChild(MovieClip& clip, const std::string& name)
{
    if (auto c = clip.child(name)) c->setVisible(false);
}

std::shared_ptr<kit::bitmapClip> player(const ImageCache& cache, const std::string& key, int frame)
{
    auto it = cache.find(key);
    auto p = kit::bitmapClip::create(it == cache.end() ? nullptr : it->second);
    p->gotoAndStop(frame);
    return p;
}

std::string particleClass()
{
    const std::string period = Global::getPeriod();
    if (period == "halloween") return "ParticleWinnerHalloween";
    if (period == "christmas") return "ParticleWinnerChristmas";
    return "ParticleWinner";
}

ArtEntry roundButtonRow(const std::string& key, const std::string& cls, double buttonScale)
{
    return {key, cls, Transparent, {.scale = kPressedScale, .clipScale = buttonScale}};
}

std::vector<ArtEntry> roundButtonRows(double buttonScale)
{
    return {roundButtonRow("button_back", "MenuButton_Quit", buttonScale),
            roundButtonRow("button_help", "MenuButton_Help", buttonScale),
            roundButtonRow("button_stats", "MenuButton_Stats", buttonScale),
            roundButtonRow("button_return", "MenuButton_Back", buttonScale)};
}

ArtEntry largeButtonRow(const std::string& key, const std::string& textKey)
{
    return boldLabelRow(key, "MenuVYRA_LargeButton", "txtLabel", Global::getText(textKey), {.scale = kPressedScale});
}

ArtEntry rulesRow(const std::string& titleKey, const std::string& helpKey)
{
    // Both keys are copied into the callback, which outlives this call. The texts are looked up
    // when it runs, whereas largeButtonRow fetches its text while the table is being built.
    return {"rules", "GameModeHelpDual", Transparent, {.prepare = [titleKey, helpKey](MovieClip& rules) {
                                                           setText(rules, "txtTitle", Global::getText(titleKey));
                                                           setText(rules, "txtHelp", Global::getText(helpKey), true);
                                                       }}};
}

} // namespace vyra::modeart
