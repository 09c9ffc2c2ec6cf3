/*
 * Runs a match on the ball board: it deals both sides the same sequences, shows the balls, scores
 * their lines and steers the computer. Once the art is converted, prepareGame builds players,
 * board and layers. Each frame moves the balls first, then lets the players act, then ends the
 * game if the board is full. checkScore turns the board's lines into points, labels and particles,
 * and sends the cleared balls through a pulse and a flight to the scoring side's puppet. The rules
 * stay in vBoard; pictures hang on the balls as vGraf and can be null, so they are tested before
 * use.
 */
#include "Games/Game102/Game102.hpp"

#include <cmath>

#include "Games/Common/ArtTable.hpp"
#include "Games/Common/ScoreLabel.hpp"
#include "Global.hpp"
#include "Games/ModeLink.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(102, vyra::game102::Game102, {.variant = 1, .iaEval = 4, .statId = "MirrorMatch", .version = "0.1.6"});

namespace vyra::game102 {

namespace {
/// The longest line a label is made for.
constexpr int kLabelMaxLine = 15;
constexpr int kLabelScoreFrame = 3;
constexpr int kLabelLostFrame = 2;
constexpr double kBurstPower = 0.2;
constexpr double kBurstSpeed = 0.7;
constexpr double kPulseScale = 1.3;
constexpr double kPulseStep = 0.15;
constexpr int kPulseRepeats = 3;
/// A cleared ball flies to this point beside the scoring side's puppet, toward the centre.
constexpr double kFlightOffset = 90;
constexpr double kFlightSpeed = 1200;
constexpr double kFlightGrow = 1.2;

// Side 0's point; showHandHelp mirrors the height for side 1, from 0.9 to 0.1 of the field.
constexpr Vec2 kHelpPoint{0.45 * Game102::kWidth, 0.9 * Game102::kHeight};
constexpr double kIATapSeconds = 0.2;
constexpr double kOffField = -100;
} // namespace

// Set-up --------------------------------------------------------------------------------------

void Game102::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // Each handicap level lowers that side's own target by kHandicapStep.
    vInterface->setScoreMax(kTarget - kHandicapStep * getHandicap(0), kTarget - kHandicapStep * getHandicap(1));
    iaSetSpeed(kIASpeed);

    const bool halloween = Global::getPeriod() == "halloween";
    std::vector<ArtEntry> table = {
        {"bg", "G102_BG", Opaque},
        {"balls", "G102_Balls"},
        {"triangle", "G102_Triangle", Transparent, {.scale = vScaleGrafAutoShoot}},
        {"triangleborder", "G102_TriangleBorder", Transparent, {.scale = vScaleGrafAutoShoot}},
    };
    for (int color = 1; color <= kBadBall; ++color)
        table.push_back({"particle_" + std::to_string(color), "G102_Particle" + std::to_string(color)});
    // Loaded under the same period test that sets vColorAlt in prepareGame; the two have to agree.
    if (halloween) table.push_back({"particle_6", "G102_Particle6"});
    // The keys carry the points, 45 for three balls up to 1125 for fifteen, and removeBalls builds
    // the same keys from calcScore. A straight line can't exceed the 8 rows of the board, so every
    // line has its label.
    for (int n = kLineMin; n <= kLabelMaxLine; ++n) {
        const std::string v = std::to_string(calcScore(n));
        table.push_back(scoreLabelRow("infoscore" + v, v, kLabelScoreFrame));
        table.push_back(scoreLabelRow("infolost" + v, "-" + v, kLabelLostFrame));
    }
    // prepareGame fetches converted pictures, so it has to wait for this callback, and the game is
    // reported ready only after it.
    convertArt(std::move(table), [this] {
        prepareGame();
        onGameReady();
    });
}

