/*
 * Runs the match: it builds the field once the art is converted, turns touches in two corner zones
 * into jumps, and in each frame moves the logs, then the frogs, then settles meetings. The list
 * vPlayers is the shared state. Touches and the computer ask canJump() before acting on it, while
 * frogs add and remove entries through afterPlayerMove() and removePlayer() in the middle of a
 * frame, so loops that can cause such a change walk a copy.
 */
#include "Games/Game133/Game133.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Field.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"

VYRA_REGISTER_GAME(133, vyra::game133::Game133, {.variant = 1, .iaEval = 5, .statId = "Frogger", .music = 105, .version = "0.0.1"});

namespace vyra::game133 {

namespace {
/// The river rows, top to bottom: row number, y, drift and the side they are drawn for.
struct RowPlan {
    int row;
    double y;
    int dir;
    int side;
};
// The order matters: getLineFromNum() uses an entry's index here as the index into vLines.
// Neighbouring rows lie 180 apart and drift in opposite directions.
constexpr RowPlan kRows[] = {{2, 210, -1, 1}, {1, 390, 1, 1}, {-1, 570, -1, 0}, {-2, 750, 1, 0}};
constexpr double kBankY = 0.06;
constexpr double kBeyondY = 0.06;
constexpr double kWinLift = 30;
constexpr double kIATapSeconds = 0.2;
} // namespace

double Game133::getPosLine(int row)
{
    switch (row) {
    case 4: return -kBeyondY * field::kHeight;
    case 3: return kBankY * field::kHeight;
    case -3: return (1 - kBankY) * field::kHeight;
    case -4: return (1 + kBeyondY) * field::kHeight;
    default:
        for (const RowPlan& plan : kRows)
            if (plan.row == row) return plan.y;
        // A number that names no row, such as 0, ends here.
        return 0;
    }
}

Line* Game133::getLineFromNum(int row) const
{
    // The size test gives null while a row is not built yet; callers treat that like a row with no
    // log in reach.
    for (size_t i = 0; i < std::size(kRows); ++i)
        if (kRows[i].row == row && i < vLines.size()) return vLines[i].get();
    return nullptr;
}

std::vector<int> Game133::makeSequence()
{
    std::vector<int> seq;
    seq.reserve(kSeqLength);
    for (int i = 0; i < kSeqLength; ++i) {
        // Draws 1 to vNbType, with min() catching a random value of 1.0, then turns 1 into 2.
        // Length 2 thus comes from two draws and a longer one from a single draw, and nothing is
        // one step long.
        const int n = 1 + std::min(Tronc::vNbType - 1, int(std::floor(kit::Toolz::random() * Tronc::vNbType)));
        seq.push_back(n == 1 ? 2 : n);
    }
    return seq;
}

// Set-up --------------------------------------------------------------------------------------

void Game133::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // A handicap lowers the side's own target: with a handicap of 2, three points are enough.
    vInterface->setScoreMax(kTarget - getHandicap(0), kTarget - getHandicap(1));
    vJumps = {};
    const bool halloween = Global::getPeriod() == "halloween";
    convertArt({{"bg", "G133_BG", Opaque},
                {"tronc", halloween ? "G133_Tronc_Halloween" : "G133_Tronc", Opaque},
                {"tronc_water", "G133_Water", Transparent, {.puppet = true}},
                {"button", "G133_Button", Transparent, {.puppet = true}},
                {"particle_water", "G133_ParticleWater"},
                {"particle_win", "G133_ParticleWin"}},
               [this] {
                   // The buttons and logs fetch their images while they are built, so the set-up
                   // waits for this callback, and the game is reported ready only after it.
                   prepareGame();
                   onGameReady();
               });
}

void Game133::prepareGame()
{
    // The layers must exist before the frogs and rows, whose constructors attach their sprites to
    // them and leave them unattached when a layer is null.
    for (auto* layer : {&layerBG, &layerParticle, &layerWater, &layerPuppet}) {
        *layer = Sprite::make();
        vGame->addChild(*layer);
    }
    if (auto bg = image("bg")) layerBG->addChild(kit::bitmapClip::create(bg));
    for (int side = 0; side < 2; ++side) {
        auto art = image("button");
        // Without art the button is just not drawn; touches are measured from vPosButton and still
        // count.
        if (!art) continue;
        auto button = kit::bitmapClip::create(art);
        button->gotoAndStop("release");
        if (side == 0) {
            button->setPosition(field::kWidth - kButtonInset.x, field::kHeight - kButtonInset.y);
        } else {
            button->setPosition(kButtonInset.x, kButtonInset.y);
            button->setRotation(180);
        }
        layerBG->addChild(button);
        vButton[side] = button;
    }
    vPlayers.clear();
    // The first frogs skip the hidden stage, so doJump() need not wait for them.
    addPlayer(0, false);
    addPlayer(1, false);
    vLines.clear();
    for (const RowPlan& plan : kRows) vLines.push_back(std::make_unique<Line>(*this, plan.y, plan.dir, makeSequence(), plan.side));
}

