// The player menu in the whole application (real database in a temporary folder, real art):
// the name step's input rules, list paging by 11, 12 and 13 players, and the deletion
// question. Also the skill test's level rule and the play-time format.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <unistd.h>

#include "AppHost.hpp"
#include "GameMode/GameMode.hpp"
#include "Tools/Assets.hpp"
#include "Menu/Screen.hpp"
#include "Menu/UserList.hpp"
#include "Tools/widgets/MsgBox.hpp"
#include "Tools/Settings.hpp"
#include "Menu/SkillMiniGame.hpp"
#include "Tools/widgets/SlidePanel.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Stage.hpp"
#include "Tools/languages/VYRA_Lang.hpp"
#include "Tools/store/VYRA_Save.hpp"
#include "bitmapkit/Toolz.hpp"
#include "VYRA_Main.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/display/TextField.hpp"
#include "platform/text/Utf8.hpp"

namespace vyra::test {

namespace {

int gRun = 0;

/// The screen point of a position given in fractions of the design area (one unit a pixel).
Vec2 at(Vec2 fractions) { return Screen::placeOf(fractions); }

} // namespace

class UserListTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        dir = std::filesystem::temp_directory_path() /
              ("vyra-userlist-" + std::to_string(::getpid()) + "-" + std::to_string(++gRun));
        std::filesystem::create_directories(dir);
        assets::setRoot(VYRA_BUILD_DIR "/assets");
        host = std::make_unique<AppHost>(
            AppHostOptions{.width = 640, .height = 960, .simulated = true, .dataDir = dir.string()});
        host->runtime().setLinksEnabled(false);
        // A fresh storage is a first run: the wizard opens at once.
        ASSERT_TRUE(runUntil([this] { return onNameStep(); }));
    }
    void TearDown() override
    {
        host.reset();
        std::filesystem::remove_all(dir);
    }

    UserList* list() const { return dynamic_cast<UserList*>(VYRA_Main::vMain.get()); }
    bool onNameStep() const { return list() && list()->shownPage() == UserList::Page::Name && list()->vInputOn; }

    void ticks(int n)
    {
        for (int i = 0; i < n; ++i) host->tick();
    }
    bool runUntil(const std::function<bool()>& done, double seconds = 30)
    {
        for (int i = 0; i < int(seconds * 60); ++i) {
            if (done()) return true;
            host->tick();
        }
        return done();
    }
    void tap(Vec2 p)
    {
        host->runtime().pushTouch(TouchPhase::Down, 1, p.x, p.y);
        ticks(3);
        host->runtime().pushTouch(TouchPhase::Up, 1, p.x, p.y);
        ticks(1);
    }

    /// Stores n players (as the wizard would, one after another) and opens the list page.
    void openListWith(int n)
    {
        for (int i = 1; i <= n; ++i) {
            bool stored = false;
            Global::vSave->insertUser("P" + std::to_string(i), 2, i % 8, 0, {}, [&stored](int) { stored = true; },
                                      [] { FAIL() << "insert failed"; });
            ASSERT_TRUE(runUntil([&stored] { return stored; }));
        }
        Global::vTutorialStep = 6;
        host->main().launchMenuByName("UserList", 0);
        waitListPage();
    }
    void waitListPage()
    {
        ASSERT_TRUE(runUntil([this] {
            return list() && list()->shownPage() == UserList::Page::List && list()->page() &&
                   list()->page()->vButtons.size() > 1;
        }));
        ticks(20); // the pop-in
    }

    /// The page's buttons standing at a position (fractions of the design area).
    bool buttonAt(Vec2 fractions) const
    {
        const Vec2 p = at(fractions);
        for (const auto& b : list()->page()->vButtons)
            if (std::abs(b.button->x() - p.x) < 0.5 && std::abs(b.button->y() - p.y) < 0.5) return true;
        return false;
    }
    int cardCount() const
    {
        int n = 0;
        for (int i = 0; i < UserList::kPageSize; ++i) n += buttonAt(UserList::cellPos(i)) ? 1 : 0;
        return n;
    }
    /// A first run again, on a fresh storage, with these pictures as the cameras and as if on
    /// the system of that name ("" for this one).
    void restart(std::vector<std::string> cameras, const std::string& systemName = "")
    {
        host.reset();
        std::filesystem::remove_all(dir);
        host = std::make_unique<AppHost>(AppHostOptions{.width = 640, .height = 960, .simulated = true,
                                                        .dataDir = dir.string(), .cameras = std::move(cameras),
                                                        .systemName = systemName});
        ASSERT_TRUE(runUntil([this] { return onNameStep(); }));
    }
    /// From the name step to the hue step for a player of that name, ready for its OK.
    void toHueStep(const std::string& name = "Ray")
    {
        host->runtime().pushText(name);
        host->runtime().pushKey("Return");
        ASSERT_TRUE(runUntil([this] { return list()->shownPage() == UserList::Page::Puppet && list()->page()->vButtons.size() > 2; }));
        ticks(20);
        tap({115, 620});
        ASSERT_TRUE(runUntil([this] { return list()->shownPage() == UserList::Page::Hue; }));
        ticks(20);
    }
    static Vec2 addCell(int i) { return UserList::cellPos(i) + Vec2{0, 0.01}; }
    static constexpr Vec2 kNext{0.95, 0.485};
    static constexpr Vec2 kPrev{0.05, 0.485};

    std::filesystem::path dir;
    std::unique_ptr<AppHost> host;
};

