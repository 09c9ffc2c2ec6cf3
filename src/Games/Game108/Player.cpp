#include "Games/Game108/Player.hpp"

#include <algorithm>
#include <cmath>

#include "Games/Game108/Game108.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "bitmapkit/particleManager.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra::game108 {

namespace {
constexpr double kW = field::kWidth;
constexpr double kH = field::kHeight;
constexpr Vec2 kCenter{kW / 2, kH / 2};
constexpr double kPuppetScale = 0.4;
constexpr double kPuppetY = 690;
constexpr double kShrink = 0.3;
constexpr const char* kLoop = "anim,anim_end,loop";

bool halloween() { return Global::getPeriod() == "halloween"; }
} // namespace

Player::Player(Game108& game, int side) : vGameRef(game), vSide(side)
{
    vGraf = Sprite::make();
    vGraf->setPosition(kCenter.x, kCenter.y);
    vGraf->setRotation(side == 0 ? 0 : 180);

    vTree = std::make_unique<Tree>(game.image("tree"));
    vTree->vGraf->setX(kW / 2);
    vTree->vGraf->setScaleX(-1);
    vTree->init();
    vTree->setPos(0);
    vGraf->addChild(vTree->vGraf);

    vReviva = kit::bitmapClip::create(game.image(side == 0 ? "reviva0" : "reviva1"));
    vReviva->setPosition(kRevivaX0, kRevivaY);
    vReviva->setRotation(-90);
    vReviva->gotoAndStop(1);
    vGraf->addChild(vReviva);
    game.vGame->addChild(vGraf);

    vPuppet = ModeLink::get().puppet(side, MyPuppet::ANIM_WAIT);
    if (vPuppet) {
        vPuppet->setScale(kPuppetScale);
        if (side == 0) {
            vPuppet->setPosition(kW / 2, kPuppetY);
        } else {
            vPuppet->setPosition(kW / 2, kH - kPuppetY);
            vPuppet->setRotation(180);
        }
        game.vGame->addChild(vPuppet);
    }

    vChain = kit::bitmapClip::create(game.image("chain"));
    vChain->gotoAndStop(1);
    if (side == 0) {
        vChain->setPosition(kW / 2, kH);
    } else {
        vChain->setPosition(kW / 2, 0);
        vChain->setRotation(180);
    }
    game.vGame->addChild(vChain);
}

void Player::initQueue(const std::vector<ItemEntry>& list)
{
    vQueue = list;
    for (auto& item : vItems) item.clip->removeFromParent();
    vItems.clear();
    vFinalPos = list.empty() ? 0 : list.back().pos;
}

Vec2 Player::toField(double x, double y) const
{
    return vSide == 0 ? Vec2{kCenter.x + x, kCenter.y + y} : Vec2{kCenter.x - x, kCenter.y - y};
}

Vec2 Player::getParticlePos() const
{
    const Vec2 p{0.83 * kW, 0.81 * kH};
    return vSide == 0 ? p : Vec2{kW - p.x, kH - p.y};
}

// The climb -----------------------------------------------------------------------------------

void Player::onFrame(double dt)
{
    if (vSpeed < kSpeedMax) vSpeed = std::min(kSpeedMax, vSpeed + kSpeedInc * dt);
    if (vSpeed > 0 && vSpeed < kSpeedMin) vSpeed = kSpeedMin;
    double d = (vSpeed * vSpeedCoef + vBoost) * dt;
    if (vBoost > 0) vBoost = std::max(0.0, vBoost - kBoostDec * dt);
    if (vFinalReached || vExplode) d = 0;
    vPos += d;
    checkItems(d);
    vTree->setPos(vPos);
    if (!vJumping && !vExplode) {
        vFrame += kFrameStep * d;
        if (vFrame > vFrame2) vFrame -= vFrame2 - vFrame1;
        vReviva->gotoAndStop(int(std::floor(vFrame + 0.5)));
        showBombFrame();
    }
    if (!vFinalReached) vScore = std::min(99, int(std::floor(100 * vPos / vFinalPos)));
}

void Player::showBombFrame()
{
    if (!vCarry || !halloween()) return;
    if (auto bomb = vReviva->part("mcBomb")) bomb->gotoAndStop(2);
}

