/*
 * Runs one round of a whack-a-mole game as a chain of steps, from art and puppet preparation
 * through rules, holes and pop-ups to the result. Once play begins, a per-frame tick takes puppet
 * kinds off the end of a list, and a stage touch listener turns touches into hits. A hole's
 * running flag links the two: whichever comes first, the hit or the end of the sinking, scores the
 * pop-up. vScope carries work for the game's whole life, vFrameScope the tick and the touches, and
 * each hole's own scope a single pop-up.
 */
#include "Menu/SkillMiniGame.hpp"

#include <cmath>

#include "Tools/ArtTable.hpp"
#include "Tools/widgets/BoldLabel.hpp"
#include "Tools/Facades.hpp"
#include "Tools/sound/GenericSound.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/store/VYRA_Save.hpp"
#include "bitmapkit/Toolz.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/mcToBitmapAS3.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

namespace {

constexpr double kParticleMargin = 8;
/// Rules panel.
constexpr double kRulesY = -65;
/// The robot stands at the panel's right, beside the rules.
const Vec2 kRulesPuppet{150, -40};
constexpr double kRulesX = -40;
constexpr double kRulesPuppetScale = 0.2;
const Vec2 kStartPos{0, 80};
constexpr double kRulesWidth = 290;
constexpr double kShrinkSeconds = 0.15;
/// Holes.
constexpr double kHoleGrowDelay = 0.5;
constexpr double kHoleGrowSeconds = 0.3;
const Vec2 kMaskPos{-16, -93.6};
/// The first pop-up comes this long after the holes are made.
constexpr int64_t kFirstPopMs = 1200;
// Scale of the gap between pop-ups: onFrame multiplies it by 1/n plus a random number, n being the
// pop-ups so far, so the fixed part shrinks as the game goes on.
constexpr double kPaceMs = 500;
/// A pop-up.
constexpr double kPuppetScale = 0.3;
constexpr double kRiseY = -90;
/// How deep a puppet's feet stand below the hole's centre before it rises: its head just
/// under the front rim.
constexpr double kPuppetSink = 140;
constexpr double kRiseSeconds = 0.2;
constexpr double kStaySeconds = 0.2;
constexpr double kStayRandom = 0.5;
constexpr double kSinkSeconds = 0.2;
/// A hit or the end.
constexpr double kFadeDelay = 0.5;
constexpr double kFadeSeconds = 0.3;
constexpr double kHoleFadeDelay = 0.9;
constexpr double kEndDelay = 2;
// The holes finish fading 0.9 + 0.3 = 1.2 s after the end, so the result must come later than that
// for the fade to be seen whole.
constexpr double kResultDelay = 1.3;
/// Bursts.
constexpr double kBurstPower = 0.3;
constexpr double kBurstSpeed = 0.45;
constexpr double kFailBurstDY = -20;
constexpr double kWinBurstDY = -50;

Tweens& tweens() { return Runtime::get().tweens(); }

std::string winnerBurst()
{
    const std::string p = Global::getPeriod();
    if (p == "halloween") return "ParticleWinnerHalloween";
    if (p == "christmas") return "ParticleWinnerChristmas";
    return "ParticleWinner";
}

// Christmas has no failure burst of its own and falls back to the plain one, unlike the winning
// burst.
std::string failBurst() { return Global::getPeriod() == "halloween" ? "ParticleFailHalloween" : "ParticleFail"; }

} // namespace

// With 41 pop-ups, 8 wrong actions still give 41 - 16 = 25 and level 3, while 16 give 9 and level
// 1. A player who touches nothing gets 12 - 29 = -17, so negative scores must land in level 1 too.
int SkillMiniGame::levelOf(int score)
{
    if (score < 10) return 1;
    if (score < 25) return 2;
    return 3;
}