TEST_F(UserListTest, TheNameStepTakesEightCharactersAsTypedAndHasNoBackOnTheFirstRun)
{
    // Only the OK button: no on-screen back on the first run.
    ASSERT_EQ(list()->page()->vButtons.size(), 1u);
    host->runtime().pushText("Ab <c>éfghij");
    ticks(2);
    EXPECT_EQ(list()->vTypedName, "Ab <c>éf");
    host->runtime().pushKey("Backspace");
    ticks(2);
    EXPECT_EQ(list()->vTypedName, "Ab <c>é");
    host->runtime().pushKey("Backspace");
    host->runtime().pushKey("Return");
    ticks(2);
    // Blanks and markup stay as typed; the puppet step follows for a new record.
    EXPECT_EQ(list()->shownPage(), UserList::Page::Puppet);
    ASSERT_TRUE(list()->vCurUser);
    EXPECT_EQ(list()->vCurUser->vUsername, "Ab <c>");
    EXPECT_EQ(list()->vCurUser->vId, -1);
}

TEST_F(UserListTest, OddBytesFromTheSystemBecomeReplacementCharactersAndANameStaysEightLong)
{
    // Bytes as a broken input method might send them; each case is typed into an empty field.
    const std::string fffd = "\xEF\xBF\xBD";
    struct Case {
        const char* what;
        std::string bytes;
        std::string name;
    };
    const Case cases[] = {
        {"a lone lead byte at the end", std::string(30, 'a') + "\xF0", "aaaaaaaa"},
        {"a lead byte after a short text", "Ab\xE2", "Ab" + fffd},
        {"2,000 continuation bytes", std::string(2000, '\x80'), fffd + fffd + fffd + fffd + fffd + fffd + fffd + fffd},
        {"overlong forms", "\xC0\xAFx\xE0\x80\xAF", fffd + fffd + "x" + fffd + fffd + fffd},
        {"surrogates and past U+10FFFF", "\xED\xA0\x80\xF4\x90\x80\x80", fffd + fffd + fffd + fffd + fffd + fffd + fffd},
        {"valid text across pieces", "\xE3\x81\x82\xF0\x9F\x98\x80Zo\xC3\xA9", "\xE3\x81\x82\xF0\x9F\x98\x80Zo\xC3\xA9"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        list()->vTypedName.clear();
        host->runtime().pushText(c.bytes);
        ticks(2);
        EXPECT_EQ(list()->vTypedName, c.name);
        EXPECT_TRUE(utf8::isValid(list()->vTypedName));
        EXPECT_LE(utf8::length(list()->vTypedName), 8u);
    }
    // The last one is stored and reads back exactly as typed.
    list()->vTypedName.clear();
    host->runtime().pushText(std::string("W\xF0\x9F!") + std::string(40, '\xBF'));
    host->runtime().pushKey("Return");
    ticks(2);
    ASSERT_TRUE(list()->vCurUser);
    const std::string name = list()->vCurUser->vUsername;
    EXPECT_EQ(name, "W" + fffd + "!" + fffd + fffd + fffd + fffd + fffd);
    bool stored = false;
    Global::vSave->insertUser(name, 2, 1, 0, {}, [&stored](int) { stored = true; }, [] { FAIL() << "insert failed"; });
    ASSERT_TRUE(runUntil([&stored] { return stored; }));
    auto users = Global::vSave->getGetUserList(0, 1);
    ASSERT_EQ(users.size(), 1u);
    EXPECT_EQ(users[0]->vUsername, name);
}

TEST_F(UserListTest, ANameThatDiffersFromTheDeveloperCodeInCaseIsAName)
{
    std::string code = settings::developerCode();
    code[0] = char(std::toupper(static_cast<unsigned char>(code[0])));
    host->runtime().pushText(code);
    host->runtime().pushKey("Return");
    ticks(30);
    EXPECT_EQ(list()->shownPage(), UserList::Page::Puppet);
    EXPECT_EQ(Global::vSave->getNbUsers(), 0);
}

TEST_F(UserListTest, AnEmptyNameOnTheFirstRunShowsTheNameStepAgain)
{
    host->runtime().pushKey("Return");
    ticks(5);
    EXPECT_TRUE(runUntil([this] { return onNameStep(); }));
    EXPECT_EQ(Global::vSave->getNbUsers(), 0);
}

TEST_F(UserListTest, ANameIsOneLineOfVisibleTextAndEachNewPlayerStartsWithAnEmptyField)
{
    // Control characters are dropped as they are typed.
    host->runtime().pushText("B\to\nC\x08y\x1b\x7f\xC2\x85!");
    ticks(2);
    EXPECT_EQ(list()->vTypedName, "BoCy!");
    // Nothing but spaces is no name: the name step stays, nothing is stored.
    list()->vTypedName.clear();
    host->runtime().pushText("        ");
    host->runtime().pushKey("Return");
    ticks(5);
    EXPECT_TRUE(runUntil([this] { return onNameStep(); }));
    EXPECT_FALSE(list()->vCurUser);
    EXPECT_TRUE(list()->vTypedName.empty());
    // A name typed for one player is not the start of the next one's.
    host->runtime().pushText("Bo");
    host->runtime().pushKey("Return");
    ticks(2);
    ASSERT_EQ(list()->shownPage(), UserList::Page::Puppet);
    list()->goNewUser();
    EXPECT_TRUE(runUntil([this] { return onNameStep(); }));
    host->runtime().pushText("Cy");
    ticks(2);
    EXPECT_EQ(list()->vTypedName, "Cy");
}

TEST_F(UserListTest, FormatCharactersAreDroppedAndANameOfNothingThatShowsIsNoName)
{
    // Dropped as typed, like control characters: what turns text around or shows nothing.
    struct Typed {
        const char* what;
        std::string bytes, kept;
    };
    const Typed typed[] = {
        {"a right-to-left override", "Ab\xE2\x80\xAE" "cd", "Abcd"},
        {"an isolate and its end", "\xE2\x81\xA6" "Ab\xE2\x81\xA9", "Ab"},
        {"a zero-width space, a byte order mark and a soft hyphen", "A\xE2\x80\x8B" "b\xEF\xBB\xBF" "c\xC2\xAD" "d", "Abcd"},
        {"line and paragraph separators", "A\xE2\x80\xA8" "b\xE2\x80\xA9", "Ab"},
        {"the joiners of an emoji stay", "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7",
         "\xF0\x9F\x91\xA9\xE2\x80\x8D\xF0\x9F\x91\xA7"},
    };
    for (const Typed& t : typed) {
        SCOPED_TRACE(t.what);
        list()->vTypedName.clear();
        host->runtime().pushText(t.bytes);
        ticks(2);
        EXPECT_EQ(list()->vTypedName, t.kept);
    }
    // Spaces of every kind and characters drawn as nothing are no name, as plain spaces are not.
    const std::pair<const char*, std::string> blank[] = {
        {"no-break spaces", "\xC2\xA0\xC2\xA0"},
        {"an ideographic space", "\xE3\x80\x80"},
        {"a zero-width space", "\xE2\x80\x8B"},
        {"a Hangul filler and a variation selector", "\xE3\x85\xA4\xEF\xB8\x8F"},
        {"a blank Braille pattern", "\xE2\xA0\x80"},
        {"spaces of several kinds and a joiner", " \xC2\xA0\xE2\x80\x83\xE3\x80\x80\xE2\x80\x8D"},
    };
    for (const auto& [what, bytes] : blank) {
        SCOPED_TRACE(what);
        ASSERT_TRUE(runUntil([this] { return onNameStep(); }));
        list()->vTypedName.clear();
        host->runtime().pushText(bytes);
        host->runtime().pushKey("Return");
        ticks(5);
        EXPECT_TRUE(runUntil([this] { return onNameStep(); }));
        EXPECT_FALSE(list()->vCurUser);
        EXPECT_TRUE(list()->vTypedName.empty());
    }
    // A name with something that shows keeps its blanks as typed.
    ASSERT_TRUE(runUntil([this] { return onNameStep(); }));
    host->runtime().pushText("\xC2\xA0" "A\xE3\x80\x80");
    host->runtime().pushKey("Return");
    ticks(2);
    ASSERT_EQ(list()->shownPage(), UserList::Page::Puppet);
    ASSERT_TRUE(list()->vCurUser);
    EXPECT_EQ(list()->vCurUser->vUsername, "\xC2\xA0" "A\xE3\x80\x80");
}

TEST_F(UserListTest, ElevenPlayersFitOnePageWithTheAddCellTwelfth)
{
    openListWith(11);
    EXPECT_EQ(cardCount(), 11);
    EXPECT_TRUE(buttonAt(addCell(11)));
    EXPECT_FALSE(buttonAt(kNext));
    EXPECT_FALSE(buttonAt(kPrev));
}

TEST_F(UserListTest, TwelvePlayersPushTheAddCellOntoASecondPage)
{
    openListWith(12);
    EXPECT_EQ(cardCount(), 12);
    EXPECT_FALSE(buttonAt(addCell(11)));
    ASSERT_TRUE(buttonAt(kNext));
    tap(at(kNext));
    waitListPage();
    EXPECT_EQ(list()->vPage, 1);
    EXPECT_EQ(cardCount(), 0);
    EXPECT_TRUE(buttonAt(addCell(0)));
    EXPECT_TRUE(buttonAt(kPrev));
    EXPECT_FALSE(buttonAt(kNext));
}

TEST_F(UserListTest, DeletingTheOnlyPlayerOfTheLastPageAsksWithItsNameAndRemovesTheRow)
{
    openListWith(13);
    tap(at(kNext));
    waitListPage();
    ASSERT_EQ(cardCount(), 1);
    EXPECT_TRUE(buttonAt(addCell(1)));

    tap(at(UserList::cellPos(0)));
    ASSERT_TRUE(runUntil([this] { return list()->shownPage() == UserList::Page::Details && list()->page()->vButtons.size() > 3; }));
    ticks(20);
    tap(at({0.75, 0.75}));
    std::shared_ptr<MsgBox> box;
    ASSERT_TRUE(runUntil([&] {
        for (auto& c : list()->children())
            if (auto b = std::dynamic_pointer_cast<MsgBox>(c)) box = b;
        return box && box->shown() && !box->vDone;
    }));
    EXPECT_EQ(box->vOptions.kind, MsgBox::Kind::YesNo);
    EXPECT_EQ(box->vOptions.text, VYRA_Lang::putValue(Global::getText("AskDeleteUser"), "P13"));

    tap(Vec2{320, 480} + MsgBox::yesButtonPos(1));
    waitListPage();
    EXPECT_EQ(host->sqlJson("SELECT COUNT(*) AS n, MAX(u_name) AS last FROM Users"), R"([{"last":"P9","n":12}])");
    // The last page now holds the add cell alone, with the way back.
    EXPECT_EQ(list()->vPage, 1);
    EXPECT_EQ(cardCount(), 0);
    EXPECT_TRUE(buttonAt(addCell(0)));
    EXPECT_TRUE(buttonAt(kPrev));
}

TEST_F(UserListTest, TheBackKeyLeavesAPlayersPageForTheListAndTheListForTheHomeScreen)
{
    openListWith(2);
    tap(at(UserList::cellPos(1)));
    ASSERT_TRUE(runUntil([this] { return list()->shownPage() == UserList::Page::Details; }));
    host->runtime().pushKey("Escape");
    waitListPage();
    EXPECT_EQ(list()->shownPage(), UserList::Page::List);
    host->runtime().pushKey("Escape");
    EXPECT_TRUE(runUntil([] {
        auto* s = dynamic_cast<ShellScreen*>(VYRA_Main::vMain.get());
        return s && s->screenName() == "MainMenuVYRA";
    }));
}

namespace {
/// The stage rectangle of what a label's field shows (its text, centred or aligned in its box).
Rect shownText(const MovieClip& label)
{
    auto field = std::dynamic_pointer_cast<TextField>(label.child("txtLabel"));
    if (!field) return {};
    const Rect box = field->getBounds(field.get());
    const double tw = field->textWidth(), th = field->textHeight();
    const TextAlign a = field->format().align;
    const double x0 = a == TextAlign::Left ? box.x : a == TextAlign::Right ? box.x + box.w - tw : box.x + (box.w - tw) / 2;
    const double y0 = box.y + (box.h - th) / 2;
    const Vec2 p0 = field->localToGlobal({x0, y0}), p1 = field->localToGlobal({x0 + tw, y0 + th});
    return {std::min(p0.x, p1.x), std::min(p0.y, p1.y), std::abs(p1.x - p0.x), std::abs(p1.y - p0.y)};
}
/// The labels under an object whose field shows exactly `text`.
std::vector<std::shared_ptr<MovieClip>> labelsShowing(const Container& root, const std::string& text)
{
    std::vector<std::shared_ptr<MovieClip>> out;
    for (const auto& child : root.children()) {
        if (auto clip = std::dynamic_pointer_cast<MovieClip>(child)) {
            auto field = std::dynamic_pointer_cast<TextField>(clip->child("txtLabel"));
            if (field && field->text() == text) out.push_back(clip);
        }
        if (auto c = child->asContainer()) {
            auto more = labelsShowing(*c, text);
            out.insert(out.end(), more.begin(), more.end());
        }
    }
    return out;
}
} // namespace

TEST_F(UserListTest, EightWideCharactersAndFourDigitCountsShowWhole)
{
    for (int i = 0; i < 6; ++i) {
        bool stored = false;
        Global::vSave->insertUser(i < 3 ? "WWWWWWWW" : "\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96\xD0\x96", 2, i % 8, 0,
                                  {}, [&stored](int) { stored = true; }, [] { FAIL() << "insert failed"; });
        ASSERT_TRUE(runUntil([&stored] { return stored; }));
    }
    host->sqlJson("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i+1 FROM n WHERE i<1234) INSERT INTO Stats_Games "
                  "(g_date,g_gameid,g_variant,g_version,g_gamemode,g_gamechoice,g_user_0,g_user_1,g_duration,g_score_0,"
                  "g_score_1) SELECT '2025-06-01',101,0,'1','test',0,1,2,30000,3,1 FROM n");
    Global::vTutorialStep = 6;
    host->main().launchMenuByName("UserList", 0);
    waitListPage();
    ticks(30);

    // Each name of the first row stands whole between its card and the card below it, no
    // wider than its cell, at a size that reads.
    const auto& buttons = list()->page()->vButtons;
    auto cardAt = [&](int i) {
        const Vec2 p = at(UserList::cellPos(i));
        for (const auto& b : buttons)
            if (std::abs(b.button->x() - p.x) < 0.5 && std::abs(b.button->y() - p.y) < 0.5) {
                // The card's own picture: an icon may reach past it where the window masks it.
                auto card = b.button->asContainer()->children().at(0)->asContainer();
                return card->children().at(0)->getBounds(&host->runtime().stage());
            }
        ADD_FAILURE() << "no card " << i;
        return Rect{};
    };
    const auto names = labelsShowing(*list()->page(), "WWWWWWWW");
    ASSERT_EQ(names.size(), 3u);
    for (const auto& label : names) {
        const Rect text = shownText(*label);
        const int column = int(std::lround((label->x() / Global::vSize.x - 0.25) / 0.25));
        SCOPED_TRACE(column);
        EXPECT_LE(text.y + text.h, cardAt(column + 3).y) << "above the next row's card";
        EXPECT_GE(text.y, cardAt(column).y + cardAt(column).h - 8) << "below its own card";
        EXPECT_LE(text.w, 0.25 * Global::vSize.x) << "within its cell";
        EXPECT_GE(std::dynamic_pointer_cast<TextField>(label->child("txtLabel"))->format().size, 16);
    }

    // The full list of games played: the four-digit count inside the panel's window.
    tap(at(UserList::cellPos(0)));
    ASSERT_TRUE(runUntil([this] { return list()->shownPage() == UserList::Page::Details && list()->page()->vButtons.size() > 3; }));
    ticks(30);
    tap(at({0.5, 0.9}));
    ASSERT_TRUE(runUntil([this] { return list()->vStatsUsersInfos.has_value() && list()->page()->vButtons.size() > 3; }));
    ticks(30);
    tap(at({0.88, 0.29}));
    std::shared_ptr<SlidePanel> panel;
    ASSERT_TRUE(runUntil([&] {
        for (const auto& c : list()->page()->children())
            if (auto p = std::dynamic_pointer_cast<SlidePanel>(c)) panel = p;
        return panel != nullptr;
    }));
    ticks(30);
    const auto counts = labelsShowing(*panel, "1234");
    ASSERT_EQ(counts.size(), 1u);
    const Rect count = shownText(*counts[0]);
    const Vec2 windowLeft = panel->localToGlobal({-panel->vSize.x / 2, 0});
    EXPECT_GE(count.x, windowLeft.x);
    EXPECT_GT(count.w, 0);
}

TEST_F(UserListTest, AFailedInsertIsSaidAndTheTypedNameKept)
{
    host->runtime().pushText("Mia");
    host->runtime().pushKey("Return");
    ASSERT_TRUE(runUntil([this] { return list()->shownPage() == UserList::Page::Puppet && list()->page()->vButtons.size() > 2; }));
    ticks(20);
    tap({115, 620}); // a puppet of the ring
    ASSERT_TRUE(runUntil([this] { return list()->shownPage() == UserList::Page::Hue; }));
    ticks(20);
    tap(at({0.5, 0.9})); // OK
    // No camera here: a drawn face once the 32 are shown.
    ASSERT_TRUE(runUntil([this] { return list()->vNewUserStep == 5; }));
    ticks(20);
    tap({272, 336});
    ASSERT_TRUE(runUntil([this] { return list()->shownPage() == UserList::Page::Skill; }));
    // The table goes away under the running test: the insert at its end fails.
    host->sqlJson("DROP TABLE Users");
    ASSERT_TRUE(runUntil([this] { return list()->vSkillGame && list()->vSkillGame->numChildren() > 1; }));
    ticks(20);
    tap({320, 576 + 80}); // the rules' start button
    ASSERT_TRUE(runUntil([this] { return list()->shownPage() == UserList::Page::Result; }, 60));
    std::shared_ptr<MsgBox> box;
    ASSERT_TRUE(runUntil([&] {
        for (auto& c : list()->children())
            if (auto b = std::dynamic_pointer_cast<MsgBox>(c)) box = b;
        return box && box->shown() && !box->vDone;
    }));
    EXPECT_EQ(box->vOptions.text, Global::getText("NewUserFailed"));
    EXPECT_EQ(list()->vCurUser->vId, -1);
    tap({320, 480}); // closes the message
    ticks(40);
    tap(at({0.5, 0.9})); // OK on the result screen
    ASSERT_TRUE(runUntil([this] { return onNameStep(); }));
    EXPECT_EQ(list()->vTypedName, "Mia");
}

TEST_F(UserListTest, TheBackKeyInsideATapsDelayOnThePhotoStepLeavesItForGood)
{
    // The back key comes within 0.1 s of a tap on a drawn face (no camera) and on the capture
    // button (a picture as the camera): the step is left, and the tap's call never reaches it.
    struct Case {
        const char* camera;
        Vec2 tapAt;
    };
    const Case cases[] = {{"", {272, 336}}, {VYRA_SOURCE_DIR "/tests/data/camera/face.png", {320, 864}}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.camera);
        ASSERT_NO_FATAL_FAILURE(restart({c.camera}));
        ASSERT_NO_FATAL_FAILURE(toHueStep());
        tap(at({0.5, 0.9}));
        ASSERT_TRUE(runUntil([this] { return list()->shownPage() == UserList::Page::Photo && list()->vNewUserStep == 5; }));
        ticks(40); // the pop-in, and the capture button once the camera answers
        // The capture button and the back, or the 32 drawn faces and the back.
        EXPECT_EQ(list()->page()->vButtons.size(), *c.camera ? 2u : 33u);

        tap(c.tapAt);
        host->runtime().pushKey("Escape");
        ticks(1);
        EXPECT_EQ(list()->shownPage(), UserList::Page::Hue);
        EXPECT_EQ(list()->vPhotoStep, nullptr);
        ticks(90);
        EXPECT_EQ(list()->shownPage(), UserList::Page::Hue) << "nothing of the left step goes on";
        EXPECT_TRUE(list()->vPhotoData.empty());

        // The step entered again works as before.
        tap(at({0.5, 0.9}));
        ASSERT_TRUE(runUntil([this] { return list()->shownPage() == UserList::Page::Photo && list()->vNewUserStep == 5; }));
    }
}

