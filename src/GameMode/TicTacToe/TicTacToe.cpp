/*
 * Runs a three by three board whose squares are won in mini-games until one side owns a line.
 * Control goes in a loop: buildBoard draws the state, offerMove opens squares, a tap or the
 * computer's choice reaches launchCell, startCellDuel starts the duel, and afterGame records the
 * result and has the board built again. The cells are kept between boards and hold owners and
 * games, while the player displays are made anew. Timers in vBoardScope end with the displayed
 * board; those in vScope outlast it, so a launched move survives a change of screen.
 */
#include "GameMode/TicTacToe/TicTacToe.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "GameMode/ModeArt.hpp"
#include "Global.hpp"
#include "Menu/MainBG.hpp"
#include "Menu/Screen.hpp"
#include "Tools/Facades.hpp"
#include "Tools/sound/GenericSound.hpp"
#include "Tools/widgets/MsgBox.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "Tools/Shell.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "platform/app/Clock.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

VYRA_REGISTER_MODE("TicTacToe", TicTacToe);

namespace {
// The board on the 640 x 960 mode area: its centre lies right of the middle, the buttons sit
// in the band to its left. Side 1's elements mirror side 0's through the area's centre.
constexpr double kBoardX = 370;
constexpr double kBoardY = 480;
// The reach of a square on each side of its centre: neighbours touch, so a tap inside the board
// never falls into a gap.
constexpr double kHalfCell = TicTacToeCell::kPitch / 2.0;
const Vec2 kSymbol0{71, 888};
// Side 0's symbol mirrored by hand: 640 - 71 = 569 and 960 - 888 = 72. Both points have to change
// together.
const Vec2 kSymbol1{569, 72};
// Lies 213 left of and above the board's centre (370 - 157, 480 - 267). It is not derived from
// kBoardX and kBoardY, so moving the board means moving this too.
const Vec2 kTapCorner{157, 267};
constexpr double kTapSize = 3 * TicTacToeCell::kPitch;
constexpr double kTapAlpha = 0.05;
const Vec2 kBack{0.08, 0.5};
const Vec2 kHelp0{0.08, 0.62};
const Vec2 kHelp1{0.08, 0.38};
const Vec2 kCentre{0.5, 0.5};
const Vec2 kBulle0{246, 854};
const Vec2 kPuppet0{150, 940};
constexpr double kPuppetScale = 0.5;
const Vec2 kCraie0{115, 940};
constexpr double kCraieTurn0 = -25;
constexpr double kIconScale = 0.5;
// Degrees per tick: a full turn of the opening button takes 120 ticks.
constexpr double kSpinStep = 3;
/// The back and help buttons' size against their art.
constexpr double kButtonArt = 0.8;

// Timed steps.
constexpr double kAfterGameDelay = 0.5;
constexpr double kOfferDelay = 2;
constexpr double kFinalDelay = 2;
constexpr double kComputerDelay = 3;
constexpr double kDuelDelay = 1;
constexpr double kBulleDelay = 0.2;
constexpr double kBulleGrow = 0.2;
constexpr double kBulleClose = 0.15;
constexpr double kFinalSlide = 0.2;

Tweens& tweens() { return Runtime::get().tweens(); }

/// Side 1's place: the point reflection of side 0's through the area's centre.
Vec2 mirrored(Vec2 p, int side) { return side == 0 ? p : Vec2{640 - p.x, 960 - p.y}; }

PropList scaleTo(double s) { return {{Prop::ScaleX, s}, {Prop::ScaleY, s}}; }

// The eight lines of the board, as (column, row) triples.
struct Line {
    int c[3];
    int r[3];
};
// Rows grow downwards, so the last entry runs from the bottom left (-1, 1) to the top right (1,
// -1). completeLines and buildBoard both walk this table.
const Line kLines[] = {
    {{-1, 0, 1}, {-1, -1, -1}}, {{-1, 0, 1}, {0, 0, 0}},   {{-1, 0, 1}, {1, 1, 1}},   // rows
    {{-1, -1, -1}, {-1, 0, 1}}, {{0, 0, 0}, {-1, 0, 1}},   {{1, 1, 1}, {-1, 0, 1}},   // columns
    {{-1, 0, 1}, {-1, 0, 1}},   {{-1, 0, 1}, {1, 0, -1}},                             // diagonals
};
} // namespace

