/*
 * Builds a head item at creation and, on a tap, a column of items below it that lives until the
 * next click on the stage. Pointer events on the stage go through pointAt, which keeps vChoice on
 * the item under the pointer, and close turns that choice into a language code. vStarted and a
 * short delay on both sides keep the opening and closing taps apart. The head is not relabelled
 * here: a new choice is only passed on through changeLang.
 */
#include "Tools/languages/LangChoice.hpp"

#include <algorithm>

#include "Tools/languages/VYRA_Lang.hpp"
#include "platform/app/Runtime.hpp"
#include "platform/art/Library.hpp"
#include "platform/display/MovieClip.hpp"
#include "platform/display/Stage.hpp"
#include "platform/display/TextField.hpp"
#include "platform/tween/Tween.hpp"

namespace vyra {

namespace {

/// How long the control stays deaf after opening or closing, so that one tap never does both.
constexpr double kSettle = 0.1;
constexpr int kNormalLook = 1;
constexpr int kHighlightLook = 2;

} // namespace

const std::vector<LangChoice::Entry>& LangChoice::entries()
{
    static const std::vector<Entry> list = {
        {"English", "en", false},   {"Français", "fr", false}, {"Deutsch", "de", false},
        {"Italiano", "it", false},  {"日本語", "ja", true},     {"한국어", "ko", true},
        {"Português", "pt", false}, {"Русский", "ru", true},   {"中文", "zh", true},
        {"Español", "es", false},   {"Türkçe", "tr", true},
    };
    return list;
}

LangChoice::LangChoice(LangChoiceOptions opts) : vOpts(std::move(opts))
{
    // The loop walks entries(), so the list keeps that order whatever the order of the open codes,
    // and a code without an entry is left out.
    const std::vector<std::string>& open = vOpts.open.empty() ? allLanguages() : vOpts.open;
    for (const Entry& e : entries())
        if (std::find(open.begin(), open.end(), e.code) != open.end()) vEntries.push_back(e);
}

std::shared_ptr<LangChoice> LangChoice::create(LangChoiceOptions opts)
{
    auto c = std::make_shared<LangChoice>(std::move(opts));
    c->init();
    return c;
}

void LangChoice::init()
{
    // With nothing to offer there is no head item and no click listener.
    if (vEntries.empty()) return;
    const auto current = std::find_if(vEntries.begin(), vEntries.end(),
                                      [&](const Entry& e) { return e.code == vOpts.current; });
    vMain = makeItem(current == vEntries.end() ? vEntries.front() : *current);
    if (!vMain) return;
    vMain->gotoAndStop(kHighlightLook);
    addChild(vMain);
    // Tests vStarted rather than isOpen(), because the list is already empty while the closing tap
    // may still reach this listener.
    addListener(EventType::Click, vScope, [this](const Event&) {
        if (!vStarted) open();
    });
}

std::shared_ptr<MovieClip> LangChoice::makeItem(const Entry& e) const
{
    std::shared_ptr<MovieClip> item =
        vOpts.makeItem ? vOpts.makeItem() : Runtime::get().library().create("MyCboListItem");
    // Callers must allow for null: init then leaves the control without a listener, open skips the
    // row.
    if (!item) return nullptr;
    item->gotoAndStop(kNormalLook);
    if (auto field = std::dynamic_pointer_cast<TextField>(item->child("txtLabel"))) {
        field->mouseEnabled = false;
        if (e.sans) {
            // Each name in its own script's forms: 中文 and 日本語 differ in the same face.
            field->setFont("_sans");
            field->setLanguage(e.code);
            field->setHtmlText("<font face=\"_sans\">" + e.label + "</font>");
        } else {
            field->setHtmlText(e.label);
        }
    }
    return item;
}

void LangChoice::open()
{
    for (size_t i = 0; i < vEntries.size(); ++i) {
        std::shared_ptr<MovieClip> item = makeItem(vEntries[i]);
        if (!item) continue;
        // Row 0 is the head, so the first entry lies at 50, the second at 100. A skipped item
        // leaves its row blank.
        item->setY(vSpace * static_cast<double>(i + 1));
        addChild(item);
        vItems.push_back(item);
        // Pushed together with the item, so that one index serves both vectors even when an entry
        // was skipped.
        vItemCodes.push_back(vEntries[i].code);
    }
    // Over whatever lies below it on the page.
    if (Container* p = parent()) p->setChildIndex(this, p->numChildren() - 1);
    if (vOpts.playSlide) vOpts.playSlide();
    vStarted = true;
    // The stage listeners wait until the opening tap is over. If the control has left the stage by
    // then, none are added.
    Runtime::get().tweens().delayedCall(vScope, kSettle, [this] {
        Stage* stage = this->stage();
        if (!stage || !isOpen()) return;
        stage->addListener(EventType::TouchMove, vStageScope, [this](const Event& e) {
            if (e.isPrimary) pointAt(e.stageX, e.stageY);
        });
        // A tap with no move before it still picks what it lands on.
        stage->addListener(EventType::MouseDown, vStageScope,
                           [this](const Event& e) { pointAt(e.stageX, e.stageY); });
        // The choice is brought up to date first, since close reads vChoice.
        stage->addListener(EventType::Click, vStageScope, [this](const Event& e) {
            pointAt(e.stageX, e.stageY);
            close();
        });
    });
}

// Resets every item before lighting one, so a pointer outside the list leaves no choice.
void LangChoice::pointAt(double stageX, double stageY)
{
    vChoice = nullptr;
    for (const auto& item : vItems) {
        item->gotoAndStop(kNormalLook);
        if (item->hitTestPoint(stageX, stageY)) vChoice = item; // the topmost one it lands on
    }
    if (vChoice) vChoice->gotoAndStop(kHighlightLook);
}

// The code is looked up before the items are cleared, and changeLang comes last, when the list is
// already gone and the state is settled. A click beside the list leaves the code empty and only
// closes it.
void LangChoice::close()
{
    std::string chosen;
    for (size_t i = 0; i < vItems.size(); ++i)
        if (vItems[i] == vChoice) chosen = vItemCodes[i];
    for (const auto& item : vItems) item->removeFromParent();
    vItems.clear();
    vItemCodes.clear();
    vChoice = nullptr;
    vStageScope.cancel();
    if (vOpts.playSlide) vOpts.playSlide();
    Runtime::get().tweens().delayedCall(vScope, kSettle, [this] { vStarted = false; });
    if (!chosen.empty() && chosen != vOpts.current && vOpts.changeLang) vOpts.changeLang(chosen);
}

} // namespace vyra
