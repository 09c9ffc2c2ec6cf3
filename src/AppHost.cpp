/*
 * Builds the runtime and the shell, moves them on one frame at a time, and reports what they are
 * doing as JSON text. The constructor prepares globals, cameras, clock and art before the shell is
 * created on top of them, and the destructor takes the shell down while the runtime still stands.
 * Time passes through tick() and stall(), which advance the manual clock if there is one and then
 * let the runtime work. stateValue() answers one key and stateJson() asks it for a fixed list.
 * sqlJson() gets its rows by ticking, because they come back through a callback.
 */
#include "AppHost.hpp"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "GameMode/DuelIntro.hpp"
#include "GameMode/GameMode.hpp"
#include "GameMode/UserSelection.hpp"
#include "Global.hpp"
#include "Menu/MainBG.hpp"
#include "Menu/MainMenuVYRA.hpp"
#include "ShellScreen.hpp"
#include "Tools/Assets.hpp"
#include "Tools/GameState.hpp"
#include "Tools/Json.hpp"
#include "Tools/widgets/MsgBox.hpp"
#include "Tools/puppets/MyPuppet.hpp"
#include "Tools/sound/SoundManager.hpp"
#include "Tools/languages/VYRA_Lang.hpp"
#include "Tools/store/VYRA_Save.hpp"
#include "VYRA_Main.hpp"
#include "platform/app/Paths.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/audio/Audio.hpp"
#include "platform/camera/Camera.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/Stage.hpp"