// A cell --------------------------------------------------------------------------------------

TicTacToeCell::TicTacToeCell(TicTacToe& mode, int col, int row)
    : vCol(col), vRow(row), vPos{kBoardX + kPitch * col, kBoardY + kPitch * row}, vMode(mode)
{
    // The mark is kept for the whole mode: it must not free itself when the board goes.
    auto it = Global::vImagesGameMode.find("cell_bg");
    vGrafBG = kit::bitmapClip::create(it == Global::vImagesGameMode.end() ? nullptr : it->second, "stop", false);
    vGrafBG->setPosition(vPos.x, vPos.y);
    vGrafBG->setVisible(false);
    vGraf = Sprite::make();
    vGraf->name = "cell" + std::to_string(col) + "_" + std::to_string(row);
    vGraf->setPosition(vPos.x, vPos.y);
}

// Redraws the cell from vSide and vGame alone, dropping a spin or a random button left from an
// earlier offer. Side 0 gets mark frame 1 and an upright icon, side 1 frame 2 and an icon turned
// by 180 degrees, so that it faces its owner. A cell without a game stays empty.
void TicTacToeCell::refreshGraf()
{
    vSpin.cancel();
    vGraf->removeChildren();
    vBRandom.reset();
    vGraf->setScale(1);
    vGrafBG->setVisible(vSide >= 0);
    if (vSide >= 0) vGrafBG->gotoAndStop(vSide + 1);
    vGraf->setRotation(vSide == 1 ? 180 : 0);
    if (!vGame) return;
    auto icon = Sprite::make();
    icon->name = "icon";
    icon->setScale(kIconScale);
    icon->addChild(modeart::player(Global::vImagesGameMode, "gameiconbg"));
    icon->addChild(vGame->getIcon(1));
    vGraf->addChild(icon);
}

// Replaces the cell's content by the random button. Side -1 makes it spin, as nobody is to move;
// side 0 or 1 leaves it still, facing that player. The holder's own rotation is reset first, or a
// half turn from refreshGraf would add to the button's.
void TicTacToeCell::showFirstButton(int side)
{
    vSpin.cancel();
    vGraf->removeChildren();
    vBRandom = modeart::player(Global::vImagesGameMode, "button_random");
    vBRandom->name = "random";
    vGraf->setRotation(0);
    vBRandom->setRotation(side == 1 ? 180 : 0);
    vGraf->addChild(vBRandom);
    if (side != -1) return;
    // The tick holds the button weakly, so the spin does not keep alive a button the cell has
    // dropped.
    std::weak_ptr<kit::bitmapClip> weak = vBRandom;
    Runtime::get().onTick(vSpin, [weak] {
        if (auto b = weak.lock()) b->setRotation(b->rotation() + kSpinStep);
    });
}

bool TicTacToeCell::onHit(Vec2 p)
{
    // canPlay is the gate for taps: offerMove opens it for the squares on offer, and launchCell
    // and clearDisplay close it for all nine.
    if (!canPlay) return false;
    if (std::abs(p.x - vPos.x) > kHalfCell || std::abs(p.y - vPos.y) > kHalfCell) return false;
    vMode.launchCell(*this);
    return true;
}

void TicTacToeCell::doHighlight() { kit::Toolz::doBump(vGraf); }

// A player's display ---------------------------------------------------------------------------

