// Touch dispatch and tap zones of the game base.

#include <algorithm>

#include "Games/GameXXX.hpp"
#include "Interface/InterfaceXXX.hpp"

namespace vyra {

namespace {
constexpr double kComputerHalf = field::kMiddle;
} // namespace

// Tests the touch against a zone placed at the anchor, edges included. A centred 100 x 60 zone at
// (200, 300) covers x 150 to 250 and y 270 to 330; the top-left kind takes the anchor as its
// corner instead.
bool MyZone::isHit(const MyTouch& anchor, const MyTouch& touch) const
{
    switch (vType) {
    case int(TYPE_CENTER):
        return anchor.x - vHalfW <= touch.x && touch.x <= anchor.x + vHalfW && anchor.y - vHalfH <= touch.y &&
               touch.y <= anchor.y + vHalfH;
    case int(TYPE_TOPLEFT):
        return anchor.x <= touch.x && touch.x <= anchor.x + vWidth && anchor.y <= touch.y &&
               touch.y <= anchor.y + vHeight;
    case int(TYPE_RADIAL): {
        const double dx = anchor.x - touch.x, dy = anchor.y - touch.y;
        // Comparing squares avoids a root. With width 80 the limit is 40 x 40 = 1600, so a touch
        // 24 and 32 units away (576 + 1024) still hits.
        return dx * dx + dy * dy <= vRadius2;
    }
    default:
        // A zone of another type accepts a touch anywhere.
        return true;
    }
}

// Dividing by 2.0 keeps the half unit of odd sizes: 45 gives 22.5. The radius comes from the width
// alone.
MyZone::MyZone(int type, int width, int height)
    : vType(type), vWidth(width), vHeight(height), vHalfW(width / 2.0), vHalfH(height / 2.0),
      vRadius2((width / 2.0) * (width / 2.0))
{
}

int GameXXX::addSimpleTapAction(MyTouch zone, MyTouch::Callback callback)
{
    // The counter only grows, so the id of a removed zone is not given out again and a late
    // removeTap cannot hit a newer zone.
    zone.id = vTapCount++;
    // Wrapped to the form that takes arguments, so checkTaps can call both kinds of zone alike.
    zone.vCallback = [cb = std::move(callback)](const std::any&) {
        if (cb) cb();
    };
    vSimpleTaps.push_back(std::move(zone));
    return vSimpleTaps.back().id;
}

int GameXXX::addSimpleTapAction(MyTouch zone, MyTouch::ArgCallback callback, std::any args)
{
    zone.id = vTapCount++;
    zone.vCallback = std::move(callback);
    zone.vArgs = std::move(args);
    vSimpleTaps.push_back(std::move(zone));
    return vSimpleTaps.back().id;
}

void GameXXX::removeTap(int id)
{
    std::erase_if(vSimpleTaps, [id](const MyTouch& t) { return t.id == id; });
}

MyTouch GameXXX::getSym(const MyTouch& touch) const
{
    return MyTouch(field::kWidth - touch.x, field::kHeight - touch.y, touch.id, touch.vZone);
}

// Runs the callback of every zone under the touch, in order of registration, so overlapping zones
// all answer. Since it works on the snapshot, a zone removed by an earlier callback still answers
// this touch.
void GameXXX::checkTaps(const MyTouch& touch)
{
    // A snapshot: a callback may add or remove zones.
    const auto zones = vSimpleTaps;
    for (const auto& z : zones) {
        // A callback may have left the game, so this is asked again before each zone.
        if (vDestroyed) return;
        if (!z.isHit(touch) || !z.vCallback) continue;
        z.vCallback(z.vArgs ? *z.vArgs : std::any{});
    }
}

bool GameXXX::isMarked(int id) const
{
    return std::find(vTapIpCancelled.begin(), vTapIpCancelled.end(), id) != vTapIpCancelled.end();
}

void GameXXX::clearMark(int id) { std::erase(vTapIpCancelled, id); }

// Offers a touch to the tap zones first, then to the interface, then to the game. Zones are tested
// in any phase and on both halves; the running check and the side lock guard only the game's hook.
void GameXXX::touchDown(const MyTouch& touch)
{
    if (vDestroyed) return;
    checkTaps(touch);
    if (vDestroyed) return;
    const bool taken = vInterface && vInterface->onEventDown(touch);
    if (vDestroyed) return;
    if (taken) {
        // The interface's finger: the game hears none of its moves and its lift either.
        if (!isMarked(touch.id)) vTapIpCancelled.push_back(touch.id);
        return;
    }
    if (!isRunning()) return;
    if (vIA == 0 || !vIASideLocked || touch.y > kComputerHalf) {
        // Noted before the hook, which may itself pause the game; touchUp must then find the id to
        // keep the release.
        vHeldIds.push_back(touch.id);
        onEventDown(touch);
        return;
    }
    if (!isMarked(touch.id)) vTapIpCancelled.push_back(touch.id);
}

void GameXXX::touchMove(const MyTouch& touch)
{
    if (vDestroyed) return;
    if (vInterface) vInterface->onEventMove(touch);
    if (vDestroyed || !isRunning() || isMarked(touch.id)) return;
    onEventMove(touch);
}

void GameXXX::touchUp(const MyTouch& touch)
{
    if (vDestroyed) return;
    if (vInterface) vInterface->onEventUp(touch);
    if (vDestroyed) return;
    const bool marked = isMarked(touch.id);
    // Cleared on every lift, after being read, or a later touch with the same id would stay hidden
    // from the game.
    clearMark(touch.id);
    const bool held = std::find(vHeldIds.begin(), vHeldIds.end(), touch.id) != vHeldIds.end();
    std::erase(vHeldIds, touch.id);
    if (!isStarted() || marked) return;
    if (isRunning()) {
        onEventUp(touch);
    } else if (held && !isGameOver()) {
        // The game saw this finger go down: it hears it lift when it runs again, so that no
        // side stays locked on a finger that is gone.
        vHeldReleases.push_back(touch);
    }
}

void GameXXX::deliverHeldReleases()
{
    // The list is emptied before any hook runs, so a release stored meanwhile lands in a fresh
    // list.
    auto releases = std::move(vHeldReleases);
    vHeldReleases.clear();
    for (const auto& t : releases) {
        if (vDestroyed || !isRunning()) return;
        onEventUp(t);
    }
}

} // namespace vyra
