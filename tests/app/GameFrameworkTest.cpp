// The game framework with a small game of its own: the order and timing of a game's life, the
// single end with its winner and frozen scores, touches held across a pause, the side lock
// against the computer, the computer's waits and drags, leaving at any moment, and the tables
// of the interface and the score bars.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "Games/GameXXX.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Tools/Assets.hpp"
#include "Tools/widgets/AutoResize.hpp"
#include "Interface/InterfaceCurtain.hpp"
#include "Interface/ScoreBar.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/store/VYRA_User.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/GpuPainter.hpp"
#include "platform/display/Painter.hpp"
#include "support/GameFixture.hpp"

namespace vyra::test {

namespace {

/// The running mode as a game sees it, recording what the game reports.
struct FakeMode : ModeLink {
    bool running() const override { return true; }
    std::shared_ptr<MyPuppet> puppet(int, int) const override { return nullptr; }
    int handicap(int side) const override { return side == 0 ? handicap0 : 0; }
    bool secondIsComputer() const override { return computer > 0; }
    bool firstIsHuman() const override { return true; }
    int computerLevel() const override { return computer; }
    bool endGameRestart() const override { return true; }
    bool cantQuitGameChoice() const override { return false; }
    std::string modeTitle() const override { return "ShortCut"; }
    void setWinner(int side) override { winners.push_back(side); }
    void removeDuelIntro() override {}
    void afterGame(bool finished, double f0, double f1, int64_t ms) override
    {
        ends.push_back({finished, f0, f1, ms});
    }
    void replay() override { ++replays; }
    void removePreviousGameFinal() override {}

    struct End {
        bool finished;
        double f0, f1;
        int64_t ms;
    };
    int computer = 0;
    int handicap0 = 0;
    int replays = 0;
    std::vector<int> winners;
    std::vector<End> ends;
};

/// A game that logs its hooks with the clock, moves a piece to each touch, and does what a
/// test asks of it at its next frame.
class ToyGame : public GameXXX {
public:
    void initGame() override
    {
        log("initGame");
        vInterface->setTimer(timer);
        vInterface->setScoreMax(target0, target1);
        piece = Sprite::make();
        vGame->addChild(piece);
        onGameReady();
    }
    void showHandHelp() override { log("showHandHelp"); }
    void onCloseHandHelp() override { log("onCloseHandHelp"); }
    void onStartGame() override
    {
        log("onStartGame");
        startGame();
    }
    void onPauseGame() override { log("onPauseGame"); }
    void onResumeGame() override { log("onResumeGame"); }
    void onEventDown(const MyTouch& t) override
    {
        downs.push_back(t);
        if (piece) piece->setPosition(t.x, t.y);
    }
    void onEventMove(const MyTouch& t) override { moves.push_back(t); }
    void onEventUp(const MyTouch& t) override { ups.push_back(t); }
    void onFrame(double dt) override
    {
        ++frames;
        frameLengths.push_back(dt);
        if (nextFrame) {
            auto f = std::move(nextFrame);
            nextFrame = nullptr;
            f();
        }
    }
    void onEndGame(int winner) override
    {
        log("onEndGame");
        endWinners.push_back(winner);
    }
    void onTimeUp() override
    {
        log("onTimeUp");
        vInterface->addScoreSide(0, settle);
    }
    void onDestroy() override { log("onDestroy"); }
    void addHashState(StateHash& h) const override { h.add(frames); }

    void log(const std::string& what) { events.push_back({what, Runtime::get().clock().millis()}); }
    int64_t timeOf(const std::string& what) const
    {
        for (auto& e : events)
            if (e.first == what) return e.second;
        return -1;
    }
    int count(const std::string& what) const
    {
        int n = 0;
        for (auto& e : events) n += e.first == what;
        return n;
    }

    int timer = 30;
    int target0 = 10000;
    int target1 = -1;
    int frames = 0;
    std::vector<double> frameLengths;
    int settle = 0; ///< points side 0 gets when the time is up
    std::shared_ptr<Sprite> piece;
    std::function<void()> nextFrame;
    std::vector<std::pair<std::string, int64_t>> events;
    std::vector<MyTouch> downs, moves, ups;
    std::vector<int> endWinners;
};

} // namespace

class GameFrameworkTest : public GameFixture<FakeMode, ToyGame> {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        Global::vResolution = 1;
        Global::vInterfaceSize.type = 2;
        kit::Toolz::setSeed(7);
    }

    std::shared_ptr<ToyGame> launch(int level = 0)
    {
        game = std::make_shared<ToyGame>();
        mode().computer = level;
        if (level > 0) game->startModeSolo(level);
        return game;
    }
    void put()
    {
        stage().addChild(game);
        game->doInitGame();
    }
    bool until(GameXXX::Phase p, double maxSeconds = 10)
    {
        for (int i = 0; i < int(maxSeconds * 60); ++i) {
            if (game->phase() == p) return true;
            ticks(1);
        }
        return game->phase() == p;
    }
    void down(Vec2 p, int finger) { push(TouchPhase::Down, p, finger); }
    void move(Vec2 p, int finger) { push(TouchPhase::Move, p, finger); }
    void up(Vec2 p, int finger) { push(TouchPhase::Up, p, finger); }
    void push(TouchPhase ph, Vec2 p, int finger)
    {
        runtime->pushTouch(ph, finger, p.x, p.y);
        runtime->pumpEvents();
    }
    void tap(Vec2 p, int finger = 1)
    {
        down(p, finger);
        ticks(3);
        up(p, finger);
        ticks(1);
    }
    /// Through the intro card and the hand help to the first frame of play.
    void toRunning()
    {
        put();
        ASSERT_TRUE(until(GameXXX::Phase::Intro));
        tap({320, 300});
        ASSERT_TRUE(until(GameXXX::Phase::Help));
        tap({320, 300});
        ASSERT_TRUE(until(GameXXX::Phase::Running));
    }

