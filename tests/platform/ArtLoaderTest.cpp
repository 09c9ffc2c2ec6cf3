// The art loader: what a symbol becomes, shared files, the lazy index, and errors that
// point at file, line and clip.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Shape.hpp"

namespace vyra::test {

namespace {

// The trailing slash lets tests append a bare file name. The error tests also compare this exact
// text with the path in the messages, so both must be spelled alike.
const std::string kArt = std::string(VYRA_TEST_DATA) + "/art/";

// Returns the first child with that name. On a miss it records a failure and hands back a static
// empty definition, so the reference stays valid and the test can go on. Unnamed drawings all
// share the empty name and are reached by index instead.
const ChildDef& track(const ClipDef& def, const std::string& name)
{
    for (auto& c : def.children)
        if (c.name == name) return c;
    ADD_FAILURE() << "no track " << name << " in " << def.name;
    static ChildDef none;
    return none;
}

// ASSERT macros need a function returning void, so this one only records the failure and still
// returns the null pointer. A caller that dereferences the result has to stop by itself with
// ASSERT_TRUE.
std::shared_ptr<const ClipDef> load(Library& lib, const std::string& cls)
{
    auto def = lib.find(cls);
    EXPECT_TRUE(def) << cls;
    return def;
}

} // namespace

TEST(ArtLoaderTest, SymbolBecomesClipClass)
{
    Library lib;
    lib.addFile(kArt + "timeline.svg");
    auto sheep = load(lib, "Sheep");
    ASSERT_TRUE(sheep);
    EXPECT_EQ(sheep->frames, 40);
    EXPECT_EQ(sheep->labels, (std::vector<std::pair<std::string, int>>{{"wait", 1}, {"anim", 2}, {"anim_end", 40}}));
    EXPECT_EQ(asBool(sheep->vars.at("vTransparent")), true);
    EXPECT_EQ(asText(sheep->vars.at("vName")), "Sheep");

    // Bottom to top: one drawing for the rect and the plain <use>, the two eyes, the star
    // group, a second drawing, the text.
    std::vector<ChildDef::Kind> kinds;
    std::vector<std::string> names;
    for (auto& c : sheep->children) kinds.push_back(c.kind), names.push_back(c.name);
    using K = ChildDef::Kind;
    // Order here is stacking order. The two unnamed drawings cannot become one, because the clips
    // between them have to stay above the first and below the second.
    EXPECT_EQ(kinds, (std::vector<K>{K::Shape, K::Clip, K::Clip, K::Clip, K::Shape, K::Text}));
    EXPECT_EQ(names, (std::vector<std::string>{"", "mcEye", "mcHead", "star", "", "txtLabel"}));

    auto& eye = track(*sheep, "mcEye");
    EXPECT_EQ(eye.symbol, "Blink");
    // The pointers are compared, not the contents: a child refers to the same definition that the
    // library hands out for its class.
    EXPECT_EQ(eye.clip.get(), lib.find("Blink").get());
    EXPECT_DOUBLE_EQ(eye.x, 20);
    EXPECT_DOUBLE_EQ(eye.y, -10);

    auto& head = track(*sheep, "mcHead");
    // The size is asserted before any indexing. A key holds only the properties written for it,
    // the others are empty optionals, so test has_value before dereferencing one that may be
    // absent.
    ASSERT_EQ(head.keys.size(), 3u);
    EXPECT_EQ(head.keys[1].frame, 12);
    EXPECT_EQ(*head.keys[1].rotation, 25);
    EXPECT_EQ(head.keys[1].ease, Ease::QuadOut);
    EXPECT_FALSE(head.keys[0].y.has_value());

    // Both ends of a range count and frames start at 1: the star shows on frames 12 to 20 and
    // again on 30 and 31.
    EXPECT_EQ(track(*sheep, "star").show, (std::vector<std::pair<int, int>>{{12, 20}, {30, 31}}));
    // A group drawn in place gets a clip definition of its own, and this flag tells it from a
    // symbol that was referenced.
    EXPECT_TRUE(track(*sheep, "star").clip->inlineGroup);

    auto& txt = track(*sheep, "txtLabel");
    EXPECT_EQ(txt.text.text, "Baa");
    EXPECT_EQ(txt.text.format.font, "title");
    EXPECT_EQ(txt.text.format.size, 30);
    EXPECT_EQ(txt.text.format.color, 0xff5a5fu);
    EXPECT_EQ(txt.text.format.align, TextAlign::Center);
    EXPECT_EQ(txt.text.box.w, 180);
    // The text box is 180 wide and starts at -90, which centres it on the clip's origin.
    EXPECT_DOUBLE_EQ(txt.x, -90);
    EXPECT_DOUBLE_EQ(txt.y, -20);

    // Frame 1 stops, 40 goes back to "wait", 5 sets a variable and sends a child to a label.
    ASSERT_EQ(sheep->actions.at(1).size(), 1u);
    EXPECT_EQ(sheep->actions.at(1)[0].kind, FrameAction::Kind::Stop);
    EXPECT_EQ(sheep->actions.at(40)[0].kind, FrameAction::Kind::GotoAndPlay);
    EXPECT_EQ(sheep->actions.at(40)[0].frame, "wait");
    auto& five = sheep->actions.at(5);
    // Actions of one frame keep the order in which they were written, so the variable is set
    // before the child is sent to its label.
    ASSERT_EQ(five.size(), 2u);
    EXPECT_EQ(five[0].kind, FrameAction::Kind::SetVar);
    EXPECT_EQ(five[0].var, "vResolution");
    EXPECT_EQ(asNumber(five[0].value), 2);
    EXPECT_EQ(five[1].target, "mcEye");
    EXPECT_EQ(five[1].frame, "shut");
}

TEST(ArtLoaderTest, DrawingCarriesWhatItReferencesFromLinkedFiles)
{
    Library lib;
    lib.addFile(kArt + "timeline.svg");
    // Face draws only a <use> of a star kept in the linked file: the star's path must have
    // come along, or there would be no ink at all.
    auto face = load(lib, "Face");
    ASSERT_TRUE(face);
    ASSERT_EQ(face->children.size(), 1u);
    ASSERT_TRUE(face->children[0].art);
    Rect b = face->children[0].art->bounds();
    // Bounds include the outline, 3 units on each side: 32 + 6 = 38 wide, starting at -16 - 3 =
    // -19. A lost star would leave nothing near that size.
    EXPECT_NEAR(b.w, 32 + 6, 2); // the star and its ink outline
    EXPECT_NEAR(b.x, -16 - 3, 2);

    // The sheep's body: a 100 x 60 rectangle with a 6-unit outline.
    auto sheep = load(lib, "Sheep");
    Rect body = sheep->children[0].art->bounds();
    EXPECT_NEAR(body.x, -53, 1);
    EXPECT_NEAR(body.w, 106, 1);
}

TEST(ArtLoaderTest, LooksFiltersAndTextLines)
{
    Library lib;
    lib.addFile(kArt + "timeline.svg");
    auto def = load(lib, "Glowing");
    ASSERT_TRUE(def);
    auto& a = track(*def, "mcA");
    // The filters stay in written order, glow first, and the checks below rely on those positions.
    ASSERT_EQ(a.filters.size(), 2u);
    EXPECT_EQ(a.filters[0].kind, Filter::Kind::Glow);
    EXPECT_EQ(a.filters[0].color, 0xffd23fu);
    EXPECT_EQ(a.filters[0].blurX, 8);
    EXPECT_EQ(a.filters[0].strength, 2);
    EXPECT_EQ(a.filters[1].kind, Filter::Kind::DropShadow);
    EXPECT_EQ(a.filters[1].distance, 6);
    EXPECT_EQ(a.filters[1].angle, 90);
    EXPECT_EQ(a.filters[1].alpha, 0.5);
    EXPECT_EQ(a.blend, BlendMode::Add);
    EXPECT_DOUBLE_EQ(a.color.rm, 0.5);
    EXPECT_DOUBLE_EQ(a.color.ro, 127.5);
    EXPECT_DOUBLE_EQ(a.alpha, 0.5);

    auto& lines = track(*def, "txtLines");
    // The separate lines arrive as one string joined by a newline. The comparison is byte for
    // byte, so this source has to stay in UTF-8.
    EXPECT_EQ(lines.text.text, "Привет\nこんにちは");
    EXPECT_TRUE(lines.text.multiline);
    EXPECT_TRUE(lines.text.wordWrap);
    EXPECT_EQ(lines.text.format.font, "_sans");
    EXPECT_EQ(lines.text.format.align, TextAlign::Center);
}

TEST(ArtLoaderTest, MotionIsLaidOverLabelRanges)
{
    Library lib;
    lib.addFile(kArt + "timeline.svg");
    auto def = load(lib, "Puppet");
    ASSERT_TRUE(def);
    auto& body = track(*def, "mcBody");
    // "hop@win" as written from frame 10; "hop@lose:fit" stretched over 20..30. Values are
    // offsets from the track's own y of 100; each laid motion starts without gliding in.
    std::vector<int> frames;
    std::vector<double> ys;
    for (auto& k : body.keys) frames.push_back(k.frame), ys.push_back(*k.y);
    // The motion's keys lie 0, 2 and 4 frames after its start. Laid as written from 10 they fall
    // on 10, 12 and 14. Fitted to 20..30 the distances grow by 10 / 4 = 2.5, giving 20, 25 and 30.
    EXPECT_EQ(frames, (std::vector<int>{10, 12, 14, 20, 25, 30}));
    EXPECT_EQ(ys, (std::vector<double>{100, 80, 100, 100, 80, 100}));
    // The track is at 100 on frame 14 and on frame 20, so the positions alone could not reveal a
    // glide between the two motions. The hold flag on each first key is what rules it out.
    EXPECT_TRUE(body.keys[0].hold);
    EXPECT_TRUE(body.keys[3].hold);
    EXPECT_FALSE(body.keys[1].hold);
    EXPECT_EQ(body.keys[1].ease, Ease::QuadOut);
}

TEST(ArtLoaderTest, MotionIsCutAtTheEndOfItsRange)
{
    // A 9-frame sway laid at a label 4 frames long stops where it has got to.
    auto defs = parseClipFile(R"svg(<svg xmlns="http://www.w3.org/2000/svg">
<motion id="sway" data-frames="9" data-keys="1 x=0; 9 x=80"/>
<symbol id="Leaf" data-frames="3"><circle r="2"/></symbol>
<symbol id="Tree" data-frames="12" data-labels="a:1 b:5 c:9">
  <use href="#Leaf" data-name="mcLeaf" data-motion="sway@b"/>
</symbol></svg>)svg",
                              kArt + "inline.svg");
    // The motion is not a class, so only Leaf and Tree come back, in file order.
    ASSERT_EQ(defs.size(), 2u);
    auto& keys = defs[1]->children[0].keys;
    // Label b covers frames 5 to 8, because c begins at 9. Frame 8 is the motion's fourth frame,
    // and a closing key is made there with the value reached: 80 * (4 - 1) / (9 - 1) = 30.
    ASSERT_EQ(keys.size(), 2u);
    EXPECT_EQ(keys[0].frame, 5);
    EXPECT_EQ(keys[1].frame, 8);
    EXPECT_DOUBLE_EQ(*keys[1].x, 30);
}