TicTacToePlayer::TicTacToePlayer(TicTacToe& mode, int side) : vSide(side), vMode(mode)
{
    const double turn = side == 0 ? 0 : 180;
    vBulle = Sprite::make();
    vBulle->name = "bulle" + std::to_string(side);
    vBulle->addChild(modeart::player(Global::vImagesGameMode, "bulle_bg", side + 1));
    vText = Sprite::make();
    vBulle->addChild(vText);
    const Vec2 bulle = mirrored(kBulle0, side);
    vBulle->setPosition(bulle.x, bulle.y);
    vBulle->setRotation(turn);
    vBulle->setVisible(false);
    vBulle->setScale(0);
    vBulle->mouseEnabled = false;
    vBulle->mouseChildren = false;
    mode.addChild(vBulle);

    if (side < int(mode.vUsers.size()) && mode.vUsers[size_t(side)]) {
        // The puppet may be null, so offerMove and showFinal test it before use. It is added after
        // the bubble and before the chalk, which fixes their stacking.
        vPuppet = mode.vUsers[size_t(side)]->getPuppet(MyPuppet::ANIM_WAIT);
        if (vPuppet) {
            vPuppet->name = "puppet" + std::to_string(side);
            const Vec2 at = mirrored(kPuppet0, side);
            vPuppet->setPosition(at.x, at.y);
            vPuppet->setScale(kPuppetScale);
            vPuppet->setRotation(turn);
            vPuppet->mouseEnabled = false;
            vPuppet->mouseChildren = false;
            mode.addChild(vPuppet);
        }
    }

    vCraie = modeart::player(Global::vImagesGameMode, "craie", side + 1);
    const Vec2 craie = mirrored(kCraie0, side);
    vCraie->setPosition(craie.x, craie.y);
    vCraie->setRotation(side == 0 ? kCraieTurn0 : kCraieTurn0 + 180);
    mode.addChild(vCraie);
}

void TicTacToePlayer::showText(const std::string& key)
{
    vShown = key;
    vText->removeChildren();
    vText->addChild(modeart::player(Global::vImagesGameMode, key));
    // An open bubble only changes its text; the growing animation belongs to the first text after
    // the bubble was closed.
    if (vBulleShown) return;
    vBulleShown = true;
    vBulle->setVisible(true);
    vBulle->setScale(0);
    tweens().to(vMode.vBoardScope, vBulle, kBulleGrow, scaleTo(1), {.ease = Ease::BackOut, .delay = kBulleDelay});
}

void TicTacToePlayer::closeBulle()
{
    // Cleared at once rather than when the tween ends, so the next showText opens the bubble
    // again.
    vBulleShown = false;
    tweens().to(vMode.vBoardScope, vBulle, kBulleClose, scaleTo(0), {.ease = Ease::QuadIn});
}

void TicTacToePlayer::hideCraie() { vCraie->setVisible(false); }

// The mode ---------------------------------------------------------------------------------------

TicTacToe::TicTacToe() : GameMode("TicTacToe", 2, 2, false)
{
    vRulesFacing = true;
    hidePuppets();
    cantQuitGameChoice();
}

std::optional<std::vector<int>> TicTacToe::standings() const
{
    if (vCells.size() != 9) return std::nullopt;
    std::vector<int> out;
    // Goes row by row, while vCells is filled column by column: the top row is read from indexes
    // 0, 3 and 6, as column 1, row -1 gives (1 + 1) * 3 + 0 = 6.
    for (int row = -1; row <= 1; ++row)
        for (int col = -1; col <= 1; ++col) out.push_back(vCells[size_t((col + 1) * 3 + (row + 1))]->vSide);
    return out;
}

void TicTacToe::showBG()
{
    if (Global::vMainBG) Global::vMainBG->setBG("bg/bg_tictactoe.jpg", false);
}

void TicTacToe::init()
{
    std::vector<ArtEntry> table = {
        modeart::roundButtonRow("button_back", "MenuButton_Quit", kButtonArt),
        {"cell_bg", "TicTacToeCellBG"},
        {"bulle_bg", "TicTacBulleBG"},
        {"gameiconbg", "GameIconBG"},
        {"button_random", "TicTacToe_Random", Transparent, {.scale = 1.2}},
        {"craie", "TicTac_Craie"},
        {"ardoise", "TicTac_Ardoise"},
        modeart::roundButtonRow("button_help", "MenuButton_Help", kButtonArt),
        modeart::rulesRow("txtGameModeTitle_2", "tictacHelp"),
        modeart::largeButtonRow("gameover", "txtGameOver"),
        {"particle", modeart::particleClass()},
    };
    // Each callback copies the key pointer. That is enough, because it points to a string literal,
    // which lives as long as the program.
    for (const char* key : {"tictacFirstInvite", "tictacInvitePlay", "tictacWait"})
        table.push_back({key, "TicTacBulleBulleText", Transparent, {.prepare = [key](MovieClip& text) {
                             modeart::setText(text, "txtMid", Global::getText(key), true, 0x000000);
                             modeart::hideChild(text, "txtLeft");
                         }}});
    table.push_back({"symbol", "TicTac_MiniSymbol"});
    std::weak_ptr<TicTacToe> weak = std::static_pointer_cast<TicTacToe>(self());
    convertMenuArt(Global::vImagesGameMode, table, vScope, [weak] {
        if (auto m = weak.lock()) m->start();
    });
}