    FakeMode& mode() { return *link; }
};

TEST_F(GameFrameworkTest, LifeRunsInOrderWithItsDelays)
{
    launch();
    put();
    ASSERT_TRUE(until(GameXXX::Phase::Intro));
    const int64_t init = game->timeOf("initGame");
    ASSERT_GT(init, 0);
    // The interface's art, 0.3 s, the 0.3 s slide and 0.1 s come before initGame.
    EXPECT_GE(init, 700);
    EXPECT_TRUE(!game->isGameOver() && !game->isStarted());
    EXPECT_EQ(game->vGame->scaleX(), 0.5);
    EXPECT_EQ(game->vGame->x(), 152.5);

    tap({320, 300});
    ASSERT_TRUE(until(GameXXX::Phase::Help));
    const int64_t help = game->timeOf("showHandHelp");
    seconds(4.1);
    EXPECT_EQ(game->count("showHandHelp"), 3) << "at once, then every 2 s";

    const int64_t close = clock->millis();
    tap({320, 300});
    ASSERT_TRUE(until(GameXXX::Phase::Running));
    const int64_t start = game->timeOf("onStartGame");
    EXPECT_GE(game->timeOf("onCloseHandHelp"), close);
    // The 0.3 s zoom back, then the 1.5 s countdown.
    EXPECT_NEAR(double(start - close), 1800, 80);
    EXPECT_GT(help, init);
    EXPECT_EQ(game->vGame->scaleX(), 1);
    EXPECT_TRUE(game->isStarted() && game->isRunning());
    EXPECT_EQ(game->count("onResumeGame"), 1);

    // 30 s of play, then the end, once.
    seconds(31);
    EXPECT_EQ(game->phase(), GameXXX::Phase::Over);
    ASSERT_EQ(game->endWinners.size(), 1u);
    EXPECT_EQ(game->endWinners[0], -1);
    ASSERT_EQ(mode().winners, std::vector<int>{-1});
    EXPECT_EQ(game->endResult()->millisPlayed, 30000);
    // The result curtain comes 4 s after the end; its buttons answer 1.5 s later.
    seconds(3.5);
    EXPECT_EQ(game->phase(), GameXXX::Phase::Result);
    tap({300, 100});
    EXPECT_TRUE(mode().ends.empty()) << "buttons do not answer in the first 1.5 s";
    seconds(1.2);
    tap({300, 100});
    ASSERT_EQ(mode().ends.size(), 1u);
    EXPECT_TRUE(mode().ends[0].finished);
    EXPECT_EQ(mode().ends[0].ms, 30000);
}