void Game133::showHandHelp()
{
    const Vec2 tap{kTutorialTap.x * field::kWidth, kTutorialTap.y * field::kHeight};
    if (sideNeedHelp(0)) vInterface->handShortTap(0, tap);
    if (sideNeedHelp(1)) vInterface->handShortTap(1, getSym(tap));
}

// Frogs ---------------------------------------------------------------------------------------

bool Game133::canJump(int side) const
{
    // A side without frogs passes too. Sunken frogs need no test, as fall() has taken them off the
    // list.
    return std::none_of(vPlayers.begin(), vPlayers.end(), [side](const auto& frog) {
        return frog->vSide == side && (frog->vPushDir || frog->hasWon || frog->vJumping);
    });
}

void Game133::doJump(int side)
{
    const auto mine = [side](const auto& frog) { return frog->vSide == side; };
    // Otherwise a frog still at alpha 0 would jump with the rest, and appear() would start its
    // slide in the middle of that jump.
    if (std::any_of(vPlayers.begin(), vPlayers.end(), [&](const auto& frog) { return mine(frog) && frog->isHidden(); }))
        return;
    bool jumped = false;
    for (const auto& frog : std::vector(vPlayers))
        if (mine(frog) && !frog->hasWon) {
            frog->startJump();
            jumped = true;
        }
    if (!jumped) return;
    // Counts joint jumps, not frogs: three frogs leaping together add 1.
    ++vJumps[side];
    sfxPlay("g133_jump");
}

void Game133::addPlayer(int side, bool later)
{
    auto frog = std::make_shared<Player>(*this, side, 0);
    vPlayers.push_back(frog);
    if (!later) return;
    frog->hide();
    // The callback holds the frog, which may be off the list before it fires.
    delayedCall(vDelayBeforeAppear, [frog] { frog->appear(); });
}

void Game133::afterPlayerMove(int side)
{
    if (isGameOver()) return;
    bool any = false, allJumped = true;
    for (const auto& frog : vPlayers) {
        if (frog->vSide != side) continue;
        any = true;
        allJumped = allJumped && frog->oneJumpDone;
    }
    // An empty side gets a frog at once. Otherwise, when two frogs land in the same frame, the
    // first call finds the other still in the air and adds nothing; the second call adds one. That
    // new frog has oneJumpDone false, so no further spare joins it until it has jumped.
    if (!any || (allJumped && canJump(side))) addPlayer(side);
}

void Game133::removePlayer(const Player& frog)
{
    const auto it = std::find_if(vPlayers.begin(), vPlayers.end(), [&](const auto& p) { return p.get() == &frog; });
    // This drops only the list's reference; a frog that removes itself holds its own for the work
    // still to do. A frog no longer listed is ignored.
    if (it != vPlayers.end()) vPlayers.erase(it);
}

void Game133::onTroncGone(const Tronc& log)
{
    // dropTronc() can sink a frog and so erase it from vPlayers, hence the copy.
    for (const auto& frog : std::vector(vPlayers)) frog->dropTronc(log);
}

void Game133::addParticleWater(int side, double x, double y)
{
    auto art = image("particle_water");
    if (!art || !layerParticle) return;
    kit::particleManager::getInstance().showParticles(
        *layerParticle, Point{x, y}, art,
        {.power = 1, .side = side, .fast = false, .sided = false, .spin = true, .endless = false, .speed = 0.2});
}

void Game133::addParticleWin(int side, double x, double y)
{
    auto art = image("particle_win");
    if (!art || !layerParticle) return;
    // The burst is placed 30 further along the frog's way, past the bank line.
    kit::particleManager::getInstance().showParticles(
        *layerParticle, Point{x, side == 0 ? y - kWinLift : y + kWinLift}, art,
        {.power = 1.2, .side = side, .fast = true, .sided = false, .spin = true, .endless = false, .speed = 0.2});
}

// The frame -----------------------------------------------------------------------------------

