/*
 * Indexes SVG files by the class names a text scan finds, and parses a file when one of its
 * classes is looked up or when the file itself is loaded, checked or linked to. A lookup goes from
 * vIndex to parseFile, which builds the file, enters its clips in vClips and hangs the registered
 * scripts on them. Links re-enter parseFile through LibraryFiles, while parseClipFile needs no
 * library and reads its links through DiskFiles. On both routes a link to a file still in the
 * Building state is a cycle and raises ArtError.
 */
#include "platform/art/Library.hpp"

#include <algorithm>
#include <filesystem>

#include "platform/art/ArtParser.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Shape.hpp"

namespace vyra {

namespace {

std::string formatError(const std::string& file, int line, const std::string& clip, const std::string& what)
{
    std::string s = file;
    if (line > 0) s += ":" + std::to_string(line);
    s += ": ";
    if (!clip.empty()) s += clip + ": ";
    return s + what;
}

// Used as a key, so that two spellings of one file, such as "art/ui.svg" and "art/x/../ui.svg",
// compare equal. weakly_canonical accepts a path whose tail does not exist; if it still fails, the
// path is tidied as text alone.
std::string normalPath(const std::string& p)
{
    std::error_code ec;
    auto abs = std::filesystem::weakly_canonical(std::filesystem::path(p), ec);
    return ec ? std::filesystem::path(p).lexically_normal().string() : abs.string();
}

/// Linked files for parseClipFile: read from the disk, each once.
class DiskFiles : public artparse::FileSource {
public:
    artparse::SourceFile& linked(const std::string& path, const artparse::SourceFile& from, int line) override
    {
        std::string key = normalPath(path);
        auto it = vAll.find(key);
        if (it != vAll.end()) {
            if (it->second->state == artparse::SourceFile::State::Building)
                throw ArtError(from.path, line, "", "files link each other: " + path);
            return *it->second;
        }
        auto f = std::make_unique<artparse::SourceFile>();
        f->path = path;
        try {
            f->text = artparse::readFile(path);
        } catch (const ArtError&) {
            throw ArtError(from.path, line, "", "cannot read the linked file " + path);
        }
        // Entered before it is built, so that a link leading back here during buildFile finds the
        // entry in its Building state instead of reading the file again without end.
        vAll[key] = f.get();
        vOwned.push_back(std::move(f));
        artparse::buildFile(*vOwned.back(), *this);
        return *vAll[key];
    }
    std::map<std::string, artparse::SourceFile*> vAll;
    std::vector<std::unique_ptr<artparse::SourceFile>> vOwned;
};

} // namespace

// The base class is initialised first, so formatError still sees the full strings before they are
// moved into the members.
ArtError::ArtError(std::string file_, int line_, std::string clip_, const std::string& what)
    : std::runtime_error(formatError(file_, line_, clip_, what)), file(std::move(file_)), line(line_),
      clip(std::move(clip_))
{
}

// The returned clips are shared pointers and outlive the SourceFile objects, which are all
// destroyed on return. `files` is declared before `f`, so the linked files are destroyed after the
// file that points to them.
std::vector<std::shared_ptr<ClipDef>> parseClipFile(const std::string& source, const std::string& path)
{
    DiskFiles files;
    artparse::SourceFile f;
    f.path = path;
    f.text = source;
    files.vAll[normalPath(path)] = &f; // a file linking back to this one is a cycle
    artparse::buildFile(f, files);
    return f.clipOrder;
}

// The library -------------------------------------------------------------------------------

struct Library::FileEntry {
    std::string path;
    std::vector<std::string> classes; ///< from the index scan
    std::unique_ptr<artparse::SourceFile> source;
    bool parsed = false;
};

namespace {

/// Linked files for the library: its own entries, indexed on first sight.
class LibraryFiles : public artparse::FileSource {
public:
    // A callback, because FileEntry is private to Library: the lambda in parseFile can reach the
    // entries, this class cannot.
    std::function<artparse::SourceFile&(const std::string&, const artparse::SourceFile&, int)> open;
    artparse::SourceFile& linked(const std::string& path, const artparse::SourceFile& from, int line) override
    {
        return open(path, from, line);
    }
};

} // namespace

Library::Library() = default;
// Defined here, where FileEntry is complete, as the unique_ptrs in vFiles need the full type to
// delete it.
Library::~Library() = default;

// A folder that cannot be opened adds nothing, since the error code ends the loop at once.
void Library::addFolder(const std::string& folder)
{
    std::error_code ec;
    std::vector<std::string> found;
    for (auto it = std::filesystem::recursive_directory_iterator(folder, ec);
         !ec && it != std::filesystem::recursive_directory_iterator(); it.increment(ec)) {
        // bg/ holds backdrops: plain pictures that the build renders, not clip files.
        if (it.depth() == 0 && it->is_directory() && it->path().filename() == "bg") {
            // Must come before the increment that `continue` leads to, or the iterator would step
            // into the folder. The depth test limits this to a bg directly below `folder`; a
            // deeper one is indexed.
            it.disable_recursion_pending();
            continue;
        }
        if (it->is_regular_file() && it->path().extension() == ".svg") found.push_back(it->path().string());
    }
    // Directory order is unspecified. Sorting fixes the order of vFiles, and with it which file
    // wins a class name that occurs twice.
    std::sort(found.begin(), found.end());
    for (auto& p : found) addFile(p);
}

void Library::addFile(const std::string& path)
{
    for (auto& f : vFiles)
        if (f->path == path) return;
    auto e = std::make_unique<FileEntry>();
    e->path = path;
    try {
        e->classes = artparse::scanSymbolIds(artparse::readFile(path));
    } catch (const ArtError&) {
        // An unreadable file is reported when it is loaded or checked.
    }
    // emplace keeps an existing entry, so the first file indexed with a class name stays its
    // source. The raw pointer remains valid when vFiles grows, because the entries are held by
    // unique_ptr.
    for (auto& c : e->classes) vIndex.emplace(c, e.get());
    vFiles.push_back(std::move(e));
}

void Library::load(const std::string& path)
{
    addFile(path);
    // Parsing may index linked files, so the entry is found before the list can grow.
    FileEntry* entry = nullptr;
    for (auto& f : vFiles)
        if (f->path == path) entry = f.get();
    if (!entry) return;
    parseFile(*entry);
    readDrawings(*entry);
}

// Stops at the first drawing that fails, so a file yields one error even when several are broken.
void Library::readDrawings(FileEntry& f)
{
    if (!f.source) return;
    for (auto& d : f.source->drawings) {
        std::string error;
        if (!d.art->read(&error)) throw ArtError(f.path, d.line, d.clip, "the drawing does not render: " + error);
    }
}

// Does nothing for a file already parsed. If reading or building throws, the source is dropped and
// `parsed` stays false, so the next request tries again from the start and raises its error anew.
void Library::parseFile(FileEntry& f)
{
    if (f.parsed) return;
    if (f.source && f.source->state == artparse::SourceFile::State::Building)
        throw ArtError(f.path, 0, "", "files link each other");
    LibraryFiles files;
    files.open = [this](const std::string& path, const artparse::SourceFile& from, int line) -> artparse::SourceFile& {
        FileEntry* e = nullptr;
        std::string key = normalPath(path);
        for (auto& g : vFiles)
            if (normalPath(g->path) == key) e = g.get();
        if (!e) {
            if (!std::filesystem::exists(path)) throw ArtError(from.path, line, "", "cannot read the linked file " + path);
            addFile(path);
            // addFile has surely appended here: an entry with this same path would have matched
            // the key above.
            e = vFiles.back().get();
        }
        // Tested before parseFile so that the error names the linking file and line; the same test
        // inside parseFile knows only the file.
        if (e->source && e->source->state == artparse::SourceFile::State::Building)
            throw ArtError(from.path, line, "", "files link each other: " + path);
        parseFile(*e);
        return *e->source;
    };
    f.source = std::make_unique<artparse::SourceFile>();
    f.source->path = f.path;
    try {
        f.source->text = artparse::readFile(f.path);
        artparse::buildFile(*f.source, files);
    } catch (...) {
        f.source.reset();
        throw;
    }
    f.source->text.clear(); // the tree keeps what it needs
    f.source->text.shrink_to_fit();
    f.parsed = true;
    // Scripts go in after buildFile has filled the actions, so they run behind the authored ones
    // of the same frame, in the order they were registered.
    for (auto& def : f.source->clipOrder) {
        vClips.emplace(def->name, def);
        auto s = vScripts.find(def->name);
        if (s == vScripts.end()) continue;
        for (auto& [frame, fn] : s->second) {
            FrameAction a;
            a.kind = FrameAction::Kind::Native;
            a.native = fn;
            def->actions[frame].push_back(std::move(a));
        }
    }
}

// An error ends the checks of its own file and the loop goes on with the next, hence at most one
// message per file.
std::vector<std::string> Library::checkAll()
{
    std::vector<std::string> out;
    std::map<std::string, std::string> firstFile;
    // Parsing may index linked files, so the list can grow while it is walked.
    for (size_t i = 0; i < vFiles.size(); ++i) {
        FileEntry* f = vFiles[i].get();
        try {
            parseFile(*f);
            readDrawings(*f);
            for (auto& def : f->source->clipOrder) {
                if (def->inlineGroup) continue;
                // Remembers the first file to define each class. If a.svg and b.svg both hold
                // mcHead and a.svg comes first, the message is raised for b.svg and names a.svg.
                auto [it, fresh] = firstFile.emplace(def->name, f->path);
                if (!fresh)
                    throw ArtError(f->path, def->line, def->name, "the class is also defined in " + it->second);
                // Every class is made once and run through its frames: what can only go wrong
                // on a live clip goes wrong here.
                auto clip = create(def->name);
                for (int frame = 1; clip && frame <= clip->totalFrames(); ++frame) clip->gotoAndStop(frame);
            }
        } catch (const ArtError& e) {
            out.push_back(e.what());
        } catch (const std::exception& e) {
            out.push_back(f->path + ": " + e.what());
        }
    }
    return out;
}

// Answers from the index without parsing, so true does not promise that the file will parse.
bool Library::has(const std::string& cls) const { return vClips.count(cls) || vIndex.count(cls); }

// Looks among the built clips, then parses the file the index names and looks again. An ArtError
// from that parse passes to the caller, and the name is then not noted as missing.
std::shared_ptr<const ClipDef> Library::find(const std::string& cls)
{
    auto it = vClips.find(cls);
    if (it != vClips.end()) return it->second;
    auto f = vIndex.find(cls);
    if (f != vIndex.end()) {
        parseFile(*f->second);
        it = vClips.find(cls);
        if (it != vClips.end()) return it->second;
    }
    vMissing.insert(cls);
    return nullptr;
}

std::shared_ptr<MovieClip> Library::create(const std::string& cls)
{
    auto def = find(cls);
    if (!def) return nullptr;
    auto clip = std::make_shared<MovieClip>(def);
    clip->enterFirstFrame();
    return clip;
}

// `file` may be a full path, a file name or a bare stem: "art/ui.svg", "ui.svg" and "ui" all
// select the same file. Empty selects all files.
std::vector<std::string> Library::classNames(const std::string& file) const
{
    std::vector<std::string> out;
    for (auto& f : vFiles) {
        if (!file.empty() && f->path != file && std::filesystem::path(f->path).filename() != file &&
            std::filesystem::path(f->path).stem() != file)
            continue;
        out.insert(out.end(), f->classes.begin(), f->classes.end());
    }
    return out;
}

std::vector<std::string> Library::files() const
{
    std::vector<std::string> out;
    for (auto& f : vFiles) out.push_back(f->path);
    return out;
}

// Works before or after the class is parsed: the script is kept for parseFile to attach, and also
// added directly when the clip is already built.
void Library::registerScript(const std::string& cls, int frame, std::function<void(MovieClip&)> fn)
{
    // Copied here, because `fn` is moved into the action below.
    vScripts[cls].emplace_back(frame, fn);
    auto it = vClips.find(cls);
    if (it == vClips.end()) return; // added when the class is parsed
    FrameAction a;
    a.kind = FrameAction::Kind::Native;
    a.native = std::move(fn);
    it->second->actions[frame].push_back(std::move(a));
}

} // namespace vyra