TEST(ArtLoaderTest, ScriptValuesKeepQuotedText)
{
    // Separators inside quotes belong to the value: the kit reads such text as actions.
    auto defs = parseClipFile(R"svg(<svg xmlns="http://www.w3.org/2000/svg">
<symbol id="Talker" data-frames="3" data-vars="vTitle='Big sheep' vLimit=3"
        data-script="2:set vAnims='mcHead.gotoAndStop(&quot;win&quot;); once'; stop">
  <circle r="2"/>
</symbol></svg>)svg",
                              kArt + "inline.svg");
    ASSERT_EQ(defs.size(), 1u);
    EXPECT_EQ(asText(defs[0]->vars.at("vTitle")), "Big sheep");
    EXPECT_EQ(asNumber(defs[0]->vars.at("vLimit")), 3);
    auto& two = defs[0]->actions.at(2);
    // Cutting at every semicolon would give three pieces. The one inside the single quotes stays
    // in the text, which leaves the assignment and the stop.
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(asText(two[0].value), "mcHead.gotoAndStop(\"win\"); once");
    EXPECT_EQ(two[1].kind, FrameAction::Kind::Stop);
}

TEST(ArtLoaderTest, MasksPointAtTheirTracks)
{
    Library lib;
    lib.addFile(kArt + "timeline.svg");
    auto def = load(lib, "Window");
    ASSERT_TRUE(def);
    // window shape (mask of mcView), mcView, mcPeek, peekMask, the mask from <defs>, mcDef
    ASSERT_EQ(def->children.size(), 6u);
    EXPECT_TRUE(def->children[0].isMask);
    // maskedBy is an index into children, so adding or moving a track shifts it. The mask may come
    // before its track, as here, or after it, as for mcPeek.
    EXPECT_EQ(track(*def, "mcView").maskedBy, 0);
    EXPECT_EQ(track(*def, "mcPeek").maskedBy, 3);
    EXPECT_TRUE(def->children[3].isMask);
    EXPECT_EQ(track(*def, "mcDef").maskedBy, 4);
    EXPECT_TRUE(def->children[4].isMask);
    // A mask taken from the definitions gets the same frame ranges as the track it cuts, so the
    // two appear and vanish together.
    EXPECT_EQ(def->children[4].show, track(*def, "mcDef").show);
}

