/*
 * Runs a two-sided tapping game on the hooks of its base class. Set-up fixes the clock and each
 * side's target, then puts one drum in each half of the field. A touch is given to a side by its
 * height and tested against that side's drum; a hit goes through beat, which raises the score, the
 * hashed count and the skin together. The computer adds no score itself: it asks the base for a
 * tap on side 1's drum.
 */
#include "GameTemplate.hpp"

#include <algorithm>

#include "Games/Common/ArtTable.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "VYRA_Games.hpp"
#include "bitmapkit/bitmapClip.hpp"

VYRA_REGISTER_GAME(vyra::VYRA_Games::kTemplateId, vyra::gametemplate::GameTemplate, {.iaEval = 1, .statId = "DrumTaps", .music = 101, .version = "1.0.0"});

namespace vyra::gametemplate {

// The registration above uses the registry's constant while the header spells the number out, so
// the build stops if the two drift apart.
static_assert(GameTemplate::kId == VYRA_Games::kTemplateId);

namespace {
/// Seconds the struck skin shows.
constexpr double kStrikeShow = 0.1;
} // namespace

Vec2 GameTemplate::drumCentre(int side)
{
    // With side 0 at three quarters of the height, side 1 comes out at one quarter, on the same
    // middle line.
    return side == 0 ? kDrum0 : Vec2{field::kWidth - kDrum0.x, field::kHeight - kDrum0.y};
}

void GameTemplate::initGame()
{
    vInterface->setTimer(kGameSeconds);
    vInterface->setScoreMax(kTarget - kHandicapStep * getHandicap(0), kTarget - kHandicapStep * getHandicap(1));
    convertArt({{"bg", "GT_BG", Opaque}, {"drum", "GT_Drum"}});
}

void GameTemplate::prepareGame()
{
    vGame->addChild(kit::bitmapClip::create(image("bg")));
    for (int side = 0; side < 2; ++side) {
        auto drum = kit::bitmapClip::create(image("drum"));
        const Vec2 at = drumCentre(side);
        drum->setPosition(at.x, at.y);
        drum->setRotation(side == 0 ? 0 : 180);
        vGame->addChild(drum);
        vDrums[size_t(side)] = drum;
    }
}

void GameTemplate::showHandHelp()
{
    for (int side = 0; side < 2; ++side)
        if (sideNeedHelp(side)) vInterface->handShortTap(side, drumCentre(side));
}

void GameTemplate::onEventDown(const MyTouch& touch)
{
    // A touch is for the side whose half it lands in, and scores on that side's drum only.
    const int side = touch.y >= field::kHeight / 2 ? 0 : 1;
    // The rim counts: 70 units from the centre scores, 71 does not.
    if ((Vec2{touch.x, touch.y} - drumCentre(side)).length() <= kRadius) beat(side);
}

void GameTemplate::beat(int side)
{
    ++vBeats[size_t(side)];
    vInterface->addScoreSide(side, 1);
    sfxTap();
    auto& drum = vDrums[size_t(side)];
    // The point is already counted here, so a side without a drum clip loses only the picture.
    if (!drum) return;
    drum->gotoAndStop(2);
    // The lambda copies the shared pointer, which keeps the clip alive until the call runs.
    delayedCall(kStrikeShow, [drum] { drum->gotoAndStop(1); });
}

void GameTemplate::onFrameIA(double)
{
    if (!iaCanPlay()) return;
    const Vec2 at = drumCentre(1);
    iaDoTap(at.x, at.y, kStrikeShow);
    iaDoTempo(kBeatWait);
}

void GameTemplate::addHashState(StateHash& hash) const
{
    for (int beats : vBeats) hash.add(beats);
}

} // namespace vyra::gametemplate