void Game102::prepareGame()
{
    vPlayers[0] = std::make_unique<Player>(*this, 0);
    vPlayers[1] = std::make_unique<Player>(*this, 1);

    // Seeds Toolz before preFillCells shuffles the opening colours with it.
    kit::Toolz::setSeed(std::floor(1000000 * chance()));
    const Sequences seq = Sequences::draw(iaChance);
    vBadColor = seq.badColor;
    vColorAlt = -1;
    // Takes the first colour of the sequence, or the second when the first is 5: a start of 5 3
    // gives 3. Outside this period it stays -1.
    if (Global::getPeriod() == "halloween") vColorAlt = seq.colors[0] != kBadBall ? seq.colors[0] : seq.colors[1];
    // Both players get the same lists, so neither side is dealt better balls.
    for (auto& player : vPlayers) {
        player->initSeqColor(seq.colors);
        player->initSeqCol(seq.columns);
    }

    // A fresh board drops the balls of an earlier round, and vCarieDone starts false again because
    // it decides the achievement at the end.
    vBoard = Board();
    vCarieDone = false;
    if (auto bg = image("bg")) vGame->addChild(kit::bitmapClip::create(bg));
    // Later children are drawn on top: background, shooting layer, balls, then the puppets.
    vLayerShoot = Sprite::make();
    vLayerGame = Sprite::make();
    vGame->addChild(vLayerShoot);
    vGame->addChild(vLayerGame);

    for (int side = 0; side < 2; ++side) {
        auto puppet = ModeLink::get().puppet(side, 1);
        // Stored even when null, which is why later uses of vPuppets test the pointer.
        vPuppets[side] = puppet;
        if (!puppet) continue;
        puppet->setScale(kPuppetScale);
        if (side == 0) {
            puppet->setPosition(kPuppetX, kPuppetY);
        } else {
            puppet->setPosition(kPuppetX, kHeight - kPuppetY);
            puppet->setRotation(180);
        }
        vGame->addChild(puppet);
    }
    // Comes last because it needs the new board and vLayerGame.
    preFillCells(vBadColor);
}

// Six colours are shuffled and the first five laid on each side's inner row. Side 1 gets them in
// reverse, column 0 on side 0 matching column 4, so both players see the same row from their own
// end. No colour appears more than twice in a row and only two rows are filled, so play starts
// without a line.
void Game102::preFillCells(int badColor)
{
    auto colors = openingColors(badColor);
    const auto shuffled = kit::Toolz::shuffleTab(colors);
    for (int c = 0; c < kNbCol; ++c) {
        const int color = shuffled[size_t(c)];
        for (int side = 0; side < 2; ++side) {
            const int col = side == 0 ? c : kNbCol - 1 - c;
            auto ball = vBoard.placeBall(side, color, col, innerRow(side));
            ball->vGraf = ballGraf(side, color);
            // Without art the ball still lies on the board and counts in the rules; it only has no
            // picture.
            if (!ball->vGraf) continue;
            refreshPos(*ball);
            vLayerGame->addChild(ball->vGraf);
        }
    }
    // Balls were added to the list only, so the cells must be rebuilt before anything reads them.
    vBoard.initCells();
}

void Game102::setPos(DisplayObject& object, double col, double row) const
{
    object.setPosition(cellX(col), cellY(row));
}

void Game102::refreshPos(const Ball& ball) const
{
    if (ball.vGraf) setPos(*ball.vGraf, ball.vCol, ball.vRow);
}

std::shared_ptr<kit::bitmapClip> Game102::ballGraf(int side, int color) const
{
    auto art = image("balls");
    if (!art) return nullptr;
    auto graf = kit::bitmapClip::create(art);
    graf->gotoAndStop(grafFrame(color));
    if (side == 1) graf->setRotation(180);
    return graf;
}

BallPtr Game102::addNewBall(int side, int color, int col)
{
    auto ball = vBoard.addBall(side, color, col);
    ball->vGraf = ballGraf(side, color);
    if (ball->vGraf) {
        refreshPos(*ball);
        // Index 0 puts the new ball behind those already in the layer.
        vLayerGame->addChildAt(ball->vGraf, 0);
    }
    return ball;
}

void Game102::showHandHelp()
{
    for (int side = 0; side < 2; ++side)
        if (sideNeedHelp(side))
            vInterface->handShortTap(side, side == 0 ? kHelpPoint : Vec2{kHelpPoint.x, kHeight - kHelpPoint.y});
}

// Play ----------------------------------------------------------------------------------------