TEST_F(GameFrameworkTest, EveryScoreOfTheFrameThatReachesATargetCountsThenTheEndIsTakenOnce)
{
    // Targets 5 and 3, from 4:2. Whatever order a game sets the two scores in during the frame
    // that reaches a target, the end takes them all, and the winner follows from them.
    struct Case {
        const char* name;
        std::function<void(InterfaceXXX&)> frame;
        int score0, score1, winner;
    };
    const std::vector<Case> cases = {
        {"side 1 reaches first, then side 0", [](InterfaceXXX& ui) { ui.addScoreSide(1, 1); ui.addScoreSide(0, 1); }, 5, 3, -1},
        {"side 0 reaches first, then side 1", [](InterfaceXXX& ui) { ui.addScoreSide(0, 1); ui.addScoreSide(1, 1); }, 5, 3, -1},
        {"one reaches, the other loses its points", [](InterfaceXXX& ui) { ui.addScoreSide(1, 1); ui.setScoreSide(0, 0); }, 0, 3, 1},
        {"a final count lowers the one that reached", [](InterfaceXXX& ui) { ui.setScore(5, 2); ui.setScore(3, 1); }, 3, 1, 0},
        {"past the target is held at it", [](InterfaceXXX& ui) { ui.setScore(9, 9); }, 5, 3, -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        launch()->target0 = 5;
        game->target1 = 3;
        toRunning();
        auto* ui = game->vInterface.get();
        ui->setScore(4, 2);
        game->nextFrame = [&] { c.frame(*ui); };
        ticks(1);
        EXPECT_FALSE(game->isGameOver()) << "the end comes at the next frame step";
        game->nextFrame = nullptr;
        ticks(1);
        ASSERT_TRUE(game->isGameOver());
        EXPECT_EQ(game->endResult()->score0, c.score0);
        EXPECT_EQ(game->endResult()->score1, c.score1);
        // A second timeout, and the game ending itself, change nothing; nor do later scores.
        game->onTimeout();
        game->onGameOver();
        ui->addScoreSide(0, -1);
        ui->addScoreSide(1, -1);
        ticks(60);
        EXPECT_EQ(ui->getScore(0), c.score0) << "frozen after the end";
        EXPECT_EQ(ui->getScore(1), c.score1);
        EXPECT_EQ(game->endWinners, std::vector<int>{c.winner});
        EXPECT_EQ(mode().winners, std::vector<int>{c.winner});
        EXPECT_EQ(game->count("onEndGame"), 1);
        game->onBackButton(); // the result curtain at once
        seconds(2);
        game->onBackButton(); // quit on it
        ASSERT_EQ(mode().ends.size(), 1u);
        EXPECT_DOUBLE_EQ(mode().ends[0].f0, c.score0 / 5.0);
        EXPECT_DOUBLE_EQ(mode().ends[0].f1, c.score1 / 3.0);
        game->destroy();
        game->removeFromParent();
        game.reset();
        ticks(2);
        mode().winners.clear();
        mode().ends.clear();
    }
}

TEST_F(GameFrameworkTest, GameTimeMovesInFixedStepsThroughStallsAndTheTimerRunsItsFullLength)
{
    // Ticks that come late (0.05 to 1 s) run at most the runtime's cap of ordinary steps: the
    // game sees only steps of 1/60 s, and its 2 s timer ends after exactly 120 of them.
    launch()->timer = 2;
    toRunning();
    const int framesBefore = game->frames;
    const double stalls[] = {0.05, 0.3, 1.0, 0.12, 0.5};
    int tick = 0;
    while (!game->isGameOver() && tick < 600) {
        clock->advance(tick % 7 == 3 ? stalls[(tick / 7) % 5] * 1000 : 1000.0 / 60);
        runtime->pumpEvents();
        runtime->tick();
        ++tick;
    }
    ASSERT_TRUE(game->isGameOver());
    EXPECT_EQ(game->frames, 120) << framesBefore << " before the loop";
    EXPECT_EQ(game->endResult()->millisPlayed, 2000);
    for (double dt : game->frameLengths) EXPECT_DOUBLE_EQ(dt, 1.0 / 60);
}

TEST_F(GameFrameworkTest, EachLifecycleStepCallsItsHookOnceAroundTheBasesOwnWork)
{
    launch()->timer = 2;
    game->settle = 7;
    toRunning();
    seconds(2.5);
    ASSERT_EQ(game->phase(), GameXXX::Phase::Over);
    // The hook settles a last score before the end is taken; the end counts it.
    ASSERT_EQ(game->count("onTimeUp"), 1);
    auto at = [&](const std::string& what) {
        return std::find_if(game->events.begin(), game->events.end(), [&](auto& e) { return e.first == what; }) -
               game->events.begin();
    };
    EXPECT_LT(at("onTimeUp"), at("onEndGame"));
    EXPECT_EQ(game->endResult()->score0, 7);
    game->onTimeout();
    EXPECT_EQ(game->count("onTimeUp"), 1) << "no time-out after the end";

    // A picture that the art table has no row for is reported, not made up.
    assets::clearMissing();
    EXPECT_EQ(game->image("nothing"), nullptr);
    EXPECT_EQ(Global::vImages.count("nothing"), 0u);
    ASSERT_EQ(assets::missing().size(), 1u);
    EXPECT_NE(assets::missing()[0].find("nothing"), std::string::npos);

    game->destroy();
    game->destroy();
    EXPECT_EQ(game->count("onDestroy"), 1);
    EXPECT_TRUE(game->destroyed());
    EXPECT_FALSE(game->isRunning());
}

TEST_F(GameFrameworkTest, WithoutTimerTheTimeActuallyPlayedIsRecorded)
{
    launch()->timer = 0;
    toRunning();
    seconds(2);
    game->onGameOver();
    ASSERT_TRUE(game->endResult());
    EXPECT_NEAR(double(game->endResult()->millisPlayed), 2000, 40);
}

TEST_F(GameFrameworkTest, ReleaseDuringPauseReachesTheGameOnResume)
{
    launch();
    toRunning();
    down({300, 700}, 2);
    ASSERT_EQ(game->downs.size(), 1u);
    const int id = game->downs[0].id;
    game->onBackButton(); // pause curtain
    EXPECT_EQ(game->phase(), GameXXX::Phase::Paused);
    seconds(0.5);
    up({300, 700}, 2);
    EXPECT_TRUE(game->ups.empty());
    tap({320, 700}); // away from the buttons' band: resume
    seconds(0.5);
    ASSERT_EQ(game->phase(), GameXXX::Phase::Running);
    ASSERT_EQ(game->ups.size(), 1u);
    EXPECT_EQ(game->ups[0].id, id);
    auto* ui = static_cast<InterfaceCurtain*>(game->vInterface.get());
    EXPECT_EQ(ui->vCurtain->x(), ui->vCurtainPosClosed) << "the curtain is out of the way again";
}

TEST_F(GameFrameworkTest, AgainstTheComputerTheTopHalfIsClosed)
{
    launch(2);
    toRunning();
    game->downs.clear();
    game->moves.clear();
    game->ups.clear();
    auto human = [](const std::vector<MyTouch>& touches) {
        return std::count_if(touches.begin(), touches.end(), [](auto& t) { return !t.isIA; });
    };
    down({100, 480}, 3);
    EXPECT_TRUE(game->downs.empty()) << "y = 480 is the computer's";
    move({100, 900}, 3);
    up({100, 900}, 3);
    EXPECT_EQ(human(game->moves), 0) << "the moves of a dropped touch are hidden, even in the human's half";
    EXPECT_EQ(human(game->ups), 0);
    EXPECT_TRUE(game->droppedTouches().empty()) << "the release clears the mark";
    down({100, 480.5}, 4);
    ASSERT_EQ(game->downs.size(), 1u);
    // The same moves of a touch that came down in the human's half reach the game.
    move({100, 900}, 4);
    up({100, 900}, 4);
    EXPECT_EQ(human(game->moves), 1);
    EXPECT_EQ(human(game->ups), 1);
}

TEST_F(GameFrameworkTest, ComputerWaitsAimsAndCountsItsDrags)
{
    launch(2);
    toRunning();
    kit::Toolz::setSeed(11);
    const double r = kit::Toolz::random();
    kit::Toolz::setSeed(11);
    game->iaSetSpeed(2);
    game->iaDoTempo(0.2);
    EXPECT_FALSE(game->iaCanPlay());
    EXPECT_DOUBLE_EQ(game->iaWait(), (0.2 + 0.3 + 0.5 * r) * 2);

    game->iaSetPrecision(0);
    Vec2 aimed = game->iaFullDrag({100, 100}, {400, 100}, 0.3);
    EXPECT_EQ(aimed, (Vec2{400, 100}));
    auto custom = game->iaStartCustomDrag(50, 50);
    ASSERT_GE(game->downs.size(), 2u);
    EXPECT_EQ(game->downs[game->downs.size() - 2].id, 10000001);
    EXPECT_EQ(game->downs.back().id, 10000002);
    EXPECT_TRUE(game->downs.back().isIA);
    seconds(0.4);
    auto released = std::find_if(game->ups.begin(), game->ups.end(), [](auto& t) { return t.id == 10000001; });
    ASSERT_NE(released, game->ups.end());
    EXPECT_NEAR(released->x, 400, 1000.0 / 60 + 1e-9) << "at or just past the target";
    game->iaEndCustomDrag(custom);
    EXPECT_EQ(game->ups.back().id, 10000002);
    game->iaEndCustomDrag(nullptr);
}

TEST_F(GameFrameworkTest, LeavingCancelsEverythingTheGameScheduled)
{
    int late = 0;
    // Before the intro card: the pending set-up never touches the left game.
    launch();
    put();
    ticks(5);
    game->onBackButton();
    ASSERT_EQ(mode().ends.size(), 1u);
    EXPECT_FALSE(mode().ends[0].finished);
    seconds(3);
    EXPECT_EQ(game->timeOf("initGame"), -1);

    // From the intro card: a later click on the screen does not start the left game.
    game->removeFromParent();
    launch();
    put();
    ASSERT_TRUE(until(GameXXX::Phase::Intro));
    game->onBackButton();
    tap({320, 300});
    seconds(1);
    EXPECT_EQ(game->count("showHandHelp"), 0);
    EXPECT_EQ(mode().ends.size(), 2u);

    // From the pause curtain, with the game's own call and tween paused: the next game's
    // resume of everything does not wake them.
    game->removeFromParent();
    launch();
    toRunning();
    game->delayedCall(1, [&] { ++late; });
    tweens().to(game->scope(), game->piece, 2, {{Prop::X, 500}});
    game->onBackButton();
    seconds(0.5);
    tap({96, 480}); // quit
    ASSERT_EQ(mode().ends.size(), 3u);
    tweens().resumeAll();
    seconds(3);
    EXPECT_EQ(late, 0);
    EXPECT_EQ(game->piece->x(), 0);
}

TEST_F(GameFrameworkTest, LeavingEndsTheFieldsClipsAndBurstsWhereverTheFieldIs)
{
    kit::ConversionOptions options;
    options.transparent = true;
    auto art = kit::mcToBitmapAS3::create(runtime->library().create("G101_Bretzel_1"), options);
    auto& bursts = kit::particleManager::getInstance();
    // Left in play, and left once the result curtain has taken the field off the screen.
    for (const bool fieldRemoved : {false, true}) {
        SCOPED_TRACE(fieldRemoved ? "field removed first" : "in play");
        launch();
        toRunning();
        // In a layer of the field, as a game builds them: a clip made to be shown again (not
        // destroyed as it leaves the stage) and a fountain.
        auto layer = Sprite::make();
        game->vGame->addChild(layer);
        auto clip = kit::bitmapClip::create(art, "stop", false);
        layer->addChild(clip);
        auto fountain = bursts.showParticles(*layer, Point{100, 100}, art, {.endless = true});
        ASSERT_TRUE(fountain);
        seconds(1);
        // Left in the middle of an animation whose end calls back.
        int ended = 0;
        clip->gotoAndPlay("dead,dead_end", [&] { ++ended; });
        ticks(2);
        if (fieldRemoved) game->removeGame();
        game->destroy();
        const int frame = clip->currentFrame();
        seconds(2);
        EXPECT_TRUE(clip->destroyed());
        EXPECT_EQ(clip->currentFrame(), frame) << "the clip stands still";
        EXPECT_EQ(ended, 0) << "no end callback of a left game";
        EXPECT_EQ(std::count(bursts.vParticlesList.begin(), bursts.vParticlesList.end(), fountain), 0);
        game->removeFromParent();
        game.reset();
        ticks(2);
    }
}

TEST_F(GameFrameworkTest, DeactivationDuringTheZoomHoldsTheCountdown)
{
    launch();
    put();
    ASSERT_TRUE(until(GameXXX::Phase::Intro));
    tap({320, 300});
    ASSERT_TRUE(until(GameXXX::Phase::Help));
    tap({320, 300});
    ticks(3);
    game->handleDeactivate();
    seconds(4);
    EXPECT_EQ(game->count("onStartGame"), 0);
    game->handleActivate();
    ASSERT_TRUE(until(GameXXX::Phase::Running, 3));
}

TEST_F(GameFrameworkTest, AReplayFlagServesOnlyTheNextInterface)
{
    InterfaceCurtain::isGameReplay = true;
    launch();
    put();
    EXPECT_FALSE(InterfaceCurtain::isGameReplay);
    // The replayed game passes its intro card by itself.
    ASSERT_TRUE(until(GameXXX::Phase::Help));
}

TEST_F(GameFrameworkTest, SameTouchesGiveTheSameHash)
{
    auto run = [&](Vec2 touch) {
        // Each run on a fresh clock, as each run of the driver is.
        auto fresh = std::make_unique<ManualClock>();
        clock = fresh.get();
        runtime->setClock(std::move(fresh));
        if (Global::vImagesInterface) Global::destroyCache(*Global::vImagesInterface);
        Global::vImagesInterface.reset();
        kit::Toolz::setSeed(3);
        launch(1);
        toRunning();
        tap(touch, 5);
        seconds(2);
        std::string h = game->stateHash();
        game->destroy();
        game->removeFromParent();
        return h;
    };
    const std::string a = run({200, 700});
    EXPECT_EQ(run({200, 700}), a);
    EXPECT_NE(run({201, 700}), a);
}

TEST_F(GameFrameworkTest, TapZonesFireInOrderWhateverTheState)
{
    launch(1);
    std::vector<int> fired;
    put();
    game->addSimpleTapAction(MyTouch(100, 100, 0, MyZone(MyZone::TYPE_RADIAL, 240)), [&] { fired.push_back(0); });
    game->addSimpleTapAction(MyTouch(0, 0, 0, MyZone(MyZone::TYPE_TOPLEFT, 300, 300)),
                             [&](const std::any& a) { fired.push_back(std::any_cast<int>(a)); }, 1);
    ASSERT_TRUE(until(GameXXX::Phase::Intro));
    down({220, 100}, 6);
    up({220, 100}, 6);
    EXPECT_EQ(fired, (std::vector<int>{0, 1})) << "in the computer's half, before the start";
}

TEST_F(GameFrameworkTest, RestartFromThePauseCurtainTellsTheModeNothing)
{
    launch();
    toRunning();
    game->onBackButton();
    seconds(0.5);
    tap({544, 480}); // restart
    EXPECT_EQ(mode().replays, 1);
    EXPECT_TRUE(mode().ends.empty());
    EXPECT_TRUE(mode().winners.empty());
    EXPECT_TRUE(game->destroyed());
    EXPECT_TRUE(InterfaceCurtain::isGameReplay);
}

TEST_F(GameFrameworkTest, HandsOfTheHelpGoWhenTheHelpCloses)
{
    launch();
    put();
    ASSERT_TRUE(until(GameXXX::Phase::Intro));
    tap({320, 300});
    ASSERT_TRUE(until(GameXXX::Phase::Help));
    auto* ui = static_cast<InterfaceCurtain*>(game->vInterface.get());
    ui->handShortTap(0, {305, 720});
    ui->handSlide(1, {305, 240}, {100, 100});
    EXPECT_EQ(ui->layerHand->numChildren(), 2u);
    seconds(0.1);
    tap({320, 300}); // closes the help before the hands press
    EXPECT_EQ(ui->layerHand->numChildren(), 0u);
    seconds(0.6);
    EXPECT_EQ(ui->layerHand->numChildren(), 0u) << "no ripple or trail shows afterwards";
}

// Tables ------------------------------------------------------------------------------------------

TEST(InterfaceTables, ZonesScoresAndWinner)
{
    MyTouch disc(100, 100, 0, MyZone(MyZone::TYPE_RADIAL, 240));
    EXPECT_TRUE(disc.isHit(MyTouch(220, 100)));
    EXPECT_FALSE(disc.isHit(MyTouch(220.1, 100)));
    MyTouch box(0, 480, 0, MyZone(MyZone::TYPE_CENTER, 61, 100));
    EXPECT_TRUE(box.isHit(MyTouch(-30.5, 430)));
    EXPECT_TRUE(box.isHit(MyTouch(30.5, 530)));
    EXPECT_FALSE(box.isHit(MyTouch(31, 480)));
    MyTouch corner(5, 5, 0, MyZone(MyZone::TYPE_TOPLEFT, 10, 20));
    EXPECT_TRUE(corner.isHit(MyTouch(15, 25)));
    EXPECT_FALSE(MyTouch(5, 5).isHit(MyTouch(5, 5)));

    struct Case {
        int max0, max1, s0, s1, winner;
    };
    for (const Case c : {Case{5, 3, 4, 3, 1}, Case{10, 10, 3, 3, -1}, Case{4, 6, 2, 2, 0}, Case{3, 3, 9, 9, -1}}) {
        InterfaceXXX ui;
        ui.setScoreMax(c.max0, c.max1);
        ui.setScore(c.s0, c.s1);
        EXPECT_EQ(ui.getWinner(), c.winner) << c.max0 << "/" << c.max1 << " " << c.s0 << ":" << c.s1;
        EXPECT_LE(ui.getScore(0), c.max0);
        EXPECT_LE(ui.getScore(1), c.max1);
    }
    InterfaceXXX ui;
    ui.setScoreMax(10);
    ui.setScore(3, 0);
    ui.addScoreSide(0, -5);
    EXPECT_EQ(ui.getScore(0), 0);
    EXPECT_EQ(ui.getScore(7), 0);
    ui.setTimer(0);
    EXPECT_EQ(ui.getTimerPlayed(), 0);
    EXPECT_FALSE(ui.timerRunning());
}

TEST_F(GameFrameworkTest, TimerTabReadsMinutesAndSeconds)
{
    launch();
    put();
    ASSERT_TRUE(until(GameXXX::Phase::Intro));
    auto* ui = static_cast<InterfaceCurtain*>(game->vInterface.get());
    struct Case {
        int ms;
        std::array<int, 4> frames;
    };
    for (const Case c : {Case{60000, {2, 11, 1, 1}}, Case{59400, {1, 11, 6, 10}}, Case{30000, {1, 11, 4, 1}},
                         Case{4500, {1, 11, 1, 6}}, Case{400, {1, 11, 1, 1}}}) {
        ui->vTime = c.ms; // shown as it stands, past the round's length too
        EXPECT_EQ(ui->timerFrames(), c.frames) << c.ms;
    }
    EXPECT_EQ(ui->mapToView({305, 720}), (Vec2{305, 600}));
}

TEST_F(GameFrameworkTest, ScoreBarsAreStepsUpToTwelve)
{
    ArtCache art;
    Scope scope;
    bool done = false;
    convertArtTable(art,
                    {{"scorestep", "InterfaceBarScoreStep", Opaque},
                     {"scorearrow", "InterfaceBarScoreArrow"},
                     {"scorespot", "InterfaceScoreSpot"}},
                    scope, [&] { done = true; });
    for (int i = 0; i < 600 && !done; ++i) ticks(1);
    ASSERT_TRUE(done);
    const ArtCache& none = art;
    auto twelve = ScoreBar::create(none, 12, 5, 610);
    EXPECT_EQ(twelve->vMode, ScoreBar::kDiscrete);
    EXPECT_EQ(twelve->vSeparator.size(), 11u);
    auto thirteen = ScoreBar::create(none, 13, 5, 610);
    EXPECT_EQ(thirteen->vMode, ScoreBar::kContinuous);
    EXPECT_TRUE(thirteen->vSeparator.empty());

    auto five = ScoreBar::create(none, 5, 3, 610);
    ASSERT_EQ(five->vSeparator.size(), 4u);
    const double spots[] = {121.39, 242.78, 364.17, 485.56};
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(five->vSeparator[size_t(k)]->x(), spots[k], 1e-9);
    five->setScore(2);
    EXPECT_DOUBLE_EQ(five->vArrowMe->x(), 242);
    EXPECT_EQ(five->vSeparator[1]->currentFrame(), 2);
    EXPECT_EQ(five->vSeparator[2]->currentFrame(), 1);
    five->setScore(15);
    EXPECT_DOUBLE_EQ(five->vArrowMe->x(), 608);
    five->setScoreOther(3);
    EXPECT_FALSE(five->vArrowOther->visible());
    five->setScoreOther(1);
    EXPECT_FALSE(five->vArrowOther->visible()) << "stays hidden for the rest of the game";
    Global::destroyCache(art);
}

} // namespace vyra::test

