// Where the modes' puppets stand: on every mode screen between games and in the readiness of
// a duel, no puppet's box meets another puppet's or a button's, with the letterbox bands of
// the three screen proportions the game is played at.
#include <gtest/gtest.h>

#include <cmath>

#include "GameMode/DuelEndless/DuelEndless.hpp"
#include "GameMode/HotSeat/HotSeat.hpp"
#include "ModeFixture.hpp"
#include "Tools/puppets/MyPuppet.hpp"

namespace vyra::test {

namespace {

struct Proportion {
    const char* name;
    double w, h;
};
const Proportion kProportions[] = {{"640x960", 640, 960}, {"720x1280", 720, 1280}, {"1080x1920", 1080, 1920}};

/// The bands of a screen of that size around the 640 x 960 design area, at one unit a pixel.
void useProportion(const Proportion& p)
{
    const double r = std::min(p.w / 640, p.h / 960);
    Global::vResolution = 1;
    Global::vScreenDelta = {(p.w - 640 * r) / 2 / r, (p.h - 960 * r) / 2 / r};
}

std::string show(const Rect& r)
{
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
           std::to_string(int(r.h)) + ")";
}

bool meet(const Rect& a, const Rect& b) { return !a.empty() && !b.empty() && !a.intersected(b).empty(); }

/// Fails for every pair of puppets in different rows whose boxes meet and every puppet that
/// meets a button. Puppets standing in one row (their feet within a step's height) may stand
/// arm to arm.
void expectApart(const std::vector<Rect>& puppets, const std::vector<Rect>& buttons, const std::string& where)
{
    constexpr double kRow = 100;
    ASSERT_FALSE(puppets.empty()) << where;
    for (size_t i = 0; i < puppets.size(); ++i) {
        for (size_t j = i + 1; j < puppets.size(); ++j)
            if (std::abs(puppets[i].bottom() - puppets[j].bottom()) >= kRow) {
                EXPECT_FALSE(meet(puppets[i], puppets[j]))
                    << where << ": puppets " << i << " " << show(puppets[i]) << " and " << j << " " << show(puppets[j]);
            }
        for (const Rect& b : buttons)
            EXPECT_FALSE(meet(puppets[i], b)) << where << ": puppet " << i << " " << show(puppets[i]) << " and button " << show(b);
    }
}

/// The boxes of the page's buttons, leaving out puppets that are buttons themselves.
std::vector<Rect> buttonsOf(const Screen& s, const Stage& st)
{
    std::vector<Rect> out;
    for (const auto& r : s.vButtons)
        if (r.button && r.button->visible() && r.button->name.rfind("puppet", 0) != 0)
            out.push_back(r.button->getBounds(&st));
    return out;
}

UserPtr player(int i) { return person(i, "P" + std::to_string(i)); }

} // namespace

class HotSeatLayoutTest : public ModeFixture<HotSeat> {};

TEST_F(HotSeatLayoutTest, TheStepsAndTheReadyPuppetsKeepApartForEveryNumberOfPlayers)
{
    for (const auto& p : kProportions) {
        for (int n : {3, 4, 5, 6, 8}) {
            useProportion(p);
            std::vector<UserPtr> players;
            for (int i = 1; i <= n; ++i) players.push_back(player(i));
            start(players);
            ASSERT_TRUE(untilWaiting());
            const std::string where = std::string(p.name) + ", " + std::to_string(n) + " players";
            // The top player's puppet jumps for joy: its box is looked at along the jump.
            for (int moment = 0; moment < 12; ++moment) {
                std::vector<Rect> puppets;
                for (const auto& u : mode->vUsers)
                    if (u->vPuppet) puppets.push_back(u->vPuppet->getBounds(&stage()));
                expectApart(puppets, buttonsOf(*mode->vCurScreen, stage()), where + ", steps");
                seconds(0.15);
            }

            nextGame();
            seconds(1);
            auto& intro = *mode->vDuelIntro;
            for (int moment = 0; moment < 6; ++moment) {
                std::vector<Rect> ready, hints;
                for (const auto& side : {intro.vUserSprite1, intro.vUserSprite2}) {
                    ASSERT_TRUE(side) << where;
                    if (auto puppet = side->asContainer()->childByName("puppet")) ready.push_back(puppet->getBounds(&stage()));
                    // The round button of the hint; its words may lie beside the puppet.
                    if (auto hint = side->asContainer()->childByName("ready"))
                        if (hint->asContainer()->numChildren() > 0)
                            hints.push_back(hint->asContainer()->childAt(0)->getBounds(&stage()));
                }
                EXPECT_EQ(ready.size(), 2u) << where;
                expectApart(ready, hints, where + ", ready");
                seconds(0.2);
            }
            mode->destroy();
            mode->removeFromParent();
            mode.reset();
            ticks(2);
        }
    }
}

class DuelLayoutTest : public ModeFixture<DuelEndless> {};

TEST_F(DuelLayoutTest, NeitherPuppetReachesTheButtons)
{
    for (const auto& p : kProportions) {
        useProportion(p);
        start({player(1), player(2)});
        ASSERT_TRUE(runUntil([this] { return mode->vCurScreen && mode->vCurScreen->childByName("nextgame"); }));
        seconds(0.5);
        for (int moment = 0; moment < 8; ++moment) {
            std::vector<Rect> puppets;
            for (const char* name : {"puppet0", "puppet1"})
                if (auto puppet = mode->vCurScreen->childByName(name)) puppets.push_back(puppet->getBounds(&stage()));
            EXPECT_EQ(puppets.size(), 2u);
            expectApart(puppets, buttonsOf(*mode->vCurScreen, stage()), p.name);
            seconds(0.2);
        }
        mode->destroy();
        mode->removeFromParent();
        mode.reset();
        ticks(2);
    }
}

} // namespace vyra::test