void Game102::onEventDown(const MyTouch& touch)
{
    MyTouch onBoard = touch;
    // Takes back the 40-unit shift of the drawing, so players get grid coordinates: a touch at x =
    // 67, the middle of the first column as drawn, becomes 107 = 57 + 50.
    onBoard.x -= kGlobalDeltaX;
    for (auto& player : vPlayers)
        if (player) player->onMDown(onBoard);
}

void Game102::onFrame(double dt)
{
    // Loops over a copy of the list, so it stays valid even if vBalls changes on the way. Balls
    // move before players act, so players work with this frame's positions.
    for (const auto& ball : std::vector<BallPtr>(vBoard.vBalls)) {
        ball->update(dt);
        refreshPos(*ball);
    }
    for (auto& player : vPlayers)
        if (player) player->onFrame(dt);
    checkBoardFull();

    // -1 means nobody leads, and both puppets then look normal.
    const int leader = vInterface->getWinner();
    for (int side = 0; side < 2; ++side)
        if (const auto& puppet = vPuppets[side])
            puppet->changeFace(leader == -1     ? MyPuppet::FACE_NORMAL
                               : leader == side ? MyPuppet::FACE_HAPPY
                                                : MyPuppet::FACE_SAD);
}

bool Game102::checkScore(int side)
{
    // The balls of each line, taken before the check clears them.
    vBoard.initCells();
    // check empties the cells and lets go of their balls, so the copy is the only way back from a
    // line's cells to its balls. It matches the lines because check rebuilds the same cells from
    // unchanged balls.
    const Cells before = vBoard.vCells;
    const Board::Check result = vBoard.check();
    for (const Line& line : result.lines) {
        std::vector<BallPtr> balls;
        for (auto [c, r] : line.cells) balls.push_back(before[size_t(c)][size_t(r)].ball);
        removeBalls(line, side, balls);
    }
    // Done once per ball, whereas the loop above visits a ball on two lines twice. Balls from both
    // halves go to the side being scored.
    for (const auto& ball : result.cleared) removeBall(ball, side);
    return !result.cleared.empty();
}

void Game102::removeBalls(const Line& line, int side, const std::vector<BallPtr>& lineBalls)
{
    auto& particles = kit::particleManager::getInstance();
    for (size_t i = 0; i < line.cells.size(); ++i) {
        const auto [c, r] = line.cells[i];
        // lineBalls runs parallel to line.cells; the line's colour stands in where a ball is
        // missing.
        const int color = lineBalls[i] ? lineBalls[i]->vColor : line.color;
        if (auto art = image("particle_" + std::to_string(grafFrame(color))))
            particles.showParticles(*vGame, Point{kPos0X + kCellSize * c, kPos0Y + kCellSize * r}, art,
                                    {.power = kBurstPower, .side = side, .speed = kBurstSpeed});
    }

    // The sour ball's lines cost what the others bring.
    const int value = calcScore(line.size());
    const bool lost = line.color == kBadBall;
    vInterface->addScoreSide(side, lost ? -value : value);
    sfxGood();

    double meanCol = 0;
    double meanRow = 0;
    for (auto [c, r] : line.cells) {
        meanCol += c;
        meanRow += r;
    }
    meanCol /= line.size();
    meanRow /= line.size();
    const std::string key = (lost ? "infolost" : "infoscore") + std::to_string(value);
    // The label stands at the mean of the cells: columns 1 to 3 on row 4 give (267, 530). Side 1's
    // is turned by 180 degrees.
    showScoreLabel(*this, key, {cellX(meanCol), cellY(meanRow)}, side * 180.0);
    if (const auto& puppet = vPuppets[side]) puppet->animGood();
}

void Game102::removeBall(const BallPtr& ball, int side)
{
    // After a check the ball is already off the board and this finds nothing; it matters for a
    // ball that is still listed.
    vBoard.deleteBall(ball);
    // Set before the picture test, so the achievement rule holds even when a ball has no picture.
    if (side == 0 && ball->vColor == kBadBall) vCarieDone = true;
    auto graf = ball->vGraf;
    if (!graf) return;
    // Raised above the other balls so that it isn't covered while it pulses and flies.
    vLayerGame->setChildIndex(graf.get(), vLayerGame->numChildren() - 1);
    std::weak_ptr<kit::bitmapClip> weak = graf;
    tweens().to(scope(), graf, kPulseStep, {{Prop::Scale, kPulseScale}},
                {.repeat = kPulseRepeats, .yoyo = true, .onComplete = [this, weak, side] {
                     if (auto g = weak.lock()) sendToSide(g, side);
                 }});
}

