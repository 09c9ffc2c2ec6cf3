/*
 * Rings phones for two sides and turns taps on them into points. Each side has its own delay list:
 * onFrame moves its phone from vNextPhone to vPhone when the front entry is due, and onEventDown
 * picks that phone up, draws the next one and turns the new front entry into a moment on the
 * played clock. So a side holds a waiting phone or a ringing one, not both, and the two sides must
 * not hold the same phone. Each ring owns a sound and a particle fountain that have to be ended
 * with it.
 */
#include "Games/Common/PerSide.hpp"
#include "Games/Game209/Game209.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "Games/Common/ArtTable.hpp"
#include "Games/Field.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/sound/SoundManager.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"

VYRA_REGISTER_GAME(209, vyra::game209::Game209, {.variant = 1, .iaEval = 6, .statId = "DuzevArore", .version = "0.1.0"});

namespace vyra::game209 {

namespace {
// Picks an index from 0 to n - 1. The cap covers a chance() of exactly 1: with n = 3, 0.99 gives
// 2, while 1.0 would give 3, one past the end. n must not be 0, because n - 1 would wrap to the
// largest size_t.
size_t draw(size_t n) { return std::min(n - 1, size_t(GameXXX::chance() * double(n))); }

// Milliseconds before each ring. The first entry counts from the start of play, the later ones
// from the pick-up before them. The final 0 is never removed, so from the tenth pick-up on the
// next phone rings in the following frame.
const std::vector<int> kDelays{1000, 900, 800, 700, 600, 500, 400, 300, 200, 100, 0};
} // namespace

// Set-up --------------------------------------------------------------------------------------

void Game209::initGame()
{
    vInterface->setTimer(kGameSeconds);
    // The player facing a handicapped opponent needs more pick-ups.
    vInterface->setScoreMax(kTarget + kHandicapStep * getHandicap(1), kTarget + kHandicapStep * getHandicap(0));
    vVariant = 1;
    vIAPlayed = false;
    vPicks = {};
    vTonesPlayed.clear();
    iaSetPrecision(0.25);
    iaSetSpeed(iaLevel() <= 2 ? 2 : 3);
    // The rest of set-up waits in the callback because it reads the converted images.
    convertArt({{"bg", "G209_BG", Opaque, {.limitRect = Rect{0, 0, field::kWidth, field::kHeight}}},
                {"particle_note", "G209_particle_note", Transparent, {.margin = 32}},
                {"particle_win", "G209_particle_win", Transparent, {.margin = 32}}},
               [this] { initGameGrafDone(); });
}

void Game209::initGameGrafDone()
{
    Library& library = Runtime::get().library();
    if (auto bg = image("bg")) vMCBG = kit::bitmapClip::create(bg);
    vMCPhones = library.create("G209_phones");
    if (vMCBG) vGame->addChild(vMCBG);
    if (vMCPhones) vGame->addChild(vMCPhones);
    // The order of this list matters beyond layout: addHashState names phones by their index in
    // it.
    vPhoneList.clear();
    if (vMCPhones)
        for (const auto& child : vMCPhones->children())
            if (auto phone = std::dynamic_pointer_cast<MovieClip>(child)) vPhoneList.push_back(phone);
    // Both must be empty before layoutPhones, which skips a side that already has a phone and
    // would otherwise keep one from an earlier layout.
    vNextPhone = {};
    vPhone = {};
    layoutPhones();
    vTimerList = {kDelays, kDelays};

    for (int side = 0; side < 2; ++side) {
        auto popup = library.create("G209_Puppet");
        vMCPuppet[side] = popup;
        if (!popup) continue;
        popup->setRotation(kPopupRotation[side]);
        // Stays hidden until the side's first ring; ringPhone shows it.
        popup->setVisible(false);
        auto puppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
        vPuppet[side] = puppet;
        if (puppet) {
            puppet->setScale(kPuppetScale);
            if (auto holder = std::dynamic_pointer_cast<Container>(popup->child("mcPuppet"))) holder->addChild(puppet);
        }
        vGame->addChild(popup);
    }
    onGameReady();
}

void Game209::layoutPhones()
{
    if (vPhoneList.empty()) return;
    auto firstModel = vPhoneList.front()->childClip("mcPhone");
    const int models = firstModel ? std::max(1, firstModel->totalFrames()) : 1;
    // Models are dealt from a pool without putting them back, so they are spread as evenly as the
    // count allows: 7 phones and 3 models give 1, 2, 3, 1, 2, 3, 1 in random order.
    std::vector<int> pool;
    for (size_t i = 0; i < vPhoneList.size(); ++i) pool.push_back(int(i) % models + 1);
    const bool halloween = Global::getPeriod() == "halloween";

    for (const auto& phone : vPhoneList) {
        const size_t k = draw(pool.size());
        const int model = pool[k];
        pool.erase(pool.begin() + std::ptrdiff_t(k));
        if (auto shown = phone->childClip("mcPhone")) {
            shown->gotoAndStop(model);
            // The last model has a seasonal look on a clip nested one level deeper, so it needs a
            // second frame choice.
            if (model == models)
                if (auto inner = shown->childClip("mcPhone")) inner->gotoAndStop(halloween ? "halloween" : "default");
        }
        // The turn comes before the hit test below, since it changes which points the phone's
        // shape covers.
        phone->setRotation(chance() * 360);
        for (int side = 0; side < 2; ++side) {
            if (vNextPhone[side] || vNextPhone[1 - side] == phone) continue;
            // kStart is in units of the phones layer, while hitTestPoint takes stage coordinates.
            const Vec2 stage = vMCPhones->localToGlobal(kStart[side]);
            if (phone->hitTestPoint(stage.x, stage.y, true)) vNextPhone[side] = phone;
        }
    }
    // A layout that leaves a start point bare: the nearest phone not taken by the other side.
    for (int side = 0; side < 2; ++side) {
        if (vNextPhone[side]) continue;
        double best = std::numeric_limits<double>::max();
        for (const auto& phone : vPhoneList) {
            // With a single phone on the desk one side finds nothing here and stays without a
            // phone; onFrame then skips it.
            if (phone == vNextPhone[1 - side]) continue;
            const double d = std::hypot(phone->x() - kStart[side].x, phone->y() - kStart[side].y);
            if (d < best) best = d, vNextPhone[side] = phone;
        }
    }
}

Vec2 Game209::phonePos(const MovieClip& phone) const
{
    // Phones live in their own layer, so the point goes up to the stage and back down into the
    // game's space. Taps, pop-ups and the help hand all use the result.
    if (!vMCPhones || !vGame) return {phone.x(), phone.y()};
    return vGame->globalToLocal(vMCPhones->localToGlobal({phone.x(), phone.y()}));
}

int Game209::modelOf(const MovieClip& phone)
{
    auto shown = phone.childClip("mcPhone");
    return shown ? shown->currentFrame() : 1;
}

// Tones repeat after the sixth model: models 1 to 6 give tones 1 to 6, and model 7 gives 1 again.
int Game209::ringTone(const MovieClip& phone) { return (modelOf(phone) - 1) % kRingTones + 1; }

void Game209::showHandHelp()
{
    // Nothing rings yet at this point, so the hand shows the phone that will ring first.
    for (int side = 0; side < 2; ++side)
        if (sideNeedHelp(side) && vNextPhone[side])
            vInterface->handShortTap(side, phonePos(*vNextPhone[side]));
}

void Game209::onStartGame()
{
    enableFullScreenTap();
    startGame();
}

// Ringing -------------------------------------------------------------------------------------

void Game209::onFrame(double)
{
    const int t = vInterface->getTimerPlayed();
    for (int side = 0; side < 2; ++side) {
        auto& list = vTimerList[side];
        // A side waits while its phone still rings, so an ignored phone blocks the next one and
        // the delays do not pile up.
        if (vPhone[side] || !vNextPhone[side] || list.empty() || t < list.front()) continue;
        auto phone = vNextPhone[side];
        vNextPhone[side].reset();
        ringPhone(phone, side);
        // The entry now in front is a plain delay; it becomes a due time when this phone is picked
        // up. The last entry has to stay, as an empty list would stop the side from ringing.
        if (list.size() > 1) list.erase(list.begin());
    }
}

void Game209::ringPhone(const std::shared_ptr<MovieClip>& phone, int side)
{
    if (!phone || !vMCPhones) return;
    vPhone[side] = phone;
    vMCPhones->setChildIndex(phone.get(), vMCPhones->numChildren() - 1); // above the fountains
    phone->gotoAndPlay("ring");
    const int tone = ringTone(*phone);
    vTonesPlayed.push_back(tone);

    if (auto& popup = vMCPuppet[side]) {
        const Vec2 at = phonePos(*phone);
        popup->setPosition(at.x, at.y);
        // It pops up toward its player's far edge; from a phone near that edge it would
        // hang off the field, so there it pops the other way, toward the middle.
        // Measured risen in full ("wait"), where it stands highest.
        popup->setRotation(kPopupRotation[side]);
        popup->setVisible(true);
        popup->gotoAndStop("wait");
        const Rect box = popup->getBounds(vGame.get());
        if (box.top() < 0 || box.bottom() > field::kHeight) popup->setRotation(kPopupRotation[side] + 180);
        popup->gotoAndPlay("show");
    }
    // A new ring gives the computer something to tap again.
    if (side == 1) vIAPlayed = false;

    killSound(side);
    if (Global::vSound) vSFX[side] = Global::vSound->playFX("g209_sfx_ring" + std::to_string(tone), 1);

    dropFountain(side);
    if (auto note = image("particle_note"))
        vParticles[side] = kit::particleManager::getInstance().showParticles(
            *vMCPhones, std::shared_ptr<DisplayObject>(phone), note,
            {.power = 0.1, .side = side, .fast = true, .sided = false, .spin = false, .endless = true, .speed = 0.5});
}

void Game209::stopRingPhone(const std::shared_ptr<MovieClip>& phone, int side)
{
    // Ends the ring on screen and in sound but leaves vPhone set; onEventDown clears it after
    // drawing the next phone.
    if (!phone) return;
    phone->gotoAndPlay("pickup");
    if (auto& popup = vMCPuppet[side]) popup->gotoAndPlay("hide");
    if (auto& fountain = vParticles[side]) fountain->stopParticles(false);
    // The handle is let go without destroy(), unlike in dropFountain, so nothing here touches this
    // fountain again.
    vParticles[side].reset();
    killSound(side);
    sfxGood(1);
    if (auto win = image("particle_win"); win && vMCPhones) {
        const double half = kBurstSquare / 2;
        kit::particleManager::getInstance().showParticles(
            *vMCPhones, Rect{phone->x() - half, phone->y() - half, kBurstSquare, kBurstSquare}, win,
            {.power = 0.25, .side = side, .fast = true, .sided = false, .spin = true, .endless = false, .speed = 0.75});
    }
}

void Game209::killSound(int side)
{
    // The handle is cleared even when there is no sound manager, which makes repeated calls
    // harmless.
    if (vSFX[side] && Global::vSound) Global::vSound->killSFX(vSFX[side]);
    vSFX[side].reset();
}

void Game209::dropFountain(int side)
{
    if (auto& fountain = vParticles[side]) {
        fountain->stopParticles(true);
        fountain->destroy();
        fountain->removeFromParent();
    }
    vParticles[side].reset();
}

// Taps ----------------------------------------------------------------------------------------

bool Game209::hitsSide(int side, Vec2 p) const
{
    const auto& phone = vPhone[side];
    // This test also switches off the puppet's box between rings: the pop-up is not made invisible
    // again after its first ring, so its visibility alone would not tell.
    if (!phone || !vGame) return false;
    if (phone->getBounds(vGame.get()).contains(p.x, p.y)) return true;
    const auto& puppet = vPuppet[side];
    return puppet && vMCPuppet[side] && vMCPuppet[side]->visible() &&
           puppet->getBounds(vGame.get()).contains(p.x, p.y);
}

void Game209::setFaces()
{
    // Compares plain scores, not shares of the targets: at 5 to 4 side 0 looks happy even if its
    // target is the higher one.
    const int a = vInterface->getScore(0);
    const int b = vInterface->getScore(1);
    const int f0 = a == b ? MyPuppet::FACE_NORMAL : a > b ? MyPuppet::FACE_HAPPY : MyPuppet::FACE_SAD;
    const int f1 = a == b ? MyPuppet::FACE_NORMAL : a > b ? MyPuppet::FACE_SAD : MyPuppet::FACE_HAPPY;
    if (vPuppet[0]) vPuppet[0]->changeFace(f0);
    if (vPuppet[1]) vPuppet[1]->changeFace(f1);
}

void Game209::onEventDown(const MyTouch& touch)
{
    if (isGameOver()) return;
    const Vec2 p{touch.x, touch.y};
    // Both sides are tested before either pick-up changes anything, so one tap where the two areas
    // overlap can score for both.
    PerSide<bool> hit{hitsSide(0, p), hitsSide(1, p)};
    for (int side = 0; side < 2; ++side) {
        if (!hit[side]) continue;
        auto picked = vPhone[side];
        if (!picked) continue;
        stopRingPhone(picked, side);
        ++vPicks[side];
        vInterface->addScoreSide(side, 1);
        setFaces();

        const int other = 1 - side;
        // The other side holds one phone at most, waiting or ringing, and the picked one is barred
        // too. Three phones thus leave at least one to draw, and the loop ends; with fewer the
        // side gets no next phone.
        if (vPhoneList.size() >= 3) {
            std::shared_ptr<MovieClip> next;
            do next = vPhoneList[draw(vPhoneList.size())];
            while (next == vNextPhone[other] || next == vPhone[other] || next == picked);
            vNextPhone[side] = next;
        }
        auto& list = vTimerList[side];
        // A pick-up at 1600 ms with 900 in front gives 2500, the moment onFrame waits for. A lone
        // final 0 is left as it is and is due at once.
        if (list.size() > 1) list.front() += vInterface->getTimerPlayed();
        vPhone[side].reset();
        if (side == 1) vIAPlayed = true;
        if (isGameOver()) break; // a reached target ends the game: the other side's phone rings on
    }
}

// The computer --------------------------------------------------------------------------------

void Game209::onFrameIA(double)
{
    // vIAPlayed turns true in onEventDown when side 1's phone is picked up, so until then the tap
    // is asked for again in every frame the computer may play.
    if (!iaCanPlay() || vIAPlayed || !vPhone[1]) return;
    const Vec2 at = phonePos(*vPhone[1]);
    iaDoTap(at.x, at.y, 0.2);
}

// The end -------------------------------------------------------------------------------------

void Game209::onEndGame(int winner)
{
    for (int side = 0; side < 2; ++side) {
        killSound(side);
        if (auto& phone = vPhone[side]) phone->stop();
        // A pop-up caught while rising or hiding is put at its full height, so the puppet can be
        // seen in its end pose.
        if (auto& popup = vMCPuppet[side]) popup->gotoAndStop("wait");
        dropFountain(side);
    }
    // A win at exactly 15000 ms still counts.
    if (winner == 0 && vInterface->getTimerPlayed() <= kAchieveMs) submitAchieve();
    endPoses(vPuppet[0].get(), vPuppet[1].get(), winner);
}

void Game209::addHashState(StateHash& hash) const
{
    for (int side = 0; side < 2; ++side) {
        hash.add(vPicks[side]);
        for (int d : vTimerList[side]) hash.add(d);
        // Phones are hashed by list index, with -1 for none, because pointer values differ from
        // run to run.
        for (const auto* list : {&vPhone, &vNextPhone}) {
            const auto& phone = (*list)[side];
            const auto it = std::find(vPhoneList.begin(), vPhoneList.end(), phone);
            hash.add(phone ? int(it - vPhoneList.begin()) : -1);
        }
    }
    for (const auto& phone : vPhoneList) {
        hash.add(modelOf(*phone), phone->rotation());
    }
    hash.add(vIAPlayed);
}

} // namespace vyra::game209
