#pragma once
/// The SVG clip reader behind Library and parseClipFile. Internal to platform/art: it speaks
/// pugixml, so no public header includes it.
///
/// A SourceFile is one SVG file read into a DOM and indexed by id; building it turns every
/// <symbol> (and every timeline group inside one) into a ClipDef. Files named by <link href>
/// are asked of a FileSource, which the library answers from its cache and parseClipFile
/// from the disk.

#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include <pugixml.hpp>

#include "platform/art/ClipDef.hpp"

namespace vyra::artparse {

struct SourceFile {
    std::string path;
    std::string text;
    pugi::xml_document doc;
    std::vector<size_t> lineStarts;
    std::map<std::string, pugi::xml_node> ids;
    std::vector<std::string> symbolOrder;
    std::map<std::string, pugi::xml_node> symbols;
    std::map<std::string, pugi::xml_node> motions;
    std::string styles; ///< the text of every <style>, for the drawings cut from this file
    std::vector<SourceFile*> links;
    std::map<std::string, std::shared_ptr<ClipDef>> clips; ///< every clip built, inline groups too
    std::vector<std::shared_ptr<ClipDef>> clipOrder;
    /// Every drawing cut from the file, with the line and clip it comes from. Each is read by
    /// the vector renderer only when it is first used (VectorArt::deferred).
    struct Drawing {
        std::shared_ptr<VectorArt> art;
        int line = 0;
        std::string clip;
    };
    std::vector<Drawing> drawings;
    enum class State { Fresh, Building, Built } state = State::Fresh;

    int lineAt(size_t offset) const;
    int lineOf(const pugi::xml_node& n) const;
};

class FileSource {
public:
    virtual ~FileSource() = default;
    /// The file at `path`, built. `from` and `line` name the link, for errors.
    virtual SourceFile& linked(const std::string& path, const SourceFile& from, int line) = 0;
};

/// Reads a whole file; throws ArtError when it cannot.
std::string readFile(const std::string& path);
/// The class names a file defines, found by a scan of its text (no parse).
std::vector<std::string> scanSymbolIds(const std::string& text);
/// `href` of a link, resolved against the folder of `from`.
std::string resolvePath(const std::string& from, const std::string& href);

/// Parses f.text as the file f.path and builds all its clips. Throws ArtError.
void buildFile(SourceFile& f, FileSource& files);

} // namespace vyra::artparse