void TicTacToe::start()
{
    // vStarted lets the set-up through once, so the cells and their results cannot be replaced in
    // the middle of a match.
    if (vStarted || vUsers.size() < 2) return;
    vStarted = true;
    if (Global::vStats) Global::vStats->Stats_Event("GameMode", "Start", "TicTac");
    for (auto& u : vUsers) u->vScore = 0;
    // Puts a computer opponent on side 1, where showFinal looks for it when it awards the
    // achievement. A human alone against it is thus side 0.
    if (vUsers[0]->isIA()) std::swap(vUsers[0], vUsers[1]);
    std::weak_ptr<TicTacToe> weak = std::static_pointer_cast<TicTacToe>(self());
    MyPuppet::prepareUsers({vUsers[0], vUsers[1]}, vScope.guard(std::function<void()>([weak] {
                               auto m = weak.lock();
                               if (!m) return;
                               m->vCells.clear();
                               for (int col = -1; col <= 1; ++col)
                                   for (int row = -1; row <= 1; ++row)
                                       m->vCells.push_back(std::make_unique<TicTacToeCell>(*m, col, row));
                               m->buildBoard();
                           })));
}

// The board -------------------------------------------------------------------------------------

void TicTacToe::clearDisplay()
{
    // Cancelled first, so that no delayed offer, final screen or bubble tween of the old board
    // runs against displays that are about to go.
    vBoardScope.cancel();
    vNextButton.reset();
    if (vCurScreen) vCurScreen->endVisit();
    vCurScreen.reset();
    vTapArea.reset();
    for (auto& cell : vCells) {
        cell->canPlay = false;
        cell->refreshGraf();
    }
    vPlayers.clear();
    vQuitBox.reset();
    removeChildren();
    // The cells outlive this layer, so their sprites are taken off it here; buildBoard adds them
    // to a new one.
    if (vCellsGraf) vCellsGraf->removeChildren();
}

// Returns the owner of every complete line, in table order, or nothing before the nine cells
// exist. One move can complete two lines through the same square, and the owner is then listed
// twice.
std::vector<int> TicTacToe::completeLines() const
{
    std::vector<int> owners;
    if (vCells.size() != 9) return owners;
    auto side = [this](int c, int r) { return vCells[size_t((c + 1) * 3 + (r + 1))]->vSide; };
    for (const Line& l : kLines) {
        const int s = side(l.c[0], l.r[0]);
        // Free squares have a negative side, so testing the first one keeps three free squares
        // from counting as a line.
        if (s >= 0 && side(l.c[1], l.r[1]) == s && side(l.c[2], l.r[2]) == s) owners.push_back(s);
    }
    return owners;
}

