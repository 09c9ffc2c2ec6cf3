#pragma once
/// Small helpers the modes share to fill their art cache: a library clip, a text put into one
/// of its fields in the language's font, the rows of the art table for the buttons and rules
/// every mode shows, and a player of a cached picture.

#include <memory>
#include <string>
#include <vector>

#include "Global.hpp"
#include "Tools/ArtTable.hpp"

namespace vyra {

class MovieClip;
namespace kit {
class bitmapClip;
}

namespace modeart {

/// A new instance of the library clip `cls`, or null when the library has none.
std::shared_ptr<MovieClip> clip(const std::string& cls);
/// Puts the text, in bold, into the clip's text field `field` and switches it to the
/// language's font. With `centre` the field is moved up by half its text height, so that the
/// text stands centred on the field's top. `color` (0xRRGGBB, or -1 for the field's own).
void setText(MovieClip& clip, const std::string& field, const std::string& html, bool centre = false,
             int color = -1);
/// Hides the clip's child `name`, when it has one.
void hideChild(MovieClip& clip, const std::string& name);
/// The round button `cls` at `buttonScale` of its art, drawn for 1.2 times the fitting scale
/// (a pressed button grows to 1.2 and stays sharp).
ArtEntry roundButtonRow(const std::string& key, const std::string& cls, double buttonScale);
/// The round buttons of a mode screen (back, help, list of games, return) at `buttonScale` of
/// their art, as "button_back", "button_help", "button_stats" and "button_return".
std::vector<ArtEntry> roundButtonRows(double buttonScale);
/// A large button with the bold text of `textKey`, drawn for 1.2 times the fitting scale.
ArtEntry largeButtonRow(const std::string& key, const std::string& textKey);
/// The two-sided rules card with the texts of `titleKey` and `helpKey`, as "rules".
ArtEntry rulesRow(const std::string& titleKey, const std::string& helpKey);
/// A stopped player of the cached picture `key` on `frame` (empty when the key is missing).
std::shared_ptr<kit::bitmapClip> player(const ImageCache& cache, const std::string& key, int frame = 1);
/// The winner particles' clip of the period.
std::string particleClass();

} // namespace modeart
} // namespace vyra
