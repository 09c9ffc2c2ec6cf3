/*
 * Shows the door race and feeds it: set-up draws a tile set and shuffles the doors, touches go to
 * DoorRace, and its verdict picks the animation, sound and score. Set-up runs from initGame()
 * through the art conversion to initGameGrafDone(), and play stays closed until onStartGame() sets
 * vPhaseGame. DoorRace::tap() changes the race before doorTaken() and openTile() run, so what they
 * draw reads the new next number. The clip lists and the race share one numbering, the index being
 * the door number less one.
 */
#include "Games/Game219/Game219.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Common/ArtTable.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"

VYRA_REGISTER_GAME(219, vyra::game219::Game219, {.variant = 1, .iaEval = 4, .statId = "Zorur Ezarozad", .version = "1.0.0"});

namespace vyra::game219 {

namespace {
constexpr double kFieldW = field::kWidth;
constexpr double kFieldH = field::kHeight;
// The burst of stars behind a found present.
constexpr double kStarsPower = 0.1;
constexpr double kStarsSpeed = 0.5;
// The computer's aim by level: up to 45, 15 and 0 units off on each axis.
constexpr double kIAPrecision[4] = {0, 0.5, 0.25, 0};
} // namespace

int64_t Game219::now() const { return vInterface ? vInterface->getTimerPlayed() : 0; }

// Set-up --------------------------------------------------------------------------------------

void Game219::initGame()
{
    vPhaseGame = false;
    const int level = iaLevel();
    iaSetPrecision(kIAPrecision[level >= 1 && level <= 3 ? level : 0]);

    Library& library = Runtime::get().library();
    // At least one set, so that a missing layout clip still gives tile set 1, with an empty list
    // of doors.
    const int sets = std::max(1, layoutFrames(library));
    // With 3 sets a draw of 0.7 gives floor(2.1) = 2, so set 3; the min keeps a draw of 1 inside
    // the range.
    vTileSet = 1 + std::min(sets - 1, int(std::floor(chance() * sets)));
    vIATimer = vTileSet >= 3 ? kIAIntervalSlow : kIAIntervalQuick;
    vPace = DoorPace(vIATimer);
    vLayout = readLayout(library, vTileSet);
    vNBMaxTiles = int(vLayout.doors.size());

    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(vNBMaxTiles - kHandicapStep * getHandicap(0),
                            vNBMaxTiles - kHandicapStep * getHandicap(1));
    initGameGraf();
}

void Game219::initGameGraf()
{
    // image() is asked for these pictures by name in initGameGrafDone(), which is handed over as
    // the step to run after the conversion.
    convertArt({{"game_bg", "G219_BG", Opaque, {.limitRect = Rect{0, 0, kFieldW, kFieldH}}},
                {"case", "G219_case", Transparent, {.puppet = true}},
                {"bubble", "G219_Bubble", Transparent, {.puppet = true}},
                {"particle", "G219_Star"},
                {"chimney", "G219_Chimney"}},
               [this] { initGameGrafDone(); });
}

void Game219::initGameGrafDone()
{
    vGame->addChild(kit::bitmapClip::create(image("game_bg")));
    for (int side = 0; side < 2; ++side) {
        auto layer = Sprite::make();
        // Turning by 180 degrees about the far corner shows a child at (x, y) at (610 - x, 960 -
        // y), the same point DoorRace::doorPoint() gives for side 1, so taps meet the doors as
        // drawn.
        if (side == 1) {
            layer->setPosition(kFieldW, kFieldH);
            layer->setRotation(180);
        }
        vGame->addChild(layer);
        vSCases[side] = layer;
    }

    // The layout's points in a random order: door i of both sides stands at the i-th.
    std::vector<Vec2> left = vLayout.doors;
    std::vector<Vec2> shuffled;
    while (!left.empty()) {
        // Taking a random entry out of `left` uses each point once; the min keeps the index valid
        // should the draw reach 1.
        const size_t i = std::min(left.size() - 1, size_t(std::floor(iaChance() * double(left.size()))));
        shuffled.push_back(left[i]);
        left.erase(left.begin() + std::ptrdiff_t(i));
    }
    // The race gets the same order as the clips below, so that a door number found by a tap leads
    // to the clip standing there.
    vRace.reset(shuffled);

    for (int side = 0; side < 2; ++side) {
        auto& list = vBCCaseList[side];
        list.clear();
        for (int i = 0; i < vNBMaxTiles; ++i) {
            auto door = kit::bitmapClip::create(image("case"), "stop", false);
            door->setPosition(shuffled[size_t(i)].x, shuffled[size_t(i)].y);
            if (auto number = door->part("mcNumber")) number->gotoAndStop(i + 1);
            const int look = side + 1;
            for (const char* part : {"mcCase", "mcBG", "mcPresent"})
                if (auto p = door->part(part)) p->gotoAndStop(look);
            vSCases[side]->addChild(door);
            list.push_back(door);
        }
    }

    // These join each layer after its doors and so lie above them.
    for (int side = 0; side < 2; ++side) {
        auto& layer = *vSCases[side];
        auto puppet = ModeLink::get().puppet(side, MyPuppet::ANIM_IDLE);
        vPuppets[side] = puppet;
        if (puppet) {
            placeAs(*puppet, vLayout.puppet);
            layer.addChild(puppet);
        }
        auto bubble = kit::bitmapClip::create(image("bubble"), "stop", false);
        placeAs(*bubble, vLayout.bubble);
        bubble->gotoAndStop(std::string("hide_end"));
        layer.addChild(bubble);
        vBCBubble[side] = bubble;

        auto chimney = kit::bitmapClip::create(image("chimney"), "play");
        placeAs(*chimney, vLayout.chimney);
        layer.addChild(chimney);
    }
    onGameReady();
}

void Game219::showHandHelp()
{
    for (int side = 0; side < 2; ++side)
        if (sideNeedHelp(side))
            vInterface->handShortTap(side, side == 0 ? kHelpPoint : Vec2{kFieldW - kHelpPoint.x, kFieldH - kHelpPoint.y});
}

void Game219::onStartGame()
{
    vPhaseGame = true;
    enableFullScreenTap();
    for (auto& list : vBCCaseList)
        for (auto& door : list) door->gotoAndPlay(std::string("close,close_end"));
    for (int side = 0; side < 2; ++side) showBubble(side, "show,show_end");
    vRace.restartHints(now());
    // The first wait takes the uncut base interval; later ones go through DoorPace::interval(),
    // which shortens them as the numbers rise.
    resetIATimers(vIATimer);
    startGame();
}

// Expects the race to have moved on already, since it shows vRace.next() as it stands.
void Game219::showBubble(int side, const std::string& range)
{
    auto& bubble = vBCBubble[side];
    if (!bubble) return;
    if (vRace.finished()) {
        // No number is left to look for.
        bubble->gotoAndPlay(std::string("hide,hide_end"));
        return;
    }
    if (auto number = bubble->part("mcNumber")) number->gotoAndStop(vRace.next());
    bubble->gotoAndPlay(range);
}

// Play ----------------------------------------------------------------------------------------

void Game219::onFrame(double)
{
    if (!isRunning() || !vPhaseGame) return;
    // hintDue() names one side a call and restarts its clock; if both are due, side 1 pulses on
    // the next frame.
    const int side = vRace.hintDue(now(), getHandicap(0), getHandicap(1));
    if (side < 0) return;
    vBCCaseList[side][size_t(vRace.next() - 1)]->gotoAndPlay(std::string("pulse,pulse_end"));
}

void Game219::onEventDown(const MyTouch& touch)
{
    if (!vPhaseGame) return;
    const DoorRace::Tap tap = vRace.tap({touch.x, touch.y});
    if (tap.kind == DoorRace::Tap::Kind::None) return;
    auto& door = vBCCaseList[tap.side][size_t(tap.number - 1)];
    if (tap.kind == DoorRace::Tap::Kind::Wrong) {
        door->gotoAndPlay(std::string("alert,alert_end"));
        sfxBad();
        return;
    }
    door->gotoAndPlay(std::string("open,open_end"));
    doorTaken(tap);
}

// Changes the display alone: DoorRace::tap() has already marked the door opened. A number outside
// the list is ignored.
void Game219::openTile(int side, int number)
{
    const int s = side == 1 ? 1 : 0;
    auto& list = vBCCaseList[s];
    if (number < 1 || number > int(list.size())) return;
    auto& door = list[size_t(number - 1)];
    door->gotoAndPlay(std::string("open,open_end"));
    if (auto present = door->part("mcPresent")) present->setVisible(false);
    showBubble(s, "pop,pop_end");
}

void Game219::doorTaken(const DoorRace::Tap& tap)
{
    const int s = tap.side;
    const int o = 1 - s;
    openTile(o, tap.number);

    if (auto at = vRace.doorPoint(s, tap.number); at && image("particle"))
        kit::particleManager::getInstance().showParticles(*vGame, Point{at->x, at->y}, image("particle"),
                                                          {.power = kStarsPower, .side = s, .speed = kStarsSpeed});
    vInterface->addScoreSide(s, 1);
    // Side 0 has just taken the number the computer was waiting to tap, so its wait starts afresh
    // for the next one. When the computer scores, onFrameIA() has restarted the wait before the
    // tap.
    if (s == 0 && iaLevel() > 0) resetIATimers(vPace.interval(vRace.next()));
    vRace.restartHints(now());
    sfxGood();
    showBubble(s, "pop,pop_end");

    if (tap.last) {
        // The leader by fraction of its target reaches it; level fractions both do, a draw.
        const int leader = vInterface->getWinner();
        // The full count N is at or above either target, as a handicap only lowers it.
        if (leader >= 0)
            vInterface->setScoreSide(leader, vNBMaxTiles);
        else
            vInterface->setScore(vNBMaxTiles, vNBMaxTiles);
        // No reactions here: onEndGame() sets the final poses.
        return;
    }
    react(vPuppets[s], true);
    react(vPuppets[o], false);
}

// The computer ------------------------------------------------------------------------------

void Game219::resetIATimers(int millis) { vPace.reset(millis, iaLevel(), chance(), now()); }

void Game219::onFrameIA(double)
{
    if (!vPhaseGame || vRace.finished()) return;
    if (!vPace.due(now())) return;
    const int next = vRace.next();
    // Restarted before the tap, so one wait that runs out makes one tap, even if that tap misses
    // and the number stays.
    resetIATimers(vPace.interval(next));
    if (auto at = vRace.doorPoint(1, next)) iaDoTap(at->x, at->y, kIATapSeconds);
}

// The end -----------------------------------------------------------------------------------

void Game219::onEndGame(int winner)
{
    endPoses(vPuppets[0].get(), vPuppets[1].get(), winner);
    // Counts doors taken rather than scores, because doorTaken() lifts the leader's score to N on
    // the last number, whatever he took himself.
    if (winner == 0 && vRace.total(0) >= vNBMaxTiles && vRace.total(1) == 0) submitAchieve();
}

void Game219::addHashState(StateHash& hash) const
{
    hash.add(vTileSet, vNBMaxTiles, vPhaseGame, vRace.next());
    for (int side = 0; side < 2; ++side) {
        hash.add(vRace.total(side), vRace.hintClock(side));
        for (int number = 1; number <= vRace.doors(); ++number) hash.add(vRace.isOpened(side, number));
    }
    hash.add(vPace.wait(), vPace.waitRandom(), vPace.since());
}

} // namespace vyra::game219