std::vector<int> SkillMiniGame::makeTaupeList()
{
    std::vector<int> kinds;
    // The bounds are compared as fractions, which rounds both counts up: i < 11.1 runs 12 times
    // and i < 25.9 runs 26 times. Truncating them to integers would give 11 and 25 and change the
    // highest possible score.
    for (int i = 0; i < kPlaces * kOwnShare; ++i) kinds.push_back(1);
    for (int i = 0; i < kPlaces * (1 - kOwnShare); ++i) kinds.push_back(0);
    std::vector<int> list = kit::Toolz::shuffleTab(kinds);
    for (int i = 0; i < kLeadingIA; ++i) list.push_back(0);
    return list;
}

bool SkillMiniGame::hits(double x, double y, int row, int col)
{
    // Row 0, column 2 has its centre at (180, -150), so it accepts x from 80 to 280 and y from
    // -290 to -90, limits excluded. Neighbouring areas overlap: x = 90 lies in both the middle and
    // the right column.
    const double hx = (col - 1) * kHoleDX, hy = (row - 1) * kHoleDY;
    return std::abs(x - hx) < kHitHalf && std::abs(y - (hy - kHitRaise)) < kHitHalf;
}

std::shared_ptr<SkillMiniGame> SkillMiniGame::create(UserPtr user, Callback callback)
{
    return std::make_shared<SkillMiniGame>(std::move(user), std::move(callback));
}

SkillMiniGame::SkillMiniGame(UserPtr user, Callback callback) : vUser(std::move(user)), vCallback(std::move(callback))
{
    name = "SkillMiniGame";
}

SkillMiniGame::~SkillMiniGame()
{
    // Pending callbacks capture this and read vImages, so they are cancelled before the images are
    // destroyed.
    vScope.cancel();
    vFrameScope.cancel();
    Global::destroyCache(vImages);
}

void SkillMiniGame::onStageChanged(bool added)
{
    Container::onStageChanged(added);
    if (added) {
        // vStarted keeps a second arrival on the stage from starting again, and vRunning, cleared
        // on removal, keeps a game that has left from starting at all.
        if (!vStarted && vRunning) start();
        return;
    }
    // Off the stage: stopped for good, and never a callback.
    vRunning = false;
    vCallback = nullptr;
    vScope.cancel();
    vFrameScope.cancel();
}

std::shared_ptr<DisplayObject> SkillMiniGame::player(const std::string& key) const
{
    auto it = vImages.find(key);
    return kit::bitmapClip::create(it != vImages.end() ? it->second : nullptr);
}

void SkillMiniGame::start()
{
    vStarted = true;
    const ArtOptions burst{.margin = kParticleMargin};
    convertMenuArt(vImages,
                   {{"start", "MenuButton_Ok"},
                    {"hole", "SkillGame_Hole", Transparent, {.puppet = true}},
                    {"particle_win", winnerBurst(), Transparent, burst},
                    {"particle_fail", failBurst(), Transparent, burst}},
                   vScope, [this] { onArtReady(); });
}

void SkillMiniGame::onArtReady()
{
    // Without a save there is no computer player: vIA stays null and just the player's puppet is
    // prepared.
    vIA = Global::vSave ? Global::vSave->getUserIA(3) : nullptr;
    MyPuppet::Users users{vUser};
    if (vIA) users.push_back(vIA);
    MyPuppet::prepareUsers(users, vScope.guard(std::function<void()>([this] { showRules(); })));
}