namespace vyra::test {

TEST_F(GameFrameworkTest, ScoreBarsShowTheScoreInBothLayouts)
{
    // Type 1: the field at the left edge, the score strip at the right. Type 2: bands above and
    // below the field, here shrunk so that both fit on the screen.
    struct Case {
        int type;
        Vec2 delta;
        double scale;
    };
    for (const Case& c : {Case{1, {15, 0}, 1}, Case{2, {0, 40}, 960.0 / 1040}}) {
        SCOPED_TRACE(c.type);
        Global::vInterfaceSize.type = c.type;
        Global::vScreenDelta = c.delta;
        launch();
        game->target0 = game->target1 = 100;
        game->setScale(c.scale);
        game->setY(c.delta.y * c.scale);
        toRunning();
        ticks(60);
        auto* ui = static_cast<InterfaceCurtain*>(game->vInterface.get());
        ASSERT_EQ(ui->layoutType(), c.type);
        auto pixelAt = [&](const BitmapData& shot, double along) {
            const ScoreBar& bar = *ui->vBarScore0;
            Vec2 p = bar.localToGlobal({along * bar.vLength, 0});
            return shot.getPixel32(int(p.x), int(p.y));
        };
        auto empty = runtime->screenshot();
        ui->setScore(50, 0);
        auto half = runtime->screenshot();
        EXPECT_NE(pixelAt(*half, 0.25), pixelAt(*empty, 0.25)) << "the filled half shows";
        EXPECT_EQ(pixelAt(*half, 0.75), pixelAt(*empty, 0.75)) << "the rest is still the track";
        EXPECT_EQ(pixelAt(*half, 0.25), pixelAt(*half, 0.4)) << "one fill colour";
        game->destroy();
        game->removeFromParent();
        game.reset();
        ticks(2);
    }
}

} // namespace vyra::test