namespace vyra {

AppHost::AppHost(AppHostOptions opts) : vOpts(std::move(opts))
{
    Global::reset();
    // The cameras are these pictures for the whole run (the driver's --camera), or the system's.
    std::vector<std::string> pictures;
    // The paths are made absolute here, so a later change of the working directory cannot point
    // them at other files.
    for (const auto& p : vOpts.cameras)
        if (!p.empty()) pictures.push_back(std::filesystem::absolute(p).string());
    Camera::usePictures(std::move(pictures));
    // Clock, random source, art folder and shell all rest on the runtime, so it has to exist
    // before them.
    vRuntime = std::make_unique<Runtime>(RuntimeOptions{.width = vOpts.width, .height = vOpts.height});
    if (vOpts.simulated) {
        // With no date given a fixed one is used, so that a simulated run does not depend on the
        // day it is started.
        auto c = std::make_unique<ManualClock>(vOpts.date.value_or(Date{2025, 6, 15}));
        // The pointer is taken before the move hands the clock to the runtime, which owns it from
        // then on. In a real-time run vClock stays null, and that is how tick() and stall() tell
        // the two kinds of run apart.
        vClock = c.get();
        vRuntime->setClock(std::move(c));
        vRuntime->setRandom(std::make_unique<SeededRandom>(vOpts.seed));
    }
    vRuntime->library().addFolder(assets::path("art"));
    ShellOptions so;
    so.storageDir = vOpts.dataDir.empty() ? userStorageDir() : vOpts.dataDir;
    so.locale = vOpts.locale;
    so.systemName = vOpts.systemName;
    vMain = VYRA_Main::create(so);
}

AppHost::~AppHost()
{
    // Tweens go first, so that none of their callbacks runs into a shell that is half taken apart.
    vRuntime->tweens().killAll();
    if (vMain) vMain->removeFromParent();
    vMain.reset();
    // The puppet preparations are one queue for the process: one cut short by the end of
    // this run must not hold back the next run's (the driver's restart).
    MyPuppet::resetAll();
    Global::reset();
    Audio::shutdown();
    // The runtime goes last, since screens and globals released above can still reach for it while
    // they are destroyed.
    vRuntime.reset();
}

void AppHost::tick()
{
    // A tick lasts one frame of the runtime's rate: 1/60 s, or a second in the background.
    if (vClock) vClock->advance(1000.0 / vRuntime->frameRate());
    // The clock has already moved, so the handlers called here read the time of the frame they
    // belong to.
    vRuntime->pumpEvents();
    vRuntime->tick();
}

int64_t AppHost::millis() const { return vRuntime->clock().millis(); }

void AppHost::stall(double seconds)
{
    // The whole delay passes in one jump before a single tick: stall(2) adds 2000 ms and ticks
    // once, not 120 times. With the real clock nothing is added.
    if (vClock) vClock->advance(seconds * 1000.0);
    vRuntime->pumpEvents();
    vRuntime->tick();
}

// Each branch returns finished JSON text, with strings already quoted, because stateJson() inserts
// the result as it stands. A new branch has to do the same.
std::string AppHost::stateValue(const std::string& key) const
{
    if (key == "screen") {
        // A current screen that is a ShellScreen wins; the logo is reported just when there is no
        // such screen.
        if (auto* s = dynamic_cast<ShellScreen*>(VYRA_Main::vMain.get())) return json::quote(s->screenName());
        if (vMain && vMain->vMenuLogo) return json::quote("MenuLogo");
        return json::quote("none");
    }
    if (key == "step") return json::number(vMain ? vMain->initStep() : 0);
    if (key == "music") {
        if (Global::vSound && !Global::vSound->musicName().empty()) return json::quote(Global::vSound->musicName());
        return "null";
    }
    if (key == "missing") {
        // The set merges the gaps noted by assets, library, language and sound, drops duplicates
        // and sorts them, so the order in which things were missed does not show.
        std::set<std::string> all(assets::missing().begin(), assets::missing().end());
        for (auto& m : vRuntime->library().missing()) all.insert(m);
        for (auto& m : VYRA_Lang::missingKeys()) all.insert(m);
        if (Global::vSound)
            for (auto& m : Global::vSound->missing()) all.insert(m);
        return json::stringList({all.begin(), all.end()});
    }
    if (key == "musicPos")
        return Global::vSound ? json::number(std::round(Global::vSound->musicPosition())) : "null";
    // The music sounds now: asked for, not held by the sound manager nor by the mixer.
    if (key == "musicPlaying")
        return Global::vSound ? (Global::vSound->musicPlaying() && !Audio::get().musicPaused() ? "true" : "false") : "null";
    if (key == "active") return vRuntime->active() ? "true" : "false";
    if (key == "objects") return json::number(double(DisplayObject::liveCount()));
    if (key == "bitmapBytes") return json::number(double(BitmapData::liveBytes()));
    if (key == "period") return json::quote(Global::getPeriod());
    if (key == "lang") return Global::vLang ? json::quote(Global::vLang->vCur) : "null";
    if (key == "message") {
        // The text of the message box on screen, the top one when there are several.
        std::function<const MsgBox*(DisplayObject&)> find = [&find](DisplayObject& o) -> const MsgBox* {
            auto* c = o.asContainer();
            if (!c) return nullptr;
            // Children are walked from last to first because the last one is drawn on top. The
            // test comes before the decrement, so three children give 2, 1, 0 and the unsigned
            // index does not wrap inside the loop.
            for (size_t i = c->numChildren(); i-- > 0;)
                if (auto child = c->childAt(i)) {
                    if (auto* box = dynamic_cast<const MsgBox*>(child.get())) return box;
                    if (auto* inner = find(*child)) return inner;
                }
            return nullptr;
        };
        const MsgBox* box = find(vRuntime->stage());
        return box ? json::quote(box->vOptions.text) : "null";
    }
    if (key == "link") return vRuntime->lastUrl().empty() ? "null" : json::quote(vRuntime->lastUrl());
    if (key == "background")
        return Global::vMainBG && !Global::vMainBG->currentPicture().empty() ? json::quote(Global::vMainBG->currentPicture())
                                                                              : "null";
    if (key == "page" || key == "crowd") {
        // The home screen's page ("home", "gamemodes", "options", "credits") and the number of
        // puppets in its crowd; null on any other screen.
        auto* home = dynamic_cast<MainMenuVYRA*>(VYRA_Main::vMain.get());
        if (!home) return "null";
        if (key == "crowd") return home->homeUsers() ? json::number(double(home->homeUsers()->numChildren())) : "null";
        switch (home->shownPage()) {
        case MainMenuVYRA::Page::GameModes: return json::quote("gamemodes");
        case MainMenuVYRA::Page::Home:
            // Credits and options are flags on the home page rather than pages of their own;
            // credits win if both are set.
            return json::quote(home->isCredits ? "credits" : home->isOption ? "options" : "home");
        case MainMenuVYRA::Page::None: return "null";
        }
        return "null";
    }
    if (key == "standings") {
        auto st = Global::vGameMode ? Global::vGameMode->standings() : std::nullopt;
        if (!st) return "null";
        std::string out = "[";
        // The comma goes in front of each element but the first, so an empty list gives "[]".
        for (size_t i = 0; i < st->size(); ++i) out += (i ? "," : "") + json::number((*st)[i]);
        return out + "]";
    }
    if (key == "modeTarget") {
        auto t = Global::vGameMode ? Global::vGameMode->modeTarget() : std::nullopt;
        return t ? json::number(double(*t)) : "null";
    }
    if (key == "slots") {
        // The running mode's player slots are on screen and take taps.
        auto mode = Global::vGameMode;
        auto sel = mode ? mode->selection() : nullptr;
        // Without a running mode or a selection the answer is "false", not "null".
        return sel && mode->phase() == 1 && sel->shown() && sel->onStage() ? "true" : "false";
    }
    if (key == "choice") {
        // The choice of the next game on show in the running mode's duel intro.
        auto mode = Global::vGameMode;
        auto intro = mode ? mode->vDuelIntro : nullptr;
        if (!intro || !intro->onStage()) return "null";
        const std::string name = intro->choiceName();
        return name.empty() ? "null" : json::quote(name);
    }
    // Keys not handled above, such as "mode", "score" or "timeLeft", are left to GameState.
    return GameState::value(key);
}

std::string AppHost::stateJson() const
{
    json::Object o;
    // A key missing from this list can still be asked for by name, but does not appear in the full
    // state.
    for (const char* k : {"screen", "mode", "game", "phase", "score", "target", "timeLeft", "winner", "step", "hash",
                          "music", "missing", "objects", "bitmapBytes", "period", "lang", "musicPos", "musicPlaying", "active",
                          "message", "standings", "page", "crowd", "choice", "slots", "modeTarget", "background",
                          "link"})
        o.raw(k, stateValue(k));
    return o.text();
}

std::string AppHost::sqlJson(const std::string& query, std::string* error)
{
    if (!Global::vSave) {
        if (error) *error = "no database";
        return "[]";
    }
    bool done = false;
    std::string out = "[]";
    Global::vSave->doSQL(query, {}, [&](const SqlRows& rows) {
        std::vector<std::string> items;
        for (auto& row : rows) {
            json::Object o;
            for (auto& [k, v] : row) {
                // The cell's own type picks the JSON form. Integers pass through a double, which
                // is exact up to 2^53; what is neither null, integer nor real is written as text.
                if (v.isNull())
                    o.null(k);
                else if (v.isInt())
                    o.num(k, double(v.toInt()));
                else if (v.isReal())
                    o.num(k, v.toReal());
                else
                    o.str(k, v.toText());
            }
            items.push_back(o.text());
        }
        out = json::list(items);
        done = true;
    });
    // The loop ends as soon as the rows are in, and after 600 ticks at the latest, which is ten
    // seconds at 60 ticks a second. These are ordinary ticks, so a running game moves on while the
    // statement is waited for.
    for (int i = 0; i < 600 && !done; ++i) const_cast<AppHost*>(this)->tick();
    if (!done && error) *error = "the statement did not answer";
    return out;
}

} // namespace vyra
