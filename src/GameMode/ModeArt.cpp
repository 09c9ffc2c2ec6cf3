#include "GameMode/ModeArt.hpp"

#include "Tools/VYRA_Lang.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/mcToBitmapQueue.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"

namespace vyra::modeart {

std::shared_ptr<MovieClip> clip(const std::string& cls) { return Runtime::get().library().create(cls); }

std::shared_ptr<DisplayObject> scaled(const std::shared_ptr<DisplayObject>& clip, double scale)
{
    if (!clip) return nullptr;
    auto holder = Sprite::make();
    clip->setScale(scale);
    holder->addChild(clip);
    return holder;
}

void setText(MovieClip& clip, const std::string& field, const std::string& html, bool centre, int color)
{
    auto text = std::dynamic_pointer_cast<TextField>(clip.child(field));
    if (!text) return;
    if (color >= 0) text->setColor(static_cast<uint32_t>(color));
    text->setHtmlText("<b>" + html + "</b>");
    if (Global::vLang) Global::vLang->checkSans(*text);
    if (centre) text->setY(text->y() - text->textHeight() / 2);
}

void hideChild(MovieClip& clip, const std::string& name)
{
    if (auto c = clip.child(name)) c->setVisible(false);
}

void convert(ImageCache& cache, const std::string& key, const std::shared_ptr<DisplayObject>& object, double factor,
             const std::shared_ptr<kit::mcToBitmapQueue>& queue)
{
    if (auto conv = kit::convertClip(object, factor * Global::vResolution, queue)) cache[key] = conv;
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

void convertRoundButtons(ImageCache& cache, double buttonScale, const std::shared_ptr<kit::mcToBitmapQueue>& queue)
{
    convert(cache, "button_back", scaled(clip("MenuButton_Quit"), buttonScale), 1.2, queue);
    convert(cache, "button_help", scaled(clip("MenuButton_Help"), buttonScale), 1.2, queue);
    convert(cache, "button_stats", scaled(clip("MenuButton_Stats"), buttonScale), 1.2, queue);
    convert(cache, "button_return", scaled(clip("MenuButton_Back"), buttonScale), 1.2, queue);
}

void convertLargeButton(ImageCache& cache, const std::string& key, const std::string& textKey,
                        const std::shared_ptr<kit::mcToBitmapQueue>& queue)
{
    if (auto button = clip("MenuVYRA_LargeButton")) {
        setText(*button, "txtLabel", Global::getText(textKey));
        convert(cache, key, button, 1.2, queue);
    }
}

void convertRules(ImageCache& cache, const std::string& titleKey, const std::string& helpKey,
                  const std::shared_ptr<kit::mcToBitmapQueue>& queue)
{
    if (auto rules = clip("GameModeHelpDual")) {
        setText(*rules, "txtTitle", Global::getText(titleKey));
        setText(*rules, "txtHelp", Global::getText(helpKey), true);
        convert(cache, "rules", rules, 1, queue);
    }
}

} // namespace vyra::modeart