TEST_F(UserListTest, OnlyAndroidIsTakenForTheMobilePlatform)
{
    EXPECT_FALSE(Global::vAndroid) << "this desktop, " << Runtime::systemName();
    struct Case {
        const char* name;
        bool android;
    };
    for (auto [name, android] : {Case{"Linux", false}, {"Windows", false}, {"Mac OS X", false}, {"iOS", false},
                                 {"FreeBSD", false}, {"Haiku", false}, {"Android", true}})
        EXPECT_EQ(VYRA_Main::isAndroid(name), android) << name;
    ASSERT_NO_FATAL_FAILURE(restart({}, "Android"));
    EXPECT_TRUE(Global::vAndroid);
}

TEST_F(UserListTest, NoCameraIsHeldWhileTheApplicationIsInTheBackgroundDuringThePhotoStep)
{
    // On this desktop, with a picture fed as the camera.
    const std::string face = VYRA_SOURCE_DIR "/tests/data/camera/face.png";
    auto inBackground = [this](double seconds) {
        host->runtime().pushLifecycle(Lifecycle::Deactivate);
        int held = 0;
        for (int i = 0; i < int(seconds); ++i) {
            host->tick(); // a second each
            held += Camera::openCount();
        }
        EXPECT_FALSE(host->runtime().active());
        EXPECT_EQ(held, 0) << "camera ticks in the background";
        host->runtime().pushLifecycle(Lifecycle::Activate);
        ticks(1);
    };
    auto livePhoto = [this] {
        return runUntil([this] {
            return list()->shownPage() == UserList::Page::Photo && list()->vNewUserStep == 5 &&
                   Camera::openCount() == 1 && list()->page()->vButtons.size() == 2 &&
                   list()->page()->vButtons[0].button->visible();
        });
    };

    // A live picture: the step steps back to the hue step and lets the camera go.
    ASSERT_NO_FATAL_FAILURE(restart({face}));
    ASSERT_NO_FATAL_FAILURE(toHueStep());
    tap(at({0.5, 0.9}));
    ASSERT_TRUE(livePhoto());
    inBackground(3);
    EXPECT_EQ(list()->shownPage(), UserList::Page::Hue);
    EXPECT_EQ(list()->vPhotoStep, nullptr);
    EXPECT_EQ(Camera::openCount(), 0);

    // While the step prepares (from the hue step's OK): nothing opens until the application
    // is back, then the step goes on.
    tap(at({0.5, 0.9}));
    inBackground(4);
    ASSERT_TRUE(livePhoto());

    // While a photo is being taken: the step cannot step back; the camera goes at once, the
    // photo goes on, and the next photo's camera opens once the application is back.
    tap({320, 864});
    ticks(6);
    ASSERT_TRUE(list()->vPhotoStep && list()->vPhotoStep->isTakingPicture());
    inBackground(5);
    EXPECT_EQ(list()->shownPage(), UserList::Page::Photo);
    ASSERT_TRUE(livePhoto());
    EXPECT_FALSE(list()->vPhotoStep->isTakingPicture());
}

