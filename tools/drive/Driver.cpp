#include "Driver.hpp"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <iostream>
#include <map>
#include <numbers>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <vector>

#include "AppHost.hpp"
#include "GameMode/DuelIntro.hpp"
#include "GameMode/GameMode.hpp"
#include "GameMode/UserSelection.hpp"
#include "Games/GameXXX.hpp"
#include "Interface/InterfaceCurtain.hpp"
#include "Tools/store/VYRA_Save.hpp"
#include "bitmapkit/bitmapClip.hpp"
#include "Global.hpp"
#include "ShellScreen.hpp"
#include "Menu/UserList.hpp"
#include "VYRA_Games.hpp"
#include "Tools/Json.hpp"
#include "Tools/Settings.hpp"
#include "VYRA_Main.hpp"
#include "bitmapkit/Ticks.hpp"
#include "bitmapkit/Toolz.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/display/Bitmap.hpp"
#include "platform/display/GpuPainter.hpp"
#include "platform/display/Stage.hpp"

namespace vyra::drive {

namespace {
constexpr int kTicksPerSecond = 60;
constexpr int kTapFinger = 1000;
constexpr double kDefaultUntil = 120;
constexpr double kGameLaunchLimit = 60;
constexpr vyra::Vec2 kStartTapPoint{305, 300};

struct Failure : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The longest time a command may run, in simulated seconds (eleven days and more).
constexpr double kLongestSeconds = 1e6;

int ticksOf(double seconds) { return static_cast<int>(std::lround(seconds * kTicksPerSecond)); }

/// A number as a script writes it, in decimal: finite, and the whole word.
double parseNumber(const std::string& s, const char* what)
{
    char* end = nullptr;
    double v = std::strtod(s.c_str(), &end);
    const bool decimal = s.find_first_not_of("+-.0123456789eE") == std::string::npos;
    if (s.empty() || (end && *end) || !decimal || !std::isfinite(v))
        throw Failure(std::string("not a number for ") + what + ": " + s);
    return v;
}

/// A length of simulated time, from 0 to a day.
double parseSeconds(const std::string& s, const char* what)
{
    const double v = parseNumber(s, what);
    if (v < 0 || v > kLongestSeconds)
        throw Failure(std::string(what) + " takes 0 to " + json::number(kLongestSeconds) + " seconds, not " + s);
    return v;
}

/// A whole number: a finger, a game, a level, an offer, a side.
int parseWhole(const std::string& s, const char* what)
{
    const double v = parseNumber(s, what);
    if (v != std::floor(v) || std::abs(v) > 1e9) throw Failure(std::string("not a whole number for ") + what + ": " + s);
    return static_cast<int>(v);
}

/// The JSON text of a state value, written back the way scripts write it: strings bare,
/// lists comma-separated, null as "null".
std::string plain(const std::string& json)
{
    if (json.size() >= 2 && json.front() == '"' && json.back() == '"') {
        std::string s;
        for (size_t i = 1; i + 1 < json.size(); ++i) {
            if (json[i] == '\\' && i + 2 < json.size()) ++i;
            s += json[i];
        }
        return s;
    }
    if (json.size() >= 2 && json.front() == '[' && json.back() == ']') {
        std::string s;
        for (size_t i = 1; i + 1 < json.size(); ++i)
            if (json[i] != '"') s += json[i];
        return s;
    }
    return json;
}

/// The keys of a one-line JSON object, in order (values may hold lists, objects and strings).
std::vector<std::string> topKeys(const std::string& json)
{
    std::vector<std::string> keys;
    int depth = 0;
    bool expectKey = false;
    for (size_t i = 0; i < json.size(); ++i) {
        const char c = json[i];
        if (c == '"') {
            std::string s;
            for (++i; i < json.size() && json[i] != '"'; ++i) {
                if (json[i] == '\\' && i + 1 < json.size()) ++i;
                s += json[i];
            }
            if (depth == 1 && expectKey) keys.push_back(s);
            expectKey = false;
        } else if (c == '{' || c == '[') {
            ++depth;
            expectKey = depth == 1;
        } else if (c == '}' || c == ']') {
            --depth;
        } else if (c == ',' && depth == 1) {
            expectKey = true;
        }
    }
    return keys;
}

class Session {
public:
    explicit Session(const Options& o) : vOpts(o), vRandom(o.seed * 7919 + 17)
    {
        if (o.dataDir.empty()) {
            char tmpl[] = "/tmp/vyra-drive-XXXXXX";
            char* d = mkdtemp(tmpl);
            if (!d) throw std::runtime_error("cannot make a storage folder");
            vTempDir = d;
            vOpts.dataDir = vTempDir;
        } else {
            std::filesystem::create_directories(o.dataDir);
        }
        start();
    }

    /// Starts the application afresh on the same storage, with the options given; options
    /// that it cannot take change nothing.
    void restart(const std::vector<std::string>& args)
    {
        Options next = vOpts;
        for (size_t i = 0; i < args.size(); i += 2) {
            const std::string& name = args[i];
            if (name != "--locale" && name != "--seed" && name != "--date")
                throw Failure("restart takes --locale, --seed and --date, not " + name);
            if (i + 1 >= args.size()) throw Failure(name + " needs a value");
            const std::string& v = args[i + 1];
            if (name == "--locale") {
                next.locale = v;
            } else if (name == "--seed") {
                const auto seed = parseSeed(v);
                if (!seed) throw Failure("--seed takes a whole number from 0, not " + v);
                next.seed = *seed;
            } else {
                const auto d = parseDate(v);
                if (!d) throw Failure("--date takes a day of the calendar as YYYY-MM-DD, not " + v);
                next.date = *d;
            }
        }
        vOpts = next;
        vHost.reset();
        start();
    }

