/*
 * Runs a coin hunt for two rolling balls in one simulated level that is drawn twice, the second
 * view turned half around for the player at the top. initGameGraf draws a random layout for each
 * section, readLevel turns it into platforms for vMotion, and prepareGame builds both views from
 * the same frames. Each frame onFrame steps vMotion, shows its events and tests the coin. A taken
 * coin sends both balls back to their starts through flyBack, and restartPerso puts them into play
 * again and brings the next coin. Level coordinates have y growing downward from the field's edge,
 * so heights are negative.
 */
#include "Games/Common/PerSide.hpp"
#include "Games/Game203/Game203.hpp"

#include <algorithm>
#include <cmath>

#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/tween/Tween.hpp"

VYRA_REGISTER_GAME(203, vyra::game203::Game203, {.variant = 1, .iaEval = 1, .statId = "Roll", .music = 127, .version = "0.1.1"});

namespace vyra::game203 {

namespace {
/// Frames of the layout and the computer's jump maps, one clip per section.
std::string portionName(int i) { return "mcPortion" + std::to_string(i + 1); }
std::string jumpMapName(int i) { return "G203_Portion" + std::to_string(i + 1) + "_ia"; }

/// Natural width of a block's first frame.
constexpr double kBlockUnit = 61;

/// The trail of a ball that took a coin, as it flies back.
const kit::ParticleOptions kTrail{.perFrame = 1, .waitFrames = 0, .total = -1, .lifeFrames = 30, .scaleTime = 0.75,
                                  .randomFrames = true, .scale = 1, .scaleRandom = 0.75, .gravity = 0,
                                  .speedXMax = 1, .speedXMin = -1, .speedYMax = -2, .speedYMin = -6,
                                  .damp = 0.98, .blend = "normal", .rotation = false, .randomSpeed = true};
/// The sparkles where a coin is taken.
const kit::ParticleOptions kBurst{.perFrame = 10, .waitFrames = 0, .total = 20, .lifeFrames = 30, .scaleTime = 0.75,
                                  .randomFrames = true, .scale = 1.5, .scaleRandom = 0.75, .gravity = 0,
                                  .speedXMax = 5, .speedXMin = -5, .speedYMax = 5, .speedYMin = -5,
                                  .damp = 0.98, .blend = "add", .rotation = false, .randomSpeed = true};

// Scales a draw to 0 .. n - 1: for n = 5 a draw of 0.99 gives floor(4.95) = 4, and the cap keeps a
// draw of 1 inside. n must be at least 1, as 0 would give -1.
int drawIndex(size_t n) { return int(std::min(double(n) - 1, std::floor(GameXXX::chance() * double(n)))); }
} // namespace

// Set-up --------------------------------------------------------------------------------------

void Game203::initGame()
{
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(kScoreMax, kScoreMax);
    iaSetSpeed(0);
    iaSetPrecision(0);
    // No ball may begin the play with its button held.
    for (Runner& r : vMotion.vRunners) r.press = false;
    vParticles = {};
    vTakers.clear();
    vCoinsDrawn = 0;
    initGameGraf();
}

// The physics takes its walls from the layout art, so the positions of ground, section and wall
// are added up as plain offsets. A missing clip is passed over, and a missing marker leaves that
// side's start as it was.
void Game203::readLevel(MovieClip& layout, const std::array<int, kPortions>& frames, Motion& motion,
                        PerSide<Vec2>& starts)
{
    motion.vWallList.clear();
    motion.vWallList2.clear();
    motion.vGroundY = 0;
    auto ground = layout.childClip("mcGround");
    bool anyWall = false;
    for (int i = 0; i < kPortions; ++i) {
        auto portion = ground ? ground->childClip(portionName(i)) : nullptr;
        if (!portion) continue;
        portion->gotoAndStop(frames[size_t(i)]);
        const Vec2 at{ground->x() + portion->x(), ground->y() + portion->y()};
        for (const auto& child : portion->children()) {
            auto* wall = child->asMovieClip();
            if (!wall) continue;
            if (wall->className() == "G203_Wall") {
                const Platform p{.left = at.x + wall->x(), .top = at.y + wall->y(), .width = kWallUnit * wall->scaleX()};
                motion.vWallList.push_back(p);
                // Keeps the lowest platform, which has the largest y. anyWall is needed because 0
                // is no neutral start value: with tops at -300 and -120 the ground must be -120,
                // while a plain comparison with 0 would never take either.
                if (!anyWall || p.top > motion.vGroundY) motion.vGroundY = p.top;
                anyWall = true;
            } else if (wall->className() == "G203_Wall2") {
                motion.vWallList2.push_back({.x = at.x + wall->x(), .y = at.y + wall->y(),
                                             .width = kBlockUnit * wall->scaleX(),
                                             .height = kBlockFrameHeight * wall->scaleY()});
            }
        }
    }
    const char* markers[2] = {"mcPerso1", "mcPerso2"};
    for (int side = 0; side < 2; ++side)
        if (auto marker = layout.child(markers[side])) {
            // The marker only tells where the ball starts, so it is hidden once read.
            marker->setVisible(false);
            starts[side] = {marker->x(), marker->y()};
        }
}

// Redraws the stretched walls with the frame made for their size. It must get the same frames as
// readLevel, or the picture would show other walls than those the balls roll on.
void Game203::reskinLevel(MovieClip& level, const std::array<int, kPortions>& frames)
{
    for (int i = 0; i < kPortions; ++i) {
        auto portion = level.childClip(portionName(i));
        if (!portion) continue;
        portion->gotoAndStop(frames[size_t(i)]);
        for (const auto& child : portion->children()) {
            auto* wall = child->asMovieClip();
            if (!wall) continue;
            if (wall->className() == "G203_Wall") {
                const double width = kWallUnit * wall->scaleX();
                // The width is taken before the scales are set, since it comes from the old scale.
                // The frame number is the width in units of kWallFrameWidth, rounded because
                // scales from the art are seldom exact.
                wall->gotoAndStop(int(std::lround(width / kWallFrameWidth)));
                wall->setScaleX(kWallScale);
                wall->setScaleY(kWallScale);
            } else if (wall->className() == "G203_Wall2") {
                const double height = kBlockFrameHeight * wall->scaleY();
                // The height divided by the frame height is the vertical scale, so a block
                // stretched to 2.9 shows frame 3. Copying the horizontal scale afterwards removes
                // the stretch that the frame now stands for.
                wall->gotoAndStop(int(std::lround(height / kBlockFrameHeight)));
                wall->setScaleY(wall->scaleX());
            }
        }
    }
}

void Game203::applyLayouts(const std::array<int, kPortions>& frames)
{
    // Walls and jump maps must change together, or the computer would jump by the map of another
    // layout. On the first call the maps may not exist yet, and prepareGame then sets their frames
    // from vFrameRandom.
    vFrameRandom = frames;
    if (auto layout = Runtime::get().library().create("G203_BG")) readLevel(*layout, frames, vMotion, vPosStart);
    if (vMCIAJump)
        for (int i = 0; i < kPortions && i < int(vMCIAJump->numChildren()); ++i)
            if (auto* map = vMCIAJump->childAt(size_t(i))->asMovieClip()) map->gotoAndStop(frames[size_t(i)]);
}

void Game203::initGameGraf()
{
    Library& library = Runtime::get().library();
    // This copy serves to count the frames of each section; applyLayouts makes its own to read the
    // walls from.
    auto layout = library.create("G203_BG");
    for (int i = 0; i < kPortions; ++i) {
        auto portion = layout ? layout->childClip("mcGround." + portionName(i)) : nullptr;
        const int count = portion ? std::max(1, portion->totalFrames()) : 1;
        // With 4 frames a draw of 0.6 gives floor(2.4) + 1 = 3. A missing section still takes its
        // draw and gets frame 1, so the later draws stay the same.
        vFrameRandom[size_t(i)] = int(std::floor(chance() * count)) + 1;
    }
    applyLayouts(vFrameRandom);
    auto coins = library.create("G203_Coins");
    vCoinRest.clear();
    if (coins)
        for (const auto& c : coins->children()) vCoinRest.push_back({c->x(), c->y()});
    vNBCoins = int(vCoinRest.size());

    convertArt({{"perso1", "G203_Perso1", Transparent, {.puppet = true}},
                {"perso2", "G203_Perso2", Transparent, {.puppet = true}},
                {"coin", "G203_Coin", Transparent, {.scale = 0.5, .puppet = true}},
                {"button2", "G203_Button_2", Transparent, {.scale = 0.5}},
                {"particle_win2", "G203_particle_win2", Transparent, {.margin = 8}}},
               [this] {
                   // The drawn level follows this play's layouts, so it is converted anew.
                   Global::destroyCache(vLevelImages);
                   // Copied by value into the prepare step, which runs during a later conversion
                   // and must not depend on this scope.
                   const auto frames = vFrameRandom;
                   convertArtTable(vLevelImages,
                                   {{"bg", "G203_Level", Opaque,
                                     {.scale = kBGScale,
                                      .limitRect = Rect{0, -kLevelHeight, Motion::kWidth, kLevelHeight},
                                      .prepare = [frames](MovieClip& c) { reskinLevel(c, frames); }}}},
                                   scope(), [this] {
                                       // The level's picture is converted last, inside the
                                       // callback of the first set, so all images are there when
                                       // the views are built.
                                       prepareGame();
                                       onGameReady();
                                   });
               });
}

void Game203::prepareGame()
{
    Library& library = Runtime::get().library();
    const auto level = vLevelImages.count("bg") ? vLevelImages["bg"] : nullptr;

    // The first view has its origin at the bottom middle of the field, the second at the top
    // middle with a half turn. The same level position can then be given to the clips of both
    // views without any conversion.
    vBCBG = Sprite::make();
    vBCBG->setPosition(kScreenWidth2, field::kHeight);
    vBCBG->setScale(kBGScale);
    vBCBG2 = Sprite::make();
    vBCBG2->setPosition(kScreenWidth2, 0);
    vBCBG2->setScale(kBGScale);
    vBCBG2->setRotation(180);
    for (const auto& view : {vBCBG, vBCBG2}) {
        if (level) view->addChild(kit::bitmapClip::create(level));
        vGame->addChild(view);
    }

    // The maps are never shown but are hit-tested. They hang in the first view so that its place
    // and scale apply to them as well, and jumpMapHit can go through that view's coordinates.
    vMCIAJump = Sprite::make();
    vMCIAJump->setVisible(false);
    for (int i = 0; i < kPortions; ++i)
        if (auto map = library.create(jumpMapName(i))) {
            map->gotoAndStop(vFrameRandom[size_t(i)]);
            vMCIAJump->addChild(map);
        }
    vBCBG->addChild(vMCIAJump);

    vSCoins = Sprite::make();
    vSCoins2 = Sprite::make();
    vBCBG->addChild(vSCoins);
    vBCBG2->addChild(vSCoins2);
    vCoinList.clear();
    vCoinList2.clear();
    // Each resting place gives one coin per view, at the same index in vCoinList, vCoinList2 and
    // vCoinRest. takeCoin relies on the three lists staying in step.
    for (const Vec2& at : vCoinRest)
        for (auto* list : {&vCoinList, &vCoinList2}) {
            auto coin = kit::bitmapClip::create(image("coin"));
            coin->setPosition(at.x, at.y);
            coin->gotoAndStop(1);
            (list == &vCoinList ? vSCoins : vSCoins2)->addChild(coin);
            list->push_back(coin);
        }

    for (int view = 0; view < 2; ++view)
        for (int side = 0; side < 2; ++side) {
            auto runner = kit::bitmapClip::create(image(side == 0 ? "perso1" : "perso2"));
            // The two arrays are ordered differently: runners by side + 2 * view, puppets by 2 *
            // side + view. Side 1 in the first view is runner 1 but puppet 2.
            vBCPerso[size_t(side + 2 * view)] = runner;
            (view == 0 ? vBCBG : vBCBG2)->addChild(runner);
            auto puppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
            vPuppets[size_t(2 * side + view)] = puppet;
            if (puppet)
                if (auto seat = runner->part("mcPuppet")) {
                    puppet->setScale(kPuppetScale);
                    seat->addChild(puppet);
                }
        }
    // The balls are placed in vMotion first, as placeRunners copies their positions from there to
    // the clips.
    for (int side = 0; side < 2; ++side) vMotion.place(side, vPosStart[side]);
    vMotion.vSFXWait = Motion::kSFXFrames;
    placeRunners();
    for (int side = 0; side < 2; ++side) runnerAnim(side, true);

    // The coins' draws are taken now, before any burst or trail draws from the same source at
    // a pace that follows the real frames.
    vCoinDraws.clear();
    // One index for each coin, drawn for a list that shrinks by one each time: three coins take a
    // draw from 0..2, then 0..1, then 0. Each index therefore fits the list as it will be when its
    // turn comes.
    for (size_t left = vCoinList.size(); left > 0; --left) vCoinDraws.push_back(drawIndex(left));
    vActiveCoin.reset();
    vActiveCoin2.reset();
    vActiveCoinIndex = -1;
    // The first coin is set at the top without a flight. Its show animation waits for onStartGame.
    addCoinToGame(true);

    vButton1 = kit::bitmapClip::create(image("button2"));
    vButton2 = kit::bitmapClip::create(image("button2"));
    vButton1->gotoAndStop(1);
    vButton2->gotoAndStop(1);
    vBCBG->addChild(vButton1);
    vBCBG2->addChild(vButton2);
    for (int side = 0; side < 2; ++side) setPress(side, false);
}

void Game203::placeRunners()
{
    for (int side = 0; side < 2; ++side) placeRunner(side);
}

// One state drives the ball's clip in both views, so the two pictures cannot drift apart.
void Game203::placeRunner(int side)
{
    const Runner& r = vMotion.vRunners[side];
    for (int view = 0; view < 2; ++view)
        if (auto c = clip(side, view)) {
            c->setPosition(r.x, r.y);
            // The ball is drawn rolling to the right; mirrored it rolls the way it goes.
            c->setScaleX(r.speed.x < 0 ? -1 : 1);
        }
}

void Game203::runnerAnim(int side, bool running)
{
    for (int view = 0; view < 2; ++view)
        if (auto c = clip(side, view)) {
            if (running)
                c->gotoAndPlay(std::string("run,run_end,loop"));
            else
                c->gotoAndStop(std::string("jump"));
        }
}

void Game203::showHandHelp()
{
    // In the middle of each player's button quarter, where a tap holds the button.
    const Vec2 at[2] = {{kScreenWidth2 * 1.5, field::kHeight * 0.8}, {kScreenWidth2 * 0.5, field::kHeight * 0.2}};
    for (int side = 0; side < 2; ++side)
        if (sideNeedHelp(side)) vInterface->handShortTap(side, at[side]);
}

void Game203::onStartGame()
{
    // Set-up has left the first coin still, and no flight will end to start it, so coinAnimation
    // is called here.
    for (int side = 0; side < 2; ++side) runnerAnim(side, true);
    coinAnimation();
    startGame();
}

// Coins ---------------------------------------------------------------------------------------

std::optional<Vec2> Game203::coinInPlay() const
{
    // This is where the coin is at the moment, so a coin still flying to the top can be touched on
    // its way.
    if (!vActiveCoin) return std::nullopt;
    return Vec2{vActiveCoin->x(), vActiveCoin->y()};
}

// Does nothing while a coin is in play, when none is left or when the draws are used up, so a
// second call in the same round is harmless.
void Game203::addCoinToGame(bool first)
{
    if (vActiveCoin || vCoinList.empty() || vCoinsDrawn >= int(vCoinDraws.size())) return;
    const int index = vCoinDraws[size_t(vCoinsDrawn)];
    ++vCoinsDrawn;
    vActiveCoinIndex = index;
    vActiveCoin = vCoinList[size_t(index)];
    vActiveCoin2 = vCoinList2[size_t(index)];
    for (const auto& coin : {vActiveCoin, vActiveCoin2}) {
        coin->setVisible(true);
        coin->gotoAndStop(1);
        if (first) {
            coin->setPosition(kCoinTop.x, kCoinTop.y);
            continue;
        }
        // coinAnimation handles both coins, so only the flight of the second one calls it.
        // Otherwise the show animation would start twice.
        const bool last = coin == vActiveCoin2;
        tweens().to(scope(), coin, kCoinFlySeconds, {{Prop::X, kCoinTop.x}, {Prop::Y, kCoinTop.y}},
                    {.ease = Ease::CubicIn, .onComplete = [this, last] {
                         if (last) coinAnimation();
                     }});
    }
}

void Game203::coinAnimation()
{
    // A flight may end after the game is over, and the coin must not start to move then.
    if (isGameOver()) return;
    for (const auto& coin : {vActiveCoin, vActiveCoin2}) {
        if (!coin) continue;
        coin->gotoAndPlay(std::string("show,show_end"));
        if (auto spin = coin->part("mcCoin")) spin->play();
    }
}

bool Game203::touches(int side, Vec2 level) const
{
    // The first view is enough, since both show the same state. The test is the coin's origin
    // against the ball's bounding box, measured in level coordinates, so the view's scale plays no
    // part.
    const auto& c = clip(side, 0);
    return c && vBCBG && c->getBounds(vBCBG.get()).contains(level.x, level.y);
}

// Needs a coin in play and at least one side that touched it. Both sides may have, and then both
// score.
void Game203::takeCoin(const std::array<bool, 2>& touched)
{
    for (int side = 0; side < 2; ++side) {
        if (!touched[side]) continue;
        if (auto art = image("particle_win2"))
            for (auto [view, coin] : {std::pair{vBCBG, vActiveCoin}, std::pair{vBCBG2, vActiveCoin2}})
                kit::particleManager::getInstance().startParticles(*view, std::shared_ptr<DisplayObject>(coin), art,
                                                                   kBurst);
    }
    for (const auto& coin : {vActiveCoin, vActiveCoin2}) {
        // A coin caught in flight must stop where it is, and its flight must not end later in
        // coinAnimation.
        tweens().killTweensOf(coin.get());
        coin->gotoAndPlay(std::string("take,take_end"));
        if (auto spin = coin->part("mcCoin")) spin->stop();
    }
    // The same index leaves all three lists, which keeps them aligned and shortens them to the
    // length that the next entry of vCoinDraws was drawn for. The coin's clip stays in its view
    // and plays its take animation.
    const auto index = std::ptrdiff_t(vActiveCoinIndex);
    vCoinList.erase(vCoinList.begin() + index);
    vCoinList2.erase(vCoinList2.begin() + index);
    vCoinRest.erase(vCoinRest.begin() + index);
    vActiveCoin.reset();
    vActiveCoin2.reset();
    vActiveCoinIndex = -1;
    for (int side = 0; side < 2; ++side)
        if (touched[side]) {
            vInterface->addScoreSide(side, kCoinPoints);
            sfxPlay("g203_sfx_coin");
        }
    // 0 means both took it, 1 side 0 alone, 2 side 1 alone. restartPerso compares this with side +
    // 1.
    const int taker = touched[0] && touched[1] ? 0 : touched[0] ? 1 : 2;
    vTakers.push_back(taker);
    for (int side = 0; side < 2; ++side) {
        // Both balls go back, also the one that missed the coin, so the next round starts even.
        // The trail marks a side that took it.
        flyBack(side, taker);
        if (touched[side]) startTrail(side);
    }
}

void Game203::flyBack(int side, int taker)
{
    Runner& r = vMotion.vRunners[side];
    // While inactive the ball can take no coin and is not placed by onFrame, so the flight alone
    // moves its clips.
    r.active = false;
    // Just short of a half turn, with opposite signs, so the two balls turn back in opposite
    // directions.
    const double turn = side == 0 ? 179 : -179;
    runnerAnim(side, false);
    const Vec2 from{r.x, r.y};
    const Vec2 to = vPosStart[side];
    // Moves the ball in a straight line as f goes from 0 to 1 while the turn unwinds: side 0
    // stands at 179 degrees at f = 0, 89.5 at 0.5 and 0 on arrival. The position is written to the
    // runner too, so vMotion and both clips agree.
    auto follow = [this, side, from, to, turn](double f) {
        Runner& runner = vMotion.vRunners[side];
        runner.x = from.x + (to.x - from.x) * f;
        runner.y = from.y + (to.y - from.y) * f;
        for (int view = 0; view < 2; ++view)
            if (auto c = clip(side, view)) {
                c->setPosition(runner.x, runner.y);
                c->setRotation(turn * (1 - f));
            }
    };
    follow(0);
    // The time grows with the ball's height, so a ball taken high up flies longer and one near the
    // floor is back almost at once. The tween is tied to the runner's address, by which onEndGame
    // finds and stops it.
    tweens().value(scope(), &r, std::abs(from.y) * kFlySecondsPerUnit, 0, 1, follow,
                   {.ease = Ease::Linear, .onComplete = [this, side, taker] { restartPerso(side, taker); }});
}

void Game203::restartPerso(int side, int taker)
{
    if (!isRunning()) return;
    // The first ball back brings the next coin, as the other is then still inactive. When the
    // second arrives a coin is in play already or the first one is active, so no further coin is
    // drawn.
    if (!vActiveCoin && !vMotion.vRunners[1 - side].active) addCoinToGame();
    // Back at its start on the floor, it stands there and may jump at once.
    vMotion.place(side, vPosStart[side]);
    for (int view = 0; view < 2; ++view)
        if (auto c = clip(side, view)) c->setRotation(0);
    runnerAnim(side, true);
    stopTrails(side, false);
    // A side is pleased when both took the coin or it did so itself: side 1 with taker 2 is good,
    // with taker 1 bad.
    const bool good = taker == 0 || taker == side + 1;
    for (int view = 0; view < 2; ++view)
        if (auto& puppet = vPuppets[size_t(2 * side + view)]) {
            if (good)
                puppet->animGood();
            else
                puppet->animBad();
        }
    sfxPlay("g116_sfx_perfect");
}

void Game203::startTrail(int side)
{
    auto art = image("particle_win2");
    if (!art) return;
    // An earlier trail of this side is removed at once, since its slots are about to be
    // overwritten and nothing could stop it afterwards.
    stopTrails(side, true);
    for (int view = 0; view < 2; ++view) {
        auto& slot = vParticles[size_t(side + 2 * view)];
        slot = kit::particleManager::getInstance().startParticles(*(view == 0 ? vBCBG : vBCBG2),
                                                                  std::shared_ptr<DisplayObject>(clip(side, view)), art,
                                                                  kTrail);
    }
}

// With now set, the particles are destroyed and taken out of the view. Otherwise they are told to
// stop and stay in the view. The slot is emptied either way, so a second call finds nothing to do.
void Game203::stopTrails(int side, bool now)
{
    for (int view = 0; view < 2; ++view) {
        auto& slot = vParticles[size_t(side + 2 * view)];
        if (!slot) continue;
        slot->stopParticles(now);
        if (now) {
            slot->destroy();
            slot->removeFromParent();
        }
        slot.reset();
    }
}

// Play ----------------------------------------------------------------------------------------

void Game203::onFrame(double dt)
{
    if (!isRunning() || isGameOver()) return;
    const StepEvents events = vMotion.step(dt);
    for (int side = 0; side < 2; ++side) {
        // The order decides when one step reports several events: a ball that lands and jumps
        // again at once shows the jump, not a roll. A lift without a jump takes the same pose but
        // makes no sound.
        if (events.jumped[side]) {
            sfxPlay("g203_sfx_jump", 0.5);
            runnerAnim(side, false);
        } else if (events.landed[side]) {
            runnerAnim(side, true);
        } else if (events.lifted[side]) {
            runnerAnim(side, false);
        }
    }
    if (events.bumped) sfxChoc(0.5);
    for (int side = 0; side < 2; ++side)
        if (vMotion.vRunners[side].active) placeRunner(side);

    // Comes after the placing, because touches reads the clips' bounds and would otherwise test
    // the last frame's position. Both sides are tested before the coin is taken, so neither has an
    // advantage from being first in the loop.
    if (const auto coin = coinInPlay()) {
        PerSide<bool> touched{};
        for (int side = 0; side < 2; ++side)
            touched[side] = vMotion.vRunners[side].active && touches(side, *coin);
        if (touched[0] || touched[1]) takeCoin(touched);
    }
}

// The runner's flag is what vMotion sees; the button's frame, 2 when held and 1 when free, only
// follows it. A missing button is no hindrance.
void Game203::setPress(int side, bool held)
{
    vMotion.vRunners[side].press = held;
    if (auto& button = side == 0 ? vButton1 : vButton2) button->gotoAndStop(held ? 2 : 1);
}

void Game203::onEventDown(const MyTouch& touch)
{
    // Side 1 has the top left quarter and side 0 the bottom right one. A touch exactly on a middle
    // line, or in the other two quarters, presses nothing.
    const double half = field::kHeight / 2;
    if (touch.y < half && touch.x < kScreenWidth2)
        setPress(1, true);
    else if (touch.y > half && touch.x > kScreenWidth2)
        setPress(0, true);
}

// Only the half counts here, not the quarter, so a finger that has slid sideways off its button
// still releases it.
void Game203::onEventUp(const MyTouch& touch) { setPress(touch.y < field::kHeight / 2 ? 1 : 0, false); }

// The computer --------------------------------------------------------------------------------

bool Game203::jumpMapHit(Vec2 level) const
{
    if (!vMCIAJump || !vBCBG) return false;
    // The hit test takes global coordinates, so the level point goes through the first view, where
    // the maps hang. The shape itself is tested, not its box.
    const Vec2 at = vBCBG->localToGlobal(level);
    for (const auto& map : vMCIAJump->children())
        if (map->hitTestPoint(at.x, at.y, true)) return true;
    return false;
}

bool Game203::iaWantsJump() const { return wantsJump(1); }

bool Game203::wantsJump(int side) const
{
    const Runner& r = vMotion.vRunners[side];
    const auto coin = coinInPlay();
    // y grows downward, so the ball must be more than kIABelowCoin lower than the coin, and a
    // negative vertical speed means it is still rising from a jump.
    if (!r.active || !coin || !(r.y > coin->y + kIABelowCoin) || r.speed.y < 0) return false;
    // Tests the ball's lowest point, one radius under its centre, against the map of places to
    // jump from.
    return jumpMapHit({r.x, r.y + Motion::kRadius});
}

void Game203::onFrameIA(double)
{
    if (!iaCanPlay() || !vMotion.vRunners[1].active) return;
    // One frame in two at level 3, one in four below: levels 1 and 2 play alike.
    const bool draw = iaLevel() >= 3 ? int(iaChance() * 2) == 0 : int(iaChance() * 4) == 0;
    // A draw of 0.3 jumps at level 3, as int(0.6) = 0, but not at level 1, where int(1.2) = 1. The
    // draw is made before the map is asked, so the number of draws does not depend on where the
    // ball is.
    if (draw && iaWantsJump()) iaDoTap(kIATap.x, kIATap.y, 0.2);
}

// The end -------------------------------------------------------------------------------------

void Game203::onEndGame(int winner)
{
    for (auto& slot : vParticles)
        if (slot) slot->stopParticles(false);
    // Stops the flights home by the key that flyBack gave them, so that a ball is not placed and
    // its puppet not posed after the end.
    for (Runner& r : vMotion.vRunners) tweens().killTweensOf(&r);
    for (const auto& coin : {vActiveCoin, vActiveCoin2})
        if (coin) {
            // Stops a coin on its way to the top, along with the animation of its inner clips.
            tweens().killTweensOf(coin.get());
            coin->stopChildren();
        }
    for (const auto& c : vBCPerso)
        if (c) c->stopChildren();
    // The achievement needs a win by side 0 in which side 1 has taken no coin at all.
    if (winner == 0 && vInterface->getScore(1) == 0) submitAchieve();
}

void Game203::addHashState(StateHash& hash) const
{
    // The position, speed and flags of both balls go in first, in side order, also for a ball
    // flying home, as flyBack keeps its runner up to date.
    for (const Runner& r : vMotion.vRunners) {
        hash.add(r.x, r.y, r.speed.x, r.speed.y, r.laid, r.active, r.press);
    }
    hash.add(vMotion.vSFXWait);
    for (int f : vFrameRandom) hash.add(f);
    // The index is -1 while no coin is in play, so the pause between two coins gives a state of
    // its own.
    hash.add(vActiveCoinIndex, int(vCoinList.size()), vCoinsDrawn);
    for (int d : vCoinDraws) hash.add(d);
    for (int t : vTakers) hash.add(t);
}

void Game203::onDestroy()
{
    // The drawn level is converted anew for each play, into the game's own cache.
    Global::destroyCache(vLevelImages);
}

} // namespace vyra::game203