namespace {
/// A mode whose player slots are not shown: it only takes the new player back.
class WaitingMode : public GameMode {
public:
    std::string screenName() const override { return "WaitingMode"; }
    void openUserSelection() override {}
};
} // namespace

TEST_F(UserListTest, InAModeTheWizardRunsAloneAndHandsTheNewPlayerBack)
{
    openListWith(1);
    host->main().launchGameMode(GameMode::factory<WaitingMode>(), 2, 1, GameMode::CHOICE_RANDOM);
    ASSERT_TRUE(runUntil([] { return dynamic_cast<WaitingMode*>(VYRA_Main::vMain.get()) != nullptr; }));
    auto mode = std::dynamic_pointer_cast<WaitingMode>(VYRA_Main::vMain);

    // Straight into the name step, with a back this time; stepping back returns empty-handed.
    host->main().launchMenuByName("UserList", 0);
    ASSERT_TRUE(runUntil([this] { return onNameStep(); }));
    EXPECT_EQ(list()->page()->vButtons.size(), 2u);
    host->runtime().pushKey("Escape");
    ASSERT_TRUE(runUntil([&] { return VYRA_Main::vMain == mode; }));
    EXPECT_FALSE(mode->vNewUser);

    host->main().launchMenuByName("UserList", 0);
    ASSERT_TRUE(runUntil([this] { return onNameStep(); }));
    ASSERT_NO_FATAL_FAILURE(toHueStep("Noa"));
    tap(at({0.5, 0.9}));
    ASSERT_TRUE(runUntil([this] { return list()->vNewUserStep == 5; }));
    ticks(20);
    tap({272, 336});
    ASSERT_TRUE(runUntil([this] { return list()->vSkillGame && list()->vSkillGame->numChildren() > 1; }));
    ticks(20);
    tap({320, 656});
    ASSERT_TRUE(runUntil([this] { return list()->shownPage() == UserList::Page::Result; }, 60));
    ticks(30);
    tap(at({0.5, 0.9}));
    ASSERT_TRUE(runUntil([&] { return VYRA_Main::vMain == mode; }));
    ASSERT_TRUE(mode->vNewUser);
    EXPECT_EQ(mode->vNewUser->vUsername, "Noa");
    EXPECT_EQ(mode->vNewUser->vId, 2);
    EXPECT_EQ(host->sqlJson("SELECT COUNT(*) AS n FROM Users"), R"([{"n":2}])");
}