    void start()
    {
        const Options& o = vOpts;
        AppHostOptions h;
        h.width = o.width;
        h.height = o.height;
        h.simulated = true;
        h.seed = o.seed;
        h.locale = o.locale;
        h.date = o.date.value_or(Date{2025, 6, 15});
        h.cameras = o.cameras;
        h.dataDir = o.dataDir;
        vHost = std::make_unique<AppHost>(h);
        vHost->runtime().setLinksEnabled(false);
    }

    ~Session()
    {
        vHost.reset();
        if (!vTempDir.empty()) {
            std::error_code ec;
            std::filesystem::remove_all(vTempDir, ec);
        }
    }

    void ticks(int n)
    {
        for (int i = 0; i < n && !exited(); ++i) vHost->tick();
    }
    /// Runs the ticks whose lengths add up nearest to `seconds`: round(S x 60) while the
    /// application is in front, a tick a whole second while it is in the background.
    void runFor(double seconds)
    {
        double left = seconds * 1000.0;
        while (!exited()) {
            const double tick = 1000.0 / vHost->runtime().frameRate();
            if (left < tick / 2 - 1e-6) break;
            vHost->tick();
            left -= tick;
        }
    }
    bool exited() { return vHost->runtime().quitting(); }

    std::string value(const std::string& key)
    {
        if (key == "exited") return exited() ? "true" : "false";
        if (key == "monkeyPlayed") return vMonkeyPlayed ? json::number(round3(*vMonkeyPlayed)) : "null";
        if (key == "monkeyGames") return vMonkeyGames ? json::number(*vMonkeyGames) : "null";
        return vHost->stateValue(key);
    }
    std::string state()
    {
        std::string s = vHost->stateJson();
        s.pop_back();
        for (const char* k : {"exited", "monkeyPlayed", "monkeyGames"}) s += std::string(",\"") + k + "\":" + value(k);
        return s + "}";
    }

    bool matches(const std::string& key, const std::string& want) { return plain(value(key)) == want; }

    /// A key that the state does not have fails, so that a misspelt key cannot read as null.
    void requireKey(const std::string& key)
    {
        const auto keys = topKeys(state());
        if (std::find(keys.begin(), keys.end(), key) == keys.end()) throw Failure("the state has no key \"" + key + "\"");
    }

    void run(const std::string& line)
    {
        std::istringstream in(line);
        std::string cmd;
        in >> cmd;
        std::string rest;
        std::getline(in, rest);
        if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
        std::vector<std::string> args;
        {
            std::istringstream a(rest);
            std::string w;
            while (a >> w) args.push_back(w);
        }
        auto arg = [&](size_t i, const char* what) -> const std::string& {
            if (i >= args.size()) throw Failure(cmd + " needs " + what);
            return args[i];
        };
        auto& rt = vHost->runtime();

        if (cmd == "wait") {
            runFor(parseSeconds(arg(0, "seconds"), "wait"));
        } else if (cmd == "until" || cmd == "expect") {
            const std::string& kv = arg(0, "KEY=VALUE");
            auto eq = kv.find('=');
            if (eq == std::string::npos) throw Failure(cmd + " needs KEY=VALUE");
            std::string key = kv.substr(0, eq), want = kv.substr(eq + 1);
            requireKey(key);
            if (cmd == "expect") {
                if (!matches(key, want)) throw Failure("expected " + key + "=" + want + ", have " + plain(value(key)));
            } else {
                double limit = args.size() > 1 ? parseSeconds(args[1], "until") : kDefaultUntil;
                double end = double(vHost->millis()) + limit * 1000.0;
                while (!matches(key, want)) {
                    if (double(vHost->millis()) >= end || exited()) {
                        std::string within = args.size() > 1 ? args[1] : "120";
                        throw Failure("no " + key + "=" + want + " within " + within + " s, have " + plain(value(key)));
                    }
                    vHost->tick();
                }
            }
        } else if (cmd == "down" || cmd == "move") {
            int f = parseWhole(arg(0, "a finger"), "finger");
            double x = parseNumber(arg(1, "X"), "X"), y = parseNumber(arg(2, "Y"), "Y");
            vFingers[f] = {x, y};
            rt.pushTouch(cmd == "down" ? TouchPhase::Down : TouchPhase::Move, f, x, y);
        } else if (cmd == "up") {
            int f = parseWhole(arg(0, "a finger"), "finger");
            Vec2 p = vFingers.count(f) ? vFingers[f] : Vec2{};
            vFingers.erase(f);
            rt.pushTouch(TouchPhase::Up, f, p.x, p.y);
        } else if (cmd == "tap") {
            double x = parseNumber(arg(0, "X"), "X"), y = parseNumber(arg(1, "Y"), "Y");
            tap(x, y);
        } else if (cmd == "type") {
            rt.pushText(rest);
        } else if (cmd == "type-bytes") {
            typeBytes(rest);
        } else if (cmd == "enter") {
            rt.pushKey("Return");
        } else if (cmd == "testplayers") {
            // The developer code typed on the name step, once its field takes text, then on
            // until the home screen.
            const double end = double(vHost->millis()) + kDefaultUntil * 1000.0;
            while (!nameStepReady()) {
                if (double(vHost->millis()) >= end || exited())
                    throw Failure("no name step within 120 s, have " + plain(value("screen")));
                vHost->tick();
            }
            rt.pushText(settings::developerCode());
            rt.pushKey("Return");
            while (!isHomeScreen()) {
                if (double(vHost->millis()) >= end || exited())
                    throw Failure("no home screen within 120 s, have " + plain(value("screen")));
                vHost->tick();
            }
        } else if (cmd == "open") {
            // open NAME: launches a registered screen as a menu button would (the player list
            // while the home screen that holds its button is not built).
            vHost->main().launchMenuByName(arg(0, "a screen name"), 0);
        } else if (cmd == "back") {
            rt.pushKey("Escape");
        } else if (cmd == "deactivate") {
            rt.pushLifecycle(Lifecycle::Deactivate);
        } else if (cmd == "activate") {
            rt.pushLifecycle(Lifecycle::Activate);
        } else if (cmd == "stall") {
            vHost->stall(parseSeconds(arg(0, "seconds"), "stall"));
        } else if (cmd == "monkey") {
            const double seconds = parseSeconds(arg(0, "seconds"), "monkey");
            if (args.size() > 1 && args[1] == "field") fieldMonkey(seconds);
            else if (args.size() > 1) throw Failure("monkey takes S or S field");
            else monkey(seconds);
        } else if (cmd == "shot") {
            auto pic = rt.screenshot();
            if (!pic || !pic->savePng(arg(0, "a file"))) throw Failure("cannot write " + args[0]);
        } else if (cmd == "state") {
            std::cout << state() << std::endl;
        } else if (cmd == "sql") {
            std::string err;
            std::string rows = vHost->sqlJson(rest, &err);
            if (!err.empty()) throw Failure(err);
            std::cout << rows << std::endl;
        } else if (cmd == "bench") {
            bench(parseSeconds(arg(0, "seconds"), "bench"));
        } else if (cmd == "restart") {
            restart(args);
        } else if (cmd == "game") {
            int id = parseWhole(arg(0, "a game id"), "game");
            int level = parseWhole(arg(1, "a level"), "level");
            int skill0 = args.size() > 2 ? parseWhole(args[2], "skill") : 2;
            int skill1 = args.size() > 3 ? parseWhole(args[3], "skill") : 2;
            launchTestGame(id, level, skill0, skill1);
        } else if (cmd == "start") {
            startGame();
        } else if (cmd == "mode") {
            openMode(args);
        } else if (cmd == "next") {
            nextGame();
        } else if (cmd == "pick") {
            pick(parseWhole(arg(0, "an offer"), "pick"));
        } else if (cmd == "finish") {
            finish(parseWhole(arg(0, "a side"), "finish"));
        } else if (cmd == "expect-sql") {
            // expect-sql QUERY => JSON: the rows of the query, exactly.
            auto sep = rest.find(" => ");
            if (sep == std::string::npos) throw Failure("expect-sql needs QUERY => JSON");
            std::string err;
            std::string rows = vHost->sqlJson(rest.substr(0, sep), &err);
            if (!err.empty()) throw Failure(err);
            std::string want = rest.substr(sep + 4);
            if (rows != want) throw Failure("expected " + want + ", have " + rows);
        } else if (cmd == "mark") {
            // A null value is a count not yet begun (monkeyPlayed before any field monkey): 0.
            requireKey(arg(0, "a key"));
            const std::string v = plain(value(args[0]));
            vMarks[args[0]] = v == "null" ? 0 : parseNumber(v, "mark");
        } else if (cmd == "expect-since") {
            // expect-since KEY MIN MAX: the key moved by MIN..MAX since it was marked.
            const std::string& key = arg(0, "a key");
            double lo = parseNumber(arg(1, "MIN"), "MIN"), hi = parseNumber(arg(2, "MAX"), "MAX");
            if (!vMarks.count(key)) throw Failure(key + " was not marked");
            double d = parseNumber(plain(value(key)), "value") - vMarks[key];
            if (d < lo || d > hi)
                throw Failure(key + " moved by " + json::number(d) + ", not within " + args[1] + ".." + args[2]);
        } else {
            throw Failure("unknown command: " + cmd);
        }
    }

private:
    bool nameStepReady()
    {
        auto* list = dynamic_cast<UserList*>(VYRA_Main::vMain.get());
        return list && list->shownPage() == UserList::Page::Name && list->vInputOn;
    }

