// The duel mode: a human always plays side 0, a game won moves the plates, a draw or a game
// left counts for nobody, the match ends at five and then leaves without a question, one tap
// starts one duel, and the back key steps out of the rules and the quit question.
#include <gtest/gtest.h>

#include <string>

#include "GameMode/DuelEndless/DuelEndless.hpp"
#include "GameMode/DuelIntro.hpp"
#include "Menu/Screen.hpp"
#include "MenuFixture.hpp"
#include "ModePlayers.hpp"
#include "Tools/widgets/MsgBox.hpp"
#include "VYRA_Games.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"

namespace vyra::test {

namespace {

class DuelEndlessTest : public MenuFixture {
protected:
    void SetUp() override
    {
        MenuFixture::SetUp();
        for (const char* dir : {"/art/modes", "/art/interface", "/art/puppets"})
            runtime->library().addFolder(std::string(VYRA_SOURCE_DIR) + dir);
        // The registry's games, all playable; the given game stands in for any choice.
        Global::vGames = std::make_shared<VYRA_Games>();
        Global::vConfig["games_category_1"] = Value(1.0);
        mode = GameMode::create<DuelEndless>();
        mode->initGameMode(2, 1, GameMode::CHOICE_LOSER);
        host->addChild(mode);
        auto fixed = std::make_shared<MyGame>();
        fixed->vId = 101;
        mode->vGameFixed = fixed;
    }
    void TearDown() override
    {
        mode->destroy();
        mode->removeFromParent();
        mode.reset();
        MenuFixture::TearDown();
    }
    /// Chooses the players and runs until the between-games screen stands.
    void begin(UserPtr a, UserPtr b)
    {
        mode->onUserSelection(true, {std::move(a), std::move(b)});
        for (int i = 0; i < 600 && !mode->vCurScreen; ++i) ticks();
        ASSERT_TRUE(mode->vCurScreen);
        seconds(0.5);
    }
    /// Runs until the duel intro of the next game stands.
    void untilIntro()
    {
        for (int i = 0; i < 600 && !mode->vDuelIntro; ++i) ticks();
        ASSERT_TRUE(mode->vDuelIntro);
    }
    /// One game from the next-game button to the result, as the game hands it back.
    void play(bool finished, double f0, double f1)
    {
        tap({320, 480});
        seconds(0.2);
        untilIntro();
        mode->removeDuelIntro();
        mode->onAfterGame(finished, f0, f1, 30000);
        seconds(1);
    }
    int intros() const
    {
        int n = 0;
        for (auto& child : mode->children()) n += dynamic_cast<DuelIntro*>(child.get()) != nullptr;
        return n;
    }
    std::string plate(int side) const
    {
        auto p = mode->vCurScreen ? mode->vCurScreen->findByName(side == 0 ? "score0" : "score1") : nullptr;
        auto c = p ? p->asContainer() : nullptr;
        auto field = c ? std::dynamic_pointer_cast<TextField>(c->findByName("txtScore")) : nullptr;
        return field ? field->text() : "";
    }
    std::shared_ptr<DuelEndless> mode;
};

} // namespace

TEST_F(DuelEndlessTest, AMatchCountsWinsOnlyAndEndsAtFiveWithoutAQuestion)
{
    auto person = human(1);
    auto cpu = computer(3);
    begin(cpu, person); // the computer chosen first still plays side 1
    ASSERT_EQ(mode->vUsers[0], person);
    EXPECT_TRUE(mode->vUsers[1]->isIA());
    EXPECT_EQ(plate(0), "0/5");
    EXPECT_FALSE(mode->vNextButton.expired());

    for (int i = 0; i < 3; ++i) play(true, 1, 0.4);
    EXPECT_EQ(plate(0), "3/5");
    EXPECT_EQ(plate(1), "0/5");
    play(true, 0.5, 0.5);     // a draw
    play(false, 1, 0);        // left before its end
    EXPECT_EQ(mode->standings(), (std::vector<int>{3, 0}));
    play(true, 0.2, 0.9);
    EXPECT_EQ(mode->standings(), (std::vector<int>{3, 1}));
    EXPECT_EQ(mode->vFinalWinner, -1);
    play(true, 1, 0);
    play(true, 1, 0);
    EXPECT_EQ(mode->vFinalWinner, 0);
    EXPECT_TRUE(mode->isWinner);
    EXPECT_EQ(plate(0), "5/5");
    EXPECT_TRUE(mode->vNextButton.expired()) << "no next game once the match is decided";
    EXPECT_TRUE(mode->vCurScreen->findByName("gameover"));
    EXPECT_TRUE(mode->burstsRunning());

    // The puppets are no longer buttons: a tap on them starts nothing.
    tap({320, 760});
    seconds(1);
    EXPECT_EQ(intros(), 0);
    // The back key leaves at once, with no question.
    mode->onBackButton();
    seconds(0.5);
    EXPECT_EQ(mode->vQuitBox, nullptr);
    EXPECT_TRUE(Global::vShortCutGameModes);
}

TEST_F(DuelEndlessTest, OneTapStartsOneDuelWhateverElseIsTapped)
{
    begin(human(1), human(2));
    tap({320, 480});  // the next-game button
    tap({320, 760});  // and side 0's puppet within its 0.1 s
    tap({320, 200});  // and side 1's
    seconds(0.3);
    untilIntro();
    seconds(1);
    EXPECT_EQ(intros(), 1);
    mode->removeDuelIntro();
    mode->onAfterGame(false);
    seconds(1);

    // A rebuilt screen (rules opened and closed, a "no" to the question) starts one duel too.
    mode->onBackButton();
    seconds(0.6);
    ASSERT_TRUE(mode->vQuitBox);
    mode->onBackButton(); // with the question open: it goes, as a "no"
    EXPECT_EQ(mode->vQuitBox, nullptr);
    seconds(0.5);
    tap({80, 595});       // rules
    seconds(0.5);
    EXPECT_TRUE(mode->isHelp);
    mode->onBackButton(); // back from the rules
    EXPECT_FALSE(mode->isHelp);
    seconds(0.5);
    tap({320, 760});
    tap({320, 480});
    seconds(0.3);
    untilIntro();
    seconds(1);
    EXPECT_EQ(intros(), 1);
    EXPECT_EQ(mode->vQuitBox, nullptr);
}

TEST_F(DuelEndlessTest, TheFinalScreenBuiltAgainKeepsOneChainOfBursts)
{
    begin(human(1), computer(2));
    for (int i = 0; i < 5; ++i) play(true, 0, 1);
    ASSERT_EQ(mode->vFinalWinner, 1);
    seconds(1);
    const size_t running = tweens().count();
    for (int i = 0; i < 3; ++i) {
        tap({80, 595}); // rules
        seconds(0.5);
        ASSERT_TRUE(mode->isHelp);
        tap({320, 480}); // their back button
        seconds(1);
        ASSERT_FALSE(mode->isHelp);
    }
    EXPECT_TRUE(mode->burstsRunning());
    EXPECT_EQ(tweens().count(), running) << "a second chain would leave a second delayed call";
}

} // namespace vyra::test