// Rules without the application ------------------------------------------------------------

TEST(SkillRules, TheScoreGivesTheLevelAndTheAchievement)
{
    struct Case {
        int score, level;
        bool achievement;
    };
    const Case cases[] = {{-17, 1, false}, {9, 1, false}, {10, 2, false}, {17, 2, false},
                          {24, 2, false},  {25, 3, false}, {36, 3, false}, {37, 3, true}, {41, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.score);
        EXPECT_EQ(SkillMiniGame::levelOf(c.score), c.level);
        EXPECT_EQ(SkillMiniGame::earnsAchievement(c.score), c.achievement);
    }
}

TEST(SkillRules, FortyOnePopUpsOfWhichTheFirstThreeAreTheComputers)
{
    kit::Toolz::setSeed(7);
    const auto list = SkillMiniGame::makeTaupeList();
    ASSERT_EQ(list.size(), 41u);
    EXPECT_EQ(std::count(list.begin(), list.end(), 1), 12);
    // Taken from the end.
    EXPECT_EQ(list[40], 0);
    EXPECT_EQ(list[39], 0);
    EXPECT_EQ(list[38], 0);
}

TEST(SkillRules, HitBoxesOverlapBetweenNeighbours)
{
    // Between the top-left and top-centre holes, 40 units above their row: both boxes.
    EXPECT_TRUE(SkillMiniGame::hits(-90, -190, 0, 0));
    EXPECT_TRUE(SkillMiniGame::hits(-90, -190, 0, 1));
    // Just outside the centre hole's box, below it.
    EXPECT_FALSE(SkillMiniGame::hits(0, 60, 1, 1));
    EXPECT_TRUE(SkillMiniGame::hits(0, 59, 1, 1));
}