namespace vyra::test {

namespace {
/// A mode whose players wear real puppets (of the looks given).
struct PuppetMode : FakeMode {
    std::shared_ptr<MyPuppet> puppet(int side, int animation) const override
    {
        auto p = MyPuppet::create(looks[size_t(side & 1)], 0);
        if (p) p->playAnim(animation);
        return p;
    }
    std::array<int, 2> looks{0, 1};
};
} // namespace

class ResultCurtainTest : public GameFixture<PuppetMode, ToyGame> {
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        MyPuppet::Users users;
        for (int p = 0; p < 8; ++p) {
            auto u = std::make_shared<VYRA_User>(p + 1, "P");
            u->setPuppetData(p, 0, "", "", "");
            users.push_back(u);
        }
        for (int level = 1; level <= 3; ++level) {
            auto u = std::make_shared<VYRA_User>(-level, "C");
            u->setIA(level);
            users.push_back(u);
        }
        bool done = false;
        MyPuppet::prepareUsers(std::move(users), [&] { done = true; });
        for (int i = 0; i < 6000 && !done; ++i) ticks(1);
        ASSERT_TRUE(done);
    }
    void TearDown() override
    {
        GameFixture::TearDown();
        MyPuppet::resetAll();
    }
};

TEST_F(ResultCurtainTest, NoPuppetCoversAButton)
{
    // The layouts of 640x960 (type 1), 720x1280 and 1080x1920 (type 2), in design units.
    struct Layout {
        const char* size;
        int type;
        double resolution;
        Vec2 delta;
    };
    const Layout layouts[] = {{"640x960", 1, 1, {15, 0}},
                              {"720x1280", 2, 720.0 / 610, {0, (1280 - 960 * 720.0 / 610) / 2}},
                              {"1080x1920", 2, 1080.0 / 610, {0, (1920 - 960 * 1080.0 / 610) / 2}}};
    for (const Layout& l : layouts)
        for (int pair = 0; pair < 4; ++pair) {
            SCOPED_TRACE(std::string(l.size) + " puppets " + std::to_string(2 * pair));
            Global::vInterfaceSize.type = l.type;
            Global::vResolution = l.resolution;
            Global::vScreenDelta = l.delta;
            link->looks = {2 * pair, 2 * pair + 1};
            game = std::make_shared<ToyGame>();
            game->timer = 1;
            stage().addChild(game);
            game->doInitGame();
            for (int i = 0; i < 600 && game->phase() != GameXXX::Phase::Intro; ++i) ticks(1);
            for (int k = 0; k < 2; ++k) {
                runtime->pushTouch(TouchPhase::Down, 1, 320, 300);
                runtime->pumpEvents();
                ticks(3);
                runtime->pushTouch(TouchPhase::Up, 1, 320, 300);
                runtime->pumpEvents();
                ticks(60);
            }
            for (int i = 0; i < 1200 && game->phase() != GameXXX::Phase::Result; ++i) ticks(1);
            ASSERT_EQ(game->phase(), GameXXX::Phase::Result);
            auto* ui = static_cast<InterfaceCurtain*>(game->vInterface.get());
            int puppets = 0;
            // Through the poses: every sixth of a second for three seconds.
            for (int t = 0; t < 18; ++t, ticks(10))
                for (const auto& child : ui->vCurtain->children()) {
                    auto p = std::dynamic_pointer_cast<MyPuppet>(child);
                    if (!p || !p->visible()) continue;
                    puppets += t == 0;
                    const Rect pb = p->getBounds(ui->vCurtain.get());
                    for (auto& b : {ui->vCurtainButtons.restart, ui->vCurtainButtons.quit}) {
                        const Rect bb = b->getBounds(ui->vCurtain.get());
                        EXPECT_TRUE(pb.intersected(bb).empty()) << "at tick " << 10 * t;
                    }
                }
            EXPECT_EQ(puppets, 4);
            game->destroy();
            game->removeFromParent();
            game.reset();
            ticks(2);
        }
}

} // namespace vyra::test

