#pragma once
/// Small helpers the modes share to fill their art cache: a library clip (scaled in a holder
/// when asked), a text put into one of its fields in the language's font, a conversion queued
/// into the cache at a multiple of the fitting scale, and a player of a cached picture.

#include <memory>
#include <string>

#include "Global.hpp"

namespace vyra {

class DisplayObject;
class MovieClip;
namespace kit {
class bitmapClip;
class mcToBitmapQueue;
}

namespace modeart {

/// A new instance of the library clip `cls`, or null when the library has none.
std::shared_ptr<MovieClip> clip(const std::string& cls);
/// The clip placed at `scale` in a holder of its own, so that a conversion keeps that size.
std::shared_ptr<DisplayObject> scaled(const std::shared_ptr<DisplayObject>& clip, double scale);
/// Puts the text, in bold, into the clip's text field `field` and switches it to the
/// language's font. With `centre` the field is moved up by half its text height, so that the
/// text stands centred on the field's top. `color` (0xRRGGBB, or -1 for the field's own).
void setText(MovieClip& clip, const std::string& field, const std::string& html, bool centre = false,
             int color = -1);
/// Hides the clip's child `name`, when it has one.
void hideChild(MovieClip& clip, const std::string& name);
/// Queues a transparent conversion of every frame of `object` at `factor` times the fitting
/// scale into cache[key]. Does nothing for a null object.
void convert(ImageCache& cache, const std::string& key, const std::shared_ptr<DisplayObject>& object,
             double factor, const std::shared_ptr<kit::mcToBitmapQueue>& queue);
/// The round buttons of a mode screen (back, help, list of games, return) at `buttonScale` of
/// their art, queued into "button_back", "button_help", "button_stats" and "button_return".
void convertRoundButtons(ImageCache& cache, double buttonScale, const std::shared_ptr<kit::mcToBitmapQueue>& queue);
/// A large button with the bold text of `textKey`, queued into cache[key] at 1.2 times the
/// fitting scale (a pressed button grows to 1.2 and stays sharp).
void convertLargeButton(ImageCache& cache, const std::string& key, const std::string& textKey,
                        const std::shared_ptr<kit::mcToBitmapQueue>& queue);
/// The two-sided rules card with the texts of `titleKey` and `helpKey`, queued into "rules".
void convertRules(ImageCache& cache, const std::string& titleKey, const std::string& helpKey,
                  const std::shared_ptr<kit::mcToBitmapQueue>& queue);
/// A stopped player of the cached picture `key` on `frame` (empty when the key is missing).
std::shared_ptr<kit::bitmapClip> player(const ImageCache& cache, const std::string& key, int frame = 1);
/// The winner particles' clip of the period.
std::string particleClass();

} // namespace modeart
} // namespace vyra
