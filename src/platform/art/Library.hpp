#pragma once
/// The art library: clip classes from the SVG files under the packaged art folder.
///
/// Files are indexed by name at start and parsed when one of their symbols is first asked
/// for; each drawing in them is read by the vector renderer only when it is first measured or
/// drawn, since a run shows few of a file's drawings (a game's icon, not the game). A broken
/// file raises ArtError naming file, line and clip; a drawing that does not render is found
/// by load and checkAll, and draws nothing elsewhere. Frame scripts with logic are C++,
/// registered here by clip class and frame.

#include <functional>
#include <map>
#include <memory>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/art/ClipDef.hpp"

namespace vyra {

class MovieClip;

class ArtError : public std::runtime_error {
public:
    ArtError(std::string file, int line, std::string clip, const std::string& what);
    std::string file;
    int line;
    std::string clip;
};

class Library {
public:
    Library();
    ~Library();

    /// Indexes every .svg below `folder` (without parsing them).
    void addFolder(const std::string& folder);
    /// Indexes one file.
    void addFile(const std::string& path);
    /// Parses a file now and reads its drawings; throws ArtError when it is broken.
    void load(const std::string& path);
    /// Parses and checks every indexed file; returns one message per broken file.
    std::vector<std::string> checkAll();

    bool has(const std::string& cls) const;
    /// The class, parsing its file on first use; null (and noted as missing) when absent.
    std::shared_ptr<const ClipDef> find(const std::string& cls);
    /// A new instance of the class, or null (noted as missing).
    std::shared_ptr<MovieClip> create(const std::string& cls);
    /// Every class name known, in file order.
    std::vector<std::string> classNames(const std::string& file = "") const;
    std::vector<std::string> files() const;

    /// A C++ frame script, run when `cls` shows `frame` (1-based), after its authored actions.
    void registerScript(const std::string& cls, int frame, std::function<void(MovieClip&)> fn);

    /// Every class asked for and not found.
    const std::set<std::string>& missing() const { return vMissing; }

private:
    struct FileEntry;
    void parseFile(FileEntry& f);
    /// Reads every drawing of a parsed file now; throws ArtError for one that does not render.
    void readDrawings(FileEntry& f);
    std::vector<std::unique_ptr<FileEntry>> vFiles;
    std::map<std::string, FileEntry*> vIndex;
    std::map<std::string, std::shared_ptr<ClipDef>> vClips;
    std::map<std::string, std::vector<std::pair<int, std::function<void(MovieClip&)>>>> vScripts;
    std::set<std::string> vMissing;
};

/// Parses SVG source text (the file's content) into its clip classes. `path` is used in
/// error messages and to resolve shared files. Throws ArtError.
std::vector<std::shared_ptr<ClipDef>> parseClipFile(const std::string& source, const std::string& path);

} // namespace vyra