void Player::checkItems(double d)
{
    if (!vQueue.empty() && vQueue.front().pos < vPos + kH) {
        const ItemEntry entry = vQueue.front();
        vQueue.erase(vQueue.begin());
        std::shared_ptr<kit::bitmapClip> clip;
        switch (entry.type) {
        case kBanana: clip = kit::bitmapClip::create(vGameRef.image("banana")); break;
        case kBombOff: clip = kit::bitmapClip::create(vGameRef.image("bomb_off")); break;
        case kBombOn:
            clip = kit::bitmapClip::create(vGameRef.image("bomb_on"));
            clip->gotoAndPlay(kLoop);
            break;
        case kGoal:
            clip = kit::bitmapClip::create(vGameRef.image("goal"), "stop", false);
            vFinal = clip;
            break;
        default: break;
        }
        if (clip) {
            clip->setPosition(entry.type == kGoal ? kGoalX : kItemX, vPos - entry.pos);
            vGraf->addChildAt(clip, size_t(vGraf->childIndex(vReviva.get())));
            vItems.push_back({clip, entry.type});
        }
    }
    for (auto& item : vItems) item.clip->setY(item.clip->y() + d);

    if (!vJumping) {
        // A copy: meeting an item changes the list.
        const std::vector<LaneItem> items = vItems;
        for (const LaneItem& item : items) {
            if (std::abs(item.clip->y() - kRevivaY) >= kMeetRange) continue;
            auto drop = [this, &item] {
                std::erase_if(vItems, [&item](const LaneItem& i) { return i.clip == item.clip; });
            };
            switch (item.type) {
            case kBanana:
                drop();
                shrinkAway(item.clip);
                onHitBoost();
                break;
            case kBombOff:
                if (vCarry) break;
                drop();
                item.clip->removeFromParent();
                onBombOn();
                break;
            case kBombOn:
                drop();
                shrinkAway(item.clip);
                onBombExplode();
                puppetDo(&MyPuppet::animBad);
                break;
            case kGoal:
                drop();
                onFinal();
                break;
            default: break;
            }
        }
    }
    if (!vFinalReached && vPos > vFinalPos + 230) {
        std::erase_if(vItems, [this](const LaneItem& i) { return i.clip == vFinal; });
        onFinal();
    }
    std::erase_if(vItems, [](const LaneItem& i) {
        if (i.clip->y() <= kH) return false;
        i.clip->removeFromParent();
        return true;
    });
}

void Player::shrinkAway(const std::shared_ptr<kit::bitmapClip>& clip)
{
    vGameRef.tweens().to(vGameRef.scope(), clip, kShrink, {{Prop::Scale, 0}},
                         {.onComplete = [clip] { clip->removeFromParent(); }});
}

void Player::puppetDo(void (MyPuppet::*anim)(bool))
{
    if (vPuppet) ((*vPuppet).*anim)(false);
}

void Player::onHitBoost()
{
    puppetDo(&MyPuppet::animGood);
    vBoost = kBoostMax;
    vGameRef.sfxPlay("g108_sfx_banana");
    if (vSide == 0) ++vGameRef.vNbBanana;
    if (auto art = vGameRef.image("particle_speed"))
        kit::particleManager::getInstance().showParticles(
            *vGameRef.vGame, getParticlePos(), art,
            {.power = 0.15, .side = -1, .fast = true, .sided = false, .spin = true, .speed = 0.5});
}

void Player::onBombOn()
{
    vCarry = true;
    vFrame1 = kFrameB1;
    vFrame2 = kFrameB2;
    vFrame += kBombShift;
    vGameRef.sfxGood();
}

// Jumps, explosions, throws -----------------------------------------------------------------------

void Player::doJump()
{
    if (vJumping || vExplode) return;
    vJumping = true;
    vReviva->gotoAndStop(vCarry ? "jumpbomb" : "jump");
    showBombFrame();
    auto& tw = vGameRef.tweens();
    tw.to(vGameRef.scope(), vReviva, kHalfMove, {{Prop::X, kJumpX}},
          {.ease = Ease::QuadOut, .onComplete = [this] {
               vGameRef.tweens().to(vGameRef.scope(), vReviva, kHalfMove, {{Prop::X, kRevivaX0}},
                                    {.ease = Ease::QuadIn, .onComplete = [this] { doJumpEnd(); }});
           }});
    vGameRef.sfxTap();
    if (auto art = vGameRef.image("particle_wind"))
        kit::particleManager::getInstance().showParticles(
            *vGameRef.vGame, getParticlePos(), art,
            {.power = 0.1, .side = vSide, .fast = false, .sided = false, .spin = true, .speed = 0.5});
}

void Player::doJumpEnd()
{
    vJumping = false;
    vFrame = vFrame1;
}

