// Picture spot: the album art against the rules' numbers (pictures, spots, shelf, ribbon), the
// phases and their timings, what a press, drag and release do to a piece, the round's scoring
// and its tie, the handicapped side's fading picture, and the computer's pace.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <optional>

#include "Games/Game215/Game215.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/languages/VYRA_Lang.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"
#include "support/GameFixture.hpp"
#include "support/HashFlips.hpp"

namespace vyra::test {
namespace {

using game215::Game215;

class Game215Test : public GameFixture<Handicaps, Game215> {
protected:
    void makeGame(int level = 0)
    {
        ui = placeGame(level, [this] { return bool(game->vBCTimer); });
        ASSERT_TRUE(game->vBCTimer) << "the art was never converted";
    }
    void start() { startPlay(); }
    void play(int millis) { playFor(*ui, millis); }
    /// Plays until the phase changes from the one under way.
    void playPhase()
    {
        const std::string phase = game->vPhase;
        for (int i = 0; i < 1000 && game->vPhase == phase; ++i) play(17);
    }
    /// Presses side's piece in a slot, drags it to a field point and lets go.
    void placePiece(int side, int slot, Vec2 to, int id)
    {
        const Vec2 from = Game215::boardToField(side, game->holderOnBoard(side, slot));
        hooks().onEventDown(MyTouch(from.x, from.y, id));
        hooks().onEventMove(MyTouch((from.x + to.x) / 2, (from.y + to.y) / 2, id));
        hooks().onEventUp(MyTouch(to.x, to.y, id));
    }

