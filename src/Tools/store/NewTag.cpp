/*
 * Keeps the badge list in memory and mirrors its changes to the database service. init prepares
 * the picture if the art has a prepare step, then replaces the list with the stored rows and
 * reports back. The service is held weakly: once it is gone, changes stay in memory and a load
 * ends without its callback.
 */
#include "Tools/store/NewTag.hpp"

#include <algorithm>

#include "Tools/store/VYRA_Save.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

NewTag::NewTag(std::weak_ptr<VYRA_Save> save, std::function<std::vector<int>()> playableGames, Art art)
    : vSave(std::move(save)), vPlayableGames(std::move(playableGames)), vArt(std::move(art))
{
}

void NewTag::init(std::function<void()> callback)
{
    auto load = vScope.guard(std::function<void()>([this, callback = std::move(callback)] {
        // Clearing first keeps a second init from doubling the badges.
        vTags.clear();
        auto save = vSave.lock();
        if (!save) return;
        save->loadNewTags(vScope.guard(std::function<void(std::vector<std::pair<int, int>>)>(
            [this, callback](std::vector<std::pair<int, int>> rows) {
                for (const auto& [type, num] : rows) initTag(type, num);
                if (callback) callback();
            })));
    }));
    if (vArt.prepare) vArt.prepare(load);
    else load();
}

// Loading must not go through addTag, which would store each row again.
void NewTag::initTag(int type, int num) { vTags.emplace_back(type, num); }

void NewTag::addTag(int type, int num)
{
    vTags.emplace_back(type, num);
    if (auto save = vSave.lock()) save->newTagAdd(type, num);
}

void NewTag::removeTag(int type, int num)
{
    std::erase(vTags, std::pair{type, num});
    if (auto save = vSave.lock()) save->newTagRemove(type, num);
}

bool NewTag::isNew(int type, int num) const
{
    return std::find(vTags.begin(), vTags.end(), std::pair{type, num}) != vTags.end();
}

std::shared_ptr<Container> NewTag::getTag(double scale, double x, double y) const
{
    auto holder = std::make_shared<Container>();
    holder->setPosition(x, y);
    if (vArt.picture) {
        if (auto picture = vArt.picture()) {
            picture->setScale(scale);
            picture->setRotation(15);
            holder->addChild(picture);
        }
    }
    return holder;
}

bool NewTag::isNewGameInPage(int page) const
{
    if (page < 0 || !vPlayableGames) return false;
    const auto games = vPlayableGames();
    const size_t first = static_cast<size_t>(page) * kGamesPerPage;
    // With 45 games, page 2 covers positions 40 to 44. For page 3 first is 60 and last 45, so the
    // loop does not run.
    const size_t last = std::min(first + kGamesPerPage, games.size());
    for (size_t i = first; i < last; ++i)
        if (isNew(3, games[i])) return true;
    return false;
}

} // namespace vyra
