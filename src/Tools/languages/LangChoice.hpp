#pragma once
/// The language drop-down of the options page: a head item showing the language in use and,
/// once tapped, the list of every open language, each in its own name. The next tap
/// anywhere closes the list; when it lands on a language other than the one in use, that
/// language is asked for. The tap that opens the list does not close it, and the one that
/// closes it does not open it again.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/app/Scope.hpp"
#include "platform/display/DisplayObject.hpp"

namespace vyra {

class MovieClip;

struct LangChoiceOptions {
    /// The code of the language in use.
    std::string current;
    /// The languages that can be chosen; all eleven when empty.
    std::vector<std::string> open;
    /// Makes one item: a clip with frame 1 the normal look, frame 2 the highlighted look,
    /// and a text field "txtLabel". The art library's "MyCboListItem" when not given.
    std::function<std::shared_ptr<MovieClip>()> makeItem;
    /// Plays the slide sound as the list opens and closes.
    std::function<void()> playSlide;
    /// Asked with the code of a newly chosen language.
    std::function<void(const std::string&)> changeLang;
};

class LangChoice : public Sprite {
public:
    struct Entry {
        std::string label; ///< the language's own name
        std::string code;
        bool sans;
    };
    /// The languages in list order, each named in itself.
    static const std::vector<Entry>& entries();

    /// Use `create`: the control listens to itself once it is owned.
    explicit LangChoice(LangChoiceOptions opts);
    static std::shared_ptr<LangChoice> create(LangChoiceOptions opts);

    /// The distance between the items of the list.
    static constexpr double vSpace = 50;

    bool isOpen() const { return !vItems.empty(); }
    /// True while the list is open and for 0.1 s after it closes.
    bool vStarted = false;
    /// The head item, showing the language in use.
    std::shared_ptr<MovieClip> vMain;
    /// The highlighted list item, if any.
    std::shared_ptr<MovieClip> vChoice;
    /// The list items in entry order while the list is open.
    const std::vector<std::shared_ptr<MovieClip>>& items() const { return vItems; }

private:
    void init();
    std::shared_ptr<MovieClip> makeItem(const Entry& e) const;
    void open();
    void close();
    void pointAt(double stageX, double stageY);

    LangChoiceOptions vOpts;
    std::vector<Entry> vEntries;
    std::vector<std::shared_ptr<MovieClip>> vItems;
    std::vector<std::string> vItemCodes;
    Scope vScope;      ///< its own listeners and delayed calls
    Scope vStageScope; ///< the stage listeners while the list is open
};

} // namespace vyra