void SkillMiniGame::showRules()
{
    auto& lib = Runtime::get().library();
    auto panel = Sprite::make();
    if (auto square = lib.create("WhiteSquare")) panel->addChild(square);
    if (auto label = lib.create("MenuLabel")) {
        label->gotoAndStop(2);
        if (auto field = std::dynamic_pointer_cast<TextField>(label->child("txtLabel"))) {
            field->setBox(kRulesWidth / 0.8, field->boxHeight());
            // The left edge is the centre line less half the width: -40 - 145 = -185.
            field->setX(kRulesX - kRulesWidth / 2);
            field->setMultiline(true);
            field->setWordWrap(true);
            field->setAutoSize(AutoSize::Center);
            setBoldLabel(*field, Global::getText("SkillGameRules"), false);
            // Centred on its line whatever the number of lines.
            field->setY(-field->textHeight() * field->scaleY() / 2);
        }
        label->setY(kRulesY);
        panel->addChild(label);
    }
    if (vIA) {
        auto robot = vIA->getPuppet(MyPuppet::ANIM_WAIT);
        robot->setScale(kRulesPuppetScale);
        robot->setPosition(kRulesPuppet.x, kRulesPuppet.y);
        panel->addChild(robot);
    }
    addChild(panel);
    vPanel = panel;

    auto button = Sprite::make();
    button->addChild(player("start"));
    button->setPosition(kStartPos.x, kStartPos.y);
    button->mouseEnabled = true;
    // The picture inside takes no touches itself, so the button sprite is the target.
    button->mouseChildren = false;
    button->addListener(EventType::TouchBegin, vScope, [this](const Event&) { onStartPressed(); });
    addChild(button);
    vStartButton = button;
}

void SkillMiniGame::onStartPressed()
{
    if (!vStartButton) return;
    tweens().to(vScope, vPanel, kShrinkSeconds, {{Prop::Scale, 0}}, {});
    auto button = vStartButton;
    // vStartButton is kept until the shrinking ends, so a second press within 0.15 s starts these
    // tweens again. The vPrepared test is what stops a second set of nine holes from being built.
    tweens().to(vScope, button, kShrinkSeconds, {{Prop::Scale, 0}}, {.onComplete = [this, button] {
        button->removeFromParent();
        if (vStartButton == button) vStartButton.reset();
        if (!vPrepared) prepareGame();
    }});
}

void SkillMiniGame::prepareGame()
{
    vPrepared = true;
    vLayer = Sprite::make();
    addChild(vLayer);
    auto& lib = Runtime::get().library();
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            Hole h;
            // Holes are stored row by row, so the index is row * 3 + col. touchAt relies on this
            // order to get back from index to row and column.
            h.pos = {(col - 1) * kHoleDX, (row - 1) * kHoleDY};
            h.clip = kit::bitmapClip::create(vImages.count("hole") ? vImages["hole"] : nullptr, "stop", false);
            h.clip->setPosition(h.pos.x, h.pos.y);
            auto masked = Sprite::make();
            if (auto part = h.clip->part("mcContent")) {
                // The part's own drawing is a placeholder; the puppet takes its place.
                if (part->vBitmap) part->vBitmap->setVisible(false);
                part->addChild(masked);
            } else {
                h.clip->addChild(masked);
            }
            if (auto maskClip = lib.create("SkillGame_HoleMask")) {
                maskClip->setPosition(kMaskPos.x, kMaskPos.y);
                // The mask goes beside the masked sprite, under the same parent, so it stays fixed
                // while the puppet moves behind it.
                masked->parent()->addChild(maskClip);
                masked->setMask(maskClip);
            }
            // The puppets stand on their feet: down in the hole until they rise.
            h.content = Sprite::make();
            h.content->setY(kPuppetSink);
            masked->addChild(h.content);
            vLayer->addChild(h.clip);
            tweens().from(vScope, h.clip, kHoleGrowSeconds, {{Prop::Scale, 0}}, {.delay = kHoleGrowDelay});
            vHoles.push_back(std::move(h));
        }
    }
    vTaupeList = makeTaupeList();
    // Set before the tick is registered; left at 0, it would let the first frame pop a puppet
    // while the holes are still growing, which takes until 0.8 s.
    nextTimer = Runtime::get().clock().millis() + kFirstPopMs;
    Runtime::get().onTick(vFrameScope, [this] { onFrame(); });
    if (auto* st = stage()) {
        // Listening on the stage catches touches wherever they land. It shares vFrameScope with
        // the tick, so one cancel in endGame stops both.
        st->addListener(EventType::TouchBegin, vFrameScope, [this](const Event& e) {
            touchAt(globalToLocal({e.stageX, e.stageY}));
        });
    }
}