void TicTacToe::buildBoard()
{
    if (vLeaving || vCells.size() != 9) return;
    clearDisplay();
    isHelp = false;

    auto board = Sprite::make();
    board->name = "board";
    auto slate = modeart::player(Global::vImagesGameMode, "ardoise");
    slate->setPosition(kBoardX, kBoardY);
    board->addChild(slate);
    for (int side = 0; side < 2; ++side) {
        auto symbol = modeart::player(Global::vImagesGameMode, "symbol", side + 1);
        const Vec2 at = side == 0 ? kSymbol0 : kSymbol1;
        symbol->setPosition(at.x, at.y);
        board->addChild(symbol);
    }
    addChild(board);

    vCellsGraf = Sprite::make();
    vCellsGraf->name = "cells";
    for (auto& cell : vCells) {
        cell->canPlay = false;
        cell->refreshGraf();
        vCellsGraf->addChild(cell->vGrafBG);
        vCellsGraf->addChild(cell->vGraf);
    }
    addChild(vCellsGraf);

    vCurScreen = Screen::create(Global::vImagesGameMode);
    addChild(vCurScreen);
    std::weak_ptr<TicTacToe> weak = std::static_pointer_cast<TicTacToe>(self());
    // The reference captures serve only inside buildBoard. The tap callback copies the weak
    // pointer and the member pointer, so it neither dangles nor keeps the mode alive.
    auto button = [&](const std::string& key, const std::string& name, Vec2 at, double turn, void (TicTacToe::*fn)()) {
        auto holder = Sprite::make();
        holder->name = name;
        holder->addChild(modeart::player(Global::vImagesGameMode, key));
        vCurScreen->addButtonSprite(holder, at,
                                    [weak, fn](const std::any&) {
                                        if (auto m = weak.lock()) ((*m).*fn)();
                                    },
                                    {}, true);
        holder->setRotation(turn);
    };
    button("button_back", "back", kBack, 0, &TicTacToe::askQuitMode);
    button("button_help", "help0", kHelp0, 0, &TicTacToe::showHelp);
    button("button_help", "help1", kHelp1, 180, &TicTacToe::showHelp);

    vPlayers.clear();
    for (int side = 0; side < 2; ++side) vPlayers.push_back(std::make_unique<TicTacToePlayer>(*this, side));

    const auto lines = completeLines();
    if (!lines.empty()) {
        vWonSide = lines.front();
        for (auto& p : vPlayers) p->hideCraie();
        for (const Line& l : kLines) {
            const int s = cellAt(l.c[0], l.r[0]).vSide;
            if (s < 0 || cellAt(l.c[1], l.r[1]).vSide != s || cellAt(l.c[2], l.r[2]).vSide != s) continue;
            for (int i = 0; i < 3; ++i) cellAt(l.c[i], l.r[i]).doHighlight();
        }
        // In the board's scope: if the screen is left before the 2 s are over, the final screen is
        // dropped, and the next buildBoard finds the line again and restarts the wait.
        tweens().delayedCall(vBoardScope, kFinalDelay, [weak] {
            if (auto m = weak.lock()) m->showFinal();
        });
        return;
    }
    // A board that follows a played square bumps it and waits 2 s before the offer. Forgetting the
    // square here lets a later rebuild, which has no new result to show, offer the move at once.
    // While the centre is still free, after an opening without a winner, there is no wait either.
    if (vCellPlayed && cellAt(0, 0).vSide >= 0) {
        vCellPlayed->doHighlight();
        vCellPlayed = nullptr;
        tweens().delayedCall(vBoardScope, kOfferDelay, [weak] {
            if (auto m = weak.lock()) m->offerMove();
        });
        return;
    }
    offerMove();
}

void TicTacToe::offerMove()
{
    // vCellLaunched keeps the squares closed on a board that is built after a move was launched
    // and before its game has been dealt with.
    if (vLeaving || vCellLaunched || vCells.size() != 9 || vPlayers.size() != 2) return;
    if (auto area = modeart::clip("WhiteFull")) {
        area->name = "taparea";
        area->setAlpha(kTapAlpha);
        area->setPosition(kTapCorner.x, kTapCorner.y);
        area->setWidth(kTapSize);
        area->setHeight(kTapSize);
        std::weak_ptr<TicTacToe> weak = std::static_pointer_cast<TicTacToe>(self());
        // One listener takes the taps for the whole board, and onBoardTap finds the square. Its
        // scope ends with the board, so an old area cannot launch a move.
        area->addListener(Global::vDebug ? EventType::Click : EventType::TouchTap, vBoardScope, [weak](const Event& e) {
            if (auto m = weak.lock()) m->onBoardTap(e.stageX, e.stageY);
        });
        addChild(area);
        vTapArea = area;
    }

    TicTacToeCell& centre = cellAt(0, 0);
    if (centre.vSide < 0) {
        // The opening: nobody is to move; any tap on the centre plays it.
        centre.showFirstButton(-1);
        centre.canPlay = true;
        // The spinning centre is what starts the next game now.
        vNextButton = centre.vGraf;
        for (auto& p : vPlayers) p->showText("tictacFirstInvite");
        return;
    }
    // Either 0 or 1 here: afterGame gives the centre an owner and sets vTurn in the same step, so
    // an owned centre means the opening is over.
    const int mover = vTurn;
    vPlayers[size_t(mover)]->showText("tictacInvitePlay");
    vPlayers[size_t(1 - mover)]->showText("tictacWait");
    if (auto& puppet = vPlayers[size_t(mover)]->vPuppet) puppet->animWin();
    if (vUsers[size_t(mover)]->isIA()) {
        // One choice per move, even when the board is built again before it comes.
        if (vIAChoicePending) return;
        vIAChoicePending = true;
        std::weak_ptr<TicTacToe> weak = std::static_pointer_cast<TicTacToe>(self());
        // The number of the move this choice is meant for; launchCell raises vMove, which makes a
        // late choice void.
        const uint64_t move = vMove;
        tweens().delayedCall(vScope, kComputerDelay, [weak, move] {
            if (auto m = weak.lock()) m->chooseForComputer(move);
        });
        return;
    }
    // The mover may take a free square or attack one the opponent holds; only his own are closed.
    // With squares owned 0, 1 and free, mover 0 can tap the last two.
    for (auto& cell : vCells) cell->canPlay = cell->vSide != mover;
}