    /// The home screen, or the developer menu that stands in while no home screen is built.
    bool isHomeScreen()
    {
        const std::string screen = plain(value("screen"));
        return screen == "MainMenuVYRA" || screen == "MenuDebug";
    }

    /// type-bytes HEX: text input of exactly those bytes (two hex digits each, blanks
    /// ignored), valid UTF-8 or not, as a broken input method might send them.
    void typeBytes(const std::string& hex)
    {
        std::string bytes, digits;
        for (char c : hex)
            if (c != ' ') digits += c;
        if (digits.empty() || digits.size() % 2) throw Failure("type-bytes needs pairs of hex digits");
        for (size_t i = 0; i < digits.size(); i += 2) {
            char* end = nullptr;
            const std::string pair = digits.substr(i, 2);
            const long v = std::strtol(pair.c_str(), &end, 16);
            if (*end) throw Failure("not a hex byte: " + pair);
            bytes += static_cast<char>(v);
        }
        vHost->runtime().pushText(bytes);
    }

    static GameXXX* currentGame() { return dynamic_cast<GameXXX*>(VYRA_Main::vMain.get()); }
    std::string phase() { return plain(value("phase")); }

    /// The game in the developer test mode, run until its intro card shows.
    void launchTestGame(int id, int level, int skill0, int skill1)
    {
        if (level < 0 || level > 3) throw Failure("the level is 0 (two people) or 1 to 3");
        auto* main = Global::vMain;
        if (!main || !main->startupDone() || !Global::vGames) throw Failure("the start-up has not finished");
        auto record = Global::vGames->getGameFromId(id);
        if (!record) throw Failure("no game " + std::to_string(id) + " in the registry");
        // A screen that the start-up chain has asked for comes first, so that it cannot
        // replace the test mode once that is shown.
        const double shown = double(vHost->millis()) + kGameLaunchLimit * 1000.0;
        while (!VYRA_Main::vMain || plain(value("screen")) == "MenuLogo") {
            if (double(vHost->millis()) >= shown || exited()) throw Failure("no screen is shown");
            vHost->tick();
        }
        // The game's own chances start from the script's seed, whatever the menus drew before,
        // so a game plays the same for a seed however the road to it changes.
        kit::Toolz::setSeed(double((vOpts.seed * 7919 + 17) % 233280));
        main->testGame(record, level, record->vVariant, skill0, skill1);
        const double end = double(vHost->millis()) + kGameLaunchLimit * 1000.0;
        while (!(currentGame() && phase() == "intro")) {
            if (double(vHost->millis()) >= end || exited()) throw Failure("game " + std::to_string(id) + " did not reach its intro card");
            vHost->tick();
        }
    }