void SkillMiniGame::onFrame()
{
    if (!vRunning || vEnded) return;
    const int64_t now = Runtime::get().clock().millis();
    if (now <= nextTimer) return;
    if (vTaupeList.empty()) scheduleEnd();
    else popUp();
    // After the first pop-up n is 1, and a random 0.5 gives 500 * (1 + 0.5) = 750 ms; after the
    // tenth the same draw gives 500 * (0.1 + 0.5) = 300 ms.
    const double n = std::max(1, nbTaupe);
    nextTimer = now + static_cast<int64_t>(kPaceMs * (1 / n + Runtime::get().random().next()));
}

void SkillMiniGame::popUp()
{
    std::vector<size_t> open;
    for (size_t i = 0; i < vHoles.size(); ++i)
        if (vHoles[i].open) open.push_back(i);
    // With no hole free, the list and the counter are left untouched, so the kind is not lost and
    // is tried again at the next due tick.
    if (open.empty()) return;
    size_t pick = static_cast<size_t>(std::floor(kit::Toolz::random() * double(open.size())));
    // Keeps the index in range should the random number come out as 1.
    if (pick >= open.size()) pick = open.size() - 1;
    const size_t index = open[pick];
    Hole& h = vHoles[index];
    ++nbTaupe;
    h.open = false;
    h.running = true;
    h.user = vTaupeList.back() == 1;
    vTaupeList.pop_back();
    const UserPtr& who = h.user ? vUser : vIA;
    if (!who) return;
    h.puppet = who->getPuppet(MyPuppet::ANIM_WAIT);
    h.puppet->setScale(kPuppetScale);
    h.puppet->setY(0);
    h.content->addChild(h.puppet);
    // A fresh scope for each pop-up lets a hit stop this puppet's rise, stay and sink without
    // touching the other holes.
    h.scope = std::make_shared<Scope>();
    auto puppet = h.puppet;
    auto scope = h.scope;
    const double stay = kStaySeconds + kStayRandom * Runtime::get().random().next();
    // The holder sits at 140 and the puppet rises from 0 to -90 inside it, so its feet end at 140
    // - 90 = 50 below the hole's centre.
    tweens().to(*scope, puppet, kRiseSeconds, {{Prop::Y, kRiseY}},
                {.ease = Ease::QuadOut, .onComplete = [this, puppet, scope, stay, index] {
                     tweens().delayedCall(*scope, stay, [this, puppet, scope, index] {
                         tweens().to(*scope, puppet, kSinkSeconds, {{Prop::Y, 0}},
                                     {.ease = Ease::BackIn, .onComplete = [this, index] { settle(index); }});
                     });
                 }});
}

void SkillMiniGame::settle(size_t index)
{
    Hole& h = vHoles[index];
    // Reached when the puppet has sunk unhit: sparing one's own is right, missing the computer's
    // is wrong. A hit clears running first, so a pop-up cannot score twice.
    if (h.running && vRunning) vScore += h.user ? 1 : -1;
    h.running = false;
    removePuppet(index, false);
}