void TicTacToe::onBoardTap(double stageX, double stageY)
{
    // Taps arrive in stage coordinates while the cells' positions are in the mode's, so the point
    // is converted before the test.
    const Vec2 p = globalToLocal({stageX, stageY});
    for (auto& cell : vCells)
        if (cell->onHit(p)) return;
}

void TicTacToe::chooseForComputer(uint64_t move)
{
    if (move != vMove || vLeaving || vCellLaunched || vTurn < 0) return;
    vIAChoicePending = false;
    std::vector<TicTacToeCell*> open;
    for (auto& cell : vCells)
        if (cell->vSide != vTurn) open.push_back(cell.get());
    if (open.empty()) return;
    const double r = Runtime::get().random().next();
    // Scales the random number to an index: with 8 open squares 0.5 gives 4. The upper bound keeps
    // a value that reaches 8 on the last square, 7.
    launchCell(*open[std::min(open.size() - 1, size_t(r * double(open.size())))]);
}

void TicTacToe::launchCell(TicTacToeCell& cell)
{
    // A single move gets through until afterGame's delayed step clears vCellLaunched, whether it
    // comes from a tap or from the computer.
    if (vLeaving || vCellLaunched || vUsers.size() < 2) return;
    vCellLaunched = true;
    vIAChoicePending = false;
    vNextButton.reset();
    ++vMove;
    vCellPlayed = &cell;
    if (Global::vGenericSound) Global::vGenericSound->gamepick();
    const int mover = vTurn;
    // Until somebody has won a game there is no side to favour, so the game is drawn at random.
    // This holds for the opening and its repeats after a draw, when vTurn is still negative and
    // must not be used as an index.
    if (cell.isVoid() && vLastSideWin == -1) {
        vGameChoice = CHOICE_RANDOM;
    } else if (cell.isVoid()) {
        vGameChoice = CHOICE_LOSER;
        // The scores only serve the choice that follows: the mover gets 0 and the opponent 1,
        // whatever the board looks like. With mover 1, user 1 has 0 and user 0 has 1.
        vUsers[size_t(mover)]->vScore = 0;
        vUsers[size_t(1 - mover)]->vScore = 1;
        cell.showFirstButton(mover);
    } else {
        vGameChoice = CHOICE_GAMEFIXED;
        // A contested square is fought over with the game it was won with.
        vGameFixed = cell.vGame;
    }
    cell.doHighlight();
    for (auto& c : vCells) c->canPlay = false;
    for (auto& p : vPlayers) p->closeBulle();
    if (vTapArea) vTapArea->mouseEnabled = false;
    std::weak_ptr<TicTacToe> weak = std::static_pointer_cast<TicTacToe>(self());
    // Runs in vScope, because a board rebuilt during this second would cancel a timer of
    // vBoardScope and the launched move would never start.
    tweens().delayedCall(vScope, kDuelDelay, [weak] {
        if (auto m = weak.lock()) m->startCellDuel();
    });
}