TEST(PlayerTexts, PlayTimeShowsDaysHoursAndMinutesBeyondThirtyTwoBits)
{
    const std::string text = "Time played: # d # h # min";
    EXPECT_EQ(UserList::timeFormat(90061000, text), "Time played: 1 d 1 h 1 min");
    EXPECT_EQ(UserList::timeFormat(0, text), "Time played: 0 d 0 h 0 min");
    EXPECT_EQ(UserList::timeFormat(int64_t{3000000000}, text), "Time played: 34 d 17 h 20 min");
    EXPECT_EQ(UserList::timeFormat(90061000, "# d # h"), "");
}

TEST(PlayerTexts, ANameIsShownLiterally)
{
    EXPECT_EQ(TextField::escapeHtml(R"(<b>'"&#)"), "&lt;b&gt;&#39;&quot;&amp;&#35;");
    EXPECT_EQ(TextField::escapeHtml("Zoé"), "Zoé");
    // What a field shows of an escaped name is the name, markup and entities included.
    for (const std::string name : {"<b>x</b>", "&amp;", "a<br>b", "Zoé #1"}) {
        TextField field;
        field.setHtmlText("<b>" + TextField::escapeHtml(name) + "</b>");
        EXPECT_EQ(field.text(), name);
    }
}

} // namespace vyra::test