void SkillMiniGame::removePuppet(size_t index, bool fade)
{
    Hole& h = vHoles[index];
    if (h.scope) h.scope->cancel();
    auto puppet = h.puppet;
    if (!puppet) {
        h.open = true;
        return;
    }
    if (!fade) {
        puppet->removeFromParent();
        h.puppet.reset();
        h.open = true;
        return;
    }
    // Runs in vScope because the hole's own scope has just been cancelled. The hole stays closed
    // for 0.5 + 0.3 = 0.8 s, so no new puppet joins the fading one.
    tweens().to(vScope, puppet, kFadeSeconds, {{Prop::Alpha, 0}},
                {.delay = kFadeDelay, .onComplete = [this, index, puppet] {
                     puppet->removeFromParent();
                     Hole& hole = vHoles[index];
                     // endGame may start a second fade on a puppet already fading after a hit; the
                     // later one to finish finds the hole's puppet cleared and changes nothing.
                     if (hole.puppet == puppet) {
                         hole.puppet.reset();
                         hole.open = true;
                     }
                 }});
}

void SkillMiniGame::touchAt(Vec2 p)
{
    if (!vRunning || vEnded || !vPrepared) return;
    for (size_t i = 0; i < vHoles.size(); ++i) {
        const int row = static_cast<int>(i) / 3, col = static_cast<int>(i) % 3;
        // The loop goes on after a match, so a touch where two areas overlap hits both holes if
        // both have a puppet up. Index 5 gives row 1, column 2.
        if (vHoles[i].running && hits(p.x, p.y, row, col)) hit(i);
    }
}

void SkillMiniGame::hit(size_t index)
{
    Hole& h = vHoles[index];
    h.running = false;
    auto& particles = kit::particleManager::getInstance();
    auto art = [this](const char* key) {
        auto it = vImages.find(key);
        return kit::ParticleArt(it != vImages.end() ? it->second : nullptr);
    };
    if (h.user) {
        --vScore;
        if (Global::vGenericSound) Global::vGenericSound->gameBad();
        particles.showParticles(*this, Point{h.pos.x, h.pos.y + kFailBurstDY}, art("particle_fail"),
                                {.power = kBurstPower, .side = 0, .fast = false, .sided = false, .speed = kBurstSpeed});
    } else {
        ++vScore;
        if (Global::vGenericSound) Global::vGenericSound->gameGood();
        particles.showParticles(*this, Point{h.pos.x, h.pos.y + kWinBurstDY}, art("particle_win"),
                                {.power = kBurstPower, .side = 0, .speed = kBurstSpeed});
    }
    // Freezes the puppet where it was hit; otherwise it would go on sinking and settle would
    // remove it before the fade.
    if (h.scope) h.scope->cancel();
    if (h.puppet) h.puppet->animLose2();
    removePuppet(index, true);
}

void SkillMiniGame::scheduleEnd()
{
    // onFrame comes here at each due tick once the list is empty, so the delay must be started
    // just once. Touches still count during these 2 s, which leaves the last puppets time to be
    // hit or settled.
    if (vEndScheduled) return;
    vEndScheduled = true;
    tweens().delayedCall(vScope, kEndDelay, [this] { endGame(); });
}

void SkillMiniGame::endGame()
{
    if (vEnded) return;
    vEnded = true;
    vFrameScope.cancel();
    for (size_t i = 0; i < vHoles.size(); ++i) {
        // A puppet still up at this point scores nothing either way.
        vHoles[i].running = false;
        if (vHoles[i].puppet) removePuppet(i, true);
    }
    for (auto& h : vHoles) tweens().to(vScope, h.clip, kFadeSeconds, {{Prop::Alpha, 0}}, {.delay = kHoleFadeDelay});
    tweens().delayedCall(vScope, kResultDelay, [this] { finish(); });
}

void SkillMiniGame::finish()
{
    if (!onStage() || !vRunning) return;
    vRunning = false;
    // 41 - 2 * 2 = 37 still earns it, so two wrong actions are the limit.
    if (earnsAchievement(vScore) && Global::vAchieve) Global::vAchieve->onAchievDone("skillgame");
    // Moved out before the call because the callback may take the game off the stage, which clears
    // vCallback while the function would still be running.
    auto callback = std::move(vCallback);
    vCallback = nullptr;
    if (callback) callback(levelOf(vScore));
}

} // namespace vyra
