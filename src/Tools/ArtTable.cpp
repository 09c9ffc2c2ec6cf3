/*
 * Turns table rows into cached pictures. For each row an object is made, from the library or by
 * the row's own maker, and its conversion is put into the cache at once as a member of a shared
 * queue. The queue is started only after every row has been added, and its end leads to the
 * caller's callback. Games and menus share this path and differ only in the default downscale they
 * pass in.
 */
#include "Tools/ArtTable.hpp"

#include "Global.hpp"
#include "Tools/widgets/BoldLabel.hpp"
#include "Tools/languages/VYRA_Lang.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"

namespace vyra {

namespace {

/// A game's pictures keep their drawn size.
constexpr double kGameDownscale = 0;

// A row's `make` wins over its clip name, and `prepare` is then not called. Null means there is
// nothing to convert.
std::shared_ptr<DisplayObject> rowObject(const ArtEntry& entry)
{
    const ArtOptions& o = entry.options;
    std::shared_ptr<DisplayObject> object;
    if (o.make) {
        object = o.make();
    } else if (auto clip = Runtime::get().library().create(entry.clip)) {
        if (o.prepare) o.prepare(*clip);
        object = clip;
    }
    if (!object || o.clipScale == 1) return object;
    auto holder = Sprite::make();
    object->setScale(o.clipScale);
    holder->addChild(object);
    return holder;
}

bool queueRow(ArtCache& cache, const ArtEntry& entry, const std::shared_ptr<kit::mcToBitmapQueue>& queue,
              double tableDownscale)
{
    auto object = rowObject(entry);
    if (!object) return false;
    // Reached only once the new object exists, so a row that is left out keeps the picture its key
    // already held.
    if (auto old = cache[entry.key]) old->destroyAll();
    const ArtOptions& o = entry.options;
    // With a fitting scale of 2 and a row scale of 1.2 this converts at 2.4; a row resolution of 3
    // gives 3 whatever the fit.
    cache[entry.key] = kit::convertClip(object, o.resolution.value_or(Global::vResolution * o.scale), queue,
                                        {.frames = o.frames,
                                         .opaque = entry.opacity == Opaque,
                                         .margin = o.margin,
                                         .puppet = o.puppet,
                                         .downscale = o.downscale.value_or(tableDownscale),
                                         .limitRect = o.limitRect});
    return true;
}

void convertRows(ArtCache& cache, const std::vector<ArtEntry>& table, Scope& scope, std::function<void()> done,
                 double tableDownscale)
{
    auto queue = kit::mcToBitmapQueue::create();
    for (const auto& row : table) queueRow(cache, row, queue, tableDownscale);
    // Holds the scope's ref, not the scope itself, because the callback runs later and must check
    // that its owner still wants it.
    queue->startConversion([ref = scope.ref(), done = std::move(done)] {
        if (ref->alive() && done) done();
    });
}

} // namespace

bool queueArtEntry(ArtCache& cache, const ArtEntry& entry, const std::shared_ptr<kit::mcToBitmapQueue>& queue)
{
    return queueRow(cache, entry, queue, kGameDownscale);
}

void convertArtTable(ArtCache& cache, const std::vector<ArtEntry>& table, Scope& scope, std::function<void()> done)
{
    convertRows(cache, table, scope, std::move(done), kGameDownscale);
}

void convertMenuArt(ArtCache& cache, const std::vector<ArtEntry>& table, Scope& scope, std::function<void()> done)
{
    // A menu's pictures take the conversions' usual allowance.
    convertRows(cache, table, scope, std::move(done), kit::ArtConversion{}.downscale);
}

ArtEntry boldLabelRow(const std::string& key, const std::string& cls, const std::string& field, const std::string& html,
                      ArtOptions options)
{
    // Replaces any `prepare` the caller passed in. The texts are captured by copy, since the row
    // may outlive the arguments.
    options.prepare = [field, html](MovieClip& clip) { setBoldLabel(clip, field, html); };
    return {key, cls, Transparent, std::move(options)};
}

void setArtText(MovieClip& clip, const std::string& path, const std::string& html)
{
    auto field = std::dynamic_pointer_cast<TextField>(clip.child(path));
    if (!field) return;
    field->setHtmlText(html);
    if (Global::vLang) Global::vLang->checkSans(*field);
}

} // namespace vyra
