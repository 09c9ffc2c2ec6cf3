/*
 * Resolves asset names against one root folder and keeps a list of those not found. Both live in
 * function-local statics shared by all callers.
 */
#include "Tools/Assets.hpp"

#include <algorithm>

#include "platform/app/Paths.hpp"
#include "platform/display/Bitmap.hpp"

namespace vyra::assets {

namespace {
std::string& rootRef()
{
    static std::string r = executableDir() + "assets/";
    return r;
}
std::vector<std::string>& missingRef()
{
    static std::vector<std::string> m;
    return m;
}
} // namespace

const std::string& root() { return rootRef(); }

void setRoot(const std::string& folder)
{
    rootRef() = folder;
    // Paths are joined by plain concatenation, so the root must end in a slash; an empty root
    // stays empty.
    if (!rootRef().empty() && rootRef().back() != '/') rootRef() += '/';
}

std::string path(const std::string& relative)
{
    std::string r = relative;
    // "assets/bg/a.jpg" and "bg/a.jpg" lead to the same file.
    if (r.rfind("assets/", 0) == 0) r = r.substr(7);
    return root() + r;
}

std::shared_ptr<BitmapData> loadPicture(const std::string& relative)
{
    auto pic = BitmapData::loadFile(path(relative));
    if (!pic) noteMissing(relative);
    return pic;
}

void noteMissing(const std::string& what)
{
    auto& m = missingRef();
    // Each name is listed once, in order of first miss.
    if (std::find(m.begin(), m.end(), what) == m.end()) m.push_back(what);
}

const std::vector<std::string>& missing() { return missingRef(); }
void clearMissing() { missingRef().clear(); }

} // namespace vyra::assets
