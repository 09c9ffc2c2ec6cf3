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
    if (auto old = cache[entry.key]) old->destroyAll();
    const ArtOptions& o = entry.options;
    cache[entry.key] = kit::convertClip(clip, Global::vResolution * o.scale, queue,
                                        {.frames = o.frames,
                                         .opaque = entry.opacity == Opaque,
                                         .margin = o.margin,
                                         .puppet = o.puppet,
                                         .downscale = o.downscale,
                                         .limitRect = o.limitRect});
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
