/*
 * Builds a plain test menu from text labels and buttons, one page at a time, to start games
 * directly and show build settings. Each page begins with clearPage and is then filled by addLabel
 * and addButton, which need the layer it creates. Control runs from the main page to the
 * categories, then to a sorted, paged list of games; a solo game passes through a choice of level
 * first, while the others start at once. The chosen category, game and variant are kept in the
 * shell, not here, so goBackCategory can find the way back from them.
 */
#include "Menu/MenuDebug.hpp"

#include <algorithm>

#include "Menu/MainBG.hpp"
#include "Menu/Screen.hpp"
#include "Tools/Facades.hpp"
#include "VYRA_Games.hpp"
#include "Tools/Shell.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/TextField.hpp"

namespace vyra {

VYRA_REGISTER_SCREEN("MenuDebug", MenuDebug);

namespace {
constexpr double kTitleY = 110;
constexpr double kTitleScale = 5;
constexpr double kVersionY = 190;
constexpr double kMainButtonsY = 280;
constexpr double kMainStep = 70;
constexpr double kInfoY = 620;
constexpr double kInfoStep = 40;
constexpr double kHeadingY = 80;
/// The build's settings shown on the main page.
const char* const kBuildDate = __DATE__;
const char* const kRenderMode = "gpu";

// A clip without a txtLabel text field is left as it is.
void setLabel(MovieClip& clip, const std::string& text)
{
    if (auto field = std::dynamic_pointer_cast<TextField>(clip.child("txtLabel"))) field->setText(text);
}
} // namespace

std::shared_ptr<MenuDebug> MenuDebug::create() { return std::make_shared<MenuDebug>(); }

// The background is added before the first page, so each page layer lies above it.
MenuDebug::MenuDebug()
{
    name = "MenuDebug";
    Global::vGameMode.reset();
    if (Global::vMainBG) Global::vMainBG->clean();
    if (auto bg = Runtime::get().library().create("MenuDebug_BG")) addChild(bg);
    showMain();
}

std::string MenuDebug::categoryTitle(int category) { return category == 0 ? "Mode Solo" : "VYRA"; }

// Cancelling the scope drops the old buttons' listeners, and clearing the list restarts the
// indexes at 0 for the new page. Both must happen together, since listeners find their action by
// index.
void MenuDebug::clearPage()
{
    vScope.cancel();
    vButtons.clear();
    if (vPage) vPage->removeFromParent();
    vPage = Sprite::make();
    addChild(vPage);
}

void MenuDebug::addLabel(const std::string& text, double y, double scale)
{
    auto label = Runtime::get().library().create("MenuDebug_Label");
    if (!label) return;
    setLabel(*label, text);
    label->setScale(scale);
    label->setPosition(Global::vSizeFull.x / 2, y);
    vPage->addChild(label);
}

void MenuDebug::addButton(const std::string& label, double y, std::function<void()> action)
{
    auto clip = Runtime::get().library().create("MenuDebug_Button");
    if (!clip) return;
    setLabel(*clip, label);
    clip->setPosition(Global::vSizeFull.x / 2, y);
    clip->mouseEnabled = true;
    clip->mouseChildren = false;
    // Taken before the button is stored at the end, so it is exactly the place the new entry will
    // get.
    const size_t index = vButtons.size();
    clip->addListener(EventType::Click, vScope, [this, index](const Event&) {
        if (index < vButtons.size() && vButtons[index].action) {
            // The action is copied before it runs because most actions open another page, and
            // clearPage then empties vButtons and destroys the stored function.
            auto fn = vButtons[index].action;
            fn();
        }
    });
    vPage->addChild(clip);
    vButtons.push_back({label, clip, std::move(action)});
}

std::vector<std::string> MenuDebug::buttonLabels() const
{
    std::vector<std::string> out;
    for (const auto& b : vButtons) out.push_back(b.label);
    return out;
}

// Runs the first button whose label matches exactly, without a touch event. It returns straight
// after the action, as the list being walked may have been replaced by then.
bool MenuDebug::press(const std::string& label)
{
    for (const auto& b : vButtons)
        if (b.label == label) {
            auto fn = b.action;
            fn();
            return true;
        }
    return false;
}

// Pages --------------------------------------------------------------------------------------

void MenuDebug::showMain()
{
    clearPage();
    addLabel("Kestro", kTitleY, kTitleScale);
    addLabel(Global::vVersion, kVersionY);
    double y = kMainButtonsY;
    addButton("Brimble Frolix", y, [] {
        if (Global::vMain) Global::vMain->launchMenuByName("MainMenuVYRA");
    });
    // Each button moves y on before it is placed, giving rows at 280, 350, 420 and 490.
    addButton("Games", y += kMainStep, [this] { showCategories(); });
    addButton("Reset Achievements", y += kMainStep, [] {
        if (Global::vAchieve) Global::vAchieve->resetAll();
    });
    addButton("Achieve Cupcake", y += kMainStep, [] {
        if (Global::vAchieve) Global::vAchieve->doSubmitAchieve("game_107");
    });
    double info = kInfoY;
    addLabel(std::string("Build Date: ") + kBuildDate, info);
    addLabel("Runtime Version: " + Runtime::runtimeVersion(), info += kInfoStep);
    addLabel(std::string("Render Mode: ") + std::string(kRenderMode).substr(0, 3), info += kInfoStep);
    addLabel(std::string("Portrait Only: ") + (Global::vForcePortrait ? "true" : "false"), info += kInfoStep);
}

void MenuDebug::showCategories()
{
    clearPage();
    addLabel("Catégories", kHeadingY, 1.5);
    double y = kListTop;
    for (int c = 0; c <= 1; ++c) {
        addButton(std::to_string(c) + ". " + categoryTitle(c), y, [this, c] { showCategory(c); });
        y += kButtonStep;
    }
    // The loop has already moved y to the next row, so the extra step leaves one empty row above
    // this button.
    addButton("Retour", y + kButtonStep, [this] { showMain(); });
}

// Shows the games from index start until the page is full. A negative start counts as 0, and one
// past the end leaves only the return button.
void MenuDebug::showCategory(int category, int start)
{
    if (Global::vMain) Global::vMain->vCurCategory = category;
    clearPage();
    addLabel("Catégorie " + std::to_string(category) + ": " + categoryTitle(category), kHeadingY, 1.5);
    std::vector<GamePtr> games = Global::vGames ? Global::vGames->getCategory(category) : std::vector<GamePtr>{};
    // Sorting by id gives the same order on each call, which the start index relies on to continue
    // where the previous page stopped.
    std::sort(games.begin(), games.end(), [](const GamePtr& a, const GamePtr& b) { return a->vId < b->vId; });
    double y = kListTop;
    size_t i = static_cast<size_t>(std::max(0, start));
    bool full = false;
    for (; i < games.size(); ++i) {
        const auto& g = games[i];
        const std::string label = std::to_string(g->vId) + ". " + g->vTitle;
        if (category == 0 && i == 1) y += kSoloGap;
        addButton(label, y, [this, label, category] { onGame(label, category); });
        // Tested before y moves on, so the first button below kPageEnd is still drawn and closes
        // the page. The index then steps past it to the first game not shown.
        const bool ends = y > kPageEnd;
        y += kButtonStep;
        if (ends) {
            full = true;
            ++i;
            break;
        }
    }
    // A page that fills up exactly with the last game offers the return button, not an empty next
    // page.
    if (full && i < games.size()) {
        vNextIndex = static_cast<int>(i);
        const int next = vNextIndex;
        addButton("Suite", y, [this, category, next] { showCategory(category, next); });
    } else {
        addButton("Retour", y, [this] { showCategories(); });
    }
}

void MenuDebug::onGame(const std::string& label, int category)
{
    // The id is read back from the front of the label: "42. Name" is cut to "42." and atoi stops
    // at the dot, giving 42. Labels must keep starting with the id, in at most three digits.
    const int id = std::atoi(label.substr(0, 3).c_str());
    auto game = Global::vGames ? Global::vGames->getGameFromId(id) : nullptr;
    if (!game || !Global::vMain) return;
    if (category == 0) {
        // A solo game is only remembered here; showLevels reads its title, and startTest its
        // variant, once a level is chosen.
        Global::vMain->vCurGame = game;
        Global::vMain->vCurVariant = game->vVariant;
        Global::vMain->vCurGameTitle = game->vTitle;
        showLevels();
        return;
    }
    Global::vMain->testGame(game, 0, game->vVariant);
}

void MenuDebug::showLevels()
{
    clearPage();
    const std::string title = Global::vMain ? Global::vMain->vCurGameTitle : std::string();
    addLabel("Solo " + title + ": ", kHeadingY, 1.5);
    double y = kListTop;
    const char* const names[] = {"Easy", "Normal", "Hard"};
    // Levels count from 1, while the other games are started with level 0 in onGame.
    for (int level = 1; level <= 3; ++level) {
        addButton(names[level - 1], y, [this, level] { startTest(level); });
        y += kButtonStep;
    }
    addButton("Retour", y + kButtonStep, [this] { showCategory(0); });
}

void MenuDebug::startTest(int level)
{
    if (Global::vMain && Global::vMain->vCurGame)
        Global::vMain->testGame(Global::vMain->vCurGame, level, Global::vMain->vCurVariant);
}

// Without a shell the category counts as -1 and leads to the main page. Category 0 returns to the
// levels of the last solo game, and another category to the start of its list.
void MenuDebug::goBackCategory()
{
    const int category = Global::vMain ? Global::vMain->vCurCategory : -1;
    if (category < 0) showMain();
    else if (category == 0) showLevels();
    else showCategory(category);
}

} // namespace vyra