    /// Taps through the intro card and the hand help; returns at the first tick of play.
    void startGame()
    {
        const double end = double(vHost->millis()) + kGameLaunchLimit * 1000.0;
        while (true) {
            GameXXX* g = currentGame();
            if (!g) throw Failure("no game is running");
            const std::string p = phase();
            if (p == "running") return;
            if (double(vHost->millis()) >= end || exited()) throw Failure("the game did not start, phase " + p);
            if (p == "intro" || p == "help") {
                // Away from the curtain's buttons, which lie on the middle line.
                Vec2 at = g->localToGlobal(kStartTapPoint);
                tap(at.x, at.y);
                if (currentGame() && phase() == p) ticks(1);
            } else if (p == "loading" || p == "countdown" || p == "paused") {
                if (p == "paused") throw Failure("the game is paused");
                vHost->tick();
            } else {
                throw Failure("the game is " + p);
            }
        }
    }

    // Modes ------------------------------------------------------------------------------------

    /// Runs ticks until `done`, failing after `seconds` with `what`.
    void runUntil(const std::function<bool()>& done, double seconds, const std::string& what)
    {
        const double end = double(vHost->millis()) + seconds * 1000.0;
        while (!done()) {
            if (double(vHost->millis()) >= end || exited()) throw Failure(what + " within " + json::number(seconds) + " s");
            vHost->tick();
        }
    }

    /// Taps the centre of a display object, where it stands on the screen.
    void tapObject(const DisplayObject& o)
    {
        const Rect b = o.getBounds(&vHost->runtime().stage());
        tap(b.x + b.w / 2, b.y + b.h / 2);
    }

    static std::shared_ptr<DuelIntro> introShown()
    {
        auto mode = Global::vGameMode;
        auto intro = mode ? mode->vDuelIntro : nullptr;
        return intro && intro->onStage() ? intro : nullptr;
    }
    static bool readinessShown()
    {
        auto intro = introShown();
        return intro && intro->started() && !intro->choiceStarted() && !intro->vCancelled &&
               (intro->vUserSprite1 || intro->vUserSprite2);
    }
    bool choiceShown() { return plain(value("choice")) != "null"; }
    static bool modeShown() { return Global::vGameMode && VYRA_Main::vMain == Global::vGameMode; }
    static bool nextButtonShown()
    {
        auto mode = Global::vGameMode;
        auto b = mode ? mode->vNextButton.lock() : nullptr;
        return b && b->onStage() && b->visible();
    }

    /// mode NAME SLOT... [mosaic|random]: the home screen's button for the mode, its slots
    /// filled in order, its start button; runs until the mode's first screen after the slots.
    void openMode(const std::vector<std::string>& args)
    {
        static const std::map<std::string, std::string> kModes = {
            {"quick", "SimplePlay"}, {"duel", "DuelEndless"}, {"tictactoe", "TicTacToe"},
            {"hotseat", "HotSeat"},  {"league", "League"},
        };
        if (args.empty() || !kModes.count(args[0])) throw Failure("mode takes quick, duel, tictactoe, hotseat or league");
        std::vector<std::string> slots(args.begin() + 1, args.end());
        std::string startKey = args[0] == "quick" ? "random" : "start";
        if (!slots.empty() && (slots.back() == "mosaic" || slots.back() == "random")) {
            if (args[0] != "quick") throw Failure("only quick play has the mosaic and random buttons");
            startKey = slots.back();
            slots.pop_back();
        }
        auto* main = Global::vMain;
        if (!main || !main->startupDone()) throw Failure("the start-up has not finished");
        runUntil([this] { return isHomeScreen(); }, kGameLaunchLimit, "no home screen");
        // The home page takes the press once it is built.
        runUntil([&] { return pressModeButton(args[0]); }, 10, "the home screen has no button for mode " + args[0]);
        runUntil([] {
            auto m = Global::vGameMode;
            return m && modeShown() && m->selection() && m->selection()->shown();
        }, kGameLaunchLimit, "no player slots");

        auto sel = Global::vGameMode->selection();
        if (static_cast<int>(slots.size()) > sel->nbSlots()) throw Failure("the mode has " + std::to_string(sel->nbSlots()) + " slots");
        std::vector<UserPtr> wanted;
        const auto stored = Global::vSave ? Global::vSave->getGetUserList() : std::vector<UserPtr>{};
        for (const auto& s : slots) {
            if (s.size() == 3 && s.rfind("ia", 0) == 0 && s[2] >= '1' && s[2] <= '3') {
                wanted.push_back(Global::vSave->getUserIA(s[2] - '0'));
            } else if (s.size() > 1 && s[0] == 'p') {
                const int n = parseWhole(s.substr(1), "a player");
                if (n < 1 || n > static_cast<int>(stored.size())) throw Failure("there is no player " + s);
                const auto& user = stored[static_cast<size_t>(n - 1)];
                if (std::find(wanted.begin(), wanted.end(), user) != wanted.end())
                    throw Failure("a stored player stands in one slot only: " + s);
                wanted.push_back(user);
            } else {
                throw Failure("a slot is pN or ia1 to ia3, not " + s);
            }
        }
        // Each slot as the player's taps would set it: select it, then the panel's player, an
        // exchange with the slot holding it, or the remove button.
        auto settle = [this] { ticks(ticksOf(0.25)); };
        for (int k = 0; k < sel->nbSlots(); ++k) {
            const UserPtr want = k < static_cast<int>(wanted.size()) ? wanted[static_cast<size_t>(k)] : nullptr;
            const UserPtr have = sel->vSlots[static_cast<size_t>(k)].user;
            if (have == want) continue;
            int holder = -1;
            if (want && !want->isIA())
                for (int j = 0; j < sel->nbSlots(); ++j)
                    if (sel->vSlots[static_cast<size_t>(j)].user == want) holder = j;
            sel->onSlotTap(k);
            settle();
            if (!want) sel->onRemoveTap();
            else if (holder >= 0) sel->onSlotTap(holder);
            else sel->onPanelPick(want);
            settle();
        }
        std::shared_ptr<DisplayObject> button;
        for (auto& b : sel->startButtons())
            if (b->name == startKey) button = b;
        if (!button || !button->visible()) throw Failure("the slots show no " + startKey + " button");
        settle();
        tapObject(*button);
        runUntil([this, sel] {
            auto m = Global::vGameMode;
            if (!m) return true;
            if (plain(value("message")) != "null") return true;
            if (m->phase() != 2) return false;
            return choiceShown() || nextButtonShown() || readinessShown() || currentGame() != nullptr;
        }, kGameLaunchLimit, "no screen after the slots");
    }