void Player::onBombExplode()
{
    vExplode = true;
    vCarry = false;
    vGameRef.tweens().killTweensOf(vReviva.get());
    vReviva->gotoAndStop("bomb");
    vGameRef.tweens().to(vGameRef.scope(), vReviva, kHalfMove, {{Prop::X, kJumpX}},
                         {.ease = Ease::QuadOut, .onComplete = [this] {
                              vGameRef.tweens().to(vGameRef.scope(), vReviva, kHalfMove, {{Prop::X, kRevivaX0}},
                                                   {.ease = Ease::QuadIn, .onComplete = [this] { doExplodeEnd(); }});
                          }});
    vGameRef.sfxPlay("g108_sfx_bomb");
    if (auto art = vGameRef.image("particle_explosion")) {
        Vec2 p = getParticlePos();
        p.y += vSide == 0 ? -20 : 20;
        kit::particleManager::getInstance().showParticles(
            *vGameRef.vGame, p, art,
            {.power = 0.45, .side = -1, .fast = false, .sided = true, .spin = true, .speed = 1});
    }
}

void Player::doExplodeEnd()
{
    vExplode = false;
    vJumping = false;
    vFrame1 = kFrameA1;
    vFrame2 = kFrameA2;
    vFrame = kFrameA1;
    vSpeed = 0;
    vBoost = 0;
    vCarry = false;
}

void Player::doThrow()
{
    if (!vCarry || vExplode || vThrow) return;
    if (vJumping) vReviva->gotoAndStop("jump");
    vCarry = false;
    vFrame1 = kFrameA1;
    vFrame2 = kFrameA2;
    vFrame -= kBombShift;

    auto bomb = kit::bitmapClip::create(vGameRef.image("bomb_on"));
    bomb->gotoAndPlay(kLoop);
    const Vec2 from = toField(vReviva->x() - 100, vReviva->y() - 20);
    bomb->setPosition(from.x, from.y);
    bomb->setRotation(vSide == 0 ? 180 : 0);
    vGameRef.vGame->addChild(bomb);
    vThrow = bomb;
    const double endX = vSide == 0 ? 105 : 505;
    auto& tw = vGameRef.tweens();
    tw.to(vGameRef.scope(), bomb, 0.1, {{Prop::X, kW / 2}, {Prop::Scale, 1.3}},
          {.ease = Ease::Linear, .onComplete = [this, bomb, endX] {
               vGameRef.tweens().to(vGameRef.scope(), bomb, 0.2, {{Prop::X, endX}, {Prop::Scale, 1}},
                                    {.ease = Ease::Linear, .onComplete = [this, bomb] { endThrow(bomb); }});
           }});
    vGameRef.sfxSwipe();
}

void Player::endThrow(std::shared_ptr<kit::bitmapClip> flying)
{
    vGameRef.player(1 - vSide).onBombReceived();
    flying->removeFromParent();
    if (vThrow == flying) vThrow.reset();
}

void Player::onBombReceived()
{
    auto clip = kit::bitmapClip::create(vGameRef.image("bomb_on"));
    clip->gotoAndPlay(kLoop);
    clip->setPosition(kItemX, kReceivedY);
    vGraf->addChildAt(clip, size_t(vGraf->childIndex(vReviva.get())));
    vItems.push_back({clip, kBombOn});
}

// The goal ------------------------------------------------------------------------------------

void Player::onFinal()
{
    vFinalReached = true;
    vScore = 100;
    if (vFinal) {
        const Vec2 at = toField(vFinal->x(), vFinal->y());
        vFinal->removeFromParent();
        vFinal->setPosition(at.x, at.y);
        vFinal->setRotation(vSide == 0 ? 0 : 180);
        vGameRef.vGame->addChild(vFinal);
        const double px = vPuppet ? vPuppet->x() : kW / 2;
        const double py = vPuppet ? vPuppet->y() : (vSide == 0 ? kPuppetY : kH - kPuppetY);
        auto& tw = vGameRef.tweens();
        tw.to(vGameRef.scope(), vFinal, 1, {{Prop::X, px}});
        tw.to(vGameRef.scope(), vFinal, 0.7, {{Prop::Y, kH / 2}, {Prop::Scale, 2}}, {.ease = Ease::QuadOut});
        tw.to(vGameRef.scope(), vFinal, 0.5, {{Prop::Y, py}, {Prop::Scale, 0}}, {.ease = Ease::QuadIn, .delay = 0.5});
    }
    vGameRef.delayedCall(1, [this] { openChain(); });
}

void Player::openChain()
{
    vGameRef.sfxPlay("g108_sfx_lock");
    vChain->gotoAndPlay("win,win_end,stop");
    // The climber who reaches the goal cheers as the chain opens; the race's only end reaction.
    if (vPuppet) vPuppet->animWin();
}

int Player::getNextItem(double range) const
{
    for (const LaneItem& item : vItems) {
        const int dist = int(kRevivaY - item.clip->y());
        if (dist > 0 && dist < range) return item.type;
    }
    return kNothing;
}

} // namespace vyra::game108