namespace vyra::test {

TEST_F(GameFrameworkTest, TheClosedCurtainHidesTheGameBelowIt)
{
    launch();
    toRunning();
    // A field of full-screen layers, as a game might have, each seen through the next.
    for (int i = 0; i < 3; ++i)
        game->piece->addChild(make<Bitmap>(std::make_shared<BitmapData>(610, 960, i != 0, i == 0 ? 0xff3a6ea5u : 0x803a6ea5u)));
    const double screen = double(stage().stageWidth()) * stage().stageHeight();
    auto screensDrawn = [&] {
        const uint64_t before = gpuDrawnPixels();
        runtime->draw();
        return double(gpuDrawnPixels() - before) / screen;
    };
    const double inPlay = screensDrawn();
    EXPECT_GT(inPlay, 2.5);
    game->onBackButton();
    seconds(0.5);
    ASSERT_EQ(game->phase(), GameXXX::Phase::Paused);
    // Only the curtain: its two skies, strips, rail, cards, buttons and clouds.
    EXPECT_LT(screensDrawn(), 2.0);
    EXPECT_GE(countCovered(stage(), {0, 0, double(stage().stageWidth()), double(stage().stageHeight())}), 3);
}

} // namespace vyra::test

namespace vyra::test {

TEST_F(GameFrameworkTest, TheLosingSideComesInOnceThenLoops)
{
    auto bg = runtime->library().create("CurtainSideBG");
    ASSERT_TRUE(bg);
    const int loop = bg->frameOfLabel("lose_loop");
    ASSERT_GT(loop, bg->frameOfLabel("lose"));
    bg->gotoAndPlay("lose");
    int lowest = bg->frameOfLabel("lose_end");
    for (int i = 0; i < 120; ++i) {
        bg->advanceTimeline();
        if (i > loop - bg->frameOfLabel("lose")) lowest = std::min(lowest, bg->currentFrame());
    }
    EXPECT_EQ(lowest, loop) << "each lap starts at the loop, not where the rain cloud comes in";

    // The grey sky of a losing side fades in once and then stays.
    launch();
    game->timer = 1;
    toRunning();
    ASSERT_TRUE(until(GameXXX::Phase::Result, 10));
    seconds(3);
    auto* ui = static_cast<InterfaceCurtain*>(game->vInterface.get());
    int greyShown = 0;
    for (const auto& child : ui->vCurtain->children())
        if (auto b = std::dynamic_pointer_cast<kit::bitmapClip>(child); b && b->visible() && b->currentFrame() == 2) {
            ++greyShown;
            EXPECT_DOUBLE_EQ(b->alpha(), 1);
        }
    EXPECT_EQ(greyShown, 2) << "a draw: both sides lost";
}

} // namespace vyra::test