    /// The home screen's own button for the mode, as a tap would press it.
    bool pressModeButton(const std::string& name)
    {
        auto* screen = dynamic_cast<ShellScreen*>(VYRA_Main::vMain.get());
        return screen && screen->driveOpenMode(name);
    }

    /// next: the between-games screen's button for the next game; runs until a choice of the
    /// next game, the ready puppets or the game's intro card.
    void nextGame()
    {
        runUntil([] { return nextButtonShown(); }, 10, "no button for the next game");
        settleButton();
        requireNoMessage();
        auto b = Global::vGameMode->vNextButton.lock();
        tapObject(*b);
        runUntil([this] { return choiceShown() || readinessShown() || (currentGame() && phase() == "intro"); },
                 kGameLaunchLimit, "no choice of the next game");
    }

    /// A tap would land on the message box that covers the screen.
    void requireNoMessage()
    {
        const std::string m = plain(value("message"));
        if (m != "null") throw Failure("a message box covers the screen: " + m);
    }

    /// Lets a screen's pop-in end, so that a tap lands on a button at its full size.
    void settleButton() { ticks(ticksOf(0.3)); }

    /// pick N: offer N of the choice on show; runs until the game's intro card.
    void pick(int n)
    {
        runUntil([this] { return choiceShown(); }, 10, "no choice of the next game");
        requireNoMessage();
        auto intro = introShown();
        const std::string kind = intro->choiceName();
        if (kind == "three" && !intro->vIAChoose) {
            if (n < 1 || n > static_cast<int>(intro->vLoserStacks.size())) throw Failure("the pick of three takes 1 to 3");
            ticks(1);
            tapObject(*intro->vLoserStacks[static_cast<size_t>(n - 1)]);
        } else if (kind == "mosaic") {
            runUntil([&] { return !intro->vFirstPickPage[0].moving; }, 2, "the mosaic still moves");
            const int page = intro->vFirstPickPage[0].page;
            int seen = 0;
            std::shared_ptr<DisplayObject> tile;
            for (auto& t : intro->vAllIcons)
                if (t.side == 0 && t.page == page && ++seen == n) tile = t.sprite;
            if (!tile) throw Failure("side 0's page has no game " + std::to_string(n));
            settleButton();
            tapObject(*tile);
        }
        runUntil([this] { return currentGame() && phase() == "intro"; }, kGameLaunchLimit, "no intro card");
    }

    /// finish WINNER: the game in play ends by its own end, as when side WINNER reaches its
    /// target (-1: the time runs out on equal scores); then the result curtain's quit button,
    /// and on until the mode's screen shows again.
    void finish(int winner)
    {
        if (winner < -1 || winner > 1) throw Failure("finish takes 0, 1 or -1");
        GameXXX* g = currentGame();
        if (!g || phase() != "running" || !g->vInterface) throw Failure("no game in play");
        auto& ui = *g->vInterface;
        // The end is taken on these scores at once: a game's own last count at a time-out
        // (a floor counted again, a distance) would otherwise decide instead of the script.
        if (winner >= 0) {
            ui.setScoreSide(winner, ui.getScoreMax(winner));
            ui.setScoreSide(1 - winner, std::min(ui.getScore(1 - winner), ui.getScoreMax(1 - winner) - 1));
        } else {
            ui.setScore(0, 0);
            if (ui.timerRunning()) ui.setTimeLeft(0);
        }
        g->onGameOver();
        runUntil([this] { return !currentGame() || phase() == "result"; }, 30, "no result curtain");
        auto* curtain = dynamic_cast<InterfaceCurtain*>(currentGame() ? currentGame()->vInterface.get() : nullptr);
        if (!curtain || !curtain->vCurtainButtons.quit) throw Failure("the result curtain has no quit button");
        // Its buttons answer 1.5 s after it starts to come in.
        runFor(1.6);
        std::weak_ptr<DisplayObject> game = VYRA_Main::vMain;
        tapObject(*curtain->vCurtainButtons.quit);
        runUntil([&] { return !game.lock() || VYRA_Main::vMain != game.lock(); }, 10, "the result curtain stays");
        runUntil([this] { return modeShown() || isHomeScreen(); }, 10, "the mode's screen does not show");
    }

    void tap(double x, double y)
    {
        auto& rt = vHost->runtime();
        rt.pushTouch(TouchPhase::Down, kTapFinger, x, y);
        ticks(3);
        rt.pushTouch(TouchPhase::Up, kTapFinger, x, y);
        ticks(1);
    }

    double rnd() { return vRandom.next(); }