TEST(ArtLoaderTest, IndexIsCheapAndParsingWaitsForFirstUse)
{
    Library lib;
    lib.addFolder(kArt);
    // The broken files are indexed like any other: nothing has been parsed yet.
    EXPECT_TRUE(lib.has("Sheep"));
    // Jumper's file has a bad label, yet the class is known. The error comes only when find has to
    // parse it, at the end of this test.
    EXPECT_TRUE(lib.has("Jumper"));
    auto names = lib.classNames("timeline.svg");
    EXPECT_EQ(names.front(), "Blink");
    EXPECT_EQ(names.size(), 8u);
    EXPECT_TRUE(lib.find("Sheep"));
    EXPECT_FALSE(lib.find("NoSuchClip"));
    EXPECT_FALSE(lib.create("AlsoMissing"));
    // Failed lookups through find and through create are both remembered. They come back as a set,
    // so the order of the calls does not matter.
    EXPECT_EQ(lib.missing(), (std::set<std::string>{"AlsoMissing", "NoSuchClip"}));
    EXPECT_THROW(lib.find("Jumper"), ArtError);
}

TEST(ArtLoaderTest, AFileIsParsedWithoutReadingItsDrawingsAndLoadReadsThemAll)
{
    // A run shows few of a file's drawings: each waits for its first use.
    Library lazy;
    lazy.addFile(kArt + "timeline.svg");
    // The counter belongs to the whole process and other tests raise it too, so only differences
    // from a starting value mean anything.
    const uint64_t before = VectorArt::documentsRead();
    auto sheep = lazy.create("Sheep");
    ASSERT_TRUE(sheep);
    EXPECT_EQ(VectorArt::documentsRead(), before);
    // Measuring needs the real drawings, so this is the call that makes the lazy library read
    // them.
    const Rect seen = sheep->getBounds(sheep.get());
    const uint64_t used = VectorArt::documentsRead() - before;
    EXPECT_GT(used, 0u);

    // Read at once by load, they measure the same, and nothing is left to read.
    Library eager;
    const uint64_t beforeLoad = VectorArt::documentsRead();
    eager.load(kArt + "timeline.svg");
    const uint64_t all = VectorArt::documentsRead() - beforeLoad;
    // The file also holds drawings that Sheep does not use, so loading everything must read more
    // than measuring one clip did.
    EXPECT_GT(all, used);
    auto again = eager.create("Sheep");
    ASSERT_TRUE(again);
    EXPECT_EQ(again->getBounds(again.get()), seen);
    EXPECT_EQ(VectorArt::documentsRead() - beforeLoad, all);
}