namespace vyra::test {

namespace {
/// The layout the shell gives a screen of W x H pixels, set as it sets it.
GameLayout layoutFor(double w, double h)
{
    const GameLayout g = fitGame(w, h, Global::vScoreSize);
    Global::vInterfaceSize.type = g.type;
    Global::vResolution = g.fit.scaleX;
    Global::vScreenDelta = {g.fit.deltaX, g.fit.deltaY};
    return g;
}
} // namespace

TEST_F(GameFrameworkTest, TheTimerTabLiesOutsideTheFieldAtEveryProportion)
{
    // Every piece a player must see or tap lies in the 610 x 960 field: the tab, as drawn, and
    // the box a finger pulls it from stay off it, and off both score bars.
    const Rect fieldBox{0, 0, field::kWidth, field::kHeight};
    for (Vec2 size : {Vec2{640, 960}, Vec2{720, 1280}, Vec2{1080, 1920}, Vec2{1200, 1600}, Vec2{768, 1024},
                      Vec2{800, 1280}, Vec2{610, 960}, Vec2{590, 960}}) {
        SCOPED_TRACE(std::to_string(int(size.x)) + "x" + std::to_string(int(size.y)));
        layoutFor(size.x, size.y);
        launch();
        toRunning();
        auto* ui = static_cast<InterfaceCurtain*>(game->vInterface.get());
        const Rect area = ui->timerTabArea();
        const Rect drawn = ui->vTimerGraf->getBounds(ui);
        EXPECT_TRUE(area.intersected(fieldBox).empty());
        EXPECT_TRUE(drawn.intersected(fieldBox).empty());
        // Its box holds what is drawn of it on the screen (the art's outline may pass the edge).
        const double screenW = size.x / Global::vResolution, screenH = size.y / Global::vResolution;
        const double top = -Global::vScreenDelta.y / Global::vResolution;
        const Rect shown = drawn.intersected(Rect{0, top, screenW, screenH});
        EXPECT_GE(shown.x, area.x - 0.5);
        EXPECT_GE(shown.y, area.y - 0.5);
        EXPECT_LE(shown.right(), area.right() + 0.5);
        EXPECT_LE(shown.bottom(), area.bottom() + 0.5);
        EXPECT_LE(area.right(), screenW + 0.5) << "on the screen";
        EXPECT_LE(area.bottom(), top + screenH + 0.5) << "on the screen";
        for (auto* bar : {ui->vBarScore0.get(), ui->vBarScore1.get()})
            for (auto& step : bar->vSteps)
                EXPECT_TRUE(step->getBounds(ui).intersected(area).empty()) << "off the score bars";
        game->destroy();
        game->removeFromParent();
        game.reset();
        ticks(2);
    }
}

TEST_F(GameFrameworkTest, OnlyAFingerDownOnTheTabPullsItAndTheGameNeverHearsOfIt)
{
    layoutFor(640, 960);
    launch();
    toRunning();
    auto* ui = static_cast<InterfaceCurtain*>(game->vInterface.get());
    const Rect tab = ui->timerTabArea();
    const double midY = tab.y + tab.h / 2;

    // A piece grabbed at the field's right edge beside the tab and dragged away: the game's.
    down({field::kWidth - 4, midY}, 1);
    ticks(1);
    move({300, midY}, 1);
    ticks(1);
    up({300, midY}, 1);
    ticks(1);
    EXPECT_FALSE(ui->isPause());
    EXPECT_EQ(game->phase(), GameXXX::Phase::Running);
    ASSERT_EQ(game->downs.size(), 1u);
    EXPECT_EQ(game->moves.size(), 1u);
    EXPECT_EQ(game->ups.size(), 1u);

    // A finger that went down in the field and then passes over the tab still pulls nothing.
    down({500, midY}, 2);
    move({tab.x + tab.w / 2, midY}, 2);
    move({300, midY}, 2);
    up({300, midY}, 2);
    ticks(1);
    EXPECT_FALSE(ui->isPause());

    // On the tab and pulled towards the field: the pause curtain; the game heard nothing of it.
    const size_t downs = game->downs.size(), moves = game->moves.size(), ups = game->ups.size();
    down({tab.x + tab.w / 2, midY}, 3);
    ticks(1);
    move({400, midY}, 3);
    ticks(1);
    up({400, midY}, 3);
    ticks(30);
    EXPECT_TRUE(ui->isPause());
    EXPECT_EQ(game->downs.size(), downs);
    EXPECT_EQ(game->moves.size(), moves);
    EXPECT_EQ(game->ups.size(), ups);
}

} // namespace vyra::test