    void monkey(double seconds)
    {
        auto& rt = vHost->runtime();
        int total = ticksOf(seconds);
        double w = rt.stage().stageWidth(), h = rt.stage().stageHeight();
        std::map<int, Vec2> held;
        int nextFinger = 2000;
        for (int t = 0; t < total && !exited(); ++t) {
            // Each branch owns its share of the draw: one whose finger is missing (no finger
            // held to move or lift, or four down already) does nothing this tick rather than
            // falling through to the rarer ones below.
            double r = rnd();
            if (r < 0.08) {
                if (held.size() < 4) {
                    int f = nextFinger++;
                    Vec2 p{rnd() * w, rnd() * h};
                    // Nowhere that would open a link outside the application.
                    auto* screen = dynamic_cast<ShellScreen*>(VYRA_Main::vMain.get());
                    if (!screen || !screen->driveKeepsOff(p.x, p.y)) {
                        held[f] = p;
                        rt.pushTouch(TouchPhase::Down, f, p.x, p.y);
                    }
                }
            } else if (r < 0.20) {
                if (!held.empty()) {
                    auto it = std::next(held.begin(), static_cast<long>(rnd() * double(held.size())) % long(held.size()));
                    it->second = {std::clamp(it->second.x + (rnd() - 0.5) * 80, 0.0, w - 1),
                                  std::clamp(it->second.y + (rnd() - 0.5) * 80, 0.0, h - 1)};
                    rt.pushTouch(TouchPhase::Move, it->first, it->second.x, it->second.y);
                }
            } else if (r < 0.27) {
                if (!held.empty()) {
                    auto it = held.begin();
                    rt.pushTouch(TouchPhase::Up, it->first, it->second.x, it->second.y);
                    held.erase(it);
                }
            } else if (r < 0.272) {
                // The back key, except where it would leave the application.
                if (plain(value("screen")) != "MainMenuVYRA") rt.pushKey("Escape");
            } else if (r < 0.2735) {
                rt.pushLifecycle(Lifecycle::Deactivate);
                vHost->tick();
                vHost->stall(rnd() * 3);
                rt.pushLifecycle(Lifecycle::Activate);
            } else if (r < 0.275) {
                vHost->stall(rnd() * 0.5);
                continue;
            }
            vHost->tick();
            if (t % 15 == 0) rt.draw();
        }
        for (auto& [f, p] : held) rt.pushTouch(TouchPhase::Up, f, p.x, p.y);
        ticks(1);
    }

    // The field monkey ---------------------------------------------------------------------------

    /// One finger of the field monkey: a tap, a hold (that wanders a little) or a drag.
    struct FieldFinger {
        Vec2 at;
        Vec2 speed;      ///< stage pixels a tick; zero for a tap
        int ticksLeft = 0;
        bool wanders = false;
    };

    /// Where the field monkey puts its fingers: the game layer's field on the stage, and the
    /// timer tab's area (with the band from which a pull of it starts) that it keeps off.
    struct FieldArea {
        Rect field;
        Rect tab;
    };

    FieldArea fieldArea(GameXXX& g)
    {
        const Stage& st = vHost->runtime().stage();
        const DisplayObject& layer = g.vGame ? static_cast<const DisplayObject&>(*g.vGame) : g;
        const Vec2 a = layer.localToGlobal({0, 0});
        const Vec2 b = layer.localToGlobal({field::kWidth, field::kHeight});
        FieldArea area;
        area.field = Rect{std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y)}
                         .intersected(Rect{0, 0, double(st.stageWidth()), double(st.stageHeight())});
        auto* ui = dynamic_cast<InterfaceCurtain*>(g.vInterface.get());
        if (ui && ui->vTimerGraf) {
            // The tab as drawn (it lies on the field's right edge, or beyond it in the wide
            // layout), widened to the field's right tenth where a finger going down starts a pull.
            Rect tab = ui->vTimerGraf->getBounds(&st);
            const double pullFrom = area.field.right() - 0.1 * area.field.w;
            const double margin = 0.02 * area.field.h;
            tab = tab.united(Rect{pullFrom, tab.y, std::max(0.0, tab.x - pullFrom), tab.h});
            area.tab = Rect{tab.x - margin, tab.y - margin, tab.w + 2 * margin, tab.h + 2 * margin};
        }
        return area;
    }

    /// A random point of the field off the timer tab.
    Vec2 fieldPoint(const FieldArea& area)
    {
        Vec2 p{area.field.x, area.field.y + area.field.h / 4};
        for (int tries = 0; tries < 50; ++tries) {
            p = {area.field.x + rnd() * area.field.w, area.field.y + rnd() * area.field.h};
            if (!area.tab.contains(p.x, p.y)) break;
        }
        return p;
    }

    /// Puts down one finger, now and then two to four at once (up to four held), for a tap, a
    /// hold or a drag.
    void startGesture(const FieldArea& area, std::map<int, FieldFinger>& fingers, int& nextFinger)
    {
        auto& rt = vHost->runtime();
        const double k = rnd();
        const int want = k < 0.7 ? 1 : k < 0.85 ? 2 : k < 0.95 ? 3 : 4;
        const int n = std::min(want, 4 - int(fingers.size()));
        const double kind = rnd();
        const double reach = area.field.h / kTicksPerSecond;
        for (int i = 0; i < n; ++i) {
            FieldFinger f;
            f.at = fieldPoint(area);
            if (kind < 0.45) {
                f.ticksLeft = 2 + int(rnd() * 7);
            } else if (kind < 0.65) {
                f.ticksLeft = 30 + int(rnd() * 90);
                f.wanders = true;
            } else {
                const double angle = rnd() * 2 * std::numbers::pi, speed = reach * (0.2 + rnd() * 1.3);
                f.speed = {std::cos(angle) * speed, std::sin(angle) * speed};
                f.ticksLeft = 6 + int(rnd() * 54);
            }
            const int id = nextFinger++;
            fingers[id] = f;
            rt.pushTouch(TouchPhase::Down, id, f.at.x, f.at.y);
        }
    }