TEST(ArtLoaderTest, BrokenFilesNameFileLineAndClip)
{
    struct Case {
        const char* file;
        int line;
        const char* clip;
        const char* message;
    };
    const Case cases[] = {
        {"broken_unclosed.svg", 6, "Open", "mismatch"},
        {"broken_label.svg", 4, "Jumper", "unknown label \"sideways\""},
        {"broken_missing.svg", 5, "Holder", "missing symbol \"Nowhere\""},
        {"broken_keys.svg", 3, "Slider", "bad keyframe \"5 x=ten\""},
        {"broken_range.svg", 3, "Flash", "runs backwards"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.file);
        Library lib;
        // This call stands outside the try block: registering a broken file must not throw. Only
        // the load below may.
        lib.addFile(kArt + c.file);
        try {
            lib.load(kArt + c.file);
            ADD_FAILURE() << "no error";
        } catch (const ArtError& e) {
            EXPECT_EQ(e.file, kArt + c.file);
            EXPECT_EQ(e.line, c.line);
            EXPECT_EQ(e.clip, c.clip);
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
            // Searching backwards from position 0 can match only at the very start, so this tests
            // that the message begins with file, line and clip.
            EXPECT_EQ(std::string(e.what()).rfind(kArt + c.file + ":" + std::to_string(c.line) + ": " + c.clip + ": ", 0), 0u)
                << e.what();
        }
        // checkAll reports the same, one message for the file.
        auto msgs = lib.checkAll();
        // Here the error is returned as text instead of being thrown, so one bad file does not end
        // the check.
        ASSERT_EQ(msgs.size(), 1u);
    }
}