void Game133::onFrame(double dt)
{
    // Logs go first, so a riding frog takes its x from this frame's log position, and a frog on a
    // vanishing log has let go of it before its own step.
    for (auto& line : vLines) line->onFrame(dt);
    // A frog added during this walk takes its first step in the next frame.
    for (const auto& frog : std::vector(vPlayers)) frog->onFrame(dt);
    // Meetings, in list order: the frogs knocked off leave the list as it is walked.
    const auto frogs = vPlayers;
    // Each pair is tested once. The break ends frog i's turn after one knock, whichever of the two
    // was hit.
    for (size_t i = 0; i < frogs.size(); ++i)
        for (size_t j = i + 1; j < frogs.size(); ++j)
            if (frogs[j]->vSide != frogs[i]->vSide && frogs[i]->collide(*frogs[j])) break;
}

// Touches -------------------------------------------------------------------------------------

void Game133::onEventDown(const MyTouch& touch)
{
    for (int side = 0; side < 2; ++side) {
        // A touch is tested against both zones, whoever made it; a distance of exactly 250 is
        // outside.
        const Vec2 c = vPosButton[side];
        if (std::hypot(touch.x - c.x, touch.y - c.y) >= kButtonRadius) continue;
        // The button shows the press even when the side cannot jump.
        if (auto& button = vButton[side]) button->gotoAndStop("press");
        if (canJump(side)) doJump(side);
    }
}

void Game133::onEventUp(const MyTouch& touch)
{
    for (int side = 0; side < 2; ++side) {
        const Vec2 c = vPosButton[side];
        if (std::hypot(touch.x - c.x, touch.y - c.y) < kButtonRadius)
            if (auto& button = vButton[side]) button->gotoAndStop("release");
    }
}

// The computer --------------------------------------------------------------------------------

void Game133::onFrameIA(double)
{
    if (!iaCanPlay() || !canJump(1)) return;
    const Player* lead = nullptr;
    // Side 1 travels down the field, so its largest y is the most advanced frog. Only that frog's
    // landing is checked; those behind jump along whatever lies ahead of them.
    for (const auto& frog : vPlayers)
        if (frog->vSide == 1 && (!lead || frog->vPos.y > lead->vPos.y)) lead = frog.get();
    if (!lead) return;
    int next = lead->vCurLine - 1;
    if (next == 0) next = -1;
    // River rows need a log, the far bank does not. The log is looked up at this moment, yet it
    // drifts on during the 0.45 s jump, so a tap can still end in the water.
    if (next > -3) {
        const Line* line = getLineFromNum(next);
        if (!line || !line->searchTronc(lead->vPos.x)) return;
    }
    // doJump() would refuse while a frog is hidden, so no tap is made and no new wait is started.
    if (std::any_of(vPlayers.begin(), vPlayers.end(), [](const auto& f) { return f->vSide == 1 && f->isHidden(); })) return;
    iaDoTap(kIAAim.x * field::kWidth, kIAAim.y * field::kHeight, kIATapSeconds);
    // The level shrinks only the random part: its factor is 0.7 at level 1 and 0.4 at level 2, on
    // top of a fixed 0.3.
    iaDoTempo(kIABaseWait + (1 - kIASpreadPerLevel * iaLevel()) * iaChance());
}

// The end -------------------------------------------------------------------------------------

void Game133::onEndGame(int winner)
{
    // A winner value that matches neither side gives all listed frogs the losing pose.
    for (const auto& frog : vPlayers) {
        if (!frog->vPuppet) continue;
        if (frog->vSide == winner) frog->vPuppet->animWin();
        else frog->vPuppet->animLose();
    }
    // The achievement asks only that the computer's side scored nothing.
    if (vInterface->getScore(1) == 0) submitAchieve();
}

void Game133::addHashState(StateHash& hash) const
{
    hash.add(vJumps[0], vJumps[1]);
    for (const auto& line : vLines) {
        hash.add(line->vMin, line->vDraws, int(line->vTroncs.size()));
    }
    for (const auto& frog : vPlayers) {
        // Progress is -1 before the first jump, which tells it from a jump just begun at 0.
        hash.add(frog->vSide, frog->vPos.x, frog->vPos.y, frog->vCurLine, frog->vJumping,
                 frog->progress().value_or(-1), frog->hasWon, frog->oneJumpDone, frog->isShaking,
                 frog->isHidden(), frog->vPosOnTronc);
    }
}

} // namespace vyra::game133
