#pragma once
/// The developer screen: every game by category, each started in the developer test mode for
/// two people or against the computer at a chosen level, and the build's information. The
/// shell shows it where the home menu is asked for while none is built, and again after a
/// test game, where the developer was (`goBackCategory`).
///
/// Its controls are plain push buttons on a plain backdrop; a page replaces the one before.

#include <memory>
#include <string>
#include <vector>

#include "Menu/MenuXXX.hpp"

namespace vyra {

class MovieClip;

class MenuDebug : public MenuXXX {
public:
    /// Buttons of a game list stand this far apart; the page ends past `kPageEnd`.
    static constexpr double kButtonStep = 55;
    static constexpr double kSoloGap = 25;
    static constexpr double kPageEnd = 700;
    static constexpr double kListTop = 140;

    static std::shared_ptr<MenuDebug> create();
    MenuDebug();
    std::string screenName() const override { return "MenuDebug"; }

    /// Back where the developer was before a test game.
    void goBackCategory();

    void showMain();
    void showCategories();
    /// The games of a category from the list index `start`.
    void showCategory(int category, int start = 0);
    void showLevels();

    /// The labels of the buttons shown, top to bottom (tests and the driver read them).
    std::vector<std::string> buttonLabels() const;
    /// Presses the button with that label; false when there is none.
    bool press(const std::string& label);

    /// The category titles.
    static std::string categoryTitle(int category);

private:
    struct Button {
        std::string label;
        std::shared_ptr<MovieClip> clip;
        std::function<void()> action;
    };
    void clearPage();
    void addLabel(const std::string& text, double y, double scale = 1);
    void addButton(const std::string& label, double y, std::function<void()> action);
    void onGame(const std::string& label, int category);
    void startTest(int level);

    std::shared_ptr<Container> vPage;
    std::vector<Button> vButtons;
    /// Where the next page of a game list starts.
    int vNextIndex = 0;
    Scope vScope;
};

} // namespace vyra