TEST(ArtLoaderTest, MoreMistakesAreCaught)
{
    struct Case {
        const char* body;
        const char* message;
    };
    const Case cases[] = {
        {R"svg(<symbol id="A" data-frames="3"><circle r="1" data-keys="9 x=1"/></symbol>)svg", "past the last frame"},
        {R"svg(<symbol id="A" data-frames="3"><circle r="1" data-keys="2 x=1 ease=wobbly"/></symbol>)svg", "unknown ease"},
        {R"svg(<symbol id="A" data-frames="3"><circle r="1" data-show="2-7"/></symbol>)svg", "past the last frame"},
        {R"svg(<symbol id="A" data-frames="3" data-script="2:dance"><circle r="1"/></symbol>)svg", "unknown command"},
        {R"svg(<symbol id="A" data-frames="3" data-script="2:mcNone.stop"><circle r="1"/></symbol>)svg", "no child \"mcNone\""},
        {R"svg(<symbol id="A"><use href="#A"/></symbol>)svg", "contains itself"},
        {R"svg(<symbol id="A"><circle r="1" fill="url(#nothing)"/></symbol>)svg", "missing reference \"#nothing\""},
        {R"svg(<symbol id="A" data-frames="4"><circle r="1" data-motion="nope@1"/></symbol>)svg", "missing motion"},
        {R"svg(<symbol id="A" data-labels="x:1 x:2"><circle r="1"/></symbol>)svg", "given twice"},
        // One frame past the end, and ranges that share a single frame.
        {R"svg(<symbol id="A" data-frames="3"><circle r="1" data-show="1-4"/></symbol>)svg", "past the last frame"},
        {R"svg(<symbol id="A" data-frames="3"><circle r="1" data-show="4"/></symbol>)svg", "past the last frame"},
        {R"svg(<symbol id="A" data-frames="3"><circle r="1" data-keys="4 x=1"/></symbol>)svg", "past the last frame"},
        {R"svg(<symbol id="A" data-frames="3" data-labels="x:4"><circle r="1"/></symbol>)svg", "past the last frame"},
        {R"svg(<symbol id="A" data-frames="3" data-script="4:stop"><circle r="1"/></symbol>)svg", "past the last frame"},
        {R"svg(<symbol id="A" data-frames="5"><circle r="1" data-show="1-2,2-3"/></symbol>)svg", "overlap"},
        {R"svg(<symbol id="A" data-frames="5"><circle r="1" data-show="4-5,1-4"/></symbol>)svg", "overlap"},
        {R"svg(<symbol id="A" data-frames="5"><circle r="1" data-show="3,3"/></symbol>)svg", "overlap"},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.body);
        std::string src = std::string("<svg xmlns=\"http://www.w3.org/2000/svg\">\n") + c.body + "\n</svg>";
        try {
            // The text comes from memory, and the test writes no file of that name.
            parseClipFile(src, "case.svg");
            ADD_FAILURE() << "no error";
        } catch (const ArtError& e) {
            EXPECT_EQ(e.line, 2);
            EXPECT_EQ(e.clip, "A");
            EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
        }
    }
}

TEST(ArtLoaderTest, AssetCheckExitsNonZeroOnEachBrokenFile)
{
    const std::string tool = std::string(VYRA_BUILD_DIR) + "/vyra-assets";
    // The tool is a separate program that may not have been built, so its absence skips the test
    // instead of failing it.
    if (std::ifstream(tool).fail()) GTEST_SKIP() << "vyra-assets is not built";
    for (const char* f : {"broken_unclosed.svg", "broken_label.svg", "broken_missing.svg", "broken_keys.svg",
                          "broken_range.svg"}) {
        std::string out = testing::TempDir() + "/check.txt";
        // Both output streams go to the file, so the message is found whichever one the tool uses.
        // Each round overwrites the text of the one before.
        int rc = std::system((tool + " --check " + kArt + f + " >" + out + " 2>&1").c_str());
        EXPECT_NE(rc, 0) << f;
        std::ifstream in(out);
        std::stringstream s;
        s << in.rdbuf();
        EXPECT_NE(s.str().find(kArt + f + ":"), std::string::npos) << s.str();
    }
    // The sound file is the counter-check: a tool that failed on any input would pass the loop
    // above but not this line.
    EXPECT_EQ(std::system((tool + " --check " + kArt + "timeline.svg >/dev/null 2>&1").c_str()), 0);
}

} // namespace vyra::test