void TicTacToe::startCellDuel()
{
    if (vLeaving) return;
    // This also takes away an open rules screen or quit question.
    clearDisplay();
    isHelp = false;
    vChoiceCancelled = false;
    startDuel(vUsers[0], vUsers[1]);
}

// After a game ------------------------------------------------------------------------------------

void TicTacToe::onGameChoiceCancelled()
{
    // Set before the base class acts, so that afterGame finds the flag even if it is called from
    // within that step.
    vChoiceCancelled = true;
    GameMode::onGameChoiceCancelled();
}

void TicTacToe::afterGame(bool finished, double score1, double score2)
{
    // The outcome is taken at once; the board that shows it is built 0.5 s later.
    const bool opening = vTurn < 0;
    const bool cancelled = vChoiceCancelled;
    vChoiceCancelled = false;
    if (finished && score1 != score2) {
        const int winner = score1 > score2 ? 0 : 1;
        // The winner takes the square even if the other side held it, and vLastGame becomes its
        // game. A draw or an unfinished game leaves owner and game alone.
        if (vCellPlayed) {
            vCellPlayed->setSide(winner);
            if (vLastGame) vCellPlayed->setGame(vLastGame);
        }
        vLastSideWin = winner;
        // The loser of the opening moves next, and from then on the turn alternates whoever wins.
        // If side 0 wins the opening, side 1 moves, then side 0. An opening without a winner
        // leaves vTurn negative, so the centre is offered again.
        vTurn = opening ? 1 - winner : 1 - vTurn;
    } else if ((finished || cancelled) && !opening) {
        // A draw, or a choice cancelled in the duel intro, passes the move; a game that was
        // quit keeps it.
        vTurn = 1 - vTurn;
    }
    std::weak_ptr<TicTacToe> weak = std::static_pointer_cast<TicTacToe>(self());
    tweens().delayedCall(vScope, kAfterGameDelay, [weak] {
        auto m = weak.lock();
        if (!m || m->vLeaving) return;
        // Released just before the board is built, since offerMove returns without offering
        // anything while the flag is set.
        m->vCellLaunched = false;
        m->buildBoard();
    });
}

// Final screen, rules, quit ---------------------------------------------------------------------

void TicTacToe::showFinal()
{
    if (vLeaving || vWonSide < 0 || vPlayers.size() != 2) return;
    isWinner = true;
    for (int side = 0; side < 2; ++side) {
        auto& puppet = vPlayers[size_t(side)]->vPuppet;
        if (!puppet) continue;
        puppet->playAnim(side == vWonSide ? MyPuppet::ANIM_WIN : MyPuppet::ANIM_LOSE);
        tweens().to(vBoardScope, puppet, kFinalSlide, {{Prop::X, 320}, {Prop::ScaleX, 1}, {Prop::ScaleY, 1}});
        // Raised to the top of the mode's children, as both puppets slide to x 320 at full size
        // and would otherwise be covered by the displays added later.
        setChildIndex(puppet.get(), numChildren() - 1);
    }
    showRandomParticle();
    // The button stands above the puppets, on a layer of its own.
    auto top = Screen::create(Global::vImagesGameMode);
    addChild(top);
    auto over = Sprite::make();
    over->name = "gameover";
    over->addChild(modeart::player(Global::vImagesGameMode, "gameover"));
    std::weak_ptr<TicTacToe> weak = std::static_pointer_cast<TicTacToe>(self());
    top->addButtonSprite(over, kCentre,
                         [weak](const std::any&) {
                             if (auto m = weak.lock()) m->askQuitMode();
                         },
                         {}, true);
    // Only a win of side 0 over a computer on side 1 counts. The key ends in the computer's level,
    // so level 3 reports "tictac_3".
    if (vWonSide == 0 && vUsers[1]->isIA() && Global::vAchieve)
        Global::vAchieve->onAchievDone("tictac_" + std::to_string(vUsers[1]->vIA));
}

void TicTacToe::newScreen()
{
    // The board is taken down before the base class changes the screen, so its timers and
    // listeners are already gone by then. Owners, turn and a launched move are kept.
    clearDisplay();
    GameMode::newScreen();
}

} // namespace vyra
