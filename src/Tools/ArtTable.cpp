#include "Tools/ArtTable.hpp"

#include "Global.hpp"
#include "Tools/VYRA_Lang.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"

namespace vyra {

bool queueArtEntry(ArtCache& cache, const ArtEntry& entry, const std::shared_ptr<kit::mcToBitmapQueue>& queue)
{
    auto clip = Runtime::get().library().create(entry.clip);
    if (!clip) return false;
    if (entry.options.prepare) entry.options.prepare(*clip);
    kit::ConversionOptions o;
    o.frames = entry.options.frames;
    o.resolution = Global::vResolution * entry.options.scale;
    o.transparent = entry.opacity == Transparent;
    o.margin = entry.options.margin;
    o.downscale = entry.options.downscale;
    o.limitRect = entry.options.limitRect;
    o.puppet = entry.options.puppet;
    o.callback = queue;
    if (auto old = cache[entry.key]) old->destroyAll();
    cache[entry.key] = kit::mcToBitmapAS3::create(clip, o);
    return true;
}

void convertArtTable(ArtCache& cache, const std::vector<ArtEntry>& table, Scope& scope, std::function<void()> done)
{
    auto queue = kit::mcToBitmapQueue::create();
    for (const auto& row : table) queueArtEntry(cache, row, queue);
    queue->startConversion([ref = scope.ref(), done = std::move(done)] {
        if (ref->alive() && done) done();
    });
}

void setArtText(MovieClip& clip, const std::string& path, const std::string& html)
{
    auto field = std::dynamic_pointer_cast<TextField>(clip.child(path));
    if (!field) return;
    field->setHtmlText(html);
    if (Global::vLang) Global::vLang->checkSans(*field);
}

} // namespace vyra