namespace vyra::test {

TEST_F(ResultCurtainTest, NoIntroPuppetReachesTheTitleCard)
{
    // Every look, the three computer puppets among them, on either side, through its waiting
    // sway, at 640x960 (type 1), 720x1280 and 1080x1920 (type 2).
    struct Layout {
        const char* size;
        Vec2 px;
    };
    const std::array<int, 11> looks{0, 1, 2, 3, 4, 5, 6, 7, -1, -2, -3};
    for (const Layout& l : {Layout{"640x960", {640, 960}}, Layout{"720x1280", {720, 1280}},
                            Layout{"1080x1920", {1080, 1920}}})
        for (size_t k = 0; k < looks.size(); ++k) {
            const int look0 = looks[k], look1 = looks[(k + 1) % looks.size()];
            SCOPED_TRACE(std::string(l.size) + " looks " + std::to_string(look0) + " " + std::to_string(look1));
            const GameLayout g = fitGame(l.px.x, l.px.y, Global::vScoreSize);
            Global::vInterfaceSize.type = g.type;
            Global::vResolution = g.fit.scaleX;
            Global::vScreenDelta = {g.fit.deltaX, g.fit.deltaY};
            link->looks = {look0, look1};
            game = std::make_shared<ToyGame>();
            stage().addChild(game);
            game->doInitGame();
            for (int i = 0; i < 600 && game->phase() != GameXXX::Phase::Intro; ++i) ticks(1);
            ASSERT_EQ(game->phase(), GameXXX::Phase::Intro);
            auto* ui = static_cast<InterfaceCurtain*>(game->vInterface.get());
            for (int t = 0; t < 12; ++t, ticks(10))
                for (int side = 0; side < 2; ++side) {
                    auto puppet = ui->introPuppet(side);
                    auto card = ui->introCard(side);
                    ASSERT_TRUE(puppet && card);
                    const Rect pb = puppet->getBounds(ui->vCurtain.get());
                    Rect cb = card->getBounds(ui->vCurtain.get());
                    ASSERT_FALSE(pb.empty());
                    // The card as drawn: its picture less the transparent margin around it.
                    cb = {cb.x + 10, cb.y + 10, cb.w - 20, cb.h - 20};
                    EXPECT_TRUE(pb.intersected(cb).empty()) << "side " << side << " at tick " << 10 * t;
                }
            game->destroy();
            game->removeFromParent();
            game.reset();
            ticks(2);
        }
}

} // namespace vyra::test