    std::shared_ptr<InterfaceXXX> ui;
};

TEST_F(Game215Test, TheRoundsWonWordFitsItsDiscInEveryLanguage)
{
    std::optional<double> firstMiddle;
    for (const std::string& code : allLanguages()) {
        SCOPED_TRACE(code);
        LangSetup setup;
        setup.code = code;
        setup.device = "";
        setup.folder = VYRA_SOURCE_DIR "/lang";
        Global::vLang = std::make_shared<VYRA_Lang>(std::move(setup), nullptr);
        ASSERT_TRUE(Global::vLang->ready());
        ASSERT_EQ(Global::vLang->vCur, code);
        auto label = runtime->library().create("InfoScore");
        ASSERT_TRUE(label);
        Game215::prepareRoundLabel(*label, 3, Global::getText("GameWin"));
        // The converter shows the frame again before it draws it: the fit must hold then.
        label->gotoAndStop(3);
        auto field = std::dynamic_pointer_cast<TextField>(label->findByName("txtInfo"));
        ASSERT_TRUE(field);
        const double shown = field->textWidth() * std::abs(field->scaleX());
        EXPECT_LE(shown, Game215::kDiscWord);
        EXPECT_GE(shown, Game215::kDiscWord / 3) << "the word shrank out of sight";
        EXPECT_EQ(field->numLines(), 1);
        const double middle = field->y() + field->textHeight() * std::abs(field->scaleY()) / 2;
        EXPECT_LE(std::abs(middle), Game215::kDiscWord / 4) << "the word left the middle of its disc";
        // Every language's word stands at the same height, however much it was made smaller.
        if (!firstMiddle) firstMiddle = middle;
        EXPECT_NEAR(middle, *firstMiddle, 2);
    }
    Global::vLang.reset();
}

TEST_F(Game215Test, PicturesSpotsShelfAndRibbonKeepTheRulesNumbers)
{
    Library& library = runtime->library();
    // The piece's shape: a disc about the spot's centre.
    auto tmp = library.create("G215_spot_tmp");
    ASSERT_TRUE(tmp && tmp->childClip("mcMask"));
    const Rect piece = tmp->childClip("mcMask")->getBounds(tmp.get());
    const double radius = piece.w / 2;
    EXPECT_NEAR(piece.left(), -radius, 0.5);
    EXPECT_NEAR(piece.top(), -radius, 0.5);

    // The shelf on frame 3: holders without scaling, the pieces' boxes at 0.75 (the rim drawn
    // over a piece included) reach above y 416 and never overlap.
    auto board = library.create("G215_BG");
    ASSERT_TRUE(board);
    auto tray = board->childClip("mcCartouche");
    ASSERT_TRUE(tray);
    EXPECT_EQ(tray->x(), 0);
    EXPECT_EQ(tray->y(), 0);
    EXPECT_EQ(tray->scaleX(), 1);
    EXPECT_EQ(tray->scaleY(), 1);
    ASSERT_GE(tray->totalFrames(), 3);
    tray->gotoAndStop(3);
    const double shelfTop = tray->childClip("mcTray")->getBounds(board.get()).top();
    auto rim = library.create("G215_spot");
    const Rect rimBox = rim->getBounds(rim.get());
    const double half = std::max({-rimBox.left(), rimBox.right(), -rimBox.top(), rimBox.bottom(), radius}) * 0.75;
    std::vector<Rect> slots;
    for (int i = 1; i <= 3; ++i) {
        auto holder = tray->childClip("mcSpot" + std::to_string(i));
        ASSERT_TRUE(holder) << i;
        EXPECT_EQ(holder->scaleX(), 1);
        const Rect box{holder->x() - half, holder->y() - half, 2 * half, 2 * half};
        EXPECT_LE(box.top(), 416) << "slot " << i << " is out of a clamped press's reach";
        EXPECT_GE(box.left(), 0);
        EXPECT_LE(box.right(), 610);
        EXPECT_LE(box.bottom(), 480);
        for (const Rect& other : slots) EXPECT_TRUE(box.intersected(other).empty()) << "slot " << i << " overlaps";
        slots.push_back(box);
    }
    EXPECT_TRUE(tray->childClip("mcPuppet"));
    EXPECT_TRUE(board->childClip("mcBG"));

    // Five pictures a period, 610 x 480, each with at least three spots inside the clamp,
    // their pieces clear of the shelf.
    for (const std::string period : {"default", "halloween"}) {
        const auto classes = Game215::pictureClasses(period);
        ASSERT_EQ(classes.size(), 5u);
        for (size_t p = 0; p < classes.size(); ++p) {
            SCOPED_TRACE(classes[p]);
            auto picture = library.create(classes[p]);
            ASSERT_TRUE(picture);
            EXPECT_EQ(picture->currentFrame(), 1);
            const Rect b = picture->getBounds(picture.get());
            EXPECT_LE(b.left(), 0);
            EXPECT_LE(b.top(), 0);
            EXPECT_GE(b.right(), 610);
            EXPECT_GE(b.bottom(), 480);
            EXPECT_GE(b.left(), -4);
            EXPECT_GE(b.top(), -4);
            EXPECT_LE(b.right(), 614);
            EXPECT_LE(b.bottom(), 484);
            const auto spots = Game215::readSpots(*picture, int(p));
            EXPECT_GE(spots.size(), 3u);
            for (const auto& s : spots) {
                EXPECT_GE(s.vPoint.x, 64);
                EXPECT_LE(s.vPoint.x, 546);
                EXPECT_GE(s.vPoint.y, 64);
                EXPECT_LE(s.vPoint.y, 416);
                EXPECT_LE(s.vPoint.y + radius, shelfTop) << s.vName << " lies under the shelf";
            }
            // The picture stays on its first frame when it runs.
            auto shown = library.create(classes[p]);
            shown->advanceTimeline();
            shown->advanceTimeline();
            EXPECT_EQ(shown->currentFrame(), 1);
        }
    }

    // The ribbon: parts within 8 units of the mid-line that fill their boxes, so that drawn
    // without transparency they paint nothing but themselves.
    auto timer = library.create("G215_timer");
    ASSERT_TRUE(timer && timer->childClip("mcBar"));
    EXPECT_GE(timer->childClip("mcBar")->totalFrames(), 2);
    const Rect band = timer->getBounds(timer.get());
    EXPECT_GE(band.top(), -8);
    EXPECT_LE(band.bottom(), 8);
    bool done = false;
    auto conv = kit::mcToBitmapAS3::create(library.create("G215_timer"),
                                           {.transparent = true, .downscale = 0, .callback = std::function<void()>([&] { done = true; }),
                                            .puppet = true});
    for (int i = 0; i < 300 && !done; ++i) ticks();
    ASSERT_TRUE(done);
    ASSERT_FALSE(conv->vBitmapAS3Tab.empty());
    for (auto& part : conv->vBitmapAS3Tab)
        for (auto& pic : part->vBDTab) {
            if (!pic || !pic->vBD) continue;
            const BitmapData& bd = *pic->vBD;
            int clear = 0;
            for (int y = 1; y + 1 < bd.height(); ++y)
                for (int x = 1; x + 1 < bd.width(); ++x)
                    if ((bd.getPixel32(x, y) >> 24) < 0xF0) ++clear;
            EXPECT_EQ(clear, 0) << "a ribbon part leaves see-through pixels in its box";
        }
    conv->destroyAll();
}

TEST_F(Game215Test, PhasesRunOnThePlayedTimeAndIdlePlayersTieEveryRound)
{
    makeGame();
    // Every piece of every picture is converted before play, and shows its picture at full
    // strength (the shape masks, it does not fade).
    for (const auto& spots : game->vPictureList)
        for (const auto& spot : spots) {
            auto piece = Global::vImages.count(spot.vName) ? Global::vImages[spot.vName] : nullptr;
            ASSERT_TRUE(piece) << spot.vName;
            auto pic = piece->getBitmapObject(1);
            ASSERT_TRUE(pic && pic->vBD);
            const int cx = int(-pic->vX / pic->vScaleX), cy = int(-pic->vY / pic->vScaleY);
            ASSERT_GT(cx, 0);
            ASSERT_GT(cy, 0);
            EXPECT_EQ(pic->vBD->getPixel32(cx, cy) >> 24, 0xFFu) << spot.vName;
        }
    EXPECT_EQ(ui->vTimeMax, 36000);
    EXPECT_EQ(ui->getScoreMax(0), 3);
    EXPECT_EQ(ui->getScoreMax(1), 3);
    start();
    ASSERT_EQ(game->vPhase, "look");
    // The first round's pieces stand on their true places, hidden, until the last second.
    play(4900);
    EXPECT_FALSE(game->vSpotList[0][0]->visible());
    const Vec2 onPlace = game->holderOnBoard(0, 0);
    EXPECT_NEAR(onPlace.x, game->vEndPosition[0][0].x, 0.01);
    EXPECT_NEAR(onPlace.y, game->vEndPosition[0][0].y, 0.01);
    play(600);
    EXPECT_TRUE(game->vSpotList[0][0]->visible());
    EXPECT_LT(game->vMCPic[0]->alpha(), 0.6);
    playPhase();
    EXPECT_EQ(game->vPhase, "game");
    EXPECT_GE(ui->getTimerPlayed(), 6000);
    EXPECT_LE(ui->getTimerPlayed(), 6040);
    EXPECT_DOUBLE_EQ(game->vBCBG[0]->part("mcCartouche.mcSpot1")->scaleX(), Game215::kTrayScale);

    // Nobody touches anything: both sums are the tray-to-place distances, equal; both score.
    playPhase();
    EXPECT_EQ(game->vPhase, "end");
    EXPECT_DOUBLE_EQ(game->vScore[0], game->vScore[1]);
    EXPECT_GT(game->vScore[0], 0);
    EXPECT_EQ(ui->getScore(0), 1);
    EXPECT_EQ(ui->getScore(1), 1);
    EXPECT_FALSE(game->vPerfect) << "a shared spot costs side 0 the achievement";
    EXPECT_DOUBLE_EQ(game->vMCPic[0]->alpha(), 0.5);
    EXPECT_FALSE(game->vBCBG[0]->part("mcBG")->visible());

    // The next round: another picture, pieces back in the tray and hidden through the look.
    const int first = game->vPictureNum;
    playPhase();
    EXPECT_EQ(game->vPhase, "look");
    EXPECT_NE(game->vPictureNum, first);
    EXPECT_FALSE(game->vSpotList[1][2]->visible());
    EXPECT_TRUE(game->vBCBG[1]->part("mcBG")->visible());
    EXPECT_DOUBLE_EQ(game->vMCPic[1]->alpha(), 1);
    playPhase();
    EXPECT_TRUE(game->vSpotList[1][2]->visible());
    playPhase();
    EXPECT_EQ(ui->getScore(0), 2);
    EXPECT_EQ(ui->getScore(1), 2);
    // Round 3 ends 3:3, both at the target.
    playPhase();
    playPhase();
    playPhase();
    EXPECT_EQ(ui->getScore(0), 3);
    EXPECT_EQ(ui->getScore(1), 3);
    EXPECT_EQ(ui->getWinner(), -1);
}

TEST_F(Game215Test, APieceFollowsItsTouchClampedIntoItsHalfAndTheCloserSideTakesTheRound)
{
    makeGame();
    start();
    play(6100);
    ASSERT_EQ(game->vPhase, "game");

    // A press on no piece does nothing; a press on a piece brings it to full size in place
    // and shows its marker on the other page.
    hooks().onEventDown(MyTouch(305, 600, 5));
    EXPECT_EQ(game->vTouchID[0][0], -1);
    const Vec2 slot = game->traySlotInField(0, 1);
    hooks().onEventDown(MyTouch(slot.x, slot.y, 5));
    EXPECT_EQ(game->vTouchID[0][1], 5);
    auto h = game->vBCBG[0]->part("mcCartouche.mcSpot2");
    EXPECT_EQ(h->scaleX(), 1);
    EXPECT_TRUE(game->vSpotShadowList[0][1]->visible());
    // Dragged toward the other half, it stops 64 units before the mid-line and the side edge.
    hooks().onEventMove(MyTouch(-20, 300, 5));
    Vec2 at = game->holderOnBoard(0, 1);
    EXPECT_NEAR(at.x, 64, 0.01);
    EXPECT_NEAR(at.y, 64, 0.01);
    // The marker stands at the same page coordinates on the other page.
    EXPECT_NEAR(game->vSpotShadowList[0][1]->x(), 64, 0.01);
    EXPECT_NEAR(game->vSpotShadowList[0][1]->y(), 64, 0.01);
    hooks().onEventUp(MyTouch(-20, 300, 5));
    EXPECT_EQ(game->vTouchID[0][1], -1);
    // A second touch takes the placed piece over; the first one then moves nothing.
    hooks().onEventDown(MyTouch(70, 546, 6));
    EXPECT_EQ(game->vTouchID[0][1], 6);

    // Side 0 puts every piece on its true place; side 1 leaves his in the tray.
    for (int s = 0; s < 3; ++s) placePiece(0, s, game->truePlaceInField(0, s), 10 + s);
    for (int s = 0; s < 3; ++s) {
        at = game->holderOnBoard(0, s);
        EXPECT_NEAR(at.x, game->vEndPosition[0][s].x, 0.01);
        EXPECT_NEAR(at.y, game->vEndPosition[0][s].y, 0.01);
    }
    hooks().onEventMove(MyTouch(300, 800, 5));
    play(6000);
    EXPECT_EQ(game->vPhase, "end");
    EXPECT_NEAR(game->vScore[0], 0, 0.01);
    EXPECT_GT(game->vScore[1], 0);
    EXPECT_EQ(ui->getScore(0), 1);
    EXPECT_EQ(ui->getScore(1), 0);
    EXPECT_TRUE(game->vPerfect);

    // Touches do nothing outside the game phase.
    const Vec2 before = game->holderOnBoard(0, 0);
    hooks().onEventDown(MyTouch(before.x, before.y + 480, 20));
    EXPECT_EQ(game->vTouchID[0][0], -1);
}

TEST_F(Game215Test, AHandicappedSidesPictureFadesToHalfThenAwayOverItsLevels)
{
    link->h0 = 2;
    makeGame();
    EXPECT_EQ(ui->getScoreMax(0), 3) << "the handicap leaves the target alone";
    start();
    play(5500);
    // Half-way through the last second: side 0 at 0.75, side 1 at 0.5.
    EXPECT_NEAR(game->vMCPic[0]->alpha(), 0.75, 0.03);
    EXPECT_NEAR(game->vMCPic[1]->alpha(), 0.5, 0.03);
    playPhase();
    ASSERT_EQ(game->vPhase, "game");
    EXPECT_NEAR(game->vMCPic[1]->alpha(), 0, 0.03) << "side 1 keeps its last faint alpha";
    play(1500);
    EXPECT_NEAR(game->vMCPic[0]->alpha(), 0.25, 0.03);
    play(1500);
    EXPECT_NEAR(game->vMCPic[0]->alpha(), 0, 0.01);
}

TEST_F(Game215Test, TheComputerDragsOnePieceAPauseOnlyWhilePiecesArePlaced)
{
    for (int level = 1; level <= 3; ++level) {
        SCOPED_TRACE("level " + std::to_string(level));
        makeGame(level);
        EXPECT_GE(game->vIAWaitTimer, 200);
        EXPECT_LE(game->vIAWaitTimer, 400);
        EXPECT_EQ(game->vIAWait, 1750 - 250 * level);
        start();
        play(5900);
        for (int s = 0; s < 3; ++s) EXPECT_EQ(game->vTouchID[1][s], -1) << "nothing before the game phase";
        playPhase();
        ASSERT_EQ(game->vPhase, "game");
        // Over the 6 s of the game phase the computer picks up one piece per pause, at most
        // three, and never touches side 0's.
        int picked = 0;
        for (int t = 0; t < 6000 && game->vPhase == "game"; t += 17) {
            play(17);
            int now = 0;
            for (int s = 0; s < 3; ++s) now += game->vBCBG[1]->part("mcCartouche.mcSpot" + std::to_string(s + 1))->scaleX() == 1;
            picked = now;
        }
        const int pause = game->vIAWait;
        EXPECT_GE(picked, 6000 / (2 * pause));
        EXPECT_LE(picked, std::min(3, 6000 / pause + 1));
        for (int s = 0; s < 3; ++s) EXPECT_EQ(game->vBCBG[0]->part("mcCartouche.mcSpot" + std::to_string(s + 1))->scaleX(), Game215::kTrayScale);
        // At level 3 the drops land within 30 units of the true places on each axis.
        if (level == 3)
            for (int s = 0; s < picked; ++s) {
                const Vec2 at = game->holderOnBoard(1, s);
                EXPECT_LE(std::abs(at.x - game->vEndPosition[1][s].x), 30.5);
                EXPECT_LE(std::abs(at.y - game->vEndPosition[1][s].y), 30.5);
            }
    }
}

TEST_F(Game215Test, TheReplayHashFollowsTheGamesOwnState)
{
    makeGame();
    start();
    expectEachFlipMovesTheHash(*game, {
        {"the phase's start", [&] { game->vTimerDif += 1; }, [&] { game->vTimerDif -= 1; }},
        {"a piece's finger", [&] { game->vTouchID[1][2] = 9; }},
    });
}

} // namespace
} // namespace vyra::test