    /// monkey S field: S seconds of play of the game on screen, by seeded random taps, holds
    /// and drags of one to four fingers on its field, stalls and deactivations. The pause
    /// curtain is left by its resume button and the result curtain by its restart button;
    /// nothing presses the back key, the timer tab or a curtain's quit button.
    void fieldMonkey(double seconds)
    {
        if (!currentGame()) throw Failure("monkey S field needs a game on screen");
        auto& rt = vHost->runtime();
        const double end = double(vHost->millis()) + seconds * 1000.0 - 0.5;
        std::map<int, FieldFinger> fingers;
        int nextFinger = 3000;
        int playedTicks = 0, games = 0, tick = 0;
        // The game whose end was counted last; one already over at the start is not counted.
        std::weak_ptr<DisplayObject> counted;
        if (currentGame()->isGameOver()) counted = VYRA_Main::vMain;
        // A curtain's button, or the intro card and the hand help, is pressed at this time.
        double pressAt = -1;
        int buttonFinger = -1, buttonUpIn = 0;
        Vec2 buttonAt;
        double betweenSince = -1;

        auto lift = [&](std::map<int, FieldFinger>::iterator it) {
            rt.pushTouch(TouchPhase::Up, it->first, it->second.at.x, it->second.at.y);
            return fingers.erase(it);
        };
        auto press = [&](Vec2 p) {
            buttonFinger = nextFinger++;
            buttonUpIn = 3;
            buttonAt = p;
            rt.pushTouch(TouchPhase::Down, buttonFinger, p.x, p.y);
        };
        auto centre = [&](const DisplayObject& o) {
            const Rect b = o.getBounds(&rt.stage());
            return Vec2{b.x + b.w / 2, b.y + b.h / 2};
        };

        while (double(vHost->millis()) < end && !exited()) {
            GameXXX* g = currentGame();
            const double now = double(vHost->millis());
            if (!g) {
                // Between the game left by its restart and the new one, no screen is current.
                const std::string screen = plain(value("screen"));
                if (screen != "none") throw Failure("the field monkey's game was left for " + screen);
                if (betweenSince < 0) betweenSince = now;
                if (now - betweenSince > kGameLaunchLimit * 1000.0) throw Failure("no game came after the restart");
                vHost->tick();
                continue;
            }
            betweenSince = -1;
            const GameXXX::Phase ph = g->phase();
            if (g->isGameOver() && counted.lock() != VYRA_Main::vMain) {
                counted = VYRA_Main::vMain;
                ++games;
            }
            if (buttonFinger >= 0 && --buttonUpIn <= 0) {
                rt.pushTouch(TouchPhase::Up, buttonFinger, buttonAt.x, buttonAt.y);
                buttonFinger = -1;
            }
            auto* ui = dynamic_cast<InterfaceCurtain*>(g->vInterface.get());
            if (ph == GameXXX::Phase::Running) {
                pressAt = -1;
                const FieldArea area = fieldArea(*g);
                for (auto it = fingers.begin(); it != fingers.end();) {
                    FieldFinger& f = it->second;
                    if (--f.ticksLeft <= 0) {
                        it = lift(it);
                        continue;
                    }
                    Vec2 step = f.speed;
                    if (f.wanders && tick % 8 == 0) step = {(rnd() - 0.5) * 12, (rnd() - 0.5) * 12};
                    if (step.x != 0 || step.y != 0) {
                        f.at = {std::clamp(f.at.x + step.x, area.field.x, area.field.right() - 1),
                                std::clamp(f.at.y + step.y, area.field.y, area.field.bottom() - 1)};
                        rt.pushTouch(TouchPhase::Move, it->first, f.at.x, f.at.y);
                    }
                    ++it;
                }
                const double r = rnd();
                if (r < 0.06) {
                    if (fingers.size() < 4 && !area.field.empty()) startGesture(area, fingers, nextFinger);
                } else if (r < 0.0611) {
                    vHost->stall(0.1 + rnd() * 0.9);
                    ++playedTicks;
                    continue;
                } else if (r < 0.0614) {
                    // To the background and back: the pause curtain shows on the return.
                    rt.pushLifecycle(Lifecycle::Deactivate);
                    ++playedTicks;
                    vHost->tick();
                    vHost->stall(rnd() * 2);
                    rt.pushLifecycle(Lifecycle::Activate);
                    continue;
                }
            } else {
                // Out of play every finger lifts, as a player's hands leave the screen.
                for (auto it = fingers.begin(); it != fingers.end();) it = lift(it);
                const bool answers = ui && kit::nowMs() >= ui->vTempoFinalCurtain && buttonFinger < 0;
                std::shared_ptr<kit::bitmapClip> button;
                if (ph == GameXXX::Phase::Paused && ui) button = ui->vCurtainButtons.resume;
                if (ph == GameXXX::Phase::Result && ui) button = ui->vCurtainButtons.restart;
                const bool starting = ph == GameXXX::Phase::Intro || ph == GameXXX::Phase::Help;
                if (((button && button->visible()) || starting) && answers) {
                    // A moment's look at the curtain or the card, then the press.
                    if (pressAt < 0) pressAt = now + 150 + rnd() * 350;
                    if (now >= pressAt) {
                        press(button ? centre(*button) : g->localToGlobal(kStartTapPoint));
                        pressAt = -1;
                    }
                } else {
                    pressAt = -1;
                }
            }
            if (ph == GameXXX::Phase::Running) ++playedTicks;
            vHost->tick();
            if (tick++ % 15 == 0) rt.draw();
        }
        for (auto it = fingers.begin(); it != fingers.end();) it = lift(it);
        if (buttonFinger >= 0) rt.pushTouch(TouchPhase::Up, buttonFinger, buttonAt.x, buttonAt.y);
        ticks(1);
        vMonkeyPlayed = double(playedTicks) / kTicksPerSecond;
        vMonkeyGames = games;
    }