void Game102::sendToSide(const std::shared_ptr<kit::bitmapClip>& graf, int side)
{
    const Vec2 target{kPuppetX, side == 0 ? kPuppetY - kFlightOffset : kHeight - kPuppetY + kFlightOffset};
    const double distance = std::hypot(target.x - graf->x(), target.y - graf->y());
    // Speed is fixed, so time follows distance: 600 units take 0.5 s, with 0.25 s of growing and
    // 0.25 s of shrinking to nothing. The picture leaves the layer when the move ends.
    const double duration = distance / kFlightSpeed;
    std::weak_ptr<kit::bitmapClip> weak = graf;
    tweens().to(scope(), graf, duration, {{Prop::X, target.x}, {Prop::Y, target.y}}, {.onComplete = [weak] {
                    if (auto g = weak.lock()) g->removeFromParent();
                }});
    tweens().to(scope(), graf, duration / 2, {{Prop::Scale, kFlightGrow}}, {.ease = Ease::QuadOut});
    tweens().to(scope(), graf, duration / 2, {{Prop::Scale, 0}}, {.ease = Ease::QuadIn, .delay = duration / 2});
}

void Game102::checkBoardFull()
{
    if (vBoard.isFull()) onGameOver();
}

// The computer ------------------------------------------------------------------------------

void Game102::onFrameIA(double)
{
    // Needs prepareGame to have run, since the player is used without a null test.
    Player& me = *vPlayers[1];
    if (!iaCanPlay() || !me.vNextBall) return;
    int best = -1;
    int bestValue = -1;
    for (int col = 0; col < kNbCol; ++col) {
        if (!vBoard.iaCanPlayInCol(col)) continue;
        const int value = vBoard.calcScoreFake(col, me.vNextBall->vColor);
        // Only a strictly better value replaces the choice, so ties go to the lowest column: -3 0
        // 3 3 0 picks column 2. Starting at -1 keeps losing columns from being chosen.
        if (value > bestValue) {
            bestValue = value;
            best = col;
        }
    }
    // When nothing scores, a random column replaces the first one that gave 0; chance 0.5 gives
    // floor(2.5) = 2.
    if (bestValue == 0) best = int(std::floor(kNbCol * chance()));
    // Still -1 means that no column was open or all open ones would lose points, and the tap goes
    // outside the field.
    if (bestValue < 0)
        iaDoTap(kOffField, kOffField, kIATapSeconds);
    else
        iaDoTap(cellX(best), cellY(0), kIATapSeconds);
}

// The end -----------------------------------------------------------------------------------

void Game102::onEndGame(int winner)
{
    // The board's puppets cheer or sulk until the result curtain comes; in a draw both sulk.
    endPoses(vPuppets[0].get(), vPuppets[1].get(), winner);
    // Needs a win by side 0 without having cleared a ball of colour 5 in this game.
    if (winner == 0 && !vCarieDone) submitAchieve();
}

void Game102::addHashState(StateHash& hash) const
{
    hash.add(vBadColor, vColorAlt, vCarieDone, int64_t(vBoard.vBalls.size()));
    // Balls are added in list order, so the same balls in another order can give another hash.
    // Pictures are left out.
    for (const auto& b : vBoard.vBalls) {
        hash.add(b->vSide, b->vCol, b->vColor, b->vRow, b->vRowFinal, b->vFalling);
    }
    for (const auto& p : vPlayers) {
        if (!p) continue;
        // Colour and column share one number, colour 3 in column 2 giving 32; columns stay below
        // 10, so two pairs can't collide, and -1 stands for no next ball.
        hash.add(p->isShooting, p->vBallsMade, p->vAutoShoot.timerMax, p->vAutoShoot.timerDone,
                 p->vAutoShoot.mode, p->vNextBall ? p->vNextBall->vColor * 10 + p->vNextBall->vCol : -1);
    }
}

} // namespace vyra::game102
