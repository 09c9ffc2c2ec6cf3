#pragma once
/// The checks of vyra-assets. Each kind of asset has one function that looks at the files
/// it is given (or at its default folder) and prints one line per fault; it returns the
/// number of broken files.

#include <string>
#include <vector>

namespace vyra {
class Library;
}

namespace vyra::assets {

struct CheckOptions {
    std::string artDir;              ///< --art: the folder of SVG clip files
    std::string langDir;             ///< --lang: the folder of the language files
    std::string soundDir;            ///< --sound: a built assets folder (music/ and sfx/)
    std::vector<std::string> files;  ///< files named on the command line, of any kind
};

/// Every SVG clip file parses and every class in it can be made and run through its frames,
/// and keeps the art rules that code reads.
int checkArt(const CheckOptions& opts);
/// The frame counts and labels that code reads, one line per rule broken. A rule's class
/// missing is a fault only when `wholeFolder` (the art folder is checked, not a few files).
std::vector<std::string> checkArtRules(Library& lib, bool wholeFolder);

/// The language files of a folder: each parses, all eleven have the keys and "#" marks of
/// text_en.xml, and the face that draws each text has every character of it. Returns the
/// number of faults.
int checkLanguages(const std::string& langDir);
/// checkLanguages for --lang, or for the folder of any text_XX.xml named on the command line.
int checkLang(const CheckOptions& opts);

/// Every music and effect file of a built assets folder loads through the audio layer.
int checkSound(const std::string& assetsDir);
int checkSounds(const CheckOptions& opts);

} // namespace vyra::assets
