// The game's side of the driver's state, and the replay hash.

#include <cstdio>
#include <cstring>

#include "Games/GameXXX.hpp"
#include "Games/ModeLink.hpp"
#include "Global.hpp"
#include "Interface/InterfaceXXX.hpp"
#include "Tools/GameState.hpp"
#include "Tools/Json.hpp"
#include "Tools/Shell.hpp"
#include "bitmapkit/Toolz.hpp"
#include "platform/display/MovieClip.hpp"

namespace vyra {

void StateHash::bytes(const void* p, size_t n)
{
    const auto* b = static_cast<const unsigned char*>(p);
    for (size_t i = 0; i < n; ++i) {
        // XOR comes before the multiplication, which wraps modulo 2^64; each byte therefore
        // affects all later steps, and order counts.
        vH ^= b[i];
        vH *= 1099511628211ull;
    }
}

void StateHash::add(double v)
{
    if (v == 0) v = 0; // -0 and 0 are the same state
    uint64_t bits = 0;
    // Hashes the exact bits, so even a difference in the last binary digit of a number changes the
    // result.
    std::memcpy(&bits, &v, sizeof bits);
    bytes(&bits, sizeof bits);
}

void StateHash::add(int64_t v) { bytes(&v, sizeof v); }

void StateHash::add(const std::string& s)
{
    // The length goes first so that neighbouring texts cannot blur: "ab", "c" and "a", "bc" hash
    // differently.
    add(int64_t(s.size()));
    bytes(s.data(), s.size());
}

void StateHash::addTree(const DisplayObject& o)
{
    add(o.x());
    add(o.y());
    add(o.scaleX());
    add(o.scaleY());
    add(o.rotation());
    add(o.alpha());
    add(o.visible());
    if (auto* c = const_cast<DisplayObject&>(o).asContainer()) {
        // The child count marks where each level of the tree ends; children follow depth first in
        // list order, so changing their order generally changes the hash.
        add(int64_t(c->numChildren()));
        for (const auto& child : c->childList()) addTree(*child);
    }
}

std::string StateHash::hex() const
{
    // Sixteen digits, padded with zeros, plus the terminator.
    char buf[17];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(vH));
    return buf;
}

std::string GameXXX::stateHash() const
{
    StateHash h;
    if (vInterface) {
        h.add(vInterface->getScore(0));
        h.add(vInterface->getScore(1));
        h.add(vInterface->getScoreMax(0));
        h.add(vInterface->getScoreMax(1));
        h.add(vInterface->vTime);
    }
    // The random seed counts as state: two fields that look alike would still play on differently
    // with different seeds.
    h.add(kit::Toolz::vSeed);
    h.add(isStarted());
    h.add(isRunning());
    h.add(isGameOver());
    h.add(iaTimerPlayAgain);
    h.add(vIADragId);
    if (vGame) h.addTree(*vGame);
    addHashState(h);
    return h.hex();
}

namespace {
GameXXX* currentGame()
{
    // The cast gives null when the current screen is not a game. The pointer is borrowed from the
    // screen and not kept.
    return Global::vMain ? dynamic_cast<GameXXX*>(Global::vMain->currentScreen().get()) : nullptr;
}

std::string pair(int a, int b) { return json::list({json::number(a), json::number(b)}); }

// Answers one key as JSON text, "null" when there is nothing to tell. "mode" comes before the game
// lookup because it needs no game on screen; the keys after the `ui` check need the interface too.
std::string gameStateValue(const std::string& key)
{
    if (key == "mode") {
        auto& link = ModeLink::get();
        return link.running() ? json::quote(link.modeTitle()) : "null";
    }
    GameXXX* g = currentGame();
    if (!g) return "null";
    auto* ui = g->vInterface.get();
    if (key == "game") return json::number(g->getGameId());
    if (key == "phase") return json::quote(GameXXX::phaseName(g->phase()));
    if (key == "hash") return json::quote(g->stateHash());
    // A draw reads -1, while "null" means the end has not been taken.
    if (key == "winner") return g->endResult() ? json::number(g->endResult()->winner) : "null";
    if (!ui) return "null";
    if (key == "score") return pair(ui->getScore(0), ui->getScore(1));
    if (key == "target") return pair(ui->getScoreMax(0), ui->getScoreMax(1));
    if (key == "timeLeft") return ui->timerRunning() ? json::number(ui->vTime) : "null";
    return "null";
}

// Initialising this constant installs the provider, so no other code has to call for it; the comma
// expression just supplies its value.
const bool kProviderInstalled [[maybe_unused]] = (GameState::setProvider(gameStateValue), true);
} // namespace

} // namespace vyra
