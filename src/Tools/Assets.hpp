#pragma once
/// The packaged assets: art, pictures, music, sounds and language files, in the folder
/// "assets" beside the program (or another root, for tools).

#include <memory>
#include <string>
#include <vector>

namespace vyra {
class BitmapData;
}

namespace vyra::assets {

/// The assets folder, with a trailing slash.
const std::string& root();
void setRoot(const std::string& folder);
/// The full path of a packaged file ("bg/home_01.jpg" → ".../assets/bg/home_01.jpg").
std::string path(const std::string& relative);
/// A packaged picture, or null when it is missing (noted in missing()).
std::shared_ptr<BitmapData> loadPicture(const std::string& relative);
/// Notes an asset that was asked for and not found.
void noteMissing(const std::string& what);
const std::vector<std::string>& missing();
void clearMissing();

} // namespace vyra::assets
