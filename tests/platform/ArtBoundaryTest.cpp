// The art parser at the edges of what it accepts: frame ranges that end on the last frame or
// touch without sharing one are read as written, and a class is defined once, within a file
// and across the files of the art check.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

#include "platform/art/Library.hpp"

namespace vyra::test {
namespace {

std::string svg(const std::string& body) { return "<svg xmlns=\"http://www.w3.org/2000/svg\">\n" + body + "\n</svg>"; }

TEST(ArtBoundaryTest, RangesUpToTheLastFrameAndRangesThatTouchAreRead)
{
    using Ranges = std::vector<std::pair<int, int>>;
    struct Case {
        const char* show;
        Ranges ranges;
    };
    const Case cases[] = {
        {"1-3", {{1, 3}}},
        {"3", {{3, 3}}},
        {"1,2-3", {{1, 1}, {2, 3}}},
        {"3,1-2", {{1, 2}, {3, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.show);
        const auto defs = parseClipFile(
            svg(std::string("<symbol id=\"A\" data-frames=\"3\" data-labels=\"end:3\" data-script=\"3:stop\">") +
                "<circle r=\"1\" data-name=\"mcDot\" data-keys=\"3 x=1\" data-show=\"" + c.show + "\"/></symbol>"),
            "case.svg");
        ASSERT_EQ(defs.size(), 1u);
        EXPECT_EQ(defs[0]->frames, 3);
        ASSERT_EQ(defs[0]->children.size(), 1u);
        EXPECT_EQ(defs[0]->children[0].show, c.ranges);
    }
}

TEST(ArtBoundaryTest, AClassDefinedTwiceIsAnError)
{
    // Within one file.
    try {
        parseClipFile(svg("<symbol id=\"A\"><circle r=\"1\"/></symbol>\n<symbol id=\"A\"><circle r=\"2\"/></symbol>"),
                      "twice.svg");
        ADD_FAILURE() << "no error";
    } catch (const ArtError& e) {
        EXPECT_EQ(e.line, 3);
        EXPECT_NE(std::string(e.what()).find("\"A\" is used twice"), std::string::npos) << e.what();
    }

    // In two files: the check names both, and the asset check fails.
    const auto dir = std::filesystem::path(testing::TempDir()) / "art_twice";
    std::filesystem::create_directories(dir);
    const std::string one = (dir / "one.svg").string(), two = (dir / "two.svg").string();
    std::ofstream(one) << svg("<symbol id=\"Twin\"><circle r=\"1\"/></symbol>\n<symbol id=\"Solo\"><circle r=\"1\"/></symbol>");
    std::ofstream(two) << svg("<symbol id=\"Other\"><circle r=\"1\"/></symbol>\n<symbol id=\"Twin\"><circle r=\"2\"/></symbol>");
    Library lib;
    lib.addFile(one);
    lib.addFile(two);
    const auto msgs = lib.checkAll();
    ASSERT_EQ(msgs.size(), 1u);
    EXPECT_EQ(msgs[0].rfind(two + ":3: Twin: ", 0), 0u) << msgs[0];
    EXPECT_NE(msgs[0].find("also defined in " + one), std::string::npos) << msgs[0];

    const std::string tool = std::string(VYRA_BUILD_DIR) + "/vyra-assets";
    ASSERT_TRUE(std::filesystem::exists(tool));
    EXPECT_NE(std::system((tool + " --check " + one + " " + two + " >/dev/null 2>&1").c_str()), 0);
    EXPECT_EQ(std::system((tool + " --check " + one + " >/dev/null 2>&1").c_str()), 0);
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vyra::test
