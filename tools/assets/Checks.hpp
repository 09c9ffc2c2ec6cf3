#pragma once
/// The checks of vyra-assets. Each kind of asset has one function that looks at the files
/// it is given (or at its default folder) and prints one line per fault; it returns the
/// number of broken files.

#include <string>
#include <vector>

namespace vyra::assets {

struct CheckOptions {
    std::string artDir;              ///< --art: the folder of SVG clip files
    std::vector<std::string> files;  ///< files named on the command line, of any kind
};

/// Every SVG clip file parses and every class in it can be made and run through its frames.
int checkArt(const CheckOptions& opts);

} // namespace vyra::assets