    void bench(double seconds)
    {
        auto& rt = vHost->runtime();
        int n = std::max(1, ticksOf(seconds));
        std::vector<double> tickMs, drawMs, screens, layers, textures;
        const double screenPixels = std::max(1.0, double(rt.pixelWidth()) * rt.pixelHeight());
        // The floor: one full-screen opaque picture drawn alone, measured the same way. Its frames
        // are spread among the game's, so both meet the machine in the same state: drawn many
        // times in a row, the picture and the screen would stay in the processor's cache as no
        // frame of a game ever does (their burst is reported beside, as `floorBurstMs`).
        BitmapData floorPic(rt.pixelWidth(), rt.pixelHeight(), false, 0xFF3A6EA5);
        for (int y = 0; y < floorPic.height(); y += 8) floorPic.fillRect({0, double(y), double(floorPic.width()), 4}, 0xFFFFD23F);
        floorPic.markChanged();
        const int floorRuns = std::clamp(n / 4, 10, 120), floorEvery = std::max(1, n / floorRuns);
        std::vector<double> floorMs, floorBurstMs;
        rt.measureFloorFrame(floorPic); // its upload
        const uint64_t rasters0 = gpuRasterCount(), uploads0 = gpuUploadCount();
        for (int i = 0; i < n && !exited(); ++i) {
            if (i % floorEvery == floorEvery / 2) floorMs.push_back(rt.measureFloorFrame(floorPic));
            int64_t t0 = nowNs();
            vHost->tick();
            int64_t t1 = nowNs();
            const uint64_t px0 = gpuDrawnPixels(), layers0 = gpuLayerCount(), changes0 = gpuTextureChanges();
            rt.draw();
            int64_t t2 = nowNs();
            tickMs.push_back(double(t1 - t0) / 1e6);
            drawMs.push_back(double(t2 - t1) / 1e6);
            screens.push_back(double(gpuDrawnPixels() - px0) / screenPixels);
            layers.push_back(double(gpuLayerCount() - layers0));
            textures.push_back(double(gpuTextureChanges() - changes0));
        }
        const double rastersMade = double(gpuRasterCount() - rasters0);
        while (int(floorMs.size()) < std::min(floorRuns, 10)) floorMs.push_back(rt.measureFloorFrame(floorPic));
        for (int i = 0; i < floorRuns; ++i) floorBurstMs.push_back(rt.measureFloorFrame(floorPic));
        auto pct = [](std::vector<double> v, double p) {
            if (v.empty()) return 0.0;
            std::sort(v.begin(), v.end());
            size_t k = static_cast<size_t>(std::ceil(p * double(v.size()))) - 1;
            return v[std::min(k, v.size() - 1)];
        };
        json::Object o;
        o.num("frames", double(drawMs.size()));
        o.raw("tickMs", json::Object().num("p50", round3(pct(tickMs, 0.5))).num("p99", round3(pct(tickMs, 0.99))).text());
        o.raw("drawMs", json::Object().num("p50", round3(pct(drawMs, 0.5))).num("p99", round3(pct(drawMs, 0.99))).text());
        o.num("floorMs", round3(pct(floorMs, 0.5)));
        o.num("floorBurstMs", round3(pct(floorBurstMs, 0.5)));
        o.raw("screens", json::Object().num("p50", round3(pct(screens, 0.5))).num("max", round3(pct(screens, 1))).text());
        // Beside the figures: offscreen layers and texture changes per frame, and pictures
        // rasterised and textures uploaded while measuring.
        o.raw("layers", json::Object().num("p50", pct(layers, 0.5)).num("max", pct(layers, 1)).text());
        o.raw("textures", json::Object().num("p50", pct(textures, 0.5)).num("max", pct(textures, 1)).text());
        o.num("rasters", rastersMade);
        o.num("uploads", double(gpuUploadCount() - uploads0));
        std::cout << o.text() << std::endl;
    }

    static double round3(double v) { return std::round(v * 1000) / 1000; }
    static int64_t nowNs();

    Options vOpts;
    SeededRandom vRandom;
    std::string vTempDir;
    std::unique_ptr<AppHost> vHost;
    std::map<int, Vec2> vFingers;
    std::map<std::string, double> vMarks;
    /// What the last field monkey did: seconds of ticks in play, and games that reached their end.
    std::optional<double> vMonkeyPlayed;
    std::optional<int> vMonkeyGames;
};

int64_t Session::nowNs()
{
    return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
        .count();
}
} // namespace

std::optional<Date> parseDate(const std::string& text)
{
    Date d;
    int used = 0;
    if (std::sscanf(text.c_str(), "%4d-%2d-%2d%n", &d.year, &d.month, &d.day, &used) != 3 ||
        used != static_cast<int>(text.size()) || d.year < 1 || d.month < 1 || d.day < 1)
        return std::nullopt;
    const std::chrono::year_month_day day{std::chrono::year{d.year}, std::chrono::month{unsigned(d.month)},
                                          std::chrono::day{unsigned(d.day)}};
    if (!day.ok()) return std::nullopt;
    return d;
}

std::optional<uint64_t> parseSeed(const std::string& text)
{
    uint64_t v = 0;
    const char* end = text.data() + text.size();
    const auto [at, ec] = std::from_chars(text.data(), end, v);
    if (text.empty() || ec != std::errc() || at != end) return std::nullopt;
    return v;
}

int run(const Options& opts, std::istream& script)
{
    // The real application, headless: offscreen video and the dummy sound driver.
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<Session> session;
    try {
        session = std::make_unique<Session>(opts);
    } catch (const std::exception& e) {
        std::cerr << "vyra-drive: cannot start: " << e.what() << "\n";
        return 1;
    }
    std::string line;
    int number = 0;
    while (std::getline(script, line)) {
        ++number;
        auto hash = line.find('#');
        std::string body = hash == std::string::npos ? line : line.substr(0, hash);
        body.erase(0, body.find_first_not_of(" \t\r"));
        while (!body.empty() && (body.back() == ' ' || body.back() == '\t' || body.back() == '\r')) body.pop_back();
        if (body.empty()) continue;
        try {
            session->run(body);
        } catch (const std::exception& e) {
            std::cerr << "vyra-drive: line " << number << ": " << body << ": " << e.what() << "\n";
            std::cerr << session->state() << "\n";
            return 1;
        }
    }
    return 0;
}

} // namespace vyra::drive
