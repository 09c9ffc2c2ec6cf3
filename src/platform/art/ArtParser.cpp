// Reading clip classes out of SVG. The format is described in docs/art.md; this file follows
// it section by section: the file and its links, symbols, tracks (child clips, groups, text,
// drawing), the timeline attributes of a track, motions, and frame scripts.
#include "platform/art/ArtParser.hpp"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <sstream>

#include "platform/art/Library.hpp"
#include "platform/display/Shape.hpp"

namespace vyra::artparse {

namespace {

// Text helpers -----------------------------------------------------------------------------

std::string trim(std::string_view s)
{
    // The casts matter: isspace takes no negative values, and a plain char above 127 may be
    // negative.
    size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

// Cuts at any one character of `seps`, trims the pieces and drops the blank ones: "a;; b ;" cut at
// ";" gives "a" and "b". A list of separators alone gives an empty result, which callers test for.
std::vector<std::string> split(std::string_view s, std::string_view seps)
{
    std::vector<std::string> out;
    std::string cur;
    for (char c : s) {
        if (seps.find(c) != std::string_view::npos) {
            if (!trim(cur).empty()) out.push_back(trim(cur));
            cur.clear();
        } else {
            cur += c;
        }
    }
    if (!trim(cur).empty()) out.push_back(trim(cur));
    return out;
}

/// Like split, but separators inside quotes or parentheses do not count (script values).
std::vector<std::string> splitTop(std::string_view s, std::string_view seps)
{
    // Quotes and parentheses stay in the pieces, for scriptValue and statement to take off later.
    // Cut at " ;", the text `say="a; b" n=2` gives `say="a; b"` and `n=2`. A quote that is not
    // closed takes in the rest of the text as one piece.
    std::vector<std::string> out;
    std::string cur;
    char quote = 0;
    int depth = 0;
    for (char c : s) {
        if (quote) {
            if (c == quote) quote = 0;
        } else if (c == '"' || c == '\'') {
            quote = c;
        } else if (c == '(') {
            ++depth;
        } else if (c == ')' && depth > 0) {
            --depth;
        } else if (depth == 0 && seps.find(c) != std::string_view::npos) {
            if (!trim(cur).empty()) out.push_back(trim(cur));
            cur.clear();
            continue;
        }
        cur += c;
    }
    if (!trim(cur).empty()) out.push_back(trim(cur));
    return out;
}

std::string lower(std::string s)
{
    for (auto& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

// The whole string must be the number: "1e3" reads, while "12px", "inf" and "" do not. `out` may
// be written even when the result is false, so callers must not use it then.
bool parseNumber(const std::string& s, double& out)
{
    if (s.empty()) return false;
    char* end = nullptr;
    out = std::strtod(s.c_str(), &end);
    return end == s.c_str() + s.size() && std::isfinite(out);
}

// Goes through a double, so "3.0" reads as 3 and "1e2" as 100, but "2.5" is refused. The limit of
// 1e7 keeps the cast within int. Unlike parseNumber, it leaves `out` untouched on failure.
bool parseInt(const std::string& s, int& out)
{
    double d;
    if (!parseNumber(s, d) || d != std::floor(d) || std::abs(d) > 1e7) return false;
    out = int(d);
    return true;
}

// No name may start with a digit. That keeps labels apart from frame numbers, which frameOf tries
// first.
bool isIdentifier(const std::string& s)
{
    if (s.empty() || std::isdigit(static_cast<unsigned char>(s[0]))) return false;
    return std::all_of(s.begin(), s.end(),
                       [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-'; });
}

// The short form doubles each digit, so "#fa0" becomes "#ffaa00". Colour words such as "red" are
// refused, and `out` changes only on success.
bool parseColor(std::string s, uint32_t& out)
{
    s = trim(s);
    if (s.size() == 4 && s[0] == '#') s = std::string("#") + s[1] + s[1] + s[2] + s[2] + s[3] + s[3];
    if (s.size() != 7 || s[0] != '#') return false;
    char* end = nullptr;
    unsigned long v = std::strtoul(s.c_str() + 1, &end, 16);
    if (end != s.c_str() + 7) return false;
    out = uint32_t(v);
    return true;
}

bool hasAttr(const pugi::xml_node& n, const char* name) { return bool(n.attribute(name)); }
std::string attr(const pugi::xml_node& n, const char* name) { return n.attribute(name).as_string(); }

// A plain href wins over xlink:href; with neither, the result is "".
std::string hrefOf(const pugi::xml_node& n)
{
    if (hasAttr(n, "href")) return attr(n, "href");
    return attr(n, "xlink:href");
}

// The first two values are where the x axis goes, the next two where the y axis goes: 90 degrees
// gives about {0, 1, -1, 0, 0, 0}. decompose reads its matrix in the same order.
Matrix rotation(double deg)
{
    double r = degToRad(deg), c = std::cos(r), s = std::sin(r);
    return {c, s, -s, c, 0, 0};
}

// Transforms -------------------------------------------------------------------------------

/// An SVG transform list; false when it does not read.
bool parseTransform(const std::string& src, Matrix& out)
{
    // A blank string counts as success and leaves the default matrix.
    out = Matrix{};
    size_t i = 0;
    while (true) {
        while (i < src.size() && (std::isspace(static_cast<unsigned char>(src[i])) || src[i] == ',')) ++i;
        if (i >= src.size()) return true;
        size_t open = src.find('(', i), close = src.find(')', i);
        if (open == std::string::npos || close == std::string::npos || close < open) return false;
        std::string fn = trim(std::string_view(src).substr(i, open - i));
        std::vector<double> a;
        // Numbers must be parted by spaces or commas. Run together, as in "10-5", they make the
        // whole list fail.
        for (auto& t : split(std::string_view(src).substr(open + 1, close - open - 1), " ,\t\n\r")) {
            double v;
            if (!parseNumber(t, v)) return false;
            a.push_back(v);
        }
        Matrix m;
        // The number of arguments is part of each match, so a known function with a wrong count
        // falls through to the final false.
        if (fn == "matrix" && a.size() == 6) m = {a[0], a[1], a[2], a[3], a[4], a[5]};
        else if (fn == "translate" && (a.size() == 1 || a.size() == 2)) m = Matrix::translation(a[0], a.size() > 1 ? a[1] : 0);
        else if (fn == "scale" && (a.size() == 1 || a.size() == 2)) m = Matrix::scaling(a[0], a.size() > 1 ? a[1] : a[0]);
        else if (fn == "rotate" && a.size() == 1) m = rotation(a[0]);
        else if (fn == "rotate" && a.size() == 3)
            m = Matrix::translation(a[1], a[2]) * rotation(a[0]) * Matrix::translation(-a[1], -a[2]);
        else if (fn == "skewX" && a.size() == 1) m = {1, 0, std::tan(degToRad(a[0])), 1, 0, 0};
        else if (fn == "skewY" && a.size() == 1) m = {1, std::tan(degToRad(a[0])), 0, 1, 0, 0};
        else return false;
        // Multiplied on the right, so the last function written acts on a point first:
        // "translate(10,0) scale(2)" takes x = 3 to 6 and then to 16.
        out = out * m;
        i = close + 1;
    }
}

/// Position, scales and skews (degrees) of a matrix, by the display tree's convention:
/// a = sx cos(skewY), b = sx sin(skewY), c = -sy sin(skewX), d = sy cos(skewX); a mirrored
/// matrix gets a negative vertical scale.
void decompose(const Matrix& m, ChildDef& c)
{
    c.x = m.tx;
    c.y = m.ty;
    // Both lengths come out as zero or more; mirroring is put back below through the sign of the
    // determinant.
    c.scaleX = std::hypot(m.a, m.b);
    c.scaleY = std::hypot(m.c, m.d);
    c.skewY = c.scaleX > 0 ? radToDeg(std::atan2(m.b, m.a)) : 0;
    // A mirror is told as a negative vertical scale plus a turn, whichever axis it was written on.
    // For "scale(-1,1)" the determinant is -1, so scaleX is 1, scaleY is -1 and both skews are
    // half a turn, which multiplies out to the same matrix.
    if (m.determinant() < 0) {
        c.scaleY = -c.scaleY;
        c.skewX = c.scaleY != 0 ? radToDeg(std::atan2(m.c, -m.d)) : c.skewY;
    } else {
        // An axis squashed to nothing has no angle of its own. It takes the other skew, so the
        // result still reads as a plain rotation.
        c.skewX = c.scaleY > 0 ? radToDeg(std::atan2(-m.c, m.d)) : c.skewY;
    }
    c.skewX = normalizeDegrees(c.skewX);
    c.skewY = normalizeDegrees(c.skewY);
    // What reads as a plain rotation stays one.
    if (std::abs(c.skewX - c.skewY) < 1e-9) c.skewX = c.skewY;
    // Clears the rounding dust that sines and cosines leave behind, so a value meant as zero
    // compares equal to zero.
    for (double* v : {&c.x, &c.y, &c.skewX, &c.skewY})
        if (std::abs(*v) < 1e-12) *v = 0;
}

const std::map<std::string, Ease>& easeNames()
{
    static const std::map<std::string, Ease> names = [] {
        std::map<std::string, Ease> m{{"linear", Ease::Linear}, {"none", Ease::Linear}, {"in", Ease::QuadIn},
                                      {"out", Ease::QuadOut},   {"inout", Ease::QuadInOut}};
        const char* families[] = {"quad", "cubic", "quart", "quint", "sine", "expo", "circ", "back", "elastic", "bounce"};
        // Relies on the order of the Ease enum: from QuadIn on, each family has In, Out and InOut,
        // and the families follow the order of the array. "cubicout" is thus QuadIn + 4. A change
        // to either order must be made in both places. The keys are lower case because keyframes
        // lowers the name before it looks here.
        int i = int(Ease::QuadIn);
        for (auto* f : families) {
            m[std::string(f) + "in"] = Ease(i++);
            m[std::string(f) + "out"] = Ease(i++);
            m[std::string(f) + "inout"] = Ease(i++);
        }
        return m;
    }();
    return names;
}

const std::map<std::string, BlendMode>& blendNames()
{
    static const std::map<std::string, BlendMode> names{
        {"normal", BlendMode::Normal}, {"add", BlendMode::Add},     {"multiply", BlendMode::Multiply},
        {"screen", BlendMode::Screen}, {"erase", BlendMode::Erase}, {"layer", BlendMode::Layer},
        {"alpha", BlendMode::Alpha}};
    return names;
}

/// Elements that never draw and never make a track.
bool isInert(const std::string& name)
{
    // Inert only for tracks. index still walks into these elements, so symbols, motions, styles
    // and links are picked up even inside <defs>.
    return name == "title" || name == "desc" || name == "metadata" || name == "defs" || name == "style" ||
           name == "motion" || name == "link" || name == "symbol";
}

// Any one of these gives an element a track of its own instead of letting it merge with its
// neighbours' drawing. An attribute newly read by trackAttrs must be listed here too; otherwise a
// plain shape that carries only that one stays in the merged drawing, where stripData removes it.
// data-frames is tested separately.
const char* const kTrackAttrs[] = {"data-name", "data-show",   "data-keys",  "data-motion", "data-mask",
                                   "data-mask-of", "data-glow", "data-shadow", "data-blur", "data-blend",
                                   "data-color", "data-tint",   "data-start", "data-stop"};

// A <motion> as read: keys in frame order, counted from 1 in the motion's own time. The values are
// offsets until motions lays them over a track. `frames` is the declared length or else the frame
// of the last key.
struct Motion {
    int frames = 1;
    std::vector<Keyframe> keys;
    int line = 0;
};

// The builder ------------------------------------------------------------------------------

class Builder {
public:
    // Serves one file. The first mistake in the art throws an ArtError, so whatever the file holds
    // by then is incomplete.
    Builder(SourceFile& f, FileSource& files) : vFile(f), vFiles(files) {}

    void run()
    {
        // Must be finished before any symbol is built, because a <use> may name an id further down
        // the file or in a linked one.
        index();
        for (auto& id : vFile.symbolOrder) symbol(id);
    }

private:
    SourceFile& vFile;
    FileSource& vFiles;
    std::string vClip; ///< the symbol being built, for errors
    // Ids of the symbols on the present path of nested builds. Meeting one of them again means a
    // cycle.
    std::set<std::string> vBuilding;

    [[noreturn]] void fail(int line, const std::string& msg) const { throw ArtError(vFile.path, line, vClip, msg); }
    [[noreturn]] void fail(const pugi::xml_node& n, const std::string& msg) const { fail(vFile.lineOf(n), msg); }

    // The file ---------------------------------------------------------------------------

    void index()
    {
        std::function<void(pugi::xml_node)> walk = [&](pugi::xml_node n) {
            for (auto c : n.children()) {
                if (c.type() != pugi::node_element) continue;
                std::string name = c.name();
                if (hasAttr(c, "id")) {
                    std::string id = attr(c, "id");
                    // Ids must be unique within one file only. A linked file may repeat one, and
                    // lookup then prefers the nearer file.
                    if (!vFile.ids.emplace(id, c).second) fail(c, "id \"" + id + "\" is used twice");
                    if (name == "symbol") {
                        vFile.symbols[id] = c;
                        vFile.symbolOrder.push_back(id);
                    }
                    if (name == "motion") vFile.motions[id] = c;
                } else if (name == "symbol" || name == "motion") {
                    fail(c, "<" + name + "> without an id");
                }
                // Style texts are joined in document order, because later CSS rules win over equal
                // earlier ones. The line break keeps two blocks from running together.
                if (name == "style") vFile.styles += c.text().get() + std::string("\n");
                if (name == "link") {
                    std::string href = hrefOf(c);
                    if (href.empty()) fail(c, "<link> without href");
                    // Only the address is kept, so the linked SourceFile has to stay in place for
                    // as long as this one is used.
                    vFile.links.push_back(&vFiles.linked(resolvePath(vFile.path, href), vFile, vFile.lineOf(c)));
                }
                walk(c);
            }
        };
        auto root = vFile.doc.document_element();
        if (std::string(root.name()) != "svg") fail(root, "the root element is not <svg>");
        walk(root);
    }

    // An element together with the file that holds it. The file is needed because line numbers and
    // built clips belong to the file, not to the node.
    struct Found {
        SourceFile* file = nullptr;
        pugi::xml_node node;
        explicit operator bool() const { return file != nullptr; }
    };

    /// An element by id, here or in a linked file (and the files those link).
    Found lookup(const std::string& id)
    {
        // Files may link each other in a circle; a file already visited answers with nothing,
        // which ends the recursion.
        std::set<const SourceFile*> seen;
        std::function<Found(SourceFile&)> in = [&](SourceFile& f) -> Found {
            if (!seen.insert(&f).second) return {};
            auto it = f.ids.find(id);
            // The file's own ids come first, then its links depth first in the order written, and
            // the first match wins.
            if (it != f.ids.end()) return {&f, it->second};
            for (auto* l : f.links)
                if (auto r = in(*l)) return r;
            return {};
        };
        return in(vFile);
    }

    static std::string refId(const std::string& href) { return href.size() > 1 && href[0] == '#' ? href.substr(1) : ""; }

    /// The clip class a <use> names, or "" when it names plain drawing. A missing target is an error.
    std::shared_ptr<ClipDef> usedSymbol(const pugi::xml_node& use)
    {
        std::string href = hrefOf(use);
        std::string id = refId(href);
        if (id.empty()) fail(use, "<use> needs href=\"#id\", not \"" + href + "\"");
        Found f = lookup(id);
        if (!f) fail(use, "missing symbol \"" + id + "\"");
        // A null result means the target is ordinary drawing, so the <use> can be merged with the
        // shapes around it.
        if (std::string(f.node.name()) != "symbol") return nullptr;
        // A linked file's symbol is expected among the clips it has already built, whereas a
        // symbol of this file is built on the spot when it is first used.
        if (f.file != &vFile) return f.file->clips.at(id);
        return symbol(id);
    }

    // Symbols ------------------------------------------------------------------------------

    std::shared_ptr<ClipDef> symbol(const std::string& id)
    {
        // Each symbol is built once and then shared by all its users. This also lets run go over
        // symbolOrder without caring which symbols a nested use has built already.
        auto it = vFile.clips.find(id);
        if (it != vFile.clips.end()) return it->second;
        pugi::xml_node n = vFile.symbols.at(id);
        // If a uses b and b uses a, building a starts b, which asks for a again. That one is not
        // in `clips` yet but is in vBuilding, so the insert fails and the cycle is reported
        // instead of recursing without end.
        if (!vBuilding.insert(id).second) fail(n, "symbol \"" + id + "\" contains itself");
        // Building a nested symbol changes the name that errors carry, so the outer one is put
        // back afterwards.
        std::string outer = vClip;
        vClip = id;
        auto def = std::make_shared<ClipDef>();
        def->name = id;
        def->file = vFile.path;
        def->line = vFile.lineOf(n);
        clipBody(*def, n);
        vClip = outer;
        vBuilding.erase(id);
        vFile.clips[id] = def;
        // Added once the body is done, so clipOrder lists a clip after the clips of this file that
        // it uses.
        vFile.clipOrder.push_back(def);
        return def;
    }

    /// Frames, labels, vars and filters of a clip element (a symbol or a timeline group),
    /// then its tracks and scripts.
    void clipBody(ClipDef& def, const pugi::xml_node& n)
    {
        // Frames and labels are read first, because the tracks and scripts below check their frame
        // numbers and labels against them.
        def.frames = 1;
        if (hasAttr(n, "data-frames") && (!parseInt(attr(n, "data-frames"), def.frames) || def.frames < 1))
            fail(n, "bad data-frames \"" + attr(n, "data-frames") + "\"");
        if (hasAttr(n, "data-labels")) {
            int last = 1;
            for (auto& item : split(attr(n, "data-labels"), " \t\n\r,;")) {
                auto colon = item.rfind(':');
                int frame = 0;
                std::string label = colon == std::string::npos ? "" : item.substr(0, colon);
                if (!isIdentifier(label) || !parseInt(item.substr(colon + 1), frame) || frame < 1)
                    fail(n, "bad label \"" + item + "\" (write name:frame)");
                for (auto& [l, f] : def.labels)
                    if (l == label) fail(n, "label \"" + label + "\" is given twice");
                def.labels.emplace_back(label, frame);
                last = std::max(last, frame);
            }
            // motionRange takes the first label with a greater frame as the next one, so the
            // labels must be in frame order. The stable sort keeps labels on the same frame as
            // written.
            std::stable_sort(def.labels.begin(), def.labels.end(),
                             [](auto& a, auto& b) { return a.second < b.second; });
            // Without data-frames the clip ends at its last label: "in:1 out:12" makes 12 frames.
            if (!hasAttr(n, "data-frames")) def.frames = last;
            if (last > def.frames)
                fail(n, "label at frame " + std::to_string(last) + " is past the last frame (" +
                            std::to_string(def.frames) + ")");
        }
        if (hasAttr(n, "data-vars"))
            for (auto& item : splitTop(attr(n, "data-vars"), " \t\n\r;")) {
                // Cut at the first "=", so the value may contain more of them. splitTop has
                // already kept quoted values with spaces in one piece.
                auto eq = item.find('=');
                if (eq == std::string::npos || !isIdentifier(item.substr(0, eq)))
                    fail(n, "bad variable \"" + item + "\" (write name=value)");
                def.vars[item.substr(0, eq)] = scriptValue(item.substr(eq + 1));
            }
        filtersOf(n, def.filters);
        if (hasAttr(n, "data-scroll")) {
            auto v = numbers(n, "data-scroll", 4, 4);
            def.scrollRect = Rect{v[0], v[1], v[2], v[3]};
        }
        // Tracks come before scripts, because a script's target path is looked up among the
        // children made here.
        tracks(def, n);
        scripts(def, n);
    }

    // Tracks -------------------------------------------------------------------------------

    enum class Kind { Inert, Script, Drawing, ClipUse, Group, Text, OwnShape };

    bool hasTrackAttr(const pugi::xml_node& n) const
    {
        for (auto* a : kTrackAttrs)
            if (hasAttr(n, a)) return true;
        return false;
    }

    bool isTimelineText(const pugi::xml_node& n) const
    {
        return std::string(n.name()) == "text" && (hasAttr(n, "data-name") || hasAttr(n, "data-box"));
    }

    /// Whether anything below `n` needs a timeline of its own (so a group holding it is a clip).
    bool hasTimelineContent(const pugi::xml_node& n)
    {
        // Searches the whole depth: a group of plain paths stays drawing, but one named element
        // far down turns each <g> around it into a clip. The call to usedSymbol builds the symbol
        // it finds, so a missing target is already reported during this test.
        for (auto c : n.children()) {
            if (c.type() != pugi::node_element) continue;
            std::string name = c.name();
            if (isInert(name)) continue;
            if (name == "script" || hasTrackAttr(c) || hasAttr(c, "data-frames") || isTimelineText(c)) return true;
            if (name == "use" && usedSymbol(c)) return true;
            if (hasTimelineContent(c)) return true;
        }
        return false;
    }

    Kind classify(const pugi::xml_node& n, const std::set<std::string>& maskIds)
    {
        // The order of the tests decides. Text and groups with a data-name also pass hasTrackAttr,
        // so they must be recognised before OwnShape. A <g> that has only a glow and plain shapes
        // inside ends up as OwnShape.
        std::string name = n.name();
        if (isInert(name)) return Kind::Inert;
        if (name == "script") return Kind::Script;
        if (name == "use" && usedSymbol(n)) return Kind::ClipUse;
        if (isTimelineText(n)) return Kind::Text;
        if (name == "g" && (hasAttr(n, "data-name") || hasAttr(n, "data-frames") || hasTimelineContent(n)))
            return Kind::Group;
        if (hasTrackAttr(n) || (hasAttr(n, "id") && maskIds.count(attr(n, "id")))) return Kind::OwnShape;
        return Kind::Drawing;
    }

    void tracks(ClipDef& def, const pugi::xml_node& body)
    {
        // Siblings that another sibling names as its mask become tracks of their own.
        std::set<std::string> siblingIds, maskIds;
        // The ids are gathered in a first pass because a mask may stand before or after the
        // element that names it.
        for (auto c : body.children())
            if (c.type() == pugi::node_element && hasAttr(c, "id")) siblingIds.insert(attr(c, "id"));
        for (auto c : body.children())
            if (c.type() == pugi::node_element && hasAttr(c, "data-mask")) {
                std::string id = refId(attr(c, "data-mask"));
                if (id.empty()) fail(c, "data-mask needs \"#id\"");
                // An id that is not a sibling's is left out here and looked up in the main loop.
                if (siblingIds.count(id)) maskIds.insert(id);
            }

        // Mask links wait until all tracks exist. In maskedBy, `track` is the masked child and
        // `ref` the id of its mask; in maskOf, `track` is the mask and `ref` names what it covers.
        // Indices are kept rather than pointers, since def.children moves its elements as it
        // grows.
        struct Pending {
            int track;
            std::string ref;
            int line;
        };
        std::vector<Pending> maskOf, maskedBy;
        std::map<std::string, int> trackById;
        std::vector<pugi::xml_node> run;

        for (auto c : body.children()) {
            if (c.type() != pugi::node_element) continue;
            Kind k = classify(c, maskIds);
            if (k == Kind::Inert || k == Kind::Script) continue;
            if (k == Kind::Drawing) {
                // Plain neighbours are gathered into one shape and written out before the next
                // track, which keeps the stacking order. A path, a path, a clip use and a path
                // give three children: shape, clip, shape.
                run.push_back(c);
                continue;
            }
            flushDrawing(def, run);
            if (hasAttr(c, "data-mask")) {
                std::string id = refId(attr(c, "data-mask"));
                if (!siblingIds.count(id)) {
                    // A mask kept in <defs>: it becomes a track of its own just below.
                    Found f = lookup(id);
                    if (!f) fail(c, "missing mask \"#" + id + "\"");
                    ChildDef m;
                    m.kind = ChildDef::Kind::Shape;
                    m.line = vFile.lineOf(c);
                    m.isMask = true;
                    m.art = drawing({f.node}, m.line);
                    def.children.push_back(std::move(m));
                    // The mask has just been added, so the present size is the index the masked
                    // track will get: a mask at 3 has its track at 4. The empty `ref` marks this
                    // case for the loop below.
                    maskedBy.push_back({int(def.children.size()), "", 0});
                } else {
                    maskedBy.push_back({int(def.children.size()), id, vFile.lineOf(c)});
                }
            }
            ChildDef t;
            t.line = vFile.lineOf(c);
            switch (k) {
            case Kind::ClipUse: clipUse(def, t, c); break;
            case Kind::Group: group(def, t, c); break;
            case Kind::Text: text(t, c); break;
            default: ownShape(t, c); break;
            }
            // Has to follow the switch: motion values are added to the base transform set there,
            // and data-start needs the kind and the clip. `t` is not in def.children yet, so the
            // search for a repeated name does not find the track itself.
            trackAttrs(def, t, c);
            if (hasAttr(c, "data-mask-of")) {
                t.isMask = true;
                maskOf.push_back({int(def.children.size()), attr(c, "data-mask-of"), t.line});
            }
            if (hasAttr(c, "id")) trackById[attr(c, "id")] = int(def.children.size());
            if (hasAttr(c, "id") && maskIds.count(attr(c, "id"))) t.isMask = true;
            def.children.push_back(std::move(t));
        }
        flushDrawing(def, run);

        for (auto& p : maskedBy) {
            if (p.ref.empty()) {
                // A mask from <defs>: it sits just below and shows where the masked track does.
                def.children[p.track].maskedBy = p.track - 1;
                // The mask element has no data-show of its own, so it takes over the ranges of the
                // track it covers.
                def.children[p.track - 1].show = def.children[p.track].show;
                continue;
            }
            auto it = trackById.find(p.ref);
            if (it == trackById.end()) fail(p.line, "mask \"#" + p.ref + "\" is not a track of this clip");
            def.children[p.track].maskedBy = it->second;
        }
        // Runs after the loop above, so a data-mask-of replaces a data-mask given on its target.
        for (auto& p : maskOf) {
            std::string ref = p.ref[0] == '#' ? p.ref.substr(1) : p.ref;
            int target = -1;
            // With "#", the target is sought by element id; without it, by data-name. So "#hero"
            // and "hero" may mean different tracks.
            if (p.ref[0] == '#') {
                auto it = trackById.find(ref);
                if (it != trackById.end()) target = it->second;
            } else {
                for (size_t i = 0; i < def.children.size(); ++i)
                    if (def.children[i].name == ref) target = int(i);
            }
            if (target < 0) fail(p.line, "data-mask-of names no track \"" + p.ref + "\"");
            def.children[target].maskedBy = p.track;
        }
    }

    void flushDrawing(ClipDef& def, std::vector<pugi::xml_node>& run)
    {
        // Two tracks side by side leave an empty run, and no blank shape is put between them.
        if (run.empty()) return;
        ChildDef t;
        t.kind = ChildDef::Kind::Shape;
        t.line = vFile.lineOf(run.front());
        t.art = drawing(run, t.line);
        def.children.push_back(std::move(t));
        run.clear();
    }

    /// The base transform and opacity of a track element.
    void baseTransform(ChildDef& t, const pugi::xml_node& n, double dx = 0, double dy = 0)
    {
        Matrix m;
        if (hasAttr(n, "transform") && !parseTransform(attr(n, "transform"), m))
            fail(n, "bad transform \"" + attr(n, "transform") + "\"");
        // The offset goes on the right, so it is counted inside the element's own transform: x="5"
        // with "scale(2)" puts the clip at 10.
        decompose(m * Matrix::translation(dx, dy), t);
        if (hasAttr(n, "opacity")) {
            double a;
            if (!parseNumber(attr(n, "opacity"), a)) fail(n, "bad opacity");
            t.alpha = std::clamp(a, 0.0, 1.0);
        }
    }

    void clipUse(ClipDef& def, ChildDef& t, const pugi::xml_node& n)
    {
        // Not null here, because classify picks ClipUse only when usedSymbol has found a clip.
        auto cls = usedSymbol(n);
        t.kind = ChildDef::Kind::Clip;
        t.symbol = cls->name;
        t.clip = cls;
        double dx = 0, dy = 0;
        if (hasAttr(n, "x") && !parseNumber(attr(n, "x"), dx)) fail(n, "bad x");
        if (hasAttr(n, "y") && !parseNumber(attr(n, "y"), dy)) fail(n, "bad y");
        baseTransform(t, n, dx, dy);
    }

    void group(ClipDef& def, ChildDef& t, const pugi::xml_node& n)
    {
        auto sub = std::make_shared<ClipDef>();
        sub->name = def.name + "/" +
                    (hasAttr(n, "data-name") ? attr(n, "data-name") : "g" + std::to_string(vFile.lineOf(n)));
        sub->inlineGroup = true;
        sub->file = vFile.path;
        sub->line = vFile.lineOf(n);
        clipBody(*sub, n);
        // clipBody and trackAttrs both read the same filter attributes of this element. Without
        // the clear, a glow would be applied once to the clip and again to its track.
        sub->filters.clear(); // a group's filters sit on its track
        t.kind = ChildDef::Kind::Clip;
        t.symbol = sub->name;
        t.clip = sub;
        baseTransform(t, n);
        vFile.clips[sub->name] = sub;
        vFile.clipOrder.push_back(sub);
    }

    void ownShape(ChildDef& t, const pugi::xml_node& n)
    {
        t.kind = ChildDef::Kind::Shape;
        baseTransform(t, n);
        // The element's transform and opacity now live on the track.
        t.art = drawing({n}, t.line, /*stripPlacement=*/true);
    }

    // Text ---------------------------------------------------------------------------------

    /// A property from the attribute or from the style attribute.
    std::string styleProp(const pugi::xml_node& n, const char* name) const
    {
        // The attribute wins over the style declaration. Among repeated declarations the first one
        // counts.
        if (hasAttr(n, name)) return attr(n, name);
        for (auto& decl : split(attr(n, "style"), ";")) {
            auto colon = decl.find(':');
            if (colon != std::string::npos && trim(decl.substr(0, colon)) == name) return trim(decl.substr(colon + 1));
        }
        return "";
    }

    static std::string collapse(const std::string& s)
    {
        std::string out;
        bool space = false;
        for (char c : s) {
            if (std::isspace(static_cast<unsigned char>(c))) {
                space = true;
                continue;
            }
            // A space is written only when another character follows, which drops blanks at both
            // ends: "  a \n b " becomes "a b".
            if (space && !out.empty()) out += ' ';
            space = false;
            out += c;
        }
        return out;
    }

    void text(ChildDef& t, const pugi::xml_node& n)
    {
        t.kind = ChildDef::Kind::Text;
        TextDef& d = t.text;
        double bx = 0, by = 0;
        if (hasAttr(n, "data-box")) {
            auto v = numbers(n, "data-box", 4, 4);
            if (v[2] < 0 || v[3] < 0) fail(n, "data-box has a negative size");
            d.box = {v[0], v[1], v[2], v[3]};
            // The corner of the box also moves the track, as an offset inside the element's
            // transform.
            bx = v[0], by = v[1];
        }
        baseTransform(t, n, bx, by);
        std::string cls = attr(n, "class");
        for (auto& c : split(cls, " ")) {
            if (c == "title") d.format.font = "title";
            else if (c == "text") d.format.font = "text";
            else if (c == "sans") d.format.font = "_sans";
        }
        // A "px" ending is dropped, so "24px" and "24" are the same. Any other unit fails to read
        // as a number and is reported.
        if (std::string size = styleProp(n, "font-size"); !size.empty()) {
            if (size.size() > 2 && size.substr(size.size() - 2) == "px") size.resize(size.size() - 2);
            if (!parseNumber(size, d.format.size) || d.format.size <= 0) fail(n, "bad font-size");
        }
        if (std::string fill = styleProp(n, "fill"); !fill.empty() && !parseColor(fill, d.format.color))
            fail(n, "bad fill colour \"" + fill + "\" (write #rrggbb)");
        std::string anchor = styleProp(n, "text-anchor");
        if (anchor == "middle") d.format.align = TextAlign::Center;
        if (anchor == "end") d.format.align = TextAlign::Right;
        // Read after text-anchor, so data-align wins when both are given; it is also the way to
        // ask for justified text.
        if (hasAttr(n, "data-align")) {
            static const std::map<std::string, TextAlign> aligns{{"left", TextAlign::Left},
                                                                 {"center", TextAlign::Center},
                                                                 {"right", TextAlign::Right},
                                                                 {"justify", TextAlign::Justify}};
            auto it = aligns.find(attr(n, "data-align"));
            if (it == aligns.end()) fail(n, "bad data-align \"" + attr(n, "data-align") + "\"");
            d.format.align = it->second;
        }
        if (hasAttr(n, "data-autosize")) {
            static const std::map<std::string, AutoSize> sizes{{"none", AutoSize::None},
                                                               {"left", AutoSize::Left},
                                                               {"center", AutoSize::Center},
                                                               {"right", AutoSize::Right}};
            auto it = sizes.find(attr(n, "data-autosize"));
            if (it == sizes.end()) fail(n, "bad data-autosize \"" + attr(n, "data-autosize") + "\"");
            d.autoSize = it->second;
        }
        if (std::string w = styleProp(n, "font-weight"); w == "bold" || w == "700") d.format.bold = true;
        if (styleProp(n, "font-style") == "italic") d.format.italic = true;
        if (hasAttr(n, "data-leading") && !parseNumber(attr(n, "data-leading"), d.format.leading))
            fail(n, "bad data-leading");
        if (std::string ls = styleProp(n, "letter-spacing"); !ls.empty() && !parseNumber(ls, d.format.letterSpacing))
            fail(n, "bad letter-spacing");
        d.wordWrap = attr(n, "data-wrap") == "true";
        // Wrapping implies several lines, so data-multiline matters only for text that does not
        // wrap.
        d.multiline = d.wordWrap || attr(n, "data-multiline") == "true";
        if (attr(n, "data-html") == "true") {
            d.html = true;
            std::ostringstream out;
            // The child nodes are written back out as markup, so tags and entities survive in the
            // text. The tspan and whitespace handling below does not apply to this form.
            for (auto c : n.children()) c.print(out, "", pugi::format_raw);
            d.text = trim(out.str());
            return;
        }
        std::vector<std::string> lines;
        bool spans = false;
        for (auto c : n.children()) {
            // Each direct <tspan> and each stretch of loose text becomes a line of its own. The
            // document is parsed with whitespace nodes kept, so the breaks between tspans must be
            // skipped or they would become empty lines.
            if (c.type() == pugi::node_element && std::string(c.name()) == "tspan") {
                spans = true;
                lines.push_back(collapse(c.text().get()));
            } else if (c.type() == pugi::node_pcdata && !trim(c.value()).empty()) {
                lines.push_back(collapse(c.value()));
            }
        }
        // Even a single <tspan> makes the field multiline.
        if (spans) d.multiline = true;
        std::string joined;
        for (size_t i = 0; i < lines.size(); ++i) joined += (i ? "\n" : "") + lines[i];
        d.text = joined;
    }

    // Track attributes ---------------------------------------------------------------------

    std::vector<double> numbers(const pugi::xml_node& n, const char* name, size_t least, size_t most)
    {
        std::vector<double> out;
        for (auto& t : split(attr(n, name), " ,\t\n\r")) {
            double v;
            if (!parseNumber(t, v)) fail(n, std::string("bad number \"") + t + "\" in " + name);
            out.push_back(v);
        }
        // The count is checked after reading, and a missing or blank attribute counts as zero
        // numbers.
        if (out.size() < least || out.size() > most)
            fail(n, std::string(name) + " takes " + std::to_string(least) +
                        (least == most ? "" : " to " + std::to_string(most)) + " numbers");
        return out;
    }

    void filtersOf(const pugi::xml_node& n, FilterList& out)
    {
        if (hasAttr(n, "data-glow")) {
            // color blur strength [alpha] [inner] [knockout]
            auto parts = split(attr(n, "data-glow"), " \t");
            Filter f;
            f.kind = Filter::Kind::Glow;
            std::vector<double> v;
            // The words may stand anywhere after the colour; the numbers are collected in the
            // order they come. "#ff0 6 inner 2 0.5" gives blur 6 on both axes, strength 2, alpha
            // 0.5 and an inner glow.
            for (size_t i = 1; i < parts.size(); ++i) {
                double d;
                if (parts[i] == "inner") f.inner = true;
                else if (parts[i] == "knockout") f.knockout = true;
                else if (parseNumber(parts[i], d)) v.push_back(d);
                else fail(n, "bad data-glow \"" + attr(n, "data-glow") + "\"");
            }
            if (parts.empty() || !parseColor(parts[0], f.color) || v.size() < 2 || v.size() > 3)
                fail(n, "bad data-glow \"" + attr(n, "data-glow") + "\" (write colour blur strength [alpha])");
            f.blurX = f.blurY = v[0];
            f.strength = v[1];
            if (v.size() > 2) f.alpha = v[2];
            out.push_back(f);
        }
        if (hasAttr(n, "data-shadow")) {
            // color blur distance angle alpha
            auto parts = split(attr(n, "data-shadow"), " \t");
            Filter f;
            f.kind = Filter::Kind::DropShadow;
            std::vector<double> v;
            for (size_t i = 1; i < parts.size(); ++i) {
                double d;
                if (parts[i] == "inner") f.inner = true;
                else if (parseNumber(parts[i], d)) v.push_back(d);
                else fail(n, "bad data-shadow \"" + attr(n, "data-shadow") + "\"");
            }
            // All four numbers are required here: "#000 4 3 45 0.6" is blur 4, distance 3, angle
            // 45 and alpha 0.6.
            if (parts.empty() || !parseColor(parts[0], f.color) || v.size() != 4)
                fail(n, "bad data-shadow \"" + attr(n, "data-shadow") + "\" (write colour blur distance angle alpha)");
            f.blurX = f.blurY = v[0];
            f.distance = v[1];
            f.angle = v[2];
            f.alpha = v[3];
            out.push_back(f);
        }
        // The filters are added in the fixed order glow, shadow, blur, whatever the order of the
        // attributes in the file. One number blurs both axes alike.
        if (hasAttr(n, "data-blur")) {
            auto v = numbers(n, "data-blur", 1, 2);
            Filter f;
            f.kind = Filter::Kind::Blur;
            f.blurX = v[0];
            f.blurY = v.size() > 1 ? v[1] : v[0];
            out.push_back(f);
        }
    }

    void trackAttrs(const ClipDef& def, ChildDef& t, const pugi::xml_node& n)
    {
        t.name = attr(n, "data-name");
        if (!t.name.empty() && !isIdentifier(t.name)) fail(n, "bad data-name \"" + t.name + "\"");
        // Names must differ among the children of one clip, because script paths and data-mask-of
        // find a child by its name.
        if (!t.name.empty())
            for (auto& o : def.children)
                if (o.name == t.name) fail(n, "two children are named \"" + t.name + "\"");
        if (hasAttr(n, "data-show")) t.show = ranges(def, n, attr(n, "data-show"));
        if (hasAttr(n, "data-keys")) t.keys = keyframes(def.frames, &def, n, attr(n, "data-keys"));
        if (hasAttr(n, "data-motion")) motions(def, t, n);
        // motions adds its keys behind those of data-keys, so sorting waits until both are in.
        // Being stable, it leaves a data-keys entry ahead of a motion key on the same frame.
        std::stable_sort(t.keys.begin(), t.keys.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
        filtersOf(n, t.filters);
        if (hasAttr(n, "data-blend")) {
            auto it = blendNames().find(attr(n, "data-blend"));
            if (it == blendNames().end()) fail(n, "unknown blend mode \"" + attr(n, "data-blend") + "\"");
            t.blend = it->second;
        }
        if (hasAttr(n, "data-color")) {
            auto v = numbers(n, "data-color", 4, 8);
            // numbers lets 4 to 8 through, so 5, 6 and 7 are refused here. The first four are
            // multipliers, the last four offsets.
            if (v.size() != 4 && v.size() != 8) fail(n, "data-color takes 4 or 8 numbers");
            t.color = {v[0], v[1], v[2], v[3]};
            if (v.size() == 8) t.color.ro = v[4], t.color.go = v[5], t.color.bo = v[6], t.color.ao = v[7];
        }
        if (hasAttr(n, "data-tint")) {
            auto parts = split(attr(n, "data-tint"), " \t");
            uint32_t c = 0;
            double k = 1;
            if (parts.empty() || parts.size() > 2 || !parseColor(parts[0], c) ||
                (parts.size() == 2 && !parseNumber(parts[1], k)))
                fail(n, "bad data-tint (write #rrggbb amount)");
            // Mixes each channel towards the tint: old * (1 - k) + tint * k. "#ff8000 0.5" gives
            // multipliers of 0.5 and offsets of 127.5, 64 and 0. Without an amount, k is 1 and the
            // old colour is gone. The colour terms of a data-color on the same element are
            // overwritten, while its alpha terms stay.
            t.color.rm = t.color.gm = t.color.bm = 1 - k;
            t.color.ro = double((c >> 16) & 255) * k;
            t.color.go = double((c >> 8) & 255) * k;
            t.color.bo = double(c & 255) * k;
        }
        if (hasAttr(n, "data-start")) {
            std::string label = attr(n, "data-start");
            if (t.kind != ChildDef::Kind::Clip) fail(n, "data-start is for child clips");
            // The label is sought in the child's own clip, not in the clip that holds the track.
            if (!frameOf(*t.clip, label)) fail(n, "unknown label \"" + label + "\" in " + t.clip->name);
            t.startLabel = label;
        }
        // Any value other than "false" counts as yes, an empty one included.
        if (hasAttr(n, "data-stop")) t.startStopped = attr(n, "data-stop") != "false";
    }

    /// A frame token: a number or a label of `def`; 0 when it is neither.
    static int frameOf(const ClipDef& def, const std::string& tok)
    {
        int f = 0;
        // A number is returned as it stands, even when negative or past the end of the clip, so
        // callers must check the range themselves.
        if (parseInt(tok, f)) return f;
        for (auto& [l, fr] : def.labels)
            if (l == tok) return fr;
        return 0;
    }

    std::vector<std::pair<int, int>> ranges(const ClipDef& def, const pugi::xml_node& n, const std::string& src)
    {
        std::vector<std::pair<int, int>> out;
        for (auto& item : split(src, ", \t")) {
            // The search starts at the second character, so a leading minus is not taken for the
            // dash. "3-8" gives 3 and 8, while "5" alone stands for 5 to 5.
            auto dash = item.find('-', 1);
            std::string a = item.substr(0, dash), b = dash == std::string::npos ? a : item.substr(dash + 1);
            int fa = frameOf(def, a), fb = frameOf(def, b);
            if (fa < 1 || fb < 1) fail(n, "bad frame range \"" + item + "\"");
            if (fa > fb) fail(n, "frame range \"" + item + "\" runs backwards");
            if (fb > def.frames)
                fail(n, "frame range \"" + item + "\" is past the last frame (" + std::to_string(def.frames) + ")");
            out.emplace_back(fa, fb);
        }
        if (out.empty()) fail(n, "empty data-show");
        // After sorting, comparing neighbours is enough to find an overlap. Both ends are
        // inclusive: "1-5, 6-9" is accepted, but "1-5, 5-9" shares frame 5 and is refused. The
        // result is ordered and without overlaps.
        std::sort(out.begin(), out.end());
        for (size_t i = 1; i < out.size(); ++i)
            if (out[i].first <= out[i - 1].second) fail(n, "frame ranges overlap in \"" + src + "\"");
        return out;
    }

    std::vector<Keyframe> keyframes(int frames, const ClipDef* def, const pugi::xml_node& n, const std::string& src)
    {
        std::vector<Keyframe> out;
        for (auto& item : split(src, ";")) {
            auto toks = split(item, " \t\n\r");
            Keyframe k;
            // This throws through fail and does not come back, so the code after each check may
            // rely on what was tested.
            auto bad = [&](const std::string& why) { fail(n, "bad keyframe \"" + item + "\": " + why); };
            // A clip's own keys may name a frame by label. A motion passes no clip, because its
            // frames are counted in its own time, and so it takes numbers only.
            k.frame = def ? frameOf(*def, toks[0]) : 0;
            if (!def && !parseInt(toks[0], k.frame)) k.frame = 0;
            if (k.frame < 1) bad("\"" + toks[0] + "\" is not a frame");
            if (k.frame > frames) bad("frame " + toks[0] + " is past the last frame (" + std::to_string(frames) + ")");
            if (toks.size() < 2) bad("it sets nothing");
            for (size_t i = 1; i < toks.size(); ++i) {
                if (toks[i] == "hold") {
                    k.hold = true;
                    continue;
                }
                auto eq = toks[i].find('=');
                if (eq == std::string::npos) bad("\"" + toks[i] + "\" is not name=value");
                std::string prop = toks[i].substr(0, eq), val = toks[i].substr(eq + 1);
                if (prop == "ease") {
                    auto it = easeNames().find(lower(val));
                    if (it == easeNames().end()) bad("unknown ease \"" + val + "\"");
                    k.ease = it->second;
                    continue;
                }
                double v;
                if (!parseNumber(val, v)) bad("\"" + val + "\" is not a number");
                // Only the properties written here are set; the rest stay empty, so one key can
                // move x and leave alpha to other keys. "10 s=2 ease=out" sets both scales at
                // frame 10.
                if (prop == "x") k.x = v;
                else if (prop == "y") k.y = v;
                else if (prop == "sx" || prop == "scaleX") k.scaleX = v;
                else if (prop == "sy" || prop == "scaleY") k.scaleY = v;
                else if (prop == "s" || prop == "scale") k.scaleX = k.scaleY = v;
                else if (prop == "r" || prop == "rotation") k.rotation = v;
                else if (prop == "a" || prop == "alpha") k.alpha = v;
                else bad("unknown property \"" + prop + "\"");
            }
            out.push_back(k);
        }
        if (out.empty()) fail(n, "empty data-keys");
        return out;
    }

    // Motions ------------------------------------------------------------------------------

    Motion motion(const std::string& id, const pugi::xml_node& user)
    {
        Found f = lookup(id);
        if (!f || std::string(f.node.name()) != "motion") fail(user, "missing motion \"" + id + "\"");
        Motion m;
        // The line is asked of the file that holds the motion, since offsets in one file mean
        // nothing in another.
        m.line = f.file->lineOf(f.node);
        int frames = 0;
        if (hasAttr(f.node, "data-frames") && (!parseInt(attr(f.node, "data-frames"), frames) || frames < 1))
            fail(m.line, "bad data-frames in motion \"" + id + "\"");
        if (!hasAttr(f.node, "data-keys")) fail(m.line, "motion \"" + id + "\" has no data-keys");
        // With no declared length there is no last frame to check against, so a very high limit
        // stands in for it.
        m.keys = keyframes(frames ? frames : 1 << 20, nullptr, f.node, attr(f.node, "data-keys"));
        std::stable_sort(m.keys.begin(), m.keys.end(), [](auto& a, auto& b) { return a.frame < b.frame; });
        // The back key is the latest one only because the keys have just been sorted.
        m.frames = frames ? frames : m.keys.back().frame;
        return m;
    }

    /// The range a motion is laid over: "label" runs to label_end, or to the frame before the
    /// next label, or to the last frame; "a-b" is explicit.
    std::pair<int, int> motionRange(const ClipDef& def, const pugi::xml_node& n, const std::string& at)
    {
        auto dash = at.find('-', 1);
        if (dash != std::string::npos) {
            // The explicit form goes through the same checks as data-show, so a backward range or
            // one past the last frame is refused.
            auto r = ranges(def, n, at);
            return r.front();
        }
        int start = frameOf(def, at);
        if (start < 1 || start > def.frames) fail(n, "unknown label \"" + at + "\" in data-motion");
        int end = def.frames;
        // With labels walk:10, walk_end:24 and jump:40, "walk" covers 10 to 24; without walk_end
        // it covers 10 to 39. A plain frame number has no end label and takes the second way.
        if (int e = frameOf(def, at + "_end"); e >= start && !isdigit(static_cast<unsigned char>(at[0]))) {
            end = e;
        } else {
            for (auto& [l, f] : def.labels)
                if (f > start) {
                    end = f - 1;
                    break;
                }
        }
        return {start, end};
    }

    void motions(const ClipDef& def, ChildDef& t, const pugi::xml_node& n)
    {
        for (auto& item : split(attr(n, "data-motion"), ";,")) {
            auto atPos = item.find('@');
            if (atPos == std::string::npos) fail(n, "bad data-motion \"" + item + "\" (write motion@label)");
            std::string id = trim(item.substr(0, atPos)), at = trim(item.substr(atPos + 1));
            bool fit = false;
            // The suffix must come off before the range is looked up, or it would be taken as part
            // of the label.
            if (at.size() > 4 && at.substr(at.size() - 4) == ":fit") {
                fit = true;
                at.resize(at.size() - 4);
            }
            Motion m = motion(id, n);
            auto [start, end] = motionRange(def, n, at);
            // Motion values are offsets from the track's base: added to position and rotation,
            // multiplied into scale and alpha.
            auto absolute = [&](Keyframe k) {
                // The base is the one from the element's transform and opacity. With a track at x
                // = 100, a motion key x=5 becomes 105; with a base scale of 0.5, a key s=2 becomes
                // 1.
                if (k.x) *k.x += t.x;
                if (k.y) *k.y += t.y;
                if (k.rotation) *k.rotation += t.skewY;
                if (k.scaleX) *k.scaleX *= t.scaleX;
                if (k.scaleY) *k.scaleY *= t.scaleY;
                if (k.alpha) *k.alpha *= t.alpha;
                return k;
            };
            std::vector<Keyframe> laid;
            for (auto k : m.keys) {
                if (fit) {
                    // Stretches the motion so that its first frame falls on the start and its last
                    // on the end. A key at frame 6 of 11, laid over 20 to 40, has u = 0.5 and
                    // lands on 30. A motion of one frame puts its key at the start, which also
                    // avoids a division by zero.
                    double u = m.frames > 1 ? double(k.frame - 1) / (m.frames - 1) : 0;
                    k.frame = start + int(std::lround(u * (end - start)));
                } else {
                    // Frame 1 of the motion falls on the start of the range: laid at 20, the key
                    // at frame 6 lands on 25.
                    k.frame = start + k.frame - 1;
                }
                laid.push_back(absolute(k));
            }
            // Cut at the end of the range: the motion stops where it has got to by then.
            std::vector<Keyframe> kept;
            for (auto& k : laid)
                if (k.frame <= end) kept.push_back(k);
            // Some keys fell past the end, so one key at the last frame is worked out from the
            // full list. If no key at all fits the range, nothing is laid.
            if (kept.size() < laid.size() && !kept.empty()) {
                Keyframe cut;
                cut.frame = end;
                // Finds, for one property, the last key at or before the end and the first one
                // after it. This needs `laid` in frame order, which it has from motion. Keys that
                // do not set the property are passed over, so each property may have different
                // neighbours.
                auto valueAtEnd = [&](auto get) -> std::optional<double> {
                    std::optional<double> before, after;
                    int fb = 0, fa = 0;
                    Ease e = Ease::Linear;
                    bool hold = false;
                    for (auto& k : laid) {
                        auto v = get(k);
                        if (!v) continue;
                        if (k.frame <= end) before = v, fb = k.frame;
                        else if (!after) after = v, fa = k.frame, e = k.ease, hold = k.hold;
                    }
                    // With nothing later to move towards, the value stays where it is; a property
                    // that has no key by the end stays unset.
                    if (!before || !after) return before;
                    if (hold) return before;
                    // The ease is that of the later key. With x = 0 at frame 20, x = 10 at frame
                    // 30, a linear ease and the end at 25, the fraction is 5/10 and x is 5. The
                    // two frames always differ, one being at most `end` and the other beyond it.
                    return *before + (*after - *before) * applyEase(e, double(end - fb) / (fa - fb));
                };
                cut.x = valueAtEnd([](const Keyframe& k) { return k.x; });
                cut.y = valueAtEnd([](const Keyframe& k) { return k.y; });
                cut.scaleX = valueAtEnd([](const Keyframe& k) { return k.scaleX; });
                cut.scaleY = valueAtEnd([](const Keyframe& k) { return k.scaleY; });
                cut.rotation = valueAtEnd([](const Keyframe& k) { return k.rotation; });
                cut.alpha = valueAtEnd([](const Keyframe& k) { return k.alpha; });
                // The cut key already takes in the values of a key on that same frame, so it
                // replaces that key instead of standing beside it.
                if (kept.back().frame == end) kept.back() = cut;
                else kept.push_back(cut);
            }
            // A laid motion starts where it is laid, without gliding in from what came before.
            if (!kept.empty()) kept.front().hold = true;
            t.keys.insert(t.keys.end(), kept.begin(), kept.end());
        }
    }

    // Scripts ------------------------------------------------------------------------------

    static Value scriptValue(std::string v)
    {
        v = trim(v);
        double d;
        // The order of the tests gives the type: 5 is a number, true a boolean, "5" in quotes a
        // string. Whatever is left is kept as text without needing quotes.
        if (parseNumber(v, d)) return d;
        if (v == "true") return true;
        if (v == "false") return false;
        if (v.size() >= 2 && (v[0] == '"' || v[0] == '\'') && v.back() == v[0]) return v.substr(1, v.size() - 2);
        return v;
    }

    /// The clip a script target path leads to, for checking its labels; throws when it leads nowhere.
    const ChildDef& targetTrack(const ClipDef& def, const std::string& path, int line)
    {
        const ClipDef* at = &def;
        const ChildDef* found = nullptr;
        for (auto& step : split(path, ".")) {
            // A text or shape may end the path but not stand in the middle of it: "arm.caption" is
            // fine, while a further step below caption is refused.
            if (!at) fail(line, "\"" + path + "\" goes through a child that is not a clip");
            found = nullptr;
            for (auto& c : at->children)
                if (c.name == step) found = &c;
            if (!found) fail(line, "no child \"" + step + "\" for the script \"" + path + "\"");
            at = found->kind == ChildDef::Kind::Clip ? found->clip.get() : nullptr;
        }
        return *found;
    }

    FrameAction statement(const ClipDef& def, const std::string& src, int line)
    {
        FrameAction a;
        a.line = line;
        std::string s = trim(src);
        auto bad = [&](const std::string& why) { fail(line, "bad script \"" + s + "\": " + why); };
        // Assignments are handled before calls because their values may contain parentheses and
        // dots. "set arm.speed=3" gives target "arm", variable "speed" and the number 3.
        if (s.rfind("set ", 0) == 0) {
            auto eq = s.find('=');
            if (eq == std::string::npos) bad("write set name=value");
            std::string lhs = trim(s.substr(4, eq - 4));
            // Sought left of the "=" only; otherwise the point in "x=1.5" would cut the name.
            auto dot = lhs.rfind('.');
            a.kind = FrameAction::Kind::SetVar;
            if (dot != std::string::npos) a.target = lhs.substr(0, dot);
            a.var = dot == std::string::npos ? lhs : lhs.substr(dot + 1);
            if (!isIdentifier(a.var)) bad("\"" + a.var + "\" is not a name");
            a.value = scriptValue(s.substr(eq + 1));
            if (!a.target.empty()) targetTrack(def, a.target, line);
            return a;
        }
        std::string call = s, arg;
        auto open = s.find('(');
        // "hand.gotoAndPlay('wave')" is cut into the call "hand.gotoAndPlay" and the argument
        // "wave", without quotes. "stop" and "stop()" come out the same.
        if (open != std::string::npos) {
            if (s.back() != ')') bad("missing \")\"");
            call = trim(s.substr(0, open));
            arg = trim(s.substr(open + 1, s.size() - open - 2));
            if (arg.size() >= 2 && (arg[0] == '"' || arg[0] == '\'') && arg.back() == arg[0])
                arg = arg.substr(1, arg.size() - 2);
        }
        // The last dot parts the method from the path, so "arm.hand.stop" speaks to "arm.hand". A
        // dot in the argument has no effect, since that part is already cut off.
        auto dot = call.rfind('.');
        std::string method = dot == std::string::npos ? call : call.substr(dot + 1);
        if (dot != std::string::npos) a.target = call.substr(0, dot);
        const ClipDef* target = &def;
        if (!a.target.empty()) {
            auto& t = targetTrack(def, a.target, line);
            if (t.kind != ChildDef::Kind::Clip) bad("\"" + a.target + "\" is not a clip");
            // From here on labels are checked in the clip that receives the command, not in the
            // one that holds the script.
            target = t.clip.get();
        }
        if (method == "stop" || method == "play") {
            if (!arg.empty()) bad(method + " takes nothing");
            a.kind = method == "stop" ? FrameAction::Kind::Stop : FrameAction::Kind::Play;
        } else if (method == "gotoAndStop" || method == "gotoAndPlay") {
            a.kind = method == "gotoAndStop" ? FrameAction::Kind::GotoAndStop : FrameAction::Kind::GotoAndPlay;
            if (arg.empty()) bad(method + " needs a frame or a label");
            int f = 0;
            if (parseInt(arg, f)) {
                if (f < 1) bad("frame " + arg + " is before the first");
            } else if (!frameOf(*target, arg)) {
                fail(line, "unknown label \"" + arg + "\"" + (a.target.empty() ? "" : " in " + a.target));
            }
            // Stored as written, whether number or label.
            a.frame = arg;
        } else {
            bad("unknown command \"" + method + "\"");
        }
        return a;
    }

    void addActions(ClipDef& def, const std::string& frameTok, const std::string& body, int line)
    {
        int frame = frameOf(def, frameTok);
        if (frame < 1) fail(line, "script frame \"" + frameTok + "\" is neither a frame nor a label");
        if (frame > def.frames)
            fail(line, "script at frame " + std::to_string(frame) + " is past the last frame (" +
                           std::to_string(def.frames) + ")");
        // A line break ends a statement as a semicolon does, so a <script> body may hold one
        // command per line. Statements are added behind those the frame already has, in the order
        // read.
        for (auto& st : splitTop(body, ";\n"))
            def.actions[frame].push_back(statement(def, st, line));
    }

    static bool isFramePrefix(const std::string& s)
    {
        int f;
        // Keeps a colon inside an argument from being taken for the frame mark. In
        // `gotoAndPlay("a:b")` the part before the colon has a parenthesis and a quote, so it is
        // no frame and the text is read whole.
        return parseInt(s, f) || isIdentifier(s);
    }

    void scripts(ClipDef& def, const pugi::xml_node& n)
    {
        if (hasAttr(n, "data-script")) {
            // "1:stop; 40:gotoAndPlay(wait); play" — a statement without a frame joins the one before.
            std::string frame;
            for (auto& st : splitTop(attr(n, "data-script"), ";")) {
                auto colon = st.find(':');
                std::string body = st;
                if (colon != std::string::npos && isFramePrefix(trim(st.substr(0, colon)))) {
                    frame = trim(st.substr(0, colon));
                    body = st.substr(colon + 1);
                }
                // The frame is remembered from one statement to the next, so only a first
                // statement without a frame is an error.
                if (frame.empty()) fail(n, "script \"" + st + "\" has no frame (write frame:command)");
                addActions(def, frame, body, vFile.lineOf(n));
            }
        }
        for (auto c : n.children()) {
            if (c.type() != pugi::node_element || std::string(c.name()) != "script") continue;
            if (!hasAttr(c, "data-frame")) fail(c, "<script> needs data-frame");
            addActions(def, attr(c, "data-frame"), c.text().get(), vFile.lineOf(c));
        }
    }

    // Drawing ------------------------------------------------------------------------------

    /// Collects the ids an element and its subtree refer to (url(#id) and href="#id").
    static void refsIn(const pugi::xml_node& n, std::vector<std::string>& out)
    {
        auto scan = [&](const std::string& v) {
            // Looks on after each hit, because one style attribute may name several definitions,
            // such as a fill and a filter.
            for (size_t p = v.find("url(#"); p != std::string::npos; p = v.find("url(#", p + 1)) {
                size_t e = v.find(')', p);
                if (e != std::string::npos) out.push_back(trim(v.substr(p + 5, e - p - 5)));
            }
        };
        for (auto a : n.attributes()) {
            std::string name = a.name(), v = a.value();
            if ((name == "href" || name == "xlink:href") && v.size() > 1 && v[0] == '#') out.push_back(v.substr(1));
            else scan(v);
        }
        if (n.type() == pugi::node_element && std::string(n.name()) == "style") scan(n.text().get());
        for (auto c : n.children())
            if (c.type() == pugi::node_element) refsIn(c, out);
    }

    static void stripData(pugi::xml_node n)
    {
        for (auto a = n.first_attribute(); a;) {
            // Taken before the removal, after which the attribute can no longer lead to the next
            // one.
            auto next = a.next_attribute();
            if (std::string(a.name()).rfind("data-", 0) == 0) n.remove_attribute(a);
            a = next;
        }
        for (auto c : n.children())
            if (c.type() == pugi::node_element) stripData(c);
    }

    static bool within(pugi::xml_node n, const std::vector<pugi::xml_node>& roots)
    {
        // Starts with the node itself, so a root counts as within, and climbs until there is no
        // parent left.
        for (; n; n = n.parent())
            if (std::find(roots.begin(), roots.end(), n) != roots.end()) return true;
        return false;
    }

    /// A standalone SVG document of `els` with the styles of the file and its links and the
    /// definitions they reach, and the vector art made of it.
    std::shared_ptr<VectorArt> drawing(const std::vector<pugi::xml_node>& els, int line, bool stripPlacement = false)
    {
        pugi::xml_document out;
        auto svg = out.append_child("svg");
        svg.append_attribute("xmlns") = "http://www.w3.org/2000/svg";
        svg.append_attribute("xmlns:xlink") = "http://www.w3.org/1999/xlink";
        std::string styles;
        std::set<const SourceFile*> seen;
        std::function<void(const SourceFile&)> gather = [&](const SourceFile& f) {
            if (!seen.insert(&f).second) return;
            // Linked styles go in before the file's own, so that the file's rules come later and
            // win where they are equally specific. `seen` ends circular links.
            for (auto* l : f.links) gather(*l);
            styles += f.styles;
        };
        gather(vFile);
        std::vector<std::string> pending;
        for (auto& e : els) refsIn(e, pending);
        if (!styles.empty()) {
            svg.append_child("style").append_child(pugi::node_pcdata).set_value(styles.c_str());
            size_t p = 0;
            // The style sheet goes into every drawing whole, so each definition it names must be
            // found, even if these elements do not use the rule.
            while ((p = styles.find("url(#", p)) != std::string::npos) {
                size_t e = styles.find(')', p);
                if (e == std::string::npos) break;
                pending.push_back(trim(styles.substr(p + 5, e - p - 5)));
                p = e;
            }
        }
        auto defs = svg.append_child("defs");
        std::set<std::string> copied;
        while (!pending.empty()) {
            std::string id = pending.back();
            pending.pop_back();
            // An id is handled once. That avoids double definitions and ends chains of references
            // that lead back to themselves.
            if (!copied.insert(id).second) continue;
            Found f = lookup(id);
            if (!f) fail(line, "missing reference \"#" + id + "\"");
            // A target inside the drawn elements is copied along with them; adding it to <defs> as
            // well would give two elements one id.
            if (f.file == &vFile && within(f.node, els)) continue;
            // Follow what the definition itself refers to (a gradient's href, a pattern's content).
            refsIn(f.node, pending);
            defs.append_copy(f.node);
        }
        if (!defs.first_child()) svg.remove_child(defs);
        for (auto& e : els) {
            auto c = svg.append_copy(e);
            // The track already carries the transform and opacity. Left on the element they would
            // count twice: "scale(2)" would draw four times as large.
            if (stripPlacement) {
                c.remove_attribute("transform");
                c.remove_attribute("opacity");
                c.remove_attribute("id");
            }
        }
        // Works on the copies in the new document, so the source tree keeps the data attributes
        // that later passes still read.
        stripData(svg);
        std::ostringstream text;
        out.save(text, "", pugi::format_raw | pugi::format_no_declaration);
        // The second argument names file, line and clip, so that the picture can be traced back to
        // its source.
        auto art = VectorArt::deferred(text.str(), vFile.path + ":" + std::to_string(line) + " " + vClip);
        vFile.drawings.push_back({art, line, vClip});
        return art;
    }
};

} // namespace

int SourceFile::lineAt(size_t offset) const
{
    auto it = std::upper_bound(lineStarts.begin(), lineStarts.end(), offset);
    return int(it - lineStarts.begin());
}

int SourceFile::lineOf(const pugi::xml_node& n) const
{
    auto off = n.offset_debug();
    return off < 0 ? 0 : lineAt(size_t(off));
}

std::string readFile(const std::string& path)
{
    // Binary mode keeps line endings as they are, so offsets match the bytes of the file. An empty
    // file gives an empty string, not an error.
    std::ifstream in(path, std::ios::binary);
    if (!in) throw ArtError(path, 0, "", "cannot read the file");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::vector<std::string> scanSymbolIds(const std::string& text)
{
    std::vector<std::string> out;
    // Works on the raw text, so it also gives ids for a file that does not parse. A tag that is
    // never closed ends the search.
    for (size_t p = text.find("<symbol"); p != std::string::npos; p = text.find("<symbol", p + 7)) {
        size_t end = text.find('>', p);
        if (end == std::string::npos) break;
        std::string tag = text.substr(p, end - p);
        for (size_t q = tag.find("id="); q != std::string::npos; q = tag.find("id=", q + 3)) {
            // The name must follow white space, or the end of an attribute such as data-id would
            // pass for the id.
            if (q > 0 && !std::isspace(static_cast<unsigned char>(tag[q - 1]))) continue;
            if (q + 3 >= tag.size()) break;
            char quote = tag[q + 3];
            size_t close = tag.find(quote, q + 4);
            if ((quote == '"' || quote == '\'') && close != std::string::npos) out.push_back(tag.substr(q + 4, close - q - 4));
            break;
        }
    }
    return out;
}

std::string resolvePath(const std::string& from, const std::string& href)
{
    // An absolute path is taken as it is; any other is set beside the linking file: "b.svg" from
    // "art/ui/a.svg" gives "art/ui/b.svg". Parts such as ".." are left in the path.
    if (!href.empty() && href[0] == '/') return href;
    auto slash = from.rfind('/');
    return slash == std::string::npos ? href : from.substr(0, slash + 1) + href;
}

namespace {

/// The symbol whose element is open at `offset`, from the raw text (for errors the parser
/// reports before there is a tree).
std::string symbolOpenAt(const std::string& text, size_t offset)
{
    std::string open;
    size_t p = 0;
    while (true) {
        size_t s = text.find("<symbol", p), e = text.find("</symbol", p);
        // A search without a hit gives the largest size_t, so the smaller of the two is the next
        // tag that really exists.
        size_t next = std::min(s, e);
        if (next == std::string::npos || next >= offset) break;
        // If parsing stopped inside the closing tag itself, the symbol still counts as open, so
        // the error can name it.
        if (next == e && text.find('>', e) >= offset) break; // the tag the parser stopped in
        if (next == s) {
            auto ids = scanSymbolIds(text.substr(s, text.find('>', s) - s + 1));
            open = ids.empty() ? "" : ids.front();
        } else {
            open.clear();
        }
        p = next + 1;
    }
    return open;
}

} // namespace

void buildFile(SourceFile& f, FileSource& files)
{
    f.state = SourceFile::State::Building;
    // Filled before parsing, because a parse error already needs lineAt to give its line.
    f.lineStarts.assign(1, 0);
    for (size_t i = 0; i < f.text.size(); ++i)
        if (f.text[i] == '\n') f.lineStarts.push_back(i + 1);
    // load_buffer parses a copy, so f.text stays whole for symbolOpenAt. White space nodes are
    // kept because HTML text needs the blanks between its tags.
    auto res = f.doc.load_buffer(f.text.data(), f.text.size(), pugi::parse_default | pugi::parse_ws_pcdata);
    if (!res) {
        size_t off = size_t(std::max<ptrdiff_t>(0, res.offset));
        throw ArtError(f.path, f.lineAt(off), symbolOpenAt(f.text, off), res.description());
    }
    Builder(f, files).run();
    // Reached only when everything was built; after an error the file stays marked as Building.
    f.state = SourceFile::State::Built;
}

} // namespace vyra::artparse
